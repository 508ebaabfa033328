#pragma once
// Body columns tied to one data table each: the fill bar (the intervals of a
// fill table as filled bars), the picture column (the pictures of a picture
// table at their depths, linked or embedded) and the well construction column
// (a diagram of the borehole's construction, with optional captions).

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"

// "FILL" in the body section.
class TldFillColumn : public TldBody {
public:
    TldFillColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    TldBrush ldBrush{bsSolid, clMaroon};  // fill of the bars; Foreground outlines them

protected:
    bool KeepsGroup() const override { return true; }
};

// "RASTER".
class TldRasterColumn : public TldBody {
public:
    TldRasterColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;     // frame around the column
    bool Stretch = false;   // pictures fitted; else their proportions kept
    bool Frame = true;      // frame around each picture, in Foreground
    bool Imbed = true;      // pictures embedded in the compiled log; else linked
    bool ClipWidth = true;  // pictures clipped to the column width
};

// "WELL".
class TldWellColumn : public TldBody {
public:
    TldWellColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    double Diameter = 12.0;  // the boring diameter that spans the diagram
    double Margin = 0.0625;  // inches inside the diagram and caption areas
    bool PlotText = false;   // captions beside the diagram
    int Split = 60;          // percent of the width for the diagram when captions are plotted
    bool PlotLeaders = true;
    TldPen Leaders;
    TFont Labels;
    bool Arrows = true;
};
