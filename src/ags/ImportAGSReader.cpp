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
#include <optional>

namespace {

const QChar kQuote = u'"';
const QChar kComma = u',';
// The same characters in the UTF-8 text of the file.
constexpr char kQuoteByte = '"';
constexpr char kCommaByte = ',';

// ===========================================================================
// Field splitting
// ===========================================================================

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The end of a quoted text whose opening quote stands before `pos`: the
// index of its closing quote (the text's size when there is none), and
// whether doubled quotes inside it stand for quote characters. A quote closes
// the text only where nothing but blanks stands between it and the next comma
// or the end; any other single quote (as in "ACME "Gas Works" Redevelopment")
// is a character of the text, as the AGS checkers read it, so that the field
// stays whole and the fields after it keep their places.
qsizetype QuotedEnd(QByteArrayView line, qsizetype pos, bool &doubled)
{
    doubled = false;
    const qsizetype size = line.size();
    for (;;) {
        const qsizetype quote = line.indexOf(kQuoteByte, pos);
        if (quote < 0)
            return size;
        if (quote + 1 < size && line[quote + 1] == kQuoteByte) {
            doubled = true;
            pos = quote + 2;
            continue;
        }
        qsizetype after = quote + 1;
        while (after < size && IsBlank(line[after]))
            ++after;
        if (after >= size || line[after] == kCommaByte)
            return quote;
        pos = quote + 1;
    }
}

// The text of a quoted stretch with each doubled quote made one.
QByteArray Undouble(QByteArrayView text)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == kQuoteByte && i + 1 < text.size() && text[i + 1] == kQuoteByte)
            ++i;
    }
    return result;
}

// ===========================================================================
// Group lines
// ===========================================================================

const QString kAgs3GroupPrefix = QStringLiteral("\"**");
const QString kAgs4GroupPrefix = QStringLiteral("\"GROUP\"");
constexpr QByteArrayView kAgs3GroupPrefixBytes = "\"**";
constexpr QByteArrayView kAgs4GroupPrefixBytes = "\"GROUP\"";

// Whether the line begins with the ASCII text, in any letter case.
bool StartsWithIgnoringCase(QByteArrayView line, QByteArrayView prefix)
{
    return line.size() >= prefix.size() && line.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// A quoted text may hold line breaks, but no row descriptor begins a line of
// it: a line that begins like a row ends the text before it.
bool BeginsAgs4Row(QByteArrayView line)
{
    static const QByteArrayView descriptors[] = {"\"GROUP\"", "\"HEADING\"", "\"UNIT\"", "\"TYPE\"", "\"DATA\""};
    for (const QByteArrayView descriptor : descriptors)
        if (StartsWithIgnoringCase(line, descriptor) &&
            (line.size() == descriptor.size() || line[descriptor.size()] == kCommaByte ||
             IsBlank(line[descriptor.size()])))
            return true;
    return false;
}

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

// Where each line of a text whose every line ends in LF begins.
std::vector<qsizetype> LineStarts(const QByteArray &text)
{
    const char *data = text.constData();
    const qsizetype size = text.size();
    std::vector<qsizetype> starts;
    starts.reserve(size_t(std::count(data, data + size, '\n')));
    for (qsizetype start = 0; start < size;) {
        starts.push_back(start);
        const void *lf = std::memchr(data + start, '\n', size_t(size - start));
        start = lf ? static_cast<const char *>(lf) - data + 1 : size;
    }
    return starts;
}

// The line without leading and trailing blanks and control characters (a
// NUL is kept), as TrimLine trims it: every such character is one byte of
// UTF-8, and no byte of a longer character is one of them.
QByteArrayView TrimmedBytes(QByteArrayView line)
{
    const auto trims = [](char c) { return uchar(c) <= uchar(' ') && c != '\0'; };
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && trims(line[begin]))
        ++begin;
    while (end > begin && trims(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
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

void TAgsFields::Split(const QByteArray &text, qsizetype begin, qsizetype end)
{
    m_text = text;
    m_begin = begin;
    m_end = end;
    m_fields.clear();
    m_own.clear();
    m_open = false;
    const QByteArrayView view = Line();
    const qsizetype size = view.size();
    qsizetype pos = 0;
    for (;;) {
        // Blanks before an opening quote belong to no field.
        qsizetype first = pos;
        while (first < size && IsBlank(view[first]))
            ++first;
        if (first < size && view[first] == kQuoteByte) {
            bool doubled = false;
            const qsizetype close = QuotedEnd(view, first + 1, doubled);
            m_open = close >= size;
            if (doubled)
                AddOwn(Utf8Text(Undouble(view.sliced(first + 1, close - first - 1))));
            else
                AddSpan(int(first + 1), int(close - first - 1));
            // Only blanks stand between a closing quote and the next comma.
            pos = std::min(close + 1, size);
            while (pos < size && IsBlank(view[pos]))
                ++pos;
        } else {
            qsizetype comma = view.indexOf(kCommaByte, pos);
            if (comma < 0)
                comma = size;
            AddSpan(int(pos), int(comma - pos));
            pos = comma;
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
    return field.Own >= 0 ? m_own[size_t(field.Own)] : Utf8Text(Line().sliced(field.Start, field.Length));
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
    const bool allSpans = std::all_of(m_fields.begin() + std::min<qsizetype>(first, Count()), m_fields.end(),
                                      [](const TField &field) { return field.Own < 0; });
    if (allSpans) {
        m_spans.clear();
        for (size_t i = size_t(first); i < m_fields.size(); ++i)
            m_spans.push_back({m_fields[i].Start, m_fields[i].Length});
        block.AddUtf8Row(m_text, m_begin, m_spans);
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
    fields.Split(line.toUtf8());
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
    RowLines.clear();
}

void TInputBlockAgs::KeepRows(int count)
{
    if (count >= LineCount())
        return;
    SetLineCount(std::max(count, 0));
    RowLines.resize(size_t(LineCount()));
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
        // A heading the dictionary holds without a description (a user
        // heading taken in as read) is shown by its name.
        QString description;
        if (found && fields.Locate(QStringLiteral("DICT_HDNG"), heading))
            description = fields.Field(QStringLiteral("DICT_DESC")).AsString();
        ColDescs.append(description.isEmpty() ? heading : description);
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

QByteArrayView TAGSReader::RawLine(int index) const
{
    const qsizetype begin = m_lineStarts[size_t(index)];
    qsizetype end = size_t(index) + 1 < m_lineStarts.size() ? m_lineStarts[size_t(index) + 1] : fText.size();
    if (end > begin && fText[end - 1] == '\n')
        --end;
    return QByteArrayView(fText).sliced(begin, end - begin);
}

QByteArrayView TAGSReader::TrimmedLine(int index) const
{
    return TrimmedBytes(RawLine(index));
}

void TAGSReader::SplitLine(QByteArrayView line)
{
    const qsizetype begin = line.data() - fText.constData();
    fFields.Split(fText, begin, begin + line.size());
}

bool TAGSReader::NextLine(QByteArrayView &line)
{
    for (;;) {
        ++fLineIndex;
        if (fLineIndex >= LineTotal()) {
            fLineIndex = LineTotal();
            line = {};
            return false;
        }
        line = TrimmedLine(fLineIndex);
        if (!line.isEmpty())
            return true;
    }
}

bool TAGSReader::ReadLine(QString &s)
{
    QByteArrayView line;
    const bool read = NextLine(line);
    s = Utf8Text(line);
    return read;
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
    fText.clear();
    m_lineStarts.clear();
    TCustomReader::OpenFile();
    try {
        fText = ReadTextFileByLinesUtf8(Filename());
        m_lineStarts = LineStarts(fText);
    } catch (...) {
        FileIsOpen = false;
        throw;
    }
    fLineIndex = -1;
    fFILE.clear();
    fPROJ.clear();
    m_groupLines.clear();
    m_groupLinesKnown = false;
    m_linesOfGroup.clear();
    m_groupKeyAt.clear();
    m_reported.clear();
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
    // A group given again and again logs a status line each time it is read.
    const TZardozLogBatch logBatch;
    if (!TCustomReader::NextBlock())
        return false;
    QByteArrayView line;
    if (!NextLine(line) || !IsGroupLine(line))
        return false;
    // A repeated group was read with its first occurrence: the next group
    // after it is delivered instead.
    while (EarlierOccurrence(fLineIndex) >= 0) {
        do {
            if (!NextLine(line))
                return false;
        } while (!IsGroupLine(line));
    }
    const int groupLine = fLineIndex;
    TInputBlockAgs &block = AgsBlock();
    block.Name = GroupName(Utf8Text(line));
    block.Title = ExpectedTitle(block.Name);
    ReadAgsBlock();
    const int end = fLineIndex;
    AppendRepeats(groupLine);
    fLineIndex = end;
    return true;
}

namespace {

// A group name as a key: group names compare ignoring ASCII case.
QString GroupKey(const QString &name)
{
    QString key = name;
    for (QChar &c : key)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return key;
}

// The description of every group the dictionary holds, by key; read in
// one pass rather than looked up group by group.
QHash<QString, QString> GroupDescriptions(TdmAGS *dictionary)
{
    QHash<QString, QString> descriptions;
    if (!dictionary)
        return descriptions;
    TDbQuery &groups = *dictionary->qTable;
    TdmAGS::EnsureOpen(groups);
    for (groups.First(); !groups.Eof(); groups.Next())
        descriptions.insert(GroupKey(groups.Field(QStringLiteral("DICT_GRP")).AsString()),
                            groups.Field(QStringLiteral("DICT_DESC")).AsString());
    return descriptions;
}

}  // namespace

const std::vector<TAGSReader::TGroupLine> &TAGSReader::GroupLines()
{
    if (!m_groupLinesKnown) {
        m_groupLinesKnown = true;
        for (int i = 0; i < LineTotal(); ++i) {
            const QByteArrayView line = TrimmedLine(i);
            if (!IsGroupLine(line))
                continue;
            const QString name = GroupName(Utf8Text(line));
            m_groupLines.push_back({i, name});
            if (name.isEmpty())
                continue;
            const QString key = GroupKey(name);
            m_linesOfGroup[key].push_back(i);
            m_groupKeyAt.insert(i, key);
        }
    }
    return m_groupLines;
}

const std::vector<int> &TAGSReader::LinesOfGroup(const QString &name)
{
    static const std::vector<int> kNone;
    GroupLines();
    const auto found = m_linesOfGroup.constFind(GroupKey(name));
    return found == m_linesOfGroup.constEnd() ? kNone : *found;
}

int TAGSReader::EarlierOccurrence(int index)
{
    GroupLines();
    const auto key = m_groupKeyAt.constFind(index);
    if (key == m_groupKeyAt.constEnd())
        return -1;
    const int first = m_linesOfGroup.constFind(*key)->front();
    return first < index ? first : -1;
}

namespace {

bool SameHeadings(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!SameText(a[i].trimmed(), b[i].trimmed()))
            return false;
    return true;
}

// The first heading whose unit differs between two occurrences of a group,
// told with both units; empty when the units agree.
QString UnitDifference(const QStringList &headings, const QStringList &first, const QStringList &repeat)
{
    for (qsizetype i = 0; i < headings.size(); ++i)
        if (first.value(i).trimmed() != repeat.value(i).trimmed())
            return Format(QStringLiteral("%s is in \"%s\" there and in \"%s\" here"),
                          {headings[i], first.value(i), repeat.value(i)});
    return {};
}

}  // namespace

void TAGSReader::AppendRepeats(int firstIndex)
{
    TInputBlockAgs &block = AgsBlock();
    const QString name = block.Name;
    for (const int repeatIndex : LinesOfGroup(name)) {
        if (repeatIndex <= firstIndex)
            continue;
        const QStringList titles = block.ColTitles;
        const QStringList units = block.ColUnits;
        const QStringList types = block.ColTypes;
        const int colCount = block.ColCount;
        const int rows = block.LineCount();
        // The repeat brings its own headings and units, read as a group's.
        block.ColTitles.clear();
        block.ColUnits.clear();
        block.ColTypes.clear();
        block.ColCount = 0;
        fLineIndex = repeatIndex;
        ReadAgsBlock();
        QString why;
        if (!SameHeadings(titles, block.ColTitles))
            why = QStringLiteral("other headings");
        else if (const QString units2 = UnitDifference(titles, units, block.ColUnits); !units2.isEmpty())
            why = QStringLiteral("other units (") + units2 + u')';
        if (!why.isEmpty()) {
            block.KeepRows(rows);
            ReportLines(esError, QStringLiteral("Repeated group"), {repeatIndex + 1},
                        Format(QStringLiteral("repeats the group %s of line %d with %s: its rows are not imported."),
                               {name, firstIndex + 1, why}));
        }
        block.ColTitles = titles;
        block.ColUnits = units;
        block.ColTypes = types;
        block.ColCount = colCount;
    }
}

bool TAGSReader::FindAgsBlock(const QString &BlockName)
{
    FirstBlock();
    const std::vector<int> &lines = LinesOfGroup(BlockName);
    if (lines.empty())
        return false;
    fLineIndex = lines.front() - 1;  // the group line is read next
    return true;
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
    // A repeated group is one group: its rows are read together.
    if (AvailableBlocks.isEmpty())
        m_listedKeys.clear();  // a new listing
    if (m_listedKeys.contains(GroupKey(name)))
        return;
    m_listedKeys.insert(GroupKey(name));
    AvailableBlocks.append(name);
}

void TAGSReader::FinishAvailableBlocks()
{
    CheckListedGroups();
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
    const QHash<QString, QString> descriptions = GroupDescriptions(dictionary);
    for (const QString &name : AvailableBlocks) {
        QString description = descriptions.value(GroupKey(name));
        // A group without a description (a user group) goes by its name.
        if (description.isEmpty())
            description = name;
        AvailableDescription.append(description);
        ZardozStatus(QStringLiteral("  ") + name + QStringLiteral(" - ") + description);
    }
}

void TAGSReader::CheckListedGroups()
{
    TdmAGS *dictionary = dmAGS();
    const QHash<QString, QString> knownGroups = GroupDescriptions(dictionary);
    // The user groups go in as one change, not one commit each.
    std::optional<TDbTransaction> transaction;
    if (dictionary)
        transaction.emplace(dictionary->Connection());
    QStringList unknown;
    for (const QString &name : AvailableBlocks) {
        const bool known = !dictionary || knownGroups.contains(GroupKey(name));
        if (known && LinesOfGroup(name).size() < 2)
            continue;
        if (!FindBlock(name) || !NextBlock())
            continue;
        if (!known) {
            AddUserGroup(name);
            unknown << name;
        }
    }
    AgsBlock().Clear();
    if (transaction)
        transaction->Commit();
    if (!unknown.isEmpty())
        ErrorObj().ReportError(
            esWarning, QStringLiteral("User groups"),
            Format(QStringLiteral("%s: neither the AGS %d dictionary nor the file's DICT group defines %s; "
                                  "imported as user groups with their headings as read."),
                   {QFileInfo(Filename()).fileName(), dictionary->AgsVersion,
                    unknown.size() == 1 ? QStringLiteral("the group ") + unknown.first()
                                        : QStringLiteral("the groups ") + unknown.join(QStringLiteral(", "))}),
            -1);
}

void TAGSReader::AddUserGroup(const QString &name)
{
    TdmAGS &dictionary = *dmAGS();
    const TInputBlockAgs &block = AgsBlock();
    const qint64 id = dictionary.InsertGroup(name, QString(), QString());
    TdmAGS::EnsureOpen(*dictionary.qUnit);
    TdmAGS::EnsureOpen(*dictionary.qType);
    for (int i = 0; i < block.ColTitles.size(); ++i) {
        const QString heading = block.ColTitles[i].trimmed();
        if (heading.isEmpty())
            continue;
        std::vector<std::pair<QString, QVariant>> values{{QStringLiteral("DICT_HDNG"), heading}};
        const QString unit = block.ColUnits.value(i).trimmed();
        if (!unit.isEmpty() && dictionary.qUnit->Locate(QStringLiteral("UNIT_UNIT"), unit))
            values.emplace_back(QStringLiteral("UNITID"), dictionary.qUnit->Field(QStringLiteral("UNITID")).Value());
        const QString type = block.ColTypes.value(i).trimmed();
        if (!type.isEmpty() && dictionary.qType->Locate(QStringLiteral("TYPE_TYPE"), type))
            values.emplace_back(QStringLiteral("DTYPID"), dictionary.qType->Field(QStringLiteral("DTYPID")).Value());
        dictionary.AddHeading(id, values);
    }
    dictionary.SetFieldTable(int(id));
}

void TAGSReader::ReportLines(TErrorSeverity severity, const QString &caption, const std::vector<int> &lines,
                             const QString &what)
{
    if (lines.empty())
        return;
    const QString key = caption + u'\n' + what + u'\n' + QString::number(lines.front());
    if (m_reported.contains(key))
        return;
    m_reported.insert(key);
    // A long list names its first lines and counts the rest.
    constexpr size_t kNamed = 10;
    QStringList named;
    for (size_t i = 0; i < std::min(lines.size(), kNamed); ++i)
        named << QString::number(lines[i]);
    QString where;
    if (lines.size() == 1)
        where = QStringLiteral("Line ") + named.first();
    else if (lines.size() <= kNamed)
        where = QStringLiteral("Lines ") + named.mid(0, named.size() - 1).join(QStringLiteral(", ")) +
                QStringLiteral(" and ") + named.last();
    else
        where = QStringLiteral("Lines ") + named.join(QStringLiteral(", ")) +
                Format(QStringLiteral(" and %d more"), {int(lines.size() - kNamed)});
    ErrorObj().ReportError(severity, caption,
                           QFileInfo(Filename()).fileName() + QStringLiteral(": ") + where + u' ' + what, -1);
}

namespace {

// The commas of a row outside its quoted texts, taking each quote to open or
// close one: the cells of a usual row, counted without splitting it.
qint64 CommasOutsideQuotes(QByteArrayView line)
{
    qint64 commas = 0;
    bool quoted = false;
    for (const char c : line) {
        quoted ^= c == kQuoteByte;
        commas += c == kCommaByte && !quoted;
    }
    return commas;
}

}  // namespace

void TAGSReader::ReserveGroupRows()
{
    // The cells of all rows together, so one wide row never reserves room
    // for all the others, and commas inside texts none at all. An unusual
    // row may hold more: the room then grows as it is filled.
    qint64 rows = 0;
    qint64 cells = 0;
    for (int i = fLineIndex + 1; i < LineTotal(); ++i) {
        const QByteArrayView line = TrimmedLine(i);
        if (IsGroupLine(line))
            break;
        if (!line.startsWith(kQuoteByte))
            continue;
        // An AGS 4 data row keeps its values, not its descriptor; its
        // other rows (headings, units, types) are no rows of the block.
        const bool ags4Data = StartsWithIgnoringCase(line, "\"DATA\"");
        if (!ags4Data && BeginsAgs4Row(line))
            continue;
        ++rows;
        cells += CommasOutsideQuotes(line) + (ags4Data ? 0 : 1);
    }
    if (rows > 0) {
        TInputBlockAgs &block = AgsBlock();
        block.ReserveRows(int(rows), int((cells + rows - 1) / rows));
        if (block.RowLines.empty())
            block.RowLines.reserve(size_t(rows));
    }
}

void TAGSReader::ReportColumnMismatch(int count, const char *what)
{
    // Named by file, line and group, as every other finding of the reader.
    const TInputBlockAgs &block = AgsBlock();
    ErrorObj().ReportError(esError, QStringLiteral("Column Mismatch"),
                           Format(QStringLiteral("%s: Line %d of group %s: %d headings, %d ") + QLatin1String(what),
                                  {QFileInfo(Filename()).fileName(), LineNumber(),
                                   block.Name.isEmpty() ? block.Title : block.Name, block.ColCount, count}),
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

namespace {

// The rows of a definition group whose key cell (a heading, code, unit or
// type) is empty: they define nothing and are passed over.
std::vector<int> RowsWithoutKey(const TInputBlockAgs &block, std::initializer_list<int> keyColumns)
{
    std::vector<int> rows;
    for (int r = 0; r < block.LineCount(); ++r)
        for (int column : keyColumns)
            if (block.Cell(r, column).trimmed().isEmpty()) {
                rows.push_back(r);
                break;
            }
    return rows;
}

}  // namespace

void TAGSReader::ReadDefinitions(const QString &title, const QString &name, std::initializer_list<int> keyColumns,
                                 const QString &missing, const std::function<void(const TInputBlockAgs &, int)> &take)
{
    ReadSpecialGroup(title, name);
    TInputBlockAgs &block = AgsBlock();
    const std::vector<int> skipped = RowsWithoutKey(block, keyColumns);
    std::vector<int> lines;
    for (int r : skipped)
        lines.push_back(block.RowLines.at(size_t(r)));
    const bool one = lines.size() == 1;
    ReportLines(esWarning, title, lines,
                Format(QStringLiteral("of group %s %s %s; %s passed over."),
                       {name, one ? "names" : "name", missing, one ? "it is" : "they are"}));
    for (int r = 0; r < block.LineCount(); ++r)
        if (std::find(skipped.begin(), skipped.end(), r) == skipped.end())
            take(block, r);
    block.Clear();
}

void TAGSReader::ReadAbbreviations()
{
    TdmAGS *dictionary = dmAGS();
    ReadDefinitions(QStringLiteral("Abbreviation Definitions"), QStringLiteral("ABBR"), {0, 1},
                    QStringLiteral("no heading (ABBR_HDNG) or no code (ABBR_CODE)"),
                    [dictionary](const TInputBlockAgs &block, int r) {
                        if (dictionary)
                            dictionary->InsertAbbr(block.Cell(r, 0), block.Cell(r, 1), block.Cell(r, 2));
                    });
}

void TAGSReader::ReadChemicalCodes()
{
    TdmAGS *dictionary = dmAGS();
    ReadDefinitions(QStringLiteral("Chemical Testing Codes"), QStringLiteral("CODE"), {0},
                    QStringLiteral("no code (CODE_CODE)"), [dictionary](const TInputBlockAgs &block, int r) {
                        if (dictionary)
                            dictionary->InsertAbbr(QStringLiteral("CNMT_TYPE"), block.Cell(r, 0), block.Cell(r, 1));
                    });
}

void TAGSReader::ReadUnits()
{
    TdmAGS *dictionary = dmAGS();
    ReadDefinitions(QStringLiteral("Definition of Units"), QStringLiteral("UNIT"), {0},
                    QStringLiteral("no unit (UNIT_UNIT)"), [dictionary](const TInputBlockAgs &block, int r) {
                        if (dictionary)
                            dictionary->InsertUnit(block.Cell(r, 0), block.Cell(r, 1));
                    });
}

void TAGSReader::ReadTypes()
{
    TdmAGS *dictionary = dmAGS();
    ReadDefinitions(QStringLiteral("Definition of Data Types"), QStringLiteral("TYPE"), {0},
                    QStringLiteral("no data type (TYPE_TYPE)"), [dictionary](const TInputBlockAgs &block, int r) {
                        if (dictionary)
                            dictionary->InsertType(block.Cell(r, 0), block.Cell(r, 1));
                    });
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
    ReadSpecialGroup(QStringLiteral("User Defined Groups and Headings"), QStringLiteral("DICT"));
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

    const auto addGroup = [&](const QString &group, const QString &desc, const QString &parent) {
        const qint64 id = dictionary->AddGroup(group, desc, parent);
        groups.Close();
        groups.Open();
        groups.Locate(QStringLiteral("GRPID"), id);
        makeCurrent(id, group);
    };
    const auto lineOf = [&block](int r) { return block.RowLines.at(size_t(r)); };

    for (int r = 0; r < block.LineCount(); ++r) {
        const QString kind = block.Cell(r, 0);
        const QString group = block.Cell(r, 1);
        if ((kind == QLatin1String("GROUP") || kind == QLatin1String("HEADING")) && group.trimmed().isEmpty()) {
            ReportLines(esWarning, QStringLiteral("Dictionary"), {lineOf(r)},
                        QStringLiteral("of group DICT names no group (DICT_GRP); it is passed over."));
            continue;
        }
        if (kind == QLatin1String("GROUP")) {
            if (groups.Locate(QStringLiteral("DICT_GRP"), group)) {
                makeCurrent(foundId(), group);
                continue;
            }
            addGroup(group, descColumn >= 0 ? block.Cell(r, descColumn) : QString(),
                     parentColumn >= 0 ? block.Cell(r, parentColumn) : QString());
        } else if (kind == QLatin1String("HEADING")) {
            if (group != groupName) {
                if (groups.Locate(QStringLiteral("DICT_GRP"), group)) {
                    makeCurrent(foundId(), group);
                } else {
                    // The heading still counts: its group is taken in as a
                    // user group, and the rest of the file goes on.
                    ReportLines(esWarning, QStringLiteral("Dictionary"), {lineOf(r)},
                                Format(QStringLiteral("of group DICT defines the heading %s of the group %s, which "
                                                      "neither the dictionary nor a DICT row before it defines; %s "
                                                      "is taken in as a user group."),
                                       {block.Cell(r, 2), group, group}));
                    addGroup(group, QString(), QString());
                }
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
                                   QStringLiteral("DICT_TYPE must be 'GROUP' or 'HEADING'. ") +
                                       Format(QStringLiteral("(line %d)"), {lineOf(r)}),
                                   -1);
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

bool TAGS3Reader::IsGroupLine(QByteArrayView line) const
{
    return line.startsWith(kAgs3GroupPrefixBytes);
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
    const TZardozLogBatch logBatch;  // a status line for each group listed
    TCustomReader::GetAvailableBlocks();
    if (TdmAGS *dictionary = dmAGS())
        dictionary->qAbbrHdng->Close();
    FirstBlock();
    QByteArrayView bytes;
    while (NextLine(bytes)) {
        if (!IsGroupLine(bytes))
            continue;
        const QString line = Utf8Text(bytes);
        const auto is = [&line](const char *group) { return SameText(line, QLatin1String(group)); };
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

namespace {

// The status while a group is read: its title, else its name.
QString ReadingStatus(const TInputBlockAgs &block)
{
    const QString shown = block.Title.trimmed().isEmpty() ? block.Name : block.Title;
    return QStringLiteral("Reading '") + shown + QStringLiteral("' data...");
}

}  // namespace

void TAGS3Reader::ReadAgsBlock()
{
    TInputBlockAgs &block = AgsBlock();
    ZardozStatus(ReadingStatus(block));
    ReserveGroupRows();
    m_contPending = false;
    m_lastRowCells = 0;
    QByteArray pending;
    int pendingLine = 0;
    QByteArrayView line;
    while (NextLine(line)) {
        if (IsGroupLine(line)) {
            --fLineIndex;
            break;
        }
        if (!line.startsWith(kQuoteByte))
            continue;
        if (pending.isEmpty())
            pendingLine = LineNumber();
        if (line.endsWith(kCommaByte)) {
            pending += line;
            continue;
        }
        if (!pending.isEmpty()) {
            pending += line;
            AddRow(pending, 0, pending.size(), pendingLine);
            pending.clear();
            continue;
        }
        const qsizetype begin = line.data() - fText.constData();
        AddRow(fText, begin, begin + line.size(), pendingLine);
    }
    // A row whose last line still ended in a comma is a row all the same.
    if (!pending.isEmpty())
        AddRow(pending, 0, pending.size(), pendingLine);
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

void TAGS3Reader::AddRow(const QByteArray &text, qsizetype begin, qsizetype end, int rowLine)
{
    fFields.Split(text, begin, end);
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
    block.RowLines.push_back(rowLine);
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

bool TAGS4Reader::IsGroupLine(QByteArrayView line) const
{
    // As the edition is detected: the descriptor in any letter case.
    return StartsWithIgnoringCase(line, kAgs4GroupPrefixBytes);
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
    const TZardozLogBatch logBatch;  // a status line for each group listed
    TCustomReader::GetAvailableBlocks();
    if (TdmAGS *dictionary = dmAGS())
        dictionary->qAbbrHdng->Close();
    FirstBlock();
    QByteArrayView line;
    while (NextLine(line)) {
        if (!IsGroupLine(line))
            continue;
        const QString name = GroupName(Utf8Text(line));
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

namespace {

// The most lines one row may span: text written over a few lines is read
// whole, while a quote that is never closed cannot swallow the file.
constexpr int kMaxRowLines = 100;

}  // namespace

void TAGS4Reader::ReadAgsBlock()
{
    TInputBlockAgs &block = AgsBlock();
    ZardozStatus(ReadingStatus(block));
    ReserveGroupRows();
    std::vector<int> unclosed;
    std::vector<int> refused;
    std::vector<int> strays;
    QByteArrayView line;
    while (NextLine(line)) {
        if (IsGroupLine(line)) {
            --fLineIndex;
            break;
        }
        // Every line of an AGS 4 group is a row in quotes: a line that is not
        // may be text torn from a row, and is never passed over unseen.
        if (!line.startsWith(kQuoteByte)) {
            strays.push_back(LineNumber());
            continue;
        }
        const int rowLine = LineNumber();
        SplitLine(line);
        if (fFields.EndsInQuotedText() && !JoinQuotedLines(line))
            unclosed.push_back(rowLine);
        if (!AddRow(rowLine))
            refused.push_back(rowLine);
    }
    PadToCount(block.ColUnits, block.ColCount);

    const QString group = block.Name.isEmpty() ? block.Title : block.Name;
    ReportLines(esWarning, QStringLiteral("Quoted text"), unclosed,
                Format(QStringLiteral("of group %s: a quoted text is not closed before the next row; the row is read "
                                      "as if it closed at the end of its last line."),
                       {group}));
    ReportLines(esWarning, QStringLiteral("Row values"), refused,
                Format(QStringLiteral("of group %s: the number of values differs from the number of headings, so "
                                      "no value can be given its heading for sure; not imported."),
                       {group}));
    ReportLines(esWarning, QStringLiteral("Not a row"), strays,
                Format(QStringLiteral("of group %s: not a row (it does not begin with a double quote); passed over."),
                       {group}));
}

bool TAGS4Reader::JoinQuotedLines(QByteArrayView firstLine)
{
    QByteArray row = firstLine.toByteArray();
    for (int joined = 1; fFields.EndsInQuotedText(); ++joined) {
        const int next = fLineIndex + 1;
        if (next >= LineTotal() || joined >= kMaxRowLines || BeginsAgs4Row(TrimmedLine(next)))
            return false;
        // The line as it stands: blanks and empty lines inside the text are
        // the text's own.
        row += '\n';
        row += RawLine(next);
        fLineIndex = next;
        fFields.Split(row);
    }
    return true;
}

bool TAGS4Reader::AddRow(int rowLine)
{
    if (fFields.Count() == 0)
        return true;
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
        const int values = fFields.Count() - 1;
        if (!block.ColTitles.isEmpty() && values != block.ColCount) {
            // A row with fewer values, or with text past its last heading,
            // has a value in the wrong place somewhere: no value of it is
            // taken. Empty fields past the last heading (a trailing comma)
            // hold nothing to misplace.
            bool misplaced = values < block.ColCount;
            for (int i = block.ColCount + 1; i < fFields.Count() && !misplaced; ++i)
                misplaced = !fFields.Field(i).isEmpty();
            if (misplaced)
                return false;
        }
        fFields.AppendRow(block, 1);
        block.RowLines.push_back(rowLine);
        if (block.ColTitles.isEmpty())
            block.ColCount = std::max(block.ColCount, values);
    }
    return true;
}

// ===========================================================================
// Opening
// ===========================================================================

int DetectAgsEdition(const QString &FileName)
{
    // The first quoted line decides, and is usually near the top: the file
    // is read a line at a time up to it, so a long line costs the line
    // limit at most, never the file.
    const TReadFile file(FileName);
    if (file.Utf16()) {
        CheckLineLengths(FileName);  // before the text is decoded whole
        const QStringList lines = SplitLines(ReadTextFile(FileName));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].size() > 1 && lines[i].startsWith(kQuote))
                return EditionOfLine(lines[i], i + 1 >= lines.size());
        return 0;
    }
    TLineReader lines(file, file.TextBegin(), file.Size());
    while (!lines.AtEnd()) {
        const std::string_view line = lines.ReadLine();
        if (line.size() <= 1 || line[0] != '"')
            continue;
        // Only the first characters decide; they are decoded as the file is.
        return EditionOfLine(DecodeAnsi(QByteArrayView(line.data(), qsizetype(std::min<size_t>(line.size(), 32)))),
                             lines.AtEnd());
    }
    return 0;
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
