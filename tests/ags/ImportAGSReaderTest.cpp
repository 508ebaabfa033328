/*
 * Writes small AGS 3 and AGS 4 texts to temporary files, reads them back and compares groups,
 * cells, units, project lines and logged messages with expected values. The usual path is text to
 * file, file to a reader chosen by edition, then a listing of the groups, then FindBlock and
 * NextBlock to fill the block whose cells are compared. The error reporter, the cancel flag, the
 * local date format and the dictionary module are global, so the fixture sets them before a test
 * and clears the reporter, flag and module after it. The later tests add a dictionary on disk,
 * which the listing extends with the definitions found in the file itself.
 */
#include "ags/ImportAGSReader.h"

#include "ags/AgsTestFiles.h"
#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The data rows of a block, each as its first `width` cells.
QList<QStringList> Rows(const TInputBlock &block, int width)
{
    // The width is the caller's choice and may exceed what a row holds: the tests rely on Cell
    // giving an empty string there. A block with the row BH1, a read at width 3 is expected as
    // BH1, a, and an empty third cell.
    QList<QStringList> rows;
    for (int r = 0; r < block.LineCount(); ++r) {
        QStringList row;
        for (int c = 0; c < width; ++c)
            row << block.Cell(r, c);
        rows << row;
    }
    return rows;
}

// Decodes the literals as UTF-8, so an expected value with accents, such as "très ferme", compares
// equal to text the reader decoded from any of the encodings tried.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// A home, a folder for the files, a reporter logging to a file the test
// reads back, and dates in a format of the test's own.
class AgsReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Project dates are converted to this short format, so expected values are in
        // year-month-day order whatever form the file used. The settings are global and stay in
        // force until another test sets them.
        TFormatSettings settings = TFormatSettings::Invariant();
        settings.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        settings.DateSeparator = u'-';
        settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
        SetLocalFormatSettings(settings);
        // SetErrorObj takes ownership of the reporter and hands back a reference for the setup
        // that follows. The log lies in the fixture's own folder, so each test starts with no
        // messages from another.
        TErrorObj &reporter =
            SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath(QStringLiteral("ImportError.log"))));
        // File mode sends the reports to ImportError.log, which is where log() looks for them.
        reporter.SetMode(elmFile);
        // The flag is global, and NextBlock returns false while it is set. A value left over from
        // elsewhere would look like a file without groups.
        ZardozCancelled() = false;
    }
    // Runs while the fixture's members still exist. AgsDictionaryTest registers the address of its
    // own module member and has no TearDown of its own, so the pointer has to be cleared here,
    // before that member is destroyed.
    void TearDown() override
    {
        SetDmAGS(nullptr);
        FreeErrorObj();
        ZardozCancelled() = false;
    }

    QString write(const QString &text, const QString &name = QStringLiteral("input.ags"))
    {
        return WriteAgsText(dir.path(), name, text);
    }
    // Uses EXPECT and not ASSERT because the fatal form of the macro only compiles in functions
    // that return void. The second argument of OpenAgsFile is a folder; here it holds no
    // dictionary, while AgsDictionaryTest passes one that does.
    std::unique_ptr<TAGSReader> open(const QString &text)
    {
        std::unique_ptr<TAGSReader> reader = OpenAgsFile(write(text), dir.path());
        EXPECT_TRUE(reader);
        return reader;
    }
    // The group read by FindBlock and NextBlock (after the listing).
    TInputBlockAgs &group(TAGSReader &reader, const QString &name)
    {
        // Lists the groups only when no listing has filled AvailableBlocks yet. Many problems are
        // reported during the listing, so a second one could disturb the report counts that tests
        // compare afterwards.
        if (reader.AvailableBlocks.isEmpty())
            reader.GetAvailableBlocks();
        // FindBlock only positions the reader; NextBlock then reads that group into the block
        // returned below. Names are matched without regard to letter case: "loca" finds LOCA.
        EXPECT_TRUE(reader.FindBlock(name)) << name.toStdString();
        EXPECT_TRUE(reader.NextBlock()) << name.toStdString();
        return reader.AgsBlock();
    }
    // Opens the file afresh on each call, so it sees what was logged up to that moment. If the log
    // cannot be opened, as when nothing was written yet, the result is an empty string.
    QString log() const
    {
        QFile file(dir.filePath(QStringLiteral("ImportError.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The count runs on for the whole test. Loops that expect an exact number per case set
    // ErrorCount to 0 first or compare with an earlier value.
    int reports() const { return ErrorObj().ErrorCount; }

    TestHome home;
    // QTemporaryDir deletes its folder when destroyed, which happens after TearDown, so the log
    // file's folder outlives the reporter that writes to it.
    QTemporaryDir dir;
};

// ===========================================================================
// Field splitting
// ===========================================================================
TEST(AgsFieldsTest, SplitsAtCommasAndUndoesQuotes)
{
    // A quote closes a field only when a comma or the line end follows it, blanks between them
    // allowed. In "a"b","c" the quote after a is followed by b and stays text, the one after b
    // closes, giving a"b and c. In "ACME "Gas", Works" the quote after Gas stands before a comma
    // and closes early; the rest starts with a blank and a letter, so it is an unquoted field that
    // keeps its blank and its final quote.
    const struct {
        const char *what;
        QString line;
        // Each comma outside quotes separates two fields, even when one is empty: two bare commas
        // give three empty fields, and "1" with a trailing comma gives 1 and an empty one. Row
        // checks later count these fields, so the empty ones must not be dropped.
        QStringList fields;
    } cases[] = {
        {"quoted fields", "\"A\",\"B\"", L({"A", "B"})},
        {"commas inside quotes", "\"a,b\",\"c\"", L({"a,b", "c"})},
        {"doubled quotes around a word", "\"\"\"no\"\"\"", L({"\"no\""})},
        {"blank before the opening quote", "\"X\", \"A\"", L({"X", "A"})},
        {"blanks around a quoted field", "\"X\",  \"A\"  ", L({"X", "A"})},
        {"blank before a quoted field with doubled quotes", "\"X\", \"a\"\"b\"", L({"X", "a\"b"})},
        {"trailing comma adds an empty field", "\"1\",", L({"1", ""})},
        {"leading comma gives an empty first field", ",\"1\"", L({"", "1"})},
        {"a quote followed by text belongs to the field", "\"a\"b\",\"c\"", L({"a\"b", "c"})},
        {"a comma after such a quote is text too", "\"a\"b,\"c\"", L({"a\"b,\"c"})},
        {"quotes inside a field keep it whole", "\"P1\",\"ACME \"Gas Works\" Redevelopment\",\"Anytown\"",
         L({"P1", "ACME \"Gas Works\" Redevelopment", "Anytown"})},
        {"doubled quotes inside a field", "\"ACME \"\"Gas Works\"\" Redevelopment\",\"x\"",
         L({"ACME \"Gas Works\" Redevelopment", "x"})},
        {"a quote before a comma closes the field", "\"ACME \"Gas\", Works\"", L({"ACME \"Gas", " Works\""})},
        {"blanks between a closing quote and the comma", "\"a\"  ,\"b\"", L({"a", "b"})},
        {"unterminated quote runs to the end", "\"x\",\"open,still", L({"x", "open,still"})},
        {"blanks are ordinary characters", "a b, c", L({"a b", " c"})},
        {"empty quoted field", "\"\",\"\"", L({"", ""})},
        {"a lone quote", "\"", L({""})},
        {"only commas", ",,", L({"", "", ""})},
    };
    for (const auto &c : cases) {
        // Adds the name of the case to a failure message; without it a failed comparison in the
        // loop would not tell which line was split wrongly.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitAgsFields(c.line), c.fields);
    }
}

// ===========================================================================
// Edition detection
// ===========================================================================
TEST_F(AgsReaderTest, DetectionTakesTheFirstQuotedLine)
{
    // The first line that begins with a quote and has more than one character decides: two
    // asterisks mean AGS 3, GROUP with a comma after it means AGS 4. Later lines do not correct
    // it, so a leading HEADING row is refused. An indented "**PROJ" does not count, and the GROUP
    // line after it makes the file AGS 4. A decisive line that is the last of the file is refused
    // too.
    const struct {
        const char *what;
        // Raw bytes and not a QString, so that the byte-order mark and the bare LF or CR line ends
        // reach the file exactly as written here.
        QByteArray bytes;
        int edition;  // 0: refused
    } cases[] = {
        {"AGS 3 after two lines of other text", "Exported by a logger\r\nrev 2\r\n\"**PROJ\"\r\n\"*PROJ_ID\"\r\n", 3},
        {"AGS 4 group row", "\"GROUP\",\"PROJ\"\r\n\"HEADING\",\"PROJ_ID\"\r\n", 4},
        {"descriptor in small letters", "\"group\",\"PROJ\"\r\n\"HEADING\",\"PROJ_ID\"\r\n", 4},
        {"a one-character quoted line is passed over", "\"\r\n\"**HOLE\"\r\n\"*HOLE_ID\"\r\n", 3},
        {"the only quoted line is the last", "\"**PROJ\"\r\n", 0},
        {"the only quoted line without a line end", "note\n\"**PROJ\"", 0},
        {"GROUP alone is too short", "\"GROUP\"\r\n\"HEADING\",\"PROJ_ID\"\r\n", 0},
        {"a HEADING row first", "\"HEADING\",\"PROJ_ID\"\r\n\"DATA\",\"1\"\r\n", 0},
        {"no quoted line", "HOLE_ID,DEPTH\r\nBH1,1.0\r\n", 0},
        {"empty file", "", 0},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF\"GROUP\",\"PROJ\"\r\n\"HEADING\",\"PROJ_ID\"\r\n", 4},
        {"LF line ends", "\"**PROJ\"\n\"*PROJ_ID\"\n", 3},
        {"CR line ends", "\"GROUP\",\"PROJ\"\r\"HEADING\",\"PROJ_ID\"\r", 4},
        {"indented quoted line is no quoted line", "  \"**PROJ\"\r\n\"GROUP\",\"PROJ\"\r\n\"DATA\"\r\n", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteAgsBytes(dir.path(), QStringLiteral("detect.ags"), c.bytes);
        EXPECT_EQ(DetectAgsEdition(path), c.edition);
        // A file of no known edition makes OpenAgsFile throw, whereas a missing file gives a null
        // reader. ADD_FAILURE is reached only if nothing was thrown.
        if (c.edition == 0) {
            try {
                OpenAgsFile(path, dir.path());
                ADD_FAILURE() << "not refused";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("The file is not an AGS file."));
            }
        } else {
            const std::unique_ptr<TAGSReader> reader = OpenAgsFile(path, dir.path());
            ASSERT_TRUE(reader);
            // The name of the borehole key differs between the editions, so it shows which reader
            // class OpenAgsFile picked: HOLE_ID for edition 3 and LOCA_ID for edition 4.
            EXPECT_EQ(reader->BhRefName, c.edition == 3 ? QStringLiteral("HOLE_ID") : QStringLiteral("LOCA_ID"));
            // Opening looks at the file only to detect the edition; the returned reader does not
            // hold it open.
            EXPECT_FALSE(reader->IsOpen());
        }
    }
}

// Runs in both byte orders, each with a byte-order mark. In these encodings each character of the
// text takes two bytes, so neither the quotes nor the line ends can be found by looking at single
// bytes.
TEST_F(AgsReaderTest, Utf16FilesAreDetectedAndRead)
{
    const QString text =
        AgsText({"\"GROUP\",\"LOCA\"", "\"HEADING\",\"LOCA_ID\",\"LOCA_REM\"", "\"DATA\",\"BH1\",\"Grès fin\""});
    for (const TextEncoding encoding : {TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const QString path = WriteAgsBytes(dir.path(), QStringLiteral("wide.ags"), EncodeText(text, encoding, true));
        const std::unique_ptr<TAGSReader> reader = OpenAgsFile(path, dir.path());
        ASSERT_TRUE(reader);
        TInputBlockAgs &block = group(*reader, QStringLiteral("LOCA"));
        // The descriptor is not a cell: for the row DATA, BH1, Grès fin the cell at index 0 is BH1
        // and the one at index 1 is the remark.
        EXPECT_EQ(block.Cell(0, 1), QStringLiteral("Grès fin"));
    }
}

// An absent file and an empty name are treated alike: a null pointer, no exception and no report.
// What to tell the user is thus left to the caller.
TEST_F(AgsReaderTest, MissingFileGivesNoReaderAndNoMessage)
{
    EXPECT_EQ(OpenAgsFile(dir.filePath(QStringLiteral("absent.ags")), dir.path()), nullptr);
    EXPECT_EQ(OpenAgsFile(QString(), dir.path()), nullptr);
    EXPECT_EQ(reports(), 0);
}

// ===========================================================================
// Encodings and line ends
// ===========================================================================
TEST_F(AgsReaderTest, EncodingsAndLineEndsReadTheSameCells)
{
    // The è tells the encodings apart. In Windows-1252 and Latin-1 it is the single byte E8, which
    // with the s after it is not valid UTF-8, so these files only read correctly if the reader
    // falls back to a one-byte encoding.
    const QString text = AgsText({"\"GROUP\",\"GEOL\"", "\"HEADING\",\"LOCA_ID\",\"GEOL_DESC\"", "\"UNIT\",\"\",\"\"",
                                  "\"DATA\",\"BH1\",\"Argile brune, très ferme\""});
    // Both variants are made from the CR LF text by replacing the pair as a whole. Replacing only
    // one of its characters would leave the other behind, and the case would no longer have a
    // single kind of line end.
    QByteArray lf = text.toUtf8();
    lf.replace("\r\n", "\n");
    QByteArray cr = text.toUtf8();
    cr.replace("\r\n", "\r");
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with byte-order mark", EncodeText(text, TextEncoding::Utf8, true)},
        {"Windows-1252", EncodeWindows1252(text)},
        {"Latin-1", text.toLatin1()},
        {"LF", lf},
        {"CR", cr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TAGSReader> reader =
            OpenAgsFile(WriteAgsBytes(dir.path(), QStringLiteral("enc.ags"), c.bytes), dir.path());
        ASSERT_TRUE(reader);
        // The same headings and the same row are expected for each variant, so a difference in
        // decoding or in line splitting shows up as a wrong cell.
        TInputBlockAgs &block = group(*reader, QStringLiteral("GEOL"));
        EXPECT_EQ(block.ColTitles, L({"LOCA_ID", "GEOL_DESC"}));
        EXPECT_EQ(Rows(block, 2), (QList<QStringList>{L({"BH1", "Argile brune, très ferme"})}));
    }
}

// Characters of every length in UTF-8 in every kind of field: plain, with
// doubled quotes, over several lines, in a heading, at the start of a line,
// and the group read once more after the others, in each encoding that can
// hold them. Both editions read them all as the file writes them.
TEST_F(AgsReaderTest, CharactersOfEveryKindReadTheSameInEveryEncoding)
{
    // The dash and the two ideographs take three bytes each in UTF-8. The last character takes
    // four, and in UTF-16 a pair of code units, so reading by single units or cutting at a fixed
    // size would damage it.
    const QString wide = QString::fromUtf8("\xEF\xBB\xBFLead \xE2\x80\x94 \xE6\xB3\xA5\xE5\x9C\x9F \xF0\x9F\xAA\xA8");
    // Windows-1252 has no ideographs, so that encoding gets a text of its own. The euro sign is in
    // it on purpose: Windows-1252 has it, Latin-1 does not.
    const QString narrow = QStringLiteral("Argile tr\u00e8s \u00e0 gr\u00e8s \u00a7 \u20ac");
    // A single arg call fills each %1 of its string, so the cell appears plain and again between
    // doubled quotes. In the second row it stands on both sides of a line break inside one pair of
    // quotes, which AGS 4 reads as one field.
    const auto ags4 = [](const QString &cell) {
        return AgsText({"\"GROUP\",\"GEOL\"", "\"HEADING\",\"LOCA_ID\",\"GEOL_D\u00c9SC\",\"GEOL_REM\""}) +
               QStringLiteral("\"DATA\",\"\u00c5S1\",\"%1\",\"a \"\"%1\"\" b\"\r\n").arg(cell) +
               QStringLiteral("\"DATA\",\"\u00c5S2\",\"%1\r\n%1\",\"\"\r\n").arg(cell);
    };
    // AGS 3 continues a row differently: the second row ends with a comma, and its last field, an
    // empty one, stands on the next line. The expected rows therefore differ from those of AGS 4
    // only in that row's second cell.
    const auto ags3 = [](const QString &cell) {
        return AgsText({"\"**GEOL\"", "\"*HOLE_ID\",\"*GEOL_D\u00c9SC\",\"*GEOL_REM\""}) +
               QStringLiteral("\"\u00c5S1\",\"%1\",\"a \"\"%1\"\" b\"\r\n").arg(cell) +
               QStringLiteral("\"\u00c5S2\",\"%1\",\r\n\"\"\r\n").arg(cell);
    };
    const struct {
        const char *what;
        QString cell;
        TextEncoding encoding;
        bool mark;
    } cases[] = {
        {"UTF-8", wide, TextEncoding::Utf8, false},
        {"UTF-8 with byte-order mark", wide, TextEncoding::Utf8, true},
        {"UTF-16", wide, TextEncoding::Utf16LE, true},
        {"Windows-1252", narrow, TextEncoding::Windows1252, false},
    };
    for (const auto &c : cases)
        for (const int edition : {3, 4}) {
            // Names both the encoding and the edition, as each of the four encodings is run for
            // both editions, eight files in all.
            SCOPED_TRACE(std::string(c.what) + (edition == 3 ? " AGS 3" : " AGS 4"));
            const QString text = edition == 3 ? ags3(c.cell) : ags4(c.cell);
            const std::unique_ptr<TAGSReader> reader =
                OpenAgsFile(WriteAgsBytes(dir.path(), QStringLiteral("chars.ags"),
                                          EncodeText(text, c.encoding, c.mark)),
                            dir.path());
            ASSERT_TRUE(reader);
            TInputBlockAgs &block = group(*reader, QStringLiteral("GEOL"));
            EXPECT_EQ(block.ColTitles.value(1), QStringLiteral("GEOL_D\u00c9SC"));
            const QString quoted = QStringLiteral("a \"") + c.cell + QStringLiteral("\" b");
            // The CR LF inside the quoted AGS 4 text is expected as a single line feed between the
            // two copies of the cell, while the AGS 3 cell has no break.
            const QString second = edition == 3 ? c.cell : c.cell + u'\n' + c.cell;
            EXPECT_EQ(Rows(block, 3), (QList<QStringList>{{QStringLiteral("\u00c5S1"), c.cell, quoted},
                                                          {QStringLiteral("\u00c5S2"), second, QString()}}));
            EXPECT_EQ(reports(), 0) << log().toStdString();
        }
}

// The limit counts the bytes of a line as stored, without its line end, and a line of exactly the
// limit is still read. The message names the path and the line so that the user can find the
// place.
TEST_F(AgsReaderTest, ALineLongerThanTheLimitIsRefusedWithTheFileAndLine)
{
    const TLineByteLimitScope limit(64);
    // "DATA","BH1","<description>" is 15 bytes and the description.
    const auto file = [](int descriptionLength) {
        return AgsText({"\"GROUP\",\"GEOL\"", "\"HEADING\",\"LOCA_ID\",\"GEOL_DESC\"", "\"UNIT\",\"\",\"\""}) +
               QStringLiteral("\"DATA\",\"BH1\",\"%1\"\r\n").arg(QString(descriptionLength, u'x'));
    };
    const std::unique_ptr<TAGSReader> atLimit = open(file(64 - 15));
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(Rows(group(*atLimit, QStringLiteral("GEOL")), 2),
              (QList<QStringList>{QStringList{QStringLiteral("BH1"), QString(49, u'x')}}));

    const QString path = write(file(64 - 15 + 1), QStringLiteral("long.ags"));
    const std::unique_ptr<TAGSReader> reader = OpenAgsFile(path, dir.path());
    ASSERT_TRUE(reader);
    try {
        reader->GetAvailableBlocks();
        ADD_FAILURE() << "the file was read";
    } catch (const ELineTooLong &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Line 4 of \"%1\" is longer than 64 bytes; the file is not read.").arg(path));
    }
    // The exception must not leave the file open; on Windows an open file could not be replaced or
    // deleted by the user who wants to correct it.
    EXPECT_FALSE(reader->IsOpen());

    // In UTF-16 the line takes twice the bytes; it is refused before the
    // edition is looked for in the text decoded whole.
    const QString utf16 =
        WriteAgsBytes(dir.path(), QStringLiteral("long16.ags"), EncodeText(file(40), TextEncoding::Utf16LE, true));
    try {
        OpenAgsFile(utf16, dir.path());
        ADD_FAILURE() << "the file was read";
    } catch (const ELineTooLong &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Line 4 of \"%1\" is longer than 64 bytes; the file is not read.").arg(utf16));
    }
}

// ===========================================================================
// AGS 3 rows
// ===========================================================================
TEST_F(AgsReaderTest, Ags3RowsJoinContinueAndTakeUnits)
{
    // Continuation rows append cell by cell to the row before them. With BH1, a, b followed by
    // <cont>, 1, 2 and <CONT>, 3 the second cell grows from a to a1 to a13 and the third from b to
    // b2; the marker is accepted in either letter case and its own column changes nothing.
    const struct {
        const char *what;
        QString body;  // the rows after the group line
        // Titles are expected without the leading * or *?, so a user-defined heading is named like
        // a standard one.
        QStringList titles;
        // The <UNITS> marker occupies the place of the first heading, whose unit is therefore
        // empty. Missing units at the end are padded: <UNITS>, m under three headings gives an
        // empty unit, m, and an empty unit.
        QStringList units;
        // Text still pending after a trailing comma is not lost when the next group line arrives:
        // BH1, a and the comma become a row of their own with an empty third cell.
        QList<QStringList> rows;  // first three cells
    } cases[] = {
        {"headings with * and *?",
         AgsText({"\"*HOLE_ID\",\"*?HOLE_XTRA\",\"*HOLE_TYPE\""}),
         L({"HOLE_ID", "HOLE_XTRA", "HOLE_TYPE"}),
         L({"", "", ""}),
         {}},
        {"a line ending with a comma joins the next",
         AgsText({"\"*HOLE_ID\",\"*GEOL_DESC\",\"*GEOL_LEG\"", "\"BH1\",\"SAND\",", "\"CLAY\""}),
         L({"HOLE_ID", "GEOL_DESC", "GEOL_LEG"}),
         L({"", "", ""}),
         {L({"BH1", "SAND", "CLAY"})}},
        {"<CONT> appends to the last row's cells",
         AgsText({"\"*HOLE_ID\",\"*A\",\"*B\"", "\"BH1\",\"x\",\"text \"", "\"<CONT>\",\"\",\"more\""}),
         L({"HOLE_ID", "A", "B"}),
         L({"", "", ""}),
         {L({"BH1", "x", "text more"})}},
        {"several <CONT> rows in a row",
         AgsText({"\"*HOLE_ID\",\"*A\",\"*B\"", "\"BH1\",\"a\",\"b\"", "\"<cont>\",\"1\",\"2\"", "\"<CONT>\",\"3\"",
                  "\"BH2\",\"c\",\"d\""}),
         L({"HOLE_ID", "A", "B"}),
         L({"", "", ""}),
         {L({"BH1", "a13", "b2"}), L({"BH2", "c", "d"})}},
        {"<UNITS> line up with the headings",
         AgsText({"\"*HOLE_ID\",\"*DEPTH\",\"*REM\"", "\"<UNITS>\",\"m\""}),
         L({"HOLE_ID", "DEPTH", "REM"}),
         L({"", "m", ""}),
         {}},
        {"lines not beginning with a quote are passed over",
         AgsText({"\"*HOLE_ID\",\"*A\"", "BH0,zz", "\"BH1\",\"a\""}),
         L({"HOLE_ID", "A"}),
         L({"", ""}),
         {L({"BH1", "a", ""})}},
        {"pending text at the group's end is kept as a row",
         AgsText({"\"*HOLE_ID\",\"*A\",\"*B\"", "\"BH1\",\"a\",", "\"**NEXT\""}),
         L({"HOLE_ID", "A", "B"}),
         L({"", "", ""}),
         {L({"BH1", "a", ""})}},
        {"a row before the headings widens the block",
         AgsText({"\"BH1\",\"a\",\"b\""}),
         {},
         L({"", "", ""}),
         {L({"BH1", "a", "b"})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the AGS 3 reader directly, so the case depends on the row rules alone and not on
        // the detection of the edition.
        const std::unique_ptr<TAGS3Reader> reader = std::make_unique<TAGS3Reader>();
        // The PROJ group in front makes TEST the second group of the file, so the reader also has
        // to skip another group's rows to reach it.
        reader->SetFilename(write(AgsText({"\"**PROJ\"", "\"*PROJ_ID\"", "\"P1\"", "\"**TEST\""}) + c.body));
        TInputBlockAgs &block = group(*reader, QStringLiteral("TEST"));
        EXPECT_EQ(block.Name, QStringLiteral("TEST"));
        EXPECT_EQ(block.ColTitles, c.titles);
        EXPECT_EQ(block.ColUnits, c.units);
        EXPECT_EQ(Rows(block, 3), c.rows);
        // Without a heading row the block has no titles to set its width; it grows to the three
        // cells of the data row, and the units grow with it.
        if (c.titles.isEmpty()) {
            EXPECT_EQ(block.ColCount, 3);
        }
    }
    // None of these forms counts as an error. In particular an AGS 3 line that does not begin with
    // a quote is passed over silently, while in AGS 4 such a line between rows is reported.
    EXPECT_EQ(reports(), 0) << log().toStdString();
}

// The blocks share one reporter and one log, so only the first can compare the exact count; the
// others look for their own message. A malformed row does not stop the reading, but an empty
// heading refuses its whole group.
TEST_F(AgsReaderTest, Ags3MalformedRowsAreReportedOrReadSensibly)
{
    {
        SCOPED_TRACE("more units than headings");
        // The marker counts as the first unit, so <UNITS>, m, m, m makes 4 units against 3
        // headings. Only the units are reported; the data row below is still read.
        auto reader = open(AgsText(
            {"\"**HOLE\"", "\"*HOLE_ID\",\"*A\",\"*B\"", "\"<UNITS>\",\"m\",\"m\",\"m\"", "\"BH1\",\"1\",\"2\""}));
        TInputBlockAgs &block = group(*reader, QStringLiteral("HOLE"));
        EXPECT_EQ(block.LineCount(), 1);
        EXPECT_EQ(reports(), 1);
        EXPECT_TRUE(log().contains(QStringLiteral("Column Mismatch"))) << log().toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("input.ags: Line 3 of group HOLE: 3 headings, 4 units")))
            << log().toStdString();
    }
    {
        SCOPED_TRACE("<CONT> before any data row is passed over");
        // The continuation has no row to append to, so its text is dropped with a message, and BH1
        // becomes the first row as if the line were absent.
        auto reader = open(AgsText({"\"**HOLE\"", "\"*HOLE_ID\",\"*A\"", "\"<CONT>\",\"lost\"", "\"BH1\",\"a\""}));
        TInputBlockAgs &block = group(*reader, QStringLiteral("HOLE"));
        EXPECT_EQ(Rows(block, 2), (QList<QStringList>{L({"BH1", "a"})}));
        EXPECT_TRUE(log().contains(QStringLiteral("Line 3 continues no data row of group HOLE")))
            << log().toStdString();
    }
    {
        SCOPED_TRACE("<CONT> wider than its row makes new cells");
        auto reader =
            open(AgsText({"\"**HOLE\"", "\"*HOLE_ID\",\"*A\"", "\"BH1\",\"a\"", "\"<CONT>\",\"b\",\"\",\"far\""}));
        TInputBlockAgs &block = group(*reader, QStringLiteral("HOLE"));
        // The cells of the continuation are b, an empty one and far. The first is appended to a,
        // and the other two lie beyond the row's end and become new cells.
        EXPECT_EQ(Rows(block, 4), (QList<QStringList>{L({"BH1", "ab", "", "far"})}));
        EXPECT_GE(block.LineWidth(), 25);
    }
    {
        SCOPED_TRACE("an empty heading refuses the group with its line");
        // Listing the groups and finding this one succeed; the empty heading is noticed when
        // NextBlock reads the group. That is why the group helper is not used here: the exception
        // has to come from a call inside the try block.
        auto reader = open(AgsText({"\"**HOLE\"", "\"*HOLE_ID\",\"\",\"*B\"", "\"BH1\",\"a\",\"b\""}));
        reader->GetAvailableBlocks();
        ASSERT_TRUE(reader->FindBlock(QStringLiteral("HOLE")));
        try {
            reader->NextBlock();
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            // The message names the block by its title, Location, and not by the group name HOLE.
            EXPECT_EQ(e.Message(), QStringLiteral("Column title was empty for block \"Location\". (line 2)"));
        }
    }
}

// A group name is taken after the two asterisks, with a following ? dropped and a missing closing
// quote tolerated: "**?MYGRP" gives MYGRP and an unclosed "**OPEN gives OPEN.
TEST_F(AgsReaderTest, Ags3GroupLinesAreNamedOrPassedOver)
{
    auto reader = open(AgsText({"\"**PROJ\"", "\"*PROJ_ID\"", "\"P1\"", "\"**?MYGRP\"", "\"*HOLE_ID\"", "\"BH1\"",
                                "\"**\"", "\"*X\"", "\"x\"", "\"**OPEN", "\"*Y\"", "\"y\"", "\"**HOLE\"",
                                "\"*HOLE_ID\"", "\"BH1\"", "\"**HOLE\"", "\"*HOLE_ID\"", "\"BH2\""}));
    reader->GetAvailableBlocks();
    // A group that occurs twice is listed once; a group line naming no group is not listed.
    EXPECT_EQ(reader->AvailableBlocks, L({"MYGRP", "OPEN", "HOLE"}));
    // No dictionary is set up in this fixture, so the names themselves serve as descriptions.
    EXPECT_EQ(reader->AvailableDescription, reader->AvailableBlocks);
    EXPECT_TRUE(log().contains(QStringLiteral("line 7 names no group"))) << log().toStdString();
    TInputBlockAgs &open = group(*reader, QStringLiteral("open"));
    EXPECT_EQ(Rows(open, 1), (QList<QStringList>{L({"y"})}));
    TInputBlockAgs &mine = group(*reader, QStringLiteral("MYGRP"));
    EXPECT_EQ(mine.ColTitles, L({"HOLE_ID"}));
    EXPECT_EQ(Rows(mine, 1), (QList<QStringList>{L({"BH1"})}));
    // The second HOLE, of the same headings, is read with the first.
    TInputBlockAgs &hole = group(*reader, QStringLiteral("HOLE"));
    EXPECT_EQ(hole.Title, QStringLiteral("Location"));
    EXPECT_EQ(Rows(hole, 1), (QList<QStringList>{L({"BH1"}), L({"BH2"})}));
    // HOLE is the last group listed. Its second occurrence was already delivered with the first
    // and must not come again as a block of its own.
    EXPECT_FALSE(reader->NextBlock());
}

// ===========================================================================
// AGS 4 rows
// ===========================================================================
TEST_F(AgsReaderTest, Ags4RowsByDescriptor)
{
    // Each DATA row of SAMP must match the 3 headings, and a trailing comma counts as one more,
    // empty, value. It completes the row BH1, 2.00 to three values. The last row has four values
    // that way, but the surplus one is empty and is accepted. The descriptor in small letters
    // works like the others.
    auto reader = open(AgsText({
        "\"GROUP\",\"PROJ\"",
        "\"HEADING\",\"PROJ_ID\"",
        "\"DATA\",\"P1\"",
        "\"GROUP\",\"SAMP\"",
        "\"HEADING\",\"LOCA_ID\",\"SAMP_TOP\",\"SAMP_REM\"",
        "\"UNIT\",\"\",\"m\"",
        "\"TYPE\",\"ID\",\"2DP\",\"X\"",
        "\"DATA\",\"BH1\",\"1.00\",\"\"\"no\"\"\"",
        "\"DATA\",\"BH1\", \"2.00\",",
        "not a row",
        "\"data\",\"BH2\",\"3.00\",\"ends with comma\",",
        "\"GROUP\",\"GEOL\"",
        "\"HEADING\",\"LOCA_ID\"",
        "\"DATA\",\"BH1\"",
    }));
    TInputBlockAgs &block = group(*reader, QStringLiteral("SAMP"));
    EXPECT_EQ(block.ColTitles, L({"LOCA_ID", "SAMP_TOP", "SAMP_REM"}));
    EXPECT_EQ(block.ColCount, 3);
    // The UNIT row has only two values; the missing third is padded with an empty unit and not
    // reported.
    EXPECT_EQ(block.ColUnits, L({"", "m", ""}));
    EXPECT_EQ(block.ColTypes, L({"ID", "2DP", "X"}));
    // Read one cell wider than the headings to show that the empty surplus value adds no text to
    // the row. The doubled quotes around "no" come out as single ones.
    EXPECT_EQ(Rows(block, 4), (QList<QStringList>{L({"BH1", "1.00", "\"no\"", ""}), L({"BH1", "2.00", "", ""}),
                                                  L({"BH2", "3.00", "ends with comma", ""})}));
    // A line that is no row is passed over, and the user hears of it.
    EXPECT_EQ(reports(), 1) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Line 10 of group SAMP: not a row"))) << log().toStdString();
}

TEST_F(AgsReaderTest, Ags4DuplicateHeadingsShortAndLongRows)
{
    auto reader = open(AgsText({"\"GROUP\",\"SAMP\"", "\"HEADING\",\"LOCA_ID\",\"X\",\"X\"", "\"DATA\",\"BH1\"",
                                "\"DATA\",\"BH2\",\"1\",\"2\",\"3\",\"4\"", "\"DATA\"", "\"DATA\",\"BH3\",\"5\",\"6\"",
                                "\"HEADING\",\"LOCA_ID\""}));
    TInputBlockAgs &block = group(*reader, QStringLiteral("SAMP"));
    // A second HEADING row replaces the headings.
    EXPECT_EQ(block.ColTitles, L({"LOCA_ID"}));
    EXPECT_EQ(block.ColCount, 1);
    EXPECT_EQ(block.ColUnits, L({""}));
    // Rows with fewer values than headings, or with values past the last
    // heading, cannot tell which value is whose: none of them is taken.
    EXPECT_EQ(Rows(block, 3), (QList<QStringList>{L({"BH3", "5", "6"})}));
    // RowLines holds the file line of each row that was kept, so a later message about a row can
    // still name its place although rows before it were refused.
    EXPECT_EQ(block.RowLines, std::vector<int>{6});
    // The three refused rows share one message that lists their lines. Two headings of the same
    // name, X, add no report of their own.
    EXPECT_EQ(reports(), 1) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Lines 3, 4 and 5 of group SAMP: the number of values differs from the "
                                              "number of headings")))
        << log().toStdString();
}

// Types and units are each compared with the number of headings, and not with one another, so
// their order does not matter. Units may be fewer, which is padded; more units than headings are
// reported, and so are too few types.
TEST_F(AgsReaderTest, Ags4TypesAreCheckedAgainstTheirOwnCount)
{
    const struct {
        const char *what;
        QString rows;
        QString report;  // empty: none
    } cases[] = {
        {"HEADING, TYPE, UNIT in that order",
         AgsText({"\"HEADING\",\"A\",\"B\",\"C\"", "\"TYPE\",\"X\",\"X\",\"X\"", "\"UNIT\",\"\",\"m\",\"\""}), ""},
        {"fewer types than headings", AgsText({"\"HEADING\",\"A\",\"B\",\"C\"", "\"TYPE\",\"X\",\"X\""}),
         "input.ags: Line 6 of group ISPT: 3 headings, 2 types"},
        {"more units than headings", AgsText({"\"HEADING\",\"A\",\"B\"", "\"UNIT\",\"\",\"m\",\"m\""}),
         "input.ags: Line 6 of group ISPT: 2 headings, 3 units"},
        {"fewer units are padded", AgsText({"\"HEADING\",\"A\",\"B\"", "\"UNIT\",\"\""}), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The reporter is shared by the whole loop; without this reset the count of one case would
        // carry over into the next.
        ErrorObj().ErrorCount = 0;
        auto reader =
            open(AgsText({"\"GROUP\",\"PROJ\"", "\"HEADING\",\"PROJ_ID\"", "\"DATA\",\"P\"", "\"GROUP\",\"ISPT\""}) +
                 c.rows);
        group(*reader, QStringLiteral("ISPT"));
        if (c.report.isEmpty()) {
            EXPECT_EQ(reports(), 0);
        } else {
            EXPECT_EQ(reports(), 1);
            EXPECT_TRUE(log().contains(c.report)) << log().toStdString();
        }
    }
}

// ===========================================================================
// AGS 4 text over several lines, quotes inside a field, repeated groups
// ===========================================================================
TEST_F(AgsReaderTest, Ags4QuotedTextOverSeveralLinesIsOneField)
{
    const struct {
        const char *what;
        QString rows;
        QList<QStringList> read;
        const char *report;  // empty: none
    } cases[] = {
        {"a description written over two lines",
         AgsText({"\"DATA\",\"BH1\",\"0.00\",\"Soft brown", "sandy CLAY\",\"ALLUVIUM\",\"102\"",
                  "\"DATA\",\"BH1\",\"1.20\",\"Firm CLAY\",\"TILL\",\"103\""}),
         {L({"BH1", "0.00", "Soft brown\nsandy CLAY", "ALLUVIUM", "102"}),
          L({"BH1", "1.20", "Firm CLAY", "TILL", "103"})},
         ""},
        {"a line of the text that begins with a quote makes no row of its own",
         AgsText({"\"DATA\",\"BH1\",\"0.00\",\"Soft brown", "\"sandy\" CLAY\",\"ALLUVIUM\",\"102\""}),
         {L({"BH1", "0.00", "Soft brown\n\"sandy\" CLAY", "ALLUVIUM", "102"})},
         ""},
        {"empty lines and blanks inside the text are the text's own",
         AgsText({"\"DATA\",\"BH1\",\"0.00\",\"First part", "", "  second part\",\"ALLUVIUM\",\"102\""}),
         {L({"BH1", "0.00", "First part\n\n  second part", "ALLUVIUM", "102"})},
         ""},
        {"a text never closed ends before the next row, and the user is told",
         AgsText({"\"DATA\",\"BH1\",\"0.00\",\"Soft CLAY\",\"ALLUVIUM\",\"102",
                  "\"DATA\",\"BH2\",\"0.00\",\"Dense SAND\",\"RIVER\",\"104\""}),
         {L({"BH1", "0.00", "Soft CLAY", "ALLUVIUM", "102"}), L({"BH2", "0.00", "Dense SAND", "RIVER", "104"})},
         "Line 3 of group GEOL: a quoted text is not closed before the next row"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ErrorObj().ErrorCount = 0;
        // The cases stand between two headed groups, so a text that ran on too far would swallow
        // LOCA, and one cut too early would leave stray rows behind.
        auto reader = open(AgsText({"\"GROUP\",\"GEOL\"",
                                    "\"HEADING\",\"LOCA_ID\",\"GEOL_TOP\",\"GEOL_DESC\",\"GEOL_GEO2\",\"GEOL_LEG\""}) +
                           c.rows + AgsText({"\"GROUP\",\"LOCA\"", "\"HEADING\",\"LOCA_ID\"", "\"DATA\",\"BH1\""}));
        reader->GetAvailableBlocks();
        // No phantom group or row: the text's lines belong to their row.
        EXPECT_EQ(reader->AvailableBlocks, L({"GEOL", "LOCA"}));
        EXPECT_EQ(Rows(group(*reader, QStringLiteral("GEOL")), 5), c.read);
        // An empty literal has the terminating zero as its first character, so this is true only
        // for cases that expect a message.
        if (*c.report) {
            EXPECT_EQ(reports(), 1);
            EXPECT_TRUE(log().contains(QString::fromUtf8(c.report))) << log().toStdString();
        } else {
            EXPECT_EQ(reports(), 0) << log().toStdString();
        }
        // The group after it is read as it stands.
        EXPECT_EQ(Rows(group(*reader, QStringLiteral("LOCA")), 1), (QList<QStringList>{L({"BH1"})}));
    }
}

TEST_F(AgsReaderTest, Ags4QuotesInsideAFieldNeverShiftTheFieldsAfterIt)
{
    auto reader = open(AgsText({
        "\"GROUP\",\"LOCA\"",
        "\"HEADING\",\"LOCA_ID\",\"LOCA_REM\",\"LOCA_TYPE\"",
        "\"DATA\",\"BH1\",\"ACME \"Gas Works\" Redevelopment\",\"CP\"",
        "\"DATA\",\"BH2\",\"ACME \"\"Gas Works\"\" Redevelopment\",\"RC\"",
        "\"DATA\",\"BH3\",\"ACME \"Gas\", Works\",\"CP\"",
        "\"DATA\",\"BH4\",\"plain\",\"TP\"",
    }));
    TInputBlockAgs &block = group(*reader, QStringLiteral("LOCA"));
    // Quotes inside a text keep it one field, doubled or not; a row whose
    // quotes cut it into more fields than headings is refused, naming it.
    EXPECT_EQ(Rows(block, 3),
              (QList<QStringList>{L({"BH1", "ACME \"Gas Works\" Redevelopment", "CP"}),
                                  L({"BH2", "ACME \"Gas Works\" Redevelopment", "RC"}), L({"BH4", "plain", "TP"})}));
    EXPECT_EQ(block.RowLines, (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Line 5 of group LOCA: the number of values differs")))
        << log().toStdString();
}

// Headings are compared without regard to letter case. Units are compared too, because values are
// joined as text without conversion: 1000 in mm placed under a column in m would silently change
// its meaning. When either differs, the first occurrence stays as it is and the repeat is left
// out.
TEST_F(AgsReaderTest, ARepeatedGroupIsReadAsOneOrRefusedNamingBothLines)
{
    const struct {
        const char *what;
        QString repeat;
        QList<QStringList> read;
        const char *report;  // empty: none
    } cases[] = {
        {"the same headings and units: the rows are joined",
         AgsText({"\"HEADING\",\"LOCA_ID\",\"GEOL_TOP\"", "\"UNIT\",\"\",\"m\"", "\"DATA\",\"BH2\",\"1.00\""}),
         {L({"BH1", "0.00"}), L({"BH2", "1.00"})},
         ""},
        {"headings in other letter case",
         AgsText({"\"HEADING\",\"loca_id\",\"geol_top\"", "\"UNIT\",\"\",\"m\"", "\"DATA\",\"BH2\",\"1.00\""}),
         {L({"BH1", "0.00"}), L({"BH2", "1.00"})},
         ""},
        {"other headings",
         AgsText({"\"HEADING\",\"LOCA_ID\",\"GEOL_BASE\"", "\"UNIT\",\"\",\"m\"", "\"DATA\",\"BH2\",\"1.00\""}),
         {L({"BH1", "0.00"})},
         "Line 8 repeats the group GEOL of line 1 with other headings: its rows are not imported."},
        {"other units",
         AgsText({"\"HEADING\",\"LOCA_ID\",\"GEOL_TOP\"", "\"UNIT\",\"\",\"mm\"", "\"DATA\",\"BH2\",\"1000\""}),
         {L({"BH1", "0.00"})},
         "Line 8 repeats the group GEOL of line 1 with other units (GEOL_TOP is in \"m\" there and in \"mm\" here)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ErrorObj().ErrorCount = 0;
        auto reader = open(AgsText({"\"GROUP\",\"GEOL\"", "\"HEADING\",\"LOCA_ID\",\"GEOL_TOP\"", "\"UNIT\",\"\",\"m\"",
                                    "\"DATA\",\"BH1\",\"0.00\"", "\"GROUP\",\"LOCA\"", "\"HEADING\",\"LOCA_ID\"",
                                    "\"DATA\",\"BH1\"", "\"GROUP\",\"GEOL\""}) +
                           c.repeat);
        reader->GetAvailableBlocks();
        EXPECT_EQ(reader->AvailableBlocks, L({"GEOL", "LOCA"}));
        // Told once, when the file is listed, however often the group is read.
        for (int i = 0; i < 2; ++i) {
            TInputBlockAgs &geol = group(*reader, QStringLiteral("GEOL"));
            EXPECT_EQ(Rows(geol, 2), c.read);
            // Titles and units come from the first occurrence, so a repeat written in small
            // letters does not change their spelling.
            EXPECT_EQ(geol.ColTitles, L({"LOCA_ID", "GEOL_TOP"}));
            EXPECT_EQ(geol.ColUnits, L({"", "m"}));
        }
        if (*c.report) {
            EXPECT_EQ(reports(), 1);
            EXPECT_TRUE(log().contains(QString::fromUtf8(c.report))) << log().toStdString();
        } else {
            EXPECT_EQ(reports(), 0) << log().toStdString();
        }
        // LOCA lies between the two parts of GEOL and must still hold only its own row.
        EXPECT_EQ(Rows(group(*reader, QStringLiteral("LOCA")), 1), (QList<QStringList>{L({"BH1"})}));
    }
}

// Listed are the groups whose data can be imported. PROJ is kept for PROJ(), LBSG and STND are
// left out, and the GROUP row without a name starts nothing that could be listed. An extra value
// after the name, as in the first GEOL row, does no harm.
TEST_F(AgsReaderTest, Ags4GroupRowsAreListedAsDetected)
{
    auto reader = open(AgsText({"\"GROUP\",\"PROJ\"",
                                "\"HEADING\",\"PROJ_ID\"",
                                "\"DATA\",\"P1\"",
                                "\"group\",\"LOCA\"",
                                "\"HEADING\",\"LOCA_ID\"",
                                "\"DATA\",\"BH1\"",
                                "\"GROUP\",\"LBSG\"",
                                "\"HEADING\",\"LOCA_ID\"",
                                "\"DATA\",\"BH1\"",
                                "\"GROUP\",\"STND\"",
                                "\"HEADING\",\"X\"",
                                "\"DATA\",\"x\"",
                                "\"GROUP\"",
                                "\"HEADING\",\"Q\"",
                                "\"DATA\",\"q\"",
                                "\"GROUP\",\"GEOL\",\"extra\"",
                                "\"HEADING\",\"LOCA_ID\"",
                                "\"DATA\",\"BH1\"",
                                "\"GROUP\",\"GEOL\"",
                                "\"HEADING\",\"LOCA_ID\"",
                                "\"DATA\",\"BH2\""}));
    reader->GetAvailableBlocks();
    // The group given twice is one group of both occurrences' rows.
    EXPECT_EQ(reader->AvailableBlocks, L({"LOCA", "GEOL"}));
    EXPECT_EQ(reader->PROJ(), L({"PROJ_ID=P1"}));
    TInputBlockAgs &loca = group(*reader, QStringLiteral("loca"));
    EXPECT_EQ(loca.Title, QStringLiteral("Location"));
    EXPECT_EQ(Rows(loca, 1), (QList<QStringList>{L({"BH1"})}));
    TInputBlockAgs &geol = group(*reader, QStringLiteral("geol"));
    // The search was in small letters, but the block carries the name as the file spells it.
    EXPECT_EQ(geol.Name, QStringLiteral("GEOL"));
    EXPECT_EQ(geol.Title, QStringLiteral("Lithology"));
    EXPECT_EQ(Rows(geol, 1), (QList<QStringList>{L({"BH1"}), L({"BH2"})}));
    // After the last listed group there is nothing left to deliver, although the file has another
    // GROUP row for GEOL further down.
    EXPECT_FALSE(reader->NextBlock());
    EXPECT_FALSE(reader->FindBlock(QStringLiteral("SAMP")));
}

// The readers are created directly, as OpenAgsFile would pick the one that fits. Given the other
// edition, a reader finds no groups; it neither throws nor mistakes a data row for a group.
TEST_F(AgsReaderTest, WrongEditionReaderFindsNoGroups)
{
    const QString ags3 = write(AgsText({"\"**HOLE\"", "\"*HOLE_ID\"", "\"BH1\""}), QStringLiteral("three.ags"));
    const QString ags4 = write(AgsText({"\"GROUP\",\"LOCA\"", "\"HEADING\",\"LOCA_ID\"", "\"DATA\",\"BH1\""}),
                               QStringLiteral("four.ags"));
    TAGS4Reader four;
    four.SetFilename(ags3);
    four.GetAvailableBlocks();
    EXPECT_TRUE(four.AvailableBlocks.isEmpty());
    // Walking gives the same answer as listing: after FirstBlock there is no block to deliver.
    four.FirstBlock();
    EXPECT_FALSE(four.NextBlock());
    TAGS3Reader three;
    three.SetFilename(ags4);
    three.GetAvailableBlocks();
    EXPECT_TRUE(three.AvailableBlocks.isEmpty());
    EXPECT_FALSE(three.FindBlock(QStringLiteral("LOCA")));
}

// ===========================================================================
// Walking the groups
// ===========================================================================
TEST_F(AgsReaderTest, NextBlockDeliversGroupsInFileOrderAndStopsOnCancel)
{
    // Walks the file with FirstBlock and NextBlock alone, without a listing first. XYZ has
    // headings but no data rows, and is still delivered.
    auto reader =
        open(AgsText({"\"GROUP\",\"LOCA\"", "\"HEADING\",\"LOCA_ID\"", "\"DATA\",\"BH1\"", "\"GROUP\",\"CNMT\"",
                      "\"HEADING\",\"LOCA_ID\"", "\"DATA\",\"BH1\"", "\"GROUP\",\"XYZ\"", "\"HEADING\",\"LOCA_ID\""}));
    reader->FirstBlock();
    QStringList names;
    QStringList titles;
    while (reader->NextBlock()) {
        names << reader->AgsBlock().Name;
        titles << reader->AgsBlock().Title;
    }
    EXPECT_EQ(names, L({"LOCA", "CNMT", "XYZ"}));
    // These titles come without a dictionary: LOCA and CNMT are known to the code, while for the
    // unknown XYZ the title is empty.
    EXPECT_EQ(titles, L({"Location", "Lith Type", ""}));
    reader->FirstBlock();
    // After FirstBlock the next call would deliver LOCA again, so the false below is due to the
    // flag alone. TearDown resets it for the tests that follow.
    ZardozCancelled() = true;
    EXPECT_FALSE(reader->NextBlock());
}

// ===========================================================================
// Project, transmission and file information
// ===========================================================================
TEST_F(AgsReaderTest, ProjectLinesConvertDatesByTheirUnit)
{
    {
        SCOPED_TRACE("AGS 3");
        // The unit of a column says how its dates are written: 05/11/2016 under dd/mm/yyyy is 5
        // November, and both date columns come out in the fixture's own short format.
        auto reader = open(AgsText({"\"**PROJ\"", "\"*PROJ_ID\",\"*PROJ_DATE\",\"*PROJ_ISO\"",
                                    "\"<UNITS>\",\"dd/mm/yyyy\",\"yyyy-mm-dd\"", "\"P1\",\"05/11/2016\",\"2016-11-05\"",
                                    "\"P2\",\"01/01/2000\",\"\"", "\"**FILE\"", "\"*FILE_FSET\",\"*FILE_NAME\"",
                                    "\"F1\",\"photo.jpg\"", "\"F2\",\"log.pdf\"", "\"**HOLE\"", "\"*HOLE_ID\""}));
        reader->GetAvailableBlocks();
        // Only the first data row of PROJ is used; P2 and its dates do not appear.
        EXPECT_EQ(reader->PROJ(), L({"PROJ_ID=P1", "PROJ_DATE=2016-11-05", "PROJ_ISO=2016-11-05"}));
        // Each FILE row becomes one line of the form first cell = second cell. Like PROJ, the
        // group is then absent from the listing.
        EXPECT_EQ(reader->FILE(), L({"F1=photo.jpg", "F2=log.pdf"}));
        EXPECT_EQ(reader->AvailableBlocks, L({"HOLE"}));
    }
    {
        SCOPED_TRACE("AGS 4 with TRAN");
        auto reader = open(
            AgsText({"\"GROUP\",\"PROJ\"", "\"HEADING\",\"PROJ_ID\",\"PROJ_STAMP\"", "\"UNIT\",\"\",\"mm/dd/yyyy\"",
                     "\"DATA\",\"P1\",\"05/11/2016\"", "\"GROUP\",\"TRAN\"", "\"HEADING\",\"TRAN_ISNO\",\"TRAN_DATE\"",
                     "\"UNIT\",\"\",\"yyyy-mm-dd\"", "\"DATA\",\"1\",\"\""}));
        reader->GetAvailableBlocks();
        // The same digits as before give 11 May here, because the unit is mm/dd/yyyy. The TRAN
        // values are appended to those of PROJ. The file ends in a lone quote, which reads as an
        // empty date and draws no report.
        EXPECT_EQ(reader->PROJ(), L({"PROJ_ID=P1", "PROJ_STAMP=2016-05-11", "TRAN_ISNO=1", "TRAN_DATE="}));
        EXPECT_TRUE(reader->AvailableBlocks.isEmpty());
    }
    EXPECT_EQ(reports(), 0) << log().toStdString();
}

// A date that cannot be converted must not stop the listing: its text is passed on unchanged, one
// report is made, and the groups after PROJ are still listed. The three dates are an empty one,
// one in another form, and a day that February does not have.
TEST_F(AgsReaderTest, UnreadableProjectDateKeepsItsTextWithAWarning)
{
    for (const char *date : {"", "5 Nov", "31/02/2016"}) {
        SCOPED_TRACE(date);
        // AgsText takes C strings, so the row is built in a named byte array whose data stays
        // valid during the call.
        const QByteArray row = QByteArray("\"P1\",\"") + date + "\"";
        auto reader = open(AgsText({"\"**PROJ\"", "\"*PROJ_ID\",\"*PROJ_DATE\"", "\"<UNITS>\",\"dd/mm/yyyy\"",
                                    row.constData(), "\"**HOLE\"", "\"*HOLE_ID\"", "\"BH1\""}));
        // The reports of the earlier dates are still counted, so each pass is judged by the
        // difference.
        const int before = ErrorObj().ErrorCount;
        reader->GetAvailableBlocks();
        EXPECT_EQ(reader->PROJ(), L({"PROJ_ID=P1", QByteArray(QByteArray("PROJ_DATE=") + date).constData()}));
        EXPECT_EQ(reader->AvailableBlocks, L({"HOLE"}));
        EXPECT_EQ(ErrorObj().ErrorCount, before + 1);
        EXPECT_TRUE(log().contains(QStringLiteral("is not a date of the form dd/mm/yyyy"))) << log().toStdString();
    }
}

// Known forms are taken apart at their fixed places and throw when the text does not fit. Another
// form, such as hh:mm dd/mm, falls back to the local short date, and gives 0 instead of an
// exception when that fails too.
TEST(AgsFixDateTimeTest, FixedFormsIsoAndLocal)
{
    // This test does not use the fixture, so it needs a home of its own and sets the local format
    // itself. The short date must be dd/mm/yyyy for the fallback case to read 05/11/2016 as 5
    // November.
    TestHome home;
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    SetLocalFormatSettings(settings);
    const TDateTime nov5 = EncodeDate(2016, 11, 5);
    const struct {
        const char *fmt;
        const char *val;
        TDateTime expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/11/2016", nov5},  {"mm/dd/yyyy", "05/11/2016", EncodeDate(2016, 5, 11)},
        {"YYYYMMDD", "20161105", nov5},      {"yyyymmdd", "20161105", nov5},
        {"yyyy-mm-dd", "2016-11-05", nov5},  {"yyyy-mm-ddThh:mm", "2016-11-05T06:00", nov5 + 0.25},
        {"hh:mm dd/mm", "05/11/2016", nov5}, {"hh:mm dd/mm", "no date", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fmt) + " " + c.val);
        // A TDateTime counts days, with the time as the fraction: 06:00 is 6 / 24 = 0.25 of a day,
        // which is what the expected value adds.
        EXPECT_DOUBLE_EQ(TAGSReader::FixDateTime(QString::fromUtf8(c.fmt), QString::fromUtf8(c.val)), c.expected);
    }
    // The day and month must be real digits and a real date. 32/01 fails by its range, and $5 is
    // refused even though Pascal-style number conversion accepts a leading $ for hexadecimal.
    for (const auto &[fmt, val] :
         {std::pair{"dd/mm/yyyy", ""}, std::pair{"dd/mm/yyyy", "32/01/2016"}, std::pair{"yyyymmdd", "2016-11-"},
          std::pair{"yyyy-mm-dd", "05/11/2016"}, std::pair{"mm/dd/yyyy", "$5/11/2016"}}) {
        SCOPED_TRACE(std::string(fmt) + " " + val);
        EXPECT_THROW(TAGSReader::FixDateTime(QString::fromUtf8(fmt), QString::fromUtf8(val)), EConvertError);
    }
}

// ===========================================================================
// The file's own dictionary groups
// ===========================================================================

// A dictionary of both editions in the test's program-data folder, and the
// module of the import pointing at it.
class AgsDictionaryTest : public AgsReaderTest {
protected:
    // Runs the base setup first, so that the reporter and the date format are in place before the
    // dictionaries are written and the module is registered.
    void SetUp() override
    {
        AgsReaderTest::SetUp();
        // The content is deliberately small: one unit, two types and three groups, one of them
        // without headings. A unit such as kPa or a type such as 3DP found later can only have
        // come from the file that was read.
        TAgsDictionaryContent content;
        content.Groups = {
            {QStringLiteral("LOCA"),
             QStringLiteral("Location Details"),
             QString(),
             {{QStringLiteral("LOCA_ID"), QStringLiteral("KEY"), QStringLiteral("ID"), QString(),
               QStringLiteral("Location identifier"), QStringLiteral("BH1")},
              {QStringLiteral("LOCA_GL"), QString(), QStringLiteral("2DP"), QStringLiteral("m"),
               QStringLiteral("Ground level"), QStringLiteral("12.30")}}},
            {QStringLiteral("HOLE"),
             QStringLiteral("Hole Information"),
             QString(),
             {{QStringLiteral("HOLE_ID"), QStringLiteral("KEY"), QString(), QString(),
               QStringLiteral("Exploratory hole number"), QStringLiteral("BH1")}}},
            {QStringLiteral("GEOL"), QStringLiteral("Field Geological Descriptions"), QString(), {}},
        };
        content.Units = {{QStringLiteral("m"), QStringLiteral("metre")}};
        content.Types = {{QStringLiteral("ID"), QStringLiteral("Unique identifier")},
                         {QStringLiteral("2DP"), QStringLiteral("Value; 2 decimal places")}};
        // One dictionary is written per edition with the same content, as the reader uses the one
        // that fits the file. LOCA and HOLE are thus known in both.
        for (const int version : {3, 4}) {
            content.Version = version;
            WriteTestDictionary(sys.path(), version, content);
        }
        SetDmAGS(&module);
    }

    // Passes the folder of the dictionaries, not that of the input file, as the second argument.
    // The listing is the step that takes the file's definitions into the dictionary, so the module
    // can be inspected as soon as this returns.
    std::unique_ptr<TAGSReader> openListed(const QString &text)
    {
        std::unique_ptr<TAGSReader> reader = OpenAgsFile(write(text), sys.path());
        EXPECT_TRUE(reader);
        reader->GetAvailableBlocks();
        return reader;
    }
    // The rows of a dictionary query as read afresh.
    TDbQuery &fresh(TDbQuery &query)
    {
        // An open query keeps the rows it had when it was opened. Closing and opening it again is
        // needed to see what a listing has added since.
        query.Close();
        query.Open();
        return query;
    }
    // The headings the dictionary holds for a group, "name:unit id:type id:marker".
    QStringList headings(const QString &group)
    {
        // The groups are read again first, so that SetFieldTable can find one that was only just
        // added. Afterwards qField still holds the headings of this group, and callers go on to
        // use Locate on it; asking for another group replaces those rows.
        fresh(*module.qTable);
        module.SetFieldTable(group);
        QStringList rows;
        TDbQuery &fields = *module.qField;
        for (fields.First(); !fields.Eof(); fields.Next())
            rows << fields.Field(QStringLiteral("DICT_HDNG")).AsString();
        return rows;
    }

    // Members are destroyed in reverse order, so the module goes before the folder that holds the
    // dictionaries it works on.
    QTemporaryDir sys;
    TdmAGS module;
};

// Each DICT row covers one case: a new group, a heading with blanks around KEY, the same heading
// in small letters, a heading of an existing group with an unknown unit and type, and a DICT_TYPE
// that is neither GROUP nor HEADING. The HEADING row of DICT is one element of the array: two
// adjacent literals with no comma between them are joined.
const char *const kDictionaryAgs4[] = {
    "\"GROUP\",\"UNIT\"",
    "\"HEADING\",\"UNIT_UNIT\",\"UNIT_DESC\"",
    "\"DATA\",\"m\",\"metre\"",
    "\"DATA\",\"kPa\",\"kilopascal\"",
    "\"GROUP\",\"TYPE\"",
    "\"HEADING\",\"TYPE_TYPE\",\"TYPE_DESC\"",
    "\"DATA\",\"3DP\",\"Value; 3 decimal places\"",
    "\"GROUP\",\"ABBR\"",
    "\"HEADING\",\"ABBR_HDNG\",\"ABBR_CODE\",\"ABBR_DESC\"",
    "\"DATA\",\"GEOL_LEG\",\"CLAY\",\"Clay\"",
    "\"GROUP\",\"DICT\"",
    "\"HEADING\",\"DICT_TYPE\",\"DICT_GRP\",\"DICT_HDNG\",\"DICT_STAT\",\"DICT_DTYP\",\"DICT_DESC\",\"DICT_UNIT\","
    "\"DICT_EXMP\",\"DICT_PGRP\",\"GRPID\",\"Temp\"",
    "\"DATA\",\"GROUP\",\"WELL\",\"\",\"\",\"\",\"Well details\",\"\",\"\",\"LOCA\",\"\",\"\"",
    "\"DATA\",\"HEADING\",\"WELL\",\"WELL_DIAM\",\" KEY \",\"3DP\",\"Diameter\",\"kPa\",\"0.150\",\"\",\"1\",\"0\"",
    "\"DATA\",\"HEADING\",\"WELL\",\"well_diam\",\"\",\"\",\"Again\",\"\",\"\",\"\",\"\",\"\"",
    "\"DATA\",\"HEADING\",\"LOCA\",\"LOCA_XTRA\",\"\",\"X\",\"Extra\",\"furlong\",\"\",\"\",\"\",\"\"",
    "\"DATA\",\"NOTE\",\"LOCA\",\"LOCA_BAD\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"",
    "\"GROUP\",\"LBSG\"",
    "\"HEADING\",\"LOCA_ID\"",
    "\"DATA\",\"BH1\"",
    "\"GROUP\",\"LOCA\"",
    "\"HEADING\",\"LOCA_ID\",\"LOCA_GL\",\"LOCA_XTRA\"",
    "\"DATA\",\"BH1\",\"1\",\"x\"",
    "\"GROUP\",\"WELL\"",
    "\"HEADING\",\"LOCA_ID\",\"WELL_DIAM\"",
    "\"DATA\",\"BH1\",\"0.2\"",
    "\"GROUP\",\"GEOL\"",
    "\"HEADING\",\"LOCA_ID\"",
    "\"DATA\",\"BH1\"",
};

// The array arrives as a pointer and has lost its size, so the caller passes the count taken with
// std::size.
QString Lines(const char *const *lines, size_t count)
{
    QString text;
    for (size_t i = 0; i < count; ++i)
        text += QString::fromUtf8(lines[i]) + QStringLiteral("\r\n");
    return text;
}

// The listing does two things at once: it names the groups with data to import, and it adds the
// units, types, abbreviations, groups and headings which the file defines. Groups that only hold
// definitions are not listed.
TEST_F(AgsDictionaryTest, ListingTakesInTheFilesDefinitions)
{
    const QString text = Lines(kDictionaryAgs4, std::size(kDictionaryAgs4));
    auto reader = openListed(text);
    EXPECT_EQ(module.AgsVersion, 4);
    EXPECT_EQ(reader->AvailableBlocks, L({"LOCA", "WELL", "GEOL"}));
    // LOCA and GEOL take their descriptions from the dictionary on disk, and WELL takes its own
    // from the GROUP row of the file's DICT.
    EXPECT_EQ(reader->AvailableDescription, L({"Location Details", "Well details", "Field Geological Descriptions"}));

    EXPECT_TRUE(fresh(*module.qUnit).Locate(QStringLiteral("UNIT_UNIT"), QStringLiteral("kPa")));
    EXPECT_TRUE(fresh(*module.qType).Locate(QStringLiteral("TYPE_TYPE"), QStringLiteral("3DP")));
    EXPECT_TRUE(module.IsFieldPickList(QStringLiteral("GEOL_LEG")));
    // LBSG occurs in the file and no dictionary defines it, yet it must not be taken in as a user
    // group, as it is left out of the import altogether.
    EXPECT_FALSE(fresh(*module.qTable).Locate(QStringLiteral("DICT_GRP"), QStringLiteral("LBSG")));

    // A heading repeated in other letter case is added once; the file's own
    // GRPID and Temp columns are not the dictionary's.
    EXPECT_EQ(headings(QStringLiteral("WELL")), L({"WELL_DIAM"}));
    TDbQuery &well = *module.qField;
    ASSERT_TRUE(well.Locate(QStringLiteral("DICT_HDNG"), QStringLiteral("WELL_DIAM")));
    // The file has blanks around KEY; the stored status is trimmed.
    EXPECT_EQ(well.Field(QStringLiteral("DICT_STAT")).AsString(), QStringLiteral("KEY"));
    EXPECT_EQ(well.Field(QStringLiteral("DICT_DESC")).AsString(), QStringLiteral("Diameter"));
    EXPECT_EQ(well.Field(QStringLiteral("DICT_EXMP")).AsString(), QStringLiteral("0.150"));
    // The marker tells headings added from a file from those the dictionary had.
    EXPECT_EQ(well.Field(QStringLiteral("RevMarker")).AsString(), QStringLiteral("New"));
    // The file's row has 0 in its Temp column; the stored value is true, so it was set by the
    // import.
    EXPECT_TRUE(well.Field(QStringLiteral("Temp")).AsBoolean());
    ASSERT_TRUE(fresh(*module.qUnit).Locate(QStringLiteral("UNIT_UNIT"), QStringLiteral("kPa")));
    // The dictionary stores the unit as the id of a row in the unit table, not as text, so the kPa
    // of the file must point to the unit row that the same file defined. The type is linked in the
    // same way.
    EXPECT_EQ(well.Field(QStringLiteral("UNITID")).AsInteger(),
              module.qUnit->Field(QStringLiteral("UNITID")).AsInteger());
    ASSERT_TRUE(fresh(*module.qType).Locate(QStringLiteral("TYPE_TYPE"), QStringLiteral("3DP")));
    EXPECT_EQ(well.Field(QStringLiteral("DTYPID")).AsInteger(),
              module.qType->Field(QStringLiteral("DTYPID")).AsInteger());
    // An existing group takes the new heading; unknown unit and type stay NULL.
    EXPECT_EQ(headings(QStringLiteral("LOCA")), L({"LOCA_ID", "LOCA_GL", "LOCA_XTRA"}));
    // headings has just loaded LOCA into qField, so the heading is looked up there. Its unit
    // furlong and its type X have no row to point to.
    ASSERT_TRUE(module.qField->Locate(QStringLiteral("DICT_HDNG"), QStringLiteral("LOCA_XTRA")));
    EXPECT_TRUE(module.qField->Field(QStringLiteral("UNITID")).IsNull());
    EXPECT_TRUE(module.qField->Field(QStringLiteral("DTYPID")).IsNull());
    EXPECT_TRUE(log().contains(QStringLiteral("DICT_TYPE must be 'GROUP' or 'HEADING'."))) << log().toStdString();

    // The headings' descriptions come from the dictionary.
    TInputBlockAgs &loca = group(*reader, QStringLiteral("LOCA"));
    loca.SetColDescs();
    EXPECT_EQ(loca.ColDescs, L({"Location identifier", "Ground level", "Extra"}));
    TInputBlockAgs &well2 = group(*reader, QStringLiteral("WELL"));
    well2.SetColDescs();
    // WELL has no definition of LOCA_ID, so that column falls back to its heading's name as
    // description.
    EXPECT_EQ(well2.ColDescs, L({"LOCA_ID", "Diameter"}));

    // The same file read again adds nothing.
    auto again = openListed(text);
    EXPECT_EQ(headings(QStringLiteral("WELL")), L({"WELL_DIAM"}));
    EXPECT_EQ(headings(QStringLiteral("LOCA")), L({"LOCA_ID", "LOCA_GL", "LOCA_XTRA"}));
    int groups = 0;
    for (fresh(*module.qTable).First(); !module.qTable->Eof(); module.qTable->Next())
        ++groups;
    // Three groups come from the dictionary and WELL from the file. The second reading adds none.
    EXPECT_EQ(groups, 4);
}

TEST_F(AgsDictionaryTest, HeadingOfAnUndefinedGroupMakesItAUserGroupAndTheListingGoesOn)
{
    const QString text = AgsText({"\"GROUP\",\"DICT\"", "\"HEADING\",\"DICT_TYPE\",\"DICT_GRP\",\"DICT_HDNG\"",
                                  "\"DATA\",\"HEADING\",\"LOCA\",\"LOCA_NEW\"", "\"DATA\",\"HEADING\",\"NOPE\",\"X\"",
                                  "\"DATA\",\"HEADING\",\"NOPE\",\"Y\"", "\"GROUP\",\"LOCA\"",
                                  "\"HEADING\",\"LOCA_ID\"", "\"DATA\",\"BH1\"", "\"GROUP\",\"NOPE\"",
                                  "\"HEADING\",\"LOCA_ID\",\"X\",\"Y\"", "\"DATA\",\"BH1\",\"1\",\"2\""});
    auto reader = openListed(text);
    EXPECT_EQ(reader->AvailableBlocks, L({"LOCA", "NOPE"}));
    EXPECT_EQ(reader->AvailableDescription, L({"Location Details", "NOPE"}));
    EXPECT_EQ(headings(QStringLiteral("LOCA")), L({"LOCA_ID", "LOCA_GL", "LOCA_NEW"}));
    // Only the headings of the DICT rows are stored. LOCA_ID stands in the data of NOPE too, but
    // is not added to its definition.
    EXPECT_EQ(headings(QStringLiteral("NOPE")), L({"X", "Y"}));
    EXPECT_EQ(reports(), 1) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Line 4 of group DICT defines the heading X of the group NOPE, which "
                                              "neither the dictionary nor a DICT row before it defines")))
        << log().toStdString();
    TInputBlockAgs &nope = group(*reader, QStringLiteral("NOPE"));
    EXPECT_EQ(Rows(nope, 3), (QList<QStringList>{L({"BH1", "1", "2"})}));
}

// A row without its key cannot be stored, so it is left out before it reaches the database, and
// the user gets the lines and the name of the missing column. A unit made only of blanks counts as
// missing.
TEST_F(AgsDictionaryTest, DefinitionRowsWithoutTheirKeyArePassedOverNamingTheirLines)
{
    auto reader = openListed(AgsText({
        "\"GROUP\",\"ABBR\"",
        "\"HEADING\",\"ABBR_HDNG\",\"ABBR_CODE\",\"ABBR_DESC\"",
        "\"DATA\",\"\",\"CP\",\"Cable percussion\"",
        "\"DATA\",\"LOCA_TYPE\",\"\",\"Nothing\"",
        "\"DATA\",\"LOCA_TYPE\",\"RC\",\"Rotary core\"",
        "\"GROUP\",\"UNIT\"",
        "\"HEADING\",\"UNIT_UNIT\",\"UNIT_DESC\"",
        "\"DATA\",\" \",\"nameless\"",
        "\"DATA\",\"kN\",\"kilonewton\"",
        "\"GROUP\",\"DICT\"",
        "\"HEADING\",\"DICT_TYPE\",\"DICT_GRP\",\"DICT_HDNG\"",
        "\"DATA\",\"GROUP\",\"\",\"\"",
        "\"DATA\",\"HEADING\",\"LOCA\",\"LOCA_NEW\"",
        "\"GROUP\",\"LOCA\"",
        "\"HEADING\",\"LOCA_ID\"",
        "\"DATA\",\"BH1\"",
    }));
    // The rest of the file is read: the listing, the other definitions.
    EXPECT_EQ(reader->AvailableBlocks, L({"LOCA"}));
    // This call also loads qAbbr with the codes of the heading, which the next lines search. It
    // must come first.
    ASSERT_TRUE(module.IsFieldPickList(QStringLiteral("LOCA_TYPE")));
    EXPECT_TRUE(module.qAbbr->Locate(QStringLiteral("ABBR_CODE"), QStringLiteral("RC")));
    EXPECT_FALSE(module.qAbbr->Locate(QStringLiteral("ABBR_DESC"), QStringLiteral("Nothing")));
    EXPECT_TRUE(fresh(*module.qUnit).Locate(QStringLiteral("UNIT_UNIT"), QStringLiteral("kN")));
    EXPECT_EQ(headings(QStringLiteral("LOCA")), L({"LOCA_ID", "LOCA_GL", "LOCA_NEW"}));
    // What was wrong, where; no words of the database.
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Lines 3 and 4 of group ABBR name no heading (ABBR_HDNG) or no code "
                                             "(ABBR_CODE); they are passed over.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Line 8 of group UNIT names no unit (UNIT_UNIT); it is passed over.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Line 12 of group DICT names no group (DICT_GRP)"))) << text.toStdString();
    // One report per group with such rows: ABBR has two of them and names both lines in a single
    // message, UNIT and DICT have one each.
    EXPECT_EQ(reports(), 3) << text.toStdString();
    for (const char *word : {"NOT NULL", "constraint", "fetch row", "SQL"})
        EXPECT_FALSE(text.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
}

// A group is taken in by one of two ways. PREF is named by a DICT heading and gets that heading
// alone. SITE is named by nothing in DICT and gets the headings of its data, without the * and ?
// signs.
TEST_F(AgsDictionaryTest, GroupsNoDictionaryDefinesAreTakenInAsUserGroupsWithTheirHeadings)
{
    auto reader = openListed(AgsText({
        "\"**DICT\"",
        "\"*DICT_TYPE\",\"*DICT_GRP\",\"*DICT_HDNG\",\"*DICT_DESC\"",
        "\"HEADING\",\"PREF\",\"PREF_XTRA\",\"Extra piezometer data\"",
        "\"**HOLE\"",
        "\"*HOLE_ID\"",
        "\"BH1\"",
        "\"**PREF\"",
        "\"*HOLE_ID\",\"*PREF_TDEP\",\"*?PREF_XTRA\"",
        "\"<UNITS>\",\"m\",\"\"",
        "\"BH1\",\"12.00\",\"x\"",
        "\"**?SITE\"",
        "\"*HOLE_ID\",\"*?SITE_DPTH\",\"*?SITE_NOTE\"",
        "\"<UNITS>\",\"m\",\"\"",
        "\"BH1\",\"2.50\",\"windy\"",
    }));
    EXPECT_EQ(module.AgsVersion, 3);
    EXPECT_EQ(reader->AvailableBlocks, L({"HOLE", "PREF", "SITE"}));
    EXPECT_EQ(reader->AvailableDescription, L({"Hole Information", "PREF", "SITE"}));
    // A group a DICT heading names is taken in with that heading; a group
    // nothing defines, with its headings as read (units included).
    EXPECT_EQ(headings(QStringLiteral("PREF")), L({"PREF_XTRA"}));
    EXPECT_EQ(headings(QStringLiteral("SITE")), L({"HOLE_ID", "SITE_DPTH", "SITE_NOTE"}));
    ASSERT_TRUE(module.qField->Locate(QStringLiteral("DICT_HDNG"), QStringLiteral("SITE_DPTH")));
    ASSERT_TRUE(fresh(*module.qUnit).Locate(QStringLiteral("UNIT_UNIT"), QStringLiteral("m")));
    // The new heading is linked to the unit m that the dictionary already had; the unit comes from
    // the <UNITS> row of the group.
    EXPECT_EQ(module.qField->Field(QStringLiteral("UNITID")).AsInteger(),
              module.qUnit->Field(QStringLiteral("UNITID")).AsInteger());
    const QString text = log();
    // One report is for the DICT row that names PREF, the other for SITE. PREF is not reported a
    // second time when its data is met.
    EXPECT_EQ(reports(), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Line 3 of group DICT defines the heading PREF_XTRA of the group PREF")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("neither the AGS 3 dictionary nor the file's DICT group defines the group "
                                             "SITE; imported as user groups with their headings as read.")))
        << text.toStdString();
    // Every group reads as it stands.
    TInputBlockAgs &site = group(*reader, QStringLiteral("SITE"));
    site.SetColDescs();
    // A heading taken from the data brings no description, so its name stands in for one.
    EXPECT_EQ(site.ColDescs, L({"HOLE_ID", "SITE_DPTH", "SITE_NOTE"}));
    EXPECT_EQ(Rows(site, 3), (QList<QStringList>{L({"BH1", "2.50", "windy"})}));
    TInputBlockAgs &pref = group(*reader, QStringLiteral("PREF"));
    EXPECT_EQ(Rows(pref, 3), (QList<QStringList>{L({"BH1", "12.00", "x"})}));
}

// AGS 3 has a CODE group that AGS 4 files here do not use. Its codes are stored as abbreviations
// of the heading CNMT_TYPE, next to those which ABBR gives for their own headings.
TEST_F(AgsDictionaryTest, Ags3CodesUnitsAndAbbreviations)
{
    auto reader =
        openListed(AgsText({"\"**CODE\"", "\"*CODE_CODE\",\"*CODE_DESC\"", "\"PH\",\"Acidity\"", "\"**ABBR\"",
                            "\"*ABBR_HDNG\",\"*ABBR_CODE\",\"*ABBR_DESC\"", "\"HOLE_TYPE\",\"CP\",\"Cable percussion\"",
                            "\"**UNIT\"", "\"*UNIT_UNIT\",\"*UNIT_DESC\"", "\"M\",\"metre again\"",
                            "\"mm\",\"millimetre\"", "\"**HOLE\"", "\"*HOLE_ID\",\"*HOLE_XTRA\"", "\"BH1\",\"x\""}));
    EXPECT_EQ(module.AgsVersion, 3);
    EXPECT_EQ(reader->AvailableBlocks, L({"HOLE"}));
    EXPECT_EQ(reader->AvailableDescription, L({"Hole Information"}));
    // The file never names CNMT_TYPE; the pick list exists only because the rows of CODE were
    // stored under it.
    ASSERT_TRUE(module.IsFieldPickList(QStringLiteral("CNMT_TYPE")));
    EXPECT_TRUE(module.qAbbr->Locate(QStringLiteral("ABBR_CODE"), QStringLiteral("PH")));
    ASSERT_TRUE(module.IsFieldPickList(QStringLiteral("HOLE_TYPE")));
    EXPECT_TRUE(module.qAbbr->Locate(QStringLiteral("ABBR_DESC"), QStringLiteral("Cable percussion")));
    int units = 0;
    // Units are compared without regard to letter case, so M does not become a second metre, while
    // mm is new and is added.
    for (fresh(*module.qUnit).First(); !module.qUnit->Eof(); module.qUnit->Next())
        ++units;
    EXPECT_EQ(units, 2);  // m (not again as M) and mm
    TInputBlockAgs &hole = group(*reader, QStringLiteral("HOLE"));
    hole.SetColDescs();
    // HOLE_XTRA is in neither the dictionary nor the file's definitions, so its name is used;
    // HOLE_ID gets the dictionary's text.
    EXPECT_EQ(hole.ColDescs, L({"Exploratory hole number", "HOLE_XTRA"}));
}

}  // namespace
