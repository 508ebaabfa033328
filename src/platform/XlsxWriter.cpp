#include "platform/XlsxWriter.h"

#include "platform/Paths.h"
#include "platform/XlsxSheetStore.h"
#include "platform/XlsxText.h"
#include "platform/XlsxWorkbook.h"

#include <QFile>
#include <QSet>

#include <xlsxwriter.h>

#include <locale.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

namespace {

struct TWorkbookCloser {
    void operator()(lxw_workbook *book) const
    {
        if (book)
            workbook_close(book);
    }
};

// The shortest text that reads back as the same number.
std::string NumberText(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

TXlsxWriter::TXlsxWriter(const QString &fileName) : m_fileName(fileName) {}

bool TXlsxWriter::Failed(int libraryError)
{
    m_error = QStringLiteral("The workbook '%1' could not be written: %2.")
                  .arg(m_fileName, QString::fromUtf8(lxw_strerror(lxw_error(libraryError))));
    return false;
}

bool TXlsxWriter::CheckSheetNames(const TXlWorkbook &workbook)
{
    if (workbook.Count() == 0) {
        m_error = QStringLiteral("The workbook '%1' could not be written: it has no worksheet.").arg(m_fileName);
        return false;
    }
    QSet<QString> names;
    for (int i = 1; i <= workbook.Count(); ++i) {
        const QString &name = workbook.Sheet(i)->Name();
        if (!TXlWorkbook::IsValidSheetName(name)) {
            m_error = QStringLiteral("The workbook '%1' could not be written: '%2' cannot be a sheet name "
                                     "(1 to %3 characters, none of * / : ? [ \\ ], no apostrophe first or last).")
                          .arg(m_fileName, name)
                          .arg(TXlWorkbook::MaxSheetNameLength);
            return false;
        }
        const QString folded = name.toCaseFolded();
        if (names.contains(folded)) {
            m_error = QStringLiteral("The workbook '%1' could not be written: two sheets are named '%2'.")
                          .arg(m_fileName, name);
            return false;
        }
        names.insert(folded);
    }
    return true;
}

namespace {

// The "C" locale's numbers on this thread while it lives: the library
// formats numbers with printf, which under the user's locale could write a
// decimal comma that every reader of the file takes for text.
class TCNumbersOnThisThread {
public:
    TCNumbersOnThisThread()
        : m_c(CNumbersOf(duplocale(LC_GLOBAL_LOCALE))), m_before(m_c ? uselocale(m_c) : locale_t(nullptr))
    {
    }
    ~TCNumbersOnThisThread()
    {
        if (m_c) {
            uselocale(m_before);
            freelocale(m_c);
        }
    }
    TCNumbersOnThisThread(const TCNumbersOnThisThread &) = delete;
    TCNumbersOnThisThread &operator=(const TCNumbersOnThisThread &) = delete;

private:
    // The user's locale (its messages stay in the user's language) with
    // the "C" locale's numbers.
    static locale_t CNumbersOf(locale_t user)
    {
        if (!user)
            return locale_t(nullptr);
        const locale_t mixed = newlocale(LC_NUMERIC_MASK, "C", user);
        if (!mixed)
            freelocale(user);
        return mixed;
    }

    locale_t m_c;
    locale_t m_before;
};

}  // namespace

bool TXlsxWriter::Write(const TXlWorkbook &workbook)
{
    if (!CheckSheetNames(workbook))
        return false;
    const TCNumbersOnThisThread cNumbers;
    try {
        // The library writes a new file beside the target by name; the
        // checked writer renames it over the target once it is complete.
        AtomicPathWriter file(m_fileName);
        if (!WriteBook(workbook, file))
            return false;
        file.commit();
    } catch (const Exception &e) {
        m_error = e.Message();
        return false;
    }
    return true;
}

bool TXlsxWriter::WriteBook(const TXlWorkbook &workbook, AtomicPathWriter &file)
{
    const QByteArray path = QFile::encodeName(file.path());
    // Cell data waits in the user's private temporary folder until closing.
    const QByteArray tempFolder = QFile::encodeName(TempFolder());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tempFolder.constData());
    errno = 0;
    std::unique_ptr<lxw_workbook, TWorkbookCloser> book(workbook_new_opt(path.constData(), &options));
    if (!book)
        return FailedToSave(errno, QStringLiteral("the file cannot be created"));
    lxw_format *textFormat = workbook_add_format(book.get());
    format_set_num_format(textFormat, "@");
    for (int i = 1; i <= workbook.Count(); ++i)
        if (!WriteSheet(book.get(), *workbook.Sheet(i), textFormat))
            return false;
    // The whole archive is written while closing: a full disk shows here,
    // with the system's reason still in errno.
    errno = 0;
    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR)
        return FailedToSave(errno, QString::fromUtf8(lxw_strerror(closed)));
    return true;
}

bool TXlsxWriter::FailedToSave(int systemError, const QString &libraryReason)
{
    const QString reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : libraryReason;
    m_error = QStringLiteral("Cannot save \"%1\": %2").arg(m_fileName, reason);
    return false;
}

bool TXlsxWriter::WriteSheet(lxw_workbook *book, const TXlWorksheet &sheet, lxw_format *textFormat)
{
    lxw_worksheet *out = workbook_add_worksheet(book, sheet.Name().toUtf8().constData());
    if (!out)
        return Failed(LXW_ERROR_SHEETNAME_ALREADY_USED);
    // Runs of neighbouring text columns share one column record.
    const std::vector<int> textColumns = sheet.TextColumns();
    for (size_t i = 0; i < textColumns.size();) {
        size_t j = i;
        while (j + 1 < textColumns.size() && textColumns[j + 1] == textColumns[j] + 1)
            ++j;
        const lxw_error error = worksheet_set_column(out, lxw_col_t(textColumns[i] - 1), lxw_col_t(textColumns[j] - 1),
                                                     LXW_DEF_COL_WIDTH, textFormat);
        if (error != LXW_NO_ERROR)
            return Failed(error);
        i = j + 1;
    }

    const TXlSheetStore &store = *sheet.m_store;
    std::string text;
    for (int r = 1; r <= store.UsedRows(); ++r) {
        const auto row = lxw_row_t(r - 1);
        for (const TXlSheetStore::TCell &cell : store.Row(r)) {
            const auto col = lxw_col_t(cell.Col - 1);
            const bool asText = store.IsTextColumn(cell.Col);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.Kind) {
            case TXlValue::xvNumber:
                error = asText ? worksheet_write_string(out, row, col, NumberText(cell.Number).c_str(), textFormat)
                               : worksheet_write_number(out, row, col, cell.Number, nullptr);
                break;
            case TXlValue::xvBoolean:
                error = asText ? worksheet_write_string(out, row, col, cell.Number != 0 ? "TRUE" : "FALSE", textFormat)
                               : worksheet_write_boolean(out, row, col, cell.Number != 0, nullptr);
                break;
            case TXlValue::xvText:
            case TXlValue::xvError:
                text = XlEncodeCellText(store.Texts().View(cell.Text));
                error = worksheet_write_string(out, row, col, text.c_str(), asText ? textFormat : nullptr);
                break;
            case TXlValue::xvEmpty:
                break;
            }
            if (error != LXW_NO_ERROR)
                return Failed(error);
        }
    }
    return true;
}
