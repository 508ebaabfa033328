#pragma once
// The view options of the log viewer: a narrow panel on the right of the page
// whose controls edit a copy of the page values of the log's header (depth
// range, scale, pagination, title page, headers and footers, margin, page
// numbers, pattern density, page size). Nothing reaches the header before
// "Apply"; "Fit To Page" and "Units Per Page" only propose a scale.

#include "compile/ui/PageFrameBoxes.h"

#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TLVHeader;

class TLogViewOptions : public QScrollArea {
    Q_OBJECT
public:
    // The width of the panel while it is shown.
    static constexpr int kShownWidth = 231;

    explicit TLogViewOptions(QWidget *parent = nullptr);

    // Fills the controls from the header and the setting UnitsPerPage; the
    // enabled state of the header and footer lists is left as it is.
    void ShowHeaderOptions(const TLVHeader &header);
    // Writes the controls into the header (and UnitsPerPage into the
    // settings). A value that is not a number, or not a positive one where
    // one is needed, is reported with a warning, its control takes the focus,
    // and nothing is written.
    bool WriteHeader(TLVHeader &header) const;
    // "Fit To Page" (the depth range) or "Units Per Page" (the units per page
    // edit): the scale that puts that depth on the body of a page. A page too
    // small for its header and footer gives a warning and leaves the scale.
    bool FitScale(const TLVHeader &header, bool unitsPerPage);

    QLineEdit *StartDepthEd() const { return m_startDepth; }
    QLineEdit *EndDepthEd() const { return m_endDepth; }
    QLineEdit *ScaleEd() const { return m_scale; }
    QLabel *UnitsLbl() const { return m_units; }
    QLineEdit *UnitsPerPageEd() const { return m_unitsPerPage; }
    QPushButton *FitToPageBtn() const { return m_fitToPage; }
    QPushButton *CalcUperPageBtn() const { return m_unitsPerPageBtn; }
    QComboBox *PageCmb() const { return m_pagination; }
    QCheckBox *TitleCb() const { return m_title; }
    QComboBox *FirstPageHeaderCmb() const { return m_headers[0]; }
    QComboBox *MidPageHeaderCmb() const { return m_headers[1]; }
    QComboBox *LastPageHeaderCmb() const { return m_headers[2]; }
    QComboBox *FirstPageFooterCmb() const { return m_footers[0]; }
    QComboBox *MidPageFooterCmb() const { return m_footers[1]; }
    QComboBox *LastPageFooterCmb() const { return m_footers[2]; }
    QLineEdit *MarginEd() const { return m_margin; }
    QSpinBox *StartPageEd() const { return m_startPage; }
    QLineEdit *PatternFactorEd() const { return m_patternFactor; }
    QPushButton *ApplyBtn() const { return m_apply; }
    QCheckBox *HideViewOptsCb() const { return m_hideOnNew; }
    QLabel *HidePnl() const { return m_hide; }

signals:
    void ApplyClicked();
    void HideClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaginationChanged();
    void RunPageSetup();

    QLineEdit *m_startDepth;
    QLineEdit *m_endDepth;
    QLineEdit *m_scale;
    QLabel *m_units;
    QLineEdit *m_unitsPerPage;
    QPushButton *m_pageDimensions;
    QPushButton *m_fitToPage;
    QPushButton *m_unitsPerPageBtn;
    QComboBox *m_pagination;
    QCheckBox *m_title;
    QComboBox *m_headers[3];
    QComboBox *m_footers[3];
    TPageFrameBoxes FrameBoxes() const
    {
        return {{m_headers[0], m_headers[1], m_headers[2]}, {m_footers[0], m_footers[1], m_footers[2]}};
    }
    QLineEdit *m_margin;
    QSpinBox *m_startPage;
    QLineEdit *m_patternFactor;
    QPushButton *m_apply;
    QCheckBox *m_hideOnNew;
    QLabel *m_hide;
    double m_unitScalar = 1.0;  // of the header last shown
    int m_pageWidth = 0;
    int m_pageHeight = 0;
};
