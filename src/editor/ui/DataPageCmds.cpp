/*
 * Runs the row, column, entry and page edits, the statistics and the design check on whichever
 * data page is active. A command first takes the active page's grid, kind and caption together;
 * where it needs an answer it asks through a dialog, and a new name must pass the test against the
 * names in use before it is written. The editing helpers return whether the caller has to mark the
 * grid as modified, so a cancelled or refused edit leaves that flag alone.
 */
#include "editor/ui/DataPageCmds.h"

#include "data/ClassDefs.h"
#include "data/QDDataModule.h"
#include "editor/BaseGridActns.h"
#include "editor/DataTemplate.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/ColumnToolDlgs.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/EntNameDlg.h"
#include "editor/ui/GroupCommands.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "shell/PageRegistry.h"
#include "shell/ui/EditText.h"

#include <QTabWidget>

#include <algorithm>

namespace {

// The active page's grid and kind; Grid is null on "BH Info".
struct TActivePage {
    TBaseGrid *Grid = nullptr;
    TQDData Kind = qdBase;
    QString Caption;
};

// The grid is borrowed from the page, so the result is good for one command only and goes stale
// once its page is deleted.
TActivePage ActivePage(TDataEditorFrm &page)
{
    TActivePage active;
    active.Kind = page.GetActiveGrid(active.Grid);
    const QTabWidget *tabs = page.PageControl();
    active.Caption = tabs->tabText(tabs->currentIndex());
    return active;
}

void Warn(const QString &caption, const QString &text)
{
    uiServices().message(MessageKind::Warning, caption, text, DialogButton::OK);
}

// A deletion question; No is the answer when nobody can be asked.
bool ConfirmDeletion(const QString &caption, const QString &text)
{
    MessageRequest question;
    question.kind = MessageKind::Warning;
    question.caption = caption;
    question.text = text;
    question.buttons = DialogButton::Yes | DialogButton::No;
    question.defaultResult = mrNo;
    return uiServices().ask(question).result == mrYes;
}

// The name dialog without groups, over the page.
bool AskName(TDataEditorFrm &page, QString &name, const QString &label, const QString &caption)
{
    QString group;
    return ExecuteEntName(&page, name, group, label, caption);
}

void MarkChanged(TBaseGrid &grid)
{
    grid.SetModified(true);
    grid.ShowGridSelection();
}

// ---- rows ----------------------------------------------------------------------------

// Append and insert may not grow a page past the rows it can hold.
bool RowsFitOrWarn(const TStringGrid &grid, int count)
{
    // The count is the number of rows to add, not the total the page would end up with.
    if (RowsFit(grid, count))
        return true;
    Warn(QString(), Format(QStringLiteral("A data page cannot hold more than %d rows."), {MaxRowsOfPage}));
    return false;
}

// What the rows dialog proposes: the selected rows (50 to append after a
// single row), or for going to a row the whole range.
void ProposeRows(const TStringGrid &grid, TGridOp op, int &start, int &count)
{
    const TGridRect selection = grid.Selection();
    start = selection.Top;
    // Both ends belong to the selection: rows 4 to 6 give start 4 and count 3.
    count = selection.Bottom - selection.Top + 1;
    if (op == goAppend && count == 1)
        count = 50;
    if (op == goGoTo) {
        // Row 0 holds the column names, so a grid with a RowCount of 21 proposes 1 and 20. For
        // this operation count comes back as the row to go to, which is how ApplyRows reads it.
        start = 1;
        count = grid.RowCount() - 1;
    }
}

// True when the rows changed.
bool ApplyRows(TStringGrid &grid, TGridOp op, int start, int count)
{
    switch (op) {
    case goAppend:
        if (!RowsFitOrWarn(grid, count))
            return false;
        // Appending ignores start, as the new rows always follow the last one.
        grid.SetRowCount(grid.RowCount() + count);
        return true;
    case goInsert:
        if (!RowsFitOrWarn(grid, count))
            return false;
        InsertRows(grid, start, count);
        return true;
    case goDelete:
        // A range in which no row was deleted does not count as a change.
        return DeletePageRows(grid, start, count) > 0;
    case goGoTo:
        // Here count is a row, not a number of rows. Moving the cursor changes no data, hence
        // false.
        GoToPageRow(grid, count);
        return false;
    }
    return false;
}

// ---- entries and columns -----------------------------------------------------------------

QString MemberName(const TStringGrid &grid, const TMemberNaming &naming, int index)
{
    // Cell takes the column first. Columns are named in row 0 and entries in column 0, so index 3
    // reads Cell(3, 0) for a column and Cell(0, 3) for an entry.
    return naming.Columns ? grid.Cell(index, 0) : grid.Cell(0, index);
}

// The name, when no other member of the kind has it (and, for a column, it
// is not reserved); otherwise the user is told why and nothing changes.
bool NameAccepted(TDataEditorFrm &page, const TActivePage &active, const TMemberNaming &naming, TNameCmd cmd,
                  const QString &name, int own)
{
    // The own index is that of the member being renamed, or -1 for a new member, which has no
    // place in the grid yet.
    const QStringList inUse = MemberNamesInUse(page.Doc().Pages(), active.Kind, &active.Grid->Grid(), own);
    const TNameRefusal refusal = MemberNameRefusal(cmd, naming, name, inUse);
    if (refusal)
        Warn(refusal.Caption, refusal.Text);
    return !refusal;
}

bool AddMember(TDataEditorFrm &page, const TActivePage &active, const TMemberNaming &naming)
{
    QString name;
    // The order matters: a cancelled dialog ends the condition, so the user gets no warning about
    // a name that was never confirmed.
    if (!AskName(page, name, naming.Label, naming.AddCaption) ||
        !NameAccepted(page, active, naming, TNameCmd::Add, name, -1))
        return false;
    TStringGrid &grid = active.Grid->Grid();
    if (naming.Columns) {
        // Indexes start at 0, so the old count is the new column's index: with 5 columns the new
        // one is column 5 and takes its types from column 4.
        const int col = grid.ColCount();
        grid.SetColCount(col + 1);
        // The new member is a value column like the others.
        grid.SetColTypes(col, grid.GetColTypes(col - 1));
        grid.SetCell(col, 0, name);
        grid.SetCurrent({col, grid.Row()});
    } else {
        const int row = grid.RowCount();
        grid.SetRowCount(row + 1);
        grid.SetCell(0, row, name);
        grid.SetCurrent({grid.Col(), row});
    }
    return true;
}

bool RenameMember(TDataEditorFrm &page, const TActivePage &active, const TMemberNaming &naming, int index)
{
    TStringGrid &grid = active.Grid->Grid();
    // The dialog opens with the present name and writes the answer into the same variable.
    QString name = MemberName(grid, naming, index);
    if (!AskName(page, name, naming.Label, naming.RenameCaption) ||
        !NameAccepted(page, active, naming, TNameCmd::Rename, name, index))
        return false;
    grid.SetCell(naming.Columns ? index : 0, naming.Columns ? 0 : index, name);
    return true;
}

// Works on the cursor's row without testing it; EditEntryCommand has to make sure beforehand that
// this is an entry and not a heading.
bool DeleteEntry(const TActivePage &active)
{
    TStringGrid &grid = active.Grid->Grid();
    const int row = grid.Row();
    const QString entry = grid.Cell(0, row);
    if (!ConfirmDeletion(QStringLiteral("Deletion Warning - ") + QuotedName(entry),
                         Format(QStringLiteral("Delete the %s '%s' from the '%s' tab?"),
                                {DataTypeName(active.Kind), entry, active.Caption})))
        return false;
    grid.DeleteRow(row);
    return true;
}

// The key columns keep their names: renaming on one renames the first value
// column instead.
bool RenameColumn(TDataEditorFrm &page, const TActivePage &active)
{
    TStringGrid &grid = active.Grid->Grid();
    // With the first value column at 2, a cursor on column 0 or 1 renames column 2, while one on
    // column 4 renames column 4.
    const int col = std::max(grid.Col(), FirstValueColumn(active.Kind));
    // Key columns alone leave nothing to rename.
    if (col >= grid.ColCount())
        return false;
    // The cursor moves before the dialog opens, so the selection shows which column is meant; it
    // stays there even when the user cancels.
    grid.SetCurrent({col, grid.Row()});
    active.Grid->ShowGridSelection();
    return RenameMember(page, active, ColumnNaming(active.Kind), col);
}

bool DeleteColumn(TDataEditorFrm &page, const TActivePage &active)
{
    TStringGrid &grid = active.Grid->Grid();
    const int col = grid.Col();
    const int first = FirstValueColumn(active.Kind);
    const QString title = grid.Cell(col, 0);
    if (col < first) {
        uiServices().message(MessageKind::Custom, QString(),
                             Format(QStringLiteral("You cannot delete the '%s' column."), {title}));
        return false;
    }
    // A page without value columns holds nothing: the page goes instead.
    if (grid.ColCount() <= first + 1) {
        // With first at 2 this is reached at 3 columns, when the last value column would go. The
        // page's question replaces the column's, and the page command sets the modified flag
        // itself. Returning false then keeps ColumnCommand from touching a grid whose page may
        // just have been deleted.
        DeleteDataPageCommand(page);
        return false;
    }
    if (!ConfirmDeletion(QStringLiteral("Deletion Warning - ") + QuotedName(title),
                         Format(QStringLiteral("Delete the %s column '%s' from the page '%s'?"),
                                {DataTypeName(active.Kind), title, active.Caption})))
        return false;
    active.Grid->DeleteColumn(col);
    return true;
}

}  // namespace

void RowsCommand(TDataEditorFrm &page, TGridOp op)
{
    TBaseGrid *view = ActivePage(page).Grid;
    if (!view)
        return;
    TStringGrid &grid = view->Grid();
    int start = 0;
    int count = 0;
    ProposeRows(grid, op, start, count);
    // The dialog changes start and count in place, so the proposal is what the user gets by simply
    // accepting.
    if (!ShowGetRowsCntDlg(op, start, count))
        return;
    if (ApplyRows(grid, op, start, count))
        grid.SetModified(true);
    // Runs after a refusal or a move as well, since going to a row returns false above but still
    // has to show the new position.
    view->ShowGridSelection();
    page.update();
}

void FillColumnCommand(TDataEditorFrm &page)
{
    const TActivePage active = ActivePage(page);
    if (!active.Grid)
        return;
    // The depth range comes from the document's values, not from the grid, and the page is marked
    // only when the fill returns true.
    if (FillDepthColumns(active.Grid->Grid(), active.Kind, page.Doc().BhValue(bfStart), page.Doc().BhValue(bfEnd)))
        active.Grid->SetModified(true);
    page.update();
}

void StatisticsCommand(TDataEditorFrm &page)
{
    TBaseGrid *view = ActivePage(page).Grid;
    if (!view)
        return;
    const TStringGrid &grid = view->Grid();
    const TColumnStatistics stats = ColumnStatistics(grid, grid.Col());
    // A column without a single numeric value has no statistics to list, so a warning takes the
    // place of the list.
    if (stats.Samples == 0) {
        Warn(QString(), QStringLiteral("There were no numeric values found."));
        return;
    }
    const QString title = grid.Cell(grid.Col(), 0);
    ShowTextList(ColumnStatisticsLines(title, stats), Format(QStringLiteral("'%s' Column Statistics"), {title}));
}

void CheckDataCommand(TDataEditorFrm &page)
{
    if (const TldBaseList *design = page.OpenDesignList())
        CheckDataAgainstDesign(page, *design);
}

void CheckDataAgainstDesign(TDataEditorFrm &page, const TldBaseList &design)
{
    // The grids are the truth while the page is open; a page that kept no
    // module keeps none afterwards.
    const bool keptModule = page.Doc().QdData() != nullptr;
    // Saving has to come before the report, which reads the module and not the grids, and
    // dereferences it even when the page had none at the start.
    page.SaveEditor();
    TTmplt designTemplate(true);
    designTemplate.Process(design);
    const QStringList report = CheckDataReport(*page.Doc().QdData(), *designTemplate.BigMama);
    // The report is plain text by now, so dropping the module cannot affect it.
    if (!keptModule)
        page.Doc().SetQdData(nullptr);
    ShowTextList(report, QStringLiteral("Check Data against LogDesign"));
}

void EditPageNameCommand(TDataEditorFrm &page)
{
    const TActivePage active = ActivePage(page);
    // This test must stay ahead of the one for a missing grid: "BH Info" has no grid, so in the
    // other order the command would end without telling the user why.
    if (SameText(active.Caption, kBhInfoCaption)) {
        Warn(QString(), QStringLiteral("The page \"BH Info\" cannot be renamed."));
        return;
    }
    if (!active.Grid)
        return;
    QString name = active.Caption;
    if (!AskName(page, name, QStringLiteral("New Name"), QStringLiteral("Rename a Data Page")))
        return;
    TDataPages &pages = page.Doc().Pages();
    // The page's own index goes along with the new name, so the check can tell this page from the
    // others.
    if (const TNameRefusal refusal =
            PageNameRefusal(pages, active.Kind, name, pages.IndexOfGrid(active.Grid->Grid()))) {
        Warn(refusal.Caption, refusal.Text);
        return;
    }
    QTabWidget *tabs = page.PageControl();
    // The tab's text is the caption that ActivePage reads back for later commands.
    tabs->setTabText(tabs->currentIndex(), name);
    active.Grid->SetModified(true);
    page.update();
}

void DeleteDataPageCommand(TDataEditorFrm &page)
{
    const TActivePage active = ActivePage(page);
    if (!active.Grid)
        return;
    if (!ConfirmDeletion(QStringLiteral("Page Deletion Warning - ") + QuotedName(active.Caption),
                         Format(QStringLiteral("You are about to delete the page '%s' and all the data on it! "
                                               "\r\rDelete the page?"),
                                {active.Caption})))
        return;
    TDataPages &pages = page.Doc().Pages();
    // The page is looked up by its grid and not by the tab's index, because "BH Info" is a tab
    // without a grid. From here on active.Grid must not be used, which is why the flag set next is
    // the page's and not the grid's.
    pages.DeletePage(pages.IndexOfGrid(active.Grid->Grid()));
    page.SetModified(true);
    page.update();
}

void EditEntryCommand(TDataEditorFrm &page, TQDData kind, TNameCmd cmd)
{
    const TActivePage active = ActivePage(page);
    // The command names the kind it is for and does nothing while a page of another kind is
    // active.
    if (!active.Grid || active.Kind != kind || !EntityDataTypes.Contains(kind))
        return;
    const TStringGrid &grid = active.Grid->Grid();
    const int row = grid.Row();
    // With 1 fixed row and a RowCount of 5, rows 1 to 4 are entries. Adding does not need this, so
    // it also works on a page that has no entry yet; renaming and deleting do nothing without one.
    const bool onEntry = row >= grid.FixedRows() && row < grid.RowCount();
    bool changed = false;
    if (cmd == TNameCmd::Add)
        changed = AddMember(page, active, EntryNaming(kind));
    else if (onEntry && cmd == TNameCmd::Rename)
        changed = RenameMember(page, active, EntryNaming(kind), row);
    else if (onEntry)
        changed = DeleteEntry(active);
    if (changed)
        MarkChanged(*active.Grid);
    page.update();
}

void ColumnCommand(TDataEditorFrm &page, TNameCmd cmd)
{
    const TActivePage active = ActivePage(page);
    if (!active.Grid)
        return;
    // Adding and renaming percentage columns both go to their own command, and nothing is marked
    // here afterwards.
    if (active.Kind == qdPercentage && cmd != TNameCmd::Delete) {
        EditPercentColumnsCommand(page);
        return;
    }
    // Percentage pages get this far only for a deletion, which they share with the grouped kinds;
    // the other kinds have no column commands.
    if (!GroupedDataTypes.Contains(active.Kind) && active.Kind != qdPercentage)
        return;
    bool changed = false;
    if (cmd == TNameCmd::Add)
        changed = AddMember(page, active, ColumnNaming(active.Kind));
    else if (cmd == TNameCmd::Rename)
        changed = RenameColumn(page, active);
    else
        changed = DeleteColumn(page, active);
    // False also covers the case where DeleteColumn handed over to the page deletion, so the grid
    // is still there whenever it is marked.
    if (changed)
        MarkChanged(*active.Grid);
    page.update();
}
