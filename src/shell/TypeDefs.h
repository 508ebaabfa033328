#pragma once
// Small value records passed around the whole program: a line type, a
// reference to a library fill pattern, a reference to a symbol and a 3-D point.
// The first three have a one-line text form stored in data files and grid cells;
// reading that form never fails on missing or non-numeric fields, it falls back
// to the documented defaults instead.

#include "platform/Compat.h"
#include "platform/PenStyle.h"

#include <QChar>
#include <QString>

#include <cstdint>

// A line type. Text form: STYLE/width/colour/amplitude, e.g. "DASH/2/255/1.20".
struct LType {
    TPenStyle Style = psSolid;
    int Width = 1;
    TColor Color = 0;
    double WavAmp = 0.0;  // amplitude of a wavy line; 0 is straight

    QString AsString() const;
    void SetLine(const QString &LineStr);
    void SetLine(TColor aColor, int aWidth, TPenStyle aStyle, double aWavAmp);
    void SetToDefault();
    bool IsDefault() const;
    bool IsWavy() const;
};

// A pattern of the pattern library with its density, colours and stroke width.
// Text form: number/size/background/foreground/thickness, e.g. "1/3.00/16777215/0/1".
struct Pattern_Rec {
    int Number = 1;
    double Size = 3.0;
    TColor Background = 0xFFFFFF;
    TColor Foreground = 0;
    int Thickness = 1;

    QString AsString() const;
    void SetPattern(const QString &PtrnStr);
    void SetToDefault();
};

bool operator==(const Pattern_Rec &a, const Pattern_Rec &b);

Pattern_Rec MakePatternRec(int Number, double Size, TColor Background, TColor Foreground, int Thickness);

// A symbol: either a raster symbol of the symbol library (Index, colours,
// border) or a vector symbol (Number in Color). The two kinds share their first
// two values: Index and Color are one slot, Foreground and Number the other, so
// switching Bitmapped reinterprets the same values the way stored records expect.
// Text form: "B/index/foreground/background/Y|N" or "number/colour".
struct TSymbolRec {
    int Dummy = 0;  // carried along untouched
    bool Bitmapped = false;
    TColor Background = 0;  // raster symbols only
    bool Border = false;    // raster symbols only

    int Index() const { return m_slot1; }
    void SetIndex(int value) { m_slot1 = value; }
    TColor Color() const { return m_slot1; }
    void SetColor(TColor value) { m_slot1 = value; }
    TColor Foreground() const { return m_slot2; }
    void SetForeground(TColor value) { m_slot2 = value; }
    int Number() const { return m_slot2; }
    void SetNumber(int value) { m_slot2 = value; }

    QString AsString(QChar delimiter) const;
    void SetSymbol(const QString &SymbStr, QChar delimiter);
    void SetToDefault();

private:
    int32_t m_slot1 = 0;   // Index / Color
    int32_t m_slot2 = 14;  // Foreground / Number
};

// A 3-D point.
struct xyz_type {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    // X for 0, Y for 1, Z for 2; raises Exception for any other index.
    double Dimen(int i) const;
};

// The text from the 1-based position up to the next delimiter; the position
// moves past that delimiter. Without a following delimiter the result is at
// most the next 99 characters and the position moves past the end. Past the
// end: empty, position unchanged.
QString GetNextToken(const QString &text, int &position, QChar delimiter);
