/*
 * Writes a small AGS 4 file and a matching dictionary into a work folder and opens them through
 * the program's own reader, so that screens can show real groups. The constructor does this in a
 * fixed order, file, dictionary, data module, reader, and Ok() tells whether it got to the end.
 * LoadGroup() then moves the one reader to a group, which affects everyone sharing the sample. The
 * data module is set globally and withdrawn by the destructor, while KeepSampleWith() ties a
 * sample's life to a widget.
 */
#include "screens/AgsScreenSample.h"

#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "ags/ImportAGSReader.h"
#include "data/ClassDefs.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

// A site investigation of three boreholes: project, transmission, units and
// types, the locations and their geology.
const char *const kSampleAgs =
    "\"GROUP\",\"PROJ\"\r\n"
    "\"HEADING\",\"PROJ_ID\",\"PROJ_NAME\",\"PROJ_LOC\",\"PROJ_CLNT\",\"PROJ_CONT\",\"PROJ_ENG\",\"PROJ_MEMO\"\r\n"
    "\"UNIT\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"TYPE\",\"ID\",\"X\",\"X\",\"X\",\"X\",\"X\",\"X\"\r\n"
    "\"DATA\",\"Q2291\",\"Harrow Bypass Stage 2\",\"North Moor\",\"Vale District Council\","
    "\"Tallis Drilling Ltd\",\"Halvorix Consulting\",\"Embankment foundations\"\r\n"
    "\r\n"
    "\"GROUP\",\"TRAN\"\r\n"
    "\"HEADING\",\"TRAN_ISNO\",\"TRAN_DATE\",\"TRAN_PROD\",\"TRAN_STAT\",\"TRAN_AGS\",\"TRAN_DLIM\",\"TRAN_RCON\"\r\n"
    "\"UNIT\",\"\",\"yyyy-mm-dd\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"TYPE\",\"X\",\"DT\",\"X\",\"X\",\"X\",\"X\",\"X\"\r\n"
    "\"DATA\",\"2\",\"2024-03-14\",\"Tallis Drilling Ltd\",\"FINAL\",\"4.1\",\"|\",\"+\"\r\n"
    "\r\n"
    "\"GROUP\",\"UNIT\"\r\n"
    "\"HEADING\",\"UNIT_UNIT\",\"UNIT_DESC\"\r\n"
    "\"UNIT\",\"\",\"\"\r\n"
    "\"TYPE\",\"X\",\"X\"\r\n"
    "\"DATA\",\"m\",\"metre\"\r\n"
    "\"DATA\",\"yyyy-mm-dd\",\"year month day\"\r\n"
    "\r\n"
    "\"GROUP\",\"TYPE\"\r\n"
    "\"HEADING\",\"TYPE_TYPE\",\"TYPE_DESC\"\r\n"
    "\"UNIT\",\"\",\"\"\r\n"
    "\"TYPE\",\"X\",\"X\"\r\n"
    "\"DATA\",\"ID\",\"Unique identifier\"\r\n"
    "\"DATA\",\"X\",\"Text\"\r\n"
    "\"DATA\",\"2DP\",\"Value; 2 decimal places\"\r\n"
    "\"DATA\",\"DT\",\"Date time\"\r\n"
    "\"DATA\",\"PA\",\"Text listed in ABBR group\"\r\n"
    "\r\n"
    "\"GROUP\",\"LOCA\"\r\n"
    "\"HEADING\",\"LOCA_ID\",\"LOCA_TYPE\",\"LOCA_STAT\",\"LOCA_NATE\",\"LOCA_NATN\",\"LOCA_GL\",\"LOCA_FDEP\","
    "\"LOCA_STAR\",\"LOCA_REM\"\r\n"
    "\"UNIT\",\"\",\"\",\"\",\"m\",\"m\",\"m\",\"m\",\"yyyy-mm-dd\",\"\"\r\n"
    "\"TYPE\",\"ID\",\"PA\",\"PA\",\"2DP\",\"2DP\",\"2DP\",\"2DP\",\"DT\",\"X\"\r\n"
    "\"DATA\",\"BH01\",\"CP\",\"FINAL\",\"452310.20\",\"218744.65\",\"41.25\",\"15.50\",\"2024-02-19\","
    "\"Standpipe installed\"\r\n"
    "\"DATA\",\"BH02\",\"CP\",\"FINAL\",\"452388.75\",\"218702.10\",\"40.80\",\"12.00\",\"2024-02-21\",\"\"\r\n"
    "\"DATA\",\"TP03\",\"TP\",\"FINAL\",\"452411.00\",\"218655.40\",\"40.10\",\"3.20\",\"2024-02-23\","
    "\"Groundwater seepage at 2.1 m\"\r\n"
    "\r\n"
    "\"GROUP\",\"GEOL\"\r\n"
    "\"HEADING\",\"LOCA_ID\",\"GEOL_TOP\",\"GEOL_BASE\",\"GEOL_DESC\",\"GEOL_LEG\",\"GEOL_GEOL\",\"GEOL_GEO2\"\r\n"
    "\"UNIT\",\"\",\"m\",\"m\",\"\",\"\",\"\",\"\"\r\n"
    "\"TYPE\",\"ID\",\"2DP\",\"2DP\",\"X\",\"PA\",\"X\",\"X\"\r\n"
    "\"DATA\",\"BH01\",\"0.00\",\"0.40\",\"Dark brown sandy TOPSOIL with rootlets\",\"101\",\"TS\",\"\"\r\n"
    "\"DATA\",\"BH01\",\"0.40\",\"3.80\",\"Firm grey slightly sandy silty CLAY\",\"201\",\"GLACIAL TILL\",\"CLAY\"\r\n"
    "\"DATA\",\"BH01\",\"3.80\",\"9.20\",\"Medium dense brown fine to medium "
    "SAND\",\"301\",\"GLACIOFLUVIAL\",\"SAND\"\r\n"
    "\"DATA\",\"BH01\",\"9.20\",\"15.50\",\"Weak red thinly bedded SANDSTONE\",\"501\",\"SHERWOOD\",\"SANDSTONE\"\r\n"
    "\"DATA\",\"BH02\",\"0.00\",\"0.30\",\"Dark brown sandy TOPSOIL\",\"101\",\"TS\",\"\"\r\n"
    "\"DATA\",\"BH02\",\"0.30\",\"6.50\",\"Stiff brown mottled grey CLAY\",\"201\",\"GLACIAL TILL\",\"CLAY\"\r\n"
    "\"DATA\",\"BH02\",\"6.50\",\"12.00\",\"Dense sandy GRAVEL of rounded "
    "quartzite\",\"401\",\"GLACIOFLUVIAL\",\"GRAVEL\"\r\n"
    "\"DATA\",\"TP03\",\"0.00\",\"0.25\",\"Grass over dark brown TOPSOIL\",\"101\",\"TS\",\"\"\r\n"
    "\"DATA\",\"TP03\",\"0.25\",\"3.20\",\"Soft to firm brown sandy CLAY\",\"201\",\"GLACIAL TILL\",\"CLAY\"\r\n";

// Shortens the dictionary table below to plain literals. The parameters are in the order of the
// struct's members, which the braces fill by position, and an empty status marks a heading that is
// not a key.
TAgsDictHeading Heading(const char *name, const char *status, const char *type, const char *unit, const char *desc,
                        const char *example)
{
    return {QString::fromLatin1(name), QString::fromLatin1(status), QString::fromLatin1(type),
            QString::fromLatin1(unit), QString::fromLatin1(desc),   QString::fromLatin1(example)};
}

// Built anew on each call, both for the dictionary file and for the lookup in GroupDescription().
TAgsDictionaryContent SampleDictionary()
{
    TAgsDictionaryContent content;
    // Has to agree with the edition passed to AgsDictionaryFileName() in the constructor.
    content.Version = 4;
    // Units and types cover what the headings below refer to; a heading with another unit or type
    // needs its entry here as well.
    content.Units = {{QStringLiteral("m"), QStringLiteral("metre")},
                     {QStringLiteral("yyyy-mm-dd"), QStringLiteral("year month day")}};
    content.Types = {{QStringLiteral("ID"), QStringLiteral("Unique identifier")},
                     {QStringLiteral("X"), QStringLiteral("Text")},
                     {QStringLiteral("2DP"), QStringLiteral("Value; 2 decimal places")},
                     {QStringLiteral("DT"), QStringLiteral("Date time")},
                     {QStringLiteral("PA"), QStringLiteral("Text listed in ABBR group")}};
    // Each group is given as name, description, parent and headings. Only GEOL has a parent, since
    // its rows belong to a location through LOCA_ID. Its second key is GEOL_TOP, so a stratum is
    // identified by borehole and top depth, for example BH01 at 0.40.
    content.Groups = {
        {QStringLiteral("PROJ"),
         QStringLiteral("Project Information"),
         QString(),
         {Heading("PROJ_ID", "KEY", "ID", "", "Project identifier", "Q2291"),
          Heading("PROJ_NAME", "", "X", "", "Project title", "Harrow Bypass"),
          Heading("PROJ_LOC", "", "X", "", "Location of site", "North Moor"),
          Heading("PROJ_CLNT", "", "X", "", "Client name", "Vale District Council"),
          Heading("PROJ_CONT", "", "X", "", "Contractors name", "Tallis Drilling Ltd"),
          Heading("PROJ_ENG", "", "X", "", "Project Engineer", "Halvorix Consulting"),
          Heading("PROJ_MEMO", "", "X", "", "General project comments", "")}},
        {QStringLiteral("TRAN"),
         QStringLiteral("Data File Transmission Information / Data Status"),
         QString(),
         {Heading("TRAN_ISNO", "KEY", "X", "", "Issue sequence reference", "1"),
          Heading("TRAN_DATE", "", "DT", "yyyy-mm-dd", "Date of production of data", "2024-03-14"),
          Heading("TRAN_PROD", "", "X", "", "Data file producer", "Tallis Drilling Ltd"),
          Heading("TRAN_STAT", "", "X", "", "Status of data within submission", "FINAL"),
          Heading("TRAN_AGS", "", "X", "", "AGS edition reference", "4.1")}},
        {QStringLiteral("LOCA"),
         QStringLiteral("Location Details"),
         QString(),
         {Heading("LOCA_ID", "KEY", "ID", "", "Location identifier", "BH01"),
          Heading("LOCA_TYPE", "", "PA", "", "Type of activity", "CP"),
          Heading("LOCA_STAT", "", "PA", "", "Status of information relating to this position", "FINAL"),
          Heading("LOCA_NATE", "", "2DP", "m", "National Grid Easting of location or start of traverse", "452310.20"),
          Heading("LOCA_NATN", "", "2DP", "m", "National Grid Northing of location or start of traverse", "218744.65"),
          Heading("LOCA_GL", "", "2DP", "m", "Ground level relative to datum of location", "41.25"),
          Heading("LOCA_FDEP", "", "2DP", "m", "Final depth", "15.50"),
          Heading("LOCA_STAR", "", "DT", "yyyy-mm-dd", "Date of start of activity", "2024-02-19"),
          Heading("LOCA_REM", "", "X", "", "General remarks", "")}},
        {QStringLiteral("GEOL"),
         QStringLiteral("Field Geological Descriptions"),
         QStringLiteral("LOCA"),
         {Heading("LOCA_ID", "KEY", "ID", "", "Location identifier", "BH01"),
          Heading("GEOL_TOP", "KEY", "2DP", "m", "Depth to the top of stratum", "0.40"),
          Heading("GEOL_BASE", "", "2DP", "m", "Depth to the base of description", "3.80"),
          Heading("GEOL_DESC", "", "X", "", "General description of stratum", "Firm grey CLAY"),
          Heading("GEOL_LEG", "", "PA", "", "Legend code", "201"),
          Heading("GEOL_GEOL", "", "X", "", "Geology code", "GLACIAL TILL"),
          Heading("GEOL_GEO2", "", "X", "", "Second geology code", "CLAY")}},
    };
    return content;
}

// Holds a sample for as long as the widget it is a child of.
class TSampleKeeper : public QObject {
public:
    // The parent given to QObject owns the keeper and deletes it, which releases this share of the
    // sample.
    TSampleKeeper(QObject *parent, std::shared_ptr<TAgsScreenSample> sample)
        : QObject(parent), m_sample(std::move(sample))
    {
    }

private:
    // One share among possibly several; the sample is destroyed when the last holder lets go, so
    // pages can be closed in any order.
    std::shared_ptr<TAgsScreenSample> m_sample;
};

}  // namespace

// Each early return skips the line that sets m_ok to true, so a failure at any step shows up in
// Ok() instead of as an exception.
TAgsScreenSample::TAgsScreenSample(const QString &work) : m_dictionary(std::make_unique<TdmAGS>())
{
    // Creates missing parent folders too, and succeeds if the folder is already there.
    if (!QDir().mkpath(work))
        return;
    const QString agsFile = QDir(work).filePath(QStringLiteral("Harrow-SI.ags"));
    QFile file(agsFile);
    // Truncating replaces the file of an earlier run, so no old rows remain behind the new text.
    // The write returns -1 on an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kSampleAgs) < 0)
        return;
    // Closed before the reader opens the same path, so that the buffered text has reached the file
    // by then.
    file.close();
    // Exceptions derived from std::exception that come from writing the dictionary or opening the
    // file end here and become a failed sample.
    try {
        WriteAgsDictionary(QDir(work).filePath(AgsDictionaryFileName(4)), SampleDictionary());
        // Makes this object's data module the current one for the whole program before the file is
        // opened. With several samples, the one built last is current.
        SetDmAGS(m_dictionary.get());
        // The folder that received the dictionary is passed along with the file. absolutePath()
        // gives no closing slash for an ordinary folder, hence the added one.
        m_control.Reader = OpenAgsFile(agsFile, QDir(work).absolutePath() + u'/');
        if (!m_control.Reader)
            return;
        // Called for its effect on the reader, as the result is not used. The sample counts as
        // usable only once this has passed without throwing.
        m_control.Reader->GetAvailableBlocks();
        m_ok = true;
    } catch (const std::exception &) {
        m_ok = false;
    }
}

TAgsScreenSample::~TAgsScreenSample()
{
    // The reader goes first, while the data module it was opened under still exists; m_dictionary
    // itself is destroyed after this body has run.
    m_control.Reader.reset();
    // Withdraws the module only if it is still the current one. If a second sample was built
    // meanwhile and set its own, destroying the first leaves that one in place. Without the reset,
    // dmAGS() would go on returning a pointer to a destroyed object.
    if (dmAGS() == m_dictionary.get())
        SetDmAGS(nullptr);
}

bool TAgsScreenSample::LoadGroup(const QString &group)
{
    // A failed sample may have no reader at all, so this test also guards the pointer used below.
    if (!m_ok)
        return false;
    try {
        // NextBlock() is called only when the group was found. The result is true when both
        // succeed, and a group missing from the file gives false, as does an exception.
        return m_control.Reader->FindBlock(group) && m_control.Reader->NextBlock();
    } catch (const std::exception &) {
        return false;
    }
}

QString TAgsScreenSample::GroupDescription(const QString &group) const
{
    // The temporary dictionary lives until the loop ends because the loop binds directly to its
    // member. The description is returned as a copy, so it outlasts the dictionary.
    for (const TAgsDictGroup &entry : SampleDictionary().Groups)
        if (entry.Name == group)
            return entry.Desc;
    // Groups that the dictionary does not hold, such as UNIT, are described by their own name.
    return group;
}

QStringList TAgsScreenSample::OfferedKinds()
{
    // The order here is the order of the entries in the list of kinds. Screens pick an entry by
    // its text, as the lithology page does, so a kind left out cannot be selected there.
    static const TQDData kinds[] = {qdNote,        qdText,    qdIntervalText, qdPointText,        qdVerticalText,
                                    qdInterval,    qdPoint,   qdTmInterval,   qdLithology,        qdPercentage,
                                    qdInterbed,    qdBitmap,  qdFill,         qdFracture,         qdPtSymbol,
                                    qdSymbol,      qdTadpole, qdWaterLevel,   qdWellConstruction, qdHorzLine,
                                    qdOrientation, qdScales};
    QStringList names;
    for (TQDData kind : kinds)
        names.append(DataTypeName(kind));
    return names;
}

void KeepSampleWith(QWidget &widget, std::shared_ptr<TAgsScreenSample> sample)
{
    // No delete is needed: the widget owns the keeper as a child object and destroys it along with
    // itself. Calling this for several widgets with the same sample gives each its own share.
    new TSampleKeeper(&widget, std::move(sample));
}
