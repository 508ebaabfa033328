#pragma once
// The number edit of the dialogs: it keeps as many decimals as the value
// needs (up to its decimals) but shows only those that count, so 150 reads
// "150" and 0.125 reads "0.125", never "150.000000000".

#include <QDoubleSpinBox>

class TDecimalEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TDecimalEdit(QWidget *parent = nullptr, int decimals = 9);

    QString textFromValue(double value) const override;
};

// The spin box's text of a value without the zeros that end its decimals
// (and without the decimal point when none is left).
QString TrimmedDecimals(const QString &text, QChar decimalPoint);
