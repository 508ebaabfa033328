/*
 * Tests the AGS data viewer by filling it with small groups built in memory and reading back
 * cells, captions, buttons, column widths and painted colours. Group, ProjectGroup and
 * GeologyGroup make the input blocks, and Dictionary makes definitions that leave out some
 * headings the blocks use. The fixture keeps one viewer, a dictionary that a test must switch on
 * with UseDictionary, and a ScriptedHome that answers and records messages. The notes fixture adds
 * a string that serves as the project's notes through the viewer's two callbacks.
 */
#include "ags/ui/AGSDataViewer.h"

#include "ags/AgsDm.h"
#include "ags/ImportAGSReader.h"
#include "ags/AgsTestFiles.h"
#include "resources/RichTextBridge.h"
#include "resources/ui/DialogRunner.h"
#include "support/ScriptedHome.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A group as the reader delivers it: headings, units (possibly fewer), rows.
std::unique_ptr<TInputBlockAgs> Group(const QString &name, const QStringList &titles, const QStringList &units,
                                      const std::vector<QStringList> &rows)
{
    // The headings go in first, through the same call as the data rows, so the order of the calls
    // decides what the viewer shows as headings. Units are assigned as given, without padding to
    // the number of headings.
    auto block = std::make_unique<TInputBlockAgs>();
    block->Name = name;
    block->AddDelimString(titles.join(u'\t'), u'\t');
    block->ColUnits = units;
    for (const QStringList &row : rows)
        block->AddDelimString(row.join(u'\t'), u'\t');
    return block;
}

// PROJ with twelve headings and one row.
std::unique_ptr<TInputBlockAgs> ProjectGroup()
{
    QStringList titles;
    QStringList values;
    for (int i = 1; i <= 12; ++i) {
        // Two digits padded with zero: 3 gives PROJ_H03 and 12 gives PROJ_H12.
        titles.append(QStringLiteral("PROJ_H%1").arg(i, 2, 10, QLatin1Char('0')));
        values.append(QStringLiteral("value %1").arg(i));
    }
    return Group(QStringLiteral("PROJ"), titles, {}, {values});
}

// Five headings but three units, so the last two columns have none. LOCA_ID has an empty unit,
// which is not the same as a missing one.
std::unique_ptr<TInputBlockAgs> GeologyGroup()
{
    return Group(QStringLiteral("GEOL"), {"LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC", "GEOL_LEG"}, {"", "m", "m"},
                 {{"BH1", "0.00", "1.20", "Topsoil", "101"},
                  {"BH1", "1.20", "4.50", "Firm grey CLAY", "201"},
                  {"BH2", "0.00", "2.00", "Dense SAND", "301"}});
}

// GEOL_LEG and the PROJ_X of the notes tests are left out, which gives the tests a heading without
// a definition. Units and types carry a description, so "m" can be shown as "metre".
TAgsDictionaryContent Dictionary()
{
    TAgsDictionaryContent content;
    content.Version = 4;
    content.Units = {{"m", "metre"}};
    content.Types = {{"ID", "Unique identifier"}, {"2DP", "Value; 2 decimal places"}, {"X", "Text"}};
    content.Groups = {
        {"GEOL",
         "Field Geological Descriptions",
         "LOCA",
         {{"LOCA_ID", "KEY", "ID", "", "Location identifier", "BH1"},
          {"GEOL_TOP", "KEY", "2DP", "m", "Depth to the top of stratum", "0.40"},
          {"GEOL_BASE", "", "2DP", "m", "Depth to the base of description", "3.80"},
          {"GEOL_DESC", "", "X", "", "General description of stratum", "CLAY"}}},
        {"PROJ",
         "Project Information",
         "",
         {{"PROJ_ID", "KEY", "ID", "", "Project identifier", "1"},
          {"PROJ_NAME", "", "X", "", "Project title", "Bypass"},
          {"PROJ_MEMO", "", "X", "", "General project comments", ""}}},
    };
    return content;
}

class AgsDataViewerTest : public ::testing::Test {
protected:
    // SetDmAGS was given a pointer to the fixture's own dictionary, which dies with the fixture;
    // without the reset the next test would start with a dangling pointer.
    void TearDown() override { SetDmAGS(nullptr); }

    // The dictionary above as the running import's dictionary.
    void UseDictionary()
    {
        // The dictionary goes through a file: written to the temporary folder and read back by
        // SetVersion, which gets the folder with a closing slash. A failed assertion returns from
        // this helper before SetDmAGS, but not from the test that called it.
        WriteTestDictionary(sys.path(), 4, Dictionary());
        dictionary.SetVersion(4, sys.path() + u'/');
        ASSERT_EQ(dictionary.AgsVersion, 4);
        SetDmAGS(&dictionary);
    }

    QStringList Row(const TfrmAGSDataViewer &v, int row) const
    {
        // Row 0 is the heading row, and Cell takes the column before the row.
        QStringList cells;
        for (int c = 0; c < v.ColCount(); ++c)
            cells.append(v.Cell(c, row));
        return cells;
    }

    // Members are destroyed in reverse order, so the viewer goes before the dictionary, the folder
    // and the scripted services declared ahead of it.
    ScriptedHome home;
    QTemporaryDir sys;
    TdmAGS dictionary;
    TfrmAGSDataViewer viewer;
};

// ---------------------------------------------------------------------------
// Layouts
// ---------------------------------------------------------------------------

TEST_F(AgsDataViewerTest, GroupShowsHeadingsUnitsAndRowsWithNoUnitsPastTheUnitList)
{
    const auto geology = GeologyGroup();
    viewer.SetBlock(QStringLiteral("Field Geological Descriptions"), geology.get());
    ASSERT_EQ(viewer.RowCount(), 5);
    ASSERT_EQ(viewer.ColCount(), 5);
    EXPECT_EQ(viewer.FixedRows(), 2);
    EXPECT_EQ(viewer.FixedCols(), 0);
    EXPECT_EQ(Row(viewer, 0), QStringList({"LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC", "GEOL_LEG"}));
    EXPECT_EQ(Row(viewer, 1), QStringList({"", "m", "m", "no units", "no units"}));
    EXPECT_EQ(Row(viewer, 2), QStringList({"BH1", "0.00", "1.20", "Topsoil", "101"}));
    EXPECT_EQ(Row(viewer, 4), QStringList({"BH2", "0.00", "2.00", "Dense SAND", "301"}));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("View Data - Field Geological Descriptions (GEOL)"));
    // isHidden is used because the viewer is not on screen: isVisible would be false for both
    // buttons.
    EXPECT_TRUE(viewer.btnSaveNotes()->isHidden());
    EXPECT_FALSE(viewer.btnStruct()->isHidden());
}

TEST_F(AgsDataViewerTest, CaptionWithoutTitleNamesTheGroupOnly)
{
    // With no title the caption drops the second separator and the brackets as well, in both
    // layouts.
    const auto geology = GeologyGroup();
    viewer.SetBlock(QString(), geology.get());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("View Data - GEOL"));
    viewer.SetBlockVert(QString(), geology.get());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("View Data - GEOL"));
}

TEST_F(AgsDataViewerTest, TransposedGroupHasOneRowPerHeadingTheLastIncluded)
{
    const auto project = ProjectGroup();
    // Units for two of twelve headings: past the list the transposed view leaves the unit empty,
    // where the normal view writes "no units".
    project->ColUnits = QStringList{"", "m"};
    viewer.SetBlockVert(QStringLiteral("Project Information"), project.get());
    // A row for the column titles plus one per heading, 1 + 12; the columns are name, unit and one
    // value, 2 + 1.
    ASSERT_EQ(viewer.RowCount(), 13);
    ASSERT_EQ(viewer.ColCount(), 3);
    EXPECT_EQ(viewer.FixedRows(), 1);
    EXPECT_EQ(viewer.FixedCols(), 2);
    EXPECT_EQ(Row(viewer, 0), QStringList({"Fieldname", "Unit", "Value"}));
    EXPECT_EQ(Row(viewer, 1), QStringList({"PROJ_H01", "", "value 1"}));
    EXPECT_EQ(Row(viewer, 2), QStringList({"PROJ_H02", "m", "value 2"}));
    EXPECT_EQ(Row(viewer, 12), QStringList({"PROJ_H12", "", "value 12"}));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("View Data - Project Information (PROJ)"));
    EXPECT_FALSE(viewer.btnSaveNotes()->isHidden());
    EXPECT_FALSE(viewer.btnStruct()->isHidden());
}

TEST_F(AgsDataViewerTest, TransposedGroupOfSeveralRowsGivesOneValueColumnEach)
{
    const auto geology = GeologyGroup();
    viewer.SetBlockVert(QString(), geology.get());
    // 1 + 5 rows and 2 + 3 columns. Only the first value column gets the title "Value".
    ASSERT_EQ(viewer.RowCount(), 6);
    ASSERT_EQ(viewer.ColCount(), 5);
    EXPECT_EQ(Row(viewer, 0), QStringList({"Fieldname", "Unit", "Value", "", ""}));
    EXPECT_EQ(Row(viewer, 4), QStringList({"GEOL_DESC", "", "Topsoil", "Firm grey CLAY", "Dense SAND"}));
}

TEST_F(AgsDataViewerTest, GroupListShowsEveryGroupWithItsDescription)
{
    TAGS4Reader reader;
    reader.AvailableBlocks = QStringList{"LOCA", "GEOL", "XTRA"};
    reader.AvailableDescription = QStringList{"Location Details", "Field Geological Descriptions", "XTRA"};
    // Shown first, so that the hidden state checked below must come from ShowAvailableBlocks and
    // not from how the viewer started.
    viewer.btnSaveNotes()->show();
    viewer.ShowAvailableBlocks(reader);
    ASSERT_EQ(viewer.RowCount(), 4);
    ASSERT_EQ(viewer.ColCount(), 2);
    EXPECT_EQ(Row(viewer, 0), QStringList({"Table", "Description"}));
    EXPECT_EQ(Row(viewer, 2), QStringList({"GEOL", "Field Geological Descriptions"}));
    EXPECT_EQ(Row(viewer, 3), QStringList({"XTRA", "XTRA"}));
    EXPECT_TRUE(viewer.btnSaveNotes()->isHidden());
    EXPECT_TRUE(viewer.btnStruct()->isHidden());
}

// ---------------------------------------------------------------------------
// Drawing and sizing
// ---------------------------------------------------------------------------

TEST_F(AgsDataViewerTest, FirstAndThirdDataRowsAreTintedTheSecondIsNot)
{
    const auto geology = GeologyGroup();
    viewer.SetBlock(QString(), geology.get());
    viewer.resize(700, 300);
    viewer.show();
    QApplication::processEvents();
    const QImage image = viewer.Grid()->viewport()->grab().toImage();
    const QColor tint = TfrmAGSDataViewer::TintColor();
    EXPECT_EQ(tint, QApplication::palette().color(QPalette::AlternateBase));
    // A point of each cell away from its text and its grid lines.
    const auto pixel = [&](int col, int row) {
        // The grid keeps the headings outside its items, so viewer row 1, the units, is grid row
        // 0. visualItemRect gives viewport coordinates, which fit the picture grabbed from the
        // viewport.
        const QRect cell = viewer.Grid()->visualItemRect(viewer.Grid()->item(row - 1, col));
        return image.pixelColor(cell.right() - 3, cell.bottom() - 2);
    };
    for (int col : {0, 2}) {
        EXPECT_NE(pixel(col, 1), tint) << "units row, column " << col;
        EXPECT_EQ(pixel(col, 2), tint) << "first data row, column " << col;
        EXPECT_NE(pixel(col, 3), tint) << "second data row, column " << col;
        EXPECT_EQ(pixel(col, 3), QApplication::palette().color(QPalette::Base)) << "second data row, column " << col;
        EXPECT_EQ(pixel(col, 4), tint) << "third data row, column " << col;
    }
}

TEST_F(AgsDataViewerTest, TintSkipsTheFixedColumnsOfTheTransposedView)
{
    const auto geology = GeologyGroup();
    viewer.SetBlockVert(QString(), geology.get());
    // The arguments are column, then row. Columns 0 and 1 are fixed and row 0 holds the titles, so
    // the tint starts at column 2 on row 1, skips row 2 and returns on row 3.
    EXPECT_FALSE(viewer.IsTintedCell(0, 1));
    EXPECT_FALSE(viewer.IsTintedCell(1, 1));
    EXPECT_TRUE(viewer.IsTintedCell(2, 1));
    EXPECT_FALSE(viewer.IsTintedCell(2, 2));
    EXPECT_TRUE(viewer.IsTintedCell(4, 3));
    EXPECT_FALSE(viewer.IsTintedCell(2, 0));
}

TEST_F(AgsDataViewerTest, ColumnsFitTheirWidestCellBetweenTheDefaultAndTheGridWidth)
{
    // 300 letters are wider than the 600 pixel window, which forces the upper limit: column 1 ends
    // up exactly as wide as the viewport. The empty unit list puts "no units" into every column,
    // so that text sets a lower bound too.
    const QString wide = QString(300, u'W');
    const auto block = Group(QStringLiteral("GEOL"), {"LOCA_ID", "GEOL_DESC", "X"}, {},
                             {{"BH1", "Firm grey slightly sandy CLAY", ""}, {"BH2", wide, ""}});
    viewer.SetBlock(QString(), block.get());
    viewer.resize(600, 300);
    viewer.show();
    QApplication::processEvents();
    const QFontMetrics metrics(viewer.Grid()->font());
    const int narrowest = metrics.horizontalAdvance(QStringLiteral("no units")) + 8;
    // narrowest already contains the added 8, so it is taken off before the raw text widths are
    // compared and put back once.
    EXPECT_EQ(viewer.Grid()->columnWidth(0),
              std::max(TfrmAGSDataViewer::DefaultColWidth,
                       std::max(metrics.horizontalAdvance(QStringLiteral("LOCA_ID")), narrowest - 8) + 8));
    EXPECT_EQ(viewer.Grid()->columnWidth(1), viewer.Grid()->viewport()->width());
    EXPECT_EQ(viewer.Grid()->columnWidth(2), std::max(TfrmAGSDataViewer::DefaultColWidth, narrowest));
}

TEST_F(AgsDataViewerTest, ShortAndEmptyColumnsTakeTheDefaultWidth)
{
    // Empty units are given for both headings; leaving the list empty would show "no units" and
    // could widen the columns.
    const auto block = Group(QStringLiteral("A"), {"A", "B"}, {"", ""}, {{"1", ""}});
    viewer.SetBlock(QString(), block.get());
    viewer.show();
    QApplication::processEvents();
    EXPECT_EQ(viewer.Grid()->columnWidth(0), TfrmAGSDataViewer::DefaultColWidth);
    EXPECT_EQ(viewer.Grid()->columnWidth(1), TfrmAGSDataViewer::DefaultColWidth);
}

TEST_F(AgsDataViewerTest, ATextJustUnderTheDefaultWidthStillGetsItsRoom)
{
    const QFontMetrics metrics(viewer.Grid()->font());
    QString text = QStringLiteral("G");
    // Stops at the last text narrower than the default, and the assertion confirms that adding 8
    // takes it over. If the default were 64 and the text 60 wide, the column would have to be 68,
    // not 64.
    while (metrics.horizontalAdvance(text + u'E') < TfrmAGSDataViewer::DefaultColWidth)
        text += u'E';
    ASSERT_GT(metrics.horizontalAdvance(text) + 8, TfrmAGSDataViewer::DefaultColWidth);
    const auto block = Group(QStringLiteral("A"), {text}, {""}, {{"1"}});
    viewer.SetBlock(QString(), block.get());
    viewer.show();
    QApplication::processEvents();
    EXPECT_EQ(viewer.Grid()->columnWidth(0), metrics.horizontalAdvance(text) + 8);
}

TEST_F(AgsDataViewerTest, AViewerOnScreenRefilledWithAnotherGroupFitsItsColumnsAgain)
{
    const auto small = Group(QStringLiteral("A"), {"A"}, {""}, {{"1"}});
    viewer.SetBlock(QString(), small.get());
    viewer.resize(600, 300);
    viewer.show();
    QApplication::processEvents();
    ASSERT_EQ(viewer.Grid()->columnWidth(0), TfrmAGSDataViewer::DefaultColWidth);
    const QString text = QStringLiteral("A rather long description of a stratum");
    const auto longer = Group(QStringLiteral("B"), {"B"}, {""}, {{text}});
    // No events are processed after this call, so the new width has to be in place by the time
    // SetBlock returns.
    viewer.SetBlock(QString(), longer.get());
    EXPECT_EQ(viewer.Grid()->columnWidth(0), QFontMetrics(viewer.Grid()->font()).horizontalAdvance(text) + 8);
}

// ---------------------------------------------------------------------------
// Structure
// ---------------------------------------------------------------------------

TEST_F(AgsDataViewerTest, StructureShowsTheDictionaryOfEveryHeading)
{
    UseDictionary();
    const auto geology = GeologyGroup();
    viewer.SetBlock(QString(), geology.get());
    QString caption;
    std::vector<QStringList> rows;
    bool structButtonHidden = false;
    int width = 0;
    {
        // The callback is given the dialog that btnStructClick opens, and its return value serves
        // as the dialog's result. What is to be checked is copied out, so nothing below relies on
        // the dialog still existing. The reference cast throws if some other kind of dialog
        // appears.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto &structure = dynamic_cast<TfrmAGSDataViewer &>(dialog);
            caption = structure.windowTitle();
            for (int r = 0; r < structure.RowCount(); ++r)
                rows.push_back(Row(structure, r));
            structButtonHidden = structure.btnStruct()->isHidden();
            width = structure.width();
            return int(QDialog::Accepted);
        });
        viewer.btnStructClick();
    }
    EXPECT_EQ(caption, QStringLiteral("Structure for GEOL - Field Geological Descriptions"));
    EXPECT_TRUE(structButtonHidden);
    EXPECT_EQ(width, 800);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], QStringList({"Status", "Fieldname", "Unit", "Type", "Description", "Example"}));
    EXPECT_EQ(rows[1], QStringList({"KEY", "LOCA_ID", "", "Unique identifier", "Location identifier", "BH1"}));
    // The dictionary's codes are replaced by their descriptions: "m" reads "metre" and "2DP" reads
    // "Value; 2 decimal places".
    EXPECT_EQ(rows[2], QStringList({"KEY", "GEOL_TOP", "metre", "Value; 2 decimal places",
                                    "Depth to the top of stratum", "0.40"}));
    EXPECT_EQ(rows[4], QStringList({"", "GEOL_DESC", "", "Text", "General description of stratum", "CLAY"}));
    // A heading the dictionary lacks shows its name only.
    EXPECT_EQ(rows[5], QStringList({"", "GEOL_LEG", "", "", "", ""}));
    EXPECT_TRUE(home.ui.messages().isEmpty());
}

TEST_F(AgsDataViewerTest, StructureOfAGroupMissingFromTheDictionarySaysSoAndOpensNothing)
{
    UseDictionary();
    const auto block = Group(QStringLiteral("XTRA"), {"LOCA_ID", "XTRA_1"}, {}, {{"BH1", "1"}});
    viewer.SetBlock(QString(), block.get());
    bool opened = false;
    ScopedDialogRunner runner([&](QDialog &) {
        opened = true;
        return int(QDialog::Accepted);
    });
    // The answer is queued before the click that raises the message, an order the tests below keep
    // too.
    home.ui.reply(mrOk);
    viewer.btnStructClick();
    EXPECT_FALSE(opened);
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_EQ(home.ui.messages()[0],
              QStringLiteral("The group \"XTRA\" has not been defined in the Dictionary.\nThere is nothing to show."));
}

TEST_F(AgsDataViewerTest, StructureWithoutADictionarySaysTheGroupIsNotDefined)
{
    // Without UseDictionary no dictionary is set, and the message begins just as it does for an
    // unknown group.
    const auto geology = GeologyGroup();
    viewer.SetBlock(QString(), geology.get());
    home.ui.reply(mrOk);
    viewer.btnStructClick();
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].startsWith(QStringLiteral("The group \"GEOL\" has not been defined")));
}

// ---------------------------------------------------------------------------
// Project notes
// ---------------------------------------------------------------------------

class AgsViewerNotesTest : public AgsDataViewerTest {
protected:
    void SetUp() override
    {
        // Both callbacks work on the notes member, so what one click saves is what the next one
        // reads.
        viewer.OnReadNoteText = [this](QString &text) { text = notes; };
        viewer.OnSaveNoteText = [this](const QString &text) { notes = text; };
    }

    QString NotesAsFormattedText() const
    {
        const FormattedTextConversion converted = ConvertRtfToFormattedText(notes);
        EXPECT_TRUE(converted.text.has_value()) << converted.error.toStdString();
        return converted.text.value_or(QString());
    }

    // PROJ_MEMO is empty and PROJ_X is unknown to the dictionary, which covers the skipped line
    // and the fallback name. The quotes in PROJ_NAME must come through unchanged.
    std::unique_ptr<TInputBlockAgs> project =
        Group(QStringLiteral("PROJ"), {"PROJ_ID", "PROJ_NAME", "PROJ_MEMO", "PROJ_X"}, {},
              {{"Q2291", "Harrow \"Bypass\"", "", "extra"}});
    QString notes;
};

TEST_F(AgsViewerNotesTest, NotesGetABoldHeadingAndOneItalicNameLinePerFilledHeading)
{
    UseDictionary();
    viewer.SetBlockVert(QStringLiteral("Project Information"), project.get());
    home.ui.reply(mrOk);
    viewer.btnSaveNotesClick();
    EXPECT_EQ(NotesAsFormattedText(), QStringLiteral("<b>Project Information (PROJ)</b><br>"
                                                     " <i>Project identifier</i>: Q2291<br>"
                                                     " <i>Project title</i>: Harrow \"Bypass\"<br>"
                                                     " <i>PROJ_X</i>: extra<br>"));
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_EQ(home.ui.messages()[0], QStringLiteral("\"Project Information (PROJ)\" was added to Project Notes."));
}

TEST_F(AgsViewerNotesTest, AddingTwiceAppendsASecondCopyAfterAnEmptyLine)
{
    UseDictionary();
    viewer.SetBlockVert(QStringLiteral("Project Information"), project.get());
    home.ui.reply(mrOk).reply(mrOk);
    viewer.btnSaveNotesClick();
    viewer.btnSaveNotesClick();
    const QString once = QStringLiteral("<b>Project Information (PROJ)</b><br>"
                                        " <i>Project identifier</i>: Q2291<br>"
                                        " <i>Project title</i>: Harrow \"Bypass\"<br>"
                                        " <i>PROJ_X</i>: extra<br>");
    // The single extra break after the first copy, which already ends in one, makes the empty
    // line.
    EXPECT_EQ(NotesAsFormattedText(), once + QStringLiteral("<br>") + once);
}

TEST_F(AgsViewerNotesTest, WithoutTheGroupInTheDictionaryTheHeadingNamesServe)
{
    // No dictionary is set here, so even PROJ_ID and PROJ_NAME go by their own names; the empty
    // PROJ_MEMO is still skipped.
    viewer.SetBlockVert(QStringLiteral("Project Information"), project.get());
    home.ui.reply(mrOk);
    viewer.btnSaveNotesClick();
    EXPECT_EQ(NotesAsFormattedText(), QStringLiteral("<b>Project Information (PROJ)</b><br>"
                                                     " <i>PROJ_ID</i>: Q2291<br>"
                                                     " <i>PROJ_NAME</i>: Harrow \"Bypass\"<br>"
                                                     " <i>PROJ_X</i>: extra<br>"));
}

TEST_F(AgsViewerNotesTest, TheHeadingIsTheCaptionAfterItsFirstSeparator)
{
    // The caption reads View Data - A "quoted" - title (PROJ). Cutting at the first " - " keeps
    // the second one as part of the heading. The message doubles the inner quotes, the notes do
    // not.
    const QString quoted = QStringLiteral("A \"quoted\" - title");
    viewer.SetBlockVert(quoted, project.get());
    home.ui.reply(mrOk);
    viewer.btnSaveNotesClick();
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_EQ(home.ui.messages()[0], QStringLiteral("\"A \"\"quoted\"\" - title (PROJ)\" was added to Project Notes."));
    EXPECT_TRUE(NotesAsFormattedText().startsWith(QStringLiteral("<b>A \"quoted\" - title (PROJ)</b><br>")));
}

TEST_F(AgsViewerNotesTest, NotesThatCannotBeReadAreKeptAndNothingIsAdded)
{
    // The opening brace is never closed, so the text cannot be converted.
    const QString broken = QStringLiteral("{\\rtf1\\pard a");
    notes = broken;
    viewer.SetBlockVert(QStringLiteral("Project Information"), project.get());
    home.ui.reply(mrOk);
    viewer.btnSaveNotesClick();
    EXPECT_EQ(notes, broken);
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("Nothing was added")))
        << home.ui.messages()[0].toStdString();
}

TEST_F(AgsDataViewerTest, NoteTextIsEmptyWithoutAReaderAndGoesNowhereWithoutAWriter)
{
    EXPECT_TRUE(viewer.NoteText().isEmpty());
    viewer.SetNoteText(QStringLiteral("{\\rtf1 x}"));  // no writer: nothing happens
    QString stored;
    // With a writer in place the text reaches it unchanged.
    viewer.OnSaveNoteText = [&](const QString &text) { stored = text; };
    viewer.SetNoteText(QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(stored, QStringLiteral("{\\rtf1 x}"));
}

}  // namespace
