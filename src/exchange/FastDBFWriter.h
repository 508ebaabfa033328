#pragma once
// A small reader of dBASE tables (versions 0x03 and 0x83): walks the records
// one at a time through one record buffer and gives every field as text.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

struct TDbfHeader {
    uint8_t Version = 3;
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

    // "Character", "Numeric", "Float", "Date", "Logical", "Memo"; empty for other letters.
    QString FieldTypeDesc() const;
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

    // The field's text (8-bit, the system code page), converted by type:
    // dates and numbers in the user's format, logicals "True"/"False". A
    // number that does not read as one keeps its text; the second form tells
    // the caller so.
    QByteArray AsString(int FieldIndex) const;
    QByteArray AsString(int FieldIndex, bool &unreadableNumber) const;
    bool GetField(const QByteArray &FieldName, QByteArray &Value) const;

    // yyyymmdd as the user's short date; anything else (or no such day) empty.
    static void ConvertDate(QByteArray &st);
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

    void ReadStructure();
    void CheckRecordLoaded() const;
};
