// The property dialogs of the vertical and horizontal body lines and the
// depth scale bar.

#include "GraphicDialogTestSupport.h"

#include "design/ldBodyLines.h"
#include "designer/ui/HorzLnDlg.h"
#include "designer/ui/LineSampleButton.h"
#include "designer/ui/LogLineDlg.h"
#include "designer/ui/ScaleBarFrm.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Opens the sample once per test. The three accessors look the item up by kind on each call
// instead of keeping a pointer, so they can also be used after Apply and after a compile. Their
// casts rely on the kind matching the class.
class BodyLineDlgTest : public GraphicDialogTest {
protected:
    void SetUp() override
    {
        GraphicDialogTest::SetUp();
        OpenSample(QStringLiteral("Lithology1.LDFX8"));
    }
    TldScalebar &Bar() { return static_cast<TldScalebar &>(ItemOf(ldScaleBar)); }
    TldHorzLine &HorzLine() { return static_cast<TldHorzLine &>(ItemOf(ldHorzLine)); }
    TldVertLine &VertLine() { return static_cast<TldVertLine &>(ItemOf(ldBodyLine)); }
};

TEST_F(BodyLineDlgTest, ControlsSetTheItemFields)
{
    // The table mixes three dialog classes, so a row holds a maker that builds its dialog on a
    // plain TldBase and an act that is handed the plain dialog. On and the casts in the checks
    // bring the real types back.
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        TDialogAct change;
        std::function<void(TldBase &)> expect;
    } const rows[] = {
        {"vertical line position, pen and margins", ldBodyLine, MakerOf<TLogLineDlg, TldVertLine>(),
         On<TLogLineDlg>([](TLogLineDlg &d) {
             // A vertical line has no width, so one position of 2.5 inches must set both the left
             // and the right edge to 2500.
             d.XEd->setValue(2.5);
             // Edit opens the line dialog and returns after it has closed, so the runner must be
             // in place before the call and live until the end of it.
             const ScopedDialogRunner runner(ChooseLine(psDash, 2, clRed));
             d.LineBtn->Edit();
             d.IgnoreHMrgnCb->setChecked(true);
         }),
         [](TldBase &b) {
             auto &l = static_cast<TldVertLine &>(b);
             EXPECT_EQ(l.Location.Left, 2500);
             EXPECT_EQ(l.Location.Right, 2500);
             EXPECT_EQ(l.ldPen.Style, psDash);
             EXPECT_EQ(l.ldPen.Width, 2);
             EXPECT_EQ(l.ldPen.Color, clRed);
             EXPECT_TRUE(l.IgnoreMargins);
         }},
        {"horizontal line name, edges, interval and wavy pen", ldHorzLine, MakerOf<THorzLnDlg, TldHorzLine>(),
         On<THorzLnDlg>([](THorzLnDlg &d) {
             // The name is stored without its outer blanks, as "Contacts".
             d.NameEd->setText(QStringLiteral("  Contacts "));
             d.Position->LeftIe->setValue(1);
             d.Position->RightIe->setValue(2.5);
             d.AutoIntervalCb->setChecked(true);
             d.IntervalEd->setValue(12.5);
             const ScopedDialogRunner runner([](QDialog &dialog) {
                 auto &lines = static_cast<TLineTypeDialog &>(dialog);
                 // Starts from the choice already loaded and changes only the colour and the wave,
                 // so the rest of the pen passes through as it was.
                 TLineTypeChoice choice = lines.Choice();
                 choice.Color = clBlue;
                 choice.Wavy = true;
                 lines.Load(choice);
                 return int(QDialog::Accepted);
             });
             d.LineBtn->Edit();
         }),
         [](TldBase &b) {
             auto &l = static_cast<TldHorzLine &>(b);
             EXPECT_EQ(l.EntName, QStringLiteral("Contacts"));
             EXPECT_EQ(l.Location.Left, 1000);
             EXPECT_EQ(l.Location.Right, 2500);
             EXPECT_TRUE(l.AutoInterval);
             EXPECT_DOUBLE_EQ(l.Interval, 12.5);
             EXPECT_EQ(l.ldPen.Color, clBlue);
             // The choice says only that the line is wavy. The test asks for some amplitude above
             // 0 and leaves its size open.
             EXPECT_GT(l.ldPen.WaveAmp, 0.0);
         }},
        {"scale bar position and survey style", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         On<TScaleBarFrm>([](TScaleBarFrm &d) {
             // The position is a length and names its unit.
             const auto *form = qobject_cast<QFormLayout *>(d.PositionIe->parentWidget()->layout());
             // ASSERT_ leaves only this lambda, not the test, so after a failure here the row
             // still goes on to Apply and its checks.
             ASSERT_NE(form, nullptr);
             const auto *label = qobject_cast<QLabel *>(form->labelForField(d.PositionIe));
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->text(), QStringLiteral("Bar position (in)"));
             d.PositionIe->setValue(1.5);
             d.SurveyRb->setChecked(true);
             // The second entry of the survey list is the one stored as sbTVD.
             d.SurveyTypeCmb->setCurrentIndex(1);
             d.NameEd->setCurrentText(QStringLiteral(" Survey "));
             d.HorzDipRb->setChecked(true);
             d.HideAxisCb->setChecked(true);
         }),
         [](TldBase &b) {
             auto &s = static_cast<TldScalebar &>(b);
             EXPECT_EQ(s.Xpos, 144);  // 1.5 inches at 96 pixels per inch
             EXPECT_EQ(s.ScaleStyle, sbTVD);
             EXPECT_EQ(s.EntName, QStringLiteral("Survey"));
             EXPECT_FALSE(s.VertDip);
             EXPECT_TRUE(s.HideAxis);
         }},
        {"scale bar conversion", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         On<TScaleBarFrm>([](TScaleBarFrm &d) {
             // The row before left the bar in the survey style, where conversion is disabled.
             // Another style has to be picked for the conversion settings to be open.
             d.ElevationRb->setChecked(true);
             d.ConvertCb->setChecked(true);
             d.CustomRb->setChecked(true);
             d.CustomEd->setText(QStringLiteral("0.5"));
         }),
         [](TldBase &b) {
             auto &s = static_cast<TldScalebar &>(b);
             EXPECT_EQ(s.ScaleStyle, sbElevation);
             EXPECT_TRUE(s.Convert);
             // The custom factor is stored as index 3, with the factor itself in CustomValue.
             EXPECT_EQ(s.ConvertIndex, 3);
             EXPECT_DOUBLE_EQ(s.CustomValue, 0.5);
         }},
        {"scale bar labels", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(), On<TScaleBarFrm>([](TScaleBarFrm &d) {
             // The labels are switched off first, and the colour, decimals, angle and location set
             // after that must still reach the item. Hiding the labels does not discard their
             // settings.
             d.PlotLabelsCb->setChecked(false);
             d.ColorBtn->SetColor(clRed);
             d.DecimalsEd->setValue(2);
             d.LblDownRb->setChecked(true);
             d.LblPosBothRb->setChecked(true);
             d.AdjustCb->setChecked(true);
         }),
         [](TldBase &b) {
             auto &s = static_cast<TldScalebar &>(b);
             EXPECT_FALSE(s.PlotLabels);
             EXPECT_EQ(s.Font.Color, clRed);
             EXPECT_EQ(s.Decimals, 2);
             // Labels reading downwards are stored as an angle of -90 degrees.
             EXPECT_EQ(s.LblAngle, -90);
             EXPECT_EQ(s.LblLocation, llBoth);
             EXPECT_TRUE(s.LblAdjust);
         }},
        {"scale bar ticks", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(), On<TScaleBarFrm>([](TScaleBarFrm &d) {
             d.Major.Inc->setText(QStringLiteral("5"));
             // Tick sizes are typed in inches and stored at 96 per inch, with the left side
             // negative. A size of 0.25 on both sides gives -24 and 24, and 0.5 on the left gives
             // -48 and 0.
             d.Major.TickSize->setValue(0.25);
             d.Major.BothRb->setChecked(true);
             d.Minor.Inc->setText(QStringLiteral("2.5"));
             d.DecimalsEd->setValue(1);
             d.Minor.TickSize->setValue(0.5);
             d.Minor.LeftRb->setChecked(true);
         }),
         [](TldBase &b) {
             auto &s = static_cast<TldScalebar &>(b);
             EXPECT_DOUBLE_EQ(s.MajTickInc, 5.0);
             EXPECT_DOUBLE_EQ(s.MajTickLeft, -24.0);
             EXPECT_DOUBLE_EQ(s.MajTickRight, 24.0);
             EXPECT_DOUBLE_EQ(s.MinTickInc, 2.5);
             EXPECT_DOUBLE_EQ(s.MinTickLeft, -48.0);
             EXPECT_DOUBLE_EQ(s.MinTickRight, 0.0);
         }},
    };
    // Rows of one kind get the same item, so the scale bar rows build on each other in the order
    // of the table.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        std::unique_ptr<TPropertyDialog> dialog = row.make(item);
        row.change(*dialog);
        EXPECT_TRUE(dialog->Apply());
        row.expect(item);
    }
}

TEST_F(BodyLineDlgTest, ScaleBarTicksLoadAsTheirSideAndSize)
{
    // A stored pair of tick ends, and the side button and size the dialog must show for it. An end
    // of 0 means no tick on that side. With both ends at 0 the dialog falls back to the right side
    // with size 0.
    struct Case {
        double left, right;
        const char *side;
        double size;  // inches
    } const cases[] = {
        {-10, 10, "Both", 10 / 96.0},
        {0, 10, "Right", 10 / 96.0},
        {-10, 0, "Left", 10 / 96.0},
        {0, 0, "Right", 0},
    };
    TldScalebar &bar = Bar();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.side + std::string(" ") + std::to_string(k.left));
        bar.MajTickLeft = k.left;
        bar.MajTickRight = k.right;
        TScaleBarFrm dialog(bar);
        const QRadioButton *sides[] = {dialog.Major.BothRb, dialog.Major.RightRb, dialog.Major.LeftRb};
        // Goes through the three buttons, so the expected one must be checked and the other two
        // must not. The object name is put together from the side, as in "MajBothRb".
        for (const QRadioButton *side : sides)
            EXPECT_EQ(side->isChecked(),
                      side->objectName() == QStringLiteral("Maj") + QLatin1String(k.side) + QStringLiteral("Rb"));
        // 10 / 96 is about 0.104 inches, and the box may round it. An error of 0.005 inches is
        // 0.48 in stored units, which is why the values written back below may be off by 0.5.
        EXPECT_NEAR(dialog.Major.TickSize->value(), k.size, 0.005);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_NEAR(bar.MajTickLeft, k.left, 0.5);
        EXPECT_NEAR(bar.MajTickRight, k.right, 0.5);
    }
}

TEST_F(BodyLineDlgTest, ScaleBarPositionInCentimetres)
{
    // The unit must be set before the dialog is built, since the loaded value is already expected
    // in centimetres.
    DNA().Inches = false;
    TldScalebar &bar = Bar();
    // 96 stored units are one inch, so the dialog must show 2.54, and typing 2.54 must give 96
    // again.
    bar.SetPosition(TRect{96, 0, 96, 0});
    TScaleBarFrm dialog(bar);
    EXPECT_NEAR(dialog.PositionIe->value(), 2.54, 1e-9);
    dialog.PositionIe->setValue(2.54);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(bar.Xpos, 96);
}

TEST_F(BodyLineDlgTest, ScaleBarEnablesWhatTheStyleAndConversionAllow)
{
    TScaleBarFrm dialog(Bar());
    // Pointers to members let a row name the style and conversion buttons to pick. The four flags
    // at the end are the expected enabled states of the survey group, the convert box, the
    // conversion buttons and the custom factor.
    struct Case {
        const char *name;
        QRadioButton *TScaleBarFrm::*style;
        bool convert;
        QRadioButton *TScaleBarFrm::*conversion;
        bool survey, convertBox, conversions, custom;
    } const cases[] = {
        {"depth, converting by a custom factor", &TScaleBarFrm::DepthRb, true, &TScaleBarFrm::CustomRb, false, true,
         true, true},
        {"depth, converting feet", &TScaleBarFrm::DepthRb, true, &TScaleBarFrm::Ft2MRb, false, true, true, false},
        {"elevation, not converting", &TScaleBarFrm::ElevationRb, false, &TScaleBarFrm::CustomRb, false, true, false,
         false},
        {"survey, convert ticked", &TScaleBarFrm::SurveyRb, true, &TScaleBarFrm::CustomRb, true, false, false, false},
    };
    // One dialog serves all the rows, so the enabled states must also be right when moving from
    // one combination to the next, not just after loading.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        (dialog.*k.conversion)->setChecked(true);
        // The tick is set even for the survey style, where it must have no effect: the box and
        // everything below it are disabled although it is ticked.
        dialog.ConvertCb->setChecked(k.convert);
        (dialog.*k.style)->setChecked(true);
        EXPECT_EQ(dialog.SurveyGb->isEnabled(), k.survey);
        EXPECT_EQ(dialog.SurveyTypeCmb->isEnabled(), k.survey);
        EXPECT_EQ(dialog.ConvertCb->isEnabled(), k.convertBox);
        for (QRadioButton *b : {dialog.Ft2MRb, dialog.M2FtRb, dialog.CustomRb})
            EXPECT_EQ(b->isEnabled(), k.conversions) << b->objectName().toStdString();
        // The factor can be edited only when three things hold together: a style that allows
        // conversion, the convert box ticked, and the custom button picked.
        EXPECT_EQ(dialog.CustomEd->isEnabled(), k.custom);
    }
    // Hiding the labels closes both groups that describe them, and ticking the box again must open
    // them.
    dialog.PlotLabelsCb->setChecked(false);
    EXPECT_FALSE(dialog.AppearanceGb->isEnabled());
    EXPECT_FALSE(dialog.LabelPositionGb->isEnabled());
    dialog.PlotLabelsCb->setChecked(true);
    EXPECT_TRUE(dialog.AppearanceGb->isEnabled());
}

TEST_F(BodyLineDlgTest, HorizontalLineIntervalIsEditableOnlyWhenAutomatic)
{
    THorzLnDlg dialog(HorzLine());
    dialog.AutoIntervalCb->setChecked(false);
    EXPECT_FALSE(dialog.IntervalEd->isEnabled());
    // Without automatic intervals an interval of 0 is of no use and no harm.
    dialog.IntervalEd->setValue(0);
    EXPECT_TRUE(dialog.Apply());
    dialog.AutoIntervalCb->setChecked(true);
    EXPECT_TRUE(dialog.IntervalEd->isEnabled());
    // The box has to let 0 through, because an automatic interval of 0 is refused by Apply with a
    // message and not by the box itself.
    EXPECT_LT(dialog.IntervalEd->minimum(), 1e-9);
    EXPECT_GE(dialog.IntervalEd->minimum(), 0.0);  // a negative interval cannot be typed
}

TEST_F(BodyLineDlgTest, RefusalsNameTheFieldShowItsPageAndFocusIt)
{
    // The function makes the dialog invalid and returns the control that must have the focus after
    // the refusal. The message must match as well, so a refusal for another reason does not pass.
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        std::function<QWidget *(TPropertyDialog &)> wrong;
        QString message;
    } const rows[] = {
        {"horizontal line automatic interval of 0", ldHorzLine, MakerOf<THorzLnDlg, TldHorzLine>(),
         [](TPropertyDialog &b) -> QWidget * {
             // Two fields are wrong at once here. The expected message is the interval's, which
             // fixes the order of the checks.
             auto &d = static_cast<THorzLnDlg &>(b);
             d.AutoIntervalCb->setChecked(true);
             d.IntervalEd->setValue(0);
             d.Position->LeftIe->setValue(d.Position->RightIe->value());  // checked after the interval
             return d.IntervalEd;
         },
         QStringLiteral("The interval must be greater than 0.")},
        {"horizontal line equal edges", ldHorzLine, MakerOf<THorzLnDlg, TldHorzLine>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<THorzLnDlg &>(b);
             d.Position->LeftIe->setValue(d.Position->RightIe->value());
             return d.Position->LeftIe;
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value.")},
        {"scale bar survey without a table", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TScaleBarFrm &>(b);
             // Another page is brought to the front first, so the dialog must turn to the page of
             // the name before the name can take the focus.
             d.Pages->setCurrentIndex(2);
             d.SurveyRb->setChecked(true);
             d.NameEd->setCurrentText(QString());
             return d.NameEd;
         },
         QStringLiteral("If the Survey Elevation style is selected then entity name can't be blank.")},
        {"scale bar increment finer than the labels", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TScaleBarFrm &>(b);
             // 0.125 needs three decimals and the labels have two, so labels would show rounded
             // depths. The focus goes to the decimals, not to the increment.
             d.Major.Inc->setText(QStringLiteral("0.125"));
             d.DecimalsEd->setValue(2);
             return d.DecimalsEd;
         },
         QStringLiteral("The major tick and label interval requires at least 3 decimal places.")},
        {"scale bar major increment of 0", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TScaleBarFrm &>(b);
             d.Major.Inc->setText(QStringLiteral("0"));
             return d.Major.Inc;
         },
         QStringLiteral("The major tick increment must be a number greater than 0.")},
        {"scale bar negative minor increment", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TScaleBarFrm &>(b);
             // The minor increment has its own message and field. Values below 0 are refused just
             // like 0.
             d.Minor.Inc->setText(QStringLiteral("-1"));
             return d.Minor.Inc;
         },
         QStringLiteral("The minor tick increment must be a number greater than 0.")},
        {"scale bar custom factor of 0", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TScaleBarFrm &>(b);
             // These three settings put the custom factor in use, which is also the only state in
             // which its edit is enabled.
             d.DepthRb->setChecked(true);
             d.ConvertCb->setChecked(true);
             d.CustomRb->setChecked(true);
             d.CustomEd->setText(QStringLiteral("0"));
             return d.CustomEd;
         },
         QStringLiteral("The custom conversion factor must be a number other than 0.")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        // Taken afresh for each row, because the rows work on items of different kinds.
        const QByteArray before = Snapshot(item);
        std::unique_ptr<TPropertyDialog> dialog = row.make(item);
        // Shown first, since the focus can only be checked on a visible dialog.
        dialog->show();
        QWidget *control = row.wrong(*dialog);
        ExpectRefusal(*dialog, row.message, control, row.name);
        // A refused Apply writes nothing at all, including the fields that were valid.
        EXPECT_EQ(Snapshot(item), before);
    }
}

TEST_F(BodyLineDlgTest, VerticalLineAcceptsAnyPosition)
{
    TLogLineDlg dialog(VertLine());
    // The line has a single position, so there are no edges to compare and 0 is accepted like any
    // other value.
    dialog.XEd->setValue(0);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(VertLine().Location.Left, 0);
    EXPECT_EQ(VertLine().Location.Right, 0);
}

TEST_F(BodyLineDlgTest, CloseWritesNothingAndUndoRestoresWhatApplyWrote)
{
    // EditAs is a template that needs the dialog's class, so each row stores a pointer to the
    // version for its own dialog. The last field is the object name of a spin box that moves the
    // item.
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        bool (GraphicDialogTest::*edit)(TldBase &, const TDialogAct &);
        const char *edge;
    } const rows[] = {
        {"vertical line", ldBodyLine, MakerOf<TLogLineDlg, TldVertLine>(), &GraphicDialogTest::EditAs<TLogLineDlg>,
         "XEd"},
        {"horizontal line", ldHorzLine, MakerOf<THorzLnDlg, TldHorzLine>(), &GraphicDialogTest::EditAs<THorzLnDlg>,
         "LeftIe"},
        {"scale bar", ldScaleBar, MakerOf<TScaleBarFrm, TldScalebar>(), &GraphicDialogTest::EditAs<TScaleBarFrm>,
         "PositionIe"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        const QByteArray before = Snapshot(item);
        // Moves by a step from the current value instead of to a fixed one, so calling it twice
        // makes two different changes. The box is found by its object name, because the dialogs
        // have no common member for it.
        auto move = [&row](TPropertyDialog &d) {
            auto *edge = d.findChild<QDoubleSpinBox *>(QString::fromLatin1(row.edge));
            ASSERT_NE(edge, nullptr);
            edge->setValue(edge->value() + 0.25);
        };
        {
            // The first round moves the item in the dialog and closes it without Apply, which must
            // leave the snapshot as it was.
            std::unique_ptr<TPropertyDialog> dialog = row.make(item);
            move(*dialog);
            dialog->CloseBtn->click();
        }
        EXPECT_EQ(Snapshot(item), before);
        // The second round applies twice in one session. The single Undo after it must take back
        // both moves.
        EXPECT_TRUE((this->*row.edit)(item, [&](TPropertyDialog &d) {
            move(d);
            d.ApplyBtn->click();
            move(d);
            d.ApplyBtn->click();
        }));
        // The item is looked up again from here on, because the reference from the top of the loop
        // need not be the one in the layout after an edit and an undo.
        EXPECT_NE(Snapshot(ItemOf(row.kind)), before);
        window->Undo();
        EXPECT_EQ(Snapshot(ItemOf(row.kind)), before);
    }
}

// Lines of the compiled log in that colour, and all its lines.
int LinesInPen(const RecordingCanvas &c, TColor color)
{
    int n = 0;
    for (TShapeKind kind : {TShapeKind::Line, TShapeKind::Polyline})
        for (const TCanvasRecord *r : c.Shapes(kind))
            n += r->State.Pen.Color == color;
    return n;
}

TEST_F(BodyLineDlgTest, CompiledLogShowsWhatTheDialogsSet)
{
    constexpr TColor Marker = 0x2468AC;  // no sample item draws in it
    HorzLine();                          // added before anything is compiled
    // Compiles the log on each call, so it sees what was applied last. Without a page it gives -1,
    // which fails the first check below instead of passing for a log without such lines.
    auto linesOf = [this](TColor color) {
        std::unique_ptr<RecordingCanvas> page = CompiledFirstPage(QStringLiteral("GB-12.ldat8"));
        return page ? LinesInPen(*page, color) : -1;
    };
    // The colour must be absent at the start, or finding it later would prove nothing about the
    // dialog.
    ASSERT_EQ(linesOf(Marker), 0);
    {
        SCOPED_TRACE("the vertical line's colour");
        TLogLineDlg dialog(VertLine());
        const ScopedDialogRunner runner(ChooseLine(psSolid, 1, Marker));
        dialog.LineBtn->Edit();
        ASSERT_TRUE(dialog.Apply());
        EXPECT_GT(linesOf(Marker), 0);
    }
    {
        SCOPED_TRACE("the horizontal line's interval");
        // A colour of its own, because the vertical line now draws in the first marker and would
        // otherwise be counted too.
        constexpr TColor HorzMarker = 0x13579B;
        THorzLnDlg dialog(HorzLine());
        const ScopedDialogRunner runner(ChooseLine(psSolid, 1, HorzMarker));
        dialog.LineBtn->Edit();
        dialog.AutoIntervalCb->setChecked(true);
        dialog.IntervalEd->setValue(10);
        ASSERT_TRUE(dialog.Apply());
        // Halving the interval from 10 to 5 must add lines. Only the order of the two counts is
        // checked, as their size depends on the depth shown on the page.
        const int coarse = linesOf(HorzMarker);
        dialog.IntervalEd->setValue(5);
        ASSERT_TRUE(dialog.Apply());
        const int fine = linesOf(HorzMarker);
        EXPECT_GT(coarse, 0);
        EXPECT_GT(fine, coarse);
    }
    {
        SCOPED_TRACE("the scale bar's tick increments");
        constexpr TColor BarMarker = 0x8642AC;
        TScaleBarFrm dialog(Bar());
        dialog.ColorBtn->SetColor(BarMarker);  // the labels, to tell the bar's texts
        dialog.Major.Inc->setText(QStringLiteral("1"));
        dialog.Minor.Inc->setText(QStringLiteral("0.5"));
        dialog.DecimalsEd->setValue(1);
        ASSERT_TRUE(dialog.Apply());
        std::unique_ptr<RecordingCanvas> page = CompiledFirstPage(QStringLiteral("GB-12.ldat8"));
        ASSERT_TRUE(page);
        // Counts the lines of the whole page, not just the bar's. The rest of the page stays the
        // same between the two compiles, so a change in the count comes from the ticks.
        const int fineLines = int(page->Shapes(TShapeKind::Line).size());
        // Both increments grow fivefold, from 1 to 5 and from 0.5 to 2.5, so fewer ticks must be
        // drawn over the same depth.
        dialog.Major.Inc->setText(QStringLiteral("5"));
        dialog.Minor.Inc->setText(QStringLiteral("2.5"));
        ASSERT_TRUE(dialog.Apply());
        page = CompiledFirstPage(QStringLiteral("GB-12.ldat8"));
        ASSERT_TRUE(page);
        const int coarseLines = int(page->Shapes(TShapeKind::Line).size());
        EXPECT_LT(coarseLines, fineLines);
    }
}

}  // namespace
