#pragma once
// "Text Column Options": the property dialog of a text column, which prints
// the entries of a point text table at their depths: the common text column
// settings plus the horizontal margin and the two alignments.

#include "designer/ui/TextColumnDlgBase.h"

class QComboBox;
class TLengthEdit;
class TldTextColumn;

class TTxtColDlg : public TTextColumnDlgBase {
    Q_OBJECT
public:
    explicit TTxtColDlg(TldTextColumn &item, QWidget *parent = nullptr);

    TLengthEdit *MarginEd = nullptr;
    QComboBox *HorzAlignCmb = nullptr;
    QComboBox *VertAlignCmb = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldTextColumn &Column();
};

bool ShowTxtColDlg(TldTextColumn &item);
