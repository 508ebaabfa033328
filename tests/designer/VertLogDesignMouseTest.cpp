// The design window driven by the mouse on a sample design: a column placed
// with its tool, dragged, resized with a handle, two header items selected
// with a rubber band and aligned, and everything undone again.

#include "VertLogDesignTestSupport.h"

#include "compile/DataCompile.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "designer/DesignAlign.h"
#include "log/QDBaseList.h"
#include "log/QDGraphics.h"
#include "shell/QdDna.h"
#include "support/ShippedLibraries.h"

namespace {

class DesignWindowMouseTest : public DesignWindowTest {
protected:
    void Drag(TSectionSurface &s, QPoint from, QPoint to)
    {
        QTest::mousePress(&s, Qt::LeftButton, {}, from);
        QTest::mouseMove(&s, (from + to) / 2);
        QTest::mouseMove(&s, to);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, to);
    }
    // The right end of the body's columns, in surface pixels.
    int BodyColumnsRight()
    {
        int right = 0;
        for (TldBase *item : window->OList())
            if (item->LocID == liBody)
                right = std::max(right, item->BoundsRect().Right);
        return right;
    }
};

TEST_F(DesignWindowMouseTest, PlaceDragResizeSelectAlignThenUndoEverything)
{
    OpenSample();
    const std::vector<ItemKey> original = FileKeys(design);
    const int count = window->OList().Count();
    TldController &c = window->Controller();

    // A curve column dragged out right of the body's columns; its dialog is applied.
    window->Set_Designer(dBody);
    TSectionSurface &body = Surface(dBody);
    window->SetDrawMode(dtCurve);
    home.ui.reply(mrOk);
    const int x0 = BodyColumnsRight() + 20;
    Drag(body, {x0, 60}, {x0 + 70, 90});
    ASSERT_EQ(window->OList().Count(), count + 1);
    TldBase &curve = *window->OList()[count];
    EXPECT_EQ(curve.ldID, ldCurve);
    EXPECT_TRUE(curve.EntName.startsWith(QStringLiteral("Curve")));
    EXPECT_EQ(curve.GetScreenBounds().Left, x0);
    EXPECT_EQ(curve.GetScreenBounds().Width(), 70);
    EXPECT_EQ(window->DrawMode(), dtSelect);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(c.Undo->Count(), 1);

    // Dragged sideways by its middle (a body column moves only sideways).
    const TRect placed = curve.GetScreenBounds();
    Drag(body, Centre(curve), Centre(curve) + QPoint(24, 30));
    EXPECT_EQ(curve.GetScreenBounds().Left, placed.Left + 24);
    EXPECT_EQ(curve.GetScreenBounds().Width(), placed.Width());

    // Widened by its right handle.
    const TRect moved = curve.GetScreenBounds();
    const QPoint handle(moved.Right, (moved.Top + moved.Bottom) / 2);
    Drag(body, handle, handle + QPoint(16, 0));
    EXPECT_EQ(curve.GetScreenBounds().Left, moved.Left);
    EXPECT_EQ(curve.GetScreenBounds().Right, moved.Right + 16);

    // Two header items caught by a rubber band from the empty corner, then aligned.
    window->Set_Designer(dHeader1);
    TSectionSurface &header = Surface(dHeader1);
    TldBase *a = FirstItemOf(liHeader1, 0);
    TldBase *b = FirstItemOf(liHeader1, 1);
    ASSERT_TRUE(a && b);
    const TRect ra = a->BoundsRect();
    const TRect rb = b->BoundsRect();
    const QPoint farCorner(std::max(ra.Left, rb.Left) + 2, std::max(ra.Top, rb.Top) + 2);
    QPoint start(header.width() - 3, header.height() - 3);
    ASSERT_EQ(c.ItemAt(&header.Model(), {start.x(), start.y()}), nullptr);
    Drag(header, start, farCorner);
    EXPECT_TRUE(c.Selected->Contains(a));
    EXPECT_TRUE(c.Selected->Contains(b));
    EXPECT_TRUE(header.RubberBands().empty());
    const int records = c.Undo->Count();
    window->AlignSelection(akLeft);
    EXPECT_EQ(c.Undo->Count(), records + 1);

    // Undone step by step, the design is the file again.
    while (!c.Undo->IsEmpty())
        window->Undo();
    EXPECT_EQ(KeysOf(window->OList()), original);
}

// A column drawn with its tool whose dialog is closed without Apply: an image
// column stays in the design as placed, any other column is dropped.
TEST_F(DesignWindowMouseTest, AClosedDialogKeepsANewImageColumnAndDropsOtherColumns)
{
    const struct {
        TDesignTool tool;
        DesignType kind;
        const char *dialog;
        bool kept;
    } cases[] = {
        {dtBMPCol, ldBMPCol, "Bitmap Column Setup", true},
        {dtCurve, ldCurve, "Curve Column Setup", false},
        {dtWellCol, ldWellCol, "Construction Setup", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.dialog);
        window->SetModified(false);
        OpenSample();
        TldController &c = window->Controller();
        const int count = window->OList().Count();
        window->Set_Designer(dBody);
        window->SetDrawMode(k.tool);
        home.ui.reply(mrCancel);
        const int x0 = BodyColumnsRight() + 20;
        Drag(Surface(dBody), {x0, 60}, {x0 + 70, 90});
        EXPECT_EQ(home.ui.asked().last(), QStringLiteral("Dialog: ") + QString::fromLatin1(k.dialog));
        EXPECT_EQ(window->DrawMode(), dtSelect);
        ASSERT_EQ(window->OList().Count(), count + (k.kept ? 1 : 0));
        if (!k.kept) {
            EXPECT_TRUE(c.Undo->IsEmpty());
            continue;
        }
        TldBase &column = *window->OList()[count];
        EXPECT_EQ(column.ldID, k.kind);
        EXPECT_TRUE(column.EntName.startsWith(QStringLiteral("BitmapCol")));
        EXPECT_EQ(column.GetScreenBounds().Left, x0);
        EXPECT_TRUE(c.Selected->Contains(&column));
        EXPECT_EQ(c.Undo->Count(), 1);
        EXPECT_TRUE(window->Modified());
        window->File_Save();
        EXPECT_EQ(FileKeys(design), KeysOf(window->OList()));
    }
}

TEST_F(DesignWindowMouseTest, ARubberBandInAScrolledSectionSelectsWhatIsUnderIt)
{
    OpenSample();
    window->Set_Designer(dHeader1);
    TSectionSurface &header = Surface(dHeader1);
    TScrollTrack *box = window->Part(dHeader1).Scroll_Box;
    box->SetHorizPos(60);
    box->SetVertPos(30);
    // A band around one item, in the surface's own pixels, whatever the scrolling.
    TldBase *item = nullptr;
    for (TldBase *candidate : header.Model().ZOrder())
        if (candidate->GetScreenBounds().Width() > 4 && candidate->BoundsRect().Left > 70)
            item = candidate;
    ASSERT_NE(item, nullptr);
    const TRect r = item->BoundsRect();
    window->SelectAll();
    window->Controller().Selected->Clear();
    Drag(header, {r.Left + 1, r.Top + 1}, {r.Left + 3, r.Top + 3});
    EXPECT_TRUE(window->Controller().Selected->Contains(item));
}

TEST_F(DesignWindowMouseTest, ArrowKeysNudgeTheSelectionButNotABodyColumnUpOrDown)
{
    OpenSample();
    TldController &c = window->Controller();
    window->Set_Designer(dBody);
    TldBase *column = FirstItemOf(liBody);
    ASSERT_NE(column, nullptr);
    c.Selected->Add(column);
    const TRect at = column->GetScreenBounds();
    window->FormKeyDown(Qt::Key_Up, {});
    EXPECT_EQ(column->GetScreenBounds(), at);
    window->FormKeyDown(Qt::Key_Right, {});
    EXPECT_EQ(column->GetScreenBounds().Left, at.Left + 1);
    window->LockBtnClick(true);
    window->FormKeyDown(Qt::Key_Right, {});
    EXPECT_EQ(column->GetScreenBounds().Left, at.Left + 1);
}

// The whole road: a column moved with the mouse, the design saved, and the
// saved design compiled with the sample data puts the column where it was moved.
TEST_F(DesignWindowMouseTest, AColumnMovedWithTheMouseIsWhereTheCompiledLogDrawsIt)
{
    const ShippedLibraries libraries;
    OpenSample();
    window->Set_Designer(dBody);
    TldBase *column = nullptr;
    for (TldBase *item : window->OList())
        if (item->LocID == liBody && item->ldID == ldLith)
            column = item;
    ASSERT_NE(column, nullptr);
    const TRect before = column->Location;

    // Half an inch to the right: 48 pixels at 96 pixels per inch, zoom 1.
    // The place is measured back from the pixels, so it lands within a pixel of that.
    Drag(Surface(dBody), Centre(*column), Centre(*column) + QPoint(48, 0));
    const TRect moved = column->Location;
    EXPECT_NEAR(moved.Left, before.Left + 500, 11);
    EXPECT_NEAR(moved.Width(), before.Width(), 11);
    EXPECT_TRUE(window->Modified());
    window->File_Save();
    EXPECT_FALSE(window->Modified());

    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("MW-3.ldat8")), data));
    TldBaseList saved(true);
    ASSERT_TRUE(saved.LoadFromXMLFile(design));
    TQDCompiler compiler(*data, saved, LogCompileSettingsOf(DNA()), QStringLiteral("MW-3.ldat8"), nullptr);
    ASSERT_TRUE(compiler.Process());
    const TQDBaseList &log = *compiler.Log();
    int atNewPlace = 0;
    int atOldPlace = 0;
    for (int i = 0; i < log.Count(); ++i) {
        const TRect r = log.Items(i)->BoundRect();
        if (log.Items(i)->LocID != liBody)
            continue;
        atNewPlace += r.Left == moved.Left && r.Right == moved.Right;
        atOldPlace += r.Left == before.Left && r.Right == before.Right;
    }
    EXPECT_EQ(atNewPlace, 1);
    EXPECT_EQ(atOldPlace, 0);
}

}  // namespace
