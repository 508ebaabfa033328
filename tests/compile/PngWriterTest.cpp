// PNG pictures: every pixel of each colour depth reads back at every level
// (stored, fast, default, smallest), the resolution is recorded, and a page
// is no larger than the picture library (libpng and zlib) writes it at the
// same level.

#include "compile/PngWriter.h"
#include "compile/RasterExport.h"
#include "platform/Compat.h"
#include "resources/FreeImageBridge.h"

#include "compile/OutputTestSupport.h"

#include <QBuffer>
#include <QImageReader>

#include <FreeImage.h>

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
    for (const auto &[compression, level] : {std::pair{pcLow, PNG_Z_BEST_SPEED},
                                             std::pair{pcMedium, PNG_Z_DEFAULT_COMPRESSION},
                                             std::pair{pcHigh, PNG_Z_BEST_COMPRESSION}}) {
        const QByteArray ours = EncodePng(page, PngLevel(compression), 96);
        const QByteArray library = FreeImageBridge::Encode(page, FreeImageBridge::Codec::Png,
                                                           FreeImageBridge::Depth::Rgb24, {level, std::nullopt});
        EXPECT_LE(ours.size(), library.size()) << "level " << level;
        EXPECT_GT(ours.size(), 0);
    }
}

}  // namespace
