// The edit controller and the items' mouse protocol, on the model: selection,
// grab handles, drags and resizes measured back into design units, stacking,
// deleting, the clipboard, property dialogs, units and zoom.

#include "DesignTestSupport.h"

#include "../shell/LocalFormatScope.h"
#include "platform/HeadlessUiServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Drives an edit controller through the calls a design window would make and checks the item
// places, undo records, list rows and dialogs that result. SetUp gives each test a fresh
// controller whose two callbacks count repaints and collect rubber bands, so drawing can be
// checked without a window. Press and Drag send mouse events in surface pixels, while Location
// holds design units; at zoom 1, 96 pixels stand for 1000 units. A dragged place therefore makes a
// round trip: units to whole pixels, the move in pixels, then back to rounded units.
class ControllerTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
        // Both callbacks are set after MakeController returns, so whatever it repaints while
        // building the controller is not counted. They write to members of this fixture, which
        // must outlive the controller.
        c->OnRepaint = [this](TldSurface &) { ++repaints; };
        c->OnRubberBand = [this](const TldRubberBand &band) { bands.push_back(band); };
    }
    // Members are destroyed in reverse order, so bands would go before the controller whose
    // callbacks fill it. Resetting the controller here ends it while the counters still exist.
    void TearDown() override { c.reset(); }

    // A press well apart from the previous one (never a double click).
    void Press(TldBase &item, TPoint p, TShiftState shift = 0, TMouseButton button = mbLeft)
    {
        // The fixture's clock moves on by 1000 before the press. A test that wants a double click
        // calls MouseDown directly and leaves the clock where it is.
        ticks += 1000;
        c->MouseDown(item, button, shift, p);
    }
    // Press, move and release: a drag from p by (dx, dy).
    void Drag(TldBase &item, TPoint p, int dx, int dy)
    {
        // The release repeats the point of the move, so the final place and the last rubber band
        // come from the same offset. Both offsets count from p, not from the item's corner.
        Press(item, p);
        c->MouseMove(item, 0, {p.X + dx, p.Y + dy});
        c->MouseUp(item, mbLeft, 0, {p.X + dx, p.Y + dy});
    }
    // The middle of the item in surface pixels, which is where Press expects its point. On an item
    // much larger than its handles, a press there grabs none of them and starts a move.
    static TPoint Centre(const TldBase &item)
    {
        const TRect r = item.GetScreenBounds();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    std::unique_ptr<TldController> c;
    int repaints = 0;
    // Bands in the order they were reported, erasures as well as drawings, so an index picks out
    // one step of a drag.
    std::vector<TldRubberBand> bands;
};

// ---------------------------------------------------------------------------
// Grab handles
// ---------------------------------------------------------------------------
struct GrabCase {
    const char *name;
    // Counted in pixels from the item's own corner, where the drawn shape starts at (5, 5) and not
    // at (0, 0), because of the margin around it.
    TPoint local;
    TGrabber expected;
};

// A handle catches points by squared distance from its centre. From the corner at (5, 5), the
// point (8, 9) is 3 and 4 pixels away, giving 9 + 16 = 25, which still grabs; (9, 9) gives 16 + 16
// = 32 and falls through to a move.
TEST_F(ControllerTest, GrabHandlesOfARectangle)
{
    // Drawing rectangle 96 x 48 pixels: local bounds (5, 5, 101, 53).
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
    ASSERT_EQ(item.GetLocalBounds(), (TRect{5, 5, 101, 53}));
    const GrabCase cases[] = {
        {"top-left, squared distance 25", {8, 9}, gTopLeft},
        {"top-left, squared distance 32", {9, 9}, gMove},
        {"top middle", {53, 6}, gTop},
        {"right middle", {100, 29}, gRight},
        {"bottom right", {101, 53}, gBottomRight},
        {"bottom left", {5, 50}, gBottomLeft},
        {"inside", {50, 30}, gMove},
    };
    for (const GrabCase &g : cases)
        EXPECT_EQ(item.SetGrabber(g.local.X, g.local.Y), g.expected) << g.name;
    // GetGrabCursor takes the vertical coordinate first, the reverse of SetGrabber. So (29, 100)
    // is the right middle at x 100, y 29, and (5, 101) is the top right corner.
    EXPECT_EQ(item.GetGrabCursor(29, 100, crDefault), crSizeWE);
    EXPECT_EQ(item.GetGrabCursor(5, 101, crDefault), crSizeNESW);
    EXPECT_EQ(item.GetGrabCursor(30, 50, crDefault), crDrag);
    c->DesignState = dtHeadRect;  // a drawing tool keeps the surface's cursor
    EXPECT_EQ(item.GetGrabCursor(30, 50, crSizeAll), crSizeAll);
}

TEST_F(ControllerTest, CornersAreTestedBeforeSides)
{
    // A tiny item: the top-left corner and the left middle overlap.
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 62, 62});  // 6 x 6 pixels
    // The shape fills local (5, 5) to (11, 11). The point (6, 8) is at squared distance 10 from
    // the corner but only 1 from the left middle at (5, 8), so the order of the tests decides here
    // and not the nearer handle.
    EXPECT_EQ(item.SetGrabber(6, 8), gTopLeft);
}

// ---------------------------------------------------------------------------
// Selecting with the mouse
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, CtrlClickAddsAndRemovesButKeepsTheLastOne)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 1000});
    auto &b = AddItem<TldRectangle>(*c, liHeader1, {2000, 0, 3000, 1000});
    Press(a, Centre(a));
    c->MouseUp(a, mbLeft, 0, Centre(a));
    Press(a, Centre(a), ssCtrl);
    EXPECT_EQ(c->Selected->Count(), 1);  // the only selected item stays selected
    Press(b, Centre(b), ssCtrl);
    EXPECT_EQ(c->Selected->Count(), 2);
    Press(a, Centre(a), ssCtrl);
    ASSERT_EQ(c->Selected->Count(), 1);
    EXPECT_EQ((*c->Selected)[0], &b);
}

TEST_F(ControllerTest, PressingASelectedItemKeepsTheSelectionAndAHandleReducesIt)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 1000});
    auto &b = AddItem<TldRectangle>(*c, liHeader1, {2000, 0, 3000, 1000});
    // Both items have to be selected before the press, since a press on an unselected item would
    // be a different case.
    c->Select(c->Surface(liHeader1), {-1, 0, 0, 0});
    ASSERT_EQ(c->Selected->Count(), 2);
    Drag(a, Centre(a), 10, 0);  // both move
    // Ten pixels are 104.17 units, so a goes from 0 to 104. For b, 2000 units are 192 pixels, and
    // 202 pixels read back as 2104.
    EXPECT_EQ(a.Location.Left, 104);
    EXPECT_EQ(b.Location.Left, 2104);
    // One drag leaves one record holding both items, so a single undo puts both of them back.
    ASSERT_EQ(c->Undo->Count(), 1);
    EXPECT_EQ(c->Undo->At(0).ItemList.size(), 2u);

    const TRect r = b.GetScreenBounds();
    // The bottom right corner of the bounds is the centre of a handle. A resize works on one item,
    // so pressing there drops a from the selection although b was already selected.
    Press(b, {r.Right, r.Bottom});  // on a handle
    EXPECT_EQ(c->Selected->Count(), 1);
    EXPECT_EQ(c->Surface(liHeader1)->ZOrder().back(), &b);  // brought to the front
}

// ---------------------------------------------------------------------------
// Dragging and resizing
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, AMoveIsMeasuredBackFromPixels)
{
    // The place is chosen to lie between pixels: 1005 units are 96.48 pixels, drawn at 96. After
    // the drag 106 pixels read back as 1104, not as 1005 + 104 = 1109, so the remainder below a
    // pixel is lost by moving.
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1005, 505, 2005, 1005});
    const TRect before = item.Location;
    Drag(item, Centre(item), 10, 5);
    // 96 x 48 pixels at (96, 48), moved by (10, 5), read back in design units.
    EXPECT_EQ(item.Location, (TRect{1104, 552, 2104, 1052}));
    ASSERT_EQ(c->Undo->Count(), 1);
    EXPECT_EQ(c->Undo->At(0).UndoAction, uModify);
    // The record keeps the item as it was before the drag, with its unrounded place, so undoing
    // brings back 1005 and not the pixel value 1000.
    EXPECT_EQ(c->Undo->At(0).ItemList[0]->Item->Location, before);
    // The item list row follows.
    EXPECT_EQ(listView.Rows[0].SubItems.value(2), "1.10");
}

// Reading the place back from pixels even for an empty drag would turn 1005 into 1000, since 96
// pixels are exactly 1000 units. An unmoved release must therefore skip the round trip and leave
// no undo record.
TEST_F(ControllerTest, ReleasingWhereThePressWasChangesNothing)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1005, 505, 2005, 1005});
    Drag(item, Centre(item), 0, 0);
    EXPECT_EQ(item.Location, (TRect{1005, 505, 2005, 1005}));
    EXPECT_TRUE(c->Undo->IsEmpty());
}

TEST_F(ControllerTest, AResizeMovesTheGrabbedEdges)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
    const TRect r = item.GetScreenBounds();
    Drag(item, {r.Right, r.Bottom}, 10, 10);
    // The grabbed corner goes from (192, 96) to (202, 106) pixels, read back as 2104 and 1104. The
    // left and top edges are not grabbed and stay where they were.
    EXPECT_EQ(item.Location, (TRect{1000, 500, 2104, 1104}));
    // A rubber band followed the pointer: drawn at the press, erased and drawn on the move, erased at the release.
    EXPECT_EQ(bands.size(), 4u);
    // Index 2 is the drawing on the move: the top left corner stays at (96, 48) while the other
    // one follows the pointer.
    EXPECT_EQ(bands[2].Rect, (TRect{96, 48, 202, 106}));
}

TEST_F(ControllerTest, ALockedDesignDoesNotMove)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
    c->Locked = true;
    // Counting starts again here, so the check below sees the repaints of the drag and not those
    // of setting up the item.
    repaints = 0;
    Drag(item, Centre(item), 30, 30);
    EXPECT_EQ(item.Location, (TRect{1000, 500, 2000, 1000}));
    EXPECT_TRUE(c->Undo->IsEmpty());
    EXPECT_GT(repaints, 0);  // the rubber bands of the press are cleared
}

TEST_F(ControllerTest, ADoubleClickOpensTheDialogButNotWithTheRightButton)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
    Press(item, Centre(item));
    // The clock has not moved since Press, so only the button tells this press apart from a double
    // click.
    c->MouseDown(item, mbRight, 0, Centre(item));  // quick, but the right button
    EXPECT_TRUE(ui->requests().empty());
    // The answer has to be queued before the press, because the dialog is asked for and answered
    // inside MouseDown.
    ui->reply(mrCancel);
    c->MouseDown(item, mbLeft, 0, Centre(item));  // quick after the last press
    ASSERT_EQ(ui->requests().size(), 1u);
    EXPECT_EQ(std::get<PropertyDialogRequest>(ui->requests()[0]).name, "Header/Footer Rectangle Setup");
}

// With a drawing tool chosen, a press on an existing item has to start a new shape rather than
// move the item. The press, the move and the release are all passed on as surface events, and the
// item stays where it is.
TEST_F(ControllerTest, ADrawingToolHandsTheMouseToTheSurface)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
    std::vector<TldSurfaceMouseEvent> events;
    c->OnSurfaceMouse = [&events](const TldSurfaceMouseEvent &e) { events.push_back(e); };
    c->DesignState = dtHeadLine;
    Drag(item, Centre(item), 5, 5);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Kind, TSurfaceMouse::Down);
    // The event carries the pointer in surface pixels, the same coordinates that were given to the
    // item's mouse calls.
    EXPECT_EQ(events[2].Point, (TPoint{Centre(item).X + 5, Centre(item).Y + 5}));
    EXPECT_FALSE(c->Drawing);
    EXPECT_EQ(item.Location, (TRect{1000, 500, 2000, 1000}));
}

TEST_F(ControllerTest, LinesAreDraggedByTheirEnds)
{
    // The line is added with an empty place and then laid by SetLine, which also works out the
    // direction kept in TopLeft.
    auto &line = AddItem<TldLine>(*c, liHeader1, {});
    line.SetLine(0, 0, 1000, 1000);  // falling: (0, 0) to (96, 96) pixels
    ASSERT_TRUE(line.TopLeft);
    EXPECT_EQ(line.SetGrabber(50, 50), gMove);  // only the ends can be grabbed
    // The right end dragged above the left one: the line now rises.
    Drag(line, {96, 96}, 0, -144);
    EXPECT_FALSE(line.TopLeft);
    // The right end goes from 96 to -48 pixels, which is -500 units. Location keeps the left end
    // in Left and Top and the right end in Right and Bottom, so for a rising line Bottom is
    // smaller than Top and the rectangle must not be taken as ordered.
    EXPECT_EQ(line.Location, (TRect{0, 0, 1000, -500}));
    EXPECT_TRUE(bands.front().Line);
    // The hint shows the bounds.
    c->OList->Inchs = true;
    // Unlike Location, the hint puts the edges in order, so -0.50 comes before 0.00.
    EXPECT_EQ(line.BuildHint(), "Line :(0.00, -0.50, 1.00, 0.00)");
}

TEST_F(ControllerTest, APictureKeepsItsProportionsWhileResized)
{
    auto &picture = AddItem<TldPicture>(*c, liHeader1, {0, 0, 2000, 1000});
    // Width over height: at 2.0, the 192 pixels of width go with 96 of height.
    picture.WHAspectRatio = 2.0;
    const TRect r = picture.GetScreenBounds();  // 192 x 96
    Press(picture, {r.Right, r.Bottom});
    // Only the width changes under the pointer, and the height follows from it: 192 + 109 = 301,
    // halved to 150.5.
    c->MouseMove(picture, 0, {r.Right + 109, r.Bottom});  // 301 pixels wide
    EXPECT_EQ(bands.back().Rect.Height(), 150);           // 150.5 to the even neighbour
    // Stretch is read on every move, so switching it on during the same drag already frees the
    // height, which then follows the pointer by 7 pixels.
    picture.Stretch = true;
    c->MouseMove(picture, 0, {r.Right + 109, r.Bottom + 7});
    EXPECT_EQ(bands.back().Rect.Height(), 96 + 7);
}

TEST_F(ControllerTest, TextsAreOnlyMoved)
{
    // A text is placed by a single anchor point, so left equals right and top equals bottom. Its
    // size on screen comes from the text and is not kept in Location.
    auto &text = AddItem<TldStaticText>(*c, liHeader1, {1005, 505, 1005, 505});
    const TRect b = text.BoundsRect();
    // The same spot on a rectangle would be within reach of the corner handle. A text has no
    // handles, so a press anywhere on it is a move.
    EXPECT_EQ(text.SetGrabber(0, 0), gMove);
    // The press lies just inside the drawn bounds. The anchor goes from pixel (96, 48) to (106,
    // 53), and both corners of Location are written with the same values.
    Drag(text, {b.Left + 2, b.Top + 2}, 10, 5);
    EXPECT_EQ(text.Location, (TRect{1104, 552, 1104, 552}));
}

// ---------------------------------------------------------------------------
// Body columns
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, BodyColumnsMoveSidewaysInAFixedStrip)
{
    auto &column = AddItem<TestColumn>(*c, liBody, {1000, 52, 2500, 2031});
    // The edges 96 and 240 are widened by the margin of 5 to 91 and 245. Top and bottom come from
    // the fixed strip and not from the 52 and 2031 in Location.
    EXPECT_EQ(column.BoundsRect(), (TRect{91, 0, 245, 200}));
    // A corner resizes the left or right edge, never the height.
    EXPECT_EQ(column.SetGrabber(5, 5), gTopLeft);
    EXPECT_EQ(column.GetGrabCursor(5, 5, crDefault), crSizeWE);
    // The point is exactly the top middle: the shape is 144 pixels wide, so its local middle is (5
    // + 149) / 2 = 77.
    EXPECT_EQ(column.SetGrabber(77, 5), gMove);  // no top handle

    // A column ignores vertical movement, so this drag counts as unmoved. Location keeps its exact
    // values and no undo record is made.
    Drag(column, {150, 100}, 0, 40);  // straight down: nothing
    EXPECT_EQ(column.Location, (TRect{1000, 52, 2500, 2031}));
    EXPECT_TRUE(c->Undo->IsEmpty());

    Drag(column, {150, 100}, 10, 40);
    // The 40 pixels down are dropped and only the 10 sideways count: 96 becomes 106, or 1104
    // units, and 240 becomes 250, or 2604. The stored top and bottom pass through untouched
    // although they are not drawn.
    EXPECT_EQ(column.Location, (TRect{1104, 52, 2604, 2031}));

    // The left edge dragged past the right one: the edges are put in order.
    Drag(column, {106, 100}, 200, 0);
    // The press at (106, 100) is on the left middle handle. That edge lands on pixel 306, or
    // 3187.5 units rounded to 3188, beyond the right edge at 2604, so the two change places.
    EXPECT_EQ(column.Location, (TRect{2604, 52, 3188, 2031}));

    EXPECT_EQ(column.BoundsRect().Top, 0);
    EXPECT_EQ(column.BoundsRect().Height(), BodyStripHeight);
}

TEST_F(ControllerTest, SeveralColumnsDraggedTogether)
{
    auto &a = AddItem<TestColumn>(*c, liBody, {0, 0, 1000, 0});
    auto &b = AddItem<TestColumn>(*c, liBody, {2000, 0, 3000, 0});
    c->Select(c->Surface(liBody), {-1, 0, 0, 0});
    Drag(b, {240, 100}, -10, 0);
    // Nothing holds a column at the left border: a goes to -10 pixels, or -104 units. For b, 192 -
    // 10 = 182 pixels read back as 1896.
    EXPECT_EQ(a.Location.Left, -104);
    EXPECT_EQ(b.Location.Left, 1896);
    EXPECT_EQ(c->Undo->At(0).ItemList.size(), 2u);
}

TEST_F(ControllerTest, BodyColumnHandlesHintAndRow)
{
    auto &column = AddItem<TestColumn>(*c, liBody, {1000, 0, 2500, 0});
    column.EntName = QStringLiteral("GR");
    c->OList->Inchs = true;
    // A column has no vertical place of its own, so its hint gives just the left and right edges.
    EXPECT_EQ(column.BuildHint(), " :GR [1.00, 2.50]");
    column.UpdateEntList();
    EXPECT_EQ(listView.Rows[0].Caption, "GR");
    // The cells for top and bottom are left blank rather than dropped, so right stays under the
    // same heading as for other items.
    EXPECT_EQ(listView.Rows[0].SubItems, (QStringList{"Fill Bar", "Log Body", "1.00", "", "2.50", ""}));

    RecordingCanvas canvas;
    c->Selected->Add(&column);
    column.Paint(canvas);
    // Handles are drawn because the column is selected. There are six of them, which agrees with
    // the missing top handle.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse).size(), 6u);
}

// ---------------------------------------------------------------------------
// Hints and item-list rows
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, HintsShowCoordinatesUnrounded)
{
    auto &pattern = AddItem<TldPattern>(*c, liHeader1, {1500, 500, 2500, 1000});
    c->OList->Inchs = true;
    EXPECT_EQ(pattern.BuildHint(), "Pattern[: 1.50, 0.50, 2.50, 1.00]");
    c->OList->Inchs = false;
    // The units stay the same and only the display changes: 1500 units are 1.5 inches, and 1.5 x
    // 2.54 = 3.81 centimetres.
    EXPECT_EQ(pattern.BuildHint(), "Pattern[: 3.81, 1.27, 6.35, 2.54]");
    auto &rect = AddItem<TldRectangle>(*c, liHeader1, {1500, 500, 2500, 1000});
    EXPECT_EQ(rect.BuildHint(), "[: 3.81, 1.27, 6.35, 2.54]");
}

TEST_F(ControllerTest, ItemListRowsUseTheControllersUnitAndTheUsersFormat)
{
    AddItem<TldRectangle>(*c, liHeader2, {1500, 500, 2500, 1000});
    // The order of the cells is kind, section, left, top, right, bottom; the caption is kept apart
    // from them.
    EXPECT_EQ(listView.Rows[0].SubItems, (QStringList{"Header Rectangle", "Header 2", "1.50", "0.50", "2.50", "1.00"}));
    TDesignSettings centimetres;
    centimetres.Inches = false;
    c->SetSettings(centimetres);
    // The format holds for the rest of this scope. The row has to be written again afterwards,
    // since its cells are finished text and do not follow a later change of format.
    LocalFormatScope german(GermanFormatSettings());
    (*c->OList)[0]->UpdateEntList();
    EXPECT_EQ(listView.Rows[0].SubItems.mid(2), (QStringList{"3,81", "1,27", "6,35", "2,54"}));
}

TEST_F(ControllerTest, NewTextItemsStartWithTheFontOfTheControllersSettings)
{
    TDesignSettings settings;
    settings.TextFont = {QStringLiteral("Courier New"), 9, clMaroon, {}};
    settings.TextFont.Style.Include(fsItalic);
    c->SetSettings(settings);
    // Set to a different font on purpose: if a new item read the shared defaults instead of its
    // controller's settings, the checks below would find Verdana.
    DNA().SetFontDefaults({QStringLiteral("Verdana"), 20, clBlue, {}});
    const auto &text = AddItem<TldStaticText>(*c, liHeader1, {});
    EXPECT_EQ(text.Font.Name, "Courier New");
    EXPECT_EQ(text.Font.Size(), 9);
    EXPECT_EQ(text.Font.Color, clMaroon);
    EXPECT_TRUE(text.Font.Style.Contains(fsItalic));
    // An item made without a controller (a headless load) starts with the defaults.
    const TldStaticText loose(nullptr, nullptr, liHeader1);
    EXPECT_EQ(loose.Font.Name, "Tahoma");
    EXPECT_EQ(loose.Font.Size(), 12);
}

TEST_F(ControllerTest, TextRowsShowTheTextAndTheAnchor)
{
    auto &text = AddItem<TldStaticText>(*c, liHeader1, {1000, 500, 1000, 500});
    text.Text = QStringLiteral("Borehole log");
    text.UpdateEntList();
    EXPECT_EQ(listView.Rows[0].Caption, "Borehole log");
    // A text row shows the anchor as left and top.
    EXPECT_EQ(listView.Rows[0].SubItems.mid(2, 2), (QStringList{"1.00", "0.50"}));
    auto &edit = AddItem<TldEditText>(*c, liHeader1, {0, 0, 0, 0});
    edit.EntName = QStringLiteral("Client");
    edit.UpdateEntList();
    EXPECT_EQ(listView.Rows[1].Caption, "Client");
    // The first 17 characters end at the bracket, so the coordinates behind it are not compared.
    EXPECT_EQ(edit.BuildHint().left(17), "Edit-Text/Client[");
}

// ---------------------------------------------------------------------------
// Selection, stacking, deleting
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, RubberBandSelection)
{
    AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 1000});
    AddItem<TldRectangle>(*c, liHeader1, {50000, 50000, 51000, 51000});
    AddItem<TldRectangle>(*c, liFooter1, {0, 0, 1000, 1000});
    // The band covers just a part of the first rectangle, so touching is enough. The second lies
    // 4800 pixels out, and the footer item belongs to another surface.
    EXPECT_EQ(c->Select(c->Surface(liHeader1), {0, 0, 50, 50}), 1);
    EXPECT_EQ(c->Select(c->Surface(liHeader1), {-1, 0, 0, 0}), 2);  // a negative left selects all
    EXPECT_EQ(c->CurrentSurface(), c->Surface(liHeader1));
    c->SetCurrent(3);
    EXPECT_TRUE(c->Selected->IsEmpty());  // a new section empties the selection
    // A section number without a surface is accepted and leaves no current surface, so callers
    // have to expect a null pointer.
    c->SetCurrent(9);
    EXPECT_EQ(c->CurrentSurface(), nullptr);
}

TEST_F(ControllerTest, SendToBackAndBringToFront)
{
    std::vector<TldBase *> items;
    for (int i = 0; i < 9; ++i)
        items.push_back(&AddItem<TldRectangle>(*c, liHeader1, {i * 100, 0, i * 100 + 50, 50}));
    // An empty band makes the header current with nothing selected, so the two items added next
    // are the whole selection.
    c->Select(c->Surface(liHeader1), {0, 0, 0, 0});
    c->Selected->Add(items[3]);
    c->Selected->Add(items[7]);
    c->SendToBack(c->Surface(liHeader1));
    // The list and the stacking order have to change together, and the moved items keep their own
    // order: 3 stays ahead of 7 at either end. The end of both sequences is the front, so
    // BringToFront puts them at 7 and 8.
    EXPECT_EQ((*c->OList)[0], items[3]);
    EXPECT_EQ((*c->OList)[1], items[7]);
    EXPECT_EQ(c->Surface(liHeader1)->ZOrder()[0], items[3]);
    EXPECT_EQ(c->Surface(liHeader1)->ZOrder()[1], items[7]);
    c->BringToFront(c->Surface(liHeader1));
    EXPECT_EQ((*c->OList)[7], items[3]);
    EXPECT_EQ((*c->OList)[8], items[7]);
    EXPECT_EQ(c->Surface(liHeader1)->ZOrder()[8], items[7]);
    // Each command leaves one record, however many items it moved.
    EXPECT_EQ(c->Undo->Count(), 2);
    EXPECT_EQ(c->Undo->At(0).UndoAction, uIndex);
}

TEST_F(ControllerTest, DeletingRemovesRowsAndIsRefusedWhenLocked)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 100, 100});
    AddItem<TldRectangle>(*c, liHeader1, {200, 0, 300, 100});
    c->Selected->Add(&a);
    c->Locked = true;
    c->DeleteSelected();
    // The refusal is silent: the item stays and no question is asked.
    EXPECT_EQ(c->OList->Count(), 2);
    c->Locked = false;
    c->DeleteSelected();
    EXPECT_EQ(c->OList->Count(), 1);
    EXPECT_EQ(listView.Rows.size(), 1u);
    EXPECT_EQ(c->Undo->At(0).UndoAction, uDelete);
    EXPECT_TRUE(c->Selected->IsEmpty());
}

// ---------------------------------------------------------------------------
// Clipboard
// ---------------------------------------------------------------------------
struct PasteCase {
    const char *name;
    TLocId from;
    bool cut;
    TLocId to;
    bool pasted;
    TRect location;  // of the pasted copy
};

// A copy pasted into its own section is shifted by 500 units so that it does not hide the source,
// and in the body just sideways. After a cut, or in another section, the old place is free and is
// kept. Body items and header or footer items cannot cross over.
TEST_F(ControllerTest, ClipboardDocumentsPastedAcrossSections)
{
    const PasteCase cases[] = {
        {"copy into the same header", liHeader1, false, liHeader1, true, {1500, 1500, 2500, 2000}},
        {"cut into the same header", liHeader1, true, liHeader1, true, {1000, 1000, 2000, 1500}},
        {"copy into another section", liHeader1, false, liFooter2, true, {1000, 1000, 2000, 1500}},
        {"copy from the title page", liHeaderR, false, liHeader2, true, {1000, 1000, 2000, 1500}},
        {"copy into the same body", liBody, false, liBody, true, {1500, 1000, 2500, 1500}},
        {"body into a header", liBody, false, liHeader1, false, {}},
        {"header into the body", liFooter1, false, liBody, false, {}},
    };
    for (const PasteCase &p : cases) {
        SCOPED_TRACE(p.name);
        c->ClearAll();
        TldBase *source = p.from == liBody
                              ? static_cast<TldBase *>(&AddItem<TestColumn>(*c, liBody, {1000, 1000, 2000, 1500}))
                              : static_cast<TldBase *>(&AddItem<TldRectangle>(*c, p.from, {1000, 1000, 2000, 1500}));
        const uint64_t sourceId = source->Id();
        // The surface comes first, because changing the section empties the selection.
        c->SetCurrentSurface(c->Surface(p.from));
        c->Selected->Add(source);
        ASSERT_TRUE(c->CopyToClipboard(p.cut));
        // Counted after the copy, because a cut has already taken the source out. The pasted item
        // is appended, so this count is also its index.
        const int before = c->OList->Count();
        c->SetCurrentSurface(c->Surface(p.to));
        EXPECT_EQ(c->PasteFromClipboard(), p.pasted);
        if (!p.pasted) {
            EXPECT_EQ(c->OList->Count(), before);
            continue;
        }
        ASSERT_EQ(c->OList->Count(), before + 1);
        TldBase *pasted = (*c->OList)[before];
        EXPECT_EQ(pasted->Location, p.location);
        EXPECT_EQ(pasted->LocID, p.to);
        EXPECT_EQ(pasted->Surface, c->Surface(p.to));
        ASSERT_EQ(c->Selected->Count(), 1);
        EXPECT_EQ((*c->Selected)[0], pasted);
        EXPECT_EQ(c->Undo->At(0).UndoAction, uAdd);
        EXPECT_NE(pasted->Id(), sourceId);  // a pasted copy is an item of its own
    }
}

TEST_F(ControllerTest, CuttingALockedDesignCopiesOnly)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 100, 100});
    c->SetCurrentSurface(c->Surface(liHeader1));
    c->Selected->Add(&a);
    c->Locked = true;
    // The answer tells whether the copy worked, not whether the item was removed. The paste below
    // succeeds as well, so the lock does not hold back new items.
    EXPECT_TRUE(c->CutToClipboard());
    EXPECT_EQ(c->OList->Count(), 1);
    c->SetCurrentSurface(c->Surface(liFooter1));
    EXPECT_TRUE(c->PasteFromClipboard());
    EXPECT_EQ(c->OList->Count(), 2);
}

TEST_F(ControllerTest, PastedItemsOutOfViewComeToTheTopOfTheView)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 500});
    c->SetCurrentSurface(c->Surface(liHeader1));
    c->Selected->Add(&a);
    c->CopyToClipboard(false);
    c->Surface(liFooter1)->VisibleRect = TRect{0, 960, 700, 1400};  // scrolled down ten inches
    c->SetCurrentSurface(c->Surface(liFooter1));
    ASSERT_TRUE(c->PasteFromClipboard());
    // The view starts at pixel 960, which is 10000 units, while the item would have ended at pixel
    // 48. Its top is moved to the start of the view, and its left edge and height of 500 are kept.
    EXPECT_EQ((*c->OList)[1]->Location, (TRect{0, 10000, 1000, 10500}));
}

TEST_F(ControllerTest, ClipboardDocumentFormat)
{
    auto &a = AddItem<TldRectangle>(*c, liFooter2, {0, 0, 100, 100});
    c->SetCurrentSurface(c->Surface(liFooter2));
    c->Selected->Add(&a);
    ASSERT_TRUE(c->CopyToClipboard(false));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    const QByteArray bytes = mime->data(QStringLiteral("application/x-CF_QD_ENTITY_XDATA_8"));
    // The clipboard text has no XML declaration, unlike a saved file. The section name is also
    // spelled differently: FOOTER2 here, FOOTER_2 in a design file.
    EXPECT_FALSE(bytes.startsWith("<?xml"));
    const XmlDoc doc = XmlDoc::fromBytes(bytes);
    const XmlElement section = doc.root().firstChild();
    EXPECT_STREQ(section.name(), "FOOTER2");
    EXPECT_EQ(section.attr("CUT").toString(), "false");
    EXPECT_STREQ(section.firstChild().name(), "HEADER_RECTANGLE");
}

// ---------------------------------------------------------------------------
// Property dialogs
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, PropertyDialogsThroughTheUiServices)
{
    auto &note = AddItem<TldEditNote>(*c, liHeader1, {0, 0, 100, 100});
    note.Group = QStringLiteral("Site");
    auto &staticNote = AddItem<TldStaticNote>(*c, liHeader1, {0, 0, 100, 100});

    // Each answer is queued before the call that uses it, since the dialog runs inside
    // ModifyProperties.
    ui->reply(mrOk);
    EXPECT_TRUE(c->ModifyProperties(note));
    // A confirmed dialog collects the item's group into the controller's list, so the name is
    // known to it afterwards.
    EXPECT_EQ(c->GroupList, QStringList{"Site"});
    EXPECT_FALSE(c->DialogOpen);

    ui->reply(mrOk);
    EXPECT_TRUE(c->ModifyProperties(staticNote));
    EXPECT_EQ(c->GroupList.size(), 1);  // a static note has no group

    ui->reply(mrCancel);
    EXPECT_FALSE(c->ModifyProperties(note));
    EXPECT_EQ(c->Undo->Count(), 3);  // also the cancelled dialog leaves a record...
    c->PopUndo();
    EXPECT_EQ(note.Group, "Site");  // ...whose undo changes nothing
    EXPECT_EQ(std::get<PropertyDialogRequest>(ui->requests()[0]).name, "Header/Footer Note Setup");
}

TEST_F(ControllerTest, AWindowDialogEditsTheItem)
{
    // The design window plugs its dialog in; the interactive services run it.
    auto &rect = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 100, 100});
    // The dialog is registered by item kind, so the cast to TldRectangle relies on the function
    // being called for that kind alone. Its result decides between OK and cancel.
    SetPropertyDialog(ldHeadRect, [](TldBase &item) {
        static_cast<TldRectangle &>(item).FillBG = true;
        return true;
    });
    struct RunDialogs : HeadlessUiServices {
        // Calling show() is what runs the registered function; services that just answer the
        // request leave it uncalled.
        ModalResult runPropertyDialog(const PropertyDialogRequest &request) override { return request.show(); }
    };
    installUiServices(std::make_unique<RunDialogs>());
    EXPECT_TRUE(c->ModifyProperties(rect));
    EXPECT_TRUE(rect.FillBG);
    installUiServices(nullptr);  // headless: cancelled
    EXPECT_FALSE(c->ModifyProperties(rect));
}

// ---------------------------------------------------------------------------
// Units, zoom, shifting
// ---------------------------------------------------------------------------
TEST_F(ControllerTest, UnitConversions)
{
    EXPECT_EQ(c->RealToUnits(1.0), 1000);
    EXPECT_DOUBLE_EQ(c->UnitsToReal(2540), 2.54);
    // The controller's own unit counts, whatever the settings object says.
    DNA().Inches = true;
    TDesignSettings centimetres;
    centimetres.Inches = false;
    centimetres.PageWidth = 5000;
    c->SetSettings(centimetres);
    // One centimetre is 1000 / 2.54 = 393.7 units, rounded to 394. The other way, 2540 units are
    // 2.54 inches, or 6.4516 centimetres.
    EXPECT_EQ(c->RealToUnits(1.0), 394);
    EXPECT_DOUBLE_EQ(c->UnitsToReal(2540), 6.4516);
    // The gutter follows the page width of 5000 units: 5 inches, or 12.7 centimetres.
    EXPECT_DOUBLE_EQ(c->RightGutter(), 12.7);

    // A source is asked at each use: a unit changed while the design is open applies at once.
    bool inches = true;
    c->SetSettingsSource([&inches] {
        TDesignSettings s;
        s.Inches = inches;
        return s;
    });
    EXPECT_EQ(c->RealToUnits(1.0), 1000);
    inches = false;
    EXPECT_EQ(c->RealToUnits(1.0), 394);
}

TEST_F(ControllerTest, ZoomPlacesItemsFromTheirDesignUnits)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1000});
    repaints = 0;
    c->SetZoom(1);
    EXPECT_EQ(repaints, 0);  // the same zoom re-places nothing
    c->SetZoom(2);
    EXPECT_GT(repaints, 0);
    // Twice 96 pixels for 1000 units gives 192. The place is worked out from Location each time
    // and Location itself is not written, so zooming in and out adds no rounding.
    EXPECT_EQ(item.GetScreenBounds(), (TRect{192, 96, 384, 192}));
    EXPECT_EQ(item.Location, (TRect{1000, 500, 2000, 1000}));
    EXPECT_THROW(c->SetZoom(0), Exception);
}

TEST_F(ControllerTest, ShiftingOneSectionOrTheSelection)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {1000, 1000, 2000, 2000});
    auto &b = AddItem<TldRectangle>(*c, liFooter1, {1000, 1000, 2000, 2000});
    // The offset is in pixels: 96 + 48 = 144 pixels read back as 1500 units. The footer item stays
    // although it has the same coordinates.
    c->ShiftAllInPanel({0, 48}, liHeader1);
    EXPECT_EQ(a.Location.Top, 1500);
    EXPECT_EQ(b.Location.Top, 1000);
    c->Selected->Add(&b);
    c->ShiftSelected({-48, 0});
    EXPECT_EQ(b.Location.Left, 500);
    EXPECT_EQ(c->Undo->Count(), 2);
}

TEST_F(ControllerTest, SelectingAnItemWithoutARowLeavesTheListAlone)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 100, 100});
    TldRectangle loose(nullptr, nullptr, liHeader1);
    c->SelectItem(&a);
    EXPECT_EQ(listView.Selected, 0);
    // An item that is not in the list must not clear or move the row selected before, so the index
    // stays at 0.
    c->SelectItem(&loose);
    EXPECT_EQ(listView.Selected, 0);
}

TEST_F(ControllerTest, AnItemLeavingTheDesignLeavesTheSelectionAndTheList)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 100, 100});
    c->Selected->Add(&a);
    // Deleting has to clear every place that refers to the item: the selection, its row and the
    // surface's components. One left behind would still point to an item that is no longer in the
    // design.
    EXPECT_TRUE(c->Delete());
    EXPECT_TRUE(c->Selected->IsEmpty());
    EXPECT_TRUE(listView.Rows.empty());
    EXPECT_TRUE(c->Surface(liHeader1)->Components().empty());
}

}  // namespace
