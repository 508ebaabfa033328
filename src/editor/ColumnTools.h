#pragma once
// The column tools of the data editor over a grid's cell texts: column math
// (a column combined with a constant or with another column), filling the
// first column(s) with evenly spaced depths, filtering values to a minimum
// and a maximum, and smoothing with a moving average.
//
// Row 0 is the title row; the data rows are 1 to the last row. A cell counts
// as a number when its text reads as one in the user's number format
// (GridTextToFloat); empty cells, blanks and texts do not. Computed values
// are written as fixed-point texts in the user's format, without thousands
// separators. Every tool answers whether it changed the grid; the caller
// marks the grid modified.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <optional>

class TStringGrid;

// The most rows a fill or a resampling may write: a step that small is a
// mistyped interval, not a table anybody can edit.
constexpr int MaxToolRows = 10'000'000;

// The number in a cell, or nothing when the cell holds no number.
std::optional<double> CellNumber(const TStringGrid &grid, int col, int row);
// A value as fixed-point text with the decimals (0 to 18), rounded, in the
// user's number format without thousands separators.
QString FixedText(double value, int decimals);
// The titles (row 0) of every column, first column first.
QStringList ColumnTitles(const TStringGrid &grid);

// Why an interval cannot step over a span of depths: zero or less, or so
// small that more than MaxToolRows rows would be made. Empty when it can.
QString IntervalProblem(double span, double interval);

// --- column math ------------------------------------------------------------------
// In the order the operator list shows them ("+", "-", "*", "/").
enum TMathOp { moAdd, moSubtract, moMultiply, moDivide };

struct TColumnMath {
    int Col1 = 0;
    TMathOp Op = moAdd;
    // The second operand: the column Col2, or Constant when there is no
    // column (Col2 < 0).
    int Col2 = -1;
    double Constant = 0;
    int ColOut = 0;
    int Decimals = 2;
};

// Row by row, ColOut = Col1 op (Col2 or Constant). A row whose operands are
// not both numbers, or whose divisor is zero, gets an empty result cell and
// the rows after it are still computed. True when the grid changed: a row was
// computed, or a result cell was emptied.
bool ColumnMath(TStringGrid &grid, const TColumnMath &math);

// --- filling the depth column(s) ---------------------------------------------------
struct TDepthFill {
    double Start = 0;
    double End = 100;
    double Interval = 5;  // its size; the fill steps from Start toward End
    int Decimals = 0;
};

// Kinds keyed by one depth column; every other kind is filled as an interval
// kind (tops in column 0, bases in column 1).
bool IsPointKeyedKind(TQDData kind);
// "Depth" for the point-keyed kinds, "Interval" for the rest.
QString FillColumnName(TQDData kind);
// The steps of a fill: one per whole interval between Start and End, one
// more for a part interval left over.
int FillSteps(const TDepthFill &fill);
// The rows a fill writes: one per step for interval kinds (each row one
// interval), one more for point kinds (each row one depth, Start and End
// both written).
int FillRowCount(const TDepthFill &fill, bool intervalKind);
// Writes the values from the grid's current data row down, growing the grid
// as needed; interval kinds get each row's base (the next row's top) in
// column 1. The last value written is End: a part interval left over ends
// there, and nothing goes past it. False, with the grid unchanged, when
// IntervalProblem refuses the interval.
bool FillDepth(TStringGrid &grid, bool intervalKind, const TDepthFill &fill);

// --- filtering ------------------------------------------------------------------------
// One limit: used or not, its value, and the text that replaces values past it.
struct TFilterLimit {
    bool Used = false;
    double Value = 0;
    QString Text;
};

// Values strictly below the low limit become its text; otherwise values
// strictly above the high limit become its text. Cells that are no number are
// left alone. Returns the number of cells changed.
int FilterColumn(TStringGrid &grid, int col, const TFilterLimit &low, const TFilterLimit &high);

// --- smoothing ------------------------------------------------------------------------
// The filter sizes offered, narrowest first; the half width of the size at
// index i is i + 1.
const QStringList &SmoothFilterSizes();

// A moving average of halfWidth rows either side over the data rows, written
// with the decimals (their absolute value) into outCol, which may be inCol. A
// row whose input is no number gets an empty output. When no row could be
// averaged the grid is left as it was and the result is false.
bool SmoothColumn(TStringGrid &grid, int inCol, int outCol, int halfWidth, int decimals);
