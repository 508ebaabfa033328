/*
 * Checks the text conversions of platform/Encoding: guessing the encoding of raw bytes, converting
 * to and from Windows-1252 and numbered code pages, looking up a page by its label, and cutting
 * text into lines. Most tests walk a table of inputs and expected results, and stream the row's
 * label or page number so that a failure names its row. Expected bytes and characters are written
 * out by hand, so a decoder and encoder sharing the same mistake cannot pass by agreeing with each
 * other. The last test goes through a real file, where decoding and line splitting work together.
 */
#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Builds the array byte by byte, so zero bytes inside the data survive; the UTF-16 rows need this,
// as a plain string literal would end at its first zero.
QByteArray bytesOf(std::initializer_list<unsigned char> values)
{
    QByteArray bytes;
    for (unsigned char v : values)
        bytes.append(char(v));
    return bytes;
}

struct DecodeCase {
    const char *what;
    QByteArray bytes;
    QString text;
    TextEncoding encoding;
    bool bom;
};

TEST(Encoding, DecodeTextDetectsByteOrderMarksUtf8AndWindows1252)
{
    // Invalid UTF-8 falls back to Windows-1252 as a whole, one character per byte. C0 AF is a
    // two-byte form of '/', ED A0 80 would be the surrogate U+D800, and E2 82 is the euro sign
    // without its last byte AC. With a UTF-16 mark there is no fallback: the odd last byte becomes
    // U+FFFD.
    const DecodeCase cases[] = {
        {"plain ASCII is UTF-8", "Well A-1", QStringLiteral("Well A-1"), TextEncoding::Utf8, false},
        {"valid UTF-8", bytesOf({'C', 0xC3, 0xA9, 'r', 'e'}), QStringLiteral("C\u00E9re"), TextEncoding::Utf8, false},
        {"a lone Latin-1 byte is 1252", bytesOf({'C', 0xE9, 'r', 'e'}), QStringLiteral("C\u00E9re"),
         TextEncoding::Windows1252, false},
        {"1252 specials 0x80-0x9F", bytesOf({0x80, 0x93, 'q', 0x94, 0x85}), QStringLiteral("\u20AC\u201Cq\u201D\u2026"),
         TextEncoding::Windows1252, false},
        {"undefined 1252 bytes keep their value", bytesOf({0x81, 0x8D, 0x8F, 0x90, 0x9D}),
         QStringLiteral("\u0081\u008D\u008F\u0090\u009D"), TextEncoding::Windows1252, false},
        {"overlong UTF-8 is not UTF-8", bytesOf({0xC0, 0xAF}), QStringLiteral("\u00C0\u00AF"),
         TextEncoding::Windows1252, false},
        {"UTF-8 surrogate is not UTF-8", bytesOf({0xED, 0xA0, 0x80}), QStringLiteral("\u00ED\u00A0\u20AC"),
         TextEncoding::Windows1252, false},
        {"UTF-8 cut off is not UTF-8", bytesOf({'a', 0xE2, 0x82}), QStringLiteral("a\u00E2\u201A"),
         TextEncoding::Windows1252, false},
        {"UTF-8 BOM dropped", bytesOf({0xEF, 0xBB, 0xBF, 'x', 0xC3, 0xBC}), QStringLiteral("x\u00FC"),
         TextEncoding::Utf8, true},
        {"UTF-16 LE BOM", bytesOf({0xFF, 0xFE, 'A', 0, 0xAC, 0x20}), QStringLiteral("A\u20AC"), TextEncoding::Utf16LE,
         true},
        {"UTF-16 BE BOM", bytesOf({0xFE, 0xFF, 0, 'A', 0x20, 0xAC}), QStringLiteral("A\u20AC"), TextEncoding::Utf16BE,
         true},
        {"UTF-16 with an odd last byte", bytesOf({0xFF, 0xFE, 'A', 0, 'B'}), QStringLiteral("A\uFFFD"),
         TextEncoding::Utf16LE, true},
        {"4-byte UTF-8", bytesOf({0xF0, 0x9F, 0x98, 0x80}), QString::fromUtf8("\xF0\x9F\x98\x80"), TextEncoding::Utf8,
         false},
        {"empty", QByteArray(), QString(), TextEncoding::Utf8, false},
    };
    for (const auto &c : cases) {
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.what;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.what;
        EXPECT_EQ(decoded.hadByteOrderMark, c.bom) << c.what;
    }
}

TEST(Encoding, Windows1252EncodesLossyAndRoundTripsEveryByte)
{
    QByteArray all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // This holds only if the bytes 1252 leaves undefined survive as well: 0x81 decodes to U+0081,
    // which must encode back to 0x81.
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);

    // The euro sign, em dash and S with caron have code points above 0xFF, yet each takes one byte
    // from the 0x80-0x9F range; U+00E9 keeps its value as the byte 0xE9.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("\u20AC 5 \u00E9\u2014\u0160")),
              bytesOf({0x80, ' ', '5', ' ', 0xE9, 0x97, 0x8A}));
    // Greek, CJK and a character beyond the BMP (one '?', not two) cannot be held.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("a\u03A9\u4E00") + QString::fromUtf8("\xF0\x9F\x98\x80") + u'z'),
              QByteArray("a???z"));
}

TEST(Encoding, EncodeTextWritesByteOrderMarksThatDecodeBack)
{
    // The euro sign is U+20AC, whose two bytes differ, so a wrong UTF-16 byte order changes the
    // text.
    const QString text = QStringLiteral("Sch\u00FCtt \u20AC");
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const QByteArray bytes = EncodeText(text, encoding, true);
        const DecodedText back = DecodeText(bytes);
        EXPECT_EQ(back.text, text);
        EXPECT_EQ(back.encoding, encoding);
        EXPECT_TRUE(back.hadByteOrderMark);
    }
    // Without the third argument no mark is written: the result is exactly the two bytes of the
    // character.
    EXPECT_EQ(EncodeText(QStringLiteral("\u00E9"), TextEncoding::Utf8), QByteArray("\xC3\xA9"));
}

struct CodePageCase {
    int codePage;
    QByteArray bytes;
    QString text;
};

TEST(Encoding, CodePagesConvertBothWays)
{
    // Each row runs in both directions, so its bytes must be the very ones the encoder picks for
    // that text. B0 A1 stands under both 936 and 949 with different characters, which shows that
    // the page number is really used. Page 1200 is UTF-16 LE, here without a mark.
    const CodePageCase cases[] = {
        {1250, bytesOf({0x8A, 0xE8}), QStringLiteral("\u0160\u010D")},  // Central European
        {1251, bytesOf({0xC4, 0xE9}), QStringLiteral("\u0414\u0439")},  // Cyrillic
        {1252, bytesOf({0x80, 0xE9}), QStringLiteral("\u20AC\u00E9")},
        {1253, bytesOf({0xD9}), QStringLiteral("\u03A9")},             // Greek
        {437, bytesOf({0x82, 0xB0}), QStringLiteral("\u00E9\u2591")},  // DOS box drawing
        {850, bytesOf({0x82, 0x9B}), QStringLiteral("\u00E9\u00F8")},
        {932, bytesOf({0x82, 0xA0, 'a'}), QStringLiteral("\u3042a")},  // Shift-JIS
        {936, bytesOf({0xB0, 0xA1}), QStringLiteral("\u554A")},        // GBK
        {949, bytesOf({0xB0, 0xA1}), QStringLiteral("\uAC00")},        // Korean
        {950, bytesOf({0xA4, 0x40}), QStringLiteral("\u4E00")},        // Big5
        {65001, bytesOf({0xC3, 0xA9}), QStringLiteral("\u00E9")},
        {1200, bytesOf({'A', 0}), QStringLiteral("A")},
    };
    for (const auto &c : cases) {
        // Stops the test at an unsupported page, since converting with one throws.
        ASSERT_TRUE(IsCodePageSupported(c.codePage)) << c.codePage;
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text) << c.codePage;
        EXPECT_EQ(EncodeCodePage(c.text, c.codePage), c.bytes) << c.codePage;
    }
}

TEST(Encoding, CodePageConversionSubstitutesAndRefusesUnknownPages)
{
    // A Shift-JIS lead byte followed by nothing, and an unmappable character.
    EXPECT_EQ(DecodeCodePage(bytesOf({'a', 0x82}), 932), QStringLiteral("a\uFFFD"));
    // 0xFF cannot start a character in page 932, so it alone is replaced and the 'b' after it is
    // kept.
    EXPECT_EQ(DecodeCodePage(bytesOf({'a', 0xFF, 'b'}), 932), QStringLiteral("a\uFFFDb"));
    // Page 1251 has neither character, and each becomes one '?'; the accented letter is not
    // reduced to a plain 'e'.
    EXPECT_EQ(EncodeCodePage(QStringLiteral("x\u4E00y\u00E9"), 1251), QByteArray("x?y?"));
    EXPECT_FALSE(IsCodePageSupported(4242));
    EXPECT_THROW(DecodeCodePage("x", 4242), Exception);
    EXPECT_THROW(EncodeCodePage(QStringLiteral("x"), 4242), Exception);
}

TEST(Encoding, CodePageFromNameKnowsTheCommonLabels)
{
    // Case and surrounding spaces do not matter. Zero means no known page, also for a familiar
    // prefix with an unknown number, as in windows-9999.
    const std::pair<const char *, int> cases[] = {
        {"windows-1252", 1252}, {"Windows-1250", 1250}, {"CP1251", 1251},   {"cp437", 437},      {"IBM850", 850},
        {"ISO-8859-1", 28591},  {"iso-8859-15", 28605}, {"Shift_JIS", 932}, {"GBK", 936},        {"Big5", 950},
        {" UTF-8 ", 65001},     {"us-ascii", 20127},    {"klingon", 0},     {"windows-9999", 0}, {"", 0},
    };
    for (const auto &[label, codePage] : cases)
        EXPECT_EQ(CodePageFromName(label), codePage) << label;
}

TEST(Encoding, SplitLinesAcceptsEveryLineEnd)
{
    // A line end closes a line rather than separating two, so a final one adds no empty line:
    // "\r\n" alone is one empty line, and empty text has no lines.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb\r"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},  // LF then CR: two ends
        {QStringLiteral("\r\n"), {QString()}},
        {QString(), {}},
    };
    for (const auto &[text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines) << text.toStdString();
    // The last line gets its CR LF too, so splitting the joined text gives the same list back.
    EXPECT_EQ(JoinLines({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\r\nb\r\n"));
}

TEST(Encoding, ReadTextFileDecodesAndReportsMissingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // 0xC4 opens a two-byte UTF-8 sequence, but the '.' after it cannot continue one, so the file
    // is read as Windows-1252 and the byte becomes U+00C4. The two lines end differently, in CR LF
    // and in a lone CR.
    SaveFileAtomic(path, bytesOf({'C', ':', '\\', 0xC4, '.', 'l', 'd', 'a', 't', '8', '\r', '\n', 'x', '\r'}));
    EXPECT_EQ(ReadTextFileLines(path), (QStringList{QStringLiteral("C:\\\u00C4.ldat8"), QStringLiteral("x")}));
    EXPECT_EQ(ReadTextFileDetect(path).encoding, TextEncoding::Windows1252);

    try {
        ReadTextFile(dir.filePath(QStringLiteral("missing.txt")));
        FAIL() << "a missing file must raise";
    } catch (const Exception &e) {
        // The message has to name the file that could not be read.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("missing.txt"))) << e.what();
    }
}

}  // namespace
