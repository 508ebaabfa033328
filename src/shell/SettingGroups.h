#pragma once
// Groups of user preferences that the settings object keeps and hands on as
// they are. Each setting of a group is declared here once, with its default:
// the settings object holds every group, and a value struct that carries a
// group to code which never looks at the settings (the compile's settings,
// a design's settings) holds the group too and takes it over in one
// assignment. A new setting of a group is written here and where it is used;
// the settings file's key is bound to it in the settings object's table.

#include "platform/Compat.h"
#include "shell/PageLayoutTypes.h"

#include <cstdint>

enum TPrinterOrientation : int8_t { poPortrait, poLandscape };
enum TFilterType : int8_t { ftNone, ftExact, ftRange };

// The paper of a new log or log design: the unit lengths are given in, the
// page size, and whether a title page comes first.
struct TPaperSettings {
    // Lengths and scales are in inches, or in centimetres when not.
    bool Inches = true;
    // The page in thousandths of an inch.
    int PageWidth = 8000;
    int PageHeight = 10000;
    bool PlotReport = false;

    friend bool operator==(const TPaperSettings &, const TPaperSettings &) = default;
};

// The design header and footer the first, the middle and the last page of a
// compiled log carry.
struct TPageFrameSettings {
    THeaderType Page1Header = hHeader1;
    THeaderType PageMidHeader = hHeader1;
    THeaderType PageNHeader = hHeader1;
    TFooterType Page1Footer = fFooter1;
    TFooterType PageMidFooter = fFooter1;
    TFooterType PageNFooter = fFooter1;

    friend bool operator==(const TPageFrameSettings &, const TPageFrameSettings &) = default;
};

// The page a new log is laid out on and what it is compiled with: its depth
// range and scales in the user's unit, its headers and footers, and the
// resolution its PDF is drawn at.
struct TLogPageSettings : TPaperSettings, TPageFrameSettings {
    TPageStyle PageStyle = psContinuous;
    double HeaderMargin = 0.25;
    double ScaleX = 1.0;
    double ScaleY = 20.0;  // depth units per inch (or centimetre) of paper
    // Margins in thousandths of an inch.
    int MarginX = 250;
    int MarginY = 250;
    double StartDepth = 0.0;
    double EndDepth = 100.0;
    bool UseCollar = false;  // the collar rather than the elevation is the log's datum
    int StartingPage = 1;
    double PatternFactor = 1.0;
    bool EmbedSysFiles = true;
    // The resolution the run's PDF draws pages at: the texts and symbols
    // that pages at it (or at the screen's, the pictures' or the printers'
    // resolutions) cannot place are named in the compile's warnings.
    int PdfDpi = 300;

    friend bool operator==(const TLogPageSettings &, const TLogPageSettings &) = default;
};

// The page orientation and snap grid a new log design starts with.
struct TDesignGridSettings {
    TPrinterOrientation PageOrientation = poPortrait;
    int SnapGridSize = 250;  // thousandths of an inch
    bool SnapGridVisible = true;
    bool SnapEnabled = true;

    friend bool operator==(const TDesignGridSettings &, const TDesignGridSettings &) = default;
};

// Which records of the data a compile takes by their date: none filtered,
// those of one day (or moment, with UseTime), or those of a range.
struct TDateFilterSettings {
    TFilterType DateFilterType = ftNone;
    bool UseTime = false;
    TDateTime ExactDate = 39127;
    TDateTime StartDate = 39127;
    TDateTime EndDate = 39447;

    friend bool operator==(const TDateFilterSettings &, const TDateFilterSettings &) = default;
};
