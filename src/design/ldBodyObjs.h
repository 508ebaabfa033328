#pragma once
// The base of every body column of a design (curves, bar graphs, texts,
// lithology, fills, pictures, wells, tadpoles, fractures, water levels, body
// lines, scale bars).
//
// A body column always spans the whole depth range of the log body; in the
// design only its left and right edges are edited. So a column shows six
// handles, is dragged sideways only, is resized at its left or right edge
// only, and stands in a fixed strip of the body surface (its control is
// BodyStripHeight pixels high from the top, whatever the zoom). Its Top and
// Bottom are kept as they are read.
//
// The column protocol: every concrete column reads and writes its element
// with LoadItemElement and SaveItemElement (ldItemElement.h) and a table of
// its own children, draws its sample in Draw, and sets its kind in its
// constructor. KeepsGroup tells whether its applied property dialog adds its
// group to the controller's group list.

#include "design/ldBaseObj.h"

inline constexpr int BodyStripHeight = 200;

class TldBody : public TldBase {
public:
    TldBody(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    TGrabber SetGrabber(int X, int Y) override;
    TCursor GetGrabCursor(int Y, int X, TCursor Default) override;
    void DrawHandles(Canvas &ACanvas, const TRect &R) override;
    // " :name [left, right]" in the design list's unit.
    QString BuildHint() override;
    // Left, an empty text, right, in the controller's unit.
    void ReportLocation(QStringList &S) override;
    // Places the left and right edges; Top and Bottom stay as they are.
    void ResetBounds(TRect R) override;
    TRect GetScreenBounds() const override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool ModifyProperties() override;

protected:
    virtual bool KeepsGroup() const { return false; }
};
