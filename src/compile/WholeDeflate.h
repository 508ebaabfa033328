#pragma once
// Deflate for page pictures that are compressed whole (PNG image data, the
// image streams of PDF pages): the zlib stream of a buffer at level 0
// (stored) .. 9 (smallest). Levels 1 to 9 are libdeflate's, which is several
// times faster than zlib; level 0 goes through zlib, whose stored blocks
// libdeflate 1.14 does not write. Safe to call from several threads at once.

#include <QByteArray>

#include <span>

QByteArray ZlibStreamOf(std::span<const unsigned char> data, int level);
