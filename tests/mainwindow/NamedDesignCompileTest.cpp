// The log settings dialog names the design a log is compiled with. On every
// road to a compile (Create a Log, Compile All Logs, Compile Selected), with
// the design window showing another design, the log is made with the design
// the dialog names, and the question about a design whose columns find no
// data names that design and counts its own columns. Driven on the real main
// window, with the real dialog, design window and viewer pages.

#include "compile/DataCompile.h"
#include "compile/DesignDataCheck.h"
#include "compile/LogDocument.h"
#include "compile/ui/LogSettingFrm.h"
#include "compile/ui/LogView.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/ui/DataEditor.h"
#include "log/QDBaseList.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/ui/DialogEdits.h"
#include "shell/QdDna.h"
#include "support/CompileAllLogs.h"
#include "support/CompileSelected.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

class NamedDesignCompileTest : public ::testing::Test {
public:
    NamedDesignCompileTest()
    {
        ScreenMetrics::setScreenPpi(96);
        for (const char *name : {"Kestrel-1.ldat8", "DeepWell1.LDFX8"})
            QFile::copy(SampleProject::SamplesFolder() + u'/' + QLatin1String(name),
                        project.filePath(QLatin1String(name)));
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
        // The design window shows Lithology1 throughout.
        window->OpenAnyFile(project.filePath(QStringLiteral("Lithology1.LDFX8")));
    }
    ~NamedDesignCompileTest() override { window.reset(); }

    TDataEditorFrm &Open(const QString &name)
    {
        EXPECT_EQ(window->OpenAnyFile(project.filePath(name)), ftDat8) << name.toStdString();
        const std::vector<TDocumentPage *> editors = window->FindAllForms(pEditor);
        auto *editor = editors.empty() ? nullptr : dynamic_cast<TDataEditorFrm *>(editors.back());
        if (!editor)
            throw std::runtime_error("no editor in front");
        return *editor;
    }

    void Select(const QString &name)
    {
        window->UpdateProjectMngr(project.path());
        QTreeWidget *tree = window->ProjectTree();
        tree->clearSelection();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == name)
                (*it)->setSelected(true);
    }

    // The objects a compile of the data with the design makes.
    int CompiledObjects(const QString &dataName, const QString &designName) const
    {
        std::unique_ptr<TQDDataModule> data;
        TldBaseList design(true);
        if (!LoadDataFile(project.filePath(dataName), data) || !data ||
            !design.LoadFromXMLFile(project.filePath(designName)))
            return -1;
        TQDCompiler compiler(*data, design, LogCompileSettingsOf(DNA()), project.filePath(dataName), nullptr);
        if (!compiler.Process())
            return -1;
        return compiler.TakeLog()->Count();
    }

    // The question a design whose columns find no data in the file asks, as
    // the road names the file; empty when its columns find data.
    QString NoDataQuestion(const QString &dataName, const QString &designName, const QString &where) const
    {
        std::unique_ptr<TQDDataModule> data;
        TldBaseList design(true);
        if (!LoadDataFile(project.filePath(dataName), data) || !data ||
            !design.LoadFromXMLFile(project.filePath(designName)))
            return QStringLiteral("unreadable");
        return DesignFindsNoDataWarning(*data, design, project.filePath(designName), where);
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
};

TEST_F(NamedDesignCompileTest, TheLogIsCompiledWithTheDesignTheDialogNames)
{
    const QString deep = QStringLiteral("DeepWell1.LDFX8");
    const struct {
        const char *road;
        bool namesTheFile;  // the question names the file (else "this file")
        std::function<void(NamedDesignCompileTest &, const QString &data)> compile;
    } roads[] = {
        {"Create a Log", false,
         [](NamedDesignCompileTest &t, const QString &data) { t.Open(data).CompileLogExecute(); }},
        {"Compile All Logs", true,
         [](NamedDesignCompileTest &t, const QString &data) {
             TDataEditorFrm &editor = t.Open(data);
             CompileAllLogsToTheEnd([&] { editor.CompileAllLogsExecute(); });
         }},
        {"Compile Selected", true,
         [](NamedDesignCompileTest &t, const QString &data) {
             t.Select(data);
             CompileSelectedToTheEnd(*t.window);
         }},
    };
    // Two files, so that the two designs differ in what they find in each.
    for (const auto &road : roads) {
        for (const QString &data : {QStringLiteral("Kestrel-1.ldat8"), QStringLiteral("MW-3.ldat8")}) {
            SCOPED_TRACE(std::string(road.road) + " on " + data.toStdString());
            // The last log was made with DeepWell1: the dialog opens on it.
            DNA().DesignFile = project.filePath(deep);
            const QString question = NoDataQuestion(data, deep, road.namesTheFile ? data : QString());
            if (!question.isEmpty())
                home.ui.reply(mrNo);  // keep the design all the same
            const qsizetype before = home.ui.messages().size();
            int asked = 0;
            QTimer answer;
            answer.setInterval(10);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto *dialog = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                ++asked;
                EXPECT_EQ(dialog->LdfxEd->text(), project.filePath(deep));
                dialog->ProcessClick();
            });
            answer.start();
            road.compile(*this, data);
            answer.stop();

            EXPECT_EQ(asked, 1);
            EXPECT_EQ(home.ui.pendingReplies(), 0);
            QStringList told = home.ui.messages().mid(before);
            told.removeIf([](const QString &text) { return !text.startsWith(QStringLiteral("No column")); });
            if (question.isEmpty()) {
                EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
            } else {
                ASSERT_EQ(told.size(), 1);
                EXPECT_TRUE(told.first().startsWith(question + QStringLiteral("\rChoose another design?")))
                    << told.first().toStdString();
            }
            const std::vector<TLogViewerFrm *> views = Views();
            ASSERT_EQ(views.size(), 1u);
            EXPECT_EQ(views.front()->LogDocument().Log().Count(), CompiledObjects(data, deep));
            EXPECT_NE(CompiledObjects(data, deep), CompiledObjects(data, QStringLiteral("Lithology1.LDFX8")));
            window->CloseAll(pLogview, false);
            window->CloseAll(pEditor, false);
        }
    }
}

}  // namespace
