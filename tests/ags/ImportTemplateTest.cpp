/*
 * Checks that an import template survives being written as XML and read back, and that text or
 * files which hold no template raise errors. Templates are built from NewImportTemplate and
 * AddTable, or come from LoadImportTemplate for a file and ParseImportTemplate for a text.
 * Describe flattens a template into strings so that two can be compared, while ElementOutline
 * reads the written XML with Qt's own parser, so element order is judged apart from the template
 * reader. The fixture gives each test a temporary folder, and its helpers share one default file
 * name there, so a later write in a test replaces an earlier one.
 */
#include "ags/ImportTemplate.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Everything a template holds, one line per value, for comparing two of them.
QStringList Describe(const IXMLImportTemplateType &t)
{
    // The first line is present even for an empty template. Values outside this list, such as
    // mode, Column or KeyDelims, do not take part in the comparison, and tests that care about
    // them check them directly.
    QStringList lines{"ConnectionString=" + t.ConnectionString()};
    for (int i = 0; i < t.Table().Count(); ++i) {
        const IXMLTableType &table = t.Table().Items(i);
        lines << "Table " + table.TableName() + " -> " + table.HxTableName();
        for (int f = 0; f < table.Field().Count(); ++f)
            lines << "  " + table.Field().Items(f).HxField() + "=" + table.Field().Items(f).ImField();
    }
    return lines;
}

// The element names of an XML text in document order, each indented by its depth.
QStringList ElementOutline(const QByteArray &xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // The depth is used before it is raised, so the root has no indent and its children have
        // two spaces; the matching end element lowers it again.
        if (reader.isStartElement())
            names << QString(depth++ * 2, u' ') + reader.name().toString();
        else if (reader.isEndElement())
            --depth;
    }
    // The loop also ends when the reader meets an error, so without this check a broken text would
    // pass for a shorter outline.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return names;
}

// Appends one table to the template, with its fields in the order given. The fields are a list of
// pairs and not a map because one HxField may occur several times, as "Value" does for ISPT_NVAL
// and ISPT_REP.
void AddTable(IXMLImportTemplateType &t, const QString &group, const QString &hxTable,
              const QList<std::pair<QString, QString>> &fields)
{
    // Add returns a reference to the entry inside the template, so the setters below fill the
    // stored table and nothing has to be put back.
    IXMLTableType &table = t.Table().Add();
    table.SetTableName(group);
    table.SetHxTableName(hxTable);
    for (const auto &[hx, im] : fields) {
        IXMLFieldType &field = table.Field().Add();
        field.SetHxField(hx);
        field.SetImField(im);
    }
}

class ImportTemplateTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("ImportTemplate.xml")) const { return dir.filePath(name); }
    // Puts the text in the default file and returns its path, so the call can be passed straight
    // to LoadImportTemplate.
    QString write(const QByteArray &xml)
    {
        WriteTestFile(path(), xml);
        return path();
    }

    // GoogleTest builds a new fixture object for each test, so no file is carried from one test to
    // another; the folder is removed with the object.
    QTemporaryDir dir;
};

// ===========================================================================
// Round trip
// ===========================================================================
struct TemplateCase {
    // Names the failing case in the test output through SCOPED_TRACE.
    const char *name;
    std::function<void(IXMLImportTemplateType &)> fill;
};

TEST_F(ImportTemplateTest, SavedTemplatesReadBackAsTheyWere)
{
    const std::vector<TemplateCase> cases = {
        {"no tables", [](IXMLImportTemplateType &) {}},
        {"grouped kind with two Value fields",
         [](IXMLImportTemplateType &t) {
             t.SetConnectionString(QStringLiteral("/data/site 4/BH.ags"));
             AddTable(t, "ISPT", "Point Data",
                      {{"Borehole Reference", "LOCA_ID"},
                       {"Depth", "ISPT_TOP"},
                       {"Value", "ISPT_NVAL"},
                       {"Value", "ISPT_REP"}});
         }},
        {"location table with Edit Text lines, then another table",
         [](IXMLImportTemplateType &t) {
             // "Edit Text" occurs twice with different ImField values, so both lines and their
             // order have to survive, and the second table must not take over fields of the first.
             AddTable(t, "LOCA", "BH Info",
                      {{"Borehole Reference", "LOCA_ID"},
                       {"Easting", "LOCA_NATE"},
                       {"Edit Text", "LOCA_TYPE"},
                       {"Edit Text", "LOCA_STAT"}});
             AddTable(t, "GEOL", "Lithology", {{"Borehole Reference", "LOCA_ID"}, {"Top", "GEOL_TOP"}});
         }},
        {"unicode and markup characters",
         [](IXMLImportTemplateType &t) {
             t.SetConnectionString(QStringLiteral("\"C:\\Projekte\\Bohrlöcher 日本\\Übersicht.ags\""));
             // The markup characters have to be escaped on writing, and the blanks around "spaced"
             // must not be trimmed on reading.
             AddTable(t, "GEOL", "Lithology",
                      {{"Description", QStringLiteral("GEOL_DESC <&> 'x' \"y\" é")}, {"Top", "  spaced  "}});
         }},
        {"empty texts",
         [](IXMLImportTemplateType &t) {
             // A table and a field with empty texts must still count as present: Describe gives
             // "Table  -> " and "  =" here, which a template without tables lacks.
             AddTable(t, "", "", {{"", ""}});
         }},
    };
    for (const TemplateCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto written = NewImportTemplate();
        c.fill(*written);
        written->SaveToFile(path());
        const auto read = LoadImportTemplate(path());
        EXPECT_EQ(Describe(*read), Describe(*written));
        // The same template goes through memory as well, so the text functions are held to the
        // same result as the file functions.
        EXPECT_EQ(Describe(*ParseImportTemplate(ImportTemplateXml(*written))), Describe(*written));
    }
}

TEST_F(ImportTemplateTest, WritesOnlyTheImportsElementsInTheirOrder)
{
    auto t = NewImportTemplate();
    t->SetConnectionString(QStringLiteral("site.ags"));
    // Values the import never uses are not written.
    t->SetKeyDelims(QStringLiteral(";"));
    t->SetUTMZone(31);
    AddTable(*t, "LOCA", "BH Info", {{"Borehole Reference", "LOCA_ID"}});
    // Items(0) is the LOCA table just added, so these two values are set on a table that is saved.
    t->Table().Items(0).Setmode(QStringLiteral("x"));
    t->Table().Items(0).Column().Add(QStringLiteral("c"));
    AddTable(*t, "ISPT", "Point Data", {{"Depth", "ISPT_TOP"}, {"Value", "ISPT_NVAL"}});
    t->SaveToFile(path());
    const QByteArray xml = ReadTestFile(path());
    EXPECT_EQ(ElementOutline(xml),
              (QStringList{"ImportTemplate", "  ConnectionString", "  Table", "    TableName", "    HxTableName",
                           "    Field", "      HxField", "      ImField", "  Table", "    TableName", "    HxTableName",
                           "    Field", "      HxField", "      ImField", "    Field", "      HxField",
                           "      ImField"}));
    // The declaration names no encoding, which XML then takes as UTF-8.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\"?>")) << xml.left(60).toStdString();
    // ElementOutline collects element names and not attributes, so mode needs a check of its own.
    EXPECT_FALSE(xml.contains("mode="));
    // One element a line, children indented under their parent.
    EXPECT_GT(xml.count('\n'), 17);
    // TableName lies two levels below the root, hence two tabs; its text stands on the same line
    // as its tags, so no blanks are added to the value.
    EXPECT_TRUE(xml.contains("\n\t\t<TableName>LOCA</TableName>")) << xml.toStdString();
}

TEST_F(ImportTemplateTest, ATemplateWithoutTablesOrFileNameIsABareRoot)
{
    auto t = NewImportTemplate();
    // An empty ConnectionString is left out altogether, not written as an empty element.
    EXPECT_EQ(ElementOutline(ImportTemplateXml(*t)), QStringList{"ImportTemplate"});
}

// ===========================================================================
// Reading files written by others
// ===========================================================================
TEST_F(ImportTemplateTest, ChildrenAreFoundByNameInAnyOrderAndMissingOnesAreEmpty)
{
    const auto t = LoadImportTemplate(write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<ImportTemplate>
  <Table mode="m">
    <Field><ImField>GEOL_TOP</ImField><HxField>Top</HxField></Field>
    <HxTableName>Lithology</HxTableName>
    <ColName>n</ColName><ColValue>v</ColValue><Column>c1</Column><Column>c2</Column>
    <Field><HxField>Base</HxField></Field>
    <TableName>geol</TableName>
  </Table>
  <KeyDelims>;</KeyDelims><XYUnits>m</XYUnits><ZUnits>ft</ZUnits>
  <LCSLon>12.5</LCSLon><LCSLat>north</LCSLat><SPCZone>4</SPCZone><UTMZone/>
  <Unknown><Table><TableName>not mine</TableName></Table></Unknown>
  <Table/>
  <ConnectionString><![CDATA[C:\files\a&b.ags]]></ConnectionString>
</ImportTemplate>
)"));
    // The Table inside Unknown is not listed, since only direct children of the root count. The
    // bare Table element is listed with empty names, and the field without an ImField keeps its
    // place as "Base=".
    EXPECT_EQ(Describe(*t), (QStringList{"ConnectionString=C:\\files\\a&b.ags", "Table geol -> Lithology",
                                         "  Top=GEOL_TOP", "  Base=", "Table  -> "}));
    const IXMLTableType &table = t->Table().Items(0);
    EXPECT_EQ(table.mode(), "m");
    EXPECT_EQ(table.ColName(), "n");
    EXPECT_EQ(table.ColValue(), "v");
    ASSERT_EQ(table.Column().Count(), 2);
    EXPECT_EQ(table.Column().Items(1), "c2");
    EXPECT_EQ(t->KeyDelims(), ";");
    EXPECT_EQ(t->ZUnits(), "ft");
    EXPECT_EQ(t->LCSLon(), 12.5);
    EXPECT_EQ(t->LCSLat(), 0);  // not a number
    EXPECT_EQ(t->SPCZone(), 4);
    // An empty element reads as 0 just like a missing one, so the two cannot be told apart
    // afterwards.
    EXPECT_EQ(t->UTMZone(), 0);
    EXPECT_EQ(t->UTMDatum(), 0);  // missing
}

TEST_F(ImportTemplateTest, TableNamesKeepTheirLetterCase)
{
    const auto t = ParseImportTemplate("<ImportTemplate><Table><TableName>Geol</TableName>"
                                       "<HxTableName>Lithology</HxTableName></Table></ImportTemplate>");
    // Stops the test here if no table was read, because Items(0) below needs one.
    ASSERT_EQ(t->Table().Count(), 1);
    EXPECT_EQ(t->Table().Items(0).TableName(), "Geol");
}

// ===========================================================================
// Errors
// ===========================================================================
TEST_F(ImportTemplateTest, MalformedXmlRaisesTheParsersMessageWithItsLine)
{
    // Each text is paired with a part of the message it must raise. The third ends with elements
    // still open, so just "line " is expected, without a number.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"<ImportTemplate>\n<Table>\n<TableName>GEOL</Table>\n</ImportTemplate>", "line 3"},
        {"<ImportTemplate>\n  <Table mode=x/>\n</ImportTemplate>", "line 2"},
        {"<ImportTemplate>\n<Table>\n<Field>", "line "},
        {"", "no root element"},
        {"<?xml version=\"1.0\"?>\n<!-- nothing else -->", "no root element"},
    };
    for (const auto &[xml, where] : cases) {
        SCOPED_TRACE(xml.toStdString());
        // The handler for EImportTemplateRoot comes before the one for Exception, so a wrong-root
        // error cannot pass as a parser error.
        try {
            LoadImportTemplate(write(xml));
            ADD_FAILURE() << "no error raised";
        } catch (const EImportTemplateRoot &) {
            ADD_FAILURE() << "reported as a wrong root";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(where)) << error.what();
        }
    }
}

TEST_F(ImportTemplateTest, AnotherRootIsRefusedWithItsOwnMessage)
{
    // The roots differ by name, by letter case and by namespace prefix. The last has the local
    // name ImportTemplate, so comparing local names alone would let it through.
    for (const QByteArray &xml : {QByteArray("<Template><Table/></Template>"), QByteArray("<importtemplate/>"),
                                  QByteArray("<x:ImportTemplate xmlns:x=\"urn:a\"/>")}) {
        SCOPED_TRACE(xml.toStdString());
        try {
            LoadImportTemplate(write(xml));
            ADD_FAILURE() << "no error raised";
        } catch (const EImportTemplateRoot &error) {
            EXPECT_EQ(error.Message(), "The Template file is invalid (XML root should be \"ImportTemplate\".)");
        }
    }
}

TEST_F(ImportTemplateTest, MissingFilesAndUnwritableTargetsRaise)
{
    EXPECT_THROW(LoadImportTemplate(path("none.xml")), Exception);
    auto t = NewImportTemplate();
    AddTable(*t, "GEOL", "Lithology", {{"Top", "GEOL_TOP"}});
    EXPECT_THROW(t->SaveToFile(dir.filePath("no such folder/ImportTemplate.xml")), Exception);
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no such folder")));
}

TEST_F(ImportTemplateTest, SavingReplacesAnOlderFileWhole)
{
    // The old content is far longer than the new template, so a save that did not cut the file
    // would leave a tail of x behind.
    WriteTestFile(path(), QByteArray(10000, 'x'));
    auto t = NewImportTemplate();
    AddTable(*t, "GEOL", "Lithology", {{"Top", "GEOL_TOP"}});
    t->SaveToFile(path());
    EXPECT_EQ(Describe(*LoadImportTemplate(path())), Describe(*t));
    EXPECT_FALSE(ReadTestFile(path()).contains("xxx"));
    // No temporary or backup file may remain beside the saved one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ImportTemplate.xml"});
}

// ===========================================================================
// Hostile input: every text either reads or raises, quickly and without a crash
// ===========================================================================
TEST_F(ImportTemplateTest, HostileDocumentsReadOrRaiseWithoutHarm)
{
    // Deep enough that code calling itself once per level would be likely to run out of stack, in
    // reading or in freeing the result.
    const int deep = 200000;
    QByteArray nested = "<ImportTemplate>";
    for (int i = 0; i < deep; ++i)
        nested += "<Table>";
    for (int i = 0; i < deep; ++i)
        nested += "</Table>";
    nested += "</ImportTemplate>";

    // The declarations are opened and never closed, which puts the same depth on the parser's
    // DOCTYPE handling instead of its elements.
    QByteArray doctypeNesting = "<!DOCTYPE ImportTemplate [";
    for (int i = 0; i < deep; ++i)
        doctypeNesting += "<!";
    doctypeNesting += "]><ImportTemplate/>";

    // Each entity from b to f repeats the one before it 16 times, so full expansion of f would
    // give 16^5 = 1,048,576 copies of a. The entity ext names a file outside the document.
    const QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE ImportTemplate [\n"
                              "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                              "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                              "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                              "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                              "<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n]>\n"
                              "<ImportTemplate><ConnectionString>&f;&ext;</ConnectionString></ImportTemplate>";

    const QByteArray hugeText =
        "<ImportTemplate><Table><TableName>" + QByteArray(2'000'000, 'G') + "</TableName></Table></ImportTemplate>";

    QByteArray manyTables = "<ImportTemplate>";
    for (int i = 0; i < 20000; ++i)
        manyTables += "<Table><Field/></Table>";
    manyTables += "</ImportTemplate>";

    // The binary text is given its length of 10 because it contains zero bytes, at the first of
    // which a plain C string would end. In the references, 1114112 is 0x110000, one past the last
    // Unicode code point.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"deep nesting", nested},
        {"nested declarations", doctypeNesting},
        {"entity expansion", laughs},
        {"huge text", hugeText},
        {"many tables", manyTables},
        {"references", "<ImportTemplate><ConnectionString>&#0;&#xD800;&#1114112;&#65;&amp;"
                       "</ConnectionString></ImportTemplate>"},
        {"binary", QByteArray("\xFF\xFE<\0I\0\xFF\xFF\0\0", 10)},
        {"truncated", QByteArray("<ImportTemplate><Table><TableName>GE")},
    };
    for (const auto &[name, xml] : cases) {
        SCOPED_TRACE(name);
        try {
            // Raising is accepted for every case, so the checks below apply only when a template
            // comes back.
            const auto t = ParseImportTemplate(xml);
            // Nothing is expanded past its own text.
            EXPECT_LT(t->ConnectionString().size(), 1000);
            // The view compares the characters; == on two const char pointers would compare
            // addresses.
            if (QByteArrayView(name) == "huge text") {
                EXPECT_EQ(t->Table().Items(0).TableName().size(), 2'000'000);
            }
            if (QByteArrayView(name) == "many tables") {
                // If the text is read at all, every table must be there: a silently shortened list
                // does not pass.
                EXPECT_EQ(t->Table().Count(), 20000);
            }
        } catch (const Exception &) {
        }
    }
}

}  // namespace
