/*
 * Cells count from 1, and 0 means no cell. A mouse press turns into a cell in CellAt, is stored by
 * SetSelectedPat and then announced by Selected; the repaint that follows compares each cell with
 * the stored one and takes its brush from the style table. Clicks and drawing work out their cell
 * widths separately.
 */
#include "designer/ui/FillPatternStrip.h"

#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace {

constexpr int CellCount = 8;

// Left to right: the order users know the strip by; files store the style,
// never the cell.
constexpr std::array<TBrushStyle, CellCount> CellStyles{
    bsSolid, bsBDiagonal, bsFDiagonal, bsCross, bsDiagCross, bsHorizontal, bsVertical, bsClear,
};

}  // namespace

bool StripCellStyle(int cell, TBrushStyle &style)
{
    if (cell < 1 || cell > CellCount)
        return false;
    style = CellStyles[size_t(cell - 1)];
    return true;
}

int StripCellOf(TBrushStyle style)
{
    for (int cell = 1; cell <= CellCount; ++cell)
        if (CellStyles[size_t(cell - 1)] == style)
            return cell;
    return 0;
}

TFillPatternStrip::TFillPatternStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HistFillPb"));
    setMinimumSize(CellCount * 12, 20);
}

void TFillPatternStrip::SetSelectedPat(int cell)
{
    m_selected = cell;
    update();
}

int TFillPatternStrip::CellAt(int x) const
{
    // At width 100 a cell takes 12 pixels: x 95 gives 95 / 12 + 1 = 8, and x 96 already gives 9.
    const int cellWidth = width() / CellCount;
    if (cellWidth <= 0)
        return 0;
    return x / cellWidth + 1;
}

void TFillPatternStrip::Paint(Canvas &canvas, int ppi) const
{
    const int w = width();
    const int h = height();
    canvas.Pen() = TPen{clBlack, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{clWhite, bsSolid, std::nullopt};
    canvas.Rectangle(0, 0, w - 1, h - 1);

    // At 96 ppi m is 3, so a strip 192 wide has cells of (192 - 3) / 8 = 23: the first is drawn
    // from 3 to 23 and the second starts at 26, which leaves the margin between them.
    const int m = ppi / 30;
    const int cellWidth = (w - m) / CellCount;
    for (int cell = 1; cell <= CellCount; ++cell) {
        const TColor colour = cell == m_selected ? clBlack : clSilver;
        TBrushStyle style = bsSolid;
        StripCellStyle(cell, style);
        canvas.Pen() = TPen{colour, 1, psSolid, pmCopy};
        canvas.Brush() = TBrush{colour, style, std::nullopt};
        const int x = m + (cell - 1) * cellWidth;
        canvas.Rectangle(x, m, x + cellWidth - m, h - 2 * m);
    }
    canvas.Pen().Width = 1;
}

QSize TFillPatternStrip::sizeHint() const
{
    return {CellCount * 24, 28};
}

void TFillPatternStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PainterCanvas canvas(painter);
    Paint(canvas, ScreenMetrics::screenPpi());
}

void TFillPatternStrip::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    const int cell = CellAt(int(event->position().x()));
    if (cell <= 0)
        return;
    // Stored before the signal, so a slot that reads SelectedPat gets the new cell.
    SetSelectedPat(cell);
    emit Selected(cell);
}
