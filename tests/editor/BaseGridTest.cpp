/*
 * Exercises the grid widget of the data editor, TBaseGrid, together with the string grid that
 * stores its cells, its model, its delegate and the edit actions. Tests prepare the stored cells
 * through cells(), then send keys and mouse events to the shown widget or let the delegate paint
 * one cell into a picture, and check the cells, the editor, the selection or the pixels. The
 * widget has to be active and focused for this, which the fixture sees to. Positions are given as
 * column, row for the stored grid but as row, column for the model, so the helpers swap them.
 */
#include "editor/ui/BaseGrid.h"

#include "editor/ui/BaseGridDelegate.h"
#include "editor/ui/BaseGridModel.h"
#include "editor/ui/GridEditActions.h"
#include "resources/ui/KeyPickr.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

class BaseGridTest : public ::testing::Test {
protected:
    // Gives every test a 4 by 6 grid: title row 0 and data rows 1 to 5. Modified is cleared after
    // sizing so that later checks see changes made by the test. The window is then shown,
    // activated and focused, and pending events are handled, because key handling and the focus
    // checks need a window that really has the focus.
    void SetUp() override
    {
        SetLocalFormatSettings(TFormatSettings::Invariant());
        grid = std::make_unique<TBaseGrid>();
        cells().SetColCount(4);
        cells().SetRowCount(6);
        cells().SetModified(false);
        grid->resize(400, 240);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        grid->setFocus();
        QApplication::processEvents();
    }

    TStringGrid &cells() { return grid->Grid(); }
    // Makes a cell the current one, as a click would.
    void Go(int col, int row)
    {
        grid->setCurrentIndex(grid->Model().index(row, col));
        QApplication::processEvents();
    }
    // The point is in viewport coordinates, so mouse events made from it must go to the viewport
    // and not to the grid widget itself.
    QPoint CellCentre(int col, int row) { return grid->visualRect(grid->Model().index(row, col)).center(); }

    // The cell drawn alone into a picture of its size.
    QImage DrawCell(int col, int row, bool selected = false, QSize size = QSize(60, 24))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), size);
        option.palette = grid->palette();
        option.font = grid->font();
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        grid->Delegate().paint(&painter, option, grid->Model().index(row, col));
        return image;
    }

    // Declared before the grid so that it is destroyed after it: the grid can still rely on the
    // scripted surroundings while it goes away.
    ScriptedHome home;
    std::unique_ptr<TBaseGrid> grid;
};

// Counts pixels whose grey value is below 100 on the scale of 0 to 255. The edges of a QRect are
// inclusive, hence the <= in both loops.
int DarkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

TEST_F(BaseGridTest, ColourCellsShowTheirColourOrNothing)
{
    cells().SetColTypes(1, ctColor);
    struct Case {
        QString text;
        QColor centre;
    };
    const QColor base = grid->palette().color(QPalette::Base);
    // The number is a colour with red in its lowest byte, so 255 is pure red. An empty cell shows
    // the background, while a negative number or a text that is no number shows black.
    for (const Case &c : {Case{QStringLiteral("255"), QColor(255, 0, 0)}, Case{QString(), base},
                          Case{QStringLiteral("-5"), QColor(0, 0, 0)}, Case{QStringLiteral("junk"), QColor(0, 0, 0)}}) {
        cells().SetCell(1, 1, c.text);
        const QImage image = DrawCell(1, 1);
        // With the default picture of 60 by 24 the point (30, 12) is its centre and lies inside
        // the swatch.
        EXPECT_EQ(image.pixelColor(30, 12), c.centre) << c.text.toStdString();
        EXPECT_EQ(image.pixelColor(0, 0), base) << "the swatch keeps a border of background";
    }
}

TEST_F(BaseGridTest, BooleanCellsAreTickedUnlessZero)
{
    cells().SetColTypes(2, ctBoolean);
    // A 12 by 12 square around the centre of the 60 by 24 picture. It lies within the check box,
    // so its frame is not counted and an unticked box gives exactly 0 dark pixels.
    const QRect inside(24, 6, 12, 12);
    struct Case {
        QString text;
        bool ticked;
    };
    cells().SetCell(0, 1, QStringLiteral("10"));  // the row holds data
    // Just "0" draws an empty box. A text such as "yes" and even an empty cell are ticked, as long
    // as the row holds data somewhere.
    for (const Case &c : {Case{QStringLiteral("0"), false}, Case{QStringLiteral("1"), true},
                          Case{QStringLiteral("yes"), true}, Case{QString(), true}}) {
        cells().SetCell(2, 1, c.text);
        const int dark = DarkPixels(DrawCell(2, 1), inside);
        if (c.ticked)
            EXPECT_GT(dark, 6) << c.text.toStdString();
        else
            EXPECT_EQ(dark, 0) << c.text.toStdString();
    }
}

TEST_F(BaseGridTest, BlankRowsLookBlank)
{
    cells().SetColTypes(1, ctPattern);
    cells().SetColTypes(2, ctBoolean);
    const QColor base = grid->palette().color(QPalette::Base);
    // Pattern and boolean cells would otherwise draw something even for an empty text. Row 1 is
    // used because even rows have a tinted background and would not match the base colour.
    for (const int col : {1, 2}) {
        const QImage image = DrawCell(col, 1);  // row 1 holds nothing at all
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), base) << "column " << col << " at " << x << "," << y;
    }
}

TEST_F(BaseGridTest, EvenDataRowsAreTinted)
{
    cells().SetCell(0, 1, QStringLiteral("odd"));
    // The pixel (58, 2) is near the upper right corner, clear of the short text at the left. The
    // tint applies to row 2 even though it is empty, and the selection colour takes precedence
    // over it.
    EXPECT_EQ(DrawCell(0, 2).pixelColor(58, 2), ToQColor(cells().EvenColor));
    EXPECT_EQ(DrawCell(0, 1).pixelColor(58, 2), grid->palette().color(QPalette::Base));
    EXPECT_EQ(DrawCell(0, 2, true).pixelColor(58, 2), grid->palette().color(QPalette::Highlight));
}

TEST_F(BaseGridTest, FormattedTextRowsGrowToTheirText)
{
    cells().SetColTypes(3, ctFmtString);
    cells().SetCell(3, 1, QStringLiteral("one<br>two<br>three"));
    // A paint is forced and pending events are handled before the heights are read, so that growth
    // caused by drawing the text has reached both the stored grid and the view.
    grid->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_GT(cells().RowHeight(1), cells().DefaultRowHeight());
    // The height is kept twice, in the stored grid and in the view, and the two must agree.
    EXPECT_EQ(grid->rowHeight(1), cells().RowHeight(1));
    EXPECT_EQ(grid->rowHeight(2), cells().DefaultRowHeight()) << "other rows keep the uniform height";
}

TEST_F(BaseGridTest, TypingADigitStartsANewValueAndEnterCommitsIt)
{
    cells().SetColTypes(1, ctNumber);
    cells().SetCell(1, 2, QStringLiteral("12.5"));
    Go(1, 2);
    ASSERT_EQ(grid->GridMode(), rgmSelection);
    // The digit both opens the editor and becomes its text, so the old "12.5" is replaced. F2,
    // used in the tests below, opens the editor with the old text instead.
    QTest::keyClick(grid.get(), Qt::Key_7);
    EXPECT_EQ(grid->GridMode(), rgmEdit);
    QLineEdit *editor = grid->InplaceEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    // Typing alone changes nothing in the stored grid; the cell and the Modified flag change when
    // Enter commits the text.
    EXPECT_FALSE(cells().Modified());
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(grid->InplaceEditor());
    EXPECT_EQ(cells().Cell(1, 2), QStringLiteral("7"));
    EXPECT_TRUE(cells().Modified());
}

// A depth is a number or nothing: text typed into a Depth, Top or Base cell
// is refused with a word and the cell keeps its value, as the data file and
// the logs could do nothing with it; other columns take any text.
TEST_F(BaseGridTest, DepthCellsRefuseTextThatIsNoNumber)
{
    // "base" shows that the title is matched without regard to case, and "1O.5" contains the
    // letter O in place of a zero. An empty text clears the cell and is allowed, and " 7 " is
    // accepted and stored with its blanks.
    const struct {
        const char *title;
        const char *typed;
        bool taken;
    } cases[] = {
        {"Depth", "tmp/x/Kestrel-1.las", false},
        {"Top", "abc", false},
        {"base", "1O.5", false},
        {"Depth", "12.75", true},
        {"Base", " 7 ", true},
        {"Depth", "", true},
        {"Text", "tmp/x/Kestrel-1.las", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + ": \"" + c.typed + '"');
        // The same column takes on a new title in each case, and the title decides whether the
        // number rule applies. The cell goes back to "3" and Modified is cleared, so each case
        // starts alike.
        cells().SetCell(0, 0, QString::fromLatin1(c.title));
        cells().SetCell(0, 2, QStringLiteral("3"));
        cells().SetModified(false);
        // The recorded messages pile up over the cases, so the number seen so far marks where the
        // messages of this case begin.
        const qsizetype told = home.ui.messages().size();
        // An answer is queued just for the refused texts. That none is pending afterwards proves
        // that the message box was shown and used it.
        if (!c.taken)
            home.ui.reply(mrOk);
        Go(0, 2);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QLineEdit *editor = grid->InplaceEditor();
        ASSERT_TRUE(editor);
        // The text is set in one go, so the check tested here is the one made on Enter and not a
        // filter on single keys.
        editor->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(home.ui.pendingReplies(), 0);
        EXPECT_EQ(cells().Cell(0, 2), c.taken ? QString::fromLatin1(c.typed) : QStringLiteral("3"));
        EXPECT_EQ(cells().Modified(), c.taken);
        const QStringList messages = home.ui.messages().mid(told);
        if (c.taken) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages.size(), 1);
            // The message has to quote the refused text, so the user can see what was wrong with
            // it.
            EXPECT_TRUE(messages.first().contains(QString::fromLatin1(c.typed))) << messages.first().toStdString();
        }
    }
}

TEST_F(BaseGridTest, EscapeRestoresTheTextAndClosesTheEditor)
{
    cells().SetCell(1, 2, QStringLiteral("abc"));
    Go(1, 2);
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QLineEdit *editor = grid->InplaceEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    // The keys change the editor's text first; Escape on an untouched editor would not show that
    // the typing is thrown away.
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->InplaceEditor());
    EXPECT_EQ(cells().Cell(1, 2), QStringLiteral("abc"));
    EXPECT_FALSE(cells().Modified());
}

TEST_F(BaseGridTest, TabMovesBetweenCellsAndNeverLeavesTheGrid)
{
    // A control after the grid in the focus chain.
    QLineEdit neighbour(grid.get());
    neighbour.show();
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    Go(1, 2);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Column 3 of row 5 is the last cell, where a plain Qt view could pass Tab on to the next
    // widget. The neighbour above gives the focus somewhere to go, so keeping it is a real result.
    Go(3, 5);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_TRUE(grid->hasFocus());

    // From an open editor too: the text is kept and the next cell is current.
    Go(1, 3);
    QTest::keyClick(grid.get(), Qt::Key_4);
    ASSERT_TRUE(grid->InplaceEditor());
    // The key goes to the open editor, not to the grid. The editor must commit its "4" and the
    // grid then moves on from column 1 to column 2.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
    EXPECT_EQ(cells().Cell(1, 3), QStringLiteral("4"));
    EXPECT_EQ(grid->currentIndex().column(), 2);
}

TEST_F(BaseGridTest, SpaceAndClicksToggleBooleanCells)
{
    cells().SetColTypes(1, ctBoolean);
    cells().SetCell(1, 1, QStringLiteral("yes"));
    cells().SetCell(1, 2, QStringLiteral("1"));
    Go(1, 1);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    // A text that is no number is not taken as ticked when it is toggled: "yes" becomes "1", and
    // not "0", although such a cell is drawn ticked.
    EXPECT_EQ(cells().Cell(1, 1), QStringLiteral("1"));
    Go(1, 2);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(cells().Cell(1, 2), QStringLiteral("0"));
    EXPECT_TRUE(cells().Modified());

    // A click on the cell toggles it as the space bar does, here from "0" back to "1".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(cells().Cell(1, 2), QStringLiteral("1"));
}

TEST_F(BaseGridTest, DoubleClickOpensTheEditorWithoutTheViewsSignal)
{
    cells().SetCell(2, 3, QStringLiteral("text"));
    // The spy is attached before the clicks, as it records just the signals sent after it was
    // made.
    QSignalSpy doubleClicked(grid.get(), &QAbstractItemView::doubleClicked);
    const QPoint at = CellCentre(2, 3);
    // A single click comes before the double click, as it does with a real mouse, so the cell is
    // already current when the editor opens.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(grid->InplaceEditor());
    EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("text"));
    EXPECT_EQ(grid->GridMode(), rgmEdit);
    EXPECT_EQ(doubleClicked.count(), 0);
}

TEST_F(BaseGridTest, DraggingOutOfAnEditedCellSelectsARange)
{
    Go(1, 1);
    // The drag has to begin in edit mode, since the point of the test is that leaving the cell
    // with the button held ends editing and starts a selection.
    grid->SetGridMode(rgmEdit);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    // The move is built by hand to carry the held left button in its buttons argument. Its button
    // argument is NoButton, because a move is not caused by pressing one; without the held button
    // the grid would see hovering, not dragging.
    QMouseEvent move(QEvent::MouseMove, QPointF(CellCentre(2, 3)),
                     grid->viewport()->mapToGlobal(QPointF(CellCentre(2, 3))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
    EXPECT_EQ(grid->GridMode(), rgmSelection);
    EXPECT_EQ(cells().Selection(), (TGridRect{1, 1, 2, 3}));
}

TEST_F(BaseGridTest, MovingIntoTheLastRowAddsOneWhenAsked)
{
    cells().AutoRowAdd = true;
    // Of 6 rows the last is row 5, so going down from row 4 enters it. One row is added, making 7
    // in both the stored grid and the model, and the current cell stays in row 5 with an empty row
    // below it.
    Go(1, 4);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(cells().RowCount(), 7);
    EXPECT_EQ(grid->Model().rowCount(), 7);
    EXPECT_EQ(grid->currentIndex().row(), 5);
}

TEST_F(BaseGridTest, DeleteClearsTheSelectedBlock)
{
    cells().SetCell(1, 1, QStringLiteral("a"));
    cells().SetCell(2, 2, QStringLiteral("b"));
    cells().SetSelection({1, 1, 2, 2});
    // The selection was set on the stored grid, so it is passed on to the view before the key is
    // pressed.
    grid->ShowGridSelection();
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    EXPECT_TRUE(cells().Cell(1, 1).isEmpty());
    EXPECT_TRUE(cells().Cell(2, 2).isEmpty());
    EXPECT_TRUE(cells().Modified());
}

TEST_F(BaseGridTest, TheModelTellsSingleChangesWithoutAReset)
{
    // The spies are set up before the first change, and the order of the three changes matters for
    // the numbers checked below.
    QSignalSpy resets(&grid->Model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&grid->Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&grid->Model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&grid->Model(), &QAbstractItemModel::rowsRemoved);
    cells().SetCell(2, 3, QStringLiteral("x"));
    cells().InsertRows(2, 3);
    cells().DeleteRows(1, 1);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    // The change was in column 2 of row 3, which the model calls index(3, 2). The recorded index
    // is a plain QModelIndex that does not follow the later row changes, so it still says row 3.
    EXPECT_EQ(changed[0][0].toModelIndex(), grid->Model().index(3, 2));
    ASSERT_EQ(inserted.count(), 1);
    // Arguments 1 and 2 of the signal are the first and last new row: three rows inserted at row 2
    // are rows 2 to 4.
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(inserted[0][2].toInt(), 4);
    EXPECT_EQ(removed.count(), 1);
    // 6 rows, plus 3 inserted, minus 1 deleted.
    EXPECT_EQ(grid->Model().rowCount(), 8);
}

TEST_F(BaseGridTest, TheTitleRowIsTheHeader)
{
    cells().SetCell(1, 0, QStringLiteral("Depth"));
    EXPECT_EQ(grid->Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Depth"));
    // The titles stay in row 0 of the model, so row numbers in the model and the stored grid
    // agree. The view hides that row, shows its texts in the header, and lets nobody edit them in
    // place.
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_FALSE(grid->isRowHidden(1));
    EXPECT_FALSE(grid->Model().flags(grid->Model().index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(BaseGridTest, KeywordsGoOnlyIntoKeywordCells)
{
    cells().SetColTypes(2, ctKeyword);
    Go(1, 1);
    // A keyword sent while an ordinary column is current must be ignored entirely, including the
    // Modified flag. The same call works once a keyword cell is current.
    grid->KeywordSelected(QStringLiteral("SAND"));
    EXPECT_TRUE(cells().Cell(1, 1).isEmpty());
    EXPECT_FALSE(cells().Modified());
    Go(2, 1);
    grid->KeywordSelected(QStringLiteral("SAND"));
    EXPECT_EQ(cells().Cell(2, 1), QStringLiteral("SAND"));
    EXPECT_TRUE(cells().Modified());
}

TEST_F(BaseGridTest, TheKeywordPickerOpensBesideTheCellAndEscClosesIt)
{
    ShippedLibraries libraries;
    grid->move(0, 0);
    cells().SetColTypes(2, ctKeyword);
    cells().SetCell(2, 3, QStringLiteral("Sandstone"));
    const QPoint at = CellCentre(2, 3);
    const QRect cellRect = grid->visualRect(grid->Model().index(3, 2));
    // The picker is a window of its own with its geometry in screen coordinates, so the cell's
    // rectangle is moved from the viewport to the screen before the two are compared.
    const QRect cell(grid->viewport()->mapToGlobal(cellRect.topLeft()), cellRect.size());
    // One picker is shared, so the second round meets the same window again and it has to open
    // anew after having been closed with Esc.
    TfrmKeySelect &picker = SharedKeywordPicker();

    // Esc where the user's keys go: in the picker, or still in the grid.
    const std::pair<const char *, std::function<QWidget *()>> presses[] = {
        {"in the grid", [&]() -> QWidget * { return grid.get(); }},
        {"in the picker", [&]() -> QWidget * { return picker.lbKeywords(); }},
    };
    for (const auto &[where, target] : presses) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(picker.isVisible()) << where;
        // The picker must open with the cell's present keyword already chosen.
        EXPECT_EQ(picker.SelectedKeyword(), QStringLiteral("Sandstone")) << where;
        EXPECT_FALSE(picker.frameGeometry().intersects(cell)) << where << ": the picker covers the cell being edited";
        QTest::keyClick(target(), Qt::Key_Escape);
        EXPECT_FALSE(picker.isVisible()) << where;
    }
}

TEST_F(BaseGridTest, ColourCellsAreEditedInTheColourDialog)
{
    cells().SetColTypes(1, ctColor);
    cells().SetCell(1, 1, QStringLiteral("255"));
    Go(1, 1);
    // EditCell waits for the modal colour dialog, so the runner has to be ready beforehand. A
    // dialog of another kind is reported as a failure, and the test of the pointer keeps that from
    // crashing the run.
    ScopedDialogRunner user([](QDialog &dialog) {
        auto *colors = qobject_cast<QColorDialog *>(&dialog);
        EXPECT_TRUE(colors);
        if (colors)
            colors->setCurrentColor(QColor(0, 0, 255));
        return int(QDialog::Accepted);
    });
    grid->EditCell();
    // The cell stores the colour as a decimal number with blue in the highest of three bytes, so
    // pure blue is 0xFF0000, written "16711680".
    EXPECT_EQ(cells().Cell(1, 1), QString::number(0xFF0000));
    EXPECT_TRUE(cells().Modified());
}

TEST_F(BaseGridTest, OptimizeColFitsTheWidestTextOrKeepsTheDefaultWidth)
{
    const QString wide = QStringLiteral("A rather long description of a sample");
    cells().SetCell(1, 0, QStringLiteral("Name"));
    cells().SetCell(1, 3, wide);
    cells().SetCell(2, 2, QStringLiteral("ab"));
    grid->OptimizeCol(1);
    grid->OptimizeCol(2);
    // The width is that of the longest text in the column, found here in row 3 and not in the
    // title, plus 4 pixels. Column 2 holds just "ab", which needs less than the default, so it
    // keeps the default width.
    EXPECT_EQ(cells().ColWidth(1), QFontMetrics(grid->font()).horizontalAdvance(wide) + 4);
    EXPECT_EQ(grid->columnWidth(1), cells().ColWidth(1));
    EXPECT_EQ(cells().ColWidth(2), cells().DefaultColWidth());
}

TEST(BaseGridPictures, PicturesInTheDefaultFolderKeepOnlyTheirName)
{
    struct Case {
        QString path;
        QString defaultDir;
        QString stored;
    };
    // The folder is matched without regard to case or to a closing slash. A picture in a subfolder
    // keeps its full path, as its name alone would not lead back to it, and so does any picture
    // when no default folder is set.
    const Case cases[] = {
        {QStringLiteral("/data/logs/a.png"), QStringLiteral("/data/logs"), QStringLiteral("a.png")},
        {QStringLiteral("/data/logs/a.png"), QStringLiteral("/DATA/Logs/"), QStringLiteral("a.png")},
        {QStringLiteral("/data/other/a.png"), QStringLiteral("/data/logs"), QStringLiteral("/data/other/a.png")},
        {QStringLiteral("/data/logs/sub/a.png"), QStringLiteral("/data/logs"), QStringLiteral("/data/logs/sub/a.png")},
        {QStringLiteral("/data/logs/a.png"), QString(), QStringLiteral("/data/logs/a.png")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TBaseGrid::PictureCellText(c.path, c.defaultDir), c.stored) << c.path.toStdString();
}

TEST_F(BaseGridTest, TheEditActionsWorkOnTheFocusedGrid)
{
    const std::vector<TGridEditAction *> actions = CreateGridEditActions(grid.get());
    // Finds an action by its kind, so the test does not depend on the order of the list. It gives
    // a null pointer for a kind that was not created.
    auto action = [&](TGridEditKind kind) {
        for (TGridEditAction *a : actions)
            if (a->Kind() == kind)
                return a;
        return static_cast<TGridEditAction *>(nullptr);
    };
    ASSERT_EQ(actions.size(), 7u);
    EXPECT_EQ(action(TGridEditKind::Redo)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(action(TGridEditKind::Cut)->text(), QStringLiteral("Cu&t"));
    EXPECT_EQ(action(TGridEditKind::SelectAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

    cells().SetCell(0, 1, QStringLiteral("1"));
    cells().SetCell(1, 1, QStringLiteral("2"));
    action(TGridEditKind::SelectAll)->ExecuteTarget(grid.get());
    // Column 0 is part of the selection here, while title row 0 is left out.
    EXPECT_EQ(cells().Selection(), (TGridRect{0, 1, 3, 5}));
    cells().SetSelection({0, 1, 1, 1});
    action(TGridEditKind::Copy)->ExecuteTarget(grid.get());
    // One copied row goes to the clipboard with a tab between the cells and a closing line end.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t2\r\n"));

    QApplication::clipboard()->setText(QStringLiteral("<q>"));
    cells().SetCurrent({2, 2});
    action(TGridEditKind::Paste)->ExecuteTarget(grid.get());
    // The paste action applies the escaping rules, so the unknown tag is stored as visible text
    // and not as markup.
    EXPECT_EQ(cells().Cell(2, 2), QStringLiteral("&lt;q&gt;"));

    // The grid was just changed by the paste, yet the undo action stays disabled when a grid is
    // its target.
    action(TGridEditKind::Undo)->UpdateTarget(grid.get());
    EXPECT_FALSE(action(TGridEditKind::Undo)->isEnabled());
}

// The data editor leaves Control empty, so its actions serve whatever edit or
// grid has the focus; an action given a control serves that one only, and
// any focused edit or grid again once the control is gone.
TEST_F(BaseGridTest, AnEditActionGivenAControlServesThatControlOnlyWhileItLives)
{
    TGridEditAction copy(TGridEditKind::Copy);
    // The checks below rely on the grid having the focus, since an action without a control serves
    // whatever is focused.
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_TRUE(copy.HandlesTarget(grid.get()));

    auto other = std::make_unique<QLineEdit>();
    copy.SetControl(other.get());
    EXPECT_FALSE(copy.HandlesTarget(grid.get()));
    // The grid still has the focus, but the action is tied to the line edit, so updating it from
    // the focus has to disable it.
    copy.UpdateFromFocus();
    EXPECT_FALSE(copy.isEnabled());

    copy.SetControl(grid.get());
    EXPECT_TRUE(copy.HandlesTarget(grid.get()));

    copy.SetControl(other.get());
    // Destroying the line edit must clear the action's control, so that no dangling pointer is
    // left and the action serves the grid again.
    other.reset();
    EXPECT_EQ(copy.Control(), nullptr);
    EXPECT_TRUE(copy.HandlesTarget(grid.get()));
}

}  // namespace
