#pragma once
// The look of the AGS windows' grids: every cell drawn as a string grid draws
// it (filled, its text 2 pixels in from the left and top edges), and the
// title row drawn as a fixed row of such a grid.

#include <QColor>
#include <QHeaderView>

class QPainter;
class QStyleOptionViewItem;

// Paints one cell filled with the colour; a selected cell in the highlight
// colours instead, so the selection stays visible.
void DrawAgsGridCell(QPainter &painter, const QStyleOptionViewItem &option, const QString &text, const QColor &fill);

// A horizontal header whose sections look like the fixed cells of a string
// grid: button colour, the title 2 pixels in, one line on the right and below.
class TAgsGridHeader : public QHeaderView {
public:
    explicit TAgsGridHeader(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
