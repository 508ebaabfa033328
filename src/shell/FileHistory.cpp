/*
 * Keeps a list of recent paths in memory, newest first, and mirrors it to a text file written as
 * UTF-8. All the constructors end in the one that takes the entry kind, which loads the file at
 * once. The kind decides whether an entry must name a file or a folder to survive a load. AddFile
 * is the one change that also saves; the maximum length is applied there and not on loading.
 */
#include "shell/FileHistory.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <algorithm>

THistoryList::THistoryList(int maxCount, TClickEvent onClick, const QString &histFile, EntryKind kind)
    : m_kind(kind), m_maxCount(maxCount), m_onClick(std::move(onClick)), m_histFile(histFile)
{
    // Needs m_kind and m_histFile set first. Called from the constructor, this runs THistoryList's
    // own Load even if a derived class overrides it.
    Load();
}

THistoryList::THistoryList(int maxCount, TClickEvent onClick, const QString &histFile)
    : THistoryList(maxCount, std::move(onClick), histFile, EntryKind::Files)
{
}

THistoryList::THistoryList(const QString &histFile) : THistoryList(8, nullptr, histFile, EntryKind::Files)
{
}

THistoryPathList::THistoryPathList(int maxCount, TClickEvent onClick, const QString &histFile)
    : THistoryList(maxCount, std::move(onClick), histFile, EntryKind::Folders)
{
}

THistoryPathList::THistoryPathList(const QString &histFile) : THistoryList(8, nullptr, histFile, EntryKind::Folders)
{
}

bool THistoryList::EntryExists(const QString &entry) const
{
    if (entry.isEmpty())
        return false;
    const QFileInfo info(entry);
    return m_kind == EntryKind::Folders ? info.isDir() : info.isFile();
}

void THistoryList::Load()
{
    // Leaves the present entries as they are; they are replaced only after a successful read.
    if (m_histFile.isEmpty() || !QFileInfo(m_histFile).isFile())
        return;
    QStringList lines;
    try {
        lines = SplitLines(DecodeText(ReadFileBytes(m_histFile)).text);
    } catch (const Exception &) {
        return;  // an unreadable list is treated like a missing one
    }
    QStringList kept;
    for (const QString &line : lines) {
        const bool repeated =
            std::any_of(kept.begin(), kept.end(), [&](const QString &earlier) { return SameText(earlier, line); });
        if (!repeated && EntryExists(line))
            kept.append(line);
    }
    m_entries = kept;
}

bool THistoryList::Save() const
{
    if (m_entries.isEmpty() || m_histFile.isEmpty())
        return true;
    try {
        SaveFileAtomic(m_histFile, JoinLines(m_entries, QStringLiteral("\n")).toUtf8());
        return true;
    } catch (const Exception &) {
        return false;  // a recent-file list that cannot be written never stops the user's work
    }
}

void THistoryList::AddFile(const QString &fileName)
{
    const auto existing = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const QString &entry) { return SameText(entry, fileName); });
    if (existing != m_entries.end()) {
        m_entries.move(int(existing - m_entries.begin()), 0);
    } else {
        m_entries.prepend(fileName);
        // With a maximum of 0 or less the new entry goes too, and Save then leaves the old file
        // untouched.
        while (m_entries.size() > std::max(m_maxCount, 0))
            m_entries.removeLast();
    }
    Save();
}

QString THistoryList::MenuCaption(int index) const
{
    QString name = ExtractFileName(m_entries.at(index));
    name.replace(u'&', QStringLiteral("&&"));  // a '&' in a name is no accelerator
    // Index 0 holding "/a/R&D.txt" gives "&1. R&&D.txt".
    return Format(QStringLiteral("&%d. %s"), {index + 1, name});
}
