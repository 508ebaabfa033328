#pragma once
// Pattern ellipses and rectangles, each given by two corners. After drawing or
// resizing, the designer keeps vertex 0 as the lower-left and vertex 1 as the
// upper-right corner (AdjustVertices).

#include "resources/PatGraphics.h"

class TPatCircle : public TBaseGraphic {
public:
    explicit TPatCircle(TPattern *owner);

    // Moves the x and y of the corner SelectVtx (1 bottom-left, 2 top-left,
    // 3 top-right, 4 bottom-right, 0 counts as bottom-right).
    void Resize(int dx, int dy, bool snap) override;
    // An ellipse in the box of the two scaled corners; a box less than two
    // pixels wide or high is one pixel at the first corner.
    void Draw(const TRect &r, bool designer) override;
    bool Load(const XmlElement &node) override;
    bool Save(XmlElement &node) const override;

    // Vertex 0 takes the smaller x and y, vertex 1 the larger ones.
    void AdjustVertices();

protected:
    TPatCircle(TPattern *owner, TGx kind);
    // The scaled corners, or false when there are fewer than two vertices or
    // nothing to draw on.
    bool ScaledCorners(const TRect &r, bool designer, Canvas *&canvas, TPoints &corners) const;
};

class TPatRect : public TPatCircle {
public:
    explicit TPatRect(TPattern *owner);

    // Saves as RECT: the element name follows the kind.
    void Draw(const TRect &r, bool designer) override;
};
