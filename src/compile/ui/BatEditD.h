#pragma once
// The "Batch Editor" dialog: one entry of a batch list, its data file and
// design, depth range, scale, page layout and the outputs it writes. The
// entry changes only when the dialog ends with OK.

#include "compile/ui/PageFrameBoxes.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class TBtc8Rec;
class TFileNameEdit;
class TFloatEdit;

class TBatEditFrm : public QDialog {
    Q_OBJECT
public:
    explicit TBatEditFrm(QWidget *parent = nullptr);

    // The controls from the entry, and the entry from the controls.
    void SetData(const TBtc8Rec &Btc8);
    void GetData(TBtc8Rec &Btc8) const;
    // Checks the choices; a failed check is told, takes the focus to its
    // control and keeps the dialog open. Otherwise closes with OK.
    void OkBtnClick();

    TFileNameEdit *DataEd = nullptr;
    TFileNameEdit *LdfxEd = nullptr;
    TFloatEdit *TopDepthRE = nullptr;
    TFloatEdit *BottomDepthRe = nullptr;
    TFloatEdit *ScaleRE = nullptr;
    QCheckBox *ContinuousCb = nullptr;
    QCheckBox *ReportCb = nullptr;
    QComboBox *HdrP1Cmb = nullptr;
    QComboBox *FtrP1Cmb = nullptr;
    QComboBox *HdrP2Cmb = nullptr;
    QComboBox *FtrP2Cmb = nullptr;
    QComboBox *HdrLastCmb = nullptr;
    QComboBox *FtrLastCMb = nullptr;
    TPageFrameBoxes FrameBoxes() const { return {{HdrP1Cmb, HdrP2Cmb, HdrLastCmb}, {FtrP1Cmb, FtrP2Cmb, FtrLastCMb}}; }
    QCheckBox *OutputCb = nullptr;
    TFileNameEdit *LptEd = nullptr;
    QCheckBox *PrintCb = nullptr;
    QCheckBox *PdfCb = nullptr;
    TFileNameEdit *PdfEd = nullptr;
    QComboBox *PdfDpiCmb = nullptr;
    QCheckBox *PdfDisplayCb = nullptr;
    // The outputs written beside the data file (FurtherOutputs' order), each
    // with the file it writes.
    std::array<QCheckBox *, 5> FurtherCb{};
    std::array<QLabel *, 5> FurtherName{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Navy for a file that exists, red for one that does not.
    static void ShowFileState(TFileNameEdit *edit);
    void OutputChanged();
    // The further outputs' file names follow the data file.
    void ShowFurtherNames();
    // Another data file chosen: the depths start from its own range.
    void TakeDataDepths();

    QString m_shownData;  // the data file whose depths the edits show
    // Why a PDF cannot be shown here; empty when a program can show it.
    QString m_pdfViewerMissing;
};

// Edits the entry in the dialog; true (the entry written back) on OK.
bool ExecuteBatchEdit(TBtc8Rec &Btc8, QWidget *parent = nullptr);
