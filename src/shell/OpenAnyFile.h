#pragma once
// Opening any of the program's document files by its extension. The table
// below decides the kind; the caller gives one opener per kind (a new data
// editor, the design window, a viewer page...), so the same routine serves
// the command line, the hand-off from a second start, dropped files and the
// recent-file menus.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The kind of file the open-any-file routine recognised.
enum TQD8FileType : int8_t { ftDat8, ftDat7, ftDesign, ftDatTemplate, ftLog, ftBTC, ftFailed };

// The kinds ftDat8 .. ftBTC open; ftFailed is the answer for anything else.
inline constexpr int kOpenableFileTypes = int(ftFailed);

struct TFileKind {
    const char *Extension;  // with its dot, as the program writes it
    TQD8FileType Kind;
};

// The extensions in the order they are compared.
const std::array<TFileKind, kOpenableFileTypes> &FileKindTable();

// The kind of a file name by its extension (the whole text after the last
// dot, without regard to case); ftFailed for any other name. The file is not
// looked at.
TQD8FileType FileTypeOfName(const QString &fileName);

// One opener per kind, indexed by TQD8FileType.
using TFileOpener = std::function<void(const QString &fileName)>;
using TFileOpeners = std::array<TFileOpener, kOpenableFileTypes>;

// When fileName names an existing file of a known kind, opens it with that
// kind's opener and returns the kind; otherwise ftFailed, nothing opened and
// nothing reported (callers report it). The kind is decided before the opener
// runs, so an opener that fails still gives its kind.
TQD8FileType OpenAnyFile(const QString &fileName, const TFileOpeners &openers);
