/*
 * Keeps a list of pointers to the open pages and answers lookups, closings and the Windows menu
 * from it. Close passes a page to the main window's closer, unless a TFilling marks it as loading;
 * the request then waits in a second list until EndFilling carries it out. Close queries can let
 * events through that close other pages, so the loops that ask work on a copy of the list and
 * check with Contains before using a pointer.
 */
#include "shell/PageRegistry.h"

#include "shell/CloseQuestion.h"

#include <algorithm>
#include <atomic>

namespace {

TPageId NextPageId()
{
    // Incremented before use, so the first page gets 1 and 0 stays free to mean no page.
    static std::atomic<TPageId> last{0};
    return ++last;
}

int ModifiedCount(const std::vector<TDocumentPage *> &pages)
{
    return int(std::count_if(pages.begin(), pages.end(), [](const TDocumentPage *page) { return page->Modified(); }));
}

}  // namespace

TDocumentPage::TDocumentPage() : m_pageId(NextPageId())
{
}

TDocumentPage::~TDocumentPage() = default;

void TPageRegistry::Add(TDocumentPage &page)
{
    if (!Contains(&page))
        m_pages.push_back(&page);
}

void TPageRegistry::Remove(const TDocumentPage &page)
{
    std::erase(m_pages, &page);
    // Drops a waiting close too, so that no pointer to a departed page stays in that list.
    std::erase(m_closeWhenFilled, &page);
}

bool TPageRegistry::Contains(const TDocumentPage *page) const
{
    return std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end();
}

TDocumentPage *TPageRegistry::FindPage(TPageId id) const
{
    if (id == 0)
        return nullptr;
    for (TDocumentPage *page : m_pages)
        if (page->PageId() == id)
            return page;
    return nullptr;
}

TDocumentPage *TPageRegistry::FindForm(TPage kind) const
{
    for (TDocumentPage *page : m_pages)
        if (page->PageKind() == kind)
            return page;
    return nullptr;
}

std::vector<TDocumentPage *> TPageRegistry::FindAllForms(TPage kind) const
{
    std::vector<TDocumentPage *> found;
    for (TDocumentPage *page : m_pages)
        if (page->PageKind() == kind)
            found.push_back(page);
    return found;
}

void TPageRegistry::Close(TDocumentPage &page)
{
    if (Filling(&page)) {
        // Several requests during one filling are kept as one.
        if (std::find(m_closeWhenFilled.begin(), m_closeWhenFilled.end(), &page) == m_closeWhenFilled.end())
            m_closeWhenFilled.push_back(&page);
        return;
    }
    if (m_closer)
        m_closer(page);
    else
        Remove(page);
}

TPageRegistry::TFilling::TFilling(TPageRegistry &registry, TDocumentPage &page) : m_registry(registry), m_page(page)
{
    m_registry.m_filling.push_back(&page);
}

TPageRegistry::TFilling::~TFilling()
{
    m_registry.EndFilling(m_page);
}

bool TPageRegistry::Filling(const TDocumentPage *page) const
{
    return std::find(m_filling.begin(), m_filling.end(), page) != m_filling.end();
}

void TPageRegistry::EndFilling(TDocumentPage &page)
{
    const auto mark = std::find(m_filling.begin(), m_filling.end(), &page);
    // Only one mark is erased, since fillings of a page may nest: with two under way, the first to
    // end leaves the page marked and its close still waiting.
    if (mark != m_filling.end())
        m_filling.erase(mark);
    if (Filling(&page))
        return;
    const auto asked = std::find(m_closeWhenFilled.begin(), m_closeWhenFilled.end(), &page);
    if (asked == m_closeWhenFilled.end())
        return;
    // Taken off the list before closing, so the request is used up and cannot be carried out
    // twice.
    m_closeWhenFilled.erase(asked);
    if (Contains(&page))
        Close(page);
}

void TPageRegistry::CloseAll(TPage kind, bool query)
{
    if (kind != pEditor && kind != pLogview)
        return;
    // A snapshot: closing a page takes it out of the registry.
    const std::vector<TDocumentPage *> pages = FindAllForms(kind);
    const TCloseRound round(query ? ModifiedCount(pages) : 0);
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        // Contains only compares addresses, so it can be asked about a page destroyed since the
        // snapshot was taken.
        if (!Contains(*it))
            continue;
        // A refusal keeps that page open but does not stop the round: the remaining pages are
        // still asked.
        if (!query || (*it)->CloseQuery())
            Close(**it);
    }
}

void TPageRegistry::CloseEmptyEditor()
{
    const std::vector<TDocumentPage *> editors = FindAllForms(pEditor);
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        auto *editor = dynamic_cast<TDataEditorPage *>(*it);
        // An editor that is empty but modified stays open, as nothing here would ask about its
        // changes.
        if (editor && Contains(editor) && !Filling(editor) && editor->IsEmpty() && !editor->Modified())
            Close(*editor);
    }
}

bool TPageRegistry::CloseQueryAll() const
{
    // A copy, because a page added or closed during a question would invalidate iterators into
    // m_pages.
    const std::vector<TDocumentPage *> pages = m_pages;
    const TCloseRound round(ModifiedCount(pages));
    // A question lets events through, and a page asked before may have closed
    // (and been destroyed) meanwhile: only pages still listed are asked.
    return std::all_of(pages.begin(), pages.end(),
                       [this](TDocumentPage *page) { return !Contains(page) || page->CloseQuery(); });
}

namespace {

bool ListedInWindowMenu(TPage kind)
{
    return kind == pVertDesigner || kind == pEditor || kind == pLogview;
}

}  // namespace

std::vector<TDocumentPage *> TPageRegistry::WindowMenuPages() const
{
    std::vector<TDocumentPage *> listed;
    for (TDocumentPage *page : m_pages)
        if (ListedInWindowMenu(page->PageKind()))
            listed.push_back(page);
    return listed;
}

QStringList TPageRegistry::WindowMenuCaptions() const
{
    QStringList captions;
    // Numbers count listed pages only, so a pHorzDesigner page takes none, and caption n belongs
    // to entry n - 1 of WindowMenuPages.
    int i = 0;
    for (TDocumentPage *page : WindowMenuPages())
        captions << QStringLiteral("%1 - %2").arg(++i).arg(page->Caption());
    return captions;
}
