#pragma once
// What a compile takes from the program's settings: the page setup of the new
// log, its depth range and scales in the user's unit, the libraries it draws
// with, the folder that pictures named without one are found in, and the
// list of recent logs that a log file the compiler saves joins. The command
// that starts a compile reads them (LogCompileSettingsOf) and hands
// them to the compiler, which never looks at the settings itself.

#include "log/LogLibraries.h"
#include "shell/SettingGroups.h"

#include <QString>

class TDNA;
class THistoryList;

// The page, depths and scales of the settings (their group, taken over
// whole), and what a compile needs besides.
struct TLogCompileSettings : TLogPageSettings {
    TLogLibraryFiles Libraries;
    QString ProjectFolder;
    THistoryList *RecentLogs = nullptr;
};

// The settings' values. The library files are resolved in the order the
// compiler loads them (keywords, symbols, patterns); a missing one may be
// asked for.
TLogCompileSettings LogCompileSettingsOf(TDNA &settings);
