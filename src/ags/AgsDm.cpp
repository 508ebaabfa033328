/*
 * Keeps the AGS dictionary that a running import reads and extends. The constructor prepares the
 * queries and insert commands on one connection, but nothing can be read until SetVersion has
 * copied an installed dictionary and opened the copy. Lookups search result sets that stay open
 * between calls, so an insert shows there only after the query is closed and opened again. Some
 * inserts close the query they affect, while others leave that to the caller. The module
 * registered through SetDmAGS is shared by plain pointer and owned elsewhere.
 */
#include "ags/AgsDm.h"

#include "platform/Paths.h"
#include "shell/ErrorUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Not owned: SetDmAGS only stores the pointer, and the destructor resets it when it still points
// to the module being destroyed.
TdmAGS *g_dmAGS = nullptr;

// SetVersion demands each of these tables before it accepts a file as a dictionary.
const QStringList kDictionaryTables{QStringLiteral("GRP"), QStringLiteral("HDNG"), QStringLiteral("UNIT"),
                                    QStringLiteral("ABBR"), QStringLiteral("DTYP")};

// Names no Database on purpose: SetVersion adds that once it knows the path of the private copy.
TDbParams DictionaryParams()
{
    TDbParams params;
    params.Set(QStringLiteral("DriverId"), QStringLiteral("SQLite"));
    params.Set(QStringLiteral("LockingMode"), QStringLiteral("Normal"));
    return params;
}

// Each array element becomes one SQL line. Literals with no comma between them are merged by the
// compiler into one element, so such pieces must carry their own spaces, as in "{id DICT_STAT}, "
// followed by "{id DICT_EXMP}".
QString Lines(std::initializer_list<const char *> lines)
{
    QStringList joined;
    for (const char *line : lines)
        joined << QString::fromLatin1(line);
    return joined.join(u'\n');
}

// Only a null QString becomes a typed NULL; an empty but non-null one is passed on as empty text.
QVariant TextParam(const QString &text)
{
    return text.isNull() ? DbNull(TDbFieldType::String) : QVariant(text);
}

}  // namespace

// Only the SQL is set here; no query is opened, because the connection has no database yet. The
// statements refer to *cnAGS, which the class declares before them, so it is destroyed after them.
TdmAGS::TdmAGS() : cnAGS(std::make_unique<TDbConnection>(DictionaryParams()))
{
    auto query = [this](const QString &sql) {
        auto q = std::make_unique<TDbQuery>(*cnAGS);
        q->SetSQL(sql);
        return q;
    };
    auto command = [this](const QString &sql) {
        auto c = std::make_unique<TDbCommand>(*cnAGS);
        c->SetSQL(sql);
        return c;
    };
    qTable =
        query(Lines({"SELECT {id GRPID}, {id DICT_GRP}, {id DICT_DESC}, {id DICT_PGRP}, {id RevMarker}, {id Temp} ",
                     "FROM {id GRP} ORDER BY {id DICT_GRP}"}));
    // Shows the headings of one group at a time; SetFieldTable binds :Id and opens it again for
    // each group.
    qField =
        query(Lines({"SELECT {id UNITID}, {id DTYPID}, {id GRPID}, {id DICT_HDNG}, {id DICT_DESC}, {id DICT_STAT}, "
                     "{id DICT_EXMP}, {id Temp}, {id RevMarker} ",
                     "FROM {id HDNG} ", "WHERE {id GRPID} = :Id"}));
    qUnit = query(
        Lines({"SELECT {id UnitId}, {id UNIT_UNIT}, {id UNIT_DESC} ", "FROM {id UNIT} ", "ORDER BY {id UNIT_UNIT}"}));
    qAbbr = query(Lines({"SELECT {id ABBR_CODE}, {id ABBR_DESC} ", "FROM {id ABBR} ", "WHERE {id ABBR_HDNG} = :Hdng ",
                         "ORDER BY {id ABBR_CODE}"}));
    qType = query(
        Lines({"SELECT {id DtypId}, {id TYPE_TYPE}, {id TYPE_DESC} ", "FROM {id DTYP} ", "ORDER BY {id TYPE_TYPE}"}));
    qAbbrHdng = query(Lines({"SELECT DISTINCT {id ABBR_HDNG}  ", "FROM {id ABBR} ORDER BY {id ABBR_HDNG}"}));
    // Heading and code compare without regard to letter case: a file that
    // spells a known code in small letters adds no second entry.
    qFindAbbr = query(Lines({"SELECT {id ABBRID}, {id ABBR_DESC} ", "FROM {id ABBR}",
                             "WHERE UPPER({id ABBR_HDNG}) = UPPER(:hdng) AND UPPER({id ABBR_CODE}) = UPPER(:code)"}));
    qInsertTable = command(Lines({"INSERT INTO {id GRP} ({id DICT_GRP}, {id DICT_DESC}, {id SchemaVers}, {id Temp}) ",
                                  "VALUES (:GRP, :DESC, :Schema, {l True})"}));
    qInsertField = command(
        Lines({"INSERT INTO {id HDNG} ({id GRPID}, {id DICT_HDNG}, {id DICT_STAT}, {id DICT_DESC}, {id DICT_EXMP}, "
               "{id UnitId}, {id DTYPID}, {id RevMarker}, {id Temp}, {id SchemaVers}) ",
               "VALUES (:GRPID, :HDNG, :STAT, :DESC, :EXMP, :UnitId, :DtypId, {s New}, {l True}, :Schema)"}));
    qInsertUnit = command(Lines(
        {"INSERT INTO {id UNIT} ({id UNIT_UNIT}, {id UNIT_DESC}, {id Temp})", "VALUES (:UNIT, :DESC, {l True})"}));
    qInsertAbbr = command(Lines({"INSERT INTO {id ABBR} ({id ABBR_HDNG}, {id ABBR_CODE}, {id ABBR_DESC}, {id Temp})",
                                 "VALUES  (:HDNG, :CODE, :DESC, {l True})"}));
    qInsertType = command(Lines({"INSERT INTO {id DTYP} ({id TYPE_TYPE}, {id TYPE_DESC})", "VALUES (:TYPE, :DESC)"}));
    // InsertField hands these two ids on as QVariants that may hold no value, so their type is
    // declared here rather than left to the value.
    qInsertField->SetParamType(QStringLiteral("UnitId"), TDbFieldType::Integer);
    qInsertField->SetParamType(QStringLiteral("DtypId"), TDbFieldType::Integer);
}

// m_workDir is the last member and so is destroyed first, ahead of the connection. Without the
// explicit Close the database would still be open while its folder is being removed.
TdmAGS::~TdmAGS()
{
    // A module that was replaced by a later SetDmAGS must not clear its successor.
    if (g_dmAGS == this)
        g_dmAGS = nullptr;
    // The connection lets go of the private copy before its folder goes.
    CloseQueries();
    cnAGS->Close();
}

// Covers the seven statements that hold rows; the insert commands have none to release. Runs
// before the connection is closed.
void TdmAGS::CloseQueries()
{
    for (TDbQuery *query :
         {qTable.get(), qField.get(), qUnit.get(), qAbbr.get(), qType.get(), qAbbrHdng.get(), qFindAbbr.get()})
        query->Close();
}

// The old dictionary is let go before the new one is tried, so no failure falls back to it. An
// edition such as 5 raises ahead of the try block, with the connection closed and AgsVersion
// already 5. A failure inside the block ends with the connection closed and AgsVersion -1, so
// callers have to check for that instead of expecting an exception.
void TdmAGS::SetVersion(int AgsVer, const QString &SysFolder)
{
    CloseQueries();
    cnAGS->Close();
    // Starting from fresh parameters drops the previous Database, so if no temporary folder can be
    // made the connection does not still name the last edition's copy.
    cnAGS->Params() = DictionaryParams();
    AgsVersion = AgsVer;
    const QString fileName = AgsDictionaryFileName(AgsVer);
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Invalid AGS version requested. (%1)").arg(AgsVer));
    try {
        const QString copy = PrivateCopyName(fileName);
        // Even when the copy cannot be made, the connection names it, so a
        // later query fails rather than opening the installed dictionary.
        cnAGS->Params().Set(QStringLiteral("Database"), copy);
        MakePrivateCopy(QDir(SysFolder).filePath(fileName), copy);
        cnAGS->Open();
        // Opening alone proves little: SQLite accepts an empty file as a valid database without
        // tables.
        for (const QString &table : kDictionaryTables)
            if (!cnAGS->HasTable(table))
                throw Exception(QStringLiteral("The file \"%1\" is not an AGS dictionary: it has no table %2.")
                                    .arg(QDir(SysFolder).filePath(fileName), table));
    } catch (const std::exception &e) {
        cnAGS->Close();
        AgsVersion = -1;
        const auto *known = dynamic_cast<const Exception *>(&e);
        ErrorObj().ReportError(esError, QStringLiteral("AGS Version"),
                               known ? known->Message() : QString::fromUtf8(e.what()), -1);
    }
}

// The folder is kept across calls. Editions 3 and 4 have different file names and lie side by side
// in it, while asking for the same edition again gives the same path, which MakePrivateCopy then
// replaces.
QString TdmAGS::PrivateCopyName(const QString &fileName)
{
    if (!m_workDir) {
        m_workDir = std::make_unique<QTemporaryDir>();
        if (!m_workDir->isValid()) {
            // Read before the reset, which destroys the object that holds the text. Without the
            // reset, a later call would take the unusable folder for a ready one.
            const QString reason = m_workDir->errorString();
            m_workDir.reset();
            throw Exception(QStringLiteral("No temporary folder for the AGS dictionary: ") + reason);
        }
    }
    return m_workDir->filePath(fileName);
}

// The old copy goes first, so rows added to it never carry over, and a missing installed file
// leaves no stale copy behind. The connection must be closed by then, since Windows may refuse to
// remove an open file.
void TdmAGS::MakePrivateCopy(const QString &installed, const QString &copy)
{
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        throw Exception(QStringLiteral("Unable to replace the working copy ") + copy + u'.');
    if (!QFileInfo(installed).isFile())
        throw Exception(QStringLiteral("The AGS dictionary \"%1\" does not exist.").arg(installed));
    try {
        CopyFileAsNew(installed, copy);
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Unable to copy the AGS dictionary \"%1\": %2").arg(installed, e.Message()));
    }
    // An installed dictionary may be read-only; its copy takes this import's additions.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool TdmAGS::Connected() const
{
    return cnAGS->Connected();
}

// Reads the parameter, not the state of the connection: after a failed SetVersion it can name a
// copy that was never made. Connected tells whether it is in use.
QString TdmAGS::DatabaseFile() const
{
    return cnAGS->Params().Value(QStringLiteral("Database"));
}

// A query that is already open is left as it stands, including its current row and any rows it has
// not yet seen.
void TdmAGS::EnsureOpen(TDbQuery &query)
{
    if (!query.Active())
        query.Open();
}

void TdmAGS::SetFieldTable(int Id)
{
    qField->Close();
    qField->SetParam(QStringLiteral("Id"), Id);
    qField->Open();
}

void TdmAGS::SetFieldTable(const QString &Grp)
{
    bool found = false;
    SetFieldTable(Grp, found);
    if (!found)
        throw Exception(QStringLiteral("The group \"%1\" was not found").arg(Grp));
}

// When the group is not found, qField is not touched and still shows whatever group it showed
// before, so check Succeed before reading it.
void TdmAGS::SetFieldTable(const QString &Grp, bool &Succeed)
{
    EnsureOpen(*qTable);
    Succeed = qTable->Locate(QStringLiteral("DICT_GRP"), Grp);
    if (Succeed)
        SetFieldTable(int(qTable->Field(QStringLiteral("GRPID")).AsInteger()));
}

void TdmAGS::SetAbbrTable(const QString &Hdng)
{
    qAbbr->Close();
    qAbbr->SetParam(QStringLiteral("Hdng"), Hdng);
    qAbbr->Open();
}

bool TdmAGS::IsFieldPickList(const QString &FieldName)
{
    EnsureOpen(*qAbbrHdng);
    if (qAbbrHdng->Locate(QStringLiteral("ABBR_HDNG"), FieldName)) {
        try {
            // The heading as the abbreviations spell it: qAbbr compares
            // exactly, and a pick list found must list its codes.
            SetAbbrTable(qAbbrHdng->Field(QStringLiteral("ABBR_HDNG")).AsString());
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }
    // Closed so that the codes of an earlier heading are not taken for this one's.
    qAbbr->Close();
    return false;
}

// Asks the database through qFindAbbr because qAbbr lists the codes of a single heading only. A
// known code keeps the description it has; Desc is then ignored.
void TdmAGS::InsertAbbr(const QString &Hdng, const QString &Code, const QString &Desc)
{
    qFindAbbr->Close();
    qFindAbbr->SetParam(QStringLiteral("hdng"), Hdng);
    qFindAbbr->SetParam(QStringLiteral("code"), Code);
    qFindAbbr->Open();
    const bool known = !qFindAbbr->IsEmpty();
    qFindAbbr->Close();
    if (known)
        return;
    qInsertAbbr->Bind(QStringLiteral("Hdng"), Hdng);
    qInsertAbbr->Bind(QStringLiteral("Code"), Code);
    qInsertAbbr->Bind(QStringLiteral("Desc"), Desc);
    qInsertAbbr->Execute();
}

// Shared by units and types, which differ only in query, column and key parameter. For example,
// "kPa" is inserted and the query closed; a following "KPA" opens it again, finds the row and
// returns, leaving the first description in place.
void TdmAGS::InsertKeyText(TDbQuery &query, const QString &column, TDbCommand &insert, const QString &keyParam,
                           const QString &text, const QString &desc)
{
    EnsureOpen(query);
    if (query.Locate(column, text))
        return;
    insert.Bind(keyParam, text);
    insert.Bind(QStringLiteral("DESC"), desc);
    insert.Execute();
    // Read again on next use, so a text given twice is added once and the
    // file's dictionary rows find the units and types added before them.
    query.Close();
}

void TdmAGS::InsertUnit(const QString &Dunit, const QString &Desc)
{
    InsertKeyText(*qUnit, QStringLiteral("UNIT_UNIT"), *qInsertUnit, QStringLiteral("UNIT"), Dunit, Desc);
}

void TdmAGS::InsertType(const QString &Dtype, const QString &Desc)
{
    InsertKeyText(*qType, QStringLiteral("TYPE_TYPE"), *qInsertType, QStringLiteral("TYPE"), Dtype, Desc);
}

void TdmAGS::InsertField(const QString &Hdng, const QString &Stat, const QString &Desc, const QString &Exmp,
                         int GroupId, const QVariant &UnitId, const QVariant &DtypeId)
{
    // Parameter names here differ in letter case from the SQL (GrpId for :GRPID), so this relies
    // on Bind matching them regardless of case.
    qInsertField->Bind(QStringLiteral("GrpId"), GroupId);
    qInsertField->Bind(QStringLiteral("Hdng"), Hdng);
    qInsertField->Bind(QStringLiteral("Stat"), Stat);
    qInsertField->Bind(QStringLiteral("Desc"), Desc);
    qInsertField->Bind(QStringLiteral("Exmp"), Exmp);
    qInsertField->Bind(QStringLiteral("UnitId"), UnitId);
    qInsertField->Bind(QStringLiteral("DtypId"), DtypeId);
    qInsertField->Bind(QStringLiteral("Schema"), double(AgsVersion));
    qInsertField->Execute();
}

// Unlike InsertGroup, this records the schema version, returns no id and leaves qTable as it is.
void TdmAGS::InsertTable(const QString &Grp, const QString &Desc)
{
    qInsertTable->Bind(QStringLiteral("Grp"), Grp);
    qInsertTable->Bind(QStringLiteral("Desc"), Desc);
    qInsertTable->Bind(QStringLiteral("Schema"), double(AgsVersion));
    qInsertTable->Execute();
}

// InsertGroup has closed qTable, so opening it reads the new row too. The rows are sorted by name,
// so the group can be anywhere and is located by its id.
qint64 TdmAGS::AddGroup(const QString &Grp, const QString &Desc, const QString &PGrp)
{
    const qint64 id = InsertGroup(Grp, Desc, PGrp);
    qTable->Open();
    qTable->Locate(QStringLiteral("GRPID"), id);
    return id;
}

qint64 TdmAGS::InsertGroup(const QString &Grp, const QString &Desc, const QString &PGrp)
{
    cnAGS->ExecSQL(QStringLiteral("INSERT INTO {id GRP} ({id DICT_GRP}, {id DICT_DESC}, {id DICT_PGRP}, "
                                  "{id RevMarker}, {id Temp}) VALUES (:Grp, :Desc, :PGrp, {s New}, {l True})"),
                   {{QStringLiteral("Grp"), Grp},
                    {QStringLiteral("Desc"), TextParam(Desc)},
                    {QStringLiteral("PGrp"), TextParam(PGrp)}});
    // Must directly follow the insert: another insert on this connection would change the answer.
    const qint64 id = cnAGS->LastInsertId();
    qTable->Close();
    return id;
}

// Order matters: the given columns are written first, so a GRPID, RevMarker or Temp among them is
// overwritten by the values set after the loop.
void TdmAGS::AddHeading(qint64 GrpId, const std::vector<std::pair<QString, QVariant>> &values)
{
    TDbRowEditor row(*cnAGS, QStringLiteral("HDNG"), QString());
    row.BeginInsert();
    for (const auto &[column, value] : values)
        if (row.HasColumn(column))
            row.SetValue(column, value);
    // What marks the row as this import's own is not the file's to choose.
    row.SetValue(QStringLiteral("GRPID"), GrpId);
    row.SetValue(QStringLiteral("RevMarker"), QStringLiteral("New"));
    row.SetValue(QStringLiteral("Temp"), true);
    row.Post();
}

TdmAGS *dmAGS()
{
    return g_dmAGS;
}

// Neither takes ownership nor deletes the module registered before; pass nullptr to clear.
void SetDmAGS(TdmAGS *module)
{
    g_dmAGS = module;
}

// SetVersion uses the name both for the installed file and for its copy, and takes an empty result
// as an invalid edition.
QString AgsDictionaryFileName(int AgsVer)
{
    switch (AgsVer) {
    case 3:
        return QStringLiteral("AGS3DD.sdb");
    case 4:
        return QStringLiteral("AGS4DD.sdb");
    default:
        return QString();
    }
}
