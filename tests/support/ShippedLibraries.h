#pragma once
// The shipped keyword, pattern and symbol libraries named in the settings, so
// that nothing asks for a library file (the samples are compiled when a
// SampleProject is made). Make it after the test's home and before the project.

#include "support/TestPaths.h"
#include "shell/QdDna.h"

#include <QString>

struct ShippedLibraries {
    static QString File(const char *name) { return TestPaths::Share() + QString::fromLatin1(name); }
    ShippedLibraries()
    {
        DNA().SetQdKeyWords(File("Quendal8.qdkey"));
        DNA().SetQdPatterns(File("Quendal8.HxPat"));
        DNA().SetQdSymbols(File("hx_sym.Sym"));
    }
};
