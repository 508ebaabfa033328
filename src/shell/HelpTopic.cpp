#include "shell/HelpTopic.h"

#include "platform/DesktopViewers.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"

#include <QFileInfo>
#include <QUrl>

namespace {

bool IsLocalHelp(const QString &target)
{
    const QUrl url(target);
    return url.isLocalFile() || url.scheme().size() <= 1;
}

QString LocalPath(const QString &target)
{
    const QUrl url(target);
    return url.isLocalFile() ? url.toLocalFile() : target;
}

}  // namespace

QString HelpTopicUrl(const QString &helpBaseUrl, const QString &topic)
{
    const QString extension = QStringLiteral(".htm");
    // A topic that starts with ".htm" and holds it nowhere else still gets the extension.
    const bool hasExtension = topic.indexOf(extension, 1) >= 0;
    return hasExtension ? helpBaseUrl + topic : helpBaseUrl + topic + extension;
}

void ShowHelpTopic(const QString &topic)
{
    const QString target = HelpTopicUrl(DNA().HelpBaseUrl, topic);
    const bool local = IsLocalHelp(target);
    // A help page ends at ".htm"; an anchor after it is no part of the file.
    if (local && !QFileInfo(LocalPath(target).section(u'#', 0, 0)).isFile()) {
        HelpUnavailable(QStringLiteral("The help page is not installed."), LocalPath(target));
        return;
    }
    switch (ShowWithDesktop(target)) {
    case TShowResult::Shown:
        return;
    case TShowResult::NoViewer:
        HelpUnavailable(local ? QStringLiteral("No program to show help pages (HTML files) is installed.")
                              : QStringLiteral("No web browser is installed to show the online help."),
                        target);
        return;
    case TShowResult::NotStarted:
        HelpUnavailable(QStringLiteral("The program that shows help pages could not be started."), target);
        return;
    }
}

void HelpUnavailable(const QString &reason, const QString &location)
{
    uiServices().message(MessageKind::Information, QStringLiteral("Help"),
                         reason + QStringLiteral("\nThe help for this window is at:\n") + location +
                             QStringLiteral("\nWhere help comes from is chosen under Options > System Settings > Help System."));
}
