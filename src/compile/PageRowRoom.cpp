/*
 * Holds one mapped block from construction to destruction; a refused allocation throws before
 * m_bytes is set.
 */
#include "compile/PageRowRoom.h"

#include "platform/Compat.h"
#include "platform/MemoryPages.h"

TPageRowRoom::TPageRowRoom(std::size_t bytes)
{
    auto *block = static_cast<unsigned char *>(AllocateMappedBlock(bytes));
    if (!block)
        throw Exception(QStringLiteral("Out of memory"));
    m_bytes = {block, bytes};
}

TPageRowRoom::~TPageRowRoom()
{
    FreeMappedBlock(m_bytes.data());
}
