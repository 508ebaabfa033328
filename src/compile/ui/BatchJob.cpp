#include "compile/ui/BatchJob.h"

#include "compile/CompileHeaderItems.h"
#include "compile/LogDocument.h"
#include "compile/LogReceiver.h"
#include "compile/ProgramFiles.h"
#include "compile/SharedStateForWorkers.h"
#include "compile/ui/LogExportCommands.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/FileHistory.h"
#include "shell/QdDna.h"
#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozFrm.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A new viewer page from the main window's page maker; null without one.
TLogReceiver *NewLogPage()
{
    if (!AppContext::instance().has<TLogViewPages>())
        return nullptr;
    const TLogViewPages &pages = AppContext::instance().service<TLogViewPages>();
    return pages.CreatePage ? pages.CreatePage(DNA().SeparateLogView) : nullptr;
}

// Every page of the log on the default printer, as a job of its own beside
// the window; the question of a sheet smaller than the page is asked here.
// False when there is no printer to print on.
bool PrintEveryPage(TLogDocument &document)
{
    const int pages = document.GetPageCount();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ZardozError(QStringLiteral("No printers are installed."), 0);
        return false;
    }
    const QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                                   : QPrinterInfo::defaultPrinter(),
                           QPrinter::HighResolution);
    PrintLogCommand(document, printer, 1, pages);
    return true;
}

}  // namespace

TBatchJob::TBatchJob(std::vector<TBtc8Rec> entries, const QString &batchFile)
    : m_entries(std::move(entries)), m_batchFile(batchFile)
{
}

TBatchJob *TBatchJob::Start(std::vector<TBtc8Rec> entries, const QString &batchFile)
{
    auto *job = new TBatchJob(std::move(entries), batchFile);
    job->m_status = TStatusRuns::Begin(QStringLiteral("Batch Compile"));
    TJobChain::Start(
        job->m_status, [job] { return job->NextEntry(); }, [job](bool cancelled) { job->Finish(cancelled); });
    return job;
}

bool TBatchJob::Refused() const
{
    std::vector<const TBtc8Rec *> entries;
    for (const TBtc8Rec &entry : m_entries)
        entries.push_back(&entry);
    const QStringList refusals = BatchRefusals(entries, m_batchFile, ProgramFilesOfRun(DNA()));
    if (refusals.isEmpty())
        return false;
    ZardozError(refusals.join(QStringLiteral(".\n")) +
                    QStringLiteral(".\nThe batch was not compiled: none of its outputs was written."),
                0);
    return true;
}

std::optional<TJobChain::TStep> TBatchJob::NextEntry()
{
    if (m_next == 0 && Refused())
        return std::nullopt;
    while (m_next < Entries()) {
        const int index = m_next++;
        const TBtc8Rec &entry = m_entries[size_t(index)];
        m_current = index;
        m_run = TBtc8Rec::TRun();
        m_written = m_started = false;
        m_pagesDone = m_pagesTotal = 0;
        try {
            m_taken = TBtc8EntryRun::Take(entry, m_run);
        } catch (const std::exception &e) {
            // One entry's failure ends that entry only.
            ZardozError(QString::fromUtf8(e.what()), 0);
        }
        if (!m_taken) {
            KeepWarnings(index);
            continue;
        }
        m_taken->Detach();
        // The job's thread and its page workers only look up what is made here.
        PrepareSharedStateForWorkers();
        return TJobChain::TStep{Format(QStringLiteral("Compiling entry %d of %d: %s"),
                                       {index + 1, Entries(), ExtractFileName(entry.DataName)}),
                                [this](const TStatusJob::Progress &progress) {
                                    // A Cancel clicked while the entry was taken keeps this from running.
                                    m_started = true;
                                    const TOwnCompileMeasure measure;
                                    const TPageProgress pages = [this, &progress](int done, int total) {
                                        m_pagesDone = done;
                                        m_pagesTotal = total;
                                        return progress(done, total);
                                    };
                                    // The print asks the user: it follows on the window's thread.
                                    m_taken->Write(
                                        m_run, &m_buffers, [](TLogDocument &) { return true; }, pages);
                                    m_written = true;
                                },
                                [this, index](const TStatusJobEnd &end) { EntryEnded(index, end.Done, end.Failure); }};
    }
    return std::nullopt;
}

void TBatchJob::EntryEnded(int index, bool done, const QString &failure)
{
    // The entry's run goes here, on the window's thread.
    const std::unique_ptr<TBtc8EntryRun> taken = std::move(m_taken);
    const TBtc8Rec &entry = taken->Entry;
    KeepWarnings(index);
    if (m_written) {
        taken->Settle();
        bool entryDone = m_run.Succeeded;
        // This runs from the window's event loop: what fails here (a log
        // whose pages cannot be counted for the print) ends this entry, not
        // the program.
        try {
            if (m_run.Document) {
                TLogDocument &document = *m_run.Document;
                if (m_run.Succeeded && entry.Actions.Contains(baSave) && !entry.LogName.isEmpty() && DNA().QdLogHistory)
                    DNA().QdLogHistory->AddFile(entry.LogName);
                if (m_run.Succeeded && entry.Actions.Contains(baPrint))
                    entryDone = PrintEveryPage(document);
                // A viewer page shows the log when one can be made.
                std::unique_ptr<TQDBaseList> log = document.TakeList();
                if (TLogReceiver *page = NewLogPage())
                    page->LoadFromList(log);
                // What the page did not take (the log no page shows, or the
                // empty one a new page had) is read by nothing any more.
                m_buffers.Reclaim(std::move(log));
            }
        } catch (const std::exception &e) {
            entryDone = false;
            ZardozError(Format(QStringLiteral("Entry %d of %d (%s) could not be completed: %s"),
                               {index + 1, Entries(), ExtractFileName(entry.DataName), QString::fromUtf8(e.what())}),
                        0);
        }
        if (entryDone)
            ++m_done;
    }
    m_run = TBtc8Rec::TRun();
    if (!done && !m_status->Cancelled())
        ZardozError(failure, 0);
}

QString TBatchJob::CancelledWords() const
{
    if (!m_started)
        return Format(QStringLiteral("The batch was cancelled at entry %d of %d, before it was compiled; %d of its "
                                     "entries were compiled with every output."),
                      {m_current + 1, Entries(), m_done});
    if (m_written)
        return Format(QStringLiteral("The batch was cancelled after entry %d of %d; %d of its entries were compiled "
                                     "with every output."),
                      {m_current + 1, Entries(), m_done});
    return Format(QStringLiteral("The batch was cancelled at entry %d of %d, after page %d of %d; %d of its entries "
                                 "were compiled with every output, and the entry's PDF and HTML page were not "
                                 "written."),
                  {m_current + 1, Entries(), m_pagesDone, m_pagesTotal, m_done});
}

void TBatchJob::KeepWarnings(int index)
{
    for (const QString &item : m_run.Skipped)
        m_warnings.append(
            Format(QStringLiteral("Warning: entry %d: the design item [%s] was left out"), {index + 1, item}));
    for (const QString &warning : m_run.Warnings)
        // What the entry's job told stands in the report already.
        if (!m_status->Told(QStringLiteral("Warning: ") + warning))
            m_warnings.append(Format(QStringLiteral("Warning: entry %d: %s"), {index + 1, warning}));
}

void TBatchJob::Finish(bool cancelled)
{
    // An entry taken when the Cancel came is not compiled.
    m_taken.reset();
    m_cancelled = cancelled;
    if (cancelled)
        ZardozInformation(CancelledWords());
    for (const QString &warning : m_warnings)
        m_status->AddLine(warning);
    m_status->Finish(Format(QStringLiteral("The batch compiled %d of %d entries, with warnings"), {m_done, Entries()}));
    emit Finished();
    deleteLater();
}
