/*
 * Runs the controls shared by the table legend dialogs and keeps three copies of the rows in step:
 * the item's table, the working rows of the derived dialog and the cells of the grid. LoadItem
 * fills the controls and the working rows from the item, and SaveItem writes them back. Captions
 * typed in the grid reach the working rows through CopyCaptionsBack, so the commands that add,
 * remove or swap rows call it before FillGrid rebuilds the cells. Swatch cells hold no data: the
 * delegate paints them from the working rows through DrawSwatch.
 */
#include "designer/ui/TableLegendDlg.h"

#include "designer/ui/DialogControls.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "resources/ui/HXColorButton.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Draws the swatch column's cells through the dialog; captions as usual.
class TSwatchDelegate : public QStyledItemDelegate {
public:
    TSwatchDelegate(const TTableLegendDlg &dialog, QObject *parent) : QStyledItemDelegate(parent), m_dialog(dialog) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, Qt::white);
        // An empty legend still shows one grid row. It has no working row behind it, so its swatch
        // stays white.
        if (index.row() >= m_dialog.RowCount())
            return;
        // The saved state keeps the clip set for this cell from cutting off the cells painted
        // after it.
        painter->save();
        painter->setClipRect(option.rect);
        {
            PainterCanvas canvas(*painter);
            const QRect r = option.rect;
            // QRect's right() and bottom() name the last pixel inside, while TRect gets the edge
            // just past it: a cell 64 wide at left 0 has right() 63 and is passed as 64.
            m_dialog.DrawSwatch(canvas, index.row(), TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        }
        painter->restore();
    }

private:
    // Not owned. The delegate is a child of the grid, which itself sits inside the dialog.
    const TTableLegendDlg &m_dialog;
};

namespace {

// Lengths are edited in the item's display unit, from 0 to 1000, so margins cannot be negative.
// The number of decimals also limits what is saved: with two decimals a loaded 0.127 shows as
// 0.13, and SaveItem converts the shown value.
QDoubleSpinBox *LengthEdit(QWidget *parent, const char *name, int decimals)
{
    QDoubleSpinBox *edit = MakeNumberEdit(parent, QString::fromLatin1(name), decimals, 0.0, 1000.0);
    edit->setSingleStep(0.05);
    return edit;
}

QAction *MakeAction(QObject *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    return action;
}

// The button takes its icon, hint and enabled state from its default action, so UpdateActions has
// only the actions to switch.
QToolButton *SpeedButton(QWidget *parent, QAction *action, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    action->setIcon(parent->style()->standardIcon(icon));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

}  // namespace

// The fields are references into the item, which therefore has to outlive the dialog. Nothing is
// loaded here; the derived constructor calls LoadItem once its rows exist.
TTableLegendDlg::TTableLegendDlg(TldBase &item, TLegendFields fields, const QString &caption, const QString &helpTopic,
                                 const QString &gridName, const QString &itemsCaption)
    : TPropertyDialog(item, caption, helpTopic), m_fields(std::move(fields))
{
    BuildControls(gridName, itemsCaption);
}

void TTableLegendDlg::BuildControls(const QString &gridName, const QString &itemsCaption)
{
    Add_Action = MakeAction(this, "Add_Action", QStringLiteral("Add"), QStringLiteral("Add an item to the legend."));
    Delete_Action =
        MakeAction(this, "Delete_Action", QStringLiteral("Delete"), QStringLiteral("Delete the selected item."));
    Move_Up_Action =
        MakeAction(this, "Move_Up_Action", QStringLiteral("Move Up"), QStringLiteral("Move the selected item up."));
    Move_Down_Action = MakeAction(this, "Move_Down_Action", QStringLiteral("Move Down"),
                                  QStringLiteral("Move the selected item down."));
    Size_Action_ =
        MakeAction(this, "Size_Action_", QStringLiteral("Size"), QStringLiteral("Size the legend to fit its items."));

    auto *grid = new QGridLayout;

    auto *title = new QGroupBox(QStringLiteral("Title"), this);
    title->setObjectName(QStringLiteral("TitleGb"));
    auto *titleRow = new QHBoxLayout(title);
    TitleEd = new QLineEdit(title);
    TitleEd->setObjectName(QStringLiteral("TitleEd"));
    TitleFontBtn = new QPushButton(QStringLiteral("&Font"), title);
    TitleFontBtn->setObjectName(QStringLiteral("TitleFontBtn"));
    TitleFontColorBtn = MakeColorButton(title, "TitleFontColorBtn");
    titleRow->addWidget(TitleEd, 1);
    titleRow->addWidget(TitleFontBtn);
    titleRow->addWidget(TitleFontColorBtn);
    grid->addWidget(title, 0, 0, 1, 3);

    PositionGb = new TPositionEdits(Item(), TPositionEdits::AllFour, this);
    PositionGb->setObjectName(QStringLiteral("PositionGb"));
    LeftIe = PositionGb->LeftIe;
    TopIe = PositionGb->TopIe;
    RightIe = PositionGb->RightIe;
    BottomIe = PositionGb->BottomIe;
    SizeBtn = new QToolButton(PositionGb);
    SizeBtn->setObjectName(QStringLiteral("SizeBtn"));
    SizeBtn->setDefaultAction(Size_Action_);
    // The cast relies on TPositionEdits laying out its edits in a QFormLayout; another layout
    // there would break this line without a compile error.
    static_cast<QFormLayout *>(PositionGb->layout())->addRow(SizeBtn);
    grid->addWidget(PositionGb, 1, 0);

    auto *margins = new QGroupBox(LengthCaption(Item(), QStringLiteral("&Margin")), this);
    margins->setObjectName(QStringLiteral("MarginGb"));
    auto *marginForm = new QFormLayout(margins);
    LeftMrgnEd = LengthEdit(margins, "LeftMrgnEd", 3);
    TopMrgnEd = LengthEdit(margins, "TopMrgnEd", 3);
    RightMrgnEd = LengthEdit(margins, "RightMrgnEd", 3);
    BottomMrgnEd = LengthEdit(margins, "BottomMrgnEd", 3);
    marginForm->addRow(QStringLiteral("Left"), LeftMrgnEd);
    marginForm->addRow(QStringLiteral("Top"), TopMrgnEd);
    marginForm->addRow(QStringLiteral("Right"), RightMrgnEd);
    marginForm->addRow(QStringLiteral("Bottom"), BottomMrgnEd);
    grid->addWidget(margins, 1, 1);

    auto *appearance = new QGroupBox(QStringLiteral("Appearance"), this);
    appearance->setObjectName(QStringLiteral("AppearanceGb"));
    auto *appearanceForm = new QFormLayout(appearance);
    ColumnEd = new QSpinBox(appearance);
    ColumnEd->setObjectName(QStringLiteral("ColumnEd"));
    // The spin box clamps what LoadItem gives it: a legend with 0 columns shows 1 and one with 25
    // shows 20, and the next save stores the clamped number.
    ColumnEd->setRange(1, 20);
    ColumnEd->setValue(1);
    ColumnMarginEd = LengthEdit(appearance, "ColumnMarginEd", 2);
    RowHeightEd = LengthEdit(appearance, "RowHeightEd", 2);
    RowMarginEd = LengthEdit(appearance, "RowMarginEd", 2);
    appearanceForm->addRow(QStringLiteral("Columns: "), ColumnEd);
    const auto lengthRow = [this](const QString &caption) {
        return LengthCaption(Item(), caption) + QStringLiteral(": ");
    };
    appearanceForm->addRow(lengthRow(QStringLiteral("Column Margin")), ColumnMarginEd);
    appearanceForm->addRow(lengthRow(QStringLiteral("Row Height")), RowHeightEd);
    appearanceForm->addRow(lengthRow(QStringLiteral("Row Margin")), RowMarginEd);
    FontBtn = new QPushButton(QStringLiteral("&Font"), appearance);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    FontColorBtn = MakeColorButton(appearance, "FontColorBtn");
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(FontColorBtn);
    fontRow->addStretch(1);
    appearanceForm->addRow(fontRow);
    grid->addWidget(appearance, 1, 2);

    auto *items = new QGroupBox(itemsCaption, this);
    items->setObjectName(QStringLiteral("ItemsGb"));
    auto *itemsLayout = new QHBoxLayout(items);
    TableGrd = new QTableWidget(1, 2, items);
    TableGrd->setObjectName(gridName);
    TableGrd->horizontalHeader()->hide();
    TableGrd->verticalHeader()->hide();
    TableGrd->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TableGrd->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    TableGrd->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    TableGrd->setColumnWidth(0, kSwatchWidth);
    // The caption column takes the rest of the grid's width.
    TableGrd->horizontalHeader()->setStretchLastSection(true);
    TableGrd->setSelectionMode(QAbstractItemView::SingleSelection);
    TableGrd->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its delegate, so the grid is made its parent to free it.
    TableGrd->setItemDelegate(new TSwatchDelegate(*this, TableGrd));
    TableGrd->setMinimumHeight(5 * kGridRowHeight);
    itemsLayout->addWidget(TableGrd, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(SpeedButton(items, Add_Action, QStyle::SP_FileDialogNewFolder));
    buttons->addWidget(SpeedButton(items, Delete_Action, QStyle::SP_TrashIcon));
    buttons->addWidget(SpeedButton(items, Move_Up_Action, QStyle::SP_ArrowUp));
    buttons->addWidget(SpeedButton(items, Move_Down_Action, QStyle::SP_ArrowDown));
    buttons->addStretch(1);
    itemsLayout->addLayout(buttons);
    grid->addWidget(items, 2, 0, 1, 3);

    auto *border = new QGroupBox(QStringLiteral("&Border"), this);
    border->setObjectName(QStringLiteral("BorderGb"));
    auto *borderRow = new QHBoxLayout(border);
    OutlineCb = new QCheckBox(QStringLiteral("&Outline"), border);
    OutlineCb->setObjectName(QStringLiteral("OutlineCb"));
    OutlineColorBtn = MakeColorButton(border, "OutlineColorBtn");
    FillCb = new QCheckBox(QStringLiteral("&Fill"), border);
    FillCb->setObjectName(QStringLiteral("FillCb"));
    FillColorBtn = MakeColorButton(border, "FillColorBtn");
    borderRow->addWidget(OutlineCb);
    borderRow->addWidget(OutlineColorBtn);
    borderRow->addSpacing(16);
    borderRow->addWidget(FillCb);
    borderRow->addWidget(FillColorBtn);
    borderRow->addStretch(1);
    grid->addWidget(border, 3, 0, 1, 3);
    // The items row takes the spare height, so enlarging the dialog gives more room to the grid
    // and not to the group boxes.
    grid->setRowStretch(2, 1);
    Body()->addLayout(grid);

    // The signals are connected after the grid is set up. A change of the current cell runs
    // UpdateActions, which calls the pure virtual RowCount, and that has no implementation while
    // this base class is still being constructed.
    connect(Add_Action, &QAction::triggered, this, &TTableLegendDlg::AddClick);
    connect(Delete_Action, &QAction::triggered, this, &TTableLegendDlg::DeleteClick);
    connect(Move_Up_Action, &QAction::triggered, this, &TTableLegendDlg::MoveUpClick);
    connect(Move_Down_Action, &QAction::triggered, this, &TTableLegendDlg::MoveDownClick);
    connect(Size_Action_, &QAction::triggered, this, &TTableLegendDlg::SizeClick);
    connect(TitleFontBtn, &QPushButton::clicked, this, &TTableLegendDlg::ChooseTitleFont);
    connect(FontBtn, &QPushButton::clicked, this, &TTableLegendDlg::ChooseFont);
    // A new color goes into the working font at once; the item gets it in SaveItem.
    connect(TitleFontColorBtn, &ThxColorButton::OnChange, this,
            [this] { m_titleFont.Color = TitleFontColorBtn->Color(); });
    connect(FontColorBtn, &ThxColorButton::OnChange, this, [this] { m_font.Color = FontColorBtn->Color(); });
    connect(TableGrd, &QTableWidget::cellDoubleClicked, this, [this] { GridDoubleClick(); });
    connect(TableGrd, &QTableWidget::currentCellChanged, this, [this] { UpdateActions(); });
}

// Also runs after the legend was sized, so it replaces whatever the controls and the working rows
// held. Lengths are stored as whole units and shown through UnitsToReal; SaveItem goes the other
// way with RealToUnits.
void TTableLegendDlg::LoadItem()
{
    const TldBase &item = Item();
    TitleEd->setText(m_fields.Title);
    ColumnEd->setValue(m_fields.Columns);
    ColumnMarginEd->setValue(UnitsToReal(item, m_fields.ColumnMargin));
    RowHeightEd->setValue(UnitsToReal(item, m_fields.RowHeight));
    RowMarginEd->setValue(UnitsToReal(item, m_fields.RowMargin));
    PositionGb->Load();
    LeftMrgnEd->setValue(UnitsToReal(item, m_fields.Margins.Left));
    RightMrgnEd->setValue(UnitsToReal(item, m_fields.Margins.Right));
    TopMrgnEd->setValue(UnitsToReal(item, m_fields.Margins.Top));
    BottomMrgnEd->setValue(UnitsToReal(item, m_fields.Margins.Bottom));
    // The fonts are edited as copies, so a font chosen in the dialog does not touch the item
    // before a save.
    m_font = m_fields.Font;
    m_titleFont = m_fields.TitleFont;
    FontColorBtn->SetColor(m_font.Color);
    TitleFontColorBtn->SetColor(m_titleFont.Color);
    OutlineCb->setChecked(m_fields.Frame);
    OutlineColorBtn->SetColor(item.Foreground);
    FillCb->setChecked(item.FillBG);
    FillColorBtn->SetColor(item.Background);
    // The rows come first because FillGrid takes its row count and captions from them.
    LoadRows();
    FillGrid();
}

// Tests the converted height and not the typed one, because the legend stores whole units: a small
// height above zero could still convert to 0.
bool TTableLegendDlg::Validate()
{
    // Every row of the legend is this high: at zero the swatches vanish and
    // the rows pile up on one line.
    if (RealToUnits(Item(), RowHeightEd->value()) <= 0)
        return Refuse(RowHeightEd, QStringLiteral("The Row Height must be greater than zero."));
    return true;
}

void TTableLegendDlg::SaveItem()
{
    TldBase &item = Item();
    m_fields.Title = TitleEd->text();
    m_fields.Columns = ColumnEd->value();
    m_fields.ColumnMargin = RealToUnits(item, ColumnMarginEd->value());
    m_fields.RowHeight = RealToUnits(item, RowHeightEd->value());
    m_fields.RowMargin = RealToUnits(item, RowMarginEd->value());
    PositionGb->Save();
    // This TRect holds four distances from the item's edges, not the corners of a rectangle. The
    // order is left, top, right, bottom.
    m_fields.Margins = TRect{RealToUnits(item, LeftMrgnEd->value()), RealToUnits(item, TopMrgnEd->value()),
                             RealToUnits(item, RightMrgnEd->value()), RealToUnits(item, BottomMrgnEd->value())};
    m_font.Color = FontColorBtn->Color();
    m_fields.Font = m_font;
    // Only the caption font is remembered as the default; the title font is just stored in the
    // legend.
    RememberDefaultFont(m_font);
    m_titleFont.Color = TitleFontColorBtn->Color();
    m_fields.TitleFont = m_titleFont;
    // SaveRows copies the working rows over the item's table, so the typed captions have to be in
    // them by now.
    CopyCaptionsBack();
    SaveRows();
    m_fields.Frame = OutlineCb->isChecked();
    // The outline and fill colors are the item's own Foreground and Background, not legend fields,
    // so they are set on the item directly.
    item.Foreground = OutlineColorBtn->Color();
    item.FillBG = FillCb->isChecked();
    item.Background = FillColorBtn->Color();
}

// Replaces the cells, and the grid deletes the old ones. Caption text that was not copied back is
// lost, so a caller that wants to keep it runs CopyCaptionsBack first.
void TTableLegendDlg::FillGrid()
{
    const int rows = RowCount();
    TableGrd->setRowCount(std::max(rows, 1));
    for (int row = 0; row < TableGrd->rowCount(); ++row) {
        auto *swatch = new QTableWidgetItem;
        // Without the editable flag the grid opens no text editor on a swatch, which leaves a
        // double click there to GridDoubleClick.
        swatch->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        TableGrd->setItem(row, 0, swatch);
        // With 0 working rows the loop still runs once, for the blank row. The test then keeps
        // RowCaption from reading a row that does not exist.
        TableGrd->setItem(row, 1, new QTableWidgetItem(row < rows ? RowCaption(row) : QString()));
    }
    TableGrd->viewport()->update();
    UpdateActions();
}

// The grid row and the working row of the same index must still belong together, so this has to
// run before rows are removed or swapped. commitData is a protected slot of the view and is
// therefore invoked by name; it puts the editor's text into the cell that the loop then reads.
void TTableLegendDlg::CopyCaptionsBack()
{
    // A caption still being typed is committed first.
    for (QLineEdit *editor : TableGrd->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            QMetaObject::invokeMethod(TableGrd, "commitData", Q_ARG(QWidget *, editor));
    // Both bounds matter: an empty legend has one grid row but no working row to take its text.
    for (int row = 0; row < RowCount() && row < TableGrd->rowCount(); ++row) {
        const QTableWidgetItem *cell = TableGrd->item(row, 1);
        SetRowCaption(row, cell ? cell->text() : QString());
    }
}

void TTableLegendDlg::UpdateActions()
{
    const bool rows = RowCount() > 0;
    const int current = TableGrd->currentRow();
    // Delete depends only on there being rows, not on a current one; DeleteClick checks the
    // current row itself.
    Delete_Action->setEnabled(rows);
    Size_Action_->setEnabled(rows);
    // With 3 grid rows and row 2 current, Up is on and Down is off, as 2 + 1 is not below 3. The
    // single row of an empty legend turns both off.
    Move_Up_Action->setEnabled(TableGrd->rowCount() >= 2 && current > 0);
    Move_Down_Action->setEnabled(current >= 0 && current + 1 < TableGrd->rowCount());
}

void TTableLegendDlg::AddClick()
{
    CopyCaptionsBack();
    if (!AppendRow())
        return;
    FillGrid();
    // The new row is the last one, so with 3 rows now in the legend the caption cell of row 2
    // becomes current.
    TableGrd->setCurrentCell(RowCount() - 1, 1);
    UpdateActions();
}

void TTableLegendDlg::DeleteClick()
{
    // The current row is -1 when no cell is current, and it can be the blank row of an empty
    // legend; neither has a working row to remove.
    const int current = TableGrd->currentRow();
    if (current < 0 || current >= RowCount())
        return;
    // Captions are copied while the grid and the working rows still match. Were row 1 of 3 removed
    // first, the caption in grid row 1 would go to the row that used to be row 2.
    CopyCaptionsBack();
    RemoveRow(current);
    FillGrid();
}

void TTableLegendDlg::MoveCurrent(int step)
{
    const int current = TableGrd->currentRow();
    // A step of -1 from row 0 gives -1, and a step of 1 from the last row gives RowCount(); the
    // test below turns both away.
    const int other = current + step;
    if (current < 0 || other < 0 || current >= RowCount() || other >= RowCount())
        return;
    CopyCaptionsBack();
    SwapRows(current, other);
    // The current row stays where it was: it now shows the row that took
    // the moved row's place.
    const int column = std::max(0, TableGrd->currentColumn());
    FillGrid();
    TableGrd->setCurrentCell(current, column);
    UpdateActions();
}

void TTableLegendDlg::MoveUpClick()
{
    MoveCurrent(-1);
}

void TTableLegendDlg::MoveDownClick()
{
    MoveCurrent(1);
}

void TTableLegendDlg::SizeClick()
{
    if (RowCount() == 0)
        return;
    if (!uiServices().confirm(QString(),
                              QStringLiteral("Auto-sizing will apply your settings.\r\nDo you want to continue?")))
        return;
    // Painting and measuring work on the item, not on the controls, so the settings must be in the
    // item first. If Apply fails, the command ends with nothing measured.
    if (!Apply())
        return;
    // The legend measures its table while it draws: draw it once as the
    // design window does, then fit the item to what was measured.
    const TRect bounds = Item().GetScreenBounds();
    // A QImage with a zero width or height is null and cannot be painted on, so each side is at
    // least 1 pixel.
    QImage scratch(std::max(1, bounds.Width()), std::max(1, bounds.Height()), QImage::Format_RGB32);
    {
        // The inner block ends the canvas, and with it the drawing, before the measured table is
        // used.
        PainterCanvas canvas(scratch);
        Item().Paint(canvas);
    }
    m_fields.AutomaticSize();
    // AutomaticSize changed the item behind the controls. Without loading again, the position
    // edits would keep the old size and the next save would write it back.
    LoadItem();
}

// The button's color is put into the font first, so the picker starts from the color on show. A
// picked font stays in m_titleFont until SaveItem.
void TTableLegendDlg::ChooseTitleFont()
{
    m_titleFont.Color = TitleFontColorBtn->Color();
    if (PickFont(m_titleFont, this))
        TitleFontColorBtn->SetColor(m_titleFont.Color);
}

// Works like ChooseTitleFont, on the caption font that the rows share.
void TTableLegendDlg::ChooseFont()
{
    m_font.Color = FontColorBtn->Color();
    if (PickFont(m_font, this))
        FontColorBtn->SetColor(m_font.Color);
}

void TTableLegendDlg::GridDoubleClick()
{
    // The signal's row and column are not passed on. The current cell serves instead, since the
    // press that begins a double click has already made the clicked cell current.
    const int row = TableGrd->currentRow();
    if (TableGrd->currentColumn() != 0 || row < 0 || row >= RowCount())
        return;
    // The picker changes a working row and no grid cell, so the grid has to be told to repaint.
    if (EditSwatch(row))
        TableGrd->viewport()->update();
}
