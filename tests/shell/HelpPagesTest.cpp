// The help that ships with the program: every topic the program can ask for
// opens its page in the help window, every page is in the contents, and no
// page links to a page or picture that is not there.
//
// The topics are collected from the program itself: the options dialog's table
// of topics, every literal handed to ShowHelpTopic or HelpTopicUrl, and every
// literal of the windows' code written the way topics are named (lower-case
// words joined by underscores) that is not an object name. A window given a
// new topic without a page fails here.

#include "shell/HelpBook.h"
#include "shell/HelpTopic.h"
#include "shell/OptionsSettings.h"
#include "shell/ui/HelpWindow.h"

#include "platform/Compat.h"

#include "support/ScriptedHome.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>

#include <algorithm>
#include <map>

namespace {

QString HelpFolder()
{
    return TestPaths::Share() + QStringLiteral("help/");
}

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Topic -> where the program names it.
using TopicSources = std::map<QString, QString>;

// The string literals of a C++ source with their offsets.
std::vector<std::pair<QString, qsizetype>> Literals(const QString &code)
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    std::vector<std::pair<QString, qsizetype>> found;
    for (auto it = literal.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.emplace_back(match.captured(1), match.capturedStart());
    }
    return found;
}

// True when the literal at offset is handed to setObjectName.
bool IsObjectName(const QString &code, qsizetype offset)
{
    static const QRegularExpression objectName(
        QStringLiteral(R"(setObjectName\(\s*(?:QStringLiteral\(|QLatin1String\(|QString::fromLatin1\()?\s*$)"));
    const qsizetype from = std::max<qsizetype>(0, offset - 60);
    return objectName.match(code.mid(from, offset - from)).hasMatch();
}

void CollectFromSource(const QString &path, const QString &relative, bool windowCode, TopicSources &topics)
{
    static const QRegularExpression helpCall(
        QStringLiteral(R"(\b(?:ShowHelpTopic|HelpTopicUrl)\s*\(([^;{}]*?)\)\s*;)"));
    static const QRegularExpression topicName(
        QStringLiteral(R"(^[a-z][a-z0-9]*(?:_[a-z0-9]+)+(?:\.htm(?:#[A-Za-z0-9_-]+)?)?$)"));
    const QString code = ReadText(path);
    for (auto it = helpCall.globalMatch(code); it.hasNext();)
        for (const auto &[text, offset] : Literals(it.next().captured(1)))
            topics.emplace(text, relative);
    if (!windowCode)
        return;
    for (const auto &[text, offset] : Literals(code))
        if (topicName.match(text).hasMatch() && !IsObjectName(code, offset))
            topics.emplace(text, relative);
}

TopicSources TopicsTheProgramNames()
{
    TopicSources topics;
    const QDir root(TestPaths::SourceDir());
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        CollectFromSource(path, relative, relative.contains(QStringLiteral("/ui/")), topics);
    }
    for (int tab = 0; tab < 8; ++tab)
        if (const QString topic = OptionsHelpTopic(tab); !topic.isEmpty())
            topics.emplace(topic, QStringLiteral("OptionsHelpTopic(%1)").arg(tab));
    return topics;
}

TEST(ShippedHelpTest, EveryTopicTheProgramNamesOpensItsPage)
{
    const TopicSources topics = TopicsTheProgramNames();
    ASSERT_TRUE(topics.count(QStringLiteral("index"))) << "Help > Contents and F1";
    ASSERT_TRUE(topics.count(QStringLiteral("log_designer_body_curve"))) << "a topic handed on by a dialog base";
    ASSERT_TRUE(topics.count(QStringLiteral("program_files_settings"))) << "the options dialog's table";

    ScriptedHome home;
    InstallHelpWindow();
    DNA().HelpBaseUrl = HelpFolder();
    for (const auto &[topic, where] : topics) {
        SCOPED_TRACE((topic + QStringLiteral(" (named in ") + where + u')').toStdString());
        try {
            ShowHelpTopic(topic);
        } catch (const Exception &e) {
            ADD_FAILURE() << "no page: " << e.Message().toStdString();  // the notice had no scripted reply
            continue;
        }
        THelpWindow *window = OpenHelpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->CurrentTopic(), HelpPageTopic(topic));
        EXPECT_FALSE(window->Browser()->toPlainText().trimmed().isEmpty());
    }
}

TEST(ShippedHelpTest, EveryPageHasATitleAndIsInTheContents)
{
    const THelpBook book(HelpFolder());
    ASSERT_TRUE(book.Find(QStringLiteral("index")));
    QStringList listed{QStringLiteral("index")};
    for (const THelpSection &section : book.Contents())
        listed += section.topics;
    for (const THelpPage &page : book.Pages()) {
        EXPECT_NE(page.title, page.topic) << page.topic.toStdString() << " has no title";
        EXPECT_TRUE(listed.contains(page.topic)) << page.topic.toStdString() << " is not in the contents";
    }
}

TEST(ShippedHelpTest, LinksAndPicturesLeadToFilesThatShip)
{
    static const QRegularExpression reference(QStringLiteral(R"re(\b(href|src)\s*=\s*"([^"]*)")re"));
    const QDir folder(HelpFolder());
    int checked = 0;
    for (const QString &name : folder.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QString html = ReadText(folder.filePath(name));
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString target = match.captured(2);
            if (target.contains(QStringLiteral("://")) || target.startsWith(u'#'))
                continue;
            const QString file = target.left(target.indexOf(u'#') < 0 ? target.size() : target.indexOf(u'#'));
            EXPECT_TRUE(QFileInfo(folder.filePath(file)).isFile())
                << name.toStdString() << ": " << match.captured(1).toStdString() << " " << target.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
