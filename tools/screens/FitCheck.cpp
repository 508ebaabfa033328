#include "screens/FitCheck.h"

#include "shell/ui/PageTabs.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

// What a window manager's title bar keeps for the window icon and the
// minimise, maximise and close buttons beside the title.
constexpr int kTitleBarDecorations = 120;

// The text as it is drawn: "&&" shows one ampersand, a single "&" marks the
// mnemonic and takes no room.
QString ShownText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] == u'&') {
                shown += u'&';
                continue;
            }
        }
        shown += text[i];
    }
    return shown;
}

int TextWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : ShownText(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString WidgetName(const QWidget &widget)
{
    const QString name = widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(name));
}

bool IsScrolledViewport(const QWidget &widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

// The part of widget (in its own coordinates) that its parents leave to be
// seen. Content of a scroll area's viewport scrolls into view on purpose, so
// the viewport does not cut it.
QRect VisiblePart(const QWidget &widget)
{
    QRect visible = widget.rect();
    const QWidget *child = &widget;
    for (const QWidget *parent = widget.parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        if (IsScrolledViewport(*parent))
            break;
        visible &= parent->rect().translated(-widget.mapTo(parent, QPoint(0, 0)));
    }
    return visible;
}

class FitWalker {
public:
    std::vector<UnfitText> reports;

    void Check(const QString &widget, const QString &text, int needed, int shown)
    {
        if (needed > shown)
            reports.push_back({widget, text, needed, shown});
    }

    void CheckLabel(const QLabel &label, const QRect &visible)
    {
        if (label.text().isEmpty())
            return;
        const QMargins frame = label.contentsMargins();
        if (label.wordWrap()) {
            // A wrapping label needs the height of its lines at the width it has.
            const int needed = label.heightForWidth(visible.width());
            Check(WidgetName(label), label.text(), needed, visible.height());
            return;
        }
        const QSize hint = label.sizeHint();
        Check(WidgetName(label), label.text(), hint.width() - frame.left() - frame.right(),
              visible.width() - frame.left() - frame.right());
        Check(WidgetName(label) + QStringLiteral(" (height)"), label.text(), hint.height(), visible.height());
    }

    void CheckButton(const QAbstractButton &button, const QRect &visible)
    {
        if (button.text().isEmpty())
            return;
        const QStyle &style = *button.style();
        const int textWidth = TextWidth(button.fontMetrics(), button.text()) +
                              (button.icon().isNull() ? 0 : button.iconSize().width() + 4);
        QStyleOptionButton option;
        option.initFrom(&button);
        option.rect = visible;
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        if (const auto *tool = qobject_cast<const QToolButton *>(&button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            const int arrow = tool->popupMode() == QToolButton::MenuButtonPopup
                                  ? style.pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool)
                                  : 0;
            const int textOnly = TextWidth(tool->fontMetrics(), tool->text());
            const int needed = tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? textWidth : textOnly;
            Check(WidgetName(button), button.text(), needed, visible.width() - 2 * frame - arrow);
            return;
        }
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox *>(&button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton *>(&button))
            contents = QStyle::SE_RadioButtonContents;
        int reserved = 0;
        if (const auto *push = qobject_cast<const QPushButton *>(&button); push && push->menu())
            reserved = style.pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push);
        Check(WidgetName(button), button.text(), textWidth,
              style.subElementRect(contents, &option, &button).width() - reserved);
    }

    void CheckGroupBox(const QGroupBox &box, const QRect &visible)
    {
        if (box.title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(&box);
        option.text = box.title();
        option.lineWidth = 1;
        option.textAlignment = box.alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box.isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box.isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
        Check(WidgetName(box) + QStringLiteral(" title"), box.title(), TextWidth(box.fontMetrics(), box.title()),
              visible.right() + 1 - label.left());
    }

    void CheckTabBar(const QTabBar &bar, const QRect &visible)
    {
        const bool vertical = IsVerticalTabShape(bar.shape());
        // When the tabs are more than the bar holds, the bar scrolls through
        // them on purpose; then only a tab whose own text is cut is a fault.
        bool scrolls = false;
        for (int i = 0; i < bar.count(); ++i)
            if (bar.isTabVisible(i) && !bar.rect().contains(bar.tabRect(i)))
                scrolls = true;
        // Along the text, upright tabs too.
        const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
        for (int i = 0; i < bar.count(); ++i) {
            if (!bar.isTabVisible(i) || bar.tabText(i).isEmpty())
                continue;
            // The length the tab would take with its whole text, as the tab
            // bar itself measures it.
            int needed = TextWidth(bar.fontMetrics(), bar.tabText(i)) + space;
            if (!bar.tabIcon(i).isNull())
                needed += bar.iconSize().width() + 4;
            for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (const QWidget *button = bar.tabButton(i, side); button && !button->isHidden())
                    needed += (vertical ? button->height() : button->width()) + 4;
            QRect tab = bar.tabRect(i);
            if (scrolls) {
                // A tab scrolled wholly out of the bar is there to be
                // scrolled to; one cut by the scroll buttons shows a broken
                // name, unless the bar leaves such tabs out.
                const bool wholeTabsOnly = qobject_cast<const TWholeTabBar *>(&bar) != nullptr;
                const QRect shown = tab & TabRoomOf(bar);
                if (shown.isEmpty() || (wholeTabsOnly && shown != tab))
                    continue;
                tab = shown;
            } else {
                tab &= visible;
            }
            Check(WidgetName(bar) + QStringLiteral(" tab %1").arg(i), bar.tabText(i), needed,
                  vertical ? tab.height() : tab.width());
        }
    }

    void CheckHeader(const QHeaderView &header, const QRect &visible)
    {
        const QAbstractItemModel *model = header.model();
        if (!model)
            return;
        const QStyle &style = *header.style();
        const int margin = 2 * style.pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        const bool horizontal = header.orientation() == Qt::Horizontal;
        const bool cutByWindow = visible.right() < header.width() - 1;
        // A section the view scrolls to wholly is there to be scrolled to; one
        // cut by the edge of the view, or of the window, shows a broken caption.
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section))
                continue;
            const QString text = model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = header.font();
            if (const QVariant own = model->headerData(section, header.orientation(), Qt::FontRole); own.isValid())
                font = own.value<QFont>();
            int needed = TextWidth(QFontMetrics(font), text) + margin;
            if (!model->headerData(section, header.orientation(), Qt::DecorationRole).isNull())
                needed += style.pixelMetric(QStyle::PM_SmallIconSize, nullptr, &header) + margin / 2;
            if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
                needed += style.pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + margin / 2;
            const QString name = WidgetName(header) + QStringLiteral(" section %1").arg(section);
            if (!horizontal) {
                Check(name, text, needed, visible.width());
                continue;
            }
            const int left = header.sectionViewportPosition(section);
            const int right = left + header.sectionSize(section);
            if (right <= 0 || left >= header.width())
                continue;
            Check(name, text, needed, header.sectionSize(section));
            // Where the caption ends, placed in its section as the header places it.
            Qt::Alignment align = header.defaultAlignment();
            if (const QVariant own = model->headerData(section, header.orientation(), Qt::TextAlignmentRole);
                own.isValid())
                align = Qt::Alignment(own.toInt());
            const int textEnd = (align & Qt::AlignLeft)    ? left + needed
                                : (align & Qt::AlignRight) ? right
                                                           : left + (header.sectionSize(section) + needed) / 2;
            const int textStart = textEnd - needed;
            // A caption wholly past the view's own edge is a column to scroll
            // to; one broken by that edge, or hidden by the window's edge
            // (where no scrolling reaches), reads wrong.
            if (textStart > visible.right() && !cutByWindow)
                continue;
            Check(name + QStringLiteral(" at the edge"), text, needed,
                  std::max(0, visible.right() + 1 - std::max(textStart, visible.left())));
        }
    }

    // The entries of a tree (its first column): a tree is read by its names,
    // unlike a grid, whose cells are data.
    void CheckTree(const QTreeView &tree)
    {
        const QAbstractItemModel *model = tree.model();
        if (!model)
            return;
        const QWidget &viewport = *tree.viewport();
        const int edge = std::min(viewport.width(), tree.header()->sectionViewportPosition(0) +
                                                        tree.header()->sectionSize(0));
        const int iconRoom = tree.iconSize().isValid() ? tree.iconSize().width() : 16;
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                if (tree.isRowHidden(row, parent))
                    continue;
                const QRect at = tree.visualRect(index);
                if (at.isValid() && at.bottom() >= 0 && at.top() < viewport.height()) {
                    const QString text = index.data(Qt::DisplayRole).toString();
                    QFont font = tree.font();
                    if (const QVariant own = index.data(Qt::FontRole); own.isValid())
                        font = own.value<QFont>();
                    const int icon = index.data(Qt::DecorationRole).isNull() ? 0 : iconRoom + 4;
                    const int textLeft = at.left() + icon + 4;
                    Check(WidgetName(tree) + QStringLiteral(" entry"), text,
                          TextWidth(QFontMetrics(font), text), edge - textLeft);
                }
                if (tree.isExpanded(index))
                    walk(index);
            }
        };
        walk(tree.rootIndex());
    }

    void CheckTitle(const QWidget &window)
    {
        if (window.windowTitle().isEmpty() || window.windowType() == Qt::Popup || window.windowType() == Qt::ToolTip)
            return;
        const QFontMetrics metrics(QApplication::font());
        Check(WidgetName(window) + QStringLiteral(" title"), window.windowTitle(),
              metrics.horizontalAdvance(window.windowTitle()) + kTitleBarDecorations, window.width());
    }

    void Walk(QWidget &widget)
    {
        if (!widget.isVisible() || widget.width() <= 0 || widget.height() <= 0)
            return;
        const QRect visible = VisiblePart(widget);
        if (auto *label = qobject_cast<QLabel *>(&widget))
            CheckLabel(*label, visible);
        else if (auto *button = qobject_cast<QAbstractButton *>(&widget))
            CheckButton(*button, visible);
        else if (auto *box = qobject_cast<QGroupBox *>(&widget))
            CheckGroupBox(*box, visible);
        else if (auto *bar = qobject_cast<QTabBar *>(&widget))
            CheckTabBar(*bar, visible);
        else if (auto *header = qobject_cast<QHeaderView *>(&widget))
            CheckHeader(*header, visible);
        else if (auto *tree = qobject_cast<QTreeView *>(&widget))
            CheckTree(*tree);
        else if (!widget.layout() && widget.hasHeightForWidth())
            // A widget that paints its own wrapped text knows the height it needs.
            Check(WidgetName(widget) + QStringLiteral(" (height)"), widget.accessibleName(),
                  widget.heightForWidth(widget.width()), visible.height());
        for (QObject *child : widget.children())
            if (auto *childWidget = qobject_cast<QWidget *>(child); childWidget && !childWidget->isWindow())
                Walk(*childWidget);
    }
};

}  // namespace

std::vector<UnfitText> FindUnfitTexts(QWidget &window)
{
    FitWalker walker;
    if (window.isWindow())
        walker.CheckTitle(window);
    walker.Walk(window);
    return std::move(walker.reports);
}

QString DescribeUnfitText(const QString &window, const UnfitText &unfit)
{
    QString text = unfit.text;
    text.replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
        .arg(window, unfit.widget, text)
        .arg(unfit.needed)
        .arg(unfit.shown);
}
