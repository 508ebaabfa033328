#include "platform/XlsFormulas.h"

#include "platform/XlsxDates.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr int kHeaderBytes = 512;
constexpr int kDirectoryEntryBytes = 128;
constexpr int kHeaderFatEntries = 109;

// BIFF record types read here.
constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kMulRk = 0x00BD;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kString = 0x0207;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kFormat = 0x041E;
constexpr uint16_t kBof = 0x0809;
// The built-in number format of elapsed hours, "[h]:mm:ss".
constexpr uint16_t kElapsedHoursFormat = 46;

// Little-endian reads inside a byte array: nothing when out of its bounds.
std::optional<uint32_t> U32(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 4 > bytes.size())
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::optional<uint16_t> U16(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 2 > bytes.size())
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return uint16_t(p[0] | p[1] << 8);
}

// The compound file: sectors, the allocation table and its chains.
class TCompoundFile {
public:
    explicit TCompoundFile(const QByteArray &file) : m_file(file) {}

    bool Open(QString &error);
    // The named stream of the root storage ("Workbook", or "Book" of older
    // writers); empty with `error` set when it cannot be read.
    QByteArray Stream(const QList<QString> &names, QString &error) const;

private:
    // The sectors of a chain from `start`, through `table` (sector numbers);
    // false for a chain that leaves the table or loops.
    static bool Chain(const std::vector<uint32_t> &table, uint32_t start, std::vector<uint32_t> &sectors);
    bool ReadChain(uint32_t start, QByteArray &out) const;

    const QByteArray &m_file;
    int m_sectorShift = 9;
    int m_miniShift = 6;
    uint32_t m_miniCutoff = 4096;
    uint32_t m_firstDirectory = 0;
    uint32_t m_firstMiniFat = kEndOfChain;
    std::vector<uint32_t> m_fat;
};

bool TCompoundFile::Chain(const std::vector<uint32_t> &table, uint32_t start, std::vector<uint32_t> &sectors)
{
    sectors.clear();
    for (uint32_t sector = start; sector != kEndOfChain;) {
        if (sector >= table.size() || sectors.size() > table.size())
            return false;
        sectors.push_back(sector);
        sector = table[sector];
    }
    return true;
}

bool TCompoundFile::ReadChain(uint32_t start, QByteArray &out) const
{
    std::vector<uint32_t> sectors;
    if (!Chain(m_fat, start, sectors))
        return false;
    const qint64 size = qint64(1) << m_sectorShift;
    out.clear();
    out.reserve(qsizetype(sectors.size()) * size);
    for (uint32_t sector : sectors) {
        const qint64 at = (qint64(sector) + 1) << m_sectorShift;
        if (at + size > m_file.size())
            return false;
        out.append(m_file.constData() + at, size);
    }
    return true;
}

bool TCompoundFile::Open(QString &error)
{
    error = QStringLiteral("its compound-file header is damaged");
    if (m_file.size() < kHeaderBytes || !m_file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return false;
    m_sectorShift = *U16(m_file, 0x1E);
    m_miniShift = *U16(m_file, 0x20);
    if ((m_sectorShift != 9 && m_sectorShift != 12) || m_miniShift != 6)
        return false;
    const uint32_t fatSectors = *U32(m_file, 0x2C);
    m_firstDirectory = *U32(m_file, 0x30);
    m_miniCutoff = *U32(m_file, 0x38);
    m_firstMiniFat = *U32(m_file, 0x3C);
    uint32_t difat = *U32(m_file, 0x44);
    const qint64 sectorSize = qint64(1) << m_sectorShift;
    const qint64 sectorCount = m_file.size() / sectorSize;
    if (fatSectors > sectorCount)
        return false;
    // Where the allocation table lies: in the header, then in a chain of
    // sectors each ending with the next one's number.
    std::vector<uint32_t> fatAt;
    for (int i = 0; i < kHeaderFatEntries && fatAt.size() < fatSectors; ++i)
        fatAt.push_back(*U32(m_file, 0x4C + 4 * i));
    for (qint64 steps = 0; fatAt.size() < fatSectors; ++steps) {
        if (difat == kEndOfChain || difat == kFreeSector || steps > sectorCount)
            return false;
        const qint64 at = (qint64(difat) + 1) << m_sectorShift;
        const qint64 entries = sectorSize / 4 - 1;
        for (qint64 i = 0; i < entries && fatAt.size() < fatSectors; ++i) {
            const auto entry = U32(m_file, at + 4 * i);
            if (!entry)
                return false;
            fatAt.push_back(*entry);
        }
        const auto next = U32(m_file, at + 4 * entries);
        if (!next)
            return false;
        difat = *next;
    }
    for (uint32_t sector : fatAt) {
        const qint64 at = (qint64(sector) + 1) << m_sectorShift;
        if (at + sectorSize > m_file.size())
            return false;
        for (qint64 i = 0; i < sectorSize / 4; ++i)
            m_fat.push_back(*U32(m_file, at + 4 * i));
    }
    error.clear();
    return true;
}

QByteArray TCompoundFile::Stream(const QList<QString> &names, QString &error) const
{
    error = QStringLiteral("its directory is damaged");
    QByteArray directory;
    if (!ReadChain(m_firstDirectory, directory) || directory.size() < kDirectoryEntryBytes)
        return {};
    const auto entryName = [&directory](qint64 at) {
        const int bytes = std::min<int>(*U16(directory, at + 64), 64);
        QString name;
        for (int i = 0; i + 1 < bytes - 1; i += 2)
            name += QChar(*U16(directory, at + i));
        return name;
    };
    const uint32_t rootStart = *U32(directory, 116);
    const uint32_t rootSize = *U32(directory, 120);
    for (qint64 at = 0; at + kDirectoryEntryBytes <= directory.size(); at += kDirectoryEntryBytes) {
        if (directory[at + 66] != 2 || !names.contains(entryName(at)))
            continue;
        const uint32_t start = *U32(directory, at + 116);
        const uint32_t size = *U32(directory, at + 120);
        QByteArray stream;
        if (size >= m_miniCutoff) {
            if (!ReadChain(start, stream) || stream.size() < qsizetype(size))
                return {};
        } else {
            // A small stream lies in the mini stream, in 64-byte sectors.
            QByteArray miniFatBytes;
            QByteArray miniStream;
            if (!ReadChain(m_firstMiniFat, miniFatBytes) || !ReadChain(rootStart, miniStream))
                return {};
            miniStream.truncate(std::min<qsizetype>(miniStream.size(), rootSize));
            std::vector<uint32_t> miniFat;
            for (qint64 i = 0; i + 4 <= miniFatBytes.size(); i += 4)
                miniFat.push_back(*U32(miniFatBytes, i));
            std::vector<uint32_t> sectors;
            if (!Chain(miniFat, start, sectors))
                return {};
            const qint64 miniSize = qint64(1) << m_miniShift;
            for (uint32_t sector : sectors) {
                const qint64 from = qint64(sector) << m_miniShift;
                if (from + miniSize > miniStream.size())
                    return {};
                stream.append(miniStream.constData() + from, miniSize);
            }
            if (stream.size() < qsizetype(size))
                return {};
        }
        stream.truncate(size);
        error.clear();
        return stream;
    }
    error = QStringLiteral("it holds no workbook stream");
    return {};
}

// A BIFF8 text of a record: a count of characters (of `countBytes` bytes),
// a flags byte (bit 0: 16-bit characters), then the characters.
std::optional<QString> BiffText(const QByteArray &data, qint64 at, int countBytes)
{
    const auto count =
        countBytes == 1 ? (at < data.size() ? std::optional<uint16_t>(uchar(data[at])) : std::nullopt) : U16(data, at);
    if (!count || at + countBytes >= data.size())
        return std::nullopt;
    const bool wide = uchar(data[at + countBytes]) & 0x01;
    const qint64 from = at + countBytes + 1;
    if (from + qint64(*count) * (wide ? 2 : 1) > data.size())
        return std::nullopt;
    QString text;
    for (int i = 0; i < *count; ++i)
        text += wide ? QChar(*U16(data, from + 2 * i)) : QChar(uchar(data[from + i]));
    return text;
}

QString ErrorCode(uint8_t code)
{
    static const std::array<std::pair<uint8_t, const char *>, 7> kCodes = {{
        {0x00, "#NULL!"},
        {0x07, "#DIV/0!"},
        {0x0F, "#VALUE!"},
        {0x17, "#REF!"},
        {0x1D, "#NAME?"},
        {0x24, "#NUM!"},
        {0x2A, "#N/A"},
    }};
    for (const auto &[known, text] : kCodes)
        if (known == code)
            return QString::fromLatin1(text);
    return QStringLiteral("#N/A");
}

// One BIFF record: its type, and its data within the stream.
struct TRecord {
    uint16_t Type = 0;
    QByteArray Data;
};

std::optional<TRecord> RecordAt(const QByteArray &stream, qint64 at)
{
    const auto type = U16(stream, at);
    const auto length = U16(stream, at + 2);
    if (!type || !length || at + 4 + *length > stream.size())
        return std::nullopt;
    return TRecord{*type, stream.mid(at + 4, *length)};
}

// A number stored in an RK value: a 30-bit integer or the high 30 bits of
// a double, either of them possibly a hundred times the number.
double RkNumber(uint32_t rk)
{
    double number = 0;
    if (rk & 0x02) {
        number = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&number, &bits, sizeof number);
    }
    return rk & 0x01 ? number / 100 : number;
}

// The cell formats (by their index) that show elapsed time, with their
// format codes: FreeXL reads such a cell as a time of day and loses its
// whole days, so these cells are read here.
class TDurationFormats {
public:
    void NoteFormat(const TRecord &record)
    {
        const auto index = U16(record.Data, 0);
        const std::optional<QString> code = BiffText(record.Data, 2, 2);
        if (index && code)
            m_codes.insert(*index, *code);
    }
    void NoteXf(const TRecord &record)
    {
        const auto format = U16(record.Data, 2);
        const int xf = m_xfCount++;
        if (!format)
            return;
        const QString code = *format == kElapsedHoursFormat ? QStringLiteral("[h]:mm:ss") : m_codes.value(*format);
        if (!code.isEmpty() && XlIsDurationFormat(code))
            m_durations.insert(xf, code);
    }
    // The format code of a cell's format when it shows elapsed time; empty otherwise.
    QString CodeOf(uint16_t xf) const { return m_durations.value(xf); }
    bool Empty() const { return m_durations.isEmpty(); }

private:
    QHash<uint16_t, QString> m_codes;
    QHash<int, QString> m_durations;
    int m_xfCount = 0;
};

// A cell of elapsed time as the spreadsheet shows it; nothing for a cell
// whose format shows no elapsed time.
void AddDuration(const TDurationFormats &formats, const QString &sheet, uint16_t row, uint16_t col, uint16_t xf,
                 double days, std::vector<TXlsFormulaValue> &values)
{
    const QString code = formats.CodeOf(xf);
    if (!code.isEmpty())
        values.push_back({sheet, row + 1, col + 1, TXlValue::FromText(XlDurationText(days, code)), true});
}

// The elapsed-time cells among the number cells of a record.
void ReadDurations(const TRecord &record, const TDurationFormats &formats, const QString &sheet,
                   std::vector<TXlsFormulaValue> &values)
{
    const QByteArray &d = record.Data;
    const auto row = U16(d, 0);
    const auto col = U16(d, 2);
    if (!row || !col)
        return;
    switch (record.Type) {
    case kNumber:
        if (const auto xf = U16(d, 4); xf && d.size() >= 14) {
            double number = 0;
            std::memcpy(&number, d.constData() + 6, 8);
            AddDuration(formats, sheet, *row, *col, *xf, number, values);
        }
        break;
    case kRk:
        if (const auto xf = U16(d, 4); xf)
            if (const auto rk = U32(d, 6); rk)
                AddDuration(formats, sheet, *row, *col, *xf, RkNumber(*rk), values);
        break;
    case kMulRk:
        // Pairs of a format and an RK value from the first column on, the last column at the end.
        for (qint64 at = 4, c = *col; at + 6 <= d.size() - 2; at += 6, ++c)
            if (const auto xf = U16(d, at); xf)
                if (const auto rk = U32(d, at + 2); rk)
                    AddDuration(formats, sheet, *row, uint16_t(c), *xf, RkNumber(*rk), values);
        break;
    default:
        break;
    }
}

}  // namespace

bool ReadXlsFormulaValues(const QByteArray &file, std::vector<TXlsFormulaValue> &values, QString &error)
{
    values.clear();
    TCompoundFile compound(file);
    if (!compound.Open(error))
        return false;
    const QByteArray stream = compound.Stream({QStringLiteral("Workbook"), QStringLiteral("Book")}, error);
    if (!error.isEmpty())
        return false;
    error = QStringLiteral("its workbook stream is damaged");
    // The worksheets by where their records begin, from the globals.
    std::vector<std::pair<uint32_t, QString>> sheets;
    TDurationFormats durations;
    for (qint64 at = 0;;) {
        const std::optional<TRecord> record = RecordAt(stream, at);
        if (!record)
            return false;
        at += 4 + record->Data.size();
        if (record->Type == kEof)
            break;
        if (record->Type == kFormat)
            durations.NoteFormat(*record);
        else if (record->Type == kXf)
            durations.NoteXf(*record);
        if (record->Type != kBoundSheet)
            continue;
        const auto position = U32(record->Data, 0);
        const std::optional<QString> name = BiffText(record->Data, 6, 1);
        if (!position || !name || record->Data.size() < 6)
            return false;
        if (uchar(record->Data[5]) == 0)  // a worksheet, not a chart or a macro sheet
            sheets.emplace_back(*position, *name);
    }
    for (const auto &[position, name] : sheets) {
        std::optional<TRecord> record = RecordAt(stream, position);
        if (!record || record->Type != kBof)
            return false;
        for (qint64 at = position + 4 + record->Data.size();;) {
            record = RecordAt(stream, at);
            if (!record)
                return false;
            at += 4 + record->Data.size();
            if (record->Type == kEof)
                break;
            if (!durations.Empty())
                ReadDurations(*record, durations, name, values);
            if (record->Type != kFormula || record->Data.size() < 14)
                continue;
            const QByteArray &d = record->Data;
            TXlsFormulaValue value{name, *U16(d, 0) + 1, *U16(d, 2) + 1, {}};
            if (*U16(d, 12) != 0xFFFF) {
                double number = 0;
                std::memcpy(&number, d.constData() + 6, 8);
                const QString duration = durations.CodeOf(*U16(d, 4));
                value.Value = duration.isEmpty() ? TXlValue::FromNumber(number)
                                                 : TXlValue::FromText(XlDurationText(number, duration));
            } else {
                switch (uchar(d[6])) {
                case 0: {  // a text, in the STRING record that follows
                    const std::optional<TRecord> text = RecordAt(stream, at);
                    if (!text || text->Type != kString)
                        return false;
                    const std::optional<QString> string = BiffText(text->Data, 0, 2);
                    if (!string)
                        return false;
                    value.Value = string->isEmpty() ? TXlValue() : TXlValue::FromText(*string);
                    break;
                }
                case 1:
                    value.Value = TXlValue::FromBoolean(uchar(d[8]) != 0);
                    break;
                case 2:
                    value.Value = TXlValue::FromError(ErrorCode(uchar(d[8])));
                    break;
                default:
                    break;  // an empty text
                }
            }
            if (!value.Value.IsEmpty())
                values.push_back(std::move(value));
        }
    }
    error.clear();
    return true;
}
