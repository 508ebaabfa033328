#pragma once
// The temporary home folder of one benchmark run. main() owns it, before any
// benchmark object exists: QUENDAL_HOME points at it while it lives, and when
// main returns it is removed with everything the run wrote into it, even when
// objects built once for all benchmarks are never freed.

#include "platform/AppContext.h"

#include <QByteArray>
#include <QString>
#include <QDir>
#include <QTemporaryDir>

class BenchHome {
public:
    BenchHome()
    {
        m_folder.setAutoRemove(true);
        qputenv("QUENDAL_HOME", m_folder.path().toUtf8());
    }
    ~BenchHome()
    {
        // The program's services write their settings and logs when they go:
        // they go first, so nothing lands in the folder after it is removed.
        AppContext::instance().reset();
        m_folder.remove();
        qunsetenv("QUENDAL_HOME");
    }
    BenchHome(const BenchHome &) = delete;
    BenchHome &operator=(const BenchHome &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/quendal-bench-XXXXXX")};
};
