// The vector symbol editor driven through its template and buttons.

#include "SymbolTestSupport.h"

#include "support/ScriptedUiServices.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/SymEd.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A drag on the template from one pixel to another.
void Drag(QWidget *surface, QPoint from, QPoint to)
{
    // The three events follow Qt's convention: a press names the left button and also reports it
    // as held, a move names no button but reports it as held, and a release names it with nothing
    // held any more. sendEvent delivers at once, so the drag is finished when the function
    // returns.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), surface->mapToGlobal(QPointF(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), surface->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), surface->mapToGlobal(QPointF(to)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &release);
}

bool IsBlack(const QImage &image, int x, int y)
{
    // Exact black is required; the red dots and the navy cross of the template do not count as
    // part of a drawn segment.
    return image.pixelColor(x, y) == Qt::black;
}

// Sets up a scratch library of 1001 marked records and scripted answers for notices and prompts.
// The editor windows are not shown: tests send events to the template, UCell(), and read the
// images and the segment list directly.
class SymbolEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        library = WriteMarkedLibrary(home->filePath(QStringLiteral("lib.sym")), 1001);
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        home.reset();
    }

    // An editor on a symbol with its segments cleared.
    std::unique_ptr<TSymbolEditorForm> EmptyEditor(int number = 14)
    {
        auto editor = std::make_unique<TSymbolEditorForm>();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one. Clearing changes the editor's list; the file still
        // holds the symbol's original segment until OK is pressed.
        EXPECT_EQ(editor->Load(library, number), QString());
        editor->ClearButton()->click();
        return editor;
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

// Design (1, 0) is ten editor units right of the origin, which is one dot spacing, so the segment
// starts at pixel 105 + 10 = 115 on the centre row.
TEST_F(SymbolEditor, ShowsTheSymbolOnTheDesignTemplate)
{
    TSymbolEditorForm editor;
    ASSERT_EQ(editor.Load(library, 1), QString());  // mark 1: from design (1, 0) to the origin
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Symbol #1"));
    EXPECT_EQ(editor.SegmentCounter(), 1);
    EXPECT_EQ(editor.SegmentLbl()->text(), QStringLiteral("1"));
    const QImage &image = editor.UCell()->Image();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));  // a design dot
    EXPECT_EQ(image.pixelColor(205, 205), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(103, 105), QColor(0, 0, 128));  // the navy cross over the purple one
    // This pixel lies on the segment's path and is still expected to be navy, which is why the
    // black samples below stop at 110.
    EXPECT_EQ(image.pixelColor(109, 105), QColor(0, 0, 128));
    // The segment runs from pixel (115, 105) toward the centre.
    for (const QPoint p : {QPoint(115, 105), QPoint(112, 105), QPoint(110, 105)})
        EXPECT_TRUE(IsBlack(image, p.x(), p.y())) << p.x() << "," << p.y();
    // The pixel just above the segment's end is not black, so the line has not spread upwards.
    EXPECT_FALSE(IsBlack(image, 115, 104));
}

// A click is a press and release on one spot, so both ends of the segment get the same dot. For
// (104, 107) the dot indexes are 9.9 and 10.2, both rounding to 10, the origin.
TEST_F(SymbolEditor, ClicksSnapToTheNearestDot)
{
    const struct {
        QPoint click;
        TEditorSegment segment;
    } cases[] = {
        {{20, 20}, {-80, 80, -80, 80}},
        {{30, 30}, {-80, 80, -80, 80}},
        {{104, 107}, {0, 0, 0, 0}},
        {{0, 0}, {-100, 100, -100, 100}},
    };
    for (const auto &c : cases) {
        // A new editor for each case keeps the expected count at 1 and the segment at index 0.
        const auto editor = EmptyEditor();
        ClickWidget(editor->UCell(), c.click);
        ASSERT_EQ(editor->SegmentCounter(), 1);
        EXPECT_EQ(editor->Edit().Segments().At(0), c.segment) << c.click.x() << "," << c.click.y();
        // The release must end the drawing state, or later pointer moves would still count as part
        // of the drag.
        EXPECT_FALSE(editor->Drawing);
    }
}

TEST_F(SymbolEditor, ADragDrawsASegmentOnTheTemplateAndThePreview)
{
    const auto editor = EmptyEditor();
    // Both ends are slightly off their dots: (6, 4) snaps to the corner (5, 5) and (204, 206) to
    // (205, 205). The line is therefore the exact diagonal, and pixel (55, 55) lies on it.
    Drag(editor->UCell(), QPoint(6, 4), QPoint(204, 206));
    ASSERT_EQ(editor->SegmentCounter(), 1);
    EXPECT_EQ(editor->Edit().Segments().At(0), (TEditorSegment{-100, 100, 100, -100}));
    EXPECT_EQ(editor->SegmentLbl()->text(), QStringLiteral("1"));
    EXPECT_TRUE(IsBlack(editor->UCell()->Image(), 55, 55));
    // In the preview the same diagonal runs from (5, 5) to (25, 25), through (10, 10) but not (10,
    // 20).
    EXPECT_TRUE(IsBlack(editor->PreviewImage(), 10, 10));  // one pixel per design unit
    EXPECT_FALSE(IsBlack(editor->PreviewImage(), 10, 20));
}

// A segment without length would be invisible as a line, so the template marks it with a plus
// whose arms reach at least one pixel each way. The preview has no such mark.
TEST_F(SymbolEditor, ADotSegmentShowsAsAPlusOnTheTemplateAndNothingInThePreview)
{
    const auto editor = EmptyEditor();
    ClickWidget(editor->UCell(), QPoint(55, 155));
    ASSERT_EQ(editor->SegmentCounter(), 1);
    EXPECT_TRUE(editor->Edit().Segments().At(0).IsDot());
    const QImage &image = editor->UCell()->Image();
    for (const QPoint p : {QPoint(54, 155), QPoint(56, 155), QPoint(55, 154), QPoint(55, 156)})
        EXPECT_TRUE(IsBlack(image, p.x(), p.y())) << p.x() << "," << p.y();
    const QImage &preview = editor->PreviewImage();
    // The outermost ring of pixels is left out of the scan.
    for (int y = 1; y < EditorPreviewSize - 1; ++y)
        for (int x = 1; x < EditorPreviewSize - 1; ++x)
            ASSERT_FALSE(IsBlack(preview, x, y)) << x << "," << y;
}

TEST_F(SymbolEditor, TheFiftyFirstSegmentIsRefused)
{
    const auto editor = EmptyEditor();
    // Spreads the clicks over the dots, 21 to a row. The last one, i = 49, falls on column 7 of
    // row 2, pixel (75, 25).
    for (int i = 0; i < 50; ++i)
        ClickWidget(editor->UCell(), QPoint(5 + 10 * (i % 21), 5 + 10 * (i / 21)));
    ASSERT_EQ(editor->SegmentCounter(), 50);
    ui->reply(mrOk);
    // A lone press, without a release: the refusal has to come when the button goes down, before
    // any drawing starts.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(editor->UCell(), &press);
    EXPECT_EQ(LastMessage(), QStringLiteral("The maximum (50) number of symbol segments has been reached."));
    EXPECT_FALSE(editor->Drawing);
    EXPECT_EQ(editor->SegmentCounter(), 50);
}

// Undo takes back the latest segment, so after a click and a drag the dot from the click is the
// one that remains. On an empty list it leaves the count and the label at 0.
TEST_F(SymbolEditor, UndoAndClearNeverGoBelowNone)
{
    const auto editor = EmptyEditor();
    editor->UndoButton()->click();
    EXPECT_EQ(editor->SegmentCounter(), 0);
    EXPECT_EQ(editor->SegmentLbl()->text(), QStringLiteral("0"));
    ClickWidget(editor->UCell(), QPoint(5, 5));
    Drag(editor->UCell(), QPoint(5, 5), QPoint(105, 105));
    editor->UndoButton()->click();
    ASSERT_EQ(editor->SegmentCounter(), 1);
    EXPECT_TRUE(editor->Edit().Segments().At(0).IsDot());
    // Pixel (55, 55) is halfway along the line from (5, 5) to (105, 105), so this shows that the
    // template was drawn afresh after the undo.
    EXPECT_FALSE(IsBlack(editor->UCell()->Image(), 55, 55));  // the undone line is gone
}

TEST_F(SymbolEditor, ImportRefusesWhatIsNoSymbolIndex)
{
    const auto editor = EmptyEditor();
    ClickWidget(editor->UCell(), QPoint(5, 5));
    for (const char *typed : {"abc", "1001"}) {
        // Two replies per pass, in the order they are used: the typed text, then OK for the notice
        // that refuses it.
        ui->reply(TextAnswer{true, QLatin1String(typed)}).reply(mrOk);
        editor->ImportButton()->click();
        // The notice is the last request, so the prompt is the one before it. Its preset text is
        // the number of the symbol being edited, 14.
        const InputRequest &asked = std::get<InputRequest>(ui->requests()[ui->requests().size() - 2]);
        EXPECT_EQ(asked.caption, QStringLiteral("Import Existing Symbol"));
        EXPECT_EQ(asked.prompt, QStringLiteral("Index number for symbol to be imported ..."));
        EXPECT_EQ(asked.text, QStringLiteral("14"));
        EXPECT_EQ(LastMessage(), QLatin1String(typed) + QStringLiteral(" is not a valid Symbol index."));
        EXPECT_EQ(editor->SegmentCounter(), 1) << typed;
    }
    ui->reply(TextAnswer{true, QStringLiteral("250")});
    editor->ImportButton()->click();
    ASSERT_EQ(editor->SegmentCounter(), 1);
    // Mark 250 is stored as x1 = 50 and y1 = 2, times ten in editor units. An x of 500 lies far
    // outside the template's -100..100, and import keeps it without cutting it off.
    EXPECT_EQ(editor->Edit().Segments().At(0), (TEditorSegment{500, 20, 0, 0}));
    EXPECT_EQ(editor->SymbolNumber(), 14);
}

TEST_F(SymbolEditor, OkWritesTheLibraryAndCancelLeavesIt)
{
    const struct {
        bool ok;
        // Both passes draw two segments; a count of 1 in the file is the original record, which
        // Cancel must leave in place.
        int segments;
    } cases[] = {{false, 1}, {true, 2}};
    // Both passes use the same file, so Cancel has to come first: after the OK pass the record
    // would already hold two segments.
    for (const auto &c : cases) {
        const auto editor = EmptyEditor(77);
        Drag(editor->UCell(), QPoint(5, 105), QPoint(205, 105));
        // Pixel (105, 5) is the top dot of the centre column, editor units (0, 100), saved as y1 =
        // 10.
        ClickWidget(editor->UCell(), QPoint(105, 5));
        (c.ok ? editor->OkButton() : editor->CancelButton())->click();
        TSymbolList saved;
        ASSERT_TRUE(saved.LoadFromFile(library));
        ASSERT_EQ(saved.Count(), 1001);
        EXPECT_EQ(saved.List()[77].total_segments, c.segments);
        if (c.ok) {
            EXPECT_EQ(saved.List()[77].segment[0].x1, -10);
            EXPECT_EQ(saved.List()[77].segment[0].x2, 10);
            EXPECT_TRUE(saved.List()[77].segment[1].IsDot());
            EXPECT_EQ(saved.List()[77].segment[1].y1, 10);
        }
        EXPECT_EQ(MarkAt(saved, 76), 76);
    }
}

// EditVectorSymbol loads the symbol before it opens a window. When loading fails it shows the
// message as a notice and returns false.
TEST_F(SymbolEditor, NoWindowOpensForAMissingFileOrSymbol)
{
    bool opened = false;
    // A runner is installed just to notice an opened window; it would also close it at once, so a
    // failure cannot leave the test waiting.
    const ScopedDialogRunner runner([&](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    });
    const QString missing = home->filePath(QStringLiteral("none.sym"));
    ui->reply(mrOk);
    EXPECT_FALSE(EditVectorSymbol(3, missing));
    EXPECT_EQ(LastMessage(), QStringLiteral("The file [") + missing + QStringLiteral("] doesn't exist."));
    const QString shortFile = WriteMarkedLibrary(home->filePath(QStringLiteral("short.sym")), 10);
    ui->reply(mrOk);
    // Ten records are numbered 0 to 9, which makes 10 the first number that the file does not
    // hold.
    EXPECT_FALSE(EditVectorSymbol(10, shortFile));
    EXPECT_TRUE(LastMessage().contains(QLatin1String("Symbol 10 is not in this symbol file")));
    EXPECT_FALSE(opened);
}

}  // namespace
