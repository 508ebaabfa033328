// Update Current Log on the real main window: a log is made again with the
// depths, scale and design it was made with, whatever log of other data was
// made since; a log no question was asked for starts from its data's own
// depths and a scale that fits them.

#include "compile/LogDocument.h"
#include "compile/LogSettingValues.h"
#include "compile/ui/LogView.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "editor/ui/DataEditor.h"
#include "log/LVHeader.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

namespace {

// What the log settings question answers: the depths and the scale.
struct TAnswer {
    double Start;
    double End;
    double Scale;
};

class UpdateCurrentLogTest : public ::testing::Test {
protected:
    UpdateCurrentLogTest()
    {
        ScreenMetrics::setScreenPpi(96);
        QFile::copy(SampleProject::SamplesFolder() + QStringLiteral("/Kestrel-1.ldat8"),
                    project.filePath(QStringLiteral("Kestrel-1.ldat8")));
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        DNA().CreatePreviews = false;
        DNA().SeparateLogView = false;
        RegisterDataEditorPage();
        RegisterLogViewerPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    ~UpdateCurrentLogTest() override { window.reset(); }

    TDataEditorFrm &Open(const QString &name)
    {
        EXPECT_EQ(window->OpenAnyFile(project.filePath(name)), ftDat8) << name.toStdString();
        const std::vector<TDocumentPage *> editors = window->FindAllForms(pEditor);
        auto *editor = editors.empty() ? nullptr : dynamic_cast<TDataEditorFrm *>(editors.back());
        if (!editor)
            throw std::runtime_error("no editor in front");
        // The settings dialog stores what the user processed, as the dialog does.
        editor->AskLogSettings = [this](double &start, double &end, double, double, TLogDesignChoice &,
                                        TTimeDateFilter &, bool) {
            start = answer.Start;
            end = answer.End;
            DNA().StartDepth = start;
            DNA().EndDepth = end;
            DNA().ScaleY = answer.Scale;
            return true;
        };
        return *editor;
    }

    // The header of the log the editor's last compile filled.
    static const TLVHeader &ShownLog(TDataEditorFrm &editor)
    {
        auto *viewer = dynamic_cast<TLogViewerFrm *>(editor.LastLogView());
        if (!viewer)
            throw std::runtime_error("no viewer of the editor");
        return viewer->LogDocument().Header();
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
    TAnswer answer{};
};

// Each row: what happens between the first log of MW-3 and its update.
TEST_F(UpdateCurrentLogTest, AnUpdateKeepsTheLogsOwnDepthsAndScale)
{
    const struct {
        const char *name;
        bool compileOtherData;
        bool closeViewer;
    } cases[] = {
        {"update at once", false, false},
        {"a log of other data made since", true, false},
        {"other data, then the viewer closed", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDataEditorFrm &mw3 = Open(QStringLiteral("MW-3.ldat8"));
        answer = {0.5, 30.5, 5};
        mw3.CompileLogExecute();
        ASSERT_NE(mw3.LastLogView(), nullptr);
        if (c.compileOtherData) {
            TDataEditorFrm &kestrel = Open(QStringLiteral("Kestrel-1.ldat8"));
            answer = {400, 1800, 194.5};
            home.ui.reply(mrNo);  // the design finds no data there: kept all the same
            kestrel.CompileLogExecute();
            EXPECT_DOUBLE_EQ(ShownLog(kestrel).TopDepth, 400);
        }
        if (c.closeViewer)
            window->CloseAll(pLogview, false);
        window->ShowForm(mw3);
        mw3.UpdateLogExecute();
        const TLVHeader &log = ShownLog(mw3);
        EXPECT_DOUBLE_EQ(log.TopDepth, 0.5);
        EXPECT_DOUBLE_EQ(log.BaseDepth, 30.5);
        EXPECT_DOUBLE_EQ(log.YScale, 5);
        window->CloseAll(pLogview, false);
        window->CloseAll(pEditor, false);
    }
}

// A log that no question was asked for (Alt+L before any Ctrl+L) spans its
// data and takes the remembered scale only when that was chosen for data of
// a like length.
TEST_F(UpdateCurrentLogTest, AFirstUpdateSpansItsDataAtAScaleThatFitsIt)
{
    TDNA &dna = DNA();
    const struct {
        const char *name;
        double rememberedSpan;
        bool keptScale;
    } cases[] = {
        {"scale chosen for a 1400 m well", 1400, false},
        {"scale chosen for data of a like length", 40, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dna.ScaleY = 194.5;
        dna.StartDepth = 400;
        dna.EndDepth = 1800;
        dna.QdINI->WriteString(QStringLiteral("COMPILE"), QStringLiteral("SCALE_DESIGN"), dna.DesignFile);
        RememberScaleSpan(dna, c.rememberedSpan);
        TDataEditorFrm &mw3 = Open(QStringLiteral("MW-3.ldat8"));
        const TQDDataModule &data = *mw3.Doc().QdData();
        const TDepthRange own = NewLogDepths(data.TopDepth, data.BaseDepth, data.MinDepth(), data.MaxDepth());
        mw3.UpdateLogExecute();
        const TLVHeader &log = ShownLog(mw3);
        EXPECT_DOUBLE_EQ(log.TopDepth, own.Start);
        EXPECT_DOUBLE_EQ(log.BaseDepth, own.End);
        if (c.keptScale) {
            EXPECT_DOUBLE_EQ(log.YScale, 194.5);
        } else {
            // The data fills one page's body: at least a few inches of it,
            // never more than the page.
            const double bodyInches = (own.End - own.Start) / log.YScale;
            EXPECT_GT(bodyInches, 2.0) << log.YScale;
            EXPECT_LE(bodyInches, dna.PageHeight / 1000.0) << log.YScale;
        }
        window->CloseAll(pLogview, false);
        window->CloseAll(pEditor, false);
    }
}

}  // namespace
