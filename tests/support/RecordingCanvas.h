#pragma once
// A canvas that draws nothing and logs every primitive with the state it was
// drawn in (pen, brush, font, background, alignment, transform, clip), so tests
// can assert on what a drawing routine does. Text is measured with the fixed
// metrics (FixedMetrics), so layouts come out the same on every machine.

#include "platform/Canvas.h"

#include <variant>
#include <vector>

struct TCanvasRecord {
    std::variant<TShapeOp, TTextOp, TRegionOp, TImageOp, TSmoothOp, TPixelOp> Op;
    TCanvasState State;

    // The primitive as one kind, nullptr when it is another.
    template <class T>
    const T *As() const
    {
        return std::get_if<T>(&Op);
    }
    bool IsShape(TShapeKind kind) const
    {
        const TShapeOp *shape = As<TShapeOp>();
        return shape && shape->Kind == kind;
    }
};

class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(int dpi = 96) : RecordingCanvas(dpi, dpi) {}
    RecordingCanvas(int dpiX, int dpiY);

    const std::vector<TCanvasRecord> &Records() const { return m_records; }
    void Clear() { m_records.clear(); }
    // The device's pixels, as a page picture of this size would have them;
    // unbounded for practical purposes until set.
    void SetDeviceBounds(const QRect &bounds) { m_deviceBounds = bounds; }

    // The records of one shape kind, and the text lines, in drawing order.
    std::vector<const TCanvasRecord *> Shapes(TShapeKind kind) const;
    std::vector<const TTextOp *> Texts() const;

protected:
    void PaintShape(const TShapeOp &op) override { Record(op); }
    void PaintText(const TTextOp &op) override { Record(op); }
    void PaintRegion(const TRegionOp &op) override { Record(op); }
    void PaintImage(const TImageOp &op) override { Record(op); }
    void PaintSmooth(const TSmoothOp &op) override { Record(op); }
    void PaintPixel(const TPixelOp &op) override { Record(op); }
    TColor ReadPixel(TPoint) const override { return CLR_INVALID; }
    TSize MeasureText(const QString &text) override;
    TTextMetric MeasureFont() override;
    int CellToEm(int cellPixels) const override { return cellPixels; }
    QRect DeviceBounds() const override;

private:
    template <class Op>
    void Record(const Op &op)
    {
        m_records.push_back(TCanvasRecord{op, State()});
    }

    std::vector<TCanvasRecord> m_records;
    QRect m_deviceBounds{-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};
};
