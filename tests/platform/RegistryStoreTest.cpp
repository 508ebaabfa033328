/*
 * Tests a store that keeps named string and integer values under keys in a file. The cases cover
 * when a write may create a key, what reads return for missing or unsuitable values, and how
 * failed writes are reported. Reopening the file or comparing its bytes shows what really reached
 * the disk.
 */
#include "platform/RegistryStore.h"

#include "platform/Paths.h"

#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QString kKey = QStringLiteral("Software\\Halvorix\\Quendal8");

TEST(RegistryStore, ValuesGoOnlyIntoExistingKeysUnlessAskedToCreate)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the first creating write has to make it as well.
    TRegistryStore store(dir.filePath("sub/Registry.ini"));
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_FALSE(store.WriteString(kKey, "UsrData", "/home/u/Data/"));
    EXPECT_FALSE(store.ValueExists(kKey, "UsrData"));
    EXPECT_EQ(store.ReadInteger(kKey, "Install_Date", -1), -1);

    // The last argument allows the key to be created; after that, plain writes to it succeed.
    EXPECT_TRUE(store.WriteInteger(kKey, "Install_Date", 42810, true));
    EXPECT_TRUE(store.KeyExists("software\\halvorix\\quendal8"));  // names ignore case
    EXPECT_TRUE(store.WriteString(kKey, "UsrData", "%HOME%/Data/"));
    EXPECT_TRUE(store.WriteString(kKey, "usrdata", "line\nbreak"));  // replaces, stays one line

    TRegistryStore again(dir.filePath("sub/Registry.ini"));  // another process sees the values
    EXPECT_EQ(again.ReadInteger(kKey, "INSTALL_DATE", 0), 42810);
    EXPECT_EQ(again.ReadString(kKey, "UsrData"), "line break");
    EXPECT_EQ(again.ReadString(kKey, "Missing"), "");
    EXPECT_EQ(again.ReadInteger(kKey, "UsrData", 7), 7);  // not an integer
}

TEST(RegistryStore, CreateKeyAndUnwritableStore)
{
    QTemporaryDir dir;
    TRegistryStore store(dir.filePath("Registry.ini"));
    EXPECT_TRUE(store.CreateKey(kKey));
    EXPECT_TRUE(store.KeyExists(kKey));
    EXPECT_FALSE(store.ValueExists(kKey, "Keywords"));

    // Even with creation allowed, the write below must return false, since no folder can be made
    // at that path.
    TRegistryStore blocked(dir.filePath("Registry.ini/inside"));  // a file where a folder should be
    EXPECT_FALSE(blocked.WriteString(kKey, "Keywords", "x", true));
    EXPECT_FALSE(blocked.KeyExists(kKey));
}

// A disk that fills up while the store is rewritten: the write is refused and
// the store keeps every value it had.
TEST(RegistryStore, AWriteThatCannotReachTheDiskIsRefusedAndLosesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Registry.ini");
    TRegistryStore store(file);
    ASSERT_TRUE(store.WriteString(kKey, "UsrData", "/home/u/Data/", true));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();

    for (WriteStep failing : {WriteStep::Write, WriteStep::Sync, WriteStep::Close}) {
        SCOPED_TRACE(int(failing));
        // The hook returns 0 to let a step proceed or an errno value to make it fail, so each pass
        // breaks exactly one step.
        SetWriteFaultHook([failing](WriteStep step) { return step == failing ? ENOSPC : 0; });
        const bool written = store.WriteString(kKey, "Keywords", "/home/u/k.qdkey");
        // Cleared before the checks, so the fault cannot leak into later passes or tests.
        SetWriteFaultHook({});
        EXPECT_FALSE(written);
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // The file must match byte for byte, so a partly written replacement would fail here.
        EXPECT_EQ(after.readAll(), saved);
        EXPECT_EQ(store.ReadString(kKey, "UsrData"), "/home/u/Data/");
    }
}

}  // namespace
