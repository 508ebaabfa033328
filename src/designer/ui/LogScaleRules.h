#pragma once
// The logarithmic scale rules of the graph-column dialogs: with a logarithmic
// scale the maximum is read-only and always a whole number of decades above
// the minimum, the up/down button adds or removes a decade, and a minimum of
// 0 or less becomes 1.

#include <QObject>
#include <QWidget>

class QDoubleSpinBox;
class QToolButton;

// The maximum that lies a whole number of decades from the minimum (> 0):
// c = Round(log10(m) - log10(minimum)) with m the maximum, or 1 when the
// maximum is 0 or less; a c of 0 counts as 1; the result is minimum x 10^c
// (divided for a negative c), by repeated multiplication or division.
// A minimum of 0 or less, or a result that is not a finite number, gives the
// maximum back unchanged (the callers replace such a minimum by 1 first).
double SnapLogMaximum(double minimum, double maximum);

// The small up/down button beside a maximum edit.
class TCyclesButton : public QWidget {
    Q_OBJECT
public:
    explicit TCyclesButton(QWidget *parent = nullptr);
    QToolButton *UpBtn = nullptr;
    QToolButton *DownBtn = nullptr;

signals:
    void Up();
    void Down();
};

// Binds a minimum edit, a maximum edit and a cycles button to the rules.
class TLogScaleRules : public QObject {
    Q_OBJECT
public:
    TLogScaleRules(QDoubleSpinBox *minEdit, QDoubleSpinBox *maxEdit, TCyclesButton *cycles, QObject *parent);

    // Switches the rules on or off (the dialog's update routine): the button
    // shows and the maximum is read-only exactly when logarithmic; when
    // logarithmic a minimum of 0 or less becomes 1 and the maximum is snapped.
    // showButton false leaves the button's visibility as it is.
    void Apply(bool logarithmic, bool showButton = true);
    bool Logarithmic() const { return m_logarithmic; }
    // While loading, a change of the minimum snaps nothing.
    void SetLoading(bool loading) { m_loading = loading; }

    // A change of the minimum (bound to the edit): when logarithmic and the
    // minimum is above 0, the maximum is snapped to it; a maximum of 0 or
    // less stays as it is.
    void MinimumChanged();
    // Leaving the minimum edit (bound to it): when logarithmic, a minimum of
    // 0 or less becomes 1, then the maximum is snapped as on a change.
    void MinimumLeft();
    // The cycles button: a decade more or less.
    void CycleUp();
    void CycleDown();

private:
    void SnapMaximum();

    QDoubleSpinBox *m_min;
    QDoubleSpinBox *m_max;
    TCyclesButton *m_cycles;
    bool m_logarithmic = false;
    bool m_loading = false;
};
