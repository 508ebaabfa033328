#pragma once
// The exchange readers' drivers, each in its own file.

#include "fuzz/ReaderDrivers.h"

ReaderOutcome ReadLasFile(const QByteArray &bytes);       // read, write, read again
ReaderOutcome ReadDbaseTable(const QByteArray &bytes);    // the block reader and the viewer's walk
ReaderOutcome ReadTextBlocks(const QByteArray &bytes);    // tagged and delimited text blocks
ReaderOutcome ReadXlsxWorkbook(const QByteArray &bytes);  // workbook read, written, read again
