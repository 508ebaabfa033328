/*
 * Carries out the transfer options by walking the option controls, with one visitor per job:
 * offering the database's tracks, filling from the data module or from an XML node, applying the
 * choices to the module, writing the XML, and summarising. Both filling visitors share the loaders
 * of the base class, which also count the lists that end up shown. The applying visitor changes
 * the module itself: a chosen sheet gets its target name and converted depths, and a rejected one
 * is deleted. Lithology and stratigraphy are two choices over the same sheets, so several visitors
 * deal with cbStrat while they visit cbLith.
 */
#include "projectdb/HxOptsVisitor.h"

#include "data/DataLists.h"
#include "data/DataLoader.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Compat.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbTypeTables.h"

#include <algorithm>

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Nothing chosen in a drop-down list.
bool IsNoneChoice(const QString &text)
{
    return text.isEmpty() || SameText(text, NoneEntry);
}

// The kinds a check list stands for: symbols cover the point symbols too.
TQDDataSet CheckListKinds(TQDData tag)
{
    // Without qdPtSymbol here, point symbol sheets would be neither listed under symbols nor kept
    // or dropped with them.
    return tag == qdSymbol ? TQDDataSet{qdSymbol, qdPtSymbol} : TQDDataSet{tag};
}

QStringList TableNames(const TQDDataModule *module, TQDDataSet kinds)
{
    QStringList names;
    if (module)
        for (const TBaseDataList *list : module->FindDataLists(kinds))
            names << list->TableName;
    return names;
}

QStringList NameTexts(const XmlElement &element)
{
    QStringList names;
    if (element)
        for (const XmlElement name : element.children("Name"))
            names << name.text().toString();
    return names;
}

QString TableNameOf(TQDData kind)
{
    return QString::fromLatin1(DBTableNames[kind]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared operations
// ---------------------------------------------------------------------------

TQDDataSet TAbstractOptsVisitor::TrackDataKinds(TDataTrackType TrackType)
{
    // The Edit-Text grid has the type dttUnknown and stands for database columns, not sheets, so
    // it gets the empty set.
    switch (TrackType) {
    case dttIData:
        return {qdInterval};
    case dttIText:
        return {qdIntervalText};
    case dttPData:
        return {qdPoint};
    case dttPText:
        return {qdPointText};
    case dttTData:
        return {qdTmInterval};
    case dttUnknown:
        break;
    }
    return {};
}

void TAbstractOptsVisitor::LoadComboItems(TOptsChoice &Box, const QStringList &Names, const QString &Preferred)
{
    Box.Items = QStringList{NoneEntry} + Names;
    if (Box.Items.size() == 1) {
        Box.ItemIndex = 0;
        Box.GroupVisible = false;
        return;
    }
    Box.SetText(Preferred);
    if (Preferred.isEmpty() || Box.ItemIndex <= 0)
        Box.ItemIndex = 1;
    Box.GroupVisible = true;
    ++CbxEnabedCntr;
}

// Every entry starts checked. When asked to, it also shows or hides the default pattern group
// together with this list.
void TAbstractOptsVisitor::LoadCheckListItems(TOptsCheckList &List, const QStringList &Names, bool WithDefaultPattern)
{
    List.Items.clear();
    for (const QString &name : Names)
        List.Items.push_back({name, true});
    List.GroupVisible = !List.Items.empty();
    if (WithDefaultPattern)
        Opts.DefaultPatternVisible = List.GroupVisible;
    if (List.GroupVisible)
        ++ClbEnabedCntr;
}

// ---------------------------------------------------------------------------
// Offering the database's tracks
// ---------------------------------------------------------------------------

void TInitCtrlOptsVisitor::Visit(TFieldSelectorModel &Grid)
{
    if (!Connection || Grid.TrackType == dttUnknown)
        return;
    // The table name is our own, never one read from input.
    TDbQuery query(*Connection);
    const QString name = QStringLiteral("Name");
    query.SetSelect(
        TDbSelect(QLatin1String(TrackTableNames[Grid.TrackType]) + QStringLiteral("Type"), {name}).OrderBy(name));
    query.Open();
    // The two fixed entries go in ahead of the track names. Items is added to and not cleared, so
    // a second visit to the same grid would list everything twice.
    Grid.Items << AddTrackEntry << NoneEntry;
    for (query.First(); !query.Eof(); query.Next())
        if (const QString name = query.Field(0).AsString(); !name.trimmed().isEmpty())
            Grid.Items << name;
}

// ---------------------------------------------------------------------------
// Filling from the data module
// ---------------------------------------------------------------------------

void TReadQdDataOptsVisitor::Visit(TFieldSelectorModel &Grid)
{
    // Each sheet gets a row, and one whose name the grid offers is mapped to that track and
    // included. The others stay excluded with no target, and TConvertOptsVisitor drops them unless
    // the user maps them first.
    Grid.Rows.clear();
    for (const QString &name : TableNames(WrkList, TrackDataKinds(Grid.TrackType))) {
        TSelectorRow row;
        row.QdField = name;
        if (Grid.Offers(name)) {
            row.HxField = name;
            row.Include = true;
        }
        Grid.Rows.push_back(row);
    }
    // Decided from the real rows, before SetRowCount changes an empty grid.
    Grid.PageVisible = !Grid.Rows.empty();
    if (Grid.Rows.empty())
        Grid.SetRowCount(2);
}

void TReadQdDataOptsVisitor::Visit(TOptsCheckList &List)
{
    LoadCheckListItems(List, TableNames(WrkList, CheckListKinds(List.Tag)), List.Tag == qdFill);
}

void TReadQdDataOptsVisitor::Visit(TOptsChoice &Box)
{
    // With no preferred name the first sheet of the kind is chosen.
    LoadComboItems(Box, TableNames(WrkList, {Box.Tag}), QString());
}

// ---------------------------------------------------------------------------
// Filling from the options file
// ---------------------------------------------------------------------------

void TReadNodeOptsVisitor::Visit(TFieldSelectorModel &Grid)
{
    // Without its element the grid is left empty.
    const XmlElement element = WrkNode.child(TrackGridElementNames[Grid.TrackType]);
    // The file's rows replace those in the grid. An item without a QdField is passed over, and a
    // missing Include counts as false.
    Grid.Rows.clear();
    const TGetFieldEvent addField = Opts.AddFieldHandler(Grid);
    for (const XmlElement item : element.children("item")) {
        const QString qdField = item.childText("QdField").toString();
        if (qdField.isEmpty())
            continue;
        // A sheet named twice keeps one row, and the later item overwrites the target and the flag
        // of the earlier one.
        int row = Grid.FindQdField(qdField);
        if (row < 0) {
            row = int(Grid.Rows.size());
            Grid.Rows.push_back(TSelectorRow{false, qdField, QString()});
        }
        Grid.SetRow(item.childText("HxField").toString(), row, item.childText("Include").toBool(false), addField);
    }
    // The Edit-Text grid sits in a group of the Location page, which stays.
    if (Grid.TrackType != dttUnknown)
        Grid.PageVisible = !Grid.Rows.empty();
    if (Grid.Rows.empty())
        Grid.SetRowCount(2);
}

void TReadNodeOptsVisitor::Visit(TOptsCheckList &List)
{
    // A missing element gives no names, which empties the list and hides its group.
    LoadCheckListItems(List, NameTexts(WrkNode.child(DataNodeNames[List.Tag])), List.Tag == qdFill);
}

void TReadNodeOptsVisitor::Visit(TOptsChoice &Box)
{
    // The element is found by data kind and the choice by control name. That keeps cbLith and
    // cbStrat apart, since both have the kind qdLithology and so share one element.
    const XmlElement element = WrkNode.child(DataNodeNames[Box.Tag]);
    QString preferred;
    if (element) {
        preferred = element.attr(Box.Name.toUtf8().constData()).toString();
        // Only a non-empty value is stored, so visiting a box whose element has no cbStrat
        // attribute does not wipe out a default found earlier.
        if (const QString strat = element.attr("cbStrat").toString(); !strat.isEmpty())
            StratDefault = strat;
    }
    LoadComboItems(Box, NameTexts(element), preferred);
    // The writer leaves the attribute out for "<none>", so a list saved with
    // nothing chosen comes back with nothing chosen.
    if (element && !element.hasAttr(Box.Name.toUtf8().constData()))
        Box.ItemIndex = 0;
}

// ---------------------------------------------------------------------------
// Applying the choices to the module
// ---------------------------------------------------------------------------

void TConvertOptsVisitor::Keep(TBaseDataList &List, const QString &GroupName)
{
    // GroupName receives the database table or track chosen for the sheet.
    List.GroupName = GroupName;
    // Depths are changed in place, so a list may pass through here only once per transfer: with a
    // factor of 2 a depth of 10 becomes 20, and a second pass would make it 40.
    if (ZConvFactor != 1)
        List.ConvertDepths(ZConvFactor);
    // Marks the list as done, so that the conversion of the remaining sheets can leave it alone.
    Converted.insert(&List);
}

void TConvertOptsVisitor::Drop(TBaseDataList &List)
{
    // Taken out of the set before the module deletes the list; otherwise the set would keep a
    // pointer to a list that is gone.
    Converted.erase(&List);
    if (const int index = WrkList->IndexOf(&List); index >= 0)
        WrkList->Delete(index);
}

void TConvertOptsVisitor::Visit(TFieldSelectorModel &Grid)
{
    if (!WrkList)
        return;
    // Drop deletes from the module inside this loop, so FindDataLists has to return a collection
    // of its own and not a view of the module's lists.
    for (TBaseDataList *list : WrkList->FindDataLists(TrackDataKinds(Grid.TrackType))) {
        const int row = Grid.FindQdField(list->TableName);
        if (row < 0)
            continue;  // written under its own name; the rest's conversion takes it
        // An included row with a blank target is treated like an excluded one, and its sheet
        // leaves the module.
        const TSelectorRow &selector = Grid.Rows[size_t(row)];
        if (selector.Include && !selector.HxField.trimmed().isEmpty())
            Keep(*list, selector.HxField.trimmed());
        else
            Drop(*list);
    }
}

void TConvertOptsVisitor::Visit(TOptsCheckList &List)
{
    if (!WrkList)
        return;
    // Unlike in a track grid, a sheet the check list does not mention is dropped. Point symbol
    // sheets are kept under the table of qdSymbol, because the name comes from the list's kind and
    // not from the sheet's.
    for (TBaseDataList *list : WrkList->FindDataLists(CheckListKinds(List.Tag))) {
        const bool checked = std::any_of(List.Items.begin(), List.Items.end(), [list](const TOptsCheckItem &item) {
            return item.Checked && SameText(item.Text, list->TableName);
        });
        if (checked)
            Keep(*list, TableNameOf(List.Tag));
        else
            Drop(*list);
    }
}

// Settles every sheet of the box's kind. For lithology both choices are handled at once: with
// cbLith on "Main" and cbStrat on "Units", "Main" goes to the lithology table, "Units" to
// "Stratigraphy", and a third sheet is dropped. If both name the same sheet, lithology wins
// because it is tested first.
void TConvertOptsVisitor::Visit(TOptsChoice &Box)
{
    if (!WrkList)
        return;
    const QString chosen = Box.Text();
    for (TBaseDataList *list : WrkList->FindDataLists({Box.Tag})) {
        switch (Box.Tag) {
        case qdLithology:
            if (!IsNoneChoice(chosen) && SameText(list->TableName, chosen))
                Keep(*list, TableNameOf(qdLithology));
            else if (const QString strat = Opts.cbStrat.Text();
                     !IsNoneChoice(strat) && SameText(list->TableName, strat))
                Keep(*list, QStringLiteral("Stratigraphy"));
            else
                Drop(*list);
            break;
        case qdOrientation:
            // One orientation table takes every orientation sheet, unless the
            // user chose none.
            if (IsNoneChoice(chosen)) {
                Drop(*list);
                break;
            }
            Keep(*list, TableNameOf(qdOrientation));
            // Dips are recalculated only when the convention really changes, for instance from 0
            // to 90. Like the depths they are changed in place, so this too must happen once per
            // list.
            if (CurrInclination != NewInclination)
                if (auto *orientation = dynamic_cast<TOrientationDataList *>(list))
                    orientation->ConvertDips(CurrInclination, NewInclination);
            break;
        default:
            if (!IsNoneChoice(chosen) && SameText(list->TableName, chosen))
                Keep(*list, TableNameOf(Box.Tag));
            else
                Drop(*list);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Writing the options file
// ---------------------------------------------------------------------------

void TWriteOptsVisitor::Visit(TFieldSelectorModel &Grid)
{
    // The Edit-Text element is created at once, because its Action must be saved even when the
    // grid has no rows. For the track grids it waits for the first row with a sheet name, so an
    // empty grid leaves no element.
    XmlElement element;
    if (Grid.TrackType == dttUnknown) {
        element = WrkNode.appendChild(TrackGridElementNames[dttUnknown]);
        element.appendTextChild("Action", Opts.FieldMap == ofmIgnore    ? "Ignore"
                                          : Opts.FieldMap == ofmComment ? "Comments"
                                                                        : "Map");
    }
    for (const TSelectorRow &row : Grid.Rows) {
        if (row.QdField.isEmpty())
            continue;
        if (!element)
            element = WrkNode.appendChild(TrackGridElementNames[Grid.TrackType]);
        XmlElement item = element.appendChild("item");
        item.appendTextChild("Include", row.Include ? kTrue : kFalse);
        item.appendTextChild("QdField", row.QdField);
        item.appendTextChild("HxField", row.HxField);
    }
}

void TWriteOptsVisitor::Visit(TOptsCheckList &List)
{
    // Created with the first item, so an empty list leaves no element and is read back as a hidden
    // group.
    XmlElement element;
    for (const TOptsCheckItem &item : List.Items) {
        if (!element)
            element = WrkNode.appendChild(DataNodeNames[List.Tag]);
        element.appendTextChild("Name", item.Text);
    }
}

void TWriteOptsVisitor::Visit(TOptsChoice &Box)
{
    XmlElement element;
    for (const QString &item : Box.Items) {
        if (SameText(item, NoneEntry))
            continue;
        if (!element) {
            element = WrkNode.appendChild(DataNodeNames[Box.Tag]);
            const auto setChoice = [&element](const TOptsChoice &choice) {
                if (const QString text = choice.Text(); !SameText(text, NoneEntry))
                    element.setAttr(choice.Name.toUtf8().constData(), text);
            };
            setChoice(Box);
            // The stratigraphy choice is stored beside the lithology choice on the same element,
            // since both pick from the sheets listed there.
            if (&Box == &Opts.cbLith)
                setChoice(Opts.cbStrat);
        }
        element.appendTextChild("Name", item);
    }
}

// ---------------------------------------------------------------------------
// The summary
// ---------------------------------------------------------------------------

void TSummarizeOptsVisitor::Visit(TFieldSelectorModel &Grid)
{
    if (!Status || !Grid.PageVisible)
        return;
    // Holds back the heading until a row is included, so a grid with nothing to save adds neither
    // a heading nor the blank line after it.
    bool any = false;
    for (const TSelectorRow &row : Grid.Rows) {
        if (!row.Include)
            continue;
        if (!any)
            *Status << QStringLiteral("Saving to Gantrelia: ") + QLatin1String(TrackTypeCaptions[Grid.TrackType]);
        any = true;
        *Status << QStringLiteral("  - \"%1\" save to \"%2\"").arg(row.QdField, row.HxField);
    }
    if (any)
        *Status << QString();
}

void TSummarizeOptsVisitor::Visit(TOptsCheckList &List)
{
    if (!Status || !List.GroupVisible)
        return;
    // Works as in the grids: no checked item, no heading and no blank line.
    bool any = false;
    for (const TOptsCheckItem &item : List.Items) {
        if (!item.Checked)
            continue;
        if (!any)
            *Status << Format(QStringLiteral("Saving to Gantrelia table \"%s\":"), {List.Caption});
        any = true;
        *Status << QStringLiteral("  - ") + item.Text;
    }
    if (any)
        *Status << QString();
}

void TSummarizeOptsVisitor::Visit(TOptsChoice &Box)
{
    if (!Status)
        return;
    if (Box.GroupVisible && !SameText(Box.Text(), NoneEntry)) {
        *Status << Format(QStringLiteral("Saving \"%s\" to Gantrelia \"%s\" table"), {Box.Text(), Box.Caption});
        // Asks for the text only when the conventions differ; DipChangeText raises an exception
        // for a current convention other than 0, 90 and 180.
        if (Box.Tag == qdOrientation && CurrInclination != NewInclination)
            *Status << Format(QStringLiteral("  Inclination/Dip will be changed by %s"),
                              {DipChangeText(CurrInclination, NewInclination)});
        *Status << QString();
    }
    // The stratigraphy sheet is a second choice of lithology sheets.
    if (&Box == &Opts.cbLith)
        Visit(Opts.cbStrat);
}

// Ends the summary with a rule of 40 tildes, so it belongs after the last control has been
// visited.
void TSummarizeOptsVisitor::Finish()
{
    if (Status)
        *Status << QString(40, u'~');
}
