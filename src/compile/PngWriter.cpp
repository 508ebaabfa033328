#include "compile/PngWriter.h"

#include "platform/Compat.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <vector>

namespace {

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

// How the rows of a QImage go into the file.
struct RowLayout {
    int colourType;
    int bitDepth;
    bool dropFourthByte;  // 32-bit pixels: blue, green, red, unused in memory
    bool invertMono;      // 1-bit rows whose 0 is white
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

// The picture in a form whose rows libpng takes as they are, and how.
QImage WritableRows(const QImage &picture, RowLayout &layout)
{
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            layout = {PNG_COLOR_TYPE_RGB, 8, true, false};
            return picture;
        }
        break;
    case QImage::Format_RGB888:
        layout = {PNG_COLOR_TYPE_RGB, 8, false, false};
        return picture;
    case QImage::Format_Grayscale8:
        layout = {PNG_COLOR_TYPE_GRAY, 8, false, false};
        return picture;
    case QImage::Format_Mono: {
        bool zeroIsWhite = false;
        if (IsBlackAndWhite(picture, zeroIsWhite)) {
            layout = {PNG_COLOR_TYPE_GRAY, 1, false, zeroIsWhite};
            return picture;
        }
        break;
    }
    case QImage::Format_MonoLSB: {
        bool zeroIsWhite = false;
        if (IsBlackAndWhite(picture, zeroIsWhite)) {
            layout = {PNG_COLOR_TYPE_GRAY, 1, false, zeroIsWhite};
            return picture.convertToFormat(QImage::Format_Mono);
        }
        break;
    }
    default:
        break;
    }
    layout = {PNG_COLOR_TYPE_RGB, 8, false, false};
    return picture.convertToFormat(QImage::Format_RGB888);
}

// Kept apart from EncodePng so that no object with a destructor lives in
// the frame that setjmp returns to twice.
bool WriteRows(png_structp png, png_infop info, const QImage &rows, const RowLayout &layout, int level, int dpi)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), layout.bitDepth, layout.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto dotsPerMeter = png_uint_32(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, dotsPerMeter, dotsPerMeter, PNG_RESOLUTION_METER);
    // Rows are filtered with the best of None, Sub and Paeth, as the picture
    // library chose them: the files keep their sizes to the byte. Trying Up and
    // Average as well costs time and gains nothing steady on log pages.
    if (layout.bitDepth == 8)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
    png_write_info(png, info);
    if (layout.dropFourthByte) {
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

}  // namespace

QByteArray EncodePng(const QImage &picture, int level, int dpi)
{
    if (picture.isNull())
        throw Exception(QStringLiteral("There is no picture to write as PNG"));
    RowLayout layout{};
    const QImage rows = WritableRows(picture, layout);
    if (rows.isNull())
        throw Exception(QStringLiteral("The picture could not be prepared for PNG (out of memory)"));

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
    const bool written = WriteRows(png, info, rows, layout, std::clamp(level, 0, 9), dpi);
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw Exception(QStringLiteral("The picture could not be encoded as PNG: ") + QString::fromUtf8(state.error));
    return std::move(state.out);
}
