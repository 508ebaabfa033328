#include "compile/PngWriter.h"

#include "compile/WholeDeflate.h"
#include "platform/Compat.h"

#include <QSysInfo>
#include <QtEndian>

#include <png.h>

#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <vector>

namespace {

enum class PngColour : unsigned char { Grey = 0, Rgb = 2 };

// How the rows of a QImage go into the file.
struct RowLayout {
    PngColour colour;
    int bitDepth;
    bool fromXrgb;    // 32-bit pixels: blue, green, red, unused in memory
    bool invertMono;  // 1-bit rows whose 0 is white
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

// The bytes of row y as the file has them before filtering.
void RawRow(const QImage &rows, int y, const RowLayout &layout, unsigned char *out, size_t rowBytes)
{
    const uchar *line = rows.constScanLine(y);
    if (layout.fromXrgb) {
        const auto *pixels = reinterpret_cast<const QRgb *>(line);
        for (int x = 0; x < rows.width(); ++x) {
            out[3 * size_t(x)] = static_cast<unsigned char>(qRed(pixels[x]));
            out[3 * size_t(x) + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
            out[3 * size_t(x) + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
        }
        return;
    }
    std::copy(line, line + rowBytes, out);
    if (layout.invertMono)
        for (size_t i = 0; i < rowBytes; ++i)
            out[i] = static_cast<unsigned char>(~out[i]);
}

inline unsigned char Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The filtered row's weight: the sum of its bytes taken as signed, the
// measure by which a row's filter is chosen.
inline uint64_t Weight(const unsigned char *row, size_t size)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += unsigned(std::abs(int(static_cast<signed char>(row[i]))));
    return sum;
}

// Writes the filter byte and filtered row to out (rowBytes + 1 bytes): the
// one of None, Sub and Paeth of least weight, the first of equals.
void FilterRow(const unsigned char *raw, const unsigned char *above, size_t rowBytes, size_t bpp, unsigned char *out,
               std::vector<unsigned char> &sub, std::vector<unsigned char> &paeth)
{
    for (size_t i = 0; i < rowBytes; ++i) {
        const int left = i >= bpp ? raw[i - bpp] : 0;
        const int up = above[i];
        const int upLeft = i >= bpp ? above[i - bpp] : 0;
        sub[i] = static_cast<unsigned char>(raw[i] - left);
        paeth[i] = static_cast<unsigned char>(raw[i] - Paeth(left, up, upLeft));
    }
    const std::array<uint64_t, 3> weights{Weight(raw, rowBytes), Weight(sub.data(), rowBytes),
                                          Weight(paeth.data(), rowBytes)};
    const std::array<const unsigned char *, 3> rows{raw, sub.data(), paeth.data()};
    static constexpr std::array<unsigned char, 3> kFilterTypes{0, 1, 4};
    size_t best = 0;
    for (size_t k = 1; k < weights.size(); ++k)
        if (weights[k] < weights[best])
            best = k;
    out[0] = kFilterTypes[best];
    std::copy(rows[best], rows[best] + rowBytes, out + 1);
}

// Every row with its filter byte, as the image data holds them before
// compression. 1-bit rows are not filtered.
std::vector<unsigned char> FilteredRows(const QImage &rows, const RowLayout &layout)
{
    const size_t channels = layout.colour == PngColour::Rgb ? 3 : 1;
    const size_t rowBytes = (size_t(rows.width()) * channels * size_t(layout.bitDepth) + 7) / 8;
    const size_t bpp = std::max<size_t>(1, channels * size_t(layout.bitDepth) / 8);
    std::vector<unsigned char> out(size_t(rows.height()) * (rowBytes + 1));
    std::vector<unsigned char> raw(rowBytes), above(rowBytes, 0), sub(rowBytes), paeth(rowBytes);
    for (int y = 0; y < rows.height(); ++y) {
        unsigned char *target = out.data() + size_t(y) * (rowBytes + 1);
        RawRow(rows, y, layout, raw.data(), rowBytes);
        if (layout.bitDepth == 8) {
            FilterRow(raw.data(), above.data(), rowBytes, bpp, target, sub, paeth);
            raw.swap(above);
        } else {
            target[0] = 0;
            std::copy(raw.begin(), raw.end(), target + 1);
        }
    }
    return out;
}

// libpng reports errors by a long jump out of its own frames; the message
// is kept here and raised as an exception once the jump has landed.
struct EncodeState {
    QByteArray out;
    QByteArray error;
};

void AppendBytes(png_structp png, png_bytep data, size_t size)
{
    auto *state = static_cast<EncodeState *>(png_get_io_ptr(png));
    bool appended = true;
    try {
        state->out.append(reinterpret_cast<const char *>(data), qsizetype(size));
    } catch (...) {
        appended = false;
    }
    if (!appended)
        png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

void OnError(png_structp png, png_const_charp message)
{
    auto *state = static_cast<EncodeState *>(png_get_error_ptr(png));
    state->error = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Kept apart from LibpngFile so that no object with a destructor lives in
// the frame that setjmp returns to twice.
bool WriteRows(png_structp png, png_infop info, const QImage &rows, const RowLayout &layout, int level, int dpi)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), layout.bitDepth,
                 layout.colour == PngColour::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto dotsPerMeter = png_uint_32(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, dotsPerMeter, dotsPerMeter, PNG_RESOLUTION_METER);
    // Rows are filtered with the best of None, Sub and Paeth, as the picture
    // library chose them: the files keep their sizes to the byte. Trying Up and
    // Average as well costs time and gains nothing steady on log pages.
    if (layout.bitDepth == 8)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
    png_write_info(png, info);
    if (layout.fromXrgb) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_set_bgr(png);
    }
    if (layout.invertMono)
        png_set_invert_mono(png);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    return true;
}


// The file written by libpng, whose zlib gives smaller files than libdeflate
// at the smallest level.
QByteArray LibpngFile(const QImage &rows, const RowLayout &layout, int level, int dpi)
{
    EncodeState state;
    state.out.reserve(qsizetype(rows.sizeInBytes() / 16));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png)
        throw Exception(QStringLiteral("The PNG encoder could not be started"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Exception(QStringLiteral("The PNG encoder could not be started"));
    }
    png_set_write_fn(png, &state, AppendBytes, NoFlush);
    const bool written = WriteRows(png, info, rows, layout, level, dpi);
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw Exception(QStringLiteral("The picture could not be encoded as PNG: ") + QString::fromUtf8(state.error));
    return std::move(state.out);
}

void AppendChunk(QByteArray &file, const char type[4], std::span<const unsigned char> data)
{
    unsigned char length[4];
    qToBigEndian(quint32(data.size()), length);
    file.append(reinterpret_cast<const char *>(length), 4);
    const qsizetype typeAt = file.size();
    file.append(type, 4);
    file.append(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    const auto *checked = reinterpret_cast<const unsigned char *>(file.constData() + typeAt);
    unsigned char crc[4];
    qToBigEndian(Crc32(0, {checked, data.size() + 4}), crc);
    file.append(reinterpret_cast<const char *>(crc), 4);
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

    // libdeflate is several times faster than zlib, and its files are no
    // larger at the fast and the default level; at the smallest level zlib's
    // are smaller, so libpng with zlib writes those (and stored data). It
    // takes 32-bit pixels as they lie in memory on a little-endian machine.
    const int zlibLevel = std::clamp(level, 0, 9);
    if (zlibLevel == 0 || zlibLevel == 9) {
        if (!layout.fromXrgb || QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            return LibpngFile(rows, layout, zlibLevel, dpi);
        return LibpngFile(rows.convertToFormat(QImage::Format_RGB888), {PngColour::Rgb, 8, false, false}, zlibLevel,
                          dpi);
    }

    QByteArray stream;
    try {
        const std::vector<unsigned char> filtered = FilteredRows(rows, layout);
        stream = ZlibStreamOf(filtered, level);
    } catch (const std::bad_alloc &) {
        throw Exception(QStringLiteral("The picture could not be encoded as PNG: out of memory"));
    }

    QByteArray file;
    file.reserve(stream.size() + 128);
    file.append("\x89PNG\r\n\x1A\n", 8);
    std::array<unsigned char, 13> header{};
    qToBigEndian(quint32(rows.width()), header.data());
    qToBigEndian(quint32(rows.height()), header.data() + 4);
    header[8] = static_cast<unsigned char>(layout.bitDepth);
    header[9] = static_cast<unsigned char>(layout.colour);
    // Compression, filter method and interlace are 0: deflate, adaptive, none.
    AppendChunk(file, "IHDR", header);
    std::array<unsigned char, 9> resolution{};
    const auto dotsPerMeter = quint32(std::lround(dpi / 0.0254));
    qToBigEndian(dotsPerMeter, resolution.data());
    qToBigEndian(dotsPerMeter, resolution.data() + 4);
    resolution[8] = 1;  // per metre
    AppendChunk(file, "pHYs", resolution);
    // A chunk holds less than 2^31 bytes; page pictures take one.
    constexpr qsizetype kMaxChunk = qsizetype(1) << 30;
    const auto *data = reinterpret_cast<const unsigned char *>(stream.constData());
    for (qsizetype at = 0; at < stream.size(); at += kMaxChunk)
        AppendChunk(file, "IDAT", {data + at, size_t(std::min(kMaxChunk, stream.size() - at))});
    AppendChunk(file, "IEND", {});
    return file;
}
