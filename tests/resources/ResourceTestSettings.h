#pragma once
// A settings object of a test's own, in a temporary home folder, installed in
// a fresh application context (and everything reset again at the end).

#include "platform/AppContext.h"
#include "shell/QdDna.h"

#include <QTemporaryDir>

class ResourceTestSettings {
public:
    ResourceTestSettings()
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", m_home.path().toUtf8());
        TDNAStartup startup;
        startup.ExecutablePath = m_home.path() + QStringLiteral("/bin/quendal");
        startup.ScreenSize = QSize(800, 600);
        AppContext::instance().install(std::make_unique<TDNA>(startup));
    }
    ~ResourceTestSettings()
    {
        AppContext::instance().reset();
        if (m_savedHome.isNull())
            qunsetenv("QUENDAL_HOME");
        else
            qputenv("QUENDAL_HOME", m_savedHome);
    }
    ResourceTestSettings(const ResourceTestSettings &) = delete;
    ResourceTestSettings &operator=(const ResourceTestSettings &) = delete;

private:
    QByteArray m_savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir m_home;
};
