// The tadpole and fracture columns' dialogs: what each group of controls
// writes into the item, sizes in the current unit, the view direction, the
// refusals, nothing written before a valid Apply, and what the compiled log
// makes of a change.

#include "CompiledColumnDrawing.h"
#include "ItemDialogTestSupport.h"

#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FTadpoleDlg.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/LengthEdit.h"
#include "designer/ui/fFractureDlg.h"
#include "log/QDBodyMarkers.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace {

class TadpoleDlgTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
        tadpole = static_cast<TldTadpole *>(FirstOf(ldTadpole));
        ASSERT_NE(tadpole, nullptr);
        // The sample's value grid has fewer minor lines (1) than major
        // divisions (9): the grid page shows no minor division per major one
        // and refuses that; two per major one are usable.
        tadpole->HorzGrid.min = 18;
    }

    // A tadpole column as the sample's, beside it.
    TldTadpole &NewTadpole()
    {
        auto &t = static_cast<TldTadpole &>(AddItem(ldTadpole, liBody, {8600, 0, 9800, 0}));
        t.Assign(*tadpole);
        t.Location = {8600, 0, 9800, 0};
        return t;
    }

    TldTadpole *tadpole = nullptr;
};

TEST_F(TadpoleDlgTest, EachGroupOfControlsSetsItsFields)
{
    struct Case {
        const char *name;
        std::function<void(TTadpoleOpsFrm &)> change;
        std::function<void(const TldTadpole &)> check;
    };
    const Case cases[] = {
        {"name is trimmed, position and frame",
         [](TTadpoleOpsFrm &d) {
             d.NameEd->setText(QStringLiteral("  Dips  "));
             d.Position->LeftIe->setValue(8.5);
             d.Position->RightIe->setValue(9.25);
             d.FrameCb->setChecked(false);
         },
         [](const TldTadpole &t) {
             EXPECT_EQ(t.EntName, QStringLiteral("Dips"));
             EXPECT_EQ(t.Location.Left, 8500);
             EXPECT_EQ(t.Location.Right, 9250);
             EXPECT_FALSE(t.Border);
         }},
        {"style and a fixed colour",
         [](TTadpoleOpsFrm &d) {
             d.CrossedCircleRb->click();
             d.FixedColorRb->click();
             d.ColorBtn->SetColor(clMaroon);
         },
         [](const TldTadpole &t) {
             EXPECT_EQ(t.Style, 2);
             EXPECT_FALSE(t.ValueColor);
             EXPECT_EQ(t.Foreground, clMaroon);
         }},
        {"value based sizes, the smaller one larger is accepted",
         [](TTadpoleOpsFrm &d) {
             d.ValueBasedRb->click();
             d.MinSizeEd->setValue(0.3);
             d.MaxSizeEd->setValue(0.15);
         },
         [](const TldTadpole &t) {
             EXPECT_TRUE(t.Scale);
             EXPECT_DOUBLE_EQ(t.MinSize, 0.3);
             EXPECT_DOUBLE_EQ(t.MaxSize, 0.15);
         }},
        {"fixed size",
         [](TTadpoleOpsFrm &d) {
             d.CircleRb->click();
             d.FixedSizeRb->click();
             d.FixedSizeEd->setValue(0.25);
         },
         [](const TldTadpole &t) {
             EXPECT_EQ(t.Style, 1);
             EXPECT_FALSE(t.Scale);
             EXPECT_DOUBLE_EQ(t.Size, 0.25);
         }},
        {"grid page; the value grid is stored linear",
         [](TTadpoleOpsFrm &d) {
             d.Grid->ValueGridCB->setChecked(true);
             d.Grid->MajValueCb->setChecked(true);
             d.Grid->MajValueEd->setValue(6);
             d.Grid->MinValueCb->setChecked(false);
             d.Grid->DepthGridCb->setChecked(true);
             d.Grid->MajDepthCb->setChecked(true);
             d.Grid->MajDepthEd->setValue(100);
         },
         [](const TldTadpole &t) {
             EXPECT_TRUE(t.HorzGrid.plotted);
             EXPECT_EQ(t.HorzGrid.maj, 6);
             EXPECT_EQ(t.HorzGrid.min, 0);
             EXPECT_TRUE(t.HorzGrid.linear);
             EXPECT_TRUE(t.VertGrid.plotted);
             EXPECT_DOUBLE_EQ(t.VertGrid.maj, 100.0);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TldTadpole &item = NewTadpole();
        item.HorzGrid.linear = false;
        TTadpoleOpsFrm dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        k.check(item);
        EXPECT_TRUE(item.HorzGrid.linear);
    }
}

TEST_F(TadpoleDlgTest, ANameLongerThanTheEditTakesIsKeptWhole)
{
    const QString longName = QString(75, u'd');
    tadpole->EntName = longName;
    TTadpoleOpsFrm dialog(*tadpole);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(tadpole->EntName, longName);
}

TEST_F(TadpoleDlgTest, SizesShowInTheCurrentUnitAndKeepTheirInches)
{
    struct Case {
        const char *name;
        bool inches;
        double stored;    // inches
        double shown;     // in the current unit
        double entered;   // NaN: left as shown
        double expected;  // inches after Apply
    } const cases[] = {
        {"inches", true, 0.2, 0.2, 0.35, 0.35},
        {"centimetres", false, 0.2, 0.508, 0.254, 0.1},
        {"an untouched centimetre size keeps its inches", false, 0.14, 0.356, std::nan(""), 0.14},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DNA().Inches = k.inches;
        TldTadpole &item = NewTadpole();
        item.Size = k.stored;
        item.MaxSize = k.stored;
        TTadpoleOpsFrm dialog(item);
        EXPECT_DOUBLE_EQ(dialog.FixedSizeEd->value(), k.shown);
        EXPECT_DOUBLE_EQ(dialog.MaxSizeEd->value(), k.shown);
        if (!std::isnan(k.entered))
            dialog.FixedSizeEd->setValue(k.entered);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_DOUBLE_EQ(item.Size, k.expected);
        EXPECT_DOUBLE_EQ(item.MaxSize, k.stored);
    }
    DNA().Inches = true;
}

TEST_F(TadpoleDlgTest, CloseWritesNothingAndUndoRestoresTheItem)
{
    const QByteArray before = Snapshot(*tadpole);
    EXPECT_FALSE(EditThroughController<TTadpoleOpsFrm>(*tadpole, [](TTadpoleOpsFrm &d) {
        d.NameEd->setText(QStringLiteral("Other"));
        d.FixedSizeEd->setValue(0.5);
    }));
    EXPECT_EQ(Snapshot(*tadpole), before);

    EXPECT_TRUE(EditThroughController<TTadpoleOpsFrm>(*tadpole, [](TTadpoleOpsFrm &d) {
        d.FixedSizeEd->setValue(0.5);
        ASSERT_TRUE(d.Apply());
        d.CircleRb->click();
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_DOUBLE_EQ(tadpole->Size, 0.5);
    EXPECT_EQ(tadpole->Style, 1);
    window->Undo();
    EXPECT_EQ(Snapshot(*tadpole), before);
}

TEST_F(TadpoleDlgTest, RefusalsShowTheirPageAndFocusTheirControl)
{
    struct Case {
        const char *name;
        std::function<void(TTadpoleOpsFrm &)> spoil;
        QString message;  // empty: the grid page's own message
        int page;
        std::function<QWidget *(TTadpoleOpsFrm &)> control;
    };
    const Case cases[] = {
        {"blank name", [](TTadpoleOpsFrm &d) { d.NameEd->setText(QStringLiteral("   ")); },
         QStringLiteral("The Entity Name can't be blank."), 0, [](TTadpoleOpsFrm &d) -> QWidget * { return d.NameEd; }},
        {"edges crossed",
         [](TTadpoleOpsFrm &d) {
             d.Position->LeftIe->setValue(7.0);
             d.Position->RightIe->setValue(6.0);
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), 0,
         [](TTadpoleOpsFrm &d) -> QWidget * { return d.Position->LeftIe; }},
        {"fixed size of nothing",
         [](TTadpoleOpsFrm &d) {
             d.FixedSizeRb->click();
             d.FixedSizeEd->setValue(0);
         },
         QStringLiteral("The tadpole size must be greater than 0."), 0,
         [](TTadpoleOpsFrm &d) -> QWidget * { return d.FixedSizeEd; }},
        {"minor depth interval of nothing",
         [](TTadpoleOpsFrm &d) {
             d.Grid->DepthGridCb->click();
             d.Grid->MinDepthEd->setValue(0);
         },
         QString(), 1, [](TTadpoleOpsFrm &d) -> QWidget * { return d.Grid->MinDepthEd; }},
    };
    const QByteArray before = Snapshot(*tadpole);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TTadpoleOpsFrm dialog(*tadpole);
        dialog.show();
        dialog.Pages->setCurrentIndex(1 - k.page);
        k.spoil(dialog);
        const qsizetype asked = ui.messages().size();
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        ASSERT_EQ(ui.messages().size(), asked + 1);
        if (!k.message.isEmpty()) {
            EXPECT_TRUE(ui.messages().last().startsWith(k.message)) << ui.messages().last().toStdString();
        }
        EXPECT_EQ(dialog.Pages->currentIndex(), k.page);
        EXPECT_EQ(dialog.focusWidget(), k.control(dialog));
        EXPECT_EQ(Snapshot(*tadpole), before);
    }
    // A zero size is fine while the size comes from the values.
    TTadpoleOpsFrm dialog(*tadpole);
    dialog.ValueBasedRb->click();
    dialog.FixedSizeEd->setValue(0);
    EXPECT_TRUE(dialog.Apply());
}

TEST_F(TadpoleDlgTest, TheCompiledTadpolesTakeTheFixedColour)
{
    constexpr TColor marker = 0x1B5E20;
    auto ellipsesInMarker = [this] {
        std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("Kestrel-1.ldat8"));
        TQDTadpole *column = log ? FirstCompiled<TQDTadpole>(*log) : nullptr;
        EXPECT_NE(column, nullptr);
        if (!column)
            return -1;
        return ShapesWithPen(DrawColumnPage(*column, 400, 1800)->canvas, marker, TShapeKind::Ellipse);
    };
    // The sample colours its tadpoles from the data.
    EXPECT_EQ(ellipsesInMarker(), 0);
    TTadpoleOpsFrm dialog(*tadpole);
    dialog.FixedColorRb->click();
    dialog.ColorBtn->SetColor(marker);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_GT(ellipsesInMarker(), 10);
}

TEST_F(TadpoleDlgTest, EditingTheItemOpensTheTadpoleDialog)
{
    bool opened = false;
    EditThroughController<TTadpoleOpsFrm>(*tadpole, [&opened](TTadpoleOpsFrm &d) {
        opened = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Tadpole Options"));
        EXPECT_EQ(d.NameEd->text(), QStringLiteral("Dipmeter"));
        EXPECT_EQ(d.Pages->currentIndex(), 0);
    });
    EXPECT_TRUE(opened);
}

// ---------------------------------------------------------------------------
// Fracture columns (no sample holds one)

class FractureDlgTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
        fracture = &NewFracture();
    }

    TldFracture &NewFracture()
    {
        auto &f = static_cast<TldFracture &>(AddItem(ldFracture, liBody, {8600, 0, 9800, 0}));
        f.EntName = QStringLiteral("Fractures");
        return f;
    }

    TldFracture *fracture = nullptr;
};

TEST(FractureViewDirectionTest, TheViewIsAQuarterTurnBeforeTheProjection)
{
    struct Case {
        int projected, view;
    } const shown[] = {{90, 0}, {0, 270}, {180, 90}, {360, 270}, {450, 360}, {-90, 180}};
    for (const Case &k : shown)
        EXPECT_EQ(ViewDirectionOf(k.projected), k.view) << k.projected;
    const Case stored[] = {{360, 270}, {90, 0}, {90, 360}, {180, 90}, {270, 180}};
    for (const Case &k : stored)
        EXPECT_EQ(ProjectedAziOf(k.view), k.projected) << k.view;
}

TEST_F(FractureDlgTest, EachGroupOfControlsSetsItsFields)
{
    struct Case {
        const char *name;
        std::function<void(TFractureFrm &)> change;
        std::function<void(const TldFracture &)> check;
    };
    const Case cases[] = {
        {"name is trimmed, position and frame",
         [](TFractureFrm &d) {
             d.NameEd->setText(QStringLiteral(" Joints "));
             d.Position->LeftIe->setValue(9.0);
             d.Position->RightIe->setValue(10.0);
             d.FrameCb->setChecked(false);
         },
         [](const TldFracture &f) {
             EXPECT_EQ(f.EntName, QStringLiteral("Joints"));
             EXPECT_EQ(f.Location.Left, 9000);
             EXPECT_EQ(f.Location.Right, 10000);
             EXPECT_FALSE(f.Border);
         }},
        {"colour from the column, fixed colour kept",
         [](TFractureFrm &d) {
             d.ColumnColorRb->click();
             d.LineColorBtn->SetColor(clOlive);
         },
         [](const TldFracture &f) {
             EXPECT_TRUE(f.ColumnColor);
             EXPECT_EQ(f.Foreground, clOlive);
         }},
        {"fixed width and view direction",
         [](TFractureFrm &d) {
             d.LineWidthEd->setValue(4);
             d.ProjectedAziEd->setValue(270);
         },
         [](const TldFracture &f) {
             EXPECT_FALSE(f.ScaleAperture);
             EXPECT_EQ(f.FixedWidth, 4);
             EXPECT_EQ(f.ProjectedAzi, 360);
         }},
        {"aperture and radius ranges",
         [](TFractureFrm &d) {
             d.ApertureRb->click();
             d.MinApertureEd->setValue(0.000000125);
             d.MaxApertureEd->setValue(0.5);
             d.RadiusCb->click();
             d.MinRadiusEd->setValue(2);
             d.MaxRadiusEd->setValue(40);
         },
         [](const TldFracture &f) {
             EXPECT_TRUE(f.ScaleAperture);
             EXPECT_DOUBLE_EQ(f.MinAperture, 0.000000125);
             EXPECT_DOUBLE_EQ(f.MaxAperture, 0.5);
             EXPECT_TRUE(f.ScaleRadius);
             EXPECT_DOUBLE_EQ(f.MinRadius, 2);
             EXPECT_DOUBLE_EQ(f.MaxRadius, 40);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TldFracture &item = NewFracture();
        TFractureFrm dialog(item);
        // The defaults look from north: projected azimuth 90.
        EXPECT_EQ(dialog.ProjectedAziEd->value(), 0);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        k.check(item);
    }
}

TEST_F(FractureDlgTest, RangesShowOnlyTheDecimalsThatCount)
{
    fracture->MinAperture = 150;
    fracture->MaxAperture = 0.75;
    TFractureFrm dialog(*fracture);
    EXPECT_EQ(dialog.MinApertureEd->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog.MaxApertureEd->text(), QStringLiteral("0.75"));
}

TEST_F(FractureDlgTest, TheSwitchesEnableTheirEdits)
{
    TFractureFrm dialog(*fracture);
    struct Case {
        bool aperture, radius;
    } const cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "aperture " << k.aperture << " radius " << k.radius);
        (k.aperture ? dialog.ApertureRb : dialog.FixedLineWidthRb)->click();
        if (dialog.RadiusCb->isChecked() != k.radius)
            dialog.RadiusCb->click();
        EXPECT_EQ(dialog.LineWidthEd->isEnabled(), !k.aperture);
        EXPECT_EQ(dialog.MinApertureEd->isEnabled(), k.aperture);
        EXPECT_EQ(dialog.MaxApertureEd->isEnabled(), k.aperture);
        EXPECT_EQ(dialog.MinRadiusEd->isEnabled(), k.radius);
        EXPECT_EQ(dialog.MaxRadiusEd->isEnabled(), k.radius);
    }
}

TEST_F(FractureDlgTest, RangesOfNoWidthAreRefusedOnlyWhenUsed)
{
    struct Case {
        const char *name;
        bool aperture, radius;
        double maxAperture, maxRadius;
        QString message;  // empty: accepted
        QDoubleSpinBox *TFractureFrm::*control;
    } const cases[] = {
        {"aperture range of no width", true, false, 10, 10,
         QStringLiteral("The maximum aperture must be greater than the minimum aperture."),
         &TFractureFrm::MaxApertureEd},
        {"radius range of no width", false, true, 10, 10,
         QStringLiteral("The maximum radius must be greater than the minimum radius."), &TFractureFrm::MaxRadiusEd},
        {"radius range upside down", false, true, 10, 5,
         QStringLiteral("The maximum radius must be greater than the minimum radius."), &TFractureFrm::MaxRadiusEd},
        {"unused ranges of no width", false, false, 10, 10, QString(), nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TldFracture &item = NewFracture();
        const QByteArray before = Snapshot(item);
        TFractureFrm dialog(item);
        dialog.show();
        (k.aperture ? dialog.ApertureRb : dialog.FixedLineWidthRb)->click();
        if (dialog.RadiusCb->isChecked() != k.radius)
            dialog.RadiusCb->click();
        dialog.MinApertureEd->setValue(10);
        dialog.MaxApertureEd->setValue(k.maxAperture);
        dialog.MinRadiusEd->setValue(10);
        dialog.MaxRadiusEd->setValue(k.maxRadius);
        const qsizetype asked = ui.messages().size();
        if (!k.message.isEmpty())
            ui.reply(MessageAnswer{mrOk});
        EXPECT_EQ(dialog.Apply(), k.message.isEmpty());
        if (k.message.isEmpty()) {
            EXPECT_EQ(ui.messages().size(), asked);
            EXPECT_FALSE(item.ScaleRadius);
            continue;
        }
        ASSERT_EQ(ui.messages().size(), asked + 1);
        EXPECT_TRUE(ui.messages().last().startsWith(k.message)) << ui.messages().last().toStdString();
        QDoubleSpinBox *control = dialog.*k.control;
        EXPECT_EQ(dialog.focusWidget(), control);
        EXPECT_EQ(Snapshot(item), before);
    }
}

TEST_F(FractureDlgTest, AnEmptyNameIsAppliedWithoutAMessage)
{
    TFractureFrm dialog(*fracture);
    dialog.NameEd->clear();
    const qsizetype asked = ui.messages().size();
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(ui.messages().size(), asked);
    EXPECT_TRUE(fracture->EntName.isEmpty());
}

TEST_F(FractureDlgTest, CloseWritesNothingAndUndoRestoresTheItem)
{
    const QByteArray before = Snapshot(*fracture);
    EXPECT_FALSE(EditThroughController<TFractureFrm>(*fracture, [](TFractureFrm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fracture Options"));
        d.ProjectedAziEd->setValue(45);
        d.LineWidthEd->setValue(7);
    }));
    EXPECT_EQ(Snapshot(*fracture), before);

    EXPECT_TRUE(EditThroughController<TFractureFrm>(*fracture, [](TFractureFrm &d) {
        d.ProjectedAziEd->setValue(45);
        ASSERT_TRUE(d.Apply());
        d.LineWidthEd->setValue(7);
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_EQ(fracture->ProjectedAzi, 135);
    EXPECT_EQ(fracture->FixedWidth, 7);
    window->Undo();
    EXPECT_EQ(Snapshot(*fracture), before);
}

}  // namespace
