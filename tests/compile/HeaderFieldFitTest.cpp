// A header field's text stays in its field: an edit text longer than the
// room before its neighbour on its line is cut with an ellipsis, and each
// text cut is named; the compiled GB-12 sample says which of its header
// values do not fit the lithology design.

#include "compile/BatchCompile.h"
#include "compile/CompileHeaderItems.h"
#include "compile/HeaderFieldFit.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "log/QDHeader.h"
#include "log/QDHeaderText.h"
#include "shell/DateFilter.h"

#include "compile/SampleTestSupport.h"

#include <rapidcheck/gtest.h>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Measured as the compiler measures, in thousandths of an inch.
int WidthOf(const TFont &font, const QString &text)
{
    Canvas &canvas = CompileMeasureCanvas();
    canvas.SetFont(font);
    return MulDiv(canvas.TextWidth(text), 1000, 96);
}

// A compiled text as the compiler makes it: its anchor and measured size.
template <class Text>
Text *AddText(TQDBaseList &log, TLocId section, int x, int y, const QString &shown, int align = 0)
{
    auto text = std::make_unique<Text>();
    text->LocID = section;
    text->Font = outputtest::ArialFont(7);
    text->Text = shown;
    text->TextAlign = align;
    Canvas &canvas = CompileMeasureCanvas();
    canvas.SetFont(text->Font);
    const TSize size = canvas.TextExtent(shown);
    text->SetBoundRect({x, y, x + MulDiv(size.cx, 1000, 96), y + MulDiv(size.cy, 1000, 96)});
    Text *added = text.get();
    log.Add(std::move(text));
    return added;
}

template <class Shape>
void AddShape(TQDBaseList &log, TLocId section, const TRect &bounds)
{
    auto shape = std::make_unique<Shape>();
    shape->LocID = section;
    shape->SetBoundRect(bounds);
    log.Add(std::move(shape));
}

// An A4-wide page with a quarter-inch margin, as the sample designs have.
std::unique_ptr<TQDBaseList> Page()
{
    auto log = std::make_unique<TQDBaseList>(true);
    log->Header().PageWidth = 8500;
    log->Header().marginX = 250;
    return log;
}

const QString kContractor = QStringLiteral("Quarrel & Sons Site Investigation");

TEST(HeaderFieldFit, ATextLongerThanItsFieldIsCutWithAMarkAndNamed)
{
    struct Case {
        const char *what;
        std::function<void(TQDBaseList &)> around;  // the field's neighbours
        int anchor, align;
        int roomLeft, roomRight;  // the room the text must keep to; 0 when it stays whole
    };
    const Case cases[] = {
        {"a label after it on its line",
         [](TQDBaseList &log) { AddText<TQDStaticText>(log, liHeader1, 5604, 1000, "Logged By:"); }, 4302, 0, 4302,
         5604},
        {"a right-aligned text bounded on its left",
         [](TQDBaseList &log) {
             AddShape<TQDHeaderLine>(log, liHeader1, {3900, 800, 3900, 1400});
         },
         5000, 2, 3900, 5000},
        {"the side of the box it stands in",
         [](TQDBaseList &log) {
             AddShape<TQDHeaderRectangle>(log, liHeader1, {4000, 900, 5200, 1300});
         },
         4302, 0, 4302, 5200},
        {"a line crossing its line",
         [](TQDBaseList &log) {
             AddShape<TQDHeaderLine>(log, liHeader1, {5000, 800, 5000, 1400});
         },
         4302, 0, 4302, 5000},
        {"a rule along its line bounds nothing",
         [](TQDBaseList &log) {
             AddShape<TQDHeaderLine>(log, liHeader1, {300, 1100, 8200, 1100});
         },
         4302, 0, 0, 0},
        {"a label of another section",
         [](TQDBaseList &log) { AddText<TQDStaticText>(log, liFooter1, 5604, 1000, "X"); }, 4302, 0, 0, 0},
        {"a label of the line below", [](TQDBaseList &log) { AddText<TQDStaticText>(log, liHeader1, 4500, 1156, "X"); },
         4302, 0, 0, 0},
        {"the page's edge", [](TQDBaseList &) {}, 7000, 0, 7000, 8250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TQDBaseList> log = Page();
        c.around(*log);
        TQDEditText *field = AddText<TQDEditText>(*log, liHeader1, c.anchor, 1000, kContractor, c.align);
        const QStringList cut = FitHeaderFields(*log);
        if (c.roomRight == 0) {
            EXPECT_EQ(field->Text, kContractor);
            EXPECT_TRUE(cut.isEmpty());
            continue;
        }
        ASSERT_TRUE(field->Text.endsWith(kEllipsis)) << field->Text.toStdString();
        EXPECT_TRUE(kContractor.startsWith(field->Text.chopped(1)));
        const int width = WidthOf(field->Font, field->Text);
        const int left = c.align == 2 ? c.anchor - width : c.anchor;
        EXPECT_GE(left, c.roomLeft);
        EXPECT_LE(left + width, c.roomRight);
        // One word character more would not have fitted beside a blank's clearance.
        const QString shown = field->Text.chopped(1);
        qsizetype next = shown.size() + 1;
        while (next < kContractor.size() && kContractor.left(next).trimmed() == shown)
            ++next;
        EXPECT_GT(WidthOf(field->Font, kContractor.left(next).trimmed() + kEllipsis) + WidthOf(field->Font, " "),
                  c.roomRight - c.roomLeft);
        EXPECT_EQ(field->BoundRect().Width(), width);
        EXPECT_EQ(cut,
                  QStringList{QStringLiteral("The header text \"%1\" is longer than its field and shows as \"%2\".")
                                  .arg(kContractor, field->Text)});
    }
}

// Whatever the text and the room before its neighbour, the fitted text ends
// before the neighbour, is the whole text when that fits, and is otherwise a
// beginning of it with the mark.
RC_GTEST_PROP(HeaderFieldFit, TheFittedTextEndsBeforeItsNeighbour, ())
{
    const auto words = *rc::gen::container<std::vector<std::string>>(
        rc::gen::container<std::string>(*rc::gen::inRange(1, 12), rc::gen::inRange('a', 'z')));
    RC_PRE(!words.empty());
    QStringList parts;
    for (const std::string &word : words)
        parts << QString::fromStdString(word);
    const QString text = parts.join(u' ');
    // Room for at least the mark itself.
    const int gap = *rc::gen::inRange(300, 4000);
    std::unique_ptr<TQDBaseList> log = Page();
    AddText<TQDStaticText>(*log, liHeader1, 1000 + gap, 500, QStringLiteral("Next:"));
    TQDEditText *field = AddText<TQDEditText>(*log, liHeader1, 1000, 500, text);
    const int whole = field->BoundRect().Width();
    const QStringList cut = FitHeaderFields(*log);
    if (field->Text == text) {
        RC_ASSERT(cut.isEmpty());
        RC_ASSERT(1000 + whole <= 1000 + gap);
    } else {
        RC_ASSERT(cut.size() == 1);
        RC_ASSERT(field->Text.endsWith(kEllipsis));
        RC_ASSERT(text.startsWith(field->Text.chopped(1)));
        RC_ASSERT(1000 + WidthOf(field->Font, field->Text) <= 1000 + gap);
    }
}

class HeaderFieldsOfTheSamples : public SampleTest {};

TEST_F(HeaderFieldsOfTheSamples, TheCompileNamesTheValuesCutToFitTheLithologyDesign)
{
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(folder + QStringLiteral("/GB-12.ldat8"), data));
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(folder + QStringLiteral("/Lithology1.LDFX8")));
    TTimeDateFilter filter(DNA());
    QStringList warnings;
    std::unique_ptr<TQDBaseList> log =
        CompileLog(*data, design, LogCompileSettingsOf(DNA()), QStringLiteral("GB-12"), filter, warnings);
    ASSERT_TRUE(log);
    EXPECT_TRUE(warnings.join(u'\n').contains(QStringLiteral("\"%1\" is longer than its field").arg(kContractor)))
        << warnings.join(u'\n').toStdString();
    bool shown = false;
    for (int i = 0; i < log->Count(); ++i)
        if (const auto *field = dynamic_cast<const TQDEditText *>(log->Items(i)))
            shown = shown || (field->Text.endsWith(kEllipsis) && kContractor.startsWith(field->Text.chopped(1)));
    EXPECT_TRUE(shown);
}

}  // namespace
