/*
 * Exercises the text column dialog against a sample design. Each test opens the sample, takes a
 * text column from it or adds one, and works the dialog's controls either directly or through the
 * controller. The dialog writes to the column only on Apply, so the tests compare the column, the
 * compiled pages or the message shown before and after that step. The font defaults and the unit
 * of length sit in DNA(), outside both dialog and column.
 */
#include "SymWellTextTestSupport.h"

#include "design/ldBodyText.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FontColorRow.h"
#include "designer/ui/LengthEdit.h"
#include "designer/ui/TxtColDlg.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "shell/QdDna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class TxtColDlgTest : public ItemDialogTest {
protected:
    // Opening the sample comes first, because the returned reference belongs to the design just
    // loaded. Call it once per test, before any snapshot.
    TldTextColumn &SampleTextColumn()
    {
        OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
        auto *item = dynamic_cast<TldTextColumn *>(FirstOf(ldTextCol));
        EXPECT_NE(item, nullptr);
        return *item;
    }
};

TEST_F(TxtColDlgTest, ControlsSetTheColumn)
{
    TldTextColumn &item = SampleTextColumn();
    // A row's change works the controls of a fresh dialog and its holds checks the column after
    // Apply. The rows share one column, so each starts from what the earlier ones left.
    struct Case {
        const char *name;
        std::function<void(TTxtColDlg &)> change;
        std::function<bool(const TldTextColumn &)> holds;
    } const cases[] = {
        {"name, group and edges",
         [](TTxtColDlg &d) {
             // Blanks around the name and the group are dropped on Apply. Edges are shown in
             // inches but stored in thousandths, so 0.5 becomes 500 and 1.75 becomes 1750.
             d.NameBox->setCurrentText(QStringLiteral(" Ids "));
             d.GroupCmb->setCurrentText(QStringLiteral(" Field "));
             d.Position->LeftIe->setValue(0.5);
             d.Position->RightIe->setValue(1.75);
         },
         [](const TldTextColumn &c) {
             return c.EntName == QStringLiteral("Ids") && c.Group == QStringLiteral("Field") &&
                    c.Location.Left == 500 && c.Location.Right == 1750;
         }},
        {"frame and margin",
         [](TTxtColDlg &d) {
             d.FrameCb->setChecked(false);
             d.MarginEd->setValue(0.2);
         },
         [](const TldTextColumn &c) { return !c.Border && qFuzzyCompare(c.Margin, 0.2); }},
        {"alignments",
         [](TTxtColDlg &d) {
             d.HorzAlignCmb->setCurrentIndex(2);
             d.VertAlignCmb->setCurrentIndex(1);
         },
         [](const TldTextColumn &c) { return c.Alignment == 2u && c.DepthAlign == 1; }},
        {"font and colour",
         [](TTxtColDlg &d) {
             // The runner has to exist before FontBtn is clicked, since the click opens the font
             // dialog and the runner answers it. It starts from the current font, so only the size
             // changes.
             ScopedDialogRunner runner([](QDialog &dialog) {
                 auto &fonts = static_cast<QFontDialog &>(dialog);
                 QFont font = fonts.currentFont();
                 font.setPointSize(13);
                 fonts.setCurrentFont(font);
                 return int(QDialog::Accepted);
             });
             d.FontRow->FontBtn->click();
             d.FontRow->FontColorBtn->SetColor(0x808000);
         },
         [](const TldTextColumn &c) { return c.Font.Size() == 13 && c.Font.Color == 0x808000; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TTxtColDlg dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_TRUE(k.holds(item));
    }
    // The column's font becomes the default of new text.
    TFontDefaults defaults;
    // This relies on the font row being the last in the table: 13 and 0x808000 are the values it
    // applied.
    DNA().GetFontDefaults(defaults);
    EXPECT_EQ(defaults.Size, 13);
    EXPECT_EQ(defaults.Color, TColor(0x808000));
}

TEST_F(TxtColDlgTest, NewColumnShowsLeftAlignmentAndTheFirstGroup)
{
    OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
    auto &item = static_cast<TldTextColumn &>(AddItem(ldTextCol, liBody, {8000, 0, 9000, 0}));
    // Apply refuses a blank name, so the column needs one here.
    item.EntName = QStringLiteral("Notes");
    // The start value must differ from 0, or the check after Apply would pass without anything
    // being written.
    ASSERT_EQ(item.Alignment, 256u);
    ASSERT_TRUE(item.Group.isEmpty());
    TTxtColDlg dialog(item);
    EXPECT_EQ(dialog.HorzAlignCmb->currentIndex(), 0);
    // With an empty list both texts compared below would be empty and so equal.
    ASSERT_GT(dialog.GroupCmb->count(), 0);
    EXPECT_EQ(dialog.GroupCmb->currentText(), dialog.GroupCmb->itemText(0));
    ASSERT_TRUE(dialog.Apply());
    // Apply writes an alignment the list knows.
    EXPECT_EQ(item.Alignment, 0u);
}

TEST_F(TxtColDlgTest, MarginInCentimetres)
{
    TldTextColumn &item = SampleTextColumn();
    // The unit is switched before the dialog is built, so that the margin is already converted
    // when first shown.
    DNA().Inches = false;
    // Stored in inches: 0.05 * 2.54 = 0.127, which the two-decimal box shows as 0.13.
    item.Margin = 0.05;
    TTxtColDlg dialog(item);
    EXPECT_DOUBLE_EQ(dialog.MarginEd->value(), 0.13);
    dialog.MarginEd->setValue(0.254);  // two decimals: 0.25
    ASSERT_TRUE(dialog.Apply());
    EXPECT_DOUBLE_EQ(item.Margin, 0.25 / 2.54);
}

TEST_F(TxtColDlgTest, CloseKeepsTheColumnAndUndoRestoresIt)
{
    TldTextColumn &item = SampleTextColumn();
    const QByteArray before = Snapshot(item);
    EXPECT_FALSE(EditThroughController<TTxtColDlg>(item, [](TTxtColDlg &d) {
        d.HorzAlignCmb->setCurrentIndex(1);
        d.NameBox->setCurrentText(QStringLiteral("Other"));
    }));
    EXPECT_EQ(Snapshot(item), before);

    // Two Apply clicks in one session form a single undo step: one Undo brings back the state
    // before the first click.
    EXPECT_TRUE(EditThroughController<TTxtColDlg>(item, [](TTxtColDlg &d) {
        d.HorzAlignCmb->setCurrentIndex(1);
        d.ApplyBtn->click();
        d.NameBox->setCurrentText(QStringLiteral("Other"));
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(item), before);
    window->Undo();
    // The column is looked up again instead of using item, so the check does not depend on the
    // object surviving Undo.
    TldBase *restored = FirstOf(ldTextCol);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(TxtColDlgTest, RefusalsNameTheFieldAndFocusIt)
{
    TldTextColumn &item = SampleTextColumn();
    const QByteArray before = Snapshot(item);
    struct Case {
        const char *name;
        std::function<void(TTxtColDlg &)> change;
        const char *message;
        std::function<QWidget *(TTxtColDlg &)> control;
    } const cases[] = {
        {"name of blanks",
         [](TTxtColDlg &d) {
             d.NameBox->setCurrentText(QStringLiteral("   "));
             // Setting the text from code does not emit editingFinished, so the test emits it as
             // leaving the field would.
             emit d.NameBox->lineEdit()->editingFinished();
         },
         "The Entity Name can't be blank.", [](TTxtColDlg &d) { return d.NameBox; }},
        {"equal edges", [](TTxtColDlg &d) { d.Position->RightIe->setValue(d.Position->LeftIe->value()); },
         "The left edge value cannot be greater than the right edge value.",
         [](TTxtColDlg &d) { return d.Position->LeftIe; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TTxtColDlg dialog(item);
        // Focus can only be checked on a dialog that is shown.
        dialog.show();
        k.change(dialog);
        // The answer is queued first, because Apply raises the message before it returns false.
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        EXPECT_TRUE(LastMessageIs(ui, QString::fromLatin1(k.message)));
        EXPECT_TRUE(HasFocus(dialog, k.control(dialog)));
    }
    EXPECT_EQ(Snapshot(item), before);
}

TEST_F(TxtColDlgTest, TheCompiledTextsTakeTheFontColour)
{
    TldTextColumn &item = SampleTextColumn();
    constexpr TColor colour = 0x1E8C46;
    auto before = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8")));
    ASSERT_NE(before, nullptr);
    // Zero here shows that the sample does not use this colour, so later hits come from the edit.
    EXPECT_EQ(TextsInColour(*before, colour), 0);
    {
        TTxtColDlg dialog(item);
        dialog.FontRow->FontColorBtn->SetColor(colour);
        ASSERT_TRUE(dialog.Apply());
    }
    auto after = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8")));
    ASSERT_NE(after, nullptr);
    EXPECT_GT(TextsInColour(*after, colour), 0);
}

TEST_F(TxtColDlgTest, EditingTheColumnOpensThisDialog)
{
    TldTextColumn &item = SampleTextColumn();
    QString title;
    EditThroughController<TTxtColDlg>(item, [&title](TTxtColDlg &d) { title = d.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Text Column Options"));
}

}  // namespace
