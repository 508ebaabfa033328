#pragma once
// Helpers shared by the resource library tests: catching log lines, building
// pattern elements, and writing small files into a temporary folder.

#include "platform/AppContext.h"
#include "platform/XmlDoc.h"
#include "resources/PatGraphics.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Collects the program's log lines (Qt messages) while it lives.
class LogCapture {
public:
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::Handler); Current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        Current() = nullptr;
    }
    const QStringList &Lines() const { return m_lines; }
    bool Contains(const QString &part) const
    {
        for (const QString &line : m_lines)
            if (line.contains(part))
                return true;
        return false;
    }

private:
    static LogCapture *&Current()
    {
        static LogCapture *current = nullptr;
        return current;
    }
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (Current())
            Current()->m_lines.append(message);
    }
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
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
