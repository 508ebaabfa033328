/*
 * Asks the host's registry before touching earlier, so a page already gone is skipped; only an
 * unnamed one that agrees to close is removed.
 */
#include "shell/ui/PageHost.h"

#include "shell/FilePage.h"

void ReplaceEarlierLogView(TPageHost &host, TDocumentPage *earlier, const TDocumentPage *shown)
{
    if (!earlier || earlier == shown || !host.Pages().Contains(earlier))
        return;
    const auto *held = dynamic_cast<const TFilePage *>(earlier);
    if (!held || !held->FileName().isEmpty())
        return;
    if (earlier->CloseQuery())
        host.RemoveLogView(*earlier);
}
