#include "shell/HelpTopic.h"

#include "shell/HXFiles_OS.h"
#include "shell/QdDna.h"

QString HelpTopicUrl(const QString &helpBaseUrl, const QString &topic)
{
    const QString extension = QStringLiteral(".htm");
    // A topic that starts with ".htm" and holds it nowhere else still gets the extension.
    const bool hasExtension = topic.indexOf(extension, 1) >= 0;
    return hasExtension ? helpBaseUrl + topic : helpBaseUrl + topic + extension;
}

void ShowHelpTopic(const QString &topic)
{
    ShellOpen(HelpTopicUrl(DNA().HelpBaseUrl, topic));
}
