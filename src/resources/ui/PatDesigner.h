#pragma once
// The pattern designer: the modal editor of one tile of a pattern library.

class QWidget;
class TPatternList;

// Edits pattern patindex of the library in the designer window. On OK the
// edited pattern replaces the library's and true is returned; the caller
// saves the library. On Cancel the library is left as it was.
bool EditLibraryPattern(TPatternList &patterns, int patindex, QWidget *parent);
