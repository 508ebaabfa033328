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
