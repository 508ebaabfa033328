#include "platform/DocumentHandOff.h"

void TDocumentHandOff::Deliver(const QStringList &paths)
{
    emit HandedOver(paths);
}
