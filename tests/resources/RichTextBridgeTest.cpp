// Formatted text carried into a rich-text document and back.

#include "resources/RichTextBridge.h"

#include "support/ScriptedUiServices.h"
#include "resources/hxHtmlUnit.h"
#include "shell/SettingsFacade.h"
#include "support/TestHome.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Fixture for carrying formatted text into a QTextDocument and back. Drawn() reduces a text to
// what the parser would draw, so two texts with different tags can be compared, and RoundTrip()
// sends a text through a document.
class RichTextBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        SetDefaultFont(QStringLiteral("Arial"), 10, clBlack, TFontStyles());
        // The pointer does not own the installed services, so it must not be used after TearDown
        // has replaced them.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        home.reset();
    }

    // What a formatted text draws: its runs with their formatting (adjacent
    // runs of the same formatting joined) and its line breaks as "|".
    static QString Drawn(const QString &text)
    {
        // Two neighbouring runs a and b of the same format give one item, ab followed by the
        // format in braces; a bold b after a plain a gives two.
        THtmlParser parser;
        parser.ParseHtml(text, 0, false);
        QStringList items;
        QString lastFormat;
        for (size_t i = 0; i < parser.Doc().size(); ++i) {
            const TStrFormat &item = *parser.Doc()[i];
            // A paragraph mark at index 0 has no line before it to end, so it draws no break.
            if (item.ItemType() == hitBreak || (item.ItemType() == hitPara && i > 0)) {
                // A paragraph ends its line and leaves an empty one.
                items << (item.ItemType() == hitPara ? QStringLiteral("| |") : QStringLiteral("|"));
                // Without this, text after a break in the same format would be joined to the last
                // item, which is then the break mark.
                lastFormat.clear();
            } else if (item.ItemType() == hitChar) {
                const QString format = QStringLiteral("{%1%2 %3 %4}")
                                           .arg(item.FontStyle.Bits())
                                           .arg(item.IsSub()     ? "_"
                                                : item.IsSuper() ? "^"
                                                                 : "")
                                           .arg(item.FontColor, 6, 16, QLatin1Char('0'))
                                           .arg(item.FontName);
                if (format == lastFormat && !items.isEmpty())
                    items.back().insert(items.back().indexOf(u'{'), item.Text());
                else
                    items << item.Text() + format;
                lastFormat = format;
            }
        }
        return items.join(u' ');
    }

    static QString RoundTrip(const QString &text)
    {
        QTextDocument document;
        LoadFormattedText(document, text, 300);
        const FormattedTextConversion back = DocumentToFormattedText(document);
        EXPECT_TRUE(back.text.has_value()) << back.error.toStdString();
        return back.text.value_or(QString());
    }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
};

QTextCharFormat FormatAt(const QTextDocument &document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // Position 1 in "xy" puts the cursor at 2, and charFormat() then reports the y.
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
}

TEST_F(RichTextBridgeTest, FormattedTextBecomesDocumentFormats)
{
    using Check = bool (*)(const QTextCharFormat &);
    // The position indexes the document's plain text, where a block end counts as one character:
    // in a//b the b is at 3. Where the check returns true whatever the format, the row is about
    // the blocks.
    const struct {
        const char *text;
        const char *plain;  // blocks joined by '/'
        int position;       // of the character checked
        Check check;
    } cases[] = {
        {"<b>x</b>y", "xy", 0, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }},
        {"<b>x</b>y", "xy", 1, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Normal; }},
        {"a<i>b</i>", "ab", 1, [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {"<u>u</u>", "u", 0, [](const QTextCharFormat &f) { return f.fontUnderline() && !f.fontStrikeOut(); }},
        {"<del>s</del>", "s", 0, [](const QTextCharFormat &f) { return f.fontStrikeOut(); }},
        {"H<sub>2</sub>O", "H2O", 1,
         [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {"m<sup>3</sup>", "m3", 1,
         [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"<font color=red>r</font>", "r", 0,
         [](const QTextCharFormat &f) { return f.foreground().color() == QColor(255, 0, 0); }},
        // Formatted text draws every run in the remembered font.
        {"<font face='Courier New'>c</font>", "c", 0,
         [](const QTextCharFormat &f) { return f.fontFamilies().toStringList().value(0) == "Arial"; }},
        {"a<br>b<br>", "a/b/", 2, [](const QTextCharFormat &) { return true; }},
        {"<p>a</p>b", "a//b", 3, [](const QTextCharFormat &) { return true; }},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        LoadFormattedText(document, QString::fromUtf8(c.text), 300);
        QString plain = document.toPlainText();
        plain.replace(u'\n', u'/');
        EXPECT_EQ(plain, QString::fromUtf8(c.plain)) << c.text;
        EXPECT_TRUE(c.check(FormatAt(document, c.position))) << c.text << " at " << c.position;
        // Loading must leave the document unmodified, or it could not be told from an edit.
        EXPECT_FALSE(document.isModified()) << c.text;
    }
}

TEST_F(RichTextBridgeTest, TextsComeBackDrawingTheSame)
{
    // A text may come back with other tags, such as a span for a font colour, so what is drawn is
    // compared and not the spelling. The samples all end in a break, because the way back adds a
    // closing one where it is missing.
    const char *const texts[] = {
        "<b>x</b><br>",
        "plain<br>",
        "a<i>b</i>c<br>",
        "<u>u</u> <del>d</del><br>",
        "x<sub>2</sub>y<sup>3</sup><br>",
        "<b><i>both</i></b> <b>bold</b><br>",
        "a<font color=\"#0000ff\">blue</font>b<font color=red>red</font><br>",
        "<font face='Courier New'>mono</font> <font face='Times New Roman' color=green>serif</font><br>",
        "line 1<br>line 2<br><br>line 4<br>",
        "<p>first</p>second<br>",
        "1 &lt; 2 &amp; {x} \\ &#8364;<br>",
    };
    for (const char *text : texts) {
        const QString original = QString::fromUtf8(text);
        const QString back = RoundTrip(original);
        EXPECT_EQ(Drawn(back), Drawn(original)) << text << " came back as " << back.toStdString();
        EXPECT_TRUE(back.endsWith(QStringLiteral("<br>"))) << text;
    }
    // Here the spelling itself must survive.
    EXPECT_EQ(RoundTrip(QStringLiteral("<b>x</b><br>")), QStringLiteral("<b>x</b><br>"));
}

TEST_F(RichTextBridgeTest, TypedLineBreaksSurviveTheWayBack)
{
    QTextDocument document;
    LoadFormattedText(document, QStringLiteral("a"), 300);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();  // Enter
    cursor.insertText(QStringLiteral("b"));
    cursor.insertText(QString(QChar::LineSeparator));  // Shift+Enter
    cursor.insertText(QStringLiteral("c"));
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("e"));
    const FormattedTextConversion back = DocumentToFormattedText(document);
    ASSERT_TRUE(back.text.has_value());
    // A new block and a line separator both become a break. The blocks are a, b with c, an empty
    // one, and e; the empty one gives the second of the two breaks after c, and e gets a closing
    // break.
    EXPECT_EQ(*back.text, QStringLiteral("a<br>b<br>c<br><br>e<br>"));
}

TEST_F(RichTextBridgeTest, EditedFormatsBecomeTags)
{
    QTextDocument document;
    LoadFormattedText(document, QStringLiteral("one two"), 300);
    QTextCursor cursor(&document);
    // Positions 4 to 7 are the word "two". mergeCharFormat() changes the two properties set in the
    // format and leaves the rest, so no font span is expected.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(QColor(0, 0, 255));
    cursor.mergeCharFormat(format);
    const FormattedTextConversion back = DocumentToFormattedText(document);
    ASSERT_TRUE(back.text.has_value());
    // The colour span is written outside the bold tag, and the loaded text, which had no break,
    // gains one at the end.
    EXPECT_EQ(*back.text, QStringLiteral("one <span style=\"color:#0000FF\"><b>two</b></span><br>"));
}

TEST_F(RichTextBridgeTest, AFailedConversionKeepsTheOriginalTextAndSaysSo)
{
    // Queues the answer to the one message box that the failed conversion will show.
    ui->reply(mrOk);
    QString text = QStringLiteral("<b>kept</b><br>");
    // The group opened by the first brace is not closed, so the conversion returns an error and no
    // text.
    const FormattedTextConversion failed = ConvertRtfToFormattedText(QStringLiteral("{\\rtf1\\pard a"));
    EXPECT_FALSE(failed.text.has_value());
    EXPECT_FALSE(StoreConvertedText(text, failed));
    EXPECT_EQ(text, QStringLiteral("<b>kept</b><br>"));
    ASSERT_EQ(ui->asked().size(), 1);
    EXPECT_TRUE(ui->asked().front().contains(QStringLiteral("original text is kept")))
        << ui->asked().front().toStdString();
    EXPECT_TRUE(ui->asked().front().contains(failed.error)) << ui->asked().front().toStdString();

    // A closed document converts: its font is the remembered Arial, so no span appears, and the
    // par word becomes the break.
    const FormattedTextConversion good =
        ConvertRtfToFormattedText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0 new\\par}"));
    EXPECT_TRUE(StoreConvertedText(text, good));
    EXPECT_EQ(text, QStringLiteral("new<br>"));
}

TEST_F(RichTextBridgeTest, UnreadableFormattedTextLeavesTheDocumentAlone)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    // The unclosed tag makes loading throw, and the old content must still be there for a caller
    // that catches the exception.
    EXPECT_THROW(LoadFormattedText(document, QStringLiteral("a<b"), 300), Exception);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("before"));
}

}  // namespace
