#pragma once
// "Compile All Logs" without its dialogs: the open data editors' documents
// are compiled one after the other with one design and one date filter, and
// the files that did not compile are gathered for the error file of the
// project folder.
//
// Main thread only, but for CompileLogBeside.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataEditorDoc;
class TQDBaseList;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;
struct TLogCompileSettings;

// Compiles one document's data (its grids already brought into its module);
// true when a log was made and handed on, or the user chose to leave the
// document out.
using TCompileOne = std::function<bool(TDataEditorDoc &doc)>;

// The log of one file's data, compiled on a thread beside the window from
// what the run owns (it measures on a canvas of that thread); null when the
// compile made none.
std::unique_ptr<TQDBaseList> CompileLogBeside(TQDDataModule &data, const QString &source, const TldBaseList &design,
                                              const TLogCompileSettings &settings, const TTimeDateFilter &filter);

// Compiles every document in turn: its grids go into its module, then
// compileOne runs (it takes the module's top and base as the log's depths). A document
// whose compile answers false or raises is listed by its file name without
// folder, and the run goes on with the next. Answers the list.
QStringList CompileEachDocument(const std::vector<TDataEditorDoc *> &docs, const TCompileOne &compileOne);

// The error file of a run: "Compile Errors.txt" in the project folder.
QString CompileErrorsFile(const QString &projectFolder);
// Writes the names, one a line; raises when the file cannot be written.
void WriteCompileErrors(const QString &fileName, const QStringList &failed);
