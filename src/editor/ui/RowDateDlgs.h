#pragma once
// The rows dialog (how many rows to append, insert or delete, and where, or
// which row to go to) and the date dialog of the data editor's date cells.

#include "platform/Compat.h"

#include <QDialog>

class QDateTimeEdit;
class QLabel;
class QSpinBox;

enum TGridOp { goAppend, goInsert, goDelete, goGoTo };

// True on OK, with StartRow and RowCnt taken from the dialog; Cancel leaves
// both as they were.
bool ShowGetRowsCntDlg(TGridOp op, int &StartRow, int &RowCnt);

// The rows dialog; its texts follow the operation (SetPersonality).
class TdlgGetRowsCnt : public QDialog {
    Q_OBJECT
public:
    explicit TdlgGetRowsCnt(QWidget *parent = nullptr);
    ~TdlgGetRowsCnt() override;

    // Caption and labels of the operation; append and go-to hide the start row.
    void SetPersonality(TGridOp op);

    QLabel *lblStartRow() const { return m_startLabel; }
    QSpinBox *edtStartRow() const { return m_start; }
    QLabel *lblRowCnt() const { return m_countLabel; }
    QSpinBox *edtRowCnt() const { return m_count; }

private:
    QLabel *m_startLabel = nullptr;
    QSpinBox *m_start = nullptr;
    QLabel *m_countLabel = nullptr;
    QSpinBox *m_count = nullptr;
};

// "Select Date": one date and time, shown in the user's short date and long
// time format.
class TdlgDate : public QDialog {
    Q_OBJECT
public:
    explicit TdlgDate(QWidget *parent = nullptr);
    ~TdlgDate() override;

    // The picker's value; set before showing, read after OK.
    TDateTime Date() const;
    void SetDate(TDateTime value);

    QDateTimeEdit *edtDate() const { return m_date; }

private:
    QDateTimeEdit *m_date = nullptr;
};

// The Qt display form of the user's date-time format "c" (short date, then
// long time) of the settings.
QString QtDateTimeFormat(const TFormatSettings &settings);
