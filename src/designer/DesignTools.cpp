/*
 * Answers questions about the design window's tools from one constant table, and builds the item a
 * tool stands for. The table is indexed by the tool's numeric value, so a row out of TDesignTool
 * order would give tools each other's kind and prefix. CreateToolItem ties the parts together: it
 * looks up the kind, asks NextItemNumber for a number free in the design, turns that into a name
 * with NewEntityName and hands the caller an item to own. The tool bar order and the two range
 * tests are coded apart from the table, so a new tool may need changes there too.
 */
#include "designer/DesignTools.h"

#include "design/ldCurveColumns.h"
#include "design/ldItemClasses.h"
#include "platform/Compat.h"

#include <cstddef>

namespace {

using enum TToolBar;

// One row per tool, in TDesignTool order.
const std::vector<TDesignToolInfo> kTools{
    {dtSelect, "Select_Action", "Select", "Select and edit", Both, ldUnknown, ""},
    {dtStatText, "Header_Static_Text_Action", "Static Text", "Add a fixed text item", Header, ldStatText, ""},
    {dtEdText, "Header_Edit_Text_Action", "Edit Text", "Add a linked text item", Header, ldEdText, "EditText"},
    {dtHeadLine, "Header_Line_Action", "Line", "Draw a line", Header, ldHeadLine, "", TJoinsDesign::AtOnce},
    {dtHeadRect, "Header_Rectangle_Action", "Rectangle", "Draw a rectangle", Header, ldHeadRect, "",
     TJoinsDesign::AtOnce},
    {dtHeadPict, "Header_Picture_Action", "Picture", "Insert a raster image", Header, ldHeadPict, ""},
    {dtHdrSym, "Header_Symbol_Action", "Symbol", "Insert a symbol", Header, ldHdrSym, ""},
    {dtHdrPat, "Header_Pattern_Action", "Pattern", "Insert a pattern", Header, ldHdrPat, ""},
    {dtHdrNote, "Header_Edit_Note_Action", "Edit Note", "Add a linked note", Header, ldNote, "Note"},
    {dtHdrStNote, "Header_Static_Note_Action", "Static Note", "Add a fixed note", Header, ldStaticNote, ""},
    {dtHLegend, "Header_Legend_Action", "Legend", "Add a curve or bar graph legend", Header, ldHLegend, ""},
    {dtHPatLegend, "Header_Pattern_Legend_Action", "Pattern Legend", "", Header, ldPatLegend, ""},
    {dtHSymLegend, "Header_Symbol_Legend_Action", "Symbol Legend", "", Header, ldSymLegend, ""},
    {dtLith, "Body_Pattern_Action", "Pattern", "Insert a lithology/stratigraphy pattern column (Lithology Data)", Body,
     ldLith, "Lithology"},
    {dtLithDesc, "Body_Description_Column", "Description",
     "Insert a lithology/stratigraphy description column (Lithology Data)", Body, ldLithDesc, "Lithology"},
    {dtScaleBar, "Body_Scale_Bar_Action", "Scale Bar", "Insert a scale bar", Body, ldScaleBar, "ScaleBar"},
    {dtCurve, "Body_Curve_Action", "Curve", "Insert a curve column (Point Data)", Body, ldCurve, "Curve"},
    {dtHistogram, "Body_Bar_Graph_Action", "Bar Graph", "Insert a bar graph column (Interval Data)", Body, ldHistogram,
     "Bargraph"},
    {dtTextCol, "Body_Text_Action", "Text", "Insert a text column (Point Text or Data)", Body, ldTextCol, "TextCol"},
    {dtPatPerc, "Body_Percent_Action", "Percent", "Insert a pattern perccent column (Percent Data)", Body, ldPatPerc,
     "PatPerc"},
    {dtSymCol, "Body_Symbol_Action", "Symbol", "Insert a symbol column (Symbol Data)", Body, ldSymCol, "SymbolCol"},
    {dtFillCol, "Body_Fill_Bar_Action", "Fill Bar", "Insert a fill bar column (Fill Bar Data)", Body, ldFillCol,
     "FillCol"},
    {dtBodyLine, "Body_Vertical_Line_Action", "Vertical Line", "Insert a vertical body line", Body, ldBodyLine, ""},
    {dtBMPCol, "Body_Pictures_Action", "Bitmaps", "Insert a bitmap images column", Body, ldBMPCol, "BitmapCol",
     TJoinsDesign::AfterDialog},
    {dtCrossFill, "Body_Cross_Plot_Action", "Cross Plot", "Insert cross plot curves column (Point Data)", Body,
     ldCrossFill, "CrossPlot"},
    {dtVertText, "Body_Vertical_Text_Action", "Vertical Text",
     "Insert a vertical text column (Vertical Text, Interval Text  or Data)", Body, ldVertText, "VertText"},
    {dtHorzLine, "Body_Horizontal_Line_Action", "Horizontal Line", "Insert a horizontal line (Horizontal Line Data)",
     Body, ldHorzLine, "HorzLine"},
    {dtHistValue, "Body_Bar_Graph_Values_Action", "Bar Graph Values",
     "Insert a bar graph values column (Interval Data)", Body, ldHistValues, "Bargraph"},
    {dtWellCol, "Body_Construction_Action", "Construction", "Insert a construction column", Body, ldWellCol, "WellCol"},
    {dtTadpole, "Body_Tadpole_Action", "Tadpoles", "Insert a tadpoles column (Tadpole Data)", Body, ldTadpole,
     "Tadpole"},
    {dtIntText, "Body_Interval_Text_Action", "Interval Text",
     "Insert an interval based text column (Interval Text or Data)", Body, ldIntervalText, "IntText"},
    {dtAquifer, "Body_Aquifer_Action", "Water Level", "", Body, ldAquifer, "Water Levels"},
    {dtFracture, "Body_Fracture_Action", "Fracture", "Insert a fractures column (Fracture Data)", Body, ldFracture,
     "Fracture"},
};

// Guards the indexing of kTools. A tool appended to TDesignTool without a row here counts as
// unknown: DesignToolInfo then gives the dtSelect row and CreateToolItem throws.
bool KnownTool(TDesignTool tool)
{
    return int(tool) >= 0 && size_t(tool) < kTools.size();
}

// Every item of the design's six sections.
std::vector<const TldBase *> DesignItems(const TldController &controller)
{
    std::vector<const TldBase *> items;
    // Without surfaces the list stays empty, so numbering starts at 1.
    if (!controller.HasSurfaces())
        return items;
    for (int loc = 0; loc < LocIdCount; ++loc) {
        // A section without a surface adds nothing. The pointers are borrowed, so the list is good
        // only until the design's items change.
        if (const TldSurface *surface = controller.Surface(TLocId(loc)))
            items.insert(items.end(), surface->Components().begin(), surface->Components().end());
    }
    return items;
}

// Looks at items of every kind, because tools can share a prefix: dtHistogram and dtHistValue both
// use Bargraph. SameText ignores case, so an item called curve3 blocks Curve3.
bool NameInUse(const std::vector<const TldBase *> &items, const QString &name)
{
    for (const TldBase *item : items) {
        if (SameText(item->EntName, name))
            return true;
        for (const QString &other : item->ItemNames()) {
            if (SameText(other, name))
                return true;
        }
    }
    return false;
}

}  // namespace

const std::vector<TDesignToolInfo> &DesignTools()
{
    return kTools;
}

const TDesignToolInfo &DesignToolInfo(TDesignTool tool)
{
    // An unknown value gets the dtSelect row instead of an index past the table, so the reference
    // is valid for any input.
    return KnownTool(tool) ? kTools[size_t(tool)] : kTools.front();
}

bool IsBodyTool(TDesignTool tool)
{
    // Relies on the order of TDesignTool: a tool placed between dtLith and dtAquifer becomes a
    // body tool by its position, whatever its row says in Bar.
    return (tool >= dtLith && tool <= dtAquifer) || tool == dtFracture;
}

bool IsVerticalFollowTool(TDesignTool tool)
{
    // The range runs from the header tools into the first body columns: by the table's order it
    // takes in dtCurve and dtHistogram, but not dtTextCol or what follows it.
    return tool >= dtStatText && tool <= dtHistogram;
}

std::vector<std::optional<TDesignTool>> ToolBarLayout(TToolBar bar)
{
    constexpr std::nullopt_t sep = std::nullopt;
    // The Bar field of kTools is not consulted here, so a tool missing from these lists gets no
    // place on a bar even if it has a row.
    if (bar == TToolBar::Body)
        return {dtSelect,    sep,       dtScaleBar, sep,       dtHistogram, dtHistValue, dtCurve,
                dtCrossFill, sep,       dtIntText,  dtTextCol, dtVertText,  sep,         dtLithDesc,
                dtLith,      dtPatPerc, sep,        dtWellCol, dtBMPCol,    dtTadpole,   dtFracture,
                dtFillCol,   dtAquifer, dtSymCol,   sep,       dtHorzLine,  dtBodyLine};
    if (bar == TToolBar::Header)
        return {dtSelect,     sep, dtStatText, dtHdrStNote, dtEdText, dtHdrNote, dtHLegend,  dtHSymLegend,
                dtHPatLegend, sep, dtHeadPict, dtHdrPat,    dtHdrSym, sep,       dtHeadLine, dtHeadRect};
    // Both is no bar of its own and yields just the tool the two bars share.
    return {dtSelect};
}

QString NewEntityName(TDesignTool tool, int number)
{
    const char *prefix = DesignToolInfo(tool).NamePrefix;
    // An empty result means an unnamed item, and callers must expect it. With a prefix the number
    // is simply appended: dtCurve and 4 give Curve4.
    if (!KnownTool(tool) || *prefix == '\0')
        return {};
    return QString::fromLatin1(prefix) + QString::number(number);
}

int NextItemNumber(const TldController &controller, TDesignTool tool)
{
    const std::vector<const TldBase *> items = DesignItems(controller);
    // Counts all items of the design, not those of one tool: the first curve added to four other
    // items is Curve5.
    int number = int(items.size()) + 1;
    // After a deletion the count falls behind the names in use; a new item
    // must not take the name of one that is still there.
    if (NewEntityName(tool, number).isEmpty())
        return number;
    // If Curve1 is deleted from Curve1, Curve2 and Curve3, two items remain, the search starts at
    // 3, finds Curve3 taken and returns 4. The early return above is essential: without a prefix
    // each number gives the same empty name, and one unnamed item would keep this loop from
    // ending.
    while (NameInUse(items, NewEntityName(tool, number)))
        ++number;
    return number;
}

std::unique_ptr<TldBase> CreateToolItem(TDesignTool tool, TldController &controller, TLocId section)
{
    // ldUnknown means there is nothing to make, so an unknown tool skips creation and ends in the
    // exception below.
    const DesignType kind = KnownTool(tool) ? kTools[size_t(tool)].Kind : ldUnknown;
    std::unique_ptr<TldBase> item;
    if (tool != dtSelect && kind != ldUnknown) {
        // The number depends on the items already in the design, so a new item must join it before
        // the next one with the same prefix is made, or both get the same name.
        const QString name = NewEntityName(tool, NextItemNumber(controller, tool));
        item = CreateItemOfKind(kind, controller.OList.get(), &controller, section);
        if (item) {
            item->EntName = name;
            // The curve names derive from the item's own: CrossPlot4 gets CrossPlot4_1 and
            // CrossPlot4_2.
            if (auto *crossPlot = dynamic_cast<TldCrossFill *>(item.get())) {
                crossPlot->EntName_1 = name + QStringLiteral("_1");
                crossPlot->EntName_2 = name + QStringLiteral("_2");
            }
        }
    }
    // Covers dtSelect, an unknown tool and a kind for which CreateItemOfKind gives no item, so the
    // caller never receives null.
    if (!item)
        throw Exception(QStringLiteral("Undefined CreateNewEntity Error"));
    return item;
}
