#pragma once
// Compiling the body columns that plot numbers against depth: curves (plain,
// or along the true vertical depth of a deviated well), cross plots, bar
// graphs and their values, scale bars, tadpoles and fractures. Each writer
// copies its item's settings into the compiled column and flattens the rows
// of the table the item names into the column's fixed-size records.

#include <memory>

class TBaseData;
class TBaseDataList;
class TCompileContext;
class TLVHeader;
class TWorm;

// The well path of a curve in true-depth mode, from a table already sorted
// by depth: a step of 1 down to the header's base depth, starting at the
// collar elevation in the direction of the first row, through every row whose
// depth, azimuth and dip are usable. Dips are measured from the vertical when
// VertDip, else from the horizontal. A plain point table has no usable
// station, so its path runs straight down.
std::unique_ptr<TWorm> BuildCurvePath(const TBaseDataList &Table, bool VertDip, const TLVHeader &Header);

// Rows of a time-interval table count only when their sample date passes the
// compile's date filter; rows of other tables always count.
bool PassesDateFilter(const TCompileContext &Context, const TBaseDataList &Table, const TBaseData &Row);
