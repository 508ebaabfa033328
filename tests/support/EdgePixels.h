#pragma once
// Two drawings of the same shapes compared up to the pixels on their edges,
// where two rasterisations of one outline may differ: ink is what a picture
// shows over the picture drawn without the shapes, and every pixel where the
// two pictures differ must lie on the edge of the ink in both (its 3 x 3
// neighbourhood holds ink and no ink in each).

#include <QImage>

#include <gtest/gtest.h>

inline ::testing::AssertionResult SameInkUpToEdges(const QImage &a, const QImage &b, const QImage &without)
{
    if (a.size() != b.size() || a.size() != without.size())
        return ::testing::AssertionFailure() << "the pictures differ in size";
    const QImage pa = a.convertToFormat(QImage::Format_RGB32);
    const QImage pb = b.convertToFormat(QImage::Format_RGB32);
    const QImage under = without.convertToFormat(QImage::Format_RGB32);
    auto ink = [&under](const QImage &picture, int x, int y) { return picture.pixel(x, y) != under.pixel(x, y); };
    auto onEdge = [&](const QImage &picture, int x, int y) {
        bool some = false, none = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= picture.width() || ny >= picture.height())
                    continue;
                (ink(picture, nx, ny) ? some : none) = true;
            }
        return some && none;
    };
    int differing = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            if (pa.pixel(x, y) == pb.pixel(x, y))
                continue;
            ++differing;
            if (!onEdge(pa, x, y) || !onEdge(pb, x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs inside the ink";
        }
    return ::testing::AssertionSuccess() << differing << " edge pixels differ";
}
