#include "platform/XlsxWriter.h"

#include "platform/XlsxSheetStore.h"
#include "platform/XlsxText.h"
#include "platform/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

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

bool TXlsxWriter::Write(const TXlWorkbook &workbook)
{
    if (!CheckSheetNames(workbook))
        return false;
    // Written beside the target and renamed over it when complete, so a
    // failed write leaves any earlier file of that name as it was.
    QTemporaryFile partial(m_fileName + QStringLiteral(".XXXXXX"));
    if (!partial.open()) {
        m_error = QStringLiteral("The workbook '%1' could not be written: %2.").arg(m_fileName, partial.errorString());
        return false;
    }
    partial.close();
    const QByteArray path = QFile::encodeName(partial.fileName());
    const QByteArray tempFolder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tempFolder.constData());
    std::unique_ptr<lxw_workbook, TWorkbookCloser> book(workbook_new_opt(path.constData(), &options));
    if (!book) {
        m_error = QStringLiteral("The workbook '%1' could not be written: the file cannot be created.").arg(m_fileName);
        return false;
    }
    lxw_format *textFormat = workbook_add_format(book.get());
    format_set_num_format(textFormat, "@");
    for (int i = 1; i <= workbook.Count(); ++i)
        if (!WriteSheet(book.get(), *workbook.Sheet(i), textFormat))
            return false;
    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR)
        return Failed(closed);
    if (::rename(path.constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        m_error = QStringLiteral("The workbook '%1' could not be written: %2.")
                      .arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    partial.setAutoRemove(false);
    // The temporary file was private; the workbook gets a new file's rights.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(m_fileName).constData(), 0666 & ~mask);
    return true;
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
    for (size_t r = 0; r < store.Rows().size(); ++r) {
        const auto row = lxw_row_t(r);
        for (const TXlSheetStore::TCell &cell : store.Rows()[r]) {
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
