// The files of one export appear together or not at all, keep the
// permissions of the files they replace, and replace a link planted in
// their place instead of writing where it points.

#include "compile/FileSet.h"
#include "platform/Compat.h"
#include "platform/Paths.h"

#include "compile/OutputTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace outputtest;

namespace {

class FileSet : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        folder = TempPath(QStringLiteral("out"));
        QDir().mkpath(folder);
    }
    QString File(const QString &name) const { return folder + u'/' + name; }
    void Put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static mode_t ModeOf(const QString &path)
    {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_mode & 07777;
    }
    QString folder;
};

TEST_F(FileSet, EveryFileAppearsAtCommitAndNoneWithout)
{
    Put(QStringLiteral("a.png"), "earlier");
    {
        TFileSet files;
        files.Write(File(QStringLiteral("a.png")), "new a");
        files.Write(File(QStringLiteral("b.png")), "new b");
        EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("a.png"))), QByteArray("earlier"));
        EXPECT_FALSE(QFile::exists(File(QStringLiteral("b.png"))));
    }  // dropped uncommitted
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("a.png")});
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("a.png"))), QByteArray("earlier"));

    TFileSet files;
    files.Write(File(QStringLiteral("a.png")), "new a");
    files.Write(File(QStringLiteral("b.png")), "new b");
    files.Commit();
    EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("a.png"))), QByteArray("new a"));
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("b.png"))), QByteArray("new b"));
}

TEST_F(FileSet, ATargetNoFileCanReplaceFailsTheSetBeforeAnyFileMoves)
{
    const QString folderReason = QStringLiteral("it is a folder");
    // A folder that is there already refuses the file at once.
    QDir().mkpath(File(QStringLiteral("old.png")));
    {
        TFileSet files;
        try {
            files.Write(File(QStringLiteral("old.png")), "new");
            ADD_FAILURE() << "wrote over a folder";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cannot save \"%1\": %2").arg(File(QStringLiteral("old.png")), folderReason));
        }
    }
    QDir(File(QStringLiteral("old.png"))).removeRecursively();

    // One that appears before the commit fails the set before any file moves,
    // a library's file staged after it included.
    TFileSet files;
    files.Write(File(QStringLiteral("a.png")), "new a");
    files.Write(File(QStringLiteral("b.png")), "new b");
    const QString staged = files.Stage(File(QStringLiteral("c.pdf")));
    Put(QFileInfo(staged).fileName(), "new c");
    QDir().mkpath(File(QStringLiteral("b.png")));
    try {
        files.Commit();
        ADD_FAILURE() << "committed over a folder";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cannot save \"%1\": %2").arg(File(QStringLiteral("b.png")), folderReason));
    }
    EXPECT_EQ(FilesIn(folder), QStringList{});  // the folder in b.png's place is no file
    EXPECT_FALSE(QFile::exists(staged));
}

// A failure at any step of the system's writing: the message names the file
// the export asked for and the system's reason, the earlier file stays as it
// was and no temporary file is left behind.
TEST_F(FileSet, AFailedStepNamesTheFileAndTheSystemsReason)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const struct {
        const char *what;
        WriteStep step;
        bool library;  // a file a library writes by name, else bytes through the set
    } cases[] = {
        {"create", WriteStep::Create, false},
        {"write", WriteStep::Write, false},
        {"sync", WriteStep::Sync, false},
        {"close", WriteStep::Close, false},
        {"rename", WriteStep::Rename, false},
        {"library's sync", WriteStep::Sync, true},
        {"library's rename", WriteStep::Rename, true},
    };
    for (const auto &c : cases) {
        Put(QStringLiteral("page.png"), "earlier");
        QString message;
        {
            const WriteFaultHook previous =
                SetWriteFaultHook([&](WriteStep step) { return step == c.step ? ENOSPC : 0; });
            try {
                TFileSet files;
                if (c.library)
                    files.WriteWith(File(QStringLiteral("page.png")), [](const QString &staged) {
                        QFile file(staged);
                        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                            file.write("new");
                    });
                else
                    files.Write(File(QStringLiteral("page.png")), "new");
                files.Commit();
            } catch (const Exception &e) {
                message = e.Message();
            }
            SetWriteFaultHook(previous);
        }
        EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": %2").arg(File(QStringLiteral("page.png")), reason))
            << c.what;
        EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << c.what;
        EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("page.png"))), QByteArray("earlier")) << c.what;
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("page.png")}) << c.what;
    }
}

// When a rename fails part-way, the files after it are removed; the ones
// renamed already are complete.
TEST_F(FileSet, ARenameFailingPartWayRemovesTheRest)
{
    int renames = 0;
    const WriteFaultHook previous =
        SetWriteFaultHook([&](WriteStep step) { return step == WriteStep::Rename && ++renames == 2 ? ENOSPC : 0; });
    {
        TFileSet files;
        files.Write(File(QStringLiteral("a.png")), "new a");
        files.Write(File(QStringLiteral("b.png")), "new b");
        files.Write(File(QStringLiteral("c.png")), "new c");
        EXPECT_THROW(files.Commit(), EFileWriteError);
    }
    SetWriteFaultHook(previous);
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("a.png")});
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("a.png"))), QByteArray("new a"));
}

TEST_F(FileSet, PermissionsOfReplacedAndNewFiles)
{
    Put(QStringLiteral("kept.png"), "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(File(QStringLiteral("kept.png"))).constData(), 0640), 0);
    const mode_t mask = ::umask(022);
    TFileSet files;
    files.Write(File(QStringLiteral("kept.png")), "new");
    files.Write(File(QStringLiteral("new.png")), "new");
    files.Commit();
    ::umask(mask);
    EXPECT_EQ(ModeOf(File(QStringLiteral("kept.png"))), mode_t(0640));
    EXPECT_EQ(ModeOf(File(QStringLiteral("new.png"))), mode_t(0644));
}

TEST_F(FileSet, ALinkInPlaceOfTheOutputIsReplacedNotFollowed)
{
    const QString elsewhere = TempPath(QStringLiteral("elsewhere.png"));
    ASSERT_TRUE(QFile::link(elsewhere, File(QStringLiteral("page.png"))));  // dangling
    TFileSet files;
    files.Write(File(QStringLiteral("page.png")), "page");
    files.Commit();
    EXPECT_FALSE(QFile::exists(elsewhere));
    EXPECT_FALSE(QFileInfo(File(QStringLiteral("page.png"))).isSymLink());
    EXPECT_EQ(pdftest::ReadAll(File(QStringLiteral("page.png"))), QByteArray("page"));
}

}  // namespace
