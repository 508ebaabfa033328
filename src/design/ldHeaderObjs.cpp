/*
 * Draws, saves and loads the plain header items: box, line, pattern, symbol and picture. Each
 * class has a table that pairs an element name with the functions reading and writing that child,
 * and saving and loading hand this table to shared helpers, so a new stored property needs a field
 * and a table row. The line carries extra state: Location keeps its left end first and TopLeft
 * records the diagonal, and the two must change together. After a drag, UpdateBounds takes the
 * band from the controller's rXOR and settles the diagonal before ResetBounds stores the place.
 */
#include "design/ldHeaderObjs.h"

#include "design/ldItemElement.h"
#include "resources/DrawingTools.h"
#include "resources/PatternXML.h"
#include "resources/SymFrm.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <cmath>

namespace {

// The hint of an item that puts its kind word before the base hint.
QString WordHint(const char *word, QString baseHint)
{
    return QString::fromLatin1(word) + baseHint;
}

// ---------------------------------------------------------------------------
// Element children, in write order
// ---------------------------------------------------------------------------
const std::array<TldChildForm<TldRectangle>, 3> kRectangleChildren = {{
    {"BACKGROUND", [](TldRectangle &i, XmlElement c) { i.Background = LoadColorFromXML(c); },
     [](const TldRectangle &i, XmlElement e) { WriteColorChild(e, "BACKGROUND", i.Background); }},
    {"FILLBG", [](TldRectangle &i, XmlElement c) { i.FillBG = ReadBool(c); },
     [](const TldRectangle &i, XmlElement e) { WriteBoolChild(e, "FILLBG", i.FillBG); }},
    {"PEN", [](TldRectangle &i, XmlElement c) { i.ldPen = LoadPenFromXML(c); },
     [](const TldRectangle &i, XmlElement e) { WritePenChild(e, "PEN", i.ldPen); }},
}};

// The pen is the sole child here. TopLeft has no row because LocationRead derives it again from
// the stored location.
const std::array<TldChildForm<TldLine>, 1> kLineChildren = {{
    {"PEN", [](TldLine &i, XmlElement c) { i.ldPen = LoadPenFromXML(c); },
     [](const TldLine &i, XmlElement e) { WritePenChild(e, "PEN", i.ldPen); }},
}};

// PATDENSITY is kept exactly as read, even when it cannot be drawn. The substitute size is chosen
// in Draw, so saving writes back the number the item holds.
const std::array<TldChildForm<TldPattern>, 7> kPatternChildren = {{
    {"BACKGROUND", [](TldPattern &i, XmlElement c) { i.Background = LoadColorFromXML(c); },
     [](const TldPattern &i, XmlElement e) { WriteColorChild(e, "BACKGROUND", i.Background); }},
    {"FILLBG", [](TldPattern &i, XmlElement c) { i.FillBG = ReadBool(c); },
     [](const TldPattern &i, XmlElement e) { WriteBoolChild(e, "FILLBG", i.FillBG); }},
    {"FOREGROUND", [](TldPattern &i, XmlElement c) { i.Foreground = LoadColorFromXML(c); },
     [](const TldPattern &i, XmlElement e) { WriteColorChild(e, "FOREGROUND", i.Foreground); }},
    {"FRAME", [](TldPattern &i, XmlElement c) { i.Frame = ReadBool(c); },
     [](const TldPattern &i, XmlElement e) { WriteBoolChild(e, "FRAME", i.Frame); }},
    {"INDEX", [](TldPattern &i, XmlElement c) { i.PatIndex = ReadInt(c); },
     [](const TldPattern &i, XmlElement e) { WriteIntChild(e, "INDEX", i.PatIndex); }},
    {"PATDENSITY", [](TldPattern &i, XmlElement c) { i.PatDensity = ReadReal(c); },
     [](const TldPattern &i, XmlElement e) { WriteRealChild(e, "PATDENSITY", i.PatDensity); }},
    {"PATLINEWIDTH", [](TldPattern &i, XmlElement c) { i.PatLineWidth = ReadInt(c); },
     [](const TldPattern &i, XmlElement e) { WriteIntChild(e, "PATLINEWIDTH", i.PatLineWidth); }},
}};

// INDEX serves both kinds of symbol, and SYMBITMAP decides whether Draw takes it as a raster index
// or a vector number.
const std::array<TldChildForm<TldSymbol>, 6> kSymbolChildren = {{
    {"BACKGROUND", [](TldSymbol &i, XmlElement c) { i.Background = LoadColorFromXML(c); },
     [](const TldSymbol &i, XmlElement e) { WriteColorChild(e, "BACKGROUND", i.Background); }},
    {"FOREGROUND", [](TldSymbol &i, XmlElement c) { i.Foreground = LoadColorFromXML(c); },
     [](const TldSymbol &i, XmlElement e) { WriteColorChild(e, "FOREGROUND", i.Foreground); }},
    {"FRAME", [](TldSymbol &i, XmlElement c) { i.Frame = ReadBool(c); },
     [](const TldSymbol &i, XmlElement e) { WriteBoolChild(e, "FRAME", i.Frame); }},
    {"INDEX", [](TldSymbol &i, XmlElement c) { i.SymIndex = ReadInt(c); },
     [](const TldSymbol &i, XmlElement e) { WriteIntChild(e, "INDEX", i.SymIndex); }},
    {"SYMBITMAP", [](TldSymbol &i, XmlElement c) { i.SymBmp = ReadBool(c); },
     [](const TldSymbol &i, XmlElement e) { WriteBoolChild(e, "SYMBITMAP", i.SymBmp); }},
    // Older designs named the symbol; the name is recognised and not used.
    {"SYMNAME", nullptr, nullptr},
}};

// WHAspectRatio has no row of its own. It is worked out from the picture's size whenever one is
// read.
const std::array<TldChildForm<TldPicture>, 2> kPictureChildren = {{
    {"STRETCH", [](TldPicture &i, XmlElement c) { i.Stretch = ReadBool(c); },
     [](const TldPicture &i, XmlElement e) { WriteBoolChild(e, "STRETCH", i.Stretch); }},
    {"PICTURE",
     [](TldPicture &i, XmlElement c) {
         const QImage picture = LoadGraphicFromXML(c);
         // A child that yields no image leaves the fields alone. LoadFromXML has emptied them
         // beforehand, so the item then ends up without a picture.
         if (!picture.isNull()) {
             i.Picture = picture;
             // The cast keeps the fraction: 400 by 300 gives 1.33, where whole-number division
             // would give 1. An image that is not null has a height above zero.
             i.WHAspectRatio = double(picture.width()) / picture.height();
         }
     },
     [](const TldPicture &i, XmlElement e) {
         // Without a picture the element is left out altogether, which LoadFromXML reads back as
         // an item without one.
         if (!i.Picture.isNull())
             SaveGraphicToXML(e.appendChild("PICTURE"), i.Picture);
     }},
}};

// A pattern size that can be drawn: an unreadable or absurd value draws at the default size.
double DrawableDensity(double density)
{
    // Zero, negative numbers, infinities and NaN give 3.0, and so does anything above the limit:
    // 1000 is kept, 1000.5 is not.
    return std::isfinite(density) && density > 0 && density <= 1000 ? density : 3.0;
}

}  // namespace

// ===========================================================================
// TldRectangle
// ===========================================================================
TldRectangle::TldRectangle(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBase(AParent, Cntrlr, ALocID)
{
    ldID = ldHeadRect;
}

void TldRectangle::Draw(Canvas &ACanvas, const TRect &r)
{
    DrawStyledRect(r, ACanvas, ldPen.Style, ldPen.Color, ldPen.Width, FillBG, Background);
}

bool TldRectangle::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HEADER_RECTANGLE", kRectangleChildren);
}

bool TldRectangle::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kRectangleChildren);
}

// ===========================================================================
// TldLine
// ===========================================================================
TldLine::TldLine(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBase(AParent, Cntrlr, ALocID)
{
    ldID = ldHeadLine;
}

void TldLine::SetLine(int ax, int ay, int bx, int by)
{
    // Both coordinates of an end move together, so the line itself is unchanged. Ends (5, 1) and
    // (2, 4) are stored as Left 2, Top 4, Right 5, Bottom 1. A vertical line keeps its ends in the
    // order given.
    Location = ax > bx ? TRect{bx, by, ax, ay} : TRect{ax, ay, bx, by};
    // Top is now the height of the left end, so a greater Top means a line rising to the right. A
    // level line counts as TopLeft.
    TopLeft = Location.Top <= Location.Bottom;
}

void TldLine::LocationRead()
{
    // Running the stored numbers through SetLine turns round a location whose right end came first
    // and sets TopLeft to match it.
    SetLine(Location.Left, Location.Top, Location.Right, Location.Bottom);
}

TRect TldLine::GetScreenBounds() const
{
    // A rising line has Top below Bottom in Location, so the edges are put in order here. The
    // result no longer tells the diagonal; callers need TopLeft for that.
    return InchsToPixels(Location).Normalized();
}

// TopLeft must already hold the diagonal of the new place, because it decides here whether Top and
// Bottom are exchanged. SetPosition and UpdateBounds both settle it before they call this.
void TldLine::ResetBounds(TRect InsideRect)
{
    TldBase::ResetBounds(InsideRect);
    // The bounds are normalised; a rising line keeps its right end in Bottom.
    if (!TopLeft)
        std::swap(Location.Top, Location.Bottom);
}

void TldLine::SetPosition(TRect R)
{
    // Swapping the two pairs together keeps each end intact. Ends (50, 10) and (20, 40) become
    // (20, 40) and (50, 10), a rising line.
    if (R.Left > R.Right) {
        std::swap(R.Left, R.Right);
        std::swap(R.Top, R.Bottom);
    }
    TopLeft = R.Top <= R.Bottom;
    // ResetBounds expects ordered edges and turns them back itself for a rising line, so the
    // example goes on as 20, 10, 50, 40 with TopLeft false.
    if (!TopLeft)
        std::swap(R.Top, R.Bottom);
    ResetBounds(R);
}

void TldLine::UpdateBounds()
{
    if (!Surface || !Controller)
        return;
    // The band is worked on as a copy; the controller's own rectangle stays as the drag left it.
    TRect r = Controller->rXOR;
    // Crossing ends exchange; the diagonal stays.
    if (r.Left > r.Right) {
        std::swap(r.Left, r.Right);
        std::swap(r.Top, r.Bottom);
    }
    // This range test relies on the order of the grabber values from gLeft to gBottomLeft. With a
    // handle outside that run the diagonal is never flipped.
    const bool sizing = GrabHandle >= gLeft && GrabHandle <= gBottomLeft;
    if (sizing && r.Top > r.Bottom) {
        // One end was dragged past the other in height alone, which mirrors the line. A falling
        // line whose lower end is pulled above its upper end becomes a rising one.
        TopLeft = !TopLeft;
        std::swap(r.Top, r.Bottom);
    }
    ResetBounds(r);
}

TGrabber TldLine::SetGrabber(int x, int y)
{
    const TRect r = GetLocalBounds();
    // Squared distances are compared with a squared handle size, which spares the square root.
    const int limit = GrabSize().GSizeSqr();
    auto near = [&](int px, int py) { return DistanceSqr(x, y, px, py) <= limit; };
    // Anywhere but near an end the line is moved, and that includes the two corners of its box
    // that it does not touch.
    GrabHandle = gMove;
    // On a line so short that both ends are within reach, the upper end wins because it is tested
    // first.
    if (TopLeft) {
        if (near(r.Left, r.Top))
            GrabHandle = gTopLeft;
        else if (near(r.Right, r.Bottom))
            GrabHandle = gBottomRight;
    } else {
        if (near(r.Right, r.Top))
            GrabHandle = gTopRight;
        else if (near(r.Left, r.Bottom))
            GrabHandle = gBottomLeft;
    }
    return GrabHandle;
}

TCursor TldLine::GetGrabCursor(int Y, int X, TCursor Default)
{
    const TCursor cursor = TldBase::GetGrabCursor(Y, X, Default);
    // Any other cursor the base picks is replaced by crSizeAll, so both ends show the same shape
    // whichever corner they occupy.
    return cursor == crDefault || cursor == crDrag ? cursor : crSizeAll;
}

void TldLine::DrawHandles(Canvas &ACanvas, const TRect &r)
{
    if (!IsSelected())
        return;
    // The corners chosen here must match those tested in SetGrabber, or a handle would show where
    // it cannot be grabbed.
    if (TopLeft) {
        DrawHandle(ACanvas, r.Left, r.Top);
        DrawHandle(ACanvas, r.Right, r.Bottom);
    } else {
        DrawHandle(ACanvas, r.Right, r.Top);
        DrawHandle(ACanvas, r.Left, r.Bottom);
    }
}

void TldLine::DrawXOR()
{
    if (!Controller)
        return;
    // The controller draws from its own copy of the band, so it has to be set before the call.
    // UpdateBounds later reads the same field.
    Controller->rXOR = rXOR;
    Controller->DrawXORLine(TopLeft);
}

QString TldLine::BuildHint()
{
    auto unit = [this](int v) { return HintUnit(v); };
    const TRect &l = Location;
    // The hint shows the box with its edges in order: a line held as Left 2, Top 4, Right 5,
    // Bottom 1 reads 2, 1, 5, 4 once converted to hint units.
    const int top = TopLeft ? l.Top : l.Bottom;
    const int bottom = TopLeft ? l.Bottom : l.Top;
    return Format(QStringLiteral("Line :(%.2f, %.2f, %.2f, %.2f)"),
                  {unit(l.Left), unit(top), unit(l.Right), unit(bottom)}, LocalFormatSettings());
}

void TldLine::Draw(Canvas &ACanvas, const TRect &r)
{
    int phase = 0;
    // The box r has its edges in order, so the diagonal comes from TopLeft: falling from the upper
    // left corner, or rising from the lower left one.
    if (TopLeft)
        DrawStyledLine(r.Left, r.Top, r.Right, r.Bottom, r.Bottom, phase, ACanvas, ldPen.Style, ldPen.Color,
                       ldPen.Width);
    else
        DrawStyledLine(r.Left, r.Bottom, r.Right, r.Top, r.Bottom, phase, ACanvas, ldPen.Style, ldPen.Color,
                       ldPen.Width);
}

bool TldLine::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HEADER_LINE", kLineChildren);
}

bool TldLine::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kLineChildren);
}

void TldLine::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FinishMouseUp(Button, Shift, X, Y, {.resetCursor = false, .refreshRows = false});
}

int TldLine::SectionBottom() const
{
    // A line may run upward.
    return std::max(Location.Top, Location.Bottom);
}

// ===========================================================================
// TldPattern
// ===========================================================================
TldPattern::TldPattern(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBase(AParent, Cntrlr, ALocID)
{
    ldID = ldHdrPat;
}

QString TldPattern::BuildHint()
{
    return WordHint("Pattern", TldBase::BuildHint());
}

void TldPattern::Draw(Canvas &ACanvas, const TRect &r)
{
    // The record is built anew at each draw, so a changed property shows at the next one without
    // further steps.
    const Pattern_Rec pattern =
        MakePatternRec(PatIndex, DrawableDensity(PatDensity), Background, Foreground, PatLineWidth);
    DrawPattern(ACanvas, pattern, r.Left, r.Top, r.Right, r.Bottom, Frame, true);
}

bool TldPattern::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HEADER_PATTERN", kPatternChildren);
}

bool TldPattern::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kPatternChildren);
}

// ===========================================================================
// TldSymbol
// ===========================================================================
TldSymbol::TldSymbol(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBase(AParent, Cntrlr, ALocID)
{
    ldID = ldHdrSym;
}

QString TldSymbol::BuildHint()
{
    return WordHint("Symbol", TldBase::BuildHint());
}

void TldSymbol::Draw(Canvas &ACanvas, const TRect &r)
{
    TSymbolRec symbol;
    symbol.Bitmapped = SymBmp;
    // A raster symbol carries both colours and its border in the record. A vector symbol takes
    // just a colour and a number, which is why its frame is drawn separately below.
    if (SymBmp) {
        symbol.SetIndex(SymIndex);
        symbol.SetForeground(Foreground);
        symbol.Background = Background;
        symbol.Border = Frame;
    } else {
        symbol.SetColor(Foreground);
        symbol.SetNumber(SymIndex);
    }
    DrawLibrarySymbol(ACanvas, r, symbol.AsString(u'/'), SymbolLibrary(), true, true);
    if (!SymBmp && Frame) {
        ACanvas.Pen().Color = Foreground;
        ACanvas.Pen().Style = psSolid;
        // A clear brush makes Rectangle draw the outline alone; a filled one would cover the
        // symbol just drawn.
        ACanvas.Brush().Style = bsClear;
        ACanvas.Rectangle(r);
    }
}

bool TldSymbol::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HEADER_SYMBOL", kSymbolChildren);
}

bool TldSymbol::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kSymbolChildren);
}

// ===========================================================================
// TldPicture
// ===========================================================================
TldPicture::TldPicture(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBase(AParent, Cntrlr, ALocID)
{
    ldID = ldHeadPict;
}

QString TldPicture::BuildHint()
{
    return WordHint("Picture", TldBase::BuildHint());
}

void TldPicture::Draw(Canvas &ACanvas, const TRect &r)
{
    if (!Picture.isNull()) {
        // The picture fills the box whatever Stretch says. Its proportions are kept by the shape
        // of the box, which MouseMove controls.
        ACanvas.StretchDraw(r, Picture);
        return;
    }
    ACanvas.Brush().Style = bsClear;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clRed;
    ACanvas.Rectangle(r);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(14);
    font.Style = {fsBold};
    font.Color = clRed;
    ACanvas.SetFont(font);
    // The old alignment is kept and put back, so that later text on this canvas is not centred as
    // well.
    const unsigned align = ACanvas.SetTextAlign(TA_CENTER | TA_BASELINE);
    ACanvas.TextOut((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, QStringLiteral("NO IMAGE"));
    ACanvas.SetTextAlign(align);
}

bool TldPicture::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HEADER_PICTURE", kPictureChildren);
}

bool TldPicture::LoadFromXML(XmlElement inode)
{
    // An element without a picture describes an item without one (an undo
    // copy must not leave the picture of the item it restores).
    Picture = QImage();
    // A ratio of zero switches off the proportional resize in MouseMove until a picture supplies a
    // new one.
    WHAspectRatio = 0;
    return LoadItemElement(*this, inode, kPictureChildren);
}

void TldPicture::MouseMove(TShiftState Shift, int X, int Y)
{
    TrackMouse(
        Shift, X, Y,
        [this](TRect &band) {
            // The height follows the width while the top edge stays: a band 200 wide at a ratio of
            // 2 becomes 100 high, however far down the mouse was. The test for a positive ratio
            // also prevents a division by zero.
            if (!Stretch && WHAspectRatio > 0 && std::isfinite(WHAspectRatio))
                band.Bottom = band.Top + ClampRound(band.Width() / WHAspectRatio);
        },
        false);
}
