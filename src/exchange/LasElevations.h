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
// being taken. The well's X and Y coordinates are taken as the file gives
// them, under the mnemonics files give them under.

#include "exchange/ULASExport.h"
#include "exchange/ULASReader.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TQDDataModule;

struct TLasElevations {
    // In the unit the depths are imported in.
    std::optional<double> DepthDatum;
    std::optional<double> Ground;
    // The well's coordinates (X or easting, Y or northing) as the file gives
    // them: a grid's units are no depth unit, so nothing is converted.
    std::optional<double> Easting;
    std::optional<double> Northing;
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

// The header lines that give a borehole's place to a LAS file, as the
// reading above takes them back: its Elevation as EKB and its Collar
// Elevation as EGL in the ~Parameter section, in the depths' unit (EGL alone
// when the two are the same: the depths count from the ground), and its
// Easting and Northing as X and Y in the ~Well section. A value of 0 is
// written only beside another that is not: a borehole whose place is not
// known has no such lines.
std::vector<TMNEMRec> LasWellPlaceLines(const TQDDataModule &module, const QString &depthUnit);
