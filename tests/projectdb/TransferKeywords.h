#pragma once
// A small keyword file named in the settings as the program's keyword table,
// for the tests of the transfer's keyword look-ups.

#include "resources/Key99.h"
#include "shell/QdDna.h"
#include "shell/TypeDefs.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

using TKeywordPatterns = std::vector<std::pair<QString, Pattern_Rec>>;

// Writes the entries to the file and makes it the settings' keyword table.
inline void UseKeywordFile(const QString &file, const TKeywordPatterns &entries)
{
    TKeyList keys;
    for (const auto &[name, pattern] : entries) {
        auto entry = std::make_unique<TKeyPattern>(name);
        entry->SetPatternRec(pattern);
        keys.AddKeyWord(std::move(entry), true);
    }
    keys.SaveKeysToFile(file);
    DNA().SetQdKeyWords(file);
}
