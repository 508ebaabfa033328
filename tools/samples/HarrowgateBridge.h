/*
 * Holds the boreholes as plain constant tables and turns them into every form the sample is needed
 * in. Groups() is the hub: it expands the constants into tables of headings and text rows for one
 * edition. Ags4Text() and Ags3Text() write those tables out, and SampleDictionary() derives the
 * dictionary from the same headings, so files and dictionary stay in step. Group and heading names
 * are kept in their AGS 4 form until a writer, the dictionary or Template() passes them through
 * Ags3Name(). Nothing is cached except the constant tables, so each call builds its result afresh.
 */
#pragma once
// The AGS sample of the program: two boreholes of an invented bridge
// replacement (GB-14 at the north abutment, GB-15 at the south one, beside
// the GB-12 of the geotechnical sample), written as an AGS 4 file and, with
// the same content, as an AGS 3.1 file; and the import template that maps
// its groups onto the tables of the "GeotechnicalAGS" design.
//
// Every number here is made up. The sample generator writes the files; the
// import's end-to-end test and the wizard's screens use the same texts.

#include "ags/AgsDictionaryBuilder.h"
#include "ags/ImportTemplate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace harrowgate {

// Depths are metres below ground. Within a borehole the strata run downwards without gaps: each
// base is the next top, and the last base equals the location's depth, as 16.00 does in GB-14.
// Keep this when editing a layer, because nothing in the code checks it.
struct Stratum {
    double top, base;
    const char *keyword;  // the Quendal lithology keyword (a user heading)
    const char *geology;
    const char *description;
};

// Only the measured values are stored. Penetration, N value, report text and base depth are worked
// out in Groups(), where a main count of 50 or more is treated as a refusal.
struct Spt {
    double top;
    int seating, main;  // blows; the N value is the main drive's
};

// The type has to be one of the codes in SampleTypes(), otherwise the SAMP row would use an
// abbreviation that the ABBR group does not define. References start at 1 in each borehole and
// rise with depth, so they are unique only together with the borehole's id.
struct Sample {
    double top;
    const char *type;  // an abbreviation of the ABBR group
    int reference;
};

// One borehole with everything found in it. The nested lists carry no id of their own; Groups()
// copies this id into each of their rows. Texts are read as Latin-1, so a character outside ASCII
// typed into a UTF-8 source would come out garbled.
struct Location {
    const char *id;
    double easting, northing, ground, depth;
    int startDay, endDay;  // days of September 2023
    const char *remark;
    std::vector<Stratum> strata;
    std::vector<Spt> spt;
    std::vector<Sample> samples;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Being inline, the function shares that one table between all the sources that include
// this header.
inline const std::vector<Location> &Locations()
{
    static const std::vector<Location> locations = {
        {"GB-14",
         433142.50,
         5871301.20,
         46.62,
         16.00,
         11,
         13,
         "North abutment, chainage 1+250",
         {{0.00, 0.35, "Made Ground", "MADE GROUND",
           "Dark brown sandy gravelly TOPSOIL with brick fragments and roots."},
          {0.35, 2.20, "Sandy Clay", "ALLUVIUM", "Soft becoming firm, brown, slightly gravelly sandy CLAY."},
          {2.20, 4.80, "Silty Sand", "ALLUVIUM", "Loose, brown, silty fine to medium SAND with occasional shell."},
          {4.80, 6.10, "Peat", "ALLUVIUM", "Very soft, dark brown, fibrous spongy PEAT. Strong organic odour."},
          {6.10, 10.20, "Sandy Gravel", "RIVER TERRACE DEPOSITS",
           "Medium dense becoming dense, grey, sandy fine to coarse subrounded GRAVEL of flint."},
          {10.20, 13.60, "Clay", "FENMOOR CLAY",
           "Stiff to very stiff, fissured, blue-grey CLAY with rare pyrite nodules."},
          {13.60, 16.00, "Mudstone", "HARROW MUDSTONE",
           "Weak, grey, thinly bedded MUDSTONE, recovered as gravel-size lithorelicts."}},
         {{1.20, 1, 5},
          {2.50, 2, 7},
          {3.50, 2, 9},
          {4.50, 1, 6},
          {5.50, 0, 3},
          {6.50, 4, 19},
          {7.50, 6, 28},
          {8.50, 7, 35},
          {9.50, 9, 43},
          {10.50, 5, 24},
          {11.50, 6, 27},
          {12.50, 7, 33},
          {13.50, 10, 47},
          {14.50, 12, 50}},
         {{0.30, "B", 1},
          {1.00, "U", 2},
          {1.20, "D", 3},
          {2.00, "U", 4},
          {2.50, "D", 5},
          {3.50, "D", 6},
          {5.00, "U", 7},
          {6.50, "D", 8},
          {7.00, "B", 9},
          {8.50, "D", 10},
          {10.00, "U", 11},
          {11.50, "D", 12},
          {13.00, "U", 13},
          {14.50, "D", 14},
          {15.60, "W", 15}}},
        {"GB-15",
         433188.10,
         5871342.70,
         45.90,
         14.50,
         14,
         15,
         "South abutment, chainage 1+300",
         {{0.00, 0.30, "Made Ground", "MADE GROUND", "Dark brown clayey TOPSOIL with rootlets."},
          {0.30, 1.80, "Sandy Clay", "ALLUVIUM", "Firm, mottled brown and grey, sandy CLAY."},
          {1.80, 3.90, "Silty Sand", "ALLUVIUM", "Loose to medium dense, brown, silty fine SAND."},
          {3.90, 5.20, "Peat", "ALLUVIUM", "Soft, dark brown, amorphous PEAT with wood fragments."},
          {5.20, 9.40, "Sandy Gravel", "RIVER TERRACE DEPOSITS",
           "Dense, grey, very sandy fine to coarse subangular GRAVEL of flint."},
          {9.40, 12.80, "Clay", "FENMOOR CLAY", "Very stiff, fissured, blue-grey silty CLAY."},
          {12.80, 14.50, "Mudstone", "HARROW MUDSTONE", "Weak to moderately weak, grey MUDSTONE."}},
         {{1.20, 1, 6},
          {2.20, 2, 8},
          {3.20, 2, 10},
          {4.20, 1, 4},
          {5.50, 5, 22},
          {6.50, 7, 30},
          {7.50, 8, 36},
          {8.50, 9, 41},
          {9.50, 5, 25},
          {10.50, 6, 28},
          {11.50, 8, 34},
          {12.50, 10, 45},
          {13.50, 12, 50}},
         {{0.20, "B", 1},
          {0.90, "U", 2},
          {1.20, "D", 3},
          {2.20, "D", 4},
          {3.00, "U", 5},
          {4.20, "D", 6},
          {5.50, "D", 7},
          {6.00, "B", 8},
          {7.50, "D", 9},
          {9.00, "U", 10},
          {10.50, "D", 11},
          {12.00, "U", 12},
          {13.50, "D", 13},
          {14.20, "W", 14}}},
    };
    return locations;
}

// The sample types of the ABBR group.
struct SampleType {
    const char *code;
    const char *description;
};
// Groups() writes each entry as an ABBR row under SAMP_TYPE, in this order. A new code used by a
// sample needs its entry here.
inline const std::vector<SampleType> &SampleTypes()
{
    static const std::vector<SampleType> types = {
        {"B", "Bulk disturbed sample"},
        {"D", "Small disturbed sample"},
        {"U", "Undisturbed sample - open drive"},
        {"W", "Water sample"},
    };
    return types;
}

// One group as both editions write it. A heading of the AGS 3 edition's
// location group is renamed from LOCA_ to HOLE_; a user heading (not in the
// standard dictionary) is defined in the DICT group and marked "*?" in AGS 3.
struct Heading {
    // Always the AGS 4 spelling, even when the table is built for AGS 3; the renaming is done by
    // whoever reads it.
    QString name;
    // Empty for a heading without a unit, which is still written as an empty quoted cell to keep
    // the columns aligned.
    QString unit;
    QString type;  // AGS 4 data type
    // Also keeps the heading out of SampleDictionary(), so that a reader can learn of it only from
    // the file's DICT group.
    bool user = false;
};

// A table whose cells belong to the headings by position alone. Each row needs as many cells as
// there are headings, in the same order; a heading added without its cell would shift or shorten
// the rows with no error.
struct Group {
    QString name;
    std::vector<Heading> headings;
    std::vector<QStringList> rows;
    // Groups() returns such a group for either edition; Ags3Text() and SampleDictionary() are the
    // ones that leave it out.
    bool ags4Only = false;
};

// The fixed format keeps trailing zeros and never switches to an exponent, so 0.3 with two
// decimals gives "0.30" and a northing stays "5871301.20". The decimal mark is a point whatever
// the locale, as the 2DP type needs.
inline QString Number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A date of September 2023 in each edition's form.
inline QString Date(int day, bool ags4)
{
    // The day is padded to two digits: day 5 gives "2023-09-05" for AGS 4 and "05/09/2023" for AGS
    // 3. It is not checked against the length of the month.
    return ags4 ? QStringLiteral("2023-09-%1").arg(day, 2, 10, QLatin1Char('0'))
                : QStringLiteral("%1/09/2023").arg(day, 2, 10, QLatin1Char('0'));
}

// The flag changes the contents of the tables: date forms, extra PROJ columns, the DICT columns
// and location names that appear as cell values. It does not change the names of groups and
// headings, which stay as in AGS 4 for the callers to convert.
inline std::vector<Group> Groups(bool ags4)
{
    // The unit text has to describe the same form that Date() produces for this edition, since
    // both end up in the same column.
    const QString dateUnit = ags4 ? QStringLiteral("yyyy-mm-dd") : QStringLiteral("dd/mm/yyyy");
    std::vector<Group> groups;

    Group proj{QStringLiteral("PROJ"),
               {{QStringLiteral("PROJ_ID"), {}, QStringLiteral("ID")},
                {QStringLiteral("PROJ_NAME"), {}, QStringLiteral("X")},
                {QStringLiteral("PROJ_LOC"), {}, QStringLiteral("X")},
                {QStringLiteral("PROJ_CLNT"), {}, QStringLiteral("X")},
                {QStringLiteral("PROJ_CONT"), {}, QStringLiteral("X")},
                {QStringLiteral("PROJ_ENG"), {}, QStringLiteral("X")},
                {QStringLiteral("PROJ_MEMO"), {}, QStringLiteral("X")}},
               {{QStringLiteral("HRB-23"), QStringLiteral("Harrowgate Road Bridge Replacement"),
                 QStringLiteral("Harrowgate, Fenmoor"), QStringLiteral("Fenmoor County Highways"),
                 QStringLiteral("Quarrel & Sons Site Investigation"), QStringLiteral("Halvorix Geotechnical"),
                 QStringLiteral("Cable percussion boreholes for the new abutments")}}};
    // The AGS 3 file has no TRAN group here, so its issue date and edition number go into PROJ
    // instead. Two headings and two cells are appended together to keep the row as long as the
    // heading list. The data types stay empty because the AGS 3 writer does not output them.
    if (!ags4) {
        proj.headings.push_back({QStringLiteral("PROJ_DATE"), dateUnit, {}});
        proj.headings.push_back({QStringLiteral("PROJ_AGS"), {}, {}});
        proj.rows[0] << Date(29, false) << QStringLiteral("3.1");
    }
    groups.push_back(proj);

    // The date is written in the AGS 4 form without looking at the flag, because this group never
    // reaches the AGS 3 output. The last two cells declare the characters that join the parts of a
    // record link.
    groups.push_back(
        {QStringLiteral("TRAN"),
         {{QStringLiteral("TRAN_ISNO"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_DATE"), dateUnit, QStringLiteral("DT")},
          {QStringLiteral("TRAN_PROD"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_STAT"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_DESC"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_AGS"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_RECV"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_DLIM"), {}, QStringLiteral("X")},
          {QStringLiteral("TRAN_RCON"), {}, QStringLiteral("X")}},
         {{QStringLiteral("1"), Date(29, true), QStringLiteral("Quarrel & Sons Site Investigation"),
           QStringLiteral("FINAL"), QStringLiteral("Factual data of the abutment boreholes"), QStringLiteral("4.1"),
           QStringLiteral("Halvorix Geotechnical"), QStringLiteral("|"), QStringLiteral("+")}},
         true});

    // Lists the units that the headings below refer to. A heading with a new unit needs a row here
    // and an entry in the unit list of SampleDictionary().
    Group units{QStringLiteral("UNIT"),
                {{QStringLiteral("UNIT_UNIT"), {}, QStringLiteral("X")},
                 {QStringLiteral("UNIT_DESC"), {}, QStringLiteral("X")}},
                {{QStringLiteral("m"), QStringLiteral("metre")},
                 {QStringLiteral("mm"), QStringLiteral("millimetre")},
                 {dateUnit, QStringLiteral("Date")}}};
    groups.push_back(units);

    // Covers each data type used by a heading of the AGS 4 file, PU for DICT_UNIT included. A new
    // type has to be added here and in SampleDictionary().
    groups.push_back({QStringLiteral("TYPE"),
                      {{QStringLiteral("TYPE_TYPE"), {}, QStringLiteral("X")},
                       {QStringLiteral("TYPE_DESC"), {}, QStringLiteral("X")}},
                      {{QStringLiteral("ID"), QStringLiteral("Unique identifier")},
                       {QStringLiteral("X"), QStringLiteral("Text")},
                       {QStringLiteral("PA"), QStringLiteral("Text listed in ABBR group")},
                       {QStringLiteral("PU"), QStringLiteral("Text listed in UNIT group")},
                       {QStringLiteral("DT"), QStringLiteral("Date time in international format")},
                       {QStringLiteral("0DP"), QStringLiteral("Value; 0 decimal places")},
                       {QStringLiteral("2DP"), QStringLiteral("Value; 2 decimal places")}},
                      true});

    Group abbr{QStringLiteral("ABBR"),
               {{QStringLiteral("ABBR_HDNG"), {}, QStringLiteral("X")},
                {QStringLiteral("ABBR_CODE"), {}, QStringLiteral("X")},
                {QStringLiteral("ABBR_DESC"), {}, QStringLiteral("X")}},
               {{QStringLiteral("LOCA_TYPE"), QStringLiteral("CP"), QStringLiteral("Cable percussion")}}};
    // This cell holds a heading's name as data, and the AGS 3 writer renames only the headings
    // themselves, so the value has to be changed here. The SAMP_TYPE rows need no such step, as
    // that name is the same in both editions.
    if (!ags4)
        abbr.rows[0][0] = QStringLiteral("HOLE_TYPE");
    for (const SampleType &type : SampleTypes())
        abbr.rows.push_back(
            {QStringLiteral("SAMP_TYPE"), QString::fromLatin1(type.code), QString::fromLatin1(type.description)});
    groups.push_back(abbr);

    // The user headings of the sample.
    struct UserHeading {
        const char *group, *heading, *type, *description, *unit, *example;
    };
    // These entries have to agree in name, type and unit with the headings flagged as user ones in
    // GEOL and ISPT below. The example 1.65 is the base of the first test: 1.20 plus 0.45.
    static const UserHeading userHeadings[] = {
        {"GEOL", "GEOL_QKEY", "X", "Quendal lithology keyword", "", "Sandy Clay"},
        {"ISPT", "ISPT_BASE", "2DP", "Depth to base of test", "m", "1.65"},
    };
    Group dict{QStringLiteral("DICT"),
               {{QStringLiteral("DICT_TYPE"), {}, QStringLiteral("PA")},
                {QStringLiteral("DICT_GRP"), {}, QStringLiteral("X")},
                {QStringLiteral("DICT_HDNG"), {}, QStringLiteral("X")},
                {QStringLiteral("DICT_STAT"), {}, QStringLiteral("PA")},
                {QStringLiteral("DICT_DTYP"), {}, QStringLiteral("PA")},
                {QStringLiteral("DICT_DESC"), {}, QStringLiteral("X")},
                {QStringLiteral("DICT_UNIT"), {}, QStringLiteral("PU")},
                {QStringLiteral("DICT_EXMP"), {}, QStringLiteral("X")},
                {QStringLiteral("DICT_PGRP"), {}, QStringLiteral("X")}},
               {}};
    // The cells follow the DICT headings above, not the order of the struct's members. The parent
    // group in the last cell is data, so it too is switched to HOLE here rather than by the
    // writer.
    for (const UserHeading &h : userHeadings)
        dict.rows.push_back({QStringLiteral("HEADING"), QString::fromLatin1(h.group), QString::fromLatin1(h.heading),
                             QStringLiteral("OTHER"), QString::fromLatin1(h.type), QString::fromLatin1(h.description),
                             QString::fromLatin1(h.unit), QString::fromLatin1(h.example),
                             ags4 ? QStringLiteral("LOCA") : QStringLiteral("HOLE")});
    // Index 4 is DICT_DTYP. The column is taken out of the headings and out of every row alike,
    // which is why this runs after the rows have been filled. Inserting a DICT heading before it
    // would mean changing both indexes.
    if (!ags4) {
        // AGS 3 knows no data types.
        dict.headings.erase(dict.headings.begin() + 4);
        for (QStringList &row : dict.rows)
            row.removeAt(4);
    }
    groups.push_back(dict);

    // This group and the three after it start without rows; the loop over the locations fills them
    // together. Their heading order fixes the order of the cells pushed there.
    Group loca{QStringLiteral("LOCA"),
               {{QStringLiteral("LOCA_ID"), {}, QStringLiteral("ID")},
                {QStringLiteral("LOCA_TYPE"), {}, QStringLiteral("PA")},
                {QStringLiteral("LOCA_NATE"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("LOCA_NATN"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("LOCA_GL"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("LOCA_FDEP"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("LOCA_STAR"), dateUnit, QStringLiteral("DT")},
                {QStringLiteral("LOCA_ENDD"), dateUnit, QStringLiteral("DT")},
                {QStringLiteral("LOCA_REM"), {}, QStringLiteral("X")}},
               {}};
    Group geol{QStringLiteral("GEOL"),
               {{QStringLiteral("LOCA_ID"), {}, QStringLiteral("ID")},
                {QStringLiteral("GEOL_TOP"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("GEOL_BASE"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("GEOL_DESC"), {}, QStringLiteral("X")},
                {QStringLiteral("GEOL_GEOL"), {}, QStringLiteral("X")},
                {QStringLiteral("GEOL_QKEY"), {}, QStringLiteral("X"), true}},
               {}};
    Group samp{QStringLiteral("SAMP"),
               {{QStringLiteral("LOCA_ID"), {}, QStringLiteral("ID")},
                {QStringLiteral("SAMP_TOP"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("SAMP_REF"), {}, QStringLiteral("X")},
                {QStringLiteral("SAMP_TYPE"), {}, QStringLiteral("PA")}},
               {}};
    Group ispt{QStringLiteral("ISPT"),
               {{QStringLiteral("LOCA_ID"), {}, QStringLiteral("ID")},
                {QStringLiteral("ISPT_TOP"), QStringLiteral("m"), QStringLiteral("2DP")},
                {QStringLiteral("ISPT_SEAT"), {}, QStringLiteral("0DP")},
                {QStringLiteral("ISPT_MAIN"), {}, QStringLiteral("0DP")},
                {QStringLiteral("ISPT_NPEN"), QStringLiteral("mm"), QStringLiteral("0DP")},
                {QStringLiteral("ISPT_NVAL"), {}, QStringLiteral("0DP")},
                {QStringLiteral("ISPT_REP"), {}, QStringLiteral("X")},
                {QStringLiteral("ISPT_BASE"), QStringLiteral("m"), QStringLiteral("2DP"), true}},
               {}};
    // Each borehole adds one LOCA row and one row per stratum, sample and test, so GB-14 gives 1,
    // 7, 15 and 14 rows. Every row starts with the same id, which is what ties the detail rows to
    // their location.
    for (const Location &l : Locations()) {
        const QString id = QString::fromLatin1(l.id);
        loca.rows.push_back({id, QStringLiteral("CP"), Number(l.easting, 2), Number(l.northing, 2), Number(l.ground, 2),
                             Number(l.depth, 2), Date(l.startDay, ags4), Date(l.endDay, ags4),
                             QString::fromLatin1(l.remark)});
        // The columns run description, geology, keyword, the reverse of the struct's members, so
        // mind the order when adding a field.
        for (const Stratum &s : l.strata)
            geol.rows.push_back({id, Number(s.top, 2), Number(s.base, 2), QString::fromLatin1(s.description),
                                 QString::fromLatin1(s.geology), QString::fromLatin1(s.keyword)});
        for (const Sample &s : l.samples)
            samp.rows.push_back({id, Number(s.top, 2), QString::number(s.reference), QString::fromLatin1(s.type)});
        for (const Spt &t : l.spt) {
            // A refusal stops at 50 blows before the full 300 mm.
            const int penetration = t.main >= 50 ? 225 : 300;
            // The main count is written twice, as ISPT_MAIN and as the N value. The test at 1.20 m
            // in GB-14 gives 1, 5, 300, 5, "N=5" and base 1.65; the one at 14.50 m with 50 blows
            // gives 225 mm and "50/225". The 0.45 m is the 150 mm seating drive plus the 300 mm
            // main drive.
            ispt.rows.push_back({id, Number(t.top, 2), QString::number(t.seating), QString::number(t.main),
                                 QString::number(penetration), QString::number(t.main),
                                 t.main >= 50 ? QStringLiteral("50/225") : QStringLiteral("N=%1").arg(t.main),
                                 Number(t.top + 0.45, 2)});
        }
    }
    // The location group goes in ahead of the groups whose rows refer to it, so a reader going
    // through the file meets a borehole before its details.
    groups.push_back(loca);
    groups.push_back(geol);
    groups.push_back(samp);
    groups.push_back(ispt);
    return groups;
}

// A quote inside the text is doubled so that it cannot end the cell early: 5" pipe becomes "5""
// pipe". Empty text gives a pair of quotes.
inline QString Quote(const QString &text)
{
    // A copy is needed because replace() changes the string it is called on.
    QString inner = text;
    return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every cell is quoted, empty ones included, so a comma inside a description does not split it.
// The result has no line end; the two writers add those when they join their lines.
inline QString Line(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &cell : cells)
        quoted << Quote(cell);
    return quoted.join(u',');
}

// The AGS 3 name of an AGS 4 group or heading.
inline QString Ags3Name(const QString &name)
{
    // The bare group name has no underscore, so the prefix test below would miss it.
    if (name == QLatin1String("LOCA"))
        return QStringLiteral("HOLE");
    // Only the prefix is exchanged: LOCA_GL becomes HOLE_GL, while PROJ_LOC and GEOL_TOP come back
    // unchanged. The 5 is the length of "LOCA_".
    return name.startsWith(QLatin1String("LOCA_")) ? QStringLiteral("HOLE_") + name.mid(5) : name;
}

// The description a dictionary gives a heading of the sample: the location
// headings as the standard words them (the borehole's edit texts are named
// after them), the others after themselves.
inline QString HeadingDescription(const QString &heading)
{
    // Names are compared exactly, in the form they have in the edition at hand, since
    // SampleDictionary() renames before it asks. Some of these texts come back in DesignFields(),
    // such as "General remarks" and "Type of activity", so a change of wording here has to be
    // followed there.
    static const std::pair<const char *, const char *> descriptions[] = {
        {"LOCA_ID", "Location identifier"},
        {"HOLE_ID", "Exploratory hole or location equivalent"},
        {"LOCA_TYPE", "Type of activity"},
        {"LOCA_NATE", "National Grid Easting of location or start of traverse"},
        {"LOCA_NATN", "National Grid Northing of location or start of traverse"},
        {"LOCA_GL", "Ground level relative to datum of location or start of traverse"},
        {"LOCA_FDEP", "Final depth"},
        {"LOCA_STAR", "Date of start of activities at the location"},
        {"LOCA_ENDD", "Date of completion of activities at the location"},
        {"LOCA_REM", "General remarks"},
    };
    for (const auto &[name, description] : descriptions)
        if (heading == QLatin1String(name))
            return QString::fromLatin1(description);
    // A heading without an entry, such as GEOL_TOP, is described by its own name, so the
    // description is never empty for a named heading.
    return heading;
}

// The description a dictionary gives each group of the sample.
inline QString GroupDescription(const QString &group)
{
    // Both LOCA and HOLE are listed because the lookup is made with the name already converted to
    // the edition.
    static const std::pair<const char *, const char *> descriptions[] = {
        {"PROJ", "Project Information"},
        {"TRAN", "Data File Transmission Information"},
        {"UNIT", "Definition of Units"},
        {"TYPE", "Definition of Data Types"},
        {"ABBR", "Abbreviation Definitions"},
        {"DICT", "User Defined Groups and Headings"},
        {"LOCA", "Location Details"},
        {"HOLE", "Exploratory Hole Information"},
        {"GEOL", "Field Geological Descriptions"},
        {"SAMP", "Sample Information"},
        {"ISPT", "Standard Penetration Test Results"},
    };
    for (const auto &[name, description] : descriptions)
        if (group == QLatin1String(name))
            return QString::fromLatin1(description);
    return group;
}

// A dictionary of an edition (3 or 4) holding the standard groups and
// headings of the sample; its user headings come from the file's DICT group.
inline TAgsDictionaryContent SampleDictionary(int edition)
{
    // Any edition other than 4 is built as AGS 3, though Version keeps the number that was passed
    // in.
    const bool ags4 = edition == 4;
    TAgsDictionaryContent content;
    content.Version = edition;
    for (const Group &g : Groups(ags4)) {
        // Drops TRAN and TYPE from the AGS 3 dictionary, just as Ags3Text() drops them from the
        // file.
        if (g.ags4Only && !ags4)
            continue;
        TAgsDictGroup group;
        group.Name = ags4 ? g.name : Ags3Name(g.name);
        group.Desc = GroupDescription(group.Name);
        // The rows of the group are ignored; only its headings matter here.
        for (const Heading &h : g.headings) {
            if (h.user)
                continue;
            const QString name = ags4 ? h.name : Ags3Name(h.name);
            // The status is derived from the name alone: PROJ_ID, LOCA_ID and HOLE_ID become KEY,
            // and everything else, GEOL_TOP for instance, is COMMON. The test uses the converted
            // name, but both editions keep the _ID ending.
            const QString status =
                name.endsWith(QLatin1String("_ID")) ? QStringLiteral("KEY") : QStringLiteral("COMMON");
            group.Headings.push_back(
                {name, status, ags4 ? h.type : QString(), h.unit, HeadingDescription(name), QString()});
        }
        content.Groups.push_back(group);
    }
    // Both date forms are listed for either edition, so one list serves the two. Units and types
    // are described by their own codes.
    for (const char *unit : {"m", "mm", "yyyy-mm-dd", "dd/mm/yyyy"})
        content.Units.push_back({QString::fromLatin1(unit), QString::fromLatin1(unit)});
    for (const char *type : {"ID", "X", "PA", "PU", "DT", "0DP", "2DP"})
        content.Types.push_back({QString::fromLatin1(type), QString::fromLatin1(type)});
    return content;
}

// Each group becomes a GROUP line, three lines describing its columns, its DATA lines and an empty
// line.
inline QString Ags4Text()
{
    QStringList lines;
    for (const Group &g : Groups(true)) {
        // Each line starts with its tag as the first cell, so heading, unit, type and data cells
        // of one column sit at the same position.
        QStringList heading{QStringLiteral("HEADING")}, unit{QStringLiteral("UNIT")}, type{QStringLiteral("TYPE")};
        for (const Heading &h : g.headings) {
            heading << h.name;
            unit << h.unit;
            type << h.type;
        }
        lines << Line({QStringLiteral("GROUP"), g.name}) << Line(heading) << Line(unit) << Line(type);
        for (const QStringList &row : g.rows)
            lines << Line(QStringList{QStringLiteral("DATA")} + row);
        // The empty entry separates the groups. After the last group it makes the joined text end
        // with a line break, because join() puts breaks only between entries.
        lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Here the lines carry no leading tags: the group line starts with two asterisks, headings with
// one, and data rows are written as they are. LOCA thus opens with "**HOLE", followed by
// "*HOLE_ID","*HOLE_TYPE" and so on.
inline QString Ags3Text()
{
    QStringList lines;
    for (const Group &g : Groups(false)) {
        if (g.ags4Only)
            continue;
        QStringList heading, units;
        for (const Heading &h : g.headings) {
            // The parentheses make the marker be chosen first and the name appended to either:
            // "*GEOL_TOP" but "*?GEOL_QKEY".
            heading << (h.user ? QStringLiteral("*?") : QStringLiteral("*")) + Ags3Name(h.name);
            // The first unit is overwritten by the tag below, so the first heading of a group must
            // not need a unit, and a group must have at least one heading. The id and code
            // headings that open the groups here have none.
            units << h.unit;
        }
        // The units row carries its tag in the first heading's place.
        units[0] = QStringLiteral("<UNITS>");
        lines << Quote(QStringLiteral("**") + Ags3Name(g.name)) << Line(heading) << Line(units);
        for (const QStringList &row : g.rows)
            lines << Line(row);
        lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The template of the sample: the location group to the borehole
// information, the strata to a lithology table, the sample positions to
// point symbols and the blow counts to interval data. With the AGS 3
// edition's group and heading names when ags4 is false.
inline std::unique_ptr<IXMLImportTemplateType> Template(bool ags4, const QString &agsFile)
{
    // Lets the table below be written once with AGS 4 names: for AGS 3, LOCA_NATE turns into
    // HOLE_NATE, while GEOL_TOP stays as it is.
    auto name = [ags4](const char *text) {
        return ags4 ? QString::fromLatin1(text) : Ags3Name(QString::fromLatin1(text));
    };
    auto importTemplate = NewImportTemplate();
    // With an empty path the connection string is left as the new template has it.
    if (!agsFile.isEmpty())
        importTemplate->SetConnectionString(agsFile);
    // Each pair gives the program's field first and the AGS heading second. Pairs in a vector are
    // used instead of a map because "Edit Text" occurs three times, once for each location heading
    // that becomes a text of its own, and because the order is kept.
    const std::pair<const char *, std::vector<std::pair<const char *, const char *>>> tables[] = {
        {"LOCA",
         {{"Borehole Reference", "LOCA_ID"},
          {"Easting", "LOCA_NATE"},
          {"Northing", "LOCA_NATN"},
          {"Elevation", "LOCA_GL"},
          {"End Depth", "LOCA_FDEP"},
          {"Edit Text", "LOCA_TYPE"},
          {"Edit Text", "LOCA_STAR"},
          {"Edit Text", "LOCA_REM"}}},
        {"GEOL",
         {{"Borehole Reference", "LOCA_ID"},
          {"Top", "GEOL_TOP"},
          {"Base", "GEOL_BASE"},
          {"Lithology", "GEOL_QKEY"},
          {"Description", "GEOL_DESC"}}},
        {"SAMP", {{"Borehole Reference", "LOCA_ID"}, {"Depth", "SAMP_TOP"}, {"Description", "SAMP_REF"}}},
        {"ISPT",
         {{"Borehole Reference", "LOCA_ID"}, {"Top", "ISPT_TOP"}, {"Base", "ISPT_BASE"}, {"Value", "ISPT_NVAL"}}},
    };
    // Matched to the entries above by index, so both lists have to be extended or reordered
    // together: LOCA goes to "BH Info", GEOL to "Lithology", and so on.
    const char *const programTables[] = {"BH Info", "Lithology", "Point Symbol", "Interval Data"};
    for (size_t t = 0; t < std::size(tables); ++t) {
        // Add() hands back the new entry inside the template, which is then filled in place; the
        // reference has to be a reference, not a copy.
        IXMLTableType &table = importTemplate->Table().Add();
        table.SetTableName(name(tables[t].first));
        table.SetHxTableName(QString::fromLatin1(programTables[t]));
        // The program's field name goes in as it stands, and only the heading is converted. For
        // AGS 3, "Borehole Reference" is therefore fed from HOLE_ID in all four tables.
        for (const auto &[field, heading] : tables[t].second) {
            IXMLFieldType &f = table.Field().Add();
            f.SetHxField(QString::fromLatin1(field));
            f.SetImField(name(heading));
        }
    }
    return importTemplate;
}

// The values of the geotechnical design's title block, in the order of its
// labels (Project, Client, Site, Coordinates; Borehole, Drilled, Contractor,
// Method; Elevation, Depth, Logged By, SPT Hammer): the edit texts the
// template makes of the location headings, named after their descriptions.
inline std::array<const char *, 12> DesignFields()
{
    // The position in the array is the only link to a label, so the third text, "General remarks",
    // fills Site. Adding or moving a label means changing this order, and the size in the return
    // type when the count changes.
    return {"Project",     "Client",           "General remarks",
            "Coordinates", "Borehole",         "Date of start of activities",
            "Contractor",  "Type of activity", "Elevation",
            "Total Depth", "Logged By",        "Hammer"};
}

}  // namespace harrowgate
