// The jobs of the transfer options over a small borehole module, without a
// window: filling the controls from the data (rows, choices, hidden groups
// and pages), applying them to the module (new names, dropped sheets, the
// orientation table and its dips, each sheet's depths converted once), the
// summary, and the tracks the project database offers.

#include "projectdb/HxOptsVisitor.h"

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferModuleFixture.h"

#include "data/QDDataModule.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/GantreliaOptions.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Options read from the module, as the window shows them first.
std::unique_ptr<TGantreliaOptions> FromData(TQDDataModule &module)
{
    // The options hold a plain pointer to the module, so callers declare the module first and it
    // outlives them. MstrList must be set before reading, since that is where the sheets come
    // from.
    auto options = std::make_unique<TGantreliaOptions>();
    options->MstrList = &module;
    options->ReadOptionsFromData();
    return options;
}

// Every track row included under its sheet's own name.
void IncludeEveryTrackRow(TGantreliaOptions &options)
{
    // ETGrd is left out because its rows are edit texts, not tracks. Rows without a QdField are
    // blank filler and stay excluded, as they name no sheet.
    for (TFieldSelectorModel *grid : {&options.PDGrd, &options.IDGrd, &options.PTGrd, &options.ITGrd, &options.TDGrd})
        for (TSelectorRow &row : grid->Rows)
            if (!row.QdField.isEmpty()) {
                row.Include = true;
                row.HxField = row.QdField;
            }
}

// Gives one string per row, such as "x|Moisture|Moisture" for an included row or "-|Density|" for
// an excluded row without a target, so that a whole grid is compared at once.
QStringList RowTexts(const TFieldSelectorModel &grid)
{
    QStringList rows;
    // The three-argument form of arg fills the places in one pass, so a percent sign inside a
    // field name is not taken for a place marker.
    for (const TSelectorRow &row : grid.Rows)
        rows << QStringLiteral("%1|%2|%3").arg(row.Include ? "x" : "-", row.QdField, row.HxField);
    return rows;
}

QStringList ItemTexts(const TOptsCheckList &list)
{
    QStringList items;
    for (const TOptsCheckItem &item : list.Items)
        items << (item.Checked ? QStringLiteral("x|") : QStringLiteral("-|")) + item.Text;
    return items;
}

// The cast is unchecked: the list must be an orientation sheet with at least one row.
double FirstDip(const TBaseDataList &list)
{
    return static_cast<const TOrientationData *>(list.Items(0))->Dip.Value();
}

// ---------------------------------------------------------------------------
// Filling from the data
// ---------------------------------------------------------------------------

TEST(ReadQdDataOptsVisitorTest, FillsRowsChoicesAndCheckLists)
{
    auto module = TransferModule();
    TGantreliaOptions options;
    options.MstrList = module.get();
    // The database offers "Moisture" as a point track (any case).
    options.PDGrd.Items = {AddTrackEntry, NoneEntry, QStringLiteral("MOISTURE")};
    // The grid's Items have to be filled before this call, because a sheet is ticked when its name
    // is among them.
    options.ReadOptionsFromData();

    // Moisture matches the offered "MOISTURE" but the target keeps the sheet's spelling. Density
    // is not offered, so its row starts excluded and without a target.
    EXPECT_EQ(RowTexts(options.PDGrd), (QStringList{"x|Moisture|Moisture", "-|Density|"}));
    // This grid was offered no track names, so its sheet gets a row that is not ticked.
    EXPECT_EQ(RowTexts(options.IDGrd), QStringList{"-|Recovery|"});
    // Without sheets of its kind a page is hidden, yet its grid still has two blank rows. Code
    // that walks the rows must therefore expect empty field names.
    for (const TFieldSelectorModel *grid : {&options.TDGrd, &options.ITGrd, &options.PTGrd}) {
        EXPECT_FALSE(grid->PageVisible);
        EXPECT_EQ(grid->RowCount(), 2);
    }
    EXPECT_TRUE(options.PDGrd.PageVisible);

    EXPECT_EQ(options.cbLith.Items, (QStringList{"<none>", "Lith A", "Lith B"}));
    // The first lithology sheet is preselected for Lithology and the second for Stratigraphy,
    // though both lists offer the same entries.
    EXPECT_EQ(options.cbLith.Text(), QStringLiteral("Lith A"));
    EXPECT_EQ(options.cbStrat.Items, options.cbLith.Items);
    EXPECT_EQ(options.cbStrat.Text(), QStringLiteral("Lith B"));
    EXPECT_TRUE(options.cbStrat.GroupVisible);
    EXPECT_EQ(options.cbAquifer.Text(), QStringLiteral("Water Levels"));
    EXPECT_EQ(options.cbOrientation.Text(), QStringLiteral("Survey 1"));
    for (const TOptsChoice *hidden : {&options.cbWellConst, &options.cbVectors, &options.cbFractures}) {
        EXPECT_FALSE(hidden->GroupVisible) << hidden->Name.toStdString();
        EXPECT_EQ(hidden->Items, QStringList{"<none>"});
        EXPECT_EQ(hidden->ItemIndex, 0);
    }

    EXPECT_EQ(ItemTexts(options.clbSymbols), (QStringList{"x|Symbols", "x|Samples"}));
    EXPECT_EQ(ItemTexts(options.clbPatterns), QStringList{"x|Fill"});
    EXPECT_FALSE(options.clbBitmaps.GroupVisible);
    EXPECT_TRUE(options.DefaultPatternVisible);
    EXPECT_TRUE(options.SurveyPageVisible);
    EXPECT_TRUE(options.LithPageVisible);
    EXPECT_TRUE(options.PatternsPageVisible);
}

// Groups and pages follow the sheets the module has.
TEST(ReadQdDataOptsVisitorTest, HidesGroupsAndPagesWithoutSheets)
{
    // stratIndex is compared only where strat is true; the -1 in the other cases is a filler.
    struct Case {
        const char *name;
        std::vector<TSheetSpec> sheets;
        bool strat;
        int stratIndex;
        bool lithPage, patternsPage, surveyPage, defaultPattern;
    };
    const std::vector<Case> cases = {
        {"PointsOnly", {{qdPoint, "Moisture", 1}}, false, -1, false, false, false, false},
        {"OneLithology", {{qdLithology, "Lith A", 1}}, true, 0, true, false, false, false},
        {"BitmapsOnly", {{qdBitmap, "Photos", 1}}, false, -1, false, true, false, false},
        {"FillOnly", {{qdFill, "Fill", 1}}, false, -1, false, true, false, true},
        {"OrientationOnly", {{qdOrientation, "Survey", 1}}, false, -1, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto module = TransferModule(c.sheets);
        auto options = FromData(*module);
        EXPECT_EQ(options->cbStrat.GroupVisible, c.strat);
        if (c.strat) {
            EXPECT_EQ(options->cbStrat.ItemIndex, c.stratIndex);
        }
        EXPECT_EQ(options->LithPageVisible, c.lithPage);
        EXPECT_EQ(options->PatternsPageVisible, c.patternsPage);
        EXPECT_EQ(options->SurveyPageVisible, c.surveyPage);
        EXPECT_EQ(options->DefaultPatternVisible, c.defaultPattern);
    }
}

// ---------------------------------------------------------------------------
// Applying the choices
// ---------------------------------------------------------------------------

TEST(ConvertOptsVisitorTest, RenamesDropsAndConvertsEachKeptSheetOnce)
{
    auto module = TransferModule();
    auto options = FromData(*module);
    // The blanks around the new name are there to be trimmed: the sheet ends up in "Water
    // Content". Density has a row that is not included, so its sheet is dropped.
    options->PDGrd.Rows = {{true, QStringLiteral("Moisture"), QStringLiteral("  Water Content ")},
                           {false, QStringLiteral("Density"), QString()}};
    // A sheet that no row names is treated differently from one with an excluded row: it stays in
    // the module with an empty group, and its depths are still converted.
    options->IDGrd.ClearGrd();                     // "Recovery" is named by no row
    options->clbSymbols.Items[1].Checked = false;  // "Samples"
    options->MultiplyDepths = true;
    options->DepthMultiplier = 2.5;
    // The sample dips are 30 in the convention 0, so changing to 90 gives 30 + 90 = 120.
    options->NewInclination = 90;
    options->ConvertQdDataList();

    // A null group means the sheet is gone, while an empty string means it is kept without a
    // target table. The two must not be mixed up when adding entries.
    struct Expected {
        const char *group;  // nullptr: dropped
        double depth;
    };
    // Each expected depth is the sheet's first depth times 2.5: Lith A starts at 4 and gives 10,
    // Percent starts at 12 and gives 30. A second conversion would turn 10 into 25, so these
    // numbers also catch sheets handled twice.
    const std::map<QString, Expected> expected = {{"Moisture", {"Water Content", 2.5}},
                                                  {"Density", {nullptr, 0}},
                                                  {"Recovery", {"", 7.5}},
                                                  {"Lith A", {"Lithology", 10}},
                                                  {"Lith B", {"Stratigraphy", 12.5}},
                                                  {"Water Levels", {"Aquifer", 15}},
                                                  {"Survey 1", {"Orientation", 17.5}},
                                                  {"Survey 2", {"Orientation", 20}},
                                                  {"Symbols", {"Symbol", 22.5}},
                                                  {"Samples", {nullptr, 0}},
                                                  {"Fill", {"Pattern", 27.5}},
                                                  {"Percent", {"", 30}}};
    for (const auto &[name, want] : expected) {
        SCOPED_TRACE(name.toStdString());
        const TBaseDataList *sheet = Sheet(*module, name);
        // Both sides must agree on presence before the sheet is read; a dropped one has nothing
        // more to compare.
        ASSERT_EQ(sheet != nullptr, want.group != nullptr);
        if (!sheet)
            continue;
        EXPECT_EQ(sheet->GroupName, QString::fromUtf8(want.group));
        EXPECT_DOUBLE_EQ(FirstDepth(*sheet), want.depth);
    }
    EXPECT_EQ(module->FindDataLists({qdText}).size(), 1u);  // the edit texts stay
    // Both surveys are dip-converted, although just one of them is selected in the orientation
    // choice.
    EXPECT_DOUBLE_EQ(FirstDip(*Sheet(*module, "Survey 1")), 120);
    EXPECT_DOUBLE_EQ(FirstDip(*Sheet(*module, "Survey 2")), 120);
    EXPECT_EQ(module->Name, QStringLiteral("Bore-1"));
    EXPECT_DOUBLE_EQ(module->Elevation, 250);
    EXPECT_DOUBLE_EQ(module->Collar, 252.5);
    // The module's own depth range is scaled along with its sheets: 20 * 2.5 = 50.
    EXPECT_DOUBLE_EQ(module->BaseDepth, 50);
    EXPECT_DOUBLE_EQ(options->ZConvFactor, 2.5);
}

// A track row that is excluded, or included without a target, drops its sheet.
TEST(ConvertOptsVisitorTest, TrackRowWithoutTargetDropsItsSheet)
{
    // The second row is included, but its target is all blanks and becomes empty after trimming,
    // which counts as no target.
    for (const TSelectorRow &row : {TSelectorRow{false, "Moisture", "Water"}, TSelectorRow{true, "Moisture", "  "}}) {
        auto module = TransferModule({{qdPoint, "Moisture", 1}});
        auto options = FromData(*module);
        options->PDGrd.Rows = {row};
        options->ConvertQdDataList();
        EXPECT_EQ(Sheet(*module, "Moisture"), nullptr);
    }
}

// Orientation sheets all go to one table, dip-converted, unless "<none>" is chosen.
TEST(ConvertOptsVisitorTest, OrientationSheetsFollowTheChoiceAndTheDipConvention)
{
    struct Case {
        const char *choice;
        int inclination;
        bool kept;
        double dip;
    };
    for (const Case c : {Case{"<none>", 90, false, 0}, Case{"Survey 2", 0, true, 30}, Case{"Survey 1", 90, true, 120},
                         Case{"Survey 2", 180, true, -30}}) {
        SCOPED_TRACE(std::string(c.choice) + " " + std::to_string(c.inclination));
        auto module = TransferModule();
        auto options = FromData(*module);
        options->cbOrientation.SetText(QString::fromUtf8(c.choice));
        options->NewInclination = c.inclination;
        options->ConvertQdDataList();
        for (const char *name : {"Survey 1", "Survey 2"}) {
            const TBaseDataList *sheet = Sheet(*module, name);
            ASSERT_EQ(sheet != nullptr, c.kept) << name;
            if (!sheet)
                continue;
            EXPECT_EQ(sheet->GroupName, QStringLiteral("Orientation"));
            EXPECT_DOUBLE_EQ(FirstDip(*sheet), c.dip);
        }
    }
}

TEST(ConvertOptsVisitorTest, LithologyGoesToTheTwoChosenTables)
{
    // The choices name a sheet for each table, so groupA and groupB state where Lith A and Lith B
    // end up as a result.
    struct Case {
        const char *lith;
        const char *strat;
        const char *groupA;  // nullptr: dropped
        const char *groupB;
    };
    // A lithology sheet chosen for neither table is dropped. In the second case Lith B takes over
    // the Lithology table and Lith A, named nowhere, disappears.
    for (const Case c :
         {Case{"Lith A", "Lith B", "Lithology", "Stratigraphy"}, Case{"Lith B", "<none>", nullptr, "Lithology"},
          Case{"<none>", "Lith A", "Stratigraphy", nullptr}, Case{"<none>", "<none>", nullptr, nullptr}}) {
        SCOPED_TRACE(std::string(c.lith) + " / " + c.strat);
        auto module = TransferModule();
        auto options = FromData(*module);
        options->cbLith.SetText(QString::fromUtf8(c.lith));
        options->cbStrat.SetText(QString::fromUtf8(c.strat));
        options->ConvertQdDataList();
        for (const auto &[name, group] : {std::pair{"Lith A", c.groupA}, std::pair{"Lith B", c.groupB}}) {
            const TBaseDataList *sheet = Sheet(*module, name);
            ASSERT_EQ(sheet != nullptr, group != nullptr) << name;
            if (sheet) {
                EXPECT_EQ(sheet->GroupName, QString::fromUtf8(group)) << name;
            }
        }
    }
}

// Every sheet that is written gets the same factor, exactly once; a top below
// the base turns the sign only when the user asks for it.
TEST(ConvertOptsVisitorTest, DepthFactorReachesEverySheetOnce)
{
    struct Case {
        bool multiply;
        double multiplier;
        double top, base;
        bool reverse;
        double factor;
    };
    // The multiplier counts only when multiply is set, so the first case stays at 1 despite its
    // 2.5. The sign turns only when top is greater than base and reverse is set: 20/0 with
    // multiplier 2 gives -2, while 0/20 with the same settings stays at 2.
    for (const Case c :
         {Case{false, 2.5, 0, 20, false, 1}, Case{true, 2.5, 0, 20, false, 2.5}, Case{true, 1, 0, 20, false, 1},
          Case{false, 1, 20, 0, true, -1}, Case{false, 1, 20, 0, false, 1}, Case{true, 2, 20, 0, true, -2},
          Case{true, 2, 0, 20, true, 2}}) {
        SCOPED_TRACE(testing::Message() << c.multiply << " " << c.multiplier << " " << c.top << "/" << c.base << " "
                                        << c.reverse);
        auto module = TransferModule();
        module->TopDepth = c.top;
        module->BaseDepth = c.base;
        auto options = FromData(*module);
        // Tracks without a target would be dropped on conversion, and the count of 12 at the end
        // would not be reached.
        IncludeEveryTrackRow(*options);
        options->MultiplyDepths = c.multiply;
        options->DepthMultiplier = c.multiplier;
        options->ReverseDepthSign = c.reverse;
        // The factor is checked before converting, because the conversion changes the depths it
        // depends on: 20/0 with factor -1 becomes -20/0. ZConvFactor keeps the value that was
        // applied.
        EXPECT_DOUBLE_EQ(options->DepthFactor(), c.factor);
        // Depths are noted by TableName, which the conversion leaves alone; the new target goes
        // into GroupName. Each sheet in the module therefore needs its own table name.
        std::map<QString, double> before;
        for (int i = 0; i < module->Count(); ++i)
            if (module->Items(i)->TableType() != qdText)
                before[module->Items(i)->TableName] = FirstDepth(*module->Items(i));

        options->ConvertQdDataList();
        EXPECT_DOUBLE_EQ(options->ZConvFactor, c.factor);
        EXPECT_DOUBLE_EQ(module->TopDepth, c.top * c.factor);
        EXPECT_DOUBLE_EQ(module->BaseDepth, c.base * c.factor);
        int kept = 0;
        for (int i = 0; i < module->Count(); ++i) {
            const TBaseDataList &sheet = *module->Items(i);
            if (sheet.TableType() == qdText)
                continue;
            ++kept;
            // Comparing with the noted depth shows a missed sheet as well as one converted twice,
            // which would carry the factor squared.
            EXPECT_DOUBLE_EQ(FirstDepth(sheet), before[sheet.TableName] * c.factor) << sheet.TableName.toStdString();
        }
        // Counting the sheets keeps the loop from passing when some of them, or all, have been
        // dropped.
        EXPECT_EQ(kept, 12);
    }
}

TEST(ConvertOptsVisitorTest, ModuleNameLosesFolderAndExtension)
{
    struct Case {
        const char *name;
        const char *expected;
    };
    // The name is cut at its first dot, so "A.b.c" becomes "A" and not "A.b". A dot at the very
    // start does not count, or ".hidden" would end up empty.
    for (const Case c : {Case{"Bore-1.ldat8", "Bore-1"}, Case{"/data/wells/MW-7.ldat8", "MW-7"}, Case{"A.b.c", "A"},
                         Case{".hidden", ".hidden"}, Case{"Plain", "Plain"}}) {
        // An empty module and options that were never read from data are enough here, so
        // converting must also work with the controls in their initial state.
        auto module = TransferModule({});
        module->Name = QString::fromUtf8(c.name);
        TGantreliaOptions options;
        options.MstrList = module.get();
        options.ConvertQdDataList();
        EXPECT_EQ(module->Name, QString::fromUtf8(c.expected)) << c.name;
    }
}

// ---------------------------------------------------------------------------
// The summary
// ---------------------------------------------------------------------------

TEST(SummarizeOptsVisitorTest, SummaryNamesEveryChoice)
{
    auto module = TransferModule();
    auto options = FromData(*module);
    options->ETGrd.Rows = {{true, QStringLiteral("Driller"), QStringLiteral("Contractor")},
                           {false, QStringLiteral("Permit No"), QString()}};
    options->PDGrd.Rows[0] = {true, QStringLiteral("Moisture"), QStringLiteral("Water")};
    // Samples is unticked and must be absent from the symbol list in the summary.
    options->clbSymbols.Items[1].Checked = false;
    options->ReplaceOpts = lroReplace;
    options->MultiplyDepths = true;
    options->DepthMultiplier = 2.5;
    options->NewInclination = 90;

    // Groups without an included entry have no heading: Recovery is not ticked, so interval data
    // is missing altogether, and Density is left out of the point data. The headings use display
    // wording, so "Symbols" here stands for the group that the conversion names "Symbol".
    const QStringList expected = {"Files to Import:",
                                  "  - Bore-1.ldat8",
                                  "",
                                  "Duplicate Borehole Handling: Replace Existing",
                                  "Depths will be multiplied by 2.5.",
                                  "Edit Text items will be Mapped to Optional Fields:",
                                  "  - \"Driller\" save to \"Contractor\"",
                                  "",
                                  "Saving to Gantrelia: Point Data",
                                  "  - \"Moisture\" save to \"Water\"",
                                  "",
                                  "Saving \"Lith A\" to Gantrelia \"Lithology\" table",
                                  "",
                                  "Saving \"Lith B\" to Gantrelia \"Stratigraphy\" table",
                                  "",
                                  "Saving \"Water Levels\" to Gantrelia \"Water Levels\" table",
                                  "",
                                  "Saving \"Survey 1\" to Gantrelia \"Orientation\" table",
                                  "  Inclination/Dip will be changed by new Dip = Dip + 90°",
                                  "",
                                  "Saving to Gantrelia table \"Symbols\":",
                                  "  - Symbols",
                                  "",
                                  "Saving to Gantrelia table \"Patterns\":",
                                  "  - Fill",
                                  "",
                                  QString(40, u'~')};
    // The summary is taken before any conversion, so the file is still listed with its extension.
    EXPECT_EQ(options->SummaryLines(), expected);
}

TEST(SummarizeOptsVisitorTest, EditTextAndDepthLines)
{
    struct Case {
        const char *name;
        TOptFieldMap map;
        bool included;
        bool multiply;
        double multiplier;
        bool topBelowBase;
        bool reverse;
        QStringList lines;  // from the line after "Duplicate Borehole Handling"
    };
    // The two texts for ignored edit texts differ on purpose of the comparison: with an included
    // row and ofmIgnore there is no full stop and a blank line follows, while with nothing
    // included the line ends in a full stop and no blank line is expected.
    const std::vector<Case> cases = {
        {"Comments",
         ofmComment,
         true,
         false,
         1,
         false,
         false,
         {"Edit Text items will be Added to Comments:", "  - \"Driller\"", ""}},
        {"IgnoreWithRows", ofmIgnore, true, false, 1, false, false, {"Edit Text items will be Ignored", ""}},
        {"NothingIncluded", ofmMap, false, false, 1, false, false, {"Edit Text items will be Ignored."}},
        {"Reversed",
         ofmMap,
         false,
         false,
         1,
         true,
         true,
         {"Depths will be multiplied by -1 (the top depth is below the base depth).",
          "Edit Text items will be Ignored."}},
        {"ReversedAndMultiplied",
         ofmMap,
         false,
         true,
         2,
         true,
         true,
         {"Depths will be multiplied by -2 (the top depth is below the base depth).",
          "Edit Text items will be Ignored."}},
        {"TopBelowBaseNotReversed", ofmMap, false, false, 1, true, false, {"Edit Text items will be Ignored."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto module = TransferModule({});
        // The sample module has its top above its base, so swapping the two is enough to put the
        // top depth below the base depth.
        if (c.topBelowBase)
            std::swap(module->TopDepth, module->BaseDepth);
        auto options = FromData(*module);
        options->ETGrd.Rows = {{c.included, QStringLiteral("Driller"), QStringLiteral("Contractor")}};
        options->FieldMap = c.map;
        options->MultiplyDepths = c.multiply;
        options->DepthMultiplier = c.multiplier;
        options->ReverseDepthSign = c.reverse;
        const QStringList lines = options->SummaryLines();
        // The first four lines are the heading, the file, a blank line and the duplicate handling,
        // so the part under test starts at index 4. Only as many lines as the case lists are
        // compared.
        EXPECT_EQ(lines.mid(4, c.lines.size()), c.lines);
        EXPECT_EQ(lines.last(), QString(40, u'~'));
    }
}

TEST(SummarizeOptsVisitorTest, DipChangeTexts)
{
    struct Case {
        int current, target;
        const char *text;
    };
    // The texts agree with each other along different routes. A dip of 30 in convention 0 becomes
    // 120 in 90, then 90 - 120 = -30 in 180, the same as going from 0 to 180 directly. Equal
    // conventions give an empty text.
    for (const Case c : {Case{0, 0, ""}, Case{0, 90, "new Dip = Dip + 90°"}, Case{0, 180, "new Dip = -1 * Dip"},
                         Case{90, 0, "new Dip = Dip - 90°"}, Case{90, 180, "new Dip = 90° - Dip"},
                         Case{180, 0, "new Dip = -1 * Dip"}, Case{180, 90, "new Dip = 90° - Dip"}, Case{90, 90, ""}})
        EXPECT_EQ(DipChangeText(c.current, c.target), QString::fromUtf8(c.text)) << c.current << " " << c.target;
    // The exception is caught by hand because its message is checked too. 45 is not one of the
    // conventions 0, 90 and 180, so it must be refused and not described.
    try {
        DipChangeText(45, 0);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid Orientation Offset"));
    }
}

// ---------------------------------------------------------------------------
// The tracks of the database
// ---------------------------------------------------------------------------

TEST(InitCtrlOptsVisitorTest, OffersTheTrackNamesOfTheDatabase)
{
    ScriptedHome home;
    TestProjectFolder project(TProjectAccess::Native);
    // TypeId is called here for the type entry it makes, and its result is not needed. Moisture
    // comes before Gamma so that the sorted result below differs from the order of entry, and the
    // blank name must not be offered.
    for (const char *name : {"Moisture", "Gamma", "  "})
        TProjectDbSchema::TypeId(project.DbFile(), QStringLiteral("PointType"), QString::fromUtf8(name));
    TProjectDbSchema::TypeId(project.DbFile(), QStringLiteral("IntervalType"), QStringLiteral("Recovery"));
    TDBBaseData base(project.Folder());
    // The visitor works on this connection, so the test stops here if the project database could
    // not be opened.
    ASSERT_NE(base.Conn, nullptr);

    TGantreliaOptions options;
    TInitCtrlOptsVisitor visitor(options);
    // The connection has to be set before the visitor is applied, as the track names are read
    // through it.
    visitor.Connection = base.Conn;
    options.ApplyVisitor(visitor);

    // The two fixed entries come first, outside the sorting, followed by the database names in
    // order.
    EXPECT_EQ(options.PDGrd.Items, (QStringList{"<add a new track>", "<none>", "Gamma", "Moisture"}));
    EXPECT_EQ(options.IDGrd.Items, (QStringList{"<add a new track>", "<none>", "Recovery"}));
    // A track kind without names in the database still offers the two fixed entries, whereas the
    // edit text grid below gets no entries at all.
    EXPECT_EQ(options.TDGrd.Items, (QStringList{"<add a new track>", "<none>"}));
    EXPECT_TRUE(options.ETGrd.Items.isEmpty());
    // Filling the lists must not raise any question or message to the user.
    EXPECT_TRUE(home.ui.requests().empty());
}

}  // namespace
