#include "shell/ui/FileHistoryMenu.h"

#include "shell/FileHistory.h"

#include <QAction>
#include <QMenu>

namespace {

void fillMenu(THistoryList &list, QMenu *parent)
{
    parent->clear();
    list.Load();
    for (int i = 0; i < list.Count(); ++i) {
        QAction *item = parent->addAction(list.MenuCaption(i));
        item->setData(i);
        item->setEnabled(true);
        item->setVisible(true);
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
