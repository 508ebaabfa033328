// The image-only PDF: one page per log page, each as large as the log page
// and its margins, the pictures stored losslessly, the file replaced only
// when complete.

#include "compile/PdfExport.h"
#include "compile/PdfImageWriter.h"
#include "platform/Compat.h"

#include "compile/OutputTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QBuffer>
#include <QFile>

using namespace outputtest;

namespace {

// Fixture for the export tests that read the shared settings. The base set-up runs first, so the
// values written here are the ones in force when a test begins.
class PdfExport : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        DNA().PdfAutoDisplay = false;
        // Margins count in thousandths of an inch and apply on both sides: 250 widens an 8.5 inch
        // page to 9.0, and 500 below heightens 11 inches to 12.
        DNA().ExportXMargin = 250;
        DNA().ExportYMargin = 500;
    }
};

TEST_F(PdfExport, WritesEveryPageAtThePaperSizeWithoutJpeg)
{
    auto document = MakeDocument();
    // At 100 dots per inch the 9 by 12 inch page is exactly 900 by 1200 pixels, so the box sizes
    // below can be compared without a tolerance.
    DNA().PdfDpi = 100;
    document->PdfStartPage = 1;
    document->PdfEndPage = document->GetPageCount();
    const QString file = TempPath(QStringLiteral("log.pdf"));
    ASSERT_TRUE(CreatePdf(*document, file, PdfChoicesOf(DNA()), true));

    const QByteArray pdf = pdftest::ReadAll(file);
    ASSERT_TRUE(pdf.startsWith("%PDF-1.4"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // DCTDecode is the PDF filter for JPEG data, FlateDecode the lossless one.
    EXPECT_FALSE(pdf.contains("DCTDecode"));
    EXPECT_TRUE(pdf.contains("/FlateDecode"));
    EXPECT_TRUE(pdf.contains("/Count 3"));
    const auto boxes = pdftest::PageBoxes(pdf);
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto &[width, height] : boxes) {
        // Page boxes are in points, 72 to the inch: 9 inches give 648, 12 inches 864.
        EXPECT_DOUBLE_EQ(width, (8.5 + 0.5) * 72);
        EXPECT_DOUBLE_EQ(height, (11.0 + 1.0) * 72);
    }
    // The page picture reads back losslessly: the red box of the header.
    const QImage first = pdftest::PagePicture(pdf, 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), 900);
    EXPECT_EQ(first.height(), 1200);
    // The first term of each sum is the margin, the second the place on the log page itself.
    EXPECT_EQ(PixelAtInches(first, 0.25 + 0.5, 0.5 + 0.3, 100), 0xFF0000u);
    // A tenth of an inch from the corner lies within both margins, which stay white.
    EXPECT_EQ(PixelAtInches(first, 0.1, 0.1, 100), 0xFFFFFFu);
}

TEST_F(PdfExport, PaperSizeDoesNotDependOnTheResolution)
{
    auto document = MakeDocument();
    document->PdfStartPage = 1;
    document->PdfEndPage = 1;
    for (int dpi : {96, 120, 300}) {
        const QString file = TempPath(QStringLiteral("r%1.pdf").arg(dpi));
        WritePdf(*document, file, dpi, 250, 500);
        const auto boxes = pdftest::PageBoxes(pdftest::ReadAll(file));
        ASSERT_EQ(boxes.size(), 1u);
        // The tolerance is one pixel expressed in points, 0.75 at 96 dots per inch and 0.24 at
        // 300, which leaves room for rounding to whole pixels.
        EXPECT_NEAR(boxes[0].first, 9.0 * 72, 72.0 / dpi) << dpi;
        EXPECT_NEAR(boxes[0].second, 12.0 * 72, 72.0 / dpi) << dpi;
    }
}

TEST_F(PdfExport, ARangeOfPagesStartsAtItsFirstPage)
{
    auto document = MakeDocument(300.0);  // four pages
    ASSERT_EQ(document->GetPageCount(), 4);
    document->Header().StartPage = 1;
    document->PdfStartPage = 2;
    document->PdfEndPage = 4;
    const QString file = TempPath(QStringLiteral("range.pdf"));
    WritePdf(*document, file, 50, 0, 0);
    const QByteArray pdf = pdftest::ReadAll(file);
    // Both ends of the range count: pages 2 to 4 are three pages.
    EXPECT_EQ(pdftest::PageBoxes(pdf).size(), 3u);
    EXPECT_TRUE(pdf.contains("/Count 3"));
}

TEST_F(PdfExport, ABadRangeOrResolutionLeavesTheOldFile)
{
    auto document = MakeDocument();
    const QString file = TempPath(QStringLiteral("keep.pdf"));
    {
        // The inner scope closes the file, so its contents are on disk before the first export is
        // tried.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // A start before page 1, a reversed range, and an end past the document's three pages.
    const std::vector<std::pair<int, int>> ranges{{0, 1}, {2, 1}, {1, 4}};
    for (const auto &[first, last] : ranges) {
        document->PdfStartPage = first;
        document->PdfEndPage = last;
        EXPECT_THROW(WritePdf(*document, file, 50, 0, 0), Exception) << first << "-" << last;
    }
    // The range is valid again, so only the zero resolution can cause the next exception.
    document->PdfStartPage = 1;
    document->PdfEndPage = 1;
    EXPECT_THROW(WritePdf(*document, file, 0, 0, 0), Exception);
    EXPECT_EQ(pdftest::ReadAll(file), QByteArray("old contents"));
}

TEST(PdfImageWriter, WritesAWellFormedFileFromPictures)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Parentheses delimit a PDF string, so those in the title must come out escaped.
    TPdfImageWriter writer(buffer, QStringLiteral("Bore (1)"));
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // A single different pixel in the last column of the last row reveals lost, shifted or flipped
    // rows.
    picture.setPixel(29, 19, qRgb(200, 100, 50));
    writer.AddPage(TPdfImageWriter::EncodePage(picture, 72));
    // Doubling the resolution halves the paper, not the picture: 30 pixels at 144 per inch are 15
    // points.
    writer.AddPage(TPdfImageWriter::EncodePage(picture, 144));
    writer.Finish();

    EXPECT_TRUE(bytes.contains("/Title (Bore \\(1\\))"));
    const auto boxes = pdftest::PageBoxes(bytes);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], std::make_pair(30.0, 20.0));
    EXPECT_EQ(boxes[1], std::make_pair(15.0, 10.0));
    const QImage back = pdftest::PagePicture(bytes, 1);
    ASSERT_EQ(back.size(), QSize(30, 20));
    // The mask drops the alpha byte; 10, 20, 30 are 0A, 14, 1E in hexadecimal.
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(back.pixel(29, 19) & 0xFFFFFF, 0xC86432u);

    // The cross-reference table points at every object.
    const qsizetype xref = bytes.lastIndexOf("startxref\n");
    // Skips the ten characters of the keyword and its line break; the line after it holds the
    // table's byte offset.
    const qsizetype table = bytes.mid(xref + 10).trimmed().split('\n').first().toLongLong();
    EXPECT_TRUE(bytes.mid(table).startsWith("xref\n"));
    const QList<QByteArray> lines = bytes.mid(table).split('\n');
    // The table's second line reads "0 N", where N also counts the free entry 0; objects therefore
    // run from 1 to N - 1.
    const int objects = lines[1].split(' ')[1].toInt();
    for (int i = 1; i < objects; ++i) {
        // Entry i follows the two heading lines and starts with a ten-digit byte offset.
        const qsizetype offset = lines[2 + i].left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(offset).startsWith(QByteArray::number(i) + " 0 obj")) << i;
    }
}

TEST(PdfImageWriter, RefusesAFileWithoutPages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TPdfImageWriter writer(buffer);
    EXPECT_THROW(writer.Finish(), Exception);
    EXPECT_THROW(TPdfImageWriter::EncodePage(QImage(), 96), Exception);
}

}  // namespace
