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
#include <QRegularExpression>
#include <QSet>

#include <optional>

// "Backups.json" is a layout of our own:
//   {"version": 1,
//    "backups": [{"Filename": "Alpha170305.zip",
//                 "FileDate": "2017-03-05T14:20:00",   (ISO 8601 date and time)
//                 "Description": "before the March transfer"}, ...]}
// Key names are read without regard to case ("Filedate" is "FileDate"), and
// members the program does not use, at the top or in an entry, are written
// back as they were.
//
// An index written in another layout (by the suite's own software, or by
// hand) still names its archives: every object, anywhere in the document,
// with a member naming a ".zip" archive is an entry, with the date and the
// description found beside that name; so is a member named after an archive.

namespace {

const QString kIndexName = QStringLiteral("Backups.json");
const QString kVersionKey = QStringLiteral("version");
const QString kBackupsKey = QStringLiteral("backups");
const QString kFilenameKey = QStringLiteral("Filename");
const QString kFileDateKey = QStringLiteral("FileDate");
const QString kDescriptionKey = QStringLiteral("Description");

// The names the three values go by in other layouts, most telling first.
const QStringList kFilenameKeys = {
    kFilenameKey,           QStringLiteral("File"), QStringLiteral("Archive"), QStringLiteral("ArchiveName"),
    QStringLiteral("Name"), QStringLiteral("Path")};
const QStringList kFileDateKeys = {
    kFileDateKey,           QStringLiteral("Date"),      QStringLiteral("DateTime"), QStringLiteral("Created"),
    QStringLiteral("Time"), QStringLiteral("Timestamp"), QStringLiteral("Modified"), QStringLiteral("When")};
const QStringList kDescriptionKeys = {kDescriptionKey,           QStringLiteral("Desc"),
                                      QStringLiteral("Comment"), QStringLiteral("Comments"),
                                      QStringLiteral("Note"),    QStringLiteral("Notes"),
                                      QStringLiteral("Text")};

TdlgRestore *&CurrentIndex()
{
    static TdlgRestore *current = nullptr;
    return current;
}

// The key of the object's member of that name, without regard to case.
QString KeyOf(const QJsonObject &object, const QString &name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

QJsonValue FieldOf(const QJsonObject &object, const QString &name)
{
    const QString key = KeyOf(object, name);
    return key.isEmpty() ? QJsonValue(QJsonValue::Undefined) : object.value(key);
}

// The first member of the names that holds a value; its key goes to `key`.
QJsonValue FirstOf(const QJsonObject &object, const QStringList &names, QString &key)
{
    for (const QString &name : names) {
        key = KeyOf(object, name);
        if (!key.isEmpty() && !object.value(key).isNull())
            return object.value(key);
    }
    key.clear();
    return QJsonValue(QJsonValue::Undefined);
}

bool IsArchiveName(const QString &name)
{
    return name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

// The archive's name without any folder, whichever delimiter the index used.
QString BareName(const QString &name)
{
    QString path = name.trimmed();
    return path.mid(path.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
}

// A date and time as the layouts write it: ISO 8601 (with a blank or "T"
// between date and time), the compact "20170305T142000", a day count from
// 30 December 1899 or seconds (milliseconds) since 1970.
QDateTime DateOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number > 0 && number < 2958466)
            return DateTimeToQDateTime(number);
        if (number >= 1e11)
            return QDateTime::fromMSecsSinceEpoch(qint64(number));
        return number > 0 ? QDateTime::fromSecsSinceEpoch(qint64(number)) : QDateTime();
    }
    QString text = value.toString().trimmed();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    for (const QString &format :
         {QStringLiteral("yyyyMMdd'T'hhmmsszzz"), QStringLiteral("yyyyMMdd'T'hhmmss"), QStringLiteral("yyyyMMdd")}) {
        const QDateTime compact = QDateTime::fromString(text, format);
        if (compact.isValid())
            return compact;
    }
    QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!iso.isValid())
        iso = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    return iso.isValid() ? iso : QDateTime();
}

// The entry an object of another layout stands for: its own members, or
// those of a member object (a row that keeps its values one level down).
bool EntryOf(const QJsonObject &object, TBackupEntry &entry)
{
    QJsonObject fields = object;
    QString nameKey;
    QJsonValue name = FirstOf(fields, kFilenameKeys, nameKey);
    if (!IsArchiveName(name.toString())) {
        name = QJsonValue();
        for (auto it = object.begin(); it != object.end() && !IsArchiveName(name.toString()); ++it)
            if (it.value().isObject()) {
                fields = it.value().toObject();
                name = FirstOf(fields, kFilenameKeys, nameKey);
            }
        if (!IsArchiveName(name.toString()))
            return false;
    }
    entry.Filename = BareName(name.toString());
    QString dateKey;
    QString descriptionKey;
    entry.FileDate = DateOf(FirstOf(fields, kFileDateKeys, dateKey));
    entry.Description = FirstOf(fields, kDescriptionKeys, descriptionKey).toString();
    entry.Other = fields;
    for (const QString &used : {nameKey, dateKey, descriptionKey})
        if (!used.isEmpty())
            entry.Other.remove(used);
    return true;
}

// Every entry found in the value, in document order.
void CollectEntries(const QJsonValue &value, std::vector<TBackupEntry> &entries)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            CollectEntries(item, entries);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    TBackupEntry entry;
    if (EntryOf(object, entry)) {
        entries.push_back(std::move(entry));
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!IsArchiveName(it.key())) {
            CollectEntries(it.value(), entries);
            continue;
        }
        // An index keyed by archive name: the value is the description, or
        // an object with the entry's other values.
        TBackupEntry named;
        named.Filename = BareName(it.key());
        if (it.value().isObject()) {
            QString dateKey;
            QString descriptionKey;
            const QJsonObject fields = it.value().toObject();
            named.FileDate = DateOf(FirstOf(fields, kFileDateKeys, dateKey));
            named.Description = FirstOf(fields, kDescriptionKeys, descriptionKey).toString();
            named.Other = fields;
            named.Other.remove(dateKey);
            named.Other.remove(descriptionKey);
        } else {
            named.Description = it.value().toString();
        }
        entries.push_back(std::move(named));
    }
}

// The entries of our own layout, or nothing when the document is not in it.
std::optional<std::vector<TBackupEntry>> OwnLayoutEntries(const QJsonDocument &document, QJsonObject &otherRoot)
{
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue backups = FieldOf(root, kBackupsKey);
    if (!backups.isArray())
        return std::nullopt;
    std::vector<TBackupEntry> entries;
    for (const QJsonValue &item : backups.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject object = item.toObject();
        // A list of archives under other member names is another layout:
        // read as ours it would lose its names, dates and descriptions.
        if (!FieldOf(object, kFilenameKey).isString())
            return std::nullopt;
        TBackupEntry entry;
        entry.Filename = FieldOf(object, kFilenameKey).toString();
        entry.FileDate = QDateTime::fromString(FieldOf(object, kFileDateKey).toString(), Qt::ISODate);
        entry.Description = FieldOf(object, kDescriptionKey).toString();
        entry.Other = object;
        for (const QString &used : {kFilenameKey, kFileDateKey, kDescriptionKey})
            entry.Other.remove(KeyOf(object, used));
        entries.push_back(std::move(entry));
    }
    otherRoot = root;
    otherRoot.remove(KeyOf(root, kBackupsKey));
    otherRoot.remove(KeyOf(root, kVersionKey));
    return entries;
}

// The archives of the folder, by name.
QStringList ArchivesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The first name beside the index that no file has, for its copy.
QString KeptCopyName(const QString &folder, int attempt)
{
    return folder + (attempt == 1 ? QStringLiteral("Backups-original.json")
                                  : QStringLiteral("Backups-original-%1.json").arg(attempt));
}

}  // namespace

QString TdlgRestore::IndexFile() const
{
    return Path + kIndexName;
}

TdlgRestore::TIndexRead TdlgRestore::ReadIndexFile()
{
    QFile file(IndexFile());
    if (!file.open(QIODevice::ReadOnly))
        return TIndexRead::Unreadable;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return TIndexRead::Unreadable;
    if (auto own = OwnLayoutEntries(document, m_otherRoot)) {
        m_entries = std::move(*own);
        return TIndexRead::Own;
    }
    std::vector<TBackupEntry> found;
    CollectEntries(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), found);
    if (found.empty())
        return TIndexRead::Unreadable;
    m_entries = std::move(found);
    return TIndexRead::Other;
}

void TdlgRestore::LoadIndex()
{
    m_entries.clear();
    m_pending.reset();
    m_otherRoot = QJsonObject();
    m_keepBeforeSave = false;
    m_keptCopy.clear();
    if (QFileInfo::exists(IndexFile())) {
        switch (ReadIndexFile()) {
        case TIndexRead::Own:
            break;
        case TIndexRead::Other:
            m_keepBeforeSave = true;
            ZardozLog(QStringLiteral("WARNING: the backup index %1 is not in Quendal's layout: the archives and "
                                     "descriptions found in it are kept, and the file is kept beside the index "
                                     "when it is next saved.")
                          .arg(IndexFile()));
            break;
        case TIndexRead::Unreadable:
            m_entries.clear();
            m_otherRoot = QJsonObject();
            m_keepBeforeSave = true;
            ZardozLog(QStringLiteral("WARNING: the backup index %1 could not be read; it is made anew from the "
                                     "archives of the folder, and the file is kept beside the index when it is "
                                     "next saved.")
                          .arg(IndexFile()));
            break;
        }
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
    const auto dropped = std::erase_if(m_entries, [&present](const TBackupEntry &entry) {
        return !present.contains(entry.Filename.toLower());
    });
    // An archive may have left the folder for good reasons (moved to tape):
    // its entry and description go from the index, but never from the file
    // the user had, which is kept beside the index when it is next saved.
    if (dropped > 0 && QFileInfo::exists(IndexFile())) {
        m_keepBeforeSave = true;
        ZardozLog(QStringLiteral("WARNING: %1 entries of the backup index %2 name archives that are no longer in "
                                 "the folder; they leave the index, and the file is kept beside the index when it "
                                 "is next saved.")
                      .arg(dropped)
                      .arg(IndexFile()));
    }
}

void TdlgRestore::SaveIndex()
{
    // A file the program could not read whole is never lost: it goes beside
    // the index first, under a name no file has, or the index stays as it is.
    if (m_keepBeforeSave && QFileInfo::exists(IndexFile())) {
        constexpr int attempts = 999;
        for (int attempt = 1;; ++attempt) {
            const QString copy = KeptCopyName(Path, attempt);
            if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink()) {
                if (attempt == attempts)
                    throw Exception(QStringLiteral("No free name beside %1 to keep it under.").arg(IndexFile()));
                continue;
            }
            CopyFileAsNew(IndexFile(), copy);
            m_keptCopy = copy;
            ZardozLog(QStringLiteral("The backup index %1 was kept as %2.").arg(IndexFile(), copy));
            break;
        }
    }
    m_keepBeforeSave = false;

    QJsonArray backups;
    for (const TBackupEntry &entry : m_entries) {
        QJsonObject object = entry.Other;
        object.insert(kFilenameKey, entry.Filename);
        object.insert(kFileDateKey, entry.FileDate.isValid() ? entry.FileDate.toString(Qt::ISODate) : QString());
        object.insert(kDescriptionKey, entry.Description);
        backups.append(object);
    }
    QJsonObject root = m_otherRoot;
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
