#include "compile/OutputNames.h"

#include <algorithm>

namespace {

bool IsControl(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

}  // namespace

bool HasControlCharacter(const QString &name)
{
    return std::any_of(name.begin(), name.end(), IsControl);
}

QString PrintableName(const QString &name)
{
    QString shown;
    for (QChar c : name)
        shown += IsControl(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return shown;
}

QString OutputRefusal(const QString &output, const QStringList &inputs)
{
    if (HasControlCharacter(output))
        return QStringLiteral("The output name [%1] holds a control character").arg(PrintableName(output));
    for (const QString &input : inputs)
        if (SameFile(output, input))
            return QStringLiteral("The output [%1] is the input [%2] of the run").arg(output, input);
    return QString();
}

QString OutputMeetingRefusal(const QString &output, const QStringList &otherOutputs)
{
    for (const QString &other : otherOutputs)
        if (SameFile(output, other))
            return QStringLiteral("The output [%1] names the same file as the output [%2] of the run")
                .arg(output, other);
    return QString();
}

QStringList PlannedOutputRefusals(const QStringList &outputs, const QStringList &inputs)
{
    QStringList refusals;
    QStringList earlier;
    for (const QString &output : outputs) {
        QString refusal = OutputRefusal(output, inputs);
        if (refusal.isEmpty())
            refusal = OutputMeetingRefusal(output, earlier);
        if (!refusal.isEmpty())
            refusals << refusal;
        earlier << output;
    }
    return refusals;
}
