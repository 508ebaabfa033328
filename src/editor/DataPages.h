#pragma once
// The grid pages of a data editor as the editor's logic sees them: an ordered
// list of pages, each a caption, a data kind and a string grid. The borehole
// information page is not among them. A page is identified by its caption
// (letter case ignored) together with its kind: pages of two kinds may share
// a caption.
//
// The window implements it over its tabs (so the order is the tab order the
// user sees); TGridPages keeps the pages in memory, for work without a window.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TStringGrid;

class TDataPages {
public:
    virtual ~TDataPages();

    virtual int PageCount() const = 0;
    virtual QString PageCaption(int index) const = 0;
    virtual TStringGrid &PageGrid(int index) = 0;
    // Appends a page with a new, empty grid.
    virtual TStringGrid &AppendPage(const QString &caption, TQDData kind) = 0;
    // Frees the page and its grid.
    virtual void DeletePage(int index) = 0;

    // The kind of a page (its grid's Tag).
    TQDData PageKind(int index);
    // The first page of that caption and kind; -1 when there is none.
    int FindPage(const QString &caption, TQDData kind);
    // The index of the page that holds the grid; -1 when none does.
    int IndexOfGrid(const TStringGrid &grid);

    // The captions of the pages of a kind, in page order, and (with columns)
    // the names their members go by: the value-column titles of a grouped
    // kind, the entry names of an edit-note or edit-text page. Kinds of one
    // table per page list no members.
    void GetGroupList(TQDData kind, QStringList &groups, QStringList *columns);
};

// Pages kept in memory.
class TGridPages : public TDataPages {
public:
    TGridPages();
    ~TGridPages() override;

    int PageCount() const override { return int(m_pages.size()); }
    QString PageCaption(int index) const override { return m_pages[size_t(index)].Caption; }
    TStringGrid &PageGrid(int index) override { return *m_pages[size_t(index)].Grid; }
    TStringGrid &AppendPage(const QString &caption, TQDData kind) override;
    void DeletePage(int index) override;

private:
    struct TPage {
        QString Caption;
        std::unique_ptr<TStringGrid> Grid;
    };
    std::vector<TPage> m_pages;
};

// The first member column of a grouped kind's page (1 after Depth, 2 after
// Top and Base, 3 after the sample date), 0 for the entry names of edit notes
// and texts, -1 for kinds without members.
int FirstMemberColumn(TQDData kind);
