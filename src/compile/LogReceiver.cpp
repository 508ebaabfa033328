/*
 * Trades the held log for a new one when given.
 */
#include "compile/LogReceiver.h"

#include "log/QDBaseList.h"

void TLogHolder::LoadFromList(std::unique_ptr<TQDBaseList> &List)
{
    if (List)
        std::swap(Log, List);
}
