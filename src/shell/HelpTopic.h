#pragma once
// Help topics: a topic name becomes a page of the help location chosen in the
// settings. The pages of a local help folder (the help that ships with the
// program, or a folder the user named) are shown in the program's own help
// window; a help web site is used only when the user has set its address, and
// its pages go to the desktop's browser.

#include <QString>

#include <functional>

// The address of a topic: base + topic + ".htm", unless the topic already
// holds ".htm" after its first character (then base + topic).
QString HelpTopicUrl(const QString &helpBaseUrl, const QString &topic);
// True for an http or https address with a host: a help web site.
bool IsHelpWebAddress(const QString &location);
// The address of a help web site with a trailing '/'; empty when the text is
// no http or https address.
QString HelpSiteBase(const QString &address);
// The help location in force: the settings' HelpBaseUrl, or the help that
// ships with the program while none is set.
QString HelpLocation();
// The file of a topic's page in a local help folder (its address without an "#anchor").
QString HelpTopicFile(const QString &folder, const QString &topic);

// Opens a topic: a web site's page in the browser; a local page in the help
// window. When a page cannot be shown HelpUnavailable says why and where it is.
void ShowHelpTopic(const QString &topic);

// What shows a local page: the folder of the help and the page's address in
// it (a file path, possibly with an "#anchor"). The windowed program installs
// its help window here; without one the page goes to the desktop.
using THelpViewer = std::function<void(const QString &folder, const QString &address)>;
void SetHelpViewer(THelpViewer viewer);

// The one notice for help that cannot be shown: what happened (reason) and
// where the help is (location, an address or a file).
void HelpUnavailable(const QString &reason, const QString &location);
