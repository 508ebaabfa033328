/*
 * Snapshots detached copies of design items together with their identity and place, groups them
 * into one record per action, and keeps the records on a bounded stack.
 */
#include "design/UndoRedo.h"

#include "design/ldBaseObj.h"
#include "design/ldItemClasses.h"

TUndoItem::TUndoItem(const TldBase &AnItem)
    : Item(CreateItemOfKind(AnItem.ldID, nullptr, nullptr, AnItem.LocID)), Address(AnItem.Id())
{
    if (!Item)
        throw Exception(QStringLiteral("No item class for ") + DesignTypeName(AnItem.ldID));
    // The copy has no list or controller of its own, so both positions below are looked up through
    // the original item.
    Item->Assign(AnItem);
    if (AnItem.Controller && AnItem.Controller->OList)
        ListIndex = AnItem.Controller->OList->IndexOf(&AnItem);
    if (AnItem.Surface)
        StackIndex = AnItem.Surface->StackIndexOf(&AnItem);
}

TUndoItem::~TUndoItem() = default;

int TUndo::AddIndex(std::unique_ptr<TUndoItem> AnUndoItem, int AnIndex)
{
    AnUndoItem->Index = AnIndex;
    ItemList.push_back(std::move(AnUndoItem));
    return int(ItemList.size()) - 1;
}

void TUndoActions::Push(std::unique_ptr<TUndo> AnItem)
{
    m_records.insert(m_records.begin(), std::move(AnItem));
    // With ten records held, an eleventh goes in front and the one at the back is freed.
    while (int(m_records.size()) > MaxItems)
        m_records.pop_back();
    if (OnPush)
        OnPush();
}

std::unique_ptr<TUndo> TUndoActions::Pop()
{
    if (m_records.empty())
        return nullptr;
    std::unique_ptr<TUndo> top = std::move(m_records.front());
    m_records.erase(m_records.begin());
    return top;
}
