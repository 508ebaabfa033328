/*
 * Lets the user pair the headings of one AGS group with the fields of a program table, then views,
 * summarises, saves or imports the result. ConnectFrame has to run first: it creates the import
 * table object and fills the grid with the group's headings. Choosing a program table fills the
 * list of available fields; buttons, keys, dragging, a template or a proposal then move fields
 * between list and grid. The grid is the working state, and UpdateFieldMap copies it into the
 * import table's FieldMap before a summary, a save or an import reads that map.
 */
#include "ags/ui/FieldMapAGSFrame.h"

#include "ags/AGSImportTableUnit.h"
#include "ags/AgsTableProposal.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"
#include "ags/ui/AgsGridLook.h"
#include "exchange/ui/UIRoutines.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "shell/ErrorUnit.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The column order matters: tests of the form "greater than kHeadingCol" shut the heading column
// out as a start or target of a drag.
constexpr int kHeadingCol = 0;
constexpr int kDescCol = 1;
constexpr int kFieldCol = 2;
// A drag of a grid row starts only after the mouse has moved this far.
constexpr int kDragDistance = 4;

// The name of the key line in a field map. The key column has no grid row, so UpdateFieldMap must
// carry this line over unchanged.
const QString kBoreholeReference = QStringLiteral("Borehole Reference");
const QString kGridDragFormat = QStringLiteral("application/x-quendal-ags-field-row");

// The 1st, 3rd, 5th ... rows filled and framed in the tint colour, the others
// in the grid's colour.
class TTintedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DrawAgsGridCell(*painter, option, index.data().toString(),
                        index.row() % 2 == 0 ? TfrAGSFieldMap::TintColor() : option.palette.color(QPalette::Base));
    }
};

// The frames' shared way of reporting a failed group import: a warning notice
// for the user, and a line for the error log that names the group.
void ReportImportFailure(const QString &group, const QString &message)
{
    // The notice comes before the log, so an exception from the log cannot keep the message from
    // the user.
    ZardozWarning(message);
    try {
        ErrorObj().ReportError(esError, QStringLiteral("Import"), QStringLiteral("Group %1: %2").arg(group, message),
                               -1);
    } catch (const std::exception &) {
        // The log cannot be written; the user has seen the notice.
    }
}

}  // namespace

TfrAGSFieldMap::TfrAGSFieldMap(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frAGSFieldMap"));

    auto *pnlData = new QWidget(this);
    pnlData->setObjectName(QStringLiteral("pnlData"));
    m_lblTableDesc = new QLabel(QStringLiteral("Choose the Quendal Data Type:"), pnlData);
    m_lblTableDesc->setObjectName(QStringLiteral("lblTableDesc"));
    m_cbQdDataType = new QComboBox(pnlData);
    m_cbQdDataType->setObjectName(QStringLiteral("cbQdDataType"));
    m_cbQdDataType->setToolTip(QStringLiteral("The Available Tables for import"));
    m_cbQdDataType->setEditable(false);
    m_cbQdDataType->setMinimumWidth(220);
    auto *dataLayout = new QVBoxLayout(pnlData);
    dataLayout->setContentsMargins(6, 6, 6, 4);
    dataLayout->addWidget(m_lblTableDesc);
    dataLayout->addWidget(m_cbQdDataType, 0, Qt::AlignLeft);

    m_grdMappedFields = new QTableWidget(0, 3, this);
    m_grdMappedFields->setObjectName(QStringLiteral("grdMappedFields"));
    // The custom header goes in before the labels and sizes are set, because the settings made
    // through horizontalHeader() belong to the header object in place at that moment.
    m_grdMappedFields->setHorizontalHeader(new TAgsGridHeader(m_grdMappedFields));
    m_grdMappedFields->setHorizontalHeaderLabels(
        {QStringLiteral("Field Name"), QStringLiteral("Field Description"), QStringLiteral("Quendal Field")});
    m_grdMappedFields->verticalHeader()->hide();
    m_grdMappedFields->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    m_grdMappedFields->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdMappedFields->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place. A field name gets into a row through SetRowField, so the grid
    // and the list of available fields can be kept in step.
    m_grdMappedFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdMappedFields->setWordWrap(false);
    m_grdMappedFields->setItemDelegate(new TTintedRowDelegate(m_grdMappedFields));
    m_grdMappedFields->setAcceptDrops(true);
    m_grdMappedFields->viewport()->setAcceptDrops(true);
    // Two filters are needed: mouse and drop events of an item view arrive at its viewport, while
    // key events go to the view itself, where eventFilter looks for the Delete key.
    m_grdMappedFields->viewport()->installEventFilter(this);
    m_grdMappedFields->installEventFilter(this);

    auto *pnlAvailFields = new QWidget(this);
    pnlAvailFields->setObjectName(QStringLiteral("pnlAvailFields"));
    m_lblAvailFields = new QLabel(QStringLiteral("Available QD Fields"), pnlAvailFields);
    m_lblAvailFields->setObjectName(QStringLiteral("lblAvailFields"));
    m_lbAvailFields = new QListWidget(pnlAvailFields);
    m_lbAvailFields->setObjectName(QStringLiteral("lbAvailFields"));
    m_lbAvailFields->setToolTip(QStringLiteral("Fields from the import table"));
    m_lbAvailFields->setDragEnabled(true);
    // The list is both a source, for fields dragged to the grid, and a target, for rows dragged
    // back. Its own drop handling is bypassed by the event filter on its viewport.
    m_lbAvailFields->setDragDropMode(QAbstractItemView::DragDrop);
    // A field dropped on the grid is taken out of the list by the frame, never
    // by the list's own move handling.
    m_lbAvailFields->setDefaultDropAction(Qt::CopyAction);
    m_lbAvailFields->viewport()->setAcceptDrops(true);
    m_lbAvailFields->viewport()->installEventFilter(this);

    const auto boldTool = [&](const QString &caption, const QString &name, const QString &hint) {
        auto *button = new QToolButton(pnlAvailFields);
        button->setObjectName(name);
        button->setText(caption);
        button->setToolTip(hint);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        button->setFixedSize(28, 28);
        return button;
    };
    m_btnAdd = boldTool(QStringLiteral("<"), QStringLiteral("btnAdd"), QStringLiteral("Add Data Field"));
    m_btnRemove = boldTool(QStringLiteral(">"), QStringLiteral("btnRemove"), QStringLiteral("Remove Data Field"));
    m_btnClear = new QPushButton(QStringLiteral("Clear Import Fields"), pnlAvailFields);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnClear->setToolTip(QStringLiteral("Remove all Data Blocks"));
    m_btnViewTable = new QPushButton(QStringLiteral("View Table Data"), pnlAvailFields);
    m_btnViewTable->setObjectName(QStringLiteral("btnViewTable"));
    m_btnViewTable->setToolTip(QStringLiteral("View the Data in the Table"));

    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(m_btnAdd);
    arrows->addWidget(m_btnRemove);
    arrows->addStretch(1);
    auto *listRow = new QHBoxLayout;
    listRow->addLayout(arrows);
    listRow->addWidget(m_lbAvailFields, 1);
    auto *availLayout = new QVBoxLayout(pnlAvailFields);
    availLayout->setContentsMargins(4, 0, 6, 6);
    availLayout->addWidget(m_lblAvailFields);
    availLayout->addLayout(listRow, 1);
    availLayout->addWidget(m_btnClear);
    availLayout->addWidget(m_btnViewTable);
    pnlAvailFields->setFixedWidth(230);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 0, 0);
    body->setSpacing(4);
    body->addWidget(m_grdMappedFields, 1);
    body->addWidget(pnlAvailFields);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlData);
    layout->addLayout(body, 1);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // SetFromTemplate and ApplyProposal can move the combo box without a second SetHxTable.
    connect(m_cbQdDataType, &QComboBox::activated, this, [this] { cbQdDataTypeCloseUp(); });
    // The list shows the program table chosen, and nothing while there is none
    // (a combo box would otherwise show its first kind as if it were chosen).
    connect(m_cbQdDataType->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        // Runs again after each insertion, so the selection settles on the right entry as soon as
        // it is there. Until then findText gives -1, which also shows nothing.
        m_cbQdDataType->setCurrentIndex(HxTable().isEmpty() ? -1 : m_cbQdDataType->findText(HxTable()));
    });
    connect(m_btnAdd, &QToolButton::clicked, this, [this] { btnAddClick(); });
    // The remove button shares the double-click handler: both empty the current row and hand its
    // field back.
    connect(m_btnRemove, &QToolButton::clicked, this, [this] { grdMappedFieldsDblClick(); });
    connect(m_btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(m_btnViewTable, &QPushButton::clicked, this, [this] { btnViewTableClick(); });
    connect(m_grdMappedFields, &QTableWidget::cellDoubleClicked, this, [this] { grdMappedFieldsDblClick(); });
}

TfrAGSFieldMap::~TfrAGSFieldMap() = default;

// ---------------------------------------------------------------------------
// Connecting
// ---------------------------------------------------------------------------

void TfrAGSFieldMap::ConnectFrame(TImportControl *aControl, const QString &TableName, const QString &TableDesc,
                                  const QString &)
{
    NormalizeFrameFonts(this);
    // Automatic mapping is on by default and is suspended only while SetFromTemplate runs.
    m_autoMap = true;

    QFont title = font();
    title.setPointSizeF(QFontInfo(font()).pointSizeF() + 2);
    title.setBold(true);
    m_lblTableDesc->setFont(title);
    m_grdMappedFields->horizontalHeader()->setFont(m_grdMappedFields->font());
    const QFontInfo gridFont(m_grdMappedFields->font());
    // The row height follows the font: a 9 point font gives 2 * 9 + 2 = 20 pixels. The header gets
    // the same height, so it lines up with the rows.
    const int rowHeight = int(std::lround(2 * gridFont.pointSizeF())) + 2;
    m_grdMappedFields->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_grdMappedFields->horizontalHeader()->setFixedHeight(rowHeight);

    QString location;
    if (aControl && aControl->Reader) {
        // Each entry is a name and value pair. The value of the "Location" pair is the group name
        // this file uses for locations; if several pairs match, the last one counts.
        for (const QString &pair : aControl->Reader->ExpectedBlocks)
            if (SameText(FieldMapName(pair), QStringLiteral("Location")))
                location = FieldMapValue(pair);
    }
    // Without a control, a reader or a "Location" entry the name stays empty, and the group is
    // treated as an ordinary one even if TableName is empty too.
    m_isLocation = !location.isEmpty() && SameText(TableName, location);
    if (m_isLocation) {
        // The location group gets its own kind of import table and no choice of data type, since
        // its program table is fixed at the end of this method.
        m_imTable = std::make_unique<TImportLocTable>();
        m_cbQdDataType->hide();
        m_lblTableDesc->setText(DoubleQuotedText(TableDesc));
    } else {
        m_imTable = std::make_unique<TImportTable>();
        m_lblTableDesc->setText(QStringLiteral("Choose the Quendal Data Type for ") + DoubleQuotedText(TableDesc) +
                                QStringLiteral(":"));
    }
    Caption = TableDesc.isEmpty() ? TableName : TableName + QStringLiteral(" - ") + TableDesc;
    // The control must be in place before SetImportTable, which reaches the reader through it to
    // fill the grid; without it the grid would stay empty.
    m_imTable->Control = aControl;
    m_imTable->ImportTableDesc = TableDesc;
    SetImportTable(TableName);
    // Other groups start without a program table and wait for a choice, a template or a proposal.
    // This call comes after the rows exist, because the automatic mapping compares fields with the
    // row headings.
    if (m_isLocation)
        SetHxTable(BhInfoTableName());
}

bool TfrAGSFieldMap::IsLocationTable() const
{
    return m_isLocation;
}

QString TfrAGSFieldMap::ImportTable() const
{
    return m_imTable ? m_imTable->ImportTable() : QString();
}

QString TfrAGSFieldMap::HxTable() const
{
    return m_imTable ? m_imTable->HxTable() : QString();
}

void TfrAGSFieldMap::SetImportTable(const QString &name)
{
    if (!m_imTable)
        return;
    // Selecting the group comes first, as the name test below looks at the block the reader holds
    // after this call.
    m_imTable->SetImportTable(name);
    m_grdMappedFields->setRowCount(0);
    TImportControl *control = m_imTable->Control;
    // Only the group asked for gives rows: a group the reader could not find
    // leaves another group in its block, whose headings are not this group's.
    if (control && control->Reader && SameText(control->Reader->AgsBlock().Name, name)) {
        TInputBlockAgs &block = control->Reader->AgsBlock();
        block.SetColDescs();
        // The key column is mapped through the key line, wherever it stands.
        const int key = m_imTable->KeyColumn(block);
        // One row fewer than there are columns, because the key column is left out; max keeps a
        // block without columns from giving a negative count.
        const int rows = std::max(block.ColCount - 1, 0);
        m_grdMappedFields->setRowCount(rows);
        for (int r = 0, c = 0; r < rows; ++r, ++c) {
            // Rows and columns run apart once the key is passed. With five columns and the key at
            // column 1, rows 0 to 3 show columns 0, 2, 3 and 4. A row number is therefore not a
            // column number; later code finds rows by heading text.
            if (c == key)
                ++c;
            m_grdMappedFields->setItem(r, kHeadingCol, new QTableWidgetItem(block.ColTitles.value(c)));
            m_grdMappedFields->setItem(r, kDescCol, new QTableWidgetItem(block.ColDescs.value(c)));
            m_grdMappedFields->setItem(r, kFieldCol, new QTableWidgetItem(QString()));
        }
    }
    SizeGridColumns();
    ZardozClose();
}

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------

int TfrAGSFieldMap::DataRows() const
{
    return m_grdMappedFields->rowCount();
}

QString TfrAGSFieldMap::RowHeading(int Row) const
{
    const QTableWidgetItem *item = m_grdMappedFields->item(Row, kHeadingCol);
    return item ? item->text() : QString();
}

QString TfrAGSFieldMap::RowField(int Row) const
{
    const QTableWidgetItem *item = m_grdMappedFields->item(Row, kFieldCol);
    return item ? item->text() : QString();
}

void TfrAGSFieldMap::SetRowField(int Row, const QString &Field)
{
    // Writes the cell only. The caller has to move the old and new field out of or into the list,
    // through ReturnField and TakeFromList or by its own means.
    if (QTableWidgetItem *item = m_grdMappedFields->item(Row, kFieldCol))
        item->setText(Field);
    else
        m_grdMappedFields->setItem(Row, kFieldCol, new QTableWidgetItem(Field));
}

void TfrAGSFieldMap::SizeGridColumns()
{
    QTableWidget &grid = *m_grdMappedFields;
    const QFontMetrics metrics(grid.font());
    // A grid not yet laid out has no width of its own to cap the columns at.
    const bool laidOut = grid.isVisible();
    // Remembers that the widths were set without the cap, so showEvent measures again. If the grid
    // is still hidden then, the flag is set once more and the next show tries again.
    m_sizeOnShow = !laidOut;
    const int gridWidth = grid.viewport()->width();
    for (int c = 0; c < grid.columnCount(); ++c) {
        int widest = 0;
        const QTableWidgetItem *title = grid.horizontalHeaderItem(c);
        if (title && !title->text().isEmpty())
            widest = metrics.horizontalAdvance(title->text());
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QTableWidgetItem *item = grid.item(r, c);
            if (item && !item->text().isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(item->text()));
        }
        // The 8 pixels of room count against the default too: a text just
        // under the default width would otherwise be cut at its end.
        int width = widest + 8 <= DefaultColWidth ? DefaultColWidth : widest + 8;
        // Keeps one long text from pushing a column beyond the visible width: a 400 pixel text in
        // a viewport 300 pixels wide ends up at 300, whatever the default width is.
        if (laidOut)
            width = std::min(width, gridWidth);
        grid.setColumnWidth(c, width);
    }
}

void TfrAGSFieldMap::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_sizeOnShow)
        SizeGridColumns();
}

// ---------------------------------------------------------------------------
// The program table
// ---------------------------------------------------------------------------

void TfrAGSFieldMap::cbQdDataTypeCloseUp()
{
    if (m_cbQdDataType->currentIndex() < 0)
        return;
    const QString chosen = m_cbQdDataType->currentText();
    // Picking the table already in use changes nothing. SetHxTable would empty the rows and throw
    // away the user's mapping.
    if (!SameText(chosen, HxTable()))
        SetHxTable(chosen);
}

void TfrAGSFieldMap::SetHxTable(const QString &name)
{
    if (!m_imTable)
        return;
    // Starts from a blank state: the old fields belong to the previous table, so they are wiped
    // here and not handed back to the list, which is cleared as well.
    for (int r = 0; r < DataRows(); ++r)
        SetRowField(r, QString());
    m_lbAvailFields->clear();

    m_imTable->SetHxTable(name);
    THxFieldList fields = m_imTable->HxTableFieldList();
    if (m_autoMap) {
        std::vector<int> map;
        // The map has one entry per field, holding a row number. That works because RowHeadings
        // lists the headings in row order; an entry outside the rows means the field found no
        // heading.
        m_imTable->AutoMap(RowHeadings(), FieldNames(fields), map);
        // From the last field to the first, so the first of two fields that
        // claim one heading keeps it.
        for (int i = int(std::min(map.size(), fields.size())) - 1; i >= 0; --i) {
            const int row = map[std::size_t(i)];
            if (row < 0 || row >= DataRows())
                continue;
            SetRowField(row, fields[std::size_t(i)].Name);
            // Erasing while counting down keeps fields and map aligned: with three fields,
            // removing index 2 leaves 0 and 1 where they were. A field that allows several
            // headings is not erased, so it stays on offer after being mapped.
            if (!fields[std::size_t(i)].Multi)
                fields.erase(fields.begin() + i);
        }
    }
    for (const THxField &field : fields) {
        auto *item = new QListWidgetItem(field.Name, m_lbAvailFields);
        // The flag travels with the list item, so GiveItem and TakeFromList can tell whether the
        // field leaves the list when a row receives it.
        item->setData(MultiRole, field.Multi);
    }
}

// ---------------------------------------------------------------------------
// Giving and taking fields
// ---------------------------------------------------------------------------

void TfrAGSFieldMap::ReturnField(const QString &Field)
{
    // The search prevents double entries. A field that allows several headings is still in the
    // list while rows hold it, so giving it back adds nothing.
    if (Field.isEmpty() || !m_lbAvailFields->findItems(Field, Qt::MatchExactly).isEmpty())
        return;
    auto *item = new QListWidgetItem(Field, m_lbAvailFields);
    // A field missing from the list is one that was taken out, which happens only to fields of a
    // single heading, hence false.
    item->setData(MultiRole, false);
}

void TfrAGSFieldMap::ClearRow(int Row)
{
    // The callers pass currentRow() or a remembered drag row, which may be -1 or lie past the end
    // after the grid was refilled; both are ignored.
    if (Row < 0 || Row >= DataRows())
        return;
    const QString field = RowField(Row);
    if (field.isEmpty())
        return;
    ReturnField(field);
    SetRowField(Row, QString());
}

void TfrAGSFieldMap::GiveItem(int Row, int ItemIndex)
{
    QListWidgetItem *item = m_lbAvailFields->item(ItemIndex);
    if (!item || Row < 0 || Row >= DataRows())
        return;
    // Text and flag are read before the list is changed. The row's former field then goes back to
    // the list, so replacing X by Y leaves X on offer.
    const QString field = item->text();
    const bool multi = item->data(MultiRole).toBool();
    ReturnField(RowField(Row));
    SetRowField(Row, field);
    // The position is looked up again through the item, not taken from ItemIndex, since
    // ReturnField may have added an entry. takeItem hands the item to the caller, so it has to be
    // deleted here.
    if (!multi)
        delete m_lbAvailFields->takeItem(m_lbAvailFields->row(item));
}

void TfrAGSFieldMap::btnAddClick()
{
    QListWidgetItem *selected = m_lbAvailFields->currentItem();
    // An item can be current without being selected, for instance after the selection was removed,
    // so both are tested. A missing current grid row is left to GiveItem, which ignores row -1.
    if (!selected || !selected->isSelected()) {
        uiServices().message(MessageKind::Information, QString(), QStringLiteral("Select an available field."));
        return;
    }
    GiveItem(m_grdMappedFields->currentRow(), m_lbAvailFields->row(selected));
}

void TfrAGSFieldMap::grdMappedFieldsDblClick()
{
    ClearRow(m_grdMappedFields->currentRow());
}

void TfrAGSFieldMap::grdMappedFieldsKeyUp(int Key)
{
    if (Key == Qt::Key_Delete)
        ClearRow(m_grdMappedFields->currentRow());
}

void TfrAGSFieldMap::btnClearClick()
{
    for (int r = 0; r < DataRows(); ++r)
        ClearRow(r);
}

// ---------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------

QPoint TfrAGSFieldMap::CellAt(QPoint Pos) const
{
    // Pos is in viewport coordinates, as indexAt expects and as the filtered viewport events
    // deliver. The result holds the column in x and the row in y, and -1 in both outside the
    // cells.
    const QModelIndex index = m_grdMappedFields->indexAt(Pos);
    return index.isValid() ? QPoint(index.column(), index.row()) : QPoint(-1, -1);
}

bool TfrAGSFieldMap::grdMappedFieldsMouseDown(QPoint Pos)
{
    const QPoint cell = CellAt(Pos);
    m_sourceCol = cell.x();
    m_sourceRow = cell.y();
    // The cell is remembered even when this returns false. The drop handlers read m_sourceRow
    // later to know which row was dragged; the result only decides whether a drag may start.
    return m_sourceCol > kHeadingCol && m_sourceRow >= 0;
}

bool TfrAGSFieldMap::grdMappedFieldsDragOver(const QObject *, QPoint Pos) const
{
    const QPoint cell = CellAt(Pos);
    return cell.x() > kHeadingCol && cell.y() >= 0;
}

void TfrAGSFieldMap::grdMappedFieldsDragDrop(const QObject *Source, QPoint Pos)
{
    const int target = CellAt(Pos).y();
    if (target < 0)
        return;
    if (Source == m_grdMappedFields) {
        if (m_sourceRow < 0 || m_sourceRow >= DataRows())
            return;
        // A row dropped onto itself so gives its field back.
        const QString moved = RowField(m_sourceRow);
        // The target's old field goes back before it is overwritten, and the source is emptied
        // last. Moving A from row 1 onto B in row 3 leaves A in row 3, row 1 empty and B in the
        // list.
        ReturnField(RowField(target));
        SetRowField(target, moved);
        SetRowField(m_sourceRow, QString());
        return;
    }
    // The dragged field is taken from the list's current selection, not from the drag's data.
    if (Source == m_lbAvailFields) {
        QListWidgetItem *selected = m_lbAvailFields->currentItem();
        if (selected && selected->isSelected())
            GiveItem(target, m_lbAvailFields->row(selected));
    }
}

bool TfrAGSFieldMap::lbAvailFieldsDragOver(const QObject *Source) const
{
    return Source == m_grdMappedFields;
}

void TfrAGSFieldMap::lbAvailFieldsDragDrop(const QObject *Source)
{
    if (Source == m_grdMappedFields)
        ClearRow(m_sourceRow);
}

void TfrAGSFieldMap::StartGridDrag()
{
    auto *drag = new QDrag(m_grdMappedFields);
    auto *mime = new QMimeData;
    // A QDrag needs mime data to start. The drop handlers here recognise the drag by its source
    // widget and use m_sourceRow, so they do not read this row number.
    mime->setData(kGridDragFormat, QByteArray::number(m_sourceRow));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool TfrAGSFieldMap::eventFilter(QObject *watched, QEvent *event)
{
    const bool onGrid = watched == m_grdMappedFields->viewport();
    const bool onList = watched == m_lbAvailFields->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (onGrid) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A press arms the drag only with the left button on a description or field cell.
            // Starting right here would turn a plain click or double-click into a drag.
            m_dragArmed = mouse->button() == Qt::LeftButton && grdMappedFieldsMouseDown(mouse->position().toPoint());
            m_pressPos = mouse->position().toPoint();
        }
        break;
    case QEvent::MouseMove:
        if (onGrid && m_dragArmed) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both directions: 2 pixels right and 2 down make 4 and
            // start the drag, 3 pixels straight down do not.
            if (mouse->buttons().testFlag(Qt::LeftButton) &&
                (mouse->position().toPoint() - m_pressPos).manhattanLength() >= kDragDistance) {
                // Disarmed before the drag starts, because exec runs until the drop and events
                // handled meanwhile or afterwards must not start a second one.
                m_dragArmed = false;
                StartGridDrag();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (onGrid)
            m_dragArmed = false;
        break;
    case QEvent::KeyRelease:
        if (watched == m_grdMappedFields)
            grdMappedFieldsKeyUp(static_cast<QKeyEvent *>(event)->key());
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (onGrid || onList) {
            // A drag enter event derives from the drag move event, so one cast serves both cases.
            // Returning true afterwards keeps the views from applying their own drop rules.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            const bool accept = onGrid ? grdMappedFieldsDragOver(drag->source(), drag->position().toPoint())
                                       : lbAvailFieldsDragOver(drag->source());
            if (accept) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        break;
    case QEvent::Drop:
        if (onGrid || onList) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (onGrid)
                grdMappedFieldsDragDrop(drop->source(), drop->position().toPoint());
            else
                lbAvailFieldsDragDrop(drop->source());
            // Answered as a copy so the list does not delete its dragged entry itself, as an item
            // view does after a move. A field that allows several headings would otherwise vanish
            // from the list after its first use.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The field map
// ---------------------------------------------------------------------------

bool TfrAGSFieldMap::UpdateFieldMap()
{
    if (!m_imTable)
        return false;
    QStringList &map = m_imTable->FieldMap;
    // Every line but the key loses its heading; one line per name stays.
    QStringList kept;
    QStringList names;
    for (const QString &line : map) {
        const QString name = FieldMapName(line);
        // The key line keeps its value, as no grid row could supply it again.
        if (SameText(name, kBoreholeReference)) {
            kept.append(line);
            continue;
        }
        const bool seen = std::any_of(names.begin(), names.end(), [&](const QString &n) { return SameText(n, name); });
        if (seen)
            continue;
        names.append(name);
        kept.append(name + u'=');
    }
    map = kept;

    // Each mapped row fills the first line of its field not filled yet.
    std::vector<bool> filled(std::size_t(map.size()), false);
    bool knownField = false;
    for (int r = 0; r < DataRows(); ++r) {
        const QString field = RowField(r);
        if (field.isEmpty())
            continue;
        const QString line = field + u'=' + RowHeading(r);
        bool placed = false;
        for (qsizetype i = 0; i < map.size() && !placed; ++i) {
            // A filled line is not overwritten, so a second heading for the same field gets its
            // own line. The key line is passed over even if a row's field bears its name.
            if (filled[std::size_t(i)] || !SameText(FieldMapName(map[i]), field) ||
                SameText(FieldMapName(map[i]), kBoreholeReference))
                continue;
            map[i] = line;
            filled[std::size_t(i)] = true;
            placed = knownField = true;
        }
        if (!placed) {
            map.append(line);
            // The flags grow together with the map, since both are read with the same index for
            // the next row.
            filled.push_back(true);
        }
    }
    // True once a row's field matched a line already in the map. Rows whose fields were all
    // unknown to it are appended but do not count, so ImportData and SaveToTemplate may still skip
    // the group.
    return knownField;
}

QString TfrAGSFieldMap::GetSummary()
{
    // Brings the map up to date first, so the summary shows the grid as it is now. Fields without
    // a heading are listed as well, with nothing after the equals sign.
    UpdateFieldMap();
    if (HxTable().isEmpty())
        return {};
    QString summary = Caption + u'\n';
    summary += QStringLiteral("  Import Table: %1 \n").arg(ImportTable());
    summary += QStringLiteral("  Quendal Table: %1\n").arg(HxTable());
    if (m_imTable->FieldMap.isEmpty()) {
        summary += QStringLiteral("Nothing mapped\n");
    } else {
        for (const QString &line : m_imTable->FieldMap)
            summary += QStringLiteral("    ") + line + u'\n';
    }
    return summary;
}

void TfrAGSFieldMap::ImportData()
{
    if (!m_imTable)
        return;
    // The map is refreshed in either case, because UpdateFieldMap is evaluated first. A group
    // without a known mapped field is skipped, but the location group is imported even then.
    if (!UpdateFieldMap() && !IsLocationTable())
        return;
    try {
        // Failures of either exception type end here as a notice and a log line, so they do not
        // reach the caller.
        m_imTable->ImportData();
    } catch (const Exception &e) {
        ReportImportFailure(ImportTable(), e.Message());
    } catch (const std::exception &e) {
        ReportImportFailure(ImportTable(), QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

void TfrAGSFieldMap::SaveToTemplate(IXMLTableTypeList &Tables)
{
    // The order of the test matters: UpdateFieldMap both refreshes the map to be saved and tells
    // whether there is anything to save.
    if (m_imTable && UpdateFieldMap())
        m_imTable->SaveToTemplate(Tables);
}

void TfrAGSFieldMap::SetFromTemplate(const IXMLTableType &Table)
{
    if (!m_imTable)
        return;
    // Switches automatic mapping off until this method ends, also when it ends by an exception.
    // With it off, SetHxTable leaves the rows empty and puts the whole field list on offer.
    struct AutoMapOff {
        bool &flag;
        explicit AutoMapOff(bool &f) : flag(f) { flag = false; }
        ~AutoMapOff() { flag = true; }
    } autoMapOff(m_autoMap);

    // A template table that is not in the combo box leaves the present program table in place; the
    // template's field map is still applied to it.
    QString table = HxTable();
    const int offered = m_cbQdDataType->findText(Table.HxTableName(), Qt::MatchFixedString);
    if (offered >= 0) {
        m_cbQdDataType->setCurrentIndex(offered);
        table = m_cbQdDataType->itemText(offered);
    }
    // The template's map replaces what was given before (the proposal
    // included), so no earlier heading competes with the template's own.
    SetHxTable(table);
    m_imTable->SetFromTemplate(Table);

    for (const QString &line : m_imTable->FieldMap) {
        const QString heading = FieldMapValue(line);
        if (heading.isEmpty())
            continue;
        for (int r = 0; r < DataRows(); ++r) {
            if (!SameText(RowHeading(r), heading))
                continue;
            const QString field = FieldMapName(line);
            SetRowField(r, field);
            TakeFromList(field);
            // Only the first row with the heading takes the field; a second row of the same name
            // stays as it is.
            break;
        }
    }
}

void TfrAGSFieldMap::TakeFromList(const QString &Field)
{
    // The loop runs over the search result, a separate list, so taking items out of the widget
    // does not disturb it. Fields that allow several headings stay.
    for (QListWidgetItem *item : m_lbAvailFields->findItems(Field, Qt::MatchExactly))
        if (!item->data(MultiRole).toBool())
            delete m_lbAvailFields->takeItem(m_lbAvailFields->row(item));
}

void TfrAGSFieldMap::ApplyProposal(const TAgsTableProposal &Proposal)
{
    // The location table is fixed, and a proposal without a table says nothing; in both cases the
    // present mapping remains.
    if (!m_imTable || IsLocationTable() || Proposal.HxTable.isEmpty())
        return;
    const int offered = m_cbQdDataType->findText(Proposal.HxTable, Qt::MatchFixedString);
    if (offered < 0)
        return;
    m_cbQdDataType->setCurrentIndex(offered);
    // Automatic mapping is on here, so the rows may already hold fields. The proposal's pairs are
    // laid over that result, and rows it does not mention keep theirs.
    SetHxTable(m_cbQdDataType->itemText(offered));
    const THxFieldList fields = m_imTable->HxTableFieldList();
    for (const auto &[field, heading] : Proposal.Fields) {
        const auto known =
            std::find_if(fields.begin(), fields.end(), [&field](const THxField &f) { return SameText(f.Name, field); });
        int row = -1;
        for (int r = 0; r < DataRows() && row < 0; ++r)
            if (SameText(RowHeading(r), heading))
                row = r;
        // A pair is used only if the table has the field and the grid has the heading; otherwise
        // it is passed over and the next pair is tried.
        if (known == fields.end() || row < 0)
            continue;
        // A field of one heading leaves the row the automatic map gave it.
        if (!known->Multi)
            for (int r = 0; r < DataRows(); ++r)
                if (r != row && SameText(RowField(r), known->Name))
                    SetRowField(r, QString());
        if (!SameText(RowField(row), known->Name))
            ReturnField(RowField(row));
        // Writes the table's own spelling of the name, not the proposal's, since TakeFromList
        // compares exactly while the search above ignores case.
        SetRowField(row, known->Name);
        TakeFromList(known->Name);
    }
}

QStringList TfrAGSFieldMap::RowHeadings() const
{
    QStringList headings;
    for (int r = 0; r < DataRows(); ++r)
        headings << RowHeading(r);
    return headings;
}

// ---------------------------------------------------------------------------
// Viewing the group
// ---------------------------------------------------------------------------

void TfrAGSFieldMap::btnViewTableClick()
{
    if (!m_imTable || ImportTable().isEmpty())
        return;
    TImportControl *control = m_imTable->Control;
    if (!control || !control->Reader)
        return;
    // The reader's block may hold another group by now, for example after another frame selected
    // its own. Selecting this group again through the import table leaves the grid and its mapping
    // untouched, unlike the frame's SetImportTable.
    if (!SameText(control->Reader->AgsBlock().Name, ImportTable())) {
        m_imTable->SetImportTable(ImportTable());
        ZardozClose();
    }
    if (OnViewAGSData)
        OnViewAGSData(m_imTable->ImportTableDesc, &control->Reader->AgsBlock());
}
