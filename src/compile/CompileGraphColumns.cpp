/*
 * Turns design items for curves, cross plots, bars, bar values, scale bars, tadpoles and fractures
 * into the column objects of a compiled log. A registration step puts one writer per design kind
 * into a shared table; the compiler then reaches the writers through it. A writer copies the
 * design's settings into a new column, looks up the data table by the item's name and kind, and
 * streams the usable rows as fixed-size binary records, widening the column's depth and value
 * ranges on the way where it keeps them. Ranges must be initialised before the first row and
 * scaled only after the last. The order of the fields in a record is a contract with whatever
 * reads the stream.
 */
#include "compile/CompileGraphColumns.h"

#include "compile/CompileContext.h"
#include "compile/CompileItemCopy.h"
#include "compile/CompileRecords.h"
#include "compile/CompileTable.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "design/ldBarColumns.h"
#include "design/ldBodyLines.h"
#include "design/ldCurveColumns.h"
#include "design/ldStructureColumns.h"
#include "log/LVHeader.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/Worm.h"
#include "shell/HXMath.h"
#include "shell/HXStrings.h"

namespace {

// Design x positions held in screen pixels are read at this resolution
// whatever the screen, so a compiled log does not depend on the machine.
constexpr int kDesignPpi = 96;

// The 32-byte rows of a scale table whose top, base, minimum and maximum are all usable.
void WriteScaleTable(const TBaseDataList &table, QByteArray &userScale)
{
    // The table's count is only an upper bound, since rows with an unusable cell are skipped. The
    // context's reusable buffers are not passed here, unlike for the columns' main streams.
    TRecordWriter records(userScale, table.Count(), TScaleValue::RecordSize);
    for (const TBaseData *base : table) {
        const auto *row = dynamic_cast<const TScaleData *>(base);
        // One unusable cell drops the whole row, as a scale needs both its depth span and its two
        // limits. Four doubles of 8 bytes make the 32-byte row.
        if (row && Usable(row->Top) && Usable(row->Base) && Usable(row->MinValue) && Usable(row->MaxValue))
            records.Doubles({row->Top.Value(), row->Base.Value(), row->MinValue.Value(), row->MaxValue.Value()});
    }
}

// --- curve ------------------------------------------------------------------------

void CopyCurveSettings(const TldCurve &item, TQDCurve &column)
{
    column.Border = item.Border;
    column.SetBrushColor(item.Background);
    column.LeftMin = item.MinLeft;
    column.MinVal = item.MinVal;
    column.MaxVal = item.MaxVal;
    column.Linear = item.Linear;
    column.Grid_On_Top = item.Grid_On_Top;
    column.HorzGrid.CopyFrom(item.HorzGrid);
    column.VertGrid.CopyFrom(item.VertGrid);
    column.WrapStyle = item.WrapStyle;
    column.Style = item.Style;
    column.Symbol_size = item.Symbol_size;
    column.Symbol_num = item.Symbol_num;
    column.Symbol_color = item.Symbol_color;
    column.ValColor = item.ValColor;
    column.MinColor = item.MinColor;
    column.MaxColor = item.MaxColor;
    column.Vertical = item.Vertical;
    column.FillLeft2Right = item.FillLeft2Right;
    column.TrueDepth = item.TrueDepth;
    column.VertDip = item.VertDip;
    column.Rounding = item.Rounding;
    // For a true-depth curve this copied style does not last: CompileCurve replaces it with the
    // automatic one.
    column.ScaleStyle = item.ScaleStyle;
    column.BreakCurve = item.BreakCurve;
    column.Legend.CopyFrom(item.Legend);
    column.Pen() = PenOf(item.ldPen);
}

// Writes a measured curve as (depth, value) pairs in depth order and gathers both ranges in the
// same pass. The sort reorders the data module's own table, so later readers of that table see the
// new order too.
void WriteCurvePoints(TCompileContext &context, const TldCurve &item, TBaseDataList &table, TQDCurve &column)
{
    SortByDepth(table);
    InitMinMax(column.DataTop, column.DataBase);
    InitMinMax(column.DataMin, column.DataMax);
    // Asks for room for every row at once, taking a stream from the context's buffers when one
    // fits. Skipped rows only leave part of that room unused.
    TRecordWriter records(column.Data, table.Count(), TQDCurve::RecordBytes, context.Buffers);
    table.ReadRows([&](const TBaseData &base) {
        const auto *point = dynamic_cast<const TPointData *>(&base);
        if (!point || !Usable(point->Depth))
            return;
        const double depth = point->Depth.Value();
        UpdateMinMax(column.DataTop, column.DataBase, depth);
        // Only an unusable depth drops a row; a missing value still gives a record. Rows at 10, 11
        // and 12 with no value at 11 therefore make three records, and the curve's stream keeps
        // the place where the reading is missing.
        const double value = ValueOrNull(point->Value);
        UpdateMinMax(column.DataMin, column.DataMax, value);
        records.Doubles({depth, value});
    });
    // The depth-dependent scale is found under the curve's own name but as another kind of table.
    // It is stored whatever scale style the design has chosen.
    if (const TBaseDataList *scales = context.FindSortedTable(item.EntName, ldUserScale))
        WriteScaleTable(*scales, column.UserScale);
}

// Writes a curve of elevation against depth, computed from survey stations instead of read from
// value cells. The records have the same two-double layout as a measured curve, so one column type
// holds both.
void WriteCurvePath(TCompileContext &context, const TldCurve &item, TBaseDataList &table, TQDCurve &column)
{
    // Must come before the path is built: BuildCurvePath takes the starting azimuth from the first
    // row and adds the stations in table order.
    SortByDepth(table);
    const std::unique_ptr<TWorm> path = BuildCurvePath(table, item.VertDip, context.Header);
    InitMinMax(column.DataTop, column.DataBase);
    InitMinMax(column.DataMin, column.DataMax);
    // Sized by the nodes of the computed path, not by the rows of the survey table, because the
    // two counts need not agree.
    TRecordWriter records(column.Data, path->WormCount(), TQDCurve::RecordBytes, context.Buffers);
    for (int i = 0; i < path->WormCount(); ++i) {
        const TWormRec node = path->GetWormRec(i);
        UpdateMinMax(column.DataTop, column.DataBase, node.Depth);
        UpdateMinMax(column.DataMin, column.DataMax, node.z);
        records.Doubles({node.Depth, node.z});
    }
    // Rounding waits until the last node is in; a bound rounded earlier could be widened again by
    // a later node and end up unrounded.
    RoundRange(column.DataMin, column.DataMax, item.Rounding);
}

// Chooses between the two kinds of curve. A true-depth curve takes its scale from the computed
// elevations; any other curve keeps the design's scale style and has its range adjusted only when
// that style is automatic.
std::unique_ptr<TQDBase> CompileCurve(TCompileContext &context, const TldCurve &item)
{
    auto column = PlacedObject<TQDCurve>(item);
    CopyCurveSettings(item, *column);
    TBaseDataList *table = context.FindTable(item.EntName, ldCurve);
    if (item.TrueDepth) {
        // Overrides the style just copied from the design, since the range to show is known only
        // after the path has been computed.
        column->ScaleStyle = ssAutomatic;
        if (table && table->Count() > 0)
            WriteCurvePath(context, item, *table, *column);
        // A path of one elevation, or none, would give a scale of no width.
        if (!(column->DataMax > column->DataMin)) {
            // The test is a negated comparison so that a bound that is not a number lands here as
            // well. Elevations from 350 to 350, for example, fail it, and the design's MinVal and
            // MaxVal are used instead.
            column->DataMin = item.MinVal;
            column->DataMax = item.MaxVal;
        }
    } else {
        if (table)
            WriteCurvePoints(context, item, *table, *column);
        // With a manual style DataMin and DataMax keep the plain range of the samples. The
        // adjustment also runs when no table was found, which is why the design's limits are
        // handed over with the range.
        if (item.ScaleStyle == ssAutomatic)
            AutoScaleOrDesign(column->DataMin, column->DataMax, item.Linear, item.MinVal, item.MaxVal);
    }
    return column;
}

// --- cross plot -------------------------------------------------------------------------

// One curve of a cross plot: the (depth, value) points whose depth and value are usable.
void WriteCrossCurve(TCompileContext &context, const QString &name, TScaleStyle style, bool linear, double designMin,
                     double designMax, TQDCrossFill &column, QByteArray &data, double &dataMin, double &dataMax)
{
    // Both curves of the plot look up their tables under the cross-fill kind and differ only by
    // name. The sort happens inside this lookup.
    if (TBaseDataList *table = context.FindSortedTable(name, ldCrossFill)) {
        // Only the value range is restarted here. The depth range belongs to both curves and is
        // started by the caller, so that the second call does not wipe out what the first one
        // found.
        InitMinMax(dataMin, dataMax);
        TRecordWriter records(data, table->Count(), TQDCrossFill::CurveRecordBytes, context.Buffers);
        table->ReadRows([&](const TBaseData &base) {
            const auto *point = dynamic_cast<const TPointData *>(&base);
            // Stricter than the single curve: a row without a usable value is left out entirely,
            // so it neither widens the depth range nor leaves a gap record in the stream.
            if (!point || !Usable(point->Depth) || !Usable(point->Value))
                return;
            UpdateMinMax(column.DataTop, column.DataBase, point->Depth.Value());
            UpdateMinMax(dataMin, dataMax, point->Value.Value());
            records.Doubles({point->Depth.Value(), point->Value.Value()});
        });
    }
    // Without a table a manual scale keeps the column's own range values; an
    // automatic one falls back on the design's scale.
    if (style == ssAutomatic)
        AutoScaleOrDesign(dataMin, dataMax, linear, designMin, designMax);
}

std::unique_ptr<TQDBase> CompileCrossFill(TCompileContext &context, const TldCrossFill &item)
{
    auto column = PlacedObject<TQDCrossFill>(item);
    TQDCrossFill &c = *column;
    c.Border = item.Border;
    c.Grid_On_Top = item.Grid_On_Top;
    c.HorzGrid.CopyFrom(item.HorzGrid);
    c.VertGrid.CopyFrom(item.VertGrid);
    // The column's own brush holds the middle fill; the fills that belong to each curve go into
    // the numbered brush fields below.
    c.SetBrushStyle(item.MidBrush.Style);
    c.SetBrushColor(item.MidBrush.Color);

    c.EntName_1 = item.EntName_1;
    c.MinLeft1 = item.MinLeft1;
    c.MinVal1 = item.MinVal1;
    c.MaxVal1 = item.MaxVal1;
    c.Linear_1 = item.Linear_1;
    c.PlotLine_1 = item.PlotLine_1;
    c.Pen_1 = PenOf(item.ldPen_1);
    c.BrushStyle_1 = item.ldBrush_1.Style;
    c.BrushColor_1 = item.ldBrush_1.Color;
    c.FillLeft2Right_1 = item.FillLeft2Right_1;
    c.ScaleStyle_1 = item.ScaleStyle_1;

    c.EntName_2 = item.EntName_2;
    c.MinLeft2 = item.MinLeft2;
    c.MinVal2 = item.MinVal2;
    c.MaxVal2 = item.MaxVal2;
    c.Linear_2 = item.Linear_2;
    c.PlotLine_2 = item.PlotLine_2;
    c.Pen_2 = PenOf(item.ldPen_2);
    c.BrushStyle_2 = item.ldBrush_2.Style;
    c.BrushColor_2 = item.ldBrush_2.Color;
    c.FillLeft2Right_2 = item.FillLeft2Right_2;
    c.ScaleStyle_2 = item.ScaleStyle_2;

    // Started once for both calls, which widen it together. If the first curve covers 100 to 200
    // and the second 150 to 300, the column ends with 100 to 300.
    InitMinMax(c.DataTop, c.DataBase);
    InitMinMax(c.DataMin_1, c.DataMax_1);
    WriteCrossCurve(context, item.EntName_1, item.ScaleStyle_1, item.Linear_1, item.MinVal1, item.MaxVal1, c, c.Data1,
                    c.DataMin_1, c.DataMax_1);
    WriteCrossCurve(context, item.EntName_2, item.ScaleStyle_2, item.Linear_2, item.MinVal2, item.MaxVal2, c, c.Data2,
                    c.DataMin_2, c.DataMax_2);
    return column;
}

// --- bar graph and its values ----------------------------------------------------------------

std::unique_ptr<TQDBase> CompileHistogram(TCompileContext &context, const TldHistogram &item)
{
    auto column = PlacedObject<TQDHistogram>(item);
    TQDHistogram &c = *column;
    c.Border = item.Border;
    c.LeftMin = item.minLeft;
    c.FillBG = item.FillBG;
    c.FillColor = item.Background;
    c.minVal = item.minVal;
    c.maxVal = item.maxVal;
    c.linear = item.linear;
    c.SetBrushStyle(item.ldBrush.Style);
    c.SetBrushColor(item.ldBrush.Color);
    c.Pen() = PenOf(item.ldPen);
    c.HorzGrid.CopyFrom(item.HorzGrid);
    c.VertGrid.CopyFrom(item.VertGrid);
    c.Grid_On_Top = item.Grid_On_Top;
    c.ValueColor = item.ValueColor;
    c.minColor = item.minColor;
    c.maxColor = item.maxColor;
    c.OneColor = item.OneColor;
    c.ScaleStyle = item.ScaleStyle;
    c.Truncate = item.Truncate;

    // The table is looked up without sorting, so the bars are recorded in the order the rows stand
    // in.
    if (const TBaseDataList *table = context.FindTable(item.EntName, ldHistogram)) {
        InitMinMax(c.DataTop, c.DataBase);
        InitMinMax(c.DataMin, c.DataMax);
        TRecordWriter records(c.Data, table->Count(), TQDHistogram::RecordBytes, context.Buffers);
        for (const TBaseData *base : *table) {
            const auto *interval = dynamic_cast<const TIntervalData *>(base);
            if (!interval || !Usable(interval->Top) || !Usable(interval->Base) ||
                !PassesDateFilter(context, *table, *base))
                continue;
            // The top counts towards the depth range before the value is looked at, the base only
            // afterwards. A row from 50 to 60 without a value thus adds 50 but not 60 to the
            // range, and writes no record.
            UpdateMinMax(c.DataTop, c.DataBase, interval->Top.Value());
            const double value = BarValue(interval->Value);
            if (!IsPresent(value))
                continue;
            UpdateMinMax(c.DataTop, c.DataBase, interval->Base.Value());
            UpdateMinMax(c.DataMin, c.DataMax, value);
            records.Doubles({interval->Top.Value(), interval->Base.Value(), value});
        }
    }
    if (item.ScaleStyle == ssAutomatic) {
        // Has to run before the automatic scaling, which works from the range it is handed. A
        // manual scale skips both steps and keeps the range as measured.
        LowerEqualRangeToZero(c.DataMin, c.DataMax);
        AutoScaleOrDesign(c.DataMin, c.DataMax, item.linear, item.minVal, item.maxVal);
    }
    // Independent of the bar table above: a user scale of the same name is stored even when there
    // are no bars.
    if (const TBaseDataList *scales = context.FindTable(item.EntName, ldUserScale))
        WriteScaleTable(*scales, c.UserScale);
    return column;
}

// Keeps the depths of the values as records and their texts as lines in DText. The two are matched
// by position, so record number n belongs to line number n.
std::unique_ptr<TQDBase> CompileHistText(TCompileContext &context, const TldHistText &item)
{
    auto column = PlacedObject<TQDHistText>(item);
    TQDHistText &c = *column;
    c.Border = item.Border;
    c.Font = item.Font;
    c.Decimals = item.Decimals;
    c.OpaqueBG = item.OpaqueBG;
    c.Align = item.Align;
    c.SetBrushColor(item.Background);

    const TBaseDataList *table = context.FindTable(item.EntName, ldHistValues);
    // Without a table the column is still returned with its settings, so the log keeps its place
    // and border.
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    TRecordWriter records(c.Data, table->Count(), TQDHistText::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *interval = dynamic_cast<const TIntervalData *>(base);
        if (!interval || !Usable(interval->Top) || !PassesDateFilter(context, *table, *base))
            continue;
        // A row without its base has no bar, but its value is kept so that
        // the log names it rather than dropping it without a word.
        const double bottom = Usable(interval->Base) ? interval->Base.Value() : QDNull;
        UpdateMinMax(c.DataTop, c.DataBase, interval->Top.Value());
        UpdateMinMax(c.DataTop, c.DataBase, bottom);
        // The record and the text line below must be added together. Skipping a row between the
        // two would shift every later text to the wrong interval.
        records.Doubles({interval->Top.Value(), bottom});
        // A usable number is formatted with the design's decimals; anything else is taken over as
        // the text of its cell, so a remark typed in place of a number is kept.
        AddLine(c.DText, Usable(interval->Value) ? FloatToStrDec(interval->Value.Value(), item.Decimals)
                                                 : interval->Value.Text());
    }
    return column;
}

// --- scale bar ---------------------------------------------------------------------------------

// The survey a scale's vertical depths follow: the table the design names,
// else the one survey the data holds. A well has one survey, and the roads
// that bring a well in name it after its kind (a LAS file's curves, a
// project database's table), not as the design does: its vertical depths
// must not fall back to the measured ones for a name.
const TBaseDataList *ScaleSurvey(const TCompileContext &context, const TldScalebar &item)
{
    // A table found by name wins whatever the scale style is; only the search that follows is
    // limited to survey styles.
    if (const TBaseDataList *named = context.FindTable(item.EntName, ldScaleBar))
        return named;
    if (!IsSurveyStyle(item.ScaleStyle))
        return nullptr;
    const std::vector<TBaseDataList *> surveys = context.Data.FindDataLists(DesignDataTypes(ldScaleBar));
    // The fallback applies only when there is no doubt. With two surveys in the data and neither
    // named by the design, the answer is null and the scale bar gets no station records.
    return surveys.size() == 1 ? surveys.front() : nullptr;
}

std::unique_ptr<TQDBase> CompileScaleBar(TCompileContext &context, const TldScalebar &item)
{
    // Created directly and not through PlacedObject, because this item gives only an x position,
    // from which the bounds are worked out below.
    auto column = std::make_unique<TQDScaleBar>();
    TQDScaleBar &c = *column;
    c.LocID = item.LocID;
    // Converts pixels at 96 to the inch into thousandths of an inch: 96 becomes 1000 and 48
    // becomes 500.
    const int x = MulDiv(item.Xpos, 1000, kDesignPpi);
    // Left and right are the same, so the bounds mark a position and have no width.
    c.SetBoundRect({x, 0, x, 0});
    c.ScaleStyle = item.ScaleStyle;
    c.SurveyName = item.EntName;
    c.MajTickLeft = item.MajTickLeft;
    c.MajTickRight = item.MajTickRight;
    c.MinTickLeft = item.MinTickLeft;
    c.MinTickRight = item.MinTickRight;
    c.MajTickInc = item.MajTickInc;
    c.MinTickInc = item.MinTickInc;
    c.PlotLabels = item.PlotLabels;
    c.LblLocation = item.LblLocation;
    c.LblAngle = item.LblAngle;
    c.LblAdjust = item.LblAdjust;
    c.VertDip = item.VertDip;
    c.Font = item.Font;
    c.Decimals = item.Decimals;
    c.Convert = item.Convert;
    c.ConvertIndex = item.ConvertIndex;
    c.CustomValue = item.CustomValue;
    c.HideAxis = item.HideAxis;

    if (const TBaseDataList *table = ScaleSurvey(context, item)) {
        TRecordWriter records(c.Data, table->Count(), TQDScaleBar::RecordBytes, context.Buffers);
        for (const TBaseData *base : *table) {
            const auto *station = dynamic_cast<const TOrientationData *>(base);
            // A station needs its depth and both angles to give a direction, so an incomplete one
            // is dropped whole. The remaining stations are written in table order, as nothing
            // sorts them here.
            if (station && Usable(station->Depth) && Usable(station->Azimuth) && Usable(station->Dip))
                records.Doubles({station->Depth.Value(), station->Azimuth.Value(), station->Dip.Value()});
        }
    }
    return column;
}

// --- tadpoles and fractures ----------------------------------------------------------------------

// The colour of a tadpole or fracture record, in the low four bytes of a
// field of eight; the other four are not read.
void WriteColor(TRecordWriter &records, TColor color)
{
    records.Int32(int32_t(color));
    // Fills the colour field up to eight bytes so that the doubles after it start where the record
    // layout expects them. In a tadpole record, three doubles take 24 bytes and the colour 8,
    // which puts the value at byte 32.
    records.Int32(0);
}

std::unique_ptr<TQDBase> CompileTadpole(TCompileContext &context, const TldTadpole &item)
{
    auto column = PlacedObject<TQDTadpole>(item);
    TQDTadpole &c = *column;
    c.Border = item.Border;
    c.Size = item.Size;
    c.HorzGrid.CopyFrom(item.HorzGrid);
    c.VertGrid.CopyFrom(item.VertGrid);
    c.Style = item.Style;
    c.Scale = item.Scale;
    c.MinSize = item.MinSize;
    c.MaxSize = item.MaxSize;
    c.ValueColor = item.ValueColor;
    c.SetBrushColor(item.Foreground);

    const TBaseDataList *table = context.FindTable(item.EntName, ldTadpole);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    InitMinMax(c.ValueMin, c.ValueMax);
    TRecordWriter records(c.Data, table->Count(), TQDTadpole::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *tadpole = dynamic_cast<const TTadpoleData *>(base);
        // The depth is the only cell a tadpole must have, because without it there is no place on
        // the log to draw it.
        if (!tadpole || !Usable(tadpole->Depth))
            continue;
        UpdateMinMax(c.DataTop, c.DataBase, tadpole->Depth.Value());
        const double value = ValueOrNull(tadpole->Value);
        UpdateMinMax(c.ValueMin, c.ValueMax, value);
        // Azimuth and dip are copied whatever their cells hold: a missing one
        // is no number, which the drawing leaves out.
        records.Doubles({tadpole->Depth.Value(), tadpole->Azimuth.Value(), tadpole->Dip.Value()});
        WriteColor(records, tadpole->Color);
        // Closes the record: three doubles, the colour field and this value make 40 bytes. A
        // change to this order must be matched by the code that reads the column.
        records.Double(value);
    }
    return column;
}

std::unique_ptr<TQDBase> CompileFracture(TCompileContext &context, const TldFracture &item)
{
    auto column = PlacedObject<TQDFracture>(item);
    TQDFracture &c = *column;
    c.Border = item.Border;
    c.ProjectedAzi = item.ProjectedAzi;
    c.FixedWidth = item.FixedWidth;
    c.ScaleAperture = item.ScaleAperture;
    c.MinAperture = item.MinAperture;
    c.MaxAperture = item.MaxAperture;
    c.ScaleRadius = item.ScaleRadius;
    c.MinRadius = item.MinRadius;
    c.MaxRadius = item.MaxRadius;
    c.ColumnColor = item.ColumnColor;
    c.FixedColor = item.Foreground;

    const TBaseDataList *table = context.FindTable(item.EntName, ldFracture);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    InitMinMax(c.DataApertureMin, c.DataApertureMax);
    InitMinMax(c.DataRadiusMin, c.DataRadiusMax);
    TRecordWriter records(c.Data, table->Count(), TQDFracture::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *fracture = dynamic_cast<const TFractureData *>(base);
        // Unlike a tadpole, a fracture without a usable azimuth or dip is left out, and it does
        // not widen the ranges either.
        if (!fracture || !Usable(fracture->Depth) || !Usable(fracture->Azimuth) || !Usable(fracture->Dip))
            continue;
        UpdateMinMax(c.DataTop, c.DataBase, fracture->Depth.Value());
        // Aperture and radius are optional: a fracture that lacks them is still recorded, with
        // ValueOrNull's result in their fields.
        const double aperture = ValueOrNull(fracture->Aperture());
        const double radius = ValueOrNull(fracture->Radius);
        UpdateMinMax(c.DataApertureMin, c.DataApertureMax, aperture);
        UpdateMinMax(c.DataRadiusMin, c.DataRadiusMax, radius);
        records.Doubles({fracture->Depth.Value(), fracture->Azimuth.Value(), fracture->Dip.Value()});
        WriteColor(records, fracture->Color);
        // Follows the three doubles and the colour field, which makes a record of 48 bytes with
        // the aperture at byte 32 and the radius at byte 40.
        records.Doubles({aperture, radius});
    }
    return column;
}

}  // namespace

// Builds the borehole's path from its survey stations, starting at the collar elevation. The table
// is read as it stands, so the caller must have sorted it by depth.
std::unique_ptr<TWorm> BuildCurvePath(const TBaseDataList &Table, bool VertDip, const TLVHeader &Header)
{
    auto path = std::make_unique<TWorm>(1.0, Header.BaseDepth);
    // Shifts the dips when VertDip is set: a dip of 90 becomes an inclination of 0, and one of 60
    // becomes -30. Otherwise they pass unchanged.
    const double dipOffset = VertDip ? 90.0 : 0.0;
    TWormRec origin;
    origin.z = Header.Collar;
    const auto *first = Table.Count() > 0 ? dynamic_cast<const TOrientationData *>(Table.Items(0)) : nullptr;
    // The path sets out in the direction of the first station. An empty table, a row of another
    // type or an unusable azimuth gives 0.
    origin.Azimuth = first && Usable(first->Azimuth) ? first->Azimuth.Value() : 0.0;
    // Equals what a station with a dip of 0 would get from the same shift: -90 when VertDip is
    // set, otherwise 0.
    origin.Inclination = -dipOffset;
    path->SetOrigin(origin);
    for (const TBaseData *base : Table) {
        const auto *station = dynamic_cast<const TOrientationData *>(base);
        if (station && Usable(station->Depth) && Usable(station->Azimuth) && Usable(station->Dip))
            path->Add_Survey_Point(station->Depth.Value(), station->Azimuth.Value(), station->Dip.Value() - dipOffset);
    }
    // Comes after the origin and all the stations are in place; callers read the path's nodes only
    // once this has run.
    path->BuildWorm();
    return path;
}

bool PassesDateFilter(const TCompileContext &Context, const TBaseDataList &Table, const TBaseData &Row)
{
    // Only this kind of table carries sample dates, so rows of all other tables pass whatever the
    // filter says.
    if (Table.TableType() != qdTmInterval)
        return true;
    const auto *dated = dynamic_cast<const TTmIntervalData *>(&Row);
    // In a dated table, a row that is not of the dated type is refused, as it has no date to test.
    return dated && Context.DateWithinRange(dated->SampleDate);
}

void AddGraphColumnWriters(TItemWriterTable &Table)
{
    const auto add = [&Table](DesignType kind, TItemWriter writer) {
        // The kind's number is the index, so the table must reach beyond the highest kind added
        // here, and a second entry for the same kind replaces the first.
        Table[size_t(kind)] = {TCompileSection::Body, writer};
    };
    add(ldCurve, TypedWriter<TldCurve, CompileCurve>);
    add(ldCrossFill, TypedWriter<TldCrossFill, CompileCrossFill>);
    add(ldHistogram, TypedWriter<TldHistogram, CompileHistogram>);
    // Here the kind and its class have different names: items of kind ldHistValues are held as
    // TldHistText.
    add(ldHistValues, TypedWriter<TldHistText, CompileHistText>);
    add(ldScaleBar, TypedWriter<TldScalebar, CompileScaleBar>);
    add(ldTadpole, TypedWriter<TldTadpole, CompileTadpole>);
    add(ldFracture, TypedWriter<TldFracture, CompileFracture>);
}
