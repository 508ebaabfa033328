#pragma once
// The cells of one worksheet, kept compactly: a row holds only the cells that
// have a value, 16 bytes each, in column order, as one stretch of a vector
// all rows share; texts live once each in a pool of UTF-8 bytes. A sheet of
// a million cells so costs little more than its numbers and no allocation per
// row, and a hostile file that puts one cell at the grid's far corner costs
// one row entry per row, not a cell per grid position.

#include "platform/XlsxWorkbook.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Texts of one sheet, each stored once, addressed by a small index.
class TXlTextPool {
public:
    TXlTextPool() = default;
    TXlTextPool(const TXlTextPool &) = delete;
    TXlTextPool &operator=(const TXlTextPool &) = delete;

    // The index of the text, adding it when it is new.
    uint32_t Add(std::string_view utf8);
    std::string_view View(uint32_t index) const { return m_texts[index]; }
    QString Text(uint32_t index) const;

private:
    // Texts are copied into chunks that never move, so the views stay valid
    // while the pool grows.
    std::string_view Keep(std::string_view utf8);

    void Grow();

    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
    std::vector<std::string_view> m_texts;
    // Open addressing over the texts: a slot holds a text's index + 1 (0 is
    // free) beside the hash, which spares most comparisons.
    struct TSlot {
        uint32_t Hash = 0;
        uint32_t Index = 0;
    };
    std::vector<TSlot> m_slots;
};

class TXlSheetStore {
public:
    struct TCell {
        double Number = 0;  // numbers; 1 or 0 for booleans
        uint32_t Text = 0;  // texts and errors: index into the text pool
        uint16_t Col = 0;   // from 1
        TXlValue::TKind Kind = TXlValue::xvEmpty;
    };

    int UsedRows() const { return int(m_rows.size()); }
    int UsedCols() const;

    TXlValue Value(int row, int col) const;
    TXlValue Value(const TCell &cell) const;
    // Cells outside the grid are not stored but counted (DroppedCells);
    // xvEmpty clears the cell.
    void Put(int row, int col, TXlValue::TKind kind, double number, uint32_t text);
    void Set(int row, int col, const TXlValue &value);
    // Stores the cells of one row at once, in any column order (the last of
    // two cells of one column counts); cells outside the grid are dropped
    // and counted.
    void PutRow(int row, std::span<const TCell> cells);
    uint32_t AddText(std::string_view utf8) { return m_texts.Add(utf8); }
    // Room for that many cells up front, so a sheet read row by row does not
    // grow (and copy) its cells step by step.
    void Reserve(size_t cells) { m_cells.reserve(cells); }
    // Gives back room reserved and left unused.
    void FitCapacity();
    const TXlTextPool &Texts() const { return m_texts; }
    // Cells with a value given outside the grid, which the sheet cannot hold.
    int64_t DroppedCells() const { return m_droppedCells; }

    // The cells of a row (from 1), ascending columns, no empty cells.
    std::span<const TCell> Row(int row) const;
    // The row's cell at that column, or nullptr.
    const TCell *Find(int row, int col) const;

    void SetTextColumn(int col);
    bool IsTextColumn(int col) const;
    // Columns marked as text by all stores, for tests to see that a file's
    // overlapping column ranges are not marked column by column.
    static inline std::atomic<int64_t> TextColumnMarks = 0;
    std::vector<int> TextColumns() const;

    void SortBelowHeader(const std::vector<TXlWorksheet::TSortKey> &keys);

private:
    struct TRowSpan {
        size_t Begin = 0;  // into m_cells
        uint32_t Size = 0;
        uint32_t Capacity = 0;
    };
    void TrimTrailingRows();
    // Room for one more cell in the row, moving it to the end when full.
    void MakeRoom(TRowSpan &span);

    std::vector<TCell> m_cells;
    std::vector<TRowSpan> m_rows;  // index = row - 1; trailing empty rows trimmed
    mutable int m_usedCols = 0;
    mutable bool m_usedColsKnown = true;
    std::vector<bool> m_textColumns;  // index = col - 1
    TXlTextPool m_texts;
    int64_t m_droppedCells = 0;
};
