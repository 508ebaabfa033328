/*
 * Drives the LAS export wizard on borehole modules built in memory and on the shipped samples,
 * then checks its grids, its messages and the file it writes. A test builds a module, gives it to
 * a shown wizard through open(), sets fields, queues the reply to the coming message and calls
 * finish(), which presses Finish on the last page. The result is judged from the raw lines or by
 * reading the file back with TLASReader. The scripted UI services keep the messages shown, and
 * replies have to be queued before the click that needs them.
 */
#include "exchange/ui/FLASExportDlg.h"

#include "shell/ui/DialogEdits.h"
#include "data/BoreholeUnits.h"
#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/LasTestSupport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"

#include "support/SampleProject.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QFontMetrics>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Data row r of a wizard grid (row 0 being the titles).
QString cell(const QTableWidget *grid, int col, int row)
{
    // Items count from 0 below the header, hence row - 1. A place without an item reads as an
    // empty text, so a missing item and an empty one look alike to the tests.
    const QTableWidgetItem *item = grid->item(row - 1, col);
    return item ? item->text() : QString();
}

void setCell(QTableWidget *grid, int col, int row, const QString &text)
{
    // The item must exist already, since its pointer is used unchecked. A test that adds a row of
    // its own creates the items with setItem() instead.
    grid->item(row - 1, col)->setText(text);
}

// Each value is twice its depth. The end is included as long as the step adds up exactly, as 1,
// 0.5 and 0.25 do: 0 to 10 by 0.25 gives 41 points.
void addPoints(TQDDataModule &module, const QString &name, const QString &group, double from, double to,
               double step = 1)
{
    TBaseDataList *table = module.AddNewList(name, group, qdPoint);
    for (double depth = from; depth <= to; depth += step) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(depth, fkReal);
        item->Value.SetValue(depth * 2, fkReal);
        table->AddData(std::move(item));
    }
}

// Adds one text entry of the borehole information under the field name given; a test calls it once
// for each entry it wants the wizard to sort into its grids.
void addText(TQDDataModule &module, const QString &field, const QString &text)
{
    TBaseDataList *texts = module.AddNewList(QString(), QString(), qdText);
    texts->AddData(std::make_unique<TEditData>(QString(), field, text, texts->Count()));
}

// Every exportable kind once, and some that are not.
std::unique_ptr<TQDDataModule> mixedModule()
{
    // Yields 14 curves: one from Gamma, three from Grain, four from Tad, five from Frac and one
    // from Porosity. Cuttings gives none, and Survey is offered as the orientation table instead
    // of being listed as a curve.
    auto module = std::make_unique<TQDDataModule>();
    module->TopDepth = 0;
    module->BaseDepth = 20;
    addPoints(*module, QStringLiteral("Gamma"), QStringLiteral("Logs"), 0, 20);
    module->AddNewList(QStringLiteral("Cuttings"), QString(), qdLithology);
    // A percentage table is listed as one curve for each of its columns, so the three added here
    // become Sand, Silt and Clay in the group Grain.
    auto *grain = static_cast<TPercentDataList *>(module->AddNewList(QStringLiteral("Grain"), QString(), qdPercentage));
    for (const char *field : {"Sand", "Silt", "Clay"})
        grain->AddCol(QString::fromLatin1(field));
    module->AddNewList(QStringLiteral("Tad"), QString(), qdTadpole);
    module->AddNewList(QStringLiteral("Frac"), QString(), qdFracture);
    module->AddNewList(QStringLiteral("Porosity"), QStringLiteral("Core"), qdInterval);
    auto *survey = module->AddNewList(QStringLiteral("Survey"), QString(), qdOrientation);
    // Two stations: azimuth 90 and dip 0 at depth 0, azimuth 100 and dip 10 at depth 10.
    for (double depth : {0.0, 10.0}) {
        auto station = std::make_unique<TOrientationData>();
        station->Depth.SetValue(depth, fkReal);
        station->Azimuth.SetValue(90 + depth, fkReal);
        station->Dip.SetValue(depth, fkReal);
        survey->AddData(std::move(station));
    }
    // COMP and, letter case aside, WELL are rows of the well information and fill them. "Company"
    // and "Logged by" match no row there and end up among the parameters.
    addText(*module, QStringLiteral("Company"), QStringLiteral("Corvane Energy"));
    addText(*module, QStringLiteral("COMP"), QStringLiteral("Corvane"));
    addText(*module, QStringLiteral("well"), QStringLiteral("Kestrel-1"));
    addText(*module, QStringLiteral("Logged by"), QStringLiteral("A. Lindqvist"));
    return module;
}

// Installs scripted UI services for each test, so that messages and file dialogs are answered from
// queued replies, and takes them out again afterwards.
class LasExportDlgTest : public ::testing::Test {
protected:
    LasExportDlgTest()
    {
        // Ownership goes to the installed services; `ui` only points at them and holds until
        // others are installed.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    ~LasExportDlgTest() override { installUiServices(nullptr); }

    // A shown wizard on the module.
    std::unique_ptr<TLASExportFrm> open(TQDDataModule &module)
    {
        // The module is set before show(), as the wizard fills its lists from it while it opens.
        // It is held by address, so the module has to outlive the wizard returned.
        auto wizard = std::make_unique<TLASExportFrm>();
        wizard->TheList = &module;
        wizard->show();
        return wizard;
    }

    // Tests that export several times write to the same name again and again, so each case reads
    // the file its own export left there.
    QString outPath(const QString &name = QStringLiteral("out.las")) const { return m_folder.filePath(name); }

    // Finish pressed on the last page.
    void finish(TLASExportFrm &wizard)
    {
        // Goes straight to the last page without stepping through the others. Whatever the wizard
        // says at Finish needs a reply queued before this call.
        wizard.pcWizard->setCurrentIndex(wizard.pcWizard->count() - 1);
        ClickWidget(wizard.btnFinish);
    }

    // Takes both kinds of line end. A file that ends with a line end gives an empty text as its
    // last entry, and a file that cannot be opened gives an empty list.
    QStringList fileLines(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    }

    TestHome m_home;
    // Not owned; see the constructor.
    ScriptedUiServices *ui = nullptr;
    QTemporaryDir m_folder;
};

// ---------------------------------------------------------------------------
// Listing
// ---------------------------------------------------------------------------

TEST_F(LasExportDlgTest, LoadCurvesListsEveryExportableColumnInModuleOrder)
{
    const auto module = mixedModule();
    const auto wizard = open(*module);
    // The order is that of the module's tables. Tadpole and fracture curves are named table,
    // underscore, field, and their group is the table name with the underscore kept, "Tad_".
    struct Expected {
        const char *name, *group;
        TQDData kind;
    } expected[] = {
        {"Gamma", "Logs", qdPoint},
        {"Sand", "Grain", qdPercentage},
        {"Silt", "Grain", qdPercentage},
        {"Clay", "Grain", qdPercentage},
        {"Tad_Azimuth", "Tad_", qdTadpole},
        {"Tad_Dip", "Tad_", qdTadpole},
        {"Tad_Color", "Tad_", qdTadpole},
        {"Tad_Value", "Tad_", qdTadpole},
        {"Frac_Azimuth", "Frac_", qdFracture},
        {"Frac_Dip", "Frac_", qdFracture},
        {"Frac_Color", "Frac_", qdFracture},
        {"Frac_Radius", "Frac_", qdFracture},
        {"Frac_Aperture", "Frac_", qdFracture},
        {"Porosity", "Core", qdInterval},
    };
    ASSERT_EQ(wizard->Curves.size(), std::size(expected));
    ASSERT_EQ(wizard->grdCurves->rowCount(), int(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(wizard->Curves[i]->Name, QLatin1String(expected[i].name));
        EXPECT_EQ(wizard->Curves[i]->Group, QLatin1String(expected[i].group));
        EXPECT_EQ(wizard->Curves[i]->QDData, expected[i].kind);
        EXPECT_TRUE(wizard->Curves[i]->Enabled);
        // cell() counts data rows from 1, the curve list from 0.
        EXPECT_EQ(cell(wizard->grdCurves, 1, int(i) + 1), QLatin1String(expected[i].name));
    }
    // Only the cells describing a curve can be edited.
    EXPECT_FALSE(wizard->grdCurves->item(0, 1)->flags() & Qt::ItemIsEditable);
    // item() counts from 0, row first, unlike cell(). In the well information, rows 0 to 3 are
    // STRT, STOP, STEP and NULL, which the wizard fills itself, and row 4 is COMP, the first the
    // user may edit.
    EXPECT_TRUE(wizard->grdCurves->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(wizard->grdWellInfo->item(3, 2)->flags() & Qt::ItemIsEditable) << "NULL is the wizard's";
    EXPECT_TRUE(wizard->grdWellInfo->item(4, 2)->flags() & Qt::ItemIsEditable);

    EXPECT_EQ(wizard->cmbOrientation->currentText(), QStringLiteral("Survey"));
    EXPECT_TRUE(wizard->cbOrientation->isChecked());
    EXPECT_TRUE(wizard->gbOrientation->isEnabled());
    // The stop depth proposed is the module's BaseDepth of 20.
    EXPECT_EQ(wizard->edtStopDepth->text(), QStringLiteral("20.0"));

    // Edit texts: a well-information mnemonic fills its row, the others become parameters.
    EXPECT_EQ(cell(wizard->grdWellInfo, 2, 5), QStringLiteral("Corvane"));
    EXPECT_EQ(cell(wizard->grdWellInfo, 2, 6), QStringLiteral("Kestrel-1"));
    ASSERT_EQ(wizard->grdParameters->rowCount(), 2);
    // A parameter row holds mnemonic, unit, value and description. The mnemonic is the field name
    // in capitals without blanks, so "Logged by" gives LOGGEDBY, with "Logged By" as its
    // description.
    const QStringList first = {cell(wizard->grdParameters, 0, 1), cell(wizard->grdParameters, 1, 1),
                               cell(wizard->grdParameters, 2, 1), cell(wizard->grdParameters, 3, 1)};
    EXPECT_EQ(first, QStringList({"COMPANY", "", "Corvane Energy", "Company"}));
    EXPECT_EQ(cell(wizard->grdParameters, 0, 2), QStringLiteral("LOGGEDBY"));
    EXPECT_EQ(cell(wizard->grdParameters, 3, 2), QStringLiteral("Logged By"));
}

// The parameters read whole: every value and description fits its column.
TEST_F(LasExportDlgTest, ParameterTextsShowWhole)
{
    // Two long texts join the two parameters the mixed module already yields, hence at least four
    // rows.
    std::unique_ptr<TQDDataModule> module = mixedModule();
    addText(*module, QStringLiteral("Method"), QStringLiteral("Rotary, 216 mm hole, water-based mud"));
    addText(*module, QStringLiteral("Logs"), QStringLiteral("GR, dual induction, density-neutron, dipmeter"));
    auto wizard = open(*module);
    wizard->pcWizard->setCurrentIndex(wizard->pcWizard->count() - 1);
    // Lets the page change take effect before the column widths are measured.
    QApplication::processEvents();
    QTableWidget *grid = wizard->grdParameters;
    const QFontMetrics metrics(grid->font());
    ASSERT_GE(grid->rowCount(), 4);
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (const QTableWidgetItem *item = grid->item(row, column)) {
                // The text may take the column width less 4 pixels; anything wider would be cut
                // off on the screen.
                EXPECT_LE(metrics.horizontalAdvance(item->text()), grid->columnWidth(column) - 4)
                    << item->text().toStdString();
            }
}

TEST_F(LasExportDlgTest, WithoutAnOrientationTableTheGroupIsDisabledAndNoPairIsExported)
{
    TQDDataModule module;
    module.BaseDepth = 4;
    addPoints(module, QStringLiteral("GR"), QString(), 0, 4);
    // With the unit known, Finish does not stop to ask for it. Tests about anything else set it
    // for the same reason.
    SetModuleDepthUnit(module, tuMeters);
    const auto wizard = open(module);
    EXPECT_FALSE(wizard->gbOrientation->isEnabled());
    EXPECT_FALSE(wizard->cmbOrientation->isEnabled());
    EXPECT_FALSE(wizard->cbOrientation->isEnabled());
    EXPECT_EQ(wizard->grdParameters->rowCount(), 1) << "one empty row to type into";
    wizard->edtLASName->setText(outPath());
    ui->reply(mrOk);
    finish(*wizard);
    EXPECT_EQ(ui->messages(), QStringList({"LAS export complete."}));
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    const QStringList lines = fileLines(outPath());
    // Both columns are 10 characters wide, the default. The '#' counts in the first: '#', four
    // blanks and "Depth" make 10, then eight blanks and "GR".
    EXPECT_TRUE(lines.contains(QStringLiteral("#    Depth        GR"))) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("AZIMUTH")));
}

TEST_F(LasExportDlgTest, CheckBoxesOfTheCurveGridFollowClicksAndTheAllAndNoneButtons)
{
    const auto module = mixedModule();
    const auto wizard = open(*module);
    // The curve page has to be the current one for its cells to be laid out and hit by the mouse.
    wizard->pcWizard->setCurrentWidget(wizard->tsCurves);
    QTableWidget *grid = wizard->grdCurves;
    // Model row 1, column 0 is the check box of the second curve, Sand. One click clears it, the
    // next sets it again, and its neighbours stay as they were.
    const QRect box = grid->visualRect(grid->model()->index(1, 0));
    ClickWidget(grid->viewport(), box.center());
    EXPECT_FALSE(wizard->Curves[1]->Enabled);
    EXPECT_TRUE(wizard->Curves[0]->Enabled);
    ClickWidget(grid->viewport(), box.center());
    EXPECT_TRUE(wizard->Curves[1]->Enabled);
    // Column 2 holds the unit; a click there edits at most and must not toggle the curve.
    ClickWidget(grid->viewport(), grid->visualRect(grid->model()->index(1, 2)).center());
    EXPECT_TRUE(wizard->Curves[1]->Enabled) << "only the check box column toggles";

    ClickWidget(wizard->btnUnselectAll);
    EXPECT_TRUE(std::none_of(wizard->Curves.begin(), wizard->Curves.end(), [](const auto &c) { return c->Enabled; }));
    ClickWidget(wizard->btnSelectAll);
    EXPECT_TRUE(std::all_of(wizard->Curves.begin(), wizard->Curves.end(), [](const auto &c) { return c->Enabled; }));
}

// ---------------------------------------------------------------------------
// Depth rows
// ---------------------------------------------------------------------------

TEST_F(LasExportDlgTest, DepthRowsOfTheWellInformationFollowTheDepthPage)
{
    TQDDataModule module;
    const auto wizard = open(module);
    // The depths typed, then the texts expected in STRT, STOP and STEP. With positive depths off,
    // 10 to 20 is written as -10.00 to -20.00 with step -0.50. With them on, 0 to -20 turns to
    // 0.00 to 20.00, while -3 to 7.25 lies on both sides of 0 and stays. STEP keeps two decimals
    // even where the depths have one.
    struct Case {
        bool positive;
        const char *start, *stop, *step;
        int decimals;
        const char *unit;  // "FT", "M" or another unit typed
        const char *strt, *stopText, *stepText;
    } cases[] = {
        {false, "10", "20", "0.5", 2, "M", "-10.00", "-20.00", "-0.50"},
        {false, "-3", "-9", "1", 2, "FT", "-3.00", "-9.00", "-1.00"},
        {false, "0", "5", "1", 1, "M", "0.0", "-5.0", "-1.00"},
        // Depths keep their sign; STEP goes the way the written depths go.
        {true, "-3", "7.25", "-0.25", 3, "KM", "-3.000", "7.250", "0.25"},
        {true, "20", "0", "1", 2, "M", "20.00", "0.00", "-1.00"},
        {false, "20", "0", "1", 2, "M", "-20.00", "0.00", "1.00"},
        {true, "0", "-20", "1", 2, "M", "0.00", "20.00", "1.00"},
    };
    // One wizard serves all the cases, so each sets every field anew and nothing carries over from
    // the one before.
    for (const Case &c : cases) {
        wizard->cbPositiveDepth->setChecked(c.positive);
        wizard->edtStartDepth->setText(QString::fromLatin1(c.start));
        wizard->edtStopDepth->setText(QString::fromLatin1(c.stop));
        wizard->edtStepDepth->setText(QString::fromLatin1(c.step));
        wizard->edtDepthDec->setValue(c.decimals);
        const QString unit = QString::fromLatin1(c.unit);
        (unit == u"FT" ? wizard->rbFeet : unit == u"M" ? wizard->rbMeters : wizard->rbOtherUnits)->setChecked(true);
        wizard->edtOtherUnits->setText(unit);
        wizard->edtNull->setText(QStringLiteral("-9999"));
        // Rewrites the first four rows of the well information from the depth page and returns the
        // unit in use. The unit stands on the three depth rows; NULL has none.
        EXPECT_EQ(wizard->RefreshDepthRows(), unit);
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 1), QLatin1String(c.strt)) << c.start;
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 2), QLatin1String(c.stopText)) << c.stop;
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 3), QLatin1String(c.stepText)) << c.step;
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 4), QStringLiteral("-9999"));
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(cell(wizard->grdWellInfo, 1, row), unit);
        EXPECT_EQ(cell(wizard->grdWellInfo, 1, 4), QString());
        // The sign typed is dropped, "-0.25" becoming 0.25, because the direction of STEP follows
        // from start and stop.
        EXPECT_FALSE(wizard->edtStepDepth->text().startsWith(u'-')) << "the step edit keeps the step's size";
    }
}

// A hole counted downwards keeps the signs of a grid above ground or across
// 0; one counted as negative numbers is turned unless its grid crosses 0,
// which is written as it is and named at the finish.
TEST_F(LasExportDlgTest, AGridAboveGroundOrAcrossZeroIsNotTurned)
{
    // The depths of the data tell how the hole is counted: -3 to 10 runs downwards from above
    // ground, -10 to 0 counts depth as negative numbers.
    TQDDataModule downwards, negative;
    addPoints(downwards, QStringLiteral("GR"), QString(), -3, 10);
    addPoints(negative, QStringLiteral("GR"), QString(), -10, 0);
    SetModuleDepthUnit(downwards, tuMeters);
    SetModuleDepthUnit(negative, tuMeters);
    // The same entries come out differently by module. From -3 to -1.5 the first module keeps
    // -3.00 to -1.50, above ground, and the second turns them to 3.00 to 1.50, so its STEP becomes
    // -0.50. From -1 to 1 both keep their signs, but only the second module's export says so.
    struct Case {
        TQDDataModule *module;
        const char *start, *stop;
        const char *strt, *stopText, *stepText;
        bool named;  // the finish says the depths cross 0
    } cases[] = {
        {&downwards, "-1", "1", "-1.00", "1.00", "0.50", false},
        {&downwards, "1", "-1", "1.00", "-1.00", "-0.50", false},
        {&downwards, "-2", "1", "-2.00", "1.00", "0.50", false},
        {&downwards, "-3", "-1.5", "-3.00", "-1.50", "0.50", false},
        {&downwards, "-1.5", "-3", "-1.50", "-3.00", "-0.50", false},
        {&downwards, "0", "2", "0.00", "2.00", "0.50", false},
        {&negative, "0", "-2", "0.00", "2.00", "0.50", false},
        {&negative, "-3", "-1.5", "3.00", "1.50", "-0.50", false},
        {&negative, "-1", "1", "-1.00", "1.00", "0.50", true},
        {&negative, "1", "-2", "1.00", "-2.00", "-0.50", true},
    };
    for (const Case &c : cases) {
        // A new wizard for each case, since the module it works on changes.
        const auto wizard = open(*c.module);
        wizard->cbPositiveDepth->setChecked(true);
        wizard->edtStartDepth->setText(QString::fromLatin1(c.start));
        wizard->edtStopDepth->setText(QString::fromLatin1(c.stop));
        wizard->edtStepDepth->setText(QStringLiteral("0.5"));
        wizard->edtDepthDec->setValue(2);
        wizard->RefreshDepthRows();
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 1), QLatin1String(c.strt)) << c.start << " to " << c.stop;
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 2), QLatin1String(c.stopText)) << c.start << " to " << c.stop;
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 3), QLatin1String(c.stepText)) << c.start << " to " << c.stop;
        wizard->edtLASName->setText(outPath());
        // One reply is enough even where the depths cross 0: the remark is part of the completion
        // message.
        ui->reply(mrOk);
        finish(*wizard);
        ASSERT_FALSE(ui->messages().isEmpty());
        EXPECT_TRUE(ui->messages().back().startsWith(QStringLiteral("LAS export complete.")));
        EXPECT_EQ(ui->messages().back().contains(QStringLiteral("cross 0")), c.named) << c.start << " to " << c.stop;
        const QStringList lines = fileLines(outPath());
        // indexOf() gives -1 for a missing line, and the ASSERT below stops the test before that
        // would be used as an index. The first value of the row after the heading must equal STRT,
        // so header and data agree on the sign.
        const int data = int(lines.indexOf(QStringLiteral("~ASCII Data Block")));
        ASSERT_GT(data, 0);
        EXPECT_EQ(lines[data + 1].split(u' ', Qt::SkipEmptyParts).value(0), QLatin1String(c.strt)) << c.start;
    }
}

// ---------------------------------------------------------------------------
// Finish
// ---------------------------------------------------------------------------

const char *const NullRefused = "Enter a number without blanks as the Null Value (such as -999.25): every row must "
                                "hold one value for each curve.";

TEST_F(LasExportDlgTest, FinishRefusesIncompleteEntriesOnTheirPage)
{
    TQDDataModule module;
    addPoints(module, QStringLiteral("GR"), QString(), 0, 4);
    // `page` and `focus` say where the wizard has to leave the user. A null `otherUnits` keeps the
    // unit of the data; an empty one chooses Other Units and leaves its text blank.
    struct Case {
        const char *start, *stop, *step, *name, *otherUnits;
        const char *message;
        int page;
        const char *focus;
        // Cases that leave this out get a valid null value, so what they are refused for is their
        // own entry.
        const char *nullText = "-999.25";
    } cases[] = {
        {"x", "4", "1", "a.las", nullptr, "Invalid Start or Stop depth.", 1, "edtStartDepth"},
        {"0", "4", "", "a.las", nullptr, "Invalid Start or Stop depth.", 1, "edtStartDepth"},
        {"0", "4", "1", "", nullptr, "Enter a name for your LAS file.", 0, "edtLASNameText"},
        {"0", "4", "1", "a.las", "", "Enter your depth units.", 1, "edtOtherUnits"},
        {"0", "0", "1", "a.las", nullptr, "Enter a valid starting and stopping depth and step interval.", 1,
         "edtStartDepth"},
        {"0", "4", "0.00000001", "a.las", nullptr, "Enter a valid starting and stopping depth and step interval.", 1,
         "edtStartDepth"},
        // A null that is not one number would shift the values after it.
        {"0", "4", "1", "a.las", nullptr, NullRefused, 1, "edtNull", ""},
        {"0", "4", "1", "a.las", nullptr, NullRefused, 1, "edtNull", "-999 25"},
        {"0", "4", "1", "a.las", nullptr, NullRefused, 1, "edtNull", "none"},
    };
    // All cases share a module of known unit, so the question for the unit does not come before
    // the refusal tested.
    SetModuleDepthUnit(module, tuMeters);
    for (const Case &c : cases) {
        const auto wizard = open(module);
        wizard->edtStartDepth->setText(QString::fromLatin1(c.start));
        wizard->edtStopDepth->setText(QString::fromLatin1(c.stop));
        wizard->edtStepDepth->setText(QString::fromLatin1(c.step));
        // An empty name stays empty. Passed through outPath() it would become the path of the
        // folder.
        wizard->edtLASName->setText(c.name[0] ? outPath(QString::fromLatin1(c.name)) : QString());
        wizard->edtNull->setText(QString::fromLatin1(c.nullText));
        if (c.otherUnits) {
            wizard->rbOtherUnits->setChecked(true);
            wizard->edtOtherUnits->setText(QString::fromLatin1(c.otherUnits));
        }
        ui->reply(mrOk);
        finish(*wizard);
        EXPECT_EQ(ui->messages().back(), QLatin1String(c.message));
        EXPECT_EQ(wizard->pcWizard->currentIndex(), c.page) << c.message;
        // Guards the next line, which would otherwise read the name of a null widget.
        ASSERT_TRUE(wizard->focusWidget());
        EXPECT_EQ(wizard->focusWidget()->objectName(), QLatin1String(c.focus)) << c.message;
        // Rejected is also the result a dialog has before it is finished, so this shows that
        // Finish did not accept it. No file may have been started either.
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
        EXPECT_FALSE(QFile::exists(outPath(QStringLiteral("a.las"))));
    }
}

TEST_F(LasExportDlgTest, SettingsAreKeptInTheLasSectionInTheirOrder)
{
    // No depth unit is set on this module on purpose: the wizard must open with none of the three
    // unit buttons checked.
    TQDDataModule module;
    module.BaseDepth = 4;
    addPoints(module, QStringLiteral("GR"), QString(), 0, 4);
    {
        const auto wizard = open(module);
        // The defaults of a first run; the data file does not say its depth unit.
        EXPECT_FALSE(wizard->rbFeet->isChecked() || wizard->rbMeters->isChecked() || wizard->rbOtherUnits->isChecked());
        EXPECT_TRUE(wizard->rbUnix->isChecked()) << "the line ends of this system";
        EXPECT_TRUE(wizard->rbClosest->isChecked());
        EXPECT_TRUE(wizard->cbPositiveDepth->isChecked());
        EXPECT_EQ(wizard->edtStepDepth->text(), QStringLiteral("1.0"));
        EXPECT_TRUE(wizard->cbFixedColumnWidth->isChecked());
        EXPECT_TRUE(wizard->edtDefColWidth->isEnabled());
        EXPECT_EQ(wizard->edtDefColWidth->value(), 10);
        EXPECT_EQ(wizard->edtNull->text(), QStringLiteral("-999.25"));
        EXPECT_EQ(wizard->edtDepthDec->value(), 4);
        EXPECT_EQ(wizard->edtDataDec->value(), 4);

        // A unit has to be chosen for Finish to go through. The other values all differ from the
        // defaults checked above, so the second wizard cannot pass by showing defaults.
        wizard->rbMeters->setChecked(true);
        wizard->rbWindows->setChecked(true);
        wizard->rbWeighted->setChecked(true);
        wizard->cbPositiveDepth->setChecked(false);
        wizard->edtStepDepth->setText(QStringLiteral("0.25"));
        wizard->cbFixedColumnWidth->setChecked(false);
        EXPECT_FALSE(wizard->edtDefColWidth->isEnabled());
        wizard->edtDefColWidth->setValue(12);
        wizard->edtNull->setText(QStringLiteral("-9999"));
        wizard->edtDepthDec->setValue(2);
        wizard->edtDataDec->setValue(6);
        wizard->edtLASName->setText(outPath());
        ui->reply(mrOk);
        finish(*wizard);
        ASSERT_EQ(wizard->result(), QDialog::Accepted);
    }
    // A second reader opened on the same file name, so what it sees has really been written to
    // disk and not merely kept in memory.
    const TUSIniFile saved(DNA().QdINI->FileName());
    // The step under the kind of the data, whose file names no unit; a
    // unit chosen for such data is never offered as a guess for the next.
    EXPECT_EQ(saved.ReadSection(QStringLiteral("LAS")),
              QStringList({"Windows", "ClosestPt", "PositiveDepth", "ColumnWidth", "FixedColumnWidth", "ExportNull",
                           "DepthDec", "Decimals", "UnknownStep"}));
    EXPECT_EQ(saved.ReadString(QStringLiteral("LAS"), QStringLiteral("UnknownStep"), QString()),
              QStringLiteral("0.25"));

    // Opened on the same module, the wizard shows every choice again except the unit.
    const auto again = open(module);
    EXPECT_FALSE(again->rbFeet->isChecked() || again->rbMeters->isChecked() || again->rbOtherUnits->isChecked());
    EXPECT_TRUE(again->rbWindows->isChecked());
    EXPECT_TRUE(again->rbWeighted->isChecked());
    EXPECT_FALSE(again->cbPositiveDepth->isChecked());
    EXPECT_EQ(again->edtStepDepth->text(), QStringLiteral("0.25"));
    EXPECT_FALSE(again->cbFixedColumnWidth->isChecked());
    EXPECT_FALSE(again->edtDefColWidth->isEnabled());
    EXPECT_EQ(again->edtDefColWidth->value(), 12);
    EXPECT_EQ(again->edtNull->text(), QStringLiteral("-9999"));
    EXPECT_EQ(again->edtDepthDec->value(), 2);
    EXPECT_EQ(again->edtDataDec->value(), 6);
}

// ---------------------------------------------------------------------------
// Well information
// ---------------------------------------------------------------------------

TEST_F(LasExportDlgTest, AddFieldsAddsEachMnemonicOnce)
{
    TQDDataModule module;
    const auto wizard = open(module);
    // The rows a fresh wizard holds, so those added start at 16.
    ASSERT_EQ(wizard->grdWellInfo->rowCount(), 15);
    wizard->miAddCanada->trigger();
    // The second click on the same group must add nothing. The three groups together bring eight
    // rows.
    wizard->miAddCanada->trigger();
    wizard->miAddLatLong->trigger();
    wizard->miAddXY->trigger();
    QStringList added;
    for (int row = 16; row <= wizard->grdWellInfo->rowCount(); ++row)
        added << cell(wizard->grdWellInfo, 0, row) + u'=' + cell(wizard->grdWellInfo, 3, row);
    EXPECT_EQ(added, QStringList({"PROV=Province", "LIC=License Number", "LATI=Latitude", "LONG=Longitude",
                                  "GDAT=Geodetic Datum", "X=X or East-West coordinate", "Y=Y or North South coordinate",
                                  "HZCS=Horizontal Co-ordinate System"}));
}

TEST_F(LasExportDlgTest, MnemonicFilesRoundTripAndAppendUnknownMnemonics)
{
    TQDDataModule module;
    const QString file = m_folder.filePath(QStringLiteral("well.csv"));
    {
        // The first wizard only writes the file and is gone before it is read, so the second shows
        // what the file holds and not what was typed.
        const auto wizard = open(module);
        setCell(wizard->grdWellInfo, 2, 5, QStringLiteral("Corvane, Energy"));
        // Commas and quotes in a value are what the format has to protect: the value goes between
        // quotes and each quote inside is doubled.
        setCell(wizard->grdWellInfo, 2, 6, QStringLiteral("Kestrel \"1\""));
        setCell(wizard->grdWellInfo, 2, 8, QStringLiteral("Block 7"));
        wizard->miAddCanada->trigger();
        setCell(wizard->grdWellInfo, 2, 16, QStringLiteral("Alberta"));
        // The answer to the save dialog: accepted, the path, the filter index.
        ui->reply(FileAnswer{true, file, 1});
        wizard->btnSave->click();
        // The last request must have been for a file; get_if gives null for any other kind.
        const auto *request = std::get_if<FileRequest>(&ui->requests().back());
        ASSERT_TRUE(request);
        EXPECT_EQ(request->filter, QStringLiteral("LAS Mnemonic File (*.csv)|*.csv|All Files |*.*"));
        EXPECT_EQ(request->defaultExt, QStringLiteral("csv"));
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // A text with a blank or a comma is quoted, as "Company Name" is; a single word such as
    // Alberta is not. The unit is left empty between two commas.
    EXPECT_TRUE(text.contains("COMP,,\"Corvane, Energy\",\"Company Name\"\r\n"));
    EXPECT_TRUE(text.contains("WELL,,\"Kestrel \"\"1\"\"\",\"Well Name\"\r\n"));
    EXPECT_TRUE(text.contains("PROV,,Alberta,Province\r\n"));
    saved.close();

    // Reopened in a fresh wizard, with a line of our own added: values split at
    // blanks outside quotes, a short line, an empty line.
    ASSERT_TRUE(saved.open(QIODevice::Append));
    // The leading line end makes an empty line. Blanks around M and 268.3 are dropped, the
    // unquoted description ends at its first blank as "Elevation", and BHT comes without its other
    // fields.
    saved.write("\r\nELEV, M ,268.3 , Elevation extra words\r\nBHT\r\n");
    saved.close();
    const auto reopened = open(module);
    ui->reply(FileAnswer{true, file, 1});
    reopened->btnOpen->click();
    EXPECT_EQ(cell(reopened->grdWellInfo, 2, 5), QStringLiteral("Corvane, Energy"));
    EXPECT_EQ(cell(reopened->grdWellInfo, 2, 6), QStringLiteral("Kestrel \"1\""));
    EXPECT_EQ(cell(reopened->grdWellInfo, 2, 8), QStringLiteral("Block 7"));
    // The 15 rows of a fresh wizard plus PROV, LIC, ELEV and BHT. Mnemonics already in the grid
    // are filled in place, and the empty line adds no row.
    ASSERT_EQ(reopened->grdWellInfo->rowCount(), 19);
    QStringList appended;
    for (int row = 16; row <= 19; ++row)
        appended << QStringList{cell(reopened->grdWellInfo, 0, row), cell(reopened->grdWellInfo, 1, row),
                                cell(reopened->grdWellInfo, 2, row), cell(reopened->grdWellInfo, 3, row)}
                        .join(u'|');
    // Fields empty or missing in the file come back as a single blank in the rows appended, not as
    // an empty text.
    EXPECT_EQ(appended, QStringList({"PROV| |Alberta|Province", "LIC| | |License Number", "ELEV|M|268.3|Elevation",
                                     "BHT| | | "}));
}

TEST_F(LasExportDlgTest, RepeatedMnemonicsAreWrittenOnceFirstOneWinning)
{
    TQDDataModule module;
    module.BaseDepth = 4;
    addPoints(module, QStringLiteral("GR"), QString(), 0, 4);
    // Fills the WELL row, number 6. Operator has no row of its own there and becomes the first
    // parameter.
    addText(module, QStringLiteral("WELL"), QStringLiteral("Kestrel-1"));
    addText(module, QStringLiteral("Operator"), QStringLiteral("Corvane"));
    SetModuleDepthUnit(module, tuMeters);
    const auto wizard = open(module);
    setCell(wizard->grdWellInfo, 0, 7, QStringLiteral("well"));  // the FLD row renamed
    setCell(wizard->grdWellInfo, 2, 7, QStringLiteral("second"));
    // Makes room for a second parameter below OPERATOR. The new row has no items, so they are
    // created here, and the grid owns them from then on.
    wizard->grdParameters->setRowCount(2);
    wizard->grdParameters->setItem(1, 0, new QTableWidgetItem(QStringLiteral("WELL")));
    wizard->grdParameters->setItem(1, 2, new QTableWidgetItem(QStringLiteral("third")));
    wizard->edtLASName->setText(outPath());
    ui->reply(mrOk);
    finish(*wizard);
    const QString text = fileLines(outPath()).join(u'\n');
    // WELL is now given three times: in its own row, in the renamed row below in small letters,
    // and as a parameter. The line break in the pattern ties the count to line starts. The first
    // in grid order is written, the well information coming before the parameters.
    EXPECT_EQ(text.count(QStringLiteral("\nWELL.")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("WELL.       Kestrel-1")));
    EXPECT_TRUE(text.contains(QStringLiteral("OPERATOR.   Corvane")));
    EXPECT_FALSE(text.contains(QStringLiteral("second")));
    EXPECT_FALSE(text.contains(QStringLiteral("third")));
}

// ---------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------

TEST_F(LasExportDlgTest, FixedWidthCellsThatAreNoPositiveWholeNumberTakeTheDefault)
{
    TQDDataModule module;
    module.BaseDepth = 2;
    for (const char *name : {"A", "B", "C", "D"})
        addPoints(module, QString::fromLatin1(name), QString(), 0, 2);
    SetModuleDepthUnit(module, tuMeters);
    const auto wizard = open(module);
    // The width used for the depth column and for each curve whose own cell, column 5, gives no
    // usable number.
    wizard->edtDefColWidth->setValue(8);
    setCell(wizard->grdCurves, 5, 1, QStringLiteral("12"));
    setCell(wizard->grdCurves, 5, 2, QStringLiteral("0"));
    setCell(wizard->grdCurves, 5, 3, QStringLiteral("-4"));
    setCell(wizard->grdCurves, 5, 4, QStringLiteral("wide"));
    wizard->edtLASName->setText(outPath());
    ui->reply(mrOk);
    finish(*wizard);
    // Only the 12 is taken: '#', two blanks and "Depth" fill 8, A is set to the right in 12, and
    // B, C and D fall back to 8 each.
    EXPECT_TRUE(fileLines(outPath()).contains(QStringLiteral("#  Depth           A       B       C       D")));
}

TEST_F(LasExportDlgTest, ASecondFinishAfterAFailedWriteExportsTheSameColumns)
{
    const auto module = mixedModule();
    SetModuleDepthUnit(*module, tuMeters);
    const auto wizard = open(*module);
    // Without fixed widths the titles are parted by one blank, as the line expected below shows.
    wizard->cbFixedColumnWidth->setChecked(false);
    // Leaves Gamma as the one curve enabled; the orientation box stays checked, so azimuth and dip
    // go along.
    for (size_t i = 1; i < wizard->Curves.size(); ++i)
        wizard->Curves[i]->Enabled = false;
    // The folder "missing" does not exist, so the file cannot be created.
    wizard->edtLASName->setText(m_folder.filePath(QStringLiteral("missing/out.las")));
    ui->reply(mrOk);
    finish(*wizard);
    EXPECT_TRUE(ui->messages().back().startsWith(QStringLiteral("Cannot create the LAS file ")));
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    // The azimuth and dip columns of the failed attempt must not stay behind in the list, or the
    // second Finish would write them twice.
    EXPECT_EQ(wizard->Curves.size(), 14u);

    wizard->Curves[13]->Enabled = true;  // Porosity as well now
    wizard->edtLASName->setText(outPath());
    ui->reply(mrOk);
    finish(*wizard);
    EXPECT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));
    const QStringList lines = fileLines(outPath());
    EXPECT_TRUE(lines.contains(QStringLiteral("#Depth Gamma Porosity Azimuth Dip"))) << lines.join(u'\n').toStdString();
    // One line each for the depth, the two curves and the orientation pair; a repeated column
    // would raise the count above five.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^(DEPTH|GAMMA|POROSITY|AZIMUTH|DIP) *\\."))).size(), 5);
}

TEST_F(LasExportDlgTest, TheHeaderGivesTheLastDepthWrittenAndTheStepAsItIs)
{
    TQDDataModule module;
    // The base lies half a unit below the last sample, so how far the grid reaches depends on the
    // step.
    module.BaseDepth = 15.5;
    addPoints(module, QStringLiteral("GR"), QString(), 0, 15);
    SetModuleDepthUnit(module, tuFeet);
    // The last depth is the last grid row not below the base of 15.5. A step of 1 ends at 15; 0.3
    // ends at 51 * 0.3 = 15.3, as 15.6 would pass the base; 0.125 reaches 15.5 exactly. STEP is
    // written with two decimals, or more where the step needs them.
    struct Case {
        const char *step;
        double last;
        const char *stepLine;
    } cases[] = {
        {"1", 15, "STEP.FT     1.00 "},
        {"0.3", 15.3, "STEP.FT     0.30 "},
        {"0.125", 15.5, "STEP.FT     0.125 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        const auto wizard = open(module);
        wizard->edtStepDepth->setText(QString::fromLatin1(c.step));
        wizard->edtLASName->setText(outPath());
        ui->reply(mrOk);
        finish(*wizard);
        ASSERT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));
        EXPECT_TRUE(fileLines(outPath()).filter(QStringLiteral("STEP.")).value(0).startsWith(QLatin1String(c.stepLine)))
            << fileLines(outPath()).filter(QStringLiteral("STEP.")).value(0).toStdString();

        TLASReader reader;
        reader.SetFilename(outPath());
        EXPECT_DOUBLE_EQ(reader.Stop, c.last);
        EXPECT_DOUBLE_EQ(reader.Step, QString::fromLatin1(c.step).toDouble());
        // ExtractData delivers the columns marked here; with all of them marked, a row is as wide
        // as DataCols.
        for (const auto &curve : reader.DataCols)
            curve->Include = true;
        TLASRows rows;
        const int count = reader.ExtractData(rows);
        ASSERT_GT(count, 0);
        // The rows lie one after the other in a flat list, depth first, so this index is the depth
        // of the last row. It must agree with STOP in the header.
        EXPECT_NEAR(rows[size_t(count - 1) * reader.DataCols.size()], c.last, 1e-9) << "the last row written";
    }
}

TEST_F(LasExportDlgTest, AUnitAndStepChosenAreRememberedForBoreholesOfTheSameUnitOnly)
{
    // The spacing of the samples is what the wizard proposes as the step, so each borehole starts
    // with a step of its own.
    auto borehole = [](TUnits unit, double spacing) {
        auto module = std::make_unique<TQDDataModule>();
        module->BaseDepth = 10;
        addPoints(*module, QStringLiteral("GR"), QString(), 0, 10, spacing);
        SetModuleDepthUnit(*module, unit);
        return module;
    };
    const auto feet = borehole(tuFeet, 0.5), metric = borehole(tuMeters, 0.25), otherFeet = borehole(tuFeet, 1);
    const TUSIniFile &ini = *DNA().QdINI;
    // Opens a wizard, lets `choose` check what it proposes and change it, then exports, since the
    // choices are kept at a finished export. A failed ASSERT leaves the lambda only, not the test.
    auto exportWith = [&](TQDDataModule &module, const std::function<void(TLASExportFrm &)> &choose) {
        const auto wizard = open(module);
        choose(*wizard);
        wizard->edtLASName->setText(outPath());
        ui->reply(mrOk);
        finish(*wizard);
        ASSERT_EQ(wizard->result(), QDialog::Accepted);
    };

    // Each borehole starts from its own unit and step.
    exportWith(*feet, [](TLASExportFrm &wizard) {
        EXPECT_TRUE(wizard.rbFeet->isChecked());
        EXPECT_EQ(wizard.edtStepDepth->text(), QStringLiteral("0.5"));
        // A unit text and a step other than the borehole's own, so both have something to
        // remember.
        wizard.rbOtherUnits->setChecked(true);
        wizard.edtOtherUnits->setText(QStringLiteral("F"));
        wizard.edtStepDepth->setText(QStringLiteral("2"));
    });
    // The keys begin with the unit of the data, not with the one chosen: the borehole is in feet,
    // so its choice of "F" goes under FeetUnits.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LAS"), QStringLiteral("FeetUnits"), QString()), QStringLiteral("F"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LAS"), QStringLiteral("FeetStep"), QString()), QStringLiteral("2"));

    // A metric borehole is not exported as the borehole in feet was.
    exportWith(*metric, [](TLASExportFrm &wizard) {
        EXPECT_TRUE(wizard.rbMeters->isChecked());
        EXPECT_EQ(wizard.edtStepDepth->text(), QStringLiteral("0.25"));
    });
    // The metric export kept its own unit and step, so nothing was stored for it.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LAS"), QStringLiteral("MetersUnits")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LAS"), QStringLiteral("MetersStep")));

    // Another borehole in feet takes the choice; going back to its own forgets it.
    exportWith(*otherFeet, [](TLASExportFrm &wizard) {
        EXPECT_TRUE(wizard.rbOtherUnits->isChecked());
        EXPECT_EQ(wizard.edtOtherUnits->text(), QStringLiteral("F"));
        // The step stored as "2" shows as 2.0, ahead of this borehole's own spacing of 1.
        EXPECT_EQ(wizard.edtStepDepth->text(), QStringLiteral("2.0"));
        wizard.rbFeet->setChecked(true);
        // Back to the unit and the step of this borehole's own data, which removes both stored
        // entries.
        wizard.edtStepDepth->setText(QStringLiteral("1"));
    });
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LAS"), QStringLiteral("FeetUnits")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LAS"), QStringLiteral("FeetStep")));
    // With nothing stored for feet, the first borehole opens with its own spacing of 0.5 again.
    const auto again = open(*feet);
    EXPECT_TRUE(again->rbFeet->isChecked());
    EXPECT_EQ(again->edtStepDepth->text(), QStringLiteral("0.5"));
}

// The values a row of the file must hold where the data speaks for it: a
// point table's sample on the row, the interval holding the row (or the null
// value where none does), the survey station on the row. Rows left empty are
// not checked.
std::vector<std::optional<double>> expectedCells(const TQDDataModule &module, const TDataRec &curve, double start,
                                                 double step, int count, int orientationField)
{
    // Starts with every row empty, which means no expectation; the caller passes over those rows.
    std::vector<std::optional<double>> cells(static_cast<size_t>(count));
    // The row a depth falls on, or -1 when it is no real number, lies between two rows or is
    // outside the file. With start 0 and step 0.25, depth 10 is row 40, and depth 10.1 gives 40.4
    // and so -1. The tolerance is a millionth of a step and takes up rounding in the division.
    auto rowOf = [&](const TFloatValue &depth) {
        const double row = (depth.Value() - start) / step;
        return depth.IsReal() && std::fabs(row - std::round(row)) < 1e-6 && row > -0.5 && row < count - 0.5
                   ? int(std::lround(row))
                   : -1;
    };
    // `count` and `step` describe the rows of the file; each kind of table is looked up by the
    // name its curve carries in the wizard's list. The tables must exist, as the pointer found is
    // used at once.
    switch (curve.QDData) {
    case qdPoint:
        for (const TBaseData *item : *module.FindDataList(curve.Name, qdPoint)) {
            const auto &point = static_cast<const TPointData &>(*item);
            if (const int row = rowOf(point.Depth); row >= 0)
                cells[size_t(row)] = point.Value.Value();
        }
        break;
    case qdTadpole: {
        // Undoes the naming of the list: the group "Tad_" less its last character is the table
        // Tad, and the name "Tad_Dip" without "Tad_" is the field Dip.
        const QString table = curve.Group.chopped(1);
        const QString field = curve.Name.mid(table.size() + 1);
        for (const TBaseData *item : *module.FindDataList(table, qdTadpole)) {
            const auto &tadpole = static_cast<const TTadpoleData &>(*item);
            // The last branch stands for the field Value, the only one left of the four listed for
            // a tadpole table.
            const double value = field == u"Azimuth" ? tadpole.Azimuth.Value()
                                 : field == u"Dip"   ? tadpole.Dip.Value()
                                 : field == u"Color" ? double(tadpole.Color)
                                                     : tadpole.Value.Value();
            if (const int row = rowOf(tadpole.Depth); row >= 0)
                cells[size_t(row)] = value;
        }
        break;
    }
    case qdInterval: {
        const TBaseDataList &table = *module.FindDataList(curve.Name, qdInterval);
        for (int row = 0; row < count; ++row) {
            const double depth = start + row * step;
            // The null value is set first and replaced when an interval holds the row, so unlike
            // the other kinds every row here has an expectation.
            cells[size_t(row)] = -999.25;
            for (const TBaseData *item : table) {
                const auto &interval = static_cast<const TIntervalData &>(*item);
                // Both ends belong to the interval, with a small allowance for rounding in the
                // depths. On a boundary shared by two intervals the one earlier in the table
                // counts, because the search stops there.
                if (interval.Top.Value() - 1e-7 <= depth && depth <= interval.Base.Value() + 1e-7) {
                    cells[size_t(row)] = interval.Value.Value();
                    break;
                }
            }
        }
        break;
    }
    case qdOrientation:
        // Survey stations are found by the curve's group, which carries the name of the
        // orientation table. Field 0 is the azimuth, any other the dip.
        for (const TBaseData *item : *module.FindDataList(curve.Group, qdOrientation)) {
            const auto &station = static_cast<const TOrientationData &>(*item);
            if (const int row = rowOf(station.Depth); row >= 0)
                cells[size_t(row)] = orientationField == 0 ? station.Azimuth.Value() : station.Dip.Value();
        }
        break;
    // Kinds without a rule here fail the test openly instead of passing with nothing checked.
    default:
        ADD_FAILURE() << "no expectation for " << curve.Name.toStdString();
    }
    return cells;
}

// The shipped samples through the wizard as it opens on them: each in its own
// unit, at its own step and under its own name, read back as written.
TEST_F(LasExportDlgTest, EachSampleExportsInItsOwnUnitStepAndNameAndReadsBackTheSame)
{
    struct Case {
        const char *sample;
        double step;  // the data's: its logs' spacing, its intervals' thickness, or none
        // The depth column is counted, so 1 means a file with depths and no curve.
        int columns;
    } cases[] = {{"MW-3", 1, 1}, {"GB-12", 0.45, 2}, {"Kestrel-1", 0.25, 12}};
    for (const Case &c : cases) {
        const QString sample = QString::fromLatin1(c.sample);
        SCOPED_TRACE(c.sample);
        std::unique_ptr<TQDDataModule> module;
        ASSERT_TRUE(
            LoadDataFile(QDir(SampleProject::SamplesFolder()).filePath(sample + QStringLiteral(".ldat8")), module));
        const auto wizard = open(*module);
        const QString path = outPath(sample + QStringLiteral(".las"));
        wizard->edtLASName->setText(path);
        ui->reply(mrOk);
        finish(*wizard);
        ASSERT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));

        TLASReader reader;
        reader.SetFilename(path);
        EXPECT_EQ(reader.DepthUnit, tuMeters);
        EXPECT_EQ(reader.WellName, sample);
        EXPECT_DOUBLE_EQ(reader.Step, c.step);
        const double start = module->TopDepth;
        // The last grid depth that does not pass the base, which need not be the base itself. The
        // number of rows follows from it: from 0 to 10 by 0.25 there would be 41.
        const double last = LasLastDepth(start, module->BaseDepth, c.step);
        EXPECT_DOUBLE_EQ(reader.Start, start);
        EXPECT_NEAR(reader.Stop, last, 1e-9);
        ASSERT_EQ(int(reader.DataCols.size()), c.columns);
        const int count = int(std::lround((last - start) / c.step)) + 1;
        if (c.columns == 1) {
            // Nothing to extract beside the depths: the data block holds them alone.
            const QStringList lines = fileLines(path);
            // The rows after the heading. The file ends with a line end, so the split gives one
            // empty text more than there are rows.
            const QStringList depths = lines.mid(lines.indexOf(QStringLiteral("~ASCII Data Block")) + 1);
            ASSERT_EQ(depths.size(), count + 1) << "and the empty text after the last line end";
            for (int row = 0; row < count; ++row)
                ASSERT_NEAR(depths[row].toDouble(), start + row * c.step, 1e-9) << "row " << row;
            continue;
        }
        for (const auto &curve : reader.DataCols)
            curve->Include = true;
        TLASRows rows;
        ASSERT_EQ(reader.ExtractData(rows), count);
        const size_t width = reader.DataCols.size();
        // The depth column must be the plain grid, start plus row times step, before the values
        // beside it can be compared row by row.
        for (int row = 0; row < count; ++row)
            ASSERT_NEAR(rows[size_t(row) * width], start + row * c.step, 1e-9) << "row " << row;

        // The file's columns after the depth: the curves listed, then the survey's azimuth and dip.
        std::vector<std::pair<const TDataRec *, int>> columns;
        for (const auto &curve : wizard->Curves)
            columns.emplace_back(curve.get(), 0);
        // One record serves both survey columns: its group names the table and the number paired
        // with it tells azimuth, 0, from dip, 1.
        TDataRec azimuth(QStringLiteral("Azimuth"), wizard->cmbOrientation->currentText(), qdOrientation);
        // The same condition that decides whether the pair is in the file: the box checked and a
        // table there to choose.
        if (wizard->cbOrientation->isChecked() && wizard->cmbOrientation->isEnabled())
            for (int field : {0, 1})
                columns.emplace_back(&azimuth, field);
        // The depth makes the one column more. A mismatch would pair values with the wrong curves,
        // so the test stops here.
        ASSERT_EQ(columns.size() + 1, width);
        for (size_t col = 0; col < columns.size(); ++col) {
            const auto &[curve, field] = columns[col];
            const auto expected = expectedCells(*module, *curve, start, c.step, count, field);
            int checked = 0;
            for (int row = 0; row < count; ++row)
                if (expected[size_t(row)]) {
                    ++checked;
                    // Values are written with four decimals by default, so rounding may change
                    // them by up to 5e-5; the limit lies just above that.
                    ASSERT_NEAR(rows[size_t(row) * width + 1 + col], *expected[size_t(row)], 5.1e-5)
                        << curve->Name.toStdString() << " at " << start + row * c.step;
                }
            // At least one row must have been compared; a curve whose samples all miss the grid
            // would otherwise pass unseen.
            EXPECT_GT(checked, 0) << curve->Name.toStdString();
        }
    }
}

// The depth unit is the data file's; where the file does not say, no text
// of the borehole information is taken for it ("12-34-12-34W5M" is a
// location, "30.5 m" a total depth): the user is asked.
TEST_F(LasExportDlgTest, TheDepthUnitIsTheDataFilesAndAnUnknownOneIsAsked)
{
    struct Case {
        TUnits unit;
        bool feet, meters;
        const char *strtLine;
    } cases[] = {
        {tuFeet, true, false, "STRT.FT "},
        {tuMeters, false, true, "STRT.M  "},
        {tuUnknown, false, false, nullptr},
    };
    for (const Case &c : cases) {
        TQDDataModule module;
        module.BaseDepth = 4;
        addPoints(module, QStringLiteral("GR"), QString(), 0, 4);
        addText(module, QStringLiteral("LOC"), QStringLiteral("12-34-12-34W5M"));
        // The text names the unit the data is not in, or one where the data says none. A wizard
        // that read its unit from such texts would check the wrong button.
        addText(module, QStringLiteral("Total Depth"), QString::fromLatin1(c.unit == tuFeet ? "4 m" : "4 ft"));
        SetModuleDepthUnit(module, c.unit);
        const auto wizard = open(module);
        EXPECT_EQ(wizard->rbFeet->isChecked(), c.feet);
        EXPECT_EQ(wizard->rbMeters->isChecked(), c.meters);
        EXPECT_FALSE(wizard->rbOtherUnits->isChecked());
        // The unit's entry is no parameter of the file.
        for (int row = 1; row <= wizard->grdParameters->rowCount(); ++row)
            EXPECT_NE(cell(wizard->grdParameters, 0, row), QStringLiteral("DEPTHUNIT"));
        wizard->edtLASName->setText(outPath());
        // The reply closes either message: the completion, or the request to choose a unit.
        ui->reply(mrOk);
        finish(*wizard);
        if (!c.strtLine) {
            // For the unknown unit Finish stops on the depth page, where the three buttons are,
            // and writes nothing.
            EXPECT_EQ(ui->messages().back(), QStringLiteral("The data file does not say the unit of its depths: "
                                                            "choose Feet, Meters or Other Units."));
            EXPECT_EQ(wizard->pcWizard->currentWidget(), wizard->tsDepth);
            EXPECT_FALSE(QFile::exists(outPath()));
            continue;
        }
        ASSERT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));
        EXPECT_TRUE(fileLines(outPath()).filter(QStringLiteral("STRT.")).value(0).startsWith(QLatin1String(c.strtLine)))
            << fileLines(outPath()).filter(QStringLiteral("STRT.")).value(0).toStdString();
        // Removed so that the last case, which checks that no file exists, does not find the one
        // from the case before.
        QFile::remove(outPath());
    }
}

// What the data file keeps of each column goes on its curve line, and a
// known client fills COMP unless the borehole has a COMP entry of its own.
TEST_F(LasExportDlgTest, CurveUnitsDescriptionsAndTheClientComeFromTheDataFile)
{
    TQDDataModule module;
    module.BaseDepth = 4;
    addPoints(module, QStringLiteral("GR"), QString(), 0, 4);
    addPoints(module, QStringLiteral("RHOB"), QString(), 0, 4);
    SetModuleDepthUnit(module, tuMeters);
    // Unit and description belong to the GR column only. RHOB has neither, which gives the tests a
    // known and an unknown curve side by side.
    SetModuleColumnInfo(module, QStringLiteral("GR"), {QStringLiteral("GAPI"), QStringLiteral("Gamma Ray")});
    addText(module, QStringLiteral("Client"), QStringLiteral("Corvane Energy"));
    {
        const auto wizard = open(module);
        EXPECT_EQ(cell(wizard->grdCurves, 2, 1), QStringLiteral("GAPI"));
        EXPECT_EQ(cell(wizard->grdCurves, 4, 1), QStringLiteral("Gamma Ray"));
        EXPECT_EQ(cell(wizard->grdCurves, 2, 2), QString());
        // What the data does not give is said to be unknown, not left blank;
        // what it gives, and what the user types, shows as it is.
        const struct {
            int column, row;
            const char *shown;
        } shownCells[] = {{1, 1, "GR"},      {2, 1, "GAPI"},    {4, 1, "Gamma Ray"}, {3, 1, ""},
                          {2, 2, "unknown"}, {4, 2, "unknown"}, {3, 2, ""},          {5, 2, ""}};
        for (const auto &k : shownCells)
            EXPECT_EQ(wizard->CurveCellText(k.row - 1, k.column), QLatin1String(k.shown)) << k.column << "," << k.row;
        // A typed unit is shown in place of "unknown". It is cleared again afterwards, so the file
        // is written with the unit not known. CurveCellText() takes the row first and from 0,
        // unlike cell().
        setCell(wizard->grdCurves, 2, 2, QStringLiteral("G/C3"));
        EXPECT_EQ(wizard->CurveCellText(1, 2), QStringLiteral("G/C3"));
        setCell(wizard->grdCurves, 2, 2, QString());
        EXPECT_EQ(cell(wizard->grdWellInfo, 2, 5), QStringLiteral("Corvane Energy"));
        // The one row is the empty row to type into: the client went to COMP and is not listed as
        // a parameter too.
        EXPECT_EQ(wizard->grdParameters->rowCount(), 1) << "the client is not written twice";
        EXPECT_EQ(cell(wizard->grdParameters, 0, 1), QString());
        wizard->edtLASName->setText(outPath());
        ui->reply(mrOk);
        finish(*wizard);
        ASSERT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));
    }
    TLASReader reader;
    reader.SetFilename(outPath());
    // Depth, GR and RHOB, in that order. The word "unknown" belongs to the display and must not
    // reach the file.
    ASSERT_EQ(reader.DataCols.size(), 3u);
    EXPECT_EQ(reader.DataCols[1]->Units, QStringLiteral("GAPI"));
    EXPECT_EQ(reader.DataCols[1]->Desc, QStringLiteral("Gamma Ray"));
    EXPECT_EQ(reader.DataCols[2]->Units, QString()) << "an unknown unit is written as none";
    EXPECT_EQ(reader.DataCols[2]->Desc, QString());
    const auto comp = std::find_if(reader.WellIdent.begin(), reader.WellIdent.end(),
                                   [](const auto &var) { return var->Name == u"COMP"; });
    ASSERT_NE(comp, reader.WellIdent.end());
    EXPECT_EQ((*comp)->Value, QStringLiteral("Corvane Energy"));

    // The borehole's own COMP entry wins over its client.
    addText(module, QStringLiteral("COMP"), QStringLiteral("Corvane"));
    // With a COMP entry in the module, the client no longer fills that row and is listed as the
    // parameter CLIENT.
    const auto again = open(module);
    EXPECT_EQ(cell(again->grdWellInfo, 2, 5), QStringLiteral("Corvane"));
    EXPECT_EQ(cell(again->grdParameters, 0, 1), QStringLiteral("CLIENT"));
}

// A survey a LAS import kept as curves beside its orientation table is
// written once, as those curves with the file's own values.
TEST_F(LasExportDlgTest, ASurveyImportedWithItsCurvesIsWrittenOnce)
{
    TLASReader reader;
    reader.SetFilename(las_test::LasFixture("units/survey-stations.las"));
    for (const auto &curve : reader.DataCols) {
        // Every column is taken in and goes to a field of its own name. The depth column keeps its
        // "Depth", which marks it as the depth and not as a curve.
        curve->Include = true;
        if (curve->FieldName != u"Depth")
            curve->FieldName = curve->Name;
    }
    TQDDataModule module;
    // Reads from the file into the module. The two indexes count the file's columns from 0, the
    // depth being 0 and GR 1, so 2 and 3 are AZIM and INCL; they are imported as curves and also
    // become the orientation table.
    TLASWriter import;
    import.LasImp_Ref = &reader;
    import.TheList_Ref = &module;
    import.ImportOrientation = true;
    import.AzimuthIndex = 2;
    import.InclinationIndex = 3;
    import.Import();
    // The export below makes sense only with both forms present, so the test stops if the table
    // was not made.
    ASSERT_TRUE(module.FindDataList(QStringLiteral("Orientation"), TQDDataSet{qdOrientation}));

    const auto wizard = open(module);
    EXPECT_TRUE(wizard->cbOrientation->isChecked());
    wizard->edtLASName->setText(outPath());
    ui->reply(mrOk);
    finish(*wizard);
    ASSERT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));

    TLASReader again;
    again.SetFilename(outPath());
    QStringList names;
    for (const auto &curve : again.DataCols) {
        names << curve->Name;
        curve->Include = true;
    }
    // The orientation box is checked, yet no AZIMUTH and DIP follow: the survey is in the file
    // already, under the names of its curves.
    EXPECT_EQ(names, QStringList({"DEPTH", "GR", "AZIM", "INCL"}));
    TLASRows rows;
    ASSERT_EQ(again.ExtractData(rows), 3);
    // The first row: depth, GR, azimuth and inclination as the file imported has them.
    EXPECT_EQ(std::vector<double>(rows.begin(), rows.begin() + 4), (std::vector<double>{250, 71.5, 120, 0.3}));
}

TEST_F(LasExportDlgTest, AMnemonicFileThatCannotBeSavedIsReportedAndTheOldOneKept)
{
    TQDDataModule module;
    const QString file = m_folder.filePath(QStringLiteral("well.csv"));
    ASSERT_TRUE(WriteTestFile(file, "old"));
    const auto wizard = open(module);
    // The hook reaches every file write of the program, so it is taken out by the destructor even
    // if the block is left early.
    struct FaultyRename {
        FaultyRename()
        {
            // Only the rename fails, with the error code returned; 0 lets the other steps go on.
            // The new content is thus written in full elsewhere and fails to take the old file's
            // place.
            SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Rename ? EXDEV : 0; });
        }
        ~FaultyRename() { SetWriteFaultHook({}); }
    };
    {
        const FaultyRename faulty;
        ui->reply(FileAnswer{true, file, 1});
        // The first reply chooses the file, this one closes the message that it could not be
        // saved.
        ui->reply(mrOk);
        wizard->btnSave->click();
    }
    EXPECT_TRUE(ui->messages().value(0).startsWith(QStringLiteral("Cannot save")))
        << ui->messages().join(u'|').toStdString();
    // The old content has to be complete, not cut short or mixed with the new.
    EXPECT_EQ(ReadTestFile(file), QByteArray("old"));
}

// The shipped deep well through the whole wizard, read back with the LAS reader.
TEST_F(LasExportDlgTest, KestrelExportReadsBackAsTheSameCurves)
{
    std::unique_ptr<TQDDataModule> module;
    ASSERT_TRUE(LoadDataFile(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("Kestrel-1.ldat8")), module));
    const auto wizard = open(*module);
    // The sample's curves are listed with the units and descriptions of its LAS file.
    EXPECT_EQ(cell(wizard->grdCurves, 1, 1), QStringLiteral("GR"));
    EXPECT_EQ(cell(wizard->grdCurves, 2, 1), QStringLiteral("GAPI"));
    EXPECT_EQ(cell(wizard->grdCurves, 4, 1), QStringLiteral("Gamma Ray"));
    wizard->edtLASName->setText(outPath());
    wizard->rbMeters->setChecked(true);
    wizard->rbWeighted->setChecked(true);
    wizard->edtStartDepth->setText(QStringLiteral("400"));
    wizard->edtStopDepth->setText(QStringLiteral("1800"));
    wizard->edtStepDepth->setText(QStringLiteral("0.25"));
    // Six decimals bound the rounding at 5e-7, the limit used in the comparison below.
    wizard->edtDataDec->setValue(6);
    setCell(wizard->grdWellInfo, 2, 6, QStringLiteral("Kestrel-1"));
    setCell(wizard->grdWellInfo, 2, 7, QStringLiteral("Orrin Basin"));
    // Only the point tables are exported from the list. Azimuth and dip come from the orientation
    // box, which adds them after the curves.
    for (size_t i = 0; i < wizard->Curves.size(); ++i)
        wizard->Curves[i]->Enabled = wizard->Curves[i]->QDData == qdPoint;
    ui->reply(mrOk);
    finish(*wizard);
    ASSERT_EQ(ui->messages().back(), QStringLiteral("LAS export complete."));

    TLASReader reader;
    reader.SetFilename(outPath());
    EXPECT_EQ(reader.WellName, QStringLiteral("Kestrel-1"));
    EXPECT_EQ(reader.DepthUnit, tuMeters);
    EXPECT_DOUBLE_EQ(reader.Start, 400);
    EXPECT_DOUBLE_EQ(reader.Stop, 1800);
    EXPECT_DOUBLE_EQ(reader.Step, 0.25);
    QStringList names;
    for (const auto &curve : reader.DataCols) {
        names << curve->Name;
        curve->Include = true;
    }
    EXPECT_EQ(names, QStringList({"DEPTH", "GR", "ILD", "SFL", "RHOB", "NPHI", "AZIMUTH", "DIP"}));
    TLASRows rows;
    const int count = reader.ExtractData(rows);
    // From 400 to 1800 by 0.25 there are 5600 steps and so 5601 rows.
    ASSERT_EQ(count, 5601);
    // The grid falls on the samples: every value comes back as it was, to the decimals written.
    const std::vector<TBaseDataList *> tables = module->FindDataLists({qdPoint});
    ASSERT_EQ(tables.size(), 5u);
    const size_t width = names.size();
    for (size_t t = 0; t < tables.size(); ++t) {
        // Row number and item number can stand for each other below only if each table has exactly
        // one sample for each row.
        ASSERT_EQ(tables[t]->Count(), count);
        // Every 97th row is enough to show a shift or a swapped column. Depth is at the start of
        // the row and table t sits at 1 + t.
        for (int row = 0; row < count; row += 97) {
            const auto *item = static_cast<const TPointData *>(tables[t]->Items(row));
            EXPECT_DOUBLE_EQ(rows[size_t(row) * width], item->Depth.Value());
            EXPECT_NEAR(rows[size_t(row) * width + 1 + t], item->Value.Value(), 5e-7)
                << names[int(t) + 1].toStdString();
        }
    }
    // The survey holds each station's values down to the next.
    EXPECT_DOUBLE_EQ(rows[(size_t(count) - 1) * width + 7], 24.0);
}

// Answers every message with its first button, and keeps the texts asked.
class AnswersFirst : public ScriptedUiServices {
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        texts << request.text;
        // The first of these that the message offers, in this order, so a question with Yes and No
        // is answered Yes. A message offering none of them gets mrOk.
        for (ModalResult result : {mrOk, mrYes, mrNo, mrCancel})
            if (request.offers(result))
                return MessageAnswer{result};
        return MessageAnswer{mrOk};
    }
    QStringList texts;
};

// A borehole's elevations and coordinates go out as header lines of their
// usual mnemonics and come back from them: every sample as it is, and each
// with places of every kind (a kelly bushing above the ground, depths
// counted from the ground, below sea level and west or south of the origin,
// no place known, an elevation without a ground).
TEST_F(LasExportDlgTest, ElevationsAndCoordinatesExportedImportAgain)
{
    // Takes the place of the services the fixture installed, so `ui` must not be used from here
    // on.
    auto &lenient = static_cast<AnswersFirst &>(installUiServices(std::make_unique<AnswersFirst>()));
    struct TPlace {
        const char *name;
        std::optional<std::array<double, 4>> values;  // elevation, collar, easting, northing; else the sample's
    };
    // Without values the sample's own place is kept. The others are set over it, so each sample is
    // exported six times.
    const TPlace places[] = {
        {"the sample's own", std::nullopt},
        {"kelly bushing above the ground", std::array<double, 4>{268.3, 262.1, 388120, 7402515}},
        {"depths from the ground", std::array<double, 4>{112.4, 112.4, 512340.5, 6204870.25}},
        {"below sea level", std::array<double, 4>{-12.5, -20.25, -1500.5, -3}},
        {"no place known", std::array<double, 4>{0, 0, 0, 0}},
        {"no ground", std::array<double, 4>{5, 0, 0, 3}},
    };
    for (const char *sample : {"MW-3", "GB-12", "Kestrel-1"}) {
        for (const TPlace &place : places) {
            SCOPED_TRACE(std::string(sample) + ", " + place.name);
            std::unique_ptr<TQDDataModule> module;
            ASSERT_TRUE(LoadDataFile(
                QDir(SampleProject::SamplesFolder()).filePath(QLatin1String(sample) + QStringLiteral(".ldat8")),
                module));
            // A file of depths alone is no data to import: the water well's
            // log gets a curve of its own.
            if (module->FindDataLists(TQDDataSet{qdPoint}).empty())
                addPoints(*module, QStringLiteral("Probe"), QString(), module->TopDepth, module->TopDepth + 2);
            if (place.values) {
                module->Elevation = (*place.values)[0];
                module->Collar = (*place.values)[1];
                module->Easting = (*place.values)[2];
                module->Northing = (*place.values)[3];
            }
            const auto wizard = open(*module);
            const QString path = outPath(QLatin1String(sample) + QStringLiteral(".las"));
            wizard->edtLASName->setText(path);
            // The texts pile up over all the passes. Cleared here, the last one is sure to belong
            // to the Finish that follows.
            lenient.texts.clear();
            finish(*wizard);
            ASSERT_FALSE(lenient.texts.isEmpty());
            // Only the beginning is compared, as the message may go on with a remark on the
            // depths.
            ASSERT_TRUE(lenient.texts.back().startsWith(QStringLiteral("LAS export complete.")))
                << lenient.texts.join(u'|').toStdString();
            // A kelly bushing of its own is written with the depths' unit.
            const QStringList lines = fileLines(path);
            // The line must be there exactly when elevation and collar differ: 268.3 over 262.1
            // has one, 112.4 for both has none. The pattern also asks for the unit M.
            EXPECT_EQ(lines.indexOf(QRegularExpression(QStringLiteral("^EKB *\\.M .*"))) >= 0,
                      module->Elevation != module->Collar)
                << lines.join(u'\n').toStdString();

            TLASReader reader;
            reader.SetFilename(path);
            // Sets the columns up as a user would before the import; the depth column keeps its
            // own field name.
            for (const auto &curve : reader.DataCols) {
                curve->Include = true;
                if (curve->FieldName != QLatin1String("Depth"))
                    curve->FieldName = curve->Name;
            }
            // Starts empty, so each of the four numbers compared below can only have come from the
            // header lines of the file.
            TQDDataModule back;
            TLASWriter import;
            import.LasImp_Ref = &reader;
            import.TheList_Ref = &back;
            import.Import();
            // Compared as equal doubles: the header has to carry enough digits for 6204870.25 or
            // -20.25 to come back unchanged.
            EXPECT_DOUBLE_EQ(back.Elevation, module->Elevation);
            EXPECT_DOUBLE_EQ(back.Collar, module->Collar);
            EXPECT_DOUBLE_EQ(back.Easting, module->Easting);
            EXPECT_DOUBLE_EQ(back.Northing, module->Northing);
        }
    }
    // The services it pointed to were replaced at the start of this test.
    ui = nullptr;
}

}  // namespace
