// The vector symbol editor without its window: snapping, unit mapping, the
// segment list and the editing of a record of a library file.

#include "ResourceTestSupport.h"
#include "SymbolTestSupport.h"

#include "resources/SymbolEditGrid.h"

#include <gtest/gtest.h>

namespace {

// Dots lie 10 pixels apart starting at pixel 5, so the dot index is (pixel - 5) / 10, rounded and
// then limited to 0..20. Editor units run from -100 to 100 with y pointing up: dot (2, 2) is x =
// 10 * (2 - 10) = -80 and y = 10 * (10 - 2) = 80.
TEST(SymbolEditGrid, PointerSnapsToTheNearestDotHalvesToEven)
{
    const struct {
        TPoint pixel;
        TEditorDot dot;
        TPoint units;
    } cases[] = {
        {{20, 20}, {2, 2}, {-80, 80}},   // 1.5 rounds to 2
        {{30, 30}, {2, 2}, {-80, 80}},   // 2.5 rounds to 2
        {{40, 40}, {4, 4}, {-60, 60}},   // 3.5 rounds to 4
        {{105, 105}, {10, 10}, {0, 0}},  // the origin
        {{0, 209}, {0, 20}, {-100, -100}},
        {{-30, 400}, {0, 20}, {-100, -100}},  // a drag beyond the template stays on its edge
        {{209, 3}, {20, 0}, {100, 100}},
    };
    for (const auto &c : cases) {
        const TEditorDot dot = SnapToDot(c.pixel);
        EXPECT_EQ(dot, c.dot) << c.pixel.X << "," << c.pixel.Y;
        EXPECT_EQ(EditorPointOfDot(dot), c.units);
        EXPECT_EQ(DotPixel(dot), (TPoint{10 * c.dot.gx + 5, 10 * c.dot.gy + 5}));
        // The dot's editor units land on the dot's own pixel of the template.
        EXPECT_EQ(TemplatePixel(c.units.X, c.units.Y), DotPixel(dot));
    }
}

// Editor units are ten times design units. The preview divides by ten around its centre pixel 15
// and turns y over: (-80, 80) gives 15 - 8 = 7 for both coordinates.
TEST(SymbolEditGrid, PreviewHasOnePixelPerDesignUnit)
{
    EXPECT_EQ(PreviewPixel(0, 0), (TPoint{15, 15}));
    EXPECT_EQ(PreviewPixel(-100, 100), (TPoint{5, 5}));
    EXPECT_EQ(PreviewPixel(100, -100), (TPoint{25, 25}));
    EXPECT_EQ(PreviewPixel(-80, 80), (TPoint{7, 7}));
}

// Add reports a full list by returning false and leaves the list alone, while Undo on an empty
// list does nothing. Undo after Clear does not bring segments back.
TEST(SymbolEditGrid, SegmentListHoldsFiftyAndUndoStopsAtNone)
{
    TSymbolSegments segments;
    segments.Undo();
    EXPECT_EQ(segments.Count(), 0);
    // Each segment carries its own index, so the check of At(49) also shows that the refused one
    // did not replace the last.
    for (int i = 0; i < TSymbolSegments::Capacity; ++i)
        ASSERT_TRUE(segments.Add(TEditorSegment{i, 0, 0, i}));
    EXPECT_TRUE(segments.IsFull());
    EXPECT_FALSE(segments.Add(TEditorSegment{1, 1, 1, 1}));
    EXPECT_EQ(segments.Count(), 50);
    EXPECT_EQ(segments.At(49), (TEditorSegment{49, 0, 0, 49}));
    segments.Undo();
    EXPECT_EQ(segments.Count(), 49);
    segments.Clear();
    EXPECT_EQ(segments.Count(), 0);
    segments.Undo();
    EXPECT_EQ(segments.Count(), 0);
}

// A record has 50 segment slots and a count of those in use. WriteInto sets the count and fills
// that many slots; the rest must keep their old content.
TEST(SymbolEditGrid, WriteBackKeepsTheBytesBeyondTheCount)
{
    symbol_type record;
    record.total_segments = 3;
    // Every slot gets the value 7, so any slot that is overwritten by mistake shows up.
    for (int i = 0; i < symbol_type::MaxSegments; ++i)
        record.segment[size_t(i)] = symbol_segment{7, 7, 7, 7};
    TSymbolSegments segments;
    segments.LoadFrom(record);
    ASSERT_EQ(segments.Count(), 3);
    // Loading multiplies by ten (7 becomes 70) and writing back divides again (-80 becomes -8).
    EXPECT_EQ(segments.At(0), (TEditorSegment{70, 70, 70, 70}));
    segments.Clear();
    segments.Add(TEditorSegment{-80, 80, 100, -100});
    segments.Add(TEditorSegment{0, 0, 0, 0});
    segments.WriteInto(record);
    EXPECT_EQ(record.total_segments, 2);
    EXPECT_EQ(record.segment[0].x1, -8);
    EXPECT_EQ(record.segment[0].y1, 8);
    EXPECT_EQ(record.segment[0].x2, 10);
    EXPECT_EQ(record.segment[0].y2, -10);
    EXPECT_TRUE(record.segment[1].IsDot());
    EXPECT_EQ(record.segment[2].x1, 7);
    EXPECT_EQ(record.segment[49].y2, 7);
}

// Parsing accepts whole numbers with blanks around them and does not check the range: 1001 and -4
// come through as they are. Refusing those is left to Import.
TEST(SymbolEditGrid, ImportTextsAreNumbersOrMinusOne)
{
    const struct {
        const char *text;
        int number;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"abc", -1}, {"", -1}, {"1.5", -1}, {"1001", 1001}, {"-4", -4}};
    for (const auto &c : cases)
        EXPECT_EQ(ParseSymbolIndex(QLatin1String(c.text)), c.number) << c.text;
}

// Each test gets a new fixture object and with it a new temporary directory, which is removed at
// the end. Library writes to the same file name on each call, so a second call within a test would
// replace the first library.
class SymbolRecordEdit : public ResourceTest {
protected:
    QTemporaryDir dir;
    QString Library(int records) { return WriteMarkedLibrary(dir.filePath(QStringLiteral("lib.sym")), records); }
};

// Load returns an empty string on success and the message otherwise. Twenty records are numbered 0
// to 19, so 20 is the first number refused.
TEST_F(SymbolRecordEdit, LoadRefusesMissingFilesAndNumbers)
{
    TSymbolRecordEdit edit;
    EXPECT_EQ(edit.Load(dir.filePath(QStringLiteral("none.sym")), 5), QStringLiteral("The file [") +
                                                                          dir.filePath(QStringLiteral("none.sym")) +
                                                                          QStringLiteral("] doesn't exist."));
    const QString file = Library(20);
    EXPECT_TRUE(edit.Load(file, 20).contains(QLatin1String("Symbol 20 is not in this symbol file")));
    EXPECT_TRUE(edit.Load(file, -1).contains(QLatin1String("Symbol -1 is not")));
    EXPECT_EQ(edit.Load(file, 19), QString());
    EXPECT_EQ(edit.Number(), 19);
    EXPECT_EQ(edit.Segments().Count(), 1);
}

TEST_F(SymbolRecordEdit, ImportRefusesNonNumbersAndNumbersOutOfRange)
{
    TSymbolRecordEdit edit;
    ASSERT_EQ(edit.Load(Library(1001), 14), QString());
    // With the segment from record 14 this makes two, so a refused import that cleared or replaced
    // the list would be noticed.
    edit.Segments().Add(TEditorSegment{10, 10, 20, 20});
    const struct {
        const char *typed;
        const char *says;
    } cases[] = {
        {"abc", "abc is not a valid Symbol index."},
        {"1001", "1001 is not a valid Symbol index."},
        {"-2", "-2 is not a valid Symbol index."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(edit.Import(QLatin1String(c.typed)), QLatin1String(c.says));
    EXPECT_EQ(edit.Segments().Count(), 2);

    // A successful import replaces all segments but keeps the number 14, the record being edited.
    EXPECT_EQ(edit.Import(QStringLiteral("300")), QString());
    ASSERT_EQ(edit.Segments().Count(), 1);
    // A mark is stored as x1 = mark % 100 and y1 = mark / 100, here 0 and 3 in design units.
    EXPECT_EQ(edit.Segments().At(0), (TEditorSegment{0, 30, 0, 0}));  // mark 300, times 10
    EXPECT_EQ(edit.Number(), 14);

    // A number of 0..1000 that a short library does not hold.
    TSymbolRecordEdit shortEdit;
    ASSERT_EQ(shortEdit.Load(WriteMarkedLibrary(dir.filePath(QStringLiteral("short.sym")), 30), 3), QString());
    EXPECT_TRUE(shortEdit.Import(QStringLiteral("500")).contains(QLatin1String("Symbol 500 is not")));
    EXPECT_EQ(shortEdit.Segments().At(0), (TEditorSegment{30, 0, 0, 0}));
}

TEST_F(SymbolRecordEdit, StoreWritesTheRecordThatReadsBack)
{
    const QString file = Library(1001);
    TSymbolRecordEdit edit;
    ASSERT_EQ(edit.Load(file, 42), QString());
    // A reference to the editor's own list, so the changes below are what Store writes.
    TSymbolSegments &segments = edit.Segments();
    segments.Clear();
    // All coordinates are multiples of ten, so dividing for the file and multiplying on reading
    // gives back the same values.
    const TEditorSegment drawn[] = {{-80, 80, 100, -100}, {0, 0, 0, 0}, {-100, 0, 100, 0}};
    for (const TEditorSegment &s : drawn)
        segments.Add(s);
    ASSERT_EQ(edit.Store(), QString());

    TSymbolList reread;
    ASSERT_TRUE(reread.LoadFromFile(file));
    ASSERT_EQ(reread.Count(), 1001);
    TSymbolSegments back;
    back.LoadFrom(reread.List()[42]);
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.At(i), drawn[i]) << i;
    EXPECT_EQ(MarkAt(reread, 41), 41);
    EXPECT_EQ(MarkAt(reread, 43), 43);
}

}  // namespace
