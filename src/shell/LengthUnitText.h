#pragma once
// The unit a length field names beside its value: "in", or "cm" when the
// program measures in centimetres ([LOG_DESIGN] INCHES). Every dialog says it
// the same way.

#include <QString>

QString LengthUnitText(bool inches);
