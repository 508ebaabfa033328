#pragma once
// The edit history of an open design: records of item snapshots taken before
// an action, kept on two stacks (undo and redo) of at most ten records.
//
// A snapshot is a copy of the item made through its design-file element, and
// it names the live item by the item's identity (TldBase::Id), never by its
// address: an identity is never reused for another item, and an item that
// undo re-creates takes its old identity back, so older records of it keep
// working. A snapshot also keeps where the item stood (its index in the
// design list and its stacking position on its section), so that re-created
// items return to the exact place they left.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TldBase;

enum TUndoAction : int8_t { uDelete, uModify, uAdd, uIndex };

class TUndoItem {
public:
    // A copy of AnItem (same class, no list, no controller, its section) and its identity and place.
    explicit TUndoItem(const TldBase &AnItem);
    ~TUndoItem();

    std::unique_ptr<TldBase> Item;
    uint64_t Address = 0;  // the identity of the live item
    int Index = -1;        // uIndex records: the list index when the snapshot was taken
    int ListIndex = -1;    // the item's index in its controller's design list, -1 without one
    int StackIndex = -1;   // its stacking position on its section (0 = back), -1 without one
};

class TUndo {
public:
    explicit TUndo(TUndoAction AnAction) : UndoAction(AnAction) {}

    // Sets the snapshot's Index, appends it and returns its position.
    int AddIndex(std::unique_ptr<TUndoItem> AnUndoItem, int AnIndex);
    void Add(std::unique_ptr<TUndoItem> AnUndoItem) { ItemList.push_back(std::move(AnUndoItem)); }

    TUndoAction UndoAction;
    std::vector<std::unique_ptr<TUndoItem>> ItemList;
};

// One stack; the top is index 0.
class TUndoActions {
public:
    // Puts the record on top, then frees the oldest records beyond MaxItems.
    void Push(std::unique_ptr<TUndo> AnItem);
    // The top record, removed; nullptr when the stack is empty.
    std::unique_ptr<TUndo> Pop();
    void ClearAll() { m_records.clear(); }

    int Count() const { return int(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // The record at a depth (0 = top), for inspection.
    const TUndo &At(int depth) const { return *m_records[size_t(depth)]; }

    int MaxItems = 10;
    // Called after every Push: a new record means the design changed.
    std::function<void()> OnPush;

private:
    std::vector<std::unique_ptr<TUndo>> m_records;  // front = top
};
