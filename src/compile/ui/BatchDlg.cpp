/*
 * Shows the entries of the caller's batch list as rows of a grid and lets the user load, save,
 * add, edit, delete and compile them. The list is the data and the grid a text copy of it: a
 * handler changes the list first, then refills or removes the rows concerned, so row i stands for
 * entry i. The one exception is an emptied list, which may keep a single blank row, and the
 * handlers compare both counts to notice it. Modified records changes not yet saved, and closing
 * goes through reject, which asks CanClose. Column widths are fitted only once the dialog is
 * visible, as the grid has no usable width before.
 */
#include "compile/ui/BatchDlg.h"

#include "compile/Btc8Batch.h"
#include "compile/ui/BatEditD.h"
#include "compile/ui/BatchJob.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "platform/ui/TableColumns.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kColumnPadding = 8;
struct TBatchColumn {
    const char *Title;
    // A file name, read whole: the other columns give way first.
    bool Whole;
};
// The position here is the grid's column number, so this order must match the cells BatchGridCells
// returns. FitColumns and showEvent read Whole by the same position. With fewer than 15
// initialisers the remaining titles would be null, which the compiler does not report.
const std::array<TBatchColumn, 15> kColumns = {{{"Data File", true},
                                                {"Top", false},
                                                {"Bottom", false},
                                                {"LogDesign File", true},
                                                {"Scale", false},
                                                {"Continuous", false},
                                                {"Title Page", false},
                                                {"Print", false},
                                                {"Save", false},
                                                {"Log Name", true},
                                                {"Pdf", false},
                                                {"Pdf File", true},
                                                {"Dpi", false},
                                                {"Pdf Display", false},
                                                {"Also Writes", false}}};
const QString kBatchFilter = QStringLiteral("Quendal 8 Batch File (*.btc8)|*.btc8|All Files (*.*)|*.*");

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// %g drops trailing zeros, so a depth of 1500.0 shows as 1500.
QString General(double value)
{
    return Format(QStringLiteral("%g"), {value}, LocalFormatSettings());
}

// The folder is left out to keep the cell short: "logs/run1/a.dat" shows as "a.dat". An entry
// without a file gives an empty cell.
QString NameOnly(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The files an entry writes beside its data file, without folder.
QString FurtherFiles(const TBtc8Rec &e)
{
    // The names come in the order of FurtherOutputs, whatever order they were chosen in, as "a.x,
    // b.y". With none chosen the cell is empty.
    QStringList names;
    for (const TFurtherOutput &further : FurtherOutputs())
        if (e.Actions.Contains(further.Action))
            names.append(NameOnly(e.OutputName(further.Action)));
    return names.join(QStringLiteral(", "));
}

}  // namespace

// Builds the texts of one row from the entry alone, without touching the grid. A cell added,
// removed or moved here needs the same change in kColumns, since FillRow places the cells by
// position.
QStringList BatchGridCells(const TBtc8Rec &e)
{
    return {NameOnly(e.DataName),
            General(e.StartDepth),
            General(e.TotalDepth),
            NameOnly(e.DesignName),
            General(e.Scale),
            TrueFalse(e.PageStyle == psContinuous),
            TrueFalse(e.Report),
            TrueFalse(e.Actions.Contains(baPrint)),
            TrueFalse(e.Actions.Contains(baSave)),
            NameOnly(e.LogName),
            TrueFalse(e.Actions.Contains(baPdf)),
            NameOnly(e.PdfName),
            QString::number(e.DpiOut),
            TrueFalse(e.PdfDisplay),
            FurtherFiles(e)};
}

// The list is held by reference and must outlive the dialog. The grid starts without rows: the
// caller runs FillGrid before showing it.
TBatchFrm::TBatchFrm(TBtc8List &list, QWidget *parent) : QDialog(parent), BatList(list)
{
    setObjectName(QStringLiteral("BatchFrm"));
    setWindowTitle(QStringLiteral("Batch Compile"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // AddClick and EditClick call this without testing it, so it must hold a function. The answer
    // true means the entry was changed and is to be kept.
    EditEntry = [](TBtc8Rec &entry, QWidget *owner) { return ExecuteBatchEdit(entry, owner); };

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Captures the local toolbar by reference, so it is usable only inside this constructor.
    auto action = [&](const QString &caption, const QString &name, const QString &hint, void (TBatchFrm::*slot)()) {
        QAction *act = bar->addAction(caption, this, slot);
        act->setObjectName(name);
        act->setToolTip(hint);
        return act;
    };
    LoadBtn = action(QStringLiteral("&Load"), QStringLiteral("LoadBtn"), QStringLiteral("Load a saved batch file."),
                     &TBatchFrm::LoadClick);
    SaveBtn = action(QStringLiteral("&Save"), QStringLiteral("SaveBtn"),
                     QStringLiteral("Save the current settings to a file."), &TBatchFrm::SaveClick);
    AddBtn = action(QStringLiteral("&Add"), QStringLiteral("AddBtn"), QStringLiteral("Add a new batch action."),
                    &TBatchFrm::AddClick);
    EditBtn = action(QStringLiteral("&Edit"), QStringLiteral("EditBtn"),
                     QStringLiteral("Edit the selected batch operation."), &TBatchFrm::EditClick);
    DeleteBtn = action(QStringLiteral("&Delete"), QStringLiteral("DeleteBtn"),
                       QStringLiteral("Delete the selected batch operation."), &TBatchFrm::DeleteClick);

    BatchGrd = new QTableWidget(0, int(kColumns.size()), this);
    BatchGrd->setObjectName(QStringLiteral("BatchGrd"));
    BatchGrd->setToolTip(QStringLiteral("Double click or press Edit to modify"));
    BatchGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
    BatchGrd->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this a double click would open the cell's own text editor; instead it reaches
    // EditClick, and the cells change only through FillRow.
    BatchGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BatchGrd->verticalHeader()->hide();
    // Interactive lets the user drag the columns and also lets setColumnWidth take effect, which
    // the width fitting relies on.
    BatchGrd->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < int(kColumns.size()); ++column) {
        const QString title = QString::fromLatin1(kColumns[size_t(column)].Title);
        BatchGrd->setHorizontalHeaderItem(column, new QTableWidgetItem(title));
        BatchGrd->setColumnWidth(column, ColumnTitleWidth(*BatchGrd, column, kColumnPadding));
    }
    connect(BatchGrd, &QTableWidget::cellDoubleClicked, this, [this] { EditClick(); });

    auto *compile = CompileBtn = new QPushButton(QStringLiteral("Compile Logs"), this);
    compile->setObjectName(QStringLiteral("CompileBtn"));
    compile->setToolTip(QStringLiteral("Run the batch operations."));
    compile->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    connect(compile, &QPushButton::clicked, this, &TBatchFrm::CompileClick);
    // The Escape key and the window's close box also end in reject, so each of these ways out asks
    // about unsaved changes.
    connect(close, &QPushButton::clicked, this, &TBatchFrm::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("compile_batch")); });

    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{compile, QDialogButtonBox::AcceptRole},
                                                          {close, QDialogButtonBox::RejectRole},
                                                          {help, QDialogButtonBox::HelpRole}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(BatchGrd, 1);
    layout->addWidget(buttons);
    // Wide enough for every column's title, and for a scroll bar beside them.
    int titles = 0;
    for (int column = 0; column < BatchGrd->columnCount(); ++column)
        titles += ColumnTitleWidth(*BatchGrd, column, kColumnPadding);
    const QMargins margins = layout->contentsMargins();
    // With titles of 880, a frame of 1 on each side, a scroll bar of 17 and margins of 11 and 11,
    // this is 921, and the dialog opens 921 wide. Titles of 700 need only 741, so the minimum of
    // 900 holds.
    const int needed = titles + 2 * BatchGrd->frameWidth() + BatchGrd->verticalScrollBar()->sizeHint().width() +
                       margins.left() + margins.right();
    resize(std::max(900, needed), 360);
}

void TBatchFrm::FitColumns()
{
    // One flag for each column, in column order, telling the fitting which columns to spare when
    // space is short.
    std::vector<bool> whole;
    for (const TBatchColumn &column : kColumns)
        whole.push_back(column.Whole);
    FitColumnsToTexts(*BatchGrd, kColumnPadding, whole);
}

int TBatchFrm::EntryRows() const
{
    return BatchGrd->rowCount();
}

// The row of the current cell, or -1 when there is none. It may also be the blank row of an
// emptied list, so callers check the list's count too.
int TBatchFrm::SelectedEntry() const
{
    return BatchGrd->currentRow();
}

// Sets the current cell, which SelectedEntry reads, as well as the highlighted row, so that what
// the user sees marked is what Edit and Delete act on.
void TBatchFrm::SelectEntry(int index)
{
    BatchGrd->setCurrentCell(index, 0);
    BatchGrd->selectRow(index);
}

// The rows must exist before FillRow puts items into them. As FillRow selects the row it fills,
// the last entry ends up selected.
void TBatchFrm::FillGrid()
{
    BatchGrd->setRowCount(BatList.Count());
    for (int i = 0; i < BatList.Count(); ++i)
        FillRow(i);
}

// Rewrites the whole row from the entry, and the grid deletes the items replaced. The row must
// already exist, and index must be valid in the list as well.
void TBatchFrm::FillRow(int index)
{
    const QStringList cells = BatchGridCells(BatList.Items(index));
    for (int column = 0; column < cells.size(); ++column)
        BatchGrd->setItem(index, column, new QTableWidgetItem(cells[column]));
    // Before the dialog shows, its grid has no width yet: showing fits the columns.
    if (isVisible())
        FitColumns();
    SelectEntry(index);
}

// Only Edit follows the count; Delete stays enabled and answers an empty list with a message.
// Called after each change that may empty the list or end its emptiness.
void TBatchFrm::UpdateButtons()
{
    EditBtn->setEnabled(BatList.Count() > 0);
}

void TBatchFrm::ShowFileName(const QString &fn)
{
    setWindowTitle(fn.isEmpty() ? QStringLiteral("Batch Compile") : QStringLiteral("Batch Compile - ") + fn);
}

void TBatchFrm::LoadClick()
{
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.filter = kBatchFilter;
    request.defaultExt = QStringLiteral("btc8");
    request.initialDir = DNA().ProjectFolder;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // The list keeps its entries when the file cannot be read, so the grid
    // and the list still agree after a failure.
    if (!BatList.LoadFromFile(answer.path))
        return;
    FillGrid();
    // The name is taken from the list after loading, not from the file dialog's answer.
    ShowFileName(BatList.Filename);
    UpdateButtons();
    Modified = false;
}

void TBatchFrm::SaveClick()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = kBatchFilter;
    request.defaultExt = QStringLiteral("btc8");
    request.initialDir = DNA().ProjectFolder;
    request.fileName = BatList.Filename;
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // A failed write leaves Modified true, so closing still asks.
    Modified = !BatList.SaveToFile(answer.path);
}

// The new entry belongs to this method until the editor is accepted; on cancel it is destroyed and
// neither list nor grid has changed.
void TBatchFrm::AddClick()
{
    auto entry = std::make_unique<TBtc8Rec>(QString());
    if (!EditEntry(*entry, this))
        return;
    const int index = BatList.Add(std::move(entry));
    // After the last entry was deleted the grid still has its blank row: 1 row and 1 entry, so
    // nothing is added and the new entry fills that row. Otherwise 3 rows and 4 entries give a
    // fourth row.
    if (EntryRows() < BatList.Count())
        BatchGrd->setRowCount(BatList.Count());
    FillRow(index);
    UpdateButtons();
    Modified = true;
}

void TBatchFrm::EditClick()
{
    // A double click on the blank row of an emptied list lands here even though the Edit button is
    // disabled, and adds an entry instead.
    if (EntryRows() != BatList.Count() || BatList.Count() == 0)
        return AddClick();
    const int index = SelectedEntry();
    if (index < 0 || index >= BatList.Count())
        return;
    // The editor works on the list's own entry, so nothing needs to be put back; the row is
    // refreshed from it afterwards.
    if (!EditEntry(BatList.Items(index), this))
        return;
    FillRow(index);
    Modified = true;
}

void TBatchFrm::DeleteClick()
{
    const int index = SelectedEntry();
    // The count is tested as well as the row, since the blank row of an emptied list can be
    // selected without standing for an entry.
    if (BatList.Count() == 0 || EntryRows() != BatList.Count() || index < 0) {
        uiServices().message(MessageKind::Warning, QString(), QStringLiteral("Nothing to delete."));
        return;
    }
    if (!uiServices().confirm(QString(), QStringLiteral("Are you sure you want to delete the selected row?")))
        return;
    Modified = true;
    BatList.Delete(index);
    UpdateButtons();
    // The last row is blanked, not removed. The other handlers recognise this state by 1 row
    // against 0 entries.
    if (BatList.Count() == 0) {
        for (int column = 0; column < BatchGrd->columnCount(); ++column)
            BatchGrd->setItem(0, column, new QTableWidgetItem(QString()));
        return;
    }
    BatchGrd->removeRow(index);
    // The entry that moved up into the gap is selected, or the new last one. Deleting row 2 of 3
    // leaves 2 entries, and min(2, 1) selects row 1; deleting row 0 selects row 0 again.
    SelectEntry(std::min(index, BatList.Count() - 1));
}

void TBatchFrm::CompileClick()
{
    if (BatList.Count() == 0) {
        ZardozWarning(QStringLiteral("There are no batch items to compile."));
        return;
    }
    // Running is a QPointer and turns null by itself when the job object is destroyed, so no
    // handler has to clear it.
    if (Running)
        return;
    // The run compiles the entries as they were when Compile Logs was
    // clicked: the dialog goes on serving the user while it runs, and an
    // entry edited, deleted or loaded over meanwhile changes the list, not
    // the run.
    std::vector<TBtc8Rec> entries;
    entries.reserve(size_t(BatList.Count()));
    for (int i = 0; i < BatList.Count(); ++i)
        entries.push_back(BatList.Items(i));
    Running = TBatchJob::Start(std::move(entries), BatList.Filename);
    CompileBtn->setEnabled(false);
    // A dialog closed meanwhile is simply not told.
    connect(Running, &TBatchJob::Finished, this, [this] { CompileBtn->setEnabled(true); });
}

bool TBatchFrm::CanClose()
{
    if (!Modified)
        return true;
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = QStringLiteral("Do you want to save changes to the current batch settings?");
    request.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    switch (uiServices().ask(request).result) {
    case mrNo:
        return true;
    case mrYes:
        // False even after a good save: the dialog stays open, but Modified is then false and the
        // next close passes without a question. If the save was cancelled or failed, the next
        // close asks again.
        SaveClick();
        return false;
    default:
        return false;
    }
}

void TBatchFrm::reject()
{
    if (CanClose())
        QDialog::reject();
}

// Gives the last column what the others leave: with a viewport of 880 and others of 700 it becomes
// 180 wide. When the others already fill the grid it keeps its width.
void TBatchFrm::StretchLastColumn()
{
    const int last = BatchGrd->columnCount() - 1;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += BatchGrd->columnWidth(column);
    const int rest = BatchGrd->viewport()->width() - others;
    if (rest > 0)
        BatchGrd->setColumnWidth(last, rest);
}

void TBatchFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The window may come to its size after it is shown (grown for the
    // texts, kept inside the screen): the columns follow the width it has.
    if (isVisible())
        FitColumns();
    else
        StretchLastColumn();
}

void TBatchFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog grows, within the screen, until every column shows its texts
    // whole; the file names and every title at least, also where the titles
    // alone already take more than the screen.
    int texts = 0;
    int names = 0;
    for (int column = 0; column < BatchGrd->columnCount(); ++column) {
        texts += ColumnTextWidth(*BatchGrd, column, kColumnPadding);
        names += kColumns[size_t(column)].Whole ? ColumnTextWidth(*BatchGrd, column, kColumnPadding)
                                                : ColumnTitleWidth(*BatchGrd, column, kColumnPadding);
    }
    // The grid's inner width; the dialog needs to grow by the amount the texts exceed it.
    const int shownWidth = BatchGrd->viewport()->width();
    if (const QScreen *shown = screen(); texts > shownWidth && shown) {
        const int frame = frameGeometry().width() - width();
        // Take a dialog 900 wide, a grid of 870, texts of 1000, names of 950 and a frame of 16. On
        // a screen of 1920 the limit is 1904, and the dialog grows to 1030. On a screen of 960 the
        // limit is max(944, 980), so it stops at 980, where the names still fit.
        const int widest = std::max(shown->availableGeometry().width() - frame, width() + names - shownWidth);
        if (widest > width())
            resize(std::min(width() + texts - shownWidth, widest), height());
    }
    // Needed even when the dialog did not grow, since rows filled before showing have not been
    // fitted yet.
    FitColumns();
    UpdateButtons();
}

void ExecuteBatchCompile(TBtc8List &list)
{
    // Owned by the application, as the window that was active may go away.
    TBatchFrm dialog(list);
    // The grid is filled while the dialog is hidden, so FillRow skips the fitting for each row and
    // showEvent does it once.
    dialog.FillGrid();
    dialog.ShowFileName(list.Filename);
    dialog.exec();
}
