// Formatted text written as RTF.

#include "resources/hxHtmlUnit.h"

#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "platform/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace {

class HtmlRichTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As in the parser tests, the settings come first because the parser reads its default
        // font from them. Black is set explicitly since the colour decides whether a colour table
        // is written.
        settings = std::make_unique<TestHome>();
        parser = std::make_unique<THtmlParser>();
        parser->DefaultFontName = QStringLiteral("Arial");
        parser->DefaultFontHeight = -16;
        parser->DefaultFontColor = clBlack;
    }
    void TearDown() override { settings.reset(); }

    std::unique_ptr<TestHome> settings;

    // RichText() writes the document of the last ParseHtml(), so the order is fixed. The width of
    // 0 is harmless without a renderer.
    QString Rtf(const QString &html)
    {
        parser->ParseHtml(html, 0, false);
        return parser->RichText();
    }

    std::unique_ptr<THtmlParser> parser;
};

// The part shared by the expected texts: the RTF prologue and a font table whose only entry is
// Arial.
const QString kArialHeader = QStringLiteral("{\\rtf1\\fbidis\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}");

TEST_F(HtmlRichTextTest, BoldTextInBlackHasNoColourTable)
{
    // Sixteen pixels at 96 pixels per inch are 12 points, and \fs counts half points, hence \fs24.
    EXPECT_EQ(Rtf(QStringLiteral("<b>Hi</b><br>")),
              kArialHeader + QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs24\\b\\f0 Hi\\b0 \\par }"));
}

TEST_F(HtmlRichTextTest, ColoursAreListedNewestFirst)
{
    // Red was met last and becomes entry 1, black entry 2, so 'a' is written with \cf2 and 'b'
    // with \cf1. The empty entry before the first semicolon is colour 0.
    EXPECT_EQ(Rtf(QStringLiteral("a<font color=\"#FF0000\">b</font><br>")),
              kArialHeader +
                  QStringLiteral("\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\r\n"
                                 "\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs24\\cf2 \\f0 a\\cf1 b\\cf2 \\par }"));
}

TEST_F(HtmlRichTextTest, EmptyDocumentHasArialAtElevenPoints)
{
    // Without runs there is nothing to carry the font name, so Verdana must not appear. \fs22 is
    // 11 points.
    parser->DefaultFontName = QStringLiteral("Verdana");
    EXPECT_EQ(Rtf(QString()), kArialHeader + QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs22}"));
}

TEST_F(HtmlRichTextTest, ParagraphsAreTwoParControlWords)
{
    EXPECT_EQ(Rtf(QStringLiteral("<p>a</p><p>b</p>")),
              kArialHeader + QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs24a\\par \\par b\\par \\par }"));
}

TEST_F(HtmlRichTextTest, TextIsEscapedAndWideCharactersAreUnicodeControlWords)
{
    EXPECT_EQ(Rtf(QStringLiteral("\\{x}\u00e9\u20ac")),
              kArialHeader +
                  QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs24\\f0 \\\\\\{x\\}\u00e9\\u8364?}"));
}

TEST_F(HtmlRichTextTest, StylesScriptsAndFontsChangeOnlyWhereTheyDiffer)
{
    parser->ParseHtml(QStringLiteral("<i><u>a</u></i><del>b</del>c<sub>2</sub><sup>3</sup>"), 0, false);
    // Only the part after \fs24 is compared, which leaves out the prologue. Subscript changes
    // directly to superscript, with no control word to end the first.
    EXPECT_EQ(parser->RichText().section(QStringLiteral("\\fs24"), 1),
              QStringLiteral("\\i\\ul\\f0 a\\i0\\ulnone\\strike b\\strike0 c\\sub 2\\super 3}"));
}

TEST_F(HtmlRichTextTest, SizeFollowsTheScreenResolution)
{
    ScreenMetrics::setScreenPpi(144);
    parser->DefaultFontHeight = -30;  // 15 points at 144 pixels per inch
    // Fifteen points are 30 half points. Taken at 96 pixels per inch, the same height would be
    // 22.5 points and give \fs45.
    EXPECT_TRUE(Rtf(QStringLiteral("x")).endsWith(QStringLiteral("\\fs30\\f0 x}")));
}

}  // namespace
