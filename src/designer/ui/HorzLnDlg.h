#pragma once
// "Horizontal Body Line": the column of lines drawn across at the depths of
// a table or at a regular depth interval: its table, edges, pen and interval.

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class TLineSampleButton;
class TPositionEdits;
class TldHorzLine;

class THorzLnDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THorzLnDlg(TldHorzLine &item, QWidget *parent = nullptr);

    QLineEdit *NameEd = nullptr;
    TPositionEdits *Position = nullptr;
    TLineSampleButton *LineBtn = nullptr;
    QCheckBox *AutoIntervalCb = nullptr;
    QDoubleSpinBox *IntervalEd = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldHorzLine &LD;
};

bool ShowHorzLnDlg(TldHorzLine &item);
