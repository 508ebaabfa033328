/*
 * Maps a key to a command name for one kind of page through a single constant table. Both lookups
 * end in the same scan, which stops at the first row whose key matches; the text form is parsed
 * into a key sequence first. Nothing is run here: the caller gets a name or an empty string.
 */
#include "shell/HotKeys.h"

const std::vector<THotKey> &HotKeyTable()
{
    // Columns: data editor, vertical designer, horizontal designer, log viewer.
    static const std::vector<THotKey> table = {
        {"Ctrl+C", {"cmdEditCopy", "Edit_Copy_Action_", nullptr, "alCopyScreen"}},
        {"Ctrl+V", {"cmdEditPaste", "Edit_Paste_Action_", nullptr, nullptr}},
        {"Ctrl+X", {"cmdEditCut", "Edit_Cut_Action_", nullptr, nullptr}},
        {"Ctrl+Z", {"cmdEditUndo", "Edit_Undo_Action", nullptr, nullptr}},
        {"Ctrl+Shift+Z", {"cmdEditRedo", "Edit_Redo_Action_", nullptr, nullptr}},
        {"Del", {"cmdEditDelete", "Delete_Item_Action", nullptr, nullptr}},
        {"Ctrl+A", {"cmdEditSelectAll", nullptr, nullptr, nullptr}},
        {"Ctrl+N", {"New_Editor_Action_", "File_New_Action_", nullptr, nullptr}},
        {"Ctrl+O", {"cmdFileOpen", "File_Open_Action_", nullptr, nullptr}},
        {"Ctrl+S", {"cmdFileSave", "File_Save_Action", nullptr, nullptr}},
        {"F12", {"cmdFileSaveAs", "File_SaveAs_Action", nullptr, nullptr}},
        {"Ctrl+F4", {"cmdClose", nullptr, nullptr, "alClose_"}},
        {"Ctrl+L", {"cmdCompileLog", nullptr, nullptr, nullptr}},
        {"Ctrl+Alt+L", {"cmdCompileAllLogs", nullptr, nullptr, nullptr}},
        {"Alt+L", {"cmdUpdateLog", nullptr, nullptr, nullptr}},
    };
    return table;
}

// An unlisted key and a null entry give the same empty result: Ctrl+V yields "cmdEditPaste" for
// the data editor and nothing for the log viewer. The kind indexes the row directly, so it must be
// below kPageKinds.
QString HotKeyCommand(const QKeySequence &key, TPage kind)
{
    for (const THotKey &hotKey : HotKeyTable())
        if (QKeySequence(QString::fromLatin1(hotKey.Key), QKeySequence::PortableText) == key)
            return QString::fromLatin1(hotKey.Command[kind]);
    return {};
}

QString HotKeyCommand(const QString &key, TPage kind)
{
    return HotKeyCommand(QKeySequence(key, QKeySequence::PortableText), kind);
}
