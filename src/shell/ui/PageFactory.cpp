#include "shell/ui/PageFactory.h"

#include "platform/AppContext.h"
#include "shell/ui/PlaceholderPages.h"

TPageFactories::TPageFactories()
{
    for (int kind = 0; kind < kPageKinds; ++kind)
        ByKind[kind] = [kind]() -> TDocumentWindow * { return MakePlaceholderPage(TPage(kind)); };
}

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
