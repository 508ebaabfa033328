#pragma once
// The program's main window, made in one place so the start-up does not
// depend on which window it is.

#include <QMainWindow>

#include <memory>

class TDocumentHandOff;

// The main window, shown; files handed over by other starts arrive through
// handOff and are opened by it.
std::unique_ptr<QMainWindow> CreateMainWindow(TDocumentHandOff &handOff);
