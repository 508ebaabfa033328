/*
 * Holds a worksheet's cells in one flat vector, where each row is a span (start, size, capacity)
 * whose cells stay sorted by column and never include empty ones. Texts go once each into a pool,
 * and a cell carries only the index the pool gave it. Cells arrive singly through Set and Put or
 * as whole rows through PutRow, and lookups rely on the column order those keep. Dropping a row's
 * cells or moving a row leaves unused stretches in the vector, so a row's place there says nothing
 * about its number. Sorting uses this: it reorders the spans and leaves the cells where they are.
 */
#include "platform/XlsxSheetStore.h"

#include "platform/XlsxText.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

}  // namespace

// ---- texts ------------------------------------------------------------------

std::string_view TXlTextPool::Keep(std::string_view utf8)
{
    // No bytes are taken for an empty text; its view is simply empty.
    if (utf8.empty())
        return {};
    // Every chunk is a separate heap block that is never resized, so views handed out earlier stay
    // valid as the pool grows.
    if (m_chunkUsed + utf8.size() > m_chunkSize) {
        // A long text gets a chunk of its own; the current chunk stays open
        // for the short ones that follow.
        if (utf8.size() > kChunkBytes / 4) {
            // Long means over 16384 bytes. With 60000 bytes used, a text of 20000 gets its own
            // chunk, and a later one of 5000 still fits the open chunk at 65000 of 65536. Closing
            // a chunk for a shorter text therefore wastes less than 16384 bytes.
            m_chunks.push_back(std::make_unique<char[]>(utf8.size()));
            std::memcpy(m_chunks.back().get(), utf8.data(), utf8.size());
            const std::string_view kept(m_chunks.back().get(), utf8.size());
            // Short texts are written to the last chunk, so the open one has to be put back at the
            // end. Only the pointers swap; the bytes behind `kept` do not move.
            if (m_chunks.size() >= 2)
                std::swap(m_chunks[m_chunks.size() - 1], m_chunks[m_chunks.size() - 2]);
            return kept;
        }
        m_chunks.push_back(std::make_unique<char[]>(kChunkBytes));
        m_chunkSize = kChunkBytes;
        m_chunkUsed = 0;
    }
    char *at = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(at, utf8.data(), utf8.size());
    m_chunkUsed += utf8.size();
    return {at, utf8.size()};
}

namespace {

// FNV-1a: quick on the short texts cells mostly hold.
uint32_t HashText(std::string_view text)
{
    uint32_t hash = 2166136261u;
    // The cast matters for UTF-8 bytes from 0x80 up: where char is signed they would widen to
    // negative numbers and alter the upper bits of the hash.
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

// Doubles the hash table, starting at 1024 slots. The size must stay a power of two, as `hash &
// mask` stands in for a modulo. Slots carry their hash, so no text is read again, and since the
// texts in the table are all different they need no comparing.
void TXlTextPool::Grow()
{
    std::vector<TSlot> table(m_slots.empty() ? 1024 : m_slots.size() * 2);
    const size_t mask = table.size() - 1;
    for (const TSlot &slot : m_slots) {
        if (slot.Index == 0)
            continue;
        size_t at = slot.Hash & mask;
        while (table[at].Index != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}

// Returns the index of an equal text already in the pool, or stores the text and returns its new
// index. Collisions are resolved by stepping to the next slot, wrapping at the end.
uint32_t TXlTextPool::Add(std::string_view utf8)
{
    // Keeps at least half the slots free, so the probing below always meets an empty slot and
    // ends. 1024 slots hold 512 texts; the next call doubles the table. This also creates the
    // table on first use, before the mask is taken from its size.
    if ((m_texts.size() + 1) * 2 > m_slots.size())
        Grow();
    const uint32_t hash = HashText(utf8);
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    for (; m_slots[at].Index != 0; at = (at + 1) & mask)
        if (m_slots[at].Hash == hash && m_texts[m_slots[at].Index - 1] == utf8)
            return m_slots[at].Index - 1;
    const auto index = uint32_t(m_texts.size());
    m_texts.push_back(Keep(utf8));
    // Slots store the index plus one, because zero marks a free slot.
    m_slots[at] = {hash, index + 1};
    return index;
}

// The index must come from Add; it is not checked. Each call builds a new QString from the stored
// UTF-8.
QString TXlTextPool::Text(uint32_t index) const
{
    const std::string_view text = m_texts[index];
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// ---- cells ------------------------------------------------------------------

namespace {

// Rows and columns count from 1, and both limits are included. Put relies on this check before it
// narrows the column to 16 bits.
bool InGrid(int row, int col)
{
    return row >= 1 && row <= TXlWorksheet::MaxRows && col >= 1 && col <= TXlWorksheet::MaxCols;
}

bool ColumnBefore(const TXlSheetStore::TCell &cell, int col)
{
    return cell.Col < col;
}

}  // namespace

// Computed on demand and cached. As a row is sorted by column, its last cell alone gives its
// width. Adding cells keeps a known value current; removing one discards it, since that cell may
// have been the widest.
int TXlSheetStore::UsedCols() const
{
    if (!m_usedColsKnown) {
        m_usedCols = 0;
        for (const TRowSpan &span : m_rows)
            if (span.Size > 0)
                m_usedCols = std::max(m_usedCols, int(m_cells[span.Begin + span.Size - 1].Col));
        m_usedColsKnown = true;
    }
    return m_usedCols;
}

// The span points into the shared vector, so adding cells can leave it dangling. A row out of
// range gives an empty span.
std::span<const TXlSheetStore::TCell> TXlSheetStore::Row(int row) const
{
    if (row < 1 || row > UsedRows())
        return {};
    const TRowSpan &span = m_rows[size_t(row - 1)];
    return {m_cells.data() + span.Begin, span.Size};
}

const TXlSheetStore::TCell *TXlSheetStore::Find(int row, int col) const
{
    if (col < 1)
        return nullptr;
    const std::span<const TCell> cells = Row(row);
    // Most rows are filled from column 1 on without gaps: look there first.
    if (size_t(col) <= cells.size() && cells[size_t(col - 1)].Col == col)
        return &cells[size_t(col - 1)];
    // For a row with columns 1, 2 and 4, column 4 lies past the size of 3 and is found here;
    // column 3 lands on the cell of column 4 and gives null.
    const auto at = std::lower_bound(cells.begin(), cells.end(), col, ColumnBefore);
    return at != cells.end() && at->Col == col ? &*at : nullptr;
}

TXlValue TXlSheetStore::Value(const TCell &cell) const
{
    switch (cell.Kind) {
    case TXlValue::xvNumber:
        return TXlValue::FromNumber(cell.Number);
    case TXlValue::xvBoolean:
        return TXlValue::FromBoolean(cell.Number != 0);
    case TXlValue::xvText:
        return TXlValue::FromText(m_texts.Text(cell.Text));
    case TXlValue::xvError:
        return TXlValue::FromError(m_texts.Text(cell.Text));
    case TXlValue::xvEmpty:
        break;
    }
    return {};
}

TXlValue TXlSheetStore::Value(int row, int col) const
{
    const TCell *cell = Find(row, col);
    return cell ? Value(*cell) : TXlValue{};
}

// Makes space for one more cell, at least doubling the capacity from a minimum of 4. It may
// reallocate the vector and move the span, so iterators taken before the call are void.
void TXlSheetStore::MakeRoom(TRowSpan &span)
{
    if (span.Size < span.Capacity)
        return;
    const uint32_t capacity = std::max<uint32_t>(4, span.Capacity * 2);
    // What counts is that the stretch ends where the vector ends, whichever row number it belongs
    // to; after a sort or late insert that can be any row.
    if (span.Capacity > 0 && span.Begin + span.Capacity == m_cells.size()) {
        // The last row grows in place.
        m_cells.resize(span.Begin + capacity);
    } else {
        // Any other row moves to the end; its old stretch stays unused.
        const size_t begin = m_cells.size();
        m_cells.resize(begin + capacity);
        std::copy_n(m_cells.begin() + std::ptrdiff_t(span.Begin), span.Size, m_cells.begin() + std::ptrdiff_t(begin));
        span.Begin = begin;
    }
    span.Capacity = capacity;
}

// Writes, replaces or removes one cell. An empty kind removes it, and a cell outside the grid is
// only counted as dropped if it held something.
void TXlSheetStore::Put(int row, int col, TXlValue::TKind kind, double number, uint32_t text)
{
    if (!InGrid(row, col)) {
        m_droppedCells += kind != TXlValue::xvEmpty ? 1 : 0;
        return;
    }
    if (kind == TXlValue::xvEmpty) {
        if (row > UsedRows())
            return;
        TRowSpan &span = m_rows[size_t(row - 1)];
        const auto first = m_cells.begin() + std::ptrdiff_t(span.Begin);
        const auto last = first + span.Size;
        const auto at = std::lower_bound(first, last, col, ColumnBefore);
        if (at == last || at->Col != col)
            return;
        // Closes the gap by shifting the later cells left; the freed slot stays in the row's
        // capacity.
        std::copy(at + 1, last, at);
        --span.Size;
        m_usedColsKnown = false;
        // The last row must hold a cell, so removing its only one may also release empty rows
        // above it.
        TrimTrailingRows();
        return;
    }
    if (row > UsedRows())
        m_rows.resize(size_t(row));
    TRowSpan &span = m_rows[size_t(row - 1)];
    const TCell cell{number, text, uint16_t(col), kind};
    auto first = m_cells.begin() + std::ptrdiff_t(span.Begin);
    auto at = std::lower_bound(first, first + span.Size, col, ColumnBefore);
    if (at != first + span.Size && at->Col == col) {
        *at = cell;
    } else {
        // Kept as an offset because MakeRoom can invalidate both iterators.
        const auto offset = at - first;
        MakeRoom(span);
        first = m_cells.begin() + std::ptrdiff_t(span.Begin);
        std::copy_backward(first + offset, first + span.Size, first + span.Size + 1);
        first[offset] = cell;
        ++span.Size;
    }
    if (m_usedColsKnown)
        m_usedCols = std::max(m_usedCols, col);
}

void TXlSheetStore::Set(int row, int col, const TXlValue &value)
{
    switch (value.Kind) {
    case TXlValue::xvNumber:
    case TXlValue::xvBoolean:
        // Logical values are stored as exactly 1 or 0.
        Put(row, col, value.Kind, value.Kind == TXlValue::xvBoolean ? (value.Number != 0 ? 1 : 0) : value.Number, 0);
        return;
    case TXlValue::xvText:
    case TXlValue::xvError:
        // An empty text clears the cell, whereas an error with an empty text is still stored.
        if (value.Text.isEmpty() && value.Kind == TXlValue::xvText) {
            Put(row, col, TXlValue::xvEmpty, 0, 0);
            return;
        }
        // Checked ahead of Put so that a text with no cell to hold it does not enter the pool.
        if (!InGrid(row, col)) {
            ++m_droppedCells;
            return;
        }
        Put(row, col, value.Kind, 0, AddText(XlClipCellText(value.Text.toStdString())));
        return;
    case TXlValue::xvEmpty:
        Put(row, col, TXlValue::xvEmpty, 0, 0);
        return;
    }
}

// Stores a whole row in one append when it has no cells yet. Text cells must already carry indexes
// from this store's pool.
void TXlSheetStore::PutRow(int row, std::span<const TCell> cells)
{
    if (cells.empty())
        return;
    if (row < 1 || row > TXlWorksheet::MaxRows) {
        m_droppedCells +=
            std::count_if(cells.begin(), cells.end(), [](const TCell &cell) { return cell.Kind != TXlValue::xvEmpty; });
        return;
    }
    if (row <= UsedRows() && m_rows[size_t(row - 1)].Size > 0) {
        // A row given twice: the second adds to the first.
        for (const TCell &cell : cells)
            Put(row, cell.Col, cell.Kind, cell.Number, cell.Text);
        return;
    }
    const auto valid = [](const TCell &cell) {
        return cell.Col >= 1 && cell.Col <= TXlWorksheet::MaxCols && cell.Kind != TXlValue::xvEmpty;
    };
    // Cells already in strictly rising column order, all valid, are appended straight from the
    // caller's span without a copy.
    bool ordered = true;
    for (size_t i = 0; i < cells.size() && ordered; ++i)
        ordered = valid(cells[i]) && (i == 0 || cells[i - 1].Col < cells[i].Col);
    // Declared out here because `cells` may point into it until the insert below.
    std::vector<TCell> kept;
    if (!ordered) {
        // Of cells sharing a column the last one stays.
        kept.assign(cells.begin(), cells.end());
        // The sort must be stable for the last given to win: columns 3, 1, 3 become 1, 3, 3, and
        // the second 3 overwrites the first.
        std::stable_sort(kept.begin(), kept.end(), [](const TCell &a, const TCell &b) { return a.Col < b.Col; });
        size_t used = 0;
        for (const TCell &cell : kept) {
            if (!valid(cell)) {
                m_droppedCells += cell.Kind != TXlValue::xvEmpty ? 1 : 0;
                continue;
            }
            if (used > 0 && kept[used - 1].Col == cell.Col)
                kept[used - 1] = cell;
            else
                kept[used++] = cell;
        }
        kept.resize(used);
        // Leaving before the rows are resized keeps an empty row from becoming the last one.
        if (kept.empty())
            return;
        cells = kept;
    }
    if (row > UsedRows())
        m_rows.resize(size_t(row));
    TRowSpan &span = m_rows[size_t(row - 1)];
    span.Begin = m_cells.size();
    // No spare room is reserved, so a later Put of a new column into this row goes through
    // MakeRoom.
    span.Size = span.Capacity = uint32_t(cells.size());
    m_cells.insert(m_cells.end(), cells.begin(), cells.end());
    if (m_usedColsKnown)
        m_usedCols = std::max(m_usedCols, int(cells.back().Col));
}

void TXlSheetStore::FitCapacity()
{
    // Shrinks only when over half the memory is spare, as shrinking may copy all the cells.
    if (m_cells.capacity() / 2 > m_cells.size())
        m_cells.shrink_to_fit();
}

void TXlSheetStore::TrimTrailingRows()
{
    while (!m_rows.empty() && m_rows.back().Size == 0)
        m_rows.pop_back();
}

// ---- text columns -----------------------------------------------------------

void TXlSheetStore::SetTextColumn(int col)
{
    if (col < 1 || col > TXlWorksheet::MaxCols)
        return;
    // Counts every call with a valid column, repeats included. Relaxed order is enough for a bare
    // count, but it publishes no other data between threads.
    TextColumnMarks.fetch_add(1, std::memory_order_relaxed);
    // The flags reach only to the highest column marked; IsTextColumn treats anything beyond as
    // unmarked.
    if (size_t(col) > m_textColumns.size())
        m_textColumns.resize(size_t(col));
    m_textColumns[size_t(col - 1)] = true;
}

bool TXlSheetStore::IsTextColumn(int col) const
{
    return col >= 1 && size_t(col) <= m_textColumns.size() && m_textColumns[size_t(col - 1)];
}

std::vector<int> TXlSheetStore::TextColumns() const
{
    std::vector<int> cols;
    for (size_t i = 0; i < m_textColumns.size(); ++i)
        if (m_textColumns[i])
            cols.push_back(int(i + 1));
    return cols;
}

// ---- sorting ----------------------------------------------------------------

namespace {

// One key cell of one row, ready to compare. The spreadsheet's ascending
// order: numbers, texts, logical values, errors; empty cells come last in
// either direction.
struct TSortValue {
    // The declaration order is the sort order, since ranks are compared as numbers.
    enum TRank : uint8_t { rNumber, rText, rBoolean, rError, rEmpty };
    TRank Rank = rEmpty;
    double Number = 0;
    QString Folded;  // texts, case-folded once
};

// A missing cell keeps the default empty rank. Folding here costs one pass per cell instead of one
// per comparison.
TSortValue MakeSortValue(const TXlSheetStore &store, const TXlSheetStore::TCell *cell)
{
    TSortValue value;
    if (!cell)
        return value;
    switch (cell->Kind) {
    case TXlValue::xvNumber:
        value.Rank = TSortValue::rNumber;
        value.Number = cell->Number;
        break;
    case TXlValue::xvText:
        value.Rank = TSortValue::rText;
        value.Folded = store.Texts().Text(cell->Text).toCaseFolded();
        break;
    case TXlValue::xvBoolean:
        value.Rank = TSortValue::rBoolean;
        value.Number = cell->Number;
        break;
    case TXlValue::xvError:
        value.Rank = TSortValue::rError;
        break;
    case TXlValue::xvEmpty:
        break;
    }
    return value;
}

// Negative, zero or positive as a sorts before, with or after b.
int CompareSortValues(const TSortValue &a, const TSortValue &b, bool descending)
{
    // Settled before the direction is applied, so an empty cell against a number gives 1, and
    // sorts after it, even when descending.
    if (a.Rank == TSortValue::rEmpty || b.Rank == TSortValue::rEmpty)
        return int(a.Rank == TSortValue::rEmpty) - int(b.Rank == TSortValue::rEmpty);
    int order = 0;
    if (a.Rank != b.Rank)
        order = int(a.Rank) - int(b.Rank);
    else if (a.Rank == TSortValue::rText)
        order = a.Folded.compare(b.Folded);
    else if (a.Rank != TSortValue::rError)
        order = a.Number < b.Number ? -1 : (b.Number < a.Number ? 1 : 0);
    // Descending also reverses the ranks: errors, logical values, texts, then numbers. Two errors
    // always tie.
    return descending ? -order : order;
}

}  // namespace

// Sorts every row but the first by the keys, the earlier key deciding first. Rows that tie on all
// keys keep their order.
void TXlSheetStore::SortBelowHeader(const std::vector<TXlWorksheet::TSortKey> &keys)
{
    const int rows = UsedRows();
    // With at most one row under the header there is nothing to reorder.
    if (rows <= 2 || keys.empty())
        return;
    const size_t count = size_t(rows - 1);
    std::vector<std::vector<TSortValue>> values(keys.size(), std::vector<TSortValue>(count));
    // Entry i stands for row i + 2. The values are gathered up front so that comparisons need no
    // cell lookups.
    for (size_t k = 0; k < keys.size(); ++k)
        for (size_t i = 0; i < count; ++i)
            values[k][i] = MakeSortValue(*this, Find(int(i) + 2, keys[k].Col));
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = CompareSortValues(values[k][a], values[k][b], keys[k].Descending);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // Rows are stretches of one vector: sorting moves their places only.
    std::vector<TRowSpan> sorted(count);
    // The + 1 skips the header's span: entry 0 is row 2, held at m_rows[1].
    for (size_t i = 0; i < count; ++i)
        sorted[i] = m_rows[order[i] + 1];
    std::copy(sorted.begin(), sorted.end(), m_rows.begin() + 1);
    // Rows without cells have only empty keys and sink towards the end, where they would break the
    // rule that the last row holds a cell.
    TrimTrailingRows();
}
