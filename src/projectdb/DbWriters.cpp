/*
 * Stores the data lists of a borehole in the project database, with one writer class per kind of
 * data. WriteData calls BuildInsert, which finds the table, takes in or deletes the borehole's old
 * rows and prepares the statements; WriteRows then binds each item through BindRow and hands it to
 * WriteRow. That method leaves an identical stored row alone, updates an old row at the same key,
 * or inserts a new one. Which tables were already cleared, and which old rows are still to be
 * taken over, is shared by all writers, so ResetClearedTables must separate one transfer from the
 * next. Exceptions from a row end the whole write and are left to the caller's transaction.
 */
#include "projectdb/DbWriters.h"

#include "projectdb/DbDataLoader.h"

#include "data/ClassDefs.h"
#include "data/DataLists.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "platform/Paths.h"
#include "platform/XmlDoc.h"
#include "data/QDDataModule.h"
#include "projectdb/DbDataDefs.h"
#include "projectdb/DbReaders.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/DbRewrittenRows.h"
#include "projectdb/DbTypeTables.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/TypeDefs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// The table each kind's rows go to, as named in the "Error saving <table>
// record" captions; for the tracks also the stem of the type-id column.
// (Empty: the kind is not written.)
QString KindTableName(TQDData kind)
{
    return QString::fromLatin1(DBTableNames[kind]);
}

// The tables (and tracks) cleared for a borehole during the current transfer:
// borehole id, table in lower case, type id (0 for the whole table).
using TClearedKey = std::tuple<int, QString, int>;
// Outlives the single writers, so that a second list going to the same table does not delete the
// rows the first one has just stored.
std::set<TClearedKey> &ClearedTables()
{
    static std::set<TClearedKey> tables;
    return tables;
}

// Description texts as the database keeps them: "<br>" marks as line breaks,
// no outer blanks, character and entity references as their characters.
QString CleanDescription(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString cleaned = text;
    cleaned.replace(lineBreak, QStringLiteral("\r\n"));
    // The order matters. "<br>Sand &lt;5 mm<br>" first loses its outer line breaks by trimming and
    // then becomes "Sand <5 mm". Unescaping last also keeps an escaped "&lt;br&gt;" as visible
    // text instead of a line break.
    return XmlUnescape(cleaned.trimmed());
}

// Compares the sizes first and then blocks of 65536 bytes, so large pictures are not loaded whole.
// A file that cannot be opened counts as different, which makes the caller choose another name
// rather than reuse the wrong picture.
bool SameFileContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

// WriteRows compares the failure's text with this constant to recognise a missing depth, so
// RequiredDepth must go on throwing exactly this text.
const QString DepthMissing = QStringLiteral("Depth must have a value");

// The type id of a layer row; a row whose type cannot be had is refused
// rather than written with an id that names no type.
int RequiredTypeId(int typeId, const QString &key)
{
    // FindId answers -1 for a name it cannot find, and 0 is no type either, as DeleteRowsOnce uses
    // it for the whole table.
    if (typeId <= 0)
        throw Exception(Format(QStringLiteral("The type \"%s\" could not be found or added in the database."), {key}));
    return typeId;
}

// The file name after the last folder delimiter of either system.
QString BareFileName(const QString &path)
{
    // Without a delimiter both searches give -1 and the whole text is returned. For
    // "C:\pics/log.bmp" the positions are 7 and 2, so the name starts at 8: "log.bmp".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

}  // namespace

void ResetClearedTables()
{
    // Both records must go together. If the set alone survived, DeleteRowsOnce would take a table
    // for cleared in the next transfer, and its old rows would stay beside the new ones.
    ClearedTables().clear();
    RewrittenRows().Reset();
}

namespace {
// The columns some writer fills: the others of a program's table are the
// user's.
QStringList ProgramColumnNames(TDbConnection &conn)
{
    // The settings are default ones, as the writers are made here just to be asked for their
    // columns and write nothing.
    TLoaderSettings settings;
    QStringList names;
    for (int kind = 0; kind < QDDataCount; ++kind)
        for (const QString &name : CreateDBWriter(TQDData(kind), settings, conn)->WrittenColumns())
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
    return names;
}
}  // namespace

void FinishRewrittenRows(TDbConnection &conn, const QString &bhName)
{
    // Builds a writer of every kind on each call, so it belongs at the end of a borehole and not
    // in a loop over rows.
    RewrittenRows().Finish(conn, bhName, ProgramColumnNames(conn));
}

// ---------------------------------------------------------------------------
// TDBWriteBase
// ---------------------------------------------------------------------------
TDBWriteBase::TDBWriteBase(TLoaderSettings &Settings, TDbConnection &aConn)
    : cmd(std::make_unique<TDbCommand>(aConn)), fConn(aConn), fSettings(Settings)
{
}

TDBWriteBase::~TDBWriteBase() = default;

// For depths a row cannot do without. The exception passes through BindRow to WriteRows, which
// names the row and fails the write.
double TDBWriteBase::RequiredDepth(const TFloatValue &value)
{
    if (value.FloatKind() != fkReal)
        throw Exception(DepthMissing);
    return value.Value();
}

// Used for the base of an interval: a row with top 3.5 and an empty base is stored from 3.5 to
// 3.5.
double TDBWriteBase::ValueOrDefault(double Default, const TFloatValue &value)
{
    return value.FloatKind() == fkReal ? value.Value() : Default;
}

// The group name must be set before BuildInsert, which looks up the track's type by it. When
// BuildInsert answers false, as it does for a skipped track or a kind without a writer of its own,
// no row is touched.
void TDBWriteBase::WriteData(const QString &TableName, int BhId, TBaseDataList &BaseList)
{
    isGrouped = GroupedDataTypes.Contains(fType) || fType == qdBitmap;
    if (isGrouped)
        fGroupName = BaseList.TableName;
    fTableName = TableName;
    if (BuildInsert(TableName, BhId))
        WriteRows(BaseList);
}

void TDBWriteBase::DeleteRows(const QString &Table, int BhId, const QString &TypeColumn, int TypeId)
{
    const TDbProfile &profile = fConn.Profile();
    // Both names go into one arg call, which replaces the markers in a single pass. Chained calls
    // would also replace a "%2" that happens to be part of a table name.
    if (TypeId > 0 && !TypeColumn.isEmpty())
        fConn.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE {id BhId} = :BhId AND %2 = :TypeId")
                          .arg(profile.QuoteIdentifier(Table), profile.QuoteIdentifier(TypeColumn)),
                      {{QStringLiteral("BhId"), BhId}, {QStringLiteral("TypeId"), TypeId}});
    else
        fConn.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE {id BhId} = :BhId").arg(profile.QuoteIdentifier(Table)),
                      {{QStringLiteral("BhId"), BhId}});
}

// Clears the borehole's rows the first time a table, or one track of it, is met in a transfer.
// Call it before PrepareInsert, which asks whether old rows are held and prepares the takeover
// only then.
void TDBWriteBase::DeleteRowsOnce(const QString &Table, int BhId, const QString &TypeColumn, int TypeId)
{
    // Tracks sharing a table are cleared separately: for borehole 12 the types 3 and 5 of "Point"
    // give the keys (12, "point", 3) and (12, "point", 5). A second list of type 3 finds its key
    // present and leaves the rows alone.
    const int typeKey = TypeId > 0 && !TypeColumn.isEmpty() ? TypeId : 0;
    if (!ClearedTables().insert(TClearedKey{BhId, Table.toLower(), typeKey}).second)
        return;
    // The old rows are taken in for the new ones to take over; only a table
    // whose rows have no id loses them at once.
    if (!RewrittenRows().Take(fConn, Table, BhId, typeKey > 0 ? TypeColumn : QString(), typeKey))
        DeleteRows(Table, BhId, TypeColumn, TypeId);
}

// Limits the old rows that WriteRow may take over to one type. A track's UPDATE does not set the
// type column, so a row claimed from another track would stay in that track with the new values.
void TDBWriteBase::ClaimRowsOfType(const QString &TypeColumn, qint64 TypeId)
{
    fClaimTypeColumn = TypeColumn;
    fClaimTypeId = TypeId;
}

QStringList TDBWriteBase::ColumnNames(const std::vector<TInsertColumn> &Columns)
{
    QStringList names;
    for (const TInsertColumn &column : Columns)
        names << column.Column;
    return names;
}

// The type table is made on the first call from fTableName, so BuildInsert must have set that name
// before. It is then kept for the writer's life, and with it the open lookup query and the user's
// answers about patterns.
int TDBWriteBase::GetTypeId(const QString &TypeName)
{
    if (!TypeTbl) {
        switch (fType) {
        case qdPoint:
        case qdInterval:
        case qdTmInterval:
        case qdIntervalText:
        case qdPointText:
            TypeTbl = std::make_unique<TDBTrackTbl>(fConn, fTableName);
            break;
        case qdLithology:
        case qdWaterLevel:
        case qdWellConstruction:
        case qdBitmap:
            TypeTbl = std::make_unique<TDBLayerTbl>(fConn, fTableName);
            break;
        default:
            throw Exception(fTableName + QStringLiteral(" does not have a type table."));
        }
    }
    return TypeTbl->GetTypeId(TypeName);
}

// Ends WriteData at once for kinds that have no writer class of their own.
bool TDBWriteBase::BuildInsert(const QString &, int)
{
    return false;
}

// False means the item is passed over without an error; an exception, in contrast, fails the whole
// write.
bool TDBWriteBase::BindRow(TBaseData &)
{
    return false;
}

namespace {

bool IsNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Truth values count as numbers, so true and a stored 1 are the same value and cause no
    // update.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whether two bound values are the same value: both NULL, the same number
// (an integer and a real alike), or the same text, time or bytes.
bool SameBound(const QVariant &a, const QVariant &b)
{
    // A variant without a value and a typed null variant both stand for NULL.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (IsNumber(a) && IsNumber(b))
        return a.toDouble() == b.toDouble();
    // Different types count as a difference, so in doubt the column is written again. The text "5"
    // and the number 5 are not the same here.
    if (a.metaType() != b.metaType())
        return false;
    return a == b;
}

bool SameBound(const std::vector<QVariant> &a, const std::vector<QVariant> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBound(a[i], b[i]))
            return false;
    return true;
}

}  // namespace

// Reads the borehole's stored rows back as data items, keyed by row id, so that OldValues can put
// them through the same BindRow as the new items. Comparing bound values with bound values avoids
// false differences from rounding, trimming or defaults.
void TDBWriteBase::ReadOldItems(const QString &Table, int BhId)
{
    // The results of an earlier table must go first, since row ids of two tables may coincide.
    fOldModule.reset();
    fOldItems.clear();
    fOldValues.clear();
    fOldUnknown.clear();
    // The stored rows are read as a read of the borehole reads them, quietly;
    // rows that read cannot read are written as before.
    try {
        TLoaderSettings settings = fSettings;
        // Changed on a copy, so the comparison read copies no files while the transfer keeps its
        // own setting.
        settings.CopyFile = false;
        std::unique_ptr<TDBReadBase> reader = CreateDBReader(fType, settings, fConn);
        if (!reader->IsTransferred())
            return;
        reader->TableList = TableList;
        reader->ForComparison = true;
        reader->RowItems = &fOldItems;
        // Kept as a member because fOldItems points to the items read into it.
        fOldModule = std::make_unique<TQDDataModule>();
        fOldModule->Name = fSettings.BhName;
        reader->ReadData(Table, BhId, fConn, *fOldModule);
    } catch (const std::exception &) {
        // Half a result is dropped. OldValues then knows no row, and UpdateChanged writes all
        // columns of the rows that are taken over.
        fOldItems.clear();
    }
}

// The values follow the order of fColumns. BindValues, UpdateChanged and the callback given to
// Claim all use the same index, so the order must not change between PrepareUpdate and the last
// row.
std::vector<QVariant> TDBWriteBase::BoundValues() const
{
    std::vector<QVariant> values;
    values.reserve(fColumns.size());
    for (const TInsertColumn &column : fColumns)
        values.push_back(cmd->Value(column.Param));
    return values;
}

void TDBWriteBase::BindValues(TDbCommand &command, const std::vector<QVariant> &values) const
{
    for (std::size_t i = 0; i < fColumns.size(); ++i)
        command.Bind(fColumns[i].Param, values[i]);
}

// Gives the values a stored row would be written with, or null when they cannot be determined.
// Working them out binds the old item into cmd and so overwrites the parameters of the row being
// written; WriteRow must bind those again before it inserts.
const std::vector<QVariant> *TDBWriteBase::OldValues(qint64 id)
{
    if (const auto known = fOldValues.find(id); known != fOldValues.end())
        return &known->second;
    const auto item = fOldItems.find(id);
    if (item == fOldItems.end() || fOldUnknown.count(id) > 0)
        return nullptr;
    // An old row that cannot be bound, say for a missing depth, is no reason to stop the transfer.
    // It is treated as unknown and replaced in full.
    try {
        if (BindRow(const_cast<TBaseData &>(*item->second)))
            return &(fOldValues[id] = BoundValues());
    } catch (const std::exception &) {
    }
    // Remembered so that the failing attempt is not repeated for each further item at the same
    // key.
    fOldUnknown.insert(id);
    return nullptr;
}

void TDBWriteBase::WriteRow(TBaseData &Item)
{
    if (!BindRow(Item))
        return;
    // Empty when the table holds no old rows for this borehole or the writer lacks their key
    // column. Each item is then a plain insert.
    if (fUpdateHead.isEmpty()) {
        cmd->Execute();
        return;
    }
    // Copied now because OldValues binds old items into the same command.
    const std::vector<QVariant> written = BoundValues();
    const QVariant key = cmd->Value(fKeyParam);
    TRewrittenRows &rewritten = RewrittenRows();
    // A stored row that reads as this item is its own row: it is taken over
    // as it is, and nothing of it is written.
    bool rebind = false;
    for (const qint64 id : rewritten.FreeIdsAt(fBhId, fTableName, fClaimTypeColumn, fClaimTypeId, key)) {
        // Tested before the call to OldValues, which changes the very maps it looks at. A failed
        // attempt counts as well, since it may have bound some of the parameters.
        rebind = rebind || (fOldValues.count(id) == 0 && fOldItems.count(id) > 0);
        const std::vector<QVariant> *old = OldValues(id);
        // An identical row counts only if the claim succeeds; a claimed row is not given to a
        // second item, so duplicates in the list still become separate rows.
        if (old && SameBound(*old, written) && rewritten.ClaimId(fBhId, fTableName, fClaimTypeColumn, fClaimTypeId, id))
            return;
    }
    // Puts the new item's values back, because the insert below runs on cmd.
    if (rebind)
        BindValues(*cmd, written);
    // Takes an old row at the same key although its contents differ. The callback gets an index
    // into fColumnNames, which has the order of the written values.
    const std::optional<TOldRow> oldRow =
        rewritten.Claim(fBhId, fTableName, fClaimTypeColumn, fClaimTypeId, key, fColumnNames,
                        [&written](qsizetype i) { return written[std::size_t(i)]; });
    // More items than old rows at this key: the surplus is inserted.
    if (!oldRow) {
        cmd->Execute();
        return;
    }
    // Empty for rows that are named by their values and not by an id. Without an id there is
    // nothing to compare with, and all columns are written.
    const std::optional<qint64> id = rewritten.ClaimedId(fBhId, fTableName, *oldRow);
    const std::vector<QVariant> *old = id ? OldValues(*id) : nullptr;
    // Restores cmd after the lookup above; BoundDepth reads the depth from it if the update fails.
    if (id && fOldValues.count(*id) > 0)
        BindValues(*cmd, written);
    UpdateChanged(*oldRow, written, old);
}

// With known old values it sets just the columns that differ, otherwise all of them. The first way
// leaves equal columns out of the statement, the second reuses the head made by PrepareUpdate.
void TDBWriteBase::UpdateChanged(const TOldRow &oldRow, const std::vector<QVariant> &written,
                                 const std::vector<QVariant> *old)
{
    if (!old) {
        // Rows named by an id share one statement; rows named by their
        // values each have a condition of their own.
        if (!fUpdate || fUpdateCondition != oldRow.Condition) {
            fUpdate = std::make_unique<TDbCommand>(fConn);
            fUpdate->SetSQL(fUpdateHead + oldRow.Condition);
            for (const TInsertColumn &column : fColumns)
                fUpdate->SetParamType(column.Param, column.Type);
            fUpdateCondition = oldRow.Condition;
        }
        // The new values and those naming the old row are bound separately, as the second set
        // belongs to the condition that oldRow brings along.
        BindValues(*fUpdate, written);
        BindOldRow(*fUpdate, oldRow);
        fUpdate->Execute();
        return;
    }
    const TDbProfile &profile = fConn.Profile();
    QStringList assignments;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < fColumns.size(); ++i)
        if (!SameBound((*old)[i], written[i])) {
            changed.push_back(i);
            assignments
                << QStringLiteral("%1 = :%2").arg(profile.QuoteIdentifier(fColumns[i].Column), fColumns[i].Param);
        }
    // The row is already claimed, so it stays as it is without a statement.
    if (changed.empty())
        return;
    // One arg call with three texts replaces them in a single pass, so a percent sign in a quoted
    // name or in the condition is left as it is.
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(profile.QuoteIdentifier(fTableName), assignments.join(QStringLiteral(", ")), oldRow.Condition);
    // Kept by statement text: rows named by an id that differ in the same columns share one
    // command, for example all rows where just the comment has changed.
    std::unique_ptr<TDbCommand> &update = fChangedUpdates[sql];
    if (!update) {
        update = std::make_unique<TDbCommand>(fConn);
        update->SetSQL(sql);
        for (const std::size_t i : changed)
            update->SetParamType(fColumns[i].Param, fColumns[i].Type);
    }
    // The statement names just the changed columns, so the others have no parameter to bind.
    for (const std::size_t i : changed)
        update->Bind(fColumns[i].Param, written[i]);
    BindOldRow(*update, oldRow);
    update->Execute();
}

// Compares whole names, so "Depth2" and "Depth1Adj" are not mistaken for the row's depth. Gives an
// empty text when neither depth parameter has been bound.
QString TDBWriteBase::BoundDepth() const
{
    for (const auto &[name, value] : cmd->BoundValues())
        if (name.compare(QLatin1String("Depth"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Depth1"), Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void TDBWriteBase::WriteRows(TBaseDataList &List)
{
    // One row that cannot be written fails the whole write: the caller's
    // transaction then leaves the database as it was, rather than storing
    // the borehole with a hole in it.
    int rowNumber = 0;
    // The number starts at 1 and also counts items that BindRow passes over, so it is the position
    // in the list, not in the table.
    for (TBaseData *item : List) {
        ++rowNumber;
        try {
            WriteRow(*item);
        } catch (const std::exception &e) {
            // A lock or a read-only file is the database's state, not the
            // row's: it goes on as it is, for the user's message.
            if (const auto *dbFailure = dynamic_cast<const EDbError *>(&e);
                dbFailure && dbFailure->Kind() != TDbFailure::Engine)
                throw;
            // The program's own exceptions carry their message as a QString; others give theirs as
            // bytes, read as UTF-8.
            const auto *ex = dynamic_cast<const Exception *>(&e);
            const QString reason = ex ? ex->Message() : QString::fromUtf8(e.what());
            const QString depth = BoundDepth();
            // With a missing depth, RequiredDepth throws before anything is bound, so cmd may
            // still hold the depth of the row before. The row number alone is given then;
            // otherwise the text reads like "row 3 (depth 12.5)".
            const QString row = depth.isEmpty() || reason == DepthMissing
                                    ? Format(QStringLiteral("row %d"), {rowNumber})
                                    : Format(QStringLiteral("row %d (depth %s)"), {rowNumber, depth});
            throw Exception(Format(QStringLiteral("Borehole \"%s\" was not saved: %s of the table \"%s\" could not "
                                                  "be written (%s)."),
                                   {fSettings.BhName, row, fTableName, reason.trimmed()}));
        }
    }
}

// HxField receives the name to use in the database, which the callback may choose freely. Without
// a callback every field is included under its own name; false tells the caller to skip the track.
bool TDBWriteBase::CheckIncludeField(const QString &QdField, QString &HxField)
{
    if (OnCheckIncludeField)
        return OnCheckIncludeField(fType, QdField, HxField);
    HxField = QdField;
    return true;
}

QString TDBWriteBase::RequireTable(const QString &TableName)
{
    return fConn.RequireTable(TableName.isEmpty() ? KindTableName(fType) : TableName);
}

// For borehole 12 and type 3 of "Point" the statement lists the borehole id, PointTypeId, Depth
// and Value, with the values 12, 3, :Depth and :Var2. The two ids are the same for the whole list
// and stand in the text; the columns passed in become parameters that BindRow must fill.
void TDBWriteBase::PrepareInsert(const QString &Table, int BhId, const QString &TypeColumn, int TypeId,
                                 const std::vector<TInsertColumn> &Columns)
{
    // The names are quoted here by the engine's own rules: a table name may
    // come from the database or the dictionary and hold any character.
    const TDbProfile &profile = fConn.Profile();
    QString insert = QStringLiteral("INSERT INTO %1 ({id BhId}").arg(profile.QuoteIdentifier(Table));
    QString values = QStringLiteral("VALUES (%1").arg(BhId);
    if (!TypeColumn.isEmpty()) {
        insert += QStringLiteral(", ") + profile.QuoteIdentifier(TypeColumn);
        values += QStringLiteral(", %1").arg(TypeId);
    }
    for (const TInsertColumn &column : Columns) {
        insert += QStringLiteral(", ") + profile.QuoteIdentifier(column.Column);
        values += QStringLiteral(", :%1").arg(column.Param);
    }
    cmd->ClearSQL();
    cmd->AddSQL(insert + QStringLiteral(") "));
    cmd->AddSQL(values + QStringLiteral(") "));
    // BindNull passes no type along, so each parameter's type is declared here.
    for (const TInsertColumn &column : Columns)
        cmd->SetParamType(column.Param, column.Type);
    // Comes last and relies on DeleteRowsOnce having run, as it asks for the old rows taken in
    // there.
    PrepareUpdate(Table, BhId, Columns);
}

// Sets up the takeover of old rows. An empty fUpdateHead is the sign for WriteRow to insert, so it
// is cleared first and filled only after both early returns.
void TDBWriteBase::PrepareUpdate(const QString &Table, int BhId, const std::vector<TInsertColumn> &Columns)
{
    // A row takes an old one over by the key the old rows were taken in by;
    // a writer without that column, or a table without old rows, inserts.
    fUpdate.reset();
    fUpdateHead.clear();
    fUpdateCondition.clear();
    fColumns = Columns;
    fColumnNames = ColumnNames(Columns);
    fBhId = BhId;
    fKeyParam.clear();
    const TRewrittenRows &rows = RewrittenRows();
    if (!rows.Holds(BhId, Table))
        return;
    const QString keyColumn = rows.KeyColumn(BhId, Table);
    // The parameter's name is kept, not the column's, because the two can differ: the column
    // "Value" has the parameter "Var2" in one writer and "Var3" in another.
    for (const TInsertColumn &column : Columns)
        if (!keyColumn.isEmpty() && SameText(column.Column, keyColumn))
            fKeyParam = column.Param;
    if (fKeyParam.isEmpty())
        return;
    const TDbProfile &profile = fConn.Profile();
    QStringList assignments;
    for (const TInsertColumn &column : Columns)
        assignments << QStringLiteral("%1 = :%2").arg(profile.QuoteIdentifier(column.Column), column.Param);
    fUpdateHead = QStringLiteral("UPDATE %1 SET %2 WHERE ")
                      .arg(profile.QuoteIdentifier(Table), assignments.join(QStringLiteral(", ")));
    // These commands were made for the columns and table of an earlier list.
    fChangedUpdates.clear();
    ReadOldItems(Table, BhId);
}

// Goes by Value() without looking at FloatKind. Where a missing number has to be refused or
// replaced, use RequiredDepth or ValueOrDefault first.
void TDBWriteBase::BindNumber(const QString &Param, const TFloatValue &value)
{
    BindNumber(Param, value.Value());
}

// NaN and the infinities are stored as NULL, so a single undefined measurement does not fail the
// row.
void TDBWriteBase::BindNumber(const QString &Param, double value)
{
    if (std::isfinite(value))
        cmd->Bind(Param, value);
    else
        cmd->BindNull(Param);
}

// A date of 0 means that there is none and is stored as NULL, as is a value that is not finite.
void TDBWriteBase::BindDate(const QString &Param, double dateTime)
{
    if (dateTime == 0 || !std::isfinite(dateTime))
        cmd->BindNull(Param);
    else
        cmd->Bind(Param, DateTimeToQDateTime(dateTime));
}

// The top must be a number; a missing base becomes the top. Top 4 with no base gives Depth1 = 4
// and Depth2 = 4, an interval without thickness.
void TDBWriteBase::BindIntervalDepths(const TLineData &Item)
{
    const double top = RequiredDepth(Item.Top);
    BindNumber(QStringLiteral("Depth1"), top);
    BindNumber(QStringLiteral("Depth2"), ValueOrDefault(top, Item.Base));
}

void TDBWriteBase::BindText(const QString &Param, const QString &text)
{
    // No text is NULL on every engine, whether the string is null or empty.
    if (text.isEmpty())
        cmd->BindNull(Param);
    else
        cmd->Bind(Param, text);
}

void TDBWriteBase::BindInteger(const QString &Param, qint64 value)
{
    cmd->Bind(Param, value);
}

void TDBWriteBase::LogSaving(const QString &Msg)
{
    ErrorObj().LogError(esInformation, QStringLiteral("Saving Data"), Msg);
}

// Checks the item's real class, so a list holding items of another kind fails with a message
// instead of being read through the wrong type. WriteRows adds the row number to it.
template <class T>
T &TDBWriteBase::ItemAs(TBaseData &Item) const
{
    if (auto *typed = dynamic_cast<T *>(&Item))
        return *typed;
    throw Exception(QStringLiteral("The item is not of the kind ") + DataTypeName(fType) + QLatin1Char('.'));
}

// ---------------------------------------------------------------------------
// Tracks
// ---------------------------------------------------------------------------
bool TDBWriteTrack::BuildInsert(const QString &TableName, int BhId)
{
    // Prepares one track, which is the part of a table that belongs to one type id. The id is
    // settled before any row is removed, so a track without a type leaves the stored data
    // untouched.
    QString typeName;
    if (!CheckIncludeField(fGroupName, typeName)) {
        ErrorObj().LogError(esInformation, QStringLiteral("Track Skipped"),
                            Format(SkippedTrackFmt, {DataTypeName(fType), fGroupName}));
        return false;
    }
    LogSaving(Format(SavedTrackFmt, {fGroupName, DataTypeName(fType)}));

    const QString table = RequireTable(TableName);
    // Must precede GetTypeId, which builds the type table from this name on its first call.
    fTableName = table;
    const int typeId = GetTypeId(typeName);
    if (typeId <= 0) {
        // Without its type row the track cannot be told from the others:
        // nothing of the table is touched.
        ErrorObj().LogError(esWarning, QStringLiteral("Track Skipped"),
                            Format(QStringLiteral("The %s track \"%s\" was skipped: its type \"%s\" could not be "
                                                  "found or added in the database."),
                                   {DataTypeName(fType), fGroupName, typeName}));
        return false;
    }
    // Formed from the kind's own table name, as in "Point" and "PointTypeId".
    const QString typeColumn = KindTableName(fType) + QStringLiteral("TypeId");
    // The order is fixed: take in the old rows of this type, restrict claims to it, then prepare
    // the statements that depend on both.
    DeleteRowsOnce(table, BhId, typeColumn, typeId);
    ClaimRowsOfType(typeColumn, typeId);
    // The type id goes in as a constant of the statement, which is why ValueColumns leaves its
    // column out.
    PrepareInsert(table, BhId, typeColumn, typeId, ValueColumns());
    return true;
}

TDBWritePoint::TDBWritePoint(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTrack(Settings, aConn)
{
    fType = qdPoint;
}

// The second name in each entry is the parameter that BindRow fills; the two methods must be
// changed together.
std::vector<TDBWriteBase::TInsertColumn> TDBWritePoint::ValueColumns() const
{
    return {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float},
            {QStringLiteral("Value"), QStringLiteral("Var2"), TDbFieldType::Float}};
}

bool TDBWritePoint::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TPointData>(Item);
    BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Depth));
    // A value that is not finite becomes NULL, while a missing depth above refuses the row.
    BindNumber(QStringLiteral("Var2"), item.Value);
    return true;
}

TDBWriteInterval::TDBWriteInterval(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTrack(Settings, aConn)
{
    fType = qdInterval;
}

std::vector<TDBWriteBase::TInsertColumn> TDBWriteInterval::ValueColumns() const
{
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {QStringLiteral("Value"), QStringLiteral("Var3"), TDbFieldType::Float}};
}

bool TDBWriteInterval::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TIntervalData>(Item);
    // Fills Depth1 and Depth2, whose parameter names are fixed in BindIntervalDepths; ValueColumns
    // must use the same two.
    BindIntervalDepths(item);
    BindNumber(QStringLiteral("Var3"), item.Value);
    return true;
}

TDBWriteTmInterval::TDBWriteTmInterval(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTrack(Settings, aConn)
{
    fType = qdTmInterval;
}

// The date column's name comes from SampleDateColumn, but its parameter keeps the fixed name
// "SampleDate", so BindRow does not depend on the column's name.
std::vector<TDBWriteBase::TInsertColumn> TDBWriteTmInterval::ValueColumns() const
{
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {SampleDateColumn(), QStringLiteral("SampleDate"), TDbFieldType::DateTime},
            {QStringLiteral("Value"), QStringLiteral("Var3"), TDbFieldType::Float}};
}

bool TDBWriteTmInterval::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TTmIntervalData>(Item);
    BindIntervalDepths(item);
    BindDate(QStringLiteral("SampleDate"), item.SampleDate);
    BindNumber(QStringLiteral("Var3"), item.Value);
    return true;
}

TDBWriteIntervalText::TDBWriteIntervalText(TLoaderSettings &Settings, TDbConnection &aConn)
    : TDBWriteTrack(Settings, aConn)
{
    fType = qdIntervalText;
}

// Uses the same column and parameter names as the numeric interval writer, but with a text type.
std::vector<TDBWriteBase::TInsertColumn> TDBWriteIntervalText::ValueColumns() const
{
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {QStringLiteral("Value"), QStringLiteral("Var3"), TDbFieldType::String}};
}

bool TDBWriteIntervalText::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TIntervalTextData>(Item);
    BindIntervalDepths(item);
    // An interval with an empty text still gets its row, with NULL as the value.
    BindText(QStringLiteral("Var3"), item.Text);
    return true;
}

TDBWritePointText::TDBWritePointText(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTrack(Settings, aConn)
{
    fType = qdPointText;
}

std::vector<TDBWriteBase::TInsertColumn> TDBWritePointText::ValueColumns() const
{
    return {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float},
            {QStringLiteral("Value"), QStringLiteral("Var2"), TDbFieldType::String}};
}

// The depth is required, the text is not: an empty one is stored as NULL.
bool TDBWritePointText::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TPointTextData>(Item);
    BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Depth));
    BindText(QStringLiteral("Var2"), item.Text);
    return true;
}

// ---------------------------------------------------------------------------
// Tables without tracks
// ---------------------------------------------------------------------------
bool TDBWriteTable::BuildInsert(const QString &TableName, int BhId)
{
    // Must come before Columns(), because some writers learn here which form of the table they
    // have and choose their columns by it.
    const QString table = TargetTable(TableName);
    fTableName = table;
    // A table shared with other lists is cleared only when DeleteSharedRows allows it; otherwise
    // the new rows are added to those already there.
    if (!SharedTable() || DeleteSharedRows())
        DeleteRowsOnce(table, BhId, QString(), 0);
    PrepareInsert(table, BhId, QString(), 0, Columns());
    // Runs after the statement is composed but before WriteRows executes it for the first time, so
    // columns added here exist by the time a row needs them.
    AfterPrepare(table);
    LogSaving(Format(SavedTableFmt, {TableName, table}));
    return true;
}

QString TDBWriteTable::TargetTable(const QString &TableName)
{
    return RequireTable(TableName);
}

// Lithology and stratigraphy ------------------------------------------------
TDBWriteLithology::TDBWriteLithology(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdLithology;
}

// Remembers the table in Dest, from which Columns chooses the type column and BindLayerDepth the
// treatment of an empty depth. An empty name is refused as well and does not fall back to the
// kind's own table.
QString TDBWriteLithology::TargetTable(const QString &TableName)
{
    // The name may come from a list's group: only the two layer tables may be
    // cleared and filled here.
    for (const char *layerTable : {"Lithology", "Stratigraphy"}) {
        if (TableName.compare(QLatin1String(layerTable), Qt::CaseInsensitive) == 0) {
            Dest = fConn.RequireTable(QLatin1String(layerTable));
            return Dest;
        }
    }
    throw Exception(Format(QStringLiteral("\"%s\" is not a lithology or stratigraphy table."), {TableName}));
}

// Both tables share the parameter "TypeId" although the column is StratTypeId in one and
// LithTypeId in the other, so BindRow works for either.
std::vector<TDBWriteBase::TInsertColumn> TDBWriteLithology::Columns() const
{
    const bool strat = Dest.compare(QLatin1String("Stratigraphy"), Qt::CaseInsensitive) == 0;
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {strat ? QStringLiteral("StratTypeId") : QStringLiteral("LithTypeId"), QStringLiteral("TypeId"),
             TDbFieldType::Integer},
            {QStringLiteral("Comment"), QStringLiteral("Comment"), TDbFieldType::Memo},
            {QStringLiteral("LineStyle"), QStringLiteral("LineStyle"), TDbFieldType::Integer},
            {QStringLiteral("LineWidth"), QStringLiteral("LineWidth"), TDbFieldType::Integer},
            {QStringLiteral("LineColor"), QStringLiteral("LineColor"), TDbFieldType::Integer},
            {QStringLiteral("LineAmp"), QStringLiteral("LineAmp"), TDbFieldType::Float}};
}

// Makes sure that the four contact line columns named in the INSERT exist, adding those the table
// lacks. The table is left alone when all four are there.
void TDBWriteLithology::AfterPrepare(const QString &Table)
{
    TLcFieldsQd lineFields;
    lineFields.Add(QStringLiteral("LineStyle"), QStringLiteral("Line Style"), lfInteger, 4);
    lineFields.Add(QStringLiteral("LineWidth"), QStringLiteral("Line Width"), lfInteger, 4);
    lineFields.Add(QStringLiteral("LineColor"), QStringLiteral("Line Color"), lfInteger, 4);
    lineFields.Add(QStringLiteral("LineAmp"), QStringLiteral("Line Amplitude"), lfFloat, 8);

    const auto existingColumns = [&] {
        QStringList names;
        for (const TDbColumnInfo &column : fConn.Columns(Table))
            names << column.Name;
        return names;
    };
    // Reads the columns afresh on each call, as it serves both to find what is missing and to
    // check the result. Names are compared without regard to case.
    const auto missingColumns = [&] {
        QStringList missing;
        const QStringList existing = existingColumns();
        for (const auto &field : lineFields) {
            if (!existing.contains(field->FieldName, Qt::CaseInsensitive))
                missing << field->FieldName;
        }
        return missing;
    };
    if (missingColumns().isEmpty())
        return;
    if (fConn.InTransaction()) {
        // Inside the transfer's transaction the columns are added as part of
        // it: they go again with everything else when the transfer fails.
        for (const QString &statement : lineFields.AddFieldStatements(fConn.Profile(), Table, existingColumns()))
            fConn.ExecSQL(statement);
    } else {
        lineFields.AddFieldsToDB(fConn, Table);
    }
    // Without it, the check below could be answered from the column list read before the change.
    fConn.RefreshMetadata();
    const QStringList stillMissing = missingColumns();
    if (!stillMissing.isEmpty())
        throw Exception(Format(QStringLiteral("The columns %s could not be added to the table \"%s\"."),
                               {stillMissing.join(QStringLiteral(", ")), Table}));
}

// A number is stored as it is. An empty depth becomes NULL in Stratigraphy and 0 in Lithology.
// Other contents are read as text in the local number format, so "12,5" gives 12.5 where the comma
// is the decimal separator, while "abc" refuses the row. Unlike BindIntervalDepths, an empty base
// does not take over the top.
void TDBWriteLithology::BindLayerDepth(const QString &Param, const TFloatValue &value)
{
    if (value.FloatKind() == fkReal) {
        BindNumber(Param, value.Value());
    } else if (value.FloatKind() == fkEmpty && Dest.compare(QLatin1String("Stratigraphy"), Qt::CaseInsensitive) == 0) {
        cmd->BindNull(Param);
    } else if (value.FloatKind() == fkEmpty) {
        BindNumber(Param, 0.0);
    } else {
        // A depth that is no number is refused, naming the row, rather than
        // stored as 0, where its row would become the one at the top.
        double number = 0;
        if (!TryStrToFloat(value.Text(), number, LocalFormatSettings()) || !std::isfinite(number))
            throw Exception(Format(QStringLiteral("the depth \"%s\" is not a number"), {value.Text()}));
        BindNumber(Param, number);
    }
}

bool TDBWriteLithology::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TLithologyData>(Item);
    BindLayerDepth(QStringLiteral("Depth1"), item.Top);
    BindLayerDepth(QStringLiteral("Depth2"), item.Base);
    // Can do more than look up: a new key is added to the type table, a differing pattern may
    // bring up the user's choice, and an empty key is filed under "Undefined".
    BindInteger(QStringLiteral("TypeId"), RequiredTypeId(GetTypeId(item.Key), item.Key));
    BindText(QStringLiteral("Comment"), CleanDescription(item.Description));
    // The contact is kept as one description in the item and is split here into the four line
    // columns.
    LType line;
    line.SetLine(item.Contact);
    BindInteger(QStringLiteral("LineStyle"), int(line.Style));
    BindInteger(QStringLiteral("LineWidth"), line.Width);
    BindInteger(QStringLiteral("LineColor"), line.Color);
    BindNumber(QStringLiteral("LineAmp"), line.WavAmp);
    return true;
}

// Water levels ----------------------------------------------------------------
TDBWriteWaterLevel::TDBWriteWaterLevel(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdWaterLevel;
}

// AquiferTypeId is filled through the parameter "TypeId", as in the other layer tables.
std::vector<TDBWriteBase::TInsertColumn> TDBWriteWaterLevel::Columns() const
{
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {QStringLiteral("AquiferTypeId"), QStringLiteral("TypeId"), TDbFieldType::Integer},
            {SampleDateColumn(), QStringLiteral("SampleDate"), TDbFieldType::DateTime}};
}

bool TDBWriteWaterLevel::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TWaterLevelData>(Item);
    // A water level given by its top alone is stored with both depths equal.
    BindIntervalDepths(item);
    BindInteger(QStringLiteral("TypeId"), RequiredTypeId(GetTypeId(item.Key), item.Key));
    BindDate(QStringLiteral("SampleDate"), item.SampleDate);
    return true;
}

// Well construction -----------------------------------------------------------
TDBWriteWellConstruction::TDBWriteWellConstruction(TLoaderSettings &Settings, TDbConnection &aConn)
    : TDBWriteTable(Settings, aConn)
{
    fType = qdWellConstruction;
}

// The id column is "WellConstTypeId", shorter than the name of its lookup table
// "WellConstructionType", so it cannot be formed from the table name as the tracks do it.
std::vector<TDBWriteBase::TInsertColumn> TDBWriteWellConstruction::Columns() const
{
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {QStringLiteral("WellConstTypeId"), QStringLiteral("TypeId"), TDbFieldType::Integer},
            {QStringLiteral("Diameter1"), QStringLiteral("Diameter1"), TDbFieldType::Float},
            {QStringLiteral("Diameter2"), QStringLiteral("Diameter2"), TDbFieldType::Float},
            {QStringLiteral("Offset"), QStringLiteral("Offset"), TDbFieldType::Float},
            {QStringLiteral("Comment"), QStringLiteral("Comment"), TDbFieldType::String}};
}

bool TDBWriteWellConstruction::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TWellConstructionData>(Item);
    BindIntervalDepths(item);
    BindInteger(QStringLiteral("TypeId"), RequiredTypeId(GetTypeId(item.Key), item.Key));
    // Diameter1 is the inner and Diameter2 the outer diameter; exchanging them would raise no
    // error, as both are plain numbers.
    BindNumber(QStringLiteral("Diameter1"), item.InnerDiam);
    BindNumber(QStringLiteral("Diameter2"), item.OuterDiam);
    BindNumber(QStringLiteral("Offset"), item.Offset);
    BindText(QStringLiteral("Comment"), CleanDescription(item.Description));
    return true;
}

// Orientation, tadpoles, fractures ---------------------------------------------
TDBWriteOrientation::TDBWriteOrientation(TLoaderSettings &Settings, TDbConnection &aConn)
    : TDBWriteTable(Settings, aConn)
{
    fType = qdOrientation;
}

std::vector<TDBWriteBase::TInsertColumn> TDBWriteOrientation::Columns() const
{
    return {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float},
            {QStringLiteral("Azimuth"), QStringLiteral("Azimuth"), TDbFieldType::Float},
            {QStringLiteral("Inclination"), QStringLiteral("Inclination"), TDbFieldType::Float}};
}

bool TDBWriteOrientation::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TOrientationData>(Item);
    BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Depth));
    BindNumber(QStringLiteral("Azimuth"), item.Azimuth);
    // The item's dip goes into the column Inclination unchanged, without any conversion of the
    // angle.
    BindNumber(QStringLiteral("Inclination"), item.Dip);
    return true;
}

TDBWriteTadpole::TDBWriteTadpole(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdTadpole;
}

std::vector<TDBWriteBase::TInsertColumn> TDBWriteTadpole::Columns() const
{
    return {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float},
            {QStringLiteral("Azimuth"), QStringLiteral("Azimuth"), TDbFieldType::Float},
            {QStringLiteral("Inclination"), QStringLiteral("Inclination"), TDbFieldType::Float},
            {QStringLiteral("Color"), QStringLiteral("Color"), TDbFieldType::Integer},
            {QStringLiteral("Value"), QStringLiteral("Value"), TDbFieldType::Float}};
}

// The colour is bound as the item's plain integer, while angles and value become NULL when they
// are not finite.
bool TDBWriteTadpole::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TTadpoleData>(Item);
    BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Depth));
    BindNumber(QStringLiteral("Azimuth"), item.Azimuth);
    BindNumber(QStringLiteral("Inclination"), item.Dip);
    BindInteger(QStringLiteral("Color"), item.Color);
    BindNumber(QStringLiteral("Value"), item.Value);
    return true;
}

TDBWriteFracture::TDBWriteFracture(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdFracture;
}

std::vector<TDBWriteBase::TInsertColumn> TDBWriteFracture::Columns() const
{
    return {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float},
            {QStringLiteral("Azimuth"), QStringLiteral("Azimuth"), TDbFieldType::Float},
            {QStringLiteral("Inclination"), QStringLiteral("Inclination"), TDbFieldType::Float},
            {QStringLiteral("Radius"), QStringLiteral("Radius"), TDbFieldType::Float},
            {QStringLiteral("Aperture"), QStringLiteral("Aperture"), TDbFieldType::Float},
            {QStringLiteral("Color"), QStringLiteral("Color"), TDbFieldType::Integer}};
}

bool TDBWriteFracture::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TFractureData>(Item);
    BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Depth));
    BindNumber(QStringLiteral("Azimuth"), item.Azimuth);
    BindNumber(QStringLiteral("Inclination"), item.Dip);
    BindNumber(QStringLiteral("Radius"), item.Radius);
    // Aperture is asked from a method of the item, whereas the other values are its fields.
    BindNumber(QStringLiteral("Aperture"), item.Aperture());
    BindInteger(QStringLiteral("Color"), item.Color);
    return true;
}

// Symbols, point symbols, fills -----------------------------------------------
TDBWriteSymbol::TDBWriteSymbol(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdSymbol;
}

// Finds out which of two table forms the database has: one depth per symbol, or top and base with
// an optional size. The two flags steer Columns, AfterPrepare and BindRow, so this has to run
// first.
QString TDBWriteSymbol::TargetTable(const QString &TableName)
{
    const QString table = RequireTable(TableName);
    const auto has = [&](const char *column) {
        for (const TDbColumnInfo &info : fConn.Columns(table))
            if (info.Name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    fIntervalTable = has("Depth1") && has("Depth2");
    // The size is considered only in the form with both depths; a table with a single depth gets
    // no size even if it has such a column.
    fSizeColumn = fIntervalTable && has("Size");
    return table;
}

// Asked of a writer that may not have seen its table yet, when Columns would give just the form
// with one depth. The other form's columns are therefore added by hand.
QStringList TDBWriteSymbol::WrittenColumns() const
{
    // Both forms of the table: by tops, and with tops, bases and sizes.
    return ColumnNames(Columns()) << QStringLiteral("Depth1") << QStringLiteral("Depth2") << QStringLiteral("Size");
}

// Composed from the flags set in TargetTable. BindRow tests the same flags, so that it binds
// exactly the parameters listed here.
std::vector<TDBWriteBase::TInsertColumn> TDBWriteSymbol::Columns() const
{
    std::vector<TInsertColumn> columns;
    if (fIntervalTable)
        columns = {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
                   {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float}};
    else
        columns = {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float}};
    columns.push_back({QStringLiteral("Color"), QStringLiteral("Color"), TDbFieldType::Integer});
    columns.push_back({QStringLiteral("SymbolTypeId"), QStringLiteral("TypeId"), TDbFieldType::Integer});
    if (fSizeColumn)
        columns.push_back({QStringLiteral("Size"), QStringLiteral("Size"), TDbFieldType::Float});
    return columns;
}

// Warns once per list about what the table cannot hold, before the first row is written.
void TDBWriteSymbol::AfterPrepare(const QString &)
{
    if (!fIntervalTable)
        ErrorObj().ReportError(esWarning, QStringLiteral("Data loss"),
                               QStringLiteral("The Symbol's \"Base\" and \"Size\" do not have a equivalent field in "
                                              "Gantrelia so are not being transfered. The Point Symbol has a more "
                                              "precise mapping."),
                               -1);
    else if (!fSizeColumn)
        ErrorObj().ReportError(esWarning, QStringLiteral("Data loss"),
                               Format(QStringLiteral("The table \"%s\" has no \"Size\" column: the symbols' sizes "
                                                     "are not being transferred."),
                                      {fTableName}),
                               -1);
}

bool TDBWriteSymbol::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TSymbolData>(Item);
    // In the form with one depth the symbol's top becomes its depth, and the base is dropped.
    if (fIntervalTable)
        BindIntervalDepths(item);
    else
        BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Top));
    if (fSizeColumn)
        BindNumber(QStringLiteral("Size"), item.Size);
    // A raster symbol has no number the database knows: the first symbol in
    // black stands for it.
    BindInteger(QStringLiteral("Color"), item.Symbol.Bitmapped ? 0 : item.Symbol.Color());
    BindInteger(QStringLiteral("TypeId"), item.Symbol.Bitmapped ? 1 : item.Symbol.Number());
    return true;
}

TDBWritePtSymbol::TDBWritePtSymbol(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdPtSymbol;
}

std::vector<TDBWriteBase::TInsertColumn> TDBWritePtSymbol::Columns() const
{
    return {{QStringLiteral("Depth"), QStringLiteral("Depth"), TDbFieldType::Float},
            {QStringLiteral("Color"), QStringLiteral("Color"), TDbFieldType::Integer},
            {QStringLiteral("SymbolTypeId"), QStringLiteral("TypeId"), TDbFieldType::Integer},
            {QStringLiteral("Comment"), QStringLiteral("Comment"), TDbFieldType::String}};
}

// The symbol's number is stored as the type id directly. GetTypeId cannot be used here, since it
// throws for this kind.
bool TDBWritePtSymbol::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TPtSymbolData>(Item);
    BindNumber(QStringLiteral("Depth"), RequiredDepth(item.Depth));
    BindInteger(QStringLiteral("Color"), item.Symbol.Color());
    BindInteger(QStringLiteral("TypeId"), item.Symbol.Number());
    BindText(QStringLiteral("Comment"), item.Text);
    return true;
}

TDBWriteFill::TDBWriteFill(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteTable(Settings, aConn)
{
    fType = qdFill;
}

// The columns PatternSize, PatternThick and PatternTypeId are filled through the parameters
// "Size", "Thickness" and "TypeId".
std::vector<TDBWriteBase::TInsertColumn> TDBWriteFill::Columns() const
{
    return {{QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
            {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
            {QStringLiteral("Comment"), QStringLiteral("Comment"), TDbFieldType::String},
            {QStringLiteral("Background"), QStringLiteral("Background"), TDbFieldType::Integer},
            {QStringLiteral("Foreground"), QStringLiteral("Foreground"), TDbFieldType::Integer},
            {QStringLiteral("PatternSize"), QStringLiteral("Size"), TDbFieldType::Float},
            {QStringLiteral("PatternThick"), QStringLiteral("Thickness"), TDbFieldType::Integer},
            {QStringLiteral("PatternTypeId"), QStringLiteral("TypeId"), TDbFieldType::Integer}};
}

// Stores the keyword in Comment and, beside it, the pattern it stands for at this moment. A later
// change of the keyword list does not alter the stored rows.
bool TDBWriteFill::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TFillData>(Item);
    BindIntervalDepths(item);
    BindText(QStringLiteral("Comment"), item.Key);
    Pattern_Rec pattern;
    KeywordToPattern(item.Key, pattern);  // the default pattern for an unknown keyword
    BindInteger(QStringLiteral("Background"), pattern.Background);
    BindInteger(QStringLiteral("Foreground"), pattern.Foreground);
    BindNumber(QStringLiteral("Size"), pattern.Size);
    BindInteger(QStringLiteral("Thickness"), pattern.Thickness);
    BindInteger(QStringLiteral("TypeId"), pattern.Number);
    return true;
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
TDBWriteBitmap::TDBWriteBitmap(TLoaderSettings &Settings, TDbConnection &aConn) : TDBWriteBase(Settings, aConn)
{
    fType = qdBitmap;
}

// Works like a track when the database has a BitmapType table and like a plain table when it has
// not. As with the tracks, the type id is settled before any row is cleared.
bool TDBWriteBitmap::BuildInsert(const QString &TableName, int BhId)
{
    // A table list supplied to the writer is preferred; without one the connection is asked.
    // Columns and BindRow follow this flag.
    hasTypeTable = TableList ? TableList->contains(QStringLiteral("BitmapType"), Qt::CaseInsensitive)
                             : fConn.HasTable(QStringLiteral("BitmapType"));
    const QString table = RequireTable(TableName);
    fTableName = table;
    fTypeId = 0;
    if (hasTypeTable) {
        QString typeName;
        if (!CheckIncludeField(fGroupName, typeName))
            return false;
        // From here on the group goes by its database name, in the type lookup as well as in the
        // messages.
        fGroupName = typeName;
        fTypeId = GetTypeId(fGroupName);
        if (fTypeId <= 0) {
            ErrorObj().LogError(esWarning, QStringLiteral("Track Skipped"),
                                Format(QStringLiteral("The %s track \"%s\" was skipped: its type could not be "
                                                      "found or added in the database."),
                                       {DataTypeName(fType), fGroupName}));
            return false;
        }
        if (DeleteSharedRows())
            DeleteRowsOnce(table, BhId, QStringLiteral("BitmapTypeId"), fTypeId);
    } else if (DeleteSharedRows()) {
        DeleteRowsOnce(table, BhId, QString(), 0);
    }

    // Keeps a picture from taking over an old row of another picture track.
    if (hasTypeTable)
        ClaimRowsOfType(QStringLiteral("BitmapTypeId"), fTypeId);
    // No type column is passed, because Columns() already lists BitmapTypeId as a parameter;
    // passing it too would name the column twice in the INSERT.
    PrepareInsert(table, BhId, QString(), 0, Columns());
    if (hasTypeTable)
        LogSaving(Format(SavedTrackFmt, {fGroupName, QStringLiteral("Bitmap")}));
    else
        LogSaving(Format(SavedTableFmt, {TableName, QStringLiteral("Bitmap")}));
    return true;
}

// Returns the bare name to store and, where needed, copies the picture into the project folder
// first. The database thus holds no folder names.
QString TDBWriteBitmap::PictureInProjectFolder(const QString &FileName)
{
    const QString bareName = BareFileName(FileName);
    if (bareName.size() == FileName.size())
        return bareName;  // no folder: the picture is looked for in the project folder
    const QFileInfo source(FileName);
    const QDir projectDir(DbFolder);
    // The picture is already in place; the letter case of the folder is ignored.
    if (source.absolutePath().compare(projectDir.absolutePath(), Qt::CaseInsensitive) == 0)
        return bareName;
    // Only an existing regular file is copied, and never over another file: a
    // picture of the same name already in the project folder is used when it
    // is the same picture, else the copy gets a free name.
    if (!source.exists() || !source.isFile() || source.isSymLink())
        return bareName;
    const QString stem = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    QString candidate = bareName;
    // If "log.bmp" in the project folder is a different picture, "log_1.bmp" is tried next, then
    // "log_2.bmp". The loop ends at the first name that is free or already holds the same picture.
    for (int n = 1;; ++n) {
        const QString target = projectDir.filePath(candidate);
        if (!QFileInfo::exists(target)) {
            try {
                CopyFileAsNew(source.absoluteFilePath(), target);
            } catch (const Exception &e) {
                throw Exception(Format(QStringLiteral("Unable to copy %s to %s."), {FileName, target}) + u' ' +
                                e.Message());
            }
            return candidate;
        }
        // Writing the same borehole again finds the earlier copy here, so repeated transfers do
        // not pile up files.
        if (SameFileContents(source.absoluteFilePath(), target))
            return candidate;
        // Built from the original stem each time, so the numbers do not add up to "log_1_2.bmp".
        // With completeBaseName, "a.b.png" becomes "a.b_1.png".
        candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
    }
}

std::vector<TDBWriteBase::TInsertColumn> TDBWriteBitmap::Columns() const
{
    std::vector<TInsertColumn> columns = {
        {QStringLiteral("Depth1"), QStringLiteral("Depth1"), TDbFieldType::Float},
        {QStringLiteral("Depth2"), QStringLiteral("Depth2"), TDbFieldType::Float},
        {QStringLiteral("Filename"), QStringLiteral("Filename"), TDbFieldType::String},
        {QStringLiteral("Footer"), QStringLiteral("Footer"), TDbFieldType::Integer},
        {QStringLiteral("Header"), QStringLiteral("Header"), TDbFieldType::Integer},
        {QStringLiteral("Depth1Adj"), QStringLiteral("Depth1Adj"), TDbFieldType::Float},
        {QStringLiteral("Depth2Adj"), QStringLiteral("Depth2Adj"), TDbFieldType::Float},
        {QStringLiteral("BitmapHeight"), QStringLiteral("BitmapHeight"), TDbFieldType::Integer},
        {QStringLiteral("BitmapWidth"), QStringLiteral("BitmapWidth"), TDbFieldType::Integer},
        {QStringLiteral("DataOk"), QStringLiteral("DataOk"), TDbFieldType::Boolean}};
    if (hasTypeTable)
        columns.insert(columns.begin() + 2,
                       TInsertColumn{QStringLiteral("BitmapTypeId"), QStringLiteral("TypeId"), TDbFieldType::Integer});
    return columns;
}

bool TDBWriteBitmap::BindRow(TBaseData &Item)
{
    auto &item = ItemAs<TBitmapData>(Item);
    // Comes first because CheckBitmapRow gets the project folder and the bare name, so a copied
    // picture must already be there.
    const QString fileName = PictureInProjectFolder(item.Filename.trimmed());

    bitmap_type rec;
    rec.d1 = RequiredDepth(item.Top);
    rec.d2 = ValueOrDefault(rec.d1, item.Base);
    rec.header_base = item.HeaderPixels;
    rec.footer_top = item.FooterPixels;
    rec.file_name = fileName;
    QString problems;
    // Besides checking, it completes rec: the adjusted depths, the picture's size and the ok mark
    // bound below are not set before this call.
    if (!CheckBitmapRow(DbFolder, problems, rec)) {
        ErrorObj().LogError(esWarning, QStringLiteral("Error saving Bitmap record"), problems.trimmed());
        // A picture that fails the check is left out with a warning and the rest of the list is
        // still written, whereas a missing top depth fails the whole write.
        return false;
    }
    // The parameter exists only when Columns has added the type column, under the same flag.
    if (hasTypeTable)
        BindInteger(QStringLiteral("TypeId"), fTypeId);
    BindNumber(QStringLiteral("Depth1"), rec.d1);
    BindNumber(QStringLiteral("Depth2"), rec.d2);
    BindText(QStringLiteral("Filename"), fileName);
    BindInteger(QStringLiteral("Footer"), rec.footer_top);
    BindInteger(QStringLiteral("Header"), rec.header_base);
    BindNumber(QStringLiteral("Depth1Adj"), rec.d1_adjusted);
    BindNumber(QStringLiteral("Depth2Adj"), rec.d2_adjusted);
    BindInteger(QStringLiteral("BitmapHeight"), rec.height);
    BindInteger(QStringLiteral("BitmapWidth"), rec.width);
    cmd->Bind(QStringLiteral("DataOk"), rec.ok);
    return true;
}

// ---------------------------------------------------------------------------
// DBWriterClasses
// ---------------------------------------------------------------------------
namespace {
using TWriterFactory = std::unique_ptr<TDBWriteBase> (*)(TLoaderSettings &, TDbConnection &);

// Gives every writer class a creating function of the same signature, so that plain function
// pointers can stand in one array.
template <class Writer>
std::unique_ptr<TDBWriteBase> MakeWriter(TLoaderSettings &settings, TDbConnection &conn)
{
    return std::make_unique<Writer>(settings, conn);
}

// Filled by kind and not by position, so the entries do not depend on the order of the
// enumeration. A new writer class must be entered here, or its kind is silently not written.
const TQDDataArray<TWriterFactory> DBWriterClasses = [] {
    TQDDataArray<TWriterFactory> classes{};
    // The base class is the default: its BuildInsert answers false, so WriteData does nothing for
    // such a kind, and callers need no special case or null test.
    classes.fill(&MakeWriter<TDBWriteBase>);
    classes[qdPoint] = &MakeWriter<TDBWritePoint>;
    classes[qdInterval] = &MakeWriter<TDBWriteInterval>;
    classes[qdTmInterval] = &MakeWriter<TDBWriteTmInterval>;
    classes[qdLithology] = &MakeWriter<TDBWriteLithology>;
    classes[qdWaterLevel] = &MakeWriter<TDBWriteWaterLevel>;
    classes[qdWellConstruction] = &MakeWriter<TDBWriteWellConstruction>;
    classes[qdIntervalText] = &MakeWriter<TDBWriteIntervalText>;
    classes[qdSymbol] = &MakeWriter<TDBWriteSymbol>;
    classes[qdPtSymbol] = &MakeWriter<TDBWritePtSymbol>;
    classes[qdOrientation] = &MakeWriter<TDBWriteOrientation>;
    classes[qdTadpole] = &MakeWriter<TDBWriteTadpole>;
    classes[qdFracture] = &MakeWriter<TDBWriteFracture>;
    classes[qdFill] = &MakeWriter<TDBWriteFill>;
    classes[qdBitmap] = &MakeWriter<TDBWriteBitmap>;
    classes[qdPointText] = &MakeWriter<TDBWritePointText>;
    return classes;
}();
}  // namespace

// Each call makes a fresh writer with its own statements and type table. A user's answer "for all"
// about patterns therefore lasts as long as that one writer.
std::unique_ptr<TDBWriteBase> CreateDBWriter(TQDData kind, TLoaderSettings &Settings, TDbConnection &aConn)
{
    return DBWriterClasses.at(kind)(Settings, aConn);
}
