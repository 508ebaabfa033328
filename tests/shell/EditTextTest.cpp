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

// Deferred deletes are sent explicitly, because processEvents alone can leave them pending when no
// event loop is running. Call it after closing a viewer and before checking that it is gone.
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
    // A QPointer turns null when its object is deleted, which is how these tests see that a viewer
    // has freed itself.
    QPointer<TEditTextDialog> dialog = ShowText(QStringLiteral("one\ntwo"), QStringLiteral("Program Information"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Program Information"));
    EXPECT_EQ(dialog->Editor->Text(), QStringLiteral("one\ntwo"));
    EXPECT_FALSE(dialog->Editor->Modified);
    EXPECT_TRUE(dialog->Editor->CloseBtn->isVisible());
    // The expected family goes through MapFaceName too, so the check also holds where that name is
    // mapped to another face.
    EXPECT_EQ(dialog->Editor->Memo->font().family(), MapFaceName(QStringLiteral("Courier New")));
    EXPECT_EQ(dialog->Editor->ReportDescriptor, QStringLiteral("report"));

    dialog->Editor->CloseBtn->click();
    settle();
    EXPECT_FALSE(dialog) << "a closed viewer frees itself";
}

// A report of a few short lines opens in a window around them, its tool bar
// whole; a long and wide one at the viewer's largest size, to scroll in.
TEST_F(EditTextTest, TheViewerIsSizedToItsText)
{
    QStringList longReport;
    // 200 lines of more than 150 characters each overflow the viewer both ways, so both limits of
    // its size, 720 and 520, are reached.
    for (int i = 0; i < 200; ++i)
        longReport << QStringLiteral("Line %1 ").arg(i) + QString(150, u'=');
    QPointer<TEditTextDialog> shortOne =
        ShowTextList({QStringLiteral("Samples = 214"), QStringLiteral("Mean = 7")}, QStringLiteral("Statistics"));
    QPointer<TEditTextDialog> longOne = ShowTextList(longReport, QStringLiteral("Report"));
    // Pending layout and resize events have to be handled before the sizes are compared.
    settle();
    ASSERT_TRUE(shortOne && longOne);
    EXPECT_LT(shortOne->height(), longOne->height() / 2);
    EXPECT_LT(shortOne->width(), longOne->width());
    EXPECT_EQ(longOne->size(), QSize(720, 520));
    for (QToolButton *button : shortOne->findChildren<QToolButton *>()) {
        if (button->text() == QLatin1String("Close")) {
            EXPECT_TRUE(button->isVisible()) << "Close is on the tool bar, not folded away";
        }
    }
    shortOne->close();
    longOne->close();
    settle();
}

TEST_F(EditTextTest, EscapeClosesWithoutAsking)
{
    // An empty caption falls back to the standard title, and the lines are joined by line feeds
    // with none after the last.
    QPointer<TEditTextDialog> dialog = ShowTextList({QStringLiteral("a"), QStringLiteral("b")}, QString());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Dialog"));
    EXPECT_EQ(dialog->Editor->Text(), QStringLiteral("a\nb"));
    // The text is changed first, so that a question about saving would have a reason to appear;
    // the empty request list then shows that none was asked.
    dialog->Editor->Add(QStringLiteral("changed"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the dialog, so the test does not depend on the focus. sendEvent returns
    // after delivery and does not take ownership, which is why the event can live on the stack.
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
    // Closing flushes the text to disk before the viewer reads it.
    file.close();
    QPointer<TEditTextDialog> dialog = ShowTextFile(path);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), path);
    EXPECT_EQ(dialog->Editor->Text(), QStringLiteral("imported 12 rows\n"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog->close();
    settle();
    EXPECT_FALSE(dialog);

    // Counted only after the first viewer is gone, so that its removal cannot hide a window left
    // over from the failed call.
    const int windows = QApplication::topLevelWidgets().size();
    EXPECT_THROW(ShowTextFile(home.filePath(QStringLiteral("missing.log"))), Exception);
    // A window given up by the failed call may still be waiting for its deferred delete, so that
    // is carried out before counting again.
    settle();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "no window is left behind";
}

}  // namespace
