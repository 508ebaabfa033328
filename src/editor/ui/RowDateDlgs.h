#pragma once
// The rows dialog (how many rows to append, insert or delete, and where, or
// which row to go to) and the date dialog of the data editor's date cells.

#include "platform/Compat.h"

#include <QDialog>

enum TGridOp { goAppend, goInsert, goDelete, goGoTo };

// True on OK, with StartRow and RowCnt taken from the dialog.
bool ShowGetRowsCntDlg(TGridOp op, int &StartRow, int &RowCnt);

// "Select Date": one date and time.
class TdlgDate : public QDialog {
    Q_OBJECT
public:
    explicit TdlgDate(QWidget *parent = nullptr);
    ~TdlgDate() override;

    TDateTime Date() const { return m_date; }
    void SetDate(TDateTime value) { m_date = value; }

private:
    TDateTime m_date = 0;
};
