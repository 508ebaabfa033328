#pragma once
// The "Batch Compile" dialog: the entries of a batch list in a grid, loading
// and saving ".btc8" files, adding, editing and deleting entries, and
// compiling every entry, each into a viewer page of its own, beside the
// dialog. The list is the caller's; the dialog only edits it.

#include "compile/ui/BatchJob.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QPushButton;
class QTableWidget;
class TBtc8List;
class TBtc8Rec;

// The 15 cells of an entry's grid row (the last names the files written
// beside the data file).
QStringList BatchGridCells(const TBtc8Rec &entry);

class TBatchFrm : public QDialog {
    Q_OBJECT
public:
    explicit TBatchFrm(TBtc8List &list, QWidget *parent = nullptr);

    void FillGrid();
    void FillRow(int index);
    void UpdateButtons();
    void ShowFileName(const QString &fn);

    void LoadClick();
    void SaveClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void CompileClick();

    // The grid's rows below the title row; an emptied list may keep one
    // blank row.
    int EntryRows() const;
    int SelectedEntry() const;
    void SelectEntry(int index);

    TBtc8List &BatList;
    bool Modified = false;
    QTableWidget *BatchGrd = nullptr;
    QAction *LoadBtn = nullptr;
    QAction *SaveBtn = nullptr;
    QAction *AddBtn = nullptr;
    QAction *EditBtn = nullptr;
    QAction *DeleteBtn = nullptr;
    QPushButton *CompileBtn = nullptr;
    // The run Compile Logs started, while it runs (beside the dialog).
    QPointer<TBatchJob> Running;

    // Edits one entry: the "Batch Editor" dialog; tests put their own here.
    std::function<bool(TBtc8Rec &entry, QWidget *parent)> EditEntry;

    // Closing with unsaved changes asks first; Yes saves and stays open.
    bool CanClose();
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Each column as wide as its widest text, all within the grid's width.
    void FitColumns();
    void StretchLastColumn();
};

// Shows the dialog modally on the caller's list.
void ExecuteBatchCompile(TBtc8List &list);
