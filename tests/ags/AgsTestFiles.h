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

// The lines of an AGS text joined by CR LF, with a line end after the last.
inline QString AgsText(std::initializer_list<const char *> lines)
{
    QString text;
    for (const char *line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

// Raw bytes of an AGS file (for encodings and line ends of its own) written
// into folder under name; returns the path.
inline QString WriteAgsBytes(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    WriteTestFile(path, bytes);
    return path;
}
