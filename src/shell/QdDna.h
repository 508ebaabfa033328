#pragma once
// The program's settings and environment object. One instance, DNA(), lives in
// the application context from start-up to the end of the run. It knows the
// program's folders, the command-line switches, the build date, the three
// library files, the recent-file lists and every user preference; it reads
// them from the settings INI file (and a few registry values) when it is made
// and writes them back when it is destroyed.
//
// Folders: the program-data folder is $XDG_DATA_HOME/Halvorix/Quendal8 (the
// INI file and the registry store live there), documents are the XDG documents
// folder; QUENDAL_HOME, when set, replaces every per-user folder.
//
// Main thread only.

#include "platform/Compat.h"
#include "platform/PenStyle.h"
#include "platform/RectTypes.h"
#include "platform/RegistryStore.h"
#include "shell/FileHistory.h"
#include "shell/PageLayoutTypes.h"
#include "shell/SettingGroups.h"
#include "shell/USIniFile.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

enum TWindowState : int8_t { wsNormal, wsMinimized, wsMaximized };

// The remembered default text font.
struct TFontDefaults {
    QString Name;
    int Size = 12;
    TColor Color = clBlack;
    TFontStyles Style;
};

// What the settings object learns from the running process. Tests pass their own.
struct TDNAStartup {
    QStringList Arguments;   // command-line arguments, without the program itself
    QString ExecutablePath;  // the running executable
    QSize ScreenSize;        // the primary screen in pixels
    int ScreenPpi = 96;

    // The running process: its arguments, executable, primary screen and the
    // screen resolution of ScreenMetrics.
    static TDNAStartup FromApplication();
};

// The registry key of the program's values.
inline const QString QdRegistryKey = QStringLiteral("Software\\Halvorix\\Quendal8");

// The page, design-grid and date-filter groups are the settings object's own
// fields (DNA().PageWidth), declared once in their groups (SettingGroups.h).
class TDNA : public TLogPageSettings, public TDesignGridSettings, public TDateFilterSettings {
public:
    explicit TDNA(const TDNAStartup &startup = TDNAStartup::FromApplication());
    ~TDNA();  // SaveSettings, then the INI file is written to disk
    TDNA(const TDNA &) = delete;
    TDNA &operator=(const TDNA &) = delete;

    // Sets the folders, (re)creates the INI object and reads every setting.
    void LoadSettings();
    // Writes every stored setting into the INI object and the file to disk.
    // Raises Exception when the file cannot be written.
    void SaveSettings();
    // Asks; on Yes deletes the INI file and loads every default in place (the
    // INI object and the recent-file lists stay the same objects; registry
    // values and library paths are kept). True when the settings were reset.
    bool ResetDefaults();

    // Library files: the stored path when the file exists, else the default
    // in PrgData when that exists, else the user is asked (a headless run keeps
    // the default path and logs the missing file). The result is stored.
    QString QdKeyWords();
    QString QdPatterns();
    QString QdSymbols();
    // Store a path; a changed path is also written to the registry.
    void SetQdKeyWords(const QString &value);
    void SetQdPatterns(const QString &value);
    void SetQdSymbols(const QString &value);
    // The stored paths as they are, without any check.
    const QString &StoredQdKeyWords() const { return fQdKeyWords; }
    const QString &StoredQdPatterns() const { return fQdPatterns; }

    // The open dialog for one library file of the file-type table (keys
    // "QDKEY", "PAT", "SYM"); false for an unknown key (nothing shown) or a
    // cancelled dialog, which leaves fileName alone.
    bool SelectLibraryFile(QString &fileName, const QString &key, const QString &title = QString());
    // Writes an expandable string value under the program's registry key when
    // that key exists; failures are swallowed.
    void SetRegValExpand(const QString &name, const QString &value);

    QString RevisionStr() const;  // "Revision 2017.3.16"
    bool Diag() const { return DiagSwitch; }
    const QString &ProgramRootFolder() const { return RootFldr; }
    // The install data beside the program (error table, default libraries, samples).
    QString InstallDataFolder() const;
    // The help that ships with the program: InstallDataFolder() + "help/".
    QString BuiltInHelpFolder() const;
    int CopyTutorialsMode() const { return CopyTutorials; }
    void SetCopyTutorialsMode(int value) { CopyTutorials = value; }
    int InstallDate() const { return Install_Date; }
    TRegistryStore &Registry() { return *m_registry; }
    const TUSIniFile &IniFile() const { return *QdINI; }

    void GetFontDefaults(TFontDefaults &font) const;
    void SetFontDefaults(const TFontDefaults &font);

    // The folder and file table of the diagnostic report.
    QString FolderReport();

    // ---- public fields ------------------------------------------------------
    QString AppName;
    bool Registering = false;
    std::unique_ptr<THistoryPathList> QdProjHistory;
    std::unique_ptr<THistoryList> QdDatHistory;
    std::unique_ptr<THistoryList> QdVertHistory;
    std::unique_ptr<THistoryList> QdHorzHistory;
    std::unique_ptr<THistoryList> QdLogHistory;
    QString DocFolder;
    QString QxvData;
    QString PrgData;
    QString UsrData;
    QString ProjectFolder;
    bool ShowHints = true;
    bool CreateLdfPreviews = true;
    bool ShowLdfPreviews = true;
    int FileBackupLimit = 6;
    bool DataOpen = true;
    bool Data7Open = true;
    bool GtrlOpen = true;
    bool BtcOpen = true;
    bool TemplatesOpen = true;
    bool DataTmpltOpen = true;
    bool LogsOpen = true;
    TWindowState WinState = wsNormal;
    TRect MainBounds;
    QString DesignFile;
    QString gLastFont = QStringLiteral("Tahoma");
    int gLastSize = 12;
    TColor gLastColor = clBlack;
    TFontStyles gLastStyle;
    int SnapMargin = 0;
    bool CreatePreviews = true;
    TRect VDesignerBounds;  // Right holds the width, Bottom the height
    TDesigner ActivePage = dBody;
    bool TitlePageEnabled = false;
    bool Header1PageEnabled = true;
    bool Header2PageEnabled = false;
    bool Footer1PageEnabled = true;
    bool Footer2PageEnabled = false;
    bool BodyPageEnabled = true;
    int NameCol = 80, EntityCol = 80, LocationCol = 80, LeftCol = 80, TopCol = 80, RightCol = 80, BottomCol = 80;
    double UnitsPerPage = 100.0;
    bool SeparateLogView = false;
    bool ForceBlack = false;
    bool ExactDatePref = true;
    bool ShowViewOptions = true;
    TRect LogViewBounds;  // Right holds the width, Bottom the height
    int OperatorIndex = 0;
    int MathDecimals = 2;
    double Constant = 1.0;
    bool ShowReminders = true;
    bool ShowBackupFailed = true;
    bool FilterLow = false;
    bool FilterHigh = false;
    double FilterLowValue = 0.0;
    double FilterHighValue = 0.0;
    TRect DataEditorBounds;  // Right holds the width, Bottom the height
    int ExportDpi = 300;
    int OnePageHeader = 1;
    int OnePageFooter = 1;
    double OnePageScale = 1.0;
    bool ExportDisplay = true;
    bool PdfAutoDisplay = true;
    int ExportXMargin = 250;
    int ExportYMargin = 250;
    int ExportType = 1;
    int Executable_Date = 0;
    std::unique_ptr<TUSIniFile> QdINI;

    // Help location (a local help folder or a help web site; empty: the help
    // that ships with the program) and base dialog font size, set by LoadSettings.
    QString HelpBaseUrl;
    int MasterFontSize = 9;

    // HelpBaseUrl from the help settings: the help folder when it is chosen
    // and exists, the help web site when it is chosen and has an address,
    // else the help that ships with the program. With rememberMissingFolder a
    // chosen folder that is missing is stored as not chosen (as at start-up).
    void SetHelpLocation(bool rememberMissingFolder = false);

    // The settings INI file: PrgData + "Quendal8.ini".
    QString IniFileName() const;

    struct Setting;  // one INI key bound to a field (QdDna.cpp)

private:
    void ReadSwitches(const QStringList &arguments);
    void ReadRegistry();
    void LoadHistoryLists();
    QString LibraryFile(QString &stored, const QString &defaultName, const QString &key);
    void StoreLibraryFile(QString &stored, const QString &value, const QString &registryName);

    TDNAStartup m_startup;
    std::unique_ptr<TRegistryStore> m_registry;
    QString RootFldr;
    int CopyTutorials = 2;
    QString fQdKeyWords;
    QString fQdPatterns;
    QString fQdSymbols;
    int Install_Date = 0;
    bool DiagSwitch = false;
    QString Prjct_Folder;
};

// The settings object of the run (created on first use).
TDNA &DNA();
// True while the program should go on running; the Diag switch clears it.
bool &RunApplication();
