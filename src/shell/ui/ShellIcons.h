#pragma once
// The main window's icons: one per page kind (tabs, the Windows menu, the
// placeholder pages) and one for the project tree's sections, drawn as
// vectors so they stay sharp at any scale.

#include "shell/PageRegistry.h"

#include <QIcon>

enum class TQuendalIcon;

// The page kind's picture of the program's image list, or a drawn one when
// the pictures are not installed.
QIcon PageKindIcon(TPage kind);
QIcon DrawnPageKindIcon(TPage kind);
// A section heading's picture of the program, or a drawn folder.
QIcon SectionIcon(TQuendalIcon section);
// Drawn pictures of the tree's entries (and a folder for headings).
enum class TTreeIcon { Section, DataFile, Template, Batch, OldData, Design, CompiledLog, Library, Borehole };
QIcon TreeIcon(TTreeIcon kind);
