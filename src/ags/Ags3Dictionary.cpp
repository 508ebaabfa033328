#include "ags/AgsDictionaryBuilder.h"

TAgsDictionaryContent Ags3Dictionary()
{
    TAgsDictionaryContent content;
    content.Version = 3;
    content.Groups.push_back({QStringLiteral("PROJ"), QStringLiteral("Project Information"), QString(),
                              {{QStringLiteral("PROJ_ID"), QStringLiteral("*"), {}, {}, QStringLiteral("Project identifier"), QStringLiteral("121415")}}});
    content.Groups.push_back({QStringLiteral("HOLE"), QStringLiteral("Exploratory Hole Information"), QString(),
                              {{QStringLiteral("HOLE_ID"), QStringLiteral("*"), {}, {}, QStringLiteral("Exploratory hole or location equivalent"), QStringLiteral("327/16A")}}});
    return content;
}
