// The HTML export of the log viewer through its dialog: the page and its
// pictures, links that survive moving the folder, a range of pages, and
// opening the page only when asked.

#include "compile/HtmlExport.h"
#include "compile/ui/HtmlOptionsFrm.h"
#include "compile/ui/LogExportCommands.h"
#include "shell/StatusJob.h"
#include "resources/EnRasterTools.h"

#include "compile/ExportDialogTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUrl>

namespace {

// Drives the HTML export as a user would: a runner fills in the options dialog and presses OK, the
// export command starts the job, and the test waits for the job to end before it looks at the
// output folder. The written page is then searched for its picture links, which are compared with
// the files on disk. The inherited list of opened files tells whether the page was shown.
class ExportDialogHtml : public ExportDialogTest {
protected:
    void Export(std::function<void(THtmlOptionsFrm &)> fill)
    {
        // The runner answers the dialog that the command opens, so it has to exist before the
        // command and live until it returns.
        const ScopedDialogRunner runner(PressOk<THtmlOptionsFrm>(std::move(fill)));
        ExportLogCommand(*document, TLogExportKind::Html, 0, nullptr);
        // The files are written by a job; without this wait the checks could run before they
        // exist.
        TStatusJob::WaitForAll();
    }

    // The SRC values of the page's pictures, in page order.
    static QStringList Sources(const QString &htmlFile)
    {
        QStringList sources;
        static const QRegularExpression src(QStringLiteral("SRC=\"([^\"]*)\""));
        auto it = src.globalMatch(QString::fromUtf8(pdftest::ReadAll(htmlFile)));
        while (it.hasNext())
            sources.append(it.next().captured(1));
        return sources;
    }
};

TEST_F(ExportDialogHtml, LinksAreRelativeAndEncodedSoTheFolderCanMove)
{
    // The blank and the # are deliberate: in a link an unencoded # would begin a fragment and cut
    // the file name short. They must appear as %20 and %23.
    const QString page = Out(QStringLiteral("Well 7#.html"));
    Export([&](THtmlOptionsFrm &form) {
        form.FileNameEd()->SetFileName(page);
        form.DpiEd()->setValue(10);
        form.DisplayCheck()->setChecked(false);
    });
    const QStringList sources = Sources(page);
    ASSERT_EQ(sources.size(), pageCount);
    EXPECT_EQ(sources.first(), QStringLiteral("Well%207%231.png"));
    // An absolute link would contain the home folder and break once the folder is renamed.
    EXPECT_FALSE(pdftest::ReadAll(page).contains(home.path().toUtf8()));

    // Moved elsewhere, the page still finds every picture.
    const QString moved = home.filePath(QStringLiteral("moved #2"));
    ASSERT_TRUE(QDir().rename(outFolder, moved));
    const QUrl movedPage = QUrl::fromLocalFile(QDir(moved).filePath(QStringLiteral("Well 7#.html")));
    for (int p = 0; p < sources.size(); ++p) {
        // Resolves the link as a browser would and decodes it again: Well%207%231.png becomes Well
        // 7#1.png in the moved folder.
        const QString picture = movedPage.resolved(QUrl(sources[p])).toLocalFile();
        EXPECT_EQ(picture, QDir(moved).filePath(QStringLiteral("Well 7#%1.png").arg(p + 1)));
        EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportDialogHtml, ARangeWritesItsPicturesInTheChosenDepth)
{
    const QString page = Out(QStringLiteral("Log.Html"));
    Export([&](THtmlOptionsFrm &form) {
        form.FileNameEd()->SetFileName(page);
        form.StartPageEd()->setValue(2);  // chooses "Select Pages"
        form.EndPageEd()->setValue(2);
        form.ColorDepthList()->setCurrentIndex(1);
        form.CompressionList()->setCurrentIndex(0);
        form.DpiEd()->setValue(20);
        form.DisplayCheck()->setChecked(true);
    });
    // The picture keeps its page number in the log, so exporting page 2 alone gives Log2.png, not
    // Log1.png.
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("Log.Html"), QStringLiteral("Log2.png")}));
    EXPECT_EQ(Sources(page), QStringList{QStringLiteral("Log2.png")});
    const QImage picture = LoadGraphicFromFile(Out(QStringLiteral("Log2.png")));
    EXPECT_EQ(picture.size(), RasterPageSize(*document, 20)) << "no margins around the pictures";
    EXPECT_EQ(ImageFormatOf(picture), ifGray256);
    EXPECT_EQ(opened, QStringList{page});
    EXPECT_TRUE(DNA().ExportDisplay);
}

TEST_F(ExportDialogHtml, CancelledInTheStatusWindowLeavesNothing)
{
    // The view has to be in place before the export starts, for it cancels the running job.
    CancellingStatusView status;
    ui->reply(mrOk);
    Export([&](THtmlOptionsFrm &form) {
        form.FileNameEd()->SetFileName(Out(QStringLiteral("Log.html")));
        form.DpiEd()->setValue(10);
        form.DisplayCheck()->setChecked(true);
    });
    EXPECT_TRUE(OutFiles().isEmpty());
    // The cancellation is reported in one message, which the queued mrOk answers.
    ASSERT_EQ(ui->asked().size(), 1);
    EXPECT_TRUE(ui->asked().first().contains(QStringLiteral("cancelled after page 1 of")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportDialogHtml, NothingToConfirmWithoutAName)
{
    // Export would press OK, so this test brings its own runner, which inspects the button and
    // then leaves the dialog by rejecting it.
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<THtmlOptionsFrm &>(dialog);
        EXPECT_TRUE(form.OkButton()->isEnabled()) << "the log's name is proposed";
        form.FileNameEd()->SetFileName(QString());
        EXPECT_FALSE(form.OkButton()->isEnabled());
        form.reject();
        return form.result();
    });
    ExportLogCommand(*document, TLogExportKind::Html, 0, nullptr);
    TStatusJob::WaitForAll();
    EXPECT_TRUE(OutFiles().isEmpty());
}

}  // namespace
