// The crossplot column's dialog and the fill style picker: what each group of
// controls writes into the item, nothing written before a valid Apply, the
// refusals with their page and control, and what the compiled log makes of
// a change.

#include "CompiledColumnDrawing.h"
#include "ItemDialogTestSupport.h"

#include "design/ldCurveColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FCrossFillOpts.h"
#include "designer/ui/FSysPatOpt.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/LogScaleRules.h"
#include "log/QDBodyCross.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

// Answers the line type dialog with a line.
DialogRunner ChooseLine(TColor color, int width, TPenStyle style)
{
    return [=](QDialog &dialog) {
        LType line;
        line.SetLine(color, width, style, 0.0);
        dynamic_cast<TLineTypeDialog &>(dialog).Load(TLineTypeChoice(line, false));
        return int(QDialog::Accepted);
    };
}

// Answers the fill style picker with a fill.
DialogRunner ChooseFill(TColor color, TBrushStyle style)
{
    return [=](QDialog &dialog) {
        auto &picker = dynamic_cast<TFillStyleFrm &>(dialog);
        picker.ColorBtn->SetColor(color);
        picker.PatternList->setCurrentRow(int(style));
        return int(QDialog::Accepted);
    };
}

class CrossFillDlgTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
        cross = &NewCrossplot();
    }

    // A crossplot of the gamma ray and the deep resistivity right of the
    // sample's columns.
    TldCrossFill &NewCrossplot()
    {
        auto &c = static_cast<TldCrossFill &>(AddItem(ldCrossFill, liBody, {8600, 0, 9800, 0}));
        c.EntName_1 = QStringLiteral("GR");
        c.EntName_2 = QStringLiteral("ILD");
        c.MinVal1 = 0;
        c.MaxVal1 = 150;
        c.MinVal2 = 0.2;
        c.MaxVal2 = 2000;
        return c;
    }

    TldCrossFill *cross = nullptr;
};

TEST_F(CrossFillDlgTest, EachGroupOfControlsSetsItsFields)
{
    struct Case {
        const char *name;
        std::function<void(TCrossFillFrm &)> change;
        std::function<void(const TldCrossFill &)> check;
    };
    const Case cases[] = {
        {"position and frame",
         [](TCrossFillFrm &d) {
             d.Position->LeftIe->setValue(8.75);
             d.Position->RightIe->setValue(10.5);
             d.FrameCb->setChecked(false);
         },
         [](const TldCrossFill &c) {
             EXPECT_EQ(c.Location.Left, 8750);
             EXPECT_EQ(c.Location.Right, 10500);
             EXPECT_FALSE(c.Border);
         }},
        {"names and groups are stored without the blanks around them",
         [](TCrossFillFrm &d) {
             d.Curve(1).CrvName->setCurrentText(QStringLiteral(" NPHI "));
             d.Curve(2).CrvName->setCurrentText(QStringLiteral("RHOB  "));
             d.Curve(1).GroupsCmb->setCurrentText(QStringLiteral(" Porosity"));
             d.Curve(2).GroupsCmb->setCurrentText(QStringLiteral("Density "));
         },
         [](const TldCrossFill &c) {
             EXPECT_EQ(c.EntName_1, QStringLiteral("NPHI"));
             EXPECT_EQ(c.EntName_2, QStringLiteral("RHOB"));
             EXPECT_EQ(c.Group1, QStringLiteral("Porosity"));
             EXPECT_EQ(c.Group2, QStringLiteral("Density"));
         }},
        {"curve 1 scale keeps small values to nine decimals",
         [](TCrossFillFrm &d) {
             d.Curve(1).MinValueRE->setValue(0.000001234);
             d.Curve(1).MaxValueRE->setValue(0.5);
             d.Curve(1).HiLoBtn->click();
             d.Curve(1).AutomaticRb->click();
         },
         [](const TldCrossFill &c) {
             EXPECT_DOUBLE_EQ(c.MinVal1, 0.000001234);
             EXPECT_DOUBLE_EQ(c.MaxVal1, 0.5);
             EXPECT_FALSE(c.MinLeft1);
             EXPECT_EQ(c.ScaleStyle_1, ssAutomatic);
             EXPECT_TRUE(c.MinLeft2);
         }},
        {"curve 2 scale and fill direction",
         [](TCrossFillFrm &d) {
             d.Curve(2).MinValueRE->setValue(-0.15);
             d.Curve(2).MaxValueRE->setValue(0.45);
             d.Curve(2).HiLoBtn->click();
             d.Curve(2).AutomaticRb->click();
             d.Curve(2).LRBtn->click();
             d.Curve(1).RLBtn->click();
         },
         [](const TldCrossFill &c) {
             EXPECT_DOUBLE_EQ(c.MinVal2, -0.15);
             EXPECT_DOUBLE_EQ(c.MaxVal2, 0.45);
             EXPECT_FALSE(c.MinLeft2);
             EXPECT_EQ(c.ScaleStyle_2, ssAutomatic);
             EXPECT_TRUE(c.FillLeft2Right_2);
             EXPECT_FALSE(c.FillLeft2Right_1);
         }},
        {"line of curve 1 through the line picker, curve 2 not plotted",
         [](TCrossFillFrm &d) {
             ScopedDialogRunner runner(ChooseLine(clRed, 3, psDash));
             emit d.Curve(1).LineImg->clicked();
             d.Curve(2).LineCb->setChecked(false);
         },
         [](const TldCrossFill &c) {
             EXPECT_EQ(c.ldPen_1.Color, clRed);
             EXPECT_EQ(c.ldPen_1.Width, 3);
             EXPECT_EQ(c.ldPen_1.Style, psDash);
             EXPECT_TRUE(c.PlotLine_1);
             EXPECT_FALSE(c.PlotLine_2);
         }},
        {"fills of curve 2 and of the overlap through the fill picker",
         [](TCrossFillFrm &d) {
             {
                 ScopedDialogRunner runner(ChooseFill(clYellow, bsCross));
                 emit d.Curve(2).PatternImg->clicked();
             }
             ScopedDialogRunner runner(ChooseFill(clLime, bsBDiagonal));
             emit d.FillMidImg->clicked();
         },
         [](const TldCrossFill &c) {
             EXPECT_EQ(c.ldBrush_2, (TldBrush{bsCross, clYellow}));
             EXPECT_EQ(c.MidBrush, (TldBrush{bsBDiagonal, clLime}));
             EXPECT_EQ(c.ldBrush_1, (TldBrush{bsClear, clBlue}));
         }},
        {"grid page",
         [](TCrossFillFrm &d) {
             d.Grid->DepthGridCb->click();
             d.Grid->MajDepthCb->setChecked(true);
             d.Grid->MajDepthEd->setValue(25);
             d.Grid->MinDepthCb->setChecked(false);
             d.Grid->GridOnTopCb->click();
         },
         [](const TldCrossFill &c) {
             EXPECT_TRUE(c.VertGrid.plotted);
             EXPECT_DOUBLE_EQ(c.VertGrid.maj, 25.0);
             EXPECT_DOUBLE_EQ(c.VertGrid.min, 0.0);
             EXPECT_TRUE(c.Grid_On_Top);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TldCrossFill &item = NewCrossplot();
        TCrossFillFrm dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        k.check(item);
    }
}

TEST_F(CrossFillDlgTest, ScaleValuesShowOnlyTheDecimalsThatCount)
{
    cross->MinVal1 = 150;
    cross->MaxVal1 = 2.5;
    TCrossFillFrm dialog(*cross);
    EXPECT_EQ(dialog.Curve(1).MinValueRE->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog.Curve(1).MaxValueRE->text(), QStringLiteral("2.5"));
}

TEST_F(CrossFillDlgTest, ScaleStyleOutsideManualAndAutomaticIsStoredAutomatic)
{
    cross->ScaleStyle_2 = ssTable;
    TCrossFillFrm dialog(*cross);
    EXPECT_FALSE(dialog.Curve(2).ManualRb->isChecked());
    EXPECT_FALSE(dialog.Curve(2).AutomaticRb->isChecked());
    EXPECT_TRUE(dialog.Curve(1).ManualRb->isChecked());
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(cross->ScaleStyle_2, ssAutomatic);
    EXPECT_EQ(cross->ScaleStyle_1, ssManual);
}

TEST_F(CrossFillDlgTest, NamesLongerThanTheBoxesTakeAreKeptWhole)
{
    const QString longName = QStringLiteral("Gamma Ray (API units) corrected");
    const QString longGroup = QString(70, u'g');
    cross->EntName_2 = longName;
    cross->Group1 = longGroup;
    TCrossFillFrm dialog(*cross);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(cross->EntName_2, longName);
    EXPECT_EQ(cross->Group1, longGroup);
    EXPECT_EQ(cross->EntName_1, QStringLiteral("GR"));
}

TEST_F(CrossFillDlgTest, OnlyCurveOnesLogarithmDecidesTheValueGrid)
{
    struct Case {
        bool log1, log2;
    } const cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "log1 " << k.log1 << " log2 " << k.log2);
        cross->MinVal1 = 1;
        cross->MaxVal1 = 100;
        cross->MinVal2 = 1;
        cross->MaxVal2 = 1000;
        TCrossFillFrm dialog(*cross);
        if (dialog.Curve(1).LogCb->isChecked() != k.log1)
            dialog.Curve(1).LogCb->click();
        if (dialog.Curve(2).LogCb->isChecked() != k.log2)
            dialog.Curve(2).LogCb->click();
        // Each curve's switch acts on its own maximum.
        EXPECT_EQ(dialog.Curve(1).MaxValueRE->isReadOnly(), k.log1);
        EXPECT_EQ(dialog.Curve(2).MaxValueRE->isReadOnly(), k.log2);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(cross->HorzGrid.linear, !k.log1);
        EXPECT_EQ(cross->Linear_1, !k.log1);
        EXPECT_EQ(cross->Linear_2, !k.log2);
    }
}

TEST_F(CrossFillDlgTest, CloseWritesNothingAndUndoRestoresTheItem)
{
    const QByteArray before = Snapshot(*cross);
    const bool closed = EditThroughController<TCrossFillFrm>(*cross, [](TCrossFillFrm &d) {
        d.Curve(1).CrvName->setCurrentText(QStringLiteral("NPHI"));
        d.Curve(2).MaxValueRE->setValue(5000);
        d.FrameCb->setChecked(false);
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(Snapshot(*cross), before);

    const bool applied = EditThroughController<TCrossFillFrm>(*cross, [](TCrossFillFrm &d) {
        d.Curve(1).CrvName->setCurrentText(QStringLiteral("NPHI"));
        d.Position->RightIe->setValue(10.25);
        ASSERT_TRUE(d.Apply());
        d.Curve(2).MaxValueRE->setValue(5000);
        ASSERT_TRUE(d.Apply());
    });
    EXPECT_TRUE(applied);
    EXPECT_EQ(cross->EntName_1, QStringLiteral("NPHI"));
    EXPECT_DOUBLE_EQ(cross->MaxVal2, 5000);
    window->Undo();
    EXPECT_EQ(Snapshot(*cross), before);
}

TEST_F(CrossFillDlgTest, RefusalsShowTheirPageAndFocusTheirControl)
{
    struct Case {
        const char *name;
        std::function<void(TCrossFillFrm &)> spoil;
        QString message;  // empty: the grid page's own message
        int page;
        std::function<QWidget *(TCrossFillFrm &)> control;
    };
    const QString blank = QStringLiteral("The Entity Name can't be blank.");
    const QString range = QStringLiteral("The maximum value must be greater than the minimum value.");
    const Case cases[] = {
        {"curve 1 without a name", [](TCrossFillFrm &d) { d.Curve(1).CrvName->setCurrentText(QString()); }, blank, 1,
         [](TCrossFillFrm &d) -> QWidget * { return d.Curve(1).CrvName; }},
        {"curve 2 without a name", [](TCrossFillFrm &d) { d.Curve(2).CrvName->setCurrentText(QString()); }, blank, 2,
         [](TCrossFillFrm &d) -> QWidget * { return d.Curve(2).CrvName; }},
        {"curve 2 named with blanks only",
         [](TCrossFillFrm &d) { d.Curve(2).CrvName->setCurrentText(QStringLiteral("   ")); }, blank, 2,
         [](TCrossFillFrm &d) -> QWidget * { return d.Curve(2).CrvName; }},
        {"left edge right of the right edge",
         [](TCrossFillFrm &d) {
             d.Position->LeftIe->setValue(9.0);
             d.Position->RightIe->setValue(9.0);
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), 0,
         [](TCrossFillFrm &d) -> QWidget * { return d.Position->LeftIe; }},
        {"curve 1 range of no width", [](TCrossFillFrm &d) { d.Curve(1).MaxValueRE->setValue(0); }, range, 1,
         [](TCrossFillFrm &d) -> QWidget * { return d.Curve(1).MinValueRE; }},
        {"curve 2 range upside down", [](TCrossFillFrm &d) { d.Curve(2).MinValueRE->setValue(3000); }, range, 2,
         [](TCrossFillFrm &d) -> QWidget * { return d.Curve(2).MinValueRE; }},
        {"depth grid interval of nothing",
         [](TCrossFillFrm &d) {
             d.Grid->DepthGridCb->click();
             d.Grid->MajDepthEd->setValue(0);
         },
         QString(), 3, [](TCrossFillFrm &d) -> QWidget * { return d.Grid->MajDepthEd; }},
    };
    const QByteArray before = Snapshot(*cross);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TCrossFillFrm dialog(*cross);
        dialog.show();
        k.spoil(dialog);
        const qsizetype asked = ui.messages().size();
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        // One refusal, one message.
        ASSERT_EQ(ui.messages().size(), asked + 1);
        if (!k.message.isEmpty()) {
            EXPECT_TRUE(ui.messages().last().startsWith(k.message)) << ui.messages().last().toStdString();
        }
        EXPECT_EQ(dialog.Pages->currentIndex(), k.page);
        EXPECT_EQ(dialog.focusWidget(), k.control(dialog));
        EXPECT_EQ(Snapshot(*cross), before);
    }
}

TEST_F(CrossFillDlgTest, TheCompiledCrossplotDrawsCurveOneInTheChosenPen)
{
    // A colour no other part of the column draws in.
    constexpr TColor marker = 0x2A7F13;
    auto drawnInMarker = [this] {
        std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("Kestrel-1.ldat8"));
        TQDCrossFill *column = log ? FirstCompiled<TQDCrossFill>(*log) : nullptr;
        EXPECT_NE(column, nullptr);
        if (!column)
            return -1;
        return ShapesWithPen(DrawColumnPage(*column, 400, 1800)->canvas, marker);
    };
    EXPECT_EQ(drawnInMarker(), 0);
    TCrossFillFrm dialog(*cross);
    {
        ScopedDialogRunner runner(ChooseLine(marker, 2, psSolid));
        emit dialog.Curve(1).LineImg->clicked();
    }
    ASSERT_TRUE(dialog.Apply());
    EXPECT_GT(drawnInMarker(), 0);
}

// A curve name with blanks around it, typed in the dialog or stored so in the
// design file, plots the data's curve of that name.
TEST_F(CrossFillDlgTest, ACurveNameWithBlanksAroundItPlotsTheDataCurve)
{
    auto curveOneBytes = [this]() -> qsizetype {
        std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("Kestrel-1.ldat8"));
        TQDCrossFill *column = log ? FirstCompiled<TQDCrossFill>(*log) : nullptr;
        return column ? column->Data1.size() : -1;
    };
    const qsizetype plotted = curveOneBytes();
    ASSERT_GT(plotted, 0);

    TCrossFillFrm dialog(*cross);
    dialog.Curve(1).CrvName->setCurrentText(QStringLiteral(" GR  "));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(cross->EntName_1, QStringLiteral("GR"));
    EXPECT_EQ(curveOneBytes(), plotted);

    window->File_Save();
    const QString design = window->Filename();
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    const QByteArray stored("<ENTNAME_1>GR</ENTNAME_1>");
    ASSERT_EQ(xml.count(stored), 1);
    xml.replace(stored, QByteArray("<ENTNAME_1>GR  </ENTNAME_1>"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    ASSERT_TRUE(window->OpenLogDesign(design));
    EXPECT_EQ(curveOneBytes(), plotted);
}

TEST_F(CrossFillDlgTest, EditingTheItemOpensTheCrossplotDialog)
{
    bool opened = false;
    EditThroughController<TCrossFillFrm>(*cross, [&opened](TCrossFillFrm &d) {
        opened = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Crossplot Curves Options"));
        EXPECT_EQ(d.Pages->currentIndex(), 0);
        EXPECT_EQ(d.Curve(1).CrvName->currentText(), QStringLiteral("GR"));
    });
    EXPECT_TRUE(opened);
}

// ---------------------------------------------------------------------------
// The fill style picker and its sample

TEST(FillStyleSampleTest, EachStyleFillsAndFramesAsTheColumnDraws)
{
    TestHome home;
    struct Case {
        const char *name;
        TColor color;
        TBrushStyle style;
        TColor inside;  // the middle pixel; clNone: the hatch shows both colour and white
        TColor outline;
    } const cases[] = {
        {"solid", clRed, bsSolid, clRed, clRed},
        {"clear is white inside a frame of the colour", clNavy, bsClear, clWhite, clNavy},
        {"clear white is framed in black", clWhite, bsClear, clWhite, clBlack},
        {"solid white is framed in black", clWhite, bsSolid, clWhite, clBlack},
        {"hatch", clGreen, bsCross, clNone, clGreen},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const QImage image = FillStyleSampleImage(QSize(40, 24), k.color, k.style);
        auto pixel = [&image](int x, int y) { return FromQColor(image.pixelColor(x, y)); };
        EXPECT_EQ(pixel(0, 0), k.outline);
        EXPECT_EQ(pixel(39, 23), k.outline);
        EXPECT_EQ(pixel(20, 0), k.outline);
        if (k.inside != clNone) {
            EXPECT_EQ(pixel(20, 12), k.inside);
            continue;
        }
        int colored = 0, white = 0;
        for (int y = 2; y < 22; ++y) {
            for (int x = 2; x < 38; ++x) {
                const TColor p = pixel(x, y);
                colored += p == k.color;
                white += p == clWhite;
            }
        }
        EXPECT_GT(colored, 0);
        EXPECT_GT(white, colored);
    }
}

class FillStylePickerTest : public ItemDialogTest {};

TEST_F(FillStylePickerTest, OkReturnsTheChoiceAndCancelKeepsTheFill)
{
    TFillStyleFrm loaded;
    loaded.Load(clPurple, bsVertical);
    EXPECT_EQ(loaded.windowTitle(), QStringLiteral("Fill Style + Color"));
    EXPECT_EQ(loaded.PatternList->count(), 8);
    EXPECT_EQ(loaded.StyleIndex(), int(bsVertical));
    EXPECT_EQ(loaded.Color(), clPurple);

    struct Case {
        const char *name;
        int answer;
        TColor color;
        TBrushStyle style;
    } const cases[] = {
        {"ok", QDialog::Accepted, clTeal, bsDiagCross},
        {"cancel", QDialog::Rejected, clNavy, bsSolid},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TColor color = clNavy;
        TBrushStyle style = bsSolid;
        ScopedDialogRunner runner([&k](QDialog &dialog) {
            auto &picker = dynamic_cast<TFillStyleFrm &>(dialog);
            picker.ColorBtn->SetColor(clTeal);
            picker.PatternList->setCurrentRow(int(bsDiagCross));
            return k.answer;
        });
        EXPECT_EQ(ShowFillStyleFrm(color, style), k.answer == QDialog::Accepted);
        EXPECT_EQ(color, k.color);
        EXPECT_EQ(style, k.style);
    }
}

}  // namespace
