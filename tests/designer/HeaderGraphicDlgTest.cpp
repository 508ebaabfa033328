// The property dialogs of the title-page, header and footer graphics: value
// legend, line, rectangle, pattern box, picture and symbol box.

#include "GraphicDialogTestSupport.h"

#include "design/ldHeaderObjs.h"
#include "design/ldLegends.h"
#include "designer/ui/HdrPatternDlg.h"
#include "designer/ui/HdrRectDlg.h"
#include "designer/ui/HedLinDlg.h"
#include "designer/ui/HeaderSymDlg.h"
#include "designer/ui/LegendDlg.h"
#include "designer/ui/LineSampleButton.h"
#include "designer/ui/PctDlg.h"
#include "resources/HandMadeGif.h"
#include "support/TestFiles.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <array>

namespace {

constexpr TColor Teal = 0x123456;  // a colour no sample item uses

// Each test gets its own fixture object, and SetUp opens the sample design again, so what one test
// writes to an item does not reach the next. Within one test the design is shared: rows of a table
// that name the same kind work on what earlier rows left behind.
class HeaderGraphicDlgTest : public GraphicDialogTest {
protected:
    // The base set-up runs first, because OpenSample relies on what the base fixture provides.
    void SetUp() override
    {
        GraphicDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    }

    // A picture file of that size in pixels.
    QString PictureFile(int width, int height)
    {
        // RGB32 has no alpha channel and a new QImage holds undefined pixels, so the fill is
        // needed for the saved file to have fixed content.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The size is part of the name, 200 by 100 giving picture-200x100.png, so files of
        // different sizes can exist side by side in one test. Asking for the same size twice
        // overwrites the first file.
        const QString path = dir.filePath(QStringLiteral("picture-%1x%2.png").arg(width).arg(height));
        // EXPECT and not ASSERT: the fatal macros return without a value and do not compile in a
        // function that returns a QString. A failed save is reported and the path is still
        // returned.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The cast is unchecked and rests on ItemOf handing back an item of the kind it was asked for.
    TldLegend &Legend() { return static_cast<TldLegend &>(ItemOf(ldHLegend)); }
    TldPicture &Picture() { return static_cast<TldPicture &>(ItemOf(ldHeadPict)); }
};

// Types the edges in the order TRect keeps them: left, top, right, bottom. The edits hold units a
// thousand times larger than the item's Location, so 1, 0.5, 2, 0.8 ends up as 1000, 500, 2000,
// 800. The order of the values is not checked here, which lets the refusal tests pass crossed or
// equal edges.
void SetEdges(TPositionEdits *p, double left, double top, double right, double bottom)
{
    p->LeftIe->setValue(left);
    p->TopIe->setValue(top);
    p->RightIe->setValue(right);
    p->BottomIe->setValue(bottom);
}

// Table test of the way from a control to an item field: a dialog is made for the item, the row's
// change works its controls, Apply writes, and expect reads the item back. Rows of one kind follow
// each other without reopening the sample, so a row should check just the fields it sets itself.
TEST_F(HeaderGraphicDlgTest, ControlsSetTheItemFields)
{
    // The raster and vector records take the two branches of a symbol choice: raster with index 3
    // must come back with SymBmp set, vector with number 12 must come back with it cleared.
    TSymbolRec raster;
    raster.Bitmapped = true;
    raster.SetIndex(3);
    raster.SetForeground(clRed);
    raster.Background = clYellow;
    raster.Border = true;  // the dialog's own frame box decides
    TSymbolRec vector;
    vector.SetNumber(12);
    vector.SetColor(clBlue);

    struct Row {
        const char *name;
        DesignType kind;
        // MakerOf and On hide the concrete dialog and item types behind common signatures, which
        // is what lets dialogs of different classes share one table.
        TDialogMaker make;
        TDialogAct change;
        std::function<void(TldBase &)> expect;
    } const rows[] = {
        {"legend column, titles and options", ldHLegend, MakerOf<TLegendDlg, TldLegend>(),
         On<TLegendDlg>([](TLegendDlg &d) {
             // The column is found without regard to case, yet the name is stored as typed:
             // EntName becomes gr and not the listed GR.
             d.CrvHistCmb->setCurrentText(QStringLiteral("gr"));  // listed as GR
             d.PrimeEd->setText(QStringLiteral("Gamma"));
             d.SecondEd->setText(QStringLiteral("API"));
             d.DecPlacesEd->setValue(3);
             d.OutlineCb->setChecked(false);
             d.FillCb->setChecked(true);
             d.FillColorBtn->SetColor(clRed);
             d.GraphicCb->setChecked(false);
             d.LinkCb->setChecked(false);
             d.PrimeColorBtn->SetColor(clBlue);
             d.MinMaxColorBtn->SetColor(clGreen);
         }),
         [](TldBase &b) {
             auto &l = static_cast<TldLegend &>(b);
             EXPECT_EQ(l.EntName, QStringLiteral("gr"));
             EXPECT_EQ(l.Title1, QStringLiteral("Gamma"));
             EXPECT_EQ(l.Title2, QStringLiteral("API"));
             EXPECT_EQ(l.Decimals, 3);
             EXPECT_FALSE(l.Border);
             EXPECT_TRUE(l.FillBG);
             EXPECT_EQ(l.Background, clRed);
             EXPECT_FALSE(l.Graphic);
             EXPECT_FALSE(l.Linked);
             EXPECT_EQ(l.Font1.Color, clBlue);
             EXPECT_EQ(l.FontMM.Color, clGreen);
         }},
        {"legend edges", ldHLegend, MakerOf<TLegendDlg, TldLegend>(),
         On<TLegendDlg>([](TLegendDlg &d) { SetEdges(d.Position, 1, 0.5, 2, 0.8); }),
         [](TldBase &b) {
             EXPECT_EQ(b.Location, (TRect{1000, 500, 2000, 800}));
         }},
        {"line rising to the right", ldHeadLine, MakerOf<THedLinDlg, TldLine>(), On<THedLinDlg>([](THedLinDlg &d) {
             // Y grows downwards, so going from 0.5 to 0.2 means the right end lies higher.
             d.X1Ie->setValue(1);
             d.Y1Ie->setValue(0.5);
             d.X2Ie->setValue(3);
             d.Y2Ie->setValue(0.2);
         }),
         [](TldBase &b) {
             auto &l = static_cast<TldLine &>(b);
             // The box of a rising line is not sorted: Top stays 500 and Bottom 200, which keeps
             // the Y value of each end with its X. TopLeft is false because the line does not
             // start in the upper left corner.
             EXPECT_EQ(l.Location, (TRect{1000, 500, 3000, 200}));
             EXPECT_FALSE(l.TopLeft);
         }},
        {"line given right end first", ldHeadLine, MakerOf<THedLinDlg, TldLine>(), On<THedLinDlg>([](THedLinDlg &d) {
             // The ends are typed from right to left. The dialog must swap them as pairs, so 3/0.9
             // and 1/0.4 become left 1000, top 400, right 3000, bottom 900. The line then falls to
             // the right and TopLeft is true. Swapping X alone would turn it into a rising line.
             d.X1Ie->setValue(3);
             d.Y1Ie->setValue(0.9);
             d.X2Ie->setValue(1);
             d.Y2Ie->setValue(0.4);
         }),
         [](TldBase &b) {
             auto &l = static_cast<TldLine &>(b);
             EXPECT_EQ(l.Location, (TRect{1000, 400, 3000, 900}));
             EXPECT_TRUE(l.TopLeft);
         }},
        {"line pen", ldHeadLine, MakerOf<THedLinDlg, TldLine>(), On<THedLinDlg>([](THedLinDlg &d) {
             // The runner has to exist before Edit is called, since it answers the line dialog
             // that opens inside that call. As a scoped object it stops answering when the lambda
             // ends.
             const ScopedDialogRunner runner(ChooseLine(psDash, 3, clRed));
             d.LineBtn->Edit();
         }),
         [](TldBase &b) {
             auto &l = static_cast<TldLine &>(b);
             EXPECT_EQ(l.ldPen.Style, psDash);
             EXPECT_EQ(l.ldPen.Width, 3);
             EXPECT_EQ(l.ldPen.Color, clRed);
         }},
        {"rectangle edges, pen and fill", ldHeadRect, MakerOf<THdrRectDlg, TldRectangle>(),
         On<THdrRectDlg>([](THdrRectDlg &d) {
             // The edges are typed before the pen is chosen, so the row also shows that coming
             // back from the line dialog does not reset them.
             SetEdges(d.Position, 0.5, 0.25, 2.5, 1.5);
             const ScopedDialogRunner runner(ChooseLine(psDot, 2, clBlue));
             d.LineBtn->Edit();
             d.FillCb->setChecked(true);
             d.FillColorBtn->SetColor(Teal);
         }),
         [](TldBase &b) {
             auto &r = static_cast<TldRectangle &>(b);
             EXPECT_EQ(r.Location, (TRect{500, 250, 2500, 1500}));
             EXPECT_EQ(r.ldPen.Style, psDot);
             EXPECT_EQ(r.ldPen.Width, 2);
             EXPECT_EQ(r.ldPen.Color, clBlue);
             EXPECT_TRUE(r.FillBG);
             EXPECT_EQ(r.Background, Teal);
         }},
        {"pattern box pattern and frame", ldHdrPat, MakerOf<THdrPatternDlg, TldPattern>(),
         On<THdrPatternDlg>([](THdrPatternDlg &d) {
             // The arguments are index, density, background, foreground and line width. Background
             // comes before foreground, so yellow is expected in Background and blue in
             // Foreground.
             const ScopedDialogRunner runner(ChoosePattern(MakePatternRec(5, 2.0, clYellow, clBlue, 2)));
             d.PatternBtn->click();
             d.PatFrameCb->setChecked(false);
             SetEdges(d.Position, 1, 0.5, 2, 1);
         }),
         [](TldBase &b) {
             auto &p = static_cast<TldPattern &>(b);
             EXPECT_EQ(p.PatIndex, 5);
             EXPECT_DOUBLE_EQ(p.PatDensity, 2.0);
             EXPECT_EQ(p.Background, clYellow);
             EXPECT_EQ(p.Foreground, clBlue);
             EXPECT_EQ(p.PatLineWidth, 2);
             EXPECT_FALSE(p.Frame);
             EXPECT_EQ(p.Location, (TRect{1000, 500, 2000, 1000}));
         }},
        {"symbol box raster symbol, frame as ticked", ldHdrSym, MakerOf<THeaderSymDlg, TldSymbol>(),
         On<THeaderSymDlg>([raster](THeaderSymDlg &d) {
             // The chosen record asks for a border while the box below is unticked. Frame must
             // follow the box, so a dialog that copied the record's Border would fail this row.
             const ScopedDialogRunner runner(ChooseSymbol(raster));
             d.SymbolBtn->click();
             d.SymFrameCb->setChecked(false);
         }),
         [](TldBase &b) {
             auto &s = static_cast<TldSymbol &>(b);
             EXPECT_TRUE(s.SymBmp);
             EXPECT_EQ(s.SymIndex, 3);
             EXPECT_EQ(s.Foreground, clRed);
             EXPECT_EQ(s.Background, clYellow);
             EXPECT_FALSE(s.Frame);
         }},
        {"symbol box vector symbol", ldHdrSym, MakerOf<THeaderSymDlg, TldSymbol>(),
         On<THeaderSymDlg>([vector](THeaderSymDlg &d) {
             const ScopedDialogRunner runner(ChooseSymbol(vector));
             // The symbol is opened through the sample image here and through the button in the
             // row above, so both ways into the symbol choice are covered.
             d.SymbolImg->clicked();
             d.SymFrameCb->setChecked(true);
         }),
         [](TldBase &b) {
             auto &s = static_cast<TldSymbol &>(b);
             EXPECT_FALSE(s.SymBmp);
             EXPECT_EQ(s.SymIndex, 12);
             EXPECT_EQ(s.Foreground, clBlue);
             EXPECT_TRUE(s.Frame);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        std::unique_ptr<TPropertyDialog> dialog = row.make(item);
        row.change(*dialog);
        // The fields are read while the dialog still exists, so the values must come from Apply
        // itself and not from something done when the dialog closes.
        EXPECT_TRUE(dialog->Apply());
        EXPECT_TRUE(dialog->Applied());
        row.expect(item);
    }
}

// Guards two properties a line could lose on its way through the dialog: the wave amplitude, which
// the sample button does not carry, and the slope, which a sorted box would flip.
TEST_F(HeaderGraphicDlgTest, LineKeepsItsWaveAndItsDirection)
{
    auto &line = static_cast<TldLine &>(ItemOf(ldHeadLine));
    line.SetLine(1000, 900, 3000, 300);  // rising to the right
    line.ldPen.WaveAmp = 1.2;
    THedLinDlg dialog(line);
    // The left end at 900 is lower on the page than the right end at 300, so Y1 must show the
    // larger value. If the dialog sorted the two, an Apply without a change would turn the line
    // over.
    EXPECT_GT(dialog.Y1Ie->value(), dialog.Y2Ie->value());
    EXPECT_EQ(dialog.LineBtn->Line().WavAmp, 0.0);  // the sample is straight
    const ScopedDialogRunner runner(ChooseLine(psSolid, 2, clRed));
    dialog.LineBtn->Edit();
    // The edge edits were not touched, so Location must survive the trip through the edits
    // unchanged. The pen was replaced by the choice, and the amplitude of 1.2 still has to remain
    // in the item.
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(line.Location, (TRect{1000, 900, 3000, 300}));
    EXPECT_FALSE(line.TopLeft);
    EXPECT_EQ(line.ldPen.WaveAmp, 1.2);
}

// The column name fills in for a missing title at the moment the column box loses the focus, not
// while text is being entered. Nothing is applied here, so the legend item stays as it was for the
// second case.
TEST_F(HeaderGraphicDlgTest, LegendNamesAnUntitledLegendAfterItsColumnWhenTheBoxIsLeft)
{
    struct Case {
        const char *name;
        QString title;
        QString expected;
    } const cases[] = {
        {"empty title takes the column name", QString(), QStringLiteral("RHOB")},
        {"a title stays", QStringLiteral("Density"), QStringLiteral("Density")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TLegendDlg dialog(Legend());
        // The dialog starts with the title of the item, so the empty case has to clear the edit
        // explicitly.
        dialog.PrimeEd->setText(k.title);
        dialog.CrvHistCmb->setCurrentText(QStringLiteral("RHOB"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        // The event goes straight to the inner line edit because the dialog is not shown and no
        // real focus change can happen. sendEvent delivers it before returning, so the title can
        // be checked on the next line.
        QApplication::sendEvent(dialog.CrvHistCmb->lineEdit(), &leave);
        EXPECT_EQ(dialog.PrimeEd->text(), k.expected);
    }
}

TEST_F(HeaderGraphicDlgTest, LegendListsTheDesignsCurveBargraphAndCrossplotNames)
{
    TLegendDlg dialog(Legend());
    QStringList listed;
    for (int i = 0; i < dialog.CrvHistCmb->count(); ++i)
        listed << dialog.CrvHistCmb->itemText(i);
    EXPECT_TRUE(listed.contains(QStringLiteral("GR"))) << listed.join(u',').toStdString();
    // Sorting a copy and comparing it with the original checks the order without fixing the full
    // list of names the sample happens to hold.
    QStringList sorted = listed;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, sorted);
    // Opening the dialog must select the column the legend is already linked to.
    EXPECT_EQ(dialog.CrvHistCmb->currentText(), Legend().EntName);
}

// For each wrong value the dialog must show the row's message, put the focus on the control at
// fault and leave the item untouched. Rows with two wrong values also pin the order of the checks,
// which differs between dialogs: the pattern box looks at top and bottom first, the rectangle at
// left and right.
TEST_F(HeaderGraphicDlgTest, RefusalsNameTheFieldAndFocusIt)
{
    using P = TPositionEdits;
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        std::function<QWidget *(TPropertyDialog &)> wrong;  // makes a value wrong, returns the control to focus
        QString message;
    } const rows[] = {
        {"legend column not listed", ldHLegend, MakerOf<TLegendDlg, TldLegend>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TLegendDlg &>(b);
             // Another page is brought to the front first, so the result does not depend on the
             // page the dialog opens with.
             d.Pages->setCurrentIndex(1);
             d.CrvHistCmb->setCurrentText(QStringLiteral("NoSuchColumn"));
             return d.CrvHistCmb;
         },
         QStringLiteral("The legend must be linked to an existing Curve or Histogram column.")},
        {"legend equal left and right", ldHLegend, MakerOf<TLegendDlg, TldLegend>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TLegendDlg &>(b);
             d.Pages->setCurrentIndex(1);
             // Left and right are both 1. A legend needs a width and a height, so equal edges are
             // refused here, while the other boxes accept them, as BoxesAcceptEqualEdges shows.
             SetEdges(d.Position, 1, 0.5, 1, 0.8);
             return d.Position->LeftIe;
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value.")},
        {"legend equal top and bottom", ldHLegend, MakerOf<TLegendDlg, TldLegend>(),
         [](TPropertyDialog &b) -> QWidget * {
             auto &d = static_cast<TLegendDlg &>(b);
             SetEdges(d.Position, 1, 0.5, 2, 0.5);
             return d.Position->TopIe;
         },
         QStringLiteral("The top edge value cannot be greater than the bottom edge value.")},
        {"pattern top below bottom", ldHdrPat, MakerOf<THdrPatternDlg, TldPattern>(),
         [](TPropertyDialog &b) -> QWidget * {
             P *p = static_cast<THdrPatternDlg &>(b).Position;
             SetEdges(p, 2, 0.9, 1, 0.5);  // both wrong: the top is checked first
             return p->TopIe;
         },
         QStringLiteral("The Bottom must be lower than the Top.")},
        {"pattern left after right", ldHdrPat, MakerOf<THdrPatternDlg, TldPattern>(),
         [](TPropertyDialog &b) -> QWidget * {
             P *p = static_cast<THdrPatternDlg &>(b).Position;
             SetEdges(p, 2, 0.5, 1, 0.9);
             return p->LeftIe;
         },
         QStringLiteral("The Left edge value must be lower than the Right edge value.")},
        {"rectangle left after right", ldHeadRect, MakerOf<THdrRectDlg, TldRectangle>(),
         [](TPropertyDialog &b) -> QWidget * {
             P *p = static_cast<THdrRectDlg &>(b).Position;
             SetEdges(p, 2, 0.9, 1, 0.5);  // both wrong: left is checked first
             return p->LeftIe;
         },
         QStringLiteral("The Left edge value must be less than the Right edge value. ")},
        {"symbol top below bottom", ldHdrSym, MakerOf<THeaderSymDlg, TldSymbol>(),
         [](TPropertyDialog &b) -> QWidget * {
             P *p = static_cast<THeaderSymDlg &>(b).Position;
             SetEdges(p, 1, 0.9, 2, 0.5);
             return p->TopIe;
         },
         QStringLiteral("The Top edge value must be less than the Bottom edge value. ")},
        {"picture left after right", ldHeadPict, MakerOf<TPctDlg, TldPicture>(),
         [](TPropertyDialog &b) -> QWidget * {
             P *p = static_cast<TPctDlg &>(b).Position;
             SetEdges(p, 2, 0.5, 1, 0.9);
             return p->LeftIe;
         },
         QStringLiteral("The Left edge value must be less than the Right edge value. ")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        // The snapshot is taken before the dialog is made, so the later comparison also catches a
        // dialog that changes the item while loading it, or one that writes some fields before it
        // finds the wrong one.
        const QByteArray before = Snapshot(item);
        std::unique_ptr<TPropertyDialog> dialog = row.make(item);
        // A widget in a hidden window cannot hold the keyboard focus, so the dialog has to be
        // visible for the focus check to mean something.
        dialog->show();
        QWidget *control = row.wrong(*dialog);
        ExpectRefusal(*dialog, row.message, control, row.name);
        EXPECT_FALSE(dialog->Applied());
        EXPECT_EQ(Snapshot(item), before);
    }
}

// The counterpart of the legend rows above: a box whose opposite edges coincide is accepted and
// stored with no width and no height.
TEST_F(HeaderGraphicDlgTest, BoxesAcceptEqualEdges)
{
    // With an image in place, Apply has no reason to ask for a missing picture, a question this
    // test queues no answer for.
    Picture().Picture = QImage(20, 10, QImage::Format_RGB32);
    // The ratio is width divided by height, 20 / 10 = 2, and is set by hand to match the image.
    Picture().WHAspectRatio = 2;
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        std::function<TPositionEdits *(TPropertyDialog &)> edges;
    } const rows[] = {
        {"pattern", ldHdrPat, MakerOf<THdrPatternDlg, TldPattern>(),
         [](TPropertyDialog &d) { return static_cast<THdrPatternDlg &>(d).Position; }},
        {"rectangle", ldHeadRect, MakerOf<THdrRectDlg, TldRectangle>(),
         [](TPropertyDialog &d) { return static_cast<THdrRectDlg &>(d).Position; }},
        {"symbol", ldHdrSym, MakerOf<THeaderSymDlg, TldSymbol>(),
         [](TPropertyDialog &d) { return static_cast<THeaderSymDlg &>(d).Position; }},
        {"stretched picture", ldHeadPict, MakerOf<TPctDlg, TldPicture>(),
         [](TPropertyDialog &d) {
             // Without stretching, the bottom edge is worked out from the width and the ratio.
             // Ticking the box makes the typed bottom edge count.
             static_cast<TPctDlg &>(d).StretchCb->setChecked(true);
             return static_cast<TPctDlg &>(d).Position;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        std::unique_ptr<TPropertyDialog> dialog = row.make(item);
        SetEdges(row.edges(*dialog), 1, 0.5, 1, 0.5);
        EXPECT_TRUE(dialog->Apply());
        EXPECT_EQ(item.Location, (TRect{1000, 500, 1000, 500}));
    }
}

// Choosing a file writes the item without a press on Apply, and the other controls go with it: the
// typed edges are in the item right after the click.
TEST_F(HeaderGraphicDlgTest, PictureBrowsedIsAppliedAtOnceAndKeepsItsShape)
{
    TldPicture &picture = Picture();
    TPctDlg dialog(picture);
    dialog.StretchCb->setChecked(false);
    // The box is 2000 wide and the picture has a ratio of 200 / 100 = 2, so its height becomes
    // 1000 and its bottom 500 + 1000 = 1500. The 4 typed as bottom is far from that, so mixing up
    // the two rules would show.
    SetEdges(dialog.Position, 1, 0.5, 3, 4);
    // Answers are queued before the click, because the file request is made and answered while
    // click is still running.
    ui.reply(FileAnswer{true, PictureFile(200, 100), 1});
    dialog.SelectBTN->click();
    EXPECT_TRUE(dialog.Applied());
    EXPECT_EQ(picture.Picture.size(), QSize(200, 100));
    EXPECT_DOUBLE_EQ(picture.WHAspectRatio, 2.0);
    // The box keeps the picture's shape, whatever the Bottom edit holds.
    EXPECT_EQ(picture.Location, (TRect{1000, 500, 3000, 1500}));
    // std::get throws if the last request is of another kind, so this line also requires that no
    // message followed the file choice.
    const auto &request = std::get<FileRequest>(ui.requests().back());
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral("All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|")));

    // Stretched, the Bottom edit holds.
    dialog.StretchCb->setChecked(true);
    // The same edit that was passed over before now decides: 4 becomes a bottom of 4000.
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(picture.Location.Bottom, 4000);
    EXPECT_TRUE(picture.Stretch);
}

// The picture item reads its file through the program's picture loader: a GIF
// shows, and a file of no picture kind is reported like a damaged one.
TEST_F(HeaderGraphicDlgTest, PictureBrowsedFromAGifOrAFileOfNoPictureKind)
{
    TldPicture &picture = Picture();
    const QString gif = dir.filePath(QStringLiteral("logo.gif"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteTestFile(gif, SmallGif()));
    ASSERT_TRUE(WriteTestFile(text, QByteArray("plain text")));
    TPctDlg dialog(picture);
    ui.reply(FileAnswer{true, gif, 1});
    dialog.SelectBTN->click();
    // Fatal on purpose: the pixel read below needs an image at least three pixels wide, and x = 2
    // is the last column of this one.
    ASSERT_EQ(picture.Picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.Picture.pixel(2, 0), SmallGifPixel(2, 0));
    EXPECT_DOUBLE_EQ(picture.WHAspectRatio, 1.5);

    // The number of messages so far is also the index of the next one, so the load error can be
    // found although the question follows it.
    const qsizetype before = ui.messages().size();
    ui.reply(FileAnswer{true, text, 1}).reply(mrOk).reply(mrYes);  // the load error, then the question
    dialog.SelectBTN->click();
    // A failed load also removes the image that was there before, here the GIF loaded by the first
    // click.
    EXPECT_TRUE(picture.Picture.isNull());
    // Must stop the test when nothing was reported, since the next line indexes the list at that
    // position.
    ASSERT_GT(ui.messages().size(), before);
    EXPECT_TRUE(ui.messages()[before].contains(QStringLiteral("Unknown image type.: loading [") + text))
        << ui.messages()[before].toStdString();
}

TEST_F(HeaderGraphicDlgTest, PictureWithoutAPictureAsksFirst)
{
    const QString question = QStringLiteral("No Picture has been selected.\r\n\r\nDo you want to select a picture?");
    TldPicture &picture = Picture();
    const QByteArray before = Snapshot(picture);
    {
        // The block ends the first dialog before a second one is made for the same item.
        TPctDlg dialog(picture);
        // Flipping the box gives Apply something to write, so a No that still wrote, or a Yes that
        // wrote nothing, can be told apart.
        dialog.StretchCb->setChecked(!picture.Stretch);
        // No makes Apply return false with the item unchanged, and the dialog stays usable for the
        // second try.
        ui.reply(mrNo);
        EXPECT_FALSE(dialog.Apply());
        EXPECT_TRUE(ui.messages().last().startsWith(question));
        EXPECT_EQ(Snapshot(picture), before);
        // Yes lets Apply go through and store the flipped Stretch. A single answer is queued, so
        // this Apply has no file choice to draw on.
        ui.reply(mrYes);
        EXPECT_TRUE(dialog.Apply());
        EXPECT_EQ(picture.Stretch, dialog.StretchCb->isChecked());
    }
    // A file that does not load leaves no picture and the proportions alone.
    picture.Picture = QImage(30, 10, QImage::Format_RGB32);
    // 30 / 10 = 3 is the ratio that must still be there after the failed load, when the image
    // itself is gone.
    picture.WHAspectRatio = 3;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the buffered bytes, so the loader finds the full content on disk.
    file.close();
    TPctDlg dialog(picture);
    ui.reply(FileAnswer{true, broken, 1}).reply(mrOk).reply(mrYes);  // the load error, then the question
    dialog.SelectBTN->click();
    EXPECT_TRUE(picture.Picture.isNull());
    EXPECT_DOUBLE_EQ(picture.WHAspectRatio, 3.0);
}

// Covers the two ways out of a dialog: Close must leave the item exactly as it was, and what Apply
// wrote must go away with a single Undo, however often Apply was pressed while the dialog was
// open.
TEST_F(HeaderGraphicDlgTest, CloseWritesNothingAndUndoRestoresWhatApplyWrote)
{
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        // A pointer to the member template instance for the row's dialog, called further down
        // through this->*row.edit.
        bool (GraphicDialogTest::*edit)(TldBase &, const TDialogAct &);
        // The object name of the spin box to move. The line dialog names its first edit X1Ie, the
        // box dialogs LeftIe.
        const char *firstEdge;
        // Set for the picture row, whose item holds no image, so each Apply asks a question that
        // needs an answer.
        bool asksForPicture;
    } const rows[] = {
        {"legend", ldHLegend, MakerOf<TLegendDlg, TldLegend>(), &GraphicDialogTest::EditAs<TLegendDlg>, "LeftIe",
         false},
        {"line", ldHeadLine, MakerOf<THedLinDlg, TldLine>(), &GraphicDialogTest::EditAs<THedLinDlg>, "X1Ie", false},
        {"rectangle", ldHeadRect, MakerOf<THdrRectDlg, TldRectangle>(), &GraphicDialogTest::EditAs<THdrRectDlg>,
         "LeftIe", false},
        {"pattern", ldHdrPat, MakerOf<THdrPatternDlg, TldPattern>(), &GraphicDialogTest::EditAs<THdrPatternDlg>,
         "LeftIe", false},
        {"picture", ldHeadPict, MakerOf<TPctDlg, TldPicture>(), &GraphicDialogTest::EditAs<TPctDlg>, "LeftIe", true},
        {"symbol", ldHdrSym, MakerOf<THeaderSymDlg, TldSymbol>(), &GraphicDialogTest::EditAs<THeaderSymDlg>, "LeftIe",
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TldBase &item = ItemOf(row.kind);
        const QByteArray before = Snapshot(item);
        // The lambda returns nothing because ASSERT_NE needs a void function. A failed assertion
        // leaves the lambda alone and not the whole test.
        auto moveLeftEdge = [&row](TPropertyDialog &d) {
            auto *edge = d.findChild<QDoubleSpinBox *>(QString::fromLatin1(row.firstEdge));
            ASSERT_NE(edge, nullptr);
            // The move is relative, so the value changes wherever the edge starts. The two moves
            // of the second half add up to 0.5, and the left edge must still be accepted after
            // that.
            edge->setValue(edge->value() + 0.25);
        };
        {
            // The dialog is destroyed at the end of this block, before the item is compared, so a
            // write on destruction would be noticed too.
            std::unique_ptr<TPropertyDialog> dialog = row.make(item);
            moveLeftEdge(*dialog);
            dialog->CloseBtn->click();
            EXPECT_FALSE(dialog->Applied());
        }
        EXPECT_EQ(Snapshot(item), before);

        // As a double click opens it: the item's own dialog, applied twice.
        if (row.asksForPicture)
            ui.reply(mrYes).reply(mrYes);
        // Each press of Apply follows a move, so both of them have a change to write.
        const bool applied = (this->*row.edit)(item, [&](TPropertyDialog &d) {
            moveLeftEdge(d);
            d.ApplyBtn->click();
            moveLeftEdge(d);
            d.ApplyBtn->click();
        });
        EXPECT_TRUE(applied);
        // The item is looked up again after the edit and once more after Undo, so the comparison
        // does not rely on the old reference still pointing to the current item.
        TldBase &edited = ItemOf(row.kind);
        EXPECT_NE(Snapshot(edited), before);
        // One Undo has to take back both presses of Apply. If each press made its own undo step,
        // the item would still be 0.25 away from where it began.
        window->Undo();
        EXPECT_EQ(Snapshot(ItemOf(row.kind)), before);
    }
}

// Follows a setting from the dialog through the item to the drawn page. The compiled page is
// recorded, and finding the row's colour in it shows that the new value was really used for
// drawing.
TEST_F(HeaderGraphicDlgTest, CompiledHeaderShowsWhatTheDialogsSet)
{
    // Each row draws in a colour of its own that the sample does not use.
    struct Row {
        const char *name;
        DesignType kind;
        TDialogMaker make;
        TColor color;
        TDialogAct change;
    };
    // std::to_array takes the number of rows from the list while the row type stays explicit.
    const auto rows = std::to_array<Row>({
        {"legend title colour", ldHLegend, MakerOf<TLegendDlg, TldLegend>(), 0x112233,
         On<TLegendDlg>([](TLegendDlg &d) {
             // The title colour can show just where a title is drawn, so the legend is given a
             // text as well.
             d.PrimeEd->setText(QStringLiteral("Gamma"));
             d.PrimeColorBtn->SetColor(0x112233);
         })},
        {"line colour", ldHeadLine, MakerOf<THedLinDlg, TldLine>(), 0x223344, On<THedLinDlg>([](THedLinDlg &d) {
             const ScopedDialogRunner runner(ChooseLine(psSolid, 1, 0x223344));
             d.LineBtn->Edit();
         })},
        {"rectangle fill", ldHeadRect, MakerOf<THdrRectDlg, TldRectangle>(), 0x334455,
         On<THdrRectDlg>([](THdrRectDlg &d) {
             // The fill has to be switched on, as its colour is tested by what is drawn and not by
             // the stored field.
             d.FillCb->setChecked(true);
             d.FillColorBtn->SetColor(0x334455);
         })},
        {"pattern background", ldHdrPat, MakerOf<THdrPatternDlg, TldPattern>(), 0x445566,
         On<THdrPatternDlg>([](THdrPatternDlg &d) {
             // The test colour is passed as the background, the third argument. The foreground is
             // black, so the colour must come from behind the pattern.
             const ScopedDialogRunner runner(ChoosePattern(MakePatternRec(2, 3.0, 0x445566, clBlack, 1)));
             d.PatternBtn->click();
         })},
        {"symbol colour", ldHdrSym, MakerOf<THeaderSymDlg, TldSymbol>(), 0x556677,
         On<THeaderSymDlg>([](THeaderSymDlg &d) {
             TSymbolRec symbol;
             symbol.SetNumber(3);
             symbol.SetColor(0x556677);
             const ScopedDialogRunner runner(ChooseSymbol(symbol));
             d.SymbolBtn->click();
         })},
        {"picture", ldHeadPict, MakerOf<TPctDlg, TldPicture>(), 0x667788, On<TPctDlg>([this](TPctDlg &d) {
             QImage image(40, 20, QImage::Format_RGB32);
             image.fill(QColor(0x88, 0x77, 0x66));  // 0x667788 as a pixel
             const QString path = dir.filePath(QStringLiteral("picture.png"));
             // A failed assertion ends this lambda and not the test, so the loop below would still
             // go on with the row.
             ASSERT_TRUE(image.save(path));
             ui.reply(FileAnswer{true, path, 1});
             d.SelectBTN->click();
         })},
    });
    // Adding the items before the baseline means the first page already contains the same items as
    // the later ones, and a new colour can come from the dialogs alone.
    for (const Row &row : rows)
        ItemOf(row.kind);  // the kinds the sample lacks are added before the first compile
    std::unique_ptr<RecordingCanvas> plain = CompiledFirstPage(QStringLiteral("MW-3.ldat8"));
    ASSERT_TRUE(plain);
    // Without this check a colour already on the page would let its row pass even if the dialog
    // had no effect.
    for (const Row &row : rows)
        ASSERT_FALSE(DrawsInColor(*plain, row.color)) << row.name;

    // Changes pile up from row to row, as the design is not reset. That does no harm because the
    // rows look for different colours.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TPropertyDialog> dialog = row.make(ItemOf(row.kind));
        row.change(*dialog);
        // Choosing a file in the picture row has already applied the dialog. The other rows still
        // need their Apply here.
        if (!dialog->Applied()) {
            EXPECT_TRUE(dialog->Apply());
        }
        // A recording shows the page as it was when compiled, so the page has to be compiled again
        // after each change.
        std::unique_ptr<RecordingCanvas> after = CompiledFirstPage(QStringLiteral("MW-3.ldat8"));
        ASSERT_TRUE(after);
        EXPECT_TRUE(DrawsInColor(*after, row.color));
    }
}

}  // namespace
