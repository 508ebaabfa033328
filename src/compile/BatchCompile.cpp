/*
 * Compiles the logs of unattended runs and copies the settings such a run needs out of the shared
 * ones. CompileLog looks for a replacement function in the application context and otherwise
 * builds the log with the log compiler. SetLogCompileFn stores that replacement, so it has to be
 * called before the compile it is meant for.
 */
#include "compile/BatchCompile.h"

#include "compile/DataCompile.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "shell/QdDna.h"

namespace {

struct TLogCompileSlot {
    TLogCompileFn compile;
};

std::unique_ptr<TQDBaseList> CompileWithCompiler(TQDDataModule &data, TldBaseList &design,
                                                 const TLogCompileSettings &settings, const QString &source,
                                                 TTimeDateFilter &filter, QStringList &warnings,
                                                 TCompileBuffers *buffers)
{
    TQDCompiler compiler(data, design, settings, source, &filter, buffers);
    compiler.Process();
    // Added to what the caller has already collected. When Process throws, this line is not
    // reached and the caller's list stays as it was.
    warnings.append(compiler.Warnings());
    return compiler.TakeLog();
}

}  // namespace

TBatchRunSettings BatchRunSettingsOf(TDNA &settings)
{
    TBatchRunSettings run;
    run.Compile = LogCompileSettingsOf(settings);
    run.Document = LogDocumentSettingsOf(settings);
    run.SeparateLogView = settings.SeparateLogView;
    run.PdfDpi = settings.PdfDpi;
    run.ExportXMargin = settings.ExportXMargin;
    run.ExportYMargin = settings.ExportYMargin;
    run.ExportDpi = settings.ExportDpi;
    run.OnePageHeader = settings.OnePageHeader;
    run.OnePageFooter = settings.OnePageFooter;
    run.OnePageScale = settings.OnePageScale;
    return run;
}

std::unique_ptr<TQDBaseList> CompileLog(TQDDataModule &data, TldBaseList &design, const TLogCompileSettings &settings,
                                        const QString &source, TTimeDateFilter &filter, QStringList &warnings,
                                        TCompileBuffers *buffers)
{
    // Only looked up: a compile on a thread of its own makes no service.
    AppContext &context = AppContext::instance();
    // The slot can exist and still hold an empty function, once SetLogCompileFn was given one; the
    // call then falls through to the compiler. A replacement is called without the buffers, since
    // its type has no parameter for them.
    if (context.has<TLogCompileSlot>())
        if (const TLogCompileSlot &slot = context.service<TLogCompileSlot>(); slot.compile)
            return slot.compile(data, design, settings, source, filter, warnings);
    return CompileWithCompiler(data, design, settings, source, filter, warnings, buffers);
}

void SetLogCompileFn(TLogCompileFn compile)
{
    AppContext::instance().service<TLogCompileSlot>().compile = std::move(compile);
}
