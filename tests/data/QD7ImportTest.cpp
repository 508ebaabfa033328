/*
 * Checks how TQD7Import turns a text file of keyword blocks into the lists of a TQDDataModule. The
 * fixture writes the given lines to a temporary file, runs BuildDataLists on it and dumps a
 * resulting table as one string, so a single comparison covers its name, group, widths and rows.
 * In these dumps R stands before a number, E marks an empty value and S a text kept in a number's
 * place. The fixture's module keeps what earlier imports of the same test put into it, so tests
 * that need independent imports make a module of their own.
 */
#include "data/QD7Import.h"

#include "data/DataFixtures.h"
#include "support/ScriptedUiServices.h"
#include "platform/UiServices.h"
#include "shell/ErrorUnit.h"
#include "shell/LocalFormatScope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace datatest;

namespace {

// GoogleTest builds a new fixture for each test, so the directory, the file counter and the module
// start fresh every time.
class QD7ImportTest : public ::testing::Test {
protected:
    // Writes the text as UTF-8, or the encoded bytes as they are when there are some; the text is
    // then ignored. The file is closed, and so flushed, when the local QFile goes out of scope,
    // before the caller opens the returned path.
    QString writeDat(const QString &text, const QByteArray &encoded = QByteArray())
    {
        // The counter gives every file of a test its own name, so a second import does not
        // overwrite the first one's file.
        const QString file = m_dir.filePath(QStringLiteral("old%1.dat").arg(++m_files));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(encoded.isEmpty() ? text.toUtf8() : encoded);
        return file;
    }

    // Imports the lines (joined with CR LF) into m_module.
    void import(const QStringList &lines)
    {
        TQD7Import importer(&m_module);
        // A fatal assertion in a helper leaves only the helper: after a failed import the calling
        // test goes on and compares an incomplete module.
        ASSERT_TRUE(importer.BuildDataLists(writeDat(lines.join(QStringLiteral("\r\n")))));
    }

    // Returns the message of the Exception that the import throws. The result of BuildDataLists is
    // not looked at, so a plain refusal by false also gives "no error". The import goes into
    // m_module, where lists read before the error can stay for the next call.
    std::string importError(const QStringList &lines)
    {
        TQD7Import importer(&m_module);
        try {
            importer.BuildDataLists(writeDat(lines.join(QStringLiteral("\r\n"))));
        } catch (const Exception &error) {
            return error.Message().toStdString();
        }
        return "no error";
    }

    // A table that is not found gives "missing", so the comparison fails with a readable text and
    // no null pointer is followed. The edit and note lists have no name of their own and are
    // looked up by an empty name and their kind.
    std::string table(const QString &name, TQDDataSet kinds) const
    {
        const TBaseDataList *found = m_module.FindDataList(name, kinds);
        return found ? tableDump(*found) : "missing";
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    TQDDataModule m_module;
};

TEST_F(QD7ImportTest, EveryBlockKind)
{
    // Holds until the end of the test, so that reading 512,000 or 4.2 does not depend on the
    // regional settings of the machine.
    LocalFormatScope invariant(TFormatSettings::Invariant());
    import({
        QStringLiteral(":Imported from the field book"),
        QStringLiteral(":Last Modified - 3/7/2009"),
        QStringLiteral("SETUP: 0\t150\t512,000\t4500000\t102.5"),
        QStringLiteral("GROUP: Location"),
        QStringLiteral("EDIT-TEXT: Site"),
        QStringLiteral("North field"),
        QStringLiteral("EDIT-TEXT: Empty"),
        QString(),
        QStringLiteral("<COL_WIDTH> 120\t200\t"),
        QStringLiteral("NOTE-TEXT: Remark"),
        QStringLiteral("Core <lost> here/*second line^ tail  "),
        QStringLiteral("GROUP-END: "),
        QStringLiteral("<COL_WIDTH> 130\t210\t"),
        QStringLiteral("LITH: Lithology"),
        QStringLiteral("0\t4.2\tSAND^DASH/2/255/1.20"),
        QStringLiteral("4.2\t10\tCLAY"),
        QStringLiteral("grey clay"),
        QStringLiteral(":a comment inside a description"),
        QStringLiteral("with silt^DOT/1/0/0.00"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("<COL_WIDTH> 50\t50\t90\t"),
        QStringLiteral("INTERBED: Beds"),
        QStringLiteral("Row: 2\t3\tLIMESTONE"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("BITMAP: Photos"),
        QStringLiteral("0\t5\tcore box 1.jpg"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("FILLBAR: Fill"),
        QStringLiteral("key: 0\t10\tBack:fill"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("HORZ-LINE: Lines"),
        QStringLiteral("12\t14\tDOT/1/0/0.00"),
        QStringLiteral("20\t20\t"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("ORIENTATION: Dips"),
        QStringLiteral("30\t270\t15.5"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("<COL_WIDTH> 40\t41\t42"),
        QStringLiteral("SCALE-TABLE\tScale"),
        QStringLiteral("0\t50\t0\t150"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("SYMBOL-COLUMN: Symbols"),
        QStringLiteral("5\t21\\255\t1.5\t6"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("TADPOLE: Tadpoles"),
        QStringLiteral("40\t45\t12\t255\t3"),
        QStringLiteral("41\t46\t13\tred\t"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("TEXT-COLUMN: Shows"),
        QStringLiteral("8\tGas show continues"),
        QStringLiteral("   on the next line ^"),
        QStringLiteral("9\tOil^"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("VERT-TEXT: Formations"),
        QStringLiteral("0\t100\tOslo <Formation>"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("WELL-COLUMN: Well"),
        QStringLiteral("0\t20\t4.5\t4\tPVC\t0\tCasing <pvc>/*screw joints"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("PERCENT: Grain"),
        QStringLiteral("\"Gravel\"\t\"Sand\"\t\"Clay\""),
        QStringLiteral("0\t2\t10\t60\tn/a"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("CURVE: Gamma"),
        QStringLiteral("10.5\t85.25"),
        QStringLiteral("11\t86"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("<COL_WIDTH> 60\t70"),
        QStringLiteral("MULTICURVE: ignored"),
        QStringLiteral("\"A\"\t\"B\"\t\"C\""),
        QStringLiteral("1\t10\tx\t100"),
        QStringLiteral("2\t20\ty\t200"),
        QStringLiteral("3\t30\t7\t300"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("HISTOGRAM: Moisture"),
        QStringLiteral("0\t1.5\t12"),
        QStringLiteral("1.5\t3\twet"),
        QStringLiteral("END-DATA:"),
        QStringLiteral("UNKNOWN: passed over"),
    });
    // The cells of SETUP: are, in order, top depth, base depth, easting, northing and collar.
    EXPECT_EQ(m_module.TopDepth, 0);
    EXPECT_EQ(m_module.BaseDepth, 150);
    EXPECT_EQ(m_module.Easting, 512000);
    EXPECT_EQ(m_module.Northing, 4500000);
    EXPECT_EQ(m_module.Collar, 102.5);
    // The file has no cell for the elevation; it takes the collar's 102.5.
    EXPECT_EQ(m_module.Elevation, 102.5);
    // The month comes first: 3/7/2009 is 7 March.
    EXPECT_EQ(m_module.LastModified, EncodeDate(2009, 3, 7));
    // The comment line inside the lithology description ends up here and not in the description,
    // while the Last Modified line sets the date and leaves no text.
    EXPECT_EQ(m_module.Comments.toStdString(), "Imported from the field book<br>a comment inside a description<br>");

    // An edit takes the one line after its keyword as its text, even a blank one, which is why
    // Empty has ''. The last number counts the texts from 0.
    EXPECT_EQ(table(QString(), {qdText}), "[Edit Text] name='' group='' widths=120,200\n"
                                          "  'Location'|'Site'|'North field'|0\n  'Location'|'Empty'|''|1");
    EXPECT_EQ(table(QString(), {qdNote}), "[Edit Note] name='' group='' widths=130,210\n"
                                          "  'Location'|'Remark'|'Core &lt;lost&gt; here<br>second line tail'|0");
    // A <COL_WIDTH> line belongs to the block before it: 50, 50, 90 stand after this block's
    // END-DATA: and are its widths, while Beds, which follows them, has none. The SAND row carries
    // its ^ itself and so has no description. CLAY has none, so the following lines are joined
    // with a blank up to the ^, and what stands behind the mark is the row's line style.
    EXPECT_EQ(table(QStringLiteral("Lithology"), {qdLithology}),
              "[Lithology] name='Lithology' group='' widths=50,50,90\n"
              "  R0|R4.2|'SAND'|'DASH/2/255/1.20'|''\n"
              "  R4.2|R10|'CLAY'|'DOT/1/0/0.00'|'grey clay with silt'");
    EXPECT_EQ(table(QStringLiteral("Beds"), {qdInterbed}),
              "[Interbed] name='Beds' group='' widths=\n  R2|R3|'LIMESTONE'");
    EXPECT_EQ(table(QStringLiteral("Photos"), {qdBitmap}),
              "[Bitmap] name='Photos' group='' widths=\n  R0|R5|0|0|'core box 1.jpg'");
    // The label "key:" in front of the first number is dropped, but the colon in a later cell,
    // Back:fill, stays. The table's group is its own name.
    EXPECT_EQ(table(QStringLiteral("Fill"), {qdFill}),
              "[Fill Bar] name='Fill' group='Fill' widths=\n  R0|R10|'Back:fill'");
    EXPECT_EQ(table(QStringLiteral("Lines"), {qdHorzLine}),
              "[Horizontal Line] name='Lines' group='' widths=\n  R12|R14|'DOT/1/0/0.00'\n  R20|R20|''");
    EXPECT_EQ(table(QStringLiteral("Dips"), {qdOrientation}),
              "[Orientation] name='Dips' group='' widths=40,41,42\n  R30|R270|R15.5");
    // The keyword here is ended by a tab and not by a colon.
    EXPECT_EQ(table(QStringLiteral("Scale"), {qdScales}),
              "[Scale Table] name='Scale' group='' widths=\n  R0|R50|R0|R150");
    // The second depth is the last cell of the row, so 5, 21\255, 1.5, 6 gives the depths 5 and 6.
    // The backslash, doubled only in the C++ literal, becomes a slash.
    EXPECT_EQ(table(QStringLiteral("Symbols"), {qdSymbol}),
              "[Symbol] name='Symbols' group='' widths=\n  R5|R6|'21/255'|R1.5");
    // A colour that is no number, "red", reads as 0, and the missing last cell of that row becomes
    // an empty value.
    EXPECT_EQ(table(QStringLiteral("Tadpoles"), {qdTadpole}),
              "[Tadpole] name='Tadpoles' group='' widths=\n  R40|R45|R12|255|R3\n  R41|R46|R13|0|E");
    EXPECT_EQ(table(QStringLiteral("Shows"), {qdPointText}),
              "[Point Text] name='Shows' group='Shows' widths=\n  R8|'Gas show continueson the next line'\n  R9|'Oil'");
    // Angle brackets stay as they are here, unlike those of notes and well descriptions, which
    // become formatted text.
    EXPECT_EQ(table(QStringLiteral("Formations"), {qdVerticalText}),
              "[Vertical Text] name='Formations' group='' widths=\n  R0|R100|'Oslo <Formation>'");
    // The third and fourth cells change places: 4.5 and 4 in the file are 4 and 4.5 in the table.
    EXPECT_EQ(
        table(QStringLiteral("Well"), {qdWellConstruction}),
        "[Construction] name='Well' group='' widths=\n  R0|R20|R4|R4.5|'PVC'|R0|'Casing &lt;pvc&gt;<br>screw joints'");
    // A remark in a percentage cell is kept as text, where a curve would have to become a text
    // table or lose it.
    EXPECT_EQ(table(QStringLiteral("Grain"), {qdPercentage}),
              "[Percent] name='Grain' group='' widths=\n  fields=Gravel,Sand,Clay\n  R0|R2|R10|R60|S'n/a'");
    // Only the second of the widths 60 and 70 is taken over; the depth column keeps 80.
    EXPECT_EQ(table(QStringLiteral("Gamma"), {qdPoint}),
              "[Point Data] name='Gamma' group='Gamma' widths=80,70\n  R10.5|R85.25\n  R11|R86");
    // Every column of a MULTICURVE: block becomes a table named by its heading, and the name
    // behind the keyword is not used. The curves share the group A-C, made of the first and the
    // last heading.
    EXPECT_EQ(table(QStringLiteral("A"), {qdPoint}),
              "[Point Data] name='A' group='A-C' widths=80,80\n  R1|R10\n  R2|R20\n  R3|R30");
    // Two of the three cells are words, so this column becomes a text table, with its own name as
    // its group. The 7 is kept as a text.
    EXPECT_EQ(table(QStringLiteral("B"), {qdPointText}),
              "[Point Text] name='B' group='B' widths=80,80\n  R1|'x'\n  R2|'y'\n  R3|'7'");
    EXPECT_EQ(table(QStringLiteral("C"), {qdPoint}),
              "[Point Data] name='C' group='A-C' widths=80,80\n  R1|R100\n  R2|R200\n  R3|R300");
    EXPECT_EQ(table(QStringLiteral("Moisture"), {qdIntervalText}),
              "[Interval Text] name='Moisture' group='Moisture' widths=80,80,80\n  R0|R1.5|'12'\n  R1.5|R3|'wet'")
        << "as many texts as numbers: the column is text";
}

// A top depth below the base, here 100 to 0, makes the importer negate depths so that they
// increase downwards again: the range becomes -100 to 0 and the curve's 10 and 20 become -10 and
// -20. The lithology's two depths are negated as well, whereas the horizontal line keeps both its
// 12 and its 14.
TEST_F(QD7ImportTest, ReversedDepthsNegateEveryDepthButLineEnds)
{
    import({QStringLiteral("SETUP: 100\t0"), QStringLiteral("CURVE: G"), QStringLiteral("10\t1"),
            QStringLiteral("20\t2"), QStringLiteral("END-DATA:"), QStringLiteral("HORZ-LINE: L"),
            QStringLiteral("12\t14\t"), QStringLiteral("END-DATA:"), QStringLiteral("LITH: Lith"),
            QStringLiteral("5\t6\tSAND^"), QStringLiteral("END-DATA:")});
    EXPECT_EQ(m_module.TopDepth, -100);
    EXPECT_EQ(m_module.BaseDepth, 0);
    EXPECT_EQ(table(QStringLiteral("G"), {qdPoint}),
              "[Point Data] name='G' group='G' widths=80,80\n  R-10|R1\n  R-20|R2");
    EXPECT_EQ(table(QStringLiteral("L"), {qdHorzLine}), "[Horizontal Line] name='L' group='' widths=\n  R12|R14|''");
    EXPECT_EQ(table(QStringLiteral("Lith"), {qdLithology}),
              "[Lithology] name='Lith' group='' widths=\n  R-5|R-6|'SAND'|''|''");
}

// With only a top depth in SETUP:, the base depth is 100 and the collar 0. Without a GROUP: line,
// notes go into the group N-TEXT and edits into E-TEXT.
TEST_F(QD7ImportTest, SetupDefaultsAndGroupsBeforeAnyGroupLine)
{
    import({QStringLiteral("SETUP: 5"), QStringLiteral("NOTE-TEXT: N"), QStringLiteral("note^"),
            QStringLiteral("EDIT-TEXT: E"), QStringLiteral("edit")});
    EXPECT_EQ(m_module.TopDepth, 5);
    EXPECT_EQ(m_module.BaseDepth, 100);
    EXPECT_EQ(m_module.Collar, 0);
    EXPECT_EQ(table(QString(), {qdNote}), "[Edit Note] name='' group='' widths=\n  'N-TEXT'|'N'|'note'|0");
    EXPECT_EQ(table(QString(), {qdText}), "[Edit Text] name='' group='' widths=\n  'E-TEXT'|'E'|'edit'|0");
}

// A column of numbers with a few remarks stays a curve, however short: the
// remarks become empty values and the import's warning names each one with its
// line. A column of mostly words stays text and loses nothing.
TEST_F(QD7ImportTest, ShortCurvesWithRemarksStayCurves)
{
    // In these cases a column stays numeric when its numbers outnumber its texts, and empty cells
    // do not count as texts. With 5, "lost core", an empty cell and 8 there are two numbers
    // against one text, which gives a curve; 4 against "dry" is a tie and gives a text table.
    struct Case {
        const char *name;
        QStringList block;
        const char *table;
        TQDDataSet kind;
        const char *dump;
        QStringList reported;  // the lines of the warning after its first
    } cases[] = {
        {"one row",
         {"CURVE: Single", "1\t5", "END-DATA:"},
         "Single",
         {qdPoint},
         "[Point Data] name='Single' group='Single' widths=80,80\n  R1|R5",
         {}},
        {"one remark",
         {"CURVE: Gamma", "1\t5", "2\tn/a", "3\t7", "END-DATA:"},
         "Gamma",
         {qdPoint},
         "[Point Data] name='Gamma' group='Gamma' widths=80,80\n  R1|R5\n  R2|E\n  R3|R7",
         {"line 4, column \"Gamma\": \"n/a\""}},
        {"remark and empty cells",
         {"MULTICURVE: x", "\"A\"\t\"B\"", "1\t5\t", "2\tlost core\t", "3\t\t", "4\t8\t", "END-DATA:"},
         "A",
         {qdPoint},
         "[Point Data] name='A' group='A-B' widths=80,80\n  R1|R5\n  R2|E\n  R3|E\n  R4|R8",
         {"line 5, column \"A\": \"lost core\""}},
        {"histogram",
         {"HISTOGRAM: Moisture", "0\t1\t12", "1\t2\twet", "2\t3\t14", "END-DATA:"},
         "Moisture",
         {qdInterval},
         "[Interval Data] name='Moisture' group='Moisture' widths=80,80,80\n  R0|R1|R12\n  R1|R2|E\n  R2|R3|R14",
         {"line 4, column \"Moisture\": \"wet\""}},
        {"words",
         {"CURVE: Soil", "1\tsand", "2\tclay", "3\t5", "END-DATA:"},
         "Soil",
         {qdPointText},
         "[Point Text] name='Soil' group='Soil' widths=80,80\n  R1|'sand'\n  R2|'clay'\n  R3|'5'",
         {}},
        {"as many words as numbers",
         {"CURVE: Half", "1\t4", "2\tdry", "END-DATA:"},
         "Half",
         {qdPointText},
         "[Point Text] name='Half' group='Half' widths=80,80\n  R1|'4'\n  R2|'dry'",
         {}},
    };
    for (const Case &c : cases) {
        FreeErrorObj();  // the plain reporter, which shows its warnings
        // The cast relies on installUiServices returning the object just handed to it. The
        // services own that object, so the reference is good only until they are replaced at the
        // end of the round.
        auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        // The answer has to be queued before the import, because the warning is shown while
        // BuildDataLists runs.
        if (!c.reported.isEmpty())
            ui.reply(mrOk);
        TQDDataModule module;
        TQD7Import importer(&module);
        const QString file = writeDat((QStringList{QStringLiteral("SETUP: 0\t10")} + c.block).join(u'\n'));
        ASSERT_TRUE(importer.BuildDataLists(file)) << c.name;
        const TBaseDataList *found = module.FindDataList(QString::fromLatin1(c.table), c.kind);
        EXPECT_EQ(found ? tableDump(*found) : "missing", c.dump) << c.name;
        // Cases that lose nothing must not ask the user anything, so even a single request is a
        // failure.
        if (c.reported.isEmpty()) {
            EXPECT_TRUE(ui.requests().empty()) << c.name;
        } else {
            ASSERT_EQ(ui.requests().size(), 1u) << c.name;
            const auto &warning = std::get<MessageRequest>(ui.requests().front());
            EXPECT_EQ(warning.kind, MessageKind::Warning) << c.name;
            EXPECT_TRUE(warning.text.contains(file)) << warning.text.toStdString();
            // The first line of the warning names the file, whose path changes from run to run, so
            // it is checked apart from the remarks below it.
            EXPECT_EQ(warning.text.split(u'\n').mid(1), c.reported) << warning.text.toStdString();
        }
        installUiServices(nullptr);
    }
    FreeErrorObj();
}

// Block names and headings are matched without regard to case, and the first spelling is kept: p
// joins P, and CLAY joins Clay. Silt is new and is added at the end, so the first row gets an
// empty value there, and the second row has one under Sand, with its 30 and 70 placed under Clay
// and Silt.
TEST_F(QD7ImportTest, SameNamedPercentageBlocksMergeTheirColumns)
{
    import({QStringLiteral("SETUP: 0\t10"), QStringLiteral("PERCENT: P"), QStringLiteral("\"Sand\" \"Clay\""),
            QStringLiteral("0\t1\t60\t40"), QStringLiteral("END-DATA:"), QStringLiteral("PERCENT: p"),
            QStringLiteral("\"CLAY\" \"Silt\""), QStringLiteral("1\t2\t30\t70"), QStringLiteral("END-DATA:")});
    EXPECT_EQ(table(QStringLiteral("P"), {qdPercentage}),
              "[Percent] name='P' group='' widths=\n  fields=Sand,Clay,Silt\n  R0|R1|R60|R40|E\n  R1|R2|E|R30|R70");
}

// A date is read as month, day and year, with blanks allowed around the parts. Anything that is no
// valid date gives today's date: 13/1/2009 is not turned round into 13 January, and February has
// no 30th even in the leap year 2016.
TEST_F(QD7ImportTest, LastModifiedDates)
{
    struct Case {
        const char *comment;
        TDateTime expected;
    } cases[] = {
        {":Last Modified - 3/7/2009", EncodeDate(2009, 3, 7)},
        {":Last Modified -  12 / 31 / 1999 ", EncodeDate(1999, 12, 31)},
        {":Last Modified - 13/1/2009", Date()},
        {":Last Modified - 2/30/2016", Date()},
        {":Last Modified - soon", Date()},
    };
    for (const Case &c : cases) {
        TQDDataModule module;
        // A value that no case expects, so a date the importer leaves untouched fails the
        // comparison.
        module.LastModified = 1;
        TQD7Import importer(&module);
        ASSERT_TRUE(
            importer.BuildDataLists(writeDat(QString::fromLatin1(c.comment) + QStringLiteral("\r\nSETUP: 0\t10\r\n"))));
        EXPECT_EQ(module.LastModified, c.expected) << c.comment;
        EXPECT_TRUE(module.Comments.isEmpty());
    }
}

TEST_F(QD7ImportTest, RefusalsAndCleanErrors)
{
    TQD7Import importer(&m_module);
    // A file that cannot be opened is refused by returning false, without an Exception.
    EXPECT_FALSE(importer.BuildDataLists(m_dir.filePath(QStringLiteral("missing.dat"))));
    EXPECT_EQ(m_module.Count(), 0);

    // No lines at all join to an empty string, which writes a file of zero bytes.
    EXPECT_EQ(importError({}), "The file is empty.");
    // Keywords are matched in upper case only, so "setup:" does not count as the command.
    EXPECT_EQ(importError({QStringLiteral("setup: 0\t10"), QStringLiteral("CURVE: x")}),
              "No SETUP: command was found.");
    // Has to stand before the calls below, which share m_module and do add a list to it.
    EXPECT_EQ(m_module.Count(), 0) << "refused before the module changes";

    const std::string lastLine = importError({QStringLiteral("SETUP: 0\t10"), QStringLiteral("EDIT-TEXT: Site")});
    EXPECT_TRUE(lastLine.find(("line 2: \"EDIT-TEXT:\" has no text line after it.")) != std::string::npos) << lastLine;
    const std::string note = importError({QStringLiteral("SETUP: 0\t10"), QStringLiteral("NOTE-TEXT: N")});
    EXPECT_NE(note.find("\"NOTE-TEXT:\" has no text line after it."), std::string::npos) << note;
    const std::string description =
        importError({QStringLiteral("SETUP: 0\t10"), QStringLiteral("LITH: L"), QStringLiteral("0\t1\tSAND"),
                     QStringLiteral("grey"), QStringLiteral("END-DATA:")});
    EXPECT_NE(description.find("the description of the lithology row at line 3 has no end mark \"^\"."),
              std::string::npos)
        << description;
    // Nothing is rolled back when an import fails part of the way: the list L was added before the
    // missing mark was noticed.
    EXPECT_NE(m_module.FindDataList(QStringLiteral("L"), qdLithology), nullptr) << "what was read before stays";
}

TEST_F(QD7ImportTest, OversizedBlocksAreRefused)
{
    QStringList lines{QStringLiteral("SETUP: 0\t10"), QStringLiteral("MULTICURVE: x")};
    // One heading line with 5000 quoted names, which the expected message counts as 5002 columns.
    lines.append(QStringLiteral("\"n\" ").repeated(5000));
    // 2100 rows go past the 2000 named in the expected message, about ten million cells at 5002
    // columns.
    for (int i = 0; i < 2100; ++i)
        lines.append(QStringLiteral("1"));
    const std::string error = importError(lines);
    EXPECT_NE(error.find("5002 columns of 2000 rows are more than a table can hold."), std::string::npos) << error;
}

TEST_F(QD7ImportTest, ReadsUtf16AndWindowsText)
{
    const QString text = QStringLiteral("SETUP: 0\t10\r\nEDIT-TEXT: Site\r\nBærum\r\n");
    // The byte order mark FF FE announces UTF-16 with the low byte first.
    QByteArray utf16("\xFF\xFE", 2);
    // Each code unit is written low byte first to match the mark: æ, U+00E6, becomes E6 00.
    for (QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    {
        TQDDataModule module;
        TQD7Import importer(&module);
        ASSERT_TRUE(importer.BuildDataLists(writeDat(QString(), utf16)));
        // The file holds a single block, so the first list is the edit list and the cast holds.
        EXPECT_EQ(static_cast<TEditList *>(module.Items(0))->FindText(QStringLiteral("Site")).toStdString(), "Bærum");
    }
    TQDDataModule module;
    TQD7Import importer(&module);
    // Here æ is the single byte E6. In UTF-8 that byte would open a sequence of three, and the r
    // after it cannot continue one, so the text can only be read in the Windows code page. The
    // escape ends by itself, as r is no hexadecimal digit.
    ASSERT_TRUE(importer.BuildDataLists(writeDat(QString(), "SETUP: 0\t10\r\nEDIT-TEXT: Site\r\nB\xE6rum\r\n")));
    EXPECT_EQ(static_cast<TEditList *>(module.Items(0))->FindText(QStringLiteral("Site")).toStdString(), "Bærum");
}

TEST(QD7FormattedTextTest, Conversion)
{
    // The brackets of the text are escaped, but those of the inserted <br> are not, and blanks at
    // the end are cut off.
    EXPECT_EQ(QD7FormattedText(QStringLiteral("a/*b <c> d  ")).toStdString(), "a<br>b &lt;c&gt; d");
    EXPECT_EQ(QD7FormattedText(QStringLiteral("/")).toStdString(), "/");
}

}  // namespace
