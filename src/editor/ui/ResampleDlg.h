#pragma once
// "Resample Data": the start depth, interval, decimals and method with which
// the data editor resamples the active grid page (ShowResampleDlg).

#include "editor/Resample.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;
class TFloatEdit;
class TStringGrid;

class TdlgResample : public QDialog {
    Q_OBJECT
public:
    // isInterval: the page keeps tops and bases (IntervalDataTypes).
    TdlgResample(const TStringGrid &grid, bool isInterval, QWidget *parent = nullptr);
    ~TdlgResample() override;

    // Proposes the grid's first depth, the step to its second one, 2 decimals
    // and interpolation.
    void Load();
    // Refuses fields that are no number and an interval that cannot step
    // over the data; otherwise closes with OK.
    void btnOkClick();
    // The choice made (valid after OK).
    TResampleChoice Choice() const;
    int HelpContext() const { return 208; }

    TFloatEdit *edtStart() const { return m_start; }
    TFloatEdit *edtInterval() const { return m_interval; }
    QSpinBox *edtDecimals() const { return m_decimals; }
    QRadioButton *rbInterpolate() const { return m_interpolate; }
    QRadioButton *rbClosest() const { return m_closest; }

private:
    const TStringGrid &m_grid;
    bool m_isInterval;
    TFloatEdit *m_start = nullptr;
    TFloatEdit *m_interval = nullptr;
    QSpinBox *m_decimals = nullptr;
    QRadioButton *m_interpolate = nullptr;
    QRadioButton *m_closest = nullptr;
};
