#pragma once
// The data editor's tool dialogs and commands for the screenshot tool, one
// group per unit; EditorDlgScreens lists them after its own.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

using TEditorScreenList = std::vector<std::pair<QString, std::unique_ptr<QWidget>>>;

TEditorScreenList ColumnToolScreens(const QString &work);     // column math, fill, filter, smooth, resample
TEditorScreenList GroupsScreens(const QString &work);         // names and groups editor, percentage editor
TEditorScreenList PageCommandScreens(const QString &work);    // statistics, check data, entry/column questions
TEditorScreenList EditorCommandScreens(const QString &work);  // the editor's menus, tool bar and popup
