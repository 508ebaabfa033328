// The program's sources hold nothing that only the tests need: test doubles
// (scripted services, recording canvases, fakes, stubs, mocks) and test
// fixtures live in tests/support, sample data and its generators in tools/.
// A double left in src/ would be linked into the program and could be picked
// up by product code unnoticed, so this scan finds them by the names of their
// files and of the classes they declare.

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

namespace {

// The words a test double's name starts with.
const QString kDoubleWords = QStringLiteral("Fake|Stub|Mock|Dummy|Scripted|Recording");

// A file named like a double or a fixture of the tests.
bool IsDoubleFileName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^(%1)[A-Z_]|Fixture|TestSupport").arg(kDoubleWords));
    return name.match(fileName).hasMatch();
}

// A class or struct named like a double: its name, or starting with the
// program's T, its name begins with one of the words.
QStringList DoubleClassesIn(const QString &text)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(\b(?:class|struct)\s+(T?(?:%1)[A-Z_]\w*)\s*(?:final\b|[:{]))").arg(kDoubleWords));
    QStringList names;
    for (auto it = declaration.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// Every file of src/ that is or declares a test double; sorted.
QStringList TestDoublesInSources(const QString &sourceRoot)
{
    const QDir root(sourceRoot);
    QStringList found;
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        if (IsDoubleFileName(QFileInfo(path).fileName()))
            found << relative + QStringLiteral(": named like a test double");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &name : DoubleClassesIn(QString::fromUtf8(file.readAll())))
            found << relative + QStringLiteral(": declares ") + name;
    }
    found.sort();
    return found;
}

}  // namespace

TEST(TestDoublesRule, FindsDoublesByFileAndClassName)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const struct {
        const char *path;
        const char *text;
    } files[] = {
        {"src/platform/ScriptedUiServices.h", "class ScriptedUiServices : public UiServices {};\n"},
        {"src/platform/Canvas.cpp", "struct RecordingCanvas final : Canvas {};\n"},
        {"src/shell/Pages.h", "class TFakeEditor : public TPage {\n};\nclass TStubbornLoader;\n"},
        {"src/projectdb/FolderFixture.h", "#pragma once\n"},
        // Names that only look alike: a product dialog, a resampling tool,
        // a class declared ahead and a word inside a name.
        {"src/editor/ui/LogCalForm.h", "class TGetStubForm : public QDialog {};\nclass TMockup;\n"},
        {"src/editor/Resample.h", "class TResampler {};\n// a fake answer is never given\n"},
        {"src/design/ldSampleTools.h", "struct TSampleRecording {};\n"},
    };
    for (const auto &f : files)
        ASSERT_TRUE(WriteTestFile(tree.filePath(QString::fromLatin1(f.path)), QByteArray(f.text)));

    const QStringList expected = {
        QStringLiteral("src/platform/Canvas.cpp: declares RecordingCanvas"),
        QStringLiteral("src/platform/ScriptedUiServices.h: declares ScriptedUiServices"),
        QStringLiteral("src/platform/ScriptedUiServices.h: named like a test double"),
        QStringLiteral("src/projectdb/FolderFixture.h: named like a test double"),
        QStringLiteral("src/shell/Pages.h: declares TFakeEditor"),
    };
    EXPECT_EQ(TestDoublesInSources(tree.path()), expected);
}

TEST(TestDoublesRule, TheSourcesHoldNone)
{
    const QStringList found = TestDoublesInSources(TestPaths::SourceDir());
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
