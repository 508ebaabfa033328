#include "compile/Btc8Batch.h"
#include "compile/LogCompileSettings.h"
#include "compile/LogDocument.h"
#include "compile/LogSettingValues.h"
#include "design/DesignSettings.h"
#include "log/LVHeader.h"
#include "shell/DateFilter.h"
#include "shell/QdDna.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// Each group of settings is declared once and held whole by the settings
// object and by every slice made of it: a setting added to a group reaches
// the slices without another line, and cannot be left behind by one. The
// groups compare every member (a defaulted ==), so the checks below cover a
// member added later without being told of it.
static_assert(std::is_base_of_v<TLogPageSettings, TDNA>);
static_assert(std::is_base_of_v<TDesignGridSettings, TDNA>);
static_assert(std::is_base_of_v<TDateFilterSettings, TDNA>);
static_assert(std::is_base_of_v<TLogPageSettings, TLogCompileSettings>);
static_assert(std::is_base_of_v<TLogPageSettings, TLogDocumentSettings>);
static_assert(std::is_base_of_v<TPaperSettings, TDesignSettings>);
static_assert(std::is_base_of_v<TDesignGridSettings, TDesignSettings>);
static_assert(std::is_base_of_v<TPageFrameSettings, TBtc8Rec>);
static_assert(std::is_base_of_v<TDateFilterSettings, TBtc8Rec>);
static_assert(std::is_base_of_v<TPageFrameSettings, TLogSettingValues>);
static_assert(std::is_base_of_v<TPageFrameSettings, TLVHeader>);
static_assert(std::is_base_of_v<TPageFrameSettings, TLVPages>);

// A group member added in a test build: declared in its group, it is a
// member of the settings object and of each slice that holds the group, and
// taken over by the slice's one assignment.
struct TProbeGroup {
    int Probe = 7;
    friend bool operator==(const TProbeGroup &, const TProbeGroup &) = default;
};
struct TProbeSettings : TLogPageSettings, TProbeGroup {};
struct TProbeSlice : TProbeGroup {
    int Own = 0;  // what the slice carries besides
};

TEST(SettingSlices, AMemberDeclaredInItsGroupReachesTheSliceThroughItsAssignment)
{
    TProbeSettings settings;
    settings.Probe = 42;
    TProbeSlice slice;
    static_cast<TProbeGroup &>(slice) = settings;
    EXPECT_EQ(slice.Probe, 42);
    EXPECT_EQ(slice.Own, 0);
}

template <class Group>
const Group &Part(const Group &settings)
{
    return settings;
}

void WriteIni(const QString &section, const QString &line)
{
    const QString fileName = DNA().IniFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[%1]\n%2\n").arg(section, line).toUtf8());
}

// Without a settings file every grouped setting holds its declaration's
// default, and the slices made of the settings hold the same. The end depth
// kept is the settings file's stored default, 100: the compile's settings,
// always made of the settings, take it from them.
TEST(SettingSlices, TheStoredDefaultsAreTheDeclarations)
{
    TestHome home;
    EXPECT_TRUE(Part<TLogPageSettings>(DNA()) == TLogPageSettings());
    EXPECT_TRUE(Part<TDesignGridSettings>(DNA()) == TDesignGridSettings());
    EXPECT_TRUE(Part<TDateFilterSettings>(DNA()) == TDateFilterSettings());
    EXPECT_DOUBLE_EQ(DNA().EndDepth, 100.0);
    EXPECT_EQ(DNA().ExactDate, 39127);
    EXPECT_EQ(DNA().EndDate, 39447);
    const TLogCompileSettings compile = LogCompileSettingsOf(DNA());
    EXPECT_TRUE(Part<TLogPageSettings>(compile) == TLogPageSettings());
    EXPECT_DOUBLE_EQ(compile.EndDepth, 100.0);
    // The slices' own defaults stay their own: a design saved by an owner
    // that asked for no preview gets none, and dialog values made without
    // the settings carry no header or footer.
    EXPECT_FALSE(TDesignSettings().CreatePreviews);
    EXPECT_FALSE(TDesignSettings().CreateLdfPreviews);
    EXPECT_TRUE(DesignSettingsOf(DNA()).CreatePreviews);
    EXPECT_TRUE(Part<TPageFrameSettings>(TLogSettingValues()) ==
                (TPageFrameSettings{hNone, hNone, hNone, fNone, fNone, fNone}));
}

// Every grouped key of the settings file, read alone: its value reaches the
// settings' group and, unchanged, each slice that holds the group.
TEST(SettingSlices, EveryGroupedSettingReachesTheSlicesThatHoldIt)
{
    enum Holder { Page = 1, Design = 2, Frame = 4, Dates = 8 };
    struct Key {
        const char *section;
        const char *line;
        int holders;  // the slices' groups that hold the setting
    };
    const Key keys[] = {
        {"LOG_DESIGN", "SNAP_GRID_SPACING=125", Design},
        {"LOG_DESIGN", "SNAP_GRID_VISIBLE=0", Design},
        {"LOG_DESIGN", "SNAP_ENABLED=0", Design},
        {"LOG_DESIGN", "INCHES=0", Page | Design},
        {"LOG_DESIGN", "PAGE_ORIENTATION=1", Design},
        {"PAGE", "PAGE_STYLE=2", Page},
        {"PAGE", "PAGE_HEIGHT=11000", Page | Design},
        {"PAGE", "PAGE_WIDTH=8500", Page | Design},
        {"PAGE", "MARGIN_X=300", Page},
        {"PAGE", "P1_HEADER=2", Page | Frame},
        {"PAGE", "P1_FOOTER=0", Page | Frame},
        {"PAGE", "PM_HEADER=0", Page | Frame},
        {"PAGE", "PM_FOOTER=2", Page | Frame},
        {"PAGE", "PN_HEADER=2", Page | Frame},
        {"PAGE", "PN_FOOTER=0", Page | Frame},
        {"PAGE", "HEADER_MARGIN=0.5", Page},
        {"COMPILE", "SCALE_X=1.5", Page},
        {"COMPILE", "SCALE_Y=50", Page},
        {"COMPILE", "PLOT_REPORT=1", Page | Design},
        {"COMPILE", "PAGE_NUMBER=3", Page},
        {"COMPILE", "START_DEPTH=10.25", Page},
        {"COMPILE", "END_DEPTH=99.75", Page},
        {"COMPILE", "USE_COLLAR=1", Page},
        {"COMPILE", "PATTERN_FACTOR=0.75", Page},
        {"COMPILE", "EMBED_SYS_FILES=0", Page},
        {"EXPORT", "PDF_DPI=600", Page},
        {"COMPILE", "DATE_FILTER_TYPE=2", Dates},
        {"COMPILE", "USE_TIME=1", Dates},
        {"COMPILE", "EXACT_DATE=40000.5", Dates},
        {"COMPILE", "START_DATE=40001", Dates},
        {"COMPILE", "END_DATE=41000.25", Dates},
    };
    TestHome home;
    for (const Key &key : keys) {
        SCOPED_TRACE(std::string(key.section) + " " + key.line);
        WriteIni(QString::fromLatin1(key.section), QString::fromLatin1(key.line));
        DNA().LoadSettings();
        const TDNA &dna = DNA();
        EXPECT_EQ(!(Part<TLogPageSettings>(dna) == TLogPageSettings()), (key.holders & Page) != 0);
        EXPECT_EQ(!(Part<TPageFrameSettings>(dna) == TPageFrameSettings()), (key.holders & Frame) != 0);
        EXPECT_EQ(!(Part<TDateFilterSettings>(dna) == TDateFilterSettings()), (key.holders & Dates) != 0);

        EXPECT_TRUE(Part<TLogPageSettings>(LogCompileSettingsOf(DNA())) == Part<TLogPageSettings>(dna));
        EXPECT_TRUE(Part<TLogPageSettings>(LogDocumentSettingsOf(DNA())) == Part<TLogPageSettings>(dna));
        const TDesignSettings design = DesignSettingsOf(DNA());
        EXPECT_TRUE(Part<TPaperSettings>(design) == Part<TPaperSettings>(dna));
        EXPECT_TRUE(Part<TDesignGridSettings>(design) == Part<TDesignGridSettings>(dna));
        const bool designChanged = !(Part<TPaperSettings>(design) == TPaperSettings()) ||
                                   !(Part<TDesignGridSettings>(design) == TDesignGridSettings());
        EXPECT_EQ(designChanged, (key.holders & Design) != 0);

        const TBtc8Rec entry;
        EXPECT_TRUE(Part<TPageFrameSettings>(entry) == Part<TPageFrameSettings>(dna));
        EXPECT_TRUE(Part<TDateFilterSettings>(entry) == Part<TDateFilterSettings>(dna));
        TTimeDateFilter filter(DNA());
        const TLogSettingValues values = TLogSettingValues::From(DNA(), filter, 0.0, 1.0);
        EXPECT_TRUE(Part<TPageFrameSettings>(values) == Part<TPageFrameSettings>(dna));
        const TLVHeader header(false);
        EXPECT_TRUE(Part<TPageFrameSettings>(header) == Part<TPageFrameSettings>(dna));
    }
}

// A log's pages show the headers and footers of its header, but a continuous
// log only the first page's header and the last page's footer: for every page
// style, the compiled header and the pages computed from it agree.
TEST(SettingSlices, TheHeadersAndFootersShownFollowThePageStyle)
{
    const TPageFrameSettings chosen{hHeader2, hHeader1, hHeader2, fFooter2, fFooter1, fFooter2};
    const TPageFrameSettings continuous{hHeader2, hNone, hNone, fNone, fNone, fFooter2};
    const struct {
        TPageStyle style;
        TPageFrameSettings shown;
    } cases[] = {
        {psContinuous, continuous},
        {psPaged, chosen},
        {psUnistPerPage, chosen},
        {psCustom, chosen},
    };
    TestHome home;
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.style));
        EXPECT_TRUE(ShownFrame(chosen, c.style) == c.shown);
        TLVHeader header(false);
        static_cast<TPageFrameSettings &>(header) = chosen;
        header.PageStyle = c.style;
        EXPECT_TRUE(Part<TPageFrameSettings>(TLVPages(header)) == c.shown);
    }
}

// The headers and footers a slice hands back reach the settings whole: each
// member changed alone in the dialog's values is the settings' after storing.
TEST(SettingSlices, TheHeadersAndFootersChosenReachTheSettings)
{
    using Change = void (*)(TPageFrameSettings &);
    const Change changes[] = {
        [](TPageFrameSettings &f) { f.Page1Header = hHeader2; },
        [](TPageFrameSettings &f) { f.PageMidHeader = hNone; },
        [](TPageFrameSettings &f) { f.PageNHeader = hHeader2; },
        [](TPageFrameSettings &f) { f.Page1Footer = fNone; },
        [](TPageFrameSettings &f) { f.PageMidFooter = fFooter2; },
        [](TPageFrameSettings &f) { f.PageNFooter = fNone; },
    };
    TestHome home;
    int index = 0;
    for (const Change change : changes) {
        SCOPED_TRACE(index++);
        static_cast<TPageFrameSettings &>(DNA()) = TPageFrameSettings();
        TTimeDateFilter filter(DNA());
        TLogSettingValues values = TLogSettingValues::From(DNA(), filter, 0.0, 1.0);
        change(values);
        values.StoreTo(DNA(), filter, false);
        EXPECT_TRUE(Part<TPageFrameSettings>(DNA()) == Part<TPageFrameSettings>(values));
        EXPECT_FALSE(Part<TPageFrameSettings>(DNA()) == TPageFrameSettings());
    }
}

}  // namespace
