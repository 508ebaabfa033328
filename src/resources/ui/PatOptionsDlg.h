#pragma once
// The options of one pattern primitive: line width, size (ellipses and
// rectangles), solid fill (closed kinds) and smoothing (lines and polygons).
// Apply writes them into the primitive and repaints the design surface; OK
// applies and closes; Close leaves without applying.

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TBaseGraphic;

class TPatGxOptionsFrm : public QDialog {
    Q_OBJECT
public:
    // paintBox is repainted by Apply; may be null.
    TPatGxOptionsFrm(TBaseGraphic &graphic, QWidget *paintBox, QWidget *parent = nullptr);

    // Writes the shown settings into the primitive and repaints the surface.
    void Apply();

    QSpinBox *LineWidthEd() const { return m_lineWidth; }
    QDoubleSpinBox *WidthEd() const { return m_width; }
    QDoubleSpinBox *HeightEd() const { return m_height; }
    QCheckBox *SolidCb() const { return m_solid; }
    QCheckBox *SmoothCb() const { return m_smooth; }
    QPushButton *OkBtn() const { return m_ok; }
    QPushButton *CloseBtn() const { return m_close; }
    QPushButton *ApplyBtn() const { return m_apply; }

    bool ShowsSize() const { return m_showSize; }
    bool ShowsSolid() const { return m_showSolid; }
    bool ShowsSmooth() const { return m_showSmooth; }

private:
    void LoadFromGraphic();
    void UpdateLineWidthEnabled();

    TBaseGraphic &m_graphic;
    QWidget *m_paintBox;
    bool m_showSize = false;
    bool m_showSolid = false;
    bool m_showSmooth = false;
    QSpinBox *m_lineWidth = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QCheckBox *m_solid = nullptr;
    QCheckBox *m_smooth = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_apply = nullptr;
};

// Shows the options of a primitive with the dialog's top-left at a screen
// point (through the dialog runner); true when it closes with OK.
bool ShowPatGxOptions(TBaseGraphic &graphic, QPoint topLeft, QWidget *paintBox, QWidget *parent = nullptr);
