#pragma once
// The table and group names of the data open in the data editors, which the
// design window's dialogs offer as choices.

#include "data/DataDefs.h"

#include <QStringList>

class TPageRegistry;

// The sorted, duplicate-free table or group names of that kind from every
// data editor that holds its data module in memory.
QStringList GetDataNames(const TPageRegistry &pages, TQDData tableType);
QStringList GetGroupNames(const TPageRegistry &pages, TQDData tableType);
