#pragma once
// Catches what the program hands to the desktop (web pages, mail, files) for
// the schemes given, so that a test sees the addresses and nothing is opened.

#include "platform/DesktopViewers.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("mailto"), QStringLiteral("file")})
        : m_schemes(std::move(schemes))
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }

private:
    QStringList m_schemes;
    // What is handed to the desktop through the program's viewer check
    // reaches the handlers above as well.
    ScopedDesktopShow m_show{[](const QString &target) {
        const QUrl address(target);
        const QUrl url =
            address.scheme().size() > 1 ? address : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
        return QDesktopServices::openUrl(url) ? TShowResult::Shown : TShowResult::NotStarted;
    }};
};
