#pragma once
// The login a project database asks for when its project settings set a login
// prompt, or when they ask for Windows sign-in to a SQL Server, which this
// system does not have (the dialog then says so): user name and password, and
// "Remember password", which keeps the password in the user's keyring (never
// in a settings or project file).

#include "platform/db/DbConnection.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSecretStore;

class TDbLoginDlg : public QDialog {
    Q_OBJECT
public:
    // database: what the user logs in to ("Server Srv, database Site");
    // reason: why the login is asked for, shown above the fields when given.
    explicit TDbLoginDlg(const QString &database, const QString &reason = QString(), QWidget *parent = nullptr);

    QString User() const;
    void SetUser(const QString &user);
    QString Password() const;
    void SetPassword(const QString &password);
    bool Remember() const;
    void SetRemember(bool remember);

private:
    void UpdateOk();

    QLabel *m_database = nullptr;
    QLabel *m_reason = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_remember = nullptr;
    QPushButton *m_ok = nullptr;
};

// Asks for the login of a connection, prefilled from the keyring, and keeps
// or forgets the password there as the user chose.
class TDbLogin {
public:
    explicit TDbLogin(std::unique_ptr<TSecretStore> store);
    ~TDbLogin();
    TDbLogin(const TDbLogin &) = delete;
    TDbLogin &operator=(const TDbLogin &) = delete;

    // True with user and password when the user logs in; false when cancelled.
    // reason: why the login is asked for, when the connection did not ask for one.
    bool Ask(const TDbParams &params, QString &user, QString &password, const QString &reason = QString());

    // The keyring key of a connection: its engine, server and database (no secret).
    static QString KeyOf(const TDbParams &params);
    // "Server Srv, database Site" or the database file.
    static QString Describe(const TDbParams &params);

private:
    std::unique_ptr<TSecretStore> m_store;
};

// Makes every connection that needs a login ask through TDbLogin over the
// user's keyring. Called once at start-up of the windowed program.
void RegisterDbLoginDialog();
