#include "screens/LookConsistency.h"
#include "screens/ShownWidgets.h"

#include "exchange/ui/HxWizardHeader.h"
#include "shell/HXStrings.h"
#include "shell/LengthUnitText.h"
#include "platform/Compat.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QWizard>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// The standard buttons of a dialog and the role each has in a button box.
const std::map<QString, QDialogButtonBox::ButtonRole> &StandardCaptions()
{
    static const std::map<QString, QDialogButtonBox::ButtonRole> captions = {
        {QStringLiteral("OK"), QDialogButtonBox::AcceptRole},
        {QStringLiteral("Cancel"), QDialogButtonBox::RejectRole},
        {QStringLiteral("Help"), QDialogButtonBox::HelpRole},
    };
    return captions;
}

void CheckButtonBox(QWidget &window, QStringList &found)
{
    // A wizard lays out its own row of Back, Next, Cancel and Help.
    if (qobject_cast<QWizard *>(&window))
        return;
    QDialogButtonBox *shared = nullptr;
    bool several = false;
    for (QPushButton *button : Shown<QPushButton>(window)) {
        const auto standard = StandardCaptions().find(PlainCaption(button->text()));
        if (standard == StandardCaptions().end())
            continue;
        auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget());
        if (!box) {
            found << QStringLiteral("\"%1\" is not in a button box").arg(PlainCaption(button->text()));
            continue;
        }
        if (shared && shared != box)
            several = true;
        shared = box;
        if (box->buttonRole(button) != standard->second)
            found << QStringLiteral("\"%1\" has the wrong role in the button box").arg(PlainCaption(button->text()));
    }
    if (several)
        found << QStringLiteral("OK, Cancel and Help are spread over several button boxes");
    if (!shared)
        return;
    if (shared->orientation() != Qt::Horizontal) {
        found << QStringLiteral("the button box stands upright beside the dialog, not along its bottom");
        return;
    }
    const QRect box = InWindow(*shared, window);
    for (QWidget *widget : Shown<QWidget>(window)) {
        if (widget == shared || shared->isAncestorOf(widget) || widget->isAncestorOf(shared))
            continue;
        // Only what stands wholly beneath the buttons is out of place.
        if (InWindow(*widget, window).top() >= box.bottom()) {
            found << QStringLiteral("%1 stands below the button box").arg(NameOf(*widget));
            return;
        }
    }
}

// A Close laid out by the window itself, beside buttons of its own, ends
// their row as a button box would place it; only Help may stand beyond it.
void CheckClosePlace(QWidget &window, QStringList &found)
{
    const QList<QPushButton *> buttons = Shown<QPushButton>(window);
    for (QPushButton *close : buttons) {
        if (PlainCaption(close->text()) != QLatin1String("Close") ||
            qobject_cast<QDialogButtonBox *>(close->parentWidget()))
            continue;
        const QRect at = InWindow(*close, window);
        for (QPushButton *other : buttons) {
            const QRect there = InWindow(*other, window);
            const bool sameRow = there.top() < at.bottom() && there.bottom() > at.top();
            if (other != close && sameRow && there.left() > at.left() &&
                PlainCaption(other->text()) != QLatin1String("Help")) {
                found << QStringLiteral("\"Close\" stands left of \"%1\", not at the end of its row")
                             .arg(PlainCaption(other->text()));
                break;
            }
        }
    }
}

void CheckCaptions(QWidget &window, QStringList &found)
{
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        if (PlainCaption(button->text()).compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0 &&
            PlainCaption(button->text()) != QStringLiteral("OK"))
            found << QStringLiteral("a button says \"%1\", not \"OK\"").arg(PlainCaption(button->text()));
}

// Texts beside a length: labels, group titles and the suffixes of numeric
// edits. A check or radio button that chooses the unit names it in full on
// purpose and is not one of them.
QStringList UnitTexts(QWidget &window)
{
    QStringList texts;
    for (QLabel *label : Shown<QLabel>(window))
        texts << label->text();
    for (QGroupBox *box : Shown<QGroupBox>(window))
        texts << box->title();
    for (QDoubleSpinBox *edit : Shown<QDoubleSpinBox>(window))
        texts << edit->suffix() << edit->prefix();
    for (QSpinBox *edit : Shown<QSpinBox>(window))
        texts << edit->suffix() << edit->prefix();
    return texts;
}

void CheckUnits(QWidget &window, bool inches, QStringList &found)
{
    static const QRegularExpression spelledOut(QStringLiteral("\\b(inch(es)?|centim(e|è)t(re|er)s?)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // A unit on its own: "(in)", "[cm]", "in:", or a suffix " cm".
    static const QRegularExpression shortUnit(QStringLiteral(
                                                  "(?:[(\\[]\\s*(in|cm)\\.?\\s*[)\\]])|^\\s*(in|cm)\\.?:?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString unit = LengthUnitText(inches);
    for (const QString &text : UnitTexts(window)) {
        if (text.isEmpty())
            continue;
        // A resolution ("pixels per inch") is no length.
        static const QRegularExpression perInch(QStringLiteral("(per|/)\\s*inch"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (perInch.match(text).hasMatch())
            continue;
        if (const auto match = spelledOut.match(text); match.hasMatch()) {
            found << QStringLiteral("\"%1\" spells the unit out; length fields say \"%2\"").arg(text, unit);
            continue;
        }
        const auto match = shortUnit.match(text);
        if (!match.hasMatch())
            continue;
        const QString said = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        if (said != unit)
            found << QStringLiteral("\"%1\" says \"%2\"; length fields say \"%3\"").arg(text, said, unit);
    }
}

// A heading may stand out in a larger bold face; every other text of a
// dialog keeps the dialog's size.
bool IsHeading(const QWidget &widget, const QFont &dialogFont)
{
    return qobject_cast<const QLabel *>(&widget) && widget.font().bold() &&
           widget.font().pointSizeF() > dialogFont.pointSizeF();
}

void CheckFonts(QWidget &window, QStringList &found)
{
    const QFont dialogFont = window.font();
    QList<QWidget *> texts;
    for (QLabel *label : Shown<QLabel>(window))
        if (!label->text().isEmpty())
            texts << label;
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        if (!button->text().isEmpty())
            texts << button;
    for (QGroupBox *box : Shown<QGroupBox>(window))
        texts << box;
    // The cells and headings of a grid or a list are texts of the dialog too.
    for (QAbstractItemView *view : Shown<QAbstractItemView>(window))
        texts << view;
    for (QWidget *widget : texts) {
        const QFont font = widget->font();
        if (std::abs(font.pointSizeF() - dialogFont.pointSizeF()) < 0.01 && font.pixelSize() == dialogFont.pixelSize())
            continue;
        if (IsHeading(*widget, dialogFont))
            continue;
        found << QStringLiteral("%1 has its own point size %2 (the dialog's is %3)")
                     .arg(NameOf(*widget))
                     .arg(font.pointSizeF())
                     .arg(dialogFont.pointSizeF());
    }
}

// A text as the window shows it, and whether it names something (a caption)
// or shows a value.
struct ShownText {
    QString where;
    QString text;
    bool caption = false;
};

// The text of every cell a view shows, as its delegate writes it.
void AddCellTexts(QAbstractItemView &view, QList<ShownText> &texts)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    const auto *delegate = qobject_cast<QStyledItemDelegate *>(view.itemDelegate());
    const QLocale locale = view.locale();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex first = model->index(row, 0, view.rootIndex());
        const QRect rowAt = view.visualRect(first);
        if (rowAt.isValid() && rowAt.top() >= view.viewport()->height())
            break;
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            const QRect at = view.visualRect(index);
            if (!at.isValid() || at.left() >= view.viewport()->width() || at.right() < 0)
                continue;
            const QVariant value = index.data(Qt::DisplayRole);
            texts << ShownText{NameOf(view), delegate ? delegate->displayText(value, locale) : value.toString(), false};
        }
    }
    for (const QHeaderView *header : view.findChildren<QHeaderView *>())
        if (header->isVisible() && header->model())
            for (int section = 0; section < header->count(); ++section)
                texts << ShownText{NameOf(*header),
                                   header->model()->headerData(section, header->orientation()).toString(), true};
}

QList<ShownText> ShownTexts(QWidget &window)
{
    QList<ShownText> texts;
    for (QLabel *label : Shown<QLabel>(window))
        texts << ShownText{NameOf(*label), label->text(), true};
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        texts << ShownText{NameOf(*button), button->text(), true};
    for (QGroupBox *box : Shown<QGroupBox>(window))
        texts << ShownText{NameOf(*box), box->title(), true};
    for (QTabBar *bar : Shown<QTabBar>(window))
        for (int tab = 0; tab < bar->count(); ++tab)
            texts << ShownText{NameOf(*bar), bar->tabText(tab), true};
    for (QLineEdit *edit : Shown<QLineEdit>(window))
        texts << ShownText{NameOf(*edit), edit->displayText(), false};
    for (QComboBox *combo : Shown<QComboBox>(window))
        texts << ShownText{NameOf(*combo), combo->currentText(), false};
    for (QAbstractItemView *view : Shown<QAbstractItemView>(window))
        AddCellTexts(*view, texts);
    texts.removeIf([](const ShownText &shown) { return shown.text.trimmed().isEmpty(); });
    return texts;
}

bool IsRichText(const QString &text)
{
    return Qt::mightBeRichText(text);
}

// Texts that name something in quotes as the program's design asks: the AGS
// field map heads the location group's page with the group's description in
// quotes, as the other groups' pages quote it inside their question.
bool QuotesOnPurpose(const QString &where)
{
    static const QStringList names = {QStringLiteral("QLabel 'lblTableDesc'")};
    return names.contains(where);
}

// Captions end in their word, not in " :", keep single spaces, and stand
// without quotes around them.
void CheckPunctuation(const QList<ShownText> &texts, QStringList &found)
{
    static const QRegularExpression quoted(QStringLiteral("^\\s*[\"\u201C'].*[\"\u201D']\\s*:?\\s*$"));
    for (const ShownText &shown : texts) {
        if (!shown.caption || IsRichText(shown.text))
            continue;
        const QString text = PlainCaption(shown.text);
        for (const QString &line : shown.text.split(u'\n')) {
            if (line.trimmed().endsWith(QStringLiteral(" :")))
                found << QStringLiteral("%1 \"%2\" has a space before its colon").arg(shown.where, line.trimmed());
            // Two spaces after a sentence's full stop are a typing habit of
            // prose; inside a name they read as a gap.
            static const QRegularExpression doubleSpace(QStringLiteral("(?<![.!?])  "));
            if (doubleSpace.match(line.trimmed()).hasMatch())
                found << QStringLiteral("%1 \"%2\" has a double space").arg(shown.where, line.trimmed());
        }
        if (!text.contains(u'\n') && quoted.match(text).hasMatch() && !QuotesOnPurpose(shown.where))
            found << QStringLiteral("%1 %2 stands in quotes").arg(shown.where, text);
    }
}

// The shape of a date as the user's format writes it: its digits may vary.
QString DateShape(const QString &example, const TFormatSettings &format)
{
    QString shape = QRegularExpression::escape(example);
    shape.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("\\d+"));
    for (const QString &marker : {format.TimeAMString, format.TimePMString})
        if (!marker.isEmpty())
            shape.replace(QRegularExpression::escape(marker),
                          QStringLiteral("(%1|%2)").arg(QRegularExpression::escape(format.TimeAMString),
                                                        QRegularExpression::escape(format.TimePMString)));
    return shape;
}

// Every date a window shows is written in the user's one format.
void CheckDates(const QList<ShownText> &texts, QStringList &found)
{
    const TFormatSettings &format = LocalFormatSettings();
    // A day and a time with two-digit parts, so that each part is seen.
    const TDateTime probe = EncodeDate(2024, 11, 23) + EncodeTime(13, 45, 56, 0);
    const QStringList examples = {DateToStr(probe, format), DateTimeToStr(probe, format),
                                  FormatDateTime(QStringLiteral("ddddd t"), probe, format)};
    QStringList shapes;
    for (const QString &example : examples)
        shapes << DateShape(example, format);
    const QRegularExpression userDate(QStringLiteral("^(%1)$").arg(shapes.join(u'|')));
    // Dates written with '-' or '/', or with the user's own separator; a
    // version written year.month.day ("2018.5.2") is no date of the user's.
    const QString separators = QStringLiteral("[-/%1]").arg(QRegularExpression::escape(format.DateSeparator));
    const QRegularExpression anyDate(
        QStringLiteral("\\b\\d{1,4}%1\\d{1,2}%1\\d{1,4}(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?(?:"
                       "\\s?[AaPp][Mm]\\b)?)?")
            .arg(separators));
    for (const ShownText &shown : texts)
        for (auto it = anyDate.globalMatch(shown.text); it.hasNext();) {
            const QString date = it.next().captured(0);
            // Version numbers and decimals are no dates: a date has a year.
            if (!QRegularExpression(QStringLiteral("\\d{4}")).match(date).hasMatch())
                continue;
            if (!userDate.match(date).hasMatch())
                found << QStringLiteral("%1 shows the date \"%2\" not as the user writes dates (\"%3\")")
                             .arg(shown.where, date, examples[1]);
        }
}

// The first pixel row of a cell's picture that holds ink, the background
// being the colour most of the cell has; none for a cell without ink.
std::optional<int> InkTop(const QImage &shot, const QRect &cell)
{
    std::map<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[shot.pixel(x, y)];
    if (counts.empty())
        return std::nullopt;
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
                                return a.second < b.second;
                            })->first;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (shot.pixel(x, y) != background)
                return y;
    return std::nullopt;
}

// The rows of a grid put their text at one height in the cell: rows drawn
// in a band colour of their own must not lift theirs to the top. Where the
// text's line begins is found from its ink, less the room above the ink
// that the text's own letters leave (a capital reaches higher than a "w"),
// so rows of any text compare, down to rows a few pixels higher than a line.
void CheckRowTextHeights(QWidget &window, QStringList &found)
{
    // Pixels of difference that antialiasing and rounding make.
    constexpr int kSameHeight = 2;
    constexpr int kSampledRows = 12;
    for (QAbstractItemView *view : Shown<QAbstractItemView>(window)) {
        const QAbstractItemModel *model = view->model();
        if (!model || model->rowCount(view->rootIndex()) < 2)
            continue;
        // Drawn once, and only for a view whose rows leave room to place a text.
        QImage shot;
        qreal ratio = 1;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            std::optional<int> lowest;
            std::optional<int> highest;
            for (int row = 0; row < std::min(kSampledRows, model->rowCount(view->rootIndex())); ++row) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString().trimmed();
                // A check box or an icon beside the text has ink of its own.
                if (text.isEmpty() || text.contains(u'\n') || view->indexWidget(index) ||
                    view->isPersistentEditorOpen(index) || index.data(Qt::CheckStateRole).isValid() ||
                    !index.data(Qt::DecorationRole).isNull())
                    continue;
                // The current cell's focus frame is ink of its own too.
                if ((view->selectionModel() && view->selectionModel()->isSelected(index)) ||
                    index == view->currentIndex())
                    continue;
                const QVariant ownFont = index.data(Qt::FontRole);
                const QFontMetrics metrics(ownFont.isValid() ? ownFont.value<QFont>() : view->font());
                // Inside the grid lines; only where a row is high enough for
                // its text to stand visibly apart.
                const QRect at = view->visualRect(index).adjusted(1, 1, -2, -2);
                if (at.height() < metrics.height() + 2 * kSameHeight)
                    continue;
                if (shot.isNull()) {
                    shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    ratio = shot.devicePixelRatio();
                }
                // In the picture's pixels.
                const QRect cell(QPoint(int(at.left() * ratio), int(at.top() * ratio)),
                                 QPoint(int(at.right() * ratio), int(at.bottom() * ratio)));
                if (!shot.rect().contains(cell))
                    continue;
                const std::optional<int> inkTop = InkTop(shot, cell);
                if (!inkTop)
                    continue;
                const int aboveInk = metrics.ascent() + metrics.tightBoundingRect(text).top();
                const int lineTop = int(std::lround((*inkTop - cell.top()) / ratio)) - aboveInk;
                lowest = lowest ? std::min(*lowest, lineTop) : lineTop;
                highest = highest ? std::max(*highest, lineTop) : lineTop;
            }
            if (lowest && highest && *highest - *lowest > kSameHeight) {
                found << QStringLiteral("%1 column %2 puts the text of some rows higher in the cell than that of "
                                        "others")
                             .arg(NameOf(*view))
                             .arg(column);
                break;
            }
        }
    }
}

// A wizard's heading keeps its text clear of its glyph.
void CheckWizardHeadings(QWidget &window, QStringList &found)
{
    for (THxWizardHeader *header : Shown<THxWizardHeader>(window))
        if (const QRect overlap = header->TextRect() & header->GlyphRect(); !overlap.isEmpty())
            found << QStringLiteral("%1: the heading's text runs %2 px into its glyph")
                         .arg(NameOf(*header))
                         .arg(overlap.width());
}

// The number or date field that has the focus when a window opens shows its
// value whole: selected, ready to be typed over, or with the caret after it.
// A caret standing on the first digit hides that digit's left edge, a "0"
// reads as a "D", and the first key typed lands in front of the value. (A
// path field starts at its first character on purpose, so that the start of
// the path shows.)
void CheckEntryCaret(QWidget &window, QStringList &found)
{
    auto *field = qobject_cast<QAbstractSpinBox *>(window.focusWidget());
    if (!field || !field->isVisibleTo(&window))
        return;
    // The field's own text, not one of its calendar's.
    const QLineEdit *edit = field->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit || edit->displayText().isEmpty() || edit->hasSelectedText() || edit->cursorPosition() != 0)
        return;
    found << QStringLiteral("%1 opens with its caret on the first character of \"%2\"")
                 .arg(NameOf(*field), edit->displayText());
}

// Whether a picture of a control's part shows a mark (an arrow, a letter)
// and not just its face: some pixel stands out from the face's colour along
// its row, where a face's shading runs top to bottom.
bool ShowsMark(const QImage &shot, const QRect &part)
{
    constexpr int kMarkContrast = 80;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::map<int, int> lightness;
        for (int x = part.left(); x <= part.right(); ++x)
            ++lightness[QColor(shot.pixel(x, y)).lightness()];
        const int face = std::max_element(lightness.begin(), lightness.end(), [](const auto &a, const auto &b) {
                             return a.second < b.second;
                         })->first;
        for (const auto &[level, count] : lightness)
            if (std::abs(level - face) > kMarkContrast)
                return true;
    }
    return false;
}

// An editable combo box keeps room beside its text for the arrow that drops
// its list down; a box that shows that room without the arrow reads as a
// broken field. A name typed freely is a plain edit, without the room.
void CheckDropAreas(QWidget &window, QStringList &found)
{
    // Pixels of frame and shading on either side of the drop area.
    constexpr int kEdge = 3;
    for (QComboBox *combo : Shown<QComboBox>(window)) {
        // An editable box: the room right of its text field.
        const QLineEdit *edit = combo->lineEdit();
        if (!edit)
            continue;
        QRect area(QPoint(edit->geometry().right() + 1, 0), QPoint(combo->width() - 1, combo->height() - 1));
        area = area.adjusted(kEdge, kEdge, -kEdge, -kEdge);
        if (area.width() < kEdge || area.height() < kEdge)
            continue;
        const QImage shot = combo->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRect inShot(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                           QPoint(int(area.right() * ratio), int(area.bottom() * ratio)));
        if (shot.rect().contains(inShot) && !ShowsMark(shot, inShot))
            found << QStringLiteral("%1 keeps an empty drop area without its arrow").arg(NameOf(*combo));
    }
}

// A view that scrolls a picture or a sheet shows it across its room: one
// that leaves most of its room empty beside content that could fill it is
// drawn at the wrong size.
void CheckScrolledContent(QWidget &window, QStringList &found)
{
    for (QScrollArea *area : Shown<QScrollArea>(window)) {
        const QWidget *content = area->widget();
        const QWidget *view = area->viewport();
        if (!content || area->widgetResizable() || !content->isVisibleTo(area) || view->width() <= 0 ||
            view->height() <= 0)
            continue;
        const double used = double(std::min(content->width(), view->width())) *
                            std::min(content->height(), view->height()) / (double(view->width()) * view->height());
        if (used < 0.5)
            found << QStringLiteral("%1 shows its content in %2% of its room")
                         .arg(NameOf(*area))
                         .arg(int(std::lround(used * 100)));
    }
}

// A measured value is shown to the decimals it was measured to, not to
// the last digits of its binary fraction.
void CheckDecimals(const QList<ShownText> &texts, QStringList &found)
{
    static const QRegularExpression longFraction(QStringLiteral("\\d[.,]\\d{7,}"));
    for (const ShownText &shown : texts)
        if (const auto match = longFraction.match(shown.text); match.hasMatch())
            found << QStringLiteral("%1 shows \"%2\" with %3 decimals")
                         .arg(shown.where, shown.text.simplified())
                         .arg(match.capturedLength() - 2);
}

}  // namespace
// A unit written with a stray character ("ín" for "in"): a short text
// that reads as a length unit once its accents are dropped, but not as
// written.
void CheckUnitSpelling(const QList<ShownText> &texts, QStringList &found)
{
    static const QStringList units = {QStringLiteral("in"), QStringLiteral("cm"), QStringLiteral("mm"),
                                      QStringLiteral("m"),  QStringLiteral("ft"), QStringLiteral("km")};
    for (const ShownText &shown : texts) {
        const QString text = shown.text.trimmed();
        if (text.size() > 4)
            continue;
        QString plain;
        for (const QChar c : text.normalized(QString::NormalizationForm_KD))
            if (c.category() != QChar::Mark_NonSpacing)
                plain += c;
        if (plain != text && units.contains(plain, Qt::CaseInsensitive))
            found << QStringLiteral("%1 shows the unit \"%2\" with a stray character; it reads \"%3\"")
                         .arg(shown.where, text, plain);
    }
}

QStringList FindInconsistencies(QWidget &window, bool inches)
{
    QStringList found;
    const QList<ShownText> texts = ShownTexts(window);
    CheckPunctuation(texts, found);
    CheckDates(texts, found);
    CheckUnitSpelling(texts, found);
    CheckDecimals(texts, found);
    CheckWizardHeadings(window, found);
    CheckEntryCaret(window, found);
    CheckDropAreas(window, found);
    CheckScrolledContent(window, found);
    CheckRowTextHeights(window, found);
    // Main windows, tool windows and the pictures' collages are no dialogs.
    if (!qobject_cast<QDialog *>(&window))
        return found;
    CheckButtonBox(window, found);
    CheckClosePlace(window, found);
    CheckCaptions(window, found);
    CheckUnits(window, inches, found);
    CheckFonts(window, found);
    return found;
}
