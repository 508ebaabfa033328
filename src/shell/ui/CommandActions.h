#pragma once
// The commands of a document window: each made the same way (caption, hints,
// keys), kept in the order made, and found again by its name when the
// window's menus, tool bar and tests put it in place.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

class TCommandActions {
public:
    explicit TCommandActions(QWidget &owner) : m_owner(owner) {}
    TCommandActions(const TCommandActions &) = delete;
    TCommandActions &operator=(const TCommandActions &) = delete;

    // A new command of the window, named for Find. The hint is "tool tip|status
    // tip", or one text for both; without one the tool tip is the caption.
    // The keys work wherever the focus is inside the window, docked or floating.
    QAction *Add(const QString &name, const QString &caption, const QString &hint, const QKeySequence &keys,
                 std::function<void()> run);
    // An action made elsewhere, kept and found as the window's own.
    void Adopt(QAction &action, const QString &name);
    // The command of that name; null when there is none.
    QAction *Find(const QString &name) const;
    const std::vector<QAction *> &All() const { return m_actions; }

private:
    QWidget &m_owner;
    std::vector<QAction *> m_actions;
};
