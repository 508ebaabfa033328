#pragma once
// Helpers shared by the resource library tests: reading what the program
// logs, and writing small files into a temporary folder.

#include "platform/AppContext.h"
#include "platform/Encoding.h"
#include "shell/ZardozFrm.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Points the program's log (the status window's log file) at a file of its
// own, so a test can read what was logged.
class LogCapture {
public:
    LogCapture() { CreateZardoz(QString(), m_dir.filePath(QStringLiteral("log.txt"))); }
    QString Text() const
    {
        QFile file(m_dir.filePath(QStringLiteral("log.txt")));
        return file.open(QIODevice::ReadOnly) ? DecodeText(file.readAll()).text : QString();
    }
    bool Contains(const QString &part) const { return Text().contains(part); }

private:
    QTemporaryDir m_dir;
};

// Writes bytes to a file of the folder and answers its path.
inline QString WriteTestFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test of these suites starts from a fresh application context (the
// program-wide pattern library, the smoothing buffer, the screen resolution).
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { AppContext::instance().reset(); }
    void TearDown() override { AppContext::instance().reset(); }
};
