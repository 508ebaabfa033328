#pragma once
// The "Log Settings" dialog run before an interactive compile: the design,
// the depth range, the scale and its unit, page breaks and the headers and
// footers of the first, middle and last pages, the title page, collar,
// margins, pattern density, embedding of the libraries, the start page
// number, docking of the viewer and the date filter.
//
// Nothing reaches the settings, the caller's filter or the design used for
// the compile before Process: a design file chosen here is loaded into a
// caller's design choice, which leaves the caller's own design list alone.

#include "compile/LogSettingValues.h"
#include "compile/ui/PageFrameBoxes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TFileNameEdit;
class TFloatEdit;
class TTimeDateFilter;

class TLogSettingFrm : public QDialog {
    Q_OBJECT
public:
    TLogSettingFrm(double StartDepth, double EndDepth, double MinDepth, double MaxDepth, TLogDesignChoice &LDFX,
                   TTimeDateFilter &DateFilter, bool HideDepths, QWidget *parent = nullptr);

    // The controls from the values (as the settings and the filter hold them).
    void LoadControls(const TLogSettingValues &values);
    // The values the controls show.
    TLogSettingValues ControlValues() const;

    // Checks, stores everything and closes with OK; a failed check is told
    // and the dialog stays open.
    void ProcessClick();
    // The scale that fits the units per page, or the whole depth range, into
    // one page's body.
    void CalcScale(bool FitToPage);
    // A design without a remembered scale starts from the scale at which the
    // data's depth range fills one page's body.
    void FitScaleToData();
    void PageDimensionsClick();
    void PageStyleChanged();
    void MoreToggled(bool on);
    void FilterToggled(bool on);

    // The depths after Process.
    double KB = 0.0;
    double TD = 0.0;

    TFileNameEdit *LdfxEd = nullptr;
    QWidget *StartEndPnl = nullptr;
    TFloatEdit *StartDepthEd = nullptr;
    TFloatEdit *EndDepthEd = nullptr;
    QLabel *MinDepthLbl = nullptr;
    QLabel *MaxDepthLbl = nullptr;
    QPushButton *MinDepthUpdateBtn = nullptr;
    QPushButton *MaxDepthUpdateBtn = nullptr;
    TFloatEdit *ScaleEd = nullptr;
    QComboBox *UnitsCmb = nullptr;
    QGroupBox *CalcScaleGb = nullptr;
    QPushButton *CalcUperPageBtn = nullptr;
    TFloatEdit *UnitsPerPageEd = nullptr;
    QPushButton *FitToPageBtn = nullptr;
    QRadioButton *CollarCb = nullptr;
    QRadioButton *ElevationRb = nullptr;
    TFloatEdit *MarginEd = nullptr;
    QComboBox *PageCmb = nullptr;
    QCheckBox *TitleCb = nullptr;
    QComboBox *FirstPageHeaderCmb = nullptr;
    QComboBox *MidPageHeaderCmb = nullptr;
    QComboBox *LastPageHeaderCmb = nullptr;
    QComboBox *FirstPageFooterCmb = nullptr;
    QComboBox *MidPageFooterCmb = nullptr;
    QComboBox *LastPageFooterCmb = nullptr;
    TPageFrameBoxes FrameBoxes() const
    {
        return {{FirstPageHeaderCmb, MidPageHeaderCmb, LastPageHeaderCmb},
                {FirstPageFooterCmb, MidPageFooterCmb, LastPageFooterCmb}};
    }
    QGroupBox *MidPageGb = nullptr;
    QCheckBox *EmbedCb = nullptr;
    QCheckBox *MoreCb = nullptr;
    QWidget *MorePnl = nullptr;
    QSpinBox *StartPageEd = nullptr;
    QCheckBox *SeparateCb = nullptr;
    TFloatEdit *PatternFactorEd = nullptr;
    QCheckBox *FilterPageCb = nullptr;
    QWidget *FilterPnl = nullptr;
    QCheckBox *DateFilterCb = nullptr;
    QRadioButton *ExactDateRb = nullptr;
    QRadioButton *DateRangeRb = nullptr;
    QCheckBox *UseTimeCb = nullptr;
    QDateTimeEdit *ExactDateEd = nullptr;
    QDateTimeEdit *StartDateEd = nullptr;
    QDateTimeEdit *EndDateEd = nullptr;

protected:
    // Clicking the "More" and "Date/Time Filter" captions toggles their boxes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildDesignAndDepths();
    QWidget *BuildScale();
    QWidget *BuildPages();
    QWidget *BuildMore();
    QWidget *BuildFilter();
    void DesignFileChanged(const QString &fn);
    // Loads the named design into the choice; false (told) when it cannot be.
    bool LoadDesign(const QString &fn);
    void FitDialogHeight();
    // The depth length a scale is fitted to: the depths asked for, or when
    // they are hidden the data's whole range.
    double DataSpan(const TLogSettingValues &values) const;

    TLogDesignChoice &m_callersDesign;
    // A design chosen here, handed to the caller's choice only on Process.
    TLogDesignChoice m_design;
    TTimeDateFilter &m_filter;
    bool m_hideDepths;
    bool m_scaleTyped = false;
    double m_minDepth;
    double m_maxDepth;
    bool m_loading = false;
    // The page size of the values, changed by a chosen design and the page setup.
    int m_pageWidth = 0;
    int m_pageHeight = 0;
};

// Runs the dialog modally. On Process the choices are in the settings and the
// filter, the depths (when shown) come back through StartDepth and EndDepth,
// LDFX holds the design to compile with, and the result is true; Cancel
// changes none of them.
bool ExecuteLogSettings(double &StartDepth, double &EndDepth, double MinDepth, double MaxDepth, TLogDesignChoice &LDFX,
                        TTimeDateFilter &DateFilter, bool HideDepths);
