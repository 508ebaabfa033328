/*
 * Turns line types, patterns and symbols into one-line text and back, and supplies the tokenizer
 * they share. The readers start from a default record or a fallback per field, so damaged numbers
 * give usable values. LType and TSymbolRec walk the text with GetNextToken, passing one position
 * from call to call, so their fields must be read in written order; Pattern_Rec splits its text up
 * front. Numbers with decimals go through US format settings both ways, which keeps stored text
 * independent of the user's locale.
 */
#include "shell/TypeDefs.h"

#include "shell/HXStrings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Pen-style identifiers in ordinal order; the text form writes them without
// "ps" in upper case and reads them back without regard to case.
constexpr std::array<const char16_t *, 9> PenStyleIdents = {
    u"psSolid", u"psDash",        u"psDot",       u"psDashDot",   u"psDashDotDot",
    u"psClear", u"psInsideFrame", u"psUserStyle", u"psAlternate",
};

// Only these styles survive the text form; the others read back as solid.
constexpr int FirstReadableStyle = psSolid;
// Styles after this one are still written by name, so a psClear line is stored as CLEAR but comes
// back solid.
constexpr int LastReadableStyle = psDashDotDot;

// Limits applied when a pattern is read from text: a size of 0 becomes 0.1 and 25 becomes 10.
constexpr double MinPatternSize = 0.1;
constexpr double MaxPatternSize = 10.0;

int IntOr(const QString &token, int fallback)
{
    int value = 0;
    return TryStrToInt(token, value) ? value : fallback;
}

// An invariant-format number; non-finite values count as no number.
bool TryInvariantFloat(const QString &token, double &value)
{
    // Parsing goes into a local, so a failed call leaves the caller's value alone; callers preset
    // their default and may ignore the result.
    double parsed = 0.0;
    if (!TryStrToFloat(token, parsed, USFormatSettings()) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// A number, else a pen-style name; -1 for neither.
int PenStyleFromToken(const QString &token)
{
    // A number is returned unchecked, so the caller has to test the range before casting it to
    // TPenStyle.
    int value = 0;
    if (TryStrToInt(token, value))
        return value;
    const QString ident = QStringLiteral("ps") + token;
    for (std::size_t i = 0; i < PenStyleIdents.size(); ++i)
        if (SameText(ident, QString::fromUtf16(PenStyleIdents[i])))
            return int(i);
    return -1;
}

QString PenStyleTextName(TPenStyle style)
{
    // A negative style turns into a huge unsigned index, so the single comparison catches both
    // ends and falls back to solid.
    const auto index = std::size_t(style);
    const char16_t *ident = index < PenStyleIdents.size() ? PenStyleIdents[index] : PenStyleIdents[psSolid];
    return UpperCase(QString::fromUtf16(ident).mid(2));
}

// A number, a "$" colour (a malformed one raises EConvertError), or a colour
// name without its "cl"; black for anything else.
TColor ColorFromToken(const QString &token)
{
    int value = 0;
    if (TryStrToInt(token, value))
        return value;
    if (token.startsWith(u'$'))
        return StringToColor(token);
    TColor named = clBlack;
    if (IdentToColor(QStringLiteral("cl") + token, named))
        return named;
    return clBlack;
}

// Splits at the first `count - 1` slashes; missing tokens are empty and the
// last token keeps any further slashes.
std::array<QString, 5> SplitPatternText(const QString &text)
{
    std::array<QString, 5> tokens;
    QString rest = text;
    // Four rounds at most: "7//255" gives "7", "", "255" and two empty tokens, while a sixth field
    // stays attached to the fifth and makes it non-numeric.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const qsizetype slash = rest.indexOf(u'/');
        if (slash < 0) {
            tokens[i] = rest;
            return tokens;
        }
        tokens[i] = rest.left(slash);
        rest = rest.mid(slash + 1);
    }
    tokens.back() = rest;
    return tokens;
}

// Drops everything but 0 to 9, a minus sign included, so "-12" gives "12".
QString AsciiDigitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

}  // namespace

// ---------------------------------------------------------------------------
// LType
// ---------------------------------------------------------------------------

QString LType::AsString() const
{
    return Format(QStringLiteral("%s/%d/%d/%f"), {PenStyleTextName(Style), Width, Color, WavAmp}, USFormatSettings());
}

// An empty field ends the reading and leaves the rest at their defaults: "DASH/2//1.5" sets style
// and width, but the amplitude stays 0 because the colour is empty. Text without any slash gives
// the plain default line.
void LType::SetLine(const QString &LineStr)
{
    SetToDefault();
    if (!LineStr.contains(u'/'))
        return;

    // Each field is read only while the fields before it were present.
    int position = 1;
    const QString styleToken = GetNextToken(LineStr, position, u'/');
    if (styleToken.isEmpty())
        return;
    const int style = PenStyleFromToken(styleToken);
    // The range test also turns the -1 of an unknown name into solid.
    Style = (style >= FirstReadableStyle && style <= LastReadableStyle) ? TPenStyle(style) : psSolid;

    const QString widthToken = GetNextToken(LineStr, position, u'/');
    if (widthToken.isEmpty())
        return;
    // A width that is present but not numeric becomes 1 and reading goes on; only an empty token
    // stops it.
    Width = IntOr(widthToken, 1);

    const QString colorToken = GetNextToken(LineStr, position, u'/');
    if (colorToken.isEmpty())
        return;
    Color = ColorFromToken(colorToken);

    const QString waveToken = GetNextToken(LineStr, position, u'/');
    if (waveToken.isEmpty())
        return;
    TryInvariantFloat(waveToken, WavAmp);
}

void LType::SetLine(TColor aColor, int aWidth, TPenStyle aStyle, double aWavAmp)
{
    Color = aColor;
    Width = aWidth;
    Style = aStyle;
    WavAmp = aWavAmp;
}

void LType::SetToDefault()
{
    *this = LType();
}

// The amplitude is compared with a tolerance, the other fields exactly.
bool LType::IsDefault() const
{
    const LType standard;
    return Style == standard.Style && Width == standard.Width && Color == standard.Color && std::fabs(WavAmp) <= 1e-7;
}

// A negative amplitude counts as straight here, although IsDefault doesn't accept it as default.
bool LType::IsWavy() const
{
    return WavAmp > 0.0;
}

// ---------------------------------------------------------------------------
// Pattern_Rec
// ---------------------------------------------------------------------------

QString Pattern_Rec::AsString() const
{
    return Format(QStringLiteral("%d/%f/%d/%d/%d"), {Number, Size, Background, Foreground, Thickness},
                  USFormatSettings());
}

// Unlike LType::SetLine, each field falls back on its own: "7//255" gives number 7, size 3.0 and
// background 255, with foreground and thickness at their defaults.
void Pattern_Rec::SetPattern(const QString &PtrnStr)
{
    const Pattern_Rec standard;
    const auto tokens = SplitPatternText(PtrnStr);
    Number = IntOr(tokens[0], standard.Number);
    Size = standard.Size;
    TryInvariantFloat(tokens[1], Size);
    // Clamping relies on non-finite sizes having been rejected already, since std::clamp would let
    // a NaN through.
    Size = std::clamp(Size, MinPatternSize, MaxPatternSize);
    Background = IntOr(tokens[2], standard.Background);
    Foreground = IntOr(tokens[3], standard.Foreground);
    Thickness = IntOr(tokens[4], standard.Thickness);
}

void Pattern_Rec::SetToDefault()
{
    *this = Pattern_Rec();
}

// Size is compared exactly, so two sizes that differ only by rounding make the patterns unequal.
bool operator==(const Pattern_Rec &a, const Pattern_Rec &b)
{
    return a.Number == b.Number && a.Size == b.Size && a.Background == b.Background && a.Foreground == b.Foreground &&
           a.Thickness == b.Thickness;
}

// Stores the values as given; the size limits apply only in SetPattern.
Pattern_Rec MakePatternRec(int Number, double Size, TColor Background, TColor Foreground, int Thickness)
{
    Pattern_Rec result;
    result.Number = Number;
    result.Size = Size;
    result.Background = Background;
    result.Foreground = Foreground;
    result.Thickness = Thickness;
    return result;
}

// ---------------------------------------------------------------------------
// TSymbolRec
// ---------------------------------------------------------------------------

QString TSymbolRec::AsString(QChar delimiter) const
{
    // "%0:s" reuses the first argument, the delimiter, between the fields: index 5, foreground
    // 255, background 0 with a border gives "B/5/255/0/Y" for a slash.
    if (Bitmapped)
        return Format(QStringLiteral("B%0:s%1:d%0:s%2:d%0:s%3:d%0:s%4:s"),
                      {delimiter, Index(), Foreground(), Background, Border ? u"Y" : u"N"});
    return Format(QStringLiteral("%d%s%d"), {Number(), delimiter, Color()});
}

void TSymbolRec::SetSymbol(const QString &SymbStr, QChar delimiter)
{
    // Defaults of the second values are those of the default symbol's slots.
    const TSymbolRec standard;
    // Empty text counts as a vector symbol and so ends up with number 14 and colour 0.
    Bitmapped = !SymbStr.isEmpty() && (SymbStr.at(0) == u'B' || SymbStr.at(0) == u'b');
    if (Bitmapped) {
        int position = 3;  // skips "B" and the separator after it, whatever it is
        SetIndex(IntOr(AsciiDigitsOf(GetNextToken(SymbStr, position, delimiter)), 0));
        SetForeground(IntOr(GetNextToken(SymbStr, position, delimiter), standard.Foreground()));
        Background = IntOr(GetNextToken(SymbStr, position, delimiter), 0);
        const QString border = GetNextToken(SymbStr, position, delimiter);
        // "B" is accepted as well as "Y"; a missing or different letter means no border.
        Border = !border.isEmpty() && QStringLiteral("BbYy").contains(border.at(0));
    } else {
        // The number comes first in the text although it lives in the second slot. Background and
        // Border keep their earlier values in this branch.
        int position = 1;
        SetNumber(IntOr(GetNextToken(SymbStr, position, delimiter), standard.Number()));
        SetColor(IntOr(GetNextToken(SymbStr, position, delimiter), standard.Color()));
    }
}

// Background, Border and Dummy are left as they were.
void TSymbolRec::SetToDefault()
{
    const TSymbolRec standard;
    Bitmapped = false;
    SetColor(standard.Color());
    SetNumber(standard.Number());
}

// ---------------------------------------------------------------------------
// xyz_type
// ---------------------------------------------------------------------------

double xyz_type::Dimen(int i) const
{
    static constexpr std::array<double xyz_type::*, 3> Axes = {&xyz_type::X, &xyz_type::Y, &xyz_type::Z};
    // The check must precede the cast below, which would turn a negative index into a huge one.
    if (i < 0 || i >= int(Axes.size()))
        throw Exception(QStringLiteral("Invalid dimension, be [0..2]"));
    return this->*Axes[std::size_t(i)];
}

// ---------------------------------------------------------------------------

QString GetNextToken(const QString &text, int &position, QChar delimiter)
{
    constexpr qsizetype MaxTailLength = 99;
    // With "7/25" and position 1 the calls return "7" (position 3), "25" (position 5), then empty
    // text. An empty field also returns empty text, so callers can't tell it from the end by the
    // result alone.
    if (position > text.size())
        return {};
    const qsizetype start = std::max(position, 1) - 1;  // 0-based
    const qsizetype found = text.indexOf(delimiter, start);
    if (found < 0) {
        position = int(text.size()) + 1;
        // The position has already moved to the end, so whatever exceeds the limit is dropped, not
        // returned by the next call.
        return text.mid(start, MaxTailLength);
    }
    // One step converts the 0-based index to a 1-based position, the other skips the delimiter.
    position = int(found) + 2;
    return text.mid(start, found - start);
}
