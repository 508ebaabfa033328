#pragma once
// A loaded log design: the ordered items of all its sections, and the
// reading of a design document into it.
//
// An edit controller's design list owns its items (removing one frees it);
// its selection list does not. Headless readers (compiler, data editor,
// batch runs) create an owning list, load a design file into it without a
// controller, read the items' fields and Location and the section heights,
// and free the list.

#include "design/ldTypes.h"
#include "platform/XmlDoc.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TldBase;
class TldController;

class TldBaseList {
public:
    explicit TldBaseList(bool AOwnsObject);
    ~TldBaseList();
    TldBaseList(const TldBaseList &) = delete;
    TldBaseList &operator=(const TldBaseList &) = delete;

    bool OwnsObjects() const { return m_owns; }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TldBase *operator[](int index) const { return m_items[size_t(index)]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    int IndexOf(const TldBase *item) const;
    bool Contains(const TldBase *item) const { return IndexOf(item) >= 0; }
    // The item with this identity, or nullptr.
    TldBase *FindById(uint64_t id, int *index = nullptr) const;

    // An owning list takes ownership of the item.
    void Add(TldBase *item);
    void Insert(int index, TldBase *item);
    // Moves the item at `from` so that it stands at `to`.
    void Move(int from, int to);
    // Removes the item (freed when the list owns it); nothing when it is not here.
    void Remove(TldBase *item);
    void Delete(int index);
    // Removes the item without freeing it, whatever the ownership; false when it is not here.
    bool Extract(TldBase *item);
    // Removes every item (freed when the list owns them).
    void Clear();

    // Reads a parsed design document into the list. Cntrlr is the design
    // window's controller, or nullptr for a headless load (a temporary
    // controller then holds the header). The page size the header gives is
    // kept in PageWidth and PageHeight for the command that opened the design.
    // Failures raise: " is not a Log Design File.", " is not a valid Log
    // Design section.", " no header was found. ", conversion errors of the
    // header, and the errors of items' readers.
    bool LoadFromXml(const XmlDoc &XmlDoc, TldController *Cntrlr);
    // Parses the file and loads it headless; parser errors raise.
    bool LoadFromXMLFile(const QString &fn);

    // The section heights of the controller of the first item (recomputed
    // from the items); needs items that belong to a design window.
    void UpdateHeaderFooter();
    // A coordinate in design units in the hint's unit: inches, or centimetres
    // when the list is not in inches. The value is not rounded.
    double ConvertToFloat(int Coord) const;
    // Removes every item without freeing it and repaints it (so that its
    // selection handles disappear).
    void EmptyList();
    // Removes the item, freeing it when the list owns its items.
    void DeleteBaseItem(TldBase *Item) { Remove(Item); }

    // The text of Error: -3 "has an invalid header", -2 "is not an LDFX
    // Header", -1 "is an Empty Document", otherwise empty.
    QString ErrorText() const;

    // The elements left out while loading: unidentified items, and the rest
    // of a section whose loading was not continued. Unattended runs report them.
    QStringList Skipped;

    bool Inchs = false;
    double Hdr1Ht = 0;
    double Hdr2Ht = 0;
    double Ftr1Ht = 0;
    double Ftr2Ht = 0;
    // The page of the design file read last, in thousandths of an inch.
    int PageWidth = 0;
    int PageHeight = 0;
    int Error = 0;

private:
    std::vector<TldBase *> m_items;
    bool m_owns;
};
