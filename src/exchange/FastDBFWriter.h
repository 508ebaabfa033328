#pragma once
// A small reader of dBASE tables: dBASE III and IV, FoxPro 2 and Visual
// FoxPro tables whose records are plain dBASE records (fields stored as
// text). Walks the records one at a time through one record buffer and gives
// every field as text; the import takes the whole table a large piece at a
// time.

#include "exchange/DbfMemoFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct TDbfHeader {
    uint8_t Version = 3;
    uint8_t LanguageDriver = 0;  // byte 29: the code page of the text
    uint8_t YY = 0;
    uint8_t MM = 0;
    uint8_t DD = 0;
    uint32_t NumRecs = 0;
    uint16_t HeaderSize = 33;
    uint16_t RecordSize = 1;
};

struct TDbfField {
    QByteArray FieldName;  // up to 11 bytes, as stored
    char FieldType = 'C';
    uint32_t DataAddr = 0;  // offset of the field within the record
    uint8_t FieldLen = 0;
    uint8_t FieldDec = 0;
    // A memo reference stored as a 4-byte binary block number (Visual
    // FoxPro) rather than as text.
    bool BinaryMemo = false;

    // "Character", "Numeric", "Float", "Date", "Logical", "Memo"; empty for other letters.
    QString FieldTypeDesc() const;
};

// The text of many rows built a field at a time, in place: room is asked for
// before a field is written, and the finished text is handed over without a
// copy.
class TTextBuilder {
public:
    qsizetype Size() const { return m_size; }
    char16_t *Room(qsizetype n)
    {
        if (m_size + n > m_capacity)
            Grow(m_size + n);
        return m_data + m_size;
    }
    void Used(qsizetype n) { m_size += n; }
    void Append(QStringView text);
    void AppendLatin1(const char *bytes, qsizetype n);
    QStringView Written(qsizetype from) const { return QStringView(m_data + from, m_size - from); }
    // The text written so far; the builder starts again empty.
    QString Take();

private:
    void Grow(qsizetype needed);

    QString m_text;
    char16_t *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

class TDbfReader {
public:
    TDbfReader();
    ~TDbfReader();
    TDbfReader(const TDbfReader &) = delete;
    TDbfReader &operator=(const TDbfReader &) = delete;

    const QString &Filename() const { return fFileName; }
    void SetFilename(const QString &name);

    void Open();
    void Close();
    void First();
    void Last();
    void Next();
    void Prior();
    void Go(int N);
    bool Eof() const { return fEOF; }
    bool Bof() const { return fBOF; }
    bool Deleted() const;
    uint32_t RecNo() const { return fRecNo; }
    uint32_t RecordCount() const { return Header.NumRecs; }

    // What a cell's text is when it does not read as its field's type.
    enum TCellFault { cfNone, cfNumber, cfDate };

    // The field's text (8-bit, the system code page), converted by type:
    // dates and numbers in the user's format, logicals "True"/"False". A
    // number or a date that does not read as one keeps its text as stored;
    // the second form tells the caller so.
    QByteArray AsString(int FieldIndex) const;
    QByteArray AsString(int FieldIndex, TCellFault &fault) const;
    bool GetField(const QByteArray &FieldName, QByteArray &Value) const;

    // The same text decoded, of field FieldIndex of `record` (RecordSize
    // bytes of this table), appended to `to`: the import converts every
    // field of a table this way, in place, without a string of its own.
    // Numbers take the decimal separator given (the user's, looked up once
    // by the caller rather than once a cell).
    TCellFault AppendFieldText(const char *record, int FieldIndex, QChar decimalSeparator, TTextBuilder &to) const;
    // Every record in file order, deleted ones too (byte 0 '*'), many read at
    // once: visit(record bytes, record number from 1). The record loaded by
    // First, Next or Go stays loaded. A template, so that the visit of each
    // of a table's million records is no call through a function object.
    template <typename Visit>
    void ForEachRecord(Visit &&visit)
    {
        if (!FileIsOpen)
            return;
        m_dateTexts.clear();  // the user's date format may have changed
        const qint64 recordSize = Header.RecordSize;
        const qint64 perPiece = std::max<qint64>(1, kRecordPieceBytes / recordSize);
        QByteArray piece;
        for (qint64 first = 1; first <= qint64(Header.NumRecs); first += perPiece) {
            const qint64 count = std::min<qint64>(perPiece, qint64(Header.NumRecs) - first + 1);
            ReadRecords(first, count, piece);
            for (qint64 k = 0; k < count; ++k)
                visit(piece.constData() + k * recordSize, uint32_t(first + k));
        }
    }

    // What the version byte says the table is: "dBASE III", "dBASE IV",
    // "FoxPro 2", "Visual FoxPro".
    QString TableKind() const;

    // The code page the table's text is written in: the one a ".cpg" file
    // beside the table names, else the one of the header's language-driver
    // byte; 0 when neither names one, and the text is then read as "ANSI"
    // (UTF-8 when valid, else Windows-1252).
    int CodePage() const { return m_codePage; }
    // When the ".cpg" file and the language-driver byte name different code
    // pages, the one in which the text reads without an invalid byte is
    // taken (the ".cpg" file's when both or neither do), and this says so;
    // empty otherwise.
    const QString &CodePageConflict() const { return m_codePageConflict; }
    // The texts of memo fields (type M) are read from the memo file beside
    // the table. Without one, they are read empty, and this says so; empty
    // otherwise.
    const QString &MemoFileMissing() const { return m_memoMissing; }
    // Bytes of the table (a field's text, a field name) as text.
    QString Decode(QByteArrayView bytes) const;
    // The code page of a language-driver byte; 0 for none or one unknown.
    static int LanguageDriverCodePage(uint8_t driver);
    // The code page a ".cpg" file's text names ("1251", "CP1251",
    // "ANSI 1251", "windows-1251", "UTF-8"...); 0 when it names none.
    static int CodePageOfLabel(QByteArrayView label);

    // yyyymmdd as the user's short date, a blank date empty; false (st
    // unchanged) when the text is no date.
    static bool ConvertDate(QByteArray &st);
    // T/t/Y/y "True", F/f/N/n "False", anything else ("?", blank) empty.
    static void ConvertLogical(QByteArray &st);
    // A '.'-decimal number in the user's format; false (st unchanged) when
    // the text is no number.
    static bool ConvertNumeric(QByteArray &st);

    TDbfHeader Header;
    std::vector<TDbfField> Fields;
    int FieldCount = 0;

private:
    bool FileIsOpen = false;
    bool fBOF = true;
    bool fEOF = true;
    QByteArray rec;
    QString fFileName;
    mutable QFile fDBF;
    uint32_t fRecNo = 0;
    int m_codePage = 0;
    QString m_codePageConflict;
    TDbfMemoFile m_memo;
    QString m_memoMissing;

    // Records are read about this many bytes at a time.
    static constexpr qint64 kRecordPieceBytes = qint64(1) << 20;
    // Records first to first + count - 1 (from 1) into piece.
    void ReadRecords(qint64 first, qint64 count, QByteArray &piece);
    void ReadStructure();
    void ReadFields();
    void ChooseCodePage(int labelPage, int driverPage);
    void CheckRecordLoaded() const;
    void OpenMemoFile();
    // The text of a memo field's reference (its bytes in the record).
    QByteArray MemoText(const char *bytes, const TDbfField &field) const;
    void AppendDateText(const char *bytes, int length, TTextBuilder &to, TCellFault &fault) const;

    // Date texts by their eight digits: a table holds few dates many times.
    struct TDateText {
        QString Text;
        bool IsDate = false;
    };
    mutable std::unordered_map<uint32_t, TDateText> m_dateTexts;
};
