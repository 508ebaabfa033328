/*
 * Opens the bytes as a workbook, saves it, opens the copy and demands that both hold the same
 * sheets and cells. ReadXlsxWorkbook does this for a whole file; ReadXlsxWorkbookParts first cuts
 * its input into three XML parts, packs them with a fixed frame into a zip and passes that on. The
 * comparison is by value and not by bytes: Written foretells how a cell looks after saving, and
 * ExpectSameValues holds the second workbook against that. Files go through SandboxFile, so both
 * drivers need a run started by RunReader.
 */
#include "fuzz/ExchangeDrivers.h"

#include "platform/XlsxWorkbook.h"

#include <QSet>

#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a cell means once written: the file keeps errors as texts and the
// cells of text columns as texts; numbers go out with 16 significant digits.
struct TWrittenValue {
    TXlValue::TKind Kind = TXlValue::xvEmpty;
    double Number = 0;
    QString Text;
};

// Has to follow what saving does to a cell, or good files fail the comparison. The order of the
// tests matters: an error turns into text in every column, so it is settled before the column is
// looked at, and an empty cell stays empty even in a text column.
TWrittenValue Written(const TXlValue &value, bool textColumn)
{
    if (value.Kind == TXlValue::xvError)
        return {TXlValue::xvText, 0, value.Text};
    if (!textColumn || value.Kind == TXlValue::xvText || value.Kind == TXlValue::xvEmpty)
        return {value.Kind, value.Number, value.Text};
    // Settled before the number case: a Boolean is held in Number too and would otherwise be
    // expected as digits.
    if (value.Kind == TXlValue::xvBoolean)
        return {TXlValue::xvText, 0, value.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    // Without a format, to_chars gives the shortest text that reads back as the same double, 0.1
    // as "0.1". That takes at most 24 characters, so the buffer is large enough. No ending zero is
    // written, hence the explicit length.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.Number);
    return {TXlValue::xvText, 0, QString::fromLatin1(buffer, result.ptr - buffer)};
}

bool SameNumber(double a, double b)
{
    // Rounding to 16 digits moves a number by up to about 5e-16 of its size, so equality would be
    // too strict. The limit is 1e-15 of the larger magnitude: around 1000, a difference of 1e-12
    // passes. Near zero that product can underflow to 0, and the second test then still lets
    // neighbouring denormals pass.
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= scale * 1e-15 || std::fabs(a - b) <= std::numeric_limits<double>::denorm_min();
}

std::string Where(const TXlWorksheet &sheet, int row, int col)
{
    return "sheet '" + sheet.Name().toStdString() + "' cell " + std::to_string(row) + "," + std::to_string(col);
}

void ExpectSameValues(const TXlWorkbook &first, const TXlWorkbook &second)
{
    if (first.Count() != second.Count())
        throw RoundTripFailure("workbook: the sheets differ in number after writing");
    // Sheets are numbered from 1. The equal counts checked above are what allows both Sheet(i) to
    // be dereferenced.
    for (int i = 1; i <= first.Count(); ++i) {
        const TXlWorksheet &a = *first.Sheet(i);
        const TXlWorksheet &b = *second.Sheet(i);
        if (a.Name() != b.Name())
            throw RoundTripFailure("workbook: sheet " + std::to_string(i) + " is named differently after writing");
        if (a.TextColumns() != b.TextColumns())
            throw RoundTripFailure("workbook: the text columns of '" + a.Name().toStdString() + "' differ");
        if (a.UsedRows() != b.UsedRows() || a.UsedCols() != b.UsedCols())
            throw RoundTripFailure("workbook: the used range of '" + a.Name().toStdString() + "' differs");
        // Cell by cell as held, never as blocks: a sheet may have a cell at
        // its far corner.
        struct TPlaced {
            int Row, Col;
            TXlValue Value;
        };
        std::vector<TPlaced> expected;
        std::vector<TPlaced> got;
        // Both walks are collected first and then compared by position, so ForEachCell has to
        // visit equal sheets in the same order. A cell that moved shows as a differing row or
        // column.
        a.ForEachCell([&](int row, int col, const TXlValue &value) { expected.push_back({row, col, value}); });
        b.ForEachCell([&](int row, int col, const TXlValue &value) { got.push_back({row, col, value}); });
        if (expected.size() != got.size())
            throw RoundTripFailure("workbook: the sheet '" + a.Name().toStdString() +
                                   "' holds another number of cells");
        for (size_t i = 0; i < expected.size(); ++i) {
            const TPlaced &x = expected[i];
            const TPlaced &y = got[i];
            // Only the first workbook's value is converted, as the second has already been through
            // a save. The first sheet's text columns serve for both, having been found equal
            // above.
            const TWrittenValue written = Written(x.Value, a.IsTextColumn(x.Col));
            // Only numbers get a tolerance. For the other kinds Number must match exactly, and it
            // is 0 in the texts that Written makes from errors, Booleans and numbers.
            const bool same = x.Row == y.Row && x.Col == y.Col && written.Kind == y.Value.Kind &&
                              (written.Kind == TXlValue::xvNumber ? SameNumber(written.Number, y.Value.Number)
                                                                  : written.Number == y.Value.Number) &&
                              written.Text == y.Value.Text;
            if (!same)
                throw RoundTripFailure("workbook: " + Where(a, x.Row, x.Col) + " reads back differently");
        }
    }
}

// A file may carry sheet names that no spreadsheet writes (too long, with
// forbidden characters, twice the same): such a workbook reads, but writing
// it is refused, so there is no second reading to compare.
bool Writable(const TXlWorkbook &workbook)
{
    QSet<QString> names;
    for (int i = 1; i <= workbook.Count(); ++i) {
        const QString &name = workbook.Sheet(i)->Name();
        // Names are compared with case folded, so "Data" and "DATA" count as the same name twice.
        if (!TXlWorkbook::IsValidSheetName(name) || names.contains(name.toCaseFolded()))
            return false;
        names.insert(name.toCaseFolded());
    }
    return true;
}

// The fixed frame of a one-sheet workbook whose worksheet, shared texts and
// styles are the fuzzed parts.
constexpr char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
constexpr char kPackageRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// The sheet's r:id refers to rId1 in kWorkbookRels; the two have to change together or the sheet
// loses its part.
constexpr char kWorkbook[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                             R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                             R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Targets are relative to the xl folder: worksheets/sheet1.xml is the entry
// xl/worksheets/sheet1.xml. The entry names given to StoredZip have to match these paths.
constexpr char kWorkbookRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// The line between the fuzzed parts: worksheet, shared texts, styles. A part
// left out is empty, as an optional part that a workbook does not need.
constexpr char kPartSeparator[] = "\n%%\n";

// Gives exactly count parts, cutting at the first count - 1 separators; a later separator stays
// inside the last part. With a count of 3, "A\n%%\nB" gives A, B and an empty part, and input
// without a separator is all worksheet.
std::vector<QByteArray> SplitParts(const QByteArray &bytes, int count)
{
    std::vector<QByteArray> parts;
    qsizetype from = 0;
    while (int(parts.size()) < count - 1) {
        const qsizetype at = bytes.indexOf(kPartSeparator, from);
        if (at < 0)
            break;
        parts.push_back(bytes.mid(from, at - from));
        // sizeof counts the ending zero, so 5 - 1 steps over the separator's four bytes.
        from = at + qsizetype(sizeof kPartSeparator - 1);
    }
    parts.push_back(bytes.mid(from));
    parts.resize(size_t(count));
    return parts;
}

// The entries packed into a zip in memory, stored as they are: the fuzzed
// bytes reach the XML readers unchanged.
QByteArray StoredZip(const std::vector<std::pair<const char *, QByteArray>> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *archive = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!archive)
        throw std::runtime_error("cannot make a zip in memory");
    // A successful zip_close gives up the archive's own reference to the source. This extra one
    // keeps the buffer alive so that the packed bytes can be read, and the zip_source_free near
    // the end drops it.
    zip_source_keep(archive);
    zip_t *zip = zip_open_from_source(archive, ZIP_TRUNCATE, &error);
    bool packed = zip != nullptr;
    for (size_t i = 0; packed && i < entries.size(); ++i) {
        const QByteArray &content = entries[i].second;
        // The last argument 0 leaves the data with the caller. libzip reads it only when the
        // archive is closed, so entries must stay alive and unchanged until then.
        zip_source_t *source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entries[i].first, source, 0) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so it is released here.
            // Freeing null does nothing, which covers a source that could not be made.
            zip_source_free(source);
            packed = false;
        } else {
            packed = zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
        }
    }
    // The archive is written here and not while entries are added. After an earlier failure the
    // close is skipped, and after a failed close the handle is still open; both cases end in
    // zip_discard.
    packed = packed && zip_close(zip) == 0;
    if (!packed && zip)
        zip_discard(zip);
    QByteArray bytes;
    if (packed && zip_source_open(archive) == 0) {
        // Seeking to the end gives the size, which the array needs before the bytes can be read
        // into it.
        zip_source_seek(archive, 0, SEEK_END);
        bytes.resize(qsizetype(zip_source_tell(archive)));
        zip_source_seek(archive, 0, SEEK_SET);
        packed = zip_source_read(archive, bytes.data(), zip_uint64_t(bytes.size())) == bytes.size();
        zip_source_close(archive);
    }
    zip_source_free(archive);
    if (!packed)
        throw std::runtime_error("cannot pack the workbook's parts");
    return bytes;
}

}  // namespace

ReaderOutcome ReadXlsxWorkbookParts(const QByteArray &bytes)
{
    const std::vector<QByteArray> parts = SplitParts(bytes, 3);
    // Empty parts are packed as well, so each part named in the content types and relationships
    // has its entry.
    return ReadXlsxWorkbook(StoredZip({
        {"[Content_Types].xml", QByteArray(kContentTypes)},
        {"_rels/.rels", QByteArray(kPackageRels)},
        {"xl/workbook.xml", QByteArray(kWorkbook)},
        {"xl/_rels/workbook.xml.rels", QByteArray(kWorkbookRels)},
        {"xl/worksheets/sheet1.xml", parts[0]},
        {"xl/sharedStrings.xml", parts[1]},
        {"xl/styles.xml", parts[2]},
    }));
}

ReaderOutcome ReadXlsxWorkbook(const QByteArray &bytes)
{
    QString error;
    const std::unique_ptr<TXlWorkbook> first =
        TXlWorkbook::Open(SandboxFile(QStringLiteral("input.xlsx"), bytes), error);
    if (!first)
        return {true, error};
    // Counts as read and not as refused. Writable has to turn away every name that SaveAs would,
    // because a failing SaveAs below is reported as a round-trip failure.
    if (!Writable(*first))
        return {};
    // The empty file only serves to get a path in the sandbox; SaveAs then writes the workbook
    // there.
    const QString copy = SandboxFile(QStringLiteral("written.xlsx"), QByteArray());
    if (!first->SaveAs(copy, error))
        throw RoundTripFailure("workbook: what was read cannot be written: " + error.toStdString());
    const std::unique_ptr<TXlWorkbook> second = TXlWorkbook::Open(copy, error);
    if (!second)
        throw RoundTripFailure("workbook: what was written does not read back: " + error.toStdString());
    ExpectSameValues(*first, *second);
    return {};
}
