#pragma once
// The connection to the project database of one Gantrelia project folder:
// finding the database (the project INI in "System", or a database file in
// the folder), the project's information table and the two schema versions.
// The connection opens on its first query.

#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDbCommand;
class TDbConnection;
class TDbParams;
class TDbQuery;
class TUSIniFile;

// There is no connection to ask.
class EDatabaseMissing : public Exception {
public:
    using Exception::Exception;
};
// The connection failed to open.
class EDatabaseOpenError : public Exception {
public:
    using Exception::Exception;
};

class TDBBaseData {
public:
    // Finds the database of the folder and builds the connection (none when
    // no database is found). May rewrite the project INI's "CONNPARAMS" after
    // a search on disk, once the user confirms.
    explicit TDBBaseData(const QString &aFolder);
    // Borrows a connection; nothing is searched.
    TDBBaseData(TDbConnection *aConn, const QString &aFolder);
    virtual ~TDBBaseData();
    TDBBaseData(const TDBBaseData &) = delete;
    TDBBaseData &operator=(const TDBBaseData &) = delete;

    const QString &Folder() const { return fFolder; }
    void SetFolder(const QString &value);  // drops a trailing path delimiter
    int DBVersion();
    int DictVersion();
    bool Owned() const { return fOwned; }

    // The project INI file of the folder ("System/*<prefix>_Menus.Ini"), or
    // empty; several candidates are offered to the user.
    virtual QString GetIniFile(const QString &aFolder, const QString &aPrefix);
    static bool FindDatabaseOnDisk(const QString &aFolder, const QString &extn, QString &dbFilename);
    static bool SearchForDbOnDisk(const QString &aFolder, QStringList &aParams);
    // Keeps a database file in the project folder: a file of another folder
    // becomes <folder>/<folder's name><first extension>; the first extension
    // of the list whose file exists (names without regard to case) is taken.
    // False, and the parameters unchanged, when none exists.
    static bool FixDataSource(TDbParams &params, const QString &aFolder, const QStringList &extensions);

    bool TableExists(const QString &name);
    bool HasProjectInfo();
    QString ReadString(const QString &Category, const QString &Item, const QString &Default);
    void WriteString(const QString &Category, const QString &Item, const QString &Value);
    QString GantreliaVersion();
    // Folder, versions and the connection parameters, secrets masked.
    QString Report();

    static QString Driver(const QString &displayName);  // "Unknown RDBMS"
    static QString RDBMS(const QString &driverId);      // "Unknown Driver Id"
    static void GetRDBMS(QStringList &List);

    // The connection, or null when no database was found.
    TDbConnection *Conn = nullptr;
    bool DataSourceFixed = true;

private:
    // The connection's parameters from the INI file (or a search on disk);
    // false when there is no database.
    bool ParamsFromIni(const QString &iniFile, QStringList &params, bool &loginPrompt);
    bool ParamsFromDataSource(TUSIniFile &ini, QStringList &params);
    void OfferToRecord(TUSIniFile &ini, const QStringList &params);
    // The information table's select, made on first need; false without the table.
    bool InfoQueryReady();

    QString fFolder;
    int fDbVersion = -1;
    int fDictVersion = -1;
    bool fOwned = true;
    bool NoProjectInfo = false;
    std::unique_ptr<TDbConnection> m_ownedConn;
    // Declared after the connection, so they go before it.
    std::unique_ptr<TDbCommand> qInsertInfoVal;
    std::unique_ptr<TDbQuery> qInfoVal;
};
