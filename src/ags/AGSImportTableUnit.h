#pragma once
// The AGS import proper: one import run (TImportControl) holding the open
// reader, the number format and the boreholes produced; the mapping of one
// AGS group onto one program data table (TImportTable), of the location group
// onto the boreholes themselves (TImportLocTable); and the transforms that
// turn one AGS cell into the text a row converter takes.

#include "data/DataDefs.h"
#include "platform/Compat.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IXMLTableType;
class IXMLTableTypeList;
class TAGSReader;
class TInputBlock;
class TQDDataModule;

// One import run.
class TImportControl {
public:
    TImportControl();
    ~TImportControl();  // frees the reader first, then the boreholes still owned
    TImportControl(const TImportControl &) = delete;
    TImportControl &operator=(const TImportControl &) = delete;

    std::unique_ptr<TAGSReader> Reader;
    TFormatSettings FmtSettings;
    // The boreholes produced, in the order of the location rows.
    std::vector<std::unique_ptr<TQDDataModule>> QdDataList;
};

// One program field of a table; Multi marks a field that may take several
// AGS headings ("Value" of a grouped kind, "Edit Text" of the location table).
struct THxField {
    QString Name;
    bool Multi = false;
};
using THxFieldList = std::vector<THxField>;
QStringList FieldNames(const THxFieldList &fields);

// Progress of one table's import: (major, minor, message, out aborted).
using TStatusCallback =
    std::function<void(int MajorProgress, int MinorProgress, const QString &StatusMessage, bool &Aborted)>;

// The mapping of one AGS group onto one program data table.
class TImportTable {
public:
    TImportTable();
    virtual ~TImportTable();
    TImportTable(const TImportTable &) = delete;
    TImportTable &operator=(const TImportTable &) = delete;

    const QString &ImportTable() const { return m_importTable; }
    void SetImportTable(const QString &name);  // stores it, then LoadBlock
    const QString &HxTable() const { return m_hxTable; }
    virtual void SetHxTable(const QString &name);

    // The program fields of QdDataType, in order.
    virtual THxFieldList HxTableFieldList() const;
    // For each program field of OutFields, the index in InFields of the AGS
    // heading proposed for it, or -1.
    virtual void AutoMap(const QStringList &InFields, const QStringList &OutFields, std::vector<int> &Map) const;
    virtual void ImportData();
    virtual void SaveToTemplate(IXMLTableTypeList &Tables) const;
    virtual void SetFromTemplate(const IXMLTableType &Table);
    virtual void SetFromTemplateGrouped(const IXMLTableType &Table);

    void SetFieldMapping(const QString &Name, const QString &Value);
    // The column of the group that holds each row's borehole key: the column
    // of the heading mapped to "Borehole Reference" (the reader's key
    // heading, LOCA_ID or HOLE_ID, when none is mapped) wherever it stands;
    // the first column only when the group has no such heading.
    int KeyColumn(const TInputBlock &Block) const;
    void UpdateStatus(int MajorProgress, int MinorProgress, const QString &StatusMessage, bool &Aborted);
    void LoadBlock();

    TQDData QdDataType = qdBase;
    TImportControl *Control = nullptr;  // not owned
    QStringList FieldMap;               // "program field=AGS heading" lines
    QString ImportTableDesc;
    TStatusCallback StatusCallback;

protected:
    // The checks every import starts with: a reader, a group, a program table
    // and a field map; then the group loaded. False (after the reader's
    // warning) when the reader cannot deliver this table's group.
    bool PrepareImport();
    void ReportWarning(const QString &Caption, const QString &Msg) const;
    void WriteTemplateTable(IXMLTableType &Table) const;
    void WriteTemplateFields(IXMLTableType &Table) const;

    QString m_importTable;
    // The block of the table was looked for and not found, and the user told.
    bool m_missingBlockTold = false;
    QString m_hxTable;
    int m_lastMajor = 0;
    int m_lastMinor = 0;
};

// The location group: one borehole per row, header values and edit texts.
class TImportLocTable : public TImportTable {
public:
    void SetHxTable(const QString &name) override;  // always "BH Info"
    THxFieldList HxTableFieldList() const override;
    void ImportData() override;
    void SaveToTemplate(IXMLTableTypeList &Tables) const override;
    void SetFromTemplate(const IXMLTableType &Table) override;

private:
    // The column of the heading mapped to a header field; -1 when unmapped.
    int HeaderColumn(const QString &Name) const;
};

// The name of the location table's program table.
inline QString BhInfoTableName()
{
    return QStringLiteral("BH Info");
}

// The transform of one mapped field.
class TImportTransform {
public:
    TImportTransform(const TInputBlock &Block, const QString &aQdField, const QString &aAGSField);
    virtual ~TImportTransform() = default;
    virtual QString ASGValue(const TInputBlock &Block, int LineNo) const;

    QString QdField;
    QString AGSField;
    int Val_Idx = 0;

protected:
    int AGS_Idx = -1;
};

class TImportValueTransform : public TImportTransform {
public:
    using TImportTransform::TImportTransform;
    QString ASGTitleValue(const TInputBlock &Block, int LineNo) const;

    QString AGSTitleField;
    int AGSTitle_Idx = -1;
};

class TImportDepthTransform : public TImportTransform {
public:
    using TImportTransform::TImportTransform;
};

class TImportDateTransform : public TImportTransform {
public:
    using TImportTransform::TImportTransform;
    QString ASGValue(const TInputBlock &Block, int LineNo) const override;
    // The date of a cell ("'%s' is not a valid date" when it holds none).
    TDateTime GetDate(const TInputBlock &Block, int LineNo) const;
};

class TIdCode {
public:
    QString Code;
    QString Desc;
    int Id = 0;
};

class TIdCodeList {
public:
    int AddIdCodeItem(const QString &aCode, const QString &aDesc, int aId);
    bool Find(const QString &aCode, int &aIdx) const;
    bool FindDesc(const QString &aDesc, int &aIdx) const;
    int Count() const { return int(m_items.size()); }
    const TIdCode &Items(int index) const { return *m_items[std::size_t(index)]; }

private:
    std::vector<std::unique_ptr<TIdCode>> m_items;
};

class TImportLookupTransform : public TImportTransform {
public:
    // Reads the codes of the dictionary's open abbreviation query.
    TImportLookupTransform(const TInputBlock &Block, const QString &aQdField, const QString &aAGSField);
    QString ASGValue(const TInputBlock &Block, int LineNo) const override;

    TIdCodeList LookupList;

private:
    // Upper-cased code -> index of its first item, so a cell costs one lookup.
    QHash<QString, int> m_codeIndex;
};

// A date as the converters read it: ISO 8601 in UTC with milliseconds
// ("2010-12-25T00:00:00.000Z").
QString IsoDateText(TDateTime value);
// Reads an ISO 8601 date with an optional time and zone; the result in UTC
// (a text without a zone is taken as UTC). False when the text is none.
bool TryIsoDate(const QString &text, TDateTime &value);

// S up to, not including, the first blank at or after character From
// (counted from 1); S itself when there is none.
QString CutAtSpace(const QString &S, int From);

// The two sides of a "name=value" line of a field map (the whole line is the
// name when it has no "=").
QString FieldMapName(const QString &line);
QString FieldMapValue(const QString &line);

// A text in double quotes, inner double quotes doubled, as captions and the
// summary show names.
QString DoubleQuotedText(const QString &text);
