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
#include <limits>

namespace {

constexpr int kInitialCapacity = 8;
constexpr int kInitialLineWidth = 25;
const QChar kQuote = u'"';

// Where the quoted cell whose opening quote stands at `open` closes: the
// index of its closing quote, a doubled quote inside standing for one
// (`escaped` then becomes true); -1 when the text ends first.
qsizetype ClosingQuote(QStringView text, qsizetype open, bool &escaped)
{
    for (qsizetype pos = open + 1;;) {
        const qsizetype quote = text.indexOf(kQuote, pos);
        if (quote < 0)
            return -1;
        if (quote + 1 < text.size() && text[quote + 1] == kQuote) {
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
QString UnquotedCell(QStringView content, QStringView after)
{
    QString cell;
    cell.reserve(content.size() + after.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == kQuote && i + 1 < content.size() && content[i + 1] == kQuote) {
            cell += kQuote;
            ++i;
        } else if (c == u'\r') {
            cell += u'\n';
            if (i + 1 < content.size() && content[i + 1] == u'\n')
                ++i;
        } else {
            cell += c;
        }
    }
    cell += after;
    return cell;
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
template <typename OnSpan, typename OnQuoted>
void ScanCells(QStringView line, QChar delim, OnSpan &&onSpan, OnQuoted &&onQuoted)
{
    const qsizetype size = line.size();
    const QChar *data = line.data();
    const bool spaceDelim = delim == u' ';
    qsizetype pos = 0;
    for (;;) {
        if (spaceDelim)
            while (pos < size && data[pos] == u' ')
                ++pos;
        if (pos >= size)
            return;
        qsizetype end = 0;
        if (data[pos] == kQuote) {
            bool escaped = false;
            const qsizetype close = ClosingQuote(line, pos, escaped);
            if (close < 0) {  // unclosed: the rest of the row
                onSpan(pos + 1, size - pos - 1);
                return;
            }
            end = line.indexOf(delim, close + 1);
            if (end < 0)
                end = size;
            const QStringView content = line.sliced(pos + 1, close - pos - 1);
            if (!escaped && end == close + 1 && !content.contains(u'\r'))
                onSpan(pos + 1, close - pos - 1);
            else
                onQuoted(UnquotedCell(content, line.sliced(close + 1, end - close - 1)));
        } else {
            end = line.indexOf(delim, pos);
            if (end < 0)
                end = size;
            onSpan(pos, end - pos);
        }
        pos = end;
        if (pos >= size)
            return;
        ++pos;  // the delimiter
    }
}

// The cells of a line as strings of their own.
template <typename OnCell>
void SplitCells(QStringView line, QChar delim, OnCell &&onCell)
{
    ScanCells(
        line, delim, [&](qsizetype start, qsizetype length) { onCell(line.sliced(start, length).toString()); }, onCell);
}

// The text without leading and trailing characters up to the blank (blanks
// and control characters), except `keep`.
QStringView TrimmedView(QStringView text, QChar keep)
{
    const auto trims = [keep](QChar c) { return c <= u' ' && c != keep; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString TrimBlanks(const QString &text, QChar keep)
{
    const QStringView trimmed = TrimmedView(text, keep);
    if (trimmed.size() == text.size())
        return text;  // shared, no copy
    return trimmed.toString();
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

bool IsBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c <= u' '; });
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
    const QStringView row = QStringView(text).sliced(begin, end - begin);
    if (IsBlank(row))
        return;
    if (row.size() > std::numeric_limits<int>::max())
        throw Exception(
            QStringLiteral("A row of more than %1 characters cannot be read.").arg(std::numeric_limits<int>::max()));
    if (ColTitles.isEmpty() && hasColTitles) {
        SplitCells(row, Delim, [this](QString &&cell) { ColTitles.append(std::move(cell)); });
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
        row, Delim,
        [this](qsizetype start, qsizetype length) {
            m_rowSpans.push_back({int(start), int(length)});
        },
        [&stretches](QString &&) { stretches = false; });
    int cells = 0;
    if (stretches) {
        AddRow(text, begin, m_rowSpans);
        cells = int(m_rowSpans.size());
    } else {
        std::vector<QString> cellTexts;
        SplitCells(row, Delim, [&cellTexts](QString &&cell) { cellTexts.push_back(std::move(cell)); });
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

void TCustomASCIIReader::LoadText(bool withLines)
{
    // The lines are views of the text: they go before the text they see.
    ASCIIFile.clear();
    m_text.clear();
    TCustomReader::OpenFile();
    try {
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
    fLineIndex = -1;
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
    LoadText(false);
    m_nextLine = m_lineBegin = m_lineEnd = 0;
    m_crLineEnds = FileText().contains(u'\r');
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

bool TASCIIReader::ReadLine(QString &s)
{
    QStringView line;
    const bool read = NextLine(line);
    s = line.toString();
    return read;
}

bool TASCIIReader::NextRawLine(qsizetype &begin, qsizetype &end)
{
    const QStringView text(FileText());
    if (m_nextLine >= text.size())
        return false;
    begin = m_nextLine;
    if (m_crLineEnds) {
        end = begin;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        m_nextLine = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    } else {
        end = text.indexOf(u'\n', begin);
        if (end < 0)
            end = text.size();
        m_nextLine = end + 1;
    }
    m_nextLine = std::min(m_nextLine, text.size());  // a last line without a line end
    m_lineBegin = begin;
    m_lineEnd = end;
    ++fLineIndex;
    return true;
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

bool TASCIIReader::NextLine(QStringView &line)
{
    const QChar keep = Delim == u' ' ? QChar() : Delim;
    qsizetype begin = 0;
    qsizetype end = 0;
    while (NextRawLine(begin, end)) {
        line = TrimmedView(QStringView(FileText()).sliced(begin, end - begin), keep);
        if (!line.isEmpty())
            return true;
    }
    line = {};
    return false;
}

std::pair<qsizetype, qsizetype> TASCIIReader::RowExtent(QStringView line)
{
    const QStringView text(FileText());
    const qsizetype begin = line.data() - text.data();
    qsizetype end = begin + line.size();
    if (!line.contains(kQuote))
        return {begin, end};
    // The cells are walked as ScanCells cuts them; a quoted cell that does not
    // close on its line takes the row on to the line where it closes.
    const QChar keep = Delim == u' ' ? QChar() : Delim;
    const bool spaceDelim = Delim == u' ';
    qsizetype pos = begin;
    for (;;) {
        if (spaceDelim)
            while (pos < end && text[pos] == u' ')
                ++pos;
        if (pos >= end)
            break;
        if (text[pos] == kQuote) {
            bool escaped = false;
            const qsizetype close = ClosingQuote(text, pos, escaped);
            if (close < 0) {
                ErrorObj().ReportError(
                    esWarning, QStringLiteral("ASCII Reader warning:"),
                    Format(QStringLiteral("Line %d of \"%s\": a quoted cell is not closed before the end of the file; "
                                          "the rest of the line is read as that cell."),
                           {fLineIndex + 1, Filename()}),
                    -1);
                break;
            }
            if (close >= end) {
                qsizetype lineBegin = m_lineBegin;
                qsizetype lineEnd = m_lineEnd;
                while (lineEnd <= close && NextRawLine(lineBegin, lineEnd)) {
                }
                const QStringView last = TrimmedView(text.sliced(lineBegin, lineEnd - lineBegin), keep);
                end = last.data() + last.size() - text.data();
            }
            pos = close + 1;
        }
        const qsizetype delim = text.sliced(pos, end - pos).indexOf(Delim);
        if (delim < 0)
            break;
        pos += delim + 1;
    }
    return {begin, end};
}

void TASCIIReader::AddRowTo(TInputBlock &block, QStringView line)
{
    const auto [begin, end] = RowExtent(line);
    block.AddDelimText(FileText(), begin, end, Delim);
}

bool TASCIIReader::ReadToBlockEnd(TInputBlock *block, QString &tagLine, bool keepOpeningTag)
{
    QStringView line;
    while (NextLine(line)) {
        if (!IsTagLine(line)) {
            if (block)
                AddRowTo(*block, line);
            else
                RowExtent(line);
            continue;
        }
        tagLine = line.toString();
        if (keepOpeningTag && !IsClosingTag(line)) {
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
    QStringView line;
    for (;;) {
        if (!TCustomReader::NextBlock())
            return false;
        if (!NextLine(line))
            return false;
        TInputBlock &block = Block();
        if (IsTagLine(line) && !AvailableBlocks.isEmpty()) {
            if (IsClosingTag(line)) {  // a closing tag with no block open
                ReportTagError(QStringLiteral(" unmatched closing tag: "), line.toString(), QString());
                continue;
            }
            block.Name = OpeningTagName(line);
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
        if (IsTagLine(line)) {
            ReportTagError(QStringLiteral(" unmatched closing tag: "), line.toString(), QString());
            return true;
        }
        // A plain delimited file is one block of all its lines: room for them
        // up front saves growing the rows step by step. Every cell after a
        // row's first stands after a delimiter, so the text left bounds the
        // cells: a wide first line never reserves its width for every line.
        const QStringView rest = QStringView(FileText()).sliced(m_nextLine);
        const qsizetype rows = std::min<qsizetype>(rest.count(u'\n') + 2, std::numeric_limits<int>::max());
        const qsizetype cellsPerRow =
            std::min<qsizetype>(line.count(Delim) + 1, (rest.size() + line.size()) / rows + 1);
        block.ReserveRows(int(rows), int(cellsPerRow));
        AddRowTo(block, line);
        ReadBlockBody(&block, QString());
        return true;
    }
}

bool TASCIIReader::NextOpeningTag(QString &name)
{
    QStringView line;
    while (NextLine(line)) {
        if (!IsTagLine(line))
            RowExtent(line);  // a row outside blocks, passed over whole
        else if (!IsClosingTag(line)) {
            name = OpeningTagName(line);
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
