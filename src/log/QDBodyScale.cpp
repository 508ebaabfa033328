#include "log/QDBodyScale.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "log/Worm.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// TQDScaleBar
// ---------------------------------------------------------------------------

bool IsSurveyStyle(TScaleBarType style)
{
    return style == sbSurvey || style == sbTVD || style == sbTVDabs;
}

namespace {

// The label side's text alignment, by the sign of the label angle.
struct TLabelDirection {
    TTextAngle Angle;
    unsigned LeftAlign;
    unsigned RightAlign;
};

TLabelDirection LabelDirection(int labelAngle)
{
    if (labelAngle > 0)
        return {TTextAngle::taDown, TA_CENTER | TA_BASELINE, TA_CENTER | TA_TOP};
    if (labelAngle < 0)
        return {TTextAngle::taUp, TA_CENTER | TA_TOP, TA_CENTER | TA_BASELINE};
    return {TTextAngle::taHorz, TA_RIGHT, TA_LEFT};
}

// The smallest of 1, 2, 5, 10, 20, 50... that is at least wanted.
long long RoundLabelStep(double wanted)
{
    long long step = 1;
    for (long long decade = 1; decade < (1LL << 50); decade *= 10)
        for (long long factor : {1, 2, 5})
            if (double(step = factor * decade) >= wanted)
                return step;
    return step;
}

}  // namespace

TQDScaleBar::TQDScaleBar()
{
    FGType = TQDGType::gScalebar;
}

double TQDScaleBar::LabelFactor() const
{
    if (!Convert || (ScaleStyle != sbDepth && ScaleStyle != sbElevation))
        return 1.0;
    double factor = 1.0;
    switch (ConvertIndex) {
    case 1:
        factor = 3.2808398950131235;
        break;
    case 2:
        factor = 0.3048000000012192;
        break;
    case 3:
        factor = 1.0 / CustomValue;
        break;
    default:
        break;
    }
    // A custom factor that is no positive number would run the ticks away.
    return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

QString TQDScaleBar::LabelText(double value) const
{
    if (ScaleStyle == sbTVDabs)
        value = -value;
    return Format(QStringLiteral("%.*f"), {std::clamp(Decimals, 0, 18), value});
}

std::unique_ptr<TWorm> TQDScaleBar::SurveyPath(const TQDDraw &draw) const
{
    const TRecordView stations = Records();
    if (!IsSurveyStyle(ScaleStyle) || stations.Count() == 0)
        return nullptr;
    auto path = std::make_unique<TWorm>(10000.0, draw.CurrPage.Base);
    const double b = VertDip ? 90.0 : 0.0;
    TWormRec origin;
    origin.z = draw.KB;
    origin.Azimuth = stations.Double(0, 8);
    origin.Inclination = -b;
    path->SetOrigin(origin);
    for (int i = 0; i < stations.Count(); ++i)
        path->Add_Survey_Point(stations.Double(i, 0), stations.Double(i, 8), stations.Double(i, 16) - b);
    try {
        path->BuildWorm();
    } catch (const Exception &) {
        return nullptr;  // a page too deep for the step: labelled without the path
    }
    return path;
}

std::vector<TScaleTick> TQDScaleBar::Ticks(const TQDDraw &draw, const TWorm *path, double inc, bool skipMajor) const
{
    std::vector<TScaleTick> ticks;
    if (!(inc > 0.0) || !std::isfinite(inc))
        return ticks;
    const TLVPage &page = draw.CurrPage;
    const double e = std::max(draw.StartDepth, page.Top);
    const double E = std::min(draw.TotalDepth, page.Base);
    auto onMajor = [&](double v) {
        if (!skipMajor || !(std::fabs(MajTickInc) > 1e-7))
            return false;
        const double q = v / MajTickInc;
        return std::fabs(q - std::round(q)) <= 1e-7;
    };

    if (path) {
        const double v0 = std::floor(path->Depth_To_Elevation(page.Top) / inc) * inc;
        for (int n = 0; n < MaxStepsPerPage; ++n) {
            const double v = v0 - n * inc;
            const double d = path->Elevation_To_Depth(v);
            // Depths read back from the path carry rounding: a tick on the
            // page's base depth still counts.
            constexpr double kSlack = 1e-7;
            if (!(d <= std::fabs(E) + kSlack))
                break;
            if (page.Top - kSlack <= d && d <= page.Base + kSlack && !onMajor(v))
                ticks.push_back({v, d});
        }
        return ticks;
    }

    // Measured depth counts up the page; every other style counts elevation
    // (the reference elevation, or 0 for vertical depths, less the depth) down.
    const double F = LabelFactor();
    const double S = draw.StartDepth / F;
    const double K = (ScaleStyle == sbElevation || ScaleStyle == sbSurvey) ? draw.KB / F : 0.0;
    const bool depthStyle = ScaleStyle == sbDepth;
    const double v0 = depthStyle ? std::floor(S / inc) * inc : std::floor((K - S) / inc) * inc;
    const double w0 = depthStyle ? v0 * F : (K - v0) * F;
    const double step = inc * F;
    if (!std::isfinite(w0) || !(step > 0.0))
        return ticks;
    // Ticks above the page are passed over by counting, not by walking.
    const double skipped = std::max(0.0, std::floor((e - w0) / step) - 1.0);
    if (!((E - w0) / step - skipped < MaxStepsPerPage))
        return ticks;
    for (double n = skipped;; n += 1.0) {
        const double w = w0 + n * step;
        if (!(w <= E))
            break;
        if (w >= e)
            ticks.push_back({depthStyle ? v0 + n * inc : v0 - n * inc, w});
    }
    return ticks;
}

std::vector<TScaleTick> TQDScaleBar::MajorTicks(const TQDDraw &draw, const TWorm *path) const
{
    return Ticks(draw, path, MajTickInc, false);
}

std::vector<TScaleTick> TQDScaleBar::MinorTicks(const TQDDraw &draw, const TWorm *path) const
{
    return Ticks(draw, path, MinTickInc, path != nullptr);
}

double TQDScaleBar::ValueAt(const TWorm *path, double depth, double kb) const
{
    if (path)
        return path->Depth_To_Elevation(depth);
    const double F = LabelFactor();
    if (ScaleStyle == sbDepth)
        return depth / F;
    const double K = (ScaleStyle == sbElevation || ScaleStyle == sbSurvey) ? kb / F : 0.0;
    return K - depth / F;
}

QString TQDScaleBar::EdgeLabelText(double value) const
{
    // The page's own top or base reads as exactly as two more decimals allow,
    // so that it is not mistaken for the next round label.
    int decimals = std::clamp(Decimals, 0, 18);
    const int most = std::max(decimals, 2);
    while (decimals < most &&
           std::fabs(std::round(value * std::pow(10.0, decimals)) - value * std::pow(10.0, decimals)) > 1e-6)
        ++decimals;
    return Format(QStringLiteral("%.*f"), {decimals, ScaleStyle == sbTVDabs ? -value : value});
}

std::vector<TScaleLabel> TQDScaleBar::PageLabels(TQDDraw &draw, const TWorm *path,
                                                 const std::vector<TScaleTick> &ticks) const
{
    Canvas &c = draw.canvas();
    const bool rotated = LabelDirection(LblAngle).Angle != TTextAngle::taHorz;
    const auto rowsOf = [&](const TScaleLabel &label) {
        const TSize extent = c.TextExtent(label.Text);
        return AlignedLabelRows(draw, draw.DepthToPixels(label.Depth), rotated ? extent.cx : extent.cy, label.Adjust);
    };
    const double e = std::max(draw.StartDepth, draw.CurrPage.Top);
    const double E = std::min(draw.TotalDepth, draw.CurrPage.Base);
    const int yTop = draw.DepthToPixels(e);
    const int yBase = draw.DepthToPixels(E);

    // The page's top and base depth are always labelled (pulled inside the
    // body), unless a tick lies there already. A scale along the well path
    // labels its round steps only, as the depth track does: the page was not
    // cut at a round value of its own, and "206.60" among whole labels reads
    // as a misprint. Such an edge keeps its place as an empty candidate.
    // A page break reads the same on both its pages: the edge's label
    // depends on its depth alone, so a round tick a pixel from an odd break
    // ("592" by 592.17) does not stand for it.
    const bool labelsEdges = !IsSurveyStyle(ScaleStyle);
    std::vector<TScaleLabel> candidates;
    bool edgeTicked[2] = {false, false};
    const auto edge = [&](double depth, int y) {
        const QString own = labelsEdges ? EdgeLabelText(ValueAt(path, depth, draw.KB)) : QString();
        const auto ticked = std::find_if(ticks.begin(), ticks.end(), [&](const TScaleTick &t) {
            return std::abs(draw.DepthToPixels(t.Depth) - y) <= 1 && (!labelsEdges || LabelText(t.Value) == own);
        });
        edgeTicked[candidates.size()] = ticked != ticks.end();
        if (ticked != ticks.end())
            candidates.push_back({ticked->Depth, LabelText(ticked->Value), true});
        else
            candidates.push_back({depth, own, true});
    };
    edge(e, yTop);
    if (yBase != yTop)
        edge(E, yBase);

    // Labels on round steps of the scale (every n-th tick counted from the
    // value 0, n one of 1, 2, 5, 10, 20, 50...), n as small as lets
    // neighbours clear each other: 200, 210, 220, never 206, 210, 214.
    int tallest = 0;
    for (const TScaleTick &tick : ticks) {
        const TSize extent = c.TextExtent(LabelText(tick.Value));
        tallest = std::max(tallest, rotated ? extent.cx : extent.cy);
    }
    const int pad = std::max(1, draw.DPI() / 48);
    double spacing = 0.0;  // pixels between neighbouring ticks, at the closest
    for (size_t i = 1; i < ticks.size(); ++i) {
        const double gap = std::fabs(ticks[i].Depth - ticks[i - 1].Depth) / draw.YScale * draw.DPI();
        spacing = i == 1 ? gap : std::min(spacing, gap);
    }
    const double wanted = ticks.size() < 2 ? 1.0 : std::ceil((tallest + pad) / std::max(spacing, 1e-9));
    const long long every = RoundLabelStep(wanted);
    for (const TScaleTick &tick : ticks) {
        const double step = tick.Value / MajTickInc;
        if (!std::isfinite(step) || std::llround(step) % every == 0)
            candidates.push_back({tick.Depth, LabelText(tick.Value), LblAdjust});
    }

    // The first of two labels that would touch wins.
    std::vector<TScaleLabel> kept;
    std::vector<TLabelRows> keptRows;
    const auto clear = [&](const TLabelRows &rows) {
        return std::none_of(keptRows.begin(), keptRows.end(), [&](const TLabelRows &k) {
            return rows.Top < k.Bottom + pad && k.Top < rows.Bottom + pad;
        });
    };
    for (size_t i = 0; i < candidates.size(); ++i) {
        TScaleLabel label = candidates[i];
        if (label.Text.isEmpty())
            continue;
        TLabelRows rows = rowsOf(label);
        if (!rows.Shown)
            continue;
        const bool baseEdge = i == 1 && label.Adjust && yBase != yTop;
        if (!clear(rows) && baseEdge) {
            // A page too short for both: the base label hangs below the base
            // line where the body goes on below the log's base depth.
            const int h = rows.Bottom - rows.Top;
            const int y = draw.DepthToPixels(label.Depth);
            if (yBase + pad + h <= draw.BodyRect.Bottom) {
                label.Adjust = false;
                label.Drop = yBase + pad + (h + 1) / 2 - y;
                rows = {yBase + pad, yBase + pad + h, yBase + pad + (h + 1) / 2, true};
            }
        }
        if (clear(rows)) {
            kept.push_back(label);
            keptRows.push_back(rows);
        } else if (baseEdge && edgeTicked[1] && !edgeTicked[0] && keptRows.size() == 1) {
            // A page too short for both edge labels and no room below the
            // base line: the base's round step says more than the page top's
            // odd depth (a last page of 19.74 to 20 shows "20").
            kept = {label};
            keptRows = {rows};
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TScaleLabel &a, const TScaleLabel &b) { return a.Depth < b.Depth; });
    return kept;
}

void TQDScaleBar::Draw(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const int x = draw.UnitsToPixels(FBoundRect.Right) + draw.CurrPageRect.Left;
    const double e = std::max(draw.StartDepth, draw.CurrPage.Top);
    const double E = std::min(draw.TotalDepth, draw.CurrPage.Base);
    draw.SelectBodyRegion(cBodyWithMargin);
    // Ticks take the axis pen, also when the axis itself is hidden.
    c.Pen().Color = clBlack;
    c.Pen().Style = psSolid;
    c.Pen().Width = draw.ScalePenWidth(1);
    if (!HideAxis)
        DrawLine(draw, x, draw.DepthToPixels(e), x, draw.DepthToPixels(E));

    const std::unique_ptr<TWorm> path = SurveyPath(draw);
    const double toDevice = double(draw.DPI()) / draw.ScreenPPI;
    const TLabelDirection direction = LabelDirection(LblAngle);
    if (MajTickInc > 0.0) {
        draw.SetFont(Font);
        const int xL = x + ClampPixel(MajTickLeft * toDevice);
        const int xR = x + ClampPixel(MajTickRight * toDevice);
        const std::vector<TScaleTick> ticks = MajorTicks(draw, path.get());
        for (const TScaleTick &tick : ticks) {
            const int y = draw.DepthToPixels(tick.Depth);
            DrawLine(draw, xL, y, xR, y);
        }
        if (PlotLabels) {
            for (const TScaleLabel &label : PageLabels(draw, path.get(), ticks)) {
                const int y = draw.DepthToPixels(label.Depth) + label.Drop;
                if (LblLocation == llLeft || LblLocation == llBoth)
                    DrawTextAligned(draw, xL, y, direction.Angle, direction.LeftAlign, label.Adjust, label.Text);
                if (LblLocation == llRight || LblLocation == llBoth)
                    DrawTextAligned(draw, xR, y, direction.Angle, direction.RightAlign, label.Adjust, label.Text);
            }
        }
    }
    if (MinTickInc > 0.0) {
        const int xL = x + ClampPixel(MinTickLeft * toDevice);
        const int xR = x + ClampPixel(MinTickRight * toDevice);
        for (const TScaleTick &tick : MinorTicks(draw, path.get())) {
            const int y = draw.DepthToPixels(tick.Depth);
            DrawLine(draw, xL, y, xR, y);
        }
    }
    draw.UnselectClipRegion();
}

bool TQDScaleBar::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveInteger(TQDFlag::qdStyle, ScaleStyle);
    writer.SaveFloat(TQDFlag::qdMajorLeft, MajTickLeft);
    writer.SaveFloat(TQDFlag::qdMajorRight, MajTickRight);
    writer.SaveFloat(TQDFlag::qdMinorLeft, MinTickLeft);
    writer.SaveFloat(TQDFlag::qdMinorRight, MinTickRight);
    writer.SaveFloat(TQDFlag::qdMajorInc, MajTickInc);
    writer.SaveFloat(TQDFlag::qdMinorInc, MinTickInc);
    writer.SaveBoolean(TQDFlag::qdPlotLabel, PlotLabels);
    writer.SaveInteger(TQDFlag::qdLabel, LblLocation);
    writer.SaveInteger(TQDFlag::qdAngle, LblAngle);
    writer.SaveBoolean(TQDFlag::qdAdjust, LblAdjust);
    writer.SaveBoolean(TQDFlag::qdVertDip, VertDip);
    writer.SaveFont(Font);
    writer.SaveInteger(TQDFlag::qdDecimals, Decimals);
    writer.SaveBoolean(TQDFlag::qdConvert, Convert);
    writer.SaveInteger(TQDFlag::qdIndex, ConvertIndex);
    writer.SaveFloat(TQDFlag::qdCustom, CustomValue);
    // A tag newer than the file version: written only when the axis is
    // hidden, so a scale bar with its axis stays readable by older readers.
    if (HideAxis)
        writer.SaveBoolean(TQDFlag::qdHideAxis, HideAxis);
    return result;
}

void TQDScaleBar::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdStyle:
        ScaleStyle = TScaleBarType(reader.ReadOrdinal(sbTVDabs + 1));
        break;
    case TQDFlag::qdMajorLeft:
        MajTickLeft = reader.ReadFloat();
        break;
    case TQDFlag::qdMajorRight:
        MajTickRight = reader.ReadFloat();
        break;
    case TQDFlag::qdMinorLeft:
        MinTickLeft = reader.ReadFloat();
        break;
    case TQDFlag::qdMinorRight:
        MinTickRight = reader.ReadFloat();
        break;
    case TQDFlag::qdMajorInc:
        MajTickInc = reader.ReadFloat();
        break;
    case TQDFlag::qdMinorInc:
        MinTickInc = reader.ReadFloat();
        break;
    case TQDFlag::qdPlotLabel:
        PlotLabels = reader.ReadBoolean();
        break;
    case TQDFlag::qdLabel:
        LblLocation = TLblLocation(reader.ReadOrdinal(llBoth + 1));
        break;
    case TQDFlag::qdAngle:
        LblAngle = reader.ReadInteger();
        break;
    case TQDFlag::qdAdjust:
        LblAdjust = reader.ReadBoolean();
        break;
    case TQDFlag::qdVertDip:
        VertDip = reader.ReadBoolean();
        break;
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdDecimals:
        Decimals = reader.ReadInteger();
        break;
    case TQDFlag::qdConvert:
        Convert = reader.ReadBoolean();
        break;
    case TQDFlag::qdIndex:
        ConvertIndex = reader.ReadInteger();
        break;
    case TQDFlag::qdCustom:
        CustomValue = reader.ReadFloat();
        break;
    case TQDFlag::qdHideAxis:
        HideAxis = reader.ReadBoolean();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDVertLine
// ---------------------------------------------------------------------------

TQDVertLine::TQDVertLine()
{
    FGType = TQDGType::gVertLine;
    LocID = liBody;
}

void TQDVertLine::Draw(TQDDraw &draw)
{
    const int x = draw.UnitsToPixels(FBoundRect.Left) + draw.CurrPageRect.Left;
    const int y1 = draw.CurrPageRect.Top;
    int y2 = draw.DepthToPixels(std::min(draw.TotalDepth, draw.CurrPage.Base));
    if (IgnoreMargins) {
        if (draw.Continuous)
            y2 += draw.RealToPixels(draw.CurrPage.Margin);
        else
            y2 = draw.BodyMrgnRect.Bottom;
        draw.SelectBodyRegion(cBodyWithMargin);
    } else {
        y2 = std::min(y2, draw.BodyRect.Bottom);
        draw.SelectBodyRegion(cBodyBaseDepth);
    }
    Canvas &c = draw.canvas();
    c.Pen() = FPen;
    c.Pen().Width = draw.ScalePenWidth(FPen.Width);
    DrawLine(draw, x, y1, x, y2);
    draw.UnselectClipRegion();
}

bool TQDVertLine::Save(TQDWriter &writer)
{
    const bool result = TQDRectangle::Save(writer);
    writer.SaveBoolean(TQDFlag::qdMargin, IgnoreMargins);
    return result;
}

void TQDVertLine::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    if (flag == TQDFlag::qdMargin)
        IgnoreMargins = reader.ReadBoolean();
    else
        TQDRectangle::LoadProperty(flag, reader);
}
