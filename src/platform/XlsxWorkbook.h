#pragma once
// Excel workbooks (.xlsx) without Excel: a workbook in memory with its
// worksheets of typed cells, read from a file (libzip + pugixml) and written
// to one (libxlsxwriter). It offers what the workbook import, export and block
// reader need of a spreadsheet application: sheets by index or name, cells
// and blocks addressed from 1, the used range from A1, text-formatted columns,
// sorting the rows below a header row, and moving a sheet.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TXlSheetStore;

// One cell value. Dates of date-styled cells arrive as text in the reader's
// date format; formulas as their cached value.
struct TXlValue {
    enum TKind : uint8_t { xvEmpty, xvNumber, xvText, xvBoolean, xvError };
    TKind Kind = xvEmpty;
    double Number = 0;  // xvNumber; 1 or 0 for xvBoolean
    QString Text;       // xvText; the error's code ("#DIV/0!") for xvError

    static TXlValue FromNumber(double value);
    static TXlValue FromText(const QString &text);
    static TXlValue FromBoolean(bool value);
    static TXlValue FromError(const QString &code);
    bool IsEmpty() const { return Kind == xvEmpty; }
    bool operator==(const TXlValue &other) const = default;
};

// A block of values, rows then columns, both counted from 1.
class TXlArray {
public:
    // The largest block handed out at once (about 1.3 GB of values).
    static constexpr int64_t MaxCells = int64_t(1) << 25;

    TXlArray() = default;
    TXlArray(int rows, int cols);
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    bool IsEmpty() const { return m_rows == 0 || m_cols == 0; }
    const TXlValue &At(int row, int col) const;
    TXlValue &At(int row, int col);

private:
    int m_rows = 0;
    int m_cols = 0;
    std::vector<TXlValue> m_values;
};

// The cells with a value a workbook read may hold at most: as many as half
// the memory of the machine keeps at the cost of a kept cell. Nothing else
// bounds a workbook: a sheet holds up to MaxRows x MaxCols cells and the
// writer writes as many sheets as it is given, so what limits the reader is
// what it can keep.
int64_t XlCellsMemoryHolds();

// How the reader turns date-styled numbers into text.
struct TXlReadOptions {
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");  // QDate::toString pattern
    QString TimeFormat = QStringLiteral("h:mm:ss AP");     // for values with a time of day
    // Refuses workbooks whose parts unpack to more than this (zip bombs). The
    // texts of the cells come out of these bytes, so the cap stays well below
    // what the process can hold.
    int64_t MaxUnpackedBytes = int64_t(1) << 30;
    // Refuses workbooks holding more cells with a value, or more shared texts
    // (each costs less than a cell), than memory holds.
    int64_t MaxCells = XlCellsMemoryHolds();
    int64_t MaxSharedStrings = XlCellsMemoryHolds();
};

class TXlWorksheet {
public:
    // The spreadsheet's grid: cells outside it cannot exist.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxCols = 16384;
    // The longest text one cell holds.
    static constexpr int MaxTextLength = 32767;

    explicit TXlWorksheet(const QString &name);
    ~TXlWorksheet();
    TXlWorksheet(const TXlWorksheet &) = delete;
    TXlWorksheet &operator=(const TXlWorksheet &) = delete;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }

    // The used range always starts at A1: the last row and column holding a
    // value (0 and 0 for an empty sheet).
    int UsedRows() const;
    int UsedCols() const;
    // The used range as one block; empty for an empty sheet.
    TXlArray UsedRange() const;

    // Rows and columns from 1; outside the sheet a cell reads as empty. Cells
    // are stored compactly, so a cell is handed out as a value of its own.
    TXlValue Cell(int row, int col) const;
    // Cells outside the grid are ignored; an empty text clears the cell, as
    // the spreadsheet keeps no empty texts.
    void SetCell(int row, int col, const TXlValue &value);
    // The block from (row1, col1) to (row2, col2), ends included. A block of
    // more than TXlArray::MaxCells cells raises an Exception: a sheet with a
    // cell at its far corner holds more empty cells than memory does.
    TXlArray Range(int row1, int col1, int row2, int col2) const;
    // Fills the block from its top-left cell (row, col).
    void SetRange(int row, int col, const TXlArray &values);
    // Cells given a value outside the grid: they are not in the sheet, and
    // a workbook holding such a sheet is not written.
    int64_t DroppedCells() const;
    // Every cell holding a value, row by row and left to right.
    void ForEachCell(const std::function<void(int row, int col, const TXlValue &value)> &visit) const;

    // Columns whose cells are kept as text ("@" number format).
    void SetTextColumn(int col);
    bool IsTextColumn(int col) const;
    // The text columns in ascending order.
    std::vector<int> TextColumns() const;

    // Sorts the rows 2 .. UsedRows() (row 1 is the header) by up to three key
    // columns, compared as the spreadsheet does: numbers before texts, texts
    // without regard to case, empty cells last; equal rows keep their order.
    struct TSortKey {
        int Col = 1;
        bool Descending = false;
    };
    void SortBelowHeader(const std::vector<TSortKey> &keys);

private:
    // The reader and the writer reach the compact cells directly, so texts
    // pass as the file's UTF-8 without a detour through QString.
    friend class TXlsxReader;
    friend class TXlsxWriter;
    QString m_name;
    std::unique_ptr<TXlSheetStore> m_store;
};

class TXlWorkbook {
public:
    TXlWorkbook();
    ~TXlWorkbook();
    TXlWorkbook(const TXlWorkbook &) = delete;
    TXlWorkbook &operator=(const TXlWorkbook &) = delete;

    // Reads an .xlsx file, or an Excel 97-2003 workbook (.xls); nullptr with
    // the reason in error when it cannot.
    static std::unique_ptr<TXlWorkbook> Open(const QString &fileName, QString &error,
                                             const TXlReadOptions &options = {});
    // Writes the workbook as an .xlsx file; false with the reason in error,
    // also when a sheet lost cells outside its grid (nothing is written then).
    bool SaveAs(const QString &fileName, QString &error) const;

    int Count() const { return int(m_sheets.size()); }
    // 1-based; nullptr outside 1..Count().
    TXlWorksheet *Sheet(int index) const;
    // Compared without regard to case; nullptr when there is none.
    TXlWorksheet *SheetByName(const QString &name) const;
    // Appends a sheet of that name.
    TXlWorksheet &AddSheet(const QString &name);
    // Moves sheet `index` before sheet `before` (both 1-based); indexes
    // outside 1..Count() change nothing.
    void MoveSheet(int index, int before);

    // At most 31 characters, none of * / : ? [ \ ] (the spreadsheet's rule).
    static constexpr int MaxSheetNameLength = 31;
    // Whether a file can carry the name: not empty, within the length, none
    // of the forbidden characters nor control characters, no apostrophe at
    // either end.
    static bool IsValidSheetName(const QString &name);

private:
    std::vector<std::unique_ptr<TXlWorksheet>> m_sheets;
};
