#pragma once
// Small files for tests: written with their folders, read back whole, and
// the entries of a zip archive with their contents.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <zip.h>

#include <map>

// Writes content to path, making its folder; false when it cannot.
inline bool WriteTestFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The whole file; empty when it cannot be read.
inline QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a zip archive by name with its content; empty when the
// archive cannot be opened.
inline std::map<QString, QByteArray> ReadZipEntries(const QString &path)
{
    std::map<QString, QByteArray> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        QByteArray content(qsizetype(stat.size), '\0');
        if (zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
        entries[QString::fromUtf8(stat.name)] = content;
    }
    zip_discard(archive);
    return entries;
}

// The entry names of a zip archive, sorted.
inline QStringList ZipEntryNames(const QString &path)
{
    QStringList names;
    for (const auto &[name, content] : ReadZipEntries(path))
        names << name;
    return names;
}
