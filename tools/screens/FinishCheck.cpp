#include "screens/FinishCheck.h"
#include "screens/ShownWidgets.h"

#include "shell/ui/DialogEdits.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// ---- a way out ---------------------------------------------------------------

// A dialog is left without its work by Cancel, or by Close where nothing is
// confirmed; a dialog that confirms with OK is left by Cancel, as Close beside
// OK leaves the user guessing whether it keeps the changes, unless an Apply
// beside them has already kept them.
// The dialogs whose design names their way out "Close" beside OK: the
// Excel export's button that leaves without exporting.
bool CloseBesideOkOnPurpose(const QWidget &window)
{
    static const QStringList kinds = {QStringLiteral("TExcelExportFrm")};
    return kinds.contains(QString::fromLatin1(window.metaObject()->className()));
}

// Whether the user can change something in window: a dialog that only
// tells something is left with its OK.
bool TakesInput(QWidget &window)
{
    for (QLineEdit *edit : Shown<QLineEdit>(window))
        if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) &&
            !qobject_cast<QComboBox *>(edit->parentWidget()))
            return true;
    return !Shown<QAbstractSpinBox>(window).isEmpty() || !Shown<QComboBox>(window).isEmpty() ||
           !Shown<QCheckBox>(window).isEmpty() || !Shown<QRadioButton>(window).isEmpty();
}

void CheckWayOut(QWidget &window, QStringList &found)
{
    bool ok = false;
    bool cancel = false;
    bool close = false;
    bool apply = false;
    for (QAbstractButton *button : Shown<QAbstractButton>(window)) {
        const QString caption = PlainCaption(button->text());
        const auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget());
        const QDialogButtonBox::ButtonRole role = box ? box->buttonRole(button) : QDialogButtonBox::InvalidRole;
        if (caption == QLatin1String("OK"))
            ok = true;
        if (role == QDialogButtonBox::ApplyRole || caption == QLatin1String("Apply"))
            apply = true;
        if (caption == QLatin1String("Cancel") || caption == QLatin1String("Skip"))
            cancel = true;
        else if (caption == QLatin1String("Close"))
            close = true;
        else if (role == QDialogButtonBox::RejectRole)
            cancel = true;
    }
    // A dialog that only tells something is left with its OK; a question
    // is left by any of its answers; a viewer of nothing but its view
    // closes as a window does.
    const int buttons = int(Shown<QPushButton>(window).size());
    const bool tells = ok && !TakesInput(window);
    const bool asks = !ok && buttons >= 2;
    const bool views = buttons == 0 && !TakesInput(window);
    if (!cancel && !close && !tells && !asks && !views)
        found << QStringLiteral("has no Cancel or Close: the title bar is its only way out");
    else if (ok && close && !cancel && !apply && !CloseBesideOkOnPurpose(window))
        found << QStringLiteral("pairs OK with Close: a dialog confirmed with OK is left with Cancel");
}

// ---- a unit beside each length ---------------------------------------------------

// The words that name a length a field holds.
const QRegularExpression &LengthWord()
{
    static const QRegularExpression word(
        QStringLiteral("\\b(width|height|size|margin|interval|shift|offset|spacing|gap|thickness|distance|length|"
                       "indent)s?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return word;
}

// A unit as a caption names it: in brackets ("Width (in)", "[m]"), or as a
// text of its own beside the field ("cm").
bool NamesUnit(const QString &text)
{
    static const QString units = QStringLiteral("in|cm|mm|m|ft|pt|px|%|pixels|points|inches|feet|metres|meters|"
                                                "degrees|°|depth units?|lines|rows|pages|symbols|characters");
    static const QRegularExpression bracketed(
        QStringLiteral("[(\\[][^)\\]]*\\b(%1)\\b\\.?\\s*[)\\]]|[(\\[]\\s*%\\s*[)\\]]").arg(units),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alone(QStringLiteral("^\\s*(%1)\\.?:?\\s*$").arg(units),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString plain = PlainCaption(text);
    return plain.contains(u'%') || bracketed.match(plain).hasMatch() || alone.match(plain).hasMatch();
}

bool SameRow(const QRect &a, const QRect &b)
{
    return a.top() < b.center().y() && a.bottom() > b.center().y();
}

// The label that names field: the one given it as buddy, else the nearest
// label left of it in its row, else the one just above it.
const QLabel *CaptionOf(QWidget &window, const QList<QLabel *> &labels, const QWidget &field)
{
    for (const QLabel *label : labels)
        if (label->buddy() == &field)
            return label;
    const QRect at = InWindow(field, window);
    const QLabel *nearest = nullptr;
    int distance = 0;
    for (const QLabel *label : labels) {
        const QRect there = InWindow(*label, window);
        if (label->text().trimmed().isEmpty() || !SameRow(there, at) || there.left() >= at.left())
            continue;
        const int gap = at.left() - there.right();
        if (!nearest || gap < distance) {
            nearest = label;
            distance = gap;
        }
    }
    if (nearest)
        return nearest;
    // Stacked above its field, beginning over it.
    constexpr int kAbove = 24;
    for (const QLabel *label : labels) {
        const QRect there = InWindow(*label, window);
        if (there.bottom() <= at.top() && at.top() - there.bottom() <= kAbove && there.left() >= at.left() - 4 &&
            there.left() < at.right())
            return label;
    }
    return nullptr;
}

// A text of its own right beside field, as a unit is written after a value.
const QLabel *TrailerOf(QWidget &window, const QList<QLabel *> &labels, const QWidget &field)
{
    constexpr int kBeside = 40;
    const QRect at = InWindow(field, window);
    for (const QLabel *label : labels) {
        const QRect there = InWindow(*label, window);
        if (SameRow(there, at) && there.left() > at.right() && there.left() - at.right() <= kBeside)
            return label;
    }
    return nullptr;
}

// The fields a number is typed into: spin boxes and number edits.
QList<QWidget *> NumberFields(QWidget &window)
{
    QList<QWidget *> fields;
    for (QAbstractSpinBox *spin : Shown<QAbstractSpinBox>(window))
        fields << spin;
    for (TFloatEdit *edit : Shown<TFloatEdit>(window))
        fields << edit;
    return fields;
}

// A dialog that lets the user choose the unit of its lengths (inches or
// centimetres, feet or metres) names it in that choice.
bool ChoosesUnit(QWidget &window)
{
    static const QRegularExpression unitChoice(
        QStringLiteral("^(inches|centimet(er|re)s|feet( \\(ft\\))?|met(er|re)s( \\(m\\))?)$"),
        QRegularExpression::CaseInsensitiveOption);
    for (QRadioButton *choice : Shown<QRadioButton>(window))
        if (unitChoice.match(PlainCaption(choice->text())).hasMatch())
            return true;
    return false;
}

// The pattern designer measures a primitive in the tile's own grid, which
// has no unit to name.
bool MeasuresInTileUnits(const QWidget &window)
{
    static const QStringList kinds = {QStringLiteral("TPatGxOptionsFrm"), QStringLiteral("TDesignerFrm")};
    return kinds.contains(QString::fromLatin1(window.metaObject()->className()));
}

void CheckLengthUnits(QWidget &window, QStringList &found)
{
    if (ChoosesUnit(window) || MeasuresInTileUnits(window))
        return;
    const QList<QLabel *> labels = Shown<QLabel>(window);
    for (QWidget *field : NumberFields(window)) {
        const QLabel *caption = CaptionOf(window, labels, *field);
        QStringList titles;
        for (const QWidget *parent = field->parentWidget(); parent && parent != &window;
             parent = parent->parentWidget())
            if (const auto *box = qobject_cast<const QGroupBox *>(parent))
                titles << box->title();
        const QString name = caption ? caption->text() : titles.value(0);
        // A pen's width is counted in steps of the pen, not measured.
        static const QRegularExpression penWidth(QStringLiteral("\\bline width\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (!LengthWord().match(PlainCaption(name)).hasMatch() || penWidth.match(PlainCaption(name)).hasMatch())
            continue;
        QStringList says = titles;
        says << name;
        if (const auto *spin = qobject_cast<const QSpinBox *>(field))
            says << spin->suffix() << spin->prefix();
        if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(field))
            says << spin->suffix() << spin->prefix();
        if (const QLabel *trailer = TrailerOf(window, labels, *field))
            says << trailer->text();
        // A suffix written after the value names the unit as it stands.
        static const QRegularExpression suffixUnit(QStringLiteral("^\\s*\\S+"));
        const bool suffix = [&] {
            if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(field))
                return suffixUnit.match(spin->suffix()).hasMatch();
            if (const auto *spin = qobject_cast<const QSpinBox *>(field))
                return suffixUnit.match(spin->suffix()).hasMatch();
            return false;
        }();
        if (suffix || std::any_of(says.begin(), says.end(), NamesUnit))
            continue;
        found << QStringLiteral("%1 \"%2\" holds a length without naming its unit")
                     .arg(NameOf(*field), PlainCaption(name));
    }
}

// ---- a page without empty halves ------------------------------------------------

// The part of a text view its lines take, in the view, as they wrap.
QRect TextExtent(const QAbstractScrollArea &view, const QTextDocument &document, int lines)
{
    const QFontMetrics metrics(document.defaultFont());
    int width = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        width = std::max(width, metrics.horizontalAdvance(block.text()));
    const QRect room = view.viewport()->geometry();
    const int margin = int(std::ceil(document.documentMargin()));
    return QRect(room.topLeft(), QSize(std::min(room.width(), width + 2 * margin),
                                       std::min(room.height(), lines * metrics.lineSpacing() + 2 * margin)));
}

// The lines a plain text view shows, its long lines wrapped.
int ShownLines(const QTextDocument &document)
{
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return lines;
}

// What of widget a user sees as content, in widget's coordinates; nothing
// for a container, whose children are looked at instead.
std::optional<QRect> ContentOf(const QWidget &widget)
{
    // A text shown in a view covers as much as its lines reach; an empty
    // one is room to type into.
    // A browser shows pages of its own, whatever they hold.
    if (qobject_cast<const QTextBrowser *>(&widget))
        return widget.rect();
    // A formatted text being written has its page to fill.
    if (const auto *text = qobject_cast<const QTextEdit *>(&widget); text && !text->isReadOnly())
        return widget.rect();
    if (const auto *text = qobject_cast<const QTextEdit *>(&widget); text && !text->document()->isEmpty()) {
        const QFontMetrics metrics(text->document()->defaultFont());
        const int height = int(std::ceil(text->document()->size().height()));
        return TextExtent(*text, *text->document(), (height + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    }
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(&widget); text && !text->document()->isEmpty())
        return TextExtent(*text, *text->document(), ShownLines(*text->document()));
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                   label->sizeHint().boundedTo(label->size()), label->rect());
    // A group's frame around nothing is empty room; its title is content.
    if (const auto *box = qobject_cast<const QGroupBox *>(&widget)) {
        if (box->title().isEmpty())
            return std::nullopt;
        return QRect(0, 0, box->width(), box->fontMetrics().height());
    }
    // Controls draw themselves whole, their parts being children of theirs.
    if (qobject_cast<const QAbstractScrollArea *>(&widget) || qobject_cast<const QAbstractSpinBox *>(&widget) ||
        qobject_cast<const QComboBox *>(&widget) || qobject_cast<const QAbstractButton *>(&widget) ||
        qobject_cast<const QLineEdit *>(&widget))
        return widget.rect();
    // A tab is as large as the fullest of its sibling tabs: one that holds
    // less is not left unfinished for that.
    if (qobject_cast<const QTabWidget *>(widget.parentWidget() ? widget.parentWidget()->parentWidget() : nullptr) &&
        qobject_cast<const QStackedWidget *>(widget.parentWidget()))
        return widget.rect();
    // A panel drawn with a frame of its own is one block of the page.
    if (const auto *frame = qobject_cast<const QFrame *>(&widget);
        frame && (frame->frameShape() == QFrame::Panel || frame->frameShape() == QFrame::StyledPanel ||
                  frame->frameShape() == QFrame::Box))
        return widget.rect();
    // A plain container shows only its children; anything else paints itself.
    const QString kind = QString::fromLatin1(widget.metaObject()->className());
    if (kind == QLatin1String("QWidget") || kind == QLatin1String("QFrame") ||
        kind == QLatin1String("QStackedWidget") || kind == QLatin1String("QDialogButtonBox") ||
        kind == QLatin1String("QSplitter") || kind == QLatin1String("QTabWidget"))
        return std::nullopt;
    for (const QObject *child : widget.children())
        if (const auto *shown = qobject_cast<const QWidget *>(child); shown && shown->isVisible())
            return std::nullopt;
    return widget.rect();
}

// Whether widget is drawn whole by a control above it, which was counted.
bool InsideControl(const QWidget &widget, const QWidget &window)
{
    for (const QWidget *parent = widget.parentWidget(); parent && parent != &window; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent) ||
            qobject_cast<const QComboBox *>(parent))
            return true;
    return false;
}

// A dialog whose controls leave more than half of it blank reads as one
// whose controls are still to come.
void CheckEmptyShare(QWidget &window, QStringList &found)
{
    constexpr double kMostlyEmpty = 0.5;
    const double empty = EmptyShare(window);
    if (empty > kMostlyEmpty)
        found << QStringLiteral("leaves %1% of its room empty").arg(int(std::lround(empty * 100)));
}

}  // namespace

double EmptyShare(QWidget &window)
{
    // Controls a layout's spacing apart read as one block.
    constexpr int kSpacing = 8;
    constexpr int kCell = 4;
    const int columns = std::max(1, window.width() / kCell);
    const int rows = std::max(1, window.height() / kCell);
    std::vector<char> covered(size_t(columns) * size_t(rows), 0);
    for (QWidget *widget : Shown<QWidget>(window)) {
        if (InsideControl(*widget, window))
            continue;
        const std::optional<QRect> content = ContentOf(*widget);
        if (!content || content->isEmpty())
            continue;
        const QRect at = content->translated(widget->mapTo(&window, QPoint(0, 0)))
                             .adjusted(-kSpacing, -kSpacing, kSpacing, kSpacing) &
                         window.rect();
        for (int row = at.top() / kCell; row <= std::min(rows - 1, at.bottom() / kCell); ++row)
            for (int column = at.left() / kCell; column <= std::min(columns - 1, at.right() / kCell); ++column)
                covered[size_t(row) * size_t(columns) + size_t(column)] = 1;
    }
    const auto blank = std::count(covered.begin(), covered.end(), 0);
    return double(blank) / double(covered.size());
}

QStringList FindUnfinishedLooks(QWidget &window)
{
    QStringList found;
    if (!qobject_cast<QDialog *>(&window))
        return found;
    CheckWayOut(window, found);
    CheckLengthUnits(window, found);
    CheckEmptyShare(window, found);
    return found;
}
