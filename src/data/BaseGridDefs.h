#pragma once
// Kinds of grid columns (and of their cell editors) and the grid's mode.

#include <cstdint>

enum TColType : uint8_t {
    ctString,
    ctNumber,
    ctInteger,
    ctBoolean,
    ctDate,
    ctKeyword,
    ctFmtString,  // formatted text
    ctFile,
    ctColor,
    ctLine,  // a line type
    ctPattern,
    ctSymbol,
    ctVectorSymbol,
};

enum TGridMode : uint8_t { rgmEdit, rgmSelection };
