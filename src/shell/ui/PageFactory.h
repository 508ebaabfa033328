#pragma once
// Who makes the window of each page kind. Each page's window registers its
// factory at start-up; the main window only ever asks here, and a kind
// nobody registered opens no page.

#include "shell/PageRegistry.h"

#include <array>
#include <functional>

class TDocumentWindow;

// A new page window without parent; null when none can be made.
using TPageFactory = std::function<TDocumentWindow *()>;

struct TPageFactories {
    std::array<TPageFactory, kPageKinds> ByKind;
};

// Replaces the factory of one kind (in the application context's table).
void RegisterPageFactory(TPage kind, TPageFactory factory);
// A new window of that kind; null for a kind without factory.
TDocumentWindow *MakePageWindow(TPage kind);
