// The folders of src/ stand on floors, and a file includes only headers of its
// own folder or of folders on lower floors: platform is the ground, the main
// window the top (the executable in app/ stands above it and may include
// anything). A subsystem's ui/ folder stands on its subsystem's floor.
//
// Folders on one floor are peers that never include each other. A lower
// folder that needs an upper one's work asks through a small interface of its
// own that the upper folder installs (as the pages reach the main window
// through TPageHost), never by including it.

#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

// A floor: the folders standing on it.
using Floor = QStringList;

// From the ground up.
const std::vector<Floor> &SourceFloors()
{
    static const std::vector<Floor> floors = {
        {"platform"}, {"shell"},    {"resources"}, {"design"},    {"data"},    {"log"},        {"designer"},
        {"editor"},   {"exchange"}, {"ags"},       {"projectdb"}, {"compile"}, {"mainwindow"},
    };
    return floors;
}

struct Layering {
    const std::vector<Floor> &floors;

    std::optional<int> FloorOf(const QString &folder) const
    {
        for (size_t f = 0; f < floors.size(); ++f)
            if (floors[f].contains(folder))
                return int(f);
        return std::nullopt;
    }

    // Why a file of folder `from` may not include `header`; empty when it may.
    QString Breach(const QString &from, const QString &header) const
    {
        const int slash = header.indexOf(u'/');
        if (slash < 0)
            return QString();  // beside the file (a generated moc file)
        const QString to = header.left(slash);
        if (to == from)
            return QString();
        const std::optional<int> fromFloor = FloorOf(from);
        const std::optional<int> toFloor = FloorOf(to);
        if (!toFloor)
            return QStringLiteral("outside the folders of src");
        if (*toFloor > *fromFloor)
            return QStringLiteral("reaches up from ") + from + QStringLiteral(" to ") + to;
        if (*toFloor == *fromFloor)
            return QStringLiteral("peers ") + from + QStringLiteral(" and ") + to;
        return QString();
    }
};

void ScanIncludes(const QString &path, const QString &relative, const QString &folder, const Layering &layering,
                  QStringList &violations)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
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
        const QString header = match.captured(1);
        const QString breach = layering.Breach(folder, header);
        if (breach.isEmpty())
            continue;
        violations << relative + u':' + QString::number(lineNumber) + QStringLiteral(": \"") + header +
                          QStringLiteral("\" ") + breach;
    }
}

// Every include that breaks the floors and every folder of src/ without a
// floor; sorted.
QStringList LayerViolations(const QString &sourceRoot, const Layering &layering)
{
    const QDir src(QDir(sourceRoot).filePath(QStringLiteral("src")));
    QStringList violations;
    for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!layering.FloorOf(folder)) {
            violations << QStringLiteral("src/") + folder + QStringLiteral(": no floor");
            continue;
        }
        QDirIterator it(src.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QStringLiteral("src/") + src.relativeFilePath(path);
            ScanIncludes(path, relative, folder, layering, violations);
        }
    }
    violations.sort();
    return violations;
}

}  // namespace

TEST(LayerIncludeRule, WhatAFolderMayInclude)
{
    const Layering layering{SourceFloors()};
    struct Case {
        const char *from;
        const char *header;
        bool allowed;
    };
    const Case cases[] = {
        {"shell", "platform/Compat.h", true},
        {"shell", "shell/ui/DocumentWindow.h", true},
        {"shell", "design/ldTypes.h", false},
        {"platform", "shell/QdDna.h", false},
        {"log", "design/ldTypes.h", true},
        {"design", "log/QDTypes.h", false},
        {"data", "log/LVHeader.h", false},
        {"log", "data/DataDefs.h", true},
        {"editor", "exchange/ui/FImportDlg.h", false},
        {"editor", "compile/DataCompile.h", false},
        {"editor", "projectdb/DbDataLoader.h", false},
        {"exchange", "editor/DataEditorDoc.h", true},
        {"ags", "exchange/ImportReaders.h", true},
        {"exchange", "ags/AgsDm.h", false},
        {"projectdb", "ags/AgsDm.h", true},
        {"ags", "projectdb/Db_Dataf.h", false},
        {"compile", "projectdb/DbDataLoader.h", true},
        {"resources", "projectdb/Db_Dataf.h", false},
        {"designer", "compile/ui/LogView.h", false},
        {"compile", "designer/ui/PageSetupDlg.h", true},
        {"editor", "mainwindow/ui/Qd8MainFrm.h", false},
        {"mainwindow", "editor/ui/DataEditor.h", true},
        {"ags", "../tools/Sample.h", false},
        {"platform", "ApplicationBusService.moc", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layering.Breach(QString::fromLatin1(c.from), QString::fromLatin1(c.header)).isEmpty(), c.allowed)
            << c.from << " -> " << c.header;
}

TEST(LayerIncludeRule, FindsIncludesThatBreakTheFloors)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(WriteTestFile(tree.filePath("src/base/Ground.h"), "#pragma once\n"));
    ASSERT_TRUE(
        WriteTestFile(tree.filePath("src/base/Ground.cpp"), "#include \"base/Ground.h\"\n#include \"Ground.moc\"\n"));
    ASSERT_TRUE(WriteTestFile(tree.filePath("src/left/Left.h"), "#pragma once\n#include \"base/Ground.h\"\n"));
    ASSERT_TRUE(WriteTestFile(tree.filePath("src/left/ui/View.cpp"),
                              "#include \"left/Left.h\"\n  #  include \"right/Right.h\"\n"));
    ASSERT_TRUE(WriteTestFile(tree.filePath("src/right/Right.h"),
                              "#pragma once\n#include \"top/Top.h\"\n#include \"../tools/Tool.h\"\n"));
    ASSERT_TRUE(
        WriteTestFile(tree.filePath("src/top/Top.cpp"), "#include \"left/Left.h\"\n#include \"right/Right.h\"\n"));
    ASSERT_TRUE(WriteTestFile(tree.filePath("src/top/Below.cpp"), "#include \"base/Ground.h\"\n"));
    ASSERT_TRUE(WriteTestFile(tree.filePath("src/stray/Stray.cpp"), "#include \"top/Top.h\"\n"));
    const std::vector<Floor> floors = {{"base"}, {"left", "right"}, {"top"}};

    const QStringList expected = {
        QStringLiteral("src/left/ui/View.cpp:2: \"right/Right.h\" peers left and right"),
        QStringLiteral("src/right/Right.h:2: \"top/Top.h\" reaches up from right to top"),
        QStringLiteral("src/right/Right.h:3: \"../tools/Tool.h\" outside the folders of src"),
        QStringLiteral("src/stray: no floor"),
    };
    EXPECT_EQ(LayerViolations(tree.path(), Layering{floors}), expected);
}

TEST(LayerIncludeRule, TheSourcesKeepIt)
{
    const QStringList violations = LayerViolations(TestPaths::SourceDir(), Layering{SourceFloors()});
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}
