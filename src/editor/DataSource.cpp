/*
 * Turns the kept source kind and its texts into the different names the editor needs: panel text,
 * title, document name and file path. The factory functions set the kind together with the fields
 * that belong to it, and the other methods choose by that kind and read those fields alone. Only
 * SourceKind looks at the disk.
 */
#include "editor/DataSource.h"

#include "platform/Paths.h"

#include <QFileInfo>

namespace {

const QString kUntitled = QStringLiteral("untitled");
const QString kDataExtension = QStringLiteral(".ldat8");
constexpr int kBoreholeTitleLength = 99;

}  // namespace

QString TitleOfFile(const QString &path)
{
    QString title = ExtractFileName(path);
    const qsizetype dot = title.indexOf(u'.');
    // "BH-1.2.ldat8" gives "BH-1"; ".ldat8" has its dot at 0 and stays whole, as does a name
    // without a dot (-1).
    if (dot > 0)
        title.truncate(dot);
    return title;
}

TDataSource TDataSource::File(const QString &path)
{
    TDataSource source;
    source.m_kind = TDataSourceKind::File;
    source.m_path = ChangeFileExt(path, kDataExtension);
    return source;
}

TDataSource TDataSource::Borehole(const QString &projectFolder, const QString &boreholeName)
{
    TDataSource source;
    source.m_kind = TDataSourceKind::Borehole;
    // PanelText and FileName join further text straight onto the folder, so it must not end in a
    // separator.
    source.m_folder = ExcludeTrailingPathDelimiter(projectFolder);
    source.m_borehole = boreholeName;
    return source;
}

TDataSource TDataSource::FromText(const QString &text)
{
    // Empty text counts as untitled because Text gives that for an untitled source. A borehole's
    // panel text is not parsed back: it would become a file.
    if (text.isEmpty() || text.compare(kUntitled, Qt::CaseInsensitive) == 0)
        return {};
    return File(text);
}

QString TDataSource::PanelText() const
{
    switch (m_kind) {
    case TDataSourceKind::File:
        return m_path;
    case TDataSourceKind::Borehole:
        return m_folder + u'$' + m_borehole;
    case TDataSourceKind::Untitled:
        break;
    }
    return kUntitled;
}

QString TDataSource::ShownText() const
{
    if (m_kind == TDataSourceKind::Borehole)
        return QStringLiteral("%1 in the project database of %2").arg(m_borehole, m_folder);
    return PanelText();
}

QString TDataSource::Text() const
{
    return IsUntitled() ? QString() : PanelText();
}

QString TDataSource::Title() const
{
    switch (m_kind) {
    case TDataSourceKind::File:
        return TitleOfFile(m_path);
    case TDataSourceKind::Borehole:
        return m_borehole.left(kBoreholeTitleLength);
    case TDataSourceKind::Untitled:
        break;
    }
    return kUntitled;
}

QString TDataSource::DocumentName() const
{
    switch (m_kind) {
    case TDataSourceKind::File:
        return u'"' + ExtractFileName(m_path) + u'"';
    case TDataSourceKind::Borehole:
        // Passing both texts in one arg call keeps a "%2" inside a borehole's name from being
        // replaced.
        return QStringLiteral("the borehole \"%1\" in the project database of %2").arg(m_borehole, m_folder);
    case TDataSourceKind::Untitled:
        break;
    }
    return QStringLiteral("the untitled data");
}

QString TDataSource::FileName() const
{
    switch (m_kind) {
    case TDataSourceKind::File:
        return m_path;
    case TDataSourceKind::Borehole:
        return m_folder + u'/' + m_borehole + kDataExtension;
    case TDataSourceKind::Untitled:
        break;
    }
    return {};
}

int TDataSource::SourceKind() const
{
    switch (m_kind) {
    case TDataSourceKind::File:
        // Asked anew on each call, so a file source can go from 2 to 0 once its file has been
        // written. A folder of that name also gives 2.
        return QFileInfo(m_path).isFile() ? 0 : 2;
    case TDataSourceKind::Borehole:
        return 1;
    case TDataSourceKind::Untitled:
        break;
    }
    return 2;
}

bool TDataSource::HasFolder() const
{
    return m_kind == TDataSourceKind::Borehole ||
           (m_kind == TDataSourceKind::File && !ExtractFilePath(m_path).isEmpty());
}
