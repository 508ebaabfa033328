#pragma once
// PNG pictures written straight from the rows of a QImage: true colour
// pictures as 8-bit RGB (the unused fourth byte of a 32-bit pixel is dropped
// while filtering, so no converted copy of a page is made), 256 greys as
// 8-bit grey and black and white as 1-bit grey. 8-bit rows are filtered row
// by row with the best of the five filters (the least sum of the filtered
// bytes taken as signed), and compressed with zlib at the given level a few
// rows at a time. The files' image data is what libpng writes by default
// for the same picture, in one chunk up to 1 GiB; small pictures are also tried with the
// picture library's None, Sub and Paeth, and the smaller file is kept.

#include <QByteArray>
#include <QImage>

// The PNG file of the picture at zlib level 0 (none) .. 9 (smallest), with
// dpi recorded as its resolution. Raises Exception for a null picture or an
// encoder failure. Safe to call from several threads at once.
QByteArray EncodePng(const QImage &picture, int level, int dpi);
