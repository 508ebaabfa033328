/*
 * Builds a window's actions and keeps them in one list: Add creates and wires an action, then
 * passes it to Adopt, which names, attaches and records it for Find.
 */
#include "shell/ui/CommandActions.h"

#include <QAction>
#include <QWidget>

QAction *TCommandActions::Add(const QString &name, const QString &caption, const QString &hint,
                              const QKeySequence &keys, std::function<void()> run)
{
    auto *action = new QAction(caption, &m_owner);
    // "Open|Open a file" gives the tip "Open" and the status text "Open a file".
    const qsizetype bar = hint.indexOf(u'|');
    // An empty tool tip shows the caption without its accelerator mark.
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    QObject::connect(action, &QAction::triggered, &m_owner, [run = std::move(run)] { run(); });
    Adopt(*action, name);
    return action;
}

void TCommandActions::Adopt(QAction &action, const QString &name)
{
    action.setObjectName(name);
    // addAction takes no ownership, so an adopted action must outlive its use here.
    m_owner.addAction(&action);
    m_actions.push_back(&action);
}

QAction *TCommandActions::Find(const QString &name) const
{
    // Of duplicate names, the first added wins.
    for (QAction *action : m_actions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}
