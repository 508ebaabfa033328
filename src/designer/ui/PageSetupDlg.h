#pragma once
// The "Page Setup" dialog: page width and length and the unit of the
// program, shared by the design window, the log settings and the log viewer.

// Both sizes in thousandths of an inch. On OK the new size is written back,
// the unit setting follows the dialog's choice, and true is returned.
bool ShowPageSetupDlg(int &PageWidth, int &PageHeight);
