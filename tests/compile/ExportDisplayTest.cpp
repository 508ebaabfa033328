// The display options of the export dialogs follow what the desktop can
// show, and a written file that cannot be shown is told with its place.

#include "compile/ui/HtmlOptionsFrm.h"
#include "compile/ui/LogExportCommands.h"
#include "shell/StatusJob.h"
#include "compile/ui/PdfExportFrm.h"
#include "compile/ui/RasterOptionsFrm.h"

#include "compile/ExportDialogTestSupport.h"

#include <QCheckBox>

namespace {

class ExportDisplay : public ExportDialogTest {
protected:
    // The display box as the dialog of the kind shows it, then Cancel.
    struct TShownBox {
        bool checked = false;
        bool enabled = false;
        QString hint;
    };
    // If the dialog is none of the three known types, the check on box fails and the unticked,
    // disabled default is returned.
    TShownBox ShownBox(TLogExportKind kind)
    {
        TShownBox shown;
        const ScopedDialogRunner runner([&](QDialog &dialog) {
            QCheckBox *box = nullptr;
            if (auto *pdf = dynamic_cast<TPDFExportFrm *>(&dialog))
                box = pdf->DisplayCheck();
            else if (auto *html = dynamic_cast<THtmlOptionsFrm *>(&dialog))
                box = html->DisplayCheck();
            else if (auto *raster = dynamic_cast<TRasterOptionsFrm *>(&dialog))
                box = raster->DisplayCheck();
            EXPECT_TRUE(box);
            if (box)
                shown = {box->isChecked(), box->isEnabled(), box->toolTip()};
            // Leaving by Cancel writes no file and must leave the remembered settings alone, which
            // the first test relies on.
            return int(QDialog::Rejected);
        });
        ExportLogCommand(*document, kind, 0, nullptr);
        TStatusJob::WaitForAll();
        return shown;
    }
};

struct DisplayCase {
    TLogExportKind kind;
    const char *mimeType;
    const char *missing;  // the hint without a program
};

// PNG stands for the picture kinds, which share one dialog.
const DisplayCase kDisplayCases[] = {
    {TLogExportKind::Pdf, "application/pdf", "No program to show PDF files is installed."},
    {TLogExportKind::Png, "image/png", "No program to show PNG pictures is installed."},
    {TLogExportKind::Html, "text/html", "No program to show web pages is installed."},
};

TEST_F(ExportDisplay, DisplayIsTickedOnlyWhenAProgramCanShowTheFile)
{
    for (const DisplayCase &c : kDisplayCases) {
        // Both settings are turned on, so an unticked box can only come from the desktop.
        DNA().PdfAutoDisplay = true;
        DNA().ExportDisplay = true;
        {
            const TShownBox shown = ShownBox(c.kind);
            EXPECT_TRUE(shown.checked) << c.mimeType;
            EXPECT_TRUE(shown.enabled) << c.mimeType;
        }
        // Takes the place of the fixture's desktop, which has a viewer for each kind, until the
        // end of this round; the next round starts with the viewers again.
        FakeDesktop bare;  // nothing installed
        const TShownBox shown = ShownBox(c.kind);
        EXPECT_FALSE(shown.checked) << c.mimeType;
        EXPECT_FALSE(shown.enabled) << c.mimeType;
        EXPECT_EQ(shown.hint, QString::fromLatin1(c.missing)) << c.mimeType;
        // Nothing was chosen: the remembered choice stays for a desktop that can show it.
        EXPECT_TRUE(DNA().PdfAutoDisplay && DNA().ExportDisplay) << c.mimeType;
    }
}

TEST_F(ExportDisplay, AWrittenFileThatCannotBeShownIsToldWhereItIs)
{
    // The endings of the message, which follow the file's path directly and so begin with a
    // semicolon.
    const std::pair<TShowResult, const char *> cases[] = {
        {TShowResult::NoViewer, "; no program to show PDF files is installed."},
        {TShowResult::NotStarted, "; the program to show PDF files could not be started."},
    };
    for (const auto &[result, reason] : cases) {
        const QString file = Out(QStringLiteral("Shown.pdf"));
        // Replaces the showing of the file by a fixed result, so no program is started.
        const ScopedOutputShow show([result = result](const QString &) { return result; });
        ui->reply(mrOk);
        const ScopedDialogRunner runner(PressOk<TPDFExportFrm>([&](TPDFExportFrm &form) {
            form.FileNameEd()->SetFileName(file);
            // Ticked explicitly, since the file is to be shown only on request and the message
            // depends on that attempt.
            form.DisplayCheck()->setChecked(true);
        }));
        ExportLogCommand(*document, TLogExportKind::Pdf, 0, nullptr);
        TStatusJob::WaitForAll();
        ASSERT_FALSE(ui->messages().isEmpty());
        EXPECT_EQ(ui->messages().last(), QStringLiteral("The PDF was written to ") + file + QLatin1String(reason));
        // Failing to show the PDF does not undo the export.
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
}

}  // namespace
