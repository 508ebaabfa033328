#pragma once
// "Header/Footer Rectangle Setup": the edges of a title-page, header or
// footer rectangle, its outline pen and its fill.

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class TLineSampleButton;
class TPositionEdits;
class ThxColorButton;
class TldRectangle;

class THdrRectDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THdrRectDlg(TldRectangle &item, QWidget *parent = nullptr);

    TPositionEdits *Position = nullptr;
    TLineSampleButton *LineBtn = nullptr;
    QCheckBox *FillCb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldRectangle &LD;
};

bool ShowHdrRectDlg(TldRectangle &item);

// The edge checks of the header boxes that accept equal edges (rectangle,
// picture, symbol box): Left after Right, then Top below Bottom; the control
// to refuse and its message, or nullptr when the edges are in order.
struct TEdgeRefusal {
    QWidget *control = nullptr;
    QString message;
};
TEdgeRefusal CheckHeaderBoxEdges(const TPositionEdits &position);
