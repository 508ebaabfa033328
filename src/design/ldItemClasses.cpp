/*
 * Keeps a table indexed by DesignType that ties a kind of design item to its element name, dialog
 * caption and factory, next to the dialogs plugged in for the kinds. An element name leads through
 * KindOfTag to a kind, and CreateItemOfKind turns that kind into an item. Both tables sit in one
 * object of the application context, so what RegisterItemClass and SetPropertyDialog store is seen
 * by later calls. RunPropertyDialog joins caption and dialog into one request for the UI services.
 */
#include "design/ldItemClasses.h"

#include "design/ldBaseObj.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldBarColumns.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "design/ldLegends.h"
#include "design/ldLithColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"

#include <array>

namespace {

using ClassTable = std::array<TldItemClass, DesignTypeCount>;

ClassTable BuiltInClasses()
{
    // Value-initialised, so a kind without a set call below keeps null pointers: KindOfTag does
    // not find it and CreateItemOfKind returns nullptr. The order of the calls does not matter, as
    // each entry is placed by its kind.
    ClassTable t{};
    auto set = [&t](DesignType kind, const char *tag, const char *caption, TldItemFactory create = nullptr) {
        t[size_t(kind)] = {tag, caption, create};
    };
    // Title-page, header and footer items.
    set(ldHeadLine, "HEADER_LINE", "Header/Footer Line Setup", &MakeItem<TldLine>);
    set(ldHeadRect, "HEADER_RECTANGLE", "Header/Footer Rectangle Setup", &MakeItem<TldRectangle>);
    set(ldHdrPat, "HEADER_PATTERN", "Header/Footer Pattern Setup", &MakeItem<TldPattern>);
    set(ldHdrSym, "HEADER_SYMBOL", "Header/Footer Symbol Setup", &MakeItem<TldSymbol>);
    set(ldHeadPict, "HEADER_PICTURE", "Header/Footer Graphic Setup", &MakeItem<TldPicture>);
    set(ldStaticNote, "HEADER_STATIC_NOTE", "Header/Footer Note Setup", &MakeItem<TldStaticNote>);
    set(ldNote, "HEADER_EDIT_NOTE", "Header/Footer Note Setup", &MakeItem<TldEditNote>);
    set(ldStatText, "HEADER_STATIC_TEXT", "Static Text Setup", &MakeItem<TldStaticText>);
    set(ldEdText, "HEADER_EDIT_TEXT", "Edit Text Setup", &MakeItem<TldEditText>);
    set(ldHLegend, "HEADER_LEGEND", "Header/Footer Legend", &MakeItem<TldLegend>);
    set(ldPatLegend, "HEADER_PAT_LEGEND", "Pattern Legend", &MakeItem<TldPatternLegend>);
    set(ldSymLegend, "HEADER_SYM_LEGEND", "Symbol Legend", &MakeItem<TldSymbolLegend>);
    // Body columns.
    set(ldAquifer, "AQUIFER", "Water Levels Setup", &MakeItem<TldAquifer>);
    set(ldCrossFill, "CROSSPLOT", "Crossplot Curves Options", &MakeItem<TldCrossFill>);
    set(ldCurve, "CURVE", "Curve Column Setup", &MakeItem<TldCurve>);
    set(ldLithDesc, "DESCRIPTION", "Description Column Setup", &MakeItem<TldDescription>);
    set(ldFillCol, "FILL", "Fill Bar Setup", &MakeItem<TldFillColumn>);
    set(ldHistogram, "HISTOGRAM", "Bargraph Setup", &MakeItem<TldHistogram>);
    set(ldHistValues, "HISTOGRAMVALUE", "Bargraph Value Setup", &MakeItem<TldHistText>);
    set(ldHorzLine, "HORZLINE", "Horizontal Body Line", &MakeItem<TldHorzLine>);
    set(ldIntervalText, "INTERVALTEXT", "Interval Text Options", &MakeItem<TldIntervalText>);
    set(ldLith, "LITHOLOGY", "Lith Column Setup", &MakeItem<TldLithology>);
    set(ldPatPerc, "PATTERN", "Percent Column Setup", &MakeItem<TldPatternPercent>);
    set(ldBMPCol, "RASTER", "Bitmap Column Setup", &MakeItem<TldRasterColumn>);
    set(ldScaleBar, "SCALEBAR", "Scale Bar Options", &MakeItem<TldScalebar>);
    set(ldSymCol, "SYMBOL", "Symbol Column Setup", &MakeItem<TldSymbolColumn>);
    set(ldTadpole, "TADPOLE", "Tadpole Options", &MakeItem<TldTadpole>);
    set(ldFracture, "FRACTURE", "Fracture Options", &MakeItem<TldFracture>);
    set(ldTextCol, "TEXT", "Text Column Options", &MakeItem<TldTextColumn>);
    set(ldBodyLine, "VERTLINE", "Log Body Line Setup", &MakeItem<TldVertLine>);
    set(ldVertText, "VERTTEXT", "Vertical Text Column Setup", &MakeItem<TldVerticalText>);
    set(ldWellCol, "WELL", "Construction Setup", &MakeItem<TldWellColumn>);
    return t;
}

// The table in use and the window's dialogs, kept in the application context.
struct DesignItemKinds {
    ClassTable classes = BuiltInClasses();
    // An empty function means that no dialog is plugged in for the kind.
    std::array<TldPropertyDialog, DesignTypeCount> dialogs;
};

DesignItemKinds &Kinds()
{
    return AppContext::instance().service<DesignItemKinds>();
}

// Guards the unchecked array indexing, since a DesignType cast from a stray number may lie outside
// the table. 0 and DesignTypeCount - 1 pass, -1 and DesignTypeCount do not.
bool ValidKind(DesignType kind)
{
    return int(kind) >= 0 && int(kind) < DesignTypeCount;
}

}  // namespace

const TldItemClass &ItemClassOf(DesignType kind)
{
    // Stands in for a kind outside the table, so callers may skip the range check but must still
    // test the pointers for null.
    static const TldItemClass none;
    return ValidKind(kind) ? Kinds().classes[size_t(kind)] : none;
}

std::optional<DesignType> KindOfTag(std::string_view elementName)
{
    const ClassTable &classes = Kinds().classes;
    for (int kind = 0; kind < DesignTypeCount; ++kind) {
        const char *tag = classes[size_t(kind)].Tag;
        // The null test comes first because a kind without an element name has no string to
        // compare. If two kinds shared a name, the lower one would win.
        if (tag && XmlNameIs(tag, elementName))
            return DesignType(kind);
    }
    return std::nullopt;
}

std::unique_ptr<TldBase> CreateItemOfKind(DesignType kind, TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
{
    const TldItemFactory create = ItemClassOf(kind).Create;
    return create ? create(AParent, Cntrlr, ALocID) : nullptr;
}

void RegisterItemClass(DesignType kind, TldItemFactory factory)
{
    // Only the factory changes. After a nullptr the tag stays, so KindOfTag still recognises the
    // element while CreateItemOfKind returns nullptr.
    if (ValidKind(kind))
        Kinds().classes[size_t(kind)].Create = factory;
}

void SetPropertyDialog(DesignType kind, TldPropertyDialog dialog)
{
    if (ValidKind(kind))
        Kinds().dialogs[size_t(kind)] = std::move(dialog);
}

bool RunPropertyDialog(TldBase &item)
{
    PropertyDialogRequest request;
    request.name = QString::fromLatin1(ItemClassOf(item.ldID).DialogCaption);
    if (ValidKind(item.ldID)) {
        // The closure holds references to the stored dialog and to the item, so neither may be
        // replaced or destroyed while the request runs. Without a plugged-in dialog, show stays
        // unset and the request carries the caption alone.
        if (const TldPropertyDialog &dialog = Kinds().dialogs[size_t(item.ldID)])
            request.show = [&dialog, &item] { return dialog(item) ? mrOk : mrCancel; };
    }
    return uiServices().runPropertyDialog(request) == mrOk;
}
