#pragma once
// The compile step of the unattended runs (batch files and the command-line
// batch): a data module and a design become a compiled log. The step is a
// replaceable function in the application context, so the runs can be tested
// on logs built in memory; by default it is the log compiler.

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

class TQDBaseList;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;

// Compiles; the compiler's warnings (a library it could not load, texts
// that pages at the screen's, the pictures', the printers' or pdfDpi, the
// run's PDF resolution, cannot place) are appended to warnings.
using TLogCompileFn = std::function<std::unique_ptr<TQDBaseList>(TQDDataModule &data, TldBaseList &design,
                                                                 const QString &source, TTimeDateFilter &filter,
                                                                 QStringList &warnings, int pdfDpi)>;

// Compiles with the function in use. Raises what the compiler raises.
std::unique_ptr<TQDBaseList> CompileLog(TQDDataModule &data, TldBaseList &design, const QString &source,
                                        TTimeDateFilter &filter, QStringList &warnings, int pdfDpi);

// Replaces the function in use (an empty function restores the compiler).
void SetLogCompileFn(TLogCompileFn compile);
