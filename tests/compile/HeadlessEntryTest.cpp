// The program started with "BATCH=" and with a ".btc8" file, as a script
// starts it: no display, a fresh home that gets the default libraries and
// samples, and the exit status of the run.

#include "compile/Btc8Batch.h"
#include "platform/AppContext.h"
#include "support/ScriptedUiServices.h"
#include "shell/QdDna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class HeadlessEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendal"));
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "the program is not built beside the tests";
    }

    // Runs the program with the argument in a fresh home; answers its status
    // (-1 when it did not end by itself). fileSizeLimit, when set, is the
    // largest file in bytes the program may write (ulimit -f).
    int Run(const QString &argument, QString *errors = nullptr, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        return Run(QStringList{argument}, errors, fileSizeLimit);
    }
    int Run(const QStringList &arguments, QString *errors = nullptr, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        QProcess process;
        if (fileSizeLimit != RLIM_INFINITY)
            process.setChildProcessModifier([fileSizeLimit] {
                struct rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUENDAL_HOME"), home.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The installed samples of the home.
    QString Samples() const { return home.filePath(QStringLiteral("Documents/Quendal8 Data/Samples/")); }

    QString program;
    QTemporaryDir home;
};

TEST_F(HeadlessEntry, AMissingCommandFileEndsWithStatusOne)
{
    QString errors;
    EXPECT_EQ(Run(QStringLiteral("BATCH=") + home.filePath(QStringLiteral("none.txt")), &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("cannot be found"))) << errors.toStdString();
}

TEST_F(HeadlessEntry, AFileSizeLimitFailsTheWritesNotTheProgram)
{
    // The first start copies samples far larger than the limit: each copy
    // fails and is reported, and the run still ends by itself.
    QString errors;
    EXPECT_EQ(Run(QStringLiteral("BATCH=") + home.filePath(QStringLiteral("none.txt")), &errors, 16384), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("Cannot save \"") + Samples())) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("cannot be found"))) << errors.toStdString();
}

TEST_F(HeadlessEntry, ALaterStartLeavesTheInstalledLibrariesAlone)
{
    const QString none = QStringLiteral("BATCH=") + home.filePath(QStringLiteral("none.txt"));
    ASSERT_EQ(Run(none), 1);  // installs the libraries
    const QString patterns = home.filePath(QStringLiteral("data/Halvorix/Quendal8/Quendal8.HxPat"));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(patterns).constData(), &before), 0);
    ASSERT_EQ(Run(none), 1);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(patterns).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(HeadlessEntry, AFreshHomeCompilesAnInstalledSample)
{
    // The first start installs the samples, then runs the command file among them.
    const QString commands = Samples() + QStringLiteral("GB-12.txt");
    QString errors;
    ASSERT_EQ(Run(QStringLiteral("BATCH=") + commands, &errors), 0) << errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("data/Halvorix/Quendal8/Quendal8.HxPat"))));
    for (const char *output : {"GB-12.pdf", "GB-12.png", "GB-12.html", "GB-12_1.png", "GB-12.QDT8"})
        EXPECT_TRUE(QFileInfo::exists(Samples() + QLatin1String(output))) << output;
    EXPECT_FALSE(QFileInfo::exists(Samples() + QStringLiteral("GB-12.err.txt")));
    EXPECT_TRUE(errors.trimmed().endsWith(QStringLiteral("The run succeeded."))) << errors.toStdString();

    // A failing run ends with 1 and names its report last.
    QFile bad(Samples() + QStringLiteral("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("DATAFILE=GB-12.ldat8\nFORMATFILE=Geotechnical1.LDFX8\nTOP=9\nBOTTOM=3\nPDF=bad.pdf\n");
    bad.close();
    EXPECT_EQ(Run(QStringLiteral("batch=") + bad.fileName(), &errors), 1);
    EXPECT_TRUE(errors.trimmed().endsWith(QStringLiteral("Report: ") + Samples() + QStringLiteral("bad.err.txt")))
        << errors.toStdString();
}

// Every argument of a start without a display runs, or is refused by its
// name; the status is 0 only when every one ran and succeeded.
TEST_F(HeadlessEntry, EveryArgumentRunsOrIsRefusedByName)
{
    ASSERT_EQ(Run(QStringLiteral("BATCH=") + home.filePath(QStringLiteral("none.txt"))), 1);  // installs the samples
    const auto commandFile = [this](const char *name, const char *output) {
        QFile file(Samples() + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("DATAFILE=MW-3.ldat8\nFORMATFILE=Lithology1.LDFX8\nSCALE=20\nPDF=") + output + '\n');
        return Samples() + QLatin1String(name);
    };
    const QString c1 = QStringLiteral("BATCH=") + commandFile("c1.txt", "c1.pdf");
    const QString c2 = QStringLiteral("BATCH=") + commandFile("c2.txt", "c2.pdf");
    const QString missing = QStringLiteral("BATCH=") + Samples() + QStringLiteral("missing.txt");
    const QString data = Samples() + QStringLiteral("GB-12.ldat8");
    const struct {
        QStringList arguments;
        int status;
        std::vector<const char *> written;
        const char *named;  // in the error output, or nothing
    } cases[] = {
        {{c1, c2}, 0, {"c1.pdf", "c2.pdf"}, nullptr},
        {{missing, c2}, 1, {"c2.pdf"}, "missing.txt"},
        {{data, c1}, 1, {"c1.pdf"}, "GB-12.ldat8] was not opened"},
        {{c1, data}, 1, {"c1.pdf"}, "GB-12.ldat8] was not opened"},
    };
    for (const auto &c : cases) {
        for (const char *name : {"c1.pdf", "c2.pdf"})
            QFile::remove(Samples() + QLatin1String(name));
        QString errors;
        EXPECT_EQ(Run(c.arguments, &errors), c.status) << c.arguments.join(u' ').toStdString() << errors.toStdString();
        for (const char *name : c.written) {
            EXPECT_TRUE(QFileInfo::exists(Samples() + QLatin1String(name)))
                << name << " " << c.arguments.join(u' ').toStdString() << errors.toStdString();
        }
        if (c.named) {
            EXPECT_TRUE(errors.contains(QLatin1String(c.named))) << errors.toStdString();
        }
    }
}

TEST_F(HeadlessEntry, ABatchFileRunsEveryEntry)
{
    QString errors;
    ASSERT_EQ(Run(QStringLiteral("BATCH=") + home.filePath(QStringLiteral("none.txt"))), 1);  // installs the samples
    {
        // The list is written with the program's own writer.
        AppContext::instance().reset();
        const QByteArray saved = qgetenv("QUENDAL_HOME");
        qputenv("QUENDAL_HOME", home.path().toUtf8());
        installUiServices(std::make_unique<ScriptedUiServices>());
        TBtc8List list;
        for (const char *name : {"MW-3", "GB-12"}) {
            auto entry = std::make_unique<TBtc8Rec>(Samples() + QLatin1String(name) + QStringLiteral(".ldat8"));
            entry->DesignName = Samples() + QStringLiteral("Lithology1.LDFX8");
            entry->StartDepth = 0;
            entry->TotalDepth = 15;
            entry->Scale = 2;
            entry->DpiOut = 50;
            entry->PdfDisplay = false;
            entry->Actions.Include(baPdf);
            list.Add(std::move(entry));
        }
        ASSERT_TRUE(list.SaveToFile(home.filePath(QStringLiteral("both.btc8"))));
        AppContext::instance().reset();
        if (saved.isNull())
            qunsetenv("QUENDAL_HOME");
        else
            qputenv("QUENDAL_HOME", saved);
    }
    ASSERT_EQ(Run(home.filePath(QStringLiteral("both.btc8")), &errors), 0) << errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Samples() + QStringLiteral("MW-3.pdf")));
    EXPECT_TRUE(QFileInfo::exists(Samples() + QStringLiteral("GB-12.pdf")));
}

}  // namespace
