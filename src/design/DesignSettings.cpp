/*
 * Copies the program's settings into a value for a design; only the symbol library stays a call
 * into the settings object, which must therefore outlive that value.
 */
#include "design/DesignSettings.h"

TDesignSettings DesignSettingsOf(TDNA &settings)
{
    TDesignSettings s;
    static_cast<TPaperSettings &>(s) = settings;
    static_cast<TDesignGridSettings &>(s) = settings;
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
