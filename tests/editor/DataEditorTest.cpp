// The data editor page as a user meets it: a sample data file on its "BH
// Info" page and grid pages, typing into fields and cells, the status bar,
// new pages, comments, keyword lists, and the page inside the main window.

#include "shell/ui/Quendal_Icons.h"
#include "editor/ui/DataEditor.h"

#include "shell/ui/DialogEdits.h"
#include "compile/ui/LogSettingFrm.h"
#include "data/BoreholeUnits.h"
#include "data/ClassDefs.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "designer/ui/PageSetupDlg.h"
#include "designer/ui/VertLogDesign.h"
#include "support/AnswerModal.h"
#include "support/CompileAllLogs.h"
#include "support/CompileSelected.h"
#include "support/FakePages.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/BaseGridModel.h"
#include "editor/ui/EditorScreens.h"
#include "resources/Key99.h"
#include "resources/ui/Keydlg.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "mainwindow/ui/DataEditorCommands.h"
#include "mainwindow/ui/ProjectTree.h"
#include "projectdb/ProjectDatabaseReach.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "support/ShippedLibraries.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/UrlCatcher.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include "compile/LogSettingValues.h"
#include "design/ldBaseList.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>
#include <QTreeWidgetItemIterator>

namespace {

// Each test gets a fresh fixture: a project folder, scripted dialog answers and one page that
// stands alone, outside a main window. Tests act on the page as a user would and then check three
// places against each other: the widgets, the page's Doc(), and the file loaded again with
// LoadDataFile. Dialogs are answered from replies queued in home, or by a timer that fires while
// the dialog is open, so the answer has to be arranged before the call that opens it.
class DataEditorTest : public ::testing::Test {
protected:
    // The project folder and the command hooks are in place before the page is constructed, so a
    // test never sees a page built without them.
    DataEditorTest()
    {
        // DNA() is state shared with the code under test, not a member of the fixture. A test that
        // depends on the design file, the scale or the depths sets them itself.
        DNA().ProjectFolder = project.path();
        // The wizards, compiles and database as the main window installs them.
        InstallDataEditorCommands();
        InstallProjectDatabaseReach();
        page = std::make_unique<TDataEditorFrm>();
        page->resize(900, 600);
    }

    // This is the copy in the test's own project folder, so tests may save over it. Files from
    // Shipped() are read where they lie, so a test that saves must first copy them into the
    // project.
    QString sample() const { return project.filePath(QStringLiteral("MW-3.ldat8")); }
    // A shipped sample, read where it is.
    static QString Shipped(const QString &name) { return QDir(SampleProject::SamplesFolder()).filePath(name); }
    // The captions come in tab order and include "BH Info", so this list is one longer than the
    // run of grid pages that GridPage() counts.
    QStringList tabCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < page->PageControl()->count(); ++i)
            captions << page->PageControl()->tabText(i);
        return captions;
    }

    // Members are destroyed in reverse order of declaration, so the page goes first, while the
    // project folder, the libraries and the scripted answers still exist.
    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    // Held by pointer so that a test can destroy the page halfway and check what goes with it, as
    // the listing test does.
    std::unique_ptr<TDataEditorFrm> page;
};

TEST_F(DataEditorTest, NewPageIsUntitledWithOnlyBhInfo)
{
    EXPECT_EQ(page->Caption(), "Data - untitled");
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spSource), "untitled");
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "");
    EXPECT_EQ(page->DataSource(), "");
    EXPECT_TRUE(page->IsEmpty());
    EXPECT_EQ(tabCaptions(), (QStringList{"BH Info"}));
    EXPECT_TRUE(page->LastModifiedLabel()->isHidden());
    // With "BH Info" in front there is no grid: the kind comes back as qdBase and the out argument
    // stays null.
    TBaseGrid *grid = nullptr;
    EXPECT_EQ(page->GetActiveGrid(grid), qdBase);
    EXPECT_EQ(grid, nullptr);
}

TEST_F(DataEditorTest, OpenedSampleShowsItsHeaderSourceAndDate)
{
    // The file is also loaded without the page, so the fields are compared with what the loader
    // reads and not with numbers copied into the test.
    std::unique_ptr<TQDDataModule> onDisk;
    ASSERT_TRUE(LoadDataFile(sample(), onDisk));
    ASSERT_TRUE(page->OpenDataFile(sample(), false));

    EXPECT_EQ(page->Caption(), "Data - MW-3");
    EXPECT_EQ(page->windowTitle(), "Data - MW-3");
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spSource), sample());
    EXPECT_EQ(page->GetFilename(), sample());
    EXPECT_EQ(page->GetSourceKind(), 0);
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "");
    EXPECT_EQ(page->BhEdit(bfEnd)->Value(), onDisk->BaseDepth);
    EXPECT_EQ(page->BhEdit(bfElevation)->Value(), onDisk->Elevation);
    EXPECT_FALSE(page->LastModifiedLabel()->isHidden());
    EXPECT_TRUE(page->LastModifiedLabel()->text().startsWith("Last Modified: "));
    // Longer than the bare prefix means that a date really follows it; a label with an empty date
    // would pass the check above.
    EXPECT_GT(page->LastModifiedLabel()->text().size(), QString("Last Modified: ").size());
    EXPECT_NE(page->DataModule(), nullptr);
    EXPECT_FALSE(page->IsEmpty());
}

TEST_F(DataEditorTest, TypingInAFieldMarksBhInfoModified)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    page->show();
    TFloatEdit *easting = page->BhEdit(bfEasting);
    // Selecting the old text makes the typed keys replace it. Without this they would be inserted
    // into the number already there.
    easting->selectAll();
    QTest::keyClicks(easting, QStringLiteral("4321.5"));
    // No Return is pressed and the focus does not move, so this holds only if the field passes its
    // value to the document as the user types.
    EXPECT_EQ(page->Doc().BhValue(bfEasting), 4321.5);
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "Modified");
    EXPECT_EQ(page->Doc().ModifiedPageName(), "BH Info");

    // Saved, the field's value is in the file.
    EXPECT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSave")));
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "");
    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(sample(), back));
    EXPECT_EQ(back->Easting, 4321.5);
}

// A save shows the time the file now carries as its "Last Modified".
TEST_F(DataEditorTest, SavingUpdatesLastModified)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    page->show();
    const QString before = page->LastModifiedLabel()->text();
    TFloatEdit *easting = page->BhEdit(bfEasting);
    easting->selectAll();
    QTest::keyClicks(easting, QStringLiteral("1234.5"));
    ASSERT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSave")));
    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(sample(), back));
    // The expected label is built from the time read back from the file, in the same local format,
    // so the test depends on neither the clock nor the locale.
    const QString written =
        QStringLiteral("Last Modified: ") + DateTimeToStr(back->LastModified, LocalFormatSettings());
    // Without this check the test would also pass if the save changed neither the time in the file
    // nor the label.
    EXPECT_NE(written, before);
    EXPECT_EQ(page->LastModifiedLabel()->text(), written);
}

// The first log of a design starts from a scale at which the data fills one
// page, shown trimmed; a scale processed with the design is kept for it.
TEST_F(DataEditorTest, AFirstLogOfADesignFitsTheDataToThePage)
{
    ASSERT_TRUE(page->OpenDataFile(Shipped(QStringLiteral("GB-12.ldat8")), false));
    page->show();
    DNA().DesignFile = Shipped(QStringLiteral("Geotechnical1.LDFX8"));
    // A leftover scale that must not be offered: for a design without a log, the dialog has to
    // work out its own.
    DNA().ScaleY = 20;
    DNA().QdINI->WriteString(QStringLiteral("COMPILE"), QStringLiteral("SCALE_DESIGN"), QString());  // no log made yet
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(DNA().DesignFile));
    std::vector<QString> shown;
    std::vector<double> fitted;
    // Runs inside the modal settings dialog. It notes the scale offered before it changes
    // anything, works out the scale that would just fit, types a new one if given a positive
    // number, and accepts the dialog. Passing 0 accepts the offer as it stands.
    const auto answer = [&](double typed) {
        auto *dialog = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown.push_back(dialog->ScaleEd->text());
        const double body = BodyHeightInches(dialog->ControlValues(), design);
        // 15.5 is the end depth of this borehole, which starts at 0. Divided by the height left
        // for the log body it gives depth per inch: a body of 7.75 inches would need 15.5 / 7.75 =
        // 2.
        fitted.push_back(15.5 / body);
        if (typed > 0)
            dialog->ScaleEd->SetValue(typed);
        dialog->ProcessClick();
    };
    // Queued before the call because CompileLogExecute does not return while its dialog is open.
    // The timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [&] { answer(0); });
    page->CompileLogExecute();
    ASSERT_EQ(shown.size(), 1u);
    const double scale = shown[0].toDouble();
    // The trimmed scale may be rounded up but not down, since a smaller one would push the end of
    // the data off the page. For a fitted scale of 2 the offer has to lie between 2 and 2.002.
    EXPECT_GE(scale, fitted[0]) << shown[0].toStdString();
    EXPECT_LE(scale, fitted[0] * 1.001) << shown[0].toStdString();
    EXPECT_LE(shown[0].size(), 6) << shown[0].toStdString();
    // One processed log records the design as the owner of the scale, which is what lets the next
    // runs keep it.
    EXPECT_EQ(ScaleDesign(DNA()), DNA().DesignFile);

    // Processed once with 2.5, the design keeps that scale.
    QTimer::singleShot(0, [&] { answer(2.5); });
    page->CompileLogExecute();
    // The third run types nothing, so shown[2] is purely what the dialog offers after 2.5 was
    // processed.
    QTimer::singleShot(0, [&] { answer(0); });
    page->CompileLogExecute();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], QStringLiteral("2.5"));
}

// The depth unit is shown and chosen beside the depths, and a choice is kept
// in the saved file; a file that does not say shows "Unknown".
TEST_F(DataEditorTest, TheDepthUnitIsShownAndChosenOnBhInfo)
{
    // Checked before a file is opened: a new page has no unit yet.
    EXPECT_EQ(page->DepthUnitBox()->currentText(), "Unknown");
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    page->show();
    QComboBox *unit = page->DepthUnitBox();
    EXPECT_EQ(unit->currentText(), "Meters");
    EXPECT_EQ(page->Doc().DepthUnit(), tuMeters);
    unit->setCurrentIndex(unit->findText(QStringLiteral("Feet")));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to stand for the click.
    emit unit->activated(unit->currentIndex());
    EXPECT_EQ(page->Doc().DepthUnit(), tuFeet);
    EXPECT_TRUE(page->Modified());

    EXPECT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSave")));
    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(sample(), back));
    EXPECT_EQ(ModuleDepthUnit(*back), tuFeet);
}

// The unit "BH Info" shows and the "Depth Unit" entry of the "Borehole"
// page tell one unit, whichever of the two the user changed, before and
// after a save.
TEST_F(DataEditorTest, TheDepthUnitOnBhInfoAndOnTheBoreholePageAgree)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    page->show();
    TStringGrid *borehole = nullptr;
    int unitRow = -1;
    // GridPage returns null past the last page, which ends the loop. The page is picked by kind
    // and caption together, as other text pages may exist beside "Borehole".
    for (int i = 0; TBaseGrid *grid = page->GridPage(i); ++i)
        if (grid->Grid().Tag == qdText &&
            page->PageControl()->tabText(page->PageControl()->indexOf(grid)) == "Borehole")
            borehole = &grid->Grid();
    ASSERT_NE(borehole, nullptr);
    // The row is looked up by its name in column 0, below the heading rows, so the test does not
    // depend on where the entry stands. The value is in column 1 of the same row.
    for (int row = borehole->FixedRows(); row < borehole->RowCount(); ++row)
        if (borehole->Cell(0, row) == "Depth Unit")
            unitRow = row;
    ASSERT_GE(unitRow, 0);
    QComboBox *unit = page->DepthUnitBox();
    // The steps run in this order on one page and each starts from the state the last one left.
    // After each, both the combo box and the grid entry must tell the unit given here.
    const struct {
        const char *step;
        std::function<void()> change;
        const char *combo;
        const char *entry;
    } steps[] = {
        {"Feet chosen on BH Info",
         [&] {
             unit->setCurrentIndex(unit->findText(QStringLiteral("Feet")));
             emit unit->activated(unit->currentIndex());
         },
         "Feet", "ft"},
        {"saved", [&] { ASSERT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSave"))); }, "Feet", "ft"},
        {"m typed on the Borehole page and saved",
         [&] {
             // Here the change starts from the grid, the opposite direction to the first step. The
             // combo box is compared after the save that follows.
             borehole->SetCell(1, unitRow, QStringLiteral("m"));
             ASSERT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSave")));
         },
         "Meters", "m"},
    };
    for (const auto &s : steps) {
        s.change();
        EXPECT_EQ(unit->currentText(), QString::fromLatin1(s.combo)) << s.step;
        EXPECT_EQ(borehole->Cell(1, unitRow), QString::fromLatin1(s.entry)) << s.step;
        std::unique_ptr<TQDDataModule> back;
        ASSERT_TRUE(LoadDataFile(sample(), back));
        // The first step has not saved yet, so the file still holds its old unit and only the two
        // places on screen can be compared.
        if (QLatin1String(s.step) != QLatin1String("Feet chosen on BH Info")) {
            EXPECT_EQ(DepthUnitWord(ModuleDepthUnit(*back)), QString::fromLatin1(s.entry)) << s.step;
        }
    }
}

// Every page's caption, kind and cells, for comparing two loads.
struct PageCells {
    // The caption is read from the tab and not from the grid, so a renamed or swapped tab shows up
    // as a difference.
    QString caption;
    TQDData kind;
    std::vector<std::vector<QString>> cells;
    // The defaulted comparison goes through all three members, so two loads are equal only if
    // captions, kinds and every cell text match, in the same page order.
    bool operator==(const PageCells &) const = default;
};
// Pages come in GridPage order, so an index into the result is also an index for GridPage. Cells
// are stored by column first: cells[col][row].
std::vector<PageCells> AllPages(TDataEditorFrm &page)
{
    std::vector<PageCells> pages;
    for (int i = 0; TBaseGrid *grid = page.GridPage(i); ++i) {
        PageCells one{page.PageControl()->tabText(page.PageControl()->indexOf(grid)), grid->Grid().Tag, {}};
        for (int col = 0; col < grid->Grid().ColCount(); ++col)
            one.cells.push_back(grid->Grid().Column(col));
        pages.push_back(std::move(one));
    }
    return pages;
}

// The samples show what a user's own boreholes would: values with the
// decimals they were measured with, and the edit texts on the page the
// editor's own templates name "Edit-Text".
TEST_F(DataEditorTest, TheSamplesShowMeasuredDecimalsAndTheEditTextPageByItsName)
{
    // Matches a point followed by five or more digits: "3.14159" is caught, "3.1416" is not. Such
    // tails are typical of converted values, not of measured ones.
    const QRegularExpression longDecimals(QStringLiteral("\\.\\d{5,}"));
    for (const char *sample : {"MW-3.ldat8", "GB-12.ldat8", "Kestrel-1.ldat8"}) {
        SCOPED_TRACE(sample);
        const QString file = project.filePath(QString::fromLatin1(sample));
        // QFile::copy does not overwrite: where the project already holds the file it returns
        // false and leaves that copy, which serves just as well. The result is therefore not
        // checked.
        QFile::copy(SampleProject::SamplesFolder() + u'/' + QString::fromLatin1(sample), file);
        // The same page opens all three samples in turn, so AllPages reads what the page holds
        // after the latest open.
        ASSERT_TRUE(page->OpenDataFile(file, false));
        QStringList captions;
        for (const PageCells &one : AllPages(*page)) {
            captions << one.caption;
            for (const std::vector<QString> &column : one.cells)
                for (const QString &cell : column)
                    EXPECT_FALSE(longDecimals.match(cell).hasMatch())
                        << one.caption.toStdString() << ": " << cell.toStdString();
        }
        EXPECT_FALSE(captions.contains(QStringLiteral("E-TEXT"))) << captions.join(u',').toStdString();
    }
}

// The screenshot tool's picture of a data kind shows a page of that kind, and
// for the edit texts the page the user fills, not the program's unit entries.
TEST_F(DataEditorTest, EachSamplePictureShowsThePageItIsNamedFor)
{
    int editTextPictures = 0;
    // The returned container owns the widgets and lives until the loop ends, so the raw pointers
    // taken inside must not be kept beyond it.
    for (auto &[name, widget] : EditorScreens(SampleProject::SamplesFolder())) {
        auto *editor = dynamic_cast<TDataEditorFrm *>(widget.get());
        // Pictures of other windows are passed over, and so is "BH Info", which has no grid whose
        // kind could be compared.
        if (!editor || name.endsWith(QStringLiteral("-BHInfo")))
            continue;
        SCOPED_TRACE(name.toStdString());
        auto *grid = qobject_cast<TBaseGrid *>(editor->PageControl()->currentWidget());
        ASSERT_NE(grid, nullptr);
        QString kind = DataTypeName(grid->Grid().Tag);
        // Picture names carry the kind without spaces, so "Edit Text" has to appear as the ending
        // "-EditText".
        kind.remove(u' ');
        EXPECT_TRUE(name.endsWith(u'-' + kind));
        if (kind == QStringLiteral("EditText")) {
            ++editTextPictures;
            EXPECT_EQ(editor->PageControl()->tabText(editor->PageControl()->currentIndex()),
                      QStringLiteral("Edit-Text"));
        }
    }
    // The caption check above sits inside a condition. This count makes sure it really ran and did
    // not pass because no such picture was made.
    EXPECT_EQ(editTextPictures, 3);
}

TEST_F(DataEditorTest, ValueTypedIntoAGridIsSavedAndReadBack)
{
    const QString file = project.filePath(QStringLiteral("Kestrel-1.ldat8"));
    QFile::copy(SampleProject::SamplesFolder() + QStringLiteral("/Kestrel-1.ldat8"), file);
    ASSERT_TRUE(page->OpenDataFile(file, false));
    page->show();
    // A snapshot of all pages before the edit. Just one cell of it is changed below, so the final
    // comparison proves both that the value was saved and that nothing else moved.
    std::vector<PageCells> expected = AllPages(*page);

    // The first point page: the second reading of its first curve.
    TBaseGrid *grid = nullptr;
    int pointPage = 0;
    // The assignment is the loop condition: it stops with null when there is no point page, which
    // the assertion below catches, and otherwise breaks with pointPage as the index into expected.
    for (; (grid = page->GridPage(pointPage)); ++pointPage)
        if (grid->Grid().Tag == qdPoint)
            break;
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->Grid().RowCount(), 3);
    page->PageControl()->setCurrentWidget(grid);
    grid->setFocus();
    // The model index is (row, column), so this is row 2 of column 1.
    grid->setCurrentIndex(grid->Model().index(2, 1));
    QApplication::processEvents();
    // The first key is typed on the grid itself and opens the in-place editor with that character
    // in it. The next keys go to the editor, so the cell ends up as "7" followed by "7.25".
    QTest::keyClicks(grid, QStringLiteral("7"));
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("7.25"));
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its text over through the event loop
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(page->Doc().ModifiedPageName(), page->PageControl()->tabText(page->PageControl()->indexOf(grid)));
    // The same cell as index(2, 1) above, with the indexes swapped because the snapshot is stored
    // by column. The text is "77.25", from the key that opened the editor plus the rest.
    expected[size_t(pointPage)].cells[1][2] = QStringLiteral("77.25");

    ASSERT_TRUE(page->FileSaveExecute());
    EXPECT_FALSE(page->Modified());

    // A second page reads the file from disk, so the comparison cannot be satisfied by what the
    // first page still holds in memory.
    TDataEditorFrm reopened;
    ASSERT_TRUE(reopened.OpenDataFile(file, false));
    EXPECT_EQ(AllPages(reopened), expected);
}

TEST_F(DataEditorTest, ListingShowsTheGridsAndGoesWithThePage)
{
    // Set up before the listing is shown, so the file address meant for the desktop lands in
    // opened.urls and no outside program starts.
    UrlCatcher opened({QStringLiteral("file")});
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    TBaseGrid *grid = page->GridPage(0);
    ASSERT_NE(grid, nullptr);
    // A value typed but not saved is listed: the listing reads the grids.
    grid->Grid().SetCell(0, 1, QStringLiteral("123.75"));

    page->ShowDataClick();
    ASSERT_EQ(opened.urls.size(), 1);
    const QString listing = opened.urls[0].toLocalFile();
    QFile file(listing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Closed before the page is destroyed, since on Windows an open file can resist deletion and
    // the last check would then fail for the wrong reason.
    file.close();
    EXPECT_TRUE(text.startsWith("Name             : "));
    EXPECT_TRUE(text.contains("123.75"));

    // The listing file belongs to the page: destroying the page has to remove it from disk.
    page.reset();
    EXPECT_FALSE(QFile::exists(listing));
}

TEST_F(DataEditorTest, SaveAsRenamesThePage)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    int captionChanges = 0;
    // Connected after the file was opened, so the count covers Save As alone and must come to
    // exactly one.
    QObject::connect(page.get(), &TDocumentWindow::CaptionChanged, [&captionChanges] { ++captionChanges; });
    const QString target = project.filePath(QStringLiteral("Well.2.ldat8"));
    // The answer is queued before the command runs, because the file chooser takes it as soon as
    // it is asked.
    home.ui.reply(FileAnswer{true, target, 1});
    EXPECT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSaveAs")));
    // The caption stops at the first point of the file name: "Well.2.ldat8" is shown as "Well",
    // while the status bar keeps the full path.
    EXPECT_EQ(page->Caption(), "Data - Well");
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spSource), target);
    EXPECT_EQ(captionChanges, 1);
    // std::get throws if the first request was not a file chooser, so this line also checks which
    // kind of dialog came first.
    const auto &chooser = std::get<FileRequest>(home.ui.requests()[0]);
    EXPECT_EQ(chooser.fileName, "MW-3.ldat8");
    EXPECT_EQ(chooser.filter, "Data Files (*.ldat8)|*.ldat8|All Files (*.*)|*.*");
    EXPECT_EQ(chooser.initialDir, project.path());
}

TEST_F(DataEditorTest, FileCommandsHaveTheirKeys)
{
    const struct {
        const char *name;
        QKeySequence keys;
    } shortcuts[] = {{"cmdFileOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
                     {"cmdFileSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
                     {"cmdFileSaveAs", QKeySequence(Qt::Key_F12)},
                     {"cmdClose", QKeySequence(Qt::CTRL | Qt::Key_F4)}};
    for (const auto &s : shortcuts)
        EXPECT_EQ(page->Action(QString::fromLatin1(s.name))->shortcut(), s.keys) << s.name;
    // An unknown command name is reported with false, which lets a caller tell it from a command
    // that ran.
    EXPECT_FALSE(page->ExecuteCommand(QStringLiteral("cmdNoSuchCommand")));
}

TEST_F(DataEditorTest, EditCommandsShowThePictureOfWhatTheyDo)
{
    const struct {
        const char *name;
        const char *icon;
    } commands[] = {{"cmdEditCut", "edit-cut"},       {"cmdEditCopy", "edit-copy"}, {"cmdEditPaste", "edit-paste"},
                    {"cmdEditDelete", "edit-delete"}, {"cmdEditUndo", "edit-undo"}, {"cmdEditorHelp", "help-contents"}};
    for (const auto &c : commands) {
        const QAction *action = page->Action(QString::fromLatin1(c.name));
        ASSERT_NE(action, nullptr) << c.name;
        // The property tells which picture was assigned, and the check below that a picture was
        // actually loaded for it. Either could fail without the other.
        EXPECT_EQ(action->property(kCommandIconProperty).toString(), QString::fromLatin1(c.icon)) << c.name;
        EXPECT_FALSE(action->icon().isNull()) << c.name;
    }
}

TEST_F(DataEditorTest, NewDataPageMenuFollowsTheKindOrderAndAddsAnActivePage)
{
    QStringList entries;
    // Separators are written as "-" so that they count as entries: the 26 below includes them, and
    // the sixth of the first six entries is one.
    for (QAction *action : page->NewDataMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries.size(), 26);
    EXPECT_EQ(entries.mid(0, 6),
              (QStringList{"Edit Note", "Edit Text", "Interval Text", "Point Text", "Vertical Text", "-"}));
    EXPECT_EQ(entries.last(), "Scale Table");

    // Replaces the dialog that asks for a page name. The name is handed back through the
    // reference, and returning true stands for OK.
    page->AskEntName = [](QString &name, QString &, const QStringList &, const QStringList *) {
        name = QStringLiteral("Sands");
        return true;
    };
    for (QAction *action : page->NewDataMenu()->actions())
        if (action->text() == "Lithology")
            action->trigger();
    EXPECT_EQ(tabCaptions(), (QStringList{"BH Info", "Sands"}));
    EXPECT_EQ(page->PageControl()->currentIndex(), 1);
    EXPECT_EQ(page->PageControl()->tabToolTip(1), "Lithology");
    EXPECT_FALSE(page->PageControl()->tabIcon(1).isNull());
    TBaseGrid *grid = nullptr;
    EXPECT_EQ(page->GetActiveGrid(grid), qdLithology);
    // Grid pages are counted without "BH Info", so the grid on tab 1 is GridPage(0).
    EXPECT_EQ(grid, page->GridPage(0));
    EXPECT_TRUE(page->Modified());
}

TEST_F(DataEditorTest, PagesFollowTheTabsWhenTheUserReordersThem)
{
    page->AddNewSheet(QStringLiteral("First"), qdLithology);
    page->AddNewSheet(QStringLiteral("Second"), qdSymbol);
    // Dragged: "Second" before "BH Info".
    page->PageControl()->tabBar()->moveTab(2, 0);
    EXPECT_EQ(tabCaptions(), (QStringList{"Second", "BH Info", "First"}));
    EXPECT_EQ(page->FindPage(QStringLiteral("Second"), qdSymbol), 0);
    // FindPage follows the tab order but leaves out "BH Info": "First" is on tab 2 and is still
    // page 1. Code that mixes the two kinds of index goes wrong as soon as tabs are moved.
    EXPECT_EQ(page->FindPage(QStringLiteral("First"), qdLithology), 1);
    page->RemoveKindPages(qdSymbol);
    EXPECT_EQ(tabCaptions(), (QStringList{"BH Info", "First"}));
}

TEST_F(DataEditorTest, EditedCommentsAreDrawnAndMarkBhInfo)
{
    page->show();
    QString offered;
    // Takes the place of the comment editor: it records the text it was offered and writes the new
    // text back through the same reference.
    page->EditCommentsText = [&offered](QString &text, int) {
        offered = text;
        text = QStringLiteral("<b>Artesian</b> flow at 12 m<br>");
        return true;
    };
    page->EditComments();
    EXPECT_EQ(offered, "");
    // The line break at the end of the edited text is dropped before it is stored, while the other
    // markup is kept.
    EXPECT_EQ(page->Doc().Comments(), "<b>Artesian</b> flow at 12 m");
    EXPECT_EQ(page->Doc().ModifiedPageName(), "BH Info");

    // The stored text alone does not show that the box draws it, so the widget's picture is
    // examined as well.
    const QImage drawn = page->CommentsBox()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < std::min(drawn.height(), 40); ++y)
        for (int x = 0; x < std::min(drawn.width(), 200); ++x)
            dark += qGray(drawn.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);

    // Cancelled, nothing changes.
    page->Doc().SetModified(false);
    page->EditCommentsText = [](QString &, int) { return false; };
    page->EditComments();
    EXPECT_FALSE(page->Modified());
}

TEST_F(DataEditorTest, PickListIsTheKeywordTableAndFollowsTheKeywordEditor)
{
    ASSERT_FALSE(page->PickList().isEmpty());
    const QStringList before = page->PickList();

    TKeyList small;
    // "Zircon" is added before "Agate" but expected after it below, so the check tells the order
    // of the table from the order of adding.
    small.AddKeyWord(QStringLiteral("Zircon"), 1, 1, 0, 0, 100, false, 1, 0, false);
    small.AddKeyWord(QStringLiteral("Agate"), 2, 1, 0, 0, 100, false, 1, 0, false);
    const QString file = home.filePath(QStringLiteral("Small.qdkey"));
    small.SaveKeysToFile(file);
    DNA().SetQdKeyWords(file);
    EXPECT_EQ(page->PickList(), before);  // until the keyword editor says it closed
    // The signal is emitted directly in place of opening and closing the keyword editor. It is the
    // signal, not the new table, that makes the page refresh its list.
    emit KeywordEditorNotifier().Closed();
    EXPECT_EQ(page->PickList(), (QStringList{"Agate", "Zircon"}));  // in table order
}

// A sample's columns start wide enough for their texts, none wider than half
// the window; rows of wrapped text follow the width a user gives a column.
TEST_F(DataEditorTest, ColumnsStartWideEnoughForTheirTextsAndRowsFollowAResizedColumn)
{
    ASSERT_TRUE(page->OpenDataFile(Shipped(QStringLiteral("GB-12.ldat8")), false));
    page->resize(1000, 600);
    page->show();
    const int tab = tabCaptions().indexOf(QStringLiteral("Strata"));
    // Both -1 for a missing tab and 0 for "BH Info" are ruled out, which keeps the tab - 1 below a
    // valid grid page index.
    ASSERT_GT(tab, 0);
    page->PageControl()->setCurrentIndex(tab);
    // Lets the pending show, resize and layout events run, so the widths read below belong to the
    // window as it finally stands.
    QApplication::processEvents();
    TBaseGrid *grid = page->GridPage(tab - 1);
    ASSERT_NE(grid, nullptr);
    // A reference to the live grid, not a copy, so the widths and cells read after the resizes
    // further down are current.
    const TStringGrid &cells = grid->Grid();
    int keyword = -1;
    int description = -1;
    for (int col = 0; col < cells.ColCount(); ++col) {
        if (cells.GetColTypes(col) == ctKeyword)
            keyword = col;
        if (cells.GetColTypes(col) == ctFmtString)
            description = col;
    }
    ASSERT_GE(keyword, 0);
    ASSERT_GE(description, 0);
    const QFontMetrics metrics(grid->font());
    for (int row = cells.FixedRows(); row < cells.RowCount(); ++row) {
        if (cells.Cell(keyword, row).isEmpty())
            continue;
        EXPECT_GT(grid->columnWidth(keyword), metrics.horizontalAdvance(cells.Cell(keyword, row)))
            << cells.Cell(keyword, row).toStdString();
    }
    const int longest = metrics.horizontalAdvance(cells.Cell(description, cells.FixedRows()));
    // The column must fit the text or reach half the window. At a page width of 1000, a text of
    // 800 pixels asks for more than 499, which with the upper limit below means exactly 500; a
    // text of 300 asks for at least 300.
    EXPECT_GT(grid->columnWidth(description), std::min(longest, page->width() / 2) - 1);
    for (int col = 0; col < cells.ColCount(); ++col)
        EXPECT_LE(grid->columnWidth(col), page->width() / 2) << col;

    // Narrowed, the descriptions wrap and their rows grow; widened, they shrink back.
    const int firstRow = cells.FixedRows();
    grid->horizontalHeader()->resizeSection(description, 90);
    // Row heights are read only after a repaint and a pass of the event loop, so that the rows
    // have had the chance to follow the new width.
    grid->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_GT(grid->rowHeight(firstRow), cells.DefaultRowHeight());
    grid->horizontalHeader()->resizeSection(description, 900);
    grid->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(grid->rowHeight(firstRow), cells.DefaultRowHeight());
    // The grid data takes over the width the user gave. At 900 it is also beyond half of the 1000
    // pixel window: that limit binds the starting widths, not the user.
    EXPECT_EQ(cells.ColWidth(description), 900);
}

// A new log starts from the borehole's own depths, whatever the last file
// compiled left in the settings; a design none of whose columns finds data
// is said before anything is compiled, and the user chooses another.
TEST_F(DataEditorTest, ANewLogStartsFromTheDataAndADesignWithoutItsDataIsSaid)
{
    ASSERT_TRUE(page->OpenDataFile(Shipped(QStringLiteral("GB-12.ldat8")), false));
    page->show();
    DNA().StartDepth = 0;  // the last file compiled went to 100
    DNA().EndDepth = 100;
    DNA().DesignFile = Shipped(QStringLiteral("DeepWell1.LDFX8"));
    const QString other = Shipped(QStringLiteral("Geotechnical1.LDFX8"));
    std::vector<std::pair<double, double>> shownDepths;
    // Notes the depths the dialog shows before fill changes anything, then applies fill and
    // accepts. The assertion inside leaves only the lambda, which is why the test counts the
    // recorded dialogs afterwards.
    const auto answer = [&](const std::function<void(TLogSettingFrm &)> &fill) {
        auto *dialog = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownDepths.emplace_back(dialog->StartDepthEd->Value(), dialog->EndDepthEd->Value());
        fill(*dialog);
        dialog->ProcessClick();
    };
    home.ui.reply(mrYes);  // "Choose another design?"
    // Two dialogs open within one call. The second timer is queued while the first dialog is being
    // answered, so it fires when the settings are asked again and there names the other design.
    QTimer::singleShot(0, [&] {
        answer([&](TLogSettingFrm &) {
            QTimer::singleShot(0, [&] { answer([&](TLogSettingFrm &d) { d.LdfxEd->setText(other); }); });
        });
    });
    page->CompileLogExecute();

    ASSERT_EQ(shownDepths.size(), 2u) << "the settings were asked again";
    // The end depth is the borehole's 15.5 and not the 100 left in the settings above.
    EXPECT_EQ(shownDepths[0], std::make_pair(0.0, 15.5));
    ASSERT_FALSE(home.ui.messages().isEmpty());
    EXPECT_TRUE(home.ui.messages().first().startsWith(
        QStringLiteral("No column of the log design [DeepWell1.LDFX8] finds data in this file")))
        << home.ui.messages().first().toStdString();
    EXPECT_EQ(home.ui.messages().size(), 1) << "the chosen design finds data: nothing more is asked";
    EXPECT_EQ(DNA().DesignFile, other);
    EXPECT_EQ(DNA().EndDepth, 15.5);
}

// Page Setup of the data editor is the page of the open design; without a
// design window it is disabled and its hint says what it needs.
TEST_F(DataEditorTest, PageSetupOpensThePageSetupOfTheOpenDesign)
{
    QAction *alone = page->Action(QStringLiteral("cmdPageSetup"));
    ASSERT_NE(alone, nullptr);
    // Whether the command is enabled is worked out in UpdateActions, so it is called before the
    // state is read.
    page->UpdateActions();
    EXPECT_FALSE(alone->isEnabled());
    EXPECT_TRUE(alone->toolTip().contains(QStringLiteral("open a log design first"))) << alone->toolTip().toStdString();

    // Both kinds of page are registered before the window is made, so that showing it can open an
    // editor and a design window side by side.
    RegisterDataEditorPage();
    RegisterDesignWindowPage();
    DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
    // Set so that the dialog's width can be recognised below as the one the settings held when the
    // design was opened.
    DNA().PageWidth = 8500;
    TQd8MainFrm window;
    window.FormShow({});
    window.show();
    auto *editor = dynamic_cast<TDataEditorFrm *>(window.FindForm(pEditor));
    ASSERT_NE(editor, nullptr);
    QAction *setup = editor->Action(QStringLiteral("cmdPageSetup"));
    editor->UpdateActions();
    EXPECT_TRUE(setup->isEnabled());
    EXPECT_EQ(setup->toolTip(), QStringLiteral("Change page settings"));

    // A starting value that no page has: if the dialog never opens, the comparison at the end
    // fails and does not pass by chance.
    int shownWidth = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPageSetupDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownWidth = dialog->PgWidth;
        // The dialog is cancelled so that nothing is changed, and closing it is what lets
        // trigger() below return.
        dialog->reject();
    });
    setup->trigger();
    EXPECT_EQ(shownWidth, 8500);
}

// ---------------------------------------------------------------------------
// In the main window
// ---------------------------------------------------------------------------

class DataEditorInMainWindow : public DataEditorTest {
protected:
    // Runs after the base constructor, so the project folder is already set. The design and the
    // page kinds must be known before FormShow, which opens the start editor from them. The
    // inherited page still exists but is not part of this window; most tests here name their own
    // editor page and so hide it.
    DataEditorInMainWindow()
    {
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        RegisterFakePages();  // the design and the compiled log open in light pages
        RegisterDataEditorPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    // The window and its pages go before the base fixture takes down the project folder and the
    // scripted answers they use.
    ~DataEditorInMainWindow() override { window.reset(); }

    // Searches the whole project tree and returns the first item with this text in its first
    // column, or null. The tree owns the item, so the pointer should not be kept across a rebuild
    // of the tree.
    QTreeWidgetItem *entry(const QString &name) const
    {
        for (QTreeWidgetItemIterator it(window->ProjectTree()); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }
    TDataEditorFrm *editor(size_t index = 0) const
    {
        const std::vector<TDocumentPage *> editors = window->FindAllForms(pEditor);
        // An index past the last editor gives null and not an error, so callers check the result
        // before they use it.
        return index < editors.size() ? dynamic_cast<TDataEditorFrm *>(editors[index]) : nullptr;
    }

    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(DataEditorInMainWindow, UserOpensEditsSavesAndCompilesASampleFromTheProjectTree)
{
    EXPECT_EQ(window->OpenAnyFile(sample()), ftDat8);
    TDataEditorFrm *page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window->FindAllForms(pEditor).size(), 1u);  // the empty start editor made way
    EXPECT_EQ(window->MainPc()->tabText(window->MainPc()->currentIndex()), "Data - MW-3");
    EXPECT_FALSE(window->GetDataNames(qdLithology).isEmpty());

    TFloatEdit *collar = page->BhEdit(bfCollar);
    collar->selectAll();
    QTest::keyClicks(collar, QStringLiteral("321"));
    EXPECT_TRUE(page->Modified());
    EXPECT_TRUE(page->ExecuteCommand(QStringLiteral("cmdFileSave")));
    EXPECT_FALSE(page->Modified());
    // The project tree follows the folder's change before the user selects.
    RunEventsFor(300);

    // Compile Selected works on the selection in the tree, not on the page in front, so the file
    // has to be selected even though it is open.
    entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
    // Arranged before the compile starts, as the settings dialog opens inside the next call.
    AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.ProcessClick(); });
    CompileSelectedToTheEnd(*window);
    const std::vector<TDocumentPage *> logs = window->FindAllForms(pLogview);
    ASSERT_EQ(logs.size(), 1u);
    // The log keeps the extension in its caption, unlike the editor, which shows the same file as
    // "Data - MW-3".
    EXPECT_EQ(logs[0]->Caption(), "Log - MW-3.ldat8");
    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(sample(), back));
    EXPECT_EQ(back->Collar, 321);
}

// Compiling many files, by the editors' Compile All Logs or the project
// tree's Compile All: a file in which no column of the design finds data is
// named before it is compiled, and the user chooses another design for it.
TEST_F(DataEditorInMainWindow, CompileAllSaysWhichFileTheDesignFindsNoDataInAndLetsTheUserChooseAnother)
{
    // Not an empty file: it is a design none of whose columns finds data in GB-12.
    const QString empty = Shipped(QStringLiteral("DeepWell1.LDFX8"));
    const QString other = Shipped(QStringLiteral("Geotechnical1.LDFX8"));
    const QString data = project.filePath(QStringLiteral("GB-12.ldat8"));
    // Copied into the project folder because the second road needs it as an entry in the project
    // tree.
    ASSERT_TRUE(QFile::copy(Shipped(QStringLiteral("GB-12.ldat8")), data));
    const struct {
        const char *road;
        std::function<void()> prepare;
        std::function<void()> compile;
    } roads[] = {
        {"the editors' Compile All Logs",
         [&] {
             ASSERT_EQ(window->OpenAnyFile(data), ftDat8);
             // The empty start editor has given way, so Compile All Logs has this one file to work
             // on and a single question is expected.
             ASSERT_EQ(window->FindAllForms(pEditor).size(), 1u);
         },
         [&] { CompileAllLogsToTheEnd([&] { editor()->CompileAllLogsExecute(); }); }},
        {"the project tree's Compile All",
         [&] {
             // The file was copied in by the test, so the tree is refreshed here before its entry
             // is looked up.
             window->UpdateProjectMngr(project.path());
             QTreeWidgetItem *item = entry(QStringLiteral("GB-12.ldat8"));
             ASSERT_NE(item, nullptr);
             item->setSelected(true);
         },
         [&] { CompileSelectedToTheEnd(*window); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        road.prepare();
        QApplication::processEvents();
        // Both roads share one window. Logs left by the first would spoil the count of the second,
        // so they are closed at the start of each round.
        window->CloseAll(pLogview, false);
        QApplication::processEvents();
        // Messages add up over the rounds; from this position on they belong to the current road.
        const qsizetype before = home.ui.messages().size();
        // Set again in each round, because a finished round leaves the other design in the
        // settings.
        DNA().DesignFile = empty;
        int asked = 0;
        // The settings as they are, then, asked again, another design.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // The first dialog is accepted unchanged, which brings up the message about the
            // design. The second, after the user's yes, gets the other design.
            if (++asked == 2)
                dialog->LdfxEd->setText(other);
            dialog->ProcessClick();
        });
        home.ui.reply(mrYes);  // "Choose another design?"
        answer.start();
        road.compile();
        answer.stop();

        EXPECT_EQ(asked, 2) << "the settings were asked again";
        const QStringList told = home.ui.messages().mid(before);
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told.first().startsWith(
            QStringLiteral("No column of the log design [DeepWell1.LDFX8] finds data in [GB-12.ldat8]")))
            << told.first().toStdString();
        EXPECT_EQ(DNA().DesignFile, other);
        EXPECT_EQ(window->FindAllForms(pLogview).size(), 1u);
    }
}

TEST_F(DataEditorInMainWindow, OpenCommandOpensANewPageAndLeavesThisOne)
{
    TDataEditorFrm *start = editor();
    ASSERT_NE(start, nullptr);
    home.ui.reply(FileAnswer{true, sample(), 1});
    EXPECT_TRUE(start->ExecuteCommand(QStringLiteral("cmdFileOpen")));
    ASSERT_EQ(window->FindAllForms(pEditor).size(), 2u);
    // The editor that gave the command is still first and is the same object; the opened file is
    // in a second page.
    EXPECT_EQ(editor(0), start);
    EXPECT_EQ(editor(1)->Caption(), "Data - MW-3");
    const auto &chooser = std::get<FileRequest>(home.ui.requests()[0]);
    EXPECT_EQ(chooser.title, "Open a Quendal8 Data File");

    // Another extension is opened only when the user agrees.
    const QString other = project.filePath(QStringLiteral("MW-3 template.ldat8x"));
    // Two answers in the order they are asked for: the chosen file, then no to the question about
    // its extension.
    home.ui.reply(FileAnswer{true, other, 1}).reply(mrNo);
    start->ExecuteCommand(QStringLiteral("cmdFileOpen"));
    EXPECT_EQ(window->FindAllForms(pEditor).size(), 2u);
    EXPECT_EQ(home.ui.messages().last(), "The file '" + other +
                                             "' does not have the correct file QD8 extension '.ldat8', try to "
                                             "open it anyway?");
}

// A file that cannot be read, opened by every road a user has: nothing that
// was open changes (no page wiped, no empty tab left), and the user is told.
TEST_F(DataEditorInMainWindow, AFileThatFailsToOpenChangesNothingThatWasOpen)
{
    const QString damaged = project.filePath(QStringLiteral("Damaged.ldat8"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text breaks off in the middle of a tag, so it cannot be read as XML, although it
        // starts like a real data file.
        file.write("<?xml version=\"1.0\"?>\n<QuendalData><header><startDepth>0</startDepth>\n<point><group");
    }
    TDataEditorFrm *start = editor();
    ASSERT_NE(start, nullptr);
    const QStringList startPages = [&] {
        QStringList captions;
        for (int i = 0; i < start->PageControl()->count(); ++i)
            captions << start->PageControl()->tabText(i);
        return captions;
    }();
    // With "BH Info" alone there would be nothing to wipe, and the comparison of the pages below
    // would prove little.
    ASSERT_GT(startPages.size(), 1) << "the start editor holds the tables of the design";

    const struct {
        const char *road;
        std::function<void()> open;
    } roads[] = {
        {"opened by the main window", [&] { window->OpenAnyFile(damaged); }},
        {"the editor's Open command", [&] { start->ExecuteCommand(QStringLiteral("cmdFileOpen")); }},
    };
    for (const auto &road : roads) {
        const int tabs = window->MainPc()->count();
        const int shown = window->MainPc()->currentIndex();
        const qsizetype asked = home.ui.messages().size();
        // Only the Open command brings up a file chooser. Its answer has to be queued before the
        // mrOk meant for the failure message.
        if (QByteArray(road.road).contains("Open command"))
            home.ui.reply(FileAnswer{true, damaged, 1});
        home.ui.reply(mrOk);
        road.open();
        RunEventsFor(50);  // a page that goes is deleted later
        ASSERT_EQ(window->FindAllForms(pEditor).size(), 1u) << road.road;
        // The same object as before, not a new editor that merely looks alike.
        EXPECT_EQ(editor(), start) << road.road;
        EXPECT_EQ(window->MainPc()->count(), tabs) << road.road;
        EXPECT_EQ(window->MainPc()->currentIndex(), shown) << road.road;
        QStringList pagesAfter;
        for (int i = 0; i < start->PageControl()->count(); ++i)
            pagesAfter << start->PageControl()->tabText(i);
        EXPECT_EQ(pagesAfter, startPages) << road.road;
        EXPECT_GT(home.ui.messages().size(), asked) << road.road << ": the failure is told";
        // No answer is left over, so the chooser, where there is one, and the failure message were
        // both really shown.
        EXPECT_EQ(home.ui.pendingReplies(), 0) << road.road;
    }
}

TEST_F(DataEditorInMainWindow, ClosingTheWindowAsksAboutTheDataByItsFileName)
{
    window->OpenAnyFile(sample());
    TDataEditorFrm *page = editor();
    ASSERT_NE(page, nullptr);
    TFloatEdit *collar = page->BhEdit(bfCollar);
    collar->selectAll();
    QTest::keyClicks(collar, QStringLiteral("12"));
    ASSERT_TRUE(page->Modified());

    // Cancel has to stop the close: the window stays, and close() returns false.
    home.ui.reply(mrCancel);
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(home.ui.messages().isEmpty());
    const QString question = home.ui.messages().last();
    EXPECT_TRUE(question.contains(QStringLiteral("\"MW-3.ldat8\""))) << question.toStdString();
    // The caption would be "Data - MW-3"; the question has to name the file instead.
    EXPECT_FALSE(question.contains(page->Caption())) << question.toStdString();
}

TEST_F(DataEditorInMainWindow, NewDataHasNoDepthsOfTheLastFileCompiled)
{
    window->OpenAnyFile(sample());
    TDataEditorFrm *opened = editor();
    ASSERT_NE(opened, nullptr);
    // Leftover depths that new data must not take over; they differ from 0 so that the checks
    // below can tell.
    DNA().StartDepth = 3;  // as the last compile left them
    DNA().EndDepth = 33;
    for (const char *command : {"cmdNewEditor", "cmdNewFromDesign"}) {
        opened->Action(QString::fromLatin1(command))->trigger();
        // The newest page is the new data's (an untouched empty one may have made way).
        TDataEditorFrm *fresh = editor(window->FindAllForms(pEditor).size() - 1);
        ASSERT_NE(fresh, nullptr) << command;
        // If the command had opened nothing, the last editor would be the one opened above, and
        // its values would be tested by mistake.
        ASSERT_NE(fresh, opened) << command;
        EXPECT_EQ(fresh->BhEdit(bfStart)->Value(), 0) << command;
        EXPECT_EQ(fresh->BhEdit(bfEnd)->Value(), 0) << command;
    }
}

TEST_F(DataEditorInMainWindow, CloseCommandAsksAndRemovesThePage)
{
    window->OpenAnyFile(sample());
    TDataEditorFrm *page = editor();
    ASSERT_NE(page, nullptr);
    // Changing the document directly is enough to make the page modified, and so to make closing
    // it ask.
    page->Doc().SetBhValue(bfNorthing, 5);

    home.ui.reply(mrCancel);
    page->ExecuteCommand(QStringLiteral("cmdClose"));
    EXPECT_EQ(window->FindAllForms(pEditor).size(), 1u);

    // No closes the page without saving. The page pointer must not be used after the command, so
    // the check goes through the window.
    home.ui.reply(mrNo);
    page->ExecuteCommand(QStringLiteral("cmdClose"));
    EXPECT_TRUE(window->FindAllForms(pEditor).empty());
}

TEST_F(DataEditorInMainWindow, NewDataFromTheDesignIsUntitledAndKeptInTheGridsOnly)
{
    // The start: the remembered design and an editor of the data it needs.
    TDataEditorFrm *page = editor();
    ASSERT_NE(page, nullptr);
    // The start editor counts as empty and unmodified even though it already holds the tables of
    // the design. That is what lets it give way when a file is opened.
    EXPECT_TRUE(page->IsEmpty());
    EXPECT_FALSE(page->Modified());
    EXPECT_EQ(page->Caption(), "Data - untitled");
}

}  // namespace
