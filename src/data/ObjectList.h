#pragma once
// An ordered list of object pointers that may own its objects: the shape of the
// data tables (items) and of the data module (tables). An owning list frees an
// object when it is deleted from the list, when the list is cleared and when
// the list itself goes; Extract hands an object out without freeing it.

#include "platform/Compat.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// An index outside a list's range.
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError OutOfBounds(long long index)
    {
        return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
};

template <class T>
class TObjectList {
public:
    explicit TObjectList(bool ownsObjects = true) : m_ownsObjects(ownsObjects) {}
    TObjectList(const TObjectList &) = delete;
    TObjectList &operator=(const TObjectList &) = delete;
    ~TObjectList() { Clear(); }

    bool OwnsObjects() const { return m_ownsObjects; }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    int Capacity() const { return int(m_items.capacity()); }
    void SetCapacity(int capacity)
    {
        if (capacity > 0)
            m_items.reserve(size_t(capacity));
    }

    // The object at index; EListError outside 0..Count-1.
    T *Items(int index) const
    {
        checkIndex(index);
        return m_items[size_t(index)];
    }
    T *operator[](int index) const { return Items(index); }
    T *First() const { return Items(0); }
    T *Last() const { return Items(Count() - 1); }
    int IndexOf(const T *object) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), object);
        return it == m_items.end() ? -1 : int(it - m_items.begin());
    }

    // Appends; an owning list takes the object over. Returns its index.
    int Add(T *object)
    {
        m_items.push_back(object);
        return Count() - 1;
    }
    void Insert(int index, T *object)
    {
        if (index < 0 || index > Count())
            throw EListError::OutOfBounds(index);
        m_items.insert(m_items.begin() + index, object);
    }
    // Removes the entry at index and frees its object when the list owns it.
    void Delete(int index)
    {
        T *object = Items(index);
        m_items.erase(m_items.begin() + index);
        if (m_ownsObjects)
            delete object;
    }
    // Removes the entry at index and hands its object to the caller.
    std::unique_ptr<T> Extract(int index)
    {
        T *object = Items(index);
        m_items.erase(m_items.begin() + index);
        return std::unique_ptr<T>(object);
    }
    void Exchange(int index1, int index2)
    {
        checkIndex(index1);
        checkIndex(index2);
        std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
    }
    void Move(int from, int to)
    {
        if (from == to)
            return;
        T *object = Items(from);
        checkIndex(to);
        m_items.erase(m_items.begin() + from);
        m_items.insert(m_items.begin() + to, object);
    }
    // Frees (when owning) and removes every object, the last first.
    void Clear()
    {
        while (!m_items.empty()) {
            T *object = m_items.back();
            m_items.pop_back();
            if (m_ownsObjects)
                delete object;
        }
    }

    // Stable, so a comparison that cannot order two objects keeps them as they are.
    template <class Less>
    void Sort(Less less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void checkIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError::OutOfBounds(index);
    }

    std::vector<T *> m_items;
    bool m_ownsObjects;
};
