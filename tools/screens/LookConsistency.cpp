#include "screens/LookConsistency.h"

#include "exchange/ui/HxWizardHeader.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "shell/LengthUnitText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QWizard>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

QString Plain(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

QString NameOf(const QWidget &widget)
{
    const QString name = widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(name));
}

template <class W>
QList<W *> Shown(QWidget &window)
{
    QList<W *> shown;
    for (W *widget : window.findChildren<W *>())
        if (widget->isVisibleTo(&window) && widget->window() == &window)
            shown << widget;
    return shown;
}

// The standard buttons of a dialog and the role each has in a button box; a
// wizard's steps stand with them, where a dialog's OK stands.
const std::map<QString, QDialogButtonBox::ButtonRole> &StandardCaptions()
{
    static const std::map<QString, QDialogButtonBox::ButtonRole> captions = {
        {QStringLiteral("OK"), QDialogButtonBox::AcceptRole},
        {QStringLiteral("Cancel"), QDialogButtonBox::RejectRole},
        {QStringLiteral("Close"), QDialogButtonBox::RejectRole},
        {QStringLiteral("Help"), QDialogButtonBox::HelpRole},
        {QStringLiteral("Back"), QDialogButtonBox::AcceptRole},
        {QStringLiteral("Next"), QDialogButtonBox::AcceptRole},
        {QStringLiteral("Finish"), QDialogButtonBox::AcceptRole},
    };
    return captions;
}

QRect InWindow(const QWidget &widget, const QWidget &window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

void CheckButtonBox(QWidget &window, QStringList &found)
{
    // A wizard lays out its own row of Back, Next, Cancel and Help.
    if (qobject_cast<QWizard *>(&window))
        return;
    QDialogButtonBox *shared = nullptr;
    bool several = false;
    for (QAbstractButton *button : Shown<QAbstractButton>(window)) {
        const auto standard = StandardCaptions().find(Plain(button->text()));
        if (standard == StandardCaptions().end() || qobject_cast<QCheckBox *>(button) ||
            qobject_cast<QRadioButton *>(button))
            continue;
        // One kind of button in the row: captioned, without pictures or menus.
        const auto *push = qobject_cast<QPushButton *>(button);
        if (!push)
            found << QStringLiteral("\"%1\" is no push button").arg(Plain(button->text()));
        else if (push->menu())
            found << QStringLiteral("\"%1\" drops a menu down").arg(Plain(button->text()));
        if (!button->icon().isNull())
            found << QStringLiteral("\"%1\" shows an icon").arg(Plain(button->text()));
        auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget());
        if (!box) {
            found << QStringLiteral("\"%1\" is not in a button box").arg(Plain(button->text()));
            continue;
        }
        if (shared && shared != box)
            several = true;
        shared = box;
        if (box->buttonRole(button) != standard->second)
            found << QStringLiteral("\"%1\" has the wrong role in the button box").arg(Plain(button->text()));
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

void CheckCaptions(QWidget &window, QStringList &found)
{
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        if (Plain(button->text()).compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0 &&
            Plain(button->text()) != QStringLiteral("OK"))
            found << QStringLiteral("a button says \"%1\", not \"OK\"").arg(Plain(button->text()));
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
    static const QRegularExpression spelledOut(
        QStringLiteral("\\b(inch(es)?|centim(e|è)t(re|er)s?)\\b"), QRegularExpression::CaseInsensitiveOption);
    // A unit on its own: "(in)", "[cm]", "in:", or a suffix " cm".
    static const QRegularExpression shortUnit(QStringLiteral("(?:[(\\[]\\s*(in|cm)\\.?\\s*[)\\]])|^\\s*(in|cm)\\.?:?\\s*$"),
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

// Every text a window shows in its controls (not the data of its grids):
// labels, buttons, group titles, tab captions and the window title.
QStringList CaptionTexts(QWidget &window)
{
    QStringList texts;
    texts << window.windowTitle();
    for (QLabel *label : Shown<QLabel>(window))
        if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()))
            texts << label->text();
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        texts << Plain(button->text());
    for (QGroupBox *box : Shown<QGroupBox>(window))
        texts << Plain(box->title());
    for (QTabBar *bar : Shown<QTabBar>(window))
        for (int i = 0; i < bar->count(); ++i)
            texts << Plain(bar->tabText(i));
    return texts;
}

// Captions written as the rest of the program writes them: one blank between
// words, no blank before a colon, no quotation marks around the whole.
void CheckPunctuation(QWidget &window, QStringList &found)
{
    static const QRegularExpression doubleBlank(QStringLiteral("\\S  +\\S"));
    static const QRegularExpression blankColon(QStringLiteral("\\s:\\s*$"));
    static const QRegularExpression quoted(QStringLiteral("^\\s*([\"'\u201C\u2018]).*[\"'\u201D\u2019]\\s*$"));
    for (const QString &text : CaptionTexts(window)) {
        if (text.trimmed().isEmpty())
            continue;
        for (const QString &line : text.split(u'\n')) {
            if (doubleBlank.match(line).hasMatch())
                found << QStringLiteral("\"%1\" has two blanks between words").arg(line);
            if (blankColon.match(line).hasMatch())
                found << QStringLiteral("\"%1\" has a blank before its colon").arg(line);
            if (quoted.match(line).hasMatch())
                found << QStringLiteral("%1 stands in quotation marks").arg(line);
        }
    }
}

// Texts a window shows as values: its captions, its edits and the cells of
// its grids that are in sight.
QStringList ValueTexts(QWidget &window)
{
    QStringList texts = CaptionTexts(window);
    for (QLineEdit *edit : Shown<QLineEdit>(window))
        texts << edit->text();
    for (QAbstractItemView *view : Shown<QAbstractItemView>(window)) {
        const QAbstractItemModel *model = view->model();
        if (!model || qobject_cast<QHeaderView *>(view))
            continue;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
        const QRect sight = view->viewport()->rect();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (view->visualRect(index).intersects(sight))
                    texts << index.data(Qt::DisplayRole).toString();
            }
    }
    return texts;
}

// A choice of one among several captioned options is made with radio
// buttons: checkable buttons that show only a caption read as commands.
void CheckChoices(QWidget &window, QStringList &found)
{
    for (QAbstractButton *button : Shown<QAbstractButton>(window)) {
        if (!button->isCheckable() || qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button) ||
            button->text().isEmpty() || !button->icon().isNull())
            continue;
        const bool exclusive = button->autoExclusive() || (button->group() && button->group()->exclusive());
        if (exclusive)
            found << QStringLiteral("\"%1\" is one of a choice but no radio button").arg(Plain(button->text()));
    }
}

// Dates and times in the user's one format (the program's locale settings),
// as every window shows them.
void CheckDates(QWidget &window, QStringList &found)
{
    static const QRegularExpression dateLike(QStringLiteral(
        "(?<![\\d.])(?:\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}|\\d{1,2}[-/.]\\d{1,2}[-/.]\\d{4})"
        "(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s?[AaPp][Mm])?)?(?![\\d.])"));
    const TFormatSettings &user = LocalFormatSettings();
    for (const QString &text : ValueTexts(window)) {
        for (auto it = dateLike.globalMatch(text); it.hasNext();) {
            const QString shown = it.next().captured(0);
            TDateTime value = 0;
            const bool read = TryStrToDateTime(shown, value, user);
            const QStringList forms{DateTimeToStr(value, user), DateToStr(value, user),
                                    DateToStr(value, user) + u' ' + TimeToStr(value, user),
                                    DateToStr(value, user) + u' ' + FormatDateTime(user.ShortTimeFormat, value, user)};
            if (!read || !forms.contains(shown))
                found << QStringLiteral("\"%1\" is no date of the user's format (%2)")
                             .arg(shown, DateTimeToStr(EncodeDate(2024, 6, 18) + 0.40425, user));
        }
    }
}

// A grid's cells keep the desktop's colours: the base, every other row in
// the alternate base, fixed cells in the button colour, the selection in the
// highlight. Read from the cells as drawn.
void CheckGridColours(QWidget &window, QStringList &found)
{
    for (QTableView *view : Shown<QTableView>(window)) {
        const QAbstractItemModel *model = view->model();
        if (!model || model->rowCount() == 0 || model->columnCount() == 0)
            continue;
        const QPalette desktop = QApplication::palette(view);
        const QList<QColor> allowed{desktop.color(QPalette::Base), desktop.color(QPalette::AlternateBase),
                                    desktop.color(QPalette::Button), desktop.color(QPalette::Window),
                                    desktop.color(QPalette::Highlight),
                                    desktop.color(QPalette::Inactive, QPalette::Highlight)};
        const QImage shot = view->viewport()->grab().toImage();
        const QItemSelectionModel *selection = view->selectionModel();
        QStringList odd;
        for (int row = 0; row < std::min(model->rowCount(), 6); ++row)
            for (int column = 0; column < std::min(model->columnCount(), 6); ++column) {
                const QModelIndex index = model->index(row, column);
                if (selection && selection->isSelected(index))
                    continue;
                if (index.data(Qt::BackgroundRole).isValid())
                    continue;  // a colour the data itself gives
                const QRect cell = view->visualRect(index);
                const QPoint at(cell.left() + 1, cell.top() + 1);
                if (cell.width() < 4 || !shot.rect().contains(at))
                    continue;
                const QColor colour = shot.pixelColor(at);
                if (!allowed.contains(colour) && !odd.contains(colour.name()))
                    odd << colour.name();
            }
        if (!odd.isEmpty())
            found << QStringLiteral("%1 paints its cells in %2, not the desktop's colours")
                         .arg(NameOf(*view), odd.join(QStringLiteral(", ")));
    }
}

}  // namespace

QStringList FindInconsistencies(QWidget &window, bool inches)
{
    QStringList found;
    // Every window shows its captions, dates and grids alike.
    if (window.windowType() != Qt::Popup) {
        CheckPunctuation(window, found);
        CheckChoices(window, found);
        CheckDates(window, found);
        CheckGridColours(window, found);
    }
    // Main windows, tool windows and the pictures' collages are no dialogs.
    if (!qobject_cast<QDialog *>(&window))
        return found;
    CheckButtonBox(window, found);
    CheckCaptions(window, found);
    CheckUnits(window, inches, found);
    CheckFonts(window, found);
    return found;
}

namespace {

QString FontText(const QFont &font)
{
    return font.pixelSize() > 0 ? QStringLiteral("%1 %2 px%3").arg(font.family()).arg(font.pixelSize())
                                      .arg(font.bold() ? QStringLiteral(" bold") : QString())
                                : QStringLiteral("%1 %2 pt%3").arg(font.family()).arg(font.pointSizeF())
                                      .arg(font.bold() ? QStringLiteral(" bold") : QString());
}

}  // namespace

void TSiblingLook::Record(QWidget &window, const QString &name)
{
    if (!qobject_cast<QDialog *>(&window))
        return;
    m_traits.push_back({QStringLiteral("dialog font"), FontText(window.font()), name});
    const QList<THxWizardHeader *> headers = Shown<THxWizardHeader>(window);
    if (headers.isEmpty())
        return;
    const THxWizardHeader &header = *headers.first();
    m_traits.push_back({QStringLiteral("wizard caption font"), FontText(header.CaptionFont()), name});
    m_traits.push_back({QStringLiteral("wizard subtitle font"), FontText(header.CommentFont()), name});
    // Where Help stands in the row of buttons at the bottom.
    QAbstractButton *help = nullptr;
    int rightmost = -1;
    for (QAbstractButton *button : Shown<QAbstractButton>(window)) {
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            continue;
        const QRect at = InWindow(*button, window);
        if (at.top() < window.height() - 3 * at.height())
            continue;
        rightmost = std::max(rightmost, at.right());
        if (Plain(button->text()) == QStringLiteral("Help"))
            help = button;
    }
    if (help)
        m_traits.push_back({QStringLiteral("wizard Help button"),
                            InWindow(*help, window).right() == rightmost ? QStringLiteral("at the right")
                                                                         : QStringLiteral("not at the right"),
                            name});
}

QStringList TSiblingLook::Findings() const
{
    // The value most siblings share, per aspect.
    std::map<QString, std::map<QString, int>> counts;
    for (const Trait &trait : m_traits)
        ++counts[trait.aspect][trait.value];
    QStringList findings;
    for (const Trait &trait : m_traits) {
        const auto &values = counts.at(trait.aspect);
        const auto most = std::max_element(values.begin(), values.end(),
                                           [](const auto &a, const auto &b) { return a.second < b.second; });
        if (trait.value != most->first)
            findings << QStringLiteral("%1: its %2 is %3; %4 of its siblings have %5")
                            .arg(trait.window, trait.aspect, trait.value)
                            .arg(most->second)
                            .arg(most->first);
    }
    return findings;
}
