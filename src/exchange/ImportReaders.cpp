#include "exchange/ImportReaders.h"

#include "platform/CodePageChoice.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "platform/MemoryPages.h"
#include "platform/XlsxWorkbook.h"
#include "shell/ErrorUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kInitialCapacity = 8;
constexpr int kInitialLineWidth = 25;
constexpr char16_t kQuote = u'"';

// The code units a reader walks: those of the text decoded (UTF-16), or the
// bytes of a file in UTF-8, walked as they stand. Every character the cutting
// looks for (quotes, line ends, blanks, '<') is ASCII, one unit in either;
// in UTF-8 no byte of another character equals one of them.
template <typename C>
using TUnits = std::basic_string_view<C>;

unsigned Unit(char16_t c)
{
    return c;
}

unsigned Unit(char c)
{
    return uchar(c);
}

TUnits<char16_t> UnitsOf(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

TUnits<char> UnitsOf(const QByteArray &text)
{
    return {text.constData(), size_t(text.size())};
}

QString TextOf(TUnits<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
}

QString TextOf(TUnits<char> units)
{
    return QString::fromUtf8(units.data(), qsizetype(units.size()));
}

// A position in units, or -1 for none.
qsizetype Found(size_t at)
{
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

// The delimiter as units of the text: one in UTF-16; in UTF-8 the bytes of
// its character, which valid UTF-8 holds only where that character stands.
template <typename C>
struct TDelimiter {
    explicit TDelimiter(QChar delim) : Char(delim.unicode()), Space(delim == u' ')
    {
        if constexpr (sizeof(C) == 2) {
            Units[0] = delim.unicode();
            Size = 1;
        } else {
            const char16_t c = delim.unicode();
            if (c < 0x80) {
                Units[Size++] = char(c);
            } else if (c < 0x800) {
                Units[Size++] = char(0xC0 | c >> 6);
                Units[Size++] = char(0x80 | (c & 0x3F));
            } else {  // a lone surrogate so gives bytes no valid UTF-8 holds
                Units[Size++] = char(0xE0 | c >> 12);
                Units[Size++] = char(0x80 | (c >> 6 & 0x3F));
                Units[Size++] = char(0x80 | (c & 0x3F));
            }
        }
    }
    TUnits<C> View() const { return {Units, Size}; }
    // Found in `text` at or after `from`; -1 when not.
    qsizetype In(TUnits<C> text, qsizetype from) const
    {
        return Found(Size == 1 ? text.find(Units[0], size_t(from)) : text.find(View(), size_t(from)));
    }
    qsizetype CountIn(TUnits<C> text) const
    {
        qsizetype count = 0;
        for (qsizetype at = In(text, 0); at >= 0; at = In(text, at + qsizetype(Size)))
            ++count;
        return count;
    }

    C Units[3] = {};
    size_t Size = 0;
    unsigned Char;  // the character itself, kept at either end of a line when blank
    bool Space;
};

// How often `unit` stands in the text.
qsizetype CountOf(TUnits<char16_t> text, char16_t unit)
{
    return std::count(text.begin(), text.end(), unit);
}

// The same in bytes, sixteen at a time where the processor compares so.
qsizetype CountOf(TUnits<char> text, char unit)
{
    qsizetype count = 0;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(unit);
    while (i + 16 <= text.size()) {
        // Each byte lane counts up to 255 matches before the lanes are summed.
        __m128i lanes = _mm_setzero_si128();
        for (int n = 0; n < 255 && i + 16 <= text.size(); ++n, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, wanted));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    return count + std::count(text.begin() + qsizetype(i), text.end(), unit);
}

// Finds the bytes a plain row stops at (line ends, quotes and the delimiter),
// from a position on: sixteen bytes are compared at once where the processor
// can, and the stops of 64 bytes are kept as bits, so a run of short cells
// costs a few instructions a cell rather than a few a byte.
class TStopFinder {
public:
    TStopFinder(const char *end, char delim) : m_end(end)
    {
        for (const char c : {'\n', '\r', '"', delim})
            m_stops[uchar(c)] = true;
#ifdef __SSE2__
        m_lf = _mm_set1_epi8('\n');
        m_cr = _mm_set1_epi8('\r');
        m_quote = _mm_set1_epi8('"');
        m_delim = _mm_set1_epi8(delim);
#endif
    }

    // The first stop at or after `at`; the end of the text when none.
    const char *Next(const char *at)
    {
        for (;;) {
            if (m_base && at >= m_base && at - m_base < 64) {
                const quint64 ahead = m_bits >> (at - m_base);
                if (ahead)
                    return at + std::countr_zero(ahead);
                at = m_base + 64;
            }
            if (m_end - at < 64) {
                while (at < m_end && !m_stops[uchar(*at)])
                    ++at;
                return at;
            }
            m_base = at;
            m_bits = StopsOf(at);
        }
    }

private:
    quint64 StopsOf(const char *at) const
    {
        quint64 bits = 0;
#ifdef __SSE2__
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 16 * k));
            const __m128i stops =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, m_lf), _mm_cmpeq_epi8(bytes, m_cr)),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, m_quote), _mm_cmpeq_epi8(bytes, m_delim)));
            bits |= quint64(uint32_t(_mm_movemask_epi8(stops))) << (16 * k);
        }
#else
        for (int i = 0; i < 64; ++i)
            bits |= quint64(m_stops[uchar(at[i])]) << i;
#endif
        return bits;
    }

    const char *m_end;
    const char *m_base = nullptr;  // the 64 bytes whose stops m_bits holds (none yet)
    quint64 m_bits = 0;
    std::array<bool, 256> m_stops{};
#ifdef __SSE2__
    __m128i m_lf, m_cr, m_quote, m_delim;
#endif
};

// Where the quoted cell whose opening quote stands at `open` closes: the
// index of its closing quote, a doubled quote inside standing for one
// (`escaped` then becomes true); -1 when the text ends first.
template <typename C>
qsizetype ClosingQuote(TUnits<C> text, qsizetype open, bool &escaped)
{
    for (qsizetype pos = open + 1;;) {
        const qsizetype quote = Found(text.find(C(kQuote), size_t(pos)));
        if (quote < 0)
            return -1;
        if (quote + 1 < qsizetype(text.size()) && Unit(text[size_t(quote + 1)]) == kQuote) {
            escaped = true;
            pos = quote + 2;
            continue;
        }
        return quote;
    }
}

// The text of a quoted cell that is no plain stretch of its row: doubled
// quotes become one, line ends inside it become LF, and text after the
// closing quote up to the next delimiter is kept.
template <typename C>
QString UnquotedCell(TUnits<C> content, TUnits<C> after)
{
    std::basic_string<C> cell;
    cell.reserve(content.size() + after.size());
    for (size_t i = 0; i < content.size(); ++i) {
        const unsigned c = Unit(content[i]);
        if (c == kQuote && i + 1 < content.size() && Unit(content[i + 1]) == kQuote) {
            cell += C(kQuote);
            ++i;
        } else if (c == u'\r') {
            cell += C(u'\n');
            if (i + 1 < content.size() && Unit(content[i + 1]) == u'\n')
                ++i;
        } else {
            cell += content[i];
        }
    }
    cell += after;
    return TextOf(TUnits<C>(cell));
}

// Cuts a row into cells at every delimiter. One rule serves title rows and
// data rows alike, so titles and cells stay in the same columns: empty cells
// between delimiters are kept, a delimiter at the very end adds no cell, a
// run of spaces counts as one delimiter when the delimiter is a space, and a
// cell that begins with a double quote runs to its closing quote (holding
// delimiters and line breaks; a doubled quote inside stands for one), the
// quotes removed; an unclosed quote runs to the end of the row. Cells that
// are stretches of the row come as spans (start, length), others as texts
// of their own.
template <typename C, typename OnSpan, typename OnQuoted>
void ScanCells(TUnits<C> line, const TDelimiter<C> &delim, OnSpan &&onSpan, OnQuoted &&onQuoted)
{
    const qsizetype size = qsizetype(line.size());
    const C *data = line.data();
    qsizetype pos = 0;
    for (;;) {
        if (delim.Space)
            while (pos < size && Unit(data[pos]) == u' ')
                ++pos;
        if (pos >= size)
            return;
        qsizetype end = 0;
        if (Unit(data[pos]) == kQuote) {
            bool escaped = false;
            const qsizetype close = ClosingQuote(line, pos, escaped);
            if (close < 0) {  // unclosed: the rest of the row
                onSpan(pos + 1, size - pos - 1);
                return;
            }
            end = delim.In(line, close + 1);
            if (end < 0)
                end = size;
            const TUnits<C> content = line.substr(size_t(pos + 1), size_t(close - pos - 1));
            if (!escaped && end == close + 1 && content.find(C(u'\r')) == TUnits<C>::npos)
                onSpan(pos + 1, close - pos - 1);
            else
                onQuoted(UnquotedCell(content, line.substr(size_t(close + 1), size_t(end - close - 1))));
        } else {
            end = delim.In(line, pos);
            if (end < 0)
                end = size;
            onSpan(pos, end - pos);
        }
        pos = end;
        if (pos >= size)
            return;
        pos += qsizetype(delim.Size);
    }
}

// The cells of a line as strings of their own.
template <typename C, typename OnCell>
void SplitCells(TUnits<C> line, const TDelimiter<C> &delim, OnCell &&onCell)
{
    ScanCells(
        line, delim,
        [&](qsizetype start, qsizetype length) { onCell(TextOf(line.substr(size_t(start), size_t(length)))); }, onCell);
}

// The text without leading and trailing characters up to the blank (blanks
// and control characters), except `keep`.
template <typename C>
TUnits<C> TrimmedUnits(TUnits<C> text, unsigned keep)
{
    const auto trims = [keep](C c) { return Unit(c) <= u' ' && Unit(c) != keep; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

QString TrimBlanks(const QString &text, QChar keep)
{
    const TUnits<char16_t> trimmed = TrimmedUnits(UnitsOf(text), keep.unicode());
    if (trimmed.size() == size_t(text.size()))
        return text;  // shared, no copy
    return TextOf(trimmed);
}

// The lines of a text (ended by CR LF, LF or CR; no empty line after a last
// line end) as views of it: they hold no copy, and stay valid while the text
// lives unchanged.
QStringList LineViewsOf(const QString &text)
{
    const QStringView all(text);
    const bool lfOnly = !all.contains(u'\r');
    QStringList lines;
    lines.reserve(all.count(u'\n') + 1);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = 0;
        if (lfOnly) {
            end = all.indexOf(u'\n', start);
            if (end < 0)
                end = size;
        } else {
            end = start;
            while (end < size && data[end] != u'\n' && data[end] != u'\r')
                ++end;
        }
        lines.append(QString::fromRawData(data + start, end - start));
        if (end < size && data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

template <typename C>
bool IsBlank(TUnits<C> text)
{
    return std::all_of(text.begin(), text.end(), [](C c) { return Unit(c) <= u' '; });
}

// Spreadsheet column letters: A..Z, then AA, AB...
QString ColumnLetters(int index)
{
    QString letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

bool IsTagLine(QStringView line)
{
    return line.startsWith(u'<');
}

bool IsClosingTag(QStringView line)
{
    return line.startsWith(u"</");
}

// The name between the tag's opening characters (1 for "<", 2 for "</") and
// its first '>'; empty without a '>'.
QString TagName(QStringView line, int skip)
{
    const qsizetype close = line.indexOf(u'>');
    return close < skip ? QString() : line.sliced(skip, close - skip).toString();
}

QString OpeningTagName(QStringView line)
{
    return TagName(line, 1);
}

QString ClosingTagName(QStringView line)
{
    return TagName(line, 2);
}

void ShowReading(const TInputBlock &block)
{
    ZardozStatus(QStringLiteral("Reading ") + (block.Title.isEmpty() ? block.Name : block.Title) +
                 QStringLiteral(" data..."));
}

}  // namespace

// ===========================================================================
// Cell texts of spreadsheets and date patterns
// ===========================================================================
TXlReadOptions XlReadOptions()
{
    const TFormatSettings &local = LocalFormatSettings();
    TXlReadOptions options;
    options.ShortDateFormat = QtDatePattern(local.ShortDateFormat, local);
    options.TimeFormat = QtDatePattern(local.LongTimeFormat, local);
    return options;
}

QString XlCellText(const TXlValue &value)
{
    switch (value.Kind) {
    case TXlValue::xvNumber:
        return FloatToStr(value.Number, LocalFormatSettings());
    case TXlValue::xvText:
        return value.Text;
    case TXlValue::xvBoolean:
        return value.Number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TXlValue::xvEmpty:
    case TXlValue::xvError:
        break;
    }
    return {};
}

// ===========================================================================
// TInputBlock
// ===========================================================================
TInputBlock::TInputBlock()
{
    SetLineWidth(kInitialLineWidth);
    SetCapacity(kInitialCapacity);
}

TInputBlock::~TInputBlock() = default;

void TInputBlock::Clear()
{
    ColTitles.clear();
    // A cleared block gives its room back: the next block may be of another
    // size, and room kept from this one would only sit beside its own.
    m_lines = {};
    Title.clear();
    Name.clear();
    ColCount = 0;
    m_lineCount = 0;
    m_texts = {};
    m_utf8Texts = {};
    m_spans = {};
    m_firstOpenRow = -1;
    m_reservedRows = 0;
    SetCapacity(kInitialCapacity);
}

void TInputBlock::SetCapacity(int value)
{
    m_capacity = std::max(value, 0);
    m_lines.resize(size_t(m_capacity) + 1);
    m_lineCount = std::min(m_lineCount, m_capacity + 1);
}

void TInputBlock::SetLineCount(int value)
{
    if (value == m_lineCount)
        return;
    if (m_lineCount >= m_capacity) {
        // Rows grow in steps, not one at a time: 8, 12, 28, 44, 60, 76, 95, 118...
        const int step = m_capacity > 64 ? m_capacity / 4 : m_capacity < 9 ? 4 : 16;
        int grown = std::max(m_capacity + step, value);
        // ...but not past the rows reserved while they hold them: a step
        // past them would move every row to a larger vector.
        if (value <= m_reservedRows)
            grown = std::min(grown, m_reservedRows);
        SetCapacity(grown);
    }
    if (value > m_capacity)
        SetCapacity(value);
    for (int r = std::max(value, 0); r < m_lineCount; ++r)
        m_lines[size_t(r)] = TRow{};
    m_lineCount = std::max(value, 0);
}

void TInputBlock::SetLineWidth(int value)
{
    m_lineWidth = std::max(m_lineWidth, value);
}

void TInputBlock::StoreRow(TRow &row, const QString &text, qsizetype base, std::span<const TSpan> spans)
{
    const bool sameText =
        !m_texts.empty() && m_texts.back().constData() == text.constData() && m_texts.back().size() == text.size();
    if (!sameText)
        m_texts.push_back(text);
    row.Text = uint32_t(m_texts.size() - 1);
    StoreSpans(row, base, spans);
}

void TInputBlock::StoreSpans(TRow &row, qsizetype base, std::span<const TSpan> spans)
{
    row.Base = base;
    row.FirstSpan = m_spans.size();
    row.Cells = int(spans.size());
    m_spans.insert(m_spans.end(), spans.begin(), spans.end());
    SetLineWidth(row.Cells);
}

void TInputBlock::ReserveRows(int rows, int cellsPerRow)
{
    if (rows <= 0 || cellsPerRow <= 0)
        return;
    m_reservedRows = std::max(m_reservedRows, rows);
    // The room is there to be filled: the pages of new room are mapped at
    // once. Room already there was mapped when it was made (a block read
    // again and again reserves for each reading).
    const auto reserve = [](auto &items, size_t count) {
        if (count <= items.capacity())
            return;
        items.reserve(count);
        PrefaultPages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(items[0]));
    };
    reserve(m_lines, size_t(rows) + 1);
    reserve(m_spans, size_t(rows) * size_t(cellsPerRow));
}

void TInputBlock::AddRow(const QString &text, qsizetype base, std::span<const TSpan> spans)
{
    SetLineCount(m_lineCount + 1);
    StoreRow(m_lines[size_t(m_lineCount - 1)], text, base, spans);
}

void TInputBlock::AddUtf8Row(const QByteArray &text, qsizetype base, std::span<const TSpan> spans)
{
    SetLineCount(m_lineCount + 1);
    TRow &row = m_lines[size_t(m_lineCount - 1)];
    const bool sameText = !m_utf8Texts.empty() && m_utf8Texts.back().constData() == text.constData() &&
                          m_utf8Texts.back().size() == text.size();
    if (!sameText)
        m_utf8Texts.push_back(text);
    row.Text = uint32_t(m_utf8Texts.size() - 1) | kUtf8Text;
    StoreSpans(row, base, spans);
}

void TInputBlock::OpenRow(qsizetype base)
{
    if (m_firstOpenRow < 0)
        m_firstOpenRow = m_lineCount;
    SetLineCount(m_lineCount + 1);
    // The row names the text that CloseRows will add.
    m_lines[size_t(m_lineCount - 1)] = TRow{uint32_t(m_texts.size()), 0, base, m_spans.size()};
}

void TInputBlock::CloseRows(const QString &text)
{
    if (m_firstOpenRow < 0)
        return;
    m_texts.push_back(text);
    for (int r = m_firstOpenRow; r < m_lineCount; ++r)
        SetLineWidth(m_lines[size_t(r)].Cells);
    m_firstOpenRow = -1;
}

void TInputBlock::AddRow(const std::vector<QString> &cells)
{
    QString text;
    std::vector<TSpan> spans;
    spans.reserve(cells.size());
    for (const QString &cell : cells) {
        spans.push_back({int(text.size()), int(cell.size())});
        text += cell;
    }
    AddRow(text, 0, spans);
}

std::vector<QString> TInputBlock::RowCells(const TRow &row) const
{
    std::vector<QString> cells;
    cells.reserve(size_t(row.Cells));
    for (int c = 0; c < row.Cells; ++c)
        cells.push_back(RowCell(row, c));
    return cells;
}

QString TInputBlock::RowCell(const TRow &row, int c) const
{
    const TSpan &span = m_spans[row.FirstSpan + size_t(c)];
    if (row.Text & kUtf8Text)
        return Utf8Text(QByteArrayView(m_utf8Texts[row.Text & ~kUtf8Text]).sliced(row.Base + span.Start, span.Length));
    return m_texts[row.Text].mid(row.Base + span.Start, span.Length);
}

void TInputBlock::AddDelimString(const QString &s, QChar Delim)
{
    AddDelimText(s, 0, s.size(), Delim);
}

void TInputBlock::AddDelimText(const QString &text, qsizetype begin, qsizetype end, QChar Delim)
{
    AddDelimRow(text, begin, end, Delim);
}

void TInputBlock::AddDelimUtf8(const QByteArray &text, qsizetype begin, qsizetype end, QChar Delim)
{
    AddDelimRow(text, begin, end, Delim);
}

template <typename Text>
void TInputBlock::AddDelimRow(const Text &text, qsizetype begin, qsizetype end, QChar Delim)
{
    const auto row = UnitsOf(text).substr(size_t(begin), size_t(end - begin));
    using C = typename decltype(row)::value_type;
    if (IsBlank(row))
        return;
    if (row.size() > size_t(std::numeric_limits<int>::max()))
        throw Exception(
            QStringLiteral("A row of more than %1 characters cannot be read.").arg(std::numeric_limits<int>::max()));
    const TDelimiter<C> delim(Delim);
    if (ColTitles.isEmpty() && hasColTitles) {
        SplitCells(row, delim, [this](QString &&cell) { ColTitles.append(std::move(cell)); });
        ColCount = int(ColTitles.size());
        SetLineWidth(ColCount);
        return;
    }
    // The usual row: its cells are spans of the text itself, which the row
    // shares instead of copying. A quoted cell that is no plain stretch of
    // the text makes the row one of its own.
    m_rowSpans.clear();
    bool stretches = true;
    ScanCells(
        row, delim,
        [this](qsizetype start, qsizetype length) {
            m_rowSpans.push_back({int(start), int(length)});
        },
        [&stretches](QString &&) { stretches = false; });
    int cells = 0;
    if (stretches) {
        if constexpr (std::is_same_v<Text, QString>)
            AddRow(text, begin, m_rowSpans);
        else
            AddUtf8Row(text, begin, m_rowSpans);
        cells = int(m_rowSpans.size());
    } else {
        std::vector<QString> cellTexts;
        SplitCells(row, delim, [&cellTexts](QString &&cell) { cellTexts.push_back(std::move(cell)); });
        AddRow(cellTexts);
        cells = int(cellTexts.size());
    }
    if (ColTitles.isEmpty())
        ColCount = std::max(ColCount, cells);
}

void TInputBlock::AddVarArray(const TXlArray &v)
{
    if (v.IsEmpty())
        return;
    SetLineWidth(v.Cols());
    for (int r = 1; r <= v.Rows(); ++r) {
        if (ColTitles.isEmpty() && hasColTitles) {
            for (int c = 1; c <= v.Cols(); ++c) {
                const QString title = XlCellText(v.At(r, c)).trimmed();
                ColTitles.append(title.isEmpty() ? QStringLiteral("Column ") + ColumnLetters(c - 1) : title);
            }
            ColCount = int(ColTitles.size());
            continue;
        }
        std::vector<QString> row;
        row.reserve(size_t(v.Cols()));
        for (int c = 1; c <= v.Cols(); ++c)
            row.push_back(XlCellText(v.At(r, c)).trimmed());
        AddRow(row);
        ColCount = v.Cols();
    }
}

int TInputBlock::ColumnByName(const QString &Name) const
{
    for (int i = 0; i < ColTitles.size(); ++i)
        if (SameText(ColTitles[i], Name))
            return i;
    throw Exception(Format(QStringLiteral("The column '%s' was not found in input block"), {Name}));
}

QString TInputBlock::Cell(int r, int c) const
{
    if (r < 0 || size_t(r) >= m_lines.size() || c < 0)
        return {};
    const TRow &row = m_lines[size_t(r)];
    const bool stored = row.Text & kUtf8Text ? (row.Text & ~kUtf8Text) < m_utf8Texts.size() : row.Text < m_texts.size();
    if (c >= row.Cells || !stored)
        return {};
    return RowCell(row, c);
}

void TInputBlock::SetCell(int r, int c, const QString &text)
{
    if (r < 0 || c < 0)
        throw Exception(Format(QStringLiteral("Cell (%d, %d) is outside the input block"), {r, c}));
    if (r > m_capacity)
        SetCapacity(r);
    SetLineWidth(c + 1);
    // Rare: the row is rebuilt from its cells with the new one in place.
    TRow &row = m_lines[size_t(r)];
    std::vector<QString> cells = RowCells(row);
    if (size_t(c) >= cells.size())
        cells.resize(size_t(c) + 1);
    cells[size_t(c)] = text;
    QString joined;
    std::vector<TSpan> spans;
    spans.reserve(cells.size());
    for (const QString &cell : cells) {
        spans.push_back({int(joined.size()), int(cell.size())});
        joined += cell;
    }
    StoreRow(row, joined, 0, spans);
}

// ===========================================================================
// TCustomReader
// ===========================================================================
TCustomReader::TCustomReader() = default;
TCustomReader::~TCustomReader() = default;

TInputBlock &TCustomReader::Block()
{
    if (!m_block)
        m_block = CreateBlock();
    return *m_block;
}

void TCustomReader::SetFilename(const QString &Value)
{
    if (Value == m_filename)
        return;
    m_filename = Value;
    const QFileInfo info(Value);
    m_path = Value.contains(u'/') ? info.path() + u'/' : QString();
}

void TCustomReader::OpenFile()
{
    if (!QFileInfo(m_filename).isFile()) {
        ErrorObj().ReportError(esError, QStringLiteral("Import error"),
                               QStringLiteral(" file does not exist \"") + m_filename + u'"', -1);
        throw EAbort();
    }
    ZardozLog(QStringLiteral("Opening file: \"") + m_filename + u'"');
    FileIsOpen = true;
    InitExpectedBlocks();
}

void TCustomReader::CloseFile()
{
    FileIsOpen = false;
    ExpectedBlocks.clear();
    AvailableBlocks.clear();
}

bool TCustomReader::NextBlock()
{
    if (ZardozCancelled())
        return false;
    if (!FileIsOpen)
        OpenFile();
    Block().Clear();
    return true;
}

void TCustomReader::GetAvailableBlocks()
{
    AvailableBlocks.clear();
}

void TCustomReader::ClearExpectedBlocks()
{
    ExpectedBlocks.clear();
}

bool TCustomReader::TestDelimiter(QChar &)
{
    return true;
}

std::unique_ptr<TInputBlock> TCustomReader::CreateBlock()
{
    return std::make_unique<TInputBlock>();
}

void TCustomReader::InitExpectedBlocks()
{
    ClearExpectedBlocks();
}

QString TCustomReader::ExpectedTitle(const QString &name) const
{
    for (const QString &pair : ExpectedBlocks) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq >= 0 && SameText(pair.mid(eq + 1), name))
            return pair.left(eq);
    }
    return {};
}

// ===========================================================================
// TCustomASCIIReader
// ===========================================================================
TCustomASCIIReader::TCustomASCIIReader() = default;

void TCustomASCIIReader::OpenFile()
{
    LoadText(true);
}

bool TCustomASCIIReader::LoadText(bool withLines, QByteArray *utf8Bytes)
{
    // The lines are views of the text: they go before the text they see.
    ASCIIFile.clear();
    m_text.clear();
    if (utf8Bytes)
        utf8Bytes->clear();
    TCustomReader::OpenFile();
    fLineIndex = -1;
    try {
        if (utf8Bytes && ReadUtf8TextBytes(Filename(), *utf8Bytes)) {
            m_codePageUsed = 65001;
            return true;
        }
        const int codePage = CodePage > 0 ? CodePage : SystemAnsiCodePage();
        bool inCodePage = false;
        m_text = ReadTextFileByLines(Filename(), 0, codePage, &inCodePage);
        m_codePageUsed = inCodePage ? codePage : 65001;
        if (inCodePage)
            ErrorObj().ReportError(esWarning, QStringLiteral("Text Reader warning:"),
                                   QStringLiteral("\"%1\" is not UTF-8 text; it was read in the code page %2.")
                                       .arg(QFileInfo(Filename()).fileName(), CodePageCaption(codePage)),
                                   -1);
        if (withLines)
            ASCIIFile = LineViewsOf(m_text);
    } catch (...) {
        FileIsOpen = false;
        throw;
    }
    return false;
}

bool TCustomASCIIReader::ReadLine(QString &s)
{
    for (;;) {
        ++fLineIndex;
        if (fLineIndex >= ASCIIFile.size()) {
            fLineIndex = int(ASCIIFile.size());
            s.clear();
            return false;
        }
        s = TrimLine(ASCIIFile[fLineIndex]);
        if (!s.isEmpty())
            return true;
    }
}

QString TCustomASCIIReader::TrimLine(const QString &line) const
{
    return TrimBlanks(line, QChar());
}

// ===========================================================================
// TASCIIReader
// ===========================================================================
TASCIIReader::TASCIIReader() = default;

QString TASCIIReader::TrimLine(const QString &line) const
{
    return TrimBlanks(line, Delim == u' ' ? QChar() : Delim);
}

void TASCIIReader::OpenFile()
{
    m_utf8 = LoadText(false, WalkUtf8Bytes ? &m_bytes : nullptr);
    m_nextLine = m_lineBegin = m_lineEnd = 0;
    m_crLineEnds = m_utf8 ? m_bytes.contains('\r') : FileText().contains(u'\r');
}

void TASCIIReader::FirstBlock()
{
    if (!FileIsOpen) {
        OpenFile();
    } else {
        fLineIndex = -1;
        m_nextLine = m_lineBegin = m_lineEnd = 0;
    }
}

template <typename Walk>
auto TASCIIReader::WithText(Walk &&walk) const
{
    return m_utf8 ? walk(UnitsOf(m_bytes)) : walk(UnitsOf(FileText()));
}

bool TASCIIReader::ReadLine(QString &s)
{
    TLine line;
    const bool read = NextLine(line);
    s = LineText(line);
    return read;
}

QString TASCIIReader::LineText(TLine line) const
{
    return WithText(
        [line](auto text) { return TextOf(text.substr(size_t(line.Begin), size_t(line.End - line.Begin))); });
}

bool TASCIIReader::IsTag(TLine line, bool closing) const
{
    return WithText([line, closing](auto text) {
        const qsizetype size = line.End - line.Begin;
        return size > 0 && Unit(text[size_t(line.Begin)]) == u'<' &&
               (!closing || (size > 1 && Unit(text[size_t(line.Begin + 1)]) == u'/'));
    });
}

bool TASCIIReader::NextRawLine(qsizetype &begin, qsizetype &end)
{
    return WithText([&](auto text) {
        using C = typename decltype(text)::value_type;
        const qsizetype size = qsizetype(text.size());
        if (m_nextLine >= size)
            return false;
        begin = m_nextLine;
        if (m_crLineEnds) {
            end = begin;
            while (end < size && Unit(text[size_t(end)]) != u'\n' && Unit(text[size_t(end)]) != u'\r')
                ++end;
            m_nextLine =
                end +
                (end + 1 < size && Unit(text[size_t(end)]) == u'\r' && Unit(text[size_t(end + 1)]) == u'\n' ? 2 : 1);
        } else {
            end = Found(text.find(C(u'\n'), size_t(begin)));
            if (end < 0)
                end = size;
            m_nextLine = end + 1;
        }
        m_nextLine = std::min(m_nextLine, size);  // a last line without a line end
        m_lineBegin = begin;
        m_lineEnd = end;
        ++fLineIndex;
        return true;
    });
}

void TASCIIReader::UnreadLine()
{
    m_nextLine = m_lineBegin;
    --fLineIndex;
}

void TASCIIReader::ReportTagError(const QString &message, const QString &tagLine, const QString &name)
{
    ErrorObj().ReportError(esError, QStringLiteral("ASCII Reader error:"),
                           message + tagLine + QStringLiteral("\r\n Looking for '") + name + u'\'', -1);
}

bool TASCIIReader::NextLine(TLine &line)
{
    const unsigned keep = Delim == u' ' ? 0 : Delim.unicode();
    qsizetype begin = 0;
    qsizetype end = 0;
    while (NextRawLine(begin, end)) {
        const bool found = WithText([&](auto text) {
            const auto trimmed = TrimmedUnits(text.substr(size_t(begin), size_t(end - begin)), keep);
            line.Begin = trimmed.data() - text.data();
            line.End = line.Begin + qsizetype(trimmed.size());
            return !trimmed.empty();
        });
        if (found)
            return true;
    }
    line = {};
    return false;
}

std::pair<qsizetype, qsizetype> TASCIIReader::RowExtent(TLine line)
{
    return WithText([&](auto text) -> std::pair<qsizetype, qsizetype> {
        using C = typename decltype(text)::value_type;
        const qsizetype begin = line.Begin;
        qsizetype end = line.End;
        if (text.substr(size_t(begin), size_t(end - begin)).find(C(kQuote)) == TUnits<C>::npos)
            return {begin, end};
        // The cells are walked as ScanCells cuts them; a quoted cell that does
        // not close on its line takes the row on to the line where it closes.
        const TDelimiter<C> delim(Delim);
        const unsigned keep = delim.Space ? 0 : delim.Char;
        qsizetype pos = begin;
        for (;;) {
            if (delim.Space)
                while (pos < end && Unit(text[size_t(pos)]) == u' ')
                    ++pos;
            if (pos >= end)
                break;
            if (Unit(text[size_t(pos)]) == kQuote) {
                bool escaped = false;
                const qsizetype close = ClosingQuote(text, pos, escaped);
                if (close < 0) {
                    ErrorObj().ReportError(
                        esWarning, QStringLiteral("ASCII Reader warning:"),
                        Format(QStringLiteral("Line %d of \"%s\": a quoted cell is not closed before the end of the "
                                              "file; the rest of the line is read as that cell."),
                               {fLineIndex + 1, Filename()}),
                        -1);
                    break;
                }
                if (close >= end) {
                    qsizetype lineBegin = m_lineBegin;
                    qsizetype lineEnd = m_lineEnd;
                    while (lineEnd <= close && NextRawLine(lineBegin, lineEnd)) {
                    }
                    const auto last = TrimmedUnits(text.substr(size_t(lineBegin), size_t(lineEnd - lineBegin)), keep);
                    end = last.data() + last.size() - text.data();
                }
                pos = close + 1;
            }
            const qsizetype next = delim.In(text.substr(0, size_t(end)), pos);
            if (next < 0)
                break;
            pos = next + qsizetype(delim.Size);
        }
        return {begin, end};
    });
}

void TASCIIReader::AddRowTo(TInputBlock &block, TLine line)
{
    const auto [begin, end] = RowExtent(line);
    if (m_utf8)
        block.AddDelimUtf8(m_bytes, begin, end, Delim);
    else
        block.AddDelimText(FileText(), begin, end, Delim);
}

void TASCIIReader::ReadPlainRows(TInputBlock &block)
{
    const char16_t unit = Delim.unicode();
    if (!m_utf8 || unit == 0 || unit >= 0x80 || unit == u' ' || unit == kQuote || unit == u'\n' || unit == u'\r' ||
        (block.ColTitles.isEmpty() && block.hasColTitles))
        return;
    const char delim = char(unit);
    const auto trims = [delim](char c) { return uchar(c) <= ' ' && c != delim; };
    const char *const data = m_bytes.constData();
    const char *const end = data + m_bytes.size();
    TStopFinder stops(end, delim);
    // The row's spans go to scratch room grown by hand: a cell costs a store.
    if (m_plainSpans.size() < 64)
        m_plainSpans.resize(64);
    TInputBlock::TSpan *spans = m_plainSpans.data();
    TInputBlock::TSpan *out = spans;
    const auto addSpan = [&](const char *line, const char *from, const char *to) {
        if (out == spans + m_plainSpans.size()) {
            const size_t used = m_plainSpans.size();
            m_plainSpans.resize(used * 2);
            spans = m_plainSpans.data();
            out = spans + used;
        }
        *out++ = {int(from - line), int(to - from)};
    };
    for (const char *line = data + m_nextLine; line < end;) {
        if (uchar(*line) <= ' ' || *line == '<')
            return;
        out = spans;
        const char *cell = line;
        const char *at = line;
        const char *lineEnd = nullptr;
        bool quotedLast = false;
        for (;;) {
            at = stops.Next(at);
            if (at == end) {
                lineEnd = at;
                break;
            }
            if (*at == delim) {
                addSpan(line, cell, at);
                cell = ++at;
                continue;
            }
            if (*at == '"') {
                if (at != cell) {  // a quote inside a cell is one of its characters
                    ++at;
                    continue;
                }
                const char *close = at + 1;
                while (close < end && *close != '"' && *close != '\n' && *close != '\r')
                    ++close;
                if (close == end || *close != '"')
                    return;  // closes on a later line, or never
                const char *after = close + 1;
                addSpan(line, at + 1, close);
                if (after < end && *after == delim) {
                    cell = at = after + 1;
                    continue;
                }
                if (after < end && *after != '\n' && *after != '\r')
                    return;  // text after the closing quote, or a doubled quote
                lineEnd = after;
                quotedLast = true;
                break;
            }
            lineEnd = at;  // LF or CR
            break;
        }
        if (!quotedLast) {
            if (trims(lineEnd[-1]))
                return;
            if (cell < lineEnd)  // a delimiter at the very end adds no cell
                addSpan(line, cell, lineEnd);
        }
        const std::span<const TInputBlock::TSpan> cells(spans, size_t(out - spans));
        block.AddUtf8Row(m_bytes, line - data, cells);
        if (block.ColTitles.isEmpty())
            block.ColCount = std::max(block.ColCount, int(cells.size()));
        const char *next = lineEnd;
        if (next < end)
            next += *next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1;
        m_lineBegin = line - data;
        m_lineEnd = lineEnd - data;
        m_nextLine = next - data;
        ++fLineIndex;
        line = next;
    }
}

bool TASCIIReader::ReadToBlockEnd(TInputBlock *block, QString &tagLine, bool keepOpeningTag)
{
    TLine line;
    for (;;) {
        if (block)
            ReadPlainRows(*block);
        if (!NextLine(line))
            break;
        if (!IsTag(line)) {
            if (block)
                AddRowTo(*block, line);
            else
                RowExtent(line);
            continue;
        }
        tagLine = LineText(line);
        if (keepOpeningTag && !IsTag(line, true)) {
            UnreadLine();
            return true;
        }
        return false;
    }
    tagLine.clear();
    return false;
}

void TASCIIReader::ReadBlockBody(TInputBlock *block, const QString &name)
{
    // Once the file's blocks are known, an opening tag ends a block whose
    // closing tag is missing and begins the next block, which so keeps its
    // name and rows.
    QString tag;
    if (ReadToBlockEnd(block, tag, !AvailableBlocks.isEmpty())) {
        if (!name.isEmpty())
            ReportTagError(QStringLiteral(" missing closing tag before: "), tag, name);
    } else if (!tag.isEmpty() && !(IsClosingTag(tag) && SameText(ClosingTagName(tag), name))) {
        ReportTagError(QStringLiteral(" unmatched closing tag: "), tag, name);
    }
}

bool TASCIIReader::NextBlock()
{
    TLine line;
    for (;;) {
        if (!TCustomReader::NextBlock())
            return false;
        if (!NextLine(line))
            return false;
        TInputBlock &block = Block();
        if (IsTag(line) && !AvailableBlocks.isEmpty()) {
            if (IsTag(line, true)) {  // a closing tag with no block open
                ReportTagError(QStringLiteral(" unmatched closing tag: "), LineText(line), QString());
                continue;
            }
            block.Name = OpeningTagName(LineText(line));
            block.Title = ExpectedTitle(block.Name);
            ShowReading(block);
            if (block.Title.isEmpty()) {  // not asked for: passed over
                ReadBlockBody(nullptr, block.Name);
                continue;
            }
            ReadBlockBody(&block, block.Name);
            return true;
        }
        block.Title = block.Name = QStringLiteral("untitled");
        ShowReading(block);
        if (IsTag(line)) {
            ReportTagError(QStringLiteral(" unmatched closing tag: "), LineText(line), QString());
            return true;
        }
        // A plain delimited file is one block of all its lines: room for them
        // up front saves growing the rows step by step. Every cell after a
        // row's first stands after a delimiter, so the text left bounds the
        // cells: a wide first line never reserves its width for every line.
        // Bytes as they stand may end their lines at CR alone.
        const auto [rows, cellsPerRow] = WithText([&](auto text) {
            using C = typename decltype(text)::value_type;
            const auto rest = text.substr(size_t(m_nextLine));
            qsizetype lineEnds = CountOf(rest, C(u'\n'));
            if (lineEnds == 0 && m_crLineEnds)
                lineEnds = CountOf(rest, C(u'\r'));
            const qsizetype lineSize = line.End - line.Begin;
            const qsizetype rowCount = std::min<qsizetype>(lineEnds + 2, std::numeric_limits<int>::max());
            const qsizetype cells =
                std::min<qsizetype>(TDelimiter<C>(Delim).CountIn(text.substr(size_t(line.Begin), size_t(lineSize))) + 1,
                                    (qsizetype(rest.size()) + lineSize) / rowCount + 1);
            return std::pair<qsizetype, qsizetype>(rowCount, cells);
        });
        block.ReserveRows(int(rows), int(cellsPerRow));
        AddRowTo(block, line);
        ReadBlockBody(&block, QString());
        return true;
    }
}

bool TASCIIReader::NextOpeningTag(QString &name)
{
    TLine line;
    while (NextLine(line)) {
        if (!IsTag(line))
            RowExtent(line);  // a row outside blocks, passed over whole
        else if (!IsTag(line, true)) {
            name = OpeningTagName(LineText(line));
            return true;
        }
    }
    return false;
}

void TASCIIReader::GetAvailableBlocks()
{
    TCustomReader::GetAvailableBlocks();
    FirstBlock();
    QString name;
    QString tag;
    while (NextOpeningTag(name)) {
        AvailableBlocks.append(name);
        ReadToBlockEnd(nullptr, tag, true);
    }
    FirstBlock();
    for (QString &blockName : AvailableBlocks)
        blockName = TitleCase(blockName);
    ZardozClose();
}

bool TASCIIReader::FindBlock(const QString &BlockName)
{
    FirstBlock();
    QString name;
    QString tag;
    while (NextOpeningTag(name)) {
        if (SameText(name, BlockName)) {
            UnreadLine();
            return true;
        }
        ReadToBlockEnd(nullptr, tag, true);
    }
    return false;
}

bool TASCIIReader::TestDelimiter(QChar &aDelim)
{
    bool found = false;
    FirstBlock();
    QString sample;
    bool haveSample = false;
    while (ReadLine(sample)) {
        if (!IsTagLine(sample)) {
            haveSample = true;
            break;
        }
    }
    if (haveSample) {
        if (sample.contains(aDelim)) {
            found = true;
        } else {
            static const QChar kCandidates[] = {u'\t', u',', u'/', u';', u'\\', u'|', QChar(0x00A6), u' '};
            for (QChar candidate : kCandidates) {
                if (sample.contains(candidate)) {
                    aDelim = candidate;
                    break;
                }
            }
        }
    }
    FirstBlock();
    return found;
}

// ===========================================================================
// TDBFReadr
// ===========================================================================
TDBFReadr::TDBFReadr() = default;

void TDBFReadr::SetFilename(const QString &Value)
{
    TCustomReader::SetFilename(Value);
    m_dbf.SetFilename(Value);
}

void TDBFReadr::OpenFile()
{
    TCustomReader::OpenFile();
    try {
        m_dbf.Open();
    } catch (...) {
        FileIsOpen = false;
        throw;
    }
}

void TDBFReadr::CloseFile()
{
    TCustomReader::CloseFile();
    m_dbf.Close();
}

void TDBFReadr::FirstBlock()
{
    if (!FileIsOpen)
        OpenFile();
}

namespace {

// The cells of a table that do not read as their field's type (a number
// field holding "123,420" or "ERR", a date field holding no date): each keeps
// its text as stored, and the user hears of them once, the first few named.
class TDbfCellFaults {
public:
    void Note(uint32_t record, const QString &field, TDbfReader::TCellFault fault, QStringView text)
    {
        if (++m_count > kListed)
            return;
        m_listed << Format(QStringLiteral("record %u, field %s: \"%s\" is no %s"),
                           {unsigned(record), field, text.toString(),
                            fault == TDbfReader::cfDate ? QStringLiteral("date") : QStringLiteral("number")});
    }
    void Report(const QString &fileName) const
    {
        if (m_count == 0)
            return;
        QString message = Format(QStringLiteral("%d cells of \"%s\" do not read as their field's type and keep "
                                                "their text as stored:"),
                                 {m_count, QFileInfo(fileName).fileName()});
        for (const QString &cell : m_listed)
            message += QStringLiteral("\r\n ") + cell;
        if (m_count > kListed)
            message += Format(QStringLiteral("\r\n and %d more."), {m_count - kListed});
        ErrorObj().ReportError(esWarning, QStringLiteral("dBASE Reader warning:"), message, -1);
    }

private:
    static constexpr int kListed = 5;
    int m_count = 0;
    QStringList m_listed;
};

// Converted rows are gathered in texts of about this many characters, each
// shared by the rows it holds.
constexpr qsizetype kDbfPieceChars = qsizetype(1) << 20;

}  // namespace

bool TDBFReadr::NextBlock()
{
    if (!TCustomReader::NextBlock())
        return false;
    TInputBlock &block = Block();
    block.Title = QStringLiteral("Data");
    ZardozStatus(QStringLiteral("Reading data..."));
    if (block.ColTitles.isEmpty())
        for (const TDbfField &field : m_dbf.Fields)
            block.ColTitles.append(m_dbf.Decode(field.FieldName));
    const int fields = m_dbf.FieldCount;
    block.SetLineWidth(fields);
    // The header counts the records, deleted ones too: room for the rows is
    // made once, up to a bound, rather than grown as they come.
    block.ReserveRows(int(std::min<uint32_t>(m_dbf.RecordCount(), 1u << 22)), fields);

    // Every field is converted once, straight into the text of the rows,
    // and its span stored once, straight into the block: a piece of rows is
    // one string, handed to the block when it is full.
    const QChar decimalSeparator = LocalFormatSettings().DecimalSeparator;
    TDbfCellFaults faults;
    TTextBuilder piece;
    const qsizetype pieceRoom = kDbfPieceChars + 2 * qsizetype(m_dbf.Header.RecordSize);
    piece.Room(pieceRoom);  // a piece is allocated once, not grown
    const auto closePiece = [&] {
        block.CloseRows(piece.Take());
        piece.Room(pieceRoom);
    };
    try {
        m_dbf.ForEachRecord([&](const char *record, uint32_t recNo) {
            if (record[0] == '*')
                return;  // deleted
            const qsizetype rowStart = piece.Size();
            block.OpenRow(rowStart);
            for (int i = 0; i < fields; ++i) {
                const qsizetype start = piece.Size();
                const TDbfReader::TCellFault fault = m_dbf.AppendFieldText(record, i, decimalSeparator, piece);
                block.AddCell({int(start - rowStart), int(piece.Size() - start)});
                if (fault != TDbfReader::cfNone)
                    faults.Note(recNo, block.ColTitles.value(i), fault, piece.Written(start));
            }
            if (piece.Size() >= kDbfPieceChars)
                closePiece();
        });
    } catch (...) {
        // The rows read so far keep the text they were written into.
        block.CloseRows(piece.Take());
        throw;
    }
    block.CloseRows(piece.Take());
    faults.Report(Filename());
    if (!m_dbf.CodePageConflict().isEmpty())
        ErrorObj().ReportError(esWarning, QStringLiteral("dBASE Reader warning:"), m_dbf.CodePageConflict(), -1);
    if (!m_dbf.MemoFileMissing().isEmpty())
        ErrorObj().ReportError(esWarning, QStringLiteral("dBASE Reader warning:"), m_dbf.MemoFileMissing(), -1);
    return true;
}

void TDBFReadr::GetAvailableBlocks()
{
    TCustomReader::GetAvailableBlocks();
    AvailableBlocks.append(QStringLiteral("Data"));
}

bool TDBFReadr::FindBlock(const QString &BlockName)
{
    return SameText(BlockName, QStringLiteral("Data"));
}

// ===========================================================================
// TExcelReader
// ===========================================================================
TExcelReader::TExcelReader() = default;

TExcelReader::~TExcelReader()
{
    ZardozClose();
}

void TExcelReader::OpenFile()
{
    TCustomReader::OpenFile();
    ZardozStatus(QStringLiteral("Opening Excel ..."));
    QString error;
    m_workbook = TXlWorkbook::Open(Filename(), error, XlReadOptions());
    if (!m_workbook) {
        FileIsOpen = false;
        throw Exception(error);
    }
}

void TExcelReader::CloseFile()
{
    TCustomReader::CloseFile();
    m_workbook.reset();
}

void TExcelReader::FirstBlock()
{
    fCurExBlock = -1;
}

bool TExcelReader::FindBlock(const QString &BlockName)
{
    if (!FileIsOpen) {
        OpenFile();
        GetAvailableBlocks();
    }
    for (int i = 0; i < ExpectedBlocks.size(); ++i) {
        const QString &pair = ExpectedBlocks[i];
        if (SameText(pair.mid(pair.indexOf(u'=') + 1), BlockName)) {
            fCurExBlock = i - 1;
            return true;
        }
    }
    return false;
}

namespace {

// The sheet's cells from its first row and column that hold a value, as a
// spreadsheet application's used range gives them: rows and columns left
// empty above and before the table are no part of it. They go into the
// block a row at a time, so that no copy of the whole sheet is held beside
// the workbook and the block.
void AddUsedBlock(const TXlWorksheet &sheet, TInputBlock &block)
{
    const int rows = sheet.UsedRows();
    const int cols = sheet.UsedCols();
    if (rows == 0 || cols == 0)
        return;
    int firstRow = rows;
    int firstCol = cols;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= std::min(cols, firstCol); ++c)
            if (!sheet.Cell(r, c).IsEmpty()) {
                firstRow = std::min(firstRow, r);
                firstCol = std::min(firstCol, c);
                break;
            }
    for (int r = firstRow; r <= rows; ++r)
        block.AddVarArray(sheet.Range(r, firstCol, r, cols));
}

}  // namespace

bool TExcelReader::NextBlock()
{
    if (!TCustomReader::NextBlock())
        return false;
    ++fCurExBlock;
    if (fCurExBlock >= ExpectedBlocks.size())
        return false;
    const QString &pair = ExpectedBlocks[fCurExBlock];
    const qsizetype eq = pair.indexOf(u'=');
    const QString sheetName = pair.mid(eq + 1);
    TInputBlock &block = Block();
    block.Title = pair.left(std::max<qsizetype>(eq, 0));
    ZardozStatus(QStringLiteral("Reading ") + block.Title + QStringLiteral(" data..."));
    QString failure;
    try {
        for (int i = 1; i <= m_workbook->Count(); ++i) {
            const TXlWorksheet &sheet = *m_workbook->Sheet(i);
            if (SameText(sheet.Name(), sheetName)) {
                AddUsedBlock(sheet, block);
                return true;
            }
        }
        failure = sheetName;
    } catch (const std::exception &e) {
        failure = sheetName + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    }
    ErrorObj().ReportError(esWarning, QStringLiteral("Error reading worksheet"), failure, -1);
    block.Clear();
    return false;
}

void TExcelReader::GetAvailableBlocks()
{
    TCustomReader::GetAvailableBlocks();
    if (!FileIsOpen)
        OpenFile();
    for (int i = 1; i <= m_workbook->Count(); ++i)
        AvailableBlocks.append(TitleCase(m_workbook->Sheet(i)->Name()));
    ZardozClose();
}

void TExcelReader::ShowExcel()
{
    // The workbook is handed to the desktop's spreadsheet program; there is
    // no application to make visible or interactive, and none to quit.
    ShellOpen(Filename());
}
