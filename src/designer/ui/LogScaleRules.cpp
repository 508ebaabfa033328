/*
 * Keeps the maximum of a logarithmic scale a whole number of decades from its minimum.
 * TLogScaleRules listens to the minimum edit and the cycles button, and writes the maximum through
 * SnapLogMaximum. Apply sets the mode that the handlers of the minimum check before they act.
 */
#include "designer/ui/LogScaleRules.h"

#include <QDoubleSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

double SnapLogMaximum(double minimum, double maximum)
{
    // Written as a negated test so that NaN is turned away as well.
    if (!(minimum > 0) || !std::isfinite(minimum))
        return maximum;
    const double m = maximum > 0 ? maximum : 1.0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double decades = std::nearbyint(std::log10(m) - std::log10(minimum));
    if (!std::isfinite(decades))
        return maximum;
    // For 0.2 and 100 the difference is about 2.7, rounded to 3, and the result is 200. For 1 and
    // 1 it is 0, taken as 1, so the scale still spans a decade and ends at 10.
    const long long c = decades == 0 ? 1 : (long long)decades;
    double result = minimum;
    for (long long i = 0; i < std::llabs(c) && std::isfinite(result) && result != 0; ++i)
        result = c > 0 ? result * 10 : result / 10;
    return std::isfinite(result) && result > 0 ? result : maximum;
}

// ---------------------------------------------------------------------------

TCyclesButton::TCyclesButton(QWidget *parent) : QWidget(parent)
{
    UpBtn = new QToolButton(this);
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setToolTip(QStringLiteral("One decade more"));
    DownBtn = new QToolButton(this);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setToolTip(QStringLiteral("One decade less"));
    for (QToolButton *button : {UpBtn, DownBtn}) {
        button->setFixedSize(18, 12);
        button->setAutoRaise(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(UpBtn);
    layout->addWidget(DownBtn);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(UpBtn, &QToolButton::clicked, this, &TCyclesButton::Up);
    connect(DownBtn, &QToolButton::clicked, this, &TCyclesButton::Down);
}

// ---------------------------------------------------------------------------

TLogScaleRules::TLogScaleRules(QDoubleSpinBox *minEdit, QDoubleSpinBox *maxEdit, TCyclesButton *cycles, QObject *parent)
    : QObject(parent), m_min(minEdit), m_max(maxEdit), m_cycles(cycles)
{
    connect(m_min, &QDoubleSpinBox::valueChanged, this, &TLogScaleRules::MinimumChanged);
    connect(m_min, &QDoubleSpinBox::editingFinished, this, &TLogScaleRules::MinimumLeft);
    // The cycles button is optional, and without it the rules still work on the two edits.
    if (m_cycles) {
        connect(m_cycles, &TCyclesButton::Up, this, &TLogScaleRules::CycleUp);
        connect(m_cycles, &TCyclesButton::Down, this, &TLogScaleRules::CycleDown);
    }
}

void TLogScaleRules::Apply(bool logarithmic, bool showButton)
{
    m_logarithmic = logarithmic;
    if (m_cycles && showButton)
        m_cycles->setVisible(logarithmic);
    // Read-only blocks typing alone, so setValue still changes the maximum from code.
    m_max->setReadOnly(logarithmic);
    if (!logarithmic)
        return;
    if (m_min->value() <= 0)
        m_min->setValue(1.0);
    m_max->setValue(SnapLogMaximum(m_min->value(), m_max->value()));
}

void TLogScaleRules::SnapMaximum()
{
    // A maximum of 0 or less has no logarithm: it is left for the user.
    if (m_min->value() > 0 && m_max->value() > 0)
        m_max->setValue(SnapLogMaximum(m_min->value(), m_max->value()));
}

void TLogScaleRules::MinimumChanged()
{
    // The loading flag is checked here but not in MinimumLeft or Apply, which act even during a
    // load.
    if (m_loading || !m_logarithmic)
        return;
    SnapMaximum();
}

void TLogScaleRules::MinimumLeft()
{
    if (!m_logarithmic)
        return;
    // This waits until the edit is left, so a 0 on the way to typing 0.2 is not replaced by 1.
    if (m_min->value() <= 0)
        m_min->setValue(1.0);
    SnapMaximum();
}

void TLogScaleRules::CycleUp()
{
    m_max->setValue(m_max->value() * 10);
}

void TLogScaleRules::CycleDown()
{
    m_max->setValue(m_max->value() / 10);
}
