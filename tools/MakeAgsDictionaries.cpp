// Writes the AGS data dictionaries the import reads files against:
// "AGS3DD.sdb" from our own AGS 3.1 table and "AGS4DD.sdb" from the standard
// AGS 4 dictionary, itself published as an AGS 4 file:
//
//     MakeAgsDictionaries <standard-dictionary.ags> <output folder>
//
// The build runs it, so the same inputs always give the same files.

#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "platform/Compat.h"
#include "shell/ErrorUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeAgsDictionaries <standard-dictionary.ags> <output folder>\n");
        return 2;
    }
    const QString standard = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // What the reader finds odd in the standard file goes to a log that is
    // printed, never to a message box.
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("MakeAgsDictionaries.log"));
    SetErrorObj(std::make_unique<TErrorObj>(QString(), log)).SetMode(elmFile);
    try {
        if (!QDir().mkpath(output.path()))
            throw Exception(QStringLiteral("Unable to make the folder ") + output.path());
        WriteAgsDictionary(output.filePath(AgsDictionaryFileName(3)), Ags3Dictionary());
        WriteAgsDictionary(output.filePath(AgsDictionaryFileName(4)), ReadAgs4Dictionary(standard));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "MakeAgsDictionaries: %s\n", e.what());
        return 1;
    }
    ErrorObj().CloseErrFile();
    QFile report(log);
    if (report.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "%s", report.readAll().constData());
    FreeErrorObj();
    return 0;
}
