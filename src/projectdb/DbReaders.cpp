#include "projectdb/DbReaders.h"

#include "data/ClassDefs.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Paths.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbOdbcDirect.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/DbTypeTables.h"
#include "shell/TypeDefs.h"
#include "shell/ErrorUnit.h"
#include "shell/ZardozFrm.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>

#include <limits>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QString NameColumn = QStringLiteral("Name");
const QString kBhId = QStringLiteral("BhId");

// The kinds whose type table carries a pattern per name.
constexpr TQDDataSet LayerDataTypes{qdLithology, qdWaterLevel, qdWellConstruction, qdBitmap};

bool IsTextValue(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}

// Files of the same size and bytes.
bool SameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!first.atEnd())
        if (first.read(chunk) != second.read(chunk))
            return false;
    return true;
}

// "name.png", "name_1.png", "name_2.png"... in the folder.
QString NumberedName(const QString &folder, const QString &fileName, int n)
{
    if (n == 0)
        return JoinPath(folder, fileName);
    const QString ext = ExtractFileExt(fileName);
    return JoinPath(folder, fileName.left(fileName.size() - ext.size()) + u'_' + QString::number(n) + ext);
}

void LogPictureWarning(const QString &msg)
{
    ErrorObj().LogError(esWarning, QStringLiteral("Database Read"), msg);
}

// The program's tables that name their rows' types through a type table.
struct TTypeJoin {
    const char *Table;
    const char *TypeTable;
    const char *Key;
};
constexpr TTypeJoin kTypeJoins[] = {
    {"Point", "PointType", "PointTypeId"},
    {"Interval", "IntervalType", "IntervalTypeId"},
    {"TmInterval", "TmIntervalType", "TmIntervalTypeId"},
    {"PText", "PTextType", "PTextTypeId"},
    {"IText", "ITextType", "ITextTypeId"},
    {"Lithology", "LithType", "LithTypeId"},
    {"Stratigraphy", "StratType", "StratTypeId"},
    {"Aquifer", "AquiferType", "AquiferTypeId"},
    {"WellConstruction", "WellConstructionType", "WellConstTypeId"},
    {"Bitmap", "BitmapType", "BitmapTypeId"},
};

}  // namespace

bool TypeTableOf(const QString &table, QString &typeTable, QString &key)
{
    for (const TTypeJoin &join : kTypeJoins)
        if (table.compare(QLatin1String(join.Table), Qt::CaseInsensitive) == 0) {
            typeTable = QLatin1String(join.TypeTable);
            key = QLatin1String(join.Key);
            return true;
        }
    return false;
}

void WarnOfCutTexts(const TDbQuery &qry, const QString &bhName, const QString &table, QStringList &warned,
                    QStringList &warnings)
{
    for (int column = 0; column < qry.FieldCount(); ++column) {
        if (!qry.FieldCut(column) || warned.contains(qry.FieldName(column)))
            continue;
        warned << qry.FieldName(column);
        const QString warning =
            Format(QStringLiteral("Borehole \"%s\": the text in the column \"%s\" of the table \"%s\" may be cut: "
                                  "it is as long as the most the Access driver of this system hands over (%d bytes), "
                                  "which cannot tell a text of that length from a longer one cut there."),
                   {bhName, qry.FieldName(column), table, TDbOdbcDirect::TextLimitBytes});
        ErrorObj().LogError(esWarning, QStringLiteral("Database Read"), warning);
        ZardozStatus(warning);
        warnings << warning;
    }
}

// ===========================================================================
// TDBReadBase
// ===========================================================================
TDBReadBase::TDBReadBase(TLoaderSettings &Settings, TDbConnection &aConn) : TDBReadBase(Settings, aConn, qdBase)
{
}

TDBReadBase::TDBReadBase(TLoaderSettings &Settings, TDbConnection &aConn, TQDData kind)
    : qry(std::make_unique<TDbQuery>(aConn)), fType(kind), fConn(aConn), fSettings(Settings), fQryConn(&aConn)
{
}

TDBReadBase::~TDBReadBase() = default;

QString TDBReadBase::TypeListGroup() const
{
    return DataTypeName(fType);
}

void TDBReadBase::ReadData(const QString &TableName, int BhId, TDbConnection &Conn, TQDDataModule &List)
{
    fTableName = TableName;
    isGrouped = GroupedDataTypes.Contains(fType);
    if (&Conn != fQryConn) {
        qry = std::make_unique<TDbQuery>(Conn);
        fQryConn = &Conn;
    }
    if (!IsTransferred()) {
        if (!ForComparison)
            NoticeUntransferred(TableName, BhId);
        return;
    }
    fDepthOrdered = true;
    fTopRequired = true;
    fJoinTable.clear();
    BuildSQL(TableName, BhId);
    // One pass over the rows: a borehole of any length is read with the
    // memory of one row besides its items.
    qry->OpenForward();
    if (qry->IsEmpty())
        return;
    fBhName = List.Name;
    fUnordered.clear();
    fOrderedList = nullptr;
    if (isGrouped)
        ReadTypeLists(List);
    else
        ReadSingleList(List);
    SortUnorderedLists();
    if (!ForComparison)
        WarnOfRowsWithoutType(BhId);
}

void TDBReadBase::NoteRowItem(const TBaseDataList &list)
{
    const QString idColumn = fTableName + QStringLiteral("Id");
    if (!RowItems || list.Count() == 0 || !qry->HasField(idColumn) || qry->Field(idColumn).IsNull())
        return;
    (*RowItems)[qry->Field(idColumn).AsInteger()] = list.GetData(list.Count() - 1);
}

// Rows whose type id names no type fall out of the join: the user is told
// of them, and the writers leave them as they are.
void TDBReadBase::WarnOfRowsWithoutType(int BhId)
{
    const TDbProfile &profile = QueryConnection().Profile();
    if (fJoinTable.isEmpty() || profile.SingleTableSelects())
        return;
    const QString table = profile.QuoteIdentifier(fJoinTable);
    const QString key = profile.QuoteIdentifier(fJoinKey);
    TDbQuery orphans(QueryConnection());
    orphans.SetSQL(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :BhId AND (%1 IS NULL OR %1 NOT IN (SELECT %1 FROM %4))")
            .arg(key, table, profile.QuoteIdentifier(kBhId), profile.QuoteIdentifier(fJoinTypeTable)));
    orphans.SetParam(kBhId, BhId);
    QStringList ids;
    int rows = 0;
    try {
        orphans.OpenForward();
        for (; !orphans.Eof(); orphans.Next()) {
            ++rows;
            const QString id = orphans.Field(0).IsNull() ? QStringLiteral("NULL") : orphans.Field(0).AsString();
            if (!ids.contains(id))
                ids << id;
        }
    } catch (const std::exception &) {
        // An engine without subqueries cannot be asked; the read itself stands.
        return;
    }
    if (rows == 0)
        return;
    const QString warning =
        Format(QStringLiteral("Borehole \"%s\": %d row(s) of the table \"%s\" name a type that the table \"%s\" "
                              "does not hold (%s %s); they were not read, and a write leaves them as they are."),
               {fBhName, rows, fJoinTable, fJoinTypeTable, fJoinKey, ids.join(QStringLiteral(", "))});
    ErrorObj().LogError(esWarning, QStringLiteral("Database Read"), warning);
    ZardozStatus(warning);
    fSettings.Warnings << warning;
}

void TDBReadBase::StartRow(TBaseDataList &list)
{
    fRowList = &list;
}

void TDBReadBase::SortUnorderedLists()
{
    for (TBaseDataList *list : fUnordered)
        list->DoSort(sfDepth);
    fUnordered.clear();
}

void TDBReadBase::ReadSingleList(TQDDataModule &List)
{
    TBaseDataList *list = List.AddNewList(GetTableName(), fGroupName, fType);
    if (!list)
        return;
    for (qry->First(); !qry->Eof(); qry->Next()) {
        if (!ForComparison)
            WarnOfCutTexts(*qry, List.Name, fTableName, fCutWarned, fSettings.Warnings);
        StartRow(*list);
        ReadRow(*list);
        NoteRowItem(*list);
    }
}

// The statement orders by type name, so each type's rows arrive together; a
// run of rows of one name goes into the list of that name. Rows without a
// type name are read into a list named after the kind, so that none is lost.
// Types whose names differ only in letter case are kept apart, each in a
// list of its own name, so that a write-back gives each row its own type.
void TDBReadBase::ReadTypeLists(TQDDataModule &List)
{
    const QString group = TypeListGroup();
    std::vector<TBaseDataList *> joined;             // lists that received a second run
    std::map<QString, TBaseDataList *> byExactName;  // the lists of this read
    TBaseDataList *list = nullptr;
    QString runName;
    for (qry->First(); !qry->Eof(); qry->Next()) {
        const QString typeName = qry->Field(NameColumn).AsString();
        if (!list || typeName != runName) {
            runName = typeName;
            const QString listName = typeName.trimmed().isEmpty() ? DataTypeName(fType) : typeName;
            if (const auto known = byExactName.find(listName); known != byExactName.end()) {
                list = known->second;
            } else {
                const TBaseDataList *other = List.FindDataList(listName, TQDDataSet{fType});
                list = other && other->TableName != listName ? List.AppendNewList(listName, group, fType)
                                                             : List.AddNewList(listName, group, fType);
                if (!list)
                    return;
                byExactName[listName] = list;
            }
            if (list->Count() > 0 && std::find(joined.begin(), joined.end(), list) == joined.end())
                joined.push_back(list);
        }
        if (!ForComparison)
            WarnOfCutTexts(*qry, List.Name, fTableName, fCutWarned, fSettings.Warnings);
        StartRow(*list);
        ReadRow(*list);
        NoteRowItem(*list);
    }
    // The rows of one name may come in several runs where the engine sorts
    // names without regard to case; such a list is put back in depth order.
    for (TBaseDataList *list : joined)
        list->DoSort(sfDepth);
}

void TDBReadBase::NoticeUntransferred(const QString &TableName, int BhId)
{
    QString reason;
    try {
        SelectBoreholeRows(TableName, BhId, {});
        qry->Open();
        if (qry->IsEmpty())
            return;
        reason = QStringLiteral("its kind of data is not transferred from the database.");
    } catch (const Exception &e) {
        reason = e.Message();
    }
    ErrorObj().LogError(esInformation, QStringLiteral("Database Read"),
                        Format("The table \"%s\" was skipped: %s", {TableName, reason}));
}

void TDBReadBase::ReadRow(TBaseDataList &)
{
}

void TDBReadBase::SetKeyword(const QString &Keyword)
{
    if (ForComparison)
        return;
    if (!TypeTbl) {
        if (!LayerDataTypes.Contains(fType))
            throw Exception(fTableName + QStringLiteral(" does not have a type table."));
        TypeTbl = std::make_unique<TDBLayerTbl>(fConn, fTableName);
    }
    TypeTbl->SetKeyword(Keyword);
}

void TDBReadBase::BuildSQL(const QString &TableName, int BhId)
{
    SelectBoreholeRows(TableName, BhId, {{QStringLiteral("Depth")}});
}

// The table name comes from the database's data dictionary: it must name a
// table the database lists before it goes into the statement.
void TDBReadBase::SelectBoreholeRows(const QString &TableName, int BhId, const TOrder &order)
{
    TDbSelect select(QueryConnection().RequireTable(TableName));
    select.Where(kBhId, kBhId);
    for (const TDbSelect::TOrder &item : order)
        select.OrderBy(item.Column);
    qry->SetSelect(std::move(select));
    qry->SetParam(kBhId, BhId);
}

void TDBReadBase::SelectTypeJoin(const QString &table, const QString &typeTable, const QString &key, int BhId,
                                 const TOrder &order)
{
    fJoinTable = table;
    fJoinTypeTable = typeTable;
    fJoinKey = key;
    TDbSelect select(table);
    select.Join(typeTable, key, {NameColumn}).Where(kBhId, kBhId);
    for (const TDbSelect::TOrder &item : order)
        item.Joined ? select.OrderByJoined(item.Column) : select.OrderBy(item.Column);
    qry->SetSelect(std::move(select));
    qry->SetParam(kBhId, BhId);
}

// A number stored as text (SQLite keeps what it was given) reads in the file
// format: a number when it is one, else a text cell; nothing is lost. Bytes
// are no number and no text the program can show or give back: the read is
// refused, naming the cell.
void TDBReadBase::ReadCell(TFloatValue &cell, const QString &column) const
{
    const TDbField field = qry->Field(column);
    if (field.IsNull())
        cell.SetValue(NaN, fkEmpty);
    else if (field.Value().typeId() == QMetaType::QByteArray)
        RefuseCell(column, QStringLiteral("holds bytes, not a number"));
    else if (IsTextValue(field.Value())) {
        // Drivers that hand numbers over as text (ODBC) give the same cell.
        cell.USSetValue(field.AsString());
        if (cell.IsReal())
            cell.SetValue(cell.Value(), fkReal);
    } else
        cell.SetValue(field.AsFloat(), fkReal);
}

QString TDBReadBase::CurrentRowName() const
{
    const QString idColumn = fTableName + QStringLiteral("Id");
    return qry->HasField(idColumn)
               ? Format(QStringLiteral("the row with %s %s"),
                        {qry->FieldName(qry->FieldIndex(idColumn)), qry->Field(idColumn).AsString()})
               : Format(QStringLiteral("row %d"), {qry->RecNo() + 1});
}

void TDBReadBase::RefuseCell(const QString &column, const QString &why) const
{
    throw Exception(Format(QStringLiteral("Borehole \"%s\" could not be read: the column \"%s\" of the table \"%s\" "
                                          "(%s) %s."),
                           {fBhName, column, fTableName, CurrentRowName(), why}));
}

bool ParseDepthText(const QString &text, double &depth)
{
    // One rule on every path and engine: the invariant number form and
    // nothing else. "2,1" may mean 2.1 or 21, "NaN" is no depth.
    static const QRegularExpression form(
        QStringLiteral("^[ \\t]*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    depth = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(depth);
}

void TDBReadBase::ReadDepth(TFloatValue &cell, const QString &column)
{
    const TDbField field = qry->Field(column);
    if (field.IsNull()) {
        cell.SetValue(NaN, fkEmpty);
    } else if (field.Value().typeId() == QMetaType::QByteArray) {
        RefuseCell(column, QStringLiteral("holds bytes, not a depth"));
    } else if (IsTextValue(field.Value())) {
        const QString text = field.AsString();
        double depth = 0;
        if (text.trimmed().isEmpty())
            cell.SetValue(NaN, fkEmpty);
        else if (ParseDepthText(text, depth))
            cell.SetValue(depth, fkReal);
        else
            throw Exception(Format(QStringLiteral("Borehole \"%s\" could not be read: the depth \"%s\" in the column "
                                                  "\"%s\" of the table \"%s\" (%s) is not a number."),
                                   {fBhName, text, column, fTableName, CurrentRowName()}));
    } else {
        const double depth = field.AsFloat();
        if (!std::isfinite(depth))
            throw Exception(Format(QStringLiteral("Borehole \"%s\" could not be read: the depth \"%s\" in the column "
                                                  "\"%s\" of the table \"%s\" (%s) is not a number."),
                                   {fBhName, field.AsString(), column, fTableName, CurrentRowName()}));
        cell.SetValue(depth, fkReal);
    }
    // The rows come in the engine's order of the column: a list's tops are
    // followed, so that one whose column orders as text is sorted after.
    if (!fDepthOrdered || !cell.IsReal() ||
        (column.compare(QLatin1String("Depth"), Qt::CaseInsensitive) != 0 &&
         column.compare(QLatin1String("Depth1"), Qt::CaseInsensitive) != 0))
        return;
    if (fRowList == fOrderedList && cell.Value() < fLastTop &&
        std::find(fUnordered.begin(), fUnordered.end(), fRowList) == fUnordered.end())
        fUnordered.push_back(fRowList);
    fOrderedList = fRowList;
    fLastTop = cell.Value();
}

// A row's first depth keys it: a row without one could not be told from the
// others, nor written back, so the read is refused, naming it. Stratigraphy
// units alone may lack a top.
void TDBReadBase::ReadTop(TFloatValue &cell, const QString &column)
{
    ReadDepth(cell, column);
    if (cell.FloatKind() == fkEmpty && fTopRequired)
        RefuseCell(column, QStringLiteral("holds no depth"));
}

QString TDBReadBase::ReadText(const QString &column) const
{
    return qry->Field(column).AsString();
}

qint64 TDBReadBase::ReadInteger(const QString &column, qint64 whenNull) const
{
    const TDbField field = qry->Field(column);
    if (field.IsNull() || (IsTextValue(field.Value()) && field.AsString().trimmed().isEmpty()))
        return whenNull;
    try {
        if (field.Value().typeId() != QMetaType::QByteArray)
            return field.AsInteger();
    } catch (const Exception &) {
    }
    RefuseCell(column, Format(QStringLiteral("holds \"%s\", which is no whole number"), {field.AsString()}));
}

double TDBReadBase::ReadNumber(const QString &column, double whenNull) const
{
    const TDbField field = qry->Field(column);
    if (field.IsNull() || (IsTextValue(field.Value()) && field.AsString().trimmed().isEmpty()))
        return whenNull;
    try {
        if (field.Value().typeId() != QMetaType::QByteArray)
            return field.AsFloat();
    } catch (const Exception &) {
    }
    RefuseCell(column, Format(QStringLiteral("holds \"%s\", which is no number"), {field.AsString()}));
}

// NULL and a blank text are no date.
TDateTime TDBReadBase::ReadDate(const QString &column) const
{
    const TDbField field = qry->Field(column);
    if (field.IsNull() || (IsTextValue(field.Value()) && field.AsString().trimmed().isEmpty()))
        return TDateTime(0);
    try {
        if (field.Value().typeId() != QMetaType::QByteArray)
            return field.AsDateTime();
    } catch (const Exception &) {
    }
    RefuseCell(column, Format(QStringLiteral("holds \"%s\", which is no date"), {field.AsString()}));
}

// ===========================================================================
// The readers of the kinds
// ===========================================================================
namespace {

// The kinds with a single table: their list is named after the kind.
constexpr TQDDataSet KindNamedLists{qdWaterLevel, qdWellConstruction};

// The reader of one data kind: the statement that selects the borehole's
// rows (the base's unless the kind has its own) and the item a row becomes.
template <TQDData ReadKind>
class TDBReadOf : public TDBReadBase {
public:
    TDBReadOf(TLoaderSettings &Settings, TDbConnection &aConn) : TDBReadBase(Settings, aConn, ReadKind) {}

protected:
    void ReadRow(TBaseDataList &List) override;
    void BuildSQL(const QString &TableName, int BhId) override { TDBReadBase::BuildSQL(TableName, BhId); }
    QString GetTableName() const override
    {
        return KindNamedLists.Contains(ReadKind) ? DataTypeName(ReadKind) : TDBReadBase::GetTableName();
    }
};

using TDBReadPoint = TDBReadOf<qdPoint>;
using TDBReadInterval = TDBReadOf<qdInterval>;
using TDBReadTmInterval = TDBReadOf<qdTmInterval>;
using TDBReadIntervalText = TDBReadOf<qdIntervalText>;
using TDBReadPointText = TDBReadOf<qdPointText>;
// Lithology, or stratigraphy (in the order of the types' G-values) for any
// other table name.
using TDBReadLithology = TDBReadOf<qdLithology>;
using TDBReadWaterLevel = TDBReadOf<qdWaterLevel>;
using TDBReadWellConstruction = TDBReadOf<qdWellConstruction>;
// Interval symbols from an interval-symbol table (its top, base and size),
// or from the point-symbol table (a top, and the settings' size).
using TDBReadSymbol = TDBReadOf<qdSymbol>;
using TDBReadPtSymbol = TDBReadOf<qdPtSymbol>;
using TDBReadOrientation = TDBReadOf<qdOrientation>;
using TDBReadTadpole = TDBReadOf<qdTadpole>;
using TDBReadFracture = TDBReadOf<qdFracture>;
using TDBReadFill = TDBReadOf<qdFill>;

// Pictures: one list per type name when the database has a BitmapType
// table, else one list named after the table.
class TDBReadBitmap : public TDBReadBase {
public:
    TDBReadBitmap(TLoaderSettings &Settings, TDbConnection &aConn) : TDBReadBase(Settings, aConn, qdBitmap) {}

protected:
    void ReadRow(TBaseDataList &List) override;
    void BuildSQL(const QString &TableName, int BhId) override;
    QString TypeListGroup() const override { return QString(); }

private:
    // The item's file name: the stored one, or the copy in the project folder.
    QString PictureFileName(const QString &stored) const;
    QString CopyIntoProjectFolder(const QString &stored, const QString &fileName) const;

    bool hasTypeTable = false;
};

}  // namespace

// ===========================================================================
// Track kinds: one list per type name
// ===========================================================================
template <>
void TDBReadPoint::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("Point"), QStringLiteral("PointType"), QStringLiteral("PointTypeId"), BhId,
                   {{NameColumn, true}, {QStringLiteral("Depth")}});
}

template <>
void TDBReadPoint::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TPointData>();
    ReadTop(item->Depth, QStringLiteral("Depth"));
    ReadCell(item->Value, QStringLiteral("Value"));
    List.AddData(std::move(item));
}

template <>
void TDBReadInterval::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("Interval"), QStringLiteral("IntervalType"), QStringLiteral("IntervalTypeId"), BhId,
                   {{NameColumn, true}, {QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
}

template <>
void TDBReadInterval::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TIntervalData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    ReadCell(item->Value, QStringLiteral("Value"));
    List.AddData(std::move(item));
}

template <>
void TDBReadTmInterval::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("TmInterval"), QStringLiteral("TmIntervalType"), QStringLiteral("TmIntervalTypeId"),
                   BhId,
                   {{NameColumn, true}, {QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}, {SampleDateColumn()}});
}

template <>
void TDBReadTmInterval::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TTmIntervalData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    item->SampleDate = ReadDate(SampleDateColumn());
    ReadCell(item->Value, QStringLiteral("Value"));
    List.AddData(std::move(item));
}

template <>
void TDBReadIntervalText::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("IText"), QStringLiteral("ITextType"), QStringLiteral("ITextTypeId"), BhId,
                   {{NameColumn, true}, {QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
}

template <>
void TDBReadIntervalText::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TIntervalTextData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    item->Text = ReadText(QStringLiteral("Value"));
    List.AddData(std::move(item));
}

template <>
void TDBReadPointText::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("PText"), QStringLiteral("PTextType"), QStringLiteral("PTextTypeId"), BhId,
                   {{NameColumn, true}, {QStringLiteral("Depth")}});
}

template <>
void TDBReadPointText::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TPointTextData>();
    ReadTop(item->Depth, QStringLiteral("Depth"));
    item->Text = ReadText(QStringLiteral("Value"));
    List.AddData(std::move(item));
}

// ===========================================================================
// Layer kinds: one list, the type's name as the item's keyword
// ===========================================================================
namespace {

// The line columns may be missing in older databases, and any of them NULL
// in rows written before they were added: no contact then. The writer stores
// a layer without a contact as the default line, so that line reads back as
// no contact (which draws the same).
QString ReadContact(const TDbQuery &qry)
{
    static const QString columns[] = {QStringLiteral("LineStyle"), QStringLiteral("LineWidth"),
                                      QStringLiteral("LineColor"), QStringLiteral("LineAmp")};
    if (!qry.HasField(columns[0]))
        return QString();
    QStringList parts;
    try {
        for (const QString &column : columns) {
            const TDbField field = qry.Field(column);
            if (field.IsNull())
                return QString();
            parts << (&column == &columns[3] ? FloatToStr(field.AsFloat(), TFormatSettings::Invariant())
                                             : QString::number(field.AsInteger()));
        }
    } catch (const Exception &) {
        return QString();
    }
    LType line;
    line.SetLine(parts.join(u'/'));
    return line.IsDefault() ? QString() : parts.join(u'/');
}

}  // namespace

template <>
void TDBReadLithology::BuildSQL(const QString &TableName, int BhId)
{
    if (SameText(TableName, QStringLiteral("Lithology")))
        SelectTypeJoin(QStringLiteral("Lithology"), QStringLiteral("LithType"), QStringLiteral("LithTypeId"), BhId,
                       {{QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
    else {
        SelectTypeJoin(QStringLiteral("Stratigraphy"), QStringLiteral("StratType"), QStringLiteral("StratTypeId"), BhId,
                       {{GValueColumn(), true}});
        fDepthOrdered = false;
        // A unit may be known by its order alone, without a top.
        fTopRequired = false;
    }
}

template <>
void TDBReadLithology::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TLithologyData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    item->Key = ReadText(NameColumn);
    item->Description = ReadText(QStringLiteral("Comment"));
    SetKeyword(item->Key);
    item->Contact = ReadContact(*qry);
    List.AddData(std::move(item));
}

template <>
void TDBReadWaterLevel::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("Aquifer"), QStringLiteral("AquiferType"), QStringLiteral("AquiferTypeId"), BhId,
                   {{QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
}

template <>
void TDBReadWaterLevel::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TWaterLevelData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    // A level is mostly a depth alone; the writer stores it with its top as
    // the base, which reads back as no base.
    if (item->Top.IsReal() && item->Base.IsReal() && item->Base.Value() == item->Top.Value())
        item->Base.SetValue(NaN, fkEmpty);
    item->Key = ReadText(NameColumn);
    item->SampleDate = ReadDate(SampleDateColumn());
    SetKeyword(item->Key);
    List.AddData(std::move(item));
}

template <>
void TDBReadWellConstruction::BuildSQL(const QString &, int BhId)
{
    SelectTypeJoin(QStringLiteral("WellConstruction"), QStringLiteral("WellConstructionType"),
                   QStringLiteral("WellConstTypeId"), BhId, {{QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
}

template <>
void TDBReadWellConstruction::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TWellConstructionData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    ReadCell(item->InnerDiam, QStringLiteral("Diameter1"));
    ReadCell(item->OuterDiam, QStringLiteral("Diameter2"));
    ReadCell(item->Offset, QStringLiteral("Offset"));
    item->Key = ReadText(NameColumn);
    item->Description = ReadText(QStringLiteral("Comment"));
    SetKeyword(item->Key);
    List.AddData(std::move(item));
}

// ===========================================================================
// Kinds without a type table
// ===========================================================================
namespace {

// A vector symbol from its type id and colour ("12/255"); NULL columns take
// the default symbol's values.
void ReadSymbol(TSymbolRec &symbol, const TDbQuery &qry)
{
    const auto text = [&](const QString &column) {
        const TDbField field = qry.Field(column);
        return field.IsNull() ? QString() : QString::number(field.AsInteger());
    };
    symbol.SetSymbol(text(QStringLiteral("SymbolTypeId")) + u'/' + text(QStringLiteral("Color")), u'/');
}

}  // namespace

template <>
void TDBReadSymbol::BuildSQL(const QString &TableName, int BhId)
{
    for (const TDbColumnInfo &column : QueryConnection().Columns(TableName))
        if (SameText(column.Name, QStringLiteral("Depth1"))) {
            SelectBoreholeRows(TableName, BhId, {{QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
            return;
        }
    TDBReadBase::BuildSQL(TableName, BhId);
}

template <>
void TDBReadSymbol::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TSymbolData>();
    if (qry->HasField(QStringLiteral("Depth1"))) {
        ReadTop(item->Top, QStringLiteral("Depth1"));
        ReadDepth(item->Base, QStringLiteral("Depth2"));
    } else {
        ReadTop(item->Top, QStringLiteral("Depth"));
        item->Base.SetValue(NaN, fkEmpty);
    }
    if (qry->HasField(QStringLiteral("Size")) && !qry->Field(QStringLiteral("Size")).IsNull())
        ReadCell(item->Size, QStringLiteral("Size"));
    else
        item->Size.SetValue(fSettings.Default_Symbol_Size, fkReal);
    ReadSymbol(item->Symbol, *qry);
    List.AddData(std::move(item));
}

template <>
void TDBReadPtSymbol::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TPtSymbolData>();
    ReadTop(item->Depth, QStringLiteral("Depth"));
    item->Text = ReadText(QStringLiteral("Comment"));
    ReadSymbol(item->Symbol, *qry);
    List.AddData(std::move(item));
}

template <>
void TDBReadOrientation::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TOrientationData>();
    ReadTop(item->Depth, QStringLiteral("Depth"));
    ReadCell(item->Azimuth, QStringLiteral("Azimuth"));
    ReadCell(item->Dip, QStringLiteral("Inclination"));
    List.AddData(std::move(item));
}

template <>
void TDBReadTadpole::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TTadpoleData>();
    ReadTop(item->Depth, QStringLiteral("Depth"));
    ReadCell(item->Azimuth, QStringLiteral("Azimuth"));
    ReadCell(item->Dip, QStringLiteral("Inclination"));
    item->Color = TColor(ReadInteger(QStringLiteral("Color"), item->Color));
    ReadCell(item->Value, QStringLiteral("Value"));
    List.AddData(std::move(item));
}

template <>
void TDBReadFracture::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TFractureData>();
    ReadTop(item->Depth, QStringLiteral("Depth"));
    ReadCell(item->Azimuth, QStringLiteral("Azimuth"));
    ReadCell(item->Dip, QStringLiteral("Inclination"));
    ReadCell(item->Aperture(), QStringLiteral("Aperture"));
    ReadCell(item->Radius, QStringLiteral("Radius"));
    item->Color = TColor(ReadInteger(QStringLiteral("Color"), item->Color));
    List.AddData(std::move(item));
}

template <>
void TDBReadFill::BuildSQL(const QString &TableName, int BhId)
{
    isGrouped = false;
    fGroupName = TableName;
    SelectBoreholeRows(TableName, BhId, {{QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
}

// The row stores its fill as a pattern: the first keyword of that pattern
// names it, the default pattern is the empty keyword, and a pattern no
// keyword has falls back to the row's comment.
template <>
void TDBReadFill::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TFillData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    Pattern_Rec pattern;
    pattern.Number = int(ReadInteger(QStringLiteral("PatternTypeId"), pattern.Number));
    pattern.Size = ReadNumber(QStringLiteral("PatternSize"), pattern.Size);
    pattern.Background = TColor(ReadInteger(QStringLiteral("Background"), pattern.Background));
    pattern.Foreground = TColor(ReadInteger(QStringLiteral("Foreground"), pattern.Foreground));
    pattern.Thickness = int(ReadInteger(QStringLiteral("PatternThick"), pattern.Thickness));
    QString keyword;
    item->Key = PatternToKeyword(pattern, keyword) ? keyword : ReadText(QStringLiteral("Comment"));
    List.AddData(std::move(item));
}

// ===========================================================================
// Pictures
// ===========================================================================
void TDBReadBitmap::BuildSQL(const QString &, int BhId)
{
    const QString typeTable = QStringLiteral("BitmapType");
    hasTypeTable =
        TableList ? TableList->contains(typeTable, Qt::CaseInsensitive) : QueryConnection().HasTable(typeTable);
    if (hasTypeTable) {
        SelectTypeJoin(QStringLiteral("Bitmap"), typeTable, QStringLiteral("BitmapTypeId"), BhId,
                       {{NameColumn, true}, {QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
        isGrouped = true;
        fGroupName.clear();
        return;
    }
    SelectBoreholeRows(QStringLiteral("Bitmap"), BhId, {{QStringLiteral("Depth1")}, {QStringLiteral("Depth2")}});
}

void TDBReadBitmap::ReadRow(TBaseDataList &List)
{
    auto item = std::make_unique<TBitmapData>();
    ReadTop(item->Top, QStringLiteral("Depth1"));
    ReadDepth(item->Base, QStringLiteral("Depth2"));
    // -1 is the data model's "not given" for the two pixel rows.
    item->HeaderPixels = int(ReadInteger(QStringLiteral("Header"), -1));
    item->FooterPixels = int(ReadInteger(QStringLiteral("Footer"), -1));
    item->Filename = PictureFileName(ReadText(QStringLiteral("Filename")));
    List.AddData(std::move(item));
}

// A picture outside the project folder is copied into it when the settings
// ask for it; otherwise the stored name stays as it is (a bare name bare).
QString TDBReadBitmap::PictureFileName(const QString &stored) const
{
    const QString folder = ExtractFilePath(stored);
    if (ForComparison || folder.isEmpty() || SameText(folder, fSettings.FileFldr) || !fSettings.CopyFile)
        return stored;
    return CopyIntoProjectFolder(stored, ExtractFileName(stored));
}

// Only an existing regular file is copied, and never over another file: a
// file of that name already in the project folder gets a numbered neighbour
// (unless it is the same picture). The item follows the copy; a picture that
// cannot be copied keeps its stored name, with a warning in the log.
QString TDBReadBitmap::CopyIntoProjectFolder(const QString &stored, const QString &fileName) const
{
    const QString source = ToLocalPath(stored);
    const QFileInfo info(source);
    if (!info.exists() || !info.isFile()) {
        LogPictureWarning(
            Format("The picture file \"%s\" was not found; it was not copied into the project folder.", {stored}));
        return stored;
    }
    if (fSettings.FileFldr.isEmpty() || fileName.isEmpty() || fileName == u"." || fileName == u"..") {
        LogPictureWarning(Format("The picture file \"%s\" could not be copied into the project folder.", {stored}));
        return stored;
    }
    constexpr int maxNumber = 9999;
    for (int n = 0; n <= maxNumber; ++n) {
        const QString target = NumberedName(fSettings.FileFldr, fileName, n);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            if (SameFile(source, target) || (QFileInfo(target).isFile() && SameContent(source, target)))
                return target;
            continue;
        }
        // A copy never replaces a file that took the name meanwhile.
        try {
            CopyFileAsNew(source, target);
            return target;
        } catch (const EFileWriteError &e) {
            if (e.SystemError() != EEXIST)
                break;
        } catch (const Exception &) {
            break;
        }
    }
    LogPictureWarning(Format("The picture file \"%s\" could not be copied into the project folder.", {stored}));
    return stored;
}

// ===========================================================================
// DBReaderClasses
// ===========================================================================
namespace {

using TReaderFactory = std::unique_ptr<TDBReadBase> (*)(TLoaderSettings &, TDbConnection &);

template <class Reader>
std::unique_ptr<TDBReadBase> MakeReader(TLoaderSettings &Settings, TDbConnection &aConn)
{
    return std::make_unique<Reader>(Settings, aConn);
}

const TQDDataArray<TReaderFactory> DBReaderClasses = {
    MakeReader<TDBReadBase>,              // qdBase
    MakeReader<TDBReadBase>,              // qdNote
    MakeReader<TDBReadBase>,              // qdText
    MakeReader<TDBReadPoint>,             // qdPoint
    MakeReader<TDBReadInterval>,          // qdInterval
    MakeReader<TDBReadTmInterval>,        // qdTmInterval
    MakeReader<TDBReadLithology>,         // qdLithology
    MakeReader<TDBReadWaterLevel>,        // qdWaterLevel
    MakeReader<TDBReadWellConstruction>,  // qdWellConstruction
    MakeReader<TDBReadIntervalText>,      // qdIntervalText
    MakeReader<TDBReadSymbol>,            // qdSymbol
    MakeReader<TDBReadPtSymbol>,          // qdPtSymbol
    MakeReader<TDBReadBase>,              // qdPercentage
    MakeReader<TDBReadOrientation>,       // qdOrientation
    MakeReader<TDBReadBase>,              // qdScales
    MakeReader<TDBReadTadpole>,           // qdTadpole
    MakeReader<TDBReadFracture>,          // qdFracture
    MakeReader<TDBReadFill>,              // qdFill
    MakeReader<TDBReadBase>,              // qdHorzLine
    MakeReader<TDBReadBitmap>,            // qdBitmap
    MakeReader<TDBReadPointText>,         // qdPointText
    MakeReader<TDBReadBase>,              // qdInterbed
    MakeReader<TDBReadBase>,              // qdVerticalText
};

}  // namespace

std::unique_ptr<TDBReadBase> CreateDBReader(TQDData kind, TLoaderSettings &Settings, TDbConnection &aConn)
{
    if (!IsValidQDData(kind))
        return MakeReader<TDBReadBase>(Settings, aConn);
    return DBReaderClasses[kind](Settings, aConn);
}
