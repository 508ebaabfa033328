/*
 * Checks the settings object TDNA from start to reset: defaults, the INI file, command-line
 * switches, registry values, library files and the help location. Every test works below a
 * temporary home named by QUENDAL_HOME. The usual path is to write an INI file or registry values,
 * build a TDNA from startup(), and compare its fields. A TDNA reads its settings when it is built,
 * so files and environment variables must be ready before that. Tests of what is saved let the
 * object go out of scope first and then read the file.
 */
#include "shell/QdDna.h"

#include "platform/AppContext.h"
#include "support/ScriptedUiServices.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test an empty home folder and the paths the program derives from it. Settings,
// registry file and documents all lie below that folder, so nothing carries over from one test to
// the next.
class QdDnaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is reset before the home changes, so objects left from an earlier test do
        // not live on under the new paths.
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", home.path().toUtf8());
        prgData = home.path() + "/data/Halvorix/Quendal8/";
        docs = home.path() + "/Documents/";
    }
    void TearDown() override
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", savedHome);
    }
    // Fixed screen values make the default window bounds predictable. The executable is placed in
    // "bin", so the program root comes out as the folder above it, the temporary home.
    TDNAStartup startup(const QStringList &arguments = {}) const
    {
        TDNAStartup s;
        s.Arguments = arguments;
        s.ExecutablePath = home.path() + "/bin/quendal";
        s.ScreenSize = QSize(1000, 800);
        s.ScreenPpi = 96;
        return s;
    }
    // Installs new scripted services and returns them for queuing answers. The application takes
    // ownership, and the cast is valid because the object returned is the one just handed over.
    // Until this is called, a test runs headless.
    ScriptedUiServices &scripted()
    {
        return static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    QString iniFile() const { return prgData + "Quendal8.ini"; }
    // Replaces the whole file, since WriteOnly truncates it. It must be called before the TDNA
    // that is to read the text is built.
    void writeIni(const QByteArray &text)
    {
        QDir().mkpath(prgData);
        QFile file(iniFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives an empty string when the file cannot be opened, so a missing file fails the comparison
    // or contains check that follows.
    QString readFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Creates the missing parent folders as well, because QFile does not make them.
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Opens the registry file through a separate store, so a check sees what the settings object
    // stored and not what it holds in memory.
    TRegistryStore registry() const { return TRegistryStore(prgData + "Registry.ini"); }

    // Read while the fixture is being constructed, before SetUp puts the temporary path into the
    // variable.
    QByteArray savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir home;
    QString prgData, docs;
};

// Every stored key with a value other than its default, in the order the
// settings object writes a new file.
const char *const kFullIni =
    "[QUENDAL]\nPROJECT_FOLDER=/wells/project\n\n"
    "[SYS]\nSHOW_HINTS=0\nCREATE_LDF_PREVIEW=0\nSHOW_LDF_PREVIEW=0\nMAIN_FRM_LEFT=11\nMAIN_FRM_TOP=12\n"
    "MAIN_FRM_RIGHT=913\nMAIN_FRM_BOTTOM=714\nWIN_STATE=2\nFILE_BACKUP_LIMIT=9\n\n"
    "[PROJECT_MANAGER]\nDATA_OPEN=0\nDATA_7_OPEN=0\nGANTRELIA_OPEN=0\nBTC8_OPEN=0\nLDFX8_OPEN=0\nLDATTMP_OPEN=0\n"
    "LOGS_OPEN=0\n\n"
    "[LOGEDIT]\nColumn Operator=3\nColumn Constant=2.5\nColumn Decimals=4\nReminders=0\nBackupReminders=0\nLEFT=21\n"
    "WIDTH=622\nTOP=23\nHEIGHT=424\n\n"
    "[LOG_DESIGN]\nDESIGN_FILE=/wells/Other.LDFX8\nSNAP_GRID_SPACING=125\nSNAP_GRID_VISIBLE=0\nSNAP_ENABLED=0\n"
    "INCHES=0\nFONT_NAME=Verdana\nFONT_SIZE=9\nFONT_COLOR=255\nFONT_STYLE=5\nPAGE_ORIENTATION=1\nSNAP_MARGIN=7\n"
    "PREVIEWS=0\nLEFT=31\nWIDTH=632\nTOP=33\nHEIGHT=434\nACTIVE_PAGE=1\nTITLE_PAGE_ENABLED=1\n"
    "HEADER1_PAGE_ENABLED=0\nHEADER2_PAGE_ENABLED=1\nFOOTER1_PAGE_ENABLED=0\nFOOTER2_PAGE_ENABLED=1\n"
    "BODY_PAGE_ENABLED=0\nNAME_COL=81\nENTITY_COL=82\nLOCATION_COL=83\nLEFT_COL=84\nTOP_COL=85\nRIGHT_COL=86\n"
    "BOTTOM_COL=87\n\n"
    "[PAGE]\nPAGE_STYLE=2\nPAGE_HEIGHT=11000\nPAGE_WIDTH=8500\nMARGIN_X=300\nMARGIN_Y=250\nP1_HEADER=2\nP1_FOOTER=0\n"
    "PM_HEADER=0\nPM_FOOTER=2\nPN_HEADER=2\nPN_FOOTER=0\nHEADER_MARGIN=0.5\n\n"
    "[COMPILE]\nSCALE_X=1.5\nSCALE_Y=50\nPLOT_REPORT=1\nPAGE_NUMBER=3\nUNITS_PER_PAGE=25.5\nSEPARATE_LOG_VIEW=1\n"
    "START_DEPTH=10.25\nEND_DEPTH=99.75\nFORCE_BLACK=1\nUSE_COLLAR=1\nDATE_FILTER_TYPE=2\nPREF_EXACT=0\n"
    "EXACT_DATE=40000.5\nSTART_DATE=40001\nEND_DATE=40002.25\nUSE_TIME=1\nPATTERN_FACTOR=0.75\nEMBED_SYS_FILES=0\n"
    "SHOW_VW_OPTS=0\n\n"
    "[LOGVIEW]\nLEFT=41\nWIDTH=642\nTOP=43\nHEIGHT=444\n\n"
    "[EXPORT]\nDPI=150\nONE_PAGE_HEADER=2\nONE_PAGE_FOOTER=0\nONE_PAGE_SCALE=0.5\nDISPLAY=0\nPDF_DPI=600\n"
    "EXPORT_X_MARGIN=100\nEXPORT_Y_MARGIN=200\nEXPORT_TYPE=3\nPDF_AUTO=0\n\n";

// With neither an INI file nor registry values, each field checked here shows its built-in value
// or one derived from startup().
TEST_F(QdDnaTest, WithoutIniEveryFieldHoldsItsDefault)
{
    TDNA dna(startup());
    EXPECT_EQ(dna.DocFolder, docs);
    EXPECT_EQ(dna.QxvData, home.path() + "/data/Halvorix/");
    EXPECT_EQ(dna.PrgData, prgData);
    EXPECT_EQ(dna.UsrData, docs + "Quendal8 Data/");
    EXPECT_EQ(dna.ProjectFolder, docs + "Quendal8 Data/Samples");
    EXPECT_EQ(dna.DesignFile, docs + "Quendal8 Data/Samples/Lithology1.LDFX8");
    EXPECT_EQ(dna.ProgramRootFolder(), home.path() + "/");
    // These are edges, not a size: the last two numbers are right and bottom, unlike the three
    // rectangles below.
    EXPECT_EQ(dna.MainBounds, Rect(96, 96, 800, 640));
    // The numbers match the 1000 by 800 screen: a tenth of each side for left and top (100, 80)
    // and eight tenths for width and height (800, 640).
    EXPECT_EQ(dna.VDesignerBounds, Rect(100, 80, 800, 640));  // left, top, width, height
    EXPECT_EQ(dna.DataEditorBounds, Rect(100, 80, 800, 640));
    EXPECT_EQ(dna.LogViewBounds, Rect(100, 80, 800, 640));
    EXPECT_EQ(dna.FileBackupLimit, 6);
    EXPECT_EQ(dna.ActivePage, dBody);
    EXPECT_EQ(dna.PageStyle, psContinuous);
    EXPECT_EQ(dna.Page1Header, hHeader1);
    EXPECT_EQ(dna.PageNFooter, fFooter1);
    EXPECT_EQ(dna.gLastFont, "Tahoma");
    EXPECT_EQ(dna.gLastSize, 12);
    EXPECT_TRUE(dna.gLastStyle.IsEmpty());
    EXPECT_DOUBLE_EQ(dna.ScaleY, 20.0);
    EXPECT_DOUBLE_EQ(dna.ExactDate, 39127);
    EXPECT_DOUBLE_EQ(dna.EndDate, 39447);
    EXPECT_EQ(dna.DateFilterType, ftNone);
    EXPECT_EQ(dna.MarginY, 250);
    EXPECT_EQ(dna.ExportType, 1);
    EXPECT_EQ(dna.MasterFontSize, 9);
    EXPECT_EQ(dna.HelpBaseUrl, home.path() + "/share/quendal8/help/");  // the help that ships beside the program
    EXPECT_EQ(dna.HelpBaseUrl, dna.BuiltInHelpFolder());
    EXPECT_EQ(dna.QdDatHistory->FileName(), prgData + "DataHistory.txt");
    EXPECT_EQ(dna.QdProjHistory->FileName(), prgData + "ProjHistory.txt");
    EXPECT_FALSE(dna.Registering);
    EXPECT_FALSE(dna.Diag());
    // The registry holds no value for these two, so 2 and 0 are the answers given for missing
    // entries.
    EXPECT_EQ(dna.CopyTutorialsMode(), 2);
    EXPECT_EQ(dna.InstallDate(), 0);
}

TEST_F(QdDnaTest, ANewFileIsWrittenInTheSectionAndKeyOrder)
{
    {
        // The inner block ends the settings object before the file is read, so anything it saves
        // at its end is included.
        TDNA dna(startup());
    }
    const QString text = readFile(iniFile());
    QStringList sections, sysKeys, compileKeys;
    QString current;
    // Remembers the last section header seen and files each key under it. The part before the
    // first '=' is the key.
    for (const QString &line : text.split('\n')) {
        if (line.startsWith('[')) {
            current = line;
            sections << line;
        } else if (current == "[SYS]" && line.contains('=')) {
            sysKeys << line.section('=', 0, 0);
        } else if (current == "[COMPILE]" && line.contains('=')) {
            compileKeys << line.section('=', 0, 0);
        }
    }
    EXPECT_EQ(sections, QStringList({"[QUENDAL]", "[SYS]", "[PROJECT_MANAGER]", "[LOGEDIT]", "[LOG_DESIGN]", "[PAGE]",
                                     "[COMPILE]", "[LOGVIEW]", "[EXPORT]"}));
    EXPECT_EQ(sysKeys,
              QStringList({"SHOW_HINTS", "CREATE_LDF_PREVIEW", "SHOW_LDF_PREVIEW", "MAIN_FRM_LEFT", "MAIN_FRM_TOP",
                           "MAIN_FRM_RIGHT", "MAIN_FRM_BOTTOM", "WIN_STATE", "FILE_BACKUP_LIMIT"}));
    EXPECT_EQ(compileKeys.mid(0, 4), QStringList({"SCALE_X", "SCALE_Y", "PLOT_REPORT", "PAGE_NUMBER"}));
    // Numbers are written in their shortest form: 0.25 keeps its decimals, while the
    // floating-point date is written as 39127 without any.
    EXPECT_TRUE(text.contains("HEADER_MARGIN=0.25\n"));
    EXPECT_TRUE(text.contains("EXACT_DATE=39127\n"));
    EXPECT_TRUE(text.contains("MARGIN_Y=250\n"));
}

// Loads a file of unusual values, checks a sample of the fields, and then compares the whole saved
// file. A key that was not read would come back with its default, and a swapped or reordered key
// would show as well.
TEST_F(QdDnaTest, AFullIniLoadsEveryKeyAndSavesItBackUnchanged)
{
    writeIni(kFullIni);
    {
        TDNA dna(startup());
        EXPECT_EQ(dna.ProjectFolder, "/wells/project");
        EXPECT_FALSE(dna.ShowHints);
        // The main window is stored as left, top, right and bottom, in the same order as the
        // rectangle.
        EXPECT_EQ(dna.MainBounds, Rect(11, 12, 913, 714));
        EXPECT_EQ(dna.WinState, wsMaximized);
        EXPECT_EQ(dna.FileBackupLimit, 9);
        EXPECT_DOUBLE_EQ(dna.Constant, 2.5);
        // The file stores LEFT, WIDTH, TOP, HEIGHT, but the rectangle holds left, top, width,
        // height, so 21, 622, 23, 424 becomes (21, 23, 622, 424).
        EXPECT_EQ(dna.DataEditorBounds, Rect(21, 23, 622, 424));
        EXPECT_EQ(dna.gLastFont, "Verdana");
        EXPECT_EQ(dna.gLastColor, 255);
        // The style is stored as a bit mask: 5 is 1 + 4, which is bold and underline.
        EXPECT_EQ(dna.gLastStyle, TFontStyles({fsBold, fsUnderline}));
        EXPECT_EQ(dna.PageOrientation, poLandscape);
        EXPECT_EQ(dna.ActivePage, dHeader1);
        EXPECT_EQ(dna.PageStyle, psUnistPerPage);
        EXPECT_EQ(dna.Page1Header, hHeader2);
        EXPECT_EQ(dna.Page1Footer, fNone);
        EXPECT_DOUBLE_EQ(dna.HeaderMargin, 0.5);
        EXPECT_EQ(dna.DateFilterType, ftRange);
        EXPECT_DOUBLE_EQ(dna.ExactDate, 40000.5);
        EXPECT_TRUE(dna.UseTime);
        EXPECT_EQ(dna.BottomCol, 87);
        EXPECT_EQ(dna.PdfDpi, 600);
        EXPECT_FALSE(dna.PdfAutoDisplay);
    }
    EXPECT_EQ(readFile(iniFile()), kFullIni);  // each key read into its field and written back
}

TEST_F(QdDnaTest, ValuesTheFileCannotChangeOrThatAreOutOfRange)
{
    // Covers numbers outside their range, a word where a number belongs, a decimal comma, and a
    // margin that the file is not allowed to set.
    writeIni("[PAGE]\nMARGIN_Y=999\nPAGE_STYLE=7\nP1_HEADER=-1\n[LOG_DESIGN]\nFONT_STYLE=31\nACTIVE_PAGE=12\n"
             "[SYS]\nWIN_STATE=abc\n[COMPILE]\nSCALE_Y=1,5\n");
    TDNA dna(startup());
    EXPECT_EQ(dna.MarginY, 250);
    // An out-of-range choice falls back to the default and is not moved to the nearest valid
    // value: 7 gives psContinuous, and -1 below gives hHeader1.
    EXPECT_EQ(dna.PageStyle, psContinuous);
    EXPECT_EQ(dna.Page1Header, hHeader1);
    // 31 is 16 + 8 + 4 + 2 + 1. The four low bits are the four styles, and the bit worth 16 names
    // none and is dropped.
    EXPECT_EQ(dna.gLastStyle, TFontStyles({fsBold, fsItalic, fsUnderline, fsStrikeOut}));
    EXPECT_EQ(dna.ActivePage, dBody);
    EXPECT_EQ(dna.WinState, wsNormal);
    // "1,5" is not read as 1.5 or cut to 1; the default of 20 stays.
    EXPECT_DOUBLE_EQ(dna.ScaleY, 20.0);
}

TEST_F(QdDnaTest, CommandLineSwitches)
{
    struct Case {
        QStringList arguments;
        bool registering;
        bool diag;
        QString project;  // empty: the INI default
    };
    const QString fallback = docs + "Quendal8 Data/Samples";
    // Switches start with '-' or '/' and ignore case. The project folder follows after a colon or
    // as the next argument. In the row with "-regserver" and "-diag" the registration wins, and
    // Diag stays false.
    const Case cases[] = {
        {{"/diag", "/project", "/x"}, false, true, fallback},  // Diag comes first
        {{"-PROJECT:/wells/x"}, false, false, "/wells/x"},
        {{"-Project", "/Temp"}, false, false, "/Temp"},  // a path, though it begins with '/'
        {{"-project", "/wells/y"}, false, false, "/wells/y"},
        {{"-Project", "-diag"}, false, true, fallback},  // the next argument is a switch
        {{"-Project", "/Diag"}, false, true, fallback},  // and so is a switch name after '/'
        {{"/Project", "wells/z"}, false, false, QDir::current().absoluteFilePath("wells/z")},  // stored absolute
        {{"-regserver", "-diag"}, true, false, fallback},
        {{"/UNREGSERVER"}, true, false, fallback},
        {{"file.ldat8"}, false, false, fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The flag is shared by the whole program and a diagnostic start clears it, so it is set
        // again for each case.
        RunApplication() = true;
        {
            TDNA dna(startup(c.arguments));
            EXPECT_EQ(dna.Registering, c.registering);
            EXPECT_EQ(dna.Diag(), c.diag);
            EXPECT_EQ(RunApplication(), !c.diag);
            EXPECT_EQ(dna.ProjectFolder.toStdString(), c.project.toStdString());
        }
        QFile::remove(iniFile());  // the next start reads no remembered project folder
    }
}

TEST_F(QdDnaTest, RegistryValuesAndLibraryPaths)
{
    const QString key = QdRegistryKey;
    TRegistryStore store = registry();
    // Must be set before the stored path is read, because the name between the percent signs is
    // replaced by this value.
    qputenv("QUENDAL_TEST_DRIVE", "/mnt/wells");
    // The surrounding blanks and the variable name are both resolved on reading, which gives
    // "/mnt/wells/Keys.qdkey".
    store.WriteString(key, "Keywords", "  %QUENDAL_TEST_DRIVE%/Keys.qdkey ", true);
    store.WriteString(key, "UsrData", "/users/me");
    store.WriteInteger(key, "CopyTutorials", 1);
    store.WriteInteger(key, "Install_Date", 42810);
    {
        TDNA dna(startup());
        EXPECT_EQ(dna.StoredQdKeyWords(), "/mnt/wells/Keys.qdkey");
        // The folder was stored without a final slash and the settings object adds one, so file
        // names can be appended directly.
        EXPECT_EQ(dna.UsrData, "/users/me/");
        EXPECT_EQ(dna.CopyTutorialsMode(), 1);
        EXPECT_EQ(dna.InstallDate(), 42810);

        const QString patterns = prgData + "Quendal8.HxPat";
        // The file has to exist before QdPatterns is first called, otherwise the missing library
        // would lead to a question.
        touch(patterns);
        EXPECT_EQ(dna.QdPatterns(), patterns);  // the default file exists: no question
        // Finding the default file also records its path in the registry.
        EXPECT_EQ(registry().ReadString(key, "QdPatterns"), patterns);

        // Changes the entry behind the settings object's back. If setting the same path wrote to
        // the registry, this marker would be overwritten.
        store.WriteString(key, "QdPatterns", "changed elsewhere");
        dna.SetQdPatterns(patterns);  // the same path: the registry is not touched
        EXPECT_EQ(registry().ReadString(key, "QdPatterns"), "changed elsewhere");
    }
    qunsetenv("QUENDAL_TEST_DRIVE");
}

TEST_F(QdDnaTest, AMissingLibraryAsksAndHeadlessKeepsTheDefaultAndLogsIt)
{
    const QString log = home.filePath("log.txt");
    // The log has to be set up before the library is looked for, since the report of the missing
    // file is read from it below.
    CreateZardoz(home.filePath("vornel.err"), log);
    TDNA dna(startup());
    EXPECT_EQ(dna.QdSymbols(), prgData + "hx_sym.Sym");  // headless: the chooser chooses nothing
    EXPECT_TRUE(readFile(log).contains("Library file not found: " + prgData + "hx_sym.Sym"));

    // From here on the same settings object meets a user who answers, so the next missing library
    // can be replaced by a chosen file.
    ScriptedUiServices &ui = scripted();
    FileAnswer chosen;
    chosen.accepted = true;
    chosen.path = "/libs/mine.HxPat";
    ui.reply(chosen);
    EXPECT_EQ(dna.QdPatterns(), "/libs/mine.HxPat");
    const FileRequest &request = std::get<FileRequest>(ui.requests().back());
    // The trailing blank is part of the expected title.
    EXPECT_EQ(request.title, "Select the Pattern File ");
    EXPECT_EQ(request.filter, "Pattern File (*.HxPat)|*.HxPat|All Files (*.*)|*.*");
    EXPECT_EQ(request.defaultExt, "HxPat");
    EXPECT_EQ(request.initialDir, prgData);
    EXPECT_EQ(request.fileName, prgData + "Quendal8.HxPat");

    QString name = "x";
    // An unknown library key is refused before a file chooser opens: the request count stays at 1
    // and the name keeps its old value.
    EXPECT_FALSE(dna.SelectLibraryFile(name, "NOSUCH", ""));
    EXPECT_EQ(ui.requests().size(), 1u);
    EXPECT_EQ(name, "x");
}

// Resets a program that has a custom history file, a changed scale and a stored keyword path,
// first answering No and then Yes. The settings and history objects must be refilled in place and
// not replaced, so that pointers to them stay valid.
TEST_F(QdDnaTest, ResetDefaultsKeepsTheObjectsAndRereadsTheLists)
{
    const QString custom = home.filePath("MyDataHistory.txt");
    const QString defaultList = prgData + "DataHistory.txt";
    const QString listed = home.filePath("listed.ldat8");
    // The listed file is created for real before the history names it, so the entry points to
    // something that exists.
    touch(listed);
    QDir().mkpath(prgData);
    QFile file(defaultList);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(listed.toUtf8());
    file.close();
    // The INI entry sends the data history to another file, which does not exist. The list
    // therefore starts empty although the default history file has an entry.
    writeIni(("[HISTORY]\nDATA_FILES=" + custom + "\n[COMPILE]\nSCALE_Y=50\n").toUtf8());

    TDNA dna(startup());
    dna.SetQdKeyWords("/libs/keys.qdkey");
    EXPECT_EQ(dna.QdDatHistory->FileName(), custom);
    EXPECT_TRUE(dna.QdDatHistory->IsEmpty());
    // The raw addresses are kept only to prove after the reset that the same two objects are still
    // in use.
    TUSIniFile *ini = dna.QdINI.get();
    THistoryList *list = dna.QdDatHistory.get();

    ScriptedUiServices &ui = scripted();
    ui.reply(mrNo);
    // Answering No returns false and leaves both the loaded values and the file as they were.
    EXPECT_FALSE(dna.ResetDefaults());
    EXPECT_DOUBLE_EQ(dna.ScaleY, 50);
    EXPECT_TRUE(QFileInfo::exists(iniFile()));

    ui.reply(mrYes);
    EXPECT_TRUE(dna.ResetDefaults());
    EXPECT_EQ(std::get<MessageRequest>(ui.requests().back()).text,
              "Are you sure you want to reset all your program settings?");
    // The file is already gone while the settings object is still alive, so the removal belongs to
    // the reset itself.
    EXPECT_FALSE(QFileInfo::exists(iniFile()));
    EXPECT_EQ(dna.QdINI.get(), ini);
    EXPECT_EQ(dna.QdDatHistory.get(), list);
    EXPECT_EQ(list->FileName(), defaultList);
    // The history now names the default file again and has been read from it, so the one entry
    // written above appears.
    EXPECT_EQ(list->Entries(), QStringList({listed}));
    EXPECT_DOUBLE_EQ(dna.ScaleY, 20.0);
    // The keyword path survives because it is kept in the registry, not in the INI file.
    EXPECT_EQ(dna.StoredQdKeyWords(), "/libs/keys.qdkey");
    // The INI object has also forgotten its keys in memory; otherwise the custom history path
    // could be written back later.
    EXPECT_FALSE(ini->ValueExists("HISTORY", "DATA_FILES"));
}

TEST_F(QdDnaTest, AHelpWebSiteIsUsedOnlyWhenChosenWithItsAddress)
{
    const QString folder = home.path() + "/help folder/";
    QDir().mkpath(folder);
    const struct {
        QByteArray ini;
        QString location;  // empty: the help that ships with the program
    } cases[] = {
        {"", QString()},
        {"[SYS]\nHELP_FROM_INTERNET=1\n", QString()},
        {"[SYS]\nHELP_SITE=https://help.example/q8\n", QString()},
        {"[SYS]\nHELP_FROM_SITE=1\nHELP_SITE=https://help.example/q8\n", "https://help.example/q8/"},
        {"[SYS]\nHELP_FROM_SITE=1\nHELP_SITE= http://intranet/help/ \n", "http://intranet/help/"},
        {"[SYS]\nHELP_FROM_SITE=1\nHELP_SITE=help.example/q8\n", QString()},
        {"[SYS]\nHELP_FROM_SITE=1\n", QString()},
        {"[SYS]\nHELP_FROM_INTERNET=0\nHELP_FOLDER=" + folder.toUtf8() +
             "\nHELP_FROM_SITE=1\nHELP_SITE=https://h.example\n",
         folder},
        {"[SYS]\nHELP_FROM_INTERNET=0\nHELP_FOLDER=/no/such/help\nHELP_FROM_SITE=1\nHELP_SITE=https://h.example\n",
         "https://h.example/"},
    };
    for (const auto &c : cases) {
        // Overwrites whatever the previous round's settings object saved, so each case starts from
        // its own text only.
        writeIni(c.ini);
        TDNA dna(startup());
        EXPECT_EQ(dna.HelpBaseUrl, c.location.isEmpty() ? dna.BuiltInHelpFolder() : c.location) << c.ini.constData();
    }
}

TEST_F(QdDnaTest, RevisionHelpLocationAndFolderReport)
{
    writeIni("[SYS]\nHELP_FROM_INTERNET=0\nHELP_FOLDER=/no/such/help\nMASTER_FONT_SIZE=11\n");
    TDNA dna(startup());
    EXPECT_EQ(dna.HelpBaseUrl, dna.BuiltInHelpFolder());  // the local folder is missing
    // The failed local folder also switches the stored setting back to the internet, so the INI
    // object no longer holds the 0 from the file.
    EXPECT_TRUE(dna.QdINI->ReadBool("SYS", "HELP_FROM_INTERNET", false));
    EXPECT_EQ(dna.MasterFontSize, 11);

    dna.Executable_Date = 43105;  // 5 January 2018
    // The day number becomes year, month and day without leading zeros, so 5 January is "1.5" and
    // not "01.05".
    EXPECT_EQ(dna.RevisionStr(), "Revision 2018.1.5");
    dna.Executable_Date = 42810;
    EXPECT_EQ(dna.RevisionStr(), "Revision 2017.3.16");

    // Labels are filled up with dots to a common width so that the values line up. The expected
    // lines include these dots, so a changed label or width breaks them.
    const QString report = dna.FolderReport();
    EXPECT_TRUE(
        report.startsWith("           Variable Name        \n--------------------------------\nProgram Files\n"));
    EXPECT_TRUE(report.contains("\n  Quendal PrgData Folder ....... " + prgData + "\n"));
    // No registry value is set in this test, so the report shows mode 2, the answer for a missing
    // entry.
    EXPECT_TRUE(report.contains("\n     CopyTutorials is .......... (2) Do not write Tutorials files\n"));
    EXPECT_TRUE(report.contains("\n DataHistory ................... " + prgData + "DataHistory.txt\n"));
    EXPECT_TRUE(report.contains("\nProject Folder ................. " + dna.ProjectFolder + "\n"));
}

}  // namespace
