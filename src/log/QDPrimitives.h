#pragma once
// The drawing primitives of the compiled log.
//
// TQDRectangle, a rectangle with a fill and an outline, is the base of every
// body column and every header and footer object; it also offers the line
// routines they draw with (DrawLine, DrawRect, DrawWavyLine), all in device
// pixels. The free-form primitives (lines, polylines, polygons, arrows) keep
// their vertices as the object's handles; TQDTextRect, TQDText and TQDSymbol
// draw and store exactly like TQDRectangle under their own kinds.

#include "log/QDGraphics.h"
#include "shell/TypeDefs.h"

#include <vector>

class TQDRectangle : public TQDBase {
public:
    TQDRectangle();
    QString ClassName() const override { return QStringLiteral("TQDRectangle"); }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // A straight line in the canvas pen's style, colour and width (the
    // program's own dashes), pixels.
    void DrawLine(TQDDraw &draw, int x1, int y1, int x2, int y2) const;
    // The outline of r in the canvas pen, one dash phase round it.
    void DrawRect(TQDDraw &draw, const TRect &r) const;
    // The line as a sine wave of the amplitude (screen pixels); straight when
    // the amplitude or the line is too small.
    void DrawWavyLine(TQDDraw &draw, int x1, int y1, int x2, int y2, double waveAmp) const;

    TQDFillType FillType() const { return FFillType; }
    void SetFillType(TQDFillType type) { FFillType = type; }
    const Pattern_Rec &HXPattern() const { return FHXPattern; }
    void SetHXPattern(const Pattern_Rec &pattern) { FHXPattern = pattern; }

protected:
    // The fill pattern scaled to the context's device.
    Pattern_Rec DevicePattern(const TQDDraw &draw, const Pattern_Rec &pattern) const;
    void DrawSelectionHandles(TQDDraw &draw) const;

    TQDFillType FFillType = TQDFillType::ftNone;
    Pattern_Rec FHXPattern;
};

class TQDLine : public TQDBase {
public:
    TQDLine();
    QString ClassName() const override { return QStringLiteral("TQDLine"); }

    // The vertices in units.
    int Count() const { return FHandles.Count(); }
    TPoint Vertex(int i) const { return FHandles[i].XY(); }
    // Appends a vertex and widens the bound rectangle to hold it.
    void AddPoint(int x, int y);
    void ScaleVertices(const TQDDraw &draw);
    // The open polyline through the scaled vertices in the object's pen.
    void DrawVertices(TQDDraw &draw);

    void UpdateHandles() override;
    void Draw(TQDDraw &draw) override;
    void DrawRubber(TQDDraw &draw, int dx, int dy) override;
    void StartResize(TQDDraw &draw) override;
    void Resize(int dx, int dy, TQDDraw &draw) override;
    void EndResize(TQDDraw &draw) override;
    bool MouseOn(int unitX, int unitY, TQDDraw &draw) override;
    bool InRect(const TRect &mouseRect, TQDDraw &draw) override;
    // A line of fewer than two vertices is not stored at all.
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    std::vector<TPoint> LocalPts;  // the vertices in pixels, rebuilt for every drawing

protected:
    // Strokes LocalPts with the canvas pen: thin or solid lines as they are,
    // wide dashed ones antialiased so that they keep their dashes.
    void StrokeLocalPts(TQDDraw &draw) const;
    // The band of a vertex drag: some vertices in pixels, one of them the active one.
    void StartBand(TQDDraw &draw, std::vector<int> vertices);
    void RubberEdge(TQDDraw &draw, int from, int to, int dx, int dy) const;

    std::vector<int> m_bandVertices;  // vertex indexes of the band's points
    int m_bandActive = -1;            // index into LocalPts of the dragged point

private:
    void DrawBand(TQDDraw &draw) const;
};

class TQDArrow : public TQDLine {
public:
    TQDArrow();
    QString ClassName() const override { return QStringLiteral("TQDArrow"); }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    // One head at LocalPts[tip] pointing away from LocalPts[other]; size in pixels.
    void DrawHead(TQDDraw &draw, int tip, int other, int size) const;

    THeadStyle HeadStyle = THeadStyle::hsFilled;
    int HeadAngle = 0;  // the full opening angle, degrees
    bool BiDirectional = false;
    int HeadSize = 0;  // units
};

class TQDPolyline : public TQDLine {
public:
    TQDPolyline();
    QString ClassName() const override { return QStringLiteral("TQDPolyline"); }
    void StartResize(TQDDraw &draw) override;
};

// Stored as a polyline followed by its fill (as a rectangle stores it); a
// polygon saved without its fill loads with none.
class TQDPolygon : public TQDPolyline {
public:
    TQDPolygon();
    QString ClassName() const override { return QStringLiteral("TQDPolygon"); }

    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    void Draw(TQDDraw &draw) override;
    void DrawRubber(TQDDraw &draw, int dx, int dy) override;
    void StartResize(TQDDraw &draw) override;
    bool MouseOn(int unitX, int unitY, TQDDraw &draw) override;
    void DrawStockFill(TQDDraw &draw);
    void DrawPatternFill(TQDDraw &draw);

    TQDFillType FillType = TQDFillType::ftNone;
    Pattern_Rec HXPattern;
};

class TQDTextRect : public TQDRectangle {
public:
    TQDTextRect();
    QString ClassName() const override { return QStringLiteral("TQDTextRect"); }
};

class TQDText : public TQDTextRect {
public:
    TQDText();
    QString ClassName() const override { return QStringLiteral("TQDText"); }
    bool MouseOn(int, int, TQDDraw &) override { return false; }
};

class TQDSymbol : public TQDRectangle {
public:
    TQDSymbol();
    QString ClassName() const override { return QStringLiteral("TQDSymbol"); }
};

// Sets a plain brush (no bitmap pattern) on a canvas.
void SetCanvasBrush(Canvas &canvas, TBrushStyle style, TColor color);
