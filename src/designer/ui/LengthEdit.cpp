/*
 * Shows a stored length times a factor and converts it back, keeping the loaded number to avoid
 * rounding drift.
 */
#include "designer/ui/LengthEdit.h"

TLengthEdit::TLengthEdit(QWidget *parent, const QString &name, double factor, int decimals, double maximum)
    : TDecimalEdit(parent, decimals), m_factor(factor > 0.0 ? factor : 1.0)
{
    setObjectName(name);
    setRange(0.0, maximum);
    setSingleStep(0.01);
    setKeyboardTracking(false);
}

void TLengthEdit::SetStored(double value)
{
    m_loaded = value;
    setValue(value * m_factor);
    // Read back after the edit's own rounding, so Stored compares like with like.
    m_loadedShown = this->value();
}

double TLengthEdit::Stored() const
{
    return value() == m_loadedShown ? m_loaded : value() / m_factor;
}
