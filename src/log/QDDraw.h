#pragma once
// The drawing context handed to every compiled object's Draw: the target
// canvas and its resolution, the log's page geometry in units (thousandths of
// an inch), the depth scale and range, the page being drawn with its place on
// the canvas, the three clip regions of the page body, and the libraries the
// objects draw with. It converts units and depths to device pixels and scales
// pen widths, fonts and pattern densities to the device.
//
// One context serves a view; printing and exporting make their own with the
// device's resolution. The reference resolution for pen, font and pattern
// scaling is ScreenPPI: the screen's where a view draws, ScreenMetrics::
// kCompilePpi where pages are printed or exported, so output never depends
// on the machine.

#include "log/LVHeader.h"
#include "platform/Canvas.h"

#include <QRegion>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class TKeyList;
class TPatternList;
class TSymbolList;

enum TClipType { cBodyNoMargin, cBodyWithMargin, cBodyBaseDepth };

class TQDDraw {
public:
    // DPI and ScreenPPI start at the screen's resolution (ScreenMetrics).
    TQDDraw();

    // --- device ------------------------------------------------------------
    Canvas *fCanvas = nullptr;
    int fDPI = 96;
    int ScreenPPI = 96;
    Canvas &canvas() const { return *fCanvas; }
    int DPI() const { return fDPI; }

    // --- page geometry (units) ------------------------------------------------
    int fPageWidth = 0;
    int fPageHeight = 0;
    TRect ViewRect() const { return FViewRect; }
    void SetViewRect(const TRect &r) { FViewRect = r.Normalized(); }
    int OffsetX() const { return fOffsetX; }
    int OffsetY() const { return fOffsetY; }
    // The scroll position, given in pixels and kept in units.
    void SetOffsetX(int pixels) { fOffsetX = PixelsToUnits(pixels); }
    void SetOffsetY(int pixels) { fOffsetY = PixelsToUnits(pixels); }
    bool DrawHandles = true;
    int HorzMargin = 0;
    int VertMargin = 0;
    int PageCount = 0;
    double Report_Ht = 0.0;
    double Header_2_Ht = 0.0;
    double Header_1_Ht = 0.0;
    double Footer_2_Ht = 0.0;
    double Footer_1_Ht = 0.0;
    double KB = 0.0;          // reference elevation of the hole
    double TotalDepth = 0.0;  // the log's base depth
    double StartDepth = 0.0;  // the log's top depth
    double XScale = 0.0;
    double YScale = 0.0;  // depth units per inch of paper
    double X = 0.0;
    double Y = 0.0;
    double PattFactor = 0.0;
    bool ForceBlack = false;
    bool Continuous = false;
    TKeyList *KeyWordList = nullptr;
    TPatternList *PatternList = nullptr;
    TSymbolList *SymbolList = nullptr;
    TRect BodyRect;      // body of the current page, pixels
    TRect BodyMrgnRect;  // the same with its margins
    TLVPage CurrPage;    // the page being drawn
    // The depths at which the log's later pages begin, in order; empty when
    // the drawing does not know them (then only the current page's top is
    // taken for a break).
    std::vector<double> PageBreaks;
    // Where the last page's body ends (its rows below the log's base hold
    // no data but may hold labels); unknown at or above TotalDepth.
    double LastBodyFoot = 0.0;
    TRect CurrPageRect;  // its rectangle on the canvas, pixels
    QString DataSource = QStringLiteral("Unknown");
    int CurrPageBodyTop = 0;
    int CurrPageBodyBase = 0;
    double HeaderMargin = 0.0;  // inches

    int PageWidth() const { return fPageWidth; }
    int PageHeight() const { return fPageHeight; }
    int Width() const { return fPageWidth + 2 * HorzMargin; }
    int Height() const { return fPageHeight + 2 * VertMargin; }
    int PageWidthP() const { return UnitsToPixels(fPageWidth); }
    int PageHeightP() const { return UnitsToPixels(fPageHeight); }
    int WidthP() const { return UnitsToPixels(Width()); }
    int HeightP() const { return UnitsToPixels(Height()); }
    int HorzMarginP() const { return UnitsToPixels(HorzMargin); }
    int VertMarginP() const { return UnitsToPixels(VertMargin); }

    // Copies the page values of a log header (and its libraries).
    void SetFromHeader(const TLVHeader &header);

    // --- conversions ------------------------------------------------------------
    int UnitsToPixels(int u) const;
    TPoint UnitsToPixels(TPoint p) const;
    TRect UnitsToPixels(const TRect &r) const;
    int PixelsToUnits(int p) const;
    TPoint PixelsToUnits(TPoint p) const;
    TRect PixelsToUnits(const TRect &r) const;
    int ScaleUnitsToPixels(int u, int offset) const { return UnitsToPixels(u - offset); }
    TPoint ScaleUnitsToPixels(TPoint p) const;  // with the scroll offsets
    int ScalePixelsToUnits(int p, int offset) const { return PixelsToUnits(p) + offset; }
    TPoint ScalePixelsToUnits(TPoint p) const;
    TRect ScaleUnitRectToScreen(const TRect &r) const;
    TRect ScaleScreenToUnitRect(const TRect &r) const;
    int RealToPixels(double inches) const;
    // The pixel row of a depth on the current page, and the same unrounded.
    int DepthToPixels(double depth) const;
    double DepthToRow(double depth) const;
    // True when the interval touches the current page; then r's top and bottom
    // become the rows of top and of the base (stopped at the log's base depth).
    bool CalculateTopBase(TRect &r, double top, double base) const;
    bool Visible(const TRect &r) const;

    // --- device scaling ------------------------------------------------------------
    int ScalePenWidth(int w) const;
    // The canvas font takes the font's attributes and size in points on every
    // device, and is never antialiased.
    void SetFont(const TFont &font) const;
    double SetPatternDensity(double density) const;
    // The antialiased pen of the canvas pen: its colour, style and width.
    TSmoothPen GetSmoothPen() const;

    // --- what the objects work out for the page being drawn ------------------------------
    // Kept here rather than in the compiled objects, which pages drawn at
    // once on several threads share: each page's drawing has its own.
    // Whether a footer continued from the previous page has selected its clip.
    bool FooterClipped = false;

    // --- clip regions ------------------------------------------------------------------
    void SetBodyClipRegions(const TRect &pageRect);
    void SelectBodyRegion(TClipType clipType) const;
    void UnselectClipRegion() const;
    void DeleteBodyClipRegions();

    // --- rubber bands (inverting: drawing twice erases) ----------------------------------
    void RubberLine(TPoint p0, TPoint p1) const;
    void RubberRect(const TRect &r) const;
    void RubberPolyline(std::span<const TPoint> points) const;
    void RubberPolygon(std::span<const TPoint> points) const;

    // --- status --------------------------------------------------------------------------
    int PageNumber(int mouseY) const;
    // "Page=<n> <x>, <y>": the pointer's page and place on it, in inches or
    // centimetres.
    QString MouseStatus(int mx, int my, bool inches) const;
    // Reloads the keyword table when file is another keyword file.
    void UpdateKeywords(const QString &file);

private:
    void PrepareRubber(int width, TPenStyle style, bool clearBrush) const;

    TRect FViewRect;
    int fOffsetX = 0;
    int fOffsetY = 0;
    std::optional<QRegion> BodyClipMrgn;
    std::optional<QRegion> BodyDepthClip;
    std::optional<QRegion> BodyClip;
};
