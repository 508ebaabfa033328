// PNG pictures: every pixel of each colour depth reads back at every level
// (stored, fast, default, smallest), the resolution is recorded, and a page
// is no larger than the picture library (libpng and zlib) writes it at the
// same level. Pictures of odd widths, tiny ones, noise and gradients (which
// make every row filter the best somewhere) read back too, are no larger
// than libpng writes them with its default filters, and give the same bytes
// whatever the picture's memory holds past its pixels.

#include "compile/PngWriter.h"
#include "compile/RasterExport.h"
#include "platform/Compat.h"
#include "resources/FreeImageBridge.h"

#include "compile/OutputTestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <FreeImage.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace outputtest;

namespace {

class PngWriter : public OutputTest {};

// A picture with every kind of content a page has: white, solid colours,
// lines and text.
QImage Sample(QImage::Format format)
{
    QImage picture(173, 61, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((x * 7 + y * 3) % 11 == 0)
                picture.setPixel(x, y, qRgb(x % 256, (x * y) % 256, 255 - y));
    return format == QImage::Format_RGB32 ? picture : picture.convertToFormat(format);
}

QImage Decoded(const QByteArray &png)
{
    QImage picture;
    EXPECT_TRUE(picture.loadFromData(png, "PNG"));
    return picture;
}

TEST_F(PngWriter, EveryDepthReadsBackPixelForPixel)
{
    const struct {
        const char *what;
        QImage picture;
    } cases[] = {
        {"true colour", Sample(QImage::Format_RGB32)},
        {"24-bit rows", Sample(QImage::Format_RGB888)},
        {"256 greys", Sample(QImage::Format_Grayscale8)},
        {"black and white", Sample(QImage::Format_Mono)},
        {"black and white, least bit first", Sample(QImage::Format_MonoLSB)},
        {"white and black palette",
         [] {
             QImage mono = Sample(QImage::Format_Mono);
             mono.invertPixels();
             mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
             return mono;
         }()},
        {"palette of colours", Sample(QImage::Format_Indexed8)},
    };
    for (const auto &c : cases) {
        for (int level : {0, 1, 6, 9}) {
            const QImage back = Decoded(EncodePng(c.picture, level, 96));
            ASSERT_EQ(back.size(), c.picture.size()) << c.what;
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    ASSERT_EQ(back.pixel(x, y) & 0xFFFFFF, c.picture.pixel(x, y) & 0xFFFFFF)
                        << c.what << " at " << x << "," << y << ", level " << level;
            EXPECT_EQ(back.dotsPerMeterX(), 3780) << c.what;
            EXPECT_EQ(back.dotsPerMeterY(), 3780) << c.what;
        }
    }
    EXPECT_EQ(Decoded(EncodePng(Sample(QImage::Format_Grayscale8), 6, 96)).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(Decoded(EncodePng(Sample(QImage::Format_Mono), 6, 96)).depth(), 1);
    EXPECT_THROW(EncodePng(QImage(), 6, 96), Exception);
}

TEST_F(PngWriter, APageIsNoLargerThanThePictureLibraryWritesIt)
{
    auto document = MakeDocument();
    const QImage page = document->PageToRaster(0, 510, 660, 60, 0, 0);
    for (const auto &[compression, level] :
         {std::pair{pcLow, PNG_Z_BEST_SPEED}, std::pair{pcMedium, PNG_Z_DEFAULT_COMPRESSION},
          std::pair{pcHigh, PNG_Z_BEST_COMPRESSION}}) {
        const QByteArray ours = EncodePng(page, PngLevel(compression), 96);
        const QByteArray library = FreeImageBridge::Encode(page, FreeImageBridge::Codec::Png,
                                                           FreeImageBridge::Depth::Rgb24, {level, std::nullopt});
        EXPECT_LE(ours.size(), library.size()) << "level " << level;
        EXPECT_GT(ours.size(), 0);
    }
}

// --- pictures of every shape, against libpng ---------------------------------------------------

// libpng as it writes by default: every row filter tried on every row, at
// the given zlib level, with the resolution recorded as EncodePng does.
QByteArray LibpngDefault(const QImage &rgb32, int level)
{
    struct Out {
        static void Append(png_structp png, png_bytep data, size_t size)
        {
            static_cast<QByteArray *>(png_get_io_ptr(png))
                ->append(reinterpret_cast<const char *>(data), qsizetype(size));
        }
        static void Flush(png_structp) {}
    };
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the picture";
        return {};
    }
    png_set_write_fn(png, &out, &Out::Append, &Out::Flush);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(rgb32.width()), png_uint_32(rgb32.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    for (int y = 0; y < rgb32.height(); ++y)
        png_write_row(png, rgb32.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

quint32 BigEndianAt(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The filter type of every row of an 8-bit true colour PNG file, read from
// its inflated image data.
std::set<int> FilterTypesOf(const QByteArray &png)
{
    QByteArray data;
    quint32 width = 0, height = 0;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = BigEndianAt(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR") {
            width = BigEndianAt(png, at + 8);
            height = BigEndianAt(png, at + 12);
        } else if (type == "IDAT") {
            data += png.mid(at + 8, qsizetype(length));
        }
        at += 12 + qsizetype(length);
    }
    const size_t rowBytes = 1 + size_t(width) * 3;
    std::vector<unsigned char> rows(rowBytes * height);
    uLongf size = uLongf(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size())),
              Z_OK);
    EXPECT_EQ(size, rows.size());
    std::set<int> types;
    for (size_t y = 0; y < height; ++y)
        types.insert(rows[y * rowBytes]);
    return types;
}

struct Picture {
    std::string what;
    QImage image;
};

QImage Filled(int width, int height, const std::function<QRgb(int, int)> &colour,
              QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colour(x, y));
    return picture;
}

class PngPictures : public PngWriter {
protected:
    // Tiny pictures, widths on both sides of the encoder's blocks of bytes,
    // noise, smooth gradients and pages of a log, all true colour.
    std::vector<Picture> Pictures()
    {
        std::vector<Picture> pictures;
        pictures.push_back({"one pixel", Filled(1, 1, [](int, int) { return qRgb(200, 30, 90); })});
        pictures.push_back({"one row", Filled(37, 1, [](int x, int) { return qRgb(x * 7, 255 - x, x % 3 * 100); })});
        pictures.push_back({"one column", Filled(1, 40, [](int, int y) { return qRgb(y * 6, y % 5 * 50, 9); })});
        for (int width : {10, 11, 21, 22, 43})
            pictures.push_back({"width " + std::to_string(width), Sample(QImage::Format_RGB32).copy(0, 0, width, 23)});
        std::mt19937 random(60);
        pictures.push_back({"noise", Filled(67, 45, [&random](int, int) { return QRgb(random()) | 0xFF000000; })});
        pictures.push_back({"gradients", Filled(96, 96, [](int x, int y) {
                                switch (y / 24) {
                                case 0:
                                    return qRgb(x * 2, x * 3, 255 - x);  // along the rows
                                case 1:
                                    return qRgb(y * 4, 100, 255 - y * 2);  // down the columns
                                case 2:
                                    return qRgb((x * x + y * y) / 40, x * y / 30, 7);  // curved
                                default:
                                    return qRgb(((x ^ y) & 8) ? 240 : 20, x + y, (x * 13 + y * 7) % 256);
                                }
                            })});
        pictures.push_back({"alpha dropped", Filled(
                                                 29, 17, [](int x, int y) { return qRgba(x * 8, y * 15, 128, x * y); },
                                                 QImage::Format_ARGB32)});
        auto document = MakeDocument();
        pictures.push_back({"a page at 60 dpi", document->PageToRaster(0, 510, 660, 60, 0, 0)});
        pictures.push_back({"a page at 100 dpi", document->PageToRaster(1, 850, 1100, 100, 0, 0)});
        // Large enough to be filtered only one way.
        pictures.push_back({"a page at 160 dpi", document->PageToRaster(2, 1360, 1760, 160, 0, 0)});
        return pictures;
    }
};

TEST_F(PngPictures, EveryPictureReadsBackPixelForPixelThroughEveryFilter)
{
    std::set<int> filterTypes;
    for (const Picture &picture : Pictures()) {
        for (int level : {0, 1, 6, 9}) {
            const QByteArray png = EncodePng(picture.image, level, 96);
            if (level == 6)
                filterTypes.merge(FilterTypesOf(png));
            const QImage back = Decoded(png);
            ASSERT_EQ(back.size(), picture.image.size()) << picture.what;
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    ASSERT_EQ(back.pixel(x, y) & 0xFFFFFF, picture.image.pixel(x, y) & 0xFFFFFF)
                        << picture.what << " at " << x << "," << y << ", level " << level;
        }
    }
    // None, Sub, Up, Average and Paeth: each was the best for some row.
    EXPECT_EQ(filterTypes, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(PngPictures, NoPictureIsLargerThanLibpngWritesItByDefault)
{
    for (const Picture &picture : Pictures()) {
        for (int level : {1, 6, 9}) {
            const qsizetype ours = EncodePng(picture.image, level, 96).size();
            const qsizetype libpng = LibpngDefault(picture.image, level).size();
            EXPECT_LE(ours, libpng) << picture.what << ", level " << level;
        }
    }
}

// What lies past the last pixel of a row (the spare bits of a 1-bit row, the
// bytes that round a row up to whole words) is not the picture's and never
// reaches the file: one picture gives one file.
TEST_F(PngWriter, BytesPastThePixelsLeaveTheFileAsItIs)
{
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QImage clean = Sample(format).copy(0, 0, 13, 9);
        ASSERT_GT(clean.bytesPerLine(), clean.width() * clean.depth() / 8);
        QImage dirty = clean.copy();
        for (int y = 0; y < dirty.height(); ++y) {
            uchar *line = dirty.scanLine(y);
            const qsizetype used = (qsizetype(dirty.width()) * dirty.depth() + 7) / 8;
            if (format == QImage::Format_Mono)
                line[used - 1] |= 0x07;  // pixels 13, 14 and 15 of a 13-pixel row
            for (qsizetype i = used; i < dirty.bytesPerLine(); ++i)
                line[i] = uchar(0xA5 + y);
        }
        for (int level : {0, 6})
            EXPECT_EQ(EncodePng(dirty, level, 96), EncodePng(clean, level, 96))
                << "format " << format << ", level " << level;
    }
}

}  // namespace
