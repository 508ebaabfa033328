/*
 * Drives the setup dialog of a well construction column, TWellConstrDlg, against the column object
 * in an opened sample design. The fixture opens the sample and finds the column; the tests then
 * change the dialog's controls, call Apply or click the apply button, and check the column's
 * fields, its snapshot bytes or the pages drawn from it. The cancel and undo tests go through
 * EditThroughController, whose result tells whether the edit took effect. Font dialogs, line
 * dialogs and message boxes are answered in code, and the answer has to be in place before the
 * call that opens them.
 */
#include "SymWellTextTestSupport.h"

#include "design/ldFillColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FontColorRow.h"
#include "designer/ui/LengthEdit.h"
#include "designer/ui/fWellColDlg.h"
#include "editor/ui/DataEditor.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/LineTypeDialog.h"
#include "shell/QdDna.h"
#include "mainwindow/ui/Qd8MainFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QSlider>
#include <QTabWidget>

#include <functional>

namespace {

class WellColDlgTest : public ItemDialogTest {
protected:
    // The column belongs to the opened design, so callers hold a plain reference and must not
    // delete it. The sample has to contain a well column of this type, because the reference is
    // taken straight from the cast.
    TldWellColumn &SampleWell()
    {
        OpenSample(QStringLiteral("Lithology1.LDFX8"));
        auto *item = dynamic_cast<TldWellColumn *>(FirstOf(ldWellCol));
        EXPECT_NE(item, nullptr);
        return *item;
    }
};

TEST_F(WellColDlgTest, ControlsSetTheColumn)
{
    TldWellColumn &item = SampleWell();
    // A case pairs a change made through the dialog with a check on the column. All cases work on
    // the same column, so a later one starts from what the earlier ones applied.
    struct Case {
        const char *name;
        std::function<void(TWellConstrDlg &)> change;
        std::function<bool(const TldWellColumn &)> holds;
    } const cases[] = {
        {"main page",
         [](TWellConstrDlg &d) {
             // The blanks around the name are there on purpose: the column must end up with the
             // trimmed "Casing".
             d.ColNameEd->setCurrentText(QStringLiteral(" Casing "));
             d.Position->LeftIe->setValue(5.0);
             d.Position->RightIe->setValue(7.5);
             d.WidthEd->setValue(10.25);
             d.MarginEd->setValue(0.1);
             d.FrameCb->setChecked(false);
         },
         [](const TldWellColumn &c) {
             // Edges are stored as whole thousandths of the unit shown, so 5.0 becomes 5000 and
             // 7.5 becomes 7500. The diameter stays a floating-point value; 10.25 has an exact
             // binary form and can be compared directly, while 0.1 has none and needs the fuzzy
             // comparison.
             return c.EntName == QStringLiteral("Casing") && c.Location.Left == 5000 && c.Location.Right == 7500 &&
                    c.Diameter == 10.25 && qFuzzyCompare(c.Margin, 0.1) && !c.Border;
         }},
        {"labels, split and arrows",
         [](TWellConstrDlg &d) {
             d.LabelsCb->setChecked(false);
             d.SplitTb->setValue(70);
             d.LeaderLinesCb->setChecked(false);
             d.ArrowCb->setChecked(false);
         },
         [](const TldWellColumn &c) { return !c.PlotText && c.Split == 70 && !c.PlotLeaders && !c.Arrows; }},
        {"label font size and colour",
         [](TWellConstrDlg &d) {
             // The case before this one applied the column with labels off, so they are switched
             // on again before the font controls are used.
             d.LabelsCb->setChecked(true);
             // The font button opens a modal dialog, so the runner that answers it must exist
             // before the click. It changes just the point size and keeps the rest of the font.
             ScopedDialogRunner runner([](QDialog &dialog) {
                 auto &fonts = static_cast<QFontDialog &>(dialog);
                 QFont font = fonts.currentFont();
                 font.setPointSize(15);
                 fonts.setCurrentFont(font);
                 return int(QDialog::Accepted);
             });
             d.FontRow->FontBtn->click();
             d.FontRow->FontColorBtn->SetColor(0x0000C0);
         },
         [](const TldWellColumn &c) { return c.PlotText && c.Labels.Size() == 15 && c.Labels.Color == 0x0000C0; }},
        {"leader line",
         [](TWellConstrDlg &d) {
             // Labels and leader lines were both switched off by the second case, and the line
             // panel is enabled with both boxes ticked.
             d.LabelsCb->setChecked(true);
             d.LeaderLinesCb->setChecked(true);
             ScopedDialogRunner runner([](QDialog &dialog) {
                 auto &lines = static_cast<TLineTypeDialog &>(dialog);
                 // Clicking is imitated by emitting the signal of the sample button for a dashed
                 // line of width 3, which is the pair the check then looks for in Leaders.
                 emit lines.Sample(psDash, 3)->clicked();
                 return int(QDialog::Accepted);
             });
             d.LinePnlClick();
         },
         [](const TldWellColumn &c) { return c.Leaders.Style == psDash && c.Leaders.Width == 3; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A new dialog for each case loads the column as the previous case left it. Apply is
        // asserted, since checking the column after a refused Apply would say nothing about the
        // change.
        TWellConstrDlg dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_TRUE(k.holds(item));
    }
    // The label font becomes the default of new text.
    TFontDefaults defaults;
    DNA().GetFontDefaults(defaults);
    EXPECT_EQ(defaults.Size, 15);
}

TEST_F(WellColDlgTest, SplitCaptionAndCaptionControlsFollowTheirBoxes)
{
    TldWellColumn &item = SampleWell();
    TWellConstrDlg dialog(item);
    dialog.SplitTb->setValue(70);
    // The two shares add up to 100: with the slider at 70 the caption gets 30.
    EXPECT_EQ(dialog.SplitGb->title(), QStringLiteral(" Diagram (70)/Caption (30)"));

    // The first two flags are the boxes, the last two the expected panels. The line panel needs
    // both boxes, so ticking leader lines while labels are off enables nothing.
    struct Case {
        bool labels, leaders;
        bool labelsPanel, linePanel;
    } const cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.labels << k.leaders);
        dialog.LabelsCb->setChecked(k.labels);
        dialog.LeaderLinesCb->setChecked(k.leaders);
        EXPECT_EQ(dialog.LabelsPnl->isEnabled(), k.labelsPanel);
        // The font button is asked separately from its panel, because isEnabled also reflects
        // disabled parents and so tells what the user can really click.
        EXPECT_EQ(dialog.FontRow->FontBtn->isEnabled(), k.labelsPanel);
        EXPECT_EQ(dialog.LinePnl->isEnabled(), k.linePanel);
    }
}

TEST_F(WellColDlgTest, MarginShowsInCentimetresAndUntouchedValuesStayExact)
{
    TldWellColumn &item = SampleWell();
    // The column keeps its margin in inches, while the dialog shows centimetres once Inches is
    // off: 0.0625 * 2.54 = 0.15875, shown as 0.16. Writing the shown value back would give about
    // 0.063, so an untouched edit must leave the stored number alone. The diameter 12.125 has a
    // third decimal for the same purpose.
    DNA().Inches = false;
    item.Margin = 0.0625;
    item.Diameter = 12.125;
    {
        TWellConstrDlg dialog(item);
        EXPECT_DOUBLE_EQ(dialog.MarginEd->value(), 0.16);  // 0.15875 in two decimals
        ASSERT_TRUE(dialog.Apply());
        // Applying without touching them keeps what the edits cannot show.
        EXPECT_DOUBLE_EQ(item.Margin, 0.0625);
        EXPECT_DOUBLE_EQ(item.Diameter, 12.125);
    }
    {
        TWellConstrDlg dialog(item);
        dialog.MarginEd->setValue(0.5);
        ASSERT_TRUE(dialog.Apply());
        // A margin that was edited is converted back: 0.5 cm is stored as 0.5 / 2.54, about 0.197
        // inches.
        EXPECT_DOUBLE_EQ(item.Margin, 0.5 / 2.54);
    }
}

TEST_F(WellColDlgTest, CloseKeepsTheColumnAndUndoRestoresIt)
{
    TldWellColumn &item = SampleWell();
    const QByteArray before = Snapshot(item);
    // Values are changed but the apply button is not clicked, so the controller reports no edit
    // and the column must match its snapshot byte for byte.
    EXPECT_FALSE(EditThroughController<TWellConstrDlg>(item, [](TWellConstrDlg &d) {
        d.WidthEd->setValue(3.0);
        d.SplitTb->setValue(10);
    }));
    EXPECT_EQ(Snapshot(item), before);

    // Two applies within one dialog session must count as one undo step: the single Undo below has
    // to take back both the width and the split.
    EXPECT_TRUE(EditThroughController<TWellConstrDlg>(item, [](TWellConstrDlg &d) {
        d.WidthEd->setValue(3.0);
        d.ApplyBtn->click();
        d.SplitTb->setValue(10);
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(item), before);
    window->Undo();
    // The column is looked up again after the undo, so the check does not depend on the undo
    // keeping the same object alive.
    TldBase *restored = FirstOf(ldWellCol);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(WellColDlgTest, RefusalsBringTheMainPageForwardAndFocusTheField)
{
    TldWellColumn &item = SampleWell();
    const QByteArray before = Snapshot(item);
    // Each case breaks one rule, with the message expected for it and the control that must get
    // the focus. Equal edges are refused as well, although the message speaks of a left edge
    // greater than the right one.
    struct Case {
        const char *name;
        std::function<void(TWellConstrDlg &)> change;
        const char *message;
        std::function<QWidget *(TWellConstrDlg &)> control;
    } const cases[] = {
        {"blank name", [](TWellConstrDlg &d) { d.ColNameEd->setCurrentText(QStringLiteral("  ")); },
         "The Entity Name can't be blank.", [](TWellConstrDlg &d) { return d.ColNameEd; }},
        {"equal edges", [](TWellConstrDlg &d) { d.Position->RightIe->setValue(d.Position->LeftIe->value()); },
         "The left edge value cannot be greater than the right edge value.",
         [](TWellConstrDlg &d) { return d.Position->LeftIe; }},
        {"boring diameter of 0", [](TWellConstrDlg &d) { d.WidthEd->setValue(0.0); },
         "The diagram width must be greater than 0.", [](TWellConstrDlg &d) { return d.WidthEd; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TWellConstrDlg dialog(item);
        // The dialog is shown because keyboard focus can only be observed on a visible window.
        // Starting on page 1 makes the later check for page 0 meaningful: the refusal itself has
        // to switch the page.
        dialog.show();
        dialog.Pages->setCurrentIndex(1);
        k.change(dialog);
        // The answer to the message box is queued first, as Apply asks for it before it returns
        // false.
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        EXPECT_TRUE(LastMessageIs(ui, QString::fromLatin1(k.message)));
        EXPECT_EQ(dialog.Pages->currentIndex(), 0);
        EXPECT_TRUE(HasFocus(dialog, k.control(dialog)));
    }
    // Compared once after all three refusals, so a partial write by one of them would show up
    // here.
    EXPECT_EQ(Snapshot(item), before);
}

TEST_F(WellColDlgTest, TheCompiledCaptionsTakeTheLabelColour)
{
    TldWellColumn &item = SampleWell();
    constexpr TColor labelColour = 0x2050A0;
    // No text has this colour before the change, so whatever is found in it afterwards comes from
    // the label colour set in the dialog.
    auto before = DrawPages(CompileWith(QStringLiteral("MW-3.ldat8")));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(TextsInColour(*before, labelColour), 0);
    {
        TWellConstrDlg dialog(item);
        dialog.LabelsCb->setChecked(true);
        dialog.FontRow->FontColorBtn->SetColor(labelColour);
        ASSERT_TRUE(dialog.Apply());
    }
    auto after = DrawPages(CompileWith(QStringLiteral("MW-3.ldat8")));
    ASSERT_NE(after, nullptr);
    EXPECT_GT(TextsInColour(*after, labelColour), 0);
}

TEST_F(WellColDlgTest, NamesOfferedAreTheOpenDataEditorsWellTables)
{
    TldWellColumn &item = SampleWell();
    {
        // Without an open data editor the list is empty, yet the edit still shows the name the
        // column already has.
        TWellConstrDlg dialog(item);
        EXPECT_EQ(dialog.ColNameEd->count(), 0);
        EXPECT_EQ(dialog.ColNameEd->currentText(), QStringLiteral("Well"));
    }
    RegisterDataEditorPage();
    // The main window stays alive while the second dialog is built, since the offered names come
    // from the data file opened in it. That file supplies one name, "Well".
    TQd8MainFrm main;
    const QString data = QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("MW-3.ldat8"));
    ASSERT_NE(main.OpenLogDataFile(data, false), nullptr);
    TWellConstrDlg dialog(item);
    ASSERT_EQ(dialog.ColNameEd->count(), 1);
    EXPECT_EQ(dialog.ColNameEd->itemText(0), QStringLiteral("Well"));
}

TEST_F(WellColDlgTest, EditingTheColumnOpensThisDialog)
{
    TldWellColumn &item = SampleWell();
    QString title;
    // Nothing is applied here; the callback just reads the title of the dialog that the controller
    // opened.
    EditThroughController<TWellConstrDlg>(item, [&title](TWellConstrDlg &d) { title = d.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Construction Setup"));
}

}  // namespace
