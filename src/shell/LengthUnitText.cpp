/*
 * Picks the label only; the value beside it is not converted here.
 */
#include "shell/LengthUnitText.h"

QString LengthUnitText(bool inches)
{
    return inches ? QStringLiteral("in") : QStringLiteral("cm");
}
