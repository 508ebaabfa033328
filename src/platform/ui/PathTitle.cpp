/*
 * Event filters, each a child of the window it serves, keep title and width in step. One rebuilds
 * the title from a stored caption and path on every resize; the other widens the window when it is
 * shown or its title changes. Both entry points search the window's children first, so repeated
 * calls do not stack up filters, and Qt deletes the filters with the window.
 */
#include "platform/ui/PathTitle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

namespace {

// What a title bar keeps for the window icon and its buttons.
constexpr int kTitleBarDecorations = 120;

class PathTitleKeeper : public QObject {
public:
    PathTitleKeeper(QWidget &window, QString caption, QString path)
        : QObject(&window), m_window(window), m_caption(std::move(caption)), m_path(std::move(path))
    {
        window.installEventFilter(this);
        Update();
    }

    void Set(QString caption, QString path)
    {
        m_caption = std::move(caption);
        m_path = std::move(path);
        Update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Resize)
            Update();
        // The resize is only observed; returning true would keep it from the window itself.
        return false;
    }

private:
    void Update()
    {
        const QFontMetrics metrics(QApplication::font());
        const QString lead = m_caption + QStringLiteral(" - ");
        // In a window 500 wide with a lead of 80, the path gets 500 - 120 - 80 = 300 pixels. A
        // very narrow window makes this negative, hence the clamp to 0 below.
        const int room = m_window.width() - kTitleBarDecorations - metrics.horizontalAdvance(lead);
        m_window.setWindowTitle(lead + metrics.elidedText(m_path, Qt::ElideMiddle, std::max(room, 0)));
    }

    QWidget &m_window;
    QString m_caption;
    QString m_path;
};

}  // namespace

void SetTitleWithPath(QWidget &window, const QString &caption, const QString &path)
{
    // The keeper class has no Q_OBJECT, so dynamic_cast has to tell it from other children.
    for (QObject *child : window.children())
        if (auto *keeper = dynamic_cast<PathTitleKeeper *>(child)) {
            keeper->Set(caption, path);
            return;
        }
    new PathTitleKeeper(window, caption, path);
}

namespace {

// Widens its window when it is shown or renamed, after the window has taken
// the size its layout asks for.
class TitleWidener : public QObject {
public:
    explicit TitleWidener(QWidget &window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)) {
            const int needed =
                QFontMetrics(QApplication::font()).horizontalAdvance(m_window.windowTitle()) + kTitleBarDecorations;
            // Only ever widens: a window already wide enough keeps the size it has.
            if (m_window.width() < needed)
                m_window.resize(needed, m_window.height());
        }
        return false;
    }

private:
    QWidget &m_window;
};

}  // namespace

void WidenToTitle(QWidget &window)
{
    for (QObject *child : window.children())
        if (dynamic_cast<TitleWidener *>(child))
            return;
    new TitleWidener(window);
}
