#include "compile/LogCompileSettings.h"

#include "shell/QdDna.h"

TLogCompileSettings LogCompileSettingsOf(TDNA &settings)
{
    TLogCompileSettings s;
    s.PageStyle = settings.PageStyle;
    s.Inches = settings.Inches;
    s.HeaderMargin = settings.HeaderMargin;
    s.ScaleX = settings.ScaleX;
    s.ScaleY = settings.ScaleY;
    s.PageWidth = settings.PageWidth;
    s.PageHeight = settings.PageHeight;
    s.MarginX = settings.MarginX;
    s.MarginY = settings.MarginY;
    s.Page1Header = settings.Page1Header;
    s.PageMidHeader = settings.PageMidHeader;
    s.PageNHeader = settings.PageNHeader;
    s.Page1Footer = settings.Page1Footer;
    s.PageMidFooter = settings.PageMidFooter;
    s.PageNFooter = settings.PageNFooter;
    s.StartDepth = settings.StartDepth;
    s.EndDepth = settings.EndDepth;
    s.UseCollar = settings.UseCollar;
    s.PlotReport = settings.PlotReport;
    s.StartingPage = settings.StartingPage;
    s.PatternFactor = settings.PatternFactor;
    s.EmbedSysFiles = settings.EmbedSysFiles;
    s.PdfDpi = settings.PdfDpi;
    s.Libraries.Keywords = settings.QdKeyWords();
    s.Libraries.Symbols = settings.QdSymbols();
    s.Libraries.Patterns = settings.QdPatterns();
    s.ProjectFolder = settings.ProjectFolder;
    s.RecentLogs = settings.QdLogHistory.get();
    return s;
}
