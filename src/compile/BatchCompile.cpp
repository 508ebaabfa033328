#include "compile/BatchCompile.h"

#include "compile/DataCompile.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"

namespace {

struct TLogCompileSlot {
    TLogCompileFn compile;
};

std::unique_ptr<TQDBaseList> CompileWithCompiler(TQDDataModule &data, TldBaseList &design, const QString &source,
                                                 TTimeDateFilter &filter, QStringList &warnings, int pdfDpi)
{
    TQDCompiler compiler(data, design, source, &filter);
    compiler.PdfDpi = pdfDpi;
    compiler.Process();
    warnings.append(compiler.Warnings());
    return compiler.TakeLog();
}

}  // namespace

std::unique_ptr<TQDBaseList> CompileLog(TQDDataModule &data, TldBaseList &design, const QString &source,
                                        TTimeDateFilter &filter, QStringList &warnings, int pdfDpi)
{
    const TLogCompileSlot &slot = AppContext::instance().service<TLogCompileSlot>();
    if (slot.compile)
        return slot.compile(data, design, source, filter, warnings, pdfDpi);
    return CompileWithCompiler(data, design, source, filter, warnings, pdfDpi);
}

void SetLogCompileFn(TLogCompileFn compile)
{
    AppContext::instance().service<TLogCompileSlot>().compile = std::move(compile);
}
