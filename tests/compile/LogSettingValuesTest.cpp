// The choices of the log settings dialog without a window: taken from and
// stored into the settings and the date filter, the checks before a compile,
// the scale calculator and the design a compile uses.

#include "compile/LogSettingValues.h"
#include "design/ldBaseList.h"
#include "shell/DateFilter.h"
#include "shell/USIniFile.h"

#include "compile/OutputTestSupport.h"

#include <QFile>

#include <cmath>

namespace {

class LogSettingValuesTest : public OutputTest {
protected:
    void SetUp() override
    {
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    ScriptedUiServices *ui = nullptr;
};

struct ScaleCase {
    const char *name;
    bool inches;
    bool continuous;
    THeaderType header;
    TFooterType firstFooter;
    TFooterType lastFooter;
    double depthUnits;
    double expected;  // per inch, or per centimetre; NaN: no body left
};

TEST_F(LogSettingValuesTest, ScaleFitsTheDepthUnitsIntoTheBody)
{
    TldBaseList design(true);
    design.Hdr1Ht = 2000;
    design.Hdr2Ht = 12000;
    design.Ftr1Ht = 1000;
    design.Ftr2Ht = 500;
    const double nan = std::nan("");
    const ScaleCase cases[] = {
        {"whole page", true, false, hNone, fNone, fNone, 100, 100.0 / 11 + 1e-9},
        {"centimetres", false, false, hNone, fNone, fNone, 100, (100.0 / 11 + 1e-9) / 2.54},
        // Header 1 (2 in) and footer 1 (1 in), each with a quarter inch margin.
        {"header and footer", true, false, hHeader1, fFooter1, fNone, 65, 65.0 / 7.5 + 1e-9},
        // Continuous: the last page's footer counts, not the first page's.
        {"continuous", true, true, hHeader1, fFooter1, fFooter2, 80, 80.0 / 8.0 + 1e-9},
        // A 12 inch header leaves nothing of an 11 inch page.
        {"too tall", true, false, hHeader2, fNone, fNone, 100, nan},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(c.name);
        TLogSettingValues values;
        values.PageHeight = 11000;
        values.Inches = c.inches;
        // The margin is given in the unit shown.
        values.HeaderMargin = c.inches ? 0.25 : 0.25 * 2.54;
        values.Continuous = c.continuous;
        values.Page1Header = c.header;
        values.Page1Footer = c.firstFooter;
        values.PageNFooter = c.lastFooter;
        const std::optional<double> scale = ScaleToFit(values, design, c.depthUnits);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(scale.has_value());
        } else {
            ASSERT_TRUE(scale.has_value());
            EXPECT_NEAR(*scale, c.expected, 1e-9);
        }
    }
}

TEST_F(LogSettingValuesTest, StoringWritesSettingsAndFilter)
{
    DNA().PageStyle = psUnistPerPage;
    DNA().StartDepth = 5;
    DNA().EndDepth = 50;
    TTimeDateFilter filter(DNA());
    TLogSettingValues values = TLogSettingValues::From(DNA(), filter, 10, 20);
    // Styles the dialog does not offer show as paged, and are stored so.
    EXPECT_FALSE(values.Continuous);
    EXPECT_EQ(values.StartDepth, 10);

    values.ScaleY = 42;
    values.Inches = false;
    values.PageWidth = 8500;
    values.PageHeight = 14000;
    values.StoreTo(DNA(), filter, false);
    EXPECT_EQ(DNA().PageStyle, psPaged);
    EXPECT_EQ(DNA().ScaleY, 42);
    EXPECT_FALSE(DNA().Inches);
    EXPECT_EQ(DNA().PageHeight, 14000);
    // Hidden depths leave the settings' depths alone.
    EXPECT_EQ(DNA().StartDepth, 5);
    EXPECT_EQ(DNA().EndDepth, 50);
    values.StoreTo(DNA(), filter, true);
    EXPECT_EQ(DNA().StartDepth, 10);
    EXPECT_EQ(DNA().EndDepth, 20);
}

TEST_F(LogSettingValuesTest, FilterTypeFollowsTheBoxAndTheRadioButtons)
{
    struct Case {
        bool on;
        bool exact;
        TFilterType type;
    } const cases[] = {{false, true, ftNone}, {false, false, ftNone}, {true, true, ftExact}, {true, false, ftRange}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.exact);
        TTimeDateFilter filter(DNA());
        TLogSettingValues values = TLogSettingValues::From(DNA(), filter, 0, 1);
        values.FilterOn = c.on;
        values.ExactDate = c.exact;
        values.ExactDateTime = EncodeDate(2020, 5, 6) + EncodeTime(12, 0, 0, 0);
        values.StartDateTime = EncodeDate(2020, 1, 1) + EncodeTime(8, 0, 0, 0);
        values.EndDateTime = EncodeDate(2020, 2, 1);
        values.StoreTo(DNA(), filter, false);
        EXPECT_EQ(filter.FilterType, c.type);
        EXPECT_EQ(DNA().ExactDatePref, c.exact);
        // The filter compares with the new dates, whole days without the time.
        EXPECT_EQ(filter.ExactDate, EncodeDate(2020, 5, 6));
        EXPECT_EQ(filter.StartDate, EncodeDate(2020, 1, 1));
        EXPECT_EQ(filter.StartDateTime(), values.StartDateTime);
        // Reading back gives the same choice.
        const TLogSettingValues again = TLogSettingValues::From(DNA(), filter, 0, 1);
        EXPECT_EQ(again.FilterOn, c.on);
        EXPECT_EQ(again.ExactDate, c.exact);
    }
}

// The remembered scale is proposed again only for its design and for data
// of a like length: one chosen for a 1400 m well would make a 30 m borehole
// a sliver of one page.
TEST_F(LogSettingValuesTest, TheRememberedScaleIsForItsDesignAndDataOfALikeLength)
{
    const struct {
        const char *name;
        const char *processedWith;  // the design the scale was processed with
        double rememberedSpan;      // 0: no length kept
        const char *designNow;
        double spanNow;
        bool remembered;
    } cases[] = {
        {"the same design and length", "/designs/Lithology1.LDFX8", 30.5, "/designs/Lithology1.LDFX8", 30.5, true},
        {"twice as long", "/designs/Lithology1.LDFX8", 30, "/designs/Lithology1.LDFX8", 60, true},
        {"half as long", "/designs/Lithology1.LDFX8", 30, "/designs/Lithology1.LDFX8", 15, true},
        {"a 1400 m well's scale for 30.5 m", "/designs/Lithology1.LDFX8", 1400, "/designs/Lithology1.LDFX8", 30.5,
         false},
        {"a 30 m borehole's scale for 1400 m", "/designs/Lithology1.LDFX8", 30, "/designs/Lithology1.LDFX8", 1400,
         false},
        {"another design", "/designs/Other.LDFX8", 30.5, "/designs/Lithology1.LDFX8", 30.5, false},
        {"no length kept", "/designs/Lithology1.LDFX8", 0, "/designs/Lithology1.LDFX8", 30.5, false},
        {"no length to fit", "/designs/Lithology1.LDFX8", 1400, "/designs/Lithology1.LDFX8", 0, true},
        {"no design to fit for", "/designs/Other.LDFX8", 1400, "", 30.5, true},
    };
    for (const auto &c : cases) {
        DNA().QdINI->WriteString(QStringLiteral("COMPILE"), QStringLiteral("SCALE_DESIGN"),
                                 QString::fromLatin1(c.processedWith));
        RememberScaleSpan(DNA(), c.rememberedSpan);
        EXPECT_EQ(ScaleRememberedFor(DNA(), QString::fromLatin1(c.designNow), c.spanNow), c.remembered) << c.name;
    }
}

TEST_F(LogSettingValuesTest, ChecksComeInTheirOrder)
{
    const QString design = TempPath(QStringLiteral("a.LDFX8"));
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char *name;
        bool designExists;
        double start, end, scale;
        bool depthsShown;
        TLogSettingFault fault;
    } const cases[] = {
        {"all wrong", false, 10, 0, 0, true, TLogSettingFault::MissingDesign},
        {"depths", true, 10, 10, 0, true, TLogSettingFault::DepthOrder},
        {"hidden depths", true, 10, 0, 0, false, TLogSettingFault::Scale},
        {"scale", true, 0, 10, -1, true, TLogSettingFault::Scale},
        {"good", true, 0, 10, 20, true, TLogSettingFault::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TLogSettingValues values;
        values.DesignFile = c.designExists ? design : TempPath(QStringLiteral("none.LDFX8"));
        values.StartDepth = c.start;
        values.EndDepth = c.end;
        values.ScaleY = c.scale;
        EXPECT_EQ(CheckLogSettings(values, c.depthsShown), c.fault);
    }
    EXPECT_EQ(LogSettingFaultText(TLogSettingFault::DepthOrder),
              QStringLiteral("The End Depth must be greater than the Start Depth."));
}

TEST_F(LogSettingValuesTest, ChosenDesignLeavesTheCallersListAndTheSettingsAlone)
{
    const QString samples = CopySamples();
    TldBaseList callers(true);
    ASSERT_TRUE(callers.LoadFromXMLFile(samples + QStringLiteral("/Lithology1.LDFX8")));
    const int callersCount = callers.Count();
    DNA().PageWidth = 1234;
    DNA().PageHeight = 5678;

    TLogDesignChoice choice(callers);
    EXPECT_EQ(&choice.Design(), &callers);
    int width = 0;
    int height = 0;
    choice.Load(samples + QStringLiteral("/DeepWell1.LDFX8"), width, height);
    EXPECT_TRUE(choice.HasChosen());
    EXPECT_NE(&choice.Design(), &callers);
    EXPECT_GT(choice.Design().Count(), 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(DNA().PageWidth, 1234);
    EXPECT_EQ(DNA().PageHeight, 5678);
    EXPECT_EQ(callers.Count(), callersCount);

    // A file that is no design raises and keeps the earlier choice.
    const QString bad = TempPath(QStringLiteral("bad.LDFX8"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<NOTLDFX/>");
    file.close();
    const TldBaseList *before = &choice.Design();
    EXPECT_ANY_THROW(choice.Load(bad, width, height));
    EXPECT_EQ(&choice.Design(), before);
    EXPECT_EQ(DNA().PageHeight, 5678);
}

}  // namespace
