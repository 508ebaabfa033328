/*
 * Converts pens, brushes, fonts, locations, legend rows and pictures to and from attributes and
 * children of an XML element the caller supplies. The routines come in save and load pairs that
 * share nothing but the attribute names, so a name changed on one side must change on the other.
 * Larger records build on smaller ones: pens, brushes and fonts store their colour in a child
 * element, and sets of options go through one table per set. Loading fills gaps with defaults,
 * while unreadable numbers raise an exception that passes through to the caller.
 */
#include "resources/XmlHelpers.h"

#include "resources/EnRasterTools.h"
#include "shell/HXStrings.h"

#include <QBuffer>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Float attributes keep at most this many significant digits.
constexpr int kFloatDigits = 6;
// A multiple of 4, so every full line holds whole Base64 groups: 76 characters carry 57 bytes.
constexpr int kBase64LineLength = 76;

// An ordinal read from a file, or the fallback when it names no member.
template <class Enum>
Enum EnumFromOrdinal(int ordinal, Enum last, Enum fallback)
{
    // Checks the range before the cast, so a damaged ordinal cannot become an enum value without a
    // name. It relies on the members counting up from 0 without gaps to last.
    return ordinal >= 0 && ordinal <= int(last) ? Enum(ordinal) : fallback;
}

int ColorComponent(XmlElement node, const char *name)
{
    // Keeps the low byte instead of clamping: 300 reads as 44 and -1 as 255.
    return node.attr(name).toIntChecked(0) & 0xFF;
}

TColor LoadChildColor(XmlElement node)
{
    const XmlElement colour = node.child("COLOR");
    return colour ? LoadColorFromXML(colour) : clBlack;
}

// Inches as decimal text, with thousands separators allowed, to thousandths.
int InchesToThousandths(const XmlValue &value)
{
    // Parsed with US settings, so a file reads alike under every regional setting: "1,250.5"
    // becomes 1250500.
    double inches = 0;
    if (!TryStrToFloatFmt(value.toString(), inches, USFormatSettings()))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
    const double thousandths = inches * 1000.0;
    // Far outside any page: kept at the integer range instead of overflowing.
    constexpr double limit = std::numeric_limits<int>::max();
    // Clamped before the cast, because converting a double outside the int range is undefined.
    // Halves go to the even neighbour: 0.0625 inches is 62.5 and becomes 62.
    return int(Round(std::clamp(thousandths, -limit, limit)));
}

// The Boolean attributes of a set, in the order they are written.
struct FlagAttribute {
    const char *name;
    // Held as int so that one row type serves both font styles and note options; SaveFlags and
    // LoadFlags cast it back to the enum of their set.
    int member;
};

constexpr std::array<FlagAttribute, 4> kFontStyleAttributes{{
    {"Bold", fsBold},
    {"Italic", fsItalic},
    {"Underline", fsUnderline},
    {"Strikeout", fsStrikeOut},
}};

// The names are part of the file format, including the spelling "AutoWarp" for noAutoWrap. With
// another spelling, that option would read as off from files already written.
constexpr std::array<FlagAttribute, 5> kNoteOptionAttributes{{
    {"AutoSize", noAutoSize},
    {"AutoWarp", noAutoWrap},
    {"CLIP", noClip},
    {"Border", noBorder},
    {"Opaque", noOpaque},
}};

// A set written as one Boolean attribute per member of the table.
template <typename Set, typename Member, size_t N>
void SaveFlags(XmlElement Node, Set flags, const std::array<FlagAttribute, N> &table)
{
    // Members that are off are written too, as false, so each saved element carries the full
    // table.
    for (const FlagAttribute &a : table)
        Node.setAttrBool(a.name, flags.Contains(Member(a.member)));
}

// The set back from those attributes: a missing one is off, one that is no
// Boolean raises EConvertError.
template <typename Set, typename Member, size_t N>
Set LoadFlags(XmlElement Node, const std::array<FlagAttribute, N> &table)
{
    Set flags;
    for (const FlagAttribute &a : table)
        if (Node.attr(a.name).toBoolChecked(false))
            flags.Include(Member(a.member));
    return flags;
}

QString Base64Lines(const QByteArray &bytes)
{
    const QByteArray text = bytes.toBase64();
    QString out;
    // Room for the text and two characters per line break. 100 bytes give 136 characters, split
    // into lines of 76 and 60; the break stands only between lines, so none follows the last.
    out.reserve(text.size() + text.size() / kBase64LineLength * 2 + 2);
    for (qsizetype i = 0; i < text.size(); i += kBase64LineLength) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += QString::fromLatin1(text.mid(i, kBase64LineLength));
    }
    return out;
}

}  // namespace

// ---- records ------------------------------------------------------------------

LType TldPen::AsLine() const
{
    LType line;
    line.Style = Style;
    line.Width = Width;
    line.Color = Color;
    line.WavAmp = WaveAmp;
    return line;
}

void TldPen::MakePen()
{
    MakePen(psSolid, clBlack, 0, 0.0);
}

void TldPen::MakePen(TPenStyle aStyle, TColor aColor, int aWidth, double aWavAmp)
{
    Style = aStyle;
    Color = aColor;
    Width = aWidth;
    WaveAmp = aWavAmp;
}

// ---- colour, pen, brush -----------------------------------------------------

void SaveColorToXML(XmlElement Node, TColor Color)
{
    Node.setAttrInt("RED", GetRValue(Color));
    Node.setAttrInt("GREEN", GetGValue(Color));
    Node.setAttrInt("BLUE", GetBValue(Color));
}

TColor LoadColorFromXML(XmlElement Node)
{
    // Each component is already cut to a byte, so the result has a zero high byte and is a plain
    // RGB colour.
    return RGB(ColorComponent(Node, "RED"), ColorComponent(Node, "GREEN"), ColorComponent(Node, "BLUE"));
}

void SavePenToXML(XmlElement Node, const TldPen &Pen)
{
    Node.setAttrInt("Width", Pen.Width);
    Node.setAttrInt("STYLE", int(Pen.Style));
    Node.setAttrFloat("WavAmp", Pen.WaveAmp, kFloatDigits);
    SaveColorToXML(Node.appendChild("COLOR"), Pen.Color);
}

TldPen LoadPenFromXML(XmlElement Node)
{
    TldPen pen;
    pen.Width = Node.attr("Width").toIntChecked(0);
    // psAlternate is the highest ordinal accepted; a style added behind it would read as solid
    // until this bound is raised.
    pen.Style = EnumFromOrdinal(Node.attr("STYLE").toIntChecked(0), psAlternate, psSolid);
    pen.WaveAmp = Node.attr("WavAmp").toDoubleChecked(0.0);
    pen.Color = LoadChildColor(Node);
    return pen;
}

void SaveBrushToXML(XmlElement Node, const TldBrush &Brush)
{
    Node.setAttrInt("STYLE", int(Brush.Style));
    SaveColorToXML(Node.appendChild("COLOR"), Brush.Color);
}

TldBrush LoadBrushFromXML(XmlElement Node)
{
    TldBrush brush;
    // Clear is given twice: once for a missing attribute, once for an ordinal above bsDiagCross or
    // below 0. The default of TldBrush itself is solid, so leaving the field alone would paint
    // brushes that have no stored style.
    brush.Style = EnumFromOrdinal(Node.attr("STYLE").toIntChecked(int(bsClear)), bsDiagCross, bsClear);
    brush.Color = LoadChildColor(Node);
    return brush;
}

// ---- fonts ----------------------------------------------------------------------

void SaveFontStyleToXML(XmlElement Node, TFontStyles Style)
{
    SaveFlags<TFontStyles, TFontStyle>(Node, Style, kFontStyleAttributes);
}

TFontStyles LoadFontStyleFromXML(XmlElement Node)
{
    return LoadFlags<TFontStyles, TFontStyle>(Node, kFontStyleAttributes);
}

void SaveFontToXML(XmlElement Node, const TFont &Font)
{
    Node.setAttr("NAME", Font.Name);
    Node.setAttrInt("SIZE", Font.Size());
    SaveFontStyleToXML(Node.appendChild("FONTSTYLE"), Font.Style);
    SaveColorToXML(Node.appendChild("COLOR"), Font.Color);
}

void LoadFontFromXML(XmlElement Node, TFont &Font)
{
    // Presence is tested first so that a font the caller has prepared keeps its name and size
    // where the element has none.
    if (const XmlValue name = Node.attr("NAME"); name.present())
        Font.Name = name.toString();
    if (const XmlValue size = Node.attr("SIZE"); size.present())
        Font.SetSize(size.toIntChecked(Font.Size()));
    // FONTSTYLE replaces the whole style set, so a style not named there is switched off. When a
    // child occurs twice, the later one wins.
    for (const XmlElement child : Node.children()) {
        if (child.nameIs("COLOR"))
            Font.Color = LoadColorFromXML(child);
        else if (child.nameIs("FONTSTYLE"))
            Font.Style = LoadFontStyleFromXML(child);
    }
}

// ---- location, note options -----------------------------------------------------

void SaveLocationToXML(XmlElement Node, const TRect &Rect, int LocId)
{
    // Written as whole thousandths, so these attributes must be read back with QD8 true; read as
    // inches, 8500 would become 8500000.
    Node.setAttrInt("LEFT", Rect.Left);
    Node.setAttrInt("TOP", Rect.Top);
    Node.setAttrInt("RIGHT", Rect.Right);
    Node.setAttrInt("BOTTOM", Rect.Bottom);
    Node.setAttrInt("LOCID", LocId);
}

bool LoadLocationFromXML(XmlElement Node, TRect &Rect, int &LocId, bool QD8)
{
    struct Coordinate {
        const char *name;
        int TRect::*field;
    };
    // Pairs each attribute name with its field, so the error message can name the very coordinate
    // that is missing.
    static constexpr std::array<Coordinate, 4> coordinates{{
        {"LEFT", &TRect::Left},
        {"TOP", &TRect::Top},
        {"RIGHT", &TRect::Right},
        {"BOTTOM", &TRect::Bottom},
    }};
    // Works on a copy, so a missing or unreadable coordinate raises with the caller's Rect
    // unchanged.
    TRect read = Rect;
    for (const Coordinate &c : coordinates) {
        const XmlValue value = Node.attr(c.name);
        if (!value.present())
            throw Exception(QStringLiteral("LOCATION missing %1 coordinate").arg(QLatin1String(c.name)));
        // The same position is "8500" in a current file and "8.5" in an older one; both end as
        // 8500.
        read.*c.field = QD8 ? value.toIntChecked(0) : InchesToThousandths(value);
    }
    Rect = read;
    if (const XmlValue section = Node.attr("LOCID"); section.present())
        LocId = section.toIntChecked(LocId);
    return true;
}

void SaveNoteOptionsToXML(XmlElement Node, TNoteOptionsSet Options)
{
    SaveFlags<TNoteOptionsSet, TNoteOptions>(Node, Options, kNoteOptionAttributes);
}

TNoteOptionsSet LoadNoteOptionsFromXML(XmlElement Node)
{
    return LoadFlags<TNoteOptionsSet, TNoteOptions>(Node, kNoteOptionAttributes);
}

// ---- legend rows ----------------------------------------------------------------

void SaveSymLegendToXML(XmlElement Node, const TSymLegend &Legend)
{
    const TSymbolRec &sym = Legend.Sym;
    // Tells the reader which attributes follow: INDEX and FOREGROUND come from different accessors
    // for the two kinds of symbol. Colours are single integers here, not COLOR children.
    Node.setAttrBool("Bitmap", sym.Bitmapped);
    if (sym.Bitmapped) {
        Node.setAttrBool("Border", sym.Border);
        Node.setAttrInt("INDEX", sym.Index());
        Node.setAttrInt("FOREGROUND", sym.Foreground());
        Node.setAttrInt("BACKGROUND", sym.Background);
    } else {
        Node.setAttrInt("INDEX", sym.Number());
        Node.setAttrInt("FOREGROUND", sym.Color());
    }
    Node.setText(Legend.Caption);
}

TSymLegend LoadSymLegendFromXML(XmlElement Node)
{
    TSymLegend legend;
    TSymbolRec &sym = legend.Sym;
    sym.Bitmapped = Node.attr("Bitmap").toBoolChecked(false);
    if (sym.Bitmapped) {
        sym.Border = Node.attr("Border").toBoolChecked(true);
        sym.SetIndex(Node.attr("INDEX").toIntChecked(0));
        sym.SetForeground(Node.attr("FOREGROUND").toIntChecked(0));
        sym.Background = Node.attr("BACKGROUND").toIntChecked(0);
    } else {
        // The default is 1, not 0, because record 0 of a library is never offered as a symbol.
        sym.SetNumber(Node.attr("INDEX").toIntChecked(1));
        sym.SetColor(Node.attr("FOREGROUND").toIntChecked(0));
    }
    legend.Caption = Node.text().toString();
    return legend;
}

void SavePatLegendToXML(XmlElement Node, const TPatLegend &Legend)
{
    const Pattern_Rec &pattern = Legend.PatRec;
    Node.setAttrBool("Border", Legend.Border);
    Node.setAttrInt("INDEX", pattern.Number);
    // DENSITY carries the field Size and Width the field Thickness; LoadPatLegendFromXML maps them
    // back the same way.
    Node.setAttrFloat("DENSITY", pattern.Size, kFloatDigits);
    Node.setAttrInt("Width", pattern.Thickness);
    Node.setAttrInt("BACKGROUND", pattern.Background);
    Node.setAttrInt("FOREGROUND", pattern.Foreground);
    Node.setText(Legend.Caption);
}

TPatLegend LoadPatLegendFromXML(XmlElement Node)
{
    TPatLegend legend;
    // A missing attribute means a border, although a new TPatLegend starts without one.
    legend.Border = Node.attr("Border").toBoolChecked(true);
    Pattern_Rec &pattern = legend.PatRec;
    pattern.Number = Node.attr("INDEX").toIntChecked(0);
    pattern.Size = Node.attr("DENSITY").toDoubleChecked(0.0);
    pattern.Thickness = Node.attr("Width").toIntChecked(0);
    pattern.Background = Node.attr("BACKGROUND").toIntChecked(0);
    pattern.Foreground = Node.attr("FOREGROUND").toIntChecked(0);
    legend.Caption = Node.text().toString();
    return legend;
}

// ---- embedded pictures -------------------------------------------------------

void SaveGraphicToXML(XmlElement Node, const QImage &Image)
{
    Node.setCData(Base64Lines(GraphicToStream(Image)));
}

QImage LoadGraphicFromXML(XmlElement Node)
{
    // Line breaks and other characters outside the alphabet are passed over.
    QByteArray bytes = QByteArray::fromBase64(Node.text().toString().toLatin1());
    // The buffer reads from bytes without owning it, so bytes must stay alive until the picture
    // has been decoded.
    QBuffer stream(&bytes);
    if (!stream.open(QIODevice::ReadOnly))
        return {};
    return StreamToEmbeddedGraphic(stream);
}

// ---- font style bits ------------------------------------------------------------

namespace {
struct StyleBit {
    TFontStyle style;
    int bit;
    const char *open;
    const char *close;
};
// Innermost tag first.
constexpr std::array<StyleBit, 3> kStyleBits{{
    {fsBold, 1, "<b>", "</b>"},
    {fsItalic, 2, "<i>", "</i>"},
    {fsUnderline, 4, "<u>", "</u>"},
}};
}  // namespace

// Bold with underline gives 1 | 4 = 5. Strike-out has no row in the table and is lost on the way
// through the number.
int FontStylesToInt(TFontStyles Style)
{
    int bits = 0;
    for (const StyleBit &s : kStyleBits)
        if (Style.Contains(s.style))
            bits |= s.bit;
    return bits;
}

// Bits outside the table are ignored, so 9 gives bold alone.
TFontStyles IntToFontStyles(int Bits)
{
    TFontStyles style;
    for (const StyleBit &s : kStyleBits)
        if (Bits & s.bit)
            style.Include(s.style);
    return style;
}

QString ApplyFontStyleTags(const QString &Text, int Bits)
{
    QString text = Text;
    // Each pass wraps the result of the one before, so the table order fixes the nesting: for 5,
    // bold goes directly around the text and underline around that. With 0 the text comes back
    // unchanged.
    for (const StyleBit &s : kStyleBits)
        if (Bits & s.bit)
            text = QLatin1String(s.open) + text + QLatin1String(s.close);
    return text;
}
