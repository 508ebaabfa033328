#include "projectdb/RestoreDlg.h"

#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// "Backups.json" is a layout of our own:
//   {"version": 1,
//    "backups": [{"Filename": "Alpha170305.zip",
//                 "FileDate": "2017-03-05T14:20:00",   (ISO 8601 date and time)
//                 "Description": "before the March transfer"}, ...]}
// Key names are read without regard to case ("Filedate" is "FileDate").

namespace {

const QString kIndexName = QStringLiteral("Backups.json");
const QString kVersionKey = QStringLiteral("version");
const QString kBackupsKey = QStringLiteral("backups");
const QString kFilenameKey = QStringLiteral("Filename");
const QString kFileDateKey = QStringLiteral("FileDate");
const QString kDescriptionKey = QStringLiteral("Description");

TdlgRestore *&CurrentIndex()
{
    static TdlgRestore *current = nullptr;
    return current;
}

QJsonValue FieldOf(const QJsonObject &object, const QString &name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}

// The archives of the folder, by name.
QStringList ArchivesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

QString TdlgRestore::IndexFile() const
{
    return Path + kIndexName;
}

bool TdlgRestore::ReadIndexFile()
{
    QFile file(IndexFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue backups = FieldOf(document.object(), kBackupsKey);
    if (!backups.isArray())
        return false;
    std::vector<TBackupEntry> entries;
    for (const QJsonValue &item : backups.toArray()) {
        if (!item.isObject())
            return false;
        const QJsonObject object = item.toObject();
        TBackupEntry entry;
        entry.Filename = FieldOf(object, kFilenameKey).toString();
        entry.FileDate = QDateTime::fromString(FieldOf(object, kFileDateKey).toString(), Qt::ISODate);
        entry.Description = FieldOf(object, kDescriptionKey).toString();
        entries.push_back(std::move(entry));
    }
    m_entries = std::move(entries);
    return true;
}

void TdlgRestore::LoadIndex()
{
    m_entries.clear();
    m_pending.reset();
    if (QFileInfo::exists(IndexFile()) && !ReadIndexFile()) {
        m_entries.clear();
        ZardozLog(QStringLiteral("WARNING: the backup index %1 could not be read; it is made anew from the "
                                 "archives of the folder.").arg(IndexFile()));
    }
    SyncWithFolder();
}

void TdlgRestore::SyncWithFolder()
{
    const QStringList archives = ArchivesIn(Path);
    QSet<QString> present;
    for (const QString &archive : archives) {
        present.insert(archive.toLower());
        if (!Locate(archive)) {
            TBackupEntry entry;
            entry.Filename = archive;
            entry.FileDate = QFileInfo(Path + archive).lastModified();
            m_entries.push_back(std::move(entry));
        }
    }
    std::erase_if(m_entries, [&present](const TBackupEntry &entry) {
        return !present.contains(entry.Filename.toLower());
    });
}

void TdlgRestore::SaveIndex() const
{
    QJsonArray backups;
    for (const TBackupEntry &entry : m_entries) {
        QJsonObject object;
        object.insert(kFilenameKey, entry.Filename);
        object.insert(kFileDateKey, entry.FileDate.isValid() ? entry.FileDate.toString(Qt::ISODate) : QString());
        object.insert(kDescriptionKey, entry.Description);
        backups.append(object);
    }
    QJsonObject root;
    root.insert(kVersionKey, 1);
    root.insert(kBackupsKey, backups);

    SaveFileAtomic(IndexFile(), QJsonDocument(root).toJson());
}

const TBackupEntry *TdlgRestore::Locate(const QString &filename) const
{
    for (const TBackupEntry &entry : m_entries)
        if (entry.Filename.compare(filename, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

TBackupEntry &TdlgRestore::Insert(const TBackupEntry &entry)
{
    m_pending = entry;
    return *m_pending;
}

void TdlgRestore::Post()
{
    if (!m_pending)
        return;
    m_entries.push_back(std::move(*m_pending));
    m_pending.reset();
}

TdlgRestore *dlgRestore()
{
    return CurrentIndex();
}

TRestoreIndexScope::TRestoreIndexScope(TdlgRestore &index) : m_previous(CurrentIndex())
{
    CurrentIndex() = &index;
}

TRestoreIndexScope::~TRestoreIndexScope()
{
    CurrentIndex() = m_previous;
}
