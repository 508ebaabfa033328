#pragma once
// What a compile takes from the program's settings: the page setup of the new
// log, its depth range and scales in the user's unit, the libraries it draws
// with, the folder that pictures named without one are found in, and the
// list of recent logs that a log file the compiler saves joins. The command
// that starts a compile reads them (LogCompileSettingsOf) and hands
// them to the compiler, which never looks at the settings itself.

#include "log/LogLibraries.h"
#include "shell/PageLayoutTypes.h"

#include <QString>

class TDNA;
class THistoryList;

struct TLogCompileSettings {
    TPageStyle PageStyle = psContinuous;
    // Lengths and scales below are in inches, or in centimetres when not.
    bool Inches = true;
    double HeaderMargin = 0.25;
    double ScaleX = 1.0;
    double ScaleY = 20.0;  // depth units per inch (or centimetre) of paper
    // Page size and margins in thousandths of an inch.
    int PageWidth = 8000;
    int PageHeight = 10000;
    int MarginX = 250;
    int MarginY = 250;
    THeaderType Page1Header = hHeader1;
    THeaderType PageMidHeader = hHeader1;
    THeaderType PageNHeader = hHeader1;
    TFooterType Page1Footer = fFooter1;
    TFooterType PageMidFooter = fFooter1;
    TFooterType PageNFooter = fFooter1;
    double StartDepth = 0.0;
    double EndDepth = 0.0;
    bool UseCollar = false;  // the collar rather than the elevation is the log's datum
    bool PlotReport = false;
    int StartingPage = 1;
    double PatternFactor = 1.0;
    bool EmbedSysFiles = true;
    // The resolution the run's PDF draws pages at: the texts and symbols
    // that pages at it (or at the screen's, the pictures' or the printers'
    // resolutions) cannot place are named in the compile's warnings.
    int PdfDpi = 300;
    TLogLibraryFiles Libraries;
    QString ProjectFolder;
    THistoryList *RecentLogs = nullptr;
};

// The settings' values. The library files are resolved in the order the
// compiler loads them (keywords, symbols, patterns); a missing one may be
// asked for.
TLogCompileSettings LogCompileSettingsOf(TDNA &settings);
