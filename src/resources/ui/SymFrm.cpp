/*
 * Lets the user pick a symbol from a vector library file or, where the caller allows it, an
 * interval symbol, and returns the choice through a few entry routines. The grid draws the library
 * and signals the number clicked, reached by key or hovered; the dialog keeps the choice in
 * CurrVectorSym and draws the number panel and preview from it. Commands change the library in
 * memory and raise m_changed, which is settled before the library is replaced or the window
 * closes. An entry routine sets the file and options, loads, sets the starting symbol, calls
 * Prepare() and then runs the window; SetSymbol() and Prepare() depend on the options already
 * being in place.
 */
#include "resources/ui/SymFrm.h"

#include "platform/PainterCanvas.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/SymbolRanges.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/FPatIndex.h"
#include "resources/ui/HXColors.h"
#include "resources/ui/IntervalSymbolSelectorFrame.h"
#include "resources/ui/MoveRangeDlg.h"
#include "resources/ui/SymEd.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString SymbolFileFilter = QStringLiteral("Symbol File (*.sym)|*.sym");
// Side in pixels of the square preview; DrawPreview() takes its image size from the label fixed to
// this.
constexpr int PreviewSize = 72;

// The symbol library the user picks to open (an existing one) or to save to
// (asked before one is replaced), starting at the current one; empty when
// none is picked.
QString ChooseSymbolFile(FileDialogMode mode, const QString &title, const QString &current)
{
    FileRequest request;
    request.mode = mode;
    request.title = title;
    request.filter = SymbolFileFilter;
    request.defaultExt = QStringLiteral("sym");
    request.fileName = current;
    // Opening requires an existing file, while saving accepts a new name and asks before replacing
    // an old one.
    request.mustExist = mode == FileDialogMode::Open;
    request.overwritePrompt = mode == FileDialogMode::Save;
    const FileAnswer answer = uiServices().chooseFile(request);
    return answer.accepted ? answer.path : QString();
}

}  // namespace

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------
TVectorSymbolGrid::TVectorSymbolGrid(const TSymbolList &library, QWidget *parent) : QWidget(parent), m_library(library)
{
    // Without tracking, move events come only while a button is held, and the number under the
    // pointer would not follow a plain hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent() fills the whole exposed area itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Gives the widget a valid size from the start; ArrangeGrid() sets the real column count once
    // the window has its width.
    SetColCount(1);
}

// Fixes the widget to exactly its cells. The scroll area does not resize the grid, so this size
// also decides how far it scrolls. A count below 1 is raised to 1.
void TVectorSymbolGrid::SetColCount(int columns)
{
    m_columns = std::max(columns, 1);
    m_rows = SymbolGridRows(m_columns);
    setFixedSize(m_columns * SymbolCellSize, m_rows * SymbolCellSize);
    update();
}

// Emits no signal, so the dialog can call it while handling SymbolSelected without starting a
// loop. A number that cannot be selected leaves the old selection standing.
void TVectorSymbolGrid::SelectSymbol(int number)
{
    if (!IsSelectableSymbol(number))
        return;
    m_selected = number;
    update();
}

void TVectorSymbolGrid::SetColor(TColor color)
{
    m_color = color;
    update();
}

// Returns 0 where there is no cell; the mouse handlers rely on that to ignore the point.
int TVectorSymbolGrid::SymbolAt(QPoint point) const
{
    // This has to come before the division: integer division rounds toward zero, so an x of -1
    // would give column 0 and hit a cell from outside the widget.
    if (!rect().contains(point))
        return 0;
    const int column = point.x() / SymbolCellSize;
    const int row = point.y() / SymbolCellSize;
    if (column >= m_columns || row >= m_rows)
        return 0;
    return SymbolAtCell(column, row, m_columns);
}

// Gives the full cell, including the last pixel row and column that carry the grid lines.
QRect TVectorSymbolGrid::CellRect(int number) const
{
    const TSymbolCell cell = CellOfSymbol(number, m_columns);
    return QRect(cell.column * SymbolCellSize, cell.row * SymbolCellSize, SymbolCellSize, SymbolCellSize);
}

// Paints in layers, each over the one before: white ground, highlight, symbols, grid lines. Only
// the cells touching the exposed area are drawn, so scrolling does not redraw the whole library.
void TVectorSymbolGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::white);
    const int firstRow = std::max(exposed.top() / SymbolCellSize, 0);
    // QRect::bottom() is the last pixel inside the rectangle, so dividing it gives the last row
    // touched without a correction. The clamp to m_rows - 1 keeps the loop within the grid.
    const int lastRow = std::min(exposed.bottom() / SymbolCellSize, m_rows - 1);
    const int firstColumn = std::max(exposed.left() / SymbolCellSize, 0);
    const int lastColumn = std::min(exposed.right() / SymbolCellSize, m_columns - 1);
    // Filled before the symbols so that the selected one stays visible on top of the highlight.
    if (IsSelectableSymbol(m_selected))
        painter.fillRect(CellRect(m_selected), palette().highlight());
    {
        // The canvas lives only in this block, so it is gone before the painter is used directly
        // again for the grid lines.
        PainterCanvas canvas(painter);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int number = SymbolAtCell(column, row, m_columns);
                if (!IsSelectableSymbol(number))
                    continue;
                // The cell less 2 pixels on every side; its last pixel row and
                // column are the grid line.
                const QRect cell = CellRect(number);
                m_library.DrawSymbol(canvas, Rect(cell.left() + 2, cell.top() + 2, cell.right() - 2, cell.bottom() - 2),
                                     number, m_color, 0, false, true);
            }
    }
    painter.setPen(QColor(192, 192, 192));
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // The line takes the last pixel of the cell: for column 0 that is SymbolCellSize - 1, and
        // column 1 starts right after it at SymbolCellSize.
        const int x = column * SymbolCellSize + SymbolCellSize - 1;
        painter.drawLine(x, exposed.top(), x, exposed.bottom());
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = row * SymbolCellSize + SymbolCellSize - 1;
        painter.drawLine(exposed.left(), y, exposed.right(), y);
    }
}

void TVectorSymbolGrid::mousePressEvent(QMouseEvent *event)
{
    const int number = SymbolAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !IsSelectableSymbol(number))
        return;
    // The grid selects first and signals second, so whoever handles the signal finds the new
    // selection in place.
    SelectSymbol(number);
    emit SymbolSelected(number);
}

void TVectorSymbolGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Nothing is sent for a point without a symbol, so the panel keeps the last number hovered.
    if (const int number = SymbolAt(event->position().toPoint()); number > 0)
        emit SymbolUnderPointer(number);
}

// Left and Right change the number by 1, Up and Down by one row's worth of columns. With 5 columns
// and symbol 7 selected, Down goes to 12, Up to 2 and Right to 8.
void TVectorSymbolGrid::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -m_columns;
        break;
    case Qt::Key_Down:
        step = m_columns;
        break;
    default:
        // The base class ignores the key, which passes it on to the parents; that is how Enter and
        // Escape still reach the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    const int number = m_selected + step;
    // A step onto a number that cannot be selected is dropped, not clamped, so the selection stays
    // where it was.
    if (!IsSelectableSymbol(number))
        return;
    SelectSymbol(number);
    emit SymbolSelected(number);
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------
namespace {

// Makes a readout that starts out empty; the minimum width keeps it from collapsing until a number
// is set.
QLabel *NumberPanel(const QString &hint, QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(56);
    panel->setToolTip(hint);
    return panel;
}

}  // namespace

// Builds everything except the content of the interval page. That waits for Prepare(), because it
// depends on an option the caller sets after construction.
TSymbolDialog::TSymbolDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Symbol"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcSymbols"));
    m_vectorPage = new QWidget;
    m_vectorPage->setObjectName(QStringLiteral("tsVecSym"));
    m_intervalPage = new QWidget;
    m_intervalPage->setObjectName(QStringLiteral("tsBmpSym"));
    auto *intervalLayout = new QVBoxLayout(m_intervalPage);
    intervalLayout->setContentsMargins(4, 4, 4, 4);
    m_pages->addTab(m_vectorPage, QStringLiteral("Vector Symbols"));
    m_pages->addTab(m_intervalPage, QStringLiteral("Interval Symbols"));
    BuildVectorPage();

    m_symbolNumber = NumberPanel(QStringLiteral("Currently selected symbol."), this);
    m_symbolNumber->setObjectName(QStringLiteral("pnlSymbolNumber"));
    m_defaultSymbol = NumberPanel(QStringLiteral("Symbol under cursor."), this);
    m_defaultSymbol->setObjectName(QStringLiteral("pnlDefaultSymbol"));
    m_printIndex = new QPushButton(QStringLiteral("Create &Printable Index"), this);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_symbolNumber);
    bottom->addWidget(m_defaultSymbol);
    bottom->addWidget(m_printIndex);
    bottom->addStretch(1);
    bottom->addWidget(NewDialogButtonRow(nullptr, {{m_help, QDialogButtonBox::HelpRole},
                                                   {m_ok, QDialogButtonBox::AcceptRole},
                                                   {m_cancel, QDialogButtonBox::RejectRole}}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    // Connected only after the tabs and panels exist: adding the first tab already changes the
    // current page, and PageChanged() would then use panels not yet created.
    connect(m_pages, &QTabWidget::currentChanged, this, &TSymbolDialog::PageChanged);
    connect(m_printIndex, &QPushButton::clicked, this, &TSymbolDialog::CreatePrintableIndex);
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("table_symbol_select")); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Needs the swatch, grid and preview label that BuildVectorPage() created.
    SetSymbolColor(clBlack);
    resize(600, 480);
}

TSymbolDialog::~TSymbolDialog() = default;

void TSymbolDialog::BuildVectorPage()
{
    m_grid = new TVectorSymbolGrid(Sym);
    m_grid->setObjectName(QStringLiteral("grdVectorSym"));
    m_gridArea = new QScrollArea(m_vectorPage);
    // The scroll area takes ownership of the grid, which was created without a parent.
    m_gridArea->setWidget(m_grid);
    m_gridArea->setWidgetResizable(false);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar permanently shown, the room left for columns does not depend on whether the
    // rows happen to fit.
    m_gridArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_gridArea->setMinimumWidth(SymbolCellSize * 4 + 20);
    // The filter watches for the area's resize events, on which ArrangeGrid() fits the columns
    // again.
    m_gridArea->installEventFilter(this);

    auto *previewPanel = new QFrame(m_vectorPage);
    previewPanel->setObjectName(QStringLiteral("pnlPreview"));
    previewPanel->setFrameShape(QFrame::Panel);
    previewPanel->setFrameShadow(QFrame::Sunken);
    m_preview = new QLabel(previewPanel);
    m_preview->setObjectName(QStringLiteral("imgVectorPreview"));
    m_preview->setFixedSize(PreviewSize, PreviewSize);
    m_preview->setToolTip(QStringLiteral("This is a slightly enlarged depiction of the currently selected symbol."));
    auto *previewLayout = new QHBoxLayout(previewPanel);
    previewLayout->setContentsMargins(2, 2, 2, 2);
    previewLayout->addWidget(m_preview);

    m_colorPanel = new QFrame(m_vectorPage);
    m_colorPanel->setObjectName(QStringLiteral("pnlColor"));
    m_colorPanel->setToolTip(QStringLiteral(":Click here to change the symbol color."));
    m_colorPanel->setCursor(Qt::PointingHandCursor);
    m_colorLabel = new QLabel(QStringLiteral("Color"), m_colorPanel);
    m_colorLabel->setObjectName(QStringLiteral("StaticText1"));
    m_colorSwatch = new QFrame(m_colorPanel);
    m_colorSwatch->setObjectName(QStringLiteral("pnlSymColor"));
    m_colorSwatch->setFrameShape(QFrame::Box);
    m_colorSwatch->setFixedSize(40, 20);
    m_colorSwatch->setAutoFillBackground(true);
    auto *colorLayout = new QHBoxLayout(m_colorPanel);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->addWidget(m_colorLabel);
    colorLayout->addWidget(m_colorSwatch);
    colorLayout->addStretch(1);
    // The label and swatch cover parts of the panel and receive their own presses, so all three
    // are watched to make the whole strip clickable.
    for (QWidget *clickable : {static_cast<QWidget *>(m_colorPanel), static_cast<QWidget *>(m_colorLabel),
                               static_cast<QWidget *>(m_colorSwatch)})
        clickable->installEventFilter(this);

    m_edit = new QPushButton(QStringLiteral("&Edit"), m_vectorPage);
    m_edit->setToolTip(QStringLiteral(":Edit currently highlighted symbol."));
    m_move = new QPushButton(QStringLiteral("&Move"), m_vectorPage);
    m_move->setToolTip(QStringLiteral(":Click here to move a group of symbols within the symbol table."));
    m_file = new QToolButton(m_vectorPage);
    m_file->setText(QStringLiteral("&File"));
    m_file->setToolTip(QStringLiteral("File Menu"));
    m_file->setPopupMode(QToolButton::InstantPopup);
    m_file->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_file->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_filePopup = new QMenu(m_file);
    m_filePopup->setObjectName(QStringLiteral("VsfPopup"));
    m_miOpen = m_filePopup->addAction(QStringLiteral("&Open"));
    m_miSave = m_filePopup->addAction(QStringLiteral("&Save"));
    m_miSaveAs = m_filePopup->addAction(QStringLiteral("Save &As"));
    m_filePopup->addSeparator();
    m_miImport = m_filePopup->addAction(QStringLiteral("Import Symbols..."));
    m_filePopup->addSeparator();
    m_miExit = m_filePopup->addAction(QStringLiteral("E&xit"));
    m_file->setMenu(m_filePopup);

    auto *side = new QVBoxLayout;
    side->addWidget(previewPanel, 0, Qt::AlignHCenter);
    side->addWidget(m_colorPanel);
    side->addSpacing(8);
    side->addWidget(m_edit);
    side->addWidget(m_move);
    side->addWidget(m_file);
    side->addStretch(1);
    auto *page = new QHBoxLayout(m_vectorPage);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(m_gridArea, 1);
    page->addLayout(side);

    connect(m_grid, &TVectorSymbolGrid::SymbolSelected, this, &TSymbolDialog::ShowVectorSymbol);
    // BuildVectorPage() runs before m_defaultSymbol is created; the lambda reads the member only
    // when the signal arrives, by which time it is set.
    connect(m_grid, &TVectorSymbolGrid::SymbolUnderPointer, this,
            [this](int number) { m_defaultSymbol->setText(QString::number(number)); });
    connect(m_edit, &QPushButton::clicked, this, &TSymbolDialog::EditCurrentSymbol);
    connect(m_move, &QPushButton::clicked, this, &TSymbolDialog::MoveLibrarySymbols);
    connect(m_miOpen, &QAction::triggered, this, &TSymbolDialog::OpenLibrary);
    connect(m_miSave, &QAction::triggered, this, &TSymbolDialog::SaveLibrary);
    connect(m_miSaveAs, &QAction::triggered, this, &TSymbolDialog::SaveLibraryAs);
    connect(m_miImport, &QAction::triggered, this, &TSymbolDialog::ImportLibrarySymbols);
    // Exit closes the window as OK does, so the caller receives the current file and symbol.
    connect(m_miExit, &QAction::triggered, this, &QDialog::accept);
}

void TSymbolDialog::SetShowColor(bool show)
{
    m_colorPanel->setVisible(show);
}

// Changes only the buttons. Close is still the accepting button, so in browse mode too the entry
// routine hands back the file and symbol.
void TSymbolDialog::SetBrowse(bool browse)
{
    m_cancel->setVisible(!browse);
    m_ok->setText(browse ? QStringLiteral("Close") : QStringLiteral("OK"));
}

// Reads m_symFile into Sym. It clears m_changed without asking, so unsaved changes must be settled
// before the call. A missing file is reported and leaves an empty library, with the window still
// running.
void TSymbolDialog::LoadSymbolFile()
{
    if (QFileInfo(m_symFile).isFile()) {
        Sym.LoadFromFile(m_symFile);
    } else {
        // Emptied so that the symbols of the previous library do not stay on show under the new
        // file name.
        Sym.List().clear();
        ZardozErrorFmt(QStringLiteral("Halvorix symbol file [%s] doesn't exist."), {m_symFile});
    }
    m_changed = false;
    UpdateCaption();
    LibraryReplaced();
}

// Redraws what shows the library's content. The selected number is left as it is, so the preview
// may now show a different drawing under the same number.
void TSymbolDialog::LibraryReplaced()
{
    m_grid->update();
    DrawPreview();
}

// Brings the page for the symbol's kind to the front and selects the symbol there. SetShowRaster()
// must come first, as an interval symbol is dropped while that option is off.
void TSymbolDialog::SetSymbol(const TSymbolRec &symbol)
{
    if (symbol.Bitmapped) {
        // Interval symbols are only taken where they are offered.
        if (!m_showRaster)
            return;
        if (m_intervalSymbols) {
            m_intervalSymbols->SetSymbol(symbol);
        } else {
            // The interval frame does not exist before Prepare(), so the symbol is held here and
            // handed over when the frame is built.
            m_intervalSymbol = symbol;
            m_pendingInterval = true;
        }
        m_pages->setCurrentWidget(m_intervalPage);
        return;
    }
    m_pages->setCurrentWidget(m_vectorPage);
    // Set ahead of SetSymbolColor(), whose preview drawing already reads this number.
    CurrVectorSym = symbol.Number();
    SetSymbolColor(symbol.Color());
    ShowVectorSymbol(CurrVectorSym);
}

// The page in front decides the kind: the interval frame's symbol if that page is showing,
// otherwise the current vector number with the window's color. Without an interval frame the
// result is a vector symbol.
TSymbolRec TSymbolDialog::GetSymbol() const
{
    TSymbolRec symbol;
    if (m_intervalSymbols && m_pages->currentWidget() == m_intervalPage) {
        symbol = m_intervalSymbols->GetSymbol();
        symbol.Bitmapped = true;
        return symbol;
    }
    symbol.Bitmapped = false;
    symbol.SetNumber(CurrVectorSym);
    symbol.SetColor(m_color);
    return symbol;
}

// The one place where the color changes, so that swatch, grid and preview stay in step with
// m_color.
void TSymbolDialog::SetSymbolColor(TColor color)
{
    m_color = color;
    QPalette palette = m_colorSwatch->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    m_colorSwatch->setPalette(palette);
    m_grid->SetColor(color);
    DrawPreview();
}

// The second half of construction, run once. RunSymbolDialog() calls it before the window opens
// and showEvent() calls it again, so m_prepared turns the later call into a no-op. Options set
// afterwards do not rebuild the pages.
void TSymbolDialog::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    if (m_showRaster) {
        m_intervalSymbols = new TInterval_Symbol_Selector_Frame(m_intervalPage);
        m_intervalSymbols->setObjectName(QStringLiteral("Interval_Symbols"));
        m_intervalPage->layout()->addWidget(m_intervalSymbols);
        // A symbol held by SetSymbol() goes in before the redraw and preview calls below, so that
        // they work with it.
        if (m_pendingInterval)
            m_intervalSymbols->SetSymbol(m_intervalSymbol);
        m_pendingInterval = false;
        m_intervalSymbols->Redraw();
        m_intervalSymbols->Preview_Symbol();
    } else {
        // Index 1 is the interval page, the second one added. The tab bar goes too, as a single
        // tab offers no choice.
        m_pages->setTabVisible(1, false);
        m_pages->tabBar()->hide();
        m_pages->setCurrentWidget(m_vectorPage);
    }
    // Done even if the interval page is in front, so the vector page already has its number and
    // highlight when the user switches to it.
    ShowVectorSymbol(CurrVectorSym);
    // Called directly because currentChanged is not emitted when the page in front stays the same.
    PageChanged();
}

void TSymbolDialog::showEvent(QShowEvent *event)
{
    Prepare();
    QDialog::showEvent(event);
    // Comes last, since the column count is worked out from widths that are final only once the
    // window is being shown.
    ArrangeGrid();
}

bool TSymbolDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed: the event goes on, so the scroll area still handles its own resize.
    if (watched == m_gridArea && event->type() == QEvent::Resize)
        ArrangeGrid();
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_colorPanel || watched == m_colorLabel || watched == m_colorSwatch)) {
        ChooseSymbolColor();
        // Consuming the press stops it from travelling up from label or swatch to the panel, where
        // the filter would open the color choice a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSymbolDialog::ArrangeGrid()
{
    const TSymbolGridSize size = SymbolGridSize(m_gridArea->width(), width());
    // A resize that leaves the column count unchanged skips the new layout, but the selection is
    // still scrolled into view below.
    if (size.columns != m_grid->ColCount())
        m_grid->SetColCount(size.columns);
    RefreshSelection();
}

// Puts the highlight back on CurrVectorSym and scrolls to it; on the interval page it only has the
// frame redraw itself.
void TSymbolDialog::RefreshSelection()
{
    if (m_pages->currentWidget() == m_vectorPage) {
        m_grid->SelectSymbol(CurrVectorSym);
        if (IsSelectableSymbol(CurrVectorSym)) {
            const QRect cell = m_grid->CellRect(CurrVectorSym);
            // The point is the cell's center and the margins are half its size, so together they
            // cover the whole cell and not just its middle.
            m_gridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
        }
        m_grid->update();
    } else if (m_intervalSymbols) {
        m_intervalSymbols->Redraw();
    }
}

// The two number panels and the printable index concern the vector library only, so they are
// hidden on the interval page.
void TSymbolDialog::PageChanged()
{
    const bool vector = m_pages->currentWidget() == m_vectorPage;
    m_defaultSymbol->setVisible(vector);
    m_symbolNumber->setVisible(vector);
    m_printIndex->setVisible(vector);
    UpdateCaption();
    RefreshSelection();
}

void TSymbolDialog::UpdateCaption()
{
    const bool vector = m_pages->currentWidget() == m_vectorPage;
    // On the interval page the title ends after the dash, as the file named here is the vector
    // library. The tooltip holds the full path on both pages.
    setWindowTitle(QStringLiteral("Select Symbol - ") + (vector ? QFileInfo(m_symFile).fileName() : QString()));
    setToolTip(m_symFile);
}

// Clicks, arrow keys and SetSymbol() all end here, which keeps CurrVectorSym, the highlight, the
// number panel and the preview together. A number that cannot be selected changes none of them.
void TSymbolDialog::ShowVectorSymbol(int number)
{
    if (!IsSelectableSymbol(number))
        return;
    CurrVectorSym = number;
    m_grid->SelectSymbol(number);
    m_symbolNumber->setText(QString::number(number));
    DrawPreview();
}

void TSymbolDialog::DrawPreview()
{
    QImage image(m_preview->size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn.
    image.fill(Qt::white);
    {
        // The block ends the canvas before the image is turned into a pixmap.
        PainterCanvas canvas(image);
        Sym.DrawSymbol(canvas, Rect(0, 0, image.width(), image.height()), CurrVectorSym, m_color, 0, false, true);
    }
    m_preview->setPixmap(QPixmap::fromImage(image));
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------
bool TSymbolDialog::SettleUnsavedChanges()
{
    // True tells the caller it may replace the library or close: there was nothing to save, the
    // save worked, or the user gave the changes up. Cancel and a failed save both give false, and
    // the caller stops.
    if (!m_changed)
        return true;
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text =
        QStringLiteral("The symbol library has changes that are not saved.\nSave them to [%1]?").arg(m_symFile);
    request.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    switch (uiServices().ask(request).result) {
    case mrYes:
        return SaveLibrary();
    case mrNo:
        // Lowered so that the same changes are not asked about again, for instance on closing.
        m_changed = false;
        return true;
    default:
        return false;
    }
}

// Both accept() and reject() arrive here, so OK, Cancel, Exit and Escape all pass the question
// about unsaved changes. Returning without the base call keeps the window open.
void TSymbolDialog::done(int result)
{
    if (!SettleUnsavedChanges())
        return;
    QDialog::done(result);
}

void TSymbolDialog::OpenLibrary()
{
    if (!SettleUnsavedChanges())
        return;
    const QString chosen =
        ChooseSymbolFile(FileDialogMode::Open, QStringLiteral("Open a Vector Symbol File"), m_symFile);
    if (chosen.isEmpty())
        return;
    m_symFile = chosen;
    LoadSymbolFile();
    // Loading only repaints; this also scrolls the current number into view in the new library.
    RefreshSelection();
}

// An empty library is not written and gives a warning, an exception gives an error message, and
// both return false. m_changed is lowered only after a successful write, so a failed save is asked
// about again.
bool TSymbolDialog::SaveLibrary()
{
    try {
        if (!Sym.SaveToFile(m_symFile)) {
            ZardozWarning(QStringLiteral("The symbol library is empty; [%1] was not written.").arg(m_symFile));
            return false;
        }
    } catch (const Exception &e) {
        ZardozError(e.Message(), 0);
        return false;
    }
    m_changed = false;
    return true;
}

void TSymbolDialog::SaveLibraryAs()
{
    const QString target = ChooseSymbolFile(FileDialogMode::Save, QStringLiteral("Save Vector Symbol File"), m_symFile);
    if (target.isEmpty())
        return;
    // The current file goes there first, so the new name holds a library even
    // when this one has nothing to write.
    if (QFileInfo(m_symFile).isFile() &&
        QFileInfo(m_symFile).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        // Skipped if the current file is missing or the target is that same file.
        SaveFileAtomic(target, ReadFileBytes(m_symFile));
    }
    // SaveLibrary() writes to m_symFile, so the name has to change first. The library in memory,
    // with its unsaved changes, then replaces the copy just made.
    m_symFile = target;
    SaveLibrary();
    UpdateCaption();
    LibraryReplaced();
}

void TSymbolDialog::ReportCopy(const QString &error)
{
    if (!error.isEmpty())
        ZardozWarning(error);
    // Repaints with or without an error, so the window shows whatever the copy left in the
    // library.
    LibraryReplaced();
}

void TSymbolDialog::ImportLibrarySymbols()
{
    // Starting values for the range window: symbols 1 to 1, placed at 2. The window writes the
    // user's entries back into this variable.
    TSymbolRange range{QString(), 1, 1, 2};
    if (!ShowMoveRangeFrm(mrmImport, range))
        return;
    const TSymbolCopyResult result =
        ImportSymbols(Sym, range.fileName, TSymbolCopy{range.first, range.last, range.destination});
    // The count decides, not the error text, so symbols that were copied before an error still
    // count as unsaved.
    if (result.copied > 0)
        m_changed = true;
    ReportCopy(result.error);
}

void TSymbolDialog::MoveLibrarySymbols()
{
    // Starts with the current symbol alone: with 7 selected the range is 7 to 7, placed at 2.
    TSymbolRange range{QString(), CurrVectorSym, CurrVectorSym, 2};
    if (!ShowMoveRangeFrm(mrmMove, range))
        return;
    const TSymbolCopyResult result = MoveSymbols(Sym, TSymbolCopy{range.first, range.last, range.destination});
    if (result.copied > 0)
        m_changed = true;
    ReportCopy(result.error);
}

void TSymbolDialog::EditCurrentSymbol()
{
    // The editor works on the file, and the library is read back from it.
    if (!SettleUnsavedChanges())
        return;
    // The result is not needed, as the file is read again whether or not the symbol was written.
    EditVectorSymbol(CurrVectorSym, m_symFile);
    if (QFileInfo(m_symFile).isFile())
        Sym.LoadFromFile(m_symFile);
    m_changed = false;
    LibraryReplaced();
    ShowVectorSymbol(CurrVectorSym);
}

void TSymbolDialog::ChooseSymbolColor()
{
    SetSymbolColor(PickColor(m_color, this));
}

void TSymbolDialog::CreatePrintableIndex()
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = QStringLiteral("The preview function will save changes and make the current file the system "
                                  "symbol file.\r\nDo you want to continue?");
    request.buttons = DialogButton::OK | DialogButton::Cancel;
    if (uiServices().ask(request).result != mrOk)
        return;
    // The index is given a file name and not the library in memory, so the file must be up to date
    // first. A failed save ends the command before the system symbol file is changed.
    if (!SaveLibrary())
        return;
    DNA().SetQdSymbols(m_symFile);
    ShowPatIndexFrm(m_symFile, true);
}

// ---------------------------------------------------------------------------
// Entry routines
// ---------------------------------------------------------------------------
namespace {

// Runs a prepared window; true on OK.
bool RunSymbolDialog(TSymbolDialog &dialog)
{
    dialog.Prepare();
    return RunPickerDialog(dialog) == QDialog::Accepted;
}

// Sets the file name before loading, which reads it, and the interval option before the caller's
// SetSymbol(), which checks it.
void LoadDialog(TSymbolDialog &dialog, const QString &symbolFile, bool showColor, bool browse, bool showIntervals)
{
    dialog.SetSymFile(symbolFile);
    dialog.SetShowRaster(showIntervals);
    dialog.SetShowColor(showColor);
    dialog.SetBrowse(browse);
    dialog.LoadSymbolFile();
}

}  // namespace

// symbolFile and symbolText are both input and result, and are written only on OK; after a cancel
// the caller's values are untouched. The text uses a slash as separator in both directions.
bool SelectSymbol(QString &symbolFile, QString &symbolText, bool showColor, bool browse, bool showIntervalSymbols)
{
    TSymbolDialog dialog(QApplication::activeWindow());
    LoadDialog(dialog, symbolFile, showColor, browse, showIntervalSymbols);
    TSymbolRec symbol;
    symbol.SetSymbol(symbolText, u'/');
    dialog.SetSymbol(symbol);
    if (!RunSymbolDialog(dialog))
        return false;
    // Handed back as well, because the user may have opened another library or saved under a new
    // name.
    symbolFile = dialog.SymFile();
    symbolText = dialog.GetSymbol().AsString(u'/');
    return true;
}

bool SelectVectorSymbol(QString &symbolFile, int &number, TColor &color, bool showColor)
{
    TSymbolDialog dialog(QApplication::activeWindow());
    LoadDialog(dialog, symbolFile, showColor, false, false);
    TSymbolRec symbol;
    symbol.SetNumber(number);
    symbol.SetColor(color);
    dialog.SetSymbol(symbol);
    if (!RunSymbolDialog(dialog))
        return false;
    symbolFile = dialog.SymFile();
    // Interval symbols are switched off here, so the number can be taken directly without
    // GetSymbol() choosing by page.
    number = dialog.CurrVectorSym;
    color = dialog.SymbolColor();
    return true;
}

bool ManageSymbols(QString &symbolFile, bool browse)
{
    // A default symbol serves as the starting selection. The choice comes back into this local and
    // is discarded; the caller receives only the file name.
    QString defaultSymbol = TSymbolRec().AsString(u'/');
    return SelectSymbol(symbolFile, defaultSymbol, false, browse, true);
}
