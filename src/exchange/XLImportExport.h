#pragma once
// Boreholes between data editor pages and Excel workbooks (.xlsx).
//
// The export builds a new workbook from the grid pages of one or more data
// editors: a setup sheet "SETUPGRD" with one row per borehole, then one sheet
// per data table named by its kind's code and the table name. A workbook of
// several boreholes has a "Bore" column in front of every sheet. The finished
// workbook is written to the file the user chose and offered to be opened.
//
// The import reads a workbook, classifies its sheets by name, and builds one
// data module per borehole of the setup sheet, handing each data sheet's rows
// of that borehole to the worksheet reader of its kind (XLLoader). The file
// itself is never changed: sorting happens in the copy in memory.

#include "data/DataDefs.h"
#include "platform/XlsxWorkbook.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

class TDataEditorDoc;
class TQDDataModule;
class TStringGrid;

// The sheet-name code of each kind ("H20" with the digit zero).
extern const TQDDataArray<const char *> XLSheetCodes;
// The number of leading depth or key columns of each kind's sheet.
extern const TQDDataArray<int> XLKeyColumnCounts;

// The text-formatted columns of a kind's sheet, counted from the first grid
// column (0 and 0: none). A Last of ThroughGridEnd reaches three columns past
// the grid's last column.
struct TXLTextColumns {
    int First = 0;
    int Last = 0;
    static constexpr int ThroughGridEnd = -1;
};
extern const TQDDataArray<TXLTextColumns> XLTextColumns;

inline const QString kSetupSheetName = QStringLiteral("SETUPGRD");
inline const QString kBoreTitle = QStringLiteral("Bore");

// One borehole of an export.
class TBore {
public:
    // The six numbers of the editor's "BH Info" page.
    void PopulateBore(const TDataEditorDoc &Editor);

    QString Name;
    double Easting = 0;
    double Northing = 0;
    double Elevation = 0;
    double Collar = 0;
    double TopDepth = 0;
    double BaseDepth = 0;
    int Index = -1;  // the position of the borehole's data editor among the open pages
};

// Orders boreholes by their names upper-cased with the locale's casing.
struct TBoreListComparer {
    static int Compare(const TBore &Left, const TBore &Right);
    bool operator()(const TBore &Left, const TBore &Right) const { return Compare(Left, Right) < 0; }
};

class TBoreList {
public:
    int Count() const { return int(m_items.size()); }
    TBore &operator[](int index) const { return *m_items[size_t(index)]; }
    TBore &Add(std::unique_ptr<TBore> bore);
    // The first borehole of that name, ASCII letter case ignored; -1 when none.
    int IndexOfName(const QString &Name) const;
    // By name (TBoreListComparer); boreholes of equal names keep their order.
    void Sort();

private:
    std::vector<std::unique_ptr<TBore>> m_items;
};

class TXLExport {
public:
    // TemplateOnly: titles without data rows; MultipleLogs: a "Bore" column
    // and a setup row per borehole; DepthOut: depths as depths (else as the
    // borehole's elevation minus the depth). FileName: where Finish writes.
    TXLExport(bool TemplateOnly, bool MultipleLogs, bool DepthOut, const QString &FileName);
    ~TXLExport();
    TXLExport(const TXLExport &) = delete;
    TXLExport &operator=(const TXLExport &) = delete;

    // The setup sheet: titles, and a row per borehole unless template only.
    void AddSETUP(const TBoreList &BoreList);
    // One grid page of one borehole: GridName is the page caption (the table
    // name), Bore the borehole's name, KB its elevation. The grid's Tag is its
    // kind. A grid whose sheet name the user declines to fix is left out.
    void AddSheet(const TStringGrid &Grid, const QString &GridName, const QString &Bore, double KB);
    // Puts the setup sheet first and writes the file; on success offers to
    // open it, on failure shows why. A table with more rows than a sheet
    // holds below its titles is refused, named with its row count, before
    // anything is written. Does its work once; true when written.
    bool Finish();

    // The kind's code, "_" and the trimmed table name.
    static QString MakeSheetName(TQDData Kind, const QString &TableName);
    // Asks to trim a name longer than 31 characters and to drop each
    // character a sheet name cannot hold; false when the user declines.
    static bool CheckSheetName(QString &Name);
    // A cell as if the text were typed into the sheet's column: a number when
    // it reads as one in the user's format and the column is not text; a text
    // without its leading "'" when it has one; empty for an empty text.
    static TXlValue TypedValue(const QString &Text, bool TextColumn);

    const TXlWorkbook &Workbook() const { return *m_book; }
    int ColOffset() const { return m_colOffset; }

private:
    struct TSheetEntry {
        QString SheetName;
        int NextRow = 2;
        int64_t Rows = 0;  // the data rows of every borehole, also those the sheet cannot hold
    };
    // The tables whose rows do not fit on a sheet and the cells whose texts
    // do not fit in a cell, one line each; empty when all fit.
    QString OverfullSheets() const;
    // A cell whose text is longer than a cell holds: the first few are
    // named, the rest counted, and the workbook is not written.
    void NoteOverlongText(const QString &sheet, int row, int col, qsizetype length);
    // The sheet of a table (made on first use), or null when declined.
    TSheetEntry *PrepareSheet(const TStringGrid &Grid, TQDData Kind, const QString &GridName);
    // A sheet name no other table's sheet has: a collision after trimming
    // gets "~2", "~3"... within the 31-character limit.
    QString UniqueSheetName(const QString &Name) const;

    bool Template;
    bool MultiLogs;
    bool xDepth;
    int m_colOffset;
    QString m_fileName;
    bool m_finished = false;
    std::unique_ptr<TXlWorkbook> m_book;
    // Every data sheet made so far, by the full name of its table's sheet
    // (letter case ignored), with its sheet name and next free row.
    std::map<QString, TSheetEntry> WsNames;
    QStringList m_overlongTexts;
    qsizetype m_overlongTextCount = 0;
};

// One data sheet of a workbook being imported.
struct TWsData {
    int WsIndx = 0;  // 1-based
    TQDData DatType = qdBase;
    QString EdGroup;  // the table name the sheet's name gave
};

class TXLImport {
public:
    // Opens the workbook; when it cannot, Error says why.
    explicit TXLImport(const QString &Filename);
    ~TXLImport();
    TXLImport(const TXLImport &) = delete;
    TXLImport &operator=(const TXLImport &) = delete;

    // Reads every borehole of the workbook into list. False when the
    // workbook did not open; raises on a workbook without a usable setup
    // sheet, and EAbort when the user aborts on a sheet name.
    bool ImportSheets();

    // The kind a sheet name stands for, and the name cleaned into a table
    // name ("BH Info" for the setup sheet). An unknown name asks whether to
    // ignore the sheet (Skip) or abort the import (EAbort).
    static TQDData GetDataType(QString &SheetName, bool &Skip);

    // The title row of a sheet (without the "Bore" column).
    TXlArray GetHeaders(int Sheet) const;
    // The borehole's rows of a sheet (without the "Bore" column); empty when none.
    TXlArray GetData(int Sheet, const QString &BoreName) const;
    // Sorts a multi-borehole sheet by borehole and up to two key columns.
    void SortSheet(int Sheet, int KeyCount, bool Descending);

    bool MultiBore() const { return m_multiBore; }
    // The boreholes read, in setup-sheet order; the caller takes them.
    std::vector<std::unique_ptr<TQDDataModule>> TakeModules();
    const std::vector<std::unique_ptr<TQDDataModule>> &Modules() const { return list; }

    QString Error;
    // Sheets left out and cells that could not be read, one line each.
    QStringList Warnings;

private:
    // False (and a warning) when a data sheet's title row cannot carry the
    // rows of its kind, which would then be read into the wrong columns.
    bool CheckLayout(const TWsData &Sheet);
    TXlWorksheet &Ws(int Sheet) const;

    std::unique_ptr<TXlWorkbook> m_book;
    bool m_multiBore = false;
    std::vector<std::unique_ptr<TQDDataModule>> list;
};
