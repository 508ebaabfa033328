#include "compile/OutputViewer.h"

#include "shell/HXFiles_OS.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <utility>

namespace {

std::function<void(const QString &)> &InstalledOpener()
{
    static std::function<void(const QString &)> opener;
    return opener;
}

}  // namespace

bool HasDisplay()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool IsViewableOutput(const QString &fileName)
{
    static const QStringList kinds{QStringLiteral("pdf"), QStringLiteral("bmp"),  QStringLiteral("jpg"),
                                   QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tif"),
                                   QStringLiteral("tiff"), QStringLiteral("html"), QStringLiteral("htm")};
    return kinds.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

void OpenOutputFile(const QString &fileName)
{
    if (!IsViewableOutput(fileName) || !QFileInfo(fileName).isFile())
        return;
    if (const auto &opener = InstalledOpener())
        opener(fileName);
    else if (HasDisplay())
        ShellOpen(fileName);
}

ScopedOutputOpener::ScopedOutputOpener(std::function<void(const QString &)> opener)
    : m_previous(std::exchange(InstalledOpener(), std::move(opener)))
{
}

ScopedOutputOpener::~ScopedOutputOpener()
{
    InstalledOpener() = std::move(m_previous);
}

void OpenReportFile(const QString &fileName)
{
    if (HasDisplay() && QFileInfo(fileName).isFile())
        OpenInTextEditor(fileName);
}
