#pragma once
// The property dialog of a symbol column and of a pattern percent column:
// the name of the table the column shows (offered from the open data
// editors' tables of the column's kind), its left and right edges and the
// frame. Caption and help topic follow the column's kind.

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QComboBox;
class TPositionEdits;
class TldBody;

class TSymPercSetupDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TSymPercSetupDlg(TldBody &item, QWidget *parent = nullptr);

    QComboBox *EntNameEd = nullptr;
    TPositionEdits *Position = nullptr;
    QCheckBox *FrameCb = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
};

bool ShowSymPercSetupDlg(TldBody &item);
