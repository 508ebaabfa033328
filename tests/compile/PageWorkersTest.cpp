// The shipped samples exported with pages drawn and encoded on many workers
// at once give the very bytes of an export with one worker: every column
// kind, pattern, symbol and formatted text of the samples is drawn by
// several threads at a time.

#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/PdfExport.h"
#include "compile/RasterExport.h"

#include "compile/SampleTestSupport.h"

#include <QFile>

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
        QList<QByteArray> files;
        for (const QString &file : QStringList{pdf} + pictures) {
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
    const QList<QByteArray> parallel = Export(log, 6, QStringLiteral("parallel"));
    ASSERT_EQ(serial.size(), 1 + log.GetPageCount());
    ASSERT_EQ(parallel.size(), serial.size());
    for (qsizetype i = 0; i < serial.size(); ++i) {
        EXPECT_FALSE(serial[i].isEmpty());
        EXPECT_TRUE(parallel[i] == serial[i]) << (i == 0 ? "the PDF" : "picture of page ") << (i == 0 ? 0 : i);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PageWorkers, ::testing::Values("MW-3.txt", "GB-12.txt", "Kestrel-1.txt"),
                         [](const auto &info) {
                             std::string name = info.param;
                             name.erase(std::remove_if(name.begin(), name.end(),
                                                       [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                                        name.end());
                             return name;
                         });

}  // namespace
