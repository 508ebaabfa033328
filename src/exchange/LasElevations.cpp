#include "exchange/LasElevations.h"

#include "data/QDDataModule.h"

#include <array>

namespace {

// The datums a well's elevations are given for, with the mnemonics files
// give their elevation under and the words LMF and DMF name them by.
struct TDatum {
    const char *Abbreviation;
    std::array<const char *, 4> Mnemonics;
    std::array<const char *, 2> Words;
};
constexpr std::array<TDatum, 3> kDatums = {{
    {"KB", {"EKB", "KB", "KBE", "ELEV_KB"}, {"KB", "KELLY"}},
    {"DF", {"EDF", "DF", "DFE", "ELEV_DF"}, {"DF", "DRILL"}},
    {"GL", {"EGL", "GL", "GLE", "ELEV_GL"}, {"GL", "GROUND"}},
}};
constexpr size_t kGround = 2;

// The mnemonics a well's coordinates are given under, easting first.
constexpr std::array<const char *, 4> kEastings = {"X", "XCOORD", "EAST", "EASTING"};
constexpr std::array<const char *, 4> kNorthings = {"Y", "YCOORD", "NORTH", "NORTHING"};

const TLASVar *Variable(const TLASReader &reader, const char *name)
{
    for (const auto &var : reader.WellIdent)
        if (SameText(var->Name, QLatin1String(name)))
            return var.get();
    return nullptr;
}

// "268.3 m": a value as the elevations are shown; the number alone when
// the unit is not known.
QString ValueInUnit(double value, TUnits unit)
{
    const QString word = DepthUnitWord(unit);
    return QString::number(value, 'g', 12) + (word.isEmpty() ? QString() : u' ' + word);
}

// One elevation of the file, read.
struct TRead {
    double Value = 0;  // in the imported depths' unit
    bool Found = false;
};

class TElevationReader {
public:
    TElevationReader(const TLASReader &reader, TUnits importedUnit, QStringList &problems, QStringList &notes)
        : m_reader(reader), m_importedUnit(importedUnit), m_problems(problems), m_notes(notes)
    {
    }

    // The first of the names the file gives; a value that cannot be taken is
    // a problem, and the names after it are not looked at.
    TRead First(const std::array<const char *, 4> &names) const
    {
        for (const char *name : names)
            if (const TLASVar *var = Variable(m_reader, name))
                return Take(*var);
        return {};
    }
    TRead Take(const TLASVar &var) const
    {
        double value = 0;
        if (!TryStrToFloat(var.Value.trimmed(), value, TFormatSettings::Invariant())) {
            m_problems << QStringLiteral("The elevation %1 \"%2\" is not a number: it was not taken.")
                              .arg(var.Name, var.Value.trimmed());
            return {};
        }
        const QString ownUnit = var.Units.trimmed();
        const double ownLength = LengthUnitMetres(ownUnit);
        if (!ownUnit.isEmpty() && ownLength == 0) {
            m_problems << QStringLiteral("The elevation %1 %2 is in \"%3\", which is not a length unit the import "
                                         "knows (m, cm, mm, km, ft or in): it was not taken.")
                              .arg(var.Name, var.Value.trimmed(), ownUnit);
            return {};
        }
        // Into the depths' unit in the file, then as the depths are imported.
        // Beside depths of no known unit a value stays as the file gives it.
        const double fileLength = m_reader.DepthUnitLength;
        const double inFileUnit = ownLength > 0 && fileLength > 0 ? value * ownLength / fileLength : value;
        const double factor = m_reader.ConvertDepths ? m_reader.DepthConversion : 1;
        const double imported = inFileUnit * factor;
        // A value without a unit is read in the depths' unit, a reading the
        // file does not state: said when it changes the number.
        if (ownUnit.isEmpty() && fileLength > 0 && factor != 1)
            m_notes << QStringLiteral("The elevation %1 %2 has no unit: it was taken in the depths' unit, %3, and "
                                      "imported as %4.")
                           .arg(var.Name, var.Value.trimmed(), m_reader.DepthUnitText,
                                ValueInUnit(imported, m_importedUnit));
        return {imported, true};
    }

private:
    const TLASReader &m_reader;
    TUnits m_importedUnit;
    QStringList &m_problems;
    QStringList &m_notes;
};

// The first coordinate of the names the file gives; a value that is no
// number is a problem, and the names after it are not looked at.
std::optional<double> Coordinate(const TLASReader &reader, const std::array<const char *, 4> &names,
                                 QStringList &problems)
{
    for (const char *name : names) {
        const TLASVar *var = Variable(reader, name);
        if (!var)
            continue;
        double value = 0;
        if (TryStrToFloat(var->Value.trimmed(), value, TFormatSettings::Invariant()))
            return value;
        problems << QStringLiteral("The coordinate %1 \"%2\" is not a number: it was not taken.")
                        .arg(var->Name, var->Value.trimmed());
        return std::nullopt;
    }
    return std::nullopt;
}

// The datum LMF or DMF names, the log's measuring point first.
std::optional<size_t> NamedDepthDatum(const TLASReader &reader)
{
    for (const char *reference : {"LMF", "DMF"}) {
        const TLASVar *measuredFrom = Variable(reader, reference);
        if (!measuredFrom)
            continue;
        const QString said = measuredFrom->Value.toUpper();
        for (size_t i = 0; i < kDatums.size(); ++i)
            for (const char *word : kDatums[i].Words)
                if (said.contains(QLatin1String(word)))
                    return i;
    }
    return std::nullopt;
}

}  // namespace

TLasElevations ReadLasElevations(const TLASReader &reader, TUnits importedUnit)
{
    TLasElevations result;
    const TElevationReader elevations(reader, importedUnit, result.Problems, result.Notes);
    std::array<TRead, kDatums.size()> read;
    QStringList shown;
    for (size_t i = 0; i < kDatums.size(); ++i) {
        read[i] = elevations.First(kDatums[i].Mnemonics);
        if (read[i].Found)
            shown << (QLatin1String(kDatums[i].Abbreviation) + u' ' + ValueInUnit(read[i].Value, importedUnit));
    }
    result.Shown = shown.join(QStringLiteral(", "));
    result.Easting = Coordinate(reader, kEastings, result.Problems);
    result.Northing = Coordinate(reader, kNorthings, result.Problems);
    if (read[kGround].Found)
        result.Ground = read[kGround].Value;

    // The depths count from the datum the file names, else from the one a
    // plain ELEV gives, else from the first datum given.
    if (const std::optional<size_t> named = NamedDepthDatum(reader); named && read[*named].Found) {
        result.DepthDatum = read[*named].Value;
        return result;
    }
    if (const TLASVar *elev = Variable(reader, "ELEV")) {
        if (const TRead plain = elevations.Take(*elev); plain.Found) {
            result.DepthDatum = plain.Value;
            return result;
        }
    }
    for (const TRead &datum : read)
        if (datum.Found) {
            result.DepthDatum = datum.Value;
            break;
        }
    return result;
}

std::vector<TMNEMRec> LasWellPlaceLines(const TQDDataModule &module, const QString &depthUnit)
{
    const auto number = [](double value) { return QString::number(value, 'g', 15); };
    std::vector<TMNEMRec> lines;
    if (module.Elevation != 0 || module.Collar != 0) {
        if (module.Elevation != module.Collar)
            lines.emplace_back(QStringLiteral("EKB"), depthUnit, number(module.Elevation),
                               QStringLiteral("Kelly Bushing Elevation"), QStringLiteral("P"));
        lines.emplace_back(QStringLiteral("EGL"), depthUnit, number(module.Collar),
                           QStringLiteral("Ground Level Elevation"), QStringLiteral("P"));
    }
    if (module.Easting != 0 || module.Northing != 0) {
        lines.emplace_back(QStringLiteral("X"), QString(), number(module.Easting),
                           QStringLiteral("X or East-West coordinate"), QStringLiteral("W"));
        lines.emplace_back(QStringLiteral("Y"), QString(), number(module.Northing),
                           QStringLiteral("Y or North South coordinate"), QStringLiteral("W"));
    }
    return lines;
}
