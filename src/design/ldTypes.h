#pragma once
// Types of the log design model.

#include <cstdint>

// The sections of a design page, in their fixed order (stored as ordinals).
enum TDesigner : int8_t { dTitle, dHeader1, dHeader2, dBody, dFooter1, dFooter2, dNone };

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
