#pragma once
// The main window's icons: one per page kind (tabs, the Windows menu, the
// placeholder pages) and one for the project tree's sections, drawn as
// vectors so they stay sharp at any scale.

#include "shell/PageRegistry.h"

#include <QIcon>

QIcon PageKindIcon(TPage kind);
// A folder for section headings, a library for the system files.
enum class TTreeIcon { Section, DataFile, Template, Batch, OldData, Design, CompiledLog, Library, Borehole };
QIcon TreeIcon(TTreeIcon kind);
