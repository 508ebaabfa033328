// Editing the columns in a design: their property dialogs and group names,
// hints and item-list rows, and the body lines and scale bar, which are moved
// but not resized.

#include "ColumnTestSupport.h"

#include "../shell/LocalFormatScope.h"

namespace {

// Gives each test a controller under fixed number formats, so that expected texts such as "1.50"
// do not depend on the machine's regional settings. The format scope is in place before the
// controller is made.
class ColumnEditingTest : public ColumnTest {
protected:
    void SetUp() override
    {
        ColumnTest::SetUp();
        format = std::make_unique<LocalFormatScope>(TFormatSettings::Invariant());
        controller = MakeController();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the controller goes while the number formats
        // and the base fixture are still there.
        controller.reset();
        format.reset();
        ColumnTest::TearDown();
    }

    std::unique_ptr<LocalFormatScope> format;
    std::unique_ptr<TldController> controller;
};

TEST_F(ColumnEditingTest, EveryColumnReturnsItsDialogsAnswerAndOnlyGroupedKindsAddTheirGroup)
{
    // The flag keepsGroup marks the kinds that add their group to the controller's GroupList when
    // the dialog is accepted; the others must leave the list alone.
    const struct {
        DesignType kind;
        const char *caption;
        bool keepsGroup;
    } cases[] = {
        {ldCurve, "Curve Column Setup", true},
        {ldCrossFill, "Crossplot Curves Options", true},
        {ldHistogram, "Bargraph Setup", true},
        {ldHistValues, "Bargraph Value Setup", true},
        {ldTextCol, "Text Column Options", true},
        {ldVertText, "Vertical Text Column Setup", true},
        {ldIntervalText, "Interval Text Options", true},
        {ldFillCol, "Fill Bar Setup", true},
        {ldPatPerc, "Percent Column Setup", false},
        {ldSymCol, "Symbol Column Setup", false},
        {ldLith, "Lith Column Setup", false},
        {ldLithDesc, "Description Column Setup", false},
        {ldBMPCol, "Bitmap Column Setup", false},
        {ldWellCol, "Construction Setup", false},
        {ldTadpole, "Tadpole Options", false},
        {ldFracture, "Fracture Options", false},
        {ldAquifer, "Water Levels Setup", false},
        {ldBodyLine, "Log Body Line Setup", false},
        {ldHorzLine, "Horizontal Body Line", false},
        {ldScaleBar, "Scale Bar Options", false},
        {ldHLegend, "Header/Footer Legend", false},
        {ldPatLegend, "Pattern Legend", false},
        {ldSymLegend, "Symbol Legend", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<TldBase> item = CreateItemOfKind(c.kind, controller->OList.get(), controller.get(), liBody);
        ASSERT_TRUE(item);
        // The caption makes the group unique to its case, and the list is emptied, so a group left
        // by an earlier kind cannot satisfy the check.
        item->Group = QStringLiteral("Group of ") + QString::fromLatin1(c.caption);
        controller->GroupList.clear();

        // Cancelled: false for every kind, the picture column included (the
        // design window keeps a new picture column whatever its dialog answers).
        ui->reply(mrCancel);
        EXPECT_FALSE(item->ModifyProperties());
        // Checked for the grouped kinds too: a cancelled dialog must not leave its group behind.
        EXPECT_TRUE(controller->GroupList.isEmpty());

        ui->reply(mrOk);
        EXPECT_TRUE(item->ModifyProperties());
        EXPECT_EQ(controller->GroupList.contains(item->Group), c.keepsGroup);
        // The last question recorded by the test interface shows that this kind opened its own
        // dialog and not a neighbour's.
        EXPECT_EQ(ui->asked().last(), QStringLiteral("Dialog: ") + QString::fromLatin1(c.caption));
    }
}

TEST_F(ColumnEditingTest, TheWaterLevelDialogGoesTheSameWayAndRefreshesItsRow)
{
    auto &aquifer = AddItem<TldAquifer>(*controller, liBody, {1000, 0, 2000, 10000});
    aquifer.EntName = QStringLiteral("Levels");
    const TRect before = aquifer.Location;
    ui->reply(mrOk);
    EXPECT_TRUE(aquifer.ModifyProperties());
    EXPECT_EQ(aquifer.Location, before);  // the dialog sees the current place
    // The name was set after the item had been added, so finding it in the row's caption shows
    // that the accepted dialog refreshed the row.
    const int row = listView.Find(&aquifer);
    ASSERT_GE(row, 0);
    EXPECT_EQ(listView.Rows[size_t(row)].Caption, QStringLiteral("Levels"));
}

TEST_F(ColumnEditingTest, HintsShowPlacesInTheDesignsUnit)
{
    TldBaseList list(true);
    // Hands the pointer back with its own type, so that members such as Xpos can be set after the
    // item has joined the list.
    auto add = [&list](auto *item) {
        list.Add(item);
        return item;
    };
    auto *bar = add(new TldScalebar(&list, nullptr, liBody));
    // A scale bar's place is in pixels at 96 to the inch, so 96 shows as 1.00 and the 48 below as
    // 0.50. The lines use thousandths of an inch: 1500 shows as 1.50.
    bar->Xpos = 96;
    auto *named = add(new TldScalebar(&list, nullptr, liBody));
    named->EntName = QStringLiteral("Survey");
    named->Xpos = 48;
    auto *vertical = add(new TldVertLine(&list, nullptr, liBody));
    vertical->Location = {1500, 0, 1500, 10000};
    auto *horizontal = add(new TldHorzLine(&list, nullptr, liBody));
    horizontal->Location = {1000, 0, 2500, 10000};

    list.Inchs = true;
    EXPECT_EQ(bar->BuildHint(), QStringLiteral("Scalebar: [1.00]"));
    EXPECT_EQ(named->BuildHint(), QStringLiteral("Survey: [0.50]"));
    EXPECT_EQ(vertical->BuildHint(), QStringLiteral("Body Line: [1.50]"));
    EXPECT_EQ(horizontal->BuildHint(), QStringLiteral("Horizontal Line: [1.00, 2.50]"));
    // In centimetres the scale bar's axis is shown in centimetres like every other place.
    list.Inchs = false;
    EXPECT_EQ(bar->BuildHint(), QStringLiteral("Scalebar: [2.54]"));
    // 1.5 inches times 2.54 gives 3.81.
    EXPECT_EQ(vertical->BuildHint(), QStringLiteral("Body Line: [3.81]"));

    // The user's decimal separator.
    LocalFormatScope german(GermanFormatSettings());
    EXPECT_EQ(bar->BuildHint(), QStringLiteral("Scalebar: [2,54]"));
}

TEST_F(ColumnEditingTest, ItemListRowsOfLinesAndScaleBars)
{
    TDesignSettings centimetres;
    centimetres.Inches = false;
    // The unit is set before the items are added and their rows are asked for.
    controller->SetSettings(centimetres);
    auto &vertical = AddItem<TldVertLine>(*controller, liBody, {1500, 0, 1500, 10000});
    auto &bar = AddItem<TldScalebar>(*controller, liBody, {});
    bar.Xpos = 144;
    auto &curve = AddItem<TldCurve>(*controller, liBody, {1000, 0, 2500, 10000});
    EXPECT_EQ(vertical.Report(), (QStringList{"", "Vertical Line", "Log Body", "3.81"}));
    // 144 pixels at 96 to the inch are 1.50 inches; in centimetres it would be 3.81, as for the
    // vertical line.
    EXPECT_EQ(bar.Report(), (QStringList{"", "Scale Bar", "Log Body", "1.50"}));  // inches, whatever the unit
    // The edges at 1000 and 2500 thousandths of an inch become 2.54 and 6.35 centimetres, each in
    // a cell of its own.
    EXPECT_EQ(curve.Report(), (QStringList{"", "Curve", "Log Body", "2.54", "", "6.35"}));
}

TEST_F(ColumnEditingTest, LinesAndScaleBarsAreMovedButNotResized)
{
    auto &vertical = AddItem<TldVertLine>(*controller, liBody, {1000, 0, 1000, 10000});
    auto &bar = AddItem<TldScalebar>(*controller, liBody, {});
    bar.Xpos = 200;
    // The casts give both pointers the common type that the braced list needs.
    for (TldBase *item : {static_cast<TldBase *>(&vertical), static_cast<TldBase *>(&bar)}) {
        const TRect l = item->GetLocalBounds();
        EXPECT_EQ(item->SetGrabber(l.Left, l.Top), gMove);
        // The middle of the right edge is where an item that can be resized answers gRight, as the
        // horizontal line does below.
        EXPECT_EQ(item->SetGrabber(l.Right, (l.Top + l.Bottom) / 2), gMove);
        EXPECT_EQ(item->GetGrabCursor(l.Top, l.Left, crDefault), crDrag);
    }

    auto &horizontal = AddItem<TldHorzLine>(*controller, liBody, {1000, 0, 2000, 10000});
    const TRect l = horizontal.GetLocalBounds();
    const int m = (l.Top + l.Bottom) / 2;
    // The handles sit at the middle of the left and right edges and take a press a few pixels off.
    // The corner has no handle, so a press there moves the line.
    EXPECT_EQ(horizontal.SetGrabber(l.Left + 2, m + 2), gLeft);
    EXPECT_EQ(horizontal.SetGrabber(l.Right - 3, m), gRight);
    EXPECT_EQ(horizontal.SetGrabber(l.Left, l.Top), gMove);
}

TEST_F(ColumnEditingTest, AScaleBarMovesByThePointerOffsetDividedByTheZoom)
{
    auto &bar = AddItem<TldScalebar>(*controller, liBody, {});
    bar.Xpos = 100;
    controller->SetZoom(2);
    const TRect bounds = bar.BoundsRect();
    const TPoint press{bounds.Left + 20, bounds.Top + 50};
    controller->MouseDown(bar, mbLeft, 0, press);
    // At zoom 2 the 10 screen pixels to the right are 5 pixels of the design, so 100 becomes 105.
    // The 30 pixels down change nothing, since a scale bar has only a horizontal place.
    controller->MouseMove(bar, ssLeft, {press.X + 10, press.Y + 30});
    controller->MouseUp(bar, mbLeft, 0, {press.X + 10, press.Y + 30});
    EXPECT_EQ(bar.Xpos, 105);
    // Location has to follow Xpos: 105 * 1000 / 96 is 1093.75, which MulDiv rounds to 1094.
    EXPECT_EQ(bar.Location.Left, MulDiv(105, 1000, 96));
    // One undo step puts it back.
    controller->PopUndo();
    // The item is fetched from the list again, because the object behind bar need not outlive the
    // undo.
    auto *restored = dynamic_cast<TldScalebar *>(controller->OList->operator[](0));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Xpos, 100);
}

TEST_F(ColumnEditingTest, AScaleBarsBoundsReachOverItsTicksAndLabels)
{
    auto &bar = AddItem<TldScalebar>(*controller, liBody, {});
    bar.Xpos = 200;
    RecordingCanvas measure(96);
    measure.SetFont(bar.Font);
    const TSize label = measure.TextExtent(QStringLiteral("1000"));
    // The room for a label is its width plus a quarter of its height as a gap, measured with the
    // bar's own font at 96 pixels to the inch.
    const int w = label.cx + label.cy / 4;
    const TRect b = bar.GetScreenBounds();
    EXPECT_EQ(b.Left, 200);
    EXPECT_EQ(b.Right, 200 + 10 + w);  // ticks ten hundredths of an inch right, labels right of them
    // The bar runs the height of the body strip less one grabber size at either end.
    EXPECT_EQ(b.Top, GrabSize().GSize());
    EXPECT_EQ(b.Bottom, BodyStripHeight - GrabSize().GSize());

    bar.LblLocation = llBoth;
    bar.MajTickLeft = -10;
    // With labels on both sides the left edge moves out by the tick and by the label room w;
    // before, it was the axis itself.
    EXPECT_EQ(bar.GetScreenBounds().Left, 200 - 9 - w);  // -9.6 pixels, truncated
    bar.MajTickLeft = UnreadableReal;                    // a tick end that was no number reaches nowhere
    EXPECT_EQ(bar.GetScreenBounds().Left, 200 - w);

    // Painting on its own canvas puts the axis at Xpos.
    RecordingCanvas canvas(96);
    bar.Paint(canvas);
    // The axis has to be the first line drawn, ahead of the ticks, because the check reads the
    // first one. Its place is counted from the left edge of the item's bounds.
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points[0].X, 200 - bar.BoundsRect().Left);
}

}  // namespace
