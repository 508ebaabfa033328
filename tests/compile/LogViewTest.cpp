// The log viewer page on a small three-page log: paging, the status panels,
// the view options and Apply, a header that does not fit, the scale
// proposals, the close question, the depth under the pointer, printing a
// range into a PDF, and the files.

#include "shell/ui/Quendal_Icons.h"
#include "compile/ui/LogViewOptions.h"
#include "platform/Compat.h"
#include "shell/ui/PageFactory.h"
#include "shell/StatusJob.h"
#include "mainwindow/ui/Qd8MainFrm.h"

#include "compile/LogViewTestSupport.h"
#include "compile/PdfTestSupport.h"
#include "support/WidgetInput.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>

using namespace outputtest;

namespace {

using Panel = TLogViewerFrm::TStatusPanel;

// The pages of a PDF written by the printer.
int PdfPages(const QString &file)
{
    // The lookahead leaves out the page tree's "/Type /Pages" node, which would otherwise add to
    // the count. Latin-1 maps each byte to one character, so binary streams in the file do not
    // disturb the match.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdftest::ReadAll(file)).count(page));
}

// Builds the scripted answer to a message box. It has to be queued with ui->reply() before the
// call that opens the box, because that call takes its answer while it runs.
MessageAnswer Answer(ModalResult result)
{
    MessageAnswer answer;
    answer.result = result;
    return answer;
}

// Builds the scripted answer to a file dialog. An empty path stands for a cancelled dialog:
// accepted is then false.
FileAnswer Chosen(const QString &path)
{
    FileAnswer answer;
    answer.accepted = !path.isEmpty();
    answer.path = path;
    return answer;
}

TEST_F(LogViewTest, ShowsTheLogPageByPage)
{
    auto view = ViewOfLog();
    EXPECT_EQ(view->PageCount(), 3);
    // Not yet saved, the log is named after its data.
    EXPECT_EQ(view->Caption(), QStringLiteral("View - BH-7 (unsaved)"));
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spPage), QStringLiteral("1 of 3"));
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spModified), QStringLiteral("Modified"));
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spPageSize), QStringLiteral("8.50 x 11.00 in."));
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spOptions), QStringLiteral(">>"));
    EXPECT_TRUE(view->Action(QStringLiteral("&Print"))->isEnabled());

    // The steps form one walk, each starting where the one before ended, so their order matters.
    // Stepping past either end leaves the index at 2 or 0 instead of wrapping round.
    const struct {
        const char *step;
        void (TLogViewerFrm::*command)();
        int index;
    } steps[] = {{"next", &TLogViewerFrm::NextPage, 1},
                 {"next", &TLogViewerFrm::NextPage, 2},
                 {"next at the end", &TLogViewerFrm::NextPage, 2},
                 {"previous", &TLogViewerFrm::PriorPage, 1},
                 {"first", &TLogViewerFrm::FirstPage, 0},
                 {"previous at the start", &TLogViewerFrm::PriorPage, 0},
                 {"last", &TLogViewerFrm::LastPage, 2}};
    for (const auto &step : steps) {
        (view.get()->*step.command)();
        Paint(*view);
        EXPECT_EQ(view->ShownPageIndex(), step.index) << step.step;
        // The index counts from 0 and the panel from 1: index 2 reads "3 of 3".
        EXPECT_EQ(view->StatusText(TLogViewerFrm::spPage), QStringLiteral("%1 of 3").arg(step.index + 1)) << step.step;
    }

    // The wheel scrolls by its delta: two notches up from the last page.
    const int before = view->VertScrollBar()->value();
    // The pixel delta is left null, so only the angle delta of 240 (120 for each notch) can move
    // the view. Starting from the last page leaves room to scroll up; near the top the bar would
    // stop at its minimum and the difference would be smaller.
    QWheelEvent wheel(QPointF(100, 100), view->PaintBox()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->PaintBox(), &wheel);
    EXPECT_EQ(view->VertScrollBar()->value(), before - 240);

    // Page numbers count from the header's start page.
    view->ViewOptions()->StartPageEd()->setValue(5);
    view->ApplyExecute();
    view->FirstPage();
    Paint(*view);
    // Only the first number is shifted by the start page: index 0 shows as 5, while the second
    // number remains the count of pages.
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spPage), QStringLiteral("5 of 3"));
}

TEST_F(LogViewTest, PagingDrawsOnlyThePageThatComesIntoView)
{
    // An 11-inch page loses a 1-inch header or footer and a 0.25-inch margin at each end, which
    // leaves a body of 8.5 inches, or 85 units at 10 units per inch. 400 / 85 is about 4.7, hence
    // 5 pages.
    auto view = ViewOfLog(400.0);  // 5 pages
    ASSERT_EQ(view->PageCount(), 5);
    // Renderings() is a running total that is never set back here, so the test compares it with
    // the value taken before each step.
    int drawn = view->PageCache().Renderings();
    EXPECT_GE(drawn, 1);
    for (int page = 1; page < 5; ++page) {
        view->NextPage();
        Paint(*view);
        // This is an upper bound and not an equality, since a step may draw nothing when the next
        // page was already partly in view.
        EXPECT_LE(view->PageCache().Renderings(), drawn + 1) << "to page " << page;
        drawn = view->PageCache().Renderings();
    }
    // Back and forth over pages drawn already draws nothing.
    view->PriorPage();
    Paint(*view);
    view->NextPage();
    Paint(*view);
    // Equality holds only if both the fourth and the fifth page are still kept. A capacity too
    // small for the pages around the view would fail here.
    EXPECT_EQ(view->PageCache().Renderings(), drawn);
    EXPECT_LE(view->PageCache().Count(), view->PageCache().Capacity());

    // Apply empties the pictures: the page on screen is drawn again.
    view->ApplyExecute();
    // Checked before Paint, so Apply itself may only drop the pictures; drawing them again is left
    // to the next paint.
    EXPECT_EQ(view->PageCache().Count(), 0);
    Paint(*view);
    EXPECT_GT(view->PageCache().Renderings(), drawn);
}

TEST_F(LogViewTest, AppliedOptionsChangeThePagesAndSetBack)
{
    const QString file = TempPath(QStringLiteral("Well.QDT8"));
    {
        // The log goes through a file so that the view starts unmodified. ViewOfLog() starts as
        // "Modified", which would make the Modified() check at the end of this test meaningless.
        auto document = MakeDocument();
        ASSERT_TRUE(document->SaveFile(file));
    }
    auto view = MakeView();
    ASSERT_TRUE(view->LoadFromFile(file));
    TLogViewOptions &options = *view->ViewOptions();
    ASSERT_EQ(view->PageCount(), 3);

    // Each case changes one option and then undoes it, so every case starts from 3 pages. The body
    // holds 85 units of the 180: a scale of 20 makes that 170 and gives 2 pages, an end depth of
    // 85 fills exactly 1, and without headers and footers the body is 10.5 inches, or 105 units,
    // which gives 2.
    const struct {
        const char *name;
        std::function<void()> change;
        std::function<void()> back;
        int pages;
    } cases[] = {
        {"scale of 20 units per inch", [&] { options.ScaleEd()->setText(QStringLiteral("20")); },
         [&] { options.ScaleEd()->setText(QStringLiteral("10")); }, 2},
        {"end depth 85", [&] { options.EndDepthEd()->setText(QStringLiteral("85")); },
         [&] { options.EndDepthEd()->setText(QStringLiteral("180")); }, 1},
        {"continuous", [&] { options.PageCmb()->setCurrentIndex(1); }, [&] { options.PageCmb()->setCurrentIndex(0); },
         2},
        {"title page", [&] { options.TitleCb()->setChecked(true); }, [&] { options.TitleCb()->setChecked(false); }, 4},
        {"no headers nor footers",
         [&] {
             // Index 0 turns a header or footer off, and index 1 is the setting the log starts
             // with. All six boxes must be put back, or the next case would start from another
             // page count.
             for (QComboBox *box :
                  {options.FirstPageHeaderCmb(), options.MidPageHeaderCmb(), options.LastPageHeaderCmb(),
                   options.FirstPageFooterCmb(), options.MidPageFooterCmb(), options.LastPageFooterCmb()})
                 box->setCurrentIndex(0);
         },
         [&] {
             for (QComboBox *box :
                  {options.FirstPageHeaderCmb(), options.MidPageHeaderCmb(), options.LastPageHeaderCmb(),
                   options.FirstPageFooterCmb(), options.MidPageFooterCmb(), options.LastPageFooterCmb()})
                 box->setCurrentIndex(1);
         },
         2},
    };
    for (const auto &c : cases) {
        c.change();
        // Writing into the option fields is followed by Apply in both directions; the page count
        // is read only after it.
        view->ApplyExecute();
        EXPECT_EQ(view->PageCount(), c.pages) << c.name;
        c.back();
        view->ApplyExecute();
        EXPECT_EQ(view->PageCount(), 3) << c.name << " set back";
    }
    EXPECT_FALSE(view->Modified());  // options are not changes of the log
    // After ten runs of Apply the header holds the scale it began with, and the margin, which no
    // case touches, still matches the setting in DNA().
    EXPECT_EQ(view->LogDocument().Header().YScale, 10.0);
    EXPECT_EQ(view->LogDocument().Header().marginY, DNA().MarginY);
    EXPECT_TRUE(ui->requests().empty());
}

TEST_F(LogViewTest, AHeaderThatDoesNotFitKeepsTheLog)
{
    auto view = ViewOfLog();
    // Queued before Apply, which reports the misfit in a message box. The reply has to be waiting
    // by then.
    ui->reply(Answer(mrOk));
    view->ViewOptions()->MarginEd()->setText(QStringLiteral("5"));  // 2 x (1 + 5) inches on an 11-inch page
    view->ApplyExecute();
    ASSERT_EQ(ui->requests().size(), 1u);
    EXPECT_TRUE(ui->asked().first().contains(QStringLiteral("header and footer height")))
        << ui->asked().first().toStdString();
    // The layout is dropped but the log is not: there are no pages, while the list still has its
    // three entries. That is what lets a corrected margin bring the pages back without loading
    // again.
    EXPECT_EQ(view->PageCount(), 0);
    EXPECT_EQ(view->LogDocument().Log().Count(), 3);
    const QImage shown = view->PaintBox()->grab().toImage();
    // The mask removes the alpha byte of the pixel, so only red, green and blue are compared.
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0xFFFFFFu);  // nothing drawn
    EXPECT_TRUE(view->StatusText(TLogViewerFrm::spPage).isEmpty());

    view->ViewOptions()->MarginEd()->setText(QStringLiteral("0.25"));
    view->ApplyExecute();
    EXPECT_EQ(view->PageCount(), 3);
    const QImage back = view->PaintBox()->grab().toImage();
    EXPECT_EQ(back.pixel(back.width() - 1, 5) & 0xFFFFFF, 0xC0C0C0u);  // the background beside the page
    // Still the one request from the first Apply: a layout that fits reports nothing.
    EXPECT_EQ(ui->requests().size(), 1u);
}

TEST_F(LogViewTest, ProposesTheScaleThatFitsTheBody)
{
    // One centimetre in inches, 1 / 2.54.
    const double cm = 0.3937007874015748;
    // With a 0.5-inch margin and 1-inch headers and footers the body is 11 - 2 x 1.5 = 8 inches:
    // 100 / 8 = 12.5 and 180 / 8 = 22.5. In the centimetre log 1.27 is the same half inch, and the
    // scale is per centimetre, so 12.5 is multiplied by 0.3937. A margin of 4.5 leaves a body of 0
    // inches and a margin of 5 leaves -1; both must be refused rather than divided by.
    const struct {
        const char *name;
        double unitScalar;
        const char *margin;  // in the log's unit
        bool unitsPerPage;
        double scale;  // 0: too small, the scale stays
    } cases[] = {
        {"100 units on 8 inches", 1.0, "0.5", true, 12.5},
        {"the depth range on 8 inches", 1.0, "0.5", false, 22.5},
        {"a centimetre log", cm, "1.27", true, 12.5 * cm},
        {"a body of no height", 1.0, "4.5", true, 0.0},
        {"headers taller than the page", 1.0, "5", false, 0.0},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TQDBaseList> log = MakeLog();
        // The unit is set before the log is handed over, because LoadFromList takes the list out
        // of this pointer and leaves the view's former one in it.
        log->Header().UnitScalar = c.unitScalar;
        auto view = MakeView();
        view->LoadFromList(log);
        TLogViewOptions &options = *view->ViewOptions();
        const QString before = options.ScaleEd()->text();
        // The margin is typed but not applied here, so FitToPage has to work from the text in the
        // field and not from the header of the log.
        options.MarginEd()->setText(QString::fromLatin1(c.margin));
        options.UnitsPerPageEd()->setText(QStringLiteral("100"));
        if (c.scale == 0.0)
            ui->reply(Answer(mrOk));
        // True fits the number in the units-per-page field, 100 here, on one page; false ignores
        // that field and fits the whole depth range.
        view->FitToPage(c.unitsPerPage);
        if (c.scale == 0.0) {
            EXPECT_EQ(options.ScaleEd()->text(), before) << c.name;
            ASSERT_FALSE(ui->asked().isEmpty());
            EXPECT_TRUE(ui->asked().last().contains(QStringLiteral("The page isn't large enough for this log.")))
                << c.name;
        } else {
            // The scale is read back from the field's text, so the text must carry enough digits:
            // 4.92126 for the centimetre log has to agree to a millionth.
            EXPECT_NEAR(options.ScaleEd()->text().toDouble(), c.scale, 1e-6) << c.name;
        }
        // Shows that the reply queued for a refused case was really used up, and does not wait for
        // the next case.
        EXPECT_EQ(ui->pendingReplies(), 0) << c.name;
    }
}

TEST_F(LogViewTest, AsksBeforeClosingAModifiedLog)
{
    const QString saved = TempPath(QStringLiteral("Kept.QDT8"));
    // Replies are given in the order the questions come: first the close question, then the file
    // dialog that a "yes" leads to. A "yes" without a file name must not close the page, since the
    // log would be lost unsaved.
    const struct {
        const char *name;
        std::vector<ScriptedUiServices::Reply> replies;
        bool closes;
        bool written;
    } cases[] = {
        {"yes, saved under a chosen name", {Answer(mrYes), Chosen(saved)}, true, true},
        {"yes, the name not given", {Answer(mrYes), Chosen(QString())}, false, false},
        {"no", {Answer(mrNo)}, true, false},
        {"cancel", {Answer(mrCancel)}, false, false},
    };
    for (const auto &c : cases) {
        // The first case writes this file; left in place, it would make the later cases look as if
        // they had saved.
        QFile::remove(saved);
        auto view = ViewOfLog();
        // Requests pile up over the cases, so this count is also the index of the first question
        // asked in this one.
        const size_t asked = ui->requests().size();
        for (const auto &reply : c.replies)
            ui->reply(reply);
        EXPECT_EQ(view->CloseQuery(), c.closes) << c.name;
        EXPECT_EQ(view->IsClosing, c.closes) << c.name;
        EXPECT_EQ(QFile::exists(saved), c.written) << c.name;
        // Answering "no" closes the page but leaves the log marked as modified; only a completed
        // save clears the mark.
        EXPECT_EQ(view->Modified(), !c.written) << c.name;
        // Stops the test before the index below could run past the end of the list.
        ASSERT_GT(ui->requests().size(), asked);
        // The log is named by the data file it was compiled from, not by the tab's caption.
        EXPECT_TRUE(ui->asked()[qsizetype(asked)].contains(
            QStringLiteral("The log of \"BH-7.ldat8\" has not been saved. Do you want to save it?")))
            << ui->asked()[qsizetype(asked)].toStdString();
        if (c.written) {
            EXPECT_EQ(view->Caption(), QStringLiteral("View - Kept"));
            EXPECT_TRUE(view->StatusText(TLogViewerFrm::spModified).isEmpty());
            // Saved: the next close asks nothing.
            const size_t now = ui->requests().size();
            // No reply is queued for this call, and the unchanged count of requests confirms that
            // none was needed.
            EXPECT_TRUE(view->CloseQuery());
            EXPECT_EQ(ui->requests().size(), now);
        }
    }
}

TEST_F(LogViewTest, ShowsAndCopiesTheDepthUnderThePointer)
{
    auto view = ViewOfLog();
    // The first page lies a quarter inch down; its body starts 1.25 inches
    // below its top (header and margin) at 10 units per inch.
    const int bodyTop = 24 + 120;
    // At 96 pixels per inch the page starts at 0.25 x 96 = 24 and the body 1.25 x 96 = 120 below
    // it. One inch further, at row 240, is depth 10; the elevation in brackets is 100 minus the
    // depth. Row 60 is only 36 pixels into the page, still above the body, so the panel is empty.
    const struct {
        int row;
        const char *status;
    } rows[] = {{bodyTop + 96, "10.00 (90.00)"}, {bodyTop, "0.00 (100.00)"}, {bodyTop + 48, "5.00 (95.00)"}, {60, ""}};
    for (const auto &r : rows) {
        MovePointer(view->PaintBox(), QPoint(300, r.row));
        EXPECT_EQ(view->StatusText(TLogViewerFrm::spDepth), QString::fromLatin1(r.status)) << r.row;
    }

    // The copy commands take the depth last found under the pointer, so the move must come first;
    // the loop above ended outside the body.
    MovePointer(view->PaintBox(), QPoint(300, bodyTop + 96));
    view->Action(QStringLiteral("Copy Depth"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10.00"));
    view->Action(QStringLiteral("Copy Elevation"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("90.00"));
    // Outside a body nothing is copied.
    MovePointer(view->PaintBox(), QPoint(300, 60));
    view->CopyDepth();
    view->CopyElevation();
    // The clipboard keeps the elevation copied before: outside a body the commands leave it alone
    // instead of emptying it.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("90.00"));

    // Copy Screen, also as the main window's hot key.
    for (const bool hotKey : {false, true}) {
        // Without this, the picture from the first round would satisfy the check in the second
        // even if the hot key copied nothing.
        QApplication::clipboard()->clear();
        if (hotKey) {
            EXPECT_TRUE(view->ExecuteCommand(QStringLiteral("alCopyScreen")));
        } else {
            view->CopyScreen();
        }
        EXPECT_EQ(QApplication::clipboard()->image().size(), view->PaintBox()->size()) << hotKey;
    }
    // A command the page does not handle returns false.
    EXPECT_FALSE(view->ExecuteCommand(QStringLiteral("Edit_Paste_Action_")));
}

TEST_F(LogViewTest, PrintsTheChosenPagesIntoAPdf)
{
    auto view = ViewOfLog(400.0);
    ASSERT_EQ(view->PageCount(), 5);
    const QString file = TempPath(QStringLiteral("printed.pdf"));
    // The sheets follow from the range with both ends included: 2 to 4 gives 3. A "from" of 0
    // selects the branch that prints all pages.
    const struct {
        const char *name;
        int from, to;
        bool accept;
        int sheets;  // -1: nothing written
    } cases[] = {{"pages 2 to 4", 2, 4, true, 3},
                 {"page 5 alone", 5, 5, true, 1},
                 {"every page", 0, 0, true, 5},
                 {"cancelled", 1, 5, false, -1}};
    for (const auto &c : cases) {
        QFile::remove(file);
        // Set back to 0 for each case, so the checks on 1 and 5 also show that the runner was
        // called.
        int shownMin = 0, shownMax = 0;
        // The runner stands in for showing the dialog: it sets up the dialog's printer and range
        // as a user would, and its return value is accept or cancel. It captures locals of this
        // loop by reference, so it must not be called after the round ends.
        view->SetPrintDialogRunner([&](QPrintDialog &dialog) {
            shownMin = dialog.minPage();
            shownMax = dialog.maxPage();
            QPrinter *printer = dialog.printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            printer->setResolution(72);
            // The 9 x 12 inch sheet without margins is larger than the 8.5 x 11 log page, which
            // keeps the question about a smaller sheet from coming up.
            printer->setPageSize(QPageSize(QSizeF(9, 12), QPageSize::Inch));
            printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
            printer->setFullPage(true);
            if (c.from > 0) {
                dialog.setPrintRange(QAbstractPrintDialog::PageRange);
                dialog.setFromTo(c.from, c.to);
            } else {
                dialog.setPrintRange(QAbstractPrintDialog::AllPages);
            }
            return c.accept;
        });
        view->alPrint_Execute(true);
        // The printing may still be running as a job when alPrint_Execute returns; the file is
        // complete only after this wait.
        TStatusJob::WaitForAll();
        EXPECT_EQ(shownMin, 1) << c.name;
        EXPECT_EQ(shownMax, 5) << c.name;
        if (c.sheets < 0) {
            EXPECT_FALSE(QFile::exists(file)) << c.name;
        } else {
            EXPECT_EQ(PdfPages(file), c.sheets) << c.name;
        }
    }
    EXPECT_TRUE(ui->requests().empty());  // the pages fit the sheet: no question

    // An empty page prints nothing.
    auto empty = MakeView();
    EXPECT_FALSE(empty->Action(QStringLiteral("&Print"))->isEnabled());
}

// The print starts from the log's own page (a Letter log on Letter) and, for
// a print into a file, from the log's name in the project folder; a sheet
// smaller than the log page asks, and each answer does what it says.
TEST_F(LogViewTest, ThePrintProposesTheLogsPageAndEachAnswerToASmallerSheetHolds)
{
    auto view = ViewOfLog(400.0);
    // Set before printing starts, because the proposed file name is built from this folder.
    DNA().ProjectFolder = TempPath(QStringLiteral("project"));
    QSizeF proposedSheet;
    QString proposedFile;
    bool intoFile = false;
    // This runner only notes what the dialog was given and then cancels, so nothing is printed.
    view->SetPrintDialogRunner([&](QPrintDialog &dialog) {
        QPrinter *printer = dialog.printer();
        proposedSheet = printer->pageLayout().fullRect(QPageLayout::Inch).size();
        intoFile = printer->outputFormat() == QPrinter::PdfFormat;
        proposedFile = printer->outputFileName();
        return false;
    });
    view->alPrint_Execute(true);
    EXPECT_NEAR(proposedSheet.width(), 8.5, 0.01);
    EXPECT_NEAR(proposedSheet.height(), 11.0, 0.01);
    // Whether the printer starts out in PDF format depends on the printers of the machine, so the
    // file name is checked only when it does.
    if (intoFile) {
        EXPECT_EQ(proposedFile, QDir(DNA().ProjectFolder).filePath(QStringLiteral("BH-7.pdf")));
    }

    const QString file = TempPath(QStringLiteral("small.pdf"));
    const struct {
        const char *answer;
        ModalResult reply;
        int sheets;  // -1: nothing written
    } cases[] = {{"No", mrNo, -1}, {"Yes: clipped", mrYes, 5}, {"Fit to Page", mrIgnore, 5}};
    for (const auto &c : cases) {
        QFile::remove(file);
        view->SetPrintDialogRunner([&](QPrintDialog &dialog) {
            QPrinter *printer = dialog.printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            printer->setResolution(72);
            // A4 is 8.27 x 11.69 inches: taller than the Letter log page but narrower, and one
            // side too small is enough to bring the question.
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
            return true;
        });
        const size_t asked = ui->requests().size();
        ui->reply(c.reply);
        view->alPrint_Execute(true);
        TStatusJob::WaitForAll();
        // Exactly one question per print. The assertion also guards the index used on the next
        // line.
        ASSERT_EQ(ui->requests().size(), asked + 1) << c.answer;
        const auto &question = std::get<MessageRequest>(ui->requests()[asked]);
        // The "Fit to Page" choice comes back as mrIgnore, so the question must offer that button
        // in every case.
        EXPECT_TRUE(question.offers(mrIgnore)) << c.answer;
        if (c.sheets < 0)
            EXPECT_FALSE(QFile::exists(file)) << c.answer;
        else
            EXPECT_EQ(PdfPages(file), c.sheets) << c.answer;
    }
}

TEST_F(LogViewTest, ShowsAndHidesTheViewOptions)
{
    auto view = ViewOfLog();
    // The action is looked up once and kept, since its caption changes with the state and a later
    // search for this text would fail while the options are hidden.
    QAction *toggle = view->Action(QStringLiteral("Hide View Options"));
    ASSERT_NE(toggle, nullptr);
    const struct {
        const char *step;
        std::function<void()> run;
        // The state after the step. The last step calls ToggleViewOptions(true) on options already
        // hidden: true means hide, not flip, so they stay hidden.
        bool shown;
    } steps[] = {
        {"menu", [&] { toggle->trigger(); }, false},
        {"menu again", [&] { toggle->trigger(); }, true},
        {"status bar end", [&] { ClickWidget(view->StatusPanel(TLogViewerFrm::spOptions)); }, false},
        {"status bar end again", [&] { ClickWidget(view->StatusPanel(TLogViewerFrm::spOptions)); }, true},
        {"hide panel", [&] { ClickWidget(view->ViewOptions()->HidePnl()); }, false},
        {"hide panel while hidden", [&] { view->ToggleViewOptions(true); }, false},
    };
    for (const auto &step : steps) {
        step.run();
        // Lets the window catch up before its visibility is read.
        Settle();
        EXPECT_EQ(view->ViewOptionsShown(), step.shown) << step.step;
        EXPECT_EQ(view->ViewOptions()->isVisible(), step.shown) << step.step;
        EXPECT_EQ(view->StatusText(TLogViewerFrm::spOptions), step.shown ? QStringLiteral(">>") : QStringLiteral("<<"))
            << step.step;
        EXPECT_EQ(toggle->text(),
                  step.shown ? QStringLiteral("Hide View Options") : QStringLiteral("Show View Options"))
            << step.step;
    }

    // "Hide Options on New LogView" holds for the pages made afterwards.
    view->ViewOptions()->HideViewOptsCb()->click();
    // The check box writes the setting in DNA() at once, without Apply, and pages made from then
    // on read it there.
    EXPECT_FALSE(DNA().ShowViewOptions);
    auto hidden = MakeView();
    EXPECT_FALSE(hidden->ViewOptionsShown());
    EXPECT_TRUE(hidden->ViewOptions()->HideViewOptsCb()->isChecked());
    // Clears the box again, so the setting returns to showing the options and the next page made
    // confirms it.
    hidden->ViewOptions()->HideViewOptsCb()->click();
    EXPECT_TRUE(MakeView()->ViewOptionsShown());
}

TEST_F(LogViewTest, OpensAndSavesCompiledLogFiles)
{
    const QString file = TempPath(QStringLiteral("Well 9.QDT8"));
    auto view = ViewOfLog();
    ui->reply(Chosen(file));
    // With no file name yet, Save turns to the file dialog, which takes the path queued above. The
    // name then gives the caption, without folder or extension.
    view->SaveExecute();  // no name yet: Save As
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(view->Caption(), QStringLiteral("View - Well 9"));
    EXPECT_FALSE(view->Modified());

    auto other = MakeView();
    EXPECT_EQ(other->Caption(), QStringLiteral("Log Viewer"));
    EXPECT_FALSE(other->OpenLogFile(TempPath(QStringLiteral("missing.QDT8"))));
    // The one request is still the Save As from before; no reply was queued for the missing file.
    EXPECT_TRUE(ui->requests().size() == 1u);  // a missing file says nothing
    ui->reply(Chosen(file));
    other->OpenExecute();
    EXPECT_EQ(other->PageCount(), 3);
    EXPECT_EQ(other->Filename(), file);
    EXPECT_FALSE(other->Modified());
    EXPECT_EQ(other->Caption(), QStringLiteral("View - Well 9"));

    // A damaged file is reported and the page keeps its log.
    const QString damaged = TempPath(QStringLiteral("damaged.QDT8"));
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a compiled log");
    // Closed before loading, so the bytes are written out and the viewer reads the damaged content
    // and not an empty file.
    bad.close();
    ui->reply(Answer(mrOk));
    EXPECT_FALSE(other->LoadFromFile(damaged));
    // A load that fails must leave name and pages together as they were; a name changed alone
    // would make the next save overwrite the wrong file.
    EXPECT_EQ(other->Filename(), file);
    EXPECT_EQ(other->PageCount(), 3);
    EXPECT_TRUE(ui->asked().last().contains(QStringLiteral("Unable to load ["))) << ui->asked().last().toStdString();
}

TEST_F(LogViewTest, ToolBarCommandsShowThePictureOfWhatTheyDo)
{
    TLogViewerFrm viewer;
    const struct {
        const char *caption;
        const char *icon;
    } commands[] = {{"Copy Screen", "edit-copy"}, {"Log Viewer Help", "help-contents"}};
    for (const auto &c : commands) {
        const QAction *action = viewer.Action(QString::fromLatin1(c.caption));
        ASSERT_NE(action, nullptr) << c.caption;
        EXPECT_EQ(action->property(kCommandIconProperty).toString(), QString::fromLatin1(c.icon)) << c.caption;
        // The property holds just the icon's name; this also checks that a picture was found for
        // it.
        EXPECT_FALSE(action->icon().isNull()) << c.caption;
    }
}

TEST_F(LogViewTest, IsTheMainWindowsLogViewerPage)
{
    // Registration must come first: MakePageWindow finds the viewer by its page kind.
    RegisterLogViewerPage();
    std::unique_ptr<TDocumentWindow> window(MakePageWindow(pLogview));
    auto *viewer = dynamic_cast<TLogViewerFrm *>(window.get());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PageKind(), pLogview);
    std::unique_ptr<TQDBaseList> log = MakeLog();
    // Called through the receiver interface. The pointer is passed by reference and swapped, so
    // the caller afterwards owns the list the page held before.
    TLogReceiver &receiver = *viewer;
    receiver.LoadFromList(log);
    ASSERT_NE(log, nullptr);  // the empty log it showed before
    EXPECT_EQ(log->Count(), 0);
    EXPECT_EQ(viewer->LogDocument().Log().Count(), 3);
}

TEST_F(LogViewTest, OpensInTheMainWindowAndClosesWithItsHotKey)
{
    const QString file = TempPath(QStringLiteral("Well 3.QDT8"));
    ASSERT_TRUE(MakeDocument()->SaveFile(file));
    // Set before the main window is built, so that it starts with the test's own folder.
    DNA().ProjectFolder = Home();
    RegisterLogViewerPage();
    TQd8MainFrm main;
    main.OpenCompiledLog(file);
    auto *viewer = dynamic_cast<TLogViewerFrm *>(main.FindForm(pLogview));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PageCount(), 3);
    EXPECT_EQ(main.MainPc()->tabText(main.MainPc()->indexOf(viewer)), QStringLiteral("View - Well 3"));
    EXPECT_TRUE(viewer->ExecuteCommand(QStringLiteral("alClose_")));  // saved: closes without a question
    Settle();
    // The viewer pointer is not used after the close command, as the page may be gone by now; the
    // main window is asked for its pages instead.
    EXPECT_TRUE(main.FindAllForms(pLogview).empty());
    EXPECT_TRUE(ui->requests().empty());
}

}  // namespace
