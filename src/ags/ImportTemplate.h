#pragma once
// The AGS import template ("ImportTemplate.xml"): for each AGS group the
// program table it goes to and the AGS heading given to each program field,
// and optionally the AGS file it was made from. Read and written as XML with
// the root element "ImportTemplate".
//
// A file is written with the elements the import uses only: ConnectionString
// (when not empty), then per table TableName, HxTableName and its Field
// elements (HxField, ImField). Reading finds children by name in any order;
// the other declared values (KeyDelims ... UTMDatum, a table's mode, ColName,
// ColValue and Column) are read when present but never written. A missing
// element reads as an empty text, a missing or unreadable number as 0.

#include "platform/Compat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One mapped program field.
class IXMLFieldType {
public:
    QString ImField() const { return m_imField; }
    QString HxField() const { return m_hxField; }
    void SetImField(const QString &value) { m_imField = value; }
    void SetHxField(const QString &value) { m_hxField = value; }

private:
    QString m_imField;
    QString m_hxField;
};

class IXMLFieldTypeList {
public:
    IXMLFieldType &Add();
    IXMLFieldType &Insert(int Index);
    IXMLFieldType &Items(int Index);
    const IXMLFieldType &Items(int Index) const;
    int Count() const { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<IXMLFieldType>> m_items;
};

// The text of the "Column" children of a table.
class IXMLString_List {
public:
    void Add(const QString &Value) { m_items.append(Value); }
    void Insert(int Index, const QString &Value) { m_items.insert(Index, Value); }
    QString Items(int Index) const { return m_items.value(Index); }
    int Count() const { return int(m_items.size()); }

private:
    QStringList m_items;
};

// One mapped AGS group.
class IXMLTableType {
public:
    QString mode() const { return m_mode; }
    QString TableName() const { return m_tableName; }
    QString HxTableName() const { return m_hxTableName; }
    QString ColName() const { return m_colName; }
    QString ColValue() const { return m_colValue; }
    IXMLFieldTypeList &Field() { return m_fields; }
    const IXMLFieldTypeList &Field() const { return m_fields; }
    IXMLString_List &Column() { return m_columns; }
    const IXMLString_List &Column() const { return m_columns; }
    void Setmode(const QString &value) { m_mode = value; }
    void SetTableName(const QString &value) { m_tableName = value; }
    void SetHxTableName(const QString &value) { m_hxTableName = value; }
    void SetColName(const QString &value) { m_colName = value; }
    void SetColValue(const QString &value) { m_colValue = value; }

private:
    QString m_mode;
    QString m_tableName;
    QString m_hxTableName;
    QString m_colName;
    QString m_colValue;
    IXMLFieldTypeList m_fields;
    IXMLString_List m_columns;
};

class IXMLTableTypeList {
public:
    IXMLTableType &Add();
    IXMLTableType &Insert(int Index);
    IXMLTableType &Items(int Index);
    const IXMLTableType &Items(int Index) const;
    int Count() const { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<IXMLTableType>> m_items;
};

// The template (the root element).
class IXMLImportTemplateType {
public:
    QString ConnectionString() const { return m_connectionString; }
    QString KeyDelims() const { return m_keyDelims; }
    QString XYUnits() const { return m_xyUnits; }
    QString ZUnits() const { return m_zUnits; }
    double LCSLon() const { return m_lcsLon; }
    double LCSLat() const { return m_lcsLat; }
    int SPCZone() const { return m_spcZone; }
    int UTMZone() const { return m_utmZone; }
    int UTMDatum() const { return m_utmDatum; }
    IXMLTableTypeList &Table() { return m_tables; }
    const IXMLTableTypeList &Table() const { return m_tables; }

    void SetConnectionString(const QString &value) { m_connectionString = value; }
    void SetKeyDelims(const QString &value) { m_keyDelims = value; }
    void SetXYUnits(const QString &value) { m_xyUnits = value; }
    void SetZUnits(const QString &value) { m_zUnits = value; }
    void SetLCSLon(double value) { m_lcsLon = value; }
    void SetLCSLat(double value) { m_lcsLat = value; }
    void SetSPCZone(int value) { m_spcZone = value; }
    void SetUTMZone(int value) { m_utmZone = value; }
    void SetUTMDatum(int value) { m_utmDatum = value; }

    // Writes the template, indented, as UTF-8 XML; raises Exception when the
    // file cannot be written (an existing file is replaced only when the
    // new one is complete).
    void SaveToFile(const QString &FileName) const;

private:
    QString m_connectionString;
    QString m_keyDelims;
    QString m_xyUnits;
    QString m_zUnits;
    double m_lcsLon = 0;
    double m_lcsLat = 0;
    int m_spcZone = 0;
    int m_utmZone = 0;
    int m_utmDatum = 0;
    IXMLTableTypeList m_tables;
};

// Raised by LoadImportTemplate when the root element is not "ImportTemplate".
class EImportTemplateRoot : public Exception {
public:
    using Exception::Exception;
};

// Parses a template file. Raises the XML parser's message for a file that is
// not well-formed, and EImportTemplateRoot for another root element.
std::unique_ptr<IXMLImportTemplateType> LoadImportTemplate(const QString &FileName);
// The same from XML text in memory.
std::unique_ptr<IXMLImportTemplateType> ParseImportTemplate(const QByteArray &xml);
std::unique_ptr<IXMLImportTemplateType> NewImportTemplate();
// The XML text SaveToFile writes.
QByteArray ImportTemplateXml(const IXMLImportTemplateType &Template);
