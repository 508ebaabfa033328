#pragma once
// Reads an Excel 97-2003 workbook (.xls, a compound file holding a BIFF
// stream) through FreeXL into a workbook in memory, as the .xlsx reader
// does: the worksheets in workbook order with their names and cells
// (numbers, texts, the values saved with formulas, and date-formatted values
// as date and time texts in the reader's formats, in either date system).

#include "platform/XlsxWorkbook.h"

#include <QString>

class TXlsReader {
public:
    TXlsReader(const QString &fileName, const TXlReadOptions &options);

    // Fills the empty workbook; false with Error() set when the file cannot
    // be read.
    bool Read(TXlWorkbook &workbook);
    const QString &Error() const { return m_error; }

    // The first bytes of every compound file, and so of every .xls workbook.
    static bool IsCompoundFile(const QByteArray &head);

private:
    bool Refuse(const QString &reason);
    bool ReadFormulaValues(TXlWorkbook &workbook);

    QString m_fileName;
    TXlReadOptions m_options;
    QString m_error;
};
