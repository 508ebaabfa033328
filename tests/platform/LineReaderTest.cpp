#include "platform/LineReader.h"

#include "ags/ImportAGSReader.h"
#include "platform/Encoding.h"
#include "support/MemoryCap.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

class LineReaderTest : public ::testing::Test {
protected:
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("lines%1.txt").arg(++files));
        EXPECT_TRUE(WriteTestFile(path, bytes));
        return path;
    }
    // Every line of the file, or the message that refused one.
    static std::vector<std::string> readAll(const QString &path, QString *refusal)
    {
        std::vector<std::string> lines;
        try {
            const TReadFile file(path);
            TLineReader reader(file, 0, file.Size());
            while (!reader.AtEnd())
                lines.emplace_back(reader.ReadLine());
        } catch (const ELineTooLong &error) {
            *refusal = error.Message();
        }
        return lines;
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_F(LineReaderTest, ALineLongerThanTheLimitIsRefusedWithItsNumber)
{
    const TLineByteLimitScope limit(8);
    const std::string eight(8, 'x');
    const std::string nine(9, 'x');
    const auto text = [](std::initializer_list<std::string_view> parts) {
        std::string joined;
        for (const std::string_view part : parts)
            joined += part;
        return joined;
    };
    const struct {
        const char *what;
        std::string text;
        int refusedLine;  // 0: every line reads
        std::vector<std::string> lines;
    } cases[] = {
        {"lines of the limit read",
         text({eight, "\r\n", eight, "\r", eight, "\n", eight}),
         0,
         {eight, eight, eight, eight}},
        {"the first line", text({nine, "\nok\n"}), 1, {}},
        {"after CR LF, lone CR and LF", text({"a\r\nb\rc\n", nine, "\n"}), 4, {"a", "b", "c"}},
        {"blank lines count", text({"\n\r\n\r", nine}), 4, {"", "", ""}},
        {"a last line without its line end", text({"a\n", nine}), 2, {"a"}},
        {"a CR of the limit's line pairs with the LF after it", text({eight, "\r\n", nine}), 2, {eight}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(QByteArray::fromStdString(c.text));
        QString refusal;
        EXPECT_EQ(readAll(path, &refusal), c.lines);
        if (c.refusedLine == 0) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        } else {
            EXPECT_EQ(refusal, QStringLiteral("Line %1 of \"%2\" is longer than 8 bytes; the file is not read.")
                                   .arg(c.refusedLine)
                                   .arg(path));
        }
    }
}

// A gigabyte without a line end, as a file that holds no blocks: it is refused
// after the limit's worth of reading, at the default limit.
TEST_F(LineReaderTest, AnEndlessLineIsRefusedAfterTheLimit)
{
    const QString path = dir.filePath(QStringLiteral("endless.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first line\n");
        ASSERT_TRUE(file.resize(qint64(1) << 30));
    }
    QString refusal;
    EXPECT_EQ(readAll(path, &refusal), (std::vector<std::string>{"first line"}));
    EXPECT_EQ(refusal, QStringLiteral("Line 2 of \"%1\" is longer than 64 MB; the file is not read.").arg(path));
}

// A file of one endless line is refused before its text is given room: the
// readers that take a file whole never ask for memory in proportion to it.
TEST_F(LineReaderTest, AnEndlessLineIsRefusedBeforeTheFileIsGivenRoom)
{
    const QString path = dir.filePath(QStringLiteral("endless.ags"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        ASSERT_TRUE(file.resize(qint64(1) << 30));  // sparse: no disk taken
    }
    const struct {
        const char *what;
        std::function<void()> read;
    } readers[] = {
        {"text of the file", [&] { ReadTextFileByLines(path); }},
        {"AGS edition", [&] { DetectAgsEdition(path); }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.what);
        const TCappedOutcome outcome = RunWithMemoryCap(
            [&] {
                try {
                    reader.read();
                } catch (const ELineTooLong &) {
                    return;  // refused, as it should be
                }
                throw std::runtime_error("the line was not refused");
            },
            qint64(384) << 20);
        if (outcome == TCappedOutcome::Unsupported)
            GTEST_SKIP() << "address space cannot be capped in a sanitizer build";
        EXPECT_EQ(outcome, TCappedOutcome::Finished) << CappedOutcomeName(outcome);
    }
}

TEST_F(LineReaderTest, TheTextOfAFileIsDecodedAsEveryTextFileIs)
{
    const QString text = QStringLiteral("Température,Ω\r\n1,2\r3\n\n4");
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", EncodeText(text, TextEncoding::Utf8)},
        {"UTF-8 with mark", EncodeText(text, TextEncoding::Utf8, true)},
        {"UTF-16 LE", EncodeText(text, TextEncoding::Utf16LE, true)},
        {"UTF-16 BE", EncodeText(text, TextEncoding::Utf16BE, true)},
        {"Windows-1252", EncodeWindows1252(QStringLiteral("Température,O\r\n1,2\r3\n\n4"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.bytes);
        const QString text = ReadTextFileByLines(path);
        const QStringList lines = SplitLines(text);
        EXPECT_EQ(lines, SplitLines(DecodeText(c.bytes).text));
        EXPECT_EQ(lines.size(), 5);
        // Whatever the encoding, every line ends in LF alone, the last one too,
        // and the UTF-8 reader gives the same text.
        EXPECT_EQ(text, lines.join(u'\n') + u'\n');
        EXPECT_EQ(QString::fromUtf8(ReadTextFileByLinesUtf8(path)), text);
    }
}

// A file in UTF-8 is kept byte for byte after its mark, line ends and all; a
// file in any other encoding, or marked as UTF-8 and not valid as such, is
// left to be decoded. The file is read in pieces of 1 MiB: a character or a
// fault on either side of a piece's end counts as anywhere else.
TEST_F(LineReaderTest, TheBytesOfAFileInUtf8AreKeptAsTheyStand)
{
    const QByteArray ascii(1 << 20, 'x');
    const QByteArray text = "Temp\xC3\xA9rature,\xCE\xA9\r\n1,\xF0\x9F\x98\x80\r3\n\n4";
    const struct {
        const char *what;
        QByteArray file;
        bool kept;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text, true, text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text, true, text},
        {"empty", "", true, ""},
        {"a character across a piece's end", ascii.left(ascii.size() - 1) + "\xC3\xA9\n", true,
         ascii.left(ascii.size() - 1) + "\xC3\xA9\n"},
        {"four bytes across a piece's end", ascii.left(ascii.size() - 2) + "\xF0\x9F\x98\x80", true,
         ascii.left(ascii.size() - 2) + "\xF0\x9F\x98\x80"},
        {"a fault past the first piece", ascii + "ok\xE9\n", false, ""},
        {"a character cut at the end", ascii.left(ascii.size() - 1) + "\xC3", false, ""},
        {"a fault across a piece's end", ascii.left(ascii.size() - 1) + "\xC3\xC3", false, ""},
        {"marked, not valid", "\xEF\xBB\xBFTemp\xE9rature", false, ""},
        {"UTF-16", EncodeText(QString::fromUtf8(text), TextEncoding::Utf16LE, true), false, ""},
        {"Windows-1252", EncodeWindows1252(QStringLiteral("Temp\u00e9rature\r\n")), false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = "left from before";
        EXPECT_EQ(ReadUtf8TextBytes(write(c.file), bytes), c.kept);
        EXPECT_TRUE(bytes == c.bytes) << bytes.size() << " bytes";
    }
}

TEST_F(LineReaderTest, TheTextOfAFileWithAnOverlongLineIsRefused)
{
    const TLineByteLimitScope limit(16);
    const QString line(17, u'x');
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        SCOPED_TRACE(int(encoding));
        const QString path =
            write(EncodeText(QStringLiteral("a\r\nb\r\n") + line + u'\n', encoding, encoding != TextEncoding::Utf8));
        try {
            ReadTextFileByLines(path);
            ADD_FAILURE() << "the line was read";
        } catch (const ELineTooLong &error) {
            EXPECT_EQ(error.Message(),
                      QStringLiteral("Line 3 of \"%1\" is longer than 16 bytes; the file is not read.").arg(path));
        }
    }
}

}  // namespace
