#pragma once
// The curve and bar-graph legend of a header or footer describes one body
// column: the first curve or bar graph of the design named like the legend,
// or the cross plot one of whose curves is. The legend takes that column's
// scale, colours, pen and sample settings, and its automatic scale worked out
// from the data exactly as the column works it out.

#include <QString>

#include <optional>
#include <utility>

class TCompileContext;
class TQDLegend;

// A value range found in the data: (minimum, maximum), maximum above minimum.
using TValueRange = std::pair<double, double>;

// Fills the legend's column fields from the design's column named Name. A
// legend without such a column keeps every one of those fields as it is.
void DescribeLegendSource(TCompileContext &Context, const QString &Name, TQDLegend &Legend);

// The range of the usable values of the point table a curve of that name
// shows (no date test).
std::optional<TValueRange> CurveRange(const TCompileContext &Context, const QString &Name);
// The range of the bar values of the interval table a bar graph of that name
// shows (time intervals through the date filter); a range of equal values
// reaches down to 0.
std::optional<TValueRange> HistogramRange(const TCompileContext &Context, const QString &Name);
// The elevation range of the well path a true-depth curve of that name builds
// (the table is sorted by depth); none when the table is missing or empty.
std::optional<TValueRange> SurveyRange(const TCompileContext &Context, const QString &Name, bool VertDip);
