#include "editor/ui/EditorScreens.h"

#include "data/ClassDefs.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/EntNameDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <set>

namespace {

using TScreens = std::vector<std::pair<QString, std::unique_ptr<QWidget>>>;

std::unique_ptr<TDataEditorFrm> OpenSample(const QString &file)
{
    auto page = std::make_unique<TDataEditorFrm>();
    page->resize(1100, 720);
    page->OpenDataFile(file, false);
    return page;
}

void AddSampleScreens(const QString &file, TScreens &screens)
{
    const QString stem = QFileInfo(file).completeBaseName();
    std::unique_ptr<TDataEditorFrm> first = OpenSample(file);
    // One picture per kind: the first page of each.
    std::set<TQDData> shown;
    for (int i = 0;; ++i) {
        TBaseGrid *grid = first->GridPage(i);
        if (!grid)
            break;
        const TQDData kind = grid->Grid().Tag;
        if (!shown.insert(kind).second)
            continue;
        std::unique_ptr<TDataEditorFrm> page = OpenSample(file);
        page->PageControl()->setCurrentWidget(page->GridPage(i));
        QString kindName = DataTypeName(kind);
        kindName.remove(u' ');
        screens.emplace_back(QStringLiteral("DataEditor-%1-%2").arg(stem, kindName), std::move(page));
    }
    first->PageControl()->setCurrentIndex(first->PageControl()->indexOf(first->BhInfoPage()));
    screens.emplace_back(QStringLiteral("DataEditor-%1-BHInfo").arg(stem), std::move(first));
}

std::unique_ptr<QWidget> NameDialog(bool withGroups)
{
    auto dialog = std::make_unique<TdlgEntName>();
    const QStringList names{QStringLiteral("Gamma"), QStringLiteral("Resistivity"), QStringLiteral("Caliper")};
    const QStringList groups{QStringLiteral("Point Data"), QStringLiteral("Downhole Geophysics")};
    dialog->Setup(QStringLiteral("Point Data 1"), withGroups ? groups.first() : QString(),
                  withGroups ? &names : nullptr, withGroups ? &groups : nullptr, QStringLiteral("New Name"),
                  QStringLiteral("Add a New Data Page"));
    return dialog;
}

}  // namespace

TScreens EditorScreens(const QString &samplesFolder)
{
    TScreens screens;
    const QFileInfoList files = QDir(samplesFolder).entryInfoList({QStringLiteral("*.ldat8")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        AddSampleScreens(file.absoluteFilePath(), screens);
    screens.emplace_back(QStringLiteral("EntName-Groups"), NameDialog(true));
    screens.emplace_back(QStringLiteral("EntName-Plain"), NameDialog(false));
    return screens;
}
