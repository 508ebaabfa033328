#pragma once
// The memo file beside a dBASE table: the texts of its memo fields, each
// found by the block number the record holds. Three layouts are read: dBASE
// III ".dbt" (512-byte blocks, a text ended by 0x1A), dBASE IV ".dbt" (the
// block size in its header, each text headed by FF FF 08 00 and its length)
// and FoxPro ".fpt" (big-endian block size, each text headed by its type and
// length). Every text is checked against the file: a block or a length that
// reaches outside it is a damaged memo file, never a text cut short.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

class TDbfMemoFile {
public:
    enum TKind { mkDBase3, mkDBase4, mkFoxPro };

    // The memo file of the table at tablePath, of the kind its version byte
    // says (FoxPro for FoxPro and Visual FoxPro, dBASE IV for 0x8B, else
    // dBASE III): its ".fpt" or ".dbt" beside it, any case of the extension.
    // Empty when there is none.
    static QString PathBeside(const QString &tablePath, uint8_t version);
    static TKind KindOf(uint8_t version);

    // Opens the file and reads its header; raises Exception naming the file
    // when it cannot be read or its block size is no size.
    void Open(const QString &path, TKind kind);
    void Close() { m_file.close(); }
    bool IsOpen() const { return m_file.isOpen(); }
    const QString &Path() const { return m_path; }

    // The bytes of the text at block `block` (0: no text). Raises Exception
    // naming the file and the block when it lies outside the file.
    QByteArray Text(uint32_t block) const;

private:
    QByteArray ReadAt(qint64 offset, qint64 length) const;
    [[noreturn]] void Damaged(uint32_t block, const char *why) const;

    mutable QFile m_file;
    QString m_path;
    TKind m_kind = mkDBase3;
    qint64 m_blockSize = 512;
    qint64 m_size = 0;
};
