#pragma once
// The main window's document pages (data editors, design windows, log
// viewers), docked or floating, as the main window's services see them:
// found by kind, listed for the Windows menu, closed with or without asking,
// and asked in turn before the program closes.
//
// The registry owns no page: a page's window belongs to the main window (a
// tab or a floating window) and leaves the registry when it is destroyed.
// The order is the order in which the pages were made.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class TQDDataModule;
class TQDBaseList;
class TldBaseList;

// The page kinds, in this order.
enum TPage { pEditor, pVertDesigner, pHorzDesigner, pLogview };
inline constexpr int kPageKinds = 4;

// A page's identity: given once when the page is made and never to another
// page, so a page remembered by it cannot be mistaken for a page made later
// in its place (as a remembered address can).
using TPageId = quint64;

// What the main window needs of any document page.
class TDocumentPage {
public:
    TDocumentPage();
    virtual ~TDocumentPage();
    TDocumentPage(const TDocumentPage &) = delete;
    TDocumentPage &operator=(const TDocumentPage &) = delete;
    TPageId PageId() const { return m_pageId; }
    virtual TPage PageKind() const = 0;
    virtual QString Caption() const = 0;
    virtual bool Modified() const = 0;
    // The page's close query: a page with changes asks whether to save them.
    // False keeps the page open (cancelled, or the save failed).
    virtual bool CloseQuery() = 0;
    // Runs one of the page's named commands (the hot keys' targets); false
    // when the page has no such command.
    virtual bool ExecuteCommand(const QString &name)
    {
        (void)name;
        return false;
    }

private:
    const TPageId m_pageId;
};

// A data editor page.
class TDataEditorPage : public TDocumentPage {
public:
    TPage PageKind() const override { return pEditor; }
    // Opens a data file (a data template as an untitled document); false with
    // a notice when it cannot be read.
    virtual bool OpenDataFile(const QString &fileName, bool isTemplate) = 0;
    // Reads a previous-version data file.
    virtual bool OpenQD7(const QString &fileName) = 0;
    // Reads a borehole of the project folder's project database; false (with
    // a notice) when it cannot be read.
    virtual bool OpenBhLog(const QString &BhName) = 0;
    // Takes new data (a template built from a design) as an untitled, unmodified document.
    virtual void LoadEditor(std::unique_ptr<TQDDataModule> data) = 0;
    // The borehole of a project database the page holds, as its status panel
    // names it (the project folder, "$", the borehole's name); empty when it
    // holds none.
    virtual QString BoreholeHeld() const { return QString(); }
    // The data module in memory, if any (an editor may hold its data only in its grids).
    virtual const TQDDataModule *DataModule() const = 0;
    // No data source and no data module in memory (an untitled editor).
    virtual bool IsEmpty() const = 0;
    // The editor's data as a module that can be added to (an editor that
    // keeps its data in its grids brings them into one first).
    virtual TQDDataModule &EditData() = 0;
    // EditData changed from outside: the pages are rebuilt from it and the
    // editor counts as modified.
    virtual void DataChanged() = 0;
};

// A design window (vertical or horizontal).
class TDesignerPage : public TDocumentPage {
public:
    // Opens a design; an empty name gives an empty design.
    virtual bool OpenLogDesign(const QString &fileName) = 0;
    // The design the window edits.
    virtual const TldBaseList &DesignList() const = 0;
    // A copy of the design as it is now, of its own: a compile beside the
    // window reads it while the window goes on editing, or is closed.
    virtual std::unique_ptr<TldBaseList> DesignCopy() = 0;
    // The page setup of the design (width, length, unit), as its own command does.
    virtual void EditPageSetup() {}
};

class TPageRegistry {
public:
    // Closes a page (removes it from its window and destroys it); set by the main window.
    using TCloser = std::function<void(TDocumentPage &page)>;

    void Add(TDocumentPage &page);
    void Remove(const TDocumentPage &page);
    void SetCloser(TCloser closer) { m_closer = std::move(closer); }

    const std::vector<TDocumentPage *> &Pages() const { return m_pages; }
    bool Contains(const TDocumentPage *page) const;

    // The first page of the kind, or null.
    TDocumentPage *FindForm(TPage kind) const;
    // The page of the identity while it is open, or null (0 names no page).
    TDocumentPage *FindPage(TPageId id) const;
    // Every page of the kind, in order; empty when there is none.
    std::vector<TDocumentPage *> FindAllForms(TPage kind) const;

    // Closes the page through the closer. A page being filled is not closed
    // under its loader: its close waits until the filling ends.
    void Close(TDocumentPage &page);

    // Marks a page as being filled (a file loads into it) for its lifetime:
    // meanwhile the page is never closed, and it does not count as empty.
    class TFilling {
    public:
        TFilling(TPageRegistry &registry, TDocumentPage &page);
        ~TFilling();
        TFilling(const TFilling &) = delete;
        TFilling &operator=(const TFilling &) = delete;

    private:
        TPageRegistry &m_registry;
        TDocumentPage &m_page;
    };
    bool Filling(const TDocumentPage *page) const;

    // Every data editor (pEditor) or log viewer (pLogview), last to first:
    // with query each is asked and closed when it agrees; without, each is
    // closed at once. Other kinds close nothing.
    void CloseAll(TPage kind, bool query);
    // Closes every data editor, last to first, that is empty (and not being filled).
    void CloseEmptyEditor();
    // Asks every page in order, whatever its kind; the first refusal stops and
    // gives false. A page closed while an earlier one was asked is not asked.
    bool CloseQueryAll() const;

    // The Windows menu: "1 - caption", "2 - caption"... for every design
    // window, data editor and log viewer, in order.
    QStringList WindowMenuCaptions() const;
    // The pages the Windows menu lists, in the same order.
    std::vector<TDocumentPage *> WindowMenuPages() const;

private:
    void EndFilling(TDocumentPage &page);

    std::vector<TDocumentPage *> m_pages;
    std::vector<TDocumentPage *> m_filling;          // once per filling under way
    std::vector<TDocumentPage *> m_closeWhenFilled;  // closes asked for meanwhile
    TCloser m_closer;
};
