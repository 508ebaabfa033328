/*
 * Reads a dBASE table into memory and shows it as a read-only, banded grid. SetFilename runs the
 * reader through the records once, building the titles and one flat, row-major vector of decoded
 * texts, then hands both to the model. Optimize measures those same texts through the model, so it
 * has to run after SetTable. Painting goes through the delegate, which asks the dialog which cells
 * are banded and in what colour.
 */
#include "exchange/ui/DBFFileViewDlg.h"

#include "exchange/ui/UIRoutines.h"

#include "exchange/FastDBFWriter.h"
#include "platform/Encoding.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

// The table's texts, the record number first in every row.
class TDbfViewModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The number of cells must be a multiple of the number of titles, because row and column are
    // worked out from that width alone. The reset pair makes attached views drop their old counts
    // and indexes.
    void SetTable(QStringList titles, std::vector<QString> cells)
    {
        beginResetModel();
        m_titles = std::move(titles);
        m_cells = std::move(cells);
        endResetModel();
    }
    const QStringList &Titles() const { return m_titles; }
    const std::vector<QString> &Cells() const { return m_cells; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // No titles means no table yet; testing for it also keeps the division from dividing by
        // zero. With 7 titles and 42 cells there are 6 rows.
        return parent.isValid() || m_titles.isEmpty() ? 0 : int(m_cells.size() / size_t(m_titles.size()));
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Row-major lookup: with 7 titles, row 2 and column 3 give cell 2 * 7 + 3 = 17.
        return m_cells[size_t(index.row()) * size_t(m_titles.size()) + size_t(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
            return m_titles[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList m_titles;
    std::vector<QString> m_cells;
};

namespace {

// Banded rows: filled and framed in the band colour, the text 2 pixels in
// from the cell's left and top edges. Selected rows keep the grid's drawing
// so the selection stays visible.
class TBandDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!TdlgDBFView::IsBandedCell(index.row(), index.column()) || option.state.testFlag(QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        DrawBandedCell(*painter, option.rect, index.data().toString(), TdlgDBFView::BandColor(), option.font,
                       option.palette);
    }
};

}  // namespace

QColor TdlgDBFView::BandColor()
{
    // Read from the palette at each call, so a changed desktop palette is picked up at the next
    // paint.
    return QApplication::palette().color(QPalette::AlternateBase);
}

TdlgDBFView::TdlgDBFView(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("dBase File Viewer"));
    m_model = new TDbfViewModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new TBandDelegate(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    m_grid->horizontalHeader()->setMinimumSectionSize(8);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    resize(640, 420);
    // Runs before the row height is measured below, so fontMetrics() sees whatever font this
    // leaves on the dialog.
    NormalizeFormFonts(this);
    // Rows as tight as a string grid's, so the text drawn 2 pixels from the
    // top of a banded cell sits level with the text of the other rows.
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

TdlgDBFView::~TdlgDBFView() = default;

void TdlgDBFView::SetFilename(const QString &FileName)
{
    setWindowTitle(QStringLiteral("dBase File Viewer - ") + FileName);
    TDbfReader reader;
    reader.SetFilename(FileName);
    reader.Open();

    QStringList titles{QStringLiteral("Rec No.")};
    for (const TDbfField &field : reader.Fields)
        titles.append(DecodeAnsi(field.FieldName));
    std::vector<QString> cells;
    // One slot per title, record number included, so filling the vector need not reallocate.
    cells.reserve(size_t(reader.RecordCount()) * size_t(titles.size()));
    int recNo = 0;
    // recNo counts the records visited from 1 and becomes the first cell of the row.
    for (reader.First(); !reader.Eof(); reader.Next()) {
        cells.push_back(QString::number(++recNo));
        // Every record must add exactly one cell per title. The titles come from Fields and the
        // cells from FieldCount, so the two must agree or later rows shift sideways.
        for (int i = 0; i < reader.FieldCount; ++i)
            cells.push_back(DecodeAnsi(reader.AsString(i)));
    }
    // The model changes only after the whole table was read; if reading raises, the rows shown
    // before stay.
    m_model->SetTable(std::move(titles), std::move(cells));
    Optimize();
}

void TdlgDBFView::Optimize()
{
    const QFontMetrics metrics(font());
    const QStringList &titles = m_model->Titles();
    const std::vector<QString> &cells = m_model->Cells();
    const size_t cols = size_t(titles.size());
    for (size_t c = 0; c < cols; ++c) {
        int widest = titles[qsizetype(c)].isEmpty() ? 0 : metrics.horizontalAdvance(titles[qsizetype(c)]);
        // Starts at the column's cell in the first row and steps one row at a time: with 7
        // columns, column 2 reads cells 2, 9, 16 and so on.
        for (size_t i = c; i < cells.size(); i += cols)
            if (!cells[i].isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(cells[i]));
        // The 8 pixels of margin are added only from the default width up: a widest text of 39
        // gives 40, one of 40 gives 48.
        m_grid->setColumnWidth(int(c), widest < DefaultColWidth ? DefaultColWidth : widest + 8);
    }
}
