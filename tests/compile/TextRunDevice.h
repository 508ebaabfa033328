#pragma once
// A paint device for tests that paints nothing and keeps what is drawn on
// it: text runs with where they stand and whether their clip shows them, and
// filled shapes with how much of them shows. Pages are drawn through Qt as
// the pictures and the PDF draw them, without rasterising them.

#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <algorithm>
#include <climits>
#include <vector>

class TTextRunEngine final : public QPaintEngine {
public:
    struct TRun {
        QString Text;
        QRectF Box;  // its ink rows: ascent above to descent below the baseline
        bool Shown;  // some of it lies inside the clip
        // How much of its rows the clip shows, 0 to 1: a line whose
        // neighbour's clip takes in a row of its box is not seen.
        double ShownPart = 1;
    };
    // A filled shape (polygon or path): its box in the device's pixels and
    // the part of its rows its clip lets show.
    struct TShape {
        QRectF Box;
        double Shown;  // 0 to 1
    };

    TTextRunEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &path) override { KeepShape(path.boundingRect()); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        KeepShape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode) override
    {
        KeepShape(QPolygon(QList<QPoint>(points, points + count)).boundingRect());
    }
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QFontMetricsF metrics(item.font());
        // Shown or not in the painter's logical coordinates, where its clip
        // is; kept in the device's.
        const QRectF box(p.x(), p.y() - metrics.ascent(), std::max(1.0, metrics.horizontalAdvance(item.text())),
                         metrics.ascent() + metrics.descent());
        const QRect rows = box.toAlignedRect();
        const bool clipped = painter()->hasClipping();
        const bool shown = !clipped || painter()->clipRegion().intersects(rows);
        const double part =
            !clipped ? 1.0 : double(painter()->clipRegion().intersected(rows).boundingRect().height()) / rows.height();
        runs.push_back({item.text(), painter()->transform().mapRect(box), shown, part});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TRun> runs;
    std::vector<TShape> shapes;

private:
    void KeepShape(const QRectF &box)
    {
        const QRect rows = box.toAlignedRect();
        double shown = 1;
        if (painter()->hasClipping() && rows.height() > 0)
            shown = double(painter()->clipRegion().intersected(rows).boundingRect().height()) / rows.height();
        shapes.push_back({painter()->transform().mapRect(box), shown});
    }
};

class TTextRunDevice final : public QPaintDevice {
public:
    TTextRunDevice(int dpi, QSize size) : m_dpi(dpi), m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    std::vector<TTextRunEngine::TRun> &Runs() { return m_engine.runs; }
    std::vector<TTextRunEngine::TShape> &Shapes() { return m_engine.shapes; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_dpi;
    QSize m_size;
    mutable TTextRunEngine m_engine;
};
