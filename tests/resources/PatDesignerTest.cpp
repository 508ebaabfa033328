// The pattern designer window: drawing with the mouse, selection, the
// clipboard, keys, import and the round trip through the library.

#include "resources/ui/PatDesigner.h"

#include "HandMadeGif.h"
#include "support/TestFiles.h"

#include "support/ScriptedUiServices.h"
#include "resources/PatDesignMapping.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds a pattern of one primitive. The primitive is given the raw pattern pointer, which stays
// good because returning the unique_ptr moves the ownership and not the TPattern itself.
std::unique_ptr<TPattern> PatternOf(TGx kind, TPoints vertices, TBrushStyle fill = bsClear)
{
    auto pattern = std::make_unique<TPattern>();
    std::unique_ptr<TBaseGraphic> graphic;
    switch (kind) {
    case gxLine:
        graphic = std::make_unique<TPatLine>(pattern.get());
        break;
    case gxPoly:
        graphic = std::make_unique<TPatPoly>(pattern.get());
        break;
    case gxCircle:
        graphic = std::make_unique<TPatCircle>(pattern.get());
        break;
    case gxRect:
        graphic = std::make_unique<TPatRect>(pattern.get());
        break;
    }
    for (const TPoint &v : vertices)
        graphic->AddPoint(v);
    graphic->FillStyle = fill;
    pattern->Add(std::move(graphic));
    return pattern;
}

// A small library: 0 empty, 1 a line, 2 a filled rectangle.
void FillLibrary(TPatternList &library)
{
    // The order of these calls fixes the indices the tests use; index 0 is left out of the range
    // the import question offers.
    library.Add(std::make_unique<TPattern>());
    library.Add(PatternOf(gxLine, {{0, 0}, {1500, 1500}}));
    library.Add(PatternOf(gxRect, {{300, 300}, {900, 600}}, bsSolid));
}

// Opens the designer on library pattern 1 and drives its surface with mouse events. Tests speak in
// pattern units, 0 to 1500 with y upward; At turns them into surface pixels, and Press, Release,
// Drag and Click send the events there.
class PatDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        FillLibrary(library);
        form = std::make_unique<TDesignerFrm>();
        form->SetPattern(library, 1);
        // A surface of 600 pixels: 100 units are exactly 40 pixels.
        form->resize(1100, 612);
        form->show();
        // The layout settles once the window is shown and its events are handled; Mapping and At
        // depend on the surface having its final size of 600 by 600.
        QApplication::processEvents();
        surface = form->DesignPB();
    }
    void TearDown() override
    {
        // The window goes first, while the services and the home it was built with still exist.
        // surface points into it and must not be used from here on.
        form.reset();
        installUiServices(nullptr);
        home.reset();
    }

    TPatDesignMapping Mapping() const { return TPatDesignMapping(surface->width(), surface->height()); }
    // The pixel of a point in pattern units.
    QPoint At(int x, int y) const { return Mapping().ToPixel({x, y}).ToQPoint(); }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(surface, button, mods, at);
    }
    void Release(QPoint at, Qt::KeyboardModifiers mods = {}) { QTest::mouseRelease(surface, Qt::LeftButton, mods, at); }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        Press(from, Qt::LeftButton, mods);
        QTest::mouseMove(surface, to);
        Release(to, mods);
    }
    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    void ChooseTool(TDrawMode mode) { form->ToolButton(mode)->click(); }
    TPattern &Pat() { return form->Pat(); }
    // Items run from back to front, so this is the top-most primitive and, unless something was
    // reordered, the newest. The pattern must not be empty.
    TBaseGraphic *Last() { return Pat().Items(Pat().Count() - 1); }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
    TPatternList library;
    std::unique_ptr<TDesignerFrm> form;
    QWidget *surface = nullptr;
};

TEST_F(PatDesignerTest, OpensOnACopyOfTheLibraryPattern)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Pattern Index 1"));
    ASSERT_EQ(Pat().Count(), 1);
    // The primitives are distinct objects, so editing one cannot change the library's.
    EXPECT_NE(Pat().Items(0), library.Items(1)->Items(0));
    EXPECT_EQ(Pat().Items(0)->VertexArray(), (TPoints{{0, 0}, {1500, 1500}}));
    EXPECT_EQ(form->DrawMode(), dmSelect);
    EXPECT_TRUE(form->SnapCb()->isChecked());
    EXPECT_EQ(form->Offset(), 100);
    EXPECT_EQ(surface->width(), 600);
    EXPECT_EQ(surface->height(), 600);
    const char *hints[] = {"Select",         "Open Circle",      "Filled Circle", "Line or Polyline",
                           "Open Rectangle", "Filled Rectangle", "Open Polygon",  "Filled Polygon"};
    // hints is indexed by the enumerator, so its order must follow TDrawMode, with dmSelect as 0
    // and dmFillPoly as the last.
    for (int mode = dmSelect; mode <= dmFillPoly; ++mode)
        EXPECT_EQ(form->ToolButton(TDrawMode(mode))->toolTip(), QLatin1String(hints[mode]));
}

TEST_F(PatDesignerTest, PolylineIsDraggedVertexByVertexAndFinishedByAClick)
{
    Pat().Clear();
    form->LineWdEd()->setValue(3);
    ChooseTool(dmLine);
    // Five pixels in from the lower-left corner snap onto the origin, and the
    // rubber line starts at the snapped pixel.
    Press(QPoint(5, surface->height() - 5));
    auto *line = dynamic_cast<TPatLine *>(form->UnderConstruction());
    ASSERT_TRUE(line);
    // The press already lays down the first vertex, before the mouse moves.
    EXPECT_EQ(line->VertexArray(), (TPoints{{0, 0}}));
    // Design points are pixels, not units: the origin is x 0 and y equal to the surface height,
    // not the pressed pixel five in from the corner.
    EXPECT_EQ(line->LastDesignPt, (TPoint{0, surface->height()}));
    QTest::mouseMove(surface, At(500, 500));
    // The panel shows hundreds of units, so 500 reads 5.00.
    EXPECT_EQ(form->CoordPnl()->text(), QStringLiteral("5.00, 5.00"));
    Release(At(500, 500));
    Drag(At(500, 500), At(1000, 200));
    // The first drag gives two vertices and the second adds just its end. This click on the last
    // vertex adds none and ends the line, which leaves three.
    Click(At(1000, 200));

    EXPECT_EQ(form->UnderConstruction(), nullptr);
    ASSERT_EQ(Pat().Count(), 1);
    EXPECT_EQ(Pat().Items(0)->gType, gxLine);
    EXPECT_EQ(Pat().Items(0)->VertexArray(), (TPoints{{0, 0}, {500, 500}, {1000, 200}}));
    EXPECT_EQ(Pat().Items(0)->LineWidth, 3);
    EXPECT_EQ(Pat().Items(0)->FillStyle, bsClear);

    // A click alone starts and at once drops a line of one vertex.
    Click(At(700, 700));
    // The count stays at the earlier polyline, because a line needs a second vertex to be kept.
    EXPECT_EQ(Pat().Count(), 1);
}

TEST_F(PatDesignerTest, FilledPolygonTakesTheDraggedVertices)
{
    Pat().Clear();
    form->LineWdEd()->setValue(4);
    ChooseTool(dmFillPoly);
    Drag(At(100, 100), At(1400, 100));
    Drag(At(1400, 100), At(700, 1300));
    // As with a polyline, the closing click adds nothing; the edge back to the first vertex is not
    // stored as a fourth.
    Click(At(700, 1300));
    ASSERT_EQ(Pat().Count(), 1);
    auto *poly = dynamic_cast<TPatPoly *>(Pat().Items(0));
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->VertexArray(), (TPoints{{100, 100}, {1400, 100}, {700, 1300}}));
    EXPECT_EQ(poly->FillStyle, bsSolid);
    EXPECT_EQ(poly->LineWidth, 1);  // filled tools ignore the line width
    EXPECT_EQ(poly->FirstDesignPt, Mapping().ToPixel({100, 100}));
}

TEST_F(PatDesignerTest, EllipsesAndRectanglesSpanTheDragOrAClickPoint)
{
    // Vertices come out lower-left then upper-right whatever the drag direction: from (200, 900)
    // to (800, 300) gives {200, 300}, {800, 900}. A drag without height is widened by 20 units on
    // all four sides, so y 500 becomes 480 to 520 and x 200 to 800 becomes 180 to 820.
    const struct {
        TDrawMode tool;
        TPoint from, to;
        TGx kind;
        TPoints vertices;
        TBrushStyle fill;
    } cases[] = {
        // A click without dragging: 40 units across around the point.
        {dmCircle, {700, 800}, {700, 800}, gxCircle, {{680, 780}, {720, 820}}, bsClear},
        {dmFillCircle, {1000, 1000}, {600, 700}, gxCircle, {{600, 700}, {1000, 1000}}, bsSolid},
        {dmRect, {200, 900}, {800, 300}, gxRect, {{200, 300}, {800, 900}}, bsClear},
        // Zero height grows on every side.
        {dmFillRect, {200, 500}, {800, 500}, gxRect, {{180, 480}, {820, 520}}, bsSolid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.tool));
        // A finished ellipse is still under construction, and picking another tool would then end
        // in Select instead of that tool. Going through Select first lets the later ChooseTool
        // take effect.
        ChooseTool(dmSelect);
        Pat().Clear();
        form->LineWdEd()->setValue(2);
        ChooseTool(c.tool);
        if (c.from == c.to)
            Click(At(c.from.X, c.from.Y));
        else
            Drag(At(c.from.X, c.from.Y), At(c.to.X, c.to.Y));
        ASSERT_EQ(Pat().Count(), 1);
        const TBaseGraphic *shape = Pat().Items(0);
        EXPECT_EQ(shape->gType, c.kind);
        EXPECT_EQ(shape->VertexArray(), c.vertices);
        EXPECT_EQ(shape->FillStyle, c.fill);
        EXPECT_EQ(shape->LineWidth, c.fill == bsSolid ? 1 : 2);
    }
}

TEST_F(PatDesignerTest, ChangingTheToolEndsTheConstructionByItsKind)
{
    Pat().Clear();
    // A polyline of two vertices stays and the chosen tool is kept.
    ChooseTool(dmLine);
    Drag(At(0, 0), At(500, 500));
    ChooseTool(dmCircle);
    EXPECT_EQ(form->DrawMode(), dmCircle);
    EXPECT_EQ(form->UnderConstruction(), nullptr);
    ASSERT_EQ(Pat().Count(), 1);
    EXPECT_EQ(Pat().Items(0)->VCount(), 2);

    // A finished ellipse is let go and the tool returns to Select.
    Drag(At(100, 100), At(300, 300));
    // Releasing the mouse does not end an ellipse; it is held under construction until the tool
    // changes.
    ASSERT_NE(form->UnderConstruction(), nullptr);
    ChooseTool(dmRect);
    EXPECT_EQ(form->DrawMode(), dmSelect);
    EXPECT_EQ(form->UnderConstruction(), nullptr);
    // Letting go is not removal: the ellipse stays in the pattern beside the polyline.
    EXPECT_EQ(Pat().Count(), 2);

    // Esc switches to Select; Cancel drops a line that never got its second vertex.
    ChooseTool(dmLine);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->DrawMode(), dmSelect);
    // A QDialog rejects on Esc by default, so the window has to take the key itself to stay open.
    EXPECT_TRUE(form->isVisible());
    ChooseTool(dmPoly);
    Press(At(1000, 1000));
    // The press puts the new polygon into the pattern at once, so Cancel has to take it out again
    // for the count to fall back to 2.
    EXPECT_EQ(Pat().Count(), 3);
    form->CancelBtn()->click();
    EXPECT_EQ(Pat().Count(), 2);
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(PatDesignerTest, SelectMovesAndResizesWithTheMouse)
{
    Pat().Clear();
    ChooseTool(dmRect);
    Drag(At(200, 200), At(600, 500));
    ChooseTool(dmSelect);
    // A band selects what it touches.
    Drag(At(100, 100), At(300, 300));
    // The band from 100 to 300 covers one corner of the rectangle, which spans 200 to 600 by 200
    // to 500, so overlap is enough.
    ASSERT_EQ(form->Selection().Count(), 1);
    TBaseGraphic *rect = Pat().Items(0);
    EXPECT_TRUE(rect->Selected());

    // Dragging inside moves it, snapped to whole hundreds.
    Drag(At(400, 300), At(500, 500));
    EXPECT_EQ(form->EditMode(), emNone);
    EXPECT_EQ(rect->VertexArray(), (TPoints{{300, 400}, {700, 700}}));

    // Dragging the top-left corner resizes it; the corners are put back in order.
    Drag(At(300, 700), At(800, 1000));
    // The left edge goes from 300 to 800, past the right edge at 700, so the two swap; the top
    // rises to 1000 and the bottom stays at 400.
    EXPECT_EQ(rect->VertexArray(), (TPoints{{700, 400}, {800, 1000}}));

    // A click on empty tile clears the selection.
    Click(At(1400, 100));
    EXPECT_TRUE(form->Selection().Empty());
    EXPECT_FALSE(rect->Selected());
}

TEST_F(PatDesignerTest, ArrowKeysMoveTheSelection)
{
    // Plain arrows move by 10 units, Ctrl by 50 and Alt by 100; unlike a mouse drag, these steps
    // are not snapped to the grid.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        TPoint delta;
    } cases[] = {
        {Qt::Key_Up, Qt::NoModifier, {0, 10}},      {Qt::Key_Down, Qt::NoModifier, {0, -10}},
        {Qt::Key_Left, Qt::NoModifier, {-10, 0}},   {Qt::Key_Right, Qt::NoModifier, {10, 0}},
        {Qt::Key_Up, Qt::ControlModifier, {0, 50}}, {Qt::Key_Right, Qt::AltModifier, {100, 0}},
    };
    TBaseGraphic *line = Pat().Items(0);
    // Nothing selected: the keys move nothing.
    QTest::keyClick(form.get(), Qt::Key_Up);
    EXPECT_EQ(line->Vertices(0), (TPoint{0, 0}));
    // Top is 1500 and bottom 0 because y grows upward; the rectangle covers the whole tile and so
    // takes in the line.
    form->SelectIn(Rect(0, 1500, 1500, 0), false);
    for (const auto &c : cases) {
        // The steps add up over the loop, so each is measured from the position just before its
        // key.
        const TPoint before = line->Vertices(1);
        QTest::keyClick(form.get(), c.key, c.mods);
        EXPECT_EQ(line->Vertices(1), (TPoint{before.X + c.delta.X, before.Y + c.delta.Y})) << int(c.key);
    }
}

TEST_F(PatDesignerTest, PastesLandStepByStepAndACutPastesInPlace)
{
    form->SelectIn(Rect(0, 1500, 1500, 0), false);
    ASSERT_EQ(form->Selection().Count(), 1);
    EXPECT_TRUE(form->CopyAction()->isEnabled());
    form->CopyAction()->trigger();
    EXPECT_TRUE(form->PasteAction()->isEnabled());
    for (int n = 1; n <= 3; ++n) {
        form->PasteAction()->trigger();
        ASSERT_EQ(Pat().Count(), 1 + n);
        // Copies land 100 units further each time: the third runs from {300, 300} to {1800, 1800},
        // past the edge of the tile without being clipped.
        EXPECT_EQ(Last()->VertexArray(), (TPoints{{100 * n, 100 * n}, {1500 + 100 * n, 1500 + 100 * n}})) << n;
        ASSERT_EQ(form->Selection().Count(), 1);
        EXPECT_EQ(form->Selection().Items(0), Last());
    }
    // The offset is that of the next paste: 100 at the start, then raised by 100 after each of the
    // three.
    EXPECT_EQ(form->Offset(), 400);

    // Cut the last copy: the first paste puts it back where it was.
    form->CutAction()->trigger();
    EXPECT_EQ(Pat().Count(), 3);
    // Zero makes the next paste land on the cut position; the one after it uses 100 again and
    // gives {400, 400}.
    EXPECT_EQ(form->Offset(), 0);
    form->PasteAction()->trigger();
    ASSERT_EQ(Pat().Count(), 4);
    EXPECT_EQ(Last()->VertexArray(), (TPoints{{300, 300}, {1800, 1800}}));
    form->PasteAction()->trigger();
    EXPECT_EQ(Last()->VertexArray(), (TPoints{{400, 400}, {1900, 1900}}));
}

TEST_F(PatDesignerTest, ContextMenuActsOnTheLastSelected)
{
    ChooseTool(dmRect);
    Drag(At(200, 200), At(600, 500));
    ChooseTool(dmSelect);
    TBaseGraphic *line = Pat().Items(0);
    TBaseGraphic *rect = Pat().Items(1);

    // With two selected the menu keeps only the last one selected.
    form->SelectIn(Rect(0, 1500, 1500, 0), false);
    ASSERT_EQ(form->Selection().Count(), 2);
    Press(At(400, 350), Qt::RightButton);
    EXPECT_TRUE(form->ContextMenu()->isVisible());
    ASSERT_EQ(form->Selection().Count(), 1);
    // The rectangle lies under the pointer, yet the line remains: the menu goes by the order of
    // selection, not by position.
    EXPECT_EQ(form->Selection().Items(0), line);
    EXPECT_FALSE(rect->Selected());
    EXPECT_TRUE(form->OptionsAction()->isEnabled());
    form->ContextMenu()->hide();

    // A right click adds the top-most primitive under the point, which the
    // menu then keeps as the last one selected.
    Press(At(400, 350), Qt::RightButton);
    ASSERT_EQ(form->Selection().Count(), 1);
    EXPECT_EQ(form->Selection().Items(0), rect);
    form->ContextMenu()->hide();
    form->SendToBackAction()->trigger();
    // Index 0 is the back of the drawing order. Sending a primitive there also clears the
    // selection, so the next right click starts fresh.
    EXPECT_EQ(Pat().Items(0), rect);
    EXPECT_TRUE(form->Selection().Empty());

    // Now the line, whose box holds the point, lies on top.
    Press(At(400, 350), Qt::RightButton);
    form->ContextMenu()->hide();
    ASSERT_EQ(form->Selection().Count(), 1);
    EXPECT_EQ(form->Selection().Items(0), line);
    form->DeleteAction()->trigger();
    ASSERT_EQ(Pat().Count(), 1);
    EXPECT_EQ(Pat().Items(0), rect);
    // Size is worked out again after the delete: the line reached 1500 by 1500, the rectangle
    // reaches 600 by 500.
    EXPECT_EQ(Pat().Size, (TPoint{600, 500}));
}

TEST_F(PatDesignerTest, ImportAsksAgainAfterAnInvalidIndex)
{
    // Answers are used in the order they are queued, so a message answer must follow each wrong
    // text. "7" is a number out of range and "two" is no number at all; both lead to the same
    // warning and a new question.
    ui->reply(TextAnswer{true, QStringLiteral("7")})
        .reply(mrOk)
        .reply(TextAnswer{true, QStringLiteral("two")})
        .reply(mrOk)
        .reply(TextAnswer{true, QStringLiteral("2")});
    form->ImportBtn()->click();
    ASSERT_EQ(ui->requests().size(), 5u);
    const auto &question = std::get<InputRequest>(ui->requests()[0]);
    EXPECT_EQ(question.caption, QStringLiteral("Import Existing Symbol"));
    EXPECT_EQ(question.prompt, QStringLiteral("Index number for pattern to be imported (1..2)"));
    EXPECT_EQ(question.text, QStringLiteral("2"));
    const auto &warning = std::get<MessageRequest>(ui->requests()[1]);
    EXPECT_EQ(warning.kind, MessageKind::Warning);
    EXPECT_EQ(warning.text, QStringLiteral("\"7\" is not a valid pattern index."));
    EXPECT_EQ(std::get<MessageRequest>(ui->requests()[3]).text,
              QStringLiteral("\"two\" is not a valid pattern index."));

    ASSERT_EQ(Pat().Count(), 1);
    EXPECT_EQ(Pat().Items(0)->gType, gxRect);
    EXPECT_EQ(Pat().Items(0)->VertexArray(), (TPoints{{300, 300}, {900, 600}}));
    EXPECT_EQ(library.Items(1)->Items(0)->gType, gxLine);  // the library is untouched

    // Cancel ends the question and keeps the pattern.
    ui->reply(TextAnswer{false, QString()});
    form->ImportBtn()->click();
    EXPECT_EQ(Pat().Items(0)->gType, gxRect);
}

TEST_F(PatDesignerTest, PreviewTilesThePatternAndTheSurfaceShowsTheGrid)
{
    // A filled rectangle over the whole tile covers the preview in navy.
    Pat().Clear();
    ChooseTool(dmFillRect);
    Drag(At(0, 0), At(1500, 1500));
    const QImage &preview = form->PreviewImage();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(QColor(preview.pixel(preview.width() / 2, preview.height() / 2)), QColor(0, 0, 128));

    ChooseTool(dmSelect);
    form->SelectIn(Rect(0, 1500, 1500, 0), false);
    form->DeleteAction()->trigger();
    // PreviewImage is asked again because the delete redraws it; preview just lends its size for
    // finding the middle.
    EXPECT_EQ(QColor(form->PreviewImage().pixel(preview.width() / 2, preview.height() / 2)), QColor(Qt::white));

    // Red grid dots two pixels across on white.
    const QImage picture = surface->grab().toImage();
    // A row holds 15 dots, so index 16 is the second dot of the second row: 100 units each way,
    // which is 40 pixels in and 600 - 40 = 560 down.
    const TPoint dot = TPatDesignMapping(surface->width(), surface->height()).GridDots()[16];
    EXPECT_EQ(dot, (TPoint{40, 560}));
    int red = 0;
    // The exact placement of the dot is left open by counting a 5 by 5 patch: at least one red
    // pixel, and no more than the four of a 2 by 2 dot.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            red += QColor(picture.pixel(dot.X + dx, dot.Y + dy)) == QColor(Qt::red);
    EXPECT_GE(red, 1);
    EXPECT_LE(red, 4);
    EXPECT_EQ(QColor(picture.pixel(dot.X + 5, dot.Y - 5)), QColor(Qt::white));
}

TEST_F(PatDesignerTest, BackgroundPictureIsStretchedIntoItsBoxAndLightened)
{
    QImage black(10, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString file = home->filePath(QStringLiteral("trace.png"));
    ASSERT_TRUE(black.save(file));
    ui->reply(FileAnswer{true, file, 1});
    form->BackgroundCb()->setChecked(true);
    EXPECT_TRUE(form->PicturePanel()->isVisible());
    form->PicturePanel()->findChild<QToolButton *>()->click();
    const auto &request = std::get<FileRequest>(ui->requests().front());
    EXPECT_EQ(request.title, QStringLiteral("Select Image"));
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral("All Raster Images|*.bmp;*.jpg;")));
    ASSERT_FALSE(form->Picture().isNull());

    Pat().Clear();
    // A grid dot sits at 700, 700, so the probe is moved 3 pixels off it to see the background.
    const QPoint inside = At(700, 700) + QPoint(3, -3);
    EXPECT_EQ(QColor(surface->grab().toImage().pixel(inside)), QColor(Qt::white));  // not displayed yet
    form->DisplayCb()->setChecked(true);
    EXPECT_EQ(QColor(surface->grab().toImage().pixel(inside)), QColor(Qt::black));
    form->BrightnessTb()->setValue(100);
    // At 100 the lightening takes black all the way to white, so the picture vanishes into the
    // surface.
    EXPECT_EQ(QColor(surface->grab().toImage().pixel(inside)), QColor(Qt::white));
}

// The background picture is read through the program's picture loader: a
// GIF shows, and a file of no picture kind is reported and leaves none.
TEST_F(PatDesignerTest, BackgroundPictureFromAGifOrAFileOfNoPictureKind)
{
    const QString gif = home->filePath(QStringLiteral("trace.gif"));
    const QString text = home->filePath(QStringLiteral("trace.txt"));
    ASSERT_TRUE(WriteTestFile(gif, SmallGif()));
    ASSERT_TRUE(WriteTestFile(text, QByteArray("plain text")));
    form->SetPictureFile(gif);
    ASSERT_EQ(form->Picture().size(), QSize(3, 2));
    EXPECT_EQ(form->Picture().pixel(0, 1), SmallGifPixel(0, 1));
    EXPECT_TRUE(ui->messages().isEmpty());

    // The failure is reported in a message box, which needs a queued answer.
    ui->reply(mrOk);
    form->SetPictureFile(text);
    // The GIF loaded before is dropped as well, not kept as a fallback.
    EXPECT_TRUE(form->Picture().isNull());
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(QStringLiteral("Unknown image type.: loading [") + text))
        << ui->messages()[0].toStdString();
}

// --- the library round trip ----------------------------------------------------

class EditLibraryPatternTest : public ::testing::Test {
protected:
    // No window is opened here: EditLibraryPattern makes its own, and the runner in the test
    // catches it.
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        FillLibrary(library);
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        home.reset();
    }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
    TPatternList library;
};

TEST_F(EditLibraryPatternTest, OkWritesTheEditBackAndCancelLeavesTheLibrary)
{
    // Both passes share the library, so Rejected goes first: an accepted pass would already have
    // moved the rectangle that the other expects in its original place.
    for (const int answer : {QDialog::Rejected, QDialog::Accepted}) {
        SCOPED_TRACE(answer);
        QString caption;
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *form = dynamic_cast<TDesignerFrm *>(&dialog);
            // ASSERT_TRUE would not compile in a lambda that returns int, hence this check and the
            // early return below.
            EXPECT_TRUE(form);
            if (!form)
                return int(QDialog::Rejected);
            caption = form->windowTitle();
            form->SelectIn(Rect(0, 1500, 1500, 0), false);
            QTest::keyClick(form, Qt::Key_Up, Qt::AltModifier);
            return answer;
        });
        const bool edited = EditLibraryPattern(library, 2, nullptr);
        EXPECT_EQ(caption, QStringLiteral("Pattern Index 2"));
        EXPECT_EQ(edited, answer == QDialog::Accepted);
        ASSERT_EQ(library.Items(2)->Count(), 1);
        const TPoints expected =
            answer == QDialog::Accepted ? TPoints{{300, 400}, {900, 700}} : TPoints{{300, 300}, {900, 600}};
        EXPECT_EQ(library.Items(2)->Items(0)->VertexArray(), expected);
        EXPECT_EQ(library.Items(2)->Items(0)->FillStyle, bsSolid);
        // The primitive written back must belong to the library's pattern and not to the copy the
        // window edited.
        EXPECT_EQ(library.Items(2)->Items(0)->Owner, library.Items(2));
    }
}

TEST(PatternCopy, CopyReplacesTheTargetsPrimitives)
{
    const std::unique_ptr<TPattern> source = PatternOf(gxPoly, {{0, 0}, {100, 700}, {900, 300}}, bsSolid);
    static_cast<TPatPoly *>(source->Items(0))->CatMull = true;
    source->Items(0)->LineWidth = 4;
    // The target starts with a line of its own, so a copy that appended would leave two
    // primitives.
    const std::unique_ptr<TPattern> target = PatternOf(gxLine, {{1, 1}, {2, 2}});
    CopyPatternContent(*source, *target);
    ASSERT_EQ(target->Count(), 1);
    auto *poly = dynamic_cast<TPatPoly *>(target->Items(0));
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->VertexArray(), (TPoints{{0, 0}, {100, 700}, {900, 300}}));
    EXPECT_TRUE(poly->CatMull);
    EXPECT_EQ(poly->LineWidth, 4);
    EXPECT_EQ(poly->FillStyle, bsSolid);
    // Size takes the largest x and y separately: 900 from the third vertex and 700 from the
    // second.
    EXPECT_EQ(target->Size, (TPoint{900, 700}));
}

}  // namespace
