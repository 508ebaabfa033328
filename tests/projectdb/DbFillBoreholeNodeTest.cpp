// The project tree's node of database boreholes: its children are replaced by
// the borehole names, and a database that cannot be read says so.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/ui/DbFillBoreholeNode.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTreeWidget>

namespace {

// Texts come back in child order, so comparing the list checks the order as well as the names.
QStringList ChildTexts(const QTreeWidgetItem &node)
{
    QStringList texts;
    for (int i = 0; i < node.childCount(); ++i)
        texts << node.child(i)->text(0);
    return texts;
}

// Each test starts with a node that already holds the child "stale", so an empty or exactly
// matching child list proves that old children were removed.
class DbFillBoreholeNodeTest : public ::testing::Test {
protected:
    DbFillBoreholeNodeTest()
    {
        node = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Database")});
        new QTreeWidgetItem(node, QStringList{QStringLiteral("stale")});
    }

    ScriptedHome home;
    QTreeWidget tree;
    QTreeWidgetItem *node = nullptr;
};

TEST_F(DbFillBoreholeNodeTest, ChildrenAreReplacedByTheBoreholeNamesInNameOrder)
{
    TestProjectFolder project(TProjectAccess::Native);
    // Added out of order on purpose. Names sort as text, not by number: "MW-10" comes before
    // "MW-2" because '1' is less than '2'.
    for (const char *name : {"MW-2", "MW-10", "BH-1"})
        TProjectDbSchema::AddBorehole(project.DbFile(), QString::fromLatin1(name));
    DB_FillBoreholeNode(node, project.Folder());
    EXPECT_EQ(ChildTexts(*node),
              (QStringList{QStringLiteral("BH-1"), QStringLiteral("MW-10"), QStringLiteral("MW-2")}));
    EXPECT_TRUE(home.ui.requests().empty());
}

TEST_F(DbFillBoreholeNodeTest, AFolderWithoutADatabaseLeavesTheNodeEmptyAndSaysNothing)
{
    QTemporaryDir empty;
    DB_FillBoreholeNode(node, empty.path());
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_TRUE(home.ui.requests().empty());
}

TEST_F(DbFillBoreholeNodeTest, ADatabaseThatCannotBeReadShowsTheLoadFailure)
{
    QTemporaryDir folder;
    QFile broken(folder.filePath(QStringLiteral("Broken.sqlite")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file exists but lacks the header every SQLite database starts with, so it is found and
    // then fails to be read.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    // The answer has to be in place before the call, because the message box comes up during it.
    home.ui.reply(mrOk);

    DB_FillBoreholeNode(node, folder.path());

    EXPECT_EQ(node->childCount(), 0);
    // An assertion, not an expectation: the next line reads element 0.
    ASSERT_EQ(home.ui.requests().size(), 1u);
    const auto &box = std::get<MessageRequest>(home.ui.requests()[0]);
    EXPECT_EQ(box.caption, QStringLiteral("Data Load Failure"));
    EXPECT_EQ(box.kind, MessageKind::Error);
    // Only the start is compared; what follows the carriage return is left open.
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("Unable to open Gantrelia database in \"%1\".\r").arg(folder.path())))
        << box.text.toStdString();
}

}  // namespace
