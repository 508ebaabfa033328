/*
 * Checks scale columns at two levels: the tick lists they compute for a page, and the lines and
 * texts they leave on the recording canvas. Each test sets the shared draw state first (scale,
 * total depth, KB), then the page with SetPage, and only then asks a scale for ticks or records
 * it. Depth and elevation scales label the page's two edges as well as round steps, while scales
 * along a well path label round steps only. The last test covers the vertical line object, which
 * shares the page but has no ticks.
 */
#include "log/BodyColumnFixture.h"
#include "log/PageAudit.h"

#include "log/QDBodyScale.h"
#include "log/Worm.h"

#include <cmath>

namespace {

// Builds on the body column fixture, whose page by default runs from depth 0 to 100 at 10 pixels a
// unit, with the body from pixel row 50 to 1050.
struct ScaleColumns : BodyColumnFixture {
    std::unique_ptr<TQDScaleBar> Scale(TScaleBarType style, double major)
    {
        // Major ticks run from 10 pixels left of the axis to the axis itself, hence x = 190 to 200
        // in the expected lines.
        auto scale = Column<TQDScaleBar>(190, 200);  // the axis is the right edge
        scale->ScaleStyle = style;
        scale->MajTickInc = major;
        scale->MajTickLeft = -10;
        scale->MajTickRight = 0;
        return scale;
    }

    static std::vector<std::pair<double, double>> Pairs(const std::vector<TScaleTick> &ticks)
    {
        std::vector<std::pair<double, double>> pairs;
        for (const TScaleTick &t : ticks)
            pairs.emplace_back(t.Value, t.Depth);
        return pairs;
    }

    void ExpectTicks(const std::vector<TScaleTick> &ticks, const std::vector<std::pair<double, double>> &expected)
    {
        // Stops before the loop could index past the shorter list. ASSERT_EQ leaves only this
        // helper, so the calling test goes on with its next check.
        ASSERT_EQ(ticks.size(), expected.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i].Value, expected[i].first, 1e-9) << "tick " << i;
            EXPECT_NEAR(ticks[i].Depth, expected[i].second, 1e-6) << "tick " << i;
        }
    }
};

TEST_F(ScaleColumns, TickListsOfTheDepthAndElevationStyles)
{
    draw.TotalDepth = 600;
    SetPage(250, 500);
    // The first tick is the first multiple of 100 at or after the page's top, 300 rather than 250,
    // and a tick exactly on the base is included.
    ExpectTicks(Scale(sbDepth, 100)->MajorTicks(draw, nullptr), {{300, 300}, {400, 400}, {500, 500}});

    SetPage(0, 100);
    auto feet = Scale(sbDepth, 10);
    feet->Convert = true;
    // With this conversion the interval counts in the converted unit: value 10 sits at depth 10 x
    // 3.28084 = 32.808. Value 40 would fall at 131.2, beyond the page's base of 100.
    feet->ConvertIndex = 1;
    ExpectTicks(feet->MajorTicks(draw, nullptr),
                {{0, 0}, {10, 32.808398950131235}, {20, 65.61679790026247}, {30, 98.4251968503937}});

    draw.KB = 1000;
    // An elevation is KB less the depth, so the values fall as the depths rise: 1000 - 100 = 900
    // at the base.
    ExpectTicks(Scale(sbElevation, 100)->MajorTicks(draw, nullptr), {{1000, 0}, {900, 100}});

    // Without stations the vertical-depth styles count down from 0.
    ExpectTicks(Scale(sbTVD, 50)->MajorTicks(draw, nullptr), {{0, 0}, {-50, 50}, {-100, 100}});
}

TEST_F(ScaleColumns, LabelsOfAbsoluteVerticalDepthsChangeSign)
{
    auto tvd = Scale(sbTVD, 10);
    // Both scales get the same negative value; only the label text of the absolute style drops the
    // sign.
    auto absolute = Scale(sbTVDabs, 10);
    tvd->Decimals = absolute->Decimals = 1;
    EXPECT_EQ(tvd->LabelText(-120), QStringLiteral("-120.0"));
    EXPECT_EQ(absolute->LabelText(-120), QStringLiteral("120.0"));
}

TEST_F(ScaleColumns, SurveyStylesFollowTheWellPath)
{
    draw.KB = 1000;
    auto survey = Scale(sbSurvey, 50);
    survey->MinTickInc = 25;
    // Two stations, at depths 0 and 100, with -90 pointing straight down: along this path 50 units
    // of depth lower the elevation by exactly 50.
    AppendDoubles(survey->Data, {0, 0, -90});
    AppendDoubles(survey->Data, {100, 0, -90});
    const auto path = survey->SurveyPath(draw);
    // The path is passed on as a bare pointer, and a null one is a valid argument that means no
    // stations, so its presence is checked first.
    ASSERT_NE(path, nullptr);
    ExpectTicks(survey->MajorTicks(draw, path.get()), {{1000, 0}, {950, 50}, {900, 100}});
    // Minor ticks on major values are left to the major ticks.
    ExpectTicks(survey->MinorTicks(draw, path.get()), {{975, 25}, {925, 75}});
    EXPECT_EQ(Scale(sbDepth, 50)->SurveyPath(draw), nullptr);
}

TEST_F(ScaleColumns, IntervalsThatCannotBeDrawnGiveNoTicks)
{
    // Zero and negative intervals never advance, and 1e-9 would ask for some 100,000,000,000 ticks
    // on a page of 100 units; in each case the list is empty.
    for (double inc : {0.0, -10.0, 1e-9}) {
        auto scale = Scale(sbDepth, inc);
        EXPECT_TRUE(scale->MajorTicks(draw, nullptr).empty()) << inc;
    }
    auto custom = Scale(sbDepth, 10);
    custom->Convert = true;
    // Index 3 takes its factor from CustomValue. Zero or a negative value falls back to a factor
    // of 1, so the page of 100 units keeps its 11 ticks at an interval of 10.
    custom->ConvertIndex = 3;
    for (double value : {0.0, -2.0}) {
        custom->CustomValue = value;
        EXPECT_EQ(custom->LabelFactor(), 1.0);
        EXPECT_EQ(custom->MajorTicks(draw, nullptr).size(), 11u);
    }
    // Ticks of a log that starts far above the page are counted, not walked.
    draw.StartDepth = -1e9;
    // Depths 0 to 100 with both ends included make 101 ticks, however far above the page the log
    // starts.
    EXPECT_EQ(Scale(sbDepth, 1)->MajorTicks(draw, nullptr).size(), 101u);
}

TEST_F(ScaleColumns, TheAxisAndTicksAreDrawnWithLabelsOnBothSides)
{
    auto scale = Scale(sbDepth, 50);
    scale->PlotLabels = true;
    scale->LblLocation = llBoth;
    Recording(*scale);
    // The axis is drawn first, then the ticks from the top down: depths 0, 50 and 100 fall on rows
    // 50, 550 and 1050.
    EXPECT_EQ(Lines(), (QStringList{"200,50-200,1050", "190,50-200,50", "190,550-200,550", "190,1050-200,1050"}));
    const auto texts = canvas.Texts();
    // Three ticks with two labels each, the right-aligned one first, so index 2 is the first label
    // of the tick at 50.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0]->Align, TA_RIGHT);
    EXPECT_EQ(texts[1]->Align, TA_LEFT);
    EXPECT_EQ(texts[2]->Text, QStringLiteral("50"));

    // A hidden axis stays hidden in the file: the loaded scale draws the ticks alone.
    scale->HideAxis = true;
    Recording(*scale);
    EXPECT_EQ(Lines(), (QStringList{"190,50-200,50", "190,550-200,550", "190,1050-200,1050"}));
    auto copy = RoundTrip(*scale);
    Recording(*copy);
    EXPECT_EQ(Lines(), (QStringList{"190,50-200,50", "190,550-200,550", "190,1050-200,1050"}));
}

TEST_F(ScaleColumns, LabelsAreThinnedSoThatNoneTouchWhileEveryTickStays)
{
    // Depth units per inch: at 100 pixels per inch a tick every 10, 1 and 0.2
    // pixels against labels 11 pixels high; and ticks far apart.
    for (double yScale : {10.0, 100.0, 500.0, 1.0}) {
        SCOPED_TRACE(yScale);
        draw.YScale = yScale;
        // The page holds 10 inches, or 1000 pixels, at every scale, and the log is twice as long,
        // so the page's base is not the log's base.
        draw.TotalDepth = 20 * yScale;
        SetPage(0, 10 * yScale);
        for (TScaleBarType style : {sbDepth, sbElevation}) {
            auto scale = Scale(style, 1);
            scale->PlotLabels = true;
            scale->LblLocation = llLeft;
            draw.KB = 100;
            Recording(*scale);
            EXPECT_TRUE(pageaudit::OverlappingTexts(canvas, 0, 850).isEmpty())
                << pageaudit::OverlappingTexts(canvas, 0, 850).join(u' ').toStdString();
            // Every tick is drawn, labelled or not (the axis is one line more).
            EXPECT_EQ(Lines().size(), scale->MajorTicks(draw, nullptr).size() + 1);
            const auto texts = canvas.Texts();
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front()->Text, style == sbDepth ? QStringLiteral("0") : QStringLiteral("100"));
            EXPECT_GE(texts.size(), 2u);
        }
    }
}

TEST_F(ScaleColumns, LabelsFallOnRoundStepsOfTheScale)
{
    // Labels 11 pixels high against ticks a few pixels apart, on pages that
    // begin between ticks: the labels between the page's two edge labels
    // are multiples of a step of 1, 2 or 5 times a power of ten ticks.
    const struct {
        double yScale, inc, top;
    } cases[] = {
        {100, 2, 206}, {100, 2, 1003.7}, {100, 1, 17}, {50, 0.5, 3.25}, {1000, 10, 9870}, {100, 5, 45},
    };
    // For the first case a unit is one pixel and ticks lie 2 pixels apart. Five ticks give 10
    // pixels, less than a label's 11, so the smallest round step that fits is 10 ticks, 20 units.
    for (const auto &c : cases) {
        for (TScaleBarType style : {sbDepth, sbElevation}) {
            SCOPED_TRACE(testing::Message() << "1 inch = " << c.yScale << ", ticks every " << c.inc << ", page from "
                                            << c.top << (style == sbDepth ? ", depths" : ", elevations"));
            draw.YScale = c.yScale;
            draw.TotalDepth = 100000;
            draw.KB = 10000;
            // Neither the first nor the last page of the log, so both edges are page breaks.
            SetPage(c.top, c.top + 10 * c.yScale, false, false);
            auto scale = Scale(style, c.inc);
            scale->PlotLabels = true;
            scale->LblLocation = llLeft;
            // One decimal lets values on ticks of 0.5 be read back from their texts.
            scale->Decimals = 1;
            Recording(*scale);
            std::vector<double> values;
            for (const TTextOp *op : canvas.Texts())
                values.push_back(op->Text.toDouble());
            // Two edge labels and at least two between them, the fewest from which a step can be
            // measured.
            ASSERT_GE(values.size(), 4u);
            std::vector<double> inner(values.begin() + 1,
                                      values.end() - 1);  // the page's edges are labelled as they are
            // Elevations fall down the page, so the difference is taken without its sign.
            const double step = std::fabs(inner[1] - inner[0]);
            const long long ticks = std::llround(step / c.inc);
            bool round = false;
            for (long long n = 1; n <= 1000000 && !round; n *= 10)
                round = ticks == n || ticks == 2 * n || ticks == 5 * n;
            EXPECT_TRUE(round) << "labels every " << ticks << " ticks";
            // std::remainder measures the distance to the nearest multiple, so a value a rounding
            // error below a step still gives nearly zero, as does a negative elevation.
            for (double value : inner)
                EXPECT_NEAR(std::remainder(value, step), 0.0, 1e-6) << value << " off the steps of " << step;
        }
    }
}

TEST_F(ScaleColumns, EveryPageLabelsItsTopAndBottomDepth)
{
    const struct {
        const char *name;
        double yScale, total, top, base, inc;
        int decimals;
        QStringList labels;
    } cases[] = {
        {"a borehole of half a unit", 1, 0.5, 0, 10, 1, 0, {"0", "0.5"}},
        {"a last page holding 0.17", 1, 10.17, 10, 20, 1, 0, {"10", "10.17"}},
        {"a page between ticks", 10, 100, 10, 20, 3, 0, {"10", "12", "15", "18", "20"}},
        {"a page whose ends are ticks", 10, 100, 10, 20, 5, 1, {"10.0", "15.0", "20.0"}},
        // Too short for two labels, with no room below the base line: the
        // log's round base depth rather than the page's odd top.
        {"a last page of 0.15", 1, 20, 19.85, 20, 1, 0, {"20"}},
    };
    // An edge that is no round value gets the decimals it needs even when Decimals is 0, as 0.5
    // and 10.17 show. In the last case 0.15 units at 100 pixels a unit are 15 pixels, too few for
    // two labels 11 pixels high.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        draw.YScale = c.yScale;
        draw.TotalDepth = c.total;
        SetPage(c.top, c.base, false, c.base >= c.total);
        auto scale = Scale(sbDepth, c.inc);
        scale->PlotLabels = true;
        scale->Decimals = c.decimals;
        Recording(*scale);
        QStringList labels;
        for (const TTextOp *op : canvas.Texts())
            labels << op->Text;
        EXPECT_EQ(labels, c.labels);
        // No label may be cut by the page: those at the top and base depths are the ones that
        // could reach past its edge.
        const QRect page(0, 0, 850, draw.CurrPageRect.Bottom);
        EXPECT_TRUE(pageaudit::CutTexts(canvas, page).isEmpty())
            << pageaudit::CutTexts(canvas, page).join(u' ').toStdString();
    }
}

// A page break reads the same at the foot of one page and the head of the
// next, also where a round tick lies a pixel from an odd break.
TEST_F(ScaleColumns, APageBreakReadsTheSameOnBothItsPages)
{
    const struct {
        const char *name;
        double yScale, top, cut, base, inc;
        int decimals;
        TScaleBarType style;
        const char *label;
    } cases[] = {
        {"a round tick a pixel above an odd break", 25.4, 400, 592.17, 800, 1, 0, sbDepth, "592.17"},
        {"a round tick a pixel below", 25.4, 400, 591.83, 800, 1, 0, sbDepth, "591.83"},
        {"a break on a tick", 25.4, 400, 592, 800, 1, 0, sbDepth, "592"},
        {"a break on a tick, with decimals", 10, 0, 50, 100, 5, 1, sbDepth, "50.0"},
        {"elevations", 25.4, 400, 592.17, 800, 1, 0, sbElevation, "407.83"},
    };
    // At 25.4 units an inch a unit takes about 3.9 pixels, so 592 and 592.17 lie less than a pixel
    // apart and cannot both be labelled. The break's own depth is expected on both pages; as an
    // elevation it is 1000 - 592.17 = 407.83.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        draw.YScale = c.yScale;
        draw.TotalDepth = c.base;
        draw.KB = 1000;
        auto scale = Scale(c.style, c.inc);
        // With labels on one side only, the last text is the upper page's foot and the first text
        // the lower page's head.
        scale->PlotLabels = true;
        scale->LblLocation = llLeft;
        scale->Decimals = c.decimals;
        QStringList ends;
        for (bool upper : {true, false}) {
            SetPage(upper ? c.top : c.cut, upper ? c.cut : c.base, upper, !upper);
            Recording(*scale);
            const auto texts = canvas.Texts();
            ASSERT_FALSE(texts.empty());
            ends << (upper ? texts.back() : texts.front())->Text;
        }
        EXPECT_EQ(ends, (QStringList{QString::fromLatin1(c.label), QString::fromLatin1(c.label)}));
    }
}

// A scale along the well path labels round steps only, on every page and in
// every survey style: a page cut between its ticks shows no edge value with
// decimals among the whole labels (no "206.60").
TEST_F(ScaleColumns, SurveyScalesLabelOnlyRoundSteps)
{
    // One page starts on a whole multiple of the interval in depth and two between them. With KB
    // at 268.3 the elevations of the survey style are odd at all three tops.
    const double tops[] = {400, 406.6, 1003.7};
    for (TScaleBarType style : {sbSurvey, sbTVD, sbTVDabs})
        for (const double top : tops) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << ", page from " << top);
            draw.YScale = 100;
            draw.TotalDepth = 5000;
            draw.KB = 268.3;
            SetPage(top, top + 50, false, false);
            auto scale = Scale(style, 10);
            scale->PlotLabels = true;
            scale->LblLocation = llLeft;
            scale->Decimals = 0;
            // A straight vertical hole whose two stations span the whole log, so the path reaches
            // past each of the pages tested.
            AppendDoubles(scale->Data, {0, 0, -90});
            AppendDoubles(scale->Data, {5000, 0, -90});
            Recording(*scale);
            QStringList labels;
            for (const TTextOp *op : canvas.Texts())
                labels << op->Text;
            // Without this check a page with no labels would pass the loop below unnoticed.
            ASSERT_FALSE(labels.isEmpty());
            for (const QString &label : labels) {
                bool number = false;
                const double value = label.toDouble(&number);
                EXPECT_TRUE(number && !label.contains(u'.') && std::fmod(value, 10.0) == 0.0)
                    << label.toStdString() << " among " << labels.join(u' ').toStdString();
            }
        }
}

TEST_F(ScaleColumns, VerticalLinesStopAtTheBodyOrRunThroughTheMargins)
{
    // The margin of 0.25 inch is 25 pixels at 100 pixels an inch, and it is set before the clip
    // regions are built from the page rectangle.
    draw.CurrPage.Margin = 0.25;
    draw.SetBodyClipRegions(draw.CurrPageRect);
    auto line = std::make_unique<TQDVertLine>();
    // An x of 1500 units is 1.5 inches, pixel 150. The top and bottom given here are both 0, so
    // the line's length comes from the page.
    line->SetRect({1500, 0, 1500, 0});
    Recording(*line);
    EXPECT_EQ(Lines(), (QStringList{"150,0-150,1050"}));
    line->IgnoreMargins = true;
    Recording(*line);
    // 1050 + 25: the line now runs on through the lower margin.
    EXPECT_EQ(Lines(), (QStringList{"150,0-150,1075"}));
    auto copy = RoundTrip(*line);
    EXPECT_TRUE(static_cast<TQDVertLine &>(*copy).IgnoreMargins);
}

}  // namespace
