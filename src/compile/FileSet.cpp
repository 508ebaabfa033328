#include "compile/FileSet.h"

#include "platform/Compat.h"

#include <utility>

void TFileSet::Add(TEntry entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.push_back(std::move(entry));
}

QString TFileSet::Stage(const QString &target)
{
    auto staged = std::make_unique<AtomicPathWriter>(target);
    const QString name = staged->path();
    Add({target, std::move(staged), std::nullopt});
    return name;
}

void TFileSet::Write(const QString &target, const QByteArray &bytes)
{
    AtomicFileWriter writer(target);
    writer.write(bytes);
    Add({target, nullptr, writer.prepare()});
}

void TFileSet::WriteWith(const QString &target, const std::function<void(const QString &staged)> &write)
{
    AtomicPathWriter staged(target);
    try {
        write(staged.path());
    } catch (const Exception &e) {
        // The message names the file the user asked for, with the system's reason.
        QString message = e.Message();
        throw Exception(message.replace(staged.path(), target));
    }
    Add({target, nullptr, staged.prepare()});
}

void TFileSet::Commit()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Every file is made ready first, so a target that no file can replace
    // fails the set before any file is in place.
    std::vector<PreparedFile> ready;
    ready.reserve(m_entries.size());
    for (TEntry &entry : m_entries) {
        if (entry.Staged)
            entry.Ready = std::exchange(entry.Staged, nullptr)->prepare();
    }
    for (TEntry &entry : m_entries)
        ready.push_back(std::move(*entry.Ready));
    m_entries.clear();
    CommitPrepared(ready);
}
