#pragma once
// The elevations a LAS file's well and parameter sections give, taken into a
// borehole's header: that of the datum the depths are measured from (kelly
// bushing, drill floor or ground, as LMF or DMF say, else the first one the
// file gives) becomes the Elevation, that of the ground (the top of the hole)
// the Collar Elevation, and all of them, as the file names them, the text of
// the "Elevation" entry. Each datum is known by the spellings files use for
// it. A value is converted from its own length unit, else from the depths'
// unit, into the unit the depths are imported in; a value that is no number,
// or is in a unit that is no known length, is named in Problems instead of
// being taken.

#include "exchange/ULASReader.h"

#include <QString>
#include <QStringList>

#include <optional>

struct TLasElevations {
    // In the unit the depths are imported in.
    std::optional<double> DepthDatum;
    std::optional<double> Ground;
    // "KB 268.3 m, GL 262.1 m": every elevation read, in the file's order of
    // datums; empty when none was.
    QString Shown;
    // One line for each elevation the file gives that could not be taken.
    QStringList Problems;
    // One line for each elevation without a unit of its own that was read in
    // the depths' unit and converted with them.
    QStringList Notes;
};

// ImportedUnit is the unit the depths go into the data file in (tuUnknown
// when not known): it names the unit of the shown values.
TLasElevations ReadLasElevations(const TLASReader &reader, TUnits importedUnit);
