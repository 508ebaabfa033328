// The shipped samples taken along every road by which a user's work leaves the
// program and comes back: the data file, the design file, the compiled log, a
// LAS file, an Excel workbook and the project database. What comes back must
// be what went out, as far as the format can carry it; where a format cannot
// carry something, the comparison says what it leaves out and why.

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/LogDocument.h"
#include "shell/ui/DialogEdits.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldHeaderTextObjs.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "exchange/XLImportExport.h"
#include "exchange/ui/FLASExportDlg.h"
#include "log/QDBaseList.h"
#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "shell/HXStrings.h"

#include "compile/OutputTestSupport.h"
#include "data/DataFixtures.h"
#include "log/BodyColumnFixture.h"
#include "projectdb/ProjectFolderFixture.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A shipped borehole with the design and the command file that go with it.
struct TSample {
    const char *Data;
    const char *Design;
    const char *Commands;
};

void PrintTo(const TSample &sample, std::ostream *os)
{
    *os << sample.Data << " with " << sample.Design;
}

const TSample kSamples[] = {
    {"MW-3.ldat8", "Lithology1.LDFX8", "MW-3.txt"},
    {"GB-12.ldat8", "Geotechnical1.LDFX8", "GB-12.txt"},
    {"Kestrel-1.ldat8", "DeepWell1.LDFX8", "Kestrel-1.txt"},
};

// ---------------------------------------------------------------------------
// Comparisons, one per kind of document
// ---------------------------------------------------------------------------

// Two texts of many lines are equal; a failure names the first line that differs.
::testing::AssertionResult SameLines(const std::string &expected, const std::string &actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const QStringList a = QString::fromStdString(expected).split(u'\n');
    const QStringList b = QString::fromStdString(actual).split(u'\n');
    qsizetype line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line])
        ++line;
    return ::testing::AssertionFailure() << "line " << line + 1 << " differs:\n  expected: "
                                         << a.value(line, QStringLiteral("(none)")).toStdString()
                                         << "\n  actual:   " << b.value(line, QStringLiteral("(none)")).toStdString();
}

// A header number of a data module, by the name a failure shows.
struct THeaderNumber {
    const char *Name;
    double TQDDataModule::*Value;
};
constexpr THeaderNumber kEasting{"Easting", &TQDDataModule::Easting};
constexpr THeaderNumber kNorthing{"Northing", &TQDDataModule::Northing};
constexpr THeaderNumber kElevation{"Elevation", &TQDDataModule::Elevation};
constexpr THeaderNumber kCollar{"Collar", &TQDDataModule::Collar};
constexpr THeaderNumber kTopDepth{"TopDepth", &TQDDataModule::TopDepth};
constexpr THeaderNumber kBaseDepth{"BaseDepth", &TQDDataModule::BaseDepth};

// The header numbers a format carries are exactly the same doubles.
void ExpectSameHeader(const TQDDataModule &expected, const TQDDataModule &actual,
                      std::initializer_list<THeaderNumber> numbers)
{
    for (const THeaderNumber &number : numbers)
        EXPECT_EQ(actual.*number.Value, expected.*number.Value) << "header value " << number.Name;
}

std::string TableNames(const TQDDataModule &module)
{
    QStringList names;
    for (const TBaseDataList *table : module)
        names << DataTypeName(table->TableType()) + QStringLiteral(" '") + table->TableName + u'\'';
    return names.join(QStringLiteral(", ")).toStdString();
}

// The same tables in the same order, each with its kind, name, group and
// percentage columns, every row and every cell (exact numbers, texts, empty
// and below-detection cells, dates) and, where the format keeps them, the
// column widths.
void ExpectSameTables(const TQDDataModule &expected, const TQDDataModule &actual, bool withWidths)
{
    ASSERT_EQ(actual.Count(), expected.Count())
        << "expected " << TableNames(expected) << "\n  actual " << TableNames(actual);
    for (int i = 0; i < expected.Count(); ++i)
        EXPECT_TRUE(SameLines(datatest::tableDump(*expected.Items(i), false, withWidths),
                              datatest::tableDump(*actual.Items(i), false, withWidths)))
            << "table " << expected.Items(i)->TableName.toStdString();
}

// Two design documents hold the same elements and attributes in the same
// order, and with values the same texts; a failure names the path of the
// first difference.
::testing::AssertionResult SameElement(XmlElement expected, XmlElement actual, bool values,
                                       const std::string &path = {})
{
    const std::string here = path + '/' + expected.name();
    if (!expected.nameIs(actual.name()))
        return ::testing::AssertionFailure() << here << ": element " << actual.name() << " instead";
    auto attributes = [values](XmlElement element) {
        std::vector<std::pair<std::string, std::string>> list;
        for (const pugi::xml_attribute &attr : element.node().attributes())
            list.emplace_back(attr.name(), values ? attr.value() : "");
        return list;
    };
    if (attributes(expected) != attributes(actual))
        return ::testing::AssertionFailure() << here << ": other attributes";
    if (values && expected.text().view() != actual.text().view())
        return ::testing::AssertionFailure()
               << here << ": text '" << actual.text().view() << "' instead of '" << expected.text().view() << '\'';
    const std::vector<XmlElement> x(expected.children().begin(), expected.children().end());
    const std::vector<XmlElement> y(actual.children().begin(), actual.children().end());
    for (size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (::testing::AssertionResult same = SameElement(x[i], y[i], values, here + '[' + std::to_string(i) + ']');
            !same)
            return same;
    if (x.size() != y.size())
        return ::testing::AssertionFailure() << here << ": " << y.size() << " children instead of " << x.size();
    return ::testing::AssertionSuccess();
}

// What every item of a design draws, item by item, in list order.
std::vector<std::vector<TCanvasRecord>> ItemDrawings(const TldBaseList &items)
{
    std::vector<std::vector<TCanvasRecord>> drawings;
    for (TldBase *item : items) {
        RecordingCanvas canvas(96);
        item->Paint(canvas);
        drawings.push_back(canvas.Records());
    }
    return drawings;
}

// What every page of a compiled log draws, page by page, as the viewer draws it.
std::vector<std::vector<TCanvasRecord>> PageDrawings(TLogDocument &log)
{
    log.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = log.CalculatePages();
    const TLVHeader &header = log.Header();
    const TRect page{0, 0, MulDiv(header.PageWidth, 96, 1000), MulDiv(header.PageHeight, 96, 1000)};
    std::vector<std::vector<TCanvasRecord>> drawings;
    for (int i = 0; i < pages->Count(); ++i) {
        RecordingCanvas canvas(96);
        log.DrawPage(canvas, 96, *pages, i, page, 0, 0);
        drawings.push_back(canvas.Records());
    }
    return drawings;
}

void ExpectSameDrawings(const std::vector<std::vector<TCanvasRecord>> &expected,
                        const std::vector<std::vector<TCanvasRecord>> &actual, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what << "s";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(SameRecording(expected[i], actual[i])) << what << ' ' << i + 1;
}

// ---------------------------------------------------------------------------
// The fixture: a home of its own with the shipped libraries and a copy of
// the samples as its project folder
// ---------------------------------------------------------------------------

class SampleDocuments : public ::testing::TestWithParam<TSample> {
protected:
    SampleDocuments()
    {
        SetLocalFormatSettings(TFormatSettings::Invariant());
        ScreenMetrics::setScreenPpi(96);
        const QDir samples(SampleProject::SamplesFolder());
        for (const QString &name : samples.entryList(QDir::Files))
            QFile::copy(samples.filePath(name), File(name));
        DNA().ProjectFolder = folder.path();
    }

    QString File(const QString &name) const { return folder.filePath(name); }
    QString File(const char *name) const { return File(QString::fromUtf8(name)); }
    QString DataFile() const { return File(GetParam().Data); }

    std::unique_ptr<TQDDataModule> Load(const QString &path)
    {
        std::unique_ptr<TQDDataModule> data;
        EXPECT_TRUE(LoadDataFile(path, data) && data) << path.toStdString();
        return data ? std::move(data) : std::make_unique<TQDDataModule>();
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    QTemporaryDir folder;
    TldEntList listView;
};

// ---------------------------------------------------------------------------
// Data file
// ---------------------------------------------------------------------------

TEST_P(SampleDocuments, DataFileSavedAndLoadedAgainIsTheSame)
{
    const std::unique_ptr<TQDDataModule> original = Load(DataFile());
    const QString saved = File("saved.ldat8");
    SaveDataFile(saved, original.get());
    const std::unique_ptr<TQDDataModule> again = Load(saved);

    ExpectSameHeader(*original, *again, {kEasting, kNorthing, kElevation, kCollar, kTopDepth, kBaseDepth});
    EXPECT_EQ(again->LastModified, original->LastModified);
    EXPECT_EQ(again->Comments, original->Comments);
    ExpectSameTables(*original, *again, true);
}

// The data editor's road: the file opened on grid pages and saved from them.
// The editor names the groups of grouped tables that have none (each group is
// a page) and fits the columns of entry pages to their texts; both are kept
// in its module, which is what it saves.
TEST_P(SampleDocuments, DataFileSavedFromTheDataEditorIsTheSame)
{
    TGridPages pages;
    TDataEditorDoc editor(pages, TDataEditorSettingsSource());
    ASSERT_TRUE(editor.OpenDataFile(DataFile(), false));
    const std::unique_ptr<TQDDataModule> shown = Load(DataFile());
    for (int i = 0; i < shown->Count() && i < editor.QdData()->Count(); ++i)
        shown->Items(i)->GroupName = editor.QdData()->Items(i)->GroupName;
    ASSERT_TRUE(editor.Save());
    const std::unique_ptr<TQDDataModule> again = Load(DataFile());

    ExpectSameHeader(*shown, *again, {kEasting, kNorthing, kElevation, kCollar, kTopDepth, kBaseDepth});
    EXPECT_EQ(again->Comments, shown->Comments);
    ExpectSameTables(*shown, *again, false);
}

// ---------------------------------------------------------------------------
// Design file
// ---------------------------------------------------------------------------

// The reader keeps two settings in a stored form of its own (a reversed curve
// scale as an ordered one plotted high to low, a text column's "new column"
// alignment as plain left alignment), so the first save may write other
// values than a shipped file holds, never fewer elements; from then on the
// file stays as it is, and every item draws as it did.
TEST_P(SampleDocuments, DesignSavedAndLoadedAgainIsTheSame)
{
    SetDesignMeasureCanvas(std::make_unique<RecordingCanvas>(96));
    const QString original = File(GetParam().Design);
    const QString saved = File("saved.LDFX8");
    const QString savedAgain = File("saved again.LDFX8");
    TldController first(&listView);
    ASSERT_TRUE(first.OList->LoadFromXml(XmlDoc::fromFile(original), &first));
    ASSERT_TRUE(first.SaveFile(saved, true));
    TldEntList secondView;
    TldController second(&secondView);
    ASSERT_TRUE(second.OList->LoadFromXml(XmlDoc::fromFile(saved), &second));
    ASSERT_TRUE(second.SaveFile(savedAgain, true));

    EXPECT_TRUE(SameElement(XmlDoc::fromFile(original).root(), XmlDoc::fromFile(saved).root(), false));
    EXPECT_TRUE(SameElement(XmlDoc::fromFile(saved).root(), XmlDoc::fromFile(savedAgain).root(), true));
    ExpectSameDrawings(ItemDrawings(*first.OList), ItemDrawings(*second.OList), "item");
}

// ---------------------------------------------------------------------------
// Compiled log
// ---------------------------------------------------------------------------

TEST_P(SampleDocuments, CompiledLogSavedAndLoadedDrawsEveryPageTheSame)
{
    installUiServices(std::make_unique<TBatchUiServices>());
    // The sample's command file with the compiled log as its only output.
    TCommands commands(outputtest::CommandsWithoutOutputs(File(GetParam().Commands), QStringLiteral("save-only.txt"),
                                                          {QStringLiteral("SAVEFILE=saved.QDT8")}));
    commands.ParseBatchFile();
    ASSERT_TRUE(commands.ProcessCommands()) << commands.errors.join(u'\n').toStdString();
    ASSERT_TRUE(commands.errors.isEmpty()) << commands.errors.join(u'\n').toStdString();

    TLogDocument loaded(LogDocumentSettingsOf(DNA()));
    ASSERT_TRUE(loaded.LoadFromFile(File("saved.QDT8")));
    ExpectSameDrawings(PageDrawings(*commands.Document()), PageDrawings(loaded), "page");
}

// ---------------------------------------------------------------------------
// LAS file
// ---------------------------------------------------------------------------

// A LAS file holds numeric curves sampled on one regular depth grid, each
// number with the decimals chosen in the export: a point table comes back as
// its samples at the grid's depths (between them the curve is resampled), an
// interval table as its value at the grid depths inside the interval, and
// texts, keywords, symbols and pictures not at all. A number comes back to
// within half a unit of its last written decimal.
struct TLasSample {
    double Depth;
    double Value;
};

// A value of a tadpole or fracture by the name of its LAS column after "<table>_".
double StructureValue(const TTadpoleData &item, const QString &field)
{
    if (field == u"Azimuth")
        return item.Azimuth.Value();
    if (field == u"Dip")
        return item.Dip.Value();
    if (field == u"Color")
        return double(item.Color);
    if (const auto *fracture = dynamic_cast<const TFractureData *>(&item); fracture && field == u"Radius")
        return fracture->Radius.Value();
    return item.Value.Value();  // the value, or a fracture's aperture
}

// What each exported curve must bring back, by the curve's LAS name: the
// samples of every point-shaped column (point tables, the values of tadpoles
// and fractures, the survey's azimuth and dip at its stations) at their own
// depths within the exported range.
std::map<QString, std::vector<TLasSample>> LasPointSamples(const TQDDataModule &module, const TDataRecList &curves,
                                                           const QString &survey, double top, double base)
{
    std::map<QString, std::vector<TLasSample>> samples;
    auto add = [&](const QString &curve, const TFloatValue &depth, double value) {
        if (depth.IsReal() && depth.Value() >= top - 1e-9 && depth.Value() <= base + 1e-9 && std::isfinite(value))
            samples[MakeIdentifier(curve).toUpper()].push_back({depth.Value(), value});
    };
    for (const TBaseDataList *table : module) {
        for (const TBaseData *item : *table) {
            const auto &point = static_cast<const TPointBaseData &>(*item);
            for (const auto &curve : curves) {
                if (table->TableType() != curve->QDData)
                    continue;
                if (curve->QDData == qdPoint && SameText(table->TableName, curve->Name))
                    add(curve->Name, point.Depth, static_cast<const TPointData &>(point).Value.Value());
                else if ((curve->QDData == qdTadpole || curve->QDData == qdFracture) &&
                         curve->Name.startsWith(table->TableName + u'_'))
                    add(curve->Name, point.Depth,
                        StructureValue(static_cast<const TTadpoleData &>(point),
                                       curve->Name.mid(table->TableName.size() + 1)));
            }
            if (table->TableType() == qdOrientation && SameText(table->TableName, survey)) {
                const auto &station = static_cast<const TOrientationData &>(point);
                add(QStringLiteral("Azimuth"), station.Depth, station.Azimuth.Value());
                add(QStringLiteral("Dip"), station.Depth, station.Dip.Value());
            }
        }
    }
    return samples;
}

// The point table the import made of a curve, by the curve's name.
const TBaseDataList *ImportedCurve(const TQDDataModule &module, const QString &name)
{
    for (const TBaseDataList *table : module)
        if (table->TableType() == qdPoint && SameText(MakeIdentifier(table->TableName), name))
            return table;
    return nullptr;
}

// Every sample of the curve comes back at its depth with its value.
::testing::AssertionResult SameCurveSamples(const std::vector<TLasSample> &expected, const TBaseDataList *imported,
                                            double tolerance)
{
    if (!imported)
        return ::testing::AssertionFailure() << "the curve did not come back";
    std::map<double, double> values;
    for (const TBaseData *item : *imported) {
        const auto &point = static_cast<const TPointData &>(*item);
        values[point.Depth.Value()] = point.Value.Value();
    }
    for (const TLasSample &sample : expected) {
        const auto found = values.find(sample.Depth);
        if (found == values.end())
            return ::testing::AssertionFailure() << "no row at the depth " << sample.Depth;
        if (!(std::fabs(found->second - sample.Value) <= tolerance))
            return ::testing::AssertionFailure()
                   << found->second << " at the depth " << sample.Depth << " instead of " << sample.Value;
    }
    return ::testing::AssertionSuccess();
}

// Every interval of the table within the exported range holds at least one
// row of the curve, and every row of the curve inside an interval has the
// value of the first interval holding it.
::testing::AssertionResult SameCurveIntervals(const TBaseDataList &intervals, const TBaseDataList *imported, double top,
                                              double base, double tolerance)
{
    if (!imported)
        return ::testing::AssertionFailure() << "the curve did not come back";
    std::vector<int> rows(size_t(intervals.Count()), 0);
    for (const TBaseData *item : *imported) {
        const auto &point = static_cast<const TPointData &>(*item);
        for (int i = 0; i < intervals.Count(); ++i) {
            const auto &interval = static_cast<const TIntervalData &>(*intervals.Items(i));
            const double d = point.Depth.Value();
            if (d < interval.Top.Value() - 1e-9 || d > interval.Base.Value() + 1e-9)
                continue;
            if (!(std::fabs(point.Value.Value() - interval.Value.Value()) <= tolerance))
                return ::testing::AssertionFailure()
                       << point.Value.Value() << " at the depth " << d << " instead of " << interval.Value.Value();
            ++rows[size_t(i)];
            break;
        }
    }
    for (int i = 0; i < intervals.Count(); ++i) {
        const auto &interval = static_cast<const TIntervalData &>(*intervals.Items(i));
        const bool inRange = interval.Top.Value() >= top - 1e-9 && interval.Base.Value() <= base + 1e-9;
        if (rows[size_t(i)] == 0 && inRange && interval.Value.IsReal())
            return ::testing::AssertionFailure()
                   << "no row inside the interval " << interval.Top.Value() << " - " << interval.Base.Value();
    }
    return ::testing::AssertionSuccess();
}

TEST_P(SampleDocuments, LasExportedWithTheWizardsChoicesAndImportedGivesTheSameCurves)
{
    const std::unique_ptr<TQDDataModule> original = Load(DataFile());
    const QString las = File("saved.las");
    TLASExportFrm wizard;
    wizard.TheList = original.get();
    wizard.show();
    const QString survey = wizard.cbOrientation->isChecked() ? wizard.cmbOrientation->currentText() : QString();
    if (wizard.Curves.empty() && survey.isEmpty())
        GTEST_SKIP() << "the sample has no table a LAS file can carry";
    wizard.edtLASName->setText(las);
    wizard.pcWizard->setCurrentIndex(wizard.pcWizard->count() - 1);
    home.ui.reply(mrOk);
    ClickWidget(wizard.btnFinish);
    ASSERT_EQ(home.ui.messages(), QStringList{QStringLiteral("LAS export complete.")});

    const double top = wizard.edtStartDepth->Value();
    const double base = wizard.edtStopDepth->Value();
    const double tolerance = 0.5 * std::pow(10.0, -wizard.edtDataDec->value()) + 1e-9;

    TLASReader reader;
    reader.SetFilename(las);
    ASSERT_TRUE(reader.GetMinMaxVals(true));
    for (size_t k = 1; k < reader.DataCols.size(); ++k) {
        reader.DataCols[k]->Include = true;
        reader.DataCols[k]->FieldName = reader.DataCols[k]->Name;
    }
    TQDDataModule imported;
    TLASWriter writer;
    writer.LasImp_Ref = &reader;
    writer.TheList_Ref = &imported;
    writer.IgnoreNullVals = true;
    home.ui.reply(mrOk);  // for a warning, should no data come back
    writer.Import();
    EXPECT_EQ(home.ui.messages(), QStringList{QStringLiteral("LAS export complete.")});

    for (const auto &[name, samples] :
         LasPointSamples(*original, wizard.Curves, survey, std::min(top, base), std::max(top, base)))
        EXPECT_TRUE(SameCurveSamples(samples, ImportedCurve(imported, name), tolerance))
            << "curve " << name.toStdString();
    for (const auto &curve : wizard.Curves) {
        const TBaseDataList *table =
            curve->QDData == qdInterval ? original->FindDataList(curve->Name, TQDDataSet{qdInterval}) : nullptr;
        if (table) {
            EXPECT_TRUE(SameCurveIntervals(*table, ImportedCurve(imported, MakeIdentifier(curve->Name)),
                                           std::min(top, base), std::max(top, base), tolerance))
                << "curve " << curve->Name.toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// Excel workbook
// ---------------------------------------------------------------------------

// A workbook is written from the data editor's pages: it keeps the six
// numbers of the setup sheet and every table of the editor's module (with the
// group names the editor gave), and has no place for the comments, the date
// of the last change or the grid's column widths.
TEST_P(SampleDocuments, WorkbookExportedAndImportedGivesTheSameTables)
{
    TGridPages pages;
    TDataEditorDoc editor(pages, TDataEditorSettingsSource());
    ASSERT_TRUE(editor.OpenDataFile(DataFile(), false));
    const TQDDataModule &shown = *editor.QdData();

    const QString workbook = File("saved.xlsx");
    const QString bore = QStringLiteral("Sample");
    TXLExport exporter(false, false, true, workbook);
    TBoreList bores;
    auto entry = std::make_unique<TBore>();
    entry->Name = bore;
    entry->PopulateBore(editor);
    bores.Add(std::move(entry));
    exporter.AddSETUP(bores);
    for (int p = 0; p < pages.PageCount(); ++p)
        exporter.AddSheet(pages.PageGrid(p), pages.PageCaption(p), bore, editor.BhValue(bfElevation));
    home.ui.reply(mrNo);  // not opened
    ASSERT_TRUE(exporter.Finish());

    TXLImport importer(workbook);
    ASSERT_EQ(importer.Error, "");
    ASSERT_TRUE(importer.ImportSheets());
    EXPECT_EQ(importer.Warnings, QStringList());
    ASSERT_EQ(importer.Modules().size(), 1u);
    const TQDDataModule &imported = *importer.Modules()[0];
    ExpectSameHeader(shown, imported, {kEasting, kNorthing, kElevation, kCollar, kTopDepth, kBaseDepth});
    ExpectSameTables(shown, imported, false);
}

// ---------------------------------------------------------------------------
// Project database
// ---------------------------------------------------------------------------

// The depth of a row: its depth, or its top.
double FirstDepth(const TBaseData &item)
{
    if (const auto *point = dynamic_cast<const TPointBaseData *>(&item))
        return point->Depth.Value();
    return static_cast<const TLineData &>(item).Top.Value();
}

// The tables of a module as the project database keeps them. The database
// has one table per kind: the lists of a kind that it keeps as named tracks
// come back one per track, named by it and grouped by the kind, in the order
// of their names; the lists of any other kind come back as one list named
// after the database table, whatever they were called. It keeps no row
// order (the rows come back in depth order), no column widths, and edit texts
// only in the columns of its Location table that the transfer options map
// them to. Of an interval symbol it keeps no base and size, of a description
// its "<br>" marks as line breaks, of a fill keyword its pattern; the samples
// hold none of those.
std::string DatabaseTables(const TQDDataModule &module)
{
    QStringList lines;
    for (TQDData kind : AllQDData) {
        if (!*DBTableNames[kind])
            continue;
        std::vector<TBaseDataList *> tables = module.FindDataLists({kind});
        const bool tracks = GroupedDataTypes.Contains(kind);
        if (tracks)
            std::stable_sort(tables.begin(), tables.end(), [](const TBaseDataList *a, const TBaseDataList *b) {
                return a->TableName < b->TableName;
            });
        else if (!tables.empty())
            lines << DataTypeName(kind);
        for (const TBaseDataList *table : tables) {
            if (tracks)
                lines << DataTypeName(kind) + QStringLiteral(" '") + table->TableName + u'\'';
            std::vector<const TBaseData *> rows(table->begin(), table->end());
            std::stable_sort(rows.begin(), rows.end(),
                             [](const TBaseData *a, const TBaseData *b) { return FirstDepth(*a) < FirstDepth(*b); });
            for (const TBaseData *item : rows)
                lines << QStringLiteral("  ") + datatest::itemDump(*item);
        }
    }
    return lines.join(u'\n').toStdString();
}

// Into a new project database, and into a copy of the shipped sample project,
// which holds the sample boreholes already, so that the write updates them.
TEST_P(SampleDocuments, ProjectDatabaseWrittenAndReadGivesTheSameTables)
{
    const std::unique_ptr<TQDDataModule> original = Load(DataFile());
    const QString name = QFileInfo(DataFile()).completeBaseName();
    TestProjectFolder fresh(TProjectAccess::Native);
    QTemporaryDir shipped;
    const QString copy = shipped.filePath(QStringLiteral("Samples.sqlite"));
    ASSERT_TRUE(QFile::copy(File("Samples.sqlite"), copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    for (const QString &folder : {fresh.Folder(), shipped.path() + u'/'}) {
        SCOPED_TRACE(folder == fresh.Folder() ? "new project" : "sample project");
        TLoaderSettings settings;
        settings.FileFldr = folder;
        settings.BhName = name;
        {
            TDBLoader loader;
            ASSERT_TRUE(loader.DB_Write(settings, *Load(DataFile())));
        }
        std::unique_ptr<TQDDataModule> read;
        {
            TDBLoader loader;
            ASSERT_TRUE(loader.DB_Read(settings, read));
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Name, name);
        // The database has no column for the start depth: a borehole starts at 0.
        // Without the options window the edit texts go into the comments.
        ExpectSameHeader(*original, *read, {kEasting, kNorthing, kElevation, kCollar, kBaseDepth});
        EXPECT_TRUE(SameLines(DatabaseTables(*original), DatabaseTables(*read)));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleDocuments, ::testing::ValuesIn(kSamples), [](const auto &info) {
    std::string name = info.param.Data;
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(uchar(c)); }), name.end());
    return name;
});

}  // namespace
