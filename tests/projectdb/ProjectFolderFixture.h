#pragma once
// A Gantrelia project folder of a test's own: a project database made by the
// schema builder, reached natively (a database file in the folder) or through
// the SQLite ODBC driver (a project INI whose connection parameters name the
// file), and the program's field dictionary in the program-data folder.

#include "projectdb/LocFieldsDictionary.h"
#include "projectdb/ProjectDbSchema.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

enum class TProjectAccess { Native, Odbc };

inline std::ostream &operator<<(std::ostream &os, TProjectAccess access)
{
    return os << (access == TProjectAccess::Native ? "Native" : "Odbc");
}

class TestProjectFolder {
public:
    // The project folder is the temporary folder, or a folder of the given
    // name inside it.
    explicit TestProjectFolder(TProjectAccess access, const TProjectDbOptions &options = {},
                               const QString &folderName = {})
        : m_path(folderName.isEmpty() ? m_folder.path() : m_folder.filePath(folderName))
    {
        QDir().mkpath(m_path);
        m_dbFile = FilePath(QStringLiteral("Wells.sqlite"));
        TProjectDbSchema::Create(m_dbFile, options);
        if (access == TProjectAccess::Odbc)
            WriteOdbcIni();
        EnsureDictionary();
    }

    // The folder as the callers give it: with a final path delimiter.
    QString Folder() const { return m_path + u'/'; }
    const QString &DbFile() const { return m_dbFile; }
    QString FilePath(const QString &name) const { return QDir(m_path).filePath(name); }

    // The program's dictionary, where the transfer looks for it.
    static void EnsureDictionary()
    {
        const QString target = DNA().PrgData + QStringLiteral("LocFields.sqlite");
        if (QFile::exists(target))
            return;
        QDir().mkpath(DNA().PrgData);
        TLocFieldsDictionary::Write(target);
    }

private:
    void WriteOdbcIni()
    {
        QDir(m_path).mkpath(QStringLiteral("System"));
        QFile ini(FilePath(QStringLiteral("System/Wells_Menus.Ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        QByteArray text = "[CONNPARAMS]\n";
        for (const QString &line : TProjectDbSchema::OdbcParamLines(m_dbFile))
            text += line.toUtf8() + '\n';
        text += "[GENERAL]\nDATA_SOURCE_FIXED=0\n";
        ini.write(text);
    }

    QTemporaryDir m_folder;
    QString m_path;
    QString m_dbFile;
};
