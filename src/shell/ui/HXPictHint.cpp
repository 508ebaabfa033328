/*
 * Shows a tool tip that is the path of a picture as the picture itself. An event filter on the
 * application catches tool-tip events and tests the widget's tip; a picture goes to a separate
 * hint window, and other tips pass on to Qt's usual handling. The hint window keeps the last
 * picture it read, and an empty m_text tells paintEvent to draw that picture.
 */
#include "shell/ui/HXPictHint.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <memory>

bool IsPictureHint(const QString &AHint)
{
    // The name is tested first, so that ordinary tips cost no disk access.
    if (!AHint.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
        return false;
    const QFileInfo file(AHint);
    return file.isFile();
}

THXHintWindow::THXHintWindow(QWidget *parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("HXHintWindow"));
    // The hint must not take activation from the window it belongs to, nor catch the mouse meant
    // for the widget beneath it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect THXHintWindow::ActivateHint(QRect Rect, const QString &AHint)
{
    if (IsPictureHint(AHint)) {
        if (bmpname != AHint) {
            QImage picture(AHint);
            // The path is noted only after a successful read. A file that cannot be decoded leaves
            // bmpname different from AHint, and the path is then shown as text.
            if (!picture.isNull()) {
                jpg = picture;
                bmpname = AHint;
            }
        }
        if (bmpname == AHint) {
            Rect.setSize(jpg.size());
            m_text.clear();
            setGeometry(Rect);
            update();
            return Rect;
        }
    }
    m_text = AHint;
    const QSize textSize = fontMetrics().boundingRect(QRect(0, 0, 600, 10000), Qt::TextWordWrap, m_text).size();
    // Room for the insets used in paintEvent, 4 pixels left and right and 3 above and below: a
    // text of 100 by 20 gets a window of 108 by 26.
    Rect.setSize(textSize + QSize(8, 6));
    setGeometry(Rect);
    update();
    return Rect;
}

void THXHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_text.isEmpty()) {
        painter.drawImage(rect(), jpg);
        return;
    }
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(4, 3, -4, -3), Qt::TextWordWrap, m_text);
}

namespace {

// Routes tool tips that name a picture to the picture hint window.
class PictureHintFilter : public QObject {
public:
    explicit PictureHintFilter(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget)
                break;
            const auto *help = static_cast<QHelpEvent *>(event);
            const QString hint = widget->toolTip();
            if (!IsPictureHint(hint)) {
                hide();
                break;
            }
            if (!m_window)
                m_window = std::make_unique<THXHintWindow>();
            QToolTip::hideText();
            m_window->ActivateHint(QRect(help->globalPos() + QPoint(12, 16), QSize()), hint);
            m_window->show();
            m_widget = widget;
            // Ends the event here; otherwise Qt would show the path as a text tip as well.
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::WindowDeactivate:
            // The filter sees the events of every widget, and only the one whose picture is
            // showing may take it down.
            if (watched == m_widget)
                hide();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void hide()
    {
        if (m_window)
            m_window->hide();
        m_widget = nullptr;
    }

    std::unique_ptr<THXHintWindow> m_window;
    // Only compared by address and never dereferenced, so the widget may be deleted while this
    // still holds it.
    QObject *m_widget = nullptr;
};

}  // namespace

void InstallPictureHints()
{
    // The mark lives on the application object, next to the filter that object owns; a second
    // filter would handle each event twice.
    static const char *const marker = "quendalPictureHints";
    if (!qApp || qApp->property(marker).toBool())
        return;
    qApp->installEventFilter(new PictureHintFilter(qApp));
    qApp->setProperty(marker, true);
}
