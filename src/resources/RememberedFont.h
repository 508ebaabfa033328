#pragma once
// Temporary: the remembered text font until the settings facade is merged.
#include "platform/Compat.h"
#include "platform/PenStyle.h"
#include <QString>

struct TRememberedFont {
    QString Name = QStringLiteral("Tahoma");
    int Size = 12;
    TColor Color = clBlack;
    TFontStyles Style;
};
inline TRememberedFont GetRememberedTextFont() { return {}; }
