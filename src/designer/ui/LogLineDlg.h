#pragma once
// "Log Body Line Setup": the x position of a vertical body line, its pen and
// whether it runs on into the header and footer.

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class TLineSampleButton;
class TldVertLine;

class TLogLineDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TLogLineDlg(TldVertLine &item, QWidget *parent = nullptr);

    QDoubleSpinBox *XEd = nullptr;
    TLineSampleButton *LineBtn = nullptr;
    QCheckBox *IgnoreHMrgnCb = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override { return true; }
    void SaveItem() override;

private:
    TldVertLine &LD;
};

bool ShowLogLineDlg(TldVertLine &item);
