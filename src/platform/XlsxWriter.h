#pragma once
// Writes a workbook in memory as an .xlsx file through libxlsxwriter, in its
// constant-memory mode: each sheet's rows go out in order as they are
// written, so writing costs no second copy of the cells. Text columns get the
// text number format ("@") for the whole column and their cells are written
// as texts; elsewhere numbers, logical values and texts keep their kind, and
// errors are written as their texts.

#include <QString>

class AtomicPathWriter;
class TXlWorkbook;
class TXlWorksheet;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TXlsxWriter {
public:
    explicit TXlsxWriter(const QString &fileName);

    // False with Error() set when the workbook cannot be written: a sheet
    // name no file can carry, two sheets of one name, or a file that cannot
    // be saved ("Cannot save "<file>": <reason>", the refusals of the
    // program's checked writer). A failed save leaves the old file as it was.
    bool Write(const TXlWorkbook &workbook);
    const QString &Error() const { return m_error; }

private:
    bool CheckSheetNames(const TXlWorkbook &workbook);
    bool WriteBook(const TXlWorkbook &workbook, AtomicPathWriter &file);
    bool FailedToSave(int systemError, const QString &libraryReason);
    bool CheckWritten(const TXlWorkbook &workbook, const QString &path);
    bool WriteSheet(lxw_workbook *book, const TXlWorksheet &sheet, lxw_format *textFormat);
    bool Failed(int libraryError);

    QString m_fileName;
    QString m_error;
};
