/*
 * Checks how TPatternList fills a rectangle with a pattern's tiles, together with the background,
 * border and clipping around them. The tests fill through Draw_Pattern or Draw_QD_Pattern, then
 * read back the shapes a RecordingCanvas kept or the pixels painted into an image. A tile's pixel
 * size follows from the pattern's extent, the density and the resolution, so the expected numbers
 * hold just for the dpi in use. The two calls differ in their treatment of white backgrounds,
 * border colour and resolution, and several tests set them side by side.
 */
#include "ResourceTestSupport.h"

#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "shell/TypeDefs.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// Pattern 1: a square frame over the whole 1500-unit tile, so every drawn
// rectangle is one tile box. Pattern 2: two horizontal lines.
class PatternFill : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // An empty pattern takes number 0, so the frame becomes number 1 and the lines number 2.
        library.Add(std::make_unique<TPattern>());
        // Add() takes ownership and returns a plain pointer, needed here because the shapes are
        // constructed with their pattern.
        TPattern *frame = library.Add(std::make_unique<TPattern>());
        auto square = std::make_unique<TPatRect>(frame);
        square->AddPoint({0, 0});
        square->AddPoint({1500, 1500});
        frame->Add(std::move(square));
        TPattern *lines = library.Add(std::make_unique<TPattern>());
        for (int y : {300, 1100}) {
            auto line = std::make_unique<TPatLine>(lines);
            line->AddPoint({0, y});
            line->AddPoint({1500, y});
            lines->Add(std::move(line));
        }
        // Without this single point the lowest coordinate would be 1100, from the second line.
        auto corner = std::make_unique<TPatLine>(lines);  // fixes the tile height at 1500
        corner->AddPoint({1500, 1500});
        corner->AddPoint({1500, 1500});
        lines->Add(std::move(corner));
    }

    // Picks out the frame pattern's tiles by their pen and clear brush, in the order they were
    // recorded.
    static std::vector<TRect> TileBoxes(const RecordingCanvas &canvas, TColor foreground)
    {
        std::vector<TRect> boxes;
        for (const TCanvasRecord *record : canvas.Shapes(TShapeKind::Rectangle))
            if (record->State.Pen.Color == foreground && record->State.Brush.Style == bsClear &&
                record->State.Pen.Width == 1)
                boxes.push_back(record->As<TShapeOp>()->Box());
        return boxes;
    }

    TPatternList library;
};

TEST_F(PatternFill, TilesLieOnMultiplesOfTheTileSizeAtEachResolution)
{
    struct Case {
        int dpi;
        double density;
        int tile;
    };
    // The tile is 1500 x dpi x density x 0.1 / 500, rounded: 28.8 gives 29 at 96 dpi, and density
    // 3 gives 86.4, so 86.
    for (const Case &c : {Case{96, 1.0, 29}, Case{300, 1.0, 90}, Case{96, 3.0, 86}, Case{300, 0.5, 45}}) {
        RecordingCanvas canvas(c.dpi);
        const TRect area = Rect(10, 200, 300, 400);
        library.Draw_Pattern(canvas, MakePatternRec(1, c.density, clWhite, clBlue, 1), area, false, true, c.dpi, c.dpi);
        const std::vector<TRect> boxes = TileBoxes(canvas, clBlue);
        ASSERT_FALSE(boxes.empty()) << c.dpi;
        std::set<int> lefts, tops;
        for (const TRect &box : boxes) {
            EXPECT_EQ(box.Width(), c.tile);
            EXPECT_EQ(box.Height(), c.tile);
            // Rows are anchored at zero and not at the rectangle, which lets fills stacked on one
            // another continue the same pattern.
            EXPECT_EQ(box.Top % c.tile, 0) << "rows lie on multiples of the tile height";
            lefts.insert(box.Left);
            tops.insert(box.Top);
        }
        EXPECT_EQ(*lefts.begin(), area.Left);  // columns start at the rectangle
        // The last column that still starts inside. For a tile of 29 and a width of 290, 289 / 29
        // is 9, so it starts at 10 + 261 = 271.
        EXPECT_EQ(*lefts.rbegin(), area.Left + (area.Width() - 1) / c.tile * c.tile);
        EXPECT_LE(*tops.begin(), area.Top);
        EXPECT_GT(*tops.begin() + 2 * c.tile, area.Top);  // at most one row above the first visible one
        EXPECT_LT(*tops.rbegin(), area.Bottom);
        EXPECT_GE(*tops.rbegin() + c.tile, area.Bottom);
    }
}

TEST_F(PatternFill, OnlyTheTilesThatCanShowAreLaidOverAHugeRectangle)
{
    // A damaged file can give a rectangle billions of pixels long or wide. On a
    // page-sized device its fill costs the tiles that can show, and those lie
    // where a fill of a rectangle just past the page lays them.
    const QRect page(0, 0, 800, 1000);
    const int tile = 29;  // pattern 1 at 96 dpi
    const int64_t farLeft = -1'000'000'000 + 5;
    // Moves right by whole tiles and stops one short of the last that fits before zero. From
    // -999,999,995 that is 34,482,757 tiles of 29, ending at -42.
    const int nearLeft = int(farLeft + ((0 - farLeft) / tile - 1) * tile);  // same column phase, just left of the page
    struct Case {
        const char *name;
        TRect huge, nearby;
    };
    // The tall rectangle needs no such matching of phase, because its rows lie on multiples of the
    // tile height wherever it starts.
    for (const Case &c : {Case{"tall", Rect(10, -1'000'000'000, 300, 1'000'000'000), Rect(10, -100, 300, 1100)},
                          Case{"wide", Rect(int(farLeft), 200, 1'000'000'000, 400), Rect(nearLeft, 200, 900, 400)}}) {
        // Returns the number of tiles drawn and, apart from that, the boxes that touch the page.
        auto shownBoxes = [&](const TRect &area, bool pageDevice) {
            RecordingCanvas canvas(96);
            // Just the huge fill is told the page's bounds. The nearby one is drawn without them,
            // so its count serves as the limit.
            if (pageDevice)
                canvas.SetDeviceBounds(page);
            library.Draw_Pattern(canvas, MakePatternRec(1, 1.0, clWhite, clBlue, 1), area, false, true, 96, 96);
            std::vector<TRect> all = TileBoxes(canvas, clBlue), shown;
            for (const TRect &box : all)
                if (box.ToQRect().intersects(page))
                    shown.push_back(box);
            return std::pair{all.size(), shown};
        };
        const auto [hugeCount, hugeShown] = shownBoxes(c.huge, true);
        const auto [nearbyCount, nearbyShown] = shownBoxes(c.nearby, false);
        EXPECT_FALSE(hugeShown.empty()) << c.name;
        EXPECT_EQ(hugeShown, nearbyShown) << c.name;
        EXPECT_LE(hugeCount, nearbyCount) << c.name << ": only the page and one tile beside it";
    }
}

TEST_F(PatternFill, AdjacentClippedFillsJoinSeamlessly)
{
    // Density 1.3 gives a tile of 37 pixels, so the split at 143 cuts the row from 111 to 148.
    // Both fills draw that row, and clipping must keep each to its own part.
    auto render = [&](std::initializer_list<TRect> rects) {
        QImage image(120, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        PainterCanvas canvas(image);
        for (const TRect &r : rects)
            library.Draw_Pattern(canvas, MakePatternRec(2, 1.3, clWhite, clBlack, 1), r, false, true, 96, 96);
        return image;
    };
    // The split lies off the tile grid and the first rectangle starts inside
    // the first tile row.
    EXPECT_EQ(render({Rect(0, 15, 120, 143), Rect(0, 143, 120, 390)}), render({Rect(0, 15, 120, 390)}));
    const QImage one = render({Rect(0, 15, 120, 390)});
    int inked = 0;
    // The lines fall about 7 and 27 pixels into each tile. From 15 to 390 that leaves ten of each,
    // hence the 20 expected.
    for (int y = 15; y < 390; ++y)
        inked += one.pixel(60, y) == qRgb(0, 0, 0);
    EXPECT_GE(inked, 20);                               // two lines per 37-pixel tile
    EXPECT_EQ(one.pixel(60, 10), qRgb(255, 255, 255));  // nothing above the rectangle
}

TEST_F(PatternFill, BackgroundAndBorderRules)
{
    auto fills = [](const RecordingCanvas &canvas) { return canvas.Shapes(TShapeKind::FillRect); };
    RecordingCanvas canvas;
    library.Draw_Pattern(canvas, MakePatternRec(1, 1.0, clWhite, clRed, 0), Rect(0, 0, 50, 50), true, false);
    ASSERT_EQ(fills(canvas).size(), 1u);  // thickness 0: filled, white included
    EXPECT_EQ(fills(canvas)[0]->State.Brush.Color, clWhite);
    const auto borders = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_FALSE(borders.empty());
    // The frame pattern's tiles are recorded as rectangles too, so index 0 relies on the border
    // being drawn before them.
    EXPECT_EQ(borders[0]->State.Pen.Color, clRed);
    EXPECT_EQ(borders[0]->As<TShapeOp>()->Box(), Rect(0, 0, 50, 50));

    canvas.Clear();
    library.Draw_Pattern(canvas, MakePatternRec(1, 1.0, clYellow, clRed, -1), Rect(0, 0, 50, 50), false, false);
    EXPECT_TRUE(fills(canvas).empty());  // negative thickness: no background

    canvas.Clear();
    library.Draw_QD_Pattern(canvas, MakePatternRec(1, 1.0, clWhite, clRed, 1), Rect(0, 0, 50, 50), true, false);
    EXPECT_TRUE(fills(canvas).empty());  // white is transparent in compiled logs
    // The record's foreground is red, yet Draw_QD_Pattern draws the border in black.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle)[0]->State.Pen.Color, clBlack);

    canvas.Clear();
    library.Draw_QD_Pattern(canvas, MakePatternRec(1, 1.0, clYellow, clRed, 1), Rect(0, 0, 50, 50), false, false);
    ASSERT_EQ(fills(canvas).size(), 1u);
    EXPECT_EQ(fills(canvas)[0]->State.Brush.Color, clYellow);
}

TEST_F(PatternFill, NothingButBackgroundAndBorderWithoutAUsableTile)
{
    // Number 0 is empty, -1 and 3 lie outside the list of 0 to 2, and density 0.01 gives a tile of
    // 0.288 pixels, which rounds to nothing.
    for (const Pattern_Rec &rec :
         {MakePatternRec(0, 1.0, clYellow, clRed, 1), MakePatternRec(-1, 1.0, clYellow, clRed, 1),
          MakePatternRec(3, 1.0, clYellow, clRed, 1), MakePatternRec(1, 0.01, clYellow, clRed, 1)}) {
        RecordingCanvas canvas;
        library.Draw_Pattern(canvas, rec, Rect(0, 0, 500, 500), true, true, 96, 96);
        EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect).size(), 1u) << rec.Number;
        // The one rectangle is the border; a drawn tile of pattern 1 would add another.
        EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle).size(), 1u) << rec.Number << " " << rec.Size;
    }
}

TEST_F(PatternFill, ClippingKeepsTheCallersClipRegion)
{
    RecordingCanvas canvas;
    const QRegion callers = Canvas::RectRegion(Rect(0, 0, 1000, 1000));
    canvas.SelectClipRegion(callers);
    library.Draw_Pattern(canvas, MakePatternRec(1, 1.0, clWhite, clBlue, 1), Rect(100, 100, 200, 200), false, true);
    for (const TCanvasRecord &record : canvas.Records()) {
        ASSERT_TRUE(record.State.Clip.has_value());
        // The filled box lies wholly inside the caller's region, so what the two have in common is
        // the box itself.
        EXPECT_EQ(record.State.Clip->boundingRect(), QRect(100, 100, 100, 100));
    }
    ASSERT_TRUE(canvas.ClipRegion().has_value());
    EXPECT_EQ(*canvas.ClipRegion(), callers);

    RecordingCanvas plain;
    library.Draw_QD_Pattern(plain, MakePatternRec(1, 1.0, clWhite, clBlue, 1), Rect(100, 100, 200, 200), false, true);
    // Where no clip was set before, none may remain afterwards.
    EXPECT_FALSE(plain.ClipRegion().has_value());
}

TEST_F(PatternFill, CompiledLogFillsUseTheCompileResolution)
{
    ScreenMetrics::setScreenPpi(144);
    RecordingCanvas screen(144);
    library.Draw_Pattern(screen, MakePatternRec(1, 1.0, clWhite, clBlue, 1), Rect(0, 0, 100, 100), false, true);
    EXPECT_EQ(TileBoxes(screen, clBlue).front().Width(), 43);  // 1500 x 144 x 0.1 / 500 = 43.2
    RecordingCanvas log(144);
    library.Draw_QD_Pattern(log, MakePatternRec(1, 1.0, clWhite, clBlue, 1), Rect(0, 0, 100, 100), false, true);
    // 29 is the tile at 96 dpi, although the screen and this canvas are both at 144.
    EXPECT_EQ(TileBoxes(log, clBlue).front().Width(), 29);
}

}  // namespace
