/*
 * Gathers facts about windows one at a time, then reports where windows that belong together
 * differ. Add reads a window's widgets, fonts and pixels while it is on show and appends one
 * record to m_windows; Differences works on those records alone and touches no widget. Add
 * therefore has to run for each window first, and a window may be destroyed once its Add has
 * returned. The helpers bring captions to a common form, so that mnemonics, arrows or a closing
 * colon do not count as differences. Fonts and wizard rows are held against the majority, grids
 * against the first viewer.
 */
#include "screens/SiblingLook.h"
#include "screens/ShownWidgets.h"

#include "exchange/ui/HxWizardHeader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// The grids that show a data file's records as they are: one look for all.
const QStringList &DataViewerClasses()
{
    static const QStringList classes = {QStringLiteral("TfrmAGSDataViewer"), QStringLiteral("TdlgDBFView")};
    return classes;
}

// Rows of a grid sampled for their background, from the last shown upwards.
constexpr int kSampledRows = 4;

// Point sizes closer than this read as one size.
constexpr double kSameSize = 0.25;

QString Plain(QString text)
{
    // Removes an ampersand unless another follows it, so "&Back" becomes "Back" and the escaped "A
    // && B" becomes "A & B". simplified() then also turns line breaks and runs of blanks inside
    // the caption into single blanks.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.simplified();
}

// A wizard button's caption without its arrows: "< &Back" is "Back".
QString StepCaption(const QString &text)
{
    // Plain has to come first and the trim last: "< &Back" becomes "< Back", then " Back" without
    // the arrow, then "Back".
    QString caption = Plain(text);
    caption.remove(u'<').remove(u'>');
    return caption.trimmed();
}

// The step a wizard's button takes, whatever the page calls it: the last
// page's Finish stands where Next stood, and Close leaves as Cancel does.
QString StepOf(const QString &caption)
{
    static const std::map<QString, QString> same = {{QStringLiteral("Finish"), QStringLiteral("Next")},
                                                    {QStringLiteral("Close"), QStringLiteral("Cancel")}};
    // A caption without an entry stands for itself, so "Help" and "Back" pass through unchanged.
    const auto it = same.find(caption);
    return it == same.end() ? caption : it->second;
}

// Whether the steps both rows show stand in one order.
bool SameOrder(const QStringList &row, const QStringList &other)
{
    // Each row is cut down to the steps the other has too, keeping its own order. "Help Back Next
    // Cancel" against "Back Next Cancel" leaves "Back Next Cancel" on both sides and passes; rows
    // without a common step pass as well, both lists being empty.
    QStringList mine;
    QStringList theirs;
    for (const QString &step : row)
        if (other.contains(step))
            mine << step;
    for (const QString &step : other)
        if (row.contains(step))
            theirs << step;
    return mine == theirs;
}

double Points(const QFont &font)
{
    // QFontInfo tells the size of the font really used. QFont::pointSizeF() would give -1 for a
    // font whose size was set in pixels, and the differences taken from it would mean nothing.
    return QFontInfo(font).pointSizeF();
}

// The captions a user reads as names of fields and choices.
QStringList Captions(QWidget &window)
{
    QStringList captions;
    // A label left on automatic format does not report itself as rich text, so a "<" in its text
    // is taken as a sign of markup and the label is skipped.
    for (QLabel *label : Shown<QLabel>(window))
        if (label->textFormat() != Qt::RichText && !label->text().contains(u'<'))
            captions << Plain(label->text());
    for (QGroupBox *box : Shown<QGroupBox>(window))
        captions << Plain(box->title());
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        captions << Plain(button->text());
    captions.removeAll(QString());
    return captions;
}

// The button box holding a wizard's Next, or none.
QDialogButtonBox *StepRow(QWidget &window)
{
    // The first box with a Next wins. Hidden buttons are looked at too, so a row counts as a
    // wizard's even while its Next is hidden; LeftToRight drops the hidden ones afterwards.
    for (QDialogButtonBox *box : Shown<QDialogButtonBox>(window))
        for (QAbstractButton *button : box->buttons())
            if (StepCaption(button->text()) == QLatin1String("Next"))
                return box;
    return nullptr;
}

QList<QAbstractButton *> LeftToRight(QDialogButtonBox &box, QWidget &window)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : box.buttons())
        if (button->isVisibleTo(&window))
            buttons << button;
    // buttons() does not promise the order on screen, which the platform's style decides. The x
    // positions are mapped to the window, so the laid-out order is what gets compared.
    std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton *a, QAbstractButton *b) {
        return a->mapTo(&window, QPoint(0, 0)).x() < b->mapTo(&window, QPoint(0, 0)).x();
    });
    return buttons;
}

// The background of a grid's last shown rows, sampled beside the start of a
// cell's text, where the cell's own colour shows.
std::vector<QColor> RowBackgrounds(QAbstractItemView &view)
{
    std::vector<QColor> colours;
    const QAbstractItemModel *model = view.model();
    if (!model || model->rowCount() == 0)
        return colours;
    // The viewport is grabbed without headers or scroll bars, so the picture shares its origin
    // with visualRect. The picture is in device pixels and the rectangles are not, hence the
    // ratio.
    const QImage shot = view.viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const int column = model->columnCount() > 1 ? 1 : 0;
    // Goes upwards from the last row, so the colours come bottom first. Rows not wholly inside the
    // viewport are passed over without counting towards kSampledRows, and fewer rows than that may
    // be found.
    for (int row = model->rowCount() - 1; row >= 0 && int(colours.size()) < kSampledRows; --row) {
        const QRect at = view.visualRect(model->index(row, column));
        if (!at.isValid() || at.top() < 0 || at.bottom() >= view.viewport()->height() || at.left() < 0)
            continue;
        // A selected row shows the highlight colour instead of its stripe.
        if (view.selectionModel() && view.selectionModel()->isRowSelected(row))
            continue;
        // One logical pixel right of the cell's left edge, at half its height: a cell starting at
        // x 100 is probed at device pixel 202 when the ratio is 2.
        const QPoint probe(int((at.left() + 1) * ratio), int(at.center().y() * ratio));
        if (shot.rect().contains(probe))
            colours.push_back(shot.pixelColor(probe));
    }
    return colours;
}

QAbstractItemView *LargestView(QWidget &window)
{
    QAbstractItemView *largest = nullptr;
    // Only a strictly larger area replaces the current choice, so the first of equals stays. The
    // result is null when the window shows no item view.
    for (QAbstractItemView *view : Shown<QAbstractItemView>(window))
        if (!largest || view->width() * view->height() > largest->width() * largest->height())
            largest = view;
    return largest;
}

// A field's name and whether it names a length unit: "Position (in)".
std::pair<QString, bool> FieldAndUnit(QString caption)
{
    static const QRegularExpression unit(QStringLiteral("^(.*?)\\s*[(\\[]\\s*(in|cm|ft|m)\\.?\\s*[)\\]]$"));
    caption = caption.trimmed();
    // The colon has to go before the match, since the pattern wants the bracket at the very end:
    // "Position (in):" gives "Position" and true. "Width (mm)" does not match and comes back whole
    // with false.
    if (caption.endsWith(u':'))
        caption.chop(1);
    caption = caption.trimmed();
    if (const auto match = unit.match(caption); match.hasMatch())
        return {match.captured(1), true};
    return {caption, false};
}

// The value most windows share, and who differs from it. Ties keep the first seen.
template <class T>
T Majority(const std::vector<T> &values)
{
    // values must not be empty, because front() is read below; callers test for that first. T
    // needs operator< to serve as a map key.
    std::map<T, int> counts;
    for (const T &value : values)
        ++counts[value];
    T best = values.front();
    // Walking the values in their own order, not the map's, is what settles ties: 9, 8, 8, 9
    // yields 9.
    for (const T &value : values)
        if (counts[value] > counts[best])
            best = value;
    return best;
}

QString ColourList(const std::vector<QColor> &colours)
{
    // The set sorts the names and drops repeats, so two grids with the same two stripe colours
    // give the same text whichever stripe their sampled rows begin with.
    std::set<QString> names;
    for (const QColor &colour : colours)
        names.insert(colour.name());
    return QStringList(names.begin(), names.end()).join(QStringLiteral(", "));
}

}  // namespace

TSiblingLook::TSiblingLook(QStringList dataViewers)
    : m_dataViewers(dataViewers.isEmpty() ? DataViewerClasses() : std::move(dataViewers))
{
}

// The window must be shown and laid out at the time of the call: visibility, button positions and
// grid pixels are read directly from it.
void TSiblingLook::Add(QWidget &window, const QString &name)
{
    Facts facts;
    facts.name = name;
    facts.dialog = qobject_cast<QDialog *>(&window) != nullptr;
    facts.fontPoints = Points(window.font());

    // Shown searches children only, so a heading that is itself the window has to be added by
    // hand.
    QList<THxWizardHeader *> headers = Shown<THxWizardHeader>(window);
    if (auto *alone = qobject_cast<THxWizardHeader *>(&window))
        headers.prepend(alone);
    if (!headers.isEmpty())
        facts.headingComment = Points(headers.front()->CommentFont());
    // Steps against the dialog's font and a button row make sense only for a heading inside a
    // window. One shown on its own leaves wizardRow unset and so is not compared as a wizard.
    if (!headers.isEmpty() && headers.front() != &window) {
        facts.captionStep = Points(headers.front()->CaptionFont()) - facts.fontPoints;
        facts.commentStep = Points(headers.front()->CommentFont()) - facts.fontPoints;
        if (QDialogButtonBox *row = StepRow(window)) {
            QStringList captions;
            for (QAbstractButton *button : LeftToRight(*row, window)) {
                captions << StepOf(StepCaption(button->text()));
                const auto *push = qobject_cast<QPushButton *>(button);
                if (!button->icon().isNull() || (push && push->menu()))
                    facts.decoratedRowButtons << StepCaption(button->text());
            }
            facts.wizardRow = captions;
        }
    }

    // The class name must match exactly; a class derived from a listed one is not taken as a
    // viewer.
    if (m_dataViewers.contains(QString::fromLatin1(window.metaObject()->className())))
        if (QAbstractItemView *grid = LargestView(window)) {
            // Set even when no row could be sampled, so the window still takes part in the
            // comparison of viewers, with an empty colour list.
            facts.gridRows = RowBackgrounds(*grid);
            const QPalette &palette = grid->palette();
            for (const QColor &colour : *facts.gridRows)
                if (colour != palette.color(QPalette::Base) && colour != palette.color(QPalette::AlternateBase))
                    facts.gridColoursOwn = true;
        }

    // The bounds of a scale ("Min. Value", "Max. Value") and the direction
    // of one ("Low to High Values").
    static const QRegularExpression range(QStringLiteral("(?<![/\\w])(Min|Max)(\\.?)\\s+Value\\b"));
    static const QRegularExpression lowHigh(QStringLiteral("^(Low to High|High to Low)\\b"));
    // "Value" must follow Min or Max, and neither a slash nor a letter may stand before them, so
    // "Min. Value" counts and "Min/Max Value" does not. emplace keeps the first caption found for
    // each spelling as the example to report.
    for (const QString &caption : Captions(window))
        for (auto it = range.globalMatch(caption); it.hasNext();) {
            const auto match = it.next();
            facts.rangeSpelling.emplace(match.captured(2).isEmpty() ? QStringLiteral("without a full stop")
                                                                    : QStringLiteral("with a full stop"),
                                        caption);
        }
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        if (lowHigh.match(Plain(button->text())).hasMatch())
            facts.lowHighKind.emplace(Plain(button->text()), QString::fromLatin1(button->metaObject()->className()));
    if (facts.dialog) {
        // The names of lengths: a label of a number edit, a group of them.
        QStringList fields;
        // A label counts as a length's name only when its buddy is a number edit; a label merely
        // standing beside one is not noticed.
        for (QLabel *label : Shown<QLabel>(window))
            if (qobject_cast<QDoubleSpinBox *>(label->buddy()))
                fields << Plain(label->text());
        for (QGroupBox *box : Shown<QGroupBox>(window))
            if (box->findChild<QDoubleSpinBox *>())
                fields << Plain(box->title());
        for (const QString &field : fields) {
            // Captions above 40 characters are left out as too long for a field's name.
            if (field.isEmpty() || field.size() > 40 || field.contains(u'\n'))
                continue;
            const auto [stem, hasUnit] = FieldAndUnit(field);
            // A new entry starts as false and, once true, stays true: a dialog showing both
            // "Width" and "Width (in)" counts as naming the unit.
            if (!stem.isEmpty())
                facts.unitByField[stem] = facts.unitByField[stem] || hasUnit;
        }
    }
    for (QDialogButtonBox *box : Shown<QDialogButtonBox>(window))
        for (QAbstractButton *button : box->buttons())
            if (button->isVisibleTo(&window) && !button->icon().isNull())
                facts.iconButtons << Plain(button->text());
    // The record holds copies of texts, sizes and colours, no pointer to a widget.
    m_windows.push_back(std::move(facts));
}

QStringList TSiblingLook::Differences() const
{
    QStringList found;
    // The pointers lead into m_windows and stay valid because nothing is added to it during this
    // const method.
    const auto each = [&](const std::function<bool(const Facts &)> &applies) {
        std::vector<const Facts *> chosen;
        for (const Facts &facts : m_windows)
            if (applies(facts))
                chosen.push_back(&facts);
        return chosen;
    };

    // The wizards: one order of the step buttons, plain buttons, one heading size.
    const std::vector<const Facts *> wizards = each([](const Facts &f) { return f.wizardRow.has_value(); });
    if (!wizards.empty()) {
        std::vector<QString> rows;
        std::vector<QString> decorations;
        std::vector<int> headings;
        for (const Facts *wizard : wizards) {
            rows.push_back(wizard->wizardRow->join(u' '));
            decorations.push_back(wizard->decoratedRowButtons.join(u' '));
            // Packs both steps, rounded to quarter points, into one number so that Majority judges
            // them as a pair. A caption 3 points larger with a comment of equal size gives 12 *
            // 1000 + 0 = 12000.
            headings.push_back(int(std::lround(wizard->captionStep * 4)) * 1000 +
                               int(std::lround(wizard->commentStep * 4)));
        }
        const QString row = Majority(rows);
        const QString decorated = Majority(decorations);
        const int heading = Majority(headings);
        // Majority returns one of the values it was given, so the search always succeeds. model is
        // the first wizard with the usual row and is named in the finding.
        const Facts *model = wizards[size_t(std::find(rows.begin(), rows.end(), row) - rows.begin())];
        for (size_t i = 0; i < wizards.size(); ++i) {
            const Facts &wizard = *wizards[i];
            // The steps both show stand in one order, and Help keeps its end of the row.
            const QStringList &steps = *wizard.wizardRow;
            const QStringList &modelSteps = *model->wizardRow;
            // Gives 0 for Help in first place, 1 for Help further on and -1 for none. SameOrder
            // ignores steps only one row has, so this is what reports a wizard that lacks Help
            // while the model shows it.
            const auto helpEnd = [](const QStringList &r) {
                return r.indexOf(QStringLiteral("Help")) == 0 ? 0 : r.contains(QStringLiteral("Help")) ? 1 : -1;
            };
            if (!SameOrder(steps, modelSteps) || helpEnd(steps) != helpEnd(modelSteps))
                found << QStringLiteral("%1: the wizard's buttons read \"%2\" (%3: \"%4\")")
                             .arg(wizard.name, rows[i], model->name, row);
            if (decorations[i] != decorated)
                found << QStringLiteral("%1: the wizard's buttons with an icon or a drop-down are \"%2\", the "
                                        "other wizards' \"%3\"")
                             .arg(wizard.name, decorations[i], decorated);
            if (headings[i] != heading)
                found << QStringLiteral("%1: the heading's caption and comment stand %2 and %3 points from the "
                                        "dialog's font, unlike the other wizards'")
                             .arg(wizard.name)
                             .arg(wizard.captionStep)
                             .arg(wizard.commentStep);
        }
    }

    // Every dialog in the one dialog font.
    const std::vector<const Facts *> dialogs = each([](const Facts &f) { return f.dialog; });
    if (!dialogs.empty()) {
        std::vector<int> sizes;
        // Sizes are compared as whole quarter points, so 9.0 and 9.1 both become 36. Multiplying
        // by kSameSize turns the number back into points for the message.
        for (const Facts *dialog : dialogs)
            sizes.push_back(int(std::lround(dialog->fontPoints / kSameSize)));
        const int size = Majority(sizes);
        for (size_t i = 0; i < dialogs.size(); ++i)
            if (sizes[i] != size)
                found << QStringLiteral("%1: the dialog's font is %2 points, the other dialogs' %3")
                             .arg(dialogs[i]->name)
                             .arg(dialogs[i]->fontPoints)
                             .arg(size * kSameSize);
        // A wizard heading's comment reads in the dialogs' font, also where
        // the heading is shown on its own.
        for (const Facts &facts : m_windows)
            if (facts.headingComment && int(std::lround(*facts.headingComment / kSameSize)) != size)
                found << QStringLiteral("%1: the heading's comment is %2 points, the dialogs' font %3")
                             .arg(facts.name)
                             .arg(*facts.headingComment)
                             .arg(size * kSameSize);
    }

    // The data viewers: stripes in the palette's colours, alike in each.
    const std::vector<const Facts *> viewers = each([](const Facts &f) { return f.gridRows.has_value(); });
    for (const Facts *viewer : viewers) {
        if (viewer->gridColoursOwn)
            found << QStringLiteral("%1: the grid's rows are drawn in colours of their own (%2), not the "
                                    "palette's")
                         .arg(viewer->name, ColourList(*viewer->gridRows));
        // The first viewer seen is the yardstick here, not a majority, so the order of the Add
        // calls decides which window gets named as differing.
        if (viewer != viewers.front() && ColourList(*viewer->gridRows) != ColourList(*viewers.front()->gridRows))
            found << QStringLiteral("%1: the grid's rows are %2, %3's are %4")
                         .arg(viewer->name, ColourList(*viewer->gridRows), viewers.front()->name,
                              ColourList(*viewers.front()->gridRows));
    }

    // One spelling of Min and Max, one kind of control for Low and High.
    std::map<QString, std::pair<QString, QString>> spellings;  // spelling -> window, caption
    std::map<QString, std::pair<QString, QString>> kinds;      // class -> window, caption
    for (const Facts &facts : m_windows) {
        // emplace keeps the first window for each spelling, so the finding quotes one example of
        // each however many windows share it.
        for (const auto &[spelling, caption] : facts.rangeSpelling)
            spellings.emplace(spelling, std::pair{facts.name, caption});
        // Key and value change places: the records map caption to class, while here the class is
        // the key, so that more than one entry means more than one kind of control.
        for (const auto &[caption, kind] : facts.lowHighKind)
            kinds.emplace(kind, std::pair{facts.name, caption});
    }
    if (spellings.size() > 1) {
        QStringList seen;
        for (const auto &[spelling, where] : spellings)
            seen << QStringLiteral("\"%1\" in %2 (%3)").arg(where.second, where.first, spelling);
        found << QStringLiteral("Min and Max are written two ways: %1").arg(seen.join(QStringLiteral(" and ")));
    }
    if (kinds.size() > 1) {
        QStringList seen;
        for (const auto &[kind, where] : kinds)
            seen << QStringLiteral("%1 \"%2\" in %3").arg(kind, where.second, where.first);
        found << QStringLiteral("Low and High are chosen with different controls: %1")
                     .arg(seen.join(QStringLiteral(" and ")));
    }

    // A field that names its unit in one dialog names it in all.
    std::map<QString, QString> withUnit;  // field -> a window naming its unit
    // All windows are gathered before the next loop compares them. In a single pass, a dialog
    // without the unit would go unreported if it was added before the one that names it.
    for (const Facts &facts : m_windows)
        for (const auto &[field, hasUnit] : facts.unitByField)
            if (hasUnit)
                withUnit.emplace(field, facts.name);
    for (const Facts &facts : m_windows)
        for (const auto &[field, hasUnit] : facts.unitByField)
            if (!hasUnit)
                if (const auto other = withUnit.find(field); other != withUnit.end())
                    found << QStringLiteral("%1: \"%2\" names no unit; %3 names it")
                                 .arg(facts.name, field, other->second);

    // Standard buttons show their caption only, as most dialogs' do.
    const std::vector<const Facts *> rows = each([](const Facts &f) { return f.dialog; });
    // No majority is taken: one visible icon in a dialog's button box is enough for a finding.
    // Windows that are not dialogs have their icons recorded but are not judged here.
    for (const Facts *dialog : rows)
        if (!dialog->iconButtons.isEmpty())
            found << QStringLiteral("%1: the buttons \"%2\" carry an icon, unlike the other dialogs' buttons")
                         .arg(dialog->name, dialog->iconButtons.join(QStringLiteral("\", \"")));
    return found;
}
