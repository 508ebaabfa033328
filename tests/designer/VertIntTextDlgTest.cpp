/*
 * Exercises the dialogs of the vertical text and interval text columns. The fixture adds a new
 * column to a sample design and names it after the sample's interval table, so that a compiled log
 * has texts to print in it. Tests then change controls, call Apply or click its button, and check
 * the column, the preview, the compiled output or the refusal message. Both dialogs derive from
 * TTextColumnDlgBase, which lets one test run the refusals of the two through the same pointer.
 */
#include "SymWellTextTestSupport.h"

#include "design/ldBodyText.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FontColorRow.h"
#include "designer/ui/IntTextFrm.h"
#include "designer/ui/LengthEdit.h"
#include "designer/ui/VertTextColFrm.h"
#include "log/QDBodyTexts.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>

#include <functional>

namespace {

// Geotechnical1 with a new column of the kind printing the sample's interval table.
class TextColumnTest : public ItemDialogTest {
protected:
    // Item must be the class that AddItem creates for kind, as the cast is not checked at run
    // time. Each call opens the sample afresh, so a test that needs a second column adds it with
    // AddItem; a second call would replace the design holding the first.
    template <class Item>
    Item &NewColumn(DesignType kind)
    {
        OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
        // Over the sample's bar graph, which prints the same table.
        auto &item = static_cast<Item &>(AddItem(kind, liBody, {6000, 0, 7000, 0}));
        // The name ties the column to its data: under "SPT N" it prints the sample's interval
        // table when compiled.
        item.EntName = QStringLiteral("SPT N");
        return item;
    }
};

// --- vertical text ----------------------------------------------------------------

TEST_F(TextColumnTest, VerticalTextControlsSetTheColumn)
{
    auto &item = NewColumn<TldVerticalText>(ldVertText);
    // Each row pairs an edit with the state expected after Apply. The column is shared by the
    // rows, so edits pile up: from the second row on it is called "Units", and Apply still has to
    // succeed although the name has changed.
    struct Case {
        const char *name;
        std::function<void(TVertTextColFrm &)> change;
        std::function<bool(const TldVerticalText &)> holds;
    } const cases[] = {
        {"name, group, edges and frame",
         [](TVertTextColFrm &d) {
             d.NameBox->setCurrentText(QStringLiteral(" Units "));
             d.GroupCmb->setCurrentText(QStringLiteral("Geology"));
             // The new column spans 6000 to 7000, so a right edge of 7.5 stays beyond the left one
             // and is stored as 7500.
             d.Position->RightIe->setValue(7.5);
             d.FrameCb->setChecked(false);
         },
         [](const TldVerticalText &c) {
             return c.EntName == QStringLiteral("Units") && c.Group == QStringLiteral("Geology") &&
                    c.Location.Right == 7500 && !c.Border;
         }},
        {"direction, arrows and end style",
         [](TVertTextColFrm &d) {
             d.TextUpRb->setChecked(true);
             d.PlotArrowsCb->setChecked(false);
             // Entry 1 of the end style list stands for asBar.
             d.ArrowStyleCmb->setCurrentIndex(1);
         },
         [](const TldVerticalText &c) { return !c.Down && !c.Arrows && c.ArrowStyle == asBar; }},
        {"colours",
         [](TVertTextColFrm &d) {
             d.BGColorBtn->SetColor(0xE0F0FF);
             d.FontRow->FontColorBtn->SetColor(0x000080);
         },
         [](const TldVerticalText &c) { return c.Background == 0xE0F0FF && c.Font.Color == 0x000080; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A new dialog per row also checks that the values applied by the row before can be loaded
        // and applied again.
        TVertTextColFrm dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_TRUE(k.holds(item));
    }
}

TEST_F(TextColumnTest, VerticalTextEndStyleFollowsArrowsAndKeepsAStyleItDoesNotList)
{
    auto &item = NewColumn<TldVerticalText>(ldVertText);
    // Set before the dialog is built, which then finds no matching entry and leaves the list
    // without a selection (-1).
    item.ArrowStyle = asNoMargin;
    TVertTextColFrm dialog(item);
    EXPECT_EQ(dialog.ArrowStyleCmb->currentIndex(), -1);
    // The first click flips the arrows box and the second flips it back, so the enabled state of
    // the style list is checked for both settings.
    dialog.PlotArrowsCb->click();
    EXPECT_EQ(dialog.ArrowStyleCmb->isEnabled(), dialog.PlotArrowsCb->isChecked());
    dialog.PlotArrowsCb->click();
    EXPECT_EQ(dialog.ArrowStyleCmb->isEnabled(), dialog.PlotArrowsCb->isChecked());
    ASSERT_TRUE(dialog.Apply());
    // With no entry selected, Apply has to leave the stored style alone; writing the index would
    // replace it with -1.
    EXPECT_EQ(item.ArrowStyle, asNoMargin);
}

TEST_F(TextColumnTest, VerticalTextPreviewDrawsTheChoices)
{
    auto &item = NewColumn<TldVerticalText>(ldVertText);
    TVertTextColFrm dialog(item);
    dialog.BGColorBtn->SetColor(0x10E020);
    dialog.FontRow->FontColorBtn->SetColor(0x202080);
    RecordingCanvas canvas(96);
    // Nothing has been applied, so the column still holds its old colours. Finding the new ones on
    // the canvas shows that the preview reads the controls.
    dialog.PaintPreview(canvas, {0, 0, 60, 200});
    EXPECT_GT(SolidFillsInColour(canvas, 0x10E020), 0);
    EXPECT_GT(TextsInColour(canvas, 0x202080), 0);
}

TEST_F(TextColumnTest, VerticalTextCloseKeepsAndUndoRestores)
{
    auto &item = NewColumn<TldVerticalText>(ldVertText);
    const QByteArray before = Snapshot(item);
    // The dialog is left without Apply: the controller reports false and the column stays byte for
    // byte the same.
    EXPECT_FALSE(
        EditThroughController<TVertTextColFrm>(item, [](TVertTextColFrm &d) { d.TextUpRb->setChecked(true); }));
    EXPECT_EQ(Snapshot(item), before);
    // Both Apply clicks belong to one editing session, so the single Undo below must take back the
    // direction and the background together.
    EXPECT_TRUE(EditThroughController<TVertTextColFrm>(item, [](TVertTextColFrm &d) {
        d.TextUpRb->setChecked(true);
        d.ApplyBtn->click();
        d.BGColorBtn->SetColor(0x123456);
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(item), before);
    window->Undo();
    // Fetched again from the design, since Undo may have put another object in the place of item.
    TldBase *restored = FirstOf(ldVertText);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(TextColumnTest, VerticalTextCompiledIntervalsTakeTheBackground)
{
    auto &item = NewColumn<TldVerticalText>(ldVertText);
    constexpr TColor colour = 0x6A2B8C;
    auto before = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8")));
    ASSERT_NE(before, nullptr);
    // A count of zero before the edit rules out pictures that had this background anyway.
    EXPECT_EQ(PicturesOnColour(*before, colour), 0);
    {
        TVertTextColFrm dialog(item);
        dialog.BGColorBtn->SetColor(colour);
        ASSERT_TRUE(dialog.Apply());
    }
    auto after = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8")));
    ASSERT_NE(after, nullptr);
    // Each interval's text is drawn as a turned picture on the background.
    EXPECT_GT(PicturesOnColour(*after, colour), 0);
}

// --- interval text ----------------------------------------------------------------

TEST_F(TextColumnTest, IntervalTextControlsSetTheColumn)
{
    auto &item = NewColumn<TldIntervalText>(ldIntervalText);
    struct Case {
        const char *name;
        std::function<void(TIntTextFrm &)> change;
        std::function<bool(const TldIntervalText &)> holds;
    } const cases[] = {
        {"name, group and edges",
         [](TIntTextFrm &d) {
             // The trailing blank is dropped on Apply, so the stored name is "Remarks".
             d.NameBox->setCurrentText(QStringLiteral("Remarks "));
             d.GroupCmb->setCurrentText(QStringLiteral("Field"));
             // 5.5 is stored as 5500 and stays left of the column's right edge at 7000.
             d.Position->LeftIe->setValue(5.5);
         },
         [](const TldIntervalText &c) {
             return c.EntName == QStringLiteral("Remarks") && c.Group == QStringLiteral("Field") &&
                    c.Location.Left == 5500;
         }},
        {"boxes",
         [](TIntTextFrm &d) {
             d.FrameCb->setChecked(false);
             d.FrameSampleCb->setChecked(false);
             d.AutoOffsetCb->setChecked(true);
             d.MarginEd->setValue(0.15);
         },
         [](const TldIntervalText &c) {
             return !c.Border && !c.SampleBox && c.AutoOffset && qFuzzyCompare(c.Margin, 0.15);
         }},
        {"alignments",
         [](TIntTextFrm &d) {
             // The button's number is the value stored: vertical button 2 gives VAlign 2,
             // horizontal button 0 gives HAlign 0.
             d.VertButton(2)->setChecked(true);
             d.HorzButton(0)->setChecked(true);
         },
         [](const TldIntervalText &c) { return c.VAlign == 2 && c.HAlign == 0; }},
        {"font colour", [](TIntTextFrm &d) { d.FontRow->FontColorBtn->SetColor(0x336699); },
         [](const TldIntervalText &c) { return c.Font.Color == 0x336699; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TIntTextFrm dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_TRUE(k.holds(item));
    }
}

TEST_F(TextColumnTest, IntervalTextNamesAreTheDesignsOwnColumns)
{
    auto &item = NewColumn<TldIntervalText>(ldIntervalText);
    TIntTextFrm dialog(item);
    // The sample's bar graph prints "SPT N"; its text column is not offered.
    EXPECT_GE(dialog.NameBox->findText(QStringLiteral("SPT N")), 0);
    // findText gives -1 for a text that is not in the list.
    EXPECT_EQ(dialog.NameBox->findText(QStringLiteral("Sample Ids")), -1);
}

TEST_F(TextColumnTest, RefusalsOfBothDialogs)
{
    auto &vertical = NewColumn<TldVerticalText>(ldVertText);
    // Added with AddItem because NewColumn would open the sample again and discard the vertical
    // column.
    auto &interval = static_cast<TldIntervalText &>(AddItem(ldIntervalText, liBody, {9000, 0, 9900, 0}));
    interval.EntName = QStringLiteral("SPT N");
    const QByteArray verticalBefore = Snapshot(vertical);
    const QByteArray intervalBefore = Snapshot(interval);
    // The messages are compared as whole texts, and the two dialogs word the blank name
    // differently, so each row carries its own wording.
    struct Case {
        const char *name;
        bool verticalDialog;
        bool blankName;  // else equal edges
        const char *message;
    } const cases[] = {
        {"vertical: name of blanks", true, true, "The entity name cannot be blank."},
        {"vertical: equal edges", true, false, "The left edge value cannot be greater than the right edge value."},
        {"interval: empty name", false, true, "The Entity Name can't be blank."},
        {"interval: equal edges", false, false, "The left edge value cannot be greater than the right edge value."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Held through the common base, which provides NameBox, Position and Apply for both kinds.
        // The dialog of one row is destroyed before the next is built, so a refused edit cannot
        // carry over.
        std::unique_ptr<TTextColumnDlgBase> dialog;
        if (k.verticalDialog)
            dialog = std::make_unique<TVertTextColFrm>(vertical);
        else
            dialog = std::make_unique<TIntTextFrm>(interval);
        dialog->show();
        // The vertical dialog gets three blanks and the interval dialog an empty text, and both
        // count as blank. For the edges, the right one is set to the left one's value: equal edges
        // are refused too, although the message speaks only of a greater left edge.
        if (k.blankName)
            dialog->NameBox->setCurrentText(k.verticalDialog ? QStringLiteral("   ") : QString());
        else
            dialog->Position->RightIe->setValue(dialog->Position->LeftIe->value());
        // Queued before Apply, which shows its message while it runs.
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog->Apply());
        EXPECT_TRUE(LastMessageIs(ui, QString::fromLatin1(k.message)));
        // The casts give both branches of the conditional one pointer type. A blank name puts the
        // focus on the name box, bad edges on the left edge.
        EXPECT_TRUE(HasFocus(*dialog, k.blankName ? static_cast<QWidget *>(dialog->NameBox)
                                                  : static_cast<QWidget *>(dialog->Position->LeftIe)));
    }
    // Four refusals later, neither column may have taken over any part of a rejected edit.
    EXPECT_EQ(Snapshot(vertical), verticalBefore);
    EXPECT_EQ(Snapshot(interval), intervalBefore);
}

TEST_F(TextColumnTest, IntervalTextCloseKeepsAndUndoRestores)
{
    auto &item = NewColumn<TldIntervalText>(ldIntervalText);
    const QByteArray before = Snapshot(item);
    EXPECT_FALSE(EditThroughController<TIntTextFrm>(item, [](TIntTextFrm &d) { d.AutoOffsetCb->setChecked(true); }));
    EXPECT_EQ(Snapshot(item), before);
    // This time Apply is clicked, so the controller reports true and there is a step for Undo to
    // take back.
    EXPECT_TRUE(EditThroughController<TIntTextFrm>(item, [](TIntTextFrm &d) {
        d.AutoOffsetCb->setChecked(true);
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(item), before);
    window->Undo();
    TldBase *restored = FirstOf(ldIntervalText);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(TextColumnTest, IntervalTextCompiledColumnTakesTheChoices)
{
    auto &item = NewColumn<TldIntervalText>(ldIntervalText);
    constexpr TColor colour = 0x5B7D1F;
    {
        // The dialog is applied and gone before the design is compiled, so the log can only get
        // these choices from the column.
        TIntTextFrm dialog(item);
        dialog.FontRow->FontColorBtn->SetColor(colour);
        dialog.AutoOffsetCb->setChecked(true);
        dialog.HorzButton(2)->setChecked(true);
        ASSERT_TRUE(dialog.Apply());
    }
    auto log = CompileWith(QStringLiteral("GB-12.ldat8"));
    ASSERT_NE(log, nullptr);
    // Points at an item of the log, so log has to stay alive while column is used.
    const TQDIntervaltext *column = nullptr;
    // The log mixes item types; the cast gives null for the others, and the loop ends at the first
    // interval text.
    for (int i = 0; i < log->Count() && !column; ++i)
        column = dynamic_cast<const TQDIntervaltext *>(log->Items(i));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Font.Color, colour);
    EXPECT_TRUE(column->AutoOffset);
    EXPECT_EQ(column->HAlign, 2);
    // It prints the sample's interval table.
    EXPECT_FALSE(column->DText.isEmpty());
}

TEST_F(TextColumnTest, EditingEachTextColumnOpensItsDialog)
{
    auto &vertical = NewColumn<TldVerticalText>(ldVertText);
    QString title;
    // The callback only reads the title and applies nothing. title is filled only if the callback
    // runs with the dialog.
    EditThroughController<TVertTextColFrm>(vertical, [&title](TVertTextColFrm &d) { title = d.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Vertical Text Column Setup"));
    // Added with AddItem so that the design already open is kept. The first title is checked
    // above, because the next callback overwrites it.
    auto &interval = static_cast<TldIntervalText &>(AddItem(ldIntervalText, liBody, {9000, 0, 9900, 0}));
    EditThroughController<TIntTextFrm>(interval, [&title](TIntTextFrm &d) { title = d.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Interval Text Options"));
}

}  // namespace
