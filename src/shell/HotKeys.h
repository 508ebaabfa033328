#pragma once
// The main window's hot keys: each key runs a named command of the active
// document page, by the page's kind. A kind without an entry does nothing.

#include "shell/PageRegistry.h"

#include <QKeySequence>
#include <QString>

#include <array>
#include <vector>

// The main window's own command a hot key may name instead of a page's
// (Ctrl+N in a data editor makes a new empty data editor page).
inline const QString kNewEditorCommand = QStringLiteral("New_Editor_Action_");

struct THotKey {
    const char *Key;                               // in QKeySequence's portable text form
    std::array<const char *, kPageKinds> Command;  // by TPage; null: nothing
};

const std::vector<THotKey> &HotKeyTable();

// The command a key runs on a page of that kind; empty when none. The key
// may be given in QKeySequence's portable text form.
QString HotKeyCommand(const QKeySequence &key, TPage kind);
QString HotKeyCommand(const QString &key, TPage kind);
