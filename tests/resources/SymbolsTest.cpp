/*
 * Checks how symbol libraries are read, written and drawn, from raw record bytes to the shapes
 * that reach a canvas. SymbolRecord and LibraryOf build libraries in memory, so a test can also
 * produce damaged counts and cut-off records. Most drawing tests use a RecordingCanvas and compare
 * the recorded points, pens and fills, while the interval shapes are painted into a real image and
 * judged by their pixels. Symbol numbers index the records directly and record 0 is not drawn,
 * which is why the drawing libraries begin with an empty record.
 */
#include "ResourceTestSupport.h"

#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "resources/IntervalSymbolSelectorFrame.h"
#include "resources/SymFrm.h"
#include "resources/SymbolsObj.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

// One 202-byte record, byte by byte: a little-endian count, then 50 segments
// of four signed bytes; filler marks the unused segment bytes.
QByteArray SymbolRecord(std::initializer_list<Segment> segments, int count = -1, char filler = 0)
{
    // The whole record starts as filler, and the count and segments are written over it. A count
    // of -1 takes the number of segments given; an explicit count may contradict them, which is
    // how the tests build records claiming 51 or 65535 segments. At most 50 segments fit.
    QByteArray bytes(symbol_type::RecordSize, filler);
    const int n = count >= 0 ? count : int(segments.size());
    bytes[0] = char(n & 0xFF);
    bytes[1] = char(n >> 8);
    int at = 2;
    for (const Segment &s : segments)
        for (int v : {s.x1, s.y1, s.x2, s.y2})
            bytes[at++] = char(int8_t(v));
    return bytes;
}

// The pieces are joined without checking their length, so a piece shorter than a record makes a
// library with a partial end. The result of the load is not looked at here; tests judge the list
// by its count.
TSymbolList LibraryOf(std::initializer_list<QByteArray> records)
{
    QByteArray bytes;
    for (const QByteArray &r : records)
        bytes += r;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TSymbolList list;
    list.LoadFromStream(buffer);
    return list;
}

class Symbols : public ResourceTest {
protected:
    QTemporaryDir dir;
};

TEST_F(Symbols, AFullLibraryHasOneThousandAndOneRecords)
{
    // Only record 0 carries a segment. Its count and the last coordinate of that segment show that
    // the fields are read from the right offsets.
    QByteArray bytes(symbol_type::RecordSize * 1001, '\0');
    bytes.replace(0, symbol_type::RecordSize, SymbolRecord({{1, 2, 3, 4}}));
    const QString path = WriteTestFile(dir, QStringLiteral("full.sym"), bytes);
    TSymbolList list;
    ASSERT_TRUE(list.LoadFromFile(path));
    EXPECT_EQ(list.Count(), 1001);
    EXPECT_EQ(list.List()[0].total_segments, 1);
    EXPECT_EQ(list.List()[0].segment[0].y2, 4);
}

TEST_F(Symbols, FileRoundTripCarriesUnusedBytes)
{
    // The two fillers differ, so the comparison of the whole file also notices when unused segment
    // bytes are cleared on loading or swapped between records.
    const QByteArray bytes = SymbolRecord({{-10, -10, 10, 10}}, 1, char(0x5A)) + SymbolRecord({}, 0, char(0x33));
    const QString path = WriteTestFile(dir, QStringLiteral("a.sym"), bytes);
    TSymbolList list;
    ASSERT_TRUE(list.LoadFromFile(path));
    const QString copy = dir.filePath(QStringLiteral("b.sym"));
    ASSERT_TRUE(list.SaveToFile(copy));
    EXPECT_EQ(ReadTestFile(copy), bytes);

    // After this write the stream stands at position 1000. The 404 bytes of the two records must
    // still land at the front, and the remaining x bytes keep the size at 1000.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    stream.write(QByteArray(1000, 'x'));  // SaveToStream writes from 0 and does not truncate
    ASSERT_TRUE(list.SaveToStream(stream));
    EXPECT_EQ(stream.data().left(bytes.size()), bytes);
    EXPECT_EQ(stream.data().size(), 1000);
}

// Saving an empty library has to fail before the file is opened for writing, as otherwise a good
// library on disk would be lost. In the same way a failed load must not clear the list first.
TEST_F(Symbols, EmptyLibrariesAndMissingFilesWriteAndReadNothing)
{
    const QString path = WriteTestFile(dir, QStringLiteral("keep.sym"), SymbolRecord({{1, 1, 2, 2}}));
    TSymbolList empty;
    EXPECT_FALSE(empty.SaveToFile(path));
    EXPECT_EQ(ReadTestFile(path), SymbolRecord({{1, 1, 2, 2}}));

    TSymbolList list = LibraryOf({SymbolRecord({{1, 1, 2, 2}})});
    EXPECT_FALSE(list.LoadFromFile(dir.filePath(QStringLiteral("none.sym"))));
    EXPECT_EQ(list.Count(), 1);  // untouched
}

TEST_F(Symbols, APartialLastRecordIsLeftOutWithALogLine)
{
    // The capture has to exist before the library is loaded, since the log line is written during
    // loading.
    LogCapture log;
    // Two whole records take 404 bytes, and the 57 that follow are the partial one. In the second
    // library 100 bytes do not make even one record.
    TSymbolList list = LibraryOf({SymbolRecord({{1, 1, 2, 2}}), SymbolRecord({{3, 3, 4, 4}}), QByteArray(57, '\x07')});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(log.Contains(QStringLiteral("partial record of 57 bytes")));
    TSymbolList tiny = LibraryOf({QByteArray(100, '\x01')});
    EXPECT_EQ(tiny.Count(), 0);
}

// In a 21 by 21 rectangle the centre is pixel (10, 10) and one design unit is one pixel. The
// design's y axis points up, so (0, -10) lands at (10, 20) and (3, 7) at (13, 3). A segment whose
// ends coincide becomes a single pixel, because a line of no length might paint nothing.
TEST_F(Symbols, GridModeMapsDesignUnitsAroundTheCentre)
{
    TSymbolList list = LibraryOf({SymbolRecord({}), SymbolRecord({{-10, 0, 10, 0}, {0, 5, 0, 5}, {0, -10, 3, 7}})});
    RecordingCanvas canvas;
    list.DrawSymbol(canvas, Rect(0, 0, 21, 21), 1, clGreen, 2, false, true);
    ASSERT_EQ(canvas.Shapes(TShapeKind::FillRect).size(), 1u);  // opaque: white first
    EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect)[0]->State.Brush.Color, clWhite);
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{0, 10}, {20, 10}}));
    EXPECT_EQ(lines[1]->As<TShapeOp>()->Points, (std::vector<TPoint>{{10, 20}, {13, 3}}));
    EXPECT_EQ(lines[0]->State.Pen.Width, 2);
    EXPECT_EQ(lines[0]->State.Pen.Color, clGreen);
    int dots = 0;
    for (const TCanvasRecord &record : canvas.Records())
        if (const TPixelOp *pixel = record.As<TPixelOp>()) {
            EXPECT_EQ(pixel->At, Point(10, 5));
            EXPECT_EQ(pixel->Color, clGreen);
            ++dots;
        }
    EXPECT_EQ(dots, 1);
}

// Stretching fits the symbol's own extent to the rectangle, with a scale for each axis: 10 units
// across cover the pixels 1 to 101, and 4 units upward cover 41 to 1. A flat symbol has no height
// to divide by, so it is skipped here, though the grid mode needs no extent and draws it.
TEST_F(Symbols, StretchedModeFillsTheRectangleOnBothAxes)
{
    TSymbolList list = LibraryOf({SymbolRecord({}), SymbolRecord({{-5, -2, 5, 2}}), SymbolRecord({{-5, 3, 5, 3}})});
    RecordingCanvas canvas;
    list.DrawSymbol(canvas, Rect(0, 0, 102, 42), 1, clBlack, 0, true, false);
    ASSERT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{1, 41}, {101, 1}}));
    canvas.Clear();
    list.DrawSymbol(canvas, Rect(0, 0, 102, 42), 2, clBlack, 0, true, false);  // flat: nothing when stretched
    EXPECT_TRUE(canvas.Records().empty());
    list.DrawSymbol(canvas, Rect(0, 0, 102, 42), 2, clBlack, 0, false, false);  // but drawn on the grid
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u);
}

TEST_F(Symbols, NumbersOutsideTheLibraryDrawNothing)
{
    // Both counts exceed the 50 segments of a record. The count 65535 also shows that the field is
    // read as unsigned; as a signed number it would be -1 and draw nothing.
    TSymbolList list =
        LibraryOf({SymbolRecord({}), SymbolRecord({{1, 1, 2, 2}}, 51), SymbolRecord({{1, 1, 2, 2}}, 65535)});
    RecordingCanvas canvas;
    // Number 0 is refused although record 0 exists, and 3 is the first number past the end. The
    // extreme integers guard the range check against arithmetic that overflows.
    for (int number : {-1, 0, 3, 1000, INT32_MAX, INT32_MIN})
        list.DrawSymbol(canvas, Rect(0, 0, 40, 40), number, clBlack, 0, false, true);
    EXPECT_TRUE(canvas.Records().empty());
    for (const QString &text : {QStringLiteral("3/0"), QStringLiteral("99999/255"), QStringLiteral("-7/0"), QString()})
        list.DrawSymbol(canvas, Rect(0, 0, 40, 40), text, false, true);
    EXPECT_TRUE(canvas.Records().empty());
    // Counts above the record's room are clamped to its 50 segments.
    list.DrawSymbol(canvas, Rect(0, 0, 40, 40), 2, clBlack, 0, false, false);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u);
    EXPECT_EQ(canvas.Records().size(), 50u);  // the line and 49 zero segments, each a dot
}

TEST_F(Symbols, TextFormChoosesThePenByTheDevicesResolution)
{
    TSymbolList list = LibraryOf({SymbolRecord({}), SymbolRecord({{-10, 0, 10, 0}})});
    // The expected widths agree with the resolution divided by 100 and cut to an integer: 96 gives
    // 0, 300 gives 3 and 600 gives 6. A fine line therefore stays visible on a device with small
    // pixels.
    for (const auto &[dpi, width] : {std::pair{96, 0}, std::pair{600, 6}, std::pair{300, 3}}) {
        RecordingCanvas canvas(dpi);
        // The text holds the symbol number and then its colour; 255 is clRed because red is the
        // low byte.
        list.DrawSymbol(canvas, Rect(0, 0, 21, 21), QStringLiteral("1/255"), false, false);
        ASSERT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u) << dpi;
        EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->State.Pen.Width, width) << dpi;
        EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->State.Pen.Color, clRed);
    }
}

// This text form draws without a library record, so the list stays empty. Unstretched, the
// square's side is the shorter side less 2, here 58, which puts its left edge at (100 - 58) / 2 =
// 21. Stretched, it takes the whole rectangle with no margin.
TEST_F(Symbols, IntervalSymbolsAreMadeSquareUnlessStretched)
{
    TSymbolList list;
    RecordingCanvas canvas;
    list.DrawSymbol(canvas, Rect(0, 0, 100, 60), QStringLiteral("B/18/255/65535/N"), false, false);
    const auto fills = canvas.Shapes(TShapeKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->As<TShapeOp>()->Box(), Rect(21, 1, 79, 59));  // 58 x 58, centred
    canvas.Clear();
    list.DrawSymbol(canvas, Rect(0, 0, 100, 60), QStringLiteral("B/18/255/65535/N"), true, false);
    EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect)[0]->As<TShapeOp>()->Box(), Rect(0, 0, 100, 60));
}

TEST_F(Symbols, IntervalSymbolShapesPaintTheirShareOfTheCell)
{
    auto render = [](int index, bool border) {
        QImage image(40, 40, QImage::Format_RGB32);
        // Black is neither of the two colours drawn, so a pixel the shape leaves out counts as
        // neither blue nor white.
        image.fill(Qt::black);
        PainterCanvas canvas(image);
        DrawIntervalSymbol(canvas, Rect(0, 0, 40, 40), index, clWhite, clBlue, border);
        return image;
    };
    auto blueShare = [](const QImage &image) {
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue += image.pixel(x, y) == qRgb(0, 0, 255);
        return blue / double(image.width() * image.height());
    };
    // The tolerance of 0.05 allows 80 of the 1600 pixels for edges, which fall differently along a
    // diagonal. The two single pixels further down settle which half of shape 5 is blue, as the
    // share alone cannot.
    EXPECT_NEAR(blueShare(render(18, false)), 1.0, 0.001);  // solid
    EXPECT_NEAR(blueShare(render(5, false)), 0.5, 0.05);    // upper half
    EXPECT_NEAR(blueShare(render(1, false)), 0.5, 0.05);    // a half triangle
    EXPECT_EQ(render(5, false).pixel(20, 5), qRgb(0, 0, 255));
    EXPECT_EQ(render(5, false).pixel(20, 35), qRgb(255, 255, 255));
    // An index without a shape still gets its background, and its border when asked for. The share
    // must therefore be zero without a border, and with one the edges are blue around a white
    // centre.
    for (int outside : {0, 31, -4}) {
        EXPECT_EQ(blueShare(render(outside, false)), 0.0) << outside;
        const QImage framed = render(outside, true);
        EXPECT_EQ(framed.pixel(0, 20), qRgb(0, 0, 255));
        EXPECT_EQ(framed.pixel(39, 39), qRgb(0, 0, 255));
        EXPECT_EQ(framed.pixel(20, 20), qRgb(255, 255, 255));
    }
    // Comparing whole images proves that no two indexes paint the same shape. Rows of 40 pixels at
    // 4 bytes need no padding, so only pixel data is compared.
    std::set<QByteArray> distinct;
    for (int index = 1; index <= IntervalSymbolCount; ++index) {
        const QImage image = render(index, false);
        distinct.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), size_t(IntervalSymbolCount));
}

// These routines take the path of a library and load it for each call. A missing file leaves the
// canvas empty, and an interval symbol gets the same box of 58 by 58 as when it is drawn through a
// list.
TEST_F(Symbols, LibraryFileRoutinesDrawFromTheFile)
{
    const QByteArray bytes = SymbolRecord({}) + SymbolRecord({{-10, 0, 10, 0}});
    const QString path = WriteTestFile(dir, QStringLiteral("lib.sym"), bytes);
    RecordingCanvas canvas;
    DrawVectorSymbol(canvas, Rect(0, 0, 21, 21), QStringLiteral("1/255"), path, false);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u);
    canvas.Clear();
    DrawLibrarySymbol(canvas, Rect(0, 0, 21, 21), QStringLiteral("1/255"), dir.filePath(QStringLiteral("none.sym")),
                      false, false);
    EXPECT_TRUE(canvas.Records().empty());
    DrawLibrarySymbol(canvas, Rect(0, 0, 100, 60), QStringLiteral("B/18/255/65535/N"), path, false, false);
    ASSERT_EQ(canvas.Shapes(TShapeKind::FillRect).size(), 1u);
    EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect)[0]->As<TShapeOp>()->Box(), Rect(21, 1, 79, 59));
}

}  // namespace
