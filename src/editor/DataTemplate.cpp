/*
 * Builds an empty data module from the items of a log design. Process asks TablesOfItem which
 * tables each item draws and passes each need to TemplateFromDesign, which makes or finds the
 * table in the module and sets its column widths. Two constant tables steer this: one maps a
 * design item kind to a data kind, the other tells how a data kind's table is laid out. Edit texts
 * and notes become entries in one shared table per kind, while other kinds get tables named after
 * the item.
 */
#include "editor/DataTemplate.h"

#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldBodyLines.h"
#include "design/ldCurveColumns.h"
#include "design/ldHeaderTextObjs.h"
#include "editor/FormLoader.h"
#include "platform/Compat.h"

#include <array>
#include <vector>

namespace {

// The data kind a design item kind draws in a template; qdBase for none.
// Scale bars and cross plots are refined by their own rule below.
constexpr std::array<TQDData, DesignTypeCount> makeTemplateKinds()
{
    std::array<TQDData, DesignTypeCount> kinds{};
    // Item kinds not listed below stay at qdBase, which TablesOfItem takes as needing no table.
    kinds.fill(qdBase);
    kinds[ldEdText] = qdText;
    kinds[ldNote] = qdNote;
    kinds[ldLith] = qdLithology;
    kinds[ldLithDesc] = qdLithology;
    kinds[ldScaleBar] = qdOrientation;
    kinds[ldCurve] = qdPoint;
    kinds[ldHistogram] = qdInterval;
    kinds[ldFillCol] = qdFill;
    kinds[ldTextCol] = qdPointText;
    kinds[ldPatPerc] = qdPercentage;
    kinds[ldSymCol] = qdSymbol;
    kinds[ldBMPCol] = qdBitmap;
    kinds[ldWellCol] = qdWellConstruction;
    kinds[ldVertText] = qdVerticalText;
    kinds[ldCrossFill] = qdPoint;
    kinds[ldHorzLine] = qdHorzLine;
    kinds[ldTadpole] = qdTadpole;
    kinds[ldIntervalText] = qdIntervalText;
    kinds[ldUserScale] = qdScales;
    kinds[ldAquifer] = qdWaterLevel;
    kinds[ldFracture] = qdFracture;
    return kinds;
}
// Built at compile time and indexed by ldID, so a new design item kind that draws data needs its
// line in the function above.
constexpr std::array<TQDData, DesignTypeCount> TemplateKinds = makeTemplateKinds();

// How the empty table of a data kind is made: whether it keeps the item's
// group, how many column widths it holds, and one column made wider for text.
struct TTemplateForm {
    bool KeepsGroup = false;
    int Widths = 0;
    // Zero-based, -1 for none. It must stay below Widths, since TemplateFromDesign writes to that
    // column after padding the list to Widths entries.
    int WideColumn = -1;
    int WideWidth = 0;
};

constexpr TQDDataArray<TTemplateForm> makeTemplateForms()
{
    TQDDataArray<TTemplateForm> forms{};
    forms[qdNote] = {false, 2, 1, 400};
    forms[qdText] = {false, 2, 1, 400};
    forms[qdPoint] = {true, 2};
    forms[qdPointText] = {true, 2, 1, 240};
    forms[qdInterval] = {true, 3};
    forms[qdTmInterval] = {true, 4};
    forms[qdIntervalText] = {true, 3, 2, 400};
    forms[qdVerticalText] = {true, 3, 2, 400};
    forms[qdFill] = {true, 3, 2, 400};
    forms[qdInterbed] = {false, 3};
    // Gives the widths 80, 80, 80, 80, 400 on a new table whose width list starts empty.
    forms[qdLithology] = {false, 5, 4, 400};
    forms[qdWaterLevel] = {false, 4};
    forms[qdWellConstruction] = {false, 7};
    forms[qdSymbol] = {false, 4};
    forms[qdPtSymbol] = {false, 3, 2, 100};
    forms[qdPercentage] = {false, 7};
    forms[qdOrientation] = {false, 3};
    forms[qdScales] = {false, 4};
    forms[qdTadpole] = {false, 5};
    forms[qdFracture] = {false, 6};
    forms[qdHorzLine] = {false, 3};
    forms[qdBitmap] = {false, 2};
    return forms;
}
constexpr TQDDataArray<TTemplateForm> TemplateForms = makeTemplateForms();

// The rock names a new percentage table starts with.
const QStringList &DefaultPercentageFields()
{
    static const QStringList fields = {QStringLiteral("Limestone"), QStringLiteral("Dolomite"), QStringLiteral("Sand"),
                                       QStringLiteral("Silt"), QStringLiteral("Shale")};
    return fields;
}

bool HasEntry(const TBaseDataList &table, const QString &FieldName)
{
    // The cast is unchecked, so the table must be one of an entity kind, whose items are
    // TEditData.
    for (const TBaseData *item : table)
        if (SameText(static_cast<const TEditData *>(item)->FieldName, FieldName))
            return true;
    return false;
}

// One table a design item needs.
struct TTableNeed {
    TQDData Kind;
    QString Name;
    QString Group;
    QString Text;
};

bool DrawsSurveyData(TScaleBarType style)
{
    return style == sbSurvey || style == sbTVD || style == sbTVDabs;
}

std::vector<TTableNeed> TablesOfItem(const TldBase &item)
{
    // Checked before the lookup because ldID is used directly as an array index.
    if (item.ldID < 0 || item.ldID >= DesignTypeCount)
        return {};
    const TQDData kind = TemplateKinds[size_t(item.ldID)];
    if (kind == qdBase)
        return {};
    // A cross plot fills between two curves, so it needs two point tables, each with its own name
    // and group, instead of the one built from EntName below.
    if (const auto *cross = dynamic_cast<const TldCrossFill *>(&item))
        return {{kind, cross->EntName_1, cross->Group1, {}}, {kind, cross->EntName_2, cross->Group2, {}}};
    // A scale bar is mapped to orientation data, but only the survey and TVD styles read it; other
    // styles need no table.
    if (const auto *bar = dynamic_cast<const TldScalebar *>(&item); bar && !DrawsSurveyData(bar->ScaleStyle))
        return {};
    QString text;
    if (const auto *editText = dynamic_cast<const TldStaticText *>(&item))
        text = editText->Text;
    else if (const auto *note = dynamic_cast<const TldStaticNote *>(&item))
        text = note->Text;
    QString group = item.Group;
    // An edit text without a group gets this one, which TemplateFromDesign stores in the entry. A
    // note keeps its empty group.
    if (kind == qdText && group.isEmpty())
        group = QStringLiteral("Edit-Text");
    return {{kind, item.EntName, group, text}};
}

}  // namespace

void TemplateFromDesign(TQDData kind, const QString &Name, const QString &Group, const QString &Value,
                        TQDDataModule &List)
{
    const TTemplateForm &form = TemplateForms[kind];
    // Entity kinds ask for a table without name or group, so their items all meet in one table;
    // there the item's name and group go into the entry instead.
    const bool entity = EntityDataTypes.Contains(kind);
    TBaseDataList *table = entity ? List.AddNewList(QString(), QString(), kind)
                                  : List.AddNewList(Name, form.KeepsGroup ? Group : QString(), kind);
    // Padding must come before the wide column is set, as that index may not exist yet in a new
    // table.
    TLoadBase::EnsureColumnWidths(*table, form.Widths);
    if (form.WideColumn >= 0)
        table->Columns[form.WideColumn] = form.WideWidth;
    if (entity) {
        // The first item of a name wins: after "Title", a later "TITLE" adds nothing and its group
        // and text are dropped.
        if (!HasEntry(*table, Name))
            table->AddData(std::make_unique<TEditData>(Group, Name, Value, 0));
    } else if (auto *percentages = dynamic_cast<TPercentDataList *>(table);
               percentages && percentages->Fields.isEmpty()) {
        // A table named by a second item keeps the fields it was given first.
        percentages->Fields = DefaultPercentageFields();
    }
}

TTmplt::TTmplt(bool OwnsBigMama)
    // New data from a design has no depths of its own: not those of the file
    // compiled last.
    : BigMama(EmptyDataTemplate(0.0, 0.0).release()), fOwnsBigMama(OwnsBigMama)
{
}

TTmplt::~TTmplt()
{
    if (fOwnsBigMama)
        delete BigMama;
}

void TTmplt::Process(const TldBaseList &bList)
{
    // Nothing is cleared first, so a second call adds its design's tables to those already in the
    // module.
    for (const TldBase *item : bList)
        for (const TTableNeed &need : TablesOfItem(*item))
            TemplateFromDesign(need.Kind, need.Name, need.Group, need.Text, *BigMama);
}
