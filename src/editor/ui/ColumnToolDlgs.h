#pragma once
// The column tools of the data editor, each a modal dialog over the cells of
// the active grid page: column math (with a constant or another column),
// filling the first column(s) with evenly spaced depths, filtering values to
// a minimum and a maximum, and smoothing with a moving average. Each entry
// answers whether the grid changed; the caller then marks it modified.

#include "data/DataDefs.h"
#include "editor/ColumnTools.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QSpinBox;
class TFloatEdit;
class TStringGrid;

// Column math; useConstant picks "&Constant..." over "C&olumn...". True when
// at least one row was computed.
bool ShowColMathDlg(TStringGrid &grid, bool useConstant);
// The fill dialog: Start and End in and out, Interval and Decimals out.
// True on OK.
bool ShowFillDepthDlg(double &Start, double &End, double &Interval, int &Decimals, const QString &columnName);
// The fill command: the dialog with start and end as defaults, then the first
// column (point-keyed kinds) or the first two columns (the rest) filled from
// the grid's current row down. True when the grid was filled.
bool FillDepthColumns(TStringGrid &grid, TQDData kind, double start, double end);
// True when the filter ran.
bool ShowFilterDlg(TStringGrid &grid);
// True when at least one row was averaged.
bool ShowSmoothDlg(TStringGrid &grid);
// Resampling at evenly spaced depths; True after OK.
bool ShowResampleDlg(TStringGrid &grid, TQDData kind);

// ===========================================================================
// The dialogs, for the entries above, the tests and the screenshot tool.
// Each is filled from the grid and the remembered choices before it runs.
// ===========================================================================
// "Column Math": one column combined with a constant or with a second column.
class TdlgColMath : public QDialog {
    Q_OBJECT
public:
    TdlgColMath(bool useConstant, QWidget *parent = nullptr);
    ~TdlgColMath() override;

    // Lists the grid's columns, selecting the current column for the first
    // operand and the result and (column mode) the one to its right for the
    // second; the operator, decimals and constant are the remembered ones.
    void Load(const TStringGrid &grid);
    // Asks to confirm the computation; closes with OK when the user agrees.
    void btnOkClick();
    // The computation chosen (valid after OK).
    TColumnMath Choice() const;
    bool UseConstant() const { return m_useConstant; }
    int HelpContext() const { return 200; }

    QComboBox *cmbCol1() const { return m_col1; }
    QComboBox *cmbOp() const { return m_op; }
    QComboBox *cmbCol2() const { return m_col2; }
    TFloatEdit *edtConstant() const { return m_constant; }
    QComboBox *cmbColOut() const { return m_colOut; }
    QSpinBox *edtDecimals() const { return m_decimals; }

private:
    QString Question() const;

    bool m_useConstant;
    QComboBox *m_col1 = nullptr;
    QComboBox *m_op = nullptr;
    QComboBox *m_col2 = nullptr;
    TFloatEdit *m_constant = nullptr;
    QComboBox *m_colOut = nullptr;
    QSpinBox *m_decimals = nullptr;
};

// "Fill Depth Column": the start, end, interval and decimals of a fill.
class TdlgFillDepth : public QDialog {
    Q_OBJECT
public:
    explicit TdlgFillDepth(QWidget *parent = nullptr);
    ~TdlgFillDepth() override;

    // The caption and help follow the column name ("Depth" or "Interval").
    void Load(const TDepthFill &fill, const QString &columnName);
    // Refuses equal ends and an unusable interval; otherwise closes with OK.
    void btnOkClick();
    // The fill chosen (valid after OK); the interval as its size.
    TDepthFill Fill() const;
    int HelpContext() const { return m_helpContext; }

    TFloatEdit *edtStart() const { return m_start; }
    TFloatEdit *edtEnd() const { return m_end; }
    TFloatEdit *edtInterval() const { return m_interval; }
    QSpinBox *edtDecimal() const { return m_decimals; }

private:
    TFloatEdit *m_start = nullptr;
    TFloatEdit *m_end = nullptr;
    TFloatEdit *m_interval = nullptr;
    QSpinBox *m_decimals = nullptr;
    int m_helpContext = 113;
};

// "Filter Values": a minimum and a maximum for the values of one column.
class TdlgFilter : public QDialog {
    Q_OBJECT
public:
    explicit TdlgFilter(QWidget *parent = nullptr);
    ~TdlgFilter() override;

    // Lists the columns selecting the current one; the limits are the
    // remembered ones.
    void Load(const TStringGrid &grid);
    // Refuses no limit at all, a limit that is no number and a minimum at or
    // above the maximum; otherwise closes with OK.
    void btnOkClick();
    int Column() const;
    // The limits chosen, each with the text its edit shows.
    TFilterLimit Low() const;
    TFilterLimit High() const;
    int HelpContext() const { return 115; }

    QComboBox *cmbCol() const { return m_col; }
    QCheckBox *cbxLow() const { return m_useLow; }
    TFloatEdit *edtLow() const { return m_low; }
    QCheckBox *cbxHigh() const { return m_useHigh; }
    TFloatEdit *edtHigh() const { return m_high; }

private:
    // Each limit edit is usable only while its box is ticked.
    void EnableLimits();

    QComboBox *m_col = nullptr;
    QCheckBox *m_useLow = nullptr;
    TFloatEdit *m_low = nullptr;
    QCheckBox *m_useHigh = nullptr;
    TFloatEdit *m_high = nullptr;
};

// "Smooth Curve Data": a moving average of one column into another.
class TdlgSmooth : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSmooth(QWidget *parent = nullptr);
    ~TdlgSmooth() override;

    // Both column lists select the current column; filter size 3.
    void Load(const TStringGrid &grid);
    // Smooths the grid with the choices; true when a row was averaged.
    bool Smooth(TStringGrid &grid) const;
    int HelpContext() const { return 244; }

    QComboBox *cmbCol() const { return m_col; }
    QComboBox *cmbFilter() const { return m_filter; }
    QComboBox *cmbOut() const { return m_out; }
    QSpinBox *edtDecimals() const { return m_decimals; }

private:
    QComboBox *m_col = nullptr;
    QComboBox *m_filter = nullptr;
    QComboBox *m_out = nullptr;
    QSpinBox *m_decimals = nullptr;
};
