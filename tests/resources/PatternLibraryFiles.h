#pragma once
// Small pattern libraries written by the tests themselves: pattern 0 empty,
// every other pattern a single triangle that tells it apart.

#include "platform/XmlDoc.h"
#include "resources/PatLineGx.h"
#include "resources/PatternXML.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A triangle over the whole tile with a corner at (1500, tag): a pattern of
// its own for each tag from 0 to 1500.
inline std::unique_ptr<TPattern> TaggedPattern(int tag)
{
    auto pattern = std::make_unique<TPattern>();
    auto line = std::make_unique<TPatPoly>(pattern.get());
    line->AddPoint({0, 0});
    line->AddPoint({PatternDesignSize, tag});
    line->AddPoint({0, PatternDesignSize});
    pattern->Add(std::move(line));
    return pattern;
}

// A library of count patterns, pattern n tagged base + n; saved to path.
inline void WriteTaggedLibrary(const QString &path, int count, int base)
{
    TPatternList library;
    for (int n = 0; n < count; ++n)
        library.Add(n == 0 ? std::make_unique<TPattern>() : TaggedPattern(base + n));
    library.SaveToFile(path);
}

// A pattern as its XML text, to compare patterns as a whole.
inline QByteArray PatternXmlText(const TPattern &pattern)
{
    XmlDoc doc;
    XmlElement root = doc.resetRoot("PATTERN");
    pattern.Save(root);
    return doc.toBytes();
}
