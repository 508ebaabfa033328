#include "platform/XlsxWriter.h"

#include "platform/Paths.h"
#include "platform/XlsxSheetStore.h"
#include "platform/XlsxText.h"
#include "platform/XlsxWorkbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <xlsxwriter.h>
#include <zip.h>

#include <locale.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

struct TZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
struct TZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// The cells a sheet's rows hold, as written.
qint64 WrittenCells(const TXlSheetStore &store)
{
    qint64 cells = 0;
    for (int r = 1; r <= store.UsedRows(); ++r)
        for (const TXlSheetStore::TCell &cell : store.Row(r)) {
            if (cell.Kind == TXlValue::xvEmpty)
                continue;
            // The library writes an empty text (an error without a code
            // among them) only as a formatted blank, that is in a text column.
            const bool noText = (cell.Kind == TXlValue::xvText || cell.Kind == TXlValue::xvError) &&
                                store.Texts().View(cell.Text).empty();
            cells += !noText || store.IsTextColumn(cell.Col);
        }
    return cells;
}

// What one part of the finished archive holds, read back whole (the archive
// checks each part's checksum at its end).
struct TPartCheck {
    bool Read = false;
    qint64 Cells = 0;    // cell elements ("<c "); markup only, as text has its '<' escaped
    bool Ended = false;  // the part ends with the worksheet's closing tag
};

TPartCheck ReadBackPart(zip_t *zip, zip_uint64_t index)
{
    TPartCheck check;
    std::unique_ptr<zip_file_t, TZipFileCloser> file(zip_fopen_index(zip, index, 0));
    if (!file)
        return check;
    static constexpr std::string_view kCell = "<c ";
    static constexpr std::string_view kEnd = "</worksheet>";
    std::vector<char> buffer(1 << 16);
    std::string carry;  // the end of the previous piece, for markers across pieces
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0)
            return check;
        if (got == 0)
            break;
        const std::string piece = carry + std::string(buffer.data(), size_t(got));
        for (size_t at = piece.find(kCell); at != std::string::npos; at = piece.find(kCell, at + 1))
            if (at + kCell.size() > carry.size())  // not counted with the previous piece
                ++check.Cells;
        carry = piece.substr(piece.size() - std::min(piece.size(), size_t(16)));
    }
    std::string_view tail(carry);
    while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back())))
        tail.remove_suffix(1);
    check.Ended = tail.ends_with(kEnd);
    check.Read = true;
    return check;
}

}  // namespace

TXlsxWriter::TXlsxWriter(const QString &fileName) : m_fileName(fileName)
{
}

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
    if (!textFormat)
        return Failed(LXW_ERROR_MEMORY_MALLOC_FAILED);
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
    return CheckWritten(workbook, file.path());
}

// The library keeps each sheet's rows in a temporary file until closing and
// never reports a failed write to it (a full folder, a file size limit): the
// sheet then goes into the archive cut or empty. So the finished archive is
// read back, every part whole, and each sheet must hold every cell written.
bool TXlsxWriter::CheckWritten(const TXlWorkbook &workbook, const QString &path)
{
    const auto damaged = [&](const QString &what) {
        return FailedToSave(0, QStringLiteral("the written workbook is incomplete (%1); the temporary folder "
                                              "may be full or a file size limit reached")
                                   .arg(what));
    };
    int zipError = 0;
    std::unique_ptr<zip_t, TZipCloser> zip(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!zip)
        return damaged(QStringLiteral("it is no readable archive"));
    const zip_int64_t parts = zip_get_num_entries(zip.get(), 0);
    int sheetsFound = 0;
    for (zip_int64_t i = 0; i < parts; ++i) {
        const char *name = zip_get_name(zip.get(), zip_uint64_t(i), 0);
        const QString part = name ? QString::fromUtf8(name) : QString();
        const TPartCheck check = ReadBackPart(zip.get(), zip_uint64_t(i));
        if (!check.Read)
            return damaged(QStringLiteral("the part %1 cannot be read back").arg(part));
        static const QRegularExpression sheetPart(QStringLiteral(R"(^xl/worksheets/sheet(\d+)\.xml$)"));
        const QRegularExpressionMatch sheet = sheetPart.match(part);
        if (!sheet.hasMatch())
            continue;
        const int number = sheet.captured(1).toInt();
        if (number < 1 || number > workbook.Count())
            return damaged(QStringLiteral("the part %1 belongs to no sheet").arg(part));
        const TXlWorksheet &written = *workbook.Sheet(number);
        const qint64 expected = WrittenCells(*written.m_store);
        if (!check.Ended || check.Cells != expected)
            return damaged(QStringLiteral("the sheet '%1' holds %2 of its %3 cells")
                               .arg(written.Name())
                               .arg(check.Cells)
                               .arg(expected));
        ++sheetsFound;
    }
    if (sheetsFound != workbook.Count())
        return damaged(QStringLiteral("%1 of its %2 sheets are in it").arg(sheetsFound).arg(workbook.Count()));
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
