#pragma once
// Small AGS files and dictionaries for tests.

#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QString>

// Writes an AGS text (lines joined by CR LF, as most producers write them)
// into folder under name; returns the path.
inline QString WriteAgsText(const QString &folder, const QString &name, const QString &text)
{
    const QString path = QDir(folder).filePath(name);
    WriteTestFile(path, text.toUtf8());
    return path;
}

// Writes the dictionary of an edition into the program-data folder sysFolder
// (under the name SetVersion looks for); returns its path.
inline QString WriteTestDictionary(const QString &sysFolder, int version, const TAgsDictionaryContent &content)
{
    const QString path = QDir(sysFolder).filePath(AgsDictionaryFileName(version));
    WriteAgsDictionary(path, content);
    return path;
}
