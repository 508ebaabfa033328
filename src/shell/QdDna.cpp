/*
 * Builds the program's settings object from the command line, the registry store and the INI file,
 * in that order, and writes the INI file back when the object is destroyed. A table of rows, each
 * binding an INI key to a field with its own load and save function, drives both reading and
 * writing. Switches and registry values come first because LoadSettings derives folders from them.
 * The library getters look for a file, may ask the user and remember the path in the registry. The
 * object and the run flag are reached through the application context.
 */
#include "shell/QdDna.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "platform/UiServices.h"
#include "shell/HXFiles_OS.h"
#include "shell/HelpTopic.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// The INI keys, each bound to its field
// ---------------------------------------------------------------------------
struct TDNA::Setting {
    // Section and key are kept as bare pointers, here and in the closures of the helpers below, so
    // they must be string literals or outlive the table.
    const char *section;
    const char *key;
    std::function<void(TDNA &, const TUSIniFile &)> load;  // empty: not read from the file
    std::function<void(const TDNA &, TUSIniFile &)> save;  // empty: never written
};

namespace {

using Setting = TDNA::Setting;

// Binds a key to a field through a member pointer, so one row serves whichever TDNA object is
// passed in. Loading assigns the field even when the key is missing; that is why loading from an
// emptied file puts the defaults back.
Setting boolKey(const char *section, const char *key, bool TDNA::*field, bool defaultValue)
{
    return {section, key, [=](TDNA &d, const TUSIniFile &ini) { d.*field = ini.ReadBool(section, key, defaultValue); },
            [=](const TDNA &d, TUSIniFile &ini) { ini.WriteBool(section, key, d.*field); }};
}

Setting intKey(const char *section, const char *key, int TDNA::*field, int defaultValue)
{
    return {section, key,
            [=](TDNA &d, const TUSIniFile &ini) { d.*field = ini.ReadInteger(section, key, defaultValue); },
            [=](const TDNA &d, TUSIniFile &ini) { ini.WriteInteger(section, key, d.*field); }};
}

Setting floatKey(const char *section, const char *key, double TDNA::*field, double defaultValue)
{
    return {section, key, [=](TDNA &d, const TUSIniFile &ini) { d.*field = ini.ReadFloat(section, key, defaultValue); },
            [=](const TDNA &d, TUSIniFile &ini) { ini.WriteFloat(section, key, d.*field); }};
}

Setting textKey(const char *section, const char *key, QString TDNA::*field, const QString &defaultValue)
{
    // The capture copies the default text although it arrives by reference. This matters because a
    // caller may pass a temporary, as the DESIGN_FILE row does, which is gone before load runs.
    return {section, key,
            [=](TDNA &d, const TUSIniFile &ini) { d.*field = ini.ReadString(section, key, defaultValue); },
            [=](const TDNA &d, TUSIniFile &ini) { ini.WriteString(section, key, d.*field); }};
}

// Enumerations are stored as their ordinals. An ordinal outside the
// enumeration (a hand-edited file) takes the default, so no later table
// lookup indexed by the value can run out of range.
template <class E>
Setting enumKey(const char *section, const char *key, std::type_identity_t<E> TDNA::*field, E defaultValue, E last)
{
    // E is deduced from defaultValue and last alone, since type_identity_t keeps the field out of
    // the deduction; the field must then have that same enumeration type.
    return {section, key,
            [=](TDNA &d, const TUSIniFile &ini) {
                const int value = ini.ReadInteger(section, key, int(defaultValue));
                // With a last ordinal of 2, the values 0, 1 and 2 are taken over, while -1 and 3
                // give the default.
                d.*field = value >= 0 && value <= int(last) ? E(value) : defaultValue;
            },
            [=](const TDNA &d, TUSIniFile &ini) { ini.WriteInteger(section, key, int(d.*field)); }};
}

// One edge of a remembered window rectangle.
Setting rectKey(const char *section, const char *key, TRect TDNA::*rect, int TRect::*edge, int defaultValue)
{
    // Two member pointers in a row: the first picks the rectangle in the settings, the second the
    // edge in that rectangle.
    return {section, key,
            [=](TDNA &d, const TUSIniFile &ini) { (d.*rect).*edge = ini.ReadInteger(section, key, defaultValue); },
            [=](const TDNA &d, TUSIniFile &ini) { ini.WriteInteger(section, key, (d.*rect).*edge); }};
}

// A window rectangle stored as LEFT, WIDTH, TOP, HEIGHT (Right holds the
// width, Bottom the height): 10 % / 80 % of the screen by default.
void boundsKeys(std::vector<Setting> &table, const char *section, TRect TDNA::*rect, QSize screen)
{
    // On a 1920 x 1080 screen the defaults are left 192, width 1536, top 108 and height 864. Code
    // that uses such a rectangle must not take Right and Bottom for edges.
    table.push_back(rectKey(section, "LEFT", rect, &TRect::Left, MulDiv(screen.width(), 10, 100)));
    table.push_back(rectKey(section, "WIDTH", rect, &TRect::Right, MulDiv(screen.width(), 80, 100)));
    table.push_back(rectKey(section, "TOP", rect, &TRect::Top, MulDiv(screen.height(), 10, 100)));
    table.push_back(rectKey(section, "HEIGHT", rect, &TRect::Bottom, MulDiv(screen.height(), 80, 100)));
}

QString withTrailingSeparator(const QString &folder)
{
    return IncludeTrailingPathDelimiter(folder);
}

// The rows of the shared file-type table this program uses: key, filter, default extension.
struct FileTypeRow {
    const char *key;
    const char *filter;
    const char *extension;
};
// SelectLibraryFile finds its row by key. The filter is a description and a pattern parted by '|',
// and the description up to " (" also serves as the dialog title, so a new row should keep that
// form.
constexpr std::array<FileTypeRow, 3> kLibraryFileTypes = {{
    {"QDKEY", "Quendal Keyword File (*.qdkey)|*.qdkey", "qdkey"},
    {"PAT", "Pattern File (*.HxPat)|*.HxPat", "HxPat"},
    {"SYM", "Symbol File (*.sym)|*.sym", "sym"},
}};

// The default library files in PrgData.
const QString kDefaultKeyWords = QStringLiteral("Quendal8.qdkey");
const QString kDefaultPatterns = QStringLiteral("Quendal8.HxPat");
const QString kDefaultSymbols = QStringLiteral("hx_sym.Sym");

// The recent-file lists: INI key in [HISTORY] and default file in PrgData.
struct HistoryRow {
    const char *key;
    const char *fileName;
};
// Kept apart from kFileHistories, whose rows are paired by index with the other lists.
constexpr HistoryRow kProjHistory = {"PROJECTS", "ProjHistory.txt"};
// The order must match the array of lists in LoadHistoryLists: data, vertical, horizontal, log.
// Swapping rows on one side only would load each list from the wrong file.
constexpr std::array<HistoryRow, 4> kFileHistories = {{
    {"DATA_FILES", "DataHistory.txt"},
    {"VERT_TEMPLATE", "VertHistory.txt"},
    {"HORZ_TEMPLATE", "HorzHistory.txt"},
    {"LOG_FILES", "LogHistory.txt"},
}};

// Creates a list on its file, or points the existing one at the file and
// reloads it, so that whoever holds the list keeps a valid reference.
template <class List>
void reloadHistory(std::unique_ptr<List> &list, const QString &fileName)
{
    if (!list) {
        list = std::make_unique<List>(fileName);
        return;
    }
    // The new name must be set before Load, and the old entries cleared before it, so that the
    // list ends up with the entries of the new file only.
    list->SetFileName(fileName);
    list->Clear();
    list->Load();
}

// Gives the flag a type of its own, under which the application context can keep it; it starts as
// true.
struct RunFlag {
    bool value = true;
};

}  // namespace

// Every stored key, in the order SaveSettings writes them (the order of the
// sections of a new file).
static std::vector<Setting> settingsTable(const TDNA &dna, QSize screen, int ppi)
{
    // Built anew for each load and each save, since some defaults depend on the screen, the
    // resolution and the project folder. While saving, the defaults play no part.
    std::vector<Setting> t;
    // The grouped settings' defaults are their declarations'.
    const TLogPageSettings page;
    const TDesignGridSettings grid;
    const TDateFilterSettings dates;
    // The row exists for saving only: it writes the folder in use, also one that came from the
    // Project switch, which the next start then finds as the stored one.
    Setting project = textKey("QUENDAL", "PROJECT_FOLDER", &TDNA::ProjectFolder, QString());
    project.load = nullptr;  // read by LoadSettings itself: the Project switch comes first
    t.push_back(project);

    t.push_back(boolKey("SYS", "SHOW_HINTS", &TDNA::ShowHints, true));
    t.push_back(boolKey("SYS", "CREATE_LDF_PREVIEW", &TDNA::CreateLdfPreviews, true));
    t.push_back(boolKey("SYS", "SHOW_LDF_PREVIEW", &TDNA::ShowLdfPreviews, true));

    t.push_back(boolKey("PROJECT_MANAGER", "DATA_OPEN", &TDNA::DataOpen, true));
    t.push_back(boolKey("PROJECT_MANAGER", "DATA_7_OPEN", &TDNA::Data7Open, true));
    t.push_back(boolKey("PROJECT_MANAGER", "GANTRELIA_OPEN", &TDNA::GtrlOpen, true));
    t.push_back(boolKey("PROJECT_MANAGER", "BTC8_OPEN", &TDNA::BtcOpen, true));
    t.push_back(boolKey("PROJECT_MANAGER", "LDFX8_OPEN", &TDNA::TemplatesOpen, true));
    t.push_back(boolKey("PROJECT_MANAGER", "LDATTMP_OPEN", &TDNA::DataTmpltOpen, true));
    t.push_back(boolKey("PROJECT_MANAGER", "LOGS_OPEN", &TDNA::LogsOpen, true));

    // The main window starts one inch from the left and top, for example 96 pixels at 96 ppi. Its
    // keys are written out here because they differ from the LEFT, WIDTH, TOP, HEIGHT set of
    // boundsKeys.
    t.push_back(rectKey("SYS", "MAIN_FRM_LEFT", &TDNA::MainBounds, &TRect::Left, ppi));
    t.push_back(rectKey("SYS", "MAIN_FRM_TOP", &TDNA::MainBounds, &TRect::Top, ppi));
    t.push_back(rectKey("SYS", "MAIN_FRM_RIGHT", &TDNA::MainBounds, &TRect::Right, MulDiv(screen.width(), 80, 100)));
    t.push_back(rectKey("SYS", "MAIN_FRM_BOTTOM", &TDNA::MainBounds, &TRect::Bottom, MulDiv(screen.height(), 80, 100)));
    // The last argument is the highest ordinal accepted. When an enumeration grows beyond it,
    // raise it here too, or the new value is read back as the default.
    t.push_back(enumKey("SYS", "WIN_STATE", &TDNA::WinState, wsNormal, wsMaximized));
    t.push_back(intKey("SYS", "FILE_BACKUP_LIMIT", &TDNA::FileBackupLimit, 6));

    // These keys contain spaces and mixed case; they are part of the file format, so a respelled
    // key may lose the values users have stored.
    t.push_back(intKey("LOGEDIT", "Column Operator", &TDNA::OperatorIndex, 0));
    t.push_back(floatKey("LOGEDIT", "Column Constant", &TDNA::Constant, 1.0));
    t.push_back(intKey("LOGEDIT", "Column Decimals", &TDNA::MathDecimals, 2));
    t.push_back(boolKey("LOGEDIT", "Reminders", &TDNA::ShowReminders, true));
    t.push_back(boolKey("LOGEDIT", "BackupReminders", &TDNA::ShowBackupFailed, true));
    boundsKeys(t, "LOGEDIT", &TDNA::DataEditorBounds, screen);

    // The default lies below the project folder, so ProjectFolder must be set before this table is
    // built for loading.
    t.push_back(textKey("LOG_DESIGN", "DESIGN_FILE", &TDNA::DesignFile,
                        withTrailingSeparator(dna.ProjectFolder) + QStringLiteral("Lithology1.LDFX8")));
    t.push_back(intKey("LOG_DESIGN", "SNAP_GRID_SPACING", &TDNA::SnapGridSize, grid.SnapGridSize));
    t.push_back(boolKey("LOG_DESIGN", "SNAP_GRID_VISIBLE", &TDNA::SnapGridVisible, grid.SnapGridVisible));
    t.push_back(boolKey("LOG_DESIGN", "SNAP_ENABLED", &TDNA::SnapEnabled, grid.SnapEnabled));
    t.push_back(boolKey("LOG_DESIGN", "INCHES", &TDNA::Inches, page.Inches));
    t.push_back(textKey("LOG_DESIGN", "FONT_NAME", &TDNA::gLastFont, QStringLiteral("Tahoma")));
    t.push_back(intKey("LOG_DESIGN", "FONT_SIZE", &TDNA::gLastSize, 12));
    t.push_back(intKey("LOG_DESIGN", "FONT_COLOR", &TDNA::gLastColor, clBlack));
    // Written out by hand because a set of styles fits none of the helpers: it is stored as one
    // integer of bits.
    t.push_back(
        {"LOG_DESIGN", "FONT_STYLE",
         [](TDNA &d, const TUSIniFile &ini) {
             // Only the four low bits are kept: a stored 19 (binary 10011) becomes 3, so stray
             // higher bits never reach the style set.
             d.gLastStyle = TFontStyles::FromBits(uint8_t(ini.ReadInteger("LOG_DESIGN", "FONT_STYLE", 0) & 0x0F));
         },
         [](const TDNA &d, TUSIniFile &ini) { ini.WriteInteger("LOG_DESIGN", "FONT_STYLE", d.gLastStyle.Bits()); }});
    t.push_back(enumKey("LOG_DESIGN", "PAGE_ORIENTATION", &TDNA::PageOrientation, grid.PageOrientation, poLandscape));
    t.push_back(intKey("LOG_DESIGN", "SNAP_MARGIN", &TDNA::SnapMargin, 0));
    t.push_back(boolKey("LOG_DESIGN", "PREVIEWS", &TDNA::CreatePreviews, true));
    boundsKeys(t, "LOG_DESIGN", &TDNA::VDesignerBounds, screen);
    t.push_back(enumKey("LOG_DESIGN", "ACTIVE_PAGE", &TDNA::ActivePage, dBody, dNone));
    t.push_back(boolKey("LOG_DESIGN", "TITLE_PAGE_ENABLED", &TDNA::TitlePageEnabled, false));
    t.push_back(boolKey("LOG_DESIGN", "HEADER1_PAGE_ENABLED", &TDNA::Header1PageEnabled, true));
    t.push_back(boolKey("LOG_DESIGN", "HEADER2_PAGE_ENABLED", &TDNA::Header2PageEnabled, false));
    t.push_back(boolKey("LOG_DESIGN", "FOOTER1_PAGE_ENABLED", &TDNA::Footer1PageEnabled, true));
    t.push_back(boolKey("LOG_DESIGN", "FOOTER2_PAGE_ENABLED", &TDNA::Footer2PageEnabled, false));
    t.push_back(boolKey("LOG_DESIGN", "BODY_PAGE_ENABLED", &TDNA::BodyPageEnabled, true));
    t.push_back(intKey("LOG_DESIGN", "NAME_COL", &TDNA::NameCol, 80));
    t.push_back(intKey("LOG_DESIGN", "ENTITY_COL", &TDNA::EntityCol, 80));
    t.push_back(intKey("LOG_DESIGN", "LOCATION_COL", &TDNA::LocationCol, 80));
    t.push_back(intKey("LOG_DESIGN", "LEFT_COL", &TDNA::LeftCol, 80));
    t.push_back(intKey("LOG_DESIGN", "TOP_COL", &TDNA::TopCol, 80));
    t.push_back(intKey("LOG_DESIGN", "RIGHT_COL", &TDNA::RightCol, 80));
    t.push_back(intKey("LOG_DESIGN", "BOTTOM_COL", &TDNA::BottomCol, 80));

    t.push_back(enumKey("PAGE", "PAGE_STYLE", &TDNA::PageStyle, page.PageStyle, psCustom));
    t.push_back(intKey("PAGE", "PAGE_HEIGHT", &TDNA::PageHeight, page.PageHeight));
    t.push_back(intKey("PAGE", "PAGE_WIDTH", &TDNA::PageWidth, page.PageWidth));
    t.push_back(intKey("PAGE", "MARGIN_X", &TDNA::MarginX, page.MarginX));
    Setting marginY = intKey("PAGE", "MARGIN_Y", &TDNA::MarginY, page.MarginY);
    // Replaces the loader from intKey: each load sets the declared default whatever the file says,
    // while the inherited save still writes the current value.
    marginY.load = [](TDNA &d, const TUSIniFile &) { d.MarginY = TLogPageSettings().MarginY; };  // written, never read
    t.push_back(marginY);
    t.push_back(enumKey("PAGE", "P1_HEADER", &TDNA::Page1Header, page.Page1Header, hHeader2));
    t.push_back(enumKey("PAGE", "P1_FOOTER", &TDNA::Page1Footer, page.Page1Footer, fFooter2));
    t.push_back(enumKey("PAGE", "PM_HEADER", &TDNA::PageMidHeader, page.PageMidHeader, hHeader2));
    t.push_back(enumKey("PAGE", "PM_FOOTER", &TDNA::PageMidFooter, page.PageMidFooter, fFooter2));
    t.push_back(enumKey("PAGE", "PN_HEADER", &TDNA::PageNHeader, page.PageNHeader, hHeader2));
    t.push_back(enumKey("PAGE", "PN_FOOTER", &TDNA::PageNFooter, page.PageNFooter, fFooter2));
    t.push_back(floatKey("PAGE", "HEADER_MARGIN", &TDNA::HeaderMargin, page.HeaderMargin));

    t.push_back(floatKey("COMPILE", "SCALE_X", &TDNA::ScaleX, page.ScaleX));
    t.push_back(floatKey("COMPILE", "SCALE_Y", &TDNA::ScaleY, page.ScaleY));
    t.push_back(boolKey("COMPILE", "PLOT_REPORT", &TDNA::PlotReport, page.PlotReport));
    t.push_back(intKey("COMPILE", "PAGE_NUMBER", &TDNA::StartingPage, page.StartingPage));
    t.push_back(floatKey("COMPILE", "UNITS_PER_PAGE", &TDNA::UnitsPerPage, 100.0));
    t.push_back(boolKey("COMPILE", "SEPARATE_LOG_VIEW", &TDNA::SeparateLogView, false));
    t.push_back(floatKey("COMPILE", "START_DEPTH", &TDNA::StartDepth, page.StartDepth));
    t.push_back(floatKey("COMPILE", "END_DEPTH", &TDNA::EndDepth, page.EndDepth));
    t.push_back(boolKey("COMPILE", "FORCE_BLACK", &TDNA::ForceBlack, false));
    t.push_back(boolKey("COMPILE", "USE_COLLAR", &TDNA::UseCollar, page.UseCollar));
    t.push_back(enumKey("COMPILE", "DATE_FILTER_TYPE", &TDNA::DateFilterType, dates.DateFilterType, ftRange));
    t.push_back(boolKey("COMPILE", "PREF_EXACT", &TDNA::ExactDatePref, true));
    // The three dates go through floatKey as plain numbers, and their defaults come from the
    // declarations in TDateFilterSettings.
    t.push_back(floatKey("COMPILE", "EXACT_DATE", &TDNA::ExactDate, dates.ExactDate));
    t.push_back(floatKey("COMPILE", "START_DATE", &TDNA::StartDate, dates.StartDate));
    t.push_back(floatKey("COMPILE", "END_DATE", &TDNA::EndDate, dates.EndDate));
    t.push_back(boolKey("COMPILE", "USE_TIME", &TDNA::UseTime, dates.UseTime));
    t.push_back(floatKey("COMPILE", "PATTERN_FACTOR", &TDNA::PatternFactor, page.PatternFactor));
    t.push_back(boolKey("COMPILE", "EMBED_SYS_FILES", &TDNA::EmbedSysFiles, page.EmbedSysFiles));
    t.push_back(boolKey("COMPILE", "SHOW_VW_OPTS", &TDNA::ShowViewOptions, true));

    boundsKeys(t, "LOGVIEW", &TDNA::LogViewBounds, screen);

    t.push_back(intKey("EXPORT", "DPI", &TDNA::ExportDpi, 300));
    t.push_back(intKey("EXPORT", "ONE_PAGE_HEADER", &TDNA::OnePageHeader, 1));
    t.push_back(intKey("EXPORT", "ONE_PAGE_FOOTER", &TDNA::OnePageFooter, 1));
    t.push_back(floatKey("EXPORT", "ONE_PAGE_SCALE", &TDNA::OnePageScale, 1.0));
    t.push_back(boolKey("EXPORT", "DISPLAY", &TDNA::ExportDisplay, true));
    t.push_back(intKey("EXPORT", "PDF_DPI", &TDNA::PdfDpi, page.PdfDpi));
    t.push_back(intKey("EXPORT", "EXPORT_X_MARGIN", &TDNA::ExportXMargin, 250));
    t.push_back(intKey("EXPORT", "EXPORT_Y_MARGIN", &TDNA::ExportYMargin, 250));
    t.push_back(intKey("EXPORT", "EXPORT_TYPE", &TDNA::ExportType, 1));
    t.push_back(boolKey("EXPORT", "PDF_AUTO", &TDNA::PdfAutoDisplay, true));
    return t;
}

// ---------------------------------------------------------------------------

TDNAStartup TDNAStartup::FromApplication()
{
    TDNAStartup startup;
    // The first argument is the program's own path and is dropped, so ReadSwitches sees only what
    // the user typed.
    startup.Arguments = QCoreApplication::arguments().mid(1);
    startup.ExecutablePath = QCoreApplication::applicationFilePath();
    // Only a GUI application has screens; for a console application, or none at all, the cast
    // gives null and primaryScreen() is not called.
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    // The fixed size stands in when there is no screen, so the percentage defaults of the window
    // rectangles still come out above zero.
    startup.ScreenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    startup.ScreenPpi = ScreenMetrics::screenPpi();
    return startup;
}

// The order matters. ReadSwitches may set Prjct_Folder and ReadRegistry may set UsrData, and
// LoadSettings uses both; it also derives the root folder from AppName.
TDNA::TDNA(const TDNAStartup &startup) : m_startup(startup)
{
    ReadSwitches(startup.Arguments);
    // The resource text holds a day number, which RevisionStr splits into year, month and day.
    // Text that is not a number gives 0.
    Executable_Date = LoadStringRes(3000).toInt();
    AppName = LongPathName(startup.ExecutablePath);
    m_registry = std::make_unique<TRegistryStore>(SpecialFolder(sfCommonAppData) +
                                                  QStringLiteral("Halvorix/Quendal8/Registry.ini"));
    ReadRegistry();
    LoadSettings();
}

TDNA::~TDNA()
{
    // A destructor must not let an exception out, as that would terminate the process on the spot.
    try {
        SaveSettings();
    } catch (const std::exception &) {
        // The run is ending; a settings file that cannot be written is lost.
    }
}

// Sets at most one kind of request: registration wins over Diag, and Diag over Project. Each
// branch returns, so the lower ones leave no trace when a higher one is given.
void TDNA::ReadSwitches(const QStringList &arguments)
{
    // A switch begins with '-'; '/' begins one only when a switch name
    // follows, since on this system an argument that begins with '/' is
    // otherwise a path ("/Temp", "/home/me/wells").
    static const QStringList kSwitchNames = {QStringLiteral("RegServer"), QStringLiteral("Unregserver"),
                                             QStringLiteral("Diag"), QStringLiteral("Project")};
    auto isSwitch = [](const QString &arg) {
        if (arg.startsWith(u'-'))
            return true;
        if (!arg.startsWith(u'/'))
            return false;
        // The name ends at the first colon: "/Project:/data/wells" gives "Project" and is a
        // switch, while "/Temp" gives "Temp", which is not in the list and stays a path.
        const QString name = arg.mid(1).section(u':', 0, 0);
        return std::any_of(kSwitchNames.begin(), kSwitchNames.end(),
                           [&name](const QString &known) { return SameText(name, known); });
    };
    // Compares the whole argument after its first character, so "-Diag" is found but "-Diag:x" is
    // not. Returns the index, or -1 when absent.
    auto findSwitch = [&](const QString &name) -> qsizetype {
        for (qsizetype i = 0; i < arguments.size(); ++i)
            if (isSwitch(arguments[i]) && SameText(arguments[i].mid(1), name))
                return i;
        return -1;
    };
    if (findSwitch(QStringLiteral("RegServer")) >= 0 || findSwitch(QStringLiteral("Unregserver")) >= 0) {
        Registering = true;
        return;
    }
    if (findSwitch(QStringLiteral("Diag")) >= 0) {
        DiagSwitch = true;
        // Clears the shared flag, through which other code can learn that the normal run is not
        // wanted.
        RunApplication() = false;
        return;
    }
    const QString project = QStringLiteral("Project");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // Compares only the first seven characters after the sign, because the folder may follow
        // directly in the same argument.
        if (!isSwitch(arg) || !SameText(arg.mid(1, project.size()), project))
            continue;
        // "-Project:wells" leaves ":wells" and then "wells"; "-Projectwells" leaves "wells" as it
        // is. With nothing left, the next argument is taken as the folder unless it is itself a
        // switch. "-Project:" gives an empty folder, and LoadSettings falls back to the stored
        // one.
        QString rest = arg.mid(1 + project.size());
        if (!rest.isEmpty()) {
            if (rest.startsWith(u':'))
                rest.remove(0, 1);
            Prjct_Folder = rest;
        } else if (i + 1 < arguments.size() && !isSwitch(arguments[i + 1])) {
            Prjct_Folder = arguments[i + 1];
        }
        // A relative folder is taken from where the program was started, and
        // kept so: the working folder may change later.
        if (!Prjct_Folder.isEmpty())
            Prjct_Folder = QFileInfo(Prjct_Folder).absoluteFilePath();
        // The first Project switch ends the search, even when it named no folder; later ones are
        // not looked at.
        return;
    }
}

void TDNA::ReadRegistry()
{
    // Without the key the fields keep the values they were declared with, and an empty UsrData
    // makes LoadSettings choose the folder.
    if (!m_registry->KeyExists(QdRegistryKey))
        return;
    auto readText = [&](const char *name) {
        QString value = m_registry->ReadString(QdRegistryKey, QLatin1String(name)).trimmed();
        // Expansion runs only for text containing a percent sign; other paths are taken as they
        // stand.
        return value.contains(u'%') ? ExpandEnvVars(value) : value;
    };
    fQdKeyWords = readText("Keywords");
    fQdSymbols = readText("QdSymbols");
    fQdPatterns = readText("QdPatterns");
    UsrData = readText("UsrData");
    // An empty value must stay empty, because LoadSettings tests for that to choose the default
    // folder; a separator added here would hide it.
    if (!UsrData.isEmpty())
        UsrData = withTrailingSeparator(UsrData);
    // The field changes only when the value exists, and its current content is passed as the
    // fallback for reading.
    if (m_registry->ValueExists(QdRegistryKey, QStringLiteral("CopyTutorials")))
        CopyTutorials = m_registry->ReadInteger(QdRegistryKey, QStringLiteral("CopyTutorials"), CopyTutorials);
    if (m_registry->ValueExists(QdRegistryKey, QStringLiteral("Install_Date")))
        Install_Date = m_registry->ReadInteger(QdRegistryKey, QStringLiteral("Install_Date"), Install_Date);
}

QString TDNA::IniFileName() const
{
    // Depends on PrgData, so the name is valid only after LoadSettings has set that folder.
    return PrgData + QStringLiteral("Quendal8") + QStringLiteral(".ini");
}

QString TDNA::InstallDataFolder() const
{
    return RootFldr + QStringLiteral("share/quendal8/");
}

QString TDNA::BuiltInHelpFolder() const
{
    return InstallDataFolder() + QStringLiteral("help/");
}

// Runs at construction and again from ResetDefaults, so each step must also work on an object that
// is already filled. The steps build on each other: folders, INI file, root and help location,
// project folder, the table, and last the history lists.
void TDNA::LoadSettings()
{
    DocFolder = SpecialFolder(sfPersonal);
    QxvData = SpecialFolder(sfCommonAppData) + QStringLiteral("Halvorix/");
    PrgData = QxvData + QStringLiteral("Quendal8/");
    // Only a folder missing from the registry is chosen here. It is offered to the registry
    // straight away so that a later start can read it from there.
    if (UsrData.isEmpty()) {
        UsrData = DocFolder + QStringLiteral("Quendal8 Data/");
        SetRegValExpand(QStringLiteral("UsrData"), UsrData);
    }
    if (QdINI)
        QdINI->Rename(IniFileName(), true);  // the same object, so references to it stay valid
    else
        QdINI = std::make_unique<TUSIniFile>(IniFileName());
    // Goes two levels up from the executable: "/opt/app/bin/prog" gives "/opt/app/bin", then
    // "/opt/app/". InstallDataFolder builds on this.
    RootFldr = withTrailingSeparator(QFileInfo(QFileInfo(AppName).absolutePath()).absolutePath());
    // Needs the INI file for the user's choice and RootFldr for the built-in help, so it cannot
    // move further up.
    SetHelpLocation(true);

    if (!Prjct_Folder.isEmpty()) {
        ProjectFolder = Prjct_Folder;
        // The switch counts once. Cleared here, it no longer overrides the project folder when
        // ResetDefaults loads again.
        Prjct_Folder.clear();
    } else {
        ProjectFolder = QdINI->ReadString(QStringLiteral("QUENDAL"), QStringLiteral("PROJECT_FOLDER"),
                                          UsrData + QStringLiteral("Samples"));
    }
    // Placed after ProjectFolder is settled, because the table uses that folder for the default
    // design file.
    for (const Setting &setting : settingsTable(*this, m_startup.ScreenSize, m_startup.ScreenPpi))
        if (setting.load)
            setting.load(*this, *QdINI);
    LoadHistoryLists();
    // Read outside the table, so SaveSettings does not write this key; a value in the file got
    // there by other means.
    MasterFontSize = QdINI->ReadInteger(QStringLiteral("SYS"), QStringLiteral("MASTER_FONT_SIZE"), 9);
}

// Tries the places in turn: a local folder when HELP_FROM_INTERNET is off and the folder exists,
// then the chosen site, then the help installed with the program. HelpBaseUrl is therefore set on
// every path.
void TDNA::SetHelpLocation(bool rememberMissingFolder)
{
    const QString sys = QStringLiteral("SYS");
    if (!QdINI->ReadBool(sys, QStringLiteral("HELP_FROM_INTERNET"), true)) {
        const QString folder = withTrailingSeparator(
            QdINI->ReadString(sys, QStringLiteral("HELP_FOLDER"), PrgData + QStringLiteral("WebHelp")));
        if (QFileInfo(folder).isDir()) {
            HelpBaseUrl = folder;
            return;
        }
        // Turns the setting back on, so the next call skips the missing folder. The change stays
        // in the INI object until UpdateFile writes it.
        if (rememberMissingFolder)
            QdINI->WriteBool(sys, QStringLiteral("HELP_FROM_INTERNET"), true);
    }
    // A web site only when the user has chosen one and given its address.
    const QString site = QdINI->ReadBool(sys, QStringLiteral("HELP_FROM_SITE"), false)
                             ? HelpSiteBase(QdINI->ReadString(sys, QStringLiteral("HELP_SITE"), QString()))
                             : QString();
    // An empty site, whether not chosen or turned down by HelpSiteBase, leads to the built-in
    // help.
    HelpBaseUrl = site.isEmpty() ? BuiltInHelpFolder() : site;
}

void TDNA::LoadHistoryLists()
{
    auto fileOf = [&](const HistoryRow &row) {
        // A path in [HISTORY] replaces the default file in PrgData, so a user's list can live
        // elsewhere.
        return QdINI->ReadString(QStringLiteral("HISTORY"), QLatin1String(row.key),
                                 PrgData + QLatin1String(row.fileName));
    };
    reloadHistory(QdProjHistory, fileOf(kProjHistory));
    // Holds pointers to the owning members rather than to the lists, since on the first load the
    // lists do not exist yet and reloadHistory has to create them in place.
    const std::array<std::unique_ptr<THistoryList> *, 4> lists = {&QdDatHistory, &QdVertHistory, &QdHorzHistory,
                                                                  &QdLogHistory};
    for (size_t i = 0; i < lists.size(); ++i)
        reloadHistory(*lists[i], fileOf(kFileHistories[i]));
}

void TDNA::SaveSettings()
{
    // These calls only fill the INI object; the disk is written once, by UpdateFile below.
    for (const Setting &setting : settingsTable(*this, m_startup.ScreenSize, m_startup.ScreenPpi))
        if (setting.save)
            setting.save(*this, *QdINI);
    // Creates the folder for a first run, where nothing may have made it yet. An exception from
    // UpdateFile passes on to the caller; the destructor is the one place here that swallows it.
    QDir().mkpath(QFileInfo(QdINI->FileName()).absolutePath());
    QdINI->UpdateFile();
}

bool TDNA::ResetDefaults()
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = QStringLiteral("Are you sure you want to reset all your program settings?");
    request.buttons = DialogButton::Yes | DialogButton::No;
    // No is the default, and below, an answer other than Yes changes nothing.
    request.defaultResult = mrNo;
    if (uiServices().ask(request).result != mrYes)
        return false;
    // Both the keys in memory and the file must go before LoadSettings, or old values could be
    // read again; with no keys left, each setting takes its default. Values from the registry,
    // such as UsrData and the library paths, are not reset.
    QdINI->Clear();
    QFile::remove(IniFileName());
    LoadSettings();
    return true;
}

// ---------------------------------------------------------------------------
// Library files
// ---------------------------------------------------------------------------

QString TDNA::LibraryFile(QString &stored, const QString &defaultName, const QString &key)
{
    // A stored path counts only while its file exists; once the file is moved or deleted, the
    // search goes on with the default in PrgData.
    if (!stored.isEmpty() && QFileInfo(stored).isFile())
        return stored;
    QString result = PrgData + defaultName;
    // Evaluated from left to right: the user is asked only when the default file is missing, and
    // an accepted choice overwrites result. After a refusal the default is tested once more, and
    // only if it is still missing is it logged. The path is returned in any case, so callers can
    // receive one without a file behind it.
    if (!QFileInfo(result).isFile() && !SelectLibraryFile(result, key) && !QFileInfo(result).isFile())
        ZardozLog(QStringLiteral("Library file not found: ") + result);
    return result;
}

void TDNA::StoreLibraryFile(QString &stored, const QString &value, const QString &registryName)
{
    // The getters store their result on each call, so this test keeps an unchanged path from being
    // written to the registry every time.
    if (value == stored)
        return;
    stored = value;
    SetRegValExpand(registryName, value);
}

// More than a plain getter: it may open a file dialog and write to the registry. Code that must
// stay silent, such as FolderReport, looks at the stored field instead.
QString TDNA::QdKeyWords()
{
    const QString path = LibraryFile(fQdKeyWords, kDefaultKeyWords, QStringLiteral("QDKEY"));
    // Storing the result makes a choice last: the next call finds the file under the stored path
    // and does not ask again.
    SetQdKeyWords(path);
    return path;
}

// Works as QdKeyWords does, with the PAT row of the file types and its own registry value.
QString TDNA::QdPatterns()
{
    const QString path = LibraryFile(fQdPatterns, kDefaultPatterns, QStringLiteral("PAT"));
    SetQdPatterns(path);
    return path;
}

QString TDNA::QdSymbols()
{
    const QString path = LibraryFile(fQdSymbols, kDefaultSymbols, QStringLiteral("SYM"));
    SetQdSymbols(path);
    return path;
}

void TDNA::SetQdKeyWords(const QString &value)
{
    // The registry name must be the one ReadRegistry reads, and here it is "Keywords" without the
    // Qd that the other two carry.
    StoreLibraryFile(fQdKeyWords, value, QStringLiteral("Keywords"));
}

void TDNA::SetQdPatterns(const QString &value)
{
    StoreLibraryFile(fQdPatterns, value, QStringLiteral("QdPatterns"));
}

void TDNA::SetQdSymbols(const QString &value)
{
    StoreLibraryFile(fQdSymbols, value, QStringLiteral("QdSymbols"));
}

// fileName goes in as the suggestion and comes out as the choice; on false it is untouched, which
// LibraryFile relies on for its fallback.
bool TDNA::SelectLibraryFile(QString &fileName, const QString &key, const QString &title)
{
    const auto row = std::find_if(kLibraryFileTypes.begin(), kLibraryFileTypes.end(),
                                  [&](const FileTypeRow &r) { return SameText(QLatin1String(r.key), key); });
    // An unknown key gives false without showing a dialog.
    if (row == kLibraryFileTypes.end())
        return false;
    const QString filter = QLatin1String(row->filter);
    FileRequest request;
    request.mode = FileDialogMode::Open;
    if (!title.isEmpty()) {
        request.title = title;
    } else {
        // For "Pattern File (*.HxPat)|*.HxPat" the bracket text starts at index 12, so the title
        // becomes "Select the Pattern File". A filter without " (" gives the general title.
        const qsizetype open = filter.indexOf(QStringLiteral(" ("));
        request.title =
            open < 0 ? QStringLiteral("Select the File") : QStringLiteral("Select the ") + filter.left(open + 1);
    }
    request.filter = filter + QStringLiteral("|All Files (*.*)|*.*");
    request.defaultExt = QLatin1String(row->extension);
    request.initialDir = PrgData;
    request.fileName = fileName;
    const FileAnswer answer = uiServices().chooseFile(request);
    // An accepted dialog with an empty path is treated like a cancelled one.
    if (!answer.accepted || answer.path.isEmpty())
        return false;
    fileName = answer.path;
    return true;
}

void TDNA::SetRegValExpand(const QString &name, const QString &value)
{
    // The text is written as given; variables between percent signs are expanded only when
    // ReadRegistry reads them back.
    m_registry->WriteString(QdRegistryKey, name, value);  // only into an existing key
}

// ---------------------------------------------------------------------------

QString TDNA::RevisionStr() const
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Executable_Date, year, month, day);
    // Numbers are not padded, so month 3 and day 5 end the text in ".3.5".
    return Format(QStringLiteral("Revision %d.%d.%d"), {year, month, day});
}

void TDNA::GetFontDefaults(TFontDefaults &font) const
{
    font.Name = gLastFont;
    font.Size = gLastSize;
    font.Style = gLastStyle;
    font.Color = gLastColor;
}

// Changes only the fields; the FONT_ keys of [LOG_DESIGN] receive them at the next SaveSettings.
void TDNA::SetFontDefaults(const TFontDefaults &font)
{
    gLastFont = font.Name;
    gLastSize = font.Size;
    gLastStyle = font.Style;
    gLastColor = font.Color;
}

QString TDNA::FolderReport()
{
    QString tempFolder;
    // If the temporary folder cannot be found, its line stays in the report with an empty path,
    // and the rest is unaffected.
    try {
        tempFolder = withTrailingSeparator(TempFolder());
    } catch (const Exception &) {
    }
    // May be null, in which case the two path lines are printed without a value.
    const TZardoz *status = Zardoz();
    QStringList lines = {
        QStringLiteral("           Variable Name        "),
        QStringLiteral("--------------------------------"),
        QStringLiteral("Program Files"),
        QStringLiteral(" Quendal Executable ............ ") + AppName,
        QStringLiteral(" Quendal_EXE_Date .............. ") +
            FormatDateTime(QStringLiteral("dddddd"), Executable_Date, LocalFormatSettings()),
        QStringLiteral("   Error File Path ............. ") + (status ? status->Error_File_Path : QString()),
        QStringLiteral("   Log File Path ............... ") + (status ? status->Log_File_Path : QString()),
        QString(),
        QStringLiteral("Program Data"),
        QStringLiteral(" CSIDL_COMMON_APPDATA........... ") + SpecialFolder(sfCommonAppData),
        QStringLiteral(" Halvorix PrgData Folder ....... ") + QxvData,
        QStringLiteral("  Quendal PrgData Folder ....... ") + PrgData,
        QString(),
        QStringLiteral("Users"),
        QStringLiteral(" User"),
        QStringLiteral("  CSIDL_PERSONAL................ ") + SpecialFolder(sfPersonal),
        QStringLiteral("  Documents_Folder ............. ") + DocFolder,
        QStringLiteral("   User_Root_Folder ............ ") + UsrData,
    };
    static const std::array<const char *, 3> kCopyTutorials = {
        "     CopyTutorials is .......... (0) Overwrite all Tutorials files",
        "     CopyTutorials is .......... (1) Update Tutorials files",
        "     CopyTutorials is .......... (2) Do not write Tutorials files",
    };
    // The number comes from the registry and serves as an index, so it is checked first; outside 0
    // to 2 the line is left out.
    if (CopyTutorials >= 0 && CopyTutorials < int(kCopyTutorials.size()))
        lines.append(QLatin1String(kCopyTutorials[size_t(CopyTutorials)]));
    lines << QStringLiteral(" AppData") << QStringLiteral("  Local")
          << QStringLiteral("   CSIDL_LOCAL_APPDATA.......... ") + SpecialFolder(sfLocalAppData)
          << QStringLiteral("     Temp_Folder ............... ") + tempFolder << QString() << QStringLiteral("Public")
          << QStringLiteral(" CSIDL_COMMON_DOCUMENTS......... ") + SpecialFolder(sfCommonDocuments) << QString()
          << QStringLiteral("Settings")
          << QStringLiteral(" DataHistory ................... ") + QdDatHistory->FileName()
          << QStringLiteral(" VertHistory ................... ") + QdVertHistory->FileName()
          << QStringLiteral(" HorzHistory ................... ") + QdHorzHistory->FileName()
          << QStringLiteral(" LogHistory .................... ") + QdLogHistory->FileName()
          << QStringLiteral(" ProjHistory ................... ") + QdProjHistory->FileName();
    // A report never asks for a missing library: it says it is missing.
    const auto reported = [this](const QString &stored, const QString &defaultName) {
        // Follows the same order as LibraryFile, stored path before default, but opens no dialog
        // and stores nothing, so making a report leaves the settings as they were.
        if (!stored.isEmpty() && QFileInfo(stored).isFile())
            return stored;
        const QString fallback = PrgData + defaultName;
        return QFileInfo(fallback).isFile() ? fallback : fallback + QStringLiteral(" (missing)");
    };
    const std::array<std::pair<const char *, QString>, 3> libraries = {{
        {" Key Words ..................... ", reported(fQdKeyWords, kDefaultKeyWords)},
        {" Symbol Table .................. ", reported(fQdSymbols, kDefaultSymbols)},
        {" Pattern Table ................. ", reported(fQdPatterns, kDefaultPatterns)},
    }};
    for (const auto &[label, path] : libraries)
        lines.append(QLatin1String(label) + path);
    lines << QString() << QStringLiteral("Project Folder ................. ") + ProjectFolder
          << QStringLiteral("Help URL ....................... ") + HelpBaseUrl
          << QStringLiteral("User ........................... ") + GetLoginUserName()
          << QStringLiteral("Computer ....................... ") + GetComputerNameText();
    QString report;
    for (const QString &line : lines)
        report += line + u'\n';
    return report;
}

// ---------------------------------------------------------------------------

TDNA &DNA()
{
    // Looked up at each call rather than kept in a static, so nothing here holds on to an object
    // from a context that has been reset.
    return AppContext::instance().service<TDNA>();
}

bool &RunApplication()
{
    // Returns a reference, so the same function serves to read the flag and, in ReadSwitches, to
    // clear it.
    return AppContext::instance().service<RunFlag>().value;
}
