#pragma once
// Settings that a design column and the compiled column made from it share:
// THorzGrid, the vertical lines of a column's value scale; TVertGrid, the
// horizontal lines of its depth grid; TCurveLegend, the value labels of a curve
// column. Each copies itself, writes and reads its XML element, and draws.
// THorzGrid.DrawGrid draws in the design view and in compiled columns;
// TVertGrid.DrawGrid and TCurveLegend.DrawLegend draw design-view samples.
//
// Numbers in the XML elements are written with up to 9 decimals, at least one,
// and thousands separators ("10.0", "1,250.5"); read back, separators are
// ignored and a number that cannot be read becomes UnreadableNumber, which is
// kept as it is. The drawing routines treat such values (and any other absurd
// one) as "nothing to draw" instead of dividing by them or turning them into
// pixel positions.

#include "platform/Canvas.h"
#include "platform/XmlDoc.h"
#include "resources/XmlHelpers.h"

// What a number element that cannot be read gives.
inline constexpr double UnreadableNumber = -1.7E308;

class THorzGrid {
public:
    THorzGrid();

    // Copies the counts, the flags and each pen's style, colour and width (not
    // its wave amplitude).
    void CopyFrom(const THorzGrid &HG);
    // Appends "HORZGRID" to Node: PLOT, MIN, MAJ, MAJPEN, MINPEN, LINEAR.
    void SaveToXML(XmlElement Node) const;
    // Reads the "HORZGRID" element itself; fields without a child keep their values.
    void LoadFromXML(XmlElement Node);
    // Vertical lines from Rect.Top to Rect.Bottom for a scale from MinV to MaxV
    // across Rect; pen widths scaled from the screen to the canvas resolution.
    void DrawGrid(const TRect &Rect, Canvas &Canvas, double MinV, double MaxV, bool Lft2Rt) const;

    int min = 10;  // minor divisions across the column
    int maj = 5;   // major divisions across the column
    TldPen majPen;
    TldPen minPen;
    bool linear = true;
    bool plotted = false;
};

class TVertGrid {
public:
    TVertGrid();

    void CopyFrom(const TVertGrid &VG);
    // Appends "VERTGRID" to Node: PLOT, MIN, MAJ, MAJPEN, MINPEN.
    void SaveToXML(XmlElement Node) const;
    void LoadFromXML(XmlElement Node);
    // A schematic depth grid: Rect stands for four major intervals.
    void DrawGrid(const TRect &Rect, Canvas &Canvas) const;

    double min = 10.0;  // minor depth interval
    double maj = 50.0;  // major depth interval
    TldPen majPen;
    TldPen minPen;
    bool plotted = false;
};

class TCurveLegend {
public:
    // The font is the user's remembered default text font; making a legend
    // never changes that setting.
    TCurveLegend();

    void CopyFrom(const TCurveLegend &CL);
    // Appends "LEGEND" to Node: ENABLED, FONT, INTERVAL, LABELS, ANGLE,
    // TRANSPARENT, DECIMALS, ONCHANGE, OFFSET.
    void SaveToXML(XmlElement Node) const;
    void LoadFromXML(XmlElement Node);
    // A schematic row of value labels across Rect. With fewer than two labels,
    // or a logarithmic range of less than half a decade, it draws the labels it
    // can (the first, and the range's end on a logarithmic scale).
    void DrawLegend(Canvas &Canvas, const TRect &Rect, double MaxV, double MinV, bool Linear, bool Lft2Rt) const;

    bool enabled = false;
    double depth_interval = 100.0;
    int labels = 5;  // labels across the column
    TFont font;
    int angle = 0;  // 0: labels upright; any other value: turned
    bool Transparency = false;
    int decimals = 0;
    bool on_change = true;
    double offset = 5.0;
};
