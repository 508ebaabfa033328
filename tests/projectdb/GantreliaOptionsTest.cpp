// The transfer options without their window: the options file (round trips
// and the forms it is read in), the transfer dialog of Execute, the added
// fields and tracks, the optional Location columns added to the database,
// the settings, and a whole write into a project database with the options
// taken from a template.

#include "projectdb/GantreliaOptions.h"

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"
#include "projectdb/TransferModuleFixture.h"

#include "data/QDDataModule.h"
#include "platform/XmlDoc.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/Db_Dataf.h"
#include "shell/ErrorUnit.h"
#include "shell/USIniFile.h"
#include "support/ScriptedHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Everything the options file keeps, as text (check marks are not kept, so
// they are left out; rows without an entity are no rows).
QStringList Snapshot(const TGantreliaOptions &o)
{
    // Two option sets count as equal when their lines match, in this fixed order of grids,
    // choices, check lists and single values. The text makes a failed comparison show which
    // setting differs.
    QStringList lines;
    // An emptied grid can still hold a row with an empty QdField, as MissingGridElements shows.
    // Skipping such rows makes a grid saved without rows equal to the blank one that comes back.
    const auto rows = [&lines](const char *name, const TFieldSelectorModel &grid) {
        for (const TSelectorRow &row : grid.Rows)
            if (!row.QdField.isEmpty())
                lines << QStringLiteral("%1: %2|%3|%4").arg(name, row.Include ? "x" : "-", row.QdField, row.HxField);
    };
    rows("ET", o.ETGrd);
    rows("PD", o.PDGrd);
    rows("ID", o.IDGrd);
    rows("PT", o.PTGrd);
    rows("IT", o.ITGrd);
    rows("TD", o.TDGrd);
    for (const TOptsChoice *choice :
         {&o.cbLith, &o.cbStrat, &o.cbAquifer, &o.cbWellConst, &o.cbOrientation, &o.cbVectors, &o.cbFractures}) {
        // Items starts with NoneEntry, so a list of one entry offers no sheet. It is treated like
        // an empty list, and its Text is not asked for. This way a choice never filled and one
        // holding just the none entry give the same line.
        const QStringList offered = choice->Items.size() > 1 ? choice->Items : QStringList();
        lines << choice->Name + QStringLiteral(": ") + offered.join(u',') + QStringLiteral(" -> ") +
                     (offered.isEmpty() ? QString() : choice->Text());
    }
    for (const TOptsCheckList *list : {&o.clbSymbols, &o.clbPatterns, &o.clbBitmaps}) {
        QStringList items;
        for (const TOptsCheckItem &item : list->Items)
            items << item.Text;
        lines << list->Name + QStringLiteral(": ") + items.join(u',');
    }
    // The policies are written as enum numbers, so a failing comparison shows the ordinal of the
    // value and not its name.
    lines << QStringLiteral("replace %1, map %2").arg(int(o.ReplaceOpts)).arg(int(o.FieldMap));
    // A multiplier of 1 and no multiplying at all are the same state here, because a saved 1 loads
    // back with MultiplyDepths off. True with 1 and false with 2.5 both give "multiply 0 by 1",
    // while true with 2.5 gives "multiply 1 by 2.5".
    lines << QStringLiteral("multiply %1 by %2")
                 .arg(o.MultiplyDepths && o.DepthMultiplier != 1)
                 .arg(o.MultiplyDepths ? o.DepthMultiplier : 1);
    lines << QStringLiteral("inclination %1").arg(o.NewInclination);
    lines << QStringLiteral("symbol %1/%2, pattern %3")
                 .arg(o.fSymbol_Number)
                 .arg(o.fSymbol_Color)
                 .arg(o.Pattern.AsString());
    return lines;
}

void SetChoice(TOptsChoice &choice, const QStringList &sheets, const QString &chosen)
{
    // The none entry has to stand first: the tests take ItemIndex 0 to mean that nothing is
    // chosen. The list must be filled before SetText, which picks from it.
    choice.Items = QStringList{NoneEntry} + sheets;
    choice.SetText(chosen);
}

void SetCheckList(TOptsCheckList &list, const QStringList &sheets)
{
    // Each sheet starts checked, which is also the state the loader gives it. A test that needs an
    // unchecked item must clear the mark afterwards.
    list.Items.clear();
    for (const QString &sheet : sheets)
        list.Items.push_back({sheet, true});
}

// Options as a user leaves them: rows, choices, check lists and policies.
TGantreliaOptions FullOptions()
{
    TGantreliaOptions o;
    // Each of the first two grids gets an included row with a target and an excluded row without
    // one, so the round trip covers both forms.
    o.ETGrd.Rows = {{true, "Driller", "Contractor"}, {false, "Permit No", ""}};
    o.PDGrd.Rows = {{true, "Moisture", "Water"}, {false, "Density", ""}};
    o.TDGrd.Rows = {{true, "Benzene", "Benzene"}};
    SetChoice(o.cbLith, {"Lith A", "Lith B"}, "Lith A");
    // Stratigraphy must name another sheet than lithology. If both named "Lith A", loading would
    // put stratigraphy back on none and the full case would not come back equal.
    SetChoice(o.cbStrat, {"Lith A", "Lith B"}, "Lith B");
    SetChoice(o.cbOrientation, {"Survey 1", "Survey 2"}, "Survey 2");
    SetChoice(o.cbAquifer, {"Water Levels"}, "Water Levels");
    SetCheckList(o.clbSymbols, {"Symbols", "Samples"});
    // The options file holds no check marks, so this item comes back checked. The round trip test
    // relies on it to show that loading sets marks and does not just keep them.
    o.clbSymbols.Items[1].Checked = false;
    SetCheckList(o.clbPatterns, {"Fill"});
    o.ReplaceOpts = lroReplace;
    o.FieldMap = ofmComment;
    o.MultiplyDepths = true;
    o.DepthMultiplier = 2.5;
    o.NewInclination = 90;
    o.fSymbol_Number = 22;
    // This colour is 65280 in decimal, and in that form the file layout test finds it in the file,
    // as "22/65280".
    o.fSymbol_Color = 0x00FF00;
    o.Pattern = MakePatternRec(405, 2.5, 0x00FFFF, 0x800000, 2);
    return o;
}

struct RoundTripCase {
    const char *name;
    // Applied to the result of FullOptions before saving, so a case states just what differs from
    // it. An empty function leaves the full set, and assigning a new object drops it altogether.
    std::function<void(TGantreliaOptions &)> change;
};

class OptionsFileRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
    ScriptedHome home;
    QTemporaryDir dir;
};

TEST_P(OptionsFileRoundTripTest, SavedOptionsLoadBackEqual)
{
    // The saved and the loaded options are separate objects, and the second starts from its
    // defaults. Whatever matches FullOptions afterwards must have travelled through the file.
    TGantreliaOptions saved = FullOptions();
    GetParam().change(saved);
    const QString file = dir.filePath(QStringLiteral("GantreliaOptions.xml"));
    saved.SaveOptions(file);

    TGantreliaOptions loaded;
    ASSERT_TRUE(loaded.LoadOptions(file));
    // Compared through Snapshot and not member by member, since check marks and the stored
    // multiplier may differ between two sets that mean the same.
    EXPECT_EQ(Snapshot(loaded), Snapshot(saved));
    // Check marks come back all set.
    for (const TOptsCheckList *list : {&loaded.clbSymbols, &loaded.clbPatterns, &loaded.clbBitmaps})
        for (const TOptsCheckItem &item : list->Items)
            EXPECT_TRUE(item.Checked) << item.Text.toStdString();
    // A regular file must load without a message. A request recorded here would mean that the
    // loader refused something, for example a target used twice.
    EXPECT_TRUE(home.ui.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(States, OptionsFileRoundTripTest,
                         ::testing::Values(RoundTripCase{"Full", [](TGantreliaOptions &) {}},
                                           RoundTripCase{"Defaults",
                                                         [](TGantreliaOptions &o) { o = TGantreliaOptions(); }},
                                           RoundTripCase{"SkipMapMultiplierOne",
                                                         [](TGantreliaOptions &o) {
                                                             o.ReplaceOpts = lroSkip;
                                                             o.FieldMap = ofmMap;
                                                             // MultiplyDepths stays true from FullOptions, but a
                                                             // factor of 1 loads back as false. Snapshot writes
                                                             // both as "multiply 0 by 1", so the case still
                                                             // compares equal.
                                                             o.DepthMultiplier = 1;
                                                             o.NewInclination = 180;
                                                         }},
                                           RoundTripCase{"CreateNewIgnoreNoneChosen",
                                                         [](TGantreliaOptions &o) {
                                                             o.ReplaceOpts = lroCreate;
                                                             o.FieldMap = ofmIgnore;
                                                             // DepthMultiplier keeps its 2.5 here, although it is
                                                             // switched off. The loaded options need not know
                                                             // that number, because Snapshot puts 1 for a
                                                             // multiplier that is off.
                                                             o.MultiplyDepths = false;
                                                             o.NewInclination = 0;
                                                             // The sheets stay in the list and just the choice
                                                             // goes to none. The file therefore has to keep the
                                                             // offered names apart from the chosen one, or the
                                                             // group would come back empty or with a sheet
                                                             // chosen.
                                                             o.cbOrientation.ItemIndex = 0;
                                                             o.cbStrat.ItemIndex = 0;
                                                         }},
                                           RoundTripCase{"UpdateStratOnlyTracksEverywhere",
                                                         [](TGantreliaOptions &o) {
                                                             o.ReplaceOpts = lroUpdate;
                                                             // A factor with four decimals checks that the number
                                                             // survives being written as text and read again.
                                                             o.DepthMultiplier = 0.3048;
                                                             // Lithology is on none while stratigraphy still
                                                             // holds "Lith B". The two share one element in the
                                                             // file, so this shows that one can be chosen without
                                                             // the other.
                                                             o.cbLith.ItemIndex = 0;
                                                             o.IDGrd.Rows = {{true, "Recovery", "Core Recovery"}};
                                                             o.ITGrd.Rows = {{false, "Notes", ""}};
                                                             o.PTGrd.Rows = {{true, "Remarks", "Remarks"}};
                                                             SetCheckList(o.clbBitmaps, {"Photos"});
                                                         }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OptionsFileTest, FileLayoutFollowsTheOptions)
{
    ScriptedHome home;
    QTemporaryDir dir;
    // FullOptions leaves the ID, PT and IT grids, the bitmaps and three of the choices empty. The
    // expected list below has no element for them, so it also fixes that empty parts are not
    // written.
    TGantreliaOptions options = FullOptions();
    const QString file = dir.filePath(QStringLiteral("o.xml"));
    options.SaveOptions(file);
    const XmlDoc doc = XmlDoc::fromFile(file);
    QStringList children;
    // Only the direct children are gathered, in document order. The comparison below fails on a
    // changed order as well as on an added or dropped element.
    for (const XmlElement child : doc.root().children())
        children << child.nameString();
    EXPECT_EQ(doc.root().nameString(), QStringLiteral("GantreliaOptions"));
    EXPECT_EQ(children, (QStringList{"DefaultSymbol", "DefaultPattern", "DuplicateBoreholeHandling", "DepthMultiplier",
                                     "Inclination", "OptionalFields", "PData", "TData", "lithology", "waterLevel",
                                     "orientation", "symbol", "fill"}));
    // The symbol is stored as number and colour with a slash between them, both decimal: 22 and
    // 0x00FF00 give "22/65280".
    EXPECT_EQ(doc.root().child("DefaultSymbol").childText("Symbol").toString(), QStringLiteral("22/65280"));
    EXPECT_EQ(doc.root().child("DuplicateBoreholeHandling").childText("Action").toString(), QStringLiteral("Replace"));
    EXPECT_EQ(doc.root().childText("DepthMultiplier").toString(), QStringLiteral("2.5"));
    EXPECT_EQ(doc.root().childText("Inclination").toString(), QStringLiteral("90"));
    // The enum value ofmComment is spelled "Comments" in the file. The words in the file are a
    // format of their own, so renaming an enum value must not change them.
    EXPECT_EQ(doc.root().child("OptionalFields").childText("Action").toString(), QStringLiteral("Comments"));
    const XmlElement item = doc.root().child("OptionalFields").child("item");
    EXPECT_EQ(item.childText("Include").toString(), QStringLiteral("True"));
    // Lithology and stratigraphy share one element: the two choices are attributes, and the sheets
    // they pick from are listed once as Name children.
    const XmlElement lithology = doc.root().child("lithology");
    EXPECT_EQ(lithology.attr("cbLith").toString(), QStringLiteral("Lith A"));
    EXPECT_EQ(lithology.attr("cbStrat").toString(), QStringLiteral("Lith B"));
    // Two sheets are offered, so there are two names. The none entry is not written; the loader
    // puts it in front again by itself.
    EXPECT_EQ(lithology.children("Name").count(), 2);
}

// ---------------------------------------------------------------------------
// Reading the options file
// ---------------------------------------------------------------------------

struct ReadCase {
    const char *name;
    // Just a pointer is kept, so the text must live as long as the tests run. String literals do,
    // and so does kBooleanForms, being a namespace constant; the data of a temporary QByteArray
    // would dangle.
    const char *xml;  // the root's children
    // Runs after a successful load into new options, so it sees default values wherever the case's
    // XML names nothing.
    std::function<void(const TGantreliaOptions &)> check;
};

class OptionsFileReadTest : public ::testing::TestWithParam<ReadCase> {
protected:
    ScriptedHome home;
    QTemporaryDir dir;
};

QString ItemXml(const char *include, const char *qd, const char *hx)
{
    // The arguments go in unescaped, so they must not contain markup characters such as "<" or
    // "&". The three-argument form of arg replaces all places in one pass, so a "%1" inside an
    // argument would stay as it is.
    return QStringLiteral("<item><Include>%1</Include><QdField>%2</QdField><HxField>%3</HxField></item>")
        .arg(QString::fromUtf8(include), QString::fromUtf8(qd), QString::fromUtf8(hx));
}

TEST_P(OptionsFileReadTest, ReadsTheElements)
{
    const QString file = dir.filePath(QStringLiteral("o.xml"));
    // The root element is added here, spelled exactly as the loader wants it; a case supplies just
    // the children.
    ASSERT_TRUE(WriteTestFile(file, QByteArray("<?xml version=\"1.0\"?><GantreliaOptions>") + GetParam().xml +
                                        QByteArray("</GantreliaOptions>")));
    TGantreliaOptions options;
    // An ASSERT, because the checks say nothing useful about options that were not loaded.
    ASSERT_TRUE(options.LoadOptions(file));
    GetParam().check(options);
}

// Five spellings of the flag, then an item with an empty QdField. Each row has its own letter, so
// the result shows which item a row came from.
const QByteArray kBooleanForms =
    (QStringLiteral("<PData>") + ItemXml("True", "A", "TA") + ItemXml("false", "B", "TB") + ItemXml("1", "C", "TC") +
     ItemXml("0", "D", "TD") + ItemXml("TRUE", "E", "TE") + ItemXml("True", "", "TF") + QStringLiteral("</PData>"))
        .toUtf8();

INSTANTIATE_TEST_SUITE_P(
    Inputs, OptionsFileReadTest,
    ::testing::Values(
        ReadCase{"BooleanForms", kBooleanForms.constData(),
                 [](const TGantreliaOptions &o) {
                     QStringList rows;
                     for (const TSelectorRow &row : o.PDGrd.Rows)
                         rows << QStringLiteral("%1%2%3").arg(row.Include ? "x" : "-", row.QdField, row.HxField);
                     // "True", "1" and "TRUE" include a row, "false" and "0" do not. The sixth
                     // item, with target "TF", leaves no row because it names no entity.
                     EXPECT_EQ(rows, (QStringList{"xATA", "-B", "xCTC", "-D", "xETE"}));
                     EXPECT_TRUE(o.PDGrd.PageVisible);
                 }},
        ReadCase{"MissingActions",
                 "<DuplicateBoreholeHandling/><OptionalFields><item><Include>True</Include><QdField>Driller</QdField>"
                 "<HxField>Contractor</HxField></item></OptionalFields>",
                 [](const TGantreliaOptions &o) {
                     // An element without an Action gives lroCreate and ofmIgnore. This is a
                     // different result from an Action with an unknown word, which the next case
                     // expects to give lroUpdate and ofmMap.
                     EXPECT_EQ(o.ReplaceOpts, lroCreate);
                     EXPECT_EQ(o.FieldMap, ofmIgnore);
                     // The items are read even though the Action beside them is absent. The ASSERT
                     // guards the index access that follows.
                     ASSERT_EQ(o.ETGrd.Rows.size(), 1u);
                     EXPECT_EQ(o.ETGrd.Rows[0].HxField, QStringLiteral("Contractor"));
                 }},
        ReadCase{"UnknownActions",
                 "<DuplicateBoreholeHandling><Action>Merge</Action></DuplicateBoreholeHandling>"
                 "<OptionalFields><Action>Elsewhere</Action></OptionalFields>",
                 [](const TGantreliaOptions &o) {
                     EXPECT_EQ(o.ReplaceOpts, lroUpdate);
                     EXPECT_EQ(o.FieldMap, ofmMap);
                 }},
        ReadCase{"MultiplierOne", "<DepthMultiplier>1</DepthMultiplier><Inclination>180</Inclination>",
                 [](const TGantreliaOptions &o) {
                     // A factor of 1 changes no depth, so the loader turns multiplying off instead
                     // of storing true with 1.
                     EXPECT_FALSE(o.MultiplyDepths);
                     EXPECT_EQ(o.DepthMultiplier, 1);
                     EXPECT_EQ(o.NewInclination, 180);
                 }},
        ReadCase{"MultiplierAndNamesInAnyCase",
                 "<depthmultiplier>0.3048</depthmultiplier><DEFAULTSYMBOL><symbol>9/255</symbol></DEFAULTSYMBOL>"
                 "<DefaultPattern/>",
                 [](const TGantreliaOptions &o) {
                     // Element names below the root match in any case: "depthmultiplier",
                     // "DEFAULTSYMBOL" and "symbol" are all found. The root itself is stricter,
                     // see AnotherRootChangesNothing.
                     EXPECT_TRUE(o.MultiplyDepths);
                     EXPECT_DOUBLE_EQ(o.DepthMultiplier, 0.3048);
                     EXPECT_EQ(o.fSymbol_Number, 9);
                     EXPECT_EQ(o.fSymbol_Color, TColor(255));
                     Pattern_Rec standard;
                     standard.SetToDefault();
                     // The DefaultPattern element is there but empty, and the result is the
                     // standard pattern of SetToDefault.
                     EXPECT_EQ(o.Pattern, standard);
                     EXPECT_EQ(o.NewInclination, 0);
                 }},
        ReadCase{"ChoicesAndStratigraphy",
                 "<lithology cbLith=\"lith b\" cbStrat=\"Lith A\"><Name>Lith A</Name><Name>Lith B</Name></lithology>"
                 "<orientation cbOrientation=\"Gone\"><Name>Survey</Name></orientation>",
                 [](const TGantreliaOptions &o) {
                     // The attribute says "lith b" and the sheet is "Lith B". The match ignores
                     // case, and Text answers with the spelling of the list.
                     EXPECT_EQ(o.cbLith.Text(), QStringLiteral("Lith B"));
                     EXPECT_EQ(o.cbStrat.Text(), QStringLiteral("Lith A"));
                     EXPECT_TRUE(o.cbStrat.GroupVisible);
                     EXPECT_EQ(o.cbOrientation.Text(), QStringLiteral("Survey"));  // unknown: the first sheet
                     // The XML has no waterLevel element, so that group is hidden. The visible
                     // flags follow from which elements the file has.
                     EXPECT_FALSE(o.cbAquifer.GroupVisible);
                     EXPECT_TRUE(o.SurveyPageVisible);
                     EXPECT_TRUE(o.LithPageVisible);
                     EXPECT_FALSE(o.PatternsPageVisible);
                     EXPECT_FALSE(o.PDGrd.PageVisible);
                 }},
        ReadCase{"ChoiceSavedOnNone", "<waterLevel><Name>Water Levels</Name></waterLevel>",
                 [](const TGantreliaOptions &o) {
                     EXPECT_EQ(o.cbAquifer.Items, (QStringList{"<none>", "Water Levels"}));
                     // No attribute means that none was chosen when the file was saved, so index 0
                     // stays. A name that is not in the list is another matter: that falls back to
                     // the first sheet, as the "Gone" of the case above does.
                     EXPECT_EQ(o.cbAquifer.ItemIndex, 0);
                     EXPECT_TRUE(o.cbAquifer.GroupVisible);
                 }},
        ReadCase{"StratigraphySameAsLithology",
                 "<lithology cbLith=\"Lith A\" cbStrat=\"Lith A\"><Name>Lith A</Name><Name>Lith B</Name></lithology>",
                 [](const TGantreliaOptions &o) {
                     EXPECT_EQ(o.cbLith.Text(), QStringLiteral("Lith A"));
                     // Both attributes name "Lith A". Lithology keeps it and stratigraphy goes to
                     // none, since one sheet may not serve both.
                     EXPECT_EQ(o.cbStrat.ItemIndex, 0);
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// Another root: a message, and the options stay as they were.
TEST(OptionsFileTest, AnotherRootChangesNothing)
{
    ScriptedHome home;
    // The answer has to be queued before the load, as the message comes up during LoadOptions.
    home.ui.reply(mrOk);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.xml"));
    // The root differs from the right one in letter case alone, and that is enough to be refused.
    // The Skip action inside would show up in the snapshot if the children were read before the
    // root was checked.
    ASSERT_TRUE(WriteTestFile(file, "<gantreliaoptions><DuplicateBoreholeHandling><Action>Skip</Action>"
                                    "</DuplicateBoreholeHandling></gantreliaoptions>"));
    TGantreliaOptions options = FullOptions();
    const QStringList before = Snapshot(options);
    EXPECT_FALSE(options.LoadOptions(file));
    EXPECT_EQ(Snapshot(options), before);
    ASSERT_EQ(home.ui.requests().size(), 1u);
    const auto &request = std::get<MessageRequest>(home.ui.requests()[0]);
    EXPECT_EQ(request.caption, QStringLiteral("Data Load Failure"));
    EXPECT_EQ(request.kind, MessageKind::Error);
    // The message names the file in full and the expected root, so the text is compared with the
    // path filled in.
    EXPECT_EQ(request.text,
              QStringLiteral("The file \"%1\" is not in the correct format (GantreliaOptions).").arg(file));
}

// A file without the Edit-Text element leaves that grid alone; a track grid
// without its element is emptied and its page hidden.
TEST(OptionsFileTest, MissingGridElements)
{
    ScriptedHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("o.xml"));
    ASSERT_TRUE(WriteTestFile(file, "<GantreliaOptions><Inclination>90</Inclination></GantreliaOptions>"));
    // Starting from filled options is what makes the test tell: with a new object, a grid left
    // alone and a grid emptied would look the same.
    TGantreliaOptions options = FullOptions();
    options.FieldMap = ofmComment;
    ASSERT_TRUE(options.LoadOptions(file));
    // The field policy sits in the same OptionalFields element as the Edit-Text rows, so without
    // that element it keeps its value too.
    EXPECT_EQ(options.FieldMap, ofmComment);
    ASSERT_EQ(options.ETGrd.Rows.size(), 2u);
    EXPECT_EQ(options.ETGrd.Rows[0].HxField, QStringLiteral("Contractor"));
    EXPECT_EQ(options.PDGrd.RowCount(), 2);
    // Emptying a track grid leaves a blank row behind and not an empty list. Code that walks the
    // rows must therefore skip those without a QdField, as Snapshot does.
    EXPECT_TRUE(options.PDGrd.Rows[0].QdField.isEmpty());
    EXPECT_FALSE(options.PDGrd.PageVisible);
    // FullOptions had sheets for lithology and stratigraphy, so these flags show that loading
    // hides groups the file does not name, and not just that they were never shown.
    EXPECT_FALSE(options.cbLith.GroupVisible);
    EXPECT_FALSE(options.StratVisible);
    EXPECT_FALSE(options.LithPageVisible);
}

TEST(OptionsFileTest, FileThatIsNoXmlRaises)
{
    ScriptedHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("broken.xml"));
    ASSERT_TRUE(WriteTestFile(file, "<GantreliaOptions><Inclination>"));
    TGantreliaOptions options;
    // Broken XML raises an exception, while well-formed XML with a wrong root gives a message and
    // false. A caller of LoadOptions has to be ready for both.
    EXPECT_THROW(options.LoadOptions(file), Exception);
}

// Two rows of a file naming one target: the second is left without it.
TEST(OptionsFileTest, DuplicateTargetInTheFileIsRefused)
{
    ScriptedHome home;
    home.ui.reply(mrOk);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("o.xml"));
    // The targets "Water" and "water" differ in case alone and still count as one target.
    ASSERT_TRUE(WriteTestFile(file, (QStringLiteral("<GantreliaOptions><PData>") + ItemXml("True", "A", "Water") +
                                     ItemXml("True", "B", "water") + QStringLiteral("</PData></GantreliaOptions>"))
                                        .toUtf8()));
    TGantreliaOptions options;
    ASSERT_TRUE(options.LoadOptions(file));
    ASSERT_EQ(options.PDGrd.Rows.size(), 2u);
    EXPECT_EQ(options.PDGrd.Rows[0].HxField, QStringLiteral("Water"));
    // The second row stays in the grid, so its entity is not lost, but it is excluded and has no
    // target. The load as a whole still answers true.
    EXPECT_FALSE(options.PDGrd.Rows[1].Include);
    EXPECT_TRUE(options.PDGrd.Rows[1].HxField.isEmpty());
    ASSERT_EQ(home.ui.messages().size(), 1);
    // The message names both entities, the one that holds the target and the one that was refused.
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("\"A\"")));
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("\"B\"")));
}

// ---------------------------------------------------------------------------
// Execute and the transfer dialog
// ---------------------------------------------------------------------------

class ExecuteTest : public ::testing::Test {
protected:
    // The database object needs the project folder, which is a member and so exists by the time
    // SetUp runs.
    void SetUp() override { base = std::make_unique<TDBBaseData>(project.Folder()); }

    // The list holds the targets offered for Edit-Text entries. The two special entries come
    // first, then "Driller", the one real field an entry can be mapped to at once.
    bool Execute() { return options.Execute(*module, *base, {AddFieldEntry, NoneEntry, QStringLiteral("Driller")}); }
    // Throws if the index is out of range or the request is of another kind, so a test with an
    // unexpected dialog fails here and does not read wrong data.
    MessageRequest Request(size_t index) const { return std::get<MessageRequest>(home.ui.requests().at(index)); }
    // Saves a template in the project folder that skips existing boreholes.
    QString SaveTemplate()
    {
        TGantreliaOptions other;
        // Skip and "Lith B" are both values that the module's own data does not lead to; that
        // gives lroUpdate and "Lith A". The tests tell by them which source the options came from.
        other.ReplaceOpts = lroSkip;
        SetChoice(other.cbLith, {"Lith B"}, "Lith B");
        // This is the name Execute falls back to when OptionsFilename is empty, so the template is
        // found without setting a path.
        const QString file = project.FilePath(QStringLiteral("GantreliaOptions.xml"));
        other.SaveOptions(file);
        return file;
    }

    // Members are destroyed in reverse order: options goes first, then the module and the database
    // object that Execute was given, and the project folder after the database object that works
    // in it.
    ScriptedHome home;
    TestProjectFolder project{TProjectAccess::Native};
    std::unique_ptr<TDBBaseData> base;
    std::unique_ptr<TQDDataModule> module = TransferModule();
    TGantreliaOptions options;
};

TEST_F(ExecuteTest, CancelAnswersFalseAndPreparesNothing)
{
    home.ui.reply(mrCancel);
    EXPECT_FALSE(Execute());
    // FirstTime still set is the sign that the options were not prepared, neither from the data
    // nor from a template.
    EXPECT_TRUE(options.FirstTime);
    ASSERT_EQ(home.ui.requests().size(), 1u);
    const MessageRequest request = Request(0);
    EXPECT_EQ(request.caption, QStringLiteral("Transfer to Gantrelia"));
    EXPECT_EQ(request.kind, MessageKind::Confirmation);
    EXPECT_TRUE(request.commandLinks);
    ASSERT_EQ(request.commands.size(), 2u);
    EXPECT_EQ(request.commands[0].id, 200);
    EXPECT_EQ(request.commands[0].note, QStringLiteral("Edit the transfer options dialog."));
    EXPECT_EQ(request.commands[1].id, 201);
    EXPECT_EQ(request.commands[1].caption, QStringLiteral("Backup"));
    EXPECT_TRUE(request.offers(mrOk));
    EXPECT_TRUE(request.offers(mrCancel));
    ASSERT_EQ(request.radios.size(), 2u);
    EXPECT_EQ(request.radios[1].caption, QStringLiteral("Base import on XML template file"));
    EXPECT_EQ(request.defaultRadio, 300);
    EXPECT_EQ(request.checkBoxText, QStringLiteral("Do not show this dialog next time."));
    EXPECT_FALSE(request.checkBoxChecked);
    EXPECT_FALSE(request.details.isEmpty());
    // The offered targets are in the grid even after Cancel, so Execute hands them over before it
    // acts on the answer.
    EXPECT_EQ(options.ETGrd.Items, (QStringList{"<add a new field>", "<none>", "Driller"}));
}

TEST_F(ExecuteTest, OptionsShowsTheWindowAndTheDialogComesBack)
{
    int shown = 0;
    // Takes the place of the real window. It counts the calls and prepares the options itself.
    options.ShowOptionsWindow = [this, &shown] {
        ++shown;
        options.PrepareOptions();
    };
    // First the options button, with the template radio and the check box set, then OK with -1 for
    // the radio. UseTemplate is still true at the end, so -1 leaves the earlier choice as it was.
    home.ui.reply(MessageAnswer{kTransferOptionsButton, kTransferRadioTemplate, true})
        .reply(MessageAnswer{mrOk, -1, true});
    EXPECT_TRUE(Execute());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(home.ui.requests().size(), 2u);
    // The answers of the first showing hold for the second and afterwards.
    EXPECT_EQ(Request(1).defaultRadio, kTransferRadioTemplate);
    EXPECT_TRUE(Request(1).checkBoxChecked);
    EXPECT_TRUE(options.UseTemplate);
    EXPECT_FALSE(options.ShowDialog);
}

TEST_F(ExecuteTest, OkPreparesTheOptionsFromTheData)
{
    home.ui.reply(MessageAnswer{mrOk, kTransferRadioData, false});
    // Set against the answer: the radio for the data must win over the flag the dialog started
    // with.
    options.UseTemplate = true;
    EXPECT_TRUE(Execute());
    EXPECT_FALSE(options.UseTemplate);
    EXPECT_TRUE(options.ShowDialog);
    EXPECT_FALSE(options.FirstTime);
    EXPECT_EQ(options.cbLith.Text(), QStringLiteral("Lith A"));
    // The Edit-Text entry that the database offers is mapped at once.
    ASSERT_EQ(options.ETGrd.Rows.size(), 2u);
    EXPECT_TRUE(options.ETGrd.Rows[0].Include);
    // The entry has the same name as an offered target, so its row is included without the user
    // doing anything. The second row finds no match and stays excluded.
    EXPECT_EQ(options.ETGrd.Rows[0].HxField, QStringLiteral("Driller"));
    EXPECT_FALSE(options.ETGrd.Rows[1].Include);
    // OptionsFilename was empty before, so Execute fills in the default path in the project
    // folder.
    EXPECT_EQ(options.OptionsFilename, base->Folder() + QStringLiteral("/GantreliaOptions.xml"));
}

TEST_F(ExecuteTest, BackupMakesAnArchiveAndTheDialogComesBack)
{
    // The backup's description dialog and its closing notice are answered OK.
    home.ui.reply(kTransferBackupButton).reply(mrOk).reply(mrOk).reply(mrCancel);
    EXPECT_FALSE(Execute());
    // The four requests in order are the transfer dialog, the description dialog, the closing
    // notice and the transfer dialog again, which is then cancelled.
    ASSERT_EQ(home.ui.requests().size(), 4u);
    EXPECT_TRUE(std::holds_alternative<PropertyDialogRequest>(home.ui.requests()[1]));
    EXPECT_TRUE(Request(2).text.contains(QStringLiteral("A backup was saved as")));
    EXPECT_EQ(Request(3).caption, QStringLiteral("Transfer to Gantrelia"));
    EXPECT_EQ(QDir(project.FilePath(QStringLiteral("Backup"))).entryList({"*.zip"}, QDir::Files).size(), 1);
}

// Without the dialog: True at once, the options from the template when it is
// asked for and exists, from the data otherwise.
TEST_F(ExecuteTest, WithoutTheDialogTheOptionsComeFromTemplateOrData)
{
    struct Case {
        const char *name;
        bool useTemplate;
        bool templateExists;
        TLocReplaceOpts replace;
        const char *lith;
    };
    // The middle case asks for a template that does not exist and must fall back to the data. The
    // last has a template on disk that must be ignored because it was not asked for.
    for (const Case c :
         {Case{"Template", true, true, lroSkip, "Lith B"}, Case{"NoTemplateFile", true, false, lroUpdate, "Lith A"},
          Case{"Data", false, true, lroUpdate, "Lith A"}}) {
        SCOPED_TRACE(c.name);
        // The project folder is shared by all three cases, so the template written for the first
        // would otherwise still be there for the second.
        QFile::remove(project.FilePath(QStringLiteral("GantreliaOptions.xml")));
        if (c.templateExists)
            SaveTemplate();
        // New options for each case: FirstTime is set again, and the fallback path and choices of
        // the case before are gone.
        options = TGantreliaOptions();
        options.ShowDialog = false;
        options.UseTemplate = c.useTemplate;
        EXPECT_TRUE(Execute());
        EXPECT_FALSE(options.FirstTime);
        EXPECT_EQ(options.ReplaceOpts, c.replace);
        EXPECT_EQ(options.cbLith.Text(), QString::fromUtf8(c.lith));
    }
    // With ShowDialog off, even a template that cannot be found must not bring up a message.
    EXPECT_TRUE(home.ui.requests().empty());
}

// The template check box acts only once a module is attached.
TEST_F(ExecuteTest, UseTemplateChangedLoadsTemplateOrData)
{
    SaveTemplate();
    // With no module attached just the flag is stored. The template is on disk already, so
    // ReplaceOpts would turn to lroSkip if it were loaded.
    options.UseTemplateChanged(true);
    EXPECT_TRUE(options.UseTemplate);
    EXPECT_EQ(options.ReplaceOpts, lroUpdate);  // nothing attached yet

    // The call above left the flag on. It has to be off, or Execute would load the template and
    // the change tested below would not show.
    options.UseTemplate = false;
    options.ShowDialog = false;
    ASSERT_TRUE(Execute());
    EXPECT_EQ(options.cbLith.Text(), QStringLiteral("Lith A"));
    options.UseTemplateChanged(true);
    EXPECT_EQ(options.ReplaceOpts, lroSkip);
    EXPECT_EQ(options.cbLith.Text(), QStringLiteral("Lith B"));
    // Switching off prepares the options from the data again, so the choice returns to "Lith A"
    // and does not keep the template's sheet.
    options.UseTemplateChanged(false);
    EXPECT_EQ(options.cbLith.Text(), QStringLiteral("Lith A"));
}

// ---------------------------------------------------------------------------
// Added fields and tracks, Location columns
// ---------------------------------------------------------------------------

QStringList FieldNames(const std::vector<TLcFieldQd> &fields)
{
    QStringList names;
    for (const TLcFieldQd &field : fields) {
        names << field.FieldName + u'|' + field.Caption;
        // The checks sit in the helper, so every list passed through it is also tested for its
        // type and size: added fields and tracks are texts of size 80.
        EXPECT_EQ(field.DataType, lfString);
        EXPECT_EQ(field.Size, 80);
    }
    return names;
}

TEST(AddTargetTest, LocationFieldsAreCleanedAndRefusedTwice)
{
    ScriptedHome home;
    TGantreliaOptions options;
    options.ETGrd.Items = {AddFieldEntry, NoneEntry, QStringLiteral("Contractor")};
    // "Permit No" and "Permit-No" are different entities, but cleaning turns both into "PermitNo".
    // The third row is there for that clash.
    options.ETGrd.Rows = {{false, "Permit No", ""}, {false, "Contractor", ""}, {false, "Permit-No", ""}};
    const TGetFieldEvent add = options.AddFieldHandler(options.ETGrd);
    // Choosing the add entry makes the grid ask the handler for a name, which is derived from the
    // row's entity. The answer of SetRow tells whether the row got a target.
    EXPECT_TRUE(options.ETGrd.SetRow(AddFieldEntry, 0, true, add));
    EXPECT_EQ(options.ETGrd.Rows[0].HxField, QStringLiteral("PermitNo"));
    EXPECT_TRUE(options.ETGrd.Rows[0].Include);
    // The new name joins the offered list, so other rows can see it.
    EXPECT_EQ(options.ETGrd.Items.last(), QStringLiteral("PermitNo"));
    // A name the list offers, and a name added before, are refused.
    EXPECT_FALSE(options.ETGrd.SetRow(AddFieldEntry, 1, true, add));
    EXPECT_FALSE(options.ETGrd.SetRow(AddFieldEntry, 2, true, add));
    EXPECT_FALSE(options.ETGrd.Rows[2].Include);
    // The offered "Contractor" is in the list with an empty caption, although its row was refused.
    // The added field carries the entity's original spelling as its caption, next to the cleaned
    // name.
    EXPECT_EQ(FieldNames(options.LocFields), (QStringList{"Contractor|", "PermitNo|Permit No"}));
    EXPECT_TRUE(home.ui.requests().empty());
}

TEST(AddTargetTest, NewTracksAreOneListForEveryTrackGrid)
{
    ScriptedHome home;
    TGantreliaOptions options;
    options.PDGrd.Items = {AddTrackEntry, NoneEntry, QStringLiteral("Gamma")};
    options.IDGrd.Items = {AddTrackEntry, NoneEntry, QStringLiteral("Recovery")};
    options.PDGrd.Rows = {{false, "My Track", ""}};
    // "my track" clashes with the track added in the other grid, and "Gamma" is offered in the
    // other grid alone. Both refusals show that the names are checked across grids.
    options.IDGrd.Rows = {{false, "my track", ""}, {false, "Gamma", ""}};
    EXPECT_TRUE(options.PDGrd.SetRow(AddTrackEntry, 0, true, options.AddFieldHandler(options.PDGrd)));
    EXPECT_EQ(options.PDGrd.Rows[0].HxField, QStringLiteral("My Track"));  // kept as typed
    EXPECT_FALSE(options.IDGrd.SetRow(AddTrackEntry, 0, true, options.AddFieldHandler(options.IDGrd)));
    EXPECT_FALSE(options.IDGrd.SetRow(AddTrackEntry, 1, true, options.AddFieldHandler(options.IDGrd)));
    // One list serves both grids. It holds the "Gamma" of the point grid, where the first track
    // was added, and the new track, but not the "Recovery" that just the interval grid offers.
    EXPECT_EQ(FieldNames(options.NewTracks), (QStringList{"Gamma|", "My Track|My Track"}));
    EXPECT_TRUE(options.LocFields.empty());
}

TEST(AddTargetTest, ClearUnusedLocFieldsKeepsIncludedAndUnnamedFields)
{
    TGantreliaOptions options;
    for (const char *name : {"Kept", "Excluded", "Unnamed"})
        options.LocFields.push_back({QString::fromUtf8(name), QString(), lfString, 80});
    // A field is dropped when a row names it and that row is excluded. "kept" matches "Kept" in
    // any case, and "Unnamed" stays because no row mentions it.
    options.ETGrd.Rows = {{true, "A", "kept"}, {false, "B", "Excluded"}};
    options.ClearUnusedLocFields();
    EXPECT_EQ(FieldNames(options.LocFields), (QStringList{"Kept|", "Unnamed|"}));
}

TEST(AddTargetTest, CheckIncludeFieldAsksTheGridOfTheKind)
{
    TGantreliaOptions options;
    const std::vector<std::pair<TQDData, TFieldSelectorModel *>> grids = {
        {qdText, &options.ETGrd},       {qdPoint, &options.PDGrd},        {qdInterval, &options.IDGrd},
        {qdTmInterval, &options.TDGrd}, {qdIntervalText, &options.ITGrd}, {qdPointText, &options.PTGrd}};
    // The target contains the number of the kind, so an answer taken from the wrong grid shows at
    // once.
    for (const auto &[kind, grid] : grids)
        grid->Rows = {{true, "Entity", QStringLiteral("Target %1").arg(int(kind))}, {false, "Off", ""}};
    for (const auto &[kind, grid] : grids) {
        QString target;
        // The entity is asked for in lower case while the rows have "Entity", so the lookup must
        // ignore case.
        EXPECT_TRUE(options.CheckIncludeField(kind, QStringLiteral("entity"), target));
        EXPECT_EQ(target, QStringLiteral("Target %1").arg(int(kind)));
        EXPECT_FALSE(options.CheckIncludeField(kind, QStringLiteral("Off"), target));
    }
    QString target;
    // Lithology has no field grid. The answer is then always yes with the entity's own name, even
    // for "Off", which every grid excludes.
    EXPECT_TRUE(options.CheckIncludeField(qdLithology, QStringLiteral("Off"), target));
    EXPECT_EQ(target, QStringLiteral("Off"));
}

TEST(AddTargetTest, OneSheetNeverServesLithologyAndStratigraphy)
{
    TGantreliaOptions options;
    SetChoice(options.cbLith, {"Lith A", "Lith B"}, "Lith B");
    SetChoice(options.cbStrat, {"Lith A", "Lith B"}, "Lith B");
    // The choice that was just changed keeps its sheet and the other one gives way. Here both are
    // on "Lith B", so stratigraphy goes to none.
    options.LithChanged();
    EXPECT_EQ(options.cbStrat.ItemIndex, 0);
    options.cbStrat.SetText(QStringLiteral("Lith A"));
    options.cbLith.SetText(QStringLiteral("Lith B"));
    // With "Lith B" and "Lith A" there is no clash, and the handler must leave lithology alone.
    options.StratChanged();
    EXPECT_EQ(options.cbLith.Text(), QStringLiteral("Lith B"));
    options.cbStrat.SetText(QStringLiteral("Lith B"));
    // The same clash as at the start, but now stratigraphy is the one that changed, so lithology
    // goes to none.
    options.StratChanged();
    EXPECT_EQ(options.cbLith.ItemIndex, 0);
    EXPECT_EQ(options.cbStrat.Text(), QStringLiteral("Lith B"));
}

class AddFieldsToDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = std::make_unique<TDBBaseData>(project.Folder());
        // Execute is not called in these tests, so the database is attached by hand. The pointer
        // does not own it; base does.
        options.DB = base.get();
    }
    void Add(const char *name, const char *caption)
    {
        options.LocFields.push_back({QString::fromUtf8(name), QString::fromUtf8(caption), lfString, 80});
    }
    bool HasColumn(const QString &name)
    {
        // Columns may have been added, or rolled back, since the metadata was last read. Without
        // the refresh the answer could come from the old list.
        base->Conn->RefreshMetadata();
        for (const TDbColumnInfo &column : base->Conn->Columns(QStringLiteral("Location")))
            if (SameText(column.Name, name))
                return true;
        return false;
    }

    ScriptedHome home;
    TestProjectFolder project{TProjectAccess::Native};
    std::unique_ptr<TDBBaseData> base;
    TGantreliaOptions options;
};

TEST_F(AddFieldsToDBTest, AddsTheMissingColumnsAndTheirDisplayNames)
{
    Add("Contractor", "Driller contractor");
    Add("Easting", "");           // exists already
    Add("Latitude", "Latitude");  // mapped to a column of its own name
    // The entries have the form "name=column". "Latitude" is already mapped to "Lat_Column", so
    // that column is the one to be created, and no column called "Latitude".
    QStringList flds = {QStringLiteral("Latitude=Lat_Column")};
    EXPECT_TRUE(options.AddFieldsToDB(QStringLiteral("Location"), flds));
    EXPECT_TRUE(HasColumn(QStringLiteral("Contractor")));
    EXPECT_TRUE(HasColumn(QStringLiteral("Lat_Column")));
    EXPECT_FALSE(HasColumn(QStringLiteral("Latitude")));
    // The mapped field gets no second entry. The others are appended as caption and column:
    // "Contractor" with its caption, and "Easting", which has none, with nothing before the equals
    // sign even though its column existed.
    EXPECT_EQ(flds, (QStringList{"Latitude=Lat_Column", "Driller contractor=Contractor", "=Easting"}));
    // Nothing missing any more.
    EXPECT_FALSE(options.AddFieldsToDB(QStringLiteral("Location"), flds));
}

TEST_F(AddFieldsToDBTest, NothingToAddAnswersFalse)
{
    QStringList flds;
    EXPECT_FALSE(options.AddFieldsToDB(QStringLiteral("Location"), flds));
    // Leaving early must not leave a transaction open on the shared connection.
    EXPECT_FALSE(base->Conn->InTransaction());
    // An unknown table raises even with no fields to add, so the table is looked at before the
    // list of fields is found to be empty.
    EXPECT_THROW(options.AddFieldsToDB(QStringLiteral("NoSuchTable"), flds), Exception);
}

// A failing statement is reported and rolled back: no column of the batch stays.
TEST_F(AddFieldsToDBTest, FailureIsReportedAndRolledBack)
{
    // Replaces the program-wide reporter for this test, writing to a log in the project folder
    // that can be read afterwards.
    auto &reporter = SetErrorObj(std::make_unique<TErrorObj>(QString(), project.FilePath(QStringLiteral("e.log"))));
    // Without this the reported error could bring up a dialog in the middle of the test.
    reporter.SetSuppressDlg(true);
    reporter.SetMode(elmFile);
    // The good column has to come first: it is added before the second statement fails, so its
    // absence afterwards proves the rollback.
    Add("Good_One", "");
    // A control character makes the statement fail. The hex escape ends before the "N", which is
    // no hex digit, so the name holds the single character 0x01 there.
    Add("Bad\x01Name", "");
    QStringList flds;
    EXPECT_FALSE(options.AddFieldsToDB(QStringLiteral("Location"), flds));
    EXPECT_FALSE(HasColumn(QStringLiteral("Good_One")));
    // Read before the reporter is freed on the next line, since the count belongs to it.
    EXPECT_EQ(ErrorObj().ErrorCount, 1);
    FreeErrorObj();
    QFile log(project.FilePath(QStringLiteral("e.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Error Adding Fields to 'Location'")));
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

TEST(GantreliaSettingsTest, DefaultsAndRoundTrip)
{
    ScriptedHome home;
    TUSIniFile ini(home.filePath(QStringLiteral("settings.ini")));
    TGantreliaOptions options;
    // All three values are set to the opposite of their defaults. Reading a settings file that has
    // no entries must then put them back, and not just leave them.
    options.ShowDialog = false;
    options.UseTemplate = true;
    options.OptionsFilename = QStringLiteral("x");
    options.ReadSettings(ini);
    EXPECT_TRUE(options.ShowDialog);
    EXPECT_FALSE(options.UseTemplate);
    EXPECT_TRUE(options.OptionsFilename.isEmpty());

    options.ShowDialog = false;
    options.UseTemplate = true;
    options.OptionsFilename = QStringLiteral("/p/GantreliaOptions.xml");
    options.WriteSettings(ini);
    // Read straight from the file object, so the section and key names are fixed too and not just
    // the round trip through the same class.
    EXPECT_EQ(ini.ReadString(QStringLiteral("GANTRELIA"), QStringLiteral("OptionsFilename"), QString()),
              QStringLiteral("/p/GantreliaOptions.xml"));
    TGantreliaOptions again;
    again.ReadSettings(ini);
    EXPECT_FALSE(again.ShowDialog);
    EXPECT_TRUE(again.UseTemplate);
    EXPECT_EQ(again.OptionsFilename, options.OptionsFilename);
}

// ---------------------------------------------------------------------------
// A whole write with the options of a template
// ---------------------------------------------------------------------------

TEST(GantreliaOptionsWriteTest, TransferFollowsTheTemplate)
{
    ScriptedHome home;
    TestProjectFolder project(TProjectAccess::Native);
    TKeywordPatterns keywords;
    UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), keywords);

    // The template: "Moisture" to the track "Moist", "Density" left out, the
    // second lithology sheet, depths doubled, edit texts into the comments.
    TGantreliaOptions chosen;
    // The target is "Moist" and not the sheet's own name, so the name read back shows that the
    // mapping was applied.
    chosen.PDGrd.Rows = {{true, "Moisture", "Moist"}, {false, "Density", ""}};
    SetChoice(chosen.cbLith, {"Lith A", "Lith B"}, "Lith B");
    SetChoice(chosen.cbOrientation, {"Survey 1"}, "Survey 1");
    chosen.MultiplyDepths = true;
    chosen.DepthMultiplier = 2;
    chosen.FieldMap = ofmComment;
    // Not the default file name, so the template is found just through the OptionsFilename that
    // the factory sets.
    const QString templateFile = project.FilePath(QStringLiteral("MyOptions.xml"));
    chosen.SaveOptions(templateFile);

    // DB_Write makes its options itself, so the test reaches them through the factory. The path is
    // captured by value, and the dialog is off because nobody is there to answer it.
    SetTransferOptionsFactory([templateFile] {
        auto options = std::make_unique<TGantreliaOptions>();
        options->ShowDialog = false;
        options->UseTemplate = true;
        options->OptionsFilename = templateFile;
        return std::unique_ptr<TTransferOptions>(std::move(options));
    });
    // The last number of each sheet is its first depth. All five differ, so a depth read back
    // tells which sheet it came from.
    auto module = TransferModule({{qdPoint, "Moisture", 1},
                                  {qdPoint, "Density", 2},
                                  {qdLithology, "Lith A", 3},
                                  {qdLithology, "Lith B", 4},
                                  {qdOrientation, "Survey 1", 5}});
    TLoaderSettings settings;
    // The same settings serve the write and the read, so both work on "Bore-1" in the same folder.
    settings.FileFldr = project.Folder();
    settings.BhName = QStringLiteral("Bore-1");
    TDBLoader writer;
    const bool written = writer.DB_Write(settings, *module);
    // Must come before the ASSERT, which leaves the function when it fails. The factory would then
    // stay set for the tests that follow.
    SetTransferOptionsFactory(nullptr);
    ASSERT_TRUE(written);

    TDBLoader reader;
    std::unique_ptr<TQDDataModule> read;
    ASSERT_TRUE(reader.DB_Read(settings, read));
    QStringList sheets;
    for (int i = 0; i < read->Count(); ++i) {
        const TBaseDataList &sheet = *read->Items(i);
        // Edit texts have no depth and are checked further down. Empty sheets are left out, so the
        // list holds just what was really stored.
        if (sheet.TableType() != qdText && sheet.Count() > 0)
            sheets << QStringLiteral("%1:%2@%3")
                          .arg(DataTypeName(sheet.TableType()), sheet.TableName)
                          .arg(FirstDepth(sheet));
    }
    // Sorted so that the test does not depend on the order in which the reader delivers the
    // sheets.
    sheets.sort();
    // Depths are doubled: Moisture from 1 to 2, the second lithology sheet from 4 to 8, the survey
    // from 5 to 10. A lithology at 6 would mean "Lith A" was taken. "Density" is absent because
    // its row was excluded.
    EXPECT_EQ(sheets, (QStringList{"Lithology:Lithology@8", "Orientation:Orientation@10", "Point Data:Moist@2"}));
    EXPECT_DOUBLE_EQ(read->BaseDepth, 40);
    // The edit texts went into the comments, as the template says, not into
    // the Location column of their name; read, they are entries again.
    EXPECT_TRUE(TProjectDbSchema::Scalar(project.DbFile(), QStringLiteral("SELECT Comments FROM Location"))
                    .toString()
                    .contains(QStringLiteral("Acme")));
    EXPECT_TRUE(TProjectDbSchema::Scalar(project.DbFile(), QStringLiteral("SELECT Driller FROM Location")).isNull());
    const auto entries = read->FindDataLists(TQDDataSet{qdText});
    // The next check takes the first list, and front() on an empty container is undefined, so an
    // empty result has to stop the test here.
    ASSERT_FALSE(entries.empty());
    // The cast is unchecked. It relies on the search above having asked for qdText lists alone.
    EXPECT_EQ(static_cast<const TEditList *>(entries.front())->FindText(QStringLiteral("Driller")),
              QStringLiteral("Acme"));
    // On failure the questions that were asked are printed, so one can see which dialog came up.
    EXPECT_TRUE(home.ui.requests().empty()) << home.ui.asked().join(u'\n').toStdString();
}

}  // namespace
