// The "Excel Export" dialog driven through its controls, the borehole names
// of an export, and the two Excel commands run in a main window with data
// editor pages on the samples.

#include "exchange/ui/FExcelExport.h"

#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "editor/ui/DataEditor.h"
#include "exchange/XLImportExport.h"
#include "resources/ui/DialogRunner.h"
#include "shell/QdDna.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/UrlCatcher.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

namespace {

// ---------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------

class ExcelExportDialogTest : public ::testing::Test {
protected:
    // A click on the radio button's circle.
    static void click(QButtonGroup *group, int id)
    {
        QAbstractButton *button = group->button(id);
        // A Qt radio button reacts only over its circle and label, so a click in the middle of a
        // wide button could miss. Six pixels from the left edge stays on the circle.
        ClickWidget(button, QPoint(6, button->height() / 2));
    }

    ScriptedHome home;
};

TEST_F(ExcelExportDialogTest, DepthChoiceIsOpenOnlyForChoicesThatExportData)
{
    TExcelExportFrm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Excel Export");
    EXPECT_EQ(form.ExportGrb()->title(), "What to Export");
    EXPECT_EQ(form.DepthRG()->title(), "Export Depth as");
    // Indexed by the choice's id: 0 and 1 are the templates, 2 and 3 export data. The order 2, 0,
    // 3, 1 below makes the expected state flip between clicks, so a group that never changed would
    // fail.
    const bool enabled[] = {false, false, true, true};
    for (int item : {2, 0, 3, 1}) {
        click(form.ExportButtons(), item);
        EXPECT_EQ(form.ExportIndex(), item);
        EXPECT_EQ(form.DepthRG()->isEnabled(), enabled[item]) << item;
    }
    EXPECT_EQ(form.CancelBtn()->text(), "Close");
    EXPECT_EQ(form.OKBtn()->toolTip(), "Save the current settings and continue.");
}

TEST_F(ExcelExportDialogTest, HelpOpensTheExportTopic)
{
    // Made before the click, so that the opened address lands in its list, where the test can
    // check the page name.
    UrlCatcher catcher;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/");
    TExcelExportFrm form;
    form.show();
    QTest::mouseClick(form.HelpBtn(), Qt::LeftButton);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].toString().contains("data_editor_export_excel.htm"));
}

TEST_F(ExcelExportDialogTest, OptionsPreselectTheChoicesAndComeBackFromThem)
{
    // One round through the dialog: the flags passed in, the items they preselect, the items then
    // clicked, and the flags expected back.
    struct Case {
        bool templateOnly, multiLogs, asDepth;  // given
        int shownItem, shownDepth;              // preselected
        int chosenItem, chosenDepth;            // clicked
        bool outTemplate, outMulti, outDepth;   // returned
    };
    // Going in, the template flag alone decides the item: set gives 0, clear gives 2, whatever the
    // multiple logs flag says. Coming out, items 0 to 3 stand for template, multiple template,
    // current log and all logs. Depth item 0 means depth and item 1 does not.
    const Case cases[] = {
        {true, false, true, 0, 0, 1, 0, true, true, true},
        {false, true, true, 2, 0, 3, 1, false, true, false},  // multiple logs alone preselects "Current Log"
        {true, true, false, 0, 1, 2, 0, false, false, true},
        {false, false, false, 2, 1, 0, 1, true, false, false},
    };
    for (const Case &c : cases) {
        // The call writes its results into the variables it is given, so each case works on copies
        // and the table keeps the expected values.
        bool templateOnly = c.templateOnly, multiLogs = c.multiLogs, asDepth = c.asDepth;
        int shownItem = -1, shownDepth = -1;
        // Takes the place of the modal run: the lambda gets the dialog, operates it like a user,
        // and its return value becomes the dialog's result. Reading the indexes before the first
        // click captures the preselection.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TExcelExportFrm &>(dialog);
            form.show();
            shownItem = form.ExportIndex();
            shownDepth = form.DepthIndex();
            click(form.ExportButtons(), c.chosenItem);
            // The template choices disable the depth group, so the preselected depth comes back
            // unchanged. In the last case item 0 is clicked, and the depth flag returns as false,
            // just as it was given.
            if (form.DepthRG()->isEnabled())
                click(form.DepthButtons(), c.chosenDepth);
            QTest::mouseClick(form.OKBtn(), Qt::LeftButton);
            return dialog.result();
        });
        ASSERT_TRUE(ExecuteExcelExportDlg(templateOnly, multiLogs, asDepth));
        EXPECT_EQ(shownItem, c.shownItem);
        EXPECT_EQ(shownDepth, c.shownDepth);
        EXPECT_EQ(templateOnly, c.outTemplate);
        EXPECT_EQ(multiLogs, c.outMulti);
        EXPECT_EQ(asDepth, c.outDepth);
    }

    // Item 3 would clear the template flag if it were accepted, so three flags still true after
    // Close show that nothing was written back.
    bool t = true, m = true, d = true;
    ScopedDialogRunner closing([](QDialog &dialog) {
        auto &form = dynamic_cast<TExcelExportFrm &>(dialog);
        form.show();
        click(form.ExportButtons(), 3);
        QTest::mouseClick(form.CancelBtn(), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_FALSE(ExecuteExcelExportDlg(t, m, d));
    EXPECT_TRUE(t && m && d);
}

// The name is the file name up to its first dot, with "untitled" for an empty one, and both slash
// kinds separate folders. A name already taken, in any case, gets a two-digit number from 00:
// "bh1.old.ldat8" gives bh1, which clashes with BH1 and becomes bh100.
TEST(UniqueBoreName, FirstFreeNameFromTheFileName)
{
    TBoreList taken;
    for (const char *name : {"BH1", "untitled"})
        taken.Add(std::make_unique<TBore>()).Name = QString::fromLatin1(name);
    const std::pair<const char *, const char *> cases[] = {
        {"/data/BH2.ldat8", "BH2"},       {"/data/BH1.ldat8", "BH100"}, {"/data/bh1.old.ldat8", "bh100"},
        {"C:\\logs\\MW-3.ldat8", "MW-3"}, {"", "untitled00"},           {"/data/.ldat8", "untitled00"},
    };
    for (const auto &[file, expected] : cases)
        EXPECT_EQ(UniqueBoreName(QString::fromUtf8(file), taken), QString::fromUtf8(expected)) << file;

    // Takes BH100 to BH199, every numbered form of BH1. BH1 itself is already in the list, so no
    // name is left and the call must raise.
    for (int i = 0; i <= 99; ++i)
        taken.Add(std::make_unique<TBore>()).Name = QStringLiteral("BH1%1").arg(i, 2, 10, QChar(u'0'));
    try {
        UniqueBoreName(QStringLiteral("BH1.ldat8"), taken);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Could not generate an unique name for borehole: BH1");
    }
}

// ---------------------------------------------------------------------------
// The commands in a main window
// ---------------------------------------------------------------------------

class ExcelCommandsTest : public ::testing::Test {
protected:
    // The project folder, the design file and the data editor page are set up first, because the
    // window works with them from FormShow on. GB-12 is copied in since the tests open it from the
    // project folder.
    ExcelCommandsTest()
    {
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        QFile::copy(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("GB-12.ldat8")),
                    project.filePath(QStringLiteral("GB-12.ldat8")));
        RegisterDataEditorPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    // Destroys the window while the project, the libraries and the scripted home are still alive.
    ~ExcelCommandsTest() override { window.reset(); }

    // Gives the pages in the order of FindAllForms, which the tests rely on when they take the
    // first or last one.
    std::vector<TDataEditorFrm *> editors() const
    {
        std::vector<TDataEditorFrm *> found;
        for (TDocumentPage *page : window->FindAllForms(pEditor))
            found.push_back(dynamic_cast<TDataEditorFrm *>(page));
        return found;
    }
    // The export dialog answers with this choice and depth item.
    ScopedDialogRunner choose(int item, int depth = 0)
    {
        // The values are captured by copy because the runner outlives this call. It sets the items
        // directly and accepts, so no clicks are involved.
        return ScopedDialogRunner([item, depth](QDialog &dialog) {
            auto &form = dynamic_cast<TExcelExportFrm &>(dialog);
            form.SetExportIndex(item);
            form.SetDepthIndex(depth);
            return int(QDialog::Accepted);
        });
    }
    FileAnswer saveTo(const QString &path) const { return FileAnswer{true, path, 1}; }
    // The first file dialog recorded so far, or null if none was asked for. The messages shown are
    // recorded elsewhere in home.ui.
    const FileRequest *fileRequest() const
    {
        for (const auto &request : home.ui.requests())
            if (auto *file = std::get_if<FileRequest>(&request))
                return file;
        return nullptr;
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    QTemporaryDir out;
    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(ExcelCommandsTest, AllOpenLogsGoIntoOneWorkbookThatOpensAgainAsPages)
{
    window->OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    window->OpenAnyFile(project.filePath(QStringLiteral("GB-12.ldat8")));
    // Two pages and not three: the blank editor opened at the start does not stay beside the
    // opened logs.
    ASSERT_EQ(editors().size(), 2u);

    const QString path = out.filePath(QStringLiteral("both.xlsx"));
    {
        // The inner block ends this runner once the export is done. Depth item 1 asks for
        // elevations, hence the false XLS_AS_DEPTH below.
        auto runner = choose(TExcelExportFrm::ecAllLogs, 1);
        // Queued in the order they are used: the path for the file dialog, then No to the question
        // after it. Zero pending replies below proves that both were asked.
        home.ui.reply(saveTo(path)).reply(mrNo);
        ExportToExcel(*window);
    }
    EXPECT_EQ(home.ui.pendingReplies(), 0);
    const FileRequest *request = fileRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->filter, "Excel Workbook (*.xlsx)|*.xlsx");
    EXPECT_EQ(request->defaultExt, "xlsx");
    EXPECT_EQ(request->fileName, "untitled");  // two boreholes: no single name to offer
    const TUSIniFile &ini = DNA().IniFile();
    // Each default is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(ini.ReadBool("EXPORT", "XLS_MULTILOGS", false));
    EXPECT_FALSE(ini.ReadBool("EXPORT", "XLS_AS_TEMPLATE", true));
    EXPECT_FALSE(ini.ReadBool("EXPORT", "XLS_AS_DEPTH", true));

    // Elevations were written: the import reads them as they are.
    window->CloseAll(pEditor, false);
    ImportExcelFile(*window, path);
    const std::vector<TDataEditorFrm *> pages = editors();
    ASSERT_EQ(pages.size(), 2u);
    // GB-12 comes first although MW-3 was opened first, so the page order is not the order of
    // opening.
    EXPECT_EQ(pages[0]->Doc().Title(), "GB-12");
    EXPECT_EQ(pages[1]->Doc().Title(), "MW-3");
    for (TDataEditorFrm *page : pages) {
        EXPECT_TRUE(page->Modified());
        EXPECT_GT(page->Doc().Pages().PageCount(), 0);
    }
}

TEST_F(ExcelCommandsTest, CurrentLogOffersItsNameAndTheDialogRemembersTheChoice)
{
    window->OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    const QString path = out.filePath(QStringLiteral("MW-3.xlsx"));
    {
        auto runner = choose(TExcelExportFrm::ecCurrentLog);
        // The answer has no extension, yet the file checked for below is MW-3.xlsx.
        home.ui.reply(saveTo(out.filePath(QStringLiteral("MW-3")))).reply(mrNo);
        ExportToExcel(*window);
    }
    ASSERT_NE(fileRequest(), nullptr);
    EXPECT_EQ(fileRequest()->fileName, "MW-3");
    EXPECT_TRUE(QFile::exists(path));  // the extension added to a bare name

    // Reads the file back with the importer alone, without a window, to show that a single log is
    // not taken for a set of boreholes.
    TXLImport importer(path);
    ASSERT_TRUE(importer.ImportSheets());
    EXPECT_FALSE(importer.MultiBore());

    // Stored multiple logs without template preselect "Current Log".
    int shown = -1;
    // Only looks at the preselected item and then rejects, so the export stops there and needs no
    // further replies.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        shown = dynamic_cast<TExcelExportFrm &>(dialog).ExportIndex();
        return int(QDialog::Rejected);
    });
    // The same pair an export of all logs stores, as the test above shows. It does not bring that
    // choice back but falls to the current log.
    DNA().QdINI->WriteBool("EXPORT", "XLS_MULTILOGS", true);
    DNA().QdINI->WriteBool("EXPORT", "XLS_AS_TEMPLATE", false);
    ExportToExcel(*window);
    EXPECT_EQ(shown, TExcelExportFrm::ecCurrentLog);
}

TEST_F(ExcelCommandsTest, MultipleLogsTemplateHasTheActiveEditorsTitlesOnly)
{
    // GB-12 is opened last and is therefore the active editor, whose name the file dialog offers
    // and whose pages make up the template.
    window->OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    window->OpenAnyFile(project.filePath(QStringLiteral("GB-12.ldat8")));
    const QString path = out.filePath(QStringLiteral("template.xlsx"));
    {
        auto runner = choose(TExcelExportFrm::ecMultiTemplate);
        home.ui.reply(saveTo(path)).reply(mrNo);
        ExportToExcel(*window);
    }
    EXPECT_EQ(fileRequest()->fileName, "GB-12");
    QString error;
    std::unique_ptr<TXlWorkbook> book = TXlWorkbook::Open(path, error);
    ASSERT_NE(book, nullptr) << error.toStdString();
    // One sheet for each page of the active editor and one more besides.
    EXPECT_EQ(book->Count(), editors().back()->Doc().Pages().PageCount() + 1);
    for (int i = 1; i <= book->Count(); ++i)
        EXPECT_EQ(book->Sheet(i)->UsedRows(), 1);
}

TEST_F(ExcelCommandsTest, NothingToExportWithoutADataEditor)
{
    window->CloseAll(pEditor, false);
    auto runner = choose(TExcelExportFrm::ecCurrentLog);
    // Answers the message box only. No path is queued, because the export must stop before it asks
    // for a file.
    home.ui.reply(mrOk);
    ExportToExcel(*window);
    EXPECT_EQ(home.ui.messages(), QStringList{"Please choose an Editor to export to Excel"});
    EXPECT_EQ(fileRequest(), nullptr);
}

TEST_F(ExcelCommandsTest, SingleBoreholeWorkbookReplacesTheBlankEditor)
{
    ASSERT_EQ(editors().size(), 1u);  // the start's blank editor
    const QString path = out.filePath(QStringLiteral("one.xlsx"));
    // Written with the library directly and not by the program's own export, so the import is
    // tested on a layout fixed here.
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *setup = workbook_add_worksheet(book, "SETUPGRD");
    const char *titles[] = {"Start Depth", "End Depth", "Easting", "Northing", "Elevation"};
    for (int c = 0; c < 5; ++c) {
        worksheet_write_string(setup, 0, lxw_col_t(c), titles[c], nullptr);
        // Puts 0, 10, 20, 30 and 40 under the five titles, so End Depth is 10, the value checked
        // after the import.
        worksheet_write_number(setup, 1, lxw_col_t(c), c * 10.0, nullptr);
    }
    lxw_worksheet *litho = workbook_add_worksheet(book, "LTH_Log");
    worksheet_write_string(litho, 0, 0, "Top", nullptr);
    worksheet_write_string(litho, 0, 1, "Base", nullptr);
    worksheet_write_string(litho, 0, 2, "Lithology", nullptr);
    worksheet_write_number(litho, 1, 0, 0, nullptr);
    worksheet_write_number(litho, 1, 1, 2, nullptr);
    worksheet_write_string(litho, 1, 2, "Sand", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    ImportExcelFile(*window, path);
    const std::vector<TDataEditorFrm *> pages = editors();
    // Still one page: the imported log took the place of the blank editor and was not added beside
    // it.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0]->Doc().Source().IsUntitled());
    // The log comes from a workbook and has no log file of its own yet, so the page counts as
    // modified.
    EXPECT_TRUE(pages[0]->Modified());
    EXPECT_EQ(pages[0]->Doc().BhValue(bfEnd), 10);
    // The caption is the part of the sheet name LTH_Log after the underscore.
    EXPECT_EQ(pages[0]->Doc().Pages().PageCaption(0), "Log");
}

TEST_F(ExcelCommandsTest, AbortUnreadableAndWarnedImportsAreReported)
{
    const QString unknown = out.filePath(QStringLiteral("unknown.xlsx"));
    lxw_workbook *book = workbook_new(unknown.toUtf8().constData());
    worksheet_write_string(workbook_add_worksheet(book, "Summary"), 0, 0, "x", nullptr);
    worksheet_write_string(workbook_add_worksheet(book, "SETUPGRD"), 0, 0, "Start Depth", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    // Abort answers the first message, and OK closes the second, which reports the abort.
    home.ui.reply(mrAbort).reply(mrOk);
    ImportExcelFile(*window, unknown);
    ASSERT_EQ(home.ui.messages().size(), 2);
    EXPECT_TRUE(home.ui.messages()[1].contains("User aborted."));
    EXPECT_EQ(editors().size(), 1u);  // nothing opened, the blank editor kept

    // No workbook is ever written at this path, so opening it must fail with a message that names
    // the file.
    const QString missing = out.filePath(QStringLiteral("missing.xlsx"));
    home.ui.reply(mrOk);
    ImportExcelFile(*window, missing);
    EXPECT_TRUE(home.ui.messages().last().startsWith("Unable to open [" + missing + "] - "));

    const QString skipped = out.filePath(QStringLiteral("skipped.xlsx"));
    book = workbook_new(skipped.toUtf8().constData());
    lxw_worksheet *setup = workbook_add_worksheet(book, "SETUPGRD");
    worksheet_write_string(setup, 0, 0, "Start Depth", nullptr);
    worksheet_write_number(setup, 1, 0, 0, nullptr);
    // This sheet has a Top column and nothing else. The import leaves it out and says so in a
    // message.
    lxw_worksheet *bad = workbook_add_worksheet(book, "HST_Sand");
    worksheet_write_string(bad, 0, 0, "Top", nullptr);
    worksheet_write_number(bad, 1, 0, 1, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    home.ui.reply(mrOk);
    ImportExcelFile(*window, skipped);
    // Messages pile up over the three imports of this test, so the newest is the one to check.
    // Only its beginning is compared, which leaves the rest of the wording free.
    EXPECT_TRUE(home.ui.messages().last().startsWith("Worksheet [HST_Sand] was skipped"))
        << home.ui.messages().last().toStdString();
}

}  // namespace
