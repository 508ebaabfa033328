#include "compile/PngWriter.h"

#include "compile/PageRowRoom.h"
#include "compile/WholeDeflate.h"
#include "platform/Compat.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

enum class PngColour : unsigned char { Grey = 0, Rgb = 2 };

// How the rows of a QImage go into the file.
struct RowLayout {
    PngColour colour;
    int bitDepth;
    bool fromXrgb;    // 32-bit pixels, read as QRgb values; the fourth byte is dropped
    bool invertMono;  // 1-bit rows whose 0 is white

    size_t BytesPerPixel() const { return colour == PngColour::Rgb ? 3 : 1; }
    size_t RowBytes(int width) const { return (size_t(width) * BytesPerPixel() * size_t(bitDepth) + 7) / 8; }
    // The image data before compression: each row's filter type and bytes.
    size_t FilteredBytes(int width, int height) const { return (RowBytes(width) + 1) * size_t(height); }
    // The bytes of a source line that hold its pixels.
    size_t SourceBytes(int width) const { return fromXrgb ? size_t(width) * 4 : RowBytes(width); }
};

bool IsBlackAndWhite(const QImage &picture, bool &zeroIsWhite)
{
    const QList<QRgb> table = picture.colorTable();
    if (table.size() != 2)
        return false;
    const QRgb a = table[0] & 0xFFFFFF, b = table[1] & 0xFFFFFF;
    if (a == 0x000000 && b == 0xFFFFFF) {
        zeroIsWhite = false;
        return true;
    }
    if (a == 0xFFFFFF && b == 0x000000) {
        zeroIsWhite = true;
        return true;
    }
    return false;
}

// The picture in a form whose rows are read as they are, and how.
QImage WritableRows(const QImage &picture, RowLayout &layout)
{
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        layout = {PngColour::Rgb, 8, true, false};
        return picture;
    case QImage::Format_RGB888:
        layout = {PngColour::Rgb, 8, false, false};
        return picture;
    case QImage::Format_Grayscale8:
        layout = {PngColour::Grey, 8, false, false};
        return picture;
    case QImage::Format_Mono: {
        bool zeroIsWhite = false;
        if (IsBlackAndWhite(picture, zeroIsWhite)) {
            layout = {PngColour::Grey, 1, false, zeroIsWhite};
            return picture;
        }
        break;
    }
    case QImage::Format_MonoLSB: {
        bool zeroIsWhite = false;
        if (IsBlackAndWhite(picture, zeroIsWhite)) {
            layout = {PngColour::Grey, 1, false, zeroIsWhite};
            return picture.convertToFormat(QImage::Format_Mono);
        }
        break;
    }
    default:
        break;
    }
    layout = {PngColour::Rgb, 8, false, false};
    return picture.convertToFormat(QImage::Format_RGB888);
}

// --- row filters ------------------------------------------------------------------------------
//
// A filter stores each byte of a row less a prediction made from the byte
// one pixel to its left (a), the byte above it (b) and the byte above that
// left one (c); bytes left of the row and above the first row count as 0.
// The row's filter is the one whose bytes, taken as signed, have the least
// sum of magnitudes, the first of equals in the order of the types: on log
// pages, mostly white with thin lines, this keeps runs long for deflate.
//
// The loops run over blocks of a fixed number of bytes so that the compiler
// turns them into vector code; only the last bytes of a row go one by one.

enum FilterType : uint8_t { ftNone, ftSub, ftUp, ftAverage, ftPaeth, kFilterTypes };

// The filters a row may take, one bit per type.
using FilterSet = unsigned;
constexpr FilterSet kNoFilter = 1U << ftNone;
constexpr FilterSet kEveryFilter = (1U << kFilterTypes) - 1;
// The picture library's choice, which at times gives smaller files.
constexpr FilterSet kNoneSubPaeth = 1U << ftNone | 1U << ftSub | 1U << ftPaeth;

constexpr size_t kBlock = 32;

inline uint8_t PaethPrediction(uint8_t a, uint8_t b, uint8_t c)
{
    int16_t pa = int16_t(int16_t(b) - c);
    int16_t pb = int16_t(int16_t(a) - c);
    int16_t pc = int16_t(pa + pb);
    pa = pa < 0 ? int16_t(-pa) : pa;
    pb = pb < 0 ? int16_t(-pb) : pb;
    pc = pc < 0 ? int16_t(-pc) : pc;
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The byte x as filter T stores it.
template <FilterType T>
inline uint8_t Filtered(uint8_t x, uint8_t a, uint8_t b, uint8_t c)
{
    if constexpr (T == ftNone)
        return x;
    else if constexpr (T == ftSub)
        return uint8_t(x - a);
    else if constexpr (T == ftUp)
        return uint8_t(x - b);
    else if constexpr (T == ftAverage)
        return uint8_t(x - uint8_t((unsigned(a) + b) >> 1));
    else
        return uint8_t(x - PaethPrediction(a, b, c));
}

// A stored byte's magnitude taken as signed (0..128).
inline uint8_t Magnitude(uint8_t v)
{
    const auto negated = uint8_t(-v);
    return v < negated ? v : negated;
}

// Rows are read through pointers whose bytes one pixel to the left exist
// and are 0 (see RowFilter), so the first pixel needs no case of its own.
template <FilterType T>
void FilterRowAs(const uint8_t *__restrict raw, const uint8_t *__restrict above, size_t size, size_t bpp,
                 uint8_t *__restrict out)
{
    size_t i = 0;
    for (; i + kBlock <= size; i += kBlock)
        for (size_t k = i; k < i + kBlock; ++k)
            out[k] = Filtered<T>(raw[k], raw[k - bpp], above[k], above[k - bpp]);
    for (; i < size; ++i)
        out[i] = Filtered<T>(raw[i], raw[i - bpp], above[i], above[i - bpp]);
}

using FilterFunction = void (*)(const uint8_t *, const uint8_t *, size_t, size_t, uint8_t *);
constexpr std::array<FilterFunction, kFilterTypes> kFilters{&FilterRowAs<ftNone>, &FilterRowAs<ftSub>,
                                                            &FilterRowAs<ftUp>, &FilterRowAs<ftAverage>,
                                                            &FilterRowAs<ftPaeth>};

using Weights = std::array<uint64_t, kFilterTypes>;
// Per filter and byte of a block: sums of magnitudes over at most
// kBlocksPerSum blocks, which 16 bits hold (128 * 256 < 65536).
using BlockSums = std::array<std::array<uint16_t, kBlock>, kFilterTypes>;
constexpr size_t kBlocksPerSum = 256;

template <FilterType T>
inline void AddMagnitude(BlockSums &sums, size_t k, uint8_t x, uint8_t a, uint8_t b, uint8_t c)
{
    sums[T][k] = uint16_t(sums[T][k] + Magnitude(Filtered<T>(x, a, b, c)));
}

void AddBlock(const uint8_t *__restrict raw, const uint8_t *__restrict above, size_t bpp, BlockSums &sums)
{
    for (size_t k = 0; k < kBlock; ++k) {
        const uint8_t x = raw[k], a = raw[k - bpp], b = above[k], c = above[k - bpp];
        AddMagnitude<ftNone>(sums, k, x, a, b, c);
        AddMagnitude<ftSub>(sums, k, x, a, b, c);
        AddMagnitude<ftUp>(sums, k, x, a, b, c);
        AddMagnitude<ftAverage>(sums, k, x, a, b, c);
        AddMagnitude<ftPaeth>(sums, k, x, a, b, c);
    }
}

void MoveSums(BlockSums &sums, Weights &weights)
{
    for (size_t t = 0; t < kFilterTypes; ++t) {
        for (uint16_t s : sums[t])
            weights[t] += s;
        sums[t].fill(0);
    }
}

// The weight of the row under every filter, in one pass over its bytes.
Weights RowWeights(const uint8_t *raw, const uint8_t *above, size_t size, size_t bpp)
{
    Weights weights{};
    BlockSums sums{};
    size_t i = 0, blocks = 0;
    for (; i + kBlock <= size; i += kBlock) {
        AddBlock(raw + i, above + i, bpp, sums);
        if (++blocks == kBlocksPerSum) {
            MoveSums(sums, weights);
            blocks = 0;
        }
    }
    MoveSums(sums, weights);
    for (; i < size; ++i) {
        const uint8_t x = raw[i], a = raw[i - bpp], b = above[i], c = above[i - bpp];
        weights[ftNone] += Magnitude(Filtered<ftNone>(x, a, b, c));
        weights[ftSub] += Magnitude(Filtered<ftSub>(x, a, b, c));
        weights[ftUp] += Magnitude(Filtered<ftUp>(x, a, b, c));
        weights[ftAverage] += Magnitude(Filtered<ftAverage>(x, a, b, c));
        weights[ftPaeth] += Magnitude(Filtered<ftPaeth>(x, a, b, c));
    }
    return weights;
}

// The rows of a picture, one after the other, as the image data holds them
// before compression: a filter type byte, then the filtered bytes. Pixels
// are brought into the file's form one row at a time, so no converted copy
// of a page is made. 1-bit rows are stored unfiltered.
class RowFilter {
public:
    RowFilter(const QImage &rows, const RowLayout &layout, FilterSet types)
        : m_rows(rows), m_layout(layout), m_rowBytes(layout.RowBytes(rows.width())),
          m_sourceBytes(layout.SourceBytes(rows.width())), m_bpp(layout.BytesPerPixel()),
          m_types(layout.bitDepth == 8 ? types : kNoFilter), m_filter(m_types != kNoFilter),
          m_current(kLeft + m_rowBytes + kRight, 0), m_above(kLeft + m_rowBytes + kRight, 0)
    {
    }

    size_t FilteredRowBytes() const { return m_rowBytes + 1; }
    size_t FilteredBytes() const { return m_layout.FilteredBytes(m_rows.width(), m_rows.height()); }

    // Writes the next row's filter type and bytes to out (FilteredRowBytes()).
    void Next(uint8_t *out)
    {
        const int y = m_next++;
        const uchar *line = m_rows.constScanLine(y);
        // A row equal to the one above, as many rows of a page are, is all
        // 0 under Up, which no filter beats: None ties only on a black row.
        if ((m_types & 1U << ftUp) != 0 && y > 0 &&
            std::memcmp(line, m_rows.constScanLine(y - 1), m_sourceBytes) == 0) {
            out[0] = m_aboveIsZero ? ftNone : ftUp;
            std::memset(out + 1, 0, m_rowBytes);
            return;
        }
        uint8_t *current = m_current.data() + kLeft;
        const uint8_t *above = m_above.data() + kLeft;
        ReadRow(line, current);
        FilterType type = ftNone;
        if (m_filter) {
            const Weights weights = RowWeights(current, above, m_rowBytes, m_bpp);
            for (size_t t = ftSub; t < kFilterTypes; ++t)
                if ((m_types & 1U << t) != 0 && weights[t] < weights[type])
                    type = FilterType(t);
            m_aboveIsZero = weights[ftNone] == 0;
        }
        out[0] = type;
        kFilters[type](current, above, m_rowBytes, m_bpp, out + 1);
        m_current.swap(m_above);
    }

private:
    // Zero bytes before a row (one pixel's worth at most) and after it (the
    // last pixel of a 32-bit row is stored as four bytes).
    static constexpr size_t kLeft = 8;
    static constexpr size_t kRight = 4;

    void ReadRow(const uchar *line, uint8_t *out) const
    {
        if (m_layout.fromXrgb) {
            const auto *pixels = reinterpret_cast<const QRgb *>(line);
            const size_t width = size_t(m_rows.width());
            for (size_t x = 0; x < width; ++x) {
                const QRgb p = pixels[x];
                // Red, green and blue, and one byte that the next pixel overwrites.
                qToLittleEndian(quint32(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16), out + 3 * x);
            }
            return;
        }
        std::memcpy(out, line, m_rowBytes);
        if (m_layout.bitDepth == 1) {
            if (m_layout.invertMono)
                for (size_t i = 0; i < m_rowBytes; ++i)
                    out[i] = uint8_t(~out[i]);
            // The bits past the last pixel are 0, whatever the picture's memory holds.
            if (const int spare = m_rows.width() % 8)
                out[m_rowBytes - 1] &= uint8_t(0xFF00 >> spare);
        }
    }

    const QImage &m_rows;
    const RowLayout m_layout;
    const size_t m_rowBytes;
    const size_t m_sourceBytes;
    const size_t m_bpp;
    const FilterSet m_types;
    const bool m_filter;
    std::vector<uint8_t> m_current;
    std::vector<uint8_t> m_above;
    bool m_aboveIsZero = true;
    int m_next = 0;
};

// --- compression ------------------------------------------------------------------------------

// A zlib stream made piece by piece, with the settings that suit filtered
// rows (short matches are left to the literal coding).
class ZlibDeflater {
public:
    explicit ZlibDeflater(int level)
    {
        if (deflateInit2(&m_stream, level, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
            throw Exception(QStringLiteral("The PNG compressor could not be started (out of memory)"));
    }
    ~ZlibDeflater() { deflateEnd(&m_stream); }
    ZlibDeflater(const ZlibDeflater &) = delete;
    ZlibDeflater &operator=(const ZlibDeflater &) = delete;

    void Add(std::span<const uint8_t> data, bool last)
    {
        m_stream.next_in = const_cast<Bytef *>(data.data());
        m_stream.avail_in = uInt(data.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            if (m_out.size() - m_used < kRoom)
                m_out.resize(std::max<qsizetype>(m_out.size() * 2, m_used + kRoom));
            m_stream.next_out = reinterpret_cast<Bytef *>(m_out.data() + m_used);
            m_stream.avail_out = uInt(m_out.size() - m_used);
            const int result = deflate(&m_stream, flush);
            m_used = m_out.size() - qsizetype(m_stream.avail_out);
            if (result == Z_STREAM_END)
                return;
            if (result != Z_OK && result != Z_BUF_ERROR)
                throw Exception(QStringLiteral("The picture could not be compressed"));
            if (!last && m_stream.avail_in == 0)
                return;
        }
    }

    QByteArray Take()
    {
        m_out.truncate(m_used);
        return std::move(m_out);
    }

private:
    static constexpr qsizetype kRoom = 64 * 1024;
    z_stream m_stream{};
    QByteArray m_out;
    qsizetype m_used = 0;
};

// One way of filtering the rows, and their stream.
struct Candidate {
    Candidate(const QImage &picture, const RowLayout &layout, FilterSet types, int level, int rowsPerPiece)
        : rows(picture, layout, types), deflater(level), piece(rows.FilteredRowBytes() * size_t(rowsPerPiece))
    {
    }
    RowFilter rows;
    ZlibDeflater deflater;
    std::vector<uint8_t> piece;
};

// What libdeflate does not compress (small pictures, the largest, and the
// levels where zlib's streams are the smaller) is filtered and compressed by
// zlib a few rows at a time, into the stream libpng writes by default.
constexpr int kRowsPerPiece = 16;
// Up to this many bytes of filtered rows (a page at 100 dots per inch), the
// rows are filtered as the picture library filters them, too, and the
// smaller stream is kept: pictures that compress to very little at times
// come out smaller that way, and trying costs little there. libdeflate's
// streams of such pictures are at times larger than zlib's.
constexpr size_t kSmallLimit = size_t(4) << 20;
// Above kSmallLimit and up to this many bytes, libdeflate, several times
// faster than zlib, compresses the rows whole; a larger picture goes through
// zlib, so that encoding it needs little memory besides the picture.
constexpr size_t kWholeLimit = size_t(128) << 20;

// For each zlib level, the libdeflate level that is faster on log pages of
// 100 to 600 dots per inch and whose streams are no larger than zlib's at
// that level (libdeflate's own level 1 is slower on them than its level 2).
// At the smallest levels zlib's streams are the smaller on some pages, and
// zlib writes them (0: stored data, which zlib writes too).
constexpr std::array<int, 10> kLibdeflateLevels{0, 2, 3, 4, 5, 6, 7, 0, 0, 0};

QByteArray StreamedImageData(const QImage &picture, const RowLayout &layout, int level)
{
    std::vector<std::unique_ptr<Candidate>> candidates;
    candidates.push_back(
        std::make_unique<Candidate>(picture, layout, level > 0 ? kEveryFilter : kNoFilter, level, kRowsPerPiece));
    if (level > 0 && layout.bitDepth == 8 && layout.FilteredBytes(picture.width(), picture.height()) <= kSmallLimit)
        candidates.push_back(std::make_unique<Candidate>(picture, layout, kNoneSubPaeth, level, kRowsPerPiece));
    const int height = picture.height();
    for (int y = 0; y < height;) {
        const int count = std::min(kRowsPerPiece, height - y);
        y += count;
        for (const auto &candidate : candidates) {
            const size_t rowBytes = candidate->rows.FilteredRowBytes();
            for (int k = 0; k < count; ++k)
                candidate->rows.Next(candidate->piece.data() + size_t(k) * rowBytes);
            candidate->deflater.Add({candidate->piece.data(), size_t(count) * rowBytes}, y == height);
        }
    }
    QByteArray data = candidates.front()->deflater.Take();
    for (size_t i = 1; i < candidates.size(); ++i) {
        QByteArray other = candidates[i]->deflater.Take();
        if (other.size() < data.size())
            data = std::move(other);
    }
    return data;
}

// A stream this many times smaller than its rows is mostly the headers of
// libdeflate's blocks, whose count grows with the rows: zlib, whose blocks
// hold more, compresses them too, and the smaller stream is kept.
constexpr qsizetype kBlockHeadersRule = 256;

QByteArray WholeImageData(RowFilter &rows, int height, int level, int libdeflateLevel)
{
    // Left unset: filtering writes every byte, once.
    const TPageRowRoom room(rows.FilteredBytes());
    uint8_t *const buffer = room.Bytes().data();
    const std::span<const uint8_t> filtered(buffer, rows.FilteredBytes());
    for (int y = 0; y < height; ++y)
        rows.Next(buffer + size_t(y) * rows.FilteredRowBytes());
    QByteArray data = ZlibStreamOf(filtered, libdeflateLevel);
    if (data.size() * kBlockHeadersRule < qsizetype(filtered.size())) {
        ZlibDeflater deflater(level);
        deflater.Add(filtered, true);
        QByteArray byZlib = deflater.Take();
        if (byZlib.size() < data.size())
            data = std::move(byZlib);
    }
    return data;
}

// The zlib stream of the picture's filtered rows. Stored data (level 0)
// gains nothing by filters and is written unfiltered.
QByteArray ImageData(const QImage &picture, const RowLayout &layout, int level)
{
    const int libdeflateLevel = kLibdeflateLevels[size_t(level)];
    const size_t filteredBytes = layout.FilteredBytes(picture.width(), picture.height());
    if (libdeflateLevel > 0 && filteredBytes > kSmallLimit && filteredBytes <= kWholeLimit) {
        RowFilter rows(picture, layout, kEveryFilter);
        return WholeImageData(rows, picture.height(), level, libdeflateLevel);
    }
    return StreamedImageData(picture, layout, level);
}

// --- the file ---------------------------------------------------------------------------------

void AppendChunk(QByteArray &file, const char type[4], std::span<const uint8_t> data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    file.append(reinterpret_cast<const char *>(length), 4);
    file.append(type, 4);
    file.append(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
    if (!data.empty())  // zlib answers a null buffer with the starting value
        crc = crc32_z(crc, data.data(), data.size());
    uchar check[4];
    qToBigEndian(quint32(crc), check);
    file.append(reinterpret_cast<const char *>(check), 4);
}

}  // namespace

QByteArray EncodePng(const QImage &picture, int level, int dpi)
{
    if (picture.isNull())
        throw Exception(QStringLiteral("There is no picture to write as PNG"));
    RowLayout layout{};
    const QImage rows = WritableRows(picture, layout);
    if (rows.isNull())
        throw Exception(QStringLiteral("The picture could not be prepared for PNG (out of memory)"));

    QByteArray stream;
    try {
        stream = ImageData(rows, layout, std::clamp(level, 0, 9));
    } catch (const std::bad_alloc &) {
        throw Exception(QStringLiteral("The picture could not be encoded as PNG: out of memory"));
    }

    QByteArray file;
    file.reserve(stream.size() + 128);
    file.append("\x89PNG\r\n\x1A\n", 8);
    std::array<uint8_t, 13> header{};
    qToBigEndian(quint32(rows.width()), header.data());
    qToBigEndian(quint32(rows.height()), header.data() + 4);
    header[8] = uint8_t(layout.bitDepth);
    header[9] = uint8_t(layout.colour);
    // Compression, filter method and interlace are 0: deflate, adaptive, none.
    AppendChunk(file, "IHDR", header);
    std::array<uint8_t, 9> resolution{};
    const auto dotsPerMeter = quint32(std::lround(dpi / 0.0254));
    qToBigEndian(dotsPerMeter, resolution.data());
    qToBigEndian(dotsPerMeter, resolution.data() + 4);
    resolution[8] = 1;  // per metre
    AppendChunk(file, "pHYs", resolution);
    // A chunk holds less than 2^31 bytes.
    constexpr qsizetype kMaxChunk = qsizetype(1) << 30;
    const auto *data = reinterpret_cast<const uint8_t *>(stream.constData());
    for (qsizetype at = 0; at < stream.size(); at += kMaxChunk)
        AppendChunk(file, "IDAT", {data + at, size_t(std::min(kMaxChunk, stream.size() - at))});
    AppendChunk(file, "IEND", {});
    return file;
}
