/*
 * Shows the rows of a model owned elsewhere in a three-column grid and edits them in place. An
 * event filter turns clicks and keys into toggles of the include mark, and one combo box is moved
 * over whichever target cell is being edited, with m_cbxRow remembering its row. An edit goes into
 * the model first, then Refresh rebuilds the grid from the model, and RowsEdited is emitted last,
 * so listeners find both up to date. The model must outlive the selector or be replaced through
 * SetModel, since just its pointer is kept.
 */
#include "projectdb/ui/UFieldSelector.h"

#include "exchange/ui/UIRoutines.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCheckColumn = 0;
constexpr int kEntityColumn = 1;
constexpr int kTargetColumn = 2;

// Paints a cell after the grid's own drawing: the band of every other data
// row, and the include mark of column 0 as a check box.
class TSelectorCellPainter : public QStyledItemDelegate {
public:
    // Owned by the selector, because setItemDelegate does not take ownership; the reference is
    // therefore valid as long as the painter exists.
    explicit TSelectorCellPainter(TFieldSelector &selector) : QStyledItemDelegate(&selector), m_selector(selector) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The order matters: the band goes over the plain cell and draws the text again, and the
        // check box comes last or the band would cover it.
        QStyledItemDelegate::paint(painter, option, index);
        // The first, third, fifth ... data rows.
        if (index.row() % 2 == 0)
            DrawBandedCell(*painter, option.rect, index.data().toString(), TFieldSelector::BandColor(), option.font,
                           option.palette);
        if (index.column() == kCheckColumn) {
            // The mark is read from the model, as the cell's own text is empty. The bound check
            // covers rows removed from the model before a Refresh, while the grid still has its
            // old row count.
            const TFieldSelectorModel *model = m_selector.Model();
            const bool checked =
                model && index.row() < int(model->Rows.size()) && model->Rows[size_t(index.row())].Include;
            DrawGridCheckBox(checked, m_selector.Grd(), *painter, option.rect);
        }
    }

private:
    TFieldSelector &m_selector;
};

QTableWidgetItem *CellItem(const QString &text, bool selectable)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    return item;
}

}  // namespace

TFieldSelector::TFieldSelector(QWidget *parent)
    : QWidget(parent), m_grd(new QTableWidget(this)), m_cbx(new QComboBox(this))
{
    setObjectName(QStringLiteral("FieldSelector"));
    m_grd->setObjectName(QStringLiteral("Grd"));
    m_grd->setColumnCount(3);
    m_grd->setHorizontalHeaderLabels({QStringLiteral("Select"), QString(), QString()});
    m_grd->verticalHeader()->hide();
    m_grd->verticalHeader()->setDefaultSectionSize(21);
    m_grd->horizontalHeader()->setSectionsClickable(false);
    m_grd->horizontalHeader()->setHighlightSections(false);
    m_grd->horizontalHeader()->setStretchLastSection(true);
    m_grd->setColumnWidth(kCheckColumn, 47);
    m_grd->setColumnWidth(kEntityColumn, 138);
    m_grd->setColumnWidth(kTargetColumn, 148);
    m_grd->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grd->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grd->setTabKeyNavigation(false);
    m_grd->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grd->setItemDelegate(new TSelectorCellPainter(*this));
    // Key events arrive at the grid itself but mouse events at its viewport, so both need the
    // filter.
    m_grd->installEventFilter(this);
    m_grd->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grd);

    // Floats over the grid, outside the layout.
    m_cbx->setObjectName(QStringLiteral("Cbx"));
    m_cbx->setEditable(false);
    m_cbx->hide();
    m_cbx->installEventFilter(this);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so Refresh and
    // GrdSelectCell can set the entry without writing back to the model.
    connect(m_cbx, &QComboBox::activated, this, [this] { cbxCloseUp(); });

    // Covers moves by keyboard as well as by mouse. The signal gives row then column, whereas
    // GrdSelectCell takes the column first.
    connect(m_grd, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (column == kTargetColumn)
            GrdSelectCell(column, row);
    });
    // The list lies outside the layout, so scrolling and column resizing have to move it
    // explicitly.
    connect(m_grd->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCbx(); });
    connect(m_grd->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCbx(); });
    connect(m_grd->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceCbx(); });
}

QColor TFieldSelector::BandColor()
{
    return QColor(0xD9, 0xFF, 0xFF);
}

void TFieldSelector::SetModel(TFieldSelectorModel *model)
{
    // The former model is left alone. m_cbxRow is kept too, and Refresh hides the list if the new
    // model has no such row.
    m_model = model;
    Refresh();
}

TDataTrackType TFieldSelector::TrackType() const
{
    return m_model ? m_model->TrackType : dttUnknown;
}

void TFieldSelector::SetTrackType(TDataTrackType type)
{
    if (m_model)
        m_model->TrackType = type;
}

QString TFieldSelector::fAddStr() const
{
    return m_model ? m_model->fAddStr : QString();
}

void TFieldSelector::SetCaptions(const QString &entity, const QString &target)
{
    m_grd->setHorizontalHeaderLabels({QStringLiteral("Select"), entity, target});
}

bool TFieldSelector::IsDataRow(int row) const
{
    // The guard before the model's rows are indexed by a grid row: it also refuses a missing model
    // and the initial m_cbxRow of -1. With four rows, 0 to 3 pass.
    return m_model && row >= 0 && row < int(m_model->Rows.size());
}

void TFieldSelector::Refresh()
{
    const int rows = m_model ? int(m_model->Rows.size()) : 0;
    // Changing the row count can move the current cell; unblocked, that would call GrdSelectCell
    // in the middle of the rebuild.
    const QSignalBlocker block(m_grd);
    m_grd->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const TSelectorRow &row = m_model->Rows[size_t(r)];
        m_grd->setItem(r, kCheckColumn, CellItem(QString(), false));
        m_grd->setItem(r, kEntityColumn, CellItem(row.QdField, false));
        m_grd->setItem(r, kTargetColumn, CellItem(row.HxField, true));
    }
    // Refilling loses the chosen entry, so it is set again below. The list is hidden first when
    // its row is gone, which keeps the row access after it in range.
    FillTargets();
    if (!IsDataRow(m_cbxRow))
        m_cbx->hide();
    if (m_cbx->isVisible())
        m_cbx->setCurrentIndex(m_cbx->findText(m_model->Rows[size_t(m_cbxRow)].HxField, Qt::MatchFixedString));
    m_grd->viewport()->update();
}

void TFieldSelector::FillTargets()
{
    const QSignalBlocker block(m_cbx);
    m_cbx->clear();
    if (m_model)
        m_cbx->addItems(m_model->Items);
}

// A refusal leaves the list and m_cbxRow as they were.
bool TFieldSelector::GrdSelectCell(int ACol, int ARow)
{
    if (ACol != kTargetColumn || !IsDataRow(ARow))
        return false;
    m_cbxRow = ARow;
    {
        const QSignalBlocker block(m_cbx);
        // The match ignores case; a target missing from the list gives -1, which leaves no entry
        // chosen.
        m_cbx->setCurrentIndex(m_cbx->findText(m_model->Rows[size_t(ARow)].HxField, Qt::MatchFixedString));
    }
    // Placed before it is shown, so it doesn't flash up over the previous cell.
    PlaceCbx();
    m_cbx->show();
    m_cbx->raise();
    return true;
}

void TFieldSelector::PlaceCbx()
{
    if (!IsDataRow(m_cbxRow))
        return;
    // visualRect answers in viewport coordinates, but the list is a child of the selector, so the
    // corner is mapped. Unscrolled and with the initial widths, the target column starts at 47 +
    // 138 = 185 in the viewport, plus the viewport's own offset.
    const QRect cell = m_grd->visualRect(m_grd->model()->index(m_cbxRow, kTargetColumn));
    m_cbx->setGeometry(QRect(m_grd->viewport()->mapTo(this, cell.topLeft()), cell.size()));
}

// Keys without printable text, such as arrows and Enter, are left to the grid; the space bar
// counts as printable and toggles.
bool TFieldSelector::GrdKeyPress(int key, const QString &text)
{
    // Character keys only, as typed; Tab moves on.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || text.isEmpty() || !text.at(0).isPrint())
        return false;
    const QModelIndex current = m_grd->currentIndex();
    // Before anything was selected the first cell is the current one.
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : kCheckColumn;
    if (column != kCheckColumn || !IsDataRow(row))
        return false;
    m_model->ToggleInclude(row);
    Refresh();
    emit RowsEdited();
    return true;
}

void TFieldSelector::GrdMouseUp(const QPoint &viewportPos)
{
    // The cell under the pointer at release counts, not the one pressed. A double click releases
    // twice and so toggles twice.
    const QModelIndex index = m_grd->indexAt(viewportPos);
    if (index.isValid() && index.column() == kCheckColumn && IsDataRow(index.row())) {
        m_model->ToggleInclude(index.row());
        Refresh();
        emit RowsEdited();
    }
    if (index.isValid() && index.column() == kTargetColumn)
        GrdSelectCell(kTargetColumn, index.row());
    else if (m_cbx->isVisible())
        m_cbx->hide();
}

void TFieldSelector::cbxCloseUp()
{
    if (!IsDataRow(m_cbxRow) || m_cbx->currentIndex() < 0)
        return;
    // SetRow gets OnAddField for the case that the add entry was picked. The Refresh after it
    // shows what the model now holds, which need not be the picked text.
    m_model->SetRow(m_cbx->currentText(), m_cbxRow, true, OnAddField);
    Refresh();
    emit RowsEdited();
}

void TFieldSelector::cbxExit()
{
    m_cbx->hide();
}

bool TFieldSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grd->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // Cells outside the target column are never selected.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = m_grd->indexAt(mouse->position().toPoint());
            // Swallowing the press keeps the current cell where it is. The release still gets
            // through, and that is what toggles the check box.
            if (!index.isValid() || index.column() != kTargetColumn)
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            GrdMouseUp(static_cast<QMouseEvent *>(event)->position().toPoint());
        }
    } else if (watched == m_grd && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Taken keys stop here, or the grid would also use them for its keyboard search.
        if (GrdKeyPress(key->key(), key->text()))
            return true;
    } else if (watched == m_cbx && event->type() == QEvent::FocusOut) {
        // Opening the drop-down itself takes the focus away with this reason; hiding the box then
        // would close the list as it opens.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            cbxExit();
    }
    return QWidget::eventFilter(watched, event);
}
