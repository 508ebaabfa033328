#pragma once
// Reads an .xlsx file (a zip of XML parts) into a workbook in memory: the
// worksheets in workbook order with their names, their cells (shared and
// inline texts, numbers, logical values, errors, the cached values of
// formulas, date-styled numbers as date texts) and their text-formatted
// columns. Worksheets, shared texts and styles are unpacked and parsed a piece
// at a time as they stream out of the zip, so reading holds little more than
// the cells kept; the unpacked bytes, the cells and the shared texts of the
// whole file are capped, so a hostile file is refused before it exhausts
// memory.

#include "platform/XlsxWorkbook.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}

class TXlsxReader {
public:
    TXlsxReader(const QString &fileName, const TXlReadOptions &options);
    ~TXlsxReader();
    TXlsxReader(const TXlsxReader &) = delete;
    TXlsxReader &operator=(const TXlsxReader &) = delete;

    // Fills the empty workbook; false with Error() set when the file cannot
    // be read (the workbook then holds what was read so far).
    bool Read(TXlWorkbook &workbook);
    const QString &Error() const { return m_error; }

private:
    class TZipParts;
    class TPartDevice;
    enum TPartFault { pfNone, pfMissing, pfTooBig, pfSizeMismatch, pfBroken };
    // An unpacked part: bytes left uninitialised until unpacked into, as a
    // sheet's XML runs to tens of megabytes.
    class TPartBytes {
    public:
        char *data() { return m_bytes.get(); }
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        size_t Room() const { return m_capacity - m_size; }
        void Reserve(size_t capacity);
        void Grew(size_t bytes) { m_size += bytes; }
        void Clear();

    private:
        std::unique_ptr<char[]> m_bytes;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };
    struct TSheetEntry {
        QString Name;
        std::string Part;
    };

    bool Refuse(const QString &message);
    bool Damaged(const QString &detail);
    bool CheckSignature();
    bool ReadPart(const std::string &name, TPartBytes &data, bool required);
    // The message of a part that could not be read; true for a missing part
    // that is not required.
    bool PartFault(TPartFault fault, const std::string &name, bool required);
    // Streams an XML part piece by piece: `visit` sees every element the
    // stream hands out with the local name of the entered element it belongs
    // to (empty for children of the root), and ends the reading by returning
    // false. An optional part that is missing or empty is skipped.
    template <class Visit>
    bool StreamXmlPart(const std::string &name, bool required, const QString &what,
                       std::initializer_list<const char *> entered, Visit visit);
    // Reads and parses an XML part (parsed in place: data holds its text);
    // `what` names it in the damage message ("the styles are"). An optional
    // part that is missing or empty leaves doc without a document element.
    bool LoadXmlPart(const std::string &name, bool required, const QString &what, TPartBytes &data,
                     pugi::xml_document &doc);
    bool ReadWorkbookPart(const std::string &workbookPart, std::vector<TSheetEntry> &sheets,
                          std::string &sharedStringsPart, std::string &stylesPart);
    bool ReadSharedStrings(const std::string &part);
    bool ReadStyles(const std::string &part);
    bool ReadSheet(const std::string &part, TXlWorksheet &sheet);
    struct TSheetReading;
    bool ReadRow(const pugi::xml_node &row, TSheetReading &reading);
    // Counts cells against the workbook's cap; false with the message past it.
    bool KeepCells(size_t count);
    std::string_view SharedString(size_t index) const;

    QString m_fileName;
    TXlReadOptions m_options;
    QString m_error;
    std::unique_ptr<TZipParts> m_zip;
    bool m_date1904 = false;
    // The shared texts, UTF-8 with escapes decoded, one after another; each
    // ends where m_sharedEnds says.
    std::string m_sharedBytes;
    std::vector<size_t> m_sharedEnds;
    int64_t m_cellCount = 0;
    std::vector<uint8_t> m_styleKinds;  // per cell style: plain, date, text or duration
    std::vector<QString> m_styleCodes;  // per cell style: the format code of a duration
};
