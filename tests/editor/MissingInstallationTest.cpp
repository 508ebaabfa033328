#include "data/QDDataModule.h"
#include "editor/BoreholeDatabase.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/DataEditorReach.h"
#include "platform/MissingInstallation.h"
#include "resources/ProjectDatabaseProbe.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Collects the reports of missing installations while it lives, instead of
// failing the test.
class ReportsOfMissing {
public:
    ReportsOfMissing()
        : m_previous(SetMissingInstallationHandler([this](const QString &lacking) { Reports << lacking; }))
    {
    }
    ~ReportsOfMissing() { SetMissingInstallationHandler(m_previous); }
    ReportsOfMissing(const ReportsOfMissing &) = delete;
    ReportsOfMissing &operator=(const ReportsOfMissing &) = delete;

    QStringList Reports;

private:
    TMissingInstallationHandler m_previous;
};

struct TNoDatabase final : TBoreholeDatabase {
    bool HoldsDatabase(const QString &) const override { return false; }
    std::unique_ptr<TQDDataModule> ReadBorehole(const QString &, const QString &) override { return nullptr; }
    bool WriteBorehole(const QString &, QString &, TQDDataModule &) override { return false; }
};

struct TNoProbe final : TProjectDatabaseProbe {
    std::optional<TProjectDatabaseFacts> Probe(const QString &) const override { return std::nullopt; }
};

struct TNoCommands final : TDataEditorReach {
    void ImportAgs(TDataEditorFrm &) override {}
    void ImportTable(TDataEditorFrm &, const QString &) override {}
    void ImportLas(TDataEditorFrm &) override {}
    void ImportExcelWorkbook(TDataEditorFrm &) override {}
    void ExportExcel(TDataEditorFrm &) override {}
    void ExportLas(TDataEditorFrm &) override {}
    TDocumentPage *CompileLog(TDataEditorFrm &) override { return nullptr; }
    void UpdateLog(TDataEditorFrm &, TDocumentPage &) override {}
    void CompileAllLogs(TDataEditorFrm &) override {}
    void BatchCompile(TDataEditorFrm &) override {}
};

// Every interface the main window installs for the folders below it: asked
// for with nothing installed it is reported, naming what is lacking; once
// installed it is answered without a word.
TEST(MissingInstallation, EachInterfaceAskedForUninstalledIsReported)
{
    struct Case {
        const char *lacking;
        std::function<bool()> answered;  // asks for it; true when something is installed
        std::function<void()> install;
    };
    const Case cases[] = {
        {"the data editor's imports, exports, compiles and batch", [] { return InstalledDataEditorReach() != nullptr; },
         [] { InstallDataEditorReach(std::make_unique<TNoCommands>()); }},
        {"reading and writing boreholes of a project database", [] { return InstalledBoreholeDatabase() != nullptr; },
         [] { InstallBoreholeDatabase(std::make_unique<TNoDatabase>()); }},
        {"reading keywords from a project database", [] { return InstalledProjectDatabaseProbe() != nullptr; },
         [] { InstallProjectDatabaseProbe(std::make_unique<TNoProbe>()); }},
    };
    for (const Case &c : cases) {
        ScriptedHome home;
        ReportsOfMissing missing;
        EXPECT_FALSE(c.answered()) << c.lacking;
        EXPECT_EQ(missing.Reports, QStringList{QString::fromUtf8(c.lacking)});
        missing.Reports.clear();
        c.install();
        EXPECT_TRUE(c.answered()) << c.lacking;
        EXPECT_TRUE(missing.Reports.isEmpty()) << c.lacking;
    }
}

// Whether a folder holds a database has its answer without one installed: a
// run without the main window finds none, and that is no fault.
TEST(MissingInstallation, AskingWhetherADatabaseIsInstalledIsNoFault)
{
    ScriptedHome home;
    ReportsOfMissing missing;
    EXPECT_FALSE(BoreholeDatabaseInstalled());
    InstallBoreholeDatabase(std::make_unique<TNoDatabase>());
    EXPECT_TRUE(BoreholeDatabaseInstalled());
    EXPECT_TRUE(missing.Reports.isEmpty());
}

// A data editor page built alone runs none of the commands that the main
// window provides, and says for each that it lacks them.
TEST(MissingInstallation, AnEditorPageBuiltAloneSaysWhatItLacks)
{
    ScriptedHome home;
    ReportsOfMissing missing;
    TDataEditorFrm page;
    const std::function<void()> commands[] = {
        [&] { page.ImportAgsExecute(); },           [&] { page.ImportLasExecute(); },
        [&] { page.ImportExcelWorkbookExecute(); }, [&] { page.ExportExcelExecute(); },
        [&] { page.ExportLasExecute(); },           [&] { page.CompileAllLogsExecute(); },
        [&] { page.BatchCompileExecute(); },
    };
    for (const auto &command : commands) {
        missing.Reports.clear();
        command();
        EXPECT_EQ(missing.Reports,
                  QStringList{QStringLiteral("the data editor's imports, exports, compiles and batch")});
    }
}

}  // namespace
