#pragma once
// The vector symbol library (".sym" file of symbol_type records) and the one
// drawing entry of symbols named by a TSymbolRec text: vector symbols from the
// library, interval symbols by rule (DrawIntervalSymbol).
//
// A symbol number is the index of its record. The symbol windows offer the
// numbers 1 .. 1000, so a full library holds 1001 records; record 0 is never
// offered.

#include "platform/Canvas.h"
#include "resources/SymbolDefs.h"

#include <QString>

#include <vector>

class QIODevice;

class TSymbolList {
public:
    std::vector<symbol_type> &List() { return fList; }
    const std::vector<symbol_type> &List() const { return fList; }
    int Count() const { return int(fList.size()); }

    // False, with the library untouched, when the file does not exist or cannot
    // be read (logged); otherwise LoadFromStream of the file.
    bool LoadFromFile(const QString &fn);
    // Replaces the library with the records of the whole device (from position
    // 0). A partial record at the end is left out and noted in the program's
    // log. True when at least one record was read.
    bool LoadFromStream(QIODevice &s);
    // Writes every record from position 0 (the device is not truncated); true
    // when at least one record was written.
    bool SaveToStream(QIODevice &s) const;
    // Writes the file atomically, only when the library has records (an empty
    // library leaves an existing file alone and answers false).
    bool SaveToFile(const QString &fn) const;

    // Vector symbol number index in color with a pen of penWidth pixels into r.
    // Not stretched, the design range -10 .. 10 fills the smaller side of r
    // around its centre; stretched, the symbol's own extent fills r (less one
    // pixel on every side) on both axes. Opaque fills r white first. Numbers
    // outside the library and records without segments draw nothing.
    void DrawSymbol(Canvas &canvas, const TRect &r, int index, TColor color, int penWidth, bool stretch,
                    bool opaque) const;
    // The symbol named by a TSymbolRec text ('/' delimiter), vector or interval.
    // Vector symbols get a pen of MulDiv(device dpi, 1, screen ppi) pixels on
    // devices other than the screen; interval symbols drawn without stretch
    // are made square.
    void DrawSymbol(Canvas &canvas, const TRect &r, const QString &symSt, bool stretch, bool opaque) const;

private:
    std::vector<symbol_type> fList;
};
