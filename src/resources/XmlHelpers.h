#pragma once
// The small records of graphic settings that design files store (pens,
// brushes, symbol and pattern legend rows, note options) and the routines that
// write and read them, together with colours, fonts, item locations and
// embedded pictures, on one XML element that the caller has found or made.
// The element's own name is the caller's; the attribute and child names are
// these routines'. Grid and curve-legend settings are in GridSettings.h.
//
// Value forms: integers as decimal text, Booleans "true"/"false" (read in any
// case, or as an integer, 0 false), floats with at most 6 significant digits
// and no leading zero (".5"). Names are found without regard to case; a missing
// value takes the default named with it; a value that is present but not
// readable raises EConvertError.

#include "platform/Canvas.h"
#include "platform/PenStyle.h"
#include "platform/XmlDoc.h"
#include "shell/TypeDefs.h"

#include <QImage>
#include <QString>

#include <cstdint>

// The pen of design objects and grid lines.
struct TldPen {
    TPenStyle Style = psSolid;
    TColor Color = clBlack;
    int Width = 0;         // screen pixels at the screen's resolution
    double WaveAmp = 0.0;  // 0 for a straight line

    bool IsWavy() const { return WaveAmp > 0; }
    LType AsLine() const;
    // Solid, black, width 0, straight.
    void MakePen();
    void MakePen(TPenStyle aStyle, TColor aColor, int aWidth, double aWavAmp);

    friend bool operator==(const TldPen &, const TldPen &) = default;
};

struct TldBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clBlack;

    friend bool operator==(const TldBrush &, const TldBrush &) = default;
};

// One row of a symbol legend.
struct TSymLegend {
    TSymbolRec Sym;
    QString Caption;
};

// One row of a pattern legend.
struct TPatLegend {
    bool Border = false;
    Pattern_Rec PatRec;
    QString Caption;
};

// The display options of note items.
enum TNoteOptions { noAutoSize, noAutoWrap, noClip, noBorder, noOpaque };

class TNoteOptionsSet {
public:
    constexpr TNoteOptionsSet() = default;
    constexpr TNoteOptionsSet(std::initializer_list<TNoteOptions> options)
    {
        for (TNoteOptions o : options)
            Include(o);
    }
    constexpr bool Contains(TNoteOptions o) const { return (m_bits & Bit(o)) != 0; }
    constexpr void Include(TNoteOptions o) { m_bits |= Bit(o); }
    constexpr void Exclude(TNoteOptions o) { m_bits &= uint8_t(~Bit(o)); }
    friend constexpr bool operator==(TNoteOptionsSet, TNoteOptionsSet) = default;

private:
    static constexpr uint8_t Bit(TNoteOptions o) { return uint8_t(1u << unsigned(o)); }
    uint8_t m_bits = 0;
};

// Colour: attributes "RED", "GREEN", "BLUE" (0..255). The high byte is not
// stored, so a system colour is written as its low three bytes. A missing
// component reads as 0.
void SaveColorToXML(XmlElement Node, TColor Color);
TColor LoadColorFromXML(XmlElement Node);

// Pen: attributes "Width", "STYLE" (ordinal), "WavAmp" and a child "COLOR".
// Missing values read as 0 (solid, black, width 0, straight). A style ordinal
// that names no pen style reads as solid.
void SavePenToXML(XmlElement Node, const TldPen &Pen);
TldPen LoadPenFromXML(XmlElement Node);

// Brush: attribute "STYLE" (ordinal) and a child "COLOR". A missing or unknown
// style reads as clear, a missing colour as black.
void SaveBrushToXML(XmlElement Node, const TldBrush &Brush);
TldBrush LoadBrushFromXML(XmlElement Node);

// Font style: Boolean attributes "Bold", "Italic", "Underline", "Strikeout";
// a style is on only when its attribute is present and true.
void SaveFontStyleToXML(XmlElement Node, TFontStyles Style);
TFontStyles LoadFontStyleFromXML(XmlElement Node);

// Font: attributes "NAME" and "SIZE" (points), children "FONTSTYLE" and
// "COLOR". Reading changes only what the element holds.
void SaveFontToXML(XmlElement Node, const TFont &Font);
void LoadFontFromXML(XmlElement Node, TFont &Font);

// Location of an item: attributes "LEFT", "TOP", "RIGHT", "BOTTOM" (thousandths
// of an inch) and "LOCID" (the ordinal of the item's page section, TLocId).
// Files of the current design version (QD8) hold integers; older ones decimal
// inches ("1,250.5" allowed), turned into thousandths with halves to even. A
// missing coordinate raises Exception "LOCATION missing <name> coordinate"; a
// missing LOCID keeps LocId. Returns true when all four coordinates were read.
void SaveLocationToXML(XmlElement Node, const TRect &Rect, int LocId);
bool LoadLocationFromXML(XmlElement Node, TRect &Rect, int &LocId, bool QD8);

// Note options: Boolean attributes "AutoSize", "AutoWarp", "CLIP", "Border",
// "Opaque"; an option is on only when its attribute is present and true.
void SaveNoteOptionsToXML(XmlElement Node, TNoteOptionsSet Options);
TNoteOptionsSet LoadNoteOptionsFromXML(XmlElement Node);

// Symbol legend row: "Bitmap"; a bitmapped symbol then "Border", "INDEX",
// "FOREGROUND", "BACKGROUND"; a vector symbol "INDEX" (its number) and
// "FOREGROUND" (its colour). The caption is the element's text. Missing values:
// not bitmapped; bitmapped rows with a border and 0 for the numbers; vector
// rows symbol 1 in black.
void SaveSymLegendToXML(XmlElement Node, const TSymLegend &Legend);
TSymLegend LoadSymLegendFromXML(XmlElement Node);

// Pattern legend row: "Border", "INDEX", "DENSITY" (float), "Width",
// "BACKGROUND", "FOREGROUND"; the caption is the element's text. Missing
// values: a border, 0 for every number.
void SavePatLegendToXML(XmlElement Node, const TPatLegend &Legend);
TPatLegend LoadPatLegendFromXML(XmlElement Node);

// Embedded picture: the image as a Windows bitmap file in Base64 (standard
// alphabet, "=" padding, lines of 76 characters ending CR LF) in a CDATA
// section of the node. Reading decodes only bitmap, PNG and JPEG bytes; any
// other content, or content that cannot be decoded, gives a null image.
void SaveGraphicToXML(XmlElement Node, const QImage &Image);
QImage LoadGraphicFromXML(XmlElement Node);

// Font styles packed as description columns keep them: 1 bold, 2 italic,
// 4 underline; strike-out is not kept.
int FontStylesToInt(TFontStyles Style);
TFontStyles IntToFontStyles(int Bits);
// The text wrapped in <b>, then <i>, then <u> tags by the bits (bold innermost).
QString ApplyFontStyleTags(const QString &Text, int Bits);
