#pragma once
// The program's main window, made in one place so the start-up does not
// depend on how the window is wired to the services around it.

#include <memory>

class TDocumentHandOff;
class TQd8MainFrm;

// The main window, shown and started with the program's arguments; files
// handed over by other starts arrive through handOff and are opened by it.
// Halts run the close queries of its pages, and the about box and the
// diagnostic report show in its text viewer.
std::unique_ptr<TQd8MainFrm> CreateMainWindow(TDocumentHandOff &handOff);
