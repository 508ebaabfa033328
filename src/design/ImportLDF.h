#pragma once
// The import of legacy binary designs (".LDF" files of the versions
// "LDF2001", "LDF2003", "LDF2004" and "LDF2005").
//
// Such a file is a 53-byte header, for "LDF2005" a 256-byte settings block,
// and the announced number of 376-byte entity records, each followed by the
// trailing data of its kind (a note's text, a picture's bitmap file). All
// values are little-endian; texts are 8-bit Windows-1252.
//
// The whole file is checked before anything changes: every count, length,
// offset and short string against the file and its field, every picture
// against the bitmap reader. A file that fails a check is refused with an
// Exception naming the file and what is wrong; the controller, its header and
// the settings are then left as they were.

#include "design/XLDFHeader.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TldBase;
class TldBaseList;
class TldController;

// A legacy design read into memory: its header and its items, not yet on
// any design list or controller (their LocID is their section).
struct TLdfDesign {
    TXLDFHeader Header;
    std::vector<std::unique_ptr<TldBase>> Items;
};

// The legacy design in the bytes; FileName names it in messages. Returns
// false (after the warning notice) when the version is not one of the four
// accepted; raises Exception for a file that is truncated or corrupt.
bool ReadLDFDesign(const QByteArray &bytes, const QString &FileName, TLdfDesign &design);

// Imports the file into the controller: the header becomes the controller's
// header (its page size and orientation are the caller's to remember), every item is
// added to the controller's design list on the surface of its section. The
// status window shows the progress and is closed at the end in every case.
// False when the version is not accepted; a file that cannot be read or is
// corrupt raises Exception.
bool ImportLDFFile(const QString &FileName, TldController &Controller);

// A 6-byte real: byte 0 the exponent biased by 129 (0 for the value 0),
// bytes 1 to 5 a 39-bit mantissa, least significant byte first, with the sign
// in the top bit of byte 5: +/-(1 + m / 2^39) * 2^(e - 129).
double Real48ToDouble(const unsigned char *bytes);
