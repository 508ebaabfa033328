#pragma once
// The edit actions of the data editor's Edit menu and grid pop-up menu: cut,
// copy, paste, select all, undo, redo and delete. Each serves the focused
// control: a text edit (the grid's in-place editor is one) gets the edit's own
// operation, a typed grid the block operation. With Control set, an action
// serves that control only. Undo and Redo serve the page's undo history when
// the focus is not in a text edit, or is in a field of the page (no grid's
// cell editor) that has nothing of its own to take back.
//
// The shortcut of each is its context's (the data editor page's): the keys
// work wherever the focus is inside the page; a text edit keeps its own keys.

#include <QAction>
#include <QPointer>

#include <vector>

enum class TGridEditKind { Cut, Copy, Paste, SelectAll, Undo, Delete, Redo };

class TGridHistory;

class TGridEditAction : public QAction {
    Q_OBJECT
public:
    TGridEditAction(TGridEditKind kind, QObject *parent = nullptr);

    TGridEditKind Kind() const { return m_kind; }
    QWidget *Control() const { return m_control; }
    // Emptied again when the control is destroyed.
    void SetControl(QWidget *control) { m_control = control; }
    // The history Undo and Redo serve outside text edits (not owned; it must
    // outlive the action or be set back to null).
    void SetHistory(TGridHistory *history);

    // Whether the action serves the target (it must have the focus).
    bool HandlesTarget(QWidget *target) const;
    // Enables or disables the action for the target.
    void UpdateTarget(QWidget *target);
    void ExecuteTarget(QWidget *target);
    // The same for the application's focused widget (disabled when none fits).
    void UpdateFromFocus();

private:
    bool ServesHistory(QWidget *target) const;

    TGridEditKind m_kind;
    QPointer<QWidget> m_control;
    TGridHistory *m_history = nullptr;
};

// The actions in menu order (undo, redo, cut, copy, paste, delete, select
// all), owned by parent.
std::vector<TGridEditAction *> CreateGridEditActions(QObject *parent);
