#pragma once
// The design window: the editor of one log design, with its six stacked
// section surfaces (title page, two headers, body, two footers), tool bars,
// ruler, status bar and item list. It owns the edit controller, which owns
// the design; the surfaces are views of the design's items.
//
// Every change of the design goes through the controller and leaves a record
// on its undo stack; the window counts any new record as a change (Modified),
// so selecting, scrolling and zooming never do.

#include "data/DataDefs.h"
#include "shell/FilePage.h"
#include "platform/FileStamp.h"
#include "design/ldBaseObj.h"
#include "design/ldTypes.h"
#include "designer/DesignUnits.h"
#include "shell/ui/CommandActions.h"
#include "shell/ui/DocumentWindow.h"

#include <QImage>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TDesignItemView;
class TPageHost;
class TScaledRuler;
class TScrollTrack;
class TSectionSurface;
class TStringList;

// One section of the window.
struct TPart {
    QCheckBox *ShowBox = nullptr;  // its entry under "Visible Sections"
    QString Title;
    QString Tools_Title;
    QFrame *Panel = nullptr;
    QWidget *Image_Panel = nullptr;  // the label strip; a click makes the section active
    QWidget *Sub_Panel = nullptr;
    TScrollTrack *Scroll_Box = nullptr;
    TSectionSurface *PaintBox = nullptr;
};

class TLogDesignVertFrm : public TDocumentWindow, public TDesignerPage, public TFilePage {
    Q_OBJECT
public:
    explicit TLogDesignVertFrm(QWidget *parent = nullptr);
    ~TLogDesignVertFrm() override;

    // ---- the page for the main window ---------------------------------------------
    TDocumentPage &Document() override { return *this; }
    TPage PageKind() const override { return pVertDesigner; }
    QString Caption() const override;
    bool Modified() const override { return m_modified; }
    bool CloseQuery() override { return CheckSaveChanges(); }
    QString FileName() const override { return m_filename; }
    // Runs an action of the window by its name (the main window's hot keys);
    // a disabled action does nothing.
    bool ExecuteCommand(const QString &name) override;
    bool OpenLogDesign(const QString &fileName) override;
    const TldBaseList &DesignList() const override { return *m_controller->OList; }
    std::unique_ptr<TldBaseList> DesignCopy() override;
    void EditPageSetup() override { File_Page_Setup(); }

    // ---- the design -------------------------------------------------------------------
    TldController &Controller() { return *m_controller; }
    TldBaseList &OList() { return *m_controller->OList; }
    const QString &Filename() const { return m_filename; }
    // Names the window after a design opened from the file: the name takes
    // the current extension ("untitled" empties it).
    void SetFilename(const QString &value);
    // Names the window after the file exactly as given (a design just saved under it).
    void TakeFilename(const QString &fileName);
    void SetModified(bool value);
    void UpdateCaption();
    void ClearDesign();
    // The save question; false when the caller must stop (Cancel, or a failed save).
    bool CheckSaveChanges();
    // The names of the body columns that can show the data kind; empty for none.
    QStringList GetNameList(TQDData dataType) const;

    // ---- sections ----------------------------------------------------------------------
    TDesigner ActiveDesigner() const { return m_active; }
    const TPart &Part(TDesigner d) const { return m_parts[size_t(d)]; }
    TSectionSurface *Surface(TDesigner d) const { return m_parts[size_t(d)].PaintBox; }
    TSectionSurface *ActiveSurface() const { return Surface(m_active); }
    void Highlight_Active_Designer();
    void Set_Designer(TDesigner d);
    void Designer_Clicked(TDesigner d);
    // A visibility box was clicked (after its state changed).
    void Visible_Item_Click(TDesigner d);
    void Redraw_Work_Area(bool resize);
    void SizeSurfaces();
    void ScrollHorizontally(int pos);
    void ResetScrollBars();
    void RepaintAll();
    QScrollBar *HorizontalScrollBar() const { return m_hbar; }

    // ---- tools and mouse ----------------------------------------------------------------
    TDesignTool DrawMode() const { return m_drawMode; }
    void SetDrawMode(TDesignTool tool);
    void ResetToSelectTool();
    void SurfaceMouseDown(TSectionSurface &surface, QPoint p);
    void SurfaceMouseMove(TSectionSurface &surface, QPoint p);
    void SurfaceMouseUp(TSectionSurface &surface, QPoint p);
    void CreateNewEntity();

    // ---- commands ---------------------------------------------------------------------------
    void File_New();
    void File_Open();
    void File_Import();
    void File_Save();
    void File_SaveAs();
    void File_Page_Setup();
    void File_Export();
    void AlignSelection(int kind);
    void SelectAll();
    void DeleteSelection();
    void Cut();
    void Copy();
    void Paste();
    void Undo();
    void Redo();
    void BringToFront();
    void SendToBack();
    void EditItem();
    void EscapeTool();
    void ShiftSelected();
    void ShiftAll();
    void SetSnapMargin();
    // The enabled state of the actions after the selection, stacks and clipboard.
    void UpdateActions();

    // ---- status bar, units, zoom, lock, keys ------------------------------------------------
    void SetZoomFactor(int zoom);
    void SetZoomButton(bool down);
    void LockBtnClick(bool locked);
    void SetUnits(bool inches);
    void UnitsChanged();
    void ShowUnits();
    void ShowSnapSize();
    void SnapSizeEdChange(double value);
    void SetSnapGridVisible(bool visible);
    void SetSnapEnabled(bool enabled);
    void ShowPointerPosition(int x, int y);
    // The key handling of the window (the main window forwards arrows here too);
    // true when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void NudgeSelected(TNudgeKey key, bool ctrl);

    // ---- controls, for the main window and tests --------------------------------------------
    QAction *Action(const QString &name) const;
    QMenuBar *MenuBar() const { return m_menuBar; }
    QMenu *Popup() const { return m_popup; }
    QToolBar *ToolBar(bool body) const { return body ? m_bodyTools : m_headerTools; }
    QGroupBox *OptionsGroup() const { return m_optionsGroup; }
    TDesignItemView *ItemView() const { return m_itemView; }
    TScaledRuler *Ruler() const { return m_ruler; }
    QLabel *ModifiedPanel() const { return m_modifiedPanel; }
    QLabel *FilenamePanel() const { return m_filenamePanel; }
    QDoubleSpinBox *SnapSizeEd() const { return m_snapSizeEd; }
    const QImage &DotGrid() const { return m_dotGrid; }
    QWidget *LastShiftDialog() const { return m_shiftDialog; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildLayout();
    void BuildSections(QWidget *area);
    QToolBar *BuildToolBar(bool body);
    QWidget *BuildStatusBar();
    void ConnectController();
    void FormClose();
    void StoreSettings();
    void AfterEdit();
    void RowSelected(TldBase *item);
    void RebuildGrid();
    void UpdateVisibleRects();
    void RefreshItemView();
    void RecentMenuAboutToShow();
    TSectionSurface *SurfaceOf(const TldSurface &surface) const;
    int Ppi() const;
    // Runs a save at zoom 1 and puts the zoom back after it.
    bool SaveAtZoom1(const QString &fileName);
    TPageHost *MainFrm() const;
    QAction *AddAction(const QString &name, const QString &caption, const QKeySequence &key, const QString &hint,
                       std::function<void()> run);

    std::unique_ptr<TldController> m_controller;
    std::array<TPart, 6> m_parts;
    TDesigner m_active = dBody;
    TDesignTool m_drawMode = dtSelect;
    bool m_startingUp = true;
    bool m_closing = false;
    bool m_drawing = false;
    bool m_buttonDown = false;
    bool m_selecting = false;
    bool m_modified = false;
    bool m_quiet = false;
    bool m_pendingEdit =
        false;  // a property dialog's undo record waits to be compared  // undo records of a running command are counted by the command itself
    QString m_filename;
    TFileStamp m_fileStamp;  // the design file as this window last read or wrote it
    QImage m_dotGrid;

    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_commandBar = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_recentMenu = nullptr;
    QGroupBox *m_optionsGroup = nullptr;
    QStackedWidget *m_toolPages = nullptr;
    QToolBar *m_headerTools = nullptr;
    QToolBar *m_bodyTools = nullptr;
    QActionGroup *m_headerGroup = nullptr;
    QActionGroup *m_bodyGroup = nullptr;
    QSplitter *m_mainDesignPanel = nullptr;
    QSplitter *m_itemSplitter = nullptr;
    TScaledRuler *m_ruler = nullptr;
    QToolButton *m_unitsButton = nullptr;
    QScrollBar *m_hbar = nullptr;
    TDesignItemView *m_itemView = nullptr;
    QLabel *m_pointerPanel = nullptr;
    QLabel *m_modifiedPanel = nullptr;
    QLabel *m_filenamePanel = nullptr;
    QDoubleSpinBox *m_snapSizeEd = nullptr;
    QAction *m_snapVisibleAction = nullptr;
    QAction *m_snapEnabledAction = nullptr;
    QAction *m_zoomAction = nullptr;
    QAction *m_lockAction = nullptr;
    TCommandActions m_commands{*this};
    std::vector<QAction *> m_toolActions;  // by TDesignTool, both bars' Select in m_selectActions
    std::array<QAction *, 2> m_selectActions{};
    QPointer<QWidget> m_shiftDialog;
};

// Registers the window for the main window's vertical designer pages.
void RegisterDesignWindowPage();
