#include "exchange/FastDBFWriter.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/MemoryPages.h"
#include "shell/HXStrings.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr int kHeaderBytes = 32;
constexpr int kDescriptorBytes = 32;
constexpr int kFieldNameBytes = 11;

uint16_t ReadU16(const char *p)
{
    return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8));
}

uint32_t ReadU32(const char *p)
{
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16) |
           (uint32_t(uint8_t(p[3])) << 24);
}

// The bytes up to the first zero byte, at most `length` of them.
QByteArray ZeroEnded(const char *p, int length)
{
    const void *zero = std::memchr(p, 0, size_t(length));
    return QByteArray(p, zero ? int(static_cast<const char *>(zero) - p) : length);
}

QString DamagedFile(const QString &detail)
{
    return QStringLiteral("Damaged DBF file: ") + detail;
}

constexpr uint8_t kFieldsEnd = 0x0D;        // the byte after the last field descriptor
constexpr uint8_t kSystemField = 0x01;      // descriptor flag of a hidden system field
constexpr int kVisualFoxProBacklink = 263;  // bytes after the descriptors of a Visual FoxPro table

// The kinds of table by their version byte. The kinds read store their
// fields as text in dBASE's record layout (Visual FoxPro only when every
// field does); the others are refused by name.
struct TDbfVersion {
    uint8_t Byte;
    const char *Kind;
    bool Read;
    bool VisualFoxPro;
};
constexpr TDbfVersion kVersions[] = {
    {0x03, "dBASE III", true, false},    {0x83, "dBASE III", true, false},     // with a memo file
    {0x8B, "dBASE IV", true, false},                                           // with a memo file
    {0xF5, "FoxPro 2", true, false},                                           // with a memo file
    {0x30, "Visual FoxPro", true, true}, {0x31, "Visual FoxPro", true, true},  // with an autoincrement field
    {0x32, "Visual FoxPro", true, true},                                       // with varchar or varbinary fields
    {0x04, "dBASE 7", false, false},     {0x8C, "dBASE 7", false, false},      // with a memo file
};

const TDbfVersion *FindVersion(uint8_t byte)
{
    for (const TDbfVersion &version : kVersions)
        if (version.Byte == byte)
            return &version;
    return nullptr;
}

// The Visual FoxPro field types stored in binary, which this reader does
// not read.
const char *BinaryTypeName(char type)
{
    static const std::array<std::pair<char, const char *>, 11> kNames = {{
        {'I', "integer"},
        {'B', "double"},
        {'O', "double"},
        {'Y', "currency"},
        {'T', "date and time"},
        {'@', "timestamp"},
        {'+', "autoincrement"},
        {'V', "varchar"},
        {'Q', "varbinary"},
        {'W', "blob"},
        {'0', "null flags"},
    }};
    for (const auto &[letter, name] : kNames)
        if (letter == type)
            return name;
    return nullptr;
}

bool IsMemoType(char type)
{
    return type == 'M' || type == 'G' || type == 'P';
}

// The block number of a memo reference stored as 4 binary bytes; empty for
// none (0).
QByteArray BinaryMemoText(const char *bytes)
{
    const uint32_t block = ReadU32(bytes);
    return block == 0 ? QByteArray() : QByteArray::number(block);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What QByteArray::trimmed takes for white space.
bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A plain decimal ([sign] digits [. digits], at most 15 significant digits,
// no more than three zeros after the point before the first digit) written
// in the user's format as FloatToStr writes it, without reading it into a
// double and back: leading zeros of the whole part and trailing zeros of the
// fraction go, the point becomes the user's separator, a zero has no sign.
// False for any other text, which the caller reads the long way.
bool AppendPlainDecimal(const char *p, int length, QChar decimalSeparator, TTextBuilder &to)
{
    int i = 0;
    while (i < length && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < length && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    int wholeBegin = i;
    while (i < length && IsDigit(p[i]))
        ++i;
    int wholeEnd = i;
    int fractionBegin = i;
    int fractionEnd = i;
    if (i < length && p[i] == '.') {
        fractionBegin = ++i;
        while (i < length && IsDigit(p[i]))
            ++i;
        fractionEnd = i;
    }
    if (i != length || (wholeEnd == wholeBegin && fractionEnd == fractionBegin))
        return false;
    while (wholeBegin < wholeEnd && p[wholeBegin] == '0')
        ++wholeBegin;
    while (fractionEnd > fractionBegin && p[fractionEnd - 1] == '0')
        --fractionEnd;
    const int whole = wholeEnd - wholeBegin;
    const int fraction = fractionEnd - fractionBegin;
    if (whole == 0 && fraction == 0) {
        *to.Room(1) = u'0';
        to.Used(1);
        return true;
    }
    if (whole + fraction > 15)
        return false;
    if (whole == 0) {
        int zeros = 0;
        while (zeros < fraction && p[fractionBegin + zeros] == '0')
            ++zeros;
        if (zeros > 3)
            return false;
    }
    char16_t *text = to.Room(whole + fraction + 3);
    int n = 0;
    if (negative)
        text[n++] = u'-';
    if (whole == 0)
        text[n++] = u'0';
    for (int k = wholeBegin; k < wholeEnd; ++k)
        text[n++] = char16_t(p[k]);
    if (fraction > 0) {
        text[n++] = decimalSeparator.unicode();
        for (int k = fractionBegin; k < fractionEnd; ++k)
            text[n++] = char16_t(p[k]);
    }
    to.Used(n);
    return true;
}

// The length of a field's text: up to its first zero byte, without the
// blanks that pad it.
int StoredLength(const char *p, int length)
{
    int n = 0;
    while (n < length && p[n] != 0)
        ++n;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return n;
}

// The word a logical field's text stands for: its first character that is
// not white space says true or false; anything else is no value.
QByteArrayView LogicalWord(const char *p, qsizetype length)
{
    qsizetype i = 0;
    while (i < length && IsAsciiSpace(p[i]))
        ++i;
    const char c = i < length ? p[i] : ' ';
    if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
        return "True";
    if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
        return "False";
    return {};
}

// A character field's text up to its first zero byte, without its padding
// blanks: ASCII widened in place in one pass, anything else decoded by the
// table's code page.
void AppendCharacterText(const char *p, int length, const TDbfReader &table, TTextBuilder &to)
{
    char16_t *out = to.Room(length);
    uchar high = 0;
    int n = 0;
    for (; n < length && p[n] != 0; ++n) {
        high |= uchar(p[n]);
        out[n] = uchar(p[n]);
    }
    while (n > 0 && p[n - 1] == ' ')
        --n;
    if (high < 0x80)
        to.Used(n);
    else
        to.Append(table.Decode(QByteArrayView(p, n)));
}

// The code pages of the language-driver byte (header byte 29) as the dBASE,
// FoxPro and Visual FoxPro drivers number them.
struct TLanguageDriver {
    uint8_t Byte;
    int CodePage;
};
constexpr TLanguageDriver kLanguageDrivers[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},  {0x0B, 437},
    {0x0D, 437},   {0x0E, 850},   {0x0F, 437},  {0x10, 850},   {0x11, 437},  {0x12, 850},  {0x13, 932},  {0x14, 850},
    {0x15, 437},   {0x16, 850},   {0x17, 865},  {0x18, 437},   {0x19, 437},  {0x1A, 850},  {0x1B, 437},  {0x1C, 863},
    {0x1D, 850},   {0x1F, 852},   {0x22, 852},  {0x23, 852},   {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},
    {0x40, 852},   {0x4D, 936},   {0x4E, 949},  {0x4F, 950},   {0x50, 874},  {0x57, 1252}, {0x58, 1252}, {0x59, 1252},
    {0x64, 852},   {0x65, 866},   {0x66, 865},  {0x67, 861},   {0x6A, 737},  {0x6B, 857},  {0x6C, 863},  {0x78, 950},
    {0x79, 949},   {0x7A, 936},   {0x7B, 932},  {0x7C, 874},   {0x86, 737},  {0x87, 852},  {0x88, 857},  {0x96, 10007},
    {0x97, 10029}, {0x98, 10006}, {0xC8, 1250}, {0xC9, 1251},  {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
};

// The ".cpg" file beside a table (either case of the extension); empty
// when there is none.
QString CodePageFileOf(const QString &table)
{
    const QFileInfo info(table);
    for (const char *extension : {".cpg", ".CPG", ".Cpg"}) {
        const QString candidate = info.path() + u'/' + info.completeBaseName() + QLatin1String(extension);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

}  // namespace

void TTextBuilder::Append(QStringView text)
{
    std::copy(text.utf16(), text.utf16() + text.size(), Room(text.size()));
    Used(text.size());
}

void TTextBuilder::AppendLatin1(const char *bytes, qsizetype n)
{
    std::transform(bytes, bytes + n, Room(n), [](char c) { return char16_t(uchar(c)); });
    Used(n);
}

void TTextBuilder::Grow(qsizetype needed)
{
    // New characters are left uninitialised: each is written before it is used.
    m_text.resize(std::max({needed, 2 * m_capacity, qsizetype(1024)}));
    m_data = reinterpret_cast<char16_t *>(m_text.data());
    m_capacity = m_text.size();
    // The room is there to be filled.
    PrefaultPages(m_data + m_size, size_t(m_capacity - m_size) * sizeof(char16_t));
}

QString TTextBuilder::Take()
{
    m_text.truncate(m_size);
    m_data = nullptr;
    m_size = m_capacity = 0;
    return std::exchange(m_text, QString());
}

QString TDbfField::FieldTypeDesc() const
{
    static const std::array<std::pair<char, const char *>, 6> kNames = {{
        {'C', "Character"},
        {'N', "Numeric"},
        {'F', "Float"},
        {'D', "Date"},
        {'L', "Logical"},
        {'M', "Memo"},
    }};
    for (const auto &[letter, name] : kNames)
        if (letter == FieldType)
            return QString::fromLatin1(name);
    return {};
}

TDbfReader::TDbfReader()
{
    Close();
}

TDbfReader::~TDbfReader()
{
    Close();
}

void TDbfReader::SetFilename(const QString &name)
{
    // File names are compared exactly: on this system "a.dbf" and "A.DBF"
    // are two different tables.
    if (name == fFileName)
        return;
    Close();
    fFileName = name;
}

void TDbfReader::Open()
{
    Close();
    if (!QFileInfo(fFileName).isFile())
        throw Exception(Format(QStringLiteral("Cannot open file. (%s)"), {fFileName}));
    fDBF.setFileName(fFileName);
    if (!fDBF.open(QIODevice::ReadOnly))
        throw Exception(Format(QStringLiteral("Cannot open file. (%s)"), {fFileName}));
    FileIsOpen = true;
    try {
        ReadStructure();
        OpenMemoFile();
        fEOF = fBOF = Header.NumRecs == 0;
        First();
    } catch (...) {
        Close();
        throw;
    }
}

// The header and the field descriptors, each checked against the file, so
// that no record or field read later can reach outside the record buffer or
// the file.
void TDbfReader::ReadStructure()
{
    const qint64 fileSize = fDBF.size();
    const QByteArray head = fDBF.read(kHeaderBytes);
    if (head.size() < kHeaderBytes)
        throw Exception(QStringLiteral("Not a DBF file"));
    const char *p = head.constData();
    Header.Version = uint8_t(p[0]);
    const TDbfVersion *version = FindVersion(Header.Version);
    if (!version)
        throw Exception(QStringLiteral("Not a DBF file"));
    if (!version->Read)
        throw Exception(QStringLiteral("The table \"%1\" is a %2 table; %2 tables are not supported.")
                            .arg(QFileInfo(fFileName).fileName(), QLatin1String(version->Kind)));
    Header.YY = uint8_t(p[1]);
    Header.MM = uint8_t(p[2]);
    Header.DD = uint8_t(p[3]);
    Header.NumRecs = ReadU32(p + 4);
    Header.HeaderSize = ReadU16(p + 8);
    Header.RecordSize = ReadU16(p + 10);
    Header.LanguageDriver = uint8_t(p[29]);
    const int driverPage = LanguageDriverCodePage(Header.LanguageDriver);
    int labelPage = 0;
    if (const QString cpg = CodePageFileOf(fFileName); !cpg.isEmpty()) {
        QFile label(cpg);
        if (label.open(QIODevice::ReadOnly))
            labelPage = CodePageOfLabel(label.read(64));
    }
    // A ".cpg" file is written for the table by the program that wrote it,
    // and holds over a driver byte that a converter may have left as it was;
    // where the two disagree, the text itself decides (ChooseCodePage).
    m_codePage = labelPage != 0 ? labelPage : driverPage;
    m_codePageConflict.clear();

    if (Header.HeaderSize > fileSize)
        throw Exception(DamagedFile(Format(QStringLiteral("the header (%d bytes) is longer than the file (%d bytes)."),
                                           {int(Header.HeaderSize), qint64(fileSize)})));
    if (Header.RecordSize < 1)
        throw Exception(DamagedFile(QStringLiteral("its records have no size.")));
    const qint64 recordBytes = qint64(Header.NumRecs) * Header.RecordSize;
    if (recordBytes > fileSize - Header.HeaderSize)
        throw Exception(DamagedFile(Format(QStringLiteral("the file is too short for its %u records of %d bytes."),
                                           {unsigned(Header.NumRecs), int(Header.RecordSize)})));
    ReadFields();
    // Sized from the record itself: every record fits, however wide.
    rec = QByteArray(Header.RecordSize, '\0');
    if (labelPage != 0 && driverPage != 0 && labelPage != driverPage)
        ChooseCodePage(labelPage, driverPage);
}

namespace {

// Whether the bytes read in the code page without a byte that has no
// character there.
bool DecodesValidly(QByteArrayView bytes, int codePage)
{
    if (codePage == 65001)
        return IsValidUtf8(bytes);
    return !DecodeCodePage(bytes, codePage).contains(QChar(QChar::ReplacementCharacter));
}

}  // namespace

void TDbfReader::ChooseCodePage(int labelPage, int driverPage)
{
    // The text of the character fields of the first records, up to about a
    // piece of records.
    QByteArray text;
    const qint64 records =
        std::min<qint64>(Header.NumRecs, std::max<qint64>(1, kRecordPieceBytes / std::max<int>(1, Header.RecordSize)));
    if (records > 0) {
        QByteArray piece;
        ReadRecords(1, records, piece);
        for (qint64 r = 0; r < records; ++r)
            for (const TDbfField &field : Fields)
                if (field.FieldType == 'C' && field.DataAddr + field.FieldLen <= Header.RecordSize)
                    text.append(piece.constData() + r * Header.RecordSize + field.DataAddr, field.FieldLen);
    }
    for (const TDbfField &field : Fields)
        text.append(field.FieldName);
    const bool labelValid = DecodesValidly(text, labelPage);
    const bool driverValid = DecodesValidly(text, driverPage);
    m_codePage = !labelValid && driverValid ? driverPage : labelPage;
    m_codePageConflict =
        QStringLiteral("The \".cpg\" file of \"%1\" names code page %2, its header code page %3; the text is read "
                       "in code page %4, %5.")
            .arg(QFileInfo(fFileName).fileName())
            .arg(labelPage)
            .arg(driverPage)
            .arg(m_codePage)
            .arg(labelValid == driverValid ? QStringLiteral("as the \".cpg\" file says")
                                           : QStringLiteral("in which it reads without an invalid byte"));
}

// The descriptors up to the byte that ends them (or as many as the header
// holds). A Visual FoxPro table keeps its hidden system fields out of the
// list, and is refused when a field is stored in binary.
void TDbfReader::ReadFields()
{
    const bool visualFoxPro = FindVersion(Header.Version)->VisualFoxPro;
    const int room = std::max(0, (int(Header.HeaderSize) - 33) / kDescriptorBytes);
    uint32_t dataAddr = 1;  // byte 0 of a record is its deletion flag
    Fields.clear();
    for (int i = 0; i < room; ++i) {
        const QByteArray d = fDBF.read(kDescriptorBytes);
        if (d.isEmpty() || uint8_t(d[0]) == kFieldsEnd)
            break;
        if (d.size() < kDescriptorBytes)
            throw Exception(QStringLiteral("Not a DBF file"));
        TDbfField field;
        field.FieldName = ZeroEnded(d.constData(), kFieldNameBytes);
        field.FieldType = d[11];
        field.FieldLen = uint8_t(d[16]);
        field.FieldDec = uint8_t(d[17]);
        // A field of no bytes holds nothing, yet would make a cell of every
        // record: a table of thousands of them asks for more memory than
        // its file could ever fill.
        if (field.FieldLen == 0)
            throw Exception(DamagedFile(
                Format(QStringLiteral("the field %s has a length of 0 bytes."), {Decode(field.FieldName)})));
        field.DataAddr = dataAddr;
        dataAddr += field.FieldLen;
        if (dataAddr > Header.RecordSize)
            throw Exception(DamagedFile(
                Format(QStringLiteral("the field %s (%d bytes at %d) lies outside its %d-byte record."),
                       {Decode(field.FieldName), int(field.FieldLen), int(field.DataAddr), int(Header.RecordSize)})));
        if (visualFoxPro) {
            if (uint8_t(d[18]) & kSystemField)
                continue;  // hidden from the table's users: not one of its columns
            if (const char *binary = BinaryTypeName(field.FieldType))
                throw Exception(QStringLiteral("The table \"%1\" is a Visual FoxPro table whose field %2 is stored in "
                                               "binary (type %3, %4); Visual FoxPro tables with such fields are not "
                                               "supported.")
                                    .arg(QFileInfo(fFileName).fileName(), Decode(field.FieldName),
                                         QChar(QLatin1Char(field.FieldType)), QLatin1String(binary)));
            field.BinaryMemo = IsMemoType(field.FieldType) && field.FieldLen == 4;
        }
        Fields.push_back(field);
    }
    FieldCount = int(Fields.size());
}

int TDbfReader::LanguageDriverCodePage(uint8_t driver)
{
    for (const TLanguageDriver &known : kLanguageDrivers)
        if (known.Byte == driver)
            return IsCodePageSupported(known.CodePage) ? known.CodePage : 0;
    return 0;
}

int TDbfReader::CodePageOfLabel(QByteArrayView label)
{
    const QByteArray text = label.toByteArray().trimmed();
    if (text.isEmpty())
        return 0;
    if (const int named = CodePageFromName(text); named != 0)
        return named;
    const QByteArray lower = text.toLower();
    if (lower == "utf8")
        return 65001;
    // A number, alone or after a word: "1251", "ANSI 1251", "CP1251", "OEM 866".
    qsizetype digits = lower.size();
    while (digits > 0 && lower[digits - 1] >= '0' && lower[digits - 1] <= '9')
        --digits;
    bool ok = false;
    const int number = lower.mid(digits).toInt(&ok);
    const QByteArray word = lower.left(digits).trimmed();
    static const QByteArrayList kWords = {"", "cp", "ansi", "oem", "windows-", "windows", "ibm", "dos"};
    if (!ok || !kWords.contains(word))
        return 0;
    if (number >= 88591 && number <= 88599)  // "88591": ISO 8859-1 as some writers spell it
        return 28590 + (number - 88590);
    return IsCodePageSupported(number) ? number : 0;
}

QString TDbfReader::Decode(QByteArrayView bytes) const
{
    return m_codePage != 0 ? DecodeCodePage(bytes, m_codePage) : DecodeAnsi(bytes);
}

QString TDbfReader::TableKind() const
{
    const TDbfVersion *version = FindVersion(Header.Version);
    return version ? QLatin1String(version->Kind) : QString();
}

void TDbfReader::OpenMemoFile()
{
    QStringList memoFields;
    for (const TDbfField &field : Fields)
        if (field.FieldType == 'M')
            memoFields << Decode(field.FieldName);
    if (memoFields.isEmpty())
        return;
    const QString path = TDbfMemoFile::PathBeside(fFileName, Header.Version);
    if (!path.isEmpty()) {
        m_memo.Open(path, TDbfMemoFile::KindOf(Header.Version));
        return;
    }
    const QFileInfo table(fFileName);
    m_memoMissing =
        QStringLiteral("The table \"%1\" keeps the texts of its memo %2 %3 in a memo file \"%4.%5\", which is not "
                       "beside it: %6 read empty.")
            .arg(table.fileName(), memoFields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"),
                 memoFields.join(QStringLiteral(", ")), table.completeBaseName(),
                 TDbfMemoFile::KindOf(Header.Version) == TDbfMemoFile::mkFoxPro ? QStringLiteral("fpt")
                                                                                : QStringLiteral("dbt"),
                 memoFields.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
}

QByteArray TDbfReader::MemoText(const char *bytes, const TDbfField &field) const
{
    uint32_t block = 0;
    if (field.BinaryMemo) {
        block = ReadU32(bytes);
    } else {
        const QByteArray reference = QByteArray(bytes, field.FieldLen).trimmed();
        bool number = reference.isEmpty();
        if (!number)
            block = reference.toUInt(&number);
        if (!number)
            throw Exception(DamagedFile(Format(QStringLiteral("the memo field %s holds \"%s\", which is no block "
                                                              "number."),
                                               {Decode(field.FieldName), Decode(reference)})));
    }
    if (!m_memo.IsOpen())
        return {};
    return m_memo.Text(block);
}

void TDbfReader::Close()
{
    if (FileIsOpen)
        fDBF.close();
    FileIsOpen = false;
    Fields.clear();
    fBOF = fEOF = true;
    FieldCount = 0;
    fRecNo = 0;
    m_codePage = 0;
    m_codePageConflict.clear();
    m_memo.Close();
    m_memoMissing.clear();
    rec.clear();
    m_dateTexts.clear();
    const QDate today = QDate::currentDate();
    Header = TDbfHeader();
    Header.Version = 3;
    Header.YY = uint8_t(today.year() - 1900);
    Header.MM = uint8_t(today.month());
    Header.DD = uint8_t(today.day());
    Header.NumRecs = 0;
    Header.RecordSize = 1;
    Header.HeaderSize = 33;
}

void TDbfReader::First()
{
    if (Header.NumRecs > 0) {
        Go(1);
        fEOF = fBOF = false;
    } else {
        fEOF = fBOF = true;
    }
}

void TDbfReader::Last()
{
    if (Header.NumRecs > 0) {
        Go(int(Header.NumRecs));
        fEOF = fBOF = false;
    } else {
        fEOF = fBOF = true;
    }
}

void TDbfReader::Next()
{
    fEOF = fRecNo >= Header.NumRecs;
    fBOF = fRecNo == 0;
    if (fRecNo >= 1 && fRecNo < Header.NumRecs)
        Go(int(fRecNo + 1));
}

void TDbfReader::Prior()
{
    fEOF = Header.NumRecs == 0;
    fBOF = fRecNo < 2;
    if (Header.NumRecs > 0 && fRecNo > 1)
        Go(int(fRecNo - 1));
}

void TDbfReader::Go(int N)
{
    fRecNo = 0;
    if (N < 1 || uint32_t(N) > Header.NumRecs)
        throw Exception(QStringLiteral("Record out of range"));
    if (!fDBF.seek(qint64(Header.HeaderSize) + qint64(N - 1) * Header.RecordSize))
        throw Exception(Format(QStringLiteral("Error positioning file (%d)."), {int(fDBF.error())}));
    if (fDBF.read(rec.data(), Header.RecordSize) != Header.RecordSize)
        throw Exception(Format(QStringLiteral("Error reading from file (%d)."), {int(fDBF.error())}));
    fRecNo = uint32_t(N);
}

void TDbfReader::CheckRecordLoaded() const
{
    if (fRecNo == 0 || fRecNo > Header.NumRecs)
        throw Exception(QStringLiteral("Record out of range"));
}

bool TDbfReader::Deleted() const
{
    CheckRecordLoaded();
    return rec[0] == '*';
}

QByteArray TDbfReader::AsString(int FieldIndex) const
{
    TCellFault fault = cfNone;
    return AsString(FieldIndex, fault);
}

QByteArray TDbfReader::AsString(int FieldIndex, TCellFault &fault) const
{
    fault = cfNone;
    if (FieldIndex < 0 || FieldIndex >= FieldCount)
        throw Exception(Format(QStringLiteral("Field index out of range (%d)."), {FieldIndex}));
    const TDbfField &field = Fields[size_t(FieldIndex)];
    if (rec.size() < qsizetype(field.DataAddr) + field.FieldLen)
        return {};  // no record loaded
    if (field.FieldType == 'M')
        return MemoText(rec.constData() + field.DataAddr, field);
    if (field.BinaryMemo)
        return BinaryMemoText(rec.constData() + field.DataAddr);
    QByteArray st = ZeroEnded(rec.constData() + field.DataAddr, field.FieldLen);
    qsizetype end = st.size();
    while (end > 0 && st[end - 1] == ' ')
        --end;
    st.truncate(end);
    switch (field.FieldType) {
    case 'D':
        if (!ConvertDate(st))
            fault = cfDate;
        break;
    case 'F':
    case 'N':
        if (!ConvertNumeric(st))
            fault = cfNumber;
        break;
    case 'L':
        ConvertLogical(st);
        break;
    default:
        break;
    }
    return st;
}

TDbfReader::TCellFault TDbfReader::AppendFieldText(const char *record, int FieldIndex, QChar decimalSeparator,
                                                   TTextBuilder &to) const
{
    if (FieldIndex < 0 || FieldIndex >= FieldCount)
        throw Exception(Format(QStringLiteral("Field index out of range (%d)."), {FieldIndex}));
    const TDbfField &field = Fields[size_t(FieldIndex)];
    const char *p = record + field.DataAddr;
    if (field.FieldType == 'M') {
        to.Append(Decode(MemoText(p, field)));
        return cfNone;
    }
    if (field.BinaryMemo) {
        const QByteArray block = BinaryMemoText(p);
        to.AppendLatin1(block.constData(), block.size());
        return cfNone;
    }
    switch (field.FieldType) {
    case 'D': {
        TCellFault fault = cfNone;
        AppendDateText(p, StoredLength(p, field.FieldLen), to, fault);
        return fault;
    }
    case 'F':
    case 'N': {
        // A zero byte is no digit: a field ended by one takes the long way.
        int length = field.FieldLen;
        while (length > 0 && p[length - 1] == ' ')
            --length;
        if (AppendPlainDecimal(p, length, decimalSeparator, to))
            return cfNone;
        QByteArray st(p, StoredLength(p, field.FieldLen));
        const bool number = ConvertNumeric(st);
        to.Append(Decode(st));
        return number ? cfNone : cfNumber;
    }
    case 'L': {
        const QByteArrayView word = LogicalWord(p, StoredLength(p, field.FieldLen));
        to.AppendLatin1(word.data(), word.size());
        return cfNone;
    }
    default:
        AppendCharacterText(p, field.FieldLen, *this, to);
        return cfNone;
    }
}

void TDbfReader::AppendDateText(const char *bytes, int length, TTextBuilder &to, TCellFault &fault) const
{
    uint32_t key = 0;
    const bool digits = length == 8 && std::all_of(bytes, bytes + 8, IsDigit);
    if (digits) {
        for (int i = 0; i < 8; ++i)
            key = key * 10 + uint32_t(bytes[i] - '0');
        if (const auto known = m_dateTexts.find(key); known != m_dateTexts.end()) {
            if (!known->second.IsDate)
                fault = cfDate;
            to.Append(known->second.Text);
            return;
        }
    }
    QByteArray st(bytes, length);
    const bool date = ConvertDate(st);
    const QString text = Decode(st);
    if (!date)
        fault = cfDate;
    if (digits)
        m_dateTexts.emplace(key, TDateText{text, date});
    to.Append(text);
}

void TDbfReader::ReadRecords(qint64 first, qint64 count, QByteArray &piece)
{
    const qint64 recordSize = Header.RecordSize;
    piece.resize(qsizetype(count * recordSize));
    if (!fDBF.seek(qint64(Header.HeaderSize) + (first - 1) * recordSize))
        throw Exception(Format(QStringLiteral("Error positioning file (%d)."), {int(fDBF.error())}));
    if (fDBF.read(piece.data(), piece.size()) != piece.size())
        throw Exception(Format(QStringLiteral("Error reading from file (%d)."), {int(fDBF.error())}));
}

bool TDbfReader::GetField(const QByteArray &FieldName, QByteArray &Value) const
{
    CheckRecordLoaded();
    if (FieldCount == 0)
        throw Exception(QStringLiteral("Empty structure"));
    const QString wanted = Decode(FieldName);
    for (int i = 0; i < FieldCount; ++i) {
        if (QString::compare(Decode(Fields[size_t(i)].FieldName), wanted, Qt::CaseInsensitive) == 0) {
            Value = AsString(i);
            return !Value.isEmpty();
        }
    }
    throw Exception(QStringLiteral("Unknown field name"));
}

bool TDbfReader::ConvertDate(QByteArray &st)
{
    // A date never filled in is blank, or eight zeros in some tables.
    if (st.trimmed().isEmpty() || st == "00000000") {
        st.clear();
        return true;
    }
    if (st.size() != 8 || !std::all_of(st.cbegin(), st.cend(), IsDigit))
        return false;
    TDateTime date = 0;
    if (!TryEncodeDate(st.mid(0, 4).toInt(), st.mid(4, 2).toInt(), st.mid(6, 2).toInt(), date))
        return false;
    st = DateToStr(date, LocalFormatSettings()).toUtf8();
    return true;
}

void TDbfReader::ConvertLogical(QByteArray &st)
{
    st = LogicalWord(st.constData(), st.size()).toByteArray();
}

bool TDbfReader::ConvertNumeric(QByteArray &st)
{
    const QByteArray text = st.trimmed();
    if (text.isEmpty()) {
        st.clear();
        return true;
    }
    double value = 0;
    if (!TryStrToFloat(QString::fromLatin1(text), value, USFormatSettings()))
        return false;
    st = FloatToStr(value, LocalFormatSettings()).toUtf8();
    return true;
}
