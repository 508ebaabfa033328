#pragma once
// The cells of one worksheet, kept compactly: a row holds only the cells that
// have a value, 16 bytes each, in column order; texts live once each in a
// pool of UTF-8 bytes shared by the sheet's cells. A sheet of a million
// cells so costs little more than its numbers, and a hostile file that puts
// one cell at the grid's far corner costs one row entry per row, not a cell
// per grid position.

#include "platform/XlsxWorkbook.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
    std::vector<std::string_view> m_texts;
    std::unordered_map<std::string_view, uint32_t> m_index;
};

class TXlSheetStore {
public:
    struct TCell {
        double Number = 0;  // numbers; 1 or 0 for booleans
        uint32_t Text = 0;  // texts and errors: index into the text pool
        uint16_t Col = 0;   // from 1
        TXlValue::TKind Kind = TXlValue::xvEmpty;
    };
    using TRow = std::vector<TCell>;  // ascending columns, no empty cells

    int UsedRows() const { return int(m_rows.size()); }
    int UsedCols() const;

    TXlValue Value(int row, int col) const;
    TXlValue Value(const TCell &cell) const;
    // Cells outside the grid are ignored; xvEmpty clears the cell.
    void Put(int row, int col, TXlValue::TKind kind, double number, uint32_t text);
    void Set(int row, int col, const TXlValue &value);
    // Stores the cells of one row at once, in any column order (the last of
    // two cells of one column counts); cells outside the grid are dropped.
    void PutRow(int row, TRow cells);
    uint32_t AddText(std::string_view utf8) { return m_texts.Add(utf8); }
    const TXlTextPool &Texts() const { return m_texts; }

    const std::vector<TRow> &Rows() const { return m_rows; }
    // The row's cell at that column, or nullptr.
    const TCell *Find(int row, int col) const;

    void SetTextColumn(int col);
    bool IsTextColumn(int col) const;
    std::vector<int> TextColumns() const;

    void SortBelowHeader(const std::vector<TXlWorksheet::TSortKey> &keys);

private:
    void TrimTrailingRows();

    std::vector<TRow> m_rows;  // index = row - 1; trailing empty rows trimmed
    mutable int m_usedCols = 0;
    mutable bool m_usedColsKnown = true;
    std::vector<bool> m_textColumns;  // index = col - 1
    TXlTextPool m_texts;
};
