#include "exchange/ULASReader.h"

#include "data/BoreholeUnits.h"
#include "platform/CodePageChoice.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "shell/HXMath.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QRandomGenerator>

#include <algorithm>
#include <optional>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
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

constexpr int kUtf8CodePage = 65001;

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// A header line as text, in the file's code page: TABs as blanks, trimmed.
// While the header is read as UTF-8, a line that is not valid UTF-8 is
// remembered, so the header can be read again in the code page chosen.
QString TLASReader::THeaderDecoder::Line(std::string_view raw)
{
    const std::string_view trimmed = TrimView(raw);
    const QByteArrayView bytes(trimmed.data(), qsizetype(trimmed.size()));
    QString text;
    if (IsAscii(bytes)) {
        text = QString::fromLatin1(bytes);
    } else if (CodePage == kUtf8CodePage) {
        NotUtf8 = NotUtf8 || !IsValidUtf8(bytes);
        text = Utf8Text(bytes);
    } else {
        text = DecodeCodePage(bytes, CodePage);
    }
    text.replace(u'\t', u' ');
    return text;
}

namespace {

bool OpensSection(std::string_view trimmed)
{
    return !trimmed.empty() && trimmed.front() == '~';
}

bool IsDataLine(std::string_view trimmed)
{
    return !trimmed.empty() && trimmed.front() != '#';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// What separates the values of a data line: runs of blanks and tabs, or a
// declared delimiter (TAB, COMMA) alone, each occurrence ending one cell, so
// that a text value may hold blanks and a cell may be empty. Blanks around a
// value are no part of it.
struct TDelimiter {
    char Single = 0;  // 0: runs of blanks and tabs

    bool Separates(char c) const { return Single ? c == Single : IsBlank(c); }
    // A data line without its line-end blanks; a declared tab at the end
    // still closes a cell.
    std::string_view Trim(std::string_view line) const
    {
        if (Single != '\t')
            return TrimView(line);
        const auto blank = [](char c) { return c != '\t' && static_cast<unsigned char>(c) <= ' '; };
        size_t begin = 0;
        size_t end = line.size();
        while (begin < end && blank(line[begin]))
            ++begin;
        while (end > begin && blank(line[end - 1]))
            --end;
        return line.substr(begin, end - begin);
    }
    // Calls cell(index, value) for every value of a trimmed line; an empty
    // cell between two delimiters, or after one that ends the line, is an
    // empty value. Returns the number of values.
    template <class TCell>
    int ForEach(std::string_view line, TCell &&cell) const
    {
        int count = 0;
        const char *p = line.data();
        const char *end = p + line.size();
        if (Single) {
            if (p == end)
                return 0;
            for (;;) {
                const char *q = p;
                while (q < end && *q != Single)
                    ++q;
                cell(count++, TrimView(std::string_view(p, size_t(q - p))));
                if (q == end)
                    return count;
                p = q + 1;
            }
        }
        for (;;) {
            while (p < end && IsBlank(*p))
                ++p;
            if (p == end)
                return count;
            const char *q = p;
            while (q < end && !IsBlank(*q))
                ++q;
            cell(count++, std::string_view(p, size_t(q - p)));
            p = q;
        }
    }
    int Count(std::string_view line) const
    {
        return ForEach(line, [](int, std::string_view) {});
    }
};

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

// The kind of section a '~' line opens. LAS 3.0 names sections after the
// data they hold ("~Log_Definition", "~Core_Data | Core_Definition"): those
// of the log are its curves, parameters and data, and the others are not
// read. Other names go by their first letter.
enum class TSectionKind { Version, Well, Parameter, Curve, Other, Data, NotRead, Unknown };

// A section title: a name ("~Well Information", whose first letter tells
// the section), or in LAS 3.0 a set and kind with an optional index and an
// association ("~Log_Data[2] | Log_Definition[2]"). Of the sets only the
// log's own (Log_Parameter, Log_Definition, Log_Data) are read.
struct TSectionTitle {
    TSectionKind Kind = TSectionKind::Unknown;
    bool LogSet = false;  // a section of a LAS 3.0 log set
    QString LogIndex;     // the index of its log set; empty when it has none
};

// "Name[index]" split into the name and the index.
std::pair<QString, QString> SplitIndex(QString name)
{
    name = name.trimmed();
    const qsizetype open = name.indexOf(u'[');
    if (open <= 0 || !name.endsWith(u']'))
        return {name, QString()};
    return {name.left(open).trimmed(), name.mid(open + 1, name.size() - open - 2).trimmed()};
}

TSectionTitle SectionTitle(const QString &line)
{
    if (line.size() < 2 || line.at(0) != u'~')
        return {};
    const qsizetype bar = line.indexOf(u'|');
    const QString head = (bar < 0 ? line.mid(1) : line.mid(1, bar - 1)).trimmed();
    const auto [name, index] = SplitIndex(head.section(u' ', 0, 0));
    if (name.isEmpty())
        return {};
    const qsizetype underscore = name.indexOf(u'_');
    if (underscore > 0) {
        struct TPart {
            const char *Name;
            TSectionKind Kind;
        };
        static const TPart parts[] = {{"Definition", TSectionKind::Curve},
                                      {"Parameter", TSectionKind::Parameter},
                                      {"Data", TSectionKind::Data}};
        const QStringView part = QStringView(name).mid(underscore + 1);
        for (const TPart &candidate : parts)
            if (part.compare(QLatin1String(candidate.Name), Qt::CaseInsensitive) == 0) {
                if (QStringView(name).left(underscore).compare(QLatin1String("Log"), Qt::CaseInsensitive) != 0)
                    return {TSectionKind::NotRead, false, {}};
                // A data section belongs to the definition it names, else to its own index.
                QString logIndex = index;
                if (candidate.Kind == TSectionKind::Data && bar >= 0)
                    logIndex = SplitIndex(line.mid(bar + 1).trimmed().section(u' ', 0, 0)).second;
                return {candidate.Kind, true, logIndex};
            }
    }
    switch (name.at(0).toUpper().unicode()) {
    case u'V':
        return {TSectionKind::Version, false, {}};
    case u'W':
        return {TSectionKind::Well, false, {}};
    case u'P':
        return {TSectionKind::Parameter, false, {}};
    case u'C':
        return {TSectionKind::Curve, false, {}};
    case u'O':
        return {TSectionKind::Other, false, {}};
    case u'A':
        return {TSectionKind::Data, false, {}};
    default:
        return {};
    }
}

// The kind of a section as the reader takes it: a section of another log
// set than the one read (the first one met) is not read.
TSectionKind SectionKind(const QString &line, const std::optional<QString> &logSet)
{
    const TSectionTitle title = SectionTitle(line);
    // A section without an index belongs to the set its indexed siblings name.
    if (title.LogSet && logSet && !title.LogIndex.isEmpty() && title.LogIndex != *logSet)
        return TSectionKind::NotRead;
    return title.Kind;
}

// The set a log section fixes as the one read, when none is fixed yet: the
// first index met. Sections without one belong to whichever set is read.
std::optional<QString> LogSetFixedBy(const TSectionTitle &title)
{
    if (!title.LogSet || title.LogIndex.isEmpty())
        return std::nullopt;
    return title.LogIndex;
}

// The warning for a section that is not read, named by its title's first word.
QString SectionNotReadText(const QString &line, int64_t lineNo, bool afterData, bool ofSetRead = false)
{
    const TSectionTitle title = SectionTitle(line);
    const QString name = line.section(u' ', 0, 0).section(u'|', 0, 0);
    // A section of the log set read that follows its data is not read for that reason alone.
    QString why;
    if (title.LogSet && !(afterData && ofSetRead))
        why = QStringLiteral("only the curves of the file's first log set are imported.");
    else if (title.Kind == TSectionKind::NotRead)
        why = QStringLiteral("only the log curves of the file are imported.");
    else
        why = afterData ? QStringLiteral("it follows the data section read.")
                        : QStringLiteral("only the log curves of the file are imported.");
    return QStringLiteral("Line %1: the section %2 is not read; %3").arg(lineNo).arg(name, why);
}

// Every section that opens after the data section read, from the line
// after the one that opened it: none of them is read, and each is named.
QStringList SectionsAfterData(TLineReader &lines, int64_t lineNo, TLASReader::THeaderDecoder &decoder,
                              const std::optional<QString> &logSet)
{
    QStringList named;
    bool anotherRun = false;
    try {
        while (!lines.AtEnd()) {
            const std::string_view text = TrimView(lines.ReadLine());
            ++lineNo;
            if (!OpensSection(text))
                continue;
            const QString line = decoder.Line(text);
            const TSectionTitle title = SectionTitle(line);
            // A set defines its curves and holds its data once: a log definition or log data section here
            // begins another run, whatever its index says, and the sections after it without an index are
            // that run's.
            const bool opensRun =
                title.LogSet && (title.Kind == TSectionKind::Curve || title.Kind == TSectionKind::Data);
            anotherRun = anotherRun || opensRun;
            const bool ofSetRead = title.LogSet && !opensRun &&
                                   (title.LogIndex.isEmpty() ? !anotherRun : (!logSet || title.LogIndex == *logSet));
            named << SectionNotReadText(line, lineNo, true, ofSetRead);
        }
    } catch (const ELineTooLong &) {
        // Reading the data refuses the line, naming it; the header is whole.
    }
    return named;
}

// Where the data begins: just after the first line that opens the data
// section, and that line's number; an offset of -1 when there is none.
struct TDataStart {
    qint64 Offset = -1;
    int64_t Line = 0;
};

TDataStart FindData(const TReadFile &file, const std::optional<QString> &logSet, int codePage)
{
    TLASReader::THeaderDecoder decoder{codePage};
    TLineReader lines(file, file.TextBegin(), file.Size());
    int64_t line = 0;
    while (!lines.AtEnd()) {
        const std::string_view text = TrimView(lines.ReadLine());
        ++line;
        if (text.size() >= 2 && text[0] == '~' && SectionKind(decoder.Line(text), logSet) == TSectionKind::Data)
            return {lines.Offset(), line};
    }
    return {};
}

// A piece of the data section, from just after one line end to just after
// another, and what reading it found.
struct TDataPiece {
    qint64 Begin = 0;
    qint64 End = 0;
    int64_t Lines = 0;          // lines read, up to the end of the data section
    int64_t Rows = 0;           // data lines
    int64_t FirstRow = 0;       // the index of its first data line in the section
    int64_t FirstSlot = 0;      // the output row its first extracted row may take
    int64_t Slots = 0;          // output rows it may fill
    int64_t Kept = 0;           // rows extracted
    qint64 SectionEnd = -1;     // where a line that opens the next section begins
    TLASDataFindings Findings;  // line numbers counted from the piece's first line
    bool Done = false;
};

constexpr qint64 SmallestPiece = 32 * 1024;

// Reads the lines of a piece up to one that opens another section, whose
// place becomes the piece's SectionEnd; Lines counts the lines read, and
// `row` gets each data line, untrimmed, with its number in the piece.
template <class TRow>
void ReadPieceRows(const TReadFile &file, TDataPiece &piece, TRow &&row)
{
    piece.Lines = 0;
    TLineReader lines(file, piece.Begin, piece.End);
    while (!lines.AtEnd()) {
        const qint64 lineStart = lines.Offset();
        const std::string_view raw = lines.ReadLine();
        const std::string_view line = TrimView(raw);
        if (OpensSection(line)) {
            piece.SectionEnd = lineStart;
            return;
        }
        ++piece.Lines;
        if (IsDataLine(line))
            row(raw, piece.Lines);
    }
}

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
                    // A CR LF stays whole: the next piece must not begin
                    // with a line end, which would count as a line of its own.
                    char next = 0;
                    if (*hit == '\r' && cut < end && file.ReadAt(&next, 1, cut) == 1 && next == '\n')
                        ++cut;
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

// What one row of the data section held.
struct TRowRead {
    int Tokens = 0;      // the values the row held, also any past the curves
    int NotNumbers = 0;  // of the curves' values read, those no number (the depth's aside)
    bool DepthNotNumber = false;
    // Of a wrapped block: it lost its depth line, or its depth goes against
    // the order of the depths before it.
    bool Depthless = false;
    bool DepthAgainstOrder = false;
};

// Notes that one value read is no number; it reads as the null value.
void NoteNotNumber(TRowRead &read, int position, double &value, double nullVal)
{
    value = nullVal;
    if (position == 0)
        read.DepthNotNumber = true;
    else
        ++read.NotNumbers;
}

// Reads one value into `value`, noting one that is no number. An empty cell
// of a delimited line is an empty value: the null value, and no finding.
void ReadValue(std::string_view token, int position, double &value, double nullVal, TRowRead &read)
{
    if (!token.empty()) {
        if (!ParseNumber(token.data(), token.data() + token.size(), value))
            NoteNotNumber(read, position, value, nullVal);
        return;
    }
    value = nullVal;
    read.DepthNotNumber = read.DepthNotNumber || position == 0;
}

// The values of one unwrapped data line: of the first `count` values, those
// `needed` says (all when it is null); the values after them are counted.
TRowRead ReadLineValues(std::string_view raw, double *values, int count, const char *needed, double nullVal,
                        TDelimiter delimiter)
{
    TRowRead read;
    read.Tokens = delimiter.ForEach(delimiter.Trim(raw), [&](int k, std::string_view token) {
        if (k < count && (!needed || needed[k]))
            ReadValue(token, k, values[k], nullVal, read);
    });
    return read;
}

// The blocks of a wrapped data section, one row each. A block begins on a
// new line and goes on over the lines after it up to the line that begins
// the next block. Files put a block's depth either on a line of its own or
// with its first values; the section's first line tells which.
//
// Where a block is short of values, a line of one value may be its last
// value or the next block's depth: it begins the next block when it is the
// depth one step after the block's own (the step declared, else the one
// between the last two depths); where no step tells, when the block already
// has as many lines as the first whole block had.
//
// Where depths stand on lines of their own, a line of several values never
// begins a block. A block that cannot be one as such a file writes it (one
// value per curve only by taking in a line of one value that a line of
// several values follows, more values than curves, or a next depth against
// the order of the file's depths) is looked at again: the first of its lines
// of one value after the depth that goes the file's way and at which a whole
// block begins is the next block's depth, and the block before it is short.
// Where there is none, lines of one value after it that cannot be depths are
// values too many of it when the depth one step on follows them. A block
// that begins on a line of several values, or on a value against the order
// of the depths, and holds the values of one depth has lost its depth line.
//
// A block is read as a whole, so no value ever passes into another row;
// whether it holds one value per curve is for the row rules to say. The
// section ends with the file or at a line that opens another section.
class TWrappedBlocks {
public:
    // `order`: 1 for depths going down the file, -1 for depths going up, 0
    // when the header does not say (the depths read then tell).
    TWrappedBlocks(TLineReader &lines, int64_t firstLine, double nullVal, TDelimiter delimiter, int curves, double step,
                   int order)
        : m_lines(lines), m_lineNo(firstLine - 1), m_nullVal(nullVal), m_delimiter(delimiter), m_curves(curves),
          m_step(step), m_order(order)
    {
    }

    // Reads the next block whole; false at the end of the data.
    bool NextRow()
    {
        if (!Peek(0))
            return false;
        const int firstTokens = m_ahead.front().Tokens;
        if (m_depthAlone < 0)
            m_depthAlone = firstTokens == 1 ? 1 : 0;
        double depth = 0;
        const bool depthRead = firstTokens == 1 && Number(m_ahead.front(), depth);
        m_againstOrder = depthRead && m_havePrevDepth && Fit(m_prevDepth, depth) == TFit::No;
        const bool hadDepth = m_havePrevDepth;
        const double depthBefore = m_prevDepth;
        const double stepBefore = m_lastStep;
        if (depthRead) {
            m_lastStep = m_havePrevDepth ? depth - m_prevDepth : 0;
            m_prevDepth = depth;
            m_havePrevDepth = true;
        }
        TSpan span = Gather(m_curves, depthRead, depth);
        m_depthless = false;
        const bool whole = m_depthAlone == 1 && Whole(span, m_curves, depthRead, depth);
        if (m_depthAlone == 1 && (!whole || m_againstOrder)) {
            // A block that begins with several values, or with a value that
            // cannot be the next depth, and holds the values of one depth,
            // the next depth of the file after them, has lost its depth line.
            const bool mayLackDepth = firstTokens > 1 || m_againstOrder;
            const TSpan values = mayLackDepth ? Gather(m_curves - 1, false, 0) : TSpan{};
            m_depthless = mayLackDepth && Whole(values, m_curves - 1, hadDepth, depthBefore);
            if (m_depthless) {
                span = values;
                m_prevDepth = depthBefore;
                m_havePrevDepth = hadDepth;
                m_lastStep = stepBefore;
            } else if (!whole) {
                span = Settled(span, depthRead, depth);
            }
        }
        m_rowLine = m_ahead.front().No;
        m_block.clear();
        for (size_t k = 0; k < span.Lines; ++k) {
            m_block.push_back(std::move(m_ahead.front().Text));
            m_ahead.pop_front();
        }
        if (m_dataOrder == 0 && depthRead && !m_depthless && hadDepth && depth != depthBefore)
            m_dataOrder = depth > depthBefore ? 1 : -1;
        if (m_layoutLines == 0 && span.Values == m_curves && firstTokens == 1)
            m_layoutLines = int(span.Lines);
        return true;
    }
    // The number of the line the row began on.
    int64_t RowLine() const { return m_rowLine; }

    // The block's first `count` values, of those `needed` says (all when it
    // is null); values the block lacks read as the null value.
    TRowRead ReadRow(double *values, int count, const char *needed)
    {
        TRowRead read;
        for (const std::string &line : m_block) {
            const int before = read.Tokens;
            read.Tokens += m_delimiter.ForEach(line, [&](int i, std::string_view token) {
                const int k = before + i;
                if (k < count && (!needed || needed[k]))
                    ReadValue(token, k, values[k], m_nullVal, read);
            });
        }
        for (int k = read.Tokens; k < count; ++k)
            values[k] = m_nullVal;
        read.Depthless = m_depthless;
        read.DepthAgainstOrder = m_againstOrder;
        return read;
    }

private:
    struct TLine {
        std::string Text;
        int64_t No = 0;
        int Tokens = 0;
    };
    // How a value would follow a depth as the next depth: one step after it,
    // against the order of the file's depths, or possibly.
    enum class TFit { Step, No, Maybe };

    // Makes the data line at `index` (0: the next one not taken) ready in
    // m_ahead; false when the data ends before it.
    bool Peek(size_t index)
    {
        while (m_ahead.size() <= index) {
            if (!TakeLine())
                return false;
        }
        return true;
    }

    // The next data line, as text of its own, with its number and values,
    // appended to m_ahead; false at the end of the data.
    bool TakeLine()
    {
        while (!m_ended && !m_lines.AtEnd()) {
            const std::string_view raw = m_lines.ReadLine();
            ++m_lineNo;
            const std::string_view trimmed = TrimView(raw);
            if (OpensSection(trimmed)) {
                m_ended = true;
                return false;
            }
            if (!IsDataLine(trimmed))
                continue;
            TLine line;
            line.Text.assign(m_delimiter.Trim(raw));
            line.No = m_lineNo;
            line.Tokens = m_delimiter.Count(line.Text);
            m_ahead.push_back(std::move(line));
            return true;
        }
        return false;
    }

    static bool Number(const TLine &line, double &value)
    {
        return ParseNumber(line.Text.data(), line.Text.data() + line.Text.size(), value);
    }

    // The order of the depths: the header's and that of the first two depths
    // read, where one of them is silent or both agree; none where they
    // differ, for then the file does not tell.
    int Order() const
    {
        if (m_order == 0 || m_dataOrder == 0)
            return m_order != 0 ? m_order : m_dataOrder;
        return m_order == m_dataOrder ? m_order : 0;
    }

    TFit Fit(double depth, double next) const
    {
        const double step = m_step != 0 ? m_step : m_lastStep;
        if (step != 0 && std::fabs(next - (depth + step)) <= std::fabs(step) * 1e-3)
            return TFit::Step;
        const int order = Order();
        if (order != 0 && (next - depth) * order < 0)
            return TFit::No;
        return TFit::Maybe;
    }

    // Whether the line of one value ahead at `lines` begins the next block,
    // the block holding that many lines and too few values.
    bool BeginsBlock(size_t lines, bool depthRead, double depth, const TLine &line) const
    {
        const double step = m_step != 0 ? m_step : m_lastStep;
        if (step != 0 && depthRead) {
            double value = 0;
            return Number(line, value) && Fit(depth, value) == TFit::Step;
        }
        return m_layoutLines > 0 && lines >= size_t(m_layoutLines);
    }

    // The first lines ahead and the values they hold.
    struct TSpan {
        size_t Lines = 0;
        int Values = 0;
    };

    // The lines ahead up to `target` values, or up to a line of one value
    // that begins the next block.
    TSpan Gather(int target, bool depthRead, double depth)
    {
        TSpan span{1, m_ahead.front().Tokens};
        while (span.Values < target && Peek(span.Lines)) {
            const TLine &line = m_ahead[span.Lines];
            if (line.Tokens == 1 && BeginsBlock(span.Lines, depthRead, depth, line))
                break;
            span.Values += line.Tokens;
            ++span.Lines;
        }
        return span;
    }

    // Whether the lines ahead can be one block as a file of depths on lines
    // of their own writes it: `target` values, and after them the data ends
    // or a line of one value follows that can be the next depth.
    bool Whole(const TSpan &span, int target, bool depthRead, double depth)
    {
        if (span.Values != target)
            return false;
        if (!Peek(span.Lines))
            return true;
        const TLine &next = m_ahead[span.Lines];
        double value = 0;
        return next.Tokens == 1 && !(depthRead && Number(next, value) && Fit(depth, value) == TFit::No);
    }

    // The block ahead, where depths stand on lines of their own, when its
    // lines cannot be one block: the lines before the first line of one value
    // among them, after its depth, at which a whole block begins; the lines
    // as they are when there is none, or when the block is short of values
    // (the step or the end of the data told where it ends).
    TSpan Settled(const TSpan &span, bool depthRead, double depth)
    {
        if (span.Values < m_curves)
            return span;
        const bool depthKnown = depthRead || m_havePrevDepth;
        const double before = depthRead ? depth : m_prevDepth;
        // The lines from k up to `end` hold `ahead` values, the fewest lines
        // from k that hold one value per curve; each line is summed once.
        int values = m_ahead.front().Tokens;
        size_t end = 1;
        int ahead = 0;
        for (size_t k = 1; k < span.Lines; ++k) {
            while (ahead < m_curves && Peek(end))
                ahead += m_ahead[end++].Tokens;
            double value = 0;
            if (m_ahead[k].Tokens == 1 && Number(m_ahead[k], value) &&
                !(depthKnown && Fit(before, value) == TFit::No) && ahead == m_curves && NextDepthFits(end, value))
                return {k, values};
            values += m_ahead[k].Tokens;
            ahead -= m_ahead[k].Tokens;
        }
        return depthRead ? WithValuesAfter(span, depth) : span;
    }

    // A block of one value per curve followed by lines of one value that
    // cannot be the next depth: those lines are values too many of it when
    // the depth one step after its own follows them, unless they hold the
    // values of one depth whose line is lost.
    TSpan WithValuesAfter(const TSpan &span, double depth)
    {
        TSpan longer = span;
        double value = 0;
        // Looked for no further than the values of one block, which keeps
        // the lines held ahead to about two blocks.
        while (longer.Values < 2 * m_curves && Peek(longer.Lines) && m_ahead[longer.Lines].Tokens == 1 &&
               Number(m_ahead[longer.Lines], value) && Fit(depth, value) == TFit::No) {
            ++longer.Lines;
            ++longer.Values;
        }
        const bool depthLost =
            longer.Values - span.Values == m_curves - 1 && (!Peek(longer.Lines) || m_ahead[longer.Lines].Tokens == 1);
        const bool stepFollows = Peek(longer.Lines) && m_ahead[longer.Lines].Tokens == 1 &&
                                 Number(m_ahead[longer.Lines], value) && Fit(depth, value) == TFit::Step;
        return span.Values == m_curves && longer.Lines > span.Lines && stepFollows && !depthLost ? longer : span;
    }

    // Whether the line ahead at `index` can be the depth after `depth`: one
    // value that does not go against the order of the depths; also true when
    // the data ends before it.
    bool NextDepthFits(size_t index, double depth)
    {
        double next = 0;
        return !Peek(index) ||
               (m_ahead[index].Tokens == 1 && Number(m_ahead[index], next) && Fit(depth, next) != TFit::No);
    }

    TLineReader &m_lines;
    int64_t m_lineNo;
    int64_t m_rowLine = 0;
    double m_nullVal;
    TDelimiter m_delimiter;
    int m_curves;
    double m_step;
    int m_order;
    int m_dataOrder = 0;  // of the first two depths read; 0 before
    std::vector<std::string> m_block;
    std::deque<TLine> m_ahead;  // lines read, not yet taken into a block
    bool m_ended = false;
    int m_depthAlone = -1;  // whether depths stand on lines of their own; -1 before the first line
    bool m_depthless = false;
    bool m_againstOrder = false;
    int m_layoutLines = 0;  // the lines of the first whole block; 0 before one is read
    // Without a step declared, the step between the last two depths stands in.
    double m_prevDepth = 0;
    bool m_havePrevDepth = false;
    double m_lastStep = 0;
};

// What GetMinMaxVals and ExtractData do with one row read: which rows are
// taken, and for ExtractData the null replacement, depth factor, depth
// window and the included curves written out.
struct TRowRules {
    std::vector<int> Included;  // curve positions, in order
    std::vector<char> Needed;   // per curve: its value is read
    int LastNeeded = 0;
    int Curves = 0;  // the values a row must hold
    double NullVal = 0;
    bool ConvertNulls = false;
    double NullConversion = 0;
    bool ConvertDepths = false;
    double DepthFactor = 1;
    bool Filter = false;
    double FilterMin = 0;
    double FilterMax = 0;
    // Wrapped blocks: one of more values than curves cannot tell which value
    // is too many, and is left out as one of fewer is.
    bool WholeBlocks = false;

    // Whether the row read is taken, what is wrong with it noted under its
    // line. A row whose depth is no number or the null value has no depth,
    // and a row of fewer values than curves cannot tell which curve lacks
    // its value: both are left out. A row of more values than curves gives
    // every curve its own value in order; the values past the last curve
    // belong to none and are left out. Rows outside the depth window are
    // dropped without a word, as asked.
    bool Accept(const double *values, const TRowRead &read, TLASDataFindings &findings, int64_t line) const
    {
        if (read.Depthless) {
            findings.Add(TLASDataFindings::dfValueCount, line);
            return false;
        }
        if (read.DepthNotNumber) {
            findings.Add(TLASDataFindings::dfDepthNotNumber, line);
            return false;
        }
        if (values[0] == NullVal) {
            findings.Add(TLASDataFindings::dfDepthNull, line);
            return false;
        }
        if (Filter && !InWindow(values[0]))
            return false;
        if (read.Tokens < Curves || (WholeBlocks && read.Tokens > Curves)) {
            findings.Add(TLASDataFindings::dfValueCount, line);
            return false;
        }
        if (read.Tokens > Curves)
            findings.Add(TLASDataFindings::dfValuesPastCurves, line);
        if (read.NotNumbers > 0)
            findings.Add(TLASDataFindings::dfValueNotNumber, line, read.NotNumbers);
        if (read.DepthAgainstOrder)
            findings.Add(TLASDataFindings::dfDepthAgainstOrder, line);
        return true;
    }

    // The included values of a row taken.
    void Write(const double *values, double *out) const
    {
        for (const int k : Included) {
            const double v = values[k];
            *out++ = k == 0 ? Depth(v) : ConvertNulls && v == NullVal ? NullConversion : v;
        }
    }

    double Depth(double fileDepth) const { return ConvertDepths ? fileDepth * DepthFactor : fileDepth; }
    bool InWindow(double fileDepth) const
    {
        const double depth = Depth(fileDepth);
        return FilterMin <= depth && depth <= FilterMax;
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

TLASColVar::TLASColVar(const QString &line) : TLASVar(line)
{
    FieldName = QStringLiteral(" none");
}

// ---------------------------------------------------------------------------
// The header
// ---------------------------------------------------------------------------

// The header as it is read: the current line and the number of lines read.
struct TLASReader::THeaderCursor {
    THeaderCursor(const TReadFile &file, THeaderDecoder &decoder)
        : Lines(file, file.TextBegin(), file.Size()), Decoder(decoder)
    {
    }

    bool AtEnd() const { return Lines.AtEnd(); }
    // Lines are taken until one is neither empty nor a comment, or the file
    // ends (then the last line read stays, whatever it is).
    void Next()
    {
        do {
            Line = Decoder.Line(Lines.ReadLine());
            ++Counter;
        } while ((Line.isEmpty() || Line.at(0) == u'#') && !Lines.AtEnd());
    }
    bool AtSection() const { return !Line.isEmpty() && Line.at(0) == u'~'; }
    // The current line belongs to the section being read: a comment that
    // ends the file does not.
    bool InSection() const { return !Line.isEmpty() && !AtSection() && Line.at(0) != u'#'; }

    TLineReader Lines;
    THeaderDecoder &Decoder;
    QString Line;
    int Counter = 0;
};

TLASReader::TLASReader()
{
    Clear();
}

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
    m_versLineRead = false;
    m_versionSectionLine = 0;
    m_logSet.reset();
    m_delimiter = 0;
    DepthUnitText.clear();
    DepthUnitLength = 0;
    m_findings = TLASDataFindings();
    HeaderWarnings.clear();
    m_fileName.clear();
    m_chosenCodePage = 0;
    m_decoder = THeaderDecoder();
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
    SetFilename(fileName, SystemAnsiCodePage());
}

void TLASReader::SetFilename(const QString &fileName, int codePage)
{
    if (fileName == m_fileName && codePage == m_chosenCodePage)
        return;
    Clear();
    m_fileName = fileName;
    m_chosenCodePage = codePage;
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
    case 1:
        return QStringLiteral("Version Invalid or Version newer than 2.0");
    case 2:
        return QStringLiteral("Unknown Units");
    case 3:
        return QStringLiteral("Invalid Step Value");
    case 4:
        return QStringLiteral("Invalid NULL Value");
    case 5:
        return QStringLiteral("Mismatched Units");
    case 6:
        return QStringLiteral("Could not assign a name to the Well");
    case 101:
        return QStringLiteral("Missing or Invalid Start");
    case 102:
        return QStringLiteral("Missing or Invalid Stop");
    case 103:
        return QStringLiteral("Missing ~Version Section");
    case 104:
        return QStringLiteral("No curves (missing or empty ~Curve Section)");
    case 105:
        return QStringLiteral("Invalid LAS file");
    case 106:
        return QStringLiteral("Unsupported data delimiter (DLM): only SPACE, TAB and COMMA are read");
    case 107:
        return QStringLiteral("The file is UTF-16 (Unicode) text, which LAS files are not written in; "
                              "save it as ANSI or UTF-8 text and import it again");
    case 108:
        return QStringLiteral("Missing VERS line in the ~Version Section");
    default:
        return QStringLiteral("Unknown");
    }
}

void TLASReader::Record(int code, int line)
{
    if (ErrorCode < 100 || code >= 100)
        ErrorCode = code;
    if (code < 100)
        HeaderWarnings << QStringLiteral("Line %1: %2").arg(line).arg(ErrorText(code));
}

QStringList TLASReader::Warnings() const
{
    return HeaderWarnings + m_findings.Texts(int(DataCols.size()));
}

double TLASReader::DetectUnit(const QString &unitText, bool replace)
{
    if (unitText.isEmpty())
        return 0;
    const double metres = LengthUnitMetres(unitText);
    if (DepthUnitText.isEmpty() || ((replace || DepthUnitLength == 0) && metres > 0)) {
        DepthUnitText = unitText;
        DepthUnitLength = metres;
        DepthUnit = DepthUnitOfMetres(metres);
    }
    return metres;
}

namespace {

// A UTF-16 file: one with a UTF-16 byte-order mark, or one whose first two
// characters, a LAS file's '~', '#' or blank among them, each take two bytes.
bool IsUtf16Text(const TReadFile &file)
{
    if (file.Utf16())
        return true;
    unsigned char head[4] = {};
    if (file.ReadAt(reinterpret_cast<char *>(head), sizeof head, 0) < sizeof head)
        return false;
    const auto opensLas = [](unsigned char c) { return c == '~' || c == '#' || c == ' ' || c == '\r' || c == '\n'; };
    const bool littleEndian = opensLas(head[0]) && head[1] == 0 && head[2] != 0 && head[3] == 0;
    const bool bigEndian = head[0] == 0 && opensLas(head[1]) && head[2] == 0 && head[3] != 0;
    return littleEndian || bigEndian;
}

}  // namespace

void TLASReader::ParseHeader()
{
    const TReadFile file(m_fileName);
    if (IsUtf16Text(file)) {
        ErrorCode = 107;
        throw ELASException(QStringLiteral("Fatal Error: %1.").arg(ErrorText(ErrorCode)));
    }
    // UTF-8 unless a line of the header is not; then the whole header again
    // in the code page chosen, and the user is told which one that was. A
    // byte-order mark says UTF-8 whatever follows.
    m_decoder = THeaderDecoder{kUtf8CodePage};
    try {
        ParseSections(file);
    } catch (const std::exception &) {
        if (!m_decoder.NotUtf8 || file.TextBegin() > 0)
            throw;
    }
    if (m_decoder.NotUtf8 && file.TextBegin() > 0)
        HeaderWarnings << QStringLiteral("The file is marked as UTF-8 text but its header is not: the bytes that "
                                         "are not UTF-8 read as \uFFFD.");
    if (!m_decoder.NotUtf8 || file.TextBegin() > 0) {
        DropCurvesPastData(file);
        return;
    }
    const QString fileName = m_fileName;
    const int codePage = m_chosenCodePage;
    Clear();
    m_fileName = fileName;
    m_chosenCodePage = codePage;
    m_decoder = THeaderDecoder{codePage};
    HeaderWarnings << QStringLiteral("The file is not UTF-8 text; its header was read in the code page %1.")
                          .arg(CodePageCaption(codePage));
    ParseSections(file);
    DropCurvesPastData(file);
}

// The rows of a file may hold values for fewer curves than it defines: when
// each of the first data lines holds the same number of values, fewer than
// the curves, the curves past them have no values in the file. They are named
// and left out, and the rows are read with the curves they hold values for.
void TLASReader::DropCurvesPastData(const TReadFile &file)
{
    constexpr int kLinesLooked = 10;
    if (m_wrapped || DataCols.size() < 2)
        return;
    const TDataStart data = FindData(file, m_logSet, m_decoder.CodePage);
    if (data.Offset < 0)
        return;
    const TDelimiter delimiter{m_delimiter};
    TLineReader lines(file, data.Offset, file.Size());
    int columns = -1;
    int looked = 0;
    int64_t firstLine = 0;
    int64_t lineNo = data.Line;
    try {
        while (!lines.AtEnd() && looked < kLinesLooked) {
            const std::string_view raw = lines.ReadLine();
            ++lineNo;
            const std::string_view trimmed = TrimView(raw);
            if (OpensSection(trimmed))
                break;
            if (!IsDataLine(trimmed))
                continue;
            const int count = delimiter.Count(delimiter.Trim(raw));
            if (columns >= 0 && count != columns)
                return;
            if (columns < 0)
                firstLine = lineNo;
            columns = count;
            ++looked;
        }
    } catch (const ELineTooLong &) {
        return;  // reading the data names the line
    }
    if (columns < 2 || columns >= int(DataCols.size()))
        return;
    QStringList names;
    for (size_t k = size_t(columns); k < DataCols.size(); ++k)
        names << DataCols[k]->Name;
    HeaderWarnings << QStringLiteral("Line %1: the data rows hold %2 values, fewer than the %3 curves defined: "
                                     "%4 %5 %6 no values in the file and %7 not read.")
                          .arg(firstLine)
                          .arg(columns)
                          .arg(DataCols.size())
                          .arg(names.size() == 1 ? QStringLiteral("the curve") : QStringLiteral("the curves"),
                               names.join(QStringLiteral(", ")),
                               names.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"),
                               names.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    DataCols.resize(size_t(columns));
}

void TLASReader::ParseSections(const TReadFile &file)
{
    THeaderCursor cursor(file, m_decoder);
    cursor.Next();
    bool atData = false;
    while (!cursor.AtEnd() && ErrorCode < 100 && !atData) {
        const QString line = cursor.Line;
        // The first log set met is the one read.
        const TSectionTitle title = SectionTitle(line);
        if (!m_logSet)
            m_logSet = LogSetFixedBy(title);
        TSectionKind kind = SectionKind(line, m_logSet);
        // A second log definition is another run's, whatever its index says.
        if (kind == TSectionKind::Curve && title.LogSet && !DataCols.empty())
            kind = TSectionKind::NotRead;
        switch (kind) {
        case TSectionKind::Version:
            ReadVersionSection(cursor);
            break;
        case TSectionKind::Well:
            ReadWellSection(cursor);
            break;
        case TSectionKind::Parameter:
            ReadListSection(cursor, 'P');
            break;
        case TSectionKind::Curve:
            ReadListSection(cursor, 'C');
            break;
        case TSectionKind::Other:
            ReadListSection(cursor, 'O');
            break;
        case TSectionKind::Data:
            atData = true;
            HeaderWarnings << SectionsAfterData(cursor.Lines, cursor.Counter, cursor.Decoder, m_logSet);
            break;
        case TSectionKind::NotRead:
            HeaderWarnings << SectionNotReadText(line, cursor.Counter, false);
            cursor.Next();
            break;
        case TSectionKind::Unknown:
            cursor.Next();
            break;
        }
    }
    // Whatever was found before, a file without a version or without curves
    // cannot be read.
    int line = cursor.Counter;
    if (ErrorCode < 100) {
        if (!m_versLineRead) {
            Record(m_versionSectionLine > 0 ? 108 : 103, line);
            if (m_versionSectionLine > 0)
                line = m_versionSectionLine;
        } else if (DataCols.empty()) {
            Record(104, line);
        }
    }
    if (ErrorCode > 100)
        throw ELASException(
            QStringLiteral("Fatal Error: %1 on line %2 of import file.").arg(ErrorText(ErrorCode)).arg(line));
}

void TLASReader::ReadVersionSection(THeaderCursor &cursor)
{
    if (m_versionSectionLine == 0)
        m_versionSectionLine = cursor.Counter;
    cursor.Next();
    while (cursor.InSection()) {
        const TLASVar var(cursor.Line);
        if (SameText(var.Name, QStringLiteral("VERS"))) {
            m_versLineRead = true;
            double version = 0;
            if (TryStrToFloat(var.Value, version, InvariantFormat())) {
                Version = version;
                // The log curves of a LAS 3.0 file are read on purpose.
                const bool version3 = std::fabs(version - 3.0) <= 1e-7;
                if ((version > 2.0 && !version3) || version <= 0)
                    Record(1, cursor.Counter);
            } else {
                Record(1, cursor.Counter);
            }
        } else if (SameText(var.Name, QStringLiteral("WRAP"))) {
            // A later version's sections are laid out differently, and a 3.0
            // file is never wrapped: their wrap line is not taken.
            if (ErrorCode == 0 && Version <= 2.0)
                m_wrapped = var.Value.startsWith(u'Y', Qt::CaseInsensitive);
        } else if (SameText(var.Name, QStringLiteral("DLM"))) {
            // Values are read between runs of blanks, or between the tabs or
            // commas declared; data delimited in any other way would be read
            // as nonsense.
            const QString delimiter = var.Value.toUpper();
            if (delimiter == QLatin1String("TAB")) {
                m_delimiter = '\t';
            } else if (delimiter == QLatin1String("COMMA")) {
                m_delimiter = ',';
            } else if (!delimiter.isEmpty() && delimiter != QLatin1String("SPACE")) {
                Record(106, cursor.Counter);
                return;
            }
        }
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
        QString Unit = QString();  // the length in metres, or the text of a unit not known
    };
    TDepthLine depthLines[] = {
        {u"STRT", u"Starting Depth", &TLASReader::Start, 101},
        {u"STOP", u"Ending Depth", &TLASReader::Stop, 102},
        {u"STEP", u"Depth Step", &TLASReader::Step, 3},
    };
    const bool version12 = std::fabs(Version - 1.2) <= 1e-7;
    const int sectionLine = cursor.Counter;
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
            const double metres = DetectUnit(var->Units);
            depthLine->Unit = metres > 0 ? QString::number(metres, 'g', 17) : var->Units.toUpper();
            if (var->Desc.isEmpty())
                var->Desc = QString::fromUtf16(depthLine->Desc);
            double value = 0;
            if (TryStrToFloat(var->Value, value, InvariantFormat()))
                this->*(depthLine->Field) = value;
            else
                Record(depthLine->Code, cursor.Counter);
        } else if (name == QLatin1String("NULL")) {
            if (var->Desc.isEmpty())
                var->Desc = QStringLiteral("Null Value");
            double value = 0;
            if (TryStrToFloat(var->Value, value, InvariantFormat()))
                NullVal = value;
            else
                Record(4, cursor.Counter);
        } else if (name != QLatin1String("LAT") && name != QLatin1String("LATI") && name != QLatin1String("LON") &&
                   name != QLatin1String("LONG") && version12) {
            // Version 1.2 files carry the information in the description position.
            SwapStr(var->Value, var->Desc);
        }
        WellIdent.push_back(std::move(var));
        cursor.Next();
    }
    if (depthLines[0].Unit != depthLines[1].Unit || depthLines[1].Unit != depthLines[2].Unit)
        Record(5, sectionLine);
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
        WellName = QStringLiteral("W%1").arg(QRandomGenerator::global()->bounded(2147483647));
        Record(6, sectionLine);
        HeaderWarnings.last() += QStringLiteral("; it is named %1").arg(WellName);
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
                DetectUnit(curve->Units, true);
            }
            DataCols.push_back(std::move(curve));
        }
        cursor.Next();
    }
}

// ---------------------------------------------------------------------------
// The data section
// ---------------------------------------------------------------------------

namespace {

// Counts the data lines of each piece up to the line that ends the data
// section, and the lines it reads; a piece after that line is left empty.
void CountPieces(const TReadFile &file, std::vector<TDataPiece> &pieces, int threads)
{
    RunPieces(int(pieces.size()), threads, [&](int k) {
        TDataPiece &piece = pieces[size_t(k)];
        ReadPieceRows(file, piece, [&piece](std::string_view, int64_t) { ++piece.Rows; });
    });
    bool ended = false;
    for (TDataPiece &piece : pieces) {
        if (ended) {
            piece.End = piece.Begin;
            piece.Lines = piece.Rows = 0;
        } else if (piece.SectionEnd >= 0) {
            piece.End = piece.SectionEnd;
            ended = true;
        }
    }
}

}  // namespace

bool TLASReader::GetMinMaxVals(bool IgnoreNulls)
{
    m_findings = TLASDataFindings();
    const TReadFile file(m_fileName);
    const TDataStart data = FindData(file, m_logSet, m_decoder.CodePage);
    if (data.Offset < 0)
        return false;
    const int curves = int(DataCols.size());
    for (const auto &curve : DataCols) {
        curve->Min = 1e300;
        curve->Max = -1e300;
    }
    if (curves == 0)
        return true;

    TRowRules rules;
    rules.Curves = curves;
    rules.NullVal = NullVal;
    // One range per curve and piece, of the rows an import would take.
    struct TRanges {
        std::vector<double> Min, Max;
    };
    auto widen = [&](TRanges &ranges, const double *values) {
        for (int k = 0; k < curves; ++k) {
            const double v = values[k];
            if (IgnoreNulls && v == NullVal)
                continue;
            ranges.Min[size_t(k)] = std::min(ranges.Min[size_t(k)], v);
            ranges.Max[size_t(k)] = std::max(ranges.Max[size_t(k)], v);
        }
    };
    auto newRanges = [curves] {
        return TRanges{std::vector<double>(size_t(curves), 1e300), std::vector<double>(size_t(curves), -1e300)};
    };

    std::vector<TRanges> results;
    std::vector<double> values(static_cast<size_t>(curves));
    if (m_wrapped) {
        results.push_back(newRanges());
        TLineReader lines(file, data.Offset, file.Size());
        TWrappedBlocks rows(lines, data.Line + 1, NullVal, TDelimiter{m_delimiter}, curves, Step, DepthOrder());
        rules.WholeBlocks = true;
        while (rows.NextRow()) {
            const TRowRead read = rows.ReadRow(values.data(), curves, nullptr);
            if (rules.Accept(values.data(), read, m_findings, rows.RowLine()))
                widen(results.front(), values.data());
        }
    } else {
        // Each piece keeps ranges of its own: fewer pieces for very many curves.
        const int byMemory = int(std::clamp<qint64>((qint64(64) << 20) / (qint64(curves) * 16), 1, 1 << 16));
        std::vector<TDataPiece> pieces =
            SplitAtLineEnds(file, data.Offset, file.Size(),
                            std::min(byMemory, PieceCount(file.Size() - data.Offset, ThreadCount)));
        results.resize(pieces.size());
        RunPieces(int(pieces.size()), ThreadCount, [&](int k) {
            TDataPiece &piece = pieces[size_t(k)];
            TRanges ranges = newRanges();
            std::vector<double> rowValues(static_cast<size_t>(curves));
            ReadPieceRows(file, piece, [&](std::string_view line, int64_t lineNo) {
                const TRowRead read =
                    ReadLineValues(line, rowValues.data(), curves, nullptr, NullVal, TDelimiter{m_delimiter});
                if (rules.Accept(rowValues.data(), read, piece.Findings, lineNo))
                    widen(ranges, rowValues.data());
            });
            results[size_t(k)] = std::move(ranges);
        });
        // The pieces in order, up to the one the data section ends in.
        int64_t lineOffset = data.Line;
        size_t used = 0;
        for (const TDataPiece &piece : pieces) {
            m_findings.Append(piece.Findings, lineOffset);
            lineOffset += piece.Lines;
            ++used;
            if (piece.SectionEnd >= 0)
                break;
        }
        results.resize(used);
    }
    for (const TRanges &ranges : results) {
        for (int k = 0; k < curves; ++k) {
            TLASColVar &curve = *DataCols[size_t(k)];
            curve.Min = std::min(curve.Min, ranges.Min[size_t(k)]);
            curve.Max = std::max(curve.Max, ranges.Max[size_t(k)]);
        }
    }
    return true;
}

int TLASReader::DepthOrder() const
{
    const double span = Step != 0 ? Step : Stop - Start;
    return (span > 0) - (span < 0);
}

int TLASReader::ExtractData(TLASRows &Data)
{
    const int included = InclColCount();
    if (included < 2)
        return 0;
    Data.clear();
    m_findings = TLASDataFindings();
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
    rules.Curves = int(DataCols.size());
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
    const TDataStart data = FindData(file, m_logSet, m_decoder.CodePage);
    if (data.Offset < 0)
        return 0;

    if (m_wrapped) {
        const int curves = int(DataCols.size());
        std::vector<double> values(static_cast<size_t>(curves));
        std::vector<double> row(rowSize);
        TLineReader lines(file, data.Offset, file.Size());
        TWrappedBlocks rows(lines, data.Line + 1, NullVal, TDelimiter{m_delimiter}, curves, Step, DepthOrder());
        rules.WholeBlocks = true;
        int64_t rowIndex = 0;
        while (rows.NextRow()) {
            const TRowRead read = rows.ReadRow(values.data(), curves, rules.Needed.data());
            if (rowIndex++ % decimate != 0)
                continue;
            if (rules.Accept(values.data(), read, m_findings, rows.RowLine())) {
                rules.Write(values.data(), row.data());
                Data.insert(Data.end(), row.begin(), row.end());
            }
        }
        return int(Data.size() / rowSize);
    }

    // Unwrapped: the data lines are counted piece by piece first, which gives
    // every piece the index of its first row (decimation counts rows of the
    // whole section) and a place of its own in the output.
    std::vector<TDataPiece> pieces =
        SplitAtLineEnds(file, data.Offset, file.Size(), PieceCount(file.Size() - data.Offset, ThreadCount));
    CountPieces(file, pieces, ThreadCount);
    // A row taken holds a value for every curve, each at least one character
    // and a blank, or with a declared delimiter at least its depth and one
    // delimiter for each other curve, whose cells may be empty: a piece has
    // room for no more rows than its bytes allow, however many short lines it
    // holds.
    const int64_t leastRowBytes = m_delimiter ? int64_t(rules.Curves) : 2 * int64_t(rules.Curves) - 1;
    const int64_t mostRowsPerByte = std::max<int64_t>(1, leastRowBytes);
    int64_t rows = 0;
    int64_t slotCount = 0;
    for (TDataPiece &piece : pieces) {
        piece.FirstRow = rows;
        piece.FirstSlot = slotCount;
        const int64_t candidates = (rows + piece.Rows + decimate - 1) / decimate - (rows + decimate - 1) / decimate;
        piece.Slots = std::min(candidates, (int64_t(piece.End - piece.Begin) + 1) / mostRowsPerByte);
        rows += piece.Rows;
        slotCount += piece.Slots;
    }
    if (slotCount > std::numeric_limits<int>::max())
        throw Exception(
            QStringLiteral("The data section holds more than %1 rows.").arg(std::numeric_limits<int>::max()));
    if (Data.capacity() < size_t(slotCount) * rowSize)
        TLASRows().swap(Data);
    Data.resize(size_t(slotCount) * rowSize);

    std::exception_ptr failure;
    try {
        RunPieces(int(pieces.size()), ThreadCount, [&](int k) {
            TDataPiece &piece = pieces[size_t(k)];
            std::vector<double> values(static_cast<size_t>(rules.LastNeeded) + 1);
            double *out = Data.data() + size_t(piece.FirstSlot) * rowSize;
            int64_t rowIndex = piece.FirstRow;
            ReadPieceRows(file, piece, [&](std::string_view line, int64_t lineNo) {
                if (rowIndex++ % decimate != 0)
                    return;
                const TRowRead read = ReadLineValues(line, values.data(), rules.LastNeeded + 1, rules.Needed.data(),
                                                     NullVal, TDelimiter{m_delimiter});
                if (rules.Accept(values.data(), read, piece.Findings, lineNo)) {
                    if (piece.Kept == piece.Slots)  // the room of the piece was counted wrong
                        throw Exception(QStringLiteral("The LAS data section was read inconsistently."));
                    rules.Write(values.data(), out + size_t(piece.Kept) * rowSize);
                    ++piece.Kept;
                }
            });
            piece.Done = true;
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // The pieces' rows closed up in order, up to the first piece that did not finish.
    size_t written = 0;
    int64_t lineOffset = data.Line;
    for (const TDataPiece &piece : pieces) {
        const size_t from = size_t(piece.FirstSlot) * rowSize;
        const size_t count = size_t(piece.Kept) * rowSize;
        if (from != written && count > 0)
            std::memmove(Data.data() + written, Data.data() + from, count * sizeof(double));
        written += count;
        m_findings.Append(piece.Findings, lineOffset);
        lineOffset += piece.Lines;
        if (!piece.Done)
            break;
    }
    Data.resize(written);
    if (failure)
        std::rethrow_exception(failure);
    return int(written / rowSize);
}

// ---------------------------------------------------------------------------
// Findings of the data section
// ---------------------------------------------------------------------------

void TLASDataFindings::Add(TKind kind, int64_t line, int64_t times)
{
    TFound &found = m_found[kind];
    found.Count += times;
    if (!found.Lines.empty() && found.Lines.back() == line)
        return;
    if (int(found.Lines.size()) < LinesKept)
        found.Lines.push_back(line);
    else
        found.MoreLines = true;
}

void TLASDataFindings::Append(const TLASDataFindings &later, int64_t lineOffset)
{
    for (int kind = 0; kind < kKinds; ++kind) {
        TFound &found = m_found[size_t(kind)];
        const TFound &more = later.m_found[size_t(kind)];
        found.Count += more.Count;
        for (const int64_t line : more.Lines) {
            if (int(found.Lines.size()) < LinesKept)
                found.Lines.push_back(lineOffset + line);
            else
                found.MoreLines = true;
        }
        found.MoreLines = found.MoreLines || more.MoreLines;
    }
}

bool TLASDataFindings::Empty() const
{
    return std::all_of(m_found.begin(), m_found.end(), [](const TFound &found) { return found.Count == 0; });
}

QStringList TLASDataFindings::Texts(int curves) const
{
    // What each kind says, for one and for more than one.
    struct TKindText {
        const char *One;
        const char *Many;
    };
    const TKindText texts[kKinds] = {
        {"1 row whose depth is not a number is left out", "%1 rows whose depth is not a number are left out"},
        {"1 row whose depth is the null value is left out", "%1 rows whose depth is the null value are left out"},
        {"1 row that does not hold one value for each of the %2 curves is left out",
         "%1 rows that do not hold one value for each of the %2 curves are left out"},
        {"1 row holds more values than the %2 curves: its values past the last curve are left out",
         "%1 rows hold more values than the %2 curves: their values past the last curve are left out"},
        {"1 value that is not a number is read as missing", "%1 values that are not numbers are read as missing"},
        {"1 wrapped block whose depth goes against the order of the depths before it is read as it stands, though a "
         "block before it may have lost or gained a value",
         "%1 wrapped blocks whose depths go against the order of the depths before them are read as they stand, "
         "though a block before each may have lost or gained a value"},
    };
    QStringList out;
    for (int kind = 0; kind < kKinds; ++kind) {
        const TFound &found = m_found[size_t(kind)];
        if (found.Count == 0)
            continue;
        QStringList lines;
        for (const int64_t line : found.Lines)
            lines << QString::number(line);
        // Lines past those kept are hinted at, not listed.
        if (found.MoreLines)
            lines << QStringLiteral("...");
        const char *text = found.Count == 1 ? texts[kind].One : texts[kind].Many;
        QString sentence = QString::fromLatin1(text);
        if (sentence.contains(QLatin1String("%1")))
            sentence = sentence.arg(found.Count);
        if (sentence.contains(QLatin1String("%2")))
            sentence = sentence.arg(curves);
        sentence += lines.size() == 1 ? QStringLiteral(": line ") : QStringLiteral(": lines ");
        sentence += lines.join(QStringLiteral(", "));
        out << (found.MoreLines ? sentence : sentence + u'.');
    }
    return out;
}
