/*
 * Converts the custom colours to and from lines of text and keeps them in a file. Loading goes
 * through ParseCustomColors and saving through FormatCustomColors, and both take their names from
 * CustomColorName, so the two directions agree.
 */
#include "resources/CustomColors.h"

#include "platform/Paths.h"
#include "shell/HXFiles_OS.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

QString CustomColorName(int index)
{
    return QStringLiteral("Color") + QChar(u'A' + index);
}

QString CustomColorsPath()
{
    return SpecialFolder(sfLocalAppData) + QStringLiteral("Halvorix/CustColor.txt");
}

TCustomColors ParseCustomColors(const QByteArray &text)
{
    TCustomColors colors;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype eq = line.indexOf('=');
        // Skips lines without "=" (-1) and lines with an empty name (0).
        if (eq <= 0)
            continue;
        const QString name = QString::fromLatin1(line.left(eq).trimmed());
        const QByteArray value = line.mid(eq + 1).trimmed();
        for (int i = 0; i < CustomColorCount; ++i) {
            if (name.compare(CustomColorName(i), Qt::CaseInsensitive) != 0)
                continue;
            bool ok = false;
            // "0000ff" gives 0xFF and is kept; "ff000000" parses but exceeds the limit. When a
            // name occurs twice, the later valid value wins.
            const qulonglong rgb = value.toULongLong(&ok, 16);
            // Anything beyond a plain RGB value (a system colour, an unset
            // slot of another writer) would not show as what it was meant to be.
            if (ok && value.size() <= 8 && rgb <= 0xFFFFFFu)
                colors.Colors[size_t(i)] = TColor(rgb);
        }
    }
    return colors;
}

QByteArray FormatCustomColors(const TCustomColors &colors)
{
    QByteArray text;
    for (int i = 0; i < CustomColorCount; ++i) {
        const auto &color = colors.Colors[size_t(i)];
        // Unset slots get no line, which reads back as unset.
        if (!color)
            continue;
        text += CustomColorName(i).toLatin1() + '=' +
                QByteArray::number(qulonglong(uint32_t(*color)), 16).rightJustified(6, '0') + "\r\n";
    }
    return text;
}

std::optional<TCustomColors> LoadCustomColors(const QString &path)
{
    QFile file(path);
    // A missing file gives nothing, while an existing empty one gives a list with no colours set.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is a few hundred bytes; a huge one is not ours.
    return ParseCustomColors(file.read(64 * 1024));
}

void SaveCustomColors(const QString &path, const TCustomColors &colors)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    SaveFileAtomic(path, FormatCustomColors(colors));
}
