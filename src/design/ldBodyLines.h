#pragma once
// Lines and the depth axis of the log body: the vertical line (one x position
// over the whole body), the horizontal-line column (lines across a column at
// the depths of a table or at a regular interval) and the scale bar (a depth
// or elevation axis with ticks and labels). The vertical line and the scale
// bar stand at one x position: they can be moved but not resized.

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"

// The items placed at one x position: every point of them grabs a move.
class TldAbsBodyLine : public TldBody {
public:
    using TldBody::TldBody;
    TGrabber SetGrabber(int X, int Y) override;
};

// "VERTLINE": Location's left edge is the line's x; its right edge equals it.
class TldVertLine : public TldAbsBodyLine {
public:
    TldVertLine(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void DrawHandles(Canvas &ACanvas, const TRect &R) override;
    // "Body Line: [x]" in the design's unit.
    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    // The x in the item list's left column.
    void ReportLocation(QStringList &S) override;
    // A line band.
    void DrawXOR() override;

    bool IgnoreMargins = false;  // the line runs on into the header and footer
    TldPen ldPen;                // its wave amplitude is kept but the line is straight
};

// "HORZLINE".
class TldHorzLine : public TldBody {
public:
    TldHorzLine(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    // The two ends resize, anywhere else moves.
    TGrabber SetGrabber(int X, int Y) override;
    void DrawHandles(Canvas &ACanvas, const TRect &R) override;
    // "name: [left, right]" ("Horizontal Line" without a name), in the design's unit.
    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    // A line band through the middle of the rubber band.
    void DrawXOR() override;

    TldPen ldPen;  // wavy lines allowed
    bool AutoInterval = false;
    double Interval = 50.0;  // depth units
};

// "SCALEBAR". The axis stands at Xpos, screen pixels at zoom 1 on the body
// surface; the item's bounds follow from Xpos, the ticks and the labels, and
// its LOCATION is derived from Xpos alone.
class TldScalebar : public TldAbsBodyLine {
public:
    TldScalebar(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void DrawHandles(Canvas &ACanvas, const TRect &R) override;
    // "name: [x]" ("Scalebar" without a name), the axis position in the design's unit.
    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    void LocationRead() override;
    // The axis position in inches in the item list's left column.
    void ReportLocation(QStringList &S) override;
    // The bounds are always those of Xpos; a rectangle does not move the bar.
    void ResetBounds(TRect R) override;
    void UpdateBounds() override {}
    void OffsetPosition(TPoint Offset) override;
    // The axis goes to R's left edge.
    void SetPosition(TRect R) override;
    TRect GetScreenBounds() const override;

    // The conversion factor of ConvertIndex (1 without Convert).
    double ConversionFactor() const;
    // The rectangle of LOCATION: the axis from the top of the body strip to
    // its bottom, in design units at zoom 1.
    TRect AxisLocation() const;

    int Xpos = 0;
    TScaleBarType ScaleStyle = sbDepth;
    double MajTickLeft = 0.0;  // tick ends relative to the axis, hundredths of an inch
    double MajTickRight = 10.0;
    double MinTickLeft = 0.0;
    double MinTickRight = 5.0;
    double MajTickInc = 100.0;  // <= 0: no major ticks
    double MinTickInc = 20.0;   // <= 0: no minor ticks
    bool PlotLabels = true;
    TLblLocation LblLocation = llRight;
    int LblAngle = 0;  // 0 horizontal, 90 reading up, -90 reading down
    bool LblAdjust = false;
    bool VertDip = true;
    TFont Font;
    int Decimals = 0;
    bool Convert = false;
    int ConvertIndex = 1;  // 1 feet to metres, 2 metres to feet, 3 CustomValue
    double CustomValue = 2.54;
    bool HideAxis = false;

private:
    bool LabelsLeft() const { return LblLocation == llLeft || LblLocation == llBoth; }
    bool LabelsRight() const { return LblLocation == llRight || LblLocation == llBoth; }
};
