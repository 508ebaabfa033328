#pragma once
// "Bargraph Value Setup": the property dialog of the column that writes each
// interval's bar value as text: name, group, position, font and its colour,
// left or right alignment, an opaque background, the column outline and the
// number of decimals. The font is edited on a working copy; a valid Apply
// also makes it the default font of new text items.

#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TTypedNameCombo;
class TPositionEdits;
class TldHistText;
class ThxColorButton;

class THistValueFrm : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THistValueFrm(TldHistText &item, QWidget *parent = nullptr);
    ~THistValueFrm() override;

    // The font the next Apply stores (face, size, styles and colour).
    const TFont &WorkingFont() const { return m_font; }

    TTypedNameCombo *NameCmb = nullptr;
    QComboBox *GroupCmb = nullptr;
    TPositionEdits *Position = nullptr;  // LeftEd, RightEd
    QPushButton *Button1 = nullptr;      // "&Font"
    ThxColorButton *ColorBtn = nullptr;
    QRadioButton *LeftRb = nullptr;
    QRadioButton *RightRb = nullptr;
    QCheckBox *OpaqueCb = nullptr;
    ThxColorButton *BGColor = nullptr;
    QCheckBox *OutlineCb = nullptr;
    QSpinBox *DecimalEd = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    // Runs the font dialog on the working font, its colour from ColorBtn.
    void ChooseFont();

    TldHistText &m_item;
    TFont m_font;
};

bool ShowHistValueFrm(TldHistText &item);
