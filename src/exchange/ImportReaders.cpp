#include "exchange/ImportReaders.h"

#include "platform/XlsxWorkbook.h"

QString XlCellText(const TXlValue &value) { return value.Text; }

TInputBlock::TInputBlock() = default;
TInputBlock::~TInputBlock() = default;
void TInputBlock::Clear() {}
void TInputBlock::SetCapacity(int value) { m_capacity = value; }
void TInputBlock::SetLineCount(int value) { m_lineCount = value; }
void TInputBlock::SetLineWidth(int value) { m_lineWidth = value; }
void TInputBlock::AddDelimString(const QString &, QChar) {}
void TInputBlock::AddVarArray(const TXlArray &) {}
int TInputBlock::ColumnByName(const QString &) const { return -1; }
const QString &TInputBlock::Cell(int, int) const
{
    static const QString empty;
    return empty;
}
void TInputBlock::SetCell(int, int, const QString &) {}

TCustomReader::TCustomReader() : m_block(std::make_unique<TInputBlock>()) {}
TCustomReader::~TCustomReader() = default;
void TCustomReader::SetFilename(const QString &Value) { m_filename = Value; }
void TCustomReader::OpenFile() {}
void TCustomReader::CloseFile() {}
bool TCustomReader::NextBlock() { return false; }
void TCustomReader::GetAvailableBlocks() {}
void TCustomReader::ClearExpectedBlocks() {}
bool TCustomReader::TestDelimiter(QChar &) { return true; }
std::unique_ptr<TInputBlock> TCustomReader::CreateBlock() { return std::make_unique<TInputBlock>(); }
void TCustomReader::InitExpectedBlocks() {}

TCustomASCIIReader::TCustomASCIIReader() = default;
void TCustomASCIIReader::OpenFile() {}
bool TCustomASCIIReader::ReadLine(QString &) { return false; }

TASCIIReader::TASCIIReader() = default;
void TASCIIReader::FirstBlock() {}
bool TASCIIReader::NextBlock() { return false; }
void TASCIIReader::GetAvailableBlocks() {}
bool TASCIIReader::FindBlock(const QString &) { return false; }
bool TASCIIReader::TestDelimiter(QChar &) { return false; }

TDBFReadr::TDBFReadr() = default;
void TDBFReadr::SetFilename(const QString &Value) { TCustomReader::SetFilename(Value); }
void TDBFReadr::OpenFile() {}
void TDBFReadr::CloseFile() {}
void TDBFReadr::FirstBlock() {}
bool TDBFReadr::NextBlock() { return false; }
void TDBFReadr::GetAvailableBlocks() {}
bool TDBFReadr::FindBlock(const QString &) { return false; }

TExcelReader::TExcelReader() = default;
TExcelReader::~TExcelReader() = default;
void TExcelReader::OpenFile() {}
void TExcelReader::CloseFile() {}
void TExcelReader::FirstBlock() {}
bool TExcelReader::NextBlock() { return false; }
void TExcelReader::GetAvailableBlocks() {}
bool TExcelReader::FindBlock(const QString &) { return false; }
void TExcelReader::ShowExcel() {}
