#include "exchange/ULASReader.h"

#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "shell/HXMath.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>

namespace {

const TFormatSettings &InvariantFormat()
{
    static const TFormatSettings settings = TFormatSettings::Invariant();
    return settings;
}

// Leading and trailing blanks and control characters removed, as every line
// of the file is taken.
std::string_view TrimView(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

// A header line as text: "ANSI" bytes, TABs as blanks, trimmed.
QString LineText(std::string_view raw)
{
    const std::string_view trimmed = TrimView(raw);
    QString text = DecodeAnsi(QByteArrayView(trimmed.data(), qsizetype(trimmed.size())));
    text.replace(u'\t', u' ');
    return text;
}

bool IsDataLine(std::string_view trimmed)
{
    return !trimmed.empty() && trimmed.front() != '#';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A number in the invariant format: optional sign, digits with '.' (".5" and
// "5." too), optional exponent, nothing else. Values too small become 0,
// values beyond the double range are no number.
bool ParseNumber(const char *begin, const char *end, double &value)
{
    const char *p = begin;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return false;
    }
    const char *first = p < end && *p == '-' ? p + 1 : p;
    if (first >= end || !((*first >= '0' && *first <= '9') || *first == '.'))
        return false;  // also keeps out "inf" and "nan", which from_chars takes
    const auto [ptr, ec] = std::from_chars(p, end, value);
    if (ptr != end)
        return false;
    if (ec == std::errc())
        return true;
    if (ec == std::errc::result_out_of_range)
        return TryStrToFloat(QString::fromLatin1(begin, qsizetype(end - begin)), value, InvariantFormat());
    return false;
}

// Where the data begins: just after the first line that begins with "~A"
// (either case); -1 when there is none.
qint64 FindData(const TReadFile &file)
{
    TLineReader lines(file, file.TextBegin(), file.Size());
    while (!lines.AtEnd()) {
        const std::string_view line = TrimView(lines.ReadLine());
        if (line.size() >= 2 && line[0] == '~' && (line[1] == 'A' || line[1] == 'a'))
            return lines.Offset();
    }
    return -1;
}

// A piece of the data section, from just after one line end to just after
// another, and what reading it found.
struct TDataPiece {
    qint64 Begin = 0;
    qint64 End = 0;
    int64_t Rows = 0;       // data lines
    int64_t FirstRow = 0;   // the index of its first data line in the section
    int64_t FirstSlot = 0;  // the output row its first extracted row may take
    int64_t Kept = 0;       // rows extracted
    int Widest = 0;         // the most values an extracted row held
    bool Done = false;
};

constexpr qint64 SmallestPiece = 32 * 1024;

// The data section cut into about `count` pieces at line ends.
std::vector<TDataPiece> SplitAtLineEnds(const TReadFile &file, qint64 begin, qint64 end, int count)
{
    std::vector<qint64> cuts{begin};
    for (int k = 1; k < count; ++k) {
        const qint64 nominal = begin + (end - begin) * k / count;
        qint64 cut = std::max(nominal, cuts.back());
        if (cut > begin && cut < end) {
            // After the first line end at or after the byte before the nominal
            // cut. A line longer than the limit is looked through no further:
            // the piece that holds it refuses it.
            char piece[4096];
            qint64 at = cut - 1;
            const qint64 lookUntil = std::min(end, at + LineByteLimit() + 2);
            cut = end;
            while (at < lookUntil) {
                const size_t got = file.ReadAt(piece, size_t(std::min<qint64>(sizeof piece, lookUntil - at)), at);
                if (got == 0)
                    break;
                const char *hit = nullptr;
                for (size_t i = 0; i < got && !hit; ++i)
                    if (piece[i] == '\n' || piece[i] == '\r')
                        hit = piece + i;
                if (hit) {
                    cut = at + (hit - piece) + 1;
                    break;
                }
                at += qint64(got);
            }
        }
        if (cut >= end)
            break;  // no line end left to cut at, or a line too long to look through
        if (cut > cuts.back())
            cuts.push_back(cut);
    }
    cuts.push_back(end);
    std::vector<TDataPiece> pieces(cuts.size() - 1);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        pieces[k].Begin = cuts[k];
        pieces[k].End = cuts[k + 1];
    }
    return pieces;
}

int PieceCount(qint64 bytes, int threads)
{
    if (threads <= 1)
        return 1;
    return int(std::clamp<qint64>(bytes / SmallestPiece, 1, qint64(threads) * 4));
}

// Runs work(0..count-1) on up to `threads` threads, the calling one included;
// the first exception of any of them is raised again once all have stopped.
void RunPieces(int count, int threads, const std::function<void(int)> &work)
{
    threads = std::clamp(threads, 1, std::max(1, count));
    if (threads == 1) {
        for (int k = 0; k < count; ++k)
            work(k);
        return;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    auto worker = [&] {
        for (int k = next++; k < count && !failed; k = next++) {
            try {
                work(k);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(worker);
        } catch (const std::system_error &) {
            break;  // the threads there are share the work
        }
    }
    worker();
    for (std::thread &helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);
}

// The values of one unwrapped data line: the first `count` tokens, read only
// where `needed` says so (all when it is null). Returns the tokens found.
int ReadLineValues(std::string_view line, double *values, int count, const char *needed, double nullVal)
{
    const char *p = line.data();
    const char *end = p + line.size();
    int k = 0;
    while (k < count) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        const char *token = p;
        while (p < end && !IsBlank(*p))
            ++p;
        if (!needed || needed[k]) {
            if (!ParseNumber(token, p, values[k]))
                values[k] = nullVal;
        }
        ++k;
    }
    return k;
}

// The values of a wrapped data section: a row goes on over as many lines as
// it needs, and every row begins on a new line.
class TWrappedValues {
public:
    TWrappedValues(TLineReader &lines, double nullVal) : m_lines(lines), m_nullVal(nullVal) {}

    // The next line that can begin a row; false at the end of the data.
    bool NextRow()
    {
        while (!m_lines.AtEnd()) {
            NextLine();
            if (!m_line.empty())
                return true;
        }
        return false;
    }

    // One row of `count` values; tokens of curves not needed are passed over.
    // Returns the values the file held: fewer than `count` only when the data
    // ends inside the row (the rest read as the null value).
    int ReadRow(double *values, int count, const char *needed)
    {
        int found = 0;
        for (int k = 0; k < count; ++k)
            found += ReadValue(values[k], !needed || needed[k]) ? 1 : 0;
        return found;
    }

private:
    // Lines are taken until one holds data or the file ends; a comment that
    // ends the file holds no values.
    void NextLine()
    {
        do
            m_line = TrimView(m_lines.ReadLine());
        while (!IsDataLine(m_line) && !m_lines.AtEnd());
        if (!m_line.empty() && m_line.front() == '#')
            m_line = {};
        m_pos = 0;
    }

    bool ReadValue(double &value, bool wanted)
    {
        for (;;) {
            if (m_line.empty()) {
                value = m_nullVal;
                return false;
            }
            if (m_pos < m_line.size())
                break;
            NextLine();
        }
        while (IsBlank(m_line[m_pos]))
            ++m_pos;
        const size_t begin = m_pos;
        while (m_pos < m_line.size() && !IsBlank(m_line[m_pos]))
            ++m_pos;
        if (wanted && !ParseNumber(m_line.data() + begin, m_line.data() + m_pos, value))
            value = m_nullVal;
        return true;
    }

    TLineReader &m_lines;
    double m_nullVal;
    std::string_view m_line;
    size_t m_pos = 0;
};

// What ExtractData does with one row read: null replacement, depth factor,
// depth window, and the included curves written out.
struct TRowRules {
    std::vector<int> Included;  // curve positions, in order
    std::vector<char> Needed;   // per curve: its value is read
    int LastNeeded = 0;
    double NullVal = 0;
    bool ConvertNulls = false;
    double NullConversion = 0;
    bool ConvertDepths = false;
    double DepthFactor = 1;
    bool Filter = false;
    double FilterMin = 0;
    double FilterMax = 0;

    // values holds the first `found` values of the row; the others are missing
    // and read as the null value. False when the depth window drops the row.
    bool Apply(const double *values, int found, double *out) const
    {
        auto value = [&](int k) {
            const double v = k < found ? values[k] : NullVal;
            return ConvertNulls && std::fabs(v - NullVal) < 1e-300 ? NullConversion : v;
        };
        double depth = value(0);
        if (ConvertDepths)
            depth *= DepthFactor;
        if (Filter && !(FilterMin <= depth && depth <= FilterMax))
            return false;
        double *target = out;
        for (const int k : Included) {
            const double v = k == 0 ? depth : value(k);
            *target++ = ConvertNulls && v == NullVal ? NullConversion : v;
        }
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Header variables
// ---------------------------------------------------------------------------

TLASVar::TLASVar(const QString &line)
{
    QString rest = line;
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0) {
        Name = TrimControls(rest);
        rest.clear();
    } else {
        Name = TrimControls(rest.left(dot));
        rest.remove(0, dot + 1);
    }
    if (rest.size() >= 2 && rest.at(0) == u' ') {
        rest = TrimControls(rest);
    } else {
        Units = TrimControls(CutToken(rest, u' '));
    }
    QString value = SameText(Name, QStringLiteral("DATE")) ? CutToLastDelim(rest, u':') : CutToken(rest, u':');
    Value = TrimControls(value);
    Desc = TrimControls(rest);
}

TLASColVar::TLASColVar(const QString &line) : TLASVar(line) { FieldName = QStringLiteral(" none"); }

// ---------------------------------------------------------------------------
// The header
// ---------------------------------------------------------------------------

// The header as it is read: the current line and the number of lines read.
struct TLASReader::THeaderCursor {
    explicit THeaderCursor(const TReadFile &file) : Lines(file, file.TextBegin(), file.Size()) {}

    bool AtEnd() const { return Lines.AtEnd(); }
    // Lines are taken until one is neither empty nor a comment, or the file
    // ends (then the last line read stays, whatever it is).
    void Next()
    {
        do {
            Line = LineText(Lines.ReadLine());
            ++Counter;
        } while ((Line.isEmpty() || Line.at(0) == u'#') && !Lines.AtEnd());
    }
    bool AtSection() const { return !Line.isEmpty() && Line.at(0) == u'~'; }
    // The current line belongs to the section being read.
    bool InSection() const { return !Line.isEmpty() && !AtSection(); }

    TLineReader Lines;
    QString Line;
    int Counter = 0;
};

TLASReader::TLASReader() { Clear(); }

TLASReader::~TLASReader() = default;

void TLASReader::Clear()
{
    WellName.clear();
    m_wrapped = false;
    Version = 0;
    Start = 0;
    Stop = 0;
    Step = 0;
    NullVal = -999.25;
    DecimateInterval = 1;
    ErrorCode = 0;
    DepthUnit = tuUnknown;
    m_widestRow = 0;
    m_fileName.clear();
    FilterDepths = false;
    ConvertNullVals = false;
    ConvertDepths = false;
    NullConversion = 0;
    DepthConversion = 1.0;
    WellIdent.clear();
    DataCols.clear();
    Comments.clear();
}

void TLASReader::SetFilename(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    Clear();
    m_fileName = fileName;
    ParseHeader();
}

int TLASReader::InclColCount() const
{
    int count = 0;
    for (const auto &column : DataCols)
        count += column->Include ? 1 : 0;
    return count;
}

QString TLASReader::ErrorText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Version Invalid or Version newer than 2.0");
    case 2: return QStringLiteral("Unknown Units");
    case 3: return QStringLiteral("Invalid Step Value");
    case 4: return QStringLiteral("Invalid NULL Value");
    case 5: return QStringLiteral("Mismatched Units");
    case 6: return QStringLiteral("Could not assign a name to the Well");
    case 101: return QStringLiteral("Missing or Invalid Start");
    case 102: return QStringLiteral("Missing or Invalid Stop");
    case 103: return QStringLiteral("Missing ~Version Section");
    case 104: return QStringLiteral("Missing ~Curve Section");
    case 105: return QStringLiteral("Invalid LAS file");
    default: return QStringLiteral("Unknown");
    }
}

void TLASReader::Record(int code)
{
    if (ErrorCode < 100 || code >= 100)
        ErrorCode = code;
}

TUnits TLASReader::DetectUnit(const QString &unitText)
{
    if (unitText.isEmpty())
        return tuUnknown;
    const QChar first = unitText.at(0);
    const TUnits unit = first == u'M' || first == u'm' ? tuMeters : first == u'F' || first == u'f' ? tuFeet : tuUnknown;
    if (DepthUnit == tuUnknown)
        DepthUnit = unit;
    return unit;
}

void TLASReader::ParseHeader()
{
    const TReadFile file(m_fileName);
    THeaderCursor cursor(file);
    cursor.Next();
    bool atData = false;
    while (!cursor.AtEnd() && ErrorCode < 100 && !atData) {
        const QString &line = cursor.Line;
        if (line.size() < 2 || line.at(0) != u'~') {
            cursor.Next();
            continue;
        }
        switch (line.at(1).unicode()) {
        case u'V': case u'v': ReadVersionSection(cursor); break;
        case u'W': case u'w': ReadWellSection(cursor); break;
        case u'P': case u'p': ReadListSection(cursor, 'P'); break;
        case u'C': case u'c': ReadListSection(cursor, 'C'); break;
        case u'O': case u'o': ReadListSection(cursor, 'O'); break;
        case u'A': case u'a': atData = true; break;
        default: cursor.Next(); break;
        }
    }
    if (ErrorCode == 0) {
        if (std::fabs(Version) <= 1e-7)
            ErrorCode = 103;
        else if (DataCols.empty())
            ErrorCode = 104;
    }
    if (ErrorCode > 100)
        throw ELASException(QStringLiteral("Fatal Error: %1 on line %2 of import file.")
                                .arg(ErrorText(ErrorCode))
                                .arg(cursor.Counter));
}

void TLASReader::ReadVersionSection(THeaderCursor &cursor)
{
    cursor.Next();
    while (cursor.InSection()) {
        const TLASVar var(cursor.Line);
        if (SameText(var.Name, QStringLiteral("VERS"))) {
            double version = 0;
            if (TryStrToFloat(var.Value, version, InvariantFormat())) {
                Version = version;
                if (version > 2.0)
                    Record(1);
            } else {
                Record(1);
            }
        } else if (SameText(var.Name, QStringLiteral("WRAP"))) {
            m_wrapped = var.Value.startsWith(u'Y', Qt::CaseInsensitive);
        }
        // A later version's sections are laid out differently: the rest of
        // this one is passed over.
        if (ErrorCode != 0)
            return;
        cursor.Next();
    }
}

void TLASReader::ReadWellSection(THeaderCursor &cursor)
{
    // The depth lines: name, fallback description, field, code when not a number.
    struct TDepthLine {
        const char16_t *Name;
        const char16_t *Desc;
        double TLASReader::*Field;
        int Code;
        TUnits Unit = tuUnknown;
    };
    TDepthLine depthLines[] = {
        {u"STRT", u"Starting Depth", &TLASReader::Start, 101},
        {u"STOP", u"Ending Depth", &TLASReader::Stop, 102},
        {u"STEP", u"Depth Step", &TLASReader::Step, 3},
    };
    const bool version12 = std::fabs(Version - 1.2) <= 1e-7;
    cursor.Next();
    while (cursor.InSection() && ErrorCode < 100) {
        auto var = std::make_unique<TLASVar>(cursor.Line);
        var->Section = QStringLiteral("Well");
        const QString name = UpperCase(var->Name);
        TDepthLine *depthLine = nullptr;
        for (TDepthLine &candidate : depthLines)
            if (name == QStringView(candidate.Name))
                depthLine = &candidate;
        if (depthLine) {
            depthLine->Unit = DetectUnit(var->Units);
            if (var->Desc.isEmpty())
                var->Desc = QString::fromUtf16(depthLine->Desc);
            double value = 0;
            if (TryStrToFloat(var->Value, value, InvariantFormat()))
                this->*(depthLine->Field) = value;
            else
                Record(depthLine->Code);
        } else if (name == QLatin1String("NULL")) {
            if (var->Desc.isEmpty())
                var->Desc = QStringLiteral("Null Value");
            double value = 0;
            if (TryStrToFloat(var->Value, value, InvariantFormat()))
                NullVal = value;
            else
                Record(4);
        } else if (name != QLatin1String("LAT") && name != QLatin1String("LATI") && name != QLatin1String("LON") &&
                   name != QLatin1String("LONG") && version12) {
            // Version 1.2 files carry the information in the description position.
            SwapStr(var->Value, var->Desc);
        }
        WellIdent.push_back(std::move(var));
        cursor.Next();
    }
    if (depthLines[0].Unit != depthLines[1].Unit || depthLines[1].Unit != depthLines[2].Unit)
        Record(5);
    for (const char16_t *key : {u"WELL", u"UWI", u"API"}) {
        if (!WellName.isEmpty())
            break;
        for (const auto &var : WellIdent) {
            if (SameText(var->Name, QString::fromUtf16(key))) {
                WellName = var->Value;
                break;
            }
        }
    }
    if (WellName.isEmpty()) {
        Record(6);
        WellName = QStringLiteral("W%1").arg(QRandomGenerator::global()->bounded(2147483647));
    }
}

void TLASReader::ReadListSection(THeaderCursor &cursor, char kind)
{
    cursor.Next();
    while (cursor.InSection() && ErrorCode < 100) {
        if (kind == 'O') {
            Comments.append(cursor.Line);
        } else if (kind == 'P') {
            auto var = std::make_unique<TLASVar>(cursor.Line);
            var->Section = QStringLiteral("Params");
            WellIdent.push_back(std::move(var));
        } else {
            auto curve = std::make_unique<TLASColVar>(cursor.Line);
            curve->Section = QStringLiteral("Curves");
            if (DataCols.empty()) {
                curve->Include = true;
                curve->FieldName = QStringLiteral("Depth");
                const TUnits unit = DetectUnit(curve->Units);
                if (unit != tuUnknown)
                    DepthUnit = unit;
            }
            DataCols.push_back(std::move(curve));
        }
        cursor.Next();
    }
}

// ---------------------------------------------------------------------------
// The data section
// ---------------------------------------------------------------------------

bool TLASReader::GetMinMaxVals(bool IgnoreNulls)
{
    const TReadFile file(m_fileName);
    const qint64 dataBegin = FindData(file);
    if (dataBegin < 0)
        return false;
    const int curves = int(DataCols.size());
    for (const auto &curve : DataCols) {
        curve->Min = 1e300;
        curve->Max = -1e300;
    }
    if (curves == 0)
        return true;

    // One range per curve and piece; `shortest` is the fewest values a data
    // line held, so the curves past it had the null value at least once.
    struct TRanges {
        std::vector<double> Min, Max;
        int Shortest = 0;
        bool AnyRow = false;
    };
    auto widen = [&](TRanges &ranges, const double *values, int found) {
        for (int k = 0; k < found; ++k) {
            const double v = values[k];
            if (IgnoreNulls && v == NullVal)
                continue;
            ranges.Min[size_t(k)] = std::min(ranges.Min[size_t(k)], v);
            ranges.Max[size_t(k)] = std::max(ranges.Max[size_t(k)], v);
        }
        ranges.Shortest = std::min(ranges.Shortest, found);
        ranges.AnyRow = true;
    };
    auto newRanges = [curves] { return TRanges{std::vector<double>(size_t(curves), 1e300), std::vector<double>(size_t(curves), -1e300), curves, false}; };

    std::vector<TRanges> results;
    std::vector<double> values(static_cast<size_t>(curves));
    if (m_wrapped) {
        results.push_back(newRanges());
        TLineReader lines(file, dataBegin, file.Size());
        TWrappedValues data(lines, NullVal);
        while (data.NextRow()) {
            data.ReadRow(values.data(), curves, nullptr);
            widen(results.front(), values.data(), curves);
        }
    } else {
        // Each piece keeps ranges of its own: fewer pieces for very many curves.
        const int byMemory = int(std::clamp<qint64>((qint64(64) << 20) / (qint64(curves) * 16), 1, 1 << 16));
        std::vector<TDataPiece> pieces =
            SplitAtLineEnds(file, dataBegin, file.Size(), std::min(byMemory, PieceCount(file.Size() - dataBegin, ThreadCount)));
        results.resize(pieces.size());
        RunPieces(int(pieces.size()), ThreadCount, [&](int k) {
            TRanges ranges = newRanges();
            std::vector<double> rowValues(static_cast<size_t>(curves));
            TLineReader lines(file, pieces[size_t(k)].Begin, pieces[size_t(k)].End);
            while (!lines.AtEnd()) {
                const std::string_view line = TrimView(lines.ReadLine());
                if (IsDataLine(line))
                    widen(ranges, rowValues.data(), ReadLineValues(line, rowValues.data(), curves, nullptr, NullVal));
            }
            results[size_t(k)] = std::move(ranges);
        });
    }
    for (const TRanges &ranges : results) {
        if (!ranges.AnyRow)
            continue;
        for (int k = 0; k < curves; ++k) {
            TLASColVar &curve = *DataCols[size_t(k)];
            curve.Min = std::min(curve.Min, ranges.Min[size_t(k)]);
            curve.Max = std::max(curve.Max, ranges.Max[size_t(k)]);
            // A value missing from a short line reads as the null value.
            if (k >= ranges.Shortest && !IgnoreNulls) {
                curve.Min = std::min(curve.Min, NullVal);
                curve.Max = std::max(curve.Max, NullVal);
            }
        }
    }
    return true;
}

int TLASReader::ExtractData(TLASRows &Data)
{
    const int included = InclColCount();
    if (included < 2)
        return 0;
    Data.clear();
    m_widestRow = 0;
    try {
        return ExtractRows(Data);
    } catch (const std::exception &error) {
        ZardozError(QStringLiteral(" Unable to read the LAS data.") + QString::fromUtf8(error.what()), 0);
    }
    return int(Data.size() / size_t(included));
}

int TLASReader::ExtractRows(TLASRows &Data)
{
    TRowRules rules;
    rules.Needed.assign(DataCols.size(), 0);
    rules.Needed[0] = 1;  // the depth decides the window
    for (size_t k = 0; k < DataCols.size(); ++k) {
        if (DataCols[k]->Include) {
            rules.Included.push_back(int(k));
            rules.Needed[k] = 1;
            rules.LastNeeded = int(k);
        }
    }
    rules.NullVal = NullVal;
    rules.ConvertNulls = ConvertNullVals;
    rules.NullConversion = NullConversion;
    rules.ConvertDepths = ConvertDepths;
    rules.DepthFactor = DepthConversion;
    rules.Filter = FilterDepths;
    rules.FilterMin = FilterMin;
    rules.FilterMax = FilterMax;
    const size_t rowSize = rules.Included.size();
    const int64_t decimate = DecimateInterval;

    const TReadFile file(m_fileName);
    if (decimate < 1)
        throw Exception(QStringLiteral("The decimation interval must be at least 1."));
    const qint64 dataBegin = FindData(file);
    if (dataBegin < 0)
        return 0;

    if (m_wrapped) {
        const int curves = int(DataCols.size());
        std::vector<double> values(static_cast<size_t>(curves));
        std::vector<double> row(rowSize);
        TLineReader lines(file, dataBegin, file.Size());
        TWrappedValues data(lines, NullVal);
        int64_t rowIndex = 0;
        while (data.NextRow()) {
            const int found = data.ReadRow(values.data(), curves, rules.Needed.data());
            if (rowIndex++ % decimate != 0)
                continue;
            if (rules.Apply(values.data(), curves, row.data())) {
                Data.insert(Data.end(), row.begin(), row.end());
                m_widestRow = std::max(m_widestRow, found);
            }
        }
        return int(Data.size() / rowSize);
    }

    // Unwrapped: the data lines are counted piece by piece first, which gives
    // every piece the index of its first row (decimation counts rows of the
    // whole section) and a place of its own in the output.
    std::vector<TDataPiece> pieces =
        SplitAtLineEnds(file, dataBegin, file.Size(), PieceCount(file.Size() - dataBegin, ThreadCount));
    RunPieces(int(pieces.size()), ThreadCount, [&](int k) {
        TDataPiece &piece = pieces[size_t(k)];
        TLineReader lines(file, piece.Begin, piece.End);
        while (!lines.AtEnd())
            piece.Rows += IsDataLine(TrimView(lines.ReadLine())) ? 1 : 0;
    });
    int64_t rows = 0;
    for (TDataPiece &piece : pieces) {
        piece.FirstRow = rows;
        piece.FirstSlot = (rows + decimate - 1) / decimate;
        rows += piece.Rows;
    }
    const int64_t slotCount = (rows + decimate - 1) / decimate;
    // Lines shorter than the curves read as null values; a section of such
    // lines must not make memory out of nothing.
    const int64_t valueBudget = 4 * int64_t(file.Size() - dataBegin) + (int64_t(1) << 22);
    if (slotCount > std::numeric_limits<int>::max() || slotCount * int64_t(rowSize) > valueBudget)
        throw Exception(QStringLiteral("%1 rows of %2 curves are far more values than the data section holds.")
                            .arg(slotCount)
                            .arg(rowSize));
    if (Data.capacity() < size_t(slotCount) * rowSize)
        TLASRows().swap(Data);
    Data.resize(size_t(slotCount) * rowSize);

    std::exception_ptr failure;
    try {
        RunPieces(int(pieces.size()), ThreadCount, [&](int k) {
            TDataPiece &piece = pieces[size_t(k)];
            std::vector<double> values(static_cast<size_t>(rules.LastNeeded) + 1);
            double *out = Data.data() + size_t(piece.FirstSlot) * rowSize;
            TLineReader lines(file, piece.Begin, piece.End);
            int64_t rowIndex = piece.FirstRow;
            while (!lines.AtEnd()) {
                const std::string_view line = TrimView(lines.ReadLine());
                if (!IsDataLine(line) || rowIndex++ % decimate != 0)
                    continue;
                const int found = ReadLineValues(line, values.data(), rules.LastNeeded + 1, rules.Needed.data(), NullVal);
                if (rules.Apply(values.data(), found, out + size_t(piece.Kept) * rowSize)) {
                    ++piece.Kept;
                    piece.Widest = std::max(piece.Widest, found);
                }
            }
            piece.Done = true;
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // The pieces' rows closed up in order, up to the first piece that did not finish.
    size_t written = 0;
    for (const TDataPiece &piece : pieces) {
        const size_t from = size_t(piece.FirstSlot) * rowSize;
        const size_t count = size_t(piece.Kept) * rowSize;
        if (from != written && count > 0)
            std::memmove(Data.data() + written, Data.data() + from, count * sizeof(double));
        written += count;
        m_widestRow = std::max(m_widestRow, piece.Widest);
        if (!piece.Done)
            break;
    }
    Data.resize(written);
    if (failure)
        std::rethrow_exception(failure);
    return int(written / rowSize);
}
