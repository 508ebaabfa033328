#pragma once
// The exchange readers' drivers, each in its own file.

#include "fuzz/ReaderDrivers.h"

ReaderOutcome ReadLasFile(const QByteArray &bytes);       // read, write, read again
ReaderOutcome ReadDbaseTable(const QByteArray &bytes);    // the block reader and the viewer's walk
ReaderOutcome ReadTextBlocks(const QByteArray &bytes);    // tagged and delimited text blocks
ReaderOutcome ReadXlsxWorkbook(const QByteArray &bytes);  // workbook read, written, read again
// The same for the worksheet, shared texts and styles parts of a valid
// workbook, given one after the other with a "%%" line between them.
ReaderOutcome ReadXlsxWorkbookParts(const QByteArray &bytes);
