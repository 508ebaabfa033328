#pragma once
// Applying the names and groups editor's or the percentage editor's result to
// a data module: added, renamed and deleted members, and the group and order
// of every member that stays.
//
// The groups are collected from the grid pages after the module has been
// rebuilt from them, and each member is tied to the table, entity or column
// it stands for at that moment (its claim, by the entry's Origin). Applying
// then acts on the claimed object, never on whatever happens to carry the
// same name: two members of one name in different groups, or renames that
// swap two names, keep their own data.
//
// Errors raise Exception; what was applied before stays in the module.

#include "data/DataDefs.h"
#include "editor/GroupChanges.h"

#include <vector>

class TBaseDataList;
class TDataPages;
class TEditData;
class TEditList;
class TPercentDataList;
class TQDDataModule;

// Groups sorted by name (letter case ignored; equal names keep their order).
void SortGroups(std::vector<TGroupNames> &groups);

// The column tables of a grouped kind: one group per page of the kind named by
// the page's caption, its members the titles of the page's value columns.
struct TColumnGroups {
    std::vector<TGroupNames> Groups;      // sorted by name
    std::vector<TBaseDataList *> Tables;  // by Origin; null when a member names no table of its own
};
TColumnGroups CollectColumnGroups(TDataPages &pages, const TQDDataModule &module, TQDData kind);

// Adds, renames and deletes the tables of the kind, then gives every member's
// table its group's name and puts the tables of a group, within the places
// they hold in the module, in member order. A member without a table raises
// "The column \"%s\" was not found.".
void ApplyColumnChanges(TQDDataModule &module, TQDData kind, const TNameGroups &edit,
                        const std::vector<TBaseDataList *> &tables);

// The entities of an edit-note or edit-text table: one group per page of the
// kind, its members the entities of the table in that page's group (none
// without a table).
struct TEntityGroups {
    std::vector<TGroupNames> Groups;    // sorted by name
    std::vector<TEditData *> Entities;  // by Origin
};
TEntityGroups CollectEntityGroups(TDataPages &pages, const TEditList *list, TQDData kind);

// Adds, renames and deletes the entities, then gives every member its group
// and its place in the group as order. A member without an entity raises
// "The Entity name \"%s\" was not found.".
void ApplyEntityChanges(TEditList &list, const TNameGroups &edit, const std::vector<TEditData *> &entities);

// The percentage columns in the order of the editor's list: renamed columns
// keep their values, added ones are empty, deleted ones go with their values.
// An entry whose column the table lacks is passed over. The entries with an
// Origin stand for the table's columns at that position.
void ApplyPercentChanges(TPercentDataList &table, const TChanges &changes);
