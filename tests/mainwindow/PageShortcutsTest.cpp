// The keys of the pages' menus and hints pressed on the real main window:
// each runs its command on the page the user works in, whether the page is
// docked as a tab or floats in a window of its own, and whether the focus is
// inside the page or on the project tree beside it. (A key that two actions
// claim does nothing but warn, which fails the test by the suite's rule.)

#include "compile/ui/LogView.h"
#include "design/ldBaseList.h"
#include "designer/ui/ScrllPos.h"
#include "designer/ui/SectionSurface.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/BaseGridModel.h"
#include "editor/ui/DataEditor.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "mainwindow/ui/ProjectTree.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/UrlCatcher.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

namespace {

// Where the page is while the user presses its keys.
enum class TPlace { Docked, Floating };

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing test, so it must stay in the namespace of TPlace. Without it the message would show raw
// bytes.
std::ostream &operator<<(std::ostream &os, TPlace place)
{
    return os << (place == TPlace::Docked ? "docked" : "floating");
}

// Builds a fresh main window on a fresh copy of the sample project for each test, so a test may
// delete, save and close at will. The helpers find a page, put it in its place and press keys on
// it.
class PageShortcutsTest : public ::testing::Test {
protected:
    PageShortcutsTest()
    {
        ScreenMetrics::setScreenPpi(96);
        DNA().ProjectFolder = project.path();
        // FormShow gets no file below, so the design window the tests look up comes from this
        // remembered design. It is also the file that ItemsInFile reads back after Ctrl+S.
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        DNA().CreatePreviews = false;
        // The page kinds are registered before FormShow, which creates the start pages.
        RegisterDesignWindowPage();
        RegisterDataEditorPage();
        RegisterLogViewerPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    // The window goes first, while the home, libraries and project it works on still exist. The
    // declaration order of the members would destroy them in the same order.
    ~PageShortcutsTest() override { window.reset(); }

    template <class Page>
    Page &Find(TPage kind)
    {
        // The cast gives null both for no page and for a page of another class. Throwing then lets
        // callers hold a plain reference, and GoogleTest reports the exception as a failure.
        auto *page = dynamic_cast<Page *>(window->FindForm(kind));
        if (!page)
            throw std::runtime_error("no page of that kind");
        return *page;
    }
    // The page in front of the user, docked or in a window of its own.
    void Place(TDocumentPage &page, TPlace place)
    {
        // Floating works on the window that holds the page, hence WindowOf, while showing takes
        // the page itself.
        if (place == TPlace::Floating)
            window->FloatPage(window->WindowOf(page));
        else
            window->ShowForm(page);
        // Pending show and layout events run here, before a test asks for positions or sets the
        // focus.
        QApplication::processEvents();
    }
    // The user presses a key with the focus on the widget.
    void Press(QWidget *focus, QKeyCombination key)
    {
        // An ASSERT leaves only this helper: on a hidden widget the failure is recorded, no key is
        // sent, and the calling test goes on.
        ASSERT_TRUE(focus->isVisible());
        // Shortcuts are matched against the active window and the focus, so both are set before
        // the key. For a floating page focus->window() is its own window, for the tree it is the
        // main window.
        QApplication::setActiveWindow(focus->window());
        focus->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        // Commands that were queued by the key finish before the caller checks their effect.
        QApplication::processEvents();
    }
    QWidget *Tree() const { return window->ProjectTree(); }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
};

// TEST_P cases on this class run once for each placement; the TEST_F cases on the base class run
// once.
class PageShortcuts : public PageShortcutsTest, public ::testing::WithParamInterface<TPlace> {};

// ---------------------------------------------------------------------------
// The design window
// ---------------------------------------------------------------------------

TldBase *FirstItemOf(TLogDesignVertFrm &designer, TLocId loc)
{
    for (TldBase *item : designer.OList())
        if (item->LocID == loc)
            return item;
    // Null tells that the location holds no item; ClickFirstHeaderItem asserts on it.
    return nullptr;
}

// A click on the first item of the first header selects it (and puts the focus in the section).
void ClickFirstHeaderItem(TLogDesignVertFrm &designer)
{
    // The first header becomes the current section before the click, as Controller() is asked for
    // the selection at the end.
    designer.Set_Designer(dHeader1);
    TldBase *item = FirstItemOf(designer, liHeader1);
    ASSERT_NE(item, nullptr);
    const TRect r = item->GetScreenBounds();
    // The middle of the item: Left 10 and Right 50 give x = 30. The click below takes the point
    // relative to the surface.
    const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    TSectionSurface *surface = designer.Surface(dHeader1);
    QApplication::setActiveWindow(surface->window());
    QTest::mouseClick(surface, Qt::LeftButton, {}, centre);
    // A click that missed is reported here, not later as a Del that seems to do nothing.
    ASSERT_FALSE(designer.Controller().Selected->IsEmpty());
}

// Reads the design from disk into a list of its own, independent of the design window. An
// unreadable file gives -1, which no item count can equal.
int ItemsInFile(const QString &fn)
{
    TldBaseList list(true);
    return list.LoadFromXMLFile(fn) ? list.Count() : -1;
}

TEST_P(PageShortcuts, DesignWindowKeysRunItsCommands)
{
    auto &designer = Find<TLogDesignVertFrm>(pVertDesigner);
    Place(designer, GetParam());
    QWidget *section = designer.Part(dHeader1).Scroll_Box;
    // Later counts are relative to this one: all, all - 1 after Del, all again, all - 1 saved, all
    // - 2 after the cut, all - 1 after the paste, and 0 for the new design.
    const int all = designer.OList().Count();

    ClickFirstHeaderItem(designer);
    Press(section, Qt::Key_Delete);
    EXPECT_EQ(designer.OList().Count(), all - 1) << "Del deletes the selected item";
    Press(section, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(designer.OList().Count(), all) << "Ctrl+Z undoes the deletion";
    Press(section, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(designer.OList().Count(), all - 1) << "Ctrl+Shift+Z deletes it again";
    Press(section, Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(designer.Modified()) << "Ctrl+S saves";
    // The cleared flag alone would not show that anything was written, so the file is read back.
    EXPECT_EQ(ItemsInFile(DNA().DesignFile), all - 1);

    // The deleted item was the selected one, so another is selected for copy and cut. The sample's
    // first header must therefore hold at least two items.
    ClickFirstHeaderItem(designer);
    Press(section, Qt::CTRL | Qt::Key_C);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(QStringLiteral("application/x-CF_QD_ENTITY_XDATA_8"))) << "Ctrl+C copies";
    Press(section, Qt::CTRL | Qt::Key_X);
    EXPECT_EQ(designer.OList().Count(), all - 2) << "Ctrl+X cuts";
    Press(section, Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(designer.OList().Count(), all - 1) << "Ctrl+V pastes";

    // The answer is queued before the key, because the question is asked while Press is still
    // running.
    home.ui.reply(FileAnswer{false, QString(), 1});
    Press(section, Qt::Key_F12);
    // requests() counts from the start of the test, so 1 also shows that no earlier key asked
    // anything.
    EXPECT_EQ(home.ui.requests().size(), 1u) << "F12 asks where to save";
    // Cut and paste changed the design. Saving first keeps a question about unsaved changes out of
    // the count for Ctrl+O.
    Press(section, Qt::CTRL | Qt::Key_S);
    home.ui.reply(FileAnswer{false, QString(), 1});
    Press(section, Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(home.ui.requests().size(), 2u) << "Ctrl+O asks for a design";
    Press(section, Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(designer.OList().Count(), 0) << "Ctrl+N starts a new design";
}

TEST_F(PageShortcutsTest, KeysPressedOnTheProjectTreeActOnTheDesignShown)
{
    auto &designer = Find<TLogDesignVertFrm>(pVertDesigner);
    // The start leaves the new data page in front, and keys pressed on the tree act on the page
    // shown.
    window->ShowForm(designer);
    const int all = designer.OList().Count();
    ClickFirstHeaderItem(designer);
    Press(designer.Part(dHeader1).Scroll_Box, Qt::Key_Delete);
    ASSERT_EQ(designer.OList().Count(), all - 1);

    // From here the focus is outside the page, so the command has to reach the design through the
    // main window.
    Press(Tree(), Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(designer.OList().Count(), all);
    Press(Tree(), Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(designer.OList().Count(), all - 1);
    Press(Tree(), Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(designer.Modified());
    EXPECT_EQ(ItemsInFile(DNA().DesignFile), all - 1);
}

// ---------------------------------------------------------------------------
// The data editor
// ---------------------------------------------------------------------------

struct TCell {
    int Col = 0;
    // Row 0 holds the headings, so data starts at row 1.
    int Row = 0;
};

// The first cell of the grid's first data row that holds a text.
TCell FilledCell(const TStringGrid &grid)
{
    // Searches row 1 from the left: cells "", "", "Sand" give {2, 1}.
    for (int col = 0; col < grid.ColCount(); ++col)
        if (!grid.Cell(col, 1).isEmpty())
            return {col, 1};
    // With an empty row the result is column 0. The tests count on the sample filling this row, as
    // otherwise Del and cut would change nothing.
    return {0, 1};
}

// The page of the sample's lithology table.
TBaseGrid &LithologyPage(const TDataEditorFrm &editor)
{
    // GridPage gives null past the last page, which ends the loop.
    for (int i = 0; TBaseGrid *grid = editor.GridPage(i); ++i)
        if (grid->Grid().Tag == qdLithology)
            return *grid;
    throw std::runtime_error("no lithology page");
}

// The texts of a column's filled cells, in order (the file keeps the rows in
// depth order, whatever order the page shows).
QStringList FilledTexts(const TStringGrid &grid, int col)
{
    // Empty cells are left out and duplicates kept, so two columns compare equal when they hold
    // the same texts in any order: "clay", "", "Sand" becomes "Sand", "clay".
    QStringList texts;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cell(col, row).isEmpty())
            texts << grid.Cell(col, row);
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A click on the cell: it alone is selected.
void Go(TBaseGrid &grid, TCell cell)
{
    // The model's index takes row before column, the reverse of Cell(col, row). The focus is not
    // moved here; Press does that.
    grid.selectionModel()->setCurrentIndex(grid.Model().index(cell.Row, cell.Col), QItemSelectionModel::ClearAndSelect);
}

TEST_P(PageShortcuts, DataEditorKeysRunItsCommands)
{
    ASSERT_EQ(window->OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8"))), ftDat8);
    // The opened file has replaced the empty start editor, so the editor found is the one with the
    // data.
    auto &editor = Find<TDataEditorFrm>(pEditor);
    int settingsAsked = 0;
    // Stands in for the settings dialog: it counts the questions and answers false, so no log is
    // compiled. Ctrl+L and Ctrl+Alt+L both come through here, which makes the count 1, then 2.
    editor.AskLogSettings = [&](double &, double &, double, double, TLogDesignChoice &, TTimeDateFilter &, bool) {
        ++settingsAsked;
        return false;
    };
    Place(editor, GetParam());
    TBaseGrid &grid = LithologyPage(editor);
    // The lithology page must be the current tab, since Press refuses a grid that is not visible.
    editor.PageControl()->setCurrentWidget(&grid);
    const TCell cell = FilledCell(grid.Grid());
    const QString text = grid.Grid().Cell(cell.Col, cell.Row);
    Go(grid, cell);

    Press(&grid, Qt::CTRL | Qt::Key_C);
    // trimmed() drops any line break around the copied cell.
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), text) << "Ctrl+C copies";
    Press(&grid, Qt::Key_Delete);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row), "") << "Del empties the cell";
    Press(&grid, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row), text) << "Ctrl+Z undoes it";
    // Undoing the only change also takes the page back to unmodified.
    EXPECT_FALSE(editor.Modified());
    Press(&grid, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row), "") << "Ctrl+Shift+Z redoes it";
    // Puts the text back, so that the cut has something to take.
    Press(&grid, Qt::CTRL | Qt::Key_Z);
    Press(&grid, Qt::CTRL | Qt::Key_X);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row), "") << "Ctrl+X cuts";
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), text);
    // Pasting into the cell below shows that the text comes from the clipboard and that the cut
    // cell was not just restored.
    Go(grid, {cell.Col, cell.Row + 1});
    Press(&grid, Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row + 1), text) << "Ctrl+V pastes";
    Press(&grid, Qt::CTRL | Qt::Key_A);
    // Rows count from 0 with the heading included: with 10 rows the selection must end at row 9.
    EXPECT_EQ(grid.Grid().Selection().Bottom, grid.Grid().RowCount() - 1) << "Ctrl+A selects all";

    Press(&grid, Qt::CTRL | Qt::Key_L);
    EXPECT_EQ(settingsAsked, 1) << "Ctrl+L asks for the log settings";
    Press(&grid, Qt::CTRL | Qt::ALT | Qt::Key_L);
    EXPECT_EQ(settingsAsked, 2) << "Ctrl+Alt+L asks for the settings of all logs";
    Press(&grid, Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(editor.Modified()) << "Ctrl+S saves";
    // A second editor outside the main window reads the saved file, so the comparison is with the
    // disk and not with the grid that was just edited.
    std::unique_ptr<TDataEditorFrm> reread = std::make_unique<TDataEditorFrm>();
    ASSERT_TRUE(reread->OpenDataFile(project.filePath(QStringLiteral("MW-3.ldat8")), false));
    EXPECT_EQ(FilledTexts(LithologyPage(*reread).Grid(), cell.Col), FilledTexts(grid.Grid(), cell.Col));
    reread.reset();

    // One answer for each of the two keys below, as each asks for a file once.
    home.ui.reply(FileAnswer{false, QString(), 1}).reply(FileAnswer{false, QString(), 1});
    Press(&grid, Qt::Key_F12);
    Press(&grid, Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(home.ui.requests().size(), 2u) << "F12 and Ctrl+O ask for a file";

    const size_t viewers = window->FindAllForms(pLogview).size();
    Press(&grid, Qt::ALT | Qt::Key_L);
    EXPECT_EQ(window->FindAllForms(pLogview).size(), viewers + 1) << "Alt+L shows the log in a viewer page";
    // The new viewer page is now in front; the editor must be visible again before its grid can
    // take a key.
    window->ShowForm(editor);
    // Taken before Ctrl+N: if it is 1, the new editor makes it 2 and closing the page brings it
    // back to 1.
    const size_t editors = window->FindAllForms(pEditor).size();
    Press(&grid, Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(window->FindAllForms(pEditor).size(), editors + 1) << "Ctrl+N opens a new editor";
    window->ShowForm(editor);
    home.ui.reply(mrNo);  // the log was made from the page: "... has been modified, save?"
    Press(&grid, Qt::CTRL | Qt::Key_F4);
    // Only the number of pages is checked here, since editor and grid belong to the page that was
    // closed.
    EXPECT_EQ(window->FindAllForms(pEditor).size(), editors) << "Ctrl+F4 closes the page";
}

TEST_F(PageShortcutsTest, KeysPressedOnTheProjectTreeActOnTheDataShown)
{
    ASSERT_EQ(window->OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8"))), ftDat8);
    auto &editor = Find<TDataEditorFrm>(pEditor);
    TBaseGrid &grid = LithologyPage(editor);
    editor.PageControl()->setCurrentWidget(&grid);
    const TCell cell = FilledCell(grid.Grid());
    const QString text = grid.Grid().Cell(cell.Col, cell.Row);
    Go(grid, cell);
    // The change is made in the grid itself; only undo, redo and save are pressed on the tree.
    Press(&grid, Qt::Key_Delete);

    Press(Tree(), Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row), text);
    Press(Tree(), Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(grid.Grid().Cell(cell.Col, cell.Row), "");
    Press(Tree(), Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(editor.Modified());
}

// ---------------------------------------------------------------------------
// The log viewer and the main window
// ---------------------------------------------------------------------------

TEST_P(PageShortcuts, LogViewerKeysRunItsCommands)
{
    ASSERT_EQ(window->OpenAnyFile(project.filePath(QStringLiteral("MW-3.QDT8"))), ftLog);
    auto &viewer = Find<TLogViewerFrm>(pLogview);
    Place(viewer, GetParam());
    // For a docked page this resizes the main window, for a floating one its own window.
    viewer.window()->resize(1100, 1000);  // the log's body in view
    QApplication::processEvents();
    QWidget *paintBox = viewer.PaintBox();
    // The clipboard is shared by all tests of the process, so an image left by an earlier one must
    // not pass for this copy.
    QApplication::clipboard()->clear();

    Press(paintBox, Qt::CTRL | Qt::Key_C);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull()) << "Ctrl+C copies the screen";
    // The pointer over the log's body: the status bar shows its depth.
    for (int y = 0; y < paintBox->height() && !viewer.StatusText(TLogViewerFrm::spDepth).contains(u'('); y += 8)
        MovePointer(paintBox, QPoint(paintBox->width() / 2, y));
    const QString depth = viewer.StatusText(TLogViewerFrm::spDepth);
    // Stops here when the scan, in steps of 8 pixels down the middle, never met a depth; the
    // checks below take this text apart.
    ASSERT_TRUE(depth.contains(u'(')) << depth.toStdString();
    Press(paintBox, Qt::CTRL | Qt::Key_D);
    // The status text has one depth before the parenthesis and one inside it: from "12.5 (3.8)"
    // Ctrl+D copies "12.5" and Ctrl+E "3.8".
    EXPECT_EQ(QApplication::clipboard()->text(), depth.left(depth.indexOf(QStringLiteral(" (")))) << "Ctrl+D";
    Press(paintBox, Qt::CTRL | Qt::Key_E);
    // Both parentheses are part of the search, so a copy of only part of the value, or an empty
    // clipboard, fails.
    EXPECT_TRUE(depth.contains(QStringLiteral("(") + QApplication::clipboard()->text() + QStringLiteral(")")))
        << "Ctrl+E";
    Press(paintBox, Qt::CTRL | Qt::Key_F4);
    // No answer is queued, as the log was only looked at and closes without a question.
    EXPECT_TRUE(window->FindAllForms(pLogview).empty()) << "Ctrl+F4 closes the page";
}

TEST_F(PageShortcutsTest, F1OpensTheHelpFromAnyPage)
{
    // Must exist before the keys are pressed, to record the addresses that the help opens.
    UrlCatcher catcher;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/WebHelp/");
    auto &designer = Find<TLogDesignVertFrm>(pVertDesigner);
    window->ShowForm(designer);
    Press(designer.Part(dBody).Scroll_Box, Qt::Key_F1);
    Press(Tree(), Qt::Key_F1);
    // Two presses, one in the page and one on the tree, give exactly two addresses: neither is
    // lost and neither opens the help twice.
    EXPECT_EQ(catcher.urls.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Placements, PageShortcuts, ::testing::Values(TPlace::Docked, TPlace::Floating),
                         [](const ::testing::TestParamInfo<TPlace> &info) {
                             // GoogleTest appends this to the test's name, as in
                             // DataEditorKeysRunItsCommands/Floating. Names must be unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param == TPlace::Docked ? "Docked" : "Floating");
                         });

}  // namespace
