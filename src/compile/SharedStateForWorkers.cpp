#include "compile/SharedStateForWorkers.h"

#include "shell/QdDna.h"

void PrepareSharedStateForWorkers()
{
    (void)DNA();
}
