#include "editor/ui/RowDateDlgs.h"

bool ShowGetRowsCntDlg(TGridOp op, int &StartRow, int &RowCnt)
{
    (void)op;
    (void)StartRow;
    (void)RowCnt;
    return false;
}

TdlgDate::TdlgDate(QWidget *parent) : QDialog(parent) {}

TdlgDate::~TdlgDate() = default;
