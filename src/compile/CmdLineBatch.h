#pragma once
// The command-line batch: a text file of KEY=value lines names a data file, a
// design, the page choices and the outputs (compiled log, print, one-page
// pictures, PDF, HTML); a run applies the choices to the settings, compiles
// the log into a log document, writes the outputs and keeps a report.
//
// Keys match as prefixes of the trimmed line, ignoring case, first match in
// table order. Values of file keys are unquoted and taken relative to the
// project folder unless absolute. USECOLLAR, X_MARGIN and Y_MARGIN take their
// value right after the key, with or without an equals sign; DISPLAY, PRINT
// and HTMLDISPLAY are true alone or with a true value.
//
// Output files are never emptied while the command file is read: each target
// folder is probed with a temporary file, and every output is written to a
// temporary name and renamed over the target only when it is complete. An
// output name with a control character is refused as an error. Before its
// first output is written, the run lists every file it will write (the names
// given, the pictures of the HTML page's pages, the report): when one of
// them is the same file as an input of the run (the data file, the design,
// the command file) or as another of them, the run is refused and writes
// none of its outputs. A PDF and an HTML page asked for together share one
// rendering of each page where their pictures agree.
//
// Unattended, every item of the design left out while it was loaded is an
// error of the run.
//
// Every failure of the run (parsing when unattended, loading, compiling,
// saving, printing, exporting) becomes an error line of the report. The
// report is written when there are errors or a DEBUG= file was named; it is
// never handed to the program its extension names.

#include "compile/BatchCompile.h"
#include "compile/LogDocument.h"
#include "compile/OutputNames.h"
#include "compile/RasterExport.h"
#include "log/LVHeader.h"
#include "platform/Compat.h"
#include "resources/EnRasterTools.h"
#include "shell/QdDna.h"

#include <QString>
#include <QStringList>

#include <memory>

class TQDDataModule;

class TCommands {
public:
    // The separator line of the report: 83 equal signs.
    static const QString Separator;

    // Defaults from the settings; the report goes beside the command file
    // (its name with ".err.txt" for the extension).
    explicit TCommands(const QString &batchFile);
    ~TCommands();
    TCommands(const TCommands &) = delete;
    TCommands &operator=(const TCommands &) = delete;

    // Reads the command file. Messages of this stage are error boxes, or
    // error lines of the report when Headless. Always true.
    bool ParseBatchFile();
    // Applies the choices, loads the data and compiles; true when the run
    // succeeded (see Succeeded).
    bool ProcessCommands();
    // Compiles and writes the outputs; true when every output asked for was
    // written.
    bool CommpileAndFinish();
    // Appends the report head and the settings listing.
    void OutputResults(QStringList &lines) const;
    // The name unchanged when absolute (a POSIX path, or a Windows path with
    // a drive or a network share), else the project folder followed by it.
    QString FixPath(const QString &name) const;
    // Whether a file of that name can be written: a temporary file is made in
    // its folder and removed again. An existing file is not touched. On
    // failure the separator and "ERROR: Unable to create file [%s], IO Error %d."
    // go to the errors.
    bool TestFileCreate(const QString &name);
    static TColorDepth GetFormat(int value);
    static QString ImageFormatToStr(TColorDepth depth);

    // Writes the report when there are errors or warnings or DebugMode is on; answers its
    // path, or empty when none was written. With a display it is then shown
    // in the text viewer.
    QString WriteReport();

    // True when the command file asks for the log or its HTML page to be
    // shown (DISPLAY; HTMLDISPLAY with an HTMLFILE= line): such a run needs
    // the program's window. The file is only read.
    static bool AsksToShow(const QString &batchFile);

    // True when at least one output was asked for.
    bool OutputRequested() const;
    // True when there are no errors, an output was asked for and every output
    // asked for was written.
    bool Succeeded() const;

    // The log document of the run (empty until a log was compiled).
    TLogDocument *Document() const { return m_document.get(); }

    // --- the run's environment ------------------------------------------------------------
    // The program's command line as the report head shows it (the process's
    // own unless set).
    QString CommandLine;
    // No person at the screen: parse messages go into the errors, nothing is
    // opened, and DISPLAY and HTMLDISPLAY are errors (showing needs a
    // display). With a person: DISPLAY hands the log to a new viewer page
    // (the application context's TLogViewPages) and HTMLDISPLAY opens the
    // HTML page in the browser.
    bool Headless = true;

    // --- the choices, in the order of the command file's keys ---------------------------------
    QString ProjectPath;
    bool bFileName = false;
    QString FileName;
    bool bTemplate = false;
    QString Template;
    bool bScale = false;
    double Scale = 0.0;
    bool bInches = false;
    bool Inches = false;
    bool bMargin = false;
    double Margin = 0.0;
    bool bDisplay = false;
    bool bTop = false;
    double TopD = 0.0;
    bool bBottom = false;
    double BottomD = 0.0;
    bool bQDTName = false;
    QString QDTName;
    bool bUseCollar = false;
    bool UseCollar = false;
    bool bContinuous = false;
    bool bHdrP1 = false, bHdrP2 = false, bHdrPN = false;
    THeaderType HdrP1 = hNone, HdrP2 = hNone, HdrPN = hNone;
    bool bFtrP1 = false, bFtrP2 = false, bFtrPN = false;
    TFooterType FtrP1 = fNone, FtrP2 = fNone, FtrPN = fNone;
    bool bDateType = false;
    TFilterType DateType = ftNone;
    bool bTime = false;
    bool UseTime = false;
    bool bDate = false;
    TDateTime Date = 0;
    bool bStartDate = false;
    TDateTime StartDate = 0;
    bool bEndDate = false;
    TDateTime EndDate = 0;
    bool bHTMLName = false;
    QString HTMLName;
    bool bHTMLDisplay = false;
    bool bPrint = false;
    int iDPI = 0;
    int iXMargin = 0;
    int iYMargin = 0;
    bool bXBmp = false;
    QString XBmp;
    TColorDepth XBmpPF = cdTrue;
    bool bXJpg = false;
    QString XJpg;
    TColorDepth XJpgFormat = cdTrue;
    bool bXPng = false;
    QString XPng;
    bool bXTiff = false;
    QString XTiff;
    TTiffCompression XTiffCompression = tcLZW;
    TColorDepth XTiffFormat = cdTrue;
    bool bXPdf = false;
    QString XPdf;
    bool DebugMode = false;
    QString DebugName;
    QString BatchName;
    std::unique_ptr<TQDDataModule> Data;
    QStringList output;
    QStringList errors;
    // What the log may lack though the run did as asked ("WARNING: ..."); each
    // line stands in the output too, where it arose.
    QStringList warnings;

    // Every output asked for, and whether it was written.
    struct TOutputState {
        QString Name;
        bool Written = false;
    };
    const std::vector<TOutputState> &Outputs() const { return m_outputs; }

    struct TCommandKey;  // one row of the key table (CmdLineBatch.cpp)

private:
    friend struct TCommandKey;

    void AddError(const QString &line);
    // "WARNING: " and the text, to the warnings and the output.
    void AddWarning(const QString &text);
    // A message of the parsing stage.
    void ParseMessage(const QString &message);
    void ReadOutputFile(const QString &value, QString &target, bool &flag);
    bool ReadNumber(const QString &value, double &target);
    void MarkOutput(const QString &name, bool written);
    bool LoadData();
    bool RunStep(const QString &what, const std::function<bool()> &step);
    void WriteRasters();
    void ShowCompiledLog();
    void ShowHtmlPage();
    bool OutputWritten(const QString &name) const;
    // The PDF and the HTML page, fed by one page run.
    void WritePagedOutputs();
    // A plan of the files the run reads: the data file, the design, the
    // command file and the program's files (ProgramFilesOfRun).
    TRunFilePlan InputPlan() const;
    // Every output file the run writes, in the order it writes them: the
    // outputs asked for, with the pictures of the HTML page's pages 1 to
    // pages after the page (empty words for an output named as given).
    std::vector<TNamedFile> OutputFiles(int pages) const;
    // Refuses the run when a file it writes (the outputs, the pictures of
    // pages 1 to pages, the report) is an input or the same file as another
    // one it writes: every such file is an error, and the run then writes
    // none of its outputs. A report that meets a file goes beside the command
    // file. True when the run is refused.
    bool RefuseMeetingFiles(int pages);

    // What the run takes from the settings: the defaults of the choices the
    // command file may leave out, read when the command is made, and what the
    // compile and the outputs use, read once the run's choices are stored and
    // its design is loaded (CommpileAndFinish). The steps take these values,
    // not the settings.
    struct TSettingDefaults {
        QString DesignFile;
        QString ProjectFolder;
        double ScaleY = 0.0;
        double HeaderMargin = 0.0;
        bool Inches = true;
    };
    TSettingDefaults m_defaults;
    TBatchRunSettings m_run;
    QString m_designFile;  // the design the run compiles with
    std::unique_ptr<TLogDocument> m_document;
    std::vector<TOutputState> m_outputs;
    QString m_defaultReport;  // beside the command file
};
