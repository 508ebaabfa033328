/*
 * Runs TLASReader over LAS files that the tests write to a temporary folder or take from stored
 * fixtures, and compares what comes out with tables of expected values. The usual path is
 * SetFilename, which reads the header and fills DataCols and HeaderWarnings, then setting Include
 * and the other options, then ExtractData or GetMinMaxVals, which go back to the file for its
 * data. The options come after SetFilename because opening a new file resets some of them and
 * builds the curves anew. What a data pass leaves out or reads as absent is kept in DataFindings,
 * and the tests check the kind and the file line of such findings. Rows come back as one flat
 * vector, row after row, with one value per included curve. The last part generates wrapped and
 * delimited blocks at random and checks that a damaged block is dropped whole, so that its values
 * do not slip into another row or curve.
 */
#include "exchange/ULASReader.h"

#include "exchange/LasTestSupport.h"
#include "platform/CodePageChoice.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"

#include <QRegularExpression>

#include <rapidcheck/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace {

using las_test::LasFileTest;
using las_test::LasText;
using Rows = std::vector<double>;

// ---------------------------------------------------------------------------
// Header lines
// ---------------------------------------------------------------------------

struct VarCase {
    // The raw header line, which also serves as the trace text when a case fails.
    const char *line;
    const char *name, *units, *value, *desc;
};

// Fixes where a header line is cut: the name ends at the first dot, the units run from there to
// the next blank, and a colon parts the value from the description. Blanks around the parts are
// trimmed, as "UWI ." giving "UWI" shows.
TEST(LasVarTest, HeaderLinesCutIntoNameUnitsValueAndDescription)
{
    // DATE and TIME carry the same text but are cut at different colons. For DATE the colons of
    // 12:30:00 stay in the value, while for TIME the first colon ends it, leaving "13-DEC-86 12".
    // In "GR.GAPI: GAMMA" the colon touches the units and is taken with them as "GAPI:", so no
    // colon is left and GAMMA becomes the value instead of the description.
    const VarCase cases[] = {
        {"DATE.   13-DEC-86 12:30:00 : LOG DATE", "DATE", "", "13-DEC-86 12:30:00", "LOG DATE"},
        {"TIME.   13-DEC-86 12:30:00 : LOG DATE", "TIME", "", "13-DEC-86 12", "30:00 : LOG DATE"},
        {"STRT.M 1670.0 : START DEPTH", "STRT", "M", "1670.0", "START DEPTH"},
        {"STRT. 1670.0 :", "STRT", "", "1670.0", ""},
        {"JUST A NAME", "JUST A NAME", "", "", ""},
        {"GR.GAPI: GAMMA", "GR", "GAPI:", "GAMMA", ""},
        {"DEPT.M  : 1 DEPTH", "DEPT", "M", "", "1 DEPTH"},
        {"UWI .  100123401234W500 : UNIQUE WELL ID", "UWI", "", "100123401234W500", "UNIQUE WELL ID"},
        {"RHOB.K/M3    45 350 02 00 : BULK DENSITY", "RHOB", "K/M3", "45 350 02 00", "BULK DENSITY"},
        {"NOVALUE.", "NOVALUE", "", "", ""},
    };
    for (const VarCase &c : cases) {
        SCOPED_TRACE(c.line);
        const TLASVar var(QString::fromUtf8(c.line));
        EXPECT_EQ(var.Name, c.name);
        EXPECT_EQ(var.Units, c.units);
        EXPECT_EQ(var.Value, c.value);
        EXPECT_EQ(var.Desc, c.desc);
        // A line that has just been parsed is not selected for import; the caller has to set
        // Include.
        EXPECT_FALSE(var.Include);
    }
    const TLASColVar curve(QStringLiteral("GR.GAPI : Gamma"));
    // The leading blank in " none" is part of the expected text. Min and Max start as an interval
    // open on both sides, -1e300 to 1e300, the reverse of what a range pass leaves when it takes
    // no row.
    EXPECT_EQ(curve.FieldName, " none");
    EXPECT_EQ(curve.Min, -1e300);
    EXPECT_EQ(curve.Max, 1e300);
}

// ---------------------------------------------------------------------------
// The header
// ---------------------------------------------------------------------------

struct HeaderCase {
    const char *what;
    QStringList lines;
    // The code the reader holds after a header it could still read; 0 means that nothing was
    // found. The table expects 1 for the version, 3 for the step, 4 for the null value, 5 for
    // differing units and 6 for a well without a name.
    int errorCode;
    double version, start, stop, step, nullVal;
    bool wrapped;
    TUnits unit;
    const char *wellName;  // nullptr: a made-up name
    int curves;
};

class LasHeaderTest : public LasFileTest {};

// Covers headers that are read to the end, with or without a warning. A finding here sets
// ErrorCode and leaves a usable default in place, such as -999.25 for the null value or 0 for the
// step, whereas the fatal findings tested further down throw.
TEST_F(LasHeaderTest, WarningsAndValuesOfTheHeader)
{
    // Shared by the cases that don't test the curve section. Its depth is in M, which is why files
    // with STRT.F still expect tuMeters: the unit of the depth curve outranks that of the well
    // section.
    const QStringList curve = {"~Curve", "DEPT.M : depth", "GR.GAPI : gamma"};
    // In the 1.2 case "WELL. WELL: ANY ET AL 12-34" is cut into the value WELL and the description
    // "ANY ET AL 12-34", and the well is named by the description. "STRT.M 5 : START" in the same
    // file keeps 5 as its start, so the swap must leave the numeric lines alone. From 3.0 on,
    // "WRAP. YES" has no effect and Wrapped() stays false.
    const HeaderCase cases[] = {
        {"a plain 2.0 file",
         QStringList{"~Version", "VERS. 2.0 :", "WRAP. YES :", "~Well",
                     "STRT.M 10 :", "STOP.M 20 :", "STEP.M 0.5 :", "NULL. -9999 :", "WELL. ALPHA 1 : name"} +
             curve,
         0, 2.0, 10, 20, 0.5, -9999, true, tuMeters, "ALPHA 1", 2},
        {"a 3.0 file is read on purpose, without its wrap line",
         QStringList{"~Version", "VERS. 3.0 :", "WRAP. YES :", "~Well",
                     "STRT.F 10 :", "STOP.F 20 :", "STEP.F 1 :", "WELL. BETA :"} +
             curve,
         0, 3.0, 10, 20, 1, -999.25, false, tuMeters, "BETA", 2},
        {"a later version is read on without its wrap line",
         QStringList{"~Version", "VERS. 4.0 :", "WRAP. YES :", "~Well",
                     "STRT.F 10 :", "STOP.F 20 :", "STEP.F 1 :", "WELL. BETA :"} +
             curve,
         1, 4.0, 10, 20, 1, -999.25, false, tuMeters, "BETA", 2},
        {"a version that is no number", QStringList{"~Version", "VERS. two :", "~Well", "WELL. G :"} + curve, 1, 0, 0,
         0, 0, -999.25, false, tuMeters, "G", 2},
        {"version 1.2 swaps value and description, not for LAT or STRT",
         QStringList{"~Version", "VERS. 1.2 :", "~Well", "STRT.M 5 : START",
                     "STOP.M 6 :", "STEP.M 1 :", "LAT. 51.5 : LATITUDE", "WELL. WELL: ANY ET AL 12-34"} +
             curve,
         0, 1.2, 5, 6, 1, -999.25, false, tuMeters, "ANY ET AL 12-34", 2},
        {"no STEP line: the units differ",
         QStringList{"~Version", "VERS. 2.0 :", "~Well", "STRT.M 1 :", "STOP.M 9 :", "WELL. W :"} + curve, 5, 2.0, 1, 9,
         0, -999.25, false, tuMeters, "W", 2},
        {"a step that is no number", QStringList{"~Version", "VERS. 2.0 :", "~Well", "STEP. x :", "WELL. W :"} + curve,
         3, 2.0, 0, 0, 0, -999.25, false, tuMeters, "W", 2},
        {"a null value that is no number, beyond the double range",
         QStringList{"~Version", "VERS. 2.0 :", "~Well", "NULL. 1e999 :", "WELL. W :"} + curve, 4, 2.0, 0, 0, 0,
         -999.25, false, tuMeters, "W", 2},
        {"UWI names the well when WELL is empty",
         QStringList{"~Version", "VERS. 2.0 :", "~Well", "WELL. :", "UWI. 100/01 :"} + curve, 0, 2.0, 0, 0, 0, -999.25,
         false, tuMeters, "100/01", 2},
        {"no name at all", QStringList{"~Version", "VERS. 2.0 :", "~Well", "COMP. ACME :"} + curve, 6, 2.0, 0, 0, 0,
         -999.25, false, tuMeters, nullptr, 2},
        {"the depth curve's unit wins over the well section's",
         QStringList{"~Version", "VERS. 2.0 :", "~Well", "STRT.M 1 :", "STOP.M 2 :", "STEP.M 1 :", "WELL. W :",
                     "~Curve", "DEPT.FT : depth", "GR.GAPI : gamma", "SP.MV : sp"},
         0, 2.0, 1, 2, 1, -999.25, false, tuFeet, "W", 3},
        {"tabs, comments and unknown sections",
         QStringList{"# written by hand", "~Version", "VERS.\t2.0\t:", "", "~Xtra", "whatever . this : is", "~Well",
                     "#STRT.M nonsense", "WELL.\tTAB WELL\t: name"} +
             curve,
         0, 2.0, 0, 0, 0, -999.25, false, tuMeters, "TAB WELL", 2},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh reader per case, because options and results stay on the object from one file to
        // the next, and setting the same filename again would read nothing.
        TLASReader reader;
        // A data row of one value per curve: a row of fewer would leave the curves past it out.
        QStringList row;
        for (int k = 1; k <= c.curves; ++k)
            row << QString::number(k);
        // With two curves the data row is "1 2". The header is judged through SetFilename alone,
        // and even the cases with an error code must pass it without an exception.
        ASSERT_NO_THROW(reader.SetFilename(Write((c.lines.join('\n') + "\n~A\n" + row.join(' ') + "\n").toUtf8())));
        EXPECT_EQ(reader.ErrorCode, c.errorCode);
        EXPECT_DOUBLE_EQ(reader.Version, c.version);
        EXPECT_EQ(reader.Start, c.start);
        EXPECT_EQ(reader.Stop, c.stop);
        EXPECT_EQ(reader.Step, c.step);
        EXPECT_EQ(reader.NullVal, c.nullVal);
        EXPECT_EQ(reader.Wrapped(), c.wrapped);
        EXPECT_EQ(reader.DepthUnit, c.unit);
        if (c.wellName) {
            EXPECT_EQ(reader.WellName, c.wellName);
        } else {
            // When neither WELL nor UWI gives a name the reader makes one up, so only its form can
            // be checked: a W followed by one to ten digits.
            EXPECT_TRUE(QRegularExpression("^W\\d{1,10}$").match(reader.WellName).hasMatch())
                << reader.WellName.toStdString();
        }
        ASSERT_EQ(int(reader.DataCols.size()), c.curves);
        // The first curve is taken as the depth: it is included from the start and tied to the
        // field "Depth". The others start excluded, so a caller that sets nothing has one included
        // curve, which is too few for ExtractData.
        EXPECT_TRUE(reader.DataCols[0]->Include);
        EXPECT_EQ(reader.DataCols[0]->FieldName, "Depth");
        EXPECT_FALSE(reader.DataCols[1]->Include);
        EXPECT_EQ(reader.DataCols[1]->Section, "Curves");
    }
}

// Shows which list the lines of a section go to, with titles in capitals and CR LF line ends.
// Version lines go to none of the lists checked here.
TEST_F(LasHeaderTest, SectionsFillTheirLists)
{
    TLASReader reader;
    reader.SetFilename(
        Write(QStringList{"~VERSION", "VERS. 2.0 :", "~WELL", "STRT.M 1 :", "STOP.M 2 :", "STEP.M 1 :", "WELL. W :",
                          "~PARAMETER", "BHT.DEGC 35.5 : Bottom hole temperature", "~CURVE",
                          "DEPT.M :", "GR.GAPI :", "~OTHER", "First remark", "  Second: remark  ", "~ASCII", "1 2"}
                  .join("\r\n")
                  .toUtf8()));
    // Four lines of the well section plus BHT from the parameter section: both kinds share
    // WellIdent in file order, and Section tells them apart. Index 4 is therefore the first
    // parameter.
    ASSERT_EQ(reader.WellIdent.size(), 5u);
    EXPECT_EQ(reader.WellIdent[0]->Section, "Well");
    // The file gives STRT, STOP and STEP an empty description after the colon, and the reader
    // fills in a standard text for each.
    EXPECT_EQ(reader.WellIdent[0]->Desc, "Starting Depth");
    EXPECT_EQ(reader.WellIdent[1]->Desc, "Ending Depth");
    EXPECT_EQ(reader.WellIdent[2]->Desc, "Depth Step");
    EXPECT_EQ(reader.WellIdent[4]->Section, "Params");
    EXPECT_EQ(reader.WellIdent[4]->Units, "DEGC");
    // Lines of ~Other are kept as text with the blanks at both ends trimmed. They are not cut at a
    // colon, so "Second: remark" stays whole.
    EXPECT_EQ(reader.Comments, (QStringList{"First remark", "Second: remark"}));
    EXPECT_EQ(reader.DataCols.size(), 2u);
}

struct FatalCase {
    const char *what;
    QStringList lines;
    const char *message;
};

// Fatal findings throw ELASException out of SetFilename, and the message carries a line number
// that a user will look up, so the exact text is compared.
TEST_F(LasHeaderTest, FatalFindingsNameTheLine)
{
    const FatalCase cases[] = {
        {"no version section: the line of ~A",
         {"~Well", "WELL. X :", "~Curve", "DEPT.M :", "~A", "1"},
         "Fatal Error: Missing ~Version Section on line 5 of import file."},
        {"no curve lines: the line of ~A",
         {"~Version", "VERS. 2.0 :", "~Well", "WELL. X :", "", "~Curve", "# none", "~A", "1"},
         "Fatal Error: No curves (missing or empty ~Curve Section) on line 8 of import file."},
        {"no data section: one more than the lines of the file",
         {"~Version", "VERS. 2.0 :", "~Well", "WELL. X :"},
         "Fatal Error: No curves (missing or empty ~Curve Section) on line 5 of import file."},
        {"an empty file", {}, "Fatal Error: Missing ~Version Section on line 1 of import file."},
        {"a bad start: the next line that is not empty or a comment",
         {"~Version", "VERS. 2.0 :", "~Well", "STRT. abc :", "", "# note", "STOP. 10 :", "~Curve", "DEPT.M :", "~A"},
         "Fatal Error: Missing or Invalid Start on line 7 of import file."},
        {"a bad start with a unit stays fatal",
         {"~Version", "VERS. 2.0 :", "~Well", "STRT.M abc :", "STOP.M 10 :", "~Curve", "DEPT.M :", "~A"},
         "Fatal Error: Missing or Invalid Start on line 5 of import file."},
        {"a bad stop",
         {"~Version", "VERS. 2.0 :", "~Well", "WELL. X :", "STOP. 1,5 :"},
         "Fatal Error: Missing or Invalid Stop on line 6 of import file."},
    };
    for (const FatalCase &c : cases) {
        SCOPED_TRACE(c.what);
        TLASReader reader;
        // Joining an empty list and adding '\n' would give a file of one empty line. The separate
        // branch writes zero bytes, so that the case tests a file that is really empty.
        const QByteArray text = c.lines.isEmpty() ? QByteArray() : (c.lines.join('\n') + '\n').toUtf8();
        try {
            reader.SetFilename(Write(text));
            // Reached when SetFilename returns normally. Without it a file that is wrongly
            // accepted would pass, since the comparison stands in the catch block.
            ADD_FAILURE() << "not refused";
        } catch (const ELASException &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_EQ(TLASReader::ErrorText(2), "Unknown Units");
    EXPECT_EQ(TLASReader::ErrorText(105), "Invalid LAS file");
    // A code without a text of its own gives "Unknown" instead of an empty string.
    EXPECT_EQ(TLASReader::ErrorText(7), "Unknown");
}

// Pins down what survives a change of file: decimation and the switch of the depth window go back
// to their defaults, the window's bounds do not. Code that reuses a reader has to set its options
// after SetFilename, not before.
TEST_F(LasHeaderTest, MissingFileAndTheSameNameTwice)
{
    TLASReader reader;
    EXPECT_THROW(reader.SetFilename(folder.filePath("absent.las")), Exception);

    const QString path = Write(LasText({"1 2 3"}));
    TLASReader again;
    again.SetFilename(path);
    again.DecimateInterval = 4;
    again.FilterDepths = true;
    again.FilterMin = 7;
    again.SetFilename(path);  // the same name: nothing read, nothing cleared
    EXPECT_EQ(again.DecimateInterval, 4);
    EXPECT_TRUE(again.FilterDepths);
    // Same content under another name, so the changed name alone is what makes the reader open the
    // file and reset its options.
    Write(LasText({"1 2 3"}), "other.las");
    again.SetFilename(folder.filePath("other.las"));
    EXPECT_EQ(again.DecimateInterval, 1);
    EXPECT_FALSE(again.FilterDepths);
    EXPECT_EQ(again.FilterMin, 7);  // the window's bounds stay
}

// ---------------------------------------------------------------------------
// Text encodings and line ends
// ---------------------------------------------------------------------------

TEST_F(LasHeaderTest, EncodingsAndLineEndsReadAlike)
{
    // The degree sign is the one character outside ASCII, written as the UTF-8 bytes C2 B0. The
    // variants below change how this text is stored, and each must give the same description and
    // the same four values.
    const QByteArray plain =
        "~Version\nVERS. 2.0 :\n~Well\nWELL. W :\n~Curve\nDEPT.M :\nDIP.DEG : dip \xC2\xB0 angle\n~A\n"
        "1 2\n3 4\n";
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *desc;
    };
    QByteArray windows = plain;
    // B0 on its own is the degree sign in Windows-1252 but not valid UTF-8. The reader has to
    // notice that and fall back to the code page passed in, 1252.
    windows.replace("\xC2\xB0", "\xB0");
    QByteArray crlf = plain;
    crlf.replace("\n", "\r\n");
    QByteArray cr = plain;
    // With a lone CR as line end the file holds no LF at all, so a reader that splits at LF would
    // see a single line.
    cr.replace("\n", "\r");
    const Case cases[] = {
        {"UTF-8", plain, "dip \u00B0 angle"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + plain, "dip \u00B0 angle"},
        {"Windows-1252", windows, "dip \u00B0 angle"},
        {"CR LF", crlf, "dip \u00B0 angle"},
        {"CR alone", cr, "dip \u00B0 angle"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TLASReader reader;
        reader.SetFilename(Write(c.bytes), 1252);
        ASSERT_EQ(reader.DataCols.size(), 2u);
        EXPECT_EQ(reader.DataCols[1]->Desc, QString::fromUtf8(c.desc));
        reader.DataCols[1]->Include = true;
        Rows rows;
        EXPECT_EQ(reader.ExtractData(rows), 2);
        EXPECT_EQ(rows, (Rows{1, 2, 3, 4}));
    }
}

// A header written in one code page reads right in that code page; UTF-8,
// with or without a byte-order mark, reads as UTF-8 whatever is chosen. The
// code page a file that is not UTF-8 was read in is named.
TEST_F(LasHeaderTest, HeadersReadInTheCodePageChosen)
{
    // %1 and %2 are the well name and its description, %3 to %5 the name, units and description of
    // the second curve. Text outside ASCII thus reaches the name, the units, the value and the
    // description of a header line.
    const QString header = QStringLiteral("~Version\nVERS. 2.0 :\n~Well\nWELL. %1 : %2\n~Curve\nDEPT.M : depth\n"
                                          "%3.%4 : %5\n~A\n1 2\n3 4\n");
    struct Case {
        const char *what;
        int fileCodePage;  // 65001: UTF-8
        bool byteOrderMark;
        // The code page handed to SetFilename. It matters only when the bytes are not UTF-8: the
        // two UTF-8 cases choose 1251 and 866 and must still report 65001.
        int chosen;
        const char *well;
        const char *curve;
        const char *unit;
        const char *desc;
    };
    const Case cases[] = {
        {"cp1251", 1251, false, 1251, "Скважина-7", "ГК", "мкР/ч", "гамма-каротаж"},
        {"cp866", 866, false, 866, "Скважина-7", "НГК", "усл.ед", "нейтронный гамма-каротаж"},
        {"cp1252", 1252, false, 1252, "Bohrung Süd", "TEMPÉR", "°C", "température"},
        {"cp1250", 1250, false, 1250, "Odwiert Łódź", "GĘST", "g/cm3", "gęstość"},
        {"UTF-8, another code page chosen", 65001, false, 1251, "Скважина-7", "ГК", "мкР/ч", "гамма-каротаж"},
        {"UTF-8 with a byte-order mark", 65001, true, 866, "Bohrung Süd", "TEMPÉR", "°C", "température"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString text =
            header.arg(QString::fromUtf8(c.well), QStringLiteral("WELL NAME"), QString::fromUtf8(c.curve),
                       QString::fromUtf8(c.unit), QString::fromUtf8(c.desc));
        // The test's own data is checked first: a character that the code page lacks would be lost
        // in encoding, and the case would then blame the reader. The mark is put in front after
        // this check, so that the round trip compares the bare text.
        QByteArray bytes = EncodeCodePage(text, c.fileCodePage);
        ASSERT_EQ(DecodeCodePage(bytes, c.fileCodePage), text) << "the case's text fits its code page";
        if (c.byteOrderMark)
            bytes.prepend("\xEF\xBB\xBF");
        TLASReader reader;
        reader.SetFilename(Write(bytes), c.chosen);
        // What is reported is the code page really used, not the one asked for.
        EXPECT_EQ(reader.CodePage(), c.fileCodePage);
        EXPECT_EQ(reader.WellName, QString::fromUtf8(c.well));
        ASSERT_EQ(reader.DataCols.size(), 2u);
        EXPECT_EQ(reader.DataCols[1]->Name, QString::fromUtf8(c.curve));
        EXPECT_EQ(reader.DataCols[1]->Units, QString::fromUtf8(c.unit));
        EXPECT_EQ(reader.DataCols[1]->Desc, QString::fromUtf8(c.desc));
        // Falling back to a code page is told once per file, with the caption of that code page.
        // UTF-8 files must not give this warning, whatever was chosen.
        const QStringList named = reader.HeaderWarnings.filter(QStringLiteral("not UTF-8"));
        if (c.fileCodePage == 65001) {
            EXPECT_TRUE(named.isEmpty()) << named.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(named.size(), 1);
            EXPECT_TRUE(named[0].contains(CodePageCaption(c.chosen))) << named[0].toStdString();
        }
        reader.DataCols[1]->Include = true;
        Rows rows;
        EXPECT_EQ(reader.ExtractData(rows), 2);
        EXPECT_EQ(rows, (Rows{1, 2, 3, 4}));
    }

    // Without a choice the system's proposal is taken; another choice reads
    // the same file again.
    const QString path =
        Write(EncodeCodePage(header.arg(QStringLiteral("Скважина-7"), QStringLiteral("W"), QStringLiteral("ГК"),
                                        QStringLiteral("мкР/ч"), QStringLiteral("гк")),
                             1251));
    TLASReader reader;
    reader.SetFilename(path);
    EXPECT_EQ(reader.CodePage(), SystemAnsiCodePage());
    // The filename is the same as before, but the code page differs from the one in use unless the
    // system's own is 1251. The reader must compare both when it decides whether there is anything
    // to read again.
    reader.SetFilename(path, 1251);
    EXPECT_EQ(reader.WellName, QStringLiteral("Скважина-7"));
    reader.SetFilename(path, 866);
    EXPECT_EQ(reader.CodePage(), 866);
    // Bytes written as 1251 stand for other letters in 866. A changed name proves that the file
    // was decoded again and that the earlier result was not kept.
    EXPECT_NE(reader.WellName, QStringLiteral("Скважина-7"));

    // A byte-order mark says UTF-8: bytes that are not are told of, not guessed at.
    QFile marked(path);
    ASSERT_TRUE(marked.open(QIODevice::ReadOnly));
    // Puts a UTF-8 mark in front of the 1251 bytes, under another filename so that the source file
    // stays as it is. The mark outranks both the content and the chosen 1251, so the code page is
    // 65001 and a warning says that the header does not match it.
    const QString markedPath = Write("\xEF\xBB\xBF" + marked.readAll(), QStringLiteral("marked.las"));
    reader.SetFilename(markedPath, 1251);
    EXPECT_EQ(reader.CodePage(), 65001);
    EXPECT_EQ(reader.HeaderWarnings.filter(QStringLiteral("marked as UTF-8 text but its header is not")).size(), 1)
        << reader.HeaderWarnings.join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------
// The data section
// ---------------------------------------------------------------------------

class LasDataTest : public LasFileTest {
protected:
    // The reader on a file of the data lines, every curve included.
    void Open(TLASReader &reader, const QStringList &dataLines, bool wrapped = false)
    {
        // SetFilename must come first because it creates the curves that the loop then includes;
        // flags set earlier would belong to nothing.
        reader.SetFilename(Write(LasText(dataLines, wrapped)));
        for (const auto &curve : reader.DataCols)
            curve->Include = true;
    }
};

struct ExtractCase {
    const char *what;
    QStringList data;
    bool wrapped;
    // Runs after Open, so it can exclude a curve again and its settings are not reset by the
    // opening of the file.
    std::function<void(TLASReader &)> options;
    Rows expected;
};

// One table for the rules of ExtractData: which lines count as rows, which rows are dropped and
// how the values are changed. The files have three curves, so a row without wrapping needs three
// values.
TEST_F(LasDataTest, RowsAsTheOptionsMakeThem)
{
    const double N = -999.25;
    const auto none = [](TLASReader &) {};
    const ExtractCase cases[] = {
        {"blanks and tabs",
         {"100.0  20.5\t2.31", "\t100.5\t21 2.4 ", "101.0 -999.25 2.5"},
         false,
         none,
         {100, 20.5, 2.31, 100.5, 21, 2.4, 101, N, 2.5}},
        {"decreasing depths, values run together, words",
         {"12 1.5-3 2", "11 x 2.5e1", "10 +4 .5"},
         false,
         none,
         {12, N, 2, 11, N, 25, 10, 4, 0.5}},
        {"a short row is left out, its values never moved", {"100.0 2.5", "101", "102 3 4"}, false, none, {102, 3, 4}},
        {"a comma-delimited row is one token: left out", {"100.0,2.5,3"}, false, none, {}},
        {"blank and comment lines, also at the end",
         {"", "1 2 3", "# note", "   ", "4 5 6", "#", ""},
         false,
         none,
         {1, 2, 3, 4, 5, 6}},
        {"null replacement of values; a row whose depth is the null value has no depth",
         {"-999.25 1 -999.25", "5 -999.25 2"},
         false,
         [](TLASReader &r) {
             r.ConvertNullVals = true;
             r.NullConversion = 0;
         },
         {5, 0, 2}},
        {"decimation counts data lines from the first",
         {"1 0 0", "2 0 0", "", "3 0 0", "4 0 0", "5 0 0", "6 0 0", "# x", "7 0 0", "8 0 0", "9 0 0", "10 0 0",
          "11 0 0", "12 0 0"},
         false,
         [](TLASReader &r) { r.DecimateInterval = 5; },
         {1, 0, 0, 6, 0, 0, 11, 0, 0}},
        {"the window applies to converted depths",
         {"900 1 1", "1000 2 2"},
         false,
         [](TLASReader &r) {
             r.ConvertDepths = true;
             r.DepthConversion = 0.3048;
             r.FilterDepths = true;
             r.FilterMin = 0;
             r.FilterMax = 300;
         },
         {900 * 0.3048, 1, 1}},
        {"only some curves",
         {"1 2 3", "4 5 6"},
         false,
         [](TLASReader &r) { r.DataCols[1]->Include = false; },
         {1, 3, 4, 6}},
        {"wrapped rows go on over lines", {"1", "2 3", "4", "5", "6"}, true, none, {1, 2, 3, 4, 5, 6}},
        {"a wrapped row cut short by the end of the file is left out", {"1 2 3", "4", "#", ""}, true, none, {1, 2, 3}},
        {"wrapped: every row begins on a new line; one with a value too many cannot tell which and is left out",
         {"1 2 3 99", "4 5", "6"},
         true,
         none,
         {4, 5, 6}},
    };
    for (const ExtractCase &c : cases) {
        SCOPED_TRACE(c.what);
        TLASReader reader;
        Open(reader, c.data, c.wrapped);
        c.options(reader);
        // Filled beforehand to show that ExtractData replaces the content instead of adding to it.
        // A 42 left over would break the size check below, also in the case that expects no rows.
        Rows rows = {42};
        const int count = reader.ExtractData(rows);
        // The return value counts rows, while the vector holds values: two rows of three included
        // curves make six entries.
        EXPECT_EQ(size_t(count) * size_t(reader.InclColCount()), rows.size());
        ASSERT_EQ(rows.size(), c.expected.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_DOUBLE_EQ(rows[i], c.expected[i]) << "value " << i;
        // Dropped rows and unreadable values go into the findings; they must not open a message
        // for the user.
        EXPECT_TRUE(ui->messages().isEmpty());
    }
}

// Just the depth is included here, and a depth without a curve is nothing to import. The call
// returns 0 before it touches the vector, unlike a failed read, which clears it.
TEST_F(LasDataTest, FewerThanTwoCurvesLeaveTheRowsAlone)
{
    TLASReader reader;
    reader.SetFilename(Write(LasText({"1 2 3"})));
    Rows rows = {7, 8};
    EXPECT_EQ(reader.ExtractData(rows), 0);
    EXPECT_EQ(rows, (Rows{7, 8}));
}

// ExtractData turns its failures into a message for the user and returns the count so far, whereas
// GetMinMaxVals lets the exception through. Callers of the two need different error handling.
TEST_F(LasDataTest, FailuresAreShownAndTheRowsSoFarKept)
{
    TLASReader reader;
    Open(reader, {"1 2 3"});
    reader.DecimateInterval = 0;
    Rows rows = {7};
    // The answer to the message has to be in place before the call, since ExtractData shows the
    // message while it runs.
    ui->reply(mrOk);
    EXPECT_EQ(reader.ExtractData(rows), 0);
    // A count of 0 alone does not tell whether the vector was touched. Here the 7 from before is
    // gone, so the vector was cleared before the failure.
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(" Unable to read the LAS data.The decimation interval must be at least 1."))
        << ui->messages()[0].toStdString();

    reader.DecimateInterval = 1;
    // The header was read earlier and stays in the reader. The data pass opens the file again by
    // its name, so deleting it now fails that pass and not SetFilename.
    QFile::remove(reader.Filename());
    ui->reply(mrOk);
    EXPECT_EQ(reader.ExtractData(rows), 0);
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(ui->messages()[1].contains(" Unable to read the LAS data.Cannot open file"))
        << ui->messages()[1].toStdString();
    EXPECT_THROW(reader.GetMinMaxVals(false), Exception);
}

TEST_F(LasDataTest, RangesOfTheCurves)
{
    struct Case {
        const char *what;
        QStringList data;
        bool wrapped, ignoreNulls;
        // Flat pairs in curve order: curve k has its minimum at 2 * k and its maximum at 2 * k +
        // 1.
        Rows minMax;  // min and max of each curve
    };
    // In the first two cases the second curve holds -999.25 and 5. Counting nulls gives -999.25 to
    // 5; ignoring them leaves 5 as both ends. When no row is taken the limits remain at the start
    // of the search, 1e300 and -1e300, so the minimum is above the maximum; code that uses the
    // ranges has to expect that.
    const Case cases[] = {
        {"nulls counted", {"3 -999.25 2", "1 5 4"}, false, false, {1, 3, -999.25, 5, 2, 4}},
        {"nulls ignored", {"3 -999.25 2", "1 5 4"}, false, true, {1, 3, 5, 5, 2, 4}},
        {"a short row is no row", {"3 7 2", "1"}, false, false, {3, 3, 7, 7, 2, 2}},
        {"wrapped", {"3", "7 2", "1 5", "4"}, true, false, {1, 3, 5, 7, 2, 4}},
        {"no rows", {"# nothing"}, false, false, {1e300, -1e300, 1e300, -1e300, 1e300, -1e300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TLASReader reader;
        Open(reader, c.data, c.wrapped);
        EXPECT_TRUE(reader.GetMinMaxVals(c.ignoreNulls));
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(reader.DataCols[k]->Min, c.minMax[2 * k]) << "curve " << k;
            EXPECT_EQ(reader.DataCols[k]->Max, c.minMax[2 * k + 1]) << "curve " << k;
        }
    }
    TLASReader noData;
    noData.SetFilename(Write("~Version\nVERS. 2.0 :\n~Well\nWELL. W :\n~Curve\nDEPT.M :\n"));
    // Without a data section the result is false and the limits keep their first values, -1e300
    // and 1e300. That differs from a section without rows, which returns true and leaves the
    // limits the other way round.
    EXPECT_FALSE(noData.GetMinMaxVals(false));
    EXPECT_EQ(noData.DataCols[0]->Min, -1e300);
    EXPECT_EQ(noData.DataCols[0]->Max, 1e300);
}

// Reading must return the same double that was written, down to the last bit, for sizes far apart.
// The seed is fixed, so that a failure can be repeated.
TEST_F(LasDataTest, NumbersReadBackBitExact)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e4, 1e4);
    QStringList lines;
    Rows written;
    for (int row = 0; row < 200; ++row) {
        QStringList values;
        for (int k = 0; k < 3; ++k) {
            // The exponent runs from -20 to 19, so values range from tiny fractions to about 1e23.
            // Column 0 is a plain rising depth, because the row is meant to be taken and the
            // values are what is tested.
            const double v = k == 0 ? row * 0.1 : spread(random) * std::pow(10.0, int(random() % 40) - 20);
            char text[64];
            const auto end = std::to_chars(text, text + sizeof text, v).ptr;  // the shortest exact form
            values << QString::fromLatin1(text, end - text);
            written.push_back(v);
        }
        lines << values.join(' ');
    }
    TLASReader reader;
    Open(reader, lines);
    Rows rows;
    ASSERT_EQ(reader.ExtractData(rows), 200);
    ASSERT_EQ(rows.size(), written.size());
    // Compares the bytes, because == would accept 0.0 for -0.0 and would not show that the sign
    // was lost.
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(std::memcmp(&rows[i], &written[i], sizeof(double)), 0) << "value " << i;
}

// A data section of many kinds of line, big enough to be read in pieces.
QStringList AwkwardDataLines()
{
    QStringList lines;
    std::mt19937 random(99);
    for (int row = 0; row < 12000; ++row) {
        QString line;
        // The kinds of line repeat every 17 rows, so wherever the text is cut into pieces, empty
        // lines, remarks, short rows and null depths lie near the cut. The fixed period also makes
        // the line numbers of the findings easy to work out.
        switch (row % 17) {
        case 3:
            line = "";
            break;
        case 5:
            line = "# a remark 1 2 3";
            break;
        case 7:
            line = QString::number(row * 0.25);
            break;  // depth only
        case 11:
            line = QString::number(row * 0.25) + "\t-999.25\t" + QString::number(random() % 1000) + ".5";
            break;
        case 13:
            line = "-999.25 1 2";
            break;  // an index that is null
        default:
            line = QString::number(row * 0.25) + "  " + QString::number(int(random() % 2000) - 1000) + "." +
                   QString::number(random() % 10000) + " " + QString::number(random() % 3) + ".25";
        }
        lines << line;
    }
    // 11990 is 17 * 705 + 5, so this replaces a remark and takes no data row away.
    lines[11990] = QStringLiteral("depth? 1 2");  // one finding of its kind, far into the section
    return lines;
}

// The number of the line of the text that begins with `start`; CR LF, LF and
// a lone CR each end a line (a lone CR before an empty line's LF joins the two
// into one line end).
int64_t LineOf(const QByteArray &text, const char *start)
{
    // If the text is not found, indexOf gives -1, the loop does not run and the result is 1.
    // Callers have to pass a text that is there.
    const qsizetype at = text.indexOf(start);
    int64_t line = 1;
    for (qsizetype i = 0; i < at; ++i)
        if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')))
            ++line;
    return line;
}

// The data is read once on one thread and then on three and on eight. Rows, ranges and warnings
// must be equal, so the result cannot depend on where the file is divided or on which thread ends
// first.
TEST_F(LasDataTest, PiecesOnThreadsGiveTheSequentialRows)
{
    QByteArray bytes = LasText(AwkwardDataLines());
    // Some lines end with CR LF and some with CR alone.
    for (qsizetype at = bytes.indexOf('\n', 400); at >= 0; at = bytes.indexOf('\n', at + 5000)) {
        // The CR goes in front of the LF and makes this line end CR LF. The next line end at least
        // 2000 bytes on becomes a lone CR, and the search goes on 5000 bytes further, so that the
        // three kinds are spread over the whole file.
        bytes.insert(at, '\r');
        const qsizetype lone = bytes.indexOf('\n', at + 2000);
        // Near the end of the text there may be no further LF; indexOf then gives -1, which must
        // not be used as an index.
        if (lone >= 0)
            bytes[lone] = '\r';
    }
    const QString path = Write(bytes);
    // A condition of the test: a small file might be read in one piece, and comparing thread
    // counts would then prove nothing.
    ASSERT_GT(bytes.size(), 150 * 1024);  // several pieces

    struct Options {
        const char *what;
        std::function<void(TLASReader &)> set;
    };
    const Options options[] = {
        {"every row", [](TLASReader &) {}},
        {"decimated, nulls replaced, a depth window",
         [](TLASReader &r) {
             r.DecimateInterval = 3;
             r.ConvertNullVals = true;
             r.NullConversion = -1;
             r.FilterDepths = true;
             r.FilterMin = 100;
             r.FilterMax = 1500;
         }},
        {"one curve left out, depths converted",
         [](TLASReader &r) {
             r.DataCols[1]->Include = false;
             r.ConvertDepths = true;
             r.DepthConversion = 3.28084;
         }},
    };
    for (const Options &o : options) {
        SCOPED_TRACE(o.what);
        Rows sequential;
        std::vector<double> ranges;
        QStringList rowWarnings, rangeWarnings;
        // The run on one thread has to come first, because it fills the reference that the others
        // are compared with.
        for (int threads : {1, 3, 8}) {
            TLASReader reader;
            reader.ThreadCount = threads;
            reader.SetFilename(path);
            for (const auto &curve : reader.DataCols)
                curve->Include = true;
            o.set(reader);
            Rows rows;
            const int count = reader.ExtractData(rows);
            // Copied before GetMinMaxVals runs, because Warnings() then speaks of the range pass.
            // The two sets are compared separately.
            const QStringList extracted = reader.Warnings();
            ASSERT_TRUE(reader.GetMinMaxVals(true));
            std::vector<double> found;
            for (const auto &curve : reader.DataCols)
                found.insert(found.end(), {curve->Min, curve->Max});
            if (threads == 1) {
                EXPECT_GT(count, 1000);
                sequential = rows;
                ranges = found;
                rowWarnings = extracted;
                rangeWarnings = reader.Warnings();
                // The lines named are those of the file (the data begins on line 15).
                EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfValueCount),
                          (std::vector<int64_t>{22, 39, 56, 73, 90}));
                EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfDepthNull),
                          (std::vector<int64_t>{28, 45, 62, 79, 96}));
                EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfDepthNotNumber),
                          std::vector<int64_t>{LineOf(bytes, "depth? 1 2")});
            } else {
                EXPECT_EQ(rows, sequential) << threads << " threads";
                EXPECT_EQ(found, ranges) << threads << " threads";
                EXPECT_EQ(extracted, rowWarnings) << threads << " threads";
                EXPECT_EQ(reader.Warnings(), rangeWarnings) << threads << " threads";
            }
        }
    }
}

// A line of exactly the limit is read and one byte more is refused, in the header and in the data
// alike. The error must give the line number within the file even when the line lies in a piece
// read by another thread.
TEST_F(LasDataTest, ALineLongerThanTheLimitIsRefusedWithTheFileAndLine)
{
    // The limit holds while this object lives, so it covers the files below and does not reach
    // other tests.
    const TLineByteLimitScope limit(64);
    // Line 14 is "~A": data row r stands on line 14 + r. Enough rows for
    // several pieces read on several threads.
    QStringList rows;
    for (int row = 1; row <= 20000; ++row)
        rows << QStringLiteral("%1 1 2").arg(row);
    // Trailing blanks bring the row to 64 bytes without adding a value, so it still holds one
    // value for each of the three curves.
    const QString atLimit = QStringLiteral("0 7 8").leftJustified(64);
    const QString overLimit = QStringLiteral("0 7 8").leftJustified(65);

    // Lines of the limit read, in the header and in the data.
    QByteArray text = LasText(QStringList(rows).replaceInStrings(QRegularExpression("^15000 .*"), atLimit));
    // The header line has 21 bytes before its description, so 64 - 21 = 43 letters bring it to
    // exactly 64.
    text.replace("KESTREL-1 : WELL", "KESTREL-1 : " + QByteArray(64 - 21, 'W'));
    TLASReader reader;
    reader.ThreadCount = 4;
    reader.SetFilename(Write(text));
    EXPECT_EQ(reader.WellIdent.back()->Desc, QString(64 - 21, u'W'));
    reader.DataCols[1]->Include = true;
    Rows values;
    ASSERT_EQ(reader.ExtractData(values), 20000);
    // Row 15000 has index 14999. With the depth and one curve included a row takes two places, so
    // its values are at 2 * 14999 and the place after. The 8 of the third curve is not extracted.
    EXPECT_EQ(values[2 * 14999], 0);
    EXPECT_EQ(values[2 * 14999 + 1], 7);

    // A header line one byte longer.
    text.replace("KESTREL-1 : W", "KESTREL-1 : WW");
    const QString longHeader = Write(text, "header.las");
    TLASReader header;
    try {
        // The line that is too long stands in the header, so opening the file is already refused.
        // For the data file below the opening succeeds, and the refusal comes with the first data
        // pass.
        header.SetFilename(longHeader);
        ADD_FAILURE() << "the header was read";
    } catch (const ELineTooLong &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Line 9 of \"%1\" is longer than 64 bytes; the file is not read.").arg(longHeader));
    }

    // A data line one byte longer: the ranges raise, the extraction shows it.
    const QString longData =
        Write(LasText(rows.replaceInStrings(QRegularExpression("^15000 .*"), overLimit)), "data.las");
    TLASReader data;
    data.ThreadCount = 4;
    data.SetFilename(longData);
    data.DataCols[1]->Include = true;
    const QString message =
        QStringLiteral("Line 15014 of \"%1\" is longer than 64 bytes; the file is not read.").arg(longData);
    try {
        data.GetMinMaxVals(false);
        ADD_FAILURE() << "the data was read";
    } catch (const ELineTooLong &error) {
        EXPECT_EQ(error.Message(), message);
    }
    ui->reply(mrOk);
    data.ExtractData(values);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(" Unable to read the LAS data." + message))
        << ui->messages()[0].toStdString();
}

// Three shapes of data that could make a reader take far too much memory: a line with hundreds of
// thousands of values, wrapped rows of thousands of values, and thousands of curves that the rows
// do not fill. They must end in findings, not in a failure shown to the user.
TEST_F(LasDataTest, HostileDataSectionsAreReadOrRefusedInBoundedMemory)
{
    // A data line of several megabytes is one row, of far too many values:
    // its curves take their own, the rest is left out and told.
    QByteArray longLine = "5";
    while (longLine.size() < 3 * 1024 * 1024)
        longLine += " 1.25";
    TLASReader reader;
    reader.SetFilename(Write(LasText({}) + longLine + "\n6 7 8\n"));
    for (const auto &curve : reader.DataCols)
        curve->Include = true;
    Rows rows;
    EXPECT_EQ(reader.ExtractData(rows), 2);
    EXPECT_EQ(rows, (Rows{5, 1.25, 1.25, 6, 7, 8}));
    EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfValuesPastCurves), (std::vector<int64_t>{15}));

    // Wrapped rows of thousands of values, one a line; the last row cut short.
    QStringList manyCurves;
    for (int k = 0; k < 4999; ++k)
        manyCurves << QStringLiteral("W%1.U :").arg(k);
    QStringList oneALine;
    // Two whole rows of 5000 values and ten values of a third. The values count from 0 to 4999 and
    // begin again, so a row that starts at the wrong place shows at once: rows[4999] must be 4999.
    for (int value = 0; value < 5000 * 2 + 10; ++value)
        oneALine << QString::number(value % 5000);
    TLASReader wrapped;
    wrapped.SetFilename(Write(LasText(oneALine, true, manyCurves), "wrapped.las"));
    for (const auto &curve : wrapped.DataCols)
        curve->Include = true;
    EXPECT_EQ(wrapped.ExtractData(rows), 2);
    ASSERT_EQ(rows.size(), 2u * 5000u);
    EXPECT_EQ(rows[4999], 4999);
    EXPECT_EQ(wrapped.DataFindings().Count(TLASDataFindings::dfValueCount), 1);

    // Many curves declared and data lines that hold almost none of them: no
    // row is taken, and none takes memory for the curves it lacks.
    QStringList curves;
    for (int k = 0; k < 20000; ++k)
        curves << QStringLiteral("C%1.U :").arg(k);
    QStringList sparse;
    for (int row = 0; row < 20000; ++row)
        sparse << QString::number(row);
    TLASReader wide;
    wide.SetFilename(Write(LasText(sparse, false, curves), "wide.las"));
    for (const auto &curve : wide.DataCols)
        curve->Include = true;
    EXPECT_TRUE(wide.GetMinMaxVals(false));
    // The untouched start of the search shows that no row was taken for the ranges.
    EXPECT_EQ(wide.DataCols[0]->Max, -1e300);
    EXPECT_EQ(wide.DataFindings().Count(TLASDataFindings::dfValueCount), 20000);
    EXPECT_EQ(wide.ExtractData(rows), 0);
    EXPECT_TRUE(rows.empty());
    // Still 20000 after a second pass over the same data: a pass starts its findings afresh and
    // does not add to those of the one before.
    EXPECT_EQ(wide.DataFindings().Count(TLASDataFindings::dfValueCount), 20000);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// ---------------------------------------------------------------------------
// Files that cannot be read as they stand
// ---------------------------------------------------------------------------

QByteArray FixtureBytes(const char *name)
{
    QFile file(las_test::LasFixture(name));
    // A fixture that cannot be opened gives an empty array, which the cases below check for before
    // they use it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Refusals that should tell the user what to do or where to look. The whole message is compared,
// including the line where there is one.
TEST_F(LasHeaderTest, FilesThatCannotBeReadAreRefusedSayingWhy)
{
    const QString utf16 = QStringLiteral(
        "Fatal Error: The file is UTF-16 (Unicode) text, which LAS files are not written in; save it as ANSI or "
        "UTF-8 text and import it again.");
    struct Case {
        const char *what;
        QByteArray bytes;
        QString message;
    };
    // The second case drops the two bytes of the mark, so UTF-16 has to be recognised from the
    // content. In the last one COMMA becomes COLON, a delimiter name that the reader does not
    // know, and the file is refused instead of being split at a guess.
    const Case cases[] = {
        {"UTF-16 with its byte-order mark", FixtureBytes("utf16.las"), utf16},
        {"UTF-16 without a byte-order mark", FixtureBytes("utf16.las").mid(2), utf16},
        {"a version section without a VERS line", FixtureBytes("no-vers-line.las"),
         "Fatal Error: Missing VERS line in the ~Version Section on line 1 of import file."},
        {"no curves after a warning", FixtureBytes("no-curves-with-warning.las"),
         "Fatal Error: No curves (missing or empty ~Curve Section) on line 10 of import file."},
        {"LAS 3.0 data delimited by another character", FixtureBytes("las3-comma.las").replace("COMMA", "COLON"),
         "Fatal Error: Unsupported data delimiter (DLM): only SPACE, TAB and COMMA are read on line 4 of import "
         "file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        TLASReader reader;
        try {
            reader.SetFilename(Write(c.bytes));
            ADD_FAILURE() << "not refused";
        } catch (const ELASException &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The warning that came before the refusal is still there to be shown.
    TLASReader reader;
    EXPECT_THROW(reader.SetFilename(las_test::LasFixture("no-curves-with-warning.las")), ELASException);
    // The exception ends the read but does not clear the list, so a caller can still show the
    // earlier warnings next to the reason for the refusal.
    EXPECT_EQ(reader.HeaderWarnings, QStringList{"Line 4: Mismatched Units"});
}

// Section titles with an index and an association, as LAS 3.0 writes them:
// the first log set is read, the core set and a second log run are not.
TEST_F(LasHeaderTest, Las3SectionsAreTakenByTheirWholeNameIndexAndAssociation)
{
    TLASReader reader;
    reader.SetFilename(las_test::LasFixture("las3-indexed-sections.las"));
    ASSERT_EQ(reader.DataCols.size(), 2u);
    EXPECT_EQ(reader.DataCols[0]->Name, "DEPT");
    EXPECT_EQ(reader.DataCols[1]->Name, "GR");
    EXPECT_EQ(reader.DataCols[1]->Units, "GAPI");
    // Well lines and log parameters together. The last is BHT, so the parameter section that
    // belongs to the log set was taken too.
    ASSERT_EQ(reader.WellIdent.size(), 6u);
    EXPECT_EQ(reader.WellIdent.back()->Name, "BHT");
    EXPECT_EQ(reader.DepthUnit, tuMeters);
    EXPECT_EQ(reader.HeaderWarnings,
              (QStringList{"Line 11: the section ~Core_Definition[1] is not read; only the log curves of the file are "
                           "imported.",
                           "Line 14: the section ~Core_Data[1] is not read; only the log curves of the file are "
                           "imported.",
                           "Line 25: the section ~Log_Definition[2] is not read; only the curves of the file's first "
                           "log set are imported.",
                           "Line 28: the section ~Log_Data[2] is not read; only the curves of the file's first log "
                           "set are imported."}));

    reader.DataCols[1]->Include = true;
    Rows rows;
    EXPECT_EQ(reader.ExtractData(rows), 3);
    // The rows of the first log set alone. The core data stands earlier in the file, so taking the
    // first section with "Data" in its title would give wrong values here.
    EXPECT_EQ(rows, (Rows{300, 81.5, 300.5, 82.5, 301, 83.5}));
    EXPECT_TRUE(reader.DataFindings().Empty());
    EXPECT_TRUE(reader.GetMinMaxVals(false));
    EXPECT_EQ(reader.DataCols[1]->Min, 81.5);
    EXPECT_EQ(reader.DataCols[1]->Max, 83.5);

    // A data section that belongs to another log set is not the log's data.
    const QString other = Write("~Version\nVERS. 3.0 :\n~Well\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\n"
                                "WELL. W :\n~Log_Definition[2]\nDEPT.M : depth\nGR.GAPI : gamma\n"
                                "~Log_Data[1] | Log_Definition[1]\n1 10\n2 20\n"
                                "~Log_Data[2] | Log_Definition[2]\n1 30\n2 40\n",
                                QStringLiteral("second-run-first.las"));
    TLASReader second;
    // The definition read has index 2, so data section 1 is passed over although it comes first,
    // and the rows are 1 30 and 2 40. Pairing by position would give 10 and 20.
    second.SetFilename(other);
    ASSERT_EQ(second.DataCols.size(), 2u);
    second.DataCols[1]->Include = true;
    Rows runTwo;
    EXPECT_EQ(second.ExtractData(runTwo), 2);
    EXPECT_EQ(runTwo, (Rows{1, 30, 2, 40}));
}

// Every section of a LAS 3.0 file is read or named: sections without an
// index join the log set their indexed siblings name, whatever comes after
// the data read is named with its line, a declared TAB delimiter alone
// splits values, and a version read on purpose is no finding.
TEST_F(LasHeaderTest, EveryLas3SetIsReadOrNamed)
{
    const QByteArray head = "~Version\nVERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\nWRAP. NO :\n"
                            "~Well\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\nNULL. -999.25 :\nWELL. W :\n";  // 9 lines
    // Two reasons for leaving a section out: it belongs to a further log set, or it holds data
    // that is not a log at all, such as cores.
    const QString logSet = "only the curves of the file's first log set are imported.";
    const QString logOnly = "only the log curves of the file are imported.";
    struct Case {
        const char *what;
        QByteArray body;  // from line 10
        QStringList curves;
        Rows rows;
        QStringList warnings;
    } cases[] = {
        {"parameters without an index, definition and data with one",
         "~Log_Parameter\nBHT.DEGC 61 :\n~Log_Definition[1]\nDEPT.M :\nGR.GAPI :\n~Log_Data[1] | Log_Definition[1]\n"
         "1 10\n2 20\n",
         {"DEPT", "GR"},
         {1, 10, 2, 20},
         {}},
        {"definition and data without an index, indexed parameters",
         "~Log_Definition\nDEPT.M :\nGR.GAPI :\n~Log_Parameter[1]\nBHT.DEGC 61 :\n~Log_Data\n1 10\n2 20\n",
         {"DEPT", "GR"},
         {1, 10, 2, 20},
         {}},
        {"a second run after the first",
         "~Log_Definition[1]\nDEPT.M :\nGR.GAPI :\n~Log_Data[1] | Log_Definition[1]\n1 10\n2 20\n"
         "~Log_Parameter[2]\nBHT.DEGC 64 :\n~Log_Definition[2]\nDEPT.M :\nRT.OHMM :\n~Log_Data[2] | Log_Definition[2]\n"
         "1 5\n",
         {"DEPT", "GR"},
         {1, 10, 2, 20},
         {"Line 16: the section ~Log_Parameter[2] is not read; " + logSet,
          "Line 18: the section ~Log_Definition[2] is not read; " + logSet,
          "Line 21: the section ~Log_Data[2] is not read; " + logSet}},
        {"a second run without indexes",
         "~Log_Definition\nDEPT.M :\nGR.GAPI :\n~Log_Data\n1 10\n2 20\n~Log_Definition\nDEPT.M :\nRT.OHMM :\n"
         "~Log_Data\n1 5\n",
         {"DEPT", "GR"},
         {1, 10, 2, 20},
         {"Line 16: the section ~Log_Definition is not read; " + logSet,
          "Line 19: the section ~Log_Data is not read; " + logSet}},
        {"core sections after the log data",
         "~Log_Definition\nDEPT.M :\nGR.GAPI :\n~Log_Data | Log_Definition\n1 10\n2 20\n"
         "~Core_Definition\nCORETOP.M :\n~Core_Data | Core_Definition\n1.5\n",
         {"DEPT", "GR"},
         {1, 10, 2, 20},
         {"Line 16: the section ~Core_Definition is not read; " + logOnly,
          "Line 18: the section ~Core_Data is not read; " + logOnly}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TLASReader reader;
        reader.SetFilename(Write(head + c.body));
        QStringList curves;
        for (const auto &curve : reader.DataCols) {
            curves << curve->Name;
            curve->Include = true;
        }
        EXPECT_EQ(curves, c.curves);
        EXPECT_EQ(reader.HeaderWarnings, c.warnings);
        Rows rows;
        // The count is not needed, since comparing the rows covers it. The findings must also be
        // empty, which shows that the sections after the data were not read as rows.
        reader.ExtractData(rows);
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(reader.DataFindings().Empty());
    }

    // With DLM TAB only tabs split: a text value may hold blanks. Blanks
    // around values are no part of them; with DLM SPACE blanks and tabs split.
    // A declared tab ends one cell each: two in a row leave an empty cell.
    struct Delimited {
        const char *dlm;
        Rows rows;
        int64_t pastCurves;  // rows of more values than curves
    } delimited[] = {{"TAB", {1, 10, -999.25, 2, 20, -999.25}, 1}, {"SPACE", {1, 10, -999.25, 2, 20, 7.5}, 1}};
    for (const Delimited &d : delimited) {
        SCOPED_TRACE(d.dlm);
        const QByteArray text = "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM. " + QByteArray(d.dlm) +
                                " :\n~Well\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\nNULL. -999.25 :\nWELL. W :\n"
                                "~Log_Definition\nDEPT.M :\nGR.GAPI :\nLITH. :\n~Log_Data\n"
                                "1\t10\tDOLOMITE WI/VUGS\n2 \t 20\t\t7.5\n";
        TLASReader reader;
        reader.SetFilename(Write(text, QStringLiteral("delimited.las")));
        EXPECT_TRUE(reader.HeaderWarnings.isEmpty()) << reader.HeaderWarnings.join('\n').toStdString();
        for (const auto &curve : reader.DataCols)
            curve->Include = true;
        Rows rows;
        reader.ExtractData(rows);
        EXPECT_EQ(rows, d.rows);
        // The one finding is the rock name. The empty cell in the TAB case is an absent value and
        // not text that failed to read, so it must not be counted here.
        EXPECT_EQ(reader.DataFindings().Count(TLASDataFindings::dfValueNotNumber), 1);
        EXPECT_EQ(reader.DataFindings().Count(TLASDataFindings::dfValuesPastCurves), d.pastCurves);
    }

    // Versions read on purpose are no finding; others are.
    for (const auto &[version, warned] :
         {std::pair{"1.2", false}, {"2.0", false}, {"3.0", false}, {"2.5", true}, {"4.0", true}, {"0", true}}) {
        QByteArray text = head + "~Log_Definition\nDEPT.M :\nGR.GAPI :\n~Log_Data\n1 10\n";
        // Matches the value of the VERS line alone; the "VERSION 3.0" in its description is
        // spelled otherwise and stays.
        text.replace("VERS. 3.0", "VERS. " + QByteArray(version));
        TLASReader reader;
        reader.SetFilename(Write(text, QStringLiteral("version.las")));
        EXPECT_EQ(reader.HeaderWarnings.join('\n').contains("Version Invalid"), warned) << version;
    }
}

// As above, but the titles carry no index, so the kind of section has to come from its name. Core
// and tops sections stand both before and after the log in this file.
TEST_F(LasHeaderTest, Las3SectionsOfOtherDataAreNoCurvesAndAreTold)
{
    TLASReader reader;
    reader.SetFilename(las_test::LasFixture("las3-core-sections.las"));
    ASSERT_EQ(reader.DataCols.size(), 2u);
    EXPECT_EQ(reader.DataCols[0]->Name, "DEPT");
    EXPECT_EQ(reader.DataCols[1]->Name, "GR");
    ASSERT_EQ(reader.WellIdent.size(), 6u);
    EXPECT_EQ(reader.WellIdent.back()->Name, "BHT");
    EXPECT_EQ(reader.WellIdent.back()->Section, "Params");
    EXPECT_EQ(
        reader.HeaderWarnings,
        (QStringList{"Line 11: the section ~Core_Definition is not read; only the log curves of the file are imported.",
                     "Line 14: the section ~Core_Data is not read; only the log curves of the file are imported.",
                     "Line 25: the section ~Tops_Definition is not read; only the log curves of the file are imported.",
                     "Line 27: the section ~Tops_Data is not read; only the log curves of the file are imported."}));

    // The log's own data section, up to the next section.
    reader.DataCols[1]->Include = true;
    Rows rows;
    EXPECT_EQ(reader.ExtractData(rows), 3);
    EXPECT_EQ(rows, (Rows{300, 81.5, 300.5, 82.5, 301, 83.5}));
    EXPECT_TRUE(reader.DataFindings().Empty());
    EXPECT_TRUE(reader.GetMinMaxVals(false));
    // The greatest depth is that of the last log row, so the tops data behind it did not enter the
    // ranges either.
    EXPECT_EQ(reader.DataCols[0]->Max, 301);
    EXPECT_TRUE(reader.DataFindings().Empty());
}

TEST_F(LasHeaderTest, ACommentThatEndsTheFileIsNoCurve)
{
    TLASReader reader;
    reader.SetFilename(las_test::LasFixture("comment-after-curves.las"));
    // A count of 3 would mean that the closing comment had been taken for a curve line.
    ASSERT_EQ(reader.DataCols.size(), 2u);
    EXPECT_EQ(reader.DataCols[1]->Name, "GR");
}

// ---------------------------------------------------------------------------
// Rows that cannot be taken as they stand
// ---------------------------------------------------------------------------

TEST_F(LasDataTest, RowsThatCannotBeTakenAsTheyStandAreLeftOutAndTold)
{
    const double N = -999.25;
    using Lines = std::vector<int64_t>;
    struct Case {
        const char *fixture;
        Rows rows;
        // File lines for each kind of finding. The first three kinds drop the row; with the last
        // two it stays, and loses just its surplus values or the value that is no number.
        Lines depthNotNumber, depthNull, valueCount, pastCurves, valueNotNumber;
        QStringList warnings;
    };
    const Case cases[] = {
        {"run-on-values.las",
         {1501, 7.01, 98.42, 0.181, 1502, 7.015, N, 0.184, 1502.5, 7.03, 102.05, 0.192, 1503, 7.025, 99.87, 0.186},
         {},
         {},
         {17},
         {19},
         {18},
         {"1 row that does not hold one value for each of the 4 curves is left out: line 17.",
          "1 row holds more values than the 4 curves: its values past the last curve are left out: line 19.",
          "1 value that is not a number is read as missing: line 18."}},
        {"unreadable-depths.las",
         {10, 51, 11, 54, 12, 56},
         {15, 16},
         {18},
         {},
         {},
         {},
         {"2 rows whose depth is not a number are left out: lines 15, 16.",
          "1 row whose depth is the null value is left out: line 18."}},
        // Rows of more values than curves, unwrapped and wrapped: each curve
        // keeps its own value.
        {"more-values-than-curves.las",
         {10, 51, 11, 54, 12, 56, 13, 58},
         {},
         {},
         {},
         {15, 17},
         {},
         {"2 rows hold more values than the 2 curves: their values past the last curve are left out: lines 15, 17."}},
        // A wrapped block cannot tell which of its values is too many.
        {"more-values-than-curves-wrapped.las",
         {10, 51},
         {},
         {},
         {16},
         {},
         {},
         {"1 row that does not hold one value for each of the 2 curves is left out: line 16."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        // Extraction and ranges must apply the same rules to the rows, so each fixture goes
        // through both, with a new reader each time, and the same findings are expected.
        for (bool ranges : {false, true}) {
            TLASReader reader;
            reader.SetFilename(las_test::LasFixture(c.fixture));
            for (const auto &curve : reader.DataCols)
                curve->Include = true;
            Rows rows;
            if (ranges) {
                ASSERT_TRUE(reader.GetMinMaxVals(false));
                EXPECT_EQ(reader.DataCols[0]->Min, c.rows.front());  // only the rows taken
                // The depths rise in these fixtures, so the greatest one starts the last row. With
                // 8 values and 2 curves that is index 6, the 13 of the wrapped-free file.
                EXPECT_EQ(reader.DataCols[0]->Max, c.rows[c.rows.size() - reader.DataCols.size()]);
            } else {
                reader.ExtractData(rows);
                EXPECT_EQ(rows, c.rows);
            }
            const TLASDataFindings &found = reader.DataFindings();
            EXPECT_EQ(found.Lines(TLASDataFindings::dfDepthNotNumber), c.depthNotNumber);
            EXPECT_EQ(found.Lines(TLASDataFindings::dfDepthNull), c.depthNull);
            EXPECT_EQ(found.Lines(TLASDataFindings::dfValueCount), c.valueCount);
            EXPECT_EQ(found.Lines(TLASDataFindings::dfValuesPastCurves), c.pastCurves);
            EXPECT_EQ(found.Lines(TLASDataFindings::dfValueNotNumber), c.valueNotNumber);
            EXPECT_EQ(reader.Warnings(), c.warnings);
        }
    }
}

// Joins the findings of two pieces of a file as the reader needs it when the pieces are counted
// separately: the second list has line numbers of its own piece and is shifted when it is added.
TEST(LasDataFindingsTest, ManyFindingsListTheFirstLinesInTheirOrder)
{
    TLASDataFindings first, later;
    for (int64_t line : {3, 3, 8, 9})
        first.Add(TLASDataFindings::dfValueNotNumber, line);
    for (int64_t line : {1, 2, 5})
        later.Add(TLASDataFindings::dfValueNotNumber, line);
    first.Append(later, 100);
    EXPECT_EQ(first.Count(TLASDataFindings::dfValueNotNumber), 7);
    EXPECT_EQ(first.Lines(TLASDataFindings::dfValueNotNumber), (std::vector<int64_t>{3, 8, 9, 101, 102}));
    EXPECT_EQ(first.Texts(3),
              QStringList{"7 values that are not numbers are read as missing: lines 3, 8, 9, 101, 102, ..."});
}

// ---------------------------------------------------------------------------
// Blocks of values: wrapped rows and delimited cells
// ---------------------------------------------------------------------------

// The reader on a file of its own, every curve included, and its rows.
Rows ReadAll(const QByteArray &text, TLASReader &reader)
{
    // The folder is deleted when the function returns. The reader's curves, warnings and findings
    // can still be used afterwards, but a further data pass would not find the file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blocks.las"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    // Closing writes out what QFile still buffers; without it the reader could see a shorter file.
    file.close();
    reader.SetFilename(path);
    for (const auto &curve : reader.DataCols)
        curve->Include = true;
    Rows rows;
    reader.ExtractData(rows);
    return rows;
}

// Makes header lines for the curves beside the depth, named C1, C2 and so on. The depth is not
// among them, so a file with CurveLines(3) has four curves and its data begins one line later than
// with the usual three.
QStringList CurveLines(int values)
{
    QStringList curves;
    for (int k = 1; k <= values; ++k)
        curves << QStringLiteral("C%1.U :").arg(k);
    return curves;
}

// Wrapped blocks of every shape, one of them a value short or a value too
// many: that block is left out whole and named at its first line, and every
// other block reads as written, so no value passes into another curve or
// row. A short block is told by the depth step declared or, from the second
// block on, by the step between the depths before it; where the depths after
// it jump ahead, by the values the lines hold.
RC_GTEST_PROP(LasWrappedBlocksTest, ABlockOfTheWrongCountIsLeftOutWholeAndNamed, ())
{
    const int values = *rc::gen::inRange(1, 13);  // besides the depth
    // inRange leaves out its upper bound, so lines hold one to six values. One per line is the
    // hardest shape, since a value then looks just like a depth.
    const int perLine = *rc::gen::inRange(1, 7);
    const int blocks = *rc::gen::inRange(2, 9);
    const bool stepDeclared = *rc::gen::arbitrary<bool>();
    // Without a declared step the first block must be whole: there are no earlier depths to take a
    // step from, so a short first block could not be told from a good one.
    const int faulty = *rc::gen::inRange(stepDeclared ? 0 : 1, blocks);
    const int fault = *rc::gen::element(-1, 0, 1);  // a value short, none, one too many
    const bool rewrapped = *rc::gen::arbitrary<bool>();
    // Indexes one of the values of the faulty block, so it must stay below their number. It is
    // drawn even when the fault is another one.
    const int dropped = *rc::gen::inRange(0, values);
    const bool gapAfterFault = *rc::gen::arbitrary<bool>();

    QByteArray text = las_test::LasText({}, true, CurveLines(values));
    // A step of 0 declares none, and the reader has to work it out from the depths.
    if (!stepDeclared)
        text.replace("STEP.M  0.5", "STEP.M  0");
    const int headerLines = int(text.count('\n'));
    QStringList data;
    Rows expected;
    int64_t faultyLine = 0;
    for (int b = 0; b < blocks; ++b) {
        // Depths go up by 0.5 from 100. With the gap and block 1 faulty they run 100, 100.5, 108,
        // so the depth after the damaged block is not where the step would put it.
        const double depth = 100 + 0.5 * b + (gapAfterFault && b > faulty ? 7 : 0);
        std::vector<double> row;
        for (int k = 0; k < values; ++k)
            row.push_back(-double(*rc::gen::inRange(1, 4000)) / 4);  // never a depth of the file
        // The faulty block is expected to vanish whole, its good values included. With a fault of
        // 0 nothing is damaged, and the block chosen counts like the rest.
        if (b != faulty || fault == 0) {
            expected.push_back(depth);
            expected.insert(expected.end(), row.begin(), row.end());
        }
        // The lines as a writer wraps them; a value short either taken out
        // of its line or the block wrapped again without it.
        const auto wrap = [perLine](const std::vector<double> &values) {
            std::vector<QStringList> wrappedLines;
            for (size_t k = 0; k < values.size(); ++k) {
                // Begins a new line at each multiple of perLine. Five values at two per line give
                // lines of 2, 2 and 1.
                if (k % size_t(perLine) == 0)
                    wrappedLines.emplace_back();
                wrappedLines.back() << QString::number(values[k], 'g', 17);
            }
            return wrappedLines;
        };
        std::vector<QStringList> lines = wrap(row);
        if (b == faulty && fault < 0) {
            if (rewrapped) {
                row.erase(row.begin() + dropped);
                lines = wrap(row);
            } else {
                lines[size_t(dropped / perLine)].removeAt(dropped % perLine);
            }
        }
        if (b == faulty && fault > 0)
            lines.back() << QStringLiteral("-1.25");  // on the block's last line, as a writer puts it
        // Taken before the depth is added to the data, so that the number is that of the line on
        // which the block begins.
        if (b == faulty)
            faultyLine = headerLines + data.size() + 1;
        data << QString::number(depth, 'f', 1);
        // With one value per line, removing it leaves an empty line, which is not written.
        for (const QStringList &line : lines)
            if (!line.isEmpty())
                data << line.join(u' ');
    }
    text += (data.join(u'\n') + u'\n').toUtf8();
    TLASReader reader;
    const Rows rows = ReadAll(text, reader);
    RC_ASSERT(rows == expected);
    const std::vector<int64_t> named = reader.DataFindings().Lines(TLASDataFindings::dfValueCount);
    // Exactly one finding is allowed for one damaged block. A reader that lost its place would
    // report more blocks or another line, even if the rows happened to be right.
    RC_ASSERT(named == (fault == 0 ? std::vector<int64_t>{} : std::vector<int64_t>{faultyLine}));
}

// Wrapped and delimited blocks as the peers read them: a block one value
// short or one too many is left out and named; an empty cell of a declared
// delimiter, at the start, in the middle or at the end of a line, is an
// empty value of its curve, and a row whose depth cell is empty has no depth.
TEST(LasBlocksTest, RowsOfBlocksAndCellsAsTheyStand)
{
    const QByteArray las3 = "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM. %1 :\n~Well\nSTRT.M 1 :\nSTOP.M 3 :\n"
                            "STEP.M 1 :\nNULL. -999.25 :\nWELL. W :\n~Log_Definition\nDEPT.M :\nA.U :\nB.U :\n"
                            "C.U :\n~Log_Data\n";
    const auto delimited = [&](const char *dlm, const char *rows) {
        return QByteArray(las3).replace("%1", dlm) + rows;
    };
    const QByteArray wrapped = las_test::LasText({}, true, CurveLines(3));
    const double N = -999.25;
    struct Case {
        const char *what;
        QByteArray text;
        Rows rows;
        std::vector<int64_t> leftOut;  // rows not of one value per curve
        std::vector<int64_t> noDepth;
    } cases[] = {
        {"wrapped, whole",
         wrapped + "100\n1 2 3\n100.5\n4 5 6\n101\n7 8 9\n",
         {100, 1, 2, 3, 100.5, 4, 5, 6, 101, 7, 8, 9},
         {},
         {}},
        {"wrapped, the middle block a value short",
         wrapped + "100\n1 2 3\n100.5\n4 5\n101\n7 8 9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {18},
         {}},
        {"wrapped, the first block a value short",
         wrapped + "100\n1 2\n100.5\n4 5 6\n101\n7 8 9\n",
         {100.5, 4, 5, 6, 101, 7, 8, 9},
         {16},
         {}},
        {"wrapped, the last block a value short",
         wrapped + "100\n1 2 3\n100.5\n4 5 6\n101\n7 8\n",
         {100, 1, 2, 3, 100.5, 4, 5, 6},
         {20},
         {}},
        {"wrapped, the middle block one too many",
         wrapped + "100\n1 2 3\n100.5\n4 5 6 6.5\n101\n7 8 9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {18},
         {}},
        {"wrapped over lines of one value",
         wrapped + "100\n1\n2\n3\n100.5\n4\n5\n101\n7\n8\n9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {20},
         {}},
        {"tabs, every cell",
         delimited("TAB", "1\t10\t20\t30\n2\t11\t21\t31\n3\t12\t22\t32\n"),
         {1, 10, 20, 30, 2, 11, 21, 31, 3, 12, 22, 32},
         {},
         {}},
        {"tabs, empty cells at the start, in the middle and at the end",
         delimited("TAB", "1\t\t20\t30\n2\t11\t\t31\n3\t12\t22\t\n"),
         {1, N, 20, 30, 2, 11, N, 31, 3, 12, 22, N},
         {},
         {}},
        {"tabs, a row of empty cells",
         delimited("TAB", "1\t\t\t\n2\t11\t21\t31\n"),
         {1, N, N, N, 2, 11, 21, 31},
         {},
         {}},
        {"tabs, the depth empty",
         delimited("TAB", "1\t10\t20\t30\n\t11\t21\t31\n3\t12\t22\t32\n"),
         {1, 10, 20, 30, 3, 12, 22, 32},
         {},
         {18}},
        {"tabs, a cell short", delimited("TAB", "1\t10\t20\n2\t11\t21\t31\n"), {2, 11, 21, 31}, {17}, {}},
        {"commas, empty cells and blanks around values",
         delimited("COMMA", "1,,20,30\n2, 11 ,,31\n3,12,22,\n"),
         {1, N, 20, 30, 2, 11, N, 31, 3, 12, 22, N},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TLASReader reader;
        EXPECT_EQ(ReadAll(c.text, reader), c.rows);
        EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfValueCount), c.leftOut);
        // An empty depth cell is counted with the depths that are not numbers, not with those
        // equal to the null value.
        EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfDepthNotNumber), c.noDepth);
        // Empty cells give null values without a finding. One here would mean that an empty cell
        // was treated as bad text.
        EXPECT_EQ(reader.DataFindings().Count(TLASDataFindings::dfValueNotNumber), 0);
    }
}

// Wrapped blocks of a depth and three values, each block that is not as the
// file writes blocks left out whole and named at its first line (the data
// begins on line 16), every other block read with its own values. Depths on
// lines of their own: a line of several values is never a depth, and the
// step and the order of the depths tell the rest; files that put the depth
// with the first values read block by block as before.
TEST(LasBlocksTest, WrappedBlocksShortOrLongNeverMoveAValue)
{
    // The same header with another declared step. 0 declares none, so those cases rest on the
    // depths alone.
    const auto header = [](const char *step) {
        return las_test::LasText({}, true, CurveLines(3)).replace("STEP.M  0.5", step);
    };
    const QByteArray step1 = header("STEP.M  1");
    const QByteArray step0 = header("STEP.M  0");
    const QByteArray halfStep = header("STEP.M  0.5");
    struct Case {
        const char *what;
        QByteArray text;
        Rows rows;
        // First lines of the blocks dropped. The list below has another meaning: those blocks are
        // read, and just the place where the depths turn against their order is named.
        std::vector<int64_t> leftOut;
        std::vector<int64_t> againstOrder;
    } cases[] = {
        {"short by its last line of one value, the next depth after a gap",
         step1 + "1\n10 20\n30\n2\n11 21\n5\n12 22\n32\n6\n13 23\n33\n",
         {1, 10, 20, 30, 5, 12, 22, 32, 6, 13, 23, 33},
         {19},
         {}},
        {"short by its last line of one value, the next depth one step on",
         step1 + "1\n10 20\n30\n2\n11 21\n3\n12 22\n32\n4\n13 23\n33\n",
         {1, 10, 20, 30, 3, 12, 22, 32, 4, 13, 23, 33},
         {19},
         {}},
        {"short by its last line, no step declared, a gap",
         step0 + "1\n10 20\n30\n2\n11 21\n5\n12 22\n32\n6\n13 23\n33\n",
         {1, 10, 20, 30, 5, 12, 22, 32, 6, 13, 23, 33},
         {19},
         {}},
        {"short by its last line, the next block the last",
         halfStep + "100\n1 2\n3\n100.5\n4 5\n102\n7 8\n9\n",
         {100, 1, 2, 3, 102, 7, 8, 9},
         {19},
         {}},
        {"short by a value inside a line, a gap",
         halfStep + "100\n1 2\n3\n100.5\n4\n6\n102\n7 8\n9\n",
         {100, 1, 2, 3, 102, 7, 8, 9},
         {19},
         {}},
        {"short by a value inside a line, the next depth one step on",
         halfStep + "100\n1 2\n3\n100.5\n4\n6\n101\n7 8\n9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {19},
         {}},
        {"one value too many inside a line",
         halfStep + "100\n1 2\n3\n100.5\n4 5 5.5\n6\n101\n7 8\n9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {19},
         {}},
        {"a line of one value too many",
         halfStep + "100\n1 2\n3\n100.5\n4 5\n6\n6.5\n101\n7 8\n9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {19},
         {}},
        {"short at the end of the data", halfStep + "100\n1 2\n3\n100.5\n4 5\n", {100, 1, 2, 3}, {19}, {}},
        {"every value on its own line, one short before a gap",
         halfStep + "100\n1\n2\n3\n100.5\n4\n5\n102\n7\n8\n9\n102.5\n10\n11\n12\n",
         {100, 1, 2, 3, 102, 7, 8, 9, 102.5, 10, 11, 12},
         {20},
         {}},
        {"every value on its own line, a depth line lost",
         halfStep + "100\n1\n2\n3\n4\n5\n6\n101\n7\n8\n9\n",
         {100, 1, 2, 3, 101, 7, 8, 9},
         {20},
         {}},
        {"a depth line lost before values of several on a line",
         step1 + "1\n10 20\n30\n11 21\n31\n3\n12 22\n32\n",
         {1, 10, 20, 30, 3, 12, 22, 32},
         {19},
         {}},
        {"blocks wrapped at different places, all whole",
         halfStep + "100\n1 2\n3\n100.5\n4\n5 6\n101\n7 8 9\n101.5\n10\n11\n12\n",
         {100, 1, 2, 3, 100.5, 4, 5, 6, 101, 7, 8, 9, 101.5, 10, 11, 12},
         {},
         {}},
        {"blocks wrapped at different places, one short by its last line",
         halfStep + "100\n1 2\n3\n100.5\n4\n5\n102\n7 8 9\n102.5\n10 11\n12\n",
         {100, 1, 2, 3, 102, 7, 8, 9, 102.5, 10, 11, 12},
         {19},
         {}},
        {"a whole block whose depth goes back is read and named",
         halfStep + "100\n1 2\n3\n99\n4 5\n6\n101\n7 8\n9\n",
         {100, 1, 2, 3, 99, 4, 5, 6, 101, 7, 8, 9},
         {},
         {19}},
        {"depths going up against the step declared: read, the first that goes against it named",
         halfStep + "102\n1 2\n3\n101.5\n4 5\n6\n101\n7 8\n9\n",
         {102, 1, 2, 3, 101.5, 4, 5, 6, 101, 7, 8, 9},
         {},
         {19}},
        {"depth and first values on one line",
         halfStep + "100 1\n2 3\n100.5 4\n5 6\n101 7\n8\n",
         {100, 1, 2, 3, 100.5, 4, 5, 6},
         {20},
         {}},
        {"depth and first values on one line, a block short by a line: nothing moves",
         halfStep + "100 1\n2 3\n100.5 4\n5\n101 7\n8 9\n",
         {100, 1, 2, 3},
         {18, 21},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Not done through ReadAll, because its folder is gone when it returns, and the range pass
        // below has to open the file once more.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("blocks.las")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        TLASReader reader;
        reader.SetFilename(file.fileName());
        for (const auto &curve : reader.DataCols)
            curve->Include = true;
        Rows rows;
        reader.ExtractData(rows);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfValueCount), c.leftOut);
        EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfDepthAgainstOrder), c.againstOrder);
        // The ranges come from the same blocks.
        ASSERT_TRUE(reader.GetMinMaxVals(false));
        for (size_t k = 0; k < 4; ++k) {
            double least = 1e300;
            // The values of curve k stand four places apart, since a row holds the depth and three
            // curves.
            for (size_t i = k; i < c.rows.size(); i += 4)
                least = std::min(least, c.rows[i]);
            EXPECT_EQ(reader.DataCols[k]->Min, least) << "curve " << k;
        }
        // Checked again because the range pass makes its own findings, which must name the same
        // blocks as the extraction.
        EXPECT_EQ(reader.DataFindings().Lines(TLASDataFindings::dfValueCount), c.leftOut);
    }
}

// Empty cells anywhere but the depth, in rows generated: every row is read,
// each empty cell as its curve's null value (or its replacement).
RC_GTEST_PROP(LasBlocksTest, EmptyDelimitedCellsAreEmptyValuesOfTheirCurves, ())
{
    const int values = *rc::gen::inRange(1, 8);
    const int rowCount = *rc::gen::inRange(1, 20);
    const char delimiter = *rc::gen::element('\t', ',');
    QByteArray text = "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM. " + QByteArray(delimiter == ',' ? "COMMA" : "TAB") +
                      " :\n~Well\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\nNULL. -999.25 :\nWELL. W :\n"
                      "~Log_Definition\nDEPT.M :\n";
    for (const QString &curve : CurveLines(values))
        text += curve.toUtf8() + '\n';
    text += "~Log_Data\n";
    Rows expected;
    for (int r = 0; r < rowCount; ++r) {
        // The depth cell is the row number and is not left empty, because a row without a depth
        // would be dropped and this property expects every row back.
        QByteArray line = QByteArray::number(r + 1);
        expected.push_back(r + 1);
        for (int k = 0; k < values; ++k) {
            const bool empty = *rc::gen::arbitrary<bool>();
            const int value = *rc::gen::inRange(-500, 500);
            // Written before each value and also before an empty one, so a row has the same number
            // of delimiters whatever is empty. A row that ends in empty cells ends in delimiters.
            line += delimiter;
            if (!empty)
                line += QByteArray::number(value);
            // 7 is the replacement set below through NullConversion. The values drawn lie between
            // -500 and 499 and cannot equal -999.25, so the replacement acts on the empty cells
            // alone.
            expected.push_back(empty ? 7 : value);
        }
        text += line + '\n';
    }
    TLASReader reader;
    // The lambda keeps the temporary folder alive until the rows are read and removes it before
    // the comparison.
    const Rows rows = [&] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cells.las"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        file.close();
        reader.SetFilename(path);
        for (const auto &curve : reader.DataCols)
            curve->Include = true;
        reader.ConvertNullVals = true;
        reader.NullConversion = 7;
        Rows read;
        reader.ExtractData(read);
        return read;
    }();
    RC_ASSERT(rows == expected);
    RC_ASSERT(reader.DataFindings().Empty());
}

// Rows that hold values for fewer curves than the file defines, the same
// number in every row: the curves past them are named and left out, and the
// rows are read with the curves they hold. A lone short row stays a row left
// out. A log set's parameters after its data are named for following it.
TEST(LasBlocksTest, CurvesPastTheValuesOfEveryRowAreNamedAndLeftOut)
{
    const QStringList curves = CurveLines(4);
    TLASReader excess;
    // Both rows hold three values for five curves. Since they agree, the surplus curves C3 and C4
    // are removed from DataCols when the file is opened, and the rows count as complete instead of
    // short.
    EXPECT_EQ(ReadAll(las_test::LasText({"100 1 2", "100.5 3 4"}, false, curves), excess),
              (Rows{100, 1, 2, 100.5, 3, 4}));
    EXPECT_EQ(excess.DataCols.size(), 3u);
    EXPECT_EQ(excess.HeaderWarnings,
              QStringList{"Line 17: the data rows hold 3 values, fewer than the 5 curves defined: the curves C3, C4 "
                          "have no values in the file and are not read."});
    EXPECT_TRUE(excess.DataFindings().Empty());

    TLASReader oneShort;
    EXPECT_EQ(ReadAll(las_test::LasText({"100 1 2 3 4", "100.5 3 4", "101 5 6 7 8"}, false, curves), oneShort),
              (Rows{100, 1, 2, 3, 4, 101, 5, 6, 7, 8}));
    EXPECT_EQ(oneShort.DataCols.size(), 5u);
    EXPECT_EQ(oneShort.DataFindings().Lines(TLASDataFindings::dfValueCount), std::vector<int64_t>{18});

    TLASReader after;
    ReadAll("~Version\nVERS. 3.0 :\n~Well\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\nWELL. W :\n"
            "~Log_Definition[1]\nDEPT.M :\nGR.GAPI :\n~Log_Data[1]\n1 10\n2 20\n~Log_Parameter[1]\nBHT.DEGC 35 :\n"
            "~Log_Parameter[2]\nBHT.DEGC 36 :\n",
            after);
    // The two sections are left out for different reasons. Parameter set 1 belongs to the log that
    // was read but stands behind its data, and set 2 belongs to another log set.
    EXPECT_EQ(after.HeaderWarnings,
              (QStringList{"Line 14: the section ~Log_Parameter[1] is not read; it follows the data section read.",
                           "Line 16: the section ~Log_Parameter[2] is not read; only the curves of the file's first "
                           "log set are imported."}));
}

}  // namespace
