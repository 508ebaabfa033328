#include "log/BodyColumnFixture.h"

#include "log/QDBodyMarkers.h"

namespace {

using MarkerColumns = BodyColumnFixture;

void AddTadpole(TQDTadpole &column, double depth, double azimuth, double dip, TColor color, double value)
{
    AppendDoubles(column.Data, {depth, azimuth, dip});
    AppendInt32(column.Data, color);
    AppendInt32(column.Data, 0);
    AppendDouble(column.Data, value);
}

TEST_F(MarkerColumns, TadpolesSitAtTheirDipWithTheTailAlongTheAzimuth)
{
    auto tadpoles = Column<TQDTadpole>(100, 280);  // 180 pixels
    tadpoles->Size = 0.2;                          // 20 pixels: radius Round(20 x 96 / 200) = 10
    AddTadpole(*tadpoles, 50, 90, 45, 0x0000FF, QDNull);
    AddTadpole(*tadpoles, 150, 0, 10, 0, QDNull);  // off the page
    Recording(*tadpoles);
    const auto circles = Shapes(TShapeKind::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->Box(), (TRect{180, 540, 200, 560}));  // x = left + 90
    EXPECT_EQ(Lines(), (QStringList{"200,550-210,550"}));       // the tail points right
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse)[0]->State.Brush.Style, bsSolid);

    tadpoles->Style = 2;  // hollow with a diagonal cross
    Recording(*tadpoles);
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse)[0]->State.Brush.Style, bsClear);
}

TEST_F(MarkerColumns, TadpoleSizesDependOnTheDeviceAloneAndSurviveReloading)
{
    auto tadpoles = Column<TQDTadpole>(100, 280);
    tadpoles->Scale = true;
    tadpoles->MinSize = 0.1;
    tadpoles->MaxSize = 0.3;
    AddTadpole(*tadpoles, 20, 0, 30, 0, 1);
    AddTadpole(*tadpoles, 40, 0, 30, 0, 5);
    AddTadpole(*tadpoles, 60, 0, 30, 0, QDNull);  // no value to scale by: left out
    tadpoles->UpdateValueRange();
    const auto original = Recording(*tadpoles);
    const auto circles = Shapes(TShapeKind::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_LT(circles[0]->Box().Width(), circles[1]->Box().Width());

    auto boxes = [&] {
        std::vector<TRect> result;
        for (const TShapeOp *circle : Shapes(TShapeKind::Ellipse))
            result.push_back(circle->Box());
        return result;
    };
    const std::vector<TRect> here = boxes();
    draw.ScreenPPI = 144;  // the same device beside a screen of another resolution
    Recording(*tadpoles);
    EXPECT_EQ(boxes(), here);
    draw.ScreenPPI = 100;

    auto copy = RoundTrip(*tadpoles);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
    EXPECT_EQ(boxes(), here);
}

void AddFracture(TQDFracture &column, double depth, double azimuth, double dip, double aperture, double radius)
{
    AppendDoubles(column.Data, {depth, azimuth, dip});
    AppendInt32(column.Data, 0x00FF00);
    AppendInt32(column.Data, 0);
    AppendDoubles(column.Data, {aperture, radius});
}

TEST_F(MarkerColumns, FractureTracesShowTheApparentDip)
{
    auto fractures = Column<TQDFracture>(100, 300);
    fractures->FixedWidth = 1;
    AddFracture(*fractures, 20, 0, 0, QDNull, QDNull);   // level: across the whole width
    AddFracture(*fractures, 40, 0, 45, QDNull, QDNull);  // in the section of its own azimuth
    fractures->ProjectedAzi = 0;
    Recording(*fractures);
    EXPECT_EQ(Lines()[0], QStringLiteral("100,250-300,250"));
    EXPECT_EQ(Lines()[1], QStringLiteral("129,379-271,521"));  // 45 degrees
    fractures->ProjectedAzi = 90;                              // at right angles to the dip direction: level
    Recording(*fractures);
    EXPECT_EQ(Lines()[1], QStringLiteral("100,450-300,450"));
}

TEST_F(MarkerColumns, FractureWidthsFollowTheApertureAndTheDevice)
{
    auto fractures = Column<TQDFracture>(100, 300);
    fractures->ScaleAperture = true;
    fractures->MinAperture = 1;
    fractures->MaxAperture = 3;
    AddFracture(*fractures, 20, 0, 0, 3, QDNull);
    AddFracture(*fractures, 30, 0, 0, 1, QDNull);
    AddFracture(*fractures, 40, 0, 0, QDNull, QDNull);
    EXPECT_EQ(fractures->ApertureWidth(3), 10);
    EXPECT_EQ(fractures->ApertureWidth(1), 1);
    EXPECT_EQ(fractures->ApertureWidth(QDNull), 1);
    fractures->MaxAperture = 1;  // a range of no width: the neutral width
    EXPECT_EQ(fractures->ApertureWidth(3), 1);
    fractures->MaxAperture = 3;

    auto widths = [&] {
        std::vector<int> result;
        for (const TCanvasRecord *record : canvas.Shapes(TShapeKind::Line))
            result.push_back(record->State.Pen.Width);
        return result;
    };
    Recording(*fractures);
    EXPECT_EQ(widths(), (std::vector<int>{10, 1, 1}));
    draw.fDPI = 300;  // printing: pens scale like every other pen
    Recording(*fractures);
    EXPECT_EQ(widths(), (std::vector<int>{draw.ScalePenWidth(10), draw.ScalePenWidth(1), draw.ScalePenWidth(1)}));
    EXPECT_EQ(draw.ScalePenWidth(10), 29);
}

TEST_F(MarkerColumns, ARadiusRangeOfNoWidthDrawsFullLengthTraces)
{
    auto fractures = Column<TQDFracture>(100, 300);
    fractures->FixedWidth = 1;
    fractures->ScaleRadius = true;
    fractures->MinRadius = fractures->MaxRadius = 2;
    AddFracture(*fractures, 20, 0, 0, QDNull, 2);
    Recording(*fractures);
    EXPECT_EQ(Lines(), (QStringList{"100,250-300,250"}));
    fractures->MaxRadius = 4;
    EXPECT_DOUBLE_EQ(fractures->RadiusFactor(3), 0.5);
}

TEST_F(MarkerColumns, WaterLevelsWithAndWithoutTheirInterval)
{
    AddKeyword(QStringLiteral("upper"));
    auto levels = Column<TqdAquifer>(100, 300);
    levels->SetFillType(TQDFillType::ftHalvorix);
    levels->LineToBase = true;
    AppendDoubles(levels->Data, {30, QDNull});
    AppendDoubles(levels->Data, {50, 70});
    AppendDoubles(levels->Data, {80, 90});
    levels->DText << QStringLiteral("none") << QStringLiteral("upper") << QStringLiteral("missing");
    Recording(*levels);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Polygon).size(), 3u);  // every level's triangle
    const auto triangle = Shapes(TShapeKind::Polygon)[0];
    EXPECT_EQ(triangle->Points[0], (TPoint{200, Row(30)}));  // its tip on the level
    EXPECT_EQ(triangle->Points[1], (TPoint{106, Row(30) - 94}));
    // The level line of each, and for the two with a base the line down and across the base.
    EXPECT_EQ(Lines().size(), 3 + 2 * 2);
    EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect).size(), 1u);  // the missing key has no fill
}

TEST_F(MarkerColumns, WaterLevelMarksDrawnOverOneAnotherAreNamed)
{
    // A 200-pixel column at 10 depth units per inch: a mark reaches 0.9375
    // inch, 9.375 units, above its level; a level less than half that below
    // the one above lies in that mark's lower half.
    const struct {
        const char *name;
        std::vector<double> levels;
        std::vector<int> hidden;
    } cases[] = {
        {"twelve levels in 5.5 units",
         {10, 10.5, 11, 11.5, 12, 12.5, 13, 13.5, 14, 14.5, 15, 15.5},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"levels apart", {10, 20, 30}, {}},
        {"one in the lower half of the mark above, out of order", {40, 36, 20}, {0}},
        {"one in its upper half", {20, 26}, {}},
    };
    for (const auto &c : cases) {
        auto levels = Column<TqdAquifer>(100, 300);
        for (double level : c.levels) {
            AppendDoubles(levels->Data, {level, QDNull});
            levels->DText << QString();
        }
        EXPECT_EQ(levels->UnplacedRecords(draw), c.hidden) << c.name;
    }
    auto levels = Column<TqdAquifer>(100, 300);
    AppendDoubles(levels->Data, {0.02, QDNull});
    AppendDoubles(levels->Data, {1, QDNull});
    EXPECT_EQ(UnplacedWarning(*levels, {0, 1}),
              QStringLiteral("The water level marks of 2 of 2 levels (0.02-1.00 (2 levels)) reach into the mark of a "
                             "level above them at this scale and are drawn over it: choose a larger scale or a "
                             "narrower column"));
}

TEST_F(MarkerColumns, AWaterLevelTooNearTheLogsTopForItsMarkIsNamedNotDrawn)
{
    // The mark reaches 9.375 units above its level: below 4.69 units less
    // than half of it would show under the log's top.
    const struct {
        double level;
        bool drawn;
    } cases[] = {{0.0, false}, {0.05, false}, {4.0, false}, {5.0, true}, {50.0, true}};
    for (const auto &c : cases) {
        auto levels = Column<TqdAquifer>(100, 300);
        AppendDoubles(levels->Data, {c.level, QDNull});
        levels->DText << QString();
        Recording(*levels);
        EXPECT_EQ(canvas.Shapes(TShapeKind::Polygon).size(), c.drawn ? 1u : 0u) << c.level;
        const QStringList warnings = UnplacedWarnings(*levels, draw);
        ASSERT_EQ(warnings.size(), c.drawn ? 0 : 1) << c.level;
        if (!c.drawn) {
            EXPECT_TRUE(warnings[0].contains(QStringLiteral("lie too near the log's top for their mark to show and "
                                                            "are not drawn")))
                << warnings[0].toStdString();
        }
    }
}

// Levels above the ground (an artesian head), below the log's base and by
// its top beside levels that show: the warnings name every level not drawn
// and the counts they give agree with the marks on the page.
TEST_F(MarkerColumns, EveryWaterLevelIsDrawnOrNamedAndTheCountsAgree)
{
    const struct {
        const char *name;
        std::vector<double> levels;
        int drawn;
        std::vector<const char *> named;  // "<count> <reason>" of each warning
    } cases[] = {
        {"a head above the ground", {-0.5, 20, 40}, 2, {"1 of 3 levels (-0.5) lie outside the log's depth range"}},
        {"levels at and above the top",
         {-0.5, 0.0, 0.01, 20, 40, 60},
         3,
         {"2 of 6 levels (0.00-0.01 (2 levels)) lie too near the log's top",
          "1 of 6 levels (-0.50) lie outside the log's depth range"}},
        {"a level below the base", {250, 301}, 1, {"1 of 2 levels (301) lie outside the log's depth range"}},
        {"two levels below the base, one in the other's mark",
         {250, 301, 303},
         1,
         {"2 of 3 levels (301-303 (2 levels)) lie outside the log's depth range"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto levels = Column<TqdAquifer>(100, 300);
        for (double level : c.levels) {
            AppendDoubles(levels->Data, {level, QDNull});
            levels->DText << QString();
        }
        SetPage(0.0, 300.0);
        Recording(*levels);
        EXPECT_EQ(int(canvas.Shapes(TShapeKind::Polygon).size()), c.drawn);
        const TQDDraw log = draw;
        const QStringList warnings = UnplacedWarnings(*levels, draw);
        draw = log;
        ASSERT_EQ(warnings.size(), qsizetype(c.named.size())) << warnings.join(u'\n').toStdString();
        for (size_t k = 0; k < c.named.size(); ++k)
            EXPECT_TRUE(warnings[qsizetype(k)].contains(QString::fromLatin1(c.named[k])))
                << warnings[qsizetype(k)].toStdString();
    }
}

// Every shape drawn is cut by a clip that lies inside the column [left,
// right] and the page's body.
::testing::AssertionResult CutByTrackAndBody(const RecordingCanvas &canvas, int left, int right, const TRect &body)
{
    const QRegion inside(QRect(QPoint(left, body.Top), QPoint(right, body.Bottom)));
    for (const TCanvasRecord &record : canvas.Records())
        if (record.As<TShapeOp>() && (!record.State.Clip || !record.State.Clip->subtracted(inside).isEmpty()))
            return ::testing::AssertionFailure() << "a shape drawn outside the track and the body";
    return ::testing::AssertionSuccess();
}

TEST_F(MarkerColumns, MarksSitAtTheirDepthOnEveryPageTheyReachCutByTheBody)
{
    const struct {
        double top, base;
        bool topPage, lastPage;
    } pages[] = {{0, 100, true, false}, {100, 200, false, true}};
    draw.TotalDepth = 200;
    // A tadpole of 0.2 inch reaches twice its radius (20 pixels, 2 depth
    // units) from its centre; pages lists those that show it.
    const struct {
        const char *name;
        double depth, azimuth, dip;
        std::vector<int> pages;
    } tadpoleCases[] = {
        {"at the page foot", 99.9, 180, 45, {0, 1}},
        {"on the page boundary", 100, 0, 45, {0, 1}},
        {"at the log's top, tail up", 0, 0, 45, {0}},
        {"flat, on the track's edge", 50, 270, 0, {0}},
        {"vertical, on the track's other edge", 50, 90, 90, {0}},
        {"inside the second page", 150, 90, 30, {1}},
    };
    for (const auto &c : tadpoleCases) {
        auto tadpoles = Column<TQDTadpole>(100, 280);
        tadpoles->Size = 0.2;
        AddTadpole(*tadpoles, c.depth, c.azimuth, c.dip, 0, QDNull);
        for (int p = 0; p < 2; ++p) {
            SetPage(pages[p].top, pages[p].base, pages[p].topPage, pages[p].lastPage);
            Recording(*tadpoles);
            const auto heads = Shapes(TShapeKind::Ellipse);
            const bool shown = std::find(c.pages.begin(), c.pages.end(), p) != c.pages.end();
            ASSERT_EQ(heads.size(), shown ? 1u : 0u) << c.name << ", page " << p;
            if (shown) {
                const TRect head = heads[0]->Box();
                EXPECT_EQ((head.Left + head.Right) / 2, 100 + MulDiv(180, int(c.dip), 90)) << c.name;
                EXPECT_EQ((head.Top + head.Bottom) / 2, Row(c.depth)) << c.name << ", page " << p;
            }
            EXPECT_TRUE(CutByTrackAndBody(canvas, 100, 280, draw.BodyRect)) << c.name << ", page " << p;
        }
    }
    // A water level's triangle reaches 94 pixels above its tip on the level;
    // one at the log's top would show a pixel of it and is named instead.
    for (const auto &c : {std::pair{95.0, std::vector<int>{0}}, std::pair{100.2, std::vector<int>{0, 1}},
                          std::pair{0.1, std::vector<int>{}}, std::pair{150.0, std::vector<int>{1}}}) {
        auto levels = Column<TqdAquifer>(100, 300);
        AppendDoubles(levels->Data, {c.first, QDNull});
        levels->DText << QString();
        for (int p = 0; p < 2; ++p) {
            SetPage(pages[p].top, pages[p].base, pages[p].topPage, pages[p].lastPage);
            Recording(*levels);
            const auto triangles = Shapes(TShapeKind::Polygon);
            const bool shown = std::find(c.second.begin(), c.second.end(), p) != c.second.end();
            ASSERT_EQ(triangles.size(), shown ? 1u : 0u) << "level " << c.first << ", page " << p;
            if (shown) {
                EXPECT_EQ(triangles[0]->Points[0], (TPoint{200, Row(c.first)})) << "level " << c.first;
            }
            EXPECT_TRUE(CutByTrackAndBody(canvas, draw.BodyRect.Left, draw.BodyRect.Right, draw.BodyRect))
                << "level " << c.first << ", page " << p;
        }
    }
}

}  // namespace
