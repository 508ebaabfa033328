#include "exchange/FastDBFWriter.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "shell/HXStrings.h"

#include <QDate>
#include <QFileInfo>

#include <array>
#include <cstring>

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

}  // namespace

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
    if (Header.Version != 0x03 && Header.Version != 0x83)
        throw Exception(QStringLiteral("Not a DBF file"));
    Header.YY = uint8_t(p[1]);
    Header.MM = uint8_t(p[2]);
    Header.DD = uint8_t(p[3]);
    Header.NumRecs = ReadU32(p + 4);
    Header.HeaderSize = ReadU16(p + 8);
    Header.RecordSize = ReadU16(p + 10);

    if (Header.HeaderSize > fileSize)
        throw Exception(DamagedFile(Format(QStringLiteral("the header (%d bytes) is longer than the file (%d bytes)."),
                                           {int(Header.HeaderSize), qint64(fileSize)})));
    if (Header.RecordSize < 1)
        throw Exception(DamagedFile(QStringLiteral("its records have no size.")));
    const qint64 recordBytes = qint64(Header.NumRecs) * Header.RecordSize;
    if (recordBytes > fileSize - Header.HeaderSize)
        throw Exception(DamagedFile(Format(QStringLiteral("the file is too short for its %u records of %d bytes."),
                                           {unsigned(Header.NumRecs), int(Header.RecordSize)})));

    FieldCount = std::max(0, (int(Header.HeaderSize) - 33) / kDescriptorBytes);
    Fields.resize(size_t(FieldCount));
    uint32_t dataAddr = 1;  // byte 0 of a record is its deletion flag
    for (TDbfField &field : Fields) {
        const QByteArray d = fDBF.read(kDescriptorBytes);
        if (d.size() < kDescriptorBytes)
            throw Exception(QStringLiteral("Not a DBF file"));
        field.FieldName = ZeroEnded(d.constData(), kFieldNameBytes);
        field.FieldType = d[11];
        field.FieldLen = uint8_t(d[16]);
        field.FieldDec = uint8_t(d[17]);
        field.DataAddr = dataAddr;
        dataAddr += field.FieldLen;
        if (dataAddr > Header.RecordSize)
            throw Exception(DamagedFile(Format(QStringLiteral("the field %s (%d bytes at %d) lies outside its %d-byte record."),
                                               {DecodeAnsi(field.FieldName), int(field.FieldLen),
                                                int(field.DataAddr), int(Header.RecordSize)})));
    }
    // Sized from the record itself: every record fits, however wide.
    rec = QByteArray(Header.RecordSize, '\0');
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
    rec.clear();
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
    bool unreadableNumber = false;
    return AsString(FieldIndex, unreadableNumber);
}

QByteArray TDbfReader::AsString(int FieldIndex, bool &unreadableNumber) const
{
    unreadableNumber = false;
    if (FieldIndex < 0 || FieldIndex >= FieldCount)
        throw Exception(Format(QStringLiteral("Field index out of range (%d)."), {FieldIndex}));
    const TDbfField &field = Fields[size_t(FieldIndex)];
    if (rec.size() < qsizetype(field.DataAddr) + field.FieldLen)
        return {};  // no record loaded
    QByteArray st = ZeroEnded(rec.constData() + field.DataAddr, field.FieldLen);
    qsizetype end = st.size();
    while (end > 0 && st[end - 1] == ' ')
        --end;
    st.truncate(end);
    switch (field.FieldType) {
    case 'D':
        ConvertDate(st);
        break;
    case 'F':
    case 'N':
        unreadableNumber = !ConvertNumeric(st);
        break;
    case 'L':
        ConvertLogical(st);
        break;
    default:
        break;
    }
    return st;
}

bool TDbfReader::GetField(const QByteArray &FieldName, QByteArray &Value) const
{
    CheckRecordLoaded();
    if (FieldCount == 0)
        throw Exception(QStringLiteral("Empty structure"));
    const QString wanted = DecodeAnsi(FieldName);
    for (int i = 0; i < FieldCount; ++i) {
        if (QString::compare(DecodeAnsi(Fields[size_t(i)].FieldName), wanted, Qt::CaseInsensitive) == 0) {
            Value = AsString(i);
            return !Value.isEmpty();
        }
    }
    throw Exception(QStringLiteral("Unknown field name"));
}

void TDbfReader::ConvertDate(QByteArray &st)
{
    if (st.size() != 8) {
        st.clear();
        return;
    }
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = st.mid(0, 4).toInt(&yearOk);
    const int month = st.mid(4, 2).toInt(&monthOk);
    const int day = st.mid(6, 2).toInt(&dayOk);
    TDateTime date = 0;
    if (yearOk && monthOk && dayOk && TryEncodeDate(year, month, day, date))
        st = DateToStr(date, LocalFormatSettings()).toUtf8();
    else
        st.clear();
}

void TDbfReader::ConvertLogical(QByteArray &st)
{
    const QByteArray value = st.trimmed();
    const char c = value.isEmpty() ? ' ' : value[0];
    if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
        st = "True";
    else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
        st = "False";
    else
        st.clear();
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
