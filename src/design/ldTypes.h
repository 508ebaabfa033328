#pragma once
// Types of the log design model: the page sections, the item kinds and the
// small enumerations the items share, the constant tables keyed by them, and
// the conversions of design rectangles and points between design units and
// screen pixels.
//
// Design units are integers in thousandths of an inch counted from the
// top-left corner of a section. Pixels are screen pixels at the screen's
// resolution, read at every conversion (ScreenMetrics::screenPpi). The zoom is
// a positive integer factor applied after the conversion to pixels.
//
// The point symbols of curves (TCurveSymbol) and the display options of notes
// (TNoteOptions, TNoteOptionsSet) are declared with the drawing routines and
// the XML encodings that use them (resources/DrawingTools.h and
// resources/XmlHelpers.h).

#include "platform/RectTypes.h"
#include "shell/PageLayoutTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

// The page section of a design item or compiled object (stored as ordinals).
enum TLocId : int8_t { liBody, liHeader1, liHeader2, liFooter1, liFooter2, liHeaderR };
inline constexpr int LocIdCount = liHeaderR + 1;

// The kinds of design items, in their fixed order (stored as ordinals and used
// to index the per-kind tables).
enum DesignType : int8_t {
    ldStatText,
    ldEdText,
    ldHeadLine,
    ldHeadRect,
    ldHeadPict,
    ldLith,
    ldLithDesc,
    ldScaleBar,
    ldCurve,
    ldHistogram,
    ldFillCol,
    ldTextCol,
    ldPatPerc,
    ldSymCol,
    ldBodyLine,
    ldBMPCol,
    ldWellCol,
    ldMultiCurve,
    ldMultiHist,
    ldHdrSym,
    ldHdrPat,
    ldNone,
    ldHistValues,
    ldVertText,
    ldCrossFill,
    ldFilteredFill,
    ldHorzLine,
    ldInterbed,
    ldNote,
    ldStaticNote,
    ldPChar,
    ldHLegend,
    ldTadpole,
    ldIntervalText,
    ldUserScale,
    ldUnknown,
    ldPatLegend,
    ldSymLegend,
    ldTextTable,
    ldAquifer,
    ldFracture,
};
inline constexpr int DesignTypeCount = ldFracture + 1;
static_assert(DesignTypeCount == 41);

// A set of item kinds, one bit per kind.
class TDesignTypes {
public:
    constexpr TDesignTypes() = default;
    constexpr TDesignTypes(std::initializer_list<DesignType> kinds)
    {
        for (DesignType kind : kinds)
            Include(kind);
    }

    constexpr bool Contains(DesignType kind) const { return (m_bits & Bit(kind)) != 0; }
    constexpr void Include(DesignType kind) { m_bits |= Bit(kind); }
    constexpr void Exclude(DesignType kind) { m_bits &= ~Bit(kind); }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr uint64_t Bits() const { return m_bits; }

    friend constexpr TDesignTypes operator|(TDesignTypes a, TDesignTypes b)
    {
        TDesignTypes result;
        result.m_bits = a.m_bits | b.m_bits;
        return result;
    }
    friend constexpr bool operator==(TDesignTypes, TDesignTypes) = default;

private:
    static constexpr uint64_t Bit(DesignType kind) { return uint64_t(1) << unsigned(kind); }
    uint64_t m_bits = 0;
};

// The kind families whose group names are gathered together.
inline constexpr TDesignTypes HistogramKinds{ldHistogram, ldHistValues};
inline constexpr TDesignTypes CurveKinds{ldCurve, ldCrossFill};

// How a compiled rectangle is filled: the stock brush, a library pattern, a
// picture (the canvas brush as it is), or not at all.
enum class TQDFillType : uint8_t { ftStock, ftHalvorix, ftBitmap, ftNone };

// Rotation of a note in quarter turns, clockwise.
enum TNoteRotate : int8_t { nr0, nr90, nr180, nr270 };
// End markers of a vertical-text column.
enum TArrowStyle : int8_t { asArrow, asBar, asNoMargin };
// How a curve or bar graph column gets its scale.
enum TScaleStyle : int8_t { ssManual, ssAutomatic, ssTable };
enum TScaleBarType : int8_t { sbDepth, sbElevation, sbSurvey, sbTVD, sbTVDabs };
// Side of the scale bar labels.
enum TLblLocation : int8_t { llLeft, llRight, llBoth };

// The section element names of the design file ("HEADER_1"), of the clipboard
// document ("HEADER1"), the names the item list shows ("Header 1"), and the
// design window page of each section.
extern const std::array<const char *, LocIdCount> SectionFileNames;
extern const std::array<const char *, LocIdCount> SectionTagNames;
extern const std::array<const char *, LocIdCount> SectionDisplayNames;
extern const std::array<TDesigner, LocIdCount> LocIdToDesigner;

// The display name of an item kind ("Static-Text", "Curve", "None"); kinds
// without a name of their own read "Unknown".
QString DesignTypeName(DesignType kind);

// A real rounded to an integer with halves to even, kept inside the integer
// range (a value that is no number gives 0). Every real read from a file goes
// through it before it becomes a pixel or design-unit integer.
int ClampRound(double value);

// Design units to pixels: each coordinate v becomes MulDiv(v, PPI, 1000).
TRect InchsToPixelsRect(const TRect &r);
TPoint InchsToPixelsPt(const TPoint &p);
// Pixels to design units: each coordinate v becomes MulDiv(v, 1000, PPI).
TRect PixelsToInchsRect(const TRect &r);
TPoint PixelsToInchsPt(const TPoint &p);
// Each coordinate times the factor (32-bit product, wrapping like the integers of the files).
TRect MultiplyRect(const TRect &r, int factor);
TPoint MultiplyPoint(const TPoint &p, int factor);
// Each coordinate divided by the divisor, truncating toward zero. A divisor
// of 0 raises Exception.
TRect DivideRect(const TRect &r, int divisor);
TPoint DividePoint(const TPoint &p, int divisor);
