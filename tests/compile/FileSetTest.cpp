// The files of one export appear together or not at all, keep the
// permissions of the files they replace, and replace a link planted in
// their place instead of writing where it points.

#include "compile/FileSet.h"
#include "platform/Compat.h"

#include "compile/OutputTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QDir>
#include <QFile>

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
    QDir().mkpath(File(QStringLiteral("b.png")));
    TFileSet files;
    files.Write(File(QStringLiteral("a.png")), "new a");
    files.Write(File(QStringLiteral("b.png")), "new b");
    try {
        files.Commit();
        ADD_FAILURE() << "committed over a folder";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(File(QStringLiteral("b.png")))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QString::fromLocal8Bit(std::strerror(EISDIR))));
    }
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("a.png"))));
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
