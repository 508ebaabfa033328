#pragma once
// The raster log calibrator: the user clicks the picture rows of a known upper
// and lower depth, types the depths and chooses how the picture is clipped.

#include <QString>

// True when the calibration was accepted; the four values are then the result.
bool ShowLogCalForm(const QString &fileName, double &Upper, double &Lower, int &HeaderPixels, int &FooterPixels,
                    int scrollIncrement, int sizeIncrement);
