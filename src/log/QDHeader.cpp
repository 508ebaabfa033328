/*
 * Places title page, header and footer objects on the current page, draws them and moves their
 * properties to and from the compiled-log file. The Draw methods here all begin with PageRect,
 * which may select a clip region for a continued footer, and end with UnSelectFooterRgn, which
 * takes it away; the draw context carries the flag between the two calls. Saving writes the
 * inherited part first, while loading tries a class's own tags first and hands the rest up the
 * chain. RegisterQDHeaderClasses links the stored class names to the functions that create the
 * objects.
 */
#include "log/QDHeader.h"

#include "log/QDClassRegistry.h"
#include "log/QDDraw.h"
#include "log/QDHeaderLegend.h"
#include "log/QDHeaderText.h"
#include "log/QDProperties.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/EnRasterTools.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"

#include <QBuffer>

// ---------------------------------------------------------------------------
// TQDHeader
// ---------------------------------------------------------------------------

bool TQDHeader::Save(TQDWriter &writer)
{
    // The inherited part starts with the class name, so it has to be written before any property
    // of this class.
    const bool result = TQDRectangle::Save(writer);
    writer.SaveLocID(LocID);
    return result;
}

void TQDHeader::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    // The tag has already been read; only its value is taken here. Exactly one class in the chain
    // may consume it, or the next tag would be read from the wrong place.
    if (flag == TQDFlag::qdLocID)
        LocID = reader.ReadLocID();
    else
        TQDRectangle::LoadProperty(flag, reader);
}

TRect TQDHeader::AdjustRect(TQDDraw &draw, const TRect &r)
{
    const TRect &page = draw.CurrPageRect;
    // Cleared before the early return, so that a header never leaves an old true behind for
    // UnSelectFooterRgn to act on.
    draw.FooterClipped = false;
    if (LocID == liHeader1 || LocID == liHeader2 || LocID == liHeaderR)
        return r.Offset(page.Left, page.Top);

    TRect result = r;
    // FooterTop is in inches. With 100 pixels per inch, FooterTop 9.5 and r from 20 to 70, the
    // footer lies at 970 to 1020 before the page offset is added.
    result.Top += int(Trunc(draw.CurrPage.FooterTop * draw.DPI()));
    // The height comes from r because result's own Top has just moved.
    result.Bottom = result.Top + r.Height();
    result = result.Offset(page.Left, page.Top);
    // A negative position puts the footer's start above the page: -1.5 at 100 pixels per inch
    // moves the rectangle up by 150 pixels.
    if (draw.CurrPage.FooterTop < 0) {
        // The rest of a footer begun on the previous page: only what lies below
        // the body top shows.
        draw.canvas().SelectClipRegion(Canvas::RectRegion({page.Left, draw.CurrPageBodyTop, page.Right, page.Bottom}));
        draw.FooterClipped = true;
    }
    return result;
}

void TQDHeader::UnSelectFooterRgn(TQDDraw &draw)
{
    // Does nothing for headers and for footers that begin on this page, so a Draw can call it
    // without checking the section.
    if (!draw.FooterClipped)
        return;
    draw.canvas().RemoveClipRegion();
    draw.FooterClipped = false;
}

// Not a plain query: it can select the clip region and it resets the flag. Call it once per Draw
// and pair it with UnSelectFooterRgn on every way out.
TRect TQDHeader::PageRect(TQDDraw &draw)
{
    return AdjustRect(draw, draw.UnitsToPixels(FBoundRect));
}

// ---------------------------------------------------------------------------
// TQDHeaderRectangle
// ---------------------------------------------------------------------------

TQDHeaderRectangle::TQDHeaderRectangle()
{
    // Base constructors run first, so the value set by the most derived class is the one that
    // stays. A line is gHeaderRect for a moment and then gHeaderLine.
    FGType = TQDGType::gHeaderRect;
}

// Fills first and outlines second, so the fill cannot cover the border.
void TQDHeaderRectangle::Draw(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const TRect r = PageRect(draw);
    switch (FFillType) {
    case TQDFillType::ftStock:
        SetCanvasBrush(c, FBrushStyle, FBrushColor);
        // The fill goes down without an outline; the pen is set from FPen further down.
        c.Pen().Style = psClear;
        c.Rectangle(r);
        break;
    case TQDFillType::ftHalvorix:
        // With no pattern list the fill is left out and the outline is still drawn.
        if (draw.PatternList)
            draw.PatternList->Draw_QD_Pattern(c, DevicePattern(draw, FHXPattern), r, false, true);
        break;
    case TQDFillType::ftNone:
        // A brush left by an earlier object would otherwise fill the rectangle along with its
        // outline.
        SetCanvasBrush(c, bsClear, c.Brush().Color);
        break;
    case TQDFillType::ftBitmap:
        break;
    }
    c.Pen() = FPen;
    // Only the canvas pen is scaled. FPen keeps its stored width, so drawing again at another
    // resolution does not scale it twice.
    c.Pen().Width = draw.ScalePenWidth(FPen.Width);
    DrawRect(draw, r);
    UnSelectFooterRgn(draw);
}

// ---------------------------------------------------------------------------
// TQDHeaderLine
// ---------------------------------------------------------------------------

TQDHeaderLine::TQDHeaderLine()
{
    FGType = TQDGType::gHeaderLine;
}

void TQDHeaderLine::Draw(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const TRect r = PageRect(draw);
    c.Pen() = FPen;
    c.Pen().Width = draw.ScalePenWidth(FPen.Width);
    SetCanvasBrush(c, bsClear, c.Brush().Color);
    // The corners are passed as they are: (0, 50) to (100, 0) rises to the right, and normalising
    // the rectangle would turn it into a falling line.
    DrawLine(draw, r.Left, r.Top, r.Right, r.Bottom);
    UnSelectFooterRgn(draw);
}

bool TQDHeaderLine::Save(TQDWriter &writer)
{
    // Loading goes by tag, so TopLeft's place after the inherited properties matters only in that
    // the class name comes first.
    const bool result = TQDHeaderRectangle::Save(writer);
    writer.SaveBoolean(TQDFlag::qdTopLeft, TopLeft);
    return result;
}

void TQDHeaderLine::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    if (flag == TQDFlag::qdTopLeft)
        TopLeft = reader.ReadBoolean();
    else
        TQDHeaderRectangle::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// TQDPicture
// ---------------------------------------------------------------------------

TQDPicture::TQDPicture()
{
    FGType = TQDGType::gPicture;
}

void TQDPicture::Draw(TQDDraw &draw)
{
    const TRect r = PageRect(draw);
    // An empty picture draws nothing, but the clip region still has to be removed below.
    if (!Picture.isNull())
        draw.canvas().StretchDraw(r, Picture);
    UnSelectFooterRgn(draw);
}

bool TQDPicture::Save(TQDWriter &writer)
{
    const bool result = TQDHeaderRectangle::Save(writer);
    if (!Picture.isNull()) {
        // Encoded before anything is written, so a picture that gives no bytes leaves no empty
        // qdPicture property in the file.
        const QByteArray bytes = GraphicToStream(Picture);
        if (!bytes.isEmpty())
            writer.SaveBlock(TQDFlag::qdPicture, bytes);
    }
    writer.SaveBoolean(TQDFlag::qdStretch, Stretch);
    writer.SaveFloat(TQDFlag::qdAspect, WHAspectRatio);
    return result;
}

void TQDPicture::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdPicture: {
        // Bytes that are no picture leave it empty; the load goes on.
        QByteArray bytes = reader.ReadBlock();
        // QBuffer works on the array it is given and does not own it, so bytes must be a named
        // variable that outlives the buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        Picture = StreamToEmbeddedGraphic(buffer);
        break;
    }
    case TQDFlag::qdStretch:
        Stretch = reader.ReadBoolean();
        break;
    case TQDFlag::qdAspect:
        WHAspectRatio = reader.ReadFloat();
        break;
    default:
        TQDHeaderRectangle::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDHeaderSymbol
// ---------------------------------------------------------------------------

TQDHeaderSymbol::TQDHeaderSymbol()
{
    FGType = TQDGType::gHeaderSymbol;
}

// Builds the text from the current fields at each call, so a changed pen or brush colour shows at
// the next draw. SymIndex is an index for a raster symbol and a number otherwise; only the raster
// form takes the background and border.
QString TQDHeaderSymbol::SymbolText() const
{
    TSymbolRec symbol;
    symbol.Bitmapped = SymBmp;
    if (SymBmp) {
        symbol.SetIndex(SymIndex);
        symbol.SetForeground(FPen.Color);
        symbol.Background = FBrushColor;
        symbol.Border = Frame;
    } else {
        symbol.SetNumber(SymIndex);
        symbol.SetColor(FPen.Color);
    }
    return symbol.AsString(u'/');
}

void TQDHeaderSymbol::Draw(TQDDraw &draw)
{
    const TRect r = PageRect(draw);
    if (draw.SymbolList)
        draw.SymbolList->DrawSymbol(draw.canvas(), r, SymbolText(), true, false);
    UnSelectFooterRgn(draw);
}

// One list serves both directions: Save passes an object that writes each line, LoadProperty one
// that reads the line matching the current tag. A property added here is therefore both stored and
// read back.
template <class Io>
void TQDHeaderSymbol::StoredProperties(Io &io)
{
    io.Boolean(TQDFlag::qdBorder, Frame);
    io.Integer(TQDFlag::qdIndex, SymIndex);
    io.Boolean(TQDFlag::qdBitmap, SymBmp);
}

bool TQDHeaderSymbol::Save(TQDWriter &writer)
{
    const bool result = TQDHeaderRectangle::Save(writer);
    TQDSaveProperties io(writer);
    StoredProperties(io);
    return result;
}

void TQDHeaderSymbol::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    TQDLoadProperty io(flag, reader);
    StoredProperties(io);
    // Not found means that no line took the tag and its value is still unread, so the inherited
    // class must get it.
    if (!io.Found())
        TQDHeaderRectangle::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// TQDPattern
// ---------------------------------------------------------------------------

TQDPattern::TQDPattern()
{
    FGType = TQDGType::gHeaderPattern;
}

void TQDPattern::Draw(TQDDraw &draw)
{
    const TRect r = PageRect(draw);
    // Density and line width are converted for the device in each draw; the stored values stay as
    // they are.
    const Pattern_Rec pattern = MakePatternRec(PatIndex, draw.SetPatternDensity(PatDensity), Background, Foreground,
                                               draw.ScalePenWidth(PatLineWidth));
    if (draw.PatternList)
        draw.PatternList->Draw_QD_Pattern(draw.canvas(), pattern, r, Frame, true);
    UnSelectFooterRgn(draw);
}

// Some tags, such as qdBorder and qdIndex, are also used by TQDHeaderSymbol. They do not clash,
// because a tag is interpreted by the class of the object being loaded.
template <class Io>
void TQDPattern::StoredProperties(Io &io)
{
    io.Boolean(TQDFlag::qdBorder, Frame);
    io.Integer(TQDFlag::qdIndex, PatIndex);
    io.Float(TQDFlag::qdDensity, PatDensity);
    io.Integer(TQDFlag::qdWidth, PatLineWidth);
    io.Color(TQDFlag::qdForeground, Foreground);
    io.Color(TQDFlag::qdBackground, Background);
}

bool TQDPattern::Save(TQDWriter &writer)
{
    const bool result = TQDHeaderRectangle::Save(writer);
    TQDSaveProperties io(writer);
    StoredProperties(io);
    return result;
}

void TQDPattern::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    TQDLoadProperty io(flag, reader);
    StoredProperties(io);
    if (!io.Found())
        TQDHeaderRectangle::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------

void RegisterQDHeaderClasses(TQDClassRegistry &registry)
{
    // Each name must equal the ClassName() under which the object is saved; changing one would
    // leave stored objects of that class without a match. The shared bases TQDHeader and
    // TQDTableLegend have no entry.
    registry.RegisterClass(QStringLiteral("TQDStaticText"), MakeQDObject<TQDStaticText>);
    registry.RegisterClass(QStringLiteral("TQDEditText"), MakeQDObject<TQDEditText>);
    registry.RegisterClass(QStringLiteral("TQDHeaderRectangle"), MakeQDObject<TQDHeaderRectangle>);
    registry.RegisterClass(QStringLiteral("TQDHeaderLine"), MakeQDObject<TQDHeaderLine>);
    registry.RegisterClass(QStringLiteral("TQDPicture"), MakeQDObject<TQDPicture>);
    registry.RegisterClass(QStringLiteral("TQDHeaderSymbol"), MakeQDObject<TQDHeaderSymbol>);
    registry.RegisterClass(QStringLiteral("TQDPattern"), MakeQDObject<TQDPattern>);
    registry.RegisterClass(QStringLiteral("TQDStaticNote"), MakeQDObject<TQDStaticNote>);
    registry.RegisterClass(QStringLiteral("TQDEditNote"), MakeQDObject<TQDEditNote>);
    registry.RegisterClass(QStringLiteral("TQDLegend"), MakeQDObject<TQDLegend>);
    registry.RegisterClass(QStringLiteral("TQDPatternLegend"), MakeQDObject<TQDPatternLegend>);
    registry.RegisterClass(QStringLiteral("TQDSymbolLegend"), MakeQDObject<TQDSymbolLegend>);
}
