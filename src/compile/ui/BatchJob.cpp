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
    // From the window's loop: the caller connects to the run first.
    QMetaObject::invokeMethod(job, &TBatchJob::NextEntry, Qt::QueuedConnection);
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

void TBatchJob::NextEntry()
{
    if (m_next == 0 && Refused())
        return Finish();
    while (m_next < Entries()) {
        const int index = m_next++;
        const TBtc8Rec &entry = m_entries[size_t(index)];
        m_run = TBtc8Rec::TRun();
        m_written = false;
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
        TStatusJob::Start(
            Format(QStringLiteral("Compiling entry %d of %d: %s"),
                   {index + 1, Entries(), ExtractFileName(entry.DataName)}),
            [this](const TStatusJob::Progress &progress) {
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
                // A Cancel clicked while the entry ran stops the run before the next one.
                progress(0, 0);
            },
            [this, index](const TStatusJobEnd &end) { EntryEnded(index, end.Done, end.Cancelled, end.Failure); });
        return;
    }
    Finish();
}

void TBatchJob::EntryEnded(int index, bool done, bool cancelled, const QString &failure)
{
    // The entry's run goes here, on the window's thread: its date filter
    // writes back into the settings.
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
    if (cancelled) {
        m_cancelled = true;
        if (m_written)
            ZardozInformation(Format(QStringLiteral("The batch was cancelled after entry %d of %d; %d of its entries "
                                                    "were compiled with every output."),
                                     {index + 1, Entries(), m_done}));
        else
            ZardozInformation(Format(QStringLiteral("The batch was cancelled at entry %d of %d, after page %d of "
                                                    "%d; %d of its entries were compiled with every output, and "
                                                    "the entry's PDF and HTML page were not written."),
                                     {index + 1, Entries(), m_pagesDone, m_pagesTotal, m_done}));
        return Finish();
    }
    if (!done)
        ZardozError(failure, 0);
    NextEntry();
}

void TBatchJob::KeepWarnings(int index)
{
    for (const QString &item : m_run.Skipped)
        m_warnings.append(
            Format(QStringLiteral("Warning: entry %d: the design item [%s] was left out"), {index + 1, item}));
    for (const QString &warning : m_run.Warnings)
        m_warnings.append(Format(QStringLiteral("Warning: entry %d: %s"), {index + 1, warning}));
}

void TBatchJob::Finish()
{
    if (!m_warnings.isEmpty()) {
        for (const QString &warning : m_warnings)
            ZardozStatus(warning);
        ZardozFinished(
            Format(QStringLiteral("The batch compiled %d of %d entries, with warnings"), {m_done, Entries()}));
    }
    emit Finished();
    deleteLater();
}
