// A double click on a design item opens its dialog only when both presses
// hit the same item, close together and within the double-click time; and a
// new record on the undo stack is reported (the window's Modified follows it).

#include "DesignTestSupport.h"

namespace {

class DoubleClickTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
        c->DoubleClickTime = 400;
        c->DoubleClickDistance = 4;
        a = &AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
        b = &AddItem<TldRectangle>(*c, liHeader1, {3000, 500, 4000, 1000});
    }
    void TearDown() override { c.reset(); }
    static TPoint Centre(const TldBase &item)
    {
        const TRect r = item.GetScreenBounds();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    std::unique_ptr<TldController> c;
    TldRectangle *a = nullptr;
    TldRectangle *b = nullptr;
};

struct SecondPress {
    const char *name;
    bool otherItem;
    uint32_t delay;  // ms after the first press
    TPoint shift;    // pixels from the first press
    bool dialog;     // the second press opens the dialog
};

TEST_F(DoubleClickTest, OnlyTheSameItemNearbyAndQuicklyMakesADoubleClick)
{
    const SecondPress cases[] = {
        {"same item, quick, same place", false, 100, {0, 0}, true},
        {"same item, within the distance", false, 100, {4, -4}, true},
        {"same item, too far", false, 100, {10, 0}, false},
        {"same item, too late", false, 401, {0, 0}, false},
        {"another item, quick", true, 50, {0, 0}, false},
    };
    for (const SecondPress &k : cases) {
        SCOPED_TRACE(k.name);
        if (k.dialog)
            ui->reply(mrCancel);
        const size_t asked = ui->requests().size();
        ticks += 10000;
        c->MouseDown(*a, mbLeft, 0, Centre(*a));
        c->MouseUp(*a, mbLeft, 0, Centre(*a));
        ticks += k.delay;
        TldBase &second = k.otherItem ? static_cast<TldBase &>(*b) : *a;
        const TPoint p = k.otherItem ? Centre(*b) : TPoint{Centre(*a).X + k.shift.X, Centre(*a).Y + k.shift.Y};
        c->MouseDown(second, mbLeft, 0, p);
        c->MouseUp(second, mbLeft, 0, p);
        EXPECT_EQ(ui->requests().size() - asked, k.dialog ? 1u : 0u);
    }
}

TEST_F(DoubleClickTest, AThirdQuickPressIsNotASecondDoubleClick)
{
    ui->reply(mrCancel);
    for (int i = 0; i < 3; ++i) {
        ticks += 50;
        c->MouseDown(*a, mbLeft, 0, Centre(*a));
        c->MouseUp(*a, mbLeft, 0, Centre(*a));
    }
    EXPECT_EQ(ui->requests().size(), 1u);
}

TEST_F(DoubleClickTest, EveryNewUndoRecordIsReportedButAPressIsNot)
{
    int pushes = 0;
    c->Undo->OnPush = [&pushes] { ++pushes; };
    ticks += 10000;
    c->MouseDown(*a, mbLeft, 0, Centre(*a));  // selects and brings to the front
    c->MouseUp(*a, mbLeft, 0, Centre(*a));
    EXPECT_EQ(pushes, 0);
    c->ShiftSelected({3, 0});
    c->ShiftAllInPanel({0, 2}, liHeader1);
    c->Undo->MaxItems = 1;  // a full stack still reports
    c->ShiftSelected({1, 0});
    EXPECT_EQ(pushes, 3);
}

}  // namespace
