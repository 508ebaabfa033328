// Names a run may not write to: the same file as an input however it is
// spelled or linked, and names with control characters.

#include "compile/OutputNames.h"

#include "compile/OutputTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <rapidcheck/gtest.h>

#include <set>
#include <vector>

#include <unistd.h>

namespace {

class OutputNames : public OutputTest {
protected:
    // Creates the file, parent folders included, with one byte in it and answers its full path.
    // The file is closed as the local QFile goes out of scope, so callers can link to it at once.
    // A failed open marks the test as failed but doesn't stop it.
    QString Make(const QString &name)
    {
        const QString path = TempPath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
};

TEST_F(OutputNames, SameFileSeesThroughSpellingsAndLinks)
{
    const QString data = Make(QStringLiteral("in/BH-1.ldat8"));
    const QString other = Make(QStringLiteral("in/BH-2.ldat8"));
    QFile::link(data, TempPath(QStringLiteral("link.ldat8")));
    // A hard link has no target to resolve: both paths are equally real names of one file, so
    // comparing resolved paths can't match them and the file's identity on disk has to.
    ASSERT_EQ(::link(QFile::encodeName(data).constData(),
                     QFile::encodeName(TempPath(QStringLiteral("hard.ldat8"))).constData()),
              0);
    // Here the link is a folder in the middle of the path, while the last component is an ordinary
    // file.
    QFile::link(TempPath(QStringLiteral("in")), TempPath(QStringLiteral("folder-link")));
    // The row that differs only in the case of its suffix expects a file system that tells case
    // apart. An empty output name matches no file.
    const struct {
        QString output;
        bool same;
    } cases[] = {
        {data, true},
        {TempPath(QStringLiteral("in/../in/./BH-1.ldat8")), true},
        {TempPath(QStringLiteral("link.ldat8")), true},
        {TempPath(QStringLiteral("hard.ldat8")), true},
        {TempPath(QStringLiteral("folder-link/BH-1.ldat8")), true},
        {other, false},
        {TempPath(QStringLiteral("in/BH-1.pdf")), false},
        {TempPath(QStringLiteral("in/BH-1.LDAT8")), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SameFile(c.output, data), c.same) << c.output.toStdString();
    // Neither exists: the resolved names decide.
    EXPECT_TRUE(SameFile(TempPath(QStringLiteral("folder-link/new.pdf")), TempPath(QStringLiteral("in/new.pdf"))));
    EXPECT_FALSE(SameFile(TempPath(QStringLiteral("in/new.pdf")), TempPath(QStringLiteral("in/new2.pdf"))));
}

TEST_F(OutputNames, ControlCharactersAreRefusedAndShown)
{
    // Each control character is shown as \x and two lowercase hex digits, so a line feed (10)
    // becomes \x0a. Letters beyond ASCII, such as Ä, stay as they are.
    const struct {
        QString name;
        bool control;
        const char *shown;
    } cases[] = {
        {QStringLiteral("/out/log.pdf"), false, "/out/log.pdf"},
        {QStringLiteral("/out/Bohrloch Äß.pdf"), false, "/out/Bohrloch Äß.pdf"},
        {QStringLiteral("/out/a") + QChar(0) + QStringLiteral("b.pdf"), true, "/out/a\\x00b.pdf"},
        {QStringLiteral("/out/a\nb.pdf"), true, "/out/a\\x0ab.pdf"},
        {QStringLiteral("/out/a\x1b[2Jb.pdf"), true, "/out/a\\x1b[2Jb.pdf"},
        {QStringLiteral("/out/a\x7f.pdf"), true, "/out/a\\x7f.pdf"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HasControlCharacter(c.name), c.control) << c.shown;
        EXPECT_EQ(PrintableName(c.name), QString::fromUtf8(c.shown));
        // With no inputs given, only a control character can cause a refusal.
        EXPECT_EQ(OutputRefusal(c.name, {}).isEmpty(), !c.control) << c.shown;
    }
    const QString data = Make(QStringLiteral("BH-1.ldat8"));
    // The matching input stands second, so the check has to look past the first.
    EXPECT_EQ(OutputRefusal(data, {TempPath(QStringLiteral("x.LDFX8")), data}),
              QStringLiteral("The output [%1] is the input [%1] of the run").arg(data));
}

// The files of a run in the order it writes them, each spelled one of
// several ways: every file that is an earlier one, however spelled, is
// refused once, and one that is an input is refused as such.
RC_GTEST_PROP(OutputNamesPlan, EveryFileMeetingAnEarlierOneOrAnInputIsRefusedOnce, ())
{
    const QTemporaryDir dir;
    RC_PRE(dir.isValid());
    // The third spelling goes through "sub/..", which the file system resolves only if "sub"
    // exists. The f0 to f3 files are never created, so their names must decide.
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    const QString input = dir.filePath(QStringLiteral("f0"));
    // The upper bounds are exclusive: files 0 to 3, spellings 0 to 2. An empty plan is possible
    // and expects no refusals.
    const auto files = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(rc::gen::inRange(0, 4), rc::gen::inRange(0, 3)));
    QStringList outputs;
    int expected = 0;
    std::set<int> earlier;
    for (const auto &[file, spelling] : files) {
        const QString name = QStringLiteral("f%1").arg(file);
        const QString spelled[] = {dir.filePath(name), dir.path() + QStringLiteral("/./") + name,
                                   dir.path() + QStringLiteral("/sub/../") + name};
        outputs << spelled[spelling];
        // File 0 is the input, so each mention counts and it never enters the set. Files 1, 0, 1,
        // 0 give 3: both zeros and the second 1.
        if (file == 0 || !earlier.insert(file).second)
            ++expected;
    }
    const QStringList refusals = PlannedOutputRefusals(outputs, {input});
    RC_ASSERT(refusals.size() == expected);
    for (const QString &refusal : refusals)
        RC_ASSERT(refusal.contains(QStringLiteral("of the run")));
}

}  // namespace
