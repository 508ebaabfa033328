/*
 * Holds one factory per page kind in a table of the application context; a kind out of range or
 * without factory yields null.
 */
#include "shell/ui/PageFactory.h"

#include "platform/AppContext.h"

void RegisterPageFactory(TPage kind, TPageFactory factory)
{
    AppContext::instance().service<TPageFactories>().ByKind[kind] = std::move(factory);
}

TDocumentWindow *MakePageWindow(TPage kind)
{
    if (kind < 0 || kind >= kPageKinds)
        return nullptr;
    const TPageFactory &factory = AppContext::instance().service<TPageFactories>().ByKind[kind];
    return factory ? factory() : nullptr;
}
