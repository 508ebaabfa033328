/*
 * Holds the items of a design as an ordered list of pointers and fills it from a design document.
 * Whether the list owns its items is fixed at construction and decides if removal also frees them;
 * Extract and EmptyList never free. Loading walks the root's children in document order, handing
 * the header to the controller's header object and each section to the controller, with this list
 * as the target. The section heights kept here are copies of the header's, so they must be fetched
 * again after the header changes.
 */
#include "design/ldBaseList.h"

#include "design/ldBaseObj.h"
#include "resources/EnRasterTools.h"

#include <algorithm>

TldBaseList::TldBaseList(bool AOwnsObject) : m_owns(AOwnsObject)
{
}

TldBaseList::~TldBaseList()
{
    Clear();
}

int TldBaseList::IndexOf(const TldBase *item) const
{
    // Compares addresses only and does not look into the item. If an item stands here twice, the
    // first place counts.
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

TldBase *TldBaseList::FindById(uint64_t id, int *index) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->Id() == id) {
            if (index)
                *index = int(i);
            return m_items[i];
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

void TldBaseList::Add(TldBase *item)
{
    m_items.push_back(item);
}

void TldBaseList::Insert(int index, TldBase *item)
{
    // Out-of-range positions are moved to the nearest end: -1 puts the item in front, and 9 in a
    // list of three appends it.
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, item);
}

void TldBaseList::Move(int from, int to)
{
    if (from < 0 || from >= Count())
        return;
    TldBase *item = m_items[size_t(from)];
    m_items.erase(m_items.begin() + from);
    // The target counts in the list without the moved item: moving 0 to 2 in A B C D leaves B C D,
    // then gives B C A D, with A at index 2.
    Insert(to, item);
}

bool TldBaseList::Extract(TldBase *item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

void TldBaseList::Remove(TldBase *item)
{
    // The item leaves the list before it is freed, and an item that is not found here is not
    // freed.
    if (Extract(item) && m_owns)
        delete item;
}

void TldBaseList::Delete(int index)
{
    if (index >= 0 && index < Count())
        Remove(m_items[size_t(index)]);
}

void TldBaseList::Clear()
{
    // An item being freed may look at the lists it stands in, so it leaves this one first.
    while (!m_items.empty()) {
        // The front is fetched anew on each pass, so the loop holds no iterator that a destructor
        // changing this list could invalidate.
        TldBase *item = m_items.front();
        m_items.erase(m_items.begin());
        if (m_owns)
            delete item;
    }
}

bool TldBaseList::LoadFromXml(const XmlDoc &XmlDoc, TldController *Cntrlr)
{
    Error = 0;
    // The design's pictures are capped in total, not only one by one.
    TEmbeddedPictures pictures;
    Skipped.clear();
    const XmlElement root = XmlDoc.root();
    // The null test comes first because the other two ask the root for its name and children.
    if (root.isNull() || !root.nameIs("LDFX") || root.firstChild().isNull())
        throw Exception(QStringLiteral(" is not a Log Design File."));
    std::unique_ptr<TldController> temporary;
    TldController *controller = Cntrlr;
    if (!controller) {
        // The smart pointer frees this controller on return and also when a section or the header
        // raises.
        temporary = TldController::CreateEmpty();
        controller = temporary.get();
    }
    bool headerRead = false;
    for (XmlElement child : root.children()) {
        if (child.nameIs("LDFX_HEADER")) {
            TXLDFHeader &header = *controller->Header;
            if (header.LoadFromXml(child)) {
                headerRead = true;
                // Copied so that the heights and page size remain readable from the list after a
                // temporary controller is gone.
                Hdr1Ht = header.Header1Height;
                Hdr2Ht = header.Header2Height;
                Ftr1Ht = header.FooterHeight1;
                Ftr2Ht = header.FooterHeight2;
                PageWidth = ClampRound(header.PageWidth);
                PageHeight = ClampRound(header.PageHeight);
                controller->Locked = header.Locked;
            }
            continue;
        }
        const auto section = std::find_if(SectionFileNames.begin(), SectionFileNames.end(),
                                          [&child](const char *name) { return child.nameIs(name); });
        if (section == SectionFileNames.end())
            throw Exception(QStringLiteral(" is not a valid Log Design section."));
        // The position of the name in SectionFileNames is used as the TLocId, so that table must
        // keep the order of the enumeration.
        controller->Load(child, TLocId(section - SectionFileNames.begin()), false, {}, this, &controller->GroupList);
    }
    // Checked only after the loop, so the header may stand anywhere among the sections. When this
    // raises, the sections have already been loaded.
    if (!headerRead)
        throw Exception(QStringLiteral(" no header was found. "));
    return true;
}

bool TldBaseList::LoadFromXMLFile(const QString &fn)
{
    return LoadFromXml(XmlDoc::fromFile(fn), nullptr);
}

void TldBaseList::UpdateHeaderFooter()
{
    if (m_items.empty())
        return;
    TldController *controller = m_items.front()->Controller;
    if (!controller)
        return;
    // Must come before the copies below, which would otherwise take the old heights.
    controller->UpdateHeader();
    Hdr1Ht = controller->Header->Header1Height;
    Hdr2Ht = controller->Header->Header2Height;
    Ftr1Ht = controller->Header->FooterHeight1;
    Ftr2Ht = controller->Header->FooterHeight2;
}

double TldBaseList::ConvertToFloat(int Coord) const
{
    // A coordinate of 2500 gives 2.5 inches or 6.35 centimetres.
    return Coord * 0.001 * (Inchs ? 1.0 : 2.54);
}

void TldBaseList::EmptyList()
{
    // The list is emptied before any repaint, so a repaint that consults it no longer finds the
    // items. They stay alive even if the list owns them.
    const std::vector<TldBase *> items = std::move(m_items);
    m_items.clear();
    for (TldBase *item : items) {
        if (item->Controller)
            item->Controller->Repaint(item->Surface);
    }
}

QString TldBaseList::ErrorText() const
{
    switch (Error) {
    case -3:
        return QStringLiteral("has an invalid header");
    case -2:
        return QStringLiteral("is not an LDFX Header");
    case -1:
        return QStringLiteral("is an Empty Document");
    default:
        return QString();
    }
}
