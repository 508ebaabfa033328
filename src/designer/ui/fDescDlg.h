#pragma once
// "Description Column Setup": the property dialog of a lithology description
// column: its table name, edges, font and colour, alignment and margin, how
// interval depths are written, and a tree of check boxes choosing what each
// interval prints (depths, thickness, keyword and its style, description)
// and how the blocks are placed and outlined.

#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class ThxColorButton;
class TPositionEdits;
class TTypedNameCombo;
class TldDescription;

// The entries of the option tree, in the tree's order (children follow
// their parent).
enum TDescOption {
    doInterval,
    doTop,
    doBase,
    doThickness,
    doAppearance,
    doElevation,
    doParens,
    doThickPrefix,
    doNewLine,
    doKeyword,
    doBold,
    doItalic,
    doUnderline,
    doColon,
    doDescription,
    doOffset,
    doMoveUp,
    doLines,
    doOutline,
    doDividers,
    DescOptionCount
};

class TDescSetupDlg final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TDescSetupDlg(TldDescription &item, QWidget *parent = nullptr);
    ~TDescSetupDlg() override;

    // The entry of the option tree.
    QTreeWidgetItem *Option(TDescOption option) const;
    bool IsChecked(TDescOption option) const;
    void SetChecked(TDescOption option, bool checked);

    TTypedNameCombo *NameCmb = nullptr;
    TPositionEdits *Position = nullptr;
    QPushButton *FontBtn = nullptr;
    ThxColorButton *ColorBtn = nullptr;
    QRadioButton *HLeftRB = nullptr;
    QRadioButton *HCenterRb = nullptr;
    QRadioButton *HRightRb = nullptr;
    QDoubleSpinBox *MarginEd = nullptr;
    QSpinBox *IncludeDecsEd = nullptr;
    QCheckBox *TrailingZerosCb = nullptr;
    QLineEdit *LeftParenEd = nullptr;
    QLineEdit *SeperatorEd = nullptr;
    QLineEdit *RightParenEd = nullptr;
    QLineEdit *ThicknessPreFixEd = nullptr;
    QTreeWidget *TextOpsTree = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
    void showEvent(QShowEvent *event) override;

private:
    TldDescription &Column();
    QWidget *MakeTextBox();
    QWidget *MakeIntervalBox();
    QWidget *MakeOptionsBox();
    void FontBtnClick();
    void ColorChange();

    TFont m_font;  // the font dialog's font
    bool m_shown = false;
};

bool ShowDescSetupDlg(TldDescription &item);
