// The Text Editor window driven as a user would: open a formatted text, edit, OK.

#include "resources/ui/RichDialog.h"

#include "support/ScriptedUiServices.h"
#include "resources/RichTextBridge.h"
#include "resources/ui/RichTextRuler.h"
#include "shell/SettingsFacade.h"
#include "support/TestHome.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Gives the tests a dialog inside a temporary home, with a fixed default font and scripted UI
// services. The tests drive it through its editor, menus and commands and read the result from the
// editor's document.
class RichDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        SetDefaultFont(QStringLiteral("Arial"), 10, clBlack, TFontStyles());
        installUiServices(std::make_unique<ScriptedUiServices>());
        dialog = std::make_unique<TfrmRichDialog>();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the dialog goes while the UI services and the home it was built with
        // still exist.
        dialog.reset();
        installUiServices(nullptr);
        home.reset();
    }

    QTextEdit &Editor() const { return *dialog->RichEdit(); }

    // A key pressed and released in the editor, as the keyboard sends it.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString()) const
    {
        // sendEvent delivers at once, so both events can live on the stack and the editor has
        // handled the key when Press returns. The text argument carries the character to insert.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&Editor(), &press);
        QApplication::sendEvent(&Editor(), &release);
    }
    void Type(const QString &text) const
    {
        // Handles letters and spaces: t is 19 after a, so its key is Key_A + 19, which is Key_T.
        // The character itself goes along as the event's text and keeps its case.
        for (QChar c : text)
            Press(c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.toLower().unicode() - u'a'), Qt::NoModifier, QString(c));
    }

    void Select(int from, int to) const
    {
        // Positions count characters from 0, and to is exclusive. The anchor stays at from, and
        // position() ends up at to.
        QTextCursor cursor = Editor().textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Editor().setTextCursor(cursor);
    }

    QAction *ColorItem(const QString &caption) const
    {
        for (QAction *item : dialog->ColorMenu()->actions())
            if (item->text() == caption)
                return item;
        return nullptr;
    }

    QString Stored() const
    {
        const FormattedTextConversion back = DocumentToFormattedText(*Editor().document());
        EXPECT_TRUE(back.text.has_value()) << back.error.toStdString();
        return back.text.value_or(QString());
    }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TfrmRichDialog> dialog;
};

TEST_F(RichDialogTest, OpenEditAndOk)
{
    dialog->SetMeasurement(rmMillimeters);
    dialog->LoadFormattedText(QStringLiteral("<b>x</b> plain<br>"), 300);
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Text Editor"));
    EXPECT_TRUE(dialog->MeasurementItem(rmMillimeters)->isChecked());
    EXPECT_EQ(dialog->Ruler()->Measurement(), 2);
    EXPECT_EQ(dialog->StatusPanel(1)->text(), QString());

    // Type at the end of the first line, a line of its own with Enter, and a
    // line inside the paragraph with Shift+Enter.
    Editor().moveCursor(QTextCursor::Start);
    Editor().moveCursor(QTextCursor::EndOfBlock);
    Type(QStringLiteral(" end"));
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(QStringLiteral("two"));
    Press(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    Type(QStringLiteral("three"));
    // Block 2, column 10 counted from 1: "two", the line separator and "three" are 3 + 1 + 5 = 9
    // characters before the cursor. Shift+Enter starts no new block, so the first number stays 2.
    EXPECT_EQ(dialog->StatusPanel(0)->text(), QStringLiteral("2: 10"));
    EXPECT_EQ(dialog->StatusPanel(1)->text(), QStringLiteral("Modified"));
    EXPECT_TRUE(dialog->CheckForChanged());

    // "plain" in italics and red, through the tool bar's command and the colour menu.
    Select(2, 7);
    // Positions 2 to 7 of "x plain end" are the word "plain"; both commands act on that same
    // selection, so the two formats end up nested.
    dialog->Command(QStringLiteral("Italic"))->trigger();
    ColorItem(QStringLiteral("Red"))->trigger();

    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The empty block left after the loaded text's closing break adds no further break at the end.
    EXPECT_EQ(Stored(),
              QStringLiteral("<b>x</b> <span style=\"color:#FF0000\"><i>plain</i></span> end<br>two<br>three<br>"));
}

TEST_F(RichDialogTest, AnUnchangedTextComesBackAsItWent)
{
    dialog->LoadFormattedText(QStringLiteral("<b>x</b><br>"), 0);
    dialog->show();
    dialog->accept();
    EXPECT_FALSE(dialog->CheckForChanged());
    EXPECT_EQ(Stored(), QStringLiteral("<b>x</b><br>"));
}

TEST_F(RichDialogTest, ColourMenuItemsColourTheSelection)
{
    const QStringList captions{"Black", "Maroon",  "Green",  "Olive", "Navy",      "Purple",
                               "Teal",  "Gray",    "Silver", "Red",   "Lime",      "Yellow",
                               "Blue",  "Fuchsia", "Aqua",   "White", "Automatic", "Custom"};
    QStringList shown;
    for (QAction *item : dialog->ColorMenu()->actions())
        shown << item->text();
    EXPECT_EQ(shown, captions);

    const struct {
        const char *caption;
        QColor color;
    } cases[] = {
        {"Maroon", QColor(0x80, 0, 0)},    {"Navy", QColor(0, 0, 0x80)},     {"Teal", QColor(0, 0x80, 0x80)},
        {"Yellow", QColor(0xFF, 0xFF, 0)}, {"Automatic", QColor(Qt::black)},
    };
    dialog->LoadFormattedText(QStringLiteral("abc<br>"), 300);
    for (const auto &c : cases) {
        // Colours all of "abc", then selects the b: charFormat() gives the format of the character
        // before the cursor, which is at 2. Automatic follows Yellow, so black there shows that
        // the earlier colour was replaced.
        Select(0, 3);
        ColorItem(QString::fromLatin1(c.caption))->trigger();
        Select(1, 2);
        EXPECT_EQ(Editor().textCursor().charFormat().foreground().color(), c.color) << c.caption;
    }
}

TEST_F(RichDialogTest, CustomColourIsPresetWithTheSelectionsColour)
{
    dialog->LoadFormattedText(QStringLiteral("a<font color=\"#0000FF\">b</font><br>"), 300);
    TColor preset = -1;
    bool answer = false;
    // Stands in for the colour window. It fills chosen even when it answers false, so the first
    // run shows that the answer decides, not the filled value. The answer is captured by reference
    // and can be switched between the runs.
    dialog->ChooseColor = [&](QWidget *, TColor initial, TColor &chosen) {
        preset = initial;
        chosen = RGB(0, 0x80, 0);
        return answer;
    };
    Select(1, 2);
    ColorItem(QStringLiteral("Custom"))->trigger();  // cancelled: nothing changes
    EXPECT_EQ(preset, RGB(0, 0, 0xFF));
    EXPECT_EQ(Editor().textCursor().charFormat().foreground().color(), QColor(0, 0, 0xFF));

    answer = true;
    ColorItem(QStringLiteral("Custom"))->trigger();
    EXPECT_EQ(Editor().textCursor().charFormat().foreground().color(), QColor(0, 0x80, 0));
}

TEST_F(RichDialogTest, WordWrapAndMeasurementFollowTheirMenuItems)
{
    EXPECT_TRUE(dialog->WordWrapItem()->isChecked());
    EXPECT_TRUE(dialog->MeasurementItem(rmInches)->isChecked());
    dialog->LoadFormattedText(QStringLiteral("one two three<br>"), 300);
    Select(4, 7);
    dialog->WordWrapItem()->trigger();
    EXPECT_EQ(Editor().lineWrapMode(), QTextEdit::NoWrap);
    // Select left the cursor at 7; after the switch it is at 4, the start of the selection.
    EXPECT_EQ(Editor().textCursor().position(), 4);

    dialog->MeasurementItem(rmPoints)->trigger();
    EXPECT_EQ(dialog->Measurement(), rmPoints);
    // The ruler has its own number for the unit: 0 for points here, 2 for millimetres in the first
    // test.
    EXPECT_EQ(dialog->Ruler()->Measurement(), 0);
    EXPECT_FALSE(dialog->MeasurementItem(rmInches)->isChecked());
}

}  // namespace
