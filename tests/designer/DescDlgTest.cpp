// The description column's dialog: what each control and each entry of the
// option tree writes into the column, the tree as it opens, the question when
// nothing would print, its refusals, the compiled column it changes, and that
// the column opens it.

#include "ItemDialogTestSupport.h"
#include "LithDlgTestSupport.h"

#include "design/ldLithColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/TypedNameCombo.h"
#include "designer/ui/fDescDlg.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "shell/QdDna.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

class DescDlgTest : public ItemDialogTest {
protected:
    TldDescription &SampleColumn(const QString &design = QStringLiteral("Lithology1.LDFX8"))
    {
        OpenSample(design);
        TldBase *item = FirstOf(ldLithDesc);
        EXPECT_NE(item, nullptr);
        return static_cast<TldDescription &>(*item);
    }
};

struct DescControlCase {
    const char *what;
    std::function<void(TDescSetupDlg &)> change;
    std::function<void(const TldDescription &)> expect;
};

TEST_F(DescDlgTest, EachGroupOfControlsWritesItsFields)
{
    const std::vector<DescControlCase> cases = {
        {"name and position",
         [](TDescSetupDlg &d) {
             d.NameCmb->setEditText(QStringLiteral(" Logged Strata "));
             d.Position->LeftIe->setValue(2);
             d.Position->RightIe->setValue(4.75);
         },
         [](const TldDescription &c) {
             EXPECT_EQ(c.EntName, QStringLiteral("Logged Strata"));
             EXPECT_EQ(c.Location.Left, 2000);
             EXPECT_EQ(c.Location.Right, 4750);
         }},
        {"alignment centre and margin",
         [](TDescSetupDlg &d) {
             d.HCenterRb->setChecked(true);
             d.MarginEd->setValue(0.125);
         },
         [](const TldDescription &c) {
             EXPECT_EQ(c.Alignment, 1u);
             EXPECT_DOUBLE_EQ(c.Margin, 0.125);
         }},
        {"alignment right", [](TDescSetupDlg &d) { d.HRightRb->setChecked(true); },
         [](const TldDescription &c) { EXPECT_EQ(c.Alignment, 2u); }},
        {"interval texts and decimals",
         [](TDescSetupDlg &d) {
             d.IncludeDecsEd->setValue(2);
             d.TrailingZerosCb->setChecked(true);
             d.LeftParenEd->setText(QStringLiteral("["));
             d.SeperatorEd->setText(QStringLiteral(" - "));
             d.RightParenEd->setText(QStringLiteral("]"));
             d.ThicknessPreFixEd->setText(QStringLiteral("th="));
         },
         [](const TldDescription &c) {
             EXPECT_EQ(c.IntDecimals, 2);
             EXPECT_TRUE(c.TrailingZeros);
             EXPECT_EQ(c.IntPrefix, QStringLiteral("["));
             EXPECT_EQ(c.IntSeparator, QStringLiteral(" - "));
             EXPECT_EQ(c.IntPostfix, QStringLiteral("]"));
             EXPECT_EQ(c.ThickPrefix, QStringLiteral("th="));
         }},
        {"font colour", [](TDescSetupDlg &d) { d.ColorBtn->SetColor(clNavy); },
         [](const TldDescription &c) {
             EXPECT_EQ(c.Font.Color, clNavy);
             TFontDefaults remembered;
             DNA().GetFontDefaults(remembered);
             EXPECT_EQ(remembered.Color, clNavy);
         }},
        {"font from the font dialog",
         [](TDescSetupDlg &d) {
             ScopedDialogRunner runner([](QDialog &dialog) {
                 auto &fonts = static_cast<QFontDialog &>(dialog);
                 QFont chosen(QStringLiteral("Liberation Serif"), 14);
                 chosen.setItalic(true);
                 fonts.setCurrentFont(chosen);
                 return int(QDialog::Accepted);
             });
             d.FontBtn->click();
         },
         [](const TldDescription &c) {
             EXPECT_EQ(c.Font.Name, QStringLiteral("Liberation Serif"));
             EXPECT_EQ(c.Font.Size(), 14);
             EXPECT_TRUE(c.Font.Style.Contains(fsItalic));
             EXPECT_EQ(c.Font.Color, clBlack) << "the colour stays the colour button's";
             TFontDefaults remembered;
             DNA().GetFontDefaults(remembered);
             EXPECT_EQ(remembered.Name, QStringLiteral("Liberation Serif"));
             EXPECT_EQ(remembered.Size, 14);
         }},
    };
    for (const DescControlCase &row : cases) {
        SCOPED_TRACE(row.what);
        TldDescription &column = SampleColumn();
        TDescSetupDlg dialog(column);
        row.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        row.expect(column);
    }
}

// Each flag entry of the tree, turned over from what the sample holds, turns
// over that flag and no other.
TEST_F(DescDlgTest, EachTreeEntryTurnsItsOwnFlag)
{
    struct FlagCase {
        TDescOption option;
        bool TldDescription::*flag;
    };
    const std::vector<FlagCase> cases = {
        {doTop, &TldDescription::IntTop},
        {doBase, &TldDescription::IntBase},
        {doThickness, &TldDescription::Thickness},
        {doElevation, &TldDescription::Elevation},
        {doParens, &TldDescription::PlotParens},
        {doThickPrefix, &TldDescription::UseThickPrefix},
        {doKeyword, &TldDescription::PlotKeyword},
        {doColon, &TldDescription::PlotKeywordColon},
        {doDescription, &TldDescription::PlotDescription},
        {doOffset, &TldDescription::AutoOffset},
        {doMoveUp, &TldDescription::MoveUp},
        {doOutline, &TldDescription::Border},
        {doDividers, &TldDescription::DrawLines},
    };
    for (const FlagCase &row : cases) {
        SCOPED_TRACE(int(row.option));
        TldDescription &column = SampleColumn();
        std::vector<bool> before;
        for (const FlagCase &other : cases)
            before.push_back(column.*other.flag);
        TDescSetupDlg dialog(column);
        const bool was = column.*row.flag;
        EXPECT_EQ(dialog.IsChecked(row.option), was);
        dialog.SetChecked(row.option, !was);
        // Keep something to print, so no question comes.
        if (row.option == doKeyword || row.option == doDescription)
            dialog.SetChecked(doTop, true);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(column.*row.flag, !was);
        const bool topSet = row.option == doKeyword || row.option == doDescription;
        for (size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].flag != row.flag && !(topSet && cases[i].option == doTop)) {
                EXPECT_EQ(column.*cases[i].flag, before[i]) << int(cases[i].option);
            }
        }
    }
}

TEST_F(DescDlgTest, KeywordStyleKeepsBoldItalicUnderlineOnly)
{
    TldDescription &column = SampleColumn();
    column.KeyFontStyle = TFontStyles{fsBold, fsStrikeOut};
    TDescSetupDlg dialog(column);
    EXPECT_TRUE(dialog.IsChecked(doBold));
    EXPECT_FALSE(dialog.IsChecked(doItalic));
    dialog.SetChecked(doUnderline, true);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(column.KeyFontStyle, (TFontStyles{fsBold, fsUnderline}));
}

TEST_F(DescDlgTest, NewLineNeedsTheDescription)
{
    struct Case {
        bool newLine, description, stored;
    };
    for (const Case row : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        TldDescription &column = SampleColumn();
        TDescSetupDlg dialog(column);
        dialog.SetChecked(doNewLine, row.newLine);
        dialog.SetChecked(doDescription, row.description);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(column.NewLine, row.stored) << row.newLine << row.description;
    }
}

TEST_F(DescDlgTest, OpensWithAlignmentAndExpansionFromTheColumn)
{
    struct Case {
        unsigned flags;
        const char *checked;
    };
    for (const Case row : {Case{0, "HLeftRB"}, Case{1, "HCenterRb"}, Case{2, "HRightRb"}, Case{3, "HCenterRb"}}) {
        TldDescription &column = SampleColumn();
        column.Alignment = row.flags;
        TDescSetupDlg dialog(column);
        auto *button = dialog.findChild<QRadioButton *>(QLatin1String(row.checked));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isChecked()) << row.flags;
    }

    TldDescription &column = SampleColumn();
    column.IntBase = true;
    column.PlotKeyword = false;
    column.AutoOffset = true;
    TDescSetupDlg dialog(column);
    EXPECT_TRUE(dialog.Option(doAppearance)->isExpanded());
    EXPECT_TRUE(dialog.Option(doInterval)->isExpanded());
    EXPECT_FALSE(dialog.Option(doKeyword)->isExpanded());
    EXPECT_TRUE(dialog.Option(doOffset)->isExpanded());
    EXPECT_TRUE(dialog.Option(doLines)->isExpanded());
    EXPECT_EQ(dialog.TextOpsTree->currentItem(), dialog.Option(doInterval));
}

TEST_F(DescDlgTest, NothingToPrintAsksFirst)
{
    auto printNothing = [](TDescSetupDlg &d) {
        for (TDescOption option : {doTop, doBase, doKeyword, doDescription})
            d.SetChecked(option, false);
        d.SetChecked(doDividers, false);
    };
    const QString question = QStringLiteral("Neither the keyword or the description will be displayed.\r\n"
                                            "Do you want to continue?");
    {
        TldDescription &column = SampleColumn();
        const QByteArray before = Snapshot(column);
        TDescSetupDlg dialog(column);
        dialog.show();
        printNothing(dialog);
        ui.reply(MessageAnswer{mrNo});
        EXPECT_FALSE(dialog.Apply());
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_TRUE(ui.messages().back().startsWith(question));
        EXPECT_EQ(dialog.TextOpsTree->currentItem(), dialog.Option(doTop));
        EXPECT_TRUE(FocusIsOn(dialog, "TextOpsTree"));
        EXPECT_EQ(Snapshot(column), before);
    }
    {
        TldDescription &column = SampleColumn();
        TDescSetupDlg dialog(column);
        printNothing(dialog);
        ui.reply(MessageAnswer{mrYes});
        EXPECT_TRUE(dialog.Apply());
        EXPECT_FALSE(column.PlotKeyword);
        EXPECT_FALSE(column.PlotDescription);
        EXPECT_FALSE(column.DrawLines);
    }
}

TEST_F(DescDlgTest, ApplyRefusesABlankNameAndCrossedEdges)
{
    struct Case {
        const char *what;
        std::function<void(TDescSetupDlg &)> change;
        QString message;
        const char *focus;
    };
    const std::vector<Case> cases = {
        {"blank name", [](TDescSetupDlg &d) { d.NameCmb->setEditText(QString()); },
         QStringLiteral("The Entity Name can't be blank."), "NameCmb"},
        {"left beyond right",
         [](TDescSetupDlg &d) {
             d.Position->LeftIe->setValue(5);
             d.Position->RightIe->setValue(3);
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), "LeftIe"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        TldDescription &column = SampleColumn();
        const QByteArray before = Snapshot(column);
        TDescSetupDlg dialog(column);
        dialog.show();
        row.change(dialog);
        ExpectRefusal(ui, dialog, row.message, row.focus);
        EXPECT_EQ(Snapshot(column), before);
    }
}

TEST_F(DescDlgTest, CloseWithoutApplyKeepsTheColumnAndUndoRestoresIt)
{
    TldDescription &column = SampleColumn(QStringLiteral("Geotechnical1.LDFX8"));
    const QByteArray before = Snapshot(column);
    EXPECT_FALSE(EditThroughController<TDescSetupDlg>(column, [](TDescSetupDlg &d) {
        d.HRightRb->setChecked(true);
        d.SetChecked(doTop, true);
    }));
    EXPECT_EQ(Snapshot(column), before);

    EXPECT_TRUE(EditThroughController<TDescSetupDlg>(column, [](TDescSetupDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Description Column Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_body_lith_description"));
        d.HRightRb->setChecked(true);
        EXPECT_TRUE(d.Apply());
        d.SetChecked(doTop, true);
        EXPECT_TRUE(d.Apply());
    }));
    EXPECT_TRUE(column.IntTop);
    window->Undo();
    TldBase *restored = FirstOf(ldLithDesc);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(DescDlgTest, CompiledDescriptionsTakeTheNewColour)
{
    TldDescription &column = SampleColumn();
    auto textsIn = [](TQDBaseList &log, TColor colour) {
        int count = 0;
        const auto recording = DrawBodyPage(log, 31.0);
        for (const TCanvasRecord &record : recording->canvas.Records())
            if (record.As<TTextOp>() && record.State.Font.Color == colour)
                ++count;
        return count;
    };
    const auto before = CompileWith(QStringLiteral("MW-3.ldat8"));
    ASSERT_TRUE(before);
    EXPECT_EQ(textsIn(*before, clMaroon), 0);

    TDescSetupDlg dialog(column);
    dialog.ColorBtn->SetColor(clMaroon);
    ASSERT_TRUE(dialog.Apply());
    const auto after = CompileWith(QStringLiteral("MW-3.ldat8"));
    ASSERT_TRUE(after);
    // Every interval's keyword and description, eight intervals.
    EXPECT_GE(textsIn(*after, clMaroon), 8);
}

}  // namespace
