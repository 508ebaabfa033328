// Opens each window of the program offscreen on the shipped samples and
// writes one PNG picture per window, so a person can look at all of them at
// once. Usage: Screens [output folder]   (default: out/screens)
//
// Nothing of the user's is touched: the settings live in a temporary home
// for the run, and every question a window asks is answered unattended.

#include "ags/ui/AgsScreens.h"
#include "compile/ui/ExportScreens.h"
#include "compile/ui/LogSettingFrm.h"
#include "compile/ui/LogView.h"
#include "compile/ui/LogViewScreens.h"
#include "compile/ui/SettingsScreens.h"
#include "designer/ui/DesignDlgScreens.h"
#include "designer/ui/DesignerScreens.h"
#include "designer/ui/ItemDialogScreens.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/EditorDlgScreens.h"
#include "editor/ui/EditorScreens.h"
#include "editor/ui/GridScreens.h"
#include "exchange/ui/ExchangeScreens.h"
#include "projectdb/ui/ProjectDbScreens.h"
#include "platform/AppContext.h"
#include "resources/ui/KeyEditorScreens.h"
#include "resources/ui/PatDesignerScreens.h"
#include "resources/ui/PatPickerScreens.h"
#include "resources/ui/ResourceScreens.h"
#include "resources/ui/RichTextScreens.h"
#include "resources/ui/SymbolScreens.h"
#include "shell/CheckForUpdate.h"
#include "shell/QdDna.h"
#include "shell/SysCopy.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/EditText.h"
#include "shell/ui/FUpdateFormHX.h"
#include "shell/ui/FUpdateFrm.h"
#include "shell/ui/HXPictHint.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/OptionsDlg.h"
#include "shell/ui/PlaceholderPages.h"
#include "shell/ui/ProgInfo.h"
#include "shell/ui/SettingsLook.h"
#include "shell/ui/ProjectTree.h"
#include "shell/ui/Qd8MainFrm.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/UpdateDialogs.h"
#include "shell/ui/ZardozWindow.h"
#include "shell/ui/zYrtCCForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>

namespace {

QString g_outFolder;
int g_failures = 0;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void Save(QWidget &widget, const QString &name)
{
    Settle();
    const QString path = QDir(g_outFolder).filePath(name + QStringLiteral(".png"));
    if (widget.grab().save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// A menu as it drops down from its tool-bar button.
void SaveMenu(QMenu &menu, const QString &name, const std::function<void()> &beforeShow = {})
{
    if (beforeShow)
        beforeShow();
    menu.popup(QPoint(0, 0));
    Save(menu, name);
    menu.hide();
}

QString SamplesFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quendal8/Samples");
    return QDir(beside).exists() ? QDir::cleanPath(beside) : QDir::cleanPath(QStringLiteral("share/quendal8/Samples"));
}

void SelectTreeEntry(TProjectTree &tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->text(0) == name) {
            tree.setCurrentItem(*it);
            (*it)->setSelected(true);
        }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUENDAL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendal 8"));

    g_outFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("out/screens");
    if (!QDir().mkpath(g_outFolder)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(g_outFolder));
        return 1;
    }

    // The libraries and samples go into the temporary home, as at a first start.
    Check_Folders(DNA());
    const QString samples = SamplesFolder();
    DNA().ProjectFolder = samples;
    DNA().DesignFile = QDir(samples).filePath(QStringLiteral("Lithology1.LDFX8"));
    DNA().MainBounds = TRect{0, 0, 1200, 780};
    InstallSettingsLook();
    RegisterLogViewerPage();
    RegisterDataEditorPage();
    {
        TQd8MainFrm window;
        window.FormShow({});
        Save(window, QStringLiteral("MainWindow"));

        window.OpenAnyFile(QDir(samples).filePath(QStringLiteral("MW-3.ldat8")));
        Save(window, QStringLiteral("MainWindow-DataFile"));

        // A borehole of the samples' project database, opened from the tree.
        window.ProjectTree()->BoreholeSection()->setExpanded(true);
        window.OpenBorehole(QStringLiteral("GB-12"));
        Save(window, QStringLiteral("MainWindow-Borehole"));

        SelectTreeEntry(*window.ProjectTree(), QStringLiteral("GB-12.ldat8"));
        // The log settings asked for first, processed as they are.
        QTimer::singleShot(0, [] {
            if (auto *settings = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget())) {
                Save(*settings, QStringLiteral("LogSettings-CompileSelected"));
                settings->ProcessClick();
            }
        });
        window.CompileAllSelected();
        Save(window, QStringLiteral("MainWindow-CompiledLog"));

        // The project tree's picture hint, on a preview of the window just drawn.
        const QString preview = home.filePath(QStringLiteral("Preview.jpg"));
        window.grab().scaledToWidth(360, Qt::SmoothTransformation).save(preview);
        THXHintWindow hint;
        hint.setGeometry(hint.ActivateHint(QRect(0, 0, 1, 1), preview));
        hint.show();
        Save(hint, QStringLiteral("PictureHint"));

        window.ProjMngrPopupPopup();
        SaveMenu(*window.TreePopup(), QStringLiteral("Menu-ProjectTree"));
        SaveMenu(*window.ProjectMenu(), QStringLiteral("Menu-Project"));
        SaveMenu(*window.OptionsMenu(), QStringLiteral("Menu-Options"));
        SaveMenu(*window.WindowsMenu(), QStringLiteral("Menu-Windows"), [&] { window.WindowsPopupMenuPopup(); });
        SaveMenu(*window.HelpMenu(), QStringLiteral("Menu-Help"));

        ZardozStatus(QStringLiteral("Compiling GB-12.ldat8"));
        ZardozProgress(40, 100);
        Save(*window.StatusLine()->StatusWindow(), QStringLiteral("StatusWindow"));
        Save(window, QStringLiteral("MainWindow-Progress"));
        ZardozClose();

        window.CloseUnasked();
    }
    {
        // The diagnostic report button shows enabled, as in the program.
        SetDiagReportRunner([](const QString &, bool) {});
        TProgInfoForm about;
        about.show();
        Save(about, QStringLiteral("AboutBox"));
        SetDiagReportRunner(nullptr);
    }
    {
        TzYrtFrm cloud;
        cloud.show();
        Save(cloud, QStringLiteral("CloudService"));
    }
    // The options dialog, one picture a tab.
    {
        const char *const tabs[] = {"Options-SystemFiles", "Options-SystemSettings", "Options-Updates",
                                    "Options-Help"};
        for (int tab = otSystemFiles; tab <= otHelpSystem; ++tab) {
            TdlgOptions options(TOptionsDialogHost{}, static_cast<TOptionsTab>(tab));
            options.show();
            Save(options, QString::fromLatin1(tabs[tab]));
        }
    }
    // The help window on its contents, on a window's page, and searching.
    {
        THelpWindow help;
        const QString folder = DNA().BuiltInHelpFolder();
        help.ShowPage(folder, folder + QStringLiteral("index.htm"));
        help.show();
        Save(help, QStringLiteral("Help-Contents"));
        help.ShowPage(folder, folder + QStringLiteral("log_designer_body_curve.htm"));
        Save(help, QStringLiteral("Help-Page"));
        help.SearchBox()->setText(QStringLiteral("scale bar"));
        Save(help, QStringLiteral("Help-Search"));
    }
    // The update notices as a newer version shows them, and the download.
    {
        const QString downloads = home.filePath(QStringLiteral("Downloads"));
        TUpdateFormHX notice;
        notice.ProgId = QStringLiteral("Quendal 8");
        notice.SetCurrentVersion(EncodeDate(2017, 3, 16));
        notice.SetWebVersion(EncodeDate(2018, 5, 2));
        notice.SetDownloadFolder(downloads);
        notice.NavigateRevisions(RevisionsPageUrl());
        notice.PrepareShow();
        notice.show();
        Save(notice, QStringLiteral("UpdateNotice"));
        TUpdateForm plain;
        plain.SetCurrentVersion(EncodeDate(2017, 3, 16));
        plain.SetWebVersion(EncodeDate(2018, 5, 2));
        plain.SetDownloadFolder(downloads);
        plain.PrepareShow();
        plain.show();
        Save(plain, QStringLiteral("UpdateNoticePlain"));
        TUrlGrabber grabber;
        TDownloadProgressDlg progress(grabber, nullptr);
        progress.Refresh(42, QStringLiteral("Downloading file: QD8WebHelp.zip"));
        progress.show();
        Save(progress, QStringLiteral("DownloadProgress"));
    }
    // The log settings, page setup and batch dialogs.
    for (auto &[name, widget] : SettingsScreens(samples)) {
        widget->show();
        Save(*widget, name);
    }
    // The design window's rulers and small dialogs.
    for (auto &[name, widget] : DesignDialogScreens()) {
        widget->show();
        Save(*widget, name);
    }
    // The property dialog of every design item kind.
    for (auto &[name, widget] : ItemDialogScreens(samples)) {
        widget->show();
        Save(*widget, name);
    }
    // The pickers of the graphic resources.
    for (auto &[name, widget] : ResourceDialogScreens()) {
        widget->show();
        Save(*widget, name);
    }
    for (const PatDesignerScreen &screen : PatDesignerScreens()) {
        const std::unique_ptr<QWidget> widget = screen.build();
        widget->show();
        Save(*widget, screen.name);
    }
    // The symbol windows on the program's symbol library.
    for (auto &[name, widget] : SymbolScreens(DNA().QdSymbols())) {
        widget->show();
        Save(*widget, name);
    }
    for (auto &[name, widget] : KeyEditorScreens()) {
        widget->show();
        Save(*widget, name);
    }
    // The export option dialogs.
    for (auto &[name, widget] : ExportDialogScreens()) {
        widget->show();
        Save(*widget, name);
    }
    // The log viewer on each sample.
    for (auto &[name, widget] : LogViewScreens(samples, home.filePath(QStringLiteral("logs")))) {
        widget->show();
        Save(*widget, name);
    }
    // The data editor on each sample, and its name dialog.
    for (auto &[name, widget] : EditorScreens(samples)) {
        widget->show();
        Save(*widget, name);
    }
    // The design window on each sample design, with its Shift and Snap Margin dialogs.
    DesignerScreens(samples, [](QWidget &widget, const QString &name) { Save(widget, name); });
    for (auto &[name, widget] : PatPickerScreens()) {
        widget->show();
        Save(*widget, name);
    }
    // The data editor's picker, rows and date dialogs and the raster log calibrator.
    for (auto &[name, widget] : EditorDlgScreens(home.path())) {
        widget->show();
        Save(*widget, name);
    }
    // The LAS, table and Excel wizards and dialogs.
    for (auto &[name, widget] : ExchangeScreens(samples, home.filePath(QStringLiteral("exchange")))) {
        widget->show();
        Save(*widget, name);
    }
    // The project-database windows.
    for (auto &[name, widget] : ProjectDbScreens(samples, home.filePath(QStringLiteral("projectdb")))) {
        widget->show();
        Save(*widget, name);
    }
    // The AGS import wizard, its field maps and the data viewer.
    for (auto &[name, widget] : AgsScreens(samples, home.filePath(QStringLiteral("ags")))) {
        widget->show();
        Save(*widget, name);
    }
    for (const RichTextScreen &screen : RichTextScreens()) {
        const std::unique_ptr<QWidget> widget = screen.build();
        widget->show();
        Save(*widget, screen.name);
    }
    // The data editor's typed grid, in both of its modes.
    for (auto &[name, widget] : GridScreens()) {
        widget->show();
        FinishGridScreen(*widget);
        Save(*widget, name);
    }
    try {
        TEditTextDialog *viewer = ShowTextFile(QDir(samples).filePath(QStringLiteral("GB-12.txt")));
        Save(*viewer, QStringLiteral("TextViewer"));
        viewer->close();
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        ++g_failures;
    }
    AppContext::instance().reset();
    return g_failures == 0 ? 0 : 1;
}
