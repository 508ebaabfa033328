/*
 * Tests a reader of DBF tables by building tables in memory, writing them to a temporary directory
 * and checking what the reader makes of them. Most tests go through one helper that saves the
 * bytes, opens them and returns the refusal message, empty when the table opened; the same reader
 * object then carries the open table through the rest of the test. Field values are checked by two
 * routes that have to agree: as bytes from the current record, and as text appended from the raw
 * record. Malformed input has to be refused with an exact message and leave the reader in its
 * empty state.
 */
#include "exchange/FastDBFWriter.h"

#include "exchange/DbfImage.h"
#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One reader serves a whole test, so reopening it in a loop also checks that nothing of the
// previous table stays behind. Members are destroyed in reverse order, so the reader goes before
// the directory that holds its table.
class DbfReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The local format is pinned because dates are shown in it: the expected "3/16/2017" would
        // otherwise depend on the settings of the machine.
        TFormatSettings us = TFormatSettings::Invariant();
        us.ShortDateFormat = QStringLiteral("m/d/yyyy");
        SetLocalFormatSettings(us);
    }

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("t.dbf"))
    {
        return WriteFileBytes(dir.filePath(name), bytes);
    }
    // Opens the bytes; the message of the exception when it is refused.
    QString openError(const QByteArray &bytes)
    {
        // The counter gives each table a new name, so no table finds a memo file or name left by
        // an earlier one. It is raised before the open, which lets a test rebuild the expected
        // message afterwards with arg(files).
        reader.SetFilename(write(bytes, QStringLiteral("bad%1.dbf").arg(++files)));
        try {
            reader.Open();
        } catch (const Exception &e) {
            return e.Message();
        }
        return {};
    }

    TestHome home;
    QTemporaryDir dir;
    TDbfReader reader;
    // Counts the calls of openError; tables saved directly through write() do not raise it.
    int files = 0;
};

// Each entry gives name, type and width, with the decimals where there are any. The widths 8, 10,
// 8, 1 and 10 plus the deletion flag make a record of 38 bytes.
const std::vector<DbfFieldSpec> kLithology = {
    {"DEPTH", 'N', 8, 2}, {"KEY", 'C', 10}, {"SAMPLED", 'D', 8}, {"WET", 'L', 1}, {"NOTES", 'M', 10}};

// The second row is marked deleted and has a date in month 17; the third has a key with leading
// blanks, no date and an undecided logical. Tests rely on this order and on these three rows.
std::vector<DbfRecord> LithologyRows()
{
    return {
        {{"   12.50", "Sand", "20170316", "T", "        12"}},
        {{"   15.00", "Clay", "20171316", "F", ""}, true},
        {{"   20.25", "  Gravel", "", "?", "         3"}},
    };
}

// dBASE III and IV, FoxPro 2 and Visual FoxPro tables keep dBASE's record
// layout and are read; dBASE 7 tables are refused by name, other first bytes
// are no tables.
TEST_F(DbfReaderTest, TablesAreReadOrRefusedByTheirKind)
{
    // An empty error means that the table has to open. The kind is compared just for those, as a
    // refused table has no kind to check.
    const struct {
        uint8_t version;
        const char *kind;
        const char *error;
    } cases[] = {
        {0x03, "dBASE III", ""},
        {0x83, "dBASE III", ""},
        {0x8B, "dBASE IV", ""},
        {0xF5, "FoxPro 2", ""},
        {0x30, "Visual FoxPro", ""},
        {0x31, "Visual FoxPro", ""},
        {0x04, "", "The table \"bad%1.dbf\" is a dBASE 7 table; dBASE 7 tables are not supported."},
        {0x8C, "", "The table \"bad%1.dbf\" is a dBASE 7 table; dBASE 7 tables are not supported."},
        {0x00, "", "Not a DBF file"},
        {0x43, "", "Not a DBF file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.version));
        const QString error = openError(DbfImage(kLithology, LithologyRows(), c.version));
        // The number of the file is put in where the text has a %1; the other texts come back
        // unchanged. An empty text equals the null string openError returns on success, since
        // QString compares them as equal.
        EXPECT_EQ(error, QString::fromUtf8(c.error).arg(files));
        // Dereferencing the text tests its first character, so an empty error expects the five
        // fields and any other expects none.
        EXPECT_EQ(reader.FieldCount, *c.error ? 0 : 5);
        if (*c.error)
            continue;
        EXPECT_EQ(reader.TableKind(), QString::fromUtf8(c.kind));
        reader.First();
        EXPECT_EQ(reader.AsString(1), QByteArray("Sand"));
        EXPECT_EQ(reader.AsString(2), QByteArray("3/16/2017"));
    }
}

// A Visual FoxPro table: its hidden system field is no column, its memo
// references are binary block numbers, and a field stored in binary (a
// currency, an integer...) makes the table one this reader refuses, naming
// the field.
TEST_F(DbfReaderTest, VisualFoxProTablesWithPlainFields)
{
    // The hidden field is marked by its flag 0x01, the last value of its entry. It is dropped from
    // the columns but still takes its byte in the record.
    const std::vector<DbfFieldSpec> fields = {{"DEPTH", 'N', 8, 2},
                                              {"NOTES", 'M', 4},
                                              {"_NullFlags", '0', 1, 0, 0x01},
                                              {"KEY", 'C', 6}};
    // The explicit length 4 keeps the zero bytes of the reference, which a plain C string would
    // cut after the first byte. The first row refers to block 7, the second to no block.
    ASSERT_EQ(openError(DbfImage(fields,
                                 {{{"   12.50", QByteArray("\x07\0\0\0", 4), "\x00", "Sand"}},
                                  {{"    3.00", QByteArray(4, '\0'), "\x00", "Clay"}}},
                                 0x30)),
              QString());
    ASSERT_EQ(reader.FieldCount, 3);
    EXPECT_EQ(reader.Fields[2].FieldName, QByteArray("KEY"));
    // The hidden byte still counts in the offset: 1 for the deletion flag, 8 for DEPTH, 4 for
    // NOTES and 1 for _NullFlags give 14.
    EXPECT_EQ(reader.Fields[2].DataAddr, 14u);
    EXPECT_EQ(reader.AsString(0), QByteArray("12.5"));
    EXPECT_EQ(reader.AsString(1), QByteArray());  // no memo file beside the table
    EXPECT_EQ(reader.AsString(2), QByteArray("Sand"));
    reader.Next();
    EXPECT_EQ(reader.AsString(1), QByteArray());

    // The refusal depends on the kind of table as well as on the type: FieldsAsTextByType opens a
    // field of type B, in a table built without version 0x30, and reads it as text.
    for (const char type : {'Y', 'I', 'B', 'T'}) {
        SCOPED_TRACE(type);
        const QString error = openError(DbfImage({{"DEPTH", 'N', 8, 2}, {"AMOUNT", type, 8}}, {}, 0x30));
        // The message is checked at both ends, which leaves the wording between the type letter
        // and the closing bracket free.
        EXPECT_TRUE(error.startsWith(QStringLiteral("The table \"bad%1.dbf\" is a Visual FoxPro table whose field "
                                                    "AMOUNT is stored in binary (type %2, ")
                                         .arg(files)
                                         .arg(QLatin1Char(type))))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("); Visual FoxPro tables with such fields are not supported.")));
    }
}

// Memo fields read their texts from the memo file beside the table, in the
// layout of the table's kind: dBASE III and IV ".dbt", FoxPro ".fpt" (Visual
// FoxPro with binary references). A text may span blocks and hold line
// breaks; a blank reference is no text. A reference outside the memo file is
// refused naming the file and the block; a table without its memo file
// reads its memos empty and says so.
TEST_F(DbfReaderTest, MemoFieldsReadTheirTextsFromTheMemoFile)
{
    // The long text ends in "end" so that a read stopping early shows. The third has a two-byte
    // UTF-8 letter and a line break, and the empty one stands for a record without a memo.
    const std::vector<QByteArray> texts = {"Soft brown CLAY", QByteArray(1000, 'g') + "end",
                                           "Gr\xC3\xA8s fin\r\nwith shells", ""};
    // The extensions are in mixed case on purpose of the check: the memo file has to be found as
    // "dbt" and as "DBT", also where file names are case-sensitive.
    const struct {
        uint8_t version;
        char memo;
        const char *extension;
    } kinds[] = {{0x83, '3', "dbt"}, {0x8B, '4', "DBT"}, {0xF5, 'F', "fpt"}, {0x30, 'F', "FPT"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(int(k.version));
        // MemoImage fills this with the block of each text, in the order of the texts; the records
        // below take their references from it.
        std::vector<uint32_t> blocks;
        const QByteArray memo = MemoImage(k.memo, texts, blocks);
        const bool binary = k.version == 0x30;
        std::vector<DbfRecord> records;
        for (size_t i = 0; i < texts.size(); ++i) {
            const uint32_t block = texts[i].isEmpty() ? 0 : blocks[i];
            QByteArray reference(4, '\0');
            // The four bytes serve as they are in the Visual FoxPro table. The other kinds replace
            // them with the number as text, right-aligned in ten characters: block 3 becomes nine
            // blanks and a "3", and no block becomes an empty field.
            PutU32(reference, 0, block);
            if (!binary)
                reference = block == 0 ? QByteArray() : QByteArray::number(block).rightJustified(10, ' ');
            records.push_back({{QByteArray::number(qulonglong(i)), reference}});
        }
        const QString base = QStringLiteral("memo%1").arg(int(k.version));
        // The memo file shares the table's base name, which is how the two belong together:
        // memo131.dbf goes with memo131.dbt.
        WriteFileBytes(dir.filePath(base + u'.' + QLatin1String(k.extension)), memo);
        reader.SetFilename(
            write(DbfImage({{"KEY", 'C', 4}, {"NOTES", 'M', binary ? 4 : 10}}, records, k.version), base + ".dbf"));
        ASSERT_NO_THROW(reader.Open());
        EXPECT_TRUE(reader.MemoFileMissing().isEmpty());
        reader.First();
        for (const QByteArray &text : texts) {
            EXPECT_EQ(reader.AsString(1), text);
            reader.Next();
        }
        // What the import takes of each, decoded in place.
        QStringList imported;
        // This walk hands out the raw record, so the memo reference is resolved from the record
        // passed in. The bytes C3 A8 have to arrive as one character, as the expected texts are
        // decoded from UTF-8.
        reader.ForEachRecord([&](const char *record, uint32_t) {
            TTextBuilder cell;
            EXPECT_EQ(reader.AppendFieldText(record, 1, u'.', cell), TDbfReader::cfNone);
            imported << cell.Take();
        });
        EXPECT_EQ(imported, (QStringList{QString::fromUtf8(texts[0]), QString::fromUtf8(texts[1]),
                                         QString::fromUtf8(texts[2]), QString()}));

        // A reference past the end of the memo file.
        QByteArray past(4, '\0');
        // Block 100000 lies far beyond the small memo image. The same number is stored as four
        // bytes or as ten characters, depending on the kind.
        PutU32(past, 0, 100000);
        reader.SetFilename(write(DbfImage({{"KEY", 'C', 4}, {"NOTES", 'M', binary ? 4 : 10}},
                                          {{{"0", binary ? past : QByteArray("    100000")}}}, k.version),
                                 base + "b.dbf"));
        WriteFileBytes(dir.filePath(base + "b." + QLatin1String(k.extension)), memo);
        // Opening has to succeed although the reference is bad, as an exception here would fail
        // the test. The fault is raised when the memo is read, so the other fields of such a table
        // stay readable.
        reader.Open();
        try {
            reader.AsString(1);
            ADD_FAILURE() << "read past the memo file";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Damaged memo file ")) &&
                        e.Message().endsWith(QStringLiteral(": the text of block 100000 lies past the end of the "
                                                            "file.")))
                << e.Message().toStdString();
        }
    }

    // The table is saved under a fresh name with no memo file beside it. That is no reason to
    // refuse it: it opens, and the missing file is reported separately, with both names in the
    // message filled from the same number.
    EXPECT_EQ(openError(DbfImage(kLithology, LithologyRows(), 0x83)), QString());
    EXPECT_EQ(reader.AsString(4), QByteArray());
    EXPECT_EQ(reader.MemoFileMissing(),
              QStringLiteral("The table \"bad%1.dbf\" keeps the texts of its memo field NOTES in a memo file "
                             "\"bad%1.dbt\", which is not beside it: it is read empty.")
                  .arg(files));
}

TEST_F(DbfReaderTest, StructureFieldsAndTheirTypeNames)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    // The header is 32 bytes, followed by 32 bytes for each field and one closing byte: 193 here.
    EXPECT_EQ(reader.Header.HeaderSize, 32 + 5 * 32 + 1);
    EXPECT_EQ(reader.Header.RecordSize, 1 + 8 + 10 + 8 + 1 + 10);
    EXPECT_EQ(reader.RecordCount(), 3u);
    const char *names[] = {"DEPTH", "KEY", "SAMPLED", "WET", "NOTES"};
    const char *types[] = {"Numeric", "Character", "Date", "Logical", "Memo"};
    // Each address is the one before plus the width before it, starting after the deletion flag:
    // 1, 1 + 8 = 9, 9 + 10 = 19, 19 + 8 = 27, 27 + 1 = 28.
    const uint32_t addresses[] = {1, 9, 19, 27, 28};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reader.Fields[i].FieldName, QByteArray(names[i]));
        EXPECT_EQ(reader.Fields[i].FieldTypeDesc(), QString::fromLatin1(types[i]));
        EXPECT_EQ(reader.Fields[i].DataAddr, addresses[i]);
    }
    // The type name depends on the type letter alone, so a field that belongs to no table will do.
    // A letter without a name gives an empty text.
    TDbfField other;
    other.FieldType = 'F';
    EXPECT_EQ(other.FieldTypeDesc(), QStringLiteral("Float"));
    other.FieldType = 'B';
    EXPECT_EQ(other.FieldTypeDesc(), QString());
}

// What the viewer shows of a field (AsString) and what the import takes of
// it (AppendFieldText, converted in place) are one text.
QString AppendedText(TDbfReader &reader, QChar decimalSeparator, TDbfReader::TCellFault &fault)
{
    TTextBuilder text;
    // Meant for tables with one record: with more, the texts would run together and the fault
    // would be that of the last record.
    reader.ForEachRecord(
        [&](const char *record, uint32_t) { fault = reader.AppendFieldText(record, 0, decimalSeparator, text); });
    return text.Take();
}

TEST_F(DbfReaderTest, FieldsAsTextByType)
{
    using F = TDbfReader::TCellFault;
    // Numbers are normalised to at most 15 significant digits: 1.234567890123456 becomes
    // 1.23456789012346. Exponents appear when 16 digits stand before the point, or for small
    // values such as 0.00001, while 0.0001 stays plain. A number or date that cannot be read keeps
    // its stored text and reports a fault. Blank numbers, dates of zeros and undecided logicals
    // are empty without a fault.
    const struct {
        char type;
        QByteArray stored;
        QByteArray text;
        F fault;
    } cases[] = {
        {'C', "Sand", "Sand", F::cfNone},
        {'C', "  lead", "  lead", F::cfNone},
        {'C', QByteArray("ab\0cd", 5), "ab", F::cfNone},
        {'C', "Caf\xE9", "Caf\xE9", F::cfNone},
        {'N', "   12.50", "12.5", F::cfNone},
        {'F', "  -0.125", "-0.125", F::cfNone},
        {'N', "        ", "", F::cfNone},
        {'N', "   -0.00", "0", F::cfNone},
        {'N', "+5", "5", F::cfNone},
        {'N', "0012.3400", "12.34", F::cfNone},
        {'N', "1.", "1", F::cfNone},
        {'N', ".5", "0.5", F::cfNone},
        {'N', "0.0001", "0.0001", F::cfNone},
        {'N', "0.00001", "1E-5", F::cfNone},
        {'N', "-.000012", "-1.2E-5", F::cfNone},
        {'N', "12345678.9012345", "12345678.9012345", F::cfNone},
        {'N', "1234567.89012345", "1234567.89012345", F::cfNone},
        {'N', "1.234567890123456", "1.23456789012346", F::cfNone},
        {'N', "123456789012345", "123456789012345", F::cfNone},
        {'N', "1234567890123456", "1.23456789012346E15", F::cfNone},
        {'N', "1200", "1200", F::cfNone},
        {'N', "1.5E3", "1500", F::cfNone},
        {'N', "*****", "*****", F::cfNumber},
        {'N', "1.2.3", "1.2.3", F::cfNumber},
        {'N', "123,420", "123,420", F::cfNumber},
        {'N', "ERR", "ERR", F::cfNumber},
        {'N', "-", "-", F::cfNumber},
        {'D', "20170316", "3/16/2017", F::cfNone},
        {'D', "20171316", "20171316", F::cfDate},
        {'D', "2017031x", "2017031x", F::cfDate},
        {'D', "16.03.17", "16.03.17", F::cfDate},
        {'D', "", "", F::cfNone},
        {'D', "00000000", "", F::cfNone},
        {'D', "201703", "201703", F::cfDate},
        {'L', "T", "True", F::cfNone},
        {'L', "t", "True", F::cfNone},
        {'L', "Y", "True", F::cfNone},
        {'L', "y", "True", F::cfNone},
        {'L', "F", "False", F::cfNone},
        {'L', "f", "False", F::cfNone},
        {'L', "N", "False", F::cfNone},
        {'L', "n", "False", F::cfNone},
        {'L', "?", "", F::cfNone},
        {'L', " ", "", F::cfNone},
        {'M', "        12", "", F::cfNone},  // no memo file beside the table
        {'B', "  x  ", "  x", F::cfNone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + c.stored.toStdString());
        // Each case gets its own table with one field. The width of 18 holds the longest stored
        // value, which has 17 characters.
        ASSERT_EQ(openError(DbfImage({{"F", c.type, 18}}, {{{c.stored}}})), QString());
        // The variable starts with a value other than the expected one, so the check fails if
        // AsString leaves it untouched.
        F fault = c.fault == F::cfNone ? F::cfDate : F::cfNone;
        EXPECT_EQ(reader.AsString(0, fault), c.text);
        EXPECT_EQ(fault, c.fault);
        F appendedFault = F::cfNone;
        // AsString gives bytes in the table's encoding while the appended text is Unicode, so the
        // expected bytes are decoded before the comparison.
        EXPECT_EQ(AppendedText(reader, u'.', appendedFault), DecodeAnsi(c.text));
        EXPECT_EQ(appendedFault, c.fault);
    }
}

TEST_F(DbfReaderTest, NumbersAndDatesFollowTheUsersFormat)
{
    TFormatSettings european = TFormatSettings::Invariant();
    european.DecimalSeparator = u',';
    european.ThousandSeparator = u'.';
    european.DateSeparator = u'.';
    european.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // Replaces the settings made by SetUp, which puts them back before the next test. The stored
    // number keeps its point; the settings affect just the text shown.
    SetLocalFormatSettings(european);
    ASSERT_EQ(openError(DbfImage({{"V", 'N', 12, 2}, {"D", 'D', 8}}, {{{"   1234.50", "20170316"}}})), QString());
    // The decimal separator follows the settings, but no thousand separator is put in: the result
    // is 1234,5 and not 1.234,5.
    EXPECT_EQ(reader.AsString(0), QByteArray("1234,5"));
    // The slashes in the date format stand for the date separator, so dd/mm/yyyy with a point
    // gives 16.03.2017.
    EXPECT_EQ(reader.AsString(1), QByteArray("16.03.2017"));
    TDbfReader::TCellFault fault = TDbfReader::cfNone;
    // Here the separator is passed in by the caller, whereas AsString above takes it from the
    // local settings.
    EXPECT_EQ(AppendedText(reader, european.DecimalSeparator, fault), QStringLiteral("1234,5"));
}

TEST_F(DbfReaderTest, WalksEveryRecordOnceAndKeepsTheLastLoaded)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    QList<QByteArray> keys;
    QList<bool> deleted;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        keys << reader.AsString(1);
        // Deleted records are not skipped by the walk; a caller that does not want them has to ask
        // for the flag.
        deleted << reader.Deleted();
    }
    EXPECT_EQ(keys, (QList<QByteArray>{"Sand", "Clay", "  Gravel"}));
    EXPECT_EQ(deleted, (QList<bool>{false, true, false}));
    // The Next that reaches the end sets Eof but leaves record 3 loaded, so its number and fields
    // can still be read after the loop.
    EXPECT_EQ(reader.RecNo(), 3u);
    EXPECT_EQ(reader.AsString(1), QByteArray("  Gravel"));

    // Prior steps from the loaded record 3 to record 2, not from a place behind the last record,
    // and clears Eof.
    reader.Prior();
    EXPECT_EQ(reader.RecNo(), 2u);
    EXPECT_FALSE(reader.Eof());
    reader.Last();
    EXPECT_EQ(reader.AsString(1), QByteArray("  Gravel"));
    reader.Go(1);
    EXPECT_EQ(reader.AsString(1), QByteArray("Sand"));
    // Stepping back from the first record sets Bof and stays on record 1.
    reader.Prior();
    EXPECT_TRUE(reader.Bof());
    EXPECT_EQ(reader.RecNo(), 1u);
}

TEST_F(DbfReaderTest, OutOfRangeRequestsRaise)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    // Returns the message of the exception, or an empty text when the call went through, so a
    // missing exception fails the comparison.
    const auto message = [](auto &&call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    // Records count from 1, so with three of them both 0 and 4 are outside.
    EXPECT_EQ(message([&] { reader.Go(0); }), QStringLiteral("Record out of range"));
    EXPECT_EQ(message([&] { reader.Go(4); }), QStringLiteral("Record out of range"));
    // After the refused moves there is no current record to ask about; First below makes one
    // current again for the field checks.
    EXPECT_EQ(message([&] { reader.Deleted(); }), QStringLiteral("Record out of range"));
    reader.First();
    // Fields count from 0, unlike records, so 5 is the first index past the five fields.
    EXPECT_EQ(message([&] { reader.AsString(5); }), QStringLiteral("Field index out of range (5)."));
    EXPECT_EQ(message([&] { reader.AsString(-1); }), QStringLiteral("Field index out of range (-1)."));
    QByteArray value;
    // Field names are found without regard to case: "key" finds KEY.
    EXPECT_TRUE(reader.GetField("key", value));
    EXPECT_EQ(value, QByteArray("Sand"));
    // The table's memo file is not there: a memo reads empty, never as the
    // number of its block in the missing file.
    EXPECT_FALSE(reader.GetField("Notes", value));
    // The variable still held "Sand" from the call before, so this shows that a result of false
    // also empties it.
    EXPECT_TRUE(value.isEmpty());
    // An unknown name raises, which keeps it apart from a known field that is empty and gives
    // false.
    EXPECT_EQ(message([&] { reader.GetField("COLOUR", value); }), QStringLiteral("Unknown field name"));
}

TEST_F(DbfReaderTest, TablesWithoutFieldsOrRecords)
{
    // Two records without fields: the header is 32 bytes plus the closing byte, and Eof is false
    // because there are records even though they hold no values.
    ASSERT_EQ(openError(DbfImage({}, {{}, {}})), QString());
    EXPECT_EQ(reader.Header.HeaderSize, 33);
    EXPECT_EQ(reader.FieldCount, 0);
    EXPECT_FALSE(reader.Eof());
    QByteArray value;
    try {
        reader.GetField("X", value);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        // Looking up a name in a table without fields has its own message, not the one for an
        // unknown name.
        EXPECT_EQ(e.Message(), QStringLiteral("Empty structure"));
    }

    ASSERT_EQ(openError(DbfImage({{"A", 'C', 4}, {"B", 'N', 4}}, {})), QString());
    EXPECT_EQ(reader.Header.HeaderSize, 97);
    EXPECT_EQ(reader.FieldCount, 2);
    EXPECT_TRUE(reader.Eof());
    // With no records there is no current one, and its number is 0 because the first record would
    // be 1.
    EXPECT_EQ(reader.RecNo(), 0u);
}

TEST_F(DbfReaderTest, DamagedStructuresAreRefusedAndLeaveTheReaderClosed)
{
    // The sound table has a header of 97 bytes and two records of 1 + 4 + 4 = 9 bytes. The file
    // has 116 bytes, one more than these need. The numbers in the messages below follow from this.
    const QByteArray sound = DbfImage({{"A", 'C', 4}, {"B", 'N', 4}}, {{{"x", "1"}}, {{"y", "2"}}});
    // Each patch works on its own copy, so one damaged case does not carry over into the next.
    const auto patched = [&](auto &&patch) {
        QByteArray bytes = sound;
        patch(bytes);
        return bytes;
    };
    // The patches write into the header: the record count at byte 4, the header size at 8 and the
    // record size at 10. Byte 32 + 32 + 16 is the width of the second field, which starts at 1 + 4
    // = 5 in the record. Cutting off 6 bytes leaves 110, fewer than the 97 + 18 = 115 needed.
    const struct {
        const char *what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"truncated header", sound.left(20), QStringLiteral("Not a DBF file")},
        {"field wider than the record", patched([](QByteArray &b) { b[32 + 32 + 16] = char(200); }),
         QStringLiteral("Damaged DBF file: the field B (200 bytes at 5) lies outside its 9-byte record.")},
        {"record size of nothing", patched([](QByteArray &b) { PutU16(b, 10, 0); }),
         QStringLiteral("Damaged DBF file: its records have no size.")},
        {"header beyond the file", patched([](QByteArray &b) { PutU16(b, 8, 60000); }),
         QStringLiteral("Damaged DBF file: the header (60000 bytes) is longer than the file (116 bytes).")},
        {"more records than bytes", patched([](QByteArray &b) { PutU32(b, 4, 0xFFFFFFF0u); }),
         QStringLiteral("Damaged DBF file: the file is too short for its 4294967280 records of 9 bytes.")},
        {"records cut off", sound.left(sound.size() - 6),
         QStringLiteral("Damaged DBF file: the file is too short for its 2 records of 9 bytes.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openError(c.bytes), c.error);
        EXPECT_EQ(reader.FieldCount, 0);
        EXPECT_TRUE(reader.Eof());
        // These are the sizes of a table without fields: 32 + 1 bytes of header and a record of
        // just the deletion flag. Values read from the damaged header must not remain.
        EXPECT_EQ(reader.Header.HeaderSize, 33);
        EXPECT_EQ(reader.Header.RecordSize, 1);
    }
    // Naming a file that does not exist is accepted; the exception comes from Open.
    reader.SetFilename(dir.filePath(QStringLiteral("missing.dbf")));
    try {
        reader.Open();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cannot open file. (%1)").arg(dir.filePath(QStringLiteral("missing.dbf"))));
    }
}

TEST_F(DbfReaderTest, RecordsWiderThanThirtyTwoKilobytes)
{
    std::vector<DbfFieldSpec> fields;
    DbfRecord record;
    // 160 fields of 250 bytes and the deletion flag make 40001 bytes: this fits the unsigned
    // 16-bit record size of the header but would turn negative in a signed one.
    for (int i = 0; i < 160; ++i) {
        fields.push_back({"F" + QByteArray::number(i), 'C', 250});
        record.Values.push_back("cell " + QByteArray::number(i));
    }
    ASSERT_EQ(openError(DbfImage(fields, {record, record})), QString());
    EXPECT_GT(reader.Header.RecordSize, 32768);
    // Next works without a First before it, since opening already leaves the first record current.
    reader.Next();
    EXPECT_EQ(reader.RecNo(), 2u);
    // The last field starts at 1 + 159 * 250 = 39751, so its offset is past 32 KB too.
    EXPECT_EQ(reader.AsString(159), QByteArray("cell 159"));
}

TEST_F(DbfReaderTest, RenamingToAnotherFileClosesTheTable)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    // Setting the name the reader already has keeps the table open.
    reader.SetFilename(reader.Filename());
    EXPECT_EQ(reader.FieldCount, 5);
    // A name that differs just in the case of its letters counts as another file and closes the
    // table.
    reader.SetFilename(reader.Filename().toUpper());
    EXPECT_EQ(reader.FieldCount, 0);
}

}  // namespace
