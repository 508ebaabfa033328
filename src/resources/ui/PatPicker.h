#pragma once
// The pattern picker: choosing a pattern of the program-wide library with its
// density, line width and colours, and managing the library file.

#include "platform/Canvas.h"
#include "platform/UiServices.h"
#include "resources/PatPickerGrid.h"
#include "shell/TypeDefs.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>

class QAction;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class TPatternList;
class ThxColorButton;

// Edits Pattern in the picker. On OK the choice is written back and, when a
// canvas is given, drawn into (Left, Top, Right, Bottom) at screen resolution,
// clipped, without border; true. Not OK: false, Pattern unchanged.
bool SelectPatternAndDraw(Pattern_Rec &Pattern, Canvas *canvas, int Left, int Top, int Right, int Bottom);
bool SelectPattern(Pattern_Rec &Pattern);
// The picker as the library manager of the main window; in browse mode only
// a "Close" button. True when closed with OK.
bool ManagePatterns(bool Browse);

// ---------------------------------------------------------------------------
// TPatternGrid: the library's patterns as swatches, scrolled by whole rows
// ---------------------------------------------------------------------------
class TPatternGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPatternGrid(TPatternList &library, QWidget *parent = nullptr);

    const TPatGrid &Layout() const { return m_layout; }
    void SetLayout(const TPatGrid &layout);
    int Chosen() const { return m_chosen; }
    void SetChosen(int number);
    int TopRow() const;
    void SetTopRow(int row);
    // The rows the viewport shows whole (at least one).
    int VisibleRows() const;

signals:
    void CellChosen(int number);
    void CellHovered(int number);
    void Resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PaintCell(QPainter &painter, int number, int x, int y);
    void UpdateScrollRange();
    void ScrollToRow(int row);

    TPatternList &m_library;
    TPatGrid m_layout;
    int m_chosen = -1;
    QImage m_pict;  // one cell, drawn into and then copied to the cell
};

// ---------------------------------------------------------------------------
// TPatPickerFrm: the picker window
// ---------------------------------------------------------------------------
class TPatPickerFrm : public QDialog {
    Q_OBJECT
public:
    // Opens the designer on one pattern of the library; true when it changed it.
    using PatternEditor = std::function<bool(TPatternList &, int, QWidget *)>;

    explicit TPatPickerFrm(TPatternList &library, QWidget *parent = nullptr);
    ~TPatPickerFrm() override;

    TPatternList &Library() const { return m_library; }

    // Number, density, line width and colours from a pattern reference, and
    // the choice as one.
    void LoadPattern(const Pattern_Rec &pattern);
    Pattern_Rec Choice() const;
    int PatternNumber() const { return Pattern_number; }
    void SetPatternNumber(int number);

    // Browse mode: no Cancel, OK reads "Close".
    void SetBrowse(bool browse);

    // The library file the window shows; setting it makes it the configured
    // library and puts it in the caption.
    QString PatternTable();
    void SetPatternTable(const QString &fileName);
    // The custom colours of the colour dialogs: the library's ".CColors" file.
    QString CustomColors();

    // The designer the "&Edit" command opens (EditLibraryPattern unless set).
    void SetPatternEditor(PatternEditor editor) { m_editor = std::move(editor); }

    // The commands. Failures are shown to the user; the window keeps running.
    void EditClick();
    void OpenClick();
    void SaveClick();
    // True when the library was saved.
    bool SaveAsClick();
    void ImportSelectedClick();
    void ImportOlderClick();
    void IndexClick();
    void HelpClick();

    void UpdatePreview();
    void UpdateGridLayout();
    // On activation: the grid takes the focus and scrolls the choice into view.
    void FormActivate();

    TPatternGrid *Grid() const { return m_grid; }
    QDoubleSpinBox *DensityEdit() const { return m_density; }
    QSpinBox *LineWidthEdit() const { return m_lineWidth; }
    ThxColorButton *ForeButton() const { return m_fore; }
    ThxColorButton *BackButton() const { return m_back; }
    QLabel *PreviewImage() const { return m_preview; }
    QLabel *NumberLabel() const { return m_numberLabel; }
    QLabel *IndexLabel() const { return m_indexLabel; }
    QMenu *FileMenu() const { return m_fileMenu; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildControls();
    void DensityEditingFinished();
    // Runs a command, showing any failure; the preview updates afterwards
    // whether it worked or not.
    void RunCommand(const std::function<void()> &command);
    void OpenLibrary(const QString &fileName);
    bool SaveLibrary();
    bool SaveLibraryAs();
    void ImportSelected();
    void ImportOlder();
    // "Do you wish to ...": Cancel answers false; Yes saves under a new name first.
    bool OfferSaveFirst(const QString &question);
    QString LibraryFolder() const;
    // The open or save dialog in the library's folder; empty when cancelled.
    QString ChooseFile(FileDialogMode mode, const QString &filter, const QString &defaultExt) const;

    TPatternList &m_library;
    PatternEditor m_editor;
    bool Showing = false;
    int Pattern_number = 1;
    QString m_patternTable;

    TPatternGrid *m_grid = nullptr;
    QDoubleSpinBox *m_density = nullptr;
    QSpinBox *m_lineWidth = nullptr;
    ThxColorButton *m_fore = nullptr;
    ThxColorButton *m_back = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_numberLabel = nullptr;
    QLabel *m_indexLabel = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_fileButton = nullptr;
    QMenu *m_fileMenu = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_index = nullptr;
};
