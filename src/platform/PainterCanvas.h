#pragma once
// The canvas over QPainter: one implementation for every device Qt paints on
// (QImage, QPrinter, QPdfWriter, widgets). It keeps the raster rules of the
// canvas model without anti-aliasing: filled shapes leave out their right and
// bottom edges, a thin line leaves out its end point, a shape drawn without an
// outline fills one pixel less to the right and bottom, and the not-xor pen
// mode inverts where the device supports raster operations (QImage, widgets).
// Only SmoothPolyline is anti-aliased.

#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPainterPath;
class QPen;
class QBrush;

class PainterCanvas final : public Canvas {
public:
    // Paints on the device with a painter of its own, active while the canvas
    // lives. Raises Exception when the device cannot be painted on.
    explicit PainterCanvas(QPaintDevice &device);
    // Paints through a painter that is already active (a paint event, a print
    // job). Its state is saved here and restored when the canvas goes; the
    // canvas starts with no transform and no clip of its own.
    explicit PainterCanvas(QPainter &painter);
    ~PainterCanvas() override;

    // Replaces the device's resolution (and the font resolution), e.g. for a
    // QImage that stands for a page at printer resolution.
    void SetDpi(int dpiX, int dpiY) { SetDeviceDpi(dpiX, dpiY); }

    QPainter &Painter() { return *m_painter; }
    // The Qt font that draws the current canvas font.
    QFont CurrentQFont() { return CachedFont().font; }

protected:
    void PaintShape(const TShapeOp &op) override;
    void PaintText(const TTextOp &op) override;
    void PaintRegion(const TRegionOp &op) override;
    void PaintImage(const TImageOp &op) override;
    void PaintSmooth(const TSmoothOp &op) override;
    void PaintPixel(const TPixelOp &op) override;
    TColor ReadPixel(TPoint logical) const override;
    TSize MeasureText(const QString &text) override;
    TTextMetric MeasureFont() override;
    int CellToEm(int cellPixels) const override;
    QRect DeviceBounds() const override;
    void ClipChanged() override;
    void TransformChanged() override;

private:
    struct FontCache {
        TFont key;
        int em = 0;
        QFont font;
        std::optional<QFontMetrics> metrics;
    };
    const FontCache &CachedFont();

    void PaintLine(const TShapeOp &op);
    void PaintOpenLine(const std::vector<TPoint> &points);
    bool StoreWideLine(const std::vector<TPoint> &points);
    void DrawThinSegment(const QPen &pen, const QPoint &from, const QPoint &last);
    void PaintPolyline(const TShapeOp &op);
    void PaintPolygon(const TShapeOp &op);
    void PaintBezier(const TShapeOp &op);
    void PaintRectangle(const TShapeOp &op);
    void PaintEllipse(const TShapeOp &op);
    void PaintRoundRect(const TShapeOp &op);
    void PaintFillRect(const TShapeOp &op);
    void PaintFrameRect(const TShapeOp &op);
    void PaintBox(const TShapeOp &op, QPainterPath (*outline)(const QRectF &, TSize));

    // Fill with the current brush / stroke with the current pen; the path is
    // in logical coordinates, strokes on pixel centres (see StrokeOffset).
    // Fills of shapes follow the pen mode; FillRect, FrameRect and regions always copy.
    void FillPath(const QPainterPath &path, bool withPenMode = true);
    void StrokePath(const QPainterPath &path);
    double StrokeOffset() const;
    void ApplyPenMode();
    QBrush CurrentBrush() const;
    QPen CurrentPen() const;

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter *m_painter = nullptr;
    FontCache m_font;
};
