/*
 * Finds, opens and reads the memo file beside a table. PathBeside and KindOf pick the file and
 * layout from the table's version byte, and Open must then succeed before Text is called, as it
 * sets the block size and file size that Text measures against. Text turns a block number into a
 * byte offset and reads either a counted text or one that runs to an end mark. Damage is raised as
 * an Exception.
 */
#include "exchange/DbfMemoFile.h"

#include "platform/Compat.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr char kDBase3End = 0x1A;  // ends a dBASE III text
constexpr qint64 kDBase3Block = 512;
constexpr qint64 kTextHead = 8;  // the type or mark and the length before a text

uint32_t BigEndian32(const char *p)
{
    // Each byte goes through uint8_t first, since a signed char of 0x80 or more would spread its
    // sign over the higher bytes.
    return uint32_t(uint8_t(p[0])) << 24 | uint32_t(uint8_t(p[1])) << 16 | uint32_t(uint8_t(p[2])) << 8 |
           uint32_t(uint8_t(p[3]));
}

uint32_t LittleEndian32(const char *p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

}  // namespace

TDbfMemoFile::TKind TDbfMemoFile::KindOf(uint8_t version)
{
    if (version == 0xF5 || (version >= 0x30 && version <= 0x32))
        return mkFoxPro;
    return version == 0x8B ? mkDBase4 : mkDBase3;
}

QString TDbfMemoFile::PathBeside(const QString &tablePath, uint8_t version)
{
    const QFileInfo table(tablePath);
    const QString wanted = KindOf(version) == mkFoxPro ? QStringLiteral("fpt") : QStringLiteral("dbt");
    const QDir folder = table.absoluteDir();
    // The base name must match in exact case, only the extension may differ; the first match wins.
    for (const QString &name : folder.entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName() == table.completeBaseName() &&
            QFileInfo(name).suffix().compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

void TDbfMemoFile::Open(const QString &path, TKind kind)
{
    m_file.close();
    m_path = path;
    m_kind = kind;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open the memo file %1: %2").arg(path, m_file.errorString()));
    m_size = m_file.size();
    const QByteArray head = ReadAt(0, std::min<qint64>(m_size, 32));
    m_blockSize = kDBase3Block;
    // FoxPro stores the size high byte first, so 02 00 gives 512; dBASE IV stores it low byte
    // first, so 00 02 does. A shorter header keeps 512.
    if (kind == mkFoxPro && head.size() >= 8)
        m_blockSize = (qint64(uint8_t(head[6])) << 8) | uint8_t(head[7]);
    else if (kind == mkDBase4 && head.size() >= 22)
        m_blockSize = qint64(uint8_t(head[20])) | (qint64(uint8_t(head[21])) << 8);
    if (kind == mkDBase4 && m_blockSize == 0)
        m_blockSize = kDBase3Block;
    if (m_blockSize <= 0) {
        m_file.close();
        throw Exception(QStringLiteral("Damaged memo file %1: its block size is 0.").arg(path));
    }
}

QByteArray TDbfMemoFile::ReadAt(qint64 offset, qint64 length) const
{
    if (!m_file.seek(offset))
        return {};
    return m_file.read(length);
}

void TDbfMemoFile::Damaged(uint32_t block, const char *why) const
{
    throw Exception(QStringLiteral("Damaged memo file %1: the text of block %2 %3.")
                        .arg(m_path)
                        .arg(block)
                        .arg(QLatin1String(why)));
}

QByteArray TDbfMemoFile::Text(uint32_t block) const
{
    if (block == 0)
        return {};
    // Widened before multiplying, as a large block number times the block size overflows 32 bits.
    const qint64 offset = qint64(block) * m_blockSize;
    if (offset >= m_size)
        Damaged(block, "lies past the end of the file");
    const QByteArray head = ReadAt(offset, std::min(kTextHead, m_size - offset));
    // The head decides, not the kind: a dBASE IV text without this mark is read up to its end
    // mark.
    const bool dBase4Head = head.size() == kTextHead && head.startsWith(QByteArrayView("\xFF\xFF\x08\x00", 4));
    if (m_kind == mkFoxPro || dBase4Head) {
        if (head.size() < kTextHead)
            Damaged(block, "has no length");
        // A dBASE IV length counts its own head; a FoxPro one only the text.
        const qint64 length = m_kind == mkFoxPro ? qint64(BigEndian32(head.constData() + 4))
                                                 : qint64(LittleEndian32(head.constData() + 4)) - kTextHead;
        // A dBASE IV length below 8 turns negative here; a stored 13 leaves 5 bytes of text.
        if (length < 0 || length > m_size - offset - kTextHead)
            Damaged(block, "is longer than the file holds");
        return ReadAt(offset + kTextHead, length);
    }
    // dBASE III: up to the end mark, which the file must hold.
    QByteArray text;
    // The text may span several pieces: an end mark at byte 600 is found at 88 of the second.
    for (qint64 at = offset; at < m_size; at += kDBase3Block) {
        const QByteArray piece = ReadAt(at, std::min(kDBase3Block, m_size - at));
        const qsizetype end = piece.indexOf(kDBase3End);
        if (end >= 0)
            return text + piece.left(end);
        text += piece;
    }
    Damaged(block, "has no end mark before the end of the file");
}
