#pragma once
// The design editor's "Alignment Snap Margin" dialog and its modeless
// "Shift" dialog.

#include "design/ldTypes.h"

#include <QDialog>
#include <QString>

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class TldController;

// "Alignment Snap Margin": the gap the snap alignment commands leave, in the
// current unit, with the unit's label ("in" or "cm") beside it.
class TSnapMarginFrm : public QDialog {
    Q_OBJECT
public:
    TSnapMarginFrm(double margin, const QString &unitLabel, QWidget *parent = nullptr);
    ~TSnapMarginFrm() override;

    double Margin() const;

    QLabel *UnitsLbl = nullptr;
    QDoubleSpinBox *SnapMarginEd = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// The edited margin on OK, the given one otherwise (current unit).
double ShowSnapMarginFrm(double margin, const QString &unitLabel);

// "Shift": moves the items of one section, or the selected items, by a typed
// distance in the current unit (screen pixels at zoom 1). Every Apply is one
// undoable change of the design and moves again by the same distance.
//
// The dialog is a tool window of the design window that owns the controller,
// so it closes with that window and never acts on a controller that is gone.
// It neither repaints the window nor sets its modified state; OnApplied tells
// the window that the design changed (after each Apply that moved items).
class TShiftDesignFrm : public QDialog {
    Q_OBJECT
public:
    TShiftDesignFrm(TLocId section, bool selected, TldController &controller, QWidget *designWindow);
    ~TShiftDesignFrm() override;

    void ApplyBtnClick();
    void DeadSpaceBtnClick();
    void CloseBtnClick();

    TldController &cntr;
    TLocId pane;
    bool Selected;
    std::function<void()> OnApplied;

    QDoubleSpinBox *HorzEd = nullptr;
    QWidget *VertPnl = nullptr;
    QDoubleSpinBox *VertEd = nullptr;
    QPushButton *DeadSpaceBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

private:
    // Moves the items the dialog works on; nothing for a zero offset or
    // when there is nothing to move.
    void Shift(TPoint offset);
};

// Shows a new Shift dialog for the section (the selected items, or all of the
// section's) and returns at once. The dialog belongs to designWindow (the
// window owning the controller), closes with it and frees itself when
// closed. onApplied runs after every Apply that moved items: the window sets
// its modified state there.
TShiftDesignFrm *ShowShiftDesignFrm(TLocId section, bool selected, TldController &controller, QWidget *designWindow,
                                    std::function<void()> onApplied = {});
