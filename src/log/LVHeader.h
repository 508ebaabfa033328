#pragma once
// The page header of a compiled log.

#include <cstdint>

// Page layouts (stored as ordinals).
enum TPageStyle : int8_t { psContinuous, psPaged, psUnistPerPage, psCustom };

// Which design header or footer a page carries (stored as ordinals).
enum THeaderType : int8_t { hNone, hHeader1, hHeader2 };
enum TFooterType : int8_t { fNone, fFooter1, fFooter2 };
