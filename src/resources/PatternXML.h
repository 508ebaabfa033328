#pragma once
// The pattern library: its XML file (".HxPat"), the binary form embedded in
// compiled logs and designs, and the filling of rectangles with a pattern.
//
// Library document: root PATTERNS (VERSION "1.0" when new), one PATTERN element
// per pattern with PINDEX = its number, every number from 0 to the last written
// (empty patterns as empty elements). Reading takes every PATTERN element at
// the number its PINDEX names, so the library runs to the highest number and a
// number no element carries is an empty pattern. Names are matched without
// regard to case. PINDEX is read as a decimal number ("0070" is 70). An
// element that cannot be given a number of its own (another element name, a
// PINDEX that is missing or no pattern number, or one an earlier pattern
// already has: the first of a number wins) is passed over and named in the
// library's problems, so that one odd entry never costs every other
// pattern. Only a library of elements none of which is a readable pattern is
// refused as damaged.
//
// Pattern 0 stands for fills without a pattern (background only).

#include "platform/XmlDoc.h"
#include "resources/PatGraphics.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;
struct Pattern_Rec;

// The clipboard format of pattern elements copied between designer windows:
// an XML text whose root CLIPBOARD holds primitive elements.
inline constexpr const char *PatternClipboardFormat = "application/x-quendal-cf-hx-pat";

// The highest pattern number a library file may use; a larger PINDEX is
// damage, not a reason to make that many empty patterns.
inline constexpr int HighestPatternNumber = 99999;

// ---------------------------------------------------------------------------
// TPatternXML: one library document
// ---------------------------------------------------------------------------
class TPatternXML {
public:
    // A new document: root PATTERNS with VERSION "1.0".
    TPatternXML();
    // Parses an existing file (raising Exception on bad XML or a root other
    // than PATTERNS); a name that is empty or names no file gives a new document.
    static TPatternXML CreateFromFile(const QString &fileName);
    // Parses the binary form (XmlDoc::toBinary); raises Exception on damage.
    static TPatternXML CreateFromBinary(const QByteArray &data);

    XmlDoc &Document() { return m_doc; }
    const XmlDoc &Document() const { return m_doc; }

    // The highest pattern number + 1 (0 without patterns). Raises Exception
    // for a library with elements but no readable pattern.
    int PatternCount() const;
    // The elements passed over, each told by its position and what is wrong.
    QStringList Problems() const;
    // A new pattern filled from the PATTERN element of that number (empty when
    // there is none). Raises "Unable to load pattern - ..." on a bad element,
    // and as PatternCount for a damaged library.
    std::unique_ptr<TPattern> Load(int number) const;
    // The same, passing over elements that name no primitive: each is added
    // to `problems`, told by the pattern's number and the element's name.
    std::unique_ptr<TPattern> Load(int number, QStringList &problems) const;
    // Appends a PATTERN element with PINDEX = number holding the pattern.
    void Save(int number, const TPattern &pattern);

private:
    explicit TPatternXML(XmlDoc doc);
    void CheckRoot() const;
    const std::vector<XmlElement> &PatternsByNumber() const;

    XmlDoc m_doc;
    mutable std::vector<XmlElement> m_byNumber;  // element of each number (null: none), built on demand
    mutable bool m_indexed = false;
    mutable QStringList m_problems;  // built with m_byNumber
};

// ---------------------------------------------------------------------------
// TPatternList: the patterns of a library; item i is pattern number i
// ---------------------------------------------------------------------------
class TPatternList {
public:
    TPatternList();
    ~TPatternList();
    TPatternList(const TPatternList &) = delete;
    TPatternList &operator=(const TPatternList &) = delete;

    // The file last loaded from or saved to; empty after a load from a stream.
    QString Filename;

    int Count() const { return int(m_items.size()); }
    // Range-checked: raises Exception for a number outside the list.
    TPattern *Items(int number) const;
    // The pattern of a number, or null when the number is outside the list.
    TPattern *Find(int number) const;
    TPattern *Add(std::unique_ptr<TPattern> pattern);
    void Clear();

    // Replaces the list with the library file's patterns; answers the count. A
    // file that does not exist gives an empty library. Failures raise Exception
    // with a message that depends on the file's extension and goes on with the
    // file's name and what is wrong; the list is then left as it was. Loading
    // the program-wide library makes the file the settings' pattern file too.
    int LoadFromFile(const QString &fileName);
    // Writes every pattern (atomically); Filename := fileName.
    bool SaveToFile(const QString &fileName);
    // The binary form (magic, version, zlib-compressed XML) from the device's
    // position to its end; Filename is cleared. Foreign or damaged data raises
    // Exception naming the embedded library and leaves the list as it was.
    int LoadFromStream(QIODevice &stream);
    // Writes the binary form at the device's position; true when the device is
    // then not empty.
    bool SaveToStream(QIODevice &stream) const;
    // A library embedded in another file: LoadFromStream, or, when the stream
    // holds no readable library, a line in the program's log and the library
    // file of the settings instead.
    int LoadFromStreamOrSettings(QIODevice &stream);

    // Fills rect with a pattern at a resolution: the background (unless
    // Thickness < 0), a border in the foreground colour, then the tiles. Rows of
    // tiles lie on multiples of the tile height from the canvas origin, so fills
    // of adjacent rectangles join seamlessly; columns start at rect.Left. With
    // clip, nothing outside rect changes and the caller's clip region is kept.
    void Draw_Pattern(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, bool border, bool clip, int hDpi,
                      int vDpi);
    // At the screen's resolution.
    void Draw_Pattern(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, bool border, bool clip);
    // The compiled log's fill: a white background counts as transparent, the
    // border is black, and the tiles are laid at the compile resolution (the
    // caller has scaled density and thickness to its device).
    void Draw_QD_Pattern(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, bool border, bool clip);

    // Pattern index becomes a copy of pattern srcIndex of src; both must exist.
    void CopyPatternFrom(const TPatternList &src, int srcIndex, int index);
    // Appends empty patterns until index is a valid number.
    void PadPatterns(int index);
    int LastNonEmptyIndex() const;
    int NonEmptyCount() const;

    // Replaces the list with a legacy ".pat" file: pattern 0 empty, then
    // records 1 .. 1000 converted (records the file lacks are empty). False,
    // with nothing changed, when the file does not exist. The file is only read.
    bool ImportPatternFile(const QString &oldFileName);

private:
    // `source` names the library in the report of elements passed over.
    void LoadFromDocument(const TPatternXML &document, const QString &source);
    TPatternXML ToDocument() const;
    void LayTiles(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, int hDpi, int vDpi);

    std::vector<std::unique_ptr<TPattern>> m_items;
};

// The tile size in device pixels of a pattern at a density and resolution:
// Round(size x dpi x density x 0.1 / 500) on each axis, halves to even.
TSize PatternTileSize(const TPattern &pattern, double density, int hDpi, int vDpi);

// ---------------------------------------------------------------------------
// The program-wide library
// ---------------------------------------------------------------------------
// The library every view draws through, loaded from the settings' pattern
// file. Created on first use: a path naming no file then raises
// "Pattern file [<path>] is missing."; afterwards it reloads whenever the
// settings name another file (compared without regard to case).
TPatternList &GetPatternList();
// The same for a given library file, which the program-wide library then
// loads (and so makes the settings' pattern file).
TPatternList &GetPatternList(const QString &path);
// The program-wide library, or null before the first GetPatternList.
TPatternList *CurrentPatternList();
// Draw_Pattern of the program-wide library at screen resolution.
void DrawPattern(Canvas &canvas, const Pattern_Rec &pattern, int left, int top, int right, int bottom, bool border,
                 bool clip);
