/*
 * Drives the interval symbol selector with simulated mouse input and compares what it paints with
 * what it reports. Symbols go in through SetSymbol and come back through GetSymbol; in between,
 * the tests read preview pixels, the status label and the grid's tooltip. Expected geometry comes
 * from IntervalGridColumns and IntervalPreviewRect, so the widgets are checked against those
 * functions and not against fixed pixel counts. Each test shows its frame and runs the event loop
 * once before it measures.
 */
#include "resources/ui/IntervalSymbolSelectorFrame.h"

#include "resources/IntervalSymbolPreview.h"
#include "resources/IntervalSymbolSelectorFrame.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QSplitter>

#include <gtest/gtest.h>

namespace {

// Edges are inclusive pixel coordinates; all four stay -1 when no inked pixel is found.
struct PreviewBox {
    int left = -1, right = -1, top = -1, bottom = -1;
};

// The extent of the non-white pixels of the preview.
PreviewBox InkedBox(const QImage &image)
{
    PreviewBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white) {
                // Rows run top down, so left needs a minimum over all rows, while the first inked
                // row settles top and the last one seen settles bottom.
                if (box.left < 0 || x < box.left)
                    box.left = x;
                box.right = std::max(box.right, x);
                if (box.top < 0)
                    box.top = y;
                box.bottom = y;
            }
    return box;
}

TEST(IntervalSymbolSelectorFrame, PickingAColourAndACellShowsTheSymbolAndGivesItBack)
{
    TInterval_Symbol_Selector_Frame frame;
    frame.resize(600, 420);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(frame.Active_Symbol, 1);
    EXPECT_EQ(frame.Foreground()->Color(), clBlue);
    EXPECT_EQ(frame.Background()->Color(), clWhite);
    EXPECT_TRUE(frame.Border()->isChecked());
    EXPECT_EQ(frame.Status_Label()->text(), "Interval Symbol #1");

    TSymbolRec sym;
    sym.SetIndex(18);  // a full block: the preview shows the foreground
    sym.SetForeground(clRed);
    sym.Background = clYellow;
    sym.Border = false;
    frame.SetSymbol(sym);
    frame.Redraw();
    frame.Preview_Symbol();
    EXPECT_EQ(frame.Grid()->Selected(), 18);
    EXPECT_EQ(frame.Status_Label()->text(), "Interval Symbol #18");
    // Held by reference: the colour check after the button click reads the repainted image through
    // it.
    const QImage &preview = frame.Preview_Image()->Image();
    EXPECT_EQ(preview.size(), frame.Preview_Image()->size());
    EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::red));
    // The corner lies outside the symbol, so it stays white and does not take the yellow
    // background.
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(Qt::white));

    // The foreground through its colour button.
    {
        // Answers the modal colour dialog in place of a user, so it has to be alive while the
        // click is handled.
        const ScopedDialogRunner runner([](QDialog &dialog) {
            qobject_cast<QColorDialog *>(&dialog)->setCurrentColor(QColor(0, 128, 0));
            return int(QDialog::Accepted);
        });
        ClickWidget(frame.Foreground());
    }
    EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(0, 128, 0));

    // A cell by the mouse; the hint names the symbol under the pointer.
    TIntervalSymbolGrid *grid = frame.Grid();
    const int columns = grid->ColCount();
    EXPECT_EQ(columns, IntervalGridColumns(frame.findChild<QWidget *>("Central_Panel")->width()));
    const QPoint cell7 = grid->CellRect(7).center();
    ClickWidget(grid, cell7);
    EXPECT_EQ(frame.Active_Symbol, 7);
    EXPECT_EQ(frame.Status_Label()->text(), "Interval Symbol #7");
    MovePointer(grid, cell7);
    EXPECT_EQ(grid->toolTip(), "Symbol 7");

    // Cells past symbol 30 are neither named nor picked.
    const QPoint last(columns * IntervalCellSize - 5, IntervalGridRows * IntervalCellSize - 5);
    // Guards the checks below: without spare cells in the last row this point would hit a real
    // symbol.
    ASSERT_GT(grid->SymbolAt(last), IntervalSymbolCount);
    MovePointer(grid, last);
    EXPECT_EQ(grid->toolTip(), "");
    ClickWidget(grid, last);
    EXPECT_EQ(frame.Active_Symbol, 7);

    frame.Border()->setChecked(true);
    const TSymbolRec picked = frame.GetSymbol();
    EXPECT_EQ(picked.Index(), 7);
    EXPECT_EQ(picked.Foreground(), RGB(0, 128, 0));
    EXPECT_EQ(picked.Background, clYellow);
    EXPECT_TRUE(picked.Border);
}

TEST(IntervalSymbolSelectorFrame, SliderStretchesThePreviewAndWidthSetsTheColumns)
{
    TInterval_Symbol_Selector_Frame frame;
    frame.resize(500, 400);
    frame.show();
    QApplication::processEvents();
    TSymbolRec sym;
    sym.SetIndex(18);
    // Foreground and background are both black so that the whole symbol is non-white and InkedBox
    // measures its full rectangle.
    sym.SetForeground(clBlack);
    sym.Background = clBlack;
    sym.Border = true;
    frame.SetSymbol(sym);

    const QImage &image = frame.Preview_Image()->Image();
    const TRect area{0, 0, image.width(), image.height()};
    for (const int aspect : {0, -60, 60}) {
        SCOPED_TRACE(aspect);
        frame.Aspect_Slider()->setValue(aspect);
        const TRect expected = IntervalPreviewRect(area, aspect);
        const PreviewBox box = InkedBox(frame.Preview_Image()->Image());
        // The expected rectangle may reach past the image, so it is clipped. Right and Bottom are
        // exclusive: in an image 100 wide, a Right of 120 gives 99 as the last inked column.
        EXPECT_EQ(box.left, std::max(0, expected.Left));
        EXPECT_EQ(box.top, std::max(0, expected.Top));
        EXPECT_EQ(box.right, std::min(image.width(), expected.Right) - 1);
        EXPECT_EQ(box.bottom, std::min(image.height(), expected.Bottom) - 1);
    }

    const int before = frame.Grid()->ColCount();
    frame.resize(900, 400);
    EXPECT_GT(frame.Grid()->ColCount(), before);
    EXPECT_EQ(frame.Grid()->ColCount(), IntervalGridColumns(frame.findChild<QWidget *>("Central_Panel")->width()));
}

}  // namespace
