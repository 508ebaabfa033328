/*
 * Lets the spin box format and round the value first, then trims that text using the locale's
 * decimal point.
 */
#include "shell/ui/DecimalEdit.h"

TDecimalEdit::TDecimalEdit(QWidget *parent, int decimals) : QDoubleSpinBox(parent)
{
    setDecimals(decimals);
}

QString TDecimalEdit::textFromValue(double value) const
{
    const QString point = locale().decimalPoint();
    return TrimmedDecimals(QDoubleSpinBox::textFromValue(value), point.isEmpty() ? QChar(u'.') : point.front());
}

QString TrimmedDecimals(const QString &text, QChar decimalPoint)
{
    // Without a point, ending zeros count: "150" must not become "15".
    if (!text.contains(decimalPoint))
        return text;
    QString trimmed = text;
    while (trimmed.endsWith(u'0'))
        trimmed.chop(1);
    if (trimmed.endsWith(decimalPoint))
        trimmed.chop(1);
    // "-0.00" is trimmed to "-0", so the sign goes too.
    return trimmed == QLatin1String("-0") ? QStringLiteral("0") : trimmed;
}
