// The command-line batch: every key of the command file, comments and bad
// lines, file names, the report line by line, the exit status of each kind
// of failure, and a whole run writing a compiled log, PDF, PNG and HTML.

#include "compile/BatchCompile.h"
#include "compile/BatchNotices.h"
#include "compile/BatchRun.h"
#include "compile/CmdLineBatch.h"
#include "compile/LogReceiver.h"
#include "compile/OutputNames.h"
#include "compile/OutputViewer.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "resources/EnRasterTools.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include "compile/OutputTestSupport.h"
#include "compile/PdfTestSupport.h"
#include "projectdb/ProjectFolderFixture.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPrinterInfo>
#include <QTextStream>

#include <functional>
#include <map>

#include <sys/stat.h>

using namespace outputtest;

namespace {

// The fixture under the tests here: SetUp switches off automatic display of outputs and puts a set
// of sample files in a folder, and both helpers write their command lines to commands.txt there.
// Parse stops once the command file is read, so a test can look at the TCommands fields. Run goes
// on through RunCommandFile and gives back the exit status and what was printed, after which the
// tests read commands.err.txt beside the command file. Settings behind DNA() are shared with the
// code under test: tests set them before a run and some read them back after parsing, so the order
// of these steps matters.
class CmdLineBatch : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        installUiServices(std::make_unique<TBatchUiServices>());
        UseShippedLibraries();
        // With these two off, no test shows a PDF or an export by accident.
        // WritesEveryOutputItWasAskedFor turns the PDF one on again to prove that a batch run does
        // not follow it.
        DNA().PdfAutoDisplay = false;
        DNA().ExportDisplay = false;
        // Relative names in the command lines are expected to resolve against this folder, because
        // commands.txt is written into it.
        folder = CopySamples();
    }

    // Replaces a file of the same name, so one test can run many command files in turn. The full
    // path is the result, which lets a call stand directly as the argument of a run. An open that
    // fails is recorded with EXPECT_TRUE, since the ASSERT macros cannot be used in a function
    // that returns a value. The local QFile closes on return, so the text is on disk before the
    // caller uses the path.
    QString Write(const QString &name, const QString &text) const
    {
        const QString path = folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return path;
    }

    // Parses the lines in a command file of the sample folder.
    std::unique_ptr<TCommands> Parse(const QString &lines)
    {
        // Construction and parsing are separate steps. TheReportLineByLine does them by hand
        // because it has to set CommandLine in between.
        auto commands = std::make_unique<TCommands>(Write(QStringLiteral("commands.txt"), lines));
        commands->ParseBatchFile();
        return commands;
    }

    // Runs the lines as the program's command line does; answers the status.
    int Run(const QString &lines, QString *printed = nullptr)
    {
        // A text stream over a QString appends to that string, so the whole error output can be
        // looked at once the run returns.
        QString text;
        QTextStream err(&text);
        // The parameter that says how the run is shown keeps its default here;
        // ShowingTheLogNeedsADisplayAndSaysSo calls RunCommandFile itself in order to choose it.
        const int status = RunCommandFile(Write(QStringLiteral("commands.txt"), lines), err,
                                          QStringLiteral("quendal BATCH=commands.txt"));
        if (printed)
            *printed = text;
        return status;
    }

    // Only builds the name and does not ask whether the file exists, so it serves equally for
    // files that must be missing.
    QString File(const QString &name) const { return folder + u'/' + name; }

    QString folder;
};

// --- keys ----------------------------------------------------------------------------------

struct KeyCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // in the table and hold only letters, digits and underscores.
    const char *name;
    // The whole content of a command file, its lines divided by \n.
    const char *lines;
    // Gets the parsed commands. Some checks look at DNA() as well, because parsing also writes
    // certain values through to the settings.
    std::function<void(const TCommands &)> check;
};

// Joining the fixture with the parameter interface makes every row a test of its own, with its own
// SetUp and its own sample folder.
class CommandKeys : public CmdLineBatch, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CommandKeys, AreReadAsTheTableSays)
{
    const auto commands = Parse(QString::fromUtf8(GetParam().lines));
    GetParam().check(*commands);
}

const KeyCase kKeyCases[] = {
    {"LowerCaseKeys", "scale=50\ninches=n\nmargin=0.5\ntop=10.5\nbottom=99",
     [](const TCommands &c) {
         // The fields with a leading b record that a key was given, and the value stands in a
         // field of its own. That is how INCHES=n can be told from no INCHES line at all: bInches
         // is true while Inches is false.
         EXPECT_TRUE(c.bScale && c.bInches && c.bMargin && c.bTop && c.bBottom);
         EXPECT_EQ(c.Scale, 50.0);
         EXPECT_FALSE(c.Inches);
         EXPECT_EQ(c.Margin, 0.5);
         EXPECT_EQ(c.TopD, 10.5);
         EXPECT_EQ(c.BottomD, 99.0);
         EXPECT_TRUE(c.errors.isEmpty());
     }},
    {"BadNumber", "SCALE=fifty",
     [](const TCommands &c) {
         // A value that cannot be read leaves the flag down, so the key counts as not given. The
         // message quotes the text after the equals sign, not the key.
         EXPECT_FALSE(c.bScale);
         EXPECT_TRUE(c.errors.contains(QStringLiteral("ERROR: Invalid floating point value: fifty")));
     }},
    {"UseCollarRightAfterTheKey", "USECOLLARY",
     [](const TCommands &c) {
         // The value may follow the key without an equals sign: USECOLLARY is read as USECOLLAR
         // with the value Y.
         EXPECT_TRUE(c.bUseCollar);
         EXPECT_TRUE(c.UseCollar);
     }},
    {"UseCollarWithAnEqualsSign", "USECOLLAR=Y",
     [](const TCommands &c) {
         EXPECT_TRUE(c.bUseCollar);
         EXPECT_TRUE(c.UseCollar);
     }},
    {"UseCollarNo", "USECOLLAR=N",
     [](const TCommands &c) {
         // The flag says only that the key was there, so it is up even though the answer is no.
         EXPECT_TRUE(c.bUseCollar);
         EXPECT_FALSE(c.UseCollar);
     }},
    {"MarginsBothForms", "X_MARGIN=100\nY_MARGIN40",
     [](const TCommands &c) {
         // The form without an equals sign holds for numbers too: Y_MARGIN40 gives 40.
         EXPECT_EQ(c.iXMargin, 100);
         EXPECT_EQ(c.iYMargin, 40);
     }},
    {"BadMarginIgnored", "X_MARGIN=wide", [](const TCommands &c) { EXPECT_EQ(c.iXMargin, DNA().ExportXMargin); }},
    {"BareSwitches", "DISPLAY\nPRINT",
     [](const TCommands &c) {
         // A switch with nothing after it means yes.
         EXPECT_TRUE(c.bDisplay);
         EXPECT_TRUE(c.bPrint);
     }},
    {"SwitchesReadTheirValue", "DISPLAY=N\nPRINT=NO\nHTMLFILE=h.html\nHTMLDISPLAY=false",
     [](const TCommands &c) {
         // N, NO and false all count as no. HTMLFILE is in the lines because HTMLDISPLAY stays off
         // without it, as a later row shows, and then the last check would prove nothing about its
         // value.
         EXPECT_FALSE(c.bDisplay);
         EXPECT_FALSE(c.bPrint);
         EXPECT_FALSE(c.bHTMLDisplay);
         // Switched off, they are no outputs the run must deliver: the HTML page is the only one.
         ASSERT_EQ(c.Outputs().size(), 1u);
         // Only the end of the name is compared, because the relative name has been completed with
         // the folder by now.
         EXPECT_TRUE(c.Outputs()[0].Name.endsWith(QStringLiteral("h.html")));
     }},
    {"SwitchesWithATrueValue", "PRINT=Yes\nHTMLFILE=h.html\nHTMLDISPLAY=T",
     [](const TCommands &c) {
         EXPECT_TRUE(c.bPrint);
         EXPECT_TRUE(c.bHTMLDisplay);
     }},
    {"HtmlDisplayWithoutHtmlFile", "HTMLDISPLAY", [](const TCommands &c) { EXPECT_FALSE(c.bHTMLDisplay); }},
    {"Continuous", "CONTINUOUS=Y",
     [](const TCommands &c) {
         EXPECT_TRUE(c.bContinuous);
         // Parsing changes the shared setting at once and does not wait for a run, so whoever
         // parses a command file has also changed DNA().
         EXPECT_EQ(DNA().PageStyle, psContinuous);
     }},
    {"PageBreaks", "CONTINUOUS=no",
     [](const TCommands &c) {
         EXPECT_FALSE(c.bContinuous);
         EXPECT_EQ(DNA().PageStyle, psPaged);
     }},
    {"HeadersAndFooters", "P1_HDR=0\nP_HDR=2\nPN_HDR=2\nP1_FTR=2\nP_FTR= 0 \nPN_FTR=1",
     [](const TCommands &c) {
         // The digit picks the choice: 0 is none, 1 the first and 2 the second header or footer.
         // P_HDR ends up in HdrP2 and PN_HDR in the setting PageNHeader. The blanks around the 0
         // of P_FTR do not spoil it.
         EXPECT_TRUE(c.bHdrP1 && c.bHdrP2 && c.bHdrPN && c.bFtrP1 && c.bFtrP2 && c.bFtrPN);
         EXPECT_EQ(c.HdrP1, hNone);
         EXPECT_EQ(c.HdrP2, hHeader2);
         EXPECT_EQ(DNA().PageNHeader, hHeader2);
         EXPECT_EQ(c.FtrP1, fFooter2);
         EXPECT_EQ(c.FtrP2, fNone);
         EXPECT_EQ(DNA().PageNFooter, fFooter1);
     }},
    {"HeaderOutOfRangeKeepsTheChoice", "P1_HDR=7",
     [](const TCommands &c) {
         // An out-of-range number still counts as the key being given, but the choice in force,
         // here the first header, stays both in the commands and in the settings.
         EXPECT_TRUE(c.bHdrP1);
         EXPECT_EQ(c.HdrP1, hHeader1);
         EXPECT_EQ(DNA().Page1Header, hHeader1);
     }},
    {"DateFilter", "DATE_TYPE=2\nUSE_TIME=Y\nDATE=5/16/2023\nDATE_START=1/2/2023\nDATE_END=12/31/2023 6:30:00 PM",
     [](const TCommands &c) {
         EXPECT_EQ(c.DateType, ftRange);
         EXPECT_EQ(DNA().DateFilterType, ftRange);
         EXPECT_TRUE(c.UseTime);
         EXPECT_EQ(c.Date, EncodeDate(2023, 5, 16));
         EXPECT_EQ(DNA().ExactDate, EncodeDate(2023, 5, 16));
         EXPECT_EQ(c.StartDate, EncodeDate(2023, 1, 2));
         // Dates are counted in days, so the time is a fraction of one: 6:30 PM is 18.5 of 24
         // hours, about 0.7708. The tolerance of 1e-6 day is less than a tenth of a second and
         // only takes up rounding.
         EXPECT_NEAR(DNA().EndDate, EncodeDate(2023, 12, 31) + 18.5 / 24, 1e-6);
     }},
    {"BadDateKeepsTheSetting", "DATE=yesterday",
     [](const TCommands &c) {
         // As with a header out of range, the flag goes up although the text is no date. The value
         // then falls back to the one in the settings.
         EXPECT_TRUE(c.bDate);
         EXPECT_EQ(c.Date, DNA().ExactDate);
     }},
    {"PictureFormats", "BMPFORMAT=0\nJPEGFORMAT=1\nTIFFFORMAT=0",
     [](const TCommands &c) {
         EXPECT_EQ(c.XBmpPF, cdBW);
         EXPECT_EQ(c.XJpgFormat, cdGray);
         EXPECT_EQ(c.XTiffFormat, cdBW);
         // No key names the compression; it follows from the colour choice. Black and white takes
         // the Group 3 kind, the row on grey expects PackBits, and full colour takes LZW.
         EXPECT_EQ(c.XTiffCompression, tcGroup3_1d);
     }},
    {"PictureFormatsNotNumbers", "BMPFORMAT=\nTIFFFORMAT=grey",
     [](const TCommands &c) {
         // An empty value and a word are treated alike: both fall back to full colour and are not
         // read as 0, which would mean black and white.
         EXPECT_EQ(c.XBmpPF, cdTrue);
         EXPECT_EQ(c.XTiffFormat, cdTrue);
         EXPECT_EQ(c.XTiffCompression, tcLZW);
     }},
    {"GreyTiffIsPackBits", "TIFFFORMAT=1", [](const TCommands &c) { EXPECT_EQ(c.XTiffCompression, tcPackbits); }},
    {"Resolution", "DPI=200\nDPI=-5\nDPI=many", [](const TCommands &c) { EXPECT_EQ(c.iDPI, 200); }},
    {"CommentsAndBlankLines", ": a comment\n\n   \n:DATAFILE=nothing.ldat8",
     [](const TCommands &c) {
         // The colon hides the whole line, so a valid key behind it is not carried out, and
         // neither comments nor blank lines are errors.
         EXPECT_FALSE(c.bFileName);
         EXPECT_TRUE(c.errors.isEmpty());
     }},
    {"InvalidLineCountsFromZero", ": first\nSCALE=20\nFROB=1",
     [](const TCommands &c) {
         EXPECT_TRUE(c.errors.contains(QStringLiteral("ERROR: Invalid command on line 2: FROB=1")));
     }},
};

// The lambda names each test after its row, so a failing one shows as
// Keys/CommandKeys.AreReadAsTheTableSays/BadNumber rather than under an index.
INSTANTIATE_TEST_SUITE_P(Keys, CommandKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CmdLineBatch, FileNamesFollowTheProjectFolder)
{
    QDir().mkpath(File(QStringLiteral("sub")));
    // The same data file now exists in both folders, so the path that is picked tells which folder
    // was in force when the name was read.
    QFile::copy(File(QStringLiteral("MW-3.ldat8")), File(QStringLiteral("sub/MW-3.ldat8")));
    const auto before = Parse(QStringLiteral("DATAFILE=MW-3.ldat8\nPROJECT=sub\nFORMATFILE=Lithology1.LDFX8"));
    // The lines take effect in order. DATAFILE was read before PROJECT=sub and keeps the first
    // folder, while FORMATFILE, read after it, is looked for in sub.
    EXPECT_EQ(before->FileName, File(QStringLiteral("MW-3.ldat8")));
    EXPECT_TRUE(before->bFileName);
    // The completed name is kept although no such design is in sub; only bTemplate says that it
    // cannot be used. The error needs the name to tell the user where the design was looked for.
    EXPECT_EQ(before->Template, File(QStringLiteral("sub/Lithology1.LDFX8")));
    EXPECT_FALSE(before->bTemplate);
    EXPECT_TRUE(before->errors.contains(QStringLiteral("ERROR: Format file does not exist: ") +
                                        File(QStringLiteral("sub/Lithology1.LDFX8"))));

    // With PROJECT first, and given as an absolute path this time, the same DATAFILE line leads to
    // the copy in sub.
    const auto after =
        Parse(QStringLiteral("PROJECT=") + File(QStringLiteral("sub")) + QStringLiteral("\nDATAFILE=MW-3.ldat8"));
    EXPECT_EQ(after->FileName, File(QStringLiteral("sub/MW-3.ldat8")));
    EXPECT_TRUE(after->bFileName);
}

TEST_F(CmdLineBatch, QuotedAbsoluteAndWindowsNames)
{
    QFile::copy(File(QStringLiteral("MW-3.ldat8")), File(QStringLiteral("my \"well\".ldat8")));
    // Without the C++ escapes the line reads DATAFILE="my ""well"".ldat8". The outer quotes fall
    // away and each doubled quote becomes a single one, which gives my "well".ldat8.
    auto c = Parse(QStringLiteral("DATAFILE=\"my \"\"well\"\".ldat8\""));
    EXPECT_EQ(c->FileName, File(QStringLiteral("my \"well\".ldat8")));
    EXPECT_TRUE(c->bFileName);

    c = Parse(QStringLiteral("DATAFILE=\"") + File(QStringLiteral("MW-3.ldat8")) + u'"');
    EXPECT_EQ(c->FileName, File(QStringLiteral("MW-3.ldat8")));

    // The drive letter is dropped and the backslashes are turned, so the name begins with a slash
    // and counts as absolute: the project folder is not put before it.
    EXPECT_EQ(c->FixPath(QStringLiteral("C:\\Logs\\BH1.ldat8")), QStringLiteral("/Logs/BH1.ldat8"));
    // ProjectPath is joined here with no slash between, so it has to end in one.
    EXPECT_EQ(c->FixPath(QStringLiteral("sub\\BH1.ldat8")), c->ProjectPath + QStringLiteral("sub/BH1.ldat8"));
    EXPECT_EQ(c->FixPath(QStringLiteral("/abs/BH1.ldat8")), QStringLiteral("/abs/BH1.ldat8"));
    EXPECT_EQ(c->FixPath(QStringLiteral("BH1.ldat8")), c->ProjectPath + QStringLiteral("BH1.ldat8"));
}

TEST_F(CmdLineBatch, OutputFilesAreProbedNotEmptied)
{
    // Parsing already finds out whether each output can be created. This earlier file shows that
    // the trial does not cost the user old results when the run never gets as far as writing.
    const QString existing = Write(QStringLiteral("old.pdf"), QStringLiteral("earlier results"));
    const auto c = Parse(QStringLiteral("PDF=old.pdf\nPNG=missing-folder/x.png"));
    EXPECT_TRUE(c->bXPdf);
    EXPECT_FALSE(c->bXPng);
    const QString png = File(QStringLiteral("missing-folder/x.png"));
    // Two errors are expected for one bad name: the first carries the system's error number,
    // ENOENT for the folder that does not exist, and the second says that it was an output file.
    EXPECT_TRUE(
        c->errors.contains(Format(QStringLiteral("ERROR: Unable to create file [%s], IO Error %d."), {png, ENOENT})));
    EXPECT_TRUE(c->errors.contains(QStringLiteral("ERROR: Can't create the output file: ") + png));
    EXPECT_EQ(pdftest::ReadAll(existing), QByteArray("earlier results"));
    // No probe is left behind.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".quendal-probe*")}, QDir::Files | QDir::Hidden).size(), 0);
}

// --- the report --------------------------------------------------------------------------

TEST_F(CmdLineBatch, TheReportLineByLine)
{
    // The settings differ from the commands on purpose. SCALE is given, so the report must show
    // 2.5 and not the 20 set here. The design, header margin and units are not given, so they must
    // turn up under the default settings.
    DNA().DesignFile = QStringLiteral("/designs/default.LDFX8");
    DNA().ScaleY = 20;
    DNA().HeaderMargin = 0.25;
    DNA().Inches = true;
    const QString lines = QStringLiteral("DATAFILE=MW-3.ldat8\n"
                                         "SCALE=2.5\n"
                                         "TOP=1\n"
                                         "BOTTOM=12\n"
                                         "CONTINUOUS=N\n"
                                         "P1_HDR=1\n"
                                         "PN_FTR=2\n"
                                         "DATE_TYPE=1\n"
                                         "DATE=5/16/2023\n"
                                         "USE_TIME=N\n"
                                         "SAVEFILE=out.QDT8\n"
                                         "HTMLFILE=out.html\n"
                                         "HTMLDISPLAY\n"
                                         "BITMAP=nowhere/x.bmp\n"
                                         "BMPFORMAT=1\n"
                                         "TIFF=out.tif\n"
                                         "TIFFFORMAT=0\n"
                                         "DEBUG=report.txt\n"
                                         "FROB\n");
    // Built by hand instead of through Parse because the first line of the report quotes
    // CommandLine, which is set before parsing here.
    auto c = std::make_unique<TCommands>(Write(QStringLiteral("commands.txt"), lines));
    c->CommandLine = QStringLiteral("quendal BATCH=commands.txt");
    c->ParseBatchFile();
    QStringList head;
    c->OutputResults(head);
    const QString bmp = File(QStringLiteral("nowhere/x.bmp"));
    // The report has its own order, not that of the command file: depths come before the scale
    // although SCALE is given earlier. The rule under the first line is as long as that line, 13
    // characters for "Batch File = " and 26 for the command line.
    const QStringList expected{
        QStringLiteral("Batch File = quendal BATCH=commands.txt"),
        QString(13 + 26, u'-'),
        QStringLiteral("Data Filename   =  ") + File(QStringLiteral("MW-3.ldat8")),
        QStringLiteral("Top Depth        =  1"),
        QStringLiteral("Bottom Depth     =  12"),
        QStringLiteral("Scale            =  2.5"),
        QStringLiteral("Page Style       =  Page Breaks"),
        QStringLiteral("Header Page 1    =  1"),
        QStringLiteral("Footer Last-Page =  2"),
        QStringLiteral("Date Filter Type =  1"),
        QStringLiteral("Exact Date       =  5/16/2023"),
        QStringLiteral("Use Time         =  0"),
        QStringLiteral("QDT Name         =  ") + File(QStringLiteral("out.QDT8")),
        QStringLiteral("HTML Name        =  ") + File(QStringLiteral("out.html")),
        QStringLiteral("HTMLDISPLAY"),
        // No BMP line: that file could not be created.
        QStringLiteral("Tiff Name       =  ") + File(QStringLiteral("out.tif")) +
            QStringLiteral("  Pixel Format  =  Black/White"),
        QString(),
        QStringLiteral("Quendal Default Settings Used"),
        QStringLiteral("-----------------------------"),
        QStringLiteral("Format File     - /designs/default.LDFX8"),
        QStringLiteral("Header Margin   - 0.25"),
        QStringLiteral("Units           - Inches"),
    };
    // Both lists are joined to one text, so a difference shows the whole report and not just
    // unequal lengths.
    EXPECT_EQ(head.join(u'\n'), expected.join(u'\n'));

    // The report file: the head, then the errors of the run.
    c->output = head;
    // WriteReport puts the lines held in output first and the collected errors after them, so the
    // head has to be stored before the call. DEBUG=report.txt decides the name.
    const QString report = c->WriteReport();
    EXPECT_EQ(report, File(QStringLiteral("report.txt")));
    const QStringList written = QString::fromUtf8(pdftest::ReadAll(report)).split(u'\n');
    const QString separator(83, u'=');
    QStringList tail{QString(),
                     QStringLiteral("ERRORS"),
                     separator,
                     separator,
                     Format(QStringLiteral("ERROR: Unable to create file [%s], IO Error %d."), {bmp, ENOENT}),
                     separator,
                     QStringLiteral("ERROR: Can't create the output file: ") + bmp,
                     separator,
                     QStringLiteral("ERROR: Invalid command on line 18: FROB"),
                     QString()};
    EXPECT_EQ(written.join(u'\n'), (expected + tail).join(u'\n'));
}

TEST_F(CmdLineBatch, NoReportWithoutErrorsOrDebugFile)
{
    // At the sample's own scale, where every description has room.
    EXPECT_EQ(Run(QStringLiteral(
                  "DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nINCHES=Y\nSCALE=2\nSAVEFILE=kept.QDT8")),
              0);
    // A warning alone is enough to make this file, as ADesignThatFindsNoDataIsAWarningOfTheReport
    // shows, so its absence means the run had neither errors nor warnings.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("commands.err.txt"))));
}

// --- exit status ---------------------------------------------------------------------------

struct StatusCase {
    const char *name;
    const char *lines;
    // Where a path or another varying part follows, only the fixed beginning is given, since the
    // test asks whether the report contains this text.
    const char *error;  // a line the errors must hold
};

class ExitStatus : public CmdLineBatch, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatus, IsOneForEveryFailure)
{
    // A data file that cannot be read.
    Write(QStringLiteral("broken.ldat8"), QStringLiteral("<QuendalData><HEADER>"));
    QString printed;
    // The printed text is attached to the check, so a wrong status comes with the run's own
    // explanation.
    EXPECT_EQ(Run(QString::fromUtf8(GetParam().lines), &printed), 1) << printed.toStdString();
    // With no DEBUG line the report takes its name from the command file: commands.txt gives
    // commands.err.txt in the same folder.
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    EXPECT_TRUE(report.contains(QString::fromUtf8(GetParam().error))) << report.toStdString();
    // The report's path comes last on the error output.
    EXPECT_TRUE(printed.trimmed().endsWith(QStringLiteral("Report: ") + File(QStringLiteral("commands.err.txt"))))
        << printed.toStdString();
}

const StatusCase kStatusCases[] = {
    {"NoOutputAsked", "DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8", "ERROR: No output was asked for"},
    {"MissingDataName", "FORMATFILE=Lithology1.LDFX8\nDISPLAY", "ERROR: Missing Data filename or Borehole name."},
    {"MissingDataFile", "DATAFILE=nothing.ldat8\nDISPLAY", "ERROR: Data file does not exist: "},
    {"ProjectDatabaseBorehole", "DATAFILE=BH-7\nDISPLAY", "ERROR: Failed to load: ["},
    {"UnreadableData", "DATAFILE=broken.ldat8\nFORMATFILE=Lithology1.LDFX8\nDISPLAY", "ERROR: Failed to load: ["},
    {"TopBelowBottom", "DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nTOP=100\nBOTTOM=50\nDISPLAY",
     "ERROR: The Boring Top Depth [100.00] is lower than the Bottom Depth [50.00]."},
    {"MissingDesign", "DATAFILE=MW-3.ldat8\nFORMATFILE=none.LDFX8\nDISPLAY", "ERROR: Failed to load the format file"},
    {"OutputCannotBeCreated", "DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nPDF=no/such/folder/x.pdf",
     "ERROR: Unable to create file ["},
    {"PictureTooLarge", "DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=2000\nPNG=big.png",
     "ERROR: Unable to draw the log as one picture"},
    {"BadLineIsAFailure", "DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDISPLAY\nFROB",
     "ERROR: Invalid command on line 3: FROB"},
};

// Gives names such as Failures/ExitStatus.IsOneForEveryFailure/MissingDesign.
INSTANTIATE_TEST_SUITE_P(Failures, ExitStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto &info) { return std::string(info.param.name); });

// DISPLAY and HTMLDISPLAY: shown when a person is at the window, and a
// failure of the run, said as such, when nothing can be shown.
TEST_F(CmdLineBatch, ShowingTheLogNeedsADisplayAndSaysSo)
{
    // The same lines serve both halves of the test, so the different results can only come from
    // the way the run is started.
    const QString lines = QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\n"
                                         "HTMLFILE=pages.html\nHTMLDISPLAY\nDISPLAY\n");
    // Collects the files handed to the opener in place of a browser, so the test can see what
    // would have been shown.
    struct Shown {
        int pages = 0;
        QStringList opened;
    } shown;
    // Takes the place of a viewer page. The factory installed further down returns its address, so
    // it has to live until the second run has ended.
    TLogHolder viewer;
    const auto run = [&](TCommandRun how, QString &printed) {
        QTextStream err(&printed);
        return RunCommandFile(Write(QStringLiteral("commands.txt"), lines), err, QStringLiteral("quendal BATCH=x"),
                              how);
    };

    // Unattended: nothing is shown, the run fails and says why.
    {
        // The braces end this opener before the second one is installed, so the two do not
        // overlap.
        const ScopedOutputOpener opener([&](const QString &file) { shown.opened.append(file); });
        QString printed;
        EXPECT_EQ(run(TCommandRun::Unattended, printed), 1) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Written: DISPLAY"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("ERROR: DISPLAY: showing the log needs a display")))
            << printed.toStdString();
        // Not being able to show the page does not lose it: it is written all the same, and the
        // message tells where to find it, although the status is 1.
        EXPECT_TRUE(printed.contains(QStringLiteral("ERROR: HTMLDISPLAY: showing the HTML page needs a display; "
                                                    "it was written to ") +
                                     File(QStringLiteral("pages.html"))))
            << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("The run failed.")));
        EXPECT_TRUE(shown.opened.isEmpty());
    }

    // With a person at the window: the log goes to a viewer page, the page to the browser.
    AppContext::instance().install(
        std::make_unique<TLogViewPages>(TLogViewPages{[&](bool) -> TLogReceiver * { return &viewer; }}));
    const ScopedOutputOpener opener([&](const QString &file) { shown.opened.append(file); });
    QString printed;
    EXPECT_EQ(run(TCommandRun::Shown, printed), 0) << printed.toStdString();
    // An ASSERT, because the next line goes through this pointer.
    ASSERT_NE(viewer.Log, nullptr);
    EXPECT_GT(viewer.Log->Count(), 0);
    // Exactly one file is opened. The log itself goes to the viewer page and must not reach the
    // opener.
    EXPECT_EQ(shown.opened, QStringList{File(QStringLiteral("pages.html"))});
    EXPECT_TRUE(printed.contains(QStringLiteral("Shown: the log, in a viewer page"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Shown: the HTML page, in the browser"))) << printed.toStdString();
}

// A design none of whose columns finds data in the file: the run and its
// report warn of it, nobody is asked, and the log asked for is still written.
TEST_F(CmdLineBatch, ADesignThatFindsNoDataIsAWarningOfTheReport)
{
    const QString warning =
        QStringLiteral("WARNING: No column of the log design [DeepWell1.LDFX8] finds data in [GB-12.ldat8]");
    // The second design is the counterpart: same data and same lines, but it finds data, so a
    // warning that always appeared would be caught.
    const struct {
        const char *design;
        bool warned;
    } cases[] = {{"DeepWell1.LDFX8", true}, {"Geotechnical1.LDFX8", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.design);
        // Files of the previous round would spoil the checks below: the report left by the first
        // design would make the second look as if it had warned, and the old log would hide that
        // none was written.
        QFile::remove(File(QStringLiteral("gb.QDT8")));
        QFile::remove(File(QStringLiteral("commands.err.txt")));
        QString printed;
        // The status stays 0 in both rounds, because a warning does not make the run a failure.
        EXPECT_EQ(Run(QStringLiteral("DATAFILE=GB-12.ldat8\nFORMATFILE=%1\nINCHES=Y\nSCALE=1\nSAVEFILE=gb.QDT8")
                          .arg(c.design),
                      &printed),
                  0)
            << printed.toStdString();
        // Comparing two truth values checks both directions at once: the warning must be there for
        // the one design and missing for the other.
        EXPECT_EQ(printed.contains(warning), c.warned) << printed.toStdString();
        // The report is written for the warning, and only for it.
        EXPECT_EQ(QFile::exists(File(QStringLiteral("commands.err.txt"))), c.warned);
        if (c.warned) {
            const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
            EXPECT_TRUE(report.contains(warning)) << report.toStdString();
        }
        EXPECT_TRUE(QFile::exists(File(QStringLiteral("gb.QDT8"))));
    }
}

// A borehole whose texts the Access driver hands over only in part compiles,
// and the run says so: a warning in its output and its report.
TEST_F(CmdLineBatch, ABoreholeReadWithCutTextsIsAWarningOfTheRun)
{
    const QString project = File(QStringLiteral("access"));
    ASSERT_TRUE(QDir().mkpath(project));
    ASSERT_TRUE(QFile::copy(TestPaths::Fixtures() + QStringLiteral("/projectdb/access/LongTexts.mdb"),
                            project + QStringLiteral("/LongTexts.mdb")));
    TestProjectFolder::EnsureDictionary();
    QString printed;
    // The name in DATAFILE is no file. Its folder part leads to the project with LongTexts.mdb,
    // and MW-3 is the borehole to read from it. The status is 0, because a text that may be cut is
    // only a warning.
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=%1/MW-3\nFORMATFILE=Geotechnical1.LDFX8\nSAVEFILE=mw.QDT8").arg(project),
                  &printed),
              0)
        << printed.toStdString();
    const QString warning = QStringLiteral("WARNING: Borehole \"MW-3\": the text in the column \"Comments\" of the "
                                           "table \"Location\" may be cut: it is as long as the most the Access "
                                           "driver of this system hands over");
    EXPECT_TRUE(printed.contains(warning)) << printed.toStdString();
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    EXPECT_TRUE(report.contains(warning)) << report.toStdString();
}

TEST_F(CmdLineBatch, ACompileFailureIsReportedWithItsReason)
{
    // The real compile step is replaced by one that throws at once, so the test depends on how the
    // run handles the exception and not on finding a design that cannot be compiled.
    SetLogCompileFn([](TQDDataModule &, TldBaseList &, const TLogCompileSettings &, const QString &, TTimeDateFilter &,
                       QStringList &) -> std::unique_ptr<TQDBaseList> {
        throw Exception(QStringLiteral("the design names no columns"));
    });
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nPDF=x.pdf")), 1);
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    // The reason is the text of the exception, put on a line of its own and indented by two blanks
    // below the name of the data file.
    EXPECT_TRUE(report.contains(QStringLiteral("ERROR: Failed to compile: [") + File(QStringLiteral("MW-3.ldat8")) +
                                QStringLiteral("]\n  the design names no columns")))
        << report.toStdString();
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("x.pdf"))));
}

// A picture of the design that cannot be loaded is an error of the unattended
// run, named in its report; the log is still made without it.
TEST_F(CmdLineBatch, APictureThatCannotBeLoadedFailsTheRun)
{
    // The 8 bytes of the PNG signature, then the length and type that open the header chunk, and
    // nothing more: it looks like a PNG but has no picture size to read. The length 16 is passed
    // because the text holds zero bytes, at which a plain C string would end.
    const QByteArray damaged = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).toBase64();
    QFile design(File(QStringLiteral("Lithology1.LDFX8")));
    ASSERT_TRUE(design.open(QIODevice::ReadOnly));
    QByteArray text = design.readAll();
    design.close();
    // Replacing a mark that is not there changes nothing and gives no error, so without this check
    // the run could go on with no picture in the design at all.
    ASSERT_TRUE(text.contains("<HEADER_1>"));
    // The mark is written back with the damaged picture right behind it, which makes the picture
    // the first item of that section and leaves the rest of the design as it was.
    text.replace("<HEADER_1>", "<HEADER_1><HEADER_PICTURE><LOCATION LEFT='0' TOP='0' RIGHT='900' BOTTOM='500'/>"
                               "<PICTURE>" +
                                   damaged + "</PICTURE></HEADER_PICTURE>");
    Write(QStringLiteral("Pictured.LDFX8"), QString::fromUtf8(text));

    SetPictureFailuresAreErrors(true);  // as the program's unattended start does
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Pictured.LDFX8\nPDF=x.pdf")), 1);
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    EXPECT_TRUE(report.contains(QStringLiteral("ERROR: The embedded picture 1 was not loaded: ")))
        << report.toStdString();
    // Unlike a compile failure, this error still leaves an output: the status is 1 and the PDF is
    // there.
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("x.pdf"))));
}

TEST_F(CmdLineBatch, PrintingWithoutPrinterIsAnError)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers; nothing is printed by a test";
    // PRINT alone counts as an output, so the run gets as far as printing and does not stop with
    // the error that nothing was asked for.
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nPRINT")), 1);
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    EXPECT_TRUE(report.contains(QStringLiteral("ERROR: Unable to print the log\n  No printers are installed.")))
        << report.toStdString();
}

// Only a plain file is read as a command or batch file: a pipe would wait for
// a writer and a device would never end, and each is told for what it is.
// A start without a window runs every command and batch file it is given,
// in turn, and refuses every other argument by its name; its status is 0
// only when every argument ran and every run succeeded.
TEST_F(CmdLineBatch, AStartRunsEveryCommandFileAndRefusesTheRestByName)
{
    // Writes one command file and gives back the argument that starts it, BATCH= and the path. The
    // low resolution keeps the PDF quick to make.
    const auto commands = [this](const char *name, const char *pdf) {
        return QStringLiteral("BATCH=") +
               Write(QLatin1String(name), QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\n"
                                                         "PDF=%1\n")
                                              .arg(QLatin1String(pdf)));
    };
    const QString c1 = commands("c1.txt", "c1.pdf");
    const QString c2 = commands("c2.txt", "c2.pdf");
    const QString missing = QStringLiteral("BATCH=") + File(QStringLiteral("missing.txt"));
    const QString data = File(QStringLiteral("GB-12.ldat8"));
    // A missing command file counts as a run that failed and does not stop the next one, hence 1
    // of 2. A data file is not counted as a run at all: with c1 before it the summary is 1 of 1
    // runs and one argument not run, yet the status is 1.
    const struct {
        QStringList arguments;
        int status;
        std::vector<const char *> written;
        const char *said;
    } cases[] = {
        {{c1, c2}, 0, {"c1.pdf", "c2.pdf"}, "2 of 2 runs succeeded."},
        {{missing, c2}, 1, {"c2.pdf"}, "1 of 2 runs succeeded."},
        {{data, c1}, 1, {"c1.pdf"}, "GB-12.ldat8] was not opened"},
        {{c1, data}, 1, {"c1.pdf"}, "1 of 1 runs succeeded; 1 argument(s) not run."},
    };
    for (const auto &c : cases) {
        // The rows share their output names, so a PDF of the row before would pass for one written
        // now.
        for (const char *name : {"c1.pdf", "c2.pdf"})
            QFile::remove(File(QLatin1String(name)));
        QString text;
        QTextStream err(&text);
        EXPECT_EQ(RunStartArguments(c.arguments, err), c.status) << text.toStdString();
        for (const char *name : c.written) {
            EXPECT_TRUE(QFile::exists(File(QLatin1String(name)))) << name << "\n" << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QLatin1String(c.said))) << text.toStdString();
    }
}

// A data file or design that is there but no plain file is told for what it
// is, not as missing.
TEST_F(CmdLineBatch, ADataFileOrDesignThatIsNoPlainFileIsToldForWhatItIs)
{
    // No one ever writes to this pipe, so opening it for reading would block. That the test ends
    // at all shows that the kind of file is looked at before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(File(QStringLiteral("pipe.ldat8"))).constData(), 0600), 0);
    // A folder with the ending of a design, so the name alone gives no hint that it cannot be
    // read.
    QDir().mkpath(File(QStringLiteral("folder.LDFX8")));
    // The last row is the counterpart: a file that really is missing must still be called missing.
    const struct {
        const char *lines;
        const char *said;
    } cases[] = {
        {"DATAFILE=pipe.ldat8\nFORMATFILE=Lithology1.LDFX8\nPDF=x.pdf\n",
         "ERROR: Data file is not a plain file (a device or a pipe): "},
        {"DATAFILE=MW-3.ldat8\nFORMATFILE=folder.LDFX8\nPDF=x.pdf\n", "ERROR: Format file is a folder, not a file: "},
        {"DATAFILE=none.ldat8\nFORMATFILE=Lithology1.LDFX8\nPDF=x.pdf\n", "ERROR: Data file does not exist: "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Run(QString::fromLatin1(c.lines)), 1) << c.lines;
        const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
        EXPECT_TRUE(report.contains(QLatin1String(c.said))) << report.toStdString();
    }
}

TEST_F(CmdLineBatch, ACommandFileThatIsNoPlainFileEndsWithStatusOneAndSaysWhatItIs)
{
    const QString fifo = File(QStringLiteral("commands.pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(File(QStringLiteral("folder.txt")));
    // Two endings are tried for the missing file, and /dev/zero stands for a device that would
    // deliver bytes without end.
    const struct {
        QString path;
        const char *says;
    } cases[] = {
        {File(QStringLiteral("none.txt")), "] cannot be found."},
        {File(QStringLiteral("none.btc8")), "] cannot be found."},
        {File(QStringLiteral("folder.txt")), "] is a folder, not a file."},
        {fifo, "] is not a plain file (a device or a pipe)."},
        {QStringLiteral("/dev/zero"), "] is not a plain file (a device or a pipe)."},
    };
    // The lambdas bring both functions to one signature. RunCommandFile has further parameters
    // with defaults, which a pointer to the function would not fill in.
    const std::pair<const char *, std::function<int(const QString &, QTextStream &)>> runs[] = {
        {"command file", [](const QString &path, QTextStream &err) { return RunCommandFile(path, err); }},
        {"batch file", [](const QString &path, QTextStream &err) { return RunBatchFile(path, err); }},
    };
    // Each of the two ways to start meets each of the five paths, and both must answer with the
    // same sentence.
    for (const auto &[run, start] : runs)
        for (const auto &c : cases) {
            QString text;
            QTextStream err(&text);
            EXPECT_EQ(start(c.path, err), 1) << run << ' ' << c.path.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("The batch file [") + c.path + QString::fromLatin1(c.says)))
                << run << ' ' << text.toStdString();
        }
}

// --- a whole run --------------------------------------------------------------------------------

TEST_F(CmdLineBatch, WritesEveryOutputItWasAskedFor)
{
    // Together with DPI=40 below, these set three scales the checks count on: 2 units to the inch
    // for the one-page picture, 60 dots to the inch for the PDF, and 40 for the pictures.
    DNA().OnePageScale = 2;
    DNA().PdfDpi = 60;
    // Asked to show its outputs, a batch run still opens none of them.
    DNA().PdfAutoDisplay = true;
    QStringList opened;
    const ScopedOutputOpener opener([&](const QString &file) { opened.append(file); });
    // The run has to replace this older PDF. Its name holds a blank and is given in quotes in the
    // command file.
    const QString old = Write(QStringLiteral("MW-3 log.pdf"), QStringLiteral("earlier"));
    QString printed;
    const int status = Run(QStringLiteral("DATAFILE=MW-3.ldat8\n"
                                          "FORMATFILE=Lithology1.LDFX8\n"
                                          "SCALE=2\nINCHES=Y\nCONTINUOUS=N\n"
                                          "DPI=40\n"
                                          "SAVEFILE=run.QDT8\n"
                                          "PDF=\"MW-3 log.pdf\"\n"
                                          "PNG=one.png\n"
                                          "HTMLFILE=pages.html\n"),
                           &printed);
    // An ASSERT, because everything after it reads files that only a successful run has written.
    ASSERT_EQ(status, 0) << printed.toStdString();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("commands.err.txt"))));

    // The page count of the page model everywhere.
    TLogDocument log(LogDocumentSettingsOf(DNA()));
    // The saved log is opened again to get its page count, and the PDF and the HTML page are
    // measured against that number. At least two pages are asked for, or agreement between them
    // would say little.
    ASSERT_TRUE(log.OpenLogFile(File(QStringLiteral("run.QDT8"))));
    const int pages = log.GetPageCount();
    EXPECT_GE(pages, 2);

    const QByteArray pdf = pdftest::ReadAll(old);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // DCTDecode is the PDF filter for JPEG data. Without it no picture in the file went through
    // that lossy compression.
    EXPECT_FALSE(pdf.contains("DCTDecode"));
    const auto boxes = pdftest::PageBoxes(pdf);
    ASSERT_EQ(int(boxes.size()), pages);
    for (const auto &[width, height] : boxes) {
        // PDF sizes are in points, 72 to the inch. A quarter inch on each side gives 9 by 11.5
        // inches, or 648 by 828 points. The tolerance is one dot at 60 to the inch, 1.2 points.
        EXPECT_NEAR(width, (8.5 + 2 * 0.25) * 72, 72.0 / 60);
        EXPECT_NEAR(height, (11.0 + 2 * 0.25) * 72, 72.0 / 60);
    }

    const QStringList html =
        QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("pages.html")))).split(QStringLiteral("\r\n"));
    // The filter keeps the lines that hold the text, so this counts one image line for each page.
    EXPECT_EQ(html.filter(QStringLiteral("<IMG")).size(), pages);
    EXPECT_EQ(html.filter(QStringLiteral("SRC=\"pages1.png\"")).size(), 1) << "named relative to the page";
    for (int page = 1; page <= pages; ++page) {
        const QImage picture = LoadGraphicFromFile(File(QStringLiteral("pages%1.png").arg(page)));
        ASSERT_FALSE(picture.isNull()) << page;
        // Lengths are in thousandths of an inch: 8500 at 40 dots to the inch gives 340 pixels, and
        // 11000 gives 440.
        EXPECT_EQ(picture.width(), MulDiv(8500, 40, 1000));
        EXPECT_EQ(picture.height(), MulDiv(11000, 40, 1000));
        EXPECT_EQ(ImageFormatOf(picture), ifTrueColor);
    }

    // The whole log on one page: 2 units per inch, header 1 and footer 1.
    const QImage one = LoadGraphicFromFile(File(QStringLiteral("one.png")));
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(ImageFormatOf(one), ifTrueColor);
    // The page width of 340 pixels plus the export margin, once for the left and once for the
    // right side.
    EXPECT_EQ(one.width(), MulDiv(8500, 40, 1000) + 2 * MulDiv(DNA().ExportXMargin, 40, 1000));
    // 30.5 units at 2 to the inch are 15.25 inches, or 610 pixels at 40 to the inch. The header
    // and footer come on top, so the picture must be taller than that.
    EXPECT_GT(one.height(), 30.5 / 2 * 40);
    EXPECT_EQ(ImageResolutionY(one), 40);  // the resolution it was drawn at

    EXPECT_TRUE(printed.contains(QStringLiteral("Written: ") + File(QStringLiteral("one.png"))));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".quendal-probe*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(CmdLineBatch, AFailedRunLeavesEarlierOutputsAlone)
{
    const QString old = Write(QStringLiteral("kept.pdf"), QStringLiteral("earlier results"));
    // The top at 50 lies below the bottom at 5, so the run fails although kept.pdf itself could be
    // written. Old results may be replaced only once there is something to put in their place.
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nTOP=50\nBOTTOM=5\nPDF=kept.pdf")),
              1);
    EXPECT_EQ(pdftest::ReadAll(old), QByteArray("earlier results"));
}

// --- outputs that would destroy what the run reads ---------------------------------------------------

TEST_F(CmdLineBatch, AnOutputThatIsAnInputIsRefused)
{
    // A link whose own name looks like a harmless output but leads to the data file, so comparing
    // names alone would not find the clash.
    QFile::link(File(QStringLiteral("MW-3.ldat8")), File(QStringLiteral("data-link.pdf")));
    const QString run = QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\n");
    // The rows reach an input by its plain name, through ./, through the link, as the command file
    // itself, and by leaving the folder and coming back. The last one relies on the sample folder
    // being called samples.
    const struct {
        const char *line;
        const char *input;  // the file that must stay as it was
        const char *other;  // another output of the run, which is not written either
    } cases[] = {
        {"SAVEFILE=MW-3.ldat8", "MW-3.ldat8", "PDF=fine.pdf"},
        {"PDF=./Lithology1.LDFX8", "Lithology1.LDFX8", "SAVEFILE=fine.pdf"},
        {"PDF=data-link.pdf", "MW-3.ldat8", "SAVEFILE=fine.pdf"},
        {"PNG=commands.txt", "commands.txt", "PDF=fine.pdf"},
        {"SAVEFILE=../samples/MW-3.ldat8", "MW-3.ldat8", "PDF=fine.pdf"},
    };
    for (const auto &c : cases) {
        const QString lines = run + QString::fromUtf8(c.line) + u'\n' + QString::fromUtf8(c.other) + u'\n';
        const bool commandFile = QLatin1String(c.input) == QLatin1String("commands.txt");
        // Run writes commands.txt itself, so what must survive there is the text about to be
        // written and not what the round before left on disk. The other inputs are read before the
        // run.
        const QByteArray before = commandFile ? lines.toUtf8() : pdftest::ReadAll(File(QString::fromUtf8(c.input)));
        QString printed;
        EXPECT_EQ(Run(lines, &printed), 1) << c.line;
        EXPECT_EQ(pdftest::ReadAll(File(QString::fromUtf8(c.input))), before) << c.line;
        const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
        // Only the two ends of the message are checked, because the part between them differs from
        // row to row.
        EXPECT_TRUE(report.contains(QStringLiteral("ERROR: The output [")) &&
                    report.contains(QStringLiteral("] of the run.")))
            << c.line << "\n"
            << report.toStdString();
        // One bad output refuses the whole run: the second one, which would have been fine alone,
        // must not appear either.
        EXPECT_FALSE(QFile::exists(File(QStringLiteral("fine.pdf")))) << c.line;
    }
}

// Two outputs naming one file (by any path to it) would overwrite one
// another: the later is refused as an output naming an input is, the run
// ends 1, and neither is written.
TEST_F(CmdLineBatch, TwoOutputsNamingOneFileAreRefused)
{
    // The system can only follow sub/../log.QDT8 if sub exists.
    QDir().mkpath(File(QStringLiteral("sub")));
    const QString run = QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\n");
    const struct {
        const char *lines;
        const char *file;  // the one file both name
    } cases[] = {
        {"PDF=x.out\nPNG=x.out\n", "x.out"},
        {"PDF=x.pdf\nPNG=./x.pdf\n", "x.pdf"},
        {"SAVEFILE=log.QDT8\nPDF=sub/../log.QDT8\n", "log.QDT8"},
        {"JPEG=p.bmp\nBITMAP=p.bmp\n", "p.bmp"},
    };
    for (const auto &c : cases) {
        // The file must not be there afterwards, so one that was there before would make the check
        // fail for the wrong reason.
        QFile::remove(File(QString::fromLatin1(c.file)));
        QString printed;
        EXPECT_EQ(Run(run + QString::fromLatin1(c.lines), &printed), 1) << c.lines;
        EXPECT_FALSE(QFile::exists(File(QString::fromLatin1(c.file)))) << c.lines;
        const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
        // A name given twice is said to be so, not named twice over.
        EXPECT_TRUE(report.contains(QStringLiteral("] names the same file as the output [")) ||
                    report.contains(QStringLiteral("] is asked for twice: two outputs of the run name it.")))
            << c.lines << "\n"
            << report.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("The run succeeded"))) << printed.toStdString();
    }
}

// Every file of the folder but the command file and its report, with what it holds.
std::map<QString, QByteArray> FolderFiles(const QString &folder)
{
    // With the path as key and the content as value, comparing two such maps finds a file that was
    // added, removed or changed.
    std::map<QString, QByteArray> files;
    // Hidden files are included so that a probe left behind would show up as well, and subfolders
    // are searched.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        // These two change with every run, refused or not, so they would make any comparison fail.
        if (name != QLatin1String("commands.txt") && name != QLatin1String("commands.err.txt"))
            files[path] = pdftest::ReadAll(path);
    }
    return files;
}

// Every file a run writes, given or derived (the HTML page's pictures, their
// numbered names, the report), is listed before the first is written: any
// two of them that meet refuse the run, and nothing at all is written. The
// cases are every pair of the kinds of file, each naming one file, and the
// names an HTML page derives for later pages and for a name ending in a digit.
TEST_F(CmdLineBatch, AnyTwoFilesOfARunThatMeetRefuseItBeforeAnythingIsWritten)
{
    // A kind of file of a run, and the line that has the run write it as target.
    struct Kind {
        const char *name;
        // Builds the line of the command file that makes the run write to the given target.
        std::function<QString(const QString &target)> line;
    };
    // The inner lambda takes key by value, because it is called after the outer one has returned.
    const auto given = [](const char *key) {
        return [key](const QString &target) { return QString::fromLatin1(key) + target; };
    };
    // The HTML page whose page 1 picture is target ("meet1.png" from "meet.html").
    const auto picture = [](const QString &target) {
        // The last five characters, "1.png", are cut off and ".html" put on. The page meet.html
        // has meet1.png as the picture of its first page, so it meets whatever other output has
        // that name.
        return QStringLiteral("HTMLFILE=") + target.chopped(5) + QStringLiteral(".html");
    };
    const std::vector<Kind> kinds{{"SAVEFILE", given("SAVEFILE=")}, {"PDF", given("PDF=")},
                                  {"HTMLFILE", given("HTMLFILE=")}, {"BITMAP", given("BITMAP=")},
                                  {"JPEG", given("JPEG=")},         {"PNG", given("PNG=")},
                                  {"TIFF", given("TIFF=")},         {"DEBUG", given("DEBUG=")},
                                  {"page picture", picture}};
    struct Case {
        QString label;
        QString lines;
    };
    std::vector<Case> cases;
    const QString target = QStringLiteral("meet1.png");
    // Starting b one past a takes each pair once and no kind with itself. Nine kinds give 36
    // pairs, and the one left out below makes 35.
    for (size_t a = 0; a < kinds.size(); ++a)
        for (size_t b = a + 1; b < kinds.size(); ++b) {
            // An HTML page never names its own pictures.
            if (QLatin1String(kinds[a].name) == QLatin1String("HTMLFILE") &&
                QLatin1String(kinds[b].name) == QLatin1String("page picture"))
                continue;
            cases.push_back(
                {QStringLiteral("%1 and %2").arg(QLatin1String(kinds[a].name), QLatin1String(kinds[b].name)),
                 kinds[a].line(target) + u'\n' + kinds[b].line(target) + u'\n'});
        }
    // The picture of page 2 is p2.png, so names beyond the first page have to be known before
    // anything is written.
    cases.push_back({QStringLiteral("a later page"), QStringLiteral("HTMLFILE=p.html\nBITMAP=p2.png\n")});
    cases.push_back({QStringLiteral("a later page as the log"), QStringLiteral("HTMLFILE=q.html\nSAVEFILE=q2.png\n")});
    // After a name that ends in a digit an underscore is put before the page number: GB-12.html
    // has GB-12_1.png as its first picture.
    cases.push_back({QStringLiteral("a numbered page"), QStringLiteral("HTMLFILE=GB-12.html\nJPEG=GB-12_1.png\n")});
    cases.push_back(
        {QStringLiteral("a page through another spelling"), QStringLiteral("HTMLFILE=sub/../p.html\nPNG=./p1.png\n")});
    // A page picture that is an input of the run, through a link.
    QFile::link(File(QStringLiteral("MW-3.ldat8")), File(QStringLiteral("linked1.png")));
    // The page itself is harmless. Its first picture would be linked1.png, which leads to the data
    // file.
    cases.push_back({QStringLiteral("a page over the data file"), QStringLiteral("HTMLFILE=linked.html\n")});
    QDir().mkpath(File(QStringLiteral("sub")));

    const QString run = QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\nSCALE=2\n");
    // Taken after the link is made and before the first run. One picture of the folder serves all
    // cases, since no refused run may change it.
    const std::map<QString, QByteArray> before = FolderFiles(folder);
    for (const Case &c : cases) {
        // Makes sure that the report read below was written by this case and not by the one
        // before.
        QFile::remove(File(QStringLiteral("commands.err.txt")));
        QString printed;
        EXPECT_EQ(Run(run + c.lines, &printed), 1) << c.label.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("The run succeeded"))) << c.label.toStdString();
        const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
        // The wording depends on what met: two spellings of one file, an output and an input, or
        // the same name given twice.
        EXPECT_TRUE(report.contains(QStringLiteral("names the same file as the output [")) ||
                    report.contains(QStringLiteral("] of the run.")) ||
                    report.contains(QStringLiteral("] is asked for twice: two outputs of the run name it.")))
            << c.label.toStdString() << "\n"
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("ERROR: The run was refused: none of its outputs was written.")))
            << c.label.toStdString();
        EXPECT_TRUE(FolderFiles(folder) == before) << c.label.toStdString() << ": a file was written or changed";
    }
}

// The files every run reads besides those it is given (the libraries, the
// settings file, the program's log, the files of the program's folder) are
// inputs too: an output or the report naming one refuses the run, and the
// file stays as it was.
TEST_F(CmdLineBatch, AnOutputThatIsAFileOfTheProgramIsRefused)
{
    // Copies the run may not touch, rather than the libraries the build ships.
    QDir().mkpath(File(QStringLiteral("lib")));
    // The settings are then pointed at these copies, so the run treats them as its libraries and
    // an error here could not damage the real ones.
    for (const char *name : {"Quendal8.qdkey", "Quendal8.HxPat", "hx_sym.Sym"})
        QFile::copy(ShippedData(QLatin1String(name)), File(QStringLiteral("lib/") + QLatin1String(name)));
    DNA().SetQdKeyWords(File(QStringLiteral("lib/Quendal8.qdkey")));
    DNA().SetQdPatterns(File(QStringLiteral("lib/Quendal8.HxPat")));
    DNA().SetQdSymbols(File(QStringLiteral("lib/hx_sym.Sym")));
    QDir().mkpath(DNA().PrgData);
    // The name is joined without a slash, so PrgData has to end in one.
    const QString stored = DNA().PrgData + QStringLiteral("ProjHistory.txt");
    // Each file gets a known content first, because the test can only show that a file stayed as
    // it was if it is there.
    for (const QString &own : {DNA().IniFileName(), ZardozDefaultLogPath(), stored}) {
        QDir().mkpath(QFileInfo(own).absolutePath());
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    const struct {
        const char *key;
        QString file;
        // How the report names the kind of file. The check looks for this text followed by an
        // opening bracket, behind which the path stands.
        const char *what;
    } cases[] = {
        {"PDF=", File(QStringLiteral("lib/Quendal8.qdkey")), "the keyword table"},
        {"DEBUG=", File(QStringLiteral("lib/Quendal8.HxPat")), "the pattern library"},
        {"SAVEFILE=", File(QStringLiteral("sub/../lib/hx_sym.Sym")), "the symbol library"},
        {"PDF=", DNA().IniFileName(), "the settings file"},
        {"PNG=", ZardozDefaultLogPath(), "the program's log"},
        {"JPEG=", stored, "a file of the program"},
    };
    // Needed for the row that reaches the symbol library through sub/.. and therefore made before
    // the first run.
    QDir().mkpath(File(QStringLiteral("sub")));
    for (const auto &c : cases) {
        const QByteArray before = pdftest::ReadAll(c.file);
        QFile::remove(File(QStringLiteral("commands.err.txt")));
        QString printed;
        // In the rows whose key is PDF= the command file holds that key twice, first with fine.pdf
        // and then with the program's file. The run must be refused all the same, and fine.pdf
        // must not be written.
        EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\nPDF=fine.pdf\n") +
                          QLatin1String(c.key) + c.file + u'\n',
                      &printed),
                  1)
            << c.key << c.what;
        EXPECT_FALSE(printed.contains(QStringLiteral("The run succeeded"))) << printed.toStdString();
        EXPECT_EQ(pdftest::ReadAll(c.file), before) << c.what;
        EXPECT_FALSE(QFile::exists(File(QStringLiteral("fine.pdf")))) << c.what;
        // For the DEBUG row this also shows that the report goes to its usual place when the one
        // asked for is refused.
        const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
        EXPECT_TRUE(report.contains(QLatin1String(c.what) + QStringLiteral(" ["))) << c.what << "\n"
                                                                                   << report.toStdString();
    }
}

TEST_F(CmdLineBatch, AReportAskedToGoOverAnInputGoesBesideTheCommandFile)
{
    // The design is read before the run, because it is both an input and the place where DEBUG
    // wants the report.
    const QByteArray design = pdftest::ReadAll(File(QStringLiteral("Lithology1.LDFX8")));
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDEBUG=Lithology1.LDFX8\n"
                                 "PDF=run.pdf\nDPI=20\n")),
              1);
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("Lithology1.LDFX8"))), design);
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    // The error tells where the report went, as the user would otherwise look for it under the
    // name given in DEBUG.
    EXPECT_TRUE(report.contains(QStringLiteral("; the report goes to ") + File(QStringLiteral("commands.err.txt"))))
        << report.toStdString();
}

// A line of megabytes is no command: the file is refused with the line's
// number, short, and the report is written.
TEST_F(CmdLineBatch, ALinePastTheCommandLimitIsRefusedAndReported)
{
    // 2 << 20 is 2097152 characters, twice the limit of 1 MB.
    const QString title = QStringLiteral("TITLE=") + QString(2 << 20, u'x');
    QString printed;
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\n") + title +
                      QStringLiteral("\nPDF=out.pdf\n"),
                  &printed),
              1);
    EXPECT_TRUE(printed.contains(QStringLiteral("Line 3 of \"") + File(QStringLiteral("commands.txt")) +
                                 QStringLiteral("\" is longer than 1 MB; the file is not read.")))
        << printed.left(2000).toStdString();
    EXPECT_LT(printed.size(), 10000);  // the line is not echoed
    // The file is refused as a whole, so the lines before and after the long one do not lead to a
    // run of their own.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("out.pdf"))));
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    EXPECT_TRUE(report.contains(QStringLiteral("is longer than 1 MB"))) << report.left(2000).toStdString();
    EXPECT_LT(report.size(), 10000);
}

TEST_F(CmdLineBatch, ControlCharactersInOutputNamesAreRefused)
{
    // The command file as bytes: a NUL inside the PDF name would make the
    // system see "victim" and the run report the whole name.
    Write(QStringLiteral("victim"), QStringLiteral("keep me"));
    // The zero byte is added as an array of its own, because a QByteArray made from a plain C
    // string ends at the first zero and would lose the rest of the name.
    const QByteArray lines = QByteArray("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\nPDF=victim") +
                             QByteArray(1, '\0') + QByteArray(".pdf\nPNG=bell\x07.png\nSAVEFILE=fine.QDT8\n");
    {
        // The inner block closes the file, so its bytes are on disk before the run reads them.
        QFile file(File(QStringLiteral("commands.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
    }
    QString text;
    QTextStream err(&text);
    EXPECT_EQ(RunCommandFile(File(QStringLiteral("commands.txt")), err), 1);
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("victim"))), QByteArray("keep me"));
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("bell"))));
    // The message shows the character as \x00 in place of the raw byte, so the reader sees where
    // the name goes wrong and the output is not cut off.
    EXPECT_TRUE(text.contains(QStringLiteral("The output name [") + File(QStringLiteral("victim\\x00.pdf")) +
                              QStringLiteral("] holds a control character")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("bell\\x07.png] holds a control character"))) << text.toStdString();
    // Here a bad name costs only its own output: the log with a good name is still written, while
    // the status is 1. That differs from two outputs that meet, where nothing is written.
    EXPECT_TRUE(text.contains(QStringLiteral("Written: ") + File(QStringLiteral("fine.QDT8"))));
    for (const QString &name : FilesIn(folder))
        EXPECT_FALSE(HasControlCharacter(name)) << PrintableName(name).toStdString();
}

// --- a design that was not read whole -------------------------------------------------------------

TEST_F(CmdLineBatch, SkippedDesignItemsAreErrorsOfTheRun)
{
    QByteArray design = pdftest::ReadAll(File(QStringLiteral("Lithology1.LDFX8")));
    // An element the design reader does not know, placed first in the section so that the known
    // items come after it.
    design.replace("<HEADER_1>", "<HEADER_1>\n\t\t<MYSTERY_ITEM />");
    {
        QFile file(File(QStringLiteral("odd.LDFX8")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(design);
    }
    QString printed;
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=odd.LDFX8\nDPI=20\nPDF=odd.pdf\n"), &printed), 1);
    const QString report = QString::fromUtf8(pdftest::ReadAll(File(QStringLiteral("commands.err.txt"))));
    // A pattern with a place for the item's name, filled in twice below: once for the unknown item
    // and once for a known one that was left out along with it.
    const QString item =
        QStringLiteral("ERROR: The design item [%1] was skipped: [") + File(QStringLiteral("odd.LDFX8")) + u']';
    EXPECT_TRUE(report.contains(item.arg(QStringLiteral("MYSTERY_ITEM")))) << report.toStdString();
    // The unattended answer leaves the rest of the section out: each is named.
    EXPECT_TRUE(report.contains(item.arg(QStringLiteral("HEADER_STATIC_TEXT")))) << report.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("The run failed.")));

    // The sample as shipped skips nothing.
    EXPECT_EQ(Run(QStringLiteral("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nDPI=20\nPDF=odd.pdf\n")), 0);
}

}  // namespace
