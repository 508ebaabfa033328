#include "compile/OutputNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool IsControl(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

// The absolute path with its folder resolved (links, "..", "."), for a file
// that need not exist.
QString ResolvedPath(const QString &name)
{
    const QFileInfo info(name);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + u'/' + info.fileName();
}

}  // namespace

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first {}, second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

bool HasControlCharacter(const QString &name)
{
    return std::any_of(name.begin(), name.end(), IsControl);
}

QString PrintableName(const QString &name)
{
    QString shown;
    for (QChar c : name)
        shown += IsControl(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return shown;
}

QString OutputRefusal(const QString &output, const QStringList &inputs)
{
    if (HasControlCharacter(output))
        return QStringLiteral("The output name [%1] holds a control character").arg(PrintableName(output));
    for (const QString &input : inputs)
        if (SameFile(output, input))
            return QStringLiteral("The output [%1] is the input [%2] of the run").arg(output, input);
    return QString();
}
