/*
 * Turns a topic name into a page address and shows that page by one of three routes. ShowHelpTopic
 * asks HelpLocation for the base on each call: a web address goes to the desktop, a folder to the
 * installed viewer, or to the desktop when no viewer is set. A missing local file or a desktop
 * that cannot show the page ends in HelpUnavailable. The viewer is shared state, held in the
 * application context and set through SetHelpViewer.
 */
#include "shell/HelpTopic.h"

#include "platform/AppContext.h"
#include "platform/DesktopViewers.h"
#include "platform/UiServices.h"
#include "platform/Paths.h"
#include "shell/HXFiles_OS.h"
#include "shell/QdDna.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The viewer installed by the windowed program (none in headless runs and tests).
struct HelpViewerHook {
    THelpViewer show;
};

}  // namespace

QString HelpTopicUrl(const QString &helpBaseUrl, const QString &topic)
{
    const QString extension = QStringLiteral(".htm");
    // A topic that starts with ".htm" and holds it nowhere else still gets the extension.
    const bool hasExtension = topic.indexOf(extension, 1) >= 0;
    // "log" becomes "log.htm", while "log.htm#pdf" is kept as it is, so its anchor survives.
    return hasExtension ? helpBaseUrl + topic : helpBaseUrl + topic + extension;
}

bool IsHelpWebAddress(const QString &location)
{
    const QUrl url(location.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host test rejects text such as "http:" that has a web scheme but names no site.
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

QString HelpSiteBase(const QString &address)
{
    const QString site = address.trimmed();
    if (!IsHelpWebAddress(site))
        return QString();
    // The slash matters because HelpTopicUrl joins base and topic without adding one.
    return site.endsWith(u'/') ? site : site + u'/';
}

QString HelpLocation()
{
    const QString &base = DNA().HelpBaseUrl;
    return base.isEmpty() ? DNA().BuiltInHelpFolder() : base;
}

QString HelpTopicFile(const QString &folder, const QString &topic)
{
    const QString address = HelpTopicUrl(IncludeTrailingPathDelimiter(folder), topic);
    // The search starts past the folder, so a '#' in a folder name is not taken for an anchor:
    // "/c#/" with "log.htm#pdf" gives "/c#/log.htm".
    const qsizetype anchor = address.indexOf(u'#', folder.size());
    return anchor < 0 ? address : address.left(anchor);
}

namespace {

// Hands a page to the desktop; when it cannot be shown, says why and where it is.
void ShowWithDesktopOrExplain(const QString &target, bool web)
{
    switch (ShowWithDesktop(target)) {
    case TShowResult::Shown:
        return;
    case TShowResult::NoViewer:
        HelpUnavailable(web ? QStringLiteral("No web browser is installed to show the online help.")
                            : QStringLiteral("No program to show help pages (HTML files) is installed."),
                        target);
        return;
    case TShowResult::NotStarted:
        HelpUnavailable(QStringLiteral("The program that shows help pages could not be started."), target);
        return;
    }
}

}  // namespace

void ShowHelpTopic(const QString &topic)
{
    const QString location = HelpLocation();
    if (IsHelpWebAddress(location)) {
        ShowWithDesktopOrExplain(HelpTopicUrl(location, topic), true);
        return;
    }
    const QString folder = IncludeTrailingPathDelimiter(location);
    const QString file = HelpTopicFile(folder, topic);
    // The file is tested without its anchor, which is no part of the name on disk; the viewer
    // below gets the address with it.
    if (!QFileInfo(file).isFile()) {
        HelpUnavailable(QStringLiteral("The help page is not installed."), file);
        return;
    }
    const THelpViewer &viewer = AppContext::instance().service<HelpViewerHook>().show;
    if (viewer)
        viewer(folder, HelpTopicUrl(folder, topic));
    else
        ShowWithDesktopOrExplain(file, false);
}

void HelpUnavailable(const QString &reason, const QString &location)
{
    uiServices().message(MessageKind::Information, QStringLiteral("Help"),
                         reason + QStringLiteral("\nThe help for this window is at:\n") + location +
                             QStringLiteral(
                                 "\nWhere help comes from is chosen under Options > System Settings > Help System."));
}

void SetHelpViewer(THelpViewer viewer)
{
    // An empty function takes the viewer out again, and local pages then go to the desktop.
    AppContext::instance().service<HelpViewerHook>().show = std::move(viewer);
}
