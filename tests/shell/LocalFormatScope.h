#pragma once
// Test helpers for locale-dependent routines: a German-style decimal-comma
// format, and a scope that installs a user format and restores the previous one.

#include "shell/HXStrings.h"

inline TFormatSettings GermanFormatSettings()
{
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DecimalSeparator = u',';
    settings.ThousandSeparator = u'.';
    settings.DateSeparator = u'.';
    settings.ListSeparator = u';';
    settings.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    settings.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    settings.ShortTimeFormat = QStringLiteral("hh:nn");
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
    settings.TimeAMString.clear();
    settings.TimePMString.clear();
    return settings;
}

class LocalFormatScope {
public:
    explicit LocalFormatScope(const TFormatSettings &settings) : m_saved(LocalFormatSettings())
    {
        SetLocalFormatSettings(settings);
    }
    ~LocalFormatScope() { SetLocalFormatSettings(m_saved); }
    LocalFormatScope(const LocalFormatScope &) = delete;
    LocalFormatScope &operator=(const LocalFormatScope &) = delete;

private:
    TFormatSettings m_saved;
};
