// The shipped samples exported with pages drawn and encoded on many workers
// at once give the very bytes of an export with one worker: every column
// kind, pattern, symbol and formatted text of the samples is drawn by
// several threads at a time, and a page drawn once for two outputs is
// encoded for them on two threads at a time.

#include "compile/HtmlExport.h"
#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/PdfExport.h"
#include "compile/RasterExport.h"

#include "compile/SampleTestSupport.h"

#include <QDir>
#include <QFile>

#include <string>

using namespace outputtest;

namespace {

class PageWorkers : public SampleTest, public ::testing::WithParamInterface<const char *> {
protected:
    void TearDown() override { SetPageWorkers(0); }

    // The PDF and the PNG pages of the log, with the given number of workers;
    // answers the files' bytes in order.
    QList<QByteArray> Export(TLogDocument &log, int workers, const QString &name)
    {
        SetPageWorkers(workers);
        const int dpi = 100;
        const QString pdf = TempPath(name + QStringLiteral(".pdf"));
        TPageOptions pages;
        pages.Last = log.GetPageCount();
        pages.Dpi = dpi;
        pages.XMargin = pages.YMargin = 250;
        WritePdf(log, pdf, pages);
        TRasterOptions png;
        png.Kind = rkPng;
        png.PngCompression = pcMedium;
        const QStringList pictures =
            ExportRasterPages(log, TempPath(name + QStringLiteral(".png")), 1, log.GetPageCount(), dpi, 0, 0, png);
        // A PDF and an HTML page fed by one page run, as the batch runs
        // write them: the encodings of a page go to different workers.
        // In a folder of the run's own, under names the same for every run:
        // the HTML page holds the names of its pictures.
        QDir(TempPath(QString())).mkpath(name);
        const QString together = TempPath(name + QStringLiteral("/together.pdf"));
        const QString html = TempPath(name + QStringLiteral("/together.html"));
        TPageOptions htmlPages = pages;
        htmlPages.XMargin = htmlPages.YMargin = 0;
        TPdfPages pdfOutput(log, together, pages);
        THtmlPages htmlOutput(log, html, htmlPages, cdTrue, pcMedium);
        RunPages(log, {&pdfOutput, &htmlOutput});
        EXPECT_NO_THROW(pdfOutput.Finish());
        EXPECT_NO_THROW(htmlOutput.Finish());
        QList<QByteArray> files;
        for (const QString &file :
             QStringList{pdf} + pictures + QStringList{together} + HtmlFileNames(html, 1, log.GetPageCount())) {
            QFile in(file);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
            files.append(in.readAll());
        }
        return files;
    }
};

TEST_P(PageWorkers, ManyWorkersWriteTheBytesOfOne)
{
    const std::unique_ptr<TCommands> commands = CompileSample(QString::fromUtf8(GetParam()));
    ASSERT_NE(commands->Document(), nullptr);
    TLogDocument &log = *commands->Document();
    ASSERT_GT(log.GetPageCount(), 0);

    const QList<QByteArray> serial = Export(log, 1, QStringLiteral("serial"));
    ASSERT_EQ(serial.size(), 3 + 2 * log.GetPageCount());
    for (const QByteArray &file : serial)
        EXPECT_FALSE(file.isEmpty());
    // Pages drawn at once meet at different points of their drawing from
    // one run to the next: a few runs give a fault that shows now and then
    // its chances.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const QList<QByteArray> parallel = Export(log, 8, QStringLiteral("parallel"));
        ASSERT_EQ(parallel.size(), serial.size());
        for (qsizetype i = 0; i < serial.size(); ++i)
            EXPECT_TRUE(parallel[i] == serial[i]) << "file " << i << " of the exports";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PageWorkers, ::testing::Values("MW-3.txt", "GB-12.txt", "Kestrel-1.txt"),
                         [](const auto &info) {
                             std::string name = info.param;
                             name.erase(std::remove_if(name.begin(), name.end(),
                                                       [](char c) {
                                                           return !std::isalnum(static_cast<unsigned char>(c));
                                                       }),
                                        name.end());
                             return name;
                         });

}  // namespace
