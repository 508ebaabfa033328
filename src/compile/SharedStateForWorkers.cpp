#include "compile/SharedStateForWorkers.h"

#include "platform/ScreenMetrics.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"

void PrepareSharedStateForWorkers()
{
    (void)DNA();
    (void)LocalFormatSettings();
    (void)ScreenMetrics::screenPpi();
}
