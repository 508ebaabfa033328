#pragma once
// The AGS import's drivers: the two file readers and the import template.

#include "fuzz/ReaderDrivers.h"

ReaderOutcome ReadAgs3File(const QByteArray &bytes);           // detection, listing, every group
ReaderOutcome ReadAgs4File(const QByteArray &bytes);           // the same for AGS 4
ReaderOutcome ReadAgsImportTemplate(const QByteArray &bytes);  // parsed, written, parsed again
