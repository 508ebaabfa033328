#include "shell/FileHistory.h"
#include "shell/ui/FileHistoryMenu.h"
#include "support/ScriptedUiServices.h"
#include "support/TestHome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileHistoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString listFile() const { return dir.filePath("DataHistory.txt"); }
    QString touch(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    void writeList(const QStringList &lines)
    {
        QFile file(listFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join("\r\n").toUtf8() + "\r\n");
    }
    QString readList() const
    {
        QFile file(listFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<none>");
    }
};

TEST_F(FileHistoryTest, LoadDropsMissingAndRepeatedEntries)
{
    const QString a = touch("A.ldat8");
    const QString b = touch("B.ldat8");
    writeList({a, dir.filePath("gone.ldat8"), b, a, "", b});
    THistoryList list(listFile());
    EXPECT_EQ(list.Entries(), QStringList({a, b}));
}

TEST_F(FileHistoryTest, AddFileMovesOrInsertsAtTheTopAndTrims)
{
    THistoryList list(listFile());
    for (int i = 1; i <= 8; ++i)
        list.AddFile(QStringLiteral("/w/F%1.ldat8").arg(i));
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list[0], "/w/F8.ldat8");

    list.AddFile("/W/f3.LDAT8");  // already there in another case: moved, spelling kept
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list[0], "/w/F3.ldat8");
    EXPECT_EQ(list[1], "/w/F8.ldat8");

    list.AddFile("/w/F9.ldat8");  // a ninth path drops the oldest
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list[0], "/w/F9.ldat8");
    EXPECT_FALSE(list.Entries().contains("/w/F1.ldat8"));
    EXPECT_EQ(readList().split('\n').first(), "/w/F9.ldat8");  // saved at once
}

TEST_F(FileHistoryTest, EmptyListNeverOverwritesTheFile)
{
    writeList({"/kept/by/nobody"});
    THistoryList list(listFile());  // the entry does not exist, so the list is empty
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Save());
    EXPECT_EQ(readList(), "/kept/by/nobody\r\n");
}

TEST_F(FileHistoryTest, FolderListKeepsOnlyExistingFolders)
{
    QDir(dir.path()).mkdir("Samples");
    const QString folder = dir.filePath("Samples");
    const QString file = touch("A.ldat8");
    writeList({folder, file, dir.filePath("NoSuchFolder")});
    THistoryPathList folders(listFile());
    EXPECT_EQ(folders.Entries(), QStringList({folder}));
    THistoryList files(listFile());
    EXPECT_EQ(files.Entries(), QStringList({file}));
}

TEST_F(FileHistoryTest, MenuItemsCarryAcceleratorsAndAnswerWithTheirIndex)
{
    const QString a = touch("A&B.ldat8");
    const QString b = touch("Second.ldat8");
    writeList({b, a});
    int clicked = -1;
    THistoryList list(
        8, [&](int index) { clicked = index; }, listFile());
    EXPECT_EQ(list.MenuCaption(0), "&1. Second.ldat8");
    EXPECT_EQ(list.MenuCaption(1), "&2. A&&B.ldat8");

    QMenu menu;
    menu.menuAction()->setEnabled(false);
    BuildMenu(list, &menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.menuAction()->isEnabled());
    menu.actions().at(1)->trigger();
    EXPECT_EQ(clicked, 1);

    QFile::remove(listFile());
    THistoryList empty(dir.filePath("none.txt"));
    BuildMenu(empty, &menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.menuAction()->isEnabled());
    BuildElMenu(empty, &menu);  // never disables, never enables an empty list
    EXPECT_FALSE(menu.menuAction()->isEnabled());
}

// The Recent menus of the log viewer and the data editor: the picked file is
// opened, and goes to the top of the list only when it opened; a file gone
// since the menu was filled is not handed on.
TEST_F(FileHistoryTest, ARecentMenuOpensThePickedFileAndKeepsOnlyWhatOpenedOnTop)
{
    const QString a = touch("A.ldat8");
    const QString b = touch("B.ldat8");
    const QString c = touch("C.ldat8");
    writeList({a, b, c});
    THistoryList list(listFile());
    QStringList asked;
    bool opens = false;
    QMenu file;
    QMenu *recent = AddRecentMenu(
        &file, [&] { return &list; },
        [&](const QString &picked) {
            asked << picked;
            return opens;
        });
    ASSERT_EQ(recent->menuAction()->text(), "Recent");
    ASSERT_TRUE(file.actions().contains(recent->menuAction()));

    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 3);
    recent->actions().at(1)->trigger();  // refused by the opener: the list stays
    EXPECT_EQ(asked, QStringList({b}));
    EXPECT_EQ(list.Entries(), QStringList({a, b, c}));

    opens = true;
    recent->actions().at(2)->trigger();
    EXPECT_EQ(list.Entries(), QStringList({c, a, b}));

    emit recent->aboutToShow();
    QFile::remove(a);
    recent->actions().at(1)->trigger();
    EXPECT_EQ(asked, QStringList({b, c}));
    EXPECT_EQ(list.Entries(), QStringList({c, a, b}));

    QMenu none;  // no list yet: an empty menu, nothing opened
    QMenu *empty = AddRecentMenu(
        &none, [] { return static_cast<THistoryList *>(nullptr); }, [](const QString &) { return true; });
    emit empty->aboutToShow();
    EXPECT_TRUE(empty->actions().isEmpty());
}

// An entry whose file has gone since it was opened (moved, renamed,
// deleted) says so when it is chosen, naming the file and where it was.
TEST_F(FileHistoryTest, ChoosingAnEntryWhoseFileHasGoneSaysSo)
{
    TestHome home;
    const QString a = touch("A.ldat8");
    writeList({a});
    THistoryList list(listFile());
    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    bool opened = false;
    QMenu file;
    QMenu *recent = AddRecentMenu(
        &file, [&] { return &list; },
        [&](const QString &) {
            opened = true;
            return true;
        });
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    QFile::remove(a);
    ui.reply(mrOk);
    recent->actions().at(0)->trigger();
    EXPECT_FALSE(opened);
    EXPECT_EQ(ui.pendingReplies(), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().contains(QStringLiteral("[A.ldat8] cannot be found")))
        << ui.messages().first().toStdString();
    installUiServices(nullptr);
}

}  // namespace
