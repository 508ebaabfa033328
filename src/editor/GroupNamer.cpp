/*
 * Turns the group of a table into a page name, remembering by kind which numbered names were given
 * out.
 */
#include "editor/GroupNamer.h"

#include "data/ClassDefs.h"
#include "platform/Compat.h"

QString NumberedName(const QString &name, int number)
{
    return name + u' ' + QString::number(number);
}

void TGroupNamer::CheckGroupName(QString &aGroup, TQDData QdType)
{
    const QString kindName = DataTypeName(QdType);
    auto found = ListTypes.find(QdType);
    if (found == ListTypes.end())
        found = ListTypes.emplace(QdType, QStringList{kindName}).first;
    // The reference lets an appended name stay in the map for later calls: the first table without
    // a group gets number 1, the next number 2.
    QStringList &given = found->second;

    if (SameText(aGroup, QStringLiteral("Default"))) {
        aGroup = kindName;
        return;
    }
    if (!aGroup.isEmpty())
        return;
    for (int n = 1;; ++n) {
        const QString candidate = NumberedName(kindName, n);
        if (!given.contains(candidate, Qt::CaseInsensitive)) {
            given.append(candidate);
            aGroup = candidate;
            return;
        }
    }
}
