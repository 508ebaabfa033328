#include "platform/XlsxWorkbook.h"

#include <algorithm>

TXlValue TXlValue::FromNumber(double value) { return TXlValue{xvNumber, value, {}}; }
TXlValue TXlValue::FromText(const QString &text) { return TXlValue{xvText, 0, text}; }
TXlValue TXlValue::FromBoolean(bool value) { return TXlValue{xvBoolean, value ? 1.0 : 0.0, {}}; }
TXlValue TXlValue::FromError(const QString &code) { return TXlValue{xvError, 0, code}; }

TXlArray::TXlArray(int rows, int cols)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)), m_values(size_t(m_rows) * size_t(m_cols))
{
}

const TXlValue &TXlArray::At(int row, int col) const { return m_values[size_t(row - 1) * m_cols + (col - 1)]; }
TXlValue &TXlArray::At(int row, int col) { return m_values[size_t(row - 1) * m_cols + (col - 1)]; }

struct TXlWorksheet::TStore {};

TXlWorksheet::TXlWorksheet(const QString &name) : m_name(name), m_store(std::make_unique<TStore>()) {}
TXlWorksheet::~TXlWorksheet() = default;
int TXlWorksheet::UsedRows() const { return 0; }
int TXlWorksheet::UsedCols() const { return 0; }
TXlArray TXlWorksheet::UsedRange() const { return {}; }
const TXlValue &TXlWorksheet::Cell(int, int) const
{
    static const TXlValue empty;
    return empty;
}
void TXlWorksheet::SetCell(int, int, const TXlValue &) {}
TXlArray TXlWorksheet::Range(int, int, int, int) const { return {}; }
void TXlWorksheet::SetRange(int, int, const TXlArray &) {}
void TXlWorksheet::SetTextColumn(int) {}
bool TXlWorksheet::IsTextColumn(int) const { return false; }
void TXlWorksheet::SortBelowHeader(const std::vector<TSortKey> &) {}

TXlWorkbook::TXlWorkbook() = default;
TXlWorkbook::~TXlWorkbook() = default;

std::unique_ptr<TXlWorkbook> TXlWorkbook::Open(const QString &, QString &error, const TXlReadOptions &)
{
    error = QStringLiteral("not built yet");
    return nullptr;
}

bool TXlWorkbook::SaveAs(const QString &, QString &error) const
{
    error = QStringLiteral("not built yet");
    return false;
}

TXlWorksheet *TXlWorkbook::Sheet(int index) const
{
    return index >= 1 && index <= Count() ? m_sheets[size_t(index - 1)].get() : nullptr;
}

TXlWorksheet *TXlWorkbook::SheetByName(const QString &name) const
{
    for (const auto &sheet : m_sheets)
        if (sheet->Name().compare(name, Qt::CaseInsensitive) == 0)
            return sheet.get();
    return nullptr;
}

TXlWorksheet &TXlWorkbook::AddSheet(const QString &name)
{
    m_sheets.push_back(std::make_unique<TXlWorksheet>(name));
    return *m_sheets.back();
}

void TXlWorkbook::MoveSheet(int, int) {}
