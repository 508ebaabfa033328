#pragma once
// The design window's unit and zoom arithmetic: surface sizes, the pointer
// position text, the snap size shown and stored, and the arrow-key nudge.

#include "platform/Compat.h"
#include "platform/RectTypes.h"

#include <QString>

#include <optional>

// Surface width and (header) height in pixels for a page size in design units.
int SurfaceWidth(int pageWidth, int zoom, int ppi);
int SurfaceHeight(int pageHeight, int zoom, int ppi);

// "%.2f, %.2f" of the position in the current unit (user's format).
QString PointerPositionText(int x, int y, int zoom, int ppi, bool inches, const TFormatSettings &fmt);

// The snap size the edit shows for a grid size in design units.
double SnapSizeShown(int gridSize, bool inches);
// The grid size stored for a typed value; nothing for 0 or less.
std::optional<int> SnapSizeStored(double value, bool inches);

enum class TNudgeKey { Left, Up, Right, Down };
// The offset of an arrow-key nudge; nothing when it is ignored (a locked
// design, or Up/Down in the body).
std::optional<TPoint> NudgeOffset(TNudgeKey key, bool ctrl, int zoom, int gridSize, int ppi, bool locked, bool body);
