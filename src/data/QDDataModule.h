#pragma once
// One borehole's data in memory: the header values and an owning, ordered list
// of typed tables. Readers, importers and the data editor fill it; the compiler
// and the writers read it.

#include "data/DataLists.h"
#include "data/ObjectList.h"
#include "design/ldTypes.h"
#include "platform/Compat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TQDDataModule : public TObjectList<TBaseDataList> {
public:
    // Empty; LastModified is today's date without a time of day.
    TQDDataModule();
    ~TQDDataModule();

    // Frees every table, the last first, and empties Comments; the other header
    // values stay.
    void ClearLists();

    // The table of this kind and name (ignoring case) when the module holds one,
    // whatever its group; otherwise a new table of the kind's list class,
    // appended. Edit-text and note tables are always unnamed, so only the empty
    // name finds them again. qdBase raises "Unknown Data Type".
    TBaseDataList *AddNewList(const QString &ATableName, const QString &AGroupName, TQDData DataType);
    // A new table appended without looking for one of the same kind and name:
    // for a reader that keeps its own index of the tables it has made, so a
    // file of many tables is read in time linear in their number.
    TBaseDataList *AppendNewList(const QString &ATableName, const QString &AGroupName, TQDData DataType);

    // Every table whose kind is in ListType, in module order (the module keeps them).
    std::vector<TBaseDataList *> FindDataLists(TQDDataSet ListType) const;
    // The first table whose kind is in ListType and whose name equals AListName
    // ignoring case (an empty name matches only an empty name); nullptr when none.
    TBaseDataList *FindDataList(const QString &AListName, TQDDataSet ListType) const;
    // The table of this kind or of a compatible kind a template may have met.
    TBaseDataList *FindDataList(const QString &AListName, TQDData ListType) const;
    // The table a design item of this kind draws; nullptr for items that draw no table.
    TBaseDataList *FindDataList(const QString &AListName, DesignType ListType) const;
    // The indexes of the tables of the group (ignoring case), in module order.
    QList<int> FindGroupIndices(const QString &AGroup) const;

    // Group names of the tables of a grouped, point or entity kind (for edit
    // texts the groups of their entries), duplicates included.
    void GetGroupNames(TQDData TableType, QStringList &GroupNames) const;
    // Table names of a kind (for edit texts the names of their entries).
    void GetTableNames(TQDData TableType, QStringList &TableNames) const;

    // The depth range of all tables; 1e27 and -1e27 when there are no depths.
    void UpdateMinMaxDepth();
    double MinDepth() const { return m_minDepth; }
    double MaxDepth() const { return m_maxDepth; }

    QString Name;
    double Easting = 0;
    double Northing = 0;
    double Elevation = 0;
    double Collar = 0;
    double TopDepth = 0;
    double BaseDepth = 0;
    QString Comments;  // formatted text
    TDateTime LastModified = 0;

private:
    double m_minDepth = 0;
    double m_maxDepth = 0;
};

// The kinds FindDataList by kind searches: the kind and its compatible kinds.
TQDDataSet CompatibleDataTypes(TQDData kind);
// The kinds of table a design item of this kind draws (empty for none).
TQDDataSet DesignDataTypes(DesignType kind);
