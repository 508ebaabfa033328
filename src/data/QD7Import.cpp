/*
 * Reads a text file of keyword lines and data blocks into the tables of a data module.
 * BuildDataLists runs the passes in a fixed order: readSetup finds the depth direction that
 * readAll needs for its depths, and the comments and dropped remarks gathered by readAll are
 * handled last. From handleLine, control goes to a text, row, percentage or curve reader, which
 * takes lines with nextLine or nextRow and fields with readField. They share one cursor,
 * m_currLine and m_start, so the order of the calls is the layout of the file.
 */
#include "data/QD7Import.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Encoding.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QFileInfo>

#include <vector>

namespace {

// Tabs and other control characters count as blanks; a no-break space does not.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    // Stops at first, so a text of nothing but blanks gives an empty result.
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

QString trimRightBlanks(const QString &text)
{
    qsizetype last = text.size();
    while (last > 0 && isBlank(text[last - 1]))
        --last;
    return text.left(last);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "Last Modified - " dates: month, one separator, day, one separator, year.
TDateTime lastModifiedDate(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Takes a run of digits from i. Without mayTakeLast it leaves the last character of the text
    // alone, so the month and the day cannot use up the whole text.
    auto digits = [&](bool mayTakeLast) {
        const qsizetype from = i;
        while (i < n && isAsciiDigit(text[i]) && (mayTakeLast || i < n - 1))
            ++i;
        return text.mid(from, i - from);
    };
    // A missing part gets its default, while digits too large for an int give 0, which the range
    // test below rejects.
    auto number = [](const QString &digitText, int missing) {
        bool ok = false;
        const int value = digitText.toInt(&ok);
        return digitText.isEmpty() ? missing : (ok ? value : 0);
    };
    // "3/14/2005" gives month 3, day 14 and year 2005. The separators are stepped over unseen;
    // should i pass the end, the later parts come out empty.
    const int month = number(digits(false), 0);
    ++i;
    const int day = number(digits(false), 1);
    ++i;
    const int year = number(digits(true), 0);
    TDateTime date = 0;
    // The range test lets day 31 through for all months, so TryEncodeDate has the last word on a
    // date such as 30 February. What fails here falls through to Date().
    if (year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && TryEncodeDate(year, month, day, date))
        return date;
    return Date();
}

const QString LastModifiedPhrase = QStringLiteral("Last Modified - ");

}  // namespace

QString QD7FormattedText(const QString &text)
{
    const QString trimmed = trimRightBlanks(text);
    QString result;
    result.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == u'/' && i + 1 < trimmed.size() && trimmed[i + 1] == u'*') {
            result += QStringLiteral("<br>");
            ++i;
        } else if (c == u'<') {
            result += QStringLiteral("&lt;");
        } else if (c == u'>') {
            result += QStringLiteral("&gt;");
        } else {
            result += c;
        }
    }
    return result;
}

TQD7Import::TQD7Import(TQDDataModule *ADataModule) : m_module(ADataModule)
{
}

// False means that there is no such file. An empty file, or one that cannot be read as this
// format, ends in an exception instead, and tables added up to then are not taken back here.
bool TQD7Import::BuildDataLists(const QString &fn)
{
    if (!QFileInfo(fn).isFile())
        return false;
    m_fileName = fn;
    m_lines = SplitLines(ReadTextFile(fn));
    if (m_lines.isEmpty())
        throw Exception(QStringLiteral("The file is empty."));
    readSetup();
    readAll();
    applyComments();
    reportDroppedRemarks();
    return true;
}

[[noreturn]] void TQD7Import::fail(const QString &reason) const
{
    // m_currLine counts from 0. After the last line it equals the number of lines, so the minimum
    // keeps the message within the file: at the end of 10 lines it says 10, not 11.
    throw Exception(QStringLiteral("The file \"%1\" cannot be imported: line %2: %3")
                        .arg(m_fileName)
                        .arg(std::min(m_currLine + 1, int(m_lines.size())))
                        .arg(reason));
}

void TQD7Import::checkCells(qint64 rows, qint64 columns) const
{
    // The product is taken in 64 bits, as it could overflow an int. Callers pass the number of
    // rows including the one about to be read, so the limit holds before memory is used for it.
    if (rows * columns > TPercentDataList::MaxCells)
        fail(QStringLiteral("%1 columns of %2 rows are more than a table can hold.").arg(columns).arg(rows));
}

// ---------------------------------------------------------------------------
// Lines and fields
// ---------------------------------------------------------------------------

bool TQD7Import::nextLine()
{
    // Moves to the next line with content and collects comment lines on the way, also those inside
    // a data block. A line of blanks alone is not empty and is returned.
    while (++m_currLine < m_lines.size()) {
        const QString &text = m_lines[m_currLine];
        if (text.isEmpty())
            continue;
        if (text.startsWith(u':')) {
            Comments.append(text.mid(1));
            continue;
        }
        return true;
    }
    // Holding the position at the line count makes further calls fail in the same way.
    m_currLine = int(m_lines.size());
    return false;
}

QString TQD7Import::rawNextLine(const char *what)
{
    // Takes the line as it is, without nextLine, because a text may be empty or begin with a
    // colon. Fields of the keyword line must be read before this call moves the cursor on.
    if (m_currLine + 1 >= m_lines.size())
        fail(QStringLiteral("\"%1\" has no text line after it.").arg(QLatin1String(what)));
    ++m_currLine;
    return line();
}

// Returns the key with its colon and sets start to the field after it: a line of "LITH:", a tab
// and "Sand" gives "LITH:" and 6. The start can lie past the end of the line, which readField and
// restOfLine allow for.
QString TQD7Import::keyword(const QString &text, int &start) const
{
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        start = int(colon) + 2;  // the character after the colon is a separator
        return text.left(colon + 1);
    }
    const qsizetype tab = text.indexOf(u'\t');
    // A scale table line may have a tab in place of the colon; the key gets its colon here so that
    // it matches the block table.
    if (tab >= 0 && text.contains(QLatin1String("SCALE-TABLE"), Qt::CaseInsensitive)) {
        start = int(tab) + 1;
        return text.left(tab) + u':';
    }
    start = 0;
    return QString();
}

QString TQD7Import::readField()
{
    // Returns the text up to the next tab or "<" and steps over that character. For "12.5", a tab
    // and "13", the first call returns "12.5" and leaves m_start at 5. Past the end it returns
    // empty fields, so a short row fills its remaining cells as empty.
    const QString &text = line();
    if (m_start >= text.size()) {
        m_start = int(text.size()) + 1;
        return QString();
    }
    qsizetype end = m_start;
    while (end < text.size() && text[end] != u'\t' && text[end] != u'<')
        ++end;
    // Blanks around a value are layout, not part of it (the data file drops
    // them too, so a kept blank would not survive the next save).
    const QString field = trimBlanks(text.mid(m_start, end - m_start));
    m_start = int(end) + 1;
    return field;
}

QString TQD7Import::restOfLine() const
{
    // Tabs within the rest are kept and m_start does not move, so this suits the last value of a
    // row.
    return m_start >= line().size() ? QString() : trimBlanks(line().mid(m_start));
}

void TQD7Import::setDepth(TFloatValue &cell, const QString &text) const
{
    cell.SetValue(text);
    // With a factor of -1 a depth of 50 is stored as -50. Texts and empty cells have no sign to
    // change.
    if (cell.IsReal() && m_depthFactor != 1)
        cell.SetNumber(cell.Value() * m_depthFactor);
}

// The names between pairs of double quotes; one more, empty, name when text
// follows the last closing quote or there is no quote at all.
QStringList TQD7Import::columnNames()
{
    const QString &text = line();
    QStringList names;
    qsizetype position = 0;
    // Holds the position after the last closing quote, so it equals the line's length when nothing
    // follows that quote.
    qsizetype lastClose = -1;
    for (;;) {
        const qsizetype open = text.indexOf(u'"', position);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        names.append(text.mid(open + 1, close - open - 1));
        position = lastClose = close + 1;
    }
    // Two quoted names that end the line give two names; a trailing blank is enough to add the
    // empty third one. An opening quote without its partner ends the loop and counts as text as
    // well.
    if (lastClose < 0 || lastClose < text.size())
        names.append(QString());
    return names;
}

// The current line as a column-width line: from two characters past its first
// ">", every field that is an integer replaces (or adds) the next width.
void TQD7Import::readColumnWidths(QList<int> &columns)
{
    const qsizetype close = line().indexOf(u'>');
    if (close < 0)
        return;
    // In "<COL_WIDTH>", a tab and "60", the ">" is at 10 and the first width starts at 12.
    m_start = int(close) + 2;
    int n = 0;
    while (m_start < line().size() - 1) {
        const QString field = readField();
        int width = 0;
        // A field that is no integer uses up no place: 60, "x" and 80 set the first and the second
        // width.
        if (field.isEmpty() || field.startsWith(u'<') || !TryStrToInt(field, width))
            continue;
        if (n < columns.size())
            columns[n] = width;
        else
            columns.append(width);
        ++n;
    }
}

// The current line offered as a column-width line: read when it is one, given
// back to the keyword loop when it looks like a keyword line, else passed over.
void TQD7Import::offerColumnWidths(QList<int> *columns)
{
    if (line().startsWith(u'<')) {
        // Without a list the width line is still used up, so that it does not reach the keyword
        // loop.
        if (columns)
            readColumnWidths(*columns);
        return;
    }
    if (line().indexOf(u':', 1) > 0)
        giveBack();
}

// ---------------------------------------------------------------------------
// The passes
// ---------------------------------------------------------------------------

void TQD7Import::readSetup()
{
    // Runs over the lines from the top on its own, so SETUP: may stand after other commands.
    m_currLine = -1;
    for (;;) {
        if (!nextLine())
            throw Exception(QStringLiteral("No SETUP: command was found."));
        // keyword also sets m_start, which places the number reads below on the first field after
        // the colon.
        if (keyword(line(), m_start) == QLatin1String("SETUP:"))
            break;
    }
    // Each call takes the next field, so the calls must stay in the order of the file. A field
    // that is missing or no number gives the default.
    auto number = [this](double defaultValue) { return StrToFloatFmt(readField(), USFormatSettings(), defaultValue); };
    const double startDepth = number(0);
    const double endDepth = number(100);
    m_module->Easting = number(0);
    m_module->Northing = number(0);
    m_module->Collar = number(0);
    m_module->Elevation = m_module->Collar;
    // A start above the end means that the numbers fall downwards. They are negated so that they
    // rise: 100 to 0 becomes -100 to 0.
    m_depthFactor = startDepth > endDepth ? -1 : 1;
    // Adding 0.0 turns the negative zero that 0 * -1 gives into a plain 0.
    m_module->TopDepth = startDepth * m_depthFactor + 0.0;
    m_module->BaseDepth = endDepth * m_depthFactor + 0.0;
}

void TQD7Import::readAll()
{
    // readSetup went through nextLine too and collected comments; without this, those before
    // SETUP: would be listed twice.
    Comments.clear();
    m_currLine = -1;
    m_group = QStringLiteral("E-TEXT");
    m_entityTable = nullptr;
    // Both numbers run on through the whole file, across groups, and keep the texts in file order.
    m_editNumber = m_noteNumber = 0;
    m_lastKeyword.clear();
    while (nextLine())
        handleLine();
}

void TQD7Import::handleLine()
{
    // The key is put in upper case once, so the comparisons here and in the block table can be
    // exact.
    const QString key = UpperCase(keyword(line(), m_start));
    if (key == QLatin1String("GROUP:")) {
        m_group = restOfLine();
    } else if (key == QLatin1String("GROUP-END:")) {
        if (nextLine())
            offerColumnWidths(m_entityTable ? &m_entityTable->Columns : nullptr);
    } else if (key == QLatin1String("EDIT-TEXT:")) {
        editText();
    } else if (key == QLatin1String("NOTE-TEXT:")) {
        noteText();
    } else if (key.isEmpty() || key == QLatin1String("SETUP:")) {
        // A width line has no keyword of its own. It goes to the text table just while a text
        // command was the last keyword, so one that follows a data block cannot change that table.
        if (line().contains(QLatin1String("<COL_WIDTH>")) && m_entityTable &&
            (m_lastKeyword == QLatin1String("EDIT-TEXT:") || m_lastKeyword == QLatin1String("NOTE-TEXT:")))
            readColumnWidths(m_entityTable->Columns);
    } else {
        dataBlock(key);
    }
    // Lines without a key leave the last keyword in place, so other plain lines may stand between
    // a text and its widths.
    if (!key.isEmpty() && key != QLatin1String("SETUP:"))
        m_lastKeyword = key;
}

void TQD7Import::editText()
{
    m_entityTable = m_module->AddNewList(QString(), m_group, qdText);
    // The name is on the keyword line, so it has to be read before rawNextLine leaves that line.
    const QString name = readField();
    const QString text = rawNextLine("EDIT-TEXT:");
    m_entityTable->AddData(std::make_unique<TEditData>(m_group, name, text, m_editNumber++));
}

void TQD7Import::noteText()
{
    // Notes outside a group of their own would share the default group of the edit texts, so they
    // get a separate one.
    const QString group = SameText(m_group, QStringLiteral("E-TEXT")) ? QStringLiteral("N-TEXT") : m_group;
    m_entityTable = m_module->AddNewList(QString(), group, qdNote);
    const QString name = readField();
    QString text = QD7FormattedText(rawNextLine("NOTE-TEXT:"));
    // A note is a single line here; the end mark is cut out and is not searched for on later
    // lines.
    const qsizetype term = text.indexOf(DescTerm);
    if (term >= 0)
        text.remove(term, DescTerm.size());
    m_entityTable->AddData(std::make_unique<TEditData>(group, name, text, m_noteNumber++));
}

// ---------------------------------------------------------------------------
// Data blocks
// ---------------------------------------------------------------------------

bool TQD7Import::nextRow(RowStart from)
{
    if (!nextLine())
        return false;
    // A separate start, as the test for the end mark should not move m_start.
    int start = 0;
    if (UpperCase(keyword(line(), start)) == QLatin1String("END-DATA:"))
        return false;
    const qsizetype colon = line().indexOf(u':');
    // A row of "1:", a tab and "10" starts at 3, the "1:" being passed over. A row without a colon
    // is read from its first character.
    m_start = from == RowStart::AfterColon && colon >= 0 ? int(colon) + 2 : 0;
    return true;
}

// Describes a block whose rows each become one item of one table; percentages and curves need
// column names first and have readers of their own.
struct TQD7Import::TBlockKind {
    const char *Keyword;
    TQDData Kind;
    bool GroupIsName;  // the table's group is its name
    RowStart From;
    std::unique_ptr<TBaseData> (TQD7Import::*ReadRow)();
};

const TQD7Import::TBlockKind *TQD7Import::blockKind(const QString &key)
{
    // Static, so the pointer returned stays valid. Keywords are compared exactly and have to be in
    // upper case with the colon.
    static const TBlockKind blocks[] = {
        {"LITH:", qdLithology, false, RowStart::FirstCharacter, &TQD7Import::readLithologyRow},
        {"INTERBED:", qdInterbed, false, RowStart::AfterColon, &TQD7Import::readInterbedRow},
        {"BITMAP:", qdBitmap, false, RowStart::FirstCharacter, &TQD7Import::readBitmapRow},
        {"FILLBAR:", qdFill, true, RowStart::AfterColon, &TQD7Import::readFillRow},
        {"HORZ-LINE:", qdHorzLine, false, RowStart::AfterColon, &TQD7Import::readHorzLineRow},
        {"ORIENTATION:", qdOrientation, false, RowStart::AfterColon, &TQD7Import::readOrientationRow},
        {"SCALE-TABLE:", qdScales, false, RowStart::AfterColon, &TQD7Import::readScaleRow},
        {"SYMBOL-COLUMN:", qdSymbol, false, RowStart::AfterColon, &TQD7Import::readSymbolRow},
        {"TADPOLE:", qdTadpole, false, RowStart::AfterColon, &TQD7Import::readTadpoleRow},
        {"TEXT-COLUMN:", qdPointText, true, RowStart::FirstCharacter, &TQD7Import::readTextColumnRow},
        {"VERT-TEXT:", qdVerticalText, false, RowStart::FirstCharacter, &TQD7Import::readVertTextRow},
        {"WELL-COLUMN:", qdWellConstruction, false, RowStart::FirstCharacter, &TQD7Import::readWellRow},
    };
    for (const TBlockKind &block : blocks)
        if (key == QLatin1String(block.Keyword))
            return &block;
    return nullptr;
}

void TQD7Import::dataBlock(const QString &key)
{
    if (key == QLatin1String("PERCENT:")) {
        // A single curve or a percentage block has its name on the keyword line. The MULTI forms
        // have theirs on the line below, so they pass an empty name.
        percentBlock(readField());
    } else if (key == QLatin1String("CURVE:") || key == QLatin1String("HISTOGRAM:")) {
        curveBlock(key, readField());
    } else if (key == QLatin1String("MULTICURVE:") || key == QLatin1String("MULTIHISTOGRAM:")) {
        // An unknown keyword opens no table; the keyword loop carries on with the line after it.
        curveBlock(key, QString());
    } else if (const TBlockKind *block = blockKind(key)) {
        const QString name = readField();
        rowBlock(*block, *m_module->AddNewList(name, block->GroupIsName ? name : QString(), block->Kind));
    }
}

void TQD7Import::rowBlock(const TBlockKind &block, TBaseDataList &table)
{
    // A row reader may use up further lines itself, as those for lithology and text columns do;
    // nextRow goes on from where it stopped.
    while (nextRow(block.From))
        table.AddData((this->*block.ReadRow)());
    // nextRow has used up the END-DATA: line, so this is the line after the block, where widths
    // may stand.
    if (nextLine())
        offerColumnWidths(&table.Columns);
}

std::unique_ptr<TBaseData> TQD7Import::readFillRow()
{
    auto item = std::make_unique<TFillData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    item->Key = restOfLine();
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readInterbedRow()
{
    auto item = std::make_unique<TInterbedData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    item->Key = restOfLine();
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readBitmapRow()
{
    auto item = std::make_unique<TBitmapData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    item->Filename = restOfLine();
    return item;
}

// Line ends keep their sign whatever the depth direction.
std::unique_ptr<TBaseData> TQD7Import::readHorzLineRow()
{
    auto item = std::make_unique<THorizLineData>();
    item->Left().SetValue(readField());
    item->Right().SetValue(readField());
    const QString lineType = readField();
    // An empty field keeps the line type that the new item came with.
    if (!lineType.isEmpty())
        item->Line = lineType;
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readOrientationRow()
{
    auto item = std::make_unique<TOrientationData>();
    setDepth(item->Depth, readField());
    item->Azimuth.SetValue(readField());
    item->Dip.SetValue(restOfLine());
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readScaleRow()
{
    auto item = std::make_unique<TScaleData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    item->MinValue.SetValue(readField());
    item->MaxValue.SetValue(restOfLine());
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readSymbolRow()
{
    auto item = std::make_unique<TSymbolData>();
    // The base comes last in these rows, after the symbol and its size, so the reads must not be
    // regrouped.
    setDepth(item->Top, readField());
    item->Symbol.SetSymbol(readField(), u'\\');
    item->Size.SetValue(readField());
    setDepth(item->Base, readField());
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readTadpoleRow()
{
    auto item = std::make_unique<TTadpoleData>();
    setDepth(item->Depth, readField());
    item->Azimuth.SetValue(readField());
    item->Dip.SetValue(readField());
    // A colour that is no integer becomes 0.
    item->Color = StrToIntDef(readField(), 0);
    item->Value.SetValue(restOfLine());
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readVertTextRow()
{
    auto item = std::make_unique<TIntervalTextData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    item->Text = restOfLine();
    return item;
}

std::unique_ptr<TBaseData> TQD7Import::readWellRow()
{
    auto item = std::make_unique<TWellConstructionData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    item->OuterDiam.SetValue(readField());
    item->InnerDiam.SetValue(readField());
    item->Key = readField();
    item->Offset.SetValue(readField());
    item->Description = QD7FormattedText(restOfLine());
    return item;
}

// Keyword and contact on the row, or a description running over the following
// lines up to the terminator, which is followed by the contact.
std::unique_ptr<TBaseData> TQD7Import::readLithologyRow()
{
    auto item = std::make_unique<TLithologyData>();
    setDepth(item->Top, readField());
    setDepth(item->Base, readField());
    const QString rest = restOfLine();
    // An end mark on the row itself means the short form: key, mark, contact. Without one, or with
    // nothing after the depths, the rest is the key and a description follows.
    const qsizetype term = rest.isEmpty() ? -1 : line().indexOf(DescTerm, m_start);
    QString contact;
    if (term >= 0) {
        item->Key = trimBlanks(line().mid(m_start, term - m_start));
        m_start = int(term + DescTerm.size());
        contact = readField();
    } else {
        item->Key = rest;
        // Kept because m_currLine runs on with the description; the message then names the row
        // that lacks its end as well as the place where reading stopped.
        const int rowLine = m_currLine + 1;
        QString description;
        for (;;) {
            if (!nextLine())
                fail(QStringLiteral("the description of the lithology row at line %1 has no end mark \"%2\".")
                         .arg(rowLine)
                         .arg(DescTerm));
            const qsizetype end = line().indexOf(DescTerm);
            if (end < 0) {
                // Lines are joined by a blank so that words do not run together. The blank after
                // the last one is trimmed by QD7FormattedText.
                description += line() + u' ';
                continue;
            }
            description += line().left(end) + u' ';
            m_start = int(end + DescTerm.size());
            contact = readField();
            break;
        }
        item->Description = QD7FormattedText(description);
    }
    // A row without a contact keeps the one its item was created with.
    if (!contact.isEmpty())
        item->Contact = contact;
    return item;
}

// The text runs on over the following lines up to the terminator.
std::unique_ptr<TBaseData> TQD7Import::readTextColumnRow()
{
    auto item = std::make_unique<TPointTextData>();
    setDepth(item->Depth, readField());
    QString text = restOfLine();
    // The mark is looked for first, so a text that ends on its own row takes no further line. The
    // lines are joined without a blank, and the end of the file ends the text too.
    while (!text.contains(DescTerm) && nextLine())
        text += trimBlanks(line());
    const qsizetype term = text.indexOf(DescTerm);
    if (term >= 0)
        text.remove(term, DescTerm.size());
    item->Text = trimRightBlanks(text);
    return item;
}

void TQD7Import::percentBlock(const QString &name)
{
    // The cast relies on AddNewList giving a TPercentDataList for qdPercentage.
    auto &table = static_cast<TPercentDataList &>(*m_module->AddNewList(name, QString(), qdPercentage));
    if (!nextLine())
        return;
    const QStringList names = columnNames();
    // One index into the table's fields for each name of this block, in the order of its cells.
    // The rows below use it to put a cell under its field, whatever the order in the table.
    const QList<int> columns = table.MergeColumns(names);
    while (nextRow(RowStart::AfterColon)) {
        checkCells(qint64(table.Count()) + 1, table.Fields.size());
        auto item = std::make_unique<TPercentData>(int(table.Fields.size()));
        // The item has a cell for each field of the table; those that this block does not name
        // must be left empty.
        for (TFloatValue &cell : item->Values.Values)
            cell.SetValue(QString());
        setDepth(item->Top, readField());
        setDepth(item->Base, readField());
        for (int column : columns)
            item->Values[column].SetValue(readField());
        table.AddData(std::move(item));
    }
    if (nextLine())
        offerColumnWidths(&table.Columns);
}

// What the cells of one curve or histogram column hold.
//
// A column is numbers when its numbers outnumber its texts, or when it holds
// no text at all: a few remarks among the readings ("n/a", "no core") do not
// make a curve a text column, whatever the number of rows. Empty cells count
// for neither. A column with at least as many texts as numbers is text; a text
// column keeps every cell, its numbers as they were written.
void TQD7Import::TCellCounts::Add(const TFloatValue &cell)
{
    if (cell.IsReal())
        ++Numbers;
    else if (cell.FloatKind() == fkString)
        ++Texts;
}

bool TQD7Import::TCellCounts::IsNumeric() const
{
    // Five numbers and two texts make a number column, two of each a text column. A column of
    // empty cells has no texts and counts as numbers.
    return Texts == 0 || Numbers > Texts;
}

// The remarks of a number column become empty values; each is listed with its
// line so that the user sees what was not taken.
void TQD7Import::dropRemarks(std::vector<std::vector<TFloatValue>> &rows, const std::vector<int> &rowLines,
                             int cellIndex, const QString &columnName)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        // cellIndex counts the depth cells at the front of the row too.
        TFloatValue &cell = rows[r][size_t(cellIndex)];
        if (cell.FloatKind() != fkString)
            continue;
        // The name and the text go in by one call, which fills both places at once; with a call
        // each, a "%3" in the column name would be taken for a place.
        m_droppedRemarks.append(
            QStringLiteral("line %1, column \"%2\": \"%3\"").arg(rowLines[r]).arg(columnName, cell.Text()));
        // Changes the stored row itself, so this has to run before the cells are copied into
        // items.
        cell.SetValue(QString());
    }
}

// Every remark goes to the log; the warning lists the first ones, so that it
// still fits on the screen when a column holds thousands.
void TQD7Import::reportDroppedRemarks() const
{
    if (m_droppedRemarks.isEmpty())
        return;
    constexpr qsizetype ShownRemarks = 20;
    const QString heading =
        QStringLiteral("These texts in number columns of \"%1\" are not numbers and were left empty:").arg(m_fileName);
    ZardozLog(heading + u'\n' + m_droppedRemarks.join(u'\n'));
    QString text = heading + u'\n' + m_droppedRemarks.mid(0, ShownRemarks).join(u'\n');
    // With 25 remarks, 20 are shown and the text ends with "5 more".
    if (m_droppedRemarks.size() > ShownRemarks)
        text += QStringLiteral("\n... and %1 more, all listed in the log.").arg(m_droppedRemarks.size() - ShownRemarks);
    ErrorObj().ReportError(esWarning, QStringLiteral("Previous-version data import"), text, -1);
}

// Curves and histograms: one table per column, numeric or text by what most of
// the column's cells hold.
void TQD7Import::curveBlock(const QString &key, const QString &firstName)
{
    const bool histogram = key.contains(QLatin1String("HISTOGRAM"));
    // A histogram row starts with top and base, a curve row with one depth.
    const int keyCount = histogram ? 2 : 1;
    QStringList names;
    if (key.startsWith(QLatin1String("MULTI"))) {
        if (!nextLine())
            return;
        names = columnNames();
    } else {
        // A single curve is a list of one name, which lets the rest treat both forms alike.
        names.append(firstName);
    }
    const int columnCount = int(names.size());

    std::vector<std::vector<TFloatValue>> rows;
    std::vector<int> rowLines;  // the file line of each row, for the report
    // Counts value columns alone, so its index is the cell index less keyCount.
    std::vector<TCellCounts> counts(static_cast<size_t>(columnCount));
    // The rows are held back until the block ends, since the kind of each table depends on all
    // cells of its column.
    while (nextRow(RowStart::FirstCharacter)) {
        checkCells(qint64(rows.size()) + 1, keyCount + columnCount);
        // The reference is good until the next row is added, as the vector may then move its rows.
        std::vector<TFloatValue> &row = rows.emplace_back(size_t(keyCount + columnCount));
        rowLines.push_back(m_currLine + 1);
        for (int i = 0; i < keyCount + columnCount; ++i) {
            row[size_t(i)].SetValue(readField());
            if (i >= keyCount)
                counts[size_t(i - keyCount)].Add(row[size_t(i)]);
        }
        for (int i = 0; i < keyCount; ++i)
            if (row[size_t(i)].IsReal() && m_depthFactor != 1)
                row[size_t(i)].SetNumber(row[size_t(i)].Value() * m_depthFactor);
    }
    // Read before the tables are made, because the line after the block holds the widths for all
    // of them.
    QList<int> widths;
    if (nextLine())
        offerColumnWidths(&widths);
    // Filled up so that the lookups below stay in range: a histogram of 3 columns needs 2 + 3 = 5
    // widths.
    while (widths.size() < keyCount + columnCount)
        widths.append(TBaseDataList::DefaultColumnWidth);

    QStringList numericNames;
    QStringList textNames;
    for (int i = 0; i < columnCount; ++i)
        (counts[size_t(i)].IsNumeric() ? numericNames : textNames).append(names[i]);
    // Columns of the same sort share a group named after them, such as "GR-SP", cut to 20
    // characters.
    const QString numericGroup = numericNames.join(u'-').left(20);
    const QString textGroup = textNames.join(u'-').left(20);

    for (int column = 0; column < columnCount; ++column) {
        const bool numeric = counts[size_t(column)].IsNumeric();
        if (numeric)
            dropRemarks(rows, rowLines, keyCount + column, names[column]);
        const TQDData kind = numeric ? (histogram ? qdInterval : qdPoint) : (histogram ? qdIntervalText : qdPointText);
        TBaseDataList *table = m_module->AddNewList(names[column], numeric ? numericGroup : textGroup, kind);
        // The depth columns go in ahead of the value, at the default width. A table that has
        // columns already gets just the value column added.
        if (table->Columns.isEmpty())
            for (int i = 0; i < keyCount; ++i)
                table->AddColumn(TBaseDataList::DefaultColumnWidth);
        table->AddColumn(widths[keyCount + column]);
        table->SetCapacity(table->Count() + int(rows.size()));
        for (const std::vector<TFloatValue> &row : rows) {
            const TFloatValue &cell = row[size_t(keyCount + column)];
            std::unique_ptr<TBaseData> item;
            if (histogram) {
                std::unique_ptr<TLineData> interval;
                if (numeric) {
                    auto values = std::make_unique<TIntervalData>();
                    values->Value = cell;
                    interval = std::move(values);
                } else {
                    auto texts = std::make_unique<TIntervalTextData>();
                    texts->Text = cell.Text();
                    interval = std::move(texts);
                }
                // Both interval kinds share these two cells, so they are set through the common
                // base. Their sign was already changed while reading, as was that of the curve
                // depths.
                interval->Top = row[0];
                interval->Base = row[1];
                item = std::move(interval);
            } else if (numeric) {
                auto point = std::make_unique<TPointData>();
                point->Depth = row[0];
                point->Value = cell;
                item = std::move(point);
            } else {
                auto text = std::make_unique<TPointTextData>();
                text->Depth = row[0];
                text->Text = cell.Text();
                item = std::move(text);
            }
            table->AddData(std::move(item));
        }
    }
}

void TQD7Import::applyComments()
{
    for (const QString &comment : std::as_const(Comments)) {
        // The phrase may stand anywhere in a comment; what precedes it is not kept. If several
        // comments have it, the last one sets the date.
        const qsizetype phrase = comment.indexOf(LastModifiedPhrase);
        if (phrase >= 0) {
            QString date = comment.mid(phrase + LastModifiedPhrase.size());
            // lastModifiedDate steps over exactly one character between the parts, so "3 / 14 /
            // 2005" has to become "3/14/2005" first.
            date.remove(u' ');
            m_module->LastModified = lastModifiedDate(date);
        } else {
            m_module->Comments += comment + QStringLiteral("<br>");
        }
    }
}
