/*
 * Reads a legacy design file: a fixed header, a settings block in the 2005 version only, then
 * records of one size, some followed by a note text or a bitmap. ReadLDFDesign walks the bytes
 * with one running position; for each record it picks a reader by type code, creates a detached
 * item, lets the reader fill it and then places it. Header, settings and record fields are read
 * through TLdfBytes, which raises on an access outside its block. ImportLDFFile changes the
 * controller's design only after the whole file has been read, so a damaged file leaves the open
 * design as it was.
 */
#include "design/ImportLDF.h"

#include "design/ldBarColumns.h"
#include "design/ldBaseObj.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldItemClasses.h"
#include "design/ldLegends.h"
#include "design/ldLithColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "platform/Encoding.h"
#include "shell/ZardozFrm.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Sizes in bytes of the fixed blocks. Offsets below count from the start of their block: the
// header's last byte is read at 52, and the group of an edit text ends exactly with its record,
// 288 + 88 = 376.
constexpr qsizetype kHeaderSize = 53;
constexpr qsizetype kSettingsSize = 256;
constexpr qsizetype kRecordSize = 376;
// Legacy designs are a few kilobytes; anything far beyond is not one.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;
// A page, a section or an item is never wider or higher than this many inches.
constexpr double kLargestInches = 1000.0;

// Raises and never returns, so the code after a failed check needs no else branch.
[[noreturn]] void Corrupt(const QString &fileName, const QString &what)
{
    throw Exception(fileName + QStringLiteral(" is not a valid Quendal Design file: ") + what + QLatin1Char('.'));
}

// Little-endian values at an offset of some bytes whose size the caller has checked.
template <class T>
T LittleEndian(const char *at)
{
    // Copied instead of read through a cast pointer, because the format packs its fields: a colour
    // can start at an odd offset, where a direct 4-byte read would not be aligned.
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Inches to design units, halves to even, kept inside the integer range.
int ToDesignUnits(double inches)
{
    // A design unit is a thousandth of an inch: 8.5 inches become 8500.
    return ClampRound(inches * 1000);
}

// A run of bytes read with every field checked against it.
class TLdfBytes {
public:
    // Keeps a view, not a copy: the array behind the bytes must live as long as this reader. The
    // file name and the place serve only the error messages.
    TLdfBytes(QByteArrayView bytes, QString fileName, QString place)
        : m_bytes(bytes), m_fileName(std::move(fileName)), m_place(std::move(place))
    {
    }

    qsizetype Size() const { return m_bytes.size(); }

    uint8_t Byte(int off) const { return uint8_t(*At(off, 1)); }
    bool Flag(int off) const { return Byte(off) != 0; }
    int16_t Int16(int off) const { return LittleEndian<int16_t>(At(off, 2)); }
    int32_t Int32(int off) const { return LittleEndian<int32_t>(At(off, 4)); }
    uint32_t UInt32(int off) const { return LittleEndian<uint32_t>(At(off, 4)); }
    float Single(int off) const { return LittleEndian<float>(At(off, 4)); }
    double Double(int off) const { return LittleEndian<double>(At(off, 8)); }
    double Real48(int off) const { return Real48ToDouble(reinterpret_cast<const unsigned char *>(At(off, 6))); }
    TColor Colour(int off) const { return Int32(off); }
    // A length byte and up to width - 1 characters; a longer length is corruption.
    QString ShortString(int off, int width) const
    {
        // The width counts the length byte too: the version field of width 8 holds at most 7
        // characters, just enough for "LDF2005". Bytes after the stated length are ignored.
        const int length = Byte(off);
        if (length > width - 1)
            Corrupt(m_fileName, Format(QStringLiteral("the text at offset %d of %s is %d characters long, its field "
                                                      "holds %d"),
                                       {off, m_place, length, width - 1}));
        return DecodeWindows1252(QByteArrayView(At(off + 1, length), length));
    }
    // One 8-bit character.
    QString Char(int off) const { return DecodeWindows1252(QByteArrayView(At(off, 1), 1)); }

private:
    const char *At(int off, int size) const
    {
        // The sum is made in qsizetype so that a large offset cannot wrap around and pass the
        // test. Each field accessor comes through here with the number of bytes it is about to
        // read.
        if (off < 0 || size < 0 || off + qsizetype(size) > m_bytes.size())
            Corrupt(m_fileName, Format(QStringLiteral("%s ends before offset %d"), {m_place, off + size}));
        return m_bytes.data() + off;
    }

    QByteArrayView m_bytes;
    QString m_fileName;
    QString m_place;
};

// --- field conversions ----------------------------------------------------------
TPenStyle PenStyleOf(uint8_t ordinal)
{
    // The ordinal comes straight from the file; one past the last known style becomes a solid pen
    // instead of an invalid enumerator.
    return ordinal <= psAlternate ? TPenStyle(ordinal) : psSolid;
}

TBrushStyle BrushStyleOf(uint8_t ordinal)
{
    // An unknown ordinal becomes a clear brush here, where PenStyleOf falls back to solid.
    return ordinal <= bsDiagCross ? TBrushStyle(ordinal) : bsClear;
}

TldPen PenOf(TPenStyle style, TColor color, int width)
{
    TldPen pen;
    pen.MakePen(style, color, width, 0);
    return pen;
}

void SetFont(TFont &font, const QString &name, int size, uint8_t style, TColor color)
{
    font.Name = name;
    font.SetSize(size);
    font.Style = TFontStyles::FromBits(style);
    font.Color = color;
}

THorzGrid HorzGridAt(const TLdfBytes &r, int off)
{
    THorzGrid grid;
    grid.min = r.Int16(off);
    grid.maj = r.Int16(off + 2);
    // Within these 20 bytes the colours stand major first but the widths minor first: the major
    // width is at 16, the minor at 14.
    grid.majPen = PenOf(PenStyleOf(r.Byte(off + 12)), r.Colour(off + 4), r.Int16(off + 16));
    grid.minPen = PenOf(PenStyleOf(r.Byte(off + 13)), r.Colour(off + 8), r.Int16(off + 14));
    grid.linear = r.Flag(off + 18);
    grid.plotted = r.Flag(off + 19);
    return grid;
}

TVertGrid VertGridAt(const TLdfBytes &r, int off)
{
    TVertGrid grid;
    grid.min = r.Real48(off);
    grid.maj = r.Real48(off + 6);
    // This block takes 27 bytes, with 6-byte reals for min and maj. Its widths stand major first,
    // at 20 and 22, the reverse of the horizontal grid.
    grid.majPen = PenOf(PenStyleOf(r.Byte(off + 24)), r.Colour(off + 12), r.Int16(off + 20));
    grid.minPen = PenOf(PenStyleOf(r.Byte(off + 25)), r.Colour(off + 16), r.Int16(off + 22));
    grid.plotted = r.Flag(off + 26);
    return grid;
}

// The block is packed without padding, so some of its numbers start at odd offsets. The enabled
// flag is not part of it; FillCurve takes that from the byte just before the block.
void ReadCurveLegend(TCurveLegend &legend, const TLdfBytes &r, int off)
{
    legend.depth_interval = r.Single(off);
    legend.labels = r.Int16(off + 4);
    SetFont(legend.font, r.ShortString(off + 6, 32), r.Int16(off + 38), r.Byte(off + 40), r.Colour(off + 41));
    legend.angle = r.Int16(off + 45);
    legend.Transparency = r.Flag(off + 47);
    legend.decimals = r.Int16(off + 48);
    legend.on_change = r.Flag(off + 50);
    legend.offset = r.Single(off + 51);
}

// A scale given by the values at the left and right edge: ordered, with the
// direction flag telling whether the low value is on the left.
void ScaleFromEdges(double left, double right, double &minVal, double &maxVal, bool &minLeft)
{
    // Edges 100 and 0 give minVal 0, maxVal 100 and minLeft false. Equal edges also give false,
    // with both limits at that value.
    minLeft = right > left;
    minVal = minLeft ? left : right;
    maxVal = minLeft ? right : left;
}

// --- the kinds ----------------------------------------------------------------------
// What follows a record of the kind in the file.
enum class TTrailing { None, NoteText, Bitmap };
// How the record's rectangle places the item.
enum class TPlacement { Rectangle, Anchor, LineEnds, Axis };

// What a record carries besides its own 376 bytes.
struct TLdfTrailing {
    QString Text;
    QImage Picture;
};

using TKindReader = void (*)(TldBase &item, const TLdfBytes &r, const TLdfTrailing &trailing, int year);

struct TLdfKind {
    TKindReader Read = nullptr;  // nullptr: the code makes no item
    TTrailing Trailing = TTrailing::None;
    TPlacement Placement = TPlacement::Rectangle;
};

// A reader of one item class; an item of another class (a kind the program
// has replaced) keeps its defaults.
template <class T, void (*Fill)(T &, const TLdfBytes &, const TLdfTrailing &, int)>
void ReadAs(TldBase &item, const TLdfBytes &r, const TLdfTrailing &trailing, int year)
{
    // A failed cast skips Fill but nothing else: ReadLDFDesign has already set the common fields
    // and still places the item.
    if (auto *typed = dynamic_cast<T *>(&item))
        Fill(*typed, r, trailing, year);
}

// The rectangle of the record in inches: left, top, right, bottom.
struct TInchRect {
    double Left, Top, Right, Bottom;
};
TInchRect RectOf(const TLdfBytes &r)
{
    return {r.Double(16), r.Double(24), r.Double(32), r.Double(40)};
}

// Places its item itself, since both text kinds are registered with TPlacement::Anchor, for which
// Place does nothing. The anchor is in screen pixels, the rectangle's inches times the pixels per
// inch, not in design units.
void FillText(TldStaticText &t, const TLdfBytes &r, const TLdfTrailing &, int)
{
    SetFont(t.Font, r.ShortString(128, 34), r.Int16(162), r.Byte(166), r.Colour(0));
    t.Angle = r.Int16(164);
    t.Text = r.ShortString(167, 121);
    // Only an edit text has a group in its record; for a static text these bytes are not read.
    if (t.ldID == ldEdText)
        t.Group = r.ShortString(288, 88);

    // The anchor follows from the rectangle and the angle.
    const TInchRect rect = RectOf(r);
    const int S = ScreenMetrics::screenPpi();
    double ax = rect.Left, ay = rect.Top;
    t.TextAlign = 0;
    if (t.Angle == 90) {
        t.TextAlign = 2;
    } else if (t.Angle == -90) {
        ax = rect.Right;
    } else if (t.Angle != 0) {
        const float s = float(std::sin(t.Angle * std::numbers::pi / 180));
        Canvas &measure = DesignMeasureCanvas();
        // The height depends on the font, so the measuring canvas must get the item's font, read
        // above, before it is asked.
        measure.SetFont(t.Font);
        const int h = measure.TextHeight(t.Text);
        if (t.Angle > 0) {
            t.TextAlign = 8;
            // The anchor moves right from the left edge by the text height times the sine. At 30
            // degrees, with a height of 20 pixels at 96 per inch, a left edge of 1 inch gives 1 +
            // 0.5 * 20 / 96 = 1.104 inches, or pixel 106.
            ax = rect.Left + s * h / S;
            ay = rect.Bottom;
        } else {
            // The sine is negative for these angles, so subtracting it moves the anchor to the
            // right as well; the top edge is kept.
            ax = rect.Left - s * h / S;
        }
    }
    t.SetLocPt({ClampRound(ax * S), ClampRound(ay * S)});
}

void FillLine(TldLine &l, const TLdfBytes &r, const TLdfTrailing &, int)
{
    // These ends last only until Place runs: it sets the line again from the rectangle and keeps
    // from them just which diagonal the line follows.
    l.SetLine(ToDesignUnits(r.Single(120)), ToDesignUnits(r.Single(124)), ToDesignUnits(r.Single(128)),
              ToDesignUnits(r.Single(132)));
    l.ldPen = PenOf(PenStyleOf(r.Byte(138)), r.Colour(0), r.Int16(136));
}

void FillRectangle(TldRectangle &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.ldPen = PenOf(PenStyleOf(r.Byte(120)), r.Colour(0), r.Int16(118));
}

void FillPicture(TldPicture &i, const TLdfBytes &r, const TLdfTrailing &trailing, int)
{
    // The stored byte has the opposite sense: zero means stretched.
    i.Stretch = r.Byte(132) == 0;
    i.Picture = trailing.Picture;
    // The height cannot be zero here, because TakeBitmap raises for a picture that cannot be read
    // and this kind is registered with a trailing bitmap.
    i.WHAspectRatio = double(i.Picture.width()) / i.Picture.height();
}

void FillLithology(TldLithology &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    i.Border = r.Flag(117);
    i.Profile = r.Flag(118);
    i.ProfileName = r.ShortString(119, 65);
    i.ProfileLeftVal = r.Double(184);
    i.ProfileRightVal = r.Double(192);
    i.ProfileLeft2Right = r.Flag(200);
    // For files of 2001 and 2003 the profile bytes just read are dropped: the profile is switched
    // off and gets the range 0 to 100. The year test has to follow the reads for its defaults to
    // win, here and in the other readers.
    if (year < 2004) {
        i.Profile = false;
        i.ProfileName.clear();
        i.ProfileLeftVal = 0;
        i.ProfileRightVal = 100;
        i.ProfileLeft2Right = false;
    }
}

void FillDescription(TldDescription &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    i.Font.Name = r.ShortString(117, 35);
    i.Font.Style = TFontStyles::FromBits(r.Byte(152));
    i.Font.Color = clBlack;
    i.AutoOffset = r.Flag(153);
    i.PlotKeyword = r.Flag(154);
    i.PlotKeywordColon = r.Flag(155);
    i.DrawLines = r.Flag(156);
    i.Border = r.Flag(157);
    i.PlotDescription = r.Flag(158);
    i.MoveUp = r.Flag(159);
    i.Alignment = r.Byte(160);
    i.Margin = r.Double(168);
    // One byte holds several switches. The masks jump from 8 to 32; the bit of 16 is left unread.
    const uint8_t flags = r.Byte(176);
    i.IntTop = flags & 1;
    i.IntBase = flags & 2;
    i.NewLine = flags & 4;
    i.PlotParens = flags & 8;
    i.Elevation = flags & 32;
    i.IntDecimals = r.Int32(180);
    i.IntSeparator = r.ShortString(184, 8);
    i.IntPrefix = r.Char(192);
    i.IntPostfix = r.Char(193);
    i.IntThousands = false;
    // The two year tests add up: a 2001 file takes both sets of defaults, a 2003 or 2004 file only
    // the separator and the parentheses, and a 2005 file neither.
    if (year < 2005) {
        i.IntSeparator = QStringLiteral(",");
        i.IntPrefix = QStringLiteral("(");
        i.IntPostfix = QStringLiteral(")");
    }
    if (year < 2003) {
        i.MoveUp = true;
        i.Alignment = 0;
        i.Margin = 0;
        i.PlotParens = i.Elevation = i.NewLine = i.IntTop = i.IntBase = false;
        i.IntDecimals = 2;
    }
}

void FillScalebar(TldScalebar &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    i.ScaleStyle = TScaleBarType(r.Byte(117));
    // Turned from inches into screen pixels: 1.5 at 96 pixels per inch gives 144.
    i.Xpos = ClampRound(double(r.Single(120)) * ScreenMetrics::screenPpi());
    i.MajTickLeft = r.Single(124);
    i.MajTickRight = r.Single(128);
    i.MinTickLeft = r.Single(132);
    i.MinTickRight = r.Single(136);
    i.MajTickInc = r.Single(140);
    i.MinTickInc = r.Single(144);
    SetFont(i.Font, r.ShortString(152, 34), r.Int16(186), r.Byte(188), clBlack);
    i.Decimals = r.Int16(190);
    i.Convert = r.Flag(195);
    i.ConvertIndex = r.Int32(196);
    i.CustomValue = r.Double(200);
    i.LblLocation = TLblLocation(r.Byte(208));
    // The record holds a code for the angle, not degrees. A code other than these three leaves the
    // angle the new item came with.
    switch (r.Byte(209)) {
    case 0:
        i.LblAngle = -90;
        break;
    case 1:
        i.LblAngle = 0;
        break;
    case 2:
        i.LblAngle = 90;
        break;
    default:
        break;
    }
    i.LblAdjust = r.Flag(210);
    i.VertDip = r.Flag(211);
    // A 2001 file is read from other fields: a negative value at 148 puts the labels on the left,
    // and the sign at 192 gives the angle, so 1 becomes -90, -1 becomes 90 and 0 stays 0. These
    // replace what was taken from 208 and 209 above.
    if (year < 2003) {
        i.LblLocation = r.Single(148) < 0 ? llLeft : llRight;
        const int16_t side = r.Int16(192);
        i.LblAngle = side > 0 ? -90 : side < 0 ? 90 : 0;
        i.LblAdjust = false;
        i.VertDip = true;
        // ReadLDFDesign sets the entity name before it calls this reader, so clearing it here
        // lasts.
        i.EntName.clear();
    }
}

void FillCurve(TldCurve &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    // The values at the left and right edge are kept in variables because the 2001 defaults at the
    // end need their order once more.
    const double L = r.Single(120), R = r.Single(124);
    ScaleFromEdges(L, R, i.MinVal, i.MaxVal, i.MinLeft);
    i.Linear = r.Flag(128);
    i.ldPen = PenOf(PenStyleOf(r.Byte(129)), r.Colour(0), r.Int16(130));
    i.HorzGrid = HorzGridAt(r, 132);
    i.VertGrid = VertGridAt(r, 184);
    i.WrapStyle = r.Byte(243);
    i.Style = r.Byte(244);
    i.Symbol_size = r.Byte(245);
    i.Symbol_num = r.Byte(247);
    i.Symbol_color = r.Colour(248);
    i.Border = r.Flag(252);
    ReadCurveLegend(i.Legend, r, 254);
    i.Legend.enabled = r.Flag(253);
    i.Grid_On_Top = r.Flag(317);
    i.ValColor = r.Flag(318);
    i.MinColor = r.Colour(320);
    i.MaxColor = r.Colour(324);
    i.FillLeft2Right = r.Flag(328);
    i.TrueDepth = r.Flag(329);
    i.VertDip = r.Flag(330);
    if (year < 2005) {
        i.TrueDepth = false;
        i.VertDip = true;
    }
    if (year < 2003) {
        i.Grid_On_Top = false;
        i.ValColor = false;
        i.MinColor = 0x800000;
        i.MaxColor = 0x0000FF;
        // For a 2001 file the fill direction follows the scale: edges 0 and 100 give true, edges
        // 100 and 0 give false.
        i.FillLeft2Right = R > L;
    }
}

void FillHistogram(TldHistogram &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    // Unlike a curve's edges, these two are taken as they stand; they are neither ordered nor
    // turned into a direction flag.
    i.minVal = r.Single(120);
    i.maxVal = r.Single(124);
    i.linear = r.Flag(128);
    i.ldBrush = {BrushStyleOf(r.Byte(129)), r.Colour(4)};
    // Only the colour of this pen comes from the record; its style and width are fixed.
    i.ldPen = PenOf(psSolid, r.Colour(0), 0);
    i.HorzGrid = HorzGridAt(r, 130);
    i.VertGrid = VertGridAt(r, 182);
    i.Border = r.Flag(241);
    i.Grid_On_Top = r.Flag(242);
    i.ValueColor = r.Flag(243);
    i.minColor = r.Colour(244);
    i.maxColor = r.Colour(248);
    if (year < 2003) {
        i.Grid_On_Top = false;
        i.ValueColor = false;
        i.minColor = 0x800000;
        i.maxColor = 0x0000FF;
    }
}

void FillFillColumn(TldFillColumn &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.ldBrush = {BrushStyleOf(r.Byte(117)), r.Colour(4)};
    i.Border = r.Flag(118);
}

void FillTextColumn(TldTextColumn &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    SetFont(i.Font, r.ShortString(117, 33), r.Int16(150), r.Byte(152), r.Colour(0));
    i.Border = r.Flag(153);
    i.Alignment = unsigned(r.Int32(156));
    i.Margin = r.Double(160);
    if (year < 2003) {
        i.Alignment = 256;
        i.Margin = 0.05;
    }
}

void FillPatternPercent(TldPatternPercent &i, const TLdfBytes &, const TLdfTrailing &, int)
{
    // This reader takes nothing from the record. What the item gets from the file are the common
    // fields set by ReadLDFDesign and the rectangle set by Place.
    i.Border = true;
}

void FillSymbolColumn(TldSymbolColumn &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.Border = r.Flag(117);
}

void FillVertLine(TldVertLine &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.ldPen = PenOf(PenStyleOf(r.Byte(126)), r.Colour(0), r.Int16(124));
    i.IgnoreMargins = r.Flag(127);
}

void FillRasterColumn(TldRasterColumn &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    i.Stretch = r.Flag(117);
    i.Border = r.Flag(118);
    i.Frame = r.Flag(119);
    i.Imbed = r.Flag(120);
    i.ClipWidth = r.Flag(121);
    // True for files of 2001, 2003 and 2004, whose values at 120 and 121 are dropped.
    if (year < 2005)
        i.Imbed = i.ClipWidth = false;
}

void FillWellColumn(TldWellColumn &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.Border = r.Flag(117);
    i.Diameter = r.Single(120);
}

void FillHeaderSymbol(TldSymbol &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    i.Frame = r.Flag(117);
    i.SymIndex = r.Int32(120);
    i.SymBmp = r.Flag(124);
    // ReadLDFDesign has set the background and the entity name before this reader runs, so both
    // can be replaced here for files before 2005. The frame and the symbol index from the record
    // are kept.
    if (year < 2005) {
        i.SymBmp = false;
        i.Background = clWhite;
        i.EntName.clear();
    }
}

void FillHeaderPattern(TldPattern &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.Frame = r.Flag(117);
    i.PatIndex = r.Int32(120);
    i.PatDensity = r.Single(124);
    i.PatLineWidth = r.Int32(128);
}

void FillHistText(TldHistText &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    SetFont(i.Font, r.ShortString(117, 35), r.Int32(152), r.Byte(156), r.Colour(160));
    i.Border = r.Flag(164);
    i.Align = r.Byte(165) != 0 ? TA_RIGHT : TA_LEFT;
    i.OpaqueBG = r.Flag(166);
    i.Decimals = r.Int32(168);
}

void FillVerticalText(TldVerticalText &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    SetFont(i.Font, r.ShortString(117, 33), r.Int16(150), r.Byte(152), r.Colour(0));
    i.Border = r.Flag(153);
    i.Down = r.Flag(154);
    i.Arrows = r.Flag(155);
}

void FillCrossPlot(TldCrossFill &i, const TLdfBytes &r, const TLdfTrailing &, int year)
{
    // Set without asking the record, as in FillPatternPercent.
    i.Border = true;
    i.EntName_1 = r.ShortString(117, 27);
    ScaleFromEdges(r.Double(144), r.Double(152), i.MinVal1, i.MaxVal1, i.MinLeft1);
    i.FillLeft2Right_1 = r.Flag(160);
    // The sense is opposite to the curve's flag at 128: here a zero byte means linear. The same
    // holds for the second curve at 225.
    i.Linear_1 = r.Byte(161) == 0;
    i.ldPen_1 = PenOf(PenStyleOf(r.Byte(168)), r.Colour(164), r.Int32(172));
    i.PlotLine_1 = r.Flag(169);
    i.ldBrush_1 = {BrushStyleOf(r.Byte(180)), r.Colour(176)};
    // The second curve's fields lie 64 bytes after the first's only as far as the pen: the plot
    // flag moves from 169 to 240 and the brush colour from 176 to 244, so these offsets cannot be
    // derived by adding 64.
    i.EntName_2 = r.ShortString(181, 27);
    ScaleFromEdges(r.Double(208), r.Double(216), i.MinVal2, i.MaxVal2, i.MinLeft2);
    i.FillLeft2Right_2 = r.Flag(224);
    i.Linear_2 = r.Byte(225) == 0;
    i.ldPen_2 = PenOf(PenStyleOf(r.Byte(232)), r.Colour(228), r.Int32(236));
    i.PlotLine_2 = r.Flag(240);
    i.ldBrush_2 = {BrushStyleOf(r.Byte(248)), r.Colour(244)};
    i.MidBrush = {BrushStyleOf(r.Byte(256)), r.Colour(252)};
    i.HorzGrid = HorzGridAt(r, 257);
    i.VertGrid = VertGridAt(r, 309);
    i.Grid_On_Top = r.Flag(368);
    if (year < 2003)
        i.Grid_On_Top = false;
}

void FillHorzLine(TldHorzLine &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.ldPen = PenOf(PenStyleOf(r.Byte(138)), r.Colour(0), r.Int16(136));
    i.AutoInterval = r.Flag(139);
    i.Interval = r.Double(144);
}

void FillNote(TldStaticNote &i, const TLdfBytes &r, const TLdfTrailing &trailing, int)
{
    i.TextAlign = r.Int16(118);
    SetFont(i.Font, r.ShortString(120, 36), r.Int16(160), r.Byte(162), r.Colour(156));
    TNoteOptionsSet options;
    const uint8_t bits = r.Byte(163);
    // An option's bit position is its enumerator value, so the order of that enumeration is part
    // of the file format. Bits without an option in this list are ignored.
    for (TNoteOptions o : {noAutoSize, noAutoWrap, noClip, noBorder, noOpaque}) {
        if (bits & (1u << unsigned(o)))
            options.Include(o);
    }
    i.Options = options;
    i.Margins = {ToDesignUnits(r.Double(176)), ToDesignUnits(r.Double(184)), ToDesignUnits(r.Double(192)),
                 ToDesignUnits(r.Double(200))};
    // The text is not in the record: ReadLDFDesign has cut it from the bytes that follow, using
    // the length at offset 168.
    i.Text = trailing.Text;
}

void FillLegend(TldLegend &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.Title1 = r.ShortString(117, 61);
    i.Title2 = r.ShortString(178, 61);
    i.Border = r.Flag(239);
    i.Decimals = r.Byte(240);
    TFont *fonts[] = {&i.Font1, &i.Font2, &i.FontMM};
    // Names lie 33 bytes apart, sizes and styles 1 byte and colours 4 bytes. The second font, f =
    // 1, has its name at 274, its size at 344, its style at 341 and its colour at 352.
    for (int f = 0; f < 3; ++f)
        SetFont(*fonts[f], r.ShortString(241 + 33 * f, 33), r.Byte(343 + f), r.Byte(340 + f), r.Colour(348 + 4 * f));
    i.Graphic = r.Flag(360);
}

void FillTadpole(TldTadpole &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.Size = r.Double(120);
    i.Border = r.Flag(128);
    i.HorzGrid = HorzGridAt(r, 129);
    i.VertGrid = VertGridAt(r, 181);
    i.Style = r.Byte(240);
    i.Scale = r.Flag(241);
    i.MinSize = r.Double(248);
    i.MaxSize = r.Double(256);
    i.ValueColor = r.Flag(264);
    // Replaces the foreground that ReadLDFDesign took from offset 0.
    i.Foreground = r.Colour(268);
}

void FillIntervalText(TldIntervalText &i, const TLdfBytes &r, const TLdfTrailing &, int)
{
    i.VAlign = r.Byte(117);
    i.HAlign = r.Byte(118);
    i.Border = r.Flag(119);
    i.SampleBox = r.Flag(120);
    // Size and style are single bytes here, the style first, unlike the text column's 16-bit size
    // followed by its style.
    SetFont(i.Font, r.ShortString(121, 33), r.Byte(155), r.Byte(154), r.Colour(0));
    i.Margin = r.Double(160);
}

// The kinds by type code (the DesignType ordinal); codes without a reader make no item.
const std::array<TLdfKind, DesignTypeCount> &LdfKinds()
{
    // Built once, at the first call. The array starts out empty, so a code not listed has a null
    // reader. An entry that names only its reader has no trailing data and is placed by its
    // rectangle. A kind followed by data must say so here, or the next record would be read from
    // the wrong position.
    static const std::array<TLdfKind, DesignTypeCount> kinds = [] {
        std::array<TLdfKind, DesignTypeCount> k{};
        k[ldStatText] = {&ReadAs<TldStaticText, FillText>, TTrailing::None, TPlacement::Anchor};
        k[ldEdText] = {&ReadAs<TldStaticText, FillText>, TTrailing::None, TPlacement::Anchor};
        k[ldHeadLine] = {&ReadAs<TldLine, FillLine>, TTrailing::None, TPlacement::LineEnds};
        k[ldHeadRect] = {&ReadAs<TldRectangle, FillRectangle>};
        k[ldHeadPict] = {&ReadAs<TldPicture, FillPicture>, TTrailing::Bitmap};
        k[ldLith] = {&ReadAs<TldLithology, FillLithology>};
        k[ldLithDesc] = {&ReadAs<TldDescription, FillDescription>};
        k[ldScaleBar] = {&ReadAs<TldScalebar, FillScalebar>, TTrailing::None, TPlacement::Axis};
        k[ldCurve] = {&ReadAs<TldCurve, FillCurve>};
        k[ldHistogram] = {&ReadAs<TldHistogram, FillHistogram>};
        k[ldFillCol] = {&ReadAs<TldFillColumn, FillFillColumn>};
        k[ldTextCol] = {&ReadAs<TldTextColumn, FillTextColumn>};
        k[ldPatPerc] = {&ReadAs<TldPatternPercent, FillPatternPercent>};
        k[ldSymCol] = {&ReadAs<TldSymbolColumn, FillSymbolColumn>};
        k[ldBodyLine] = {&ReadAs<TldVertLine, FillVertLine>};
        k[ldBMPCol] = {&ReadAs<TldRasterColumn, FillRasterColumn>};
        k[ldWellCol] = {&ReadAs<TldWellColumn, FillWellColumn>};
        k[ldHdrSym] = {&ReadAs<TldSymbol, FillHeaderSymbol>};
        k[ldHdrPat] = {&ReadAs<TldPattern, FillHeaderPattern>};
        k[ldHistValues] = {&ReadAs<TldHistText, FillHistText>};
        k[ldVertText] = {&ReadAs<TldVerticalText, FillVerticalText>};
        k[ldCrossFill] = {&ReadAs<TldCrossFill, FillCrossPlot>};
        k[ldHorzLine] = {&ReadAs<TldHorzLine, FillHorzLine>};
        k[ldNote] = {&ReadAs<TldStaticNote, FillNote>, TTrailing::NoteText};
        k[ldStaticNote] = {&ReadAs<TldStaticNote, FillNote>, TTrailing::NoteText};
        k[ldHLegend] = {&ReadAs<TldLegend, FillLegend>};
        k[ldTadpole] = {&ReadAs<TldTadpole, FillTadpole>};
        k[ldIntervalText] = {&ReadAs<TldIntervalText, FillIntervalText>};
        return k;
    }();
    return kinds;
}

// The same nullptr stands for a code out of range and for a known kind without a reader;
// ReadLDFDesign then skips the record and looks for no trailing data.
const TLdfKind *KindOfCode(int code)
{
    if (code < 0 || code >= DesignTypeCount)
        return nullptr;
    const TLdfKind &kind = LdfKinds()[size_t(code)];
    return kind.Read ? &kind : nullptr;
}

// The item's place from the record's rectangle.
void Place(TldBase &item, const TLdfBytes &r, TPlacement placement)
{
    // Place has to run after the kind's reader, because the line and axis cases use what that
    // reader stored in the item.
    const TInchRect inches = RectOf(r);
    const TRect rect{ToDesignUnits(inches.Left), ToDesignUnits(inches.Top), ToDesignUnits(inches.Right),
                     ToDesignUnits(inches.Bottom)};
    switch (placement) {
    case TPlacement::Anchor:
        break;  // placed by their anchor
    case TPlacement::LineEnds:
        if (auto *line = dynamic_cast<TldLine *>(&item)) {
            // The rectangle's diagonal, the way the line's ends ran.
            const TRect n = rect.Normalized();
            // With TopLeft the line runs from the upper left to the lower right corner, otherwise
            // from the lower left to the upper right.
            if (line->TopLeft)
                line->SetLine(n.Left, n.Top, n.Right, n.Bottom);
            else
                line->SetLine(n.Left, n.Bottom, n.Right, n.Top);
        }
        break;
    case TPlacement::Axis:
        if (auto *bar = dynamic_cast<TldScalebar *>(&item)) {
            bar->Location = bar->AxisLocation();  // the axis position of the record wins
            break;
        }
        // Reached only when the item is not a scale bar; it is then placed by its rectangle like
        // most kinds.
        item.Location = rect;
        break;
    case TPlacement::Rectangle:
        item.Location = rect;
        break;
    }
}

// --- the file ---------------------------------------------------------------------------
// A length in inches that a page or section can have.
double CheckedInches(double inches, const QString &fileName, const char *what)
{
    // A NaN would pass both comparisons, hence the separate test for a finite value. Zero is
    // accepted, so a section may have no height.
    if (!std::isfinite(inches) || inches < 0 || inches > kLargestInches)
        Corrupt(fileName, QStringLiteral("its ") + QString::fromLatin1(what) + QStringLiteral(" is not a length"));
    return inches;
}

double DesignUnitsOf(double inches)
{
    return double(ToDesignUnits(inches));
}

// The bytes of the picture that follow a record: a Windows bitmap file whose
// header gives its length.
QImage TakeBitmap(QByteArrayView rest, qsizetype &used, const QString &fileName, const QString &place)
{
    constexpr qsizetype kFileHeader = 14;
    // The size test stands first because the two letters and the length at offset 2 are read from
    // the view without further checks.
    if (rest.size() < kFileHeader || rest[0] != 'B' || rest[1] != 'M')
        Corrupt(fileName, QStringLiteral("the picture after ") + place + QStringLiteral(" is not a bitmap"));
    const uint32_t size = LittleEndian<uint32_t>(rest.data() + 2);
    // Compared as 64-bit values, so a claimed length above 2 GB cannot turn negative and slip
    // through. A length under 26 bytes is refused as well.
    if (size < kFileHeader + 12 || size > uint64_t(rest.size()))
        Corrupt(fileName, Format(QStringLiteral("the picture after %s claims %u bytes, %d remain"),
                                 {place, size, qint64(rest.size())}));
    const QImage picture = QImage::fromData(rest.first(size), "BMP");
    if (picture.isNull())
        Corrupt(fileName, QStringLiteral("the picture after ") + place + QStringLiteral(" cannot be read"));
    // The next record starts after the claimed length, however many of those bytes the image
    // decoder used.
    used = size;
    return picture;
}

}  // namespace

// Byte 0 is the exponent with a bias of 129; bytes 1 to 5 hold, lowest first, a 39-bit fraction
// below the sign bit, with an implied leading one. The bytes 84 00 00 00 00 20 in hex give the
// exponent 132 - 129 = 3 and the fraction 0.25, so the value is 1.25 * 8 = 10.
double Real48ToDouble(const unsigned char *bytes)
{
    const int exponent = bytes[0];
    // A zero exponent byte means the value zero, whatever the other bytes hold.
    if (exponent == 0)
        return 0.0;
    uint64_t mantissa = 0;
    // Runs from byte 5 down, so that the byte with the sign ends up on top and the sign lands in
    // bit 39.
    for (int i = 5; i >= 1; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const bool negative = (mantissa >> 39) & 1;
    mantissa &= (uint64_t(1) << 39) - 1;
    const double value = std::ldexp(1.0 + double(mantissa) / double(uint64_t(1) << 39), exponent - 129);
    return negative ? -value : value;
}

// Returns false after a warning when the version is not an accepted one, and raises through
// Corrupt when the file is damaged. The header in design is filled as reading goes on, while Items
// is replaced only at the end, so after an exception design may hold new header values beside its
// old items.
bool ReadLDFDesign(const QByteArray &bytes, const QString &FileName, TLdfDesign &design)
{
    const QString name = QFileInfo(FileName).fileName();
    ZardozStatus(QStringLiteral("Opening ") + name);
    const QByteArrayView all(bytes);
    // Has to precede the cut below, since first() requires the view to hold that many bytes.
    if (all.size() < kHeaderSize)
        Corrupt(name, Format(QStringLiteral("it holds %d bytes, its header alone takes %d"),
                             {qint64(all.size()), qint64(kHeaderSize)}));
    const TLdfBytes header(all.first(kHeaderSize), name, QStringLiteral("the header"));

    // The version's length byte is checked like every short string, but a
    // file whose version is no accepted one is refused as too old.
    const int versionLength = header.Byte(0);
    const QString version = versionLength <= 7 ? header.ShortString(0, 8) : QString();
    ZardozStatus(QStringLiteral("Version = ") + version);
    static const QStringList accepted = {QStringLiteral("LDF2001"), QStringLiteral("LDF2003"),
                                         QStringLiteral("LDF2004"), QStringLiteral("LDF2005")};
    if (!accepted.contains(version)) {
        ZardozWarning(name + QStringLiteral(" is not a supported Quendal Design file (older than 2001)."));
        return false;
    }
    // The year stands at characters 3 to 6: "LDF2003" gives 2003. The readers use it to decide
    // which fields of a record count.
    const int year = version.mid(3, 4).toInt();

    TXLDFHeader &h = design.Header;
    qsizetype pos = kHeaderSize;
    // In other versions the records start right after the header, and the second footer's height
    // and the title page values in design.Header stay as the caller set them.
    if (year == 2005) {
        if (all.size() - pos < kSettingsSize)
            Corrupt(name, QStringLiteral("it ends inside its settings block"));
        const TLdfBytes settings(all.sliced(pos, kSettingsSize), name, QStringLiteral("the settings block"));
        const int32_t grid = settings.Int32(0);
        // The stored spacing is used as it is; one that cannot be a grid keeps a quarter inch.
        h.SnapGrid = grid > 0 && grid <= 10000 ? uint32_t(grid) : 250;
        h.SnapGridOn = settings.Flag(4);
        h.SnapOn = settings.Flag(5);
        h.Inchs = settings.Flag(6);
        h.FooterHeight2 = DesignUnitsOf(CheckedInches(settings.Double(7), name, "second footer's height"));
        h.ReportHeader = settings.Flag(15);
        h.ReportHeight = DesignUnitsOf(CheckedInches(settings.Double(16), name, "title page's height"));
        pos += kSettingsSize;
    } else {
        h.SnapGrid = 250;
        h.SnapGridOn = h.SnapOn = h.Inchs = true;
    }
    // The values are converted to design units here, so the header carries the current version's
    // number and not the file's.
    h.ID = CurrentDesignVersion;
    h.PageHeight = DesignUnitsOf(CheckedInches(header.Double(12), name, "page height"));
    h.PageWidth = DesignUnitsOf(CheckedInches(header.Double(20), name, "page width"));
    h.Header1Height = DesignUnitsOf(CheckedInches(header.Double(28), name, "first header's height"));
    h.Header2Height = DesignUnitsOf(CheckedInches(header.Double(36), name, "second header's height"));
    h.FooterHeight1 = DesignUnitsOf(CheckedInches(header.Double(44), name, "first footer's height"));
    h.Orientation = header.Byte(52) == 1 ? poLandscape : poPortrait;

    const int32_t count = header.Int32(8);
    // The product is 64-bit, so a huge count cannot overflow. With 1000 bytes left, a count of 3
    // needs 1128 and is refused. Texts and pictures between the records are not counted here, so
    // the loop tests the remaining size again for each record.
    if (count < 0 || qint64(count) * kRecordSize > all.size() - pos)
        Corrupt(name, Format(QStringLiteral("it announces %d entities, %d bytes after its header hold at most %d"),
                             {count, qint64(all.size() - pos), qint64((all.size() - pos) / kRecordSize)}));
    ZardozStatus(Format(QStringLiteral("Loading %d entities."), {count}));

    std::vector<std::unique_ptr<TldBase>> items;
    for (int i = 1; i <= count; ++i) {
        const QString place = Format(QStringLiteral("entity %d of %d"), {i, count});
        if (all.size() - pos < kRecordSize)
            Corrupt(name, QStringLiteral("it ends inside ") + place);
        const TLdfBytes record(all.sliced(pos, kRecordSize), name, place);
        pos += kRecordSize;
        const int code = record.Byte(116);
        const int section = record.Byte(113);
        const TLdfKind *kind = KindOfCode(code);

        TLdfTrailing trailing;
        // Trailing bytes are taken before the record can be skipped below, so pos stands at the
        // next record even when no item is made from this one.
        if (kind && kind->Trailing == TTrailing::NoteText) {
            const int32_t length = record.Int32(168);
            if (length < 0 || length > all.size() - pos)
                Corrupt(name, Format(QStringLiteral("the text of %s claims %d bytes, %d remain"),
                                     {place, length, qint64(all.size() - pos)}));
            trailing.Text = DecodeWindows1252(all.sliced(pos, length));
            pos += length;
        } else if (kind && kind->Trailing == TTrailing::Bitmap) {
            qsizetype used = 0;
            trailing.Picture = TakeBitmap(all.sliced(pos), used, name, place);
            pos += used;
        }
        ZardozProgress(i, count);
        // A record without a reader or with a section out of range is logged and passed over; it
        // does not make the file invalid.
        if (!kind || section >= LocIdCount) {
            ZardozLog(Format(QStringLiteral("%s: %s (type %d, section %d) makes no design item."),
                             {name, place, code, section}));
            continue;
        }
        // Made without a list or a controller: until the import succeeds the item belongs to this
        // function and then to design.
        std::unique_ptr<TldBase> item = CreateItemOfKind(DesignType(code), nullptr, nullptr, TLocId(section));
        if (!item)
            continue;
        // These common fields are set before the kind's reader runs because some readers replace
        // them, as FillTadpole does the foreground and FillScalebar the entity name.
        item->Foreground = record.Colour(0);
        item->Background = record.Colour(4);
        item->FillBG = record.Flag(8);
        item->EntName = record.ShortString(48, 65);
        kind->Read(*item, record, trailing, year);
        Place(*item, record, kind->Placement);
        items.push_back(std::move(item));
    }
    design.Items = std::move(items);
    return true;
}

bool ImportLDFFile(const QString &FileName, TldController &Controller)
{
    // The destructor runs on every way out, so ZardozClose is also called after a failed open or
    // an exception from ReadLDFDesign.
    struct CloseStatus {
        ~CloseStatus() { ZardozClose(); }
    } closeStatus;
    if (!Controller.OList)
        throw Exception(QStringLiteral("A legacy design can only be imported into a design window."));

    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + FileName + QStringLiteral("\". ") + file.errorString());
    // Tested before readAll, so a file beyond the limit is not loaded into memory.
    if (file.size() > kLargestFile)
        throw Exception(QFileInfo(FileName).fileName() + QStringLiteral(" is too large to be a Quendal Design file."));
    const QByteArray bytes = file.readAll();

    // What the file does not hold (the title page of the older versions) is a new design's.
    TLdfDesign design{TXLDFHeader(Controller.Settings()), {}};
    // False means that the user has already been warned about the version; the controller is still
    // untouched.
    if (!ReadLDFDesign(bytes, FileName, design))
        return false;

    // Everything is read: only now does the design change.
    *Controller.Header = design.Header;
    for (const std::unique_ptr<TldBase> &read : design.Items) {
        // The items read so far have neither list nor controller, so each is created anew with
        // both and then takes its values through Assign. The originals are freed together with
        // design.
        std::unique_ptr<TldBase> item = CreateItemOfKind(read->ldID, Controller.OList.get(), &Controller, read->LocID);
        if (!item)
            continue;
        item->Assign(*read);
        TldBase *raw = item.release();
        if (Controller.OList)
            Controller.OList->Add(raw);
        raw->AddToEntList();
    }
    // Called once, after the last item has been added, instead of for each item.
    Controller.RepaintAll();
    return true;
}
