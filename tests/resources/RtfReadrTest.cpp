// RTF read back into formatted text.

#include "resources/RtfReadr.h"

#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "shell/SettingsFacade.h"
#include "support/ScriptedUiServices.h"
#include "resources/hxHtmlUnit.h"

#include <gtest/gtest.h>

namespace {

// Fixture for TRtfToHtml. The converter writes spans for fonts and colours that differ from the
// remembered ones, so the home and the remembered Arial in black are part of the expected results.
class RtfReadrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<TestHome>();
        RememberFont(QStringLiteral("Arial"), clBlack);
    }
    void TearDown() override { settings.reset(); }

    std::unique_ptr<TestHome> settings;

    static void RememberFont(const QString &name, TColor color) { SetDefaultFont(name, 12, color, TFontStyles()); }

    static QString Html(const QString &rtf)
    {
        TRtfToHtml converter;
        converter.SetRtf(rtf);
        const std::optional<QString> html = converter.TryHtml();
        EXPECT_TRUE(html.has_value()) << converter.ErrorMessage().toStdString();
        // A text that no test expects, so a failure cannot pass as the empty text that some
        // documents rightly give.
        return html.value_or(QStringLiteral("<failed>"));
    }

    static QString Error(const QString &rtf)
    {
        TRtfToHtml converter;
        converter.SetRtf(rtf);
        EXPECT_FALSE(converter.TryHtml().has_value());
        EXPECT_TRUE(converter.Failed());
        return converter.ErrorMessage();
    }
};

const char *const kArialTable = "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}";

// Wraps a body in a complete document with Arial as font 0, so the body must keep its own braces
// balanced unless the test wants an error.
QString Doc(const char *body)
{
    return QStringLiteral("{\\rtf1\\ansi") + QString::fromUtf8(kArialTable) + QString::fromUtf8(body) + u'}';
}

TEST_F(RtfReadrTest, ConvertsTheGoldenDocuments)
{
    // The number in u-3913 is a signed 16-bit value: 65536 - 3913 = 61623, which is F0B7 in
    // hexadecimal. The question mark after a u word is its replacement character and is dropped.
    // The bin3 word passes over the three characters {}x, so their braces do not count as groups.
    const struct {
        QString rtf;
        const char *html;
    } cases[] = {
        {QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard\\f0 a\\b b\\b0 c\\par}"),
         "a<b>b</b>c<br>"},
        // No special control word: nothing is written.
        {QStringLiteral("{\\rtf1\\ansi\\f0 hello\\par}"), ""},
        {Doc("\\pard \\u8364?x"), "\u20acx"},
        {Doc("\\pard \\u-3913?"), "\uf0b7"},
        {Doc("\\pard a\\tab b"), "a&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {Doc("\\pard \\\\\\{\\}"), "\\{}"},
        {Doc("\\pard \\ldblquote q\\rdblquote <&>"), "\"q\"&lt;&amp;&gt;"},
        {QStringLiteral("{\\*\\generator Riched20}"), ""},
        {Doc("\\pard{\\info Title}"), "Title"},
        {Doc("\\pard{\\*\\info Title}x"), "x"},
        // Closing bold while a later italic is open writes the italic again.
        {Doc("\\pard\\b a\\i b\\b0 c"), "<b>a<i>b</b><i>c</i>"},
        {Doc("\\pard\\ul u\\ulnone\\strike s\\strike0\\sub 2\\nosupersub\\super 3\\plain x"),
         "<u>u</u><del>s</del><sub>2</sub><sup>3</sup>x"},
        // Groups restore the character properties.
        {Doc("\\pard a{\\b b}c"), "a<b>b</b>c"},
        // Binary data is passed over.
        {Doc("\\pard{\\*\\pict\\bin3 {}x}y"), "y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Html(c.rtf), QString::fromUtf8(c.html)) << c.rtf.toStdString();
}

TEST_F(RtfReadrTest, HexadecimalBytesGoThroughTheCodePageOfTheFont)
{
    // The same byte E9 is read through three character sets: 204 is Cyrillic and gives U+0439,
    // while the symbol set and the Western set give U+00E9. In the Western set byte 80 is the euro
    // sign.
    const QString cyrillic = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset204 Arial Cyr;}}\\pard\\f0 \\'e9}");
    const QString symbol = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset2 Symbol;}}\\pard\\f0 \\'e9}");
    const QString western = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard\\f0 \\'80\\'e9}");
    EXPECT_EQ(Html(cyrillic), QStringLiteral("\u0439"));
    EXPECT_EQ(Html(symbol), QStringLiteral("\u00e9"));
    EXPECT_EQ(Html(western), QStringLiteral("\u20ac\u00e9"));
}

TEST_F(RtfReadrTest, DoubleByteCharactersAreReadFromTheirTwoBytes)
{
    // Bytes 82 and A0 arrive as two escapes but form one Shift-JIS character, U+3042. The x after
    // them shows that the pair ends there.
    const QString japanese =
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\pard\\f0 \\'82\\'a0x}");
    EXPECT_EQ(Html(japanese), QStringLiteral("\u3042x"));
}

TEST_F(RtfReadrTest, AUnicodeCharacterPassesOverAHexadecimalReplacement)
{
    // 1081 is 0439 in hexadecimal, the letter that byte E9 also gives here, so reading the
    // replacement as text would yield three letters instead of two. The second u word is followed
    // by par, which is not taken as a replacement and still breaks the line.
    const QString rtf =
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset204 Arial Cyr;}}\\pard\\f0 \\u1081\\'e9\\u1081\\par}");
    EXPECT_EQ(Html(rtf), QStringLiteral("\u0439\u0439<br>"));
}

TEST_F(RtfReadrTest, FontsAndColoursBecomeSpans)
{
    // The colour table starts with an empty entry 0, so cf1 is red and cf2 black. Going back to
    // cf2 or to f0 closes the open span.
    const QString rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier New;}}"
                                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"
                                       "\\pard\\cf2 a\\cf1 b\\cf2 c\\f1 d\\f0 e}");
    // The remembered black is entry 2: black text needs no span.
    EXPECT_EQ(Html(rtf), QStringLiteral("a<span style=\"color:#FF0000\">b</span>c"
                                        "<span style=\"font-family:'Courier New'\">d</span>e"));
}

TEST_F(RtfReadrTest, TheRememberedColourIsFoundWhateverTheCaseOfItsDigits)
{
    // Replaces the black set by SetUp, so now the red entry 2 needs no span and blue does.
    RememberFont(QStringLiteral("Arial"), clRed);
    const QString rtf = QStringLiteral(
        "{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
        "\\pard\\cf2 r\\cf1 b}");
    EXPECT_EQ(Html(rtf), QStringLiteral("r<span style=\"color:#0000FF\">b</span>"));
}

TEST_F(RtfReadrTest, OwnRichTextComesBackAsTheSameText)
{
    // A text written as RTF refers to colour 1 even when it has no colour
    // table; the colour it cannot find is the base colour.
    for (const char *html : {"<b>x</b><br>", "a<i>b</i>c<br>", "<u>u</u> <del>d</del><br>x<sub>2</sub><br>"}) {
        // The parser gets the font name and colour remembered in SetUp, so the RTF it writes needs
        // no span on the way back.
        THtmlParser parser;
        parser.DefaultFontName = QStringLiteral("Arial");
        parser.DefaultFontHeight = -16;
        parser.DefaultFontColor = clBlack;
        parser.ParseHtml(QString::fromUtf8(html), 0, false);
        EXPECT_EQ(Html(parser.RichText()), QString::fromUtf8(html));
    }
}

TEST_F(RtfReadrTest, ColouredRichTextKeepsItsColours)
{
    THtmlParser parser;
    parser.DefaultFontName = QStringLiteral("Arial");
    parser.DefaultFontHeight = -16;
    parser.DefaultFontColor = clBlack;
    parser.ParseHtml(QStringLiteral("a<font color=\"#0000ff\">b</font>c<br>"), 0, false);
    EXPECT_EQ(Html(parser.RichText()), QStringLiteral("a<span style=\"color:#0000FF\">b</span>c<br>"));
}

TEST_F(RtfReadrTest, UnreadableRtfIsAFailureNotAnEmptyText)
{
    // Doc() adds its own closing brace, so the one in the body ends the document and the last has
    // no group to close.
    EXPECT_EQ(Error(Doc("\\pard a}")), QStringLiteral("Unmatched '}'"));
    EXPECT_EQ(Error(QStringLiteral("{\\rtf1\\pard a")), QStringLiteral("RTF ended during an open group."));
    EXPECT_EQ(Error(QStringLiteral("{\\rtf1\\pard\\")), QStringLiteral("End of stream reached while reading RTF"));
    EXPECT_EQ(Error(Doc("\\pard\\'zz")), QStringLiteral("Invalid hex character 'z' found in data."));
    EXPECT_EQ(Error(Doc("\\pard\\b99999999999 x")), QStringLiteral("Invalid parameter \\b99999999999"));
    // So many open groups must hit the nesting limit; the message is this one and not the one for
    // a group still open at the end.
    EXPECT_EQ(Error(QString(100000, u'{')), QStringLiteral("RTF groups nested too deeply."));

    // An RTF without text is an empty text, not a failure.
    TRtfToHtml converter;
    converter.SetRtf(QStringLiteral("{\\rtf1 }"));
    ASSERT_TRUE(converter.TryHtml().has_value());
    EXPECT_TRUE(converter.TryHtml()->isEmpty());
    EXPECT_FALSE(converter.Failed());
}

TEST_F(RtfReadrTest, HtmlShowsTheErrorBoxAndReportsTheFailure)
{
    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    // The answer is queued before Html() opens the box. Unlike TryHtml(), Html() shows the failure
    // itself and returns an empty text.
    ui.reply(mrOk);
    TRtfToHtml converter;
    converter.SetRtf(Doc("\\pard a}"));
    EXPECT_TRUE(converter.Html().isEmpty());
    EXPECT_TRUE(converter.Failed());
    ASSERT_EQ(ui.requests().size(), 1u);
    const auto &request = std::get<MessageRequest>(ui.requests()[0]);
    EXPECT_EQ(request.kind, MessageKind::Error);
    EXPECT_EQ(request.text, QStringLiteral("Error parsing RTF: Unmatched '}'"));

    // The same converter is used again: a new text must clear the earlier failure.
    converter.SetRtf(Doc("\\pard b"));
    EXPECT_EQ(converter.Html(), QStringLiteral("b"));
    EXPECT_FALSE(converter.Failed());
}

TEST_F(RtfReadrTest, ReadingTwiceGivesTheSameText)
{
    TRtfToHtml converter;
    // Bold is not switched off in the text, so its tag is closed at the end; state left over from
    // the first reading would show in the second result.
    converter.SetRtf(Doc("\\pard\\b a{\\i b}"));
    const QString first = converter.Html();
    EXPECT_EQ(converter.Html(), first);
    EXPECT_EQ(first, QStringLiteral("<b>a<i>b</i></b>"));
}

}  // namespace
