#include "editor/ui/DataEditorReach.h"

#include "platform/AppContext.h"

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
    return AppContext::instance().service<TDataEditorReachSlot>().installed.get();
}
