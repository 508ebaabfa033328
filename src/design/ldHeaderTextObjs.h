#pragma once
// The text items of the title page, headers and footers: notes (boxes of
// formatted text, possibly turned by quarter turns) and single-line texts
// anchored at a point (turned by any angle). The static kinds show the text
// of the design; the edit kinds show a default text in the design and, in a
// compiled log, the data file's entry named by EntName.

#include "design/ldBaseObj.h"
#include "resources/XmlHelpers.h"

#include <memory>

// The canvas on which texts measure themselves for their bounds (a text's
// place follows from its anchor and its measured size). By default a painted
// canvas at the screen's resolution; tests put the fixed-metrics recording
// canvas in its place.
Canvas &DesignMeasureCanvas();
void SetDesignMeasureCanvas(std::unique_ptr<Canvas> canvas);

// The font new text items start with: the remembered text font of the
// controller's settings (of the defaults without a controller).
TFont RememberedTextFont(const TldController *controller);

// "HEADER_STATIC_NOTE": a box of formatted text.
class TldStaticNote : public TldBase {
public:
    TldStaticNote(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    bool ModifyProperties() override;

    int TextAlign = 0;  // 0 left, 1 centre, 2 right
    TFont Font;
    TNoteOptionsSet Options{noAutoWrap, noClip, noBorder};
    QString Text = QStringLiteral("Static Note");
    TRect Margins{50, 20, 50, 20};  // design units, in the text's reading direction
    TNoteRotate Angle = nr0;        // a value outside the four turns draws unturned
};

// "HEADER_EDIT_NOTE": a note filled from the data file's note entry named EntName.
class TldEditNote : public TldStaticNote {
public:
    TldEditNote(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);
};

// "HEADER_STATIC_TEXT": one line of text anchored at a point. Location holds
// the anchor (design units); the text's bounds follow from the anchor, the
// alignment, the angle and the measured text.
class TldStaticText : public TldBase {
public:
    TldStaticText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    // The anchor in pixels at zoom 1.
    TPoint LocPt() const;
    void SetLocPt(TPoint pt);
    // The text's rectangle on the surface (pixels at the zoom).
    TRect TextRect() const;
    // The text's rectangle in design units.
    TRect MeasuredBounds() const;

    TGrabber SetGrabber(int x, int y) override;
    void DrawHandles(Canvas &ACanvas, const TRect &r) override;
    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    TPoint GetLocalPoint() override;
    void SetLocalPoint(TPoint pt) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;
    void ReportLocation(QStringList &sl) override;
    bool ModifyProperties() override;
    TRect GetScreenBounds() const override;
    TRect BoundsRect() const override;
    void ResetBounds(TRect InsideRect) override;
    void UpdateBounds() override;
    void OffsetPosition(TPoint D) override;
    void SetPosition(TRect R) override;
    int SectionBottom() const override;
    TRect PasteExtent() const override;

    // Horizontal part 0 left, 1 centre, 2 right (2 wins over 1); plus 8 when
    // the anchor is at the text's bottom.
    int TextAlign = 0;
    int Angle = 0;  // degrees, counter-clockwise about the anchor
    QString Text = QStringLiteral("Static-Text");
    TFont Font;

private:
    // The text's box in the text's own frame for an anchor, on a canvas whose font is set.
    TRect TextBox(Canvas &ACanvas, TPoint anchor) const;
};

// "HEADER_EDIT_TEXT": a text filled from the data file's entry named EntName.
class TldEditText : public TldStaticText {
public:
    TldEditText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);
};
