#include "compile/ProgramFiles.h"

#include "shell/ErrorUnit.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

// The libraries as the settings resolve them, and the defaults the program falls back on.
struct TLibraryFile {
    QString (TDNA::*Resolved)();
    const char *DefaultName;
    const char *What;
};

constexpr std::array<TLibraryFile, 3> kLibraries{{
    {&TDNA::QdKeyWords, "Quendal8.qdkey", "the keyword table"},
    {&TDNA::QdPatterns, "Quendal8.HxPat", "the pattern library"},
    {&TDNA::QdSymbols, "hx_sym.Sym", "the symbol library"},
}};

// Every plain file directly in folder.
QStringList FilesIn(const QString &folder)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files << dir.filePath(name);
    return files;
}

}  // namespace

std::vector<TNamedFile> ProgramFilesOfRun(TDNA &settings)
{
    std::vector<TNamedFile> files;
    for (const TLibraryFile &library : kLibraries) {
        const QString what = QLatin1String(library.What);
        files.push_back({(settings.*library.Resolved)(), what});
        files.push_back({settings.PrgData + QLatin1String(library.DefaultName), what});
    }
    files.push_back({settings.IniFileName(), QStringLiteral("the settings file")});
    files.push_back({ZardozDefaultLogPath(), QStringLiteral("the program's log")});
    files.push_back({DefaultErrorTablePath(), QStringLiteral("the program's error table")});
    // The settings store, the recent-file lists, the field tables and
    // whatever else the program keeps beside its settings.
    for (const QString &file : FilesIn(settings.PrgData))
        files.push_back({file, QStringLiteral("a file of the program")});
    for (const QString &file : FilesIn(settings.InstallDataFolder()))
        files.push_back({file, QStringLiteral("a file the program ships")});
    return files;
}
