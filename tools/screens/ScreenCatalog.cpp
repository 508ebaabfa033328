// The windows tools/Screens draws, one after another; the fit and
// consistency checks walk the same windows in the tests.

#include "screens/ScreenCatalog.h"

#include "screens/AgsScreens.h"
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
#include "shell/ui/DialogEdits.h"
#include "shell/ui/EditText.h"
#include "shell/ui/FUpdateFormHX.h"
#include "shell/ui/FUpdateFrm.h"
#include "shell/ui/HXPictHint.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/OptionsDlg.h"
#include "designer/ui/HorzDesignFrm.h"
#include "designer/ui/VertLogDesign.h"
#include "shell/ui/ProgInfo.h"
#include "shell/ui/SettingsLook.h"
#include "mainwindow/ui/ProjectTree.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/UpdateDialogs.h"
#include "shell/ui/ZardozWindow.h"
#include "shell/ui/zYrtCCForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <cstdio>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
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

int VisitScreens(const QString &home, const ScreenVisitor &visit)
{
    const QDir homeDir(home);
    int failures = 0;
    // Every window is shown and laid out before it is looked at.
    const auto save = [&](QWidget &widget, const QString &name) {
        Settle();
        visit(widget, name);
    };
    // A menu as it drops down from its tool-bar button.
    const auto saveMenu = [&](QMenu &menu, const QString &name, const std::function<void()> &beforeShow = {}) {
        if (beforeShow)
            beforeShow();
        menu.popup(QPoint(0, 0));
        save(menu, name);
        menu.hide();
    };
    const auto saveAll = [&](std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens) {
        for (auto &[name, widget] : screens) {
            widget->show();
            save(*widget, name);
        }
    };

    // The libraries and samples go into the temporary home, as at a first start.
    Check_Folders(DNA());
    const QString samples = SamplesFolder();
    DNA().ProjectFolder = samples;
    DNA().DesignFile = QDir(samples).filePath(QStringLiteral("Lithology1.LDFX8"));
    DNA().MainBounds = TRect{0, 0, 1200, 780};
    InstallSettingsLook();
    RegisterLogViewerPage();
    RegisterDesignWindowPage();
    RegisterHorzDesignerPage();
    RegisterDataEditorPage();
    {
        TQd8MainFrm window;
        window.FormShow({});
        save(window, QStringLiteral("MainWindow"));

        window.OpenAnyFile(QDir(samples).filePath(QStringLiteral("MW-3.ldat8")));
        save(window, QStringLiteral("MainWindow-DataFile"));

        // A borehole of the samples' project database, opened from the tree.
        window.ProjectTree()->BoreholeSection()->setExpanded(true);
        window.OpenBorehole(QStringLiteral("GB-12"));
        save(window, QStringLiteral("MainWindow-Borehole"));

        SelectTreeEntry(*window.ProjectTree(), QStringLiteral("GB-12.ldat8"));
        // The log settings asked for first, as a user compiles a borehole
        // with the design made for its kind of data.
        // The data is read first: the dialog is waited for.
        QTimer settingsShown;
        QObject::connect(&settingsShown, &QTimer::timeout, [&] {
            if (auto *settings = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget())) {
                settingsShown.stop();
                settings->LdfxEd->setText(QDir(samples).filePath(QStringLiteral("Geotechnical1.LDFX8")));
                save(*settings, QStringLiteral("LogSettings-CompileSelected"));
                settings->ProcessClick();
            }
        });
        settingsShown.start(0);
        window.CompileAllSelected();
        save(window, QStringLiteral("MainWindow-CompiledLog"));

        // The project tree's picture hint, on a preview of the window just drawn.
        const QString preview = homeDir.filePath(QStringLiteral("Preview.jpg"));
        window.grab().scaledToWidth(360, Qt::SmoothTransformation).save(preview);
        THXHintWindow hint;
        hint.setGeometry(hint.ActivateHint(QRect(0, 0, 1, 1), preview));
        hint.show();
        save(hint, QStringLiteral("PictureHint"));

        window.ProjMngrPopupPopup();
        saveMenu(*window.TreePopup(), QStringLiteral("Menu-ProjectTree"));
        saveMenu(*window.ProjectMenu(), QStringLiteral("Menu-Project"));
        saveMenu(*window.OptionsMenu(), QStringLiteral("Menu-Options"));
        saveMenu(*window.WindowsMenu(), QStringLiteral("Menu-Windows"), [&] { window.WindowsPopupMenuPopup(); });
        saveMenu(*window.HelpMenu(), QStringLiteral("Menu-Help"));

        ZardozStatus(QStringLiteral("Compiling GB-12.ldat8"));
        ZardozProgress(40, 100);
        save(*window.StatusLine()->StatusWindow(), QStringLiteral("StatusWindow"));
        save(window, QStringLiteral("MainWindow-Progress"));
        ZardozClose();

        window.CloseUnasked();
    }
    {
        // The diagnostic report button shows enabled, as in the program.
        SetDiagReportRunner([](const QString &, bool) {});
        TProgInfoForm about;
        about.show();
        save(about, QStringLiteral("AboutBox"));
        SetDiagReportRunner(nullptr);
    }
    {
        TzYrtFrm cloud;
        cloud.show();
        save(cloud, QStringLiteral("CloudService"));
    }
    // The options dialog, one picture a tab.
    {
        const char *const tabs[] = {"Options-SystemFiles", "Options-SystemSettings", "Options-Updates", "Options-Help"};
        for (int tab = otSystemFiles; tab <= otHelpSystem; ++tab) {
            TdlgOptions options(TOptionsDialogHost{}, static_cast<TOptionsTab>(tab));
            options.show();
            save(options, QString::fromLatin1(tabs[tab]));
        }
    }
    // The help window on its contents, on a window's page, and searching.
    {
        THelpWindow help;
        const QString folder = DNA().BuiltInHelpFolder();
        help.ShowPage(folder, folder + QStringLiteral("index.htm"));
        help.show();
        save(help, QStringLiteral("Help-Contents"));
        help.ShowPage(folder, folder + QStringLiteral("log_designer_body_curve.htm"));
        save(help, QStringLiteral("Help-Page"));
        help.SearchBox()->setText(QStringLiteral("scale bar"));
        save(help, QStringLiteral("Help-Search"));
    }
    // The update notices as a newer version shows them, and the download.
    {
        const QString downloads = homeDir.filePath(QStringLiteral("Downloads"));
        TUpdateFormHX notice;
        notice.ProgId = QStringLiteral("Quendal 8");
        notice.SetCurrentVersion(EncodeDate(2017, 3, 16));
        notice.SetWebVersion(EncodeDate(2018, 5, 2));
        notice.SetDownloadFolder(downloads);
        notice.NavigateRevisions(RevisionsPageUrl());
        notice.PrepareShow();
        notice.show();
        save(notice, QStringLiteral("UpdateNotice"));
        TUpdateForm plain;
        plain.SetCurrentVersion(EncodeDate(2017, 3, 16));
        plain.SetWebVersion(EncodeDate(2018, 5, 2));
        plain.SetDownloadFolder(downloads);
        plain.PrepareShow();
        plain.show();
        save(plain, QStringLiteral("UpdateNoticePlain"));
        TUrlGrabber grabber;
        TDownloadProgressDlg progress(grabber, nullptr);
        progress.Refresh(42, QStringLiteral("Downloading file: QD8WebHelp.zip"));
        progress.show();
        save(progress, QStringLiteral("DownloadProgress"));
    }
    // The log settings, page setup and batch dialogs.
    saveAll(SettingsScreens(samples));
    // The design window's rulers and small dialogs.
    saveAll(DesignDialogScreens());
    // The property dialog of every design item kind.
    saveAll(ItemDialogScreens(samples));
    // The pickers of the graphic resources.
    saveAll(ResourceDialogScreens());
    for (const PatDesignerScreen &screen : PatDesignerScreens()) {
        const std::unique_ptr<QWidget> widget = screen.build();
        widget->show();
        save(*widget, screen.name);
    }
    // The symbol windows on the program's symbol library.
    saveAll(SymbolScreens(DNA().QdSymbols()));
    saveAll(KeyEditorScreens());
    // The export option dialogs.
    saveAll(ExportDialogScreens());
    // The log viewer on each sample.
    saveAll(LogViewScreens(samples, homeDir.filePath(QStringLiteral("logs"))));
    // The data editor on each sample, and its name dialog.
    saveAll(EditorScreens(samples));
    // The design window on each sample design, with its Shift and Snap Margin dialogs.
    DesignerScreens(samples, save);
    saveAll(PatPickerScreens());
    // The data editor's picker, rows and date dialogs and the raster log calibrator.
    saveAll(EditorDlgScreens(homeDir.path()));
    // The LAS, table and Excel wizards and dialogs.
    saveAll(ExchangeScreens(samples, homeDir.filePath(QStringLiteral("exchange"))));
    // The project-database windows.
    saveAll(ProjectDbScreens(samples, homeDir.filePath(QStringLiteral("projectdb"))));
    // The AGS import wizard, its field maps and the data viewer.
    saveAll(AgsScreens(samples, homeDir.filePath(QStringLiteral("ags"))));
    for (const RichTextScreen &screen : RichTextScreens()) {
        const std::unique_ptr<QWidget> widget = screen.build();
        widget->show();
        save(*widget, screen.name);
    }
    // The data editor's typed grid, in both of its modes.
    for (auto &[name, widget] : GridScreens()) {
        widget->show();
        FinishGridScreen(*widget);
        save(*widget, name);
    }
    try {
        TEditTextDialog *viewer = ShowTextFile(QDir(samples).filePath(QStringLiteral("GB-12.txt")));
        save(*viewer, QStringLiteral("TextViewer"));
        viewer->close();
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        ++failures;
    }
    return failures;
}

int VisitScaledScreens(const ScreenVisitor &visit)
{
    Check_Folders(DNA());
    InstallSettingsLook();
    DesignerScreens(SamplesFolder(), [&](QWidget &widget, const QString &name) {
        Settle();
        visit(widget, name);
    });
    return 0;
}
