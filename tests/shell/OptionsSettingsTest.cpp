/*
 * Checks how the values of the options dialog are read from the settings and written back on OK.
 * The tests run LoadOptionValues, change entries of the returned map by control name, pass the map
 * to StoreOptionValues and look at where each value landed: the INI object, the INI file on disk,
 * fields of the settings object, the main window's callbacks or the keyring. They work on the one
 * object that DNA() returns, so a test home has to be alive before the first call. An empty host
 * stands for a dialog opened without a main window behind it.
 */
#include "shell/OptionsSettings.h"

#include "OptionsTestHome.h"
#include "platform/Compat.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads the file afresh from disk, so a test sees what was really saved and not what the INI
// object holds in memory. A file that cannot be opened gives a null string.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One control kept as an INI key: the value read from what is stored, and
// what storing a value writes.
struct IniCase {
    const char *control;
    const char *section;
    const char *key;
    const char *stored;   // INI text before loading; nullptr: key missing
    QVariant loaded;      // the control's value after loading
    QVariant entered;     // the control's value on OK
    const char *written;  // INI text after storing
};

// GoogleTest builds a new fixture, and with it a new home, for each IniCase, so no case starts
// from keys another one stored.
class OptionsIniMapping : public ::testing::TestWithParam<IniCase> {
protected:
    OptionsTestHome home;
};

TEST_P(OptionsIniMapping, LoadsAndStoresItsKey)
{
    const IniCase &c = GetParam();
    TDNA &dna = DNA();
    const QString section = QLatin1String(c.section), key = QLatin1String(c.key);
    // The key is put into the wanted state before loading. Deleting it for a null stored text
    // makes the load show the default, which is different from loading an empty text.
    if (c.stored)
        dna.QdINI->WriteString(section, key, QLatin1String(c.stored));
    else
        dna.QdINI->DeleteKey(section, key);

    TOptionValues values = LoadOptionValues(dna, {});
    EXPECT_EQ(values.value(QLatin1String(c.control)), c.loaded) << c.control;

    // The other values go back just as they were loaded, so the case changes one control while the
    // whole map is stored.
    values.insert(QLatin1String(c.control), c.entered);
    StoreOptionValues(dna, {}, values);
    // The fallback text tells a key that was not written from one written empty: the Proxy_Address
    // case, for instance, would report <missing> and not a blank.
    EXPECT_EQ(dna.QdINI->ReadString(section, key, QStringLiteral("<missing>")), QLatin1String(c.written));
    // A second TUSIniFile opened on the same path reads the file itself, which shows that storing
    // also flushed the INI object.
    EXPECT_EQ(TUSIniFile(dna.IniFileName()).ReadString(section, key, QStringLiteral("<missing>")),
              QLatin1String(c.written))
        << "written to disk on OK";
}

// Several rows show that storing is not a plain copy. USE_PROXY 7 lies outside the known 0 to 2,
// loads as pcNone and is stored as 2, the same text as for pcManual. Site addresses lose the
// blanks around them and gain a closing slash, and /srv/other becomes /srv/other/. Choices from an
// enum are cast to int because the map holds them as plain numbers.
INSTANTIATE_TEST_SUITE_P(
    Controls, OptionsIniMapping,
    ::testing::Values(
        IniCase{"Check_For_Newer_Version", "SYS", "CHECK_VERSION", nullptr, true, false, "0"},
        IniCase{"Check_For_Newer_Version", "SYS", "CHECK_VERSION", "0", false, true, "1"},
        IniCase{"ShowHxOptionsDlgCb", "GANTRELIA", "ShowHxOptionsDlg", nullptr, true, false, "0"},
        IniCase{"MonitorCb", "PROJECT_MANAGER", "MONITOR_FOLDER", "0", false, true, "1"},
        IniCase{"Proxy_Settings_Group", "SYS", "USE_PROXY", nullptr, int(pcSystem), int(pcResolveLocally), "0"},
        IniCase{"Proxy_Settings_Group", "SYS", "USE_PROXY", "0", int(pcResolveLocally), int(pcSystem), "1"},
        IniCase{"Proxy_Settings_Group", "SYS", "USE_PROXY", "2", int(pcManual), int(pcManual), "2"},
        IniCase{"Proxy_Settings_Group", "SYS", "USE_PROXY", "7", int(pcNone), int(pcNone), "2"},
        IniCase{"Proxy_Address", "SYS", "PROXY_ADDRESSES", nullptr, QString(),
                QStringLiteral("https=http://10.0.0.1:3128"), "https=http://10.0.0.1:3128"},
        IniCase{"Proxy_Ignore_List", "SYS", "PROXY_IGNORELIST", nullptr, QStringLiteral("<local>"),
                QStringLiteral("intranet"), "intranet"},
        IniCase{"Proxy_User_Name", "SYS", "PROXY_USERNAME", nullptr, QString(), QStringLiteral("ann"), "ann"},
        IniCase{"Update_Site", "SYS", "UPDATE_SITE", nullptr, QString(),
                QStringLiteral(" https://updates.halvorix.example/q8 "), "https://updates.halvorix.example/q8/"},
        IniCase{"Help_Folder", "SYS", "HELP_FOLDER", "/srv/help/", QStringLiteral("/srv/help/"),
                QStringLiteral("/srv/other"), "/srv/other/"},
        IniCase{"Help_Source", "SYS", "HELP_FROM_INTERNET", "0", int(hsFolder), int(hsBuiltIn), "1"},
        IniCase{"Help_Source", "SYS", "HELP_FROM_INTERNET", nullptr, int(hsBuiltIn), int(hsFolder), "0"},
        IniCase{"Help_Source", "SYS", "HELP_FROM_SITE", "1", int(hsWebSite), int(hsBuiltIn), "0"},
        IniCase{"Help_Site", "SYS", "HELP_SITE", nullptr, QString(), QStringLiteral(" https://help.example/q8 "),
                "https://help.example/q8/"}),
    [](const ::testing::TestParamInfo<IniCase> &info) {
        // Test names must be unique, and a control can have several rows, so the row index is
        // added: the four proxy choices become Proxy_Settings_Group_4 to Proxy_Settings_Group_7.
        return std::string(info.param.control) + "_" + std::to_string(info.index);
    });

// Some controls are backed by fields of the settings object, and several are named differently
// from their field, such as CreateLogDesignPreviewsCb and CreateLdfPreviews. EmbedSysFilesCb is
// not set here, so its check shows the default.
TEST(OptionsSettings, FieldsOfTheSettingsObject)
{
    OptionsTestHome home;
    TDNA &dna = DNA();
    dna.ShowHints = false;
    dna.FileBackupLimit = 9;
    dna.ShowViewOptions = false;
    TOptionValues values = LoadOptionValues(dna, {});
    EXPECT_EQ(values.value(QStringLiteral("ShowHintsCb")), QVariant(false));
    EXPECT_EQ(values.value(QStringLiteral("edtFileBackupLimit")), QVariant(9));
    EXPECT_EQ(values.value(QStringLiteral("LogViewOptionsCb")), QVariant(false));
    EXPECT_EQ(values.value(QStringLiteral("EmbedSysFilesCb")), QVariant(true));

    values[QStringLiteral("ShowHintsCb")] = true;
    values[QStringLiteral("edtFileBackupLimit")] = 3;
    values[QStringLiteral("CreateLogDesignPreviewsCb")] = false;
    values[QStringLiteral("ShowBackupFailureWarningsCb")] = false;
    StoreOptionValues(dna, {}, values);
    EXPECT_TRUE(dna.ShowHints);
    EXPECT_EQ(dna.FileBackupLimit, 3);
    EXPECT_FALSE(dna.CreateLdfPreviews);
    EXPECT_FALSE(dna.ShowBackupFailed);
}

// With the host's callbacks set, the answer of MonitorFolder is what the control shows, and OK
// calls SetMonitorFolder. With an empty host the same control uses the key MONITOR_FOLDER, as the
// table above shows.
TEST(OptionsSettings, MonitorFolderGoesThroughTheMainWindow)
{
    OptionsTestHome home;
    bool watching = true;
    std::vector<bool> calls;
    TOptionsHost host;
    host.MonitorFolder = [&] { return watching; };
    host.SetMonitorFolder = [&](bool on) { calls.push_back(on); };
    TOptionValues values = LoadOptionValues(DNA(), host);
    EXPECT_EQ(values.value(QStringLiteral("MonitorCb")), QVariant(true));
    values[QStringLiteral("MonitorCb")] = false;
    StoreOptionValues(DNA(), host, values);
    // Comparing the whole list proves a single call with false, where a plain flag would miss a
    // repeated one.
    EXPECT_EQ(calls, std::vector<bool>{false});
}

TEST(OptionsSettings, PasswordGoesToTheKeyringNeverToTheFile)
{
    OptionsTestHome home;
    // The shared pointer gives the test a view of the same fake keyring the program writes to.
    auto keyring = home.keyring;
    TDNA &dna = DNA();
    dna.QdINI->WriteString(QStringLiteral("SYS"), QStringLiteral("PROXY_PASSWORD"), QStringLiteral("0ldClear"));
    // Flushing puts the clear text on disk first, so the check after loading shows that it was
    // taken out of the file.
    dna.QdINI->UpdateFile();

    TOptionValues values = LoadOptionValues(dna, {});
    EXPECT_EQ(values.value(QStringLiteral("Proxy_Password")), QVariant(QStringLiteral("0ldClear")));
    // Loading alone already cleans the file, before anything is stored, while the control still
    // receives the old password.
    EXPECT_FALSE(fileText(dna.IniFileName()).contains(QStringLiteral("0ldClear")));

    values[QStringLiteral("Proxy_Password")] = QStringLiteral("n3w-Secret");
    StoreOptionValues(dna, {}, values);
    EXPECT_EQ(keyring->entries.value(QStringLiteral("PROXY_PASSWORD")), QStringLiteral("n3w-Secret"));
    const QString onDisk = fileText(dna.IniFileName());
    EXPECT_FALSE(onDisk.contains(QStringLiteral("n3w-Secret")));
    // The key name must be gone as well, not just its value.
    EXPECT_FALSE(onDisk.contains(QStringLiteral("PROXY_PASSWORD")));
}

TEST(OptionsSettings, HelpTopicsAndHelpFolder)
{
    EXPECT_EQ(OptionsHelpTopic(0), QStringLiteral("program_files_settings"));
    EXPECT_EQ(OptionsHelpTopic(1), QStringLiteral("system_settings"));
    EXPECT_EQ(OptionsHelpTopic(2), QStringLiteral("updates_settings"));
    EXPECT_EQ(OptionsHelpTopic(3), QString());

    TestHome home;
    UseHelpFolder(DNA(), QStringLiteral("/srv/help"));
    EXPECT_EQ(DNA().HelpBaseUrl, QStringLiteral("/srv/help/"));
}

// The help source chosen is in force as soon as it is stored.
TEST(OptionsSettings, TheHelpChosenIsInForceAfterOk)
{
    OptionsTestHome home;
    TDNA &dna = DNA();
    const QString folder = home.filePath(QStringLiteral("help"));
    QDir().mkpath(folder);
    const struct {
        THelpSource source;
        const char *site;
        QString location;  // empty: the help that ships with the program
        const char *fromSite;
    } cases[] = {
        {hsWebSite, "https://help.example/q8", QStringLiteral("https://help.example/q8/"), "1"},
        {hsFolder, "https://help.example/q8", folder + u'/', "0"},
        {hsBuiltIn, "https://help.example/q8", QString(), "0"},
    };
    // The cases share one settings object and run in this order, so each choice has to replace the
    // one before it: the web site gives way to the folder, and the folder to the built-in help.
    for (const auto &c : cases) {
        TOptionValues values = LoadOptionValues(dna, {});
        values[HelpSourceControl] = int(c.source);
        values[QStringLiteral("Help_Site")] = QLatin1String(c.site);
        values[QStringLiteral("Help_Folder")] = folder;
        StoreOptionValues(dna, {}, values);
        EXPECT_EQ(dna.HelpBaseUrl, c.location.isEmpty() ? dna.BuiltInHelpFolder() : c.location) << c.source;
        EXPECT_EQ(TUSIniFile(dna.IniFileName())
                      .ReadString(QStringLiteral("SYS"), QStringLiteral("HELP_FROM_SITE"), QString()),
                  QLatin1String(c.fromSite));
        EXPECT_EQ(dna.QdINI->ReadString(QStringLiteral("SYS"), QStringLiteral("HELP_SITE"), QString()),
                  QStringLiteral("https://help.example/q8/"))
            << "the address is kept whatever is chosen";
    }
}

// A help web site without an address it can be reached at is refused, and
// nothing of the dialog is stored.
TEST(OptionsSettings, AHelpWebSiteNeedsAnHttpAddress)
{
    for (const char *site : {"", "   ", "help.example/q8", "ftp://help.example/q8"}) {
        // A new home for each address keeps the checks for untouched keys independent of the round
        // before.
        OptionsTestHome home;
        TDNA &dna = DNA();
        TOptionValues values = LoadOptionValues(dna, {});
        values[HelpSourceControl] = int(hsWebSite);
        values[QStringLiteral("Help_Site")] = QLatin1String(site);
        // This differs from the default of true, so it would show up in CHECK_VERSION if any part
        // of the dialog were stored before the address was refused.
        values[QStringLiteral("Check_For_Newer_Version")] = false;
        try {
            StoreOptionValues(dna, {}, values);
            ADD_FAILURE() << "accepted \"" << site << '"';
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("https://"))) << e.Message().toStdString();
        }
        // The fallback is true, so a missing key passes here and a stored 0 fails.
        EXPECT_TRUE(dna.QdINI->ReadBool(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), true)) << site;
        EXPECT_FALSE(dna.QdINI->ValueExists(QStringLiteral("SYS"), QStringLiteral("HELP_FROM_SITE"))) << site;
        EXPECT_EQ(dna.HelpBaseUrl, dna.BuiltInHelpFolder()) << site;
    }
}

}  // namespace
