/*
 * Shows the program's options in a tabbed dialog and carries them between the stored settings and
 * the widgets. The constructor builds the four pages first and then loads the values, since
 * loading reaches straight into the widgets. A widget's object name is also the key of its option
 * value, so loading and storing find their controls by name, and renaming a control cuts it off
 * from its setting. Two groups of radio buttons stand for one value each and are handled apart
 * from the plain controls. OK gathers the values and stores them, closing only on success, while
 * small handlers keep dependent controls enabled or disabled as choices change.
 */
#include "shell/ui/OptionsDlg.h"

#include "platform/ui/DialogButtonRow.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/ProxyPassword.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "shell/ui/DialogEdits.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The name must match the option's binding where the box holds a stored value. With no hint given
// the tooltip text is empty, and Qt shows none.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    return box;
}

// Qt makes radio buttons with the same parent exclusive of one another, so the parent passed here
// decides which buttons form one choice.
QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The edit starts empty. Its text comes later from SetControlValues, which finds it by this name.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    return line;
}

// A titled group holding one edit.
QGroupBox *titled(QWidget *parent, const QString &caption, QWidget *content)
{
    // Adding the content to the group's layout makes the group its new parent, whatever parent it
    // was created with.
    auto *group = new QGroupBox(caption, parent);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(content);
    return group;
}

// Wide enough to show its example whole, as the line edit lays out its text:
// two pixels beside the text on either side, inside the text margins and the frame.
void FitPlaceholder(QLineEdit &edit)
{
    // Reads the placeholder, font and style as they are at the call, so the placeholder has to be
    // set beforehand.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // initFrom fills in only the general widget state. The style adds the frame from lineWidth, so
    // without this the edit would come out too narrow by the frame on both sides.
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QMargins margins = edit.textMargins();
    const QSize text(edit.fontMetrics().horizontalAdvance(edit.placeholderText()) + 4 + margins.left() +
                         margins.right(),
                     edit.fontMetrics().height());
    // A placeholder 200 pixels wide with no text margins asks for 204, and the style adds its
    // frame to that. It is a minimum only, so the layout may still stretch the edit.
    edit.setMinimumWidth(edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width());
}

}  // namespace

// Takes the host by value and moves it into the dialog, so the caller's copy need not outlive the
// call. The tab given is opened last, once the pages are there and filled.
TdlgOptions::TdlgOptions(TOptionsDialogHost host, TOptionsTab tab, QWidget *parent)
    : QDialog(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("dlgOptions"));
    setWindowTitle(QStringLiteral("Quendal Options"));
    resize(571, 365);

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    pcOptions->setToolTip(QStringLiteral("Location for Keyword, Pattern and Symbol Files"));
    // The order of these calls fixes the page indexes: 0 files, 1 settings, 2 updates, 3 help. The
    // TOptionsTab passed in and the index given to OptionsHelpTopic both rely on it, so a page
    // moved here must be moved there too.
    pcOptions->addTab(BuildFilesTab(), QStringLiteral("System Files"));
    pcOptions->addTab(BuildSettingsTab(), QStringLiteral("System Settings"));
    pcOptions->addTab(BuildUpdatesTab(), QStringLiteral("Check for Updates Settings"));
    pcOptions->addTab(BuildHelpTab(), QStringLiteral("Help System"));

    auto *btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK also answers the Enter key.
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{btnOK, QDialogButtonBox::AcceptRole},
                                                          {btnCancel, QDialogButtonBox::RejectRole},
                                                          {btnHelp, QDialogButtonBox::HelpRole}});
    // OK goes through btnOKClick and not straight to accept, so that a failed store can keep the
    // dialog open.
    connect(btnOK, &QPushButton::clicked, this, &TdlgOptions::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TdlgOptions::btnHelpClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcOptions, 1);
    layout->addWidget(buttons);

    // Wide enough that every tab's caption shows in the desktop's font.
    const int tabsWidth = pcOptions->tabBar()->sizeHint().width() + 48;
    // Widens but never narrows: captions needing 600 pixels give 648, while captions needing 400
    // give 448 and the width stays at 571.
    resize(std::max(width(), tabsWidth), height());

    // Needs the pages and their member pointers in place, because loading dereferences them.
    FormCreate();
    pcOptions->setCurrentIndex(tab);
}

// Builds an edit with a "..." button beside it and returns the edit. With a caption, the pair is
// wrapped in a group named after the edit plus "Group", which the caller can look up. Without one,
// the pair's box is left for the caller to place, reachable as the edit's parent widget.
QLineEdit *TdlgOptions::FileEdit(QWidget *parent, const QString &name, const QString &caption, const QString &filter,
                                 bool folder)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *line = new QLineEdit(box);
    line->setObjectName(name);
    auto *browse = new QToolButton(box);
    browse->setObjectName(name + QStringLiteral("Browse"));
    browse->setText(QStringLiteral("..."));
    row->addWidget(line, 1);
    row->addWidget(browse);
    // The filter and folder flag are copied into the handler, as the parameters are gone by the
    // time of a click. The edit is held by pointer, which holds good because edit and button share
    // one parent box and are destroyed together.
    connect(browse, &QToolButton::clicked, this, [line, filter, folder] {
        FileAnswer answer;
        if (folder) {
            FolderRequest request;
            request.title = QStringLiteral("Select");
            request.folder = line->text();
            answer = uiServices().chooseFolder(request);
        } else {
            FileRequest request;
            request.title = QStringLiteral("Select");
            request.filter = filter;
            request.fileName = line->text();
            // Opens the chooser where the present file lies: "/data/keys/a.qdkey" starts in
            // "/data/keys". A relative name is resolved against the working directory.
            request.initialDir = QFileInfo(line->text()).absolutePath();
            answer = uiServices().chooseFile(request);
        }
        // A cancelled or empty answer leaves the edit as it was.
        if (answer.accepted && !answer.path.isEmpty())
            SetPathText(*line, answer.path);
    });
    if (!caption.isEmpty()) {
        // The box moves from the page into the group here, so the page's layout must receive the
        // group and not the box.
        auto *group = titled(parent, caption, box);
        group->setObjectName(name + QStringLiteral("Group"));
    }
    return line;
}

QWidget *TdlgOptions::BuildFilesTab()
{
    // Created without a parent, as are the other pages; addTab takes ownership of it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsFiles"));
    page->setToolTip(QStringLiteral("Location for Keyword, Pattern and Symbol Files"));
    auto *layout = new QVBoxLayout(page);
    struct FileRow {
        const char *name, *caption, *filter;
    };
    // Each filter is a list of caption and pattern pairs separated by bars, here the file kind
    // followed by all files.
    static const std::array<FileRow, 3> rows = {{
        {"edtKeyword", "&Keyword File", "Keyword Files (*.qdkey)|*.qdkey|All files (*.*)|*.*"},
        {"edtPattern", "&Pattern File", "Pattern Files (*.Hxpat)|*.Hxpat|All files (*.*)|*.*"},
        {"edtSymbol", "&Symbol File", "Symbol File (*.sym)|*.sym|All files (*.*)|*.*"},
    }};
    for (const FileRow &row : rows) {
        // The returned edit is not needed, since loading and storing find it by name. What the
        // layout needs is the group around it, so "edtKeyword" is fetched next as
        // "edtKeywordGroup".
        FileEdit(page, QLatin1String(row.name), QLatin1String(row.caption), QLatin1String(row.filter));
        layout->addWidget(page->findChild<QGroupBox *>(QLatin1String(row.name) + QStringLiteral("Group")));
    }
    layout->addWidget(checkBox(page, "EmbedSysFilesCb", QStringLiteral("Embed System Files in Logs (.qdt8)")));
    layout->addStretch();
    return page;
}

// Apart from the reset button nothing is connected here: these controls act only through their
// values when the dialog loads and stores.
QWidget *TdlgOptions::BuildSettingsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSettings"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(
        checkBox(page, "ShowHintsCb", QStringLiteral("Show Hints"), QStringLiteral("Display hints on mouse over")));
    layout->addWidget(checkBox(page, "CreateLogDesignPreviewsCb", QStringLiteral("Create Log Design Previews"),
                               QStringLiteral("Create a preview when saving a Log Design")));
    layout->addWidget(checkBox(page, "ShowLogDesignPreviewsCb", QStringLiteral("Show Log Design Previews"),
                               QStringLiteral("Display Log Design previews on mouse over in the Project Manager")));
    const QString transferHint = QStringLiteral(
        "Display the Gantrelia database options when a data is transferred between Quendal and Gantrelia");
    layout->addWidget(
        checkBox(page, "ShowHxOptionsDlgCb", QStringLiteral("Show Gantrelia Options Dialog"), transferHint));
    layout->addWidget(
        checkBox(page, "LogViewOptionsCb", QStringLiteral("Show LogView Options with New LogView"), transferHint));

    auto *backupRow = new QHBoxLayout;
    backupRow->addWidget(new QLabel(QStringLiteral("File Backup Limit"), page));
    auto *limit = new QSpinBox(page);
    limit->setObjectName(QStringLiteral("edtFileBackupLimit"));
    // The spin box clamps what it is given: a stored limit of 50 shows as 20, and OK then hands 20
    // on to be stored. Zero is allowed.
    limit->setRange(0, 20);
    limit->setToolTip(QStringLiteral("Specify the maximum number of backup files to keep."));
    backupRow->addWidget(limit);
    backupRow->addStretch();
    layout->addLayout(backupRow);

    layout->addWidget(checkBox(page, "ShowBackupFailureWarningsCb", QStringLiteral("Show Backup failure warnings"),
                               QStringLiteral("Display warnings if saving the backup has failed")));
    layout->addWidget(checkBox(page, "MonitorCb", QStringLiteral("Monitor Project Folder")));
    auto *reset = new QPushButton(QStringLiteral("Reset Defaults"), page);
    reset->setObjectName(QStringLiteral("btnResetDefaults"));
    reset->setToolTip(QStringLiteral("Reset to the program defaults."));
    connect(reset, &QPushButton::clicked, this, &TdlgOptions::btnResetDefaultsClick);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget *TdlgOptions::BuildUpdatesTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsCheckForUpdates"));
    page->setToolTip(QStringLiteral("Checking for newer versions of Quendal"));
    auto *layout = new QVBoxLayout(page);
    // Kept in a member, and created before the site edit, because UpdateSiteChanged reads and
    // switches this box whenever the address changes.
    Check_For_Newer_Version = checkBox(page, "Check_For_Newer_Version",
                                       QStringLiteral("Check Halvorix Website For Newer Version On Startup"));
    layout->addWidget(Check_For_Newer_Version);
    // The site has no built-in address: checks stay off until one is given.
    auto *site = edit(page, "Update_Site");
    Update_Site = site;
    // textChanged also fires when the program sets the text, so loading values can run the handler
    // halfway through SetControlValues.
    connect(site, &QLineEdit::textChanged, this, &TdlgOptions::UpdateSiteChanged);
    site->setPlaceholderText(QStringLiteral("https://..."));
    site->setToolTip(QStringLiteral("The https address of the update site; empty: no update checks."));
    layout->addWidget(titled(page, QStringLiteral("Update Site Address"), site));

    auto *group = new QGroupBox(QStringLiteral("Proxy Settings"), page);
    // The group carries the option's name because its three buttons together hold one value.
    // ControlValues and SetControlValues test for this name before they look for a plain control.
    group->setObjectName(ProxyChoiceControl);
    group->setToolTip(QStringLiteral("Proxy settings are not usually required. Check with your administrator if "
                                     "you're unable to be notified of updates."));
    auto *groupLayout = new QVBoxLayout(group);
    Use_Manual_Proxy = radio(group, "Use_Manual_Proxy", QStringLiteral("Use Manual Settings"));
    Use_System_Proxy = radio(group, "Use_System_Proxy", QStringLiteral("Use System Settings"));
    Resolve_Proxy_Locally =
        radio(group, "Resolve_Proxy_Locally", QStringLiteral("Resolve All Host Names Locally (No Proxy)"));
    // A change of choice toggles two buttons, so ProxyClick runs twice; it only rereads the state,
    // so that does no harm. No button may be checked before the settings panel below exists, as
    // the handler uses it.
    for (QRadioButton *button : {Use_Manual_Proxy, Use_System_Proxy, Resolve_Proxy_Locally}) {
        groupLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, &TdlgOptions::ProxyClick);
    }
    Manual_Proxy_Settings_Panel = new QWidget(group);
    Manual_Proxy_Settings_Panel->setObjectName(QStringLiteral("Manual_Proxy_Settings_Panel"));
    auto *panel = new QGridLayout(Manual_Proxy_Settings_Panel);
    auto *password = edit(Manual_Proxy_Settings_Panel, "Proxy_Password");
    password->setEchoMode(QLineEdit::Password);
    auto *address = edit(Manual_Proxy_Settings_Panel, "Proxy_Address");
    address->setPlaceholderText(ProxyAddressesHint);
    // Has to follow setPlaceholderText, whose text it measures.
    FitPlaceholder(*address);
    const std::array<std::pair<QString, QLineEdit *>, 4> edits = {{
        {QStringLiteral("Proxy Address"), address},
        {QStringLiteral("Proxy Ignore List"), edit(Manual_Proxy_Settings_Panel, "Proxy_Ignore_List")},
        {QStringLiteral("Proxy User Name"), edit(Manual_Proxy_Settings_Panel, "Proxy_User_Name")},
        {QStringLiteral("Proxy Password"), password},
    }};
    // Fills two columns row by row: indexes 0 and 1 put the address and ignore list on row 0,
    // indexes 2 and 3 put the user name and password on row 1.
    for (size_t i = 0; i < edits.size(); ++i)
        panel->addWidget(titled(Manual_Proxy_Settings_Panel, edits[i].first, edits[i].second), int(i / 2), int(i % 2));
    groupLayout->addWidget(Manual_Proxy_Settings_Panel);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget *TdlgOptions::BuildHelpTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsHelpSystem"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Load Help messages from ..."), page));
    // The three choices share the page as their parent, which makes them exclusive even though
    // other controls are laid out between them.
    Help_Built_In = radio(page, "Help_Built_In", QStringLiteral("The Help That Comes with Quendal [Default]"));
    Help_From_Internet = radio(page, "Help_From_Internet", QStringLiteral("A Help Web Site at This Address"));
    Help_Site = edit(page, "Help_Site");
    Help_Site->setPlaceholderText(QStringLiteral("https://..."));
    Help_Site->setToolTip(QStringLiteral("The address of a help web site; its pages open in your web browser."));
    Help_From_Folder =
        radio(page, "Help_From_Folder", QStringLiteral("Designated Folder on this Machine or Network Server"));
    // The empty caption leaves the row without a group, so the edit's parent is the box holding
    // both edit and browse button. Enabling or disabling that box switches the two together.
    QLineEdit *folder = FileEdit(page, QStringLiteral("Help_Folder"), QString(), QString(), true);
    Help_Folder_Box = folder->parentWidget();
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    Help_Download = new QPushButton(QStringLiteral("Download && Install Latest Version of Help Messages"), page);
    Help_Download->setObjectName(QStringLiteral("Help_Download"));
    Help_Test = new QPushButton(QStringLiteral("Test Download by Attempting to Show a Sample Page"), page);
    Help_Test->setObjectName(QStringLiteral("Help_Test"));
    connect(Help_Download, &QPushButton::clicked, this, &TdlgOptions::Help_DownloadClick);
    connect(Help_Test, &QPushButton::clicked, this, &TdlgOptions::Help_TestClick);
    // Connected only now that the controls the handler switches have been created.
    for (QRadioButton *button : {Help_Built_In, Help_From_Internet, Help_From_Folder})
        connect(button, &QRadioButton::toggled, this, &TdlgOptions::Help_From_FolderClick);

    // Each choice's own controls sit indented under it.
    auto indented = [&](QWidget *control) {
        // Adding the row to the page's layout keeps the page as the control's parent; only its
        // position is indented.
        auto *row = new QHBoxLayout;
        row->addSpacing(24);
        row->addWidget(control, 1);
        layout->addLayout(row);
    };
    layout->addWidget(Help_Built_In);
    layout->addWidget(Help_From_Internet);
    indented(Help_Site);
    layout->addWidget(Help_From_Folder);
    indented(Help_Folder_Box);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Help_Download, 0, Qt::AlignLeft);
    buttons->addWidget(Help_Test, 0, Qt::AlignLeft);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addSpacing(24);
    buttonRow->addLayout(buttons, 1);
    layout->addLayout(buttonRow);
    layout->addStretch();
    return page;
}

// ---------------------------------------------------------------------------
// Controls <-> values
// ---------------------------------------------------------------------------

TOptionValues TdlgOptions::ControlValues() const
{
    // Goes by the bindings, so a bound name with no matching control in the dialog gets no entry.
    // Disabled edits are read like enabled ones: proxy details survive a switch to another proxy
    // mode.
    TOptionValues values;
    for (const TOptionBinding &binding : OptionBindings()) {
        const QString &name = binding.control;
        if (name == ProxyChoiceControl) {
            // With no button checked the result is pcNone. An unknown stored mode, which loads as
            // no button, therefore comes back as pcNone on OK.
            values.insert(name, Resolve_Proxy_Locally->isChecked() ? int(pcResolveLocally)
                                : Use_System_Proxy->isChecked()    ? int(pcSystem)
                                : Use_Manual_Proxy->isChecked()    ? int(pcManual)
                                                                   : int(pcNone));
        } else if (name == HelpSourceControl) {
            // Anything but the folder or web site choice counts as the built-in help.
            values.insert(name, Help_From_Folder->isChecked()     ? int(hsFolder)
                                : Help_From_Internet->isChecked() ? int(hsWebSite)
                                                                  : int(hsBuiltIn));
        } else if (auto *box = Control<QCheckBox>(name)) {
            // Without a site address the box is disabled and shows no tick, which is not the
            // user's choice. The remembered wish is returned instead, so OK does not lose it.
            values.insert(name, box == Check_For_Newer_Version && !box->isEnabled() ? m_checkWanted : box->isChecked());
        } else if (auto *spin = Control<QSpinBox>(name)) {
            values.insert(name, spin->value());
        } else if (auto *line = Control<QLineEdit>(name)) {
            values.insert(name, line->text());
        }
    }
    return values;
}

void TdlgOptions::SetControlValues(const TOptionValues &values)
{
    // Controls whose names are not in the values keep their state. The order of the entries does
    // not matter, because the three calls at the end settle the dependent controls.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString &name = it.key();
        if (name == ProxyChoiceControl) {
            // An unknown stored mode selects no button.
            for (QRadioButton *button : {Use_Manual_Proxy, Use_System_Proxy, Resolve_Proxy_Locally}) {
                // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness
                // is lifted while each button is cleared. Otherwise the earlier choice would
                // remain when the new mode matches no button.
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
            const int choice = it->toInt();
            if (choice == pcResolveLocally)
                Resolve_Proxy_Locally->setChecked(true);
            else if (choice == pcSystem)
                Use_System_Proxy->setChecked(true);
            else if (choice == pcManual)
                Use_Manual_Proxy->setChecked(true);
        } else if (name == HelpSourceControl) {
            // Unlike the proxy mode, an unknown source falls back to a button, the built-in help,
            // so one of the three is checked afterwards.
            const int source = it->toInt();
            (source == hsFolder    ? Help_From_Folder
             : source == hsWebSite ? Help_From_Internet
                                   : Help_Built_In)
                ->setChecked(true);
        } else if (auto *box = Control<QCheckBox>(name)) {
            box->setChecked(it->toBool());
            if (box == Check_For_Newer_Version) {
                // Records the stored wish even when the address turns out to be empty.
                m_checkWanted = it->toBool();
                // UpdateSiteChanged acts only when the enabled state disagrees with the address.
                // Were the box left disabled with an empty address, the final call would return
                // early and the tick just set would stay visible.
                box->setEnabled(true);
            }
        } else if (auto *spin = Control<QSpinBox>(name)) {
            spin->setValue(it->toInt());
        } else if (auto *line = Control<QLineEdit>(name)) {
            SetPathText(*line, it->toString());
        }
    }
    // These run by hand because Qt signals only real changes. On a first load with no proxy mode
    // no button toggles, and without this call the manual settings panel would stay enabled.
    ProxyClick();
    Help_From_FolderClick();
    UpdateSiteChanged();
}

void TdlgOptions::UpdateSiteChanged()
{
    // An address of blanks alone counts as none.
    const bool site = !Update_Site->text().trimmed().isEmpty();
    // The box's enabled state doubles as the memory of whether there was an address, so further
    // typing in a filled edit does not touch the user's tick.
    if (site == Check_For_Newer_Version->isEnabled())
        return;
    if (site) {
        Check_For_Newer_Version->setEnabled(true);
        Check_For_Newer_Version->setChecked(m_checkWanted);
    } else {
        // Must be read before the tick is cleared. With the box ticked, emptying the address
        // stores true and shows no tick; the first character typed afterwards brings the tick
        // back.
        m_checkWanted = Check_For_Newer_Version->isChecked();
        Check_For_Newer_Version->setChecked(false);
        Check_For_Newer_Version->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void TdlgOptions::FormCreate()
{
    // Reads from the settings now in force, so whatever was typed but not stored is replaced
    // wherever a value is loaded.
    SetControlValues(LoadOptionValues(DNA(), m_host));
}

void TdlgOptions::ReloadControls()
{
    FormCreate();
}

void TdlgOptions::btnOKClick()
{
    // When storing throws, the message is shown and the dialog stays open with the entries intact,
    // so the user can correct them or cancel.
    try {
        StoreOptionValues(DNA(), m_host, ControlValues());
    } catch (const Exception &e) {
        uiServices().message(MessageKind::Error, QString(), e.Message());
        return;
    }
    accept();
}

void TdlgOptions::ProxyClick()
{
    // Only the manual choice uses the panel; the system, local and unselected states grey it out
    // but leave its texts in place.
    Manual_Proxy_Settings_Panel->setEnabled(Use_Manual_Proxy->isChecked());
}

void TdlgOptions::Help_From_FolderClick()
{
    const bool fromFolder = Help_From_Folder->isChecked();
    // The casts give the list a single element type, which the loop needs to deduce it from
    // pointers of different classes.
    for (QWidget *control : {Help_Folder_Box, static_cast<QWidget *>(Help_Download), static_cast<QWidget *>(Help_Test)})
        control->setEnabled(fromFolder);
    // The site address follows its own button, so with the built-in help chosen both the folder
    // controls and this edit are disabled.
    Help_Site->setEnabled(Help_From_Internet->isChecked());
}

void TdlgOptions::Help_DownloadClick()
{
    auto *folder = Control<QLineEdit>(QStringLiteral("Help_Folder"));
    // The delimiter goes into the edit itself, so the user sees the same path that the host
    // receives and that OK would store.
    folder->setText(IncludeTrailingPathDelimiter(folder->text()));
    // The handler is optional: without one, the click does no more than complete the path.
    if (m_host.DownloadHelp)
        m_host.DownloadHelp(folder->text());
}

void TdlgOptions::Help_TestClick()
{
    // The folder the user typed is the one tested, stored or not: its contents
    // page shows in the help window.
    UseHelpFolder(DNA(), Control<QLineEdit>(QStringLiteral("Help_Folder"))->text());
    // Comes after the folder has been put in use, so that the page asked for is looked up there. A
    // host without this handler shows nothing.
    if (m_host.ShowHelpTopic)
        m_host.ShowHelpTopic(QStringLiteral("index"));
}

void TdlgOptions::btnHelpClick()
{
    // The topic follows the tab in front. A tab with no topic, or a host that cannot show one,
    // makes the button do nothing.
    const QString topic = OptionsHelpTopic(pcOptions->currentIndex());
    if (!topic.isEmpty() && m_host.ShowHelpTopic)
        m_host.ShowHelpTopic(topic);
}

void TdlgOptions::btnResetDefaultsClick()
{
    // Works on the settings directly and not on the controls, so a later Cancel does not bring the
    // old values back. When ResetDefaults returns false, nothing further is changed and the
    // controls keep what the user entered.
    TDNA &dna = DNA();
    if (!dna.ResetDefaults())
        return;
    // Written after the reset so that the reset cannot overwrite it; the reload below then picks
    // it up.
    dna.QdINI->WriteBool(QStringLiteral("GANTRELIA"), QStringLiteral("ShowHxOptionsDlg"), true);
    ProxyPassword().Reset();
    // Show what is now in force, so OK does not write the old values back.
    ReloadControls();
}

int ShowOptionsDialog(TOptionsTab tab, const TOptionsDialogHost &host, QWidget *parent)
{
    // Runs modally and returns QDialog::Accepted only after OK has stored the values; Cancel or
    // closing the window gives QDialog::Rejected.
    TdlgOptions dialog(host, tab, parent);
    return dialog.exec();
}
