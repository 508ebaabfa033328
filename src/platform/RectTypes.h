#pragma once
// Integer points, sizes and rectangles as the drawing code and the program's
// files use them. A rectangle holds its four edges; the right and bottom edges
// lie just outside the area it covers, so Width() is Right - Left.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <utility>

struct TPoint {
    int X = 0;
    int Y = 0;

    QPoint ToQPoint() const { return QPoint(X, Y); }
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const TSize &, const TSize &) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    // Left <= Right and Top <= Bottom, edges exchanged where needed.
    TRect Normalized() const
    {
        TRect r = *this;
        if (r.Left > r.Right)
            std::swap(r.Left, r.Right);
        if (r.Top > r.Bottom)
            std::swap(r.Top, r.Bottom);
        return r;
    }
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // The pixels the rectangle covers (QRect counts its right edge inside).
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }

    friend bool operator==(const TRect &, const TRect &) = default;
};

inline TPoint Point(int x, int y)
{
    return {x, y};
}
inline TRect Rect(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}
inline TRect Bounds(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}
