#pragma once
// The database writers: one class per transferred data kind writes one data
// list of a module into its table of the project database, one prepared
// INSERT per row; a row that cannot be written raises, naming the borehole,
// the table, the row and the engine's reason, so the transfer's transaction
// stores nothing of the borehole.
//
// A writer takes in the borehole's rows it is about to replace before its
// first row (TRewrittenRows): a new row of an old row's key is written into
// that row, so the user's own columns keep their values. Within one transfer a table (or a track of a table) is cleared
// only the first time a list is written to it, so two lists that go to one
// table keep each other's rows; the driver starts every transfer with
// ResetClearedTables. The writers start no transaction of their own.

#include "data/DataDefs.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbRewrittenRows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TBaseData;
class TBaseDataList;
class TDBTypeTbl;
class TFloatValue;
class TLineData;
class TLoaderSettings;
class TQDDataModule;

// Whether a named track of a kind is transferred, and under which database
// name (HxField, in and out).
using TCheckIncludeField = std::function<bool(TQDData QdType, const QString &QdField, QString &HxField)>;

// Forgets which tables the writers have cleared: the next list written to a
// table first takes in the borehole's rows there for rewriting. Called at the
// start of every transfer.
void ResetClearedTables();

// Ends the rewriting of the borehole's rows: the old rows no new row took
// over are deleted, and the run says how many of them held values in the
// user's own columns. Called before the transfer commits.
void FinishRewrittenRows(TDbConnection &conn, const QString &bhName);

class TDBWriteBase {
public:
    TDBWriteBase(TLoaderSettings &Settings, TDbConnection &aConn);
    virtual ~TDBWriteBase();

    // False for the base class: a kind that is not transferred.
    virtual bool IsTransferred() const { return false; }
    virtual void WriteData(const QString &TableName, int BhId, TBaseDataList &BaseList);
    // The names of the columns the writer fills, in every form of its table.
    virtual QStringList WrittenColumns() const { return {}; }

    TCheckIncludeField OnCheckIncludeField;
    QString DbFolder;
    const QStringList *TableList = nullptr;

    static double RequiredDepth(const TFloatValue &value);  // "Depth must have a value"
    static double ValueOrDefault(double Default, const TFloatValue &value);

protected:
    // One column of an INSERT: the column, the parameter bound to it and the
    // parameter's type.
    struct TInsertColumn {
        QString Column;
        QString Param;
        TDbFieldType Type;
    };

    virtual void DeleteRows(const QString &Table, int BhId, const QString &TypeColumn, int TypeId);
    virtual int GetTypeId(const QString &TypeName);
    virtual bool BuildInsert(const QString &TableName, int BhId);
    virtual void WriteRow(TBaseData &Item);
    virtual void WriteRows(TBaseDataList &List);
    virtual bool CheckIncludeField(const QString &QdField, QString &HxField);

    // Binds one item's values to the command's parameters; raises on a value
    // the row cannot be written with, answers false for a row that is left
    // out without a fault.
    virtual bool BindRow(TBaseData &Item);

    // DeleteRows, but only the first time this transfer clears the table (and
    // the type, for a track) for the borehole.
    void DeleteRowsOnce(const QString &Table, int BhId, const QString &TypeColumn, int TypeId);
    // The type of the old rows a new row may take over (none: any type).
    void ClaimRowsOfType(const QString &TypeColumn, qint64 TypeId);
    // The database's spelling of TableName; EDbError when it has no such table.
    QString RequireTable(const QString &TableName);
    // Puts "INSERT INTO ... (BhId, [type id column,] columns)" and
    // "VALUES (BhId, [type id,] :params)" into the command and types its
    // parameters. TypeColumn empty: no type id in the statement.
    void PrepareInsert(const QString &Table, int BhId, const QString &TypeColumn, int TypeId,
                       const std::vector<TInsertColumn> &Columns);
    // The UPDATE that writes a row into an old row of its key, when the
    // table's old rows were taken in.
    void PrepareUpdate(const QString &Table, int BhId, const std::vector<TInsertColumn> &Columns);
    // A number, or NULL for an empty or text value (NaN or infinity).
    void BindNumber(const QString &Param, const TFloatValue &value);
    void BindNumber(const QString &Param, double value);
    void BindDate(const QString &Param, double dateTime);  // 0: no date, NULL
    // Depth1 from the required top, Depth2 from the base or, without one, the
    // top (a row without thickness).
    void BindIntervalDepths(const TLineData &Item);
    void BindText(const QString &Param, const QString &text);  // no text: NULL
    void BindInteger(const QString &Param, qint64 value);
    void LogSaving(const QString &Msg);
    // The depth bound to the current row ("Depth" or "Depth1"), as text.
    QString BoundDepth() const;

    // The item as the class the writer expects; raises for any other.
    template <class T>
    T &ItemAs(TBaseData &Item) const;

    static QStringList ColumnNames(const std::vector<TInsertColumn> &Columns);

    // What the program would write for each column from the stored rows it
    // takes over: a row is written only where that differs from what it
    // writes now, so a cell the user did not change keeps its value, its
    // type and its bytes, however it was stored.
    void ReadOldItems(const QString &Table, int BhId);
    // The values bound to the command, one per column of fColumns.
    std::vector<QVariant> BoundValues() const;
    void BindValues(TDbCommand &command, const std::vector<QVariant> &values) const;
    // What the program writes for the stored row of an id (none when it
    // cannot say).
    const std::vector<QVariant> *OldValues(qint64 id);
    // Writes the columns that changed into the old row it takes over.
    void UpdateChanged(const TOldRow &oldRow, const std::vector<QVariant> &written, const std::vector<QVariant> *old);

    std::unique_ptr<TDbCommand> cmd;
    // The statement that writes a row into the old row it takes over (its
    // text up to the condition that names the old row, and that condition),
    // the parameter that holds the new row's key, and the type it claims.
    std::unique_ptr<TDbCommand> fUpdate;
    QString fUpdateHead;
    QString fUpdateCondition;
    std::map<QString, std::unique_ptr<TDbCommand>> fChangedUpdates;  // by their text
    std::unique_ptr<TQDDataModule> fOldModule;
    std::map<qint64, const TBaseData *> fOldItems;
    std::map<qint64, std::vector<QVariant>> fOldValues;
    std::set<qint64> fOldUnknown;
    std::vector<TInsertColumn> fColumns;
    QStringList fColumnNames;  // of fColumns
    QString fKeyParam;
    QString fClaimTypeColumn;
    qint64 fClaimTypeId = 0;
    int fBhId = 0;
    QString fTableName;
    TQDData fType = qdBase;
    QString fGroupName;
    bool isGrouped = false;
    std::unique_ptr<TDBTypeTbl> TypeTbl;
    TDbConnection &fConn;
    TLoaderSettings &fSettings;
};

// ---------------------------------------------------------------------------
// Tracks: point, interval, time interval, interval text and point text lists
// are named tracks whose rows carry the id of their track's type row.
// ---------------------------------------------------------------------------
class TDBWriteTrack : public TDBWriteBase {
public:
    using TDBWriteBase::TDBWriteBase;
    bool IsTransferred() const override { return true; }
    QStringList WrittenColumns() const override { return ColumnNames(ValueColumns()); }

protected:
    bool BuildInsert(const QString &TableName, int BhId) override;
    // The value columns after BhId and the type id.
    virtual std::vector<TInsertColumn> ValueColumns() const = 0;
};

class TDBWritePoint : public TDBWriteTrack {
public:
    TDBWritePoint(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> ValueColumns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteInterval : public TDBWriteTrack {
public:
    TDBWriteInterval(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> ValueColumns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteTmInterval : public TDBWriteTrack {
public:
    TDBWriteTmInterval(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> ValueColumns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteIntervalText : public TDBWriteTrack {
public:
    TDBWriteIntervalText(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> ValueColumns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWritePointText : public TDBWriteTrack {
public:
    TDBWritePointText(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> ValueColumns() const override;
    bool BindRow(TBaseData &Item) override;
};

// ---------------------------------------------------------------------------
// Tables without tracks: the borehole's rows of the table are replaced
// (always, or only while DeleteSharedRows is set for the shared tables).
// ---------------------------------------------------------------------------
class TDBWriteTable : public TDBWriteBase {
public:
    using TDBWriteBase::TDBWriteBase;
    bool IsTransferred() const override { return true; }
    QStringList WrittenColumns() const override { return ColumnNames(Columns()); }

protected:
    bool BuildInsert(const QString &TableName, int BhId) override;
    // The table the list goes to (its rows deleted and inserted).
    virtual QString TargetTable(const QString &TableName);
    virtual std::vector<TInsertColumn> Columns() const = 0;
    // True: the borehole's rows are deleted only while DeleteSharedRows is set.
    virtual bool SharedTable() const { return false; }
    // Work after the command is prepared.
    virtual void AfterPrepare(const QString &) {}
};

class TDBWriteLithology : public TDBWriteTable {
public:
    TDBWriteLithology(TLoaderSettings &Settings, TDbConnection &aConn);

    // The table this writer fills: "Lithology" or "Stratigraphy".
    QString Dest;

protected:
    QString TargetTable(const QString &TableName) override;
    std::vector<TInsertColumn> Columns() const override;
    void AfterPrepare(const QString &Table) override;
    bool BindRow(TBaseData &Item) override;

private:
    void BindLayerDepth(const QString &Param, const TFloatValue &value);
};

class TDBWriteWaterLevel : public TDBWriteTable {
public:
    TDBWriteWaterLevel(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteWellConstruction : public TDBWriteTable {
public:
    TDBWriteWellConstruction(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteOrientation : public TDBWriteTable {
public:
    TDBWriteOrientation(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteTadpole : public TDBWriteTable {
public:
    TDBWriteTadpole(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteFracture : public TDBWriteTable {
public:
    TDBWriteFracture(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool BindRow(TBaseData &Item) override;
};

// Interval symbols: into an interval-symbol table (a top and a base column,
// "Depth1" and "Depth2", and a "Size" when it has one), or into the
// point-symbol table by their tops, with a report of what is lost.
class TDBWriteSymbol : public TDBWriteTable {
public:
    TDBWriteSymbol(TLoaderSettings &Settings, TDbConnection &aConn);
    QStringList WrittenColumns() const override;

protected:
    QString TargetTable(const QString &TableName) override;
    std::vector<TInsertColumn> Columns() const override;
    bool SharedTable() const override { return true; }
    void AfterPrepare(const QString &Table) override;
    bool BindRow(TBaseData &Item) override;

private:
    bool fIntervalTable = false;
    bool fSizeColumn = false;
};

class TDBWritePtSymbol : public TDBWriteTable {
public:
    TDBWritePtSymbol(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool SharedTable() const override { return true; }
    bool BindRow(TBaseData &Item) override;
};

class TDBWriteFill : public TDBWriteTable {
public:
    TDBWriteFill(TLoaderSettings &Settings, TDbConnection &aConn);

protected:
    std::vector<TInsertColumn> Columns() const override;
    bool SharedTable() const override { return true; }
    bool BindRow(TBaseData &Item) override;
};

// Pictures: the row names the picture by its bare file name; the picture
// itself is copied into the project folder.
class TDBWriteBitmap : public TDBWriteBase {
public:
    TDBWriteBitmap(TLoaderSettings &Settings, TDbConnection &aConn);
    bool IsTransferred() const override { return true; }
    QStringList WrittenColumns() const override { return ColumnNames(Columns()); }

protected:
    bool BuildInsert(const QString &TableName, int BhId) override;
    bool BindRow(TBaseData &Item) override;

private:
    // The bare name under which the picture lies in DbFolder (copied there
    // when it lies elsewhere).
    QString PictureInProjectFolder(const QString &FileName);
    std::vector<TInsertColumn> Columns() const;

    bool hasTypeTable = false;
    int fTypeId = 0;
};

// The writer of a data kind (DBWriterClasses).
std::unique_ptr<TDBWriteBase> CreateDBWriter(TQDData kind, TLoaderSettings &Settings, TDbConnection &aConn);
