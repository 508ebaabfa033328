#pragma once
// Deflate for the image streams of PDF pages, which are compressed whole:
// the zlib stream of a buffer at zlib level 0 (stored) .. 9 (smallest).
// Levels 1 to 9 go through libdeflate, which is faster than zlib at a level
// and no larger; level 0 through zlib, whose stored blocks libdeflate 1.14
// does not write. Safe to call from several threads at once.

#include <QByteArray>

#include <span>

QByteArray ZlibStreamOf(std::span<const unsigned char> data, int level);
