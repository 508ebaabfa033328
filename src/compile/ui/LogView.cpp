/*
 * Shows a log as a column of page pictures that can be scrolled, saved, exported and printed. The
 * document owns the log and its header; loading a log or applying options ends in
 * RecalculatePages, which lays the pages out anew and drops the pictures of the old ones. The
 * scroll bars hold the position: a change of either repaints the paint box, where PaintView draws
 * the pages in view from the cache, notes their depths for the pointer and queues the neighbouring
 * pages. Construction must run actions, menus, layout in that order, since each step uses what an
 * earlier one made.
 */
#include "compile/ui/LogView.h"

#include "platform/FileStamp.h"
#include "compile/LogDocument.h"
#include "compile/LogPrint.h"
#include "compile/ui/LogExportCommands.h"
#include "compile/ui/LogViewOptions.h"
#include "log/QDBaseList.h"
#include "log/QDDraw.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/PathComponent.h"
#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "platform/UiServices.h"
#include "shell/CloseQuestion.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/ui/Quendal_Icons.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/FileHistoryMenu.h"
#include "shell/ui/PageFactory.h"
#include "shell/ui/PageHost.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kLogFilter = QStringLiteral("Logs (*.Qdt8)|*.Qdt8|All Files|*.*");
const QString kLogExtension = QStringLiteral(".QDT8");
const QColor kBackground(0xC0, 0xC0, 0xC0);

// The widths of the status panels, left to right (pixels at 96 per inch).
constexpr int kPanelWidths[TLogViewerFrm::kStatusPanels] = {50, 75, 200, 175, 50};

// The surface the pages are drawn on: it hands its events to the page.
class TLogPaintBox : public QWidget {
public:
    explicit TLogPaintBox(TLogViewerFrm &page) : m_page(page)
    {
        setObjectName(QStringLiteral("PaintBox"));
        // Move events are needed without a pressed button too, as the depth panel follows the bare
        // pointer.
        setMouseTracking(true);
        // A click, the Tab key or the wheel gives the box the keyboard focus; without it the
        // paging keys below would not arrive.
        setFocusPolicy(Qt::WheelFocus);
        // Qt does not clear the background before a paint, so PaintView has to cover the whole box
        // on each of its paths, the empty log included.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setContextMenuPolicy(Qt::DefaultContextMenu);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_page.PaintView(painter);
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_page.PointerMoved(int(event->position().y())); }
    void wheelEvent(QWheelEvent *event) override
    {
        // The wheel's delta in pixels; up for a positive delta.
        QScrollBar *bar = m_page.VertScrollBar();
        // A usual wheel notch reports 120, so the view moves by 120 pixels. The bar limits the
        // value to its range, and its valueChanged signal brings the repaint.
        bar->setValue(bar->value() - event->angleDelta().y());
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent *event) override { m_page.PaintBoxPopup()->popup(event->globalPos()); }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_PageDown:
            m_page.NextPage();
            break;
        case Qt::Key_PageUp:
            m_page.PriorPage();
            break;
        case Qt::Key_Home:
            m_page.FirstPage();
            break;
        case Qt::Key_End:
            m_page.LastPage();
            break;
        default:
            // Keys not handled here go to the base class and the event is not accepted, so the
            // parent widgets still get their turn.
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    }

private:
    TLogViewerFrm &m_page;
};

QToolButton *StepButton(QStyle::StandardPixmap icon, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Holding the button down repeats the step; the first and last page buttons switch this off
    // again, as a repeated jump leads nowhere new.
    button->setAutoRepeat(true);
    return button;
}

// The library files with their times and sizes: a change here means other
// pictures.
QString LibrarySignature(const TLogLibraryFiles &files)
{
    // The name, the time in milliseconds and the size of each file are joined into one text, so a
    // single string comparison finds a changed path as well as changed contents. The contents are
    // not read, which keeps this cheap enough to run on each paint.
    QString signature;
    for (const QString &file : {files.Keywords, files.Patterns, files.Symbols}) {
        const QFileInfo info(file);
        signature += file + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|' +
                     QString::number(info.size()) + u'\n';
    }
    return signature;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TLogViewerFrm::TLogViewerFrm(QWidget *parent)
    : TDocumentWindow(parent), m_document(std::make_unique<TLogDocument>(LogDocumentSettingsOf(DNA())))
{
    setObjectName(QStringLiteral("LogViewerFrm"));
    setWindowTitle(QStringLiteral("Log Viewer"));
    BuildActions();
    BuildMenus();
    BuildLayout();
    // alPrint_Execute runs the print dialog through this callable and goes on printing only when
    // it returns true.
    m_printDialogRunner = [](QPrintDialog &dialog) { return dialog.exec() == QDialog::Accepted; };

    // The options panel, the status labels and the actions exist from here on; the calls below
    // write to them and must stay after the three build steps.
    SetViewOptionsShown(true);
    if (!DNA().ShowViewOptions)
        SetViewOptionsShown(false);
    // The box says "hide" while the setting says "show", hence the negation.
    m_options->HideViewOptsCb()->setChecked(!DNA().ShowViewOptions);
    ShowPageSize();
    SetModified(false);
    alPrint_Update();
    UpdateScrollBars();
}

TLogViewerFrm::~TLogViewerFrm()
{
    // A floating page leaves its bounds for the next one.
    if (isWindow() && AppContext::instance().has<TDNA>())
        DNA().LogViewBounds = TRect{x(), y(), width(), height()};
}

QAction *TLogViewerFrm::AddAction(const QString &caption, const QString &hint, std::function<void()> run,
                                  const QKeySequence &keys)
{
    // The caption is also the key that Action looks up, so menus must spell it exactly, ampersand
    // included: "&Open" is found, "Open" is another key.
    return m_commands.Add(caption, caption, hint, keys, std::move(run));
}

QAction *TLogViewerFrm::Action(const QString &caption) const
{
    return m_commands.Find(caption);
}

void TLogViewerFrm::BuildActions()
{
    QStyle *s = style();
    AddAction(QStringLiteral("&Open"), QStringLiteral("Open a log"), [this] {
        OpenExecute();
    })->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    AddAction(QStringLiteral("&Save"), QStringLiteral("Save to file"), [this] {
        SaveExecute();
    })->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    AddAction(QStringLiteral("Save &As"), QString(), [this] { SaveAsExecute(); });
    AddAction(QStringLiteral("Printer Setup"), QString(), [this] { alPrintSetup_Execute(); });
    m_printAction = AddAction(QStringLiteral("&Print"), QString(), [this] { alPrint_Execute(true); });
    const struct {
        const char *caption;
        TLogExportKind kind;
    } exports[] = {{"Export as PDF", TLogExportKind::Pdf}, {"PNG", TLogExportKind::Png},
                   {"JPEG", TLogExportKind::Jpeg},         {"BMP", TLogExportKind::Bmp},
                   {"TIFF", TLogExportKind::Tiff},         {"Export as HTML", TLogExportKind::Html}};
    for (const auto &entry : exports) {
        // The kind is copied for the lambda, which runs long after the loop's entry and the local
        // table are gone.
        const TLogExportKind kind = entry.kind;
        AddAction(QString::fromLatin1(entry.caption), QString(), [this, kind] {
            // A log whose pages could not be calculated is not empty but has no shown page;
            // ShownPageIndex then gives -1, which is raised to 0 here.
            if (!m_document->IsEmpty())
                ExportLogCommand(*m_document, kind, std::max(0, ShownPageIndex()), this);
        });
    }
    AddAction(QStringLiteral("Close"), QString(), [this] { CloseExecute(); });
    // The two commands differ in the flag handed to the host. Without a host above this page they
    // do nothing.
    AddAction(QStringLiteral("Close All LogViews with Save"), QString(), [this] {
        if (TPageHost *main = MainFrm())
            main->CloseAll(pLogview, true);
    });
    AddAction(QStringLiteral("Close All LogViews"), QString(), [this] {
        if (TPageHost *main = MainFrm())
            main->CloseAll(pLogview, false);
    });
    SetCommandIcon(*AddAction(QStringLiteral("Copy Screen"), QStringLiteral("Copy screen to clipboard"),
                              [this] { CopyScreen(); }),
                   QStringLiteral("edit-copy"));
    // The action is kept in a member because SetViewOptionsShown changes its text with the state
    // of the panel.
    m_optionsAction = AddAction(QStringLiteral("Hide View Options"), QStringLiteral("Show/Hide View Options"),
                                [this] { ToggleViewOptions(); });
    SetCommandIcon(*AddAction(QStringLiteral("Log Viewer Help"), QString(),
                              [] { ShowHelpTopic(QStringLiteral("Log_View_Introduction")); }),
                   QStringLiteral("help-contents"));
    AddAction(
        QStringLiteral("Copy Depth"), QString(), [this] { CopyDepth(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    AddAction(
        QStringLiteral("Copy Elevation"), QString(), [this] { CopyElevation(); }, QKeySequence(Qt::CTRL | Qt::Key_E));
}

void TLogViewerFrm::BuildMenus()
{
    m_menuBar = new QMenuBar(this);
    // The menu bar stays inside the page even on platforms that would move it to the top of the
    // screen.
    m_menuBar->setNativeMenuBar(false);
    QMenu *file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->addAction(Action(QStringLiteral("&Open")));
    // Both the list and the opening are passed as callbacks; a file picked from the list takes the
    // same way as one from the Open dialog, including the search for a page that already shows it.
    AddRecentMenu(
        file, [] { return DNA().QdLogHistory.get(); },
        [this](const QString &fileName) { return OpenLogFile(fileName); });
    file->addAction(Action(QStringLiteral("&Save")));
    file->addAction(Action(QStringLiteral("Save &As")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("Printer Setup")));
    file->addAction(m_printAction);
    file->addSeparator();
    file->addAction(Action(QStringLiteral("Export as PDF")));
    QMenu *pictures = file->addMenu(QStringLiteral("&Export"));
    for (const char *kind : {"PNG", "JPEG", "BMP", "TIFF"})
        pictures->addAction(Action(QString::fromLatin1(kind)));
    file->addAction(Action(QStringLiteral("Export as HTML")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("Close")));
    file->addAction(Action(QStringLiteral("Close All LogViews with Save")));
    file->addAction(Action(QStringLiteral("Close All LogViews")));

    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(Action(QStringLiteral("Copy Screen")));
    QMenu *view = m_menuBar->addMenu(QStringLiteral("View"));
    view->addAction(m_optionsAction);

    m_toolBar = new QToolBar(this);
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(20, 20));
    for (const char *caption : {"&Open", "&Save", "Copy Screen", "Log Viewer Help"})
        m_toolBar->addAction(Action(QString::fromLatin1(caption)));

    m_popup = new QMenu(this);
    m_popup->addAction(Action(QStringLiteral("Copy Depth")));
    m_popup->addAction(Action(QStringLiteral("Copy Elevation")));
}

void TLogViewerFrm::BuildLayout()
{
    m_paintBox = new TLogPaintBox(*this);
    // The box can change size while the page does not, for instance when the options panel is
    // hidden, so its resize is watched in eventFilter besides the page's own resizeEvent.
    m_paintBox->installEventFilter(this);

    // The vertical bar with its page buttons, and the horizontal bar with its
    // page-width buttons.
    m_vertPanel = new QWidget(this);
    auto *vert = new QVBoxLayout(m_vertPanel);
    vert->setContentsMargins(0, 0, 0, 0);
    vert->setSpacing(0);
    m_vertBar = new QScrollBar(Qt::Vertical, m_vertPanel);
    QToolButton *first = StepButton(QStyle::SP_MediaSkipBackward, QStringLiteral("First page"), m_vertPanel);
    QToolButton *prior = StepButton(QStyle::SP_ArrowUp, QStringLiteral("Previous page"), m_vertPanel);
    QToolButton *next = StepButton(QStyle::SP_ArrowDown, QStringLiteral("Next page"), m_vertPanel);
    QToolButton *last = StepButton(QStyle::SP_MediaSkipForward, QStringLiteral("Last page"), m_vertPanel);
    first->setAutoRepeat(false);
    last->setAutoRepeat(false);
    vert->addWidget(first);
    vert->addWidget(prior);
    vert->addWidget(m_vertBar, 1);
    vert->addWidget(next);
    vert->addWidget(last);
    connect(first, &QToolButton::clicked, this, [this] { FirstPage(); });
    connect(prior, &QToolButton::clicked, this, [this] { PriorPage(); });
    connect(next, &QToolButton::clicked, this, [this] { NextPage(); });
    connect(last, &QToolButton::clicked, this, [this] { LastPage(); });

    auto *horzPanel = new QWidget(this);
    auto *horz = new QHBoxLayout(horzPanel);
    horz->setContentsMargins(0, 0, 0, 0);
    horz->setSpacing(0);
    m_horzBar = new QScrollBar(Qt::Horizontal, horzPanel);
    QToolButton *left = StepButton(QStyle::SP_ArrowLeft, QStringLiteral("One page width left"), horzPanel);
    QToolButton *right = StepButton(QStyle::SP_ArrowRight, QStringLiteral("One page width right"), horzPanel);
    horz->addWidget(left);
    horz->addWidget(m_horzBar, 1);
    horz->addWidget(right);
    // Page sizes are in thousandths of an inch: a width of 8500 at 96 pixels per inch gives 8500 *
    // 96 / 1000 = 816 pixels. It is worked out at each click, so it follows the page size of the
    // log shown then.
    auto pageWidth = [this] { return MulDiv(m_document->ScreenDraw().fPageWidth, ViewDpi(), 1000); };
    connect(left, &QToolButton::clicked, this,
            [this, pageWidth] { m_horzBar->setValue(m_horzBar->value() - pageWidth()); });
    connect(right, &QToolButton::clicked, this,
            [this, pageWidth] { m_horzBar->setValue(m_horzBar->value() + pageWidth()); });
    // Buttons, keys, wheel and dragging all end in a changed bar value, so the repaint and the
    // page number are handled in this one place.
    for (QScrollBar *bar : {m_vertBar, m_horzBar})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_paintBox->update();
            UpdatePageStatus();
        });

    m_options = new TLogViewOptions(this);
    connect(m_options, &TLogViewOptions::ApplyClicked, this, [this] { ApplyExecute(); });
    // The panel's own button passes true, which hides it whatever the current state; the menu
    // command and the arrow panel switch to the opposite state.
    connect(m_options, &TLogViewOptions::HideClicked, this, [this] { ToggleViewOptions(true); });
    connect(m_options->FitToPageBtn(), &QPushButton::clicked, this, [this] { FitToPage(false); });
    connect(m_options->CalcUperPageBtn(), &QPushButton::clicked, this, [this] { FitToPage(true); });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    for (int panel = 0; panel < kStatusPanels; ++panel) {
        auto *label = new QLabel(m_statusBar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The widths are scaled to the screen: 200 becomes 250 at 120 pixels per inch.
        label->setMinimumWidth(MulDiv(kPanelWidths[panel], logicalDpiX(), 96));
        m_panels[panel] = label;
        m_statusBar->addPermanentWidget(label);
    }
    // The panels keep to the left; the arrow panel sits at the right end.
    m_statusBar->removeWidget(m_panels[spOptions]);
    auto *spacer = new QWidget(m_statusBar);
    // The spacer is the one permanent widget with a stretch factor; it takes the free width and
    // pushes the arrow panel to the right end.
    m_statusBar->addPermanentWidget(spacer, 1);
    m_statusBar->addPermanentWidget(m_panels[spOptions]);
    m_panels[spOptions]->setAlignment(Qt::AlignCenter);
    m_panels[spOptions]->show();
    m_statusBar->installEventFilter(this);
    // A press on the label reaches the label before the bar, so both are watched.
    m_panels[spOptions]->installEventFilter(this);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_paintBox, 0, 0);
    grid->addWidget(m_vertPanel, 0, 1);
    grid->addWidget(horzPanel, 1, 0);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_toolBar);
    middle->addLayout(grid, 1);
    middle->addWidget(m_options);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The layout places the menu bar above its contents and reserves the height for it.
    outer->setMenuBar(m_menuBar);
    outer->addLayout(middle, 1);
    outer->addWidget(m_statusBar);
}

bool TLogViewerFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_paintBox && event->type() == QEvent::Resize) {
        UpdateScrollBars();
    } else if ((watched == m_statusBar || watched == m_panels[spOptions]) &&
               event->type() == QEvent::MouseButtonPress) {
        // A press at the right end of the status bar, as wide as the
        // vertical scroll panel, toggles the options.
        const QPoint at =
            static_cast<QWidget *>(watched)->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint());
        // The press is compared in the page's coordinates, whichever widget got it. With a page
        // 800 wide and a strip of 50, a press at x 750 or beyond toggles the options.
        const int strip = std::max(m_vertPanel->width(), m_panels[spOptions]->width());
        if (at.x() >= width() - strip) {
            ToggleViewOptions();
            // The press is consumed here; passed on from the label it would reach the status bar,
            // and the same filter would toggle the options back.
            return true;
        }
    }
    return TDocumentWindow::eventFilter(watched, event);
}

void TLogViewerFrm::resizeEvent(QResizeEvent *event)
{
    TDocumentWindow::resizeEvent(event);
    UpdateScrollBars();
}

TPageHost *TLogViewerFrm::MainFrm() const
{
    // Walks up the parents to the nearest host. A floating page has none, so callers must expect
    // null and manage without it.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *main = dynamic_cast<TPageHost *>(w))
            return main;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The log and its file
// ---------------------------------------------------------------------------

QString TLogViewerFrm::Caption() const
{
    return windowTitle();
}

bool TLogViewerFrm::Modified() const
{
    return m_document->Modified();
}

const QString &TLogViewerFrm::Filename() const
{
    return m_document->Filename();
}

void TLogViewerFrm::SetModified(bool value)
{
    // The document holds the flag and the panel merely shows it. Changes made in this class go
    // through here so that the two agree.
    m_document->SetModified(value);
    m_panels[spModified]->setText(value ? QStringLiteral("Modified") : QString());
}

void TLogViewerFrm::UpdateCaption()
{
    // The signal comes after the title is set, so a receiver that asks Caption() gets the new
    // text.
    setWindowTitle(m_document->Caption());
    emit CaptionChanged();
}

void TLogViewerFrm::ShowPageSize()
{
    m_panels[spPageSize]->setText(m_document->PageSizeText(DNA().Inches));
}

void TLogViewerFrm::AfterLoad()
{
    // Another log: the print proposes its page and name.
    m_printer.reset();
    m_options->ShowHeaderOptions(m_document->Header());
    ShowPageSize();
    UpdateCaption();
    // The value does not change here; the call brings the status panel in line with the flag the
    // document has after loading.
    SetModified(m_document->Modified());
    m_vertBar->setValue(0);
    m_horzBar->setValue(0);
    // Comes last because it lays out the new log and sets the bar ranges from its page count;
    // until then m_pages still belongs to the log before.
    RecalculatePages();
}

void TLogViewerFrm::LoadFromList(std::unique_ptr<TQDBaseList> &list)
{
    // A list the document refuses leaves the view, its pages and its printer as they were.
    if (!m_document->LoadFromList(list))
        return;
    AfterLoad();
}

bool TLogViewerFrm::LoadFromFile(const QString &fileName)
{
    // The stamp is taken before reading. If another program writes the file meanwhile, the stamp
    // is older than the file and SaveExecute can notice the change; taken afterwards, it would
    // hide it.
    const TFileStamp stamp = TFileStamp::Of(fileName);
    if (!m_document->LoadFromFile(fileName))
        return false;
    // Stored only after success, since after a failed load the page still needs the stamp of its
    // earlier file.
    m_fileStamp = stamp;
    AfterLoad();
    return true;
}

bool TLogViewerFrm::OpenLogFile(const QString &fileName)
{
    // A log already open in another page is shown there.
    if (TPageHost *main = MainFrm())
        if (TDocumentPage *open = PageOfFile(main->Pages(), fileName); open && open != this) {
            // The result is true although this page keeps its own log, because the file asked for
            // is now in view. The test against this lets a page read its own file again.
            main->ShowForm(*open);
            return true;
        }
    const TFileStamp stamp = TFileStamp::Of(fileName);
    if (!m_document->OpenLogFile(fileName))
        return false;
    m_fileStamp = stamp;
    AfterLoad();
    return true;
}

bool TLogViewerFrm::SaveFile(const QString &fileName)
{
    if (!m_document->SaveFile(fileName))
        return false;
    // Taken after writing, or the page's own save would look like a change by another program at
    // the next one.
    m_fileStamp = TFileStamp::Of(fileName);
    UpdateCaption();
    SetModified(false);
    return true;
}

void TLogViewerFrm::OpenExecute()
{
    FileRequest request;
    // A cancelled dialog or an empty path leaves the current log untouched.
    request.mode = FileDialogMode::Open;
    request.filter = kLogFilter;
    request.defaultExt = kLogExtension;
    request.initialDir = DNA().ProjectFolder;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty())
        OpenLogFile(answer.path);
}

void TLogViewerFrm::SaveExecute()
{
    // A log without a file name has no place to go yet, so the user is asked for one.
    if (Filename().isEmpty()) {
        SaveAsExecute();
        return;
    }
    // Another program may have changed the file since this page read it.
    bool saveElsewhere = false;
    if (!MayOverwrite(Filename(), m_fileStamp, saveElsewhere)) {
        // When neither overwriting nor another place is chosen, nothing is written and the log
        // stays modified, which also stops a close that is waiting for this save.
        if (saveElsewhere)
            SaveAsExecute();
        return;
    }
    const bool saved = m_document->SaveFile(Filename());
    if (saved)
        m_fileStamp = TFileStamp::Of(Filename());
    // A failed save marks the log as modified. CloseQuery reads this flag to learn whether the
    // save worked, as this method returns nothing.
    SetModified(!saved);
    UpdateCaption();
}

void TLogViewerFrm::SaveAsExecute()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = kLogFilter;
    request.defaultExt = kLogExtension;
    request.initialDir = DNA().ProjectFolder;
    // A log never saved is proposed under its data's name.
    const QString name = OnePathComponent(m_document->LogName());
    // The order is the name of the current file, then the log's name with the extension, so a log
    // named "North 4" proposes "North 4.QDT8"; with neither the field starts empty.
    request.fileName = !Filename().isEmpty() ? QFileInfo(Filename()).fileName()
                       : name.isEmpty()      ? QString()
                                             : name + kLogExtension;
    request.overwritePrompt = true;
    TPageHost *main = MainFrm();
    // The proposal is adjusted against the other open pages before the dialog. The user can still
    // type another name, so the answer is checked again below.
    if (main)
        request.fileName = NameNoOtherPageHolds(main->Pages(), request.initialDir, request.fileName, this);
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    if (main && RefusedAsHeldByOtherPage(main->Pages(), answer.path, this))
        return;
    SaveFile(answer.path);
}

bool TLogViewerFrm::CloseQuery()
{
    if (!Modified()) {
        // IsClosing is a lasting state besides the result, so each path through this method sets
        // it.
        IsClosing = true;
        return IsClosing;
    }
    if (TPageHost *main = MainFrm())
        main->ShowForm(*this);
    switch (AskSaveBeforeClosing(m_document->SaveQuestion())) {
    case TCloseAnswer::Save:
        SaveExecute();
        // The save can fail, be refused or be cancelled in its own dialog. In each case the log is
        // still modified and the page stays open.
        IsClosing = !Modified();
        break;
    case TCloseAnswer::Discard:
        IsClosing = true;
        break;
    case TCloseAnswer::Cancel:
        IsClosing = false;
        break;
    }
    return IsClosing;
}

bool TLogViewerFrm::ExecuteCommand(const QString &name)
{
    // False means that the name is unknown here. True means that the command was run, even when
    // the user then kept the page open.
    if (name == QStringLiteral("alCopyScreen"))
        CopyScreen();
    else if (name == QStringLiteral("alClose_"))
        CloseExecute();
    else
        return false;
    return true;
}

void TLogViewerFrm::CloseExecute()
{
    if (!CloseQuery())
        return;
    // Inside a host the page is taken out by the host; a floating page closes its own window.
    if (TPageHost *main = MainFrm())
        main->RemoveLogView(*this);
    else
        close();
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

int TLogViewerFrm::ViewDpi() const
{
    return ScreenMetrics::screenPpi();
}

int TLogViewerFrm::SlotHeight() const
{
    // The distance from the top of one page to the top of the next, in pixels. It is at least 1,
    // because ShownPageIndex and PaintView divide by it.
    return std::max(1, MulDiv(m_document->ScreenDraw().Height(), ViewDpi(), 1000));
}

int TLogViewerFrm::PageCount() const
{
    return m_pages ? m_pages->Count() : 0;
}

int TLogViewerFrm::GetPageCount()
{
    // Lays out the pages again before counting, unlike PageCount, which reports the present state
    // and costs nothing. Printing uses this one to get a current count.
    RecalculatePages();
    return PageCount();
}

void TLogViewerFrm::RecalculatePages()
{
    // Pictures, pages and depth places belong together and are dropped together. If the
    // calculation below fails, the view is then blank instead of showing pages that no longer
    // match the header.
    m_cache.Clear();
    m_pages.reset();
    m_pageList.Clear();
    if (!m_document->IsEmpty()) {
        try {
            // Taken before the libraries are read, so a file that changes during the reading
            // differs from the signature at the next paint and is read again.
            m_librarySignature = LibrarySignature(LogLibraryFilesOf(DNA()));
            m_document->RefreshLibraries();
            std::unique_ptr<TLVPages> pages = m_document->CalculatePages();
            m_document->ScreenDraw().PageCount = pages->Count();
            m_document->ScreenDraw().DataSource = m_document->Header().DataSource;
            // The new pages become visible to the other methods only when all steps before have
            // succeeded; an exception leaves m_pages null, which they treat as zero pages.
            m_pages = std::move(pages);
        } catch (const std::exception &e) {
            // The log keeps its objects: options that fit bring it back.
            ZardozError(QString::fromUtf8(e.what()), 0);
        }
    }
    // These run after a failure too, so that the bars shrink to zero and the old pages are painted
    // over.
    UpdateScrollBars();
    alPrint_Update();
    m_paintBox->update();
}

void TLogViewerFrm::Redraw()
{
    RecalculatePages();
}

bool TLogViewerFrm::LibrariesChanged()
{
    // A log that carries its libraries does not depend on the files, so changes to them are
    // ignored.
    if (m_document->Header().EmbedSysFiles)
        return false;
    const TLogLibraryFiles files = LogLibraryFilesOf(DNA());
    const QString signature = LibrarySignature(files);
    if (signature == m_librarySignature)
        return false;
    // The new signature is stored at once, so a change is reported a single time. The caller has
    // to refresh the libraries and drop the pictures right then.
    m_librarySignature = signature;
    return true;
}

int TLogViewerFrm::ShownPageIndex() const
{
    if (!m_pages || m_pages->Count() == 0)
        return -1;
    // The page under the middle of the view counts as shown. With the bar at 1000, a box 600 high
    // and slots of 1100, the middle is 1300 and the index 1. The clamp covers a box that reaches
    // below the last page.
    const int middle = m_vertBar->value() + m_paintBox->height() / 2;
    return std::clamp(middle / SlotHeight(), 0, m_pages->Count() - 1);
}

int TLogViewerFrm::ShownPageNumber() const
{
    const int index = ShownPageIndex();
    // The index counts from 0 and the number from the header's start page: index 1 with a start
    // page of 5 is page 6. Without pages the number is 0.
    return index < 0 ? 0 : index + m_document->Header().StartPage;
}

void TLogViewerFrm::ScrollBy(int dy)
{
    ScrollTo(m_vertBar->value() + dy);
}

void TLogViewerFrm::ScrollTo(int y)
{
    // Steps past either end stop at the end, so the paging methods need no checks of their own.
    m_vertBar->setValue(std::clamp(y, m_vertBar->minimum(), m_vertBar->maximum()));
}

void TLogViewerFrm::FirstPage()
{
    ScrollTo(0);
}
void TLogViewerFrm::PriorPage()
{
    ScrollBy(-SlotHeight());
}
void TLogViewerFrm::NextPage()
{
    ScrollBy(SlotHeight());
}
void TLogViewerFrm::LastPage()
{
    ScrollTo(m_vertBar->maximum());
}

void TLogViewerFrm::UpdateScrollBars()
{
    if (!m_vertBar)
        return;
    const int count = PageCount();
    if (count == 0) {
        m_vertBar->setRange(0, 0);
        m_horzBar->setRange(0, 0);
    } else {
        const TQDDraw &screen = m_document->ScreenDraw();
        const int dpi = ViewDpi();
        const int wide = MulDiv(screen.Width(), dpi, 1000);
        // The bar can move by the part that does not fit. A width of 900 in a box of 700 gives a
        // range of 200, a page step of 40 and a single step of 10; a page that fits leaves the
        // range at 0.
        const int horzMax = m_paintBox->width() < wide ? wide - m_paintBox->width() : 0;
        m_horzBar->setRange(0, horzMax);
        m_horzBar->setPageStep(std::max(1, horzMax / 5));
        m_horzBar->setSingleStep(std::max(1, horzMax / 20));
        const int pageHeight = MulDiv(screen.fPageHeight, dpi, 1000);
        // At the largest value the bottom of the last slot meets the bottom of the box: 3 slots of
        // 1100 in a box of 600 give 3300 - 600 = 2700.
        m_vertBar->setRange(0, std::max(0, SlotHeight() * count - m_paintBox->height()));
        // The steps are fifths and twentieths of a page, at least 1 so that very small pages can
        // still be scrolled.
        m_vertBar->setPageStep(std::max(1, pageHeight / 5));
        m_vertBar->setSingleStep(std::max(1, pageHeight / 20));
    }
    // Called directly because the bar sends no signal when its value stays the same, though the
    // page count may be different.
    UpdatePageStatus();
}

void TLogViewerFrm::UpdatePageStatus()
{
    // The bars are connected before the status panels are built, so a signal could come while
    // there is no label yet.
    if (!m_panels[spPage])
        return;
    m_panels[spPage]->setText(PageCount() == 0 ? QString()
                                               : Format(QStringLiteral("%d of %d"), {ShownPageNumber(), PageCount()}));
}

QImage TLogViewerFrm::RenderPage(int index, QImage reuse)
{
    const TQDDraw &screen = m_document->ScreenDraw();
    const int dpi = ViewDpi();
    // The picture covers the page itself without the margins around it; PaintView adds those when
    // it places the picture. Callers make sure that m_pages is set.
    const int w = MulDiv(screen.fPageWidth, dpi, 1000);
    const int h = MulDiv(screen.fPageHeight, dpi, 1000);
    try {
        return m_document->RenderPage(*m_pages, index, w, h, dpi, 0, 0, std::move(reuse));
    } catch (const std::exception &e) {
        // Nothing modal inside a paint: the page stays blank and the reason
        // goes to the log.
        ZardozLog(QString::fromUtf8(e.what()));
        // At least one pixel each way, since an image without width or height would be null.
        QImage blank(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
}

void TLogViewerFrm::PaintView(QPainter &painter)
{
    const QRect box = m_paintBox->rect();
    // Cleared before anything else, so that on the early return below the pointer finds no depths
    // of pages that are no longer drawn.
    m_pageList.Clear();
    if (m_document->IsEmpty() || !m_pages) {
        painter.fillRect(box, Qt::white);
        return;
    }
    // Checked on each paint, so edited library files show up as soon as the view is redrawn. The
    // layout is kept; only the pictures are made again.
    if (LibrariesChanged()) {
        m_document->RefreshLibraries();
        m_cache.Clear();
    }
    painter.fillRect(box, kBackground);

    const TQDDraw &screen = m_document->ScreenDraw();
    const TLVHeader &header = m_document->Header();
    const int dpi = ViewDpi();
    const int pageWidth = MulDiv(screen.fPageWidth, dpi, 1000);
    const int pageHeight = MulDiv(screen.fPageHeight, dpi, 1000);
    const int marginY = MulDiv(screen.VertMargin, dpi, 1000);
    const int slot = SlotHeight();
    // The bar values are subtracted from the margins, so scrolling moves the pages left and up: a
    // margin of 48 pixels with the bar at 20 starts the page at 28.
    const int left = MulDiv(screen.HorzMargin, dpi, 1000) - m_horzBar->value();
    const int firstTop = marginY - m_vertBar->value();
    const int count = m_pages->Count();

    // Only the pages in view, and a few around them, keep their pictures.
    const int first = std::clamp((m_vertBar->value()) / slot - 1, 0, count - 1);
    const int last = std::clamp((m_vertBar->value() + box.height()) / slot + 1, 0, count - 1);
    m_cache.SetCapacity(last - first + 1 + 4);

    TQDDraw rows;  // the body rows of a page, as its objects place them
    rows.fDPI = dpi;
    rows.YScale = header.YScale;
    int firstShown = -1;
    int lastShown = -1;
    for (int index = first; index <= last; ++index) {
        const int top = firstTop + index * slot;
        const QRect pageRect(left, top, pageWidth, pageHeight);
        // The extra pages are not drawn, but the loop still visits them because a separator can be
        // in view when its page has already scrolled out.
        if (pageRect.intersects(box)) {
            if (firstShown < 0)
                firstShown = index;
            lastShown = index;
            const QImage &picture =
                m_cache.Page(index, [this](int i, QImage reuse) { return RenderPage(i, std::move(reuse)); });
            painter.drawImage(pageRect.topLeft(), picture);
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom lines one pixel outside the rectangle, so
            // it is made smaller to keep the frame on the page.
            painter.drawRect(pageRect.adjusted(0, 0, -1, -1));
            const TLVPage &page = (*m_pages)[index];
            // Report pages are left out of the list, so the pointer shows no depth over them.
            if (!page.Report) {
                rows.CurrPage = page;
                rows.CurrPageRect =
                    TRect{pageRect.left(), pageRect.top(), pageRect.left() + pageWidth, pageRect.top() + pageHeight};
                // A page can reach below the log's end. For a page from 1000 to 1200 and a base
                // depth of 1150 the entry stops at 1150, and the blank rest of the page gives no
                // depth from it.
                m_pageList.AddPage(page.Top, std::min(page.Base, header.BaseDepth), rows.DepthToPixels(page.Top),
                                   rows.DepthToPixels(std::min(page.Base, header.BaseDepth)));
            }
        }
        // The separator one vertical margin below the page.
        const int separator = top + pageHeight + marginY;
        if (separator >= 0 && separator <= box.bottom())
            painter.fillRect(QRect(0, separator - 1, box.width(), 3), Qt::black);
    }
    if (firstShown >= 0)
        SchedulePrefetch(firstShown, lastShown);
}

void TLogViewerFrm::SchedulePrefetch(int firstShown, int lastShown)
{
    // The list is made anew by each paint, so wishes from an earlier scroll position are dropped.
    // With pages 2 and 3 shown out of ten it becomes 4, then 1, less those already in the cache.
    m_prefetch.clear();
    const int count = m_pages ? m_pages->Count() : 0;
    // The page below first (paging on is the common way), then the one above.
    for (int index : {lastShown + 1, firstShown - 1})
        if (index >= 0 && index < count && !m_cache.Contains(index))
            m_prefetch.push_back(index);
    // One timer at a time is enough: a waiting one takes whatever the list holds when it fires.
    if (m_prefetch.empty() || m_prefetchQueued)
        return;
    m_prefetchQueued = true;
    // A zero timer fires when control is back in the event loop, so the paint ends first. Its tie
    // to this page cancels it if the page is destroyed.
    QTimer::singleShot(0, this, [this] { PrefetchNext(); });
}

void TLogViewerFrm::PrefetchNext()
{
    // Reset before the checks; otherwise an early return would leave the flag set and no later
    // paint could start the prefetch again.
    m_prefetchQueued = false;
    if (m_prefetch.empty() || !m_pages || m_document->IsEmpty())
        return;
    const int index = m_prefetch.front();
    m_prefetch.erase(m_prefetch.begin());
    // The log may have been laid out again since the list was made and may now have fewer pages.
    // The picture is requested just to have it in the cache.
    if (index < m_pages->Count())
        m_cache.Page(index, [this](int i, QImage reuse) { return RenderPage(i, std::move(reuse)); });
    if (!m_prefetch.empty()) {
        // One page is drawn per timer, so input and paints are handled between two pages.
        m_prefetchQueued = true;
        QTimer::singleShot(0, this, [this] { PrefetchNext(); });
    }
}

void TLogViewerFrm::PointerMoved(int y)
{
    // The depth comes from the places noted by the last paint. With a collar of 1500 and a depth
    // of 1200.5 the panel reads "1200.50 (299.50)", the second number being the elevation.
    // CopyDepth and CopyElevation cut this text apart, so its form must change together with them.
    const double depth = m_pageList.PixelToDepth(y);
    if (depth > TPageList::NoDepth)
        m_panels[spDepth]->setText(
            Format(QStringLiteral("%.2f (%.2f)"), {depth, m_document->Header().Collar - depth}, LocalFormatSettings()));
    else
        m_panels[spDepth]->clear();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void TLogViewerFrm::ApplyExecute()
{
    // Values the panel does not accept end the command here, and the present pages stay as they
    // are.
    if (!m_options->WriteHeader(m_document->Header()))
        return;
    m_document->SetHeaderInfo();
    ShowPageSize();
    // Must follow the header changes, as the layout, the bar ranges and the pictures are derived
    // from them.
    RecalculatePages();
}

void TLogViewerFrm::FitToPage(bool unitsPerPage)
{
    // Works on the options panel and the header without laying out pages; ApplyExecute does that.
    m_options->FitScale(m_document->Header(), unitsPerPage);
}

void TLogViewerFrm::CopyScreen()
{
    m_paintBox->update();
    // The box is painted afresh into a picture, so windows lying over it do not appear, and the
    // bars and panels are not part of it.
    QApplication::clipboard()->setImage(m_paintBox->grab().toImage());
}

void TLogViewerFrm::CopyDepth()
{
    const QString text = m_panels[spDepth]->text();
    // Takes the part before the bracket: "1200.50 (299.50)" gives "1200.50". With no depth in the
    // panel the clipboard keeps its contents.
    const qsizetype end = text.indexOf(QStringLiteral(" ("));
    if (end >= 0)
        QApplication::clipboard()->setText(text.left(end));
}

void TLogViewerFrm::CopyElevation()
{
    const QString text = m_panels[spDepth]->text();
    const qsizetype open = text.indexOf(u'(');
    if (open < 0)
        return;
    const qsizetype close = text.indexOf(u')', open);
    // Takes the part between the brackets: "1200.50 (299.50)" gives "299.50". Without a closing
    // bracket the length -1 takes the rest of the text.
    QApplication::clipboard()->setText(text.mid(open + 1, close < 0 ? -1 : close - open - 1));
}

bool TLogViewerFrm::ViewOptionsShown() const
{
    // The state is kept in a member because isVisible() would also be false while the page itself
    // is not on screen.
    return m_optionsShown;
}

void TLogViewerFrm::SetViewOptionsShown(bool shown)
{
    // Sets the panel, the command's text and the arrows together, so changes of the state belong
    // here. The settings are not written.
    m_optionsShown = shown;
    m_options->setVisible(shown);
    m_optionsAction->setText(shown ? QStringLiteral("Hide View Options") : QStringLiteral("Show View Options"));
    m_panels[spOptions]->setText(shown ? QStringLiteral(">>") : QStringLiteral("<<"));
}

void TLogViewerFrm::ToggleViewOptions(bool fromHide)
{
    SetViewOptionsShown(fromHide ? false : !m_optionsShown);
}

QString TLogViewerFrm::StatusText(TStatusPanel panel) const
{
    return m_panels[panel]->text();
}

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

QPrinter &TLogViewerFrm::Printer()
{
    // Made at the first use and then kept, so choices from the printer setup are still there when
    // printing. AfterLoad drops it, and the next log gets a new proposal.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ProposeLogPage(*m_printer, *m_document, DNA().ProjectFolder);
    }
    return *m_printer;
}

void TLogViewerFrm::alPrint_Update()
{
    m_printAction->setEnabled(!m_document->IsEmpty());
}

void TLogViewerFrm::alPrintSetup_Execute()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void TLogViewerFrm::alPrint_Execute(bool withDialog)
{
    if (m_document->IsEmpty())
        return;
    try {
        if (!withDialog) {
            // Without the dialog the whole log is printed, and the printer kept by this page is
            // not used.
            PrintAllPages(*m_document);
        } else {
            // The pages are laid out again so that the limits offered in the dialog match the
            // current header. A count of 0 means that the layout failed, which has already been
            // told.
            const int count = GetPageCount();
            if (count == 0)
                return;
            QPrinter &printer = Printer();
            QPrintDialog dialog(&printer, this);
            dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
            dialog.setMinMax(1, count);
            dialog.setFromTo(1, count);
            dialog.setPrintRange(QAbstractPrintDialog::AllPages);
            if (!m_printDialogRunner(dialog))
                return;
            int from = 1;
            int to = count;
            // A from page of 0 means that no range was set, and the whole log is printed. These
            // numbers are positions from 1 to count and do not include the header's start page.
            if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
                from = std::clamp(printer.fromPage(), 1, count);
                // The end is never before the start: 3 to 1 prints page 3 alone, and 8 to 99 of
                // ten pages prints 8 to 10.
                to = std::clamp(std::max(printer.toPage(), from), from, count);
            }
            PrintLogCommand(*m_document, printer, from, to);
        }
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()), 0);
    }
    m_paintBox->update();
}

// ---------------------------------------------------------------------------

void RegisterLogViewerPage()
{
    // The page is made without a parent, so the caller of the factory takes it over. Until it is
    // placed in a host, MainFrm finds none.
    RegisterPageFactory(pLogview, []() -> TDocumentWindow * { return new TLogViewerFrm; });
}
