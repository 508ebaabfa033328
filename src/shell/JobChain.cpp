/*
 * Runs pieces of work in sequence by letting the end of each job take the next piece. Start queues
 * the first TakeNext; a job's end callback reports its piece and calls TakeNext again, until Next
 * returns nothing or the run is cancelled, and Finish then tells the owner. The pending callbacks
 * share the TChain, which keeps the owner's functions alive between pieces.
 */
#include "shell/JobChain.h"

#include "shell/StatusRuns.h"

#include <QCoreApplication>

namespace {

struct TChain {
    std::shared_ptr<TStatusRun> Run;
    TJobChain::Next Next;
    TJobChain::End End;
};

void Finish(const std::shared_ptr<TChain> &chain)
{
    const TStatusRunScope scope(*chain->Run, TStatusRunScope::CancelOnly);
    chain->End(chain->Run->Cancelled());
}

void TakeNext(const std::shared_ptr<TChain> &chain)
{
    std::optional<TJobChain::TStep> step;
    {
        const TStatusRunScope scope(*chain->Run, TStatusRunScope::CancelOnly);
        if (!chain->Run->Cancelled())
            step = chain->Next();
    }
    // A Cancel clicked while the piece was taken stops the run before its work.
    if (!step || chain->Run->Cancelled())
        return Finish(chain);
    chain->Run->SetTitle(step->Status);
    TStatusJob::Start(chain->Run, std::move(step->Work),
                      [chain, ended = std::move(step->PieceEnded)](const TStatusJobEnd &end) {
                          {
                              const TStatusRunScope scope(*chain->Run, TStatusRunScope::CancelOnly);
                              if (ended)
                                  ended(end);
                          }
                          // Called after the scope above has closed, since TakeNext opens its own.
                          TakeNext(chain);
                      });
}

}  // namespace

void TJobChain::Start(std::shared_ptr<TStatusRun> run, Next next, End end)
{
    auto chain = std::make_shared<TChain>(TChain{std::move(run), std::move(next), std::move(end)});
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [chain] { TakeNext(chain); }, Qt::QueuedConnection);
}
