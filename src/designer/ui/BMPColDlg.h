#pragma once
// "Bitmap Column Setup": the picture column's table, edges, whether its
// pictures are embedded in the compiled log or linked, how they fit the
// column and the frames drawn.

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TPositionEdits;
class ThxColorButton;
class TldRasterColumn;

class TBMPColDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TBMPColDlg(TldRasterColumn &item, QWidget *parent = nullptr);

    QLineEdit *NameEd = nullptr;
    TPositionEdits *Position = nullptr;  // its edits are named LeftEd and RightEd
    QRadioButton *ImbedRb = nullptr;
    QRadioButton *LinkedRb = nullptr;
    QRadioButton *StretchRb = nullptr;
    QRadioButton *AspectRatioRb = nullptr;
    QCheckBox *ClipCb = nullptr;
    QCheckBox *BorderCB = nullptr;
    ThxColorButton *BorderColorBtn = nullptr;
    QCheckBox *FrameCb = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Clip only while the proportions are kept; the colour only with a border.
    void UpdateEnabling();

    TldRasterColumn &LD;
};

bool ShowBMPColDlg(TldRasterColumn &item);
