/*
 * Creates the settings, worker count and shared threads by requesting each.
 */
#include "compile/SharedStateForWorkers.h"

#include "compile/PageRun.h"
#include "compile/WorkerThreads.h"
#include "shell/QdDna.h"

void PrepareSharedStateForWorkers()
{
    (void)DNA();
    (void)PageWorkers();
    (void)TWorkerThreads::Shared();
}
