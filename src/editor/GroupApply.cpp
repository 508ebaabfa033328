/*
 * Collects the tables or entities behind the data pages as sorted name groups, and carries the
 * edited names, groups and order back to those same objects. The collecting functions return the
 * names together with a parallel vector of objects; a member's position in that vector is the
 * Origin its entry later carries, so the groups must reach TNameGroups::Initialize in the order
 * collected. Column tables and entities are applied in two passes, first the changes and then the
 * groups, because an added member has no object until the first pass has made it. Percentage
 * columns are renamed, deleted and reordered in a single pass.
 */
#include "editor/GroupApply.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/StringGrid.h"
#include "platform/Compat.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// What each entry stands for: the claimed object of an entry opened with, or
// the one made for an added entry.
template <class T>
class TClaims {
public:
    // Entries are keyed by address, so the list must keep its entries alive while the claims are
    // in use. An Origin of -1 or one past the end of byOrigin is left out, and Of then answers
    // null, just as for a null in byOrigin.
    TClaims(const TChanges &changes, const std::vector<T *> &byOrigin)
    {
        for (const auto &entry : changes)
            if (entry->Origin >= 0 && size_t(entry->Origin) < byOrigin.size())
                m_objects[entry.get()] = byOrigin[size_t(entry->Origin)];
    }
    T *Of(const TItemInfo &entry) const
    {
        auto found = m_objects.find(&entry);
        return found == m_objects.end() ? nullptr : found->second;
    }
    void Set(const TItemInfo &entry, T *object) { m_objects[&entry] = object; }

private:
    std::map<const TItemInfo *, T *> m_objects;
};

// Each object goes to the first member that names it; a later one gets none.
template <class T>
T *Unclaimed(T *object, std::set<const T *> &claimed)
{
    // The insert both tests and records the claim: it reports false for an object already in the
    // set, so calling this has an effect even when the result is dropped.
    if (!object || !claimed.insert(object).second)
        return nullptr;
    return object;
}

}  // namespace

void SortGroups(std::vector<TGroupNames> &groups)
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TGroupNames &a, const TGroupNames &b) { return CompareText(a.Name, b.Name) < 0; });
}

// ---------------------------------------------------------------------------
// Column tables
// ---------------------------------------------------------------------------

TColumnGroups CollectColumnGroups(TDataPages &pages, const TQDDataModule &module, TQDData kind)
{
    TColumnGroups found;
    const int first = FirstMemberColumn(kind);
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (pages.PageKind(i) != kind)
            continue;
        TGroupNames &group = found.Groups.emplace_back(TGroupNames{pages.PageCaption(i), {}});
        const TStringGrid &grid = pages.PageGrid(i);
        for (int col = std::max(first, 0); col < grid.ColCount(); ++col)
            group.Members << grid.Cell(col, 0);
    }
    // Sorting must come before the lookup below, since Tables has to follow the order in which
    // Initialize numbers the members. Pages B {x} and A {y, z} give the tables of y, z, x at
    // Origin 0, 1, 2.
    SortGroups(found.Groups);
    std::set<const TBaseDataList *> claimed;
    // A member without a table of its own still pushes a null, which keeps the later positions
    // equal to their Origins.
    for (const TGroupNames &group : found.Groups)
        for (const QString &member : group.Members)
            found.Tables.push_back(Unclaimed(module.FindDataList(member, TQDDataSet{kind}), claimed));
    return found;
}

namespace {

// The tables keep the set of places they hold in the module, in the given order.
void OrderWithinTheirPlaces(TQDDataModule &module, const std::vector<TBaseDataList *> &tables)
{
    // The sorted places are the target slots, and exchanges stay among them, so tables outside the
    // group don't move. With A at 5, B at 2 and C at 7 in the order A, B, C, the slots are 2, 5,
    // 7: A changes places with B, and B and C are then already right.
    std::vector<int> places;
    for (TBaseDataList *table : tables)
        places.push_back(module.IndexOf(table));
    std::sort(places.begin(), places.end());
    for (size_t k = 0; k < tables.size(); ++k) {
        // Looked up afresh each time, because an earlier exchange may have moved this table.
        const int at = module.IndexOf(tables[k]);
        if (at != places[k])
            module.Exchange(at, places[k]);
    }
}

}  // namespace

void ApplyColumnChanges(TQDDataModule &module, TQDData kind, const TNameGroups &edit,
                        const std::vector<TBaseDataList *> &tables)
{
    TClaims<TBaseDataList> claims(edit.Changes, tables);
    for (const auto &entry : edit.Changes) {
        TBaseDataList *table = claims.Of(*entry);
        switch (entry->Actn) {
        case eaAdd:
            claims.Set(*entry, module.AddNewList(entry->CurrName(), QString(), kind));
            break;
        case eaEdit:
            if (table)
                table->TableName = entry->Edit;
            break;
        case eaDelete:
            if (table) {
                module.Delete(module.IndexOf(table));
                // The claim is cleared so that a later Of cannot hand out the removed table.
                claims.Set(*entry, nullptr);
            }
            break;
        case eaNone:
            break;
        }
    }
    for (const TNameGroup &group : edit.Groups) {
        std::vector<TBaseDataList *> members;
        for (const TItemInfo *entry : group.Members) {
            TBaseDataList *table = claims.Of(*entry);
            // A member without a claim falls back to its current name. This runs after the renames
            // and deletions, so the search sees the new names.
            if (!table)
                table = module.FindDataList(entry->CurrName(), TQDDataSet{kind});
            if (!table)
                throw Exception(Format(QStringLiteral("The column \"%s\" was not found."), {entry->CurrName()}));
            // A table named twice is ordered by its first member.
            if (std::find(members.begin(), members.end(), table) != members.end())
                continue;
            table->GroupName = group.Name;
            members.push_back(table);
        }
        OrderWithinTheirPlaces(module, members);
    }
}

// ---------------------------------------------------------------------------
// Entities
// ---------------------------------------------------------------------------

TEntityGroups CollectEntityGroups(TDataPages &pages, const TEditList *list, TQDData kind)
{
    TEntityGroups found;
    for (int i = 0; i < pages.PageCount(); ++i)
        if (pages.PageKind(i) == kind)
            found.Groups.push_back(TGroupNames{pages.PageCaption(i), {}});
    SortGroups(found.Groups);
    // The module was rebuilt from these pages: each entity's group is its
    // page's caption, and the table holds a page's rows in row order.
    std::set<const TEditData *> claimed;
    for (TGroupNames &group : found.Groups)
        for (int k = 0; list && k < list->Count(); ++k) {
            TEditData *entity = list->GetData(k);
            // Unclaimed has to be the last test: it marks the entity as taken, and running it
            // before the group comparison would use up entities of other groups. Where two pages
            // share a caption, the first takes the entities.
            if (entity && SameText(entity->Group, group.Name) && Unclaimed(entity, claimed)) {
                found.Entities.push_back(entity);
                group.Members << entity->FieldName;
            }
        }
    return found;
}

void ApplyEntityChanges(TEditList &list, const TNameGroups &edit, const std::vector<TEditData *> &entities)
{
    TClaims<TEditData> claims(edit.Changes, entities);
    for (const auto &entry : edit.Changes) {
        TEditData *entity = claims.Of(*entry);
        switch (entry->Actn) {
        case eaAdd: {
            auto added = std::make_unique<TEditData>(QString(), entry->CurrName(), QString(), 0);
            // The claim is taken before the move, which leaves the local pointer null; the entity
            // belongs to the list from then on.
            claims.Set(*entry, added.get());
            list.AddData(std::move(added));
            break;
        }
        case eaEdit:
            if (entity)
                entity->FieldName = entry->Edit;
            break;
        case eaDelete:
            if (entity) {
                // An entity that is not in the list gives an index equal to Count, and nothing is
                // deleted.
                const int index = int(std::find(list.begin(), list.end(), entity) - list.begin());
                if (index < list.Count())
                    list.Delete(index);
                claims.Set(*entry, nullptr);
            }
            break;
        case eaNone:
            break;
        }
    }
    for (const TNameGroup &group : edit.Groups) {
        for (size_t i = 0; i < group.Members.size(); ++i) {
            TEditData *entity = claims.Of(*group.Members[i]);
            // Unlike the column tables, there is no search by name here. Members handled before
            // the exception keep their new group and order.
            if (!entity)
                throw Exception(
                    Format(QStringLiteral("The Entity name \"%s\" was not found."), {group.Members[i]->CurrName()}));
            entity->Group = group.Name;
            entity->Order = int(i);
        }
    }
}

// ---------------------------------------------------------------------------
// Percentage columns
// ---------------------------------------------------------------------------

void ApplyPercentChanges(TPercentDataList &table, const TChanges &changes)
{
    // The entry each column of the table belongs to, in column order.
    std::vector<const TItemInfo *> owners(size_t(table.Fields.size()), nullptr);
    for (const auto &entry : changes)
        if (entry->Origin >= 0 && size_t(entry->Origin) < owners.size())
            owners[size_t(entry->Origin)] = entry.get();

    // Columns before next are already in their final place. The owners vector mirrors the table's
    // columns, so each add, delete and exchange must be made in both.
    int next = 0;
    for (const auto &entry : changes) {
        // The position is searched for again because earlier deletions and exchanges shift the
        // columns away from their Origin.
        auto owned = std::find(owners.begin(), owners.end(), entry.get());
        int column = owned == owners.end() ? -1 : int(owned - owners.begin());
        switch (entry->Actn) {
        case eaAdd:
            column = table.AddCol(entry->CurrName());
            owners.push_back(entry.get());
            break;
        case eaEdit:
            if (column >= 0)
                table.Fields[column] = entry->CurrName();
            break;
        case eaDelete:
            if (column >= 0) {
                table.DeleteCol(column);
                owners.erase(owners.begin() + column);
            }
            // Skips the placing step, so a deleted entry uses up no position.
            continue;
        case eaNone:
            break;
        }
        if (column < 0)
            continue;
        // With columns A, B, C and the entries C, A (deleted), B: C is exchanged with A, giving C,
        // B, A; A is then deleted from position 2, and B already stands at position 1. The result
        // is C, B.
        table.ExchangeCol(column, next);
        std::swap(owners[size_t(column)], owners[size_t(next)]);
        ++next;
    }
}
