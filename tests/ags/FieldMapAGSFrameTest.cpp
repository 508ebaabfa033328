/*
 * Drives the frame that maps the headings of one AGS group onto the fields of a program table. The
 * fixture writes a small dictionary and AGS file to temporary folders, opens the file and connects
 * frames to one shared TImportControl. Tests then choose a kind, give, take or drag fields, and
 * read the result from the grid, the list of available fields, the field map or the imported
 * boreholes. The frames share a single reader, and connecting a frame moves it to that frame's
 * group. In the import tests the location group goes first, because it makes the boreholes that
 * the other groups fill.
 */
#include "ags/ui/FieldMapAGSFrame.h"

#include "ags/AGSImportTableUnit.h"
#include "ags/AgsDm.h"
#include "ags/AgsTableProposal.h"
#include "ags/AgsTestFiles.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"
#include "data/BoreholeUnits.h"
#include "data/ClassDefs.h"
#include "data/QDDataModule.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "support/ScriptedHome.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One AGS 4 group: heading, unit and type rows, then the data rows.
QString Ags4Group(const QString &name, const QStringList &headings, const std::vector<QStringList> &rows)
{
    // Puts the descriptor and each cell in quotes and joins them with commas: DATA with BH1 and 0
    // becomes "DATA","BH1","0" and a line end. Quotes inside a cell are not doubled, so test data
    // must not contain them.
    const auto line = [](const QString &descriptor, const QStringList &cells) {
        QStringList quoted{u'"' + descriptor + u'"'};
        for (const QString &cell : cells)
            quoted.append(u'"' + cell + u'"');
        return quoted.join(u',') + QStringLiteral("\r\n");
    };
    QString text = line(QStringLiteral("GROUP"), {name});
    text += line(QStringLiteral("HEADING"), headings);
    // The unit row needs as many cells as there are headings, even though all of them are empty.
    text += line(QStringLiteral("UNIT"), QStringList(headings.size(), QString()));
    QStringList types(headings.size(), QStringLiteral("X"));
    // The first heading gets the type ID whatever it is, and the others X. There must be at least
    // one heading, or this index is out of range.
    types[0] = QStringLiteral("ID");
    text += line(QStringLiteral("TYPE"), types);
    for (const QStringList &row : rows)
        text += line(QStringLiteral("DATA"), row);
    // An empty line separates the group from the next one.
    return text + QStringLiteral("\r\n");
}

// Later tests count on these contents: two boreholes, two strata for BH1 and one for BH2, and
// "Topsoil" as the first description, which the failing import tries to read as a date.
QString SampleFile()
{
    return Ags4Group(QStringLiteral("PROJ"), {"PROJ_ID", "PROJ_NAME"}, {{"Q1", "Bypass"}}) +
           Ags4Group(QStringLiteral("LOCA"), {"LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL", "LOCA_FDEP", "LOCA_REM"},
                     {{"BH1", "100.5", "200.25", "41.2", "15.5", "Standpipe"},
                      {"BH2", "110", "210", "40.8", "12", ""}}) +
           Ags4Group(QStringLiteral("GEOL"), {"LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC", "GEOL_LEG"},
                     {{"BH1", "0", "1.2", "Topsoil", "101"},
                      {"BH1", "1.2", "4.5", "Firm grey CLAY", "201"},
                      {"BH2", "0", "2", "Dense SAND", "301"}}) +
           Ags4Group(QStringLiteral("ISPT"), {"LOCA_ID", "ISPT_TOP", "ISPT_NVAL", "ISPT_REP"},
                     {{"BH1", "1.5", "12", "14"}, {"BH2", "2.5", "30", "31"}}) +
           // The location key need not come first.
           Ags4Group(QStringLiteral("SAMP"), {"SAMP_TOP", "LOCA_ID", "SAMP_REF"}, {{"0.5", "BH2", "S1"}});
}

// Describes the groups of SampleFile with the same headings in the same order. The descriptions
// turn up in the second column of the grid, so a changed wording here has to be followed in the
// tests that compare it.
TAgsDictionaryContent SampleDictionary()
{
    TAgsDictionaryContent content;
    content.Version = 4;
    content.Types = {{"ID", "Unique identifier"}, {"X", "Text"}};
    content.Groups = {
        {"PROJ", "Project Information", "", {{"PROJ_ID", "KEY", "ID", "", "Project identifier", ""}}},
        {"LOCA",
         "Location Details",
         "",
         {{"LOCA_ID", "KEY", "ID", "", "Location identifier", ""},
          {"LOCA_NATE", "", "X", "", "National Grid Easting", ""},
          {"LOCA_NATN", "", "X", "", "National Grid Northing", ""},
          {"LOCA_GL", "", "X", "", "Ground level", ""},
          {"LOCA_FDEP", "", "X", "", "Final depth", ""},
          {"LOCA_REM", "", "X", "", "General remarks", ""}}},
        {"GEOL",
         "Field Geological Descriptions",
         "LOCA",
         {{"LOCA_ID", "KEY", "ID", "", "Location identifier", ""},
          {"GEOL_TOP", "KEY", "X", "", "Depth to the top of stratum", ""},
          {"GEOL_BASE", "", "X", "", "Depth to the base of description", ""},
          {"GEOL_DESC", "", "X", "", "General description of stratum", ""},
          {"GEOL_LEG", "", "X", "", "Legend code", ""}}},
        {"ISPT",
         "Standard Penetration Test Results",
         "LOCA",
         {{"LOCA_ID", "KEY", "ID", "", "Location identifier", ""},
          {"ISPT_TOP", "KEY", "X", "", "Depth to top of test", ""},
          {"ISPT_NVAL", "", "X", "", "SPT uncorrected N value", ""},
          {"ISPT_REP", "", "X", "", "SPT reported result", ""}}},
        {"SAMP",
         "Sample Information",
         "LOCA",
         {{"SAMP_TOP", "KEY", "X", "", "Depth to top of sample", ""},
          {"LOCA_ID", "KEY", "ID", "", "Location identifier", ""},
          {"SAMP_REF", "", "X", "", "Sample reference", ""}}},
    };
    return content;
}

// The kinds put into the combo of each frame. "Point Symbol" is not among them, and the proposal
// test needs it to be missing.
QStringList OfferedKinds()
{
    QStringList kinds;
    for (TQDData kind : {qdNote, qdText, qdIntervalText, qdPointText, qdInterval, qdPoint, qdLithology, qdPercentage,
                         qdFill, qdWaterLevel})
        kinds.append(DataTypeName(kind));
    return kinds;
}

// Holds what the frames of a test share: the dictionary, the import control with its reader, and
// the scripted user interface. Frames keep working with the address of control, so they must not
// outlive it.
class FieldMapFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLocalFormatSettings(TFormatSettings::Invariant());
        // Written before OpenAgsFile, which is given the same folder.
        WriteTestDictionary(sys.path(), 4, SampleDictionary());
        SetDmAGS(&dictionary);
        const QString file = WriteAgsText(dir.path(), QStringLiteral("Site.ags"), SampleFile());
        control.Reader = OpenAgsFile(file, sys.path() + u'/');
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on with
        // a null reader.
        ASSERT_TRUE(control.Reader);
        // Called for its effect on the reader, before a frame asks for one of the groups; the
        // answer is not used.
        control.Reader->GetAvailableBlocks();
        control.FmtSettings = TFormatSettings::Invariant();
        TErrorObj &reporter = SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath("ImportError.log")));
        reporter.SetMode(elmFile);
    }
    void TearDown() override
    {
        // The frames go first, while the dictionary and the reporter they may turn to are still
        // installed.
        frames.clear();
        FreeErrorObj();
        SetDmAGS(nullptr);
    }

    TfrAGSFieldMap &Frame(const QString &group, const QString &desc)
    {
        // The vector holds pointers, so the reference stays good when a test makes more frames and
        // the vector moves its elements.
        auto &frame = *frames.emplace_back(std::make_unique<TfrAGSFieldMap>());
        // The kinds have to be in the combo before a proposal, a template or Choose looks for one
        // of them.
        frame.cbQdDataType()->addItems(OfferedKinds());
        frame.ConnectFrame(&control, group, desc, QString());
        return frame;
    }
    // Every call makes and connects a new frame, so two calls in one test give two independent
    // mappings of the same group.
    TfrAGSFieldMap &Geology() { return Frame(QStringLiteral("GEOL"), QStringLiteral("Field Geological Descriptions")); }
    TfrAGSFieldMap &Location() { return Frame(QStringLiteral("LOCA"), QStringLiteral("Location Details")); }

    // Chooses a kind as the user does: the combo's item, then its close-up.
    static void Choose(TfrAGSFieldMap &frame, const QString &kind)
    {
        const int index = frame.cbQdDataType()->findText(kind);
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_GE(index, 0) << kind.toStdString();
        frame.cbQdDataType()->setCurrentIndex(index);
        // Setting the index in code does not send activated, which Qt keeps for choices made by
        // the user, so the signal is sent by hand.
        emit frame.cbQdDataType()->activated(index);
    }
    // Answers -1 for a heading that has no row.
    static int RowOf(const TfrAGSFieldMap &frame, const QString &heading)
    {
        for (int r = 0; r < frame.grdMappedFields()->rowCount(); ++r)
            if (frame.grdMappedFields()->item(r, 0)->text() == heading)
                return r;
        return -1;
    }
    // A heading without a row gives the same empty text as an unmapped one, because item() answers
    // null for row -1. A test that expects an empty field depends on the heading being spelled
    // right.
    static QString FieldOf(const TfrAGSFieldMap &frame, const QString &heading)
    {
        const QTableWidgetItem *item = frame.grdMappedFields()->item(RowOf(frame, heading), 2);
        return item ? item->text() : QString();
    }
    // Keeps the order of the list, which the tests compare as well: a field that is returned goes
    // to the end.
    static QStringList Available(const TfrAGSFieldMap &frame)
    {
        QStringList names;
        for (int i = 0; i < frame.lbAvailFields()->count(); ++i)
            names.append(frame.lbAvailFields()->item(i)->text());
        return names;
    }
    // One entry for each row in grid order, empty where no field is mapped. It needs an item in
    // the third column of each row.
    static QStringList Mapped(const TfrAGSFieldMap &frame)
    {
        QStringList cells;
        for (int r = 0; r < frame.grdMappedFields()->rowCount(); ++r)
            cells.append(frame.grdMappedFields()->item(r, 2)->text());
        return cells;
    }
    static void SelectAvailable(TfrAGSFieldMap &frame, const QString &name)
    {
        const auto items = frame.lbAvailFields()->findItems(name, Qt::MatchExactly);
        // Exactly one match is required, so a field that stood in the list twice would be noticed
        // here too.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        frame.lbAvailFields()->setCurrentItem(items[0]);
    }
    // Gives the available field to the row of the heading through "<".
    static void Give(TfrAGSFieldMap &frame, const QString &name, const QString &heading)
    {
        SelectAvailable(frame, name);
        // The button works on the current item of the list and the current row of the grid, so
        // both are set before the click. The column does not matter.
        frame.grdMappedFields()->setCurrentCell(RowOf(frame, heading), 0);
        QTest::mouseClick(frame.btnAdd(), Qt::LeftButton);
    }
    // The middle of a cell in the coordinates of the grid's viewport, as the drag handlers and
    // simulated mouse clicks expect them. The default column is the one with the mapped field.
    static QPoint CellPoint(const TfrAGSFieldMap &frame, const QString &heading, int col = 2)
    {
        return frame.grdMappedFields()
            ->visualItemRect(frame.grdMappedFields()->item(RowOf(frame, heading), col))
            .center();
    }

    ScriptedHome home;
    QTemporaryDir sys;
    QTemporaryDir dir;
    TdmAGS dictionary;
    TImportControl control;
    // Declared last, so the frames would go before control and the dictionary even without the
    // clearing in TearDown.
    std::vector<std::unique_ptr<TfrAGSFieldMap>> frames;
};

// ---------------------------------------------------------------------------
// Connecting and choosing the program table
// ---------------------------------------------------------------------------

TEST_F(FieldMapFrameTest, DataGroupWaitsForAKindWithOneRowPerHeadingAfterTheKey)
{
    TfrAGSFieldMap &frame = Geology();
    EXPECT_EQ(frame.lblTableDesc()->text(),
              QStringLiteral("Choose the Quendal Data Type for \"Field Geological Descriptions\":"));
    EXPECT_FALSE(frame.cbQdDataType()->isHidden());
    // The import side is known as soon as the frame is connected; the program side stays empty
    // until a kind is chosen.
    EXPECT_TRUE(frame.HxTable().isEmpty());
    EXPECT_EQ(frame.ImportTable(), QStringLiteral("GEOL"));
    // GEOL has five headings; LOCA_ID ties a row to its borehole and gets no row of its own, which
    // leaves four.
    ASSERT_EQ(frame.grdMappedFields()->rowCount(), 4);
    EXPECT_EQ(frame.grdMappedFields()->horizontalHeaderItem(2)->text(), QStringLiteral("Quendal Field"));
    EXPECT_EQ(frame.grdMappedFields()->item(0, 0)->text(), QStringLiteral("GEOL_TOP"));
    EXPECT_EQ(frame.grdMappedFields()->item(0, 1)->text(), QStringLiteral("Depth to the top of stratum"));
    EXPECT_EQ(frame.grdMappedFields()->item(3, 0)->text(), QStringLiteral("GEOL_LEG"));
    EXPECT_EQ(Mapped(frame), QStringList({"", "", "", ""}));
    EXPECT_TRUE(Available(frame).isEmpty());
    // Qt selects the first item when an empty combo is filled, so connecting has to take that
    // selection back. Otherwise a kind would seem to be chosen.
    EXPECT_EQ(frame.cbQdDataType()->currentIndex(), -1);
}

TEST_F(FieldMapFrameTest, TheLocationKeyHasNoRowWhereverItStands)
{
    TfrAGSFieldMap &frame = Frame(QStringLiteral("SAMP"), QStringLiteral("Sample Information"));
    QStringList rows;
    for (int r = 0; r < frame.grdMappedFields()->rowCount(); ++r)
        rows << frame.grdMappedFields()->item(r, 0)->text();
    EXPECT_EQ(rows, QStringList({"SAMP_TOP", "SAMP_REF"}));
    // In SAMP the key stands second. Leaving it out must not shift the descriptions against their
    // headings.
    EXPECT_EQ(frame.grdMappedFields()->item(0, 1)->text(), QStringLiteral("Depth to top of sample"));
}

TEST_F(FieldMapFrameTest, AProposalChoosesItsKindAndGivesItsHeadingsTheirFields)
{
    TfrAGSFieldMap &frame = Frame(QStringLiteral("ISPT"), QStringLiteral("Standard Penetration Test Results"));
    // A proposal names the kind and then pairs of a program field and the heading that feeds it.
    // ISPT_REP is in no pair and remains unmapped.
    frame.ApplyProposal({QStringLiteral("Point Data"), {{"Depth", "ISPT_TOP"}, {"Value", "ISPT_NVAL"}}});
    EXPECT_EQ(frame.HxTable(), QStringLiteral("Point Data"));
    EXPECT_EQ(frame.cbQdDataType()->currentText(), QStringLiteral("Point Data"));
    EXPECT_EQ(Mapped(frame), QStringList({"Depth", "Value", ""}));
    // "Value" may take more headings; "Depth" is given.
    EXPECT_EQ(Available(frame), QStringList({"Column Title", "Value"}));

    // A proposal moves a field the automatic map gave elsewhere.
    TfrAGSFieldMap &geol = Geology();
    // Choosing Lithology maps Description to GEOL_DESC by itself. The proposal takes it from there
    // to GEOL_LEG and leaves the old row empty, so the field is not held twice.
    geol.ApplyProposal({QStringLiteral("Lithology"), {{"Description", "GEOL_LEG"}}});
    EXPECT_EQ(Mapped(geol), QStringList({"Top", "Base", "", "Description"}));
    EXPECT_FALSE(Available(geol).contains(QStringLiteral("Description")));

    // A kind the list does not offer, or no kind, changes nothing.
    TfrAGSFieldMap &other = Frame(QStringLiteral("ISPT"), QStringLiteral("Standard Penetration Test Results"));
    other.ApplyProposal({QStringLiteral("Point Symbol"), {{"Depth", "ISPT_TOP"}}});
    other.ApplyProposal({});
    EXPECT_TRUE(other.HxTable().isEmpty());
    EXPECT_EQ(Mapped(other), QStringList({"", "", ""}));
}

TEST_F(FieldMapFrameTest, LocationGroupMapsOntoTheBoreholesWithTheProposalOn)
{
    // The location group has a fixed target, the borehole table, so the combo is hidden and the
    // fields are mapped on connecting, without Choose.
    TfrAGSFieldMap &frame = Location();
    EXPECT_TRUE(frame.cbQdDataType()->isHidden());
    EXPECT_EQ(frame.lblTableDesc()->text(), QStringLiteral("\"Location Details\""));
    EXPECT_EQ(frame.HxTable(), QStringLiteral("BH Info"));
    EXPECT_EQ(FieldOf(frame, "LOCA_NATE"), QStringLiteral("Easting"));
    EXPECT_EQ(FieldOf(frame, "LOCA_NATN"), QStringLiteral("Northing"));
    EXPECT_EQ(FieldOf(frame, "LOCA_GL"), QStringLiteral("Elevation"));
    EXPECT_EQ(FieldOf(frame, "LOCA_FDEP"), QStringLiteral("End Depth"));
    EXPECT_EQ(FieldOf(frame, "LOCA_REM"), QString());
    // What is left of the borehole fields after the four matches. The key field is not offered,
    // since the key has no row to take it.
    EXPECT_EQ(Available(frame), QStringList({"Start Depth", "Collar Elevation", "Edit Text"}));
}

TEST_F(FieldMapFrameTest, LithologyProposalGivesTopBaseAndDescriptionTheirRows)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    EXPECT_EQ(frame.HxTable(), QStringLiteral("Lithology"));
    // GEOL_LEG finds no field automatically, so Lithology stays in the list for the user to give.
    EXPECT_EQ(Mapped(frame), QStringList({"Top", "Base", "Description", ""}));
    const QStringList available = Available(frame);
    for (const char *gone : {"Top", "Base", "Description"})
        EXPECT_FALSE(available.contains(QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(available.contains(QStringLiteral("Lithology")));
}

TEST_F(FieldMapFrameTest, ChoosingAnotherKindStartsAfreshAndTheSameKindChangesNothing)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    Give(frame, QStringLiteral("Lithology"), QStringLiteral("GEOL_LEG"));
    Choose(frame, QStringLiteral("Lithology"));  // unchanged: the user's mapping stays
    EXPECT_EQ(FieldOf(frame, "GEOL_LEG"), QStringLiteral("Lithology"));
    Choose(frame, QStringLiteral("Point Data"));
    EXPECT_EQ(frame.HxTable(), QStringLiteral("Point Data"));
    // None of the GEOL headings is matched to a point field, not even GEOL_TOP to Depth, and
    // nothing of the lithology mapping is carried over.
    EXPECT_EQ(Mapped(frame), QStringList({"", "", "", ""}));
    EXPECT_EQ(Available(frame), QStringList({"Column Title", "Depth", "Value"}));
}

// ---------------------------------------------------------------------------
// Giving and taking fields
// ---------------------------------------------------------------------------

TEST_F(FieldMapFrameTest, ValueGivenToTwoRowsStaysAvailableAndGivesTwoMapLines)
{
    TfrAGSFieldMap &frame = Frame(QStringLiteral("ISPT"), QStringLiteral("Standard Penetration Test Results"));
    Choose(frame, QStringLiteral("Point Data"));
    Give(frame, QStringLiteral("Depth"), QStringLiteral("ISPT_TOP"));
    Give(frame, QStringLiteral("Value"), QStringLiteral("ISPT_NVAL"));
    Give(frame, QStringLiteral("Value"), QStringLiteral("ISPT_REP"));
    EXPECT_EQ(Mapped(frame), QStringList({"Depth", "Value", "Value"}));
    // Depth left the list when it was given, while Value stays there, once, however many rows hold
    // it.
    EXPECT_EQ(Available(frame), QStringList({"Column Title", "Value"}));
    // The map is brought up to date from the grid by this call, so it comes before the look at
    // FieldMap.
    EXPECT_TRUE(frame.UpdateFieldMap());
    // The key line comes first, an unmapped field keeps a line with nothing after "=", and a field
    // given to two rows has one line for each, in row order.
    EXPECT_EQ(frame.ImTable()->FieldMap, QStringList({"Borehole Reference=LOCA_ID", "Column Title=", "Depth=ISPT_TOP",
                                                      "Value=ISPT_NVAL", "Value=ISPT_REP"}));
}

TEST_F(FieldMapFrameTest, GivingToAMappedRowReturnsItsFieldFirst)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    // GEOL_DESC already held Description. That goes back to the list before Lithology takes the
    // row, so the list, which had only Lithology, ends with only Description.
    Give(frame, QStringLiteral("Lithology"), QStringLiteral("GEOL_DESC"));
    EXPECT_EQ(FieldOf(frame, "GEOL_DESC"), QStringLiteral("Lithology"));
    EXPECT_EQ(Available(frame), QStringList({"Description"}));
}

TEST_F(FieldMapFrameTest, AddingWithoutASelectedFieldAsksForOne)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    // Row -1 leaves the list without a current item, which is the state the message is meant for.
    frame.lbAvailFields()->setCurrentRow(-1);
    frame.grdMappedFields()->setCurrentCell(3, 0);
    // The answer is queued before the click, because the message appears and is answered while the
    // click is being handled.
    home.ui.reply(mrOk);
    QTest::mouseClick(frame.btnAdd(), Qt::LeftButton);
    EXPECT_EQ(home.ui.messages(), QStringList({"Select an available field."}));
    EXPECT_EQ(FieldOf(frame, "GEOL_LEG"), QString());
}

TEST_F(FieldMapFrameTest, RemoveButtonDoubleClickAndDeleteReturnTheRowsField)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    frame.resize(800, 400);
    // The simulated clicks are aimed at cell positions, so the frame has to be laid out and shown
    // before they are worked out.
    frame.show();
    QApplication::processEvents();
    QTableWidget &grid = *frame.grdMappedFields();
    grid.setCurrentCell(RowOf(frame, "GEOL_TOP"), 0);
    QTest::mouseClick(frame.btnRemove(), Qt::LeftButton);
    grid.setCurrentCell(RowOf(frame, "GEOL_BASE"), 0);
    // A real double click is preceded by a single one, so that is sent first. Both go to the
    // heading column, where no drag starts.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellPoint(frame, "GEOL_BASE", 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellPoint(frame, "GEOL_BASE", 0));
    grid.setCurrentCell(RowOf(frame, "GEOL_DESC"), 0);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(Mapped(frame), QStringList({"", "", "", ""}));
    // The fields come back behind Lithology in the order in which they were taken: by button, by
    // double click, by key.
    EXPECT_EQ(Available(frame), QStringList({"Lithology", "Top", "Base", "Description"}));
}

TEST_F(FieldMapFrameTest, DeleteOnAValueRowEmptiesItWithoutASecondValueInTheList)
{
    TfrAGSFieldMap &frame = Frame(QStringLiteral("ISPT"), QStringLiteral("SPT"));
    Choose(frame, QStringLiteral("Point Data"));
    Give(frame, QStringLiteral("Value"), QStringLiteral("ISPT_NVAL"));
    frame.grdMappedFields()->setCurrentCell(RowOf(frame, "ISPT_NVAL"), 0);
    QTest::keyClick(frame.grdMappedFields(), Qt::Key_Delete);
    EXPECT_EQ(FieldOf(frame, "ISPT_NVAL"), QString());
    // Giving Value had left it in the list, so taking it back must not add it again. Depth was
    // never given and keeps its place.
    EXPECT_EQ(Available(frame), QStringList({"Column Title", "Depth", "Value"}));
}

TEST_F(FieldMapFrameTest, ClearReturnsEveryField)
{
    TfrAGSFieldMap &frame = Location();
    QTest::mouseClick(frame.btnClear(), Qt::LeftButton);
    EXPECT_EQ(Mapped(frame), QStringList({"", "", "", "", ""}));
    // The returned fields follow the three that were still available, in the order of their rows.
    EXPECT_EQ(Available(frame), QStringList({"Start Depth", "Collar Elevation", "Edit Text", "Easting", "Northing",
                                             "Elevation", "End Depth"}));
}

// ---------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------

TEST_F(FieldMapFrameTest, DraggingAMappedRowOntoAnotherMovesItAndReturnsTheOtherOnce)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    QTableWidget *grid = frame.grdMappedFields();
    // The drag handlers are called directly, in the order of a real drag. The press on the cell
    // sets the row to be moved, so it has to come before the drop.
    ASSERT_TRUE(frame.grdMappedFieldsMouseDown(CellPoint(frame, "GEOL_TOP")));
    ASSERT_TRUE(frame.grdMappedFieldsDragOver(grid, CellPoint(frame, "GEOL_BASE")));
    frame.grdMappedFieldsDragDrop(grid, CellPoint(frame, "GEOL_BASE"));
    // Top leaves its own row and takes the place of Base, which goes back to the list once. The
    // other rows are untouched.
    EXPECT_EQ(Mapped(frame), QStringList({"", "Top", "Description", ""}));
    EXPECT_EQ(Available(frame), QStringList({"Lithology", "Base"}));
}

TEST_F(FieldMapFrameTest, DroppingARowOntoItselfRemovesItsMapping)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    // A drag may start on the description as well as on the field; the row counts, not the column.
    ASSERT_TRUE(frame.grdMappedFieldsMouseDown(CellPoint(frame, "GEOL_TOP", 1)));
    frame.grdMappedFieldsDragDrop(frame.grdMappedFields(), CellPoint(frame, "GEOL_TOP"));
    EXPECT_EQ(Mapped(frame), QStringList({"", "Base", "Description", ""}));
    EXPECT_EQ(Available(frame), QStringList({"Lithology", "Top"}));
}

TEST_F(FieldMapFrameTest, DraggingRowsToTheListReturnsMappedFieldsOnly)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    // The list takes what comes from the grid but not its own items.
    ASSERT_TRUE(frame.lbAvailFieldsDragOver(frame.grdMappedFields()));
    EXPECT_FALSE(frame.lbAvailFieldsDragOver(frame.lbAvailFields()));
    // An unmapped row changes nothing.
    ASSERT_TRUE(frame.grdMappedFieldsMouseDown(CellPoint(frame, "GEOL_LEG")));
    frame.lbAvailFieldsDragDrop(frame.grdMappedFields());
    EXPECT_EQ(Mapped(frame), QStringList({"Top", "Base", "Description", ""}));
    EXPECT_EQ(Available(frame), QStringList({"Lithology"}));
    // A mapped one goes back.
    ASSERT_TRUE(frame.grdMappedFieldsMouseDown(CellPoint(frame, "GEOL_BASE")));
    frame.lbAvailFieldsDragDrop(frame.grdMappedFields());
    EXPECT_EQ(Mapped(frame), QStringList({"Top", "", "Description", ""}));
    EXPECT_EQ(Available(frame), QStringList({"Lithology", "Base"}));
}

TEST_F(FieldMapFrameTest, DraggingFromTheListGivesTheSelectedField)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    SelectAvailable(frame, QStringLiteral("Lithology"));
    // For a drag from the list the source is its current item, so no press on the grid is needed
    // first.
    ASSERT_TRUE(frame.grdMappedFieldsDragOver(frame.lbAvailFields(), CellPoint(frame, "GEOL_LEG")));
    frame.grdMappedFieldsDragDrop(frame.lbAvailFields(), CellPoint(frame, "GEOL_LEG"));
    EXPECT_EQ(FieldOf(frame, "GEOL_LEG"), QStringLiteral("Lithology"));
    EXPECT_TRUE(Available(frame).isEmpty());
}

TEST_F(FieldMapFrameTest, DragsStartAndLandOnlyOnTheFieldColumnsOfDataRows)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    // The heading column neither starts a drag nor accepts a drop, whichever row it is in.
    EXPECT_FALSE(frame.grdMappedFieldsMouseDown(CellPoint(frame, "GEOL_TOP", 0)));
    EXPECT_TRUE(frame.grdMappedFieldsMouseDown(CellPoint(frame, "GEOL_TOP", 1)));
    EXPECT_FALSE(frame.grdMappedFieldsDragOver(frame.grdMappedFields(), CellPoint(frame, "GEOL_DESC", 0)));
    // A point far below the last row meets no cell and is refused.
    EXPECT_FALSE(frame.grdMappedFieldsDragOver(frame.grdMappedFields(), QPoint(5, 5000)));
}

// ---------------------------------------------------------------------------
// The field map and the summary
// ---------------------------------------------------------------------------

TEST_F(FieldMapFrameTest, SummaryIsEmptyUntilAKindIsChosen)
{
    // The group is connected, but without a program table there is nothing to sum up.
    TfrAGSFieldMap &frame = Geology();
    EXPECT_EQ(frame.GetSummary(), QString());
}

TEST_F(FieldMapFrameTest, SummaryListsEveryFieldOfTheTableMappedOrNot)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    QTest::mouseClick(frame.btnClear(), Qt::LeftButton);
    // The key line alone does not count: the answer is true only when some other field is mapped.
    EXPECT_FALSE(frame.UpdateFieldMap());
    // The whole text is compared, including the blank after the import table's name, so a change
    // in layout shows up here.
    EXPECT_EQ(frame.GetSummary(), QStringLiteral("GEOL - Field Geological Descriptions\n"
                                                 "  Import Table: GEOL \n"
                                                 "  Quendal Table: Lithology\n"
                                                 "    Borehole Reference=LOCA_ID\n"
                                                 "    Top=\n"
                                                 "    Base=\n"
                                                 "    Lithology=\n"
                                                 "    Description=\n"));
    Give(frame, QStringLiteral("Base"), QStringLiteral("GEOL_LEG"));
    EXPECT_TRUE(frame.UpdateFieldMap());
    EXPECT_TRUE(frame.GetSummary().contains(QStringLiteral("\n    Base=GEOL_LEG\n")));
}

TEST_F(FieldMapFrameTest, UpdateFieldMapKeepsTheKeyDropsStaleHeadingsAndAppendsExtraLines)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    // A reference to the frame's own map, not a copy, so the assignment below changes what
    // UpdateFieldMap starts from.
    QStringList &map = frame.ImTable()->FieldMap;
    // Each line stands for one situation. "top=OLD" is matched without regard to case and becomes
    // "Top=GEOL_TOP", the second Top is dropped, the unknown heading behind Base gives way to the
    // one in the grid, and Lithology, which no row holds, loses its X. Description has no line yet
    // and is appended.
    map = QStringList{"Borehole Reference=LOCA_ID", "top=OLD", "Base=GEOL_NONE", "Top=OTHER", "Lithology=X"};
    EXPECT_TRUE(frame.UpdateFieldMap());
    EXPECT_EQ(map, QStringList({"Borehole Reference=LOCA_ID", "Top=GEOL_TOP", "Base=GEOL_BASE",
                                "Lithology=", "Description=GEOL_DESC"}));
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

class FieldMapTemplateTest : public FieldMapFrameTest {
protected:
    // Adds one pair of program field and import heading to a template table, in the order in which
    // the saved template would list them.
    static void AddField(IXMLTableType &table, const QString &hx, const QString &im)
    {
        IXMLFieldType &field = table.Field().Add();
        field.SetHxField(hx);
        field.SetImField(im);
    }
    IXMLTableTypeList tables;
};

TEST_F(FieldMapTemplateTest, TemplateChoosesItsKindAndMapsItsHeadingsWithoutTheProposal)
{
    TfrAGSFieldMap &frame = Geology();
    IXMLTableType &table = tables.Add();
    table.SetTableName(QStringLiteral("GEOL"));
    // The kind and one heading below are written in lower case: both are found regardless of case,
    // and the frame shows the combo's own spelling.
    table.SetHxTableName(QStringLiteral("lithology"));
    // Deliberately crosses the automatic match, which would give Top to GEOL_TOP, to show that the
    // template alone decides.
    AddField(table, QStringLiteral("Top"), QStringLiteral("GEOL_BASE"));
    AddField(table, QStringLiteral("Lithology"), QStringLiteral("geol_leg"));
    frame.SetFromTemplate(table);
    EXPECT_EQ(frame.HxTable(), QStringLiteral("Lithology"));
    EXPECT_EQ(frame.cbQdDataType()->currentText(), QStringLiteral("Lithology"));
    EXPECT_EQ(Mapped(frame), QStringList({"", "Top", "", "Lithology"}));
    // Base and Description would have been mapped automatically; with a template they stay
    // available.
    EXPECT_EQ(Available(frame), QStringList({"Base", "Description"}));
    // The proposal is back on for the user's next choice.
    Choose(frame, QStringLiteral("Interval Data"));
    EXPECT_EQ(FieldOf(frame, "GEOL_TOP"), QStringLiteral("Top"));
}

TEST_F(FieldMapTemplateTest, TemplateOfAKindTheListLacksAppliesToTheKindChosen)
{
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    IXMLTableType &table = tables.Add();
    table.SetTableName(QStringLiteral("GEOL"));
    table.SetHxTableName(QStringLiteral("No Such Kind"));
    AddField(table, QStringLiteral("Description"), QStringLiteral("GEOL_LEG"));
    AddField(table, QStringLiteral("Top"), QStringLiteral("GEOL_MISSING"));
    frame.SetFromTemplate(table);
    EXPECT_EQ(frame.HxTable(), QStringLiteral("Lithology"));
    // The earlier mapping of Top, Base and Description is cleared before the template is applied,
    // not merged with it.
    EXPECT_EQ(Mapped(frame), QStringList({"", "", "", "Description"}));
    // The heading the group lacks found no row and leaves the map.
    EXPECT_TRUE(frame.UpdateFieldMap());
    EXPECT_EQ(frame.ImTable()->FieldMap,
              QStringList({"Borehole Reference=LOCA_ID", "Top=", "Base=", "Lithology=", "Description=GEOL_LEG"}));
}

TEST_F(FieldMapTemplateTest, LocationTemplateReplacesTheProposal)
{
    TfrAGSFieldMap &frame = Location();
    ASSERT_EQ(FieldOf(frame, "LOCA_NATE"), QStringLiteral("Easting"));
    IXMLTableType &table = tables.Add();
    table.SetTableName(QStringLiteral("LOCA"));
    table.SetHxTableName(QStringLiteral("BH Info"));
    // The key field belongs to a saved template although it has no row; reading it must not
    // disturb the rows.
    AddField(table, QStringLiteral("Borehole Reference"), QStringLiteral("LOCA_ID"));
    AddField(table, QStringLiteral("Easting"), QStringLiteral("LOCA_NATN"));
    AddField(table, QStringLiteral("Edit Text"), QStringLiteral("LOCA_REM"));
    frame.SetFromTemplate(table);
    // Only the template's two fields are left: Easting moves to LOCA_NATN, and Northing, Elevation
    // and End Depth are gone.
    EXPECT_EQ(Mapped(frame), QStringList({"", "Easting", "", "", "Edit Text"}));
    EXPECT_TRUE(frame.UpdateFieldMap());
    // For the borehole table the map lists just the fields that are mapped, while the lithology
    // map above also has lines with nothing after "=".
    EXPECT_EQ(frame.ImTable()->FieldMap,
              QStringList({"Borehole Reference=LOCA_ID", "Easting=LOCA_NATN", "Edit Text=LOCA_REM"}));
}

TEST_F(FieldMapTemplateTest, SavingWritesOnlyFramesWithAMappedField)
{
    TfrAGSFieldMap &unchosen = Geology();
    // Without a kind there is no mapped field, so the template gets no table at all instead of an
    // empty one.
    unchosen.SaveToTemplate(tables);
    EXPECT_EQ(tables.Count(), 0);
    TfrAGSFieldMap &frame = Geology();
    Choose(frame, QStringLiteral("Lithology"));
    frame.SaveToTemplate(tables);
    ASSERT_EQ(tables.Count(), 1);
    const IXMLTableType &table = tables.Items(0);
    EXPECT_EQ(table.TableName(), QStringLiteral("GEOL"));
    EXPECT_EQ(table.HxTableName(), QStringLiteral("Lithology"));
    QStringList fields;
    for (int i = 0; i < table.Field().Count(); ++i)
        fields.append(table.Field().Items(i).HxField() + u'=' + table.Field().Items(i).ImField());
    // The key is saved along with the mapped fields. Lithology, which no row holds, is left out.
    EXPECT_EQ(fields,
              QStringList({"Borehole Reference=LOCA_ID", "Top=GEOL_TOP", "Base=GEOL_BASE", "Description=GEOL_DESC"}));
}

// ---------------------------------------------------------------------------
// Import and viewing
// ---------------------------------------------------------------------------

TEST_F(FieldMapFrameTest, ImportMakesTheBoreholesAndFillsThemFromTheGroup)
{
    TfrAGSFieldMap &location = Location();
    TfrAGSFieldMap &geology = Geology();
    Choose(geology, QStringLiteral("Lithology"));
    TfrAGSFieldMap &unchosen = Frame(QStringLiteral("ISPT"), QStringLiteral("SPT"));
    // The location comes first, because its import makes the boreholes into which the strata go.
    // The reader was last moved to ISPT by the third frame, so each import has to fetch its own
    // group.
    location.ImportData();
    geology.ImportData();
    // A frame without a kind imports nothing and raises no message.
    unchosen.ImportData();
    ASSERT_EQ(control.QdDataList.size(), 2u);
    EXPECT_EQ(control.QdDataList[0]->Name, QStringLiteral("BH1"));
    EXPECT_DOUBLE_EQ(control.QdDataList[0]->Easting, 100.5);
    // LOCA_FDEP, mapped to End Depth, supplies the base depth: 12 for BH2.
    EXPECT_DOUBLE_EQ(control.QdDataList[1]->BaseDepth, 12.0);
    // Beside the lithology, each borehole says that its depths are metres.
    const auto strata = [&](size_t borehole) {
        const std::vector<TBaseDataList *> lists = control.QdDataList[borehole]->FindDataLists({qdLithology});
        // -1 marks a borehole with no lithology list or with several, and sets that apart from a
        // list that is empty.
        return lists.size() == 1 ? lists[0]->Count() : -1;
    };
    EXPECT_EQ(strata(0), 2);
    EXPECT_EQ(strata(1), 1);
    EXPECT_EQ(ModuleDepthUnit(*control.QdDataList[0]), tuMeters);
    EXPECT_TRUE(home.ui.messages().isEmpty());
}

TEST_F(FieldMapFrameTest, AFailedImportWarnsLogsTheGroupAndLeavesTheOthersGoing)
{
    TfrAGSFieldMap &location = Location();
    TfrAGSFieldMap &levels = Geology();
    Choose(levels, QStringLiteral("Water Levels"));
    // Descriptions are no dates, so the import of this group stops at its first row with
    // "Topsoil".
    Give(levels, QStringLiteral("Sample Date"), QStringLiteral("GEOL_DESC"));
    TfrAGSFieldMap &geology = Geology();
    Choose(geology, QStringLiteral("Lithology"));
    location.ImportData();
    // Queued before the import, which shows its warning and waits for an answer before it returns.
    home.ui.reply(mrOk);
    levels.ImportData();
    geology.ImportData();
    // One message for the group, not one for each of its three rows.
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("'Topsoil' is not a valid date")))
        << home.ui.messages()[0].toStdString();
    EXPECT_GE(ErrorObj().ErrorCount, 1);
    // The count is read before this line, as the reporter is gone afterwards. Freeing it first
    // ensures that the log has been written out before it is opened.
    FreeErrorObj();
    QFile log(dir.filePath("ImportError.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Group GEOL: ")) && text.contains(QStringLiteral("Topsoil")))
        << text.toStdString();
    // The lithology after the failed group was imported all the same.
    ASSERT_EQ(control.QdDataList.size(), 2u);
    bool lithology = false;
    // Looks for the kind among all lists, since the failed group may have left lists of its own in
    // the borehole.
    for (int i = 0; i < control.QdDataList[0]->Count(); ++i)
        lithology = lithology || control.QdDataList[0]->Items(i)->TableType() == qdLithology;
    EXPECT_TRUE(lithology);
}

TEST_F(FieldMapFrameTest, ViewingLoadsTheFramesOwnGroupWhenTheReaderHoldsAnother)
{
    TfrAGSFieldMap &frame = Geology();
    Frame(QStringLiteral("ISPT"), QStringLiteral("SPT"));  // the reader now holds ISPT
    // Makes sure that the reader has really moved on; otherwise the test would pass without any
    // group being loaded again.
    ASSERT_EQ(control.Reader->AgsBlock().Name, QStringLiteral("ISPT"));
    QString title;
    QString shown;
    int rows = 0;
    // Copies the name and the row count at once, because the block belongs to the reader and its
    // contents change when another group is loaded.
    frame.OnViewAGSData = [&](const QString &t, TInputBlockAgs *block) {
        title = t;
        shown = block->Name;
        rows = block->LineCount();
    };
    QTest::mouseClick(frame.btnViewTable(), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Field Geological Descriptions"));
    EXPECT_EQ(shown, QStringLiteral("GEOL"));
    EXPECT_EQ(rows, 3);
}

// ---------------------------------------------------------------------------
// Drawing and sizing
// ---------------------------------------------------------------------------

TEST_F(FieldMapFrameTest, FirstThirdAndFifthRowsAreTinted)
{
    TfrAGSFieldMap &frame = Location();
    frame.resize(800, 400);
    frame.show();
    QApplication::processEvents();
    QTableWidget &grid = *frame.grdMappedFields();
    // The highlight of a selected or current cell would cover the tint, so both are cleared before
    // the picture is taken.
    grid.clearSelection();
    grid.setCurrentCell(-1, -1);
    const QImage image = grid.viewport()->grab().toImage();
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QRect cell = grid.visualItemRect(grid.item(r, 1));
        // Takes a pixel near the lower right corner of the description cell, away from its text
        // and just inside the grid lines.
        const QColor pixel = image.pixelColor(cell.right() - 3, cell.bottom() - 2);
        // Rows count from 0, so the even ones are the first, third and fifth of the five location
        // rows.
        if (r % 2 == 0)
            EXPECT_EQ(pixel, TfrAGSFieldMap::TintColor()) << "row " << r;
        else
            EXPECT_NE(pixel, TfrAGSFieldMap::TintColor()) << "row " << r;
    }
}

TEST_F(FieldMapFrameTest, ColumnsFitTheirTextsFromTheDefaultWidthUpToTheGridWidth)
{
    TfrAGSFieldMap &frame = Geology();
    frame.resize(500, 300);
    frame.show();
    QApplication::processEvents();
    QTableWidget &grid = *frame.grdMappedFields();
    // Two hundred wide letters exceed any width the grid has here, which forces the upper limit.
    grid.item(0, 1)->setText(QString(200, u'W'));
    frame.SizeGridColumns();
    const QFontMetrics metrics(grid.font());
    int widestHeading = metrics.horizontalAdvance(QStringLiteral("Field Name"));
    for (const char *heading : {"GEOL_TOP", "GEOL_BASE", "GEOL_DESC", "GEOL_LEG"})
        widestHeading = std::max(widestHeading, metrics.horizontalAdvance(QString::fromLatin1(heading)));
    // The width is that of the widest text, the column title included, plus 8 pixels, but no less
    // than the default.
    EXPECT_EQ(grid.columnWidth(0), std::max(TfrAGSFieldMap::DefaultColWidth, widestHeading + 8));
    // The long description is cut off at the visible width of the grid, so that a single column
    // cannot grow beyond it.
    EXPECT_EQ(grid.columnWidth(1), grid.viewport()->width());
    // No kind is chosen, so the cells of this column are empty and the title alone decides its
    // width.
    EXPECT_EQ(grid.columnWidth(2), std::max(TfrAGSFieldMap::DefaultColWidth,
                                            metrics.horizontalAdvance(QStringLiteral("Quendal Field")) + 8));
}

}  // namespace
