#include "exchange/FastDBFWriter.h"

QString TDbfField::FieldTypeDesc() const { return {}; }

TDbfReader::TDbfReader() = default;
TDbfReader::~TDbfReader() = default;
void TDbfReader::SetFilename(const QString &name) { fFileName = name; }
void TDbfReader::Open() {}
void TDbfReader::Close() {}
void TDbfReader::First() {}
void TDbfReader::Last() {}
void TDbfReader::Next() {}
void TDbfReader::Prior() {}
void TDbfReader::Go(int) {}
bool TDbfReader::Deleted() const { return false; }
QByteArray TDbfReader::AsString(int) const { return {}; }
bool TDbfReader::GetField(const QByteArray &, QByteArray &) const { return false; }
void TDbfReader::ConvertDate(QByteArray &) {}
void TDbfReader::ConvertLogical(QByteArray &) {}
void TDbfReader::ConvertNumeric(QByteArray &) {}
