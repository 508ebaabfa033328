#pragma once
// The log compiler: one borehole's data and one log design become a compiled
// log. The log's page header comes from the compile settings, the data and the
// design; the three libraries they name are loaded into it; then every
// header, footer and title-page item and after them every body column is
// compiled into its self-drawing object, in design order.
//
// One compile: construct, Process, one hand-off (DisplayFromList or
// UpdateLogView to a viewer page, SaveLog / SaveToFile to a compiled-log file,
// or TakeLog for a headless caller), destroy. The data module, the design and
// the date filter are borrowed and must outlive the compiler; the compiler
// never changes the design, and changes the data only by sorting the tables
// it reads by depth and by completing picture file names with the settings'
// project folder. The log belongs to the compiler until it is handed off.
//
// An owner that compiles one log after another may pass the buffers it
// keeps between compiles (TCompileBuffers): the large record streams are then
// written where the logs it handed back kept theirs.
//
// Main thread only.

#include "compile/LogCompileSettings.h"
#include "compile/LogReceiver.h"

#include <QString>
#include <QStringList>

#include <memory>

class TCompileBuffers;
class TCompileContext;
class TQDBaseList;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;
enum class TCompileSection : uint8_t;

class TQDCompiler {
public:
    // Fills the new log's page header and loads its libraries. A library that
    // cannot be loaded is reported as a status warning and listed in
    // Warnings(); the compile goes on without it. ADateFilter may be null:
    // then every dated row passes. Buffers may be null; when given, it must
    // outlive Process.
    TQDCompiler(TQDDataModule &SomeData, const TldBaseList &ATemplate, const TLogCompileSettings &ASettings,
                const QString &Source, const TTimeDateFilter *ADateFilter, TCompileBuffers *Buffers = nullptr);
    ~TQDCompiler();
    TQDCompiler(const TQDCompiler &) = delete;
    TQDCompiler &operator=(const TQDCompiler &) = delete;

    // Compiles the header and footer items, then the body columns. True when
    // the compiler holds a log (an empty design gives one with no objects);
    // false after a hand-off. A writer's exception leaves Process, and the
    // objects compiled before it stay in the log.
    bool Process();

    // Hands the log to a new viewer page, floating when asked. Null, with the
    // log kept, when no page can be made (no main window, as in a headless
    // run).
    TLogReceiver *DisplayFromList(bool floating);
    // Hands the log to a page the caller holds, which replaces its log, and
    // answers the log it replaced (or the compiled one, when the page could
    // not take it), which nothing else holds.
    [[nodiscard]] std::unique_ptr<TQDBaseList> UpdateLogView(TLogReceiver &LogView);
    // Hands the log to a headless caller.
    std::unique_ptr<TQDBaseList> TakeLog();

    // Writes the log as a compiled-log file, which joins the settings' recent
    // logs; the log stays with the compiler.
    // False (the file's writer has reported why) on failure or after a hand-off.
    bool SaveLog(const QString &fn);
    bool SaveToFile(const QString &fn) { return SaveLog(fn); }

    // The log while the compiler holds it; null after a hand-off.
    TQDBaseList *Log() const { return QDList.get(); }
    // The library problems met when the compiler was made and the texts
    // and symbols that could not be placed apart, one line each, for a batch
    // report.
    const QStringList &Warnings() const { return m_warnings; }

    TQDDataModule &Data;
    const TldBaseList &Template;
    const TLogCompileSettings Settings;
    std::unique_ptr<TQDBaseList> QDList;
    const TTimeDateFilter *DateFilter;

private:
    void FillHeader(const QString &Source);
    void LoadLibraries();
    void Warn(const QString &message);
    void CompilePass(TCompileContext &Context, TCompileSection Section);
    // Names the records whose texts or symbols no page shows apart.
    void WarnOfUnplacedRecords();

    QStringList m_warnings;
    TCompileBuffers *m_buffers;
};

// An owner's repeated compile into the log it shows: compiles the data with
// the design, writing into the owner's buffers, hands the log to the
// receiver, and gives the log the receiver replaced back to the buffers for
// the next compile. False, the receiver keeping its log, when no log was
// compiled.
bool CompileIntoReceiver(TLogReceiver &Receiver, TCompileBuffers &Buffers, TQDDataModule &Data,
                         const TldBaseList &Design, const TLogCompileSettings &Settings, const QString &Source,
                         const TTimeDateFilter *DateFilter);
