// An MS Access project read through the MDBTools ODBC driver, for real: the
// fixture Wells.mdb holds the same tables and rows as its SQLite twin
// Wells.sqlite (both made by tests/fixtures/projectdb/access/
// make_access_project.py from the sample project). The project tree lists the
// same boreholes, every borehole reads into the same data file, and a write
// is refused before anything is asked.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"

#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/Db_Dataf.h"
#include "support/ScriptedHome.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

QString FixtureFile(const QString &name) { return TestPaths::Fixtures() + QStringLiteral("/projectdb/access/") + name; }

// A project folder holding a copy of one of the two fixture databases; the
// folder search finds it by its extension.
class FixtureProject {
public:
    explicit FixtureProject(const QString &name)
    {
        QFile::copy(FixtureFile(name), m_folder.filePath(name));
        QFile::setPermissions(m_folder.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        TestProjectFolder::EnsureDictionary();
    }
    QString Folder() const { return m_folder.path() + u'/'; }
    QString FilePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

class AccessProjectTest : public ::testing::Test {
protected:
    // The layers' names go to a keyword table of the test's own.
    void SetUp() override { UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), {}); }

    std::unique_ptr<TQDDataModule> Read(const FixtureProject &project, const QString &name)
    {
        TLoaderSettings settings;
        settings.FileFldr = project.Folder();
        settings.BhName = name;
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        EXPECT_TRUE(loader.DB_Read(settings, module));
        return module;
    }

    // The module as the data file the data editor would save.
    QByteArray DataFile(TQDDataModule &module, const QString &name)
    {
        module.LastModified = 0;
        const QString file = scratch.filePath(name + QStringLiteral(".ldat8"));
        SaveDataFile(file, &module);
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }

    ScriptedHome home;
    QTemporaryDir scratch;
    FixtureProject access{QStringLiteral("Wells.mdb")};
    FixtureProject sqlite{QStringLiteral("Wells.sqlite")};
};

TEST_F(AccessProjectTest, TheFolderIsAnAccessProjectReachedThroughMDBTools)
{
    TDBBaseData base(access.Folder());
    ASSERT_TRUE(base.Conn);
    EXPECT_EQ(base.Conn->DriverId(), QStringLiteral("MSAcc"));
    EXPECT_TRUE(base.Conn->Profile().SingleTableSelects());
    EXPECT_EQ(base.DBVersion(), 17);
    EXPECT_EQ(base.DictVersion(), 31);
}

TEST_F(AccessProjectTest, TheProjectTreeListsTheBoreholesInNameOrder)
{
    const QStringList names = DB_BoreholeNames(access.Folder());
    EXPECT_EQ(names, DB_BoreholeNames(sqlite.Folder()));
    EXPECT_EQ(names, (QStringList{QStringLiteral("GB-12"), QStringLiteral("Kestrel-1"), QStringLiteral("MW-3"),
                              QStringLiteral("ZZ-Order")}));
}

TEST_F(AccessProjectTest, EveryBoreholeReadsAsFromSQLite)
{
    for (const QString &name : DB_BoreholeNames(sqlite.Folder())) {
        SCOPED_TRACE(name.toStdString());
        auto fromAccess = Read(access, name);
        auto fromSqlite = Read(sqlite, name);
        ASSERT_TRUE(fromAccess && fromSqlite);
        EXPECT_EQ(fromAccess->Name, name);
        EXPECT_GT(fromAccess->Count(), 1);
        const QByteArray expected = DataFile(*fromSqlite, QStringLiteral("sqlite-") + name);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(DataFile(*fromAccess, QStringLiteral("access-") + name).toStdString(), expected.toStdString());
    }
    EXPECT_TRUE(home.ui.asked().isEmpty()) << home.ui.asked().join(u'\n').toStdString();
}

TEST_F(AccessProjectTest, AWriteIsRefusedBeforeAnythingIsAsked)
{
    auto module = std::make_unique<TQDDataModule>();
    module->Name = QStringLiteral("New-1");
    TLoaderSettings settings;
    settings.FileFldr = access.Folder();
    settings.BhName = module->Name;
    home.ui.reply(mrOk).reply(mrNo);  // the refusal; no review of the log
    TDBLoader loader;
    EXPECT_FALSE(loader.DB_Write(settings, *module));
    const QStringList asked = home.ui.asked();
    ASSERT_EQ(asked.size(), 2) << asked.join(u'\n').toStdString();
    EXPECT_TRUE(asked.first().contains(QStringLiteral("can only be read on this system"))) << asked.first().toStdString();
    QFile log(access.FilePath(QStringLiteral("ImportError.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("can only be read on this system")));
    EXPECT_EQ(DB_BoreholeNames(access.Folder()).size(), 4);
}

}  // namespace
