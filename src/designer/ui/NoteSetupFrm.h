#pragma once
// "Header/Footer Note Setup": a framed box of formatted text on a title page,
// header or footer; an edit note also carries the name and group by which
// the data file supplies its text.

#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TPositionEdits;
class ThxColorButton;
class TldStaticNote;

// The read-only preview of a formatted text in a font.
class THtmlPreview : public QWidget {
    Q_OBJECT
public:
    explicit THtmlPreview(QWidget *parent = nullptr);
    const QString &Text() const { return m_text; }
    void SetText(const QString &text);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);
    void SetAlignment(int alignment);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    TFont m_font;
    int m_alignment = 0;
};

class TNoteSetupFrm : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TNoteSetupFrm(TldStaticNote &item);

    QGroupBox *NameGb = nullptr;
    QLineEdit *NameEd = nullptr;
    QComboBox *GroupCmb = nullptr;
    TPositionEdits *PositionGb = nullptr;
    QDoubleSpinBox *LeftIe = nullptr;
    QDoubleSpinBox *TopIe = nullptr;
    QDoubleSpinBox *RightIe = nullptr;
    QDoubleSpinBox *BottomIe = nullptr;
    QGroupBox *MarginGb = nullptr;
    QDoubleSpinBox *LeftMrgnEd = nullptr;
    QDoubleSpinBox *TopMrgnEd = nullptr;
    QDoubleSpinBox *RightMrgnEd = nullptr;
    QDoubleSpinBox *BottomMrgnEd = nullptr;
    THtmlPreview *HtmlTextEd = nullptr;
    QPushButton *EDbtn = nullptr;
    QPushButton *FontBtn = nullptr;
    ThxColorButton *FontColorBtn = nullptr;
    QGroupBox *TxtAlignGrp = nullptr;
    QComboBox *RotateCmb = nullptr;
    QCheckBox *OutlineCb = nullptr;
    ThxColorButton *OutlineColorBtn = nullptr;
    QCheckBox *FillCb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;

    bool IsEditNote() const;
    // 0 Left, 1 Center, 2 Right.
    int AlignIndex() const;
    void SetAlignIndex(int index);
    // "&Font": the font dialog on the working font.
    void ChooseFont();
    // The formatted-text editor on the preview's text, as wide as the note.
    void EditText();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldStaticNote &Note();
    void UpdateBorderButtons();

    QButtonGroup *m_align = nullptr;
};

bool ShowNoteSetupFrm(TldStaticNote &item);
