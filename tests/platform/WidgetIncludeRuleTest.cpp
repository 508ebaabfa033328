// Only the window layer may include Qt Widgets headers: everything under
// src/*/ui/, the executable, the tools, the tests and the benchmarks of windows. The headless core links
// Widgets anyway (print support brings it), so the linker cannot keep the rule;
// this scan does.

#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Folders (relative to the source root) whose files may include Widgets.
bool MayIncludeWidgets(const QString &relativePath)
{
    static const QRegularExpression allowed(QStringLiteral("^(src/[^/]+/ui|app|tools|tests|bench)/"));
    return allowed.match(relativePath).hasMatch();
}

// Appends "relative/path:line: <Header>" for every Widgets header the file
// includes. A header counts as Widgets when it names the Widgets module or a
// file of that name is one of the module's headers.
void ScanIncludes(const QString &path, const QString &relative, const QString &widgetsIncludeDir,
                  QStringList &violations)
{
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*<(?:(Qt[A-Za-z]+)/)?(Q[A-Za-z0-9_]+)>)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        ++lineNumber;
        const QRegularExpressionMatch match = include.match(line);
        if (!match.hasMatch())
            continue;
        const QString module = match.captured(1);
        const QString header = match.captured(2);
        const bool widgets = module == QLatin1String("QtWidgets") ||
                             (module.isEmpty() && QFileInfo::exists(widgetsIncludeDir + u'/' + header));
        if (widgets)
            violations << relative + u':' + QString::number(lineNumber) + QStringLiteral(": <") + header + u'>';
    }
}

// Every Widgets include outside the window layer, sorted.
QStringList WidgetIncludeViolations(const QString &sourceRoot, const QString &widgetsIncludeDir)
{
    const QDir root(sourceRoot);
    QStringList violations;
    // The source folders only: build and output folders hold generated code.
    for (const char *folder : {"src", "bench", "fuzz", "app", "tools", "tests"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            if (!MayIncludeWidgets(relative))
                ScanIncludes(path, relative, widgetsIncludeDir, violations);
        }
    }
    violations.sort();
    return violations;
}

void WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST(WidgetIncludeRule, FolderTable)
{
    struct Case {
        const char *path;
        bool allowed;
    };
    const Case cases[] = {
        {"src/shell/ui/MainWindow.cpp", true}, {"src/platform/ui/QtUiServices.h", true}, {"app/main.cpp", true},
        {"tools/Screens.cpp", true},           {"tests/shell/SomeTest.cpp", true},       {"src/shell/QdDna.cpp", false},
        {"src/shell/ui.cpp", false},           {"src/shell/sub/ui/Deep.cpp", false},     {"src/ui/Top.cpp", false},
        {"bench/LogViewBench.cpp", true},      {"fuzz/ReaderFuzzer.cpp", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MayIncludeWidgets(QString::fromLatin1(c.path)), c.allowed) << c.path;
}

TEST(WidgetIncludeRule, FindsWidgetsHeadersOutsideTheWindowLayer)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    WriteFile(tree.filePath("src/data/Model.cpp"), "#include <QString>\n#include <QWidget>\n");
    WriteFile(tree.filePath("src/data/Prefixed.h"), "#pragma once\n  #  include <QtWidgets/QDialog>\n");
    WriteFile(tree.filePath("src/data/ui/View.cpp"), "#include <QWidget>\n");
    WriteFile(tree.filePath("src/data/Gui.cpp"), "#include <QImage>\n#include <QtGui/QPainter>\n");
    WriteFile(tree.filePath("fuzz/Reader.cpp"), "#include <QApplication>\n");
    WriteFile(tree.filePath("app/main.cpp"), "#include <QApplication>\n");

    const QStringList expected = {
        QStringLiteral("fuzz/Reader.cpp:1: <QApplication>"),
        QStringLiteral("src/data/Model.cpp:2: <QWidget>"),
        QStringLiteral("src/data/Prefixed.h:2: <QDialog>"),
    };
    EXPECT_EQ(WidgetIncludeViolations(tree.path(), TestPaths::QtWidgetsIncludeDir()), expected);
}

TEST(WidgetIncludeRule, TheSourcesKeepIt)
{
    ASSERT_TRUE(QFileInfo::exists(TestPaths::QtWidgetsIncludeDir() + QStringLiteral("/QWidget")));
    const QStringList violations = WidgetIncludeViolations(TestPaths::SourceDir(), TestPaths::QtWidgetsIncludeDir());
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}
