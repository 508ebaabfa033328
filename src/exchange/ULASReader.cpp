#include "exchange/ULASReader.h"

TLASVar::TLASVar(const QString &line) : Name(line.trimmed()) {}

TLASColVar::TLASColVar(const QString &line) : TLASVar(line) { FieldName = QStringLiteral(" none"); }

TLASReader::TLASReader() = default;
TLASReader::~TLASReader() = default;

void TLASReader::SetFilename(const QString &fileName) { m_fileName = fileName; }

int TLASReader::InclColCount() const
{
    int count = 0;
    for (const auto &column : DataCols)
        count += column->Include ? 1 : 0;
    return count;
}

bool TLASReader::GetMinMaxVals(bool) { return false; }

int TLASReader::ExtractData(TLASRows &) { return 0; }

QString TLASReader::ErrorText(int) { return QStringLiteral("Unknown"); }

void TLASReader::Clear() {}
