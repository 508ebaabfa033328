/*
 * Checks that a file is handed to the opener for its kind, and that the kind follows from the last
 * extension alone, in any letter case. The tests create empty files in a temporary folder and pass
 * OpenAnyFile a table of openers that only record their calls. The returned kind and the recorded
 * calls are then compared, because a kind can be reported without anything having been opened.
 */
#include "shell/OpenAnyFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Openers that record which kind opened which file.
struct RecordingOpeners {
    std::vector<std::pair<TQD8FileType, QString>> opened;
    TFileOpeners openers()
    {
        TFileOpeners table;
        // Each slot captures its own k by value, so the recorded kind shows which slot was called.
        // The lambdas also hold this, so the table must not be used after the struct is gone.
        for (int k = 0; k < kOpenableFileTypes; ++k)
            table[k] = [this, k](const QString &fn) { opened.emplace_back(TQD8FileType(k), fn); };
        return table;
    }
};

struct KindCase {
    const char *fileName;
    TQD8FileType kind;
};

class OpenAnyFileKinds : public ::testing::TestWithParam<KindCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(OpenAnyFileKinds, ExistingFileOpensByItsExtensionWhateverItsCase)
{
    const QString path = dir.filePath(QString::fromUtf8(GetParam().fileName));
    // An empty file is enough: it has to exist, but the kind comes from its name.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    RecordingOpeners rec;
    EXPECT_EQ(OpenAnyFile(path, rec.openers()), GetParam().kind);
    if (GetParam().kind == ftFailed) {
        EXPECT_TRUE(rec.opened.empty());
    } else {
        ASSERT_EQ(rec.opened.size(), 1u);
        EXPECT_EQ(rec.opened[0].first, GetParam().kind);
        EXPECT_EQ(rec.opened[0].second, QFileInfo(path).absoluteFilePath());
    }
}

// Only the part after the last dot counts: "a.b.ldat8" is ftDat8, while "archive.ldat8.zip" fails.
// "ldat8" has no dot and therefore no extension.
INSTANTIATE_TEST_SUITE_P(Extensions, OpenAnyFileKinds,
                         ::testing::Values(KindCase{"Well.LDAT8", ftDat8}, KindCase{"Well.ldat8", ftDat8},
                                           KindCase{"Well.ldat8x", ftDatTemplate},
                                           KindCase{"Well.LDAT8X", ftDatTemplate}, KindCase{"old.DAT", ftDat7},
                                           KindCase{"Log.QDT8", ftLog}, KindCase{"log.qdt8", ftLog},
                                           KindCase{"Design.ldfx8", ftDesign}, KindCase{"Design.LDFX8", ftDesign},
                                           KindCase{"list.btc8", ftBTC}, KindCase{"notes.txt", ftFailed},
                                           KindCase{"Design.LDFX8H", ftFailed}, KindCase{"ldat8", ftFailed},
                                           KindCase{"archive.ldat8.zip", ftFailed}, KindCase{"a.b.ldat8", ftDat8}));

TEST(OpenAnyFile, MissingFileOrFolderOpensNothing)
{
    QTemporaryDir dir;
    // The folder carries a valid extension, so it can only be turned down for not being a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ldat8"));
    RecordingOpeners rec;
    EXPECT_EQ(OpenAnyFile(dir.filePath(QStringLiteral("gone.ldat8")), rec.openers()), ftFailed);
    EXPECT_EQ(OpenAnyFile(dir.filePath(QStringLiteral("folder.ldat8")), rec.openers()), ftFailed);
    EXPECT_EQ(OpenAnyFile(QString(), rec.openers()), ftFailed);
    EXPECT_TRUE(rec.opened.empty());
}

TEST(OpenAnyFile, KindWithoutOpenerStillReportsItsKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.BTC8"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // No slot of this table has an opener, so the kind must be returned without a call.
    EXPECT_EQ(OpenAnyFile(path, TFileOpeners{}), ftBTC);
}

}  // namespace
