#pragma once
// The transfer options of one write into the project database: what happens
// to an existing borehole, where the edit-text entries go, which data sheets
// go to which database table or track, a depth multiplier, the dip convention
// of the data, and the default symbol and pattern of a new borehole. They are
// filled from the database, from the data module or from an options file
// ("GantreliaOptions.xml" by default), written to that file, summarised, and
// applied to the module before the driver writes it.
//
// This is the options window's state and logic without the window: a plain
// value (the window keeps a copy to put back on Cancel), usable headless when
// the user has switched the transfer dialog off. The window shows and edits it.

#include "data/DataDefs.h"
#include "projectdb/DbDataDefs.h"
#include "projectdb/FieldSelectorModel.h"
#include "projectdb/TransferOptions.h"
#include "shell/TypeDefs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class IOptsVisitor;
class TDataDict;
class TDBBaseData;
class TDbConnection;
class TQDDataModule;
class TUSIniFile;
class XmlElement;

// A drop-down list of the "Lith/Strat/Well Const." page: the sheets of one kind
// offered, "<none>" first, and the one chosen.
struct TOptsChoice {
    QString Name;          // the control's name, also its attribute in the options file ("cbLith")
    TQDData Tag = qdBase;  // the data kind it stands for (cbStrat: qdLithology)
    QString Caption;       // its group's caption ("Lithology")
    QStringList Items;
    int ItemIndex = -1;
    bool GroupVisible = true;

    QString Text() const;               // the chosen item, empty when none
    void SetText(const QString &text);  // chooses the item equal to text (ignoring case), else none
};

// A check list of the "Patterns/Symbols/Bitmaps" page.
struct TOptsCheckItem {
    QString Text;
    bool Checked = true;
};
struct TOptsCheckList {
    QString Name;  // "clbSymbols"
    TQDData Tag = qdBase;
    QString Caption;  // "Symbols"
    std::vector<TOptsCheckItem> Items;
    bool GroupVisible = true;
};

// The controls the visitors walk, in the order they are visited.
using TOptsControl = std::variant<TFieldSelectorModel *, TOptsCheckList *, TOptsChoice *>;

// The dialog that offers a transfer and the options window, for Execute.
struct TTransferDialogTexts {
    static const QString Title;  // "Transfer to Gantrelia"
    static const QString Instruction;
    static const QString Content;
    static const QString Expanded;
    static const QString Verification;  // "Do not show this dialog next time."
};
inline constexpr int kTransferRadioData = 300;      // "Base import on data file"
inline constexpr int kTransferRadioTemplate = 301;  // "Base import on XML template file"
inline constexpr int kTransferOptionsButton = 200;  // "Options"
inline constexpr int kTransferBackupButton = 201;   // "Backup"

class TGantreliaOptions : public TTransferOptions {
public:
    TGantreliaOptions();
    TGantreliaOptions(const TGantreliaOptions &) = default;
    TGantreliaOptions &operator=(const TGantreliaOptions &) = default;

    // --- The transfer driver's calls (in this order, once per write) ---
    // Attaches the module and the database, offers Fields (the Location
    // columns, "<add a new field>" and "<none>" first) to the Edit-Text grid
    // and runs the transfer dialog until OK or Cancel; True means transfer.
    // "Options" shows the options window through ShowOptionsWindow, "Backup"
    // backs the project database up. Without the dialog (ShowDialog off) the
    // answer is True at once.
    bool Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields) override;
    void ConvertQdDataList() override;
    void ClearUnusedLocFields() override;
    bool AddFieldsToDB(const QString &TableName, QStringList &Flds) override;
    TLocReplaceOpts LocReplaceOpts() const override { return ReplaceOpts; }
    TOptFieldMap OptFieldMap() const override { return FieldMap; }
    int Default_Symbol_Number() const override { return fSymbol_Number; }
    TColor Default_Symbol_Color() const override { return fSymbol_Color; }
    bool CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField) override;

    // --- What the window does with the options ---
    // Runs once: the template file name, the dip conventions, the Edit-Text
    // grid, the database's tracks, then the template (when UseTemplate) or
    // the data.
    void PrepareOptions();
    void FillEditTextGrid();
    void ReadOptionsFromData();
    // Loads an options file; False (after a "Data Load Failure" message,
    // nothing changed) when its root is not "GantreliaOptions". Raises
    // Exception when the file cannot be read or parsed.
    bool LoadOptions(const QString &FileName);
    // Writes the options file (an existing file is replaced). Raises Exception
    // when it cannot be written.
    void SaveOptions(const QString &FileName);
    // Loads the template named by OptionsFilename when that file exists; True
    // when it was loaded.
    bool LoadTemplateIfExists();
    // "Base options on XML template file" is now `checked`. When that changes
    // it after Execute attached the module, the template is loaded (when set
    // and the file exists) or the options are read from the data (when not).
    void UseTemplateChanged(bool checked);
    // One sheet never serves both the Lithology and the Stratigraphy table.
    void LithChanged();
    void StratChanged();
    // The Summary page.
    QStringList SummaryLines();
    // The add handlers of the Edit-Text grid and the track grids.
    bool AddLocationField(TFieldSelectorModel &Sender, QString &FieldName, QString &Description);
    bool AddNewTrack(TFieldSelectorModel &Sender, QString &FieldName, QString &Description);
    // The add handler that belongs to a grid.
    TGetFieldEvent AddFieldHandler(const TFieldSelectorModel &grid);

    void ApplyVisitor(IOptsVisitor &visitor);
    std::vector<TOptsControl> CtrlList();
    // The grid that answers for a data kind, or null.
    TFieldSelectorModel *GridForKind(TQDData kind);

    // True when the attached module's top depth is below its base depth, so
    // the depths could change sign (ReverseDepthSign).
    bool TopBelowBase() const;
    // The factor ConvertQdDataList would apply now.
    double DepthFactor() const;

    // [GANTRELIA] of the settings file.
    void ReadSettings(const TUSIniFile &ini);
    void WriteSettings(TUSIniFile &ini) const;

    // --- State (the window's controls) ---
    bool FirstTime = true;
    int fSymbol_Number = 14;
    TColor fSymbol_Color = 0;
    double ZConvFactor = 1;
    Pattern_Rec Pattern;
    std::vector<TLcFieldQd> NewTracks;  // track names added through a track grid
    std::vector<TLcFieldQd> LocFields;  // optional Location fields, new ones included
    TQDDataModule *MstrList = nullptr;  // not owned
    TDBBaseData *DB = nullptr;          // not owned
    int CurrInclination = 0;
    int NewInclination = 0;  // 0, 90 or 180

    TFieldSelectorModel ETGrd{dttUnknown};
    TFieldSelectorModel PDGrd{dttPData};
    TFieldSelectorModel IDGrd{dttIData};
    TFieldSelectorModel TDGrd{dttTData};
    TFieldSelectorModel ITGrd{dttIText};
    TFieldSelectorModel PTGrd{dttPText};

    TOptsChoice cbLith, cbStrat, cbAquifer, cbWellConst, cbOrientation, cbVectors, cbFractures;
    TOptsCheckList clbSymbols, clbPatterns, clbBitmaps;

    TLocReplaceOpts ReplaceOpts = lroUpdate;  // "If the Borehole Exists"
    TOptFieldMap FieldMap = ofmMap;           // the Edit-Text radio buttons
    bool MultiplyDepths = false;
    double DepthMultiplier = 1;
    // A top depth below the base depth turns every depth's sign, but only
    // when the user asks for it.
    bool ReverseDepthSign = false;

    bool StratVisible = true;           // "Stratigraphy" group and its bevel (as cbStrat.GroupVisible)
    bool DefaultPatternVisible = true;  // "Default Pattern" group
    bool LithPageVisible = true;        // "Lith/Strat/Well Const."
    bool PatternsPageVisible = true;    // "Patterns/Symbols/Bitmaps"
    bool SurveyPageVisible = true;      // "Survey"

    bool ShowDialog = true;    // the transfer dialog is shown at each transfer
    QString OptionsFilename;   // the template's file name
    bool UseTemplate = false;  // "Base options on XML template file"

    // Shows the options window modally (the window installs it); without it
    // "Options" only prepares the options.
    std::function<void()> ShowOptionsWindow;

private:
    // Shows or hides the "Stratigraphy" group, which offers the lithology
    // sheets a second time.
    void ShowStratigraphy(bool visible);
    // The pages shown after the controls were filled: Survey with the
    // orientation group, the other two when a list of theirs is shown.
    void SetPageVisibility(int comboListsShown, int checkListsShown);
};

// The field dictionary of a transfer.
std::unique_ptr<TDataDict> NewDataDict();

// The summary's text of a change of dip convention: empty when equal; raises
// Exception "Invalid Orientation Offset" for a current convention other than
// 0, 90 and 180.
QString DipChangeText(int current, int newValue);

// Per track type: the grid's element in the options file and its summary caption.
extern const std::array<const char *, 6> TrackGridElementNames;  // "OptionalFields", "IData", ...
extern const std::array<const char *, 6> TrackTypeCaptions;      // "Unknown", "Interval Data", ...
