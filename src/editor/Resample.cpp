#include "editor/Resample.h"

#include "editor/ColumnTools.h"
#include "editor/StringGrid.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int FirstDataRow = 1;

using TValue = std::optional<double>;

// The usable rows of the grid in working depths: w = depth × PosMult, so w
// decreases down a table in either direction and every walk below goes from
// large w to small w.
struct TDepthTable {
    double PosMult = 1;
    double MaxDepth = 0;                      // the far end of the data, in working depths
    std::vector<double> W;                    // per stored row
    std::vector<std::vector<TValue>> Values;  // per value column, per stored row
};

int FirstValueColumn(bool isInterval)
{
    return isInterval ? 2 : 1;
}

// −1 when the second number of column 0 is greater than the first (depths
// increase down the table), +1 otherwise.
double Direction(const TStringGrid &grid)
{
    std::optional<double> first;
    for (int row = FirstDataRow; row < grid.RowCount(); ++row) {
        const TValue depth = CellNumber(grid, 0, row);
        if (!depth)
            continue;
        if (!first)
            first = depth;
        else
            return *depth > *first ? -1 : 1;
    }
    return 1;
}

TDepthTable ReadTable(const TStringGrid &grid, bool isInterval, double start)
{
    TDepthTable table;
    table.PosMult = Direction(grid);
    table.MaxDepth = start * table.PosMult;
    const int firstValue = FirstValueColumn(isInterval);
    table.Values.resize(size_t(std::max(0, grid.ColCount() - firstValue)));
    for (int row = FirstDataRow; row < grid.RowCount(); ++row) {
        const TValue depth = CellNumber(grid, 0, row);
        const TValue base = isInterval ? CellNumber(grid, 1, row) : depth;
        if (!depth || !base)
            continue;
        table.W.push_back(*depth * table.PosMult);
        table.MaxDepth = std::min(table.MaxDepth, *base * table.PosMult);
        for (size_t i = 0; i < table.Values.size(); ++i)
            table.Values[i].push_back(CellNumber(grid, firstValue + int(i), row));
    }
    return table;
}

// From Start × PosMult down to MaxDepth by repeated subtraction. A step too
// small to change a large depth ends the walk rather than repeating it.
std::vector<double> Targets(const TDepthTable &table, double start, double inc)
{
    std::vector<double> targets;
    for (double t = start * table.PosMult; t >= table.MaxDepth; t -= inc) {
        targets.push_back(t);
        if (t - inc >= t || targets.size() > size_t(MaxToolRows))
            break;
    }
    return targets;
}

// Linear interpolation between the row above (q) and the row below (p),
// bridging rows whose value is missing.
std::vector<TValue> Interpolate(const std::vector<double> &w, const std::vector<TValue> &v,
                                const std::vector<double> &targets)
{
    std::vector<TValue> results;
    const size_t n = w.size();
    size_t p = 0;
    TValue last = v[0];
    for (double t : targets) {
        if (v[p])
            last = v[p];
        while (p + 1 < n && (w[p] > t || !v[p]))
            ++p;
        size_t q = p;
        while (q > 0 && (t > w[q] || !v[q]))
            --q;
        if (q == p || t == w[p]) {
            results.push_back(v[p] ? v[p] : last);
        } else if (!v[p]) {
            results.push_back(v[q]);
        } else if (!v[q]) {
            results.push_back(v[p]);
        } else {
            const double d1 = w[q] - t;
            const double d2 = t - w[p];
            const double span = d1 + d2;
            // Rows at one depth (out of order tables) have nothing to weigh.
            results.push_back(span == 0 ? *v[p] : *v[p] * (1 - d2 / span) + *v[q] * (1 - d1 / span));
        }
    }
    return results;
}

// The value of the nearer of the row above (q) and the row below (p); a tie
// goes to the row below.
std::vector<TValue> Closest(const std::vector<double> &w, const std::vector<TValue> &v,
                            const std::vector<double> &targets)
{
    std::vector<TValue> results;
    const size_t n = w.size();
    size_t p = 0;
    for (double t : targets) {
        while (p + 1 < n && w[p] > t)
            ++p;
        if (!v[p]) {
            results.push_back(std::nullopt);
            continue;
        }
        size_t q = p;
        while (q > 0 && t > w[q])
            --q;
        if (q == p || t == w[p]) {
            results.push_back(v[p]);
            continue;
        }
        const double dp = t - w[p];
        const double dq = w[q] - t;
        results.push_back(dp > dq ? v[q] : v[p]);
    }
    return results;
}

void WriteColumn(TStringGrid &grid, int col, const std::vector<TValue> &values, int decimals)
{
    for (size_t i = 0; i < values.size(); ++i)
        grid.SetCell(col, FirstDataRow + int(i), values[i] ? FixedText(*values[i], decimals) : QString());
}

}  // namespace

TResampleChoice ResampleDefaults(const TStringGrid &grid)
{
    TResampleChoice choice;
    choice.Start = CellNumber(grid, 0, FirstDataRow).value_or(0);
    choice.Interval = std::abs(choice.Start - CellNumber(grid, 0, FirstDataRow + 1).value_or(1));
    return choice;
}

QString ResampleProblem(const TStringGrid &grid, bool isInterval, const TResampleChoice &choice)
{
    const double inc = std::abs(choice.Interval);
    if (!(inc > 0))
        return IntervalProblem(0, inc);
    const TDepthTable table = ReadTable(grid, isInterval, choice.Start);
    return IntervalProblem(choice.Start * table.PosMult - table.MaxDepth, inc);
}

bool ResampleData(TStringGrid &grid, bool isInterval, const TResampleChoice &choice)
{
    if (!ResampleProblem(grid, isInterval, choice).isEmpty())
        return false;
    const double inc = std::abs(choice.Interval);
    const TDepthTable table = ReadTable(grid, isInterval, choice.Start);
    const std::vector<double> targets = Targets(table, choice.Start, inc);

    TGridUpdate update(grid);
    grid.SetRowCount(int(targets.size()) + 2);
    grid.ClearBlock({0, FirstDataRow, grid.ColCount() - 1, grid.RowCount() - 1});
    std::vector<TValue> depths;
    for (double t : targets)
        depths.push_back(t * table.PosMult);
    WriteColumn(grid, 0, depths, choice.Decimals);
    if (isInterval && grid.ColCount() > 1) {
        // Each base is the next target's depth; the last lies one interval on.
        std::vector<TValue> bases(depths.begin() + 1, depths.end());
        bases.push_back((targets.back() - inc) * table.PosMult);
        WriteColumn(grid, 1, bases, choice.Decimals);
    }
    if (table.W.empty())
        return true;
    const auto method = choice.Method == rmClosest ? &Closest : &Interpolate;
    for (size_t i = 0; i < table.Values.size(); ++i)
        WriteColumn(grid, FirstValueColumn(isInterval) + int(i), method(table.W, table.Values[i], targets),
                    choice.Decimals);
    return true;
}
