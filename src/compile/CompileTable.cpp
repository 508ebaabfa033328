#include "compile/CompileTable.h"

namespace {

TItemWriterTable BuildTable()
{
    TItemWriterTable table{};
    AddHeaderItemWriters(table);
    AddGraphColumnWriters(table);
    AddLithologyWriters(table);
    AddIntervalColumnWriters(table);
    return table;
}

}  // namespace

const TItemWriterTable &ItemWriters()
{
    // Constant after it is built: plain code pointers, nothing to reset between tests.
    static const TItemWriterTable table = BuildTable();
    return table;
}

const TItemWriterEntry &ItemWriterOf(DesignType Kind)
{
    static const TItemWriterEntry none{};
    if (Kind < 0 || Kind >= DesignTypeCount)
        return none;
    return ItemWriters()[size_t(Kind)];
}
