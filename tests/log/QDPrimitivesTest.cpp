// The object base's geometry and the drawing primitives on the recording canvas.

#include "log/QDBaseList.h"
#include "log/QDPrimitives.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"

#include "log/LogTestSupport.h"
#include "log/QDStreamBytes.h"

namespace {

// The fixture draws at 96 pixels to 1000 object units, so an edge at 1000 units comes out at pixel
// 96. SetRect, AddPoint and MouseOn take units; MouseInHandle, FindItem, MoveItems, Resize and
// InRect take pixels. Mixing the two gives coordinates that look plausible but miss.
class Primitives : public LogTest {
protected:
    // Must stay above the two references: members are initialised in order of declaration, and
    // both references bind to parts of rd.
    RecordingDraw rd;
    RecordingCanvas &canvas = rd.canvas;
    TQDDraw &draw = rd.draw;

    // The result points into the canvas's own records, so fetch it again after canvas.Clear().
    std::vector<const TCanvasRecord *> Kind(TShapeKind kind) const { return canvas.Shapes(kind); }
    std::vector<const TSmoothOp *> Smooth() const
    {
        std::vector<const TSmoothOp *> ops;
        for (const TCanvasRecord &r : canvas.Records())
            if (const TSmoothOp *op = r.As<TSmoothOp>())
                ops.push_back(op);
        return ops;
    }
};

// ---------------------------------------------------------------------------
// Object base

TEST_F(Primitives, SetRectNormalisesAndGivesEmptySidesAnInchTenth)
{
    // Top and bottom arrive exchanged (500, 200) and are sorted. Left and right are both 100, an
    // empty width, so the right edge becomes 100 + 96 = 196.
    TQDRectangle r;
    r.SetRect({100, 500, 100, 200});
    EXPECT_EQ(r.BoundRect(), (TRect{100, 200, 196, 500}));
    ASSERT_EQ(r.Handles().Count(), 8);
    // Handles run clockwise from the upper left corner: index 1 is the middle of the top edge, x =
    // (100 + 196) / 2 = 148, and index 7 the middle of the left edge.
    EXPECT_EQ(r.Handles()[1].XY(), (TPoint{148, 200}));
    EXPECT_EQ(r.Handles()[7].position, hpLeft);
    r.Move(10, -10);
    EXPECT_EQ(r.Handles()[0].XY(), (TPoint{110, 190}));
}

TEST_F(Primitives, HandlesAreFivePixelsEachWayAndHitWithinFiftyTwoUnits)
{
    EXPECT_EQ(HandleSize(), 5);
    // 5 pixels x 1000 / 96 = 52.08, rounded to 52.
    EXPECT_EQ(HandleSizeUnits(), 52);
    TQDRectangle r;
    r.SetRect({1000, 1000, 2000, 2000});
    r.SetSelected(true);
    r.Draw(draw);
    const auto rects = Kind(TShapeKind::Rectangle);
    // The rectangle itself comes first, then its eight handles, so rects[1] is the upper left
    // handle.
    ASSERT_EQ(rects.size(), 1u + 8u);
    EXPECT_EQ(rects[1]->As<TShapeOp>()->Box(), (TRect{96 - 5, 96 - 5, 96 + 5, 96 + 5}));

    // The hit area reaches 52 units beyond the bounds and is half open: 1000 - 52 = 948 still
    // hits, while 2000 + 52 = 2052 no longer does.
    EXPECT_TRUE(r.MouseOn(948, 1000, draw));
    EXPECT_FALSE(r.MouseOn(947, 1000, draw));
    EXPECT_TRUE(r.MouseOn(2051, 2051, draw));
    EXPECT_FALSE(r.MouseOn(2052, 1500, draw));
    EXPECT_TRUE(r.MouseInHandle(96, 96, draw));
    EXPECT_EQ(r.AssignCursor(96, 96, draw), QDCursor::SizeNWSE);
    EXPECT_EQ(r.AssignCursor(144, 96, draw), QDCursor::SizeNS);
    // Pixel 120 is 1250 units, inside the rectangle but on no handle, so the cursor offers a drag
    // rather than a resize.
    EXPECT_EQ(r.AssignCursor(120, 120, draw), QDCursor::Drag);
}

TEST_F(Primitives, FindItemAnswersTheFirstObjectInListOrder)
{
    TQDBaseList list(true);
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_unique<TQDRectangle>();
        r->SetRect({0, 0, 1000, 1000});
        list.Add(std::move(r));
    }
    // Both rectangles cover the point, and the one added first is returned.
    EXPECT_EQ(list.FindItem(48, 48, draw), 0);
    // Pixel 500 is about 5208 units, beyond both rectangles. Read as units it would lie inside
    // them.
    EXPECT_EQ(list.FindItem(500, 500, draw), -1);
    list.MoveItems(draw, 96, 0);
    EXPECT_EQ(list.Items(1)->BoundRect().Left, 1000);
}

TEST_F(Primitives, ResizingByAHandleMovesItsEdgesOnly)
{
    TQDRectangle r;
    r.SetRect({0, 0, 1000, 1000});
    // The hit test also picks the handle that the resize below works on, so it has to come before
    // StartResize.
    ASSERT_TRUE(r.MouseInHandle(96, 96, draw));  // lower right
    r.StartResize(draw);
    // The arguments are a pixel offset, not a position: 96 pixels add 1000 units to the right edge
    // and 48 add 500 to the bottom, giving 2000 and 1500. Left and top stay at 0.
    r.Resize(96, 48, draw);
    r.EndResize(draw);
    EXPECT_EQ(r.BoundRect(), (TRect{0, 0, 2000, 1500}));
    // Every band drawn inverts, so erasing draws it again.
    for (const TCanvasRecord *band : Kind(TShapeKind::Rectangle))
        EXPECT_EQ(band->State.Pen.Mode, pmNotXor);
    // The first band, the same band again to erase it, and the band at the new size.
    EXPECT_EQ(Kind(TShapeKind::Rectangle).size(), 3u);
}

// ---------------------------------------------------------------------------
// Rectangles and line routines

TEST_F(Primitives, RectangleFillsByItsFillType)
{
    TQDRectangle r;
    r.SetRect({0, 0, 1000, 500});
    r.SetBrushStyle(bsCross);
    r.SetBrushColor(clRed);
    const struct {
        TQDFillType type;
        TBrushStyle expected;
    } cases[] = {{TQDFillType::ftStock, bsCross}, {TQDFillType::ftNone, bsClear}, {TQDFillType::ftBitmap, bsFDiagonal}};
    // A picture fill keeps the brush it finds, here bsFDiagonal, while the stock fill sets the
    // rectangle's own brush and no fill sets a clear one. Starting with a foreign brush shows
    // which types replace it.
    for (const auto &c : cases) {
        canvas.Clear();
        SetCanvasBrush(canvas, bsFDiagonal, clBlue);  // what a picture fill left behind
        r.SetFillType(c.type);
        r.Draw(draw);
        const auto rects = Kind(TShapeKind::Rectangle);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0]->State.Brush.Style, c.expected) << int(c.type);
        EXPECT_EQ(rects[0]->As<TShapeOp>()->Box(), (TRect{0, 0, 96, 48}));
    }
    // Out of view: nothing.
    canvas.Clear();
    draw.SetViewRect({5000, 5000, 6000, 6000});
    r.Draw(draw);
    EXPECT_TRUE(canvas.Records().empty());
}

TEST_F(Primitives, WavyLinesAreSineWavesUnlessTooSmall)
{
    TQDRectangle r;
    canvas.Pen() = {clBlue, 1, psSolid};
    r.DrawWavyLine(draw, 10, 20, 110, 30, 3.0);
    // The end points are put in one order before the wave is computed, so the direction of drawing
    // does not shift its phase.
    r.DrawWavyLine(draw, 110, 30, 10, 20, 3.0);  // end points exchanged: the same wave
    auto waves = Smooth();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0]->Points, waves[1]->Points);
    EXPECT_EQ(waves[0]->Points.size(), 120u);  // 100 px * 12 / 10
    EXPECT_FLOAT_EQ(float(waves[0]->Points[0].x()), 10.f);
    // The samples stop short of the end point: the last x stays below 110.
    EXPECT_LT(waves[0]->Points.back().x(), 110.0);

    canvas.Clear();
    r.DrawWavyLine(draw, 50, 0, 50, 100, 3.0);  // vertical
    r.DrawWavyLine(draw, 0, 0, 1, 0, 3.0);      // too short for two points
    r.DrawWavyLine(draw, 0, 0, 100, 0, 1e-7);   // no amplitude
    EXPECT_TRUE(Smooth().empty());
    // Each of the three calls falls back to one plain line, so the connection is still drawn where
    // a wave cannot be.
    EXPECT_EQ(Kind(TShapeKind::Line).size(), 3u);
}

// ---------------------------------------------------------------------------
// Lines, arrows, polygons

TEST_F(Primitives, LineOfOneVertexNeitherDrawsNorIsStored)
{
    TQDLine line;
    line.AddPoint(100, 100);
    line.Draw(draw);
    EXPECT_TRUE(canvas.Records().empty());
    // Save reports false and writes no byte, so a line that is still unfinished leaves no trace in
    // the stream.
    EXPECT_TRUE(WriteBytes([&](TQDWriter &w) { EXPECT_FALSE(line.Save(w)); }).isEmpty());
}

TEST_F(Primitives, LoadedLineWidensItsStoredBoundByEveryVertex)
{
    // Written by hand without a leading class name, because Load expects that to have been read
    // already.
    const QByteArray bytes = WriteBytes([](TQDWriter &w) {
        w.SaveRect(TQDFlag::qdBoundRect, {-50, -50, -40, -40});
        w.SaveVertice(TQDFlag::qdVertice, {0, 0});
        w.SaveVertice(TQDFlag::qdVertice, {10, 20});
        w.SaveFlag(TQDFlag::qdEnd);
    });
    TQDLine line;
    ReadFrom(bytes, [&](TQDReader &r) { return line.Load(r); });
    EXPECT_EQ(line.Count(), 2);
    // The stored rectangle is kept and extended, not recomputed from the vertices: they alone
    // would give 0, 0, 10, 20.
    EXPECT_EQ(line.BoundRect(), (TRect{-50, -50, 10, 20}));
}

TEST_F(Primitives, ThinAndSolidLinesArePolylinesWideDashedOnesSmooth)
{
    TQDLine line;
    line.AddPoint(0, 0);
    line.AddPoint(1000, 1000);
    line.Pen() = {clRed, 1, psDash};
    line.Draw(draw);
    line.Pen() = {clRed, 3, psDash};
    line.Draw(draw);
    // The canvas is not cleared between the two draws, so one polyline and one smooth line show
    // that each pen took its own route.
    ASSERT_EQ(Kind(TShapeKind::Polyline).size(), 1u);
    EXPECT_EQ(Kind(TShapeKind::Polyline)[0]->State.Brush.Style, bsClear);
    ASSERT_EQ(Smooth().size(), 1u);
    EXPECT_EQ(Smooth()[0]->Pen.Style, psDash);
    EXPECT_EQ(Smooth()[0]->Pen.Width, 3.0);
}

TEST_F(Primitives, LinesAreHitOnTheirSegmentsArrowsInTheirBounds)
{
    TQDLine line;
    line.AddPoint(0, 0);
    line.AddPoint(1000, 1000);
    EXPECT_TRUE(line.MouseOn(500, 500, draw));
    // The point lies inside the line's bounds but far from the diagonal, which is why the line is
    // missed and the arrow below, tested by its bounds, is hit.
    EXPECT_FALSE(line.MouseOn(900, 100, draw));
    EXPECT_TRUE(line.InRect({90, 90, 100, 100}, draw));
    // This pixel rectangle overlaps the line's bounds, 0 to 96 each way, but the diagonal does not
    // pass through it.
    EXPECT_FALSE(line.InRect({0, 90, 10, 100}, draw));
    TQDArrow arrow;
    arrow.AddPoint(0, 0);
    arrow.AddPoint(1000, 1000);
    EXPECT_TRUE(arrow.MouseOn(900, 100, draw));
}

TEST_F(Primitives, ArrowHeadsSitOnTheFirstTwoVerticesOnly)
{
    TQDArrow arrow;
    arrow.AddPoint(0, 0);
    arrow.AddPoint(1000, 0);
    arrow.AddPoint(1000, 1000);
    arrow.HeadAngle = 60;
    arrow.HeadSize = 250;  // 24 px
    arrow.BiDirectional = true;
    arrow.SetBrushStyle(bsSolid);
    arrow.Draw(draw);
    const auto shafts = Kind(TShapeKind::Polyline);
    ASSERT_EQ(shafts.size(), 1u);
    EXPECT_EQ(shafts[0]->As<TShapeOp>()->Points.size(), 3u);
    const auto heads = Kind(TShapeKind::Polygon);
    ASSERT_EQ(heads.size(), 2u);
    // The middle point of a head is its tip. The first head sits on the second vertex, the other,
    // drawn for BiDirectional, on the first vertex; the third vertex gets none.
    EXPECT_EQ(heads[0]->As<TShapeOp>()->Points[1], (TPoint{96, 0}));
    EXPECT_EQ(heads[1]->As<TShapeOp>()->Points[1], (TPoint{0, 0}));
    // Head corners lie the head size away from the tip, half the angle each side.
    const TPoint corner = heads[0]->As<TShapeOp>()->Points[0];
    // 250 units are 24 pixels; the tolerance of one pixel allows for corners rounded to whole
    // pixels.
    EXPECT_NEAR(std::hypot(corner.X - 96, corner.Y), 24.0, 1.0);

    canvas.Clear();
    arrow.SetBrushStyle(bsCross);  // a filled style without a solid brush: stick heads
    arrow.Draw(draw);
    EXPECT_TRUE(Kind(TShapeKind::Polygon).empty());
    // The shaft and two open heads, each now a polyline of its own.
    EXPECT_EQ(Kind(TShapeKind::Polyline).size(), 3u);
}

TEST_F(Primitives, PolygonsDrawByTheirFill)
{
    TQDPolygon polygon;
    polygon.AddPoint(0, 0);
    polygon.AddPoint(1000, 0);
    polygon.AddPoint(1000, 1000);
    polygon.FillType = TQDFillType::ftBitmap;
    polygon.Draw(draw);
    // A bitmap fill draws neither interior nor outline here.
    EXPECT_TRUE(canvas.Records().empty());

    polygon.FillType = TQDFillType::ftNone;  // an open outline
    polygon.Draw(draw);
    EXPECT_TRUE(Kind(TShapeKind::Polygon).empty());
    ASSERT_EQ(Kind(TShapeKind::Polyline).size(), 1u);
    // Three points for three vertices: the outline does not return to its start.
    EXPECT_EQ(Kind(TShapeKind::Polyline)[0]->As<TShapeOp>()->Points.size(), 3u);

    canvas.Clear();
    polygon.FillType = TQDFillType::ftStock;
    polygon.SetBrushStyle(bsSolid);
    polygon.SetBrushColor(clLime);
    polygon.Draw(draw);
    ASSERT_EQ(Kind(TShapeKind::Polygon).size(), 1u);
    // The stock fill paints the interior alone; the clear pen keeps the polygon from adding an
    // outline.
    EXPECT_EQ(Kind(TShapeKind::Polygon)[0]->State.Pen.Style, psClear);
    EXPECT_EQ(Kind(TShapeKind::Polygon)[0]->State.Brush.Color, clLime);

    EXPECT_TRUE(polygon.MouseOn(900, 500, draw));
    EXPECT_FALSE(polygon.MouseOn(100, 900, draw));  // in the bounds, outside the shape
}

TEST_F(Primitives, PatternFilledPolygonIsClippedToItsShape)
{
    TPatternList patterns;
    FillPatternLibrary(patterns);
    // Only the address is handed over, so the list has to outlive the Draw call below.
    draw.PatternList = &patterns;
    draw.PattFactor = 1.0;
    TQDPolygon polygon;
    polygon.AddPoint(0, 0);
    polygon.AddPoint(2000, 0);
    polygon.AddPoint(0, 2000);
    polygon.FillType = TQDFillType::ftHalvorix;
    polygon.HXPattern = MakePatternRec(1, 1.0, clYellow, clBlue, 0);
    polygon.Draw(draw);
    // The triangle covers x + y up to 192 pixels. Pixel 10, 10 lies inside it, while 180, 180 lies
    // inside its bounds but outside the shape, so a clip to the bounds alone would not pass.
    bool clipped = false;
    for (const TCanvasRecord &r : canvas.Records())
        if (r.State.Clip && r.State.Clip->contains(QPoint(10, 10)) && !r.State.Clip->contains(QPoint(180, 180)))
            clipped = true;
    EXPECT_TRUE(clipped);
    EXPECT_FALSE(canvas.ClipRegion().has_value());  // the clip before is back
}

TEST_F(Primitives, PolygonFillIsStored)
{
    TQDPolygon polygon;
    polygon.AddPoint(0, 0);
    polygon.AddPoint(10, 0);
    polygon.AddPoint(0, 10);
    polygon.FillType = TQDFillType::ftStock;
    polygon.HXPattern = MakePatternRec(5, 1.0, 0, 0, 3);
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) {
        polygon.Save(w);
        // Save does not close the record; the caller writes the end flag at which Load stops.
        w.SaveFlag(TQDFlag::qdEnd);
    });
    TQDPolygon back;
    ReadFrom(bytes, [&](TQDReader &r) {
        // Save puts the class name first, and Load starts after it, so the name has to be consumed
        // here.
        r.ReadString();  // the class name
        return back.Load(r);
    });
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.FillType, TQDFillType::ftStock);
    EXPECT_EQ(back.HXPattern, MakePatternRec(5, 1.0, 0, 0, 3));
}

TEST_F(Primitives, DraggingAVertexMovesOnlyThatVertex)
{
    TQDPolygon polygon;
    polygon.AddPoint(0, 0);
    polygon.AddPoint(1000, 0);
    polygon.AddPoint(1000, 1000);
    ASSERT_TRUE(polygon.MouseInHandle(96, 0, draw));
    polygon.StartResize(draw);
    // Vertex 1 was picked by the hit test at pixel 96, 0. The offset of 48 pixels lowers it by 500
    // units, from 1000, 0 to 1000, 500.
    polygon.Resize(0, 48, draw);
    polygon.EndResize(draw);
    EXPECT_EQ(polygon.Vertex(1), (TPoint{1000, 500}));
    EXPECT_EQ(polygon.Vertex(2), (TPoint{1000, 1000}));
    // The band: the two edges meeting at the vertex, drawn, erased, drawn.
    const auto bands = Kind(TShapeKind::Polyline);
    ASSERT_EQ(bands.size(), 3u);
    // The vertex and its two neighbours; the edge between the neighbours does not move and is left
    // out.
    EXPECT_EQ(bands[0]->As<TShapeOp>()->Points.size(), 3u);
}

}  // namespace
