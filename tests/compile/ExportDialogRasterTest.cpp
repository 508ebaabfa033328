// The picture exports of the log viewer through their dialog: which pages
// are written under which names and sizes, the checks of the names, the
// settings remembered, cancelling in the status window and what is opened.

#include "compile/RasterExport.h"
#include "compile/ui/LogExportCommands.h"
#include "shell/StatusJob.h"
#include "compile/ui/RasterOptionsFrm.h"
#include "platform/Compat.h"
#include "resources/EnRasterTools.h"

#include "compile/ExportDialogTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Runs the picture export as a user would and checks what it leaves behind. A test hands Export a
// function that fills in the options dialog; the fixture's runner calls it when ExportLogCommand
// opens the dialog, presses OK with validation included, and the finished job's results are then
// read from three places: the output folder, the settings in DNA() and the questions recorded by
// the scripted ui. These outlive a single export, so tests that loop over cases clear the folder
// or the list of opened files before each one. The last test needs no log and checks the opener by
// itself.
class ExportDialogRaster : public ExportDialogTest {
protected:
    // The page picture size at the settings' resolution, margins included.
    QSize PagePicture(int dpi, int xMargin, int yMargin) const
    {
        // Margins are thousandths of an inch and are rounded to pixels per side before doubling:
        // at 20 dpi a margin of 500 adds 10 pixels left and right, 20 in all, and 250 adds 5 above
        // and below, 10 in all.
        const QSize page = RasterPageSize(*document, dpi);
        return {page.width() + 2 * MulDiv(xMargin, dpi, 1000), page.height() + 2 * MulDiv(yMargin, dpi, 1000)};
    }

    // shownPageIndex counts from 0, unlike the page numbers in the dialog and in the file names.
    void Export(TLogExportKind kind, int shownPageIndex, std::function<void(TRasterOptionsFrm &)> fill)
    {
        // The runner has to live until the command has shown its dialog; waiting for the jobs
        // afterwards lets the caller read finished files.
        const ScopedDialogRunner runner(PressOk<TRasterOptionsFrm>(std::move(fill)));
        ExportLogCommand(*document, kind, shownPageIndex, nullptr);
        TStatusJob::WaitForAll();
    }
};

// The caller must pass the name edit that belongs to the choice; an empty file clears it.
void Choose(TRasterOptionsFrm &form, TRasterPageChoice choice, TSaveFileEdit *name, const QString &file)
{
    form.ChoiceButton(choice)->setChecked(true);
    name->SetFileName(file);
}

TEST_F(ExportDialogRaster, EachPageChoiceWritesItsFilesAndSizes)
{
    struct Case {
        const char *what;
        TRasterPageChoice choice;
        QStringList files;  // in name order
    };
    QStringList allPages;
    for (int page = 1; page <= pageCount; ++page)
        allPages.append(QStringLiteral("Well%1.png").arg(page));
    // Sorted as text to match OutFiles(), which lists by name: with ten pages or more, Well10.png
    // comes before Well2.png.
    allPages.sort();
    const Case cases[] = {
        {"all pages under numbered names", rpAllPages, allPages},
        {"a range of one page", rpSelectPages, {QStringLiteral("Well2.png")}},
        {"the page shown, under the name as given", rpCurrentPage, {QStringLiteral("Well.png")}},
    };
    for (const Case &c : cases) {
        // Start each case with an empty folder, or pictures of the case before would be listed by
        // OutFiles() too.
        QDir(outFolder).removeRecursively();
        QDir().mkpath(outFolder);
        Export(TLogExportKind::Png, 1, [&](TRasterOptionsFrm &form) {
            // The edits stand in the order of the TRasterPageChoice values, which start at 1, so
            // choice - 1 is the index. A change to the order of either must be made in both.
            const std::array<TSaveFileEdit *, 4> names{form.CurrentName(), form.AllPagesName(), form.SelectPagesName(),
                                                       form.OnePageName()};
            Choose(form, c.choice, names[size_t(c.choice) - 1], Out(QStringLiteral("Well.png")));
            // Pages count from 1 here, so the range 2 to 2 is the second page alone and gives
            // Well2.png.
            form.StartPageEd()->setValue(2);
            form.EndPageEd()->setValue(2);
            form.ChoiceButton(c.choice)->setChecked(true);  // editing the range chose "Select Pages"
            // The dialog takes inches and the settings keep thousandths: 0.5 is remembered as 500
            // and 0.25 as 250, the margins PagePicture is given below.
            form.XMarginEd()->setValue(0.5);
            form.YMarginEd()->setValue(0.25);
        });
        EXPECT_EQ(OutFiles(), c.files) << c.what;
        for (const QString &file : c.files)
            EXPECT_EQ(LoadGraphicFromFile(Out(file)).size(), PagePicture(20, 500, 250))
                << c.what << " " << file.toStdString();
        EXPECT_EQ(DNA().ExportType, int(c.choice)) << c.what;
    }
    EXPECT_EQ(DNA().ExportXMargin, 500);
    EXPECT_EQ(DNA().ExportYMargin, 250);
}

TEST_F(ExportDialogRaster, ANameChosenUnderOnePageChoiceStaysWhenAnotherIsChosen)
{
    // As for an unsaved log, no name is proposed; the user browses under
    // "Current Page", then picks another page choice and presses OK.
    struct Case {
        const char *what;
        // The choice picked after the name was browsed for under "Current Page".
        TRasterPageChoice then;
        QStringList files;
    };
    QStringList allPages;
    for (int page = 1; page <= pageCount; ++page)
        allPages.append(QStringLiteral("Chosen%1.png").arg(page));
    allPages.sort();
    const Case cases[] = {
        {"all pages under the chosen root name", rpAllPages, allPages},
        {"the whole log under the chosen name", rpOnePage, {QStringLiteral("Chosen.png")}},
    };
    for (const Case &c : cases) {
        QDir(outFolder).removeRecursively();
        QDir().mkpath(outFolder);
        // Queued before the dialog opens; the click on the browse button takes it as the user's
        // answer.
        ui->reply(FileAnswer{true, Out(QStringLiteral("Chosen.png"))});
        Export(TLogExportKind::Png, 0, [&](TRasterOptionsFrm &form) {
            form.show();
            // Clear all four edits, so that a name found under the later choice can only have come
            // from the browsing.
            for (TSaveFileEdit *name :
                 {form.CurrentName(), form.AllPagesName(), form.SelectPagesName(), form.OnePageName()})
                name->SetFileName(QString());
            // click() sends the clicked signal as a user's press does; setChecked() would send
            // only toggled.
            form.ChoiceButton(rpCurrentPage)->click();
            form.CurrentName()->BrowseButton()->click();
            form.ChoiceButton(c.then)->click();
        });
        EXPECT_EQ(OutFiles(), c.files) << c.what;
        // The name must carry over without a word to the user, so a message of any kind fails the
        // case and is shown with its text.
        for (const QString &message : ui->messages())
            ADD_FAILURE() << c.what << ": " << message.toStdString();
    }
}

TEST_F(ExportDialogRaster, TheCurrentPageIsThePageShownWhateverTheFirstPageNumber)
{
    // Page numbering now starts at 5 while the export is still given index 1, so a mix-up of index
    // and page number would show as a different picture.
    document->Header().StartPage = 5;
    document->SetHeaderInfo();
    Export(TLogExportKind::Png, 1, [&](TRasterOptionsFrm &form) {
        Choose(form, rpCurrentPage, form.CurrentName(), Out(QStringLiteral("Shown.png")));
        // No margins, so that the file can be compared pixel by pixel with the pages drawn below,
        // also without margins.
        form.XMarginEd()->setValue(0);
        form.YMarginEd()->setValue(0);
    });
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one first.
    const QImage written = LoadGraphicFromFile(Out(QStringLiteral("Shown.png"))).convertToFormat(QImage::Format_RGB32);
    const QSize size = RasterPageSize(*document, 20);
    const QImage second = document->PageToRaster(1, size.width(), size.height(), 20, 0, 0);
    const QImage first = document->PageToRaster(0, size.width(), size.height(), 20, 0, 0);
    EXPECT_EQ(written, second.convertToFormat(QImage::Format_RGB32));
    // Shows that the two pages differ; otherwise the match above would not tell which page was
    // written.
    EXPECT_NE(written, first.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ExportDialogRaster, TheWholeLogIsOnePictureAndItsChoicesAreRemembered)
{
    Export(TLogExportKind::Jpeg, 0, [&](TRasterOptionsFrm &form) {
        Choose(form, rpOnePage, form.OnePageName(), Out(QStringLiteral("Whole.jpg")));
        // Entry 0 of both lists leaves out header and footer, so the height below is that of the
        // body alone.
        form.HeaderList()->setCurrentIndex(0);
        form.FooterList()->setCurrentIndex(0);
        // With 10 dpi below, 40 units of depth take 10 rows, so a range of 400 would be 100 rows
        // high; the height check allows one row for rounding.
        form.ScaleEd()->setValue(40.0);
        EXPECT_EQ(form.ScaleEd()->text(), QStringLiteral("40"));  // not "40.000000000"
        form.DpiEd()->setValue(10);
        form.XMarginEd()->setValue(0);
        form.YMarginEd()->setValue(0);
        // Entry 1 is 256 greys, which is checked on the picture read back from the file.
        form.ColorDepthList()->setCurrentIndex(1);
        form.JpegQualityEd()->setValue(50);
    });
    ASSERT_EQ(OutFiles(), QStringList{QStringLiteral("Whole.jpg")});
    const QImage whole = LoadGraphicFromFile(Out(QStringLiteral("Whole.jpg")));
    const TLVHeader &h = document->Header();
    EXPECT_EQ(whole.width(), MulDiv(h.PageWidth, 10, 1000));
    // The body alone: the depth range at 40 units per inch.
    EXPECT_NEAR(whole.height(), (h.BaseDepth - h.TopDepth) * h.UnitScalar / 40.0 * 10, 1.0);
    EXPECT_EQ(ImageFormatOf(whole), ifGray256);
    EXPECT_EQ(DNA().OnePageHeader, 0);
    EXPECT_EQ(DNA().OnePageFooter, 0);
    EXPECT_EQ(DNA().OnePageScale, 40.0);
    EXPECT_EQ(DNA().ExportDpi, 10);
    EXPECT_EQ(DNA().ExportType, int(rpOnePage));
}

TEST_F(ExportDialogRaster, AChoiceWithoutANameKeepsTheDialogOpen)
{
    // Choices that write one file ask for a filename, those that write numbered files for a root
    // filename.
    const std::pair<TRasterPageChoice, const char *> cases[] = {
        {rpCurrentPage, "A filename is required."},
        {rpOnePage, "A filename is required."},
        {rpAllPages, "A root filename is required."},
        {rpSelectPages, "A root filename is required."},
    };
    for (const auto &[choice, warning] : cases) {
        // Answers the warning that the refused OK brings up.
        ui->reply(mrOk);
        // PressOk does not serve here, as the dialog must be looked at after OK was refused. The
        // choice is copied by name because C++17 lambdas cannot capture a structured binding.
        const ScopedDialogRunner runner([&, choice = choice](QDialog &dialog) {
            auto &form = dynamic_cast<TRasterOptionsFrm &>(dialog);
            const std::array<TSaveFileEdit *, 4> names{form.CurrentName(), form.AllPagesName(), form.SelectPagesName(),
                                                       form.OnePageName()};
            // Shown by hand, since isVisible() below could not be true for a dialog never shown.
            form.show();
            Choose(form, choice, names[size_t(choice) - 1], QString());
            form.accept();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(dialog.isVisible());
            // The cursor is put into the edit that lacks its name.
            EXPECT_EQ(dialog.focusWidget(), names[size_t(choice) - 1]->Edit());
            // End the dialog as Cancel does, so that the command goes on without writing.
            dialog.reject();
            return dialog.result();
        });
        ExportLogCommand(*document, TLogExportKind::Tiff, 0, nullptr);
        TStatusJob::WaitForAll();
        ASSERT_FALSE(ui->asked().isEmpty());
        EXPECT_TRUE(ui->asked().last().contains(QString::fromLatin1(warning))) << ui->asked().last().toStdString();
        EXPECT_EQ(DNA().ExportType, int(choice)) << "remembered also when cancelled";
        EXPECT_TRUE(OutFiles().isEmpty());
    }
}

TEST_F(ExportDialogRaster, CancelInTheStatusWindowStopsAfterThePageAndSaysSo)
{
    // Must exist before the export starts: it presses Cancel at the first progress above zero.
    CancellingStatusView status;
    ui->reply(mrOk);
    Export(TLogExportKind::Bmp, 0, [&](TRasterOptionsFrm &form) {
        Choose(form, rpAllPages, form.AllPagesName(), Out(QStringLiteral("Well.bmp")));
    });
    EXPECT_TRUE(status.pressed);
    EXPECT_TRUE(OutFiles().isEmpty()) << "a cancelled export leaves no picture";
    ASSERT_EQ(ui->asked().size(), 1);
    // Page 1 was finished when the cancel took hold, yet its file is gone as well.
    EXPECT_TRUE(
        ui->asked().first().contains(QStringLiteral("The export was cancelled after page 1 of %1").arg(pageCount)))
        << ui->asked().first().toStdString();
    EXPECT_FALSE(ZardozCancelled()) << "the next command starts afresh";
}

TEST_F(ExportDialogRaster, OnlyASinglePictureAskedToBeShownIsOpened)
{
    struct Case {
        const char *what;
        TRasterPageChoice choice;
        bool display;
        bool opened;
    };
    const Case cases[] = {
        {"whole log, display", rpOnePage, true, true},
        {"whole log, no display", rpOnePage, false, false},
        {"current page, display", rpCurrentPage, true, true},
        {"numbered pages, display", rpAllPages, true, false},
    };
    for (const Case &c : cases) {
        // The fixture's list grows with each file opened; c.opened is only the expectation.
        opened.clear();
        const QString name = Out(QStringLiteral("Shown.png"));
        Export(TLogExportKind::Png, 0, [&](TRasterOptionsFrm &form) {
            const std::array<TSaveFileEdit *, 4> names{form.CurrentName(), form.AllPagesName(), form.SelectPagesName(),
                                                       form.OnePageName()};
            Choose(form, c.choice, names[size_t(c.choice) - 1], name);
            form.DisplayCheck()->setChecked(c.display);
        });
        // Numbered pages open nothing even with the box ticked.
        EXPECT_EQ(opened, c.opened ? QStringList{name} : QStringList{}) << c.what;
        EXPECT_EQ(DNA().ExportDisplay, c.display) << c.what;
    }
}

TEST(OutputViewer, OpensOnlyTheKindsAnExportWritesForLooking)
{
    TestHome home;
    QStringList opened;
    const ScopedOutputOpener opener([&](const QString &file) { opened.append(file); });
    // The last suffix decides, in any letter case: Log.PDF opens, Log.pdf.exe does not.
    const std::pair<const char *, bool> cases[] = {
        {"Log.pdf", true},  {"Log.PDF", true}, {"Log.png", true},      {"Log.jpeg", true}, {"Log.tif", true},
        {"Log.Html", true}, {"Log.sh", false}, {"Log.desktop", false}, {"Log", false},     {"Log.pdf.exe", false},
    };
    for (const auto &[name, viewable] : cases) {
        const QString file = home.filePath(QString::fromLatin1(name));
        // Create the file, as a missing one is not opened whatever its name; it can stay empty.
        QFile(file).open(QIODevice::WriteOnly);
        opened.clear();
        OpenOutputFile(file);
        EXPECT_EQ(opened.size(), viewable ? 1 : 0) << name;
    }
    opened.clear();
    OpenOutputFile(home.filePath(QStringLiteral("missing.pdf")));
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
