#include "designer/ui/LogScaleRules.h"

#include <QDoubleSpinBox>
#include <QToolButton>

double SnapLogMaximum(double, double maximum)
{
    return maximum;
}

TCyclesButton::TCyclesButton(QWidget *parent) : QWidget(parent) {}

TLogScaleRules::TLogScaleRules(QDoubleSpinBox *minEdit, QDoubleSpinBox *maxEdit, TCyclesButton *cycles,
                               QObject *parent)
    : QObject(parent), m_min(minEdit), m_max(maxEdit), m_cycles(cycles)
{
}

void TLogScaleRules::Apply(bool logarithmic, bool)
{
    m_logarithmic = logarithmic;
}
