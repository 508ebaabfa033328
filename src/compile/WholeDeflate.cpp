#include "compile/WholeDeflate.h"

#include "platform/Compat.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

struct CompressorFree {
    void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
};

QByteArray StoredStream(std::span<const unsigned char> data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, data.data(), uLong(data.size()), 0) != Z_OK)
        throw Exception(QStringLiteral("The picture could not be compressed"));
    out.truncate(qsizetype(size));
    return out;
}

}  // namespace

QByteArray ZlibStreamOf(std::span<const unsigned char> data, int level)
{
    level = std::clamp(level, 0, 9);
    if (level == 0)
        return StoredStream(data);
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(level));
    if (!compressor)
        throw Exception(QStringLiteral("The picture compressor could not be started (out of memory)"));
    // Page pictures shrink to a few percent: a room of an eighth is tried
    // first, so the pages in flight do not each hold a buffer of their own
    // size; only what does not fit is compressed again into the worst case.
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), data.size());
    for (size_t room : {std::min(bound, data.size() / 8 + 4096), bound}) {
        QByteArray out(qsizetype(room), Qt::Uninitialized);
        const size_t size = libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.data(), room);
        if (size == 0)
            continue;
        out.truncate(qsizetype(size));
        return out;
    }
    throw Exception(QStringLiteral("The picture could not be compressed"));
}
