// Printing on a PDF printer: every page on its own sheet, a range, the
// clipping question, and the job title.

#include "compile/LogPrint.h"
#include "platform/Compat.h"
#include "platform/Paths.h"

#include "compile/OutputTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>

using namespace outputtest;

namespace {

// Prints documents through PrintLog onto PDF printers that write into temporary files, then judges
// the outcome by the bytes on disk. A test makes a document, takes a printer from PdfPrinter,
// prints a page range and counts the sheets with PdfPages. Questions go to scripted UI services
// that SetUp installs and tests reach through ui, so a reply has to be queued before the call that
// asks.
class LogPrint : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }

    // A PDF printer whose printable area is the whole sheet of the size (inches).
    std::unique_ptr<QPrinter> PdfPrinter(const QString &file, double width, double height)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        // At 72 dots per inch a 9 by 12 inch sheet measures 648 by 864 device units.
        printer->setResolution(72);
        printer->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Inch));
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        printer->setFullPage(true);
        return printer;
    }

    static int PdfPages(const QString &file)
    {
        // The character after "/Type /Page" keeps the page tree's own "/Type /Pages" entry out of
        // the count; without it, three pages under one tree node would count as 4.
        const QByteArray pdf = pdftest::ReadAll(file);
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
                   pdf.count("/Type /Page>") + pdf.count("/Type /Page/"));
    }

    ScriptedUiServices *ui = nullptr;
};

TEST_F(LogPrint, EveryPageOnItsOwnSheet)
{
    auto document = MakeDocument();
    document->SaveFile(TempPath(QStringLiteral("Well 7.QDT8")));
    const QString file = TempPath(QStringLiteral("all.pdf"));
    auto printer = PdfPrinter(file, 9, 12);
    ASSERT_TRUE(PrintLog(*document, *printer, 1, 3));
    EXPECT_EQ(PdfPages(file), 3);
    EXPECT_EQ(ui->requests().size(), 0u);  // the page fits: no question
    EXPECT_EQ(PrintJobTitle(*document), QStringLiteral("Quendal - ") + TempPath(QStringLiteral("Well 7.QDT8")));
    // The job title is the PDF's title, in UTF-16.
    QByteArray title("\xFE\xFF");
    // Each UTF-16 unit goes in high byte first, to match the FE FF mark: "Q" becomes 00 51.
    for (QChar c : PrintJobTitle(*document))
        title += char(c.unicode() >> 8), title += char(c.unicode() & 0xFF);
    EXPECT_TRUE(pdftest::ReadAll(file).contains(title));
}

TEST_F(LogPrint, ARangeOfOnePagePrintsOneSheet)
{
    auto document = MakeDocument();
    const QString file = TempPath(QStringLiteral("one.pdf"));
    auto printer = PdfPrinter(file, 9, 12);
    ASSERT_TRUE(PrintLog(*document, *printer, 2, 2));
    EXPECT_EQ(PdfPages(file), 1);
    // Pages 1 to 3 print in the test above, so a range that starts on a valid page but ends at 4
    // must raise instead of being cut to page 3.
    EXPECT_THROW(PrintLog(*document, *printer, 3, 4), Exception);
}

TEST_F(LogPrint, ASmallerSheetAsksBeforeClipping)
{
    auto document = MakeDocument();
    const QString no = TempPath(QStringLiteral("no.pdf"));
    ui->reply(mrNo);
    auto small = PdfPrinter(no, 8.0, 10.5);
    EXPECT_FALSE(PrintLog(*document, *small, 1, 3));
    // The question has to come before the printer starts writing, or a refused print would leave a
    // file behind.
    EXPECT_FALSE(QFile::exists(no));
    EXPECT_TRUE(ui->asked().first().contains(QStringLiteral("The Printer Page is smaller then the Log Page")));

    const QString yes = TempPath(QStringLiteral("yes.pdf"));
    ui->reply(mrYes);
    auto again = PdfPrinter(yes, 8.0, 10.5);
    EXPECT_TRUE(PrintLog(*document, *again, 1, 3));
    // Clipped pages still take one sheet each; nothing spills onto extra sheets.
    EXPECT_EQ(PdfPages(yes), 3);
}

TEST_F(LogPrint, WithoutPrintersNothingIsPrinted)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers; nothing is printed by a test";
    auto document = MakeDocument();
    ui->reply(mrOk);
    EXPECT_FALSE(PrintAllPages(*document));
    EXPECT_TRUE(ui->asked().first().contains(QStringLiteral("No printers are installed.")));
}

TEST_F(LogPrint, APrintIntoAFileReplacesItOnlyWhenComplete)
{
    auto document = MakeDocument();
    const QString folder = TempPath(QStringLiteral("prints"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/log.pdf");
    {
        // The inner block closes the file, so its seven bytes are on disk before the print starts.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    auto printer = PdfPrinter(file, 9, 12);
    {
        FileSizeLimit full(2048);  // the disk fills up during the print
        EXPECT_THROW(PrintLog(*document, *printer, 1, 3), Exception);
    }
    EXPECT_EQ(pdftest::ReadAll(file), QByteArray("earlier"));
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("log.pdf")});
    // The same printer serves two more prints, so a failed one must leave it naming the user's
    // file.
    EXPECT_EQ(printer->outputFileName(), file);

    // A complete print that cannot be forced to disk names the file and the reason.
    {
        // The hook answers with an error number, and 0 lets a step go on; the pages are thus
        // written and just the sync fails.
        const WriteFaultHook previous =
            SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Sync ? ENOSPC : 0; });
        QString message;
        try {
            PrintLog(*document, *printer, 1, 3);
        } catch (const Exception &e) {
            message = e.Message();
        }
        // Put back after the catch, so later prints can sync whether or not this one raised an
        // Exception.
        SetWriteFaultHook(previous);
        EXPECT_EQ(message,
                  QStringLiteral("Cannot save \"%1\": %2").arg(file, QString::fromLocal8Bit(std::strerror(ENOSPC))));
    }
    EXPECT_EQ(pdftest::ReadAll(file), QByteArray("earlier"));
    // Listing the folder also catches a partial file left beside the old one.
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("log.pdf")});

    ASSERT_TRUE(PrintLog(*document, *printer, 1, 3));
    EXPECT_EQ(PdfPages(file), 3);
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("log.pdf")});
}

}  // namespace
