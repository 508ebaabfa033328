// Reading formatted text into runs and breaks (no measuring: nothing wraps).

#include "resources/hxHtmlUnit.h"

#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "platform/ScreenMetrics.h"
#include "shell/SettingsFacade.h"

#include <QStringList>

#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The three bytes all differ, so a colour with its channels swapped could not pass for the
// default. No colour in the test tables equals it; a run given exactly this colour would show no
// '@' in the description.
constexpr TColor kDefaultColor = 0x123456;

// A parser with a known default formatting and no renderer.
class HtmlParserTest : public ::testing::Test {
protected:
    // The settings home has to exist before the parser, because a new parser takes its default
    // font from the remembered settings. The four fields are then overwritten, so the expected
    // documents do not depend on what those settings hold.
    void SetUp() override
    {
        settings = std::make_unique<TestHome>();
        parser = std::make_unique<THtmlParser>();
        parser->DefaultFontName = QStringLiteral("Arial");
        parser->DefaultFontHeight = -16;
        parser->DefaultFontColor = kDefaultColor;
        parser->DefaultFontStyle = TFontStyles();
    }
    // Only the settings go here. The parser is a member of the fixture and is destroyed later,
    // with the fixture itself.
    void TearDown() override { settings.reset(); }

    std::unique_ptr<TestHome> settings;

    // The document in a compact form: P paragraph break (P/ when it ends a
    // paragraph), B break, S soft break, and runs in quotes followed by their
    // formatting: b i u s (strike-out), _ subscript, ^ superscript, @bbggrr
    // a colour other than the default.
    QString Parse(const QString &html)
    {
        // The width of 1000 has no influence on the result: without a renderer nothing is
        // measured, so no soft breaks arise from it.
        parser->ParseHtml(html, 1000, false);
        return Describe(*parser);
    }

public:
    // Walks the items in document order and joins one word for each with a single blank, so
    // "a<br>b" reads as P 'a' B 'b'. It takes the parser as an argument and changes nothing, which
    // lets a test describe what a failed parse left behind.
    static QString Describe(const THtmlParser &p)
    {
        QStringList items;
        for (const auto &item : p.Doc()) {
            switch (item->ItemType()) {
            case hitPara:
                // The cast is unchecked and relies on the item type: only an item that says
                // hitPara is treated as a TBreakFormat here.
                items << (static_cast<const TBreakFormat &>(*item).IsParEnd() ? QStringLiteral("P/")
                                                                              : QStringLiteral("P"));
                break;
            case hitBreak:
                items << QStringLiteral("B");
                break;
            case hitSoftBreak:
                items << QStringLiteral("S");
                break;
            // The braces give run and style their own scope inside the switch. Marks are appended
            // in a fixed order, b i u s _ ^ and then the colour, so expected strings must use that
            // order however the tags were nested: "<b><i>x" and "<i><b>x" both give 'x'bi.
            case hitChar: {
                QString run = u'\'' + item->Text() + u'\'';
                const TFontStyles style = item->FontStyle;
                if (style.Contains(fsBold))
                    run += u'b';
                if (style.Contains(fsItalic))
                    run += u'i';
                if (style.Contains(fsUnderline))
                    run += u'u';
                if (style.Contains(fsStrikeOut))
                    run += u's';
                if (item->IsSub())
                    run += u'_';
                if (item->IsSuper())
                    run += u'^';
                // A TColor holds red in its lowest byte, so the hexadecimal digits come out as
                // blue, green, red. Pure red is the number ff, padded to 0000ff, and the HTML
                // colour #FF8000 is described as 0080ff.
                if (item->FontColor != kDefaultColor)
                    run += u'@' + QString::number(item->FontColor, 16).rightJustified(6, u'0');
                items << run;
                break;
            }
            }
        }
        return items.join(u' ');
    }

protected:
    std::unique_ptr<THtmlParser> parser;
};

// One row of the parse tables: the source text and the description Describe() must give for it. An
// empty document means no items at all, not even the opening paragraph break.
struct ParseCase {
    const char *html;
    const char *document;
};

// Test names show the text read, in characters a test name can hold.
std::string CaseName(const char *html)
{
    // The name is cut at 40 bytes and loses all punctuation, so different texts can share one.
    // IndexedName adds the index for that reason.
    std::string name;
    // The cast matters for UTF-8 text: bytes above 127 can be negative as plain char, and passing
    // a negative value to isalnum is undefined.
    for (const char *c = html; *c && name.size() < 40; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// GoogleTest finds this overload through the argument's namespace and uses it to print a
// parameter, instead of dumping the bytes of the two pointers. It must stay in the same namespace
// as ParseCase.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << CaseName(c.html);
}

// Works for any case type with an html member, so the parse table and the error table share it.
template <class Case>
std::string IndexedName(const ::testing::TestParamInfo<Case> &info)
{
    // Test names within one instantiation must be unique. "a\r\nb" and "a  b" both become a__b,
    // and only the index tells them apart; the empty text has nothing but its index.
    return std::to_string(info.index) + '_' + CaseName(info.param.html);
}

// Combines the fixture with the parameter interface, so table rows run with the same SetUp and
// Parse() as the single tests. Two instantiations, Cases and BadColours, feed it.
class HtmlParseCases : public HtmlParserTest, public ::testing::WithParamInterface<ParseCase> {};

// Each row gets a fixture of its own and therefore a fresh parser, so no formatting left by one
// row can reach the next.
TEST_P(HtmlParseCases, ReadsTheDocument)
{
    const ParseCase &c = GetParam();
    // The source is added to the failure message because the test name is shortened and has lost
    // its punctuation.
    EXPECT_EQ(Parse(QString::fromUtf8(c.html)), QString::fromUtf8(c.document)) << "html: " << c.html;
}

// The rows fix several rules that are easy to break. References are decoded once, so "&amp;lt;"
// yields the text &lt; and not a '<'. Styles are switches, not counters: in "<b><b>x</b>y</b>" the
// first closing tag already ends bold, leaving 'y' plain. An unknown tag vanishes without
// splitting the run, so "x<q>y" inside bold is one run 'xy'. "<br/>" counts as unknown because its
// name reads as "br/", while "<br />" and "</br>" both break the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlParseCases,
    ::testing::Values(
        // Blanks and line ends of the source.
        ParseCase{"a\r\nb", "P 'ab'"}, ParseCase{"a  b", "P 'a b'"}, ParseCase{"a <b> b</b>", "P 'a ' ' b'b"},
        // Character references.
        ParseCase{"&amp;lt;", "P '&lt;'"}, ParseCase{"&#65;&#x41;&#X41;", "P 'AAA'"},
        ParseCase{"&LT;&nbsp;&euro;&trade;&frac12;", "P '<\u00a0\u20ac\u2122\u00bd'"}, ParseCase{"&zz;", ""},
        ParseCase{"& x", "P '& x'"}, ParseCase{"&toolongname;", "P '&toolongname;'"}, ParseCase{"&a;", "P 'a;'"},
        ParseCase{"&#x1F600;", "P '&#x1F600;'"},
        // Tags.
        ParseCase{"<b>x<q>y</b>", "P 'xy'b"},
        ParseCase{"<B>b</B><EM>i</EM><ins>u</ins><del>s</del>", "P 'b'b 'i'i 'u'u 's's"},
        ParseCase{"<b><i>x</b>y</i>", "P 'x'bi 'y'i"}, ParseCase{"<b><b>x</b>y</b>", "P 'x'b 'y'"},
        ParseCase{"H<sub>2</sub>O x<sup>2</sup>", "P 'H' '2'_ 'O x' '2'^"}, ParseCase{"<br/>", ""},
        ParseCase{"a<br/>b", "P 'ab'"}, ParseCase{"<br />", "P B"}, ParseCase{"a<br>b</br>", "P 'a' B 'b' B"},
        ParseCase{"<p>a</p><p>b</p>", "P 'a' P 'b' P/"}, ParseCase{"<div>a</div>b", "P 'a' P/ 'b'"}, ParseCase{"", ""},
        ParseCase{"<b></b>", ""}, ParseCase{"<html><head>t</head><body><b>x</b></body></html>", "P 't' 'x'b"},
        ParseCase{"<head><b>x</b></head>", "P 'x'"},
        // Font stack.
        ParseCase{"<span color=red>x</font>y", "P 'x'@0000ff 'y'"},
        ParseCase{"<font color=red>r<font color=blue>b</font>r</font>d", "P 'r'@0000ff 'b'@ff0000 'r'@0000ff 'd'"},
        ParseCase{"<font color=red><b>x</font>y", "P 'x'b@0000ff 'y'"},
        // Colours.
        ParseCase{"<font color='#FF8000'>c</font>", "P 'c'@0080ff"},
        ParseCase{"<font color=\"lavenderblush\">c</font>", "P 'c'@f5f0ff"},
        ParseCase{"<span style='font-family:Arial; color:#00ff00'>c</span>", "P 'c'@00ff00"},
        ParseCase{"<span style=\"color:rgb(1,2,3)\">c</span>", "P 'c'@030201"},
        ParseCase{"<span style=\"color:rgb(1,2)\">c</span>", "P 'c'"},
        ParseCase{"<font face=Arial size=3 color=red>c</font>", "P 'c'@0000ff"},
        // An unknown attribute swallows the rest unless a ':' follows.
        ParseCase{"<font class=x color=red>c</font>", "P 'c'"}, ParseCase{"<p align=center>c</p>", "P 'c' P/"}),
    IndexedName<ParseCase>);

// Colours the platform cannot read never make a text undrawable: blanks are
// accepted after the commas of rgb(), and an unknown colour keeps the colour
// in force.
INSTANTIATE_TEST_SUITE_P(
    BadColours, HtmlParseCases,
    ::testing::Values(ParseCase{"<span style=\"color: rgb(1, 2, 3)\">c</span>", "P 'c'@030201"},
                      ParseCase{"<font color='rgb( 10 , 20 , 30 )'>c</font>", "P 'c'@1e140a"},
                      ParseCase{"<font color=nosuchcolour>c</font>", "P 'c'"},
                      ParseCase{"<font color=blue><font color=bluish>c</font></font>", "P 'c'@ff0000"},
                      ParseCase{"<font color=red><font color='#12345z'>c</font></font>", "P 'c'@0000ff"},
                      ParseCase{"<font color=red><font color='rgb(1,,3)'>c</font></font>", "P 'c'@0000ff"}),
    IndexedName<ParseCase>);

// One row of the error table: a source that must fail and the complete message expected, compared
// for equality and not as a fragment.
struct ErrorCase {
    const char *html;
    const char *message;
};

void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << CaseName(c.html);
}

// Kept apart from HtmlParseCases because its parameter has another type and its test expects the
// parser to throw.
class HtmlParseErrors : public HtmlParserTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(HtmlParseErrors, RaisesWithItsMessage)
{
    const ErrorCase &c = GetParam();
    // The handler takes the common base class since only the message matters here; the exact class
    // is checked in ErrorsAreParserErrorsAndKeepTheRunsReadSoFar. Reaching FAIL() means the text
    // parsed without an error, and an exception of an unrelated type escapes the handler and is
    // reported by GoogleTest.
    try {
        parser->ParseHtml(QString::fromUtf8(c.html), 1000, false);
        FAIL() << "no error for " << c.html;
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QString::fromUtf8(c.message)) << c.html;
    }
}

// Paragraph tags use the font stack too: in "<p>a</p></p>" the first closing tag takes off what
// "<p>" put on, and the second finds nothing left. The last two rows have only blanks between the
// '=' and the closing bracket, so there is no value to read.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlParseErrors,
                         ::testing::Values(ErrorCase{"a<b", "Missing '>' to close tag"},
                                           ErrorCase{"</span>", "Font Stack underflow error"},
                                           ErrorCase{"<p>a</p></p>", "Font Stack underflow error"},
                                           ErrorCase{"<font color=   >x</font>", "Parsing error for end of string"},
                                           ErrorCase{"<span style=   >", "Parsing error for end of string"}),
                         IndexedName<ErrorCase>);

TEST_F(HtmlParserTest, ErrorsAreParserErrorsAndKeepTheRunsReadSoFar)
{
    EXPECT_THROW(parser->ParseHtml(QStringLiteral("</span>"), 100, false), EParserError);
    // "</b>" completes the run 'ab', which is kept. "cd" is still being gathered when the unclosed
    // "<x" raises, so it never becomes a run and is missing from the description below.
    EXPECT_THROW(parser->ParseHtml(QStringLiteral("<b>ab</b>cd<x"), 100, false), EParserError);
    // No leading break is added and no layout is done after an error.
    EXPECT_EQ(Describe(*parser), QStringLiteral("'ab'b"));
    // The parser is usable again.
    EXPECT_EQ(Parse(QStringLiteral("ok")), QStringLiteral("P 'ok'"));
}

TEST_F(HtmlParserTest, ANumericReferenceThatIsNotANumberRaises)
{
    // Compare the parse table: an unknown name such as "&zz;" is silently dropped, but a malformed
    // number is an error, and it arrives as a conversion error and not with one of the parser's
    // own messages.
    EXPECT_THROW(parser->ParseHtml(QStringLiteral("&#zz;"), 100, false), EConvertError);
}

TEST_F(HtmlParserTest, BreaksTakeTheirAlignment)
{
    // The value has to differ from 0, otherwise the parser's alignment could not be told from that
    // of the other breaks.
    parser->Alignment = 2;
    parser->ParseHtml(QStringLiteral("a<br>b<p>c</p>"), 100, false);
    const TDoc &doc = parser->Doc();
    // This must stop the test on a mismatch: the casts below pick items 0, 2 and 4 by position and
    // are valid only if those are breaks.
    ASSERT_EQ(Describe(*parser), QStringLiteral("P 'a' B 'b' P 'c' P/"));
    // The opening break, added at the end, takes the parser's alignment; a br
    // takes the last break's (none yet: 0); paragraph breaks are left aligned.
    EXPECT_EQ(static_cast<const TBreakFormat &>(*doc[0]).Alignment(), 2);
    EXPECT_EQ(static_cast<const TBreakFormat &>(*doc[2]).Alignment(), 0);
    EXPECT_EQ(static_cast<const TBreakFormat &>(*doc[4]).Alignment(), 0);
}

TEST_F(HtmlParserTest, StartsWithTheRememberedTextFont)
{
    // The font and the resolution are set before the parser is built, because it reads them when
    // constructed. The fixture's own parser would not do, as it was made earlier, in SetUp.
    SetDefaultFont(QStringLiteral("Verdana"), 15, clRed, TFontStyles{fsBold});
    ScreenMetrics::setScreenPpi(120);
    THtmlParser fresh;
    EXPECT_EQ(fresh.DefaultFontName, QStringLiteral("Verdana"));
    // There are 72 points to the inch, so 15 * 120 / 72 = 25. The sign is negative because the
    // height is that of the characters, not of the whole cell.
    EXPECT_EQ(fresh.DefaultFontHeight, -25);  // 15 points at 120 pixels per inch
    EXPECT_EQ(fresh.DefaultFontColor, clRed);
    EXPECT_EQ(fresh.DefaultFontStyle, TFontStyles{fsBold});
    EXPECT_EQ(fresh.DefaultFontBgColor, clNone);
}

TEST_F(HtmlParserTest, RunsCarryTheDefaultFontForDrawingAndMeasuring)
{
    parser->DefaultFontStyle = TFontStyles{fsItalic};
    parser->ParseHtml(QStringLiteral("<b>x</b>"), 100, false);
    // Item 0 is the opening paragraph break, so the first run is item 1.
    const TStrFormat &run = *parser->Doc()[1];
    EXPECT_EQ(run.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(run.fFontRef, QStringLiteral("Arial"));
    EXPECT_EQ(run.FontHeight, -16);
    EXPECT_EQ(run.FontBgColor, clNone);
    // The tag adds bold to the default italic; it does not replace the default style.
    EXPECT_EQ(run.FontStyle, (TFontStyles{fsItalic, fsBold}));
}

TEST_F(HtmlParserTest, WithoutARendererNothingIsMeasuredOrWrapped)
{
    // With a width of 1 any measured text would have to wrap, so a single unbroken run and a size
    // of zero show that layout was skipped.
    parser->ParseHtml(QStringLiteral("a long line of text"), 1, true);
    EXPECT_EQ(Describe(*parser), QStringLiteral("P 'a long line of text'"));
    EXPECT_EQ(parser->TextSize().cx, 0);
    EXPECT_EQ(parser->TextSize().cy, 0);
}

// ---------------------------------------------------------------------------
// Plain text made safe
// ---------------------------------------------------------------------------
TEST(EscapeForeignTags, EscapesWhatTheSubsetDoesNotKnow)
{
    // A pair of brackets is kept only when the text between them starts with a known tag name;
    // otherwise both are escaped. In "a<b>c<x>d>" the "<b>" stays, "<x>" is unknown and loses both
    // brackets, and the last '>' closes nothing, so it is escaped as well.
    const struct {
        const char *text;
        const char *escaped;
    } cases[] = {
        {"a<b>c<x>d>", "a<b>c&lt;x&gt;d&gt;"},
        {"x < 5", "x &lt; 5"},
        {"<br/>", "&lt;br/&gt;"},
        {"<br />", "<br />"},
        {"</B>", "</B>"},
        {"<font color=red>", "<font color=red>"},
        {"if a<b and c>d", "if a<b and c>d"},  // names the tag b
        {"if a<bc and d>e", "if a&lt;bc and d&gt;e"},
        {"<>", "&lt;&gt;"},
        // A '<' inside an unknown tag cannot open a tag that never closes.
        {"a<<b>", "a&lt;&lt;b&gt;"},
        {"1<2<3>", "1&lt;2&lt;3&gt;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeForeignTags(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
}

TEST_F(HtmlParserTest, TextMadeSafeAlwaysParses)
{
    // Unescaped, "a<b" raises the missing '>' error listed in the error table. The other texts mix
    // stray, doubled and unclosed brackets in the same spirit.
    for (const char *text : {"a<<b>", "<x<y<z", "x<5>3<", "<<<>>>", "a<b"})
        EXPECT_NO_THROW(parser->ParseHtml(EscapeForeignTags(QString::fromUtf8(text)), 100, false)) << text;
    // Escaping and parsing cancel out: the brackets become references, the parser decodes them,
    // and the reader sees the original text as one plain run.
    EXPECT_EQ(Parse(EscapeForeignTags(QStringLiteral("1<2<3>"))), QStringLiteral("P '1<2<3>'"));
}

TEST(IsKnownTag, TakesTheNameUpToWhiteSpaceOrTheClosingBracket)
{
    // The argument includes its brackets. A slash after the opening bracket is skipped and case is
    // ignored, but the name must match as a whole: "<bold>" is not taken for b, "<br/>" gives the
    // name "br/", and "< b>" gives an empty one.
    EXPECT_TRUE(IsKnownTag(QStringLiteral("<b>")));
    EXPECT_TRUE(IsKnownTag(QStringLiteral("</STRONG>")));
    EXPECT_TRUE(IsKnownTag(QStringLiteral("<span style='x'>")));
    EXPECT_TRUE(IsKnownTag(QStringLiteral("<br\t/>")));
    EXPECT_FALSE(IsKnownTag(QStringLiteral("<br/>")));
    EXPECT_FALSE(IsKnownTag(QStringLiteral("<bold>")));
    EXPECT_FALSE(IsKnownTag(QStringLiteral("< b>")));
}

}  // namespace
