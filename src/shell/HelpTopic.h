#pragma once
// Help topics: a topic name becomes an address under the help location of the
// settings (online or a local help folder) and is handed to the desktop.

#include <QString>

// The address of a topic: base + topic + ".htm", unless the topic already
// holds ".htm" after its first character (then base + topic).
QString HelpTopicUrl(const QString &helpBaseUrl, const QString &topic);
// Opens the topic under the settings' HelpBaseUrl; a failure shows "Unable to load ".
void ShowHelpTopic(const QString &topic);
