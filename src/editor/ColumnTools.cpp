#include "editor/ColumnTools.h"

#include "editor/GridNumbers.h"
#include "editor/StringGrid.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int FirstDataRow = 1;

bool ValidColumn(const TStringGrid &grid, int col)
{
    return col >= 0 && col < grid.ColCount();
}

// The column's numbers by data row (index 0 is row 1).
std::vector<std::optional<double>> ColumnNumbers(const TStringGrid &grid, int col)
{
    std::vector<std::optional<double>> numbers;
    for (int row = FirstDataRow; row < grid.RowCount(); ++row)
        numbers.push_back(CellNumber(grid, col, row));
    return numbers;
}

// Writes a text and tells whether the cell held another one.
bool WriteCell(TStringGrid &grid, int col, int row, const QString &text)
{
    if (grid.Cell(col, row) == text)
        return false;
    grid.SetCell(col, row, text);
    return true;
}

// A op b; nothing for a division by zero, which has no value to write.
std::optional<double> Apply(TMathOp op, double a, double b)
{
    switch (op) {
    case moAdd:
        return a + b;
    case moSubtract:
        return a - b;
    case moMultiply:
        return a * b;
    case moDivide:
        if (b == 0)
            return std::nullopt;
        return a / b;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> CellNumber(const TStringGrid &grid, int col, int row)
{
    double value = 0;
    if (!GridTextToFloat(grid.Cell(col, row), value))
        return std::nullopt;
    return value;
}

QString FixedText(double value, int decimals)
{
    // A product or difference of zero may carry a sign; a cell shows none.
    if (value == 0)
        value = 0;
    return Format(QStringLiteral("%.*f"), {std::clamp(decimals, 0, 18), value}, LocalFormatSettings());
}

QStringList ColumnTitles(const TStringGrid &grid)
{
    QStringList titles;
    for (int col = 0; col < grid.ColCount(); ++col)
        titles << grid.Cell(col, 0);
    return titles;
}

QString IntervalProblem(double span, double interval)
{
    if (!(interval > 0))
        return QStringLiteral("The interval cannot be 0.");
    // Whole intervals, a part interval and the first row.
    if (!(std::abs(span) / interval <= MaxToolRows - 2))
        return Format(QStringLiteral("The interval is too small: it would make more than %s rows."),
                      {Format(QStringLiteral("%.0n"), {double(MaxToolRows)}, LocalFormatSettings())});
    return {};
}

// ---------------------------------------------------------------------------
// Column math
// ---------------------------------------------------------------------------
bool ColumnMath(TStringGrid &grid, const TColumnMath &math)
{
    const bool withColumn = math.Col2 >= 0;
    if (!ValidColumn(grid, math.Col1) || !ValidColumn(grid, math.ColOut) ||
        (withColumn && !ValidColumn(grid, math.Col2)))
        return false;

    TGridUpdate update(grid);
    bool changed = false;
    // Read and written row by row, so the result may go into an operand column.
    for (int row = FirstDataRow; row < grid.RowCount(); ++row) {
        const std::optional<double> a = CellNumber(grid, math.Col1, row);
        const std::optional<double> b = withColumn ? CellNumber(grid, math.Col2, row) : math.Constant;
        std::optional<double> result;
        if (a && b) {
            result = Apply(math.Op, *a, *b);
            // A row with numbers was worked on, also when its divisor was zero.
            changed = true;
        }
        changed |= WriteCell(grid, math.ColOut, row, result ? FixedText(*result, math.Decimals) : QString());
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Filling the depth column(s)
// ---------------------------------------------------------------------------
bool IsPointKeyedKind(TQDData kind)
{
    return (PointDataTypes | qdOrientation | qdTadpole).Contains(kind);
}

QString FillColumnName(TQDData kind)
{
    return IsPointKeyedKind(kind) ? QStringLiteral("Depth") : QStringLiteral("Interval");
}

int FillSteps(const TDepthFill &fill)
{
    const double n = std::abs(fill.Start - fill.End) / std::abs(fill.Interval);
    if (!(n <= MaxToolRows))
        return MaxToolRows + 1;
    const double whole = std::trunc(n);
    return int(whole) + (n - whole > 1e-7 ? 1 : 0);
}

int FillRowCount(const TDepthFill &fill, bool intervalKind)
{
    const int steps = FillSteps(fill);
    return intervalKind ? steps : steps + 1;
}

bool FillDepth(TStringGrid &grid, bool intervalKind, const TDepthFill &fill)
{
    const double interval = std::abs(fill.Interval);
    if (!IntervalProblem(fill.Start - fill.End, interval).isEmpty())
        return false;
    // The titles are never overwritten, wherever the current cell is.
    const int first = std::max(grid.Row(), FirstDataRow);
    const int steps = FillSteps(fill);
    const int rows = FillRowCount(fill, intervalKind);
    if (intervalKind && grid.ColCount() < 2)
        return false;
    if (grid.RowCount() < first + rows)
        grid.SetRowCount(first + rows);

    // Toward End, whichever sign the interval was given with.
    const double step = fill.End < fill.Start ? -interval : interval;
    TGridUpdate update(grid);
    // A running sum, as a user stepping down the table by hand would get;
    // the last value is End itself, so a part interval left over ends there
    // and nothing is written past it.
    double value = fill.Start;
    const auto valueAt = [&](int index) { return index >= steps ? fill.End : value; };
    for (int i = 0; i < rows; ++i) {
        grid.SetCell(0, first + i, FixedText(valueAt(i), fill.Decimals));
        value += step;
        if (intervalKind)
            grid.SetCell(1, first + i, FixedText(valueAt(i + 1), fill.Decimals));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Filtering
// ---------------------------------------------------------------------------
int FilterColumn(TStringGrid &grid, int col, const TFilterLimit &low, const TFilterLimit &high)
{
    if (!ValidColumn(grid, col))
        return 0;
    TGridUpdate update(grid);
    int changed = 0;
    for (int row = FirstDataRow; row < grid.RowCount(); ++row) {
        const std::optional<double> value = CellNumber(grid, col, row);
        if (!value)
            continue;
        if (low.Used && *value < low.Value)
            changed += WriteCell(grid, col, row, low.Text);
        else if (high.Used && *value > high.Value)
            changed += WriteCell(grid, col, row, high.Text);
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Smoothing
// ---------------------------------------------------------------------------
const QStringList &SmoothFilterSizes()
{
    static const QStringList sizes{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9")};
    return sizes;
}

bool SmoothColumn(TStringGrid &grid, int inCol, int outCol, int halfWidth, int decimals)
{
    if (!ValidColumn(grid, inCol) || !ValidColumn(grid, outCol))
        return false;
    // Every input is read before anything is written: the output may be the input.
    const std::vector<std::optional<double>> input = ColumnNumbers(grid, inCol);
    const int count = int(input.size());
    std::vector<QString> output(input.size());
    bool averaged = false;
    for (int i = 0; i < count; ++i) {
        if (!input[i])
            continue;
        double sum = 0;
        int used = 0;
        for (int j = std::max(0, i - halfWidth); j <= std::min(count - 1, i + halfWidth); ++j)
            if (input[j]) {
                sum += *input[j];
                ++used;
            }
        output[i] = FixedText(sum / used, std::abs(decimals));
        averaged = true;
    }
    if (!averaged)
        return false;
    TGridUpdate update(grid);
    for (int i = 0; i < count; ++i)
        grid.SetCell(outCol, FirstDataRow + i, output[i]);
    return true;
}
