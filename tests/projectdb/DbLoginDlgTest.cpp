/*
 * Plays a user in the database login dialog and checks what reaches the caller, the keyring and
 * the connection. A script is installed as dialog runner first; TDbLogin::Ask then opens the
 * dialog, and the script records what it shows, types, and presses a button. The keyring is shared
 * between the test and the login's secret store, so its entries can be read afterwards. Later
 * tests install the same login as the handler of TDbConnection, so that opening a connection,
 * directly or through the project tree's borehole list, brings up the dialog.
 */
#include "projectdb/ui/DbLoginDlg.h"

#include "projectdb/DbDataLoader.h"
#include "projectdb/ProjectDbSchema.h"

#include "resources/ui/DialogRunner.h"
#include "shell/FakeSecretStore.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the user finds in the dialog and what the user does there.
struct LoginScript {
    // The seen fields are filled while the dialog is played, before anything is typed; the others
    // must be set beforehand.
    QString seenUser;
    QString seenPassword;
    bool seenRemember = false;
    QString seenDatabase;
    // Empty also when the label is there but hidden.
    QString seenReason;
    // Null and empty differ: an empty text clears the field, a null one keeps what was prefilled.
    QString typeUser;      // replaces the user name when not null
    QString typePassword;  // replaces the password when not null
    // A click toggles the box, so on a login that was remembered it clears the mark.
    bool clickRemember = false;
    bool accept = true;
};

class DbLoginTest : public ::testing::Test {
protected:
    DbLoginTest()
    {
        // No user name is given here, so the tests that need a prefilled one set it themselves.
        params.Set(QStringLiteral("DriverId"), QStringLiteral("MSSQL"));
        params.Set(QStringLiteral("Server"), QStringLiteral("Srv"));
        params.Set(QStringLiteral("Database"), QStringLiteral("Site"));
    }

    bool Run(LoginScript &script, QString &user, QString &password)
    {
        // Needs a name: a temporary would be gone at the end of this line, before the dialog
        // opens.
        const ScopedDialogRunner runner = Script(script);
        return login.Ask(params, user, password);
    }

    // Plays the script on the next login dialog.
    static ScopedDialogRunner Script(LoginScript &script)
    {
        // The script is captured by reference and must outlive the returned runner.
        return ScopedDialogRunner([&script](QDialog &dialog) {
            // Shown first because isVisible() is false for every child of a hidden dialog, and the
            // reason would then always read as empty.
            dialog.show();
            auto *userEdit = dialog.findChild<QLineEdit *>(QStringLiteral("User"));
            auto *passwordEdit = dialog.findChild<QLineEdit *>(QStringLiteral("Password"));
            auto *remember = dialog.findChild<QCheckBox *>(QStringLiteral("Remember"));
            script.seenUser = userEdit->text();
            script.seenPassword = passwordEdit->text();
            script.seenRemember = remember->isChecked();
            script.seenDatabase = dialog.findChild<QLabel *>(QStringLiteral("Database"))->text();
            auto *reason = dialog.findChild<QLabel *>(QStringLiteral("Reason"));
            script.seenReason = reason->isVisible() ? reason->text() : QString();
            // Checked in every scripted login: the password must not be readable on screen.
            EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Password);
            if (!script.typeUser.isNull()) {
                // keyClicks adds to the text already there, so the prefilled name has to go first.
                userEdit->clear();
                QTest::keyClicks(userEdit, script.typeUser);
            }
            if (!script.typePassword.isNull()) {
                passwordEdit->clear();
                QTest::keyClicks(passwordEdit, script.typePassword);
            }
            if (script.clickRemember)
                ClickWidget(remember, QPoint(4, remember->height() / 2));
            auto *box = dialog.findChild<QDialogButtonBox *>();
            QPushButton *button = box->button(script.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            // A disabled button ignores clicks, so the dialog would never get a result; this
            // counts as a refused login. The cast keeps both returns of the lambda at type int, as
            // its deduced return type requires.
            if (!button->isEnabled())
                return int(QDialog::Rejected);
            ClickWidget(button);
            return dialog.result();
        });
    }

    TestHome home;
    // Shared with the store that login owns, so the test can still look inside. It must be
    // declared before login, which is built from it.
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
    TDbLogin login{std::make_unique<FakeSecretStore>(keyring)};
    TDbParams params;
};

TEST_F(DbLoginTest, RememberedPasswordGoesToTheKeyringOnly)
{
    // Prefills the dialog; the typed name then has to replace it in the result.
    params.Set(QStringLiteral("User_Name"), QStringLiteral("given"));
    LoginScript script;
    script.typeUser = QStringLiteral("surveyor");
    script.typePassword = QStringLiteral("pa55");
    script.clickRemember = true;
    QString user, password;
    ASSERT_TRUE(Run(script, user, password));
    EXPECT_EQ(script.seenUser, "given");
    EXPECT_EQ(script.seenPassword, "");
    EXPECT_FALSE(script.seenRemember);
    EXPECT_TRUE(script.seenDatabase.contains(QStringLiteral("Site")));
    EXPECT_TRUE(script.seenDatabase.contains(QStringLiteral("Srv")));
    EXPECT_EQ(user, "surveyor");
    EXPECT_EQ(password, "pa55");
    const QString key = TDbLogin::KeyOf(params);
    // The password is stored under the key itself, the user name under the key with "/User" added.
    EXPECT_EQ(keyring->entries.value(key), "pa55");
    EXPECT_EQ(keyring->entries.value(key + QStringLiteral("/User")), "surveyor");
    EXPECT_FALSE(key.contains(QStringLiteral("pa55")));

    // The next login is prefilled; clearing "Remember password" forgets it.
    LoginScript again;
    // The box is already ticked this time, so the click clears it. Nothing is typed, and the login
    // runs on the prefilled values.
    again.clickRemember = true;
    ASSERT_TRUE(Run(again, user, password));
    // The remembered name is shown although the parameters still say "given".
    EXPECT_EQ(again.seenUser, "surveyor");
    EXPECT_EQ(again.seenPassword, "pa55");
    EXPECT_TRUE(again.seenRemember);
    EXPECT_EQ(password, "pa55");
    // The login itself succeeded with the stored password; only the entry is gone.
    EXPECT_FALSE(keyring->entries.contains(key));
}

TEST_F(DbLoginTest, CancelAndEmptyUserGiveNoLogin)
{
    // A complete login that is cancelled, and an OK with no user name.
    const std::pair<const char *, bool> cases[] = {{"surveyor", false}, {"", true}};
    for (const auto &[typed, accept] : cases) {
        LoginScript script;
        script.typeUser = QLatin1String(typed);
        script.typePassword = QStringLiteral("pa55");
        script.accept = accept;
        script.clickRemember = true;
        // The caller's value must survive a login that did not take place.
        QString user = QStringLiteral("before"), password;
        EXPECT_FALSE(Run(script, user, password)) << typed;
        EXPECT_EQ(user, "before");
    }
    // "Remember" was clicked in both cases, yet nothing may be written without a login.
    EXPECT_EQ(keyring->writes, 0);
}

TEST_F(DbLoginTest, KeyringWithoutServiceStillLogsIn)
{
    // Remembering is asked for below but can't work; that must not cost the user the login.
    keyring->available = false;
    LoginScript script;
    script.typeUser = QStringLiteral("surveyor");
    script.typePassword = QStringLiteral("pa55");
    script.clickRemember = true;
    QString user, password;
    EXPECT_TRUE(Run(script, user, password));
    EXPECT_EQ(password, "pa55");
}

// A SQL Server project set up for Windows sign-in, which this system does
// not have: opening it asks for a user name and password, saying why, and
// goes on with them. The server is stood in for by an SQLite file reached
// through the SQLite ODBC driver, which takes any login.
class WindowsSignInTest : public DbLoginTest {
protected:
    // The handler belongs to the TDbConnection class, not to one connection, so connections made
    // anywhere, also inside DB_BoreholeNames, reach this test's login.
    WindowsSignInTest()
    {
        TProjectDbSchema::Create(file);
        TProjectDbSchema::AddBorehole(file, QStringLiteral("BH-1"));
        TDbConnection::SetLoginHandler([this](const TDbParams &p, const QString &reason, QString &user,
                                              QString &password) { return login.Ask(p, user, password, reason); });
    }
    // The handler holds a pointer to this fixture. Left in place, a later test's connection would
    // call into a destroyed object.
    ~WindowsSignInTest() override { TDbConnection::SetLoginHandler({}); }

    QStringList ServerLines() const
    {
        // DriverId makes the connection behave as SQL Server, while ODBCDriver and the file path
        // as Database lead to the SQLite file. OSAuthent is what makes a login necessary.
        return {QStringLiteral("DriverId=MSSQL"), QStringLiteral("ODBCDriver=SQLite3"), QStringLiteral("Server=Srv"),
                QStringLiteral("Database=") + file, QStringLiteral("OSAuthent=Yes")};
    }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Site.sqlite"));
};

TEST_F(WindowsSignInTest, AsksForALoginSayingWhyAndGoesOnWithIt)
{
    TDbConnection conn(TDbParams::FromLines(ServerLines()));
    LoginScript script;
    script.typeUser = QStringLiteral("geo");
    script.typePassword = QStringLiteral("s3cret");
    {
        // Installed only around Open, which has to ask for the login itself.
        const ScopedDialogRunner runner = Script(script);
        conn.Open();
    }
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(script.seenReason, TDbConnection::WindowsSignInReason(QStringLiteral("Srv")));
    EXPECT_TRUE(script.seenReason.contains(QStringLiteral("Windows sign-in"))) << script.seenReason.toStdString();
    EXPECT_EQ(conn.Params().Value(QStringLiteral("User_Name")), QStringLiteral("geo"));
    // The Windows sign-in setting is dropped once a user name is known, so the connection string
    // carries the login instead.
    EXPECT_FALSE(conn.Params().Has(QStringLiteral("OSAuthent")));
    EXPECT_TRUE(conn.OdbcConnectionString().contains(QStringLiteral("UID=geo;")));
    // The masked lines must not give away the password the user typed.
    EXPECT_FALSE(conn.Params().MaskedLines().join(u'\n').contains(QStringLiteral("s3cret")));
}

TEST_F(WindowsSignInTest, CancelledLoginOpensNothing)
{
    TDbConnection conn(TDbParams::FromLines(ServerLines()));
    LoginScript script;
    script.accept = false;
    const ScopedDialogRunner runner = Script(script);
    try {
        conn.Open();
        FAIL() << "no error";
    } catch (const EDbError &e) {
        // Cancelling ends Open with an exception, so callers must be ready for it.
        EXPECT_EQ(e.Message(), QStringLiteral("Login cancelled."));
    }
    EXPECT_FALSE(conn.Connected());
    // Proves that the dialog did come up and was cancelled, rather than never being asked.
    EXPECT_FALSE(script.seenReason.isEmpty());
}

// The project's settings file as the suite writes it for such a project:
// the project tree asks for the login and lists the boreholes.
TEST_F(WindowsSignInTest, TheProjectTreeListsTheBoreholesAfterTheLogin)
{
    // A folder apart from the one with the database file, so the borehole can only be found
    // through the connection settings.
    QTemporaryDir project;
    ASSERT_TRUE(QDir(project.path()).mkpath(QStringLiteral("System")));
    QByteArray ini = "[CONNPARAMS]\n";
    // The connection lines already have the key=value form of an ini section and go in unchanged.
    for (const QString &line : ServerLines())
        ini += line.toUtf8() + '\n';
    ini += "[GENERAL]\nDATA_SOURCE_FIXED=0\n";
    ASSERT_TRUE(WriteTestFile(project.filePath(QStringLiteral("System/Site_Menus.Ini")), ini));
    LoginScript script;
    script.typeUser = QStringLiteral("geo");
    script.typePassword = QStringLiteral("s3cret");
    const ScopedDialogRunner runner = Script(script);
    // The call opens its own connection from the settings file, and the login comes up on the way.
    EXPECT_EQ(DB_BoreholeNames(project.path()), QStringList{QStringLiteral("BH-1")});
    EXPECT_EQ(script.seenReason, TDbConnection::WindowsSignInReason(QStringLiteral("Srv")));
}

// Different databases keep different passwords.
TEST(DbLoginKey, NamesEngineServerAndDatabase)
{
    const auto key = [](const char *driver, const char *server, const char *database) {
        TDbParams p;
        p.Set(QStringLiteral("DriverId"), QLatin1String(driver));
        p.Set(QStringLiteral("Server"), QLatin1String(server));
        p.Set(QStringLiteral("Database"), QLatin1String(database));
        // Set for every key, so that the last check can show the password is not part of it.
        p.Set(QStringLiteral("Password"), QStringLiteral("hidden"));
        return TDbLogin::KeyOf(p);
    };
    // Each pair differs in one part only: the database, then the server, then the driver.
    EXPECT_NE(key("MSSQL", "Srv", "Site"), key("MSSQL", "Srv", "Other"));
    EXPECT_NE(key("MSSQL", "Srv", "Site"), key("MSSQL", "Srv2", "Site"));
    EXPECT_NE(key("MSSQL", "Srv", "Site"), key("SQLite", "Srv", "Site"));
    EXPECT_FALSE(key("MSSQL", "Srv", "Site").contains(QStringLiteral("hidden")));
}

}  // namespace
