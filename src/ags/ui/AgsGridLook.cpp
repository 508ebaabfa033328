/*
 * Paints grid cells and header sections through the same DrawBandedCell, so titles and data share
 * one text layout.
 */
#include "ags/ui/AgsGridLook.h"

#include "exchange/ui/UIRoutines.h"

#include <QPainter>
#include <QStyleOptionViewItem>

void DrawAgsGridCell(QPainter &painter, const QStyleOptionViewItem &option, const QString &text, const QColor &fill)
{
    if (!option.state.testFlag(QStyle::State_Selected)) {
        DrawBandedCell(painter, option.rect, text, fill, option.font, option.palette);
        return;
    }
    // The text colour reaches DrawBandedCell through the palette, so a copy with the highlighted
    // text colour is passed. The caller's fill, tint included, is dropped for a selected cell.
    QPalette selected = option.palette;
    selected.setColor(QPalette::Text, option.palette.color(QPalette::HighlightedText));
    DrawBandedCell(painter, option.rect, text, option.palette.color(QPalette::Highlight), option.font, selected);
}

TAgsGridHeader::TAgsGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(8);
}

void TAgsGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    DrawBandedCell(*painter, rect, text, palette().color(QPalette::Button), font(), palette());
    // The lines come after the cell, whose fill would cover them; save and restore keep the
    // changed pen from reaching the next section.
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
