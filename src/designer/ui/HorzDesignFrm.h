#pragma once
// The horizontal designer page: an empty page with "File" and "Edit" buttons.

// Registers the page's window for the main window.
void RegisterHorzDesignerPage();
