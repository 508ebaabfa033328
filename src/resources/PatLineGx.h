#pragma once
// Pattern polylines and polygons, optionally smoothed with uniform Catmull-Rom
// splines (tension one half, nine points between two vertices).

#include "resources/PatGraphics.h"

#include <span>

class TPatLine : public TBaseGraphic {
public:
    explicit TPatLine(TPattern *owner);

    // The last vertex placed, in paint-box pixels (the designer's rubber line).
    TPoint LastDesignPt;
    bool CatMull = false;

    void DrawHandles(const TPoints &points) override;
    // k + 1 for the first vertex k within PatternHitDistance, 0 elsewhere in the
    // grown bounds, -1 outside; SelectVtx := result - 1.
    int Hit(int x, int y) override;
    bool InsideRect(const TRect &r) override;
    void Resize(int dx, int dy, bool snap) override;
    void Draw(const TRect &r, bool designer) override;
    bool Load(const XmlElement &node) override;
    bool Save(XmlElement &node) const override;

    // The smoothed outline at device points.
    virtual void DrawSmoothed(Canvas &canvas, const TPoints &points);
    // The smoothed vertices in pattern units: the first vertex, then per segment
    // nine curve points and its end vertex.
    virtual TPoints CalculateCatmull() const;

protected:
    TPatLine(TPattern *owner, TGx kind);
    // The points of the last smoothed polygon outline.
    int SegCnt = 0;
};

class TPatPoly : public TPatLine {
public:
    explicit TPatPoly(TPattern *owner);

    // The first vertex placed, in paint-box pixels (the designer's closing line).
    TPoint FirstDesignPt;

    bool InsideRect(const TRect &r) override;
    void Draw(const TRect &r, bool designer) override;
    bool Load(const XmlElement &node) override;
    bool Save(XmlElement &node) const override;
    void DrawSmoothed(Canvas &canvas, const TPoints &points) override;
    TPoints CalculateCatmull() const override;
};

// The point buffer all smoothed polygons share, so that drawing allocates
// nothing per tile. It starts with room for a polygon of 50 vertices and grows
// in steps that leave PatternSmoothingBuffer::Headroom points spare, writing
// each new capacity to the program's log.
class PatternSmoothingBuffer {
public:
    static constexpr int InitialCapacity = 549;
    static constexpr int Headroom = 500;

    PatternSmoothingBuffer();
    int Capacity() const { return int(m_points.size()); }
    // Room for count points (grows and logs when needed).
    std::span<TPoint> Reserve(int count);

private:
    std::vector<TPoint> m_points;
};
