/*
 * Fills a legend from the body column it describes. DescribeLegendSource walks the design template
 * in order, and the first item bearing the name decides which Describe helper copies its settings.
 * The helper asks CurveRange or HistogramRange for the span of the data, but only for an automatic
 * scale, and TakeScale chooses between that span and the design's ends. A true-depth curve can
 * take its ends from SurveyRange instead. An empty optional means that no usable span was found.
 */
#include "compile/CompileLegendSource.h"

#include "compile/CompileContext.h"
#include "compile/CompileItemCopy.h"
#include "compile/CompileGraphColumns.h"
#include "compile/CompileRecords.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "design/ldBarColumns.h"
#include "design/ldCurveColumns.h"
#include "log/QDHeaderLegend.h"
#include "log/Worm.h"
#include "platform/Compat.h"
#include "shell/HXMath.h"

namespace {

// Data of one single value gives no range: 5 and 5 return nullopt, so TakeScale stays on the
// design's ends, while 2 and 5 return (2, 5).
std::optional<TValueRange> FoundRange(double min, double max)
{
    if (max > min)
        return TValueRange{min, max};
    return std::nullopt;
}

// The legend's scale ends: the automatic range of the data when the column's
// scale is automatic and the data spans a range, else the design's scale.
void TakeScale(TQDLegend &legend, double designMin, double designMax, TScaleStyle style, bool linear,
               const std::optional<TValueRange> &range)
{
    // The design's ends go in first, so they stand when the scale is fixed or no range was found;
    // AutoScale adjusts only ends that came from the data.
    legend.min = designMin;
    legend.max = designMax;
    if (style == ssAutomatic && range) {
        legend.min = range->first;
        legend.max = range->second;
        AutoScale(legend.min, legend.max, linear);
    }
}

void DescribeCurve(const TCompileContext &context, const QString &name, const TldCurve &curve, TQDLegend &legend)
{
    legend.MinColor = curve.MinColor;
    legend.MaxColor = curve.MaxColor;
    legend.MinLeft = curve.MinLeft;
    legend.Style = curve.Style;
    legend.Pen() = PenOf(curve.ldPen);
    legend.Symbol = TCurveSymbol(curve.Symbol_num);
    legend.SymbolColor = curve.Symbol_color;
    legend.SymbolSize = curve.Symbol_size;
    const std::optional<TValueRange> range = curve.ScaleStyle == ssAutomatic ? CurveRange(context, name) : std::nullopt;
    TakeScale(legend, curve.MinVal, curve.MaxVal, curve.ScaleStyle, curve.Linear, range);
    // The range is empty for a fixed scale as well as for data without a span, so a true-depth
    // curve takes the survey's ends in both cases, over those TakeScale just set. Without a survey
    // range the design's ends remain.
    if (!range && curve.TrueDepth) {
        if (const auto survey = SurveyRange(context, name, curve.VertDip)) {
            legend.min = survey->first;
            legend.max = survey->second;
            RoundRange(legend.min, legend.max, curve.Rounding);
        }
    }
}

void DescribeHistogram(const TCompileContext &context, const QString &name, const TldHistogram &histogram,
                       TQDLegend &legend)
{
    legend.MinColor = histogram.minColor;
    legend.MaxColor = histogram.maxColor;
    legend.MinLeft = histogram.minLeft;
    legend.ValColor = histogram.ValueColor;
    legend.BarBrushStyle = histogram.ldBrush.Style;
    legend.BarBrushColor = histogram.ldBrush.Color;
    const std::optional<TValueRange> range =
        histogram.ScaleStyle == ssAutomatic ? HistogramRange(context, name) : std::nullopt;
    TakeScale(legend, histogram.minVal, histogram.maxVal, histogram.ScaleStyle, histogram.linear, range);
}

// The curve number, 1 or 2, picks the matching half of the cross plot's settings; Style is set to
// 0 here rather than copied from the design.
void DescribeCrossCurve(const TCompileContext &context, const QString &name, const TldCrossFill &cross, int curve,
                        TQDLegend &legend)
{
    const bool first = curve == 1;
    legend.Style = 0;
    legend.MinLeft = first ? cross.MinLeft1 : cross.MinLeft2;
    legend.Pen() = PenOf(first ? cross.ldPen_1 : cross.ldPen_2);
    const TScaleStyle style = first ? cross.ScaleStyle_1 : cross.ScaleStyle_2;
    const std::optional<TValueRange> range = style == ssAutomatic ? CurveRange(context, name) : std::nullopt;
    TakeScale(legend, first ? cross.MinVal1 : cross.MinVal2, first ? cross.MaxVal1 : cross.MaxVal2, style,
              first ? cross.Linear_1 : cross.Linear_2, range);
}

}  // namespace

void DescribeLegendSource(TCompileContext &Context, const QString &Name, TQDLegend &Legend)
{
    for (const TldBase *item : Context.Template) {
        if (item->ldID == ldCurve || item->ldID == ldHistogram) {
            if (!SameText(item->EntName, Name))
                continue;
            if (const auto *curve = dynamic_cast<const TldCurve *>(item)) {
                Legend.PType = ldCurve;
                DescribeCurve(Context, Name, *curve, Legend);
                return;
            }
            if (const auto *histogram = dynamic_cast<const TldHistogram *>(item)) {
                Legend.PType = ldHistogram;
                DescribeHistogram(Context, Name, *histogram, Legend);
                return;
            }
        } else if (item->ldID == ldCrossFill) {
            const auto *cross = dynamic_cast<const TldCrossFill *>(item);
            if (!cross)
                continue;
            // When both curves bear the name the first one wins, so its pen and scale go to the
            // legend; 0 means neither matches and the search goes on.
            const int curve = SameText(cross->EntName_1, Name) ? 1 : SameText(cross->EntName_2, Name) ? 2 : 0;
            if (curve == 0)
                continue;
            Legend.PType = ldCrossFill;
            DescribeCrossCurve(Context, Name, *cross, curve, Legend);
            return;
        }
    }
}

std::optional<TValueRange> CurveRange(const TCompileContext &Context, const QString &Name)
{
    const TBaseDataList *table = Context.FindTable(Name, ldCurve);
    if (!table)
        return std::nullopt;
    double min, max;
    InitMinMax(min, max);
    for (const TBaseData *base : *table) {
        const auto *point = dynamic_cast<const TPointData *>(base);
        // A row needs both cells: a value without a usable depth does not widen the scale.
        if (point && Usable(point->Depth) && Usable(point->Value))
            UpdateMinMax(min, max, point->Value.Value());
    }
    return FoundRange(min, max);
}

std::optional<TValueRange> HistogramRange(const TCompileContext &Context, const QString &Name)
{
    const TBaseDataList *table = Context.FindTable(Name, ldHistogram);
    if (!table)
        return std::nullopt;
    double min, max;
    InitMinMax(min, max);
    for (const TBaseData *base : *table) {
        const auto *interval = dynamic_cast<const TIntervalData *>(base);
        if (!interval || !Usable(interval->Top) || !Usable(interval->Base) || !PassesDateFilter(Context, *table, *base))
            continue;
        const double value = BarValue(interval->Value);
        if (IsPresent(value))
            UpdateMinMax(min, max, value);
    }
    // Must run before FoundRange, which turns down equal ends: bars all at 5 become 0 to 5 and
    // give a range, while bars all at 0 still give none.
    LowerEqualRangeToZero(min, max);
    return FoundRange(min, max);
}

std::optional<TValueRange> SurveyRange(const TCompileContext &Context, const QString &Name, bool VertDip)
{
    TBaseDataList *table = Context.FindTable(Name, ldCurve);
    if (!table || table->Count() == 0)
        return std::nullopt;
    // Sorts the table found in the context in place, so the new row order outlasts this call; it
    // comes first because BuildCurvePath is handed the rows in that order.
    SortByDepth(*table);
    const std::unique_ptr<TWorm> path = BuildCurvePath(*table, VertDip, Context.Header);
    if (path->WormCount() == 0)
        return std::nullopt;
    double min, max;
    InitMinMax(min, max);
    for (int i = 0; i < path->WormCount(); ++i)
        UpdateMinMax(min, max, path->GetWormRec(i).z);
    // Equal ends pass here, unlike in FoundRange, so a path lying at one elevation returns a range
    // whose minimum and maximum are the same.
    if (!(max >= min))
        return std::nullopt;
    return TValueRange{min, max};
}
