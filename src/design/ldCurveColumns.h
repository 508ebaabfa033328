#pragma once
// Body columns that plot numbers against depth on a horizontal value scale:
// the curve column (one curve of a point table, as a line, symbols, steps or a
// filled curve) and the cross plot (two curves, each filled toward a column
// edge, the overlap of the two fills in a third brush). Their fields are what
// the log compiler copies into the compiled columns; in the design each draws
// a fixed schematic sample.

#include "design/ldBodyObjs.h"
#include "resources/GridSettings.h"

#include <cstdint>
#include <span>

// The point symbols of a curve sample (also the curve legend's row): one
// symbol of the kind's ordinal at each point, as wide as the size rounded up
// to an even half; an ordinal that names no symbol draws nothing.
void DrawCurveSampleSymbols(Canvas &ACanvas, std::span<const TPoint> points, uint8_t symbol, uint8_t size,
                            TColor color);

// "CURVE".
class TldCurve : public TldBody {
public:
    TldCurve(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    // A reversed scale (MinLeft with MinVal > MaxVal) is read as an ordered
    // one plotted high to low.
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    double MinVal = 0.0;
    double MaxVal = 100.0;
    bool MinLeft = true;  // low values on the left
    bool Linear = true;   // else base-10 logarithmic
    TldPen ldPen;
    bool Grid_On_Top = false;
    THorzGrid HorzGrid;
    TVertGrid VertGrid;
    // Values outside the scale: 0 drawn beyond, 1 truncated, 2 wrapped, 3 wrapped by a factor of 10.
    uint8_t WrapStyle = 0;
    // 0 line, 1 line and symbol, 2 symbol, 3 block, 4 filled, 5 filled and symbol.
    uint8_t Style = 0;
    uint8_t Symbol_size = 2;
    uint8_t Symbol_num = 0;  // a TCurveSymbol ordinal; others draw no symbols
    TColor Symbol_color = clBlue;
    TCurveLegend Legend;
    bool ValColor = false;  // the fill follows the value (MinColor to MaxColor)
    TColor MinColor = clNavy;
    TColor MaxColor = clRed;
    bool Vertical = false;  // the colour ramp runs vertically
    bool FillLeft2Right = true;
    bool TrueDepth = false;
    bool VertDip = false;
    int Rounding = 10;
    TScaleStyle ScaleStyle = ssManual;
    bool BreakCurve = true;
    // Background (inherited): the single fill colour of the filled styles.

protected:
    bool KeepsGroup() const override { return true; }
};

// "CROSSPLOT". The two curves have their own table names; the inherited
// EntName is not used.
class TldCrossFill : public TldBody {
public:
    TldCrossFill(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    // In a design of the current version a curve whose minimum is above its
    // maximum is read ordered, with its direction flag inverted.
    bool LoadFromXML(XmlElement inode) override;
    QStringList ItemNames() const override { return {EntName_1, EntName_2}; }

    // The 13 points of the sample outline of curve 1 or 2 in R.
    std::array<TPoint, 13> SamplePolygon(int curve, const TRect &R) const;

    bool Border = true;
    bool Grid_On_Top = false;
    THorzGrid HorzGrid;  // on curve 1's scale
    TVertGrid VertGrid;
    TldBrush MidBrush{bsSolid, clRed};  // where the two fills overlap

    QString EntName_1;
    QString Group1;
    bool MinLeft1 = true;
    double MinVal1 = 0.0;
    double MaxVal1 = 100.0;
    bool Linear_1 = true;
    bool PlotLine_1 = true;
    TldPen ldPen_1;
    TldBrush ldBrush_1{bsClear, clBlue};
    bool FillLeft2Right_1 = true;
    TScaleStyle ScaleStyle_1 = ssManual;

    QString EntName_2;
    QString Group2;
    bool MinLeft2 = true;
    double MinVal2 = 0.0;
    double MaxVal2 = 100.0;
    bool Linear_2 = true;
    bool PlotLine_2 = true;
    TldPen ldPen_2;
    TldBrush ldBrush_2{bsClear, clGreen};
    bool FillLeft2Right_2 = false;
    TScaleStyle ScaleStyle_2 = ssManual;

protected:
    bool KeepsGroup() const override { return true; }
};
