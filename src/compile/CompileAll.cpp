/*
 * Runs the compile of one data source or of a list of open documents, and turns failures into a
 * plain list of names. A compile ends in a log, in nothing or in an exception, and in a run over
 * documents the last two count alike, so the list is complete whichever way a document failed.
 * That list is what the error file is later written from.
 */
#include "compile/CompileAll.h"

#include "compile/CompileHeaderItems.h"
#include "compile/DataCompile.h"
#include "log/QDBaseList.h"
#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/ZardozFrm.h"

#include <QFile>
#include <QTextStream>

#include <exception>

std::unique_ptr<TQDBaseList> CompileLogBeside(TQDDataModule &data, const QString &source, const TldBaseList &design,
                                              const TLogCompileSettings &settings, const TTimeDateFilter &filter)
{
    // Declared before the compiler so that it outlives it, as locals are destroyed in reverse
    // order.
    const TOwnCompileMeasure measure;
    TQDCompiler compiler(data, design, settings, source, &filter);
    return compiler.Process() ? compiler.TakeLog() : nullptr;
}

QStringList CompileEachDocument(const std::vector<TDataEditorDoc *> &docs, const TCompileOne &compileOne)
{
    QStringList failed;
    for (TDataEditorDoc *doc : docs) {
        // Stays false when saving the editor or compiling throws, so one test after the try block
        // covers both kinds of failure.
        bool compiled = false;
        try {
            doc->SaveEditor();
            compiled = compileOne(*doc);
        } catch (const std::exception &error) {
            // One file that cannot be compiled must not keep the others from
            // their logs: it is listed like a file whose compile gave none.
            ZardozLog(doc->Source().PanelText() + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
        if (!compiled)
            failed << ExtractFileName(doc->Source().PanelText());
    }
    return failed;
}

QString CompileErrorsFile(const QString &projectFolder)
{
    return JoinPath(projectFolder, QStringLiteral("Compile Errors.txt"));
}

void WriteCompileErrors(const QString &fileName, const QStringList &failed)
{
    QString text;
    for (const QString &name : failed)
        text += name + u'\n';
    SaveFileAtomic(fileName, text.toUtf8());
}
