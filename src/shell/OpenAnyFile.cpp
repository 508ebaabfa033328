/*
 * Matches a name's extension against one fixed table to get its kind, then hands an existing
 * file's absolute path to the opener held at that kind's index.
 */
#include "shell/OpenAnyFile.h"

#include <QFileInfo>

const std::array<TFileKind, kOpenableFileTypes> &FileKindTable()
{
    static const std::array<TFileKind, kOpenableFileTypes> table = {{
        {".LDFX8", ftDesign},
        {".ldat8", ftDat8},
        {".dat", ftDat7},
        {".ldat8x", ftDatTemplate},
        {".QDT8", ftLog},
        {".BTC8", ftBTC},
    }};
    return table;
}

TQD8FileType FileTypeOfName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return ftFailed;
    // The dot stays in, as in the table: "a.b.DAT" gives ".DAT", which matches ".dat" but not
    // ".ldat8".
    const QString extension = name.mid(dot);
    for (const TFileKind &kind : FileKindTable())
        if (extension.compare(QLatin1String(kind.Extension), Qt::CaseInsensitive) == 0)
            return kind.Kind;
    return ftFailed;
}

TQD8FileType OpenAnyFile(const QString &fileName, const TFileOpeners &openers)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        return ftFailed;
    const TQD8FileType kind = FileTypeOfName(fileName);
    if (kind == ftFailed)
        return ftFailed;
    // ftFailed equals the array's size, so the return above keeps this index in range. An empty
    // opener is skipped.
    if (const TFileOpener &open = openers[kind])
        open(info.absoluteFilePath());
    return kind;
}
