#pragma once
// Writes pictures as PCX files (version 5, run-length encoded). FreeImage reads
// PCX but cannot write it.
//
// The layout follows the picture's pixels: a 1-bit picture becomes one plane
// of 1 bit with its two colours in the header palette, a palette picture one
// plane of 8 bits with the 256-colour palette after the pixels, anything else
// three planes of 8 bits (red, green, blue).

#include <QByteArray>
#include <QImage>

// Raises Exception for an empty picture or one wider or higher than PCX can
// describe (65536 pixels).
QByteArray EncodePcx(const QImage &image);
