#include "platform/FileStamp.h"

#include "platform/UiServices.h"

#include <QByteArray>
#include <QFile>
#include <QHashFunctions>

#include <optional>

#include <sys/stat.h>

namespace {

// A hash of the file's bytes, read in blocks, each block's hash seeding the
// next; empty when the file cannot be read. It tells a change another
// program made, not one made to deceive it: Qt's own hash does that at
// memory speed, where a cryptographic one costs more than the reading of a
// large data file it stamps.
std::optional<size_t> ContentsHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    size_t hash = 0;
    for (;;) {
        const qint64 read = file.read(block.data(), kBlock);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return hash;
        hash = qHashBits(block.constData(), size_t(read), hash);
    }
}

}  // namespace

TFileStamp TFileStamp::Of(const QString &path)
{
    TFileStamp stamp;
    stamp.m_known = true;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.m_exists = true;
    stamp.m_size = qint64(info.st_size);
    stamp.m_hash = ContentsHash(path);
    return stamp;
}

bool TFileStamp::SameAs(const TFileStamp &other) const
{
    // The bytes decide: a file only touched since holds nothing to lose.
    return m_known && other.m_known && m_exists == other.m_exists && m_size == other.m_size && m_hash == other.m_hash;
}

bool MayOverwrite(const QString &path, const TFileStamp &read, bool &saveElsewhere)
{
    saveElsewhere = false;
    if (!read.Known())
        return true;
    const TFileStamp now = TFileStamp::Of(path);
    // A file that has gone since is written again; nothing of another program is lost.
    if (!now.Exists() || now.SameAs(read))
        return true;
    MessageRequest request;
    request.kind = MessageKind::Warning;
    request.caption = QStringLiteral("File Changed");
    request.text = QStringLiteral("The file %1 has been changed by another program since it was opened or saved "
                                  "here. Saving now replaces those changes.")
                       .arg(path);
    request.commands = {{mrYes, QStringLiteral("&Overwrite"), QString()},
                        {mrRetry, QStringLiteral("Save &As..."), QString()}};
    request.buttons = DialogButton::Cancel;
    // Unattended nobody can weigh the other program's change: the save is refused.
    request.defaultResult = mrCancel;
    switch (uiServices().ask(request).result) {
    case mrYes:
        return true;
    case mrRetry:
        saveElsewhere = true;
        return false;
    default:
        return false;
    }
}
