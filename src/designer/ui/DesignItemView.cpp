/*
 * Shows the rows of m_rows in a table and keeps the table's current row in step with
 * m_rows.Selected. The rows are changed from outside through EntList(), and Refresh or Sort must
 * follow to rewrite the cells. The buttons select through SelectRow, which sets the index and then
 * moves the table; a click or key in the table moves it first and arrives in CurrentRowChanged.
 * While the view moves the table itself, m_showing is set, so that such moves are not reported as
 * choices.
 */
#include "designer/ui/DesignItemView.h"

#include "shell/HXStrings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order must match the row data: column 0 shows the row's Caption and column n its sub item n
// - 1, so "Left", column 3, shows sub item 2.
const std::array<const char *, kEntListColumns> kColumnCaptions{"Name", "Item Type", "Location", "Left",
                                                                "Top",  "Right",     "Bottom"};

// The list's column headers, each with the arrow of its sort state on its right.
class SortArrowHeader : public QHeaderView {
public:
    SortArrowHeader(const TEntListSort &sort, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_sort(sort)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        // The style's own indicator stays off because paintSection draws the arrow from m_sort.
        setSortIndicatorShown(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        const TSortArrow arrow = m_sort.ArrowOf(logicalIndex);
        // The arrow needs 7 pixels and a margin of 5 at the right, so a section under 16 pixels
        // goes without one.
        if (arrow == TSortArrow::None || rect.width() < 16)
            return;
        const int size = 7;
        const int x = rect.right() - size - 5;
        // Whole-number division gives size / 4 = 1 and size / 2 = 3. With the right edge at 99 and
        // the centre at 10, x is 87 and y is 9: the up arrow has its base from 87 to 94 at height
        // 12 and its tip at (90.5, 6).
        const int y = rect.center().y() - size / 4;
        QPainterPath triangle;
        if (arrow == TSortArrow::Up) {
            triangle.moveTo(x, y + size / 2);
            triangle.lineTo(x + size, y + size / 2);
            triangle.lineTo(x + size / 2.0, y - size / 2);
        } else {
            triangle.moveTo(x, y - size / 2);
            triangle.lineTo(x + size, y - size / 2);
            triangle.lineTo(x + size / 2.0, y + size / 2);
        }
        triangle.closeSubpath();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(triangle, palette().color(QPalette::ButtonText));
        painter->restore();
    }

private:
    const TEntListSort &m_sort;
};

QToolButton *ArrowButton(Qt::ArrowType arrow, const char *hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setToolTip(QString::fromLatin1(hint));
    button->setFixedSize(20, 18);
    return button;
}

}  // namespace

TDesignItemView::TDesignItemView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildStrip();
    BuildList();
    layout->addWidget(m_strip);
    layout->addWidget(m_list, 1);
}

TDesignItemView::~TDesignItemView() = default;

void TDesignItemView::BuildStrip()
{
    m_strip = new QWidget(this);
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(4, 1, 4, 1);
    strip->setSpacing(4);
    m_showBox = new QCheckBox(m_strip);
    // Ticked before toggled is connected: ShowList uses m_list, which BuildList makes only after
    // this strip.
    m_showBox->setChecked(true);
    auto *caption = new QLabel(QStringLiteral("Item View"), m_strip);
    m_down = ArrowButton(Qt::DownArrow, "Alt+Down Arrow", m_strip);
    m_up = ArrowButton(Qt::UpArrow, "Alt+Up Arrow", m_strip);
    strip->addWidget(m_showBox);
    strip->addWidget(caption);
    strip->addSpacing(8);
    strip->addWidget(m_down);
    strip->addWidget(m_up);
    strip->addStretch(1);
    connect(m_down, &QToolButton::clicked, this, [this] { StepDown(); });
    connect(m_up, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(m_showBox, &QCheckBox::toggled, this, [this](bool shown) { ShowList(shown); });
}

void TDesignItemView::BuildList()
{
    m_list = new QTableWidget(0, kEntListColumns, this);
    auto *header = new SortArrowHeader(m_sort, m_list);
    m_list->setHorizontalHeader(header);
    QStringList captions;
    for (const char *caption : kColumnCaptions)
        captions << QString::fromLatin1(caption);
    m_list->setHorizontalHeaderLabels(captions);
    // Setting the labels above created the header items; before that horizontalHeaderItem would
    // return null.
    for (int column = 0; column < kEntListColumns; ++column)
        m_list->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Names are edited in the item's dialog, never in the list.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->setToolTip(QStringLiteral("Double click to edit and Alt+Up/Down to navigate."));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { ColumnClicked(column); });
    connect(m_list, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { CurrentRowChanged(row); });
    // A click on the row already selected changes no current cell, so this signal is what reports
    // it. On another row OnRowSelected has already run, at the press of the button.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (OnRowClicked && row >= 0 && row < RowCount())
            OnRowClicked(ItemOfRow(row));
    });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (OnRowDoubleClicked)
            OnRowDoubleClicked();
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, &TDesignItemView::ShowContextMenu);
}

void TDesignItemView::Refresh()
{
    // Removing rows can move the table's current cell; without the flag CurrentRowChanged would
    // take that for a choice and overwrite m_rows.Selected.
    m_showing = true;
    m_list->setRowCount(int(m_rows.Rows.size()));
    for (int row = 0; row < int(m_rows.Rows.size()); ++row) {
        const TldEntRow &entRow = m_rows.Rows[size_t(row)];
        for (int column = 0; column < kEntListColumns; ++column) {
            // value() gives an empty text for a missing sub item, so a short row shows blank
            // cells.
            const QString text = column == 0 ? entRow.Caption : entRow.SubItems.value(column - 1);
            QTableWidgetItem *cell = m_list->item(row, column);
            // Cells from an earlier refresh are used again; a new one belongs to the table once
            // set.
            if (!cell) {
                cell = new QTableWidgetItem;
                m_list->setItem(row, column, cell);
            }
            cell->setText(text);
        }
    }
    // The flag is a plain bool, not a count, and ShowSelectedRow sets and clears it itself, so it
    // is called after this.
    m_showing = false;
    WidenColumnsToTheirTexts();
    ShowSelectedRow();
}

// A column is never narrower than its texts: a kind of item cut to "Bar
// Grap..." names nothing. Wider columns the user made stay.
void TDesignItemView::WidenColumnsToTheirTexts()
{
    if (m_list->rowCount() == 0)
        return;
    for (int column = 0; column < kEntListColumns; ++column) {
        // Fitting can also shrink a column, so the old width is put back if it was larger: 120
        // with texts needing 80 stays 120, with texts needing 150 it becomes 150.
        const int kept = m_list->columnWidth(column);
        m_list->resizeColumnToContents(column);
        if (m_list->columnWidth(column) < kept)
            m_list->setColumnWidth(column, kept);
    }
}

void TDesignItemView::ShowSelectedRow()
{
    m_showing = true;
    const int row = SelectedRow();
    if (row >= 0 && row < m_list->rowCount()) {
        m_list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_list->scrollToItem(m_list->item(row, 0));
    } else {
        m_list->clearSelection();
        // Clearing the selection leaves the current cell where it was. Dropping it too lets a
        // later click on that same row count as a change.
        m_list->setCurrentCell(-1, -1);
    }
    m_showing = false;
}

void TDesignItemView::Sort()
{
    SortEntList(m_rows, m_sort, LocalFormatSettings());
    Refresh();
}

void TDesignItemView::ColumnClicked(int column)
{
    // An empty answer means there is nothing to sort or repaint for this click.
    if (m_sort.ColumnClicked(column).empty())
        return;
    // The header cannot tell that m_sort changed, so its arrows are repainted by request.
    m_list->horizontalHeader()->viewport()->update();
    Sort();
}

int TDesignItemView::RowCount() const
{
    return int(m_rows.Rows.size());
}

int TDesignItemView::SelectedRow() const
{
    // The stored index can point past the end after rows were deleted: 5 in a list of five rows
    // counts as no selection, -1.
    return m_rows.Selected >= 0 && m_rows.Selected < RowCount() ? m_rows.Selected : -1;
}

TldBase *TDesignItemView::ItemOfRow(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows.Rows[size_t(row)].Data : nullptr;
}

void TDesignItemView::SelectRow(int row)
{
    if (row < 0 || row >= RowCount() || row == SelectedRow())
        return;
    // Set first, because ShowSelectedRow reads it. That call moves the table with m_showing set,
    // so CurrentRowChanged stays silent and OnRowSelected runs once, from here.
    m_rows.Selected = row;
    ShowSelectedRow();
    if (OnRowSelected)
        OnRowSelected(ItemOfRow(row));
}

void TDesignItemView::CurrentRowChanged(int row)
{
    // The view's own display of the selection is no user's choice.
    if (m_showing || row < 0 || row >= RowCount() || row == SelectedRow())
        return;
    // The table has already moved, so only the index has to follow and the row be brought into
    // sight.
    m_rows.Selected = row;
    m_list->scrollToItem(m_list->item(row, 0));
    if (OnRowSelected)
        OnRowSelected(ItemOfRow(row));
}

void TDesignItemView::StepUp()
{
    const int row = SelectedRow();
    // On the first row, or with none selected, the same number is passed on and SelectRow ignores
    // it.
    SelectRow(row > 0 ? row - 1 : row);
}

void TDesignItemView::StepDown()
{
    const int row = SelectedRow();
    // With none selected, -1 + 1 = 0 selects the first row. On the last row or in an empty list
    // nothing changes.
    SelectRow(row + 1 < RowCount() ? row + 1 : row);
}

bool TDesignItemView::Expanded() const
{
    return m_showBox->isChecked();
}

// Asking for the state the box already has emits no signal, so neither ShowList nor
// OnLayoutChanged runs.
void TDesignItemView::SetExpanded(bool expanded)
{
    m_showBox->setChecked(expanded);  // a change comes to ShowList through the box
}

void TDesignItemView::ShowList(bool shown)
{
    m_list->setVisible(shown);
    // Folded, the view is its header strip alone.
    setMaximumHeight(shown ? QWIDGETSIZE_MAX : m_strip->sizeHint().height());
    // Comes before the callback, so the layout knows of the new size hint when OnLayoutChanged
    // runs.
    updateGeometry();
    if (OnLayoutChanged)
        OnLayoutChanged();
}

QSize TDesignItemView::sizeHint() const
{
    const int height = Expanded() ? kExpandedHeight : m_strip->sizeHint().height();
    return {QWidget::sizeHint().width(), height};
}

std::array<int, kEntListColumns> TDesignItemView::ColumnWidths() const
{
    std::array<int, kEntListColumns> widths{};
    for (int column = 0; column < kEntListColumns; ++column)
        widths[size_t(column)] = m_list->columnWidth(column);
    return widths;
}

void TDesignItemView::SetColumnWidths(const std::array<int, kEntListColumns> &widths)
{
    // A width of 0 or less leaves its column as it is. A positive one is set, then widened below
    // if the texts of the rows need more.
    for (int column = 0; column < kEntListColumns; ++column) {
        if (widths[size_t(column)] > 0)
            m_list->setColumnWidth(column, widths[size_t(column)]);
    }
    WidenColumnsToTheirTexts();
}

void TDesignItemView::SetContextMenu(QMenu *menu)
{
    // Only the pointer is kept and the view never deletes the menu, so the menu must live as long
    // as it is set here; null turns the context menu off.
    m_menu = menu;
}

void TDesignItemView::ShowContextMenu(const QPoint &pos)
{
    // The position comes in the coordinates of the table's viewport, not of this widget.
    if (m_menu)
        m_menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void TDesignItemView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_list->horizontalHeader()->viewport()->update();
    // This runs at each resize, so a handler that resizes the view itself will be called again.
    if (OnLayoutChanged)
        OnLayoutChanged();
}
