#include "projectdb/Db_Dataf.h"

#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/db/DbConnection.h"
#include "projectdb/TableXmlPacket.h"
#include "shell/HXStrings.h"
#include "shell/USIniFile.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

const QString kConnParams = QStringLiteral("CONNPARAMS");
const QString kGeneral = QStringLiteral("GENERAL");

// The file extensions of the two file-based kinds, in the order they are looked for.
const QStringList kSQLiteExtensions{QStringLiteral(".sqlite"), QStringLiteral(".sdb")};
const QStringList kAccessExtensions{QStringLiteral(".mdb"), QStringLiteral(".accdb")};

struct DatabaseKind {
    const char *displayName;
    const char *driverId;
};
constexpr std::array<DatabaseKind, 17> kDatabaseKinds{{
    {"SQLite", "SQLite"},
    {"Microsoft SQL Server", "MSSQL"},
    {"MS Access", "MSAcc"},
    {"MySQL", "MySQL"},
    {"IBM DB2 Server", "DB2"},
    {"Oracle", "Ora"},
    {"Sybase SQL Anywhere", "ASA"},
    {"Advantage", "ADS"},
    {"InterBase", "IBLite"},
    {"Firebird", "FB"},
    {"BlackfishSQL", "TDBX"},
    {"PostgreSQL", "PG"},
    {"NexusDB", "Nexus"},
    {"DataSnap", "DS"},
    {"Informix", "Infx"},
    {"Teradata", "TData"},
    {"Other", "ODBC"},
}};

// Project folders come from Windows, where names ignore case: the entry of
// the folder whose name equals name without regard to case, or empty.
QString EntryNoCase(const QString &folder, const QString &name, QDir::Filters filter)
{
    const QString exact = JoinPath(folder, name);
    const QFileInfo exactInfo(exact);
    if (exactInfo.exists() && ((filter & QDir::Dirs) ? exactInfo.isDir() : exactInfo.isFile()))
        return exact;
    const QStringList entries = QDir(folder).entryList(filter | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries)
        if (SameText(entry, name))
            return JoinPath(folder, entry);
    return {};
}

// An existing file of that path, its name compared without regard to case; or empty.
QString ExistingFileNoCase(const QString &path)
{
    return EntryNoCase(ExcludeTrailingPathDelimiter(ExtractFilePath(path)), ExtractFileName(path), QDir::Files);
}

QString SystemFolder(const QString &folder)
{
    return EntryNoCase(folder, QStringLiteral("System"), QDir::Dirs);
}

// A path as the INI stores it (maybe with '\' and a drive letter) as a path
// here. A path that names an existing file as it is written is taken as it
// is: a backslash in a folder's name here is no separator.
QString LocalDatabasePath(const QString &stored)
{
    if (QFileInfo::exists(stored))
        return stored;
    return stored.contains(u'\\') || !ExtractFileDrive(stored).isEmpty() ? ToLocalPath(stored) : stored;
}

bool SameFolder(const QString &a, const QString &b)
{
    return SameText(IncludeTrailingPathDelimiter(QDir::cleanPath(a)), IncludeTrailingPathDelimiter(QDir::cleanPath(b)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
TDBBaseData::TDBBaseData(const QString &aFolder)
{
    SetFolder(aFolder);
    const QString iniFile = GetIniFile(fFolder, QString());
    QStringList params;
    bool loginPrompt = false;
    bool found = false;
    if (iniFile.isEmpty())
        found = SearchForDbOnDisk(fFolder, params);
    else
        found = ParamsFromIni(iniFile, params, loginPrompt);
    if (!found)
        return;
    m_ownedConn = std::make_unique<TDbConnection>(TDbParams::FromLines(params));
    m_ownedConn->LoginPrompt = loginPrompt;
    Conn = m_ownedConn.get();
}

TDBBaseData::TDBBaseData(TDbConnection *aConn, const QString &aFolder) : Conn(aConn), fOwned(false)
{
    SetFolder(aFolder);
}

TDBBaseData::~TDBBaseData()
{
    qInfoVal.reset();
    qInsertInfoVal.reset();
    if (m_ownedConn && m_ownedConn->Connected())
        m_ownedConn->Close();
}

void TDBBaseData::SetFolder(const QString &value)
{
    fFolder = value.size() > 1 ? ExcludeTrailingPathDelimiter(value) : value;
}

bool TDBBaseData::ParamsFromIni(const QString &iniFile, QStringList &params, bool &loginPrompt)
{
    TUSIniFile ini(iniFile);
    loginPrompt = ini.ReadBool(kGeneral, QStringLiteral("LOGIN_PROMPT"), false);
    DataSourceFixed = ini.ReadBool(kGeneral, QStringLiteral("DATA_SOURCE_FIXED"), true);
    if (!ini.SectionExists(kConnParams))
        return ParamsFromDataSource(ini, params);

    TDbParams connParams = TDbParams::FromLines(ini.ReadSectionValues(kConnParams));
    const QString driverId = connParams.Value(QStringLiteral("DriverId"));
    if (connParams.Has(QStringLiteral("Database")) && driverId != QStringLiteral("MSSQL"))
        connParams.Set(QStringLiteral("Database"), LocalDatabasePath(connParams.Value(QStringLiteral("Database"))));
    if (DataSourceFixed) {
        const QStringList *extensions = driverId == QStringLiteral("SQLite")  ? &kSQLiteExtensions
                                        : driverId == QStringLiteral("MSAcc") ? &kAccessExtensions
                                                                              : nullptr;
        if (extensions && !FixDataSource(connParams, fFolder, *extensions))
            return false;
    }
    params = connParams.Lines();
    return true;
}

bool TDBBaseData::ParamsFromDataSource(TUSIniFile &ini, QStringList &params)
{
    const QString dataSource = ini.ReadString(kGeneral, QStringLiteral("DATA_SOURCE"), QString());
    if (dataSource.isEmpty() || SameText(dataSource, QStringLiteral("Undefined"))) {
        if (!SearchForDbOnDisk(fFolder, params))
            return false;
        OfferToRecord(ini, params);
        return true;
    }

    const QString provider = ValueAfterKey(dataSource, QStringLiteral("Provider"), u';');
    const QString source = ValueAfterKey(dataSource, QStringLiteral("Data Source"), u';');
    const auto providerHas = [&provider](const char *name) {
        return provider.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    if (providerHas("Microsoft.Jet.OLEDB") || providerHas("Microsoft.Ace.OLEDB")) {
        const QString file = source.isEmpty() ? QString() : ResolveStoredPath(source, fFolder);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            params << QStringLiteral("Database=") + file << QStringLiteral("DriverId=MSAcc");
        else if (!SearchForDbOnDisk(fFolder, params))
            return false;
    } else if (providerHas("MSDASQL") || providerHas("SQLOLEDB") || providerHas("SQLNCLI")) {
        params << QStringLiteral("Database=") + ValueAfterKey(dataSource, QStringLiteral("Initial Catalog"), u';')
               << QStringLiteral("Server=") + source << QStringLiteral("DriverId=MSSQL");
        if (!ini.ReadBool(kGeneral, QStringLiteral("LOGIN_PROMPT"), false))
            params << QStringLiteral("OSAuthent=Yes");
    }
    // Another provider gives a connection without parameters, which fails on
    // its first query with the layer's message.
    return true;
}

void TDBBaseData::OfferToRecord(TUSIniFile &ini, const QStringList &params)
{
    // The INI file belongs to the project's own program: it is changed only
    // when the user agrees. Without the record the search simply runs again.
    const TDbParams found = TDbParams::FromLines(params);
    const QString question = QStringLiteral("Quendal found the project database ") +
                             found.Value(QStringLiteral("Database")) +
                             QStringLiteral(". Record it in the project settings ") + ini.FileName() + u'?';
    if (!uiServices().confirm(QStringLiteral("Project Database"), question))
        return;
    for (const QString &line : found.Lines()) {
        const qsizetype eq = line.indexOf(u'=');
        ini.WriteString(kConnParams, line.left(eq), line.mid(eq + 1));
    }
    ini.WriteBool(kGeneral, QStringLiteral("LOGIN_PROMPT"), false);
    ini.WriteBool(kGeneral, QStringLiteral("EXECUTE_SCRIPTS"), true);
    ini.WriteBool(kGeneral, QStringLiteral("DATA_SOURCE_FIXED"), true);
    try {
        ini.UpdateFile();
    } catch (const Exception &e) {
        ZardozLog(QStringLiteral("The project settings could not be written: ") + e.Message());
    }
}

// ---------------------------------------------------------------------------
// Finding the INI file and the database file
// ---------------------------------------------------------------------------
QString TDBBaseData::GetIniFile(const QString &aFolder, const QString &aPrefix)
{
    const QString system = SystemFolder(aFolder);
    if (system.isEmpty())
        return {};
    const QString mask = u'*' + (aPrefix.isEmpty() ? QString() : aPrefix + u'_') + QStringLiteral("Menus.Ini");
    QStringList names;
    for (const QString &name : QDir(system).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (MatchesMask(name, mask))
            names << name;
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return JoinPath(system, names.first());

    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = QStringLiteral("Select INI file to use");
    request.instruction = QStringLiteral(
        "The database used by the Gantrelia is saved in the INI file, please choose which INI file to use.");
    request.buttons = DialogButton::OK | DialogButton::Cancel;
    for (int i = 0; i < names.size(); ++i)
        request.radios.push_back({i, names[i]});
    request.defaultRadio = int(names.size()) - 1;
    request.defaultResult = mrOk;
    const MessageAnswer answer = uiServices().ask(request);
    if (answer.result != mrOk || answer.radio < 0 || answer.radio >= names.size())
        return {};
    return JoinPath(system, names[answer.radio]);
}

bool TDBBaseData::FindDatabaseOnDisk(const QString &aFolder, const QString &extn, QString &dbFilename)
{
    dbFilename.clear();
    for (const QString &name : QDir(aFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (MatchesMask(name, extn)) {
            dbFilename = JoinPath(aFolder, name);
            return true;
        }
    }
    return false;
}

bool TDBBaseData::SearchForDbOnDisk(const QString &aFolder, QStringList &aParams)
{
    QString file;
    for (const QString &extension : kSQLiteExtensions) {
        if (FindDatabaseOnDisk(aFolder, u'*' + extension, file)) {
            aParams << QStringLiteral("Database=") + file << QStringLiteral("DriverId=SQLite")
                    << QStringLiteral("LockingMode=Normal");
            return true;
        }
    }
    for (const QString &extension : kAccessExtensions) {
        if (FindDatabaseOnDisk(aFolder, u'*' + extension, file)) {
            aParams << QStringLiteral("Database=") + file << QStringLiteral("DriverId=MSAcc");
            break;
        }
    }
    return !aParams.isEmpty();
}

bool TDBBaseData::FixDataSource(TDbParams &params, const QString &aFolder, const QStringList &extensions)
{
    if (extensions.isEmpty())
        return false;
    QString file = params.Value(QStringLiteral("Database"));
    if (!SameFolder(ExtractFilePath(file), aFolder)) {
        const QString folder = ExcludeTrailingPathDelimiter(aFolder);
        file = JoinPath(folder, ExtractFileName(folder) + extensions.first());
    }
    for (const QString &extension : extensions) {
        if (!SameText(ExtractFileExt(file), extension))
            file = ChangeFileExt(file, extension);
        const QString existing = ExistingFileNoCase(file);
        if (!existing.isEmpty()) {
            params.Set(QStringLiteral("Database"), existing);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Tables, the information table and the versions
// ---------------------------------------------------------------------------
bool TDBBaseData::TableExists(const QString &name)
{
    if (!Conn)
        throw EDatabaseMissing(QStringLiteral("No Database found to open "));
    try {
        return Conn->HasTable(name);
    } catch (const EDbError &e) {
        if (!Conn->Connected())
            throw EDatabaseOpenError(e.Message());
        throw;
    }
}

bool TDBBaseData::HasProjectInfo()
{
    const bool has = TableExists(QStringLiteral("ProjectInfo"));
    NoProjectInfo = !has;
    return has;
}

bool TDBBaseData::InfoQueryReady()
{
    if (qInfoVal)
        return true;
    if (!HasProjectInfo())
        return false;
    qInfoVal = std::make_unique<TDbQuery>(*Conn);
    qInfoVal->SetSelect(
        TDbSelect(QStringLiteral("ProjectInfo"), {QStringLiteral("ProjectInfoId"), QStringLiteral("Value")})
            .Where(QStringLiteral("Item"), QStringLiteral("Item"))
            .Where(QStringLiteral("Category"), QStringLiteral("Category")));
    return true;
}

QString TDBBaseData::ReadString(const QString &Category, const QString &Item, const QString &Default)
{
    if (!InfoQueryReady())
        return Default;
    qInfoVal->Close();
    qInfoVal->SetParam(QStringLiteral("Item"), Item);
    qInfoVal->SetParam(QStringLiteral("Category"), Category);
    qInfoVal->Open();
    const QString value = qInfoVal->IsEmpty() ? Default : qInfoVal->Field(QStringLiteral("Value")).AsString();
    qInfoVal->Close();
    return value;
}

void TDBBaseData::WriteString(const QString &Category, const QString &Item, const QString &Value)
{
    if (!InfoQueryReady())
        return;
    qInfoVal->Close();
    qInfoVal->SetParam(QStringLiteral("Item"), Item);
    qInfoVal->SetParam(QStringLiteral("Category"), Category);
    qInfoVal->Open();
    if (!qInfoVal->IsEmpty()) {
        const TDbField current = qInfoVal->Field(QStringLiteral("Value"));
        const qint64 id = qInfoVal->Field(QStringLiteral("ProjectInfoId")).AsInteger();
        qInfoVal->Close();
        if (current.IsNull() || current.AsString() != Value)
            Conn->ExecSQL(QStringLiteral("UPDATE {id ProjectInfo} SET {id Value} = :Value WHERE {id ProjectInfoId} = "
                                         ":ProjectInfoId"),
                          {{QStringLiteral("Value"), Value}, {QStringLiteral("ProjectInfoId"), id}});
        return;
    }
    qInfoVal->Close();
    if (!qInsertInfoVal) {
        qInsertInfoVal = std::make_unique<TDbCommand>(*Conn);
        qInsertInfoVal->SetSQL(QStringLiteral("INSERT INTO {id ProjectInfo} ( {id Item}, {id Category}, {id Value} ) "
                                              "VALUES( :Item, :Category, :Value )"));
    }
    qInsertInfoVal->Bind(QStringLiteral("Item"), Item);
    qInsertInfoVal->Bind(QStringLiteral("Category"), Category);
    qInsertInfoVal->Bind(QStringLiteral("Value"), Value);
    qInsertInfoVal->Execute();
}

int TDBBaseData::DBVersion()
{
    if (Conn && fDbVersion == -1) {
        const int version =
            StrToInt(ReadString(QStringLiteral("General"), QStringLiteral("Version"), QStringLiteral("-1")).trimmed());
        fDbVersion = version == -1 ? 0 : version;
    }
    return fDbVersion;
}

int TDBBaseData::DictVersion()
{
    if (fFolder.isEmpty() || fDictVersion != -1)
        return fDictVersion;
    if (Conn && TableExists(QStringLiteral("ddTable"))) {
        TDbQuery query(*Conn);
        query.SetSelect(TDbSelect(QStringLiteral("ddTable"), {QStringLiteral("SchemaVer")})
                            .Where(QStringLiteral("TableName"), QStringLiteral("TableName")));
        query.SetParam(QStringLiteral("TableName"), QStringLiteral("Location"));
        query.Open();
        // A dictionary without a Location row has no known version.
        if (!query.IsEmpty() && !query.Field(0).IsNull())
            fDictVersion = int(query.Field(0).AsInteger());
        return fDictVersion;
    }
    const QString system = SystemFolder(fFolder);
    const QString tableXml =
        system.isEmpty() ? QString() : EntryNoCase(system, QStringLiteral("Table.xml"), QDir::Files);
    if (tableXml.isEmpty())
        return fDictVersion;
    try {
        const TTableXmlPacket packet = TTableXmlPacket::Load(tableXml);
        if (const TTableXmlPacket::Row *row = packet.FindRow(QStringLiteral("TableName"), QStringLiteral("Location")))
            fDictVersion = StrToInt(TTableXmlPacket::Value(*row, QStringLiteral("SchemaVer")).trimmed());
    } catch (const Exception &e) {
        // An unreadable schema file leaves the version unknown.
        ZardozLog(e.Message());
    }
    return fDictVersion;
}

QString TDBBaseData::GantreliaVersion()
{
    const int d = DBVersion();
    const int s = DictVersion();
    if (d == 0)
        return QStringLiteral("Gantrelia2006");
    if (d == -1 || s == -1)
        return QStringLiteral("unknown");
    if (d <= 4 && s <= 4)
        return QStringLiteral("Gantrelia14");
    if (d <= 16 && s <= 16)
        return QStringLiteral("Gantrelia15");
    if (d <= 30 && s <= 30)
        return QStringLiteral("Gantrelia16");
    if (d <= 31 && s <= 31)
        return QStringLiteral("Gantrelia17");
    return QStringLiteral("unknown");
}

QString TDBBaseData::Report()
{
    QString report = QStringLiteral("Folder: ") + fFolder + QStringLiteral("\rDatabase: ") + IntToStr(DBVersion()) +
                     QStringLiteral("\rDictionary: ") + IntToStr(DictVersion()) + QStringLiteral("\rGantrelia: ") +
                     GantreliaVersion();
    if (Conn)
        report += QStringLiteral("\rConnection Params:\r") + Conn->Params().MaskedLines().join(u'\r');
    return report;
}

// ---------------------------------------------------------------------------
// Database kinds
// ---------------------------------------------------------------------------
QString TDBBaseData::Driver(const QString &displayName)
{
    for (const DatabaseKind &kind : kDatabaseKinds)
        if (displayName == QLatin1String(kind.displayName))
            return QString::fromLatin1(kind.driverId);
    throw Exception(QStringLiteral("Unknown RDBMS"));
}

QString TDBBaseData::RDBMS(const QString &driverId)
{
    for (const DatabaseKind &kind : kDatabaseKinds)
        if (driverId == QLatin1String(kind.driverId))
            return QString::fromLatin1(kind.displayName);
    throw Exception(QStringLiteral("Unknown Driver Id"));
}

void TDBBaseData::GetRDBMS(QStringList &List)
{
    List = {QStringLiteral("SQLite"), QStringLiteral("MS Access"), QStringLiteral("Microsoft SQL Server")};
}
