#include "exchange/ImportReaders.h"

#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "platform/XlsxWorkbook.h"
#include "shell/ErrorUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kInitialCapacity = 8;
constexpr int kInitialLineWidth = 25;
const QChar kQuote = u'"';

// Cuts a line into cells at every delimiter. One rule serves title rows and
// data rows alike, so titles and cells stay in the same columns: empty cells
// between delimiters are kept, a delimiter at the very end adds no cell, a
// run of spaces counts as one delimiter when the delimiter is a space, and a
// cell that begins with a double quote runs to its closing quote (holding
// delimiters; a doubled quote inside stands for one), the quotes removed.
// Plain cells come as spans of the line (start, length), quoted ones as
// texts of their own.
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
        if (data[pos] == kQuote) {
            QString cell;
            ++pos;
            for (;;) {
                const qsizetype close = line.indexOf(kQuote, pos);
                if (close < 0) {  // unterminated: the rest of the line
                    cell += line.sliced(pos);
                    pos = size;
                    break;
                }
                cell += line.sliced(pos, close - pos);
                pos = close + 1;
                if (pos < size && data[pos] == kQuote) {
                    cell += kQuote;
                    ++pos;
                    continue;
                }
                break;
            }
            qsizetype end = line.indexOf(delim, pos);
            if (end < 0)
                end = size;
            cell += line.sliced(pos, end - pos);
            pos = end;
            onQuoted(std::move(cell));
        } else {
            qsizetype end = line.indexOf(delim, pos);
            if (end < 0)
                end = size;
            onSpan(pos, end - pos);
            pos = end;
        }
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
        line, delim, [&](qsizetype start, qsizetype length) { onCell(line.sliced(start, length).toString()); },
        onCell);
}

// The text without leading and trailing characters up to the blank (blanks
// and control characters), except `keep`.
QString TrimBlanks(const QString &text, QChar keep)
{
    const auto trims = [keep](QChar c) { return c <= u' ' && c != keep; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    if (begin == 0 && end == text.size())
        return text;  // shared, no copy
    return text.sliced(begin, end - begin);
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

bool IsTagLine(const QString &line)
{
    return line.startsWith(u'<');
}

bool IsClosingTag(const QString &line)
{
    return line.startsWith(QStringLiteral("</"));
}

// The name between the tag's opening characters (1 for "<", 2 for "</") and
// its first '>'; empty without a '>'.
QString TagName(const QString &line, int skip)
{
    const qsizetype close = line.indexOf(u'>');
    return close < skip ? QString() : line.mid(skip, close - skip);
}

QString OpeningTagName(const QString &line)
{
    return TagName(line, 1);
}

QString ClosingTagName(const QString &line)
{
    return TagName(line, 2);
}

// The left side of the first "title=name" pair whose name is `name`.
QString ExpectedTitle(const QStringList &expected, const QString &name)
{
    for (const QString &pair : expected) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq >= 0 && SameText(pair.mid(eq + 1), name))
            return pair.left(eq);
    }
    return {};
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
    m_lines.clear();
    Title.clear();
    Name.clear();
    ColCount = 0;
    m_lineCount = 0;
    m_spans.clear();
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
        SetCapacity(std::max(m_capacity + step, value));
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

void TInputBlock::StoreRow(TRow &row, const QString &text, const std::vector<TSpan> &spans)
{
    row.Text = text;
    row.FirstSpan = m_spans.size();
    row.Cells = int(spans.size());
    m_spans.insert(m_spans.end(), spans.begin(), spans.end());
    SetLineWidth(row.Cells);
}

void TInputBlock::ReserveRows(int rows, int cellsPerRow)
{
    if (rows <= 0 || cellsPerRow <= 0)
        return;
    m_lines.reserve(size_t(rows) + 1);
    m_spans.reserve(size_t(rows) * size_t(cellsPerRow));
}

void TInputBlock::AddRow(const QString &text, const std::vector<TSpan> &spans)
{
    SetLineCount(m_lineCount + 1);
    StoreRow(m_lines[size_t(m_lineCount - 1)], text, spans);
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
    AddRow(text, spans);
}

std::vector<QString> TInputBlock::RowCells(const TRow &row) const
{
    std::vector<QString> cells;
    cells.reserve(size_t(row.Cells));
    for (int c = 0; c < row.Cells; ++c) {
        const TSpan &span = m_spans[row.FirstSpan + size_t(c)];
        cells.push_back(row.Text.mid(span.Start, span.Length));
    }
    return cells;
}

void TInputBlock::AddDelimString(const QString &s, QChar Delim)
{
    if (IsBlank(s))
        return;
    if (ColTitles.isEmpty() && hasColTitles) {
        SplitCells(s, Delim, [this](QString &&cell) { ColTitles.append(std::move(cell)); });
        ColCount = int(ColTitles.size());
        SetLineWidth(ColCount);
        return;
    }
    int cells = 0;
    if (!s.contains(kQuote)) {
        // The usual line: its cells are spans of the line itself, which the
        // row shares instead of copying.
        m_rowSpans.clear();
        ScanCells(
            s, Delim, [this](qsizetype start, qsizetype length) { m_rowSpans.push_back({int(start), int(length)}); },
            [](QString &&) {});
        AddRow(s, m_rowSpans);
        cells = int(m_rowSpans.size());
    } else {
        std::vector<QString> row;
        SplitCells(s, Delim, [&row](QString &&cell) { row.push_back(std::move(cell)); });
        AddRow(row);
        cells = int(row.size());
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
    if (c >= row.Cells)
        return {};
    const TSpan &span = m_spans[row.FirstSpan + size_t(c)];
    return row.Text.mid(span.Start, span.Length);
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
    StoreRow(row, joined, spans);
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

// ===========================================================================
// TCustomASCIIReader
// ===========================================================================
TCustomASCIIReader::TCustomASCIIReader() = default;

void TCustomASCIIReader::OpenFile()
{
    TCustomReader::OpenFile();
    try {
        ASCIIFile = SplitLines(ReadTextFileByLines(Filename()));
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

void TASCIIReader::FirstBlock()
{
    if (!FileIsOpen)
        OpenFile();
    else
        fLineIndex = -1;
}

void TASCIIReader::ReportTagError(const QString &message, const QString &tagLine, const QString &name)
{
    ErrorObj().ReportError(esError, QStringLiteral("ASCII Reader error:"),
                           message + tagLine + QStringLiteral("\r\n Looking for '") + name + u'\'', -1);
}

bool TASCIIReader::ReadToBlockEnd(TInputBlock *block, QString &tagLine, bool keepOpeningTag)
{
    QString line;
    while (ReadLine(line)) {
        if (!IsTagLine(line)) {
            if (block)
                block->AddDelimString(line, Delim);
            continue;
        }
        tagLine = line;
        if (keepOpeningTag && !IsClosingTag(line)) {
            --fLineIndex;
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
    QString line;
    for (;;) {
        if (!TCustomReader::NextBlock())
            return false;
        if (!ReadLine(line))
            return false;
        TInputBlock &block = Block();
        if (IsTagLine(line) && !AvailableBlocks.isEmpty()) {
            if (IsClosingTag(line)) {  // a closing tag with no block open
                ReportTagError(QStringLiteral(" unmatched closing tag: "), line, QString());
                continue;
            }
            block.Name = OpeningTagName(line);
            block.Title = ExpectedTitle(ExpectedBlocks, block.Name);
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
            ReportTagError(QStringLiteral(" unmatched closing tag: "), line, QString());
            return true;
        }
        // A plain delimited file is one block of all its lines: room for them
        // up front saves growing the rows step by step.
        block.ReserveRows(int(ASCIIFile.size()) - fLineIndex, int(line.count(Delim)) + 1);
        block.AddDelimString(line, Delim);
        ReadBlockBody(&block, QString());
        return true;
    }
}

bool TASCIIReader::NextOpeningTag(QString &name)
{
    QString line;
    while (ReadLine(line)) {
        if (IsTagLine(line) && !IsClosingTag(line)) {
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
            --fLineIndex;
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

bool TDBFReadr::NextBlock()
{
    if (!TCustomReader::NextBlock())
        return false;
    TInputBlock &block = Block();
    block.Title = QStringLiteral("Data");
    ZardozStatus(QStringLiteral("Reading data..."));
    if (block.ColTitles.isEmpty())
        for (const TDbfField &field : m_dbf.Fields)
            block.ColTitles.append(DecodeAnsi(field.FieldName));
    block.SetLineWidth(m_dbf.FieldCount);

    // Cells that should hold numbers but do not keep their text; the table
    // still loads, and the user hears of them once.
    int unreadable = 0;
    QString firstUnreadable;
    for (m_dbf.First(); !m_dbf.Eof(); m_dbf.Next()) {
        if (m_dbf.Deleted())
            continue;
        block.SetLineCount(block.LineCount() + 1);
        const int row = block.LineCount() - 1;
        for (int i = 0; i < m_dbf.FieldCount; ++i) {
            bool unreadableNumber = false;
            const QString text = DecodeAnsi(m_dbf.AsString(i, unreadableNumber));
            block.SetCell(row, i, text);
            if (unreadableNumber && unreadable++ == 0)
                firstUnreadable = Format(QStringLiteral("field %s of record %u: \"%s\""),
                                         {block.ColTitles.value(i), unsigned(m_dbf.RecNo()), text});
        }
    }
    if (unreadable > 0)
        ErrorObj().ReportError(esWarning, QStringLiteral("dBASE Reader warning:"),
                               Format(QStringLiteral("%d numeric cells are no numbers and keep their text, the first in %s"),
                                      {unreadable, firstUnreadable}),
                               -1);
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
// empty above and before the table are no part of it.
TXlArray UsedBlock(const TXlWorksheet &sheet)
{
    const int rows = sheet.UsedRows();
    const int cols = sheet.UsedCols();
    if (rows == 0 || cols == 0)
        return {};
    int firstRow = rows;
    int firstCol = cols;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= std::min(cols, firstCol); ++c)
            if (!sheet.Cell(r, c).IsEmpty()) {
                firstRow = std::min(firstRow, r);
                firstCol = std::min(firstCol, c);
                break;
            }
    if (firstRow == 1 && firstCol == 1)
        return sheet.UsedRange();
    return sheet.Range(firstRow, firstCol, rows, cols);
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
                block.AddVarArray(UsedBlock(sheet));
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
