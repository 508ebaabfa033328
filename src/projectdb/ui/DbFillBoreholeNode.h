#pragma once
// The boreholes of a project database as children of a project-tree node.

#include <QString>

class QTreeWidgetItem;

// Replaces the children of the node by the borehole names of the project
// database in the folder, in name order. A folder without a database leaves
// the node empty; a database that cannot be read shows the "Data Load
// Failure" error box and leaves it empty too.
void DB_FillBoreholeNode(QTreeWidgetItem *Node, const QString &aFolder);
