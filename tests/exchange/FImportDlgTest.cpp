// The table import wizard driven as a user drives it, on a data editor with a
// point data page: choosing files of each kind, the delimiter it settles on,
// pairing columns, and the rows it writes into the page grid.

#include "exchange/ui/FImportDlg.h"

#include "shell/ui/DialogEdits.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "exchange/DbfImage.h"
#include "exchange/ImportReaders.h"
#include "exchange/ui/HxWizardHeader.h"
#include "platform/XlsxWorkbook.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Row 0 of the grid carries the titles, so the page starts with kOldRows + 1 = 20 rows, and the
// row counts expected below include that title row.
constexpr int kOldRows = 19;  // data rows the page holds before an import

// Each test gets its own editor with a Logs page and a Beds page, and a wizard bound to it but not
// yet shown. A test picks the reader with SetReader, shows the wizard, names a file, pairs columns
// and presses Finish; the helpers cover those steps and read back the pairing table and the Logs
// grid.
class FImportDlgTest : public ::testing::Test {
protected:
    FImportDlgTest()
    {
        // The project folder is the temporary directory, so what the wizard puts beside the
        // project lands there: the tagged file test looks for ImportError.log in it.
        DNA().ProjectFolder = work.path();
        editor = std::make_unique<TDataEditorFrm>();
        TStringGrid &logs = editor->AddNewSheet(QStringLiteral("Logs"), qdPoint)->Grid();
        logs.SetColCount(3);
        logs.SetRowCount(kOldRows + 1);
        const QString titles[] = {QStringLiteral("Depth"), QStringLiteral("GR"), QStringLiteral("SP")};
        for (int c = 0; c < 3; ++c) {
            logs.SetCell(c, 0, titles[c]);
            // The text names its own place, "old 4.1" being row 4, column 1, so a check can tell
            // an untouched cell from a written one and see whether a row has moved.
            for (int r = 1; r <= kOldRows; ++r)
                logs.SetCell(c, r, QStringLiteral("old %1.%2").arg(r).arg(c));
        }
        TStringGrid &beds = editor->AddNewSheet(QStringLiteral("Beds"), qdLithology)->Grid();
        beds.SetColCount(2);
        beds.SetCell(0, 0, QStringLiteral("Top"));
        beds.SetCell(1, 0, QStringLiteral("Keyword"));
        // Unchanged until the wizard writes.
        logs.SetModified(false);
        beds.SetModified(false);
        editor->SetModified(false);
        // Tab 0 is the borehole information, so tab 1 is the Logs page. Tab numbers run one ahead
        // of GridPage(), which counts the data pages from 0.
        editor->PageControl()->setCurrentIndex(1);
        dlg = std::make_unique<TdlgImport>();
        dlg->SetEditor(*editor);
    }

    TStringGrid &logs() { return editor->GridPage(0)->Grid(); }
    // Null when no reader is set or it is one of another kind, so a test checks the pointer before
    // it reads Delim.
    TASCIIReader *textReader() { return dynamic_cast<TASCIIReader *>(dlg->Reader.get()); }

    // Returns the full path of the file. The local QFile closes on return, which flushes the
    // bytes, so the wizard finds the content complete. An existing file of that name is
    // overwritten.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = work.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The file chosen in the file dialog with that filter in use; then the
    // replies to what reading it asks.
    void browse(const QString &path, int filterIndex, std::initializer_list<ModalResult> replies = {})
    {
        // The answers are queued before the click because the file request and the questions that
        // follow it come up while click() is still running. They are taken in the order given
        // here, the file first.
        FileAnswer answer;
        answer.accepted = true;
        answer.path = path;
        answer.filterIndex = filterIndex;
        home.ui.reply(answer);
        for (ModalResult reply : replies)
            home.ui.reply(reply);
        dlg->edtFilename()->browseButton()->click();
    }
    // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the signal is
    // emitted by hand after the index is set. Without it the wizard would not learn that an entry
    // was picked.
    void chooseDelimiter(const QString &caption)
    {
        const int entry = dlg->cbxDelimiter()->findText(caption);
        dlg->cbxDelimiter()->setCurrentIndex(entry);
        emit dlg->cbxDelimiter()->activated(entry);
    }
    // Row `row` of the pairing table (from 1) receives a page column (or " none").
    void pair(int row, const QString &pageColumn)
    {
        // Table items count from 0 and `row` from 1, hence row - 1; column 1 holds the page
        // columns. Selecting the cell comes first, since the choice made in the chooser goes to
        // the selected row.
        dlg->grdCurve()->setCurrentCell(row - 1, 1);
        QComboBox *chooser = dlg->cbxCurFields();
        const int entry = chooser->findText(pageColumn);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // the pairing.
        ASSERT_GE(entry, 0) << pageColumn.toStdString();
        chooser->setCurrentIndex(entry);
        emit chooser->activated(entry);
    }
    // One entry for each file column, as "file column>page column"; nothing after the '>' means
    // unpaired. Row 0 holds the titles, so a CurveRowCount() of 2 stands for a single entry.
    QStringList pairings() const
    {
        QStringList list;
        for (int r = 1; r < dlg->CurveRowCount(); ++r)
            list << dlg->CurveCell(0, r) + u'>' + dlg->CurveCell(1, r);
        return list;
    }
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c < logs().ColCount(); ++c)
            cells << logs().Cell(c, r);
        return cells;
    }
    // A text file of `rows` data rows: Depth, Gamma and Label columns.
    QString tenRowFile(int rows = 10)
    {
        // Data row r reads r * 10, r and "L" with r, so row 3 is "30", "3", "L3". Any cell found
        // in the page therefore tells which file row and column it came from.
        QByteArray text = "Depth\tGamma\tLabel\n";
        for (int r = 1; r <= rows; ++r)
            text += QByteArray::number(r * 10) + '\t' + QByteArray::number(r) + "\tL" + QByteArray::number(r) + '\n';
        return write(QStringLiteral("logs.tab"), text);
    }
    // Leaves the wizard on the pairing page with Depth and Gamma paired to Depth and GR. Label and
    // the page's SP stay unpaired, which is what the tests start from when they pair row 3.
    void openTextAndPair(const QString &path)
    {
        dlg->SetReader(QStringLiteral("text"));
        dlg->show();
        browse(path, 1);
        dlg->btnNext()->click();
        pair(1, QStringLiteral("Depth"));
        pair(2, QStringLiteral("GR"));
    }

    ScriptedHome home;
    QTemporaryDir work;
    std::unique_ptr<TDataEditorFrm> editor;
    std::unique_ptr<TdlgImport> dlg;  // before the editor it works on goes
};

// ---------------------------------------------------------------------------
// Choosing a text file: the delimiter proposed and the one settled on
// ---------------------------------------------------------------------------

struct DelimiterCase {
    const char *name;
    const char *text;
    int filterIndex;       // 1 Tab, 2 Comma, 3 Space, 4 All Files
    QChar delimiter;       // what the reader reads with
    const char *selected;  // the delimiter entry shown
    QStringList titles;
};

class DelimiterChoice : public FImportDlgTest, public ::testing::WithParamInterface<DelimiterCase> {};

// The filter chosen proposes a delimiter, and the reader keeps it only if the file bears it out.
// With the Space filter, "Depth;Top GR" over "1;2" is read with ';', which keeps "Top GR" as one
// title. For ';' and '|' the reader's delimiter and the entry shown differ, so both are checked.
TEST_P(DelimiterChoice, SettlesOnTheProposalOrTheFirstCandidateFound)
{
    const DelimiterCase &c = GetParam();
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    browse(write(QStringLiteral("table.txt"), c.text), c.filterIndex);

    ASSERT_NE(textReader(), nullptr);
    EXPECT_EQ(textReader()->Delim, c.delimiter);
    EXPECT_EQ(dlg->cbxDelimiter()->currentText(), c.selected);
    QStringList titles;
    for (int r = 1; r < dlg->CurveRowCount(); ++r)
        titles << dlg->CurveCell(0, r);
    EXPECT_EQ(titles, c.titles);
    EXPECT_TRUE(dlg->btnNext()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DelimiterChoice,
    ::testing::Values(
        DelimiterCase{"CommaFilterCommaFile", "Depth,GR\n1,2\n", 2, u',', "Comma", {"Depth", "GR"}},
        DelimiterCase{"CommaFilterTabFile", "Depth\tGR\n1\t2\n", 2, u'\t', "Tab", {"Depth", "GR"}},
        DelimiterCase{"SpaceFilterTabFile", "Depth\tGR\n1\t2\n", 3, u'\t', "Tab", {"Depth", "GR"}},
        DelimiterCase{"SpaceFilterSemicolonFile", "Depth;Top GR\n1;2\n", 3, u';', "Space", {"Depth", "Top GR"}},
        DelimiterCase{"SpaceFilterSpaceFile", "Depth GR\n1 2\n", 3, u' ', "Space", {"Depth", "GR"}},
        DelimiterCase{"AllFilesKeepsSelection", "Depth|GR\n1|2\n", 4, u'|', "Tab", {"Depth", "GR"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The typed file does not exist, yet its extension sets the delimiter, capitals or not, and the
// reader name is taken in capitals too. Next stays disabled.
TEST_F(FImportDlgTest, SetReaderTakesTheDelimiterFromAnExtensionAlreadyTyped)
{
    dlg->edtFilename()->setText(work.filePath(QStringLiteral("not yet there.CSV")));
    dlg->SetReader(QStringLiteral("TEXT"));
    EXPECT_EQ(dlg->cbxDelimiter()->currentText(), "Comma");
    EXPECT_EQ(dlg->Help_Page, "data_editor_import_text");
    EXPECT_EQ(dlg->pcImportType()->currentWidget(), dlg->tsText());
    EXPECT_FALSE(dlg->btnNext()->isEnabled());
}

TEST_F(FImportDlgTest, ChoosingAnotherDelimiterRereadsTheFileAndKeepsPairings)
{
    // The first title line holds both ',' and ';', so the number of columns shows which of them
    // was used: read with ',' it gives two columns, the second named "Gamma;Label".
    const QString path = write(QStringLiteral("mixed.csv"), "Depth,Gamma;Label\n1,2;x\n");
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    browse(path, 2);
    EXPECT_EQ(pairings(), (QStringList{"Depth>Depth", "Gamma;Label>"}));  // paired by its name
    dlg->btnNext()->click();
    pair(1, QStringLiteral("Depth"));

    chooseDelimiter(QStringLiteral("Space"));  // no space: the first candidate, ','
    EXPECT_EQ(textReader()->Delim, u',');
    EXPECT_EQ(dlg->cbxDelimiter()->currentText(), "Comma");

    // ';' is no entry of the list: read with it, the entry left as it was.
    dlg->cbxDelimiter()->setCurrentIndex(0);
    const QString sample = write(QStringLiteral("semi.csv"), "Depth;Gamma;Label\n1;2;x\n");
    dlg->btnBack()->click();
    // Setting the name is enough to have the file read. The browse button is not pressed, so no
    // file answer is queued.
    dlg->edtFilename()->setText(sample);
    EXPECT_EQ(textReader()->Delim, u';');
    EXPECT_EQ(pairings(), (QStringList{"Depth>Depth", "Gamma>", "Label>"}));
}

// The other direction of what browse() drives: here the delimiter picked sets the filter the next
// file dialog opens with, 3 for Space and 2 for Comma, the same numbers as in DelimiterCase.
TEST_F(FImportDlgTest, DelimiterChosenBeforeAFileSetsTheFileFilter)
{
    dlg->SetReader(QStringLiteral("text"));
    chooseDelimiter(QStringLiteral("Space"));
    EXPECT_EQ(dlg->edtFilename()->FilterIndex, 3);
    chooseDelimiter(QStringLiteral("Comma"));
    EXPECT_EQ(dlg->edtFilename()->FilterIndex, 2);
}

TEST_F(FImportDlgTest, TaggedFileGivesAnEmptyBlockAndTheUnmatchedTagNotice)
{
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    browse(write(QStringLiteral("tagged.txt"), "<Lithology>\nDepth\tKeyword\n10\tSand\n</Lithology>\n"), 1, {mrOk});

    ASSERT_FALSE(home.ui.messages().isEmpty());
    EXPECT_TRUE(home.ui.messages().constLast().contains(" unmatched closing tag: <Lithology>"));
    // With nothing read the pairing table keeps its title row and one blank row instead of
    // shrinking to the titles.
    EXPECT_EQ(dlg->CurveRowCount(), 2);
    EXPECT_EQ(dlg->CurveCell(0, 1), "");
    EXPECT_EQ(dlg->Reader->Block().LineCount(), 0);
    EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("ImportError.log"))));

    // Closing offers the log.
    home.ui.reply(mrNo);
    // mrNo declines the log. That no reply is left over afterwards shows that both questions, the
    // one on reading and this one, were really asked.
    dlg->btnCancel()->click();
    EXPECT_EQ(home.ui.messages().constLast(), "Do you wish to review the log file?");
    EXPECT_EQ(home.ui.pendingReplies(), 0);
}

// ---------------------------------------------------------------------------
// The import into the page grid
// ---------------------------------------------------------------------------

struct StartRowCase {
    int startRow;
    int skip;
    int rowCount;  // of the page afterwards
    int firstNew;  // first row written
    int lastNew;
};

class StartRows : public FImportDlgTest, public ::testing::WithParamInterface<StartRowCase> {};

// File row f lands on page row startRow + f - skip - 1. Start 15 with no skip writes rows 15 to 24
// and the page grows to 25 rows; a skip of 3 writes file rows 4 to 10 into rows 1 to 7. In the
// last case lastNew is below firstNew, so no row counts as new.
TEST_P(StartRows, BlockRowsLandFromTheStartRowAndOtherRowsStay)
{
    const StartRowCase &c = GetParam();
    openTextAndPair(tenRowFile());
    // Start row and skip are set on the first page after the columns were paired, so the rows
    // checked below also depend on the pairings outlasting the way back and forth.
    dlg->btnBack()->click();
    dlg->edtStartRow()->setValue(c.startRow);
    dlg->edtSkipLinestxt()->setValue(c.skip);
    dlg->btnNext()->click();
    dlg->btnFinish()->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(logs().RowCount(), c.rowCount);
    for (int r = 1; r < c.rowCount; ++r) {
        if (r >= c.firstNew && r <= c.lastNew) {
            // The landing rule solved for the file row. For page row 1 with start 1 and skip 3 it
            // gives 4, so the row must read "40", "4" and an empty SP.
            const int fileRow = r - c.startRow + c.skip + 1;
            EXPECT_EQ(row(r), (QStringList{QString::number(fileRow * 10), QString::number(fileRow), ""})) << r;
        } else if (r <= kOldRows) {
            EXPECT_EQ(row(r).constFirst(), QStringLiteral("old %1.0").arg(r)) << r;
        } else {
            EXPECT_EQ(row(r), (QStringList{"", "", ""})) << r;
        }
    }
    // The editor counts as modified when at least one row was written; the case that skips all ten
    // rows leaves it unmodified.
    EXPECT_EQ(editor->Modified(), c.lastNew >= c.firstNew);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartRows,
                         ::testing::Values(StartRowCase{1, 0, kOldRows + 1, 1, 10},   // rows 11.. kept
                                           StartRowCase{5, 0, kOldRows + 1, 5, 14},   // rows 1..4 kept
                                           StartRowCase{15, 0, 25, 15, 24},           // the page grows
                                           StartRowCase{1, 3, kOldRows + 1, 1, 7},    // three rows skipped
                                           StartRowCase{1, 12, kOldRows + 1, 1, 0}),  // all skipped: nothing
                         [](const auto &info) {
                             // Google Test wants a distinct name for each case, made of letters,
                             // digits and underscores; start row and skip together give one, such
                             // as "Start1Skip3".
                             return "Start" + std::to_string(info.param.startRow) + "Skip" +
                                    std::to_string(info.param.skip);
                         });

TEST_F(FImportDlgTest, ASkipLeavingNoRowsKeepsTitleAndOneDataRow)
{
    // Beds is cut down to its title row. Skipping five rows of a two-row file writes nothing, yet
    // the page must end with two rows, the titles and one data row.
    TStringGrid &beds = editor->GridPage(1)->Grid();
    beds.SetRowCount(1);
    // Tab 2 is Beds, the page GridPage(1) returns.
    editor->PageControl()->setCurrentIndex(2);
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    browse(tenRowFile(2), 1);
    dlg->edtSkipLinestxt()->setValue(5);
    dlg->btnNext()->click();
    // The first page column has to be paired or Finish refuses, so its title is read from the grid
    // and looked up in the chooser.
    pair(1, beds.Cell(0, 0));
    dlg->btnFinish()->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(beds.RowCount(), 2);
}

// SP is paired and then released with " none", so its column must come out empty in the three
// imported rows. Row 4 lies below them and keeps its old texts, SP included.
TEST_F(FImportDlgTest, UnpairedPageColumnsAreEmptiedInImportedRowsOnly)
{
    openTextAndPair(tenRowFile(3));
    pair(3, QStringLiteral("SP"));
    pair(3, QStringLiteral(" none"));
    dlg->btnFinish()->click();

    EXPECT_EQ(row(1), (QStringList{"10", "1", ""}));
    EXPECT_EQ(row(3), (QStringList{"30", "3", ""}));
    EXPECT_EQ(row(4), (QStringList{"old 4.0", "old 4.1", "old 4.2"}));
}

TEST_F(FImportDlgTest, FileColumnsNamedLikePageColumnsArePairedWithThem)
{
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    browse(write(QStringLiteral("named.tab"), "DEPTH\tgr\tILD\tGR\n10\t1\t2\t3\n"), 1);
    dlg->btnNext()->click();
    // Letter case aside; a page column receives the first file column of its name only.
    EXPECT_EQ(pairings(), (QStringList{"DEPTH>Depth", "gr>GR", "ILD>", "GR>"}));

    dlg->btnFinish()->click();
    // GR takes the 1 of "gr", not the 3 of the second "GR". The 2 of ILD has no page column to go
    // to, and SP, unpaired, is emptied.
    EXPECT_EQ(row(1), (QStringList{"10", "1", ""}));
}

// A page column is fed by one file column at most. Giving GR to Label takes it from Gamma, and the
// import then writes "L2" into GR and leaves SP empty.
TEST_F(FImportDlgTest, PairingAPageColumnAgainMovesIt)
{
    openTextAndPair(tenRowFile(3));
    EXPECT_EQ(pairings(), (QStringList{"Depth>Depth", "Gamma>GR", "Label>"}));
    pair(3, QStringLiteral("GR"));
    EXPECT_EQ(pairings(), (QStringList{"Depth>Depth", "Gamma>", "Label>GR"}));

    dlg->btnFinish()->click();
    EXPECT_EQ(row(2), (QStringList{"20", "L2", ""}));
}

TEST_F(FImportDlgTest, ChooserSitsOverTheSelectedPairingCell)
{
    openTextAndPair(tenRowFile(3));
    // Item row 1 is the second file column, Gamma, which openTextAndPair paired with GR.
    dlg->grdCurve()->setCurrentCell(1, 1);
    QComboBox *chooser = dlg->cbxCurFields();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->currentText(), "GR");
    // The item's rectangle is relative to the table's viewport and the chooser's geometry to its
    // parent, so the corner is mapped to the tsFields page before the two are compared.
    const QRect cell = dlg->grdCurve()->visualItemRect(dlg->grdCurve()->item(1, 1));
    EXPECT_EQ(chooser->geometry().topLeft(), dlg->grdCurve()->viewport()->mapTo(dlg->tsFields(), cell.topLeft()));
    EXPECT_EQ(chooser->itemText(0), " none");
    // Four entries: " none" and the three columns of Logs.
    EXPECT_EQ(chooser->count(), 4);

    // The file's own column cannot be chosen.
    dlg->grdCurve()->setCurrentCell(2, 0);
    EXPECT_EQ(dlg->grdCurve()->currentColumn(), 1);
}

// The first column is checked before anything is written: the refusal names it by its title, the
// wizard stays open, and the page and its modified flag are as before.
TEST_F(FImportDlgTest, FirstPageColumnUnpairedIsRefusedAndNothingIsWritten)
{
    openTextAndPair(tenRowFile(3));
    pair(1, QStringLiteral(" none"));
    home.ui.reply(mrOk);
    dlg->btnFinish()->click();

    EXPECT_EQ(home.ui.messages().constLast(), "You must map a field for the first column \"Depth\".");
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(row(1), (QStringList{"old 1.0", "old 1.1", "old 1.2"}));
    EXPECT_FALSE(editor->Modified());
}

// Pairing by itself changes nothing in the page; the rows are written at Finish.
TEST_F(FImportDlgTest, CancelLeavesThePageUntouched)
{
    openTextAndPair(tenRowFile(3));
    dlg->btnCancel()->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(logs().RowCount(), kOldRows + 1);
    EXPECT_EQ(row(1), (QStringList{"old 1.0", "old 1.1", "old 1.2"}));
}

TEST_F(FImportDlgTest, DecimalCommaTextsLandUnchangedInNumberColumns)
{
    // The format settings are shared by the whole program, so a copy is kept and put back once the
    // import is done; left as set here, they would change how later tests read numbers.
    TFormatSettings comma = LocalFormatSettings();
    const TFormatSettings saved = comma;
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    SetLocalFormatSettings(comma);
    logs().SetColTypes(0, ctNumber);
    logs().SetColTypes(1, ctNumber);

    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    // Filter 1 proposes Tab, so the commas inside the numbers do not split the columns. The texts
    // must arrive as typed even in number columns, "n/a" included.
    browse(write(QStringLiteral("comma.txt"), "Depth\tGamma\n1,5\t1.234,75\n2,25\tn/a\n"), 1);
    dlg->btnNext()->click();
    pair(1, QStringLiteral("Depth"));
    pair(2, QStringLiteral("GR"));
    dlg->btnFinish()->click();
    SetLocalFormatSettings(saved);

    EXPECT_EQ(row(1), (QStringList{"1,5", "1.234,75", ""}));
    EXPECT_EQ(row(2), (QStringList{"2,25", "n/a", ""}));
}

// ---------------------------------------------------------------------------
// The data editor's page, moved from the wizard
// ---------------------------------------------------------------------------

TEST_F(FImportDlgTest, BhInfoActiveOpensOnTheSecondPage)
{
    // The borehole information has no grid to import into, so showing the wizard moves the editor
    // on to the first data page, and the chooser lists that page's columns.
    editor->PageControl()->setCurrentIndex(0);
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    EXPECT_EQ(editor->PageControl()->currentIndex(), 1);
    EXPECT_EQ(dlg->pnlPage()->text(), "Logs");
    EXPECT_EQ(dlg->cbxCurFields()->count(), 4);
    EXPECT_EQ(dlg->WizardHeader()->PageNo(), 0);
    EXPECT_EQ(dlg->WizardHeader()->CurrentCaption(), "File Selection");
    EXPECT_FALSE(dlg->btnBack()->isEnabled());
    EXPECT_FALSE(dlg->btnNext()->isEnabled());
    EXPECT_FALSE(dlg->btnFinish()->isVisible());
}

// With two data pages the buttons go round in a circle and leave out tab 0: three steps forward
// from Logs end on Beds, three steps back end on Logs.
TEST_F(FImportDlgTest, PageButtonsWalkTheDataPagesPastBhInfo)
{
    dlg->SetReader(QStringLiteral("text"));
    dlg->show();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        dlg->NextBtn()->click();
        visited << dlg->pnlPage()->text();
    }
    for (int i = 0; i < 3; ++i) {
        dlg->BackBtn()->click();
        visited << dlg->pnlPage()->text();
    }
    EXPECT_EQ(visited, (QStringList{"Beds", "Logs", "Beds", "Logs", "Beds", "Logs"}));
    EXPECT_EQ(dlg->cbxCurFields()->itemText(1), "Depth");
}

// ---------------------------------------------------------------------------
// dBASE tables
// ---------------------------------------------------------------------------

// Two fields, DEPTH (numeric 6.1) and NAME (character 8); the second of
// three records is deleted.
QByteArray DbaseTable()
{
    // Each DEPTH text fills its field width of six characters, blanks in front. The `true` after
    // the second record marks it deleted.
    return DbfImage({{"DEPTH", 'N', 6, 1}, {"NAME", 'C', 8, 0}},
                    {{{"   1.5", "Sand"}}, {{"   2.5", "Deleted"}, true}, {{"  12.0", "Clay"}}});
}

// The deleted record is passed over, so Clay follows Sand directly. The skip of 1 belongs to text
// files: were it applied here, row 1 would start with Clay. The numeric text "  12.0" arrives as
// "12".
TEST_F(FImportDlgTest, DbaseTableFillsTheStructureAndImports)
{
    dlg->SetReader(QStringLiteral("dbf"));
    EXPECT_EQ(dlg->pcImportType()->currentWidget(), dlg->tsDBF());
    EXPECT_EQ(dlg->Help_Page, "data_editor_import_dbf");
    dlg->show();
    dlg->edtSkipLinestxt()->setValue(1);  // no skipping for tables
    dlg->edtFilename()->setText(write(QStringLiteral("beds.dbf"), DbaseTable()));

    QTableWidget *structure = dlg->grdDBFStruct();
    ASSERT_EQ(structure->rowCount(), 2);
    QStringList cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            cells << structure->item(r, c)->text();
    EXPECT_EQ(cells, (QStringList{"DEPTH", "Numeric", "6", "1", "NAME", "Character", "8", "0"}));
    EXPECT_EQ(pairings(), (QStringList{"DEPTH>Depth", "NAME>"}));  // paired by its name

    QString viewed;
    {
        // The viewer is a modal dialog. The runner takes its place in the event loop, notes the
        // title and closes it as accepted, so the click returns; its scope ends with the block.
        const ScopedDialogRunner runner([&viewed](QDialog &viewer) {
            viewed = viewer.windowTitle();
            return int(QDialog::Accepted);
        });
        dlg->btnViewDBF()->click();
    }
    EXPECT_TRUE(viewed.endsWith("beds.dbf")) << viewed.toStdString();

    dlg->btnNext()->click();
    pair(1, QStringLiteral("Depth"));
    pair(2, QStringLiteral("SP"));
    dlg->btnFinish()->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(row(1), (QStringList{"1.5", "", "Sand"}));
    EXPECT_EQ(row(2), (QStringList{"12", "", "Clay"}));
    EXPECT_EQ(row(3).constFirst(), "old 3.0");
}

TEST_F(FImportDlgTest, UnreadableTableIsShownAndLeavesTheStructureEmpty)
{
    dlg->SetReader(QStringLiteral("dbf"));
    dlg->show();
    QByteArray bytes = DbaseTable();
    // The first byte of a dBASE file tells its version. With this one changed the reader names the
    // table dBASE 7 and refuses it, and neither the structure nor the pairing table gets an entry.
    bytes[0] = char(0x04);
    home.ui.reply(mrOk);
    dlg->edtFilename()->setText(write(QStringLiteral("other.dbf"), bytes));

    EXPECT_EQ(home.ui.messages(),
              QStringList{"The table \"other.dbf\" is a dBASE 7 table; dBASE 7 tables are not supported."});
    EXPECT_EQ(dlg->grdDBFStruct()->item(0, 0), nullptr);
    EXPECT_EQ(dlg->CurveRowCount(), 2);
}

// ---------------------------------------------------------------------------
// Workbooks
// ---------------------------------------------------------------------------

TEST_F(FImportDlgTest, WorksheetChoiceReadsThatSheetAndClearsPairings)
{
    TXlWorkbook book;
    TXlWorksheet &data = book.AddSheet(QStringLiteral("DATA"));
    data.SetCell(1, 1, TXlValue::FromText(QStringLiteral("Depth")));
    data.SetCell(1, 2, TXlValue::FromText(QStringLiteral("Gamma")));
    // Rows 2 to 4 hold depths 1, 1.5 and 2 with gamma 20, 30 and 40, below the titles in row 1.
    for (int r = 2; r <= 4; ++r) {
        data.SetCell(r, 1, TXlValue::FromNumber(r * 0.5));
        data.SetCell(r, 2, TXlValue::FromNumber(r * 10));
    }
    // Column 2 has no title here, so the wizard has to name it by its letter, "Column B".
    TXlWorksheet &notes = book.AddSheet(QStringLiteral("Notes"));
    notes.SetCell(1, 1, TXlValue::FromText(QStringLiteral("Remark")));
    notes.SetCell(1, 3, TXlValue::FromText(QStringLiteral("Who")));
    notes.SetCell(2, 1, TXlValue::FromText(QStringLiteral("checked")));
    QString error;
    const QString path = work.filePath(QStringLiteral("logs.xlsx"));
    ASSERT_TRUE(book.SaveAs(path, error)) << error.toStdString();

    dlg->SetReader(QStringLiteral("Excel"));
    EXPECT_EQ(dlg->pcImportType()->currentWidget(), dlg->tsExcel());
    EXPECT_EQ(dlg->Help_Page, "data_editor_import_excel_single");
    EXPECT_FALSE(dlg->btnViewExcel()->isVisibleTo(dlg.get()));
    dlg->show();
    dlg->edtFilename()->setText(path);
    ASSERT_EQ(dlg->cbxWorksheet()->count(), 2);
    EXPECT_EQ(dlg->cbxWorksheet()->itemText(0), "Data");
    EXPECT_EQ(dlg->cbxWorksheet()->itemText(1), "Notes");
    EXPECT_EQ(pairings(), (QStringList{"Depth>Depth", "Gamma>"}));  // paired by its name
    dlg->btnNext()->click();
    pair(1, QStringLiteral("Depth"));

    // As with the delimiter, activated() has to be emitted by hand for the choice to count as the
    // user's.
    auto chooseSheet = [this](int index) {
        dlg->cbxWorksheet()->setCurrentIndex(index);
        emit dlg->cbxWorksheet()->activated(index);
    };
    chooseSheet(1);
    EXPECT_EQ(pairings(), (QStringList{"Remark>", "Column B>", "Who>"}));
    chooseSheet(0);
    // Going back to the first sheet pairs by name anew: Depth finds its page column, Gamma matches
    // none.
    EXPECT_EQ(pairings(), (QStringList{"Depth>Depth", "Gamma>"}));

    // One data row is skipped below the titles, so the first row imported is 1.5 with 30, and two
    // rows are written.
    dlg->edtSkipLinesxls()->setValue(1);
    pair(1, QStringLiteral("Depth"));
    pair(2, QStringLiteral("SP"));
    dlg->btnFinish()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(row(1), (QStringList{"1.5", "", "30"}));
    EXPECT_EQ(row(2), (QStringList{"2", "", "40"}));
    EXPECT_EQ(row(3).constFirst(), "old 3.0");
}

// Refused with a single message, the one reply queued, and no worksheet is offered.
TEST_F(FImportDlgTest, OldWorkbookFormatIsRefusedWithTheReadersMessage)
{
    dlg->SetReader(QStringLiteral("excel"));
    dlg->show();
    home.ui.reply(mrOk);
    dlg->edtFilename()->setText(
        write(QStringLiteral("old.xls"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0')));

    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages().constFirst().contains("(.xls)")) << home.ui.messages().constFirst().toStdString();
    EXPECT_EQ(dlg->cbxWorksheet()->count(), 0);
}

}  // namespace
