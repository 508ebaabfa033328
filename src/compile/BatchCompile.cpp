#include "compile/BatchCompile.h"

#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"

namespace {

struct TLogCompileSlot {
    TLogCompileFn compile;
};

std::unique_ptr<TQDBaseList> CompileWithCompiler(TQDDataModule &, TldBaseList &, const QString &, TTimeDateFilter &)
{
    throw Exception(QStringLiteral("Logs cannot be compiled: this build has no log compiler"));
}

}  // namespace

std::unique_ptr<TQDBaseList> CompileLog(TQDDataModule &data, TldBaseList &design, const QString &source,
                                        TTimeDateFilter &filter)
{
    const TLogCompileSlot &slot = AppContext::instance().service<TLogCompileSlot>();
    if (slot.compile)
        return slot.compile(data, design, source, filter);
    return CompileWithCompiler(data, design, source, filter);
}

void SetLogCompileFn(TLogCompileFn compile)
{
    AppContext::instance().service<TLogCompileSlot>().compile = std::move(compile);
}
