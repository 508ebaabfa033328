/*
 * A table view that owns a TStringGrid and lets the user move through it, edit it and rearrange
 * it. The grid holds the texts, the current cell and the selection; the view has a current index
 * and selection of its own, and SyncSelectionToGrid and ShowGridSelection copy between the two
 * while m_syncing stops the echo. Selection mode handles blocks and edit mode a single cell, where
 * EditCell picks an editor by the column's kind. Block actions that change cells turn back when
 * the grid is ReadOnly and otherwise run inside a TGridUserStep on the grid's recorder.
 */
#include "editor/ui/BaseGrid.h"

#include "editor/FormLoaderCells.h"
#include "editor/GridNumbers.h"
#include "editor/ui/BaseGridDelegate.h"
#include "editor/ui/BaseGridModel.h"
#include "resources/ui/KeyPickr.h"
#include "editor/ui/LogCalForm.h"
#include "editor/ui/RowDateDlgs.h"
#include "platform/UiServices.h"
#include "resources/RichTextBridge.h"
#include "resources/hxHtmlUnit.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColors.h"
#include "resources/ui/LineTypeDialog.h"
#include "resources/ui/RichDialog.h"
#include "resources/ui/SymFrm.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "shell/TypeDefs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

// Labels and their patterns alternate between bars; semicolons part the patterns of one entry.
const QString PictureFilter = QStringLiteral(
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*");

QString WithTrailingDelimiter(const QString &folder)
{
    // An empty folder stays empty, since adding a slash would turn "no folder" into the root.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// A key that types a letter or digit: a key held with Ctrl, Alt or Meta is
// a command of the page, not typing.
bool IsLetterOrDigitKey(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Enter and Tab carry one character as well, so the length alone does not mark typing. A
    // character that takes two UTF-16 units does not count.
    const QString text = event.text();
    return text.size() == 1 && text[0].isLetterOrNumber();
}

}  // namespace

// The model is built on the grid, so m_grid has to be declared before m_model: members are made in
// the order of their declaration. The delegate gets this view as its parent, which deletes it.
TBaseGrid::TBaseGrid(QWidget *parent)
    : QTableView(parent), m_grid(std::make_unique<TStringGrid>()), m_model(std::make_unique<TBaseGridModel>(*m_grid))
{
    m_delegate = new TBaseGridDelegate(*m_grid, this);
    setItemDelegate(m_delegate);
    setModel(m_model.get());
    setWordWrap(false);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's own minimum could hold rows taller than the height the grid asks
    // for.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The grid knows nothing of the view, so its notice is passed on with the view as the sender.
    // The destructor takes the callback away again.
    m_grid->OnModified = [this](TStringGrid &) {
        if (OnModified)
            OnModified(*this);
    };
    m_delegate->OnEditButtonClick = [this] { EditCell(); };
    // Queued, so that a row asked to grow while it is being painted changes its height after the
    // paint, not in the middle of it. FitRowsAgain also counts on these requests waiting in the
    // event queue.
    connect(m_delegate, &TBaseGridDelegate::RowHeightWanted, this, &TBaseGrid::GrowRow, Qt::QueuedConnection);
    connect(m_model.get(), &TBaseGridModel::GridLayoutChanged, this, [this] { ApplyGridLayout(); });
    // New rows matter to the layout just when they land among the fixed rows and change which ones
    // are hidden. Rows added further down skip the pass.
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
        if (first < m_grid->FixedRows())
            ApplyGridLayout();
    });
    connect(m_model.get(), &QAbstractItemModel::columnsInserted, this, [this] { ApplyGridLayout(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // The flag tells a width dragged by the user from one set by ApplyGridLayout, which would
        // otherwise be written back to the grid and reset the row heights. A new width can wrap
        // texts differently, so the grown rows are measured again.
        if (!m_applyingLayout && col < m_grid->ColCount()) {
            m_grid->SetColWidth(col, size);
            FitRowsAgain();
        }
    });
    // Set once here, the headers' default sizes are their own through style
    // changes; the layout then sets them only when the grid's change.
    verticalHeader()->setDefaultSectionSize(m_grid->DefaultRowHeight());
    horizontalHeader()->setDefaultSectionSize(m_grid->DefaultColWidth());
    ApplyGridLayout();
    SetGridMode(rgmSelection);
    ShowGridSelection();
}

TBaseGrid::~TBaseGrid()
{
    // Both lines must come before the members go. The base class is destroyed after m_model and
    // m_grid, and would otherwise still refer to a model that no longer exists.
    m_grid->OnModified = nullptr;
    setModel(nullptr);
}

// --- layout --------------------------------------------------------------------

void TBaseGrid::ApplyGridLayout()
{
    // While this is set, the header's sectionResized signal is ignored, so widths flow from the
    // grid to the view and not back.
    m_applyingLayout = true;
    // Setting a header's default size visits every section, even when it
    // does not change: a page of a million rows would pay it on every column
    // width set.
    if (verticalHeader()->defaultSectionSize() != m_grid->DefaultRowHeight())
        verticalHeader()->setDefaultSectionSize(m_grid->DefaultRowHeight());
    if (horizontalHeader()->defaultSectionSize() != m_grid->DefaultColWidth())
        horizontalHeader()->setDefaultSectionSize(m_grid->DefaultColWidth());
    // Widths are compared first because setting one makes the header work and signal even for a
    // column that needs no change.
    for (int c = 0; c < m_grid->ColCount(); ++c)
        if (columnWidth(c) != m_grid->ColWidth(c))
            setColumnWidth(c, m_grid->ColWidth(c));
    // RowHeights lists rows off the default height, so a row that has gone back to it is not
    // visited here; FitRowsAgain sets such rows in the view itself.
    for (const auto &[row, height] : m_grid->RowHeights())
        if (row < m_grid->RowCount() && rowHeight(row) != height)
            setRowHeight(row, height);
    // The title row is the header; further fixed rows stay out of view.
    for (int r = 0; r < std::min(m_grid->RowCount(), std::max(m_grid->FixedRows(), 1) + 1); ++r)
        setRowHidden(r, r < m_grid->FixedRows());
    // Without a fixed row there is no title to show, so the header goes and row 0 appears as data.
    // The loop above runs one row past the fixed ones for this: with FixedRows at 0 it visits rows
    // 0 and 1 and shows both.
    horizontalHeader()->setVisible(m_grid->FixedRows() > 0);
    m_applyingLayout = false;
    viewport()->update();
}

// Requests arrive late, so the row may be gone by now. Rows just grow here: requests for 40 and
// then 30 pixels leave 40, whatever order they come in.
void TBaseGrid::GrowRow(int row, int height)
{
    if (row < m_grid->RowCount() && height > m_grid->RowHeight(row))
        m_grid->SetRowHeight(row, height);
}

void TBaseGrid::FitRowsAgain()
{
    // Growth asked for by paints at the old widths is stale (the delegate's
    // requests are the only calls queued to the grid).
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // A copy is needed because SetRowHeight with the default height erases the entry from the map
    // being walked.
    const std::map<int, int> grown = m_grid->RowHeights();
    if (grown.empty())
        return;
    const int uniform = m_grid->DefaultRowHeight();
    for (const auto &[row, height] : grown) {
        // Fixed rows keep the height they were given. The others fall back to the default, and the
        // repaint below lets the delegate ask again for those that still need more.
        if (row >= m_grid->FixedRows() && row < m_grid->RowCount()) {
            m_grid->SetRowHeight(row, uniform);
            setRowHeight(row, uniform);
        }
    }
    viewport()->update();
}

namespace {

// The widest line of a cell's text as shown: formatted text without its
// tags, a line per "<br>".
int ShownTextWidth(const QString &text, TColType kind, const QFontMetrics &metrics)
{
    // Kinds other than ctFmtString show their tags as plain characters, so the whole text is
    // measured.
    if (kind != ctFmtString)
        return metrics.horizontalAdvance(text);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    int widest = 0;
    // The split comes before the tags are removed, since the tag pattern would swallow the line
    // breaks too. For "a<br>bcd" the wider of "a" and "bcd" counts.
    for (QString line : text.split(lineBreak)) {
        line.remove(tag);
        line.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

}  // namespace

void TBaseGrid::FitColumnsToContent(int widest)
{
    // A look at the first rows tells the width; a million rows need not be measured.
    constexpr int kRowsMeasured = 2000;
    // Room for the cell's margins and the edit button of a cell being edited.
    const int padding = 12 + m_grid->DefaultRowHeight();
    const QFontMetrics metrics(font());
    const int rows = std::min(m_grid->RowCount(), kRowsMeasured);
    for (int col = 0; col < m_grid->ColCount(); ++col) {
        const TColType kind = m_grid->GetColTypes(col);
        int content = 0;
        for (int row = 0; row < rows; ++row) {
            const QString &text = m_grid->Cell(col, row);
            // Titles are plain text whatever the column's kind, so a tag in one is measured as
            // written.
            if (!text.isEmpty())
                content = std::max(content, ShownTextWidth(text, row < m_grid->FixedRows() ? ctString : kind, metrics));
        }
        // The cap does not fall below the default width. With the default row height of 24 the
        // padding is 36, so under a cap of 300 a content of 100 asks for 136 and one of 400 gets
        // 300.
        const int wanted = std::min(std::max(widest, m_grid->DefaultColWidth()), content + padding);
        // Columns are widened but not narrowed, and one with no text in the measured rows is left
        // alone.
        if (content > 0 && wanted > m_grid->ColWidth(col))
            m_grid->SetColWidth(col, wanted);
    }
    // Rows grown at the narrower widths may now be too tall.
    FitRowsAgain();
}

void TBaseGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (!m_fitPending)
        return;
    // Cleared before the work, so hiding and showing the page again leaves widths the user has
    // since changed.
    m_fitPending = false;
    // Within the window: no column takes more than half of what the page shows.
    const int shown = std::max(viewport()->width(), window()->width());
    FitColumnsToContent(shown / 2);
    // A grid with keyword cells readies the keyword picker once the grid has
    // been drawn, so that a click on a keyword opens it at once.
    static bool pickerReady = false;
    // The flag is static and therefore shared by all grids of the program; the picker is shared as
    // well and needs readying once.
    if (pickerReady)
        return;
    for (int col = 0; col < m_grid->ColCount(); ++col) {
        if (m_grid->GetColTypes(col) == ctKeyword) {
            pickerReady = true;
            // A zero timer fires when control is back in the event loop. With this view as its
            // context, the call is dropped if the view is destroyed first.
            QTimer::singleShot(0, this, [] { PrepareSharedKeywordPicker(); });
            break;
        }
    }
}

// --- modes and selection ---------------------------------------------------------

void TBaseGrid::SetGridMode(TGridMode mode)
{
    m_mode = mode;
    if (mode == rgmSelection) {
        // Leaving edit mode keeps what was typed: the open editor is committed before it closes.
        CloseEditor(true);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        return;
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        // A block left over from selection mode shrinks to the current cell. The signals of that
        // change are muted, and the grid is then brought up to date in one call.
        m_syncing = true;
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
        SyncSelectionToGrid();
    }
}

// The delegate's last editor counts just while the view is editing; at other times callers get
// null.
QLineEdit *TBaseGrid::InplaceEditor() const
{
    return state() == QAbstractItemView::EditingState ? m_delegate->LastEditor() : nullptr;
}

void TBaseGrid::CloseEditor(bool keepText)
{
    QLineEdit *editor = InplaceEditor();
    if (!editor)
        return;
    // The commit must come first, since closing the editor discards its text. NoHint keeps the
    // view from moving on to another cell.
    if (keepText)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TBaseGrid::SyncSelectionToGrid()
{
    if (m_syncing)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // This has to precede SetSelection, because SetCurrent collapses the grid's selection to one
    // cell. If the view has nothing selected, or the block holds fixed cells alone, that single
    // cell remains.
    m_grid->SetCurrent({current.column(), current.row()});
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return;
    // The block starts inside out, with left and top past the end and right and bottom at -1, so
    // the first range sets all four edges. Several ranges end up as one rectangle around them.
    TGridRect block{m_grid->ColCount(), m_grid->RowCount(), -1, -1};
    for (const QItemSelectionRange &range : selection) {
        block.Left = std::min(block.Left, range.left());
        block.Top = std::min(block.Top, range.top());
        block.Right = std::max(block.Right, range.right());
        block.Bottom = std::max(block.Bottom, range.bottom());
    }
    // A whole column chosen in the header leaves the title row out.
    block.Top = std::max(block.Top, m_grid->FixedRows());
    block.Left = std::max(block.Left, m_grid->FixedCols());
    if (block.Left <= block.Right && block.Top <= block.Bottom)
        m_grid->SetSelection(block);
}

// The grid does not check positions given to SetCurrent and SetSelection, so they are clamped to
// the model here. The empty grid is turned away first, because the clamps would have an upper
// bound of -1.
void TBaseGrid::ShowGridSelection()
{
    if (m_grid->RowCount() == 0 || m_grid->ColCount() == 0)
        return;
    // Besides stopping the copy back to the grid, this keeps currentChanged from calling
    // SelectCell, so showing a selection in the last row does not add another row.
    m_syncing = true;
    const TGridCoord current = m_grid->Current();
    const TGridRect block = m_grid->Selection();
    const QModelIndex currentIndex = m_model->index(std::clamp(current.Y, 0, m_grid->RowCount() - 1),
                                                    std::clamp(current.X, 0, m_grid->ColCount() - 1));
    // NoUpdate moves the current index alone; the block is selected in one step below. Note that
    // the model takes row before column, the reverse of the grid.
    selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    const QModelIndex topLeft = m_model->index(std::clamp(block.Top, 0, m_grid->RowCount() - 1),
                                               std::clamp(block.Left, 0, m_grid->ColCount() - 1));
    const QModelIndex bottomRight = m_model->index(std::clamp(block.Bottom, 0, m_grid->RowCount() - 1),
                                                   std::clamp(block.Right, 0, m_grid->ColCount() - 1));
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void TBaseGrid::KeepScrolling(int across, int down)
{
    // The scroll bars' ranges follow the rows only at the next layout.
    updateGeometries();
    // A scroll bar cuts values to its range, so a position among newly added rows would be lost
    // against the old range.
    horizontalScrollBar()->setValue(across);
    verticalScrollBar()->setValue(down);
}

void TBaseGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Moves made by the program stop here and do not grow the grid.
    if (!current.isValid() || m_syncing)
        return;
    SyncSelectionToGrid();
    // Moving into the last row (or column) may grow the grid; the selection stays.
    m_grid->SelectCell(current.column(), current.row());
}

void TBaseGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    SyncSelectionToGrid();
}

bool TBaseGrid::SingleCellSelected() const
{
    const TGridRect s = m_grid->Selection();
    return s.Left == s.Right && s.Top == s.Bottom;
}

void TBaseGrid::ToggleSelectedBooleans()
{
    if (m_grid->ReadOnly)
        return;
    // The step lasts to the end of the method, so the whole block is toggled as one action.
    const TGridUserStep step(m_grid->Recorder());
    const TGridRect s = m_grid->Selection();
    // The top is held below the fixed rows so that titles are not turned into "1".
    m_grid->ToggleBooleans({s.Left, std::max(s.Top, m_grid->FixedRows()), s.Right, s.Bottom});
}

// --- keyboard and mouse -----------------------------------------------------------

void TBaseGrid::keyPressEvent(QKeyEvent *event)
{
    // Esc first closes the keyword picker this grid opened.
    if (event->key() == Qt::Key_Escape && HideSharedKeywordPicker())
        return;
    // The clipboard keys are handled ahead of the ReadOnly test so that copying works in such a
    // grid; CutBlock and Paste make that test themselves.
    if (event == QKeySequence::Copy) {
        CopyBlock();
        return;
    }
    if (event == QKeySequence::Cut) {
        CutBlock();
        return;
    }
    if (event == QKeySequence::Paste) {
        Paste();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        // This call changes the grid's selection alone; the view has to be told to show it.
        SelectAllCells(*m_grid);
        ShowGridSelection();
        return;
    }
    const int key = event->key();
    // A grid that offers no editing lets the keys that move and select through.
    if (m_grid->ReadOnly) {
        // Keys that would edit are swallowed, not handed on, so the base class cannot act on them.
        if (key != Qt::Key_Delete && key != Qt::Key_F2 && key != Qt::Key_Space && !IsLetterOrDigitKey(*event))
            QTableView::keyPressEvent(event);
        return;
    }
    const bool letterOrDigit = IsLetterOrDigitKey(*event);
    // With a block selected the mode stays, since edit mode would shrink the block to one cell.
    if ((key == Qt::Key_F2 || letterOrDigit) && m_mode == rgmSelection && SingleCellSelected())
        SetGridMode(rgmEdit);
    else if (key == Qt::Key_Delete) {
        DeleteBlock();
        return;
    }
    // The kind is read from the current column alone, so the block must be one column wide;
    // otherwise cells of other kinds would be overwritten with "0" and "1". With an editor open,
    // Space is typing.
    if (key == Qt::Key_Space && event->modifiers() == Qt::NoModifier && !InplaceEditor() &&
        m_grid->GetColTypes(m_grid->Col()) == ctBoolean && m_grid->Selection().Left == m_grid->Selection().Right) {
        ToggleSelectedBooleans();
        return;
    }
    // For kinds edited in a dialog or picker no line editor is open afterwards, and the typed
    // character is dropped.
    if (letterOrDigit && SingleCellSelected() && !InplaceEditor()) {
        EditCell();
        // Typing into a cell starts a new value.
        if (QLineEdit *editor = InplaceEditor())
            editor->setText(event->text());
        return;
    }
    // F2 opens the text editor for any kind, so a date or colour can be typed in without its
    // dialog.
    if (key == Qt::Key_F2 && !InplaceEditor() && currentIndex().isValid()) {
        EditInPlace();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TBaseGrid::focusNextPrevChild(bool next)
{
    // Tab moves between cells and never to the next control, not even from
    // the last cell.
    if (!tabKeyNavigation() || !isEnabled())
        return QTableView::focusNextPrevChild(next);
    // Tab is replayed as a key press and reported as handled even when the current cell did not
    // move; returning false would let Qt look for another control to focus.
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    keyPressEvent(&tab);
    return true;
}

void TBaseGrid::mousePressEvent(QMouseEvent *event)
{
    // The pressed cell and both flags are set before the base class acts, ready for the move and
    // release handlers that judge clicks and drags by them.
    m_pressed = indexAt(event->position().toPoint());
    m_pointerLeftPressedCell = false;
    m_dragSelecting = false;
    QTableView::mousePressEvent(event);
}

void TBaseGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    // Once set, this lasts until the next press: leaving the cell and coming back is no longer a
    // click.
    if (under != m_pressed)
        m_pointerLeftPressedCell = true;
    if (m_mode == rgmEdit && (event->buttons() & Qt::LeftButton) && under.isValid() &&
        !m_grid->Selection().Contains(under.column(), under.row())) {
        // Dragging out of an edited cell starts a range selection.
        m_dragAnchor = currentIndex();
        // The anchor is taken before this call, which also commits and closes the open editor.
        SetGridMode(rgmSelection);
        m_dragSelecting = m_dragAnchor.isValid();
    }
    if (m_dragSelecting && (event->buttons() & Qt::LeftButton)) {
        // Over empty space the block stays as it was last drawn. The base class does not see these
        // moves, as the selection is run from the anchor here.
        if (under.isValid()) {
            selectionModel()->select(QItemSelection(m_dragAnchor, under), QItemSelectionModel::ClearAndSelect);
            SyncSelectionToGrid();
        }
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TBaseGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    // The drag flag is read before the line below clears it, so the release that ends a drag does
    // not count as a click and toggles nothing.
    const bool click = event->button() == Qt::LeftButton && !m_dragSelecting && !m_pointerLeftPressedCell &&
                       under.isValid() && under == m_pressed;
    m_dragSelecting = false;
    if (click && !m_grid->ReadOnly && !m_grid->IsFixedCell(under.column(), under.row()) &&
        m_grid->GetColTypes(under.column()) == ctBoolean) {
        const TGridUserStep step(m_grid->Recorder());
        m_grid->ToggleBooleans({under.column(), under.row(), under.column(), under.row()});
        // The base class's release handling is skipped on this path, so the state begun by the
        // press has to be ended by hand.
        setState(QAbstractItemView::NoState);
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TBaseGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view's own double-click handling (and its signal) never runs.
    if (event->button() == Qt::LeftButton)
        EditCell();
}

// --- cell editors -------------------------------------------------------------------

const std::array<TBaseGrid::TCellEditor, 13> &TBaseGrid::CellEditors()
{
    // EditCell uses the numeric value of the kind as the index, so the entries must stay in the
    // order of TColType and a new kind needs its entry at the matching place.
    static const std::array<TCellEditor, 13> editors = {
        &TBaseGrid::EditInPlace,        // ctString
        &TBaseGrid::EditInPlace,        // ctNumber
        &TBaseGrid::EditInPlace,        // ctInteger
        &TBaseGrid::EditInPlace,        // ctBoolean
        &TBaseGrid::EditDate,           // ctDate
        &TBaseGrid::EditKeyword,        // ctKeyword
        &TBaseGrid::EditFormattedText,  // ctFmtString
        &TBaseGrid::EditPicture,        // ctFile
        &TBaseGrid::EditColor,          // ctColor
        &TBaseGrid::EditLine,           // ctLine
        &TBaseGrid::EditInPlace,        // ctPattern
        &TBaseGrid::EditSymbol,         // ctSymbol
        &TBaseGrid::EditSymbol,         // ctVectorSymbol
    };
    return editors;
}

void TBaseGrid::EditCell()
{
    if (m_grid->ReadOnly)
        return;
    // The mode changes first, even if the cell then turns out to be fixed and no editor opens.
    SetGridMode(rgmEdit);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || m_grid->IsFixedCell(current.column(), current.row()))
        return;
    // A kind beyond the table falls back to entry 0, editing in place. A negative value becomes a
    // huge size_t and takes the same way.
    const size_t kind = size_t(m_grid->GetColTypes(current.column()));
    // What a picker or dialog writes into the row is one step to take back.
    const TGridUserStep step(m_grid->Recorder());
    (this->*CellEditors()[kind < CellEditors().size() ? kind : 0])();
}

// A dialog runs its own event loop, so the grid may have shrunk before the answer comes; the write
// is then dropped. SetEditText also leaves the Modified flag alone when the text is unchanged.
void TBaseGrid::WriteCell(int col, int row, const QString &text)
{
    if (col < m_grid->ColCount() && row < m_grid->RowCount())
        m_grid->SetEditText(col, row, text);
}

void TBaseGrid::EditInPlace()
{
    // Opening again would disturb an editor that already holds typed text.
    if (!InplaceEditor())
        edit(currentIndex());
}

void TBaseGrid::EditDate()
{
    // The position is remembered before the dialog runs, so the date goes to the cell it was
    // opened for.
    const int col = m_grid->Col(), row = m_grid->Row();
    TDateTime date = 0;
    // An empty cell or one that is no date opens the dialog at today.
    if (!TryStrToDateTime(m_grid->Cell(col, row).trimmed(), date, LocalFormatSettings()))
        date = Date();
    TdlgDate dialog(this);
    dialog.SetDate(date);
    dialog.move(viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft()));
    if (RunPickerDialog(dialog) == QDialog::Accepted)
        WriteCell(col, row, GridDateText(dialog.Date()));
}

void TBaseGrid::EditKeyword()
{
    TfrmKeySelect &picker = SharedKeywordPicker();
    // The shared picker keeps this callback and can outlive the grid; the guarded pointer turns a
    // late choice into nothing. Each opening replaces the callback, so the grid that opened the
    // picker last gets the keyword.
    QPointer<TBaseGrid> grid(this);
    picker.OnSelect = [grid](const QString &keyword) {
        if (grid)
            grid->KeywordSelected(keyword);
    };
    // Beside the cell, so the user still sees what is being replaced.
    const QRect cell = visualRect(currentIndex());
    picker.Display(m_grid->Cell(m_grid->Col(), m_grid->Row()),
                   QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}

void TBaseGrid::KeywordSelected(const QString &keyword)
{
    // The keyword goes to the cell that is current when the choice arrives, which may not be the
    // one the picker opened for. Kind and range are therefore checked again.
    const int col = m_grid->Col(), row = m_grid->Row();
    if (m_grid->GetColTypes(col) != ctKeyword || m_grid->IsFixedCell(col, row) || row >= m_grid->RowCount())
        return;
    // The editor's text is dropped, since committing it later would overwrite the keyword.
    CloseEditor(false);
    // The choice comes through a callback, so it needs a step of its own and cannot rely on the
    // one in EditCell.
    const TGridUserStep step(m_grid->Recorder());
    m_grid->SetCell(col, row, keyword);
    m_grid->SetModified(true);
}

void TBaseGrid::EditFormattedText()
{
    const int col = m_grid->Col(), row = m_grid->Row();
    TfrmRichDialog dialog(this);
    try {
        // A text that fails to load ends the edit with a message before anything is written, so
        // the cell is untouched.
        dialog.LoadFormattedText(EscapeForeignTags(m_grid->Cell(col, row)), visualRect(currentIndex()).width());
    } catch (const std::exception &error) {
        uiServices().message(MessageKind::Error, QStringLiteral("Text Editor"),
                             QStringLiteral("The text cannot be edited (%1). It is left as it was.")
                                 .arg(QString::fromUtf8(error.what())));
        return;
    }
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return;
    QString text = m_grid->Cell(col, row);
    if (!StoreConvertedText(text, DocumentToFormattedText(*dialog.RichEdit()->document())))
        return;
    const qsizetype lastBreak = text.toLower().indexOf(QStringLiteral("<br>"));
    if (lastBreak >= 0 && lastBreak >= text.size() - 5)
        text.remove(lastBreak, 4);
    WriteCell(col, row, text);
}

QString TBaseGrid::PictureCellText(const QString &path, const QString &defaultDir)
{
    const QFileInfo file(path);
    const QString folder = WithTrailingDelimiter(QDir::fromNativeSeparators(file.absolutePath()));
    const QString home = WithTrailingDelimiter(QDir::fromNativeSeparators(defaultDir));
    // The name is shortened just for a picture directly in the default folder, ignoring case: with
    // a default of C:/pics, C:/pics/a.png becomes a.png while C:/pics/sub/a.png keeps its full
    // path.
    if (!home.isEmpty() && folder.compare(home, Qt::CaseInsensitive) == 0)
        return file.fileName();
    return path;
}

void TBaseGrid::EditPicture()
{
    const int row = m_grid->Row();
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.filter = PictureFilter;
    request.initialDir = WithTrailingDelimiter(m_grid->DefaultDir);
    request.fileName = m_grid->Cell(m_grid->Col(), row);
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // The name is stored before the calibration form opens, so cancelling that form still keeps
    // the chosen picture.
    WriteCell(m_grid->Col(), row, PictureCellText(answer.path, m_grid->DefaultDir));
    double upper = 0, lower = 0;
    // Columns 0 to 3 of the row supply the form's starting values, with 0 for a text that is no
    // number, and receive its results below.
    if (!GridTextToFloat(m_grid->Cell(0, row), upper))
        upper = 0;
    if (!GridTextToFloat(m_grid->Cell(1, row), lower))
        lower = 0;
    int header = StrToIntSafe(m_grid->Cell(2, row), 0);
    int footer = StrToIntSafe(m_grid->Cell(3, row), 0);
    if (!ShowLogCalForm(answer.path, upper, lower, header, footer, 16, 50))
        return;
    // The two depths are written in the user's local number format, the header and footer as plain
    // integers.
    const TFormatSettings &local = LocalFormatSettings();
    WriteCell(0, row, FloatToStr(upper, local));
    WriteCell(1, row, FloatToStr(lower, local));
    WriteCell(2, row, QString::number(header));
    WriteCell(3, row, QString::number(footer));
}

void TBaseGrid::EditColor()
{
    const int col = m_grid->Col(), row = m_grid->Row();
    // The cell holds the colour as a decimal number; other text starts the choice at 0.
    TColor color = StrToIntSafe(m_grid->Cell(col, row), 0);
    if (SelectColor(color, this))
        WriteCell(col, row, QString::number(color));
}

void TBaseGrid::EditLine()
{
    const int col = m_grid->Col(), row = m_grid->Row();
    LType line;
    line.SetLine(m_grid->Cell(col, row));
    SelectLineType(line, true, this);
    // Written whatever way the dialog was left; when the line comes out as the same text,
    // WriteCell changes nothing.
    WriteCell(col, row, line.AsString());
}

void TBaseGrid::EditSymbol()
{
    const int col = m_grid->Col(), row = m_grid->Row();
    QString file = DNA().QdSymbols();
    QString symbol = m_grid->Cell(col, row);
    if (!SelectSymbol(file, symbol, true, true, m_grid->GetColTypes(col) == ctSymbol))
        return;
    // The symbol file is remembered for the next choice just when the dialog was accepted.
    DNA().SetQdSymbols(file);
    WriteCell(col, row, symbol);
}

void TBaseGrid::OptimizeCol(int col)
{
    FitColumnToTexts(*m_grid, col, QFontMetrics(font()));
}

// --- block operations ---------------------------------------------------------------

void TBaseGrid::CopyBlock()
{
    // Text marked in an open editor goes before the block. With an editor open but nothing marked,
    // the cells are copied.
    if (QLineEdit *editor = InplaceEditor(); editor && editor->hasSelectedText()) {
        editor->copy();
        return;
    }
    // The leading colons call the free function and not this method. Without a result the
    // clipboard keeps what it had.
    if (const std::optional<QString> text = ::CopyBlock(*m_grid))
        QApplication::clipboard()->setText(*text);
}

void TBaseGrid::CutBlock()
{
    if (m_grid->ReadOnly)
        return;
    // This cut changes the editor's text, not the grid, so it comes before the step is opened.
    if (QLineEdit *editor = InplaceEditor(); editor && editor->hasSelectedText()) {
        editor->cut();
        return;
    }
    const TGridUserStep step(m_grid->Recorder());
    if (const std::optional<QString> text = ::CutBlock(*m_grid))
        QApplication::clipboard()->setText(*text);
}

void TBaseGrid::DeleteBlock()
{
    if (m_grid->ReadOnly)
        return;
    // Unlike copy and cut, Delete goes to an open editor even when nothing is marked in it.
    if (QLineEdit *editor = InplaceEditor()) {
        // Without a selection the character after the caret goes.
        editor->del();
        // The grid has not received the shortened text yet, so its own methods could not have
        // marked the change.
        m_grid->SetModified(true);
        return;
    }
    const TGridUserStep step(m_grid->Recorder());
    ::DeleteBlock(*m_grid);
}

void TBaseGrid::Paste()
{
    if (m_grid->ReadOnly)
        return;
    const TGridUserStep step(m_grid->Recorder());
    ::Paste(*m_grid, QApplication::clipboard()->text());
}

void TBaseGrid::SelectAll()
{
    ::SelectAll(*m_grid);
    ShowGridSelection();
}

void TBaseGrid::CopyAll()
{
    SelectAll();
    CopyBlock();
}

void TBaseGrid::CutAll()
{
    // Tested here as well as in CutBlock, so that a refused cut does not leave everything
    // selected. PasteAll does the same.
    if (m_grid->ReadOnly)
        return;
    SelectAll();
    CutBlock();
}

void TBaseGrid::PasteAll()
{
    if (m_grid->ReadOnly)
        return;
    SelectAll();
    Paste();
}

void TBaseGrid::SortRows(const std::vector<TSortCol> &sortCols, int startRow, int endRow, bool inclFixedCols)
{
    if (m_grid->ReadOnly)
        return;
    const TGridUserStep step(m_grid->Recorder());
    ::SortRows(*m_grid, sortCols, startRow, endRow, inclFixedCols);
}

void TBaseGrid::DeleteRows()
{
    if (m_grid->ReadOnly)
        return;
    const TGridUserStep step(m_grid->Recorder());
    const TGridRect s = m_grid->Selection();
    ::DeleteRows(*m_grid, s.Top, s.Bottom);
    // Deleting can pull the grid's current cell and selection back into range, and the view has to
    // follow.
    ShowGridSelection();
}

void TBaseGrid::InsertRows()
{
    if (m_grid->ReadOnly)
        return;
    const TGridUserStep step(m_grid->Recorder());
    // As many rows are asked for as are selected: a selection of rows 3 to 5 gives 5 - 3 + 1 = 3,
    // placed at row 3.
    const TGridRect s = m_grid->Selection();
    ::InsertRows(*m_grid, s.Top, s.Bottom - s.Top + 1);
    ShowGridSelection();
}
