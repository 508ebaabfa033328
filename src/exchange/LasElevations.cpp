#include "exchange/LasElevations.h"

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

const TLASVar *Variable(const TLASReader &reader, const char *name)
{
    for (const auto &var : reader.WellIdent)
        if (SameText(var->Name, QLatin1String(name)))
            return var.get();
    return nullptr;
}

// The unit an elevation is given in: its own, or the depths' when it names none.
TUnits ElevationUnit(const QString &units, TUnits depthUnit)
{
    const QString unit = units.trimmed();
    if (unit.isEmpty())
        return depthUnit;
    if (SameText(unit, QLatin1String("F")))
        return tuFeet;
    return DepthUnitOfWord(unit);
}

// One elevation of the file, read.
struct TRead {
    double Value = 0;  // in the imported depths' unit
    bool Found = false;
};

class TElevationReader {
public:
    TElevationReader(const TLASReader &reader, QStringList &problems) : m_reader(reader), m_problems(problems) {}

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
        const TUnits unit = ElevationUnit(var.Units, m_reader.DepthUnit);
        if (unit == tuUnknown && !var.Units.trimmed().isEmpty()) {
            m_problems << QStringLiteral("The elevation %1 %2 is in \"%3\", neither m nor ft: it was not taken.")
                              .arg(var.Name, var.Value.trimmed(), var.Units.trimmed());
            return {};
        }
        // An elevation in feet beside depths in metres, or the other way round.
        if (unit == tuFeet && m_reader.DepthUnit == tuMeters)
            value *= 0.3048;
        else if (unit == tuMeters && m_reader.DepthUnit == tuFeet)
            value /= 0.3048;
        return {m_reader.ConvertDepths ? value * m_reader.DepthConversion : value, true};
    }

private:
    const TLASReader &m_reader;
    QStringList &m_problems;
};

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
    const TElevationReader elevations(reader, result.Problems);
    std::array<TRead, kDatums.size()> read;
    QStringList shown;
    const QString unitWord = DepthUnitWord(importedUnit);
    for (size_t i = 0; i < kDatums.size(); ++i) {
        read[i] = elevations.First(kDatums[i].Mnemonics);
        if (read[i].Found)
            shown << (QLatin1String(kDatums[i].Abbreviation) + u' ' + QString::number(read[i].Value, 'g', 12) +
                      (unitWord.isEmpty() ? QString() : u' ' + unitWord));
    }
    result.Shown = shown.join(QStringLiteral(", "));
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
