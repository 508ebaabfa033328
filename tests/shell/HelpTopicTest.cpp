// Help topic addresses and where they are shown: a help web site's pages in
// the browser, a local help folder's pages in the help window.

#include "shell/HelpTopic.h"

#include "shell/QdDna.h"
#include "support/ScriptedHome.h"
#include "platform/DesktopViewers.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "support/FakeDesktop.h"
#include "support/ShippedLibraries.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QTest>

namespace {

// Checks how a topic name becomes an address and where that address is then shown. The first tests
// run the address functions over small tables of cases. The ShowHelpTopic tests set the shared
// DNA().HelpBaseUrl, ask for a topic and look at what arrived. ViewerCalls stands in for the help
// window and DesktopCalls for the desktop, so the list that was filled tells which route was
// taken. The location and any scripted reply have to be set before the call that uses them.
struct UrlCase {
    const char *topic;
    const char *url;
};

// A topic that holds ".htm" past its first character is left as it is: "Data_Editor.htm" has it at
// index 11 and gains nothing, and "Intro.html" counts because ".html" begins with it. ".htm" has
// it at index 0, so it gets a second one.
TEST(HelpTopicUrlTest, HtmIsAddedUnlessTheTopicHoldsItAfterItsFirstCharacter)
{
    const QString base = QStringLiteral("https://help.example/WebHelp/");
    const UrlCase cases[] = {
        {"Data_Editor", "https://help.example/WebHelp/Data_Editor.htm"},
        {"Data_Editor.htm", "https://help.example/WebHelp/Data_Editor.htm"},
        {"Designer.htm#Columns", "https://help.example/WebHelp/Designer.htm#Columns"},
        {"Topics/Intro.html", "https://help.example/WebHelp/Topics/Intro.html"},
        {".htm", "https://help.example/WebHelp/.htm.htm"},  // only at the very start: not counted
        {"", "https://help.example/WebHelp/.htm"},
    };
    for (const UrlCase &c : cases)
        EXPECT_EQ(HelpTopicUrl(base, QString::fromLatin1(c.topic)), QString::fromLatin1(c.url)) << c.topic;
}

// HelpSiteBase drops the blanks around the address and adds the closing slash only where there is
// none, leaving the letter case alone. Another scheme, a missing scheme or a missing host gives an
// empty string.
TEST(HelpSiteTest, OnlyHttpAddressesWithAHostAreHelpWebSites)
{
    const struct {
        const char *text;
        const char *base;  // empty: no web site
    } cases[] = {
        {"https://help.example/q8", "https://help.example/q8/"},
        {"  http://intranet/help/  ", "http://intranet/help/"},
        {"HTTPS://Help.Example", "HTTPS://Help.Example/"},
        {"", ""},
        {"help.example/q8", ""},
        {"ftp://help.example/q8", ""},
        {"file:///usr/share/help", ""},
        {"https://", ""},
        {"/usr/share/quendal8/help/", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HelpSiteBase(QLatin1String(c.text)), QLatin1String(c.base)) << c.text;
        // The first character of an empty base is the terminating zero, so this expects true
        // exactly on the rows that name a base and holds both functions to the same answer.
        EXPECT_EQ(IsHelpWebAddress(QLatin1String(c.text)), *c.base != 0) << c.text;
    }
}

// The cut at '#' has to be made in the topic before it is joined to the folder. Made afterwards,
// "/h#1/" with "a" would end up as "/h".
TEST(HelpTopicFileTest, TheAnchorIsNoPartOfTheFile)
{
    EXPECT_EQ(HelpTopicFile(QStringLiteral("/h"), QStringLiteral("a")), QStringLiteral("/h/a.htm"));
    EXPECT_EQ(HelpTopicFile(QStringLiteral("/h/"), QStringLiteral("a.htm#b")), QStringLiteral("/h/a.htm"));
    EXPECT_EQ(HelpTopicFile(QStringLiteral("/h#1/"), QStringLiteral("a")), QStringLiteral("/h#1/a.htm"));
}

// What the help window was asked to show.
struct ViewerCalls {
    ViewerCalls()
    {
        // Folder and address go into one string, so a single list comparison checks both, and the
        // order of the calls too.
        SetHelpViewer([this](const QString &folder, const QString &address) { shown << folder + u'|' + address; });
    }
    QStringList shown;
};

// What would have been handed to the desktop, whatever programs this machine has.
struct DesktopCalls {
    QStringList shown;
    // Declared after the list its lambda appends to, so it is destroyed before that list. The
    // answer Shown tells the caller that the target was opened.
    ScopedDesktopShow scope{[this](const QString &target) {
        shown.append(target);
        return TShowResult::Shown;
    }};
};

// The viewer's list must stay empty: a web address goes to the desktop alone.
TEST(ShowHelpTopicTest, AWebSiteGetsTheAddressInTheBrowser)
{
    TestHome home;
    DesktopCalls desktop;
    ViewerCalls viewer;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/WebHelp/");
    ShowHelpTopic(QStringLiteral("Batch_Files"));
    EXPECT_EQ(desktop.shown, QStringList{QStringLiteral("https://help.example/quendal8/WebHelp/Batch_Files.htm")});
    EXPECT_TRUE(viewer.shown.isEmpty());
}

// A help folder in the test's home with one page, made the help location.
QString LocalHelpWithPage(const TestHome &home)
{
    // The closing slash matters, because the tests build the expected addresses by appending the
    // page name directly.
    const QString folder = home.filePath(QStringLiteral("help/"));
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this function
    // returns a string.
    EXPECT_TRUE(WriteTestFile(folder + QStringLiteral("Log_Viewer.htm"), "<p>viewer</p>"));
    DNA().HelpBaseUrl = folder;
    return folder;
}

TEST(ShowHelpTopicTest, ALocalPageShowsInTheHelpWindow)
{
    ScriptedHome home;
    DesktopCalls desktop;
    ViewerCalls viewer;
    const QString folder = LocalHelpWithPage(home);
    ShowHelpTopic(QStringLiteral("Log_Viewer"));
    ShowHelpTopic(QStringLiteral("Log_Viewer.htm#export"));
    // The anchor stays in the address given to the window, although the file on the disk is plain
    // Log_Viewer.htm.
    EXPECT_EQ(viewer.shown, (QStringList{folder + u'|' + folder + QStringLiteral("Log_Viewer.htm"),
                                         folder + u'|' + folder + QStringLiteral("Log_Viewer.htm#export")}));
    EXPECT_TRUE(desktop.shown.isEmpty());
    EXPECT_TRUE(home.ui.asked().isEmpty());
}

TEST(ShowHelpTopicTest, WithoutASetLocationTheShippedHelpIsShown)
{
    TestHome home;
    ViewerCalls viewer;
    const QString shipped = DNA().BuiltInHelpFolder();
    EXPECT_EQ(shipped, DNA().InstallDataFolder() + QStringLiteral("help/"));
    // The page must exist before it is asked for, as a missing local page is reported instead of
    // shown.
    ASSERT_TRUE(WriteTestFile(shipped + QStringLiteral("index.htm"), "<p>contents</p>"));
    DNA().HelpBaseUrl.clear();
    ShowHelpTopic(QStringLiteral("index"));
    EXPECT_EQ(viewer.shown, QStringList{shipped + u'|' + shipped + QStringLiteral("index.htm")});
}

// No ViewerCalls is created here, which is what sends the page to the desktop. It arrives there as
// a plain path.
TEST(ShowHelpTopicTest, WithoutAHelpWindowTheLocalPageGoesToTheDesktop)
{
    TestHome home;
    DesktopCalls desktop;
    const QString folder = LocalHelpWithPage(home);
    ShowHelpTopic(QStringLiteral("Log_Viewer"));
    EXPECT_EQ(desktop.shown, QStringList{folder + QStringLiteral("Log_Viewer.htm")});
}

TEST(ShowHelpTopicTest, AMissingLocalTopicIsReported)
{
    ScriptedHome home;
    DesktopCalls desktop;
    ViewerCalls viewer;
    ScriptedUiServices &ui = home.ui;
    ui.reply(mrOk);
    // This folder is never created, so Missing.htm cannot be found in it.
    DNA().HelpBaseUrl = home.filePath(QStringLiteral("nohelp/"));
    ShowHelpTopic(QStringLiteral("Missing"));
    EXPECT_TRUE(desktop.shown.isEmpty());
    EXPECT_TRUE(viewer.shown.isEmpty());
    // Ends the test when nothing was asked, because front() below needs an entry.
    ASSERT_EQ(ui.asked().size(), 1);
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("The help page is not installed.")))
        << ui.asked().front().toStdString();
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("Missing.htm"))) << ui.asked().front().toStdString();
}

// A help web site that cannot be shown says why and where the help is when
// the main window's F1 asks for it.
TEST(ShowHelpTopicTest, HelpWithoutAProgramToShowItSaysWhyAndWhere)
{
    ScriptedHome home;
    ShippedLibraries libraries;
    FakeDesktop desktop;  // no browser, no program for HTML files
    ScriptedUiServices &ui = home.ui;
    const struct {
        QString base;
        const char *reason;
        QString where;
    } cases[] = {
        {QStringLiteral("https://help.example/WebHelp/"), "No web browser is installed to show the online help.",
         QStringLiteral("https://help.example/WebHelp/index.htm")},
    };
    for (const auto &c : cases) {
        DNA().HelpBaseUrl = c.base;
        ui.reply(mrOk);
        TQd8MainFrm window;
        window.show();
        QApplication::setActiveWindow(&window);
        // A shortcut works only in the active window, so the key is not sent until the window has
        // become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        ASSERT_FALSE(ui.messages().isEmpty()) << c.reason;
        // The last message is the one F1 caused, whatever was said while the window opened.
        const QString said = ui.messages().last();
        EXPECT_TRUE(said.startsWith(QString::fromLatin1(c.reason))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.where)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Unable to load"))) << said.toStdString();
    }
}

}  // namespace
