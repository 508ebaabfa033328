/*
 * Works the options dialog through its named controls and checks what it shows, stores and
 * applies. A typical test creates an OptionsTestHome, writes starting values through DNA(), builds
 * the dialog, changes controls and clicks OK. The order matters, because the dialog takes its
 * values from the settings when it is built. Results are read back from the INI file with a new
 * TUSIniFile, from DNA() for settings in force at once, or from the keyring for the password.
 * Questions and messages are answered by scripted UI services, and calls to the main window go
 * through the callbacks of TOptionsDialogHost.
 */
#include "shell/ui/OptionsDlg.h"

#include "OptionsTestHome.h"
#include "support/ScriptedUiServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Sets a control the way a user would leave it.
void setControl(TdlgOptions &dialog, const QString &name, const QVariant &value)
{
    // Control<T> gives null when the named control is not of type T, so the chain finds the type
    // by trying each in turn. A misspelt name ends in FAIL instead of being passed over.
    if (auto *radio = dialog.Control<QRadioButton>(name))
        radio->setChecked(value.toBool());
    else if (auto *box = dialog.Control<QCheckBox>(name))
        box->setChecked(value.toBool());
    else if (auto *spin = dialog.Control<QSpinBox>(name))
        spin->setValue(value.toInt());
    else if (auto *line = dialog.Control<QLineEdit>(name))
        line->setText(value.toString());
    else
        FAIL() << "no control " << name.toStdString();
}

// The counterpart of setControl. The variant holds a bool, an int or a QString according to the
// control, so the expected value in a table row needs the same type; an unknown name gives an
// invalid variant.
QVariant controlValue(TdlgOptions &dialog, const QString &name)
{
    if (auto *radio = dialog.Control<QRadioButton>(name))
        return radio->isChecked();
    if (auto *box = dialog.Control<QCheckBox>(name))
        return box->isChecked();
    if (auto *spin = dialog.Control<QSpinBox>(name))
        return spin->value();
    if (auto *line = dialog.Control<QLineEdit>(name))
        return line->text();
    return {};
}

struct ControlCase {
    const char *control;
    const char *section;
    const char *key;
    const char *stored;   // INI text before the dialog opens
    QVariant shown;       // what the control shows
    QVariant entered;     // what the user leaves in it
    const char *written;  // INI text after OK
};

class OptionsDialogControls : public ::testing::TestWithParam<ControlCase> {
protected:
    // As a fixture member, the home is set up before the test body first touches DNA().
    OptionsTestHome home;
};

TEST_P(OptionsDialogControls, ShowsAndStoresItsKey)
{
    const ControlCase &c = GetParam();
    const QString section = QLatin1String(c.section), key = QLatin1String(c.key);
    // Has to come before the dialog is built, or the control would show the default instead of the
    // stored text.
    DNA().QdINI->WriteString(section, key, QLatin1String(c.stored));
    TdlgOptions dialog({}, otSystemSettings);
    EXPECT_EQ(controlValue(dialog, QLatin1String(c.control)), c.shown);
    setControl(dialog, QLatin1String(c.control), c.entered);
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A new TUSIniFile shows what reached the file, not what DNA().QdINI holds in memory. The
    // "<missing>" fallback tells an absent key from one stored empty.
    EXPECT_EQ(TUSIniFile(DNA().IniFileName()).ReadString(section, key, QStringLiteral("<missing>")),
              QLatin1String(c.written));
}

// Several radio buttons share one key: USE_PROXY is 0 for Resolve_Proxy_Locally, 1 for
// Use_System_Proxy and 2 for Use_Manual_Proxy. Each radio row starts from another stored value, so
// the button is first shown unchecked and the key must change. Sites and the help folder gain a
// closing slash when stored: "/srv/typed" becomes "/srv/typed/".
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionsDialogControls,
    ::testing::Values(ControlCase{"ShowHxOptionsDlgCb", "GANTRELIA", "ShowHxOptionsDlg", "0", false, true, "1"},
                      ControlCase{"MonitorCb", "PROJECT_MANAGER", "MONITOR_FOLDER", "1", true, false, "0"},
                      ControlCase{"Resolve_Proxy_Locally", "SYS", "USE_PROXY", "1", false, true, "0"},
                      ControlCase{"Use_System_Proxy", "SYS", "USE_PROXY", "2", false, true, "1"},
                      ControlCase{"Use_Manual_Proxy", "SYS", "USE_PROXY", "0", false, true, "2"},
                      ControlCase{"Proxy_Address", "SYS", "PROXY_ADDRESSES", "http=http://p:1",
                                  QStringLiteral("http=http://p:1"), QStringLiteral("https=http://10.1.1.1:3128"),
                                  "https=http://10.1.1.1:3128"},
                      ControlCase{"Proxy_Ignore_List", "SYS", "PROXY_IGNORELIST", "<local>", QStringLiteral("<local>"),
                                  QStringLiteral("*.corp"), "*.corp"},
                      ControlCase{"Proxy_User_Name", "SYS", "PROXY_USERNAME", "ann", QStringLiteral("ann"),
                                  QStringLiteral("bob"), "bob"},
                      ControlCase{"Update_Site", "SYS", "UPDATE_SITE", "", QString(),
                                  QStringLiteral("https://u.example/q"), "https://u.example/q/"},
                      ControlCase{"Help_Folder", "SYS", "HELP_FOLDER", "/srv/help/", QStringLiteral("/srv/help/"),
                                  QStringLiteral("/srv/typed"), "/srv/typed/"},
                      ControlCase{"Help_From_Folder", "SYS", "HELP_FROM_INTERNET", "1", false, true, "0"},
                      ControlCase{"Help_Built_In", "SYS", "HELP_FROM_INTERNET", "0", false, true, "1"},
                      ControlCase{"Help_Site", "SYS", "HELP_SITE", "", QString(),
                                  QStringLiteral("https://help.example/q8"), "https://help.example/q8/"}),
    [](const ::testing::TestParamInfo<ControlCase> &info) { return std::string(info.param.control); });

struct ProxyCase {
    const char *stored;
    const char *selected;  // nullptr: none
    bool panelEnabled;
};

TEST(OptionsDialog, ProxyRadioFromIniAndManualPanel)
{
    // The value 5 stands for no known mode: no button is checked and the manual panel stays
    // disabled.
    const ProxyCase cases[] = {
        {"1", "Use_System_Proxy", false},
        {"0", "Resolve_Proxy_Locally", false},
        {"2", "Use_Manual_Proxy", true},
        {"5", nullptr, false},
    };
    for (const ProxyCase &c : cases) {
        // A new home for each row keeps the USE_PROXY value of one row out of the next.
        OptionsTestHome home;
        DNA().QdINI->WriteString(QStringLiteral("SYS"), QStringLiteral("USE_PROXY"), QLatin1String(c.stored));
        TdlgOptions dialog({}, otCheckForUpdates);
        // With selected null the expected value is false for all three buttons; otherwise it is
        // true only for the one whose name matches.
        for (const char *name : {"Use_System_Proxy", "Resolve_Proxy_Locally", "Use_Manual_Proxy"})
            EXPECT_EQ(dialog.Control<QRadioButton>(QLatin1String(name))->isChecked(),
                      c.selected && qstrcmp(name, c.selected) == 0)
                << c.stored << " " << name;
        EXPECT_EQ(dialog.Control<QWidget>(QStringLiteral("Manual_Proxy_Settings_Panel"))->isEnabled(), c.panelEnabled);
        // The panel has to follow the buttons at once, without OK, in both directions.
        dialog.Control<QRadioButton>(QStringLiteral("Use_Manual_Proxy"))->setChecked(true);
        EXPECT_TRUE(dialog.Control<QWidget>(QStringLiteral("Manual_Proxy_Settings_Panel"))->isEnabled());
        dialog.Control<QRadioButton>(QStringLiteral("Use_System_Proxy"))->setChecked(true);
        EXPECT_FALSE(dialog.Control<QWidget>(QStringLiteral("Manual_Proxy_Settings_Panel"))->isEnabled());
    }
}

// The start-up check runs only with an update site: without one the box shows
// unticked and cannot be changed, and the stored choice is kept for the day a
// site is set.
TEST(OptionsDialog, TheStartUpCheckIsTickedOnlyWithAnUpdateSite)
{
    const struct {
        const char *what;
        const char *site;     // stored
        const char *typed;    // into the site edit, null: untouched
        bool shown, enabled;  // the box once the site is as given
        bool untick;          // the user unticks the box when it can be changed
        const char *written;  // CHECK_VERSION after OK
    } cases[] = {
        {"no site", "", nullptr, false, false, false, "1"},
        {"a site", "https://u.example/q/", nullptr, true, true, true, "0"},
        {"a site typed in", "", "https://u.example/q", true, true, false, "1"},
        {"the site removed", "https://u.example/q/", "", false, false, false, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OptionsTestHome home;
        // The stored choice is 1 in every row, so a box shown unticked can only come from the
        // missing site. Where the user does not untick it, the 1 must survive OK even though the
        // box was unticked and disabled.
        DNA().QdINI->WriteString(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), QStringLiteral("1"));
        DNA().QdINI->WriteString(QStringLiteral("SYS"), QStringLiteral("UPDATE_SITE"), QLatin1String(c.site));
        TdlgOptions dialog({}, otSystemSettings);
        auto *box = dialog.Control<QCheckBox>(QStringLiteral("Check_For_Newer_Version"));
        // A null typed leaves the edit alone, while an empty string clears it; the last row uses
        // this to remove the stored site.
        if (c.typed)
            dialog.Control<QLineEdit>(QStringLiteral("Update_Site"))->setText(QLatin1String(c.typed));
        EXPECT_EQ(box->isChecked(), c.shown);
        EXPECT_EQ(box->isEnabled(), c.enabled);
        if (c.untick)
            box->setChecked(false);
        dialog.btnOKClick();
        // The empty fallback matches neither "0" nor "1", so a key that was lost on OK fails the
        // check.
        EXPECT_EQ(
            TUSIniFile(DNA().IniFileName()).ReadString(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), {}),
            QLatin1String(c.written));
    }
}

TEST(OptionsDialog, ResetDefaultsReloadsTheControls)
{
    OptionsTestHome home;
    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    // Both settings start as the opposite of their defaults, so that the reset makes a visible
    // difference.
    DNA().QdINI->WriteBool(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), false);
    DNA().ShowHints = false;
    TdlgOptions dialog({}, otSystemSettings);
    ASSERT_FALSE(dialog.Control<QCheckBox>(QStringLiteral("Check_For_Newer_Version"))->isChecked());
    ASSERT_FALSE(dialog.Control<QCheckBox>(QStringLiteral("ShowHintsCb"))->isChecked());

    // The reply must be queued first, because click() runs the button's handler, with its
    // question, before it returns.
    ui.reply(mrYes);
    dialog.Control<QPushButton>(QStringLiteral("btnResetDefaults"))->click();
    // Ticked by default, shown so only once an update site is given.
    EXPECT_FALSE(dialog.Control<QCheckBox>(QStringLiteral("Check_For_Newer_Version"))->isChecked());
    // Typing a site lifts the restriction on the box, which then shows the value brought back by
    // the reset.
    dialog.Control<QLineEdit>(QStringLiteral("Update_Site"))->setText(QStringLiteral("https://u.example/q"));
    EXPECT_TRUE(dialog.Control<QCheckBox>(QStringLiteral("Check_For_Newer_Version"))->isChecked());
    EXPECT_TRUE(dialog.Control<QCheckBox>(QStringLiteral("ShowHintsCb"))->isChecked());
    dialog.btnOKClick();
    EXPECT_TRUE(DNA().ShowHints) << "OK keeps the reset";
    // The fallback is false here and in the next check, so each passes only if the key was really
    // written as true.
    EXPECT_TRUE(
        TUSIniFile(DNA().IniFileName()).ReadBool(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), false));
    EXPECT_TRUE(TUSIniFile(DNA().IniFileName())
                    .ReadBool(QStringLiteral("GANTRELIA"), QStringLiteral("ShowHxOptionsDlg"), false));
}

TEST(OptionsDialog, CancelStoresNothing)
{
    OptionsTestHome home;
    TdlgOptions dialog({}, otSystemSettings);
    // The hints are on in a new home, so unticking the box gives Cancel a change to discard.
    dialog.Control<QCheckBox>(QStringLiteral("ShowHintsCb"))->setChecked(false);
    dialog.Control<QPushButton>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(DNA().ShowHints);
    // Either there is no INI file at all or it lacks the key. The && keeps the file from being
    // read when it does not exist.
    EXPECT_FALSE(QFile::exists(DNA().IniFileName()) &&
                 TUSIniFile(DNA().IniFileName()).ValueExists(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION")));
}

TEST(OptionsDialog, HelpSystemControls)
{
    OptionsTestHome home;
    // Differs from the folder typed later, so the checks can tell which of the two was used.
    DNA().QdINI->WriteString(QStringLiteral("SYS"), QStringLiteral("HELP_FOLDER"), QStringLiteral("/stored/help/"));
    TOptionsDialogHost host;
    QStringList downloads, topics;
    // The callbacks hold references to the two lists, which are declared before the dialog and so
    // outlive it.
    host.DownloadHelp = [&](const QString &folder) { downloads << folder; };
    host.ShowHelpTopic = [&](const QString &topic) { topics << topic; };
    TdlgOptions dialog(host, otHelpSystem);
    // The tab values double as page indexes, which the loop over the tabs further down relies on
    // too.
    EXPECT_EQ(dialog.Pages()->currentIndex(), int(otHelpSystem));

    auto *download = dialog.Control<QPushButton>(QStringLiteral("Help_Download"));
    auto *test = dialog.Control<QPushButton>(QStringLiteral("Help_Test"));
    auto *folder = dialog.Control<QLineEdit>(QStringLiteral("Help_Folder"));
    auto *site = dialog.Control<QLineEdit>(QStringLiteral("Help_Site"));
    EXPECT_TRUE(dialog.Control<QRadioButton>(QStringLiteral("Help_Built_In"))->isChecked()) << "the default";
    // Help_From_Folder comes twice, so the folder controls are seen to come back after being
    // disabled. The last row also leaves them enabled, which the clicks below need: click() does
    // nothing on a disabled button.
    const struct {
        const char *choice;
        bool siteEnabled, folderEnabled;
    } choices[] = {
        {"Help_From_Internet", true, false},
        {"Help_From_Folder", false, true},
        {"Help_Built_In", false, false},
        {"Help_From_Folder", false, true},
    };
    for (const auto &c : choices) {
        dialog.Control<QRadioButton>(QLatin1String(c.choice))->setChecked(true);
        EXPECT_EQ(site->isEnabled(), c.siteEnabled) << c.choice;
        // The casts give the braced list a single element type, which the loop needs because the
        // controls are of different classes.
        for (QWidget *control :
             {static_cast<QWidget *>(download), static_cast<QWidget *>(test), static_cast<QWidget *>(folder)})
            EXPECT_EQ(control->isEnabled(), c.folderEnabled) << c.choice << " " << control->objectName().toStdString();
    }

    folder->setText(QStringLiteral("/typed/help"));
    // Help_Test works on the text in the edit without waiting for OK: the typed folder becomes
    // HelpBaseUrl, with a closing slash, and the "index" topic is requested.
    test->click();
    EXPECT_EQ(topics, QStringList{QStringLiteral("index")}) << "the contents page of the typed folder";
    EXPECT_EQ(DNA().HelpBaseUrl, QStringLiteral("/typed/help/")) << "the typed folder, not the stored one";
    // The download gets the folder with its closing slash, and the edit is updated to the same
    // text.
    download->click();
    EXPECT_EQ(downloads, QStringList{QStringLiteral("/typed/help/")});
    EXPECT_EQ(folder->text(), QStringLiteral("/typed/help/"));

    // Removes the "index" entry left by the Help_Test click, so the next check sees only what
    // btnHelp adds.
    topics.clear();
    auto *help = dialog.Control<QPushButton>(QStringLiteral("btnHelp"));
    help->click();
    EXPECT_TRUE(topics.isEmpty()) << "no help topic for the Help System tab";
    // btnHelp picks the topic from the current page, so the topics arrive in the order of this
    // loop.
    for (TOptionsTab tab : {otSystemFiles, otSystemSettings, otCheckForUpdates}) {
        dialog.Pages()->setCurrentIndex(tab);
        help->click();
    }
    EXPECT_EQ(topics, (QStringList{QStringLiteral("program_files_settings"), QStringLiteral("system_settings"),
                                   QStringLiteral("updates_settings")}));
}

TEST(OptionsDialog, AHelpWebSiteIsChosenOnlyWithItsAddress)
{
    OptionsTestHome home;
    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    TdlgOptions dialog({}, otHelpSystem);
    dialog.Control<QRadioButton>(QStringLiteral("Help_From_Internet"))->setChecked(true);
    dialog.Control<QLineEdit>(QStringLiteral("Help_Site"))->setText(QStringLiteral("help.example"));
    // Answers the message that the refusal brings up.
    ui.reply(mrOk);
    dialog.btnOKClick();
    // The dialog must not be accepted, and the checks below expect one message and no HELP_SITE
    // key in the file.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("https://"))) << ui.messages().front().toStdString();
    EXPECT_FALSE(QFile::exists(DNA().IniFileName()) &&
                 TUSIniFile(DNA().IniFileName()).ValueExists(QStringLiteral("SYS"), QStringLiteral("HELP_SITE")));

    // The same dialog is used again, so a refused OK must leave it able to accept a corrected
    // address.
    dialog.Control<QLineEdit>(QStringLiteral("Help_Site"))->setText(QStringLiteral("https://help.example/q8"));
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DNA().HelpBaseUrl, QStringLiteral("https://help.example/q8/")) << "in force at once";
}

TEST(OptionsDialog, MonitorFolderThroughTheMainWindow)
{
    OptionsTestHome home;
    // No INI value is stored here: the tick can only come from the host's MonitorFolder callback,
    // and OK must hand the new state to SetMonitorFolder. Without these callbacks the box works on
    // the MONITOR_FOLDER key, as the table of controls shows.
    bool watching = true;
    TOptionsDialogHost host;
    host.MonitorFolder = [&] { return watching; };
    host.SetMonitorFolder = [&](bool on) { watching = on; };
    TdlgOptions dialog(host, otSystemSettings);
    auto *box = dialog.Control<QCheckBox>(QStringLiteral("MonitorCb"));
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    dialog.btnOKClick();
    EXPECT_FALSE(watching);
}

TEST(OptionsDialog, PasswordEditIsMaskedAndNeverWritten)
{
    OptionsTestHome home;
    // The test looks into this keyring after OK to find the password under PROXY_PASSWORD.
    auto keyring = home.keyring;
    TdlgOptions dialog({}, otCheckForUpdates);
    auto *password = dialog.Control<QLineEdit>(QStringLiteral("Proxy_Password"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty()) << "no built-in password";
    password->setText(QStringLiteral("typed-Secret"));
    dialog.btnOKClick();
    EXPECT_EQ(keyring->entries.value(QStringLiteral("PROXY_PASSWORD")), QStringLiteral("typed-Secret"));
    QFile file(DNA().IniFileName());
    // An INI file that cannot be opened stops the test, since the check below would otherwise pass
    // on empty content.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The search covers the whole raw file, so the password would be found under any key or
    // section.
    EXPECT_FALSE(file.readAll().contains("typed-Secret"));
}

}  // namespace
