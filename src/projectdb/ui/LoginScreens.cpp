/*
 * Builds two login windows from the same connection parameters, one filled in with user, password
 * and remember mark, the other given a Windows sign-in reason. Nothing here shows a window or
 * connects.
 */
#include "projectdb/ui/DbLoginDlg.h"
#include "projectdb/ui/ProjectDbScreens.h"

TScreenList LoginScreens(const QString &, const QString &)
{
    TDbParams params;
    params.Set(QStringLiteral("DriverId"), QStringLiteral("MSSQL"));
    params.Set(QStringLiteral("Server"), QStringLiteral("GEOSRV01"));
    params.Set(QStringLiteral("Database"), QStringLiteral("Wells"));
    auto dialog = std::make_unique<TDbLoginDlg>(TDbLogin::Describe(params));
    dialog->SetUser(QStringLiteral("surveyor"));
    dialog->SetPassword(QStringLiteral("example"));
    dialog->SetRemember(true);
    TScreenList screens;
    screens.emplace_back(QStringLiteral("DbLoginDlg"), std::move(dialog));
    // Gets no user or password, so apart from the parameters it differs from the first only by the
    // reason text.
    auto windowsSignIn = std::make_unique<TDbLoginDlg>(TDbLogin::Describe(params),
                                                       TDbConnection::WindowsSignInReason(QStringLiteral("GEOSRV01")));
    screens.emplace_back(QStringLiteral("DbLoginDlgWindowsSignIn"), std::move(windowsSignIn));
    return screens;
}
