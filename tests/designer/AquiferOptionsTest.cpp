/*
 * Drives the property dialog of the water level column and checks what it writes to the item. A
 * test opens a sample layout, takes its column, builds the dialog on it, moves the controls and
 * calls Apply, then looks at the item's fields or at a snapshot of it. Other tests go through the
 * controller, to cover closing and undo, or compile the log and look for the fill on the drawn
 * pages. Nested dialogs and message boxes are answered by runners and replies that are set up
 * before the step that opens them.
 */
#include "SymWellTextTestSupport.h"

#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/fAquiferOptions.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

class AquiferOptionsTest : public ItemDialogTest {
protected:
    // The reference points at the item in the open layout, so what the dialog applies can be read
    // through it. After an undo the item is looked up again.
    TldAquifer &SampleAquifer()
    {
        OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
        auto *item = dynamic_cast<TldAquifer *>(FirstOf(ldAquifer));
        EXPECT_NE(item, nullptr);
        return *item;
    }
};

// Picks a dashed line of width 2 in the line-type dialog.
DialogRunner DashedLine()
{
    // Clicking the sample picks its style and width, and the returned code stands for the user
    // accepting the dialog.
    return [](QDialog &dialog) {
        emit static_cast<TLineTypeDialog &>(dialog).Sample(psDash, 2)->clicked();
        return int(QDialog::Accepted);
    };
}

TEST_F(AquiferOptionsTest, ControlsSetTheColumn)
{
    // The cases share one item and run in order without a reset, so each change sets the controls
    // its check depends on.
    TldAquifer &item = SampleAquifer();
    struct Case {
        const char *name;
        std::function<void(TAquiferOptionsFrm &)> change;
        std::function<bool(const TldAquifer &)> holds;
    } const cases[] = {
        {"name kept with its blanks, edges",
         [](TAquiferOptionsFrm &d) {
             d.NameEd->setText(QStringLiteral(" Water "));
             // The edges are typed in inches and stored in design units: 3.0 becomes 3000 and 3.75
             // becomes 3750.
             d.Position->LeftIe->setValue(3.0);
             d.Position->RightIe->setValue(3.75);
         },
         [](const TldAquifer &c) {
             return c.EntName == QStringLiteral(" Water ") && c.Location.Left == 3000 && c.Location.Right == 3750;
         }},
        {"symbol",
         [](TAquiferOptionsFrm &d) {
             d.SymbolColorBtn->SetColor(0x00A000);
             // This flips whatever was loaded. It ends up ticked because FillSymbol is set to
             // false before the loop.
             d.FillSymCb->setChecked(!d.FillSymCb->isChecked());
         },
         [](const TldAquifer &c) { return c.Foreground == 0x00A000 && c.FillSymbol; }},
        {"line to base",
         [](TAquiferOptionsFrm &d) {
             // The line must be switched on before the click, since the line picture does nothing
             // without it. The runner has to live until the click returns.
             d.PlotLineCb->setChecked(true);
             ScopedDialogRunner runner(DashedLine());
             d.LineImgClick();
         },
         [](const TldAquifer &c) { return c.LineToBase && c.Pen.Style == psDash && c.Pen.Width == 2; }},
        {"solid fill in its colour",
         [](TAquiferOptionsFrm &d) {
             d.FillCb->setChecked(true);
             d.SolidFillRb->setChecked(true);
             d.FillColorBtn->SetColor(0x40C0F0);
         },
         [](const TldAquifer &c) { return c.Fill == TQDFillType::ftStock && c.Background == 0x40C0F0; }},
        {"pattern fill",
         [](TAquiferOptionsFrm &d) {
             d.FillCb->setChecked(true);
             d.PatternFillRb->setChecked(true);
         },
         [](const TldAquifer &c) { return c.Fill == TQDFillType::ftHalvorix; }},
        {"no fill whatever the kind buttons say",
         [](TAquiferOptionsFrm &d) {
             // The pattern is picked first and the fill switched off after it, so the result shows
             // that the box wins over the kind buttons.
             d.PatternFillRb->setChecked(true);
             d.FillCb->setChecked(false);
         },
         [](const TldAquifer &c) { return c.Fill == TQDFillType::ftNone; }},
        {"frame", [](TAquiferOptionsFrm &d) { d.FrameCb->setChecked(false); },
         [](const TldAquifer &c) { return !c.Border; }},
    };
    item.FillSymbol = false;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A new dialog for each case loads the item as the case before it left it.
        TAquiferOptionsFrm dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_TRUE(k.holds(item));
    }
}

TEST_F(AquiferOptionsTest, FillAndLineControlsFollowTheirBoxes)
{
    TldAquifer &item = SampleAquifer();
    // A picture fill is not offered: it opens unfilled, on "Solid".
    item.Fill = TQDFillType::ftBitmap;
    item.LineToBase = false;
    item.Pen.Style = psSolid;
    TAquiferOptionsFrm dialog(item);
    // The checks up to the first tick show the state straight after loading, and the rest show
    // that the controls follow the boxes. The colour is open only for a filled column with the
    // solid kind.
    EXPECT_FALSE(dialog.FillCb->isChecked());
    EXPECT_TRUE(dialog.SolidFillRb->isChecked());
    EXPECT_FALSE(dialog.PatternFillRb->isEnabled());
    EXPECT_FALSE(dialog.FillColorBtn->isEnabled());
    dialog.FillCb->setChecked(true);
    EXPECT_TRUE(dialog.PatternFillRb->isEnabled());
    EXPECT_TRUE(dialog.FillColorBtn->isEnabled());
    dialog.PatternFillRb->setChecked(true);
    EXPECT_FALSE(dialog.FillColorBtn->isEnabled());

    // The line picture does nothing while no line is plotted.
    int asked = 0;
    // Counts how often the line dialog is opened, so a click that opens it without changing the
    // pen would be caught as well.
    ScopedDialogRunner runner([&asked](QDialog &dialog) {
        ++asked;
        return DashedLine()(dialog);
    });
    dialog.LineImgClick();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(dialog.Line().Style, psSolid);
    dialog.PlotLineCb->setChecked(true);
    dialog.LineImgClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.Line().Style, psDash);
}

TEST_F(AquiferOptionsTest, CloseKeepsTheColumnAndUndoRestoresIt)
{
    TldAquifer &item = SampleAquifer();
    const QByteArray before = Snapshot(item);
    // Changes without an Apply must leave the item as it was and be reported as no edit.
    EXPECT_FALSE(EditThroughController<TAquiferOptionsFrm>(item, [](TAquiferOptionsFrm &d) {
        d.FillCb->setChecked(false);
        d.NameEd->setText(QStringLiteral("Other"));
    }));
    EXPECT_EQ(Snapshot(item), before);

    // Apply is clicked twice in one session, yet the single Undo below must go back to the state
    // before the first click. The session is one undo step.
    EXPECT_TRUE(EditThroughController<TAquiferOptionsFrm>(item, [](TAquiferOptionsFrm &d) {
        d.FillCb->setChecked(false);
        d.ApplyBtn->click();
        d.NameEd->setText(QStringLiteral("Other"));
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(item), before);
    window->Undo();
    // Looked up again, because the reference taken before the undo need not be the item that is
    // now in the layout.
    TldBase *restored = FirstOf(ldAquifer);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(AquiferOptionsTest, AColumnWithoutWidthIsRefused)
{
    TldAquifer &item = SampleAquifer();
    const QByteArray before = Snapshot(item);
    TAquiferOptionsFrm dialog(item);
    dialog.show();
    // Equal edges are refused too, although the message speaks only of a left edge that is
    // greater.
    dialog.Position->RightIe->setValue(dialog.Position->LeftIe->value());
    // The answer is queued before Apply, which shows the message and waits for it.
    ui.reply(MessageAnswer{mrOk});
    EXPECT_FALSE(dialog.Apply());
    EXPECT_TRUE(LastMessageIs(ui, QStringLiteral("The left edge value cannot be greater than the right edge value.")));
    EXPECT_TRUE(HasFocus(dialog, dialog.Position->LeftIe));
    EXPECT_EQ(Snapshot(item), before);
}

TEST_F(AquiferOptionsTest, TheCompiledLevelsAreFilledInTheChosenColour)
{
    TldAquifer &item = SampleAquifer();
    // The sample's level with the base of its interval: only an interval is filled.
    QFile sample(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("GB-12.ldat8")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray text = sample.readAll();
    // The search starts at the level with top 2.3, so the empty base that follows it is the one
    // replaced. The 13 below is the length of "<base></base>", and the new text makes an interval
    // from 2.3 to 6.5.
    const qsizetype at = text.indexOf("<base></base>", text.indexOf("<top>2.3</top>"));
    ASSERT_GE(at, 0);
    text.replace(at, 13, "<base>6.5</base>");
    const QString data = dir.filePath(QStringLiteral("GB-12 levels.ldat8"));
    QFile copy(data);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    // Closed before compiling, so that the whole text is on disk when the file is read.
    copy.close();

    constexpr TColor fill = 0x3A5C7E;
    // Starting from the pattern fill gives a count of 0 in the test's colour, so any such fill
    // found later comes from the dialog.
    item.Fill = TQDFillType::ftHalvorix;
    auto before = DrawPages(CompileWith(data));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(SolidFillsInColour(*before, fill), 0);
    {
        TAquiferOptionsFrm dialog(item);
        dialog.FillCb->setChecked(true);
        dialog.SolidFillRb->setChecked(true);
        dialog.FillColorBtn->SetColor(fill);
        ASSERT_TRUE(dialog.Apply());
    }
    auto after = DrawPages(CompileWith(data));
    ASSERT_NE(after, nullptr);
    EXPECT_GT(SolidFillsInColour(*after, fill), 0);
}

TEST_F(AquiferOptionsTest, EditingTheColumnOpensThisDialog)
{
    TldAquifer &item = SampleAquifer();
    // Stays empty if the dialog never opens, and the comparison then fails.
    QString title;
    EditThroughController<TAquiferOptionsFrm>(item, [&title](TAquiferOptionsFrm &d) { title = d.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Water Levels Setup"));
}

}  // namespace
