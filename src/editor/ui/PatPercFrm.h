#pragma once
// The pattern percentage editor: the column names of one percentage table,
// each a keyword of the keyword table. Names are added from the keyword
// picker (which stays open for more picks), replaced by another keyword,
// deleted, and reordered by dragging. Every step is a pending change in
// Changes; the table is left alone until the caller applies them after OK.

#include "editor/GroupChanges.h"

#include <QDialog>
#include <QListView>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class TfrmKeySelect;
class TPercentListModel;

// The list of names: drags only within itself, dropped on a row or below the last.
class TPercentList : public QListView {
    Q_OBJECT
public:
    explicit TPercentList(QWidget *parent = nullptr);
    std::function<void(int draggedRow, QPoint at)> OnDrop;
    std::function<void()> OnDeleteKey;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

class TPatPercFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPatPercFrm(QWidget *parent = nullptr);
    ~TPatPercFrm() override;

    // The list follows Changes after the caller has filled it.
    void SetCount();
    // The row's text; empty outside the rows.
    QString RowText(int row) const;
    int SelectedRow() const;
    void SelectRow(int row);

    // "Add": the picker opens beside the editor; every pick adds a name.
    void AddClick();
    void AddKeyword(const QString &keyword);
    // "Replace a Column Name": the picker modally; a pick replaces the selected row's name.
    void ReplaceClick();
    void ReplaceKeyword(const QString &keyword);
    // "Delete": the selected row, after the question.
    void DeleteClick();
    // The dragged row's entry moves to the place of the row at the point
    // (the last row when below it), and that row is selected.
    void DropRow(int draggedRow, QPoint at);

    TChanges Changes;

    QString cRef() const { return QStringLiteral("Column"); }
    QString aRef() const { return QStringLiteral(" a Column"); }
    TfrmKeySelect *frmKeySlct() const { return m_picker; }
    QListView *lbPercent() const { return m_list; }
    QPushButton *btnAdd() const { return m_btnAdd; }
    QPushButton *btnDelete() const { return m_btnDelete; }
    QPushButton *btnOk() const { return m_btnOk; }
    QPushButton *btnCancel() const { return m_btnCancel; }
    QAction *actAdd() const { return m_actAdd; }
    QAction *actReplace() const { return m_actReplace; }
    QMenuBar *MenuBar() const { return m_menuBar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    void CreatePicker();
    // Refused with the "Duplicate Warning" box when a row already has the name.
    bool NameFree(const QString &keyword);

    TfrmKeySelect *m_picker = nullptr;  // a child: goes with the editor
    TPercentListModel *m_model = nullptr;
    TPercentList *m_list = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnDelete = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_actAdd = nullptr;
    QAction *m_actDelete = nullptr;
    QAction *m_actReplace = nullptr;
};
