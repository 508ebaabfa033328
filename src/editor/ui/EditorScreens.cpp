#include "editor/ui/EditorScreens.h"

#include "data/BoreholeUnits.h"
#include "data/ClassDefs.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/EntNameDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using TScreens = std::vector<std::pair<QString, std::unique_ptr<QWidget>>>;

std::unique_ptr<TDataEditorFrm> OpenSample(const QString &file)
{
    auto page = std::make_unique<TDataEditorFrm>();
    page->resize(1100, 720);
    page->OpenDataFile(file, false);
    return page;
}

// The entry groups the program keeps for itself (the units), which a page of
// their own shows but which are not what a user enters as the kind.
bool KeptByTheProgram(const QString &caption)
{
    return caption.compare(kDepthUnitGroup, Qt::CaseInsensitive) == 0 ||
           caption.compare(kColumnInfoGroup, Qt::CaseInsensitive) == 0;
}

// The caption of a grid page's tab.
QString Caption(const TDataEditorFrm &editor, int page)
{
    return editor.PageControl()->tabText(editor.PageControl()->indexOf(editor.GridPage(page)));
}

// Of each kind the page that shows it: the first page of the kind that is not
// kept by the program, or the first page when all are.
std::map<TQDData, int> PagesByKind(const TDataEditorFrm &editor)
{
    std::map<TQDData, int> pages;
    for (int i = 0; TBaseGrid *grid = editor.GridPage(i); ++i) {
        const auto [page, added] = pages.emplace(grid->Grid().Tag, i);
        if (!added && KeptByTheProgram(Caption(editor, page->second)) && !KeptByTheProgram(Caption(editor, i)))
            page->second = i;
    }
    return pages;
}

void AddSampleScreens(const QString &file, TScreens &screens)
{
    const QString stem = QFileInfo(file).completeBaseName();
    std::unique_ptr<TDataEditorFrm> first = OpenSample(file);
    // One picture per kind, in the order of the pages shown.
    std::vector<std::pair<int, TQDData>> shown;
    for (const auto &[kind, index] : PagesByKind(*first))
        shown.emplace_back(index, kind);
    std::sort(shown.begin(), shown.end());
    for (const auto &[index, kind] : shown) {
        std::unique_ptr<TDataEditorFrm> page = OpenSample(file);
        page->PageControl()->setCurrentWidget(page->GridPage(index));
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
