#pragma once
// What the static text and edit text dialogs share: the anchor point in the
// current unit, the font with its colour button, the angle, the horizontal
// and vertical alignment and the opaque background. A text dialog adds its
// own text controls above these and loads and saves them beside them.

#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ThxColorButton;
class TldStaticText;

class TTextItemDlg : public TPropertyDialog {
    Q_OBJECT
public:
    QDoubleSpinBox *XEd = nullptr;
    QDoubleSpinBox *YEd = nullptr;
    QPushButton *FontBtn = nullptr;
    ThxColorButton *FontColorBtn = nullptr;
    QSpinBox *AngleIe = nullptr;
    QGroupBox *HorzGRb = nullptr;
    QGroupBox *VertGRb = nullptr;
    QRadioButton *TransparentRb = nullptr;
    QRadioButton *OpaqueRb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;

    // 0 Left, 1 Center, 2 Right; 0 Top, 1 Bottom.
    int HorzIndex() const;
    void SetHorzIndex(int index);
    int VertIndex() const;
    void SetVertIndex(int index);
    // The font the dialog writes back (its colour is the colour button's).
    const TFont &WorkingFont() const { return m_font; }
    // The "&Font" button: the font dialog on the working font.
    void ChooseFont();

    // The alignment flags as the item stores them: 0 left, 1 centred, 2
    // right, plus 8 when the text hangs from the bottom; and back.
    static int AlignFlags(int horz, int vert);
    static int HorzIndexOf(int flags);
    static int VertIndexOf(int flags);

protected:
    // fontButton and colorButton name the font controls; the angle goes from -maxAngle to maxAngle.
    TTextItemDlg(TldStaticText &item, const QString &caption, const QString &helpTopic, const QString &fontButton,
                 const QString &colorButton, int maxAngle);

    TldStaticText &Text();
    // The controls below the dialog's own text controls.
    QWidget *SharedControls() const { return m_shared; }
    void LoadShared();
    // Everything but the text itself, then the remembered default font.
    void SaveShared();

private:
    QWidget *m_shared = nullptr;
    QButtonGroup *m_horz = nullptr;
    QButtonGroup *m_vert = nullptr;
    TFont m_font;
};
