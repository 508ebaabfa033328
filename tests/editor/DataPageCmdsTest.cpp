// The data editor's page commands on a page, offscreen: rows, statistics,
// the check against a design, renaming and deleting pages, edit-note
// entries and columns, with the user's answers scripted.

#include "editor/ui/DataPageCmds.h"

#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldItemClasses.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/EntNameDlg.h"
#include "editor/ui/PatPercFrm.h"
#include "editor/ui/RowDateDlgs.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ui/EditText.h"
#include "shell/ui/Text_Editor.h"
#include "support/GridRows.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A name question as the page asked it.
struct AskedName {
    QString caption;
    QString label;
    // The text in the name box before the scripted user types, which shows what the command
    // offered.
    QString proposed;
    // Lets a test compare caption, label and proposal in one expectation.
    bool operator==(const AskedName &) const = default;
};

// A rows question as the page asked it.
struct AskedRows {
    QString caption;
    int start = 0;
    int count = 0;
};

// Holds a real editor page and plays the user. Message boxes take their answers from home.ui, in
// the order queued, while dialogs go to the runner in "user", which notes what was asked before it
// answers. A test sets up both before it calls a command, because the command does not return
// until its questions are answered.
class DataPageCmdsTest : public ::testing::Test {
protected:
    DataPageCmdsTest()
    {
        // The members home and libraries are complete before this body runs, so the keyword table
        // is in place when the editor is built.
        page = std::make_unique<TDataEditorFrm>();
        page->resize(900, 600);
    }

    ~DataPageCmdsTest() override
    {
        // The text windows are top-level and outlive the page. One left open would be found by
        // TextWindows in the next test, as the list covers the whole application.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<TEditTextDialog *>(window))
                delete window;
    }

    // A page of the kind holding the rows, shown and not yet modified.
    TBaseGrid &AddPage(const QString &caption, TQDData kind, const TGridRows &rows)
    {
        TBaseGrid *grid = page->AddNewSheet(caption, kind);
        SetGridRows(grid->Grid(), rows);
        // Filling the grid is not the change under test. With both flags cleared, a later
        // Modified() shows what the command itself did.
        grid->SetModified(false);
        page->SetModified(false);
        return *grid;
    }

    // Brings the page to the front and puts the cursor on a cell, since the commands act on the
    // current page and cell. Row 0 holds the titles, so data starts at row 1.
    void Activate(TBaseGrid &grid, int col, int row)
    {
        page->PageControl()->setCurrentWidget(&grid);
        grid.Grid().SetCurrent({col, row});
        grid.ShowGridSelection();
    }

    // The user types the name and presses OK; a null name cancels.
    void AnswerName(const QString &typed)
    {
        user.reset();
        // The text is captured by value because the function runs later, when a command opens its
        // dialog. The runner stays in place, so one call can answer several dialogs the same way.
        user.emplace([this, typed](QDialog &dialog) {
            // Casting to a reference throws if some other dialog opens, so a wrong dialog fails
            // the test instead of being answered.
            auto &names = dynamic_cast<TdlgEntName &>(dialog);
            askedNames.push_back({names.windowTitle(), names.NameLabel()->text(), names.Name()});
            // The test is for a null string, not an empty one: QString() cancels, while an empty
            // literal is typed as an empty name.
            if (typed.isNull())
                return int(QDialog::Rejected);
            names.NameBox()->setEditText(typed);
            // Goes through the dialog's own OK handler and returns the result it leaves, so a
            // check made in that handler takes part in the test.
            names.btnOkClick();
            return names.result();
        });
    }

    // The user types the row (or start row) and count and presses OK.
    void AnswerRows(int start, int count)
    {
        user.reset();
        user.emplace([this, start, count](QDialog &dialog) {
            auto &rows = dynamic_cast<TdlgGetRowsCnt &>(dialog);
            // The boxes are read before they are overwritten, so askedRows keeps the proposal and
            // not the typed answer.
            askedRows = AskedRows{rows.windowTitle(), rows.edtStartRow()->value(), rows.edtRowCnt()->value()};
            rows.edtStartRow()->setValue(start);
            rows.edtRowCnt()->setValue(count);
            return int(QDialog::Accepted);
        });
    }

    QStringList TabCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < page->PageControl()->count(); ++i)
            captions << page->PageControl()->tabText(i);
        return captions;
    }

    // Gives the request at this position, counted from the start of the test and not from the last
    // command. It throws if there is no such request or if it was not a message box.
    MessageRequest Asked(size_t index) const { return std::get<MessageRequest>(home.ui.requests().at(index)); }

    // The text windows open now.
    static std::vector<TEditTextDialog *> TextWindows()
    {
        std::vector<TEditTextDialog *> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *text = qobject_cast<TEditTextDialog *>(window))
                windows.push_back(text);
        return windows;
    }

    ScriptedHome home;
    ShippedLibraries libraries;  // the keyword table the page loads
    // Members are destroyed in reverse order: the dialog runner goes before the page, and the page
    // before the libraries and the scripted home it was built on.
    std::unique_ptr<TDataEditorFrm> page;
    std::optional<ScopedDialogRunner> user;
    std::vector<AskedName> askedNames;
    // Empty until a rows question has been asked, which is how a test tells that no dialog
    // appeared.
    std::optional<AskedRows> askedRows;
};

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

class RowsOnAPage : public DataPageCmdsTest {
protected:
    // Depth and GR, ten data rows r1..r10.
    TBaseGrid &TenRows()
    {
        // The titles take row 0, so r1 stands in row 1 and r10 in row 10, and the grid has 11
        // rows.
        TGridRows rows{{QStringLiteral("Depth"), QStringLiteral("GR")}};
        for (int r = 1; r <= 10; ++r)
            rows.push_back({QStringLiteral("r%1").arg(r), QString::number(r * 10)});
        return AddPage(QStringLiteral("Logs"), qdPoint, rows);
    }
};

TEST_F(RowsOnAPage, EachOperationProposesTheSelectionAndAppliesTheAnswer)
{
    struct Case {
        TGridOp op;
        int selTop, selBottom;
        const char *caption;
        int proposedStart, proposedCount;
        // Go To takes its row from the second box: with 1 and 7 typed, row 7 becomes current. That
        // box proposes 10, the number of data rows.
        int typedStart, typedCount;
        int rowCount, currentRow;
        QStringList firstRows;  // column 0 from the title on
        bool modified;
    };
    // Append proposes 50 rows for a selection of one row, but the selected number for a larger
    // one: rows 2 to 5 propose 4. Five appended rows make 11 into 16. Inserting two at row 2 gives
    // 13, with blanks in rows 2 and 3 and r2 moved down to row 4.
    const Case cases[] = {
        {goAppend, 3, 3, "Append Rows to Grid", 3, 50, 3, 5, 16, 3, {"Depth", "r1", "r2"}, true},
        {goAppend, 2, 5, "Append Rows to Grid", 2, 4, 2, 4, 15, 2, {"Depth", "r1", "r2"}, true},
        {goInsert, 2, 3, "Insert Rows to Grid", 2, 2, 2, 2, 13, 2, {"Depth", "r1", "", "", "r2"}, true},
        {goDelete, 2, 4, "Delete Rows from Grid", 2, 3, 2, 3, 9, 2, {"Depth", "r1", "r5", "r6"}, true},
        {goGoTo, 4, 4, "Go To Grid Row", 1, 10, 1, 7, 11, 7, {"Depth", "r1", "r2"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case adds a fresh sheet, so earlier cases do not disturb its rows. AddPage also
        // clears the page's modified flag, which the case before may have set.
        TBaseGrid &view = TenRows();
        TStringGrid &grid = view.Grid();
        Activate(view, 1, c.selTop);
        // The selection is set after Activate, which moves the current cell. It spans column 1
        // from the top row to the bottom row.
        grid.SetSelection({1, c.selTop, 1, c.selBottom});
        AnswerRows(c.typedStart, c.typedCount);

        RowsCommand(*page, c.op);

        ASSERT_TRUE(askedRows);
        EXPECT_EQ(askedRows->caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(askedRows->count, c.proposedCount);
        // The proposed start row is checked for Insert and Delete; for the other two operations
        // the value in the table is not compared.
        if (c.op == goInsert || c.op == goDelete) {
            EXPECT_EQ(askedRows->start, c.proposedStart);
        }
        EXPECT_EQ(grid.RowCount(), c.rowCount);
        EXPECT_EQ(grid.Row(), c.currentRow);
        EXPECT_EQ(GridColumn(grid, 0).mid(0, c.firstRows.size()), c.firstRows);
        EXPECT_EQ(grid.Modified(), c.modified);
        EXPECT_EQ(page->Modified(), c.modified);
        // Cleared so that the next case cannot pass on this case's question.
        askedRows.reset();
    }
}

TEST_F(RowsOnAPage, GrowingPastTheRowLimitIsRefused)
{
    TBaseGrid &view = TenRows();
    Activate(view, 1, 1);
    for (TGridOp op : {goAppend, goInsert}) {
        // The count alone equals the limit, so together with the rows already there it goes over.
        // The grid must keep its 11 rows and stay unmodified.
        AnswerRows(1, MaxRowsOfPage);
        home.ui.reply(mrOk);
        RowsCommand(*page, op);
        EXPECT_EQ(view.Grid().RowCount(), 11);
        EXPECT_FALSE(view.Grid().Modified());
    }
    // One message for each of the two operations, with the same wording.
    EXPECT_EQ(home.ui.messages(), QStringList(2, QStringLiteral("A data page cannot hold more than 10000000 rows.")));
}

TEST_F(RowsOnAPage, NothingIsAskedOnTheBhInfoPage)
{
    TenRows();
    // Tab 0 is BH Info, which is not one of the grid pages these commands work on.
    page->PageControl()->setCurrentIndex(0);
    // A runner is installed although no question is expected: if a command did ask, the question
    // would be recorded and the check below would fail.
    AnswerRows(1, 5);
    for (TGridOp op : {goAppend, goInsert, goDelete, goGoTo})
        RowsCommand(*page, op);
    StatisticsCommand(*page);
    EXPECT_FALSE(askedRows);
    EXPECT_TRUE(home.ui.requests().empty()) << home.ui.asked().join(u'\n').toStdString();
    EXPECT_TRUE(TextWindows().empty());
}

// ---------------------------------------------------------------------------
// Statistics and the check against a design
// ---------------------------------------------------------------------------

TEST_F(DataPageCmdsTest, StatisticsOfTheCurrentColumnOpenInATextWindow)
{
    TBaseGrid &grid = AddPage(QStringLiteral("Logs"), qdPoint,
                              {{"Depth", "GR", "Lith"}, {"1", "10", "sand"}, {"2", "", "clay"}, {"3", "30", ""}});
    Activate(grid, 1, 2);
    StatisticsCommand(*page);
    ASSERT_EQ(TextWindows().size(), 1u);
    TEditTextDialog *window = TextWindows().front();
    EXPECT_EQ(window->windowTitle(), "'GR' Column Statistics");
    // The blank cell is skipped, which leaves 10 and 30: two samples, sum 40, mean 20. The
    // deviation divides by the samples less one, so it is the root of (100 + 100) / 1, or 14.1421;
    // dividing by two would give 10.
    EXPECT_EQ(window->Editor->Text().split(u'\n'),
              (QStringList{"Column Name = GR", "Samples = 2", "Minimum = 10.0000", "Maximum = 30.0000",
                           "Sum     = 40.0000", "Mean    = 20.0000", "Standard Deviation = 14.1421"}));

    // A column without numbers: a warning and no window.
    delete window;
    Activate(grid, 2, 1);
    home.ui.reply(mrOk);
    StatisticsCommand(*page);
    // This can hold because the first window was deleted above; TextWindows would still find it
    // otherwise.
    EXPECT_TRUE(TextWindows().empty());
    EXPECT_EQ(home.ui.messages(), QStringList{"There were no numeric values found."});
    EXPECT_EQ(Asked(0).kind, MessageKind::Warning);
}

class CheckDataOnAPage : public DataPageCmdsTest {
protected:
    // Adds a curve to the design under the given name. The name is set first, because release()
    // leaves the local pointer null and hands the item to the list.
    void AddCurve(const QString &name)
    {
        std::unique_ptr<TldBase> item = CreateItemOfKind(ldCurve, &design, nullptr, liBody);
        item->EntName = name;
        design.Add(item.release());
    }

    // Runs the check and returns the report's lines. With any number of windows but one it returns
    // a line such as "0 windows", so the caller's comparison fails readably. The window is deleted
    // afterwards, so a second call in the same test again finds a single one.
    QStringList Report()
    {
        CheckDataAgainstDesign(*page, design);
        const std::vector<TEditTextDialog *> windows = TextWindows();
        if (windows.size() != 1)
            return {QStringLiteral("%1 windows").arg(windows.size())};
        const QString text = windows.front()->Editor->Text();
        EXPECT_EQ(windows.front()->windowTitle(), "Check Data against LogDesign");
        delete windows.front();
        return text.split(u'\n');
    }

    TldBaseList design{true};
};

TEST_F(CheckDataOnAPage, TheGridsAreComparedAsTheyAreNow)
{
    AddCurve(QStringLiteral("GR"));
    AddCurve(QStringLiteral("SP"));
    // Opened from a module that has GR only...
    auto data = std::make_unique<TQDDataModule>();
    // The table GR in the group Logs becomes a column on a page when LoadEditor runs. The design
    // also wants SP, which the module lacks, so the first report names it.
    data->AddNewList(QStringLiteral("GR"), QStringLiteral("Logs"), qdPoint);
    page->Doc().SetQdData(std::move(data));
    page->LoadEditor();
    EXPECT_TRUE(Report().contains(QStringLiteral("SP - Point Data")));

    // ...then SP added on the page: the check sees it.
    TStringGrid &logs = page->GridPage(0)->Grid();
    // The grid has to grow before the title is written, since the new column's index is the new
    // count less one. The module set above is not touched, so the second report must come from the
    // grid.
    logs.SetColCount(logs.ColCount() + 1);
    logs.SetCell(logs.ColCount() - 1, 0, QStringLiteral("SP"));
    const QStringList report = Report();
    EXPECT_FALSE(report.contains(QStringLiteral("SP - Point Data")));
    // GR and SP now exist on both sides, so the report has nothing to list in either direction and
    // says none twice.
    EXPECT_EQ(report.count(QStringLiteral(" -- none --")), 2);
}

TEST_F(CheckDataOnAPage, APageWithoutAModuleKeepsNone)
{
    AddCurve(QStringLiteral("GR"));
    AddPage(QStringLiteral("Logs"), qdPoint, {{"Depth", "GR"}, {"1", "5"}});
    AddPage(QStringLiteral("Lith"), qdLithology, {{"Top", "Base", "Lith"}});
    // The case depends on the editor having no module at the start; the same check at the end
    // shows that the comparison left none behind.
    ASSERT_EQ(page->Doc().QdData(), nullptr);
    const QStringList report = Report();
    // Lith has data but no item in the design. Taking it with mid() gives an empty list if the
    // report is too short, which fails the comparison without an invalid index.
    EXPECT_EQ(report.mid(3, 1), QStringList{"Lith - Lithology"});
    EXPECT_EQ(page->Doc().QdData(), nullptr);
    EXPECT_FALSE(page->Modified());
}

TEST_F(CheckDataOnAPage, NothingHappensWithoutADesignWindow)
{
    AddPage(QStringLiteral("Logs"), qdPoint, {{"Depth", "GR"}});
    CheckDataCommand(*page);
    EXPECT_TRUE(TextWindows().empty());
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

TEST_F(DataPageCmdsTest, RenamingAPageAsksForTheNewCaption)
{
    TBaseGrid &logs = AddPage(QStringLiteral("Logs"), qdPoint, {{"Depth", "GR"}});
    AddPage(QStringLiteral("Deep"), qdPoint, {{"Depth", "RES"}});
    AddPage(QStringLiteral("Shallow"), qdLithology, {{"Top", "Base", "Lith"}});
    Activate(logs, 1, 1);

    // Another point page's caption is refused: the two would merge.
    AnswerName(QStringLiteral("deep"));
    home.ui.reply(mrOk);
    EditPageNameCommand(*page);
    EXPECT_EQ(home.ui.messages(), QStringList{"The Point Data data page \"deep\" is already used."});
    EXPECT_EQ(TabCaptions(), (QStringList{"BH Info", "Logs", "Deep", "Shallow"}));
    EXPECT_FALSE(page->Modified());

    // A lithology page's caption is free for a point page.
    AnswerName(QStringLiteral("Shallow"));
    EditPageNameCommand(*page);
    // Two tabs may carry the same caption when their kinds differ, as "Shallow" does here for
    // point and lithology data.
    EXPECT_EQ(TabCaptions(), (QStringList{"BH Info", "Shallow", "Deep", "Shallow"}));
    EXPECT_TRUE(logs.Grid().Modified());
    EXPECT_TRUE(page->Modified());
    const AskedName expected{"Rename a Data Page", "New Name:", "Logs"};
    // Two commands made two questions: after the refusal the first command ended without asking
    // again.
    ASSERT_EQ(askedNames.size(), 2u);
    EXPECT_EQ(askedNames[0], expected);
}

TEST_F(DataPageCmdsTest, BhInfoCannotBeRenamed)
{
    AddPage(QStringLiteral("Logs"), qdPoint, {{"Depth", "GR"}});
    page->PageControl()->setCurrentIndex(0);
    // If the name dialog did open, this runner would record it, and the check for an empty
    // askedNames would fail.
    AnswerName(QStringLiteral("Header"));
    home.ui.reply(mrOk);
    EditPageNameCommand(*page);
    EXPECT_TRUE(askedNames.empty());
    EXPECT_EQ(home.ui.messages(), QStringList{"The page \"BH Info\" cannot be renamed."});
    EXPECT_EQ(Asked(0).kind, MessageKind::Warning);
    EXPECT_EQ(TabCaptions(), (QStringList{"BH Info", "Logs"}));
}

TEST_F(DataPageCmdsTest, DeletingAPageAsksFirst)
{
    // The apostrophe matters: the message caption doubles it, as in 'Bob''s', while the message
    // text shows the name as it is.
    TBaseGrid &bobs = AddPage(QStringLiteral("Bob's"), qdLithology, {{"Top", "Base", "Lith"}});
    Activate(bobs, 0, 1);
    home.ui.reply(mrNo);
    DeleteDataPageCommand(*page);
    EXPECT_EQ(TabCaptions(), (QStringList{"BH Info", "Bob's"}));
    EXPECT_FALSE(page->Modified());

    home.ui.reply(mrYes);
    DeleteDataPageCommand(*page);
    EXPECT_EQ(TabCaptions(), QStringList{"BH Info"});
    EXPECT_TRUE(page->Modified());

    // This is the first of the two questions, the one answered No.
    const MessageRequest question = Asked(0);
    EXPECT_EQ(question.caption, "Page Deletion Warning - 'Bob''s'");
    EXPECT_EQ(question.text, "You are about to delete the page 'Bob's' and all the data on it! \r\rDelete the page?");
    EXPECT_EQ(question.kind, MessageKind::Warning);
    EXPECT_EQ(question.buttons, DialogButton::Yes | DialogButton::No);
}

// ---------------------------------------------------------------------------
// Edit-note entries
// ---------------------------------------------------------------------------

class EntriesOnAPage : public DataPageCmdsTest {
protected:
    // The first page is added in the initializer, which works because the base class has already
    // built the editor. The second page gives the tests a name that is in use elsewhere, and
    // Activate then returns to Notes with the cursor on Driller in row 2.
    EntriesOnAPage()
        : notes(AddPage(QStringLiteral("Notes"), qdNote, {{"Name", "Text"}, {"Client", "Acme"}, {"Driller", "Bo"}}))
    {
        AddPage(QStringLiteral("More"), qdNote, {{"Name", "Text"}, {"Site", "North"}});
        Activate(notes, 1, 2);
    }

    TBaseGrid &notes;
};

TEST_F(EntriesOnAPage, AddingRefusesANameInUseOnAnyPageOfTheKind)
{
    // "Site" stands on the other page, More, and with a capital letter. The refusal shows that the
    // search covers both pages and ignores case.
    AnswerName(QStringLiteral("site"));
    home.ui.reply(mrOk);
    EditEntryCommand(*page, qdNote, TNameCmd::Add);
    EXPECT_EQ(home.ui.messages(), QStringList{"The Edit Note \"site\" is already in use."});
    EXPECT_EQ(Asked(0).caption, "Duplicate Warning");
    EXPECT_EQ(notes.Grid().RowCount(), 3);
    EXPECT_FALSE(page->Modified());

    AnswerName(QStringLiteral("Logger"));
    EditEntryCommand(*page, qdNote, TNameCmd::Add);
    EXPECT_EQ(GridColumn(notes.Grid(), 0), (QStringList{"Name", "Client", "Driller", "Logger"}));
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(askedNames.back(), (AskedName{"Add an Edit Note", "Edit Note Name:", ""}));

    // An edit-text command does nothing on an edit-note page.
    EditEntryCommand(*page, qdText, TNameCmd::Add);
    // Still two questions: the kind passed to the command has to match the kind of the current
    // page before anything is asked.
    EXPECT_EQ(askedNames.size(), 2u);
}

TEST_F(EntriesOnAPage, RenamingKeepsItsOwnNameButNotAnothers)
{
    // Driller is the current entry, so typing "client" runs into the entry in row 1.
    AnswerName(QStringLiteral("client"));
    home.ui.reply(mrOk);
    EditEntryCommand(*page, qdNote, TNameCmd::Rename);
    EXPECT_EQ(home.ui.messages(), QStringList{"The Edit Note \"client\" is already used."});
    EXPECT_EQ(notes.Grid().Cell(0, 2), "Driller");
    EXPECT_FALSE(page->Modified());

    // The same name in other letters matches the entry being renamed, which must not count as a
    // duplicate of itself.
    AnswerName(QStringLiteral("DRILLER"));
    EditEntryCommand(*page, qdNote, TNameCmd::Rename);
    EXPECT_EQ(notes.Grid().Cell(0, 2), "DRILLER");
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(askedNames.front(), (AskedName{"Rename an Edit Note", "Edit Note Name:", "Driller"}));
}

TEST_F(EntriesOnAPage, DeletingAsksAndRemovesTheCurrentRow)
{
    // The cursor is on Driller, placed there by the fixture, and the message names both the entry
    // and its tab.
    home.ui.reply(mrYes);
    EditEntryCommand(*page, qdNote, TNameCmd::Delete);
    EXPECT_EQ(GridColumn(notes.Grid(), 0), (QStringList{"Name", "Client"}));
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(Asked(0).caption, "Deletion Warning - 'Driller'");
    EXPECT_EQ(Asked(0).text, "Delete the Edit Note 'Driller' from the 'Notes' tab?");
}

// ---------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------

class ColumnsOnAPage : public DataPageCmdsTest {
protected:
    ColumnsOnAPage()
        : logs(AddPage(QStringLiteral("Logs"), qdPoint, {{"Depth", "GR", "SP"}, {"1", "10", "-5"}})),
          deep(AddPage(QStringLiteral("Deep"), qdPoint, {{"Depth", "RES"}, {"1", "2"}})),
          core(AddPage(QStringLiteral("Core"), qdTmInterval, {{"Top", "Base", "Sample Date", "pH", "Eh"}}))
    {
        // The existing value columns are typed as numbers, the type that the test for adding a
        // column expects of the new one.
        logs.Grid().SetColTypes(1, ctNumber);
        logs.Grid().SetColTypes(2, ctNumber);
    }

    // Members are initialized in the order declared here, so Logs, Deep and Core become grid pages
    // 0, 1 and 2. The rename test reaches them by those numbers.
    TBaseGrid &logs;
    TBaseGrid &deep;
    TBaseGrid &core;
};

TEST_F(ColumnsOnAPage, AddingAppendsAValueColumnUnlessTheNameIsTaken)
{
    Activate(logs, 1, 1);
    // RES is a column of the page Deep, not of the current one. Column names are therefore
    // compared across the point pages, and without regard to case.
    AnswerName(QStringLiteral("res"));
    home.ui.reply(mrOk);
    ColumnCommand(*page, TNameCmd::Add);
    EXPECT_EQ(home.ui.messages(), QStringList{"The Point Data Column \"res\" is already in use."});
    EXPECT_EQ(logs.Grid().ColCount(), 3);

    AnswerName(QStringLiteral("Caliper"));
    ColumnCommand(*page, TNameCmd::Add);
    EXPECT_EQ(GridRows(logs.Grid())[0], (QStringList{"Depth", "GR", "SP", "Caliper"}));
    EXPECT_EQ(logs.Grid().GetColTypes(3), ctNumber);
    EXPECT_TRUE(logs.Grid().Modified());
    EXPECT_EQ(askedNames.back(), (AskedName{"Add a Column", "Column Name:", ""}));
}

TEST_F(ColumnsOnAPage, RenamingFromAKeyColumnRenamesTheFirstValueColumn)
{
    struct Case {
        int pageIndex;  // Logs, Deep, Core
        int col;
        const char *typed;
        int renamed;  // the column renamed, -1 refused
        const char *proposed;
        const char *message;
    };
    // The cases build on each other: the second leaves the title as "sp", which the third must
    // then propose. Column 0 of Logs is the depth, so the rename moves on to column 1; in Core the
    // first three columns are keys, so it moves from 2 to 3.
    const Case cases[] = {
        {0, 0, "Gamma", 1, "GR", ""},
        {0, 2, "sp", 2, "SP", ""},  // its own title in other letters
        {0, 2, "RES", -1, "sp", "The Point Data Column \"RES\" is already used."},
        // Time data keeps its sample date: the first value column is pH.
        {2, 2, "Acidity", 3, "pH", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TBaseGrid &grid = *page->GridPage(c.pageIndex);
        const TGridRows before = GridRows(grid.Grid());
        Activate(grid, c.col, 1);
        askedNames.clear();
        AnswerName(QString::fromLatin1(c.typed));
        // Messages pile up over the cases, so the count taken here lets the check below look at
        // the new ones alone.
        const qsizetype messages = home.ui.messages().size();
        if (c.renamed < 0)
            home.ui.reply(mrOk);
        ColumnCommand(*page, TNameCmd::Rename);
        ASSERT_EQ(askedNames.size(), 1u);
        EXPECT_EQ(askedNames[0], (AskedName{"Rename a Column", "Column Name:", QString::fromLatin1(c.proposed)}));
        if (c.renamed < 0) {
            EXPECT_EQ(home.ui.messages().mid(messages), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(GridRows(grid.Grid()), before);
        } else {
            EXPECT_EQ(grid.Grid().Cell(c.renamed, 0), QString::fromLatin1(c.typed));
            // The cursor moves to the renamed column, even when the command started from a key
            // column.
            EXPECT_EQ(grid.Grid().Col(), c.renamed);
        }
    }
}

TEST_F(ColumnsOnAPage, KeyColumnsCannotBeDeleted)
{
    // The number of key columns depends on the kind: the depth for point data, but top, base and
    // sample date for time data.
    for (const auto &[grid, col, title] :
         {std::tuple{&logs, 0, "Depth"}, {&core, 0, "Top"}, {&core, 1, "Base"}, {&core, 2, "Sample Date"}}) {
        Activate(*grid, col, 1);
        home.ui.reply(mrOk);
        ColumnCommand(*page, TNameCmd::Delete);
        EXPECT_EQ(home.ui.messages().back(), QStringLiteral("You cannot delete the '%1' column.").arg(title));
    }
    EXPECT_EQ(GridRows(core.Grid())[0], (QStringList{"Top", "Base", "Sample Date", "pH", "Eh"}));
    EXPECT_EQ(logs.Grid().ColCount(), 3);
    EXPECT_FALSE(page->Modified());
}

TEST_F(ColumnsOnAPage, DeletingAValueColumnAsksFirst)
{
    Activate(logs, 2, 1);
    // The answers are used in order: No leaves the three columns as they are, and Yes on the
    // second command removes SP together with its cells.
    home.ui.reply(mrNo).reply(mrYes);
    ColumnCommand(*page, TNameCmd::Delete);
    EXPECT_EQ(logs.Grid().ColCount(), 3);
    ColumnCommand(*page, TNameCmd::Delete);
    EXPECT_EQ(GridRows(logs.Grid()).at(0), (QStringList{"Depth", "GR"}));
    EXPECT_EQ(GridRows(logs.Grid()).at(1), (QStringList{"1", "10"}));
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(Asked(0).caption, "Deletion Warning - 'SP'");
    EXPECT_EQ(Asked(0).text, "Delete the Point Data column 'SP' from the page 'Logs'?");
}

TEST_F(ColumnsOnAPage, DeletingThePagesOnlyValueColumnDeletesThePage)
{
    Activate(deep, 1, 1);
    home.ui.reply(mrYes);
    ColumnCommand(*page, TNameCmd::Delete);
    EXPECT_EQ(TabCaptions(), (QStringList{"BH Info", "Logs", "Core"}));
    // The command puts the page question in place of the column question. One queued answer is
    // enough, as the user is asked once.
    EXPECT_EQ(Asked(0).caption, "Page Deletion Warning - 'Deep'");
}

TEST_F(DataPageCmdsTest, APercentagePageNamesItsColumnsInItsOwnEditor)
{
    TBaseGrid &percent = AddPage(QStringLiteral("Grain Size"), qdPercentage, {{"Top", "Base", "Sand", "Clay"}});
    Activate(percent, 1, 1);
    // Add and Rename open the percentage editor instead of a name question.
    int percentEditors = 0;
    user.reset();
    user.emplace([&percentEditors](QDialog &dialog) {
        // A pointer cast gives null for any other dialog, so the counter rises for the percentage
        // editor alone.
        percentEditors += dynamic_cast<TPatPercFrm *>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    ColumnCommand(*page, TNameCmd::Add);
    ColumnCommand(*page, TNameCmd::Rename);
    // The runner holds a reference to the local counter but lives in the fixture, which outlasts
    // this test body, so it is dropped while the counter still exists.
    user.reset();
    EXPECT_EQ(percentEditors, 2);
    EXPECT_TRUE(askedNames.empty());

    // Deleting does not go to the percentage editor. The cursor is on Base, a key column, so the
    // command refuses with a message and the four columns stay.
    home.ui.reply(mrOk);
    ColumnCommand(*page, TNameCmd::Delete);
    EXPECT_EQ(home.ui.messages(), QStringList{"You cannot delete the 'Base' column."});
    EXPECT_EQ(percent.Grid().ColCount(), 4);
}

}  // namespace
