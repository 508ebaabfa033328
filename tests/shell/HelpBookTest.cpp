// The pages of a help folder: titles, the contents as the contents page lays
// them out, and the search.

#include "shell/HelpBook.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Title and body go in unescaped, so the callers can pass markup and entities.
QByteArray Page(const char *title, const char *body)
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// A small help folder of our own: a contents page with two sections, and
// pages whose titles and texts the search tells apart.
class HelpBookTest : public ::testing::Test {
protected:
    HelpBookTest()
    {
        // The links are chosen for the contents test: one before the first heading, one with a "#"
        // part, one to another site and one to a page that is never written.
        write("index.htm", Page("Contents", "<p>Intro <a href=\"curves.htm\">Curves</a></p>"
                                            "<h2>Columns</h2><ul><li><a href=\"curves.htm\">Curve column</a></li>"
                                            "<li><a href=\"bars.htm#scale\">Bar graphs</a></li>"
                                            "<li><a href=\"https://example.org/x.htm\">Outside</a></li>"
                                            "<li><a href=\"gone.htm\">No such page</a></li></ul>"
                                            "<h2>Data</h2><ul><li><a href=\"grid.htm\">Grid</a></li></ul>"));
        write("curves.htm", Page("Curve column", "<p>Draws point data with a <b>scale</b>.</p>"));
        write("bars.htm", Page("Bar graph column", "<p>Bars of interval data. Scale and grid.</p>"));
        write("grid.htm", Page("The grid", "<p>Cells &amp; rows of the data editor; a curve scale here too.</p>"));
        write("untitled.htm", "<p>A page without a title.</p>");
        write("notes.txt", "not a page");
    }

    // A failing ASSERT leaves the function with a plain return, which a constructor doesn't allow
    // in GoogleTest; hence the void helper.
    void write(const char *name, const QByteArray &content)
    {
        ASSERT_TRUE(WriteTestFile(dir.filePath(QLatin1String(name)), content));
    }

    // Keeps the order of the hits, so a comparison checks the ranking as well as the selection.
    QStringList topicsFound(const THelpBook &book, const char *query)
    {
        QStringList topics;
        for (const THelpPage *page : book.Search(QLatin1String(query)))
            topics << page->topic;
        return topics;
    }

    QTemporaryDir dir;
};

TEST_F(HelpBookTest, PagesAreReadWithTheirTitlesAndTexts)
{
    const THelpBook book(dir.path());
    QStringList topics;
    for (const THelpPage &page : book.Pages())
        topics << page.topic;
    // The order follows the titles, not the topics: "Contents" sorts before "Curve column", so
    // index comes before curves.
    EXPECT_EQ(topics, (QStringList{"bars", "index", "curves", "grid", "untitled"})) << "by title, .htm files only";
    ASSERT_NE(book.Find(QStringLiteral("grid")), nullptr);
    EXPECT_EQ(book.Find(QStringLiteral("grid"))->title, QStringLiteral("The grid"));
    // The file holds "&amp;", so the text must have been decoded before it is stored.
    EXPECT_TRUE(book.Find(QStringLiteral("grid"))->text.contains(QStringLiteral("Cells & rows")));
    EXPECT_EQ(book.Find(QStringLiteral("untitled"))->title, QStringLiteral("untitled")) << "no title: the topic";
    EXPECT_EQ(book.Find(QStringLiteral("Grid")), nullptr) << "topics are file names";
}

TEST_F(HelpBookTest, ContentsFollowTheContentsPage)
{
    const THelpBook book(dir.path());
    // A reference into the book, so the book has to outlive it.
    const std::vector<THelpSection> &contents = book.Contents();
    ASSERT_EQ(contents.size(), 2u) << "the links of the introduction are no section";
    EXPECT_EQ(contents[0].heading, QStringLiteral("Columns"));
    // The link "bars.htm#scale" counts as the page bars; the part after "#" is dropped.
    EXPECT_EQ(contents[0].topics, (QStringList{"curves", "bars"})) << "no outside links, no missing pages";
    EXPECT_EQ(contents[1].heading, QStringLiteral("Data"));
    EXPECT_EQ(contents[1].topics, QStringList{"grid"});
}

TEST_F(HelpBookTest, AFolderWithoutContentsPageHasPagesOnly)
{
    QTemporaryDir other;
    ASSERT_TRUE(WriteTestFile(other.filePath(QStringLiteral("a.htm")), Page("A", "<p>a</p>")));
    const THelpBook book(other.path());
    EXPECT_EQ(book.Pages().size(), 1u);
    EXPECT_TRUE(book.Contents().empty());
    // A folder that doesn't exist gives an empty book, so a caller needs no check beforehand.
    EXPECT_TRUE(THelpBook(other.filePath(QStringLiteral("missing"))).Pages().empty());
}

TEST_F(HelpBookTest, SearchFindsPagesHoldingEveryWordTitlesFirst)
{
    const THelpBook book(dir.path());
    const struct {
        const char *query;
        QStringList topics;
    } cases[] = {
        {"scale", {"bars", "curves", "grid"}},
        {"CURVE", {"curves", "index", "grid"}},  // the title hit first, then by title
        {"curve scale", {"curves", "grid"}},
        {"  grid   interval ", {"bars"}},
        {"cells rows", {"grid"}},
        {"lithology", {}},
        {"   ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(topicsFound(book, c.query), c.topics) << c.query;
}

TEST(HelpPageTopicTest, TopicOfAnAddress)
{
    // The folder, the part after "#" and the extension .htm in either case are removed. Another
    // extension stays, so "notes.txt" can't be taken for a page named notes.
    const struct {
        const char *address, *topic;
    } cases[] = {
        {"/usr/share/quendal8/help/log_view_export.htm", "log_view_export"},
        {"/h/Designer.htm#Columns", "Designer"},
        {"index.HTM", "index"},
        {"notes.txt", "notes.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpPageTopic(QLatin1String(c.address)), QLatin1String(c.topic)) << c.address;
}

}  // namespace
