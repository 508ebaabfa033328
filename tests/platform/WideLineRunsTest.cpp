// Wide lines drawn on a 32-bit picture are stored into its pixels directly.
// They must cover exactly the pixels the painter covers when it strokes every
// segment on its own with round ends: the same picture, pixel for pixel, for
// flat, steep and noisy lines, many points to a pixel row, lines cut by the
// clip (a page break), under a shifted origin, and with segments too long to
// keep mixed in.

#include "platform/PainterCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int PictureWidth = 420;
constexpr int PictureHeight = 320;
constexpr TColor Ink = clNavy;

struct LineCase {
    const char *name;
    int width;
    std::function<std::vector<TPoint>()> points;
    std::optional<QRegion> clip;  // device pixels
    QPoint shift;                 // of the origin, whole pixels
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name << " at width " << c.width;
}

std::vector<TPoint> Noise(int count, int rowsPerPoint, int pointsPerRow, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(30, PictureWidth - 30);
    std::vector<TPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({x(random), 10 + i * rowsPerPoint / pointsPerRow});
    return points;
}

std::vector<TPoint> Flat()
{
    return {{10, 20}, {200, 20}, {201, 21}, {60, 21}, {60, 40}, {400, 40}, {400, 41}, {399, 41}, {399, 41}};
}

std::vector<TPoint> Steep()
{
    std::vector<TPoint> points;
    for (int i = 0; i < 60; ++i)
        points.push_back({200 + (i % 3) * (i % 2 ? 1 : -1), i * 5});
    points.push_back({190, 310});
    return points;
}

// Beyond the top and the bottom of the picture, as a curve runs on past a page.
std::vector<TPoint> PastThePage()
{
    std::vector<TPoint> points = Noise(800, 1, 2, 7);
    for (TPoint &p : points)
        p.Y = p.Y * 2 - 200;
    return points;
}

// Segments too long to keep whole between short ones.
std::vector<TPoint> LongAndShort()
{
    std::vector<TPoint> points = Noise(200, 1, 4, 11);
    points.push_back({5, 310});
    points.push_back({415, 5});
    points.push_back({20, 300});
    points.push_back({21, 300});
    return points;
}

QRegion PageBody()
{
    return QRegion(QRect(0, 60, PictureWidth, 200));
}

// A body with a box cut out of it, as a column's legend leaves one.
QRegion BodyWithAHole()
{
    return PageBody().subtracted(QRegion(QRect(150, 100, 90, 40)));
}

const LineCase kLines[] = {
    {"flat runs", 3, Flat, std::nullopt, {}},
    {"flat runs", 4, Flat, std::nullopt, {}},
    {"steep line", 3, Steep, std::nullopt, {}},
    {"steep line", 6, Steep, std::nullopt, {}},
    {"zig-zag noise a row apart", 3, [] { return Noise(290, 1, 1, 1); }, std::nullopt, {}},
    {"zig-zag noise a row apart", 5, [] { return Noise(290, 1, 1, 2); }, std::nullopt, {}},
    {"zig-zag noise a row apart", 2, [] { return Noise(290, 1, 1, 3); }, std::nullopt, {}},
    {"many points to a row", 3, [] { return Noise(3000, 1, 10, 4); }, std::nullopt, {}},
    {"many points to a row", 9, [] { return Noise(3000, 1, 10, 5); }, std::nullopt, {}},
    {"noise a few rows apart", 7, [] { return Noise(60, 5, 1, 6); }, std::nullopt, {}},
    {"cut at a page break", 3, PastThePage, PageBody(), {}},
    {"cut at a page break", 8, PastThePage, PageBody(), {}},
    {"clip with a hole", 5, [] { return Noise(600, 1, 2, 8); }, BodyWithAHole(), {}},
    {"shifted origin", 3, [] { return Noise(400, 1, 2, 9); }, PageBody(), QPoint(17, -23)},
    {"long segments among short ones", 3, LongAndShort, std::nullopt, {}},
    {"long segments among short ones", 4, LongAndShort, BodyWithAHole(), QPoint(-3, 5)},
};

class WideLinePixels : public ::testing::TestWithParam<LineCase> {};

QImage WhitePicture()
{
    QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// The painter's own stroke of each segment, round ends, pixel centres for odd widths.
QImage StrokedSegmentBySegment(const LineCase &c, const std::vector<TPoint> &points)
{
    QImage picture = WhitePicture();
    QPainter painter(&picture);
    if (c.clip)
        painter.setClipRegion(*c.clip);
    painter.translate(c.shift);
    const QPen pen(ToQColor(Ink), c.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const double offset = c.width % 2 == 1 ? 0.5 : 0.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        QPainterPath segment(QPointF(points[i].X + offset, points[i].Y + offset));
        segment.lineTo(points[i + 1].X + offset, points[i + 1].Y + offset);
        painter.strokePath(segment, pen);
    }
    return picture;
}

QImage DrawnAsPolyline(const LineCase &c, const std::vector<TPoint> &points)
{
    QImage picture = WhitePicture();
    PainterCanvas canvas(picture);
    canvas.SelectClipRegion(c.clip);
    canvas.SetWorldTransform(QTransform::fromTranslate(c.shift.x(), c.shift.y()));
    canvas.Pen() = TPen{Ink, c.width, psSolid, pmCopy};
    canvas.Polyline(points);
    return picture;
}

int DifferingPixels(const QImage &a, const QImage &b, QPoint &first)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = {x, y};
    return count;
}

TEST_P(WideLinePixels, CoverThePixelsOfEverySegmentStrokedByThePainter)
{
    const LineCase &c = GetParam();
    const std::vector<TPoint> points = c.points();
    const QImage expected = StrokedSegmentBySegment(c, points);
    ASSERT_NE(expected, WhitePicture()) << "the case draws nothing";
    // Twice: the second drawing takes the segments' pixels as kept by the first.
    for (int round = 0; round < 2; ++round) {
        QPoint first;
        const QImage drawn = DrawnAsPolyline(c, points);
        EXPECT_EQ(DifferingPixels(drawn, expected, first), 0)
            << "round " << round << ", first at " << first.x() << "," << first.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, WideLinePixels, ::testing::ValuesIn(kLines));

// Where pixels cannot simply be stored, the painter draws the line: a not-xor
// line drawn twice restores the picture, a picture of another depth gets the
// same line as a 32-bit one.
TEST(WideLineDevices, NotXorAndOtherPicturesGoThroughThePainter)
{
    const std::vector<TPoint> points = Noise(300, 1, 3, 12);
    QImage picture = WhitePicture();
    {
        PainterCanvas canvas(picture);
        canvas.Brush().Color = clYellow;
        canvas.FillRect({0, 0, 200, PictureHeight});
    }
    const QImage before = picture.copy();
    {
        PainterCanvas canvas(picture);
        canvas.Pen() = TPen{Ink, 3, psSolid, pmNotXor};
        canvas.Polyline(points);
        EXPECT_NE(picture, before);
        canvas.Polyline(points);
    }
    EXPECT_EQ(picture, before);

    const LineCase plain{"noise", 3, nullptr, std::nullopt, {}};
    QImage rgb888(PictureWidth, PictureHeight, QImage::Format_RGB888);
    rgb888.fill(Qt::white);
    {
        PainterCanvas canvas(rgb888);
        canvas.Pen() = TPen{Ink, 3, psSolid, pmCopy};
        canvas.Polyline(points);
    }
    EXPECT_EQ(rgb888.convertToFormat(QImage::Format_RGB32), DrawnAsPolyline(plain, points));
}

}  // namespace
