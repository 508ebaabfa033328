#include "fuzz/ExchangeDrivers.h"

#include "platform/XlsxWorkbook.h"

#include <QSet>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// What a cell means once written: the file keeps errors as texts and the
// cells of text columns as texts; numbers go out with 16 significant digits.
struct TWrittenValue {
    TXlValue::TKind Kind = TXlValue::xvEmpty;
    double Number = 0;
    QString Text;
};

TWrittenValue Written(const TXlValue &value, bool textColumn)
{
    if (value.Kind == TXlValue::xvError)
        return {TXlValue::xvText, 0, value.Text};
    if (!textColumn || value.Kind == TXlValue::xvText || value.Kind == TXlValue::xvEmpty)
        return {value.Kind, value.Number, value.Text};
    if (value.Kind == TXlValue::xvBoolean)
        return {TXlValue::xvText, 0, value.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.Number);
    return {TXlValue::xvText, 0, QString::fromLatin1(buffer, result.ptr - buffer)};
}

bool SameNumber(double a, double b)
{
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
    for (int i = 1; i <= first.Count(); ++i) {
        const TXlWorksheet &a = *first.Sheet(i);
        const TXlWorksheet &b = *second.Sheet(i);
        if (a.Name() != b.Name())
            throw RoundTripFailure("workbook: sheet " + std::to_string(i) + " is named differently after writing");
        if (a.TextColumns() != b.TextColumns())
            throw RoundTripFailure("workbook: the text columns of '" + a.Name().toStdString() + "' differ");
        if (a.UsedRows() != b.UsedRows() || a.UsedCols() != b.UsedCols())
            throw RoundTripFailure("workbook: the used range of '" + a.Name().toStdString() + "' differs");
        for (int row = 1; row <= a.UsedRows(); ++row) {
            const TXlArray x = a.Range(row, 1, row, a.UsedCols());
            const TXlArray y = b.Range(row, 1, row, b.UsedCols());
            for (int col = 1; col <= x.Cols(); ++col) {
                const TWrittenValue expected = Written(x.At(1, col), a.IsTextColumn(col));
                const TXlValue &got = y.At(1, col);
                const bool same = expected.Kind == got.Kind &&
                                  (expected.Kind == TXlValue::xvNumber ? SameNumber(expected.Number, got.Number)
                                                                       : expected.Number == got.Number) &&
                                  expected.Text == got.Text;
                if (!same)
                    throw RoundTripFailure("workbook: " + Where(a, row, col) + " reads back differently");
            }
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
        if (!TXlWorkbook::IsValidSheetName(name) || names.contains(name.toCaseFolded()))
            return false;
        names.insert(name.toCaseFolded());
    }
    return true;
}

}  // namespace

ReaderOutcome ReadXlsxWorkbook(const QByteArray &bytes)
{
    QString error;
    const std::unique_ptr<TXlWorkbook> first = TXlWorkbook::Open(SandboxFile(QStringLiteral("input.xlsx"), bytes), error);
    if (!first)
        return {true, error};
    if (!Writable(*first))
        return {};
    const QString copy = SandboxFile(QStringLiteral("written.xlsx"), QByteArray());
    if (!first->SaveAs(copy, error))
        throw RoundTripFailure("workbook: what was read cannot be written: " + error.toStdString());
    const std::unique_ptr<TXlWorkbook> second = TXlWorkbook::Open(copy, error);
    if (!second)
        throw RoundTripFailure("workbook: what was written does not read back: " + error.toStdString());
    ExpectSameValues(*first, *second);
    return {};
}
