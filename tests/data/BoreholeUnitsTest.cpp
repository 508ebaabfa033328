/*
 * Checks how a depth unit and the unit and description of data columns are kept as ordinary text
 * entries of a module. The tests put entries in directly through addEntry or through the setters,
 * then read them back through the lookups or by walking the text list itself. Group and field name
 * together identify an entry, and both are matched without regard to case. The last test takes the
 * same entries through a saved file and back.
 */
#include "data/BoreholeUnits.h"

#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Puts one entry into a text list without going through the unit setters, so a test can choose a
// group, spelling or text the setters would not write.
void addEntry(TQDDataModule &module, const QString &group, const QString &name, const QString &text)
{
    TBaseDataList *texts = module.AddNewList(QString(), QString(), qdText);
    // The last argument is the list's count before this entry joins it, so an entry put into an
    // empty list gets order 0.
    texts->AddData(std::make_unique<TEditData>(group, name, text, texts->Count()));
}

// Each case pairs one entry with the unit it must give. Case and outer blanks do not matter, so "
// FT " under "DEPTH UNIT" is feet, but the whole text has to be the unit: "5M" gives tuUnknown
// although it ends in a metre sign.
TEST(BoreholeUnitsTest, TheDepthUnitIsReadFromItsOwnEntryOnlyNeverFromOtherText)
{
    struct Case {
        const char *group, *name, *text;
        TUnits unit;
    } cases[] = {
        {"Borehole", "Depth Unit", "m", tuMeters},
        {"borehole", "DEPTH UNIT", " FT ", tuFeet},
        {"Borehole", "Depth Unit", "metres", tuMeters},
        {"Borehole", "Depth Unit", "feet", tuFeet},
        // Free text that merely mentions a unit names none.
        {"Borehole", "Depth Unit", "5M", tuUnknown},
        {"Borehole", "Depth Unit", "m below ground", tuUnknown},
        {"Well Information", "Total Depth", "30.5 m", tuUnknown},
        {"Well Information", "LOC", "12-34-12-34W5M", tuUnknown},
        // The entry belongs to its group.
        {"Well Information", "Depth Unit", "m", tuUnknown},
    };
    for (const Case &c : cases) {
        // A new module for each case keeps an entry of an earlier case from answering for a later
        // one.
        TQDDataModule module;
        addEntry(module, QString::fromUtf8(c.group), QString::fromUtf8(c.name), QString::fromUtf8(c.text));
        EXPECT_EQ(ModuleDepthUnit(module), c.unit) << c.name << " = " << c.text;
    }
    // A module to which nothing was added has no entry to read and must answer unknown too.
    EXPECT_EQ(ModuleDepthUnit(TQDDataModule()), tuUnknown);
}

// Follows the entry count through the setters: the COMP entry, one depth unit, two entries for GR
// and one for RHOB, whose empty description writes none, make 5.
TEST(BoreholeUnitsTest, SettingTheUnitsWritesReplacesAndRemovesTheirEntries)
{
    TQDDataModule module;
    addEntry(module, QStringLiteral("Well Information"), QStringLiteral("COMP"), QStringLiteral("Harrow"));
    SetModuleDepthUnit(module, tuFeet);
    // The second call has to overwrite the feet entry, not add another, or the count and the
    // indexes checked below would shift.
    SetModuleDepthUnit(module, tuMeters);
    SetModuleColumnInfo(module, QStringLiteral("GR"), {QStringLiteral("GAPI"), QStringLiteral("Gamma Ray")});
    SetModuleColumnInfo(module, QStringLiteral("RHOB"), {QStringLiteral("G/C3"), QString()});
    // front() needs at least one text list, which addEntry has seen to. The pointer is used again
    // after the removals below, so the setters must edit this list in place.
    const auto *texts = static_cast<const TEditList *>(module.FindDataLists(TQDDataSet{qdText}).front());
    // An assertion that ends the test, because the lines below index entries up to 3.
    ASSERT_EQ(texts->Count(), 5);
    EXPECT_EQ(texts->GetData(1)->Group, kDepthUnitGroup);
    EXPECT_EQ(texts->GetData(1)->Text, "m");
    EXPECT_EQ(texts->GetData(2)->FieldName, "GR Unit");
    EXPECT_EQ(texts->GetData(3)->FieldName, "GR Description");
    // The entry stands at index 3 of the list but has order 1, since the order counts within its
    // own group, where "GR Unit" comes first.
    EXPECT_EQ(texts->GetData(3)->Order, 1);
    EXPECT_EQ(ModuleColumnInfo(module, QStringLiteral("gr")), (TColumnInfo{"GAPI", "Gamma Ray"}));
    EXPECT_EQ(ModuleColumnInfo(module, QStringLiteral("RHOB")), (TColumnInfo{"G/C3", ""}));
    // A column without entries gives an empty info, not an error.
    EXPECT_EQ(ModuleColumnInfo(module, QStringLiteral("NPHI")), TColumnInfo{});

    SetModuleDepthUnit(module, tuUnknown);
    SetModuleColumnInfo(module, QStringLiteral("GR"), {});
    EXPECT_EQ(ModuleDepthUnit(module), tuUnknown);
    // The depth unit and both GR entries are gone, 5 - 3 = 2, which leaves COMP and the RHOB unit.
    EXPECT_EQ(texts->Count(), 2);
}

// Writing the entries of many columns at once leaves the same entries as
// writing them one column at a time, and the table of all columns finds what
// the single lookup finds: the one-pass forms are only faster.
TEST(BoreholeUnitsTest, ManyColumnsAtOnceGiveWhatOneAtATimeGives)
{
    // Builds the same starting module anew at each call, so that both ways of writing begin from
    // equal entries.
    auto startingWith = [] {
        auto module = std::make_unique<TQDDataModule>();
        addEntry(*module, QStringLiteral("Well Information"), QStringLiteral("COMP"), QStringLiteral("Harrow"));
        SetModuleColumnInfo(*module, QStringLiteral("GR"), {QStringLiteral("GAPI"), QStringLiteral("Gamma Ray")});
        SetModuleColumnInfo(*module, QStringLiteral("RHOB"), {QStringLiteral("G/C3"), QStringLiteral("Density")});
        addEntry(*module, QStringLiteral("curve information"), QStringLiteral("nphi unit"), QStringLiteral("V/V"));
        return module;
    };
    // Order matters here, as later changes to a column win: DT is written as US/F and then as
    // US/M, and RHOB is removed before it returns with K/M3 and no description.
    const std::vector<std::pair<QString, TColumnInfo>> changes = {
        {QStringLiteral("gr"), {QStringLiteral("API"), QString()}},                    // one replaced, one removed
        {QStringLiteral("RHOB"), {}},                                                  // both removed
        {QStringLiteral("NPHI"), {QStringLiteral("PU"), QStringLiteral("Porosity")}},  // differently cased entry
        {QStringLiteral("DT"), {QStringLiteral("US/F"), QStringLiteral("Sonic")}},     // new
        {QStringLiteral(" CALI "), {QStringLiteral(" IN "), QString()}},
        {QStringLiteral("dt"), {QStringLiteral("US/M"), QStringLiteral("Sonic")}},  // the new one again
        {QStringLiteral("RHOB"), {QStringLiteral("K/M3"), QString()}},              // back after its removal
    };
    const auto oneByOne = startingWith();
    for (const auto &[column, info] : changes)
        SetModuleColumnInfo(*oneByOne, column, info);
    const auto atOnce = startingWith();
    SetModuleColumnInfos(*atOnce, changes);

    // Flattens the first text list to sorted lines of group, name and text. Sorting leaves the
    // place in the list out of the comparison, and Order is not dumped, so the two ways may differ
    // in both.
    auto entries = [](const TQDDataModule &module) {
        QStringList lines;
        const auto *texts = static_cast<const TEditList *>(module.FindDataLists(TQDDataSet{qdText}).front());
        for (int i = 0; i < texts->Count(); ++i) {
            const TEditData *entry = texts->GetData(i);
            lines << QStringLiteral("%1|%2|%3").arg(entry->Group, entry->FieldName, entry->Text);
        }
        lines.sort();
        return lines;
    };
    EXPECT_EQ(entries(*atOnce), entries(*oneByOne));
    const TColumnInfoTable table(*atOnce);
    // Takes in other case, an outer blank, a column without entries and an empty name, for which
    // the table and the single lookup must agree as well.
    for (const char *column : {"GR", "gr", "RHOB", "NPHI", "DT", "CALI", " cali", "SP", ""})
        EXPECT_EQ(table.Find(QString::fromLatin1(column)), ModuleColumnInfo(*atOnce, QString::fromLatin1(column)))
            << column;
    EXPECT_EQ(table.Find(QStringLiteral("dt")), (TColumnInfo{"US/M", "Sonic"}));
}

// Saves and loads twice over the same path: first a module with units, then one whose "30 m" is
// merely a total depth and must not turn into a unit.
TEST(BoreholeUnitsTest, TheUnitsSurviveTheDataFileAndAFileWithoutThemReadsAsUnknown)
{
    TestHome home;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("units.ldat8"));
    TQDDataModule module;
    SetModuleDepthUnit(module, tuFeet);
    // The colon in the description checks that the text comes back whole and is not cut at a
    // separator.
    SetModuleColumnInfo(module, QStringLiteral("GR"), {QStringLiteral("GAPI"), QStringLiteral("Gamma Ray: total")});
    SaveDataFile(path, &module);

    // Plain borehole-information entries: the format holds nothing new.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("<entity>Depth Unit</entity>")) << bytes.constData();
    file.close();

    std::unique_ptr<TQDDataModule> loaded;
    ASSERT_TRUE(LoadDataFile(path, loaded));
    EXPECT_EQ(ModuleDepthUnit(*loaded), tuFeet);
    EXPECT_EQ(ModuleColumnInfo(*loaded, QStringLiteral("GR")), (TColumnInfo{"GAPI", "Gamma Ray: total"}));

    TQDDataModule plain;
    addEntry(plain, QStringLiteral("Well Information"), QStringLiteral("Total Depth"), QStringLiteral("30 m"));
    SaveDataFile(path, &plain);
    // Loads into the pointer that still holds the first module, so a unit left over from that one
    // would show up in the next check.
    ASSERT_TRUE(LoadDataFile(path, loaded));
    EXPECT_EQ(ModuleDepthUnit(*loaded), tuUnknown);
}

}  // namespace
