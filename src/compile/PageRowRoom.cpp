#include "compile/PageRowRoom.h"

#include "platform/Compat.h"
#include "platform/MemoryPages.h"
#include "platform/PerThread.h"

#include <memory>

namespace {

struct TFreeBlock {
    void operator()(unsigned char *bytes) const { FreeMappedBlock(bytes); }
};
using TBlock = std::unique_ptr<unsigned char, TFreeBlock>;

TBlock NewBlock(std::size_t bytes)
{
    TBlock block(static_cast<unsigned char *>(AllocateMappedBlock(bytes)));
    if (!block)
        throw Exception(QStringLiteral("Out of memory"));
    return block;
}

// The room a worker thread keeps, grown to the largest page it has encoded;
// it goes when the thread ends.
struct TKeptRoom {
    TBlock Block;
    std::size_t Size = 0;
    bool InUse = false;  // an encoding within an encoding gets a block of its own
};

thread_local TKeptRoom t_kept;

}  // namespace

TPageRowRoom::TPageRowRoom(std::size_t bytes)
{
    if (OnMainThread() || t_kept.InUse) {
        m_bytes = {NewBlock(bytes).release(), bytes};
        return;
    }
    if (bytes > t_kept.Size) {
        t_kept.Block.reset();  // the old room goes before the larger one is made
        t_kept.Size = 0;
        t_kept.Block = NewBlock(bytes);
        t_kept.Size = bytes;
    }
    t_kept.InUse = true;
    m_kept = true;
    m_bytes = {t_kept.Block.get(), bytes};
}

TPageRowRoom::~TPageRowRoom()
{
    if (m_kept)
        t_kept.InUse = false;
    else
        FreeMappedBlock(m_bytes.data());
}
