/*
 * Refills a tree node with borehole names, reporting a failed read in a message box instead of
 * passing the exception on.
 */
#include "projectdb/ui/DbFillBoreholeNode.h"

#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "projectdb/DbDataLoader.h"

#include <QTreeWidgetItem>

void DB_FillBoreholeNode(QTreeWidgetItem *Node, const QString &aFolder)
{
    if (!Node)
        return;
    // takeChildren only detaches the items, so they are deleted here. Clearing before the read
    // leaves the node empty on failure.
    qDeleteAll(Node->takeChildren());
    QStringList names;
    try {
        names = DB_BoreholeNames(aFolder);
    } catch (const Exception &e) {
        uiServices().message(MessageKind::Error, QStringLiteral("Data Load Failure"),
                             Format(QStringLiteral("Unable to open Gantrelia database in \"%s\".\r"), {aFolder}) +
                                 e.Message());
        return;
    }
    for (const QString &name : names)
        new QTreeWidgetItem(Node, QStringList{name});
}
