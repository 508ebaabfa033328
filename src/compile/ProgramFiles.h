#pragma once
// The files every run reads or keeps open besides the ones it is given: the
// libraries the compile draws with (keywords, patterns, symbols), the
// settings file and every other file of the program's data folder (the
// settings store, the recent-file lists, the field tables), the program's
// log, and the data the program ships (the error table). An output may name
// none of them: the run would write over a file it reads, or the program
// would write its own file over the output once the run ends.

#include "compile/OutputNames.h"

#include <vector>

class TDNA;

// Each with what it is to the run ("the keyword table"...): the library
// files as the compile resolves them (a missing one may be asked for, as
// the compile would ask) and the program's own defaults.
std::vector<TNamedFile> ProgramFilesOfRun(TDNA &settings);
