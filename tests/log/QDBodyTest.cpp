#include "log/BodyColumnFixture.h"

#include "log/QDBodyLithology.h"
#include "resources/GridSettings.h"

#include <string>
#include <type_traits>
#include <utility>

namespace {

using BodyRect = BodyColumnFixture;

TEST(QDBodyRecords, FieldsAreReadLittleEndianAtTheirOffsets)
{
    QByteArray data;
    AppendDoubles(data, {1.5, -1e27});
    AppendInt32(data, -2);
    AppendInt64(data, 0x0102030405060708LL);
    ASSERT_EQ(data.size(), 28);
    EXPECT_EQ(quint8(data[16]), 0xFE);  // little-endian
    EXPECT_EQ(quint8(data[20]), 0x08);
    const TRecordView one(data, 28);
    EXPECT_EQ(one.Count(), 1);
    EXPECT_DOUBLE_EQ(one.Double(0, 0), 1.5);
    EXPECT_FALSE(IsPresent(one.Double(0, 8)));
    EXPECT_EQ(one.Int32(0, 16), -2);
    EXPECT_EQ(one.Int64(0, 20), 0x0102030405060708LL);
    // A trailing partial record is left out.
    EXPECT_EQ(TRecordView(data, 16).Count(), 1);
    EXPECT_EQ(TRecordView(data, 0).Count(), 0);
}

TEST(QDBodyRecords, StepsThatWouldHangAreRefused)
{
    int calls = 0;
    ForEachStep(0.0, 100.0, 0.0, [&](double) { ++calls; });
    ForEachStep(0.0, 100.0, -5.0, [&](double) { ++calls; });
    ForEachStep(0.0, 100.0, 1e-9, [&](double) { ++calls; });
    EXPECT_EQ(calls, 0);
    std::vector<double> values;
    ForEachStep(90.0, 130.0, 10.0, [&](double d) { values.push_back(d); });
    EXPECT_EQ(values, (std::vector<double>{90, 100, 110, 120, 130}));
}

TEST_F(BodyRect, CheckLimitsPlacesIntervalsAgainstThePage)
{
    SetPage(100, 200);
    const TQDFillColumn column;
    struct Case {
        double top, base;
        TCheckLimit expected;
    };
    const Case cases[] = {
        {120, 150, clInside}, {80, 150, clTopCut},   {150, 250, clBaseCut}, {50, 250, clTopBaseCut},
        {50, 100, clOutside}, {200, 250, clOutside}, {100, 200, clInside},
    };
    for (const Case &c : cases)
        EXPECT_EQ(column.CheckLimits(c.top, c.base, draw), c.expected) << c.top << ".." << c.base;
}

TEST_F(BodyRect, FrameTopAndBaseFollowThePageStyle)
{
    auto column = Column<TQDFillColumn>(100, 300);
    column->Border = true;
    struct Case {
        bool continuous, topPage, lastPage;
        int lines;  // sides, plus base and top when drawn
    };
    const Case cases[] = {{false, false, false, 4},
                          {true, false, false, 2},
                          {true, true, false, 3},
                          {true, false, true, 3}};
    for (const Case &c : cases) {
        draw.Continuous = c.continuous;
        SetPage(0, 100, c.topPage, c.lastPage);
        Recording(*column);
        EXPECT_EQ(Lines().size(), c.lines);
    }
    // The content starts right of the frame.
    EXPECT_EQ(column->ColumnRect(draw).Left, 101);
    EXPECT_EQ(column->ColumnRect(draw).Top, Row(0));
    EXPECT_EQ(column->ColumnRect(draw).Bottom, Row(100));
}

// Pages drawn at once share the compiled columns: where a column lies on a
// page belongs to that page's drawing, not to the column.
TEST_F(BodyRect, EachPageDrawnKeepsItsOwnColumnPlace)
{
    auto column = Column<TQDFillColumn>(100, 300);
    SetPage(0, 100);
    TQDDraw firstPage = draw;
    SetPage(100, 200);
    TQDDraw secondPage = draw;
    column->TQDBodyRect::Draw(firstPage);
    column->TQDBodyRect::Draw(secondPage);
    EXPECT_EQ(column->ColumnRect(firstPage).Top, firstPage.DepthToPixels(0));
    EXPECT_EQ(column->ColumnRect(firstPage).Bottom, firstPage.DepthToPixels(100));
    EXPECT_EQ(column->ColumnRect(secondPage).Top, secondPage.DepthToPixels(100));
    EXPECT_EQ(column->ColumnRect(secondPage).Bottom, secondPage.DepthToPixels(200));
    EXPECT_EQ(column->ColumnRect(firstPage).Left, column->ColumnRect(secondPage).Left);
}

// A column whose content notes the rectangle it is handed, and what its
// helpers read of the column's place at that moment.
class TPlaceProbe : public TQDFillColumn {
public:
    std::vector<TRect> Handed;
    std::vector<TRect> ReadByHelper;

protected:
    void DrawColumn(TQDDraw &draw, TRect &r) override
    {
        Handed.push_back(r);
        ReadByHelper.push_back(ColumnRect(draw));
        r.Left += 7;  // a column narrowing its content keeps that to itself
    }
};

// The column's place is worked out from the page, never kept: it cannot be
// taken as a reference to fill in, nor asked of the drawing context.
static_assert(
    !std::is_lvalue_reference_v<decltype(std::declval<const TQDBodyRect &>().ColumnRect(std::declval<TQDDraw &>()))>);
template <class Draw>
concept KeepsColumnPlaces = requires(Draw &draw, const void *column)
{
    draw.ColumnRect(column);
};
static_assert(!KeepsColumnPlaces<TQDDraw>);

// Read before its first Draw, during it and after it, on any page, with and
// without a frame, a column's place is the one its Draw hands to the content.
TEST_F(BodyRect, ColumnPlaceIsTheSameBeforeDuringAndAfterDraw)
{
    struct Case {
        bool border;
        double top, base;
        TRect expected;  // at 100 pixels per inch, 10 pixels a depth unit
    };
    const Case cases[] = {
        {false, 0, 100, {100, 50, 300, 1050}},
        {true, 0, 100, {101, 50, 300, 1050}},
        {true, 100, 200, {101, 50, 300, 1050}},
        {false, 250, 350, {100, 50, 300, 550}},  // the log ends at 300
    };
    for (const Case &c : cases) {
        TPlaceProbe column;
        column.SetRect({1000, 0, 3000, 1000});
        column.Border = c.border;
        SetPage(c.top, c.base);
        const TQDDraw fresh = draw;  // a page this column was never drawn on
        const TRect before = column.ColumnRect(fresh);
        column.Draw(draw);
        const std::string where = std::to_string(c.top) + (c.border ? " framed" : "");
        ASSERT_EQ(column.Handed.size(), 1u) << where;
        EXPECT_EQ(before, c.expected) << where;
        EXPECT_EQ(column.Handed[0], c.expected) << where;
        EXPECT_EQ(column.ReadByHelper[0], c.expected) << where;
        EXPECT_EQ(column.ColumnRect(draw), c.expected) << where;
    }
}

TEST_F(BodyRect, DepthGridStartsOnThePageTopAndDrawsMajorsOverMinors)
{
    SetPage(100, 150);
    auto column = Column<TQDFillColumn>();
    TVertGrid grid;
    grid.plotted = true;
    grid.min = 10;
    grid.maj = 25;
    grid.minPen.Style = psSolid;  // dotted lines are drawn as dots
    canvas.Clear();
    column->DrawVertGrid(draw, grid);
    QStringList rows;
    for (const TShapeOp *line : Shapes(TShapeKind::Line))
        rows << QString::number(line->Points[0].Y);
    // Minor lines at 100..150, then the majors at 100, 125, 150.
    EXPECT_EQ(rows, (QStringList{"50", "150", "250", "350", "450", "550", "50", "300", "550"}));

    grid.min = 0;  // majors only
    canvas.Clear();
    column->DrawVertGrid(draw, grid);
    EXPECT_EQ(Lines().size(), 3);
}

TEST_F(BodyRect, LabelsArePulledInsideTheBodyWhenAsked)
{
    auto column = Column<TQDFillColumn>();
    draw.SetFont(TFont());
    const int h = canvas.TextHeight(QStringLiteral("100"));
    const int top = draw.BodyRect.Top;

    canvas.Clear();
    column->DrawTextAligned(draw, 200, top, TTextAngle::taHorz, TA_LEFT, true, QStringLiteral("100"));
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0]->Origin.Y, top);  // its top edge on the body top

    canvas.Clear();
    column->DrawTextAligned(draw, 200, top, TTextAngle::taHorz, TA_LEFT, false, QStringLiteral("100"));
    EXPECT_EQ(canvas.Texts()[0]->Origin.Y, top - (h + 1) / 2);  // where it falls

    // Continuous logs pull labels in on their top page only.
    draw.Continuous = true;
    SetPage(0, 100, false, false);
    canvas.Clear();
    column->DrawTextAligned(draw, 200, top, TTextAngle::taHorz, TA_LEFT, true, QStringLiteral("100"));
    EXPECT_EQ(canvas.Texts()[0]->Origin.Y, top - (h + 1) / 2);

    // Labels wholly outside the body are not drawn.
    canvas.Clear();
    column->DrawTextAligned(draw, 200, top - 3 * h, TTextAngle::taHorz, TA_LEFT, true, QStringLiteral("100"));
    EXPECT_TRUE(canvas.Texts().empty());
}

TEST_F(BodyRect, AnEmptyColumnStoresNeitherDataNorText)
{
    auto column = Column<TQDFillColumn>();
    column->Border = true;
    auto copy = RoundTrip(*column);
    auto *fill = dynamic_cast<TQDFillColumn *>(copy.get());
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->Border);
    EXPECT_TRUE(fill->Data.isEmpty());
    EXPECT_TRUE(fill->DText.isEmpty());
    EXPECT_EQ(fill->BoundRect(), column->BoundRect());
    // Only the frame is drawn.
    Recording(*copy);
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_TRUE(Shapes(TShapeKind::Rectangle).empty());
}

TEST_F(BodyRect, TextLinesWithLineBreaksAreKeptOnOneLine)
{
    auto column = Column<TQDFillColumn>();
    column->AddTextLine(QStringLiteral("one\r\ntwo"));
    column->AddTextLine(QStringLiteral("three"));
    auto copy = RoundTrip(*column);
    EXPECT_EQ(static_cast<TQDBodyRect &>(*copy).DText, (QStringList{"one two", "three"}));
}

TEST_F(BodyRect, EveryBodyClassIsRegistered)
{
    const QStringList names = TQDClassRegistry::instance().ClassNames();
    for (const char *name :
         {"TQDFracture",     "TqdAquifer",      "TQDVertLine",   "TQDLithologyPattern", "TQDLithologyDescription",
          "TQDWellColumn",   "TQDScaleBar",     "TQDCurve",      "TQDCrossFill",        "TQDHistogram",
          "TQDVerticalText", "TQDHistText",     "TQDFillColumn", "TQDPercent",          "TQDTextColumn",
          "TQDSymbolColumn", "TQDBitmapColumn", "TQDHorzLIne",   "TQDTadpole",          "TQDIntervaltext"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
        EXPECT_EQ(TQDClassRegistry::instance().CreateObjectByName(QString::fromLatin1(name))->ClassName(),
                  QString::fromLatin1(name));
    }
    EXPECT_FALSE(names.contains(QStringLiteral("TQDBodyRect")));
}

}  // namespace
