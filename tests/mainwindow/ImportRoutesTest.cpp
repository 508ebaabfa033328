// One page per file on every route that makes a page for data it imports:
// the same borehole imported twice never gives two pages that save to one
// file (or one borehole), and saving both asks the user nothing about
// another program's changes. Driven on the real main window and its pages.

#include "ags/ui/AgsUnit1.h"
#include "compile/ui/LogView.h"
#include "data/QDDataModule.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/BoreholeDatabase.h"
#include "editor/ui/DataEditor.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/FilePage.h"
#include "shell/QdDna.h"
#include "support/SampleProject.h"
#include "support/ScriptedUiServices.h"
#include "support/ShippedLibraries.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <map>
#include <set>

namespace {

// A user who takes every name the program proposes and answers every other
// question with Cancel; the questions are kept.
class ProposalTaker final : public ScriptedUiServices {
public:
    FileAnswer chooseFile(const FileRequest &request) override
    {
        QString name = request.fileName;
        if (!request.defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += (request.defaultExt.startsWith(u'.') ? QString() : QStringLiteral(".")) + request.defaultExt;
        return {true, QDir(request.initialDir).filePath(name), request.filterIndex};
    }
    MessageAnswer ask(const MessageRequest &request) override
    {
        questions << request.text;
        MessageAnswer answer;
        answer.result = mrCancel;
        return answer;
    }
    QStringList questions;
};

// A project database that holds every borehole asked for and keeps what is written.
class MemoryDatabase final : public TBoreholeDatabase {
public:
    bool HoldsDatabase(const QString &) const override { return true; }
    std::unique_ptr<TQDDataModule> ReadBorehole(const QString &, const QString &name) override
    {
        auto data = std::make_unique<TQDDataModule>();
        data->Name = name;
        return data;
    }
    bool WriteBorehole(const QString &, QString &name, TQDDataModule &) override
    {
        ++writes[name];
        return true;
    }
    std::map<QString, int> writes;
};

class ImportRoutesTest : public ::testing::Test {
protected:
    ImportRoutesTest()
    {
        ScreenMetrics::setScreenPpi(96);
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        DNA().CreatePreviews = false;
        RegisterDataEditorPage();
        RegisterDesignWindowPage();
        RegisterLogViewerPage();
    }
    ~ImportRoutesTest() override { window.reset(); }

    void NewWindow()
    {
        window.reset();
        window = std::make_unique<TQd8MainFrm>();
        // The window installs the project's own database; the pages must reach this one instead.
        auto owned = std::make_unique<MemoryDatabase>();
        database = owned.get();
        InstallBoreholeDatabase(std::move(owned));
        window->FormShow({});
        window->show();
        window->CloseAll(pEditor, false);
    }

    std::vector<TDataEditorFrm *> Editors() const
    {
        std::vector<TDataEditorFrm *> editors;
        for (TDocumentPage *page : window->FindAllForms(pEditor))
            if (auto *editor = dynamic_cast<TDataEditorFrm *>(page))
                editors.push_back(editor);
        return editors;
    }

    static std::unique_ptr<TQDDataModule> Borehole(const QString &name)
    {
        auto data = std::make_unique<TQDDataModule>();
        data->Name = name;
        return data;
    }

    TestHome home;
    ProposalTaker &ui = static_cast<ProposalTaker &>(installUiServices(std::make_unique<ProposalTaker>()));
    ShippedLibraries libraries;
    SampleProject project;
    MemoryDatabase *database = nullptr;
    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(ImportRoutesTest, TheSameBoreholeTwiceKeepsOnePagePerFile)
{
    const struct {
        const char *route;
        std::function<void()> import;
        size_t pages;     // the pages the two imports leave
        bool fileBefore;  // the project folder holds the borehole's file already
    } cases[] = {
        {"AGS",
         [this] {
             std::vector<std::unique_ptr<TQDDataModule>> boreholes;
             boreholes.push_back(Borehole(QStringLiteral("GB-15")));
             OpenAgsBoreholes(*window, std::move(boreholes), QString());
         },
         2, false},
        {"AGS of a borehole saved before",
         [this] {
             std::vector<std::unique_ptr<TQDDataModule>> boreholes;
             boreholes.push_back(Borehole(QStringLiteral("GB-15")));
             OpenAgsBoreholes(*window, std::move(boreholes), QString());
         },
         2, true},
        {"project database", [this] { window->OpenBorehole(QStringLiteral("GB-15")); }, 1, false},
        {"Excel (a borehole's bare name)",
         [this] {
             window->OpenInNewEditor(
                 [](TDataEditorPage &page) {
                     page.LoadEditor(Borehole(QStringLiteral("GB-15")));
                     dynamic_cast<TDataEditorFrm &>(page).SetDataSource(QStringLiteral("GB-15"));
                     return true;
                 },
                 false);
         },
         2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        NewWindow();
        for (const char *name : {"GB-15.ldat8", "GB-15 (2).ldat8", "GB-15 (3).ldat8"})
            QFile::remove(project.filePath(QLatin1String(name)));
        if (c.fileBefore)
            QFile::copy(project.filePath(QStringLiteral("MW-3.ldat8")),
                        project.filePath(QStringLiteral("GB-15.ldat8")));
        const QByteArray kept = [&] {
            QFile file(project.filePath(QStringLiteral("GB-15.ldat8")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        c.import();
        c.import();
        const std::vector<TDataEditorFrm *> pages = Editors();
        ASSERT_EQ(pages.size(), c.pages);
        ui.questions.clear();
        database->writes.clear();
        // Each page saved twice, in turn: nothing is asked, and each writes its own file.
        for (int round = 0; round < 2; ++round)
            for (TDataEditorFrm *page : pages) {
                page->SetModified(true);
                page->FileSaveExecute();
            }
        EXPECT_TRUE(ui.questions.isEmpty()) << ui.questions.join(u'\n').toStdString();
        std::set<QString> held;
        for (TDataEditorFrm *page : pages) {
            EXPECT_FALSE(page->Modified());
            const QString file = page->FileName();
            if (!file.isEmpty()) {
                EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
                EXPECT_EQ(PageOfFile(window->Pages(), file), page) << file.toStdString();
                held.insert(QFileInfo(file).canonicalFilePath());
            }
        }
        EXPECT_EQ(held.size(), c.pages == 1 ? 0 : c.pages);
        for (const auto &[borehole, writes] : database->writes)
            EXPECT_EQ(writes, 2) << borehole.toStdString();
        // A file that was there before the imports is theirs to keep.
        if (!kept.isEmpty()) {
            QFile file(project.filePath(QStringLiteral("GB-15.ldat8")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), kept);
        }
        window->CloseAll(pEditor, false);
    }
}

}  // namespace
