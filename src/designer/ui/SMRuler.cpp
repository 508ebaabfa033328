#include "designer/ui/SMRuler.h"

TSMRuler::TSMRuler(QWidget *parent) : QWidget(parent) {}

TSMRuler::~TSMRuler() = default;

void TSMRuler::SetDirection(TSMDirection value)
{
    m_direction = value;
}

void TSMRuler::SetMeasure(TSMMeasure value)
{
    m_measure = value;
}

void TSMRuler::SetOffsetStart(int value)
{
    m_offsetStart = value;
}

void TSMRuler::SetOffsetEnd(int value)
{
    m_offsetEnd = value;
}

void TSMRuler::SetPosition(int value)
{
    m_position = value;
}

TScaledRuler::TScaledRuler(QWidget *parent) : TSMRuler(parent) {}

TScaledRuler::~TScaledRuler() = default;

void TScaledRuler::SetScaler(double value)
{
    if (value > 0)
        m_scaler = value;
}
