#include "exchange/FastDBFWriter.h"

#include "exchange/DbfImage.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DbfReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    int files = 0;
};

const std::vector<DbfFieldSpec> kLithology = {
    {"DEPTH", 'N', 8, 2}, {"KEY", 'C', 10}, {"SAMPLED", 'D', 8}, {"WET", 'L', 1}, {"NOTES", 'M', 10}};

std::vector<DbfRecord> LithologyRows()
{
    return {
        {{"   12.50", "Sand", "20170316", "T", "        12"}},
        {{"   15.00", "Clay", "20171316", "F", ""}, true},
        {{"   20.25", "  Gravel", "", "?", "         3"}},
    };
}

TEST_F(DbfReaderTest, OnlyVersions03And83AreTables)
{
    const struct {
        uint8_t version;
        bool accepted;
    } cases[] = {{0x03, true}, {0x83, true}, {0x30, false}, {0x8B, false}, {0x04, false}, {0x00, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.version));
        const QString error = openError(DbfImage(kLithology, LithologyRows(), c.version));
        EXPECT_EQ(error, c.accepted ? QString() : QStringLiteral("Not a DBF file"));
        EXPECT_EQ(reader.FieldCount, c.accepted ? 5 : 0);
    }
}

TEST_F(DbfReaderTest, StructureFieldsAndTheirTypeNames)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    EXPECT_EQ(reader.Header.HeaderSize, 32 + 5 * 32 + 1);
    EXPECT_EQ(reader.Header.RecordSize, 1 + 8 + 10 + 8 + 1 + 10);
    EXPECT_EQ(reader.RecordCount(), 3u);
    const char *names[] = {"DEPTH", "KEY", "SAMPLED", "WET", "NOTES"};
    const char *types[] = {"Numeric", "Character", "Date", "Logical", "Memo"};
    const uint32_t addresses[] = {1, 9, 19, 27, 28};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reader.Fields[i].FieldName, QByteArray(names[i]));
        EXPECT_EQ(reader.Fields[i].FieldTypeDesc(), QString::fromLatin1(types[i]));
        EXPECT_EQ(reader.Fields[i].DataAddr, addresses[i]);
    }
    TDbfField other;
    other.FieldType = 'F';
    EXPECT_EQ(other.FieldTypeDesc(), QStringLiteral("Float"));
    other.FieldType = 'B';
    EXPECT_EQ(other.FieldTypeDesc(), QString());
}

TEST_F(DbfReaderTest, FieldsAsTextByType)
{
    const struct {
        char type;
        QByteArray stored;
        QByteArray text;
        bool unreadable;
    } cases[] = {
        {'C', "Sand", "Sand", false},
        {'C', "  lead", "  lead", false},
        {'C', QByteArray("ab\0cd", 5), "ab", false},
        {'N', "   12.50", "12.5", false},
        {'F', "  -0.125", "-0.125", false},
        {'N', "        ", "", false},
        {'N', "*****", "*****", true},
        {'N', "1.2.3", "1.2.3", true},
        {'D', "20170316", "3/16/2017", false},
        {'D', "20171316", "", false},
        {'D', "2017031x", "", false},
        {'D', "", "", false},
        {'D', "201703", "", false},
        {'L', "T", "True", false},
        {'L', "t", "True", false},
        {'L', "Y", "True", false},
        {'L', "y", "True", false},
        {'L', "F", "False", false},
        {'L', "f", "False", false},
        {'L', "N", "False", false},
        {'L', "n", "False", false},
        {'L', "?", "", false},
        {'L', " ", "", false},
        {'M', "        12", "        12", false},
        {'B', "  x  ", "  x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + c.stored.toStdString());
        ASSERT_EQ(openError(DbfImage({{"F", c.type, 10}}, {{{c.stored}}})), QString());
        bool unreadable = !c.unreadable;
        EXPECT_EQ(reader.AsString(0, unreadable), c.text);
        EXPECT_EQ(unreadable, c.unreadable);
    }
}

TEST_F(DbfReaderTest, NumbersAndDatesFollowTheUsersFormat)
{
    TFormatSettings european = TFormatSettings::Invariant();
    european.DecimalSeparator = u',';
    european.ThousandSeparator = u'.';
    european.DateSeparator = u'.';
    european.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    SetLocalFormatSettings(european);
    ASSERT_EQ(openError(DbfImage({{"V", 'N', 12, 2}, {"D", 'D', 8}}, {{{"   1234.50", "20170316"}}})), QString());
    EXPECT_EQ(reader.AsString(0), QByteArray("1234,5"));
    EXPECT_EQ(reader.AsString(1), QByteArray("16.03.2017"));
}

TEST_F(DbfReaderTest, WalksEveryRecordOnceAndKeepsTheLastLoaded)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    QList<QByteArray> keys;
    QList<bool> deleted;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        keys << reader.AsString(1);
        deleted << reader.Deleted();
    }
    EXPECT_EQ(keys, (QList<QByteArray>{"Sand", "Clay", "  Gravel"}));
    EXPECT_EQ(deleted, (QList<bool>{false, true, false}));
    EXPECT_EQ(reader.RecNo(), 3u);
    EXPECT_EQ(reader.AsString(1), QByteArray("  Gravel"));

    reader.Prior();
    EXPECT_EQ(reader.RecNo(), 2u);
    EXPECT_FALSE(reader.Eof());
    reader.Last();
    EXPECT_EQ(reader.AsString(1), QByteArray("  Gravel"));
    reader.Go(1);
    EXPECT_EQ(reader.AsString(1), QByteArray("Sand"));
    reader.Prior();
    EXPECT_TRUE(reader.Bof());
    EXPECT_EQ(reader.RecNo(), 1u);
}

TEST_F(DbfReaderTest, OutOfRangeRequestsRaise)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    const auto message = [](auto &&call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { reader.Go(0); }), QStringLiteral("Record out of range"));
    EXPECT_EQ(message([&] { reader.Go(4); }), QStringLiteral("Record out of range"));
    EXPECT_EQ(message([&] { reader.Deleted(); }), QStringLiteral("Record out of range"));
    reader.First();
    EXPECT_EQ(message([&] { reader.AsString(5); }), QStringLiteral("Field index out of range (5)."));
    EXPECT_EQ(message([&] { reader.AsString(-1); }), QStringLiteral("Field index out of range (-1)."));
    QByteArray value;
    EXPECT_TRUE(reader.GetField("key", value));
    EXPECT_EQ(value, QByteArray("Sand"));
    EXPECT_TRUE(reader.GetField("Notes", value));
    EXPECT_EQ(value, QByteArray("        12"));
    EXPECT_EQ(message([&] { reader.GetField("COLOUR", value); }), QStringLiteral("Unknown field name"));
}

TEST_F(DbfReaderTest, TablesWithoutFieldsOrRecords)
{
    ASSERT_EQ(openError(DbfImage({}, {{}, {}})), QString());
    EXPECT_EQ(reader.Header.HeaderSize, 33);
    EXPECT_EQ(reader.FieldCount, 0);
    EXPECT_FALSE(reader.Eof());
    QByteArray value;
    try {
        reader.GetField("X", value);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Empty structure"));
    }

    ASSERT_EQ(openError(DbfImage({{"A", 'C', 4}, {"B", 'N', 4}}, {})), QString());
    EXPECT_EQ(reader.Header.HeaderSize, 97);
    EXPECT_EQ(reader.FieldCount, 2);
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.RecNo(), 0u);
}

TEST_F(DbfReaderTest, DamagedStructuresAreRefusedAndLeaveTheReaderClosed)
{
    const QByteArray sound = DbfImage({{"A", 'C', 4}, {"B", 'N', 4}}, {{{"x", "1"}}, {{"y", "2"}}});
    const auto patched = [&](auto &&patch) {
        QByteArray bytes = sound;
        patch(bytes);
        return bytes;
    };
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
        EXPECT_EQ(reader.Header.HeaderSize, 33);
        EXPECT_EQ(reader.Header.RecordSize, 1);
    }
    reader.SetFilename(dir.filePath(QStringLiteral("missing.dbf")));
    try {
        reader.Open();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file. (%1)").arg(dir.filePath(QStringLiteral("missing.dbf"))));
    }
}

TEST_F(DbfReaderTest, RecordsWiderThanThirtyTwoKilobytes)
{
    std::vector<DbfFieldSpec> fields;
    DbfRecord record;
    for (int i = 0; i < 160; ++i) {
        fields.push_back({"F" + QByteArray::number(i), 'C', 250});
        record.Values.push_back("cell " + QByteArray::number(i));
    }
    ASSERT_EQ(openError(DbfImage(fields, {record, record})), QString());
    EXPECT_GT(reader.Header.RecordSize, 32768);
    reader.Next();
    EXPECT_EQ(reader.RecNo(), 2u);
    EXPECT_EQ(reader.AsString(159), QByteArray("cell 159"));
}

TEST_F(DbfReaderTest, RenamingToAnotherFileClosesTheTable)
{
    ASSERT_EQ(openError(DbfImage(kLithology, LithologyRows())), QString());
    reader.SetFilename(reader.Filename());
    EXPECT_EQ(reader.FieldCount, 5);
    reader.SetFilename(reader.Filename().toUpper());
    EXPECT_EQ(reader.FieldCount, 0);
}

}  // namespace
