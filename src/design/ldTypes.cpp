/*
 * Holds the name tables of sections and item kinds and does the integer arithmetic of design
 * coordinates. The tables are read by enum ordinal, so their order must match the enums. The
 * rectangle and point functions apply one scalar helper to each coordinate, which keeps rounding,
 * wrapping and the zero check the same for both shapes.
 */
#include "design/ldTypes.h"

#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"

#include <climits>
#include <cmath>

// Indexed by TLocId, as are the next three tables; a new section needs an entry at the same place
// in each.
const std::array<const char *, LocIdCount> SectionFileNames = {"BODY",     "HEADER_1", "HEADER_2",
                                                               "FOOTER_1", "FOOTER_2", "REPORT"};
const std::array<const char *, LocIdCount> SectionTagNames = {"BODY",    "HEADER1", "HEADER2",
                                                              "FOOTER1", "FOOTER2", "REPORT"};
const std::array<const char *, LocIdCount> SectionDisplayNames = {"Log Body", "Header 1", "Header 2",
                                                                  "Footer 1", "Footer 2", "Report"};
const std::array<TDesigner, LocIdCount> LocIdToDesigner = {dBody, dHeader1, dHeader2, dFooter1, dFooter2, dTitle};

namespace {

// One entry per DesignType, in enum order. A missing entry would still compile and leave a null
// pointer at the end.
constexpr std::array<const char *, DesignTypeCount> kDesignTypeNames = {
    "Static-Text",
    "Edit-Text",
    "Header Line",
    "Header Rectangle",
    "Header Picture",
    "Lithology Pattern",
    "Lithology Description",
    "Scale Bar",
    "Curve",
    "Bar Graph",
    "Fill Bar",
    "Text-Column",
    "Pattern Percent",
    "Symbol-Column",
    "Vertical Line",
    "Bitmap-Column",
    "Well-Column",
    "Multi-Curve",
    "Interval Data",
    "Header Symbol",
    "Header Pattern",
    "None",
    "Bar Graph Values",
    "Vertical Text",
    "Cross Plot",
    "Filtered Curve",
    "Horizontal Line",
    "Unknown",  // ldInterbed
    "Header Note",
    "Header Static Note",
    "Unknown",  // ldPChar
    "Header Legend",
    "Tadpole",
    "Interval Text",
    "User Scale Table",
    "Unknown",  // ldUnknown
    "Pattern Legend",
    "Symbol Legend",
    "Unknown",  // ldTextTable
    "Water Level",
    "Fracture",
};

// Rounding makes the trip to pixels and back lossy: at 96 ppi, 250 units give 24 pixels and return
// as 250, but 5 units give 0.
int ToPixels(int v)
{
    return MulDiv(v, ScreenMetrics::screenPpi(), 1000);
}

int ToInchs(int v)
{
    return MulDiv(v, 1000, ScreenMetrics::screenPpi());
}

int Times(int v, int factor)
{
    // Unsigned multiplication wraps by definition, while overflow of a signed product is
    // undefined.
    return int(uint32_t(v) * uint32_t(factor));
}

int Over(int v, int divisor)
{
    if (divisor == 0)
        throw Exception(QStringLiteral("Division by zero"));
    // Truncates toward zero: -7 over 2 gives -3.
    return v / divisor;
}

}  // namespace

int ClampRound(double value)
{
    // NaN compares false with both limits, so it needs its own test.
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast, since converting a double outside the int range is
    // undefined.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(Round(value));
}

QString DesignTypeName(DesignType kind)
{
    // A kind cast from a stored ordinal can lie outside the enum, even below 0, and must not index
    // the table.
    const int index = int(kind);
    if (index < 0 || index >= DesignTypeCount)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(kDesignTypeNames[index]);
}

TRect InchsToPixelsRect(const TRect &r)
{
    return {ToPixels(r.Left), ToPixels(r.Top), ToPixels(r.Right), ToPixels(r.Bottom)};
}

TPoint InchsToPixelsPt(const TPoint &p)
{
    return {ToPixels(p.X), ToPixels(p.Y)};
}

TRect PixelsToInchsRect(const TRect &r)
{
    return {ToInchs(r.Left), ToInchs(r.Top), ToInchs(r.Right), ToInchs(r.Bottom)};
}

TPoint PixelsToInchsPt(const TPoint &p)
{
    return {ToInchs(p.X), ToInchs(p.Y)};
}

TRect MultiplyRect(const TRect &r, int factor)
{
    return {Times(r.Left, factor), Times(r.Top, factor), Times(r.Right, factor), Times(r.Bottom, factor)};
}

TPoint MultiplyPoint(const TPoint &p, int factor)
{
    return {Times(p.X, factor), Times(p.Y, factor)};
}

TRect DivideRect(const TRect &r, int divisor)
{
    return {Over(r.Left, divisor), Over(r.Top, divisor), Over(r.Right, divisor), Over(r.Bottom, divisor)};
}

TPoint DividePoint(const TPoint &p, int divisor)
{
    return {Over(p.X, divisor), Over(p.Y, divisor)};
}
