/*
 * Filters the recorded primitives by kind, keeping their drawing order, and answers the canvas's
 * measuring calls from FixedMetrics.
 */
#include "support/RecordingCanvas.h"

#include "support/FixedMetrics.h"

RecordingCanvas::RecordingCanvas(int dpiX, int dpiY) : Canvas(dpiX, dpiY)
{
}

std::vector<const TCanvasRecord *> RecordingCanvas::Shapes(TShapeKind kind) const
{
    // The pointers lead into m_records, so further drawing or Clear can leave them dangling; read
    // them before either.
    std::vector<const TCanvasRecord *> result;
    for (const TCanvasRecord &record : m_records) {
        if (record.IsShape(kind))
            result.push_back(&record);
    }
    return result;
}

std::vector<const TTextOp *> RecordingCanvas::Texts() const
{
    std::vector<const TTextOp *> result;
    for (const TCanvasRecord &record : m_records) {
        if (const TTextOp *text = record.As<TTextOp>())
            result.push_back(text);
    }
    return result;
}

TSize RecordingCanvas::MeasureText(const QString &text)
{
    // MeasureFont starts from the same pixel height, so a text's extent and its font's height
    // agree.
    return FixedMetrics::TextExtent(text, FontPixelHeight());
}

TTextMetric RecordingCanvas::MeasureFont()
{
    return FixedMetrics::Metrics(FontPixelHeight());
}

// A recording has no edges; this is far beyond any page at any resolution.
QRect RecordingCanvas::DeviceBounds() const
{
    return m_deviceBounds;
}
