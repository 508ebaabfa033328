#pragma once
// Resampling a grid page at evenly spaced depths: the whole table is replaced
// by one row per target depth from a start, stepping by an interval toward
// the far end of the data, and every value column is interpolated between
// the two neighbouring rows or taken from the closest row.
//
// Depths may increase or decrease down the table; the direction is read from
// the first two depths. Interval kinds (IntervalDataTypes) keep a top in
// column 0 and a base in column 1, and their value columns start at column 2.

#include <QString>

class TStringGrid;

enum TResampleMethod { rmInterpolate, rmClosest };

struct TResampleChoice {
    double Start = 0;
    double Interval = 1;  // its size; the targets walk from Start toward the far end
    int Decimals = 2;
    TResampleMethod Method = rmInterpolate;
};

// What the dialog proposes: Start is the first data row's depth (0 when it is
// no number), the interval the distance from it to the second row's depth
// (taken as 1 when that is no number), 2 decimals, interpolation.
TResampleChoice ResampleDefaults(const TStringGrid &grid);

// Why the choice cannot resample the grid (an interval of zero or less, or
// too many rows); empty when it can.
QString ResampleProblem(const TStringGrid &grid, bool isInterval, const TResampleChoice &choice);

// Replaces the table by the resampled one: the titles stay, one row per
// target and one empty row at the end. Rows without a depth (or, for
// interval kinds, without a base) are dropped; values that are no number
// count as missing. False, with the grid unchanged, when ResampleProblem
// refuses the choice.
bool ResampleData(TStringGrid &grid, bool isInterval, const TResampleChoice &choice);
