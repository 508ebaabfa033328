/*
 * Turns the program's arguments into one action and carries nothing out itself. The first argument
 * is tested for the batch prefix and the embedding switch; failing both, the whole list is walked
 * and what is neither a settings switch nor a project folder is gathered as files.
 */
#include "shell/StartDispatch.h"

#include <array>

namespace {

const QString kBatchPrefix = QStringLiteral("BATCH=");
const QString kEmbedding = QStringLiteral("-Embedding");

// The switches read by the settings object; the start sequence leaves them alone.
bool IsSettingsSwitch(const QString &argument)
{
    if (!argument.startsWith(u'-') && !argument.startsWith(u'/'))
        return false;
    const QString name = argument.mid(1);
    static const std::array<QString, 3> plain = {QStringLiteral("RegServer"), QStringLiteral("Unregserver"),
                                                 QStringLiteral("Diag")};
    for (const QString &s : plain)
        if (name.compare(s, Qt::CaseInsensitive) == 0)
            return true;
    const QString project = QStringLiteral("Project");
    if (!name.startsWith(project, Qt::CaseInsensitive))
        return false;
    // "-Project" and "-Project:D:/Wells" are switches; "-Projects" is not and so counts as a file.
    return name.size() == project.size() || name.at(project.size()) == u':';
}

// "Project" alone: its folder is the next argument.
bool IsProjectSwitchAlone(const QString &argument)
{
    return IsSettingsSwitch(argument) && argument.mid(1).compare(QStringLiteral("Project"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TStartAction StartActionFor(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return {};
    const QString &first = arguments.first();
    // The path keeps its own case: "batch=C:/Run.txt" loses its first 6 characters and gives
    // "C:/Run.txt".
    if (first.startsWith(kBatchPrefix, Qt::CaseInsensitive))
        return {TStartActionKind::CommandFile, first.mid(kBatchPrefix.size()), {}};
    if (first.compare(kEmbedding, Qt::CaseInsensitive) == 0)
        return {TStartActionKind::Embedding, QString(), {}};
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.isEmpty())
            continue;
        if (!IsSettingsSwitch(argument)) {
            files << argument;
            continue;
        }
        // For "-Project", "D:/Wells", "a.log" the index skips the folder and only "a.log" is
        // opened. A switch after "-Project" is not taken for its folder.
        if (IsProjectSwitchAlone(argument) && i + 1 < arguments.size() && !IsSettingsSwitch(arguments[i + 1]))
            ++i;  // the project folder, which the settings object has taken
    }
    if (files.isEmpty())
        return {};
    return {TStartActionKind::OpenFile, files.first(), files};
}
