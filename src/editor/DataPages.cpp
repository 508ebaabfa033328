/*
 * Implements page lookup and member listing on top of the virtual page calls, plus a container
 * that keeps its pages in a vector. Lookups walk from index 0 and read a page's kind from its
 * grid's Tag, so changing that Tag changes what they find.
 */
#include "editor/DataPages.h"

#include "editor/StringGrid.h"

TDataPages::~TDataPages() = default;

TQDData TDataPages::PageKind(int index)
{
    return PageGrid(index).Tag;
}

int TDataPages::FindPage(const QString &caption, TQDData kind)
{
    for (int i = 0; i < PageCount(); ++i)
        if (PageKind(i) == kind && PageCaption(i).compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TDataPages::IndexOfGrid(const TStringGrid &grid)
{
    for (int i = 0; i < PageCount(); ++i)
        if (&PageGrid(i) == &grid)
            return i;
    return -1;
}

int FirstMemberColumn(TQDData kind)
{
    switch (kind) {
    case qdNote:
    case qdText:
        return 0;
    case qdPoint:
    case qdPointText:
        return 1;
    case qdInterval:
    case qdIntervalText:
    case qdVerticalText:
        return 2;
    case qdTmInterval:
        return 3;
    default:
        return -1;
    }
}

void TDataPages::GetGroupList(TQDData kind, QStringList &groups, QStringList *columns)
{
    const int first = FirstMemberColumn(kind);
    // A kind without members leaves the caller's columns as they were, while groups is emptied for
    // every kind.
    if (columns && first >= 0)
        columns->clear();
    groups.clear();
    for (int i = 0; i < PageCount(); ++i) {
        if (PageKind(i) != kind)
            continue;
        groups << PageCaption(i);
        if (!columns || first < 0)
            continue;
        const TStringGrid &grid = PageGrid(i);
        if (first > 0) {
            // An interval page titled Top, Base, Gamma, Sonic has first = 2 and adds Gamma and
            // Sonic. Names found on several pages are added once per page.
            for (int col = first; col < grid.ColCount(); ++col)
                *columns << grid.Cell(col, 0);
        } else {
            for (int row = 1; row < grid.RowCount(); ++row)
                *columns << grid.Cell(0, row);
        }
    }
}

TGridPages::TGridPages() = default;
TGridPages::~TGridPages() = default;

TStringGrid &TGridPages::AppendPage(const QString &caption, TQDData kind)
{
    auto grid = std::make_unique<TStringGrid>();
    grid->Tag = kind;
    // Taken before the move empties the pointer; the grid stays at its address when the vector
    // grows.
    TStringGrid &added = *grid;
    m_pages.push_back(TPage{caption, std::move(grid)});
    return added;
}

void TGridPages::DeletePage(int index)
{
    m_pages.erase(m_pages.begin() + index);
}
