#pragma once
// The design window: the editor of one log design, with its six stacked
// section surfaces (title page, two headers, body, two footers), tool bars,
// ruler, status bar and item list. It owns the edit controller, which owns
// the design; the surfaces are views of the design's items.

#include "shell/ui/DocumentWindow.h"

// Registers the window for the main window's vertical designer pages.
void RegisterDesignWindowPage();
