#pragma once
// The column tools of the data editor, each a modal dialog over the cells of
// the active grid page: column math (with a constant or another column),
// filling the first column(s) with evenly spaced depths, filtering values to
// a minimum and a maximum, and smoothing with a moving average. Each entry
// answers whether the grid changed; the caller then marks it modified.

#include "data/DataDefs.h"

#include <QString>

class TStringGrid;

// Column math; useConstant picks "&Constant..." over "C&olumn...". True when
// at least one row was computed.
bool ShowColMathDlg(TStringGrid &grid, bool useConstant);
// The fill dialog: Start and End in and out, Interval and Decimals out.
// True on OK.
bool ShowFillDepthDlg(double &Start, double &End, double &Interval, int &Decimals, const QString &columnName);
// The fill command: the dialog with start and end as defaults, then the first
// column (point-keyed kinds) or the first two columns (the rest) filled from
// the grid's current row down. True when the grid was filled.
bool FillDepthColumns(TStringGrid &grid, TQDData kind, double start, double end);
// True when the filter ran.
bool ShowFilterDlg(TStringGrid &grid);
// True when at least one row was averaged.
bool ShowSmoothDlg(TStringGrid &grid);
// Resampling at evenly spaced depths; True after OK.
bool ShowResampleDlg(TStringGrid &grid, TQDData kind);
