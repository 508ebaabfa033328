#pragma once
// The six edit actions of the data editor's Edit menu and grid pop-up menu:
// cut, copy, paste, select all, undo and delete. Each serves the focused
// control: a text edit (the grid's in-place editor is one) gets the edit's own
// operation, a typed grid the block operation. With Control set, an action
// serves that control only.
//
// The shortcuts are shown in the menus; the keys themselves are left to the
// focused control (the actions' shortcuts work only inside the menus).

#include <QAction>
#include <QPointer>

#include <vector>

enum class TGridEditKind { Cut, Copy, Paste, SelectAll, Undo, Delete };

class TGridEditAction : public QAction {
    Q_OBJECT
public:
    TGridEditAction(TGridEditKind kind, QObject *parent = nullptr);

    TGridEditKind Kind() const { return m_kind; }
    QWidget *Control() const { return m_control; }
    // Emptied again when the control is destroyed.
    void SetControl(QWidget *control) { m_control = control; }

    // Whether the action serves the target (it must have the focus).
    bool HandlesTarget(QWidget *target) const;
    // Enables or disables the action for the target.
    void UpdateTarget(QWidget *target);
    void ExecuteTarget(QWidget *target);
    // The same for the application's focused widget (disabled when none fits).
    void UpdateFromFocus();

private:
    TGridEditKind m_kind;
    QPointer<QWidget> m_control;
};

// The six actions in menu order (undo, cut, copy, paste, delete, select all),
// owned by parent.
std::vector<TGridEditAction *> CreateGridEditActions(QObject *parent);
