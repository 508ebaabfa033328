/*
 * Checks XmlChildStream, which hands out the children of an XML root one at a time, against
 * XmlDoc, which reads the same file at once. A typical test writes bytes to a temporary file,
 * turns the children from both readers into strings and compares them, or compares the messages of
 * the exceptions thrown, repeating the stream's run over several chunk sizes. Later tests feed the
 * stream from a device that gives a few bytes per read. The stream is pulled: next() is called
 * until it gives a false element, and enterChildrenNamed() comes before the first such call.
 */
#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/XmlChildStream.h"
#include "platform/XmlDoc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Read in pieces of a few bytes, the stream must cut every token at every
// place; the default reads most test files at once.
const qsizetype ChunkSizes[] = {1, 2, 3, 7, 64, XmlChildStream::DefaultChunkSize};

// Holds what the tests share: a folder for the input files and helpers that reduce both readers'
// results to plain strings, so that a mismatch prints readably. Googletest builds a new fixture
// for each test, so files and the counter are not carried over.
class XmlChildStreamTest : public ::testing::Test {
protected:
    // Returns the path of a new file holding exactly these bytes. The QFile closes, and so
    // flushes, as it leaves scope, before a caller can open the path. The open is checked with
    // EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    QString write(const QByteArray &bytes)
    {
        // The counter goes up first, so the files are doc1.xml, doc2.xml and so on, and a document
        // written in a loop does not replace an earlier one.
        const QString path = m_folder.filePath(QStringLiteral("doc%1.xml").arg(++m_count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Serialises the element with its whole subtree. The raw format adds no indentation or line
    // breaks, so whitespace that differs between two results comes from the parsed content and not
    // from the printing.
    static std::string printed(XmlElement element)
    {
        std::ostringstream out;
        element.node().print(out, "", pugi::format_raw);
        return out.str();
    }

    // Every child as the whole document reads it.
    static std::vector<std::string> childrenOfWhole(const QString &path)
    {
        std::vector<std::string> children;
        // pugixml nodes are handles into their document, so the children are turned into strings
        // while doc is still alive.
        const XmlDoc doc = XmlDoc::fromFile(path);
        for (XmlElement child : doc.root().children())
            children.push_back(printed(child));
        return children;
    }

    // Pulls the stream dry and prints each child before asking for the next one. Exceptions from
    // the constructor or from next() pass through, which lets errorOf() wrap this call.
    static std::vector<std::string> childrenOfStream(const QString &path, qsizetype chunkSize)
    {
        std::vector<std::string> children;
        XmlChildStream stream(path, chunkSize);
        for (XmlElement child = stream.next(); child; child = stream.next())
            children.push_back(printed(child));
        // The loop has already used up the first false element, so this asks once more past the
        // end.
        EXPECT_FALSE(stream.next()) << "the end stays the end";
        return children;
    }

    // Turns a failure into a value that can be compared: the message of an Exception, or a fixed
    // text when nothing was thrown. An exception of another type is not caught here and fails the
    // test.
    static QString errorOf(const std::function<void()> &read)
    {
        try {
            read();
        } catch (const Exception &error) {
            return error.Message();
        }
        return QStringLiteral("(no error)");
    }

    // Removes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir m_folder;
    int m_count = 0;
};

TEST_F(XmlChildStreamTest, HandsOutTheChildrenTheWholeDocumentHas)
{
    // Each part tempts a scan that looks only for brackets: a quoted "/>" does not end its tag, an
    // item nests inside another item, and the first CDATA section holds "</rows>". The text "]]>"
    // is split over two sections, since one section cannot contain it.
    const QByteArray document = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<!-- a comment with <tags> -->\n"
                                "<!DOCTYPE data [ <!ENTITY e \"x>y\"> <!-- ] --> ]>\n"
                                "<?style sheet?>\n"
                                "<data version=\"1\" note='a > b'>\r\n"
                                "\t<empty/>\n"
                                "\t<empty attribute=\"/>\" />\n"
                                "\ttext between children\n"
                                "\t<table><name>T</name><item><item>nested, same name</item></item></table>\n"
                                "\t<rows><![CDATA[1\t2\r\n</rows> <b> ]] > ]]]]><![CDATA[>\r\n]]></rows>\n"
                                "\t<!-- <table>commented out</table> -->\n"
                                "\t<note><?pi inside?>caf\xC3\xA9 &amp; &#233; &lt;x&gt;</note>\n"
                                "\t<last\n  a='1'\n></last>\n"
                                "</data>\n";
    const QString path = write(document);
    const std::vector<std::string> expected = childrenOfWhole(path);
    // The six are the two empty elements, table, rows, note and last. The text between children
    // and the commented-out table do not count. The fixed number also keeps two equally empty
    // results from passing as equal.
    ASSERT_EQ(expected.size(), 6u);
    for (qsizetype chunkSize : ChunkSizes) {
        EXPECT_EQ(childrenOfStream(path, chunkSize), expected) << "chunk size " << chunkSize;
        // A fresh stream shows that the root and its attributes can be read before next() is
        // called.
        XmlChildStream stream(path, chunkSize);
        // The root is written "data", so this holds only if nameIs() ignores case.
        EXPECT_TRUE(stream.root().nameIs("DATA"));
        // The value contains ">", so a start tag cut at the first such character would lose the
        // rest of it.
        EXPECT_EQ(stream.root().attr("note").toString(), QStringLiteral("a > b"));
        EXPECT_EQ(stream.root().attr("version").toInt(0), 1);
    }
}

// The document type ends where the parser ends it, whatever brackets its
// comments, values and processing instructions hold, and even when its
// brackets do not pair.
TEST_F(XmlChildStreamTest, TheDocumentTypeEndsWhereTheParserEndsIt)
{
    for (const char *prolog : {"<!DOCTYPE data [ <!-- [ --> ]>\n", "<!DOCTYPE data [ <!ENTITY e 'x]'> <?pi [?> ]>\n",
                               "<!DOCTYPE data [ <![IGNORE[ <!x> ]]> ]>\n", "<!DOCTYPE data [>\n"}) {
        // The "[" in the second child comes after the prolog, so a bracket count that ran on past
        // the document type would go wrong there.
        const QString path = write(QByteArray(prolog) + "<data><a/><b>[</b></data>\n");
        const std::vector<std::string> expected = childrenOfWhole(path);
        ASSERT_EQ(expected.size(), 2u) << prolog;
        for (qsizetype chunkSize : ChunkSizes)
            EXPECT_EQ(childrenOfStream(path, chunkSize), expected) << "chunk size " << chunkSize << " of " << prolog;
    }
}

// A long section is read in many pieces, and its end is looked for only in
// what each piece adds: an end cut in two between pieces, or one that starts
// inside a run of its own first characters, is found all the same. The
// sections grow a byte at a time, so that their ends fall on every place
// between two pieces.
TEST_F(XmlChildStreamTest, LongSectionsEndWhereTheirTerminatorIs)
{
    // Declared outside the loop so that it keeps growing: "]" in the first round, "]-" in the
    // second, "]-?" in the third, then "]-?]", up to 48 bytes.
    QByteArray filler;
    for (int length = 0; length < 48; ++length) {
        filler += "]-?"[length % 3];
        // The first piece of a file is read at once: the sections come after it.
        const QByteArray document = "<data>\n\t<first>" + QByteArray(600, 'x') +
                                    "</first>\n"
                                    "\t<rows><![CDATA[" +
                                    filler +
                                    "]]]]></rows>\n"
                                    "\t<!-- " +
                                    filler +
                                    "--->\n"
                                    "\t<?pi " +
                                    filler +
                                    "?\?>\n"
                                    "\ttext " +
                                    filler +
                                    "\n"
                                    "\t<last>" +
                                    filler +
                                    "</last>\n"
                                    "</data>\n";
        const QString path = write(document);
        const std::vector<std::string> expected = childrenOfWhole(path);
        // Only first, rows and last are elements; the comment, the processing instruction and the
        // text between them give no child.
        ASSERT_EQ(expected.size(), 3u) << document.constData();
        for (qsizetype chunkSize : ChunkSizes)
            EXPECT_EQ(childrenOfStream(path, chunkSize), expected)
                << "chunk size " << chunkSize << " of " << document.constData();
    }
}

TEST_F(XmlChildStreamTest, RootsWithoutChildrenAndWhatFollowsTheRoot)
{
    // The last document has a second element and text after the root. Both are well formed, so
    // they must raise no error, yet they must not come out as children of the root.
    for (const QByteArray &document :
         {QByteArray("<data version='2'/>"), QByteArray("<data version='2'></data>"),
          QByteArray("<data version='2'>  </data>  <!-- after -->"), QByteArray("<data version='2'/>\n<more/> text")}) {
        const QString path = write(document);
        for (qsizetype chunkSize : ChunkSizes) {
            XmlChildStream stream(path, chunkSize);
            EXPECT_EQ(stream.root().attr("version").toInt(0), 2) << document.constData();
            EXPECT_FALSE(stream.next()) << document.constData();
        }
    }
}

TEST_F(XmlChildStreamTest, FilesOfOtherEncodingsAreReadWhole)
{
    const QString text = QStringLiteral("<data><a>caf\u00E9</a><b x='\u00FC'/></data>");
    // The two bytes are the UTF-16 byte order mark in little-endian order, so the loop below
    // appends the low byte of each code unit first: U+00E9 becomes E9 00.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    // Here the accented letters are single bytes, E9 and FC, which are not valid UTF-8 in these
    // places; the declaration alone tells how to read them.
    const QByteArray windows1252 =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><data><a>caf\xE9</a><b x='\xFC'/></data>";
    for (const QByteArray &document : {utf16, windows1252}) {
        const QString path = write(document);
        const std::vector<std::string> expected = childrenOfWhole(path);
        ASSERT_EQ(expected.size(), 2u);
        // Both inputs must come out as UTF-8. The literal pins this down, because comparing the
        // two readers alone would pass if both converted wrongly in the same way.
        EXPECT_EQ(expected[0], "<a>caf\xC3\xA9</a>");
        // Three bytes hold the UTF-16 mark and half of the first character, so treating the pieces
        // separately would split code units.
        EXPECT_EQ(childrenOfStream(path, 3), expected);
    }
}

// Errors are reported as reading the whole document reports them: the same
// reason at the same line and column, however the file is read.
TEST_F(XmlChildStreamTest, SyntaxErrorsAreReportedAsTheWholeDocumentReportsThem)
{
    // The faults are spread over the prolog, the root's start tag, the space between children, the
    // inside of a child and what follows the root. Nothing at all, or a declaration alone, is an
    // error too. Line breaks, "\r\n" pairs and an entity stand before some faults, so that the
    // reported position depends on counting them rightly.
    const char *documents[] = {
        "",
        "<?xml version=\"1.0\"?>\n",
        "<!-- never ended",
        "<data\n a='1>",
        "<data>\n<a/>\n",
        "<data>\n<a/>\ntext",
        "<data>\n<a/>",
        "<data>\n<a><![CDATA[cut short",
        "<data>\n<a>\n\t<b></c></a>\n</data>",
        "<data>\n\n<a b=1/></data>",
        "<data>\n  <!x></data>",
        "<data>\r\n<a>\r\n<b>&amp;</b>\r\n</a>\r\n<c>\r\n<d></e>\r\n</c></data>",
        "<data><a/></data>\n<more>",
        "<data/>\n\n  </more>",
        "<data></data><!x>",
        "<data/><!-- cut short",
        "<data>\n<a>text</a\n\t<![CDATA[x>]]></a>",
        "<data><a/>\n<?\n?><b/></data>",
        "<?xml version=\"1.0\"?>\n<?\n?><data/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><?pi\n?><!x><data><a/></data>",
        "<!DOCTYPE data>\n<?pi?x>\n<data/>",
    };
    for (const char *document : documents) {
        const QString path = write(document);
        const QString expected = errorOf([&] { XmlDoc::fromFile(path); });
        // Without this, a document that both readers accept would compare equal and prove nothing.
        ASSERT_NE(expected, QStringLiteral("(no error)")) << document;
        for (qsizetype chunkSize : ChunkSizes)
            EXPECT_EQ(errorOf([&] { childrenOfStream(path, chunkSize); }), expected)
                << "chunk size " << chunkSize << " of " << document;
    }
}

// Inside the root the parser takes a zero byte for the end of the text; so
// does the stream.
TEST_F(XmlChildStreamTest, AZeroByteInsideTheRootEndsTheText)
{
    // The lengths are passed because QByteArray would otherwise stop at the first zero byte. In
    // the second document that is byte 16 of 27, inside the comment.
    for (const QByteArray &document :
         {QByteArray("<data>\n<a/>\0<b/></data>", 22), QByteArray("<data><a/><!-- \0 --></data>", 27),
          QByteArray("<data><a>\0</a></data>", 21)}) {
        const QString path = write(document);
        // Only the fact that both readers fail is checked here, not that their messages agree.
        ASSERT_NE(errorOf([&] { XmlDoc::fromFile(path); }), QStringLiteral("(no error)"));
        for (qsizetype chunkSize : ChunkSizes)
            EXPECT_NE(errorOf([&] { childrenOfStream(path, chunkSize); }), QStringLiteral("(no error)"))
                << "chunk size " << chunkSize;
    }
}

TEST_F(XmlChildStreamTest, ARootEndTagOfAnotherNameIsAnError)
{
    const QString path = write("<data>\n<a/>\n</date>");
    for (qsizetype chunkSize : ChunkSizes) {
        const QString message = errorOf([&] { childrenOfStream(path, chunkSize); });
        EXPECT_TRUE(message.contains(QLatin1String("Start-end tags mismatch at line 3"))) << message.toStdString();
    }
}

// A device read a few bytes at a time, as a sequential source gives them.
class TrickleDevice : public QIODevice {
public:
    explicit TrickleDevice(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        // Unbuffered, because QIODevice would otherwise fill a buffer of its own with larger reads
        // and hide the short ones. The device opens itself, so a test can pass it on at once.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Tells QIODevice that the data has no random access, so a reader cannot rely on seeking or on
    // a known size.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Gives at most 5 bytes per call, fewer near the end: 12 bytes come as 5, 5 and 2. After
        // that n is 0 and nothing is copied.
        const qint64 n = std::min<qint64>({maxSize, 5, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    // QIODevice requires this method; -1 reports that writing fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // Offset of the next byte to give, between 0 and the size of m_bytes.
    qint64 m_at = 0;
};

TEST_F(XmlChildStreamTest, EnteredChildrenHandOutTheirOwnChildren)
{
    const QByteArray document = "<?xml version=\"1.0\"?>\n<x:ws xmlns:x=\"u\">\n<x:a/><x:data n='1'>\n"
                                "<row r=\"1\"/>text<row r=\"2\"><c>2</c></row><!-- c --><row r=\"3\"/>\n"
                                "</x:data><data/><tail>t</tail></x:ws>\n";
    // Before the bar stands enteredName(), which is empty for direct children of the root. An
    // entered element is not handed out itself, so the empty data element leaves no trace. The
    // prefix is ignored in matching: "x:data" is entered as "data". The last entry shows the name
    // being cleared once the element is left.
    const std::vector<std::string> expected = {"|<x:a/>", "data|<row r=\"1\"/>", "data|<row r=\"2\"><c>2</c></row>",
                                               "data|<row r=\"3\"/>", "|<tail>t</tail>"};
    const QString path = write(document);
    for (qsizetype chunkSize : ChunkSizes) {
        for (bool fromDevice : {false, true}) {
            // Made anew in each round, because a sequential device can be read through just once.
            TrickleDevice device(document);
            XmlChildStream stream = fromDevice ? XmlChildStream(device, QStringLiteral("part"), chunkSize)
                                               : XmlChildStream(path, chunkSize);
            // Called before the first next(), so that no matching child has already gone out
            // whole.
            stream.enterChildrenNamed("data");
            std::vector<std::string> children;
            for (XmlElement child = stream.next(); child; child = stream.next())
                children.push_back(std::string(stream.enteredName()) + "|" + printed(child));
            EXPECT_EQ(children, expected) << "chunk size " << chunkSize << (fromDevice ? " from a device" : "");
        }
    }
}

TEST_F(XmlChildStreamTest, DevicesReportSyntaxErrorsAndTheirOwnFailures)
{
    // The faults lie around the entered element: a child inside it left open, an unclosed quote in
    // its start tag, a wrong name in its end tag, the root's end missing after it, and the root's
    // end arriving while it is still open.
    const char *documents[] = {
        "<ws><data><row></data></ws>", "<ws><data a='1><row/></data></ws>", "<ws><data><row/></dat></ws>",
        "<ws><data><row/></data>",     "<ws><data><row/><row></row></ws>",
    };
    for (const char *document : documents) {
        for (qsizetype chunkSize : ChunkSizes) {
            TrickleDevice device(document);
            const QString message = errorOf([&] {
                XmlChildStream stream(device, QStringLiteral("part"), chunkSize);
                stream.enterChildrenNamed("data");
                // The children are of no interest; the loop keeps pulling until the fault is
                // reached and thrown.
                while (stream.next()) {
                }
            });
            // A device has no path, so the name given to the constructor must identify it in the
            // message.
            EXPECT_TRUE(message.contains(QLatin1String("part"))) << document << ": " << message.toStdString();
        }
    }
    QBuffer closed;  // never opened: every read fails
    // The constructor already reads, so the failure shows without a call to next().
    EXPECT_TRUE(errorOf([&] {
                    XmlChildStream stream(closed, QStringLiteral("part"));
                }).startsWith(QStringLiteral("Cannot read \"part\"")));
}

// Faults the stream finds itself after children went out (an end tag, the
// markup between children, the missing end) stand at the same line and
// column whether the text comes from a file or a device: the lines of the
// pieces handed out are counted before they are parsed in place.
TEST_F(XmlChildStreamTest, DevicesCountTheLinesOfThePiecesHandedOut)
{
    const char *documents[] = {
        "<data>\n<a>x</a>\n<b/>\n\t</dat>",
        "<data>\r\n<a>\r\n<b/></a>\r\n<c/>\r\n</data x>",
        "<data>\n<a/>\n<b>\n</b>\n  <!x>\n<e/></data>",
        "<data>\n<a/>\n<b>two\nlines</b>\n",
    };
    for (const char *document : documents) {
        const QString path = write(document);
        // The stream reading the file serves as the measure here; an earlier test compares that
        // path with the whole document.
        const QString expected = errorOf([&] { childrenOfStream(path, XmlChildStream::DefaultChunkSize); });
        // Makes sure there is a position to compare. Without " line " the search below would give
        // -1, and the cut would return the whole message.
        ASSERT_TRUE(expected.contains(QLatin1String(" line "))) << document << ": " << expected.toStdString();
        // Keeps the text from " line " to the end, because the messages begin differently: one
        // names the file, the other "part".
        const QString where = expected.mid(expected.indexOf(QLatin1String(" line ")));
        for (qsizetype chunkSize : ChunkSizes) {
            TrickleDevice device(document);
            const QString message = errorOf([&] {
                XmlChildStream stream(device, QStringLiteral("part"), chunkSize);
                while (stream.next()) {
                }
            });
            EXPECT_TRUE(message.endsWith(where)) << "chunk size " << chunkSize << " of " << document << ": "
                                                 << message.toStdString() << " against " << expected.toStdString();
        }
    }
}

// A syntax error deep inside a child of many lines (a worksheet's data, a
// zip entry read as a device) stands at its own line and column, as when the
// file is read, not at the line where its piece begins.
TEST_F(XmlChildStreamTest, SyntaxErrorsInsideAPieceStandAtTheirOwnLine)
{
    // The documents differ from run to run. The trace prints the seed with a failure, so putting
    // that number here repeats the run.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // The last two faults contain a line break, so the error stands on a later line than the one
    // where the fault's text begins.
    const char *faults[] = {"<c a=1/>", "<c a='1' b></c>", "<c>\r\n<d></c>", "<c a='1'\nb='2' = />"};
    for (int round = 0; round < 12; ++round) {
        const int children = 1 + int(random() % 4);
        // Exactly one child gets a fault. The unsigned operand keeps the remainder in the range
        // from 0 to children - 1.
        const int faultyChild = int(random() % unsigned(children));
        QByteArray document = "<?xml version=\"1.0\"?>\n<sheet>\n";
        for (int child = 0; child < children; ++child) {
            const int lines = 1 + int(random() % 60);
            // -1 matches no line, so the other children stay well formed.
            const int faultyLine = child == faultyChild ? int(random() % unsigned(lines)) : -1;
            document += "<data>\n";
            for (int line = 0; line < lines; ++line) {
                // Zero to four spaces shift the column from line to line.
                document += QByteArray(int(random() % 5), ' ');
                document += line == faultyLine ? QByteArray(faults[random() % std::size(faults)])
                                               : "<c r=\"" + QByteArray::number(line) + "\">v</c>";
                // About a third of the lines end in "\r\n", so the line number cannot be derived
                // from the byte count.
                document += random() % 3 == 0 ? "\r\n" : "\n";
            }
            document += "</data>\n";
        }
        document += "</sheet>\n";
        const QString path = write(document);
        const QString expected = errorOf([&] { childrenOfStream(path, XmlChildStream::DefaultChunkSize); });
        ASSERT_TRUE(expected.contains(QLatin1String(" line "))) << document.toStdString();
        const QString where = expected.mid(expected.indexOf(QLatin1String(" line ")));
        for (qsizetype chunkSize : {qsizetype(7), qsizetype(64), XmlChildStream::DefaultChunkSize}) {
            TrickleDevice device(document);
            const QString message = errorOf([&] {
                XmlChildStream stream(device, QStringLiteral("part"), chunkSize);
                while (stream.next()) {
                }
            });
            EXPECT_TRUE(message.endsWith(where)) << "chunk size " << chunkSize << ": " << message.toStdString()
                                                 << " against " << expected.toStdString() << " in\n"
                                                 << document.toStdString();
        }
    }
}

TEST_F(XmlChildStreamTest, UnreadableFilesAreNamed)
{
    // The name is never written to, so opening it must fail.
    const QString missing = m_folder.filePath(QStringLiteral("missing.xml"));
    EXPECT_TRUE(
        errorOf([&] { XmlChildStream stream(missing); }).startsWith(QStringLiteral("Cannot read \"%1\"").arg(missing)));
    // The folder exists but cannot be read as a file, and the message must give that reason.
    EXPECT_TRUE(errorOf([&] { XmlChildStream stream(m_folder.path()); }).contains(QLatin1String("it is a folder")));
}

}  // namespace
