// Every file the program writes goes through the checked writer of
// platform/Paths (AtomicFileWriter, AtomicPathWriter, SaveFileAtomic): it
// refuses what must not be replaced, never follows a link at the name, and
// reports a full disk instead of leaving a cut file. A writer of its own
// anywhere else loses those rules unnoticed, so this scan finds them: a
// QSaveFile, a file opened for writing, and a system or library call that
// writes a file by its name.

#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The only files that may write by other means, each for its reason.
struct Allowed {
    const char *pathPattern;  // relative to the source root
    // For the reader of the table only; the scan does not use it.
    const char *reason;
};
// A match excuses the whole file, whatever kinds of writing it holds, so an entry should name as
// few files as possible. The patterns are anchored at both ends because matching otherwise
// succeeds anywhere in the path.
const Allowed kAllowed[] = {
    {R"(^src/platform/Paths\.cpp$)", "the checked writer itself"},
    {R"(^src/platform/XlsxWriter\.cpp$|^src/compile/LogPrint\.cpp$)",
     "the library writes by name the temporary file of an AtomicPathWriter"},
    {R"(^src/shell/ErrorUnit\.cpp$)", "the error log, appended entry by entry"},
    {R"(^src/shell/ZardozFrm\.cpp$)", "the status log, appended entry by entry"},
    {R"(^src/platform/CrashHandler\.cpp$)", "the crash report, written in a signal handler with raw calls only"},
    {R"(^src/shell/HXFiles_OS\.cpp$)", "reserves an empty temporary name in the private folder, writes no data"},
    {R"(^src/platform/CheckPrevious\.cpp$)",
     "the single-instance record, 16 bytes updated in place under a lock by every start"},
    {R"(^src/compile/CmdLineBatch\.cpp$)", "probes that a folder takes new files with an empty file removed at once"},
    {R"(^src/[^/]+/ui/[^/]*Screens\.cpp$)", "sample files of the screenshot tool in its own scratch folder"},
};

bool IsAllowed(const QString &relativePath)
{
    for (const Allowed &allowed : kAllowed)
        if (QRegularExpression(QString::fromLatin1(allowed.pathPattern)).match(relativePath).hasMatch())
            return true;
    return false;
}

// The kinds of writing found by the text of a line. In a pattern "%1" stands
// for the names the file declares as QFile, "%2" as QBuffer, "%3" as QImage
// and the like.
struct WriterKind {
    const char *name;
    const char *pattern;
};
// The scan pairs this table with its compiled patterns by index. Opening a QBuffer writes to
// memory only, so names declared as QBuffer are excluded from the second kind. Calls such as copy
// and save are common to many types and count only on names declared with a type that writes
// files.
const WriterKind kWriterKinds[] = {
    {"QSaveFile", R"(\bQSaveFile\b)"},
    {"file opened for writing", R"(\b(?!%2\b)\w+(\.|->)open\s*\(.*\b(WriteOnly|ReadWrite|Append|NewOnly)\b)"},
    {"system call creating or writing a file",
     R"(::open\s*\(.*\bO_(WRONLY|RDWR|CREAT)\b|\bcreat\s*\(|\bmk(o)?stemps?\s*\()"},
    {"C or C++ file stream", R"(\bfopen\s*\(|\bstd::(o)?fstream\b)"},
    {"copy by name", R"(\bQFile::copy\s*\(|\b(%1)\.copy\s*\()"},
    {"zip archive written by name", R"(\bzip_open\s*\((?!.*ZIP_RDONLY))"},
    {"workbook written by name", R"(\bworkbook_new(_opt)?\s*\()"},
    {"picture written by name", R"(\bFreeImage_Save(U)?\s*\(|\bQImageWriter\b|\b(%3)\.save\s*\()"},
    {"PDF or print written by name", R"(\bQPdfWriter\b|\bsetOutputFileName\s*\()"},
};

// Names the file declares with one of the types, joined as alternatives.
QString DeclaredNames(const QString &text, const char *types)
{
    // The name must be followed by ";", "(", "{" or "=", as in a declaration: "QFile out(name);"
    // yields "out".
    const QRegularExpression declaration(
        QStringLiteral(R"(\b(?:%1)\s*[&*]?\s+(\w+)\s*[;({=])").arg(QLatin1String(types)));
    QStringList names;
    for (auto it = declaration.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    names.removeDuplicates();
    // "(?!)" is a pattern that never matches, which suits both uses. In "(%1)\.copy" it finds
    // nothing, and inside the negative lookahead for "%2" it excludes nothing. An empty string
    // would do the opposite: the copy pattern would accept any object, and the lookahead would
    // reject every open call.
    return names.isEmpty() ? QStringLiteral("(?!)") : names.join(u'|');
}

// Appends "relative/path:line: <kind>" for each writer of its own in the file.
void ScanFile(const QString &path, const QString &relative, QStringList &violations)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    // The names are collected from the whole text before any line is checked, so a name counts
    // throughout the file and not just in the function that declares it.
    const QString files = DeclaredNames(text, "QFile|QTemporaryFile");
    const QString buffers = DeclaredNames(text, "QBuffer");
    const QString pictures = DeclaredNames(text, "QImage|QPixmap|QPicture");
    std::vector<QRegularExpression> kinds;
    for (const WriterKind &kind : kWriterKinds)
        kinds.emplace_back(QString::fromLatin1(kind.pattern)
                               .replace(QStringLiteral("%1"), files)
                               .replace(QStringLiteral("%2"), buffers)
                               .replace(QStringLiteral("%3"), pictures));
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Cuts off a line comment, so that words in it are not taken for code. Without "//"
        // indexOf gives -1, and left(-1) returns the whole line.
        const QString code = lines[i].left(lines[i].indexOf(QStringLiteral("//")));
        // Does not stop at the first match: a line that fits two kinds is reported once for each.
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].match(code).hasMatch())
                violations
                    << QStringLiteral("%1:%2: %3").arg(relative).arg(i + 1).arg(QLatin1String(kWriterKinds[k].name));
    }
}

QStringList WriterViolations(const QString &sourceRoot)
{
    const QDir root(sourceRoot);
    QStringList violations;
    // Only these two folders are held to the rule; the tests and tools may write files as they
    // like.
    for (const char *folder : {"src", "app"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The allowed patterns begin at the source root, so they can match only a path
            // relative to it.
            const QString relative = root.relativeFilePath(path);
            if (!IsAllowed(relative))
                ScanFile(path, relative, violations);
        }
    }
    // QDirIterator promises no order, so sorting is what makes the result comparable.
    violations.sort();
    return violations;
}

// Returns void because ASSERT_TRUE needs it; a failure there leaves this helper and not the
// calling test. The file is flushed and closed when QFile goes out of scope, before any scan reads
// it.
void WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(SingleWriterRule, FindsWritersOfTheirOwn)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    WriteFile(tree.filePath("src/data/Saver.cpp"), "#include <QSaveFile>\n"
                                                   "void f() {\n"
                                                   "    QFile out(name);\n"
                                                   "    out.open(QIODevice::WriteOnly | QIODevice::Truncate);\n"
                                                   "    QFile in(name);\n"
                                                   "    in.open(QIODevice::ReadOnly);  // reading is no writing\n"
                                                   "    QBuffer memory;\n"
                                                   "    memory.open(QIODevice::WriteOnly);\n"
                                                   "    log->open(QIODevice::Append);\n"
                                                   "}\n");
    WriteFile(tree.filePath("src/data/Export.cpp"), "zip_t *z = zip_open(name, ZIP_CREATE, &e);\n"
                                                    "zip_t *r = zip_open(name, ZIP_RDONLY, &e);\n"
                                                    "lxw_workbook *b = workbook_new_opt(path, &o);\n"
                                                    "FILE *f = fopen(path, \"wb\");\n"
                                                    "int fd = ::open(path, O_WRONLY | O_CREAT, 0600);\n"
                                                    "int rd = ::open(path, O_RDONLY);\n"
                                                    "QFile::copy(a, b);\n"
                                                    "FreeImage_SaveToMemory(fif, dib, memory, 0);\n"
                                                    "QImage picture(10, 10, QImage::Format_RGB32);\n"
                                                    "picture.save(path);\n"
                                                    "painter.save();\n"
                                                    "printer.setOutputFileName(path);\n");
    // This file and ErrorUnit.cpp hold writers that would be reported elsewhere; they are missing
    // from the expected list because kAllowed names them.
    WriteFile(tree.filePath("src/platform/Paths.cpp"), "#include <QSaveFile>\n");
    WriteFile(tree.filePath("src/shell/ErrorUnit.cpp"), "fFile.open(QIODevice::WriteOnly | QIODevice::Append);\n");
    WriteFile(tree.filePath("app/main.cpp"), "std::ofstream out(\"x\");\n");

    const QStringList expected = {
        QStringLiteral("app/main.cpp:1: C or C++ file stream"),
        QStringLiteral("src/data/Export.cpp:1: zip archive written by name"),
        QStringLiteral("src/data/Export.cpp:12: PDF or print written by name"),
        QStringLiteral("src/data/Export.cpp:3: workbook written by name"),
        QStringLiteral("src/data/Export.cpp:4: C or C++ file stream"),
        QStringLiteral("src/data/Export.cpp:5: system call creating or writing a file"),
        QStringLiteral("src/data/Export.cpp:7: copy by name"),
        QStringLiteral("src/data/Export.cpp:10: picture written by name"),
        QStringLiteral("src/data/Saver.cpp:1: QSaveFile"),
        QStringLiteral("src/data/Saver.cpp:4: file opened for writing"),
        QStringLiteral("src/data/Saver.cpp:9: file opened for writing"),
    };
    QStringList sortedExpected = expected;
    // The order is that of text, not of line numbers: "Export.cpp:10:" comes before
    // "Export.cpp:1:" since "0" sorts before ":". Sorting both lists the same way spares the table
    // above from following that.
    sortedExpected.sort();
    EXPECT_EQ(WriterViolations(tree.path()), sortedExpected);
}

TEST(SingleWriterRule, TheSourcesKeepIt)
{
    // Runs the same scan over the real source tree; a failure prints each offending place on a
    // line of its own.
    const QStringList violations = WriterViolations(TestPaths::SourceDir());
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}

}  // namespace
