// A new log of data takes the place of the view its last log was shown in
// only as closing that view would: a log never saved is asked about, and
// kept beside the new one when the user cancels. Driven on the real main
// window with real pages.

#include "compile/LogDocument.h"
#include "compile/ui/LogView.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/ui/DataEditor.h"
#include "log/LVHeader.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

namespace {

class ReplacedLogViewTest : public ::testing::Test {
protected:
    ReplacedLogViewTest()
    {
        ScreenMetrics::setScreenPpi(96);
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        DNA().CreatePreviews = false;
        DNA().SeparateLogView = false;
        RegisterDataEditorPage();
        RegisterLogViewerPage();
        RegisterDesignWindowPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    ~ReplacedLogViewTest() override { window.reset(); }

    TDataEditorFrm &Open(const QString &name)
    {
        EXPECT_EQ(window->OpenAnyFile(project.filePath(name)), ftDat8) << name.toStdString();
        const std::vector<TDocumentPage *> editors = window->FindAllForms(pEditor);
        auto *editor = editors.empty() ? nullptr : dynamic_cast<TDataEditorFrm *>(editors.back());
        if (!editor)
            throw std::runtime_error("no editor in front");
        editor->AskLogSettings = [this](double &start, double &end, double, double, TLogDesignChoice &,
                                        TTimeDateFilter &, bool) {
            start = 0.5;
            end = 30.5;
            DNA().StartDepth = start;
            DNA().EndDepth = end;
            DNA().ScaleY = scale;
            return true;
        };
        return *editor;
    }

    std::vector<TLogViewerFrm *> Views() const
    {
        std::vector<TLogViewerFrm *> views;
        for (TDocumentPage *page : window->FindAllForms(pLogview))
            if (auto *view = dynamic_cast<TLogViewerFrm *>(page))
                views.push_back(view);
        return views;
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
    double scale = 4.15;
};

// Create a Log twice on one data file, the first log never saved: each
// answer to the question about it, and a first log that was saved.
TEST_F(ReplacedLogViewTest, CreateALogOverAnUnsavedViewAsksAsClosingItDoes)
{
    const QString saved = project.filePath(QStringLiteral("first.QDT8"));
    const struct {
        const char *answer;
        std::optional<ModalResult> reply;  // nullopt: nothing is asked
        bool firstSaved;                   // before the second log
        size_t views;                      // after the second log
    } cases[] = {
        {"Cancel", mrCancel, false, 2},
        {"Discard", mrNo, false, 1},
        {"Save", mrYes, false, 1},
        {"saved before", std::nullopt, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(saved);
        TDataEditorFrm &mw3 = Open(QStringLiteral("MW-3.ldat8"));
        scale = 4.15;
        mw3.CompileLogExecute();
        auto *first = dynamic_cast<TLogViewerFrm *>(mw3.LastLogView());
        ASSERT_NE(first, nullptr);
        if (c.firstSaved) {
            home.ui.reply(FileAnswer{true, saved, 1});
            first->SaveAsExecute();
            ASSERT_FALSE(first->Modified());
        }
        const size_t asked = home.ui.requests().size();
        if (c.reply) {
            home.ui.reply(*c.reply);
            if (*c.reply == mrYes)
                home.ui.reply(FileAnswer{true, saved, 1});
        }
        window->ShowForm(mw3);
        scale = 2;
        mw3.CompileLogExecute();
        EXPECT_EQ(home.ui.pendingReplies(), 0);
        if (c.reply) {
            EXPECT_TRUE(std::get<MessageRequest>(home.ui.requests()[asked]).text.contains(QStringLiteral("?")));
        } else {
            EXPECT_EQ(home.ui.requests().size(), asked);
        }
        const std::vector<TLogViewerFrm *> views = Views();
        ASSERT_EQ(views.size(), c.views);
        EXPECT_DOUBLE_EQ(views.back()->LogDocument().Header().YScale, 2);
        if (c.views == 2) {
            EXPECT_DOUBLE_EQ(views.front()->LogDocument().Header().YScale, 4.15);
        }
        // What the user saved is there whole.
        EXPECT_EQ(QFile::exists(saved), c.firstSaved || (c.reply && *c.reply == mrYes));
        window->CloseAll(pLogview, false);
        window->CloseAll(pEditor, false);
    }
}

}  // namespace
