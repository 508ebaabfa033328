/*
 * Keeps a single TDataEditorReach in a slot the application context holds, so that installing
 * another destroys the one before it, and a lookup finding the slot empty reports the lack and
 * returns null.
 */
#include "editor/ui/DataEditorReach.h"

#include "platform/AppContext.h"
#include "platform/MissingInstallation.h"

namespace {

struct TDataEditorReachSlot {
    std::unique_ptr<TDataEditorReach> installed;
};

}  // namespace

void InstallDataEditorReach(std::unique_ptr<TDataEditorReach> reach)
{
    AppContext::instance().service<TDataEditorReachSlot>().installed = std::move(reach);
}

TDataEditorReach *InstalledDataEditorReach()
{
    TDataEditorReach *reach = AppContext::instance().service<TDataEditorReachSlot>().installed.get();
    if (!reach)
        ReportMissingInstallation(QStringLiteral("the data editor's imports, exports, compiles and batch"));
    return reach;
}
