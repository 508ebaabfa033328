#include "compile/CompileAll.h"

#include "compile/DataCompile.h"
#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/ZardozFrm.h"

#include <QFile>
#include <QTextStream>

#include <exception>

bool CompileToViewer(TDataEditorDoc &doc, const TldBaseList &design, const TTimeDateFilter &filter,
                     const TLogCompileSettings &settings, bool floating)
{
    TQDCompiler compiler(*doc.QdData(), design, settings, doc.Source().Text(), &filter);
    if (!compiler.Process())
        return false;
    compiler.DisplayFromList(floating);
    return true;
}

QStringList CompileEachDocument(const std::vector<TDataEditorDoc *> &docs, const TCompileOne &compileOne)
{
    QStringList failed;
    for (TDataEditorDoc *doc : docs) {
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
