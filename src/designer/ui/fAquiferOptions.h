#pragma once
// "Water Levels Setup": the property dialog of a water level column: the
// table name, the edges, the level symbol's colour and fill, the line from
// each level to the base of its interval, the interval's fill (solid colour
// or the keyword's pattern) and the frame.

#include "designer/ui/PropertyDialog.h"
#include "resources/XmlHelpers.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TClickableImage;
class ThxColorButton;
class TPositionEdits;
class TldAquifer;

class TAquiferOptionsFrm : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TAquiferOptionsFrm(TldAquifer &item, QWidget *parent = nullptr);

    QLineEdit *NameEd = nullptr;
    TPositionEdits *Position = nullptr;
    ThxColorButton *SymbolColorBtn = nullptr;
    QCheckBox *FillSymCb = nullptr;
    QCheckBox *PlotLineCb = nullptr;
    QWidget *LineBtn = nullptr;
    TClickableImage *LineImg = nullptr;
    QCheckBox *FillCb = nullptr;
    QRadioButton *PatternFillRb = nullptr;
    QRadioButton *SolidFillRb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;
    QCheckBox *FrameCb = nullptr;

    // The working interval line.
    const TldPen &Line() const { return m_line; }
    // A click on the line picture: the line-type dialog, while the line is plotted.
    void LineImgClick();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldAquifer &Aquifer();
    void EnableFillControls();

    TldPen m_line;
};

bool ShowAquiferOptionsFrm(TldAquifer &item);
