#pragma once
// Drawing one symbol straight from a symbol library file, for design items,
// dialogs and grid cells. Each call reads the whole library file; a missing
// file draws nothing. (The symbol windows themselves live under ui/.)

#include "platform/Canvas.h"

#include <QString>

// The symbol named by a TSymbolRec text: vector symbols with the stretch flag
// given; interval symbols stretched, but first made square and inset one pixel
// when stretch is false.
void DrawLibrarySymbol(Canvas &canvas, const TRect &rect, const QString &symbolText, const QString &libraryFile,
                       bool stretch, bool opaque);
// The text read as a vector symbol whatever its kind: its number in its
// colour, pen width 0, not stretched.
void DrawVectorSymbol(Canvas &canvas, const TRect &rect, const QString &symbolText, const QString &libraryFile,
                      bool opaque);
