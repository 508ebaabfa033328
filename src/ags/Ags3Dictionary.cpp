// Our AGS 3.1 dictionary: the groups and headings a borehole log draws on,
// with the units and the common abbreviations. Key headings have the status
// "*"; groups that hang below a sample or a hole name it as their parent.

#include "ags/AgsDictionaryBuilder.h"

#include <cstring>

namespace {

// One group of the dictionary as plain text: its four-letter name, its description and the name of
// the group it hangs below. The name is also the join key: Ags3Dictionary compares it with the
// group column of each HeadingRow to collect that group's headings. The fields are pointers to
// string literals, which live as long as the program, so the rows own nothing and can be
// compile-time constants. The QString copies are made only when the dictionary is built.
struct GroupRow {
    const char *name, *desc, *parent;
};

// One heading of one group. The first field names the owning group and is used only for matching;
// the other five are copied into the built dictionary. The group has to be given apart from the
// heading because a heading's prefix does not tell where it stands: SAMP_TOP occurs in CNMT, CLSS
// and other test groups, and MONP_ID occurs in MOND. Rows are filled by position and all fields
// have the same type, so two swapped texts would still compile.
struct HeadingRow {
    const char *group, *heading, *status, *unit, *desc, *example;
};

// A row of two or three texts shared by two tables that read it differently. In kUnits, a is the
// unit, b its description and c is not used; in kAbbreviations, a is the heading, b the code and c
// the description. A change to the order of the fields has to be followed in both tables and in
// both loops that read them.
struct PairRow {
    const char *a, *b, *c;
};

// The 34 groups, in the order in which they enter the built dictionary. A parent is given by name
// and, as the table stands, comes before its children: HOLE before SAMP, SAMP before CLSS, MONP
// before MOND. Nothing here checks that a parent name exists, so a misspelt one would pass into
// the result unnoticed. A new group also needs rows in kHeadings under exactly the same name, or
// it is built with no headings.
constexpr GroupRow kGroups[] = {
    {"PROJ", "Project Information", ""},
    {"ABBR", "Abbreviation Definitions", ""},
    {"CODE", "Chemical Testing Codes", ""},
    {"DICT", "User Defined Groups and Headings", ""},
    {"FILE", "Associated Files", ""},
    {"UNIT", "Definition of Units", ""},
    {"HOLE", "Exploratory Hole Information", "PROJ"},
    {"GEOL", "Field Geological Descriptions", "HOLE"},
    {"DETL", "Stratum Detail Descriptions", "HOLE"},
    {"DREM", "Depth Related Remarks", "HOLE"},
    {"CORE", "Coring Information", "HOLE"},
    {"FRAC", "Fracture Spacing", "HOLE"},
    {"HDIA", "Hole Diameter by Depth", "HOLE"},
    {"CDIA", "Casing Diameter by Depth", "HOLE"},
    {"WSTK", "Water Strikes", "HOLE"},
    {"WSTG", "Water Strike General", "HOLE"},
    {"PTIM", "Boring and Drilling Progress by Time", "HOLE"},
    {"SAMP", "Sample Information", "HOLE"},
    {"ISPT", "Standard Penetration Test Results", "HOLE"},
    {"IPRM", "In Situ Permeability Tests", "HOLE"},
    {"IVAN", "In Situ Vane Tests", "HOLE"},
    {"ISAG", "Soakaway Tests - General", "HOLE"},
    {"ICCT", "On Site Contaminant Tests", "HOLE"},
    {"CNMT", "Contaminant and Chemical Testing", "SAMP"},
    {"CLSS", "Classification Tests", "SAMP"},
    {"GRAD", "Particle Size Distribution Analysis Data", "SAMP"},
    {"TRIG", "Triaxial Tests - Total Stress - General", "SAMP"},
    {"CONG", "Consolidation Tests - General", "SAMP"},
    {"PIPE", "Monitoring Installation Pipe Work", "HOLE"},
    {"MONP", "Monitoring Point Installation", "HOLE"},
    {"MOND", "Monitoring Readings", "MONP"},
    {"STCN", "Static Cone Penetration Tests", "HOLE"},
    {"DPRB", "Dynamic Probe Tests", "HOLE"},
    {"BKFL", "Backfill Details", "HOLE"},
};

// The keys every group below a hole or a sample starts with.
#define HOLE_KEY(g) {g, "HOLE_ID", "*", "", "Exploratory hole or location equivalent", "327/16A"}
// Expands to four rows for group g: HOLE_ID from HOLE_KEY, then SAMP_TOP, SAMP_REF and SAMP_TYPE,
// which together with the hole identify one sample. There is no trailing comma, so the place of
// use supplies it. The nested HOLE_KEY is expanded where SAMP_KEYS is used, not where it is
// defined, so HOLE_KEY has to stay defined until the end of kHeadings. SAMP itself uses this macro
// too, which keeps the keys of the sample group and of the groups below it the same.
#define SAMP_KEYS(g)                                                                  \
    HOLE_KEY(g), {g, "SAMP_TOP", "*", "m", "Depth to top of sample", "24.55"},         \
        {g, "SAMP_REF", "*", "", "Sample reference number", "24"},                     \
        {g, "SAMP_TYPE", "*", "", "Sample type", "U"}
// Expands to six rows: the four sample keys, then SPEC_REF and SPEC_DPTH, which tell apart several
// specimens cut from one sample. CLSS, GRAD, TRIG and CONG use it, while CNMT stops at the sample
// keys. There is no group for specimens in kGroups, so these four groups still name SAMP as their
// parent. For GRAD the result is nine headings: six from here and GRAD_SIZE, GRAD_PERP and
// GRAD_TYPE of its own.
#define SPEC_KEYS(g)                                                                  \
    SAMP_KEYS(g), {g, "SPEC_REF", "*", "", "Specimen reference number", "1"},           \
        {g, "SPEC_DPTH", "*", "m", "Specimen depth", "24.60"}

// The headings of all groups in one flat table. The order of the rows within a group is the order
// of its headings in the built dictionary. Key headings do not always form an unbroken run at the
// start: ABBR_HDNG follows ABBR_DESC, and ICCT_TYPE follows ICCT_DATE, so the status decides, not
// the position. MOND has no macro for its parent's keys and repeats MONP_DIS and MONP_ID by hand;
// a change to those keys in MONP has to be made there as well. Units used here should also be
// listed in kUnits.
constexpr HeadingRow kHeadings[] = {
    {"PROJ", "PROJ_ID", "*", "", "Project identifier", "121415"},
    {"PROJ", "PROJ_NAME", "", "", "Project title", "ACME Gas Works Redevelopment"},
    {"PROJ", "PROJ_LOC", "", "", "Location of site", "Anytown"},
    {"PROJ", "PROJ_CLNT", "", "", "Client name", "ACME Enterprises"},
    {"PROJ", "PROJ_CONT", "", "", "Contractors name", "ACME Drilling Ltd"},
    {"PROJ", "PROJ_ENG", "", "", "Project engineer", "ACME Consulting"},
    {"PROJ", "PROJ_MEMO", "", "", "General project comments", "Stage 1"},
    {"PROJ", "PROJ_DATE", "", "dd/mm/yyyy", "Date of production of data", "05/11/2016"},
    {"PROJ", "PROJ_AGS", "", "", "AGS edition reference", "3.1"},
    {"PROJ", "PROJ_ISNO", "", "", "Issue sequence number", "1"},

    {"ABBR", "ABBR_CODE", "*", "", "Abbreviation used", "TP"},
    {"ABBR", "ABBR_DESC", "", "", "Description of abbreviation", "Trial pit"},
    {"ABBR", "ABBR_HDNG", "*", "", "Field heading in group", "HOLE_TYPE"},
    {"ABBR", "ABBR_LIST", "", "", "Source of abbreviation", "AGS3.1"},
    {"ABBR", "ABBR_REM", "", "", "Remarks", ""},

    {"CODE", "CODE_CODE", "*", "", "Chemical test code", "AS"},
    {"CODE", "CODE_DESC", "", "", "Description of code", "Arsenic"},

    {"DICT", "DICT_TYPE", "*", "", "Flag to indicate definition is a group or heading", "HEADING"},
    {"DICT", "DICT_GRP", "*", "", "Group name", "HOLE"},
    {"DICT", "DICT_HDNG", "*", "", "Heading name", "HOLE_XTRA"},
    {"DICT", "DICT_STAT", "", "", "Key field status", "*"},
    {"DICT", "DICT_DESC", "", "", "Description", "Extra hole information"},
    {"DICT", "DICT_UNIT", "", "", "Units", "m"},
    {"DICT", "DICT_EXMP", "", "", "Example", "12.5"},

    {"FILE", "FILE_FSET", "*", "", "File set reference", "FS1"},
    {"FILE", "FILE_NAME", "*", "", "File name", "BH1.pdf"},
    {"FILE", "FILE_DESC", "", "", "Description of content", "Borehole log"},
    {"FILE", "FILE_TYPE", "", "", "File type", "PDF"},
    {"FILE", "FILE_PROG", "", "", "Parent program", "Viewer 1.0"},
    {"FILE", "FILE_DOCT", "", "", "Document type", "LOG"},
    {"FILE", "FILE_DATE", "", "dd/mm/yyyy", "File date", "05/11/2016"},

    {"UNIT", "UNIT_UNIT", "*", "", "Unit", "m"},
    {"UNIT", "UNIT_DESC", "", "", "Description", "metre"},
    {"UNIT", "UNIT_REM", "", "", "Remarks", ""},

    HOLE_KEY("HOLE"),
    {"HOLE", "HOLE_TYPE", "", "", "Type of exploratory hole", "CP+RC"},
    {"HOLE", "HOLE_NATE", "", "m", "National Grid Easting of exploratory hole", "523145.00"},
    {"HOLE", "HOLE_NATN", "", "m", "National Grid Northing of exploratory hole", "178456.12"},
    {"HOLE", "HOLE_GREF", "", "", "National grid referencing system used", "UK"},
    {"HOLE", "HOLE_GL", "", "m", "Ground level relative to datum of hole", "102.37"},
    {"HOLE", "HOLE_FDEP", "", "m", "Final depth of hole", "32.60"},
    {"HOLE", "HOLE_STAR", "", "dd/mm/yyyy", "Date of start of excavation", "12/02/2016"},
    {"HOLE", "HOLE_LOG", "", "", "Logged by", "ABC"},
    {"HOLE", "HOLE_REM", "", "", "Remarks", "Hand dug inspection pit to 1.20m"},
    {"HOLE", "HOLE_ENDD", "", "dd/mm/yyyy", "End date of hole construction", "14/02/2016"},
    {"HOLE", "HOLE_BACK", "", "", "Details of backfill", "Grout"},
    {"HOLE", "HOLE_CREW", "", "", "Name of the driller or crew", "J Smith"},
    {"HOLE", "HOLE_EXC", "", "", "Plant used", "Cable tool rig"},
    {"HOLE", "HOLE_SHOR", "", "", "Shoring or support used", "None"},
    {"HOLE", "HOLE_STAB", "", "", "Stability", "Stable"},
    {"HOLE", "HOLE_LOCX", "", "m", "Local grid x coordinate", "1250.00"},
    {"HOLE", "HOLE_LOCY", "", "m", "Local grid y coordinate", "3480.50"},
    {"HOLE", "HOLE_LOCZ", "", "m", "Level to local datum", "12.30"},
    {"HOLE", "HOLE_LREF", "", "", "Local grid referencing system used", "Site grid"},
    {"HOLE", "HOLE_ORNT", "", "deg", "Orientation of hole", "45"},
    {"HOLE", "HOLE_INCL", "", "deg", "Inclination of hole measured below the horizontal", "90"},
    {"HOLE", "HOLE_CLST", "", "", "Client's location status", "Final"},
    {"HOLE", "HOLE_DLOG", "", "dd/mm/yyyy", "Date of logging", "15/02/2016"},

    HOLE_KEY("GEOL"),
    {"GEOL", "GEOL_TOP", "*", "m", "Depth to the top of stratum", "16.21"},
    {"GEOL", "GEOL_BASE", "", "m", "Depth to the base of description", "17.25"},
    {"GEOL", "GEOL_DESC", "", "", "General description of stratum", "Stiff grey silty CLAY"},
    {"GEOL", "GEOL_LEG", "", "", "Legend code", "102"},
    {"GEOL", "GEOL_GEOL", "", "", "Geology code", "LC"},
    {"GEOL", "GEOL_GEO2", "", "", "Second geology code", "SAND"},
    {"GEOL", "GEOL_STAT", "", "", "Stratum reference shown on trial pit or traverse sketch", "1"},
    {"GEOL", "GEOL_REM", "", "", "Remarks", ""},

    HOLE_KEY("DETL"),
    {"DETL", "DETL_TOP", "*", "m", "Depth to top of detail description", "3.52"},
    {"DETL", "DETL_BASE", "", "m", "Depth to base of detail description", "3.70"},
    {"DETL", "DETL_DESC", "", "", "Detail description", "Gravel lens"},

    HOLE_KEY("DREM"),
    {"DREM", "DREM_TOP", "*", "m", "Depth of remark", "2.30"},
    {"DREM", "DREM_BASE", "", "m", "Base depth of remark", "2.50"},
    {"DREM", "DREM_REM", "", "", "Depth related remark", "Hole dry"},

    HOLE_KEY("CORE"),
    {"CORE", "CORE_TOP", "*", "m", "Depth to top of core run", "2.54"},
    {"CORE", "CORE_BOT", "", "m", "Depth to bottom of core run", "3.54"},
    {"CORE", "CORE_PREC", "", "%", "Percentage of core recovered in core run (TCR)", "32"},
    {"CORE", "CORE_SREC", "", "%", "Percentage of solid core recovered in core run (SCR)", "23"},
    {"CORE", "CORE_RQD", "", "%", "Rock Quality Designation for core run (RQD)", "20"},
    {"CORE", "CORE_DIAM", "", "mm", "Core diameter", "100"},
    {"CORE", "CORE_TIME", "", "hhmm", "Time taken to drill core run", "0130"},
    {"CORE", "CORE_REM", "", "", "Remarks", ""},

    HOLE_KEY("FRAC"),
    {"FRAC", "FRAC_FROM", "*", "m", "Depth to top in zone of fracture spacing", "2.40"},
    {"FRAC", "FRAC_TO", "*", "m", "Depth to bottom in zone of fracture spacing", "3.80"},
    {"FRAC", "FRAC_SET", "*", "", "Discontinuity set reference", "1"},
    {"FRAC", "FRAC_IMAX", "", "mm", "Maximum fracture spacing over zone", "200"},
    {"FRAC", "FRAC_IAVE", "", "mm", "Average fracture spacing over zone", "90"},
    {"FRAC", "FRAC_IMIN", "", "mm", "Minimum fracture spacing over zone", "20"},
    {"FRAC", "FRAC_FI", "", "", "Fracture index over zone", "12"},
    {"FRAC", "FRAC_REM", "", "", "Remarks", ""},

    HOLE_KEY("HDIA"),
    {"HDIA", "HDIA_DPTH", "*", "m", "Depth of base of hole section", "5.00"},
    {"HDIA", "HDIA_DIAM", "*", "mm", "Hole diameter", "150"},
    {"HDIA", "HDIA_REM", "", "", "Remarks", ""},

    HOLE_KEY("CDIA"),
    {"CDIA", "CDIA_CDEP", "*", "m", "Depth of base of casing", "12.50"},
    {"CDIA", "CDIA_CASE", "*", "mm", "Casing diameter", "150"},
    {"CDIA", "CDIA_REM", "", "", "Remarks", ""},

    HOLE_KEY("WSTK"),
    {"WSTK", "WSTK_DEP", "*", "m", "Depth to water strike", "13.20"},
    {"WSTK", "WSTK_NMIN", "*", "min", "Minutes after strike", "20"},
    {"WSTK", "WSTK_POST", "", "m", "Depth to water after the time given", "12.90"},
    {"WSTK", "WSTK_CAS", "", "m", "Casing depth at time of water strike", "12.00"},
    {"WSTK", "WSTK_SEAL", "", "m", "Depth at which casing sealed water strike", "14.00"},
    {"WSTK", "WSTK_DATE", "", "dd/mm/yyyy", "Date of water strike", "13/02/2016"},
    {"WSTK", "WSTK_REM", "", "", "Remarks", ""},

    HOLE_KEY("WSTG"),
    {"WSTG", "WSTG_DPTH", "*", "m", "Depth to water strike", "13.20"},
    {"WSTG", "WSTG_DTIM", "", "dd/mm/yyyy", "Date of water strike", "13/02/2016"},
    {"WSTG", "WSTG_CAS", "", "m", "Casing depth at time of water strike", "12.00"},
    {"WSTG", "WSTG_SEAL", "", "m", "Depth at which casing sealed water strike", "14.00"},
    {"WSTG", "WSTG_REM", "", "", "Remarks", ""},

    HOLE_KEY("PTIM"),
    {"PTIM", "PTIM_DATE", "*", "dd/mm/yyyy", "Date of progress reading", "13/02/2016"},
    {"PTIM", "PTIM_TIME", "*", "hhmm", "Time of progress reading", "0800"},
    {"PTIM", "PTIM_DEP", "", "m", "Hole depth at time of reading", "12.50"},
    {"PTIM", "PTIM_CAS", "", "m", "Casing depth at time of reading", "12.00"},
    {"PTIM", "PTIM_WAT", "", "m", "Depth to water at time of reading", "7.50"},
    {"PTIM", "PTIM_REM", "", "", "Remarks", "Start of shift"},

    SAMP_KEYS("SAMP"),
    {"SAMP", "SAMP_ID", "", "", "Sample unique identifier", "ABC121415010"},
    {"SAMP", "SAMP_BASE", "", "m", "Depth to base of sample", "25.00"},
    {"SAMP", "SAMP_DATE", "", "dd/mm/yyyy", "Date sample taken", "13/02/2016"},
    {"SAMP", "SAMP_TIME", "", "hhmm", "Time sample taken", "1030"},
    {"SAMP", "SAMP_BAR", "", "mm", "Sample barrel diameter", "100"},
    {"SAMP", "SAMP_TEMP", "", "DegC", "Sample temperature at time of sampling", "12"},
    {"SAMP", "SAMP_PRES", "", "bar", "Gas pressure above sample", "1.0"},
    {"SAMP", "SAMP_FLOW", "", "l/min", "Gas flow rate", "0.5"},
    {"SAMP", "SAMP_UBLO", "", "", "Number of blows required to drive sampler", "45"},
    {"SAMP", "SAMP_CONT", "", "", "Sample container", "Glass jar"},
    {"SAMP", "SAMP_PREP", "", "", "Details of sample preparation at time of sampling", "Filtered"},
    {"SAMP", "SAMP_SDIA", "", "mm", "Sample diameter", "100"},
    {"SAMP", "SAMP_WDEP", "", "m", "Depth to water below ground surface at time of sampling", "7.50"},
    {"SAMP", "SAMP_RECV", "", "%", "Percentage of sample recovered", "85"},
    {"SAMP", "SAMP_DESC", "", "", "Sample description", "Stiff grey CLAY"},
    {"SAMP", "SAMP_REM", "", "", "Remarks", ""},

    HOLE_KEY("ISPT"),
    {"ISPT", "ISPT_TOP", "*", "m", "Depth to top of test", "13.50"},
    {"ISPT", "ISPT_SEAT", "", "", "Number of blows for seating drive", "4"},
    {"ISPT", "ISPT_MAIN", "", "", "Number of blows for main test drive", "31"},
    {"ISPT", "ISPT_NPEN", "", "mm", "Total penetration for main test drive", "300"},
    {"ISPT", "ISPT_NVAL", "", "", "SPT uncorrected N value", "31"},
    {"ISPT", "ISPT_REP", "", "", "SPT reported result", "4,4/6,7,8,10 N=31"},
    {"ISPT", "ISPT_CAS", "", "m", "Casing depth at time of test", "12.00"},
    {"ISPT", "ISPT_WAT", "", "m", "Depth to water at time of test", "7.50"},
    {"ISPT", "ISPT_TYPE", "", "", "Type of SPT test", "S"},
    {"ISPT", "ISPT_INC1", "", "", "Number of blows for 1st increment", "2"},
    {"ISPT", "ISPT_INC2", "", "", "Number of blows for 2nd increment", "2"},
    {"ISPT", "ISPT_INC3", "", "", "Number of blows for 3rd increment", "6"},
    {"ISPT", "ISPT_INC4", "", "", "Number of blows for 4th increment", "7"},
    {"ISPT", "ISPT_INC5", "", "", "Number of blows for 5th increment", "8"},
    {"ISPT", "ISPT_INC6", "", "", "Number of blows for 6th increment", "10"},
    {"ISPT", "ISPT_REM", "", "", "Remarks", ""},

    HOLE_KEY("IPRM"),
    {"IPRM", "IPRM_TOP", "*", "m", "Depth to top of test zone", "5.00"},
    {"IPRM", "IPRM_BASE", "*", "m", "Depth to base of test zone", "6.50"},
    {"IPRM", "IPRM_STG", "*", "", "Test stage reference", "1"},
    {"IPRM", "IPRM_TYPE", "", "", "Type of test", "Falling head"},
    {"IPRM", "IPRM_PRWL", "", "m", "Depth to water prior to test", "3.20"},
    {"IPRM", "IPRM_TDEP", "", "m", "Depth of hole at time of test", "6.50"},
    {"IPRM", "IPRM_IPRM", "", "m/s", "Permeability", "1.2e-06"},
    {"IPRM", "IPRM_REM", "", "", "Remarks", ""},

    HOLE_KEY("IVAN"),
    {"IVAN", "IVAN_DPTH", "*", "m", "Depth of vane test", "3.50"},
    {"IVAN", "IVAN_TESN", "*", "", "Vane test number", "1"},
    {"IVAN", "IVAN_IVAN", "", "kPa", "Vane test result", "45"},
    {"IVAN", "IVAN_IVAR", "", "kPa", "Vane test remoulded result", "20"},
    {"IVAN", "IVAN_DIA", "", "mm", "Vane diameter", "50"},
    {"IVAN", "IVAN_TYPE", "", "", "Vane type", "Hand"},
    {"IVAN", "IVAN_REM", "", "", "Remarks", ""},

    HOLE_KEY("ISAG"),
    {"ISAG", "ISAG_TESN", "*", "", "Test reference", "1"},
    {"ISAG", "ISAG_DATE", "", "dd/mm/yyyy", "Date of test", "13/02/2016"},
    {"ISAG", "ISAG_DPTH", "", "m", "Depth of pit", "2.00"},
    {"ISAG", "ISAG_LEN", "", "m", "Length of pit", "1.50"},
    {"ISAG", "ISAG_WID", "", "m", "Width of pit", "0.60"},
    {"ISAG", "ISAG_RATE", "", "m/s", "Soil infiltration rate", "2.0e-05"},
    {"ISAG", "ISAG_REM", "", "", "Remarks", ""},

    HOLE_KEY("ICCT"),
    {"ICCT", "ICCT_TESN", "*", "", "Test reference", "1"},
    {"ICCT", "ICCT_DPTH", "*", "m", "Depth of test", "1.50"},
    {"ICCT", "ICCT_DATE", "", "dd/mm/yyyy", "Date of test", "13/02/2016"},
    {"ICCT", "ICCT_TYPE", "*", "", "Determinand", "CH4"},
    {"ICCT", "ICCT_RES", "", "", "Test result", "1.5"},
    {"ICCT", "ICCT_UNIT", "", "", "Units of the result", "%"},
    {"ICCT", "ICCT_METH", "", "", "Test method", "Gas meter"},
    {"ICCT", "ICCT_REM", "", "", "Remarks", ""},

    SAMP_KEYS("CNMT"),
    {"CNMT", "CNMT_TYPE", "*", "", "Chemical code", "AS"},
    {"CNMT", "CNMT_TTYP", "*", "", "Test type", "SOLID_TOTAL"},
    {"CNMT", "CNMT_RESL", "", "", "Result", "12.3"},
    {"CNMT", "CNMT_UNIT", "", "", "Units of the result", "mg/kg"},
    {"CNMT", "CNMT_METH", "", "", "Test method", "ICP-OES"},
    {"CNMT", "CNMT_LAB", "", "", "Name of testing laboratory", "ACME Laboratories"},
    {"CNMT", "CNMT_ULIM", "", "", "Upper detection limit", "1000"},
    {"CNMT", "CNMT_LLIM", "", "", "Lower detection limit", "0.5"},
    {"CNMT", "CNMT_REM", "", "", "Remarks", ""},

    SPEC_KEYS("CLSS"),
    {"CLSS", "CLSS_NMC", "", "%", "Natural moisture content", "24"},
    {"CLSS", "CLSS_LL", "", "%", "Liquid limit", "58"},
    {"CLSS", "CLSS_PL", "", "%", "Plastic limit", "22"},
    {"CLSS", "CLSS_BDEN", "", "Mg/m3", "Bulk density", "2.03"},
    {"CLSS", "CLSS_DDEN", "", "Mg/m3", "Dry density", "1.64"},
    {"CLSS", "CLSS_PD", "", "Mg/m3", "Particle density", "2.65"},
    {"CLSS", "CLSS_425", "", "%", "Percentage passing 425 um sieve", "96"},
    {"CLSS", "CLSS_LS", "", "%", "Linear shrinkage", "12"},
    {"CLSS", "CLSS_REM", "", "", "Remarks", ""},

    SPEC_KEYS("GRAD"),
    {"GRAD", "GRAD_SIZE", "*", "mm", "Sieve or particle size", "0.063"},
    {"GRAD", "GRAD_PERP", "", "%", "Percentage passing or finer than", "35"},
    {"GRAD", "GRAD_TYPE", "", "", "Grading analysis test type", "WS"},

    SPEC_KEYS("TRIG"),
    {"TRIG", "TRIG_TYPE", "", "", "Test type", "UU"},
    {"TRIG", "TRIG_COND", "", "", "Sample condition", "Undisturbed"},
    {"TRIG", "TRIG_REM", "", "", "Remarks", ""},

    SPEC_KEYS("CONG"),
    {"CONG", "CONG_TYPE", "", "", "Consolidation test type", "Oedometer"},
    {"CONG", "CONG_COND", "", "", "Sample condition", "Undisturbed"},
    {"CONG", "CONG_DIAM", "", "mm", "Test specimen diameter", "75"},
    {"CONG", "CONG_HIGT", "", "mm", "Test specimen height", "20"},
    {"CONG", "CONG_MCI", "", "%", "Initial moisture content", "25"},
    {"CONG", "CONG_MCF", "", "%", "Final moisture content", "22"},
    {"CONG", "CONG_BDEN", "", "Mg/m3", "Initial bulk density", "2.01"},
    {"CONG", "CONG_DDEN", "", "Mg/m3", "Initial dry density", "1.61"},
    {"CONG", "CONG_REM", "", "", "Remarks", ""},

    HOLE_KEY("PIPE"),
    {"PIPE", "PIPE_REF", "*", "", "Pipe reference", "1"},
    {"PIPE", "PIPE_TOP", "*", "m", "Depth to top of pipe section", "0.00"},
    {"PIPE", "PIPE_BASE", "", "m", "Depth to base of pipe section", "5.00"},
    {"PIPE", "PIPE_DIAM", "", "mm", "Pipe diameter", "50"},
    {"PIPE", "PIPE_TYPE", "", "", "Pipe type", "SLOT"},
    {"PIPE", "PIPE_REM", "", "", "Remarks", ""},

    HOLE_KEY("MONP"),
    {"MONP", "MONP_DIS", "*", "m", "Distance of monitoring point below ground level", "12.50"},
    {"MONP", "MONP_ID", "*", "", "Monitoring point reference", "P1"},
    {"MONP", "MONP_TYPE", "", "", "Instrument type", "SP"},
    {"MONP", "MONP_TRZ", "", "m", "Depth to top of response zone", "11.00"},
    {"MONP", "MONP_BRZ", "", "m", "Depth to base of response zone", "14.00"},
    {"MONP", "MONP_DATE", "", "dd/mm/yyyy", "Date of installation", "14/02/2016"},
    {"MONP", "MONP_REM", "", "", "Remarks", ""},

    HOLE_KEY("MOND"),
    {"MOND", "MONP_DIS", "*", "m", "Distance of monitoring point below ground level", "12.50"},
    {"MOND", "MONP_ID", "*", "", "Monitoring point reference", "P1"},
    {"MOND", "MOND_DATE", "*", "dd/mm/yyyy", "Date of reading", "20/02/2016"},
    {"MOND", "MOND_TIME", "*", "hhmm", "Time of reading", "0930"},
    {"MOND", "MOND_TYPE", "*", "", "Type of reading", "WDEP"},
    {"MOND", "MOND_READ", "", "", "Reading", "7.42"},
    {"MOND", "MOND_UNIT", "", "", "Units of the reading", "m"},
    {"MOND", "MOND_REM", "", "", "Remarks", ""},

    HOLE_KEY("STCN"),
    {"STCN", "STCN_DPTH", "*", "m", "Depth of result", "3.25"},
    {"STCN", "STCN_TESN", "*", "", "Test reference", "1"},
    {"STCN", "STCN_RES", "", "MN/m2", "Cone resistance", "12.5"},
    {"STCN", "STCN_FRES", "", "MN/m2", "Local unit side friction resistance", "0.10"},
    {"STCN", "STCN_PWP1", "", "MN/m2", "Pore pressure at cone tip", "0.20"},
    {"STCN", "STCN_PWP2", "", "MN/m2", "Pore pressure behind the cone", "0.21"},
    {"STCN", "STCN_FRR", "", "%", "Friction ratio", "0.8"},
    {"STCN", "STCN_TYPE", "", "", "Cone type", "CPTU"},
    {"STCN", "STCN_REM", "", "", "Remarks", ""},

    HOLE_KEY("DPRB"),
    {"DPRB", "DPRB_DPTH", "*", "m", "Depth to base of increment", "0.10"},
    {"DPRB", "DPRB_BLOW", "", "", "Number of blows for the increment", "4"},
    {"DPRB", "DPRB_TYPE", "", "", "Type of probe", "DPSH"},
    {"DPRB", "DPRB_REM", "", "", "Remarks", ""},

    HOLE_KEY("BKFL"),
    {"BKFL", "BKFL_TOP", "*", "m", "Depth to top of backfill", "0.00"},
    {"BKFL", "BKFL_BASE", "", "m", "Depth to base of backfill", "1.00"},
    {"BKFL", "BKFL_LEG", "", "", "Backfill legend code", "BENT"},
    {"BKFL", "BKFL_DESC", "", "", "Backfill description", "Bentonite seal"},
    {"BKFL", "BKFL_REM", "", "", "Remarks", ""},
};

#undef SPEC_KEYS
#undef SAMP_KEYS
#undef HOLE_KEY

// The units with their descriptions; the third field is not needed and stays null. Each unit named
// in the unit column of kHeadings has a row here, and a few more serve as values of headings such
// as CNMT_UNIT, whose example is mg/kg. Upper and lower case carry meaning: Mg/m3 is megagrams per
// cubic metre, whereas mg/kg starts with milligrams. Nothing compares the two tables, so a heading
// with a new unit needs its row added by hand.
constexpr PairRow kUnits[] = {
    {"%", "percentage", nullptr},
    {"bar", "bar", nullptr},
    {"deg", "degree (angle)", nullptr},
    {"DegC", "degree Celsius", nullptr},
    {"dd/mm/yyyy", "day/month/year", nullptr},
    {"hhmm", "hours and minutes", nullptr},
    {"kPa", "kiloPascal", nullptr},
    {"l/min", "litres per minute", nullptr},
    {"m", "metre", nullptr},
    {"m/s", "metres per second", nullptr},
    {"Mg/m3", "megagrams per cubic metre", nullptr},
    {"mg/kg", "milligrams per kilogram", nullptr},
    {"mg/l", "milligrams per litre", nullptr},
    {"min", "minutes", nullptr},
    {"mm", "millimetre", nullptr},
    {"MN/m2", "meganewtons per square metre", nullptr},
    {"ppm", "parts per million", nullptr},
};

// The abbreviations as heading, code and description. A code has a meaning only together with its
// heading: C is a core sample under SAMP_TYPE but a solid cone under ISPT_TYPE, and WS is a window
// sample under HOLE_TYPE but a wet sieve under GRAD_TYPE. The rows name no group, so one set of
// SAMP_TYPE codes serves every group that repeats that key. The list does not cover all coded
// headings; MOND_TYPE, for instance, has the example WDEP in kHeadings but no rows here.
constexpr PairRow kAbbreviations[] = {
    {"HOLE_TYPE", "CP", "Cable percussion (shell and auger)"},
    {"HOLE_TYPE", "CPT", "Static cone penetration test"},
    {"HOLE_TYPE", "DP", "Dynamic probe"},
    {"HOLE_TYPE", "IP", "Inspection pit"},
    {"HOLE_TYPE", "RC", "Rotary core"},
    {"HOLE_TYPE", "RO", "Rotary open hole"},
    {"HOLE_TYPE", "TP", "Trial pit or trench"},
    {"HOLE_TYPE", "WS", "Window sample"},
    {"SAMP_TYPE", "B", "Bulk disturbed sample"},
    {"SAMP_TYPE", "C", "Core sample"},
    {"SAMP_TYPE", "D", "Small disturbed sample"},
    {"SAMP_TYPE", "ES", "Environmental soil sample"},
    {"SAMP_TYPE", "EW", "Environmental water sample"},
    {"SAMP_TYPE", "G", "Gas sample"},
    {"SAMP_TYPE", "LB", "Large bulk disturbed sample"},
    {"SAMP_TYPE", "P", "Piston sample"},
    {"SAMP_TYPE", "U", "Undisturbed sample - open drive"},
    {"SAMP_TYPE", "W", "Water sample"},
    {"ISPT_TYPE", "C", "Solid cone"},
    {"ISPT_TYPE", "S", "Split spoon sampler"},
    {"PIPE_TYPE", "PLAIN", "Plain pipe"},
    {"PIPE_TYPE", "SLOT", "Slotted pipe"},
    {"MONP_TYPE", "SP", "Standpipe piezometer"},
    {"MONP_TYPE", "GAS", "Gas monitoring standpipe"},
    {"MONP_TYPE", "INC", "Inclinometer"},
    {"GRAD_TYPE", "WS", "Wet sieve"},
    {"GRAD_TYPE", "DS", "Dry sieve"},
    {"GRAD_TYPE", "HYD", "Hydrometer"},
    {"GRAD_TYPE", "PIP", "Pipette"},
    {"CNMT_TYPE", "AS", "Arsenic"},
    {"CNMT_TYPE", "CD", "Cadmium"},
    {"CNMT_TYPE", "CR", "Chromium"},
    {"CNMT_TYPE", "CU", "Copper"},
    {"CNMT_TYPE", "HG", "Mercury"},
    {"CNMT_TYPE", "NI", "Nickel"},
    {"CNMT_TYPE", "PB", "Lead"},
    {"CNMT_TYPE", "PH", "pH"},
    {"CNMT_TYPE", "ZN", "Zinc"},
};

// Decodes a table text as UTF-8 into a QString of its own, so a character outside ASCII comes
// through if the source file is stored as UTF-8. A null pointer gives a null QString. That covers
// a field left out at the end of a row, which C++ sets to null. It does not cover the group names
// compared with strcmp, which have to be present in every row.
QString Text(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

}  // namespace

// Builds the whole dictionary from the constant tables and returns it by value. It keeps no state
// between calls: each call repeats the work and gives a separate copy, which the caller may change
// without affecting later calls. The only link made here is that of headings to their groups;
// parents, units and abbreviations stay plain names for the user of the result to resolve.
TAgsDictionaryContent Ags3Dictionary()
{
    // Filled step by step below. The groups, units and abbreviations do not depend on each other,
    // so only the order within each list matters.
    TAgsDictionaryContent content;
    // A whole number, so the edition 3.1 is recorded here by its major part only; the full edition
    // shows up only as the example text of PROJ_AGS.
    content.Version = 3;
    for (const GroupRow &g : kGroups) {
        // The values go in by position: name, description, parent, then an empty list that the
        // loop below fills. The first three are all texts, so a change of their order in
        // TAgsDictGroup would not be caught by the compiler.
        TAgsDictGroup group{Text(g.name), Text(g.desc), Text(g.parent), {}};
        // Goes through the whole heading table for every group, so the rows of one group need not
        // stand together. For DETL it picks up four rows: HOLE_ID from the macro, then DETL_TOP,
        // DETL_BASE and DETL_DESC. strcmp compares the characters, because equal literals need not
        // share an address; it is exact and case-sensitive. A row whose group is not in kGroups
        // matches in no pass and is dropped without notice. The null QString after the status
        // fills a member for which HeadingRow has no column.
        for (const HeadingRow &h : kHeadings)
            if (std::strcmp(h.group, g.name) == 0)
                group.Headings.push_back(
                    {Text(h.heading), Text(h.status), QString(), Text(h.unit), Text(h.desc), Text(h.example)});
        // Moved rather than copied, since the group now carries its full heading list. It must
        // come after the heading loop, and group must not be read afterwards; the next pass
        // declares a new one.
        content.Groups.push_back(std::move(group));
    }
    // Takes only a and b, so the null third field never reaches Text. The first row becomes the
    // pair "%" and "percentage".
    for (const PairRow &u : kUnits)
        content.Units.emplace_back(Text(u.a), Text(u.b));
    // Here all three fields count: heading, code, description, in that order. The table is copied
    // as it stands, with no check for a repeated code or for a heading that kHeadings does not
    // have.
    for (const PairRow &a : kAbbreviations)
        content.Abbreviations.push_back({Text(a.a), Text(a.b), Text(a.c)});
    // The result holds QStrings of its own and no pointers into the tables.
    return content;
}
