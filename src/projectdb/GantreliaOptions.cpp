/*
 * Holds the choices for moving one Quendal module into a Gantrelia database and applies them to
 * the data. Execute stores the module and database, runs the opening dialog and has PrepareOptions
 * fill the controls from a template or from the data; ConvertQdDataList and AddFieldsToDB later
 * work through those stored pointers. Loading, saving, converting and summarising share one path:
 * a visitor sent by ApplyVisitor over the controls of CtrlList. The Edit-Text grid and the
 * stratigraphy choice are not in that list, so methods that need them handle them separately.
 * ConvertQdDataList changes the module in place, so a summary of the planned conversion has to
 * come before it.
 */
#include "projectdb/GantreliaOptions.h"

#include "data/DataLists.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/XmlDoc.h"
#include "platform/db/DbConnection.h"
#include "projectdb/BackupProjectDatabase.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/HxDD.h"
#include "projectdb/HxOptsVisitor.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/USIniFile.h"

#include <QFileInfo>

#include <algorithm>

const QString TTransferDialogTexts::Title = QStringLiteral("Transfer to Gantrelia");
const QString TTransferDialogTexts::Instruction =
    QStringLiteral("You are about to transfer this Quendal data to a Gantrelia database.");
const QString TTransferDialogTexts::Content = QStringLiteral(
    "Select OK to complete the transfer. You may also go to the Options dialog to control how some data is "
    "transferred or back up the Gantrelia database. Cancel stops the transfer and returns you to Quendal.");
const QString TTransferDialogTexts::Expanded = QStringLiteral(
    "Gantrelia and Quendal use their data in different ways.  There is not a one-to-one coorespondence between the "
    "two. You should be aware of the differences so as not to lose important data in the transfer.");
const QString TTransferDialogTexts::Verification = QStringLiteral("Do not show this dialog next time.");

// Indexed by track type, so the order has to follow the enumeration; LoadOptions takes the
// Edit-Text element's name from the dttUnknown entry.
const std::array<const char *, 6> TrackGridElementNames = {"OptionalFields", "IData", "IText",
                                                           "PData",          "PText", "TData"};
const std::array<const char *, 6> TrackTypeCaptions = {"Unknown",    "Interval Data", "Interval Text",
                                                       "Point Data", "Point Text",    "Time Interval Data"};

namespace {

const QString kSettingsSection = QStringLiteral("GANTRELIA");
const QString kRootName = QStringLiteral("GantreliaOptions");
const QString kDefaultOptionsFile = QStringLiteral("GantreliaOptions.xml");

// The "If the Borehole Exists" choices as the options file names them.
struct TReplaceOptsName {
    TLocReplaceOpts Opts;
    const char *Name;
};
// LoadOptions and SaveOptions both use this table, so a changed name would no longer match the
// options files already written.
constexpr std::array<TReplaceOptsName, 4> kReplaceOptsNames = {
    {{lroSkip, "Skip"}, {lroReplace, "Replace"}, {lroCreate, "CreateNew"}, {lroUpdate, "UpdateData"}}};

// The Edit-Text choices as the options file names them.
struct TFieldMapName {
    TOptFieldMap Map;
    const char *Name;
};
constexpr std::array<TFieldMapName, 3> kFieldMapNames = {
    {{ofmIgnore, "Ignore"}, {ofmComment, "Comments"}, {ofmMap, "Map"}}};

TOptsChoice MakeChoice(const char *name, TQDData tag, const char *caption)
{
    TOptsChoice choice;
    choice.Name = QString::fromLatin1(name);
    choice.Tag = tag;
    choice.Caption = QString::fromLatin1(caption);
    return choice;
}

TOptsCheckList MakeCheckList(const char *name, TQDData tag, const char *caption)
{
    TOptsCheckList list;
    list.Name = QString::fromLatin1(name);
    list.Tag = tag;
    list.Caption = QString::fromLatin1(caption);
    return list;
}

// The module's name without folder and without everything from its first
// dot on ("Bore-1.ldat8" becomes "Bore-1"); a leading dot stays.
QString BoreholeNameOf(const QString &moduleName)
{
    // The later of the two separators wins. With neither present both searches give -1, and the
    // name is taken from position 0.
    QString name = moduleName.mid(int(std::max(moduleName.lastIndexOf(u'/'), moduleName.lastIndexOf(u'\\'))) + 1);
    if (const int dot = int(name.indexOf(u'.')); dot > 0)
        name.remove(dot, 99);
    return name;
}

// The task dialog that opens a transfer, without its radio default and
// check mark (they follow the options at each showing).
MessageRequest TransferDialogRequest()
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = TTransferDialogTexts::Title;
    request.instruction = TTransferDialogTexts::Instruction;
    request.text = TTransferDialogTexts::Content;
    request.details = TTransferDialogTexts::Expanded;
    request.checkBoxText = TTransferDialogTexts::Verification;
    request.buttons = DialogButton::OK | DialogButton::Cancel;
    request.commandLinks = true;
    // The ids given here come back as the answer's result, which is how Execute tells the two
    // commands from OK and Cancel.
    request.commands = {{kTransferOptionsButton, QStringLiteral("Options"),
                         QStringLiteral("Edit the transfer options dialog.")},
                        {kTransferBackupButton, QStringLiteral("Backup"),
                         QStringLiteral("Backup the Gantrelia Database")}};
    request.radios = {{kTransferRadioData, QStringLiteral("Base import on data file")},
                      {kTransferRadioTemplate, QStringLiteral("Base import on XML template file")}};
    return request;
}

// Adds a target to the list of added ones (seeded with the grid's offered
// targets the first time); False when the list already holds the name.
bool AddTarget(std::vector<TLcFieldQd> &list, const TFieldSelectorModel &grid, const QString &fieldName,
               const QString &caption)
{
    // Added targets are text columns of 80 characters; AddFieldsToDB passes this size on when it
    // builds the new columns.
    const auto make = [](const QString &name, const QString &text) {
        TLcFieldQd field;
        field.FieldName = name;
        field.Caption = text;
        field.DataType = lfString;
        field.Size = 80;
        return field;
    };
    if (list.empty())
        for (const QString &item : grid.Items)
            if (!SameText(item, NoneEntry) && !SameText(item, AddFieldEntry) && !SameText(item, AddTrackEntry))
                list.push_back(make(item, QString()));
    if (std::any_of(list.begin(), list.end(),
                    [&fieldName](const TLcFieldQd &field) { return SameText(field.FieldName, fieldName); }))
        return false;
    list.push_back(make(fieldName, caption));
    return true;
}

// The value of the pair name=value of a list, and whether the list has one.
bool FindPair(const QStringList &pairs, const QString &name, QString &value)
{
    for (const QString &pair : pairs) {
        // The first equals sign splits the pair, so a value may itself contain one: "A=b=c" gives
        // the name "A" and the value "b=c". Texts without the sign are skipped.
        const int equals = int(pair.indexOf(u'='));
        if (equals >= 0 && SameText(pair.left(equals), name)) {
            value = pair.mid(equals + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

QString TOptsChoice::Text() const
{
    return ItemIndex >= 0 && ItemIndex < Items.size() ? Items[ItemIndex] : QString();
}

void TOptsChoice::SetText(const QString &text)
{
    // A text that is not among the items leaves -1, for which Text() answers an empty string;
    // LoadOptions turns that -1 into entry 0 for the stratigraphy.
    ItemIndex = -1;
    for (int i = 0; i < Items.size(); ++i)
        if (SameText(Items[i], text)) {
            ItemIndex = i;
            return;
        }
}

TGantreliaOptions::TGantreliaOptions()
    : cbLith(MakeChoice("cbLith", qdLithology, "Lithology")),
      cbStrat(MakeChoice("cbStrat", qdLithology, "Stratigraphy")),
      cbAquifer(MakeChoice("cbAquifer", qdWaterLevel, "Water Levels")),
      cbWellConst(MakeChoice("cbWellConst", qdWellConstruction, "Well Construction")),
      cbOrientation(MakeChoice("cbOrientation", qdOrientation, "Orientation")),
      cbVectors(MakeChoice("cbVectors", qdTadpole, "Vectors")),
      cbFractures(MakeChoice("cbFractures", qdFracture, "Fractures")),
      clbSymbols(MakeCheckList("clbSymbols", qdSymbol, "Symbols")),
      clbPatterns(MakeCheckList("clbPatterns", qdFill, "Patterns")),
      clbBitmaps(MakeCheckList("clbBitmaps", qdBitmap, "Bitmaps"))
{
    ETGrd.fAddStr = AddFieldEntry;
    TSymbolRec symbol;
    symbol.SetToDefault();
    fSymbol_Number = symbol.Number();
    fSymbol_Color = symbol.Color();
    Pattern.SetToDefault();
}

// ---------------------------------------------------------------------------
// The driver's calls
// ---------------------------------------------------------------------------

bool TGantreliaOptions::Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields)
{
    // Both objects are borrowed and the pointers stay set after the return, so the module and the
    // database must outlive the later calls that work through them, such as ConvertQdDataList and
    // AddFieldsToDB.
    MstrList = &TheList;
    DB = &aDB;
    ETGrd.Items = Fields;
    ETGrd.fAddStr = AddFieldEntry;

    bool transfer = true;
    // With the dialog switched off the transfer goes ahead unasked, using the stored settings.
    if (ShowDialog) {
        MessageRequest request = TransferDialogRequest();
        for (;;) {
            // Set again in each round, because the options window or the previous answer may have
            // changed UseTemplate and ShowDialog since the request was built.
            request.defaultRadio = UseTemplate ? kTransferRadioTemplate : kTransferRadioData;
            request.checkBoxChecked = !ShowDialog;
            const MessageAnswer answer = uiServices().ask(request);
            // An answer that carries neither radio id leaves the earlier choice standing.
            if (answer.radio == kTransferRadioData || answer.radio == kTransferRadioTemplate)
                UseTemplate = answer.radio == kTransferRadioTemplate;
            // Taken over before the result is looked at, so the check mark counts even when the
            // user then cancels. The running loop does not test ShowDialog, so ticking it along
            // with Options or Backup still brings the dialog back.
            ShowDialog = !answer.checkBoxChecked;

            if (answer.result == kTransferOptionsButton) {
                if (ShowOptionsWindow)
                    ShowOptionsWindow();
                else if (FirstTime)
                    PrepareOptions();
            } else if (answer.result == kTransferBackupButton) {
                // After the backup the loop shows the dialog again. Without a connection the
                // database name is passed as an empty string.
                BackupProjectDatabase(DB->Folder(),
                                      DB->Conn ? DB->Conn->Params().Value(QStringLiteral("Database")) : QString());
            } else {
                // Results other than the two commands end the loop, and of these just OK lets the
                // transfer go on.
                transfer = answer.result == mrOk;
                break;
            }
        }
    }
    // Covers the user who never opened the options, and the run without a dialog. PrepareOptions
    // clears FirstTime, so choices already made are not overwritten here.
    if (transfer && FirstTime)
        PrepareOptions();
    return transfer;
}

// Rescales the stored module in place, so a second call on the same module would apply the
// multiplier twice. With a multiplier of 0.5, ReverseDepthSign set, top 100 and base 20, the
// factor becomes -0.5 and the depths -50 and -10; an elevation of 10 becomes 5.
void TGantreliaOptions::ConvertQdDataList()
{
    if (!MstrList)
        return;
    TQDDataModule &module = *MstrList;
    ZConvFactor = MultiplyDepths ? DepthMultiplier : 1;
    module.Name = BoreholeNameOf(module.Name);
    // Elevation and collar take the multiplier before the sign may be turned: the reversal
    // concerns depths along the hole, not the heights of its top.
    module.Elevation *= ZConvFactor;
    module.Collar *= ZConvFactor;
    // Has to be asked before the two depths are multiplied: afterwards the top is no longer
    // greater than the base and the reversal would be missed.
    if (TopBelowBase() && ReverseDepthSign)
        ZConvFactor = -ZConvFactor;
    module.TopDepth *= ZConvFactor;
    module.BaseDepth *= ZConvFactor;

    TConvertOptsVisitor visitor(*this);
    visitor.WrkList = MstrList;
    visitor.CurrInclination = CurrInclination;
    visitor.NewInclination = NewInclination;
    visitor.ZConvFactor = ZConvFactor;
    // The Edit-Text grid is not in CtrlList, so ApplyVisitor would pass it by.
    visitor.Visit(ETGrd);
    ApplyVisitor(visitor);
    // The lists no control decided on are written too, in the same units.
    if (ZConvFactor != 1)
        for (int i = 0; i < module.Count(); ++i)
            if (TBaseDataList *list = module.Items(i); !visitor.Converted.contains(list))
                list->ConvertDepths(ZConvFactor);
}

void TGantreliaOptions::ClearUnusedLocFields()
{
    // Runs from the back so that an erase does not shift the entries still to be looked at. A
    // field no grid row names counts as included and stays.
    for (size_t i = LocFields.size(); i-- > 0;)
        if (!ETGrd.CheckIncludeField(LocFields[i].FieldName))
            LocFields.erase(LocFields.begin() + std::ptrdiff_t(i));
}

bool TGantreliaOptions::AddFieldsToDB(const QString &TableName, QStringList &Flds)
{
    if (!DB || !DB->Conn)
        return false;
    TDbConnection &conn = *DB->Conn;
    // Opening the table is not guarded: a table the database lacks is the
    // caller's failure.
    const QString table = conn.RequireTable(TableName);
    TDbQuery query(conn);
    // The query serves to learn the table's column names; the row itself is not read.
    query.SetSQL(conn.Profile().SelectFirstRow(table));
    query.Open();
    QStringList existing;
    for (int i = 0; i < query.FieldCount(); ++i)
        existing << query.FieldName(i);

    TLcFieldsQd missing;
    for (const TLcFieldQd &field : LocFields) {
        QString column;
        if (!FindPair(Flds, field.FieldName, column)) {
            column = field.FieldName;
            Flds << field.Caption + u'=' + field.FieldName;
        }
        missing.Add(column, field.Caption, lfString, field.Size);
    }
    try {
        // A name the engine cannot quote fails here, before anything is changed.
        const QStringList statements = missing.AddFieldStatements(conn.Profile(), table, existing);
        // False also means that there was nothing to add, not just that the change failed; True is
        // returned solely after a commit.
        if (statements.isEmpty())
            return false;
        TDbTransaction transaction(conn);
        for (const QString &statement : statements)
            conn.ExecSQL(statement);
        // Reached after the last statement has run; an exception from an earlier one skips the
        // commit and is reported below.
        transaction.Commit();
        return true;
    } catch (const Exception &e) {
        ErrorObj().ReportError(esError, QStringLiteral("Error Adding Fields to '") + TableName + u'\'', e.Message(),
                               -1);
        return false;
    }
}

bool TGantreliaOptions::CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField)
{
    // Kinds without a mapping grid, such as lithology or symbols, are answered as transferred
    // under their own name.
    if (const TFieldSelectorModel *grid = GridForKind(QdType))
        return grid->CheckIncludeField(QdField, HxField);
    HxField = QdField;
    return true;
}

// ---------------------------------------------------------------------------
// Filling the options
// ---------------------------------------------------------------------------

void TGantreliaOptions::PrepareOptions()
{
    // A file name from the settings goes before the project folder's default. It must be settled
    // before LoadTemplateIfExists, which answers False for an empty name.
    if (OptionsFilename.isEmpty() && DB)
        OptionsFilename = DB->Folder() + u'/' + kDefaultOptionsFile;
    // Cleared ahead of the loading steps, since LoadOptions sets NewInclination from the template
    // and a later reset would lose it.
    CurrInclination = 0;
    NewInclination = 0;
    FillEditTextGrid();
    TInitCtrlOptsVisitor init(*this);
    init.Connection = DB ? DB->Conn : nullptr;
    ApplyVisitor(init);
    // A template that is missing or of another kind leaves the data's choices.
    if (!UseTemplate || !LoadTemplateIfExists())
        ReadOptionsFromData();
    FirstTime = false;
}

// Makes one row per edit-text entry and preselects those whose name the database already offers.
// With "Driller" and "Remarks" in the data and "DRILLER" offered, the first row is included with
// the target "Driller" and the second stays excluded without one. Items must be filled beforehand,
// as Execute does.
void TGantreliaOptions::FillEditTextGrid()
{
    ETGrd.Rows.clear();
    if (MstrList)
        for (TBaseDataList *list : MstrList->FindDataLists({qdText}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto *entry = dynamic_cast<const TEditData *>(list->Items(i));
                if (!entry)
                    continue;
                TSelectorRow row;
                row.QdField = entry->FieldName;
                if (ETGrd.Offers(entry->FieldName)) {
                    row.HxField = entry->FieldName;
                    row.Include = true;
                }
                ETGrd.Rows.push_back(row);
            }
    // The count includes the caption row, so 2 leaves one blank data row to show.
    if (ETGrd.Rows.empty())
        ETGrd.SetRowCount(2);
}

void TGantreliaOptions::ReadOptionsFromData()
{
    TReadQdDataOptsVisitor visitor(*this);
    visitor.WrkList = MstrList;
    ApplyVisitor(visitor);
    ShowStratigraphy(cbLith.GroupVisible);
    if (cbLith.GroupVisible) {
        // With two lithology sheets or more the second is offered as the
        // stratigraphy.
        cbStrat.Items = cbLith.Items;
        // Entry 0 stands for no sheet, so three items mean two sheets: index 2 is the second of
        // them. With a single sheet there are two items and the stratigraphy stays at 0.
        cbStrat.ItemIndex = cbStrat.Items.size() >= 3 ? 2 : 0;
    }
    // Comes after the visitor has run, because its two counters and the visibility of the
    // orientation group are results of that pass.
    SetPageVisibility(visitor.CbxEnabedCntr, visitor.ClbEnabedCntr);
}

void TGantreliaOptions::ShowStratigraphy(bool visible)
{
    StratVisible = visible;
    cbStrat.GroupVisible = visible;
}

// The lithology and patterns pages appear when at least one of their lists is shown; the survey
// page depends on the orientation choice alone.
void TGantreliaOptions::SetPageVisibility(int comboListsShown, int checkListsShown)
{
    SurveyPageVisible = cbOrientation.GroupVisible;
    LithPageVisible = comboListsShown > 0;
    PatternsPageVisible = checkListsShown > 0;
}

bool TGantreliaOptions::LoadOptions(const QString &FileName)
{
    const XmlDoc doc = XmlDoc::fromFile(FileName);
    const XmlElement root = doc.root();
    // The root's name is tested before an option is touched, so a file of another kind leaves the
    // present choices as they were.
    if (root.nameString() != kRootName) {
        MessageRequest request;
        request.kind = MessageKind::Error;
        request.caption = QStringLiteral("Data Load Failure");
        request.text =
            Format(QStringLiteral("The file \"%s\" is not in the correct format (GantreliaOptions)."), {FileName});
        request.buttons = DialogButton::OK;
        uiServices().ask(request);
        return false;
    }

    // Without this element the current symbol is kept. The text holds number and colour parted by
    // a slash, the form SaveOptions writes.
    if (const XmlElement symbol = root.child("DefaultSymbol"); symbol && symbol.child("Symbol")) {
        TSymbolRec rec;
        rec.SetToDefault();
        rec.SetSymbol(symbol.childText("Symbol").toString(), u'/');
        fSymbol_Number = rec.Number();
        fSymbol_Color = rec.Color();
    }
    if (const XmlElement pattern = root.child("DefaultPattern")) {
        if (const XmlValue text = pattern.childText("Pattern"); text.present())
            Pattern.SetPattern(text.toString());
        else
            Pattern.SetToDefault();
    }
    if (const XmlElement handling = root.child("DuplicateBoreholeHandling")) {
        const QString action = handling.childText("Action").toString(QStringLiteral("CreateNew"));
        // Stands when the loop finds no match, so an unknown word means updating, whereas an
        // absent Action is read as "CreateNew" and an absent element keeps the current choice.
        ReplaceOpts = lroUpdate;
        for (const TReplaceOptsName &entry : kReplaceOptsNames)
            if (SameText(action, QLatin1String(entry.Name)))
                ReplaceOpts = entry.Opts;
    }

    TReadNodeOptsVisitor visitor(*this);
    visitor.WrkNode = root;
    if (const XmlElement fields = root.child(TrackGridElementNames[dttUnknown])) {
        const QString action = fields.childText("Action").toString(QStringLiteral("Ignore"));
        // An unknown word ends as mapping, an absent Action as "Ignore". The grid's rows are read
        // just when the element exists; otherwise they stay as FillEditTextGrid left them.
        FieldMap = ofmMap;
        for (const TFieldMapName &entry : kFieldMapNames)
            if (SameText(action, QLatin1String(entry.Name)))
                FieldMap = entry.Map;
        visitor.Visit(ETGrd);
    }

    NewInclination = root.childText("Inclination").toInt(0);
    DepthMultiplier = root.childText("DepthMultiplier").toDouble(1);
    // The switch has no element of its own in the file: a multiplier of 0.3048 turns it on, a
    // missing one reads as 1 and turns it off. SaveOptions matches this by writing the multiplier
    // solely when it has an effect.
    MultiplyDepths = DepthMultiplier != 1;

    ApplyVisitor(visitor);
    ShowStratigraphy(cbLith.GroupVisible);
    if (cbLith.GroupVisible) {
        // Has to follow the visitor pass, which settles the lithology items copied here.
        cbStrat.Items = cbLith.Items;
        int strat = 0;
        if (!visitor.StratDefault.isEmpty()) {
            cbStrat.SetText(visitor.StratDefault);
            strat = std::max(cbStrat.ItemIndex, 0);
        }
        // One sheet cannot serve as both. With lithology at 1, a stored stratigraphy found at 2
        // stays 2, one found at 1 falls back to 0, and a name no longer in the list was already
        // turned from -1 into 0.
        cbStrat.ItemIndex = strat == cbLith.ItemIndex ? 0 : strat;
    }
    SetPageVisibility(visitor.CbxEnabedCntr, visitor.ClbEnabedCntr);
    return true;
}

void TGantreliaOptions::SaveOptions(const QString &FileName)
{
    XmlDoc doc;
    XmlElement root = doc.resetRoot(kRootName.toUtf8().constData());
    root.appendChild("DefaultSymbol")
        .appendTextChild("Symbol", Format(QStringLiteral("%d/%d"), {fSymbol_Number, int(fSymbol_Color)}));
    root.appendChild("DefaultPattern").appendTextChild("Pattern", Pattern.AsString());
    for (const TReplaceOptsName &entry : kReplaceOptsNames)
        if (entry.Opts == ReplaceOpts)
            root.appendChild("DuplicateBoreholeHandling").appendTextChild("Action", entry.Name);
    // Fifteen significant digits let a decimal factor such as 0.3048 come back from the file as it
    // was entered.
    if (MultiplyDepths && DepthMultiplier != 1)
        root.appendTextChild("DepthMultiplier", QString::number(DepthMultiplier, 'g', 15));
    root.appendTextChild("Inclination", XmlIntText(NewInclination));

    TWriteOptsVisitor visitor(*this);
    visitor.WrkNode = root;
    // Called separately, since CtrlList does not hold the Edit-Text grid; without it the mapping
    // of the entries would be missing from the file.
    visitor.Visit(ETGrd);
    ApplyVisitor(visitor);
    doc.saveFile(FileName);
}

bool TGantreliaOptions::LoadTemplateIfExists()
{
    // A missing file is answered quietly with False, while an existing one of the wrong kind makes
    // LoadOptions show its message first.
    if (OptionsFilename.isEmpty() || !QFileInfo(OptionsFilename).isFile())
        return false;
    return LoadOptions(OptionsFilename);
}

void TGantreliaOptions::UseTemplateChanged(bool checked)
{
    if (checked == UseTemplate)
        return;
    // Kept even when no module is set yet, so that PrepareOptions later follows the choice.
    UseTemplate = checked;
    if (!MstrList)
        return;
    // Either way the controls are filled anew and manual changes may be replaced. Where no
    // template can be loaded, the present choices remain.
    if (checked)
        LoadTemplateIfExists();
    else
        ReadOptionsFromData();
}

// Together with StratChanged keeps lithology and stratigraphy off the same sheet, the last choice
// winning: picking entry 2 here while the stratigraphy is at 2 sends the stratigraphy back to 0.
void TGantreliaOptions::LithChanged()
{
    if (cbStrat.ItemIndex == cbLith.ItemIndex)
        cbStrat.ItemIndex = 0;
}

void TGantreliaOptions::StratChanged()
{
    if (cbLith.ItemIndex == cbStrat.ItemIndex)
        cbLith.ItemIndex = 0;
}

// ---------------------------------------------------------------------------
// The summary
// ---------------------------------------------------------------------------

QStringList TGantreliaOptions::SummaryLines()
{
    // The heading alone would leave the user guessing which borehole goes to
    // the database: the module written is named under it.
    QStringList lines{QStringLiteral("Files to Import:")};
    if (MstrList && !MstrList->Name.isEmpty())
        lines << QStringLiteral("  - ") + MstrList->Name;
    lines << QString();
    static const std::array<std::pair<TLocReplaceOpts, const char *>, 4> handling = {
        {{lroSkip, "Skip"}, {lroReplace, "Replace Existing"}, {lroCreate, "Create New"}, {lroUpdate, "Update Data"}}};
    for (const auto &[opts, text] : handling)
        if (opts == ReplaceOpts)
            lines << QStringLiteral("Duplicate Borehole Handling: ") + QLatin1String(text);

    // Worked out afresh rather than taken from ZConvFactor, which ConvertQdDataList sets later.
    // After that conversion a reversed hole no longer has its top below its base, so the sign
    // reported would differ.
    if (const double factor = DepthFactor(); factor != 1) {
        const QString number = QString::number(factor, 'g', 10);
        lines << (TopBelowBase() && ReverseDepthSign
                      ? Format(QStringLiteral("Depths will be multiplied by %s (the top depth is below the base "
                                              "depth)."),
                               {number})
                      : Format(QStringLiteral("Depths will be multiplied by %s."), {number}));
    }

    const bool anyIncluded =
        std::any_of(ETGrd.Rows.begin(), ETGrd.Rows.end(), [](const TSelectorRow &row) { return row.Include; });
    // With no row ticked the items are reported as ignored, whatever FieldMap says.
    if (anyIncluded) {
        static const std::array<const char *, 3> verbs = {"Ignored",
                                                          "Added to Comments:", "Mapped to Optional Fields:"};
        // The texts are indexed by FieldMap, so their order must stay that of the enumeration:
        // ignore, comment, map.
        lines << QStringLiteral("Edit Text items will be ") + QLatin1String(verbs[size_t(FieldMap)]);
        if (FieldMap != ofmIgnore)
            for (const TSelectorRow &row : ETGrd.Rows)
                if (row.Include)
                    lines << (FieldMap == ofmComment
                                  ? QStringLiteral("  - \"%1\"").arg(row.QdField)
                                  : QStringLiteral("  - \"%1\" save to \"%2\"").arg(row.QdField, row.HxField));
        lines << QString();
    } else {
        lines << QStringLiteral("Edit Text items will be Ignored.");
    }

    TSummarizeOptsVisitor visitor(*this);
    visitor.Status = &lines;
    visitor.CurrInclination = CurrInclination;
    visitor.NewInclination = NewInclination;
    ApplyVisitor(visitor);
    // Called once the last control has been visited and before the lines are returned, as the
    // visitor writes into them through Status.
    visitor.Finish();
    return lines;
}

// ---------------------------------------------------------------------------
// Added targets
// ---------------------------------------------------------------------------

bool TGantreliaOptions::AddLocationField(TFieldSelectorModel &Sender, QString &FieldName, QString &Description)
{
    // The name is cleaned in place, so SetRow puts the cleaned form into the grid's items and the
    // row. False, for a name already taken, makes SetRow clear the row.
    FieldName = CleanIdentifier(FieldName);
    return AddTarget(LocFields, Sender, FieldName, Description);
}

bool TGantreliaOptions::AddNewTrack(TFieldSelectorModel &Sender, QString &FieldName, QString &Description)
{
    return AddTarget(NewTracks, Sender, FieldName, Description);
}

TGetFieldEvent TGantreliaOptions::AddFieldHandler(const TFieldSelectorModel &grid)
{
    // Compared by address: a copy of the Edit-Text grid would get the track handler. Both handlers
    // hold this object's pointer and must not be called after it is gone.
    if (&grid == &ETGrd)
        return [this](TFieldSelectorModel &sender, QString &name, QString &description) {
            return AddLocationField(sender, name, description);
        };
    return [this](TFieldSelectorModel &sender, QString &name, QString &description) {
        return AddNewTrack(sender, name, description);
    };
}

// ---------------------------------------------------------------------------
// The controls
// ---------------------------------------------------------------------------

void TGantreliaOptions::ApplyVisitor(IOptsVisitor &visitor)
{
    // The overload of Visit follows from the control's own type, so a new kind of control needs
    // one in the visitor interface.
    for (const TOptsControl &control : CtrlList())
        std::visit([&visitor](auto *item) { visitor.Visit(*item); }, control);
}

// The order here is the order of the visits. The stratigraphy choice is left out because
// ReadOptionsFromData and LoadOptions derive its items from the lithology afterwards. The pointers
// lead to members of this object and are valid as long as it lives.
std::vector<TOptsControl> TGantreliaOptions::CtrlList()
{
    return {&PDGrd,       &IDGrd,         &PTGrd,     &ITGrd,       &TDGrd,      &cbLith,      &cbAquifer,
            &cbWellConst, &cbOrientation, &cbVectors, &cbFractures, &clbSymbols, &clbPatterns, &clbBitmaps};
}

TFieldSelectorModel *TGantreliaOptions::GridForKind(TQDData kind)
{
    switch (kind) {
    case qdText:
        return &ETGrd;
    case qdPoint:
        return &PDGrd;
    case qdInterval:
        return &IDGrd;
    case qdTmInterval:
        return &TDGrd;
    case qdIntervalText:
        return &ITGrd;
    case qdPointText:
        return &PTGrd;
    default:
        return nullptr;
    }
}

bool TGantreliaOptions::TopBelowBase() const
{
    // Without a module, or with equal depths, the answer is False and no sign is turned.
    return MstrList && MstrList->TopDepth > MstrList->BaseDepth;
}

// Follows the same rule as ConvertQdDataList, without changing data; the two must be kept in step
// or the summary would announce another factor than the one applied.
double TGantreliaOptions::DepthFactor() const
{
    const double factor = MultiplyDepths ? DepthMultiplier : 1;
    return TopBelowBase() && ReverseDepthSign ? -factor : factor;
}

void TGantreliaOptions::ReadSettings(const TUSIniFile &ini)
{
    // With no stored setting the dialog is shown and the import is based on the data file.
    ShowDialog = ini.ReadBool(kSettingsSection, QStringLiteral("ShowHxOptionsDlg"), true);
    OptionsFilename = ini.ReadString(kSettingsSection, QStringLiteral("OptionsFilename"), QString());
    UseTemplate = ini.ReadBool(kSettingsSection, QStringLiteral("UseTemplate"), false);
}

void TGantreliaOptions::WriteSettings(TUSIniFile &ini) const
{
    ini.WriteBool(kSettingsSection, QStringLiteral("ShowHxOptionsDlg"), ShowDialog);
    ini.WriteString(kSettingsSection, QStringLiteral("OptionsFilename"), OptionsFilename);
    ini.WriteBool(kSettingsSection, QStringLiteral("UseTemplate"), UseTemplate);
}

std::unique_ptr<TDataDict> NewDataDict()
{
    return std::make_unique<TDataDict>();
}

// Names the formula that takes a dip from one orientation convention to another. The texts agree
// along different ways: a dip of 30 under 0 becomes 120 under 90, and then 90 - 120 = -30 under
// 180, the same as going from 0 to 180 directly. Equal values give an empty text before the
// current one is checked.
QString DipChangeText(int current, int newValue)
{
    if (current == newValue)
        return {};
    switch (current) {
    case 0:
        // Just one new value is tested in each case and others take the second text, so callers
        // should pass 0, 90 or 180.
        return newValue == 90 ? QStringLiteral("new Dip = Dip + 90°") : QStringLiteral("new Dip = -1 * Dip");
    case 90:
        return newValue == 0 ? QStringLiteral("new Dip = Dip - 90°") : QStringLiteral("new Dip = 90° - Dip");
    case 180:
        return newValue == 0 ? QStringLiteral("new Dip = -1 * Dip") : QStringLiteral("new Dip = 90° - Dip");
    default:
        throw Exception(QStringLiteral("Invalid Orientation Offset"));
    }
}
