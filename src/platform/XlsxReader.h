#pragma once
// Reads an .xlsx file (a zip of XML parts) into a workbook in memory: the
// worksheets in workbook order with their names, their cells (shared and
// inline texts, numbers, logical values, errors, the cached values of
// formulas, date-styled numbers as date texts) and their text-formatted
// columns. One sheet's XML is unpacked and parsed at a time and freed before
// the next, and the unpacked bytes of the whole file are capped, so a hostile
// file is refused before it exhausts memory.

#include "platform/XlsxWorkbook.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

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
    struct TSheetEntry {
        QString Name;
        std::string Part;
    };

    bool Refuse(const QString &message);
    bool Damaged(const QString &detail);
    bool CheckSignature();
    bool ReadPart(const std::string &name, std::string &data, bool required);
    bool ReadWorkbookPart(const std::string &workbookPart, std::vector<TSheetEntry> &sheets,
                          std::string &sharedStringsPart, std::string &stylesPart);
    bool ReadSharedStrings(const std::string &part);
    bool ReadStyles(const std::string &part);
    bool ReadSheet(const std::string &part, TXlWorksheet &sheet);

    QString m_fileName;
    TXlReadOptions m_options;
    QString m_error;
    std::unique_ptr<TZipParts> m_zip;
    bool m_date1904 = false;
    std::vector<std::string> m_sharedStrings;  // UTF-8, escapes decoded
    std::vector<uint8_t> m_styleKinds;         // per cell style: plain, date or text
};
