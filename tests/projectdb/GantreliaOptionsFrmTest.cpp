// The transfer options window driven offscreen: a transfer into a project
// database with choices made in the window, Cancel putting the options back,
// the template file, the summary, the pages shown for a module, and the
// settings kept for later transfers.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/ui/FLASImportQd.h"
#include "support/ScriptedUiServices.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/TransferOptions.h"
#include "projectdb/ui/GantreliaOptionsFrm.h"
#include "projectdb/ui/UFieldSelector.h"
#include "shell/USIniFile.h"
#include "support/ShippedLibraries.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Drives the transfer options window through its real controls and checks what comes out in the
// project database, the template file, the summary text and the ini settings. One test runs a
// whole database write, where a factory hands the window to the loader and the scripted UI calls
// back into the test at the moment the window would be shown. The other window tests build the
// form themselves, mostly attached to a sample module, then follow the order BeginEdit, show,
// edits through the controls. Windows made one after another in a test share the ini settings and
// the transfer options factory is global, so the fixture clears the factory after each test.
const QString kSection = QStringLiteral("GANTRELIA");

// Scripted answers, except that the options window is driven by the test
// while it would be shown.
class DrivingUi : public ScriptedUiServices {
public:
    // Runs in place of the modal dialog and returns its result. It is called from inside whatever
    // asked for the dialog, so anything it captures by reference must live until that call
    // returns.
    std::function<ModalResult()> Drive;
    QStringList Shown;  // the property dialogs shown

    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override
    {
        // Without a callback the dialog is answered from the script like any other request, and
        // its name is not added to Shown.
        if (!Drive)
            return ScriptedUiServices::runPropertyDialog(request);
        Shown << request.name;
        return Drive();
    }
};

class DrivingHome : public TestHome {
public:
    // The services object is handed over to the home and only this reference to it stays here. The
    // downcast holds because the object installed is the DrivingUi made in the same expression.
    DrivingUi &ui = static_cast<DrivingUi &>(installUiServices(std::make_unique<DrivingUi>()));
};

// Builds a reply for messages that also carry radio buttons and a check box, for example the
// transfer dialog answered with Cancel, a radio choice and the box ticked.
MessageAnswer Answer(ModalResult result, int radio = -1, bool checked = false)
{
    MessageAnswer answer;
    answer.result = result;
    answer.radio = radio;
    answer.checkBoxChecked = checked;
    return answer;
}

// Adds one point sheet of depth and value pairs. The module hands back a plain pointer to the new
// list, and each item is moved into that list, so nothing is left here to free.
void AddPoints(TQDDataModule &module, const QString &table, const std::vector<std::pair<double, double>> &points)
{
    TBaseDataList *list = module.AddNewList(table, QString(), qdPoint);
    for (const auto &[depth, value] : points) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(depth, fkReal);
        item->Value.SetValue(value, fkReal);
        list->AddData(std::move(item));
    }
}

// Only the bases are given, and each layer starts where the one before ended: bases 3 and 6 give
// layers 0 to 3 and 3 to 6. Bases must therefore be passed in ascending order.
void AddLayers(TQDDataModule &module, const QString &table, const std::vector<std::pair<double, QString>> &bases)
{
    TBaseDataList *list = module.AddNewList(table, QString(), qdLithology);
    double top = 0;
    for (const auto &[base, key] : bases) {
        auto item = std::make_unique<TLithologyData>();
        item->Top.SetValue(top, fkReal);
        item->Base.SetValue(base, fkReal);
        item->Key = key;
        list->AddData(std::move(item));
        top = base;
    }
}

// A borehole with two point sheets, an interval sheet, two lithology sheets
// and an edit-text entry.
std::unique_ptr<TQDDataModule> SampleModule(double top = 0, double base = 30)
{
    auto module = std::make_unique<TQDDataModule>();
    module->Name = QStringLiteral("MW-1.ldat8");
    module->Elevation = 100;
    module->Collar = 100;
    // The two arguments change only the module's own depth range. The sheets below keep their
    // depths, so a module made with 30 and 0 still has points at 1 and 2.
    module->TopDepth = top;
    module->BaseDepth = base;
    // Values are ten times the depth here, so a test can tell scaled depths from values that must
    // stay as they were.
    AddPoints(*module, QStringLiteral("Moisture"), {{1, 10}, {2, 20}});
    AddPoints(*module, QStringLiteral("Blow Count"), {{1.5, 5}});
    TBaseDataList *recovery = module->AddNewList(QStringLiteral("Recovery"), QString(), qdInterval);
    auto interval = std::make_unique<TIntervalData>();
    interval->Top.SetValue(0, fkReal);
    interval->Base.SetValue(1, fkReal);
    interval->Value.SetValue(80, fkReal);
    recovery->AddData(std::move(interval));
    // Two layers in the first sheet and one in the second make the three layers counted after a
    // write and a read back. The keys are the two keywords that SetUp registers.
    AddLayers(*module, QStringLiteral("Lith A"), {{3, QStringLiteral("Sand")}, {6, QStringLiteral("Clay")}});
    AddLayers(*module, QStringLiteral("Strat B"), {{6, QStringLiteral("Sand")}});
    TBaseDataList *entries = module->AddNewList(QString(), QString(), qdText);
    entries->AddData(std::make_unique<TEditData>(QStringLiteral("Optional Fields"), QStringLiteral("Driller"),
                                                 QStringLiteral("Acme"), 1));
    return module;
}

// Gives each test its own home, project folder and database, plus helpers that find controls by
// object name and work them with clicks and keys as a user would.
class GantreliaOptionsFrmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sand and Clay get the pattern numbers 10 and 11. They match the keys of the layers in
        // SampleModule, so every lithology key in the sample has a keyword.
        TKeywordPatterns keywords;
        int number = 10;
        for (const char *name : {"Sand", "Clay"}) {
            Pattern_Rec pattern;
            pattern.SetToDefault();
            pattern.Number = number++;
            keywords.emplace_back(QString::fromLatin1(name), pattern);
        }
        UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), keywords);
        // Called for its effect on the database file; the result is not used. The names equal
        // those of the sample's point and interval sheets, and the tests count on Moisture and
        // Blow Count being included from the start.
        for (const auto &[table, name] : {std::pair{"PointType", "Moisture"}, std::pair{"PointType", "Blow Count"},
                                          std::pair{"IntervalType", "Recovery"}})
            TProjectDbSchema::TypeId(project.DbFile(), QString::fromLatin1(table), QString::fromLatin1(name));
    }
    // The factory outlives a test, and the one in the transfer test captures a local variable by
    // reference. Clearing it here covers a test that stops early at a failed ASSERT, before its
    // own reset.
    void TearDown() override { SetTransferOptionsFactory(nullptr); }

    // The window attached to a module without the transfer dialog, as after
    // OK; shown on its first page.
    std::unique_ptr<TfrmGantreliaOptions> Attached(TQDDataModule &module)
    {
        auto form = std::make_unique<TfrmGantreliaOptions>();
        // Must be set before Execute, which otherwise asks the transfer question first and would
        // need a scripted reply.
        form->Options.ShowDialog = false;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns one.
        EXPECT_TRUE(form->Execute(module, db, Fields()));
        return form;
    }
    static QStringList Fields()
    {
        // The first two entries are the choices to add a field and to take none; the last is a
        // real field, named like the edit-text entry in the sample module.
        return {QStringLiteral("<add a new field>"), QStringLiteral("<none>"), QStringLiteral("Driller")};
    }

    template <class T>
    static T *Control(QWidget &form, const char *name)
    {
        // Both the type and the object name must match. A miss is recorded as a failure and null
        // is returned, so a renamed control shows up here by name.
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Pick(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand afterwards.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Looks in column 1, which holds the entity names, and skips cells without an item. Returns -1
    // when no row has the name, which ClickMark turns into a failure.
    static int RowOf(TFieldSelector &grid, const QString &entity)
    {
        for (int row = 0; row < grid.Grd()->rowCount(); ++row)
            if (grid.Grd()->item(row, 1) && grid.Grd()->item(row, 1)->text() == entity)
                return row;
        return -1;
    }
    static void ClickMark(TFieldSelector &grid, const QString &entity)
    {
        const int row = RowOf(grid, entity);
        ASSERT_GE(row, 0) << entity.toStdString();
        // A click on column 0 toggles the mark, so the outcome depends on the state before: the
        // first click on Blow Count, which starts ticked, excludes it.
        ClickWidget(grid.Grd()->viewport(), grid.Grd()->visualRect(grid.Grd()->model()->index(row, 0)).center());
    }
    // A radio button takes a click on its indicator, not anywhere in its row.
    static void ClickRadio(QRadioButton *radio) { ClickWidget(radio, QPoint(6, radio->height() / 2)); }
    static void TypeInto(QLineEdit *edit, const QString &text)
    {
        // With the old text selected, the first key replaces it. Typing sends the edit signals a
        // user would cause, which setText does not do in full.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Edits on several pages, as a user would make them.
    static void MakeEdits(TfrmGantreliaOptions &form, double multiplier)
    {
        ClickRadio(Control<QRadioButton>(form, "rbSkip"));
        // Excludes the sheet, since it starts ticked. The Cancel test later reads this through
        // CheckIncludeField.
        ClickMark(*form.Grid(dttPData), QStringLiteral("Blow Count"));
        Pick(Control<QComboBox>(form, "cbLith"), QStringLiteral("Strat B"));
        // Ticked before the number is typed, because Qt disables whatever lies inside an unticked
        // checkable group box and a disabled edit takes no keys.
        Control<QGroupBox>(form, "gbMultDepths")->setChecked(true);
        TypeInto(Control<QLineEdit>(form, "edtDepthMult"), QString::number(multiplier));
        Control<QRadioButton>(form, "btnTag090")->click();
    }
    // Queries the database file directly, so written rows are checked without going through the
    // loader under test.
    QList<QVariantList> Rows(const QString &sql) { return TProjectDbSchema::Rows(project.DbFile(), sql); }

    // Members are built in this order and destroyed in reverse. The home comes first so that the
    // rest lives inside it, and db comes last because it needs the folder that project provides.
    DrivingHome home;
    ShippedLibraries libraries;  // nothing asks for a library file
    TestProjectFolder project{TProjectAccess::Native};
    TDBBaseData db{project.Folder()};
};

TEST_F(GantreliaOptionsFrmTest, ATransferWritesWhatWasChosenInTheWindow)
{
    // Filled when the loader calls the factory, which happens before Drive runs. The loader's side
    // owns the window, so this pointer is used only inside Drive.
    TfrmGantreliaOptions *form = nullptr;
    SetTransferOptionsFactory([&] {
        auto made = std::make_unique<TfrmGantreliaOptions>();
        form = made.get();
        return std::unique_ptr<TTransferOptions>(std::move(made));
    });
    QString stratAfterSameSheet;
    home.ui.Drive = [&] {
        form->show();
        ClickMark(*form->Grid(dttPData), QStringLiteral("Blow Count"));
        // One sheet never serves both tables.
        Pick(Control<QComboBox>(*form, "cbLith"), QStringLiteral("Strat B"));
        // Read between the picks. Strat B was the stratigraphy sheet, and choosing it for
        // lithology must have set this box to none.
        stratAfterSameSheet = Control<QComboBox>(*form, "cbStrat")->currentText();
        // Lithology moves back to its own sheet first, which frees Strat B for the pick that
        // follows.
        Pick(Control<QComboBox>(*form, "cbLith"), QStringLiteral("Lith A"));
        Pick(Control<QComboBox>(*form, "cbStrat"), QStringLiteral("Strat B"));
        Control<QGroupBox>(*form, "gbMultDepths")->setChecked(true);
        TypeInto(Control<QLineEdit>(*form, "edtDepthMult"), QStringLiteral("2"));
        QTest::mouseClick(form->btnOK(), Qt::LeftButton);
        // The click on OK only sets the dialog's result; the caller waiting in DB_Write expects a
        // modal result. If OK did not accept the window, the write sees a Cancel.
        return form->result() == QDialog::Accepted ? mrOk : mrCancel;
    };
    // The first reply presses the options button, which leads to Drive; the second accepts the
    // message after it. The later check for no pending replies shows that both were used.
    home.ui.reply(Answer(kTransferOptionsButton)).reply(Answer(mrOk));

    auto module = SampleModule();
    TLoaderSettings settings;
    settings.FileFldr = project.Folder();
    settings.BhName = QStringLiteral("MW-1");
    TDBLoader writer;
    ASSERT_TRUE(writer.DB_Write(settings, *module)) << home.ui.asked().join(u'\n').toStdString();
    EXPECT_EQ(home.ui.Shown, QStringList{QStringLiteral("Gantrelia Transfer Options")});
    EXPECT_EQ(stratAfterSameSheet, QStringLiteral("<none>"));
    EXPECT_EQ(home.ui.pendingReplies(), 0) << home.ui.asked().join(u'\n').toStdString();

    const auto names = Rows(QStringLiteral("SELECT Name FROM Location"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0][0].toString(), QStringLiteral("MW-1"));
    const auto points = Rows(QStringLiteral("SELECT t.Name, p.Depth, p.Value FROM Point p JOIN PointType t "
                                            "ON p.PointTypeId = t.PointTypeId ORDER BY t.Name, p.Depth"));
    ASSERT_EQ(points.size(), 2);  // the unticked sheet is not written
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(points[i][0].toString(), QStringLiteral("Moisture"));
        // Depths 1 and 2 are doubled to 2 and 4, while the values stay 10 and 20. The ORDER BY in
        // the query is what lets the index stand for the row.
        EXPECT_DOUBLE_EQ(points[i][1].toDouble(), 2.0 * (i + 1));
        EXPECT_DOUBLE_EQ(points[i][2].toDouble(), 10.0 * (i + 1));
    }
    const auto intervals = Rows(QStringLiteral("SELECT Depth1, Depth2 FROM Interval"));
    ASSERT_EQ(intervals.size(), 1);
    EXPECT_DOUBLE_EQ(intervals[0][1].toDouble(), 2);
    const auto lithology = Rows(QStringLiteral("SELECT Depth1, Depth2 FROM Lithology ORDER BY Depth1"));
    ASSERT_EQ(lithology.size(), 2);
    // The second layer of Lith A, 3 to 6, is stored as 6 to 12 with the multiplier of 2.
    EXPECT_DOUBLE_EQ(lithology[1][0].toDouble(), 6);
    EXPECT_DOUBLE_EQ(lithology[1][1].toDouble(), 12);
    const auto strat = Rows(QStringLiteral("SELECT Depth1, Depth2 FROM Stratigraphy"));
    ASSERT_EQ(strat.size(), 1);
    EXPECT_DOUBLE_EQ(strat[0][1].toDouble(), 12);

    // Read back: the same borehole, in the database's depths.
    SetTransferOptionsFactory(nullptr);
    TLoaderSettings readSettings;
    readSettings.FileFldr = project.Folder();
    readSettings.BhName = QStringLiteral("MW-1");
    TDBLoader reader;
    std::unique_ptr<TQDDataModule> read;
    ASSERT_TRUE(reader.DB_Read(readSettings, read));
    ASSERT_TRUE(read);
    QStringList pointSheets;
    QList<double> depths;
    for (TBaseDataList *list : read->FindDataLists({qdPoint})) {
        pointSheets << list->TableName;
        for (int i = 0; i < list->Count(); ++i)
            depths << static_cast<TPointBaseData *>(list->Items(i))->Depth.Value();
    }
    EXPECT_EQ(pointSheets, QStringList{QStringLiteral("Moisture")});
    // The multiplier is applied on writing only: reading does not divide by it, so the original 1
    // and 2 come back as 2 and 4.
    EXPECT_EQ(depths, (QList<double>{2, 4}));
    int layers = 0;
    for (TBaseDataList *list : read->FindDataLists({qdLithology}))
        layers += list->Count();
    // Both tables come back as lithology lists: two layers from Lith A and one from Strat B.
    EXPECT_EQ(layers, 3);
}

TEST_F(GantreliaOptionsFrmTest, CancelPutsTheOptionsBackAndOkKeepsThem)
{
    // Each pass makes a new module and window, so edits kept in one cannot pass for edits kept in
    // the other.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        auto module = SampleModule();
        auto form = Attached(*module);
        const QString file = project.FilePath(QStringLiteral("Template.xml"));
        TypeInto(Control<QLineEdit>(*form, "edtFilenameText"), file);
        ClickWidget(Control<QPushButton>(*form, "btnSave"));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The template as saved before any edit. Comparing the bytes at the end shows that neither
        // OK nor Cancel writes the file.
        const QByteArray before = saved.readAll();
        saved.close();

        // Must come before the edits, since this is the state that EndEdit goes back to when told
        // the window was not accepted.
        form->BeginEdit();
        form->show();
        MakeEdits(*form, 3);
        QTest::mouseClick(accept ? form->btnOK() : form->btnCancel(), Qt::LeftButton);
        // The test takes the part of the caller that ran the window: the button only sets the
        // result, and EndEdit keeps or undoes the edits according to it.
        form->EndEdit(form->result() == QDialog::Accepted);

        const TGantreliaOptions &options = form->Options;
        // The right-hand values are the state before MakeEdits: update, Lith A, a multiplier of 1
        // and an inclination of 0.
        EXPECT_EQ(options.ReplaceOpts, accept ? lroSkip : lroUpdate);
        EXPECT_EQ(options.cbLith.Text(), accept ? QStringLiteral("Strat B") : QStringLiteral("Lith A"));
        EXPECT_EQ(options.MultiplyDepths, accept);
        EXPECT_DOUBLE_EQ(options.DepthMultiplier, accept ? 3 : 1);
        EXPECT_EQ(options.NewInclination, accept ? 90 : 0);
        QString target;
        // The expectation is turned round because MakeEdits unticks this sheet: kept edits exclude
        // it, and undone edits include it again.
        EXPECT_EQ(form->CheckIncludeField(qdPoint, QStringLiteral("Blow Count"), target), !accept);
        // The window shows the options it holds.
        EXPECT_EQ(Control<QRadioButton>(*form, "rbUpdate")->isChecked(), !accept);
        EXPECT_EQ(Control<QComboBox>(*form, "cbLith")->currentText(), options.cbLith.Text());
        EXPECT_EQ(Control<QGroupBox>(*form, "gbMultDepths")->isChecked(), accept);
        // Only Save writes the template.
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), before);
    }
}

TEST_F(GantreliaOptionsFrmTest, SaveWritesATemplateThatALaterTransferIsBasedOn)
{
    const QString file = project.FilePath(QStringLiteral("GantreliaOptions.xml"));
    {
        auto module = SampleModule();
        auto form = Attached(*module);
        form->BeginEdit();
        form->show();
        // The edits are never accepted with OK. Save alone has to carry them into the file before
        // this window goes at the end of the block.
        MakeEdits(*form, 2.5);
        TypeInto(Control<QLineEdit>(*form, "edtFilenameText"), file);
        ClickWidget(Control<QPushButton>(*form, "btnSave"));
        ASSERT_TRUE(QFile::exists(file));
    }
    auto module = SampleModule();
    auto form = std::make_unique<TfrmGantreliaOptions>();
    // Set explicitly, because a window starts from the settings that the one before it left in the
    // ini file. The template has to be chosen before Execute, which reads it.
    form->Options.ShowDialog = false;
    form->Options.UseTemplate = true;
    form->Options.OptionsFilename = file;
    ASSERT_TRUE(form->Execute(*module, db, Fields()));
    EXPECT_EQ(form->Options.ReplaceOpts, lroSkip);
    EXPECT_DOUBLE_EQ(form->Options.DepthMultiplier, 2.5);
    EXPECT_EQ(form->Options.NewInclination, 90);
    // Checks the controls as well as the options, so a template that is loaded but not shown in
    // the window would fail.
    EXPECT_TRUE(Control<QRadioButton>(*form, "rbSkip")->isChecked());
    EXPECT_TRUE(Control<QGroupBox>(*form, "gbMultDepths")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*form, "cbUseTemplate")->isChecked());
}

TEST_F(GantreliaOptionsFrmTest, TheSummaryPageNamesTheChoices)
{
    auto module = SampleModule();
    auto form = Attached(*module);
    form->BeginEdit();
    form->show();
    ClickRadio(Control<QRadioButton>(*form, "rbSkip"));
    // The page is opened after the edit, so the text must describe the choice just made and not
    // the state when the window was attached.
    form->pcOptions()->setCurrentIndex(TfrmGantreliaOptions::pgSummary);
    const QString summary = form->memStatus()->toPlainText();
    for (const char *line : {"Duplicate Borehole Handling: Skip", "Saving \"Lith A\" to Gantrelia \"Lithology\" table",
                             "Saving \"Strat B\" to Gantrelia \"Stratigraphy\" table",
                             "Saving to Gantrelia: Point Data", "  - \"Moisture\" save to \"Moisture\""})
        EXPECT_TRUE(summary.contains(QString::fromLatin1(line))) << line << "\n" << summary.toStdString();
    EXPECT_TRUE(form->memStatus()->isReadOnly());
}

// The survey's dip convention is offered as the LAS import offers the same
// choice: radio buttons captioned by the convention.
TEST_F(GantreliaOptionsFrmTest, TheDipConventionsAreTheRadioButtonsOfTheLasImport)
{
    auto module = SampleModule();
    auto form = Attached(*module);
    // Never shown; it is built only to compare its captions with those of the options window.
    TLASQdImportDlg las;
    const std::pair<const char *, QRadioButton *> pairs[] = {{"btnTag000", las.rbDipNegHorizontal},
                                                             {"btnTag090", las.rbDipPosVertical},
                                                             {"btnTag180", las.rbDipPosHorizontal}};
    for (const auto &[name, lasButton] : pairs) {
        // Looked up by the base class of all Qt buttons, so a control that is there but of the
        // wrong kind fails at the radio button check and not as a missing name.
        auto *button = form->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_NE(qobject_cast<QRadioButton *>(button), nullptr) << name;
        EXPECT_EQ(button->text(), lasButton->text()) << name;
    }
}

TEST_F(GantreliaOptionsFrmTest, ReversedDepthSignsAreOfferedOnlyForATopBelowTheBase)
{
    // Depths grow downwards: a top of 0 over a base of 30 is the normal case, while a top of 30
    // with a base of 0 means the signs run the other way.
    const struct {
        double Top, Base;
        bool Offered;
    } cases[] = {{0, 30, false}, {30, 0, true}};
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.Top);
        auto module = SampleModule(kase.Top, kase.Base);
        auto form = Attached(*module);
        form->BeginEdit();
        form->show();
        auto *reverse = Control<QCheckBox>(*form, "cbReverseDepthSign");
        // Qt reports a widget as visible only when all its parents are shown too, so the window
        // must be on screen before this is read.
        EXPECT_EQ(reverse->isVisible(), kase.Offered);
        if (!kase.Offered)
            continue;
        EXPECT_FALSE(form->Options.ReverseDepthSign);
        ClickWidget(reverse);
        // The option follows the box at once, without waiting for OK or EndEdit.
        EXPECT_TRUE(form->Options.ReverseDepthSign);
        form->pcOptions()->setCurrentIndex(TfrmGantreliaOptions::pgSummary);
        EXPECT_TRUE(form->memStatus()->toPlainText().contains(QStringLiteral("-1")))
            << form->memStatus()->toPlainText().toStdString();
    }
}

TEST_F(GantreliaOptionsFrmTest, PagesWithoutSheetsOfTheirKindsAreHidden)
{
    using P = TfrmGantreliaOptions::Page;
    // Each case holds a function and not a module, so the module is made inside the loop and owned
    // by that pass.
    const struct {
        const char *Module;
        std::function<std::unique_ptr<TQDDataModule>()> Make;
        std::vector<int> Visible;
    } cases[] = {
        {"points only",
         [] {
             auto module = std::make_unique<TQDDataModule>();
             module->BaseDepth = 10;
             AddPoints(*module, QStringLiteral("Moisture"), {{1, 1}});
             return module;
         },
         {P::pgLocation, P::pgPoint, P::pgSummary}},
        {"sample", [] { return SampleModule(); }, {P::pgLocation, P::pgLith, P::pgPoint, P::pgInterval, P::pgSummary}},
    };
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.Module);
        auto module = kase.Make();
        auto form = Attached(*module);
        form->BeginEdit();
        form->show();
        std::vector<int> visible;
        // Tab indexes are compared with the Page values directly, so the order of the tabs must
        // stay that of the enum. Hidden pages keep their index and are only skipped.
        for (int page = 0; page < form->pcOptions()->count(); ++page)
            if (form->pcOptions()->isTabVisible(page))
                visible.push_back(page);
        // Location and Summary appear in both cases. Lithology and interval pages appear only for
        // the sample, which has sheets of those kinds.
        EXPECT_EQ(visible, kase.Visible);
    }
}

TEST_F(GantreliaOptionsFrmTest, TheSettingsAreWrittenWhenTheWindowGoes)
{
    const QString file = project.FilePath(QStringLiteral("Mine.xml"));
    {
        // Declared before the window, so it is destroyed after it and still exists while the
        // window's destructor writes the settings.
        auto module = SampleModule();
        TfrmGantreliaOptions form;
        // The transfer dialog: "Base import on XML template file", not shown again, then Cancel.
        home.ui.reply(Answer(mrCancel, kTransferRadioTemplate, true));
        // Cancel stops the transfer, yet the radio choice and the ticked box of that same answer
        // are still expected in the ini file.
        EXPECT_FALSE(form.Execute(*module, db, Fields()));
        const auto &request = std::get<MessageRequest>(home.ui.requests().front());
        EXPECT_EQ(request.caption, QStringLiteral("Transfer to Gantrelia"));
        // Typed after the cancelled transfer. No button is pressed, so the end of the block is
        // what gets this name written.
        TypeInto(Control<QLineEdit>(form, "edtFilenameText"), file);
    }
    const TUSIniFile &ini = *DNA().QdINI;
    // The default passed is the opposite of the expected value, here and in the next check, so a
    // key that was never written fails instead of passing by its default.
    EXPECT_FALSE(ini.ReadBool(kSection, QStringLiteral("ShowHxOptionsDlg"), true));
    EXPECT_TRUE(ini.ReadBool(kSection, QStringLiteral("UseTemplate"), false));
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("OptionsFilename"), QString()), file);

    // The next window starts from them.
    TfrmGantreliaOptions next;
    EXPECT_FALSE(next.Options.ShowDialog);
    EXPECT_TRUE(Control<QCheckBox>(next, "cbUseTemplate")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(next, "edtFilenameText")->text(), file);
}

TEST_F(GantreliaOptionsFrmTest, RegisteringMakesTheWindowTheOptionsOfEveryWrite)
{
    // Sets the global factory, which TearDown clears again.
    RegisterGantreliaOptionsForm();
    const std::unique_ptr<TTransferOptions> options = CreateTransferOptions();
    // The options come back as the base type, and the cast gives null unless the object really is
    // the window.
    EXPECT_NE(dynamic_cast<TfrmGantreliaOptions *>(options.get()), nullptr);
}

}  // namespace
