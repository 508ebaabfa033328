#pragma once
// The log viewer page on a test's own home with scripted answers: a page
// shown offscreen at a fixed size, and the small three-page log of
// OutputTestSupport (or any log) loaded into it.

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/ui/LogView.h"

#include "compile/OutputTestSupport.h"

#include <QApplication>
#include <QFile>

class LogViewTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        DNA().ShowViewOptions = true;
        UseShippedLibraries();
    }

    // A page at 1280 x 800, shown and laid out.
    std::unique_ptr<TLogViewerFrm> MakeView()
    {
        auto view = std::make_unique<TLogViewerFrm>();
        view->resize(1280, 800);
        view->show();
        Settle();
        return view;
    }

    // A page showing the three-page log (with a collar of 100).
    std::unique_ptr<TLogViewerFrm> ViewOfLog(double baseDepth = 180.0)
    {
        auto view = MakeView();
        std::unique_ptr<TQDBaseList> log = outputtest::MakeLog(baseDepth);
        log->Header().Collar = 100.0;
        view->LoadFromList(log);
        Paint(*view);
        return view;
    }

    // Runs the paint of the view now.
    static void Paint(TLogViewerFrm &view)
    {
        Settle();
        view.PaintBox()->grab();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Compiles a shipped sample (its command file, name without ".txt")
    // with every output but the compiled log left out, answers the ".QDT8"
    // file, or an empty name when the sample did not compile.
    QString CompileSample(const QString &sample)
    {
        UseShippedLibraries();
        const QString folder = CopySamples(sample);
        QFile in(folder + u'/' + sample + QStringLiteral(".txt"));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QStringList kept;
        for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n'))
            if (!line.contains(u'=') || line.startsWith(QStringLiteral("SAVEFILE=")) ||
                !QStringList{QStringLiteral("PDF"), QStringLiteral("HTMLFILE"), QStringLiteral("PNG"),
                             QStringLiteral("BITMAP"), QStringLiteral("JPEG"), QStringLiteral("TIFF")}
                     .contains(line.section(u'=', 0, 0).trimmed(), Qt::CaseInsensitive))
                kept.append(line);
        const QString commandFile = folder + QStringLiteral("/compile.txt");
        QFile out(commandFile);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(kept.join(u'\n').toUtf8());
        out.close();
        // The run's notices go to its report, not to the scripted answers.
        installUiServices(std::make_unique<TBatchUiServices>());
        bool compiled = false;
        {
            TCommands commands(commandFile);
            compiled = commands.ParseBatchFile() && commands.ProcessCommands() && commands.errors.isEmpty();
        }
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        const QString log = folder + u'/' + sample + QStringLiteral(".QDT8");
        return compiled && QFile::exists(log) ? log : QString();
    }

    ScriptedUiServices *ui = nullptr;
};
