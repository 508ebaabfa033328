// The symbol window driven through its controls: the grid, the entry
// routines, Move and Import, the library commands and closing with unsaved
// changes.

#include "SymbolTestSupport.h"

#include "support/ScriptedUiServices.h"
#include "resources/SymbolRanges.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/IntervalSymbolSelectorFrame.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/MoveRangeDlg.h"
#include "resources/ui/SymEd.h"
#include "resources/ui/SymFrm.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gives each test its own home directory, a library file of 1001 records and scripted answers to
// the questions the windows ask. Record k carries the mark k, so a copied symbol can be recognised
// by the number MarkAt reads from it. The tests compare two states: dialog->Sym is the list in
// memory, SavedLibrary() the file on disk. A reply has to be queued before the action that needs
// it, because the question is asked inside that click or call.
class SymbolDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        // Ownership passes to installUiServices; ui is a plain pointer to the installed object,
        // kept to queue replies and read back requests, so nothing here deletes it.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        library = WriteMarkedLibrary(home->filePath(QStringLiteral("lib.sym")), 1001);
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        home.reset();
    }

    // A window on the test library, shown as its entry routine shows it.
    std::unique_ptr<TSymbolDialog> OpenDialog(bool intervals = false)
    {
        auto dialog = std::make_unique<TSymbolDialog>();
        dialog->SetSymFile(library);
        dialog->SetShowRaster(intervals);
        dialog->LoadSymbolFile();
        dialog->show();
        // show() does not block, so the pending show and layout events are delivered here; the
        // grid then has its column count and cell positions before a test clicks on a cell.
        QApplication::processEvents();
        return dialog;
    }

    // Answers the next range window with these numbers (and OK).
    static void AnswerRangeWindow(const TSymbolRange &range)
    {
        // The range window is modal, so the click that opens it does not return until it is
        // closed. The zero timer fires inside that window's event loop and fills it in. Call this
        // directly before the click: any event processing in between would run the timer with no
        // window open. The range is captured by value because the caller's temporary is gone by
        // then.
        QTimer::singleShot(0, [range] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TMoveRangeFrm *>(widget); form && form->isVisible()) {
                    form->EdtSrcName()->setText(range.fileName);
                    form->EdtFromStart()->setValue(range.first);
                    form->EdtFromEnd()->setValue(range.last);
                    form->EdtToStart()->setValue(range.destination);
                    form->accept();
                    return;
                }
            ADD_FAILURE() << "no range window open";
        });
    }

    // The library as its file holds it now.
    TSymbolList SavedLibrary() const
    {
        // A new list is filled from disk on each call, so the result shows what was really saved
        // and not what the dialog holds in memory.
        TSymbolList saved;
        saved.LoadFromFile(library);
        return saved;
    }

    // The first line of the last message asked: a notice adds a rule under its text.
    QString LastMessage() const
    {
        const QStringList texts = ui->messages();
        return texts.isEmpty() ? QString() : texts.last().section(u'\n', 0, 0);
    }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
    QString library;
};

// The grid numbers its cells from 1, row by row, and symbols end at 1000. With 21 columns that
// takes 48 rows (47 * 21 = 987 is too few), which makes 1008 cells, so cells 1001 to 1008 are
// blank filler. Clicking the first or last of them must neither move the selection nor emit the
// signal.
TEST_F(SymbolDialog, CellsAfterOneThousandCannotBeSelected)
{
    const TSymbolList symbols = MarkedLibrary(1001);
    TVectorSymbolGrid grid(symbols);
    grid.SetColCount(21);
    EXPECT_EQ(grid.RowCount(), 48);
    EXPECT_EQ(grid.height(), 48 * SymbolCellSize);
    // Selected before the signal is connected, so picked stays 0 until a click reports something.
    grid.SelectSymbol(7);
    int picked = 0;
    QObject::connect(&grid, &TVectorSymbolGrid::SymbolSelected, [&](int number) { picked = number; });
    for (int number : {1001, 1008}) {
        ClickWidget(&grid, grid.CellRect(number).center());
        EXPECT_EQ(grid.Selected(), 7) << number;
        EXPECT_EQ(picked, 0) << number;
    }
    ClickWidget(&grid, grid.CellRect(1000).center());
    EXPECT_EQ(grid.Selected(), 1000);
    EXPECT_EQ(picked, 1000);

    // 1000 symbols fill 50 rows of 20 exactly. Cell 20 then closes the first row, 19 cells from
    // the left.
    grid.SetColCount(20);
    EXPECT_EQ(grid.RowCount(), 50);
    EXPECT_EQ(grid.CellRect(20).topLeft(), QPoint(19 * SymbolCellSize, 0));
}

TEST_F(SymbolDialog, SelectingACellShowsItsNumberAndThePointersNumber)
{
    const auto dialog = OpenDialog();
    TVectorSymbolGrid *grid = dialog->GrdVectorSym();
    // With five or more columns, cells 3 and 5 both lie in the first row.
    ASSERT_GE(grid->ColCount(), 5);
    EXPECT_EQ(grid->RowCount(), SymbolGridRows(grid->ColCount()));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Symbol - lib.sym"));
    EXPECT_EQ(dialog->toolTip(), library);

    ClickWidget(grid, grid->CellRect(5).center());
    EXPECT_EQ(dialog->CurrVectorSym, 5);
    EXPECT_EQ(dialog->PnlSymbolNumber()->text(), QStringLiteral("5"));
    // Hovering reports to a label of its own, apart from the one that shows the selected number.
    MovePointer(grid, grid->CellRect(3).center());
    EXPECT_EQ(dialog->PnlDefaultSymbol()->text(), QStringLiteral("3"));
    // The preview holds the selected symbol: a marked record draws something.
    const QImage preview = dialog->ImgVectorPreview()->pixmap().toImage();
    // One pixel that differs from white is enough; the flag in both loop conditions ends the scan
    // there.
    bool inked = false;
    for (int y = 0; y < preview.height() && !inked; ++y)
        for (int x = 0; x < preview.width() && !inked; ++x)
            inked = preview.pixelColor(x, y) != Qt::white;
    EXPECT_TRUE(inked);
}

// The text holds the symbol, the foreground, the background and the border: 5, 255 (red, as the
// low byte of a TColor is red), 16777215 (white) and N for no border. Pressing OK without touching
// anything has to give back the same text.
TEST_F(SymbolDialog, AnIntervalSymbolOpensTheIntervalPageAndComesBackUnchanged)
{
    QString file = library;
    QString text = QStringLiteral("B/5/255/16777215/N");
    // Set at the end of the callback, so the test fails if SelectSymbol returns without having
    // opened the window.
    bool checked = false;
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        // A cast to a reference throws when another kind of dialog turns up, so the checks cannot
        // run on the wrong window.
        auto &symbols = dynamic_cast<TSymbolDialog &>(dialog);
        EXPECT_EQ(symbols.PcSymbols()->currentWidget(), symbols.TsBmpSym());
        TInterval_Symbol_Selector_Frame *picker = symbols.IntervalSymbols();
        if (!picker) {
            ADD_FAILURE() << "no interval picker";
            // The cast to int is needed because every return in the lambda must have the same
            // type, and result() returns int.
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(picker->Active_Symbol, 5);
        EXPECT_EQ(picker->Foreground()->Color(), clRed);
        EXPECT_EQ(picker->Background()->Color(), clWhite);
        EXPECT_FALSE(picker->Border()->isChecked());
        EXPECT_FALSE(symbols.BtnPrintIndex()->isVisibleTo(&symbols));
        EXPECT_EQ(symbols.windowTitle(), QStringLiteral("Select Symbol - "));
        checked = true;
        symbols.BtnOK()->click();
        return symbols.result();
    });
    EXPECT_TRUE(SelectSymbol(file, text, true, false, true));
    EXPECT_TRUE(checked);
    EXPECT_EQ(text, QStringLiteral("B/5/255/16777215/N"));
    EXPECT_EQ(file, library);
}

// Covers the text form "14/255", symbol then colour, and the routine that takes a number and a
// colour directly. OK hands back the new choice, Cancel leaves the caller's values as they were.
TEST_F(SymbolDialog, VectorSymbolsComeBackWithTheChosenNumberAndColour)
{
    QString file = library;
    QString text = QStringLiteral("14/255");
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        // The same callback serves two windows: the click on the colour panel below opens a colour
        // dialog while the symbol window is still being handled, and that call ends up in this
        // branch.
        if (auto *colors = qobject_cast<QColorDialog *>(&dialog)) {
            colors->setCurrentColor(QColor(0, 128, 0));
            return int(QDialog::Accepted);
        }
        auto &symbols = dynamic_cast<TSymbolDialog &>(dialog);
        // isVisible() is false for all children of a window that is not shown, so without this the
        // tab bar check would pass for the wrong reason. The checks with isVisibleTo() elsewhere
        // do not need a shown window.
        symbols.show();
        QApplication::processEvents();
        EXPECT_EQ(symbols.PcSymbols()->currentWidget(), symbols.TsVecSym());
        EXPECT_FALSE(symbols.PcSymbols()->tabBar()->isVisible());
        EXPECT_EQ(symbols.IntervalSymbols(), nullptr);
        EXPECT_EQ(symbols.CurrVectorSym, 14);
        EXPECT_EQ(symbols.PnlSymbolNumber()->text(), QStringLiteral("14"));
        EXPECT_EQ(symbols.SymbolColor(), clRed);
        ClickWidget(symbols.PnlSymColor());
        ClickWidget(symbols.GrdVectorSym(), symbols.GrdVectorSym()->CellRect(3).center());
        symbols.BtnOK()->click();
        return symbols.result();
    });
    EXPECT_TRUE(SelectSymbol(file, text, true, false, false));
    // RGB puts green in the second byte, so the colour is 128 * 256 = 32768 and the text
    // "3/32768".
    EXPECT_EQ(text, QStringLiteral("3/") + QString::number(RGB(0, 128, 0)));

    int number = 9;
    TColor color = clBlue;
    // Installed while the first runner still exists; from here on this one answers. It picks cell
    // 4 before cancelling, so an unchanged 9 proves that the choice was dropped.
    const ScopedDialogRunner cancel([&](QDialog &dialog) {
        auto &symbols = dynamic_cast<TSymbolDialog &>(dialog);
        EXPECT_EQ(symbols.CurrVectorSym, 9);
        EXPECT_FALSE(symbols.PnlColor()->isVisibleTo(&symbols));
        ClickWidget(symbols.GrdVectorSym(), symbols.GrdVectorSym()->CellRect(4).center());
        symbols.BtnCancel()->click();
        return symbols.result();
    });
    EXPECT_FALSE(SelectVectorSymbol(file, number, color, false));
    EXPECT_EQ(number, 9);
    EXPECT_EQ(color, clBlue);
}

// ManageSymbols gets no symbol to start from, so the window falls back to its default, and closing
// it with the one button counts as success.
TEST_F(SymbolDialog, BrowseModeHasASingleCloseButtonThatAnswersLikeOk)
{
    QString file = library;
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &symbols = dynamic_cast<TSymbolDialog &>(dialog);
        EXPECT_EQ(symbols.BtnOK()->text(), QStringLiteral("Close"));
        EXPECT_FALSE(symbols.BtnCancel()->isVisibleTo(&symbols));
        EXPECT_EQ(symbols.CurrVectorSym, 14);  // the default symbol
        EXPECT_NE(symbols.IntervalSymbols(), nullptr);
        symbols.BtnOK()->click();
        return symbols.result();
    });
    EXPECT_TRUE(ManageSymbols(file, true));
    EXPECT_EQ(file, library);
}

TEST_F(SymbolDialog, AMissingLibraryIsReportedAndLeavesTheGridEmpty)
{
    // The notice about the missing file appears during LoadSymbolFile, so its answer is queued
    // first.
    ui->reply(mrOk);
    TSymbolDialog dialog;
    const QString missing = home->filePath(QStringLiteral("gone.sym"));
    dialog.SetSymFile(missing);
    dialog.LoadSymbolFile();
    EXPECT_EQ(LastMessage(), QStringLiteral("Halvorix symbol file [") + missing + QStringLiteral("] doesn't exist."));
    EXPECT_EQ(dialog.Sym.Count(), 0);
}

TEST_F(SymbolDialog, MoveCopiesARangeAndClosingAsksToSaveIt)
{
    const auto dialog = OpenDialog();
    ClickWidget(dialog->GrdVectorSym(), dialog->GrdVectorSym()->CellRect(10).center());
    // Three symbols, 10 to 12, go to 100 to 102.
    AnswerRangeWindow(TSymbolRange{QString(), 10, 12, 100});
    dialog->BtnMove()->click();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(MarkAt(dialog->Sym, 100 + k), 10 + k);
    EXPECT_TRUE(dialog->LibraryChanged());

    // Cancel keeps the window open with its changes; Yes saves and closes.
    ui->reply(mrCancel);
    dialog->BtnCancel()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->LibraryChanged());
    // The file still has the old mark 100 at this point; the move has changed the list in memory
    // and nothing else.
    EXPECT_EQ(MarkAt(SavedLibrary(), 100), 100);

    ui->reply(mrYes);
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(MarkAt(SavedLibrary(), 100), 10);
    EXPECT_EQ(MarkAt(SavedLibrary(), 102), 12);
}

// Runs the same edit through four ways of closing. Each pass opens a new window on the same file,
// which works because answering No leaves the file as it was for the next pass.
TEST_F(SymbolDialog, EveryWayOfClosingAsksAboutUnsavedChanges)
{
    const std::vector<std::pair<const char *, std::function<void(TSymbolDialog &)>>> ways = {
        {"OK", [](TSymbolDialog &d) { d.BtnOK()->click(); }},
        {"Cancel", [](TSymbolDialog &d) { d.BtnCancel()->click(); }},
        {"close box", [](TSymbolDialog &d) { d.close(); }},
        {"Exit", [](TSymbolDialog &d) { d.MiExit()->trigger(); }},
    };
    for (const auto &[name, close] : ways) {
        const auto dialog = OpenDialog();
        dialog->CurrVectorSym = 20;
        AnswerRangeWindow(TSymbolRange{QString(), 20, 20, 30});
        dialog->BtnMove()->click();
        ASSERT_TRUE(dialog->LibraryChanged()) << name;
        // Counted just before closing, so the check below demands exactly one question; a way of
        // closing that asked twice would fail.
        const size_t asked = ui->requests().size();
        ui->reply(mrNo);
        close(*dialog);
        EXPECT_EQ(ui->requests().size(), asked + 1) << name;
        EXPECT_FALSE(dialog->isVisible()) << name;
        EXPECT_EQ(MarkAt(SavedLibrary(), 30), 30) << name << ": No must not save";
    }
    // Without changes nothing is asked.
    const auto dialog = OpenDialog();
    // No reply is queued here, as an unchanged library must close without a question.
    const size_t asked = ui->requests().size();
    dialog->BtnOK()->click();
    EXPECT_EQ(ui->requests().size(), asked);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SymbolDialog, MoveAndImportOutsideTheLibraryChangeNothing)
{
    const auto dialog = OpenDialog();
    ui->reply(mrOk);
    // Symbols 5 to 8 are four records, so from 998 they would reach 998 + 3 = 1001, one past the
    // last symbol. The move is refused as a whole: 998 to 1000 would have had room, yet they keep
    // their marks.
    AnswerRangeWindow(TSymbolRange{QString(), 5, 8, 998});
    dialog->BtnMove()->click();
    EXPECT_TRUE(LastMessage().contains(QLatin1String("cannot be copied to symbols 998 to 1001")));
    EXPECT_FALSE(dialog->LibraryChanged());
    for (int k = 995; k <= 1000; ++k)
        EXPECT_EQ(MarkAt(dialog->Sym, k), k);

    ui->reply(mrOk);
    AnswerRangeWindow(TSymbolRange{home->filePath(QStringLiteral("nothing.sym")), 1, 3, 10});
    dialog->MiImportSymbols()->trigger();
    EXPECT_TRUE(LastMessage().contains(QLatin1String("doesn't exist")));
    EXPECT_FALSE(dialog->LibraryChanged());
}

TEST_F(SymbolDialog, ImportTakesARangeOfAnotherLibraryFile)
{
    // This library's marks start at 2000, so record 7 reads 2007 and cannot be confused with a
    // record of the window's own library.
    const QString other = WriteMarkedLibrary(home->filePath(QStringLiteral("other.sym")), 1001, 2000);
    const auto dialog = OpenDialog();
    AnswerRangeWindow(TSymbolRange{other, 7, 9, 600});
    dialog->MiImportSymbols()->trigger();
    EXPECT_EQ(MarkAt(dialog->Sym, 600), 2007);
    EXPECT_EQ(MarkAt(dialog->Sym, 602), 2009);
    // The first record after the imported range keeps its mark, so the copy stops at 602.
    EXPECT_EQ(MarkAt(dialog->Sym, 603), 603);
    EXPECT_TRUE(dialog->LibraryChanged());

    ui->reply(mrNo);
    dialog->BtnCancel()->click();
    EXPECT_EQ(MarkAt(SavedLibrary(), 600), 600);
}

TEST_F(SymbolDialog, OpenAndSaveAsChangeTheLibraryShown)
{
    const QString other = WriteMarkedLibrary(home->filePath(QStringLiteral("other.sym")), 1001, 2000);
    const auto dialog = OpenDialog();
    ui->reply(FileAnswer{true, other, 1});
    dialog->MiVOpen()->trigger();
    // std::get throws if the last request was not a file request, so this also checks which kind
    // of question was asked.
    const FileRequest &open = std::get<FileRequest>(ui->requests().back());
    EXPECT_EQ(open.title, QStringLiteral("Open a Vector Symbol File"));
    EXPECT_EQ(open.filter, QStringLiteral("Symbol File (*.sym)|*.sym"));
    EXPECT_EQ(open.fileName, library);
    EXPECT_TRUE(open.mustExist);
    EXPECT_FALSE(open.overwritePrompt);
    EXPECT_EQ(dialog->SymFile(), other);
    EXPECT_EQ(MarkAt(dialog->Sym, 5), 2005);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Symbol - other.sym"));

    const QString copy = home->filePath(QStringLiteral("copy.sym"));
    ui->reply(FileAnswer{true, copy, 1});
    dialog->MiVSaveAs()->trigger();
    const FileRequest &save = std::get<FileRequest>(ui->requests().back());
    EXPECT_EQ(save.title, QStringLiteral("Save Vector Symbol File"));
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_FALSE(save.mustExist);
    // Save As proposes the file opened a moment ago, not the one the window started with.
    EXPECT_EQ(save.fileName, other);
    EXPECT_EQ(dialog->SymFile(), copy);
    TSymbolList written;
    ASSERT_TRUE(written.LoadFromFile(copy));
    // The mark 2005 shows that the library now on display was written to the copy.
    EXPECT_EQ(MarkAt(written, 5), 2005);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Symbol - copy.sym"));
}

// The editor works on the library file, while the window keeps its own list. After OK the window's
// list must hold the edited record, and its neighbour must be untouched.
TEST_F(SymbolDialog, EditReadsTheSymbolBackFromTheFile)
{
    const auto dialog = OpenDialog();
    ClickWidget(dialog->GrdVectorSym(), dialog->GrdVectorSym()->CellRect(8).center());
    const ScopedDialogRunner runner([&](QDialog &shown) {
        auto &editor = dynamic_cast<TSymbolEditorForm &>(shown);
        EXPECT_EQ(editor.SymbolNumber(), 8);
        editor.ClearButton()->click();
        // Pixel (105, 105) is the template's centre dot, the origin, so the click leaves one
        // segment of no length there.
        ClickWidget(editor.UCell(), QPoint(105, 105));
        editor.OkButton()->click();
        return editor.result();
    });
    dialog->BtnEdit()->click();
    const symbol_type &edited = dialog->Sym.List()[8];
    EXPECT_EQ(edited.total_segments, 1);
    EXPECT_TRUE(edited.segment[0].IsDot());
    EXPECT_EQ(edited.segment[0].x1, 0);
    EXPECT_EQ(MarkAt(dialog->Sym, 9), 9);
}

}  // namespace
