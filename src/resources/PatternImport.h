#pragma once
// Bringing patterns of another file into a pattern library: a range of a
// library file (".HxPat") or of a legacy pattern file (".pat").

#include <QString>

class TPatternList;

// The kinds of file patterns come from, told by the extension (any case).
enum class TPatternFileKind { Library, Legacy, Other };

TPatternFileKind PatternFileKind(const QString &fileName);

// Patterns from .. to of the source become patterns insert, insert + 1, ...
// of target, which grows (with empty patterns) as far as that needs; the
// source is padded with empty patterns up to `to` in the same way. The source
// is only read, and target's file is not written: the user saves it.
// Raises "Invalid pattern file - <name>" for a source of another kind and
// "Pattern file [<name>] is does not exist." for a missing one; in both cases
// and on a source that cannot be read, target is left as it was.
void ImportPatternRange(TPatternList &target, int from, int to, int insert, const QString &sourceFile);
