/*
 * Gathers a compile's settings into one plain value; the recent-log list is only borrowed, so the
 * settings must outlive that value.
 */
#include "compile/LogCompileSettings.h"

#include "shell/QdDna.h"

TLogCompileSettings LogCompileSettingsOf(TDNA &settings)
{
    TLogCompileSettings s;
    static_cast<TLogPageSettings &>(s) = settings;
    s.Libraries.Keywords = settings.QdKeyWords();
    s.Libraries.Symbols = settings.QdSymbols();
    s.Libraries.Patterns = settings.QdPatterns();
    s.ProjectFolder = settings.ProjectFolder;
    s.RecentLogs = settings.QdLogHistory.get();
    return s;
}
