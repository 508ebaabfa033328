#pragma once
// Document pages that hold a file. One file has one page: opening a file
// that a page holds shows that page instead of reading the file into a
// second one, whose save would silently undo the first one's.

#include <QString>

class TDocumentPage;
class TPageRegistry;

class TFilePage {
public:
    virtual ~TFilePage() = default;
    // The file the page holds, as opened or last saved; empty when it holds
    // none (untitled, a borehole of a database, a log compiled in memory).
    virtual QString FileName() const = 0;
};

// The page that holds the file (the same file by its canonical path, whatever
// name reached it: a link, a path through ".."), or null.
TDocumentPage *PageOfFile(const TPageRegistry &pages, const QString &path);

// The page other than self that holds the file, or null. A page saves under
// a name only where no other page holds that file.
TDocumentPage *OtherPageOfFile(const TPageRegistry &pages, const QString &path, const TDocumentPage *self);

// Why a page may not save as path: another page (named by its caption)
// holds that file and would go on showing and saving what it read. Empty
// when it may.
QString HeldByOtherPageText(const TPageRegistry &pages, const QString &path, const TDocumentPage *self);

// Tells the user HeldByOtherPageText when it is not empty; true then (the
// save is refused).
bool RefusedAsHeldByOtherPage(const TPageRegistry &pages, const QString &path, const TDocumentPage *self);

// A file name to propose for a save in folder: name itself when no other
// page holds that file, else the first of "name (2).ext", "name (3).ext"...
// that none holds.
QString NameNoOtherPageHolds(const TPageRegistry &pages, const QString &folder, const QString &name,
                             const TDocumentPage *self);

// A file name for a new page of imported data in folder: name itself when no
// page holds that file and it is not on disk, else the first of
// "name (2).ext", "name (3).ext"... that is neither. The page's save then
// writes a file of its own, never one another page holds or a file it never read.
QString NewFileNameNoPageHolds(const TPageRegistry &pages, const QString &folder, const QString &name);
