#pragma once
// What a log design takes from the program's settings: the unit lengths are
// shown in, the page width that bounds the body's columns, the page, title
// page and snap grid a new design starts with, whether saving draws a
// preview picture, the font new text items start with, and the symbol
// library the design's symbols are drawn from. Whoever makes a design's
// controller hands them to it (DesignSettingsOf reads them from the
// settings object); the design core never looks at the settings itself.

#include "shell/QdDna.h"

#include <QString>

#include <functional>

// The paper (PlotReport: a new design has a title page), the orientation
// and the snap grid are the settings' groups, taken over whole.
struct TDesignSettings : TPaperSettings, TDesignGridSettings {
    // Saving draws a preview of the design, and writes it beside the file.
    // A design saved by an owner that asked for neither gets no preview.
    bool CreatePreviews = false;
    bool CreateLdfPreviews = false;
    TFontDefaults TextFont{QStringLiteral("Tahoma"), 12, clBlack, {}};
    // Asked for only when a symbol is drawn: naming a missing library may ask
    // the user, which loading or saving a design must not do. Empty: no library.
    std::function<QString()> SymbolLibrary;
};

// A design's settings as its owner sees them at the moment the design uses
// them: a window that shows a design follows the unit, page, font and
// library as they change while it is open.
using TDesignSettingsSource = std::function<TDesignSettings()>;

// The settings' values; the symbol library is resolved when it is asked for.
TDesignSettings DesignSettingsOf(TDNA &settings);

// A source that reads the settings' values afresh at each use, for an owner
// that follows them while it shows a design. The settings object must
// outlive the source.
TDesignSettingsSource DesignSettingsFollowing(TDNA &settings);
