#pragma once
// The strip of eight brush styles that the bargraph and fill bar dialogs
// choose a bar fill from: cells 1 to 8, left to right, are solid, backward
// diagonal, forward diagonal, cross, diagonal cross, horizontal, vertical and
// clear. The selected cell is drawn black, the others silver.

#include "platform/PenStyle.h"

#include <QWidget>

class Canvas;

// The brush style of a cell (1..8); false for any other cell.
bool StripCellStyle(int cell, TBrushStyle &style);
// The cell of a brush style; 0 for a style the strip does not hold.
int StripCellOf(TBrushStyle style);

class TFillPatternStrip : public QWidget {
    Q_OBJECT
public:
    explicit TFillPatternStrip(QWidget *parent = nullptr);

    // 1..8 selects a cell; any other value selects none.
    int SelectedPat() const { return m_selected; }
    void SetSelectedPat(int cell);

    // The cell a click at x chooses: x div (width div 8) + 1, so the few
    // pixels right of the eighth cell give 9 (no cell); 0 on a strip too
    // narrow to hold eight cells.
    int CellAt(int x) const;
    // The strip as it shows: a black frame on white, then the eight cells
    // with a margin of ppi div 30 pixels.
    void Paint(Canvas &canvas, int ppi) const;

    QSize sizeHint() const override;

signals:
    // A click chose a cell (which may lie past the eighth: then none shows).
    void Selected(int cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_selected = 0;
};
