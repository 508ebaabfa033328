#pragma once
// The shipped samples for benchmarks that compile one: the program's libraries
// as the settings' libraries, notices answered as in a batch run, the samples
// copied into the run's home, and a sample's command file trimmed to what the
// benchmark measures.

#include "BenchHome.h"

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

inline void UseShippedSamples(const QDir &home)
{
    InstallCountedUiServices(std::make_unique<TBatchUiServices>());
    UseShippedLibraries();
    const QDir samples(Shipped(QStringLiteral("Samples")));
    for (const QString &name : samples.entryList(QDir::Files))
        QFile::copy(samples.filePath(name), home.filePath(name));
}

// The command file `sample` (copied into home) without the lines of the given
// keys ("PDF=" ...) and with `added` lines at its end, parsed and ready to run.
inline std::unique_ptr<TCommands> TrimmedSampleCommands(const QDir &home, const QString &sample,
                                                        const QStringList &droppedKeys, const QStringList &added)
{
    QFile in(home.filePath(sample));
    in.open(QIODevice::ReadOnly);
    QStringList lines;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n'))
        if (std::none_of(droppedKeys.begin(), droppedKeys.end(),
                         [&](const QString &key) { return line.startsWith(key); }))
            lines.append(line);
    lines += added;
    QFile out(home.filePath(QStringLiteral("bench.txt")));
    out.open(QIODevice::WriteOnly);
    out.write(lines.join(u'\n').toUtf8());
    out.close();
    auto commands = std::make_unique<TCommands>(home.filePath(QStringLiteral("bench.txt")));
    commands->ParseBatchFile();
    return commands;
}
