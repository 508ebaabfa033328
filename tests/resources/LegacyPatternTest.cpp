/*
 * Checks reading, writing, converting and drawing of the old binary pattern files, which are plain
 * rows of 206-byte records without a file header. Record and File build such bytes by hand, so the
 * expected layout does not depend on the code under test. From there pattern_type turns bytes into
 * a record, LegacyRecordToPattern turns a record into shapes, and TPatternList imports a whole
 * file, while pattern_object loads, saves and draws single records. Record numbers run from 0 to
 * 1000, and a number the file doesn't reach reads as empty.
 */
#include "ResourceTestSupport.h"

#include "support/RecordingCanvas.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "resources/patterns.h"
#include "shell/TypeDefs.h"

#include <gtest/gtest.h>

namespace {

// Plain ints, so that Record alone decides how a coordinate becomes a signed byte.
struct Segment {
    int x1, y1, x2, y2;
};

// One 206-byte record, byte by byte: count, width, height (little-endian),
// then 50 segments of four signed bytes.
QByteArray Record(std::initializer_list<Segment> segments, int width = 10, int height = 10, int count = -1)
{
    // Starts as zeros, so segments not given are dots at the origin. Six header bytes and 50 times
    // 4 make 206, so at most 50 segments may be passed.
    QByteArray bytes(pattern_type::RecordSize, '\0');
    // A count of -1 means the number of segments given; another value is stored as it is, even
    // when it does not fit the segments.
    const int n = count >= 0 ? count : int(segments.size());
    bytes[0] = char(n & 0xFF);
    // The high byte matters for values above 255: a width of 300 is stored as 0x2C, 0x01.
    bytes[1] = char(n >> 8);
    bytes[2] = char(width & 0xFF);
    bytes[3] = char(width >> 8);
    bytes[4] = char(height & 0xFF);
    bytes[5] = char(height >> 8);
    int at = 6;
    for (const Segment &s : segments)
        for (int v : {s.x1, s.y1, s.x2, s.y2})
            bytes[at++] = char(int8_t(v));
    return bytes;
}

// Record n lies at byte n * 206 and the records not listed stay zero. Each n has to be below the
// number of records, or the file would grow.
QByteArray File(int records, std::initializer_list<std::pair<int, QByteArray>> filled)
{
    QByteArray bytes(qsizetype(records) * pattern_type::RecordSize, '\0');
    for (const auto &[n, record] : filled)
        bytes.replace(qsizetype(n) * pattern_type::RecordSize, pattern_type::RecordSize, record);
    return bytes;
}

class LegacyPatterns : public ResourceTest {
protected:
    QTemporaryDir dir;
};

TEST_F(LegacyPatterns, RecordsReadAndWriteByteForByte)
{
    // The values reach both ends of a signed byte, -128 and 127, and a width that needs two bytes.
    const QByteArray bytes = Record({{1, -2, 3, -4}, {-128, 127, 0, 0}}, 300, 7);
    const pattern_type record = pattern_type::FromBytes(bytes);
    EXPECT_EQ(record.total_segments, 2);
    EXPECT_EQ(record.width, 300);
    EXPECT_EQ(record.height, 7);
    EXPECT_EQ(record.segment[1].x1, -128);
    EXPECT_EQ(record.ToBytes(), bytes);
}

TEST_F(LegacyPatterns, ImportNeverChangesTheFileAndMissingRecordsAreEmpty)
{
    const QByteArray original = File(100, {{1, Record({{0, 0, 10, 10}})}, {99, Record({{3, 4, 3, 4}})}});
    const QString path = WriteTestFile(dir, QStringLiteral("old.pat"), original);
    TPatternList list;
    ASSERT_TRUE(list.ImportPatternFile(path));
    EXPECT_EQ(ReadTestFile(path), original);  // no padding written back
    // Numbers 0 to 1000 make 1001 entries whatever the file's length; those from 100 on are empty
    // here.
    ASSERT_EQ(list.Count(), 1001);
    EXPECT_TRUE(list.Items(0)->Empty());
    EXPECT_EQ(list.Items(1)->Count(), 1);
    EXPECT_EQ(list.Items(99)->Count(), 1);
    EXPECT_TRUE(list.Items(100)->Empty());
    EXPECT_TRUE(list.Items(1000)->Empty());
}

TEST_F(LegacyPatterns, AFileOfExactlyOneThousandRecordsImports)
{
    // The records of this file are numbered 0 to 999, so number 1000 lies just past the end and
    // has to come out empty.
    const QString path = WriteTestFile(dir, QStringLiteral("full.pat"), File(1000, {{999, Record({{0, 0, 5, 5}})}}));
    TPatternList list;
    ASSERT_TRUE(list.ImportPatternFile(path));
    EXPECT_EQ(list.Count(), 1001);
    EXPECT_FALSE(list.Items(999)->Empty());
    EXPECT_TRUE(list.Items(1000)->Empty());
}

TEST_F(LegacyPatterns, MissingFileChangesNothing)
{
    TPatternList list;
    list.Add(std::make_unique<TPattern>());
    // The import reports a missing file by its result and keeps the pattern already in the list;
    // pattern_object raises instead.
    EXPECT_FALSE(list.ImportPatternFile(dir.filePath(QStringLiteral("none.pat"))));
    EXPECT_EQ(list.Count(), 1);
    try {
        pattern_object object(dir.filePath(QStringLiteral("none.pat")));
        // Reached only if the constructor did not raise.
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error 1034, Loading Pattern File \"%1\"")
                                   .arg(dir.filePath(QStringLiteral("none.pat"))));
    }
}

TEST_F(LegacyPatterns, ConversionMapsTheGridOntoTheDesignersTile)
{
    // A dot becomes a small solid ellipse.
    auto dot = LegacyRecordToPattern(pattern_type::FromBytes(Record({{3, 4, 3, 4}})));
    ASSERT_EQ(dot->Count(), 1);
    EXPECT_EQ(dot->Items(0)->gType, gxCircle);
    EXPECT_EQ(dot->Items(0)->FillStyle, bsSolid);
    // One grid unit is 100 in the designer: the dot at 3, 4 has its centre at 300, 400 and reaches
    // 20 to each side.
    EXPECT_EQ(dot->Items(0)->VertexArray(), (TPoints{{280, 420}, {320, 380}}));

    // x spans -5 .. 25 (30 > 15: scaled by 15/30), y spans 0 .. 10 (kept).
    auto wide = LegacyRecordToPattern(pattern_type::FromBytes(Record({{-5, 0, 25, 10}, {0, 3, 6, 3}})));
    ASSERT_EQ(wide->Count(), 2);
    EXPECT_EQ(wide->Items(0)->gType, gxLine);
    // Coordinates are first moved so that the smallest x, -5, becomes 0. Then 25 becomes 30, and
    // 30 * 15 / 30 is 15, or 1500.
    EXPECT_EQ(wide->Items(0)->VertexArray(), (TPoints{{0, 0}, {1500, 1000}}));
    // The x values 0 and 6 become 5 and 11 after the move, and scaled they are 2.5 and 5.5. Both
    // are halves, so the expected values go through MulDiv to round the same way.
    EXPECT_EQ(wide->Items(1)->VertexArray(),
              (TPoints{{MulDiv(5, 15, 30) * 100, 300}, {MulDiv(11, 15, 30) * 100, 300}}));
    EXPECT_EQ(wide->Items(1)->LineWidth, 1);
    EXPECT_FALSE(static_cast<TPatLine *>(wide->Items(1))->CatMull);
}

TEST_F(LegacyPatterns, FlatRecordsStillGetATileWithSize)
{
    struct Case {
        QByteArray record;
        TPoint size;
    };
    // The segments of each case lie on one line or one point, so their extent is zero in at least
    // one direction and the size has to come from the tile, the other direction or the grid.
    const Case cases[] = {
        // Horizontal lines on row 0 with a tile 5 high: the row moves to 5.
        {Record({{0, 0, 10, 0}}, 10, 5), {1000, 500}},
        // A vertical line on column 0 of a tile without a width: the line's height.
        {Record({{0, 0, 0, 8}}, 0, 8), {800, 800}},
        // One dot at the origin of a tile without a size: the whole grid.
        {Record({{0, 0, 0, 0}}, 0, 0), {1520, 1520}},
        // A record wider than the grid keeps the grid's size.
        {Record({{0, 0, 40, 0}}, 40, 40), {1500, 1500}},
    };
    for (const Case &c : cases) {
        auto pattern = LegacyRecordToPattern(pattern_type::FromBytes(c.record));
        EXPECT_EQ(pattern->Size, c.size);
        EXPECT_GT(PatternTileSize(*pattern, 1.0, 96, 96).cy, 0);
    }
}

TEST_F(LegacyPatterns, SegmentCountsBeyondTheRecordAreClamped)
{
    QByteArray record = Record({{1, 1, 2, 2}}, 10, 10, 65535);
    auto pattern = LegacyRecordToPattern(pattern_type::FromBytes(record));
    // The stored 65535 is cut to 50. The one given segment and the 49 zero ones behind it all
    // become shapes.
    EXPECT_EQ(pattern->Count(), pattern_type::MaxSegments);
}

TEST_F(LegacyPatterns, PartialLastRecordReadsAsEmpty)
{
    QByteArray bytes = File(3, {{1, Record({{0, 0, 4, 4}})}, {2, Record({{0, 0, 4, 4}})}});
    // 618 bytes less 10 leave 608: two whole records and 196 bytes. Record 2 still has its count
    // and segment bytes, but it is treated as missing because it is incomplete.
    bytes.chop(10);
    pattern_object object(WriteTestFile(dir, QStringLiteral("short.pat"), bytes));
    EXPECT_EQ(object.RecordCount(), 2);
    object.Load(2);
    EXPECT_EQ(object.pat.total_segments, 0);
    object.Load(1);
    EXPECT_EQ(object.pat.total_segments, 1);
    object.Load(1001);  // outside the numbers: the current record stays
    EXPECT_EQ(object.pat.total_segments, 1);
}

TEST_F(LegacyPatterns, SaveWritesTheRecordAndPadsToIt)
{
    const QString path = WriteTestFile(dir, QStringLiteral("edit.pat"), File(2, {}));
    pattern_object object(path);
    object.pat = pattern_type::FromBytes(Record({{1, 2, 3, 4}}));
    object.Save(4);
    const QByteArray written = ReadTestFile(path);
    // The file had records 0 and 1; saving number 4 adds 2 and 3 as padding, which makes five.
    ASSERT_EQ(written.size(), 5 * pattern_type::RecordSize);
    EXPECT_EQ(written.mid(4 * pattern_type::RecordSize), Record({{1, 2, 3, 4}}));
    object.Load(4);
    EXPECT_EQ(object.pat.total_segments, 1);

    // Records past the used numbers are kept when one record is written.
    const QByteArray big = File(1005, {{1003, Record({{7, 7, 8, 8}})}});
    const QString bigPath = WriteTestFile(dir, QStringLiteral("big.pat"), big);
    pattern_object large(bigPath);
    large.pat = pattern_type::FromBytes(Record({{1, 1, 2, 2}}));
    large.Save(1);
    QByteArray expected = big;
    expected.replace(pattern_type::RecordSize, pattern_type::RecordSize, Record({{1, 1, 2, 2}}));
    EXPECT_EQ(ReadTestFile(bigPath), expected);
}

TEST_F(LegacyPatterns, DrawsARecordTileByTile)
{
    const QString path =
        WriteTestFile(dir, QStringLiteral("draw.pat"), File(2, {{1, Record({{0, 0, 10, 0}, {5, 5, 5, 5}}, 10, 10)}}));
    pattern_object object(path);
    RecordingCanvas canvas;
    // Size 1 at 96 ppi: s = 1.92 pixels per grid unit, tiles 19.2 pixels.
    object.Draw_Pattern(canvas, MakePatternRec(1, 1.0, clWhite, clNavy, 3), 0, 0, 40, 20, false, true);
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 6u);  // rows at 19.2 and 38.4, columns at 0, 19.2, 38.4
    // The record's row 0 is the bottom of the tile, so the first line lies at 19.2, rounded to 19,
    // and not at the top.
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{0, 19}, {19, 19}}));
    EXPECT_EQ(lines[0]->State.Pen.Width, 3);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse).size(), 6u);  // thick dots: small ellipses
    // The canvas is handed back without a clip region, so later drawing is not cut to the
    // pattern's area.
    EXPECT_FALSE(canvas.ClipRegion().has_value());
    EXPECT_EQ(canvas.Brush().Style, bsClear);
}

}  // namespace
