#pragma once
// Body columns that write text of the data into the log: point texts at their
// depths (TldTextColumn), each interval's text turned a quarter turn inside the
// interval (TldVerticalText), and each interval's text in a box spanning it
// (TldIntervalText). Each owns a font that starts as the settings' remembered
// text font, and draws a sample text in the design.

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"

#include <cstdint>

// "TEXT".
class TldTextColumn : public TldBody {
public:
    TldTextColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    TFont Font;
    // Horizontal alignment as text-drawing flags (0 left, 1 centre, 2 right); a
    // new column has 256 (left, not clipped) until it is read or edited.
    unsigned Alignment = 256;
    uint8_t DepthAlign = 0;  // each text against its depth: 0 top, 1 centre, 2 bottom
    double Margin = 0.05;    // inches, inside each side

protected:
    bool KeepsGroup() const override { return true; }
};

// "VERTTEXT". FillBG is the sample's own; the file never holds it.
class TldVerticalText : public TldBody {
public:
    TldVerticalText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    TFont Font;
    bool Down = true;    // reads top to bottom
    bool Arrows = true;  // lines with arrow heads or bars fill the free length
    TArrowStyle ArrowStyle = asArrow;

protected:
    bool KeepsGroup() const override { return true; }
};

// "INTERVALTEXT".
class TldIntervalText : public TldBody {
public:
    TldIntervalText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    TFont Font;
    uint8_t VAlign = 1;  // 0 top, 1 centre, 2 bottom
    uint8_t HAlign = 1;  // 0 left, 1 centre, 2 right
    bool SampleBox = true;
    double Margin = 0.0625;  // inches, inside each side
    bool AutoOffset = false;

protected:
    bool KeepsGroup() const override { return true; }
};

// A vertical text sample in R with the canvas font: the background, the
// arrow lines above and below the text when Arrows, and Text turned a quarter
// turn (reading down when Down), centred. Also the preview of the vertical
// text column's property dialog.
void DrawVertText(Canvas &ACanvas, const TRect &R, bool Down, bool Arrows, TArrowStyle ArrowStyle, bool FillBG,
                  TColor Background, const QString &Text);
