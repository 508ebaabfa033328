#pragma once
// The AGS data dictionary: the groups, headings, units, data types and
// abbreviations of one AGS edition, kept in an SQLite database per edition
// ("AGS3DD.sdb", "AGS4DD.sdb") in the program-data folder.
//
// An import works on a private copy of the installed dictionary: the rows a
// file's own DICT, ABBR, UNIT, TYPE and CODE groups add belong to that import
// alone, so one bad file never changes the installed dictionary. The copy is
// removed when the module goes.

#include "platform/db/DbConnection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

class TdmAGS {
public:
    TdmAGS();  // AgsVersion 3, not connected
    ~TdmAGS();
    TdmAGS(const TdmAGS &) = delete;
    TdmAGS &operator=(const TdmAGS &) = delete;

    // Opens the dictionary of edition AgsVer (3 or 4) from SysFolder (the
    // program-data folder). "Invalid AGS version requested. (%d)" for any
    // other edition; a dictionary that cannot be opened leaves AgsVersion -1
    // and is reported ("AGS Version") rather than raised.
    void SetVersion(int AgsVer, const QString &SysFolder);

    void SetFieldTable(int Id);
    void SetFieldTable(const QString &Grp);  // `The group "%s" was not found`
    void SetFieldTable(const QString &Grp, bool &Succeed);
    void SetAbbrTable(const QString &Hdng);
    // True when the heading (in any letter case) has abbreviations; qAbbr
    // then lists them, ordered by code.
    bool IsFieldPickList(const QString &FieldName);

    // Adds nothing when the heading and code are known in any letter case.
    void InsertAbbr(const QString &Hdng, const QString &Code, const QString &Desc);
    // Add nothing when the text is known in any letter case; after an
    // addition the query is read again on its next use.
    void InsertUnit(const QString &Dunit, const QString &Desc);
    void InsertType(const QString &Dtype, const QString &Desc);
    void InsertField(const QString &Hdng, const QString &Stat, const QString &Desc, const QString &Exmp, int GroupId,
                     const QVariant &UnitId, const QVariant &DtypeId);
    void InsertTable(const QString &Grp, const QString &Desc);

    // Adds a group (the DICT reader's GROUP row): Temp, RevMarker "New";
    // answers the new GRPID. Desc and PGrp are left NULL when null QStrings.
    // qTable is read again and stands on the new group.
    qint64 AddGroup(const QString &Grp, const QString &Desc, const QString &PGrp);
    // The same without reading qTable again: it is closed, and read again by
    // its next user. Adding many groups so costs each group once.
    qint64 InsertGroup(const QString &Grp, const QString &Desc, const QString &PGrp);
    // Adds a heading to a group (the DICT reader's HEADING row); the values
    // are column name -> value of HDNG (DICT_HDNG, DICT_STAT, DICT_DESC,
    // DICT_EXMP, UNITID, DTYPID; names HDNG lacks are passed over); GRPID,
    // Temp and RevMarker "New" are set here. qField is not read again (a
    // group of thousands of headings would read its headings thousands of
    // times): SetFieldTable shows the new heading.
    void AddHeading(qint64 GrpId, const std::vector<std::pair<QString, QVariant>> &values);

    TDbConnection &Connection() { return *cnAGS; }
    bool Connected() const;
    // The database file the connection uses (the private copy).
    QString DatabaseFile() const;

    std::unique_ptr<TDbConnection> cnAGS;
    std::unique_ptr<TDbQuery> qTable;
    std::unique_ptr<TDbQuery> qField;
    std::unique_ptr<TDbQuery> qUnit;
    std::unique_ptr<TDbQuery> qAbbr;
    std::unique_ptr<TDbQuery> qType;
    std::unique_ptr<TDbQuery> qAbbrHdng;
    std::unique_ptr<TDbQuery> qFindAbbr;
    std::unique_ptr<TDbCommand> qInsertTable;
    std::unique_ptr<TDbCommand> qInsertField;
    std::unique_ptr<TDbCommand> qInsertUnit;
    std::unique_ptr<TDbCommand> qInsertAbbr;
    std::unique_ptr<TDbCommand> qInsertType;

    int AgsVersion = 3;

    // Opens a query when it is closed (the common first step of every user).
    static void EnsureOpen(TDbQuery &query);

private:
    void CloseQueries();
    // The private copy of a dictionary (its folder made on first use).
    QString PrivateCopyName(const QString &fileName);
    static void MakePrivateCopy(const QString &installed, const QString &copy);
    // Adds a unit or type unless the query (opened when closed) holds it,
    // ignoring letter case.
    static void InsertKeyText(TDbQuery &query, const QString &column, TDbCommand &insert, const QString &keyParam,
                              const QString &text, const QString &desc);

    // The folder of the private copy; it goes with the module.
    std::unique_ptr<QTemporaryDir> m_workDir;
};

// The one dictionary module of the running import (null when none): the
// import dialog creates it and clears it when it goes.
TdmAGS *dmAGS();
void SetDmAGS(TdmAGS *module);

// The file names of the two dictionaries.
QString AgsDictionaryFileName(int AgsVer);  // "AGS3DD.sdb" / "AGS4DD.sdb"; empty otherwise
