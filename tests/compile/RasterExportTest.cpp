// Pictures of pages: numbered names, colour depths and bit depths of every
// kind, the Group 3 fax TIFF, and the HTML page of page pictures.

#include "compile/HtmlExport.h"
#include "compile/RasterExport.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "resources/EnRasterTools.h"

#include "compile/OutputTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace outputtest;

namespace {

class RasterExport : public OutputTest {};

// The dot is looked for after the last folder, so "/out.d/v1.2/Well.png" is not cut at "out.d",
// and a double extension stays whole behind the number. A name without a dot gets the number at
// its end. "50%d" must come through unchanged, which it would not if the name were used as a
// format string.
TEST(NumberedFileName, PutsTheNumberBeforeTheFirstDotOfTheName)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Logs\\B.png", "C:\\Logs\\B3.png"},
        {"/out/Well.png", "/out/Well3.png"},
        {"/out.d/v1.2/Well.png", "/out.d/v1.2/Well3.png"},
        {"/out/Well.tar.png", "/out/Well3.tar.png"},
        {"/out/50%d.png", "/out/50%d3.png"},
        {"/out.d/Well", "/out.d/Well3"},
        {"Well.png", "Well3.png"},
    };
    for (const auto &[root, expected] : cases)
        EXPECT_EQ(NumberedFileName(QString::fromUtf8(root), 3), QString::fromUtf8(expected)) << root;
}

// An underscore parts the page number from a name that ends in a digit. What counts is the
// character before the first dot of the name itself: "Kestrel-1.tar.jpg" gets the underscore,
// while "/d/v2/Kestrel.png" does not, since its digit belongs to the folder.
TEST(NumberedFileName, ARootEndingInADigitKeepsItsPagesApartFromAnotherWells)
{
    const struct {
        const char *root;
        int page;
        const char *picture;
    } cases[] = {
        {"C:\\Logs\\B12.png", 3, "C:\\Logs\\B12_3.png"}, {"/d/Kestrel-1.png", 11, "/d/Kestrel-1_11.png"},
        {"/d/Kestrel-11.png", 1, "/d/Kestrel-11_1.png"}, {"/d/Kestrel-1.tar.jpg", 2, "/d/Kestrel-1_2.tar.jpg"},
        {"/d/v2/Kestrel-1", 4, "/d/v2/Kestrel-1_4"},     {"/d/v2/Kestrel.png", 4, "/d/v2/Kestrel4.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberedFileName(QString::fromUtf8(c.root), c.page), QString::fromUtf8(c.picture)) << c.root;
    // Simply joined, both would be "/d/Kestrel-111.png", and one well's page would replace the
    // other's.
    EXPECT_NE(NumberedFileName(QStringLiteral("/d/Kestrel-1.png"), 11),
              NumberedFileName(QStringLiteral("/d/Kestrel-11.png"), 1));
}

// The value of a TIFF tag of the first directory (little-endian files).
std::optional<uint32_t> TiffTag(const QByteArray &tiff, uint16_t tag)
{
    // "II" marks little-endian order and "*" is the low byte of the number 42 that follows it. A
    // big-endian file starts with "MM" and gives no value, as does a file that could not be read.
    if (!tiff.startsWith("II*"))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(tiff.constData());
    const uint32_t ifd = qFromLittleEndian<uint32_t>(bytes + 4);
    const uint16_t count = qFromLittleEndian<uint16_t>(bytes + ifd);
    for (uint16_t i = 0; i < count; ++i) {
        // The directory is a two-byte count followed by entries of 12 bytes: tag at 0, type at 2,
        // number of values at 4, value at 8. With the directory at offset 8, the third entry (i =
        // 2) starts at 8 + 2 + 24 = 34.
        const uchar *entry = bytes + ifd + 2 + 12 * i;
        if (qFromLittleEndian<uint16_t>(entry) != tag)
            continue;
        const uint16_t type = qFromLittleEndian<uint16_t>(entry + 2);
        // Type 3 is a 16-bit value, held in the first two of the four value bytes. Other types are
        // read as 32 bits, which suits a single LONG; for data too long for the entry the result
        // would be its offset in the file.
        return type == 3 ? qFromLittleEndian<uint16_t>(entry + 8) : qFromLittleEndian<uint32_t>(entry + 8);
    }
    return std::nullopt;
}

struct DepthCase {
    TRasterKind kind;
    const char *extension;
    TColorDepth depth;
    TImageFormat read;  // what the file reads back as
};

TEST_F(RasterExport, EveryKindInEveryColourDepthRecordsTheResolutionItWasDrawnAt)
{
    auto document = MakeDocument();
    // The depth read back equals the depth asked for except in the last row: JPEG has no 1-bit
    // form, so black and white comes back as 256 greys.
    const DepthCase cases[] = {
        {rkPng, ".png", cdTrue, ifTrueColor},  {rkPng, ".png", cdGray, ifGray256},
        {rkPng, ".png", cdBW, ifBlackWhite},   {rkBmp, ".bmp", cdTrue, ifTrueColor},
        {rkBmp, ".bmp", cdGray, ifGray256},    {rkBmp, ".bmp", cdBW, ifBlackWhite},
        {rkTiff, ".tif", cdTrue, ifTrueColor}, {rkTiff, ".tif", cdGray, ifGray256},
        {rkTiff, ".tif", cdBW, ifBlackWhite},  {rkJpeg, ".jpg", cdTrue, ifTrueColor},
        {rkJpeg, ".jpg", cdGray, ifGray256},   {rkJpeg, ".jpg", cdBW, ifGray256},
    };
    // Counts across both loops, so each of the 60 files (5 resolutions by 12 cases) has its own
    // name and none can be read back in place of another.
    int n = 0;
    // A page placed at the size its file states prints at the log's scale.
    for (const int dpi : {20, 96, 150, 300, 600}) {
        // Only the resolution changes from round to round, so a wrong value read back can't be put
        // down to a different page.
        const QImage page = document->PageToRaster(0, 170, 220, dpi, 0, 0);
        for (const DepthCase &c : cases) {
            TRasterOptions options;
            options.Kind = c.kind;
            options.ColorDepth = c.depth;
            options.TiffCompression = tcLZW;
            const QString file = TempPath(QStringLiteral("p%1").arg(n++) + QLatin1String(c.extension));
            SaveRasterFile(page, file, options);
            const QImage back = LoadGraphicFromFile(file);
            ASSERT_FALSE(back.isNull()) << file.toStdString();
            EXPECT_EQ(back.size(), page.size()) << file.toStdString();
            EXPECT_EQ(ImageFormatOf(back), c.read) << file.toStdString();
            // PNG and BMP store whole pixels per metre, so the resolution does not survive
            // exactly: 20 dpi is 787.4, and 787 read back is 19.99 dpi. Such a value has to be
            // rounded, not cut, to equal 20.
            EXPECT_EQ(ImageResolutionY(back), dpi) << file.toStdString() << " drawn at " << dpi << " dpi";
        }
    }
}

// The tags are read from the raw file, because a decoded picture no longer tells which coding it
// was stored with. Tag 292 is a set of flags: 1 for two-dimensional coding and 4 for fill bits
// make the 5 expected for both choices.
TEST_F(RasterExport, BlackAndWhiteFaxTiffIsGroup3)
{
    auto document = MakeDocument();
    const QImage page = document->PageToRaster(0, 170, 220, 20, 0, 0);
    for (TTiffCompression compression : {tcGroup3_1d, tcGroup3_2d}) {
        TRasterOptions options;
        options.Kind = rkTiff;
        options.ColorDepth = cdTrue;  // the fax codings write black and white whatever is asked
        options.TiffCompression = compression;
        const QString file = TempPath(QStringLiteral("fax%1.tif").arg(int(compression)));
        SaveRasterFile(page, file, options);
        const QByteArray tiff = pdftest::ReadAll(file);
        EXPECT_EQ(TiffTag(tiff, 259), 3u);  // compression: CCITT T.4 (Group 3)
        EXPECT_EQ(TiffTag(tiff, 258), 1u);  // one bit per sample
        // FreeImage codes Group 3 two-dimensionally only, with fill bits:
        // the one-dimensional choice is written so as well.
        EXPECT_EQ(TiffTag(tiff, 292), 5u);
    }
}

TEST_F(RasterExport, PagesUnderNumberedNames)
{
    auto document = MakeDocument();
    // The dot in the folder's name makes sure the number lands in "Well.png" and not in "v1.0".
    QDir().mkpath(TempPath(QStringLiteral("v1.0")));
    TRasterOptions options;
    options.Kind = rkPng;
    // Pages are counted from 1 here and both ends are included, whereas PageToRaster counts from
    // 0. The names come back in page order, so page 1 is written[0].
    const QStringList written =
        ExportRasterPages(*document, TempPath(QStringLiteral("v1.0/Well.png")), 1, 3, 20, 250, 250, options);
    ASSERT_EQ(written.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString name = TempPath(QStringLiteral("v1.0/Well%1.png").arg(page));
        EXPECT_EQ(written[page - 1], name);
        const QImage picture = LoadGraphicFromFile(name);
        // At 20 dpi the two arguments of 250 add 10 pixels to each dimension: 170 by 220 becomes
        // 180 by 230.
        EXPECT_EQ(picture.size(), QSize(170 + 10, 220 + 10));
    }
    // The log ends at page 3, so a range that starts inside it but runs to page 4 is refused, not
    // shortened.
    EXPECT_THROW(ExportRasterPages(*document, TempPath(QStringLiteral("x.png")), 2, 4, 20, 0, 0, options), Exception);
}

// --- the HTML page ----------------------------------------------------------------------------

TEST(HtmlPageTable, KeepsItsLinesAndQuotesEveryName)
{
    // The second name holds characters that would break the link: a quote would end the attribute,
    // "#" and "?" would cut the path short, and a bare "%" would start an escape. Slashes stay as
    // they are, and "é" becomes its two UTF-8 bytes, %C3%A9.
    const QByteArray html =
        HtmlPageTable({QStringLiteral("/logs/BH 1/Log1.png"), QStringLiteral("/logs/50% & \"more\"/#2?é.png")});
    EXPECT_EQ(html,
              QByteArray("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r\n"
                         "  <TR>\r\n"
                         "    <TD><IMG BORDER=0 SRC=\"/logs/BH%201/Log1.png\"/></TD>\r\n"
                         "  </TR>\r\n"
                         "  <TR>\r\n"
                         "    <TD><IMG BORDER=0 SRC=\"/logs/50%25%20%26%20%22more%22/%232%3F%C3%A9.png\"/></TD>\r\n"
                         "  </TR>\r\n"
                         "</TABLE>\r\n"));
    // The page's extension, in whatever case, gives way to the number and ".png". A name without
    // one, as in the next check, just gets them added, and the "%d" in its folder is left alone.
    EXPECT_EQ(HtmlPictureName(QStringLiteral("/d/x.y/Log.Html"), 2), QStringLiteral("/d/x.y/Log2.png"));
    EXPECT_EQ(HtmlPictureName(QStringLiteral("/d/50%d/Log"), 12), QStringLiteral("/d/50%d/Log12.png"));
}

// Pictures of an HTML page follow the same underscore rule as numbered pages. Only the end of the
// file's name decides: "BH 7" gets an underscore, "Log" in the folder "2024" does not.
TEST(HtmlPictureName, ARootEndingInADigitKeepsItsPagesApartFromAnotherWells)
{
    const struct {
        const char *html;
        int page;
        const char *picture;
    } cases[] = {
        {"/d/Kestrel-1.html", 11, "/d/Kestrel-1_11.png"},
        {"/d/Kestrel-11.html", 1, "/d/Kestrel-11_1.png"},
        {"/d/Kestrel.html", 11, "/d/Kestrel11.png"},
        {"/d/2024/Log.html", 3, "/d/2024/Log3.png"},
        {"/d/BH 7.Html", 2, "/d/BH 7_2.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlPictureName(QString::fromUtf8(c.html), c.page), QString::fromUtf8(c.picture)) << c.html;
    // Without the underscore both pages would show "/d/Kestrel-111.png", whichever well was
    // exported last.
    EXPECT_NE(HtmlPictureName(QStringLiteral("/d/Kestrel-1.html"), 11),
              HtmlPictureName(QStringLiteral("/d/Kestrel-11.html"), 1));
}

TEST_F(RasterExport, HtmlOfARangeOfPages)
{
    auto document = MakeDocument();
    const QString fn = TempPath(QStringLiteral("Log.Html"));
    // First and last page are both 2, so exactly one row and one picture are due.
    ASSERT_TRUE(ExportHtml(*document, fn, 20, 0, 0, cdGray, 2, 2, pcLow, false));
    const QString html = QString::fromUtf8(pdftest::ReadAll(fn));
    EXPECT_EQ(html.count(QStringLiteral("<TR>")), 1);
    // The picture keeps the number of its page in the log, not its place in the range: page 2
    // alone is "Log2.png". The link is the bare name without a folder, so the page and its
    // pictures can be moved together.
    EXPECT_TRUE(html.contains(QStringLiteral("SRC=\"Log2.png\"")));
    EXPECT_FALSE(html.contains(Home()));
    EXPECT_FALSE(QFile::exists(TempPath(QStringLiteral("Log1.png"))));
    const QImage picture = LoadGraphicFromFile(TempPath(QStringLiteral("Log2.png")));
    EXPECT_EQ(picture.size(), QSize(170, 220));
    EXPECT_EQ(ImageFormatOf(picture), ifGray256);

    // Pages outside the log write nothing.
    EXPECT_THROW(ExportHtml(*document, TempPath(QStringLiteral("bad.html")), 20, 0, 0, cdTrue, 3, 4, pcLow, false),
                 Exception);
    // Page 3 exists and page 4 does not; the range is refused although part of it could have been
    // drawn.
    EXPECT_FALSE(QFile::exists(TempPath(QStringLiteral("bad.html"))));
}

// --- failed writes -------------------------------------------------------------------------------

// A page picture that does not fit on the disk: the run must fail, naming
// the file and the system's reason, and the picture of an earlier run must
// stay as it was. The disk fills up either as the file grows past a size
// limit, or as the checked writer hands a piece to the system.
TEST_F(RasterExport, AFailedWriteLeavesTheEarlierPicture)
{
    auto document = MakeDocument();
    const QImage page = document->PageToRaster(0, 170, 220, 20, 0, 0);
    const QString folder = TempPath(QStringLiteral("full"));
    QDir().mkpath(folder);
    const std::pair<TRasterKind, const char *> kinds[] = {{rkPng, "png"},
                                                          {rkJpeg, "jpg"},
                                                          {rkBmp, "bmp"},
                                                          {rkTiff, "tif"}};
    const struct {
        const char *what;
        bool sizeLimit;  // else the write fault hook
        int error;
    } causes[] = {{"size limit", true, EFBIG}, {"no space", false, ENOSPC}};
    for (const auto &cause : causes) {
        for (const auto &[kind, extension] : kinds) {
            const QString file = folder + QStringLiteral("/page.") + QLatin1String(extension);
            {
                // Written before any fault is set up. Its 7 bytes can't be mistaken for a picture,
                // so any change to the file shows.
                QFile old(file);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("earlier");
            }
            TRasterOptions options;
            options.Kind = kind;
            QString message;
            {
                // Lives only in this block: the limit has to be gone before the checks below and
                // before the next round writes its own "earlier" file. For the other cause the
                // pointer stays null and no limit is set.
                std::unique_ptr<FileSizeLimit> full = cause.sizeLimit ? std::make_unique<FileSizeLimit>(64) : nullptr;
                // The hook is installed for both causes but returns 0, no fault, while the size
                // limit is in force, so each round meets just one kind of failure. It refers to
                // the loop's variables and therefore must not outlive the round.
                const WriteFaultHook previous = SetWriteFaultHook(
                    [&](WriteStep step) { return !cause.sizeLimit && step == WriteStep::Write ? ENOSPC : 0; });
                try {
                    SaveRasterFile(page, file, options);
                } catch (const Exception &e) {
                    // If nothing is thrown the message stays empty, and the comparison below
                    // fails; no separate check for the exception is needed.
                    message = e.Message();
                }
                // Comes after the catch, so the former hook is back whether or not the save threw.
                SetWriteFaultHook(previous);
            }
            const QString reason = QString::fromLocal8Bit(std::strerror(cause.error));
            EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": %2").arg(file, reason))
                << cause.what << ", " << extension;
            EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << cause.what << ", " << extension;
            EXPECT_EQ(pdftest::ReadAll(file), QByteArray("earlier")) << cause.what << ", " << extension;
            // One file means that no partly written or temporary file was left beside the picture.
            EXPECT_EQ(FilesIn(folder).size(), 1)
                << cause.what << ", " << extension << ": " << FilesIn(folder).join(u' ').toStdString();
            // Each kind has its own extension, so a file left here would make the next round count
            // two.
            QFile::remove(file);
        }
    }
}

// The files of one export appear together or not at all.
TEST_F(RasterExport, AnHtmlExportThatFailsLeavesNoneOfItsFiles)
{
    auto document = MakeDocument();
    const QString folder = TempPath(QStringLiteral("html"));
    QDir().mkpath(folder);
    const QString earlier = folder + QStringLiteral("/Log1.png");
    {
        QFile old(earlier);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    const QString fn = folder + QStringLiteral("/Log.html");
    const struct {
        const char *what;
        bool pageIsFolder;  // the page cannot be written after every picture was
        bool diskFull;      // the disk fills up while the pictures are written
    } cases[] = {{"page name is a folder", true, false}, {"disk full", false, true}};
    for (const auto &c : cases) {
        // A folder bearing the page's name can't be replaced by a file, which makes the export
        // fail at the page itself.
        if (c.pageIsFolder)
            QDir().mkpath(fn);
        {
            std::unique_ptr<FileSizeLimit> full = c.diskFull ? std::make_unique<FileSizeLimit>(64) : nullptr;
            EXPECT_THROW(ExportHtml(*document, fn, 20, 0, 0, cdTrue, 1, 3, pcLow, false), Exception) << c.what;
        }
        // Clears the name again, since the exports further down need to write a file there.
        if (c.pageIsFolder)
            QDir(fn).removeRecursively();
        EXPECT_EQ(pdftest::ReadAll(earlier), QByteArray("earlier")) << c.what;
        // Log2.png and Log3.png did not exist before, so neither may appear, not even when only
        // the page failed.
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Log1.png")}) << c.what;
    }

    // A cancelled export leaves nothing either.
    TPageOptions options;
    options.Last = 3;
    options.Dpi = 20;
    {
        // The block ends the writer's life before the folder is listed, so whatever it removes on
        // destruction is gone by then.
        THtmlPages html(*document, fn, options, cdTrue, pcLow);
        // The callback gets the number of pages done and returns false from 2 on, which stops the
        // run before its third page. Finish must then throw and not put an incomplete set in
        // place.
        RunPages(*document, {&html}, [](int done, int) { return done < 2; });
        EXPECT_THROW(html.Finish(), Exception);
    }
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Log1.png")});

    // And one that succeeds replaces the earlier picture.
    ASSERT_TRUE(ExportHtml(*document, fn, 20, 0, 0, cdTrue, 1, 3, pcLow, false));
    EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("Log.html"), QStringLiteral("Log1.png"),
                                            QStringLiteral("Log2.png"), QStringLiteral("Log3.png")}));
    // The size shows that the name now holds page 1 and no longer the text "earlier", which could
    // not be loaded as a picture.
    EXPECT_EQ(LoadGraphicFromFile(earlier).size(), QSize(170, 220));
}

}  // namespace
