/*
 * Adds pages, value columns and entries to a data editor document after asking the user for a
 * name. NewDataItem gathers the names already taken, proposes a free one, asks through the
 * callback and checks the answer again, so a cancelled or refused call returns -1 before a grid is
 * changed. Interbed pages branch off early to a shorter path of their own. DesignNamesForKind
 * works apart from this: it reads a design and returns names in the form NewDataItem takes as
 * suggestions.
 */
#include "editor/NewDataPage.h"

#include "data/ClassDefs.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "editor/FormLoader.h"
#include "editor/GroupNamer.h"
#include "editor/StringGrid.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"

#include <algorithm>

namespace {

bool ContainsText(const QStringList &list, const QString &text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

// A new page laid out by the kind's loader.
TStringGrid &AddLaidOutPage(TDataEditorDoc &doc, const QString &caption, TQDData kind)
{
    // The sheet is created first, then the loader lays out that same grid. A kind for which
    // SheetLoader returns null keeps the grid as AddNewSheet left it.
    TStringGrid &grid = doc.AddNewSheet(caption, kind);
    if (std::unique_ptr<TLoadBase> loader = doc.SheetLoader(kind))
        loader->InitializeGrid(grid);
    return grid;
}

void WarnDuplicate(const QString &what, const QString &name)
{
    MessageRequest warning;
    warning.kind = MessageKind::Warning;
    warning.caption = QStringLiteral("Duplicate Warning");
    warning.text = Format(QStringLiteral("The %s \"%s\" is already used."), {what, name});
    warning.buttons = DialogButton::OK;
    uiServices().ask(warning);
}

// Finds a free name by counting up: the bare kind name, then NumberedName with 1, 2 and so on
// until FindPage finds none. The callback gets no group list, and a group it fills in is not used.
int NewInterbedPage(TDataEditorDoc &doc, const TEntNameAsk &ask)
{
    const QString kindName = DataTypeName(qdInterbed);
    QString name = kindName;
    for (int n = 1; doc.FindPage(name, qdInterbed) >= 0; ++n)
        name = NumberedName(kindName, n);
    // Interbeds usually go with a lithology table: its name comes first.
    QStringList names;
    // With lithology tables A and B the box offers A, B and the free interbed name, and A is
    // proposed. Appending the free name also keeps the list from being empty, which names.first()
    // needs.
    doc.Pages().GetGroupList(qdLithology, names, nullptr);
    names << name;
    name = names.first();
    QString group;
    if (!ask(name, group, names, nullptr))
        return -1;
    TStringGrid &grid = AddLaidOutPage(doc, name, qdInterbed);
    grid.SetRowCount(5);
    // The new sheet is taken to be the last page.
    return doc.Pages().PageCount() - 1;
}

// Entries of a new edit-note or edit-text page whose placeholder names are
// taken already get a numbered name of their own.
void RenameTakenEntries(TStringGrid &grid, QStringList used)
{
    // Starts below the title row. The used list is a copy, so names given out here can be added to
    // it and two equal placeholders get different numbers.
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString text = grid.Cell(0, row);
        if (!ContainsText(used, text))
            continue;
        for (int m = 1;; ++m) {
            // The number is padded with blanks to three places: a taken "Note" becomes "Note_  1",
            // or "Note_  2" if that is taken as well.
            const QString renamed = Format(QStringLiteral("%s_%3d"), {text, m});
            if (!ContainsText(used, renamed)) {
                grid.SetCell(0, row, renamed);
                used << renamed;
                break;
            }
        }
    }
}

}  // namespace

QStringList DesignNamesForKind(const TldBaseList &design, TQDData kind)
{
    // Built once, on the first call. A kind without a line here keeps an empty set, so no design
    // column matches it and the result is empty.
    static const TQDDataArray<TDesignTypes> kinds = [] {
        TQDDataArray<TDesignTypes> table{};
        table[qdPoint] = {ldCurve, ldTextCol, ldCrossFill};
        table[qdInterval] = {ldHistogram, ldHistValues, ldVertText, ldIntervalText};
        table[qdTmInterval] = {ldHistogram, ldHistValues};
        table[qdLithology] = {ldLith, ldLithDesc};
        table[qdInterbed] = {ldLith, ldLithDesc};
        table[qdWaterLevel] = {ldAquifer};
        table[qdWellConstruction] = {ldWellCol};
        table[qdIntervalText] = {ldVertText, ldIntervalText};
        table[qdSymbol] = {ldSymCol};
        table[qdPtSymbol] = {ldSymCol};
        table[qdPercentage] = {ldPatPerc};
        table[qdOrientation] = {ldScaleBar, ldCurve};
        table[qdScales] = {ldUserScale};
        table[qdTadpole] = {ldTadpole};
        table[qdFracture] = {ldTadpole, ldFracture};
        table[qdFill] = {ldFillCol, ldFilteredFill};
        table[qdHorzLine] = {ldHorzLine};
        table[qdBitmap] = {ldBMPCol};
        table[qdPointText] = {ldTextCol};
        table[qdVerticalText] = {ldVertText};
        return table;
    }();
    QStringList names;
    for (const TldBase *item : design) {
        if (item->LocID != liBody || !kinds[kind].Contains(item->ldID))
            continue;
        // Letter case is ignored, so the first spelling met is the one kept. An unnamed cross plot
        // curve gets in just once, because the next empty name is already in the list.
        for (const QString &name : item->ItemNames()) {
            // A cross plot lists both its curves, named or not.
            if ((name.isEmpty() && item->ldID != ldCrossFill) || ContainsText(names, name))
                continue;
            names << name;
        }
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
    return names;
}

int NewDataItem(TDataEditorDoc &doc, TQDData kind, QStringList designNames, const TEntNameAsk &ask)
{
    if (kind == qdInterbed)
        return NewInterbedPage(doc, ask);

    const QString kindName = DataTypeName(kind);
    const bool withMembers = GroupedDataTypes.Contains(kind) || EntityDataTypes.Contains(kind);
    QString name = kindName;
    QStringList groups;
    QStringList columns;
    if (withMembers) {
        doc.Pages().GetGroupList(kind, groups, &columns);
        // The proposal must be free both as a group and as a member, since with an empty group it
        // also becomes the caption of the new page.
        for (int n = 1; ContainsText(groups, name) || ContainsText(columns, name); ++n)
            name = NumberedName(kindName, n);
        designNames.erase(std::remove_if(designNames.begin(), designNames.end(),
                                         [&](const QString &s) { return ContainsText(columns, s); }),
                          designNames.end());
    } else {
        doc.Pages().GetGroupList(kind, groups, nullptr);
        designNames.erase(std::remove_if(designNames.begin(), designNames.end(),
                                         [&](const QString &s) { return ContainsText(groups, s); }),
                          designNames.end());
        for (int n = 1; doc.FindPage(name, kind) >= 0; ++n)
            name = NumberedName(kindName, n);
    }

    QString group;
    if (!ask(name, group, designNames, withMembers ? &groups : nullptr))
        return -1;

    // The user may have typed over the free proposal, so the answer is tested again before the
    // document is changed.
    if (withMembers && ContainsText(columns, name)) {
        WarnDuplicate(kindName + QStringLiteral(" Column"), name);
        return -1;
    }
    if (!withMembers && doc.FindPage(name, kind) >= 0) {
        WarnDuplicate(kindName + QStringLiteral(" data page"), name);
        return -1;
    }

    TStringGrid *grid = nullptr;
    // A known group gets the new member on its existing page; an empty or unknown one leads to a
    // new page.
    if (withMembers && !group.isEmpty() && ContainsText(groups, group)) {
        bool isNew = false;
        grid = &doc.GetGrid(group, kind, isNew);
        if (EntityDataTypes.Contains(kind)) {
            grid->SetRowCount(grid->RowCount() + 1);
            grid->SetCell(0, grid->RowCount() - 1, name);
        } else {
            // With three columns, last is 2, the count becomes 4 and the new column has index 3.
            // Its title is written further down, in a step shared with new pages.
            const int last = grid->ColCount() - 1;
            grid->SetColCount(last + 2);
            // The new member is a value column like the others.
            if (last >= 0)
                grid->SetColTypes(last + 1, grid->GetColTypes(last));
        }
    } else {
        if (group.isEmpty())
            group = name;
        grid = &AddLaidOutPage(doc, group, kind);
        if (EntityDataTypes.Contains(kind)) {
            RenameTakenEntries(*grid, columns);
            grid->SetColCount(2);
        } else {
            grid->SetRowCount(11);
        }
    }
    // In both branches the member's column is the last one, so this has to come after the column
    // count is settled.
    if (GroupedDataTypes.Contains(kind))
        grid->SetCell(grid->ColCount() - 1, 0, name);
    grid->SetModified(true);
    // Looked up by grid because an extended page can stand anywhere in the list, not just at its
    // end.
    return doc.Pages().IndexOfGrid(*grid);
}
