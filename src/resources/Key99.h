#pragma once
// Keyword tables: a keyword found in the data (a lithology or material name, a
// fill, a percentage column title) mapped to the look of the interval that
// stands for it: a library pattern with its density, colours and line width,
// the share of the column it covers, a border, and the keyword's G-value.
//
// Keyword file (".qdkey"): UTF-8 with a byte-order mark, CR LF after every
// line; the header "<KEY2.0>", then per entry the name, a TAB and
// "index/density/background/foreground/percent/border/linewidth/gvalue"
// (invariant numbers, two decimals for density and G-value, Y or N for the
// border). Reading also takes the previous "<KEY99>" header, files without a
// byte-order mark (UTF-8 when valid, else Windows-1252) and UTF-16, and gives
// every missing or malformed field its default.
//
// A keyword matches an entry only when the whole text equals its name, ASCII
// letters compared without regard to case (CompareText); the table is kept in
// that order.

#include "platform/Compat.h"
#include "shell/TypeDefs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

class TKeyPattern {
public:
    TKeyPattern() = default;
    explicit TKeyPattern(const QString &aName) : Name(aName) {}

    QString Name;
    int Index = 1;         // pattern number in the pattern library
    double Density = 3.0;  // 0.1 .. 10 after parsing
    TColor Background = 0xFFFFFF;
    TColor Foreground = 0;
    int PercentWidth = 100;  // percent of the column the fill covers
    bool Border = true;
    int LineWidth = 1;
    double GValue = 1.0;  // the keyword's G-value in the project database

    // The fields after the name, the colours clamped into 0 .. $FFFFFF. The
    // entry itself is left as it is: a saved log's keyword table is shared
    // with the page workers drawing it, so writing it out must not change it.
    QString AsString() const;
    // Every field from an entry line ("name", TAB, fields), each missing or
    // malformed one taking its default, density and colours clamped.
    void SetPattern(const QString &st);

    Pattern_Rec GetPatternRec() const;
    void SetPatternRec(const Pattern_Rec &rec);
};

// CompareText of two entries' names.
class TKeyListComparer {
public:
    int Compare(const TKeyPattern &left, const TKeyPattern &right) const;
};

class TKeyList {
public:
    TKeyList() = default;
    virtual ~TKeyList();
    TKeyList(const TKeyList &) = delete;
    TKeyList &operator=(const TKeyList &) = delete;

    QString CurrFile;       // the file last loaded; empty after a stream load
    bool Modified = false;  // changed since the last load or save

    int Count() const { return int(m_items.size()); }
    // Range-checked: raises Exception "List index out of bounds (n)".
    TKeyPattern *Items(int index) const;
    void Clear();

    // Clears the table, then reads a keyword file. False (table empty) when the
    // text has no lines or its first line is not a keyword header. A file that
    // cannot be read raises Exception.
    bool LoadKeysFromFile(const QString &Filename);
    // The same from the device's position to its end.
    bool LoadFromStream(QIODevice &s);
    // Writes the file (atomically); Modified := false. Failures raise Exception.
    void SaveKeysToFile(const QString &Filename);
    // The same text, written at the device's position.
    void SaveToStream(QIODevice &s);
    // The file's text as bytes.
    QByteArray ToBytes();

    // The first entry whose name equals value by CompareText; -1 when none.
    int IndexOfName(const QString &Value) const;
    // Inserts at the sorted place; an entry of the same name is replaced when
    // Replace, else the table is left alone and the offered entry dropped.
    // Answers the entry's index.
    int AddKeyWord(std::unique_ptr<TKeyPattern> KeyPattern, bool Replace);
    int AddKeyWord(const QString &Name, int Index, int Density, TColor Background, TColor Foreground, int PercentWidth,
                   bool Border, int LineWidth, double GValue, bool Replace);
    // Puts the entries back into name order (CompareText), keeping the order
    // of equal names; needed after an entry's name was changed in place.
    void Sort();
    // Every name in table order.
    void AssignNamesToList(QStringList &lst) const;
    virtual bool DeleteKeyword(const QString &Name);

    // For a list box in virtual mode.
    void Data(int Index, QString &Data) const;  // raises for an index outside the table
    int DataFind(const QString &FindString) const { return IndexOfName(FindString); }
    void DataObject(int Index, TKeyPattern *&DataObject) const;  // null outside the table

private:
    bool LoadFromBytes(const QByteArray &bytes);

    std::vector<std::unique_ptr<TKeyPattern>> m_items;
};
