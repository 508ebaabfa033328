/*
 * Exercises reading, writing, recognising and converting pictures, mostly by saving a small
 * generated picture to a temporary folder and loading it back. Two ways of telling the kind run
 * side by side: files go by their extension, streams by their first bytes. Failures surface in
 * different ways, and the tests keep them apart: a null image, a notice to the user, an exception,
 * or a warning line for embedded pictures. The fixture installs scripted user interface services,
 * so a test queues the answer to a notice before the call that shows it. Embedded pictures are
 * counted by whichever TEmbeddedPictures object is alive at the time.
 */
#include "resources/EnRasterTools.h"

#include "HandMadeGif.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "resources/FreeImageBridge.h"
#include "resources/PcxWriter.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <variant>

namespace {

// A picture whose pixels all differ, so a swapped row or channel shows.
QImage ColourPicture(int width = 9, int height = 5)
{
    // At the default 9 by 5 each channel stays within 0 to 255: red ends at 200, green at 200 and
    // blue at 95. For larger sizes qRgb keeps the low eight bits, so the values wrap.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 25, y * 50, 255 - x * 20));
    return image;
}

QImage PalettePicture(int colours)
{
    QImage image(7, 4, QImage::Format_Indexed8);
    QVector<QRgb> table;
    // 37 is odd, so i * 37 modulo 256 differs for every i below 256 and no two entries share a
    // colour. The table has exactly the requested length.
    for (int i = 0; i < colours; ++i)
        table.append(qRgb((i * 37) & 0xFF, (i * 91) & 0xFF, (i * 53 + 7) & 0xFF));
    image.setColorTable(table);
    // The 28 pixels use indexes 0 to 27 in turn. With 16 colours they wrap round; with 200 most
    // entries stay unused but still belong to the table.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y * 7) % colours));
    return image;
}

QImage MonoPicture()
{
    // A width of 11 is not a multiple of 8, so the last byte of each row is only partly used, a
    // case a one-bit writer has to get right.
    QImage image(11, 3, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 3 == 0));
    return image;
}

// Compares colours through pixel(), which resolves palettes, so pictures of different formats can
// match. Alpha is ignored, and two null images count as equal, which is why callers check for null
// separately.
bool SamePixels(const QImage &a, const QImage &b, int tolerance = 0)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                return false;
        }
    return true;
}

// Takes ints so that values above 127 can be written plainly; the cast to char keeps the low eight
// bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

class EnRasterToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is reset before the services are installed, so nothing set by an earlier
        // test leaks in. Ownership of the services passes to the install call, and ui only borrows
        // them.
        AppContext::instance().reset();
        ASSERT_TRUE(dir.isValid());
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override { AppContext::instance().reset(); }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // A failing ASSERT in a helper ends the helper alone, not the test that called it. The file is
    // closed when the function returns.
    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller.
    QByteArray Read(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The texts of the notices shown so far.
    QStringList Notices() const { return ui->messages(); }

    // Saves with the kind given by the extension of the name. JPEG quality is fixed at 90, and the
    // defaults give 24-bit bitmaps and uncompressed TIFF, so a test names only the setting it is
    // about.
    bool Save(const QString &name, const QImage &image, TPixelFormat bmp = pf24bit, TTiffCompression tiff = tcNone,
              TImageFormat tiffFormat = ifTrueColor)
    {
        return SaveGraphicToFile(Path(name), image, 90, ifTrueColor, tiff, tiffFormat, bmp);
    }

    QTemporaryDir dir;
    ScriptedUiServices *ui = nullptr;
};

TEST_F(EnRasterToolsTest, KindFromExtensionIgnoresCase)
{
    // Only the part after the last dot of the file name counts: the dot in "dir.png/file" belongs
    // to a folder. A Windows path with backslashes works as well.
    const struct {
        const char *name;
        TGraphicKind kind;
    } cases[] = {
        {"a.bmp", gkBmp},
        {"a.BMP", gkBmp},
        {"x.Emf", gkEmf},
        {"x.gif", gkGif},
        {"p.jpg", gkJpeg},
        {"p.JPEG", gkJpeg},
        {"p.pcx", gkPcx},
        {"p.png", gkPng},
        {"p.tga", gkTga},
        {"p.tif", gkTiff},
        {"p.TIFF", gkTiff},
        {"p.wmf", gkWmf},
        {"p.jpe", gkUnknown},
        {"noextension", gkUnknown},
        {"dir.png/file", gkUnknown},
        {"C:\\Logs\\core.png", gkPng},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GraphicKindFromExt(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST_F(EnRasterToolsTest, KindFromFirstBytes)
{
    // Each head has the ten bytes the stream reader takes. The JFXX case has zeros where the start
    // marker belongs, so the letters at offset 6 are enough to name a JPEG.
    const struct {
        QByteArray head;
        TGraphicKind kind;
    } cases[] = {
        {Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}), gkBmp},
        {Bytes({'I', 'I', '*', 0, 8, 0, 0, 0, 0, 0}), gkTiff},
        {Bytes({'M', 'M', 0, '*', 0, 0, 0, 8, 0, 0}), gkTiff},
        {Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}), gkJpeg},
        {Bytes({0, 0, 0, 0, 0, 0, 'J', 'F', 'X', 'X'}), gkJpeg},
        {Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f'}), gkJpeg},
        // A JPEG without a JFIF or Exif segment first is known by its start marker.
        {Bytes({0xFF, 0xD8, 0xFF, 0xDB, 0, 0x43, 0, 1, 2, 3}), gkJpeg},
        {Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}), gkPng},
        {Bytes({0x0A, 0x05, 1, 8, 0, 0, 0, 0, 0, 0}), gkPcx},
        {Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0}), gkTga},
        {QByteArray("GIF89a\1\0\1\0"), gkGif},
        {Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0}), gkWmf},
        {Bytes({1, 0, 0, 0, 0x6C, 0, 0, 0, 0, 0}), gkEmf},
        {QByteArray("plain text"), gkUnknown},
        {Bytes({'B'}), gkUnknown},  // too short for any signature
        {QByteArray(), gkUnknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GraphicKindFromBytes(c.head), c.kind) << c.head.toHex().constData();

    QByteArray longer = Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13});
    QBuffer stream(&longer);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // Starting in the middle would hide the signature unless the function goes back to the
    // beginning itself. The data has 12 bytes, so a position of 10 shows that no more than ten
    // were read.
    stream.seek(5);
    EXPECT_EQ(GraphicKindFromStream(stream), gkPng);  // read from the start
    EXPECT_EQ(stream.pos(), 10);                      // and left after the ten bytes
}

TEST_F(EnRasterToolsTest, SwapRedBlueExchangesOnlyRedAndBlue)
{
    EXPECT_EQ(SwapRedBlue(clRed), clBlue);
    EXPECT_EQ(SwapRedBlue(clBlue), clRed);
    EXPECT_EQ(SwapRedBlue(clLime), clLime);
    EXPECT_EQ(SwapRedBlue(0x00808080), 0x00808080);
    // The outer bytes 12 and 56 change places while 34, the green in the middle, stays. Values
    // with equal red and blue, as in the line above, map to themselves.
    EXPECT_EQ(SwapRedBlue(0x00123456), 0x00563412);
}

TEST_F(EnRasterToolsTest, LosslessRoundTripsKeepPixelsAndDepth)
{
    const QImage colour = ColourPicture();
    const QImage pal16 = PalettePicture(16);
    const QImage pal256 = PalettePicture(200);
    const QImage mono = MonoPicture();
    // One row per writer and depth. The bitmap format does not reach other kinds: p.pcx is saved
    // with pf24bit passed and still comes back with its palette.
    const struct {
        const char *name;
        QImage image;
        TPixelFormat bmp;
        TTiffCompression tiff;
        TImageFormat expectedFormat;
    } cases[] = {
        {"c24.bmp", colour, pf24bit, tcNone, ifTrueColor},
        {"c32.bmp", colour, pf32bit, tcNone, ifTrueColor},
        {"p8.bmp", pal256, pf8bit, tcNone, ifColor256},
        {"p4.bmp", pal16, pf4bit, tcNone, ifColor16},
        {"m1.bmp", mono, pf1bit, tcNone, ifBlackWhite},
        {"c.png", colour, pf24bit, tcNone, ifTrueColor},
        {"c.tga", colour, pf24bit, tcNone, ifTrueColor},
        {"p.tga", pal256, pf24bit, tcNone, ifTrueColor},  // always true colour, so its bytes tell the kind
        {"none.tif", colour, pf24bit, tcNone, ifTrueColor},
        {"lzw.tif", colour, pf24bit, tcLZW, ifTrueColor},
        {"zip.tif", colour, pf24bit, tcZLib, ifTrueColor},
        {"pack.tif", colour, pf24bit, tcPackbits, ifTrueColor},
        {"c.pcx", colour, pf24bit, tcNone, ifTrueColor},
        {"p.pcx", pal256, pf24bit, tcNone, ifColor256},
        {"m.pcx", mono, pf24bit, tcNone, ifBlackWhite},
        {"p16.pcx", pal16, pf24bit, tcNone, ifColor256},  // written as 8 bits with its palette
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The TIFF writer is told the format the picture already has, so it has no reason to
        // reduce the colours.
        const TImageFormat tiffFormat = ImageFormatOf(c.image);
        ASSERT_TRUE(Save(QString::fromUtf8(c.name), c.image, c.bmp, c.tiff, tiffFormat));
        const QImage loaded = LoadGraphicFromFile(Path(QString::fromUtf8(c.name)));
        ASSERT_FALSE(loaded.isNull());
        EXPECT_TRUE(SamePixels(loaded, c.image));
        EXPECT_EQ(ImageFormatOf(loaded), c.expectedFormat);
        // The bytes alone tell the kind again.
        QFile file(Path(QString::fromUtf8(c.name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(GraphicKindFromStream(file), GraphicKindFromExt(QString::fromUtf8(c.name)));
        // The line before leaves the stream at byte ten, so decoding succeeds only if it goes back
        // to the start first.
        EXPECT_FALSE(StreamToGraphic(file).isNull());
    }
    EXPECT_TRUE(Notices().isEmpty());
}

TEST_F(EnRasterToolsTest, LossyAndReducedDepthsComeBackClose)
{
    // Steps of 8 between neighbours make a smooth gradient, which lossy compression changes
    // little.
    QImage colour(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            colour.setPixel(x, y, qRgb(x * 8, y * 8, 128));
    ASSERT_TRUE(Save("c.jpg", colour));
    EXPECT_TRUE(SamePixels(LoadGraphicFromFile(Path("c.jpg")), colour, 12));

    ASSERT_TRUE(SaveGraphicAsJpeg(colour, Path("g.jpg"), 80, ifGray256));
    const QImage grey = LoadGraphicFromFile(Path("g.jpg"));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(ImageFormatOf(grey), ifGray256);

    // 15-bit pixels keep five bits a channel and lose the lowest three, a step of 8, which gives
    // the tolerance. Both rounds write the same name, so the second save also replaces a file.
    for (TPixelFormat format : {pf15bit, pf16bit}) {
        ASSERT_TRUE(Save("c16.bmp", colour, format));
        EXPECT_TRUE(SamePixels(LoadGraphicFromFile(Path("c16.bmp")), colour, 8)) << int(format);
    }
}

TEST_F(EnRasterToolsTest, BitmapDepthFollowsThePixelFormat)
{
    const struct {
        TPixelFormat format;
        int bitsPerPixel;
    } cases[] = {{pf1bit, 1}, {pf4bit, 4}, {pf8bit, 8}, {pf15bit, 16}, {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};
    for (const auto &c : cases) {
        ASSERT_TRUE(Save("d.bmp", ColourPicture(), c.format));
        const QByteArray bytes = Read("d.bmp");
        ASSERT_GE(bytes.size(), 30);
        // The bit count of a Windows bitmap stands at byte 28: 14 bytes of file header and 14 into
        // the info header. The size check above covers both bytes read. 15-bit pixels are stored
        // in 16 bits.
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), c.bitsPerPixel) << int(c.format);
    }
}

TEST_F(EnRasterToolsTest, CcittTiffIsWrittenInBlackAndWhite)
{
    // CCITT compression knows only black and white, so the writer has to reduce the picture
    // although true colour is asked for.
    for (TTiffCompression compression : {tcGroup3_1d, tcGroup3_2d, tcGroup4}) {
        ASSERT_TRUE(Save("fax.tif", ColourPicture(), pf24bit, compression, ifTrueColor));
        const QImage loaded = LoadGraphicFromFile(Path("fax.tif"));
        ASSERT_FALSE(loaded.isNull()) << int(compression);
        EXPECT_EQ(ImageFormatOf(loaded), ifBlackWhite);
    }
}

TEST_F(EnRasterToolsTest, PngWriterTurnsTheImageItselfIntoTrueColour)
{
    // The writer changes the image passed to it, so a caller who still needs the palette must keep
    // a copy. The copy taken here is unaffected, since QImage detaches on a write.
    QImage image = PalettePicture(200);
    const QImage before = image;
    ASSERT_TRUE(SaveGraphicAsPng(image, Path("p.png"), false, false, clWhite, false, clWhite));
    EXPECT_EQ(ImageFormatOf(image), ifTrueColor);
    EXPECT_TRUE(SamePixels(image, before));

    // A transparent colour becomes transparent.
    QImage keyed = ColourPicture();
    // No pixel of the generated picture is white, so after this line (0, 0) is the only one that
    // matches the transparent colour, and its neighbour has to stay opaque.
    keyed.setPixel(0, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(SaveGraphicAsPng(keyed, Path("t.png"), true, true, clWhite, false, clWhite));
    const QImage loaded = LoadGraphicFromFile(Path("t.png"));
    ASSERT_TRUE(loaded.hasAlphaChannel());
    EXPECT_EQ(qAlpha(loaded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(loaded.pixel(1, 0)), 255);
}

TEST_F(EnRasterToolsTest, KindsWithoutWriterWriteNothing)
{
    for (const char *name : {"export.gif", "export.emf", "export.wmf", "export.xyz"}) {
        // An absent writer is answered with false, not with an exception, and no empty file is
        // left under the name. A null image is treated the same way below.
        EXPECT_FALSE(Save(QString::fromUtf8(name), ColourPicture())) << name;
        EXPECT_FALSE(QFile::exists(Path(QString::fromUtf8(name)))) << name;
    }
    EXPECT_FALSE(Save("empty.png", QImage()));
    EXPECT_FALSE(QFile::exists(Path("empty.png")));
}

TEST_F(EnRasterToolsTest, WriterFailureNamesTheSize)
{
    try {
        // The folder does not exist, so the write must fail with an exception. Returning normally
        // would reach FAIL, which ends the test.
        Save("no-such-folder/x.png", ColourPicture(9, 5));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" (9x5 pixels)"))) << e.what();
    }
}

// A disk that fills up while a picture is written over an earlier one: the
// earlier picture stays and the failure gives the system's reason.
TEST_F(EnRasterToolsTest, AFailedPictureWriteKeepsTheEarlierFileAndSaysWhy)
{
    for (const char *name : {"page.jpg", "page.png", "page.bmp", "page.tif", "page.pcx"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        Write(file, "earlier picture");
        // The fault is raised once while data is written and once when it is flushed to disk,
        // because a full disk may show at either point.
        for (WriteStep failing : {WriteStep::Write, WriteStep::Sync}) {
            // The hook answers for each step of the write: an errno value makes that step fail, 0
            // lets it go on.
            SetWriteFaultHook([failing](WriteStep step) { return step == failing ? ENOSPC : 0; });
            QString message;
            try {
                Save(file, ColourPicture(9, 5));
            } catch (const Exception &e) {
                message = e.Message();
            }
            // The hook outlives the call it was set for, so it is cleared before anything else
            // writes, whether or not an exception came.
            SetWriteFaultHook({});
            EXPECT_TRUE(message.contains(QStringLiteral("No space left on device"))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral(" (9x5 pixels)"))) << message.toStdString();
            EXPECT_EQ(Read(file), QByteArray("earlier picture"));
        }
    }
    // Each of the five names must be left with exactly one file. Hidden files are listed too, so a
    // temporary file whose name starts with a dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);  // no temporary file left
}

// A link planted where a picture goes is replaced; its target is never created.
TEST_F(EnRasterToolsTest, APlantedLinkAtThePictureNameIsReplaced)
{
    const QString target = Path("planted-target.png");
    // The target does not exist, so the link dangles. A writer that followed the link would create
    // the target, which the checks below rule out.
    ASSERT_TRUE(QFile::link(target, Path("out.png")));
    ASSERT_TRUE(Save("out.png", ColourPicture()));
    EXPECT_FALSE(QFileInfo(Path("out.png")).isSymLink());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(Read("out.png").startsWith("\x89PNG"));
}

TEST_F(EnRasterToolsTest, ExtensionDecidesForFilesBytesForStreams)
{
    ASSERT_TRUE(Save("real.png", ColourPicture()));
    const QByteArray png = Read("real.png");
    // The bytes are a good PNG under a JPEG name. The file loader trusts the name and fails with a
    // notice; the stream loader further down sees the same bytes without a name and succeeds.
    Write("picture.JPEG", png);

    // The answer is queued before the load, because the notice is shown from inside the call.
    ui->reply(mrOk);
    EXPECT_TRUE(LoadGraphicFromFile(Path("picture.JPEG")).isNull());
    ASSERT_EQ(Notices().size(), 1);
    EXPECT_TRUE(Notices()[0].contains(QStringLiteral(": loading [") + Path("picture.JPEG") + QStringLiteral("].")))
        << Notices()[0].toStdString();

    // QBuffer needs an array it may modify, so it works on a copy and the constant stays as read.
    QByteArray bytes = png;
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    EXPECT_TRUE(SamePixels(LoadGraphicFromStream(stream), ColourPicture()));
}

// GIF pictures load from files and from streams with their size, colours
// and transparency.
TEST_F(EnRasterToolsTest, GifPicturesLoadFromFilesAndStreams)
{
    const auto expectSmallGif = [](const QImage &picture) {
        ASSERT_EQ(picture.size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.pixel(x, y), SmallGifPixel(x, y)) << x << "," << y;
    };
    Write("small.GIF", SmallGif());
    expectSmallGif(LoadGraphicFromFile(Path("small.GIF")));
    // Both loaders have the same signature and must give the same picture, so they run through one
    // body, each with a fresh stream.
    for (QImage (*load)(QIODevice &) : {&LoadGraphicFromStream, &StreamToGraphic}) {
        QByteArray bytes = SmallGif();
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        expectSmallGif(load(stream));
    }

    // The last argument is the palette entry to treat as transparent. Pixel (0, 1) uses entry 3
    // and must come back with alpha 0, while (1, 0) uses another entry and stays opaque green.
    Write("clear.gif", HandMadeGif(3, 2, SmallGifPalette(), SmallGifIndices(), 3));
    const QImage clear = LoadGraphicFromFile(Path("clear.gif"));
    ASSERT_EQ(clear.size(), QSize(3, 2));
    EXPECT_EQ(qAlpha(clear.pixel(0, 1)), 0);  // palette entry 3
    EXPECT_EQ(clear.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(Notices().isEmpty());
}

// A file that holds no loadable picture is reported like a damaged one: of
// no picture kind (the extension decides) or a GIF cut short. A missing file
// says nothing.
TEST_F(EnRasterToolsTest, EveryPictureFileThatCannotBeLoadedIsReported)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *reason;
    };
    // "scan" holds a complete GIF but has no extension, so it is unknown to the file loader.
    // "cut.gif" has the right extension and only its first 20 bytes.
    const Case cases[] = {
        {"notes.txt", "plain text", "Unknown image type."},
        {"scan", SmallGif(), "Unknown image type."},
        {"cut.gif", SmallGif().left(20), "Not a valid GIF picture"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        Write(name, c.bytes);
        ui->reply(mrOk);
        EXPECT_TRUE(LoadGraphicFromFile(Path(name)).isNull()) << c.name;
        ASSERT_FALSE(Notices().isEmpty()) << c.name;
        EXPECT_TRUE(Notices().last().contains(QString::fromUtf8(c.reason))) << Notices().last().toStdString();
        EXPECT_TRUE(Notices().last().contains(QStringLiteral(": loading [") + Path(name) + QStringLiteral("].")))
            << Notices().last().toStdString();
    }
    const qsizetype told = Notices().size();
    // One notice for each case, no more. No answer is queued for the missing file that follows,
    // and the count must not move.
    EXPECT_EQ(told, qsizetype(std::size(cases)));
    EXPECT_TRUE(LoadGraphicFromFile(Path("missing.png")).isNull());
    EXPECT_EQ(Notices().size(), told);

    // Bytes of no picture kind in a stream.
    QByteArray unknown("no picture at all");
    QBuffer stream(&unknown);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    try {
        // For a stream of unknown kind this loader throws, while StreamToGraphic, called on the
        // same stream below, swallows the matter and returns a null image.
        LoadGraphicFromStream(stream);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown image type."));
    }
    EXPECT_TRUE(StreamToGraphic(stream).isNull());
}

TEST_F(EnRasterToolsTest, MetafilesAreRecognisedAndReportedAsNotShowable)
{
    // Only the signatures are real and zeros follow. The kind is refused as such, so no drawing
    // records are needed.
    Write("m.emf", Bytes({1, 0, 0, 0, 0x6C, 0, 0, 0, 0, 0, 0, 0}));
    Write("m.wmf", Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0}));
    ui->reply(mrOk).reply(mrOk);
    EXPECT_TRUE(LoadGraphicFromFile(Path("m.emf")).isNull());
    EXPECT_TRUE(LoadGraphicFromFile(Path("m.wmf")).isNull());
    ASSERT_EQ(Notices().size(), 2);
    for (const QString &notice : Notices())
        EXPECT_TRUE(notice.contains(QStringLiteral("cannot be shown"))) << notice.toStdString();
}

// Headers announcing huge pictures are refused before any pixel memory is taken.
TEST_F(EnRasterToolsTest, HugeDimensionsAreRefusedBeforeDecoding)
{
    // 14 bytes of file header and 40 of info header, with no pixels behind them. Width and height
    // stand at 18 and 22 and the depth at 28; decoded in full it would need 60000 * 60000 * 3
    // bytes, over 10 GB.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(60000, bmp.data() + 18);
    qToLittleEndian<qint32>(60000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);

    // A TGA header has 18 bytes: type 2 is uncompressed true colour, the size stands at 12 and 14
    // and the depth at 16.
    QByteArray tga(18, '\0');
    tga[2] = 2;
    qToLittleEndian<quint16>(65535, tga.data() + 12);
    qToLittleEndian<quint16>(65535, tga.data() + 14);
    tga[16] = 24;

    // PCX stores the last column and row, not the size, so 65000 at offsets 8 and 10 means 65001
    // pixels each way. Byte 65 holds the planes and offset 66 the bytes per line of one plane.
    QByteArray pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    qToLittleEndian<quint16>(65000, pcx.data() + 8);
    qToLittleEndian<quint16>(65000, pcx.data() + 10);
    pcx[65] = 3;
    qToLittleEndian<quint16>(65000, pcx.data() + 66);

    // FreeImage reads no GIF header alone: the frame's own size is checked.
    const QByteArray gif = HandMadeGif(60000, 60000, SmallGifPalette(), {0});

    for (const auto &[name, bytes] : {std::pair{"huge.bmp", bmp}, std::pair{"huge.tga", tga},
                                      std::pair{"huge.pcx", pcx}, std::pair{"huge.gif", gif}}) {
        Write(QString::fromUtf8(name), bytes);
        ui->reply(mrOk);
        // Notices add up over the loop, so each round compares with the count it started from.
        const qsizetype before = Notices().size();
        EXPECT_TRUE(LoadGraphicFromFile(Path(QString::fromUtf8(name))).isNull()) << name;
        ASSERT_EQ(Notices().size(), before + 1) << name;
        EXPECT_TRUE(Notices().last().contains(QStringLiteral("too large"))) << Notices().last().toStdString();

        QByteArray copy = bytes;
        QBuffer stream(&copy);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        EXPECT_TRUE(StreamToGraphic(stream).isNull()) << name;
    }
    // The product counts, not the length of a side: 20000 * 20000 is 400 million pixels and
    // refused, while 60000 * 1000 is 60 million and allowed.
    EXPECT_FALSE(FreeImageBridge::SizeAllowed(20000, 20000));
    EXPECT_TRUE(FreeImageBridge::SizeAllowed(60000, 1000));
}

TEST_F(EnRasterToolsTest, DamagedPicturesGiveNoImage)
{
    ASSERT_TRUE(Save("whole.png", ColourPicture()));
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so a cut at 40 leaves the size
    // readable and the pixel data missing.
    QByteArray cut = Read("whole.png").left(40);
    Write("cut.png", cut);
    ui->reply(mrOk);
    EXPECT_TRUE(LoadGraphicFromFile(Path("cut.png")).isNull());
    EXPECT_EQ(Notices().size(), 1);

    QBuffer stream(&cut);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // The kind is recognised here, so damage gives a null image and not the exception thrown for
    // an unknown kind.
    EXPECT_TRUE(LoadGraphicFromStream(stream).isNull());
}

TEST_F(EnRasterToolsTest, BitmapStreamHoldsAWindowsBitmapWhateverTheKind)
{
    const QImage colour = ColourPicture();
    const QByteArray bmp = GraphicToStream(colour);
    ASSERT_TRUE(bmp.startsWith("BM"));
    QByteArray copy = bmp;
    QBuffer stream(&copy);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    EXPECT_TRUE(SamePixels(StreamToGraphic(stream), colour));

    EXPECT_TRUE(GraphicToStream(QImage()).isEmpty());

    // Palette pictures stay palette bitmaps.
    QByteArray palette = GraphicToStream(PalettePicture(16));
    QBuffer paletteStream(&palette);
    ASSERT_TRUE(paletteStream.open(QIODevice::ReadOnly));
    EXPECT_EQ(ImageFormatOf(StreamToGraphic(paletteStream)), ifColor16);
}

TEST_F(EnRasterToolsTest, EmbeddedPicturesDecodeOnlyBitmapPngAndJpeg)
{
    for (const char *name : {"e.bmp", "e.png", "e.jpg", "e.tif", "e.tga", "e.pcx"}) {
        ASSERT_TRUE(Save(QString::fromUtf8(name), ColourPicture()));
        QByteArray bytes = Read(QString::fromUtf8(name));
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        const TGraphicKind kind = GraphicKindFromExt(QString::fromUtf8(name));
        // All six files are valid pictures, so a null result for TIFF, TGA and PCX comes from the
        // kind alone.
        const bool embeddable = kind == gkBmp || kind == gkPng || kind == gkJpeg;
        EXPECT_EQ(StreamToEmbeddedGraphic(stream).isNull(), !embeddable) << name;
    }
}

// Takes its argument by value, so the buffer has an array of its own to work on and the caller's
// bytes can be used again.
QImage EmbeddedFromBytes(QByteArray bytes)
{
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return StreamToEmbeddedGraphic(stream);
}

// Pictures of a document that cannot be loaded are named in a warning of the
// status window; an unattended run also gets an error notice, which fails it.
TEST_F(EnRasterToolsTest, EmbeddedPicturesThatCannotBeLoadedAreReportedByNumber)
{
    ASSERT_TRUE(Save("whole.png", ColourPicture()));
    const QByteArray png = Read("whole.png");
    struct Case {
        const char *title;
        QByteArray bytes;
        const char *reason;
    };
    const Case cases[] = {
        {"damaged", png.left(40), ""},
        {"another kind", QByteArray("GIF89a\1\0\1\0\0\0\0;"), "not a bitmap, PNG or JPEG picture"},
    };
    for (bool batch : {false, true}) {
        // The switch is global and outlasts the loop round, so it is put back after the loop for
        // the tests that follow.
        SetPictureFailuresAreErrors(batch);
        // The object is never passed on: while it lives, the embedded pictures decoded are
        // numbered and recorded in it. Each round makes a new one, so numbering starts again at 1.
        TEmbeddedPictures document;
        EXPECT_FALSE(EmbeddedFromBytes(png).isNull());
        // The good picture just loaded is number 1. Loaded pictures count too, so the two failures
        // are numbers 2 and 3.
        int number = 1;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.title);
            const qsizetype noticesBefore = Notices().size();
            // A box appears only in the unattended mode, so only then is an answer queued.
            if (batch)
                ui->reply(mrOk);
            EXPECT_TRUE(EmbeddedFromBytes(c.bytes).isNull());
            ++number;
            const QString line = ZardozGlobal().Lines().last();
            EXPECT_TRUE(
                line.startsWith(QStringLiteral("WARNING: The embedded picture %1 was not loaded: ").arg(number)))
                << line.toStdString();
            EXPECT_TRUE(line.contains(QLatin1String(c.reason))) << line.toStdString();
            if (batch) {
                ASSERT_EQ(Notices().size(), noticesBefore + 1);
                EXPECT_TRUE(Notices().last().contains(QStringLiteral("The embedded picture %1").arg(number)));
                EXPECT_EQ(std::get<MessageRequest>(ui->requests().back()).kind, MessageKind::Error);
            } else {
                EXPECT_EQ(Notices().size(), noticesBefore);  // a warning line, no box
            }
        }
        EXPECT_EQ(document.NotLoaded(), QList<int>({2, 3}));
    }
    SetPictureFailuresAreErrors(false);
    EXPECT_TRUE(EmbeddedFromBytes(QByteArray()).isNull());  // no bytes: no picture, nothing said
}

// The pictures of one document are capped in total: those past the cap are
// not decoded and are reported; those before and after that fit still load.
TEST_F(EnRasterToolsTest, EmbeddedPicturesAreCappedInTotal)
{
    EXPECT_EQ(kMaxEmbeddedPixels, 250'000'000);
    ASSERT_TRUE(Save("small.png", ColourPicture(9, 5)));    // 45 pixels
    ASSERT_TRUE(Save("large.bmp", ColourPicture(20, 10)));  // 200 pixels
    const QByteArray small = Read("small.png");
    const QByteArray large = Read("large.bmp");

    // With a cap of 100 the first 45 pixels fit, 200 more do not, the next 45 make 90, and another
    // 45 would make 135. A refused picture adds nothing to the total, which is why the third still
    // loads.
    TEmbeddedPictures document(100);
    EXPECT_FALSE(EmbeddedFromBytes(small).isNull());
    EXPECT_TRUE(EmbeddedFromBytes(large).isNull());
    EXPECT_FALSE(EmbeddedFromBytes(small).isNull());
    EXPECT_TRUE(EmbeddedFromBytes(small).isNull());  // 135 of 100
    EXPECT_EQ(document.Pixels(), 90);
    EXPECT_EQ(document.NotLoaded(), QList<int>({2, 4}));
    const QStringList lines = ZardozGlobal().Lines();
    // The last line belongs to picture 4 and the one before it to picture 2, so two lines must
    // exist before they are indexed from the end.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(
        lines[lines.size() - 2].startsWith("WARNING: The embedded picture 2 was not loaded: with its 20x10 pixels"))
        << lines[lines.size() - 2].toStdString();

    {
        // A document read inside another gets no more than what is left.
        TEmbeddedPictures inner;
        EXPECT_TRUE(EmbeddedFromBytes(small).isNull());
    }
    // Outside every document the pictures are capped one by one only.
}

TEST_F(EnRasterToolsTest, FormatConversionsAndTheirNames)
{
    const QImage colour = ColourPicture();
    const struct {
        TImageFormat format;
    } cases[] = {{ifBlackWhite}, {ifGray16}, {ifGray256}, {ifColor16}, {ifColor256}, {ifTrueColor}};
    for (const auto &c : cases) {
        QImage converted;
        // The result goes to the second argument and the source stays as it is, so every format
        // starts from the same true colour picture.
        ConvertImageFormat(colour, converted, c.format);
        EXPECT_EQ(ImageFormatOf(converted), c.format) << int(c.format);
        EXPECT_EQ(converted.size(), colour.size());
    }
    EXPECT_EQ(PixelFormatToImageFormat(pf1bit), ifBlackWhite);
    EXPECT_EQ(PixelFormatToImageFormat(pf4bit), ifColor16);
    // pfDevice names no depth of its own and is mapped to 16 colours, unlike pfCustom, which
    // counts as true colour.
    EXPECT_EQ(PixelFormatToImageFormat(pfDevice), ifColor16);
    EXPECT_EQ(PixelFormatToImageFormat(pf8bit), ifColor256);
    for (TPixelFormat f : {pf15bit, pf16bit, pf24bit, pf32bit, pfCustom})
        EXPECT_EQ(PixelFormatToImageFormat(f), ifTrueColor);
}

TEST_F(EnRasterToolsTest, PcxEncoderRunsAndEscapesHighBytes)
{
    // One row of 70 equal bytes of 0xC5 and a lone 0xC1: runs longer than 63
    // split, single high bytes are escaped as runs of one.
    QImage image(71, 1, QImage::Format_Indexed8);
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    table[0xC5] = qRgb(1, 2, 3);
    table[0xC1] = qRgb(4, 5, 6);
    image.setColorTable(table);
    for (int x = 0; x < 70; ++x)
        image.setPixel(x, 0, 0xC5);
    image.setPixel(70, 0, 0xC1);
    const QByteArray pcx = EncodePcx(image);
    // A header of 128 bytes comes before the pixels and 769 bytes after them: a marker byte and
    // 256 palette entries of three bytes.
    ASSERT_GT(pcx.size(), 128 + 769);
    EXPECT_EQ(qFromLittleEndian<quint16>(pcx.constData() + 66), 72);  // even line length
    const QByteArray body = pcx.mid(128, pcx.size() - 128 - 769);
    // A run byte is 0xC0 plus the length. The 70 equal bytes split into 63 (0xFF) and 7 (0xC7),
    // the lone 0xC1 would read as a run byte and so gets a length of 1 in front, and the padding
    // zero is low enough to stand alone.
    EXPECT_EQ(body, Bytes({0xFF, 0xC5, 0xC7, 0xC5, 0xC1, 0xC1, 0x00}));
    EXPECT_EQ(static_cast<unsigned char>(pcx[pcx.size() - 769]), 0x0C);
}

}  // namespace
