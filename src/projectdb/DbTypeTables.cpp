/*
 * Turns type names into the ids of the lookup tables and settles pattern conflicts between those
 * tables and the program's keyword list. A table object holds one query on its lookup table,
 * opened on first use and re-read after each write, and the methods work on the row that
 * LocateName has moved to. When a layer name has different patterns on the two sides, the chooser
 * kept in AppContext is asked. Its answer is remembered in the table object, so the order in which
 * names arrive decides which of them is asked about.
 */
#include "projectdb/DbTypeTables.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbLoaderState.h"
#include "resources/Key99.h"

#include <utility>

namespace {

// Without a window the database keeps its value, for every further name.
class HeadlessPatternChooser : public TPatternChooser {
public:
    // Setting forAll makes AskUser switch AskToReplace off, so one table object puts one question
    // here and later conflicts follow the same answer.
    TPatternChoice Choose(const TPatternChoiceRequest &, bool &forAll) override
    {
        forAll = true;
        return TPatternChoice::UseDatabase;
    }
};

struct PatternChooserSlot {
    std::unique_ptr<TPatternChooser> chooser;
};

PatternChooserSlot &chooserSlot()
{
    return AppContext::instance().service<PatternChooserSlot>();
}

// The index of a name in a name table (without regard to case); 0, the
// "Unknown" entry, when it is in none.
template <std::size_t N>
int IndexOfTableName(const std::array<const char *, N> &names, const QString &name)
{
    // The position is cast to an enum and also used in the parallel name arrays, so their orders
    // must agree: "lithology" gives 3, and LayerTypeTableNames[3] is "LithType".
    for (std::size_t i = 0; i < N; ++i)
        if (SameText(QString::fromLatin1(names[i]), name))
            return int(i);
    return 0;
}

// The pattern columns of a layer lookup table, in the order of Pattern_Rec.
const QString kPatternTypeId = QStringLiteral("PatternTypeId");
const QString kPatternSize = QStringLiteral("PatternSize");
const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kPatternThick = QStringLiteral("PatternThick");
const QString kName = QStringLiteral("Name");

}  // namespace

// Takes ownership and destroys the chooser that was in place, so pointers handed out earlier by
// PatternChooser end here. A null chooser brings the headless one back on the next question.
void SetPatternChooser(std::unique_ptr<TPatternChooser> chooser)
{
    chooserSlot().chooser = std::move(chooser);
}

TPatternChooser *PatternChooser()
{
    PatternChooserSlot &slot = chooserSlot();
    if (!slot.chooser)
        slot.chooser = std::make_unique<HeadlessPatternChooser>();
    return slot.chooser.get();
}

void FreePatternChooser()
{
    // Asking has first keeps a transfer that put no question from reaching for the slot at all.
    if (AppContext::instance().has<PatternChooserSlot>() && chooserSlot().chooser)
        chooserSlot().chooser->FreeWindow();
}

// ---------------------------------------------------------------------------
// TDBTypeTbl
// ---------------------------------------------------------------------------

TDBTypeTbl::TDBTypeTbl(TDbConnection &aConn, const QString &TableName)
    : fConn(aConn), fTableName(TableName), qryType(std::make_unique<TDbQuery>(aConn))
{
}

TDBTypeTbl::~TDBTypeTbl() = default;

// The statement must deliver the type id as its first column, because CurrentId and the row
// editors take field 0 for the key.
void TDBTypeTbl::SetLookup(const QString &lookupTable, TDbSelect select)
{
    fLookupTable = lookupTable;
    qryType->SetSelect(std::move(select));
}

void TDBTypeTbl::OpenIfNeeded()
{
    if (!qryType->Active())
        qryType->Open();
}

// Needed after every write to the lookup table, since the open query still shows the rows as they
// were. The current row is lost, so take its id beforehand or locate the name again.
void TDBTypeTbl::Refresh()
{
    qryType->Close();
    qryType->Open();
}

bool TDBTypeTbl::LocateName(const QString &name)
{
    OpenIfNeeded();
    // A name in its own letter case first: types whose names differ only in
    // case are kept apart.
    for (qryType->First(); !qryType->Eof(); qryType->Next())
        if (qryType->Field(kName).AsString() == name)
            return true;
    // Reached when no row has the exact spelling: "sand" then finds "Sand". When both rows exist,
    // the loop above has already picked the one with the same letter case.
    return qryType->Locate(kName, name);
}

// Valid only after LocateName returned true, as it reads whatever row the query stands on.
int TDBTypeTbl::CurrentId() const
{
    return int(qryType->Field(0).AsInteger());
}

int TDBTypeTbl::FindId(const QString &name)
{
    return LocateName(name) ? CurrentId() : -1;
}

// ---------------------------------------------------------------------------
// TDBTrackTbl
// ---------------------------------------------------------------------------

TDBTrackTbl::TDBTrackTbl(TDbConnection &aConn, const QString &TableName) : TDBTypeTbl(aConn, TableName)
{
    // A name outside the table gives 0, so the lookup table would be called "UnknownType". For
    // "Point" the result is 3, the table "PointType" and the id column "PointTypeId".
    fTrackType = TDataTrackType(IndexOfTableName(TrackTableNames, TableName));
    const QString track = QString::fromLatin1(TrackTableNames[fTrackType]);
    const QString lookup = track + QStringLiteral("Type");
    SetLookup(lookup, TDbSelect(lookup, {track + QStringLiteral("TypeId"), kName}).OrderBy(kName));
}

int TDBTrackTbl::GetTypeId(const QString &Keyword)
{
    if (LocateName(Keyword))
        return CurrentId();
    TDbRowEditor row(fConn, fLookupTable, QString::fromLatin1(TrackTableNames[fTrackType]) + QStringLiteral("TypeId"));
    row.BeginInsert();
    row.SetValue(kName, Keyword);
    row.Post();
    Refresh();
    // The new id is found by reading the table again under the same name, not taken from the
    // insert, hence the Refresh before it.
    return FindId(Keyword);
}

// ---------------------------------------------------------------------------
// TDBLayerTbl
// ---------------------------------------------------------------------------

TDBLayerTbl::TDBLayerTbl(TDbConnection &aConn, const QString &TableName) : TDBTypeTbl(aConn, TableName)
{
    fLayerType = TLayerTrackType(IndexOfTableName(LayerTableNames, TableName));
    const QString lookup = QString::fromLatin1(LayerTypeTableNames[fLayerType]);
    // Without a column list the statement brings the pattern columns that exist, which ReadPattern
    // then tests one by one. The id is taken to be the first of them.
    SetLookup(lookup, TDbSelect(lookup).OrderBy(kName));
}

bool TDBLayerTbl::IsPictureTable() const
{
    return SameText(fTableName, QStringLiteral("Bitmap"));
}

bool TDBLayerTbl::IsSettled(const QString &name) const
{
    return StayTheSame.contains(name, Qt::CaseInsensitive);
}

// Needs a successful LocateName first. Starting from the default pattern matters for the
// comparison with the keyword's pattern: a missing column counts as its default value, not as
// leftovers of an earlier row.
void TDBLayerTbl::ReadPattern(Pattern_Rec &Pattern) const
{
    Pattern.SetToDefault();
    const auto has = [this](const QString &column) { return qryType->HasField(column); };
    if (has(kPatternTypeId))
        Pattern.Number = int(qryType->Field(kPatternTypeId).AsInteger());
    if (has(kPatternSize))
        Pattern.Size = qryType->Field(kPatternSize).AsFloat();
    if (has(kBackground))
        Pattern.Background = TColor(qryType->Field(kBackground).AsInteger());
    if (has(kForeground))
        Pattern.Foreground = TColor(qryType->Field(kForeground).AsInteger());
    if (has(kPatternThick))
        Pattern.Thickness = int(qryType->Field(kPatternThick).AsInteger());
}

namespace {

// Sets a column the lookup table has; the picture lookup table may lack the
// pattern and legend columns, which are then left out.
void SetIfPresent(TDbRowEditor &row, const QString &column, const QVariant &value)
{
    if (row.HasColumn(column))
        row.SetValue(column, value);
}

void SetPatternColumns(TDbRowEditor &row, const Pattern_Rec &pattern)
{
    SetIfPresent(row, kPatternTypeId, pattern.Number);
    SetIfPresent(row, kPatternSize, pattern.Size);
    SetIfPresent(row, kBackground, qint64(pattern.Background));
    SetIfPresent(row, kForeground, qint64(pattern.Foreground));
    SetIfPresent(row, kPatternThick, pattern.Thickness);
}

}  // namespace

// Takes the id as an argument because the query's position is gone after the Refresh, which in
// turn lets a later ReadPattern see the new pattern.
void TDBLayerTbl::WritePattern(int id, const Pattern_Rec &Pattern)
{
    TDbRowEditor row(fConn, fLookupTable, qryType->FieldName(0));
    row.BeginEdit(id);
    SetPatternColumns(row, Pattern);
    row.Post();
    Refresh();
}

int TDBLayerTbl::InsertRow(const QString &name, const Pattern_Rec &Pattern)
{
    OpenIfNeeded();
    // The new row goes behind the existing ones: with 7 types in the table it gets 8. The count
    // must be taken before the insert.
    const int gValue = qryType->RecordCount() + 1;
    TDbRowEditor row(fConn, fLookupTable, qryType->FieldName(0));
    row.BeginInsert();
    row.SetValue(kName, name);
    SetPatternColumns(row, Pattern);
    SetIfPresent(row, QStringLiteral("FillPercent"), 100);
    SetIfPresent(row, QStringLiteral("Density"), 1.0);
    SetIfPresent(row, GValueColumn(), gValue);
    SetIfPresent(row, QStringLiteral("ShowInLegend"), true);
    row.Post();
    Refresh();
    return FindId(name);
}

bool TDBLayerTbl::AskUser(const QString &name, const QString &quendalButton, const Pattern_Rec &dbPattern,
                          const Pattern_Rec &qdPattern, TPatternChoice &choice)
{
    TPatternChoiceRequest request;
    request.Caption = QStringLiteral("Choose which value to use for: \"") + fTableName + u'"';
    request.QuendalButton = quendalButton;
    request.KeywordName = name;
    request.DatabasePattern = dbPattern;
    request.QuendalPattern = qdPattern;
    bool forAll = false;
    choice = PatternChooser()->Choose(request, forAll);
    if (choice == TPatternChoice::Cancel) {
        // The remembered answers stay as they were, and the callers leave both sides of this
        // conflict unchanged.
        CancelImport = true;
        return false;
    }
    AskToReplace = !forAll;
    return true;
}

// Used when writing to the database. An unknown name is inserted with the keyword's pattern; a
// known one keeps its id, and at most its pattern is replaced.
int TDBLayerTbl::GetTypeId(const QString &Keyword)
{
    const QString name = Keyword.isEmpty() ? QStringLiteral("Undefined") : Keyword;
    Pattern_Rec qdPattern;
    const bool known = KeywordToPattern(name, qdPattern);
    if (!LocateName(name))
        return InsertRow(name, qdPattern);

    // Taken now because WritePattern refreshes the query and loses the current row.
    const int id = CurrentId();
    if (IsPictureTable() || !known || IsSettled(name))
        return id;
    Pattern_Rec dbPattern;
    ReadPattern(dbPattern);
    if (dbPattern == qdPattern)
        return id;
    if (AskToReplace) {
        TPatternChoice choice;
        if (!AskUser(name, QStringLiteral("Replace with the Quendal pattern"), dbPattern, qdPattern, choice))
            return id;
        // Here the current values are those of the database, the side being written to. SetKeyword
        // gives the same flag the opposite meaning.
        UseCurrentVals = choice == TPatternChoice::UseDatabase;
    }
    // A kept name is noted so that it is not asked about again. A replaced one needs no note: both
    // patterns are equal from then on.
    if (UseCurrentVals)
        StayTheSame.append(name);
    else
        WritePattern(id, qdPattern);
    return id;
}

// Used when reading from the database, so the keyword list is the side that changes. The lookup
// table is not written to here.
void TDBLayerTbl::SetKeyword(const QString &Keyword)
{
    if (IsPictureTable())
        return;
    OpenIfNeeded();
    Pattern_Rec qdPattern;
    const bool known = KeywordToPattern(Keyword, qdPattern);
    TKeyList *keys = LoaderKeyList();
    if (known) {
        if (IsSettled(Keyword) || !LocateName(Keyword))
            return;
        Pattern_Rec dbPattern;
        ReadPattern(dbPattern);
        if (dbPattern == qdPattern)
            return;
        if (AskToReplace) {
            TPatternChoice choice;
            if (!AskUser(Keyword, QStringLiteral("Use Current Quendal value"), dbPattern, qdPattern, choice))
                return;
            // The current values are now those of the keyword list. The headless chooser answers
            // UseDatabase, which makes this false and lets the database pattern into the list.
            UseCurrentVals = choice == TPatternChoice::UseQuendal;
        }
        if (UseCurrentVals) {
            StayTheSame.append(Keyword);
        } else if (keys) {
            auto entry = std::make_unique<TKeyPattern>(Keyword);
            entry->SetPatternRec(dbPattern);
            // The flag is true for a keyword the list already has and false below for a new one.
            keys->AddKeyWord(std::move(entry), true);
            keys->Modified = true;
        }
        return;
    }
    // The keyword list does not know this name, so there is no conflict to ask about: the database
    // pattern is added as it stands.
    if (keys && LocateName(Keyword)) {
        Pattern_Rec dbPattern;
        ReadPattern(dbPattern);
        auto entry = std::make_unique<TKeyPattern>(Keyword);
        entry->SetPatternRec(dbPattern);
        keys->AddKeyWord(std::move(entry), false);
        keys->Modified = true;
    }
}
