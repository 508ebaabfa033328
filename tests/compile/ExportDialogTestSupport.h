#pragma once
// Shared pieces of the export dialog tests: the compiled sample log in a
// document, an output folder whose name holds a blank and a '#', scripted
// answers once the log is loaded, a dialog runner that sets the controls and presses OK, and an
// opener that records what would have been shown to the user.

#include "compile/LogDocument.h"
#include "compile/OutputViewer.h"
#include "resources/ui/DialogRunner.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "support/FakeDesktop.h"
#include "support/SampleProject.h"
#include "support/ScriptedUiServices.h"
#include "support/TestHome.h"
#include "support/StatusViewStandIn.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quendal8/");
        DNA().SetQdKeyWords(shipped + QStringLiteral("Quendal8.qdkey"));
        DNA().SetQdSymbols(shipped + QStringLiteral("hx_sym.Sym"));
        DNA().SetQdPatterns(shipped + QStringLiteral("Quendal8.HxPat"));
        // Separate pages at a scale that gives the sample several of them.
        DNA().PageStyle = psPaged;
        DNA().ScaleY = 2.0;
        DNA().Inches = true;
        project = std::make_unique<SampleProject>();
        document = std::make_unique<TLogDocument>(LogDocumentSettingsOf(DNA()));
        ASSERT_TRUE(document->LoadFromFile(project->filePath(QStringLiteral("MW-3.QDT8"))));
        pageCount = document->GetPageCount();
        // Questions from here on are the test's own.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        ASSERT_GE(pageCount, 2) << "the sample log should have several pages";
        outFolder = home.filePath(QStringLiteral("logs out #1"));
        ASSERT_TRUE(QDir().mkpath(outFolder));
        DNA().ProjectFolder = outFolder;
        DNA().ExportDpi = 20;  // small pictures: the tests look at sizes and names
        DNA().PdfDpi = 96;
        // A desktop with a program for every kind an export writes, whatever
        // this machine has installed.
        desktop.InstallViewer(QStringLiteral("viewer.desktop"), kShownKinds);
    }

    static inline const QStringList kShownKinds{QStringLiteral("application/pdf"), QStringLiteral("image/png"),
                                                QStringLiteral("image/bmp"),       QStringLiteral("image/jpeg"),
                                                QStringLiteral("image/tiff"),      QStringLiteral("text/html")};

    QString Out(const QString &name) const { return QDir(outFolder).filePath(name); }
    QStringList OutFiles() const { return QDir(outFolder).entryList(QDir::Files, QDir::Name); }

    // A runner for a dialog of type D: fill sets its controls, then OK is
    // pressed as a user would (validation included).
    template <class D>
    DialogRunner PressOk(std::function<void(D &)> fill)
    {
        return [fill](QDialog &dialog) {
            auto *form = dynamic_cast<D *>(&dialog);
            EXPECT_TRUE(form);
            if (!form)
                return int(QDialog::Rejected);
            fill(*form);
            dialog.accept();
            return dialog.result();
        };
    }

    TestHome home;
    FakeDesktop desktop;
    ScriptedUiServices *ui = nullptr;
    std::unique_ptr<SampleProject> project;
    std::unique_ptr<TLogDocument> document;
    int pageCount = 0;
    QString outFolder;
    QStringList opened;
    ScopedOutputOpener opener{[this](const QString &file) { opened.append(file); }};
};

// A status window whose user presses Cancel as soon as the gauge moves.
class CancellingStatusView : public TStatusViewStandIn {
public:
    void SetProgress(int percent) override
    {
        if (percent > 0 && !pressed) {
            pressed = true;
            CancelEveryRun();
        }
    }

    bool pressed = false;
};
