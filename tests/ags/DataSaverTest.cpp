/*
 * Checks the converters that turn one imported row, a list of "name=value" texts, into one item at
 * the end of a typed data list. A test takes a converter for a kind from CreateSaveConverter,
 * hands WriteData a row, a list and a number format, and then reads the members of the new item.
 * The keyword table and the error reporter are reached through global setters, so both have to be
 * in place before a row is converted and let go before the fixture ends. Larger groups of inputs
 * stand in tables of cases that one loop runs through, with a trace naming the case that failed.
 */
#include "ags/DataSaver.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "resources/Key99.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

namespace {

// A module to hold the lists, the import's keyword table, and a reporter
// that logs to a file the test reads back.
class DataSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the program-wide format, so that the locale of the machine running the test cannot
        // decide how a number is read or written.
        SetLocalFormatSettings(TFormatSettings::Invariant());
        // SetErrorObj answers the reporter it installs, which lets the mode be set in the same
        // statement. A new reporter for each test is what allows tests to expect an ErrorCount of
        // 0. The file name must stay the same as the one in log().
        SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath(QStringLiteral("ImportError.log"))))
            .SetMode(elmFile);
        // Only the address is handed over; the table itself stays a member of the fixture.
        SetImportKeyWords(&keys);
    }
    void TearDown() override
    {
        // The fixture's members are destroyed after TearDown, so the global pointer is cleared
        // here; otherwise it would go on pointing at a table that no longer exists.
        SetImportKeyWords(nullptr);
        FreeErrorObj();
    }

    // Asking again for the same kind answers the list made before: the keyword test relies on this
    // when it finds "sand" at Items(1) after several conversions. Items therefore pile up within
    // one test, and tests that count them compare with the count taken beforehand.
    TBaseDataList &list(TQDData kind) { return *module.AddNewList(DataTypeName(kind), QString(), kind); }

    // Converts one row with a fresh converter and answers the item made.
    template <class T>
    T &convert(TQDData kind, const TAgsRow &row, const TFormatSettings &format = TFormatSettings::Invariant())
    {
        TBaseDataList &target = list(kind);
        CreateSaveConverter(kind)->WriteData(row, target, format);
        // The new item is the last of the list. The cast to a reference throws std::bad_cast when
        // the item has another class, which fails the test. The answer refers to the item in the
        // list and is no copy, so it may be used after the call.
        return dynamic_cast<T &>(*target.Items(target.Count() - 1));
    }

    QString log() const
    {
        QFile file(dir.filePath(QStringLiteral("ImportError.log")));
        // A log that cannot be opened reads as an empty text, so a test looking for a message in
        // it fails on its expectation.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared first, so it is built before the module and the keyword table and destroyed after
    // them.
    TestHome home;
    QTemporaryDir dir;
    TQDDataModule module;
    TKeyList keys;
};

// Both halves matter: the kind says that the cell is empty, and the NaN keeps its value from
// passing as a zero depth. NaN is unequal even to itself, hence isnan and not a comparison.
bool IsEmptyCell(const TFloatValue &cell)
{
    return cell.FloatKind() == fkEmpty && std::isnan(cell.Value());
}

::testing::AssertionResult IsReal(const TFloatValue &cell, double expected)
{
    // The comparison is exact, without a tolerance: the text "0.2" has to give the same double as
    // the literal 0.2. Since -0.0 == 0.0 holds, the cell read from "-0" passes with an expected 0.
    if (cell.FloatKind() == fkReal && cell.Value() == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "kind " << int(cell.FloatKind()) << ", value " << cell.Value()
                                         << ", text \"" << cell.Text().toStdString() << "\"; expected real "
                                         << expected;
}

// Seconds and milliseconds are fixed at zero, so expected dates can be given to the minute only.
TDateTime DayAndTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, 0, 0));
}

// ===========================================================================
// The table of converters
// ===========================================================================
TEST_F(DataSaverTest, EveryKindAppendsExactlyOneItemOfItsClassAndTheHeaderNone)
{
    for (TQDData kind : AllQDData) {
        SCOPED_TRACE(DataTypeName(kind).toStdString());
        // The header kind has no list of its own: it is given another one.
        TBaseDataList &target = list(kind == qdBase ? qdPoint : kind);
        // The header kind borrows the point list, which the point kind also fills in its own turn,
        // so the count is compared with the one before and not with zero.
        const int before = target.Count();
        // The row names both Depth and Top, so kinds placed at a depth and kinds placed by an
        // interval each find a name they know; the other one is ignored.
        CreateSaveConverter(kind)->WriteData({QStringLiteral("Depth=1"), QStringLiteral("Top=1")}, target,
                                             TFormatSettings::Invariant());
        if (kind == qdBase) {
            EXPECT_EQ(target.Count(), before);
            continue;
        }
        ASSERT_EQ(target.Count(), before + 1);
        const TBaseData &made = *target.Items(before);
        // typeid of a dereferenced polymorphic object gives its run-time class. An item of a
        // derived class fails here, whereas a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(made), typeid(*DataItemClasses[kind].NewItem()));
    }
}

// One row per kind, and what the item must hold afterwards.
struct RowCase {
    TQDData kind;
    TAgsRow row;
    // Each kind has members of its own, so a case brings the function that casts the item to its
    // class and looks at them.
    std::function<void(const TBaseData &)> check;
};

// Kinds that occur more than once, such as qdPoint, append to the same list; that does not disturb
// the checks, because convert answers the last item.
TEST_F(DataSaverTest, EachKindPutsEveryRowNameIntoItsOwnMember)
{
    const std::vector<RowCase> cases = {
        {qdPoint,
         {"Depth=1.5", "Value=3"},
         [](const TBaseData &d) {
             auto &p = dynamic_cast<const TPointData &>(d);
             EXPECT_TRUE(IsReal(p.Depth, 1.5));
             EXPECT_TRUE(IsReal(p.Value, 3));
         }},
        {qdInterval,
         {"Top=1", "Base=2", "Value=7.25"},
         [](const TBaseData &d) {
             auto &i = dynamic_cast<const TIntervalData &>(d);
             EXPECT_TRUE(IsReal(i.Top, 1));
             EXPECT_TRUE(IsReal(i.Base, 2));
             EXPECT_TRUE(IsReal(i.Value, 7.25));
         }},
        {qdTmInterval,
         {"Top=1", "Base=2", "Sample Date=2010-12-25T00:00:00.000Z", "Value=4"},
         [](const TBaseData &d) {
             auto &t = dynamic_cast<const TTmIntervalData &>(d);
             EXPECT_TRUE(IsReal(t.Base, 2));
             EXPECT_EQ(t.SampleDate, DayAndTime(2010, 12, 25));
             EXPECT_TRUE(IsReal(t.Value, 4));
         }},
        {qdLithology,
         {"Top=0", "Base=1.2", "Lithology=CLAY", "Description=Firm brown clay"},
         [](const TBaseData &d) {
             auto &l = dynamic_cast<const TLithologyData &>(d);
             EXPECT_TRUE(IsReal(l.Base, 1.2));
             EXPECT_EQ(l.Key, "CLAY");
             EXPECT_EQ(l.Description, "Firm brown clay");
             EXPECT_EQ(l.Contact, QString());
         }},
        {qdWaterLevel,
         {"Top=3", "Aquifer Name=Chalk", "Sample Date=2010-12-25T00:00:00.000Z"},
         [](const TBaseData &d) {
             auto &w = dynamic_cast<const TWaterLevelData &>(d);
             EXPECT_TRUE(IsReal(w.Top, 3));
             // The row gives no Base, and the missing bound has to stay empty instead of becoming
             // 0.
             EXPECT_TRUE(IsEmptyCell(w.Base));
             // The keyword of an item is held in Key whatever the row calls it: "Aquifer Name"
             // here, "Material" for a well construction, "Fill" for a fill.
             EXPECT_EQ(w.Key, "Chalk");
             EXPECT_EQ(w.SampleDate, DayAndTime(2010, 12, 25));
         }},
        {qdWellConstruction,
         {"Top=0", "Base=5", "Outer Dia=0.2", "Inner Dia=0.1", "Offset=0.05", "Material=PVC", "Description=Screen"},
         [](const TBaseData &d) {
             auto &w = dynamic_cast<const TWellConstructionData &>(d);
             EXPECT_TRUE(IsReal(w.OuterDiam, 0.2));
             EXPECT_TRUE(IsReal(w.InnerDiam, 0.1));
             EXPECT_TRUE(IsReal(w.Offset, 0.05));
             EXPECT_EQ(w.Key, "PVC");
             EXPECT_EQ(w.Description, "Screen");
         }},
        {qdIntervalText,
         {"Top=1", "Base=2", "Value=Made ground"},
         [](const TBaseData &d) { EXPECT_EQ(dynamic_cast<const TIntervalTextData &>(d).Text, "Made ground"); }},
        {qdVerticalText,
         {"Top=1", "Base=2", "Value=Upper unit"},
         [](const TBaseData &d) {
             auto &v = dynamic_cast<const TIntervalTextData &>(d);
             EXPECT_TRUE(IsReal(v.Top, 1));
             EXPECT_EQ(v.Text, "Upper unit");
         }},
        {qdFill,
         {"Top=1", "Base=2", "Fill=GRAVEL"},
         [](const TBaseData &d) { EXPECT_EQ(dynamic_cast<const TFillData &>(d).Key, "GRAVEL"); }},
        {qdInterbed,
         {"Top=1", "Base=2", "Lithology=PEAT"},
         [](const TBaseData &d) { EXPECT_EQ(dynamic_cast<const TInterbedData &>(d).Key, "PEAT"); }},
        {qdSymbol,
         {"Top=1", "Base=2", "Size=2.5"},
         [](const TBaseData &d) {
             auto &s = dynamic_cast<const TSymbolData &>(d);
             EXPECT_TRUE(IsReal(s.Size, 2.5));
             // No name in the row describes the symbol, so it must equal the one a newly made item
             // has.
             EXPECT_EQ(s.Symbol.AsString(u'/'), TSymbolData().Symbol.AsString(u'/'));
         }},
        {qdPtSymbol,
         {"Depth=4", "Description=Sample point"},
         [](const TBaseData &d) {
             auto &s = dynamic_cast<const TPtSymbolData &>(d);
             EXPECT_TRUE(IsReal(s.Depth, 4));
             EXPECT_EQ(s.Text, "Sample point");
         }},
        {qdPercentage,
         {"Top=1", "Base=2", "Value=40"},
         [](const TBaseData &d) {
             auto &p = dynamic_cast<const TPercentData &>(d);
             EXPECT_TRUE(IsReal(p.Top, 1));
             // ASSERT leaves this lambda when the count is wrong, so the two lines below do not
             // index past the end. The row's "Value=40" reaches neither value: both remain empty.
             ASSERT_EQ(p.Values.Count(), 2);
             EXPECT_TRUE(IsEmptyCell(p.Values[0]));
             EXPECT_TRUE(IsEmptyCell(p.Values[1]));
         }},
        {qdOrientation,
         {"Depth=3", "Azimuth=120", "Dip=45", "Value=9"},
         [](const TBaseData &d) {
             auto &o = dynamic_cast<const TOrientationData &>(d);
             EXPECT_TRUE(IsReal(o.Azimuth, 120));
             EXPECT_TRUE(IsReal(o.Dip, 45));
             // An orientation does not take "Value=9" from its row, while the tadpole below does
             // take its "Value=1.5".
             EXPECT_TRUE(IsEmptyCell(o.Value));
         }},
        {qdScales,
         {"Top=1", "Base=2", "Min Value=-5", "Max Value=50"},
         [](const TBaseData &d) {
             auto &s = dynamic_cast<const TScaleData &>(d);
             EXPECT_TRUE(IsReal(s.MinValue, -5));
             EXPECT_TRUE(IsReal(s.MaxValue, 50));
         }},
        {qdTadpole,
         {"Depth=3", "Azimuth=10", "Dip=20", "Value=1.5", "Color=255"},
         [](const TBaseData &d) {
             auto &t = dynamic_cast<const TTadpoleData &>(d);
             EXPECT_TRUE(IsReal(t.Azimuth, 10));
             EXPECT_TRUE(IsReal(t.Dip, 20));
             EXPECT_TRUE(IsReal(t.Value, 1.5));
             EXPECT_EQ(t.Color, 255);
         }},
        {qdFracture,
         {"Depth=3", "Dip Direction=200", "Dip Angle=60", "Aperture=0.002", "Radius=0.5", "Color=65280"},
         [](const TBaseData &d) {
             auto &f = dynamic_cast<const TFractureData &>(d);
             EXPECT_TRUE(IsReal(f.Depth, 3));
             // "Dip Direction" and "Dip Angle" are the fracture's row names for the members
             // Azimuth and Dip.
             EXPECT_TRUE(IsReal(f.Azimuth, 200));
             EXPECT_TRUE(IsReal(f.Dip, 60));
             EXPECT_TRUE(IsReal(f.Aperture(), 0.002));
             EXPECT_TRUE(IsReal(f.Radius, 0.5));
             EXPECT_EQ(f.Color, 65280);
         }},
        {qdHorzLine,
         {"Left=0.25", "Right=0.75"},
         [](const TBaseData &d) {
             auto &h = dynamic_cast<const THorizLineData &>(d);
             EXPECT_TRUE(IsReal(h.Left(), 0.25));
             EXPECT_TRUE(IsReal(h.Right(), 0.75));
             EXPECT_EQ(h.Line, QString());
         }},
        {qdBitmap,
         {"Top=0", "Base=10", "Header=12", "Footer=480", "Filename=core box 1.png"},
         [](const TBaseData &d) {
             auto &b = dynamic_cast<const TBitmapData &>(d);
             EXPECT_EQ(b.HeaderPixels, 12);
             EXPECT_EQ(b.FooterPixels, 480);
             EXPECT_EQ(b.Filename, "core box 1.png");
         }},
        {qdPointText,
         {"Depth=2", "Value=Water strike"},
         [](const TBaseData &d) { EXPECT_EQ(dynamic_cast<const TPointTextData &>(d).Text, "Water strike"); }},
        // Names are compared without regard to case; unknown names and lines
        // without "=" are ignored; a value keeps every "=" after the first.
        {qdPoint,
         {"DEPTH=2", "depth of hole=9", "Value"},
         [](const TBaseData &d) {
             auto &p = dynamic_cast<const TPointData &>(d);
             // "DEPTH=2" fills the member and "depth of hole=9" does not, so a name has to match
             // as a whole and not just by its beginning.
             EXPECT_TRUE(IsReal(p.Depth, 2));
             EXPECT_TRUE(IsEmptyCell(p.Value));
         }},
        {qdIntervalText,
         {"value=a=b"},
         [](const TBaseData &d) { EXPECT_EQ(dynamic_cast<const TIntervalTextData &>(d).Text, "a=b"); }},
        // A row without Depth still gives an item, its depth empty.
        {qdPoint,
         {"Value=3"},
         [](const TBaseData &d) { EXPECT_TRUE(IsEmptyCell(dynamic_cast<const TPointData &>(d).Depth)); }},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE((DataTypeName(c.kind) + u' ' + c.row.join(u';')).toStdString());
        // Converting to the base class cannot fail the cast in convert; the case's own check casts
        // to the real class.
        c.check(convert<TBaseData>(c.kind, c.row));
    }
    // Unknown names, lines without "=" and missing fields are all passed over without a report.
    EXPECT_EQ(ErrorObj().ErrorCount, 0);
}

// ===========================================================================
// Cells that are no number
// ===========================================================================
struct CellCase {
    QString text;
    // The decimal separator of the import; the loop derives the thousands separator from it.
    QChar decimal;
    TFloatKind kind;
    double value;  // for real cells
    // Looked at for text cells only, as value is for real ones.
    QString cellText;
};

TEST_F(DataSaverTest, NumberCellsReadInTheImportFormatAndKeepOtherTextsNeverZero)
{
    const std::vector<CellCase> cases = {
        {"2.5", u'.', fkReal, 2.5, {}},
        {" 2.5 ", u'.', fkReal, 2.5, {}},
        {"1,5", u',', fkReal, 1.5, {}},
        {"-0", u'.', fkReal, 0, {}},
        {"n/a", u'.', fkString, 0, "n/a"},
        {"<0.5", u'.', fkString, 0, "<0.5"},
        {"ND", u',', fkString, 0, "ND"},
        // A number in another format than the import's is kept as text, not
        // read as 15 with the separator taken for a thousands separator.
        {"1,5", u'.', fkString, 0, "1,5"},
        {"1.5", u',', fkString, 0, "1.5"},
        {"", u'.', fkEmpty, 0, {}},
        {"   ", u'.', fkEmpty, 0, {}},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(("\"" + c.text + "\" with " + c.decimal).toStdString());
        TFormatSettings format = TFormatSettings::Invariant();
        format.DecimalSeparator = c.decimal;
        // The separators trade places, so they stay different from each other. "1,5" is thus tried
        // once with the comma as decimal separator, giving 1.5, and once with it as thousands
        // separator, staying a text.
        format.ThousandSeparator = c.decimal == u',' ? u'.' : u',';
        const TFloatValue &cell = convert<TPointData>(qdPoint, {"Depth=1", "Value=" + c.text}, format).Value;
        EXPECT_EQ(cell.FloatKind(), c.kind);
        if (c.kind == fkReal) {
            EXPECT_TRUE(IsReal(cell, c.value));
        }
        if (c.kind == fkString) {
            EXPECT_EQ(cell.Text(), c.cellText);
            // A text cell carries an infinite value and an empty one NaN, so neither can be
            // mistaken for a measured zero.
            EXPECT_TRUE(std::isinf(cell.Value()));
        }
    }
    // A text in a number cell is legitimate and is not reported, unlike one in a whole-number
    // field.
    EXPECT_EQ(ErrorObj().ErrorCount, 0);
}

TEST_F(DataSaverTest, NumbersFollowTheFormatOfEachCallNotOfTheFirst)
{
    TBaseDataList &target = list(qdPoint);
    // The same converter serves both calls on purpose: one that remembered the separators of its
    // first call would still expect a comma when "2.5" arrives.
    auto converter = CreateSaveConverter(qdPoint);
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    converter->WriteData({"Depth=1,5"}, target, comma);
    converter->WriteData({"Depth=2.5"}, target, TFormatSettings::Invariant());
    EXPECT_TRUE(IsReal(dynamic_cast<TPointData &>(*target.Items(0)).Depth, 1.5));
    EXPECT_TRUE(IsReal(dynamic_cast<TPointData &>(*target.Items(1)).Depth, 2.5));
}

// Whole-number fields cannot hold a text: a value that is none leaves the
// field at its start value and is reported.
struct IntegerCase {
    TQDData kind;
    QString name;
    QString text;
    // For a warned case this is the value of a newly made item, taken from the class itself so
    // that the table follows a changed default.
    int expected;
    bool warned;
};

TEST_F(DataSaverTest, WholeNumberFieldsTakeIntegersAndReportAnythingElse)
{
    // A bitmap has two whole-number fields, told apart by name. Any other item is read as a
    // tadpole; the fracture case goes the same way, which requires TFractureData to derive from
    // TTadpoleData.
    auto fieldOf = [](const TBaseData &item, const QString &name) {
        if (auto *bitmap = dynamic_cast<const TBitmapData *>(&item))
            return name == "Header" ? bitmap->HeaderPixels : bitmap->FooterPixels;
        return dynamic_cast<const TTadpoleData &>(item).Color;
    };
    // "12.5" and "9 px" begin with digits but are neither rounded nor cut short: the whole text
    // has to be an integer. The sign in "-1" is allowed.
    const std::vector<IntegerCase> cases = {
        {qdTadpole, "Color", "255", 255, false},
        {qdTadpole, "Color", "red", TTadpoleData().Color, true},
        {qdFracture, "Color", "12.5", TFractureData().Color, true},
        {qdBitmap, "Header", "40", 40, false},
        {qdBitmap, "Header", "top", TBitmapData().HeaderPixels, true},
        {qdBitmap, "Footer", "-1", -1, false},
        {qdBitmap, "Footer", "9 px", TBitmapData().FooterPixels, true},
    };
    for (const IntegerCase &c : cases) {
        SCOPED_TRACE((DataTypeName(c.kind) + u' ' + c.name + u'=' + c.text).toStdString());
        // The reporter counts on through the loop, so each case looks at the difference: one
        // report for a warned case, none for the others.
        const int reportsBefore = ErrorObj().ErrorCount;
        const TBaseData &item = convert<TBaseData>(c.kind, {"Depth=1", "Top=1", c.name + u'=' + c.text});
        EXPECT_EQ(fieldOf(item, c.name), c.expected);
        EXPECT_EQ(ErrorObj().ErrorCount - reportsBefore, c.warned ? 1 : 0);
        if (c.warned) {
            // The log also grows through the loop; the quoted text of the case shows that its own
            // message was written.
            EXPECT_TRUE(log().contains(u'"' + c.text + u'"')) << log().toStdString();
        }
    }
    EXPECT_EQ(ErrorObj().HighestSeverity, esWarning);
}

// ===========================================================================
// Dates
// ===========================================================================
struct DateCase {
    QString text;
    // An empty or blank date is expected as 0.
    TDateTime expected;
};

TEST_F(DataSaverTest, SampleDatesReadIsoTextsAsUtcAndEmptyOnesStayEmpty)
{
    // A zone far from UTC shows any shift by the local zone.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Auckland");
    // A text without a zone counts as UTC, and one with an offset is brought to UTC: 08:30 at
    // +02:00 becomes 06:30. In the last dated case 01:00 at +03:00 on 1 January 2011 falls back
    // over the year's end to 22:00 on 31 December 2010.
    const std::vector<DateCase> cases = {
        {"2010-12-25T00:00:00.000Z", DayAndTime(2010, 12, 25)},
        {"2010-12-25", DayAndTime(2010, 12, 25)},
        {"2010-12-25T08:30:00", DayAndTime(2010, 12, 25, 8, 30)},
        {"2010-12-25T08:30:00+02:00", DayAndTime(2010, 12, 25, 6, 30)},
        {"2011-01-01T01:00:00.000+03:00", DayAndTime(2010, 12, 31, 22, 0)},
        {"", 0},
        {" ", 0},
    };
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(convert<TWaterLevelData>(qdWaterLevel, {"Top=1", "Sample Date=" + c.text}).SampleDate, c.expected);
        EXPECT_EQ(convert<TTmIntervalData>(qdTmInterval, {"Sample Date=" + c.text}).SampleDate, c.expected);
    }
    // qgetenv answers a null array for a variable that was not set. It is then removed again,
    // because an empty TZ is not the same as none. Later tests in this process would otherwise run
    // in the Auckland zone.
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
}

TEST_F(DataSaverTest, ASampleDateThatIsNoIsoTextStopsWithItsNameAndAppendsNothing)
{
    // The texts are no date at all, a date in day-first order, and one with the ISO shape but an
    // impossible month and day.
    for (const QString &text : {QStringLiteral("Dry"), QStringLiteral("25/12/2010"), QStringLiteral("2010-13-45")}) {
        SCOPED_TRACE(text.toStdString());
        TBaseDataList &target = list(qdWaterLevel);
        const int before = target.Count();
        try {
            CreateSaveConverter(qdWaterLevel)
                ->WriteData({"Top=1", "Sample Date=" + text}, target, TFormatSettings::Invariant());
            // Reached only when WriteData returns without throwing.
            ADD_FAILURE() << "no error raised";
        } catch (const EConvertError &error) {
            EXPECT_TRUE(error.Message().contains("Sample Date")) << error.what();
            EXPECT_TRUE(error.Message().contains(u'"' + text + u'"')) << error.what();
            EXPECT_TRUE(error.Message().contains("ISO 8601")) << error.what();
        }
        // The failed row must leave no half-filled item behind in the list.
        EXPECT_EQ(target.Count(), before);
    }
}

// ===========================================================================
// Keywords and edit texts
// ===========================================================================
TEST_F(DataSaverTest, UnknownKeywordsAreAddedOnceWhateverTheirCase)
{
    keys.AddKeyWord(std::make_unique<TKeyPattern>(QStringLiteral("CLAY")), false);
    // Adding CLAY may itself mark the table, so the mark is cleared; when it is set at the end,
    // the conversions did it.
    keys.Modified = false;
    convert<TLithologyData>(qdLithology, {"Lithology=SAND"});
    convert<TLithologyData>(qdLithology, {"Lithology=sand"});
    convert<TLithologyData>(qdLithology, {"Lithology=clay"});
    convert<TFillData>(qdFill, {"Fill=Topsoil"});
    convert<TWellConstructionData>(qdWellConstruction, {"Material=Bentonite"});
    convert<TWaterLevelData>(qdWaterLevel, {"Aquifer Name=Chalk"});
    convert<TInterbedData>(qdInterbed, {"Lithology=Peat"});
    QStringList names;
    keys.AssignNamesToList(names);
    // The order disregards case: "Chalk" stands before "CLAY" because h precedes l, while an order
    // by character code would put the capital L first. SAND keeps the spelling it was first met
    // with.
    EXPECT_EQ(names, (QStringList{"Bentonite", "Chalk", "CLAY", "Peat", "SAND", "Topsoil"}));
    EXPECT_TRUE(keys.Modified);
    const TKeyPattern &added = *keys.Items(keys.IndexOfName("SAND"));
    // A keyword added by an import gets the drawing attributes of a newly made pattern.
    const TKeyPattern defaults;
    EXPECT_EQ(added.Index, defaults.Index);
    EXPECT_EQ(added.Foreground, defaults.Foreground);
    EXPECT_EQ(added.PercentWidth, defaults.PercentWidth);
    // The item keeps the keyword as the row gave it.
    EXPECT_EQ(dynamic_cast<TLithologyData &>(*list(qdLithology).Items(1)).Key, "sand");
}

TEST_F(DataSaverTest, WithoutAKeywordTableKeywordsPassUnchanged)
{
    SetImportKeyWords(nullptr);
    EXPECT_EQ(convert<TLithologyData>(qdLithology, {"Lithology=SAND"}).Key, "SAND");
    // The fixture's table is no longer installed, so nothing may have been added to it.
    EXPECT_EQ(keys.Count(), 0);
}

TEST_F(DataSaverTest, EditTextEntriesAreNumberedFromOneForEachImport)
{
    for (TQDData kind : {qdText, qdNote}) {
        SCOPED_TRACE(DataTypeName(kind).toStdString());
        TBaseDataList &target = list(kind);
        const int before = target.Count();
        for (int import = 0; import < 2; ++import) {
            // The numbering belongs to the converter: a new one stands for a new import and starts
            // at 1 again, although the list already holds the entries of the first.
            auto converter = CreateSaveConverter(kind);
            converter->WriteData({"Name=Driller", "Text=J. Smith"}, target, TFormatSettings::Invariant());
            // The names come in lower case and in reverse order, and the entry must be the same as
            // if they had not.
            converter->WriteData({"text=Rotary", "name=Method"}, target, TFormatSettings::Invariant());
        }
        ASSERT_EQ(target.Count(), before + 4);
        QStringList made;
        for (int i = before; i < target.Count(); ++i) {
            auto &entry = dynamic_cast<TEditData &>(*target.Items(i));
            EXPECT_EQ(entry.Group, QString());
            made << QStringLiteral("%1 %2=%3").arg(entry.Order).arg(entry.FieldName, entry.Text);
        }
        EXPECT_EQ(made,
                  (QStringList{"1 Driller=J. Smith", "2 Method=Rotary", "1 Driller=J. Smith", "2 Method=Rotary"}));
    }
}

}  // namespace
