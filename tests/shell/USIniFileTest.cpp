/*
 * Exercises an ini file object against files in a temporary folder. Reads and writes work on
 * sections and keys held in memory, and UpdateFile puts them on disk, so tests of the file format
 * compare its bytes or open a second object on it. Names are found whatever their case, while
 * their spelling, their order and the user's remarks are kept. Values that are missing or cannot
 * be read give the default passed in by the caller.
 */
#include "shell/USIniFile.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    // EXPECT_TRUE, because ASSERT_TRUE cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opened without the Text flag, so the line ends in the test data reach the disk unchanged.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class USIniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Quendal8.ini")); }
};

TEST_F(USIniFileTest, MissingFileGivesEmptyIniAndDefaults)
{
    // A file that does not exist is no error on opening; it counts as an empty one.
    TUSIniFile ini(path());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadString("SYS", "X", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("SYS", "X", 7), 7);
    EXPECT_TRUE(ini.ReadBool("SYS", "X", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("SYS", "X", 2.5), 2.5);
}

TEST_F(USIniFileTest, IgnoresCaseAndKeepsUnknownSectionsKeysAndCommentsInOrder)
{
    // Begins with a byte order mark and mixes CR LF, spaces around the equals sign and a remark,
    // so that reading has something to tidy up.
    writeAll(path(), "\xEF\xBB\xBF"
                     "[Unknown]\r\n"
                     "; a remark the user wrote\r\n"
                     "Zeta = last \r\n"
                     "Alpha=first\r\n"
                     "\r\n"
                     "[sys]\r\n"
                     "show_hints=0\r\n"
                     "[LAS]\r\n"
                     "Mode=2\r\n");
    TUSIniFile ini(path());
    EXPECT_FALSE(ini.ReadBool("SYS", "SHOW_HINTS", true));
    EXPECT_EQ(ini.ReadString("UNKNOWN", "zeta", ""), "last");  // trimmed
    // In file order, not sorted, and the remark is not taken for a key.
    EXPECT_EQ(ini.ReadSection("Unknown"), QStringList({"Zeta", "Alpha"}));

    ini.WriteBool("SYS", "SHOW_HINTS", true);         // existing key keeps its spelling and place
    ini.WriteInteger("SYS", "FILE_BACKUP_LIMIT", 6);  // new key at the end of its section
    ini.WriteString("NEW", "Key", "v");               // new section at the end
    ini.UpdateFile();

    // Written with plain line feeds, without the byte order mark and without spaces around the
    // equals sign. Each section ends in one blank line: [Unknown] had one and gets no second,
    // [sys] and [LAS] gain theirs.
    EXPECT_EQ(readAll(path()), "[Unknown]\n"
                               "; a remark the user wrote\n"
                               "Zeta=last\n"
                               "Alpha=first\n"
                               "\n"
                               "[sys]\n"
                               "show_hints=1\n"
                               "FILE_BACKUP_LIMIT=6\n"
                               "\n"
                               "[LAS]\n"
                               "Mode=2\n"
                               "\n"
                               "[NEW]\n"
                               "Key=v\n"
                               "\n");
}

TEST_F(USIniFileTest, FloatsUseThePointWhateverTheLocale)
{
    // A default constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // a decimal-comma user
    TUSIniFile ini(path());
    ini.WriteFloat("PAGE", "HEADER_MARGIN", 0.25);
    ini.WriteFloat("COMPILE", "SCALE_Y", 20.0);
    ini.WriteFloat("COMPILE", "EXACT_DATE", 39127.0);
    ini.WriteFloat("COMPILE", "THIRD", 1.0 / 3.0);
    EXPECT_EQ(ini.ReadString("PAGE", "HEADER_MARGIN", ""), "0.25");
    EXPECT_EQ(ini.ReadString("COMPILE", "SCALE_Y", ""), "20");
    EXPECT_EQ(ini.ReadString("COMPILE", "EXACT_DATE", ""), "39127");
    // Fifteen significant digits are written, so a third does not come back as exactly the same
    // double.
    EXPECT_EQ(ini.ReadString("COMPILE", "THIRD", ""), "0.333333333333333");

    struct Case {
        const char *text;
        double expected;
    };
    // The fallback -9 is no value of a readable row, so a rejected text cannot be mistaken for a
    // parsed one.
    const Case cases[] = {
        {"1.5", 1.5}, {"1,5", -9.0},  // a comma is no decimal separator here
        {"", -9.0},   {"abc", -9.0}, {" 2.75 ", 2.75}, {"-1E3", -1000.0},
    };
    for (const Case &c : cases) {
        ini.WriteString("F", "V", c.text);
        EXPECT_DOUBLE_EQ(ini.ReadFloat("F", "V", -9.0), c.expected) << c.text;
    }
    QLocale::setDefault(previous);
}

TEST_F(USIniFileTest, IntegersAndBooleans)
{
    TUSIniFile ini(path());
    struct Case {
        const char *text;
        int asInteger;  // default 5
        bool asBool;    // default true
    };
    // Whole numbers may be hexadecimal with $ or 0x: $1F is 31 and 0x10 is 16. As a boolean 0 is
    // false and any other number here, -3 included, is true. "yes", the empty text and "1.5" are
    // no whole numbers and give the default 5.
    const Case cases[] = {
        {"0", 0, false},    {"1", 1, true},   {"-3", -3, true}, {"2", 2, true},   {"$1F", 31, true},
        {"0x10", 16, true}, {"yes", 5, true}, {"", 5, true},    {"1.5", 5, true},
    };
    for (const Case &c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", 5), c.asInteger) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.asBool) << c.text;
    }
    ini.WriteBool("S", "B", false);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "0");
    ini.WriteBool("S", "B", true);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "1");
}

TEST_F(USIniFileTest, RoundTripThroughTheFile)
{
    {
        // The block ends the first object, so the second one can have its values only from the
        // file.
        TUSIniFile ini(path());
        ini.WriteString("QUENDAL", "PROJECT_FOLDER", "/home/u/Quendal8 Data/Samples");
        ini.WriteFloat("COMPILE", "SCALE_X", 1.5);
        ini.WriteInteger("SYS", "WIN_STATE", 2);
        ini.WriteString("SYS", "Evil", "a\n[SYS]\nWIN_STATE=9");  // a line break never splits a value
        ini.UpdateFile();
    }
    TUSIniFile again(path());
    EXPECT_EQ(again.ReadString("quendal", "project_folder", ""), "/home/u/Quendal8 Data/Samples");
    EXPECT_DOUBLE_EQ(again.ReadFloat("COMPILE", "SCALE_X", 0), 1.5);
    EXPECT_EQ(again.ReadInteger("SYS", "WIN_STATE", 0), 2);
    // Exactly two keys: the text after the line breaks has become neither a second WIN_STATE nor
    // another section.
    EXPECT_EQ(again.ReadSection("SYS"), QStringList({"WIN_STATE", "Evil"}));
}

TEST_F(USIniFileTest, EraseDeleteAndReload)
{
    TUSIniFile ini(path());
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    ini.DeleteKey("a", "X");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "Y"));
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    // Entries come back as "key=value", and only y is left in the section.
    EXPECT_EQ(ini.ReadSectionValues("A"), QStringList({"y=2"}));

    // The true asks for a reload, which replaces everything held in memory, here with nothing.
    ini.Rename(dir.filePath("missing.ini"), true);  // reload from a file that does not exist
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST_F(USIniFileTest, UnwritableFileRaises)
{
    TUSIniFile ini(dir.filePath("no/such/folder/x.ini"));
    // Only memory changes here, so the missing folder goes unnoticed until UpdateFile, which
    // raises instead of creating it.
    ini.WriteString("A", "x", "1");
    EXPECT_ANY_THROW(ini.UpdateFile());
}

}  // namespace
