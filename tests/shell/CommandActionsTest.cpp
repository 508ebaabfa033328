// A window's commands are made one way: the hint gives the tool tip and the
// status tip, keys work inside the window, and each command is found again by
// its name, also one made elsewhere and adopted.

#include "shell/ui/CommandActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

namespace {

struct Hinted {
    const char *caption;
    const char *hint;
    const char *toolTip;
    const char *statusTip;
};

// A bar splits the hint: "Save|Save the data file" gives "Save" as tool tip and the rest as status
// tip. Without a bar the whole hint serves as both. An empty hint leaves the status tip empty and
// takes the tool tip from the caption without its ampersand, so "Save &As" gives "Save As".
TEST(CommandActions, TheHintGivesTheToolTipAndTheStatusTip)
{
    const Hinted cases[] = {
        {"&Open", "Open a log", "Open a log", "Open a log"},
        {"&Save", "Save|Save the data file", "Save", "Save the data file"},
        {"Save &As", "", "Save As", ""},
    };
    QWidget window;
    TCommandActions commands(window);
    for (const Hinted &k : cases) {
        SCOPED_TRACE(k.caption);
        QAction *action = commands.Add(QString::fromLatin1(k.caption), QString::fromLatin1(k.caption),
                                       QString::fromLatin1(k.hint), QKeySequence(), [] {});
        EXPECT_EQ(action->text(), QString::fromLatin1(k.caption));
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(k.toolTip));
        EXPECT_EQ(action->statusTip(), QString::fromLatin1(k.statusTip));
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

TEST(CommandActions, CommandsAreFoundByNameAndRunInTheWindow)
{
    QWidget window;
    TCommandActions commands(window);
    int runs = 0;
    QAction *copy = commands.Add(QStringLiteral("cmdCopyDepth"), QStringLiteral("Copy Depth"), QString(),
                                 QKeySequence(Qt::CTRL | Qt::Key_D), [&runs] { ++runs; });
    // An action made outside the command list, without a parent; it stays owned by the test.
    QAction made(QStringLiteral("Undo"));
    commands.Adopt(made, QStringLiteral("cmdEditUndo"));

    EXPECT_EQ(commands.Find(QStringLiteral("cmdCopyDepth")), copy);
    EXPECT_EQ(commands.Find(QStringLiteral("cmdEditUndo")), &made);
    // The lookup goes by name, so the caption finds nothing and gives a null pointer.
    EXPECT_EQ(commands.Find(QStringLiteral("Copy Depth")), nullptr);
    // The order is that of adding, with adopted actions in the same list.
    EXPECT_EQ(commands.All(), (std::vector<QAction *>{copy, &made}));
    EXPECT_TRUE(window.actions().contains(copy));
    EXPECT_TRUE(window.actions().contains(&made));
    EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // With this context the keys work only while the window or one of its children has the focus.
    EXPECT_EQ(copy->shortcutContext(), Qt::WidgetWithChildrenShortcut);

    copy->trigger();
    EXPECT_EQ(runs, 1);
    // The adopted action is a local of this test, so it is taken off the window before the two are
    // destroyed.
    window.removeAction(&made);
}

}  // namespace
