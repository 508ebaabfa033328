#pragma once
// "Interval Text Options": the property dialog of an interval text column,
// which prints each interval's text in a box spanning it: the common text
// column settings plus the box frame, automatic offsets, the two alignments
// and the margin. Its name list holds the design's own bar graph, bar graph
// value and interval text columns.

#include "designer/ui/TextColumnDlgBase.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class TLengthEdit;
class TldIntervalText;

class TIntTextFrm : public TTextColumnDlgBase {
    Q_OBJECT
public:
    explicit TIntTextFrm(TldIntervalText &item, QWidget *parent = nullptr);

    QCheckBox *FrameSampleCb = nullptr;
    QCheckBox *AutoOffsetCb = nullptr;
    QGroupBox *VertGrp = nullptr;
    QGroupBox *HorzGrp = nullptr;
    TLengthEdit *MarginEd = nullptr;
    // The radio button of an alignment (0 top/left, 1 centre, 2 bottom/right).
    QRadioButton *VertButton(int index) const;
    QRadioButton *HorzButton(int index) const;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldIntervalText &Column();

    QButtonGroup *m_vert = nullptr;
    QButtonGroup *m_horz = nullptr;
};

bool ShowIntTextFrm(TldIntervalText &item);
