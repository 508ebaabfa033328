#pragma once
// A desktop of the test's own: the XDG folders point into a temporary folder
// for as long as it lives, so the programs the desktop offers are only the
// ones the test installs (a desktop entry naming MIME types and a program
// that exists). Nothing is ever started.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <utility>

class FakeDesktop {
public:
    FakeDesktop()
    {
        for (size_t i = 0; i < m_saved.size(); ++i) {
            m_saved[i].second = qgetenv(m_saved[i].first);
            m_wasSet[i] = qEnvironmentVariableIsSet(m_saved[i].first);
        }
        // The MIME database stays the system's: the types of files are known
        // as on this machine, only the programs are the test's.
        const QString mime = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                    QStandardPaths::LocateDirectory);
        QDir().mkpath(m_dir.filePath(QStringLiteral("system")));
        if (!mime.isEmpty())
            QFile::link(mime, m_dir.filePath(QStringLiteral("system/mime")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("system"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("etc"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("data/applications")));
    }
    ~FakeDesktop()
    {
        for (size_t i = 0; i < m_saved.size(); ++i) {
            if (m_wasSet[i])
                qputenv(m_saved[i].first, m_saved[i].second);
            else
                qunsetenv(m_saved[i].first);
        }
    }
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    // A program (its desktop entry under id) that shows the MIME types;
    // program is what its Exec line starts.
    void InstallViewer(const QString &id, const QStringList &mimeTypes,
                       const QString &program = QStringLiteral("/bin/sh"))
    {
        QFile entry(m_dir.filePath(QStringLiteral("data/applications/") + id));
        if (!entry.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        entry.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + QFile::encodeName(program) +
                    " %f\nMimeType=" + mimeTypes.join(u';').toUtf8() + ";\n");
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::array<std::pair<const char *, QByteArray>, 4> m_saved{
        {{"XDG_DATA_HOME", {}}, {"XDG_DATA_DIRS", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_CONFIG_DIRS", {}}}};
    std::array<bool, 4> m_wasSet{};
};
