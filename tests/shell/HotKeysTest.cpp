/*
 * Checks that HotKeyCommand picks a command name from a key and the kind of the active page, and
 * that every key in HotKeyTable can serve as a shortcut.
 */
#include "shell/HotKeys.h"

#include <gtest/gtest.h>

#include <QKeySequence>

namespace {

struct HotKeyCase {
    const char *key;
    TPage kind;
    const char *command;  // empty: nothing happens
};
class HotKeys : public ::testing::TestWithParam<HotKeyCase> {};

TEST_P(HotKeys, KeyRunsTheActivePagesCommandByKind)
{
    EXPECT_EQ(HotKeyCommand(QString::fromLatin1(GetParam().key), GetParam().kind),
              QString::fromLatin1(GetParam().command));
}

// The same key is tried on different kinds: Ctrl+C gives "alCopyScreen" for pLogview but
// "cmdEditCopy" for pEditor, while Ctrl+V gives nothing for pLogview.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeys,
    ::testing::Values(HotKeyCase{"Ctrl+C", pLogview, "alCopyScreen"}, HotKeyCase{"Ctrl+C", pEditor, "cmdEditCopy"},
                      HotKeyCase{"Ctrl+V", pLogview, ""}, HotKeyCase{"Ctrl+V", pVertDesigner, "Edit_Paste_Action_"},
                      HotKeyCase{"Ctrl+Shift+Z", pEditor, "cmdEditRedo"},
                      HotKeyCase{"Ctrl+Shift+Z", pVertDesigner, "Edit_Redo_Action_"},
                      HotKeyCase{"Ctrl+N", pEditor, "New_Editor_Action_"}, HotKeyCase{"Ctrl+F4", pLogview, "alClose_"},
                      HotKeyCase{"Ctrl+F4", pVertDesigner, ""}, HotKeyCase{"Alt+L", pEditor, "cmdUpdateLog"},
                      HotKeyCase{"F12", pHorzDesigner, ""}, HotKeyCase{"Ctrl+Q", pEditor, ""}));

TEST(HotKeys, EveryKeyOfTheTableIsAValidDistinctShortcut)
{
    QStringList seen;
    for (const THotKey &hotKey : HotKeyTable()) {
        const QKeySequence sequence(QString::fromLatin1(hotKey.Key), QKeySequence::PortableText);
        // An empty text would count 0 and a sequence of two key presses 2.
        EXPECT_EQ(sequence.count(), 1) << hotKey.Key;
        // Compares the text Qt writes back, so two spellings of one key count as the same.
        EXPECT_FALSE(seen.contains(sequence.toString())) << hotKey.Key;
        seen << sequence.toString();
    }
}

}  // namespace
