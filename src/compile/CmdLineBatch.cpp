/*
 * Runs a log-making job described by a text command file and reports how it went. The constructor
 * copies the current settings, ParseBatchFile hands each recognised line to its row in the key
 * table, ProcessCommands checks, loads, compiles and writes, and WriteReport belongs last because
 * it prints what the others gathered. Two ledgers decide the result: m_outputs, which holds what
 * was asked for and whether it was written, and the errors list; Succeeded reads both. Some
 * choices reach the shared settings of DNA() during parsing and others wait for ProcessCommands,
 * so a run leaves those settings changed.
 */
#include "compile/CmdLineBatch.h"

#include "compile/BatchCompile.h"
#include "compile/DesignDataCheck.h"
#include "compile/BatchNotices.h"
#include "compile/HtmlExport.h"
#include "compile/LogDocument.h"
#include "compile/LogPrint.h"
#include "compile/LogReceiver.h"
#include "compile/OutputNames.h"
#include "compile/OutputViewer.h"
#include "compile/PdfExport.h"
#include "compile/ProgramFiles.h"
#include "data/DataLoader.h"
#include "data/QD7Import.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/TransferOptions.h"
#include "shell/DateFilter.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <optional>

// Stands above each entry that AddError makes and under the ERRORS heading of the report.
const QString TCommands::Separator = QString(83, u'=');

namespace {

// The longest line a command file may hold: a command is a key and a value
// (a title, a path, a list of names), never megabytes. A longer line is
// refused with its number before the file is decoded, so a damaged file costs
// no more than this.
constexpr qint64 kCommandLineBytes = qint64(1) << 20;

// ParseBatchFile and AsksToShow both read through here, so they see the same lines. A failed read
// leaves as an exception: the first lets it pass to its caller, the second turns it into false.
QStringList CommandFileLines(const QString &path)
{
    return SplitLines(ReadTextFileByLines(path, kCommandLineBytes));
}

// One pair of enclosing double quotes removed, a doubled quote inside
// standing for one; anything else unchanged.
QString Dequote(const QString &value)
{
    // The length test protects a lone quote character, which both starts and ends with a quote.
    // With a real pair, "a ""b"" c" becomes a "b" c.
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    return value.mid(1, value.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// True for the first characters T, t, Y and y; nothing for an empty value.
std::optional<bool> ReadBoolean(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    // Any other first character is false, so N, 0 and 1 all read as no.
    const QChar c = value.front().toUpper();
    return c == u'T' || c == u'Y';
}

// The value of a key whose value follows it directly: an equals sign before
// it is allowed too.
QString DirectValue(const QString &value)
{
    // Keys such as USECOLLAR stand in the table without their equals sign, so USECOLLAR=Y arrives
    // here as "=Y" and leaves as "Y".
    return value.startsWith(u'=') ? value.mid(1).trimmed() : value.trimmed();
}

// DISPLAY, PRINT, HTMLDISPLAY: alone they are true; a value is a boolean.
bool SwitchValue(const QString &value)
{
    // DISPLAY and DISPLAY= both leave an empty value and so mean true; DISPLAY=N gives false.
    return ReadBoolean(DirectValue(value)).value_or(true);
}

// An empty result keeps unreadable text apart from 0, which is a valid choice for several keys.
std::optional<int> ReadInteger(const QString &value)
{
    int number = 0;
    if (TryStrToInt(value.trimmed(), number))
        return number;
    return std::nullopt;
}

// Accepts a drive letter with a delimiter, as in C:\logs, or the two leading backslashes of a
// network path. C:logs has no delimiter after the colon, so FixPath treats it as relative.
bool IsWindowsAbsolute(const QString &name)
{
    if (name.size() >= 3 && name[0].isLetter() && name[1] == u':' && IsPathDelimiter(name[2]))
        return true;
    return name.startsWith(QStringLiteral("\\\\"));
}

QString BoolNumber(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// Uses the format settings that ReadNumber parses with, so numbers in the report have the notation
// of the command file whatever the system locale is.
QString UsNumber(double value)
{
    return FloatToStr(value, USFormatSettings());
}

QString UsDateTime(TDateTime value)
{
    return DateTimeToStr(value, USFormatSettings());
}

// Why a file named to be read is not read: it does not exist, or it is no
// plain file (a folder, a device or a pipe, which would never end or never
// answer).
QString MissingFileMessage(const QString &what, const QString &name)
{
    const QFileInfo info(name);
    if (info.isDir())
        return what + QStringLiteral(" is a folder, not a file: ") + name;
    if (info.exists())
        return what + QStringLiteral(" is not a plain file (a device or a pipe): ") + name;
    return what + QStringLiteral(" does not exist: ") + name;
}

// The process's command line, arguments with blanks quoted.
QString ProcessCommandLine()
{
    QStringList parts;
    for (const QString &argument : QCoreApplication::arguments())
        parts.append(argument.contains(u' ') ? u'"' + argument + u'"' : argument);
    return parts.join(u' ');
}

}  // namespace

// ---------------------------------------------------------------------------
// The key table
// ---------------------------------------------------------------------------

// Header and footer choices: 0, 1 or 2; the setting follows at once.
template <auto Flag, auto Field, auto Setting>
void ApplyPageChoice(TCommands &c, const QString &value)
{
    using Choice = std::remove_reference_t<decltype(c.*Field)>;
    // Records that the key was present, even when its value is then refused; the report prints the
    // field for it either way. With a value of 5 the field stays as it was and the same choice is
    // written back to the setting, while text that is no integer touches neither.
    c.*Flag = true;
    if (const std::optional<int> n = ReadInteger(value)) {
        if (*n >= 0 && *n <= 2)
            c.*Field = Choice(*n);
        DNA().*Setting = c.*Field;
    }
}

// Dates of the filter, in the invariant format; the setting follows at once.
template <auto Flag, auto Field, auto Setting>
void ApplyDate(TCommands &c, const QString &value)
{
    // Set before the text is parsed, so an unreadable date changes neither the field nor the
    // setting, and the report shows the date that was already in force.
    c.*Flag = true;
    TDateTime date = 0;
    if (TryStrToDateTime(value.trimmed(), date, USFormatSettings())) {
        c.*Field = date;
        DNA().*Setting = date;
    }
}

// One row of the command language: a key and the function that applies its value. A line belongs
// to a row when it starts with the key, in any letter case. At present no key is the beginning of
// another, so the order of the rows does not matter; a new key that breaks this must stand after
// the longer one.
struct TCommands::TCommandKey {
    const char *key;
    // Receives everything after the key, untrimmed and with its quotes, so each handler does the
    // trimming and unquoting its value needs.
    void (*apply)(TCommands &commands, const QString &value);

    static const std::array<TCommandKey, 38> &Table();

    // Numbers in the invariant format; a bad one is reported and changes nothing.
    template <auto Flag, auto Field>
    static void ApplyNumber(TCommands &c, const QString &value)
    {
        if (c.ReadNumber(value, c.*Field))
            c.*Flag = true;
    }
};

// The array size must grow with the rows. One too small does not compile; one too large leaves
// rows with a null key and a null function at the end.
const std::array<TCommands::TCommandKey, 38> &TCommands::TCommandKey::Table()
{
    using C = TCommands;
    // A key ending in an equals sign needs it directly after the name, so "PDF =x" matches nothing
    // and is reported as invalid. Keys listed without one may stand alone on their line.
    static const std::array<TCommandKey, 38> table{{
        {"PROJECT=",
         [](C &c, const QString &v) {
             const QString folder = Dequote(v.trimmed());
             // Later relative names resolve against the new folder, so PROJECT= affects just the
             // lines below it. In a command file kept in /jobs, PROJECT=north followed by
             // DATAFILE=a.dat means /jobs/north/a.dat. An empty value keeps the folder in force.
             c.ProjectPath = IncludeTrailingPathDelimiter(folder.isEmpty() ? c.ProjectPath : c.FixPath(folder));
         }},
        {"DATAFILE=",
         [](C &c, const QString &v) {
             c.FileName = c.FixPath(Dequote(v.trimmed()));
             // A name without an extension names a borehole of the project database.
             if (ExtractFileExt(c.FileName).isEmpty() && !c.FileName.isEmpty()) {
                 // No file test here, as there is no such file to find; whether the borehole
                 // exists comes out when LoadData reads the database.
                 c.bFileName = true;
                 return;
             }
             // ProcessCommands stops the run when this flag is false. Each DATAFILE= line sets it
             // afresh, so the last one counts.
             c.bFileName = QFileInfo(c.FileName).isFile();
             if (!c.bFileName)
                 c.ParseMessage(MissingFileMessage(QStringLiteral("Data file"), c.FileName));
         }},
        {"FORMATFILE=",
         [](C &c, const QString &v) {
             c.Template = c.FixPath(Dequote(v.trimmed()));
             // While this is false, ProcessCommands leaves the design of the settings in place.
             c.bTemplate = QFileInfo(c.Template).isFile();
             if (!c.bTemplate)
                 c.ParseMessage(MissingFileMessage(QStringLiteral("Format file"), c.Template));
         }},
        {"DEBUG=",
         [](C &c, const QString &v) {
             const QString name = c.FixPath(Dequote(v.trimmed()));
             // Set even when the name is refused, because the key also asks for a report from a
             // run without errors or warnings; DebugName then keeps its earlier value.
             c.DebugMode = true;
             // A report that cannot go where it was asked for goes beside the command file.
             if (HasControlCharacter(name))
                 c.ParseMessage(OutputRefusal(name, {}));
             else
                 c.DebugName = name;
         }},
        {"SCALE=", ApplyNumber<&C::bScale, &C::Scale>},
        {"CONTINUOUS=",
         [](C &c, const QString &v) {
             const std::optional<bool> value = ReadBoolean(v.trimmed());
             if (!value)
                 return;
             c.bContinuous = *value;
             // The page style takes effect during parsing; bContinuous keeps the choice for the
             // report.
             DNA().PageStyle = c.bContinuous ? psContinuous : psPaged;
         }},
        {"INCHES=",
         [](C &c, const QString &v) {
             if (const std::optional<bool> value = ReadBoolean(v.trimmed())) {
                 // Held back until ProcessCommands. The flag is set together with the value, so an
                 // empty value counts as if the key were absent and the report lists the default
                 // unit instead.
                 c.Inches = *value;
                 c.bInches = true;
             }
         }},
        {"USECOLLAR",
         [](C &c, const QString &v) {
             if (const std::optional<bool> value = ReadBoolean(DirectValue(v))) {
                 // Reaches the settings after the data has been loaded, unlike the choices that
                 // ProcessCommands applies before the load.
                 c.UseCollar = *value;
                 c.bUseCollar = true;
             }
         }},
        {"MARGIN=", ApplyNumber<&C::bMargin, &C::Margin>},
        {"TOP=", ApplyNumber<&C::bTop, &C::TopD>},
        {"BOTTOM=", ApplyNumber<&C::bBottom, &C::BottomD>},
        {"P1_HDR=", ApplyPageChoice<&C::bHdrP1, &C::HdrP1, &TDNA::Page1Header>},
        {"P_HDR=", ApplyPageChoice<&C::bHdrP2, &C::HdrP2, &TDNA::PageMidHeader>},
        {"PN_HDR=", ApplyPageChoice<&C::bHdrPN, &C::HdrPN, &TDNA::PageNHeader>},
        {"P1_FTR=", ApplyPageChoice<&C::bFtrP1, &C::FtrP1, &TDNA::Page1Footer>},
        {"P_FTR=", ApplyPageChoice<&C::bFtrP2, &C::FtrP2, &TDNA::PageMidFooter>},
        {"PN_FTR=", ApplyPageChoice<&C::bFtrPN, &C::FtrPN, &TDNA::PageNFooter>},
        {"DATE_TYPE=",
         [](C &c, const QString &v) {
             c.bDateType = true;
             // Outside 0 to 2 the number is ignored, which also keeps the cast within the range
             // accepted here; bDateType still makes the report print the type in force.
             if (const std::optional<int> n = ReadInteger(v); n && *n >= 0 && *n <= 2) {
                 c.DateType = TFilterType(*n);
                 DNA().DateFilterType = c.DateType;
             }
         }},
        {"USE_TIME=",
         [](C &c, const QString &v) {
             c.bTime = true;
             if (const std::optional<bool> value = ReadBoolean(v.trimmed())) {
                 c.UseTime = *value;
                 DNA().UseTime = c.UseTime;
             }
         }},
        {"DATE=", ApplyDate<&C::bDate, &C::Date, &TDNA::ExactDate>},
        {"DATE_START=", ApplyDate<&C::bStartDate, &C::StartDate, &TDNA::StartDate>},
        {"DATE_END=", ApplyDate<&C::bEndDate, &C::EndDate, &TDNA::EndDate>},
        {"DISPLAY",
         [](C &c, const QString &v) {
             // DISPLAY=N asks for nothing (and so does PRINT=N below).
             c.bDisplay = SwitchValue(v);
             // Entering the output as unwritten makes it a debt: Succeeded stays false until
             // ShowCompiledLog marks it as done.
             if (c.bDisplay)
                 c.MarkOutput(QStringLiteral("DISPLAY"), false);
         }},
        {"SAVEFILE=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.QDTName, c.bQDTName); }},
        {"HTMLFILE=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.HTMLName, c.bHTMLName); }},
        {"HTMLDISPLAY", [](C &c, const QString &v) { c.bHTMLDisplay = SwitchValue(v); }},
        {"PRINT",
         [](C &c, const QString &v) {
             c.bPrint = SwitchValue(v);
             if (c.bPrint)
                 c.MarkOutput(QStringLiteral("PRINT"), false);
         }},
        {"DPI=",
         [](C &c, const QString &v) {
             // Zero, a negative number or unreadable text leaves the resolution as it was, at
             // first the ExportDpi setting.
             if (const std::optional<int> n = ReadInteger(v); n && *n > 0)
                 c.iDPI = *n;
         }},
        {"X_MARGIN",
         [](C &c, const QString &v) {
             if (const std::optional<int> n = ReadInteger(DirectValue(v)))
                 c.iXMargin = *n;
         }},
        {"Y_MARGIN",
         [](C &c, const QString &v) {
             if (const std::optional<int> n = ReadInteger(DirectValue(v)))
                 c.iYMargin = *n;
         }},
        {"BITMAP=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.XBmp, c.bXBmp); }},
        {"BMPFORMAT=", [](C &c, const QString &v) { c.XBmpPF = GetFormat(ReadInteger(v).value_or(-1)); }},
        {"JPEG=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.XJpg, c.bXJpg); }},
        {"JPEGFORMAT=", [](C &c, const QString &v) { c.XJpgFormat = GetFormat(ReadInteger(v).value_or(-1)); }},
        {"PNG=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.XPng, c.bXPng); }},
        {"TIFF=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.XTiff, c.bXTiff); }},
        {"TIFFFORMAT=",
         [](C &c, const QString &v) {
             // Indexed by the numeric value of the colour depth, so the order and length of this
             // array must follow TColorDepth. Changing that enumeration means changing this list
             // as well.
             static constexpr std::array<TTiffCompression, 3> compressions{tcLZW, tcPackbits, tcGroup3_1d};
             // Text that is no integer becomes -1, which GetFormat turns into true colour, so a
             // bad value still gives a usable format.
             c.XTiffFormat = GetFormat(ReadInteger(v).value_or(-1));
             c.XTiffCompression = compressions[size_t(c.XTiffFormat)];
         }},
        {"PDF=", [](C &c, const QString &v) { c.ReadOutputFile(v, c.XPdf, c.bXPdf); }},
    }};
    return table;
}

// ---------------------------------------------------------------------------
// TCommands
// ---------------------------------------------------------------------------

TCommands::TCommands(const QString &batchFile) : BatchName(batchFile)
{
    const TDNA &settings = DNA();
    // The starting folder for relative names is that of the command file, not the current
    // directory of the process.
    ProjectPath = IncludeTrailingPathDelimiter(ExtractFileDir(QFileInfo(batchFile).absoluteFilePath()));
    // These fields start from the settings, so ProcessCommands can write the page choices back
    // without asking whether their keys were given: an absent key writes back what was there.
    UseCollar = settings.UseCollar;
    bContinuous = settings.PageStyle == psContinuous;
    HdrP1 = settings.Page1Header;
    HdrP2 = settings.PageMidHeader;
    HdrPN = settings.PageNHeader;
    FtrP1 = settings.Page1Footer;
    FtrP2 = settings.PageMidFooter;
    FtrPN = settings.PageNFooter;
    DateType = settings.DateFilterType;
    UseTime = settings.UseTime;
    Date = settings.ExactDate;
    StartDate = settings.StartDate;
    EndDate = settings.EndDate;
    iDPI = settings.ExportDpi;
    iXMargin = settings.ExportXMargin;
    iYMargin = settings.ExportYMargin;
    // Taken before any line is parsed, because the handlers and ProcessCommands overwrite the
    // settings. OutputResults lists these values as the defaults used for whatever the command
    // file left open.
    m_defaults.DesignFile = settings.DesignFile;
    m_defaults.ProjectFolder = settings.ProjectFolder;
    m_defaults.ScaleY = settings.ScaleY;
    m_defaults.HeaderMargin = settings.HeaderMargin;
    m_defaults.Inches = settings.Inches;
    m_designFile = settings.DesignFile;
    // The fallback place for the report: /jobs/run.txt gives /jobs/run.err.txt. RefuseMeetingFiles
    // returns to it when the name asked for would meet another file of the run.
    m_defaultReport = ChangeFileExt(QFileInfo(batchFile).absoluteFilePath(), QStringLiteral(".err.txt"));
    DebugName = m_defaultReport;
    CommandLine = ProcessCommandLine();
}

TCommands::~TCommands() = default;

// Adding an entry also decides the outcome, since Succeeded is false as soon as this list holds
// anything.
void TCommands::AddError(const QString &line)
{
    errors.append(Separator);
    errors.append(line);
}

// Goes into two lists: output, so that the text appears in the body of the report, and warnings,
// whose content alone is enough for WriteReport to write a file. Succeeded does not look at
// warnings.
void TCommands::AddWarning(const QString &text)
{
    const QString line = QStringLiteral("WARNING: ") + text;
    warnings.append(line);
    output.append(line);
}

// Unattended, the message becomes an error and the run can no longer succeed. With a user present
// it is shown at once and not recorded, so anything that must fail the run needs another trace,
// such as an unwritten entry in m_outputs.
void TCommands::ParseMessage(const QString &message)
{
    if (Headless)
        AddError(QStringLiteral("ERROR: ") + message);
    else
        uiServices().message(MessageKind::Error, QString(), message);
}

// Leaves the target untouched on failure, so a bad SCALE= keeps the earlier value and ApplyNumber
// does not set its flag.
bool TCommands::ReadNumber(const QString &value, double &target)
{
    double number = 0.0;
    if (!TryStrToFloat(value.trimmed(), number, USFormatSettings())) {
        ParseMessage(QStringLiteral("Invalid floating point value: ") + value.trimmed());
        return false;
    }
    target = number;
    return true;
}

// Shared by the keys that name an output file. The name is entered in m_outputs whether or not it
// can be used, so a refused output still keeps the run from succeeding; the flag tells the later
// steps whether to write it.
void TCommands::ReadOutputFile(const QString &value, QString &target, bool &flag)
{
    target = FixPath(Dequote(value.trimmed()));
    if (HasControlCharacter(target)) {
        // Such a name would reach the system cut short, naming another file.
        const QString refusal = OutputRefusal(target, {});
        // The refusal text is built from the raw name first; from here on the printable form
        // serves the messages and the entry in m_outputs.
        target = PrintableName(target);
        MarkOutput(target, false);
        flag = false;
        ParseMessage(refusal);
        return;
    }
    MarkOutput(target, false);
    flag = TestFileCreate(target);
    if (!flag)
        ParseMessage(QStringLiteral("Can't create the output file: ") + target);
}

// Keeps one entry per name, so naming the same output again updates it. Callers must pass the same
// text when entering and when completing an output, because the names are compared as they stand.
void TCommands::MarkOutput(const QString &name, bool written)
{
    for (TOutputState &output : m_outputs) {
        if (output.Name == name) {
            output.Written = written;
            return;
        }
    }
    m_outputs.push_back({name, written});
}

// Resolves a name from the command file against ProjectPath as it is at that moment. With /jobs/
// as the project folder, logs\a.pdf becomes /jobs/logs/a.pdf. An empty name stays empty, so
// callers can still tell that nothing was given.
QString TCommands::FixPath(const QString &name) const
{
    if (name.isEmpty())
        return name;
    if (name.startsWith(u'/'))
        return name;
    if (IsWindowsAbsolute(name))
        return ToLocalPath(name);
    // Backslashes are turned for relative names only; in a name that starts with a slash they are
    // left alone, since they are legal characters there.
    QString relative = name;
    relative.replace(u'\\', u'/');
    return JoinPath(ProjectPath, relative);
}

// Finds out during parsing whether the folder accepts new files, before time goes into loading and
// compiling. On failure it records the error itself, with the system's error number.
bool TCommands::TestFileCreate(const QString &name)
{
    // The code reported when the name is an existing folder, in which case no probe is made.
    int code = EISDIR;
    if (!QFileInfo(name).isDir()) {
        // A new file of a name nobody else can know, removed at once: the
        // folder takes new files, and the target itself stays as it is.
        const QString folder = ExtractFileDir(QFileInfo(name).absoluteFilePath());
        QByteArray probe = QFile::encodeName(JoinPath(folder, QStringLiteral(".quendal-probe-XXXXXX")));
        // mkstemp replaces the six X characters inside the buffer, so afterwards probe holds the
        // real name that unlink needs.
        const int fd = ::mkstemp(probe.data());
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return true;
        }
        // Read straight after the failed call, before another library call can change errno.
        code = errno;
    }
    AddError(Format(QStringLiteral("ERROR: Unable to create file [%s], IO Error %d."), {name, code}));
    return false;
}

// 0 is black and white, 1 is gray, and everything else, including the -1 passed for unreadable
// text, is true colour.
TColorDepth TCommands::GetFormat(int value)
{
    return value == 0 ? cdBW : value == 1 ? cdGray : cdTrue;
}

QString TCommands::ImageFormatToStr(TColorDepth depth)
{
    switch (depth) {
    case cdGray:
        return QStringLiteral("Gray Scale");
    case cdBW:
        return QStringLiteral("Black/White");
    default:
        return QStringLiteral("True Color");
    }
}

// Applies the lines from top to bottom, so for most keys a later line overrides an earlier one. A
// bad line is reported and the rest is still parsed; the result is true whenever the file could be
// read.
bool TCommands::ParseBatchFile()
{
    const QStringList lines = CommandFileLines(BatchName);
    const auto &table = TCommandKey::Table();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const TCommandKey *match = nullptr;
        for (const TCommandKey &row : table) {
            // Rows without a function are passed over before their key is looked at.
            if (row.apply && line.startsWith(QLatin1String(row.key), Qt::CaseInsensitive)) {
                match = &row;
                break;
            }
        }
        if (match) {
            // The value starts right behind the key: "TOP=12.5" hands "12.5" to the row of TOP=.
            // Empty lines and lines starting with a colon reach neither branch.
            match->apply(*this, line.mid(qsizetype(qstrlen(match->key))));
        } else if (!line.isEmpty() && !line.startsWith(u':')) {
            ParseMessage(Format(QStringLiteral("Invalid command on line %d: %s"), {int(i), line}));
        }
    }
    // Decided after the last line because HTMLDISPLAY may stand above HTMLFILE=. Without a usable
    // HTML file there is nothing to show, so the request is dropped and not entered as an output.
    bHTMLDisplay = bHTMLDisplay && bHTMLName;
    if (bHTMLDisplay)
        MarkOutput(QStringLiteral("HTMLDISPLAY"), false);
    return true;
}

// Tells from the command file alone whether the run wants a window, without building a TCommands.
// The table serves for its keys here; no handler is called, since several of them write to the
// settings.
bool TCommands::AsksToShow(const QString &batchFile)
{
    // Read before the settings exist: nothing here may reach them.
    QStringList lines;
    try {
        lines = CommandFileLines(batchFile);
    } catch (const std::exception &) {
        return false;  // the run itself reports the file
    }
    bool html = false;
    bool htmlFile = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        for (const TCommandKey &row : TCommandKey::Table()) {
            if (!line.startsWith(QLatin1String(row.key), Qt::CaseInsensitive))
                continue;
            const QString key = QString::fromLatin1(row.key);
            const QString value = line.mid(key.size());
            // One DISPLAY that is not switched off settles the answer, so the remaining lines are
            // not read.
            if (key == QStringLiteral("DISPLAY") && SwitchValue(value))
                return true;
            if (key == QStringLiteral("HTMLDISPLAY") && SwitchValue(value))
                html = true;
            if (key == QStringLiteral("HTMLFILE=") && !value.trimmed().isEmpty())
                htmlFile = true;
            break;  // the first key that matches is the line's
        }
    }
    // Showing the page needs both keys, in either order. Unlike ParseBatchFile, this accepts any
    // non-empty file name and does not test whether the file can be created.
    return html && htmlFile;
}

bool TCommands::OutputRequested() const
{
    return !m_outputs.empty();
}

// True needs three things: no error, at least one output asked for, and every one of them marked
// as written. A run that produced nothing is therefore no success.
bool TCommands::Succeeded() const
{
    if (!errors.isEmpty() || m_outputs.empty())
        return false;
    for (const TOutputState &output : m_outputs)
        if (!output.Written)
            return false;
    return true;
}

// Runs one stage and turns its trouble into report entries. A false result or a standard exception
// gives one error headed by the given text, with the notices and the exception text indented below
// it. Callers use the result to decide whether to go on or to mark an output as written.
bool TCommands::RunStep(const QString &what, const std::function<bool()> &step)
{
    // Must exist before the step starts, so that the notices raised inside it are collected here.
    TNoticeCapture capture;
    QString reason;
    bool done = false;
    try {
        done = step();
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    }
    const QStringList notices = capture.Take();
    if (!done) {
        AddError(QStringLiteral("ERROR: ") + what);
        for (const QString &notice : notices)
            errors.append(QStringLiteral("  ") + notice);
        if (!reason.isEmpty())
            errors.append(QStringLiteral("  ") + reason);
    } else {
        // A step can finish and still have raised notices. It returns true, so its output is
        // marked as written, but each notice becomes an error and the run as a whole does not
        // succeed.
        for (const QString &notice : notices)
            AddError(QStringLiteral("ERROR: ") + notice);
    }
    return done;
}

// Chooses the reader by the extension and fills Data only when the read succeeded. ProcessCommands
// calls it through RunStep, which reports a false result or an exception.
bool TCommands::LoadData()
{
    // Dropped first, so a failed load cannot leave the data of an earlier one behind.
    Data.reset();
    const QString ext = ExtractFileExt(FileName);
    if (SameText(ext, QStringLiteral(".dat"))) {
        auto module = std::make_unique<TQDDataModule>();
        TQD7Import importer(module.get());
        if (importer.BuildDataLists(FileName))
            Data = std::move(module);
    } else if (SameText(ext, QStringLiteral(".ldat8"))) {
        std::unique_ptr<TQDDataModule> module;
        if (LoadDataFile(FileName, module))
            Data = std::move(module);
    } else if (ext.isEmpty()) {
        // A name without an extension is a borehole of the project database
        // of its folder (the project folder when it has none).
        TDBLoader loader;
        TLoaderSettings settings;
        const QString folder = ExtractFilePath(FileName);
        settings.FileFldr = IncludeTrailingPathDelimiter(folder.isEmpty() ? m_defaults.ProjectFolder : folder);
        // FixPath has already put the project folder in front: with /jobs/ as that folder,
        // DATAFILE=BH-1 arrives as /jobs/BH-1 and is split into the folder /jobs/ and the borehole
        // BH-1.
        settings.BhName = ExtractFileName(FileName);
        std::unique_ptr<TQDDataModule> module;
        if (loader.DB_Read(settings, module))
            Data = std::move(module);
        // What the read could not carry whole makes the run one with warnings.
        for (const QString &warning : settings.Warnings)
            AddWarning(warning);
    }
    // Other extensions load nothing.
    return Data != nullptr;
}

// Takes the parsed choices through to the finished outputs, so ParseBatchFile has to run first.
// The cheap refusals come before the load, and each early return leaves its reason in the errors
// list.
bool TCommands::ProcessCommands()
{
    // Comes first so that a run refused below still has its choices and defaults in the report.
    OutputResults(output);
    if (!bFileName) {
        AddError(QStringLiteral("ERROR: Missing Data filename or Borehole name."));
        return false;
    }
    // The run's choices go into the settings, where they stay.
    TDNA &settings = DNA();
    if (bScale)
        settings.ScaleY = Scale;
    if (bMargin)
        settings.HeaderMargin = Margin;
    if (bInches)
        settings.Inches = Inches;
    if (bTemplate)
        settings.DesignFile = Template;
    settings.Page1Header = HdrP1;
    settings.PageMidHeader = HdrP2;
    settings.PageNHeader = HdrPN;
    settings.Page1Footer = FtrP1;
    settings.PageMidFooter = FtrP2;
    settings.PageNFooter = FtrPN;
    // The design is fixed here; InputPlan and the compile use this copy, so they agree on the
    // file.
    m_designFile = settings.DesignFile;

    // Nothing is read, compiled or written for a run that would write over
    // its own files.
    if (RefuseMeetingFiles(0))
        return false;

    if (!RunStep(QStringLiteral("Failed to load: [") + FileName + u']', [this] { return LoadData(); })) {
        Data.reset();
        return false;
    }
    if (bUseCollar)
        settings.UseCollar = UseCollar;
    // The depths come from the data where the command file gave none, which is why this must
    // follow the load.
    settings.StartDepth = bTop ? TopD : Data->TopDepth;
    settings.EndDepth = bBottom ? BottomD : Data->BaseDepth;
    // Equal depths are refused too: TOP=5 with BOTTOM=5 leaves no interval to draw.
    if (settings.StartDepth >= settings.EndDepth) {
        AddError(Format(QStringLiteral("ERROR: The Boring Top Depth [%f] is lower than the Bottom Depth [%f]."),
                        {settings.StartDepth, settings.EndDepth}, USFormatSettings()));
        Data.reset();
        return false;
    }
    return CommpileAndFinish();
}

// Lists the files the run reads, as the basis for checking that no output lands on one of them.
// RefuseMeetingFiles and WriteReport both start from it, so a new kind of input added here is
// covered in both places.
TRunFilePlan TCommands::InputPlan() const
{
    const QString run = QStringLiteral("of the run");
    TRunFilePlan plan;
    plan.AddInput(FileName, QStringLiteral("the data file"), run);
    plan.AddInput(m_designFile, QStringLiteral("the design"), run);
    plan.AddInput(BatchName, QStringLiteral("the command file"), run);
    for (const TNamedFile &file : ProgramFilesOfRun(DNA()))
        plan.AddInput(file.Name, file.What, run);
    return plan;
}

// Lists the files the run is going to write, leaving out those whose flag is off. The report is
// not among them; RefuseMeetingFiles adds it separately.
std::vector<TNamedFile> TCommands::OutputFiles(int pages) const
{
    std::vector<TNamedFile> files;
    const std::array<std::pair<bool, const QString *>, 7> outputs{{{bQDTName, &QDTName},
                                                                   {bXPdf, &XPdf},
                                                                   {bHTMLName, &HTMLName},
                                                                   {bXJpg, &XJpg},
                                                                   {bXBmp, &XBmp},
                                                                   {bXTiff, &XTiff},
                                                                   {bXPng, &XPng}}};
    for (const auto &[asked, name] : outputs) {
        if (!asked)
            continue;
        files.push_back({*name, QString()});
        // The pointer identifies the HTML row, and that output alone brings further files: with 3
        // pages the list gets the page itself and three pictures. With 0 pages the loop adds none.
        if (name != &HTMLName)
            continue;
        for (int page = 1; page <= pages; ++page) {
            const QString picture = HtmlPictureName(HTMLName, page);
            files.push_back({picture, QStringLiteral("the output [%1] (the picture of page %2 of the HTML page [%3])")
                                          .arg(picture)
                                          .arg(page)
                                          .arg(HTMLName)});
        }
    }
    return files;
}

// Returns true when the run must stop. Each conflict becomes an error, followed by a closing line
// saying that nothing was written, so it has to be called before the first output is.
bool TCommands::RefuseMeetingFiles(int pages)
{
    const QString run = QStringLiteral("of the run");
    TRunFilePlan plan = InputPlan();
    for (const TNamedFile &output : OutputFiles(pages))
        plan.AddOutput(output.Name, run, output.What);
    const QStringList refusals = plan.Refusals();
    for (const QString &refusal : refusals)
        AddError(QStringLiteral("ERROR: ") + refusal + u'.');

    // The report is written last, so it is checked against every other file
    // of the run: the one line more it brings is its own. It then goes beside
    // the command file rather than over one of them.
    TRunFilePlan reportPlan = plan;
    reportPlan.AddOutput(DebugName, run, QStringLiteral("the report [%1]").arg(DebugName));
    const QStringList withReport = reportPlan.Refusals();
    // The second plan differs from the first by the report alone, so a longer list of refusals
    // means that the report meets another file.
    const bool reportRefused = withReport.size() > refusals.size();
    if (reportRefused) {
        AddError(QStringLiteral("ERROR: ") + withReport.last() + QStringLiteral("; the report goes to ") +
                 m_defaultReport + u'.');
        // Moving the report keeps the explanation available, but the conflict still refuses the
        // run.
        DebugName = m_defaultReport;
    }
    if (refusals.isEmpty() && !reportRefused)
        return false;
    AddError(QStringLiteral("ERROR: The run was refused: none of its outputs was written."));
    return true;
}

// Compiles the loaded data with the design and then writes the outputs. Failures up to the
// compiled document end the run; after that each output is attempted on its own, so an unwritable
// PDF does not prevent the pictures.
bool TCommands::CommpileAndFinish()
{
    if (!OutputRequested()) {
        AddError(QStringLiteral("ERROR: No output was asked for: nothing was compiled."));
        return false;
    }
    TDNA &settings = DNA();
    TldBaseList design(true);
    const QString designFile = m_designFile;
    // The file test stands first, so a folder or a pipe is refused without being opened.
    if (!RunStep(QStringLiteral("Failed to load the format file: [") + designFile + u']',
                 [&] { return QFileInfo(designFile).isFile() && design.LoadFromXMLFile(designFile); }))
        return false;
    settings.PageWidth = design.PageWidth;
    settings.PageHeight = design.PageHeight;
    // With the design's page in the settings, the compile and the outputs
    // take what they need of the settings here, once.
    m_run = BatchRunSettingsOf(settings);
    // A person at the screen chose to skip; unattended, nobody did, and the log is not the design.
    if (Headless)
        for (const QString &item : design.Skipped)
            AddError(QStringLiteral("ERROR: The design item [") + item + QStringLiteral("] was skipped: [") +
                     designFile + u']');

    if (const QString empty = DesignFindsNoDataWarning(*Data, design, designFile, ExtractFileName(FileName));
        !empty.isEmpty())
        AddWarning(empty);

    TTimeDateFilter filter(settings);
    // Built locally and moved to m_document after a successful compile, so the writers do not meet
    // a half-filled document.
    auto document = std::make_unique<TLogDocument>(m_run.Document);
    if (!RunStep(QStringLiteral("Failed to compile: [") + FileName + u']', [&] {
            QStringList warnings;
            std::unique_ptr<TQDBaseList> log = CompileLog(*Data, design, m_run.Compile, FileName, filter, warnings);
            for (const QString &warning : warnings)
                AddWarning(warning);
            // A null log makes the step fail, and RunStep lists the notices raised during the
            // compile under the error.
            if (!log)
                return false;
            document->LoadFromList(log);
            return true;
        }))
        return false;
    m_document = std::move(document);
    TLogDocument &doc = *m_document;
    // The page count names the HTML page's pictures: they too may meet no
    // other file of the run.
    if (bHTMLName && RefuseMeetingFiles(doc.GetPageCount()))
        return false;

    // The pattern for the outputs: an entry is marked as written after its step returned true. A
    // failed step leaves it unwritten, and Succeeded then returns false at the end.
    if (bQDTName && RunStep(QStringLiteral("Unable to save [") + QDTName + u']', [&] { return doc.SaveFile(QDTName); }))
        MarkOutput(QDTName, true);
    if (bXPdf || bHTMLName)
        WritePagedOutputs();
    if (bPrint && RunStep(QStringLiteral("Unable to print the log"), [&] { return PrintAllPages(doc); }))
        MarkOutput(QStringLiteral("PRINT"), true);
    if (bXJpg || bXBmp || bXTiff || bXPng)
        WriteRasters();
    // Has to follow WritePagedOutputs, because ShowHtmlPage opens the page only if it was marked
    // as written.
    if (bHTMLDisplay)
        ShowHtmlPage();
    // Last: the viewer page takes the log over.
    if (bDisplay)
        ShowCompiledLog();
    return Succeeded();
}

// Hands the compiled log to a viewer page. Without a display, or without a registered way to
// create such a page, the request turns into an error and the files already written remain.
void TCommands::ShowCompiledLog()
{
    AppContext &context = AppContext::instance();
    // The order of the tests matters: the service is fetched after has() confirmed it, and its
    // function is called after it proved to be set.
    if (Headless || !context.has<TLogViewPages>() || !context.service<TLogViewPages>().CreatePage) {
        AddError(QStringLiteral("ERROR: DISPLAY: showing the log needs a display; the log was compiled but not "
                                "shown. Run the command file where Quendal can open its window, or ask for a "
                                "file (SAVEFILE=, PDF=, PNG=...)."));
        return;
    }
    TLogReceiver *page = context.service<TLogViewPages>().CreatePage(m_run.SeparateLogView);
    if (!page) {
        AddError(QStringLiteral("ERROR: DISPLAY: no viewer page could be opened for the log."));
        return;
    }
    // Taken after the page is known to exist, so a failure to open one leaves the log in the
    // document. Nothing that needs the document's list may follow.
    std::unique_ptr<TQDBaseList> log = m_document->TakeList();
    page->LoadFromList(log);
    MarkOutput(QStringLiteral("DISPLAY"), true);
}

void TCommands::ShowHtmlPage()
{
    // Covers a failed HTML step: opening the file then could show an older page of the same name.
    if (!OutputWritten(HTMLName))
        return;  // its own error says why
    if (Headless) {
        AddError(QStringLiteral("ERROR: HTMLDISPLAY: showing the HTML page needs a display; it was written to ") +
                 HTMLName + u'.');
        return;
    }
    if (OpenOutputFile(HTMLName))
        MarkOutput(QStringLiteral("HTMLDISPLAY"), true);
    else
        AddError(QStringLiteral("ERROR: HTMLDISPLAY: the HTML page was written to ") + HTMLName +
                 QStringLiteral(" but could not be shown."));
}

// False also for a name that was never entered, so callers need no separate test.
bool TCommands::OutputWritten(const QString &name) const
{
    return std::any_of(m_outputs.begin(), m_outputs.end(),
                       [&](const TOutputState &output) { return output.Name == name && output.Written; });
}

// Works in three stages: open the PDF and the HTML page as receivers, send the pages to those that
// opened, then finish each one. One that cannot be opened is left out and does not hold up the
// other.
void TCommands::WritePagedOutputs()
{
    TLogDocument &doc = *m_document;
    const QString pdfStep = QStringLiteral("Unable to write the PDF [") + XPdf + u']';
    const QString htmlStep = QStringLiteral("Unable to write the HTML page [") + HTMLName + u']';
    std::unique_ptr<TPdfPages> pdf;
    std::unique_ptr<THtmlPages> html;
    std::vector<TPageSink *> sinks;
    if (bXPdf && RunStep(pdfStep, [&] {
            TPageOptions options;
            options.Last = doc.GetPageCount();
            // The PDF takes its resolution from the run settings, while the HTML page below uses
            // iDPI; the DPI= key therefore changes the HTML page and the pictures but not the PDF.
            options.Dpi = m_run.PdfDpi;
            options.XMargin = m_run.ExportXMargin;
            options.YMargin = m_run.ExportYMargin;
            doc.PdfStartPage = options.First;
            doc.PdfEndPage = options.Last;
            pdf = std::make_unique<TPdfPages>(doc, XPdf, options);
            // The receivers are held by pdf and html and listed in sinks as plain pointers, so
            // both owners must outlive the page run.
            return true;
        }))
        sinks.push_back(pdf.get());
    if (bHTMLName && RunStep(htmlStep, [&] {
            TPageOptions options;
            options.Last = doc.GetPageCount();
            options.Dpi = iDPI;
            html = std::make_unique<THtmlPages>(doc, HTMLName, options, cdTrue, pcMedium);
            return true;
        }))
        sinks.push_back(html.get());

    // One rendering of each page serves both where their page pictures agree.
    RunPages(doc, sinks);

    // A batch run opens none of its outputs, whatever the display keys say.
    if (pdf && RunStep(pdfStep, [&] {
            // The entry is marked as written after Finish returned; an exception from it becomes
            // an error instead.
            pdf->Finish();
            return true;
        }))
        MarkOutput(XPdf, true);
    if (html && RunStep(htmlStep, [&] {
            html->Finish();
            return true;
        }))
        MarkOutput(HTMLName, true);
}

// Draws the log once as a single picture and saves it in each format asked for, so the files
// differ only through their own options.
void TCommands::WriteRasters()
{
    QImage raster;
    QStringList leavings;
    if (!RunStep(QStringLiteral("Unable to draw the log as one picture"), [&] {
            raster = m_document->OnePageToRaster(m_run.OnePageHeader, m_run.OnePageFooter, m_run.OnePageScale, iDPI,
                                                 iXMargin, iYMargin, &leavings);
            // A null picture fails the step. None of the four formats is then written, and their
            // entries in m_outputs stay open.
            return !raster.isNull();
        }))
        return;
    for (const QString &leaving : leavings)
        AddWarning(leaving);
    struct RasterOutput {
        bool asked;
        // A reference to the member, not a copy, which is enough because the table does not
        // outlive this method.
        const QString &name;
        TRasterOptions options;
    };
    TRasterOptions jpeg, bmp, tiff, png;
    jpeg.Kind = rkJpeg;
    jpeg.ColorDepth = XJpgFormat;
    bmp.Kind = rkBmp;
    bmp.ColorDepth = XBmpPF;
    tiff.Kind = rkTiff;
    tiff.ColorDepth = XTiffFormat;
    tiff.TiffCompression = XTiffCompression;
    png.Kind = rkPng;
    png.PngCompression = pcMedium;
    const std::array<RasterOutput, 4> outputs{
        {{bXJpg, XJpg, jpeg}, {bXBmp, XBmp, bmp}, {bXTiff, XTiff, tiff}, {bXPng, XPng, png}}};
    for (const RasterOutput &out : outputs) {
        // Each format is its own step, so a failed JPEG still lets the TIFF and the PNG be
        // written.
        if (out.asked && RunStep(QStringLiteral("Unable to write the picture [") + out.name + u']', [&] {
                SaveRasterFile(raster, out.name, out.options);
                return true;
            }))
            MarkOutput(out.name, true);
    }
}

// Appends the opening part of the report: first the choices made, then the defaults for format
// file, scale, margin and units where the command file named none. Each of those four appears in
// one part or the other, depending on its flag.
void TCommands::OutputResults(QStringList &lines) const
{
    // The copy made by the constructor, not the live settings, which the key handlers may have
    // changed by now.
    const TSettingDefaults &settings = m_defaults;
    const QString head = QStringLiteral("Batch File = ") + CommandLine;
    lines.append(head);
    // Underlines the heading at its own length.
    lines.append(QString(head.size(), u'-'));
    lines.append(QStringLiteral("Data Filename   =  ") + FileName);
    if (bTemplate)
        lines.append(QStringLiteral("Format Filename  =  ") + Template);
    if (bTop)
        lines.append(QStringLiteral("Top Depth        =  ") + UsNumber(TopD));
    if (bBottom)
        lines.append(QStringLiteral("Bottom Depth     =  ") + UsNumber(BottomD));
    if (bScale)
        lines.append(QStringLiteral("Scale            =  ") + UsNumber(Scale));
    if (bInches)
        lines.append(QStringLiteral("Inches           =  ") + BoolNumber(Inches));
    lines.append(bContinuous ? QStringLiteral("Page Style       =  Continuous")
                             : QStringLiteral("Page Style       =  Page Breaks"));
    // The enumerated choices are stored as plain integers, so one loop prints the numbers that the
    // command file uses for them.
    const struct {
        bool given;
        const char *label;
        int value;
    } choices[] = {
        {bHdrP1, "Header Page 1    =  ", HdrP1},       {bHdrP2, "Header Mid-Pages =  ", HdrP2},
        {bHdrPN, "Header Last-Page =  ", HdrPN},       {bFtrP1, "Footer Page 1    =  ", FtrP1},
        {bFtrP2, "Footer Mid-Pages =  ", FtrP2},       {bFtrPN, "Footer Last-Page =  ", FtrPN},
        {bDateType, "Date Filter Type =  ", DateType},
    };
    for (const auto &choice : choices)
        if (choice.given)
            lines.append(QLatin1String(choice.label) + QString::number(choice.value));
    if (bDate)
        lines.append(QStringLiteral("Exact Date       =  ") + UsDateTime(Date));
    if (bTime)
        lines.append(QStringLiteral("Use Time         =  ") + BoolNumber(UseTime));
    if (bStartDate)
        lines.append(QStringLiteral("Start Date       =  ") + UsDateTime(StartDate));
    if (bEndDate)
        lines.append(QStringLiteral("End Date         =  ") + UsDateTime(EndDate));
    if (bMargin)
        lines.append(QStringLiteral("Header Margin    =  ") +
                     Format(QStringLiteral("%.2f"), {Margin}, USFormatSettings()));
    if (bQDTName)
        lines.append(QStringLiteral("QDT Name         =  ") + QDTName);
    if (bHTMLName)
        lines.append(QStringLiteral("HTML Name        =  ") + HTMLName);
    if (bDisplay)
        lines.append(QStringLiteral("DISPLAY"));
    if (bPrint)
        lines.append(QStringLiteral("PRINT"));
    if (bHTMLDisplay)
        lines.append(QStringLiteral("HTMLDISPLAY"));
    if (bXBmp)
        lines.append(QStringLiteral("BMP Name        =  ") + XBmp + QStringLiteral("  Format = ") +
                     ImageFormatToStr(XBmpPF));
    if (bXJpg)
        lines.append(QStringLiteral("JPG Name        =  ") + XJpg + QStringLiteral("  Format        =  ") +
                     ImageFormatToStr(XJpgFormat));
    if (bXPng)
        lines.append(QStringLiteral("PNG Name        =  ") + XPng);
    if (bXTiff)
        lines.append(QStringLiteral("Tiff Name       =  ") + XTiff + QStringLiteral("  Pixel Format  =  ") +
                     ImageFormatToStr(XTiffFormat));

    lines.append(QString());
    lines.append(QStringLiteral("Quendal Default Settings Used"));
    lines.append(QStringLiteral("-----------------------------"));
    if (!bTemplate)
        lines.append(QStringLiteral("Format File     - ") + settings.DesignFile);
    if (!bScale)
        lines.append(QStringLiteral("Scale           - ") + UsNumber(settings.ScaleY));
    if (!bMargin)
        lines.append(QStringLiteral("Header Margin   - ") + UsNumber(settings.HeaderMargin));
    if (!bInches)
        lines.append(settings.Inches ? QStringLiteral("Units           - Inches")
                                     : QStringLiteral("Units           - Centimeters"));
}

// Writes the report if there are errors or warnings or if DEBUG= asked for one, and returns its
// name; an empty result means that no file was written. A refused name or a failed save leaves as
// an exception.
QString TCommands::WriteReport()
{
    if (errors.isEmpty() && warnings.isEmpty() && !DebugMode)
        return QString();
    // Warnings need no section of their own, since AddWarning already put them into output.
    QStringList report = output;
    if (!errors.isEmpty()) {
        report.append(QString());
        report.append(QStringLiteral("ERRORS"));
        report.append(Separator);
        report.append(errors);
    }
    // The report never replaces a file the run reads, wherever it was asked to go.
    TRunFilePlan plan = InputPlan();
    // Repeated here because a run can end before RefuseMeetingFiles, for example when the data
    // file is missing, and the report name would then be unchecked.
    plan.AddOutput(DebugName, QStringLiteral("of the run"), QStringLiteral("the report [%1]").arg(DebugName));
    if (const QStringList refusals = plan.Refusals(); !refusals.isEmpty())
        throw Exception(refusals.first());
    SaveFileAtomic(DebugName, (report.join(u'\n') + u'\n').toUtf8());
    if (!Headless)
        OpenReportFile(DebugName);
    return DebugName;
}
