// The property dialog of the picture column.

#include "GraphicDialogTestSupport.h"

#include "design/ldFillColumns.h"
#include "designer/ui/BMPColDlg.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The tests share one starting point: the sample layout is open and its picture column has a name.
class BMPColDlgTest : public GraphicDialogTest {
protected:
    void SetUp() override
    {
        GraphicDialogTest::SetUp();
        OpenSample(QStringLiteral("Lithology1.LDFX8"));
        column = &static_cast<TldRasterColumn &>(ItemOf(ldBMPCol));
        // Apply refuses a blank name, so the tests that expect it to succeed need the column to
        // have one.
        column->EntName = QStringLiteral("Core Photos");
    }
    // Borrowed from the open layout and not owned. The undo test looks the item up again instead
    // of using this pointer.
    TldRasterColumn *column = nullptr;
};

TEST_F(BMPColDlgTest, ControlsSetTheItemFields)
{
    // A row moves the controls, and after Apply its second function checks the item. The rows work
    // on the same column one after the other, so a field keeps what an earlier row gave it.
    struct Row {
        const char *name;
        std::function<void(TBMPColDlg &)> change;
        std::function<void(const TldRasterColumn &)> expect;
    } const rows[] = {
        {"name and edges",
         [](TBMPColDlg &d) {
             d.NameEd->setText(QStringLiteral("Thin Sections"));
             // Inches in the dialog are thousandths of an inch in the item: 1.25 becomes 1250.
             d.Position->LeftIe->setValue(1.25);
             d.Position->RightIe->setValue(2.75);
         },
         [](const TldRasterColumn &c) {
             EXPECT_EQ(c.EntName, QStringLiteral("Thin Sections"));
             EXPECT_EQ(c.Location.Left, 1250);
             EXPECT_EQ(c.Location.Right, 2750);
         }},
        {"linked, aspect kept and clipped",
         [](TBMPColDlg &d) {
             // The linked and aspect buttons are the negative halves of their pairs, so picking
             // them stores false in Imbed and Stretch.
             d.LinkedRb->setChecked(true);
             d.AspectRatioRb->setChecked(true);
             d.ClipCb->setChecked(true);
         },
         [](const TldRasterColumn &c) {
             EXPECT_FALSE(c.Imbed);
             EXPECT_FALSE(c.Stretch);
             EXPECT_TRUE(c.ClipWidth);
         }},
        {"stretched keeps the clip tick it cannot change",
         [](TBMPColDlg &d) {
             // The row before left ClipWidth true. The tick is removed while the aspect ratio is
             // kept, then stretching disables the box. The false found in the item shows that a
             // disabled box is still written.
             d.AspectRatioRb->setChecked(true);
             d.ClipCb->setChecked(false);
             d.StretchRb->setChecked(true);
             EXPECT_FALSE(d.ClipCb->isEnabled());
             d.ImbedRb->setChecked(true);
         },
         [](const TldRasterColumn &c) {
             EXPECT_TRUE(c.Imbed);
             EXPECT_TRUE(c.Stretch);
             EXPECT_FALSE(c.ClipWidth);
         }},
        {"frames",
         [](TBMPColDlg &d) {
             // The names cross over here: BorderCB and its colour go to Frame and Foreground,
             // while FrameCb goes to Border. Matching them by name would swap the two settings.
             d.BorderCB->setChecked(true);
             d.BorderColorBtn->SetColor(clRed);
             d.FrameCb->setChecked(false);
         },
         [](const TldRasterColumn &c) {
             EXPECT_TRUE(c.Frame);
             EXPECT_EQ(c.Foreground, clRed);
             EXPECT_FALSE(c.Border);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBMPColDlg dialog(*column);
        row.change(dialog);
        EXPECT_TRUE(dialog.Apply());
        row.expect(*column);
    }
}

TEST_F(BMPColDlgTest, EnablingFollowsTheFitAndTheBorder)
{
    // The four pairs cover both settings in both states, which shows that the clip box depends on
    // the fit alone and the colour button on the border alone.
    struct Case {
        bool stretch, border;
    } const cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    for (const Case &k : cases) {
        column->Stretch = k.stretch;
        column->Frame = k.border;
        TBMPColDlg dialog(*column);  // the rules hold from loading on
        EXPECT_EQ(dialog.ClipCb->isEnabled(), !k.stretch);
        EXPECT_EQ(dialog.BorderColorBtn->isEnabled(), k.border);
        // Both settings are now turned round in the open dialog, so the enabled states must flip
        // without a reload.
        dialog.BorderCB->setChecked(!k.border);
        (k.stretch ? dialog.AspectRatioRb : dialog.StretchRb)->setChecked(true);
        EXPECT_EQ(dialog.ClipCb->isEnabled(), k.stretch);
        EXPECT_EQ(dialog.BorderColorBtn->isEnabled(), !k.border);
    }
}

TEST_F(BMPColDlgTest, RefusalsFocusTheField)
{
    // The function spoils one field and returns the control that must have the focus once Apply
    // has refused.
    struct Row {
        const char *name;
        std::function<QWidget *(TBMPColDlg &)> wrong;
        QString message;
    } const rows[] = {
        {"a name of blanks, trimmed on leaving",
         [](TBMPColDlg &d) -> QWidget * {
             d.NameEd->setText(QStringLiteral("   "));
             // The event is sent by hand because the test never moves the focus. It is what makes
             // the edit trim its text, leaving it empty.
             QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(d.NameEd, &leave);
             EXPECT_EQ(d.NameEd->text(), QString());
             return d.NameEd;
         },
         QStringLiteral("The Entity Name can't be blank.")},
        {"a name of blanks applied by Enter, still in the edit",
         [](TBMPColDlg &d) -> QWidget * {
             // No focus event is sent here, so the edit still holds its three blanks when Apply
             // runs. The check must treat blanks as no name without relying on the earlier
             // trimming.
             d.NameEd->setText(QStringLiteral("   "));
             return d.NameEd;
         },
         QStringLiteral("The Entity Name can't be blank.")},
        {"equal edges",
         [](TBMPColDlg &d) -> QWidget * {
             d.Position->LeftIe->setValue(d.Position->RightIe->value());
             return d.Position->LeftIe;
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value.")},
    };
    // Taken once for all rows, because a refused Apply may not change the column at all.
    const QByteArray before = Snapshot(*column);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBMPColDlg dialog(*column);
        // The dialog is shown because a hidden control cannot take the focus that is checked
        // below.
        dialog.show();
        QWidget *control = row.wrong(dialog);
        ExpectRefusal(dialog, row.message, control, row.name);
        EXPECT_EQ(Snapshot(*column), before);
    }
    TBMPColDlg dialog(*column);
    // The object names end in Ed while the members end in Ie, so a search by object name in this
    // dialog has to use LeftEd and RightEd.
    EXPECT_EQ(dialog.Position->LeftIe->objectName(), QStringLiteral("LeftEd"));
    EXPECT_EQ(dialog.Position->RightIe->objectName(), QStringLiteral("RightEd"));
}

TEST_F(BMPColDlgTest, CloseWritesNothingAndUndoRestoresWhatApplyWrote)
{
    const QByteArray before = Snapshot(*column);
    {
        TBMPColDlg dialog(*column);
        dialog.NameEd->setText(QStringLiteral("Other"));
        // Set to the opposite of the item's value, so a close that wrote the controls back would
        // change the snapshot.
        dialog.FrameCb->setChecked(!column->Border);
        dialog.CloseBtn->click();
    }
    EXPECT_EQ(Snapshot(*column), before);
    // Two clicks on Apply with different changes, undone by one Undo, show that the whole session
    // is a single undo step.
    EXPECT_TRUE(EditThroughController<TBMPColDlg>(*column, [](TBMPColDlg &d) {
        d.NameEd->setText(QStringLiteral("Other"));
        d.ApplyBtn->click();
        d.FrameCb->setChecked(!d.FrameCb->isChecked());
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(ItemOf(ldBMPCol)), before);
    window->Undo();
    EXPECT_EQ(Snapshot(ItemOf(ldBMPCol)), before);
}

TEST_F(BMPColDlgTest, CompiledColumnFramesAsTheDialogSays)
{
    // Compiles the log again on each call, so the count reflects the latest Apply. A missing page
    // gives -1, which cannot be mistaken for a count.
    auto framesOf = [this] {
        std::unique_ptr<RecordingCanvas> page = CompiledFirstPage(QStringLiteral("GB-12.ldat8"));
        if (!page)
            return -1;
        int n = 0;
        // Any of these shapes could make up the frame, so the count does not depend on how it is
        // drawn.
        for (TShapeKind kind : {TShapeKind::Rectangle, TShapeKind::Line, TShapeKind::Polyline, TShapeKind::FrameRect})
            for (const TCanvasRecord *r : page->Shapes(kind))
                n += r->State.Pen.Color == clBlack;
        return n;
    };
    // The frame around the column is drawn in black.
    TBMPColDlg dialog(*column);
    dialog.FrameCb->setChecked(false);
    ASSERT_TRUE(dialog.Apply());
    // Other items may draw in black too. They are in both counts, so only the difference between
    // the two says something about the frame.
    const int without = framesOf();
    dialog.FrameCb->setChecked(true);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_GT(framesOf(), without);
}

}  // namespace
