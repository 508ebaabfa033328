/*
 * Holds the workbook model in memory: value factories, blocks of values, worksheets and the
 * workbook that owns them. A worksheet keeps no cells of its own; it passes reads and writes to
 * its sheet store and turns compact cells into values on the way out. Opening a file picks a
 * reader by the leading bytes and hands back a workbook only when the whole read succeeded. Saving
 * first checks each sheet for cells lost outside the grid, then leaves the work to the writer.
 */
#include "platform/XlsxWorkbook.h"

#include "platform/Compat.h"
#include "platform/MemoryPages.h"
#include "platform/XlsReader.h"
#include "platform/XlsxReader.h"
#include "platform/XlsxSheetStore.h"
#include "platform/XlsxWriter.h"

#include <QFile>

#include <algorithm>

TXlValue TXlValue::FromNumber(double value)
{
    return TXlValue{xvNumber, value, {}};
}
TXlValue TXlValue::FromText(const QString &text)
{
    return TXlValue{xvText, 0, text};
}
TXlValue TXlValue::FromBoolean(bool value)
{
    // Equality compares all three fields, so a true always carries exactly 1.0 and a false 0.0.
    return TXlValue{xvBoolean, value ? 1.0 : 0.0, {}};
}
TXlValue TXlValue::FromError(const QString &code)
{
    return TXlValue{xvError, 0, code};
}

TXlArray::TXlArray(int rows, int cols)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)), m_values(size_t(m_rows) * size_t(m_cols))
{
    // A block lacking one dimension lacks both: 0 rows by 5 columns becomes 0 by 0.
    if (m_values.empty())
        m_rows = m_cols = 0;
}

// Values lie row after row: with 3 columns, At(2, 3) reads index 1 * 3 + 2 = 5. The indexes are
// not checked, so callers stay within 1..Rows() and 1..Cols().
const TXlValue &TXlArray::At(int row, int col) const
{
    return m_values[size_t(row - 1) * m_cols + (col - 1)];
}
TXlValue &TXlArray::At(int row, int col)
{
    return m_values[size_t(row - 1) * m_cols + (col - 1)];
}

// ---- worksheet ----------------------------------------------------------------

TXlWorksheet::TXlWorksheet(const QString &name) : m_name(name), m_store(std::make_unique<TXlSheetStore>())
{
}
// Defined here, where TXlSheetStore is a complete type, as the unique_ptr needs to delete it.
TXlWorksheet::~TXlWorksheet() = default;

int TXlWorksheet::UsedRows() const
{
    return m_store->UsedRows();
}
int TXlWorksheet::UsedCols() const
{
    return m_store->UsedCols();
}

int64_t XlCellsMemoryHolds()
{
    // Worked out once, on the first call. At 16 bytes a cell, 4 GB gives 2^32 / 2 / 16 =
    // 134,217,728 cells.
    static const int64_t cells = [] {
        // Unknown memory: a machine of 4 GB.
        const int64_t physical = PhysicalMemoryBytes();
        const int64_t memory = physical > 0 ? physical : int64_t(4) << 30;
        return memory / 2 / int64_t(sizeof(TXlSheetStore::TCell));
    }();
    return cells;
}

TXlArray TXlWorksheet::UsedRange() const
{
    if (UsedRows() == 0)
        return {};
    return Range(1, 1, UsedRows(), UsedCols());
}

TXlValue TXlWorksheet::Cell(int row, int col) const
{
    return m_store->Value(row, col);
}

void TXlWorksheet::SetCell(int row, int col, const TXlValue &value)
{
    m_store->Set(row, col, value);
}

int64_t TXlWorksheet::DroppedCells() const
{
    return m_store->DroppedCells();
}

TXlArray TXlWorksheet::Range(int row1, int col1, int row2, int col2) const
{
    // Corners may come in either order; they are sorted before clamping, which cuts off the parts
    // outside the grid. The block then starts at the clamped corner, so Range(0, 0, 2, 2) yields
    // A1:B2.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(row1, 1);
    col1 = std::max(col1, 1);
    row2 = std::min(row2, MaxRows);
    col2 = std::min(col2, MaxCols);
    if (row1 > row2 || col1 > col2)
        return {};
    // Counted in 64 bits, since the full grid of 2^34 cells overflows an int. The check comes
    // before the block is allocated.
    if (int64_t(row2 - row1 + 1) * (col2 - col1 + 1) > TXlArray::MaxCells)
        throw Exception(
            QStringLiteral("The block of %1 rows and %2 columns of the worksheet '%3' is too large to read.")
                .arg(row2 - row1 + 1)
                .arg(col2 - col1 + 1)
                .arg(m_name));
    TXlArray block(row2 - row1 + 1, col2 - col1 + 1);
    // Only the rows that exist are visited; the rest of the block stays empty.
    const int lastRow = std::min(row2, UsedRows());
    for (int row = row1; row <= lastRow; ++row) {
        for (const TXlSheetStore::TCell &cell : m_store->Row(row)) {
            if (cell.Col < col1)
                continue;
            // Columns ascend within a row, so nothing further right can belong to the block.
            if (cell.Col > col2)
                break;
            // Sheet positions become block positions: for a block from row 3, column 2, the cell
            // at row 5, column 3 lands at (3, 2).
            block.At(row - row1 + 1, cell.Col - col1 + 1) = m_store->Value(cell);
        }
    }
    return block;
}

void TXlWorksheet::SetRange(int row, int col, const TXlArray &values)
{
    for (int r = 1; r <= values.Rows(); ++r)
        for (int c = 1; c <= values.Cols(); ++c)
            SetCell(row + r - 1, col + c - 1, values.At(r, c));
}

// The visitor must not change this sheet: the loop walks a span into the store's cells, which a
// write may move.
void TXlWorksheet::ForEachCell(const std::function<void(int, int, const TXlValue &)> &visit) const
{
    for (int row = 1; row <= m_store->UsedRows(); ++row)
        for (const TXlSheetStore::TCell &cell : m_store->Row(row))
            visit(row, cell.Col, m_store->Value(cell));
}

void TXlWorksheet::SetTextColumn(int col)
{
    m_store->SetTextColumn(col);
}
bool TXlWorksheet::IsTextColumn(int col) const
{
    return m_store->IsTextColumn(col);
}
std::vector<int> TXlWorksheet::TextColumns() const
{
    return m_store->TextColumns();
}

void TXlWorksheet::SortBelowHeader(const std::vector<TSortKey> &keys)
{
    m_store->SortBelowHeader(keys);
}

// ---- workbook -------------------------------------------------------------------

TXlWorkbook::TXlWorkbook() = default;
TXlWorkbook::~TXlWorkbook() = default;

namespace {

// Reads the workbook with a reader of its kind.
template <class Reader>
std::unique_ptr<TXlWorkbook> ReadWith(Reader &&reader, QString &error)
{
    auto workbook = std::make_unique<TXlWorkbook>();
    // On failure the partly filled workbook is destroyed here, and the caller gets only the
    // reader's reason.
    if (!reader.Read(*workbook)) {
        error = reader.Error();
        return nullptr;
    }
    error.clear();
    return workbook;
}

bool IsCompoundFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened counts as not compound, so Open passes it to the .xlsx reader.
    return file.open(QIODevice::ReadOnly) && TXlsReader::IsCompoundFile(file.read(8));
}

}  // namespace

std::unique_ptr<TXlWorkbook> TXlWorkbook::Open(const QString &fileName, QString &error, const TXlReadOptions &options)
{
    // An Excel 97-2003 workbook is a compound file, whatever its name says.
    if (IsCompoundFile(fileName))
        return ReadWith(TXlsReader(fileName, options), error);
    return ReadWith(TXlsxReader(fileName, options), error);
}

bool TXlWorkbook::SaveAs(const QString &fileName, QString &error) const
{
    // Checked before the writer exists; the first sheet with dropped cells is the one reported.
    for (const auto &sheet : m_sheets)
        if (const int64_t dropped = sheet->DroppedCells(); dropped > 0) {
            error = QStringLiteral("The worksheet '%1' was given %2 cells beyond its %3 rows and %4 columns; "
                                   "nothing was written.")
                        .arg(sheet->Name())
                        .arg(dropped)
                        .arg(TXlWorksheet::MaxRows)
                        .arg(TXlWorksheet::MaxCols);
            return false;
        }
    TXlsxWriter writer(fileName);
    if (!writer.Write(*this)) {
        error = writer.Error();
        return false;
    }
    error.clear();
    return true;
}

TXlWorksheet *TXlWorkbook::Sheet(int index) const
{
    return index >= 1 && index <= Count() ? m_sheets[size_t(index - 1)].get() : nullptr;
}

TXlWorksheet *TXlWorkbook::SheetByName(const QString &name) const
{
    for (const auto &sheet : m_sheets)
        if (sheet->Name().compare(name, Qt::CaseInsensitive) == 0)
            return sheet.get();
    return nullptr;
}

// The name is neither validated nor compared with existing ones. The reference survives later
// additions and moves, because the vector holds pointers to the sheets.
TXlWorksheet &TXlWorkbook::AddSheet(const QString &name)
{
    m_sheets.push_back(std::make_unique<TXlWorksheet>(name));
    return *m_sheets.back();
}

void TXlWorkbook::MoveSheet(int index, int before)
{
    if (!Sheet(index) || !Sheet(before) || index == before)
        return;
    // The target is remembered by address because erasing shifts positions: with sheets A, B, C,
    // MoveSheet(1, 3) erases A, finds C at its new place and gives B, A, C.
    const TXlWorksheet *target = Sheet(before);
    std::unique_ptr<TXlWorksheet> moving = std::move(m_sheets[size_t(index - 1)]);
    m_sheets.erase(m_sheets.begin() + (index - 1));
    const auto at =
        std::find_if(m_sheets.begin(), m_sheets.end(),
                     [target](const std::unique_ptr<TXlWorksheet> &sheet) { return sheet.get() == target; });
    m_sheets.insert(at, std::move(moving));
}

bool TXlWorkbook::IsValidSheetName(const QString &name)
{
    // The length counts UTF-16 units, so a character outside the basic plane takes two of the 31.
    if (name.isEmpty() || name.size() > MaxSheetNameLength)
        return false;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name)
        if (c < QLatin1Char(' ') || QStringView(u"*/:?[\\]").contains(c))
            return false;
    return true;
}
