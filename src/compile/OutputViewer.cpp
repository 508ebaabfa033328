#include "compile/OutputViewer.h"

#include "shell/HXFiles_OS.h"

#include <QFileInfo>
#include <QGuiApplication>

bool HasDisplay()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void OpenOutputFile(const QString &fileName)
{
    if (HasDisplay() && QFileInfo(fileName).isFile())
        ShellOpen(fileName);
}

void OpenReportFile(const QString &fileName)
{
    if (HasDisplay() && QFileInfo(fileName).isFile())
        OpenInTextEditor(fileName);
}
