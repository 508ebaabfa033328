// The commands that make a log again (Create a Log, Update Current Log,
// Compile Selected) find the view they showed last by that view's own
// identity: a view closed and a new one made in its memory is another view.
// Generated sequences of opens, closes and compiles of two files on the real
// main window; after every step each view shows its own file's log, and a
// question about an unsaved log names the file being compiled.

#include "compile/LogDocument.h"
#include "compile/ui/LogSettingFrm.h"
#include "compile/ui/LogView.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/ui/DataEditor.h"
#include "log/LVHeader.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "support/AnswerModal.h"
#include "support/CompileSelected.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>

#include <array>
#include <map>
#include <random>

namespace {

// Answers every question No (discard the earlier log, keep the design), and
// keeps what was asked.
class AnswersNo : public ScriptedUiServices {
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        if (pendingReplies() > 0)
            return ScriptedUiServices::ask(request);
        texts << request.text;
        return MessageAnswer{mrNo};
    }
    QStringList texts;
};

enum class TStep { OpenEditor, CloseEditor, CloseView, CreateLog, UpdateLog, CompileSelected };
constexpr std::array kSteps = {TStep::OpenEditor, TStep::CloseEditor, TStep::CloseView,
                               TStep::CreateLog,  TStep::UpdateLog,   TStep::CompileSelected};
const char *StepName(TStep step)
{
    constexpr std::array names = {"open", "close editor", "close view", "Create a Log", "Alt+L", "Compile Selected"};
    return names[size_t(step)];
}

const std::array<QString, 2> kFiles = {QStringLiteral("MW-3.ldat8"), QStringLiteral("Kestrel-1.ldat8")};

class LogViewIdentityTest : public ::testing::Test {
protected:
    LogViewIdentityTest()
    {
        ScreenMetrics::setScreenPpi(96);
        QFile::copy(SampleProject::SamplesFolder() + QStringLiteral("/Kestrel-1.ldat8"),
                    project.filePath(QStringLiteral("Kestrel-1.ldat8")));
        ui = &static_cast<AnswersNo &>(installUiServices(std::make_unique<AnswersNo>()));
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
        window->UpdateProjectMngr(project.path());
    }
    ~LogViewIdentityTest() override { window.reset(); }

    TDataEditorFrm *EditorOf(const QString &file) const
    {
        for (TDocumentPage *page : window->FindAllForms(pEditor))
            if (auto *editor = dynamic_cast<TDataEditorFrm *>(page); editor && editor->GetFilename().endsWith(file))
                return editor;
        return nullptr;
    }

    TDataEditorFrm &OpenEditor(const QString &file)
    {
        // The user brings the file's page forward first: its keys act on the page shown.
        if (TDataEditorFrm *open = EditorOf(file)) {
            window->ShowForm(*open);
            return *open;
        }
        window->OpenAnyFile(project.filePath(file));
        TDataEditorFrm *editor = EditorOf(file);
        if (!editor)
            throw std::runtime_error("no editor of " + file.toStdString());
        editor->AskLogSettings = [](double &, double &, double, double, TLogDesignChoice &, TTimeDateFilter &, bool) {
            return true;
        };
        window->ShowForm(*editor);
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

    // Pages closed go at once, so that a page made next may take their memory.
    static void LetClosedPagesGo()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    void CompileSelected(const QString &file)
    {
        QTreeWidget *tree = window->ProjectTree();
        tree->clearSelection();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == file)
                (*it)->setSelected(true);
        AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.ProcessClick(); });
        CompileSelectedToTheEnd(*window);
    }

    // What the views should be: each view's file, by the view's identity, and
    // which view each command showed last for each file.
    struct TModel {
        std::map<TPageId, QString> Views;
        std::map<QString, TPageId> EditorLast;  // forgotten with the editor
        std::map<QString, TPageId> SelectedLast;
    };

    // The new view among the views, and that it is the only one not in the model.
    TPageId NewView(const TModel &model) const
    {
        TPageId made = 0;
        for (TLogViewerFrm *view : Views())
            if (!model.Views.count(view->PageId())) {
                EXPECT_EQ(made, 0u) << "more than one new view";
                made = view->PageId();
            }
        return made;
    }

    // Replaces the earlier view (closed after the unsaved-log question, answered No).
    static void Replace(TModel &model, TPageId earlier, TPageId made)
    {
        if (earlier != made)
            model.Views.erase(earlier);
    }

    void Apply(TModel &model, TStep step, const QString &file, size_t pick)
    {
        switch (step) {
        case TStep::OpenEditor:
            OpenEditor(file);
            break;
        case TStep::CloseEditor:
            if (TDataEditorFrm *editor = EditorOf(file)) {
                window->RemoveEditor(*editor);
                model.EditorLast.erase(file);
            }
            break;
        case TStep::CloseView: {
            const std::vector<TLogViewerFrm *> views = Views();
            if (views.empty())
                break;
            TLogViewerFrm *view = views[pick % views.size()];
            model.Views.erase(view->PageId());
            window->RemoveLogView(*view);
            break;
        }
        case TStep::CreateLog: {
            OpenEditor(file).CompileLogExecute();
            const TPageId made = NewView(model);
            EXPECT_NE(made, 0u) << "no log shown";
            if (model.EditorLast.count(file))
                Replace(model, model.EditorLast[file], made);
            model.Views[made] = file;
            model.EditorLast[file] = made;
            break;
        }
        case TStep::UpdateLog: {
            OpenEditor(file).UpdateLogExecute();
            const TPageId made = NewView(model);
            if (made != 0) {
                model.Views[made] = file;
                model.EditorLast[file] = made;
            }
            break;
        }
        case TStep::CompileSelected: {
            CompileSelected(file);
            const TPageId made = NewView(model);
            if (model.SelectedLast.count(file))
                Replace(model, model.SelectedLast[file], made);
            model.Views[made] = file;
            model.SelectedLast[file] = made;
            break;
        }
        }
        LetClosedPagesGo();
        // The models' last views that were closed are nobody's.
        for (auto *lasts : {&model.EditorLast, &model.SelectedLast})
            std::erase_if(*lasts, [&](const auto &entry) { return !model.Views.count(entry.second); });
    }

    void ExpectViewsAsModelled(const TModel &model) const
    {
        const std::vector<TLogViewerFrm *> views = Views();
        EXPECT_EQ(views.size(), model.Views.size());
        for (TLogViewerFrm *view : views) {
            const auto modelled = model.Views.find(view->PageId());
            ASSERT_NE(modelled, model.Views.end()) << view->Caption().toStdString();
            const QString shown = QFileInfo(view->LogDocument().Header().DataSource).completeBaseName();
            EXPECT_EQ(shown, QFileInfo(modelled->second).completeBaseName()) << view->Caption().toStdString();
        }
    }

    ScriptedHome home;
    AnswersNo *ui = nullptr;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
};

// Compile Selected on one file again and again, each earlier log discarded:
// one view of the file stays, as with Create a Log.
TEST_F(LogViewIdentityTest, CompileSelectedAgainLeavesOneViewPerFile)
{
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        CompileSelected(kFiles[0]);
        LetClosedPagesGo();
        ASSERT_EQ(Views().size(), 1u);
    }
}

// The route users took: a file's log view closed, another file's log made
// (its view may be made where the closed one was), then the first file's
// log updated or made again; seven times over.
TEST_F(LogViewIdentityTest, AClosedViewsPlaceTakenByAnotherFilesViewIsNotTheFirstFilesView)
{
    const QString &mw3 = kFiles[0];
    const QString &kestrel = kFiles[1];
    TModel model;
    for (int cycle = 0; cycle < 7; ++cycle) {
        for (const TStep last : {TStep::UpdateLog, TStep::CreateLog}) {
            SCOPED_TRACE(std::to_string(cycle) + (last == TStep::UpdateLog ? ", Alt+L" : ", Create a Log"));
            Apply(model, TStep::CreateLog, kestrel, 0);
            const std::vector<TLogViewerFrm *> views = Views();
            for (size_t i = 0; i < views.size(); ++i)
                if (model.Views[views[i]->PageId()] == kestrel)
                    Apply(model, TStep::CloseView, kestrel, i);
            Apply(model, TStep::CreateLog, mw3, 0);
            ui->texts.clear();
            Apply(model, last, kestrel, 0);
            ExpectViewsAsModelled(model);
            for (const QString &text : ui->texts) {
                EXPECT_FALSE(text.contains(mw3)) << text.toStdString();
            }
            if (HasFailure())
                return;
        }
    }
}

TEST_F(LogViewIdentityTest, EveryViewShowsItsOwnFilesLogAfterEveryStep)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        TModel model;
        std::string done;
        for (int i = 0; i < 12; ++i) {
            const TStep step = kSteps[random() % kSteps.size()];
            const QString file = kFiles[random() % kFiles.size()];
            const size_t pick = random();
            done += std::string(StepName(step)) + " " + file.toStdString() + "; ";
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + done);
            ui->texts.clear();
            Apply(model, step, file, pick);
            ExpectViewsAsModelled(model);
            // A question about a log not saved is about the file compiled.
            for (const QString &text : ui->texts) {
                if (text.contains(QStringLiteral("has not been saved"))) {
                    EXPECT_TRUE(text.contains(file)) << text.toStdString();
                }
            }
            if (HasFailure())
                return;
        }
        window->CloseAll(pLogview, false);
        window->CloseAll(pEditor, false);
        LetClosedPagesGo();
    }
}

}  // namespace
