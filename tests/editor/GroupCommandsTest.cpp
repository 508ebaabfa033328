// The commands that reorganise names, run on a real data editor page: the
// editor answers through a dialog runner, and the module and the rebuilt
// pages are checked afterwards (their order, the active page, the cells).

#include "editor/ui/GroupCommands.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/FormLoaderCells.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/GroupsDlg.h"
#include "editor/ui/PatPercFrm.h"
#include "resources/ui/DialogRunner.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/WidgetInput.h"

#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Pages: BH Info, Chem (pH, Cl), Grain (percentages), Geo (Gamma), Moisture
// (percentages) and the edit texts of "Job" and "Site", both with a "Client".
std::unique_ptr<TQDDataModule> SampleModule()
{
    // The tables are created in mixed order, with Grain and Gamma between Chem's pH and Cl. A page
    // takes the place of its group's first table, so Chem comes before Grain although Cl follows
    // later.
    auto module = std::make_unique<TQDDataModule>();
    auto point = [&](const char *name, const char *group, double value) {
        TBaseDataList &table = *module->AddNewList(QString::fromLatin1(name), QString::fromLatin1(group), qdPoint);
        auto item = std::make_unique<TPointData>();
        // Every point row has the same depth. Columns that end up on one page therefore share a
        // single row, as in "1.5|40|12" once Cl has moved to Geo.
        item->Depth.SetValue(1.5, fkReal);
        item->Value.SetValue(value, fkReal);
        table.AddData(std::move(item));
    };
    auto percent = [&](const char *name, QStringList columns) {
        auto &table =
            dynamic_cast<TPercentDataList &>(*module->AddNewList(QString::fromLatin1(name), {}, qdPercentage));
        // The columns are added before the row, and the row is created with the same number of
        // values. Column i then holds 10 * (i + 1), so Wet, Dry and Damp hold 10, 20 and 30 and
        // can be told apart after a move.
        for (const QString &column : columns)
            table.AddCol(column);
        auto item = std::make_unique<TPercentData>(int(columns.size()));
        item->Top.SetValue(0, fkReal);
        item->Base.SetValue(2, fkReal);
        for (int i = 0; i < columns.size(); ++i)
            item->Values[i].SetValue(10 * (i + 1), fkReal);
        table.AddData(std::move(item));
    };
    point("pH", "Chem", 7);
    percent("Grain", {"Sand", "Silt"});
    point("Gamma", "Geo", 40);
    point("Cl", "Chem", 12);
    percent("Moisture", {"Wet", "Dry", "Damp"});
    auto &texts = dynamic_cast<TEditList &>(*module->AddNewList({}, {}, qdText));
    // The last argument is the order within the group. Both Clients are the first of their group
    // with 0, and Permit follows Site's Client with 1.
    texts.AddData(std::make_unique<TEditData>("Job", "Client", "job client", 0));
    texts.AddData(std::make_unique<TEditData>("Site", "Client", "site client", 0));
    texts.AddData(std::make_unique<TEditData>("Site", "Permit", "P-17", 1));
    return module;
}

class GroupCommands : public ::testing::Test {
protected:
    GroupCommands()
    {
        // The page takes over the module. The modified flag is cleared after loading, so that a
        // flag found set later can only come from the test's own steps.
        page.LoadEditor(SampleModule());
        page.SetModified(false);
    }
    QStringList tabs() const
    {
        QStringList captions;
        for (int i = 0; i < page.PageControl()->count(); ++i)
            captions << page.PageControl()->tabText(i);
        return captions;
    }
    void activate(const QString &caption)
    {
        // A caption that no tab has leaves the current page as it is, without an error.
        QTabWidget *pages = page.PageControl();
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption)
                pages->setCurrentIndex(i);
    }
    QString active() const { return page.PageControl()->tabText(page.PageControl()->currentIndex()); }
    // The cells of a page's first rows, row by row, "|" between cells.
    QStringList cells(const QString &caption, int rows = 2)
    {
        QTabWidget *pages = page.PageControl();
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption) {
                // The cast is not checked, so the caption has to be that of a grid page.
                const TStringGrid &grid = static_cast<TBaseGrid *>(pages->widget(i))->Grid();
                QStringList out;
                // Asking for more rows than the grid has returns just the rows that exist, so the
                // length of the result also tells how many there are.
                for (int r = 0; r < std::min(rows, grid.RowCount()); ++r) {
                    QStringList row;
                    for (int c = 0; c < grid.ColCount(); ++c)
                        row << grid.Cell(c, r);
                    out << row.join(u'|');
                }
                return out;
            }
        return {};
    }

    // The members are built in this order and destroyed in reverse, so the home and the libraries
    // are there before the page is created and last until it is gone.
    ScriptedHome home;
    ShippedLibraries libraries;
    TDataEditorFrm page;
};

TEST_F(GroupCommands, SampleHasItsPagesInModuleOrder)
{
    EXPECT_EQ(tabs(), (QStringList{"BH Info", "Chem", "Grain", "Geo", "Moisture", "Job", "Site"}));
}

TEST_F(GroupCommands, EditColumnsMovesAndRenamesThenRebuildsThePagesInPlace)
{
    activate("Geo");
    QStringList shown;
    // The function plays the user: it gets the dialog the command opens, works its controls and
    // returns the result. What the dialog showed is copied out, because the checks run after the
    // command has ended.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &groups = dynamic_cast<TdlgGroups &>(dialog);
        shown = {groups.windowTitle(), groups.cbSrc()->currentText(), groups.cbDst()->currentText()};
        groups.show();
        // Cl moves from Chem (on the right) to Geo; Gamma becomes GR.
        groups.lstDst()->setCurrentRow(1);
        // Exclude moves from right to left. Row 1 of Chem is Cl, which is put behind Gamma in Geo.
        ClickWidget(groups.btnExclude());
        groups.AskName = [](QString &name, QString &, const QStringList *, const QStringList *, const QString &,
                            const QString &) {
            name = QStringLiteral("GR");
            return true;
        };
        // The rename acts on the list that has the focus, so the focus goes to the left side
        // first. Row 0 is still Gamma, because Cl was added behind it.
        groups.lstSrc()->setFocus();
        groups.lstSrc()->setCurrentRow(0);
        groups.RenameName();
        ClickWidget(groups.btnOk());
        return groups.result();
    });
    EditColumnsCommand(page);
    EXPECT_EQ(shown, (QStringList{"Point Data - Columns/Groups", "Geo", "Chem"}));
    EXPECT_EQ(tabs(), (QStringList{"BH Info", "Chem", "Grain", "Geo", "Moisture", "Job", "Site"}));
    // Rebuilding replaces the pages, so the command has to bring back the page that was active
    // before it.
    EXPECT_EQ(active(), "Geo");
    EXPECT_EQ(cells("Geo"), (QStringList{"Depth|GR|Cl", "1.5|40|12"}));
    EXPECT_EQ(cells("Chem"), (QStringList{"Depth|pH", "1.5|7"}));
    EXPECT_TRUE(page.Modified());
}

TEST_F(GroupCommands, CancelLeavesThePagesAsTheyWere)
{
    activate("Chem");
    const QStringList before = cells("Chem");
    ScopedDialogRunner runner([](QDialog &dialog) {
        auto &groups = dynamic_cast<TdlgGroups &>(dialog);
        // Everything is moved to the right first, so that the rejected dialog has a change to
        // throw away.
        groups.IncludeAll();
        return int(QDialog::Rejected);
    });
    EditColumnsCommand(page);
    EXPECT_EQ(tabs(), (QStringList{"BH Info", "Chem", "Grain", "Geo", "Moisture", "Job", "Site"}));
    EXPECT_EQ(cells("Chem"), before);
    EXPECT_EQ(active(), "Chem");
    EXPECT_FALSE(page.Modified());
}

TEST_F(GroupCommands, EditColumnsOnAPercentagePageKeepsEveryPercentagePage)
{
    // For a percentage page the same command opens the percentage form, with the three columns of
    // this one table and no groups.
    activate("Moisture");
    ScopedDialogRunner runner([](QDialog &dialog) {
        auto &form = dynamic_cast<TPatPercFrm &>(dialog);
        EXPECT_EQ(form.Changes.size(), 3u);
        // Damp dragged onto Wet; Dry deleted.
        form.DropRow(2, form.lbPercent()->visualRect(form.lbPercent()->model()->index(0, 0)).center());
        // The drop has made the order Damp, Wet, Dry, so Dry is now entry 2 and no longer 1.
        form.Changes[2]->SetActn(eaDelete);
        return int(QDialog::Accepted);
    });
    EditColumnsCommand(page);
    EXPECT_EQ(tabs(), (QStringList{"BH Info", "Chem", "Grain", "Geo", "Moisture", "Job", "Site"}));
    EXPECT_EQ(active(), "Moisture");
    // Damp keeps its 30 and Wet its 10 although both changed places. Grain, the other percentage
    // table, must come through untouched.
    EXPECT_EQ(cells("Moisture"), (QStringList{"Top|Base|Damp|Wet", "0|2|30|10"}));
    EXPECT_EQ(cells("Grain"), (QStringList{"Top|Base|Sand|Silt", "0|2|10|20"}));
}

TEST_F(GroupCommands, EditEntitiesRenamesTheChosenEntityAndMovesAnother)
{
    activate("Site");
    ScopedDialogRunner runner([](QDialog &dialog) {
        auto &groups = dynamic_cast<TdlgGroups &>(dialog);
        groups.show();
        EXPECT_EQ(groups.windowTitle(), "Edit Text - Names/Groups");
        // Left: Site (Client, Permit); right: Job (Client).
        groups.lstSrc()->setFocus();
        groups.lstSrc()->setCurrentRow(0);
        groups.AskName = [](QString &name, QString &, const QStringList *, const QStringList *, const QString &,
                            const QString &) {
            name = QStringLiteral("Owner");
            return true;
        };
        groups.RenameName();
        // The rename has kept the row order, so row 1 is still Permit.
        groups.lstSrc()->setCurrentRow(1);
        groups.Include();  // Permit to Job
        groups.accept();
        return groups.result();
    });
    EditEntitiesCommand(page);
    EXPECT_EQ(tabs(), (QStringList{"BH Info", "Chem", "Grain", "Geo", "Moisture", "Job", "Site"}));
    EXPECT_EQ(active(), "Site");
    EXPECT_EQ(cells("Site"), (QStringList{"Name|Text", "Owner|site client"}));
    // Three rows are asked for here because Job now has the heading and two entities.
    EXPECT_EQ(cells("Job", 3), (QStringList{"Name|Text", "Client|job client", "Permit|P-17"}));
}

TEST_F(GroupCommands, RowsWithoutAnEntityAreNoMembers)
{
    // Rows the page made for new entries hold no entity: they are not offered
    // and do not stop the command.
    activate("Job");
    TBaseGrid *grid = nullptr;
    page.GetActiveGrid(grid);
    TStringGrid &job = grid->Grid();
    // Job has the heading in row 0 and Client in row 1. This adds two rows: row 2 gets a
    // placeholder name and row 3 stays empty.
    job.SetRowCount(4);
    job.SetCell(0, 2, PlaceholderName(2));
    QStringList offered;
    ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &groups = dynamic_cast<TdlgGroups &>(dialog);
        for (int i = 0; i < groups.lstSrc()->count(); ++i)
            offered << groups.lstSrc()->item(i)->text();
        groups.accept();
        return groups.result();
    });
    EditEntitiesCommand(page);
    EXPECT_EQ(offered, (QStringList{"Client"}));
    EXPECT_EQ(home.ui.messages(), QStringList());
    // Three rows are asked for and two come back, so the rebuilt page no longer has the rows
    // without an entity.
    EXPECT_EQ(cells("Job", 3), (QStringList{"Name|Text", "Client|job client"}));
}

}  // namespace
