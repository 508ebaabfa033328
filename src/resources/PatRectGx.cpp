/*
 * Draws, resizes and stores ellipses and rectangles that are held as two opposite corners. Both
 * shapes share everything but Draw, which gets its device points through ScaledCorners. Resize
 * maps the four corners a user can drag onto the coordinates of the two stored vertices. That
 * mapping relies on the order AdjustVertices sets up, and a drag past the opposite corner breaks
 * the order until it is called again.
 */
#include "resources/PatRectGx.h"

#include <algorithm>
#include <cstdlib>

// ===========================================================================
// TPatCircle
// ===========================================================================
TPatCircle::TPatCircle(TPattern *owner) : TBaseGraphic(owner, gxCircle)
{
}

TPatCircle::TPatCircle(TPattern *owner, TGx kind) : TBaseGraphic(owner, kind)
{
}

void TPatCircle::Resize(int dx, int dy, bool snap)
{
    if (VCount() < 2)
        return;
    auto snapped = [snap](int v) { return snap ? v / 100 * 100 : v; };
    // The references pick one x and one y to change: corner 2 moves the x of vertex 0 and the y of
    // vertex 1. SelectVtx counts corners from 1 here, whereas TPatLine uses it as a vertex index
    // from 0.
    int &x = (SelectVtx == 1 || SelectVtx == 2) ? m_vertices[0].X : m_vertices[1].X;
    int &y = (SelectVtx == 2 || SelectVtx == 3) ? m_vertices[1].Y : m_vertices[0].Y;
    // Snapping applies to the sum and cuts towards zero: 250 + 129 becomes 300.
    x = snapped(x + dx);
    y = snapped(y + dy);
    UpdateSize({x, y});
}

// The corners are filled only on true, so callers must test the result before reading p[0] and
// p[1].
bool TPatCircle::ScaledCorners(const TRect &r, bool designer, Canvas *&canvas, TPoints &corners) const
{
    canvas = OwnerCanvas();
    if (!canvas || VCount() < 2)
        return false;
    corners = Scaled(r, designer);
    return true;
}

void TPatCircle::Draw(const TRect &r, bool designer)
{
    Canvas *canvas = nullptr;
    TPoints p;
    if (!ScaledCorners(r, designer, canvas, p))
        return;
    PreparePen(*canvas);
    // Absolute differences are used because scaling may reverse the order of the corners.
    if (std::abs(p[1].X - p[0].X) < 2 || std::abs(p[1].Y - p[0].Y) < 2) {
        canvas->SetPixel(p[0].X, p[0].Y, OwnerForeground());
    } else {
        canvas->Brush().Color = OwnerForeground();
        canvas->Brush().Style = FillStyle;
        canvas->Ellipse(p[0].X, p[0].Y, p[1].X, p[1].Y);
    }
    if (designer && Selected())
        DrawHandles(p);
}

bool TPatCircle::Load(const XmlElement &node)
{
    return ReadElement(node, nullptr);
}

bool TPatCircle::Save(XmlElement &node) const
{
    WriteElement(node, nullptr);
    return true;
}

void TPatCircle::AdjustVertices()
{
    if (VCount() < 2)
        return;
    TPoint &a = m_vertices[0];
    TPoint &b = m_vertices[1];
    // Each axis is swapped on its own, which keeps the box: (300, 100) and (100, 400) become (100,
    // 100) and (300, 400).
    if (a.X > b.X)
        std::swap(a.X, b.X);
    if (a.Y > b.Y)
        std::swap(a.Y, b.Y);
}

// ===========================================================================
// TPatRect
// ===========================================================================
TPatRect::TPatRect(TPattern *owner) : TPatCircle(owner, gxRect)
{
}

void TPatRect::Draw(const TRect &r, bool designer)
{
    Canvas *canvas = nullptr;
    TPoints p;
    if (!ScaledCorners(r, designer, canvas, p))
        return;
    PreparePen(*canvas);
    canvas->Brush().Color = OwnerForeground();
    canvas->Brush().Style = FillStyle;
    canvas->Rectangle(p[0].X, p[0].Y, p[1].X, p[1].Y);
    if (designer && Selected())
        DrawHandles(p);
}
