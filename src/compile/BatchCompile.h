#pragma once
// The compile step of the unattended runs (batch files and the command-line
// batch): a data module and a design become a compiled log. The step is a
// replaceable function in the application context, so the runs can be tested
// on logs built in memory; by default it is the log compiler.

#include "compile/LogCompileSettings.h"
#include "compile/LogDocument.h"

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

class TCompileBuffers;
class TDNA;
class TQDBaseList;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;

// What an unattended run takes from the settings, once its own choices are
// stored in them and its design is loaded: what the compile and the log
// document need, and the choices of the PDF and of the one-page picture.
struct TBatchRunSettings {
    TLogCompileSettings Compile;
    TLogDocumentSettings Document;
    bool SeparateLogView = false;  // a log shown goes to a floating viewer page
    int PdfDpi = 300;
    int ExportXMargin = 0;  // thousandths of an inch
    int ExportYMargin = 0;
    int ExportDpi = 300;  // of the one-page picture
    int OnePageHeader = 0;
    int OnePageFooter = 0;
    double OnePageScale = 0.0;
};
TBatchRunSettings BatchRunSettingsOf(TDNA &settings);

// Compiles; the compiler's warnings (a library it could not load, texts
// that pages at the screen's, the pictures', the printers' or the run's PDF
// resolution cannot place) are appended to warnings.
using TLogCompileFn =
    std::function<std::unique_ptr<TQDBaseList>(TQDDataModule &data, TldBaseList &design,
                                               const TLogCompileSettings &settings, const QString &source,
                                               TTimeDateFilter &filter, QStringList &warnings)>;

// Compiles with the function in use. Raises what the compiler raises. The
// compiler writes into the run's buffers when given (a run of many entries
// hands each log back to them when it is done with it).
std::unique_ptr<TQDBaseList> CompileLog(TQDDataModule &data, TldBaseList &design, const TLogCompileSettings &settings,
                                        const QString &source, TTimeDateFilter &filter, QStringList &warnings,
                                        TCompileBuffers *buffers = nullptr);

// Replaces the function in use (an empty function restores the compiler).
void SetLogCompileFn(TLogCompileFn compile);
