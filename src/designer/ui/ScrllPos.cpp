#include "designer/ui/ScrllPos.h"

#include <QScrollBar>

TScrollTrack::TScrollTrack(QWidget *parent) : QScrollArea(parent) {}

TScrollTrack::~TScrollTrack() = default;

int TScrollTrack::HorizPos() const
{
    return horizontalScrollBar()->value();
}

int TScrollTrack::VertPos() const
{
    return verticalScrollBar()->value();
}

void TScrollTrack::SetHorizPos(int value)
{
    horizontalScrollBar()->setValue(value);
    emit HorizMoved();
}

void TScrollTrack::SetVertPos(int value)
{
    verticalScrollBar()->setValue(value);
    emit VertMoved();
}

bool TScrollTrack::HorzEnabled() const
{
    return horizontalScrollBar()->maximum() > 0;
}

bool TScrollTrack::VertEnabled() const
{
    return verticalScrollBar()->maximum() > 0;
}
