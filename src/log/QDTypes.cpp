#include "log/QDTypes.h"

#include "platform/Compat.h"

#include <array>

namespace {
// Only the first fourteen tags have names in messages; the rest are reported by
// number, as files written by earlier versions expect of their error texts.
constexpr std::array<const char *, 14> kNamedFlags = {
    "qdStart",   "qdName",       "qdLayer",      "qdPen",        "qdFont",       "qdBrush",     "qdRect",
    "qdVisible", "qdForeground", "qdBackground", "qdBrushColor", "qdBrushStyle", "qdBoundRect", "qdEOF",
};
}  // namespace

QString FlagName(int flag)
{
    if (flag >= 0 && flag < int(kNamedFlags.size()))
        return QString::fromLatin1(kNamedFlags[size_t(flag)]);
    return Format(QStringLiteral("%d out of range"), {flag});
}
