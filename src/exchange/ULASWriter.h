#pragma once
// Moves what a LAS reader holds into a data module: the chosen header
// variables become borehole-information entries, every chosen curve a point
// table of depth and value (a null value kept is an empty value), and
// optionally two curves one orientation table. Updating the borehole
// information also takes the elevations of the file's depth datum and of the
// ground, and writes them into the "Elevation" entry; and it takes the
// file's depth range: the whole of it for a data file that held no depths,
// else the held range widened to take it. Depths in any length unit the file
// names go in as metres or feet, told; a unit not known stops the import.

#include "exchange/ULASReader.h"

class TQDDataModule;

class TLASWriter {
public:
    TLASWriter() = default;

    // The whole import; every option and both references set before.
    void Import();

    TLASReader *LasImp_Ref = nullptr;
    TQDDataModule *TheList_Ref = nullptr;
    bool UpdateBhInfo = true;
    bool IgnoreNullVals = false;
    bool ImportOrientation = false;
    int AzimuthIndex = -1;
    int InclinationIndex = -1;
    int OrientationDecimateInterval = 1;
    // The dip convention of the inclination curve (as the transfer options'
    // survey page counts them): 0 dips negatively from the horizontal (-90 =
    // straight down, Quendal's own), 90 positively from the vertical (0 =
    // straight down, the usual survey inclination), 180 positively from the
    // horizontal (+90 = straight down). The orientation table is converted to 0.
    int InclinationConvention = 90;

    // What the last Import did: items added, and whether Cancel stopped it.
    int ItemsAdded() const { return m_itemsAdded; }
    bool Cancelled() const { return m_cancelled; }
    // What reading the rows found that was not imported as the file has it,
    // then how the depths were taken into a data file of another unit;
    // Import shows it to the user.
    const QStringList &Warnings() const { return m_warnings; }

private:
    void UpdateBoreholeInfo();
    void AddHeaderEntries();
    // The depth unit and each curve's unit and description, kept in the data file.
    void AddUnits();
    void AddCurveTables(const TLASRows &rows, int rowCount);
    void BuildOrientationTable();
    // Shows the progress of row `row` of `rowCount` when its whole percentage
    // is new, and answers whether Cancel was pressed.
    bool StepAndCancelled(int row, int rowCount);

    int m_itemsAdded = 0;
    bool m_cancelled = false;
    QStringList m_warnings;
    // How the depths and elevations were taken where the file did not say
    // it plainly: told after what was left out.
    QStringList m_unitNotes;
    int m_percentShown = 0;
    // The text of the "Elevation" entry, from the borehole information.
    QString m_elevationEntry;
    bool m_heldDepths = false;  // the data file held depths before the import
};
