#include "CreateMainWindow.h"

#include "compile/ui/LogView.h"
#include "designer/ui/HorzDesignFrm.h"
#include "designer/ui/PropertyDialog.h"
#include "designer/ui/VertLogDesign.h"
#include "editor/ui/DataEditor.h"
#include "platform/DocumentHandOff.h"
#include "projectdb/ui/BackupDescDlg.h"
#include "projectdb/ui/DbLoginDlg.h"
#include "projectdb/ui/GantreliaOptionsFrm.h"
#include "projectdb/ui/QDPatternCompare.h"
#include "shell/PrgDiagnostics.h"
#include "shell/ProgramEnd.h"
#include "shell/ui/EditText.h"
#include "shell/ui/HXPictHint.h"
#include "shell/ui/SettingsLook.h"
#include "shell/ui/ProgInfo.h"
#include "mainwindow/ui/Qd8MainFrm.h"

#include <QCoreApplication>

std::unique_ptr<TQd8MainFrm> CreateMainWindow(TDocumentHandOff &handOff)
{
    SetDiagReportViewer([](const QString &caption, const QString &text) { ShowText(text, caption); });
    SetDiagReportRunner(&BuildDiagReport);
    // Hints that name a picture file show the picture.
    InstallPictureHints();
    // Installed after the picture hints, so it is asked first: no hint of any
    // kind shows while hints are off.
    InstallSettingsLook();
    RegisterLogViewerPage();
    RegisterDesignWindowPage();
    RegisterHorzDesignerPage();
    RegisterPropertyDialogs();
    RegisterDataEditorPage();
    RegisterBackupDescDialog();
    RegisterDbLoginDialog();
    RegisterChoosePatternForm();
    RegisterGantreliaOptionsForm();

    auto window = std::make_unique<TQd8MainFrm>();
    TQd8MainFrm *shown = window.get();
    shown->ReceiveHandOffs(handOff);
    // A halt offers every page its save question before the program ends.
    SetCloseQueries([shown] { shown->QueryClosePages(); });
    window->show();
    window->FormShow(QCoreApplication::arguments().mid(1));
    return window;
}
