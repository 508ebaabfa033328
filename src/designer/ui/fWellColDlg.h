#pragma once
// "Construction Setup": the property dialog of a well construction column.
// Page "&Main" holds the table name, the edges, the largest boring diameter
// (which spans the diagram), the margin and the frame; page "&Captions" the
// labels beside the diagram: their font, the diagram/caption split and the
// leader lines with their arrows.

#include "designer/ui/PropertyDialog.h"
#include "resources/XmlHelpers.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QTabWidget;
class TClickableImage;
class TFontColorRow;
class TLengthEdit;
class TPositionEdits;
class TldWellColumn;

class TWellConstrDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TWellConstrDlg(TldWellColumn &item, QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    // Main
    QComboBox *ColNameEd = nullptr;
    TPositionEdits *Position = nullptr;
    TLengthEdit *WidthEd = nullptr;
    TLengthEdit *MarginEd = nullptr;
    QCheckBox *FrameCb = nullptr;
    // Captions
    QCheckBox *LabelsCb = nullptr;
    QWidget *LabelsPnl = nullptr;
    TFontColorRow *FontRow = nullptr;
    QGroupBox *SplitGb = nullptr;
    QSlider *SplitTb = nullptr;
    QCheckBox *LeaderLinesCb = nullptr;
    QWidget *LinePnl = nullptr;
    TClickableImage *LineImg = nullptr;
    QCheckBox *ArrowCb = nullptr;

    // The working leader pen.
    const TldPen &Line() const { return m_line; }
    // Runs the line-type dialog on the leader pen (a click on the line picture).
    void LinePnlClick();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldWellColumn &Well();
    QWidget *MakeMainPage(TldWellColumn &item);
    QWidget *MakeCaptionsPage();
    void SplitTbChange();
    void EnableCaptionControls();

    TldPen m_line;
};

bool ShowWellConstrDlg(TldWellColumn &item);
