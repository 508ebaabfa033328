/*
 * Checks the line dialog directly and through SelectLineType and EditPen, which run it modally. A
 * ScopedDialogRunner puts the function built by LineDialogUser in place of the modal loop, so a
 * test step acts on the open dialog and its return value becomes the dialog's answer. The effects
 * are then read from the line or pen the caller passed in. Colours are compared by reading single
 * pixels of the painted samples.
 */
#include "resources/ui/LineTypeDialog.h"

#include "resources/XmlHelpers.h"
#include "resources/ui/DialogRunner.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

TColor Pixel(const QLabel &image, int x, int y)
{
    return FromQColor(image.pixmap().toImage().pixelColor(x, y));
}

// Answers the colour dialog with a colour, and hands the line dialog to a step.
DialogRunner LineDialogUser(std::function<int(TLineTypeDialog &)> step, QColor colour = QColor())
{
    // The captures are copies because the function outlives this call. Clicking the colour button
    // inside a step opens a second dialog through the same runner, so the function is entered
    // again and takes the QColorDialog branch.
    return [step, colour](QDialog &dialog) {
        if (auto *colors = qobject_cast<QColorDialog *>(&dialog)) {
            colors->setCurrentColor(colour);
            return int(QDialog::Accepted);
        }
        auto *lines = qobject_cast<TLineTypeDialog *>(&dialog);
        EXPECT_TRUE(lines);
        lines->show();
        return step(*lines);
    };
}

TEST(LineTypeDialog, SamplesCarryTheirNamesHintsAndTheCurrentLine)
{
    TLineTypeDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Select Line Properties ...");
    EXPECT_EQ(dialog.OkButton()->text(), "OK");
    EXPECT_EQ(dialog.CancelButton()->text(), "&Cancel");
    EXPECT_EQ(dialog.ColorButton()->toolTip(), "Click here to change the line color.");
    // The dialog's own default: only width 1 can be picked.
    EXPECT_TRUE(dialog.Sample(psDot, 1)->isEnabled());
    EXPECT_FALSE(dialog.Sample(psDot, 2)->isEnabled());

    LType line;
    line.SetLine(clGreen, 4, psDashDot, 0);
    dialog.Load(TLineTypeChoice(line, true));
    TClickableImage *current = dialog.findChild<TClickableImage *>("dash_dot_04");
    // The lookup by object name must give the same widget as the lookup by style and width, so the
    // two cannot drift apart.
    ASSERT_EQ(current, dialog.Sample(psDashDot, 4));
    EXPECT_EQ(current->toolTip(), "Dash-Dot Line Style - 4 Pixels Wide");
    EXPECT_EQ(Pixel(*current, 1, 6), clRed);  // the thick red frame of the current sample
    EXPECT_EQ(Pixel(*dialog.Sample(psDashDot, 3), 1, 6), clWhite);
    // Load recolours samples other than the current one too: the middle of the 5-wide solid line
    // is green.
    EXPECT_EQ(Pixel(*dialog.Sample(psSolid, 5), 32, 12), clGreen);
    EXPECT_TRUE(dialog.Sample(psDot, 2)->isEnabled());
}

TEST(LineTypeDialog, SelectLineTypeTakesTheClickedSampleColourAndWave)
{
    TestHome home;
    LType line;
    line.SetLine(clBlack, 1, psSolid, 0);
    const ScopedDialogRunner runner(LineDialogUser(
        [](TLineTypeDialog &dialog) {
            EXPECT_TRUE(dialog.WavyLineCb()->isVisibleTo(&dialog));
            EXPECT_FALSE(dialog.WavyLineCb()->isChecked());
            ClickWidget(dialog.Sample(psDash, 3));
            ClickWidget(dialog.ColorButton());
            dialog.WavyLineCb()->click();
            EXPECT_EQ(Pixel(*dialog.Sample(psDash, 3), 1, 6), clRed);
            EXPECT_EQ(dialog.ColorButton()->palette().color(QPalette::Window), QColor(0x80, 0x20, 0x10));
            dialog.OkButton()->click();
            return dialog.result();
        },
        QColor(0x80, 0x20, 0x10)));

    ASSERT_TRUE(SelectLineType(line, true));
    EXPECT_EQ(line.Style, psDash);
    EXPECT_EQ(line.Width, 3);
    EXPECT_EQ(line.Color, RGB(0x80, 0x20, 0x10));
    // The line went in straight, so 1.2 comes from the wavy box alone.
    EXPECT_DOUBLE_EQ(line.WavAmp, 1.2);
}

TEST(LineTypeDialog, WithoutTheWavyBoxAWavyLineComesBackStraightAndCancelKeepsIt)
{
    LType line;
    line.SetLine(clBlue, 2, psDot, 3.0);
    // The step captures this by reference, so one runner can answer the first call with Rejected
    // and the second with Accepted.
    int answer = QDialog::Accepted;
    const ScopedDialogRunner runner(LineDialogUser([&answer](TLineTypeDialog &dialog) {
        EXPECT_FALSE(dialog.WavyLineCb()->isVisibleTo(&dialog));
        ClickWidget(dialog.Sample(psSolid, 5));
        return answer;
    }));

    answer = QDialog::Rejected;
    EXPECT_FALSE(SelectLineType(line, false));
    // The step picked width 5 before rejecting, so the old width shows that picks stay in the
    // dialog until it is accepted.
    EXPECT_EQ(line.Width, 2);
    EXPECT_DOUBLE_EQ(line.WavAmp, 3.0);

    answer = QDialog::Accepted;
    EXPECT_TRUE(SelectLineType(line, false));
    EXPECT_EQ(line.Style, psSolid);
    EXPECT_EQ(line.Width, 5);
    EXPECT_EQ(line.Color, clBlue);
    EXPECT_DOUBLE_EQ(line.WavAmp, 0.0);
}

TEST(LineTypeDialog, EditPenChangesStyleWidthColourKeepsTheWaveAndShowsThePen)
{
    TldPen pen;
    pen.MakePen(psDash, clMaroon, 0, 0.8);
    QLabel sample;
    sample.resize(80, 20);
    int answer = QDialog::Accepted;
    const ScopedDialogRunner runner(LineDialogUser([&answer](TLineTypeDialog &dialog) {
        EXPECT_FALSE(dialog.WavyLineCb()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.Choice().IsSelected(psDash, 1));  // width 0 opens as 1
        ClickWidget(dialog.Sample(psSolid, 4));
        return answer;
    }));

    answer = QDialog::Rejected;
    EXPECT_FALSE(EditPen(pen, &sample));
    // The dialog showed width 0 as 1, but a cancelled edit must not write that 1 back.
    EXPECT_EQ(pen, (TldPen{psDash, clMaroon, 0, 0.8}));
    EXPECT_TRUE(sample.pixmap().isNull());

    answer = QDialog::Accepted;
    EXPECT_TRUE(EditPen(pen, &sample));
    EXPECT_EQ(pen, (TldPen{psSolid, clMaroon, 4, 0.8}));
    ASSERT_FALSE(sample.pixmap().isNull());
    EXPECT_EQ(Pixel(sample, 0, 5), clBlack);  // an enabled sample's frame
    // Row 2 lies above the line: at height 20 the 4-wide line is centred on row 10 and covers
    // about rows 8 to 12.
    EXPECT_EQ(Pixel(sample, 5, 2), clWhite);
}

}  // namespace
