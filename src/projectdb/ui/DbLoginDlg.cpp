/*
 * Asks for a database user name and password and keeps them in a secret store between runs.
 * TDbLogin::Ask fills the dialog from the store or the connection parameters, runs it, and after
 * OK hands the login back and updates the store. RegisterDbLoginDialog installs this as the login
 * handler of TDbConnection.
 */
#include "projectdb/ui/DbLoginDlg.h"

#include "resources/ui/DialogRunner.h"
#include "shell/ProxyPassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Appended to the connection's key for the user name; the key without it holds the password.
const QString kUserSuffix = QStringLiteral("/User");

}  // namespace

TDbLoginDlg::TDbLoginDlg(const QString &database, const QString &reason, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DbLoginDlg"));
    setWindowTitle(QStringLiteral("Database Login"));
    auto *layout = new QVBoxLayout(this);
    m_database = new QLabel(database, this);
    m_database->setObjectName(QStringLiteral("Database"));
    m_database->setWordWrap(true);
    layout->addWidget(m_database);
    m_reason = new QLabel(reason, this);
    m_reason->setObjectName(QStringLiteral("Reason"));
    m_reason->setWordWrap(true);
    // An empty reason would otherwise leave a blank row above the fields.
    m_reason->setVisible(!reason.isEmpty());
    layout->addWidget(m_reason);

    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("User"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&User name:"), m_user);
    form->addRow(QStringLiteral("&Password:"), m_password);
    layout->addLayout(form);

    m_remember = new QCheckBox(QStringLiteral("&Remember password"), this);
    m_remember->setObjectName(QStringLiteral("Remember"));
    layout->addWidget(m_remember);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_user, &QLineEdit::textChanged, this, &TDbLoginDlg::UpdateOk);
    // No textChanged has fired yet, so this first call is what disables OK while the user name is
    // empty. It needs m_ok to be set already.
    UpdateOk();
    setMinimumWidth(340);
}

QString TDbLoginDlg::User() const
{
    // Blanks around the name are dropped, so a name of blanks alone counts as empty and keeps OK
    // disabled. The password is returned untrimmed, since blanks can belong to it.
    return m_user->text().trimmed();
}

void TDbLoginDlg::SetUser(const QString &user)
{
    m_user->setText(user);
    // With the name already known, typing starts in the password field.
    if (!user.isEmpty())
        m_password->setFocus();
}

QString TDbLoginDlg::Password() const
{
    return m_password->text();
}
void TDbLoginDlg::SetPassword(const QString &password)
{
    m_password->setText(password);
}
bool TDbLoginDlg::Remember() const
{
    return m_remember->isChecked();
}
void TDbLoginDlg::SetRemember(bool remember)
{
    m_remember->setChecked(remember);
}

// A login needs a user name; the password may be empty.
void TDbLoginDlg::UpdateOk()
{
    m_ok->setEnabled(!User().isEmpty());
}

// ---------------------------------------------------------------------------
TDbLogin::TDbLogin(std::unique_ptr<TSecretStore> store) : m_store(std::move(store))
{
}

// Defined here because the header only declares TSecretStore, and unique_ptr needs the complete
// type to delete it.
TDbLogin::~TDbLogin() = default;

QString TDbLogin::KeyOf(const TDbParams &params)
{
    // Driver X, server Srv and database Site give "database:X|Srv|Site"; an empty server gives
    // "database:X||Site". The user name is not part of the key, so one login is kept per database.
    // A changed format would no longer find logins stored earlier.
    return QStringLiteral("database:") + params.Value(QStringLiteral("DriverId")) + u'|' +
           params.Value(QStringLiteral("Server")) + u'|' + params.Value(QStringLiteral("Database"));
}

QString TDbLogin::Describe(const TDbParams &params)
{
    const QString server = params.Value(QStringLiteral("Server"));
    const QString database = params.Value(QStringLiteral("Database"));
    // Without a server the text is "Log in to the project database Site."; with one, " on the
    // server Srv" comes before the full stop.
    if (server.isEmpty())
        return QStringLiteral("Log in to the project database ") + database + u'.';
    return QStringLiteral("Log in to the project database ") + database + QStringLiteral(" on the server ") + server +
           u'.';
}

bool TDbLogin::Ask(const TDbParams &params, QString &user, QString &password, const QString &reason)
{
    const QString key = KeyOf(params);
    TDbLoginDlg dialog(Describe(params), reason, QApplication::activeWindow());
    const TSecretStore::ReadResult storedUser = m_store->Read(key + kUserSuffix);
    const TSecretStore::ReadResult storedPassword = m_store->Read(key);
    const QString givenUser = params.Value(QStringLiteral("User_Name"));
    // A stored name wins over the one in the connection parameters; any outcome other than Found
    // falls back to the latter.
    dialog.SetUser(storedUser.outcome == TSecretStore::Outcome::Found ? storedUser.value : givenUser);
    if (storedPassword.outcome == TSecretStore::Outcome::Found) {
        dialog.SetPassword(storedPassword.value);
        // The box starts ticked only when a password was found, so pressing OK without touching it
        // keeps the present state of the store.
        dialog.SetRemember(true);
    }
    // Cancel leaves user, password and the store untouched.
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    user = dialog.User();
    password = dialog.Password();
    if (dialog.Remember()) {
        m_store->Write(key + kUserSuffix, user);
        m_store->Write(key, password);
    } else if (storedPassword.outcome == TSecretStore::Outcome::Found) {
        // Only the password is removed. A stored user name stays and fills the field next time.
        m_store->Remove(key);
    }
    return true;
}

void RegisterDbLoginDialog()
{
    auto login =
        std::make_shared<TDbLogin>(std::make_unique<TKeychainSecretStore>(QStringLiteral("Quendal Project Database")));
    // TDbLogin cannot be copied, so the handler holds it by shared_ptr: copies of the handler
    // share one store and keep it alive. The handler receives the reason before user and password,
    // while Ask takes it last.
    TDbConnection::SetLoginHandler([login](const TDbParams &params, const QString &reason, QString &user,
                                           QString &password) { return login->Ask(params, user, password, reason); });
}
