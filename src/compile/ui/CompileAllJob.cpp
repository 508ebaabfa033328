#include "compile/ui/CompileAllJob.h"

#include "compile/CompileAll.h"
#include "compile/DesignDataCheck.h"
#include "compile/LogReceiver.h"
#include "compile/LogSettingValues.h"
#include "compile/SharedStateForWorkers.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/DateFilter.h"
#include "shell/HXFiles_OS.h"
#include "shell/QdDna.h"
#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozFrm.h"

#include <exception>

namespace {

TCompileAllJob *g_running = nullptr;

// Lists the documents that gave no log in the project folder's error file,
// shows it and tells how many there were.
void ReportCompileFailures(const QStringList &failed)
{
    const QString errorFile = CompileErrorsFile(DNA().ProjectFolder);
    try {
        WriteCompileErrors(errorFile, failed);
        ShellOpenEx(errorFile, false);
    } catch (const std::exception &error) {
        ZardozError(QString::fromUtf8(error.what()), 0);
    }
    ZardozError(Format(QStringLiteral("Failed to compile %d logs."), {int(failed.size())}), 0);
}

}  // namespace

TCompileAllJob::TCompileAllJob(std::vector<TTaken> taken, QStringList failed, TChoices choices, TCompile compile)
    : m_taken(std::move(taken)), m_failed(std::move(failed)), m_choices(std::move(choices)),
      m_compile(std::move(compile))
{
    g_running = this;
}

TCompileAllJob::~TCompileAllJob()
{
    if (g_running == this)
        g_running = nullptr;
}

TCompileAllJob *TCompileAllJob::Running()
{
    return g_running;
}

TCompileAllJob *TCompileAllJob::Start(std::vector<TTaken> taken, QStringList failed, TChoices choices, TCompile compile)
{
    auto *run = new TCompileAllJob(std::move(taken), std::move(failed), std::move(choices), std::move(compile));
    run->m_status = TStatusRuns::Begin(QStringLiteral("Compile All Logs"));
    TJobChain::Start(
        run->m_status, [run] { return run->NextDocument(); }, [run](bool cancelled) { run->Finish(cancelled); });
    return run;
}

std::optional<TJobChain::TStep> TCompileAllJob::NextDocument()
{
    while (m_next < m_taken.size()) {
        const size_t index = m_next++;
        TTaken &document = m_taken[index];
        const QString name = ExtractFileName(document.Source);
        bool ready = false;
        try {
            // Asked per file: a design may find data in one file and none in the next.
            ready = DesignFindingDataChosen(
                *document.Data, name, *m_choices.Chosen, [this] { return m_choices.Chosen->File(); },
                [this] { return m_choices.AskAgain(*m_choices.Chosen, *m_choices.Filter); });
        } catch (const std::exception &error) {
            ZardozLog(document.Source + QStringLiteral(": ") + QString::fromUtf8(error.what()));
            m_failed << name;
        }
        if (!ready) {
            // Left out by the user: not a failure.
            document.Data.reset();
            continue;
        }
        // Each file keeps its own depths; the settings keep the last document's.
        TDNA &settings = DNA();
        settings.StartDepth = document.Data->TopDepth;
        settings.EndDepth = document.Data->BaseDepth;
        m_settings = LogCompileSettingsOf(settings);
        m_current = index;
        // The job's thread only looks up what is made here.
        PrepareSharedStateForWorkers();
        return TJobChain::TStep{QStringLiteral("Compiling ") + name,
                                [this](const TStatusJob::Progress &progress) {
                                    TTaken &compiled = m_taken[m_current];
                                    m_log = m_compile(*compiled.Data, compiled.Source, m_choices.Chosen->Design(),
                                                      m_settings, *m_choices.Filter);
                                    progress(int(m_current + 1), Documents());
                                },
                                [this](const TStatusJobEnd &end) { DocumentEnded(end.Done, end.Failure); }};
    }
    return std::nullopt;
}

void TCompileAllJob::DocumentEnded(bool done, const QString &failure)
{
    TTaken &document = m_taken[m_current];
    std::unique_ptr<TQDBaseList> log = std::move(m_log);
    // One file that cannot be compiled must not keep the others from their
    // logs: it is listed like a file whose compile gave none.
    if (!done)
        ZardozLog(document.Source + QStringLiteral(": ") + failure);
    if (!log) {
        m_failed << ExtractFileName(document.Source);
    } else if (AppContext::instance().has<TLogViewPages>()) {
        const TLogViewPages &pages = AppContext::instance().service<TLogViewPages>();
        if (TLogReceiver *page = pages.CreatePage ? pages.CreatePage(DNA().SeparateLogView) : nullptr) {
            page->LoadFromList(log);
            ++m_shown;
        }
    }
    // Shown, the data is no longer needed.
    document.Data.reset();
}

void TCompileAllJob::Finish(bool cancelled)
{
    m_cancelled = cancelled;
    if (cancelled)
        ZardozInformation(Format(QStringLiteral("Compile All Logs was cancelled after %d of %d files; %d logs "
                                                "were compiled."),
                                 {int(m_current + 1), Documents(), m_shown}));
    // The compiles' warnings stand as the run's report.
    m_status->Finish(QStringLiteral("The logs were compiled with warnings"));
    if (!m_failed.isEmpty())
        ReportCompileFailures(m_failed);
    if (g_running == this)
        g_running = nullptr;
    // What the run's filter must record (an answer the log settings gave it
    // during the run) it records now, on the window's thread at the run's
    // end, and not whenever the run's deferred deletion comes round (at a
    // program's end that may be after the settings are gone).
    m_choices.Filter.reset();
    m_choices.Chosen.reset();
    m_choices.Design.reset();
    emit Finished();
    deleteLater();
}
