/*
 * Holds the grid and legend settings of a plot column: copies them, stores them as XML, and draws
 * them into a rectangle. THorzGrid divides the width and so draws upright lines, TVertGrid divides
 * the height and draws level ones, and TCurveLegend writes a row of values that uses the same
 * decade count as the logarithmic THorzGrid. Loading is driven by one table per type that pairs an
 * element name with a setter; saving writes the same names by hand, so the two have to be kept in
 * step. SaveToXML takes the parent and adds its own element, while LoadFromXML takes that element
 * itself.
 */
#include "resources/GridSettings.h"

#include "platform/ScreenMetrics.h"
#include "resources/DrawingTools.h"
#include "shell/HXMath.h"
#include "shell/HXStrings.h"
#include "shell/SettingsFacade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>

namespace {

// More lines than this in one family (minor or major) are not a grid a user
// asked for but a damaged value; such a family is left out.
constexpr double kMaxGridLines = 10000;
// Number elements carry up to this many decimals.
constexpr int kNumberDecimals = 9;

// ---- element values -------------------------------------------------------------

bool BoolOf(XmlElement e)
{
    return e.text().toBoolChecked(false);
}
int IntOf(XmlElement e)
{
    return e.text().toIntChecked(0);
}

// A number element: thousands separators ignored, UnreadableNumber when unreadable.
double NumberOf(XmlElement e)
{
    double value = 0;
    // Parsed with the same format settings that AppendNumber writes with, so a saved number reads
    // back whatever decimal sign the user's system has.
    return TryStrToFloatFmt(e.text().toString(), value, USFormatSettings()) ? value : UnreadableNumber;
}

void AppendBool(XmlElement node, const char *name, bool value)
{
    node.appendTextChild(name, XmlBoolText(value));
}
void AppendInt(XmlElement node, const char *name, int value)
{
    node.appendTextChild(name, XmlIntText(value));
}
void AppendNumber(XmlElement node, const char *name, double value)
{
    node.appendTextChild(name, FloatToStrDecFmt(value, kNumberDecimals, USFormatSettings()));
}
void AppendPen(XmlElement node, const char *name, const TldPen &pen)
{
    SavePenToXML(node.appendChild(name), pen);
}

// One known child element and what it sets.
template <class Settings>
struct ChildField {
    const char *name;
    // A plain function pointer: the table entries are lambdas without captures, so what they need
    // must come in through the two arguments.
    void (*read)(Settings &, XmlElement);
};

// Walks the children in document order; known names set their field (the last
// of a repeated name wins), unknown ones are passed over.
template <class Settings, size_t N>
void ReadChildren(Settings &settings, XmlElement node, const std::array<ChildField<Settings>, N> &fields)
{
    // A field whose element is absent keeps the value it had before loading, so loading into a
    // used object mixes old and new settings.
    for (const XmlElement child : node.children())
        for (const ChildField<Settings> &field : fields)
            if (child.nameIs(field.name)) {
                field.read(settings, child);
                // Names within a table are distinct, so the first match ends the search for this
                // child.
                break;
            }
}

// Here MIN and MAJ are whole numbers of divisions across the width; in the table for TVertGrid the
// same names hold fractional spacings. The pens are replaced as a whole, unlike in CopyFrom.
const std::array<ChildField<THorzGrid>, 6> kHorzGridFields{{
    {"PLOT", [](THorzGrid &g, XmlElement e) { g.plotted = BoolOf(e); }},
    {"MIN", [](THorzGrid &g, XmlElement e) { g.min = IntOf(e); }},
    {"MAJ", [](THorzGrid &g, XmlElement e) { g.maj = IntOf(e); }},
    {"MAJPEN", [](THorzGrid &g, XmlElement e) { g.majPen = LoadPenFromXML(e); }},
    {"MINPEN", [](THorzGrid &g, XmlElement e) { g.minPen = LoadPenFromXML(e); }},
    {"LINEAR", [](THorzGrid &g, XmlElement e) { g.linear = BoolOf(e); }},
}};

const std::array<ChildField<TVertGrid>, 5> kVertGridFields{{
    {"PLOT", [](TVertGrid &g, XmlElement e) { g.plotted = BoolOf(e); }},
    {"MIN", [](TVertGrid &g, XmlElement e) { g.min = NumberOf(e); }},
    {"MAJ", [](TVertGrid &g, XmlElement e) { g.maj = NumberOf(e); }},
    {"MAJPEN", [](TVertGrid &g, XmlElement e) { g.majPen = LoadPenFromXML(e); }},
    {"MINPEN", [](TVertGrid &g, XmlElement e) { g.minPen = LoadPenFromXML(e); }},
}};

const std::array<ChildField<TCurveLegend>, 9> kLegendFields{{
    {"ENABLED", [](TCurveLegend &l, XmlElement e) { l.enabled = BoolOf(e); }},
    {"FONT", [](TCurveLegend &l, XmlElement e) { LoadFontFromXML(e, l.font); }},
    {"INTERVAL", [](TCurveLegend &l, XmlElement e) { l.depth_interval = NumberOf(e); }},
    {"LABELS", [](TCurveLegend &l, XmlElement e) { l.labels = IntOf(e); }},
    {"ANGLE", [](TCurveLegend &l, XmlElement e) { l.angle = IntOf(e); }},
    {"TRANSPARENT", [](TCurveLegend &l, XmlElement e) { l.Transparency = BoolOf(e); }},
    {"DECIMALS", [](TCurveLegend &l, XmlElement e) { l.decimals = IntOf(e); }},
    {"ONCHANGE", [](TCurveLegend &l, XmlElement e) { l.on_change = BoolOf(e); }},
    {"OFFSET", [](TCurveLegend &l, XmlElement e) { l.offset = NumberOf(e); }},
}};

// Style, colour and width; the wave amplitude stays the target's.
void CopyPenLook(TldPen &target, const TldPen &source)
{
    target.Style = source.Style;
    target.Color = source.Color;
    target.Width = source.Width;
}

TldPen DottedPen()
{
    TldPen pen;
    pen.MakePen(psDot, clBlack, 0, 0.0);
    return pen;
}

// ---- drawing ---------------------------------------------------------------------

// One grid line; every line starts its own dash phase.
void GridLine(Canvas &canvas, const TldPen &pen, int width, int x1, int y1, int x2, int y2, int clipBottom)
{
    int phase = 0;
    DrawStyledLine(x1, y1, x2, y2, clipBottom, phase, canvas, pen.Style, pen.Color, width);
}

// A usable value of a scale: finite and not one of the "no value" numbers.
bool IsScaleValue(double value)
{
    // The finite test comes first because NaN and infinity have to be refused as well.
    return std::isfinite(value) && std::fabs(value) <= NullLimit;
}

int RoundToInt(double value)
{
    return int(Round(value));
}

}  // namespace

// ---- THorzGrid -------------------------------------------------------------------

THorzGrid::THorzGrid() : minPen(DottedPen())
{
}

// A new setting has to be added here, in SaveToXML and in the field table, or it is lost on
// copying or saving. The pens go through CopyPenLook, so a copy is not a full assignment.
void THorzGrid::CopyFrom(const THorzGrid &HG)
{
    min = HG.min;
    maj = HG.maj;
    linear = HG.linear;
    plotted = HG.plotted;
    CopyPenLook(majPen, HG.majPen);
    CopyPenLook(minPen, HG.minPen);
}

void THorzGrid::SaveToXML(XmlElement Node) const
{
    XmlElement e = Node.appendChild("HORZGRID");
    AppendBool(e, "PLOT", plotted);
    AppendInt(e, "MIN", min);
    AppendInt(e, "MAJ", maj);
    AppendPen(e, "MAJPEN", majPen);
    AppendPen(e, "MINPEN", minPen);
    AppendBool(e, "LINEAR", linear);
}

void THorzGrid::LoadFromXML(XmlElement Node)
{
    ReadChildren(*this, Node, kHorzGridFields);
}

// MinV and MaxV matter only for a logarithmic scale; a linear grid depends on the division counts
// and the width alone.
void THorzGrid::DrawGrid(const TRect &Rect, Canvas &Canvas, double MinV, double MaxV, bool Lft2Rt) const
{
    if (!plotted)
        return;
    const int W = Rect.Right - Rect.Left;
    const int screenPpi = ScreenMetrics::screenPpi();
    // Pen widths are meant for the screen and scaled to the canvas: width 2 at 300 dpi with a 96
    // ppi screen gives 2 * 300 / 96, rounded to 6.
    const int majWidth = MulDiv(majPen.Width, Canvas.DpiY(), screenPpi);
    const int minWidth = MulDiv(minPen.Width, Canvas.DpiY(), screenPpi);
    const auto line = [&](int x, const TldPen &pen, int width) {
        GridLine(Canvas, pen, width, x, Rect.Top, x, Rect.Bottom, Rect.Bottom);
    };

    if (linear) {
        if (min > 0 && min <= kMaxGridLines) {
            // Minor lines that fall on a major line are left out. The running
            // major position only moves forward, so a spacing that rounds to
            // nothing (a column narrower than its divisions) stops it.
            const int spacing = RoundToInt(maj > 0 ? double(W) / maj : double(W));
            int major = Rect.Left + spacing;
            // Runs from 1 to min - 1, so ten divisions give nine lines and the edges of the
            // rectangle stay free.
            for (int i = 1; i <= min - 1; ++i) {
                const int x = Rect.Left + RoundToInt(double(i) * W / min);
                while (spacing > 0 && major <= Rect.Right && major < x)
                    major += spacing;
                if (x != major)
                    line(x, minPen, minWidth);
            }
        }
        // Drawn after the minor lines, so major lines lie on top where they touch.
        if (maj > 0 && maj <= kMaxGridLines)
            for (int i = 1; i <= maj - 1; ++i)
                line(Rect.Left + RoundToInt(double(i) * W / maj), majPen, majWidth);
        return;
    }

    // Logarithmic: one major line per decade, minor lines for 2 .. 9.
    if (!IsScaleValue(MaxV) || MaxV <= 0)
        return;
    // A logarithm needs a positive start, so a minimum of zero, below zero or without a value
    // counts as 0.1. DrawLegend does the same for zero and below, which keeps its labels on these
    // lines.
    const double low = IsScaleValue(MinV) && MinV > 0 ? MinV : 0.1;
    // The range is rounded to whole decades, which then share the full width. 1 to 1000 gives 3; 1
    // to 2 is about 0.3, rounds to 0 and draws nothing.
    const int n = std::abs(RoundToInt(std::log10(MaxV) - std::log10(low)));
    if (n == 0)
        return;
    const double g = std::abs(W) / double(n);
    // Unlike the linear grid this includes both edges: n decades have n + 1 major lines.
    for (int i = 0; i <= n; ++i)
        line(Rect.Left + RoundToInt(i * g), majPen, majWidth);
    // Values grow to the right: 2 .. 9 from each major line on; to the left:
    // 9 down to 2, measured back from the next major line.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 8; ++k) {
            // With 100 pixels per decade, the line for 2 is log10(2) * 100, about 30 pixels after
            // its major line. Running to the left, j starts at 9 and 1 - log10(9) puts the first
            // line about 5 pixels in, so the spacing is mirrored.
            const int j = Lft2Rt ? 2 + k : 9 - k;
            const double offset = Lft2Rt ? i + std::log10(double(j)) : i + 1 - std::log10(double(j));
            line(Rect.Left + RoundToInt(offset * g), minPen, minWidth);
        }
}

// ---- TVertGrid -------------------------------------------------------------------

TVertGrid::TVertGrid() : minPen(DottedPen())
{
}

void TVertGrid::CopyFrom(const TVertGrid &VG)
{
    min = VG.min;
    maj = VG.maj;
    plotted = VG.plotted;
    CopyPenLook(majPen, VG.majPen);
    CopyPenLook(minPen, VG.minPen);
}

void TVertGrid::SaveToXML(XmlElement Node) const
{
    XmlElement e = Node.appendChild("VERTGRID");
    AppendBool(e, "PLOT", plotted);
    AppendNumber(e, "MIN", min);
    AppendNumber(e, "MAJ", maj);
    AppendPen(e, "MAJPEN", majPen);
    AppendPen(e, "MINPEN", minPen);
}

void TVertGrid::LoadFromXML(XmlElement Node)
{
    ReadChildren(*this, Node, kVertGridFields);
}

// Four major intervals always fill the height, whatever maj is. Its value only counts in relation
// to min, where it fixes how many minor intervals fit.
void TVertGrid::DrawGrid(const TRect &Rect, Canvas &Canvas) const
{
    if (!plotted)
        return;
    const int H = Rect.Bottom - Rect.Top;
    const auto line = [&](int y, const TldPen &pen) {
        GridLine(Canvas, pen, pen.Width, Rect.Left, y, Rect.Right, y, Rect.Bottom);
    };
    const bool hasMajor = std::isfinite(maj) && maj > 0;

    if (std::isfinite(min) && min > 0) {
        if (hasMajor) {
            // maj 50 and min 10 give 50 * 4 / 10 = 20 intervals; at a height of 400 the minor
            // lines are 20 pixels apart. A tiny min can make this huge or infinite, hence the test
            // before it is turned into an int.
            const double intervals = maj * 4 / min;  // minor intervals in the four major ones
            if (std::isfinite(intervals) && intervals <= kMaxGridLines) {
                const int n = RoundToInt(intervals);
                // Worked out with the same formula and rounding as the major lines drawn below, so
                // equal positions compare equal. The fourth entry is the bottom edge: no major
                // line is drawn there, but it keeps a minor line off it.
                std::array<int, 4> majors{};
                for (int k = 1; k <= 4; ++k)
                    majors[size_t(k - 1)] = Rect.Top + RoundToInt(k * H / 4.0);
                for (int i = 1; i <= n; ++i) {
                    // Divided by the unrounded interval count, so a min that does not divide
                    // evenly keeps its true spacing.
                    const int y = Rect.Top + RoundToInt(i * H / intervals);
                    if (std::find(majors.begin(), majors.end(), y) == majors.end())
                        line(y, minPen);
                }
            }
        } else {
            // min taken as pixels, between 2 and 100 lines.
            const int n = RoundToInt(std::clamp(H / min, 2.0, 100.0));
            for (int i = 1; i <= n; ++i)
                line(Rect.Top + RoundToInt(i * min), minPen);
        }
    }
    if (hasMajor)
        for (int i = 1; i <= 3; ++i)
            line(Rect.Top + RoundToInt(i * H / 4.0), majPen);
}

// ---- TCurveLegend ------------------------------------------------------------------

namespace {

// The user's remembered default text font, read without changing it.
TFont RememberedDefaultFont()
{
    QString name;
    int size = 0;
    TColor color = clBlack;
    TFontStyles style;
    GetDefaultFont(name, size, color, style);
    TFont font;
    // An empty name or a size of zero or less leaves the TFont default in place.
    if (!name.isEmpty())
        font.Name = name;
    if (size > 0)
        font.SetSize(size);
    font.Color = color;
    font.Style = style;
    return font;
}

// One label of the legend row.
enum class Anchor { Left, Centre, Right };

// Holds what the labels of one row share. The canvas must already have its font, turned or not,
// and top-left text alignment, because Draw measures with that font and passes the top-left
// corner.
struct LabelRow {
    Canvas &canvas;
    int y;
    bool turned;

    // Upright labels extend right of their x, turned ones (running downward)
    // left of it by their height.
    void Draw(const QString &text, int x, Anchor anchor) const
    {
        const TSize extent = canvas.TextExtent(text);
        int left = x;
        switch (anchor) {
        case Anchor::Left:
            break;
        case Anchor::Centre:
            // A turned label takes its height as width on the row, and since it extends left of
            // its x, centring moves it right by half the height. An upright label 30 wide centred
            // on 100 starts at 85.
            left = turned ? x + extent.cy / 2 : x - extent.cx / 2;
            break;
        case Anchor::Right:
            // A turned label already ends at its x. An upright one 30 wide and anchored at 199
            // starts at 169.
            left = turned ? x : x - extent.cx;
            break;
        }
        canvas.TextOut(left, y, text);
    }
};

}  // namespace

TCurveLegend::TCurveLegend() : font(RememberedDefaultFont())
{
}

// The font is taken over whole, in contrast to the pens of the grids.
void TCurveLegend::CopyFrom(const TCurveLegend &CL)
{
    enabled = CL.enabled;
    depth_interval = CL.depth_interval;
    labels = CL.labels;
    font = CL.font;
    angle = CL.angle;
    Transparency = CL.Transparency;
    decimals = CL.decimals;
    on_change = CL.on_change;
    offset = CL.offset;
}

// Some element names differ from their fields: INTERVAL is depth_interval and TRANSPARENT is
// Transparency. The names must match those in kLegendFields.
void TCurveLegend::SaveToXML(XmlElement Node) const
{
    XmlElement e = Node.appendChild("LEGEND");
    AppendBool(e, "ENABLED", enabled);
    SaveFontToXML(e.appendChild("FONT"), font);
    AppendNumber(e, "INTERVAL", depth_interval);
    AppendInt(e, "LABELS", labels);
    AppendInt(e, "ANGLE", angle);
    AppendBool(e, "TRANSPARENT", Transparency);
    AppendInt(e, "DECIMALS", decimals);
    AppendBool(e, "ONCHANGE", on_change);
    AppendNumber(e, "OFFSET", offset);
}

void TCurveLegend::LoadFromXML(XmlElement Node)
{
    ReadChildren(*this, Node, kLegendFields);
}

// MaxV comes before MinV here, the reverse of THorzGrid::DrawGrid, and both are doubles, so a
// mix-up compiles. The method does not test enabled, whereas the grids test plotted themselves.
// Its early returns come before the first change to the canvas.
void TCurveLegend::DrawLegend(Canvas &Canvas, const TRect &Rect, double MaxV, double MinV, bool Linear,
                              bool Lft2Rt) const
{
    if (!IsScaleValue(MinV) || !IsScaleValue(MaxV))
        return;
    double low = MinV, high = MaxV;
    int n = 0;
    double step = 1.0;
    if (Linear) {
        // n counts the gaps between labels. Five labels from 0 to 100 give n = 4 and a step of 25.
        // With one label or fewer n is not positive, the step stays 0 and only the starting value
        // is written.
        n = labels - 1;
        step = n > 0 ? (high - low) / n : 0.0;
    } else {
        if (high <= 0)
            return;
        if (low <= 0)
            low = 0.1;  // as the value grid does
        // From here on low and high are exponents and the step is one decade; the text lambda
        // below turns them back into values with pow.
        low = std::log10(low);
        high = std::log10(high);
        n = std::abs(RoundToInt(high - low));
    }
    const double start = Lft2Rt ? low : high;
    const double end = Lft2Rt ? high : low;
    // Running to the left, the row starts at the high end and counts down.
    if (!Lft2Rt)
        step = -step;

    Canvas.SetFont(font);
    const bool turned = angle != 0;
    TFont turnedFont = Canvas.Font();
    // In tenths of a degree, so the text runs straight down. The angle setting only decides
    // whether labels are turned: 45 looks the same as 90.
    turnedFont.Escapement = -900;
    if (turned)
        Canvas.SetFont(turnedFont);
    const unsigned oldAlign = Canvas.SetTextAlign(TA_LEFT | TA_TOP);
    if (Transparency) {
        Canvas.SetBkMode(bkTransparent);
    } else {
        Canvas.SetBkMode(bkOpaque);
        Canvas.SetBkColor(clWhite);
    }

    // A negative number of decimals counts as none.
    const int places = std::max(decimals, 0);
    const auto text = [&](double value, int digits) {
        return FloatToStrDec(Linear ? value : std::pow(10.0, value), digits);
    };
    const LabelRow row{Canvas, (Rect.Top + Rect.Bottom) / 2, turned};
    // A turned label extends left of its x by its height, so the first one starts a text height
    // further in to stay inside the rectangle.
    const int startX = turned ? Rect.Left + Canvas.TextHeight(QStringLiteral("0")) : Rect.Left + 1;
    const int lastDigits = Linear ? places : 9;

    row.Draw(text(start, places), startX, Anchor::Left);
    if (n >= 1 && n <= kMaxGridLines) {
        const int pixelStep = RoundToInt(double(Rect.Right - Rect.Left) / n);
        double value = start;
        int x = startX;
        // Draws only the labels between the two ends, n - 1 of them; for n = 1 the loop does not
        // run.
        for (int i = 2; i <= n; ++i) {
            value += step;
            x += pixelStep;
            row.Draw(text(value, places), x, Anchor::Centre);
        }
        // Placed from the right edge and computed directly from start, so neither the rounded
        // pixel step nor the summed values shift the last label.
        row.Draw(text(start + n * step, lastDigits), Rect.Right - 1, Anchor::Right);
    } else if (!Linear && end != start) {
        // Less than half a decade: no steps, but both ends of the range.
        row.Draw(text(end, lastDigits), Rect.Right - 1, Anchor::Right);
    }

    // Puts back the alignment found on entry and the upright font, so that text drawn afterwards
    // is not turned.
    Canvas.SetTextAlign(oldAlign);
    if (turned)
        Canvas.SetFont(font);
}
