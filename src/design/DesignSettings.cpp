#include "design/DesignSettings.h"

TDesignSettings DesignSettingsOf(TDNA &settings)
{
    TDesignSettings s;
    s.Inches = settings.Inches;
    s.PageWidth = settings.PageWidth;
    s.PageHeight = settings.PageHeight;
    s.PageOrientation = settings.PageOrientation;
    s.PlotReport = settings.PlotReport;
    s.SnapGridSize = settings.SnapGridSize;
    s.SnapGridVisible = settings.SnapGridVisible;
    s.SnapEnabled = settings.SnapEnabled;
    s.CreatePreviews = settings.CreatePreviews;
    s.CreateLdfPreviews = settings.CreateLdfPreviews;
    settings.GetFontDefaults(s.TextFont);
    s.SymbolLibrary = [&settings] { return settings.QdSymbols(); };
    return s;
}

TDesignSettingsSource DesignSettingsFollowing(TDNA &settings)
{
    return [&settings] { return DesignSettingsOf(settings); };
}
