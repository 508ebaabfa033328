#pragma once
// The drawing surface every drawing routine of the program paints on.
//
// It keeps the device model the drawing code was written against: a pen, a
// brush and a font selected into the surface, a background mode and colour,
// text-alignment flags, a current pen position, a world transform and a clip
// region, and that model's raster rules: filled shapes leave out their right and
// bottom edges, a line leaves out its end point, hatches show the background
// colour between their lines only on an opaque background.
//
// Colours stay TColor ($00BBGGRR) values here; only implementations turn them
// into device colours. This class owns the state and the device-independent
// logic (brush/background coupling, DrawText layout); implementations paint
// (PainterCanvas, over QPainter) or record (RecordingCanvas, for tests).

#include "platform/Compat.h"
#include "platform/PenStyle.h"
#include "platform/RectTypes.h"
#include "platform/ScreenMetrics.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// ---------------------------------------------------------------------------
// Modes and flags
// ---------------------------------------------------------------------------
enum TPenMode { pmCopy, pmNotXor };  // not-xor: drawing the same shape twice restores the pixels
enum TBkMode { bkTransparent = 1, bkOpaque = 2 };
enum TFontQuality { fqDefault, fqNonAntialiased, fqAntialiased };
enum TPolyFillMode { pfAlternate = 1, pfWinding = 2 };

// Text alignment of TextOut (SetTextAlign); the reference point is the given
// point in the text's own (rotated) frame.
constexpr unsigned TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6;
constexpr unsigned TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
constexpr unsigned TA_HORZMASK = 6, TA_VERTMASK = 24;

// DrawText flags.
constexpr unsigned DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                   DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
                   DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000, DT_WORD_ELLIPSIS = 0x40000;

constexpr TColor CLR_INVALID = TColor(0xFFFFFFFFu);  // a pixel that cannot be read
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2;
// Resolution of a font made away from any canvas: the machine-independent one
// that compiling and exporting use.
constexpr int DefaultFontPPI = ScreenMetrics::kCompilePpi;

// ---------------------------------------------------------------------------
// Pen, brush, font
// ---------------------------------------------------------------------------
// Width in device pixels; 0 and 1 both give the thinnest line. The dashed
// styles are dashed only at widths 0 and 1; wider lines are solid (dashed wide
// lines go through SmoothPolyline).
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;

    friend bool operator==(const TPen &, const TPen &) = default;
};

// A monochrome 8 x 8 pattern: 8 rows, the leftmost pixel in the high bit. Clear
// bits paint the text (font) colour, set bits the background colour, whatever
// the background mode.
using TBrushBitmap = std::array<uint8_t, 8>;

// A brush with a Bitmap paints that pattern; otherwise Style decides. Hatch
// and pattern brushes line up with the device origin.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    std::optional<TBrushBitmap> Bitmap;

    friend bool operator==(const TBrush &, const TBrush &) = default;
};

// A font holds its height in pixels at its own resolution, so its size in
// points survives the move to a canvas of another resolution: at PPI pixels per
// inch a font of P points is MulDiv(P, PPI, 72) pixels high. A negative height
// is the character (em) height, a positive one the cell height (character
// height plus internal leading); a negative size in points means a cell height.
struct TFont {
    QString Name = QStringLiteral("Tahoma");
    int Height = -11;  // 8 points at 96 pixels per inch
    int PixelsPerInch = DefaultFontPPI;
    TFontStyles Style;
    TColor Color = clWindowText;
    int Charset = DEFAULT_CHARSET;
    int Escapement = 0;  // tenths of a degree, counter-clockwise: 900 runs upward
    TFontQuality Quality = fqDefault;

    int Size() const;  // points
    void SetSize(int points);

    friend bool operator==(const TFont &, const TFont &) = default;
};

struct TTextMetric {
    int Height = 0;  // Ascent + Descent: the height of a text line
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;  // Height less the character (em) height
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;

    friend bool operator==(const TTextMetric &, const TTextMetric &) = default;
};

// An anti-aliased pen with fractional width. Its dashes scale with the width
// (dash 3-1, dot 1-1, dash-dot 3-1-1-1, dash-dot-dot 3-1-1-1-1-1) and have round
// ends; other styles draw solid. Used for wide dashed and wavy lines.
struct TSmoothPen {
    TColor Color = clBlack;
    double Width = 1.0;
    TPenStyle Style = psSolid;

    friend bool operator==(const TSmoothPen &, const TSmoothPen &) = default;
};

// Everything that decides how the next primitive looks.
struct TCanvasState {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TBkMode BkMode = bkOpaque;
    TColor BkColor = clWhite;
    unsigned TextAlign = TA_LEFT | TA_TOP;
    QTransform Transform;         // world to device
    std::optional<QRegion> Clip;  // device pixels; none = no clipping
};

// ---------------------------------------------------------------------------
// Primitives as data: what implementations paint or record
// ---------------------------------------------------------------------------
enum class TShapeKind {
    Line,        // Points: from, to (the end point is left out)
    Polyline,    // Points: the vertices (the last one is left out)
    Polygon,     // Points: the vertices; filled with the brush (alternate rule), outlined with the pen
    PolyBezier,  // Points: start, then three per cubic segment
    Rectangle,   // Points: top-left, bottom-right (normalised)
    Ellipse,     // Points: bounding box corners (normalised)
    RoundRect,   // Points: box corners (normalised); Corner: the corner ellipse's width and height
    FillRect,    // Points: corners; the brush only
    FrameRect,   // Points: corners; a one-pixel border in the brush
};
constexpr int ShapeKindCount = int(TShapeKind::FrameRect) + 1;

struct TShapeOp {
    TShapeKind Kind = TShapeKind::Line;
    std::vector<TPoint> Points;
    TSize Corner;

    TRect Box() const
    {
        return Points.size() >= 2 ? TRect{Points[0].X, Points[0].Y, Points[1].X, Points[1].Y} : TRect{};
    }
};

// One line of text at a reference point, placed by Align (TA_ flags) in the
// font's rotated frame. DrawText lines come with TA_LEFT | TA_TOP.
struct TTextOp {
    TPoint Origin;
    QString Text;
    unsigned Align = TA_LEFT | TA_TOP;
    int Mnemonic = -1;            // index of the character to underline (a '&' prefix), -1 none
    std::optional<TRect> Clip;    // text clipped to this rectangle (logical)
    std::optional<TRect> Opaque;  // rectangle filled with the background colour first
};

struct TRegionOp {
    QRegion Region;  // device pixels, filled with the brush
};

struct TImageOp {
    TRect Dest;
    QImage Image;
};

struct TSmoothOp {
    std::vector<QPointF> Points;
    TSmoothPen Pen;
};

struct TPixelOp {
    TPoint At;
    TColor Color = clBlack;
};

// ---------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------
class Canvas {
public:
    virtual ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // --- state -----------------------------------------------------------
    // Changes take effect at the next drawing call. A changed brush also sets
    // the background: opaque in the brush colour for a solid brush, transparent
    // for any other; SetBkMode/SetBkColor after the change override that.
    TPen &Pen() { return m_state.Pen; }
    const TPen &Pen() const { return m_state.Pen; }
    TBrush &Brush() { return m_state.Brush; }
    const TBrush &Brush() const { return m_state.Brush; }
    // The canvas font is made at FontPPI(), so its Height is in device pixels.
    // A font of another resolution (a plain copy of one made elsewhere) is drawn
    // at its size in points.
    TFont &Font() { return m_state.Font; }
    const TFont &Font() const { return m_state.Font; }
    // Takes over a font, keeping its size in points at this canvas's resolution.
    void SetFont(const TFont &font);

    TBkMode BkMode();
    void SetBkMode(TBkMode mode);
    TColor BkColor();
    void SetBkColor(TColor color);
    unsigned TextAlign() const { return m_state.TextAlign; }
    unsigned SetTextAlign(unsigned flags);  // returns the previous flags

    TPoint PenPos() const { return m_penPos; }
    void MoveTo(int x, int y);

    // --- resolution --------------------------------------------------------
    int DpiX() const { return m_dpiX; }
    int DpiY() const { return m_dpiY; }
    // Pixels per inch of font sizes in points; the vertical DPI unless set.
    int FontPPI() const { return m_fontPPI; }
    void SetFontPPI(int ppi);
    // The canvas font's character (em) height in device pixels.
    int FontPixelHeight() const;

    // --- world transform (logical to device) ------------------------------------
    // QTransform(m11, m12, m21, m22, dx, dy) takes the six transform values in
    // the device model's order: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
    const QTransform &WorldTransform() const { return m_state.Transform; }
    void SetWorldTransform(const QTransform &transform);
    void ResetWorldTransform() { SetWorldTransform(QTransform()); }

    // --- clip region, in device pixels ---------------------------------------------
    const std::optional<QRegion> &ClipRegion() const { return m_state.Clip; }
    // Replaces the clip region; nullopt removes clipping.
    void SelectClipRegion(const std::optional<QRegion> &region);
    void RemoveClipRegion() { SelectClipRegion(std::nullopt); }
    // Narrow the clip region to / cut it by a rectangle in logical coordinates.
    void IntersectClipRect(const TRect &r);
    void ExcludeClipRect(const TRect &r);
    static QRegion RectRegion(const TRect &r);
    // The logical rectangle that can show anything: the clip region's bounds
    // (or the device's) mapped back through the world transform. Loops that
    // lay out repeated marks use it to skip what would be clipped away.
    TRect VisibleBounds() const;
    static QRegion PolygonRegion(std::span<const TPoint> points, TPolyFillMode mode = pfAlternate);

    // --- lines and shapes ------------------------------------------------------
    void LineTo(int x, int y);  // from the pen position; moves it
    void Polyline(std::span<const TPoint> points);
    void PolyBezier(std::span<const TPoint> points);  // 3n + 1 points
    void Polygon(std::span<const TPoint> points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect &r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    // FillRect, FrameRect (a one-pixel border) and FillRegion paint with the
    // brush only and ignore the pen mode; regions are in device pixels.
    void FillRect(const TRect &r);
    void FrameRect(const TRect &r);
    void FillRegion(const QRegion &region);
    void SmoothPolyline(std::span<const QPointF> points, const TSmoothPen &pen);

    // --- pixels and pictures -----------------------------------------------------
    // The colour at a logical point, CLR_INVALID outside the device or the clip
    // region or when the device cannot be read.
    TColor Pixels(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    void Draw(int x, int y, const QImage &image);
    void StretchDraw(const TRect &dest, const QImage &image);

    // --- text --------------------------------------------------------------------
    void TextOut(int x, int y, const QString &text);
    // Text at (x, y) clipped to r; r is first filled with the background colour
    // unless the brush is clear.
    void TextRect(const TRect &r, int x, int y, const QString &text);
    TSize TextExtent(const QString &text);
    int TextWidth(const QString &text) { return TextExtent(text).cx; }
    int TextHeight(const QString &text) { return TextExtent(text).cy; }
    TTextMetric GetTextMetrics();
    // Formats text into r by the DT_ flags. Returns the text height (with
    // DT_VCENTER or DT_BOTTOM: the offset from r.Top to the bottom of the text).
    // With DT_CALCRECT nothing is drawn and r's right and bottom edges are set
    // to the text's extent.
    int DrawText(const QString &text, TRect &r, unsigned flags);

protected:
    Canvas(int dpiX, int dpiY);

    const TCanvasState &State() const { return m_state; }
    // A new device resolution; the font resolution follows the vertical one.
    void SetDeviceDpi(int dpiX, int dpiY);
    // The font height in the Windows convention (negative: em height) at this
    // canvas's font resolution.
    int FontHeightOnDevice() const;

    virtual void PaintShape(const TShapeOp &op) = 0;
    virtual void PaintText(const TTextOp &op) = 0;
    virtual void PaintRegion(const TRegionOp &op) = 0;
    virtual void PaintImage(const TImageOp &op) = 0;
    virtual void PaintSmooth(const TSmoothOp &op) = 0;
    virtual void PaintPixel(const TPixelOp &op) = 0;
    virtual TColor ReadPixel(TPoint logical) const = 0;
    // Measures with the current font.
    virtual TSize MeasureText(const QString &text) = 0;
    virtual TTextMetric MeasureFont() = 0;
    // The em height of the current font's face for a cell height.
    virtual int CellToEm(int cellPixels) const = 0;
    // The device's area in pixels; what ExcludeClipRect cuts from when nothing clips yet.
    virtual QRect DeviceBounds() const = 0;
    virtual void ClipChanged() {}
    virtual void TransformChanged() {}

private:
    void SyncBrush();
    void Emit(TShapeKind kind, std::vector<TPoint> points, TSize corner = {});
    void EmitBox(TShapeKind kind, int x1, int y1, int x2, int y2, TSize corner = {});

    TCanvasState m_state;
    TBrush m_realizedBrush;  // the brush the background mode last followed
    TPoint m_penPos;
    int m_dpiX;
    int m_dpiY;
    int m_fontPPI;
};
