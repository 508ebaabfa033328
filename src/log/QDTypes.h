#pragma once
// The shared enumerations of the compiled log: the property tags of the
// compiled-log file and the kinds that compiled objects carry.
//
// Tag numbers and every stored ordinal below are part of the file format, so
// their order is fixed. The enumerations are scoped because several of their
// member names (qdText, qdFill, gNone, ftNone...) are taken by the data kinds,
// the date filter and the design editor's grab handles.

#include "design/ldTypes.h"

#include <QString>

#include <cstdint>

// The tag byte in front of every stored property. Tags are only ever added
// at the end, so that every earlier number keeps its meaning; a file without a
// later tag loads with that property's default.
enum class TQDFlag : uint8_t {
    qdStart, qdName, qdLayer, qdPen, qdFont, qdBrush,
    qdRect, qdVisible, qdForeground, qdBackground, qdBrushColor, qdBrushStyle,
    qdBoundRect, qdEOF, qdEnd, qdFill, qdPattern, qdVertice,
    qdArrowStyle, qdArrowAngle, qdBidirectional, qdHeadSize, qdData, qdTextList,
    qdBorder, qdProfile, qdItem, qdLeftValue, qdRightValue, qdLeft2Right,
    qdLocID, qdAlign, qdMargin, qdOffset, qdMove, qdKeyword,
    qdColon, qdDescription, qdLines, qdParens, qdAbsolute, qdElev,
    qdNewLine, qdTop, qdBase, qdPrefix, qdSeparator, qdPostfix,
    qdDecimals, qdThousands, qdStyle, qdMajorLeft, qdMajorRight, qdMinorLeft,
    qdMinorRight, qdMajorInc, qdMinorInc, qdLabel, qdAngle, qdAdjust,
    qdVertDip, qdConvert, qdIndex, qdCustom, qdLeftMin, qdMin,
    qdMax, qdLinear, qdGridOnTop, qdWrap, qdSymSize, qdCrvSym,
    qdSymColor, qdValColor, qdMinColor, qdMaxColor, qdTrueDepth, qdScaleStyle,
    qdHorzGrid, qdVertGrid, qdCurveLegend, qdDepthAlign, qdStretch, qdFrame,
    qdImbed, qdClip, qdPictData, qdDiameter, qdPlotText, qdSplit,
    qdLeaders, qdArrows, qdOpaque, qdDown, qdPlotLine1, qdData2,
    qdName2, qdLeftValue2, qdRightValue2, qdLinear2, qdPlotLine2, qdPen2,
    qdBrushStyle2, qdBrushColor2, qdLeft2Right2, qdStyle2, qdAuto, qdInterval,
    qdInterbeds, qdIBedKeys, qdSize, qdScale, qdColor, qdVAlign,
    qdHAlign, qdSampleBox, qdText, qdTopLeft, qdPicture, qdAspect,
    qdBitmap, qdDensity, qdWidth, qdOptions, qdMinLeft1, qdMinValue1,
    qdMaxValue1, qdMinLeft2, qdMinValue2, qdMaxValue2, qdDType, qdMinLeft,
    qdTitle1, qdTitle2, qdGraphic, qdFont1, qdFont2, qdFontMM,
    qdHeader, qdVersion, qdPage, qdMarginX, qdMarginY, qdPageWidth,
    qdPageHeight, qdXScale, qdYScale, qdCollar, qdReport, qdPage1Hdr,
    qdPage1Ftr, qdPageMidHdr, qdPageMidFtr, qdPageNHdr, qdPageNFtr, qdHdr1Ht,
    qdHdr2Ht, qdFtr1Ht, qdFtr2Ht, qdHeaderMargin, qdTitle, qdColumns,
    qdColMargin, qdHeight, qdRowMargin, qdPatItem, qdSource, qdBreak,
    qdTruncate, qdFillSym, qdSymItem, qdSymbol, qdFillBG, qdMemory,
    qdBrushStyle1, qdBrushColor1, qdData1, qdAzi, qdMinRadius, qdMaxRadius,
    qdAperture, qdRadius, qdContacts, qdUScalar, qdStartPage, qdFontStyle,
    qdPlotLabel, qdPatternFactor, qdRound, qdOneColor, qdVertical, qdWaveAmp,
    qdThick, qdThickPrefix, qdUseThickPrefix, qdZeros, qdEasting, qdNorthing,
    qdEmbedded, qdSymFile, qdPatternFile, qdKeywords,
    qdHideAxis,
};
inline constexpr int QDFlagCount = 203;
static_assert(int(TQDFlag::qdKeywords) == 201 && int(TQDFlag::qdHideAxis) == QDFlagCount - 1);

// The kind of a compiled object; set by each class's constructor, never stored.
enum class TQDGType : uint8_t {
    gLine, gPolyline, gPolygon, gRect, gSymbol, gText, gTextRect, gArrow, gCurve, gCrossFill,
    gBarGraph, gBarValue, gLithPat, gLithDesc, gPText, gIntervalText, gVText, gTadpole, gConstr,
    gContrDesc, gBmpCol, gPercent, gSymbolCol, gScalebar, gFill, gVertLine, gHorzLine, gStaticText,
    gEditText, gPicture, gHeaderSymbol, gHeaderPattern, gStaticNote, gNote, gLegend, gHeaderRect,
    gHeaderLine, gPatternLegend, gSymbolLegend, gAquifer, gFracture, gNone,
};

enum class TSymbolType : uint8_t {
    stHalvorix, stCross, stDiag, stCircle, stSquare, stTriangle, stFilledCircle, stFilledSquare,
    stFilledTriangle,
};

enum class TTextAngle : uint8_t { taHorz, taUp, taDown };

enum class THeadStyle : uint8_t { hsFilled, hsStick };

// The name of a tag in messages: the member name for tags 0 to 13, "N out of
// range" for every other value (14 to 255).
QString FlagName(int flag);
inline QString FlagName(TQDFlag flag) { return FlagName(int(flag)); }
