#pragma once
// Body columns of interval values: the bar graph (each interval's value as a
// horizontal bar over its depth range) and the bar-graph values (the values
// written as numbers). In the design each draws eight sample bars or numbers.

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"
#include "resources/GridSettings.h"

// "HISTOGRAM".
class TldHistogram : public TldBody {
public:
    TldHistogram(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    // A reversed scale (minLeft with minVal > maxVal) is read as an ordered
    // one plotted high to low, as the curve column reads it.
    bool LoadFromXML(XmlElement inode) override;

    bool minLeft = true;
    double minVal = 0.0;
    double maxVal = 100.0;
    bool linear = true;
    TldBrush ldBrush{bsSolid, clNavy};  // single-colour bar fill
    TldPen ldPen;                       // its colour outlines the bars
    THorzGrid HorzGrid;
    TVertGrid VertGrid;
    bool Border = true;  // drawn in Foreground
    bool Grid_On_Top = false;
    bool ValueColor = false;  // bars in the ramp minColor .. maxColor
    TColor minColor = clNavy;
    TColor maxColor = clRed;
    bool OneColor = false;              // each bar in the one ramp colour of its value
    TScaleStyle ScaleStyle = ssManual;  // manual or automatic only
    bool Truncate = true;

protected:
    bool KeepsGroup() const override { return true; }
};

// "HISTOGRAMVALUE".
class TldHistText : public TldBody {
public:
    TldHistText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    TFont Font;
    int Decimals = 1;
    bool OpaqueBG = true;  // text on an opaque Background
    unsigned Align = 0;    // text alignment flags: TA_LEFT (0) or TA_RIGHT (2)

protected:
    bool KeepsGroup() const override { return true; }
};
