/*
 * Checks the keyword table as text and as a list: header and field parsing, the written form,
 * character encodings, streams, lookup and sorted insertion. Most tests pass bytes through a
 * temporary file into a TKeyList and then inspect its entries, its Modified flag and its CurrFile.
 * Entries are kept sorted by name without regard to ASCII case, so the expected positions follow
 * that order and not the order of adding. Saving limits and rounds the values only in the text,
 * which is why exact bytes are compared as well as reloaded entries.
 */
#include "ResourceTestSupport.h"

#include "platform/Encoding.h"
#include "resources/Key99.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Utf8Bom(const QByteArray &text)
{
    return QByteArray("\xEF\xBB\xBF") + text;
}

class KeywordTable : public ResourceTest {
protected:
    // Each call overwrites the same k.qdkey, so a test can load several texts one after another.
    // The result is false for a bad header, while a file that can't be opened raises an exception.
    bool Load(TKeyList &table, const QByteArray &bytes)
    {
        return table.LoadKeysFromFile(WriteTestFile(dir, QStringLiteral("k.qdkey"), bytes));
    }
    QTemporaryDir dir;
};

TEST_F(KeywordTable, HeadersAreTrimmedAndCaseFree)
{
    TKeyList table;
    EXPECT_TRUE(Load(table, "  <key99>  \r\nSand\t1\r\n"));
    EXPECT_EQ(table.Count(), 1);
    EXPECT_FALSE(table.Modified);
    EXPECT_EQ(table.CurrFile, dir.filePath(QStringLiteral("k.qdkey")));
    // A header alone is a valid, empty table, and loading it also drops the Sand entry of the load
    // before.
    EXPECT_TRUE(Load(table, "<Key2.0>\n"));
    EXPECT_EQ(table.Count(), 0);
    // A header without its angle brackets, an empty file, and a file with nothing but the mark.
    for (const QByteArray &bad : {QByteArray("KEY2.0\r\nSand\t1\r\n"), QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        TKeyList other;
        // The arguments after the name are index, density, background, foreground, percent,
        // border, line width and G value; the last flag asks to replace an entry of the same name.
        other.AddKeyWord(QStringLiteral("Old"), 1, 3, 0, 0, 100, true, 1, 1.0, false);
        EXPECT_FALSE(Load(other, bad));
        EXPECT_EQ(other.Count(), 0);  // cleared whatever the outcome
        EXPECT_TRUE(other.CurrFile.isEmpty());
    }
}

TEST_F(KeywordTable, FieldsTakeTheirDefaultsAndRanges)
{
    struct Case {
        const char *line;
        int index;
        double density;
        TColor background, foreground;
        int percent;
        bool border;
        int lineWidth;
        double gValue;
    };
    // Numbers out of range go to the nearest limit, while text that is no number gives the
    // default. In A, density 25 becomes 10, background -5 becomes 0 and foreground 16777300
    // becomes 0xFFFFFF. In B, density 0.01 becomes 0.1, but index x becomes 1 and percent y
    // becomes 100. For the border N, no, F and 0 mean false, and an empty field means true. In C
    // the last field reads 1.5/extra, which is no number, so the G value is 1.0.
    const Case cases[] = {
        {"Clay\t7", 7, 3.0, 0xFFFFFF, 0, 100, true, 1, 1.0},
        {"A\t2/25/-5/16777300/80/N/3/2.5", 2, 10.0, 0, 0xFFFFFF, 80, false, 3, 2.5},
        {"B\tx/0.01/255/-16777201/y/no/w/z", 1, 0.1, 255, 0, 100, false, 1, 1.0},
        {"C\t4/3.5/1/2/3/F/4/1.5/extra", 4, 3.5, 1, 2, 3, false, 4, 1.0},  // the last field runs to the end
        {"D\t4/3.5/1/2/3/0", 4, 3.5, 1, 2, 3, false, 1, 1.0},
        {"E\t4/3.5/1/2/3/y", 4, 3.5, 1, 2, 3, true, 1, 1.0},
        {"F\t4/3.5/1/2/3/True", 4, 3.5, 1, 2, 3, true, 1, 1.0},
        {"G\t4/3.5/1/2/3//9", 4, 3.5, 1, 2, 3, true, 9, 1.0},
        {"H\t//////", 1, 3.0, 0xFFFFFF, 0, 100, true, 1, 1.0},
    };
    for (const Case &c : cases) {
        TKeyPattern entry;
        entry.SetPattern(QString::fromUtf8(c.line));
        EXPECT_EQ(entry.Index, c.index) << c.line;
        EXPECT_DOUBLE_EQ(entry.Density, c.density) << c.line;
        EXPECT_EQ(entry.Background, c.background) << c.line;
        EXPECT_EQ(entry.Foreground, c.foreground) << c.line;
        EXPECT_EQ(entry.PercentWidth, c.percent) << c.line;
        EXPECT_EQ(entry.Border, c.border) << c.line;
        EXPECT_EQ(entry.LineWidth, c.lineWidth) << c.line;
        EXPECT_DOUBLE_EQ(entry.GValue, c.gValue) << c.line;
    }
}

TEST_F(KeywordTable, LinesWithoutATabAfterTrimmingAreSkipped)
{
    TKeyList table;
    // Trimming comes before the search for the tab: "Trailing" loses its tab and is skipped, while
    // Lead keeps the one inside the line.
    ASSERT_TRUE(Load(table, "<KEY2.0>\r\n\r\nno tab here\r\nTrailing\t\r\n  Lead\t5  \r\n"));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Items(0)->Name, QStringLiteral("Lead"));
    EXPECT_EQ(table.Items(0)->Index, 5);
}

TEST_F(KeywordTable, WritesBomHeaderAndInvariantFields)
{
    TKeyList table;
    // An entry built from a name alone shows the defaults in the written text:
    // 1/3.00/16777215/0/100/Y/1/1.00.
    table.AddKeyWord(std::make_unique<TKeyPattern>(QStringLiteral("Sand")), false);
    auto clay = std::make_unique<TKeyPattern>(QStringLiteral("Clay"));
    // 2.125 and 0.125 are exact in binary, so they are true ties and become 2.13 and 0.13.
    clay->Density = 2.125;  // halves round away from zero
    clay->Background = -3;
    clay->Border = false;
    clay->GValue = 0.125;
    table.AddKeyWord(std::move(clay), false);
    const QString path = dir.filePath(QStringLiteral("out.qdkey"));
    table.SaveKeysToFile(path);
    EXPECT_FALSE(table.Modified);
    // Saving clears Modified but does not make the path the table's current file; only loading
    // from a file sets CurrFile.
    EXPECT_TRUE(table.CurrFile.isEmpty());
    EXPECT_EQ(ReadTestFile(path),
              Utf8Bom("<KEY2.0>\r\nClay\t1/2.13/0/0/100/N/1/0.13\r\nSand\t1/3.00/16777215/0/100/Y/1/1.00\r\n"));
    // The written text is clamped; the entry itself is left as it is, since a
    // saved log's table may be read by the workers drawing its pages.
    EXPECT_EQ(table.Items(0)->Background, -3);
}

TEST_F(KeywordTable, ReadsUtf8AnsiAndUtf16Files)
{
    // Both accented letters exist in Windows-1252, where they are single bytes that do not form
    // valid UTF-8 here. The loader gets no hint about the encoding and has to recognise all five
    // forms from the bytes.
    const QString name = QStringLiteral("Tonstein gr\u00FCn \u00E9");
    const QString text = QStringLiteral("<KEY2.0>\r\n") + name + QStringLiteral("\t3\r\n");
    const QByteArray forms[] = {
        Utf8Bom(text.toUtf8()),
        text.toUtf8(),            // UTF-8 without a mark
        EncodeWindows1252(text),  // the previous version's 8-bit files
        EncodeText(text, TextEncoding::Utf16LE, true),
        EncodeText(text, TextEncoding::Utf16BE, true),
    };
    for (const QByteArray &bytes : forms) {
        TKeyList table;
        ASSERT_TRUE(Load(table, bytes));
        ASSERT_EQ(table.Count(), 1);
        EXPECT_EQ(table.Items(0)->Name, name);
        EXPECT_EQ(table.Items(0)->Index, 3);
    }
}

TEST_F(KeywordTable, SaveAndLoadAgainKeepsTheEntriesToTwoDecimals)
{
    TKeyList table;
    ASSERT_TRUE(Load(table, "<KEY2.0>\r\nz\t4/1.234/65280/255/60/N/2/0.555\r\nB\t9\r\n_x\t3\r\na\t2\r\n"));
    QStringList names;
    table.AssignNamesToList(names);
    // The underscore lies between the capitals and the small letters in ASCII, so comparing as
    // small letters would put _x first.
    EXPECT_EQ(names, (QStringList{"a", "B", "z", "_x"}));  // letters compare as capitals, before the underscore
    const QString path = dir.filePath(QStringLiteral("again.qdkey"));
    table.SaveKeysToFile(path);
    TKeyList back;
    ASSERT_TRUE(back.LoadKeysFromFile(path));
    ASSERT_EQ(back.Count(), 4);
    const TKeyPattern &z = *back.Items(back.IndexOfName(QStringLiteral("Z")));
    // 1.234 was written as 1.23 and 0.555 as 0.56; the reloaded entry has only those two decimals.
    EXPECT_DOUBLE_EQ(z.Density, 1.23);
    EXPECT_DOUBLE_EQ(z.GValue, 0.56);
    EXPECT_EQ(z.Background, 65280);
    EXPECT_EQ(z.Foreground, 255);
    EXPECT_EQ(z.PercentWidth, 60);
    EXPECT_FALSE(z.Border);
    EXPECT_EQ(z.LineWidth, 2);
}

TEST_F(KeywordTable, StreamFormIsTheFileText)
{
    TKeyList table;
    table.AddKeyWord(QStringLiteral("Gravel"), 5, 2, 0xC0FFFF, 0x004080, 90, true, 1, 1.5, false);
    table.Modified = true;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Four foreign bytes in front show that the table is written at the stream's current position,
    // without going back to the start.
    buffer.write("head");
    table.SaveToStream(buffer);
    EXPECT_FALSE(table.Modified);
    EXPECT_EQ(buffer.data().mid(4), table.ToBytes());

    TKeyList back;
    // Set beforehand to show that loading from a stream clears the file name, as the table then
    // belongs to no file.
    back.CurrFile = QStringLiteral("x");
    // Reading also starts at the current position, so the four leading bytes must be skipped
    // first.
    buffer.seek(4);
    ASSERT_TRUE(back.LoadFromStream(buffer));
    EXPECT_TRUE(back.CurrFile.isEmpty());
    ASSERT_EQ(back.Count(), 1);
    const Pattern_Rec rec = back.Items(0)->GetPatternRec();
    EXPECT_EQ(rec, MakePatternRec(5, 2.0, 0xC0FFFF, 0x004080, 1));
    // The pattern record is built without a G value, so that is compared on the entry itself.
    EXPECT_DOUBLE_EQ(back.Items(0)->GValue, 1.5);
}

TEST_F(KeywordTable, LookupMatchesWholeNamesIgnoringAsciiCase)
{
    TKeyList table;
    ASSERT_TRUE(Load(table, "<KEY2.0>\r\nSand\t1\r\nSandstone\t2\r\n\u00C9t\t3\r\n"));
    EXPECT_EQ(table.IndexOfName(QStringLiteral("SAND")), 0);
    EXPECT_EQ(table.IndexOfName(QStringLiteral("Sand ")), -1);
    EXPECT_EQ(table.IndexOfName(QStringLiteral("sandSTONE")), 1);
    EXPECT_EQ(table.IndexOfName(QStringLiteral("\u00E9t")), -1);  // only a-z fold
    EXPECT_EQ(table.DataFind(QStringLiteral("sand")), 0);
    QString name;
    table.Data(1, name);
    EXPECT_EQ(name, QStringLiteral("Sandstone"));
    // With three entries, 3 is the first index past the end. Data raises there, while DataObject
    // below sets the pointer to null.
    EXPECT_THROW(table.Data(3, name), Exception);
    // A non-null value that is never dereferenced: it proves that DataObject overwrites the
    // pointer for a bad index and doesn't just leave it alone.
    TKeyPattern *entry = reinterpret_cast<TKeyPattern *>(1);
    table.DataObject(-1, entry);
    EXPECT_EQ(entry, nullptr);
    table.DataObject(table.Count(), entry);
    EXPECT_EQ(entry, nullptr);
    table.DataObject(0, entry);
    // The pointer is to the table's own entry, not to a copy.
    EXPECT_EQ(entry, table.Items(0));
}

TEST_F(KeywordTable, AddingKeepsTheOrderAndReplacesOnlyWhenAsked)
{
    TKeyList table;
    table.AddKeyWord(QStringLiteral("a"), 1, 3, 0, 0, 100, true, 1, 1.0, false);
    table.AddKeyWord(QStringLiteral("c"), 3, 3, 0, 0, 100, true, 1, 1.0, false);
    table.Modified = false;
    // The return value is the entry's sorted position: b goes between a and c.
    EXPECT_EQ(table.AddKeyWord(QStringLiteral("b"), 2, 3, 0, 0, 100, true, 1, 1.0, false), 1);
    EXPECT_TRUE(table.Modified);
    table.Modified = false;
    // A name already there without the replace flag gives the position of the existing entry, and
    // neither the entry nor Modified changes.
    EXPECT_EQ(table.AddKeyWord(QStringLiteral("A"), 9, 3, 0, 0, 100, true, 1, 1.0, false), 0);
    EXPECT_EQ(table.Items(0)->Name, QStringLiteral("a"));
    EXPECT_EQ(table.Items(0)->Index, 1);
    EXPECT_FALSE(table.Modified);
    EXPECT_EQ(table.AddKeyWord(QStringLiteral("A"), 9, 3, 0, 0, 100, true, 1, 1.0, true), 0);
    EXPECT_EQ(table.Items(0)->Index, 9);
    EXPECT_TRUE(table.Modified);
    EXPECT_EQ(table.AddKeyWord(QStringLiteral("d"), 4, 3, 0, 0, 100, true, 1, 1.0, false), 3);

    table.Modified = false;
    // Deleting an unknown name is no error and leaves Modified alone; a known one is found
    // whatever its case.
    EXPECT_FALSE(table.DeleteKeyword(QStringLiteral("zz")));
    EXPECT_FALSE(table.Modified);
    EXPECT_TRUE(table.DeleteKeyword(QStringLiteral("B")));
    EXPECT_TRUE(table.Modified);
    EXPECT_EQ(table.Count(), 3);
}

TEST_F(KeywordTable, AMissingFileRaises)
{
    TKeyList table;
    // Unlike a wrong header, which only returns false, a missing file raises.
    EXPECT_THROW(table.LoadKeysFromFile(dir.filePath(QStringLiteral("none.qdkey"))), Exception);
}

}  // namespace
