#include "editor/ui/ColumnToolDlgs.h"

bool ShowColMathDlg(TStringGrid &, bool) { return false; }
bool ShowFillDepthDlg(double &, double &, double &, int &, const QString &) { return false; }
bool FillDepthColumns(TStringGrid &, TQDData, double, double) { return false; }
bool ShowFilterDlg(TStringGrid &) { return false; }
bool ShowSmoothDlg(TStringGrid &) { return false; }
bool ShowResampleDlg(TStringGrid &, TQDData) { return false; }
