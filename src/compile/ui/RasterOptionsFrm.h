#pragma once
// "Export Options": how the log viewer writes pages as BMP, JPEG, PNG or TIFF
// pictures: the resolution and margins, the picture kind's own options, and
// which pages (the page shown, all pages, a range, or the whole log as one
// picture), each with its file name.

#include "compile/RasterExport.h"
#include "compile/ui/ExportControls.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

// The page choices, numbered as the setting ExportType keeps them.
enum TRasterPageChoice { rpCurrentPage = 1, rpAllPages = 2, rpSelectPages = 3, rpOnePage = 4 };

// What the dialog proposes and answers.
struct TRasterExportChoice {
    QString FileName;  // the picture, or the root of numbered names
    int Dpi = 300;
    int XMargin = 250;  // thousandths of an inch
    int YMargin = 250;
    bool CurrentPage = false;
    bool OnePage = false;
    double OnePageScale = 1.0;
    int Header = 1;  // of the whole-log picture: 0 none, 1, 2
    int Footer = 1;
    int StartPage = 1;
    int EndPage = 1;
    TRasterOptions Picture;  // kind, colour depth, JPEG quality, PNG or TIFF compression
    bool Display = false;
    QString NoViewer;  // what is missing to show the picture; empty when a program is there
};

class TRasterOptionsFrm : public QDialog {
    Q_OBJECT
public:
    TRasterOptionsFrm(TRasterKind kind, QWidget *parent = nullptr);

    // Fills the controls; inches chooses the unit of margins and scale.
    void Load(const TRasterExportChoice &choice, bool inches);
    // What the dialog shows first: the project folder for the name edits,
    // the remembered page choice (setting ExportType), the settings' scale.
    void PrepareShow();
    // The dialog's answer over the proposed values.
    void Store(TRasterExportChoice &choice) const;

    TRasterPageChoice Choice() const;
    void SetChoice(TRasterPageChoice choice);

    // Checks the names of the page choice; a warning and the focus on the
    // edit at fault keep the dialog open.
    void accept() override;
    // Remembers the page choice in ExportType, confirmed or not.
    void done(int result) override;

    QSpinBox *DpiEd() const { return m_dpi; }
    QDoubleSpinBox *XMarginEd() const { return m_xMargin; }
    QDoubleSpinBox *YMarginEd() const { return m_yMargin; }
    QGroupBox *OptionsGroup() const { return m_options; }
    QComboBox *ColorDepthList() const { return m_depth; }
    QSpinBox *JpegQualityEd() const { return m_quality; }
    QComboBox *CompressionList() const { return m_compression; }
    QRadioButton *ChoiceButton(TRasterPageChoice choice) const;
    QStackedWidget *Panels() const { return m_panels; }
    TSaveFileEdit *OnePageName() const { return m_onePageName; }
    TSaveFileEdit *CurrentName() const { return m_currentName; }
    TSaveFileEdit *AllPagesName() const { return m_allName; }
    TSaveFileEdit *SelectPagesName() const { return m_selectName; }
    QComboBox *HeaderList() const { return m_header; }
    QComboBox *FooterList() const { return m_footer; }
    QDoubleSpinBox *ScaleEd() const { return m_scale; }
    QCheckBox *DisplayCheck() const { return m_display; }
    QSpinBox *StartPageEd() const { return m_startPage; }
    QSpinBox *EndPageEd() const { return m_endPage; }
    QPushButton *OkButton() const { return m_buttons.Ok; }

private:
    QWidget *NewOnePagePanel();
    QWidget *NewNamePanel(const QString &caption, TSaveFileEdit *&edit);
    QWidget *NewSelectPanel();
    TSaveFileEdit *NameEdit(QWidget *parent);
    void ShowPanelOf(TRasterPageChoice choice);
    TSaveFileEdit *NameOfChoice(TRasterPageChoice choice) const;

    TRasterKind m_kind;
    TLengthUnit m_unit = LengthUnit(true);
    TDialogButtons m_buttons;
    QSpinBox *m_dpi = nullptr;
    QDoubleSpinBox *m_xMargin = nullptr;
    QDoubleSpinBox *m_yMargin = nullptr;
    QLabel *m_xUnit = nullptr;
    QLabel *m_yUnit = nullptr;
    QGroupBox *m_options = nullptr;
    QComboBox *m_depth = nullptr;
    QSpinBox *m_quality = nullptr;       // JPEG only
    QComboBox *m_compression = nullptr;  // PNG and TIFF only
    QRadioButton *m_onePage = nullptr;
    QRadioButton *m_currentPage = nullptr;
    QRadioButton *m_allPages = nullptr;
    QRadioButton *m_selectPages = nullptr;
    QStackedWidget *m_panels = nullptr;
    TSaveFileEdit *m_onePageName = nullptr;
    TSaveFileEdit *m_currentName = nullptr;
    TSaveFileEdit *m_allName = nullptr;
    TSaveFileEdit *m_selectName = nullptr;
    QComboBox *m_header = nullptr;
    QComboBox *m_footer = nullptr;
    QDoubleSpinBox *m_scale = nullptr;
    QLabel *m_scaleUnit = nullptr;
    QCheckBox *m_display = nullptr;
    QSpinBox *m_startPage = nullptr;
    QSpinBox *m_endPage = nullptr;
};

// Runs the dialog for the kind of choice.Picture modally, owned by parent;
// on OK the choice holds the user's values and the result is true. inches:
// the log's unit is the inch (else the centimetre).
bool ExecuteRasterOptions(TRasterExportChoice &choice, bool inches, QWidget *parent = nullptr);
