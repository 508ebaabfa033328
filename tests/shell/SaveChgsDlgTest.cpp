// The save-changes prompt: who is asked, with which text, and what comes back.

#include "shell/SaveChgsDlg.h"

#include "platform/HeadlessUiServices.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

namespace {

// The fixture gives each test its own home and scripted answers, so a reply queued in one test is
// not left over for the next.
class SaveChgsDlgTest : public ::testing::Test {
protected:
    // Needs at least one recorded request, and the newest must be a MessageRequest; std::get
    // throws for another kind of request.
    const MessageRequest &lastQuestion() const { return std::get<MessageRequest>(ui.requests().back()); }

    ScriptedHome home;
    // Bound to a member of home, so it has to stay declared after it: members are initialised in
    // the order of their declaration.
    ScriptedUiServices &ui = home.ui;
};

TEST_F(SaveChgsDlgTest, UntitledReportIsAlwaysAskedWithoutAFileLine)
{
    ui.reply(mrYes);
    EXPECT_EQ(AskSaveChanges(QStringLiteral("untitled"), QStringLiteral("report"), 0, false), mrYes);
    const MessageRequest &question = lastQuestion();
    EXPECT_EQ(question.text, QStringLiteral("Do you want to save changes to the report?"));
    EXPECT_EQ(question.caption, QStringLiteral("Save warning ..."));
    EXPECT_EQ(question.kind, MessageKind::Confirmation);
    EXPECT_EQ(question.buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
}

TEST_F(SaveChgsDlgTest, NamedFileIsAskedOnlyWhenForcedAndThenShowsItsPath)
{
    const QString file = QStringLiteral("/projects/north/GB-12.ldat8");
    // With the last argument false, a named file gives mrNo and no request is recorded, which is
    // why no reply is queued beforehand.
    EXPECT_EQ(AskSaveChanges(file, QStringLiteral("data file"), 0, false), mrNo);
    EXPECT_TRUE(ui.requests().empty());

    ui.reply(mrCancel);
    EXPECT_EQ(AskSaveChanges(file, QStringLiteral("data file"), 0, true), mrCancel);
    EXPECT_EQ(lastQuestion().text,
              QStringLiteral("Do you want to save changes to the data file?\r\n\r\n/projects/north/GB-12.ldat8"));
}

TEST_F(SaveChgsDlgTest, MessageTextsAndUntitledNames)
{
    // An empty description drops the whole "to the ..." part, not just the noun.
    EXPECT_EQ(SaveChangesMessage(QStringLiteral("Untitled2"), QString()),
              QStringLiteral("Do you want to save changes?"));
    // The word counts in any case and anywhere in the file name, as in "MyUntitledLog.LDFX8", but
    // not in a folder: "/untitled/well.ldat8" is false.
    const std::pair<const char *, bool> names[] = {
        {"untitled", true},
        {"/x/UNTITLED3.ldat8", true},
        {"MyUntitledLog.LDFX8", true},
        {"/untitled/well.ldat8", false},
        {"well.ldat8", false},
        {"", false},
    };
    for (const auto &[name, untitled] : names)
        EXPECT_EQ(IsUntitledFile(QString::fromLatin1(name)), untitled) << name;
}

TEST(SaveChgsDlgUnattendedTest, NobodyToAskCancels)
{
    TestHome home;
    // Takes the place of a scripted reply: the same arguments gave mrYes in the first test, where
    // an answer was queued, and here end as mrCancel.
    installUiServices(std::make_unique<HeadlessUiServices>());
    EXPECT_EQ(AskSaveChanges(QStringLiteral("untitled"), QStringLiteral("report"), 0, false), mrCancel);
}

}  // namespace
