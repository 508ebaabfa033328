#pragma once
// The compiled log: an ordered list of compiled objects (the file order and
// the drawing order) with its page header, drawn page by page through a
// drawing context and kept in the ".QDT8" compiled-log file:
//
//   the header block (TLVHeader::Save), then for every object its class name,
//   its tagged properties and the end tag qdEnd; nothing after the last object.
//
// A list owns its objects or not (a selection), as chosen when it is made; it
// always owns its header.

#include "log/LVHeader.h"
#include "log/LogLibraries.h"
#include "platform/RectTypes.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class THistoryList;
class TQDBase;
class TQDDraw;

class TQDBaseList {
public:
    // An owning list's header owns its libraries too.
    explicit TQDBaseList(bool ownsObjects);
    ~TQDBaseList();
    TQDBaseList(const TQDBaseList &) = delete;
    TQDBaseList &operator=(const TQDBaseList &) = delete;

    TLVHeader &Header() { return *m_header; }
    const TLVHeader &Header() const { return *m_header; }
    bool OwnsObjects() const { return m_ownsObjects; }

    int Count() const { return int(m_items.size()); }
    TQDBase *Items(int index) const { return m_items.at(size_t(index)); }
    // Appends an object the list then owns; the list must own its objects.
    int Add(std::unique_ptr<TQDBase> object);
    // Empties the list, freeing the objects it owns.
    void Clear();

    // --- the compiled-log file --------------------------------------------------
    // Written through a temporary file that replaces the old one only when
    // everything was written; then the file goes to recentLogs, the list of
    // recent compiled logs (none when null). Failures are shown as "Unable to
    // save [<name>] - <reason>" and answer false; the old file is left as it
    // was.
    bool SaveToFile(const QString &fileName, THistoryList *recentLogs);
    bool SaveToStream(QIODevice &stream);
    // A file read goes to recentLogs as a saved one does. Failures are shown
    // as "Unable to load [<name>] - <reason>" and answer false; a file that
    // cannot be opened raises Exception to the caller.
    bool LoadFromFile(const QString &fileName, const TLogLibraryFilesSource &libraries, THistoryList *recentLogs);
    // Replaces the objects and the header's values with the stream's; the
    // libraries the stream does not carry are loaded from the given files. A
    // damaged stream raises Exception naming what failed, the class being read
    // and the offset; the objects read before it stay in the list.
    bool LoadFromStream(QIODevice &stream, const TLogLibraryFilesSource &libraries);

    // Draws the page the context's CurrPage describes: the body and the
    // page's header and footer, or the title page alone.
    void Draw(TQDDraw &draw);

    // --- selection and editing ------------------------------------------------------
    // Appends an object (a selection list does not own it) and selects it;
    // answers its index, the existing one when it is in the list already.
    int AddSelected(TQDBase *item);
    // Clears every member's selection and empties the list without freeing.
    void ClearSelected();
    // The first object in list order under the pixel point; -1 when none.
    int FindItem(int mx, int my, TQDDraw &draw);
    void MoveItems(TQDDraw &draw, int moveX, int moveY);
    void DrawRubber(TQDDraw &draw, TPoint offset);
    // Hands every object to newList, whose header takes this header's values.
    // Both lists must own their objects alike; this list is empty afterwards,
    // so no list keeps a pointer to an object it does not own.
    void MoveObjectsToList(TQDBaseList &newList);

private:
    bool m_ownsObjects;
    std::unique_ptr<TLVHeader> m_header;
    std::vector<TQDBase *> m_items;  // owned when m_ownsObjects
};
