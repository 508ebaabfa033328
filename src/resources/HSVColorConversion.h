#pragma once
// Colour ramps: fills whose colour runs from a minimum to a maximum colour,
// interpolated in hue, saturation and value rather than in red, green and
// blue. Curve and bar columns colour their fills by value with them, and the
// design items and dialogs show ramps in their pictures.
//
// Hue is in whole degrees 0..359, saturation and value 0..255. The hue runs
// directly from the minimum colour's hue to the maximum's (red to blue passes
// yellow, green and cyan), never the shorter way round the circle. Grey
// colours have hue 0 (red). All proportions use MulDiv.

#include "platform/Canvas.h"

#include <cstdint>
#include <span>

void ColorToHSV(TColor Color, int &H, int &S, int &V);
TColor HSVToColor(int H, int S, int V);

// A ramp painter for one canvas, one pair of colours, one horizontal range in
// pixels and one direction; use it for any number of fills.
class TDrawHSV {
public:
    // AWidth is the length in pixels over which the ramp runs from MinColor to
    // MaxColor; LtoR puts the minimum colour at the left (else at the right).
    // A range of 0 pixels or less paints the minimum colour everywhere.
    TDrawHSV(Canvas &ACanvas, TColor MinColor, TColor MaxColor, int AWidth, bool LtoR);

    // R filled with one-pixel vertical lines, each coloured by its position;
    // the columns R.Left .. R.Right are drawn, both included.
    void DrawRect(const TRect &R);
    // R filled with the one colour that belongs to its width.
    void DrawOneColorRect(const TRect &R);
    // The polygon filled with the horizontal ramp laid over R.
    void DrawPolygon(std::span<const TPoint> pts, const TRect &R);
    // The polygon filled row by row, each row coloured by where the outline
    // crosses it. The outline is expected to run from top to bottom first:
    // only downward segments are crossed; rows without a crossing stay empty.
    void DrawPolygonVertical(std::span<const TPoint> pts, const TRect &R);

    // The colour n pixels from the minimum-colour end.
    TColor ColorAt(int n) const;

    int H1 = 0, H2 = 0, HR = 0;
    uint8_t S1 = 0, S2 = 0, V1 = 0, V2 = 0;
    int SR = 0, VR = 0;
    Canvas *canvas = nullptr;  // not owned
    int XRange = 0;
    bool L2R = true;

private:
    // n for the column x of R, by the direction.
    int DistanceAt(int x, const TRect &R) const { return L2R ? x - R.Left : R.Right - x; }
};
