/*
 * Turns drawing calls into small operation records and passes them to the Paint virtuals of the
 * derived class, after checking the arguments and settling the state they are drawn with. Callers
 * change pen, brush and font through plain references, so a brush change goes unnoticed until
 * SyncBrush runs; drawing calls and the background accessors therefore run it before going on.
 * Clip changes are built as device-pixel regions from logical rectangles through the current world
 * transform. DrawText splits, wraps and shortens its text with the helpers at the top, then emits
 * one text operation per non-empty line.
 */
#include "platform/Canvas.h"

#include <QPolygon>
#include <climits>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int MaxFontPixels = 16384;  // keeps a corrupt size from asking for giant glyphs
const QString Ellipsis = QStringLiteral("...");

// Keeps zero and negative resolutions out of the state, because TFont::Size divides by the
// resolution.
int SafePPI(int ppi)
{
    return ppi > 0 ? ppi : DefaultFontPPI;
}

// ---------------------------------------------------------------------------
// DrawText layout
// ---------------------------------------------------------------------------
struct LaidLine {
    QString text;
    // Index into text as it stands after prefix removal, or -1 for none; wrapping and shortening
    // must re-base or drop it.
    int mnemonic = -1;
    // Stays 0 until DrawText measures the final text, after any wrapping and ellipsis.
    int width = 0;
};

// Removes '&' prefixes: "&&" stands for one '&', "&x" shows x underlined.
LaidLine StripPrefixes(const QString &text)
{
    LaidLine line;
    line.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            // Only the first single prefix is underlined, and its index counts characters already
            // written, not source positions: "A&&B &Copy" becomes "A&B Copy" with mnemonic 4.
            if (text[i] != u'&' && line.mnemonic < 0)
                line.mnemonic = int(line.text.size());
        } else if (text[i] == u'&') {
            continue;  // a trailing prefix shows nothing
        }
        line.text.append(text[i]);
    }
    return line;
}

QStringList SplitParagraphs(const QString &text, bool singleLine)
{
    // Line breaks are dropped without a space in their place, so "a\r\nb" becomes "ab".
    if (singleLine) {
        QString flat = text;
        flat.remove(u'\r');
        flat.remove(u'\n');
        return {flat};
    }
    QString unified = text;
    // The pair must be replaced before the lone '\r', or each "\r\n" would count as two breaks.
    // Only one closing break is dropped later: "a\n\n" gives "a" and an empty paragraph.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(u'\r', u'\n');
    QStringList paragraphs = unified.split(u'\n');
    if (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();  // a closing line break adds no line
    return paragraphs;
}

// Measures without trailing spaces, so a word still fits when only the spaces after it pass the
// edge.
template <class Measure>
int RightTrimmedWidth(const QString &text, Measure &measure)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return measure(text.left(end));
}

// Breaks one paragraph between words so that each line fits the width; a word
// wider than the width stands alone on its line and overflows.
template <class Measure>
std::vector<LaidLine> WrapParagraph(const LaidLine &paragraph, int width, Measure &measure)
{
    std::vector<LaidLine> lines;
    const QString &text = paragraph.text;
    qsizetype lineStart = 0;
    qsizetype lineEnd = 0;  // end of the words accepted so far (spaces included)
    qsizetype pos = 0;
    // Emits the text from lineStart to end without its trailing spaces. The paragraph's mnemonic
    // is re-based to this line and kept only if it falls inside the trimmed text.
    auto flush = [&](qsizetype end) {
        LaidLine line;
        line.text = text.mid(lineStart, end - lineStart);
        while (line.text.endsWith(u' '))
            line.text.chop(1);
        if (paragraph.mnemonic >= lineStart && paragraph.mnemonic < lineStart + line.text.size())
            line.mnemonic = int(paragraph.mnemonic - lineStart);
        lines.push_back(line);
    };
    // Each round takes one word with the spaces after it, so pos always advances. With one unit
    // per character and width 5, "aa bb cc" accepts "aa " and "aa bb " (5 when trimmed), fails at
    // 8, flushes "aa bb" and leaves "cc" for the last flush.
    while (pos < text.size()) {
        qsizetype wordEnd = pos;
        while (wordEnd < text.size() && text[wordEnd] != u' ')
            ++wordEnd;
        while (wordEnd < text.size() && text[wordEnd] == u' ')
            ++wordEnd;
        const bool fits = RightTrimmedWidth(text.mid(lineStart, wordEnd - lineStart), measure) <= width;
        // The second condition lets the first word of a line through even when it is too wide;
        // without it an empty line would be flushed before such a word.
        if (!fits && lineEnd > lineStart) {
            flush(lineEnd);
            lineStart = lineEnd;
        }
        lineEnd = wordEnd;
        pos = wordEnd;
    }
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    if (lineEnd > lineStart || lines.empty())
        flush(lineEnd);
    return lines;
}

// Cuts a line that is wider than the width and ends it with "...".
template <class Measure>
void AddEllipsis(LaidLine &line, int width, Measure &measure)
{
    if (measure(line.text) <= width)
        return;
    qsizetype keep = line.text.size();
    // Drops one character at a time and measures the whole candidate again, dots included. At one
    // unit per character and width 6, "abcdefgh" ends as "abc...". If nothing fits, the dots alone
    // remain.
    while (keep > 0 && measure(line.text.left(keep) + Ellipsis) > width)
        --keep;
    line.text = line.text.left(keep) + Ellipsis;
    // A mnemonic in the cut part would otherwise underline one of the dots.
    if (line.mnemonic >= keep)
        line.mnemonic = -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------
int TFont::Size() const
{
    // The minus sign turns an em height into positive points: -11 pixels at 96 per inch give 8
    // points. A positive cell height gives negative points, and SetSize turns those back into a
    // cell height.
    return -MulDiv(Height, 72, SafePPI(PixelsPerInch));
}

void TFont::SetSize(int points)
{
    Height = -MulDiv(points, SafePPI(PixelsPerInch), 72);
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------
Canvas::Canvas(int dpiX, int dpiY) : m_dpiX(SafePPI(dpiX)), m_dpiY(SafePPI(dpiY)), m_fontPPI(SafePPI(dpiY))
{
    m_state.Font.PixelsPerInch = m_fontPPI;
    m_state.Font.SetSize(8);
    // The starting brush counts as already followed, so the first drawing call leaves the default
    // background as it is.
    m_realizedBrush = m_state.Brush;
}

Canvas::~Canvas() = default;

void Canvas::SetFont(const TFont &font)
{
    m_state.Font = font;
    // At equal resolution the height is kept exactly, since a trip through whole points could
    // round it to another pixel height. Otherwise it is recomputed from the source font's own
    // size.
    if (font.PixelsPerInch != m_fontPPI) {
        m_state.Font.PixelsPerInch = m_fontPPI;
        m_state.Font.SetSize(font.Size());
    }
}

// A brush change decides the background as the drawing code expects from its
// canvas: solid brushes paint text and hatch gaps in their colour, all other
// brushes leave the background alone.
void Canvas::SyncBrush()
{
    // Without this test every drawing call would overwrite a background that the caller set after
    // choosing the brush.
    if (m_state.Brush == m_realizedBrush)
        return;
    m_realizedBrush = m_state.Brush;
    if (m_state.Brush.Style == bsSolid && !m_state.Brush.Bitmap) {
        m_state.BkMode = bkOpaque;
        m_state.BkColor = m_state.Brush.Color;
    } else {
        // BkColor keeps its last value here and applies again if the mode is set back to opaque.
        m_state.BkMode = bkTransparent;
    }
}

TBkMode Canvas::BkMode()
{
    SyncBrush();
    return m_state.BkMode;
}

void Canvas::SetBkMode(TBkMode mode)
{
    // A pending brush change has to be settled first; otherwise the next drawing call would notice
    // it and undo the mode set here. SetBkColor syncs first for the same reason.
    SyncBrush();
    m_state.BkMode = mode;
}

TColor Canvas::BkColor()
{
    SyncBrush();
    return m_state.BkColor;
}

void Canvas::SetBkColor(TColor color)
{
    SyncBrush();
    m_state.BkColor = color;
}

unsigned Canvas::SetTextAlign(unsigned flags)
{
    const unsigned previous = m_state.TextAlign;
    m_state.TextAlign = flags;
    return previous;
}

void Canvas::MoveTo(int x, int y)
{
    m_penPos = {x, y};
}

void Canvas::SetDeviceDpi(int dpiX, int dpiY)
{
    m_dpiX = SafePPI(dpiX);
    m_dpiY = SafePPI(dpiY);
    SetFontPPI(m_dpiY);
}

void Canvas::SetFontPPI(int ppi)
{
    ppi = SafePPI(ppi);
    if (ppi == m_fontPPI)
        return;
    // The size must be read while the font still carries its old resolution. An 8 point font goes
    // from -11 pixels at 96 to -21 at 192.
    const int points = m_state.Font.Size();
    m_fontPPI = ppi;
    m_state.Font.PixelsPerInch = ppi;
    m_state.Font.SetSize(points);
}

int Canvas::FontHeightOnDevice() const
{
    const TFont &font = m_state.Font;
    // Font() hands out a reference, so a caller can assign a font made at another resolution; such
    // a font is converted on each query and left unchanged in the state.
    if (font.PixelsPerInch == m_fontPPI)
        return font.Height;
    return -MulDiv(font.Size(), m_fontPPI, 72);
}

int Canvas::FontPixelHeight() const
{
    // A negative height is already the em height, while a positive one includes internal leading
    // and needs the face's metrics. Height 0 means a 12 point cell, which is 16 pixels at 96 per
    // inch.
    const int height = FontHeightOnDevice();
    int em;
    if (height < 0)
        em = -height;
    else if (height > 0)
        em = CellToEm(height);
    else
        em = CellToEm(MulDiv(12, m_fontPPI, 72));  // no height: the usual default cell
    return std::clamp(em, 1, MaxFontPixels);
}

void Canvas::SetWorldTransform(const QTransform &transform)
{
    m_state.Transform = transform;
    TransformChanged();
}

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------
QRegion Canvas::RectRegion(const TRect &r)
{
    const TRect n = r.Normalized();
    return QRegion(n.ToQRect());
}

QRegion Canvas::PolygonRegion(std::span<const TPoint> points, TPolyFillMode mode)
{
    QPolygon polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const TPoint &p : points)
        polygon << p.ToQPoint();
    return QRegion(polygon, mode == pfWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void Canvas::SelectClipRegion(const std::optional<QRegion> &region)
{
    m_state.Clip = region;
    ClipChanged();
}

namespace {
// Maps a logical rectangle to device pixels, by whole edges while the transform only moves or
// scales and as a polygon once it rotates or shears.
QRegion DeviceRegionOf(const TRect &r, const QTransform &transform)
{
    const TRect n = r.Normalized();
    if (transform.isIdentity())
        return QRegion(n.ToQRect());
    if (transform.type() <= QTransform::TxScale) {
        const QRectF mapped = transform.mapRect(QRectF(n.Left, n.Top, n.Width(), n.Height()));
        // Rounding the edges rather than the size keeps neighbours flush: at scale 1.5, the spans
        // 1 to 3 and 3 to 5 become 2 to 5 and 5 to 8.
        const int left = int(std::lround(mapped.left())), top = int(std::lround(mapped.top()));
        const int right = int(std::lround(mapped.right())), bottom = int(std::lround(mapped.bottom()));
        return QRegion(QRect(left, top, right - left, bottom - top));
    }
    return QRegion(transform.map(QPolygon(QRect(n.Left, n.Top, n.Width(), n.Height()))));
}
}  // namespace

void Canvas::IntersectClipRect(const TRect &r)
{
    // With no clip set, the whole device area is the starting region, so the result is always a
    // real region, possibly an empty one.
    const QRegion current = m_state.Clip ? *m_state.Clip : QRegion(DeviceBounds());
    SelectClipRegion(current.intersected(DeviceRegionOf(r, m_state.Transform)));
}

TRect Canvas::VisibleBounds() const
{
    const QRect device = DeviceBounds();
    const QRect shown = m_state.Clip ? m_state.Clip->boundingRect().intersected(device) : device;
    bool invertible = false;
    const QTransform toLogical = m_state.Transform.inverted(&invertible);
    // A transform that flattens the plane cannot be mapped back, so a huge rectangle stands for
    // "anything may show". Halved limits keep right minus left within int.
    if (!invertible)
        return {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    const QRectF logical = toLogical.mapRect(QRectF(shown));
    // Clamping comes before the conversion because casting an out-of-range double to int is
    // undefined. Edges are rounded outward so that partly visible units stay inside.
    auto whole = [](double v) { return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2))); };
    return {whole(std::floor(logical.left())), whole(std::floor(logical.top())), whole(std::ceil(logical.right())),
            whole(std::ceil(logical.bottom()))};
}

void Canvas::ExcludeClipRect(const TRect &r)
{
    const QRegion current = m_state.Clip ? *m_state.Clip : QRegion(DeviceBounds());
    SelectClipRegion(current.subtracted(DeviceRegionOf(r, m_state.Transform)));
}

// ---------------------------------------------------------------------------
// Lines and shapes
// ---------------------------------------------------------------------------
void Canvas::Emit(TShapeKind kind, std::vector<TPoint> points, TSize corner)
{
    // Syncing here, before the virtual call, covers all the shapes that go through Emit, so
    // PaintShape sees a background that matches the brush.
    SyncBrush();
    PaintShape(TShapeOp{kind, std::move(points), corner});
}

void Canvas::EmitBox(TShapeKind kind, int x1, int y1, int x2, int y2, TSize corner)
{
    const TRect box = TRect{x1, y1, x2, y2}.Normalized();
    Emit(kind, {box.TopLeft(), box.BottomRight()}, corner);
}

void Canvas::LineTo(int x, int y)
{
    // The old position is saved before it is overwritten; consecutive calls then join up, each
    // starting where the last one ended.
    const TPoint from = m_penPos;
    m_penPos = {x, y};
    Emit(TShapeKind::Line, {from, {x, y}});
}

void Canvas::Polyline(std::span<const TPoint> points)
{
    if (points.size() >= 2)
        Emit(TShapeKind::Polyline, {points.begin(), points.end()});
}

void Canvas::PolyBezier(std::span<const TPoint> points)
{
    // Accepts 4, 7, 10 and so on; any other count draws nothing instead of a partial curve.
    if (points.size() >= 4 && (points.size() - 1) % 3 == 0)
        Emit(TShapeKind::PolyBezier, {points.begin(), points.end()});
}

void Canvas::Polygon(std::span<const TPoint> points)
{
    if (points.size() >= 2)
        Emit(TShapeKind::Polygon, {points.begin(), points.end()});
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    EmitBox(TShapeKind::Rectangle, x1, y1, x2, y2);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    EmitBox(TShapeKind::Ellipse, x1, y1, x2, y2);
}

void Canvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    EmitBox(TShapeKind::RoundRect, x1, y1, x2, y2, {std::abs(cornerWidth), std::abs(cornerHeight)});
}

void Canvas::FillRect(const TRect &r)
{
    // Unlike the EmitBox shapes, the corners are passed on as given, without normalising.
    if (!r.IsEmpty())
        Emit(TShapeKind::FillRect, {r.TopLeft(), r.BottomRight()});
}

void Canvas::FrameRect(const TRect &r)
{
    if (!r.IsEmpty())
        Emit(TShapeKind::FrameRect, {r.TopLeft(), r.BottomRight()});
}

void Canvas::FillRegion(const QRegion &region)
{
    if (region.isEmpty())
        return;
    SyncBrush();
    PaintRegion(TRegionOp{region});
}

void Canvas::SmoothPolyline(std::span<const QPointF> points, const TSmoothPen &pen)
{
    if (points.size() < 2)
        return;
    SyncBrush();
    PaintSmooth(TSmoothOp{{points.begin(), points.end()}, pen});
}

// ---------------------------------------------------------------------------
// Pixels and pictures
// ---------------------------------------------------------------------------
TColor Canvas::Pixels(int x, int y) const
{
    return ReadPixel({x, y});
}

void Canvas::SetPixel(int x, int y, TColor color)
{
    SyncBrush();
    PaintPixel(TPixelOp{{x, y}, color});
}

void Canvas::Draw(int x, int y, const QImage &image)
{
    StretchDraw(Bounds(x, y, image.width(), image.height()), image);
}

void Canvas::StretchDraw(const TRect &dest, const QImage &image)
{
    // Only a zero extent is refused; a negative one reaches PaintImage unchanged.
    if (image.isNull() || dest.Width() == 0 || dest.Height() == 0)
        return;
    SyncBrush();
    PaintImage(TImageOp{dest, image});
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------
void Canvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    SyncBrush();
    PaintText(TTextOp{{x, y}, text, m_state.TextAlign, -1, std::nullopt, std::nullopt});
}

void Canvas::TextRect(const TRect &r, int x, int y, const QString &text)
{
    SyncBrush();
    // There is no early return for empty text, because the rectangle may still have to be filled.
    std::optional<TRect> opaque;
    if (m_state.Brush.Style != bsClear)
        opaque = r;
    PaintText(TTextOp{{x, y}, text, m_state.TextAlign, -1, r, opaque});
}

TSize Canvas::TextExtent(const QString &text)
{
    return MeasureText(text);
}

TTextMetric Canvas::GetTextMetrics()
{
    return MeasureFont();
}

int Canvas::DrawText(const QString &text, TRect &r, unsigned flags)
{
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    // Every line advances by the font's height, whatever characters it holds.
    const int lineHeight = MeasureFont().Height;
    if (text.isEmpty()) {
        if (flags & DT_CALCRECT) {
            r.Right = r.Left;
            r.Bottom = r.Top + (singleLine ? lineHeight : 0);
        }
        return lineHeight;
    }

    auto measure = [this](const QString &s) { return MeasureText(s).cx; };
    const int width = r.Width();
    // DT_SINGLELINE overrides DT_WORDBREAK.
    const bool wrap = (flags & DT_WORDBREAK) && !singleLine;
    const bool ellipsis = (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;

    std::vector<LaidLine> lines;
    for (const QString &paragraph : SplitParagraphs(text, singleLine)) {
        LaidLine whole;
        if (flags & DT_NOPREFIX)
            whole.text = paragraph;
        else
            whole = StripPrefixes(paragraph);
        if (wrap) {
            for (LaidLine &line : WrapParagraph(whole, width, measure))
                lines.push_back(std::move(line));
        } else {
            lines.push_back(std::move(whole));
        }
    }
    int widest = 0;
    for (LaidLine &line : lines) {
        // Shortening runs after wrapping and on each line, so an overlong word alone on its line
        // is cut too. It also comes before measuring, so DT_CALCRECT reports the shortened width.
        if (ellipsis)
            AddEllipsis(line, width, measure);
        line.width = measure(line.text);
        widest = std::max(widest, line.width);
    }

    const int textHeight = int(lines.size()) * lineHeight;
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + widest;
        r.Bottom = r.Top + textHeight;
        return textHeight;
    }

    int top = r.Top;
    // Vertical placement applies to single lines only. In a rectangle 40 high with 16 pixel lines,
    // centring starts the text 12 below r.Top, and the call returns 12 + 16 = 28.
    if (singleLine && (flags & DT_VCENTER))
        top = r.Top + (r.Height() - lineHeight) / 2;
    else if (singleLine && (flags & DT_BOTTOM))
        top = r.Bottom - lineHeight;

    SyncBrush();
    std::optional<TRect> clip;
    if (!(flags & DT_NOCLIP))
        clip = r;
    int y = top;
    for (const LaidLine &line : lines) {
        int x = r.Left;
        // A line wider than the rectangle gets a negative offset and sticks out on both sides.
        if (flags & DT_CENTER)
            x = r.Left + (width - line.width) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - line.width;
        // Empty lines draw nothing but still move y down. Alignment is fixed to left and top
        // because x and y are already worked out, so the canvas's TextAlign has no effect here.
        if (!line.text.isEmpty())
            PaintText(TTextOp{{x, y}, line.text, TA_LEFT | TA_TOP, line.mnemonic, clip, std::nullopt});
        y += lineHeight;
    }
    if (singleLine && (flags & (DT_VCENTER | DT_BOTTOM)))
        return top + lineHeight - r.Top;
    return textHeight;
}
