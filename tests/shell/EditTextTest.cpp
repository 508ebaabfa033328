// The text viewer window and its three entry routines.

#include "shell/ui/EditText.h"

#include "platform/FontFaces.h"
#include "shell/ui/Text_Editor.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class EditTextTest : public ::testing::Test {
protected:
    ScriptedHome home;
    ScriptedUiServices &ui = home.ui;
};

TEST_F(EditTextTest, ShowTextOpensANonModalViewerWithAClosingButton)
{
    QPointer<TEditTextDialog> dialog = ShowText(QStringLiteral("one\ntwo"), QStringLiteral("Program Information"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Program Information"));
    EXPECT_EQ(dialog->Editor->Text(), QStringLiteral("one\ntwo"));
    EXPECT_FALSE(dialog->Editor->Modified);
    EXPECT_TRUE(dialog->Editor->CloseBtn->isVisible());
    EXPECT_EQ(dialog->Editor->Memo->font().family(), MapFaceName(QStringLiteral("Courier New")));
    EXPECT_EQ(dialog->Editor->ReportDescriptor, QStringLiteral("report"));

    dialog->Editor->CloseBtn->click();
    settle();
    EXPECT_FALSE(dialog) << "a closed viewer frees itself";
}

TEST_F(EditTextTest, EscapeClosesWithoutAsking)
{
    QPointer<TEditTextDialog> dialog = ShowTextList({QStringLiteral("a"), QStringLiteral("b")}, QString());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Dialog"));
    EXPECT_EQ(dialog->Editor->Text(), QStringLiteral("a\nb"));
    dialog->Editor->Add(QStringLiteral("changed"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
    settle();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(ui.requests().empty());
}

TEST_F(EditTextTest, ShowTextFileIsCaptionedWithTheFileAndStaysOnTop)
{
    const QString path = home.filePath(QStringLiteral("import.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("imported 12 rows\n");
    file.close();
    QPointer<TEditTextDialog> dialog = ShowTextFile(path);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), path);
    EXPECT_EQ(dialog->Editor->Text(), QStringLiteral("imported 12 rows\n"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog->close();
    settle();
    EXPECT_FALSE(dialog);

    const int windows = QApplication::topLevelWidgets().size();
    EXPECT_THROW(ShowTextFile(home.filePath(QStringLiteral("missing.log"))), Exception);
    settle();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "no window is left behind";
}

}  // namespace
