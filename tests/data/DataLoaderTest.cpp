#include "data/DataLoader.h"

#include "data/DataFixtures.h"
#include "data/NumberTexts.h"
#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "platform/UiServices.h"
#include "platform/XmlChildStream.h"
#include "shell/LocalFormatScope.h"
#include "shell/QdDna.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <bit>
#include <limits>

#include <csignal>
#include <sys/resource.h>

using namespace datatest;

namespace {

// A new fixture object is made for each test, so folder, files and recorded messages are not
// shared between tests.
class DataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The installed services own the scripted object; m_ui just borrows it. The pointer is
        // good until other services are installed, which TearDown and one of the tests do.
        m_ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override { installUiServices(nullptr); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        // A fatal assertion cannot be used in a function that returns a value, so a failed open is
        // recorded and the helper goes on. The file is closed when out leaves the scope, before a
        // caller can load it.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    // A data file of the given root children.
    QString writeData(const QByteArray &children, const QByteArray &root = "QuendalData")
    {
        // The name is the same on each call, so a later call replaces the earlier file. The root
        // is used for both the opening and the closing tag and must therefore be a bare name
        // without attributes.
        return writeFile(QStringLiteral("test.ldat8"),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + children + "</" + root + ">");
    }

    std::unique_ptr<TQDDataModule> load(const QString &file)
    {
        std::unique_ptr<TQDDataModule> module;
        // A refused file adds the texts of the message boxes to the failure and gives back null,
        // so callers assert the result before using it. Exceptions are let through and end the
        // test.
        EXPECT_TRUE(LoadDataFile(file, module)) << m_ui->asked().join(QLatin1Char('\n')).toStdString();
        return module;
    }

    std::unique_ptr<TQDDataModule> roundTrip(const TQDDataModule &module)
    {
        // The name is fixed, so tests can read the saved text afterwards, and a second round trip
        // in the same test overwrites the first file.
        const QString file = path(QStringLiteral("roundtrip.ldat8"));
        SaveDataFile(file, &module);
        return load(file);
    }

    QString fileText(const QString &file) const
    {
        // The file is opened without text mode, so carriage returns stay visible and the
        // comparisons cover line ends too.
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QString::fromUtf8(in.readAll());
    }

    QTemporaryDir m_dir;
    // Borrowed from the installed services, not owned.
    ScriptedUiServices *m_ui = nullptr;
};

TEST_F(DataLoaderTest, EveryKindRoundTripsFieldByField)
{
    const std::unique_ptr<TQDDataModule> original = makeAllKindsModule();
    ASSERT_EQ(original->Count(), 22) << "every kind but the header has a table";
    // The dump is taken before saving, so that any change the save makes to the module in memory
    // shows up in the comparison below.
    const std::string before = moduleDump(*original);
    const std::unique_ptr<TQDDataModule> loaded = roundTrip(*original);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(moduleDump(*original), before) << "saving leaves the module as it was";
    // The dump made with true is the form a loaded module has to match. The plain dump serves
    // above, where the module is compared with itself.
    EXPECT_EQ(moduleDump(*loaded), moduleDump(*original, true));
    EXPECT_EQ(loaded->Name, path(QStringLiteral("roundtrip.ldat8")));
    EXPECT_TRUE(m_ui->asked().isEmpty());

    // And once more: what was read is written the same way.
    const QString first = fileText(path(QStringLiteral("roundtrip.ldat8")));
    // Saving what was loaded must give the same characters again, so repeated opening and saving
    // does not slowly change a file.
    SaveDataFile(path(QStringLiteral("again.ldat8")), loaded.get());
    EXPECT_EQ(fileText(path(QStringLiteral("again.ldat8"))), first);
}

TEST_F(DataLoaderTest, WrittenDocumentFollowsTheFormat)
{
    const std::unique_ptr<TQDDataModule> module = makeAllKindsModule();
    const QString file = path(QStringLiteral("shape.ldat8"));
    SaveDataFile(file, module.get());
    const QString text = fileText(file);
    // The declaration, the schema attributes, the CRLF line ends and the tab indentation are all
    // part of the expected text, so a change in layout fails here even if the file still loads.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuendalData "
                                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                       "xsi:noNamespaceSchemaLocation=\"Quendal8.xsd\">\r\n\t<version>1</version>")));
    // The comments hold markup of their own, which is escaped once more: an ampersand already
    // stored as an entity becomes &amp;amp; in the file. Unescaping once on reading gives back the
    // stored text.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<header>\r\n\t\t<modified>2016-05-04T13:14:15Z</modified>\r\n\t\t<easting>512345.5</easting>\r\n"
        "\t\t<northing>4500000.1</northing>\r\n\t\t<elevation>102.5</elevation>\r\n"
        "\t\t<collarElevation>103.25</collarElevation>\r\n\t\t<startDepth>0</startDepth>\r\n"
        "\t\t<endDepth>150</endDepth>\r\n\t\t<comments>Drilled by &lt;b&gt;Hansen&lt;/b&gt; &amp;amp; sons&lt;br&gt;"
        "</comments>")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<name>Gamma</name>\r\n\t\t<group>Logs</group>\r\n\t\t<rowData><![CDATA["
                                     "10.5\t85.25\r\n11\tn/d\r\n11.5\t\r\n12\t\r\n\t7\r\n]]></rowData>\r\n"
                                     "\t\t<columnWidth>60</columnWidth>\r\n\t\t<columnWidth>90</columnWidth>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<lithology>\r\n\t\t<name>Lithology</name>\r\n\t\t<item>")))
        << "no group for kinds without groups";
    EXPECT_EQ(text.count(QStringLiteral("<colName>")), 3);
    EXPECT_EQ(text.count(QStringLiteral("<values>")), 3);
    // An empty cell is written as an empty element. Leaving it out would move the cells after it
    // one column to the left.
    EXPECT_TRUE(text.contains(QStringLiteral("<values>10</values>\r\n\t\t\t<values></values>\r\n\t\t\t<values>trace")));
    const qsizetype percentage = text.indexOf(QStringLiteral("<percentage>"));
    // The element is cut out first, because the other tables write column widths too and would
    // spoil the count.
    const QString percentageElement = text.mid(percentage, text.indexOf(QStringLiteral("</percentage>")) - percentage);
    EXPECT_EQ(percentageElement.count(QStringLiteral("<columnWidth>")), 3) << "every width that is read back";
    // An XML parser turns a raw CRLF into a single LF, so the carriage return is written as a
    // character reference and survives reading.
    EXPECT_TRUE(text.contains(QStringLiteral("<value>Line one&#13;\nline two&lt;br&gt;</value>")));
    // XML forbids the sequence ]]> in ordinary text, so its last character is escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("<description>Casing]]&gt;end</description>")));
    // Colours are written as signed decimal numbers, so a minus sign is normal here.
    EXPECT_TRUE(text.contains(QStringLiteral("<color>-2130739200</color>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<symbol>B/3/0/16777215/Y</symbol>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<sampleDate>2015-02-28T08:30:00Z</sampleDate>")));
}

TEST_F(DataLoaderTest, OnlyAVersionGivesAnEmptyModule)
{
    const QString file = writeData("<version>1</version>");
    const std::unique_ptr<TQDDataModule> module = load(file);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Count(), 0);
    EXPECT_EQ(module->Name, file);
    EXPECT_EQ(module->Easting, 0);
    // Without a header the modification date becomes the current day without a time.
    EXPECT_EQ(module->LastModified, Date());
}

TEST_F(DataLoaderTest, RefusesWrongRootsAndVersions)
{
    // The root name is compared with its case, unlike the element names below it. A version that
    // is missing, empty or no number counts as 0.00 and is refused just as 0.99 is.
    struct Case {
        QByteArray root;
        QByteArray children;
        const char *message;
    } cases[] = {
        {"quendaldata", "<version>1</version>", "is not in the correct format (QuendalData)."},
        {"QuendalData", "<version>0.99</version>", "(required:1.00 actual:0.99)"},
        {"QuendalData", "<version>abc</version>", "(required:1.00 actual:0.00)"},
        {"QuendalData", "<version></version>", "(required:1.00 actual:0.00)"},
        {"QuendalData", "<header/>", "(required:1.00 actual:0.00)"},
    };
    for (const Case &c : cases) {
        const QString file = writeData(c.children, c.root);
        // The reply has to be waiting before the load, since the refusal opens a message box.
        m_ui->reply(mrOk);
        std::unique_ptr<TQDDataModule> module;
        EXPECT_FALSE(LoadDataFile(file, module)) << c.message;
        // A refusal leaves the caller's pointer null, so no half-read module can be used by
        // mistake.
        EXPECT_FALSE(module);
        ASSERT_EQ(m_ui->asked().size(), 1);
        const auto &request = std::get<MessageRequest>(m_ui->requests().back());
        EXPECT_EQ(request.kind, MessageKind::Error);
        EXPECT_EQ(request.caption, "Data Load Failure");
        EXPECT_TRUE(request.text.contains(QLatin1String(c.message))) << request.text.toStdString();
        EXPECT_TRUE(request.text.contains(file));
        installUiServices(nullptr);
        // Fresh services for the next case bring the list of questions back to empty, so the
        // expected size of 1 holds each time. The old m_ui pointer must not be used after the line
        // above.
        m_ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
}

TEST_F(DataLoaderTest, VersionsFromOneUpAreAccepted)
{
    // There is a lower bound but no upper one, so 3 loads as well. Blanks around the number and
    // the case of the element name do not matter.
    for (const char *version : {"1.0", "1", "3", " 2 "}) {
        std::unique_ptr<TQDDataModule> module;
        EXPECT_TRUE(LoadDataFile(writeData(QByteArray("<VERSION>") + version + "</VERSION>"), module)) << version;
    }
    std::unique_ptr<TQDDataModule> module;
    EXPECT_TRUE(LoadDataFile(writeFile(QStringLiteral("attr.ldat8"), "<QuendalData version=\"1\"/>"), module))
        << "a version attribute counts as the version";
}

TEST_F(DataLoaderTest, AVersionAfterTheTablesCountsAsWell)
{
    // Since the version may come last, a missing one can be established just at the end of the
    // document, after the tables have been read.
    const QString file = writeData("<point><name>P</name><rowData>1\t2</rowData></point><version>1</version>");
    const std::unique_ptr<TQDDataModule> module = load(file);
    ASSERT_TRUE(module);
    ASSERT_EQ(module->Count(), 1);
    EXPECT_EQ(module->Items(0)->Count(), 1);
}

// The file is read a piece at a time: tables many times the size of a piece,
// and rows and elements cut at every place, read back whole.
TEST_F(DataLoaderTest, TablesLargerThanAReadingPieceRoundTrip)
{
    TQDDataModule module;
    for (int t = 0; t < 3; ++t) {
        TBaseDataList *table = module.AddNewList(QStringLiteral("Curve %1").arg(t), QStringLiteral("Logs"), qdPoint);
        table->AddColumn(60);
        table->AddColumn(70);
        for (int row = 0; row < 40000; ++row) {
            auto item = std::make_unique<TPointData>();
            item->Depth.SetValue(row / 10.0, fkReal);
            // Adding t makes the three curves differ, so rows that slipped from one table into
            // another would change the dump. Depths run from 0 to 3999.9 in steps of a tenth.
            item->Value.SetValue(row * 1.25 + t, fkReal);
            table->AddData(std::move(item));
        }
    }
    TBaseDataList *lithology = module.AddNewList(QStringLiteral("Lithology"), QString(), qdLithology);
    for (int width : {50, 60, 70, 80, 90})
        lithology->AddColumn(width);
    for (int row = 0; row < 3000; ++row) {
        auto item = std::make_unique<TLithologyData>();
        item->Top.SetValue(row, fkReal);
        item->Base.SetValue(row + 1, fkReal);
        // The markup is escaped in the file, so the pieces can also end in the middle of an entity
        // such as &lt;.
        item->Description = QStringLiteral("layer %1 <b>sand</b> &amp; gravel").arg(row);
        lithology->AddData(std::move(item));
    }
    const std::unique_ptr<TQDDataModule> loaded = roundTrip(module);
    ASSERT_TRUE(loaded);
    // Guards the purpose of the test: if the piece size grew so far that the file was no longer
    // more than four pieces long, this would fail instead of passing without testing the joins.
    ASSERT_GT(QFileInfo(path(QStringLiteral("roundtrip.ldat8"))).size(), 4 * XmlChildStream::DefaultChunkSize);
    // Compared whole: a difference in a million characters is found, not shown.
    EXPECT_TRUE(moduleDump(*loaded) == moduleDump(module, true));
}

TEST_F(DataLoaderTest, MissingFileIsReportedWithItsFullName)
{
    m_ui->reply(mrOk);
    std::unique_ptr<TQDDataModule> module;
    const QString file = path(QStringLiteral("nothing.ldat8"));
    // A missing file is answered with a message and false, not with an exception as damaged
    // content is.
    EXPECT_FALSE(LoadDataFile(file, module));
    ASSERT_EQ(m_ui->asked().size(), 1);
    EXPECT_EQ(std::get<MessageRequest>(m_ui->requests().back()).text,
              QStringLiteral("Unable to locate file \"%1\".").arg(file));
}

TEST_F(DataLoaderTest, UnreadableFilesRaiseNamingTableItemAndElement)
{
    // Items and widths are counted from 1 in the messages. An empty date or an empty headerBase is
    // an error, not a missing value, and February 30 is refused because no such day exists.
    struct Case {
        QByteArray children;
        const char *message;
    } cases[] = {
        {"<tadpole><name>T1</name><item><depth>1</depth></item><item><color>abc</color></item></tadpole>",
         "Tadpole table \"T1\", item 2, element \"color\": 'abc' is not a valid integer value"},
        {"<timeinterval><name>Lv</name><item><sampleDate></sampleDate></item></timeinterval>",
         "Time Data table \"Lv\", item 1, element \"sampleDate\""},
        {"<timeinterval><name>Lv</name><item><sampleDate>2016-02-30T00:00:00Z</sampleDate></item></timeinterval>",
         "element \"sampleDate\""},
        {"<bitmap><name>B</name><item><headerBase></headerBase></item></bitmap>", "element \"headerBase\""},
        {"<point><name>P</name><columnWidth>wide</columnWidth></point>",
         "Point Data table \"P\", element \"columnWidth\" 1"},
        {"<point><name>P</name><rowData>", "Cannot read the XML document"},
    };
    for (const Case &c : cases) {
        // The case with an open rowData is damaged on purpose: the closing root tag added here
        // does not match the element still open, so the XML reader itself fails.
        const QString file = writeData("<version>1</version>" + c.children);
        // The bytes are read before the load and compared afterwards, so a loader that rewrote or
        // truncated a file it could not read would be caught.
        const QByteArray bytes = QFile(file).exists() ? [&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            return in.readAll();
        }() : QByteArray();
        std::unique_ptr<TQDDataModule> module;
        try {
            // No reply is queued, because these errors are raised to the caller and not shown in a
            // message box.
            LoadDataFile(file, module);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(QLatin1String(c.message))) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(file));
        }
        EXPECT_FALSE(module);
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << "the file is never changed";
    }
}

TEST_F(DataLoaderTest, OversizedPercentageTablesAreRefused)
{
    // The file stays small, about 4000 * 20 bytes of names and 3000 * 7 bytes of items, yet would
    // need 4000 * 3000 = 12 million cells in memory. The limit therefore has to look at the
    // product and not at the file size.
    QByteArray element = "<version>1</version><percentage><name>P</name>";
    for (int i = 0; i < 4000; ++i)
        element += "<colName>c</colName>";
    for (int i = 0; i < 3000; ++i)
        element += "<item/>";
    const QString file = writeData(element + "</percentage>");
    std::unique_ptr<TQDDataModule> module;
    try {
        LoadDataFile(file, module);
        ADD_FAILURE() << "12 million cells were read";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("Percent table \"P\", 4000 columns of 3000 rows")))
            << error.Message().toStdString();
    }
    EXPECT_FALSE(module);
}

TEST_F(DataLoaderTest, UnknownElementsAreReportedAndSkipped)
{
    m_ui->reply(mrOk);
    // Point and POINT are both recognised, as element names ignore case. The comment and the loose
    // text are passed over silently, while wells asks one question and loading then goes on with
    // the next element.
    const QString file = writeData("<!-- note --><version>1</version><Point><name>A</name></Point>"
                                   "<wells><name>W</name></wells>text<POINT><name>B</name></POINT>");
    const std::unique_ptr<TQDDataModule> module = load(file);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Count(), 2);
    ASSERT_EQ(m_ui->asked().size(), 1);
    const auto &request = std::get<MessageRequest>(m_ui->requests().back());
    EXPECT_EQ(request.kind, MessageKind::Warning);
    EXPECT_EQ(request.text, "No reader found for node \"wells\"");
}

TEST_F(DataLoaderTest, RowDataLinesAndMissingValues)
{
    // Rows may end in CRLF, LF or CR. Blanks around a cell are dropped, the blank line gives no
    // row, the third cell of 1, 2, 3 is ignored, and 1,234.5 is read as 1234.5 with the comma as
    // thousands separator. The point table's item element adds no row, so exactly five rows come
    // out.
    const QString file =
        writeData("<version>1</version><point><name>P</name><rowData><![CDATA[12.5\r\n\t7\n  12.5\t7  \r\n\r\n1\t2\t3\r"
                  "1,234.5\tn/d]]></rowData><item><depth>99</depth></item></point>"
                  "<symbol><name>S</name><item><top>1</top></item></symbol>"
                  "<header><easting>.5</easting><elevation>102.5</elevation><modified>word</modified></header>");
    const std::unique_ptr<TQDDataModule> module = load(file);
    ASSERT_TRUE(module);
    // In a dump R stands before a real number, E marks an empty cell and S a text. Columns without
    // a stored width get 80.
    EXPECT_EQ(tableDump(*module->Items(0)),
              "[Point Data] name='P' group='' widths=80,80\n  R12.5|E\n  E|R7\n  R12.5|R7\n  R1|R2\n  R1234.5|S'n/d'");
    EXPECT_EQ(tableDump(*module->Items(1)), "[Symbol] name='S' group='' widths=80,80,80,80\n  R1|E|'14/0'|E")
        << "missing values: empty cells, the default symbol";
    EXPECT_EQ(module->Easting, 0.5);
    EXPECT_EQ(module->Collar, 102.5) << "the collar defaults to the elevation";
    EXPECT_GT(module->LastModified, Date()) << "an unreadable date gives the current time";
}

// Point rows of two plain decimals are read in one pass, every other row the
// general way, and both must give the same cells. Each row of every number
// text in every place is read alone in a table, where the one pass applies,
// and after a text cell, after which a table reads its rows the general way.
TEST_F(DataLoaderTest, PointRowsReadInOnePassGiveTheGeneralReadersCells)
{
    QByteArrayList rows;
    // Five variants per text: as second cell, as first cell, in both, with a surplus third cell,
    // and followed by another row, which shows whether the reader picks up at the right place
    // after it.
    for (const char *text : NumberTexts) {
        const QByteArray cell(text);
        rows << "1.5\t" + cell << cell + "\t-2" << cell + '\t' + cell << cell + "\t7\t8"
             << "4\t" + cell + "\n5\t6";
    }
    QByteArray tables = "<version>1</version>";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QByteArray number = QByteArray::number(i);
        // The names must be unique because tables of the same name and kind are merged. That keeps
        // the pair for row text i at positions 2 * i and 2 * i + 1.
        tables += "<point><name>One " + number + "</name><rowData><![CDATA[" + rows[i] + "]]></rowData></point>";
        // The text n/d in the first row moves this table to the general reader; that extra row is
        // skipped in the comparison.
        tables +=
            "<point><name>General " + number + "</name><rowData><![CDATA[0\tn/d\n" + rows[i] + "]]></rowData></point>";
    }
    const std::unique_ptr<TQDDataModule> module = load(writeData(tables));
    ASSERT_TRUE(module);
    // If tables had been merged or dropped, the pairs below would compare unrelated rows, so the
    // count is settled first.
    ASSERT_EQ(module->Count(), 2 * rows.size());
    auto cellsOf = [](const TBaseDataList &table, int firstRow) {
        std::string cells;
        for (int row = firstRow; row < table.Count(); ++row) {
            const auto *point = static_cast<const TPointData *>(table.GetData(row));
            for (const TFloatValue *cell : {&point->Depth, &point->Value})
                cells += std::to_string(cell->FloatKind()) + ' ' +
                         std::to_string(std::bit_cast<uint64_t>(cell->Value())) + " '" + cell->Text().toStdString() +
                         "' ";
            cells += '\n';
        }
        return cells;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TBaseDataList &onePass = *module->Items(int(2 * i));
        const TBaseDataList &general = *module->Items(int(2 * i + 1));
        // At least one row must follow the leading text row; otherwise two empty strings could be
        // compared and pass.
        ASSERT_GT(general.Count(), 1) << rows[i].toStdString();
        EXPECT_EQ(cellsOf(onePass, 0), cellsOf(general, 1)) << '"' << rows[i].toStdString() << '"';
    }
}

TEST_F(DataLoaderTest, HeaderDatesAndNumbers)
{
    const std::unique_ptr<TQDDataModule> module =
        load(writeData("<version>1</version><header><modified>2016-05-04</modified><northing>4500000.12</northing>"
                       "<startDepth>1E-3</startDepth><endDepth>2.5000000E12</endDepth></header>"));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->LastModified, EncodeDate(2016, 5, 4));
    EXPECT_EQ(module->Northing, 4500000.12);
    EXPECT_EQ(module->TopDepth, 0.001);
    EXPECT_EQ(module->BaseDepth, 2.5e12);

    // Header numbers are written as table cells are.
    TQDDataModule header;
    header.Easting = 0.5;
    header.Northing = 4500000.12;
    header.Elevation = -0.25;
    header.Collar = 1234.56789;
    header.TopDepth = 0.001;
    header.BaseDepth = 2.5e12;
    const QString file = path(QStringLiteral("header.ldat8"));
    SaveDataFile(file, &header);
    const QString text = fileText(file);
    // The numbers are written with a leading zero and without an exponent, so 2.5e12 appears in
    // full as 2500000000000.
    for (const char *expected : {"<easting>0.5</easting>", "<northing>4500000.12</northing>",
                                 "<elevation>-0.25</elevation>", "<collarElevation>1234.56789</collarElevation>",
                                 "<startDepth>0.001</startDepth>", "<endDepth>2500000000000</endDepth>"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
}

// Every header number is read back as it was saved: coordinates to the
// centimetre, large eastings, tiny and huge values. A number beyond the 15
// significant digits of the data file (a sum with binary noise, a third) reads
// back as a table cell of that number does.
TEST_F(DataLoaderTest, HeaderNumbersReadBackAsSaved)
{
    const struct {
        double value;
        bool exact;  // at most 15 significant digits
    } cases[] = {{6543210.45, true},
                 {4500000.12, true},
                 {512345.678, true},
                 {-98765432.1234, true},
                 {123456789012.345, true},
                 {0.3, true},
                 {2.5e-7, true},
                 {1.25e-12, true},
                 {-0.0001, true},
                 {9.87654321e20, true},
                 {1e15, true},
                 {1234.56789012345, true},
                 {0, true},
                 {0.1 + 0.2, false},
                 {1.0 / 3, false}};
    TQDDataModule module;
    // This table is the yardstick: it holds the same numbers as depths, row by row in the order of
    // the cases, and goes through the same file as the header.
    TBaseDataList *cells = module.AddNewList(QStringLiteral("Cells"), QString(), qdPoint);
    for (const auto &c : cases) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(c.value, fkReal);
        cells->AddData(std::move(item));
    }
    // Pointers to members let one loop fill and check the six header fields; a new header number
    // needs its entry here to be covered.
    double TQDDataModule::*const fields[] = {&TQDDataModule::Easting,   &TQDDataModule::Northing,
                                             &TQDDataModule::Elevation, &TQDDataModule::Collar,
                                             &TQDDataModule::TopDepth,  &TQDDataModule::BaseDepth};
    // Each value in each field once.
    for (size_t shift = 0; shift < std::size(cases); ++shift) {
        for (size_t f = 0; f < std::size(fields); ++f)
            module.*fields[f] = cases[(shift + f) % std::size(cases)].value;
        const std::unique_ptr<TQDDataModule> loaded = roundTrip(module);
        ASSERT_TRUE(loaded);
        for (size_t f = 0; f < std::size(fields); ++f) {
            const size_t index = (shift + f) % std::size(cases);
            const double back = loaded.get()->*fields[f];
            // Rows keep their order in the file, so the case index is also the row index.
            const double cellBack = static_cast<const TPointData *>(loaded->Items(0)->Items(int(index)))->Depth.Value();
            EXPECT_EQ(back, cellBack) << "header field " << f << " holding " << cases[index].value;
            // A number such as 0.1 + 0.2 has more digits than the file keeps and comes back as
            // 0.3, so it is held to the table cell alone and not to the value before saving.
            if (cases[index].exact) {
                EXPECT_EQ(back, cases[index].value) << "header field " << f;
            }
        }
    }
}

// Files of earlier saves wrote header numbers with 8 significant digits, no
// leading zero and a padded exponent: they read as those numbers.
TEST_F(DataLoaderTest, HeaderNumbersOfEarlierSavesStillRead)
{
    // Such files spell fractions as .5 and -.25, without a zero before the point, and these must
    // not be taken for text or for 0.
    const std::unique_ptr<TQDDataModule> module =
        load(writeData("<version>1</version><header><easting>.5</easting><northing>6543210.5</northing>"
                       "<elevation>-.25</elevation><collarElevation>1234.5679</collarElevation>"
                       "<startDepth>1E-3</startDepth><endDepth>2.5000000E12</endDepth></header>"));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Easting, 0.5);
    EXPECT_EQ(module->Northing, 6543210.5);
    EXPECT_EQ(module->Elevation, -0.25);
    EXPECT_EQ(module->Collar, 1234.5679);
    EXPECT_EQ(module->TopDepth, 0.001);
    EXPECT_EQ(module->BaseDepth, 2.5e12);
}

// Times with milliseconds keep them: the modification date and sample dates.
TEST_F(DataLoaderTest, DatesWithMillisecondsReadBackAsSaved)
{
    const TDateTime modified = EncodeDate(2016, 5, 4) + EncodeTime(10, 11, 12, 345);
    // Seven milliseconds show whether the zeros in front of the 7 survive; 345 alone would not
    // reveal a lost zero.
    const TDateTime sampled = EncodeDate(2015, 2, 28) + EncodeTime(8, 30, 0, 7);
    EXPECT_EQ(DataFileDateText(modified), "2016-05-04T10:11:12.345Z");
    TQDDataModule module;
    module.LastModified = modified;
    TBaseDataList *levels = module.AddNewList(QStringLiteral("Levels"), QString(), qdTmInterval);
    auto &level = addItem<TTmIntervalData>(levels);
    // The list owns the item and addItem returns a reference to it, so the date is set in place
    // before saving.
    level.SampleDate = sampled;
    const std::unique_ptr<TQDDataModule> loaded = roundTrip(module);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->LastModified, modified);
    // The dates are floating-point day counts and are compared exactly, so the reader has to
    // arrive at the same sum of day and time as EncodeDate plus EncodeTime.
    EXPECT_EQ(static_cast<const TTmIntervalData *>(loaded->Items(0)->Items(0))->SampleDate, sampled);
}

TEST_F(DataLoaderTest, DatesTheFormCannotHoldAreStoredAsNoDate)
{
    EXPECT_EQ(DataFileDateText(EncodeDate(2016, 5, 4) + EncodeTime(23, 59, 58, 0)), "2016-05-04T23:59:58Z");
    // Day 0 is 1899-12-30. The whole part of -1.5 goes one day back, while the fraction counts
    // forward from midnight, which gives noon on the 29th and not noon on the 28th.
    EXPECT_EQ(DataFileDateText(-1.5), "1899-12-29T12:00:00Z");
    // Dates outside the range, and a NaN, are written as day 0, so saving such a module still
    // gives a readable file.
    for (double date : {-1e9, 1e9, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(DataFileDateText(date), "1899-12-30T00:00:00Z") << date;
    EXPECT_EQ(ParseDataFileDate(QStringLiteral("1899-12-29T12:00:00Z")), -1.5);
    EXPECT_EQ(ParseDataFileDate(QStringLiteral("2016-05-04T10:11")), EncodeDate(2016, 5, 4)) << "16 characters: a date";
    // The closing Z makes this text 17 characters long, enough for the time to be read; without it
    // the time is dropped.
    EXPECT_EQ(ParseDataFileDate(QStringLiteral("2016-05-04T10:11Z")),
              EncodeDate(2016, 5, 4) + EncodeTime(10, 11, 0, 0));
    EXPECT_EQ(ParseDataFileDate(QStringLiteral("2016-05-04T10:11:12.345Z")),
              EncodeDate(2016, 5, 4) + EncodeTime(10, 11, 12, 345));
    // Letters in the place of the hour raise an error instead of being read as midnight, and so
    // does a date with the day in front.
    EXPECT_THROW(ParseDataFileDate(QStringLiteral("2016-05-04Tab:11:12Z")), EConvertError);
    EXPECT_THROW(ParseDataFileDate(QStringLiteral("04.05.2016")), EConvertError);
}

TEST_F(DataLoaderTest, SameNamedTablesMerge)
{
    // The first element of a name sets the spelling, the group and the widths; a later one with
    // the same name in other case adds rows and missing columns.
    const QString file = writeData(
        "<version>1</version>"
        "<point><name>Gamma</name><rowData><![CDATA[1\t10\r\n]]></rowData><columnWidth>50</columnWidth></point>"
        "<point><name>GAMMA</name><group>ignored</group><rowData><![CDATA[2\t20\r\n]]></rowData>"
        "<columnWidth>99</columnWidth><columnWidth>99</columnWidth></point>"
        "<percentage><name>Grain</name><colName>Sand</colName><colName>Clay</colName>"
        "<item><top>0</top><base>1</base><values>60</values><values>40</values></item></percentage>"
        "<percentage><name>grain</name><colName>clay</colName><colName>Silt</colName>"
        "<item><top>1</top><base>2</base><values>30</values><values>70</values><values>5</values></item>"
        "<item><top>2</top></item></percentage>");
    const std::unique_ptr<TQDDataModule> module = load(file);
    ASSERT_TRUE(module);
    ASSERT_EQ(module->Count(), 2);
    // The later group and both widths of 99 are ignored. The first element stored one width, so
    // the second column keeps the default of 80.
    EXPECT_EQ(tableDump(*module->Items(0)), "[Point Data] name='Gamma' group='' widths=50,80\n  R1|R10\n  R2|R20");
    // In the second element clay maps to column 1 and Silt to the new column 2, so 30 and 70 land
    // there and Sand stays empty. The surplus third value 5 has no column name and is dropped, and
    // the row read earlier gets an empty Silt cell.
    EXPECT_EQ(tableDump(*module->Items(1)), "[Percent] name='Grain' group='' widths=80,80\n  fields=Sand,Clay,Silt\n"
                                            "  R0|R1|R60|R40|E\n  R1|R2|E|R30|R70\n  R2|E|E|E|E");
}

TEST_F(DataLoaderTest, EditTextsAreWrittenByGroupAndOrderWithoutReorderingTheModule)
{
    TQDDataModule module;
    TBaseDataList *texts = module.AddNewList(QString(), QString(), qdText);
    // The entries mix group spellings, gaps and equal orders on purpose, and the names F0 to F6
    // record the order in which they were added.
    const struct {
        const char *group;
        int order;
    } entries[] = {{"Well", 1}, {"Site", 0}, {"well", 0}, {"Site", 100}, {"Site", 11}, {"Site", 10}, {"Site", 100}};
    int n = 0;
    for (const auto &entry : entries)
        texts->AddData(std::make_unique<TEditData>(QString::fromLatin1(entry.group), QStringLiteral("F%1").arg(n++),
                                                   QString(), entry.order));
    const std::string before = tableDump(*texts);
    const std::unique_ptr<TQDDataModule> loaded = roundTrip(module);
    EXPECT_EQ(tableDump(*texts), before) << "saving does not sort the table";
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Count(), 1);
    // Groups are sorted ignoring case, then entries by number, so 10 and 11 come before 100. F3
    // and F6 share 100 and keep the order they were added in. Orders come back as positions from
    // 0, and the second group takes its spelling from its first entry, well.
    EXPECT_EQ(tableDump(*loaded->Items(0)),
              "[Edit Text] name='' group='' widths=80,80\n"
              "  'Site'|'F1'|''|0\n  'Site'|'F5'|''|1\n  'Site'|'F4'|''|2\n  'Site'|'F3'|''|3\n  'Site'|'F6'|''|4\n"
              "  'well'|'F2'|''|0\n  'well'|'F0'|''|1");
    const QString text = fileText(path(QStringLiteral("roundtrip.ldat8")));
    // Each group is written as an element of its own, and loading joins them into the single table
    // counted above.
    EXPECT_EQ(text.count(QStringLiteral("<text>")), 2);
}

TEST_F(DataLoaderTest, RowCellsWithLineCharactersAndCDataEnds)
{
    TQDDataModule module;
    TBaseDataList *points = module.AddNewList(QStringLiteral("P"), QString(), qdPoint);
    // A tab or line end inside a cell would split the row, so each such character becomes a blank;
    // the CRLF therefore leaves two blanks between b and c.
    setCell(addPoint<TPointData>(points, "1").Value, "a\tb\r\nc");
    // The sequence ]]> would close the CDATA section early, so the writer has to break it up. The
    // next row puts two of them side by side to check that the pieces join again.
    setCell(addPoint<TPointData>(points, "2").Value, "x]]>y");
    setCell(addPoint<TPointData>(points, "3").Value, "]]>]]>");
    TBaseDataList *texts = module.AddNewList(QStringLiteral("T"), QString(), qdPointText);
    // Point texts do not go through row lines, so their tabs and line ends survive. The control
    // character is not allowed in XML 1.0 and comes back as a blank, which makes three blanks
    // before end.
    addPoint<TPointTextData>(texts, "1").Text = QStringLiteral("tab\there\r\nCRLF\rCR\nLF \x01 end");
    const std::unique_ptr<TQDDataModule> loaded = roundTrip(module);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(tableDump(*loaded->Items(0)),
              "[Point Data] name='P' group='' widths=80,80\n  R1|S'a b  c'\n  R2|S'x]]>y'\n  R3|S']]>]]>'");
    EXPECT_EQ(static_cast<TPointTextList *>(loaded->Items(1))->GetData(0)->Text,
              QStringLiteral("tab\there\r\nCRLF\rCR\nLF   end"));
}

// Cells whose text has blanks or control characters around it, in elements and
// at the ends of rows: what is saved reads back as the same cells and saves to
// the same file.
TEST_F(DataLoaderTest, CellsWithSurroundingBlanksAndControlsSaveAsTheyRead)
{
    // Control characters around a cell are dropped like blanks, so the top becomes 0.2 and a cell
    // with nothing else in it is empty. The literal is split after \x11 because the digits of 2.75
    // would otherwise be read as part of the escape.
    const QString file =
        writeData("<version>1</version>"
                  "<lithology><name>L</name><item><top>\x04.2</top><base> n/d\x01</base></item></lithology>"
                  "<interval><name>I</name><rowData><![CDATA[0\t1.5\t\x11"
                  "2.75\r\n15\t \x02wet \tx\x01\t\r\n"
                  "\x03\t4\t5]]></rowData></interval>");
    const std::unique_ptr<TQDDataModule> read = load(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(tableDump(*read->Items(0)),
              "[Lithology] name='L' group='' widths=80,80,80,80,80\n  R0.2|S'n/d'|''|''|''");
    EXPECT_EQ(tableDump(*read->Items(1)),
              "[Interval Data] name='I' group='' widths=80,80,80\n  R0|R1.5|R2.75\n  R15|S'wet'|S'x'\n  E|R4|R5");
    const QString first = path(QStringLiteral("first.ldat8"));
    SaveDataFile(first, read.get());
    const std::unique_ptr<TQDDataModule> again = load(first);
    ASSERT_TRUE(again);
    // Both modules come from files, so the plain dumps must agree; there is nothing left for a
    // save to tidy.
    EXPECT_EQ(moduleDump(*again), moduleDump(*read));
    const QString second = path(QStringLiteral("second.ldat8"));
    SaveDataFile(second, again.get());
    EXPECT_EQ(fileText(second), fileText(first));
}

TEST_F(DataLoaderTest, FilesAreTheSameInADecimalCommaFormat)
{
    const std::unique_ptr<TQDDataModule> module = makeAllKindsModule();
    SaveDataFile(path(QStringLiteral("invariant.ldat8")), module.get());
    {
        // Covers saving and loading, so both have to ignore the decimal comma of the surrounding
        // format. The scope ends with the block, before the files are compared.
        LocalFormatScope german(GermanFormatSettings());
        SaveDataFile(path(QStringLiteral("german.ldat8")), module.get());
        const std::unique_ptr<TQDDataModule> loaded = load(path(QStringLiteral("german.ldat8")));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(moduleDump(*loaded), moduleDump(*module, true));
    }
    EXPECT_EQ(fileText(path(QStringLiteral("german.ldat8"))), fileText(path(QStringLiteral("invariant.ldat8"))));
}

// Limits the size of files this process may write, for the scope's life.
class FileSizeLimit {
public:
    // The limit applies to the whole process, so the object should live no longer than the save
    // under test; output written by the test program itself would be cut off as well.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        rlimit limit = m_saved;
        // Just the soft limit is lowered. The hard limit stays, which allows the destructor to
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handler returns, so no write can meet the limit
        // while the default action, ending the process, is in force.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    sighandler_t m_oldHandler;
};

TEST_F(DataLoaderTest, FailedSaveLeavesTheOldFile)
{
    const QString missingFolder = path(QStringLiteral("no/such/folder/x.ldat8"));
    const std::unique_ptr<TQDDataModule> module = makeAllKindsModule();
    // Missing folders are not created; the save raises an error and leaves nothing at that path.
    EXPECT_THROW(SaveDataFile(missingFolder, module.get()), Exception);
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A save that fails half way (the disk is full, say).
    const QString folder = path(QStringLiteral("full"));
    // A folder of its own makes the listing at the end show exactly what this save left behind.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/bh.ldat8");
    TQDDataModule small;
    SaveDataFile(file, &small);
    const QString saved = fileText(file);
    TQDDataModule big;
    TBaseDataList *points = big.AddNewList(QStringLiteral("P"), QString(), qdPoint);
    // A row takes at least 10 bytes, so 200000 rows need more than 2 million bytes against a limit
    // of 65536. The failure thus comes after much has already been written.
    for (int i = 0; i < 200000; ++i)
        addPoint<TPointData>(points, "1234.5").Value.SetValue(i, fkReal);
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_THROW(SaveDataFile(file, &big), Exception);
    }
    // The old content can survive a failed write just if the new data goes elsewhere first and
    // replaces the file at the end.
    EXPECT_EQ(fileText(file), saved);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"bh.ldat8"})) << "no temporary file left behind";
}

TEST_F(DataLoaderTest, NoModuleIsReported)
{
    m_ui->reply(mrOk);
    const QString file = path(QStringLiteral("none.ldat8"));
    // A null module is answered with a message box; nothing is raised and no file is created.
    SaveDataFile(file, nullptr);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(m_ui->asked().size(), 1);
    const auto &request = std::get<MessageRequest>(m_ui->requests().back());
    EXPECT_EQ(request.caption, "No data");
    EXPECT_EQ(request.text, "The Quendal data is missing");
}

TEST_F(DataLoaderTest, TemplatesKeepTablesWithoutRows)
{
    const std::unique_ptr<TQDDataModule> module = makeAllKindsModule();
    const QString file = path(QStringLiteral("design.ldat8x"));
    // The depth range comes from the arguments, not from the module, whose coordinates are left
    // out and therefore load as 0.
    SaveDataTemplate(file, *module, 5, 250);
    const std::unique_ptr<TQDDataModule> loaded = load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->TopDepth, 5);
    EXPECT_EQ(loaded->BaseDepth, 250);
    EXPECT_EQ(loaded->Easting, 0);
    EXPECT_EQ(loaded->Collar, 0);
    // Dates count in days, so the tolerance of 1.0 / 24 is one hour.
    EXPECT_NEAR(loaded->LastModified, Now(), 1.0 / 24);
    // Edit texts and notes without entries leave no element.
    ASSERT_EQ(loaded->Count(), module->Count() - 2);
    for (const TBaseDataList *table : *loaded) {
        EXPECT_EQ(table->Count(), 0) << table->TableName.toStdString();
        // The source is looked up by name and kind together, so a table of another kind with the
        // same name cannot be taken for it.
        const TBaseDataList *source = module->FindDataList(table->TableName, TQDDataSet{table->TableType()});
        ASSERT_TRUE(source);
        EXPECT_EQ(table->GroupName, source->GroupName);
        EXPECT_EQ(table->Columns, source->Columns);
    }
    // Percentage column names belong to the table and not to its rows, so they survive when the
    // rows are left out.
    EXPECT_EQ(static_cast<TPercentDataList *>(loaded->FindDataList(QStringLiteral("Grain"), qdPercentage))->Fields,
              QStringList({"Gravel", "Sand", "Clay"}));
    EXPECT_TRUE(fileText(file).contains(QStringLiteral("<rowData><![CDATA[]]></rowData>")));
}

// Settings the data file depends on, set for one test and restored after.
class DataLoaderSettingsTest : public DataLoaderTest {
protected:
    void SetUp() override
    {
        DataLoaderTest::SetUp();
        // The braces fill the members in the order they are declared, so the list here and the
        // struct below have to change together.
        m_saved = {DNA().ProjectFolder, DNA().FileBackupLimit, DNA().StartDepth, DNA().EndDepth};
        DNA().ProjectFolder = m_dir.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        // The settings are global to the process. Without this, later tests would look for files
        // in a temporary folder that no longer exists.
        DNA().ProjectFolder = m_saved.projectFolder;
        DNA().FileBackupLimit = m_saved.backupLimit;
        DNA().StartDepth = m_saved.startDepth;
        DNA().EndDepth = m_saved.endDepth;
        DataLoaderTest::TearDown();
    }

private:
    struct {
        QString projectFolder;
        int backupLimit;
        double startDepth;
        double endDepth;
    } m_saved;
};

TEST_F(DataLoaderSettingsTest, BareNamesAreLookedUpInTheProjectFolder)
{
    TQDDataModule module;
    module.Easting = 7;
    SaveDataFile(path(QStringLiteral("bh1.ldat8")), &module);
    // The file was saved under its full path but is loaded by its bare name, so it can be found
    // just through the project folder. The module then carries the full path as its name.
    const std::unique_ptr<TQDDataModule> loaded = load(QStringLiteral("bh1.ldat8"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Easting, 7);
    EXPECT_EQ(loaded->Name, m_dir.path() + QStringLiteral("/bh1.ldat8"));

    m_ui->reply(mrOk);
    std::unique_ptr<TQDDataModule> missing;
    // The message names the full path that was tried, not the bare name passed in.
    EXPECT_FALSE(LoadDataFile(QStringLiteral("bh2.ldat8"), missing));
    EXPECT_EQ(std::get<MessageRequest>(m_ui->requests().back()).text,
              QStringLiteral("Unable to locate file \"%1/bh2.ldat8\".").arg(m_dir.path()));
}

TEST_F(DataLoaderSettingsTest, OverwrittenFilesAreBackedUpFirst)
{
    DNA().FileBackupLimit = 2;
    const QString file = path(QStringLiteral("bh.ldat8"));
    TQDDataModule module;
    // The first save finds nothing to keep; the three after it back up versions 1, 2 and 3. With a
    // limit of 2 the oldest, 001, is removed, while the numbering goes on.
    for (int version = 1; version <= 4; ++version) {
        module.Easting = version;
        SaveDataFile(file, &module);
    }
    const QDir backups(path(QStringLiteral("Backup")));
    EXPECT_EQ(backups.entryList(QDir::Files), QStringList({"bh~002.ldat8", "bh~003.ldat8"}));
    const std::unique_ptr<TQDDataModule> newest = load(backups.filePath(QStringLiteral("bh~003.ldat8")));
    ASSERT_TRUE(newest);
    // A backup holds the content from before the save that made it, so number 3 contains version 3
    // while the file itself contains version 4.
    EXPECT_EQ(newest->Easting, 3);
    EXPECT_EQ(load(file)->Easting, 4);
}

TEST_F(DataLoaderSettingsTest, PicturesInTheProjectFolderAreStoredByName)
{
    TQDDataModule module;
    TBaseDataList *pictures = module.AddNewList(QStringLiteral("P"), QString(), qdBitmap);
    // A picture inside the project folder loses its folder, so the project can be moved. One from
    // elsewhere keeps its path, and a bare name stays as it is.
    addInterval<TBitmapData>(pictures, "0", "1").Filename = m_dir.path() + QStringLiteral("/core.jpg");
    addInterval<TBitmapData>(pictures, "1", "2").Filename = QStringLiteral("/elsewhere/core.jpg");
    addInterval<TBitmapData>(pictures, "2", "3").Filename = QStringLiteral("plain.jpg");
    const std::unique_ptr<TQDDataModule> loaded = roundTrip(module);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(tableDump(*loaded->Items(0)), "[Bitmap] name='P' group='' widths=80,80,80,80,80\n  R0|R1|0|0|'core.jpg'\n"
                                            "  R1|R2|0|0|'/elsewhere/core.jpg'\n  R2|R3|0|0|'plain.jpg'");

    const QString windowsName = QStringLiteral("C:\\Wells\\core.jpg");
    // The folder differs in case and has no closing separator, yet C:\Wells\core.jpg must still be
    // seen as lying in it. Here the full path stands in the file, so the shortening is checked on
    // loading. TearDown restores the setting.
    DNA().ProjectFolder = QStringLiteral("c:\\wells");
    const std::unique_ptr<TQDDataModule> fromWindows =
        load(writeData("<version>1</version><bitmap><name>B</name><item><filename>" + windowsName.toUtf8() +
                       "</filename></item></bitmap>"));
    ASSERT_TRUE(fromWindows);
    EXPECT_EQ(static_cast<TBitmapDataList *>(fromWindows->Items(0))->GetData(0)->Filename, "core.jpg");
}

}  // namespace
