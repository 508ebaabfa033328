// The batch dialogs driven offscreen: entries added, edited and deleted
// through the entry dialog, saved and read back; what a failed load, the
// close question and "Compile Logs" do.

#include "compile/Btc8Batch.h"
#include "compile/LogReceiver.h"
#include "compile/ui/BatEditD.h"
#include "compile/ui/BatchDlg.h"
#include "compile/ui/BatchJob.h"
#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/DialogEdits.h"
#include "log/QDBaseList.h"

#include "compile/OutputTestSupport.h"
#include "support/ColumnsOnScreen.h"
#include "support/FakeDesktop.h"
#include "support/StatusViewStandIn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace {

class BatchDialogTest : public OutputTest {
protected:
    void SetUp() override
    {
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        UseShippedLibraries();
        samples = CopySamples();
    }
    QString Sample(const QString &name) const { return samples + u'/' + name; }

    // Entries of sample data files and designs, each writing every output
    // named in `actions`.
    void AddEntries(TBtc8List &list, std::initializer_list<std::pair<const char *, const char *>> entries,
                    std::initializer_list<TBatchAction> actions) const
    {
        for (const auto &[data, design] : entries) {
            auto entry = std::make_unique<TBtc8Rec>(Sample(QString::fromLatin1(data)));
            entry->DesignName = Sample(QString::fromLatin1(design));
            for (TBatchAction action : actions)
                entry->Actions.Include(action);
            list.Add(std::move(entry));
        }
    }

    // The entry dialog as a user fills it: shown on the entry, changed by
    // `fill`, then OK.
    std::function<bool(TBtc8Rec &, QWidget *)> Editing(std::function<void(TBatEditFrm &)> fill)
    {
        return [fill](TBtc8Rec &entry, QWidget *) {
            TBatEditFrm dialog;
            dialog.SetData(entry);
            fill(dialog);
            dialog.OkBtnClick();
            if (dialog.result() != QDialog::Accepted)
                return false;
            dialog.GetData(entry);
            return true;
        };
    }
    std::function<void(TBatEditFrm &)> Entry(const QString &data, const QString &design, const char *scale)
    {
        return [this, data, design, scale](TBatEditFrm &d) {
            d.DataEd->setText(Sample(data));
            d.LdfxEd->setText(Sample(design));
            d.TopDepthRE->setText(QStringLiteral("0"));
            d.BottomDepthRe->setText(QStringLiteral("40"));
            d.ScaleRE->setText(QString::fromUtf8(scale));
            d.OutputCb->setChecked(true);
            d.LptEd->setText(TempPath(QFileInfo(data).completeBaseName() + QStringLiteral(".QDT8")));
        };
    }
    static QStringList Row(const TBatchFrm &dialog, int row)
    {
        QStringList cells;
        for (int column = 0; column < dialog.BatchGrd->columnCount(); ++column) {
            const QTableWidgetItem *item = dialog.BatchGrd->item(row, column);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }

    // Compile Logs, then the window's event loop until the run has ended
    // (and every job it started, a print say, with it).
    static void CompileAndWait(TBatchFrm &dialog)
    {
        dialog.CompileClick();
        WaitForTheRun(dialog.Running);
    }
    static void WaitForTheRun(const QPointer<TBatchJob> &run)
    {
        if (run) {
            QEventLoop loop;
            QObject::connect(run, &TBatchJob::Finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        TStatusJob::WaitForAll();
    }

    ScriptedUiServices *ui = nullptr;
    QString samples;
};

TEST_F(BatchDialogTest, EntriesEditedSavedAndReadBack)
{
    TBtc8List list;
    TBatchFrm dialog(list);
    dialog.FillGrid();
    dialog.UpdateButtons();
    EXPECT_EQ(dialog.EntryRows(), 0);
    EXPECT_FALSE(dialog.EditBtn->isEnabled());

    dialog.EditEntry = Editing(Entry(QStringLiteral("MW-3.ldat8"), QStringLiteral("Lithology1.LDFX8"), "10"));
    dialog.AddClick();
    dialog.EditEntry = Editing(Entry(QStringLiteral("GB-12.ldat8"), QStringLiteral("Geotechnical1.LDFX8"), "20"));
    dialog.AddClick();
    dialog.EditEntry = Editing([this, base = Entry(QStringLiteral("Kestrel-1.ldat8"), QStringLiteral("DeepWell1.LDFX8"),
                                                   "500")](TBatEditFrm &d) {
        base(d);
        d.PdfCb->setChecked(true);
        d.PdfEd->setText(TempPath(QStringLiteral("Kestrel-1.pdf")));
        d.PdfDpiCmb->setCurrentText(QStringLiteral("600"));
    });
    dialog.AddClick();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(dialog.Modified);
    EXPECT_TRUE(dialog.EditBtn->isEnabled());
    EXPECT_EQ(Row(dialog, 2).mid(0, 5),
              (QStringList{QStringLiteral("Kestrel-1.ldat8"), QStringLiteral("0"), QStringLiteral("40"),
                           QStringLiteral("DeepWell1.LDFX8"), QStringLiteral("500")}));
    EXPECT_EQ(Row(dialog, 2).mid(7, 6),
              (QStringList{QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("Kestrel-1.QDT8"),
                           QStringLiteral("True"), QStringLiteral("Kestrel-1.pdf"), QStringLiteral("600")}));

    // Edit the first entry: continuous, another scale.
    dialog.SelectEntry(0);
    dialog.EditEntry = Editing([](TBatEditFrm &d) {
        d.ScaleRE->setText(QStringLiteral("12.5"));
        d.ContinuousCb->setChecked(true);
    });
    dialog.EditClick();
    EXPECT_EQ(list.Items(0).Scale, 12.5);
    EXPECT_EQ(Row(dialog, 0)[4], QStringLiteral("12.5"));
    EXPECT_EQ(Row(dialog, 0)[5], QStringLiteral("True"));

    // Delete the second: the third moves up.
    dialog.SelectEntry(1);
    ui->reply(mrYes);
    dialog.DeleteClick();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(dialog.EntryRows(), 2);
    EXPECT_EQ(Row(dialog, 1)[0], QStringLiteral("Kestrel-1.ldat8"));

    const QString file = TempPath(QStringLiteral("Run.btc8"));
    ui->reply(FileAnswer{true, file, 1});
    dialog.SaveClick();
    EXPECT_FALSE(dialog.Modified);

    TBtc8List again;
    TBatchFrm reopened(again);
    reopened.FillGrid();
    ui->reply(FileAnswer{true, file, 1});
    reopened.LoadClick();
    ASSERT_EQ(again.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(again.Items(i) == list.Items(i)) << i;
        EXPECT_EQ(Row(reopened, i), Row(dialog, i)) << i;
    }
    EXPECT_EQ(reopened.windowTitle(), QStringLiteral("Batch Compile - ") + file);
    EXPECT_FALSE(reopened.Modified);
}

TEST_F(BatchDialogTest, FailedLoadKeepsGridAndList)
{
    TBtc8List list;
    list.Add(std::make_unique<TBtc8Rec>(Sample(QStringLiteral("MW-3.ldat8"))));
    list.Add(std::make_unique<TBtc8Rec>(Sample(QStringLiteral("GB-12.ldat8"))));
    TBatchFrm dialog(list);
    dialog.FillGrid();
    dialog.ShowFileName(list.Filename);
    const QStringList first = Row(dialog, 0);

    // One good entry, then a value that does not convert.
    const QString bad = TempPath(QStringLiteral("bad.btc8"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<BATCH8><BATCH><DATA_FILE>x.ldat8</DATA_FILE></BATCH>"
               "<BATCH><SCALE>many</SCALE></BATCH></BATCH8>");
    file.close();
    ui->reply(FileAnswer{true, bad, 1});
    ui->reply(mrOk).reply(mrOk);  // the missing data file, the failure
    dialog.LoadClick();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(dialog.EntryRows(), 2);
    EXPECT_EQ(Row(dialog, 0), first);
    EXPECT_EQ(list.Items(0).DataName, Sample(QStringLiteral("MW-3.ldat8")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Batch Compile"));
}

TEST_F(BatchDialogTest, EmptyListAndTheLastEntryDeleted)
{
    TBtc8List list;
    TBatchFrm dialog(list);
    dialog.FillGrid();
    ui->reply(mrOk);
    dialog.DeleteClick();
    ui->reply(mrOk);
    dialog.CompileClick();
    EXPECT_EQ(ui->asked().size(), 2);
    EXPECT_TRUE(ui->asked()[0].contains(QStringLiteral("Nothing to delete.")));
    EXPECT_TRUE(ui->asked()[1].contains(QStringLiteral("There are no batch items to compile.")));

    dialog.EditEntry = Editing(Entry(QStringLiteral("MW-3.ldat8"), QStringLiteral("Lithology1.LDFX8"), "10"));
    dialog.AddClick();
    ui->reply(mrYes);
    dialog.DeleteClick();
    // The row stays, empty; the next entry goes into it.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(dialog.EntryRows(), 1);
    EXPECT_EQ(Row(dialog, 0).join(QString()), QString());
    ui->reply(mrOk);
    dialog.DeleteClick();  // nothing to delete while the row is blank
    dialog.EditClick();    // adds, as the grid shows no entry
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(dialog.EntryRows(), 1);
    EXPECT_EQ(Row(dialog, 0)[0], QStringLiteral("MW-3.ldat8"));
}

// Every file an entry writes is on screen: the list names the files written
// beside the data file, and the entry dialog shows each with a box the user
// can tick or clear.
TEST_F(BatchDialogTest, EveryOutputOfAnEntryIsShownAndCanBeChanged)
{
    const QString data = Sample(QStringLiteral("MW-3.ldat8"));
    const QString file = TempPath(QStringLiteral("outputs.btc8"));
    {
        QFile batch(file);
        ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
        batch.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BATCH8><BATCH><DATA_FILE>" + data.toUtf8() +
                     "</DATA_FILE><DESIGN_NAME>" + Sample(QStringLiteral("Lithology1.LDFX8")).toUtf8() +
                     "</DESIGN_NAME><START_DEPTH>0</START_DEPTH><TOTAL_DEPTH>40</TOTAL_DEPTH><SCALE>10</SCALE>"
                     "<ACTIONS><Html/><Png/></ACTIONS></BATCH></BATCH8>\n"));
    }
    TBtc8List list;
    ASSERT_TRUE(list.LoadFromFile(file));
    TBatchFrm dialog(list);
    dialog.FillGrid();
    const int column = dialog.BatchGrd->columnCount() - 1;
    EXPECT_EQ(dialog.BatchGrd->horizontalHeaderItem(column)->text(), QStringLiteral("Also Writes"));
    EXPECT_EQ(Row(dialog, 0)[column], QStringLiteral("MW-3.html, MW-3.png"));

    dialog.SelectEntry(0);
    QStringList shownNames;
    dialog.EditEntry = Editing([&](TBatEditFrm &d) {
        const auto &further = FurtherOutputs();
        for (size_t i = 0; i < further.size(); ++i) {
            const bool asked = further[i].Action == baHtml || further[i].Action == baPng;
            EXPECT_EQ(d.FurtherCb[i]->isChecked(), asked) << further[i].Caption;
            shownNames << d.FurtherName[i]->text();
        }
        // Only further outputs: the entry still writes something.
        d.OutputCb->setChecked(false);
        d.FurtherCb[3]->setChecked(false);  // no PNG
        d.FurtherCb[4]->setChecked(true);   // a TIFF instead
    });
    dialog.EditClick();
    EXPECT_EQ(shownNames,
              (QStringList{QStringLiteral("MW-3.html"), QStringLiteral("MW-3.bmp"), QStringLiteral("MW-3.jpg"),
                           QStringLiteral("MW-3.png"), QStringLiteral("MW-3.tif")}));
    const TBtc8Rec &entry = list.Items(0);
    EXPECT_TRUE(entry.Actions.Contains(baHtml));
    EXPECT_FALSE(entry.Actions.Contains(baPng));
    EXPECT_TRUE(entry.Actions.Contains(baTiff));
    EXPECT_EQ(Row(dialog, 0)[column], QStringLiteral("MW-3.html, MW-3.tif"));
}

// At the dialog's default size every column of the list is on screen, each
// at least as wide as its title, also when an entry writes every output.
TEST_F(BatchDialogTest, EveryColumnIsOnScreenAtTheDefaultSize)
{
    TBtc8List list;
    AddEntries(list, {{"MW-3.ldat8", "Lithology1.LDFX8"}, {"Kestrel-1.ldat8", "Lithology1.LDFX8"}},
               {baSave, baPrint, baPdf, baHtml, baBmp, baJpg, baPng, baTiff});
    TBatchFrm dialog(list);
    dialog.FillGrid();
    dialog.show();
    QApplication::processEvents();
    ExpectEveryColumnOnScreen(*dialog.BatchGrd);
}

// The file names of an entry show whole; the other columns give way. The
// list of further outputs is the longest text here.
TEST_F(BatchDialogTest, FileNamesAreShownWhole)
{
    TBtc8List list;
    AddEntries(list, {{"Kestrel-1.ldat8", "Geotechnical1.LDFX8"}, {"GB-12.ldat8", "Lithology1.LDFX8"}},
               {baSave, baPdf, baHtml, baBmp, baJpg, baPng, baTiff});
    TBatchFrm dialog(list);
    dialog.FillGrid();
    dialog.show();
    QApplication::processEvents();
    const QFontMetrics cells(dialog.BatchGrd->font());
    const int margins = 2 * (dialog.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (const int column : {0, 3, 9, 11})
        for (int row = 0; row < dialog.BatchGrd->rowCount(); ++row) {
            const QString name = dialog.BatchGrd->item(row, column)->text();
            EXPECT_GE(dialog.BatchGrd->columnWidth(column), cells.horizontalAdvance(name) + margins)
                << name.toStdString();
        }
    ExpectEveryColumnOnScreen(*dialog.BatchGrd);
}

TEST_F(BatchDialogTest, EntryDialogKeepsOtherActionsAndChecksInOrder)
{
    TBtc8Rec entry(Sample(QStringLiteral("MW-3.ldat8")));
    entry.DesignName = Sample(QStringLiteral("Lithology1.LDFX8"));
    entry.StartDepth = 0;
    entry.TotalDepth = 40;
    entry.Scale = 10;
    entry.Actions.Include(baJpg);
    entry.DpiOut = 150;
    {
        // A log name without the save action: the box shows what the list
        // shows ("Save False"), and OK leaves the entry as it runs.
        TBatEditFrm dialog;
        dialog.SetData(entry);
        EXPECT_EQ(BatchGridCells(entry)[8], QStringLiteral("False"));
        EXPECT_FALSE(dialog.OutputCb->isChecked());
        EXPECT_FALSE(dialog.LptEd->isEnabled());
        EXPECT_FALSE(dialog.PdfEd->isEnabled());
        dialog.OkBtnClick();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        TBtc8Rec written = entry;
        dialog.GetData(written);
        EXPECT_FALSE(written.Actions.Contains(baSave));
        EXPECT_TRUE(written.Actions.Contains(baJpg));
        EXPECT_EQ(written.DpiOut, 150);
        EXPECT_EQ(DNA().PdfDpi, 150);
    }
    struct Case {
        const char *name;
        std::function<void(TBatEditFrm &)> spoil;
        QString warning;
    } const cases[] = {
        {"scale", [](TBatEditFrm &d) { d.ScaleRE->setText(QStringLiteral("0")); },
         QStringLiteral("The scale must be greater than 0.")},
        {"data", [this](TBatEditFrm &d) { d.DataEd->setText(Sample(QStringLiteral("none.ldat8"))); },
         QStringLiteral("The data file [") + Sample(QStringLiteral("none.ldat8")) +
             QStringLiteral("] does not exist.")},
        {"design", [this](TBatEditFrm &d) { d.LdfxEd->setText(Sample(QStringLiteral("none.LDFX8"))); },
         QStringLiteral("The format file [") + Sample(QStringLiteral("none.LDFX8")) +
             QStringLiteral("] does not exist.")},
        {"depths", [](TBatEditFrm &d) { d.BottomDepthRe->setText(QStringLiteral("0")); },
         QStringLiteral("The end depth must be greater than the start depth.")},
        {"outputs",
         [](TBatEditFrm &d) {
             d.OutputCb->setChecked(false);
             for (QCheckBox *further : d.FurtherCb)  // the entry's JPEG is an output too
                 further->setChecked(false);
         },
         QStringLiteral("No output has been selected. Nothing will be printed or saved.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBatEditFrm dialog;
        dialog.SetData(entry);
        c.spoil(dialog);
        ui->reply(mrOk);
        dialog.OkBtnClick();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_FALSE(ui->requests().empty());
        const QString shown = std::get<MessageRequest>(ui->requests().back()).text;
        EXPECT_TRUE(shown.contains(c.warning)) << shown.toStdString();
    }
}

// The list and the entry dialog read the save action alike, and a new
// entry's depths start from the data file chosen for it.
TEST_F(BatchDialogTest, TheEntryDialogAgreesWithTheListAndANewEntryTakesTheDataDepths)
{
    TBtc8List list;
    TBatchFrm batch(list);
    batch.EditEntry = Editing([this](TBatEditFrm &d) {
        d.DataEd->setText(Sample(QStringLiteral("GB-12.ldat8")));
        EXPECT_EQ(d.TopDepthRE->Value(), 0);
        EXPECT_EQ(d.BottomDepthRe->Value(), 15.5);
        d.LdfxEd->setText(Sample(QStringLiteral("Geotechnical1.LDFX8")));
        d.OutputCb->setChecked(true);
    });
    batch.AddBtn->trigger();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).StartDepth, 0);
    EXPECT_EQ(list.Items(0).TotalDepth, 15.5);
    const QStringList row = Row(batch, 0);
    EXPECT_EQ(row.mid(1, 2), (QStringList{QStringLiteral("0"), QStringLiteral("15.5")}));
    EXPECT_EQ(row[8], QStringLiteral("True"));

    // An entry's own depths stay while its data file does not change.
    TBtc8Rec entry(Sample(QStringLiteral("GB-12.ldat8")));
    entry.StartDepth = 2;
    entry.TotalDepth = 9;
    entry.Actions.Include(baSave);
    TBatEditFrm dialog;
    dialog.SetData(entry);
    EXPECT_TRUE(dialog.OutputCb->isChecked());
    EXPECT_EQ(dialog.TopDepthRE->Value(), 2);
    EXPECT_EQ(dialog.BottomDepthRe->Value(), 9);
}

// "Display" of the PDF is ticked only where a program can show a PDF; the
// entry keeps its own choice for a desktop that can.
TEST_F(BatchDialogTest, PdfDisplayIsOfferedOnlyWhereAProgramCanShowIt)
{
    TBtc8Rec entry(Sample(QStringLiteral("MW-3.ldat8")));
    entry.Actions.Include(baPdf);
    entry.PdfDisplay = true;
    for (const bool viewer : {true, false}) {
        SCOPED_TRACE(viewer ? "a PDF viewer" : "no PDF viewer");
        FakeDesktop desktop;
        if (viewer)
            desktop.InstallViewer(QStringLiteral("pdfviewer.desktop"), {QStringLiteral("application/pdf")});
        TBatEditFrm dialog;
        dialog.SetData(entry);
        EXPECT_EQ(dialog.PdfDisplayCb->isChecked(), viewer);
        EXPECT_EQ(dialog.PdfDisplayCb->isEnabled(), viewer);
        if (!viewer) {
            EXPECT_EQ(dialog.PdfDisplayCb->toolTip(), QStringLiteral("No program to show PDF files is installed."));
        }
        TBtc8Rec written = entry;
        dialog.GetData(written);
        EXPECT_TRUE(written.PdfDisplay);
        // A new entry takes the setting only where the PDF can be shown.
        DNA().PdfAutoDisplay = true;
        EXPECT_EQ(TBtc8Rec(Sample(QStringLiteral("GB-12.ldat8"))).PdfDisplay, viewer);
    }
}

TEST_F(BatchDialogTest, CloseAsksWhileChangesAreUnsaved)
{
    TBtc8List list;
    TBatchFrm dialog(list);
    dialog.FillGrid();
    dialog.show();
    dialog.EditEntry = Editing(Entry(QStringLiteral("MW-3.ldat8"), QStringLiteral("Lithology1.LDFX8"), "10"));
    dialog.AddClick();

    ui->reply(mrCancel);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    // Yes saves and stays open; the next close asks nothing.
    ui->reply(mrYes).reply(FileAnswer{true, TempPath(QStringLiteral("Saved.btc8")), 1});
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Modified);
    EXPECT_TRUE(QFileInfo::exists(TempPath(QStringLiteral("Saved.btc8"))));
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ui->pendingReplies(), 0);
}

TEST_F(BatchDialogTest, CompileLogsOpensAPagePerEntry)
{
    std::vector<std::unique_ptr<TLogHolder>> pages;
    AppContext::instance().install(std::make_unique<TLogViewPages>(TLogViewPages{[&pages](bool) -> TLogReceiver * {
        pages.push_back(std::make_unique<TLogHolder>());
        return pages.back().get();
    }}));
    TBtc8List list;
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_unique<TBtc8Rec>(Sample(QStringLiteral("MW-3.ldat8")));
        entry->DesignName = Sample(QStringLiteral("Lithology1.LDFX8"));
        entry->LogName = TempPath(QStringLiteral("MW-3-%1.QDT8").arg(i));
        entry->Actions.Include(baSave);
        list.Add(std::move(entry));
    }
    TBatchFrm dialog(list);
    dialog.FillGrid();
    CompileAndWait(dialog);
    ASSERT_EQ(pages.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pages[size_t(i)]->Log) << i;
        EXPECT_TRUE(QFileInfo::exists(list.Items(i).LogName)) << i;
    }
}

// The status window of a run; the command is the user's click, which the
// window's event loop serves while the run goes on beside it.
class ClickDuringStatus : public TZardozView {
public:
    explicit ClickDuringStatus(std::function<void()> click) { QTimer::singleShot(0, std::move(click)); }
    void ShowStatus() override {}
    void AddLine(const QString &) override {}
    void SetProgress(int) override {}
    void SetCaption(const QString &) override {}
    void Clear() override {}
    void HideStatus() override {}
    void SetBusyCursor(bool) override {}
    void ProcessEvents() override { QApplication::processEvents(); }
};

// A click on the dialog while Compile Logs runs changes the list as it asks;
// the run compiles every entry as it was when it was started.
TEST_F(BatchDialogTest, ClicksDuringTheRunChangeTheListAndNotTheRun)
{
    std::vector<std::unique_ptr<TLogHolder>> pages;
    AppContext::instance().install(std::make_unique<TLogViewPages>(TLogViewPages{[&pages](bool) -> TLogReceiver * {
        pages.push_back(std::make_unique<TLogHolder>());
        return pages.back().get();
    }}));
    const QString otherBatch = TempPath(QStringLiteral("other.btc8"));
    {
        TBtc8List other;
        AddEntries(other, {{"GB-12.ldat8", "Lithology1.LDFX8"}}, {});
        ASSERT_TRUE(other.SaveToFile(otherBatch));
    }
    const struct {
        const char *name;
        std::function<void(TBatchFrm &dialog)> click;
        int entriesAfter;
    } cases[] = {
        {"Delete the entry being compiled",
         [this](TBatchFrm &dialog) {
             dialog.SelectEntry(0);
             ui->reply(mrYes);
             dialog.DeleteClick();
         },
         1},
        {"Load another batch file",
         [this, otherBatch](TBatchFrm &dialog) {
             ui->reply(FileAnswer{true, otherBatch, 1});
             dialog.LoadClick();
         },
         1},
        {"Edit the entry being compiled",
         [this](TBatchFrm &dialog) {
             dialog.EditEntry = Editing(Entry(QStringLiteral("GB-12.ldat8"), QStringLiteral("Lithology1.LDFX8"), "10"));
             dialog.SelectEntry(0);
             dialog.EditClick();
         },
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        TBtc8List list;
        QStringList written;
        for (int i = 0; i < 2; ++i) {
            auto entry = std::make_unique<TBtc8Rec>(Sample(QStringLiteral("MW-3.ldat8")));
            entry->DesignName = Sample(QStringLiteral("Lithology1.LDFX8"));
            entry->LogName = TempPath(QStringLiteral("%1-%2.QDT8").arg(QString::fromLatin1(c.name)).arg(i));
            entry->Actions.Include(baSave);
            written << entry->LogName;
            list.Add(std::move(entry));
        }
        TBatchFrm dialog(list);
        dialog.FillGrid();
        {
            ClickDuringStatus status([&] { c.click(dialog); });
            ZardozGlobal().SetView(&status);
            CompileAndWait(dialog);
            ZardozGlobal().SetView(nullptr);
        }
        EXPECT_EQ(list.Count(), c.entriesAfter);
        ASSERT_EQ(pages.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(pages[size_t(i)]->Log) << i;
            EXPECT_TRUE(QFileInfo::exists(written[i])) << i;
        }
    }
}

// When the user's action comes during a run of Compile Logs.
enum class TDuring {
    FirstEntry,  // queued on the window's loop as the first entry's first page is shown done
    LastPage,    // as the last entry's last page is shown done, before the run has ended
};

// The status window of a run: the user's action is given as the pages done
// reach it.
class ActionDuringProgress : public TStatusViewStandIn {
public:
    ActionDuringProgress(std::function<void()> action, TDuring when, int lastPages)
        : m_action(std::move(action)), m_when(when), m_lastPages(lastPages)
    {
    }

    void SetProgress(int percent) override
    {
        if (!m_action)
            return;
        if (m_when == TDuring::FirstEntry && percent > 0) {
            Given = TStatusJob::Running() > 0;
            QTimer::singleShot(0, std::exchange(m_action, nullptr));
        } else if (m_when == TDuring::LastPage && percent == 100 && ++m_ends == m_lastPages) {
            Given = TStatusJob::Running() > 0;
            std::exchange(m_action, nullptr)();
        }
    }

    bool Given = false;

private:
    std::function<void()> m_action;
    TDuring m_when;
    int m_lastPages;  // the entries whose last page comes before the action
    int m_ends = 0;
};

// What a run wrote into a folder: every file's bytes, a PDF's without the
// moments and the random identity it records.
std::map<QString, QByteArray> OutputsIn(const QString &folder, const QStringList &inputs)
{
    static const QRegularExpression moments(
        QStringLiteral("(CreationDate|ModDate|CreateDate|ModifyDate|MetadataDate|DocumentID|InstanceID|uuid:)[^\\n]*"));
    std::map<QString, QByteArray> outputs;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (inputs.contains(name))
            continue;
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = file.readAll();
        if (name.endsWith(QStringLiteral(".pdf"))) {
            bytes = QString::fromLatin1(bytes).replace(moments, QString()).toLatin1();
            bytes = bytes.left(bytes.lastIndexOf("\nxref\n"));
        }
        outputs[name] = bytes;
    }
    return outputs;
}

// The user's actions while Compile Logs runs beside the dialog: the run goes
// on with the entries it was given, each entry's outputs are those of a run
// nobody disturbed, a closed dialog is simply not told, and Cancel stops the
// run after the page it was clicked at, says so and leaves no PDF behind.
TEST_F(BatchDialogTest, ActionsDuringTheRunLeaveItsOutputsAlone)
{
    std::vector<std::unique_ptr<TLogHolder>> pages;
    AppContext::instance().install(std::make_unique<TLogViewPages>(TLogViewPages{[&pages](bool) -> TLogReceiver * {
        pages.push_back(std::make_unique<TLogHolder>());
        return pages.back().get();
    }}));
    const QString folder = TempPath(QStringLiteral("run"));
    QDir().mkpath(folder);
    const QStringList inputs = {QStringLiteral("MW-3.ldat8"), QStringLiteral("GB-12.ldat8"),
                                QStringLiteral("Lithology1.LDFX8")};
    for (const QString &name : inputs)
        ASSERT_TRUE(QFile::copy(Sample(name), folder + u'/' + name));
    const QString otherBatch = TempPath(QStringLiteral("other.btc8"));
    {
        TBtc8List other;
        AddEntries(other, {{"GB-12.ldat8", "Lithology1.LDFX8"}}, {});
        ASSERT_TRUE(other.SaveToFile(otherBatch));
    }
    const auto fillList = [&](TBtc8List &list) {
        for (int i = 0; i < 2; ++i) {
            auto entry = std::make_unique<TBtc8Rec>(folder + u'/' + inputs[i]);
            entry->DesignName = folder + u'/' + inputs[2];
            entry->StartDepth = 0;
            entry->TotalDepth = 160;
            entry->Scale = 10;
            entry->PageStyle = psPaged;
            entry->LogName = folder + QStringLiteral("/entry%1.QDT8").arg(i);
            entry->PdfName = folder + QStringLiteral("/entry%1.pdf").arg(i);
            entry->DpiOut = 72;
            for (TBatchAction action : {baSave, baPdf, baPng})
                entry->Actions.Include(action);
            list.Add(std::move(entry));
        }
    };
    DNA().ExportDpi = 72;  // of the pictures
    const auto clearOutputs = [&] {
        for (const auto &[name, bytes] : OutputsIn(folder, inputs))
            QFile::remove(folder + u'/' + name);
    };

    // The run nobody disturbs; the window's loop serves a timer meanwhile.
    std::map<QString, QByteArray> undisturbed;
    {
        TBtc8List list;
        fillList(list);
        TBatchFrm dialog(list);
        dialog.FillGrid();
        int ticksDuringTheRun = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { ticksDuringTheRun += TStatusJob::Running() > 0; });
        ticks.start(0);
        CompileAndWait(dialog);
        EXPECT_GT(ticksDuringTheRun, 0);
        EXPECT_TRUE(dialog.CompileBtn->isEnabled());
        undisturbed = OutputsIn(folder, inputs);
        clearOutputs();
    }
    ASSERT_EQ(undisturbed.size(), 6u);  // the log, the PDF and the picture of each entry
    ASSERT_EQ(pages.size(), 2u);
    // Each entry has pages after the first one, for a Cancel to come between.
    for (const char *pdf : {"entry0.pdf", "entry1.pdf"})
        ASSERT_GE(undisturbed[QString::fromLatin1(pdf)].count("/Type /Page /Parent"), 3)
            << pdf << " has " << undisturbed[QString::fromLatin1(pdf)].count("/Type /Page /Parent") << " pages";

    using Dialog = QPointer<TBatchFrm>;
    const struct {
        const char *name;
        std::function<void(Dialog dialog)> action;
        TDuring when;
        // The entries fully written, and whether the run was cancelled.
        int entriesWritten;
        bool cancels;
    } cases[] = {
        {"close the dialog at the first entry",
         [](Dialog dialog) {
             dialog->reject();
             delete dialog.data();
         },
         TDuring::FirstEntry, 2, false},
        {"close the dialog after the last page and before the end",
         [](Dialog dialog) {
             dialog->reject();
             delete dialog.data();
         },
         TDuring::LastPage, 2, false},
        {"delete the entry being compiled",
         [this](Dialog dialog) {
             dialog->SelectEntry(0);
             ui->reply(mrYes);
             dialog->DeleteClick();
             EXPECT_EQ(dialog->BatList.Count(), 1);
         },
         TDuring::FirstEntry, 2, false},
        {"edit the entry being compiled",
         [this](Dialog dialog) {
             dialog->EditEntry =
                 Editing(Entry(QStringLiteral("GB-12.ldat8"), QStringLiteral("Lithology1.LDFX8"), "10"));
             dialog->SelectEntry(0);
             dialog->EditClick();
             EXPECT_EQ(dialog->BatList.Items(0).Scale, 10);
         },
         TDuring::FirstEntry, 2, false},
        {"Load another list",
         [this, otherBatch](Dialog dialog) {
             ui->reply(FileAnswer{true, otherBatch, 1});
             dialog->LoadClick();
             EXPECT_EQ(dialog->BatList.Count(), 1);
         },
         TDuring::FirstEntry, 2, false},
        {"Cancel at the first entry", [](Dialog) { CancelEveryRun(); }, TDuring::FirstEntry, 0, true},
        {"Cancel after the last page", [](Dialog) { CancelEveryRun(); }, TDuring::LastPage, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        TBtc8List list;
        fillList(list);
        Dialog dialog = new TBatchFrm(list);
        dialog->FillGrid();
        const qsizetype messagesBefore = ui->messages().size();
        if (c.cancels)
            ui->reply(mrOk);  // what the run says of the cancel
        QPointer<TBatchJob> run;
        {
            ActionDuringProgress status([&c, dialog] { c.action(dialog); }, c.when, 2);
            dialog->CompileClick();
            run = dialog->Running;
            WaitForTheRun(run);
            EXPECT_TRUE(status.Given);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(run);  // a run goes once it has ended
        const std::map<QString, QByteArray> outputs = OutputsIn(folder, inputs);
        // What the run said (the action's own question aside).
        QStringList said = ui->messages().mid(messagesBefore);
        said.removeIf([](const QString &text) { return text.startsWith(QStringLiteral("Are you sure")); });
        if (!c.cancels) {
            EXPECT_EQ(pages.size(), 2u);
            EXPECT_TRUE(outputs == undisturbed);
            EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(said.size(), 1);
            EXPECT_TRUE(said.join(u'\n').contains(QStringLiteral("The batch was cancelled")))
                << said.join(u'\n').toStdString();
            // The entries written are whole; the cancelled one wrote no PDF and nothing after it.
            EXPECT_EQ(int(pages.size()), c.entriesWritten);
            for (const auto &[name, bytes] : outputs) {
                ASSERT_TRUE(undisturbed.count(name)) << name.toStdString();
                EXPECT_TRUE(bytes == undisturbed.at(name)) << name.toStdString();
            }
            const int cancelled = c.entriesWritten;
            EXPECT_FALSE(outputs.count(QStringLiteral("entry%1.pdf").arg(cancelled))) << cancelled;
            EXPECT_FALSE(outputs.count(QStringLiteral("entry1.QDT8")) && cancelled == 0);
        }
        delete dialog.data();
        clearOutputs();
    }
}

// What the entries warned of is the run's report once it has ended: each
// warning under its entry, the run finished with Close.
TEST_F(BatchDialogTest, TheEntriesWarningsAreTheRunsReportAtTheEnd)
{
    TBtc8List list;
    AddEntries(list, {{"MW-3.ldat8", "Lithology1.LDFX8"}, {"GB-12.ldat8", "DeepWell1.LDFX8"}}, {});
    TBatchFrm dialog(list);
    dialog.FillGrid();
    CompileAndWait(dialog);
    ASSERT_EQ(TStatusRuns::Instance().Runs().size(), 1u);
    const TStatusRun &run = *TStatusRuns::Instance().Runs()[0];
    const QStringList lines = run.Lines();
    const QString warning =
        QStringLiteral("Warning: entry 2: No column of the log design [DeepWell1.LDFX8] finds data in [GB-12.ldat8]");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(warning); }))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Caption(), QStringLiteral("The batch compiled 2 of 2 entries, with warnings"));
}

// The status window as an entry's data is read: the user's action is given
// as the line that tells of the read of the named file is shown.
class ActionAtTheRead : public TStatusViewStandIn {
public:
    ActionAtTheRead(QString file, std::function<void()> action) : m_file(std::move(file)), m_action(std::move(action))
    {
    }
    void AddLine(const QString &line) override
    {
        if (m_action && line.startsWith(QStringLiteral("Reading data from")) && line.contains(m_file))
            std::exchange(m_action, nullptr)();
    }

private:
    QString m_file;
    std::function<void()> m_action;
};

// A Cancel belongs to the batch's run and holds until the run has stopped,
// at whichever step it is clicked: the entry whose data is being read is
// not compiled, and nothing after it.
TEST_F(BatchDialogTest, ACancelHoldsAtEveryStepOfTheBatch)
{
    const struct {
        const char *name;
        const char *readOf;  // the data read at which the Cancel comes
        std::function<void()> cancel;
        int entriesWritten;
        const char *said;
    } cases[] = {
        {"the run's Cancel at the first entry's read", "MW-3", [] { CancelEveryRun(); }, 0,
         "The batch was cancelled at entry 1 of 2, before it was compiled; 0 of its entries"},
        {"the run's Cancel at the next entry's read", "GB-12", [] { CancelEveryRun(); }, 1,
         "The batch was cancelled at entry 2 of 2, before it was compiled; 1 of its entries"},
        {"the status window's Cancel at the next entry's read", "GB-12", [] { ZardozGlobal().CancelButtonClick(); }, 1,
         "The batch was cancelled at entry 2 of 2, before it was compiled; 1 of its entries"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBtc8List list;
        QStringList written;
        for (const char *data : {"MW-3.ldat8", "GB-12.ldat8"}) {
            auto entry = std::make_unique<TBtc8Rec>(Sample(QString::fromLatin1(data)));
            entry->DesignName = Sample(QStringLiteral("Lithology1.LDFX8"));
            entry->LogName =
                TempPath(QStringLiteral("%1-%2.QDT8").arg(written.size()).arg(QString::fromLatin1(c.name)));
            entry->Actions.Include(baSave);
            written << entry->LogName;
            list.Add(std::move(entry));
        }
        TBatchFrm dialog(list);
        dialog.FillGrid();
        const qsizetype before = ui->messages().size();
        ui->reply(mrOk);  // what the run says of the cancel
        {
            ActionAtTheRead status(QString::fromLatin1(c.readOf), c.cancel);
            CompileAndWait(dialog);
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(QFileInfo::exists(written[i]), i < c.entriesWritten) << i;
        const QStringList said = ui->messages().mid(before);
        EXPECT_TRUE(said.join(u'\n').contains(QString::fromLatin1(c.said))) << said.join(u'\n').toStdString();
        EXPECT_EQ(ui->pendingReplies(), 0);
        EXPECT_FALSE(ZardozCancelled()) << "the next command starts afresh";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The date filter the user sets while a batch runs stays: the entry's run
// writes back no value it only read.
TEST_F(BatchDialogTest, ADateFilterSetDuringTheBatchStays)
{
    TBtc8List list;
    AddEntries(list, {{"MW-3.ldat8", "Lithology1.LDFX8"}}, {baPdf});
    list.Items(0).PdfName = TempPath(QStringLiteral("filter.pdf"));
    TBatchFrm dialog(list);
    dialog.FillGrid();
    {
        ActionDuringProgress status(
            [] {
                DNA().DateFilterType = ftRange;
                DNA().StartDate = 40000;
            },
            TDuring::LastPage, 1);
        CompileAndWait(dialog);
        EXPECT_TRUE(status.Given);
    }
    EXPECT_EQ(DNA().DateFilterType, ftRange);
    EXPECT_DOUBLE_EQ(DNA().StartDate, 40000);
}

}  // namespace
