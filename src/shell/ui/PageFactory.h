#pragma once
// Who makes the window of each page kind. The placeholders of
// PlaceholderPages stand in for every kind until the page's real window
// registers its own factory at start-up; the main window only ever asks here.

#include "shell/PageRegistry.h"

#include <array>
#include <functional>

class TDocumentWindow;

// A new page window without parent; null when none can be made.
using TPageFactory = std::function<TDocumentWindow *()>;

struct TPageFactories {
    TPageFactories();  // the placeholder of every kind
    std::array<TPageFactory, kPageKinds> ByKind;
};

// Replaces the factory of one kind (in the application context's table).
void RegisterPageFactory(TPage kind, TPageFactory factory);
// A new window of that kind; null for a kind without factory.
TDocumentWindow *MakePageWindow(TPage kind);
