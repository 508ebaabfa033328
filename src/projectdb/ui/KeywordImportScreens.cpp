#include "projectdb/ui/ProjectDbScreens.h"

#include "projectdb/ProjectDbSchema.h"
#include "resources/ImportDBKeyWord.h"
#include "resources/ui/FHXDBImportDlg.h"

#include <QDir>
#include <QRadioButton>

namespace {

// A project folder whose database has the given version; the window checks
// it when the screenshot tool shows it.
QString ProjectFolder(const QString &work, const QString &name, int version)
{
    const QString folder = QDir(work).filePath(name);
    QDir().mkpath(folder);
    TProjectDbOptions options;
    options.Version = version;
    TProjectDbSchema::Create(QDir(folder).filePath(name + QStringLiteral(".sqlite")), options);
    return folder;
}

}  // namespace

TScreenList KeywordImportScreens(const QString &, const QString &work)
{
    TScreenList screens;
    const QString keywordFile = QDir(work).filePath(QStringLiteral("Keywords.qdkey"));

    auto current = std::make_unique<TdlgImportHXDBKey>();
    current->Setup(ProjectFolder(work, QStringLiteral("Riverside"), 17), keywordFile, AllKeyTypeBits);
    screens.emplace_back(QStringLiteral("keyword-import"), std::move(current));

    // A project of version 14 has no aquifer types; appending leaves the file name aside.
    auto old = std::make_unique<TdlgImportHXDBKey>();
    old->Setup(ProjectFolder(work, QStringLiteral("Hillcrest"), 14), keywordFile, AllKeyTypeBits);
    old->rbAppend()->setChecked(true);
    screens.emplace_back(QStringLiteral("keyword-import-append"), std::move(old));
    return screens;
}
