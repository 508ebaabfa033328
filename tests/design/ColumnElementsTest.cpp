// Every column and legend kind written to its design-file element with values
// that differ from a new item's and read back field by field; the value forms
// of the elements and the few children with forms of their own.

#include "ColumnTestSupport.h"

#include "resources/DrawingTools.h"

#include <functional>
#include <vector>

namespace {

// --- describing fields ---------------------------------------------------------
struct Field {
    // The member's name as written in the code. It labels a failed comparison and lets a test skip
    // a single field.
    QString name;
    // The value as text, so that members of unlike types fit in one list and a mismatch prints
    // readably.
    QString value;
};
using Fields = std::vector<Field>;

// First of a family of overloads that turn a member into text. FIELD relies on overload resolution
// to pick one by the member's type, so a new member type may need an overload here.
QString Text(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString Text(int v)
{
    return QString::number(v);
}
QString Text(unsigned v)
{
    return QString::number(v);
}
// A byte prints as a number, not as the character with that code.
QString Text(uint8_t v)
{
    return QString::number(v);
}
// Seventeen significant digits tell any two different doubles apart, so even a change in the last
// bit shows up in the comparison.
QString Text(double v)
{
    return QString::number(v, 'g', 17);
}
// The quotes make an empty text and blanks at either end visible in a failure message.
QString Text(const QString &v)
{
    return QLatin1Char('"') + v + QLatin1Char('"');
}
// Enumerations are compared by number. The cast is what reaches the int overload: Text(v) would
// choose this function again and recurse without end. The same holds for the enumerations that
// follow.
QString Text(TScaleStyle v)
{
    return Text(int(v));
}
QString Text(TArrowStyle v)
{
    return Text(int(v));
}
QString Text(TScaleBarType v)
{
    return Text(int(v));
}
QString Text(TLblLocation v)
{
    return Text(int(v));
}
QString Text(TQDFillType v)
{
    return Text(int(v));
}
// The whole set of styles becomes one number, so a single style lost or gained changes the text.
QString Text(TFontStyles v)
{
    return Text(int(v.Bits()));
}
// The corners are listed as left, top, right, bottom, the order used by the braced places in the
// cases.
QString Text(const TRect &r)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}
QString Text(const TldPen &p)
{
    return QStringLiteral("%1/%2/%3/%4").arg(int(p.Style)).arg(p.Color).arg(p.Width).arg(p.WaveAmp);
}
QString Text(const TldBrush &b)
{
    return QStringLiteral("%1/%2").arg(int(b.Style)).arg(b.Color);
}
// A font counts as equal when name, size, style and colour agree; other font properties are not
// looked at.
QString Text(const TFont &f)
{
    return QStringLiteral("%1/%2/%3/%4").arg(f.Name).arg(f.Size()).arg(f.Style.Bits()).arg(f.Color);
}
// Each arg call fills the lowest numbered places still open, so the calls have to stay in the
// order of the numbers. The call with two texts fills %3 and %4, the major pen before the minor
// one.
QString Text(const THorzGrid &g)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(g.min)
        .arg(g.maj)
        .arg(Text(g.majPen), Text(g.minPen))
        .arg(g.linear)
        .arg(g.plotted);
}
QString Text(const TVertGrid &g)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(g.min).arg(g.maj).arg(Text(g.majPen), Text(g.minPen)).arg(g.plotted);
}
// All nine texts go into one arg call, which fills the places in a single pass. A percent sign in
// an inserted text, such as a font name, is therefore not taken for another place.
QString Text(const TCurveLegend &l)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
        .arg(Text(l.enabled), Text(l.depth_interval), Text(l.labels), Text(l.font), Text(l.angle), Text(l.Transparency),
             Text(l.decimals), Text(l.on_change), Text(l.offset));
}
// Rows are joined in table order, so a missing, repeated or swapped row changes the text. Two rows
// read as "border:pattern:caption|border:pattern:caption".
QString Text(const std::vector<TPatLegend> &rows)
{
    QStringList texts;
    for (const TPatLegend &r : rows)
        texts << QStringLiteral("%1:%2:%3").arg(Text(r.Border), r.PatRec.AsString(), r.Caption);
    return texts.join(u'|');
}
// Built like the pattern rows, with the symbol's own text form in front of the caption.
QString Text(const std::vector<TSymLegend> &rows)
{
    QStringList texts;
    for (const TSymLegend &r : rows)
        texts << r.Sym.AsString(u'/') + u':' + r.Caption;
    return texts.join(u'|');
}

// Needs a local named i that holds the item in its real class. The argument gives both the label
// and the member access, so FIELD(Border) becomes the text "Border" beside Text(i.Border).
#define FIELD(x)                                                                                                       \
    Field                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(#x), Text(i.x)                                                                                  \
    }

// The cast is to a reference, so an item of another class throws std::bad_cast instead of being
// read as something it is not.
template <class T>
const T &As(const TldBase &item)
{
    return dynamic_cast<const T &>(item);
}

// The place and section every item stores.
Fields Placed(const TldBase &i)
{
    // LocID is built by hand because its enumeration has no Text overload; the cast to int makes
    // it printable.
    return {FIELD(Location), Field{QStringLiteral("LocID"), Text(int(i.LocID))}};
}

// Takes the left list by value and appends the right one, keeping the order. The tests compare
// lists index by index, so the shared fields have to stay in front for every item.
Fields operator+(Fields a, const Fields &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- values that differ from every default ---------------------------------------
THorzGrid SomeHorzGrid()
{
    // Major and minor values differ from each other as well as from a new grid's, so two swapped
    // children show up as surely as a lost one.
    THorzGrid g;
    g.min = 7;
    g.maj = 3;
    g.majPen.MakePen(psDash, clRed, 2, 0);
    g.minPen.MakePen(psDashDot, clGreen, 1, 0);
    g.linear = false;
    g.plotted = true;
    return g;
}

TVertGrid SomeVertGrid()
{
    // Unlike the horizontal grid's whole numbers, the spacings here are reals, and 2.5 shows that
    // the fraction is kept.
    TVertGrid g;
    g.min = 2.5;
    g.maj = 25.0;
    g.majPen.MakePen(psDashDotDot, clBlue, 3, 0);
    g.minPen.MakePen(psSolid, clTeal, 1, 0);
    g.plotted = true;
    return g;
}

// Makes a body column with no list or controller behind it, at the common test place. Kinds that
// store no table name of their own, such as the cross plot, pass an empty one.
template <class T>
std::unique_ptr<T> NewColumn(const char *name = "Table A")
{
    auto i = std::make_unique<T>(nullptr, nullptr, liBody);
    i->Location = kColumnPlace;
    i->EntName = QString::fromLatin1(name);
    return i;
}

// Ties a kind to two functions that must agree on its class: fields casts the item that make
// returned, and also the blank, reread and copied items of the same kind. The text in kind labels
// failures.
struct KindCase {
    const char *kind;
    std::function<std::unique_ptr<TldBase>()> make;  // non-default values in every stored field
    std::function<Fields(const TldBase &)> fields;   // the stored fields
};

// Built once at the first call and shared by the tests. A newly stored member needs both a value
// in make and a FIELD in fields: with the FIELD alone the check against a new item's values fails,
// and without it the member goes untested.
const std::vector<KindCase> &Cases()
{
    static const std::vector<KindCase> cases = {
        {"curve",
         [] {
             auto i = NewColumn<TldCurve>();
             i->Group = QStringLiteral("Logs");
             i->Background = clAqua;
             i->Border = false;
             // The scale is reversed on purpose, 1500.25 down to 3.5, and comes back so because
             // MinLeft is cleared below. With MinLeft set, reading would swap the two values and
             // clear the flag. A value above a thousand also takes the written form through its
             // thousands separator.
             i->MinVal = 1500.25;
             i->MaxVal = 3.5;
             i->MinLeft = false;
             i->Linear = false;
             i->ldPen = SomePen();
             i->Grid_On_Top = true;
             i->HorzGrid = SomeHorzGrid();
             i->VertGrid = SomeVertGrid();
             i->WrapStyle = 3;
             i->Style = 5;
             i->Symbol_size = 7;
             i->Symbol_num = csTriCross;
             i->Symbol_color = clPurple;
             // The legend is a group of members that FIELD compares as one text, so each of its
             // nine members gets a value of its own here.
             i->Legend.enabled = true;
             i->Legend.depth_interval = 250;
             i->Legend.labels = 3;
             i->Legend.font = SomeFont();
             i->Legend.angle = 90;
             i->Legend.Transparency = true;
             i->Legend.decimals = 2;
             i->Legend.on_change = false;
             i->Legend.offset = 7.5;
             i->ValColor = true;
             i->MinColor = clLime;
             i->MaxColor = clFuchsia;
             i->Vertical = true;
             i->FillLeft2Right = false;
             i->TrueDepth = true;
             i->VertDip = true;
             i->Rounding = 100;
             i->ScaleStyle = ssTable;
             i->BreakCurve = false;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldCurve>(b);
             return Placed(i) +
                    Fields{FIELD(EntName),      FIELD(Group),       FIELD(Background),     FIELD(Border),
                           FIELD(MinVal),       FIELD(MaxVal),      FIELD(MinLeft),        FIELD(Linear),
                           FIELD(ldPen),        FIELD(Grid_On_Top), FIELD(HorzGrid),       FIELD(VertGrid),
                           FIELD(WrapStyle),    FIELD(Style),       FIELD(Symbol_size),    FIELD(Symbol_num),
                           FIELD(Symbol_color), FIELD(Legend),      FIELD(ValColor),       FIELD(MinColor),
                           FIELD(MaxColor),     FIELD(Vertical),    FIELD(FillLeft2Right), FIELD(TrueDepth),
                           FIELD(VertDip),      FIELD(Rounding),    FIELD(ScaleStyle),     FIELD(BreakCurve)};
         }},
        {"cross plot",
         [] {
             // The name stays empty because a cross plot names its two curves separately, in
             // EntName_1 and EntName_2, and EntName is not among the fields compared.
             auto i = NewColumn<TldCrossFill>("");
             i->Border = false;
             i->Grid_On_Top = true;
             i->HorzGrid = SomeHorzGrid();
             i->VertGrid = SomeVertGrid();
             i->MidBrush = {bsDiagCross, clOlive};
             i->EntName_1 = QStringLiteral("Gamma");
             i->Group1 = QStringLiteral("G1");
             i->MinLeft1 = false;
             // Both scales of the cross plot have to run upwards. Reading swaps a reversed one and
             // inverts its MinLeft flag whatever the flag was, so 20 to 10 would not come back as
             // written.
             i->MinVal1 = 10;
             i->MaxVal1 = 20;
             i->Linear_1 = false;
             i->PlotLine_1 = false;
             i->ldPen_1 = SomePen();
             i->ldBrush_1 = {bsHorizontal, clMaroon};
             i->FillLeft2Right_1 = false;
             i->ScaleStyle_1 = ssAutomatic;
             // The second curve's names, scale and pen differ from the first's, so children stored
             // under the wrong number are noticed.
             i->EntName_2 = QStringLiteral("Density");
             i->Group2 = QStringLiteral("G2");
             i->MinLeft2 = false;
             i->MinVal2 = 1.5;
             i->MaxVal2 = 2.5;
             i->Linear_2 = false;
             i->PlotLine_2 = false;
             i->ldPen_2.MakePen(psDot, clRed, 2, 0.5);
             i->ldBrush_2 = {bsVertical, clNavy};
             // True here but false for the first curve, because a new cross plot fills the two
             // curves in opposite directions and each value must differ from its default.
             i->FillLeft2Right_2 = true;
             i->ScaleStyle_2 = ssTable;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldCrossFill>(b);
             return Placed(i) +
                    Fields{FIELD(Border),    FIELD(Grid_On_Top),      FIELD(HorzGrid),         FIELD(VertGrid),
                           FIELD(MidBrush),  FIELD(EntName_1),        FIELD(Group1),           FIELD(MinLeft1),
                           FIELD(MinVal1),   FIELD(MaxVal1),          FIELD(Linear_1),         FIELD(PlotLine_1),
                           FIELD(ldPen_1),   FIELD(ldBrush_1),        FIELD(FillLeft2Right_1), FIELD(ScaleStyle_1),
                           FIELD(EntName_2), FIELD(Group2),           FIELD(MinLeft2),         FIELD(MinVal2),
                           FIELD(MaxVal2),   FIELD(Linear_2),         FIELD(PlotLine_2),       FIELD(ldPen_2),
                           FIELD(ldBrush_2), FIELD(FillLeft2Right_2), FIELD(ScaleStyle_2)};
         }},
        {"bar graph",
         [] {
             auto i = NewColumn<TldHistogram>();
             i->Group = QStringLiteral("Bars");
             i->Foreground = clRed;
             i->Border = false;
             i->FillBG = true;
             i->Background = clGreen;
             i->minLeft = false;
             // The scale runs upwards, so the reordering of reversed scales leaves it and the
             // cleared minLeft alone.
             i->minVal = 5;
             i->maxVal = 2500;
             i->linear = false;
             i->Grid_On_Top = true;
             i->ldBrush = {bsCross, clTeal};
             i->ldPen = SomePen();
             i->HorzGrid = SomeHorzGrid();
             i->VertGrid = SomeVertGrid();
             i->ValueColor = true;
             i->minColor = clLime;
             i->maxColor = clBlue;
             i->OneColor = true;
             // A bar graph takes a SCALE of 1 as automatic and 2 as manual, so the automatic style
             // is the one that can be told from a new item's and still come back.
             i->ScaleStyle = ssAutomatic;
             i->Truncate = false;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldHistogram>(b);
             return Placed(i) + Fields{FIELD(EntName),  FIELD(Group),      FIELD(Foreground),  FIELD(Border),
                                       FIELD(FillBG),   FIELD(Background), FIELD(minLeft),     FIELD(minVal),
                                       FIELD(maxVal),   FIELD(linear),     FIELD(Grid_On_Top), FIELD(ldBrush),
                                       FIELD(ldPen),    FIELD(HorzGrid),   FIELD(VertGrid),    FIELD(ValueColor),
                                       FIELD(minColor), FIELD(maxColor),   FIELD(OneColor),    FIELD(ScaleStyle),
                                       FIELD(Truncate)};
         }},
        {"bar graph values",
         [] {
             auto i = NewColumn<TldHistText>();
             i->Group = QStringLiteral("Bars");
             i->Border = false;
             i->Font = SomeFont();
             i->Decimals = 3;
             i->OpaqueBG = false;
             // This colour is stored as one plain number and not as red, green and blue parts.
             i->Background = clYellow;
             i->Align = TA_RIGHT;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldHistText>(b);
             return Placed(i) + Fields{FIELD(EntName),  FIELD(Group),    FIELD(Border),     FIELD(Font),
                                       FIELD(Decimals), FIELD(OpaqueBG), FIELD(Background), FIELD(Align)};
         }},
        {"pattern percent",
         [] {
             auto i = NewColumn<TldPatternPercent>();
             // Beside its place, this kind stores nothing but its name and its border.
             i->Border = false;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldPatternPercent>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Border)};
         }},
        {"symbol column",
         [] {
             auto i = NewColumn<TldSymbolColumn>();
             i->Border = false;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldSymbolColumn>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Border)};
         }},
        {"text column",
         [] {
             auto i = NewColumn<TldTextColumn>();
             i->Group = QStringLiteral("Notes");
             i->Border = false;
             i->Font = SomeFont();
             // DT_RIGHT is 2 and survives reading, which drops the bit worth 256 that a new text
             // column writes.
             i->Alignment = DT_RIGHT;
             i->DepthAlign = 2;
             i->Margin = 0.125;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldTextColumn>(b);
             return Placed(i) + Fields{FIELD(EntName),   FIELD(Group),      FIELD(Border), FIELD(Font),
                                       FIELD(Alignment), FIELD(DepthAlign), FIELD(Margin)};
         }},
        {"vertical text",
         [] {
             auto i = NewColumn<TldVerticalText>();
             i->Group = QStringLiteral("Notes");
             i->Border = false;
             i->Font = SomeFont();
             i->Down = false;
             i->Arrows = false;
             i->ArrowStyle = asNoMargin;
             // FillBG belongs to this class too but has no place in the case, because the element
             // does not keep it and it would come back cleared.
             i->Background = clSilver;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldVerticalText>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Group),  FIELD(Border),     FIELD(Font),
                                       FIELD(Down),    FIELD(Arrows), FIELD(ArrowStyle), FIELD(Background)};
         }},
        {"interval text",
         [] {
             auto i = NewColumn<TldIntervalText>();
             i->Group = QStringLiteral("Notes");
             i->Border = false;
             i->Font = SomeFont();
             i->VAlign = 2;
             // Zero is a usable test value here because it is not what a new column has; the check
             // against a new item's values would fail otherwise.
             i->HAlign = 0;
             i->SampleBox = false;
             i->Margin = 0.25;
             i->AutoOffset = true;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldIntervalText>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Group),     FIELD(Border), FIELD(Font),      FIELD(VAlign),
                                       FIELD(HAlign),  FIELD(SampleBox), FIELD(Margin), FIELD(AutoOffset)};
         }},
        {"lithology",
         [] {
             auto i = NewColumn<TldLithology>();
             i->Border = false;
             i->Profile = true;
             i->ProfileName = QStringLiteral("Gamma");
             i->ProfileLeftVal = 12.5;
             i->ProfileRightVal = 150;
             i->ProfileLeft2Right = false;
             return i;
         },
         [](const TldBase &b) {
             // Group is not listed, since a lithology element ignores one.
             const auto &i = As<TldLithology>(b);
             return Placed(i) + Fields{FIELD(EntName),          FIELD(Border),         FIELD(Profile),
                                       FIELD(ProfileName),      FIELD(ProfileLeftVal), FIELD(ProfileRightVal),
                                       FIELD(ProfileLeft2Right)};
         }},
        {"description",
         [] {
             auto i = NewColumn<TldDescription>();
             i->Border = false;
             i->Font = SomeFont();
             i->Alignment = DT_CENTER;
             i->Margin = 0.1;
             i->AutoOffset = false;
             i->MoveUp = true;
             i->PlotKeyword = false;
             i->PlotKeywordColon = false;
             i->PlotDescription = false;
             i->DrawLines = false;
             i->PlotParens = true;
             i->Elevation = true;
             i->Thickness = true;
             i->UseThickPrefix = true;
             i->NewLine = true;
             i->IntTop = true;
             i->IntBase = true;
             i->IntPrefix = QStringLiteral("[");
             // The blank in front has to survive: this text is not trimmed on reading, unlike the
             // curve names of a cross plot.
             i->IntSeparator = QStringLiteral(" to");
             i->IntPostfix = QStringLiteral("]");
             i->ThickPrefix = QStringLiteral("th=");
             i->IntDecimals = 2;
             i->TrailingZeros = true;
             i->IntThousands = false;
             // Strike-out is avoided because the element drops it, and the set would then come
             // back smaller than it was written.
             i->KeyFontStyle = {fsBold, fsItalic};
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldDescription>(b);
             return Placed(i) +
                    Fields{FIELD(EntName),          FIELD(Border),          FIELD(Font),           FIELD(Alignment),
                           FIELD(Margin),           FIELD(AutoOffset),      FIELD(MoveUp),         FIELD(PlotKeyword),
                           FIELD(PlotKeywordColon), FIELD(PlotDescription), FIELD(DrawLines),      FIELD(PlotParens),
                           FIELD(Elevation),        FIELD(Thickness),       FIELD(UseThickPrefix), FIELD(NewLine),
                           FIELD(IntTop),           FIELD(IntBase),         FIELD(IntPrefix),      FIELD(IntSeparator),
                           FIELD(IntPostfix),       FIELD(ThickPrefix),     FIELD(IntDecimals),    FIELD(TrailingZeros),
                           FIELD(IntThousands),     FIELD(KeyFontStyle)};
         }},
        {"fill bar",
         [] {
             auto i = NewColumn<TldFillColumn>();
             i->Group = QStringLiteral("Fills");
             i->Border = false;
             // A new fill bar has a solid maroon brush, so both the style and the colour are
             // changed.
             i->ldBrush = {bsBDiagonal, clTeal};
             i->Foreground = clRed;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldFillColumn>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Group), FIELD(Border), FIELD(ldBrush), FIELD(Foreground)};
         }},
        {"picture column",
         [] {
             auto i = NewColumn<TldRasterColumn>();
             i->Border = false;
             i->Stretch = true;
             i->Frame = false;
             i->Imbed = false;
             i->ClipWidth = false;
             i->Foreground = clNavy;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldRasterColumn>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Border),    FIELD(Stretch),   FIELD(Frame),
                                       FIELD(Imbed),   FIELD(ClipWidth), FIELD(Foreground)};
         }},
        {"well construction",
         [] {
             auto i = NewColumn<TldWellColumn>();
             i->Border = false;
             i->Diameter = 8.5;
             i->Margin = 0.1;
             i->PlotText = true;
             i->Split = 45;
             i->PlotLeaders = false;
             i->Leaders = SomePen();
             i->Labels = SomeFont();
             i->Arrows = false;
             return i;
         },
         [](const TldBase &b) {
             // Foreground is not listed: the well element writes it but does not take it back on
             // reading.
             const auto &i = As<TldWellColumn>(b);
             return Placed(i) + Fields{FIELD(EntName),  FIELD(Border), FIELD(Diameter),    FIELD(Margin),
                                       FIELD(PlotText), FIELD(Split),  FIELD(PlotLeaders), FIELD(Leaders),
                                       FIELD(Labels),   FIELD(Arrows)};
         }},
        {"tadpole",
         [] {
             auto i = NewColumn<TldTadpole>();
             i->Border = false;
             i->Size = 0.3;
             // The grids go through the same helpers as those of the curve, so a tadpole grid is
             // held to the same full set of grid members.
             i->HorzGrid = SomeHorzGrid();
             i->VertGrid = SomeVertGrid();
             i->Style = 2;
             i->Scale = true;
             i->MinSize = 0.05;
             i->MaxSize = 0.5;
             i->ValueColor = true;
             i->Foreground = clMaroon;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldTadpole>(b);
             return Placed(i) + Fields{FIELD(EntName),  FIELD(Border),     FIELD(Size),      FIELD(HorzGrid),
                                       FIELD(VertGrid), FIELD(Style),      FIELD(Scale),     FIELD(MinSize),
                                       FIELD(MaxSize),  FIELD(ValueColor), FIELD(Foreground)};
         }},
        {"fracture",
         [] {
             auto i = NewColumn<TldFracture>();
             i->Border = false;
             i->ProjectedAzi = 135;
             i->FixedWidth = 4;
             i->ScaleAperture = true;
             i->MinAperture = 0.5;
             i->MaxAperture = 20;
             i->ScaleRadius = true;
             i->MinRadius = 1;
             i->MaxRadius = 50;
             i->ColumnColor = true;
             i->Foreground = clGreen;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldFracture>(b);
             return Placed(i) + Fields{FIELD(EntName),     FIELD(Border),        FIELD(ProjectedAzi),
                                       FIELD(FixedWidth),  FIELD(ScaleAperture), FIELD(MinAperture),
                                       FIELD(MaxAperture), FIELD(ScaleRadius),   FIELD(MinRadius),
                                       FIELD(MaxRadius),   FIELD(ColumnColor),   FIELD(Foreground)};
         }},
        {"water level",
         [] {
             auto i = NewColumn<TldAquifer>();
             i->Background = clSilver;
             i->FillSymbol = true;
             i->Foreground = clRed;
             i->Border = false;
             i->LineToBase = false;
             i->Pen = SomePen();
             // The fill is stored as a number of which reading keeps the low byte.
             i->Fill = TQDFillType::ftNone;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldAquifer>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Background), FIELD(FillSymbol), FIELD(Foreground),
                                       FIELD(Border),  FIELD(LineToBase), FIELD(Pen),        FIELD(Fill)};
         }},
        {"vertical line",
         [] {
             // Built without NewColumn because a vertical line stores no name and needs a place of
             // its own whose left and right edges are the same.
             auto i = std::make_unique<TldVertLine>(nullptr, nullptr, liBody);
             i->Location = {1500, 0, 1500, 10000};
             i->IgnoreMargins = true;
             i->ldPen = SomePen();
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldVertLine>(b);
             return Placed(i) + Fields{FIELD(IgnoreMargins), FIELD(ldPen)};
         }},
        {"horizontal line",
         [] {
             auto i = NewColumn<TldHorzLine>();
             i->Group = QStringLiteral("Lines");
             i->ldPen = SomePen();
             i->AutoInterval = true;
             // Above a thousand and with a fraction, so it is written with both a thousands
             // separator and a decimal point.
             i->Interval = 1250.5;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldHorzLine>(b);
             return Placed(i) +
                    Fields{FIELD(EntName), FIELD(Group), FIELD(ldPen), FIELD(AutoInterval), FIELD(Interval)};
         }},
        {"scale bar",
         [] {
             auto i = std::make_unique<TldScalebar>(nullptr, nullptr, liBody);
             i->EntName = QStringLiteral("Survey");
             i->Xpos = 240;
             // Comes after Xpos, from which it is worked out: 240 pixels at 96 to the inch are
             // 2500 thousandths. Writing takes the place from the axis as well, so any other
             // Location here would not match the one read back.
             i->Location = i->AxisLocation();
             i->ScaleStyle = sbTVDabs;
             // Tick ends are hundredths of an inch from the axis, negative to its left. Left and
             // right ends differ in size as well as sign, so a swap cannot pass.
             i->MajTickLeft = -10;
             i->MajTickRight = 12.5;
             i->MinTickLeft = -5;
             i->MinTickRight = 6;
             i->MajTickInc = 50;
             i->MinTickInc = 10;
             i->PlotLabels = false;
             i->LblLocation = llBoth;
             i->LblAngle = -90;
             i->LblAdjust = true;
             i->VertDip = false;
             i->Font = SomeFont();
             i->Decimals = 2;
             i->Convert = true;
             i->ConvertIndex = 3;
             i->CustomValue = 0.5;
             i->HideAxis = true;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldScalebar>(b);
             return Placed(i) +
                    Fields{FIELD(EntName),      FIELD(Xpos),         FIELD(ScaleStyle),   FIELD(MajTickLeft),
                           FIELD(MajTickRight), FIELD(MinTickLeft),  FIELD(MinTickRight), FIELD(MajTickInc),
                           FIELD(MinTickInc),   FIELD(PlotLabels),   FIELD(LblLocation),  FIELD(LblAngle),
                           FIELD(LblAdjust),    FIELD(VertDip),      FIELD(Font),         FIELD(Decimals),
                           FIELD(Convert),      FIELD(ConvertIndex), FIELD(CustomValue),  FIELD(HideAxis)};
         }},
        {"value legend",
         [] {
             // The legends stand in header and footer sections, so the section is also compared
             // with values other than the body's.
             auto i = std::make_unique<TldLegend>(nullptr, nullptr, liHeader2);
             i->Location = {200, 300, 2200, 1300};
             i->EntName = QStringLiteral("Gamma");
             // The three fonts differ from one another too, which shows if one is stored in
             // another's place. What is not set on Font2 and FontMM keeps its default, which those
             // fonts share with a new item.
             i->Font1 = SomeFont();
             i->Font2.Name = QStringLiteral("Times New Roman");
             i->Font2.SetSize(11);
             i->FontMM.Name = QStringLiteral("Verdana");
             i->FontMM.Style = {fsItalic};
             i->Border = false;
             i->Title1 = QStringLiteral("Gamma ray");
             i->Title2 = QStringLiteral("API");
             i->Decimals = 3;
             i->Graphic = false;
             i->FillBG = true;
             i->Background = clAqua;
             i->Linked = false;
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldLegend>(b);
             return Placed(i) + Fields{FIELD(EntName), FIELD(Font1),  FIELD(Font2),      FIELD(FontMM),
                                       FIELD(Border),  FIELD(Title1), FIELD(Title2),     FIELD(Decimals),
                                       FIELD(Graphic), FIELD(FillBG), FIELD(Background), FIELD(Linked)};
         }},
        {"pattern legend",
         [] {
             auto i = std::make_unique<TldPatternLegend>(nullptr, nullptr, liFooter1);
             i->Location = {100, 100, 3100, 2100};
             i->Background = clYellow;
             i->FillBG = true;
             i->Foreground = clBlue;
             i->Frame = false;
             // Four different margins, so that two exchanged sides are noticed.
             i->Margins = {50, 60, 70, 80};
             i->Font = SomeFont();
             i->Title = QStringLiteral("Lithology");
             i->TitleFont.Name = QStringLiteral("Arial");
             i->TitleFont.SetSize(14);
             i->Columns = 2;
             i->ColumnMargin = 120;
             i->RowHeight = 300;
             i->RowMargin = 40;
             // The rows differ in border, pattern and caption, which shows both a changed order
             // and a value taken from the neighbouring row.
             TPatLegend sand;
             sand.Border = false;
             sand.PatRec = MakePatternRec(12, 2.5, clYellow, clBlack, 2);
             sand.Caption = QStringLiteral("Sand");
             TPatLegend clay;
             clay.Border = true;
             clay.PatRec = MakePatternRec(3, 4.0, clWhite, clGreen, 1);
             clay.Caption = QStringLiteral("Clay");
             i->Table = {sand, clay};
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldPatternLegend>(b);
             return Placed(i) + Fields{FIELD(Background), FIELD(FillBG),       FIELD(Foreground), FIELD(Frame),
                                       FIELD(Margins),    FIELD(Font),         FIELD(Title),      FIELD(TitleFont),
                                       FIELD(Columns),    FIELD(ColumnMargin), FIELD(RowHeight),  FIELD(RowMargin),
                                       FIELD(Table)};
         }},
        {"symbol legend",
         [] {
             auto i = std::make_unique<TldSymbolLegend>(nullptr, nullptr, liHeaderR);
             i->Location = {100, 100, 3100, 2100};
             i->Background = clYellow;
             i->FillBG = true;
             i->Foreground = clBlue;
             i->Frame = false;
             i->Margins = {50, 60, 70, 80};
             i->Font = SomeFont();
             i->Title = QStringLiteral("Symbols");
             i->TitleFont.Name = QStringLiteral("Arial");
             i->Columns = 3;
             i->ColumnMargin = 120;
             i->RowHeight = 300;
             i->RowMargin = 40;
             // The two rows cover both forms of a symbol: a drawn one with number and colour, and
             // a bitmapped one with index, foreground, background and border.
             TSymLegend vector;
             vector.Sym.SetNumber(5);
             vector.Sym.SetColor(clRed);
             vector.Caption = QStringLiteral("Water strike");
             TSymLegend raster;
             raster.Sym.Bitmapped = true;
             raster.Sym.SetIndex(3);
             raster.Sym.SetForeground(clBlue);
             raster.Sym.Background = clYellow;
             raster.Sym.Border = false;
             raster.Caption = QStringLiteral("Sample");
             i->Table = {vector, raster};
             return i;
         },
         [](const TldBase &b) {
             const auto &i = As<TldSymbolLegend>(b);
             return Placed(i) + Fields{FIELD(Background), FIELD(FillBG),       FIELD(Foreground), FIELD(Frame),
                                       FIELD(Margins),    FIELD(Font),         FIELD(Title),      FIELD(TitleFont),
                                       FIELD(Columns),    FIELD(ColumnMargin), FIELD(RowHeight),  FIELD(RowMargin),
                                       FIELD(Table)};
         }},
    };
    return cases;
}

using ColumnElementsTest = ColumnTest;

TEST_F(ColumnElementsTest, EveryKindReadsBackFieldByField)
{
    for (const KindCase &c : Cases()) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<TldBase> written = c.make();
        // A new item of the same kind supplies the defaults; it is never written.
        const std::unique_ptr<TldBase> fresh = CreateItemOfKind(written->ldID, nullptr, nullptr, liBody);
        const Fields values = c.fields(*written);
        const Fields defaults = c.fields(*fresh);
        // Every stored field differs from a new item's, so none can be lost unseen.
        for (size_t f = 0; f < values.size(); ++f) {
            // The section is exempt because the columns are made in the body, like the new item,
            // so their LocID is rightly the same. It is still compared after the round trip.
            if (values[f].name == QStringLiteral("LocID"))
                continue;
            EXPECT_NE(values[f].value.toStdString(), defaults[f].value.toStdString())
                << "not set apart: " << values[f].name.toStdString();
        }

        const std::unique_ptr<TldBase> read = RoundTrip(*written);
        // Stops before the item is used, since an element that is not recognised would leave
        // nothing to compare.
        ASSERT_TRUE(read) << c.kind;
        EXPECT_EQ(read->ldID, written->ldID);
        const Fields back = c.fields(*read);
        // The loop below uses one index for both lists, so their sizes have to agree first.
        ASSERT_EQ(back.size(), values.size());
        for (size_t f = 0; f < values.size(); ++f)
            EXPECT_EQ(back[f].value.toStdString(), values[f].value.toStdString()) << values[f].name.toStdString();
    }
}

TEST_F(ColumnElementsTest, EveryKindCopiesThroughAssign)
{
    // Undo snapshots copy an item into another through its element.
    for (const KindCase &c : Cases()) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<TldBase> written = c.make();
        // Assign needs a target of the same kind; it starts with a new item's values, all of which
        // but the section differ from those to be copied.
        const std::unique_ptr<TldBase> copy = CreateItemOfKind(written->ldID, nullptr, nullptr, liBody);
        copy->Assign(*written);
        const Fields values = c.fields(*written);
        const Fields back = c.fields(*copy);
        for (size_t f = 0; f < values.size(); ++f)
            EXPECT_EQ(back[f].value.toStdString(), values[f].value.toStdString()) << values[f].name.toStdString();
        // A second copy over the first changes nothing (table rows are not added twice).
        copy->Assign(*written);
        // The last field is enough here: for both legends it is the table, and a copy that
        // appended rows instead of replacing them would show four rows where there should be two.
        EXPECT_EQ(c.fields(*copy).back().value.toStdString(), values.back().value.toStdString());
    }
}

TEST_F(ColumnElementsTest, ChildrenAreWrittenInTheirOrderWithTheirExactNames)
{
    // New items with their default values are enough, as only the names and order of the children
    // are compared. The lists mix cases, as in "Border" and "cAUTO_OFFSET", and the comparison
    // respects case.
    const struct {
        std::unique_ptr<TldBase> item;
        QStringList children;
    } cases[] = {
        {std::make_unique<TldCurve>(nullptr, nullptr, liBody),
         QStringList{"LOCATION",  "ENTNAME", "GROUP",  "BACKGROUND", "Border",   "PEN",      "LEFTMIN",    "MIN",
                     "MAX",       "LINEAR",  "ONTOP",  "HORZGRID",   "VERTGRID", "WRAP",     "STYLE",      "SIZE",
                     "INDEX",     "COLOR",   "LEGEND", "VALUECOLOR", "MINCOLOR", "MAXCOLOR", "VERT_COLOR", "L2R",
                     "TRUEDEPTH", "VERTDIP", "ROUND",  "SCALE",      "BREAK"}},
        {std::make_unique<TldCrossFill>(nullptr, nullptr, liBody),
         QStringList{"LOCATION", "Border",    "ONTOP",   "HORZGRID",  "VERTGRID", "BRUSH",     "ENTNAME_1",
                     "GROUP_1",  "LEFTMIN_1", "MIN_1",   "MAX_1",     "LINEAR_1", "LINE_1",    "PEN_1",
                     "BRUSH_1",  "L2R_1",     "SCALE_1", "ENTNAME_2", "GROUP_2",  "LEFTMIN_2", "MIN_2",
                     "MAX_2",    "LINEAR_2",  "LINE_2",  "PEN_2",     "BRUSH_2",  "L2R_2",     "SCALE_2"}},
        {std::make_unique<TldIntervalText>(nullptr, nullptr, liBody),
         QStringList{"LOCATION", "ENTNAME", "GROUP", "Border", "FONT", "VALIGN", "HALIGN", "BOX", "MARGINS",
                     "cAUTO_OFFSET"}},
        {std::make_unique<TldAquifer>(nullptr, nullptr, liBody),
         QStringList{"ENTNAME", "BACKGROUND", "FILLBG", "FOREGROUND", "Border", "LINE", "PEN", "FILL", "LOCATION"}},
        {std::make_unique<TldWellColumn>(nullptr, nullptr, liBody),
         QStringList{"LOCATION", "ENTNAME", "Border", "MARGINS", "DIAMETER", "FOREGROUND", "TEXT", "SPLIT", "LEADERS",
                     "PEN", "FONT", "ARROW"}},
        {std::make_unique<TldPatternPercent>(nullptr, nullptr, liBody), QStringList{"LOCATION", "ENTNAME", "Border"}},
        {std::make_unique<TldVertLine>(nullptr, nullptr, liBody), QStringList{"LOCATION", "PEN", "MARGINS"}},
        {std::make_unique<TldLegend>(nullptr, nullptr, liHeader1),
         QStringList{"LOCATION", "ENTNAME", "FONT_1", "FONT_2", "FONT_MM", "Border", "TEXT_1", "TEXT_2", "DECIMALS",
                     "GRAPHIC", "FILLBG", "BACKGROUND", "LINK"}},
    };
    for (const auto &c : cases) {
        XmlDoc doc;
        // The item adds its own element below the section it is given, so its children are found
        // one level down, under the root's first child.
        c.item->SaveToXML(doc.resetRoot("SECTION"));
        QStringList names;
        for (XmlElement child : doc.root().firstChild().children())
            names << child.nameString();
        EXPECT_EQ(names, c.children) << doc.root().firstChild().name();
    }
}

TEST_F(ColumnElementsTest, RealsUseTheInvariantFormWithThousandsAndReadUnreadableTextAsTheLowestValue)
{
    // MinVal keeps its default of zero, which has to be written with a decimal as well: 0.0 and
    // not 0.
    TldCurve curve(nullptr, nullptr, liBody);
    curve.MaxVal = 1500;
    const QByteArray xml = Written(curve);
    EXPECT_TRUE(xml.contains("<MIN>0.0</MIN>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<MAX>1,500.0</MAX>")) << xml.toStdString();

    // LEFTMIN is false for a reason. The unreadable maximum becomes the lowest value and lies
    // below the minimum, so with true the scale would count as reversed and the two values would
    // be swapped.
    const auto read = Read<TldCurve>("<CURVE><LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>"
                                     "<LEFTMIN>false</LEFTMIN><MIN>1,250.5</MIN><MAX>abc</MAX></CURVE>");
    EXPECT_DOUBLE_EQ(read->MinVal, 1250.5);
    EXPECT_EQ(read->MaxVal, UnreadableReal);  // kept as read; the drawing copes with it

    // Here the unreadable text stands in a single value, with no partner that it could be ordered
    // against.
    const auto lith = Read<TldLithology>("<LITHOLOGY><LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>"
                                         "<PROFILELEFTVAL>abc</PROFILELEFTVAL></LITHOLOGY>");
    EXPECT_EQ(lith->ProfileLeftVal, UnreadableReal);
}

TEST_F(ColumnElementsTest, BooleansReadInAnyCaseOrAsNumbersAndOtherTextRaises)
{
    // The lower-case tags and the capital BORDER show that element names are matched without
    // regard to case as well, since the column writes "Border".
    const auto read = Read<TldFillColumn>("<fill><location LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>"
                                          "<BORDER>0</BORDER></fill>");
    EXPECT_FALSE(read->Border);
    const auto upper = Read<TldSymbolColumn>("<SYMBOL><LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>"
                                             "<Border>FALSE</Border></SYMBOL>");
    EXPECT_FALSE(upper->Border);
    const auto number = Read<TldRasterColumn>("<RASTER><LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>"
                                              "<STRETCH>1</STRETCH></RASTER>");
    EXPECT_TRUE(number->Stretch);
    // Unlike a real, a boolean has no value to stand for unreadable text, so the read is given up.
    // The whole-number azimuth below behaves the same.
    EXPECT_THROW(Read<TldRasterColumn>("<RASTER><STRETCH>perhaps</STRETCH></RASTER>"), EConvertError);
    EXPECT_THROW(Read<TldFracture>("<FRACTURE><AZIMUTH>north</AZIMUTH></FRACTURE>"), EConvertError);
}

TEST_F(ColumnElementsTest, AnElementWithoutLocationStillReadsItsChildren)
{
    // Starts as true, so the false found below must have been set by the read.
    bool located = true;
    const auto read = Read<TldTextColumn>("<TEXT><ENTNAME>Notes</ENTNAME><MARGINS>0.5</MARGINS></TEXT>", &located);
    EXPECT_FALSE(located);
    EXPECT_EQ(read->EntName, QStringLiteral("Notes"));
    EXPECT_DOUBLE_EQ(read->Margin, 0.5);
}

TEST_F(ColumnElementsTest, ReversedScalesAreReadOrdered)
{
    const char *loc = "<LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>";
    // A curve plotted high to low keeps its direction as a cleared flag.
    auto curve =
        Read<TldCurve>(QByteArray("<CURVE>") + loc + "<LEFTMIN>true</LEFTMIN><MIN>100</MIN><MAX>0</MAX></CURVE>");
    // Written as 100 to 0 with the minimum at the left, the scale becomes 0 to 100 with the
    // minimum at the right, which draws the same curve.
    EXPECT_EQ(curve->MinVal, 0);
    EXPECT_EQ(curve->MaxVal, 100);
    EXPECT_FALSE(curve->MinLeft);
    curve = Read<TldCurve>(QByteArray("<CURVE>") + loc + "<LEFTMIN>false</LEFTMIN><MIN>100</MIN><MAX>0</MAX></CURVE>");
    // With the flag already false the values are left as written, even though 100 is the larger.
    EXPECT_EQ(curve->MinVal, 100);
    EXPECT_FALSE(curve->MinLeft);

    // The bar graph is ordered the same way, so its bars keep running high to low.
    const auto bars = Read<TldHistogram>(QByteArray("<HISTOGRAM>") + loc +
                                         "<LEFTMIN>true</LEFTMIN><MIN>50</MIN><MAX>10</MAX></HISTOGRAM>");
    EXPECT_EQ(bars->minVal, 10);
    EXPECT_EQ(bars->maxVal, 50);
    EXPECT_FALSE(bars->minLeft);

    // A cross plot of the current version swaps and inverts; of an older version it reads as written.
    const QByteArray cross = QByteArray("<CROSSPLOT>") + loc +
                             "<LEFTMIN_1>true</LEFTMIN_1><MIN_1>9</MIN_1><MAX_1>3</MAX_1>"
                             "<LEFTMIN_2>false</LEFTMIN_2><LEFT_2>7</LEFT_2><RIGHT_2>1</RIGHT_2></CROSSPLOT>";
    auto current = Read<TldCrossFill>(cross);
    // The first curve's 9 to 3 turns into 3 to 9 and its flag goes from true to false.
    EXPECT_EQ(current->MinVal1, 3);
    EXPECT_EQ(current->MaxVal1, 9);
    EXPECT_FALSE(current->MinLeft1);
    EXPECT_EQ(current->MinVal2, 1);  // the older LEFT_2 and RIGHT_2 give the same scale
    EXPECT_EQ(current->MaxVal2, 7);
    // The flag is inverted and not merely cleared: 7 to 1 with false becomes 1 to 7 with true,
    // where a plain curve would have kept its values.
    EXPECT_TRUE(current->MinLeft2);

    // Parsed and loaded step by step, because the version flag has to be set between making the
    // item and reading the element into it.
    const XmlDoc doc = XmlDoc::fromBytes(QByteArray("<CROSSPLOT><LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"0.5\" "
                                                    "BOTTOM=\"1\"/><LEFTMIN_1>true</LEFTMIN_1><MIN_1>9</MIN_1>"
                                                    "<MAX_1>3</MAX_1></CROSSPLOT>"));
    TldCrossFill older(nullptr, nullptr, liBody);
    // Must come before LoadFromXML, which reads the scales and the place according to this flag.
    older.QD8 = false;
    older.LoadFromXML(doc.root());
    EXPECT_EQ(older.MinVal1, 9);
    EXPECT_TRUE(older.MinLeft1);
    // 0.5 inches are 500 thousandths; a design of the current form gives whole thousandths
    // instead.
    EXPECT_EQ(older.Location.Right, 500);  // decimal inches in an older design
}

TEST_F(ColumnElementsTest, CrossPlotCurveNamesAreReadWithoutTheBlanksAroundThem)
{
    const auto cross = Read<TldCrossFill>("<CROSSPLOT><LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>"
                                          "<ENTNAME_1>GR  </ENTNAME_1><ENTNAME_2> Deep Res </ENTNAME_2></CROSSPLOT>");
    EXPECT_EQ(cross->EntName_1, QStringLiteral("GR"));
    // Blanks go at both ends, but the one inside the name stays.
    EXPECT_EQ(cross->EntName_2, QStringLiteral("Deep Res"));
}

TEST_F(ColumnElementsTest, ChildrenWithFormsOfTheirOwn)
{
    const char *loc = "<LOCATION LEFT=\"0\" TOP=\"0\" RIGHT=\"1\" BOTTOM=\"1\"/>";
    // Wraps the children in an element that already has a location, so each check below can spell
    // out just the child it is about.
    auto element = [loc](const char *tag, const char *children) {
        // The leading QByteArray is needed: it makes each plus a joining of texts, which two
        // character pointers could not do.
        return QByteArray("<") + tag + ">" + loc + children + "</" + tag + ">";
    };

    // A new text column writes 256; reading drops that bit.
    TldTextColumn text(nullptr, nullptr, liBody);
    EXPECT_TRUE(Written(text).contains("<ALIGN>256</ALIGN>"));
    // 256 alone leaves 0, the 258 below is 256 + 2 and leaves 2, and a plain 2 is unchanged.
    EXPECT_EQ(Read<TldTextColumn>(element("TEXT", "<ALIGN>256</ALIGN>"))->Alignment, 0u);
    EXPECT_EQ(Read<TldTextColumn>(element("TEXT", "<ALIGN>258</ALIGN>"))->Alignment, 2u);
    EXPECT_EQ(Read<TldTextColumn>(element("TEXT", "<ALIGN>2</ALIGN>"))->Alignment, 2u);
    // Text that is no number gives 0 here instead of raising, unlike the fracture's azimuth.
    EXPECT_EQ(Read<TldTextColumn>(element("TEXT", "<DEPTHALIGN>middle</DEPTHALIGN>"))->DepthAlign, 0);
    // 258 is 256 + 2, and the 2 is what remains.
    EXPECT_EQ(Read<TldTextColumn>(element("TEXT", "<DEPTHALIGN>258</DEPTHALIGN>"))->DepthAlign, 2);

    // A bar graph scales automatically for 1 only.
    EXPECT_EQ(Read<TldHistogram>(element("HISTOGRAM", "<SCALE>2</SCALE>"))->ScaleStyle, ssManual);
    EXPECT_EQ(Read<TldHistogram>(element("HISTOGRAM", "<SCALE>1</SCALE>"))->ScaleStyle, ssAutomatic);

    // Colours kept as plain numbers.
    TldHistText values(nullptr, nullptr, liBody);
    // 16777215 is hexadecimal FFFFFF, white. In the 65535 below the low two bytes, red and green,
    // are full and blue is zero, which is yellow.
    EXPECT_TRUE(Written(values).contains("<BACKGROUND>16777215</BACKGROUND>"));
    EXPECT_EQ(Read<TldHistText>(element("HISTOGRAMVALUE", "<BACKGROUND>65535</BACKGROUND>"))->Background, clYellow);
    TldFillColumn fill(nullptr, nullptr, liBody);
    const QByteArray fillXml = Written(fill);
    // One element holds both colour forms: FOREGROUND is a plain number, while the brush spells
    // out red, green and blue.
    EXPECT_TRUE(fillXml.contains("<FOREGROUND>0</FOREGROUND>")) << fillXml.toStdString();
    EXPECT_TRUE(fillXml.contains("<BRUSH STYLE=\"0\"><COLOR RED=\"128\" GREEN=\"0\" BLUE=\"0\"/></BRUSH>"))
        << fillXml.toStdString();
    // Without a BRUSH child the new column's solid maroon brush stays.
    EXPECT_EQ(Read<TldFillColumn>(element("FILL", ""))->ldBrush, (TldBrush{bsSolid, clMaroon}));
    // A BRUSH that is there but has no STYLE does not keep the default: its style becomes clear
    // and not solid.
    EXPECT_EQ(Read<TldFillColumn>(element("FILL", "<BRUSH><COLOR RED=\"1\"/></BRUSH>"))->ldBrush.Style, bsClear);

    // The well column writes its FOREGROUND but does not take it back.
    EXPECT_EQ(Read<TldWellColumn>(element("WELL", "<FOREGROUND RED=\"255\"/>"))->Foreground, clBlack);

    // Key styles: bold, italic and underline; strike-out is never kept.
    EXPECT_EQ(Read<TldDescription>(element("DESCRIPTION", "<KEYSTYLE>15</KEYSTYLE>"))->KeyFontStyle,
              (TFontStyles{fsBold, fsItalic, fsUnderline}));
    TldDescription description(nullptr, nullptr, liBody);
    description.KeyFontStyle = {fsBold, fsStrikeOut};
    // Bold counts 1, and the strike-out set beside it adds nothing. In the same way the 15 read
    // above loses its fourth style and keeps three.
    EXPECT_TRUE(Written(description).contains("<KEYSTYLE>1</KEYSTYLE>"));

    // Columns that keep no group ignore one.
    EXPECT_TRUE(Read<TldLithology>(element("LITHOLOGY", "<GROUP>G</GROUP>"))->Group.isEmpty());
    EXPECT_FALSE(Written(TldPatternPercent(nullptr, nullptr, liBody)).contains("GROUP"));

    // A vertical line knows no name; the vertical text keeps its background but not its fill flag.
    EXPECT_TRUE(Read<TldVertLine>(element("VERTLINE", "<ENTNAME>x</ENTNAME>"))->EntName.isEmpty());
    TldVerticalText vertical(nullptr, nullptr, liBody);
    // Set to true, so that finding it false afterwards can only come from the element leaving it
    // out.
    vertical.FillBG = true;
    EXPECT_FALSE(RoundTrip(vertical)->FillBG);

    // The water level reads LOCATION wherever it stands.
    const auto aquifer = Read<TldAquifer>(element("AQUIFER", "<FILL>259</FILL>"));
    // The helper puts LOCATION first, whereas a water level writes it as its last child, so both
    // positions have to work.
    EXPECT_EQ(aquifer->Location, (TRect{0, 0, 1, 1}));
    // 259 is 256 + 3, and the 3 that is left stands for no fill.
    EXPECT_EQ(aquifer->Fill, TQDFillType::ftNone);  // the low byte of 259

    // A tadpole element without a grid keeps the new column's grid.
    EXPECT_FALSE(Read<TldTadpole>(element("TADPOLE", ""))->HorzGrid.plotted);
}

TEST_F(ColumnElementsTest, TheScaleBarsLocationComesFromItsAxisAtAnyZoom)
{
    auto controller = MakeController();
    auto &bar = AddItem<TldScalebar>(*controller, liBody, {});
    bar.Xpos = 96;
    // Zoom changes what is seen on the screen but not the design, so the element written now has
    // to equal the one written at zoom 1 below.
    controller->SetZoom(2);
    const QByteArray atZoom2 = Written(bar);
    controller->SetZoom(1);
    EXPECT_EQ(atZoom2, Written(bar));
    // 96 pixels are one inch, or 1000 thousandths, and left equals right because the axis has no
    // width. The bottom of 2083 is 200 pixels at 96 to the inch; the zoom does not double it.
    EXPECT_TRUE(atZoom2.contains("LEFT=\"1000\" TOP=\"0\" RIGHT=\"1000\" BOTTOM=\"2083\"")) << atZoom2.toStdString();

    controller->SetZoom(2);
    const auto read = RoundTrip(bar);
    // The zoom is 2 again while the bar is written and read; a result of 192 or 48 would mean that
    // the zoom had leaked into the stored place.
    EXPECT_EQ(dynamic_cast<const TldScalebar &>(*read).Xpos, 96);
}

}  // namespace
