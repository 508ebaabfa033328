#pragma once
// The database readers: the reader of a transferred data kind turns the rows
// of one borehole in one database table into data lists of a data module.
//
// The track kinds (point, interval, time, interval text, point text) join
// their type table and give one list per type name; the layer kinds hand
// every type name to the layer type table, which keeps the transfer keyword
// table and the database in step on each name's pattern. A reader reads one
// table once and is then freed.

#include "data/DataDefs.h"
#include "platform/Compat.h"
#include "platform/db/DbSelect.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class TBaseData;
class TBaseDataList;
class TDBTypeTbl;
class TDbConnection;
class TDbQuery;
class TFloatValue;
class TLoaderSettings;
class TQDDataModule;

// Warns of each column of the query's current row whose text the driver
// handed over only in part, naming the borehole, the table and the column:
// in the error log, the status window and the read's `warnings`. A column in
// `warned` is not warned of again, and is added to it.
void WarnOfCutTexts(const TDbQuery &qry, const QString &bhName, const QString &table, QStringList &warned,
                    QStringList &warnings);

// A depth written as text, by the one rule of every path and engine: the
// invariant number form ("2.5", "-1e3"), blanks around it allowed; "2,1",
// "2.1 m" and "NaN" are no depth.
bool ParseDepthText(const QString &text, double &depth);

// The type table a program table joins for the names of its rows' types
// ("Point": "PointType" by "PointTypeId"); false for a table without one.
bool TypeTableOf(const QString &table, QString &typeTable, QString &key);

class TDBReadBase {
public:
    TDBReadBase(TLoaderSettings &Settings, TDbConnection &aConn);
    virtual ~TDBReadBase();
    TDBReadBase(const TDBReadBase &) = delete;
    TDBReadBase &operator=(const TDBReadBase &) = delete;

    // False for the base class: a kind that is not transferred.
    bool IsTransferred() const { return fType != qdBase; }
    TQDData Kind() const { return fType; }
    // Reads every row of the borehole from the table into lists of List. A
    // kind that is not transferred reads nothing: when its table holds rows of
    // the borehole, a notice goes to the error reporter's log. Failures of
    // the database raise EDbError; lists read before a failure stay in List.
    virtual void ReadData(const QString &TableName, int BhId, TDbConnection &Conn, TQDDataModule &List);

    QString DbFolder;                        // the writers use it, the readers do not
    const QStringList *TableList = nullptr;  // all tables of the database; borrowed
    // The item each row became, by the row's id (set before ReadData): a
    // write compares what it writes with what the stored row reads as.
    std::map<qint64, const TBaseData *> *RowItems = nullptr;
    // A read that only shows a writer what the stored rows read as: no
    // keyword is handed on, no picture copied, nothing logged or warned of.
    bool ForComparison = false;

protected:
    TDBReadBase(TLoaderSettings &Settings, TDbConnection &aConn, TQDData kind);

    // Converts the current row into one new item appended to List.
    virtual void ReadRow(TBaseDataList &List);
    // Hands a layer name to the layer type table (made on first use).
    virtual void SetKeyword(const QString &Keyword);
    // Puts the select statement into the query: every row of the borehole,
    // in depth order.
    virtual void BuildSQL(const QString &TableName, int BhId);
    // The name of the single list of a kind that is not grouped.
    virtual QString GetTableName() const { return fTableName; }
    // The group of the lists of a table read per type name.
    virtual QString TypeListGroup() const;

    using TOrder = std::vector<TDbSelect::TOrder>;
    // Every column of the borehole's rows of a table the database lists.
    void SelectBoreholeRows(const QString &TableName, int BhId, const TOrder &order);
    // The join of a data table with its type table (every column of the data
    // row, then the type's Name), the borehole's rows only.
    void SelectTypeJoin(const QString &table, const QString &typeTable, const QString &key, int BhId,
                        const TOrder &order);

    // The columns of the current row. A NULL number or date reads as empty
    // (an empty cell, no date), never as 0; a NULL text as empty text.
    void ReadCell(TFloatValue &cell, const QString &column) const;
    // A depth, top or base: a number however the column is declared (a
    // number stored as text included); a text that is no number refuses the
    // read, naming the borehole, the table and the row. A list whose rows
    // come out of their depths' order (a text column orders as text) is put
    // in depth order when the read ends.
    void ReadDepth(TFloatValue &cell, const QString &column);
    // A row's first depth: as ReadDepth, and a row without one is refused
    // (unless fTopRequired is off).
    void ReadTop(TFloatValue &cell, const QString &column);
    bool fTopRequired = true;
    // Refuses the read, naming the borehole, the table, the row and the
    // column, and why.
    [[noreturn]] void RefuseCell(const QString &column, const QString &why) const;
    QString CurrentRowName() const;
    // False where the select orders the rows by something else than their
    // depths (the stratigraphy by its units' order): they stay as they come.
    bool fDepthOrdered = true;
    QString ReadText(const QString &column) const;
    // A value the column's kind cannot hold refuses the read, naming the cell.
    qint64 ReadInteger(const QString &column, qint64 whenNull) const;
    double ReadNumber(const QString &column, double whenNull) const;
    TDateTime ReadDate(const QString &column) const;  // 0 (no date) for NULL

    TDbConnection &QueryConnection() const { return *fQryConn; }

    std::unique_ptr<TDbQuery> qry;
    QString fTableName;
    QStringList fCutWarned;  // columns already warned of as cut
    TQDData fType = qdBase;
    QString fGroupName;
    bool isGrouped = false;
    std::unique_ptr<TDBTypeTbl> TypeTbl;
    TDbConnection &fConn;
    TLoaderSettings &fSettings;

private:
    // The list the current row goes into: the depth order of its rows is
    // followed there.
    void StartRow(TBaseDataList &list);
    void SortUnorderedLists();

    QString fBhName;
    TBaseDataList *fRowList = nullptr;
    TBaseDataList *fOrderedList = nullptr;
    double fLastTop = 0;
    std::vector<TBaseDataList *> fUnordered;

    void ReadTypeLists(TQDDataModule &List);
    void NoteRowItem(const TBaseDataList &list);
    void WarnOfRowsWithoutType(int BhId);
    // The type join of the select, when it has one.
    QString fJoinTable, fJoinTypeTable, fJoinKey;
    void ReadSingleList(TQDDataModule &List);
    void NoticeUntransferred(const QString &TableName, int BhId);

    TDbConnection *fQryConn;  // the connection of qry
};

// The reader of a data kind (DBReaderClasses); the base reader for a kind
// that is not transferred.
std::unique_ptr<TDBReadBase> CreateDBReader(TQDData kind, TLoaderSettings &Settings, TDbConnection &aConn);
