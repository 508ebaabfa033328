#pragma once
// Help topics: a topic name becomes an address under the help location of the
// settings (online or a local help folder) and is handed to the desktop. When
// the help cannot be shown the user is told why and where the help is; every
// such notice goes through HelpUnavailable.

#include <QString>

// The address of a topic: base + topic + ".htm", unless the topic already
// holds ".htm" after its first character (then base + topic).
QString HelpTopicUrl(const QString &helpBaseUrl, const QString &topic);
// Opens the topic under the settings' HelpBaseUrl; when it cannot be shown
// (a local page that is not there, no program to show it, a program that
// does not start) HelpUnavailable says so.
void ShowHelpTopic(const QString &topic);
// The one notice for help that cannot be shown: what happened (reason) and
// where the help is (location, an address or a file).
void HelpUnavailable(const QString &reason, const QString &location);
