/*
 * Fills a workbook with the cell values of an .xls file in two passes over it. The first walks the
 * sheets through FreeXL and turns its cells into values, dates and times becoming texts in the
 * caller's formats. The second takes the values saved with formulas, and elapsed times, from the
 * file's bytes and lays them over the first, so it needs the sheets to be there already. A failure
 * in either pass ends the reading with a message kept in the reader; sheets added before it stay
 * in the workbook.
 */
#include "platform/XlsReader.h"

#include "platform/XlsFormulas.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <freexl.h>

#include <array>
#include <utility>

namespace {

// What FreeXL's error codes mean to the user.
QString FreeXlErrorText(int code)
{
    // Each text completes the sentence built in Refuse after "cannot be read:", hence the small
    // first letter and no full stop.
    static const std::array<std::pair<int, const char *>, 10> kTexts = {{
        {FREEXL_FILE_NOT_FOUND, "the file cannot be opened"},
        {FREEXL_INSUFFICIENT_MEMORY, "there is not enough memory to read it"},
        {FREEXL_INVALID_CFBF_HEADER, "its compound-file header is damaged"},
        {FREEXL_CFBF_INVALID_SIGNATURE, "its compound-file header is damaged"},
        {FREEXL_CFBF_INVALID_SECTOR_SIZE, "its compound-file header is damaged"},
        {FREEXL_BIFF_WORKBOOK_NOT_FOUND, "it holds no workbook"},
        {FREEXL_BIFF_INVALID_BOF, "its workbook stream is damaged"},
        {FREEXL_BIFF_INVALID_SST, "its table of texts is damaged"},
        {FREEXL_UNSUPPORTED_CHARSET, "its texts are in a character set that cannot be read"},
        {FREEXL_CRAFTED_FILE, "it is damaged past reading"},
    }};
    for (const auto &[known, text] : kTexts)
        if (known == code)
            return QString::fromLatin1(text);
    return QStringLiteral("it is damaged (FreeXL error %1)").arg(code);
}

// FreeXL's handle, closed however reading ends.
class TFreeXlHandle {
public:
    // Read returns from many places, and the handle is closed on each of them; one that was never
    // filled in stays null and is skipped.
    ~TFreeXlHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void *Get() const { return m_handle; }
    // The address freexl_open writes the new handle to.
    const void **Out() { return &m_handle; }

private:
    const void *m_handle = nullptr;
};

// A cell as the .xlsx reader gives it: FreeXL hands dates and times, in
// either date system, as ISO texts, which are shown in the reader's formats
// (a date at midnight without its time, a time of day without a date).
TXlValue CellValueOf(const FreeXL_CellValue &cell, const TXlReadOptions &options)
{
    const auto text = [&cell] { return QString::fromUtf8(cell.value.text_value ? cell.value.text_value : ""); };
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return TXlValue::FromNumber(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return TXlValue::FromNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        // An empty text counts as no value, so Read neither stores it nor counts it against the
        // limit.
        return text().isEmpty() ? TXlValue() : TXlValue::FromText(text());
    case FREEXL_CELL_DATE: {
        const QDate date = QDate::fromString(text(), Qt::ISODate);
        // A text that does not parse as a date is shown as FreeXL gave it rather than lost.
        return TXlValue::FromText(date.isValid() ? date.toString(options.ShortDateFormat) : text());
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime moment = QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!moment.isValid())
            return TXlValue::FromText(text());
        const QString date = moment.date().toString(options.ShortDateFormat);
        // With a short date format of "dd.MM.yyyy", "2024-03-01 00:00:00" becomes "01.03.2024"; at
        // 08:30 the time follows after a space.
        return TXlValue::FromText(
            moment.time() == QTime(0, 0) ? date : date + u' ' + moment.time().toString(options.TimeFormat));
    }
    case FREEXL_CELL_TIME: {
        const QTime time = QTime::fromString(text(), QStringLiteral("HH:mm:ss"));
        return TXlValue::FromText(time.isValid() ? time.toString(options.TimeFormat) : text());
    }
    // Empty cells end here, and so do formula cells, which the second pass fills.
    default:
        return {};
    }
}

}  // namespace

TXlsReader::TXlsReader(const QString &fileName, const TXlReadOptions &options)
    : m_fileName(fileName), m_options(options)
{
}

// Tests the eight signature bytes only, so other kinds of compound file pass too; a shorter head
// gives false.
bool TXlsReader::IsCompoundFile(const QByteArray &head)
{
    static const QByteArray kSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");
    return head.startsWith(kSignature);
}

bool TXlsReader::Refuse(const QString &reason)
{
    // Both arguments go in with one call: a "%2" within the file name is then left alone.
    m_error = QStringLiteral("The Excel 97-2003 workbook (.xls) '%1' cannot be read: %2.").arg(m_fileName, reason);
    // Always false, so that a caller can set the message and fail in one return statement.
    return false;
}

bool TXlsReader::Read(TXlWorkbook &workbook)
{
    TFreeXlHandle xls;
    if (const int status = freexl_open(QFile::encodeName(m_fileName).constData(), xls.Out()); status != FREEXL_OK)
        return Refuse(FreeXlErrorText(status));
    // Asked before any cell is read, so that a protected workbook is refused with its own reason.
    unsigned int info = 0;
    if (freexl_get_info(xls.Get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN)
        return Refuse(QStringLiteral("it is protected by a password"));
    unsigned int sheets = 0;
    if (const int status = freexl_get_info(xls.Get(), FREEXL_BIFF_SHEET_COUNT, &sheets); status != FREEXL_OK)
        return Refuse(FreeXlErrorText(status));
    int64_t cellsLeft = m_options.MaxCells;
    for (unsigned int index = 0; index < sheets; ++index) {
        const char *name = nullptr;
        if (const int status = freexl_get_worksheet_name(xls.Get(), (unsigned short)index, &name); status != FREEXL_OK)
            return Refuse(FreeXlErrorText(status));
        if (const int status = freexl_select_active_worksheet(xls.Get(), (unsigned short)index); status != FREEXL_OK)
            return Refuse(FreeXlErrorText(status));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (const int status = freexl_worksheet_dimensions(xls.Get(), &rows, &cols); status != FREEXL_OK)
            return Refuse(FreeXlErrorText(status));
        // Checked before the sheet is added, so that the loops below stay within the rows and
        // columns a worksheet can have.
        if (rows > unsigned(TXlWorksheet::MaxRows) || cols > TXlWorksheet::MaxCols)
            return Refuse(
                QStringLiteral("the worksheet '%1' is larger than a worksheet can be").arg(QString::fromUtf8(name)));
        TXlWorksheet &sheet = workbook.AddSheet(QString::fromUtf8(name ? name : ""));
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short col = 0; col < cols; ++col) {
                FreeXL_CellValue cell;
                if (const int status = freexl_get_cell_value(xls.Get(), row, col, &cell); status != FREEXL_OK)
                    return Refuse(FreeXlErrorText(status));
                const TXlValue value = CellValueOf(cell, m_options);
                if (value.IsEmpty())
                    continue;
                // Only cells with a value count, over all sheets together: with a limit of 3, the
                // third brings the count to 0 and is kept, the fourth brings it to -1 and is
                // refused.
                if (--cellsLeft < 0)
                    return Refuse(
                        QStringLiteral("it holds more than %1 cells with a value, more than the memory of this "
                                       "computer holds")
                            .arg(m_options.MaxCells));
                // FreeXL counts rows and columns from 0, the worksheet from 1: its cell (0, 0) is
                // stored at (1, 1).
                sheet.SetCell(int(row) + 1, int(col) + 1, value);
            }
        }
    }
    // Comes after the last sheet, since the values are matched to sheets by name and to cells by
    // whether they are still empty.
    return ReadFormulaValues(workbook);
}

// FreeXL gives a formula's cell as empty: the value saved with the formula
// is read from the workbook stream itself.
bool TXlsReader::ReadFormulaValues(TXlWorkbook &workbook)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(file.errorString());
    std::vector<TXlsFormulaValue> values;
    QString error;
    // The whole file is held in memory for the call, because the workbook stream's sectors may lie
    // anywhere in it.
    if (!ReadXlsFormulaValues(file.readAll(), values, error))
        return Refuse(error);
    for (const TXlsFormulaValue &formula : values) {
        TXlWorksheet *sheet = workbook.SheetByName(formula.Sheet);
        // A plain formula value only fills a gap, while an elapsed time also overwrites what the
        // first pass stored: 1.5 days is 36 hours, of which FreeXL keeps just the time of day.
        // Rows and columns already count from 1 here.
        if (sheet && (formula.Replaces || sheet->Cell(formula.Row, formula.Col).IsEmpty()))
            sheet->SetCell(formula.Row, formula.Col, formula.Value);
    }
    return true;
}
