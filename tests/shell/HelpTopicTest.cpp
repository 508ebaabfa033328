// Help topic addresses and how they reach the desktop.

#include "shell/HelpTopic.h"

#include "shell/QdDna.h"
#include "support/ScriptedHome.h"
#include "shell/ui/Qd8MainFrm.h"
#include "support/FakeDesktop.h"
#include "support/ShippedLibraries.h"
#include "support/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTest>

namespace {

struct UrlCase {
    const char *topic;
    const char *url;
};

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

TEST(ShowHelpTopicTest, OpensTheTopicUnderTheOnlineOrLocalHelp)
{
    TestHome home;
    UrlCatcher catcher;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/WebHelp/");
    ShowHelpTopic(QStringLiteral("Batch_Files"));

    const QString folder = home.filePath(QStringLiteral("help/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile topic(folder + QStringLiteral("Log_Viewer.htm"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    DNA().HelpBaseUrl = folder;
    ShowHelpTopic(QStringLiteral("Log_Viewer"));

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("https://help.example/quendal8/WebHelp/Batch_Files.htm")));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(folder + QStringLiteral("Log_Viewer.htm")));
}

TEST(ShowHelpTopicTest, AMissingLocalTopicIsReported)
{
    ScriptedHome home;
    UrlCatcher catcher;
    ScriptedUiServices &ui = home.ui;
    ui.reply(mrOk);
    DNA().HelpBaseUrl = home.filePath(QStringLiteral("nohelp/"));
    ShowHelpTopic(QStringLiteral("Missing"));
    EXPECT_TRUE(catcher.urls.isEmpty());
    ASSERT_EQ(ui.asked().size(), 1);
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("The help page is not installed.")))
        << ui.asked().front().toStdString();
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("Missing.htm"))) << ui.asked().front().toStdString();
}

// Help that cannot be shown says why and where the help is, whatever asked
// for it: the main window's F1, a dialog's Help button.
TEST(ShowHelpTopicTest, HelpWithoutAProgramToShowItSaysWhyAndWhere)
{
    ScriptedHome home;
    ShippedLibraries libraries;
    FakeDesktop desktop;  // no browser, no program for HTML files
    ScriptedUiServices &ui = home.ui;
    const QString local = home.filePath(QStringLiteral("help/"));
    ASSERT_TRUE(QDir().mkpath(local));
    QFile topic(local + QStringLiteral("index.htm"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    const struct {
        QString base;
        const char *reason;
        QString where;
    } cases[] = {
        {QStringLiteral("https://help.example/WebHelp/"), "No web browser is installed to show the online help.",
         QStringLiteral("https://help.example/WebHelp/index.htm")},
        {local, "No program to show help pages (HTML files) is installed.", local + QStringLiteral("index.htm")},
    };
    for (const auto &c : cases) {
        DNA().HelpBaseUrl = c.base;
        ui.reply(mrOk);
        TQd8MainFrm window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        ASSERT_FALSE(ui.messages().isEmpty()) << c.reason;
        const QString said = ui.messages().last();
        EXPECT_TRUE(said.startsWith(QString::fromLatin1(c.reason))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.where)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Unable to load"))) << said.toStdString();
    }
}

}  // namespace
