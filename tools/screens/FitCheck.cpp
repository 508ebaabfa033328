#include "screens/FitCheck.h"

#include "shell/ui/PageTabs.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// What a window manager's title bar keeps for the window icon and the
// minimise, maximise and close buttons beside the title.
constexpr int kTitleBarDecorations = 120;

// What QFontMetrics::elidedText puts where it left text out.
constexpr QChar kEllipsis(0x2026);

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

// The options a styled delegate draws a cell with, as the view hands them
// over: text, font, icon, check box and alignment from the model's roles.
class CellOptionReader : public QStyledItemDelegate {
public:
    void Read(QStyleOptionViewItem &option, const QModelIndex &index) const { initStyleOption(&option, index); }
};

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
        // A text elided to its room still hides the rest of itself.
        if (label.text().contains(kEllipsis)) {
            Check(WidgetName(label) + QStringLiteral(" (elided)"), label.text(), 1, 0);
            return;
        }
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
            // A button with a menu draws its arrow beside or over its text.
            const int arrow = tool->popupMode() == QToolButton::MenuButtonPopup || tool->menu()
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

    // Every cell a view shows: a name in a tree or a list and a value in a
    // grid are read alike, and the view elides what its column cannot hold.
    // The names of a tree or a list end at the view's edge, as such a view
    // is not scrolled sideways to read them; a grid's cells past the edge
    // are scrolled to.
    void CheckItemView(const QAbstractItemView &view)
    {
        const QAbstractItemModel *model = view.model();
        if (!model)
            return;
        const QWidget &viewport = *view.viewport();
        const auto *tree = qobject_cast<const QTreeView *>(&view);
        const auto *table = qobject_cast<const QTableView *>(&view);
        const auto *list = qobject_cast<const QListView *>(&view);
        const QHeaderView *columns = tree ? tree->header() : table ? table->horizontalHeader() : nullptr;
        const bool wraps = (tree && tree->wordWrap()) || (table && table->wordWrap()) || (list && list->wordWrap());
        const CellOptionReader reader;
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                if ((tree && tree->isRowHidden(row, parent)) || (table && table->isRowHidden(row)) ||
                    (list && list->isRowHidden(row)))
                    continue;
                const QModelIndex first = model->index(row, 0, parent);
                const QRect rowAt = view.visualRect(first);
                if (rowAt.isValid() && rowAt.top() >= viewport.height())
                    return;
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    if (columns && columns->isSectionHidden(column))
                        continue;
                    const QModelIndex index = model->index(row, column, parent);
                    const QRect at = view.visualRect(index);
                    if (!at.isValid() || at.bottom() < 0 || at.top() >= viewport.height() || at.right() < 0 ||
                        at.left() >= viewport.width())
                        continue;
                    // A row grown above the grid's own height holds a text
                    // its cell wraps, whatever the view does by default.
                    const bool grown = table && at.height() > table->verticalHeader()->defaultSectionSize();
                    CheckCell(view, reader, index, at, (tree && column == 0) || list, wraps || grown);
                }
                if (tree && tree->isExpanded(first))
                    walk(first);
            }
        };
        walk(view.rootIndex());
    }

    void CheckCell(const QAbstractItemView &view, const CellOptionReader &reader, const QModelIndex &index,
                   const QRect &at, bool endsAtEdge, bool wraps)
    {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.font = view.font();
        option.fontMetrics = view.fontMetrics();
        option.decorationSize = view.iconSize().isValid()
                                    ? view.iconSize()
                                    : QSize(view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view),
                                            view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view));
        option.widget = &view;
        option.rect = at;
        reader.Read(option, index);
        if (option.text.isEmpty())
            return;
        if (Qt::mightBeRichText(option.text)) {
            // Formatted text shows its lines, not its tags.
            QTextDocument document;
            document.setDefaultFont(option.font);
            document.setHtml(option.text);
            document.setDocumentMargin(0);
            const QString name = WidgetName(view) + QStringLiteral(" cell %1,%2").arg(index.row()).arg(index.column());
            Check(name, option.text, int(std::ceil(document.idealWidth())), at.width());
            Check(name + QStringLiteral(" (height)"), option.text, int(std::ceil(document.size().height())),
                  at.height());
            return;
        }
        const QSize needed = view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
        const QString name = WidgetName(view) + QStringLiteral(" cell %1,%2").arg(index.row()).arg(index.column());
        if (wraps) {
            // Lines break between words only: a word longer than the cell is
            // elided, and the lines must fit the cell's height.
            const QFontMetrics metrics(option.font);
            const int besideText = needed.width() - metrics.horizontalAdvance(option.text);
            int widestWord = 0;
            for (const QString &word : option.text.split(QRegularExpression(QStringLiteral("\\s+"))))
                widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
            Check(name, option.text, widestWord + besideText, at.width());
            if (metrics.horizontalAdvance(option.text) + besideText <= at.width())
                return;
            const QRect lines = metrics.boundingRect(QRect(0, 0, std::max(1, at.width() - besideText), 1 << 20),
                                                     Qt::TextWordWrap, option.text);
            Check(name + QStringLiteral(" (height)"), option.text, lines.height(), at.height());
            return;
        }
        const int room = endsAtEdge ? std::min(at.right() + 1, view.viewport()->width()) - at.left() : at.width();
        Check(name, option.text, needed.width(), room);
    }

    // A combo box elides the choice it shows when its field is too narrow;
    // an editable one shows it in its line edit, which is looked at as such.
    void CheckComboBox(const QComboBox &combo, const QRect &visible)
    {
        if (combo.isEditable() || combo.currentText().isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.rect = visible;
        option.currentText = combo.currentText();
        option.currentIcon = combo.itemIcon(combo.currentIndex());
        option.iconSize = combo.iconSize();
        option.editable = false;
        option.frame = combo.hasFrame();
        const QRect field =
            combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
        const int icon = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
        Check(WidgetName(combo), combo.currentText(), TextWidth(combo.fontMetrics(), combo.currentText()) + icon,
              field.width());
    }

    // A number field too narrow for its value, unit and all, shows only the
    // part the caret is in.
    void CheckSpinBox(const QAbstractSpinBox &spin, const QRect &visible)
    {
        const QString text = spin.text();
        if (text.isEmpty())
            return;
        QStyleOptionSpinBox option;
        option.initFrom(&spin);
        option.rect = visible;
        option.frame = spin.hasFrame();
        option.buttonSymbols = spin.buttonSymbols();
        option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxFrame;
        if (spin.buttonSymbols() != QAbstractSpinBox::NoButtons)
            option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect field =
            spin.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &spin);
        // Qt's own margin inside the edit, beside the text on either side.
        constexpr int kLineEditMargin = 2;
        Check(WidgetName(spin), text, spin.fontMetrics().horizontalAdvance(text), field.width() - 2 * kLineEditMargin);
    }

    // A line edit too narrow for its text scrolls it to the cursor: with the
    // cursor at the end, as after the text was set, its start is hidden, and
    // a path shows only its last folders.
    void CheckLineEdit(const QLineEdit &edit, const QRect &visible)
    {
        const bool placeholder = edit.text().isEmpty() && !edit.placeholderText().isEmpty();
        if ((edit.text().isEmpty() && !placeholder) || edit.echoMode() != QLineEdit::Normal)
            return;
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.rect = visible;
        option.lineWidth =
            edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
        const QRect field = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
        const QMargins margins = edit.textMargins();
        // Qt's own margin inside the contents, beside the text on either side.
        constexpr int kLineEditMargin = 2;
        const int room = field.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
        // An empty field shows its example whole or not at all: a cut one
        // reads as a different example.
        if (placeholder) {
            Check(WidgetName(edit) + QStringLiteral(" (placeholder)"), edit.placeholderText(),
                  edit.fontMetrics().horizontalAdvance(edit.placeholderText()), room);
            return;
        }
        const QString shown = edit.displayText();
        const int beforeCursor = edit.fontMetrics().horizontalAdvance(shown.left(edit.cursorPosition()));
        if (beforeCursor > room)
            Check(WidgetName(edit) + QStringLiteral(" (start scrolled away)"), shown,
                  edit.fontMetrics().horizontalAdvance(shown), room);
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
        else if (auto *view = qobject_cast<QAbstractItemView *>(&widget))
            CheckItemView(*view);
        else if (auto *combo = qobject_cast<QComboBox *>(&widget))
            CheckComboBox(*combo, visible);
        else if (auto *edit = qobject_cast<QLineEdit *>(&widget))
            CheckLineEdit(*edit, visible);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(&widget))
            CheckSpinBox(*spin, visible);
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
