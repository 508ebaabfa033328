#pragma once
// The plain items of the title page, headers and footers: a rectangle, a
// straight line, a box filled with a library pattern, a box holding a library
// symbol, and a raster picture. Each reads and writes its element of the
// design file, draws a sample of itself and opens its property dialog.

#include "design/ldBaseObj.h"
#include "resources/XmlHelpers.h"

#include <QImage>

// "HEADER_RECTANGLE": an outline in a pen, filled with Background when FillBG.
class TldRectangle : public TldBase {
public:
    TldRectangle(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    TldPen ldPen;
};

// "HEADER_LINE": a line between two end points. Location holds the left end
// in Left/Top and the right end in Right/Bottom, so Top is greater than
// Bottom for a line that rises to the right; TopLeft tells which diagonal of
// the (normalised) bounds the line runs along.
class TldLine : public TldBase {
public:
    TldLine(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    // Places the line by its two end points in design units.
    void SetLine(int ax, int ay, int bx, int by);

    TGrabber SetGrabber(int x, int y) override;
    TCursor GetGrabCursor(int Y, int X, TCursor Default) override;
    void DrawHandles(Canvas &ACanvas, const TRect &r) override;
    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    void LocationRead() override;
    TRect GetScreenBounds() const override;
    void ResetBounds(TRect InsideRect) override;
    void UpdateBounds() override;
    void DrawXOR() override;
    // R holds the two end points in pixels.
    void SetPosition(TRect R) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int SectionBottom() const override;

    bool TopLeft = true;
    TldPen ldPen;
};

// "HEADER_PATTERN": a box filled with a pattern of the pattern library.
class TldPattern : public TldBase {
public:
    TldPattern(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Frame = true;
    int PatIndex = 1;
    double PatDensity = 3.0;  // the pattern's size; an unreadable value draws at the default size
    int PatLineWidth = 1;
};

// "HEADER_SYMBOL": a box holding a symbol of the symbol library.
class TldSymbol : public TldBase {
public:
    TldSymbol(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Frame = true;
    int SymIndex = 1;     // vector symbol number, or raster symbol index
    bool SymBmp = false;  // a raster (interval) symbol
};

// "HEADER_PICTURE": a raster picture embedded in the design.
class TldPicture : public TldBase {
public:
    TldPicture(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    // Without Stretch a resize keeps the picture's proportions.
    void MouseMove(TShiftState Shift, int X, int Y) override;

    QImage Picture;  // null: no picture
    bool Stretch = false;
    double WHAspectRatio = 0;  // width / height of the picture
};
