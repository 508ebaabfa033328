/*
 * Exercises the item list below the design as a user and as the controller would drive it. The
 * controller writes its rows into the view's EntList, and Refresh brings them into the table, so
 * tests that change items or the selection behind the view call Refresh before looking. In the
 * other direction, clicks and the arrow buttons change the selected row and report the item
 * through callbacks. Sorting, folding and column widths are checked on the same widget.
 */
#include "design/DesignTestSupport.h"
#include "designer/ui/DesignItemView.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class DesignItemViewTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        view = std::make_unique<TDesignItemView>();
        view->resize(600, 200);
        c = std::make_unique<TldController>(&view->EntList());
        // Collects the items reported as selected, so a test can check both which item was
        // reported and how often.
        view->OnRowSelected = [this](TldBase *item) { selected.push_back(item); };
    }

    // Rectangles named and placed as given (left edges in inches), rows listed.
    void AddItems(std::initializer_list<std::pair<const char *, int>> items)
    {
        for (const auto &[name, left] : items) {
            // Positions are in thousandths of an inch: a left of 250 is listed as 0.25.
            auto &item = AddItem<TldRectangle>(*c, liHeader1, {left, 0, left + 500, 500});
            item.EntName = QString::fromLatin1(name);
            // The name is set after the item was added, so its row has to be written again before
            // Refresh shows it.
            item.UpdateEntList();
        }
        view->Refresh();
    }

    // Row and column must already be filled, since QTableWidget returns null for a cell without an
    // item.
    QString Cell(int row, int column) const { return view->List()->item(row, column)->text(); }

    // The controller holds a pointer to the view's EntList, so the view is declared first: members
    // are destroyed in reverse order, and the controller goes before the list it uses.
    std::unique_ptr<TDesignItemView> view;
    std::unique_ptr<TldController> c;
    std::vector<TldBase *> selected;
};

TEST_F(DesignItemViewTest, ShowsTheControllersRowsInItsColumns)
{
    QTableWidget *list = view->List();
    QStringList captions;
    for (int column = 0; column < list->columnCount(); ++column)
        captions << list->horizontalHeaderItem(column)->text();
    EXPECT_EQ(captions.join(u'|'), QStringLiteral("Name|Item Type|Location|Left|Top|Right|Bottom"));
    EXPECT_EQ(list->toolTip(), QStringLiteral("Double click to edit and Alt+Up/Down to navigate."));
    EXPECT_EQ(view->DownButton()->toolTip(), QStringLiteral("Alt+Down Arrow"));
    EXPECT_EQ(view->UpButton()->toolTip(), QStringLiteral("Alt+Up Arrow"));
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    AddItems({{"Frame", 1000}, {"Box", 250}});
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Frame"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Header 1"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("0.25"));

    // The controller deletes one and moves the other; Refresh shows it.
    c->OList->Remove((*c->OList)[0]);
    (*c->OList)[0]->OffsetPosition({96, 0});
    (*c->OList)[0]->UpdateEntList();
    // With Frame removed, index 0 is Box. Its shift of 96 pixels is one inch, which takes Left
    // from 0.25 to 1.25.
    view->Refresh();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Box"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("1.25"));
}

TEST_F(DesignItemViewTest, UpAndDownStepThroughTheRows)
{
    AddItems({{"A", 0}, {"B", 100}, {"C", 200}});
    const struct {
        // -1 stands for no selected row, here and in the expected result.
        int from;
        bool down;
        int to;
        // Whether OnRowSelected is expected; a step that stays on its row must not report it
        // again.
        bool raised;
    } cases[] = {
        {-1, true, 0, true},                           // none selected: Down selects the first
        {-1, false, -1, false}, {0, false, 0, false},  // Up on the first row stays
        {2, true, 2, false},                           // Down on the last row stays
        {1, true, 2, true},     {1, false, 0, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << (k.down ? " down" : " up"));
        // The starting row is set directly in the list, then shown by Refresh, so no button or
        // click is involved in getting there.
        view->EntList().Selected = k.from;
        view->Refresh();
        // Drops anything reported while setting up, so that only the click is counted.
        selected.clear();
        (k.down ? view->DownButton() : view->UpButton())->click();
        EXPECT_EQ(view->SelectedRow(), k.to);
        // An assertion rather than an expectation, because front() below needs an element.
        ASSERT_EQ(selected.size(), k.raised ? 1u : 0u);
        if (k.raised) {
            EXPECT_EQ(selected.front(), view->EntList().Rows[size_t(k.to)].Data);
        }
        if (k.to >= 0) {
            EXPECT_EQ(view->List()->currentRow(), k.to);
        }
    }
}

TEST_F(DesignItemViewTest, ControllerSelectionShowsWithoutEvents)
{
    AddItems({{"A", 0}, {"B", 100}});
    // The selection comes from the controller here. Refresh must show it without raising
    // OnRowSelected, or an owner would be told of a change it made itself.
    c->SelectItem((*c->OList)[1]);
    view->Refresh();
    EXPECT_EQ(view->List()->currentRow(), 1);
    EXPECT_TRUE(view->List()->item(1, 0)->isSelected());
    EXPECT_TRUE(selected.empty());
}

TEST_F(DesignItemViewTest, UserClicksSelectAndEdit)
{
    AddItems({{"A", 0}, {"B", 100}});
    // The window is shown so that the rows are laid out and the click position below is a real
    // one.
    view->show();
    std::vector<TldBase *> clicked;
    int edits = 0;
    view->OnRowClicked = [&](TldBase *item) { clicked.push_back(item); };
    view->OnRowDoubleClicked = [&] { ++edits; };
    QTableWidget *list = view->List();
    // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport and
    // not to the table.
    const QPoint atB = list->visualItemRect(list->item(1, 0)).center();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, atB);
    EXPECT_EQ(view->SelectedRow(), 1);
    // One click raises both callbacks, once each and with the same item.
    EXPECT_EQ(selected, (std::vector<TldBase *>{(*c->OList)[1]}));
    EXPECT_EQ(clicked, (std::vector<TldBase *>{(*c->OList)[1]}));

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, atB);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(list->findChild<QLineEdit *>(), nullptr);  // no in-place editor
}

TEST_F(DesignItemViewTest, HeaderClickSortsAndKeepsTheSelectedItem)
{
    // C and b share a left edge and differ in case, so the order of the tie shows how names are
    // compared.
    AddItems({{"a", 2000}, {"C", 1000}, {"b", 1000}});
    view->SelectRow(0);  // "a"
    TldBase *a = (*c->OList)[0];
    QHeaderView *header = view->List()->horizontalHeader();

    // The point lies 5 pixels inside the Left column's header, halfway down, in the header
    // viewport's coordinates.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    EXPECT_EQ(view->SortState().SortColumn, 3);
    // Ascending by Left: b and C at 1.00, then a at 2.00. The tie goes by name without regard to
    // case, since C would otherwise precede b.
    EXPECT_EQ(Cell(0, 0) + Cell(1, 0) + Cell(2, 0), QStringLiteral("bCa"));
    // The selection belongs to the item and not to the row number: a moves from row 0 to row 2 and
    // stays selected.
    EXPECT_EQ(view->EntList().Rows[size_t(view->SelectedRow())].Data, a);
    EXPECT_EQ(view->List()->currentRow(), 2);

    view->ColumnClicked(3);
    // The second click on the column reverses the positions but not the tie, so b still precedes
    // C.
    EXPECT_EQ(Cell(0, 0) + Cell(1, 0) + Cell(2, 0), QStringLiteral("abC"));
    EXPECT_EQ(view->SortState().ArrowOf(3), TSortArrow::Up);
}

TEST_F(DesignItemViewTest, BoxFoldsTheListToItsStrip)
{
    // Without a shown window, isVisible would be false for the list even when expanded.
    view->show();
    int layouts = 0;
    view->OnLayoutChanged = [&] { ++layouts; };
    EXPECT_TRUE(view->Expanded());
    EXPECT_EQ(view->sizeHint().height(), TDesignItemView::kExpandedHeight);

    view->ShowBox()->click();
    EXPECT_FALSE(view->Expanded());
    EXPECT_FALSE(view->List()->isVisible());
    EXPECT_EQ(view->sizeHint().height(), view->HeaderStrip()->sizeHint().height());
    // The maximum height is capped as well as the hint, so a surrounding layout cannot stretch the
    // folded view.
    EXPECT_LE(view->maximumHeight(), view->HeaderStrip()->sizeHint().height());
    EXPECT_GE(layouts, 1);

    view->SetExpanded(true);
    // Expanding from code must tick the box too, keeping both ways of folding in step.
    EXPECT_TRUE(view->ShowBox()->isChecked());
    EXPECT_TRUE(view->List()->isVisible());
    EXPECT_EQ(view->sizeHint().height(), TDesignItemView::kExpandedHeight);
}

// Widths kept from a narrower list never cut a row's texts, whether they
// come before the rows or after them.
TEST_F(DesignItemViewTest, ColumnsShowWholeTexts)
{
    QTableWidget *list = view->List();
    // 30 pixels is too narrow for the texts, so the columns pass only if the view widens them
    // itself.
    const std::array<int, kEntListColumns> narrow{30, 30, 30, 30, 30, 30, 30};
    view->SetColumnWidths(narrow);
    AddItems({{"Frame", 1000}});
    // Text width in the list's font plus 6 pixels of room.
    const auto fits = [&](int column) {
        return list->columnWidth(column) >= list->fontMetrics().horizontalAdvance(Cell(0, column)) + 6;
    };
    for (int column = 0; column < kEntListColumns; ++column)
        EXPECT_TRUE(fits(column)) << Cell(0, column).toStdString();
    view->SetColumnWidths(narrow);
    EXPECT_TRUE(fits(1)) << "after the settings' widths";
}

TEST_F(DesignItemViewTest, ColumnWidthsRoundTrip)
{
    // There are no rows here, so no text can force a column wider than it was set.
    const std::array<int, kEntListColumns> widths{120, 90, 80, 50, 51, 52, 53};
    view->SetColumnWidths(widths);
    EXPECT_EQ(view->ColumnWidths(), widths);
}

}  // namespace
