/*
 * Fills menus from a recent-file list and handles what is picked. BuildElMenu and BuildMenu share
 * one filler and differ in how they enable the menu. AddRecentMenu refills its submenu each time
 * it opens and finds a picked entry by the index stored in its action.
 */
#include "shell/ui/FileHistoryMenu.h"

#include "shell/FileHistory.h"
#include "shell/ZardozFrm.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

void fillMenu(THistoryList &list, QMenu *parent)
{
    // Clearing deletes the menu's old actions together with their connections, so refilling does
    // not pile up handlers.
    parent->clear();
    list.Load();
    for (int i = 0; i < list.Count(); ++i) {
        QAction *item = parent->addAction(list.MenuCaption(i));
        item->setData(i);
        item->setEnabled(true);
        item->setVisible(true);
        // The list is held by reference and must outlive these items; its handler is looked up at
        // the click, so one set later still counts.
        QObject::connect(item, &QAction::triggered, parent, [&list, i] {
            if (list.OnClick())
                list.OnClick()(i);
        });
    }
}

}  // namespace

void BuildElMenu(THistoryList &list, QMenu *parent)
{
    fillMenu(list, parent);
    if (list.IsEmpty())
        return;
    parent->menuAction()->setEnabled(true);
    if (auto *outer = qobject_cast<QMenu *>(parent->parentWidget()))
        outer->menuAction()->setEnabled(true);
}

void BuildMenu(THistoryList &list, QMenu *parent)
{
    fillMenu(list, parent);
    parent->menuAction()->setEnabled(!list.IsEmpty());
}

QMenu *AddRecentMenu(QMenu *file, std::function<THistoryList *()> list, std::function<bool(const QString &)> open)
{
    QMenu *recent = file->addMenu(QStringLiteral("Recent"));
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, list] {
        if (THistoryList *history = list())
            BuildElMenu(*history, recent);
    });
    QObject::connect(recent, &QMenu::triggered, recent, [list, open = std::move(open)](QAction *action) {
        // The list is asked for again because it may have changed since the menu was filled; an
        // index that no longer fits is ignored.
        THistoryList *history = list();
        const int index = action->data().toInt();
        if (!history || index < 0 || index >= history->Count())
            return;
        // A copy, because AddFile below changes the list this entry comes from.
        const QString picked = (*history)[index];
        if (!QFileInfo(picked).isFile()) {
            // The list drops the entry when it is next read: the user is told
            // why the file did not open and where it was looked for.
            ZardozWarning(QStringLiteral("The file [%1] cannot be found: it was moved or deleted since it was "
                                         "opened from %2. It is taken off the Recent list.")
                              .arg(QFileInfo(picked).fileName(), QFileInfo(picked).absolutePath()));
            return;
        }
        if (open(picked))
            history->AddFile(picked);
    });
    return recent;
}
