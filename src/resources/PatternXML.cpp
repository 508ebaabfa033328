#include "resources/PatternXML.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "resources/patterns.h"
#include "shell/ErrorUnit.h"
#include "shell/SettingsFacade.h"
#include "shell/TypeDefs.h"
#include "shell/ZardozFrm.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <optional>

namespace {

// The program-wide library; resetting the application context frees it.
struct PatternLibraryService {
    // Null until GetPatternList first finds an existing file, so CurrentPatternList can answer
    // null even when the service itself exists.
    std::unique_ptr<TPatternList> list;
};

// Puts the caller's clip region back however the drawing ends.
class ClipRestorer {
public:
    // Must be constructed before the clip region is narrowed, since it saves the region as it
    // stands at that moment.
    ClipRestorer(Canvas &canvas, bool active) : m_canvas(canvas), m_active(active)
    {
        if (m_active)
            m_saved = canvas.ClipRegion();
    }
    ~ClipRestorer()
    {
        if (m_active)
            m_canvas.SelectClipRegion(m_saved);
    }

private:
    Canvas &m_canvas;
    bool m_active;
    std::optional<QRegion> m_saved;
};

// Rounds towards minus infinity, where C++ division truncates towards zero; tile rows above the
// canvas origin need this. FloorDiv(-5, 10) has quotient 0 and remainder -5 with differing signs,
// so it gives -1, while FloorDiv(-20, 10) divides evenly and stays -2. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The opening words depend on the file's extension; every message goes on to
// say which file failed and why, so a damaged library can be found and mended.
QString LoadFailureMessage(const QString &fileName, const QString &reason)
{
    QString lead;
    if (SameFileExt(fileName, QStringLiteral(".hxpat")))
        lead = QStringLiteral("Could not open the Pattern file");
    else if (SameFileExt(fileName, QStringLiteral(".pat")))
        lead = QStringLiteral("Could not open the Pattern file, this looks like the old style 'pat' file. ");
    else
        lead = QStringLiteral("Could not open the Pattern file, please ensure it is a 'HxPat' file. ");
    return lead + QStringLiteral("\r") + fileName + QStringLiteral(": ") + reason;
}

// The pattern number a PATTERN element carries: its PINDEX read as a decimal
// number from 0 to HighestPatternNumber; none, with why in `problem`, when
// it is missing or no such number. position counts the root's elements from
// 1, to point the reader at the element.
std::optional<int> PatternNumberOf(const XmlElement &element, int position, QString &problem)
{
    const XmlValue pindex = element.attr("PINDEX");
    if (!pindex.present()) {
        problem = Format("PATTERN element %d has no PINDEX", {position});
        return std::nullopt;
    }
    const std::optional<int64_t> value = XmlParseInt(pindex.view());
    // The bound is checked on the 64-bit value, so the later cast to int loses nothing. It also
    // limits how far one element can make PatternsByNumber grow its vector.
    if (!value || *value < 0 || *value > HighestPatternNumber) {
        problem = Format("PATTERN element %d has PINDEX \"%s\", which is no pattern number (0 to %d)",
                         {position, pindex.toString(), HighestPatternNumber});
        return std::nullopt;
    }
    return int(*value);
}

}  // namespace

// ===========================================================================
// TPatternXML
// ===========================================================================
TPatternXML::TPatternXML()
{
    m_doc.resetRoot("PATTERNS").setAttr("VERSION", "1.0");
}

TPatternXML::TPatternXML(XmlDoc doc) : m_doc(std::move(doc))
{
}

TPatternXML TPatternXML::CreateFromFile(const QString &fileName)
{
    // No root check is needed here, as the new document already has the PATTERNS root. A missing
    // file thus loads as a library of no patterns.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return TPatternXML();
    TPatternXML document(XmlDoc::fromFile(fileName));
    document.CheckRoot();
    return document;
}

TPatternXML TPatternXML::CreateFromBinary(const QByteArray &data)
{
    XmlDoc doc;
    doc.loadBinary(data, QStringLiteral("the embedded pattern library"));
    TPatternXML document(std::move(doc));
    document.CheckRoot();
    return document;
}

// Another program's XML (a design, a data file) is no library: reading it as
// one would give a list of empty patterns that a later save writes over it.
void TPatternXML::CheckRoot() const
{
    if (!m_doc.root().nameIs("PATTERNS"))
        throw Exception(Format("The document's root element is <%s>, not <PATTERNS>", {m_doc.root().nameString()}));
}

int TPatternXML::PatternCount() const
{
    // This is the length of the index, gaps included, not the number of elements: a library with
    // only PINDEX 0 and 7 counts 8.
    return int(PatternsByNumber().size());
}

// Every element of the root is a pattern at the number it names; one that
// cannot be placed is passed over and told among the problems.
const std::vector<XmlElement> &TPatternXML::PatternsByNumber() const
{
    if (m_indexed)
        return m_byNumber;
    // Everything is collected in locals and moved to the members at the end. If the scan raises,
    // m_indexed stays false and the next call scans again.
    std::vector<XmlElement> byNumber;
    std::vector<int> positions;
    QStringList problems;
    // Counts all children of the root, also those passed over, so a position in a message matches
    // the element's place in the file.
    int position = 0;
    int placed = 0;
    for (XmlElement element : m_doc.root().children()) {
        ++position;
        if (!element.nameIs("PATTERN")) {
            problems << Format("element %d of the library is <%s>, not <PATTERN>", {position, element.nameString()});
            continue;
        }
        QString problem;
        const std::optional<int> number = PatternNumberOf(element, position, problem);
        if (!number) {
            problems << problem;
            continue;
        }
        const size_t at = size_t(*number);
        // Elements may come in any order. With PINDEX 2 and then 0, the first grows both vectors
        // to three entries and the second fits in; entry 1 stays null and reads as an empty
        // pattern.
        if (at >= byNumber.size()) {
            byNumber.resize(at + 1);
            positions.resize(at + 1);
        }
        if (byNumber[at]) {
            problems << Format("PATTERN element %d has PINDEX %d, as element %d before it, which is kept",
                               {position, *number, positions[at]});
            continue;
        }
        byNumber[at] = element;
        positions[at] = position;
        ++placed;
    }
    // A root without children is a valid empty library; position tells it apart from one whose
    // elements all failed.
    if (placed == 0 && position > 0)
        throw Exception(QStringLiteral("the library holds no readable pattern: ") +
                        problems.join(QStringLiteral("; ")));
    m_byNumber = std::move(byNumber);
    m_problems = std::move(problems);
    m_indexed = true;
    // The reference is to the cached member, so its contents are replaced by the first call after
    // a Save.
    return m_byNumber;
}

QStringList TPatternXML::Problems() const
{
    // Called for its side effect of filling m_problems; it can raise for a damaged library just as
    // PatternCount does.
    PatternsByNumber();
    return m_problems;
}

std::unique_ptr<TPattern> TPatternXML::Load(int number) const
{
    auto pattern = std::make_unique<TPattern>();
    const std::vector<XmlElement> &byNumber = PatternsByNumber();
    if (number >= 0 && size_t(number) < byNumber.size() && byNumber[size_t(number)])
        pattern->Load(byNumber[size_t(number)]);
    return pattern;
}

std::unique_ptr<TPattern> TPatternXML::Load(int number, QStringList &problems) const
{
    auto pattern = std::make_unique<TPattern>();
    const std::vector<XmlElement> &byNumber = PatternsByNumber();
    if (number < 0 || size_t(number) >= byNumber.size() || !byNumber[size_t(number)])
        return pattern;
    // The names are gathered apart from the caller's list so that each can be reported with its
    // pattern number; the caller's earlier problems are kept.
    QStringList unknown;
    pattern->Load(byNumber[size_t(number)], unknown);
    for (const QString &name : unknown)
        problems << Format("pattern %d holds the element <%s>, which is no part of a pattern", {number, name});
    return pattern;
}

// Appends without looking for an element of the same number. Each number should be saved once per
// document, because reading keeps the first element and reports the later one as a problem.
void TPatternXML::Save(int number, const TPattern &pattern)
{
    XmlElement element = m_doc.root().appendChild("PATTERN");
    element.setAttrInt("PINDEX", number);
    pattern.Save(element);
    // An index built earlier does not know the new element, so the next read must rebuild it.
    m_indexed = false;
}

// ===========================================================================
// TPatternList
// ===========================================================================
TPatternList::TPatternList() = default;
TPatternList::~TPatternList() = default;

// The list keeps ownership. The pointer survives Add and PadPatterns, which move the owning
// pointers and not the patterns, but not Clear or a successful load.
TPattern *TPatternList::Items(int number) const
{
    if (number < 0 || number >= Count())
        throw Exception(Format("List index out of bounds (%d)", {number}));
    return m_items[size_t(number)].get();
}

TPattern *TPatternList::Find(int number) const
{
    return number >= 0 && number < Count() ? m_items[size_t(number)].get() : nullptr;
}

// The pattern must not be null: Empty is called on the entries without a check when they are
// counted or searched.
TPattern *TPatternList::Add(std::unique_ptr<TPattern> pattern)
{
    m_items.push_back(std::move(pattern));
    return m_items.back().get();
}

void TPatternList::Clear()
{
    m_items.clear();
}

// All or nothing: a list left half read would lose the rest of its file (or
// write the new file's first patterns over the old one) at the next save.
void TPatternList::LoadFromDocument(const TPatternXML &document, const QString &source)
{
    // Builds the document's index, so a library without any readable pattern raises here, before
    // the list has been touched.
    const int count = document.PatternCount();
    QStringList problems = document.Problems();
    std::vector<std::unique_ptr<TPattern>> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        try {
            items.push_back(document.Load(i, problems));
        } catch (const Exception &e) {
            throw Exception(e.Message() + Format(" (pattern %d)", {i}));
        }
    }
    // The one point where the list changes; pointers obtained earlier from Items or Find are dead
    // from here on.
    m_items = std::move(items);
    // Told once the library is in: every other pattern draws as it should.
    if (!problems.isEmpty())
        ErrorObj().ReportError(esWarning, QStringLiteral("Pattern library"),
                               source + QStringLiteral(": these entries are passed over:\r\n ") +
                                   problems.join(QStringLiteral("\r\n ")),
                               -1);
}

TPatternXML TPatternList::ToDocument() const
{
    TPatternXML document;
    // Empty patterns are written too, and each number goes out once, so item i comes back as
    // pattern i.
    for (int i = 0; i < Count(); ++i)
        document.Save(i, *m_items[size_t(i)]);
    return document;
}

int TPatternList::LoadFromFile(const QString &fileName)
{
    try {
        const TPatternXML document = TPatternXML::CreateFromFile(fileName);
        LoadFromDocument(document, fileName);
    } catch (const Exception &e) {
        throw Exception(LoadFailureMessage(fileName, e.Message()));
    }
    // Set after the load has succeeded. A failed load keeps the old name, so GetPatternList still
    // sees a difference and tries again on its next call.
    Filename = fileName;
    // Other lists, such as the temporary source of an import, must not change which file the
    // settings name.
    if (this == CurrentPatternList())
        SetPatternFile(fileName);
    return Count();
}

bool TPatternList::SaveToFile(const QString &fileName)
{
    ToDocument().Document().saveFile(fileName);
    Filename = fileName;
    return true;
}

int TPatternList::LoadFromStream(QIODevice &stream)
{
    // Takes everything up to the end of the device, so the library has to be the last thing in it.
    const QByteArray data = stream.readAll();
    const TPatternXML document = TPatternXML::CreateFromBinary(data);
    try {
        LoadFromDocument(document, QStringLiteral("The embedded pattern library"));
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("The embedded pattern library is damaged: ") + e.Message());
    }
    // If this is the program-wide list, the empty name makes the next GetPatternList load the
    // settings' file again.
    Filename.clear();
    return Count();
}

int TPatternList::LoadFromStreamOrSettings(QIODevice &stream)
{
    try {
        return LoadFromStream(stream);
    } catch (const Exception &e) {
        // The failed stream load left the list as it was, so the file load starts from an intact
        // list. If that fails as well, its exception reaches the caller.
        const QString path = GetPatternFile();
        ZardozLog(e.Message() + QStringLiteral(" - the pattern library \"") + path +
                  QStringLiteral("\" is used instead."));
        return LoadFromFile(path);
    }
}

bool TPatternList::SaveToStream(QIODevice &stream) const
{
    const QByteArray data = ToDocument().Document().toBinary();
    // A short write counts as a failure, not just an error return.
    if (stream.write(data) != data.size())
        throw Exception(QStringLiteral("The pattern library could not be written: ") + stream.errorString());
    return stream.size() > 0;
}

TSize PatternTileSize(const TPattern &pattern, double density, int hDpi, int vDpi)
{
    // At 96 dpi and density 5, a size of 100 gives 100 * 96 * 5 * 0.1 / 500 = 9.6, so 10 pixels; a
    // size of 5 gives 0.48, which rounds to 0 and makes LayTiles draw no tiles.
    return {int(Round(pattern.Size.X * double(hDpi) * density * 0.1 / 500.0)),
            int(Round(pattern.Size.Y * double(vDpi) * density * 0.1 / 500.0))};
}

void TPatternList::LayTiles(Canvas &canvas, const Pattern_Rec &rec, const TRect &rect, int hDpi, int vDpi)
{
    TPattern *pattern = Find(rec.Number);
    if (!pattern || pattern->Empty())
        return;
    // Canvas, colour and line factor are stored in the shared pattern object. The lock is held to
    // the last tile so that another drawing of the same pattern cannot change them midway.
    const std::lock_guard<std::mutex> drawing(pattern->DrawingLock());
    pattern->canvas = &canvas;
    pattern->Foreground = rec.Foreground;
    pattern->LineFactor = rec.Thickness;
    const TSize tile = PatternTileSize(*pattern, rec.Size, hDpi, vDpi);
    // Guards the divisions below, and the loops, which would never advance with a zero step.
    if (tile.cx <= 0 || tile.cy <= 0)
        return;
    // Rows lie on multiples of the tile height from the canvas origin, columns
    // on multiples of the tile width from the rectangle's left. Tiles wholly
    // outside the rectangle or the visible part of the canvas would be
    // clipped away, so they are skipped, all but one row and column before
    // them: elements reaching past their tile still show there. A rectangle
    // miles long (a damaged file) thus costs only the tiles that can show.
    const TRect visible = canvas.VisibleBounds();
    // The bounds are 64-bit so that stepping by a tile near the limits of int cannot overflow.
    const int64_t top0 = std::max<int64_t>(rect.Top, visible.Top);
    const int64_t bottom = std::min<int64_t>(rect.Bottom, visible.Bottom);
    const int64_t right = std::min<int64_t>(rect.Right, visible.Right);
    // With top0 at 25 and tiles 10 high, row 2 covers the top edge and drawing starts one earlier,
    // at row 1.
    const int64_t firstRow = FloorDiv(top0, tile.cy) - 1;
    // Zero when the rectangle starts inside the visible part. With rect.Left 30, visible.Left 100
    // and tiles 20 wide, 70 / 20 gives column 3, less one is 2, so the first tile starts at 70.
    const int64_t firstColumn = std::max<int64_t>(0, FloorDiv(int64_t(visible.Left) - rect.Left, tile.cx) - 1);
    for (int64_t top = firstRow * tile.cy; top < bottom; top += tile.cy) {
        for (int64_t left = rect.Left + firstColumn * tile.cx; left < right; left += tile.cx) {
            // The box's Right carries the tile width, not a coordinate.
            pattern->Draw(TRect{int(left), int(top), tile.cx, int(top + tile.cy)}, false);
        }
    }
}

void TPatternList::Draw_Pattern(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, bool border, bool clip,
                                int hDpi, int vDpi)
{
    ClipRestorer restore(canvas, clip);
    if (clip)
        canvas.IntersectClipRect(rect);
    // A negative Thickness turns off the background here, yet LayTiles still receives it as the
    // line factor.
    if (pattern.Thickness >= 0) {
        canvas.Brush().Color = pattern.Background;
        canvas.Brush().Style = bsSolid;
        canvas.FillRect(rect);
    }
    if (border) {
        // A clear brush makes the rectangle an outline; a solid one would paint over the
        // background.
        canvas.Brush().Style = bsClear;
        canvas.Pen().Width = 0;
        canvas.Pen().Style = psSolid;
        canvas.Pen().Color = pattern.Foreground;
        canvas.Rectangle(rect);
    }
    LayTiles(canvas, pattern, rect, hDpi, vDpi);
}

void TPatternList::Draw_Pattern(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, bool border, bool clip)
{
    const int ppi = ScreenMetrics::screenPpi();
    Draw_Pattern(canvas, pattern, rect, border, clip, ppi, ppi);
}

void TPatternList::Draw_QD_Pattern(Canvas &canvas, const Pattern_Rec &pattern, const TRect &rect, bool border,
                                   bool clip)
{
    ClipRestorer restore(canvas, clip);
    if (clip)
        canvas.IntersectClipRect(rect);
    // Here the colour alone decides about the background; Thickness plays no part, unlike in
    // Draw_Pattern.
    if (pattern.Background != clWhite) {  // white counts as transparent
        canvas.Brush().Color = pattern.Background;
        canvas.Brush().Style = bsSolid;
        canvas.FillRect(rect);
    }
    canvas.Pen().Style = psSolid;
    if (border) {
        canvas.Brush().Style = bsClear;
        canvas.Pen().Width = 0;
        canvas.Pen().Color = clBlack;
        canvas.Rectangle(rect);
    }
    // The border may have left the pen black, so the foreground is set after it.
    canvas.Pen().Color = pattern.Foreground;
    // Compiled geometry must not depend on the machine's screen.
    LayTiles(canvas, pattern, rect, ScreenMetrics::kCompilePpi, ScreenMetrics::kCompilePpi);
}

void TPatternList::CopyPatternFrom(const TPatternList &src, int srcIndex, int index)
{
    // Both lookups raise for a number outside their list before the target is touched;
    // ImportPatternRange pads both lists beforehand for this reason. The copy then travels through
    // a scratch XML element, which never enters a library document.
    const TPattern *source = src.Items(srcIndex);
    TPattern *target = Items(index);
    XmlDoc scratch;
    XmlElement element = scratch.resetRoot("Pattern");
    element.setAttrInt("id", srcIndex);
    source->Save(element);
    target->Load(element);
}

void TPatternList::PadPatterns(int index)
{
    // Adds nothing if index already exists or is negative. With 3 patterns and index 5 it adds
    // three.
    while (Count() <= index)
        Add(std::make_unique<TPattern>());
}

int TPatternList::LastNonEmptyIndex() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (!m_items[size_t(i)]->Empty())
            return i;
    return -1;
}

int TPatternList::NonEmptyCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const auto &p) { return !p->Empty(); }));
}

bool TPatternList::ImportPatternFile(const QString &oldFileName)
{
    if (!QFileInfo(oldFileName).isFile())
        return false;
    pattern_object legacy(oldFileName);  // raises before anything changes
    Clear();
    // Takes up number 0, so that legacy record n becomes pattern n.
    Add(std::make_unique<TPattern>());
    for (int n = 1; n <= LegacyPatternCount; ++n) {
        // Each call refills legacy.pat, so the record must be converted before the next one is
        // read. Filename is not changed by the import.
        legacy.Load(n);
        Add(LegacyRecordToPattern(legacy.pat));
    }
    return true;
}

// ===========================================================================
// The program-wide library
// ===========================================================================
TPatternList &GetPatternList()
{
    return GetPatternList(GetPatternFile());
}

TPatternList &GetPatternList(const QString &path)
{
    PatternLibraryService &service = AppContext::instance().service<PatternLibraryService>();
    if (!service.list) {
        // Checked only while there is no list yet. Later a path that names no file goes to
        // LoadFromFile, which gives an empty library.
        if (!QFileInfo(path).isFile())
            throw Exception(Format("Pattern file [%s] is missing.", {path}));
        // Stored before loading, so that LoadFromFile recognises the list as the program-wide one
        // and records the file in the settings.
        service.list = std::make_unique<TPatternList>();
    }
    if (CompareText(service.list->Filename, path) != 0)
        service.list->LoadFromFile(path);
    return *service.list;
}

TPatternList *CurrentPatternList()
{
    AppContext &context = AppContext::instance();
    return context.has<PatternLibraryService>() ? context.service<PatternLibraryService>().list.get() : nullptr;
}

void DrawPattern(Canvas &canvas, const Pattern_Rec &pattern, int left, int top, int right, int bottom, bool border,
                 bool clip)
{
    // May load the library first, so a drawing call can raise for a missing or damaged pattern
    // file.
    GetPatternList().Draw_Pattern(canvas, pattern, Rect(left, top, right, bottom), border, clip);
}
