#pragma once
// The log viewer page: a finished log shown page under page at the screen's
// resolution, with the view options on the right, a status bar, the file,
// print and export commands, and a pop-up for copying the depth under the
// pointer. The page is a view over a TLogDocument, which owns the log; the
// pictures of the pages drawn are kept (TLogPageCache) until the view options,
// the libraries or the log change, so scrolling draws only what comes into
// view.
//
// The page shown is the one whose slot holds the middle of the view; its
// number is its index plus the header's StartPage, as printed on the page.

#include "compile/LogReceiver.h"
#include "shell/FilePage.h"
#include "platform/FileStamp.h"
#include "compile/ui/LogPageCache.h"
#include "log/LVHeader.h"
#include "shell/ui/CommandActions.h"
#include "shell/ui/DocumentWindow.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPrintDialog;
class QPrinter;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TLogDocument;
class TLogViewOptions;
class TPageHost;

class TLogViewerFrm : public TDocumentWindow, public TLogViewerPage, public TFilePage {
    Q_OBJECT
public:
    // The status bar's panels, left to right.
    enum TStatusPanel { spPage, spModified, spDepth, spPageSize, spOptions, kStatusPanels };
    // Runs the print dialog; true when the user chose to print.
    using TPrintDialogRunner = std::function<bool(QPrintDialog &dialog)>;

    explicit TLogViewerFrm(QWidget *parent = nullptr);
    ~TLogViewerFrm() override;

    // ---- the page for the main window ---------------------------------------------
    TDocumentPage &Document() override { return *this; }
    QString Caption() const override;
    bool Modified() const override;
    // A modified log asks "Do you want to save ...?": Cancel keeps the page,
    // No lets it close, Yes saves and lets it close when the save succeeded.
    bool CloseQuery() override;
    QString FileName() const override { return Filename(); }
    bool IsClosing = true;  // the answer of the last close query
    // The main window's hot keys: "alCopyScreen" and "alClose_".
    bool ExecuteCommand(const QString &name) override;

    // ---- the log ---------------------------------------------------------------------
    void LoadFromList(std::unique_ptr<TQDBaseList> &list) override;
    bool LoadFromFile(const QString &fileName) override;
    // False without a message when the file does not exist.
    bool OpenLogFile(const QString &fileName);
    bool SaveFile(const QString &fileName);
    void SetModified(bool value);
    TLogDocument &LogDocument() { return *m_document; }
    const QString &Filename() const;

    // ---- pages -----------------------------------------------------------------------
    // The pages calculated afresh from the header; 0 when they cannot be.
    int GetPageCount();
    // The pages of the current view settings (0 while they do not fit).
    int PageCount() const;
    // The page on screen, from 0; -1 without pages.
    int ShownPageIndex() const;
    // The number the shown page prints (its index plus StartPage).
    int ShownPageNumber() const;
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Empties the page pictures and the pages (another log or other options).
    void Redraw();

    // ---- commands --------------------------------------------------------------------
    void OpenExecute();
    void SaveExecute();
    void SaveAsExecute();
    // With the dialog: the print dialog chooses the printer and the pages,
    // which then print as a job beside the window (the command returns as it
    // starts); without it every page goes to the default printer before the
    // command returns, as unattended runs print.
    void alPrint_Execute(bool withDialog = true);
    void alPrintSetup_Execute();
    void alPrint_Update();
    void ApplyExecute();
    void FitToPage(bool unitsPerPage);
    void CopyScreen();
    void CopyDepth();
    void CopyElevation();
    // From the menu or the status bar the options flip; from the "Hide"
    // panel (fromHide) they are hidden.
    void ToggleViewOptions(bool fromHide = false);
    bool ViewOptionsShown() const;
    void CloseExecute();

    // ---- controls, for the main window and tests ---------------------------------------------
    TLogViewOptions *ViewOptions() const { return m_options; }
    QWidget *PaintBox() const { return m_paintBox; }
    QScrollBar *VertScrollBar() const { return m_vertBar; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    QMenu *PaintBoxPopup() const { return m_popup; }
    QAction *Action(const QString &caption) const;
    QString StatusText(TStatusPanel panel) const;
    QLabel *StatusPanel(TStatusPanel panel) const { return m_panels[panel]; }
    // The pictures of the pages drawn (for tests and measuring).
    const TLogPageCache &PageCache() const { return m_cache; }
    void SetPrintDialogRunner(TPrintDialogRunner runner) { m_printDialogRunner = std::move(runner); }

    // The status of the pointer at a row of the paint box: depth and elevation.
    void PointerMoved(int y);
    // Draws the view (the paint box's paint event).
    void PaintView(QPainter &painter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildLayout();
    // A command found again by its caption.
    QAction *AddAction(const QString &caption, const QString &hint, std::function<void()> run,
                       const QKeySequence &keys = QKeySequence());
    void AfterLoad();
    void RecalculatePages();
    bool LibrariesChanged();
    void UpdateScrollBars();
    void ScrollBy(int dy);
    void ScrollTo(int y);
    void ShowPageSize();
    void UpdateCaption();
    void UpdatePageStatus();
    void SetViewOptionsShown(bool shown);
    QImage RenderPage(int index, QImage reuse);
    // While the user reads, the pages next to the ones in view are drawn in
    // advance, one per idle turn, so that paging on finds them drawn.
    void SchedulePrefetch(int firstShown, int lastShown);
    void PrefetchNext();
    int ViewDpi() const;
    int SlotHeight() const;  // a page with both vertical margins, pixels
    TPageHost *MainFrm() const;
    QPrinter &Printer();

    std::unique_ptr<TLogDocument> m_document;
    TFileStamp m_fileStamp;             // the log file as this page last read or wrote it
    std::unique_ptr<TLVPages> m_pages;  // null while the pages do not fit
    TPageList m_pageList;               // the pages drawn by the last paint
    TLogPageCache m_cache;
    std::vector<int> m_prefetch;  // pages to draw when idle, nearest first
    bool m_prefetchQueued = false;
    QString m_librarySignature;
    std::unique_ptr<QPrinter> m_printer;
    TPrintDialogRunner m_printDialogRunner;

    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
    QWidget *m_paintBox = nullptr;
    QScrollBar *m_vertBar = nullptr;
    QScrollBar *m_horzBar = nullptr;
    QWidget *m_vertPanel = nullptr;
    TLogViewOptions *m_options = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panels[kStatusPanels] = {};
    TCommandActions m_commands{*this};
    QAction *m_printAction = nullptr;
    QAction *m_optionsAction = nullptr;
    bool m_optionsShown = true;
};

// Makes log viewer pages the main window's pages of kind pLogview.
void RegisterLogViewerPage();
