#include "compile/LogCompileSettings.h"
#include "compile/LogDocument.h"
#include "design/DesignSettings.h"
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
// the slices without another line, and cannot be left behind by one.
static_assert(std::is_base_of_v<TLogPageSettings, TDNA>);
static_assert(std::is_base_of_v<TDesignGridSettings, TDNA>);
static_assert(std::is_base_of_v<TLogPageSettings, TLogCompileSettings>);
static_assert(std::is_base_of_v<TLogPageSettings, TLogDocumentSettings>);
static_assert(std::is_base_of_v<TPaperSettings, TDesignSettings>);
static_assert(std::is_base_of_v<TDesignGridSettings, TDesignSettings>);

const TLogPageSettings &LogPage(const TLogPageSettings &settings)
{
    return settings;
}
const TPaperSettings &Paper(const TPaperSettings &settings)
{
    return settings;
}
const TDesignGridSettings &Grid(const TDesignGridSettings &settings)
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
// default, and the slices made of the settings hold the same: the end depth
// of a new log is the settings' 100, in the compile's settings too.
TEST(SettingSlices, TheStoredDefaultsAreTheDeclarations)
{
    TestHome home;
    EXPECT_TRUE(LogPage(DNA()) == TLogPageSettings());
    EXPECT_TRUE(Grid(DNA()) == TDesignGridSettings());
    const TLogCompileSettings compile = LogCompileSettingsOf(DNA());
    EXPECT_TRUE(LogPage(compile) == TLogPageSettings());
    EXPECT_DOUBLE_EQ(compile.EndDepth, 100.0);
    // The design's own defaults stay its own: a design saved by an owner
    // that asked for no preview gets none.
    EXPECT_FALSE(TDesignSettings().CreatePreviews);
    EXPECT_FALSE(TDesignSettings().CreateLdfPreviews);
    EXPECT_TRUE(DesignSettingsOf(DNA()).CreatePreviews);
}

// Every grouped key of the settings file, read alone: its value reaches the
// settings' group and, unchanged, each slice that holds the group.
TEST(SettingSlices, EveryGroupedSettingReachesTheSlicesThatHoldIt)
{
    struct Key {
        const char *section;
        const char *line;
        bool design;  // of a group the design's settings hold
    };
    const Key keys[] = {
        {"LOG_DESIGN", "SNAP_GRID_SPACING=125", true},
        {"LOG_DESIGN", "SNAP_GRID_VISIBLE=0", true},
        {"LOG_DESIGN", "SNAP_ENABLED=0", true},
        {"LOG_DESIGN", "INCHES=0", true},
        {"LOG_DESIGN", "PAGE_ORIENTATION=1", true},
        {"PAGE", "PAGE_STYLE=2", false},
        {"PAGE", "PAGE_HEIGHT=11000", true},
        {"PAGE", "PAGE_WIDTH=8500", true},
        {"PAGE", "MARGIN_X=300", false},
        {"PAGE", "P1_HEADER=2", false},
        {"PAGE", "P1_FOOTER=0", false},
        {"PAGE", "PM_HEADER=0", false},
        {"PAGE", "PM_FOOTER=2", false},
        {"PAGE", "PN_HEADER=2", false},
        {"PAGE", "PN_FOOTER=0", false},
        {"PAGE", "HEADER_MARGIN=0.5", false},
        {"COMPILE", "SCALE_X=1.5", false},
        {"COMPILE", "SCALE_Y=50", false},
        {"COMPILE", "PLOT_REPORT=1", true},
        {"COMPILE", "PAGE_NUMBER=3", false},
        {"COMPILE", "START_DEPTH=10.25", false},
        {"COMPILE", "END_DEPTH=99.75", false},
        {"COMPILE", "USE_COLLAR=1", false},
        {"COMPILE", "PATTERN_FACTOR=0.75", false},
        {"COMPILE", "EMBED_SYS_FILES=0", false},
        {"EXPORT", "PDF_DPI=600", false},
    };
    TestHome home;
    for (const Key &key : keys) {
        const std::string where = std::string(key.section) + " " + key.line;
        WriteIni(QString::fromLatin1(key.section), QString::fromLatin1(key.line));
        DNA().LoadSettings();
        const bool read = !(LogPage(DNA()) == TLogPageSettings()) || !(Grid(DNA()) == TDesignGridSettings());
        EXPECT_TRUE(read) << where;

        const TLogCompileSettings compile = LogCompileSettingsOf(DNA());
        EXPECT_TRUE(LogPage(compile) == LogPage(DNA())) << where;
        EXPECT_TRUE(LogPage(LogDocumentSettingsOf(DNA())) == LogPage(DNA())) << where;
        const TDesignSettings design = DesignSettingsOf(DNA());
        EXPECT_TRUE(Paper(design) == Paper(DNA())) << where;
        EXPECT_TRUE(Grid(design) == Grid(DNA())) << where;
        const bool designChanged = !(Paper(design) == TPaperSettings()) || !(Grid(design) == TDesignGridSettings());
        EXPECT_EQ(designChanged, key.design) << where;
    }
}

}  // namespace
