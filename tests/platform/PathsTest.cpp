/*
 * Tests path helpers that accept Windows and POSIX spellings alike, the private folder for
 * temporary files, and saves that write a temporary file beside the target and put it in place
 * only at the commit. The save tests share a fixture with one known file in a folder of its own;
 * after a failure they mostly check that its contents are the old ones and that the folder holds
 * nothing else. Failures come from the system itself (limits, permissions, a killed child) or from
 * SetWriteFaultHook, which stays in force until an empty hook replaces it.
 */
#include "platform/Compat.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A path and the six parts expected of it. The folder keeps its trailing delimiter and the dir
// drops it, so folder plus name always gives the path again; ext includes its dot.
struct SplitCase {
    QString path, drive, folder, dir, name, ext, bare;
};

// A root keeps its delimiter even as a dir: "C:" without it would mean the current folder of that
// drive, not its root.
TEST(Paths, SplitsWithBothDelimitersAndDriveLetters)
{
    const SplitCase cases[] = {
        {"C:\\x\\y.dat", "C:", "C:\\x\\", "C:\\x", "y.dat", ".dat", "y"},
        {"C:/x/y.Dat", "C:", "C:/x/", "C:/x", "y.Dat", ".Dat", "y"},
        {"d:\\logs/mixed\\Well.LDAT8", "d:", "d:\\logs/mixed\\", "d:\\logs/mixed", "Well.LDAT8", ".LDAT8", "Well"},
        {"C:y.dat", "C:", "C:", "C:", "y.dat", ".dat", "y"},
        {"C:\\y.dat", "C:", "C:\\", "C:\\", "y.dat", ".dat", "y"},
        {"/home/u/a.tar.gz", "", "/home/u/", "/home/u", "a.tar.gz", ".gz", "a.tar"},
        {"/y", "", "/", "/", "y", "", "y"},
        {"\\\\srv\\share\\d\\f.txt", "\\\\srv\\share", "\\\\srv\\share\\d\\", "\\\\srv\\share\\d", "f.txt", ".txt",
         "f"},
        {"dir.v2/noext", "", "dir.v2/", "dir.v2", "noext", "", "noext"},  // a dot in the folder is no extension
        {"plain", "", "", "", "plain", "", "plain"},
        {"a:b.txt", "a:", "a:", "a:", "b.txt", ".txt", "b"},
        {"notes/a:b.txt", "", "notes/", "notes", "a:b.txt", ".txt", "a:b"},  // ':' only counts after a leading letter
    };
    for (const auto &c : cases) {
        const std::string where = c.path.toStdString();
        EXPECT_EQ(ExtractFileDrive(c.path), c.drive) << where;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << where;
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << where;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << where;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << where;
        EXPECT_EQ(ExtractFileNameWithoutExt(c.path), c.bare) << where;
    }
}

TEST(Paths, ChangesAndJoins)
{
    // Only a dot after the last delimiter starts an extension, so the one in "x.v1" is left alone.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("C:\\x.v1\\y.ldf"), QStringLiteral(".LDFX8")),
              QStringLiteral("C:\\x.v1\\y.LDFX8"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("x.v1/noext"), QStringLiteral(".bak")), QStringLiteral("x.v1/noext.bak"));
    // An empty extension removes the last one only: "a.b.c" becomes "a.b".
    EXPECT_EQ(ChangeFileExt(QStringLiteral("a.b.c"), QString()), QStringLiteral("a.b"));
    EXPECT_EQ(ChangeFilePath(QStringLiteral("C:\\old\\f.dat"), QStringLiteral("/new")), QStringLiteral("/new/f.dat"));

    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("C:\\a\\")), QStringLiteral("C:\\a\\"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QString()), QString());  // never turns "" into the root
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("C:\\a\\")), QStringLiteral("C:\\a"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/a/")), QStringLiteral("/a"));
    // Taking the delimiter away here would turn the root into an empty path.
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/")), QStringLiteral("/"));

    // One delimiter remains, however many the two parts bring along.
    EXPECT_EQ(JoinPath(QStringLiteral("/a/"), QStringLiteral("/b")), QStringLiteral("/a/b"));
    EXPECT_EQ(JoinPath(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

TEST(Paths, StoredWindowsPathsBecomeLocalAndResolveBesideTheirFile)
{
    EXPECT_EQ(ToLocalPath(QStringLiteral("C:\\Logs\\a.ldat8")), QStringLiteral("/Logs/a.ldat8"));
    // Without a delimiter after the colon the path is relative to the drive's current folder, so
    // it stays relative and does not start with a slash.
    EXPECT_EQ(ToLocalPath(QStringLiteral("C:a.ldat8")), QStringLiteral("a.ldat8"));
    EXPECT_EQ(ToLocalPath(QStringLiteral("Data\\a.ldat8")), QStringLiteral("Data/a.ldat8"));
    EXPECT_EQ(ToLocalPath(QStringLiteral("\\\\srv\\share\\a")), QStringLiteral("//srv/share/a"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("Data"));
    // The files have to exist, because ResolveStoredPath chooses by looking at the disk: first the
    // stored path from the referring folder, then the bare name in that folder, then the stored
    // path as it is.
    SaveFileAtomic(dir.filePath(QStringLiteral("Data/a.ldat8")), "x");
    SaveFileAtomic(dir.filePath(QStringLiteral("b.ldat8")), "x");
    // Relative to the referring file's folder.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("Data\\a.ldat8"), dir.path()),
              dir.filePath(QStringLiteral("Data/a.ldat8")));
    // A Windows path that does not exist here: the file of that name beside the referring file.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("C:\\Users\\x\\b.ldat8"), dir.path()),
              dir.filePath(QStringLiteral("b.ldat8")));
    // Nothing found: the path as stored, made local.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("C:\\nowhere\\c.ldat8"), dir.path()),
              QStringLiteral("/nowhere/c.ldat8"));
    // An empty path stays empty and does not resolve to the folder itself.
    EXPECT_EQ(ResolveStoredPath(QString(), dir.path()), QString());
}

TEST(Paths, ExtensionsAndMasksIgnoreCase)
{
    EXPECT_TRUE(SameFileExt(QStringLiteral("C:\\d\\Well.LDAT8"), QStringLiteral(".ldat8")));
    // The extension to compare with may be given without its dot.
    EXPECT_TRUE(SameFileExt(QStringLiteral("well.ldat8"), QStringLiteral("LDAT8")));
    EXPECT_FALSE(SameFileExt(QStringLiteral("well.ldat8x"), QStringLiteral(".ldat8")));
    // A name that consists only of the letters, with no dot, has no extension.
    EXPECT_FALSE(SameFileExt(QStringLiteral("ldat8"), QStringLiteral(".ldat8")));
    EXPECT_TRUE(SameFileExt(QStringLiteral("noext"), QString()));

    struct MaskCase {
        // Masks are separated by semicolons, with blanks around them ignored. An empty list, or
        // one of nothing but separators, matches no name.
        const char *name, *masks;
        bool matches;
    };
    const MaskCase cases[] = {
        {"Well.LDAT8", "*.ldat8;*.LDFX8", true},
        {"design.ldfx8", "*.ldat8; *.LDFX8", true},
        {"Well.ldat8x", "*.ldat8;*.LDFX8", false},
        {"README", "*.*", true},  // as on Windows
        {"a.b", "*", true},
        {"log1.txt", "log?.TXT", true},
        {"log12.txt", "log?.txt", false},
        {"a.ldat8.bak", "*.ldat8", false},
        {"aXbXc", "*X*X*", true},
        {"\u00C9TUDE.dat", "\u00E9tude.*", true},
        {"x.dat", "", false},
        {"x.dat", ";;", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*c", false},  // no exponential backtracking
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesMaskList(QString::fromUtf8(c.name), QString::fromUtf8(c.masks)), c.matches)
            << c.name << " / " << c.masks;
}

TEST(Paths, TempFilesArePrivateAndUnpredictable)
{
    const QString folder = TempFolder();
    struct stat info {};
    // lstat does not follow links, so a symbolic link standing in for the folder would fail the
    // check for a directory.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Only a set QUENDAL_HOME fixes where the folder is; otherwise the place depends on the
    // session and is tested further down.
    if (!qEnvironmentVariableIsEmpty("QUENDAL_HOME")) {
        EXPECT_EQ(folder, JoinPath(qEnvironmentVariable("QUENDAL_HOME"), QStringLiteral("tmp")));
    }

    const QString first = CreateTempFileName(QStringLiteral("list"), QStringLiteral("txt"));
    // The extension is given once without and once with its dot; both must end in a single ".txt".
    const QString second = CreateTempFileName(QStringLiteral("list"), QStringLiteral(".txt"));
    EXPECT_NE(first, second);
    // The call creates the file and does not merely think up a name, so the name is already taken
    // when it returns. Removing the file is left to the caller, as below.
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(ExtractFilePath(first), IncludeTrailingPathDelimiter(folder));
    EXPECT_TRUE(ExtractFileName(first).startsWith(QStringLiteral("list")));
    EXPECT_TRUE(SameFileExt(first, QStringLiteral(".txt")));
    QFile::remove(first);
    QFile::remove(second);

    QString kept;
    {
        // The X's are the part of the template that is replaced by random characters.
        auto temp = CreateTempFile(QStringLiteral("scratch-XXXXXX.bin"));
        ASSERT_TRUE(temp->isOpen());
        kept = temp->fileName();
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
    EXPECT_FALSE(QFileInfo::exists(kept));  // removed with its object
}

TEST(Paths, TempFolderRefusesAFolderItCannotTrust)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previous = qgetenv("QUENDAL_HOME");
    qputenv("QUENDAL_HOME", QFile::encodeName(home.path()));
    // Someone put a symbolic link where the private folder goes.
    ASSERT_TRUE(QFile::link(QStringLiteral("/tmp"), home.filePath(QStringLiteral("tmp"))));
    EXPECT_THROW(TempFolder(), Exception);
    // Removes the link itself, not the folder it points to, and so frees the name for the next
    // step.
    QFile::remove(home.filePath(QStringLiteral("tmp")));
    // A folder left too open is closed again.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("tmp")));
    ::chmod(QFile::encodeName(home.filePath(QStringLiteral("tmp"))).constData(), 0777);
    EXPECT_EQ(TempFolder(), home.filePath(QStringLiteral("tmp")));
    // In QFile's permissions each hexadecimal digit is one class of user, and 0x0077 covers the
    // group and all others.
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("tmp"))).permissions() & 0x0077, 0);
    // Put back while the temporary home still exists, so that later tests do not look for it after
    // its removal.
    qputenv("QUENDAL_HOME", previous);
}

// Sets environment variables for its lifetime (an empty value unsets one).
class EnvironmentScope {
public:
    // Saves each variable just before changing it. A name should be given only once: values are
    // put back in the order they were saved, so for a repeated name the last one saved would win.
    EnvironmentScope(std::initializer_list<std::pair<const char *, QString>> values)
    {
        for (const auto &[name, value] : values) {
            // An empty optional stands for "was not set", which is different from being set to
            // nothing; the destructor unsets the one and restores the other.
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, QFile::encodeName(value));
        }
    }
    ~EnvironmentScope()
    {
        for (const auto &[name, value] : m_saved)
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

// Another local user can make any name in the shared temporary folder
// first; what stands there changes nothing.
TEST(Paths, TempFolderIsNeverANameInTheSharedTemporaryFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString shared = root.filePath(QStringLiteral("shared-tmp"));
    const QString runtime = root.filePath(QStringLiteral("run-user"));
    const QString cache = root.filePath(QStringLiteral("cache"));
    for (const QString &folder : {shared, runtime, cache})
        ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    // What the other user planted at the old name: no folder at all.
    QFile planted(QDir(shared).filePath(QStringLiteral("quendal-%1").arg(::geteuid())));
    // An ordinary file at that name would make creating a folder there fail, so a TempFolder()
    // that used the name could not succeed.
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();

    // The private runtime folder is used when it exists and is closed to others. With none, or
    // with one of mode 01777, the choice falls to the cache folder.
    const struct {
        const char *what;
        QString runtime;
        QString expected;
    } cases[] = {
        {"with the session's private runtime folder", runtime, QDir(runtime).filePath(QStringLiteral("quendal8"))},
        {"without a runtime folder", QString(), QDir(cache).filePath(QStringLiteral("Halvorix/Quendal8/tmp"))},
        {"with a runtime folder open to others", shared, QDir(cache).filePath(QStringLiteral("Halvorix/Quendal8/tmp"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // QUENDAL_HOME has to be unset, since it would decide the folder by itself. The scope ends
        // with each round, so one case's variables never reach the next.
        const EnvironmentScope environment{{"QUENDAL_HOME", QString()},
                                           {"TMPDIR", shared},
                                           {"XDG_RUNTIME_DIR", c.runtime},
                                           {"XDG_CACHE_HOME", cache}};
        QString folder;
        ASSERT_NO_THROW(folder = TempFolder());
        EXPECT_EQ(folder, c.expected);
        EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0);
        // The folder's name alone proves little; a file made without naming a place has to land in
        // it as well.
        auto file = CreateTempFile();
        EXPECT_TRUE(file->fileName().startsWith(c.expected + u'/'));
    }
}

// ---------------------------------------------------------------------------
// Atomic save: the old file survives everything short of a finished commit.
// ---------------------------------------------------------------------------
class AtomicSave : public ::testing::Test {
protected:
    // The starting file is itself written by SaveFileAtomic, so every test here depends on a plain
    // save working.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Well.ldat8"));
        SaveFileAtomic(m_path, "old contents");
    }
    QByteArray contents() const
    {
        QFile file(m_path);
        // A file that cannot be read gives a marker and not an empty array, so the failed
        // comparison says what went wrong.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Every file in the folder: a leftover temporary file shows here.
    QStringList folderEntries() const
    {
        // The temporary files' names begin with a dot, so without QDir::Hidden a leftover would go
        // unseen. The list comes sorted by name, and the comparisons with several names rely on
        // that order.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(AtomicSave, CommitReplacesTheFileAndKeepsItsPermissions)
{
    ::chmod(QFile::encodeName(m_path).constData(), 0640);
    {
        AtomicFileWriter writer(m_path);
        writer.write("new ");
        // Both ways of writing go to the same file, one after the other.
        writer.device().write("contents");
        writer.commit();
    }
    EXPECT_EQ(contents(), QByteArray("new contents"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &info), 0);
    // The new file takes over the mode 0640 of the file it replaces, not the mode its temporary
    // file was created with.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicSave, WriterGoneBeforeCommitLeavesTheOldFile)
{
    {
        AtomicFileWriter writer(m_path);
        writer.write("half a new fi");
        // Interrupted: an exception unwinds past the writer before commit().
    }
    EXPECT_EQ(contents(), QByteArray("old contents"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});

    AtomicFileWriter discarded(m_path);
    discarded.write("never");
    // After discard() the writer is finished: a later commit() throws and does not put an empty or
    // partial file in place.
    discarded.discard();
    EXPECT_THROW(discarded.commit(), Exception);
    EXPECT_EQ(contents(), QByteArray("old contents"));
}

TEST_F(AtomicSave, AFailedWriteReportsAndLeavesTheOldFile)
{
    // The file-size limit makes the kernel refuse the write part-way, as a full disk would.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The signal's default action ends the process. Ignored, the write beyond the limit fails with
    // an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the test can raise the
    // soft one again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Caught by hand and not with EXPECT_THROW, because the message has to be checked and the
    // limit and the handler put back whatever happens.
    bool raised = false;
    try {
        SaveFileAtomic(m_path, QByteArray(100000, 'x'));
    } catch (const Exception &e) {
        raised = true;
        EXPECT_TRUE(e.Message().contains(m_path)) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(contents(), QByteArray("old contents"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});
}

TEST_F(AtomicSave, ImpossibleTargetsFailCleanly)
{
    // A folder of that name: refused before anything is written.
    QDir(m_dir.path()).mkdir(QStringLiteral("Folder.ldat8"));
    EXPECT_THROW(SaveFileAtomic(m_dir.filePath(QStringLiteral("Folder.ldat8")), "x"), Exception);
    // A device is never replaced by a file.
    EXPECT_THROW(SaveFileAtomic(QStringLiteral("/dev/null"), "x"), Exception);
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
    // A folder that does not exist.
    EXPECT_THROW(SaveFileAtomic(m_dir.filePath(QStringLiteral("missing/x.ldat8")), "x"), Exception);
    // A read-only folder or file (root may write anyway, so only checked for other users).
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0500);
        // In a folder without write permission the temporary file cannot be created.
        EXPECT_THROW(SaveFileAtomic(m_path, "new"), Exception);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        ::chmod(QFile::encodeName(m_path).constData(), 0400);
        // The folder is writable again here, and the system would allow a rename over a read-only
        // file. The refusal therefore has to come from the save looking at the file's own
        // permissions.
        EXPECT_THROW(SaveFileAtomic(m_path, "new"), Exception);
        ::chmod(QFile::encodeName(m_path).constData(), 0600);
    }
    EXPECT_EQ(contents(), QByteArray("old contents"));
    // Only files are listed, so the folder made above does not show up here.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});
}

TEST_F(AtomicSave, ASymbolicLinkAtTheNameIsReplacedNeverFollowed)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.txt"));
    SaveFileAtomic(elsewhere, "untouched");
    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    struct Case {
        const char *title;
        QString pointsAt;
    };
    const Case cases[] = {
        {"a link to an existing file", elsewhere},
        {"a dangling link", missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString link = m_dir.filePath(QStringLiteral("link.ldat8"));
        // The first round leaves an ordinary file at this name, and a link cannot be made where
        // something already stands.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.pointsAt, link));
        SaveFileAtomic(link, "new file");
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        QFile written(link);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("new file"));
    }
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("untouched"));
    // Following the dangling link would have created this file.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Every step of a save can fail as a full disk makes it fail: the old file
// stays, nothing is left behind, and the message carries the system's reason.
TEST_F(AtomicSave, EachFailingStepReportsTheSystemsReason)
{
    struct Case {
        WriteStep step;
        int error;
        // Chooses the buffered device() over write(), so that the same error is met once during
        // the write and once only at the commit.
        bool throughDevice;
    };
    const Case cases[] = {
        {WriteStep::Create, EACCES, false}, {WriteStep::Write, ENOSPC, false}, {WriteStep::Write, ENOSPC, true},
        {WriteStep::Sync, EIO, false},      {WriteStep::Close, ENOSPC, false}, {WriteStep::Rename, EXDEV, false},
        {WriteStep::Sync, ENOSPC, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("step %1, %2").arg(int(c.step)).arg(std::strerror(c.error)).toStdString());
        // The hook is asked at each step and returns the error number to fail with, or 0 to carry
        // on. It refers to this round's case, so it has to be cleared before the round ends.
        SetWriteFaultHook([&](WriteStep step) { return step == c.step ? c.error : 0; });
        QString message;
        try {
            AtomicFileWriter writer(m_path);
            if (c.throughDevice) {
                // A small write that only fails when the buffer goes to disk at commit.
                EXPECT_EQ(writer.device().write("tiny"), 4);
            } else {
                writer.write(QByteArray(1 << 20, 'x'));
            }
            writer.commit();
        } catch (const Exception &e) {
            // If nothing is thrown the message stays empty, and the comparison below fails.
            message = e.Message();
        }
        SetWriteFaultHook({});
        EXPECT_EQ(message,
                  QStringLiteral("Cannot save \"%1\": %2").arg(m_path, QString::fromLocal8Bit(std::strerror(c.error))));
        EXPECT_FALSE(message.contains(QStringLiteral("Unknown error")));
        EXPECT_EQ(contents(), QByteArray("old contents"));
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});
    }
}

TEST_F(AtomicSave, AFailedDeviceWriteIsReportedBeforeACallersOwnError)
{
    // Only the write step fails, so the error arises long before any commit.
    SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Write ? ENOSPC : 0; });
    AtomicFileWriter writer(m_path);
    // Larger than the buffer: the write itself reaches the disk and fails.
    EXPECT_EQ(writer.device().write(QByteArray(4 << 20, 'x')), -1);
    // The second write is small enough for the buffer, yet it is refused: after one failure the
    // device takes nothing more, and no file with a hole in the middle can come about.
    EXPECT_EQ(writer.device().write("more"), -1);  // stays failed
    // Cleared before the check, which shows that checkWritten() reports the error remembered from
    // the write and does not try again. A caller that sees only -1 gets the system's reason this
    // way, ahead of its own vaguer message.
    SetWriteFaultHook({});
    try {
        writer.checkWritten();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("No space left on device"))) << e.what();
    }
    EXPECT_EQ(contents(), QByteArray("old contents"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});
}

TEST_F(AtomicSave, DeviceWritesSeeksAndLargeFilesArriveWhole)
{
    // Three megabytes, written in pieces of 1000 bytes. The byte pattern repeats every 256, which
    // does not divide 1000, so a piece that was lost or written twice would shift all that
    // follows.
    QByteArray expected(3 << 20, '\0');
    for (int i = 0; i < expected.size(); ++i)
        expected[i] = char(i * 7);
    {
        AtomicFileWriter writer(m_path);
        QIODevice &device = writer.device();
        for (qsizetype at = 0; at < expected.size(); at += 1000)
            ASSERT_GT(device.write(expected.mid(at, 1000)), 0);
        // A header patched after the body, as some encoders do.
        ASSERT_TRUE(device.seek(2));
        // Overwrites two bytes in place; the rest of the body has to survive the seek, and the
        // expected bytes are patched in the same way.
        ASSERT_EQ(device.write("AB"), 2);
        expected[2] = 'A';
        expected[3] = 'B';
        writer.commit();
    }
    EXPECT_EQ(contents(), expected);
}

// A library writes the file by name; the writer commits it as its own.
TEST_F(AtomicSave, APathWriterCommitsWhatALibraryWrote)
{
    QString temporary;
    {
        AtomicPathWriter writer(m_path);
        temporary = writer.path();
        // The temporary file lies in the target's folder, so the final rename stays within one
        // file system.
        EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(m_path).absolutePath());
        QFile library(temporary);
        // Opening with Truncate empties the existing file and keeps it; it does not put another
        // file in its place.
        ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        library.write("from the library");
        library.close();
        EXPECT_EQ(contents(), QByteArray("old contents"));  // nothing replaced before the commit
        writer.commit();
    }
    EXPECT_EQ(contents(), QByteArray("from the library"));
    EXPECT_FALSE(QFileInfo::exists(temporary));

    {
        AtomicPathWriter abandoned(m_path);  // the library failed: the writer goes without commit
        temporary = abandoned.path();
        // path() names a file that already exists, not just a free name.
        EXPECT_TRUE(QFileInfo::exists(temporary));
    }
    EXPECT_FALSE(QFileInfo::exists(temporary));

    // Something swapped a link in for the temporary file: refused, nothing replaced.
    AtomicPathWriter swapped(m_path);
    // From here on the name no longer leads to the file the writer made, and the commit has to
    // notice that before it renames anything.
    ASSERT_TRUE(QFile::remove(swapped.path()));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("elsewhere")), swapped.path()));
    EXPECT_THROW(swapped.commit(), Exception);
    EXPECT_EQ(contents(), QByteArray("from the library"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});

    SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Sync ? ENOSPC : 0; });
    AtomicPathWriter full(m_path);
    EXPECT_THROW(full.commit(), Exception);
    SetWriteFaultHook({});
    EXPECT_EQ(contents(), QByteArray("from the library"));
    // The writer is still alive at this point, so it was the failed commit, not the destructor,
    // that removed the temporary file.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Well.ldat8")});
}

// Sets the file's modification time two minutes back.
void AgeFile(const QString &path)
{
    // The access time is left alone and the modification time set 120 seconds back.
    // AT_SYMLINK_NOFOLLOW below makes a link age itself and not its target.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A save killed part-way leaves its temporary file; the next save into the
// folder removes it, but never the file of a save still running, nor a file
// that only looks alike.
TEST_F(AtomicSave, AKilledSavesTemporaryFileIsRemovedByTheNextSave)
{
    struct Case {
        const char *title;
        WriteStep killedAt;
        // Uses an AtomicPathWriter, whose file a library would fill, in place of SaveFileAtomic.
        bool pathWriter;
    };
    const Case cases[] = {
        {"killed while writing", WriteStep::Write, false},
        {"killed before the rename", WriteStep::Rename, false},
        {"killed while a library writes", WriteStep::Sync, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // A real process is needed: SIGKILL runs no destructors, so the temporary file stays
        // behind as it would after a crash.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Here the hook injects no error: it kills the child on reaching the chosen step and
            // lets the other steps pass.
            SetWriteFaultHook([&c](WriteStep step) {
                if (step == c.killedAt)
                    ::raise(SIGKILL);
                return 0;
            });
            if (c.pathWriter) {
                AtomicPathWriter writer(m_path);
                writer.commit();
            } else {
                SaveFileAtomic(m_path, QByteArray(1 << 20, 'k'));
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that got through its save would exit with 0 and fail here, so the kill is known
        // to have struck at the step.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The old file and the one temporary file left behind.
        ASSERT_EQ(folderEntries().size(), 2) << folderEntries().join(u' ').toStdString();
        // Only a file left unchanged for a while counts as left behind.
        for (const QString &name : folderEntries())
            if (name.startsWith(u'.'))
                AgeFile(m_dir.filePath(name));

        // A save under another name is enough: the cleaning covers the folder, not just the
        // leftovers of the file being saved.
        SaveFileAtomic(m_dir.filePath(QStringLiteral("Other.ldat8")), "other");
        EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("Other.ldat8"), QStringLiteral("Well.ldat8")}));
        EXPECT_EQ(contents(), QByteArray("old contents"));
        // Each round counts on starting with the one file alone.
        QFile::remove(m_dir.filePath(QStringLiteral("Other.ldat8")));
    }
}

TEST_F(AtomicSave, CleaningUpSparesRunningSavesAndOtherFiles)
{
    // Another program's temporary files of the same user, in forms close to ours.
    const QStringList lookalikes = {QStringLiteral(".notes.tmp"), QStringLiteral("Well.ldat8.quendal-abcdef.tmp"),
                                    QStringLiteral(".Well.ldat8.quendal-abcdef.tmp.bak"),
                                    QStringLiteral(".Well.ldat8.abcdef.tmp"), QStringLiteral(".report.odt.x1Y2z3.tmp")};
    for (const QString &name : lookalikes) {
        SaveFileAtomic(m_dir.filePath(name), "keep");
        // Aged like a real leftover, so that only their names can be what spares them.
        AgeFile(m_dir.filePath(name));
    }
    // Of the temporary files' form, unlocked, but new: a library may just have
    // put it in place of the file its writer gave it.
    SaveFileAtomic(m_dir.filePath(QStringLiteral(".Fresh.ldat8.quendal-abcdef.tmp")), "fresh");
    // A link of the temporary files' form is never followed nor removed.
    const QString link = m_dir.filePath(QStringLiteral(".Link.ldat8.quendal-abcdef.tmp"));
    ASSERT_TRUE(QFile::link(m_path, link));

    AtomicFileWriter running(m_path);
    running.write("still being written");
    AtomicPathWriter library(m_dir.filePath(QStringLiteral("Plot.pdf")));
    // Outlives the writer in the block below: a prepared file waits here for its commit after its
    // writer has gone, and has to be spared as well.
    std::vector<PreparedFile> ready;
    {
        AtomicFileWriter waiting(m_dir.filePath(QStringLiteral("Ready.ldat8")));
        waiting.write("ready");
        ready.push_back(waiting.prepare());
    }
    // The running saves' files are old enough: only their locks keep them.
    for (const QString &name : folderEntries())
        if (name.endsWith(QStringLiteral(".tmp")) && !name.startsWith(QStringLiteral(".Fresh")))
            AgeFile(m_dir.filePath(name));
    // Taken after all the saves have started, so it includes their temporary names.
    const QStringList before = folderEntries();

    SaveFileAtomic(m_dir.filePath(QStringLiteral("Other.ldat8")), "other");
    QStringList after = folderEntries();
    after.removeAll(QStringLiteral("Other.ldat8"));
    // Nothing disappeared and nothing was added but the new file, which was taken out of the list
    // first.
    EXPECT_EQ(after, before);

    // Being listed is not enough: the spared files must still be good for a commit, so all three
    // unfinished saves are now completed.
    CommitPrepared(ready);
    running.commit();
    library.commit();
    EXPECT_EQ(contents(), QByteArray("still being written"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A copy to a name found free never replaces a file that took the name.
TEST_F(AtomicSave, ACopyAsNewNeverReplacesAFile)
{
    const QString copy = m_dir.filePath(QStringLiteral("Copy.ldat8"));
    CopyFileAsNew(m_path, copy);
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("old contents"));

    // Stands for another program taking the name between the moment it was found free and the
    // copy.
    SaveFileAtomic(copy, "taken meanwhile");
    int error = 0;
    try {
        CopyFileAsNew(m_path, copy);
    } catch (const EFileWriteError &e) {
        error = e.SystemError();
    }
    // The exception carries the system's error number, so a caller can tell a name already taken,
    // where another name would do, from other failures. Without an exception the 0 from above
    // would fail here.
    EXPECT_EQ(error, EEXIST);
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("taken meanwhile"));
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("Copy.ldat8"), QStringLiteral("Well.ldat8")}));
}

TEST(Paths, ReadFileBytesNamesTheFileOnFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file and a folder fail in different ways, yet both messages must name the path.
    for (const QString &path : {dir.filePath(QStringLiteral("none.dat")), dir.path()}) {
        try {
            ReadFileBytes(path);
            ADD_FAILURE() << "no exception for " << path.toStdString();
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.what();
        }
    }
}

}  // namespace
