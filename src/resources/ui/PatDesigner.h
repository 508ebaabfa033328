#pragma once
// The pattern designer: the modal editor of one tile of a pattern library.
// The user draws ellipses, rectangles, lines and polygons on a square surface
// that shows the 1500 x 1500-unit tile with a dot grid and an optional picture
// to trace, selects, moves and resizes them, exchanges them with other
// designer windows through the clipboard and watches a tiled preview.

#include "platform/RectTypes.h"
#include "resources/PatDesignMapping.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class TBaseGraphic;
class TPatLine;
class TPattern;
class TPatternList;

// The tools, in the order of their buttons.
enum TDrawMode { dmSelect, dmCircle, dmFillCircle, dmLine, dmRect, dmFillRect, dmPoly, dmFillPoly };
// What a drag with the select tool does.
enum TEditMode { emNone, emMove, emSize };

class TDesignerFrm;

// The design surface: paints the tile and hands the mouse to the window.
class TDesignSurface : public QWidget {
    Q_OBJECT
public:
    explicit TDesignSurface(TDesignerFrm &form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TDesignerFrm &m_form;
};

class TDesignerFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDesignerFrm(QWidget *parent = nullptr);
    ~TDesignerFrm() override;

    // The library and the number of the pattern being edited; the pattern is
    // copied into the window.
    void SetPattern(TPatternList &patterns, int patindex);

    TPattern &Pat() { return *m_pat; }
    TPattern &Selection() { return *m_select; }
    TDrawMode DrawMode() const { return m_drawMode; }
    // Choosing a tool ends the construction under way (see ChooseTool).
    void SetDrawMode(TDrawMode mode);
    TEditMode EditMode() const { return m_editMode; }
    int Offset() const { return m_offset; }
    // The primitive being drawn, or null.
    TBaseGraphic *UnderConstruction() const { return m_building; }

    // Selects the primitives in a box of pattern units (a point: the top-most
    // one there), as a drag with the select tool does.
    void SelectIn(const TRect &units, bool append);

    // --- commands -----------------------------------------------------------
    void CopySelection();
    void CutSelection();
    void PasteClipboard();
    void DeleteSelection();
    void SendSelectionToBack();
    // The options dialog of the one selected primitive; true on OK.
    bool EditSelectionOptions();
    // Asks for a library pattern number and replaces the edited pattern with it.
    void ImportPattern();
    // Loads the background picture (a null path or a bad file leaves none).
    void SetPictureFile(const QString &fileName);

    // --- controls -----------------------------------------------------------
    TDesignSurface *DesignPB() const { return m_surface; }
    QLabel *CoordPnl() const { return m_coords; }
    QCheckBox *SnapCb() const { return m_snapCb; }
    QSpinBox *LineWdEd() const { return m_lineWidth; }
    QDoubleSpinBox *DensityEd() const { return m_density; }
    QLabel *PreviewImg() const { return m_previewLabel; }
    const QImage &PreviewImage() const { return m_preview; }
    QToolButton *ToolButton(TDrawMode mode) const;
    QAction *CutAction() const { return m_cut; }
    QAction *CopyAction() const { return m_copy; }
    QAction *PasteAction() const { return m_paste; }
    QMenu *ContextMenu() const { return m_menu; }
    QAction *DeleteAction() const { return m_delete; }
    QAction *SendToBackAction() const { return m_toBack; }
    QAction *OptionsAction() const { return m_options; }
    QPushButton *OkBtn() const { return m_ok; }
    QPushButton *CancelBtn() const { return m_cancel; }
    QPushButton *ImportBtn() const { return m_import; }
    QCheckBox *BackgroundCb() const { return m_backgroundCb; }
    QWidget *PicturePanel() const { return m_picturePanel; }
    QLineEdit *ImageEd() const { return m_imageEd; }
    QCheckBox *DisplayCb() const { return m_displayCb; }
    QSlider *BrightnessTb() const { return m_brightness; }
    const QImage &Picture() const { return m_image; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TDesignSurface;

    // --- surface events (pixels of the surface) -----------------------------
    void SurfacePress(TPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void SurfaceMove(TPoint pixel);
    void SurfaceRelease(TPoint pixel, Qt::KeyboardModifiers modifiers);
    void SurfaceEnter();
    void PaintSurface(QPainter &painter);

    void BuildControls();
    QWidget *BuildToolColumn();
    QWidget *BuildSidePanel();
    void LayOutPanels();
    void UpdatePicturePanelHeight();
    void BrowsePicture();

    void StartShape(std::unique_ptr<TBaseGraphic> shape);
    void StartPath(std::unique_ptr<TPatLine> path, const TDesignPoint &at);
    // Drops the primitive under construction; a line or polygon with fewer
    // than two vertices leaves the pattern again.
    void EndConstruction();
    void ClearSelection();
    void SelectionChanged();
    void ChangeWorld();  // repaint the surface and the preview
    void DrawPreview();
    void UpdateCursor(TPoint units);
    void ShowCoordinates(TPoint units);
    TPatDesignMapping Mapping() const;

    TPatternList *m_patterns = nullptr;
    int m_patindex = 0;
    std::unique_ptr<TPattern> m_pat;     // owns the primitives being edited
    std::unique_ptr<TPattern> m_select;  // refers to primitives of m_pat
    // The primitive being drawn: an ellipse or rectangle is owned here until
    // the mouse is released; lines and polygons live in m_pat from the start.
    std::unique_ptr<TBaseGraphic> m_pending;
    TBaseGraphic *m_building = nullptr;
    TDrawMode m_buildingMode = dmSelect;

    TDrawMode m_drawMode = dmSelect;
    TEditMode m_editMode = emNone;
    bool m_mouseDown = false;
    bool m_snap = false;
    TPoint m_unitStart, m_unitCurrent;    // the gesture in pattern units
    TPoint m_pixelStart, m_pixelCurrent;  // the rubber shape's box in pixels
    bool m_rubberShown = false;
    int m_offset = 100;

    QString m_imageFile;
    QImage m_image;    // the background picture
    QImage m_preview;  // the tiled preview

    TDesignSurface *m_surface = nullptr;
    QWidget *m_toolColumn = nullptr;
    QWidget *m_sidePanel = nullptr;
    QButtonGroup *m_tools = nullptr;
    QSpinBox *m_lineWidth = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QLabel *m_coords = nullptr;
    QCheckBox *m_snapCb = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_previewLabel = nullptr;
    QDoubleSpinBox *m_density = nullptr;
    QCheckBox *m_backgroundCb = nullptr;
    QWidget *m_picturePanel = nullptr;
    QLineEdit *m_imageEd = nullptr;
    QCheckBox *m_displayCb = nullptr;
    QSpinBox *m_hOffset = nullptr;
    QSpinBox *m_vOffset = nullptr;
    QSpinBox *m_hSize = nullptr;
    QSpinBox *m_vSize = nullptr;
    QLabel *m_brightnessLabel = nullptr;
    QSlider *m_brightness = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_toBack = nullptr;
    QAction *m_options = nullptr;
};

// Replaces the pattern target with a copy of source, through a scratch
// document whose root is COPY holding source as a PATTERN element.
void CopyPatternContent(const TPattern &source, TPattern &target);

// Edits pattern patindex of the library in the designer window. On OK the
// edited pattern replaces the library's and true is returned; the caller
// saves the library. On Cancel the library is left as it was.
bool EditLibraryPattern(TPatternList &patterns, int patindex, QWidget *parent);
