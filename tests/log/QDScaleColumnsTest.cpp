#include "log/BodyColumnFixture.h"

#include "log/QDBodyScale.h"
#include "log/Worm.h"

namespace {

struct ScaleColumns : BodyColumnFixture {
    std::unique_ptr<TQDScaleBar> Scale(TScaleBarType style, double major)
    {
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
    ExpectTicks(Scale(sbDepth, 100)->MajorTicks(draw, nullptr), {{300, 300}, {400, 400}, {500, 500}});

    SetPage(0, 100);
    auto feet = Scale(sbDepth, 10);
    feet->Convert = true;
    feet->ConvertIndex = 1;
    ExpectTicks(feet->MajorTicks(draw, nullptr),
                {{0, 0}, {10, 32.808398950131235}, {20, 65.61679790026247}, {30, 98.4251968503937}});

    draw.KB = 1000;
    ExpectTicks(Scale(sbElevation, 100)->MajorTicks(draw, nullptr), {{1000, 0}, {900, 100}});

    // Without stations the vertical-depth styles count down from 0.
    ExpectTicks(Scale(sbTVD, 50)->MajorTicks(draw, nullptr), {{0, 0}, {-50, 50}, {-100, 100}});
}

TEST_F(ScaleColumns, LabelsOfAbsoluteVerticalDepthsChangeSign)
{
    auto tvd = Scale(sbTVD, 10);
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
    AppendDoubles(survey->Data, {0, 0, -90});
    AppendDoubles(survey->Data, {100, 0, -90});
    const auto path = survey->SurveyPath(draw);
    ASSERT_NE(path, nullptr);
    ExpectTicks(survey->MajorTicks(draw, path.get()), {{1000, 0}, {950, 50}, {900, 100}});
    // Minor ticks on major values are left to the major ticks.
    ExpectTicks(survey->MinorTicks(draw, path.get()), {{975, 25}, {925, 75}});
    EXPECT_EQ(Scale(sbDepth, 50)->SurveyPath(draw), nullptr);
}

TEST_F(ScaleColumns, IntervalsThatCannotBeDrawnGiveNoTicks)
{
    for (double inc : {0.0, -10.0, 1e-9}) {
        auto scale = Scale(sbDepth, inc);
        EXPECT_TRUE(scale->MajorTicks(draw, nullptr).empty()) << inc;
    }
    auto custom = Scale(sbDepth, 10);
    custom->Convert = true;
    custom->ConvertIndex = 3;
    for (double value : {0.0, -2.0}) {
        custom->CustomValue = value;
        EXPECT_EQ(custom->LabelFactor(), 1.0);
        EXPECT_EQ(custom->MajorTicks(draw, nullptr).size(), 11u);
    }
    // Ticks of a log that starts far above the page are counted, not walked.
    draw.StartDepth = -1e9;
    EXPECT_EQ(Scale(sbDepth, 1)->MajorTicks(draw, nullptr).size(), 101u);
}

TEST_F(ScaleColumns, TheAxisAndTicksAreDrawnWithLabelsOnBothSides)
{
    auto scale = Scale(sbDepth, 50);
    scale->PlotLabels = true;
    scale->LblLocation = llBoth;
    Recording(*scale);
    EXPECT_EQ(Lines(), (QStringList{"200,50-200,1050", "190,50-200,50", "190,550-200,550", "190,1050-200,1050"}));
    const auto texts = canvas.Texts();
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

TEST_F(ScaleColumns, VerticalLinesStopAtTheBodyOrRunThroughTheMargins)
{
    draw.CurrPage.Margin = 0.25;
    draw.SetBodyClipRegions(draw.CurrPageRect);
    auto line = std::make_unique<TQDVertLine>();
    line->SetRect({1500, 0, 1500, 0});
    Recording(*line);
    EXPECT_EQ(Lines(), (QStringList{"150,0-150,1050"}));
    line->IgnoreMargins = true;
    Recording(*line);
    EXPECT_EQ(Lines(), (QStringList{"150,0-150,1075"}));
    auto copy = RoundTrip(*line);
    EXPECT_TRUE(static_cast<TQDVertLine &>(*copy).IgnoreMargins);
}

}  // namespace
