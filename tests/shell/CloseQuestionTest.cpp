/*
 * Checks the question asked before changed documents are closed, first against scripted replies
 * and then against the real dialog. A TCloseRound is built with the number of documents and has to
 * stay alive while AskSaveBeforeClosing is called for them, since an answer given for all stands
 * only until that round ends. The UI services are shared state, so each test installs its own
 * before it asks and reads the recorded requests afterwards.
 */
#include "shell/CloseQuestion.h"

#include "platform/AppContext.h"
#include "support/ScriptedUiServices.h"
#include "platform/ui/QtUiServices.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

class CloseQuestionTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the test's services are replaced
    // while home still exists.
    ~CloseQuestionTest() override { installUiServices(nullptr); }
    // The cast holds only because the line before it installed exactly this type. Each call
    // installs a new object, so a reference from an earlier call must not be used after the next
    // one.
    ScriptedUiServices &script()
    {
        installUiServices(std::make_unique<ScriptedUiServices>());
        return static_cast<ScriptedUiServices &>(uiServices());
    }
    // A missing request or one of another kind throws here, through at() and std::get, so the test
    // fails instead of reading a wrong entry.
    static QStringList commandCaptions(const ScriptedUiServices &ui, size_t i)
    {
        QStringList captions;
        for (const CommandButton &command : std::get<MessageRequest>(ui.requests().at(i)).commands)
            captions << command.caption;
        return captions;
    }

    TestHome home;
};

TEST_F(CloseQuestionTest, SaveAllAndDiscardAllAreOfferedOnlyWhileOtherChangedDocumentsFollow)
{
    ScriptedUiServices &ui = script();
    // Replies are used up in order, one for each question that is really asked: A gets mrNo, B
    // mrYes and C mrCancel.
    ui.reply(mrNo).reply(mrYes).reply(mrCancel);
    {
        // At A one more document follows, so the two buttons for all are offered; at B none is
        // left. The block ends the round before C is asked.
        const TCloseRound round(2);
        EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save A?")), TCloseAnswer::Discard);
        EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save B?")), TCloseAnswer::Save);
    }
    EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save C?")), TCloseAnswer::Cancel);  // a page of its own
    ASSERT_EQ(ui.requests().size(), 3u);
    EXPECT_EQ(commandCaptions(ui, 0), (QStringList{"Save &All", "&Discard All"}));
    EXPECT_TRUE(commandCaptions(ui, 1).isEmpty());  // the last one of the round
    EXPECT_TRUE(commandCaptions(ui, 2).isEmpty());
    for (size_t i = 0; i < 3; ++i) {
        const auto &request = std::get<MessageRequest>(ui.requests()[i]);
        EXPECT_EQ(request.kind, MessageKind::Confirmation);
        EXPECT_EQ(request.caption, QStringLiteral("Save Changes"));
    }
}

TEST_F(CloseQuestionTest, AnAnswerForAllStandsForTheRestOfTheRound)
{
    for (const auto &[all, expected] :
         {std::pair{mrYesToAll, TCloseAnswer::Save}, std::pair{mrNoToAll, TCloseAnswer::Discard}}) {
        ScriptedUiServices &ui = script();
        // The spare mrCancel is a trap: if B or C were asked after all, it would come back as
        // Cancel instead of the expected answer. Untouched by the first round, it is left for D.
        ui.reply(all).reply(mrCancel);
        {
            const TCloseRound round(3);
            EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save A?")), expected);
            EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save B?")), expected);
            EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save C?")), expected);
        }
        EXPECT_EQ(ui.requests().size(), 1u);
        // The next round asks again.
        const TCloseRound next(2);
        EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save D?")), TCloseAnswer::Cancel);
    }
}

// The real dialog, answered by the keys its buttons show.
TEST_F(CloseQuestionTest, TheDialogAnswersToThePlainKeysItsButtonsShow)
{
    installUiServices(std::make_unique<QtUiServices>());
    struct Case {
        const char *name;
        Qt::Key key;
        TCloseAnswer answer;
        std::optional<TCloseAnswer> forTheNext;  // the answer standing for the next document
    };
    const Case cases[] = {
        {"n", Qt::Key_N, TCloseAnswer::Discard, std::nullopt},
        {"y", Qt::Key_Y, TCloseAnswer::Save, std::nullopt},
        {"Escape", Qt::Key_Escape, TCloseAnswer::Cancel, std::nullopt},
        {"a", Qt::Key_A, TCloseAnswer::Save, TCloseAnswer::Save},
        {"d", Qt::Key_D, TCloseAnswer::Discard, TCloseAnswer::Discard},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two documents, so that the buttons for all are there for the keys A and D. A new round
        // for each case keeps a standing answer from reaching the next.
        const TCloseRound round(2);
        int shown = 0;
        // The question blocks in the dialog's own event loop, so the key press has to be queued
        // before the call; the zero timer fires once that loop runs.
        const auto pressWhenShown = [&] {
            QTimer::singleShot(0, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                if (!dialog)
                    return;
                ++shown;
                QTest::keyClick(dialog, c.key);
                if (QApplication::activeModalWidget() == dialog)
                    dialog->close();  // the key did not answer: the test goes on
            });
        };
        pressWhenShown();
        EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save the changes to MW-3.ldat8?")), c.answer);
        EXPECT_EQ(shown, 1);
        if (c.forTheNext) {
            // No second key press is queued, so this call has to return from the standing answer
            // without opening a dialog.
            EXPECT_EQ(AskSaveBeforeClosing(QStringLiteral("Save the changes to MW-4.ldat8?")), *c.forTheNext);
            EXPECT_EQ(shown, 1);  // not asked again
        }
    }
}

}  // namespace
