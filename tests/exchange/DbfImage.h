#pragma once
// dBASE tables for the reader tests, built byte by byte: a 32-byte header,
// 32-byte field descriptors, the terminator byte (in a Visual FoxPro table,
// versions 0x30 to 0x32, followed by its 263-byte backlink), then the records
// (a deletion flag and the fields' texts padded with blanks) and the end
// mark.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

struct DbfFieldSpec {
    QByteArray Name;
    char Type = 'C';
    int Len = 10;
    int Dec = 0;
    uint8_t Flags = 0;  // 0x01: a hidden system field (Visual FoxPro)
};

struct DbfRecord {
    std::vector<QByteArray> Values;  // one per field, padded to its width
    bool Deleted = false;
};

inline void PutU16(QByteArray &bytes, int at, unsigned value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

inline void PutU32(QByteArray &bytes, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline QByteArray DbfImage(const std::vector<DbfFieldSpec> &fields, const std::vector<DbfRecord> &records,
                           uint8_t version = 0x03)
{
    int recordSize = 1;
    for (const DbfFieldSpec &field : fields)
        recordSize += field.Len;
    const int backlink = version >= 0x30 && version <= 0x32 ? 263 : 0;
    const int headerSize = 32 + 32 * int(fields.size()) + 1 + backlink;

    QByteArray bytes(32, '\0');
    bytes[0] = char(version);
    bytes[1] = char(124);  // 2024
    bytes[2] = char(5);
    bytes[3] = char(17);
    PutU32(bytes, 4, uint32_t(records.size()));
    PutU16(bytes, 8, unsigned(headerSize));
    PutU16(bytes, 10, unsigned(recordSize));
    for (const DbfFieldSpec &field : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, std::min<qsizetype>(field.Name.size(), 11), field.Name.left(11));
        descriptor[11] = field.Type;
        descriptor[16] = char(field.Len);
        descriptor[17] = char(field.Dec);
        descriptor[18] = char(field.Flags);
        bytes += descriptor;
    }
    bytes += char(0x0D);
    bytes += QByteArray(backlink, '\0');
    for (const DbfRecord &record : records) {
        bytes += record.Deleted ? '*' : ' ';
        for (size_t i = 0; i < fields.size(); ++i) {
            QByteArray value = i < record.Values.size() ? record.Values[i] : QByteArray();
            value = value.left(fields[i].Len);
            value += QByteArray(fields[i].Len - value.size(), ' ');
            bytes += value;
        }
    }
    bytes += char(0x1A);
    return bytes;
}

inline QString WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}
