#pragma once
// Writes the tables of a data module as a LAS 2.0 file: a banner, the
// ~Version, ~Well, ~Curve, ~Parameter and ~Other sections, and a data block in
// which every chosen table becomes one column sampled on a regular depth grid.
// Point tables are resampled (nearest sample or straight-line interpolation)
// over the depths they were sampled at, never across a gap in their samples;
// interval and percentage tables give the value of the interval holding a row,
// an orientation table gives the azimuth and dip in force at a row.

#include "data/DataDefs.h"
#include "exchange/ULASReader.h"
#include "platform/Compat.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TQDDataModule;

// One output column. How Name and Group find the source table depends on the
// kind: point and interval tables by table and group name, a percentage
// column by its field Name in the table Group, a tadpole or fracture column by
// "<table>_<value>", an orientation pair by the table named in Group.
class TDataRec {
public:
    TDataRec(const QString &aName, const QString &aGroup, TQDData aKind);

    TQDData QDData = qdBase;
    QString Name;
    QString Group;
    bool Enabled = true;  // the wizard's choice; the writer ignores it
    int ColWidth = -1;    // characters of the column in the data block; -1 natural
};

// One header line of the ~Well ('W'), ~Curve ('C') or ~Parameter ('P') section.
class TMNEMRec {
public:
    // The mnemonic becomes an identifier in capitals; Section is the first
    // character of aSection in capitals.
    TMNEMRec(const QString &aMnemonic, const QString &aUnits, const QString &aData, const QString &aDescription,
             const QString &aSection);

    // The header line: data from column 13, the colon in column 42.
    QString LASFormat() const;

    QString Mnemonic;
    QString Units;
    QString Data;
    QString Description;
    QChar Section;
};

using TDataRecList = std::vector<std::unique_ptr<TDataRec>>;
using TMNEMRecList = std::vector<std::unique_ptr<TMNEMRec>>;

// A header line in the LAS layout: "MNEM.UNITS" padded to 12 characters, the
// data padded to column 41, then ":" and the description (longer parts push
// the rest along). Empty units are written as two blanks.
QString LASHeaderLine(const QString &mnemonic, const QString &units, const QString &data, const QString &description);

// The grid's mark of a cell without a value.
inline constexpr double LasNoValue = -1.7e308;
// More rows than this are refused before anything is allocated.
inline constexpr double LasMaxRows = 10'000'000;

class TLASExport {
public:
    TLASExport(const QString &AFilename, int DepthDecimals, int DataDecimals);
    TLASExport(const TLASExport &) = delete;
    TLASExport &operator=(const TLASExport &) = delete;

    // Builds the empty grid: Cols columns (the depth first) and one row per
    // step from StartDepth towards StopDepth, never past it. The depths are
    // written with as many decimals as LasDepthDecimals gives. Raises Exception
    // for a step that is not a positive number, fewer than one column, more
    // than LasMaxRows rows, no depth unit, or a NULL value that is not one
    // number (IsLasNullValue).
    void InitData(double StartDepth, double StopDepth, double Incr, const QString &NullSt, bool PosDepth, bool aEol,
                  const QString &DUnits, int Cols);

    // Resamples the columns of Curves (the depth first) from aList and writes
    // the file. Info gives the header lines; Closest picks the nearest sample
    // instead of interpolating. On failure the previous file of that name is
    // left as it was and Exception is raised.
    void ExportLas(const TQDDataModule &aList, const TDataRecList &Curves, const TMNEMRecList &Info, bool Closest);

    // Cell of the grid: column 0 holds the row depths in the data's own
    // coordinates, the others the values or LasNoValue.
    double Cell(int col, int row) const { return Output[size_t(col) * size_t(OutRowCnt) + size_t(row)]; }

    QString LASFilename;
    int DepthDecs = 4;
    int DataDecs = 4;
    double Start = 0;
    double Stop = 0;
    double Interval = 0;  // the absolute step
    QString NULLSTR;
    bool PosD = true;  // depths written as positive numbers, else as negative ones
    bool DOSEol = true;
    QString EOL;
    bool InputPos = false;  // Stop > Start: the rows run towards larger depths
    // The factor the depths of the grid are written with (LasDepthSign).
    double DepthSign = 1;
    QString Units;
    int ColCnt = 0;
    int OutRowCnt = 0;
    int OutCol = 1;
    // The grid by column, then row: ColCnt columns of OutRowCnt cells, one after the other.
    std::vector<double> Output;
    // The date of the banner line.
    QDate WrittenOn = QDate::currentDate();

private:
    double *column(size_t col) { return Output.data() + col * size_t(OutRowCnt); }
    const double *column(size_t col) const { return Output.data() + col * size_t(OutRowCnt); }
    void fillColumns(const TQDDataModule &aList, const TDataRecList &Curves, bool Closest);
    std::string headerText(const TQDDataModule &aList, const TDataRecList &Curves, const TMNEMRecList &Info) const;
    void writeFile(const std::string &header, const TDataRecList &Curves) const;
};

// Whether the survey of the orientation table is already among the point
// columns: one of them holds every station's azimuth at the station's depth,
// as a LAS import keeps the survey's curves beside the table it builds.
bool SurveyAmongColumns(const TQDDataModule &module, const TDataRecList &columns, const QString &orientationTable);

// Whether the data file counts its depths downwards as negative numbers: it
// holds depths below 0 and none above. A data file without depths leaves it
// to the grid: one with neither end above 0 counts that way.
bool DepthsCountedNegative(const TQDDataModule &module, double start, double stop);
// Whether a grid from start to stop has depths on both sides of 0.
bool LasGridCrossesZero(double start, double stop);
// The factor that turns a depth of the data into the depth the file writes:
// counted downwards as positive numbers when positive is set, else as
// negative ones. A data file counting its depths as negative numbers has a
// grid on the negative side of 0 turned for positive depths; a grid of it
// that crosses 0 keeps its signs then: turning it would put the depths above
// ground below it. Negative depths are the depths counted downwards turned.
double LasDepthSign(double start, double stop, bool countedNegative, bool positive);
// A depth of the grid as the file writes it.
double LasWrittenDepth(double depth, double sign);
// What the user is told of a grid across 0 written with the signs chosen:
// which side of 0 its depths below ground stand on. Empty where the choice
// says it all.
QString LasCrossingNote(double start, double stop, bool countedNegative, bool positive);
// The decimals depths are written with: those chosen, or more when the start
// or the step needs them for every depth to differ and read back as written
// (at most 9, as many as a depth is typed with).
int LasDepthDecimals(double start, double step, int chosen);
// A NULL value every reader takes as one token: a finite number without blanks.
bool IsLasNullValue(const QString &text);

// The depth of the grid's last row from start towards stop in steps of
// |step|: stop itself when the step divides the range, else the last depth
// short of it. The step must be a positive number.
double LasLastDepth(double start, double stop, double step);

// ---------------------------------------------------------------------------
// What a data module says about its own export grid
// ---------------------------------------------------------------------------

// The usual distance between neighbouring depths (taken in any order): the
// upper median of the distances between consecutive distinct depths, so a
// few gaps or uneven steps do not change it. 0 with fewer than two depths.
double SampleSpacing(std::vector<double> depths);

// The step at which the module's exportable tables were sampled: the finest
// own spacing of its point-shaped tables (point, tadpole, fracture) and the
// finest usual thickness of its interval-shaped ones (interval, percentage),
// to nine decimals. 0 when no table tells.
double DataDepthStep(const TQDDataModule &module);

// The borehole's name: the module's name, which is the path of the data file
// it came from (without the folder and the data file's extension) or the
// name the borehole has in a project database.
QString BoreholeWellName(const TQDDataModule &module);

// The ~Other text: the data module's comments as plain text, wrapped at 78
// characters at the last blank, every line followed by eol; empty when the
// comments hold 4 characters or fewer.
QString LasOtherLines(const QString &comments, const QString &eol);
