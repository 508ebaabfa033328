// The PDF export of the log viewer through its dialog: the pages and page
// sizes written, where a bare name goes, the check that the file can be
// written, and when the PDF is opened (never in a batch run).

#include "compile/PdfExport.h"
#include "compile/ui/LogExportCommands.h"
#include "shell/StatusJob.h"
#include "compile/ui/PdfExportFrm.h"
#include "log/QDBaseList.h"

#include "compile/ExportDialogTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Exports a log to PDF, mostly through the dialog, and reads the written file back to count its
// pages and measure them. A runner fills the dialog and confirms it, and the test waits for the
// job before checking files, stored settings and the list of opened files. Tests that must not
// confirm install a runner of their own. The last two tests bypass the dialog and call the write
// check and the PDF writer directly.
class ExportDialogPdf : public ExportDialogTest {
protected:
    void Export(std::function<void(TPDFExportFrm &)> fill)
    {
        const ScopedDialogRunner runner(PressOk<TPDFExportFrm>(std::move(fill)));
        ExportLogCommand(*document, TLogExportKind::Pdf, 0, nullptr);
        TStatusJob::WaitForAll();
    }
};

TEST_F(ExportDialogPdf, ARangeOfPagesAtEachResolutionKeepsThePaperSize)
{
    const TLVHeader &h = document->Header();
    const std::pair<int, int> cases[] = {{0, 96}, {1, 120}};  // list item, dpi
    for (const auto &[item, dpi] : cases) {
        const QString file = Out(QStringLiteral("Range %1.pdf").arg(dpi));
        // The copy item = item is needed because a structured binding cannot be captured portably
        // by a lambda in C++17.
        Export([&, item = item](TPDFExportFrm &form) {
            form.FileNameEd()->SetFileName(file);
            form.DpiList()->setCurrentIndex(item);
            form.SelectedPagesButton()->setChecked(true);
            // Only the start is changed; the end stays at the last page, so pageCount - 1 pages
            // are written.
            form.StartPageEd()->setValue(2);
            form.XMarginEd()->setValue(0.5);
            form.YMarginEd()->setValue(0.25);
            form.DisplayCheck()->setChecked(false);
        });
        const auto boxes = pdftest::PageBoxes(pdftest::ReadAll(file));
        ASSERT_EQ(int(boxes.size()), pageCount - 1) << dpi;
        // The log page plus both margins, in points, whatever the resolution.
        EXPECT_NEAR(boxes[0].first, (h.PageWidth + 2 * 500) * 72.0 / 1000.0, 72.0 / dpi) << dpi;
        // The tolerance is one pixel in points: 72 / 96 = 0.75 or 72 / 120 = 0.6. The two margins
        // of 0.25 count as 2 * 250 thousandths and add 36 points to the height.
        EXPECT_NEAR(boxes[0].second, (h.PageHeight + 2 * 250) * 72.0 / 1000.0, 72.0 / dpi) << dpi;
        EXPECT_EQ(DNA().PdfDpi, dpi);
        EXPECT_EQ(document->PdfStartPage, 2);
        EXPECT_EQ(document->PdfEndPage, pageCount);
    }
    // The margins typed as 0.5 and 0.25 are stored in thousandths.
    EXPECT_EQ(DNA().ExportXMargin, 500);
    EXPECT_EQ(DNA().ExportYMargin, 250);
    EXPECT_TRUE(opened.isEmpty());
}

// The PDF proposed is named after the log: its file, or for a log compiled
// and not saved yet, its data, in the project folder.
TEST_F(ExportDialogPdf, TheProposedFileIsNamedAfterTheLog)
{
    // The order matters: the second case turns the document into an unsaved log for good, so the
    // case with a file has to run first.
    const struct {
        const char *log;
        bool saved;
        QString proposed;
    } cases[] = {
        {"a log from its file", true, project->filePath(QStringLiteral("MW-3.pdf"))},
        {"a log compiled and not saved", false, Out(QStringLiteral("MW-3.pdf"))},
    };
    for (const auto &c : cases) {
        if (!c.saved) {
            // Taking the list out and loading it back gives the same log without a file behind it,
            // as after a compile.
            std::unique_ptr<TQDBaseList> log = document->TakeList();
            ASSERT_TRUE(document->LoadFromList(log));
        }
        QString proposed;
        // This runner only notes the proposed name and rejects the dialog, so nothing is exported.
        const ScopedDialogRunner runner([&](QDialog &dialog) {
            if (auto *form = dynamic_cast<TPDFExportFrm *>(&dialog))
                proposed = form->FileNameEd()->FileName();
            return int(QDialog::Rejected);
        });
        ExportLogCommand(*document, TLogExportKind::Pdf, 0, nullptr);
        TStatusJob::WaitForAll();
        // Both paths are cleaned, so that a different spelling of the same path does not count as
        // a difference.
        EXPECT_EQ(QDir::cleanPath(proposed), QDir::cleanPath(c.proposed)) << c.log;
    }
    EXPECT_TRUE(OutFiles().isEmpty());
}

TEST_F(ExportDialogPdf, ABareNameGoesToTheProjectFolderAndIsOpenedWhenAsked)
{
    Export([](TPDFExportFrm &form) {
        form.FileNameEd()->SetFileName(QStringLiteral("Bare.pdf"));
        form.DisplayCheck()->setChecked(true);
    });
    EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("Bare.pdf")});
    // No range is chosen in the dialog, so every page is written.
    EXPECT_EQ(int(pdftest::PageBoxes(pdftest::ReadAll(Out(QStringLiteral("Bare.pdf")))).size()), pageCount);
    EXPECT_EQ(opened, QStringList{Out(QStringLiteral("Bare.pdf"))});
    EXPECT_TRUE(DNA().PdfAutoDisplay);
}

TEST_F(ExportDialogPdf, AFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    // The failed write check brings up a message, which needs its answer ready beforehand.
    ui->reply(mrOk);
    const QString unwritable = Out(QStringLiteral("no such folder/Log.pdf"));
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TPDFExportFrm &>(dialog);
        form.FileNameEd()->SetFileName(unwritable);
        form.accept();
        // accept ran the write check and returned without closing the dialog as accepted.
        EXPECT_NE(form.result(), QDialog::Accepted);
        // An empty name cannot be confirmed at all.
        form.FileNameEd()->SetFileName(QString());
        EXPECT_FALSE(form.OkButton()->isEnabled());
        form.reject();
        return form.result();
    });
    ExportLogCommand(*document, TLogExportKind::Pdf, 0, nullptr);
    TStatusJob::WaitForAll();
    // The single message belongs to the unwritable file; the empty name merely disables the button
    // and asks nothing.
    ASSERT_EQ(ui->asked().size(), 1);
    EXPECT_TRUE(ui->asked().first().contains(QStringLiteral("The output file in use by another program.")));
    EXPECT_TRUE(OutFiles().isEmpty());
}

TEST(PdfExportFrm, TheWriteCheckLeavesAnExistingFileAsItWas)
{
    TestHome home;
    const QString existing = home.filePath(QStringLiteral("old.pdf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 earlier");
    // Closing flushes the text to disk, so the comparison below sees the whole content.
    file.close();
    EXPECT_TRUE(CanWriteFile(existing));
    // The check may not truncate the file while testing whether it can be written.
    EXPECT_EQ(pdftest::ReadAll(existing), QByteArray("%PDF-1.4 earlier"));
    const QString fresh = home.filePath(QStringLiteral("new.pdf"));
    EXPECT_TRUE(CanWriteFile(fresh));
    // A name that was free before the check must be free after it.
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_FALSE(CanWriteFile(home.filePath(QStringLiteral("missing/new.pdf"))));
}

TEST_F(ExportDialogPdf, ABatchRunNeverOpensThePdf)
{
    // Automatic display is switched on, so in the first call only the batch argument, true, can
    // keep the PDF closed.
    DNA().PdfAutoDisplay = true;
    document->PdfStartPage = 1;
    document->PdfEndPage = 1;
    ASSERT_TRUE(CreatePdf(*document, Out(QStringLiteral("Batch.pdf")), PdfChoicesOf(DNA()), true));
    EXPECT_TRUE(opened.isEmpty());
    // The same choices without the batch flag do open the file, which shows that the flag made the
    // difference.
    ASSERT_TRUE(CreatePdf(*document, Out(QStringLiteral("Asked.pdf")), PdfChoicesOf(DNA()), false));
    EXPECT_EQ(opened, QStringList{Out(QStringLiteral("Asked.pdf"))});
}

}  // namespace
