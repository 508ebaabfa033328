#pragma once
// The program's options dialog: library files, preferences, the update check
// with its proxy, and where help is read from. Every control is named after
// the settings value it shows; OptionsSettings binds the names to the
// settings, so this window only moves values in and out of its controls.

#include "shell/OptionsSettings.h"

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The tabs, in their order.
enum TOptionsTab : int { otSystemFiles = 0, otSystemSettings = 1, otCheckForUpdates = 2, otHelpSystem = 3 };

// What the dialog needs from the main window beyond the settings.
struct TOptionsDialogHost : TOptionsHost {
    std::function<void(const QString &topic)> ShowHelpTopic;
};

class TdlgOptions : public QDialog {
    Q_OBJECT
public:
    explicit TdlgOptions(TOptionsDialogHost host, TOptionsTab tab = otSystemFiles, QWidget *parent = nullptr);

    // Loads every control from the settings.
    void FormCreate();
    // Stores every control and closes with OK; a settings file that cannot be
    // written is reported and the dialog stays open.
    void btnOKClick();
    void ProxyClick();
    void Help_From_FolderClick();
    void Help_DownloadClick();
    void Help_TestClick();
    void btnHelpClick();
    void btnResetDefaultsClick();
    // The start-up check runs only with an update site: without one its box
    // shows unticked and cannot be changed, and the user's choice is kept.
    void UpdateSiteChanged();

    // The values the controls show, by control name, and the reverse.
    TOptionValues ControlValues() const;
    void SetControlValues(const TOptionValues &values);

    QTabWidget *Pages() const { return pcOptions; }
    // A control by its name ("ShowHintsCb", "Use_Manual_Proxy", ...).
    template <class W>
    W *Control(const QString &name) const
    {
        return findChild<W *>(name);
    }

private:
    QWidget *BuildFilesTab();
    QWidget *BuildSettingsTab();
    QWidget *BuildUpdatesTab();
    QWidget *BuildHelpTab();
    QLineEdit *FileEdit(QWidget *parent, const QString &name, const QString &caption, const QString &filter,
                        bool folder = false);
    void ReloadControls();

    TOptionsDialogHost m_host;
    QTabWidget *pcOptions = nullptr;
    QRadioButton *Use_Manual_Proxy = nullptr;
    QRadioButton *Use_System_Proxy = nullptr;
    QRadioButton *Resolve_Proxy_Locally = nullptr;
    QWidget *Manual_Proxy_Settings_Panel = nullptr;
    QRadioButton *Help_Built_In = nullptr;
    QRadioButton *Help_From_Internet = nullptr;
    QLineEdit *Help_Site = nullptr;
    QRadioButton *Help_From_Folder = nullptr;
    QWidget *Help_Folder_Box = nullptr;
    QPushButton *Help_Download = nullptr;
    QPushButton *Help_Test = nullptr;
    QCheckBox *Check_For_Newer_Version = nullptr;
    QLineEdit *Update_Site = nullptr;
    bool m_checkWanted = true;  // the tick the user chose, kept while no site is set
};

// Runs the options dialog modally on the given tab; returns its modal result.
int ShowOptionsDialog(TOptionsTab tab, const TOptionsDialogHost &host, QWidget *parent = nullptr);
