/*
 * These tests build patterns from vertices and check how their elements are measured, hit,
 * selected, resized, scaled and drawn. AddGraphic hands each element to its pattern and returns a
 * plain pointer, which the test then uses to call the element directly. Drawing tests give the
 * pattern a RecordingCanvas, call Draw, and read the recorded shapes back with their points, pen
 * and brush. Coordinates in a pattern grow upwards and canvas coordinates downwards, so expected y
 * values come out flipped.
 */
#include "ResourceTestSupport.h"

#include "platform/XmlDoc.h"

#include "support/RecordingCanvas.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"

#include <gtest/gtest.h>

namespace {

// The points go in before Add, while the element is still held here. Ownership then passes to the
// pattern, so the returned pointer is only borrowed and must not be used once the element is
// deleted or the pattern is gone.
template <class Kind>
Kind *AddGraphic(TPattern &pattern, std::initializer_list<TPoint> vertices)
{
    auto graphic = std::make_unique<Kind>(&pattern);
    for (TPoint p : vertices)
        graphic->AddPoint(p);
    return static_cast<Kind *>(pattern.Add(std::move(graphic)));
}

// The pointers are borrowed from the canvas, which has to outlive the returned vector.
std::vector<const TShapeOp *> ShapesOf(const RecordingCanvas &canvas, TShapeKind kind)
{
    std::vector<const TShapeOp *> shapes;
    for (const TCanvasRecord *record : canvas.Shapes(kind))
        shapes.push_back(record->As<TShapeOp>());
    return shapes;
}

class PatGraphics : public ResourceTest {};

TEST_F(PatGraphics, VertexAccessIsRangeChecked)
{
    TPattern pattern;
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {100, 200}});
    EXPECT_EQ(line->Vertices(1), Point(100, 200));
    // With two vertices, 2 is the first index past the end and -1 the last one before the start.
    // Reading and writing must refuse the same indices.
    for (int bad : {-1, 2, 1000}) {
        EXPECT_THROW(line->Vertices(bad), Exception) << bad;
        EXPECT_THROW(line->SetVertices(bad, {1, 1}), Exception) << bad;
    }
    line->SetVertices(0, {5, 6});
    EXPECT_EQ(line->Vertices(0), Point(5, 6));
    EXPECT_THROW(pattern.Items(1), Exception);
}

TEST_F(PatGraphics, AddPointWidensTheElementAndThePattern)
{
    TPattern pattern;
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{-50, 300}, {700, -10}});
    // Size is measured from the origin, not from the smallest vertex: x runs from -50 to 700, yet
    // the width is 700 and not 750.
    EXPECT_EQ(line->Size(), Point(700, 300));
    EXPECT_EQ(pattern.Size, Point(700, 300));
    EXPECT_EQ(line->BoundsRect(), Rect(-50, 300, 700, -10));  // Top is the larger y
    // The x values become -850 and -100. Both are below zero, so the width falls to 0 instead of
    // turning negative.
    line->Move(-800, 0);
    EXPECT_EQ(line->Size(), Point(0, 300));  // rebuilt from the moved vertices
    // An element without vertices has no bounds and reports -1 on all four sides.
    EXPECT_EQ(TPatLine(nullptr).BoundsRect(), Rect(-1, -1, -1, -1));
}

TEST_F(PatGraphics, FindPointTakesTheNearestWithinTheDistance)
{
    TPattern pattern;
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {100, 0}, {100, 0}});
    // Vertices 1 and 2 coincide, about 11 away from the point, so the lower index wins.
    EXPECT_EQ(line->FindPoint(90, 5, 20), 1);  // the first of equals
    // Vertex 0 is exactly 40 away, which shows that the limit itself still counts.
    EXPECT_EQ(line->FindPoint(40, 0, 40), 0);
    EXPECT_EQ(line->FindPoint(50, 50, 20), -1);
    EXPECT_EQ(TPatLine(nullptr).FindPoint(0, 0, 1000), -1);
}

TEST_F(PatGraphics, HitOfEllipsesAndRectanglesNamesTheCorner)
{
    TPattern pattern;
    TPatRect *rect = AddGraphic<TPatRect>(pattern, {{100, 100}, {500, 400}});
    struct Case {
        TPoint at;
        int code;
    };
    // The outline is widened by 20 on each side: x = 80 still hits a left edge at 100, x = 79 does
    // not. Codes 1 to 4 name the corners low x/low y, low x/high y, high x/high y and high x/low
    // y; 0 is a hit away from the corners and -1 a miss.
    for (const Case &c : {Case{{80, 250}, 0}, Case{{79, 250}, -1}, Case{{90, 410}, 2}, Case{{90, 95}, 1},
                          Case{{510, 420}, 3}, Case{{510, 95}, 4}, Case{{300, 250}, 0}, Case{{300, 421}, -1}}) {
        EXPECT_EQ(rect->Hit(c.at.X, c.at.Y), c.code) << c.at.X << "," << c.at.Y;
        // For these shapes SelectVtx holds the same code that Hit returns, whereas for lines it is
        // one less.
        EXPECT_EQ(rect->SelectVtx, c.code);
    }
}

TEST_F(PatGraphics, HitOfLinesNamesTheVertex)
{
    TPattern pattern;
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {1000, 0}, {1000, 1000}});
    // A line returns the vertex index plus one, since 0 already means a hit between vertices.
    // SelectVtx keeps the plain index: 2 and 1 for a vertex, 0 and -1 for the stroke, -1 and -2
    // for a miss.
    EXPECT_EQ(line->Hit(1010, 5), 2);
    EXPECT_EQ(line->SelectVtx, 1);
    EXPECT_EQ(line->Hit(500, 20), 0);
    EXPECT_EQ(line->SelectVtx, -1);
    EXPECT_EQ(line->Hit(500, -21), -1);
    EXPECT_EQ(line->SelectVtx, -2);
    EXPECT_EQ(pattern.FindGraphic(500, 20), line);
    EXPECT_FALSE(pattern.Inside(500, -21));
}

TEST_F(PatGraphics, ClickSelectsALineWithinTwiceTheTriangleArea)
{
    TPattern pattern;
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {1000, 0}});
    EXPECT_TRUE(line->InsideRect(Rect(500, 10, 500, 10)));  // 10 x 1000 = 10000
    // 11 x 1000 = 11000 is already too much, so the limit sits between this and the 10000 above.
    EXPECT_FALSE(line->InsideRect(Rect(500, 11, 500, 11)));
    EXPECT_FALSE(line->InsideRect(Rect(1100, 0, 1100, 0)));     // beyond the segment's x range
    // The band covers x 900 to 1200 and y -100 to 100. It holds the vertex at 1000 but not the one
    // at 0, so a band need not enclose the whole line.
    EXPECT_TRUE(line->InsideRect(Rect(900, 100, 1200, -100)));  // a band over its end
}

TEST_F(PatGraphics, SelectionByPointTakesTheTopMostOnly)
{
    TPattern pattern;
    TPatRect *lower = AddGraphic<TPatRect>(pattern, {{0, 0}, {1000, 1000}});
    TPatRect *upper = AddGraphic<TPatRect>(pattern, {{500, 500}, {1500, 1500}});
    // This list only borrows elements that belong to the other pattern.
    TPattern select(nullptr, false);
    // The point lies in both rectangles. A rectangle of no size acts as a click and takes only the
    // one added last, which is on top.
    EXPECT_EQ(pattern.FindSelection(Rect(700, 700, 700, 700), select, false), 1);
    EXPECT_EQ(select.Items(0), upper);
    EXPECT_TRUE(upper->Selected());
    // The band covers both elements. The upper one, selected by the click before, is not counted
    // twice.
    EXPECT_EQ(pattern.FindSelection(Rect(-10, 2000, 2000, -10), select, false), 2);
    EXPECT_TRUE(lower->Selected());

    // The highest index is the top-most element. The upper rectangle was selected first and the
    // lower one second, so the lower one ends at index 1.
    select.ChangeZOrder(false);  // both to the front, in selection order
    EXPECT_EQ(pattern.Items(1), lower);
    select.ClearSelected();
    EXPECT_EQ(select.Count(), 0);
    EXPECT_EQ(pattern.Count(), 2);  // a selection list never frees
    EXPECT_FALSE(upper->Selected());

    // After the reordering the lower rectangle is on top, so this click picks it and the deletion
    // removes it from the owning pattern. Its pointer must not be used from here on.
    pattern.FindSelection(Rect(700, 700, 700, 700), select, false);
    EXPECT_EQ(select.DeleteSelected(), 1);
    EXPECT_EQ(pattern.Count(), 1);
    EXPECT_EQ(pattern.Items(0), upper);  // the top-most one at the point went
}

TEST_F(PatGraphics, ResizeMovesTheHandleAndSnapsToTheGrid)
{
    TPattern pattern;
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {1000, 0}});
    // Resize moves the vertex named by SelectVtx, and -1 names none.
    line->SelectVtx = -1;
    line->Resize(50, 50, false);
    EXPECT_EQ(line->Vertices(1), Point(1000, 0));  // no handle: nothing moves
    // Called for its side effect: it sets SelectVtx to 1, the handle that the next Resize moves.
    line->Hit(1000, 0);
    // The shift of 155 counts as 100 and that of 249 as 200. Snapping goes down to the grid, as
    // rounding to the nearest step would have given x = 1200.
    line->Resize(155, 249, true);
    EXPECT_EQ(line->Vertices(1), Point(1100, 200));
    EXPECT_EQ(pattern.Size, Point(1100, 200));

    TPatCircle *circle = AddGraphic<TPatCircle>(pattern, {{100, 100}, {500, 400}});
    // A corner code here, not a vertex index. The top-left corner takes its x from vertex 0 and
    // its y from vertex 1, so the shift changes one coordinate in each: 100 - 50 = 50 and 400 + 50
    // = 450.
    circle->SelectVtx = 2;  // top-left
    circle->Resize(-50, 50, false);
    EXPECT_EQ(circle->Vertices(0), Point(50, 100));
    EXPECT_EQ(circle->Vertices(1), Point(500, 450));

    TPatCircle *flipped = AddGraphic<TPatCircle>(pattern, {{500, 100}, {100, 400}});
    // Each axis is sorted by itself. Only the x values are swapped here, as the y values are
    // already in order.
    flipped->AdjustVertices();
    EXPECT_EQ(flipped->Vertices(0), Point(100, 100));
    EXPECT_EQ(flipped->Vertices(1), Point(500, 400));
}

TEST_F(PatGraphics, ScaledVerticesRoundHalvesToEven)
{
    TPattern pattern;
    AddGraphic<TPatLine>(pattern, {{0, 0}, {1000, 500}});
    // The box's Right carries the tile width (30), not a coordinate.
    const TRect box{10, 100, 30, 150};
    // The pattern is 1000 x 500, so (500, 250) becomes x = 10 + 500 * 30 / 1000 = 25 and y = 150 -
    // 250 * 50 / 500 = 125.
    const TPoints points = pattern.ScaleVertices(box, {{500, 250}, {50, 0}, {150, 0}, {0, 500}}, false);
    EXPECT_EQ(points, (TPoints{{25, 125}, {12, 150}, {14, 150}, {10, 100}}));  // 1.5 -> 2, 4.5 -> 4
    // In the designer the pattern's own size does not count: 1500 units fill the 150 pixel box, so
    // 750 lands at 75. Scaled by the width of 1000, 1500 would have landed at 225.
    const TPoints designer = pattern.ScaleVertices({0, 0, 150, 150}, {{1500, 1500}, {750, 0}}, true);
    EXPECT_EQ(designer, (TPoints{{150, 0}, {75, 150}}));
}

TEST_F(PatGraphics, DrawsEachKindInTheOwnersColoursAndLineFactor)
{
    RecordingCanvas canvas;
    TPattern pattern(&canvas);
    pattern.Foreground = clRed;
    pattern.LineFactor = 2;
    TPatLine *straight = AddGraphic<TPatLine>(pattern, {{0, 0}, {1500, 1500}});
    straight->CatMull = true;  // two vertices are drawn straight anyway
    straight->LineWidth = 3;
    // With only two vertices a polygon is drawn as a polyline, hence two polylines and a single
    // polygon below.
    TPatPoly *twoPoint = AddGraphic<TPatPoly>(pattern, {{0, 1500}, {1500, 0}});
    TPatPoly *filled = AddGraphic<TPatPoly>(pattern, {{0, 0}, {750, 1500}, {1500, 0}});
    filled->FillStyle = bsSolid;
    AddGraphic<TPatCircle>(pattern, {{100, 100}, {110, 900}});  // 0.1 pixel wide: one pixel
    AddGraphic<TPatRect>(pattern, {{0, 0}, {1500, 1500}});
    (void)twoPoint;

    pattern.Draw({0, 0, 150, 150}, false);
    const auto polylines = canvas.Shapes(TShapeKind::Polyline);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{0, 150}, {150, 0}}));
    // The element's LineWidth of 3 times the pattern's LineFactor of 2.
    EXPECT_EQ(polylines[0]->State.Pen.Width, 6);
    EXPECT_EQ(polylines[0]->State.Pen.Color, clRed);
    EXPECT_EQ(polylines[1]->State.Pen.Width, 2);
    const auto polygons = canvas.Shapes(TShapeKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->State.Brush.Style, bsSolid);
    EXPECT_EQ(polygons[0]->State.Brush.Color, clRed);
    ASSERT_EQ(canvas.Shapes(TShapeKind::Ellipse).size(), 0u);
    bool pixel = false;
    // The vertex (100, 100) scales to 10 and, counted from the bottom, 150 - 10 = 140. Each pixel
    // record overwrites the result, so the last one decides.
    for (const TCanvasRecord &record : canvas.Records())
        if (const TPixelOp *op = record.As<TPixelOp>())
            pixel = op->At == Point(10, 140) && op->Color == clRed;
    EXPECT_TRUE(pixel);
    const auto rects = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->State.Brush.Style, bsClear);
}

TEST_F(PatGraphics, CatmullRomCurvePointsFollowTheCubic)
{
    TPatLine line(nullptr);
    for (TPoint p : {TPoint{0, 0}, TPoint{100, 100}, TPoint{200, 0}})
        line.AddPoint(p);
    const TPoints curve = line.CalculateCatmull();
    // Each of the n - 1 segments adds ten points and the final vertex one more: 10 * 2 + 1 = 21.
    ASSERT_EQ(curve.size(), 21u);  // 10 n - 9
    EXPECT_EQ(curve[0], Point(0, 0));
    EXPECT_EQ(curve[1], Point(10, 3));  // -200 t^3 + 300 t^2 at t = 0.1: 2.8
    EXPECT_EQ(curve[5], Point(50, 50));
    EXPECT_EQ(curve[10], Point(100, 100));
    EXPECT_EQ(curve[19], Point(190, 3));  // the reflected end point mirrors the start
    EXPECT_EQ(curve[20], Point(200, 0));

    TPatPoly poly(nullptr);
    for (TPoint p : {TPoint{0, 0}, TPoint{100, 100}, TPoint{200, 0}})
        poly.AddPoint(p);
    // The closing segment ends on the first point, which is already in the list, so it adds nine
    // points and not ten.
    EXPECT_EQ(poly.CalculateCatmull().size(), 30u);  // plus the closing segment's nine
}

TEST_F(PatGraphics, SmoothedLinesDrawOneElevenPointPolylinePerSegment)
{
    RecordingCanvas canvas;
    TPattern pattern(&canvas);
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {750, 1500}, {1500, 0}});
    line->CatMull = true;
    pattern.Draw({0, 0, 150, 150}, false);
    const auto polylines = ShapesOf(canvas, TShapeKind::Polyline);
    // Three vertices make two segments. Each polyline carries both its ends, so the vertex between
    // them appears in both.
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0]->Points.size(), 11u);
    EXPECT_EQ(polylines[0]->Points.front(), Point(0, 150));
    EXPECT_EQ(polylines[1]->Points.back(), Point(150, 150));
}

TEST_F(PatGraphics, SmoothedPolygonsShareOneBufferThatGrowsAndLogs)
{
    // Canvas and pattern are new on each call, so only the buffer held by the application context
    // carries over. The result is the number of points drawn, or -1 unless exactly one polygon was
    // recorded.
    auto drawPolygon = [](int vertices) {
        RecordingCanvas canvas;
        TPattern pattern(&canvas);
        TPatPoly *poly = AddGraphic<TPatPoly>(pattern, {});
        for (int i = 0; i < vertices; ++i)
            poly->AddPoint({i * 20, (i % 2) * 500});
        poly->CatMull = true;
        pattern.Draw({0, 0, 200, 200}, false);
        const auto polygons = ShapesOf(canvas, TShapeKind::Polygon);
        return polygons.size() == 1 ? int(polygons[0]->Points.size()) : -1;
    };
    LogCapture log;
    EXPECT_EQ(drawPolygon(50), 549);
    EXPECT_EQ(AppContext::instance().service<PatternSmoothingBuffer>().Capacity(), 549);
    EXPECT_FALSE(log.Contains(QStringLiteral("smoothing capacity")));
    // The drawn polygon has 11 n - 1 points: 549 for 50 vertices, 560 for 51. The one extra vertex
    // exceeds the capacity, which grows to 560 + 500 = 1060.
    EXPECT_EQ(drawPolygon(51), 560);
    EXPECT_EQ(AppContext::instance().service<PatternSmoothingBuffer>().Capacity(), 1060);
    EXPECT_TRUE(log.Contains(QStringLiteral("Pattern polygon smoothing capacity increased to 1060.")));
}

TEST_F(PatGraphics, DesignerDrawsHandlesOfSelectedElements)
{
    RecordingCanvas canvas;
    TPattern pattern(&canvas);
    TPatLine *line = AddGraphic<TPatLine>(pattern, {{0, 0}, {1500, 1500}, {1500, 0}});
    TPatCircle *circle = AddGraphic<TPatCircle>(pattern, {{0, 0}, {750, 750}});
    line->SetSelected(true);
    circle->SetSelected(true);
    pattern.Draw({0, 0, 150, 150}, true);
    const auto handles = ShapesOf(canvas, TShapeKind::FillRect);
    ASSERT_EQ(handles.size(), 7u);  // three vertices, four corners
    // The line comes first in the pattern, so this is its vertex (0, 0), drawn at (0, 150) with
    // four pixels to each side.
    EXPECT_EQ(handles[0]->Box(), Rect(-4, 146, 4, 154));
}

}  // namespace
