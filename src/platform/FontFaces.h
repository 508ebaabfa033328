#pragma once
// Font faces: the Windows face names that designs, settings and libraries
// carry are drawn with metric-compatible faces that ship with the system
// (fonts-liberation2), so text keeps its width and line breaks.

#include "platform/Canvas.h"

#include <QFont>
#include <QString>

// "Arial", "Segoe UI", "Tahoma", "Verdana", "MS Sans Serif" (and an empty
// name) give "Liberation Sans"; "Times New Roman" gives "Liberation Serif";
// "Courier New" gives "Liberation Mono"; any other name is kept. Case is ignored.
QString MapFaceName(const QString &face);

// The Qt font that draws a canvas font whose character (em) height is
// emPixels device pixels. The size is always set in pixels, never in points,
// so the device's own resolution cannot change it.
QFont MakeQFont(const TFont &font, int emPixels);
