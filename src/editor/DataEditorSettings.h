#pragma once
// What a data editor's document takes from the program's settings: the
// project folder (where its file and folder choosers start, whose project
// database its boreholes are read from, where its picture pages keep files
// by name alone), the depth range a new data template gets, and the list of
// recent data files that a file it opens joins.
//
// The user may change these while a page is open (the options, a compile,
// another window opening a file), so the document is given a source and asks
// it at each use; the window that holds the document reads the settings
// there (DataEditorSettingsOf), and the document never looks at them itself.

#include <QString>

#include <functional>

class TDNA;
class THistoryList;

struct TDataEditorSettings {
    QString ProjectFolder;
    // The depth range of a new data template, in the borehole's unit.
    double StartDepth = 0.0;
    double EndDepth = 0.0;
    // The list a file opened joins, or null for none. It is owned by whoever
    // filled the values and is only used before the source is asked again.
    THistoryList *RecentFiles = nullptr;
};

// Asked for the values at the moment they are used. An empty source gives
// the defaults above: no project folder and no recent list.
using TDataEditorSettingsSource = std::function<TDataEditorSettings()>;

// The settings' project folder, template depths and recent data files.
TDataEditorSettings DataEditorSettingsOf(const TDNA &settings);
