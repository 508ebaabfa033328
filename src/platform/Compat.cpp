#include "platform/Compat.h"

#include <array>
#include <cmath>
#include <limits>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * int64_t(numerator);
    const int64_t magnitudeProduct = product < 0 ? -product : product;
    const int64_t magnitudeDenominator = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    // Half away from zero: add half the divisor to the magnitude before dividing.
    int64_t quotient = (magnitudeProduct + magnitudeDenominator / 2) / magnitudeDenominator;
    const bool negative = (product < 0) != (denominator < 0);
    if (negative)
        quotient = -quotient;
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return int(quotient);
}

int64_t Round(double value)
{
    return int64_t(std::nearbyint(value));  // default rounding mode: ties to even
}

int64_t Trunc(double value)
{
    return int64_t(std::trunc(value));
}

int64_t Ceil(double value)
{
    return int64_t(std::ceil(value));
}

int64_t Floor(double value)
{
    return int64_t(std::floor(value));
}

// ---------------------------------------------------------------------------

namespace {
char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
}  // namespace

int CompareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = asciiUpper(a.at(i).unicode());
        const int cb = asciiUpper(b.at(i).unicode());
        if (ca != cb)
            return ca - cb;
    }
    return int(a.size() - b.size());
}

bool SameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = a.at(i).unicode();
        const int cb = b.at(i).unicode();
        if (ca != cb)
            return ca - cb;
    }
    return int(a.size() - b.size());
}

QString UpperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(asciiUpper(c.unicode()));
    return result;
}

QString LowerCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(asciiLower(c.unicode()));
    return result;
}

// ---------------------------------------------------------------------------

namespace {
// Windows default system colours by COLOR_* index, as $00BBGGRR. Fixed on
// purpose: headless output must not depend on the desktop theme.
constexpr std::array<TColor, 31> kSystemColors = {
    RGB(0xC8, 0xC8, 0xC8),  // scroll bar
    RGB(0x00, 0x00, 0x00),  // background
    RGB(0x99, 0xB4, 0xD1),  // active caption
    RGB(0xBF, 0xCD, 0xDB),  // inactive caption
    RGB(0xF0, 0xF0, 0xF0),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x64, 0x64, 0x64),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0x00, 0x00, 0x00),  // caption text
    RGB(0xB4, 0xB4, 0xB4),  // active border
    RGB(0xF4, 0xF7, 0xFC),  // inactive border
    RGB(0xAB, 0xAB, 0xAB),  // app workspace
    RGB(0x00, 0x78, 0xD7),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xF0, 0xF0, 0xF0),  // button face
    RGB(0xA0, 0xA0, 0xA0),  // button shadow
    RGB(0x6D, 0x6D, 0x6D),  // gray text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0x00, 0x00, 0x00),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x69, 0x69, 0x69),  // 3D dark shadow
    RGB(0xE3, 0xE3, 0xE3),  // 3D light
    RGB(0x00, 0x00, 0x00),  // info text
    RGB(0xFF, 0xFF, 0xE1),  // info background
    RGB(0x00, 0x00, 0x00),  // (unused index)
    RGB(0x00, 0x66, 0xCC),  // hot light
    RGB(0xB9, 0xD1, 0xEA),  // gradient active caption
    RGB(0xD7, 0xE4, 0xF2),  // gradient inactive caption
    RGB(0x33, 0x99, 0xFF),  // menu highlight
    RGB(0xF0, 0xF0, 0xF0),  // menu bar
};
}  // namespace

TColor ColorToRGB(TColor color)
{
    if ((uint32_t(color) & 0xFF000000u) == 0xFF000000u) {
        const uint32_t index = uint32_t(color) & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
    }
    return color;
}

QColor ToQColor(TColor color)
{
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return RGB(c.red(), c.green(), c.blue());
}
