// The LAS import wizard as a user meets it: pages and their header texts,
// loading a file as its name is typed, ticking variables and curves, the
// table chooser, Min/Max and the report, the checks of Finish, and the import
// into a data module and into a data editor page built on a sample.

#include "exchange/ui/FLASImportQd.h"

#include "shell/ui/DialogEdits.h"
#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/ui/DataEditor.h"
#include "exchange/LasTestSupport.h"
#include "exchange/ui/HxWizardHeader.h"
#include "platform/CodePageChoice.h"
#include "platform/Encoding.h"
#include "support/ColumnsOnScreen.h"
#include "support/SampleProject.h"
#include "support/ShippedLibraries.h"
#include "support/ScriptedHome.h"
#include "support/UrlCatcher.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {

// Three curves in metres, seven header variables, three rows (one null).
const char *const kThreeCurves = R"(~VERSION INFORMATION
 VERS.   2.0 : CWLS LOG ASCII STANDARD -VERSION 2.0
 WRAP.   NO  : ONE LINE PER DEPTH STEP
~WELL INFORMATION
 STRT.M      100.0 : START DEPTH
 STOP.M      101.0 : STOP DEPTH
 STEP.M        0.5 : STEP
 NULL.     -999.25 : NULL VALUE
 WELL.      TEST-7 : WELL
 COMP.        ACME : COMPANY
~PARAMETER INFORMATION
 BHT .DEGC    35.5 : BOTTOM HOLE TEMPERATURE
~CURVE INFORMATION
 DEPT.M            : DEPTH
 GR  .GAPI         : GAMMA RAY
 CALI.MM           : CALIPER
~Other
Logged after reaming.
~A
100.0    50.0   200.0
100.5 -999.25   201.0
101.0    70.0   202.0
)";

// A survey: the depth, an azimuth and an inclination curve (0 = vertical).
const char *const kSurvey = R"(~Version
 VERS. 2.0 :
 WRAP. NO :
~Well
 STRT.FT 10 :
 STOP.FT 30 :
 STEP.FT 10 :
 WELL. SURVEY-1 :
~Curve
 DEPT.FT :
 Azimuth.DEG :
 Inclination.DEG :
 GR-1.GAPI :
~A
10 45 0 20
20 50 0 21
30 55 0 22
)";

// A complete header with nothing after ~A. The file loads and its curves can be ticked, but an
// import finds no row to bring in.
const char *const kNoRows = R"(~Version
 VERS. 2.0 :
~Well
 STRT.M 0 :
 STOP.M 1 :
 STEP.M 1 :
 WELL. EMPTY-1 :
~Curve
 DEPT.M :
 GR.GAPI :
~A
)";

// Well, curve and data sections are sound and just the ~Version section is absent, so a test can
// tell the reported error apart from the parts that were still read.
const char *const kNoVersion = R"(~Well
 STRT.M 0 :
 STOP.M 1 :
 STEP.M 1 :
 WELL. BROKEN-1 :
~Curve
 DEPT.M :
 GR.GAPI :
~A
0 1
)";

// Gives each test a fresh module with two empty point tables, a temporary folder, scripted answers
// for message and input boxes, and a wizard that is not shown yet. A test writes a file, calls
// Open, then works through the widgets or calls the click handlers directly. An answer has to be
// queued on home.ui before the step that raises its box, because the box is answered while that
// step runs.
class LasImportWizardTest : public ::testing::Test {
public:
    // The names are chosen for their case: "gr" differs from the mnemonic GR in the files just by
    // case, and "gr" with "Rhob" shows how the chooser sorts mixed case. The tables start empty,
    // so row counts after an import come from the file alone. The wizard gets a plain pointer; the
    // module stays owned by the fixture.
    LasImportWizardTest()
    {
        module->AddNewList(QStringLiteral("gr"), QStringLiteral("Point Data"), qdPoint);
        module->AddNewList(QStringLiteral("Rhob"), QStringLiteral("Point Data"), qdPoint);
        wizard.TheList = module.get();
    }

    // Puts the text into the temporary folder and returns the full path. The path comes back even
    // when the file could not be opened, so such a failure shows up in the checks that follow. The
    // local QFile closes on return, which makes the content complete before the wizard reads it.
    QString Write(const QString &name, const char *text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
        return path;
    }

    // Shows the wizard on a file (none: an empty name).
    void Open(const QString &path = QString())
    {
        // The name has to be set before show(), since showing the wizard is what loads the file.
        // Once Open returns, the grids and LasImp can be checked.
        wizard.InputFile = path;
        wizard.show();
        QApplication::processEvents();
    }

    // A cell without an item reads as empty text, so a check against "" passes for a missing item
    // as well as for a blank one.
    QString Cell(QTableWidget *grid, int row, int column) const
    {
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // The chooser's texts from top to bottom, so that one comparison covers both content and
    // order.
    QStringList ChooserItems() const
    {
        QStringList items;
        for (int i = 0; i < wizard.cbxCurFields->count(); ++i)
            items << wizard.cbxCurFields->itemText(i);
        return items;
    }
    // Index 0 is the depth curve, the first line of the curve section; the measured curves start
    // at 1. The same index is the row in grdCurve. Setting Include through this reference changes
    // the import without going through the grid.
    TLASVar &Curve(int index) { return *wizard.LasImp->DataCols.at(index); }
    // Opens the chooser on a curve row and picks the item, as the user would.
    void ChooseTable(int row, const QString &item)
    {
        // Column 5 holds the table name. Making one of its cells current is what brings the
        // chooser up, and the wizard must be on the curve page for it to count as visible. A
        // failed ASSERT here leaves just this helper; the calling test runs on.
        wizard.grdCurve->setCurrentCell(row, 5);
        ASSERT_TRUE(wizard.cbxCurFields->isVisible());
        const int index = wizard.cbxCurFields->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        wizard.cbxCurFields->setCurrentIndex(index);
        // Setting the index from code opens and closes no popup, so the close-up handler, which
        // applies the choice to the curve, is called by hand.
        wizard.cbxCurFieldsCloseUp(index);
    }
    // Moves forward with Next until the page is reached; asked for the current page or an earlier
    // one it does nothing. Pages count from 0 to 3. A higher number must not be passed, because
    // Next on page 3 runs Finish instead of turning the page.
    void GoToPage(int page)
    {
        while (wizard.pcWizard->currentIndex() < page)
            wizard.btnNextClick();
    }
    // Item views take mouse input on their viewport, and visualRect is in viewport coordinates, so
    // the click goes there and not to the grid itself. The row and column have to be scrolled into
    // view.
    void ClickCell(QTableWidget *grid, int row, int column)
    {
        ClickWidget(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
    }

    // Members are destroyed in reverse order, so the wizard goes first, while the module it points
    // to, the folder with its files and the scripted answers still exist. Keep the wizard last
    // when adding members.
    ScriptedHome home;
    QTemporaryDir folder;
    std::unique_ptr<TQDDataModule> module = std::make_unique<TQDDataModule>();
    TLASQdImportDlg wizard;
};

// Walks the four pages in order without a file, which also shows that Next is not held back by a
// missing file before the last page.
TEST_F(LasImportWizardTest, PagesShowTheirHeaderTextsAndButtons)
{
    // back and finish are the expected states of those two buttons. Next needs no field of its
    // own: it is visible exactly where Finish is not.
    struct PageCase {
        const char *caption;
        const char *comment;
        bool back;
        bool finish;
    };
    // The array index is the page number. The blank at the end of "Import Options " is part of the
    // text compared.
    const PageCase pages[] = {
        {"File Selection", "Select the LAS file to import and Edit-Text fields", false, false},
        {"Curve Selection", "Select which curves to import", true, false},
        {"Orientation/Survey Information",
         "Select which two curves to use for orientation / borehole survey information (optional)", true, false},
        {"Import Options ", "Finalize import options", true, true},
    };
    Open();
    EXPECT_EQ(wizard.windowTitle(), "LAS File Import Wizard");
    // With the tab bar hidden a user cannot jump between pages and moves through them with Back
    // and Next.
    EXPECT_FALSE(wizard.pcWizard->tabBar()->isVisible());
    EXPECT_EQ(wizard.WizardHeader->Symbol(), "X");
    EXPECT_TRUE(BitmapHasImage(wizard.WizardHeader->Glyph()));
    for (int page = 0; page < 4; ++page) {
        GoToPage(page);
        EXPECT_EQ(wizard.WizardHeader->PageNo(), page);
        EXPECT_EQ(wizard.WizardHeader->CurrentCaption(), pages[page].caption);
        EXPECT_EQ(wizard.WizardHeader->CurrentComment(), pages[page].comment);
        EXPECT_EQ(wizard.btnBack->isEnabled(), pages[page].back) << page;
        EXPECT_EQ(wizard.btnFinish->isVisible(), pages[page].finish) << page;
        EXPECT_EQ(wizard.btnNext->isVisible(), !pages[page].finish) << page;
    }
    // The loop ends on page 3, so one step back must bring the header to 2 as well.
    wizard.btnBackClick();
    EXPECT_EQ(wizard.WizardHeader->PageNo(), 2);
    // Without a file the buttons that need one stay off.
    EXPECT_FALSE(wizard.btnMinMax->isEnabled());
    EXPECT_FALSE(wizard.btnSelectAll->isEnabled());
    EXPECT_FALSE(wizard.btnUnselectAll2->isEnabled());
}

// At the wizard's size every column of the variable and curve lists is on
// screen, each wider than its title.
TEST_F(LasImportWizardTest, EveryColumnOfTheListsIsOnScreen)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    // Each list is paired with the page it sits on, in ascending order because GoToPage moves
    // forward only.
    const std::pair<int, QTableWidget *> lists[] = {{0, wizard.grdHeader}, {1, wizard.grdCurve}};
    for (const auto &[page, grid] : lists) {
        SCOPED_TRACE(grid->objectName().toStdString());
        GoToPage(page);
        // The page just shown has to settle its layout before column positions are measured.
        QApplication::processEvents();
        ExpectEveryColumnOnScreen(*grid);
    }
    // The minimum and maximum found take room of their own.
    wizard.btnMinMaxClick();
    QApplication::processEvents();
    ExpectEveryColumnOnScreen(*wizard.grdCurve);
    // Widths are measured in the grid's own font. The comparison is strict, so a column exactly as
    // wide as its text fails: the cell needs some margin too.
    const QFontMetrics metrics(wizard.grdCurve->font());
    for (int column = 0; column < wizard.grdCurve->columnCount(); ++column)
        for (int row = 0; row < wizard.grdCurve->rowCount(); ++row)
            EXPECT_GT(wizard.grdCurve->columnWidth(column),
                      metrics.horizontalAdvance(Cell(wizard.grdCurve, row, column)))
                << row << ' ' << column;
}

// Sorting ignores case: by character code "Rhob" (R is 82) would come before "gr" (g is 103), yet
// "gr" is expected first.
TEST_F(LasImportWizardTest, ChooserOffersNewNoneAndThePointTablesSorted)
{
    // An interval table, named so that it would sort ahead of the point tables. Its absence from
    // the list shows that the kind of table decides what is offered.
    module->AddNewList(QStringLiteral("Alpha"), QStringLiteral(""), qdInterval);
    Open();
    EXPECT_EQ(ChooserItems(), (QStringList{" none", "< new >", "gr", "Rhob"}));
    EXPECT_FALSE(wizard.cbxCurFields->isVisible());
}

// The first path is the start of the second, "w.las" and "w.las2", so typing one name to its end
// passes through both files and must load each in turn.
TEST_F(LasImportWizardTest, TypingThePathLoadsEachExistingFileItNames)
{
    const QString first = Write(QStringLiteral("w.las"), kThreeCurves);
    Write(QStringLiteral("w.las2"), kSurvey);
    Open();
    QLineEdit *edit = wizard.edtLASName->lineEdit();
    // One character short, the path ends in "w.la" and names no file: the field turns red and
    // nothing is loaded.
    QTest::keyClicks(edit, first.left(first.size() - 1));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(wizard.LasImp->Filename().isEmpty());

    QTest::keyClicks(edit, QStringLiteral("s"));
    EXPECT_NE(edit->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(wizard.LasImp->Filename(), first);
    EXPECT_EQ(wizard.lblVersion->text(), "LAS Version: 2");
    EXPECT_EQ(wizard.lblWrap->text(), "One line per depth step.");
    // Six variables from the well section and BHT from the parameter section make seven rows.
    EXPECT_EQ(wizard.grdHeader->rowCount(), 7);
    EXPECT_EQ(wizard.grdCurve->rowCount(), 3);
    // The conversion is preset from the file's depth unit: a file in metres proposes metres to
    // feet, and the survey in feet below proposes the other way.
    EXPECT_TRUE(wizard.rbMetersFt->isChecked());

    // One more key names the second file, which replaces the first: four curves instead of three.
    QTest::keyClicks(edit, QStringLiteral("2"));
    EXPECT_EQ(wizard.LasImp->Filename(), first + "2");
    EXPECT_EQ(wizard.grdCurve->rowCount(), 4);
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 1), "Azimuth");
    EXPECT_TRUE(wizard.rbFtMeters->isChecked());
    // Half-typed names are shown by colour alone; a message box per key would make typing
    // impossible.
    EXPECT_TRUE(home.ui.messages().isEmpty());
}

// Covers what loading decides by itself: the ticks, the table preset for each curve, and the two
// orientation lists.
TEST_F(LasImportWizardTest, LoadedFileTicksWhatItHoldsAndPresetsTables)
{
    Open(Write(QStringLiteral("survey.las"), kSurvey));
    for (const auto &var : wizard.LasImp->WellIdent)
        EXPECT_TRUE(var->Include) << var->Name.toStdString();
    // The count includes the depth curve, so 4 means that the whole curve section is ticked.
    EXPECT_EQ(wizard.LasImp->InclColCount(), 4);
    EXPECT_EQ(Cell(wizard.grdCurve, 0, 5), "Depth");
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 5), "Azimuth");
    EXPECT_EQ(Cell(wizard.grdCurve, 3, 5), "GR-1");

    // A mnemonic naming an existing point table (any case) goes into that table.
    const QString file = Write(QStringLiteral("three.las"), kThreeCurves);
    // Setting the text loads the file at once, as typing does, and replaces what the survey had
    // left in the grids.
    wizard.edtLASName->setText(file);
    EXPECT_EQ(Curve(1).FieldName, "gr");
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 5), "gr");
    // No table is called CALI in the module, so the curve keeps its own mnemonic as the name of
    // its table.
    EXPECT_EQ(Curve(2).FieldName, "CALI");

    // The orientation lists never offer the depth curve.
    wizard.edtLASName->setText(folder.filePath(QStringLiteral("survey.las")));
    // Without the depth curve the lists run one behind the curve numbers: item 0 is curve 1, item
    // 2 is curve 3.
    QStringList azimuths;
    for (int i = 0; i < wizard.cbxAzimuth->count(); ++i)
        azimuths << wizard.cbxAzimuth->itemText(i);
    EXPECT_EQ(azimuths, (QStringList{"Azimuth", "Inclination", "GR-1"}));
    EXPECT_EQ(wizard.cbxAzimuth->currentText(), "Azimuth");
    EXPECT_EQ(wizard.cbxInclination->currentText(), "Inclination");
    EXPECT_TRUE(wizard.cbOrientation->isChecked());
}

// Takes a file as it loads, changes no setting and presses Finish, so the import rests wholly on
// the wizard's presets.
TEST_F(LasImportWizardTest, AFileIsTakenInWholeWithItsSurveyAndElevation)
{
    Open(las_test::LasFixture("survey-with-elevations.las"));
    // Header variables that hold a value are ticked, an empty one is not.
    QStringList ticked, unticked;
    // Sorts the names into two lists by their tick while keeping the order of the file, so the
    // comparisons below check both.
    for (const auto &var : wizard.LasImp->WellIdent)
        (var->Include ? ticked : unticked) << var->Name;
    EXPECT_EQ(ticked, (QStringList{"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "EKB", "EGL"}));
    EXPECT_EQ(unticked, QStringList{"FLD"});
    EXPECT_EQ(wizard.LasImp->InclColCount(), 4);
    // DIP says it is the survey's inclination.
    EXPECT_EQ(wizard.cbxAzimuth->currentText(), "AZIMUTH");
    EXPECT_EQ(wizard.cbxInclination->currentText(), "DIP");
    EXPECT_TRUE(wizard.cbOrientation->isChecked());
    EXPECT_FALSE(wizard.memWarnings->isVisible());

    GoToPage(3);
    wizard.btnFinish->click();
    ASSERT_TRUE(wizard.Imported());
    EXPECT_TRUE(home.ui.messages().isEmpty()) << home.ui.messages().join('|').toStdString();
    // The same 312.4 that the file gives as EKB, whose text entry is checked at the end of the
    // test.
    EXPECT_DOUBLE_EQ(module->Elevation, 312.4);
    const auto *gamma = module->FindDataList(QStringLiteral("GR"), TQDDataSet{qdPoint});
    ASSERT_TRUE(gamma);
    EXPECT_EQ(gamma->Count(), 3);
    const auto orientations = module->FindDataLists({qdOrientation});
    ASSERT_EQ(orientations.size(), 1u);
    ASSERT_EQ(orientations[0]->Count(), 3);
    const auto *first = static_cast<const TOrientationData *>(orientations[0]->Items(0));
    // The azimuth goes in unchanged, while the inclination is turned into a dip: 2.5 - 90 = -87.5.
    EXPECT_EQ(first->Azimuth.Value(), 120);
    EXPECT_DOUBLE_EQ(first->Dip.Value(), -87.5);  // 2.5 from the vertical
    const auto *text = dynamic_cast<TEditList *>(module->FindDataList(QString(), TQDDataSet{qdText}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->FindText(QStringLiteral("COMP")), "Harrow Drilling");
    EXPECT_EQ(text->FindText(QStringLiteral("EKB")), "312.4");
}

// Two mnemonics that differ just by case would meet in one table. The first takes the existing
// "gr"; the second keeps its own spelling and gets a number, "Gr_2".
TEST_F(LasImportWizardTest, CurvesOfTheSameNameGoIntoTablesOfTheirOwn)
{
    QByteArray text = kThreeCurves;
    // The search text must match the CALI line of kThreeCurves blank for blank. If that line is
    // edited, replace() finds nothing and the test runs on a file without the double name.
    text.replace(" CALI.MM           : CALIPER", " Gr  .GAPI         : GAMMA RAY AGAIN");
    Open(Write(QStringLiteral("twice.las"), text.constData()));
    EXPECT_EQ(Curve(1).FieldName, "gr");  // the existing table
    EXPECT_EQ(Curve(2).FieldName, "Gr_2");
    EXPECT_TRUE(Curve(2).Include);
}

TEST_F(LasImportWizardTest, WhatReadingFindsIsShownOnEveryPageAndInTheReport)
{
    // Catches the address that the report button opens, so it has to exist before that button is
    // pressed.
    UrlCatcher catcher;
    Open(las_test::LasFixture("las3-core-sections.las"));
    for (int page = 0; page < 4; ++page) {
        GoToPage(page);
        EXPECT_TRUE(wizard.memWarnings->isVisible()) << page;
    }
    const QString shown = wizard.memWarnings->toPlainText();
    EXPECT_TRUE(shown.contains("Line 11: the section ~Core_Definition is not read")) << shown.toStdString();
    EXPECT_EQ(wizard.grdCurve->rowCount(), 2);
    wizard.btnReportClick();
    QFile report(wizard.ReportFile());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
    // indexOf gives -1 when the heading is missing, and mid(0) would then compare the whole
    // report, hence the ASSERT first. After the heading the report must hold the warnings in the
    // same order and nothing else.
    const qsizetype warnings = lines.indexOf(QStringLiteral("Warnings:"));
    ASSERT_GE(warnings, 0);
    EXPECT_EQ(lines.mid(warnings + 1), wizard.LasImp->Warnings());

    // A file whose rows hold findings: the scan shows them, and so does the import.
    const QString runOn = las_test::LasFixture("run-on-values.las");
    // Loading another file clears the earlier warnings. What is wrong in the rows of this one is
    // not known until they are read, so the box stays hidden until the Min/Max scan.
    wizard.edtLASName->setText(runOn);
    EXPECT_FALSE(wizard.memWarnings->isVisible());
    wizard.btnMinMaxClick();
    EXPECT_TRUE(wizard.memWarnings->isVisible());
    EXPECT_TRUE(wizard.memWarnings->toPlainText().contains("left out: line 17."));
    EXPECT_TRUE(wizard.memWarnings->toPlainText().contains("past the last curve are left out: line 19."));
    GoToPage(3);
    // Finish reports the rows it left out in a message box, which needs its answer queued before
    // the click.
    home.ui.reply(mrOk);
    wizard.btnFinish->click();
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].contains(
        "1 row that does not hold one value for each of the 4 curves is left out: line 17."))
        << home.ui.messages()[0].toStdString();
}

// An invalid header does not empty the wizard: the error is reported and the variables and curves
// that could be read still fill their grids.
TEST_F(LasImportWizardTest, BrokenHeaderIsReportedAndWhatWasReadIsShown)
{
    // The message comes up while the wizard is being shown, so the answer is queued before Open.
    home.ui.reply(mrOk);
    const QString file = Write(QStringLiteral("broken.las"), kNoVersion);
    Open(file);
    ASSERT_EQ(home.ui.messages().size(), 1);
    // Just the start is compared, as the text may go on after the first error.
    EXPECT_TRUE(home.ui.messages()[0].startsWith("The file '" + file +
                                                 "' is not a valid LAS file.\r\nFatal Error: Missing ~Version Section"))
        << home.ui.messages()[0].toStdString();
    EXPECT_EQ(Cell(wizard.grdHeader, 0, 1), "STRT");
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 1), "GR");
}

// Loading ticks the rows, so the first click on a row unticks it. Row 4 of the variables is WELL.
TEST_F(LasImportWizardTest, ClicksAndKeysTickRowsButNeverTheDepthCurve)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    ClickCell(wizard.grdHeader, 4, 0);
    EXPECT_FALSE(wizard.LasImp->WellIdent[4]->Include);
    ClickCell(wizard.grdHeader, 4, 2);  // another column ticks nothing
    EXPECT_FALSE(wizard.LasImp->WellIdent[4]->Include);
    // The click before left column 2 current. Space is sent with the tick column current, and Tab,
    // which just moves on, must leave the tick alone.
    wizard.grdHeader->setCurrentCell(4, 0);
    QTest::keyClick(wizard.grdHeader, Qt::Key_Space);
    EXPECT_TRUE(wizard.LasImp->WellIdent[4]->Include);
    QTest::keyClick(wizard.grdHeader, Qt::Key_Tab);
    EXPECT_TRUE(wizard.LasImp->WellIdent[4]->Include);

    GoToPage(1);
    // The depth curve is ticked already and a click must not change that, since the other curves
    // are placed by its values.
    ClickCell(wizard.grdCurve, 0, 0);
    EXPECT_TRUE(Curve(0).Include);
    ClickCell(wizard.grdCurve, 2, 0);
    EXPECT_FALSE(Curve(2).Include);

    wizard.btnSelectAll2->click();
    EXPECT_EQ(wizard.LasImp->InclColCount(), 3);
    wizard.btnUnselectAll2->click();
    // Unselecting all leaves one curve ticked, the depth. The variables below have no such fixed
    // row and lose their ticks completely.
    EXPECT_EQ(wizard.LasImp->InclColCount(), 1);
    EXPECT_TRUE(Curve(0).Include);
    GoToPage(0);
    wizard.btnSelectAll->click();
    for (const auto &var : wizard.LasImp->WellIdent)
        EXPECT_TRUE(var->Include);
    wizard.btnUnselectAll->click();
    for (const auto &var : wizard.LasImp->WellIdent)
        EXPECT_FALSE(var->Include);
}

// Separates two flags: a cell may be selectable, so that a click or a key reaches it, without its
// text being editable.
TEST_F(LasImportWizardTest, OnlyEditableCellsCanBeSelected)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    const auto selectable = [](QTableWidget *grid, int row, int column) {
        return bool(grid->item(row, column)->flags() & Qt::ItemIsSelectable);
    };
    const auto editable = [](QTableWidget *grid, int row, int column) {
        return bool(grid->item(row, column)->flags() & Qt::ItemIsEditable);
    };
    // Used for both flags. Column 0 is the tick: it can be selected but has no text to edit, hence
    // the extra column > 0 in the second check.
    const bool headerSelectable[] = {true, false, true, true, true, false};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(selectable(wizard.grdHeader, 1, column), headerSelectable[column]) << column;
        EXPECT_EQ(editable(wizard.grdHeader, 1, column), headerSelectable[column] && column > 0) << column;
    }
    // Row 0, the depth curve, cannot be selected in any column. In the other rows the tick (0) and
    // the table name (5) can be selected but not typed into, because the name is picked with the
    // chooser.
    for (int column = 0; column < 8; ++column) {
        EXPECT_FALSE(selectable(wizard.grdCurve, 0, column)) << column;
        EXPECT_TRUE(selectable(wizard.grdCurve, 1, column)) << column;
        EXPECT_EQ(editable(wizard.grdCurve, 1, column), column != 0 && column != 5) << column;
    }
}

// A table takes one curve at a time, so giving it to a second curve has to release the first.
TEST_F(LasImportWizardTest, ChoosingATableMovesItFromTheCurveThatHadIt)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    GoToPage(1);
    ChooseTable(1, QStringLiteral("Rhob"));
    EXPECT_TRUE(Curve(1).Include);
    EXPECT_EQ(Curve(1).FieldName, "Rhob");
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 5), "Rhob");

    // "Rhob" passes from curve 1 to curve 2. Curve 1 loses its tick, its table name falls back to
    // its own mnemonic GR, and its cell goes blank, as an unticked curve shows no table.
    ChooseTable(2, QStringLiteral("Rhob"));
    EXPECT_TRUE(Curve(2).Include);
    EXPECT_EQ(Curve(2).FieldName, "Rhob");
    EXPECT_FALSE(Curve(1).Include);
    EXPECT_EQ(Curve(1).FieldName, "GR");
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 5), "");

    // Choosing none has the same effect on the curve itself: unticked, back to CALI, blank cell.
    // The item's leading blank is part of its text.
    ChooseTable(2, QStringLiteral(" none"));
    EXPECT_FALSE(Curve(2).Include);
    EXPECT_EQ(Curve(2).FieldName, "CALI");
    EXPECT_EQ(Cell(wizard.grdCurve, 2, 5), "");

    // A click in another column puts the chooser away.
    wizard.grdCurve->setCurrentCell(2, 5);
    EXPECT_TRUE(wizard.cbxCurFields->isVisible());
    ClickCell(wizard.grdCurve, 2, 1);
    EXPECT_FALSE(wizard.cbxCurFields->isVisible());
}

// Follows the answers a user can give to the name prompt: one that needs cleaning, one with
// nothing usable in it, one already taken, and Cancel.
TEST_F(LasImportWizardTest, NewTableNameIsAskedAndMadeAnIdentifier)
{
    struct NewCase {
        const char *answer;
        const char *table;
    };
    // Blanks are dropped, so "Gamma ray 2" becomes "Gammaray2"; a name that starts with a digit
    // gets an underscore in front, so "123" becomes "_123".
    const NewCase cases[] = {{"Gamma ray 2", "Gammaray2"}, {"123", "_123"}};
    Open(Write(QStringLiteral("survey.las"), kSurvey));
    GoToPage(1);
    for (const NewCase &c : cases) {
        home.ui.reply(TextAnswer{true, QString::fromLatin1(c.answer)});
        ChooseTable(3, QStringLiteral("< new >"));
        const auto &query = std::get<InputRequest>(home.ui.requests().back());
        EXPECT_EQ(query.caption, "New Field");
        EXPECT_EQ(query.prompt, "Name for the field");
        // The proposal comes from the mnemonic GR-1 and is the same in both rounds, although by
        // the second one the curve already has the table "Gammaray2".
        EXPECT_EQ(query.text, "Gr1");
        EXPECT_EQ(Curve(3).FieldName, c.table);
        EXPECT_TRUE(Curve(3).Include);
        // The new name joins the chooser's list, so that other curves can be given it as well.
        EXPECT_GE(wizard.cbxCurFields->findText(QString::fromLatin1(c.table)), 0);
    }
    // New names are put in their sorted place, not at the end: the underscore comes ahead of the
    // letters.
    EXPECT_EQ(ChooserItems().mid(0, 3), (QStringList{" none", "< new >", "_123"}));

    // An answer of no letter, digit or underscore: "_" and ten random letters.
    home.ui.reply(TextAnswer{true, QStringLiteral("--")});
    ChooseTable(2, QStringLiteral("< new >"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^_[a-z]{10}$")).match(Curve(2).FieldName).hasMatch())
        << Curve(2).FieldName.toStdString();

    // A name the list holds already is refused and changes nothing.
    home.ui.reply(TextAnswer{true, QStringLiteral("RHOB")}).reply(mrOk);
    // Two answers are queued, the name and then the OK for the refusal. "RHOB" meets the existing
    // "Rhob", so names are compared without regard to case.
    ChooseTable(1, QStringLiteral("< new >"));
    EXPECT_EQ(home.ui.messages().back(), "The field 'RHOB' already exists.");
    EXPECT_EQ(Curve(1).FieldName, "Azimuth");
    EXPECT_TRUE(Curve(1).Include);  // as loaded

    // Cancel keeps the table a curve has and never gives it an empty one.
    home.ui.reply(TextAnswer{false, QString()});
    ChooseTable(1, QStringLiteral("< new >"));
    EXPECT_EQ(Curve(1).FieldName, "Azimuth");
    EXPECT_TRUE(Curve(1).Include);
    home.ui.reply(TextAnswer{false, QString()});
    ChooseTable(3, QStringLiteral("< new >"));
    EXPECT_EQ(Curve(3).FieldName, "_123");
    EXPECT_TRUE(Curve(3).Include);
}

// The scan reads all rows and fills columns 6 and 7 with the minimum and maximum of each curve.
// The range of the depth curve also goes into the filter's depth fields.
TEST_F(LasImportWizardTest, MinMaxScanFillsTheCurvesAndTheDepthWindow)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    wizard.btnMinMaxClick();
    EXPECT_EQ(Cell(wizard.grdCurve, 0, 6), "100");
    EXPECT_EQ(Cell(wizard.grdCurve, 0, 7), "101");
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 6), "50");  // the null value ignored
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 7), "70");
    EXPECT_EQ(wizard.edtMax->Value(), 101);
    EXPECT_EQ(wizard.edtMin->Value(), 100);

    // With the null value no longer ignored, GR's values are 50, -999.25 and 70, so the null
    // itself becomes the minimum.
    wizard.cbIgnoreNull->setChecked(false);
    wizard.btnMinMaxClick();
    EXPECT_EQ(Cell(wizard.grdCurve, 1, 6), "-999.25");
}

// Compares the whole report line by line, so a warnings part, which this file gives no cause for,
// would fail the test too.
TEST_F(LasImportWizardTest, ReportListsEveryCurveInPaddedCells)
{
    UrlCatcher catcher;
    const QString file = Write(QStringLiteral("three.las"), kThreeCurves);
    Open(file);
    wizard.btnMinMaxClick();
    wizard.btnReportClick();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(wizard.ReportFile()));
    QFile report(wizard.ReportFile());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
    // Builds an expected line: each cell is filled with blanks to 18 characters and the cells are
    // joined by tabs. leftJustified does not cut, so a longer cell would stay whole.
    const auto row = [&](QStringList cells) {
        for (QString &cell : cells)
            cell = cell.leftJustified(18);
        return cells.join('\t');
    };
    const QStringList expected = {"LAS File Name: " + file,
                                  row({"Name", "Units", "Min", "Max"}),
                                  row({"------", "------", "------", "------"}),
                                  row({"DEPT", "M", "100", "101"}),
                                  row({"GR", "GAPI", "50", "70"}),
                                  row({"CALI", "MM", "200", "202"})};
    EXPECT_EQ(lines, expected);
}

// Runs the checks one at a time. A failed one must show its message, turn to the page where the
// setting can be corrected, keep the wizard open and leave the module untouched.
TEST_F(LasImportWizardTest, FinishChecksStopOnTheirPage)
{
    // setup brings the wizard into one failing state, and page is where the wizard must stand
    // after the refusal.
    struct CheckCase {
        const char *name;
        std::function<void(LasImportWizardTest &)> setup;
        const char *message;
        int page;
    };
    // With no curve but the depth ticked, the missing data column would stop Finish first. The
    // other cases tick one curve so that they get as far as their own check.
    const auto tickGr = [](LasImportWizardTest &t) { t.Curve(1).Include = true; };
    const CheckCase cases[] = {
        {"no curve", [](LasImportWizardTest &t) { t.wizard.btnSelectAll2Click(false); },
         "No data columns have been selected.", 1},
        {"same orientation curve",
         [&](LasImportWizardTest &t) {
             tickGr(t);
             t.wizard.cbOrientation->setChecked(true);
             t.wizard.cbxInclination->setCurrentIndex(t.wizard.cbxAzimuth->currentIndex());
         },
         "To import orientation data you must choose curves to use for azimuth and inclination.", 2},
        {"empty window",
         [&](LasImportWizardTest &t) {
             tickGr(t);
             t.wizard.cbFilter->setChecked(true);
             t.wizard.edtMax->SetValue(5);
             t.wizard.edtMin->SetValue(5);
         },
         "The filter setting will remove all data.", 3},
        {"custom factor 0",
         [&](LasImportWizardTest &t) {
             tickGr(t);
             t.wizard.cbConvert->setChecked(true);
             t.wizard.rbCustom->setChecked(true);
             t.wizard.edtCustom->SetValue(0);
         },
         "The custom conversion setting cannot be 0.", 3},
        // Checked or not, a replacement that is no number stops Finish.
        {"bad null text",
         [&](LasImportWizardTest &t) {
             tickGr(t);
             t.wizard.edtNullReplace->setText(QStringLiteral("none"));
         },
         "The Null replacement must be a number or NULL.", 3},
    };
    // The cases share one loaded file and one wizard, so a setting left behind by one would reach
    // the next; the end of the loop puts them back.
    Open(Write(QStringLiteral("survey.las"), kSurvey));
    for (const CheckCase &c : cases) {
        c.setup(*this);
        // A refusal may have left the wizard on page 1 or 2. This brings it to the last page
        // again, where Next acts as Finish.
        GoToPage(3);
        home.ui.reply(mrOk);
        wizard.btnNextClick();
        EXPECT_EQ(home.ui.messages().back(), c.message) << c.name;
        EXPECT_EQ(wizard.pcWizard->currentIndex(), c.page) << c.name;
        EXPECT_TRUE(wizard.isVisible()) << c.name;
        EXPECT_FALSE(wizard.Imported()) << c.name;
        EXPECT_EQ(module->Count(), 2) << c.name;
        // Back to a passing state for the next case.
        for (QCheckBox *box : {wizard.cbOrientation, wizard.cbFilter, wizard.cbConvert})
            box->setChecked(false);
        wizard.edtNullReplace->setText(QStringLiteral("NULL"));
        // Unticks the curves again except the depth, which is why each later setup has to tick its
        // own.
        wizard.btnSelectAll2Click(false);
    }
}

// Both fields have 1 as their lowest value, so setting 0 is brought back to 1. Decimation keeps
// one row in so many, and a step of 0 would have no meaning.
TEST_F(LasImportWizardTest, DecimationCannotBeZero)
{
    Open();
    for (QSpinBox *edit : {wizard.edtDecimate, wizard.edtDecimate2}) {
        EXPECT_EQ(edit->value(), 1);
        edit->setValue(0);
        EXPECT_EQ(edit->value(), 1);
    }
}

// The settings can be used just while their check box is on. The custom factor needs two things:
// the conversion ticked and its own radio button chosen.
TEST_F(LasImportWizardTest, OptionsFollowTheirCheckBoxes)
{
    Open();
    GoToPage(3);
    EXPECT_FALSE(wizard.gbTop->isEnabled());
    EXPECT_FALSE(wizard.rbCustom->isEnabled());
    EXPECT_FALSE(wizard.edtCustom->isEnabled());
    EXPECT_FALSE(wizard.edtNullReplace->isEnabled());
    EXPECT_FALSE(wizard.edtDecimate->isEnabled());
    wizard.cbFilter->setChecked(true);
    wizard.cbConvert->setChecked(true);
    wizard.cbNullValues->setChecked(true);
    wizard.cbDecimate->setChecked(true);
    EXPECT_TRUE(wizard.gbTop->isEnabled());
    EXPECT_TRUE(wizard.edtMin->isEnabled());
    EXPECT_TRUE(wizard.rbFtMeters->isEnabled());
    // Enabled as soon as conversion is ticked, since custom is the button chosen when no file has
    // preset a direction. Choosing feet to metres turns the field off again.
    EXPECT_TRUE(wizard.edtCustom->isEnabled());
    wizard.rbFtMeters->setChecked(true);
    EXPECT_FALSE(wizard.edtCustom->isEnabled());
    EXPECT_TRUE(wizard.edtNullReplace->isEnabled());
    EXPECT_TRUE(wizard.edtDecimate->isEnabled());

    GoToPage(2);
    EXPECT_FALSE(wizard.cbxAzimuth->isEnabled());
    EXPECT_FALSE(wizard.rbDipPosVertical->isEnabled());
    EXPECT_TRUE(wizard.rbDipPosVertical->isChecked());
    // The convention is an angle. For 90, the preset, it fits the dips checked in the import
    // tests: 0 in the file gives 0 - 90 = -90, and 2.5 gives -87.5.
    EXPECT_EQ(wizard.InclinationConvention(), 90);
    wizard.cbOrientation->setChecked(true);
    EXPECT_TRUE(wizard.cbxAzimuth->isEnabled());
    EXPECT_TRUE(wizard.rbDipNegHorizontal->isEnabled());
    wizard.rbDipNegHorizontal->setChecked(true);
    EXPECT_EQ(wizard.InclinationConvention(), 0);
    wizard.rbDipPosHorizontal->setChecked(true);
    EXPECT_EQ(wizard.InclinationConvention(), 180);
}

// Follows changes made in the wizard into the module: an edited variable, a curve sent to a table
// of another name, and a curve matched to an existing table.
TEST_F(LasImportWizardTest, FinishImportsTheChosenCurvesAndVariables)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    wizard.LasImp->WellIdent[4]->Include = true;  // WELL
    // The edited cell is what gets imported: the module must hold TEST-7A while the file says
    // TEST-7.
    wizard.grdHeader->item(4, 2)->setText(QStringLiteral("TEST-7A"));
    GoToPage(1);
    ChooseTable(2, QStringLiteral("Rhob"));
    Curve(1).Include = true;  // GR into the existing "gr"
    GoToPage(3);
    wizard.btnFinish->click();

    EXPECT_TRUE(wizard.Imported());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_TRUE(home.ui.messages().isEmpty()) << home.ui.messages().join('|').toStdString();
    const auto *gr = dynamic_cast<TPointDataList *>(module->FindDataList(QStringLiteral("gr"), TQDDataSet{qdPoint}));
    const auto *rhob =
        dynamic_cast<TPointDataList *>(module->FindDataList(QStringLiteral("Rhob"), TQDDataSet{qdPoint}));
    // The casts give null for a missing table as well as for one of the wrong type, so this covers
    // both before the counts are read.
    ASSERT_TRUE(gr && rhob);
    EXPECT_EQ(gr->Count(), 2);  // the null row left out
    EXPECT_EQ(rhob->Count(), 3);
    const auto *text = dynamic_cast<TEditList *>(module->FindDataList(QString(), TQDDataSet{qdText}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->FindText(QStringLiteral("WELL")), "TEST-7A");
    // The module's depths follow the imported rows, which run from 100 to 101.
    EXPECT_EQ(module->TopDepth, 100);
    EXPECT_EQ(module->BaseDepth, 101);
}

// A file that is not UTF-8 is read in the code page chosen on the file
// page, the system's own proposed; another choice reads the file again, and
// Finish imports what the choice read.
TEST_F(LasImportWizardTest, TheCodePageChosenReadsTheFileAndGoesIntoTheImport)
{
    const QString text =
        QStringLiteral("~Version\n VERS. 2.0 :\n~Well\n STRT.M 1 :\n STOP.M 2 :\n STEP.M 1 :\n"
                       " WELL. Скважина-7 : ИМЯ\n~Curve\n DEPT.M :\n ГК.мкР/ч : гамма\n~A\n1 5\n2 6\n");
    const QString path = folder.filePath(QStringLiteral("cyrillic.las"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeCodePage(text, 1251));
    // Closed here because the object lives to the end of the test, and buffered bytes might not be
    // in the file when the wizard reads it.
    file.close();

    Open();
    EXPECT_EQ(wizard.cbxCodePage->currentData().toInt(), SystemAnsiCodePage());
    EXPECT_GE(wizard.cbxCodePage->findData(1251), 0);
    EXPECT_GE(wizard.cbxCodePage->findData(866), 0);
    struct Case {
        int codePage;
        bool readRight;
    };
    // The right page comes first and again last, so the import uses a correct reading and two
    // wrong ones in between must leave nothing behind.
    for (const Case c : {Case{1251, true}, Case{866, false}, Case{1252, false}, Case{1251, true}}) {
        SCOPED_TRACE(c.codePage);
        wizard.cbxCodePage->setCurrentIndex(wizard.cbxCodePage->findData(c.codePage));
        // Just the first round sets the path. In the later ones the file name stays as it is, so a
        // changed text can come from nothing but the new code page.
        if (wizard.edtLASName->text() != path)
            wizard.edtLASName->setText(path);
        EXPECT_EQ(wizard.LasImp->CodePage(), c.codePage);
        // Row 3 is WELL, as this file has no NULL line. A wrong page must give a different text:
        // the first letter of the name is byte D1 in 1251, which 1252 reads as a Latin N with a
        // tilde.
        EXPECT_EQ(Cell(wizard.grdHeader, 3, 2) == QStringLiteral("Скважина-7"), c.readRight);
        EXPECT_EQ(Cell(wizard.grdCurve, 1, 1) == QStringLiteral("ГК"), c.readRight);
        EXPECT_EQ(Cell(wizard.grdCurve, 1, 2) == QStringLiteral("мкР/ч"), c.readRight);
        EXPECT_TRUE(wizard.memWarnings->toPlainText().contains(CodePageCaption(c.codePage)))
            << wizard.memWarnings->toPlainText().toStdString();
    }
    wizard.LasImp->WellIdent[3]->Include = true;  // WELL
    GoToPage(1);
    Curve(1).Include = true;
    GoToPage(3);
    wizard.btnFinish->click();
    ASSERT_TRUE(wizard.Imported());
    const auto *entries = dynamic_cast<TEditList *>(module->FindDataList(QString(), TQDDataSet{qdText}));
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->FindText(QStringLiteral("WELL")), QStringLiteral("Скважина-7"));
    EXPECT_TRUE(module->FindDataList(QStringLiteral("ГК"), TQDDataSet{qdPoint}));
}

// Reads the same vertical hole under two conventions and expects two different dips.
TEST_F(LasImportWizardTest, SurveyInclinationComesInByTheChosenConvention)
{
    // button is a pointer to a member, because each case builds its own dialog and the radio
    // button does not exist when the table is written.
    struct ConventionCase {
        QRadioButton *TLASQdImportDlg::*button;
        double dip;
    };
    // A vertical hole (inclination 0 in the file).
    const ConventionCase cases[] = {
        {&TLASQdImportDlg::rbDipPosVertical, -90},
        {&TLASQdImportDlg::rbDipNegHorizontal, 0},
    };
    const QString file = Write(QStringLiteral("survey.las"), kSurvey);
    for (const ConventionCase &c : cases) {
        // A new module per case keeps the orientation table of one run out of the next. The dialog
        // is declared after it and so is destroyed first.
        auto target = std::make_unique<TQDDataModule>();
        TLASQdImportDlg run;
        run.TheList = target.get();
        run.InputFile = file;
        run.show();
        run.LasImp->DataCols[3]->Include = true;
        run.cbOrientation->setChecked(true);
        (run.*c.button)->setChecked(true);
        while (run.pcWizard->currentIndex() < 3)
            run.btnNextClick();
        // Next on the last page starts the import, as Finish does.
        run.btnNextClick();
        const auto orientations = target->FindDataLists({qdOrientation});
        ASSERT_EQ(orientations.size(), 1u);
        ASSERT_EQ(orientations[0]->Count(), 3);
        const auto *first = dynamic_cast<TOrientationData *>(orientations[0]->Items(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Azimuth.Value(), 45);
        EXPECT_DOUBLE_EQ(first->Dip.Value(), c.dip);
    }
}

// The dialog closes as accepted even though nothing came in. A caller that wants to know whether
// data changed has to ask Imported() and not result().
TEST_F(LasImportWizardTest, AnImportWithoutRowsSaysSoAndImportsNothing)
{
    const QString file = Write(QStringLiteral("empty.las"), kNoRows);
    Open(file);
    Curve(1).Include = true;
    GoToPage(3);
    home.ui.reply(mrOk);
    wizard.btnNextClick();
    EXPECT_FALSE(wizard.Imported());
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].startsWith("No data was imported from " + file + "."));
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(module->Count(), 2);
}

// Ticking the curves changes the wizard's own state alone. After Cancel the module still has its
// two tables, and "gr" is still empty.
TEST_F(LasImportWizardTest, CancelClosesWithoutImporting)
{
    Open(Write(QStringLiteral("three.las"), kThreeCurves));
    wizard.btnSelectAll2Click(true);
    wizard.btnCancel->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_FALSE(wizard.Imported());
    EXPECT_EQ(module->Count(), 2);
    EXPECT_EQ(module->FindDataList(QStringLiteral("gr"), TQDDataSet{qdPoint})->Count(), 0);
}

TEST_F(LasImportWizardTest, HelpOpensTheLasImportTopic)
{
    UrlCatcher catcher;
    // The topic's file name is added straight to this base, so the base ends with a slash. It has
    // to be set before the button is pressed.
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/WebHelp/");
    Open();
    wizard.btnHelp->click();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0],
              QUrl(QStringLiteral("https://help.example/quendal8/WebHelp/data_editor_import_las.htm")));
}

// Goes through the steps around an import into an open page: save the page, clear it, import into
// its module, load it again and mark it modified.
TEST_F(LasImportWizardTest, DataEditorPageShowsTheImportedTables)
{
    ShippedLibraries libraries;
    DNA().ProjectFolder = folder.path();
    TDataEditorFrm page;
    page.resize(900, 600);
    ASSERT_TRUE(
        page.OpenDataFile(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("Kestrel-1.ldat8")), false));
    // The import writes into the module behind the page. What the page holds is saved first and
    // the page is emptied, so that it keeps no view of the old tables while they change.
    page.SaveEditor();
    page.ClearEditor(false);
    TLASQdImportDlg run;
    // This is the document's own module and not a copy, so the imported tables are in the document
    // as soon as the wizard is done.
    run.TheList = page.Doc().QdData();
    ASSERT_TRUE(run.TheList);
    run.InputFile = Write(QStringLiteral("three.las"), kThreeCurves);
    run.show();
    // The first call ticks the header variables, the second the curves.
    run.SelectAllBtnClk(true);
    run.btnSelectAll2Click(true);
    while (run.pcWizard->currentIndex() < 3)
        run.btnNextClick();
    run.btnNextClick();
    ASSERT_TRUE(run.Imported());
    // Without loading again the page would stay as empty as ClearEditor left it.
    page.LoadEditor();
    if (run.Imported())
        page.SetModified(true);

    EXPECT_TRUE(page.Modified());
    // Saves the page back into the module before the checks, so they see data that has been
    // through the page.
    page.SaveEditor();
    const TQDDataModule &data = *page.Doc().QdData();
    const auto *gr = data.FindDataList(QStringLiteral("GR"), TQDDataSet{qdPoint});
    const auto *cali = data.FindDataList(QStringLiteral("CALI"), TQDDataSet{qdPoint});
    ASSERT_TRUE(gr && cali);
    EXPECT_EQ(cali->Count(), 3);
    const auto *text = dynamic_cast<const TEditList *>(data.FindDataList(QString(), TQDDataSet{qdText}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->FindText(QStringLiteral("COMP")), "ACME");
    // BHT comes from the parameter section and COMP from the well section; both end up in the same
    // text list.
    EXPECT_EQ(text->FindText(QStringLiteral("BHT")), "35.5");
    EXPECT_EQ(data.TopDepth, 100);
}

}  // namespace
