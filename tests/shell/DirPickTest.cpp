// The folder picker over the UI services.

#include "shell/DirPick.h"

#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

namespace {

class DirPickTest : public ::testing::Test {
protected:
    ScriptedHome home;
    // Bound to a member of home, so home has to be declared first: members are initialised in the
    // order of declaration.
    ScriptedUiServices &ui = home.ui;
};

TEST_F(DirPickTest, ChosenFolderGetsATrailingSlash)
{
    ui.reply(FileAnswer{true, QStringLiteral("/data/project"), 1});
    // The folder goes in as the starting point of the picker and comes back as the choice, so the
    // recorded request still holds the old value.
    QString folder = QStringLiteral("/data/");
    EXPECT_TRUE(SelectFolder(QStringLiteral("Choose the project"), false, folder));
    EXPECT_EQ(folder, QStringLiteral("/data/project/"));

    const auto &request = std::get<FolderRequest>(ui.requests().at(0));
    EXPECT_EQ(request.title, QStringLiteral("Choose the project"));
    EXPECT_EQ(request.folder, QStringLiteral("/data/"));
    EXPECT_FALSE(request.allowNewFolder);
}

TEST_F(DirPickTest, BlankCaptionGetsTheStandardOneAndCancelKeepsTheFolder)
{
    // The refused answer carries an empty path, which must not overwrite the caller's folder.
    ui.reply(FileAnswer{false, QString(), 1});
    QString folder = QStringLiteral("/data/old/");
    // A caption of spaces alone counts as blank.
    EXPECT_FALSE(SelectFolder(QStringLiteral("   "), true, folder));
    EXPECT_EQ(folder, QStringLiteral("/data/old/"));
    const auto &request = std::get<FolderRequest>(ui.requests().at(0));
    EXPECT_EQ(request.title, QStringLiteral("Select Project Data Folder ..."));
    EXPECT_TRUE(request.allowNewFolder);
}

}  // namespace
