// The report viewer frame: loading, editing state, saving, closing questions,
// fonts, wrapping, finding, copying, mailing and printing.

#include "shell/ui/Text_Editor.h"

#include "platform/Encoding.h"
#include "support/ScriptedHome.h"
#include "support/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QUrlQuery>

namespace {

// Dialogs are answered from a script: a test queues answers with ui.reply in the order the frame
// will ask, runs an action, then reads what was asked from ui.requests(). The reference ui binds
// to home.ui, so home has to be declared before it.
class TextEditorTest : public ::testing::Test {
protected:
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // WriteOnly alone empties an existing file, so writing a path again replaces its content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The answer of a completed save dialog; false with an empty path stands for a cancelled one.
    FileAnswer saveTo(const QString &path) { return FileAnswer{true, path, 1}; }

    ScriptedHome home;
    ScriptedUiServices &ui = home.ui;
    TTextEditorFrame frame;
};

TEST_F(TextEditorTest, LoadingClearsModifiedAndAddingSetsIt)
{
    const QString path = home.filePath(QStringLiteral("import.log"));
    // The dash and the umlaut come out right only if Load recognises the encoding of the file.
    writeFile(path, EncodeText(QStringLiteral("Zeile 1 – ü\nZeile 2"), TextEncoding::Utf16LE, true));
    // Leaves text and a set Modified flag behind, both of which Load has to replace.
    frame.Add(QStringLiteral("before"));
    frame.Load(path);
    EXPECT_FALSE(frame.Modified);
    EXPECT_EQ(frame.Filename, path);
    EXPECT_EQ(frame.Text(), QStringLiteral("Zeile 1 – ü\nZeile 2"));

    frame.Add(QStringLiteral("Zeile 3"));
    EXPECT_TRUE(frame.Modified);
    EXPECT_EQ(frame.Text(), QStringLiteral("Zeile 1 – ü\nZeile 2\nZeile 3"));
    // The cursor follows the added line to the end of the text: 11 + 7 + 7 characters and two line
    // breaks, position 27.
    EXPECT_EQ(frame.Memo->textCursor().position(), frame.Text().size());

    EXPECT_THROW(frame.Load(home.filePath(QStringLiteral("missing.log"))), Exception);
}

TEST_F(TextEditorTest, SaveWritesTheTextAndClearsModifiedUnlessCancelled)
{
    frame.InitialDir = home.path();
    frame.SetText(QStringLiteral("a\nb"));
    frame.Add(QStringLiteral("c"));
    // The cancelled dialog comes first, so the flag has to survive it and be cleared by the
    // completed save that follows.
    ui.reply(FileAnswer{false, QString(), 1});
    frame.Save_Action_Execute();
    EXPECT_TRUE(frame.Modified);

    const QString path = home.filePath(QStringLiteral("out.txt"));
    ui.reply(saveTo(path));
    frame.Save_Action_Execute();
    EXPECT_FALSE(frame.Modified);
    // Every line in the file ends with a break, the last one included, although Text() has none
    // after "c".
    EXPECT_EQ(readFile(path), QByteArray("a\nb\nc\n"));

    // The last request is the completed dialog. std::get throws if it was of another kind, which
    // fails the test as well.
    const auto &request = std::get<FileRequest>(ui.requests().back());
    EXPECT_EQ(request.mode, FileDialogMode::Save);
    EXPECT_EQ(request.title, QStringLiteral("Save report as ..."));
    EXPECT_EQ(request.fileName, QStringLiteral("Report.txt"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(request.filter, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(request.initialDir, home.path());
    EXPECT_TRUE(request.overwritePrompt);

    // With a file name set, Save_File offers that name under another title, where the report above
    // was offered as Report.txt.
    frame.Filename = home.filePath(QStringLiteral("report.log"));
    ui.reply(FileAnswer{false, QString(), 1});
    frame.Save_File();
    EXPECT_EQ(std::get<FileRequest>(ui.requests().back()).title, QStringLiteral("Save file as ..."));
    EXPECT_EQ(std::get<FileRequest>(ui.requests().back()).fileName, frame.Filename);
}

TEST_F(TextEditorTest, AFailedSaveKeepsTheTextChangedAndSaysWhy)
{
    frame.Add(QStringLiteral("keep me"));
    // Two answers are queued because two things are asked: the dialog returns a path whose folder
    // does not exist, then mrOk closes the error message about the failed write.
    ui.reply(saveTo(home.filePath(QStringLiteral("no/such/folder/out.txt")))).reply(mrOk);
    frame.Save_Action_Execute();
    EXPECT_TRUE(frame.Modified);
    EXPECT_EQ(frame.Text(), QStringLiteral("keep me"));
    EXPECT_EQ(std::get<MessageRequest>(ui.requests().back()).kind, MessageKind::Error);
}

// One row of the closing rules. Unchanged text closes without a question, changed text without a
// report name asks, and changed text with a report name asks only if reminders are on. After Yes
// the frame may close only if the save was completed.
struct CloseCase {
    const char *name;
    bool modified;
    const char *reportName;
    bool reminders;
    ModalResult answer;  // mrNone: no question expected
    bool saveChosen;     // Yes: whether the save dialog is completed
    bool canClose;
};

TEST_F(TextEditorTest, CloseQueryAsksAboutChangedTextsAsTheRulesSay)
{
    const CloseCase cases[] = {
        {"unchanged", false, "", false, mrNone, false, true},
        {"untitled, no", true, "", false, mrNo, false, true},
        {"untitled, cancel", true, "", false, mrCancel, false, false},
        {"untitled, yes, saved", true, "", false, mrYes, true, true},
        {"untitled, yes, save cancelled", true, "", false, mrYes, false, false},
        {"named, no reminders", true, "GB-12 listing", false, mrNone, false, true},
        {"named, reminders", true, "GB-12 listing", true, mrCancel, false, false},
    };
    for (const CloseCase &c : cases) {
        // A new frame for each row keeps flags from carrying over; the scripted services are
        // shared by all rows.
        TTextEditorFrame editor;
        editor.SetText(QStringLiteral("text"));
        editor.Modified = c.modified;
        editor.ReportName = QString::fromLatin1(c.reportName);
        editor.ShowReminders = c.reminders;
        // Requests pile up over the rows, so a question is recognised by the growth since this
        // point.
        const size_t asked = ui.requests().size();
        if (c.answer != mrNone)
            ui.reply(c.answer);
        // Yes leads on to the save dialog, which takes the second answer.
        if (c.answer == mrYes)
            ui.reply(c.saveChosen ? saveTo(home.filePath(QStringLiteral("saved.txt"))) : FileAnswer{false, {}, 1});
        // Starts as the opposite of the expected result, so the row fails if FrmCloseQuery leaves
        // it untouched.
        bool canClose = !c.canClose;
        editor.FrmCloseQuery(canClose);
        EXPECT_EQ(canClose, c.canClose) << c.name;
        EXPECT_EQ(ui.requests().size() > asked, c.answer != mrNone) << c.name;
        // An unused answer would be given to the next row's question and spoil that result.
        EXPECT_EQ(ui.pendingReplies(), 0) << c.name;
    }
}

TEST_F(TextEditorTest, FontSizeStepsAndWordWrap)
{
    QFont font = frame.Memo->font();
    // Starting at 2 reaches the lower limit in one step. The sizes run 2, 1, 1, 2: the step
    // refused at the limit is not remembered, so one step up is enough to get back.
    font.setPointSize(2);
    frame.Memo->setFont(font);
    frame.Smaller_Action_->trigger();
    EXPECT_EQ(frame.Memo->font().pointSize(), 1);
    frame.Smaller_Action_->trigger();
    EXPECT_EQ(frame.Memo->font().pointSize(), 1) << "never below 1";
    frame.Larger_Action_->trigger();
    EXPECT_EQ(frame.Memo->font().pointSize(), 2);

    // Stands in for the font dialog. Only the size is checked, so the test does not depend on this
    // font being installed.
    frame.ChooseFont = [](const QFont &) { return std::optional<QFont>(QFont(QStringLiteral("DejaVu Sans"), 13)); };
    frame.Font_Action_->trigger();
    EXPECT_EQ(frame.Memo->font().pointSize(), 13);

    EXPECT_EQ(frame.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // One action switches both ways, and its check mark, the wrap mode and the horizontal scroll
    // bar must change together.
    frame.Word_Wrap_->trigger();
    EXPECT_EQ(frame.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(frame.Word_Wrap_->isChecked());
    EXPECT_EQ(frame.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    frame.Word_Wrap_->trigger();
    EXPECT_EQ(frame.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(frame.Word_Wrap_->isChecked());
    EXPECT_EQ(frame.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(TextEditorTest, CopyFollowsTheSelectionAndCopyAllTakesEverything)
{
    frame.SetText(QStringLiteral("alpha beta"));
    EXPECT_FALSE(frame.Copy_Action_->isEnabled());
    QTextCursor cursor = frame.Memo->textCursor();
    cursor.setPosition(6);
    // KeepAnchor leaves the anchor at 6, so positions 6 to 10 select "beta".
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    // textCursor() returns a copy; the selection takes effect only when it is set on the memo.
    frame.Memo->setTextCursor(cursor);
    EXPECT_TRUE(frame.Copy_Action_->isEnabled());
    frame.FrmEdit(ecCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("beta"));
    frame.FrmEdit(ecDelete);  // other commands change nothing
    EXPECT_EQ(frame.Text(), QStringLiteral("alpha beta"));

    // "beta" is still selected here, so the full text on the clipboard shows that the selection is
    // ignored.
    frame.Copy_All_Action_->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));
}

TEST_F(TextEditorTest, FindSelectsTheNextOccurrenceAndFindNextRepeats)
{
    frame.SetText(QStringLiteral("Depth 10\nDepth 20\nBase"));
    ui.reply(TextAnswer{true, QStringLiteral("Depth")});
    frame.SearchFind_Action_->trigger();
    EXPECT_EQ(frame.Memo->textCursor().selectionStart(), 0);
    // No text answer is queued: the search word is kept from the first search. "Depth 10" and its
    // line break take 9 characters, so the next match starts at 9.
    frame.SearchFindNext1->trigger();
    EXPECT_EQ(frame.Memo->textCursor().selectionStart(), 9);

    ui.reply(mrOk);  // the third is not there
    frame.SearchFindNext1->trigger();
    EXPECT_EQ(std::get<MessageRequest>(ui.requests().back()).text, QStringLiteral("Cannot find \"Depth\""));
    // A failed search leaves the last match selected.
    EXPECT_EQ(frame.Memo->textCursor().selectionStart(), 9);
}

TEST_F(TextEditorTest, MailCarriesTheWindowCaptionAndTheText)
{
    // Takes over mailto links, so the address is recorded instead of starting a mail program.
    UrlCatcher catcher({QStringLiteral("mailto")});
    QWidget window;
    window.setWindowTitle(QStringLiteral("Diagnostic Report"));
    // The window owns the frame and deletes it. The frame is placed in a window because the
    // subject comes from that window's title.
    auto *hosted = new TTextEditorFrame(&window);
    hosted->SetText(QStringLiteral("line 1\nline 2"));
    hosted->Mail_Action_->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    const QUrlQuery query(catcher.urls[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Diagnostic Report"));
    // Line feeds in the text become CR LF in the mail body.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("line 1\r\nline 2"));
}

TEST_F(TextEditorTest, PrintingGoesToThePrinterChosenOnly)
{
    frame.SetText(QStringLiteral("Borehole GB-12\nDepth 0 to 30 m"));
    const QString pdf = home.filePath(QStringLiteral("printed.pdf"));
    // Stands in for the printer dialog; false is the answer of a user who cancels.
    frame.SetUpPrinter = [](QPrinter &) { return false; };
    frame.Print_Action_->trigger();

    // Returning true lets printing go on. The output is sent to a PDF file in the temporary home,
    // so no real printer is needed.
    frame.SetUpPrinter = [&pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    frame.Print_Action_->trigger();
    // PDF files begin with these characters; a missing or empty file fails the check as well.
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
}

}  // namespace
