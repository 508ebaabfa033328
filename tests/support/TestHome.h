#pragma once
// A settings object of a test's own, in a temporary home folder, installed in
// a fresh application context; everything is reset again when it goes.

#include "platform/AppContext.h"
#include "shell/QdDna.h"

#include <QString>
#include <QTemporaryDir>

#include <ostream>

class TestHome {
public:
    TestHome()
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", m_home.path().toUtf8());
        TDNAStartup startup;
        startup.ExecutablePath = m_home.path() + QStringLiteral("/bin/quendal");
        startup.ScreenSize = QSize(800, 600);
        AppContext::instance().install(std::make_unique<TDNA>(startup));
    }
    ~TestHome()
    {
        AppContext::instance().reset();
        if (m_savedHome.isNull())
            qunsetenv("QUENDAL_HOME");
        else
            qputenv("QUENDAL_HOME", m_savedHome);
    }
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString path() const { return m_home.path(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

private:
    QByteArray m_savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir m_home;
};

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
