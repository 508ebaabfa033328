#include "exchange/ULASExport.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "platform/XmlDoc.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Depths closer than this count as the same depth.
constexpr double DepthTolerance = 1e-7;
// A step between neighbouring samples wider than this many times the table's
// own spacing is a gap in the data. Regular data has no step between one and
// two spacings (a missing sample doubles it); the half spacing of leeway keeps
// the uneven steps of irregularly sampled data from counting as gaps.
constexpr double GapFactor = 1.5;
// The ~Other text is wrapped at this many characters.
constexpr int OtherLineWidth = 78;
// Decimals beyond this are written as this many (a number has no more to give).
constexpr int MaxDecimals = 100;

const QString RuleLine = QLatin1Char('#') + QString(77, u'-');
const QString SectionDashes =
    QStringLiteral("#----------     ------------              ------------------------------");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

double numberOf(const TFloatValue &value)
{
    return value.IsReal() ? value.Value() : LasNoValue;
}

// ---------------------------------------------------------------------------
// Where a column's values come from
// ---------------------------------------------------------------------------

enum class TColumnShape { None, Point, Interval, Orientation };

// A value of an item of the source table; field picks it where the table has several.
using TValueOf = double (*)(const TBaseData &item, int field);

struct TColumnSource {
    TColumnShape Shape = TColumnShape::None;
    const TBaseDataList *List = nullptr;
    TValueOf ValueOf = nullptr;
    int Field = 0;
};

double pointValue(const TBaseData &item, int)
{
    return numberOf(static_cast<const TPointData &>(item).Value);
}
double intervalValue(const TBaseData &item, int)
{
    return numberOf(static_cast<const TIntervalData &>(item).Value);
}
double percentValue(const TBaseData &item, int field)
{
    const TRow &values = static_cast<const TPercentData &>(item).Values;
    return field < values.Count() ? numberOf(values[field]) : LasNoValue;
}

// The value indexes of tadpole and fracture columns, by the text after "<table>_".
struct TStructureValue {
    const char *Rest;
    int Index;
};
constexpr TStructureValue StructureValues[] = {{"Depth", 0}, {"Azimuth", 1}, {"Dip", 2},     {"Color", 3},
                                               {"Value", 4}, {"Radius", 4},  {"Aperture", 5}};

double tadpoleValue(const TBaseData &item, int field)
{
    const auto &tadpole = static_cast<const TTadpoleData &>(item);
    switch (field) {
    case 1:
        return numberOf(tadpole.Azimuth);
    case 2:
        return numberOf(tadpole.Dip);
    case 3:
        return double(tadpole.Color);
    case 4:
        return numberOf(tadpole.Value);
    default:
        return numberOf(tadpole.Depth);
    }
}

double fractureValue(const TBaseData &item, int field)
{
    const auto &fracture = static_cast<const TFractureData &>(item);
    switch (field) {
    case 4:
        return numberOf(fracture.Radius);
    case 5:
        return numberOf(fracture.Aperture());
    default:
        return tadpoleValue(item, field);
    }
}

int structureField(const QString &rest)
{
    for (const TStructureValue &entry : StructureValues)
        if (sameName(rest, QLatin1String(entry.Rest)))
            return entry.Index;
    throw Exception(QStringLiteral("Invalid curve \"") + rest + QStringLiteral("\"."));
}

// The tables of a module by what a column names of them, built in one pass,
// so that a column's table is found in constant time however many tables and
// columns there are. Of tables a column could name twice the first in the
// module feeds it (a second one would only overfill the grid).
class TSourceIndex {
public:
    explicit TSourceIndex(const TQDDataModule &module)
    {
        for (int i = 0; i < module.Count(); ++i) {
            const TBaseDataList *list = module.Items(i);
            const TQDData kind = list->TableType();
            switch (kind) {
            case qdPoint:
                if (dynamic_cast<const TPointDataList *>(list))
                    note(key(kind, list->TableName, list->GroupName), list, 0);
                break;
            case qdInterval:
                if (dynamic_cast<const TIntervalDataList *>(list))
                    note(key(kind, list->TableName, list->GroupName), list, 0);
                break;
            case qdPercentage:
                if (const auto *percent = dynamic_cast<const TPercentDataList *>(list))
                    for (int field = 0; field < percent->Fields.size(); ++field)
                        note(key(kind, list->TableName, percent->Fields[field]), list, field);
                break;
            case qdTadpole:
                if (dynamic_cast<const TTadpoleDataList *>(list))
                    note(key(kind, list->TableName), list, i);
                break;
            case qdFracture:
                if (dynamic_cast<const TFractureDataList *>(list))
                    note(key(kind, list->TableName), list, i);
                break;
            case qdOrientation:
                if (dynamic_cast<const TOrientationDataList *>(list))
                    note(key(kind, list->TableName), list, 0);
                break;
            default:
                break;
            }
        }
    }

    TColumnSource Find(const TDataRec &rec) const
    {
        if (!TQDDataSet{qdPoint, qdInterval, qdPercentage, qdTadpole, qdFracture, qdOrientation}.Contains(rec.QDData))
            throw Exception(QStringLiteral("Invalid data type ") + DataTypeName(rec.QDData));
        switch (rec.QDData) {
        case qdPoint:
            if (const TFound *found = find(key(rec.QDData, rec.Name, rec.Group)))
                return {TColumnShape::Point, found->List, pointValue, 0};
            break;
        case qdInterval:
            if (const TFound *found = find(key(rec.QDData, rec.Name, rec.Group)))
                return {TColumnShape::Interval, found->List, intervalValue, 0};
            break;
        case qdPercentage:
            if (const TFound *found = find(key(rec.QDData, rec.Group, rec.Name)))
                return {TColumnShape::Interval, found->List, percentValue, found->Field};
            break;
        case qdTadpole:
        case qdFracture: {
            // "<table>_<value>": the first table of the module whose name and
            // a "_" begin the column's name.
            const TFound *first = nullptr;
            qsizetype restAt = 0;
            for (qsizetype at = rec.Name.indexOf(u'_'); at >= 0; at = rec.Name.indexOf(u'_', at + 1))
                if (const TFound *found = find(key(rec.QDData, rec.Name.left(at)));
                    found && (!first || found->Field < first->Field)) {
                    first = found;
                    restAt = at + 1;
                }
            if (first)
                return {TColumnShape::Point, first->List, rec.QDData == qdTadpole ? tadpoleValue : fractureValue,
                        structureField(rec.Name.mid(restAt, 99))};
            break;
        }
        case qdOrientation:
            if (const TFound *found = find(key(rec.QDData, rec.Group)))
                return {TColumnShape::Orientation, found->List, nullptr, 0};
            break;
        default:
            break;
        }
        return {};
    }

private:
    struct TFound {
        const TBaseDataList *List;
        int Field;  // a percentage field; for tadpoles and fractures the table's place in the module
    };
    static QString key(TQDData kind, const QString &name, const QString &second = QString())
    {
        return QString::number(int(kind)) + u'\n' + name.toCaseFolded() + u'\n' + second.toCaseFolded();
    }
    void note(const QString &key, const TBaseDataList *list, int field)
    {
        if (!m_found.contains(key))
            m_found.insert(key, TFound{list, field});
    }
    const TFound *find(const QString &key) const
    {
        const auto found = m_found.constFind(key);
        return found == m_found.constEnd() ? nullptr : &*found;
    }

    QHash<QString, TFound> m_found;
};

// ---------------------------------------------------------------------------
// Resampling. Depths are handled "along the grid": the depth times the
// grid's direction, so the rows always run towards larger values whichever way
// the grid runs and whatever the sign of the data file's depths.
// ---------------------------------------------------------------------------

// The rows of a grid from start towards stop in steps of interval, never past
// stop; a range a hair short of a whole number of steps still reaches stop.
double gridRows(double start, double stop, double interval)
{
    return std::floor(std::fabs(stop - start) / interval + 1e-9) + 1;
}

// The depth of a row, each from start itself so no error piles up over many
// rows; a last row within rounding of stop is stop.
double rowDepth(double start, double stop, double interval, double row)
{
    const double direction = stop < start ? -1 : 1;
    const double depth = start + direction * row * interval;
    return std::fabs(depth - stop) <= interval * 1e-9 ? stop : depth;
}

struct TPointSample {
    double At;
    double Value;
};

struct TGrid {
    double First;  // the first row along the grid
    double Step;   // the absolute step
    int Rows;
    double Direction;      // +1 or -1
    const double *Depths;  // the row depths themselves

    double rowAt(int row) const { return Direction * Depths[row]; }
};

// Samples ordered along the grid; samples of equal depth keep their table order.
template <class TSample>
void orderAlong(std::vector<TSample> &samples)
{
    auto before = [](const TSample &a, const TSample &b) { return a.At < b.At; };
    if (!std::is_sorted(samples.begin(), samples.end(), before))
        std::stable_sort(samples.begin(), samples.end(), before);
}

// The samples of a table into a buffer that serves every column in turn.
void pointSamples(const TColumnSource &source, double direction, std::vector<TPointSample> &samples)
{
    samples.clear();
    samples.reserve(size_t(source.List->Count()));
    for (const TBaseData *item : *source.List) {
        const TFloatValue &depth = static_cast<const TPointBaseData *>(item)->Depth;
        if (depth.IsReal())
            samples.push_back({direction * depth.Value(), source.ValueOf(*item, source.Field)});
    }
    orderAlong(samples);
}

// The widest step between neighbouring samples (ordered along the grid)
// that is not a gap: GapFactor times their usual step (SampleSpacing), found
// in the buffer `steps` that serves every column in turn.
double widestStep(const std::vector<TPointSample> &samples, std::vector<double> &steps)
{
    double least = INFINITY, most = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (const double step = samples[i].At - samples[i - 1].At; step > DepthTolerance) {
            least = std::min(least, step);
            most = std::max(most, step);
        }
    if (!(most > 0))
        return INFINITY;
    // Regularly sampled data, the usual case, has its usual step at once:
    // every step lies within rounding of it, and none need be kept.
    double spacing = most;
    if (most - least > most * 1e-9) {
        steps.clear();
        for (size_t i = 1; i < samples.size(); ++i)
            if (const double step = samples[i].At - samples[i - 1].At; step > DepthTolerance)
                steps.push_back(step);
        const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
        std::nth_element(steps.begin(), middle, steps.end());
        spacing = *middle;
    }
    return GapFactor * spacing + DepthTolerance;
}

// Rows above the first sample and below the last one get no value: a log says
// nothing about depths it was not run over. Nor do rows inside a gap between
// two samples, or beside a sample without a value: what lies there was not
// measured either.
void fillPointColumn(double *cells, const TGrid &grid, const std::vector<TPointSample> &samples,
                     std::vector<double> &steps, bool closest)
{
    size_t k = 0;
    const size_t count = samples.size();
    const double widest = widestStep(samples, steps);
    for (int row = 0; row < grid.Rows; ++row) {
        const double x = grid.rowAt(row);
        while (k < count && samples[k].At < x - DepthTolerance)
            ++k;
        double &cell = cells[row];
        if (k == count)
            continue;
        const TPointSample &next = samples[k];
        if (std::fabs(x - next.At) <= DepthTolerance) {
            cell = next.Value;
            continue;
        }
        if (k == 0)
            continue;
        const TPointSample &previous = samples[k - 1];
        if (next.At - previous.At > widest)
            continue;
        // A sample without a value is a gap of its own: the rows beside it
        // were not measured either, whichever way the table is resampled.
        if (previous.Value == LasNoValue || next.Value == LasNoValue)
            continue;
        const double toPrevious = x - previous.At;
        const double toNext = next.At - x;
        if (closest)
            cell = toPrevious < toNext ? previous.Value : next.Value;
        else {
            const double span = toPrevious + toNext;
            cell = previous.Value * (1 - toPrevious / span) + next.Value * (1 - toNext / span);
        }
    }
}

// Each row takes the value of the first interval of the table holding it.
void fillIntervalColumn(double *cells, const TGrid &grid, const TColumnSource &source)
{
    std::vector<char> taken(size_t(grid.Rows), 0);
    for (const TBaseData *item : *source.List) {
        const auto &line = static_cast<const TLineData &>(*item);
        if (!line.Top.IsReal() || !line.Base.IsReal())
            continue;
        const double top = grid.Direction * line.Top.Value(), base = grid.Direction * line.Base.Value();
        const double low = std::min(top, base) - DepthTolerance, high = std::max(top, base) + DepthTolerance;
        // The rows that can lie inside, one more on each side for rounding.
        const double firstRow = std::ceil((low - grid.First) / grid.Step) - 1;
        const double lastRow = std::floor((high - grid.First) / grid.Step) + 1;
        if (lastRow < 0 || firstRow >= grid.Rows)
            continue;
        const int from = int(std::max(0.0, firstRow));
        const int to = int(std::min(double(grid.Rows - 1), lastRow));
        const double value = source.ValueOf(*item, source.Field);
        for (int row = from; row <= to; ++row) {
            const double x = grid.rowAt(row);
            if (!taken[size_t(row)] && x >= low && x <= high) {
                taken[size_t(row)] = 1;
                cells[row] = value;
            }
        }
    }
}

struct TOrientationSample {
    double At;
    double Azimuth;
    double Dip;
};

// Every row takes the azimuth and dip of the last station at or above it;
// rows above the first station take the first station's.
void fillOrientationColumns(double *azimuths, double *dips, const TGrid &grid, const TBaseDataList &list)
{
    std::vector<TOrientationSample> stations;
    for (const TBaseData *item : list) {
        const auto &orientation = static_cast<const TOrientationData &>(*item);
        if (orientation.Depth.IsReal())
            stations.push_back(
                {grid.Direction * orientation.Depth.Value(), numberOf(orientation.Azimuth), numberOf(orientation.Dip)});
    }
    if (stations.empty())
        return;
    orderAlong(stations);
    size_t k = 0;
    TOrientationSample current = stations.front();
    for (int row = 0; row < grid.Rows; ++row) {
        const double x = grid.rowAt(row);
        while (k < stations.size() && x >= stations[k].At - DepthTolerance)
            current = stations[k++];
        azimuths[row] = current.Azimuth;
        dips[row] = current.Dip;
    }
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// Bytes a value may take in the data block beyond its width: the blank
// before it and the longest text formatFixed gives.
constexpr size_t ValueRoom = 1 + 400;

// One blank, then the text right-aligned in width characters (never cut); a
// width below 1 writes it at its natural length. Returns the end.
char *putPadded(char *cursor, const char *text, size_t length, int width)
{
    *cursor++ = ' ';
    if (width > 0 && size_t(width) > length) {
        std::memset(cursor, ' ', size_t(width) - length);
        cursor += size_t(width) - length;
    }
    std::memcpy(cursor, text, length);
    return cursor + length;
}

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// The value with `decimals` decimals, exactly rounded (half to even on the
// exact binary value), as "%.*f" writes it. Most values take a short way
// through one integer; where that integer might be off by one, the general
// conversion decides.
size_t formatFixed(char *text, size_t size, double value, int decimals)
{
    if (decimals < int(std::size(PowersOfTen)) && std::fabs(value) < 1e9) {
        const double scale = PowersOfTen[decimals];
        const double rounded = std::nearbyint(value * scale);
        // The exact distance of the scaled value from that integer.
        const double residue = std::fma(value, scale, -rounded);
        if (std::fabs(residue) < 0.5 - 1e-6) {
            // The digits, last first, two at a time.
            char digits[24];
            char *first = digits + sizeof digits;
            uint64_t n = uint64_t(std::fabs(rounded));
            while (n >= 100) {
                first -= 2;
                std::memcpy(first, DigitPairs + 2 * (n % 100), 2);
                n /= 100;
            }
            if (n >= 10) {
                first -= 2;
                std::memcpy(first, DigitPairs + 2 * n, 2);
            } else {
                *--first = char('0' + n);
            }
            while (digits + sizeof digits - first <= decimals)
                *--first = '0';
            const size_t whole = size_t(digits + sizeof digits - first) - size_t(decimals);
            char *p = text;
            if (std::signbit(value))
                *p++ = '-';
            std::memcpy(p, first, whole);
            p += whole;
            if (decimals > 0) {
                *p++ = '.';
                std::memcpy(p, first + whole, size_t(decimals));
                p += decimals;
            }
            return size_t(p - text);
        }
    }
    return size_t(std::to_chars(text, text + size, value, std::chars_format::fixed, decimals).ptr - text);
}

// Two digits of n (below 100) in front of p.
inline char *putPair(char *p, uint64_t n)
{
    p -= 2;
    p[0] = DigitPairs[2 * n];
    p[1] = DigitPairs[2 * n + 1];
    return p;
}

// The whole number nearest to x, ties to even, as std::nearbyint gives it
// in the usual rounding mode: below 2^52, adding and taking away 2^52 leaves
// no fraction; from there on every double is whole. Without the library
// call, which the value of every cell would otherwise pay for.
inline double nearestWhole(double x)
{
    constexpr double shift = 4503599627370496.0;  // 2^52
    if (!(std::fabs(x) < shift))
        return x;
    return x >= 0 ? (x + shift) - shift : (x - shift) + shift;
}

// What a * b lost in its rounding to `product` (product = a * b rounded), by
// Dekker's splitting into halves whose products are exact: std::fma's result
// without its library call.
inline double productError(double a, double b, double product)
{
    constexpr double split = 134217729.0;  // 2^27 + 1
    const double ca = split * a;
    const double cb = split * b;
    const double aHigh = ca - (ca - a);
    const double aLow = a - aHigh;
    const double bHigh = cb - (cb - b);
    const double bLow = b - bHigh;
    return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

// The number of decimal digits of n (1 for 0).
inline int decimalDigits(uint64_t n)
{
    static constexpr uint64_t Powers[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL,
                                          10000000000000000000ULL};
    // log10(2) is about 1233 / 4096: the estimate is the count or one less.
    const int estimate = (int(std::bit_width(n | 1)) * 1233) >> 12;
    return estimate + 1 - int(n < Powers[estimate]);
}

// " %*.*f" written at cursor (at most ValueRoom bytes beyond the width);
// returns the end. The usual values (up to 9 decimals, below 1e9 and not
// within rounding of a tie) are written in place, right to left from where
// their length says they end; the others take formatFixed.
char *putFixed(char *cursor, double value, int width, int decimals)
{
    if (decimals < int(std::size(PowersOfTen)) && std::fabs(value) < 1e9) {
        const double scale = PowersOfTen[decimals];
        const double product = value * scale;
        const double rounded = nearestWhole(product);
        // The exact distance of the scaled value from that integer (the
        // difference of two doubles this close is exact).
        const double residue = (product - rounded) + productError(value, scale, product);
        if (std::fabs(residue) < 0.5 - 1e-6) {
            uint64_t n = uint64_t(std::fabs(rounded));
            // The digits before the point (at least "0"), the point and the decimals.
            const int length =
                int(std::signbit(value)) + std::max(decimalDigits(n) - decimals, 1) + (decimals > 0 ? decimals + 1 : 0);
            *cursor++ = ' ';
            for (int pad = width - length; pad > 0; --pad)
                *cursor++ = ' ';
            char *const end = cursor + length;
            char *p = end;
            int left = decimals;
            for (; left >= 2; left -= 2, n /= 100)
                p = putPair(p, n % 100);
            if (left == 1) {
                *--p = char('0' + n % 10);
                n /= 10;
            }
            if (decimals > 0)
                *--p = '.';
            while (n >= 100) {
                p = putPair(p, n % 100);
                n /= 100;
            }
            p = n >= 10 ? putPair(p, n) : (*--p = char('0' + n), p);
            if (std::signbit(value))
                *--p = '-';
            return end;
        }
    }
    char text[400];
    return putPadded(cursor, text, formatFixed(text, sizeof text, value, decimals), width);
}

QString padLeft(const QString &text, int width)
{
    return PadStr(text, width, true, u' ');
}

void appendSection(QStringList &lines, const QString &title, const QString &columns, const TMNEMRecList &info,
                   QChar section, bool always)
{
    const bool any = std::any_of(info.begin(), info.end(), [&](const auto &rec) { return rec->Section == section; });
    if (!any && !always)
        return;
    lines << RuleLine << title << columns << SectionDashes;
    for (const auto &rec : info)
        if (rec->Section == section)
            lines << rec->LASFormat();
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

TDataRec::TDataRec(const QString &aName, const QString &aGroup, TQDData aKind)
    : QDData(aKind), Name(aName), Group(aGroup)
{
}

TMNEMRec::TMNEMRec(const QString &aMnemonic, const QString &aUnits, const QString &aData, const QString &aDescription,
                   const QString &aSection)
    : Mnemonic(MakeIdentifier(aMnemonic).toUpper()), Units(aUnits), Data(aData), Description(aDescription),
      Section(aSection.isEmpty() ? QChar() : aSection.at(0).toUpper())
{
}

QString TMNEMRec::LASFormat() const
{
    return LASHeaderLine(Mnemonic, Units, Data, Description);
}

QString LASHeaderLine(const QString &mnemonic, const QString &units, const QString &data, const QString &description)
{
    QString unitText = units.trimmed();
    if (unitText.isEmpty())
        unitText = QStringLiteral("  ");
    QString line = PadStr(MakeIdentifier(mnemonic).toUpper(), 4, false, u' ') + u'.' + unitText + u' ';
    line = PadStr(line, 12, false, u' ') + data;
    return PadStr(line, 41, false, u' ') + u':' + description;
}

QString LasOtherLines(const QString &comments, const QString &eol)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString text = comments;
    text.replace(lineBreak, QStringLiteral("\r\n"));
    text = XmlUnescape(text.trimmed());
    if (text.size() <= 4)
        return {};

    // Line breaks of the text end lines too, written with the file's own line end.
    QString out;
    QString buffer;
    qsizetype lastBlank = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += buffer + eol;
            buffer.clear();
            lastBlank = -1;
            continue;
        }
        if (buffer.size() >= OtherLineWidth) {
            if (lastBlank >= 0) {
                out += buffer.left(lastBlank) + eol;
                buffer = buffer.mid(lastBlank + 1);
            } else {
                // A run without a blank is cut where the line is full.
                out += buffer + eol;
                buffer.clear();
            }
            lastBlank = -1;
        }
        buffer += ch;
        if (ch == u' ')
            lastBlank = buffer.size() - 1;
    }
    if (!buffer.isEmpty())
        out += buffer + eol;
    return out;
}

// ---------------------------------------------------------------------------
// The writer
// ---------------------------------------------------------------------------

TLASExport::TLASExport(const QString &AFilename, int DepthDecimals, int DataDecimals)
    : LASFilename(AFilename), DepthDecs(std::clamp(DepthDecimals, 0, MaxDecimals)),
      DataDecs(std::clamp(DataDecimals, 0, MaxDecimals))
{
}

void TLASExport::InitData(double StartDepth, double StopDepth, double Incr, const QString &NullSt, bool PosDepth,
                          bool aEol, const QString &DUnits, int Cols)
{
    Interval = std::fabs(Incr);
    if (!(Interval > 0) || !std::isfinite(Interval) || !std::isfinite(StartDepth) || !std::isfinite(StopDepth))
        throw Exception(QStringLiteral("Enter a valid starting and stopping depth and step interval."));
    if (Cols < 1)
        throw Exception(QStringLiteral("A LAS file needs at least the depth column."));
    if (DUnits.trimmed().isEmpty())
        throw Exception(QStringLiteral("The unit of the depths is not known: choose the unit to write."));
    if (!IsLasNullValue(NullSt))
        throw Exception(QStringLiteral("The NULL value \"%1\" is not a number: every row must hold one value "
                                       "for each curve, so a missing value needs a number to stand for it.")
                            .arg(NullSt));
    const double rows = gridRows(StartDepth, StopDepth, Interval);
    if (!(rows <= LasMaxRows))
        throw Exception(QStringLiteral("The depth range and step would give more than 10,000,000 rows."));

    Start = StartDepth;
    Stop = StopDepth;
    DepthDecs = LasDepthDecimals(Start, Interval, DepthDecs);
    InputPos = Stop > Start;
    NULLSTR = NullSt;
    PosD = PosDepth;
    DOSEol = aEol;
    EOL = DOSEol ? QStringLiteral("\r\n") : QStringLiteral("\n");
    Units = DUnits;
    ColCnt = Cols;
    OutRowCnt = int(rows);
    OutCol = 1;

    Output.assign(size_t(ColCnt) * size_t(OutRowCnt), LasNoValue);
    double *depths = column(0);
    for (int row = 0; row < OutRowCnt; ++row)
        depths[row] = rowDepth(Start, Stop, Interval, row);
}

void TLASExport::fillColumns(const TQDDataModule &aList, const TDataRecList &Curves, bool Closest)
{
    const double direction = Stop < Start ? -1 : 1;
    const TGrid grid{direction * Start, Interval, OutRowCnt, direction, column(0)};
    std::vector<TPointSample> samples;
    std::vector<double> steps;
    const TSourceIndex sources(aList);
    for (size_t i = 1; i < Curves.size(); ++i) {
        OutCol = int(i);
        const TColumnSource source = sources.Find(*Curves[i]);
        switch (source.Shape) {
        case TColumnShape::Point:
            pointSamples(source, direction, samples);
            fillPointColumn(column(i), grid, samples, steps, Closest);
            break;
        case TColumnShape::Interval:
            fillIntervalColumn(column(i), grid, source);
            break;
        case TColumnShape::Orientation:
            // The pair is the last of the list: azimuth here, dip in the next column.
            if (i + 1 < Curves.size())
                fillOrientationColumns(column(i), column(i + 1), grid, *source.List);
            OutCol = int(Curves.size());
            return;
        case TColumnShape::None:
            break;
        }
    }
    OutCol = int(Curves.size());
}

std::string TLASExport::headerText(const TQDDataModule &aList, const TDataRecList &Curves,
                                   const TMNEMRecList &Info) const
{
    QStringList lines;
    lines << RuleLine << QStringLiteral("# LAS 2.0 file written by Quendal 8 on ") + WrittenOn.toString(Qt::ISODate)
          << RuleLine << QStringLiteral("~Version Information")
          << LASHeaderLine(QStringLiteral("VERS"), {}, QStringLiteral("2.0"),
                           QStringLiteral("CWLS Log ASCII Standard (LAS) - Version 2.0"))
          << LASHeaderLine(QStringLiteral("WRAP"), {}, QStringLiteral("NO"), QStringLiteral("One line per depth step"));
    appendSection(lines, QStringLiteral("~Well Information Block"),
                  QStringLiteral("#MNEM.UNIT        DATA TYPE               Information"), Info, u'W', true);
    appendSection(lines, QStringLiteral("~Curve Information Block"),
                  QStringLiteral("#MNEM.UNIT         API Code               Curve Description"), Info, u'C', false);
    appendSection(lines, QStringLiteral("~Parameter Information Block"),
                  QStringLiteral("#MNEM.UNIT            Value               Description"), Info, u'P', false);

    QString text = JoinLines(lines, EOL);
    const QString other = LasOtherLines(aList.Comments, EOL);
    if (!other.isEmpty())
        text += RuleLine + EOL + QStringLiteral("~Other Information Block") + EOL + other + RuleLine + EOL;

    const TDataRec &depth = *Curves.front();
    QString titles = u'#' + padLeft(depth.Name, depth.ColWidth - 1);
    QString dashes = QStringLiteral("# ") + QString(std::max(0, depth.ColWidth - 2), u'-');
    for (size_t i = 1; i < Curves.size(); ++i) {
        titles += u' ' + padLeft(Curves[i]->Name, Curves[i]->ColWidth - 1);
        dashes += u' ' + QString(std::max(0, Curves[i]->ColWidth - 1), u'-');
    }
    text += JoinLines({RuleLine, titles, dashes, QStringLiteral("~ASCII Data Block")}, EOL);
    return EncodeWindows1252(text).toStdString();
}

void TLASExport::writeFile(const std::string &header, const TDataRecList &Curves) const
{
    std::optional<AtomicFileWriter> created;
    try {
        created.emplace(LASFilename);
    } catch (const EFileWriteError &e) {
        throw Exception(
            QStringLiteral("Cannot create the LAS file %1: %2").arg(LASFilename, SysErrorMessage(e.SystemError())));
    }
    AtomicFileWriter &file = *created;
    auto failed = [this](const EFileWriteError &e) {
        return Exception(
            QStringLiteral("Cannot write the LAS file %1: %2").arg(LASFilename, SysErrorMessage(e.SystemError())));
    };

    const std::string eol = EOL.toStdString();
    const std::string nullText = EncodeWindows1252(NULLSTR).toStdString();
    std::vector<int> widths;
    for (const auto &rec : Curves)
        widths.push_back(rec->ColWidth - 1);

    // Rows are written into one block, which goes to the file whenever it
    // holds FlushSize bytes; the block has room for one more row beyond that.
    constexpr size_t FlushSize = size_t(1) << 20;
    size_t rowRoom = eol.size();
    for (const int width : widths)
        rowRoom += size_t(std::max(width, 0)) + std::max(ValueRoom, nullText.size() + 1);
    const std::unique_ptr<char[]> block(new char[FlushSize + rowRoom]);
    char *cursor = block.get();
    auto write = [&](const char *data, size_t size) {
        try {
            file.write(data, qint64(size));
        } catch (const EFileWriteError &e) {
            throw failed(e);
        }
    };
    write(header.data(), header.size());
    const double *depths = column(0);
    for (int row = 0; row < OutRowCnt; ++row) {
        cursor = putFixed(cursor, LasWrittenDepth(depths[row], DepthSign), widths[0], DepthDecs);
        for (size_t col = 1; col < Curves.size(); ++col) {
            const double value = column(col)[row];
            if (value == LasNoValue)
                cursor = putPadded(cursor, nullText.data(), nullText.size(), widths[col]);
            else
                cursor = putFixed(cursor, value, widths[col], DataDecs);
        }
        std::memcpy(cursor, eol.data(), eol.size());
        cursor += eol.size();
        if (size_t(cursor - block.get()) >= FlushSize) {
            write(block.get(), size_t(cursor - block.get()));
            cursor = block.get();
        }
    }
    write(block.get(), size_t(cursor - block.get()));
    try {
        file.commit();
    } catch (const EFileWriteError &e) {
        throw failed(e);
    }
}

void TLASExport::ExportLas(const TQDDataModule &aList, const TDataRecList &Curves, const TMNEMRecList &Info,
                           bool Closest)
{
    if (Output.empty() || int(Curves.size()) != ColCnt)
        throw Exception(QStringLiteral("The curves to export do not match the columns of the depth grid."));
    DepthSign = LasDepthSign(Start, Stop, DepthsCountedNegative(aList, Start, Stop), PosD);
    fillColumns(aList, Curves, Closest);
    writeFile(headerText(aList, Curves, Info), Curves);
}

bool SurveyAmongColumns(const TQDDataModule &module, const TDataRecList &columns, const QString &orientationTable)
{
    const auto *survey =
        dynamic_cast<const TOrientationDataList *>(module.FindDataList(orientationTable, TQDDataSet{qdOrientation}));
    if (!survey)
        return false;
    std::vector<TPointSample> stations;
    for (const TBaseData *item : *survey) {
        const auto &station = static_cast<const TOrientationData &>(*item);
        if (station.Depth.IsReal() && station.Azimuth.IsReal())
            stations.push_back({station.Depth.Value(), station.Azimuth.Value()});
    }
    if (stations.empty())
        return false;
    orderAlong(stations);
    std::vector<TPointSample> samples;
    const TSourceIndex sources(module);
    for (const auto &rec : columns) {
        if (rec->QDData != qdPoint)
            continue;
        const TColumnSource source = sources.Find(*rec);
        if (source.Shape != TColumnShape::Point)
            continue;
        pointSamples(source, 1, samples);
        // Every station's azimuth at its depth.
        size_t k = 0;
        bool holds = true;
        for (const TPointSample &station : stations) {
            while (k < samples.size() && samples[k].At < station.At - DepthTolerance)
                ++k;
            if (k == samples.size() || std::fabs(samples[k].At - station.At) > DepthTolerance ||
                samples[k].Value != station.Value) {
                holds = false;
                break;
            }
        }
        if (holds)
            return true;
    }
    return false;
}

bool DepthsCountedNegative(const TQDDataModule &module, double start, double stop)
{
    double least = 1e27, most = -1e27;
    for (const TBaseDataList *table : module) {
        double tableMin = 1e27, tableMax = -1e27;
        table->GetMinMaxDepth(tableMin, tableMax);
        least = std::min(least, tableMin);
        most = std::max(most, tableMax);
    }
    if (least > most)
        return std::max(start, stop) <= 0;
    return least < 0 && most <= 0;
}

bool LasGridCrossesZero(double start, double stop)
{
    return std::min(start, stop) < 0 && std::max(start, stop) > 0;
}

double LasDepthSign(double start, double stop, bool countedNegative, bool positive)
{
    if (!positive)
        return countedNegative ? 1 : -1;
    return countedNegative && std::max(start, stop) <= 0 ? -1 : 1;
}

double LasWrittenDepth(double depth, double sign)
{
    // Adding 0 makes a negated zero plain 0, which "%f" would write as "-0".
    return sign * depth + 0.0;
}

QString LasCrossingNote(double start, double stop, bool countedNegative, bool positive)
{
    if (!LasGridCrossesZero(start, stop) || (positive && !countedNegative))
        return {};
    const QString range = QStringLiteral("The depths run from %1 to %2 and so cross 0: ")
                              .arg(QString::number(start, 'g', 10), QString::number(stop, 'g', 10));
    if (positive)
        return range + QStringLiteral("they were written as they are, those below ground as negative numbers.");
    return range + QStringLiteral("those below ground were written as negative numbers, those above ground as "
                                  "positive numbers.");
}

int LasDepthDecimals(double start, double step, int chosen)
{
    constexpr int kMostDecimals = 9;
    // The fewest decimals that give the value back, within rounding.
    const auto needed = [](double value) {
        int decimals = 0;
        for (double scale = 1; decimals < kMostDecimals; scale *= 10, ++decimals)
            if (std::fabs(std::round(value * scale) / scale - value) <= 1e-9 * std::fabs(value))
                break;
        return decimals;
    };
    if (!std::isfinite(start) || !std::isfinite(step))
        return chosen;
    return std::max({chosen, needed(start), needed(step)});
}

bool IsLasNullValue(const QString &text)
{
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        return false;
    double value = 0;
    return TryStrToFloat(text, value, TFormatSettings::Invariant()) && std::isfinite(value);
}

double LasLastDepth(double start, double stop, double step)
{
    const double interval = std::fabs(step);
    const double rows = gridRows(start, stop, interval);
    // A grid too large to be written has no last row; its stop stands in.
    return rows <= LasMaxRows ? rowDepth(start, stop, interval, rows - 1) : stop;
}

// ---------------------------------------------------------------------------
// What a data module says about its own export grid
// ---------------------------------------------------------------------------

namespace {

// The upper of the two middle values of an even count, so that half of the
// values lying below a usual one are not enough to shrink it.
double upperMedian(std::vector<double> &values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The usual thickness of an interval-shaped table's intervals.
double usualThickness(const TBaseDataList &list)
{
    std::vector<double> thicknesses;
    for (const TBaseData *item : list) {
        const auto &line = static_cast<const TLineData &>(*item);
        if (line.Top.IsReal() && line.Base.IsReal()) {
            const double thickness = std::fabs(line.Base.Value() - line.Top.Value());
            if (thickness > DepthTolerance)
                thicknesses.push_back(thickness);
        }
    }
    return upperMedian(thicknesses);
}

double pointSpacing(const TBaseDataList &list)
{
    std::vector<double> depths;
    for (const TBaseData *item : list) {
        const TFloatValue &depth = static_cast<const TPointBaseData &>(*item).Depth;
        if (depth.IsReal())
            depths.push_back(depth.Value());
    }
    return SampleSpacing(std::move(depths));
}

}  // namespace

double SampleSpacing(std::vector<double> depths)
{
    if (!std::is_sorted(depths.begin(), depths.end()))
        std::sort(depths.begin(), depths.end());
    std::vector<double> steps;
    for (size_t i = 1; i < depths.size(); ++i)
        if (depths[i] - depths[i - 1] > DepthTolerance)
            steps.push_back(depths[i] - depths[i - 1]);
    return upperMedian(steps);
}

double DataDepthStep(const TQDDataModule &module)
{
    double finest = INFINITY;
    for (int i = 0; i < module.Count(); ++i) {
        const TBaseDataList &list = *module.Items(i);
        double spacing = 0;
        switch (list.TableType()) {
        case qdPoint:
        case qdTadpole:
        case qdFracture:
            spacing = pointSpacing(list);
            break;
        case qdInterval:
        case qdPercentage:
            spacing = usualThickness(list);
            break;
        default:
            break;
        }
        if (spacing > 0)
            finest = std::min(finest, spacing);
    }
    // Nine decimals, as many as a step is typed with: a spacing of 0.1 read
    // from the depths is 0.0999999... in binary.
    return std::isfinite(finest) ? std::round(finest * 1e9) / 1e9 : 0;
}

QString BoreholeWellName(const TQDDataModule &module)
{
    const QString name = ExtractFileName(module.Name.trimmed());
    for (const char *extension : {".ldat8", ".ldat8x"})
        if (SameFileExt(name, QLatin1String(extension)))
            return ExtractFileNameWithoutExt(name);
    return name;
}
