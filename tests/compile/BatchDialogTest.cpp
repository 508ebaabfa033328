// The batch dialogs driven offscreen: entries added, edited and deleted
// through the entry dialog, saved and read back; what a failed load, the
// close question and "Compile Logs" do.

#include "compile/Btc8Batch.h"
#include "compile/LogReceiver.h"
#include "compile/ui/BatEditD.h"
#include "compile/ui/BatchDlg.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/DialogEdits.h"
#include "log/QDBaseList.h"

#include "compile/OutputTestSupport.h"
#include "support/ColumnsOnScreen.h"
#include "support/FakeDesktop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <functional>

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
    dialog.CompileClick();
    ASSERT_EQ(pages.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pages[size_t(i)]->Log) << i;
        EXPECT_TRUE(QFileInfo::exists(list.Items(i).LogName)) << i;
    }
}

// The status window of a run: every line it shows lets the user's input
// through, as the program's status window does; the command is the user's
// click that comes through at the first line.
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
            dialog.CompileClick();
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

}  // namespace
