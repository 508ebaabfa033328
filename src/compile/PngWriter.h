#pragma once
// PNG pictures written straight from the rows of a QImage: true colour
// pictures as 8-bit RGB (the unused fourth byte of a 32-bit pixel is dropped
// while filtering, so no converted copy of a page is made), 256 greys as
// 8-bit grey and black and white as 1-bit grey. 8-bit rows are filtered row
// by row with the best of the five filters (the least sum of the filtered
// bytes taken as signed), as libpng filters them by default. Pages are
// compressed whole by libdeflate at a level whose files are no larger than
// zlib's at the given level; small pictures and the largest go through zlib
// a few rows at a time, and small ones are also tried with the picture
// library's None, Sub and Paeth, keeping the smaller file.

#include <QByteArray>
#include <QImage>

// The PNG file of the picture at zlib level 0 (none) .. 9 (smallest), with
// dpi recorded as its resolution. Raises Exception for a null picture or an
// encoder failure. Safe to call from several threads at once.
QByteArray EncodePng(const QImage &picture, int level, int dpi);
