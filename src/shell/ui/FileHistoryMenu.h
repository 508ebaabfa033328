#pragma once
// "Recent" menus built from a recent-file list when they open.

#include <functional>

class QMenu;
class QString;
class THistoryList;

// Reloads the list and fills the menu with one item per entry ("&1. name"),
// each answering the list's click handler with its index. The menu, and the
// menu it hangs in, are enabled when the list has entries; they are never
// disabled here (the tool-bar menus of the document pages).
void BuildElMenu(THistoryList &list, QMenu *parent);

// The same for a standard menu, which is enabled exactly when the list has entries.
void BuildMenu(THistoryList &list, QMenu *parent);

// Adds a "Recent" menu to `file` for the list `list` answers (it may answer
// none), filled as it opens. A picked entry whose file is still there is
// handed to `open`, and moves to the top of the list when `open` answers that
// it opened it.
QMenu *AddRecentMenu(QMenu *file, std::function<THistoryList *()> list, std::function<bool(const QString &)> open);
