#include "designer/ui/FillPatternStrip.h"

bool StripCellStyle(int, TBrushStyle &)
{
    return false;
}

int StripCellOf(TBrushStyle)
{
    return 0;
}

TFillPatternStrip::TFillPatternStrip(QWidget *parent) : QWidget(parent) {}

void TFillPatternStrip::SetSelectedPat(int cell)
{
    m_selected = cell;
    update();
}

void TFillPatternStrip::paintEvent(QPaintEvent *) {}

void TFillPatternStrip::mousePressEvent(QMouseEvent *) {}
