/*
 * Checks how selected design items are lined up, spaced and snapped, using real items on a
 * controller's surfaces. A test places rectangles by their control bounds, selects them in a
 * chosen order, runs one alignment call, then compares bounds, undo records and list rows.
 * Selection order matters because edge alignment takes the first selected item as its reference,
 * while spacing and snapping go by position. Calls that cannot apply must return false and leave
 * the undo list empty.
 */
#include "design/DesignTestSupport.h"
#include "designer/DesignAlign.h"

namespace {

class DesignAlignTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
    }

    // A header rectangle whose control bounds (drawing rectangle plus the
    // handles) are `bounds`, in surface pixels.
    TldBase &Box(TRect bounds, TLocId section = liHeader1)
    {
        auto &item = AddItem<TldRectangle>(*c, section, {0, 0, 0, 0});
        // The handles add g pixels on each side of the drawing rectangle, so it is inset by g here
        // for BoundsRect to come out as the bounds asked for. The check below stops a change in
        // handle size from silently shifting the expected numbers of the tests.
        const int g = GrabSize().GSize();
        item.ResetBounds({bounds.Left + g, bounds.Top + g, bounds.Right - g, bounds.Bottom - g});
        item.UpdateEntList();
        EXPECT_EQ(item.BoundsRect(), bounds);
        return item;
    }

    // The order of the list is the order of selection, so the first pointer becomes the reference
    // for edge alignment.
    void Select(std::initializer_list<TldBase *> items)
    {
        c->Selected->Clear();
        for (TldBase *item : items)
            c->Selected->Add(item);
    }

    // Index 2 is the Left column, since the item's name is not counted among the sub-items. The
    // item must already have a row, because the result of Find indexes Rows directly.
    QString LeftText(TldBase &item) { return listView.Rows[size_t(listView.Find(&item))].SubItems.value(2); }

    std::unique_ptr<TldController> c;
};

TEST_F(DesignAlignTest, EdgesAlignToTheFirstSelected)
{
    const struct {
        TAlignKind kind;
        int (*edge)(const TRect &);
        bool horizontal;
    } cases[] = {
        {akLeft, [](const TRect &r) { return r.Left; }, true},
        {akTop, [](const TRect &r) { return r.Top; }, false},
        {akRight, [](const TRect &r) { return r.Right; }, true},
        {akBottom, [](const TRect &r) { return r.Bottom; }, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(int(k.kind));
        // Each kind starts from an empty design at the original positions, so one case's moves
        // cannot feed the next.
        c->OList->Clear();
        TldBase &a = Box({10, 20, 60, 50});
        TldBase &b = Box({100, 80, 200, 140});  // the reference: selected first
        TldBase &d = Box({30, 200, 50, 230});
        // b is created second but selected first, which tells selection order apart from creation
        // order. With akLeft, a goes from {10, 20, 60, 50} to {100, 20, 150, 50}; with akBottom it
        // goes to {10, 110, 60, 140}.
        Select({&b, &a, &d});
        const TRect before[] = {a.BoundsRect(), d.BoundsRect()};

        ASSERT_TRUE(AlignEdges(*c, k.kind, {}));

        EXPECT_EQ(b.BoundsRect(), (TRect{100, 80, 200, 140}));
        const TRect after[] = {a.BoundsRect(), d.BoundsRect()};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(k.edge(after[i]), k.edge(b.BoundsRect()));
            // Moved, not resized, and only along the edge's axis.
            EXPECT_EQ(after[i].Width(), before[i].Width());
            EXPECT_EQ(after[i].Height(), before[i].Height());
            EXPECT_EQ(k.horizontal ? after[i].Top : after[i].Left, k.horizontal ? before[i].Top : before[i].Left);
        }
    }
}

TEST_F(DesignAlignTest, AlignRightTakesTheFirstSelectedAsReference)
{
    TldBase &a = Box({0, 0, 50, 40});
    TldBase &b = Box({100, 60, 180, 90});
    Select({&b, &a});
    ASSERT_TRUE(AlignSelected(*c, akRight, {}, 0, 96));
    // The right edge moves to 180 and the width of 50 is kept, so Left becomes 180 - 50 = 130.
    EXPECT_EQ(a.BoundsRect(), (TRect{130, 0, 180, 40}));
    EXPECT_EQ(b.BoundsRect(), (TRect{100, 60, 180, 90}));
}

TEST_F(DesignAlignTest, OneUndoRecordRestoresEveryMovedItemAndRowsFollow)
{
    TldBase &a = Box({0, 0, 50, 40});
    TldBase &b = Box({100, 60, 180, 90});
    TldBase &d = Box({300, 60, 380, 90});
    Select({&a, &b, &d});
    const QString leftBefore = LeftText(d);
    const TRect bBefore = b.Location, dBefore = d.Location;

    ASSERT_TRUE(AlignEdges(*c, akLeft, {}));

    ASSERT_EQ(c->Undo->Count(), 1);
    EXPECT_EQ(c->Undo->At(0).UndoAction, uModify);
    // Only b and d are recorded; a is the reference and does not move.
    EXPECT_EQ(c->Undo->At(0).ItemList.size(), 2u);
    EXPECT_NE(LeftText(d), leftBefore);
    EXPECT_EQ(LeftText(d), LeftText(a));

    c->PopUndo();
    // The items are read back through the list rather than through b and d, so the check does not
    // depend on undo keeping the same objects.
    EXPECT_EQ(c->OList->operator[](1)->Location, bBefore);
    EXPECT_EQ(c->OList->operator[](2)->Location, dBefore);
}

TEST_F(DesignAlignTest, FewerThanTwoSelectedDoesNothing)
{
    TldBase &a = Box({0, 0, 50, 40});
    Select({&a});
    // Two edge kinds, one spacing kind and one snap kind: a single item has nothing to be aligned
    // with in any of them.
    for (TAlignKind kind : {akLeft, akBottom, akHorzSpacing, akVertSnap})
        EXPECT_FALSE(AlignSelected(*c, kind, {}, 125, 96)) << int(kind);
    EXPECT_EQ(c->Undo->Count(), 0);
}

TEST_F(DesignAlignTest, SpacingSharesTheDistanceBetweenTheOuterItems)
{
    TldBase &left = Box({0, 0, 40, 30});
    TldBase &middle = Box({10, 50, 30, 80});
    TldBase &right = Box({100, 10, 120, 40});
    Select({&right, &middle, &left});  // any selection order

    ASSERT_TRUE(SpaceOrSnapSelected(*c, akHorzSpacing, 0, 96));

    EXPECT_EQ(left.BoundsRect().Left, 0);
    // The left edges are spaced evenly, not the gaps: the outer ones lie at 0 and 100, so the
    // middle one goes to 50. The gaps are then 10 and 30 pixels. Top stays at 50.
    EXPECT_EQ(middle.BoundsRect(), (TRect{50, 50, 70, 80}));
    EXPECT_EQ(right.BoundsRect().Left, 100);
    ASSERT_EQ(c->Undo->Count(), 1);
    // The outer items stay where they are, so the record holds the middle one alone.
    EXPECT_EQ(c->Undo->At(0).ItemList.size(), 1u);
}

TEST_F(DesignAlignTest, SpacingNeedsThreeItems)
{
    TldBase &a = Box({0, 0, 40, 30});
    TldBase &b = Box({10, 50, 30, 80});
    Select({&a, &b});
    EXPECT_FALSE(SpaceOrSnapSelected(*c, akHorzSpacing, 0, 96));
    EXPECT_FALSE(SpaceOrSnapSelected(*c, akVertSpacing, 0, 96));
    EXPECT_EQ(b.BoundsRect(), (TRect{10, 50, 30, 80}));
    EXPECT_EQ(c->Undo->Count(), 0);
}

TEST_F(DesignAlignTest, SnapLeavesTheSnapMarginBetweenTheDrawnItems)
{
    const int margin = 125;  // design units: 12 pixels at 96 ppi
    const struct {
        TAlignKind kind;
        bool horizontal;
    } cases[] = {{akHorzSnap, true}, {akVertSnap, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(int(k.kind));
        c->OList->Clear();
        TldBase &second = Box({200, 150, 260, 190});
        TldBase &first = Box({10, 20, 60, 50});
        TldBase &third = Box({400, 300, 420, 310});
        // Selected in reverse of their positions: the leftmost or topmost item must still be the
        // one that stays put.
        Select({&third, &second, &first});

        ASSERT_TRUE(SpaceOrSnapSelected(*c, k.kind, margin, 96));

        // Measured between screen bounds, because BoundsRect also takes in the handles and would
        // show a smaller gap.
        const auto gap = [&](const TldBase &x, const TldBase &y) {
            const TRect rx = x.GetScreenBounds(), ry = y.GetScreenBounds();
            return k.horizontal ? ry.Left - rx.Right : ry.Top - rx.Bottom;
        };
        EXPECT_EQ(first.BoundsRect(), (TRect{10, 20, 60, 50}));
        EXPECT_EQ(gap(first, second), 12);
        // The third item is placed from the second one's new position, so the margins chain along
        // the row.
        EXPECT_EQ(gap(second, third), 12);
    }
}

TEST_F(DesignAlignTest, SortingByPositionKeepsTiesInSelectionOrder)
{
    TldBase &a = Box({50, 0, 60, 10});
    TldBase &b = Box({20, 30, 60, 40});
    TldBase &d = Box({50, 30, 60, 40});
    TldBase &e = Box({20, 5, 60, 10});
    Select({&d, &a, &e, &b});
    // e and b share Left 20, d and a share Left 50; each pair stays as selected. By Top, the tie
    // is d and b at 30.
    EXPECT_EQ(SortSelectedByPosition(*c, true), (std::vector<TldBase *>{&e, &b, &d, &a}));
    EXPECT_EQ(SortSelectedByPosition(*c, false), (std::vector<TldBase *>{&a, &e, &d, &b}));
    // The selection keeps its order.
    EXPECT_EQ((*c->Selected)[0], &d);
}

TEST_F(DesignAlignTest, TextsKeepTheirAnchorInTheirBounds)
{
    // The scroll offset must not leak into the result: the same bounds are expected with and
    // without it.
    for (TPoint scroll : {TPoint{0, 0}, TPoint{30, 40}}) {
        SCOPED_TRACE(scroll.X);
        c->OList->Clear();
        TldBase &reference = Box({40, 100, 200, 160});
        auto &text = AddItem<TldStaticText>(*c, liHeader1, {1000, 300, 1000, 300});
        text.Text = QStringLiteral("Borehole");
        text.TextAlign = 1;  // centred on its anchor
        // A centred text's anchor is not on its left edge, so aligning has to bring the edge of
        // the bounds to 40 and carry the anchor along at the same place within them.
        const TPoint anchor = text.GetLocalPoint();
        const TRect before = text.BoundsRect();
        Select({&reference, &text});

        ASSERT_TRUE(AlignEdges(*c, akLeft, scroll));

        EXPECT_EQ(text.BoundsRect().Left, 40);
        EXPECT_EQ(text.BoundsRect().Top, before.Top);
        EXPECT_EQ(text.GetLocalPoint(), anchor);
    }
}

}  // namespace
