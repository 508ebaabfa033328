#pragma once
// Unpacking a downloaded zip archive (the help archive, a downloaded
// library) into a folder: folder names kept, folders made as needed, and a
// file replaced only when the archive's copy is newer. An entry whose name is
// absolute, carries a drive or climbs out with ".." is refused: nothing is
// ever written outside the target folder.

#include <QString>
#include <QStringList>

#include <functional>

struct TZipExtractResult {
    bool Ok = false;  // the archive was read and every allowed entry written
    QString Error;    // why not, when Ok is false
    int FilesWritten = 0;
    int FilesKeptNewer = 0;  // left alone because the copy on disk is not older
    QStringList Refused;     // entry names refused as unsafe
    bool Cancelled = false;
};

// Called before each file with the number done and the total; false stops.
using TZipProgress = std::function<bool(int done, int total)>;

// The path inside targetFolder for an entry name, or empty when the name
// would lead outside it (absolute, a drive, "..", or nothing left).
QString SafeEntryPath(const QString &targetFolder, const QString &entryName);

TZipExtractResult ExtractZip(const QString &archive, const QString &targetFolder, const TZipProgress &progress = {});
