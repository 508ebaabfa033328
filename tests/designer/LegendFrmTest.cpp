// The pattern legend and symbol legend dialogs: what each control writes
// into the legend, the rows of the grid (add through the pickers, delete,
// move, captions typed in place), Size, Close and undo, the refusal, the
// compiled log and the double click.

#include "ItemDialogTestSupport.h"

#include "design/ldLegends.h"
#include "designer/ui/PatLegendFrm.h"
#include "designer/ui/SymbolLegendFrm.h"
#include "resources/ui/KeyPickr.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/SymFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Each test starts with the DeepWell1 design open in the designer window. Tests build a dialog
// straight on a legend item, work its controls, then look at the legend itself. The caption
// helpers read three places, the dialog's working rows, the grid cells and the legend's table, so
// a test can tell how far a change has got.
class LegendFrmTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        // The base must run first, since it creates the window that OpenSample loads the design
        // into.
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    }
    // Looks the legend up anew on each call, so a test can ask again after an undo instead of
    // holding on to an older reference. The sample must hold a pattern legend, as the result is
    // dereferenced unchecked.
    TldPatternLegend &SampleLegend() { return *static_cast<TldPatternLegend *>(FirstOf(ldPatLegend)); }
    template <class T>
    T &NewLegend(DesignType kind)
    {
        // The cast is unchecked, so T must be the class that the kind creates. The rectangle is in
        // thousandths of an inch: 0.5 to 3.5 inches across and 0.3 to 1.8 down.
        return static_cast<T &>(AddItem(kind, liHeader1, {500, 300, 3500, 1800}));
    }
    static QStringList Captions(const TTableLegendDlg &d)
    {
        QStringList captions;
        for (int row = 0; row < d.RowCount(); ++row)
            captions << d.RowCaption(row);
        return captions;
    }
    // Reads what the grid shows rather than the dialog's rows. Column 1 holds the captions, and a
    // cell without an item counts as empty text, so the blank row of an empty table still yields
    // one entry.
    static QStringList GridCaptions(const TTableLegendDlg &d)
    {
        QStringList captions;
        for (int row = 0; row < d.TableGrd->rowCount(); ++row)
            captions << (d.TableGrd->item(row, 1) ? d.TableGrd->item(row, 1)->text() : QString());
        return captions;
    }
    static QStringList Captions(const TldPatternLegend &legend)
    {
        QStringList captions;
        for (const TPatLegend &row : legend.Table)
            captions << row.Caption;
        return captions;
    }
};

// The keyword picker choosing its row-th keyword (or cancelled with -1); the
// chosen keyword goes to *chosen.
DialogRunner PickKeyword(int row, QString *chosen = nullptr)
{
    // The lambda copies the row and the pointer, so it can run after this function has returned.
    // The string behind chosen must outlive the runner. A dialog of another type is rejected just
    // as a cancelled picker is.
    return [row, chosen](QDialog &d) {
        auto *picker = qobject_cast<TfrmKeySelect *>(&d);
        if (!picker || row < 0)
            return int(QDialog::Rejected);
        // The row must be current before the keyword is read, because the picker reports its
        // selection.
        picker->lbKeywords()->setCurrentRow(row);
        if (chosen)
            *chosen = picker->SelectedKeyword();
        return int(QDialog::Accepted);
    };
}

// One row of the table below: change works the dialog before Apply, expect checks the legend after
// it, and controls names the case in a failure.
struct LegendCase {
    const char *controls;
    std::function<void(TTableLegendDlg &)> change;
    std::function<void(const TldPatternLegend &)> expect;
};

TEST_F(LegendFrmTest, EachControlWritesItsField)
{
    const std::vector<LegendCase> cases = {
        {"title", [](TTableLegendDlg &d) { d.TitleEd->setText(QStringLiteral(" Lithology key")); },
         [](const TldPatternLegend &l) { EXPECT_EQ(l.Title, QStringLiteral(" Lithology key")); }},
        {"table layout",
         [](TTableLegendDlg &d) {
             // The column count is stored as typed, while lengths are typed in inches and stored
             // in thousandths: 0.15 becomes 150 and 0.05 becomes 50.
             d.ColumnEd->setValue(3);
             d.ColumnMarginEd->setValue(0.15);
             d.RowHeightEd->setValue(0.3);
             d.RowMarginEd->setValue(0.05);
         },
         [](const TldPatternLegend &l) {
             EXPECT_EQ(l.Columns, 3);
             EXPECT_EQ(l.ColumnMargin, 150);
             EXPECT_EQ(l.RowHeight, 300);
             EXPECT_EQ(l.RowMargin, 50);
         }},
        {"position",
         [](TTableLegendDlg &d) {
             d.LeftIe->setValue(1.0);
             d.TopIe->setValue(0.25);
             d.RightIe->setValue(4.5);
             d.BottomIe->setValue(1.75);
         },
         [](const TldPatternLegend &l) {
             EXPECT_EQ(l.Location, (TRect{1000, 250, 4500, 1750}));
         }},
        {"margins",
         [](TTableLegendDlg &d) {
             d.LeftMrgnEd->setValue(0.05);
             d.TopMrgnEd->setValue(0.1);
             d.RightMrgnEd->setValue(0.15);
             d.BottomMrgnEd->setValue(0.2);
         },
         [](const TldPatternLegend &l) {
             EXPECT_EQ(l.Margins, (TRect{50, 100, 150, 200}));
         }},
        {"border",
         [](TTableLegendDlg &d) {
             // The outline colour must be stored even though the outline is switched off, so
             // switching it on again later finds the chosen colour.
             d.OutlineCb->setChecked(false);
             d.OutlineColorBtn->SetColor(clGreen);
             d.FillCb->setChecked(true);
             d.FillColorBtn->SetColor(clSilver);
         },
         [](const TldPatternLegend &l) {
             EXPECT_FALSE(l.Frame);
             EXPECT_EQ(l.Foreground, clGreen);
             EXPECT_TRUE(l.FillBG);
             EXPECT_EQ(l.Background, clSilver);
         }},
        {"font colours",
         [](TTableLegendDlg &d) {
             d.FontColorBtn->SetColor(clBlue);
             d.TitleFontColorBtn->SetColor(clMaroon);
         },
         [](const TldPatternLegend &l) {
             EXPECT_EQ(l.Font.Color, clBlue);
             EXPECT_EQ(l.TitleFont.Color, clMaroon);
         }},
    };
    for (const LegendCase &c : cases) {
        SCOPED_TRACE(c.controls);
        // A new legend for each case keeps the changes of one case out of the next.
        auto &legend = NewLegend<TldPatternLegend>(ldPatLegend);
        TPatLegendFrm dialog(legend);
        c.change(dialog);
        // A refused Apply ends the whole test here, because the checks after it would only read
        // the old values.
        ASSERT_TRUE(dialog.Apply());
        c.expect(legend);
    }
}

TEST_F(LegendFrmTest, AnEmptyTableShowsOneEmptyRowAndOnlyAdd)
{
    auto &legend = NewLegend<TldSymbolLegend>(ldSymLegend);
    TSymbolLegendFrm dialog(legend);
    EXPECT_EQ(dialog.SymTableGrd->rowCount(), 1);
    // The expected list holds one empty string and is not an empty list: the grid keeps a blank
    // row although the table has none.
    EXPECT_EQ(GridCaptions(dialog), QStringList{QString()});
    EXPECT_TRUE(dialog.Add_Action->isEnabled());
    // These four need an existing row to work on, and the blank row does not count as one.
    for (QAction *action : {dialog.Delete_Action, dialog.Move_Up_Action, dialog.Move_Down_Action, dialog.Size_Action_})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(LegendFrmTest, MovingARowDownKeepsTheCurrentRowWhereItWas)
{
    TPatLegendFrm dialog(SampleLegend());
    // The moves below use rows 1 and 2, so at least three rows are needed.
    ASSERT_GE(dialog.RowCount(), 3);
    const QStringList before = Captions(dialog);
    dialog.TableGrd->setCurrentCell(1, 1);
    // Rows A, B, C become A, C, B. The current row stays at index 1, which now holds C, so the
    // selection does not travel with the moved row.
    dialog.Move_Down_Action->trigger();
    EXPECT_EQ(dialog.RowCaption(2), before[1]);
    EXPECT_EQ(dialog.RowCaption(1), before[2]);
    EXPECT_EQ(dialog.TableGrd->currentRow(), 1);
    // The grid must be refilled in step with the dialog's rows after a move.
    EXPECT_EQ(GridCaptions(dialog), Captions(dialog));

    // B now sits in row 2, so moving that row up restores the first order, and again the current
    // index stays put.
    dialog.TableGrd->setCurrentCell(2, 1);
    dialog.Move_Up_Action->trigger();
    EXPECT_EQ(Captions(dialog), before);
    EXPECT_EQ(dialog.TableGrd->currentRow(), 2);
    // Whether the move actions are enabled follows the current cell: no move up from the first row
    // and no move down from the last.
    dialog.TableGrd->setCurrentCell(0, 1);
    EXPECT_FALSE(dialog.Move_Up_Action->isEnabled());
    dialog.TableGrd->setCurrentCell(dialog.RowCount() - 1, 1);
    EXPECT_FALSE(dialog.Move_Down_Action->isEnabled());
}

TEST_F(LegendFrmTest, ACaptionTypedInTheGridSurvivesDeletingAnotherRowAndIsApplied)
{
    TldPatternLegend &legend = SampleLegend();
    TPatLegendFrm dialog(legend);
    const QStringList before = Captions(dialog);
    // Setting the cell's text stands in for typing. It must reach the dialog's rows at once, or
    // refilling the grid after the delete would lose it.
    dialog.TableGrd->item(2, 1)->setText(QStringLiteral("Silty sand"));
    dialog.TableGrd->setCurrentCell(0, 1);
    dialog.Delete_Action->trigger();
    ASSERT_EQ(dialog.RowCount(), before.size() - 1);
    // The caption was typed in row 2 and has moved up to row 1, since row 0 was deleted.
    EXPECT_EQ(dialog.RowCaption(1), QStringLiteral("Silty sand"));
    EXPECT_EQ(Captions(legend), before);  // nothing reaches the legend before Apply
    ASSERT_TRUE(dialog.Apply());
    // Dropping the first caption shifts the rest up by one, so index 1 is the old row 2.
    QStringList expected = before.mid(1);
    expected[1] = QStringLiteral("Silty sand");
    EXPECT_EQ(Captions(legend), expected);
}

TEST_F(LegendFrmTest, AddTakesTheKeywordPickedAndNothingWhenThePickerIsClosed)
{
    TPatLegendFrm dialog(SampleLegend());
    const int rows = dialog.RowCount();
    {
        // The block limits the runner's life, so the next block can install one with another
        // answer.
        ScopedDialogRunner runner(PickKeyword(-1));
        dialog.Add_Action->trigger();
    }
    EXPECT_EQ(dialog.RowCount(), rows);

    QString keyword;
    {
        ScopedDialogRunner runner(PickKeyword(2, &keyword));
        dialog.Add_Action->trigger();
    }
    ASSERT_FALSE(keyword.isEmpty());
    ASSERT_EQ(dialog.RowCount(), rows + 1);
    // The new row goes to the end, so its index is the old row count.
    EXPECT_EQ(dialog.RowCaption(rows), keyword);
    EXPECT_EQ(dialog.TableGrd->rowCount(), rows + 1);
    EXPECT_EQ(dialog.TableGrd->currentRow(), rows);
    // The caption cell becomes current, not the swatch in column 0.
    EXPECT_EQ(dialog.TableGrd->currentColumn(), 1);
    EXPECT_EQ(dialog.TableGrd->item(rows, 1)->text(), keyword);
}

TEST_F(LegendFrmTest, AKeywordAddedToThePatternLegendShowsInTheCompiledLog)
{
    QString keyword;
    TPatLegendFrm dialog(SampleLegend());
    // A keyword the sample legend does not list yet.
    for (int row = 0;; ++row) {
        // Tries the picker's keywords in turn, adding each one to the dialog before it is judged.
        ScopedDialogRunner runner(PickKeyword(row, &keyword));
        dialog.Add_Action->trigger();
        // This check ends a loop that has no bound of its own: it counts on the picker giving an
        // empty keyword once row is past its list.
        ASSERT_FALSE(keyword.isEmpty()) << "every keyword is in the legend already";
        // The keyword fits when the row just added is its only one in the dialog and the legend,
        // unchanged until Apply, lacks it.
        if (Captions(dialog).count(keyword) == 1 && !Captions(SampleLegend()).contains(keyword))
            break;
        // An unsuitable keyword was added as the last row, so it is deleted again before the next
        // try.
        dialog.TableGrd->setCurrentCell(dialog.RowCount() - 1, 1);
        dialog.Delete_Action->trigger();
    }
    // Compiles the design as it stands at each call and gathers the texts drawn. A failed compile
    // gives an empty list, which the check after Apply would catch.
    auto compiledTexts = [this] {
        QStringList texts;
        if (std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("MW-3.ldat8"))) {
            const auto recording = DrawLog(*log);
            for (const TTextOp *op : recording->canvas.Texts())
                texts << op->Text;
        }
        return texts;
    };
    // Shows that the keyword does not come from elsewhere in the log, without which the check
    // after Apply would prove nothing.
    EXPECT_FALSE(compiledTexts().contains(keyword));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(compiledTexts().contains(keyword));
}

TEST_F(LegendFrmTest, ASymbolRowIsAddedOnTheDefaultSymbolEvenWhenThePickerIsCancelled)
{
    auto &legend = NewLegend<TldSymbolLegend>(ldSymLegend);
    TSymbolLegendFrm dialog(legend);
    {
        ScopedDialogRunner runner([](QDialog &) { return int(QDialog::Rejected); });
        dialog.Add_Action->trigger();
    }
    ASSERT_EQ(dialog.RowCount(), 1);
    TSymbolRec fallback;
    fallback.SetToDefault();
    // Symbols are compared through their text form, here and below.
    EXPECT_EQ(dialog.Rows()[0].Sym.AsString(u'/'), fallback.AsString(u'/'));
    EXPECT_EQ(dialog.RowCaption(0), QStringLiteral("default"));
    EXPECT_EQ(dialog.TableGrd->item(0, 1)->text(), QStringLiteral("default"));
    EXPECT_EQ(dialog.TableGrd->currentColumn(), 1);
    EXPECT_TRUE(legend.Table.empty());  // until Apply

    // A double click on the swatch picks another symbol for the row.
    TSymbolRec chosen;
    chosen.SetNumber(5);
    chosen.SetColor(clRed);
    {
        // chosen is captured by reference, so it is declared outside the block and outlives the
        // runner.
        ScopedDialogRunner runner([&chosen](QDialog &d) {
            auto *symbols = qobject_cast<TSymbolDialog *>(&d);
            if (!symbols)
                return int(QDialog::Rejected);
            symbols->SetSymbol(chosen);
            return int(QDialog::Accepted);
        });
        // GridDoubleClick acts on the current cell, and column 0 is the swatch.
        dialog.TableGrd->setCurrentCell(0, 0);
        dialog.GridDoubleClick();
    }
    EXPECT_EQ(dialog.Rows()[0].Sym.AsString(u'/'), chosen.AsString(u'/'));
    EXPECT_EQ(dialog.TableGrd->currentColumn(), 1);
    ASSERT_TRUE(dialog.Apply());
    ASSERT_EQ(legend.Table.size(), 1u);
    EXPECT_EQ(legend.Table[0].Sym.AsString(u'/'), chosen.AsString(u'/'));
    // Picking another symbol leaves the caption alone, so it still reads as it did when the row
    // was added.
    EXPECT_EQ(legend.Table[0].Caption, QStringLiteral("default"));
}

TEST_F(LegendFrmTest, ADoubleClickOnACaptionOpensNoPicker)
{
    TPatLegendFrm dialog(SampleLegend());
    int pickers = 0;
    // Counts every dialog that is asked for and rejects it, so the legend's rows stay as they are.
    ScopedDialogRunner runner([&pickers](QDialog &) {
        ++pickers;
        return int(QDialog::Rejected);
    });
    dialog.TableGrd->setCurrentCell(0, 1);
    dialog.GridDoubleClick();
    EXPECT_EQ(pickers, 0);
    // The swatch does open a picker, which proves that the zero above was not due to a counter
    // that never runs.
    dialog.TableGrd->setCurrentCell(0, 0);
    dialog.GridDoubleClick();
    EXPECT_EQ(pickers, 1);
}

TEST_F(LegendFrmTest, AZeroRowHeightIsRefused)
{
    for (DesignType kind : {ldPatLegend, ldSymLegend}) {
        SCOPED_TRACE(int(kind));
        TldBase &legend =
            kind == ldPatLegend ? static_cast<TldBase &>(SampleLegend()) : NewLegend<TldSymbolLegend>(ldSymLegend);
        const QByteArray before = Snapshot(legend);
        std::unique_ptr<TTableLegendDlg> dialog;
        if (kind == ldPatLegend)
            dialog = std::make_unique<TPatLegendFrm>(static_cast<TldPatternLegend &>(legend));
        else
            dialog = std::make_unique<TSymbolLegendFrm>(static_cast<TldSymbolLegend &>(legend));
        dialog->RowHeightEd->setValue(0.0);
        // The answer is queued before Apply, which asks its message while it runs.
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog->Apply());
        EXPECT_TRUE(ui.messages().last().startsWith(QStringLiteral("The Row Height must be greater than zero.")));
        // The dialog is never shown here. focusWidget still names the child that was given the
        // focus, where hasFocus would need an active window.
        EXPECT_EQ(dialog->focusWidget(), dialog->RowHeightEd);
        EXPECT_EQ(Snapshot(legend), before);
    }
}

TEST_F(LegendFrmTest, SizeAsksThenWritesBackAndFitsTheLegendToItsTable)
{
    TldPatternLegend &legend = SampleLegend();
    TPatLegendFrm dialog(legend);
    dialog.ColumnEd->setValue(1);

    // Answering No must leave both the columns and the size alone: the sample keeps its 4 columns
    // although the control says 1.
    ui.reply(MessageAnswer{mrNo});
    dialog.Size_Action_->trigger();
    EXPECT_EQ(legend.Columns, 4);
    EXPECT_FALSE(dialog.Applied());

    // A copy, because Size changes the legend's own rectangle.
    const TRect before = legend.Location;
    ui.reply(MessageAnswer{mrYes});
    dialog.Size_Action_->trigger();
    EXPECT_TRUE(dialog.Applied());
    EXPECT_EQ(legend.Columns, 1);
    EXPECT_EQ(ui.messages().last(),
              QStringLiteral("Auto-sizing will apply your settings.\r\nDo you want to continue?"));
    // One column of eight rows is taller and narrower than four columns of two.
    EXPECT_GT(legend.Location.Height(), before.Height());
    EXPECT_LT(legend.Location.Width(), before.Width());
    // At 96 pixels per inch one pixel is about 10.4 thousandths, so 15 allows a shift of one pixel
    // but not of two.
    EXPECT_NEAR(legend.Location.Left, before.Left, 15);  // to the pixel
    // The position controls must take over the new rectangle, or a later Apply would write the old
    // size back.
    EXPECT_NEAR(dialog.BottomIe->value(), legend.Location.Bottom / 1000.0, 0.001);
}

TEST_F(LegendFrmTest, CloseWithoutApplyChangesNothingAndUndoRestoresAnApply)
{
    TldPatternLegend &legend = SampleLegend();
    const QByteArray before = Snapshot(legend);
    // Works the rows, a cell and a plain control without Apply; the false result means that no
    // Apply succeeded.
    EXPECT_FALSE(EditThroughController<TPatLegendFrm>(legend, [](TPatLegendFrm &d) {
        d.TableGrd->setCurrentCell(0, 1);
        d.Delete_Action->trigger();
        d.TableGrd->item(0, 1)->setText(QStringLiteral("typed"));
        d.TitleEd->setText(QStringLiteral("never"));
    }));
    EXPECT_EQ(Snapshot(legend), before);

    EXPECT_TRUE(EditThroughController<TPatLegendFrm>(legend, [](TPatLegendFrm &d) {
        d.TableGrd->setCurrentCell(1, 1);
        d.Move_Down_Action->trigger();
        // An ASSERT inside the lambda leaves only the lambda, so the dialog is still closed
        // afterwards.
        ASSERT_TRUE(d.Apply());
        d.TitleEd->setText(QStringLiteral("Key"));
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_NE(Snapshot(SampleLegend()), before);
    // Two Applies in one dialog run are undone by a single step, since the undo snapshot is
    // recorded once, before the dialog opens.
    window->Undo();
    EXPECT_EQ(Snapshot(SampleLegend()), before);
}

TEST_F(LegendFrmTest, DoubleClickingALegendOpensItsOwnDialog)
{
    EXPECT_TRUE(EditThroughController<TPatLegendFrm>(SampleLegend(), [](TPatLegendFrm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pattern Legend"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_header_footer_patlegends"));
        // Applying without a change still succeeds, which gives the true result expected of the
        // call.
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_TRUE(
        EditThroughController<TSymbolLegendFrm>(NewLegend<TldSymbolLegend>(ldSymLegend), [](TSymbolLegendFrm &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Symbol Legend"));
            EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_header_footer_symlegends"));
            // The new legend has no rows, so this also shows that an empty table can be applied.
            ASSERT_TRUE(d.Apply());
        }));
}

}  // namespace
