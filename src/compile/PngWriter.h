#pragma once
// PNG pictures written with libpng straight from the rows of a QImage: true
// colour pictures as 8-bit RGB (the unused fourth byte of a 32-bit pixel is
// dropped while writing, so no converted copy of a page is made), 256 greys
// as 8-bit grey and black and white as 1-bit grey. 8-bit rows are filtered
// row by row with the best of the None, Sub and Paeth filters and
// compressed at the given zlib level.

#include <QByteArray>
#include <QImage>

// The PNG file of the picture at zlib level 0 (none) .. 9 (smallest), with
// dpi recorded as its resolution. Raises Exception for a null picture or an
// encoder failure. Safe to call from several threads at once.
QByteArray EncodePng(const QImage &picture, int level, int dpi);
