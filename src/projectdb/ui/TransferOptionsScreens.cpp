/*
 * Builds the sample windows of the transfer options and hands them back as pairs of a name and a
 * widget. One project folder with a database is made first, then a separate options window is
 * attached to it for each page in a table. A lone field selector with rows of its own comes last.
 * The windows work on data passed to them by reference or pointer, so that data is made a QObject
 * child of the widget showing it and goes when the caller destroys the widget.
 */
#include "projectdb/ui/ProjectDbScreens.h"

#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/ProjectDbSchema.h"
#include "projectdb/ui/GantreliaOptionsFrm.h"
#include "projectdb/ui/UFieldSelector.h"

#include <QComboBox>
#include <QDir>
#include <QObject>
#include <QTabWidget>

#include <memory>

namespace {

// The module and the database a window shows, kept as long as the window.
class TShownData : public QObject {
public:
    TShownData(std::unique_ptr<TQDDataModule> module, std::unique_ptr<TDBBaseData> db, QObject *owner)
        : QObject(owner), Module(std::move(module)), DB(std::move(db))
    {
    }
    // Qt deletes children in the base-class destructor, after the window's own members are gone,
    // so what the window refers to is still there while it is torn down. DB is declared last and
    // therefore destroyed before Module.
    std::unique_ptr<TQDDataModule> Module;
    std::unique_ptr<TDBBaseData> DB;
};

// The rows a lone selector shows, kept as long as the selector.
class TShownRows : public QObject {
public:
    explicit TShownRows(QObject *owner) : QObject(owner) {}
    // The selector keeps a bare pointer to this model, so the model has to live in an object owned
    // by the selector rather than in a local variable.
    TFieldSelectorModel Model{dttPData};
};

// A project whose database knows a few tracks of each kind.
QString SampleProject(const QString &work)
{
    const QString folder = QDir(work).filePath(QStringLiteral("Millbrook"));
    QDir().mkpath(folder);
    const QString dbFile = QDir(folder).filePath(QStringLiteral("Millbrook.sqlite"));
    // The database has to exist before the loop below can look up types in it.
    TProjectDbSchema::Create(dbFile);
    const struct {
        const char *Table;
        const char *Name;
    } tracks[] = {
        {"PointType", "Moisture"},     {"PointType", "Blow Count"},  {"PointType", "PID"},
        {"IntervalType", "Recovery"},  {"IntervalType", "RQD"},      {"TmIntervalType", "Benzene"},
        {"TmIntervalType", "Toluene"}, {"ITextType", "Field Notes"}, {"PTextType", "Remarks"},
    };
    // The returned ids are dropped; the calls are made for their effect on the database.
    for (const auto &track : tracks)
        TProjectDbSchema::TypeId(dbFile, QString::fromLatin1(track.Table), QString::fromLatin1(track.Name));
    return folder;
}

// A borehole with sheets of every kind the options cover.
std::unique_ptr<TQDDataModule> SampleModule()
{
    auto module = std::make_unique<TQDDataModule>();
    module->Name = QStringLiteral("MW-7.ldat8");
    module->TopDepth = 0;
    module->BaseDepth = 42;
    // The names overlap the project's tracks only in part, so matched and unmatched rows both
    // occur: "Moisture" has a track, "Porosity" has none, and the tracks "PID" and "Toluene" have
    // no sheet.
    const struct {
        TQDData Kind;
        const char *Table;
    } sheets[] = {
        {qdPoint, "Moisture"},
        {qdPoint, "Blow Count"},
        {qdPoint, "Porosity"},
        {qdInterval, "Recovery"},
        {qdInterval, "RQD"},
        {qdTmInterval, "Benzene"},
        {qdIntervalText, "Field Notes"},
        {qdPointText, "Remarks"},
        {qdLithology, "Lithology"},
        {qdLithology, "Stratigraphy"},
        {qdWaterLevel, "Water Levels"},
        {qdWellConstruction, "Construction"},
        {qdOrientation, "Survey"},
        {qdTadpole, "Dips"},
        {qdFracture, "Joints"},
        {qdFill, "Fill"},
        {qdFill, "Backfill"},
        {qdSymbol, "Samples"},
        {qdBitmap, "Core Photos"},
    };
    for (const auto &sheet : sheets)
        module->AddNewList(QString::fromLatin1(sheet.Table), QString(), sheet.Kind);
    // The edit-text entries share one list without a name, numbered from 1 in the order given
    // here.
    TBaseDataList *entries = module->AddNewList(QString(), QString(), qdText);
    int index = 1;
    for (const char *name : {"Driller", "Contractor", "Rig Type", "Logged By"})
        entries->AddData(std::make_unique<TEditData>(QStringLiteral("Optional Fields"), QString::fromLatin1(name),
                                                     QStringLiteral("sample"), index++));
    return module;
}

// The window attached to the sample, as a transfer shows it, on one page.
std::unique_ptr<QWidget> OptionsOnPage(const QString &project, int page)
{
    auto form = std::make_unique<TfrmGantreliaOptions>();
    // Not a leak: the form passed as owner deletes it.
    auto *data = new TShownData(SampleModule(), std::make_unique<TDBBaseData>(project), form.get());
    // The window is returned to the caller instead of being run here, so the dialog flag is
    // cleared ahead of Execute.
    form->Options.ShowDialog = false;
    // Two of the sample's edit-text entries, "Driller" and "Contractor", have a field of the same
    // name; "Rig Type" and "Logged By" have none.
    const QStringList fields = {QStringLiteral("<add a new field>"), QStringLiteral("<none>"),
                                QStringLiteral("Driller"), QStringLiteral("Contractor"), QStringLiteral("Permit")};
    form->Execute(*data->Module, *data->DB, fields);
    form->BeginEdit();
    form->pcOptions()->setCurrentIndex(page);
    return form;
}

}  // namespace

TScreenList TransferOptionsScreens(const QString &, const QString &work)
{
    TScreenList screens;
    // Made once, before the loop, because the ten windows share this folder while each opens a
    // database object of its own on it.
    const QString project = SampleProject(work);
    // The page constants serve directly as tab indexes in OptionsOnPage.
    const struct {
        int Page;
        const char *Name;
    } pages[] = {
        {TfrmGantreliaOptions::pgLocation, "transfer-options-location"},
        {TfrmGantreliaOptions::pgLith, "transfer-options-lith"},
        {TfrmGantreliaOptions::pgPatterns, "transfer-options-patterns"},
        {TfrmGantreliaOptions::pgSurvey, "transfer-options-survey"},
        {TfrmGantreliaOptions::pgPoint, "transfer-options-point-data"},
        {TfrmGantreliaOptions::pgInterval, "transfer-options-interval-data"},
        {TfrmGantreliaOptions::pgTime, "transfer-options-time-data"},
        {TfrmGantreliaOptions::pgIText, "transfer-options-interval-text"},
        {TfrmGantreliaOptions::pgPText, "transfer-options-point-text"},
        {TfrmGantreliaOptions::pgSummary, "transfer-options-summary"},
    };
    for (const auto &page : pages)
        screens.emplace_back(QString::fromLatin1(page.Name), OptionsOnPage(project, page.Page));

    // The field selector with its list over the second row's target.
    auto selector = std::make_unique<TFieldSelector>();
    auto *model = &(new TShownRows(selector.get()))->Model;
    model->fAddStr = QStringLiteral("<add a new track>");
    model->Items = {QStringLiteral("<add a new track>"), QStringLiteral("<none>"), QStringLiteral("Moisture"),
                    QStringLiteral("Blow Count"), QStringLiteral("PID")};
    // The rows show three cases: a target named like its entity, a row left out with an empty
    // target, and "Density" going to a track of another name.
    model->Rows = {{true, QStringLiteral("Moisture"), QStringLiteral("Moisture")},
                   {true, QStringLiteral("Blow Count"), QStringLiteral("Blow Count")},
                   {false, QStringLiteral("Porosity"), QString()},
                   {true, QStringLiteral("Density"), QStringLiteral("PID")}};
    selector->SetCaptions(QStringLiteral("QD Entity"), QStringLiteral("HX Track"));
    // Has to come after the rows are filled, since the cells are copied from them here, and before
    // GrdSelectCell, which refuses a row the model doesn't have.
    selector->SetModel(model);
    selector->resize(360, 220);
    // Column 2, row 1 is the target "Blow Count", so the list stands there with entry 3 of Items
    // chosen. The selector is not on screen yet; the list appears together with it.
    selector->GrdSelectCell(2, 1);
    screens.emplace_back(QStringLiteral("transfer-options-field-selector"), std::move(selector));
    return screens;
}
