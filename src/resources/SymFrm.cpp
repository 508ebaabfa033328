/*
 * Both functions return early on empty text, otherwise load the library anew and let TSymbolList
 * do the drawing. They differ in how far they follow the parsed text: one branches on its
 * Bitmapped flag, the other passes on just its number and colour.
 */
#include "resources/SymFrm.h"

#include "resources/SymbolsObj.h"
#include "shell/TypeDefs.h"

void DrawLibrarySymbol(Canvas &canvas, const TRect &rect, const QString &symbolText, const QString &libraryFile,
                       bool stretch, bool opaque)
{
    if (symbolText.isEmpty())
        return;
    TSymbolList library;
    library.LoadFromFile(libraryFile);
    TSymbolRec symbol;
    symbol.SetSymbol(symbolText, u'/');
    if (!symbol.Bitmapped) {
        library.DrawSymbol(canvas, rect, symbolText, stretch, opaque);
        return;
    }
    TRect box = rect;
    if (!stretch) {
        const int dw = rect.Width();
        const int dh = rect.Height();
        // Trims the longer side equally at both ends. Integer halving can leave one pixel over: 30
        // by 21 loses 4 at each end and becomes 22 by 21.
        if (dh < dw) {
            box.Left += (dw - dh) / 2;
            box.Right -= (dw - dh) / 2;
        } else if (dw < dh) {
            box.Top += (dh - dw) / 2;
            box.Bottom -= (dh - dw) / 2;
        }
        box = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    }
    library.DrawSymbol(canvas, box, symbolText, true, opaque);
}

void DrawVectorSymbol(Canvas &canvas, const TRect &rect, const QString &symbolText, const QString &libraryFile,
                      bool opaque)
{
    if (symbolText.isEmpty())
        return;
    TSymbolRec symbol;
    symbol.SetSymbol(symbolText, u'/');
    TSymbolList library;
    library.LoadFromFile(libraryFile);
    library.DrawSymbol(canvas, rect, symbol.Number(), symbol.Color(), 0, false, opaque);
}
