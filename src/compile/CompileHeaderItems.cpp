/*
 * Turns each design item into a compiled object in three steps: make the object at the item's
 * place, copy the settings, and fill in whatever comes from the data file. AddHeaderItemWriters
 * enters the functions in a table by design type, which is how the compile reaches them. Texts
 * take their place from CompiledTextRect, which needs the canvas from CompileMeasureCanvas; the
 * other kinds keep the place they were drawn at. That canvas is either the calling thread's own or
 * the shared one, and measuring changes its font.
 */
#include "compile/CompileHeaderItems.h"

#include "compile/CompileContext.h"
#include "compile/CompileItemCopy.h"
#include "compile/CompileLegendSource.h"
#include "compile/CompileTable.h"
#include "data/FieldData.h"
#include "design/RotateRectangle.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldLegends.h"
#include "log/QDHeader.h"
#include "log/QDHeaderLegend.h"
#include "log/QDHeaderText.h"
#include "platform/AppContext.h"
#include "platform/PainterCanvas.h"
#include "resources/hxHtmlUnit.h"

#include <QImage>

namespace {

// Used both as the canvas resolution and as the divisor in CompiledTextRect, so the two cancel
// out: 96 measured pixels become 1000 thousandths of an inch.
constexpr int kCompilePpi = 96;

// The shared measuring canvas and the image it is built on. The image is declared first, so it is
// destroyed last and outlives the canvas.
struct CompileMeasure {
    QImage device;
    std::unique_ptr<Canvas> canvas;
};

// --- texts --------------------------------------------------------------------

void CopyTextFields(const TldStaticText &item, TQDStaticText &object, const QString &text)
{
    // The text is passed apart from the item because an edit text may show an entry of the data
    // file instead. The rectangle and the stored text must come from the same string, or the place
    // would fit other words.
    object.LocID = item.LocID;
    object.SetBoundRect(CompiledTextRect(item, text));
    object.TextAlign = item.TextAlign;
    object.Angle = item.Angle;
    object.Text = text;
    object.Font = item.Font;
}

std::unique_ptr<TQDBase> CompileStaticText(TCompileContext &, const TldStaticText &item)
{
    auto object = std::make_unique<TQDStaticText>();
    CopyTextFields(item, *object, item.Text);
    object->SetBrushStyle(item.FillBG ? bsSolid : bsClear);
    object->SetBrushColor(item.Background);
    return object;
}

// An entry that is absent or empty leaves the text typed in the design, so the place on the page
// is not left blank.
std::unique_ptr<TQDBase> CompileEditText(TCompileContext &context, const TldEditText &item)
{
    auto object = std::make_unique<TQDEditText>();
    const QString found = DataEntryText(context, item.EntName, false);
    CopyTextFields(item, *object, found.isEmpty() ? item.Text : found);
    return object;
}

// Shared by both note kinds. A note keeps the rectangle it was drawn with, whatever the length of
// its text, so nothing is measured here.
void CopyNoteFields(const TldStaticNote &item, TQDStaticNote &object)
{
    PlaceLikeItem(object, item);
    object.TextAlign = item.TextAlign;
    object.Font = item.Font;
    object.Options = item.Options;
    object.Angle = item.Angle;
    object.Text = item.Text;
    object.Margins = item.Margins;
    object.Foreground = item.Foreground;
    object.Background = item.Background;
}

std::unique_ptr<TQDBase> CompileStaticNote(TCompileContext &, const TldStaticNote &item)
{
    auto object = std::make_unique<TQDStaticNote>();
    CopyNoteFields(item, *object);
    return object;
}

std::unique_ptr<TQDBase> CompileEditNote(TCompileContext &context, const TldEditNote &item)
{
    auto object = std::make_unique<TQDEditNote>();
    CopyNoteFields(item, *object);
    // The designed text is already in the object, and is replaced only when the data file has a
    // non-empty note of that name.
    const QString found = DataEntryText(context, item.EntName, true);
    if (!found.isEmpty())
        object->Text = EscapeForeignTags(found);
    return object;
}

// --- plain items ------------------------------------------------------------------

std::unique_ptr<TQDBase> CompileLine(TCompileContext &, const TldLine &item)
{
    auto object = PlacedObject<TQDHeaderLine>(item);
    object->TopLeft = item.TopLeft;
    object->Pen() = PenOf(item.ldPen);
    return object;
}

std::unique_ptr<TQDBase> CompileRectangle(TCompileContext &, const TldRectangle &item)
{
    auto object = PlacedObject<TQDHeaderRectangle>(item);
    object->Pen() = PenOf(item.ldPen);
    object->SetBrushColor(item.Background);
    // The background colour is stored even when the fill is off; the fill type alone decides
    // whether it is used.
    object->SetFillType(item.FillBG ? TQDFillType::ftStock : TQDFillType::ftNone);
    return object;
}

std::unique_ptr<TQDBase> CompilePicture(TCompileContext &, const TldPicture &item)
{
    auto object = PlacedObject<TQDPicture>(item);
    object->Picture = item.Picture;
    object->Stretch = item.Stretch;
    object->WHAspectRatio = item.WHAspectRatio;
    return object;
}

std::unique_ptr<TQDBase> CompilePattern(TCompileContext &, const TldPattern &item)
{
    auto object = PlacedObject<TQDPattern>(item);
    object->Foreground = item.Foreground;
    object->Background = item.Background;
    object->Frame = item.Frame;
    object->PatIndex = item.PatIndex;
    object->PatDensity = item.PatDensity;
    object->PatLineWidth = item.PatLineWidth;
    return object;
}

std::unique_ptr<TQDBase> CompileSymbol(TCompileContext &, const TldSymbol &item)
{
    auto object = PlacedObject<TQDHeaderSymbol>(item);
    object->SetBrushColor(item.Background);
    object->Pen().Color = item.Foreground;
    object->Frame = item.Frame;
    object->SymIndex = item.SymIndex;
    object->SymBmp = item.SymBmp;
    return object;
}

// --- legends ------------------------------------------------------------------------

template <class Row, class Object>
std::unique_ptr<TQDBase> CompileTableLegend(const TldTableLegend<Row> &item)
{
    // One body serves both table legends: Row is the type of the design's rows and Object the
    // compiled legend that receives them.
    auto object = PlacedObject<Object>(item);
    object->Pen() = TPen{item.Foreground, 1, psSolid};
    object->SetBrushColor(item.Background);
    object->SetFillType(item.FillBG ? TQDFillType::ftStock : TQDFillType::ftNone);
    object->Title = item.Title;
    object->TitleFont = item.TitleFont;
    object->Frame = item.Frame;
    object->Margins = item.Margins;
    object->LegFont = item.Font;
    object->Columns = item.Columns;
    object->ColumnMargin = item.ColumnMargin;
    object->RowHeight = item.RowHeight;
    object->RowMargin = item.RowMargin;
    // Copying by iterators appends the rows in design order and does not need both tables to be
    // the same container type.
    object->Table.insert(object->Table.end(), item.Table.begin(), item.Table.end());
    return object;
}

std::unique_ptr<TQDBase> CompilePatternLegend(TCompileContext &, const TldPatternLegend &item)
{
    return CompileTableLegend<TPatLegend, TQDPatternLegend>(item);
}

std::unique_ptr<TQDBase> CompileSymbolLegend(TCompileContext &, const TldSymbolLegend &item)
{
    return CompileTableLegend<TSymLegend, TQDSymbolLegend>(item);
}

std::unique_ptr<TQDBase> CompileLegend(TCompileContext &context, const TldLegend &item)
{
    auto object = PlacedObject<TQDLegend>(item);
    object->Border = item.Border;
    object->SetBrushStyle(item.FillBG ? bsSolid : bsClear);
    object->SetBrushColor(item.Background);
    object->Title1 = item.Title1;
    object->Title2 = item.Title2;
    object->Decimals = item.Decimals;
    object->Graphic = item.Graphic;
    object->Font1 = item.Font1;
    object->Font2 = item.Font2;
    object->FontMM = item.FontMM;
    // Called last, so the object already holds all the item's settings when its data source is
    // described.
    DescribeLegendSource(context, item.EntName, *object);
    return object;
}

}  // namespace

namespace {

// The canvas of a thread that measures on its own (TOwnCompileMeasure).
thread_local Canvas *t_ownMeasure = nullptr;

// Fills the caller's image and returns a canvas built on it. The caller must keep that image
// alive, and unchanged, for as long as the canvas is used. One pixel is enough because nothing is
// drawn, only measured.
std::unique_ptr<Canvas> NewMeasureCanvas(QImage &device)
{
    device = QImage(1, 1, QImage::Format_RGB32);
    auto canvas = std::make_unique<PainterCanvas>(device);
    canvas->SetDpi(kCompilePpi, kCompilePpi);
    return canvas;
}

}  // namespace

// A canvas installed for this thread wins over the shared one, which is made at first use and then
// kept. Callers must set their own font before measuring, as the last one used stays selected.
Canvas &CompileMeasureCanvas()
{
    if (t_ownMeasure)
        return *t_ownMeasure;
    CompileMeasure &measure = AppContext::instance().service<CompileMeasure>();
    if (!measure.canvas)
        measure.canvas = NewMeasureCanvas(measure.device);
    return *measure.canvas;
}

// The members are set up in the order they are declared: the image, the canvas on it, then the
// pointer in force until now. That pointer is read before the body replaces it, so objects can be
// nested on a thread if they end in reverse order.
TOwnCompileMeasure::TOwnCompileMeasure() : m_canvas(NewMeasureCanvas(m_device)), m_before(t_ownMeasure)
{
    t_ownMeasure = m_canvas.get();
}

// Runs before the members are destroyed, so the thread's pointer has left this canvas by the time
// it goes. The object must end on the thread that made it, since the pointer belongs to that
// thread.
TOwnCompileMeasure::~TOwnCompileMeasure()
{
    t_ownMeasure = m_before;
}

// Replaces only the shared canvas; a thread with its own goes on using that. References obtained
// earlier to the replaced canvas become invalid. Passing null brings back the default one at the
// next measurement.
void SetCompileMeasureCanvas(std::unique_ptr<Canvas> canvas)
{
    AppContext::instance().service<CompileMeasure>().canvas = std::move(canvas);
}

TRect CompiledTextRect(const TldStaticText &Item, const QString &Text)
{
    Canvas &canvas = CompileMeasureCanvas();
    canvas.SetFont(Item.Font);
    const TSize extent = canvas.TextExtent(Text);
    const TPoint anchor = Item.Location.TopLeft();
    // Pixels to thousandths of an inch: a text 48 pixels wide and 24 high gives 500 by 250.
    TRect size{0, 0, MulDiv(extent.cx, 1000, kCompilePpi), MulDiv(extent.cy, 1000, kCompilePpi)};
    // Turning about the origin can move corners to negative coordinates, so only the width and
    // height of the bounds are used below. Turned by a right angle, 500 by 250 becomes 250 by 500,
    // still hung from the same anchor.
    if (Item.Angle != 0)
        size = CornersBounds(RotateCornersAbout(CornersOfRect(0, 0, size.Right, size.Bottom), Item.Angle, {0, 0}));
    return {anchor.X, anchor.Y, anchor.X + size.Width(), anchor.Y + size.Height()};
}

QString DataEntryText(const TCompileContext &Context, const QString &Name, bool Notes)
{
    const TQDData kind = Notes ? qdNote : qdText;
    for (TBaseDataList *table : Context.Data) {
        if (table->TableType() != kind)
            continue;
        // A table of the right kind that is not an edit list counts as having no entry, and the
        // search goes on.
        const auto *entries = dynamic_cast<const TEditList *>(table);
        const QString text = entries ? entries->FindText(Name) : QString();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// Enters each writer under its design type with the header and footer section. A second entry for
// the same type would replace the first.
void AddHeaderItemWriters(TItemWriterTable &Table)
{
    const auto add = [&Table](DesignType kind, TItemWriter writer) {
        Table[size_t(kind)] = {TCompileSection::HeaderFooter, writer};
    };
    add(ldStatText, TypedWriter<TldStaticText, CompileStaticText>);
    add(ldEdText, TypedWriter<TldEditText, CompileEditText>);
    add(ldHeadLine, TypedWriter<TldLine, CompileLine>);
    add(ldHeadRect, TypedWriter<TldRectangle, CompileRectangle>);
    add(ldHeadPict, TypedWriter<TldPicture, CompilePicture>);
    add(ldHdrSym, TypedWriter<TldSymbol, CompileSymbol>);
    add(ldHdrPat, TypedWriter<TldPattern, CompilePattern>);
    add(ldNote, TypedWriter<TldEditNote, CompileEditNote>);
    add(ldStaticNote, TypedWriter<TldStaticNote, CompileStaticNote>);
    add(ldHLegend, TypedWriter<TldLegend, CompileLegend>);
    add(ldPatLegend, TypedWriter<TldPatternLegend, CompilePatternLegend>);
    add(ldSymLegend, TypedWriter<TldSymbolLegend, CompileSymbolLegend>);
}
