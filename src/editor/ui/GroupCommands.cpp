/*
 * Runs the grouping editors for the active page and carries their result back to the data and the
 * tabs. A command first finds the active grid's kind, then notes the tab places and collects the
 * present names before its dialog opens. After OK the result is applied to the module, and
 * RebuildKindPages replaces that kind's pages with ones loaded from it. Columns and entities share
 * RunGroupsEditor and differ in the apply function they pass, while percentages have a dialog of
 * their own.
 */
#include "editor/ui/GroupCommands.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/GroupApply.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/GroupsDlg.h"
#include "editor/ui/PatPercFrm.h"
#include "platform/Compat.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ZardozFrm.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

// The places (tab positions) of the pages of a kind, in page order.
std::vector<int> KindPagePlaces(TDataEditorFrm &page, TQDData kind)
{
    // A page's index in Pages need not be its tab position, as tabs of other kinds can stand
    // between, so the tab widget is asked.
    std::vector<int> places;
    TDataPages &pages = page.Doc().Pages();
    for (int i = 0; i < pages.PageCount(); ++i)
        if (pages.PageKind(i) == kind)
            places.push_back(page.PageControl()->indexOf(page.GridPage(i)));
    return places;
}

QString ActiveCaption(const TDataEditorFrm &page)
{
    const QTabWidget *tabs = page.PageControl();
    return tabs->tabText(tabs->currentIndex());
}

// The kind's pages built afresh from the module, put back in the places the
// old ones held (in their order; any more stay at the end), and the page of
// that caption shown; without one the same place stays the active one.
void RebuildKindPages(TDataEditorFrm &page, TQDData kind, const std::vector<int> &places, const QString &activeCaption)
{
    QTabWidget *tabs = page.PageControl();
    // Noted before the pages are removed, since that changes the current index.
    const int activePlace = tabs->currentIndex();
    page.RemoveKindPages(kind);
    page.LoadEditor(kind);

    std::vector<QWidget *> rebuilt;
    TDataPages &pages = page.Doc().Pages();
    for (int i = 0; i < pages.PageCount(); ++i)
        if (pages.PageKind(i) == kind)
            rebuilt.push_back(page.GridPage(i));
    // Pages are only moved to the left. With tabs A K1 B K2 the places are 1 and 3; if the reload
    // gives A B K1 K2, K1 moves from 2 to 1, and K2 is then already at 3.
    for (size_t k = 0; k < std::min(rebuilt.size(), places.size()); ++k) {
        const int from = tabs->indexOf(rebuilt[k]);
        if (places[k] < from)
            tabs->tabBar()->moveTab(from, places[k]);
    }

    // An empty caption stands for no wanted page and skips the search.
    const int shown = activeCaption.isEmpty() ? -1 : page.FindPage(activeCaption, kind);
    if (shown >= 0)
        tabs->setCurrentWidget(page.GridPage(shown));
    else
        tabs->setCurrentIndex(std::min(activePlace, tabs->count() - 1));
}

// Ignores case and gives -1 for an unknown name, which the dialog's Initialize turns into the
// first group.
int IndexOfGroup(const std::vector<TGroupNames> &groups, const QString &name)
{
    for (size_t i = 0; i < groups.size(); ++i)
        if (SameText(groups[i].Name, name))
            return int(i);
    return -1;
}

// The steps the column and entity commands share: the names and groups
// editor on the groups, the result applied after OK, the pages rebuilt. An
// error of the apply is shown and leaves the pages as they are.
void RunGroupsEditor(TDataEditorFrm &page, TQDData kind, const std::vector<TGroupNames> &groups,
                     const std::vector<int> &places, const std::function<void(const TNameGroups &)> &apply)
{
    TdlgGroups dialog(&page);
    dialog.SetDataType(kind);
    dialog.Initialize(groups, IndexOfGroup(groups, ActiveCaption(page)));
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return;
    try {
        apply(dialog.Result());
    } catch (const Exception &error) {
        ZardozError(error.Message(), 0);
        return;
    }
    // The dialog's active index may lie past the end once groups were deleted; the empty caption
    // then keeps the same tab place active.
    const std::vector<TNameGroup> &result = dialog.Result().Groups;
    const int active = dialog.ActiveGrp();
    RebuildKindPages(page, kind, places, active < int(result.size()) ? result[size_t(active)].Name : QString());
}

}  // namespace

void EditColumnsCommand(TDataEditorFrm &page)
{
    TBaseGrid *grid = nullptr;
    const TQDData kind = page.GetActiveGrid(grid);
    // Tested before the grouped kinds, because percentage pages have a different editor.
    if (kind == qdPercentage) {
        EditPercentColumnsCommand(page);
        return;
    }
    if (!grid || !GroupedDataTypes.Contains(kind))
        return;
    TQDDataModule &module = page.EditData();
    // The places must be read now, while the old pages still have their tabs.
    const std::vector<int> places = KindPagePlaces(page, kind);
    const TColumnGroups found = CollectColumnGroups(page.Doc().Pages(), module, kind);
    RunGroupsEditor(page, kind, found.Groups, places,
                    [&](const TNameGroups &result) { ApplyColumnChanges(module, kind, result, found.Tables); });
}

void EditEntitiesCommand(TDataEditorFrm &page)
{
    TBaseGrid *grid = nullptr;
    const TQDData kind = page.GetActiveGrid(grid);
    if (!grid || !EntityDataTypes.Contains(kind))
        return;
    TQDDataModule &module = page.EditData();
    const std::vector<int> places = KindPagePlaces(page, kind);
    // The cast gives null for a missing list or one of another type. The dialog still opens then,
    // and the error is thrown in the apply step, where RunGroupsEditor catches and shows it.
    auto *list = dynamic_cast<TEditList *>(module.FindDataList(QString(), TQDDataSet{kind}));
    const TEntityGroups found = CollectEntityGroups(page.Doc().Pages(), list, kind);
    RunGroupsEditor(page, kind, found.Groups, places, [&](const TNameGroups &result) {
        if (!list)
            throw Exception(Format(QStringLiteral("There is no list of \"%s\""), {DataTypeName(kind)}));
        ApplyEntityChanges(*list, result, found.Entities);
    });
}

void EditPercentColumnsCommand(TDataEditorFrm &page)
{
    TBaseGrid *grid = nullptr;
    if (page.GetActiveGrid(grid) != qdPercentage || !grid)
        return;
    // The tab caption is also the name the table is looked up by, and it brings the same page back
    // after the rebuild.
    const QString caption = ActiveCaption(page);
    TQDDataModule &module = page.EditData();
    const std::vector<int> places = KindPagePlaces(page, qdPercentage);
    auto *table = dynamic_cast<TPercentDataList *>(module.FindDataList(caption, TQDDataSet{qdPercentage}));
    if (!table)
        return;
    TPatPercFrm form(&page);
    const TStringGrid &cells = grid->Grid();
    // The names come from title row 0, starting at the third column; the first two are not offered
    // for editing.
    for (int col = 2; col < cells.ColCount(); ++col)
        form.Changes.AddMember(cells.Cell(col, 0));
    form.SetCount();
    if (RunPickerDialog(form) != QDialog::Accepted)
        return;
    ApplyPercentChanges(*table, form.Changes);
    RebuildKindPages(page, qdPercentage, places, caption);
}
