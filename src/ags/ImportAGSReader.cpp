#include "ags/ImportAGSReader.h"

#include "ags/AgsDm.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

const QChar kQuote = u'"';
const QChar kComma = u',';

// ===========================================================================
// Field splitting
// ===========================================================================

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The end of a quoted text whose opening quote stands before `pos`: the
// index of its closing quote (the line's size when there is none), and
// whether doubled quotes inside it stand for quote characters.
qsizetype QuotedEnd(QStringView line, qsizetype pos, bool &doubled)
{
    doubled = false;
    const qsizetype size = line.size();
    for (;;) {
        const qsizetype close = line.indexOf(kQuote, pos);
        if (close < 0)
            return size;
        if (close + 1 < size && line[close + 1] == kQuote) {
            doubled = true;
            pos = close + 2;
            continue;
        }
        return close;
    }
}

// The text of a quoted stretch with each doubled quote made one.
QString Undouble(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == kQuote && i + 1 < text.size() && text[i + 1] == kQuote)
            ++i;
    }
    return result;
}

// ===========================================================================
// Group lines
// ===========================================================================

const QString kAgs3GroupPrefix = QStringLiteral("\"**");
const QString kAgs4GroupPrefix = QStringLiteral("\"GROUP\"");

// AGS 4: the second part of the row split at commas outside quotes, every
// quote removed; empty when the row has no second part.
QString Ags4GroupName(const QString &line)
{
    bool quoted = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == kQuote) {
            quoted = !quoted;
        } else if (c == kComma && !quoted) {
            if (start >= 0)
                return line.mid(start, i - start).remove(kQuote);
            start = i + 1;
        }
    }
    return start >= 0 ? line.mid(start).remove(kQuote) : QString();
}

// AGS 3: the text from the fourth character to the next quote (to the end of
// the line when there is none), a leading '?' (user-defined group) removed.
QString Ags3GroupName(const QString &line)
{
    const qsizetype close = line.indexOf(kQuote, 3);
    QString name = close < 0 ? line.mid(3) : line.mid(3, close - 3);
    if (name.startsWith(u'?'))
        name.remove(0, 1);
    return name;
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

void InitAgsExpectedBlocks(QStringList &expected, const QString &locationGroup)
{
    expected << QStringLiteral("Lith Type=CNMT") << QStringLiteral("Location=") + locationGroup
             << QStringLiteral("Lithology=GEOL") << QStringLiteral("Point=ICCT") << QStringLiteral("Aquifer=MONP");
}

void PadToCount(QStringList &list, int count)
{
    while (list.size() < count)
        list.append(QString());
}

// ===========================================================================
// Dates
// ===========================================================================

// A part of a fixed date form: decimal digits (blanks around them allowed).
int DatePart(const QString &val, int from, int length)
{
    const QString part = val.mid(from, length).trimmed();
    bool digits = !part.isEmpty();
    for (const QChar c : part)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        throw EConvertError(Format(QStringLiteral("'%s' is not a valid integer value"), {part}));
    return part.toInt();
}

TDateTime IsoDateTime(const QString &val)
{
    QDateTime moment = QDateTime::fromString(val, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(val, Qt::ISODate);
        if (day.isValid())
            moment = QDateTime(day, QTime(0, 0));
    }
    if (!moment.isValid())
        throw EConvertError(Format(QStringLiteral("'%s' is not a valid ISO 8601 date"), {val}));
    if (moment.timeSpec() != Qt::LocalTime)
        moment = moment.toLocalTime();
    return QDateTimeToDateTime(moment);
}

// The value of a heading as a PROJ or TRAN line keeps it: dates in a form of
// the unit converted to the user's format (short date, long time unless
// midnight), everything else as it stands. A date the unit's form does not
// read keeps its text too, and the user hears of it.
QString ProjectValue(const QString &heading, const QString &unit, const QString &value, int lineNumber)
{
    // "yy" counts from the unit's second character on, so a unit that begins
    // with the year ("yyyy-mm-dd") keeps its values as they stand.
    if (unit.indexOf(QStringLiteral("yy")) < 1)
        return value;
    try {
        return DateTimeToStr(TAGSReader::FixDateTime(unit, value), LocalFormatSettings());
    } catch (const EConvertError &) {
        ErrorObj().ReportError(esWarning, QStringLiteral("Project date"),
                               Format(QStringLiteral("%s: \"%s\" is not a date of the form %s; kept as it stands "
                                                     "(group ending at line %d)."),
                                      {heading, value, unit, lineNumber}),
                               -1);
        return value;
    }
}

// The first column whose heading is `name` (ignoring case), or -1.
int HeadingIndex(const TInputBlockAgs &block, const QString &name)
{
    for (int i = 0; i < block.ColTitles.size(); ++i)
        if (SameText(block.ColTitles[i], name))
            return i;
    return -1;
}

// ===========================================================================
// Edition detection
// ===========================================================================

// Calls onLine for each line of the bytes (ended by CR LF, LF or CR) until it
// answers false; `last` tells whether the line is the text's last one.
template <typename OnLine>
void ForEachByteLine(QByteArrayView bytes, OnLine &&onLine)
{
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (end < size)
            next = bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        if (!onLine(bytes.sliced(pos, end - pos), next >= size))
            return;
        pos = next;
    }
}

// The edition decided by the first quoted line of a text (bytes or lines
// alike): 3, 4, or 0 when that line refuses the file.
int EditionOfLine(const QString &line, bool last)
{
    if (last || line.size() < 8)
        return 0;
    if (line.startsWith(QStringLiteral("\"**")))
        return 3;
    if (line.startsWith(kAgs4GroupPrefix, Qt::CaseInsensitive))
        return 4;
    return 0;
}

// ===========================================================================
// Loading the text
// ===========================================================================

// The lines of a text (ended by CR LF, LF or CR; no empty line after a last
// line end) as views of it: they hold no copy, and stay valid while the text
// lives unchanged.
QStringList LineViews(const QString &text)
{
    QStringList lines;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    lines.reserve(std::count(data, data + size, QChar(u'\n')) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(QString::fromRawData(data + start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(QString::fromRawData(data + start, size - start));
    return lines;
}

}  // namespace

// ===========================================================================
// TAgsFields
// ===========================================================================

void TAgsFields::AddOwn(QString text)
{
    m_fields.push_back({0, int(text.size()), int(m_own.size())});
    m_own.push_back(std::move(text));
}

void TAgsFields::Split(const QString &line)
{
    m_line = line;
    m_fields.clear();
    m_own.clear();
    const QStringView view(m_line);
    const qsizetype size = view.size();
    qsizetype pos = 0;
    for (;;) {
        if (pos < size && view[pos] == kQuote) {
            // A quoted field, then whatever stands before the next comma as a
            // field of its own.
            bool doubled = false;
            const qsizetype close = QuotedEnd(view, pos + 1, doubled);
            if (doubled)
                AddOwn(Undouble(view.sliced(pos + 1, close - pos - 1)));
            else
                AddSpan(int(pos + 1), int(close - pos - 1));
            pos = std::min(close + 1, size);
            if (pos >= size)
                return;
            if (view[pos] != kComma) {
                qsizetype end = view.indexOf(kComma, pos);
                if (end < 0)
                    end = size;
                AddSpan(int(pos), int(end - pos));
                pos = end;
            }
        } else {
            qsizetype end = view.indexOf(kComma, pos);
            if (end < 0)
                end = size;
            // Blanks before an opening quote: the field is the quoted text.
            qsizetype first = pos;
            while (first < end && IsBlank(view[first]))
                ++first;
            if (first < end && first > pos && view[first] == kQuote) {
                qsizetype last = end;
                while (last > first && IsBlank(view[last - 1]))
                    --last;
                bool doubled = false;
                const qsizetype close = std::min(QuotedEnd(view.first(last), first + 1, doubled), last);
                if (doubled)
                    AddOwn(Undouble(view.sliced(first + 1, close - first - 1)));
                else
                    AddSpan(int(first + 1), int(close - first - 1));
            } else {
                AddSpan(int(pos), int(end - pos));
            }
            pos = end;
        }
        if (pos >= size)
            return;
        ++pos;  // the comma; one at the very end adds an empty last field
        if (pos >= size) {
            AddSpan(int(pos), 0);
            return;
        }
    }
}

QString TAgsFields::Field(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const TField &field = m_fields[size_t(index)];
    return field.Own >= 0 ? m_own[size_t(field.Own)] : m_line.mid(field.Start, field.Length);
}

QStringList TAgsFields::Fields(int first) const
{
    QStringList fields;
    fields.reserve(std::max(0, Count() - first));
    for (int i = std::max(first, 0); i < Count(); ++i)
        fields.append(Field(i));
    return fields;
}

void TAgsFields::AppendRow(TInputBlockAgs &block, int first) const
{
    first = std::max(first, 0);
    const bool allSpans =
        std::all_of(m_fields.begin() + std::min<qsizetype>(first, Count()), m_fields.end(),
                    [](const TField &field) { return field.Own < 0; });
    if (allSpans) {
        m_spans.clear();
        for (size_t i = size_t(first); i < m_fields.size(); ++i)
            m_spans.push_back({m_fields[i].Start, m_fields[i].Length});
        block.AddRow(m_line, m_spans);
        return;
    }
    std::vector<QString> cells;
    cells.reserve(m_fields.size());
    for (int i = first; i < Count(); ++i)
        cells.push_back(Field(i));
    block.AddRow(cells);
}

QStringList SplitAgsFields(const QString &line)
{
    TAgsFields fields;
    fields.Split(line);
    return fields.Fields();
}

// ===========================================================================
// TInputBlockAgs
// ===========================================================================

TInputBlockAgs::TInputBlockAgs() = default;
TInputBlockAgs::~TInputBlockAgs() = default;

void TInputBlockAgs::Clear()
{
    TInputBlock::Clear();
    ColUnits.clear();
    ColTypes.clear();
    ColDescs.clear();
}

void TInputBlockAgs::SetColDescs()
{
    ColDescs.clear();
    TdmAGS *dictionary = dmAGS();
    if (!dictionary) {
        ColDescs = ColTitles;
        return;
    }
    TdmAGS::EnsureOpen(*dictionary->qTable);
    bool found = false;
    dictionary->SetFieldTable(Name, found);
    TDbQuery &fields = *dictionary->qField;
    for (const QString &heading : ColTitles) {
        if (found && fields.Locate(QStringLiteral("DICT_HDNG"), heading))
            ColDescs.append(fields.Field(QStringLiteral("DICT_DESC")).AsString());
        else
            ColDescs.append(heading);
    }
}

// ===========================================================================
// TAGSReader
// ===========================================================================

TAGSReader::TAGSReader() = default;
TAGSReader::~TAGSReader() = default;

std::unique_ptr<TInputBlock> TAGSReader::CreateBlock()
{
    return std::make_unique<TInputBlockAgs>();
}

TInputBlockAgs &TAGSReader::AgsBlock()
{
    return static_cast<TInputBlockAgs &>(Block());
}

void TAGSReader::FirstBlock()
{
    if (FileIsOpen)
        fLineIndex = -1;
    else
        OpenFile();
}

void TAGSReader::OpenAgsText()
{
    // Lines, rows and the row being split are views of the text: they go
    // before the text they see is replaced.
    AgsBlock().Clear();
    fFields = TAgsFields();
    ASCIIFile.clear();
    fText.clear();
    TCustomReader::OpenFile();
    try {
        fText = ReadTextFileByLines(Filename());
        ASCIIFile = LineViews(fText);
    } catch (...) {
        FileIsOpen = false;
        throw;
    }
    fLineIndex = -1;
    fFILE.clear();
    fPROJ.clear();
}

TDateTime TAGSReader::FixDateTime(const QString &fmt, const QString &val)
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (fmt == QLatin1String("dd/mm/yyyy")) {
        day = DatePart(val, 0, 2);
        month = DatePart(val, 3, 2);
        year = DatePart(val, 6, 4);
    } else if (fmt == QLatin1String("mm/dd/yyyy")) {
        month = DatePart(val, 0, 2);
        day = DatePart(val, 3, 2);
        year = DatePart(val, 6, 4);
    } else if (SameText(fmt, QStringLiteral("yyyymmdd"))) {
        year = DatePart(val, 0, 4);
        month = DatePart(val, 4, 2);
        day = DatePart(val, 6, 2);
    } else if (fmt.startsWith(QLatin1String("yyyy-mm-dd"))) {
        return IsoDateTime(val);
    } else {
        TDateTime moment = 0;
        return TryStrToDateTime(val, moment, LocalFormatSettings()) ? moment : 0;
    }
    return EncodeDate(year, month, day);
}

bool TAGSReader::NextAgsBlock()
{
    if (!TCustomReader::NextBlock())
        return false;
    QString line;
    if (!ReadLine(line) || !IsGroupLine(line))
        return false;
    TInputBlockAgs &block = AgsBlock();
    block.Name = GroupName(line);
    block.Title = ExpectedTitle(ExpectedBlocks, block.Name);
    ReadAgsBlock();
    return true;
}

bool TAGSReader::FindAgsBlock(const QString &BlockName)
{
    FirstBlock();
    QString line;
    while (ReadLine(line)) {
        if (IsGroupLine(line) && SameText(GroupName(line), BlockName)) {
            --fLineIndex;
            return true;
        }
    }
    return false;
}

void TAGSReader::ListGroup(const QString &name)
{
    if (name.isEmpty()) {
        ErrorObj().ReportError(esWarning, QStringLiteral("AGS group"),
                               Format(QStringLiteral("The group line at line %d names no group; its rows are passed "
                                                     "over."),
                                      {LineNumber()}),
                               -1);
        return;
    }
    AvailableBlocks.append(name);
}

void TAGSReader::FinishAvailableBlocks()
{
    FirstBlock();
    ListBlockDescriptions();
    ZardozStatus(QStringLiteral("Done getting available AGS blocks of data"));
    ZardozClose();
}

void TAGSReader::ListBlockDescriptions()
{
    AvailableDescription.clear();
    TdmAGS *dictionary = dmAGS();
    if (dictionary)
        TdmAGS::EnsureOpen(*dictionary->qTable);
    ZardozStatus(QStringLiteral("Note: Available AGS Blocks"));
    for (const QString &name : AvailableBlocks) {
        QString description = name;
        if (dictionary && dictionary->qTable->Locate(QStringLiteral("DICT_GRP"), name))
            description = dictionary->qTable->Field(QStringLiteral("DICT_DESC")).AsString();
        AvailableDescription.append(description);
        ZardozStatus(QStringLiteral("  ") + name + QStringLiteral(" - ") + description);
    }
}

void TAGSReader::ReserveGroupRows()
{
    // Every comma of a row may start a cell: their count bounds the cells,
    // so one wide row never reserves room for all the others.
    qint64 rows = 0;
    qint64 cells = 0;
    for (int i = fLineIndex + 1; i < ASCIIFile.size(); ++i) {
        const QString line = TrimLine(ASCIIFile[i]);
        if (IsGroupLine(line))
            break;
        if (!line.startsWith(kQuote))
            continue;
        ++rows;
        cells += line.count(kComma) + 1;
    }
    if (rows > 0)
        AgsBlock().ReserveRows(int(rows), int((cells + rows - 1) / rows));
}

void TAGSReader::ReportColumnMismatch(int count, const char *what)
{
    ErrorObj().ReportError(esError, QStringLiteral("Column Mismatch"),
                           Format(QStringLiteral("%d headings, %d ") + QLatin1String(what),
                                  {AgsBlock().ColCount, count}),
                           -1);
}

void TAGSReader::ReadSpecialGroup(const QString &title, const QString &name)
{
    TInputBlockAgs &block = AgsBlock();
    // The block may still hold a group delivered earlier.
    block.Clear();
    block.Title = title;
    if (!name.isEmpty())
        block.Name = name;
    ReadAgsBlock();
}

void TAGSReader::ReadProjectGroup(const QString &title)
{
    ReadSpecialGroup(title, QStringLiteral("PROJ"));
    TInputBlockAgs &block = AgsBlock();
    if (block.LineCount() > 0) {
        for (int i = 0; i < block.ColCount; ++i) {
            const QString heading = block.ColTitles.value(i);
            fPROJ.append(heading + u'=' +
                         ProjectValue(heading, block.ColUnits.value(i), block.Cell(0, i), LineNumber()));
        }
    }
    block.Clear();
}

void TAGSReader::ReadAbbreviations()
{
    ReadSpecialGroup(QStringLiteral("Abbreviation Definitions"), QStringLiteral("ABBR"));
    TInputBlockAgs &block = AgsBlock();
    if (TdmAGS *dictionary = dmAGS())
        for (int r = 0; r < block.LineCount(); ++r)
            dictionary->InsertAbbr(block.Cell(r, 0), block.Cell(r, 1), block.Cell(r, 2));
    block.Clear();
}

void TAGSReader::ReadChemicalCodes()
{
    ReadSpecialGroup(QStringLiteral("Chemical Testing Codes"), QString());
    TInputBlockAgs &block = AgsBlock();
    if (TdmAGS *dictionary = dmAGS())
        for (int r = 0; r < block.LineCount(); ++r)
            dictionary->InsertAbbr(QStringLiteral("CNMT_TYPE"), block.Cell(r, 0), block.Cell(r, 1));
    block.Clear();
}

void TAGSReader::ReadUnits()
{
    ReadSpecialGroup(QStringLiteral("Definition of Units"), QStringLiteral("UNIT"));
    TInputBlockAgs &block = AgsBlock();
    if (TdmAGS *dictionary = dmAGS())
        for (int r = 0; r < block.LineCount(); ++r)
            dictionary->InsertUnit(block.Cell(r, 0), block.Cell(r, 1));
    block.Clear();
}

void TAGSReader::ReadTypes()
{
    ReadSpecialGroup(QStringLiteral("Definition of Data Types"), QString());
    TInputBlockAgs &block = AgsBlock();
    if (TdmAGS *dictionary = dmAGS())
        for (int r = 0; r < block.LineCount(); ++r)
            dictionary->InsertType(block.Cell(r, 0), block.Cell(r, 1));
    block.Clear();
}

void TAGSReader::ReadFiles()
{
    ReadSpecialGroup(QStringLiteral("Associated Files"), QStringLiteral("FILE"));
    TInputBlockAgs &block = AgsBlock();
    for (int r = 0; r < block.LineCount(); ++r)
        fFILE.append(block.Cell(r, 0) + u'=' + block.Cell(r, 1));
    block.Clear();
}

void TAGSReader::ReadDictionary()
{
    ReadSpecialGroup(QStringLiteral("User Defined Groups and Headings"), QString());
    TInputBlockAgs &block = AgsBlock();
    TdmAGS *dictionary = dmAGS();
    if (!dictionary) {
        block.Clear();
        return;
    }
    TDbQuery &groups = *dictionary->qTable;
    TDbQuery &headings = *dictionary->qField;
    TdmAGS::EnsureOpen(groups);
    TdmAGS::EnsureOpen(*dictionary->qUnit);
    TdmAGS::EnsureOpen(*dictionary->qType);

    const int descColumn = HeadingIndex(block, QStringLiteral("DICT_DESC"));
    const int parentColumn = HeadingIndex(block, QStringLiteral("DICT_PGRP"));
    QString groupName;
    qint64 groupId = -1;
    const auto makeCurrent = [&](qint64 id, const QString &name) {
        groupId = id;
        dictionary->SetFieldTable(int(groupId));
        groupName = name;
    };
    const auto foundId = [&groups] { return groups.Field(QStringLiteral("GRPID")).AsInteger(); };
    // Only the heading's own texts come from the file; the key, Temp and
    // RevMarker are the dictionary's to set.
    static const QStringList kTextColumns = {QStringLiteral("DICT_HDNG"), QStringLiteral("DICT_STAT"),
                                             QStringLiteral("DICT_DESC"), QStringLiteral("DICT_EXMP")};
    // A lookup column's id by the text of a row, or NULL.
    const auto lookupId = [](TDbQuery &query, const QString &column, const QString &idColumn, const QString &text) {
        if (!text.isEmpty() && query.Locate(column, text))
            return query.Field(idColumn).Value();
        return QVariant();
    };

    for (int r = 0; r < block.LineCount(); ++r) {
        const QString kind = block.Cell(r, 0);
        const QString group = block.Cell(r, 1);
        if (kind == QLatin1String("GROUP")) {
            if (groups.Locate(QStringLiteral("DICT_GRP"), group)) {
                makeCurrent(foundId(), group);
                continue;
            }
            const qint64 id = dictionary->AddGroup(group, descColumn >= 0 ? block.Cell(r, descColumn) : QString(),
                                                   parentColumn >= 0 ? block.Cell(r, parentColumn) : QString());
            groups.Close();
            groups.Open();
            groups.Locate(QStringLiteral("GRPID"), id);
            makeCurrent(id, group);
        } else if (kind == QLatin1String("HEADING")) {
            if (group != groupName) {
                if (!groups.Locate(QStringLiteral("DICT_GRP"), group))
                    throw Exception(Format(QStringLiteral("DICT_GRP='%s' must exist or be defined in DICT block. "),
                                           {group}));
                makeCurrent(foundId(), group);
            }
            const QString heading = block.Cell(r, 2);
            if (heading.isEmpty() || headings.Locate(QStringLiteral("DICT_HDNG"), heading))
                continue;
            std::vector<std::pair<QString, QVariant>> values;
            for (int c = 2; c < block.ColCount; ++c) {
                const QString title = block.ColTitles.value(c).trimmed();
                const QString cell = block.Cell(r, c).trimmed();
                if (kTextColumns.contains(title))
                    values.emplace_back(title, cell);
                else if (title == QLatin1String("DICT_UNIT"))
                    values.emplace_back(QStringLiteral("UNITID"),
                                        lookupId(*dictionary->qUnit, QStringLiteral("UNIT_UNIT"),
                                                 QStringLiteral("UNITID"), cell));
                else if (title == QLatin1String("DICT_DTYP"))
                    values.emplace_back(QStringLiteral("DTYPID"),
                                        lookupId(*dictionary->qType, QStringLiteral("TYPE_TYPE"),
                                                 QStringLiteral("DTYPID"), cell));
            }
            dictionary->AddHeading(groupId, values);
            // The heading now belongs to the group: a repeated row adds nothing.
            dictionary->SetFieldTable(int(groupId));
        } else {
            ErrorObj().ReportError(esError, QStringLiteral("Dictionary Type"),
                                   QStringLiteral("DICT_TYPE must be 'GROUP' or 'HEADING'. "), -1);
        }
    }
    block.Clear();
}

// ===========================================================================
// TAGS3Reader
// ===========================================================================

TAGS3Reader::TAGS3Reader()
{
    BhRefName = QStringLiteral("HOLE_ID");
}

void TAGS3Reader::OpenFile()
{
    OpenAgsText();
}

void TAGS3Reader::InitExpectedBlocks()
{
    TCustomReader::InitExpectedBlocks();
    InitAgsExpectedBlocks(ExpectedBlocks, QStringLiteral("HOLE"));
}

bool TAGS3Reader::IsGroupLine(const QString &line) const
{
    return line.startsWith(kAgs3GroupPrefix);
}

QString TAGS3Reader::GroupName(const QString &line) const
{
    return Ags3GroupName(line);
}

bool TAGS3Reader::NextBlock()
{
    return NextAgsBlock();
}

bool TAGS3Reader::FindBlock(const QString &BlockName)
{
    return FindAgsBlock(BlockName);
}

void TAGS3Reader::GetAvailableBlocks()
{
    TCustomReader::GetAvailableBlocks();
    if (TdmAGS *dictionary = dmAGS())
        dictionary->qAbbrHdng->Close();
    FirstBlock();
    QString line;
    const auto is = [&line](const char *group) { return SameText(line, QLatin1String(group)); };
    while (ReadLine(line)) {
        if (!IsGroupLine(line))
            continue;
        if (is("\"**PROJ\""))
            ReadProjectGroup(QStringLiteral("Project Information"));
        else if (is("\"**ABBR\""))
            ReadAbbreviations();
        else if (is("\"**DICT\""))
            ReadDictionary();
        else if (is("\"**CODE\""))
            ReadChemicalCodes();
        else if (is("\"**UNIT\""))
            ReadUnits();
        else if (is("\"**FILE\""))
            ReadFiles();
        else
            ListGroup(GroupName(line));
    }
    FinishAvailableBlocks();
}

void TAGS3Reader::ReadAgsBlock()
{
    TInputBlockAgs &block = AgsBlock();
    ZardozStatus(QStringLiteral("Reading '") + block.Title + QStringLiteral("' data..."));
    ReserveGroupRows();
    m_contPending = false;
    m_lastRowCells = 0;
    QString pending;
    QString line;
    while (ReadLine(line)) {
        if (IsGroupLine(line)) {
            --fLineIndex;
            break;
        }
        if (!line.startsWith(kQuote))
            continue;
        if (line.endsWith(kComma)) {
            pending += line;
            continue;
        }
        if (!pending.isEmpty()) {
            line = pending + line;
            pending.clear();
        }
        AddRow(line);
    }
    // A row whose last line still ended in a comma is a row all the same.
    if (!pending.isEmpty())
        AddRow(pending);
    StoreContinuation();
    PadToCount(block.ColUnits, block.ColCount);
}

void TAGS3Reader::StoreContinuation()
{
    if (!m_contPending)
        return;
    m_contPending = false;
    TInputBlockAgs &block = AgsBlock();
    block.SetLineCount(block.LineCount() - 1);
    block.AddRow(m_contCells);
    m_lastRowCells = int(m_contCells.size());
    m_contCells.clear();
}

void TAGS3Reader::AddRow(const QString &line)
{
    fFields.Split(line);
    const int count = fFields.Count();
    if (count == 0)
        return;
    TInputBlockAgs &block = AgsBlock();
    const QString first = fFields.Field(0);

    if (SameText(first, QStringLiteral("<CONT>"))) {
        if (block.LineCount() == 0) {
            ErrorObj().ReportError(esWarning, QStringLiteral("Continuation"),
                                   Format(QStringLiteral("Line %d continues no data row of group %s; it is passed "
                                                         "over."),
                                          {LineNumber(), block.Name}),
                                   -1);
            return;
        }
        if (!m_contPending) {
            const int row = block.LineCount() - 1;
            m_contCells.clear();
            for (int c = 0; c < m_lastRowCells; ++c)
                m_contCells.push_back(block.Cell(row, c));
            m_contPending = true;
        }
        // Text past the row's last cell goes into new cells of its own.
        for (int i = 1; i < count; ++i) {
            const QString more = fFields.Field(i);
            if (more.isEmpty())
                continue;
            if (size_t(i) >= m_contCells.size())
                m_contCells.resize(size_t(i) + 1);
            m_contCells[size_t(i)] += more;
        }
        return;
    }
    StoreContinuation();

    if (block.ColTitles.isEmpty() && first.startsWith(u'*')) {
        QStringList titles = fFields.Fields();
        for (QString &title : titles) {
            if (title.isEmpty())
                throw Exception(QStringLiteral("Column title was empty for block \"") + block.Title +
                                QStringLiteral("\".") + Format(QStringLiteral(" (line %d)"), {LineNumber()}));
            if (title.startsWith(u'*'))
                title.remove(0, 1);
            if (title.startsWith(u'?'))
                title.remove(0, 1);
        }
        block.ColTitles = std::move(titles);
        block.ColCount = int(block.ColTitles.size());
        block.SetLineWidth(block.ColCount);
        return;
    }
    if (SameText(first, QStringLiteral("<UNITS>"))) {
        block.ColUnits = fFields.Fields();
        block.ColUnits[0].clear();
        PadToCount(block.ColUnits, block.ColCount);
        if (block.ColUnits.size() != block.ColCount)
            ReportColumnMismatch(int(block.ColUnits.size()), "units");
        return;
    }
    fFields.AppendRow(block, 0);
    m_lastRowCells = count;
    if (block.ColTitles.isEmpty())
        block.ColCount = std::max(block.ColCount, count);
}

// ===========================================================================
// TAGS4Reader
// ===========================================================================

TAGS4Reader::TAGS4Reader()
{
    BhRefName = QStringLiteral("LOCA_ID");
}

void TAGS4Reader::OpenFile()
{
    OpenAgsText();
}

void TAGS4Reader::InitExpectedBlocks()
{
    TCustomReader::InitExpectedBlocks();
    InitAgsExpectedBlocks(ExpectedBlocks, QStringLiteral("LOCA"));
}

bool TAGS4Reader::IsGroupLine(const QString &line) const
{
    // As the edition is detected: the descriptor in any letter case.
    return line.startsWith(kAgs4GroupPrefix, Qt::CaseInsensitive);
}

QString TAGS4Reader::GroupName(const QString &line) const
{
    return Ags4GroupName(line);
}

bool TAGS4Reader::NextBlock()
{
    return NextAgsBlock();
}

bool TAGS4Reader::FindBlock(const QString &BlockName)
{
    return FindAgsBlock(BlockName);
}

void TAGS4Reader::GetAvailableBlocks()
{
    TCustomReader::GetAvailableBlocks();
    if (TdmAGS *dictionary = dmAGS())
        dictionary->qAbbrHdng->Close();
    FirstBlock();
    QString line;
    while (ReadLine(line)) {
        if (!IsGroupLine(line))
            continue;
        const QString name = GroupName(line);
        const auto is = [&name](const char *group) { return SameText(name, QLatin1String(group)); };
        if (is("PROJ"))
            ReadProjectGroup(QStringLiteral("Project Information"));
        else if (is("TRAN"))
            ReadProjectGroup(QStringLiteral("Transmission Information"));
        else if (is("ABBR"))
            ReadAbbreviations();
        else if (is("DICT"))
            ReadDictionary();
        else if (is("TYPE"))
            ReadTypes();
        else if (is("UNIT"))
            ReadUnits();
        else if (is("FILE"))
            ReadFiles();
        else if (!is("LBSG") && !is("STND"))
            ListGroup(name);
    }
    FinishAvailableBlocks();
}

void TAGS4Reader::ReadAgsBlock()
{
    TInputBlockAgs &block = AgsBlock();
    ZardozStatus(QStringLiteral("Reading '") + block.Title + QStringLiteral("' data..."));
    ReserveGroupRows();
    QString line;
    while (ReadLine(line)) {
        if (IsGroupLine(line)) {
            --fLineIndex;
            break;
        }
        if (line.startsWith(kQuote))
            AddRow(line);
    }
    PadToCount(block.ColUnits, block.ColCount);
}

void TAGS4Reader::AddRow(const QString &line)
{
    fFields.Split(line);
    if (fFields.Count() == 0)
        return;
    TInputBlockAgs &block = AgsBlock();
    const QString descriptor = fFields.Field(0);
    if (SameText(descriptor, QStringLiteral("HEADING"))) {
        block.ColTitles = fFields.Fields(1);
        block.ColCount = int(block.ColTitles.size());
        block.SetLineWidth(block.ColCount);
    } else if (SameText(descriptor, QStringLiteral("UNIT"))) {
        block.ColUnits = fFields.Fields(1);
        PadToCount(block.ColUnits, block.ColCount);
        if (block.ColUnits.size() != block.ColCount)
            ReportColumnMismatch(int(block.ColUnits.size()), "units");
    } else if (SameText(descriptor, QStringLiteral("TYPE"))) {
        block.ColTypes = fFields.Fields(1);
        if (block.ColTypes.size() != block.ColCount)
            ReportColumnMismatch(int(block.ColTypes.size()), "types");
    } else {
        fFields.AppendRow(block, 1);
        if (block.ColTitles.isEmpty())
            block.ColCount = std::max(block.ColCount, fFields.Count() - 1);
    }
}

// ===========================================================================
// Opening
// ===========================================================================

int DetectAgsEdition(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(QStringLiteral("Cannot read \"%s\": %s"), {FileName, file.errorString()}));
    // The file is looked at through a mapping where it can be: the first
    // quoted line is usually near the top, and nothing else is read.
    QByteArray copy;
    QByteArrayView bytes;
    if (const qint64 size = file.size(); size > 0) {
        if (const uchar *mapped = file.map(0, size))
            bytes = QByteArrayView(reinterpret_cast<const char *>(mapped), size);
    }
    if (bytes.isNull()) {
        copy = file.readAll();
        bytes = copy;
    }
    const ByteOrderMark bom = DetectByteOrderMark(bytes);
    int edition = 0;
    if (bom.found && bom.encoding != TextEncoding::Utf8) {
        CheckLineLengths(FileName);  // before the text is decoded whole
        const QStringList lines = SplitLines(DecodeText(bytes).text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].size() > 1 && lines[i].startsWith(kQuote)) {
                edition = EditionOfLine(lines[i], i + 1 >= lines.size());
                break;
            }
        }
        return edition;
    }
    ForEachByteLine(bytes.sliced(bom.found ? bom.length : 0), [&edition](QByteArrayView line, bool last) {
        if (line.size() <= 1 || line[0] != '"')
            return true;
        // Only the first characters decide; they are decoded as the file is.
        edition = EditionOfLine(DecodeAnsi(line.first(std::min<qsizetype>(line.size(), 32))), last);
        return false;
    });
    return edition;
}

std::unique_ptr<TAGSReader> OpenAgsFile(const QString &FileName, const QString &SysFolder)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return nullptr;
    const int edition = DetectAgsEdition(FileName);
    std::unique_ptr<TAGSReader> reader;
    if (edition == 3)
        reader = std::make_unique<TAGS3Reader>();
    else if (edition == 4)
        reader = std::make_unique<TAGS4Reader>();
    else
        throw Exception(QStringLiteral("The file is not an AGS file."));
    reader->SetFilename(FileName);
    if (TdmAGS *dictionary = dmAGS())
        dictionary->SetVersion(edition, SysFolder);
    return reader;
}
