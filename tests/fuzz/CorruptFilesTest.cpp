// Every file reader against hostile input, in the ordinary build: each
// corrupt fixture (an input that once crashed, hung or exhausted a reader)
// must now give its recorded outcome, and every input of the fuzz
// corpora and samples must be read or refused — never crash — and what is
// read must write and read back the same.

#include "support/TestPaths.h"
#include "fuzz/ReaderDrivers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfoList>

#include <optional>

namespace {

const QString kFixtures = TestPaths::Fixtures();

// The input files of a folder (sidecar ".error" texts left out), by name.
QFileInfoList Inputs(const QString &folder)
{
    QFileInfoList inputs;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix() != QLatin1String("error"))
            inputs << info;
    return inputs;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the input; a round-trip failure or a foreign exception fails the test.
std::optional<ReaderOutcome> Replay(const ReaderDriver &driver, const QFileInfo &input)
{
    try {
        return RunReader(driver, Contents(input.filePath()));
    } catch (const std::exception &e) {
        ADD_FAILURE() << input.filePath().toStdString() << ": " << e.what();
    }
    return std::nullopt;
}

class ReaderInput : public ::testing::TestWithParam<ReaderDriver> {};

}  // namespace

void PrintTo(const ReaderDriver &driver, std::ostream *os)
{
    *os << driver.Name;
}

namespace {

// A fixture with a ".error" text beside it must be refused with that message;
// one without was a sound file that a reader once failed on, and must read.
TEST_P(ReaderInput, CorruptFilesGiveTheirRecordedOutcome)
{
    const ReaderDriver &driver = GetParam();
    for (const QFileInfo &input : Inputs(kFixtures + QStringLiteral("/corrupt/") + QLatin1String(driver.Name))) {
        SCOPED_TRACE(input.fileName().toStdString());
        const std::optional<ReaderOutcome> outcome = Replay(driver, input);
        if (!outcome)
            continue;
        const QString errorFile = input.filePath() + QStringLiteral(".error");
        if (!QFileInfo::exists(errorFile)) {
            EXPECT_FALSE(outcome->Refused) << outcome->Error.toStdString();
            continue;
        }
        EXPECT_TRUE(outcome->Refused);
        EXPECT_EQ(outcome->Error.trimmed().toStdString(),
                  QString::fromUtf8(Contents(errorFile)).trimmed().toStdString());
        EXPECT_FALSE(outcome->Error.trimmed().isEmpty());
    }
}

TEST_P(ReaderInput, FuzzCorpusAndSamplesReplayWithoutFault)
{
    const ReaderDriver &driver = GetParam();
    // Every reader has a corpus: one missing or emptied would make this a
    // test of nothing.
    const QString corpus = kFixtures + QStringLiteral("/../../fuzz/corpus/") + QLatin1String(driver.Name);
    ASSERT_FALSE(Inputs(corpus).isEmpty()) << "no inputs in " << corpus.toStdString();
    for (const char *folder : {"/../../fuzz/corpus/", "/../../fuzz/samples/"}) {
        for (const QFileInfo &input : Inputs(kFixtures + QLatin1String(folder) + QLatin1String(driver.Name))) {
            SCOPED_TRACE(input.filePath().toStdString());
            Replay(driver, input);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderInput, ::testing::ValuesIn(ReaderDrivers().begin(), ReaderDrivers().end()),
                         [](const ::testing::TestParamInfo<ReaderDriver> &info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
