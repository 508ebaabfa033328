/*
 * Turns a grid's selection into tab-separated text and back, and reorders, removes and inserts
 * rows. Copying, cutting and deleting work on the selection clipped to the grid. Paste first
 * decides whether the text is one value, which fills that clipped selection, or a block, which is
 * written from the selection's top-left corner and may enlarge the grid. CopyAll, CutAll and
 * PasteAll set the selection and then run the same functions. Sorting reads its key cells up
 * front, sorts a list of row indexes and moves the rows in one step at the end.
 */
#include "editor/BaseGridActns.h"

#include "editor/GridNumbers.h"
#include "platform/UiServices.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <new>

namespace {

// Far below what a QString can hold, and more than any clipboard takes.
constexpr qsizetype MaxClipboardChars = qsizetype(1) << 28;

// A pasted block grows the grid by this many rows at a time.
constexpr int GridPasteRowStep = 100;
constexpr int ActionPasteRowStep = 10;

bool IsBlank(QChar c)
{
    return c.unicode() < 33;
}

// Leaves the right end alone, because Paste still has to count the line end there.
QString TrimLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.mid(i);
}

// Blanks and control characters off both ends.
QString TrimBoth(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// Line ends: CR LF, a lone CR or a lone LF (text from programs of this
// platform ends its lines with LF alone).
qsizetype CountLineEnds(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            ++count;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (text[i] == u'\n') {
            ++count;
        }
    }
    return count;
}

// The lines of a clipboard text; a line end after the last line adds no line.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void Tell(const QString &text)
{
    uiServices().message(MessageKind::Warning, QString(), text);
}

bool IsEmptyBlock(const TGridRect &block)
{
    return block.Left > block.Right || block.Top > block.Bottom;
}

// The selection clipped to the grid.
TGridRect SelectedBlock(const TStringGrid &grid)
{
    const TGridRect s = grid.Selection();
    return {std::max(s.Left, 0), std::max(s.Top, 0), std::min(s.Right, grid.ColCount() - 1),
            std::min(s.Bottom, grid.RowCount() - 1)};
}

QString PastedValue(const QString &value, TPasteRules rules)
{
    return rules == TPasteRules::EditAction ? EscapeForeignTags(value) : value;
}

void PasteSingleValue(TStringGrid &grid, const QString &text, TPasteRules rules)
{
    const TGridRect block = SelectedBlock(grid);
    if (IsEmptyBlock(block))
        return;
    // With one cell selected the text may be trimmed to nothing, which empties the cell; with
    // several, an empty value returns early and leaves them as they are.
    if (block.Left == block.Right && block.Top == block.Bottom) {
        grid.SetCell(block.Left, block.Top, PastedValue(TrimBoth(text), rules));
        return;
    }
    QString value = text;
    value.remove(u'\t').remove(u'\r').remove(u'\n');
    if (value.isEmpty())
        return;
    value = PastedValue(value, rules);
    for (int c = block.Left; c <= block.Right; ++c)
        for (int r = block.Top; r <= block.Bottom; ++r)
            grid.SetCell(c, r, value);
}

void PasteLines(TStringGrid &grid, const QString &text, TPasteRules rules)
{
    const TGridRect selection = grid.Selection();
    const int left = std::max(selection.Left, 0);
    int row = std::max(selection.Top, 0);
    const int rowStep = rules == TPasteRules::EditAction ? ActionPasteRowStep : GridPasteRowStep;
    if (rules == TPasteRules::EditAction) {
        // Trimming keeps the closing line end out of the count: from row 1, two lines that each
        // end in CR LF hold one inner line end, so needed is 1 + 1 + 1 = 3 and a shorter grid gets
        // 4 rows.
        const int needed = row + int(CountLineEnds(TrimBoth(text))) + 1;
        if (grid.RowCount() < needed)
            grid.SetRowCount(needed + 1);
    }
    bool told = false;
    for (const QString &line : SplitLines(text)) {
        // The start row is not clipped at the bottom, so one step may not reach it: with 20 rows,
        // row 150 and a step of 100 the grid grows to 151 rows, not 120.
        if (row >= grid.RowCount())
            grid.SetRowCount(std::max(grid.RowCount() + rowStep, row + 1));
        // An empty line leaves the cells of its row untouched but still uses up that row.
        if (!line.isEmpty()) {
            QStringList values = line.split(u'\t');
            if (values.size() > 1 && values.last().isEmpty())
                values.removeLast();  // a trailing TAB ends the line, it adds no value
            int col = left;
            for (const QString &value : values) {
                if (col >= MaxGridColumns) {
                    if (!told)
                        Tell(TooManyColumnsMessage());
                    // The break drops the rest of this line alone; later lines are still pasted up
                    // to the limit, without a second message.
                    told = true;
                    break;
                }
                // A block wider than the grid widens it: nothing pasted is lost.
                if (col >= grid.ColCount())
                    grid.SetColCount(col + 1);
                grid.SetCell(col, row, PastedValue(value, rules));
                ++col;
            }
        }
        ++row;
    }
}

// A cell of a numeric sort key; false for an empty cell or one that is no number.
bool SortNumber(const QString &text, double &value)
{
    return !text.isEmpty() && GridTextToFloat(text, value);
}

// The cells of one key, read once.
struct TSortKeyCells {
    TSortCol Col;
    std::vector<double> Numbers;
    std::vector<QString> Texts;
};

// Stands in for a cell without a number. Its sign follows the sort direction, so that after the
// reversal in the comparison the cell still goes last.
constexpr double NoNumberAscending = 1e27;

// Orders rows by the keys in turn, a later key being asked just when the earlier ones tie. The
// constructor parses or upper-cases the key cells once, so the sort, which compares a row many
// times, does not convert them again.
class TRowComparer {
public:
    TRowComparer(const TStringGrid &grid, const std::vector<TSortCol> &sortCols, int startRow, int endRow)
        : m_startRow(startRow)
    {
        const size_t count = size_t(endRow - startRow + 1);
        for (const TSortCol &col : sortCols) {
            TSortKeyCells key{col, {}, {}};
            if (col.IsNumeric) {
                key.Numbers.resize(count);
                for (size_t i = 0; i < count; ++i) {
                    double value = 0;
                    if (!SortNumber(grid.Cell(col.ColIndex, startRow + int(i)), value))
                        value = col.IsAscending ? NoNumberAscending : -NoNumberAscending;
                    key.Numbers[i] = value;
                }
            } else {
                key.Texts.resize(count);
                for (size_t i = 0; i < count; ++i) {
                    const QString &cell = grid.Cell(col.ColIndex, startRow + int(i));
                    // U+FFFF compares above ordinary text, so a descending key, whose result is
                    // reversed, puts empty cells first, just as the empty string does for an
                    // ascending one.
                    key.Texts[i] =
                        cell.isEmpty() ? (col.IsAscending ? QString() : QString(QChar(0xFFFF))) : cell.toUpper();
                }
            }
            m_keys.push_back(std::move(key));
        }
    }

    // Rows by their grid index: below zero when a sorts before b.
    int operator()(int a, int b) const
    {
        const size_t ia = size_t(a - m_startRow), ib = size_t(b - m_startRow);
        for (const TSortKeyCells &key : m_keys) {
            int result = 0;
            if (key.Col.IsNumeric) {
                const double va = key.Numbers[ia], vb = key.Numbers[ib];
                result = va < vb ? -1 : (va > vb ? 1 : 0);
            } else {
                result = key.Texts[ia].compare(key.Texts[ib]);
                // Reduced to -1, 0 or 1, so the sign change below cannot overflow.
                result = result < 0 ? -1 : (result > 0 ? 1 : 0);
            }
            if (!key.Col.IsAscending)
                result = -result;
            if (result != 0)
                return result;
        }
        return 0;
    }

private:
    int m_startRow;
    std::vector<TSortKeyCells> m_keys;
};

// The grid's quicksort, on the order of rows rather than on the rows.
void QuickSort(std::vector<int> &order, int l, int r, const TRowComparer &compare)
{
    int i = l;
    do {
        i = l;
        int j = r;
        // The pivot is remembered by position, not by row, so a swap that moves it must move this
        // index too. Sorting the keys 3, 1, 2 starts with pivot index 1; swapping positions 0 and
        // 1 gives 1, 3, 2 and the index becomes 0.
        int pivot = l + (r - l) / 2;
        do {
            while (compare(order[size_t(i)], order[size_t(pivot)]) < 0)
                ++i;
            while (compare(order[size_t(j)], order[size_t(pivot)]) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(order[size_t(i)], order[size_t(j)]);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurses into the left part and loops on the right one. Rows with equal keys may change
        // their order, as the swaps are not stable.
        if (l < j)
            QuickSort(order, l, j, compare);
        l = i;
    } while (i < r);
}

}  // namespace

QString SelectionTooLargeMessage()
{
    return QStringLiteral("The selection is too large to be copied.");
}

QString TooManyColumnsMessage()
{
    return QStringLiteral("This program can only read up to ") + QString::number(MaxGridColumns) +
           QStringLiteral(" data columns.");
}

std::optional<QString> CopyBlock(const TStringGrid &grid)
{
    const TGridRect block = SelectedBlock(grid);
    QString text;
    if (IsEmptyBlock(block))
        return text;
    try {
        for (int r = block.Top; r <= block.Bottom; ++r) {
            for (int c = block.Left; c <= block.Right; ++c) {
                const QString cell = StripThousands(grid.Cell(c, r));
                // Throwing here sends a text over the limit through the same handler as a real
                // allocation failure; the partly built text is dropped.
                if (text.size() + cell.size() + 2 > MaxClipboardChars)
                    throw std::bad_alloc();
                if (c > block.Left)
                    text += u'\t';
                text += cell;
            }
            text += QStringLiteral("\r\n");
        }
    } catch (const std::bad_alloc &) {
        Tell(SelectionTooLargeMessage());
        return std::nullopt;
    }
    return text;
}

std::optional<QString> CutBlock(TStringGrid &grid)
{
    std::optional<QString> text = CopyBlock(grid);
    if (text)
        DeleteBlock(grid);
    return text;
}

void DeleteBlock(TStringGrid &grid)
{
    grid.ClearBlock(SelectedBlock(grid));
    grid.SetModified(true);
}

bool Paste(TStringGrid &grid, const QString &text, TPasteRules rules)
{
    if (text.isEmpty())
        return false;
    // The two rules differ in what may surround a single value. A 5 followed by CR LF is single
    // under both: Grid keeps the line end and allows one, EditAction trims it and allows none. A 5
    // followed by TAB and CR LF is a block for Grid, since the TAB stays, and single for
    // EditAction.
    const QString tested = rules == TPasteRules::EditAction ? TrimBoth(text) : TrimLeft(text);
    const qsizetype allowedLineEnds = rules == TPasteRules::EditAction ? 0 : 1;
    const bool single = !tested.contains(u'\t') && CountLineEnds(tested) <= allowedLineEnds;
    {
        TGridUpdate update(grid);
        if (single)
            PasteSingleValue(grid, text, rules);
        else
            PasteLines(grid, text, rules);
    }
    grid.SetModified(true);
    return true;
}

void SelectAll(TStringGrid &grid)
{
    grid.SetSelection({grid.FixedCols() + 1, grid.FixedRows(), grid.ColCount() - 1, grid.RowCount() - 1});
}

void SelectAllCells(TStringGrid &grid)
{
    grid.SetSelection({grid.FixedCols(), grid.FixedRows(), grid.ColCount() - 1, grid.RowCount() - 1});
}

std::optional<QString> CopyAll(TStringGrid &grid)
{
    SelectAll(grid);
    return CopyBlock(grid);
}

std::optional<QString> CutAll(TStringGrid &grid)
{
    SelectAll(grid);
    return CutBlock(grid);
}

bool PasteAll(TStringGrid &grid, const QString &text)
{
    SelectAll(grid);
    // Runs under the Grid rules: a single value fills the whole selection, a block starts at the
    // second non-fixed column.
    return Paste(grid, text);
}

void SortRows(TStringGrid &grid, const std::vector<TSortCol> &sortCols, int startRow, int endRow, bool inclFixedCols)
{
    // The range is clamped to the grid, not to the fixed rows: a start row of 0 sorts those along
    // with the data.
    startRow = std::max(startRow, 0);
    endRow = std::min(endRow, grid.RowCount() - 1);
    if (startRow >= endRow || sortCols.empty())
        return;
    const TRowComparer compare(grid, sortCols, startRow, endRow);
    std::vector<int> order(size_t(endRow - startRow + 1));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = startRow + int(i);
    QuickSort(order, 0, int(order.size()) - 1, compare);
    grid.PermuteRows(startRow, order, inclFixedCols ? 0 : grid.FixedCols());
}

void DeleteRows(TStringGrid &grid, int startRow, int endRow)
{
    startRow = std::max(startRow, grid.FixedRows());
    endRow = std::min(endRow, grid.RowCount() - 1);
    if (startRow > endRow)
        return;
    grid.DeleteRows(startRow, endRow - startRow + 1);
    // With one fixed row and rows 1 to 3 all deleted, one row is left and the grid is set back to
    // two.
    if (grid.RowCount() < grid.FixedRows() + 1)
        grid.SetRowCount(grid.FixedRows() + 1);
}

void InsertRows(TStringGrid &grid, int startRow, int count)
{
    if (count <= 0)
        return;
    // A start at or past the row count appends at the end; one inside the fixed rows is moved
    // below them.
    grid.InsertRows(std::clamp(startRow, grid.FixedRows(), grid.RowCount()), count);
}
