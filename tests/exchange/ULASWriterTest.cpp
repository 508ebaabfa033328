/*
 * Feeds small LAS texts through a TLASReader and a TLASWriter and checks what arrives in a
 * TQDDataModule: point and orientation tables, borehole entries, comments, elevations, depth range
 * and depth unit. Tests go through the fixture's Import, which writes the text to a file, reads
 * it, applies the test's settings and then imports. Reader and writer remain in the fixture
 * afterwards, so a test can also check item counts, warnings and restored settings. Many tests are
 * tables of cases looped over with a new module each time. Where an import is expected to show a
 * notice, the reply to it is set before Import runs.
 */
#include "exchange/ULASWriter.h"

#include "data/BoreholeUnits.h"
#include "data/FieldData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/LasTestSupport.h"
#include "shell/ZardozFrm.h"

#include <functional>

namespace {

using las_test::LasFileTest;
using las_test::LasText;

// Depth, gamma ray and density; the second row holds null values.
const QStringList kRows = {"100.0 20 2.5", "100.5 -999.25 2.6", "101.0 22 -999.25", "101.5 23 2.7"};

// Fixture that keeps the reader and writer of the latest import, so that their state can be
// examined once Import has returned. A second Import in the same test replaces both, which is why
// checks on them stand inside the loop over the cases.
class LasWriterTest : public LasFileTest {
protected:
    // The file read, every curve included under its own name (the depth as
    // "Depth"), `setup` given the last word, and imported into the module.
    void Import(TQDDataModule &module, const QByteArray &text,
                const std::function<void(TLASReader &, TLASWriter &)> &setup = {})
    {
        // The file has to be set before the loop below, which walks the columns the reader found
        // in it.
        reader = std::make_unique<TLASReader>();
        reader->SetFilename(Write(text));
        for (const auto &curve : reader->DataCols) {
            curve->Include = true;
            // The depth column arrives with the FieldName "Depth" and must keep it. For the other
            // curves the FieldName becomes the name of their table, so the tests can expect names
            // such as RHOB or INC.
            if (curve->FieldName != "Depth")
                curve->FieldName = curve->Name;
        }
        writer = std::make_unique<TLASWriter>();
        writer->LasImp_Ref = reader.get();
        writer->TheList_Ref = &module;
        // Runs after the file is read and both references are set, but before anything is
        // imported. A setup can therefore read what the file held, such as DepthUnit or WellIdent,
        // and can undo the Include set above. An empty std::function tests false here; calling it
        // would throw.
        if (setup)
            setup(*reader, *writer);
        writer->Import();
    }

    // The pointers belong to the module and are valid only while it lives. Tests rely on the order
    // of the result: index 0 is the table of the first curve, index 1 that of the second.
    static std::vector<TBaseDataList *> Tables(const TQDDataModule &module, TQDData kind)
    {
        return module.FindDataLists(TQDDataSet{kind});
    }
    // (depth, value) of every item of a point table; Missing for a value
    // that is not a number.
    static std::vector<std::pair<double, double>> PointsOf(const TBaseDataList *table)
    {
        std::vector<std::pair<double, double>> points;
        for (const TBaseData *item : *table) {
            // The cast is unchecked, so the table passed in must have come from a search for
            // qdPoint.
            const auto *point = static_cast<const TPointData *>(item);
            points.emplace_back(point->Depth.Value(), point->Value.IsReal() ? point->Value.Value() : Missing);
        }
        return points;
    }
    // A finite number far from every test value, so that lists of points can be compared with ==.
    // NaN would not do, because it is unequal to itself.
    static constexpr double Missing = -1e308;
    // The text of a notice, without the rule the status window draws under it.
    static QString NoticeText(const QString &message) { return message.section(QStringLiteral("\n____"), 0, 0); }
    // Gives the first edit-text list, or null when the module has none, so callers test the result
    // before using it.
    static TEditList *EditList(const TQDDataModule &module)
    {
        const auto lists = Tables(module, qdText);
        return lists.empty() ? nullptr : static_cast<TEditList *>(lists.front());
    }

    // Declared before the writer, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the reader outlives the writer.
    std::unique_ptr<TLASReader> reader;
    std::unique_ptr<TLASWriter> writer;
};

using Points = std::vector<std::pair<double, double>>;

// Starts with a module that already has a table for the first curve and none for the second, so
// one import shows both paths: adding to a table that is there and opening a new one in the group
// "Point Data".
TEST_F(LasWriterTest, CurvesBecomePointTables)
{
    TQDDataModule module;
    auto first = std::make_unique<TPointData>();
    first->Depth.SetValue(0, fkReal);
    first->Value.SetValue(0, fkReal);
    // The item at depth 0 is there for two checks: that old items stay in front of the imported
    // ones, and that the module's range still begins at 0 afterwards.
    module.AddNewList("gr", "Logs", qdPoint)->AddData(std::move(first));
    Import(module, LasText(kRows));

    const auto tables = Tables(module, qdPoint);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->TableName, "gr");  // the existing table takes the new items after its own
    EXPECT_EQ(tables[0]->GroupName, "Logs");
    // A null value kept is an empty value, never the number -999.25.
    const Points gamma = PointsOf(tables[0]);
    EXPECT_EQ(gamma, (Points{{0, 0}, {100, 20}, {100.5, Missing}, {101, 22}, {101.5, 23}}));
    // Index 2 is the row at 100.5: index 0 is the old item and index 1 the row at 100. PointsOf
    // reports any value that is not real as Missing, so the exact kind, empty, is checked here.
    EXPECT_EQ(static_cast<const TPointData *>(tables[0]->Items(2))->Value.FloatKind(), fkEmpty);
    EXPECT_EQ(tables[1]->TableName, "RHOB");
    EXPECT_EQ(tables[1]->GroupName, "Point Data");
    EXPECT_EQ(PointsOf(tables[1]), (Points{{100, 2.5}, {100.5, 2.6}, {101, Missing}, {101.5, 2.7}}));
    // Two curves of four rows make 8. An empty value counts as an item added; the item that was
    // there before does not.
    EXPECT_EQ(writer->ItemsAdded(), 8);
    EXPECT_FALSE(writer->Cancelled());
    // The data file held a depth at 0: its range keeps it and widens to the file's.
    EXPECT_EQ(module.TopDepth, 0);
    // The base comes from the file's STOP line, which says 102, not from the last row at 101.5.
    EXPECT_EQ(module.BaseDepth, 102);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// Checks how null handling, depth conversion and decimation combine. Each case has expected points
// for both curves because their nulls lie in different rows: the gamma ray's at 100.5, the
// density's at 101.
TEST_F(LasWriterTest, NullValuesAndConvertedDepths)
{
    struct Case {
        const char *what;
        std::function<void(TLASReader &, TLASWriter &)> setup;
        Points gamma, density;
    };
    const Case cases[] = {
        {"null values left out, curve by curve",
         [](TLASReader &, TLASWriter &w) { w.IgnoreNullVals = true; },
         {{100, 20}, {101, 22}, {101.5, 23}},
         {{100, 2.5}, {100.5, 2.6}, {101.5, 2.7}}},
        {"replaced null values are values",
         [](TLASReader &r, TLASWriter &w) {
             // Replacement comes before the null test. The null at 100.5 has already become 0 when
             // nulls are left out, so the row stays as (100.5, 0) although IgnoreNullVals is set.
             w.IgnoreNullVals = true;
             r.ConvertNullVals = true;
             r.NullConversion = 0;
         },
         {{100, 20}, {100.5, 0}, {101, 22}, {101.5, 23}},
         {{100, 2.5}, {100.5, 2.6}, {101, 0}, {101.5, 2.7}}},
        {"converted depths in the items and in the header",
         [](TLASReader &r, TLASWriter &) {
             // The factor multiplies the depths and the interval of 2 takes the first and third
             // rows: 100 and 101 become 200 and 202. The density at 101 is null, so its second
             // point is Missing.
             r.ConvertDepths = true;
             r.DepthConversion = 2;
             r.DecimateInterval = 2;
         },
         {{200, 20}, {202, 22}},
         {{200, 2.5}, {202, Missing}}},
        {"null values replaced by the null value itself stay missing",
         [](TLASReader &r, TLASWriter &) {
             // Replacing a null by the null value must not turn it into a number: the item at
             // 100.5 has to stay empty instead of holding -999.25.
             r.ConvertNullVals = true;
             r.NullConversion = r.NullVal;
         },
         {{100, 20}, {100.5, Missing}, {101, 22}, {101.5, 23}},
         {{100, 2.5}, {100.5, 2.6}, {101, Missing}, {101.5, 2.7}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        Import(module, LasText(kRows), c.setup);
        const auto tables = Tables(module, qdPoint);
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(PointsOf(tables[0]), c.gamma);
        EXPECT_EQ(PointsOf(tables[1]), c.density);
        // The hole's top and base are in the unit of its items.
        const double factor = reader->ConvertDepths ? reader->DepthConversion : 1;
        // With the factor 2 the range becomes 200 to 204, although decimation leaves the last item
        // at 202, because the range follows the header and not the items.
        EXPECT_EQ(module.TopDepth, 100 * factor);
        EXPECT_EQ(module.BaseDepth, 102 * factor);
    }
}

// Depths go into a data file in the unit it already holds, whatever unit the
// file has and whatever conversion was chosen; a data file without a unit
// takes the one imported in. Values in two units never share a file.
TEST_F(LasWriterTest, DepthsGoIntoTheDataFileInTheUnitItHolds)
{
    // Metres in one foot: feet times this give metres, metres divided by it give feet.
    const double ft = 0.3048;
    // Goes through both file units, with and without conversion, against a data file holding no
    // unit, metres or feet. The unit held wins over the choice, and `told` is true just where the
    // two differ. For a file in metres, converted to feet, going into a data file in metres, the
    // first depth stays 100 and the user is told.
    struct Case {
        const char *file;  // the file's depth unit
        bool convert;      // converted to the other unit
        TUnits held;
        double first;  // the first depth imported, of the file's 100
        TUnits kept;
        bool told;
    } cases[] = {
        {"M", false, tuUnknown, 100, tuMeters, false},     {"M", true, tuUnknown, 100 / ft, tuFeet, false},
        {"M", false, tuMeters, 100, tuMeters, false},      {"M", true, tuMeters, 100, tuMeters, true},
        {"M", false, tuFeet, 100 / ft, tuFeet, true},      {"M", true, tuFeet, 100 / ft, tuFeet, false},
        {"FT", false, tuUnknown, 100, tuFeet, false},      {"FT", true, tuUnknown, 100 * ft, tuMeters, false},
        {"FT", false, tuMeters, 100 * ft, tuMeters, true}, {"FT", true, tuMeters, 100 * ft, tuMeters, false},
        {"FT", false, tuFeet, 100, tuFeet, false},         {"FT", true, tuFeet, 100, tuFeet, true},
    };
    for (const Case &c : cases) {
        const QString unit = QString::fromLatin1(c.file);
        SCOPED_TRACE(QStringLiteral("%1, %2, held %3")
                         .arg(unit, c.convert ? "converted" : "as it is")
                         .arg(int(c.held))
                         .toStdString());
        TQDDataModule module;
        SetModuleDepthUnit(module, c.held);
        // The unit stands in four header lines, the three of the depth range and the depth curve,
        // and all are changed together so that the file does not contradict itself.
        QByteArray text = LasText(kRows);
        text.replace("STRT.M", "STRT." + unit.toLatin1()).replace("STOP.M", "STOP." + unit.toLatin1());
        text.replace("STEP.M", "STEP." + unit.toLatin1()).replace("DEPT.M", "DEPT." + unit.toLatin1());
        ui->reply(mrOk);
        Import(module, text, [&](TLASReader &r, TLASWriter &) {
            r.ConvertDepths = c.convert;
            // DepthUnit is the file's own unit, so the factor leads to the other one: 0.3048 from
            // feet to metres, 1 / 0.3048 from metres to feet.
            r.DepthConversion = r.DepthUnit == tuFeet ? ft : 1 / ft;
            r.FilterDepths = true;  // the whole file, in the unit chosen
            // The limits are given in the unit chosen, not in the one the data file holds. For a
            // file in metres with conversion chosen, 99.9 becomes about 327.8 ft. If the data file
            // holds metres, the depths stay at 100 and following, and the window has to be brought
            // back to metres or every row would fall outside it.
            r.FilterMin = 99.9 * (c.convert ? r.DepthConversion : 1);
            r.FilterMax = 102.1 * (c.convert ? r.DepthConversion : 1);
        });
        const auto tables = Tables(module, qdPoint);
        ASSERT_EQ(tables.size(), 2u);
        const Points gamma = PointsOf(tables[0]);
        ASSERT_EQ(gamma.size(), 4u) << "the depth window moves with the unit";
        EXPECT_NEAR(gamma.front().first, c.first, 1e-9);
        EXPECT_NEAR(module.TopDepth, c.first, 1e-9);
        EXPECT_EQ(ModuleDepthUnit(module), c.kept);
        EXPECT_EQ(writer->Warnings().join(u'\n').contains(QStringLiteral("imported in %1").arg(DepthUnitWord(c.kept))),
                  c.told)
            << writer->Warnings().join(u'\n').toStdString();
        EXPECT_EQ(reader->ConvertDepths, c.convert) << "the reader's own choice is given back";
    }
}

// Covers which borehole entry a header variable ends up in: an entry of the same name in any
// letter case, a new entry, or a new one with a number in brackets when updating is off.
TEST_F(LasWriterTest, HeaderVariablesBecomeBoreholeInformation)
{
    // `before` and `after` list the entries in order as name and text. An entry that is updated
    // keeps its own spelling: "Well" stays "Well" and only its text changes.
    struct Case {
        const char *what;
        std::vector<std::pair<QString, QString>> before;  // entries: name, text
        bool update;
        std::vector<std::pair<QString, QString>> after;
    };
    const Case cases[] = {
        {"a new entry", {}, true, {{"WELL", "KESTREL-1"}}},
        {"the entry of the name takes the value", {{"Well", "OLD"}}, true, {{"Well", "KESTREL-1"}}},
        {"without updating, a numbered entry", {{"WELL", "OLD"}}, false, {{"WELL", "OLD"}, {"WELL (1)", "KESTREL-1"}}},
        {"the next free number",
         {{"WELL", "OLD"}, {"well (1)", "OLDER"}},
         false,
         {{"WELL", "OLD"}, {"well (1)", "OLDER"}, {"WELL (2)", "KESTREL-1"}}},
        {"an entry without text counts as absent", {{"WELL", ""}}, true, {{"WELL", ""}, {"WELL", "KESTREL-1"}}},
        // Of a name given twice the LAS export writes the last entry, so the
        // import updates that one and the next export shows the value read.
        {"a name given twice: the last entry takes the value",
         {{"WELL", "FIRST"}, {"well", "SECOND"}},
         true,
         {{"WELL", "FIRST"}, {"well", "KESTREL-1"}}},
        {"a name given twice, the last without text: a new entry last",
         {{"WELL", "FIRST"}, {"WELL", ""}},
         true,
         {{"WELL", "FIRST"}, {"WELL", ""}, {"WELL", "KESTREL-1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        auto *list = static_cast<TEditList *>(module.AddNewList(QString(), QString(), qdText));
        // Each entry gets as its Order the count before it is added, so Order equals the index.
        // The check further down expects the import to number its new entries the same way.
        for (const auto &[name, text] : c.before)
            list->AddData(std::make_unique<TEditData>("Site", name, text, list->Count()));
        Import(module, LasText(kRows), [&c](TLASReader &r, TLASWriter &w) {
            w.UpdateBhInfo = c.update;
            // WELL alone is chosen, as any other header variable would add entries the expected
            // lists do not have.
            for (const auto &var : r.WellIdent)
                var->Include = var->Name == "WELL";
        });
        // The entries the import keeps the units in are looked at elsewhere.
        std::vector<const TEditData *> entries;
        for (int i = 0; i < list->Count(); ++i) {
            const TEditData *entry = list->GetData(i);
            if (entry->Group != kColumnInfoGroup && entry->FieldName != kDepthUnitEntry)
                entries.push_back(entry);
        }
        ASSERT_EQ(entries.size(), c.after.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->FieldName, c.after[i].first);
            EXPECT_EQ(entries[i]->Text, c.after[i].second);
            // The index counts only the entries kept by the filter, so this also requires that the
            // import's unit entries do not take a number ahead of these.
            EXPECT_EQ(entries[i]->Order, int(i));
        }
        const TEditData *last = entries.back();
        // The cases picked here end in an entry the import made itself: none was there before,
        // updating was off, or the entry of that name had no text. Entries put in by the test are
        // in the group "Site", so the group tells the two apart.
        if (c.before.empty() || !c.update || c.before[0].second.isEmpty()) {
            EXPECT_EQ(last->Group, "Well Information");
        }
    }

    // A file that gives a variable twice: with updating the later value is
    // the entry's, without it each value has an entry of its own.
    for (const bool update : {true, false}) {
        SCOPED_TRACE(update ? "updating" : "not updating");
        QByteArray twice = LasText(kRows);
        // Doubles the WELL line with another value, so the second one meets an entry made moments
        // before by the same import.
        twice.replace(" WELL.   KESTREL-1 : WELL\n", " WELL.   KESTREL-1 : WELL\n WELL.   KESTREL-2 : WELL\n");
        TQDDataModule module;
        Import(module, twice, [update](TLASReader &r, TLASWriter &w) {
            w.UpdateBhInfo = update;
            for (const auto &var : r.WellIdent)
                var->Include = var->Name == "WELL";
        });
        QStringList entries;
        const TEditList *list = EditList(module);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->Count(); ++i)
            if (list->GetData(i)->Group == "Well Information")
                entries << list->GetData(i)->FieldName + '=' + list->GetData(i)->Text;
        // With updating, KESTREL-2 overwrites the text of the entry KESTREL-1 has just made.
        // Without it the name WELL is taken by then, so the second value goes to "WELL (1)".
        const QStringList expected =
            update ? QStringList{"WELL=KESTREL-2"} : QStringList{"WELL=KESTREL-1", "WELL (1)=KESTREL-2"};
        EXPECT_EQ(entries, expected);
    }

    // Nothing chosen: the edit-text list holds only the units the file gives.
    TQDDataModule module;
    module.AddNewList(QString(), QString(), qdText);
    Import(module, LasText(kRows));
    if (const TEditList *units = EditList(module)) {
        for (int i = 0; i < units->Count(); ++i)
            EXPECT_TRUE(units->GetData(i)->Group == kColumnInfoGroup || units->GetData(i)->FieldName == kDepthUnitEntry)
                << units->GetData(i)->FieldName.toStdString();
    }
    EXPECT_EQ(Tables(module, qdPoint).size(), 2u);
}

// The lines of the ~Other section are appended to the module's comments, which are HTML, and only
// when the borehole information is to be updated.
TEST_F(LasWriterTest, OtherSectionJoinsTheComments)
{
    struct Case {
        const char *what, *before;
        QStringList other;
        bool update;
        const char *after;
    };
    // The lines are joined by one <br> and followed by two, so A and B give "A<br>B<br><br>". Old
    // text stays in front with nothing put between, except that a lone <br> counts as empty and is
    // dropped. Characters with a meaning in HTML are escaped, so "x < y" is not taken for a tag.
    const Case cases[] = {
        {"empty comments", "", {"A", "B"}, true, "A<br>B<br><br>"},
        {"a lone line break", "<br>", {"A", "B"}, true, "A<br>B<br><br>"},
        {"after the old text", "Old text", {"A", "B"}, true, "Old textA<br>B<br><br>"},
        {"plain text stays text", "", {"x < y & z"}, true, "x &lt; y &amp; z<br><br>"},
        {"no update", "Old text", {"A"}, false, "Old text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        module.Comments = c.before;
        QByteArray text = LasText(kRows);
        // Puts the section in front of ~Curve, where the header still runs; behind the data rows
        // it would be read as data.
        text.replace("~Curve", "~Other\n" + c.other.join('\n').toUtf8() + "\n~Curve");
        Import(module, text, [&c](TLASReader &, TLASWriter &w) { w.UpdateBhInfo = c.update; });
        EXPECT_EQ(module.Comments, c.after);
    }
}

// Depth, azimuth and inclination (the file's 0 is vertical).
const QStringList kSurvey = {"10 -999.25 0", "20 45 0", "30 90 10", "40 135 -999.25", "50 180 90", "60 225 30"};
// The order fixes the column numbers used below: the depth is 0, the azimuth 1 and the inclination
// 2.
const QStringList kSurveyCurves = {"AZI.DEG : azimuth", "INC.DEG : inclination"};

// Builds the orientation table from two curves while the point tables are imported from the same
// reader under different settings, and checks that neither disturbs the other.
TEST_F(LasWriterTest, OrientationTable)
{
    struct Case {
        const char *what;
        // `convention` selects a rule and is not simply an offset: 90 gives inclination minus 90,
        // 0 leaves the inclination as it is, and 180 turns its sign. An inclination of 10 becomes
        // -80, 10 and -10.
        int decimate, convention;
        std::vector<std::array<double, 3>> items;  // depth, azimuth, dip
    };
    // The row at 10 has no azimuth and the row at 40 no inclination, so four of the six rows
    // remain at most. Every fifth row means the first and the sixth, 10 and 60; the first gives
    // nothing, which leaves only 60.
    const Case cases[] = {
        {"vertical holes dip -90; null rows give nothing",
         1,
         90,
         {{20, 45, -90}, {30, 90, -80}, {50, 180, 0}, {60, 225, -60}}},
        {"decimation 0 reads every row", 0, 90, {{20, 45, -90}, {30, 90, -80}, {50, 180, 0}, {60, 225, -60}}},
        {"every fifth row", 5, 90, {{60, 225, -60}}},
        {"dips in the program's own convention stay", 1, 0, {{20, 45, 0}, {30, 90, 10}, {50, 180, 90}, {60, 225, 30}}},
        {"dips from the horizontal, downwards positive",
         1,
         180,
         {{20, 45, 0}, {30, 90, -10}, {50, 180, -90}, {60, 225, -30}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        // Two tables of the kind are there beforehand, and the import must leave a single one,
        // named "Orientation", with only its own items.
        module.AddNewList("Old one", QString(), qdOrientation);
        module.AddNewList("Old two", QString(), qdOrientation);
        Import(module, LasText(kSurvey, false, kSurveyCurves), [&c](TLASReader &r, TLASWriter &w) {
            // This interval is for the point tables; the orientation has its own in
            // OrientationDecimateInterval. The azimuth is excluded as a curve yet still named as
            // the azimuth column, so the orientation must be able to read a curve that gets no
            // point table.
            r.DecimateInterval = 2;
            r.DataCols[1]->Include = false;
            w.ImportOrientation = true;
            w.AzimuthIndex = 1;
            w.InclinationIndex = 2;
            w.OrientationDecimateInterval = c.decimate;
            w.InclinationConvention = c.convention;
        });
        const auto orientation = Tables(module, qdOrientation);
        ASSERT_EQ(orientation.size(), 1u);
        EXPECT_EQ(orientation[0]->TableName, "Orientation");
        std::vector<std::array<double, 3>> items;
        for (const TBaseData *item : *orientation[0]) {
            const auto *o = static_cast<const TOrientationData *>(item);
            items.push_back({o->Depth.Value(), o->Azimuth.Value(), o->Dip.Value()});
        }
        EXPECT_EQ(items, c.items);
        // The curve tables keep the reader's own choices, which it gets back.
        const auto points = Tables(module, qdPoint);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0]->TableName, "INC");
        // Interval 2 takes the first, third and fifth rows, at 10, 30 and 50. The inclinations are
        // the file's own numbers: the convention applies to the orientation table alone.
        EXPECT_EQ(PointsOf(points[0]), (Points{{10, 0}, {30, 10}, {50, 90}}));
        EXPECT_EQ(reader->DecimateInterval, 2);
        EXPECT_FALSE(reader->DataCols[1]->Include);
        EXPECT_TRUE(reader->DataCols[2]->Include);
    }
}

// A status window that presses Cancel at the n-th progress step.
class CancellingView : public TZardozView {
public:
    // The step is counted from 1. With -1 the view cancels nothing and only counts, since Steps
    // starts at 0 and grows.
    explicit CancellingView(int cancelAt) : m_cancelAt(cancelAt) {}
    void ShowStatus() override {}
    void AddLine(const QString &line) override { Lines << line; }
    void SetProgress(int) override
    {
        // Sets the program-wide cancel flag from within a progress call, as a user pressing the
        // button during the import would. The equality makes this happen once, at exactly that
        // step.
        if (++Steps == m_cancelAt)
            ZardozCancelled() = true;
    }
    void SetCaption(const QString &) override {}
    void Clear() override {}
    void HideStatus() override {}
    void SetBusyCursor(bool) override {}
    void ProcessEvents() override {}

    int Steps = 0;
    QStringList Lines;

private:
    int m_cancelAt;
};

// Cancels in the middle of the second of three curves. What was added up to then stays, and
// neither the third curve nor the orientation table is begun.
TEST_F(LasWriterTest, CancelStopsTheWholeImport)
{
    QStringList rows;
    for (int i = 0; i < 10; ++i)
        rows << QStringLiteral("%1 %2 %3 %4").arg(i).arg(i + 1).arg(i + 2).arg(i + 3);
    // With three curves of 10 rows each item moves the percentage by more than 3, so each is a
    // progress step and the step number can be read as an item number: 10 for the first curve,
    // then 5.
    CancellingView view(15);  // the fifth row of the second curve
    ZardozGlobal().SetView(&view);
    TQDDataModule module;
    ui->reply(mrOk);
    Import(module, LasText(rows, false, {"A.U :", "B.U :", "C.U :"}), [](TLASReader &, TLASWriter &w) {
        w.ImportOrientation = true;
        w.AzimuthIndex = 1;
        w.InclinationIndex = 2;
    });
    // The view is a local object, so it is detached before the checks: an ASSERT that fails
    // returns from the test at once and would leave the global window with a pointer to a
    // destroyed view.
    ZardozGlobal().SetView(nullptr);

    EXPECT_TRUE(writer->Cancelled());
    const auto tables = Tables(module, qdPoint);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->Count(), 10);
    // The item at whose step the cancel came is still in the table, hence 5 and not 4, and 10 + 5
    // = 15 items added.
    EXPECT_EQ(tables[1]->Count(), 5);
    EXPECT_TRUE(Tables(module, qdOrientation).empty());
    EXPECT_EQ(writer->ItemsAdded(), 15);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains("The LAS import was cancelled."));
    EXPECT_FALSE(ZardozCancelled());  // the closed status window resets it
}

// Guards against a window update for every item: 1000 items must lead to 100 progress steps, one
// for every 10 items.
TEST_F(LasWriterTest, ProgressOnlyWhenTheWholePercentageChanges)
{
    QStringList rows;
    for (int i = 0; i < 1000; ++i)
        rows << QStringLiteral("%1 %2").arg(i).arg(i * 2);
    // Used as a counter here; -1 is a step that is not reached.
    CancellingView view(-1);
    ZardozGlobal().SetView(&view);
    TQDDataModule module;
    Import(module, LasText(rows, false, {"GR.GAPI :"}));
    ZardozGlobal().SetView(nullptr);
    EXPECT_EQ(writer->ItemsAdded(), 1000);
    EXPECT_EQ(view.Steps, 100);
}

// A row that ends too early cannot be assigned to the curves, so it is left out whole instead of
// filling the first ones, and the notice names its line.
TEST_F(LasWriterTest, RowsThatDoNotHoldEveryCurveAddNothingAndAreTold)
{
    // Curves A to D; the rows hold the depth and one value, which may belong
    // to any of them.
    const QStringList curves = {"A.U :", "B.U :", "C.U :", "D.U :"};
    struct Case {
        const char *what;
        QStringList rows;
        bool wrapped;
        const char *finding;
    };
    // In the wrapped form the depth has a line of its own and the values follow on the next ones.
    // Here one value follows where four are needed. The depth is counted among the 5 curves, and
    // the line number counts from the top of the file, header included.
    const Case cases[] = {
        {"a wrapped file that ends inside its only row",
         {"1", "10"},
         true,
         "1 row that does not hold one value for each of the 5 curves is left out: line 17."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        ui->reply(mrOk);
        Import(module, LasText(c.rows, c.wrapped, curves));
        EXPECT_TRUE(Tables(module, qdPoint).empty());
        EXPECT_EQ(writer->ItemsAdded(), 0);
        ASSERT_FALSE(ui->messages().isEmpty());
        // The whole notice is compared, apart from the rule below it: first that nothing was
        // imported, then the finding on a line of its own.
        EXPECT_EQ(NoticeText(ui->messages().last()),
                  "No data was imported from " + reader->Filename() + ".\n" + c.finding);
    }
}

// Rows that all hold the depth and one value give that value to the first
// curve, as the peers read them; the reader names the curves left without.
TEST_F(LasWriterTest, RowsOfFewerValuesThanCurvesFillTheFirstCurves)
{
    TQDDataModule module;
    Import(module, LasText({"1 10", "2 20"}, false, {"A.U :", "B.U :", "C.U :", "D.U :"}));
    const auto tables = Tables(module, qdPoint);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->TableName, QStringLiteral("A"));
    EXPECT_EQ(PointsOf(tables[0]), (Points{{1, 10}, {2, 20}}));
    // The depth counts as a curve here too: the 2 values go to the depth and A, which leaves B, C
    // and D of the 5 without any. Unlike a single short row, this is reported by the reader and
    // the rows are kept.
    EXPECT_EQ(reader->HeaderWarnings,
              QStringList{"Line 17: the data rows hold 2 values, fewer than the 5 curves defined: the curves B, C, D "
                          "have no values in the file and are not read."});
}

TEST_F(LasWriterTest, WhatTheRowsHeldThatWasNotImportedIsShownAfterwards)
{
    TQDDataModule module;
    ui->reply(mrOk);
    // The lambda is called on the spot to read the fixture file. If the file cannot be opened the
    // text is empty, and the check for three tables then fails.
    Import(module, [] {
        QFile file(las_test::LasFixture("run-on-values.las"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    const auto tables = Tables(module, qdPoint);
    ASSERT_EQ(tables.size(), 3u);
    // The row left out has no depth in this table, while the value that was not a number keeps its
    // row and shows as Missing at 1502.
    EXPECT_EQ(PointsOf(tables[1]), (Points{{1501, 98.42}, {1502, Missing}, {1502.5, 102.05}, {1503, 99.87}}));
    ASSERT_EQ(ui->messages().size(), 1);
    // The three findings stand in the notice in a fixed order and with singular wording for a
    // count of 1. The 4 curves include the depth, which is why there are three tables.
    EXPECT_EQ(NoticeText(ui->messages()[0]),
              reader->Filename() +
                  " was imported, but not all of it:\n"
                  "1 row that does not hold one value for each of the 4 curves is left out: line 17.\n"
                  "1 row holds more values than the 4 curves: its values past the last curve are left out: line 19.\n"
                  "1 value that is not a number is read as missing: line 18.");
    EXPECT_EQ(writer->Warnings().size(), 3);
}

// Checks which of a file's elevations the module's Elevation takes, in which unit it arrives, and
// when the module keeps the one it had.
TEST_F(LasWriterTest, TheElevationIsThatOfTheDatumTheDepthsAreMeasuredFrom)
{
    struct Case {
        const char *what;
        QStringList parameters;
        double elevation;  // 7 when the module keeps its own
        std::function<void(TLASReader &, TLASWriter &)> setup;
        QString warning;  // part of the import's warnings; empty for none
    };
    // ELEV goes before the others even when it stands later in the file, then the kelly bushing
    // before the ground, unless LMF names the ground as the point the log is measured from. An own
    // unit is converted: 1000 ft beside depths in metres give 304.8.
    const Case cases[] = {
        {"the kelly bushing before the ground", {"EKB .M 312.4 :", "EGL .M 306.0 :"}, 312.4, {}, {}},
        {"ELEV first", {"EGL .M 306.0 :", "ELEV.M 310.0 :"}, 310.0, {}, {}},
        {"the log measured from ground level",
         {"LMF . GL : Log measured from", "EKB .M 312.4 :", "EGL .M 306.0 :"},
         306.0,
         {},
         {}},
        {"an elevation in feet beside depths in metres", {"EKB .FT 1000 :"}, 304.8, {}, {}},
        {"converted as the depths are",
         {"EKB .M 100 :"},
         328.0839895,
         [](TLASReader &r, TLASWriter &) {
             // The elevation has to follow the factor chosen for the depths, or the two would no
             // longer share a unit: 100 * 3.280839895 = 328.0839895.
             r.ConvertDepths = true;
             r.DepthConversion = 3.280839895;
         },
         {}},
        {"no number: the module's own stays",
         {"EKB .M unknown :"},
         7,
         {},
         "The elevation EKB \"unknown\" is not a number: it was not taken."},
        {"not updating the borehole information",
         {"EKB .M 312.4 :"},
         7,
         [](TLASReader &, TLASWriter &w) { w.UpdateBhInfo = false; },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        // The 7 marks an elevation that was not touched; none of the files gives that number.
        module.Elevation = 7;
        QByteArray text = LasText(kRows);
        text.replace("~Curve", "~Parameter\n" + c.parameters.join('\n').toUtf8() + "\n~Curve");
        if (!c.warning.isEmpty())
            ui->reply(mrOk);
        Import(module, text, c.setup);
        EXPECT_NEAR(module.Elevation, c.elevation, 1e-9);
        if (!c.warning.isEmpty()) {
            // On a string list contains() looks for a whole entry, so the warning must match word
            // for word. On the message below, a single string, it looks for a part.
            EXPECT_TRUE(writer->Warnings().contains(c.warning)) << writer->Warnings().join('\n').toStdString();
            ASSERT_FALSE(ui->messages().isEmpty());
            EXPECT_TRUE(ui->messages().last().contains(c.warning));
        }
    }
}

// Every spelling of each datum's elevation, in metres and in feet, beside
// depths in metres and in feet: the ground's is the collar, the depth datum's
// the elevation, and both show in the "Elevation" entry.
TEST_F(LasWriterTest, EachElevationMnemonicReachesItsHeaderField)
{
    // The abbreviation is what the "Elevation" entry shows in front of the number, whichever of
    // the spellings the file used.
    struct Datum {
        const char *abbreviation;
        QStringList mnemonics;
    };
    const Datum datums[] = {{"KB", {"EKB", "KB", "KBE", "ELEV_KB"}},
                            {"DF", {"EDF", "DF", "DFE", "ELEV_DF"}},
                            {"GL", {"EGL", "GL", "GLE", "ELEV_GL"}}};
    struct Unit {
        const char *las;
        // The 0 marks an elevation without a unit of its own; it is tested for below and not used
        // as a factor.
        double metres;  // one of the unit in metres
    };
    const Unit units[] = {{"M", 1}, {"FT", 0.3048}, {"F", 0.3048}, {"METRES", 1}, {"", 0}};
    for (const bool depthsInFeet : {false, true}) {
        for (const Datum &datum : datums)
            for (const QString &mnemonic : datum.mnemonics)
                for (const Unit &unit : units) {
                    SCOPED_TRACE(QStringLiteral("%1.%2, depths in %3")
                                     .arg(mnemonic, unit.las, depthsInFeet ? "ft" : "m")
                                     .toStdString());
                    const double depthUnitMetres = depthsInFeet ? 0.3048 : 1;
                    // No unit of its own: the depths' unit.
                    const double expected = 250 * (unit.metres == 0 ? 1 : unit.metres / depthUnitMetres);
                    QByteArray text = LasText(kRows);
                    // Has to come before the parameter line is inserted: that line can contain ".M
                    // " itself, and its unit would be changed along with the depths'.
                    if (depthsInFeet)
                        text.replace(".M ", ".FT ");
                    text.replace(
                        "~Curve",
                        QStringLiteral("~Parameter\n %1.%2 250 : elevation\n~Curve").arg(mnemonic, unit.las).toUtf8());
                    TQDDataModule module;
                    // Elevation and Collar start with different numbers, neither of them expected
                    // below, so a field the import skipped would show.
                    module.Elevation = 7;
                    module.Collar = 5;
                    ui->reply(mrOk);
                    Import(module, text);
                    EXPECT_NEAR(module.Elevation, expected, 1e-9);
                    // Without a ground elevation the hole's top is the datum's.
                    EXPECT_NEAR(module.Collar, expected, 1e-9);
                    const TEditList *list = EditList(module);
                    ASSERT_NE(list, nullptr);
                    const QString unitWord = depthsInFeet ? "ft" : "m";
                    // The number is written with up to 12 significant digits, as in "KB 76.2 m",
                    // and with the unit of the depths, not the unit the file gave for the
                    // elevation.
                    EXPECT_EQ(list->FindText("Elevation"), QStringLiteral("%1 %2 %3")
                                                               .arg(datum.abbreviation)
                                                               .arg(QString::number(expected, 'g', 12), unitWord));
                    EXPECT_TRUE(writer->Warnings().isEmpty()) << writer->Warnings().join('\n').toStdString();
                }
    }
}

// An elevation is a length like the depths: one without a unit of its own is
// in the depths' unit and converted with them (and told, as the unit was not
// the file's word for it), one with its own unit is converted from that.
TEST_F(LasWriterTest, AnElevationIsConvertedFromItsOwnUnitElseFromTheDepths)
{
    // The note is expected just where the elevation has no unit and the depths are in something
    // other than metres or feet. With depths in centimetres, 250 without a unit is taken as 250 cm
    // and imported as 2.5 m, while "250 FT" in the same file becomes 76.2 m without a note.
    struct Case {
        const char *depthUnit;      // the file's depths' unit
        const char *elevationUnit;  // the elevation's own; empty for none
        double expected;            // 250 of it in the unit the depths are imported in
        const char *shownUnit;
        bool told;  // a note names the elevation taken in the depths' unit
    };
    const Case cases[] = {
        {"M", "", 250, "m", false},
        {"FT", "", 250, "ft", false},
        {"CM", "", 2.5, "m", true},
        {"MM", "", 0.25, "m", true},
        {"KM", "", 250000, "m", true},
        {"IN", "", 250 * 0.0254 / 0.3048, "ft", true},
        {"CM", "M", 250, "m", false},
        {"CM", "FT", 76.2, "m", false},
        {"CM", "CM", 2.5, "m", false},
        {"M", "CM", 2.5, "m", false},
        {"M", "mm", 0.25, "m", false},
        {"MM", "KM", 250000, "m", false},
        {"IN", "M", 250 / 0.3048, "ft", false},
        {"FT", "IN", 250 * 0.0254 / 0.3048, "ft", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("depths in ") + c.depthUnit + ", elevation in \"" + c.elevationUnit + '"');
        QByteArray text = LasText(kRows);
        // Changes the depths' unit while the elevation is not yet in the text, so that an
        // elevation in metres keeps its own unit.
        text.replace(".M ", QByteArray(".") + c.depthUnit + ' ');
        text.replace("~Curve", QByteArray("~Parameter\n EKB.") + c.elevationUnit + " 250 : elevation\n~Curve");
        TQDDataModule module;
        ui->reply(mrOk);
        Import(module, text);
        // The tolerance grows with the number, as the expected values reach from 0.25 to 250000.
        EXPECT_NEAR(module.Elevation, c.expected, 1e-9 * c.expected);
        EXPECT_NEAR(module.Collar, c.expected, 1e-9 * c.expected);
        const TEditList *list = EditList(module);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->FindText("Elevation"),
                  QStringLiteral("KB %1 %2").arg(QString::number(c.expected, 'g', 12), c.shownUnit));
        const QString note = QStringLiteral("The elevation EKB 250 has no unit: it was taken in the depths' unit, "
                                            "%1, and imported as %2 %3.")
                                 .arg(c.depthUnit, QString::number(c.expected, 'g', 12), c.shownUnit);
        // Compared both ways: the note must be there when it is due and absent when the file
        // itself gave a usable unit.
        EXPECT_EQ(writer->Warnings().contains(note), c.told) << writer->Warnings().join('\n').toStdString();
        if (c.told) {
            ASSERT_FALSE(ui->messages().isEmpty());
            EXPECT_TRUE(ui->messages().last().contains(note));
        }
    }
}

// Looks at Elevation and Collar together. The ground's elevation goes to the collar; without a
// usable one the collar takes the elevation of the depth datum, and a ground that could not be
// read is named in a warning.
TEST_F(LasWriterTest, TheGroundElevationIsTheCollarAndWhatCannotBeTakenIsNamed)
{
    struct Case {
        const char *what;
        QStringList parameters;
        double elevation, collar;  // 7 and 5 when the module keeps its own
        QString shown;
        QString warning;  // part of the import's warnings; empty for none
    };
    // For depths measured from the ground both fields get 262.1, yet the entry still shows the
    // kelly bushing as well. When the ground is no number or in KPA, the collar falls back to
    // 268.3 and the entry shows KB alone. A file without elevations leaves both fields at 7 and 5.
    const Case cases[] = {
        {"a well: kelly bushing and ground",
         {"EKB .M 268.3 : Kelly Bushing Elevation", "EGL .M 262.1 : Ground Level Elevation"},
         268.3,
         262.1,
         "KB 268.3 m, GL 262.1 m",
         {}},
        {"the ground in feet", {"EKB .M 268.3 :", "GL .FT 1000 :"}, 268.3, 304.8, "KB 268.3 m, GL 304.8 m", {}},
        {"the depths measured from the ground",
         {"DMF . GROUND LEVEL :", "EKB .M 268.3 :", "EGL .M 262.1 :"},
         262.1,
         262.1,
         "KB 268.3 m, GL 262.1 m",
         {}},
        {"a ground that is no number",
         {"EKB .M 268.3 :", "EGL .M about 262 :"},
         268.3,
         268.3,
         "KB 268.3 m",
         "The elevation EGL \"about 262\" is not a number: it was not taken."},
        {"a ground in a unit that is no length",
         {"EKB .M 268.3 :", "EGL .KPA 10000 :"},
         268.3,
         268.3,
         "KB 268.3 m",
         "The elevation EGL 10000 is in \"KPA\", which is not a length unit the import knows (m, cm, mm, km, ft or "
         "in): it was not taken."},
        {"no elevation at all", {"BS .MM 216 :"}, 7, 5, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        module.Elevation = 7;
        module.Collar = 5;
        QByteArray text = LasText(kRows);
        text.replace("~Curve", "~Parameter\n" + c.parameters.join('\n').toUtf8() + "\n~Curve");
        ui->reply(mrOk);
        Import(module, text);
        EXPECT_NEAR(module.Elevation, c.elevation, 1e-9);
        EXPECT_NEAR(module.Collar, c.collar, 1e-9);
        const TEditList *list = EditList(module);
        // The import need not have made a list, so a missing one is read as an empty text, which
        // is what the case without elevations expects.
        EXPECT_EQ(list ? list->FindText("Elevation") : QString(), c.shown);
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(writer->Warnings().isEmpty());
        } else {
            EXPECT_TRUE(writer->Warnings().contains(c.warning)) << writer->Warnings().join('\n').toStdString();
            ASSERT_FALSE(ui->messages().isEmpty());
            EXPECT_TRUE(ui->messages().last().contains(c.warning));
        }
    }
}

// An import that ends with no items must say so whatever the cause: no curve chosen, no rows in
// the file, or every value left out.
TEST_F(LasWriterTest, AnImportThatBringsNothingSaysSo)
{
    struct Case {
        const char *what;
        QStringList rows;
        std::function<void(TLASReader &, TLASWriter &)> setup;
    };
    // Column 0 is the depth, so excluding 1 and 2 leaves no curve to import. The row "# none" is a
    // comment line and holds no data.
    const Case cases[] = {
        {"only the depth chosen", kRows,
         [](TLASReader &r, TLASWriter &) { r.DataCols[1]->Include = r.DataCols[2]->Include = false; }},
        {"no data rows", {"# none"}, {}},
        {"only null values, left out",
         {"1 -999.25 -999.25"},
         [](TLASReader &, TLASWriter &w) { w.IgnoreNullVals = true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        ui->reply(mrOk);
        Import(module, LasText(c.rows), c.setup);
        EXPECT_EQ(writer->ItemsAdded(), 0);
        ASSERT_FALSE(ui->messages().isEmpty());
        EXPECT_TRUE(ui->messages().last().contains("No data was imported from " + reader->Filename() + "."))
            << ui->messages().last().toStdString();
    }
}

// Every length unit a file may name goes into a data file in metres or feet,
// converted and told: into the unit the data file holds, else the unit of
// its kind (feet for inches, metres for the metric ones). A unit that is no
// length stops the import, naming it; a file without a unit goes in as it is.
TEST_F(LasWriterTest, EveryLengthUnitIsConvertedIntoTheDataFilesUnitAndTold)
{
    const double ft = 0.3048;
    // The US survey foot is longer than the foot of 0.3048 m by about two parts in a million. That
    // is small, but it counts as a conversion and has to be told.
    const double usft = 1200.0 / 3937.0;
    struct Unit {
        const char *word;
        double metres;
        // Inches go into feet and the metric units into metres, as a data file holds one of these
        // two.
        TUnits own;  // the data file's unit it goes into without a unit held
    } units[] = {
        {"M", 1, tuMeters},
        {"m", 1, tuMeters},
        {"METRES", 1, tuMeters},
        {"meter", 1, tuMeters},
        {"CM", 0.01, tuMeters},
        {"cm", 0.01, tuMeters},
        {"centimetres", 0.01, tuMeters},
        {"MM", 0.001, tuMeters},
        {"millimeter", 0.001, tuMeters},
        {"KM", 1000, tuMeters},
        {"km", 1000, tuMeters},
        {"F", ft, tuFeet},
        {"FT", ft, tuFeet},
        {"feet", ft, tuFeet},
        {"Foot", ft, tuFeet},
        {"IN", 0.0254, tuFeet},
        {"inches", 0.0254, tuFeet},
        {"USFT", usft, tuFeet},
    };
    for (const Unit &u : units)
        for (const TUnits held : {tuUnknown, tuMeters, tuFeet}) {
            SCOPED_TRACE(QStringLiteral("%1 into %2").arg(u.word).arg(int(held)).toStdString());
            TQDDataModule module;
            SetModuleDepthUnit(module, held);
            QByteArray text = LasText(kRows);
            // Only the M behind the dot is exchanged, so "STRT.M" becomes "STRT.CM". The four
            // names are replaced one by one and each once, so a word that itself begins with M is
            // not replaced again.
            for (const char *line : {"STRT.M", "STOP.M", "STEP.M", "DEPT.M"})
                text.replace(line, QByteArray(line).replace(".M", ".") + u.word);
            ui->reply(mrOk);
            Import(module, text);
            EXPECT_TRUE(reader->HeaderWarnings.isEmpty()) << reader->HeaderWarnings.join('\n').toStdString();
            const TUnits into = held != tuUnknown ? held : u.own;
            // Both units are expressed in metres and divided. Centimetres into feet give 0.01 /
            // 0.3048, so the depth 100 becomes about 3.28.
            const double factor = u.metres / DepthUnitMetres(into);
            const auto tables = Tables(module, qdPoint);
            ASSERT_EQ(tables.size(), 2u);
            const Points gamma = PointsOf(tables[0]);
            ASSERT_EQ(gamma.size(), 4u);
            // The rows lie 0.5 apart in the file's unit. The tolerance is scaled by the factor,
            // which keeps it tight enough to tell a survey foot from a foot.
            for (size_t i = 0; i < gamma.size(); ++i)
                EXPECT_NEAR(gamma[i].first, (100 + 0.5 * double(i)) * factor, 1e-9 * factor * 100);
            EXPECT_NEAR(module.TopDepth, 100 * factor, 1e-9 * factor * 100);
            EXPECT_NEAR(module.BaseDepth, 102 * factor, 1e-9 * factor * 100);
            EXPECT_EQ(ModuleDepthUnit(module), into);
            // Other spellings of the same unit, such as "meter" into metres, give the factor 1 and
            // must not be reported. The survey foot into feet is off by about 2e-6, far above this
            // limit, and is.
            const bool converted = std::fabs(factor - 1) > 1e-12;
            EXPECT_EQ(writer->Warnings().join(u'\n').contains(
                          QStringLiteral("imported in %1").arg(DepthUnitWord(into))),
                      converted)
                << writer->Warnings().join(u'\n').toStdString();
            EXPECT_FALSE(reader->ConvertDepths) << "the reader's own choice is given back";
        }

    // Units that measure no length. No factor could bring such depths into metres or feet, so no
    // table may appear at all, not even one with the numbers unchanged.
    for (const char *word : {"S", "MIN", "GAPI", "DEGC"}) {
        SCOPED_TRACE(word);
        TQDDataModule module;
        QByteArray text = LasText(kRows);
        for (const char *line : {"STRT.M", "STOP.M", "STEP.M", "DEPT.M"})
            text.replace(line, QByteArray(line).replace(".M", ".") + word);
        ui->reply(mrOk);
        Import(module, text);
        EXPECT_TRUE(Tables(module, qdPoint).empty());
        EXPECT_EQ(writer->ItemsAdded(), 0);
        ASSERT_FALSE(ui->messages().isEmpty());
        EXPECT_TRUE(ui->messages().last().contains(
            QStringLiteral("its depths are in \"%1\", which is not a length unit").arg(QLatin1String(word))))
            << ui->messages().last().toStdString();
    }

    TQDDataModule noUnit;
    QByteArray text = LasText(kRows);
    // Leaves the dot with nothing behind it, which is how a LAS header line states that there is
    // no unit.
    for (const char *line : {"STRT.M", "STOP.M", "STEP.M", "DEPT.M"})
        text.replace(line, QByteArray(line).replace(".M", "."));
    Import(noUnit, text);
    ASSERT_EQ(Tables(noUnit, qdPoint).size(), 2u);
    EXPECT_EQ(PointsOf(Tables(noUnit, qdPoint)[0]).front().first, 100);
    // The module's unit stays unknown, since guessing one here would lead later imports to convert
    // into it.
    EXPECT_EQ(ModuleDepthUnit(noUnit), tuUnknown);
}

// Updating the borehole information gives a data file without depths the
// file's range; one that holds depths keeps its range, widened to take the
// file's where that reaches past it.
TEST_F(LasWriterTest, TheDepthRangeOfADataFileHoldingDataOnlyWidens)
{
    // The same range is judged differently depending on whether the module holds data: 0 to 100 in
    // an empty one is replaced by 100 to 101.5, while 0 to 30.5 with data behind it only grows, to
    // 101.5 at the base or to -3 at the top.
    struct Case {
        const char *what;
        bool holding;  // the data file holds a table of depths from 0 to 30.5
        double top, base;
        QStringList rows;
        double newTop, newBase;
    } cases[] = {
        {"an empty data file", false, 0, 100, kRows, 100, 101.5},
        {"a data file holding 0 to 30.5, a file inside it", true, 0, 30.5, {"3.048 20 2.5", "6.096 21 2.6"}, 0, 30.5},
        {"a data file holding 0 to 30.5, a file reaching below it", true, 0, 30.5, kRows, 0, 101.5},
        {"a data file holding 0 to 30.5, a file above it", true, 0, 30.5, {"-3 20 2.5", "-1 21 2.6"}, -3, 30.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQDDataModule module;
        module.TopDepth = c.top;
        module.BaseDepth = c.base;
        // Top and base are set in every case; the items added here are what makes the module count
        // as holding depths. They lie at both ends of the range it states.
        if (c.holding) {
            TBaseDataList *held = module.AddNewList(QStringLiteral("MW"), QString(), qdPoint);
            for (const double depth : {0.0, 30.5}) {
                auto item = std::make_unique<TPointData>();
                item->Depth.SetValue(depth, fkReal);
                item->Value.SetValue(1, fkReal);
                held->AddData(std::move(item));
            }
        }
        QByteArray text = LasText(c.rows);
        const QStringList first = c.rows.front().split(u' '), last = c.rows.back().split(u' ');
        // Makes the header's range agree with the rows of the case, as the range is taken from the
        // header. For the rows from 100.0 to 101.5 the STOP line thus says 101.5 instead of the
        // usual 102.0. Both replacements depend on the exact spacing and numbers LasText writes.
        text.replace("STRT.M  100.0", "STRT.M  " + first.front().toLatin1());
        text.replace("STOP.M  102.0", "STOP.M  " + last.front().toLatin1());
        Import(module, text);
        EXPECT_DOUBLE_EQ(module.TopDepth, c.newTop);
        EXPECT_DOUBLE_EQ(module.BaseDepth, c.newBase);
    }
}

}  // namespace
