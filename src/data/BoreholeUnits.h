#pragma once
// What a data file says about its units: the unit of the borehole's depths and
// each column's unit and description. The data file format has no place of
// its own for them, so they are kept as borehole-information entries: every
// reader of the format reads them as plain entries, and a file without them
// still reads (its depth unit is then unknown, its columns without units).
// A unit is only ever read from the entry made for it, never from other text.

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

class TQDDataModule;

// The unit of a borehole's depths.
enum TUnits { tuFeet, tuMeters, tuUnknown };

// The entry that holds the depth unit: its group and name.
inline const QString kDepthUnitGroup = QStringLiteral("Borehole");
inline const QString kDepthUnitEntry = QStringLiteral("Depth Unit");
// The group of the entries that hold the columns' units and descriptions,
// named "<column> Unit" and "<column> Description".
inline const QString kColumnInfoGroup = QStringLiteral("Curve Information");

// The word the entry holds for a unit: "m", "ft", empty for tuUnknown.
QString DepthUnitWord(TUnits unit);
// The unit a whole word names ("m", "metres", "meters", "ft", "feet", any
// case, blanks around ignored); tuUnknown for anything else.
TUnits DepthUnitOfWord(const QString &word);

// The metres in one of the length unit a word names: m, cm, mm, km, ft, the
// US survey foot and in with their usual spellings and plurals, any case,
// blanks and a closing full stop around ignored. 0 for a word that names no
// length unit known here (also an empty one).
double LengthUnitMetres(const QString &word);
// The metres in one of a depth unit; 0 for tuUnknown.
double DepthUnitMetres(TUnits unit);
// The depth unit whose length is the one given (within rounding); tuUnknown
// for any other length.
TUnits DepthUnitOfMetres(double metres);

// The borehole's depth unit; tuUnknown when the module holds no entry for it
// or the entry names no unit.
TUnits ModuleDepthUnit(const TQDDataModule &module);
// Writes the entry; tuUnknown removes it.
void SetModuleDepthUnit(TQDDataModule &module, TUnits unit);

// The unit and description of a column (a point or interval table, a field
// of a percentage table), as a log file names them.
struct TColumnInfo {
    QString Unit;
    QString Description;
    bool operator==(const TColumnInfo &) const = default;
};
TColumnInfo ModuleColumnInfo(const TQDDataModule &module, const QString &column);
// Writes both entries; an empty text removes its entry.
void SetModuleColumnInfo(TQDDataModule &module, const QString &column, const TColumnInfo &info);
// Writes the entries of many columns at once, in time proportional to their
// number; the same as SetModuleColumnInfo for each in turn.
void SetModuleColumnInfos(TQDDataModule &module, const std::vector<std::pair<QString, TColumnInfo>> &columns);

// The units and descriptions of all columns, read in one pass over the
// entries, for callers that look up many columns: Find gives what
// ModuleColumnInfo gives, in constant time. It holds copies, so it does not
// follow later changes to the module.
class TColumnInfoTable {
public:
    explicit TColumnInfoTable(const TQDDataModule &module);
    TColumnInfo Find(const QString &column) const;

private:
    QHash<QString, QString> m_texts;  // entry name folded for case -> text
};
