// The fill bar's dialog: what each control writes into the column, the strip
// of brush styles (its cells under the mouse and as painted), its refusals,
// the compiled bars it changes, and that the column opens it.

#include "ItemDialogTestSupport.h"
#include "LithDlgTestSupport.h"

#include "data/IntervalText.h"
#include "design/ldFillColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/fFillColDlg.h"
#include "resources/ui/HXColorButton.h"
#include "support/WidgetInput.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>

namespace {

class FillColDlgTest : public ItemDialogTest {
protected:
    // A new fill bar beside the lithology sample's columns (no sample holds one).
    TldFillColumn &NewColumn()
    {
        // The sample is opened afresh on each call, so every row of a table starts from an
        // unchanged design and its edits don't reach the next row.
        OpenSample(QStringLiteral("Lithology1.LDFX8"));
        auto &column = static_cast<TldFillColumn &>(AddItem(ldFillCol, liBody, {7000, 0, 7500, 0}));
        // The compile test gives its data list this same name; the two must be changed together.
        column.EntName = QStringLiteral("Grout");
        return column;
    }
};

// One row of the table: change works the open dialog, and expect looks at the column after Apply
// has written it.
struct FillControlCase {
    const char *what;
    std::function<void(TFillColDlg &)> change;
    std::function<void(const TldFillColumn &)> expect;
};

TEST_F(FillColDlgTest, EachGroupOfControlsWritesItsFields)
{
    const std::vector<FillControlCase> cases = {
        {"name, trimmed when the edit is left",
         [](TFillColDlg &d) {
             // setText alone doesn't emit editingFinished, so the signal is sent by hand to stand
             // for leaving the edit. The trimmed text must show in the edit before Apply runs.
             d.NameEd->setText(QStringLiteral("  Seal  "));
             emit d.NameEd->editingFinished();
             EXPECT_EQ(d.NameEd->text(), QStringLiteral("Seal"));
         },
         [](const TldFillColumn &c) { EXPECT_EQ(c.EntName, QStringLiteral("Seal")); }},
        {"position",
         [](TFillColDlg &d) {
             // The column stores thousandths of the unit shown, so 6.5 becomes 6500.
             d.LeftEd->setValue(6.5);
             d.RightEd->setValue(7.25);
         },
         [](const TldFillColumn &c) {
             EXPECT_EQ(c.Location.Left, 6500);
             EXPECT_EQ(c.Location.Right, 7250);
         }},
        {"strip cell 4 and fill colour",
         [](TFillColDlg &d) {
             // Cells are 28 pixels wide, so x = 3 * 28 + 10 = 94 falls in the fourth.
             ClickWidget(d.PatternPB, {3 * 28 + 10, 12});
             d.FillColorBtn->SetColor(clTeal);
         },
         [](const TldFillColumn &c) {
             EXPECT_EQ(c.ldBrush.Style, bsCross);
             EXPECT_EQ(c.ldBrush.Color, clTeal);
         }},
        {"a click past the strip keeps the style",
         [](TFillColDlg &d) {
             // x = 226 gives cell 9, which has no brush style, so the solid brush of the new
             // column must survive.
             ClickWidget(d.PatternPB, {8 * 28 + 2, 12});
         },
         [](const TldFillColumn &c) { EXPECT_EQ(c.ldBrush.Style, bsSolid); }},
        {"outline and frame",
         [](TFillColDlg &d) {
             d.OutlineColorBtn->SetColor(clPurple);
             d.FrameCb->setChecked(false);
         },
         [](const TldFillColumn &c) {
             EXPECT_EQ(c.Foreground, clPurple);
             EXPECT_FALSE(c.Border);
         }},
    };
    for (const FillControlCase &row : cases) {
        SCOPED_TRACE(row.what);
        TldFillColumn &column = NewColumn();
        TFillColDlg dialog(column);
        row.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        row.expect(column);
    }
}

TEST_F(FillColDlgTest, StripCellUnderTheMouse)
{
    struct Case {
        int x, cell;
    };
    // A multiple of 28 still belongs to the cell on its left: 28 is in cell 1 and 56 in cell 2,
    // while 57 is in cell 3. Pixel 0 counts as cell 1, and 224 is still cell 8.
    for (const Case row : {Case{0, 1}, Case{27, 1}, Case{28, 1}, Case{30, 2}, Case{56, 2}, Case{57, 3}, Case{223, 8},
                           Case{224, 8}, Case{226, 9}})
        EXPECT_EQ(TFillBarStrip::BarCellAt(row.x), row.cell) << row.x;
}

TEST_F(FillColDlgTest, StripOpensOnTheColumnsStyleAndFramesIt)
{
    TldFillColumn &column = NewColumn();
    // Set before the dialog is built, because the strip must open on the style the column already
    // has.
    column.ldBrush.Style = bsDiagCross;
    TFillColDlg dialog(column);
    EXPECT_EQ(dialog.PatternPB->SelectedPat(), 5);

    QImage image(dialog.PatternPB->size(), QImage::Format_RGB32);
    dialog.PatternPB->render(&image);
    // Dark means a grey value in the lowest quarter of the range, so the test doesn't depend on an
    // exact black.
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 64; };
    // The frame of cell 5 runs at y = 1 from x = 113; cell 4 has none.
    EXPECT_TRUE(dark(4 * 28 + 10, 1));
    EXPECT_FALSE(dark(3 * 28 + 10, 1));
    // Cell 1 is solid black, cell 8 (clear) only its outline.
    EXPECT_TRUE(dark(15, 15));
    // x = 211 lies inside cell 8 and must stay light; x = 199, checked next, lies on its left
    // outline.
    EXPECT_FALSE(dark(7 * 28 + 15, 15));
    EXPECT_TRUE(dark(7 * 28 + 3, 15));
}

TEST_F(FillColDlgTest, ApplyRefusesABlankNameAndCrossedEdges)
{
    struct Case {
        const char *what;
        std::function<void(TFillColDlg &)> change;
        QString message;
        const char *focus;
    };
    const std::vector<Case> cases = {
        {"blank name", [](TFillColDlg &d) { d.NameEd->setText(QStringLiteral("  ")); },
         QStringLiteral("The Entity Name can't be blank."), "NameEd"},
        {"no width",
         [](TFillColDlg &d) {
             // Equal edges are already refused: the left one must lie strictly before the right.
             d.LeftEd->setValue(7);
             d.RightEd->setValue(7);
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), "LeftEd"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        TldFillColumn &column = NewColumn();
        // Taken before the dialog exists, so the comparison at the end shows that a refused Apply
        // wrote none of the fields, not even the valid ones.
        const QByteArray before = Snapshot(column);
        TFillColDlg dialog(column);
        dialog.show();
        row.change(dialog);
        ExpectRefusal(ui, dialog, row.message, row.focus);
        EXPECT_EQ(Snapshot(column), before);
    }
}

TEST_F(FillColDlgTest, CloseWithoutApplyKeepsTheColumnAndUndoRestoresIt)
{
    TldFillColumn &column = NewColumn();
    const QByteArray before = Snapshot(column);
    // The result tells whether an Apply succeeded. Nothing is applied here, so it is false and the
    // edits end with the dialog.
    EXPECT_FALSE(EditThroughController<TFillColDlg>(column, [](TFillColDlg &d) {
        d.FillColorBtn->SetColor(clLime);
        d.FrameCb->setChecked(false);
    }));
    EXPECT_EQ(Snapshot(column), before);

    EXPECT_TRUE(EditThroughController<TFillColDlg>(column, [](TFillColDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fill Bar Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_body_fillbar"));
        d.FillColorBtn->SetColor(clLime);
        EXPECT_TRUE(d.Apply());
        d.FrameCb->setChecked(false);
        EXPECT_TRUE(d.Apply());
    }));
    EXPECT_FALSE(column.Border);
    // One Undo takes back both Apply calls: everything done while the dialog was open is a single
    // undo step.
    window->Undo();
    // The item is looked up again because Undo may have replaced the object that column refers to.
    TldBase *restored = FirstOf(ldFillCol);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(FillColDlgTest, CompiledBarsTakeTheNewBrushAndOutline)
{
    TldFillColumn &column = NewColumn();
    const QString path = QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("MW-3.ldat8"));
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(path, data) && data);
    TBaseDataList *bars = data->AddNewList(QStringLiteral("Grout"), QString(), qdFill);
    auto bar = std::make_unique<TFillData>();
    bar->Top.SetValue(2.0, fkReal);
    bar->Base.SetValue(6.0, fkReal);
    // With a key that matches no keyword, the bar has to be drawn with the column's own brush,
    // which the last checks rely on.
    bar->Key = QStringLiteral("no such keyword");
    bars->AddData(std::move(bar));
    // The bars of the compiled log: rectangles in the outline colour.
    auto barsDrawn = [&](TColor outline) {
        // Each call compiles the design again, so it sees the column as it stands at that moment.
        TQDCompiler compiler(*data, window->OList(), LogCompileSettingsOf(DNA()), path, nullptr);
        EXPECT_TRUE(compiler.Process());
        const auto log = compiler.TakeLog();
        std::vector<TBrush> brushes;
        const auto recording = DrawBodyPage(*log, 31.0);
        for (const TCanvasRecord &record : recording->canvas.Records())
            if (const TShapeOp *shape = record.As<TShapeOp>();
                shape && shape->Kind == TShapeKind::Rectangle && record.State.Pen.Color == outline)
                brushes.push_back(record.State.Brush);
        return brushes;
    };
    // No rectangle is olive before the edit, so the one found later must be the bar with its new
    // outline.
    EXPECT_TRUE(barsDrawn(clOlive).empty());

    TFillColDlg dialog(column);
    // x = 5 * 28 + 10 = 150 lies in cell 6, the horizontal hatch.
    ClickWidget(dialog.PatternPB, {5 * 28 + 10, 12});
    dialog.FillColorBtn->SetColor(clNavy);
    dialog.OutlineColorBtn->SetColor(clOlive);
    ASSERT_TRUE(dialog.Apply());
    const std::vector<TBrush> brushes = barsDrawn(clOlive);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].Style, bsHorizontal);
    EXPECT_EQ(brushes[0].Color, clNavy);
}

}  // namespace
