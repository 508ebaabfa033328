// Undo and redo of design edits: every kind of action undone and redone back
// to the exact design it came from (fields, places, stacking order and item
// identities), and the history's own rules.

#include "DesignTestSupport.h"

#include <functional>

namespace {

class UndoRedoTest : public DesignTest {
public:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
        items.clear();
        for (int i = 0; i < 6; ++i) {
            auto &item = AddItem<TldRectangle>(*c, liHeader1, {i * 1000, 0, i * 1000 + 500, 500});
            item.ldPen.Width = i;
            items.push_back(&item);
        }
        column = &AddItem<TestColumn>(*c, liBody, {1000, 0, 2000, 0});
        c->SetCurrentSurface(c->Surface(liHeader1));
    }
    void TearDown() override { c.reset(); }

    // Everything an undo must bring back: the document (fields, places and
    // the stacking order of every section), the design list's order with the
    // items' identities, and the item list.
    struct State {
        QByteArray document;
        std::vector<uint64_t> ids;
        size_t rows = 0;
        bool operator==(const State &) const = default;
    };
    State Capture()
    {
        State state{c->BuildDocument().toBytes(), {}, listView.Rows.size()};
        for (TldBase *item : *c->OList)
            state.ids.push_back(item->Id());
        return state;
    }

    void Select(std::initializer_list<int> indexes)
    {
        c->Selected->Clear();
        for (int i : indexes)
            c->Selected->Add(items[size_t(i)]);
    }
    void Drag(TldBase &item, int dx, int dy, TPoint from)
    {
        ticks += 1000;
        c->MouseDown(item, mbLeft, 0, from);
        c->MouseMove(item, 0, {from.X + dx, from.Y + dy});
        c->MouseUp(item, mbLeft, 0, {from.X + dx, from.Y + dy});
    }

    std::unique_ptr<TldController> c;
    std::vector<TldBase *> items;
    TldBase *column = nullptr;
};

struct UndoCase {
    const char *name;
    std::function<void(UndoRedoTest &)> act;
};

class UndoRedoScenarios : public UndoRedoTest {
public:
    void Run(const UndoCase &u)
    {
        SCOPED_TRACE(u.name);
        const State before = Capture();
        u.act(*this);
        const State after = Capture();
        ASSERT_NE(after, before) << "the action changed nothing";
        ASSERT_EQ(c->Undo->Count(), 1);

        c->PopUndo();
        EXPECT_EQ(Capture(), before) << "undo";
        EXPECT_TRUE(c->Undo->IsEmpty());
        EXPECT_EQ(c->Redo->Count(), 1);

        c->PopRedo();
        EXPECT_EQ(Capture(), after) << "redo";
        EXPECT_EQ(c->Undo->Count(), 1);

        c->PopUndo();
        EXPECT_EQ(Capture(), before) << "undo after redo";
    }
};

TEST_F(UndoRedoScenarios, EveryActionUndoesAndRedoesExactly)
{
    const UndoCase cases[] = {
        {"move of the selection",
         [](UndoRedoTest &t) {
             t.Select({1, 2});
             t.Drag(*t.items[1], 10, 7, {72, 24});
         }},
        // (A press on a handle brings the item to the front, which no undo
        // restores; the last item is already there.)
        {"resize of one item",
         [](UndoRedoTest &t) {
             t.Drag(*t.items[5], 10, 9, {528, 48});
         }},
        {"move of a body column",
         [](UndoRedoTest &t) {
             t.Drag(*t.column, -20, 0, {140, 100});
         }},
        {"shift of the selection",
         [](UndoRedoTest &t) {
             t.Select({0, 5});
             t.c->ShiftSelected({12, -3});
         }},
        {"shift of a section",
         [](UndoRedoTest &t) {
             t.c->ShiftAllInPanel({0, 30}, liHeader1);
         }},
        {"delete of items apart",
         [](UndoRedoTest &t) {
             t.Select({3, 1});
             t.c->DeleteSelected();
         }},
        {"cut",
         [](UndoRedoTest &t) {
             t.Select({4});
             t.c->CutToClipboard();
         }},
        {"paste of a copy",
         [](UndoRedoTest &t) {
             t.Select({2, 0});
             t.c->CopyToClipboard(false);
             t.c->PasteFromClipboard();
         }},
        {"send to back",
         [](UndoRedoTest &t) {
             t.Select({1, 4});
             t.c->SendToBack(t.c->Surface(liHeader1));
         }},
        {"bring to front",
         [](UndoRedoTest &t) {
             t.Select({0, 3});
             t.c->BringToFront(t.c->Surface(liHeader1));
         }},
    };
    for (const UndoCase &u : cases) {
        TearDown();
        SetUp();
        Run(u);
    }
}

TEST_F(UndoRedoTest, UndoOfAMoveKeepsThePlaceItHadForRedo)
{
    TldBase &a = *items[1];
    const TRect p0 = a.Location;
    Drag(a, 10, 0, {72, 24});
    const TRect p1 = a.Location;
    c->PopUndo();
    EXPECT_EQ(a.Location, p0);
    EXPECT_EQ(c->Redo->At(0).ItemList[0]->Item->Location, p1);
    c->PopRedo();
    EXPECT_EQ(a.Location, p1);
    EXPECT_EQ(c->Undo->At(0).ItemList[0]->Item->Location, p0);
}

TEST_F(UndoRedoTest, ARecreatedItemKeepsItsIdentityForOlderRecords)
{
    TldBase *a = items[2];
    const uint64_t id = a->Id();
    const TRect p0 = a->Location;
    Select({2});
    c->ShiftSelected({48, 0});  // a change of A
    c->DeleteSelected();        // then A goes
    c->PopUndo();               // A comes back...
    TldBase *again = c->OList->FindById(id);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Location.Left, p0.Left + 500);
    EXPECT_EQ(c->OList->IndexOf(again), 2);
    c->PopUndo();  // ...and the record of the change still finds it
    EXPECT_EQ(again->Location, p0);
}

TEST_F(UndoRedoTest, ARecreatedItemReturnsToItsOwnSection)
{
    Select({0});
    c->DeleteSelected();
    c->SetCurrent(liBody);
    c->PopUndo();
    TldBase *back = (*c->OList)[0];
    EXPECT_EQ(back->LocID, liHeader1);
    EXPECT_EQ(back->Surface, c->Surface(liHeader1));
    EXPECT_EQ(c->Surface(liHeader1)->ZOrder()[0], back);
}

TEST_F(UndoRedoTest, RecordsOfItemsThatLeftAreConsumedWithoutEffect)
{
    Select({1});
    c->ShiftSelected({10, 0});
    Select({1});
    c->Delete();  // no record: the item is simply gone
    const State state = Capture();
    c->PopUndo();
    EXPECT_EQ(Capture(), state);
    ASSERT_EQ(c->Redo->Count(), 1);
    EXPECT_TRUE(c->Redo->At(0).ItemList.empty());
}

TEST_F(UndoRedoTest, TheHistoryKeepsTheTenNewestRecords)
{
    TldBase &a = *items[0];
    Select({0});
    for (int i = 0; i < 11; ++i)
        c->ShiftSelected({1, 0});
    EXPECT_EQ(c->Undo->Count(), 10);
    for (int i = 0; i < 10; ++i)
        c->PopUndo();
    EXPECT_EQ(a.Location.Left, 10);  // the first shift can no longer be undone
    c->PopUndo();                    // an empty stack does nothing
    EXPECT_EQ(a.Location.Left, 10);
}

TEST_F(UndoRedoTest, ANewRecordLeavesTheRedoStack)
{
    TldBase &a = *items[0];
    TldBase &b = *items[1];
    Select({0});
    c->ShiftSelected({48, 0});
    c->PopUndo();
    Select({1});
    c->ShiftSelected({0, 48});
    EXPECT_EQ(c->Redo->Count(), 1);
    c->PopRedo();
    EXPECT_EQ(a.Location.Left, 500);
    EXPECT_EQ(b.Location.Top, 500);
}

TEST_F(UndoRedoTest, SnapshotsNameTheirItemsByIdentity)
{
    Select({4});
    c->DeleteSelected();
    const TUndoItem &snapshot = *c->Undo->At(0).ItemList[0];
    EXPECT_EQ(snapshot.ListIndex, 4);
    EXPECT_EQ(snapshot.StackIndex, 4);
    EXPECT_EQ(snapshot.Item->Controller, nullptr);
    EXPECT_EQ(snapshot.Item->ParentList, nullptr);
    // A new item never takes an identity that was used before.
    auto &fresh = AddItem<TldRectangle>(*c, liHeader1, {});
    EXPECT_GT(fresh.Id(), snapshot.Address);
}

}  // namespace
