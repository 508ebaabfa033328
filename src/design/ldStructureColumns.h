#pragma once
// Body columns of structural and water records: tadpoles (a circle with a
// tail for each record, on a value scale), fracture traces (each record as a
// line projected onto a view direction) and water levels (a triangle symbol
// per level, optionally with a line to the base of its interval and a fill).
// None of them keeps a group.

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"
#include "design/ldTypes.h"
#include "resources/GridSettings.h"

#include <cstdint>

// "TADPOLE".
class TldTadpole : public TldBody {
public:
    TldTadpole(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    double Size = 0.2;  // inches, when the size is fixed
    THorzGrid HorzGrid;
    TVertGrid VertGrid;
    uint8_t Style = 0;   // 0 solid, 1 circle, 2 crossed circle
    bool Scale = false;  // size from the value, MinSize .. MaxSize
    double MinSize = 0.1;
    double MaxSize = 0.25;
    bool ValueColor = false;  // colour from the data
    // The symbol colour. The column keeps it apart from the item's common
    // Foreground, as its files and legacy records do.
    TColor Foreground = clNavy;
};

// "FRACTURE".
class TldFracture : public TldBody {
public:
    TldFracture(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    int ProjectedAzi = 90;  // degrees
    int FixedWidth = 1;     // pixels, when the width is fixed
    bool ScaleAperture = false;
    double MinAperture = 0.0;
    double MaxAperture = 10.0;
    bool ScaleRadius = false;
    double MinRadius = 0.0;
    double MaxRadius = 100.0;
    bool ColumnColor = false;  // colour from the data
    // The fixed line colour, kept apart from the item's common Foreground.
    TColor Foreground = clBlack;
};

// "AQUIFER". Its element holds LOCATION last.
class TldAquifer : public TldBody {
public:
    TldAquifer(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    bool ModifyProperties() override;

    bool Border = true;
    bool LineToBase = true;
    TldPen Pen;
    // The interval below a level: ftStock solid in Background, ftHalvorix the
    // keyword's pattern, ftNone no fill.
    TQDFillType Fill = TQDFillType::ftHalvorix;
    bool FillSymbol = false;
    // Foreground (inherited): the symbol colour; Background: the solid fill.
};

// One tadpole symbol centred at P: a circle of diameter Size (solid for Style
// 0, crossed for 2) with a tail as long as the radius pointing at Angle
// degrees (0 up, 90 right).
void DrawTadpole(Canvas &ACanvas, TPoint P, int Size, TColor Color, uint8_t Style, double Angle);
