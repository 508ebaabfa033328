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
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), data.size());
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const size_t size = libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.data(), bound);
    if (size == 0)
        throw Exception(QStringLiteral("The picture could not be compressed"));
    out.truncate(qsizetype(size));
    out.squeeze();  // a page's stream is a small part of its bound
    return out;
}

uint32_t Crc32(uint32_t crc, std::span<const unsigned char> data)
{
    return libdeflate_crc32(crc, data.data(), data.size());
}
