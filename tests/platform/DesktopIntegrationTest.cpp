/*
 * Checks that the desktop entry, the MIME types and the icon under the source tree's share folder
 * can be installed into a data home and removed again. Two helpers take the shipped texts apart:
 * one fetches a key's value from a desktop entry, the other gathers glob patterns by MIME type.
 * The tests compare these with expected values, first on the texts alone and then in temporary
 * folders that stand for the user's data home. The target folder is an argument of the install and
 * remove calls, which is what lets a temporary one take its place.
 */
#include "support/TestPaths.h"
#include "platform/Compat.h"
#include "platform/DesktopIntegration.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

namespace {

const QString kShare = TestPaths::SourceDir() + QStringLiteral("/share");

QString ReadText(const QString &path)
{
    return QString::fromUtf8(ReadFileBytes(path));
}

// Takes the first line that starts with the key. The ^ keeps Exec from matching inside TryExec,
// and the = straight after the key keeps Name from matching a translated Name[de]. A missing key
// and an empty value both give an empty string. The key enters the pattern unescaped, so it must
// hold no regex characters.
QString EntryValue(const QString &entry, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^") + key + QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

// MIME type -> glob patterns of the shipped shared-mime-info file.
std::map<QString, QStringList> MimeGlobs(const QString &xml)
{
    std::map<QString, QStringList> globs;
    QXmlStreamReader reader(xml);
    // Remembers the last mime-type element, under which the glob elements that follow are filed. A
    // type without a glob gets no map entry.
    QString type;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("mime-type"))
            type = reader.attributes().value(QLatin1String("type")).toString();
        else if (reader.name() == QLatin1String("glob"))
            globs[type] << reader.attributes().value(QLatin1String("pattern")).toString();
    }
    // atEnd() also turns true on a parse error, so malformed XML just ends the loop; without this
    // check a broken file would pass for a short one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return globs;
}

}  // namespace

TEST(DesktopIntegration, ExecLinePointsAtTheExecutable)
{
    // A path with a space is only quoted. Inside the quotes, $ and " get a backslash, which is
    // then doubled by the escaping of entry values, so a$b is written as a\\$b. A backslash in the
    // path is doubled twice and becomes four.
    const std::pair<const char *, const char *> cases[] = {
        {"/usr/bin/quendal", "Exec=/usr/bin/quendal %F"},
        {"/opt/My Apps/quendal", "Exec=\"/opt/My Apps/quendal\" %F"},
        {"/opt/a$b\"c/quendal", "Exec=\"/opt/a\\\\$b\\\\\"c/quendal\" %F"},
        {"/opt/back\\slash/quendal", "Exec=\"/opt/back\\\\\\\\slash/quendal\" %F"},
    };
    const QString shipped = ReadText(JoinPath(kShare, DesktopEntryFile));
    for (const auto &[executable, exec] : cases) {
        const QString entry = DesktopEntryFor(shipped, QString::fromUtf8(executable));
        EXPECT_EQ(QStringLiteral("Exec=") + EntryValue(entry, QStringLiteral("Exec")), QString::fromUtf8(exec));
        EXPECT_EQ(EntryValue(entry, QStringLiteral("TryExec")), QString::fromUtf8(executable));
        EXPECT_EQ(EntryValue(entry, QStringLiteral("Name")), QStringLiteral("Quendal 8"));
    }
}

TEST(DesktopIntegration, ShippedTypesCoverEveryDocumentKindWhateverTheCase)
{
    const auto globs = MimeGlobs(ReadText(JoinPath(kShare, MimeTypesFile)));
    const QStringList entryTypes = EntryValue(ReadText(JoinPath(kShare, DesktopEntryFile)), QStringLiteral("MimeType"))
                                       .split(u';', Qt::SkipEmptyParts);
    // Equal sizes, together with the lookups below, make the two lists agree both ways: a type
    // only in the MIME file would upset the count, one only in the entry the lookup.
    EXPECT_EQ(entryTypes.size(), qsizetype(globs.size()));
    for (const QString &type : entryTypes)
        EXPECT_TRUE(globs.count(type)) << type.toStdString();
    // shared-mime-info matches lower-case patterns without regard to case.
    for (const char *name : {"Well.ldat8", "Well.ldat8x", "Log.LDFX8", "Log.QDT8", "Run.btc8", "Old.dat"}) {
        // Counted over the patterns of all types, so 1 means the name is neither missed nor
        // claimed twice.
        int matches = 0;
        for (const auto &[type, patterns] : globs)
            for (const QString &pattern : patterns) {
                EXPECT_EQ(pattern, pattern.toLower());
                matches += MatchesMask(QString::fromLatin1(name), pattern) ? 1 : 0;
            }
        EXPECT_EQ(matches, 1) << name;
    }
}

TEST(DesktopIntegration, InstallsAndRemovesForTheUser)
{
    QTemporaryDir dataHome;
    const QString exe = QStringLiteral("/opt/quendal/bin/quendal");
    InstallDesktopIntegration(kShare, exe, dataHome.path());
    for (const QString &file : {DesktopEntryFile, MimeTypesFile, IconFile})
        EXPECT_TRUE(QFileInfo::exists(JoinPath(dataHome.path(), file))) << file.toStdString();
    const QString entry = ReadText(JoinPath(dataHome.path(), DesktopEntryFile));
    EXPECT_EQ(EntryValue(entry, QStringLiteral("Exec")), exe + QStringLiteral(" %F"));
    // The MIME file arrives byte for byte, while the entry is rewritten for the executable.
    EXPECT_EQ(ReadFileBytes(JoinPath(dataHome.path(), MimeTypesFile)), ReadFileBytes(JoinPath(kShare, MimeTypesFile)));
    // The desktop's own checker, where it is installed, accepts the entry.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {JoinPath(dataHome.path(), DesktopEntryFile)});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    }

    RemoveDesktopIntegration(dataHome.path());
    for (const QString &file : {DesktopEntryFile, MimeTypesFile, IconFile})
        EXPECT_FALSE(QFileInfo::exists(JoinPath(dataHome.path(), file))) << file.toStdString();
    EXPECT_NO_THROW(RemoveDesktopIntegration(dataHome.path()));  // nothing left to remove
}

TEST(DesktopIntegration, AnIncompleteShareWritesNothing)
{
    QTemporaryDir share, dataHome;
    for (const QString &file : {DesktopEntryFile, MimeTypesFile}) {
        // QFile::copy does not create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(JoinPath(share.path(), file)).absolutePath());
        QFile::copy(JoinPath(kShare, file), JoinPath(share.path(), file));
    }
    // FAIL() returns from the test, so the check after the block runs only when the exception
    // came.
    try {
        InstallDesktopIntegration(share.path(), QStringLiteral("/usr/bin/quendal"), dataHome.path());
        FAIL() << "a missing icon must be reported";
    } catch (const Exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("quendal8.svg"))) << error.what();
    }
    // Folders count as content too, so the icon must be missed before any target folder is made.
    EXPECT_TRUE(QDir(dataHome.path()).isEmpty());
}
