/*
 * Checks the plain-text listing of a data module character by character: the header lines, then
 * for each table an empty line, a type line, a title line and its items. The tests fill the
 * fixture's module and read lines either from DataModuleReport, which lists the whole module, or
 * from TableLines, which lists one table. The last two tests go through ShowDataModule, which
 * writes the listing to a file kept by a TListingFiles and opens it. The number and date formats
 * are settings outside the fixture, so it resets them before and after each test.
 */
#include "editor/DataListing.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Paths.h"
#include "shell/HXStrings.h"
#include "support/ScriptedHome.h"
#include "support/UrlCatcher.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Builds a header line as the report lays it out: the label filled with blanks to 17 characters,
// then a colon and a blank, so values start at the twentieth character. "Name" gets 13 blanks,
// "Collar Elevation" gets one.
QString Padded(const char *label, const QString &value)
{
    return QString::fromLatin1(label).leftJustified(17) + QStringLiteral(": ") + value;
}

class DataListing : public testing::Test {
protected:
    DataListing() { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    // The header test switches to a decimal comma. Without this reset, a later test in the same
    // run would start from those settings.
    ~DataListing() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }

    // The lines a table of the module adds after the nine header lines and the empty lines.
    QStringList TableLines(const TBaseDataList &table) const
    {
        // ShowClasses is indexed by the table's type, and the entry is called to get the object
        // that lists that kind. A wrong entry for a kind therefore shows up as wrong titles in the
        // tests below.
        return ShowClasses[table.TableType()]()->ShowData(table);
    }

    ScriptedHome home;
    TQDDataModule module;
};

// Sets the value from text, as a cell would be typed, so that Num("") can make the empty cell that
// the lithology and percentage tests need.
TFloatValue Num(const char *text)
{
    TFloatValue value;
    value.SetValue(QString::fromLatin1(text));
    return value;
}

TEST_F(DataListing, HeaderLinesOfAModuleWithoutTables)
{
    module.Name = QStringLiteral("MW-3");
    module.Easting = 1234.5;
    module.Northing = -20;
    module.Elevation = 101.25;
    module.Collar = 0;
    module.TopDepth = 0;
    module.BaseDepth = 45.5;
    // The date and the time of day add up to one stamp. Under the invariant settings 14:30 is
    // listed on the twelve-hour clock, as 2:30:00 PM.
    module.LastModified = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0);
    module.Comments = QStringLiteral("Drilled dry");
    // Text values and the date are filled to 40 characters, while numbers get two decimals and no
    // filling. The empty string at the end is the tenth line, which closes the header.
    const QStringList expected = {
        Padded("Name", QStringLiteral("MW-3").leftJustified(40)),
        Padded("Easting", QStringLiteral("1234.50")),
        Padded("Northing", QStringLiteral("-20.00")),
        Padded("Elevation", QStringLiteral("101.25")),
        Padded("Collar Elevation", QStringLiteral("0.00")),
        Padded("Start Depth", QStringLiteral("0.00")),
        Padded("End Depth", QStringLiteral("45.50")),
        Padded("Modified", QStringLiteral("3/5/2024 2:30:00 PM").leftJustified(40)),
        Padded("Comments", QStringLiteral("Drilled dry").leftJustified(40)),
        QString(),
    };
    EXPECT_EQ(DataModuleReport(module), expected);

    // The user's decimal separator, and a midnight stamp without its time.
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    // The thousand separator is set as well, yet 1234.5 is expected as "1234,50": the listing
    // follows the user's decimal sign but does not group digits.
    comma.ThousandSeparator = u'.';
    comma.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    comma.DateSeparator = u'.';
    SetLocalFormatSettings(comma);
    module.LastModified = EncodeDate(2024, 3, 5);
    const QStringList local = DataModuleReport(module);
    EXPECT_EQ(local[1], Padded("Easting", QStringLiteral("1234,50")));
    EXPECT_EQ(local[7], Padded("Modified", QStringLiteral("05.03.2024").leftJustified(40)));
}

TEST_F(DataListing, TitleLineOfEveryKind)
{
    struct Case {
        TQDData kind;
        const char *titles;
    };
    // Trailing blanks in the titles count, because the lines are compared whole. They show which
    // kinds fill their last column and which leave it at its natural length.
    const Case cases[] = {
        {qdNote, " row Group           Entity             Value                                   "},
        {qdText, " row Group           Entity             Value                                   "},
        {qdPoint, " row      Depth    Value"},
        {qdInterval, " row        Top       Base    Value"},
        {qdTmInterval, " row        Top       Base Sample Date    Value"},
        {qdLithology, " row        Top       Base Lithology              Contact         Description"},
        {qdWaterLevel, " row        Top       Base Aquifer Name       Sample Date    "},
        {qdWellConstruction,
         " row        Top       Base  Inner Dia  Outer Dia Material               Offset Description"},
        {qdSymbol, " row        Top       Base     Size Symbol                        "},
        {qdPtSymbol, " row      Depth Description                        Symbol"},
        {qdPercentage, " row        Top       Base"},
        {qdOrientation, " row      Depth            Azimuth                Dip"},
        {qdScales, " row        Top       Base          Min Value          Max Value"},
        {qdTadpole, " row      Depth    Azimuth        Dip   Color    Value"},
        {qdFracture, " row      Depth    Azimuth        Dip   Color Aperture   Radius"},
        {qdFill, " row        Top       Base Fill              "},
        {qdHorzLine, " row       Left      Right Line"},
        {qdBitmap, " row        Top       Base   Header   Footer Filename"},
        {qdPointText, " row      Depth Value             "},
        {qdInterbed, " row        Top       Base Lithology         "},
        {qdIntervalText, " row        Top       Base Value             "},
        {qdVerticalText, " row        Top       Base Value             "},
    };
    // The table has 22 rows, one fewer than QDDataCount. A new kind that raises the count stops
    // the test here until it gets a row of its own.
    ASSERT_EQ(std::size(cases), size_t(QDDataCount - 1));
    for (const Case &c : cases) {
        // The group name is left empty, so the expected type line has no "Group Name" part. The
        // kind's number in the table name keeps the names distinct within the module.
        TBaseDataList *table = module.AddNewList(QStringLiteral("T%1").arg(int(c.kind)), QString(), c.kind);
        const QStringList lines = TableLines(*table);
        const QString header =
            QStringLiteral("Type: %1 -- Table Name: \"%2\"").arg(DataTypeName(c.kind), table->TableName);
        // Stops before first() and last(), which must not be called on an empty list.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), header) << DataTypeNames[c.kind];
        EXPECT_EQ(lines.last(), QString::fromLatin1(c.titles)) << DataTypeNames[c.kind];
        // An empty table: its header line, the group line of the grouped text kinds, its titles.
        const bool groupLine = c.kind == qdIntervalText || c.kind == qdVerticalText;
        EXPECT_EQ(lines.size(), groupLine ? 3 : 2) << DataTypeNames[c.kind];
    }
}

TEST_F(DataListing, ItemLinesOfTheFamilies)
{
    auto *lith = module.AddNewList(QStringLiteral("Geology"), QString(), qdLithology);
    auto lithItem = std::make_unique<TLithologyData>();
    lithItem->Top = Num("0");
    lithItem->Base = Num("2.5");
    lithItem->Key = QStringLiteral("Sand");
    lithItem->Contact = QStringLiteral("Sharp");
    lithItem->Description = QStringLiteral("Fine brown sand, some silt");
    // The item is moved into the table, so its fields have to be filled in before this line;
    // lithItem is null afterwards.
    lith->AddData(std::move(lithItem));
    auto emptyLith = std::make_unique<TLithologyData>();
    emptyLith->Top = Num("2.5");
    emptyLith->Base = Num("");  // an empty cell keeps its column's width
    lith->AddData(std::move(emptyLith));
    // Top and Base take 11 characters each, Lithology 22 and Contact 15, with a blank between
    // them. In the second row the missing Base is 11 blanks, and the empty name and contact still
    // fill their columns.
    EXPECT_EQ(TableLines(*lith),
              (QStringList{
                  QStringLiteral("Type: Lithology -- Table Name: \"Geology\""),
                  QStringLiteral(" row        Top       Base Lithology              Contact         Description"),
                  QStringLiteral(
                      "  1.          0        2.5 Sand                   Sharp           Fine brown sand, some silt"),
                  QStringLiteral("  2.        2.5            ") + QString().leftJustified(22) + u' ' +
                      QString().leftJustified(15) + u' ',
              }));

    auto *text = module.AddNewList(QStringLiteral("Notes"), QStringLiteral("Field"), qdIntervalText);
    auto textItem = std::make_unique<TIntervalTextData>();
    textItem->Top = Num("1.25");
    textItem->Base = Num("3");
    textItem->Text = QStringLiteral("A text longer than the eighteen characters");
    text->AddData(std::move(textItem));
    // The value column is 18 characters wide, but the text of 42 characters runs on uncut. The
    // group name appears twice, in the type line and on a line of its own.
    EXPECT_EQ(TableLines(*text),
              (QStringList{
                  QStringLiteral("Type: Interval Text -- Table Name: \"Notes\", Group Name: \"Field\""),
                  QStringLiteral("group: Field"),
                  QStringLiteral(" row        Top       Base Value             "),
                  QStringLiteral("  1.       1.25          3 A text longer than the eighteen characters"),
              }));

    auto *fill = module.AddNewList(QStringLiteral("Fill"), QStringLiteral("G"), qdFill);
    auto fillItem = std::make_unique<TFillData>();
    fillItem->Top = Num("4");
    fillItem->Base = Num("6");
    fillItem->Key = QStringLiteral("Grout");
    fill->AddData(std::move(fillItem));
    // A fill table names its group in the type line too, but gets no separate group line. "Grout"
    // is filled to the 18 characters of its column.
    EXPECT_EQ(TableLines(*fill), (QStringList{
                                     QStringLiteral("Type: Fill Bar -- Table Name: \"Fill\", Group Name: \"G\""),
                                     QStringLiteral(" row        Top       Base Fill              "),
                                     QStringLiteral("  1.          4          6 Grout             "),
                                 }));

    auto *tadpoles = module.AddNewList(QStringLiteral("Dips"), QString(), qdFracture);
    auto fracture = std::make_unique<TFractureData>();
    fracture->Depth = Num("12.5");
    fracture->Azimuth = Num("270");
    fracture->Dip = Num("35");
    // The colour is listed as a dollar sign and six hexadecimal digits, so 0xFF becomes $0000FF.
    fracture->Color = 0xFF;
    fracture->Aperture() = Num("0.2");
    fracture->Radius = Num("1.5");
    tadpoles->AddData(std::move(fracture));
    EXPECT_EQ(TableLines(*tadpoles).last(),
              QStringLiteral("  1.       12.5        270         35 $0000FF      0.2      1.5"));

    auto *bitmap = module.AddNewList(QStringLiteral("Scan"), QString(), qdBitmap);
    auto picture = std::make_unique<TBitmapData>();
    picture->Top = Num("0");
    picture->Base = Num("30");
    picture->HeaderPixels = 120;
    // A negative pixel count is listed as it stands, neither blanked nor turned into zero.
    picture->FooterPixels = -1;
    picture->Filename = QStringLiteral("/data/scan one.png");
    bitmap->AddData(std::move(picture));
    EXPECT_EQ(TableLines(*bitmap).last(),
              QStringLiteral("  1.          0         30      120       -1 /data/scan one.png"));

    auto *entities = module.AddNewList(QString(), QString(), qdText);
    // The first three arguments land in the Group, Entity and Value columns in that order, and the
    // value is filled to 40 characters.
    entities->AddData(std::make_unique<TEditData>(QStringLiteral("Site"), QStringLiteral("Driller"),
                                                  QStringLiteral("Hale & Sons"), 0));
    EXPECT_EQ(TableLines(*entities).last(), QStringLiteral("  1. Site            Driller            ") +
                                                QStringLiteral("Hale & Sons").leftJustified(40));

    auto *symbols = module.AddNewList(QStringLiteral("Marks"), QString(), qdPtSymbol);
    auto mark = std::make_unique<TPtSymbolData>();
    mark->Depth = Num("7");
    mark->Text = QStringLiteral("Water strike");
    mark->Symbol.SetNumber(22);
    // Here the colour is listed in decimal, after the symbol's number and a slash: 22 and 255 give
    // "22/255". The fracture table above lists its colour in hexadecimal.
    mark->Symbol.SetColor(255);
    symbols->AddData(std::move(mark));
    EXPECT_EQ(TableLines(*symbols).last(), QStringLiteral("  1.          7 Water strike                       22/255"));
}

TEST_F(DataListing, PercentageColumnsFollowTheTable)
{
    // The cast relies on AddNewList making a TPercentDataList for this kind. It is needed to reach
    // AddCol and the Values of an item.
    auto *table = static_cast<TPercentDataList *>(module.AddNewList(QStringLiteral("Grain"), QString(), qdPercentage));
    auto bare = std::make_unique<TPercentData>();
    bare->Top = Num("1");
    bare->Base = Num("2");
    table->AddData(std::move(bare));
    EXPECT_EQ(TableLines(*table), (QStringList{QStringLiteral("Type: Percent -- Table Name: \"Grain\""),
                                               QStringLiteral(" row        Top       Base"),
                                               QStringLiteral("  1.          1          2")}));

    // The columns are added while the table already holds an item, whose Values are then written
    // by column index. The titles must follow the table's present columns.
    table->AddCol(QStringLiteral("Sand"));
    table->AddCol(QStringLiteral("Clay"));
    table->GetData(0)->Values[0] = Num("60");
    table->GetData(0)->Values[1] = Num("");
    // Each percentage column takes 19 characters, aligned to the right. The empty Clay cell is 19
    // blanks, so the row stays as long as the title line.
    EXPECT_EQ(TableLines(*table).mid(1),
              (QStringList{QStringLiteral(" row        Top       Base               Sand               Clay"),
                           QStringLiteral("  1.          1          2                 60                   ")}));
}

TEST_F(DataListing, ModuleListsTablesInOrderAfterAnEmptyLine)
{
    module.AddNewList(QStringLiteral("A"), QString(), qdPoint);
    module.AddNewList(QStringLiteral("B"), QString(), qdScales);
    const QStringList lines = DataModuleReport(module);
    // Ten header lines, then three for each empty table: an empty line, the type line and the
    // titles. Table A takes indexes 10 to 12 and table B 13 to 15.
    ASSERT_EQ(lines.size(), 10 + 3 + 3);
    EXPECT_EQ(lines.mid(9, 4),
              (QStringList{QString(), QString(), QStringLiteral("Type: Point Data -- Table Name: \"A\""),
                           QStringLiteral(" row      Depth    Value")}));
    EXPECT_EQ(lines[13], QString());
    EXPECT_EQ(lines[14], QStringLiteral("Type: Scale Table -- Table Name: \"B\""));
}

TEST_F(DataListing, ListingFileLivesAsLongAsItsOwner)
{
    // Collects the file addresses that the listing opens, so the test can count them and compare
    // them with the file on disk.
    UrlCatcher opened({QStringLiteral("file")});
    module.Name = QStringLiteral("GB-12");
    QString first;
    QString second;
    {
        // The block ends the life of the page while the two paths, declared outside it, can still
        // be checked afterwards.
        TListingFiles page;
        ShowDataModule(&module, page);
        first = page.CurrentFile();
        ASSERT_TRUE(QFile::exists(first));
        EXPECT_TRUE(first.endsWith(QStringLiteral(".txt")));
        EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(TempFolder()).absoluteFilePath());
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(opened.urls[0].toLocalFile(), QFileInfo(first).absoluteFilePath());
        QFile file(first);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("Name             : GB-12"));
        // The file is read without text conversion, so line ends stay as two bytes. The header's
        // last line is empty, which gives two line ends in a row, and ten lines give ten of them.
        EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
        EXPECT_EQ(bytes.count("\r\n"), 10);

        // A second listing of the page goes to a new file and replaces the first.
        ShowDataModule(&module, page);
        second = page.CurrentFile();
        EXPECT_NE(second, first);
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_TRUE(QFile::exists(second));
        EXPECT_EQ(opened.urls.size(), 2);
    }
    // The page closed: its listing goes with it.
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(DataListing, MissingModuleShowsTheErrorBoxOnly)
{
    UrlCatcher opened({QStringLiteral("file")});
    // The answer is queued before the call, because the error box is shown while ShowDataModule
    // runs.
    home.ui.reply(mrOk);
    TListingFiles page;
    ShowDataModule(nullptr, page);
    EXPECT_EQ(home.ui.messages(), QStringList{QStringLiteral("The Quendal data is missing")});
    // With no module the command stops after the message: no file becomes current and nothing is
    // opened.
    EXPECT_TRUE(page.CurrentFile().isEmpty());
    EXPECT_TRUE(opened.urls.isEmpty());
}

}  // namespace
