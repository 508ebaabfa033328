#pragma once
// The per-kind table of design items: for every DesignType the element name
// of the design file, the caption of its property dialog and the constructor
// of its item class (none for kinds without a class), and the property-dialog
// entries through which an item's ModifyProperties opens its dialog.
//
// The dialogs belong to the design window, which plugs one entry per kind in
// with SetPropertyDialog. An item's dialog goes through the UI services'
// property-dialog hook: without a window it answers "cancelled", and tests
// script its answer.

#include "design/ldTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class TldBase;
class TldBaseList;
class TldController;

using TldItemFactory = std::unique_ptr<TldBase> (*)(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

struct TldItemClass {
    const char *Tag = nullptr;            // element name in the design file; nullptr for kinds without one
    const char *DialogCaption = nullptr;  // caption of the property dialog
    TldItemFactory Create = nullptr;      // nullptr while the kind has no item class
};

// The entry of a kind.
const TldItemClass &ItemClassOf(DesignType kind);
// The kind whose element name equals the name (ignoring case), if any.
std::optional<DesignType> KindOfTag(std::string_view elementName);
// A new item of the kind, or nullptr when the kind has no item class.
std::unique_ptr<TldBase> CreateItemOfKind(DesignType kind, TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);
// Puts an item class in place for a kind (nullptr removes it).
void RegisterItemClass(DesignType kind, TldItemFactory factory);

// The window's property dialog of a kind: shows the dialog for the item,
// writes the edited values into it when applied, and returns true then.
using TldPropertyDialog = std::function<bool(TldBase &item)>;
void SetPropertyDialog(DesignType kind, TldPropertyDialog dialog);
// Opens the property dialog of the item's kind through the UI services; true when applied.
bool RunPropertyDialog(TldBase &item);

// A factory for an item class: the class's constructor with the three design arguments.
template <class T>
std::unique_ptr<TldBase> MakeItem(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
{
    return std::make_unique<T>(AParent, Cntrlr, ALocID);
}
