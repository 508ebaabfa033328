// The curve column dialog on the deep well sample's gamma ray curve: what
// each group of controls writes into the curve, Close and undo, the refusals,
// the enabling rules, the symbol sub-dialog, the compiled log, and the
// design window opening this dialog for a curve.

#include <QPushButton>

#include "ItemDialogTestSupport.h"

#include "designer/ui/CrvSymDlg.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/LogScaleRules.h"
#include "designer/ui/fCurveDlg.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

constexpr int MainPage = 0;
constexpr int AppearancePage = 1;
constexpr int GridPageIndex = 2;
constexpr int LegendPage = 3;

// Answers the line dialog with a style and width (and a colour through its
// colour dialog), and a colour dialog with that colour.
DialogRunner LineChoice(TPenStyle style, int width, TColor color)
{
    return [=](QDialog &dialog) {
        if (auto *colors = qobject_cast<QColorDialog *>(&dialog)) {
            colors->setCurrentColor(ToQColor(color));
            return int(QDialog::Accepted);
        }
        auto &lines = dynamic_cast<TLineTypeDialog &>(dialog);
        emit lines.Sample(style, width)->clicked();
        emit lines.ColorButton()->clicked();
        return int(QDialog::Accepted);
    };
}

bool FocusIsIn(const QWidget *focused, const QWidget *control)
{
    return focused && (focused == control || control->isAncestorOf(focused));
}

class CurveDlgTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
        curve = static_cast<TldCurve *>(FirstOf(ldCurve));
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->EntName, QStringLiteral("GR"));
        // The sample's value grid has fewer minor divisions (2) than major
        // ones (5): the dialog shows 0 per major, which Apply refuses (see
        // the refusals). Most tests start from a grid Apply takes.
        curve->HorzGrid.min = 10;
    }

    TldCurve *curve = nullptr;
};

}  // namespace

TEST_F(CurveDlgTest, ScaleValuesShowOnlyTheDecimalsThatCount)
{
    curve->MinVal = 150;
    curve->MaxVal = 0.125;
    TCurveDlg dialog(*curve);
    EXPECT_EQ(dialog.MinValueRE->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog.MaxValueRe->text(), QStringLiteral("0.125"));
}

TEST_F(CurveDlgTest, EachGroupOfControlsWritesItsFields)
{
    struct Case {
        const char *name;
        std::function<void(TCurveDlg &)> change;
        std::function<void(const TldCurve &)> check;
    } const cases[] = {
        {"name and group",
         [](TCurveDlg &d) {
             d.NameEd->setEditText(QStringLiteral("  Gamma  "));
             d.GroupCmb->setEditText(QStringLiteral(" Logs "));
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.EntName, QStringLiteral("Gamma"));
             EXPECT_EQ(c.Group, QStringLiteral("Logs"));
         }},
        {"true vertical depth",
         [](TCurveDlg &d) {
             d.TrueDepthCb->click();
             d.VertDipRb->click();
             d.Round1Rb->click();
         },
         [](const TldCurve &c) {
             EXPECT_TRUE(c.TrueDepth);
             EXPECT_TRUE(c.VertDip);
             EXPECT_EQ(c.Rounding, 1);
         }},
        {"position in inches",
         [](TCurveDlg &d) {
             d.LeftIe->setValue(1.25);
             d.RightIe->setValue(2.5);
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.Location.Left, 1250);
             EXPECT_EQ(c.Location.Right, 2500);
             EXPECT_EQ(c.Location.Top, 0);
         }},
        {"linear scale",
         [](TCurveDlg &d) {
             d.AutomaticRb->click();
             d.MinValueRE->setValue(10.5);
             d.MaxValueRe->setValue(90.25);
             d.HighLowBtn->click();
             d.R2LBtn->click();
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.ScaleStyle, ssAutomatic);
             EXPECT_DOUBLE_EQ(c.MinVal, 10.5);
             EXPECT_DOUBLE_EQ(c.MaxVal, 90.25);
             EXPECT_FALSE(c.MinLeft);
             EXPECT_FALSE(c.FillLeft2Right);
             EXPECT_TRUE(c.Linear);
         }},
        {"logarithmic scale snaps the maximum to decades",
         [](TCurveDlg &d) {
             d.MinValueRE->setValue(2);
             d.MaxValueRe->setValue(150);
             d.LogarithmicCb->click();
             d.TableRb->click();
         },
         [](const TldCurve &c) {
             EXPECT_FALSE(c.Linear);
             EXPECT_FALSE(c.HorzGrid.linear);
             EXPECT_DOUBLE_EQ(c.MinVal, 2);
             EXPECT_DOUBLE_EQ(c.MaxVal, 200);
             EXPECT_EQ(c.ScaleStyle, ssTable);
         }},
        {"style, wrap and frame",
         [](TCurveDlg &d) {
             d.stBlockRb->click();
             d.wrTenXRb->click();
             d.BreakCb->click();
             d.FrameCb->click();
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.Style, 3);
             EXPECT_EQ(c.WrapStyle, 3);
             EXPECT_FALSE(c.BreakCurve);
             EXPECT_FALSE(c.Border);
         }},
        {"value based fill",
         [](TCurveDlg &d) {
             d.stFilledRb->click();
             d.ValueColorRb->click();
             d.MinColorBtn->SetColor(clYellow);
             d.MaxColorBtn->SetColor(clPurple);
             d.VertCb->click();
             d.FillColorBtn->SetColor(clTeal);
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.Style, 4);
             EXPECT_TRUE(c.ValColor);
             EXPECT_EQ(c.MinColor, clYellow);
             EXPECT_EQ(c.MaxColor, clPurple);
             EXPECT_TRUE(c.Vertical);
             EXPECT_EQ(c.Background, clTeal);
         }},
        {"line picture edits the pen, its wave untouched",
         [](TCurveDlg &d) {
             ScopedDialogRunner runner(LineChoice(psDash, 3, clFuchsia));
             emit d.LineImg->clicked();
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.ldPen.Style, psDash);
             EXPECT_EQ(c.ldPen.Width, 3);
             EXPECT_EQ(c.ldPen.Color, clFuchsia);
             EXPECT_EQ(c.ldPen.WaveAmp, 0.0);
         }},
        {"symbol panel; a size above one byte is kept as 255",
         [](TCurveDlg &d) {
             d.stLineSymRb->click();
             ScopedDialogRunner runner([](QDialog &dialog) {
                 auto &symbols = dynamic_cast<TCurveSymbolFrm &>(dialog);
                 symbols.SymbolCmb->setCurrentIndex(csCirClear);
                 symbols.SymbolColorBtn->SetColor(clMaroon);
                 symbols.OtherEd->setValue(300);
                 return int(QDialog::Accepted);
             });
             d.SymbolPnlClick();
             EXPECT_EQ(d.SymSizeLbl->text(), QStringLiteral("Size = 300%"));
         },
         [](const TldCurve &c) {
             EXPECT_EQ(c.Style, 1);
             EXPECT_EQ(c.Symbol_num, csCirClear);
             EXPECT_EQ(c.Symbol_color, clMaroon);
             EXPECT_EQ(c.Symbol_size, 255);
         }},
        {"grids",
         [](TCurveDlg &d) {
             TGridPage &g = *d.GridPage;
             g.MajValueEd->setValue(4);
             g.MinValueEd->setValue(3);
             g.MinDepthCb->click();
             g.MajDepthEd->setValue(25);
             g.GridOnTopCb->click();
         },
         [](const TldCurve &c) {
             EXPECT_TRUE(c.HorzGrid.plotted);
             EXPECT_EQ(c.HorzGrid.maj, 4);
             EXPECT_EQ(c.HorzGrid.min, 12);
             EXPECT_TRUE(c.VertGrid.plotted);
             EXPECT_DOUBLE_EQ(c.VertGrid.maj, 25);
             EXPECT_DOUBLE_EQ(c.VertGrid.min, 0);
             EXPECT_TRUE(c.Grid_On_Top);
         }},
        {"legend",
         [](TCurveDlg &d) {
             d.LegendCb->setChecked(true);
             d.DepthEd->setValue(-25);
             d.OffsetEd->setValue(3.5);
             d.LabelsEd->setValue(4);
             d.ChangeCb->setChecked(false);
             d.FontAngleCmb->setCurrentIndex(1);
             d.TransparentCb->setChecked(true);
             d.DecimalsEd->setValue(3);
             d.FontColorBtn->SetColor(clNavy);
         },
         [](const TldCurve &c) {
             const TCurveLegend &l = c.Legend;
             EXPECT_TRUE(l.enabled);
             EXPECT_DOUBLE_EQ(l.depth_interval, 25);  // stored positive
             EXPECT_DOUBLE_EQ(l.offset, 4);           // 3.5 to the even 4
             EXPECT_EQ(l.labels, 4);
             EXPECT_FALSE(l.on_change);
             EXPECT_EQ(l.angle, -90);
             EXPECT_TRUE(l.Transparency);
             EXPECT_EQ(l.decimals, 3);
             EXPECT_EQ(l.font.Color, clNavy);
         }},
    };
    const QByteArray original = Snapshot(*curve);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        {
            TCurveDlg dialog(*curve);
            k.change(dialog);
            ASSERT_TRUE(dialog.Apply()) << (ui.messages().isEmpty() ? "" : ui.messages().last().toStdString());
        }
        k.check(*curve);
        // The next row starts from the curve as it was.
        const XmlDoc doc = XmlDoc::fromBytes(original);
        ASSERT_TRUE(curve->LoadFromXML(doc.root().firstChild()));
        ASSERT_EQ(Snapshot(*curve), original);
    }
}

TEST_F(CurveDlgTest, OddStoredValuesOpenAsTheNearestChoice)
{
    curve->Symbol_size = 0;
    curve->Rounding = 5;
    curve->ScaleStyle = TScaleStyle(7);
    curve->Style = 9;
    curve->WrapStyle = 8;
    curve->Legend.angle = 45;
    TCurveDlg dialog(*curve);
    EXPECT_EQ(dialog.SymSize(), 2);
    EXPECT_TRUE(dialog.Round100Rb->isChecked());
    for (QRadioButton *button : {dialog.ManualRb, dialog.AutomaticRb, dialog.TableRb, dialog.stLineRb,
                                 dialog.stFilledSymRb, dialog.wrTruncRb, dialog.wrTenXRb})
        EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
    EXPECT_EQ(dialog.FontAngleCmb->currentIndex(), 0);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(curve->Symbol_size, 2);
    EXPECT_EQ(curve->Rounding, 100);
    EXPECT_EQ(curve->ScaleStyle, ssTable);
    EXPECT_EQ(curve->Style, 5);
    // A filled style cannot wrap: None is checked for it.
    EXPECT_EQ(curve->WrapStyle, 0);
    EXPECT_EQ(curve->Legend.angle, 0);
}

TEST_F(CurveDlgTest, LegendOffsetRoundsHalvesToEven)
{
    for (const auto &[typed, stored] : {std::pair{2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {7.49, 7.0}}) {
        SCOPED_TRACE(typed);
        TCurveDlg dialog(*curve);
        dialog.OffsetEd->setValue(typed);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_DOUBLE_EQ(curve->Legend.offset, stored);
    }
}

TEST_F(CurveDlgTest, CloseWritesNothingAndUndoRestoresTheCurve)
{
    const QByteArray before = Snapshot(*curve);
    // Changes without an Apply: nothing reaches the curve.
    EXPECT_FALSE(EditThroughController<TCurveDlg>(*curve, [](TCurveDlg &d) {
        d.NameEd->setEditText(QStringLiteral("Changed"));
        d.stFilledRb->click();
        d.LegendCb->click();
        d.GridPage->MajDepthEd->setValue(7);
    }));
    EXPECT_EQ(Snapshot(*curve), before);

    // Two Applies, then undo: the curve as it was when the dialog opened.
    EXPECT_TRUE(EditThroughController<TCurveDlg>(*curve, [](TCurveDlg &d) {
        d.NameEd->setEditText(QStringLiteral("First"));
        ASSERT_TRUE(d.Apply());
        d.NameEd->setEditText(QStringLiteral("Second"));
        d.MaxValueRe->setValue(300);
        d.DepthEd->setValue(40);
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_EQ(curve->EntName, QStringLiteral("Second"));
    EXPECT_DOUBLE_EQ(curve->MaxVal, 300);
    EXPECT_NE(Snapshot(*curve), before);
    window->Undo();
    auto *restored = static_cast<TldCurve *>(FirstOf(ldCurve));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

TEST_F(CurveDlgTest, RefusalsNameTheFieldShowItsPageAndWriteNothing)
{
    struct Case {
        const char *name;
        std::function<void(TCurveDlg &)> change;
        QString message;
        int page;
        std::function<QWidget *(TCurveDlg &)> control;
    } const cases[] = {
        {"blank name", [](TCurveDlg &d) { d.NameEd->setEditText(QStringLiteral("   ")); },
         QStringLiteral("The Entity Name can't be blank."), MainPage, [](TCurveDlg &d) { return d.NameEd; }},
        {"left edge not before the right",
         [](TCurveDlg &d) {
             d.LeftIe->setValue(3);
             d.RightIe->setValue(3);
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), MainPage,
         [](TCurveDlg &d) { return d.LeftIe; }},
        {"minimum not below the maximum", [](TCurveDlg &d) { d.MinValueRE->setValue(150); },
         QStringLiteral("The maximum value must be greater than the minimum value."), MainPage,
         [](TCurveDlg &d) { return d.MinValueRE; }},
        {"logarithmic minimum above the maximum snaps the maximum below it",
         [](TCurveDlg &d) {
             d.MinValueRE->setValue(100);
             d.MaxValueRe->setValue(2);
             d.LogarithmicCb->click();
             EXPECT_DOUBLE_EQ(d.MaxValueRe->value(), 1);
         },
         QStringLiteral("The maximum value must be greater than the minimum value."), MainPage,
         [](TCurveDlg &d) { return d.MinValueRE; }},
        {"legend depth interval of 0",
         [](TCurveDlg &d) {
             d.LegendCb->setChecked(true);
             d.DepthEd->setValue(0);
         },
         QStringLiteral("The Depth Interval must be greater than 0."), LegendPage,
         [](TCurveDlg &d) { return d.DepthEd; }},
        {"value grid without major divisions", [](TCurveDlg &d) { d.GridPage->MajValueEd->setValue(0); },
         QStringLiteral("The number of major value grid divisions must be greater than 0."), GridPageIndex,
         [](TCurveDlg &d) { return d.GridPage->MajValueEd; }},
        {"depth grid minor interval of 0", [](TCurveDlg &d) { d.GridPage->MinDepthEd->setValue(0); },
         QStringLiteral("The minor depth grid interval must be greater than 0."), GridPageIndex,
         [](TCurveDlg &d) { return d.GridPage->MinDepthEd; }},
        {"fewer than two labels per line",
         [](TCurveDlg &d) {
             d.LegendCb->setChecked(true);
             d.LabelsEd->setValue(1);
         },
         QStringLiteral("The number of labels per line must be at least 2."), LegendPage,
         [](TCurveDlg &d) { return d.LabelsEd; }},
    };
    const QByteArray before = Snapshot(*curve);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TCurveDlg dialog(*curve);
        dialog.show();
        k.change(dialog);
        dialog.Pages->setCurrentIndex(AppearancePage);
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_TRUE(ui.messages().last().startsWith(k.message)) << ui.messages().last().toStdString();
        EXPECT_EQ(dialog.Pages->currentIndex(), k.page);
        EXPECT_TRUE(FocusIsIn(dialog.focusWidget(), k.control(dialog)));
        EXPECT_FALSE(dialog.Applied());
        EXPECT_EQ(Snapshot(*curve), before);
    }
}

TEST_F(CurveDlgTest, TheSamplesFewMinorDivisionsAreRefusedUntilEntered)
{
    curve->HorzGrid.min = 2;  // as the sample has it: 2 minors across 5 majors
    TCurveDlg dialog(*curve);
    EXPECT_EQ(dialog.GridPage->MinValueEd->value(), 0);
    ui.reply(MessageAnswer{mrOk});
    EXPECT_FALSE(dialog.Apply());
    EXPECT_TRUE(ui.messages().last().startsWith(
        QStringLiteral("The number of minor value grid divisions must be greater than 0.")));
    dialog.GridPage->MinValueEd->setValue(2);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(curve->HorzGrid.min, 10);
}

TEST_F(CurveDlgTest, StyleDecidesWrapSymbolAndFill)
{
    struct Case {
        const char *name;
        QRadioButton *TCurveDlg::*style;
        bool wraps, symbol, fillType;
    } const cases[] = {
        {"line", &TCurveDlg::stLineRb, true, false, false},
        {"line and symbol", &TCurveDlg::stLineSymRb, false, true, false},
        {"symbol", &TCurveDlg::stSymbolRb, false, true, false},
        {"block", &TCurveDlg::stBlockRb, true, false, false},
        {"filled", &TCurveDlg::stFilledRb, false, false, true},
        {"filled and symbol", &TCurveDlg::stFilledSymRb, false, true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TCurveDlg dialog(*curve);
        dialog.stLineRb->click();
        dialog.wrTwoXRb->click();
        (dialog.*k.style)->click();
        EXPECT_EQ(dialog.wrTwoXRb->isEnabled(), k.wraps);
        EXPECT_EQ(dialog.wrTenXRb->isEnabled(), k.wraps);
        // A style that cannot wrap falls back to None.
        EXPECT_EQ(dialog.wrTwoXRb->isChecked(), k.wraps);
        EXPECT_EQ(dialog.wrNoneRb->isChecked(), !k.wraps);
        EXPECT_EQ(dialog.SymbolPnl->isEnabled(), k.symbol);
        EXPECT_EQ(dialog.FillTypeGb->isEnabled(), k.fillType);

        // Truncate stays whatever the style.
        dialog.stLineRb->click();
        dialog.wrTruncRb->click();
        (dialog.*k.style)->click();
        EXPECT_TRUE(dialog.wrTruncRb->isChecked());
    }
    // The fill colours follow the fill type.
    TCurveDlg dialog(*curve);
    dialog.stFilledRb->click();
    dialog.SingleColorRb->click();
    EXPECT_TRUE(dialog.FillColorBtn->isEnabled());
    EXPECT_FALSE(dialog.MinColorBtn->isEnabled());
    EXPECT_FALSE(dialog.VertCb->isEnabled());
    dialog.ValueColorRb->click();
    EXPECT_FALSE(dialog.FillColorBtn->isEnabled());
    EXPECT_TRUE(dialog.MinColorBtn->isEnabled());
    EXPECT_TRUE(dialog.MaxColorBtn->isEnabled());
    EXPECT_TRUE(dialog.ColorImg->isEnabled());
    EXPECT_TRUE(dialog.VertCb->isEnabled());
}

TEST_F(CurveDlgTest, TheOtherSwitchesEnableTheirControls)
{
    // The sample's gamma ray plots legends; the switch is walked from off.
    curve->Legend.enabled = false;
    TCurveDlg dialog(*curve);
    dialog.show();
    // Dip and rounding belong to a true vertical depth curve.
    EXPECT_FALSE(dialog.RoundingGb->isEnabled());
    EXPECT_FALSE(dialog.VertDipRb->isEnabled());
    dialog.TrueDepthCb->click();
    EXPECT_TRUE(dialog.RoundingGb->isEnabled());
    EXPECT_TRUE(dialog.HorzDipRb->isEnabled());

    // The legend groups follow Plot Legends.
    EXPECT_FALSE(dialog.IntervalGB->isEnabled());
    dialog.LegendCb->click();
    EXPECT_TRUE(dialog.IntervalGB->isEnabled());
    EXPECT_TRUE(dialog.LabelGB->isEnabled());

    // A logarithmic scale: the cycles button shows, the maximum is read-only
    // and the value grid follows the decades.
    EXPECT_FALSE(dialog.CyclesSb->isVisible());
    dialog.LogarithmicCb->click();
    EXPECT_TRUE(dialog.CyclesSb->isVisible());
    EXPECT_TRUE(dialog.MaxValueRe->isReadOnly());
    EXPECT_TRUE(dialog.GridPage->MinValueCb->isChecked());
    EXPECT_FALSE(dialog.GridPage->MajValueEd->isEnabledTo(dialog.GridPage->MajValueGb));
    EXPECT_DOUBLE_EQ(dialog.MinValueRE->value(), 1);  // the sample's 0
    EXPECT_DOUBLE_EQ(dialog.MaxValueRe->value(), 100);
    dialog.CyclesSb->UpBtn->click();
    EXPECT_DOUBLE_EQ(dialog.MaxValueRe->value(), 1000);
}

TEST_F(CurveDlgTest, TheSymbolDialogReturnsItsChoiceOnlyOnOk)
{
    int symbol = csTriSolid;
    TColor color = clRed;
    int size = 10;
    {
        ScopedDialogRunner runner([](QDialog &dialog) {
            auto &f = dynamic_cast<TCurveSymbolFrm &>(dialog);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Curve Symbol"));
            EXPECT_EQ(f.SymbolCmb->count(), 13);
            EXPECT_EQ(f.SymbolCmb->itemText(12), QStringLiteral("Horizontal Line"));
            EXPECT_EQ(f.SymbolCmb->currentIndex(), int(csTriSolid));
            EXPECT_EQ(f.SymbolCmb->itemData(7).toInt(), 7);
            EXPECT_TRUE(f.MediumRb->isChecked());
            f.SymbolCmb->setCurrentIndex(csDmdCross);
            f.SymbolColorBtn->SetColor(clGreen);
            f.OtherEd->setValue(15);
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(ShowCurveSymbolFrm(symbol, color, size, nullptr));
    }
    EXPECT_EQ(symbol, csTriSolid);
    EXPECT_EQ(color, clRed);
    EXPECT_EQ(size, 10);

    // The size buttons and the size edit follow each other.
    TCurveSymbolFrm frm;
    frm.Load(csSqSolid, clBlack, 7);
    EXPECT_TRUE(frm.OtherRb->isChecked());
    struct Size {
        QRadioButton *button;
        int value;
    } const sizes[] = {{frm.SmallRb, 5}, {frm.MediumRb, 10}, {frm.LargeRb, 15}};
    for (const Size &s : sizes) {
        s.button->click();
        EXPECT_EQ(frm.OtherEd->value(), s.value);
        frm.OtherEd->setValue(s.value + 1);
        EXPECT_TRUE(frm.OtherRb->isChecked());
        frm.OtherEd->setValue(s.value);
        EXPECT_TRUE(s.button->isChecked());
    }

    {
        ScopedDialogRunner runner([](QDialog &dialog) {
            auto &f = dynamic_cast<TCurveSymbolFrm &>(dialog);
            f.SymbolCmb->setCurrentIndex(csHorzLine);
            f.SymbolColorBtn->SetColor(clGreen);
            f.LargeRb->click();
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(ShowCurveSymbolFrm(symbol, color, size, nullptr));
    }
    EXPECT_EQ(symbol, csHorzLine);
    EXPECT_EQ(color, clGreen);
    EXPECT_EQ(size, 15);

    // A symbol the list does not hold selects none and survives OK.
    symbol = 40;
    {
        ScopedDialogRunner runner([](QDialog &dialog) {
            EXPECT_EQ(dynamic_cast<TCurveSymbolFrm &>(dialog).SymbolCmb->currentIndex(), -1);
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(ShowCurveSymbolFrm(symbol, color, size, nullptr));
    }
    EXPECT_EQ(symbol, 40);
}

TEST_F(CurveDlgTest, ThePenColourReachesTheCompiledCurve)
{
    const auto curveStrokes = [](const RecordingCanvas &canvas, TColor color) {
        int count = 0;
        for (const TCanvasRecord &record : canvas.Records())
            if ((record.IsShape(TShapeKind::Polyline) || record.IsShape(TShapeKind::Line)) &&
                record.State.Pen.Color == color)
                ++count;
        return count;
    };
    const TColor chosen = clFuchsia;
    {
        std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("Kestrel-1.ldat8"));
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(curveStrokes(DrawLog(*log)->canvas, chosen), 0);
    }
    {
        TCurveDlg dialog(*curve);
        ScopedDialogRunner runner(LineChoice(psSolid, 2, chosen));
        emit dialog.LineImg->clicked();
        ASSERT_TRUE(dialog.Apply());
    }
    std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("Kestrel-1.ldat8"));
    ASSERT_NE(log, nullptr);
    EXPECT_GT(curveStrokes(DrawLog(*log)->canvas, chosen), 0);
    // The old green of the gamma ray curve is gone from the strokes.
    EXPECT_EQ(curveStrokes(DrawLog(*log)->canvas, RGB(0, 130, 0)), 0);
}

TEST_F(CurveDlgTest, DoubleClickOpensTheCurveDialog)
{
    bool onMain = false;
    bool named = false;
    EXPECT_TRUE(EditThroughController<TCurveDlg>(*curve, [&](TCurveDlg &d) {
        onMain = d.Pages->currentIndex() == MainPage;
        named =
            d.NameEd->currentText() == QStringLiteral("GR") && d.windowTitle() == QStringLiteral("Curve Column Setup");
        d.stSymbolRb->click();
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(named);
    EXPECT_EQ(curve->Style, 2);
}
