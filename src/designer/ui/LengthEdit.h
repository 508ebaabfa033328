#pragma once
// A number edit for a real length kept in inches (or any stored unit) and
// shown times a factor (2.54 for centimetres) with a few decimals. A value
// the user has not touched comes back exactly as it was loaded, so applying
// a dialog never rounds a stored value to what the edit can show.

#include "shell/ui/DecimalEdit.h"

class TLengthEdit : public TDecimalEdit {
    Q_OBJECT
public:
    TLengthEdit(QWidget *parent, const QString &name, double factor, int decimals = 2, double maximum = 1000.0);

    // The stored value into the edit (shown times the factor).
    void SetStored(double value);
    // The stored value: the loaded one while the edit still shows it, else
    // the shown value divided by the factor.
    double Stored() const;

private:
    double m_factor;
    double m_loaded = 0.0;
    double m_loadedShown = 0.0;
};
