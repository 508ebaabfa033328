// The entity loaders (edit texts and edit notes): the kind's one table holds
// every named text; each group gets a page of its own, its rows in the order
// of the entities' order numbers.

#include "editor/FormLoader.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "editor/FormLoaderCells.h"
#include "editor/StringGrid.h"
#include "platform/Compat.h"
#include "resources/hxHtmlUnit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int OrderColumn = 2;

// The rows of one group written into its page.
struct TEntityBlock {
    TStringGrid *Page = nullptr;
    int First = 1;  // the block's first row
    int Next = 1;   // the row the next entity goes to
};

void finishBlock(const TEntityBlock &block)
{
    TStringGrid &page = *block.Page;
    page.SetRowCount(std::max(block.Next, page.FixedRows() + 1));
    SortRowsByNumber(page, OrderColumn, block.First, block.Next - 1);
    page.SetColCount(OrderColumn);
}

// A page that holds rows already gets its order column back, its own rows
// keeping their places ahead of the new block.
TEntityBlock continuePage(TStringGrid &page)
{
    TEntityBlock block;
    block.Page = &page;
    int used = page.RowCount();
    while (used > page.FixedRows() && page.Cell(0, used - 1).isEmpty() && page.Cell(1, used - 1).isEmpty())
        --used;
    page.SetColCount(OrderColumn + 1);
    page.SetColTypes(OrderColumn, ctString);
    page.SetCell(OrderColumn, 0, QStringLiteral("Order"));
    block.First = block.Next = used;
    return block;
}

}  // namespace

void TLoadText::InitializeGrid(TStringGrid &Grid)
{
    TLoadBase::InitializeGrid(Grid);
    Grid.SetDefaultColWidth(100);
    Grid.SetColCount(3);
    Grid.SetFixedCols(1);
    Grid.SetColWidth(1, 400);
    Grid.EvenColor = 0xE0FFFF;
    Grid.SetColTypes(OrderColumn, ctString);
    Grid.SetCell(OrderColumn, 0, QStringLiteral("Order"));
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r)
        Grid.SetCell(0, r, PlaceholderName(r));
    Grid.SetModified(false);
}

void TLoadNote::InitializeGrid(TStringGrid &Grid)
{
    TLoadText::InitializeGrid(Grid);
    Grid.SetColTypes(1, ctFmtString);
    Grid.EvenColor = 0xEAFFEA;
}

void TLoadText::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    (void)Grid;  // every group finds its own page
    EnsureColumnWidths(BaseList, 2);
    if (BaseList.Count() == 0 || !GetSheet)
        return;

    // By group, as ordinal texts; within a group the table's order stays.
    std::vector<const TEditData *> entities;
    entities.reserve(size_t(BaseList.Count()));
    for (const TBaseData *item : BaseList)
        entities.push_back(static_cast<const TEditData *>(item));
    std::stable_sort(entities.begin(), entities.end(),
                     [](const TEditData *a, const TEditData *b) { return CompareStr(a->Group, b->Group) < 0; });

    const QString displayName = DataTypeName(fType);
    QString currentGroup = QStringLiteral("~~@~~");
    TEntityBlock block;
    for (const TEditData *entity : entities) {
        QString group = entity->Group;
        if (SameText(group, QStringLiteral("Default")) || group.isEmpty())
            group = displayName;
        if (!SameText(group, currentGroup)) {
            if (block.Page) {
                finishBlock(block);
                block.Page->SetModified(false);
            }
            currentGroup = group;
            bool isNew = false;
            TStringGrid &page = GetSheet(currentGroup, fType, isNew);
            if (isNew) {
                InitializeGrid(page);
                ApplyColumnWidths(BaseList, page, 2);
                block = TEntityBlock{&page, 1, 1};
            } else {
                block = continuePage(page);
            }
        }
        TStringGrid &page = *block.Page;
        if (block.Next >= page.RowCount())
            page.SetRowCount(block.Next + 1);
        page.SetCell(0, block.Next, entity->FieldName);
        page.SetCell(1, block.Next, entity->Text);
        page.SetCell(OrderColumn, block.Next, QString::number(entity->Order));
        ++block.Next;
    }
    finishBlock(block);
    FitColumnToTexts(*block.Page, 0);
    block.Page->SetModified(false);
}

void TLoadText::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    TBaseDataList &table = *List.AddNewList(QString(), QString(), fType);
    QList<int> &widths = PadColumnWidths(table, 2);
    widths[0] = Grid.ColWidth(0);
    widths[1] = Grid.ColWidth(1);
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
        const QString &name = Grid.Cell(0, r);
        const QString &text = Grid.Cell(1, r);
        // A row left as the page made it (a placeholder name, no text, or
        // nothing at all) holds no entity.
        if (text.trimmed().isEmpty() && (name.trimmed().isEmpty() || IsPlaceholderName(name.trimmed())))
            continue;
        table.AddData(std::make_unique<TEditData>(Caption, name, CopyData ? EscapeForeignTags(text) : QString(), r));
    }
}
