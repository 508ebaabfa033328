#pragma once
// The page choices the settings keep between sessions: the section of a design
// page last worked on, and the layout of compiled pages with the header and
// footer each page carries. The design model and the compiled log's header
// use the same enumerations; the settings file stores them as ordinals, so
// their order is fixed.

#include <cstdint>

// The sections of a design page, in their fixed order (stored as ordinals).
enum TDesigner : int8_t { dTitle, dHeader1, dHeader2, dBody, dFooter1, dFooter2, dNone };

// Page layouts (stored as ordinals).
enum TPageStyle : int8_t { psContinuous, psPaged, psUnistPerPage, psCustom };

// Which design header or footer a page carries (stored as ordinals).
enum THeaderType : int8_t { hNone, hHeader1, hHeader2 };
enum TFooterType : int8_t { fNone, fFooter1, fFooter2 };
