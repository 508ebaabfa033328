// One page per file, on every way a page saves under a new name: a save
// onto a file another page holds is refused with the page that holds it
// named, whatever the user answers, and the names the program proposes are
// never such files. Driven on the real main window and its real pages.

#include "compile/ui/LogView.h"
#include "data/QDDataModule.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/ui/DataEditor.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/FilePage.h"
#include "shell/QdDna.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <functional>

namespace {

QByteArray HashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SaveAsRoutesTest : public ::testing::Test {
protected:
    SaveAsRoutesTest()
    {
        ScreenMetrics::setScreenPpi(96);
        QFile::copy(SampleProject::SamplesFolder() + QStringLiteral("/Kestrel-1.ldat8"),
                    project.filePath(QStringLiteral("Kestrel-1.ldat8")));
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        DNA().CreatePreviews = false;
        DNA().SeparateLogView = false;
        RegisterDataEditorPage();
        RegisterDesignWindowPage();
        RegisterLogViewerPage();
    }
    ~SaveAsRoutesTest() override { window.reset(); }

    // The page the file opened in.
    TDocumentPage &Open(const QString &name)
    {
        const QString path = project.filePath(name);
        window->OpenAnyFile(path);
        TDocumentPage *page = PageOfFile(window->Pages(), path);
        if (!page)
            throw std::runtime_error("not opened: " + name.toStdString());
        return *page;
    }

    // A page of its own that saves under a new name when run.
    struct TSaver {
        TDocumentPage *Page;
        std::function<void()> SaveAs;
    };

    TSaver DataEditorOf(const QString &name)
    {
        auto &editor = dynamic_cast<TDataEditorFrm &>(Open(name));
        return {&editor, [&editor] { editor.FileSaveAsExecute(); }};
    }
    // An untitled page of imported data whose borehole is named like a file that is open.
    TSaver ImportedData(const QString &borehole)
    {
        TDataEditorPage *page = nullptr;
        window->OpenInNewEditor(
            [&](TDataEditorPage &made) {
                auto data = std::make_unique<TQDDataModule>();
                data->Name = borehole;
                made.LoadEditor(std::move(data));
                page = &made;
                return true;
            },
            false);
        auto *editor = dynamic_cast<TDataEditorFrm *>(page);
        if (!editor)
            throw std::runtime_error("no new editor");
        // Save of an untitled page asks for a name as Save As does.
        return {editor, [editor] { editor->FileSaveExecute(); }};
    }
    TSaver DesignOf(const QString &name)
    {
        auto &design = dynamic_cast<TLogDesignVertFrm &>(Open(name));
        return {&design, [&design] { design.File_SaveAs(); }};
    }
    // A log compiled from the data and not saved yet, shown beside the saved one.
    TSaver CompiledLogOf(const QString &dataName)
    {
        auto &editor = dynamic_cast<TDataEditorFrm &>(Open(dataName));
        editor.UpdateLogExecute();
        auto *viewer = dynamic_cast<TLogViewerFrm *>(editor.LastLogView());
        if (!viewer)
            throw std::runtime_error("no log compiled");
        return {viewer, [viewer] { viewer->SaveAsExecute(); }};
    }

    void NewWindow()
    {
        window.reset();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(SaveAsRoutesTest, ASaveOntoAFileAnotherPageHoldsIsRefusedAndNamesThatPage)
{
    const struct {
        const char *route;
        std::function<TSaver()> saver;
        const char *heldFile;        // open in another page
        const char *proposedBefore;  // what the chooser proposes
    } cases[] = {
        {"data editor Save As", [this] { return DataEditorOf(QStringLiteral("MW-3.ldat8")); }, "Kestrel-1.ldat8",
         "MW-3.ldat8"},
        {"Save of imported data", [this] { return ImportedData(QStringLiteral("Kestrel-1")); }, "Kestrel-1.ldat8",
         "Kestrel-1 (2).ldat8"},
        {"design Save As", [this] { return DesignOf(QStringLiteral("Lithology1.LDFX8")); }, "Kestrel-1.ldat8",
         "Lithology1.LDFX8"},
        {"compiled log Save As", [this] { return CompiledLogOf(QStringLiteral("MW-3.ldat8")); }, "MW-3.QDT8",
         "MW-3 (2).QDT8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        NewWindow();
        const QString held = project.filePath(QString::fromLatin1(c.heldFile));
        TDocumentPage &holder = Open(QString::fromLatin1(c.heldFile));
        const TSaver saver = c.saver();
        ASSERT_NE(saver.Page, &holder);
        const QByteArray before = HashOf(held);
        const QString caption = holder.Caption();
        const size_t asked = home.ui.requests().size();
        home.ui.reply(FileAnswer{true, held, 1}).reply(mrOk);
        saver.SaveAs();
        ASSERT_EQ(home.ui.requests().size(), asked + 2);
        const auto &chooser = std::get<FileRequest>(home.ui.requests()[asked]);
        EXPECT_EQ(chooser.fileName, QString::fromLatin1(c.proposedBefore));
        const auto &refusal = std::get<MessageRequest>(home.ui.requests()[asked + 1]);
        EXPECT_TRUE(refusal.text.contains(caption)) << refusal.text.toStdString();
        EXPECT_TRUE(refusal.text.contains(QString::fromLatin1(c.heldFile))) << refusal.text.toStdString();
        EXPECT_EQ(HashOf(held), before);
        EXPECT_EQ(PageOfFile(window->Pages(), held), &holder);
        EXPECT_NE(PageOfFile(window->Pages(), held), saver.Page);
        window->CloseAll(pLogview, false);
        window->CloseAll(pEditor, false);
    }
    EXPECT_EQ(home.ui.pendingReplies(), 0);
}

}  // namespace
