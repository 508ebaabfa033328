#pragma once
// The log compiler's table of design item kinds: for every DesignType the
// section it is compiled in (headers and footers, or the body) and the writer
// that turns one item of that kind into its compiled object. Kinds without a
// writer, and items standing in the other section than their kind's, produce
// nothing.
//
// The writer units fill their rows (AddHeaderItemWriters and the column
// units); a writer may answer null for an item it cannot compile (an item
// whose class does not belong to its kind).

#include "design/ldTypes.h"

#include <array>
#include <memory>

class TCompileContext;
class TQDBase;
class TldBase;

// Where items of a kind are compiled.
enum class TCompileSection : uint8_t { None, HeaderFooter, Body };

using TItemWriter = std::unique_ptr<TQDBase> (*)(TCompileContext &Context, const TldBase &Item);

struct TItemWriterEntry {
    TCompileSection Section = TCompileSection::None;
    TItemWriter Write = nullptr;
};

using TItemWriterTable = std::array<TItemWriterEntry, DesignTypeCount>;

// The table, built on first use from every writer unit.
const TItemWriterTable &ItemWriters();

// The entry of an item kind (an empty entry for a value outside the enumeration).
const TItemWriterEntry &ItemWriterOf(DesignType Kind);

// A writer of one item class: Fn is called with the item as that class, and
// an item of another class compiles to nothing.
template <class Item, std::unique_ptr<TQDBase> (*Fn)(TCompileContext &, const Item &)>
std::unique_ptr<TQDBase> TypedWriter(TCompileContext &Context, const TldBase &Item_)
{
    const Item *item = dynamic_cast<const Item *>(&Item_);
    return item ? Fn(Context, *item) : nullptr;
}

// The rows each writer unit adds.
void AddHeaderItemWriters(TItemWriterTable &Table);
void AddGraphColumnWriters(TItemWriterTable &Table);
void AddLithologyWriters(TItemWriterTable &Table);
void AddIntervalColumnWriters(TItemWriterTable &Table);
