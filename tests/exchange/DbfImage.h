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

// A memo file as each kind writes it, holding the texts in order: kind '3'
// (dBASE III: 512-byte blocks, each text ended by two 0x1A), '4' (dBASE IV:
// the block size in the header, each text headed by FF FF 08 00 and its
// length counting the head) or 'F' (FoxPro: big-endian block size, each text
// headed by its type and length). The 512-byte header takes the first
// blocks; blocks gets each text's block number.
inline QByteArray MemoImage(char kind, const std::vector<QByteArray> &texts, std::vector<uint32_t> &blocks,
                            int blockSize = 64)
{
    if (kind == '3')
        blockSize = 512;
    QByteArray bytes(512, '\0');
    if (kind == '4')
        PutU16(bytes, 20, unsigned(blockSize));
    if (kind == 'F') {
        bytes[6] = char((blockSize >> 8) & 0xFF);
        bytes[7] = char(blockSize & 0xFF);
    }
    const auto bigEndian = [](uint32_t value) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char((value >> (8 * (3 - i))) & 0xFF);
        return out;
    };
    blocks.clear();
    for (const QByteArray &text : texts) {
        blocks.push_back(uint32_t(bytes.size() / blockSize));
        QByteArray stored;
        if (kind == '3') {
            stored = text + "\x1A\x1A";
        } else if (kind == '4') {
            stored = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0') + text;
            PutU32(stored, 4, uint32_t(text.size() + 8));
        } else {
            stored = bigEndian(1) + bigEndian(uint32_t(text.size())) + text;
        }
        stored += QByteArray((blockSize - stored.size() % blockSize) % blockSize, '\0');
        bytes += stored;
    }
    if (kind == 'F')
        bytes.replace(0, 4, bigEndian(uint32_t(bytes.size() / blockSize)));
    else
        PutU32(bytes, 0, uint32_t(bytes.size() / blockSize));
    return bytes;
}
