// Captions, menu items and file filters the program shows are spelled right.
// A misspelling once mended comes back easily with copied code, so the sources
// are searched for the old texts inside string literals. Field names, keys and
// texts stored in files (the design key "IMBED", the Imbed member) are not
// captions and stay as they are; only quoted texts are matched.

#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct Misspelling {
    const char *wrong;
    const char *right;
};
const Misspelling kMisspellings[] = {
    {"Selecteded Pages", "Selected Pages"},
    {"Pfd File", "Pdf File"},
    {"AGL Files", "AGS Files"},
    {"Add Location Fileds", "Add Location Fields"},
    {"Add Latitude/Logitude", "Add Latitude/Longitude"},
    {"Imbed in Output Log", "Embed in Output Log"},
    {"Checking fro newer", "Checking for newer"},
};

// Every line of the program's sources and shipped help pages with the text
// inside a string literal or page text, as "file:line".
QStringList PlacesOf(const QString &text)
{
    QStringList places;
    const QDir root(TestPaths::SourceDir());
    const QRegularExpression quoted(QStringLiteral("\"[^\"]*%1").arg(QRegularExpression::escape(text)));
    const QRegularExpression inPage(QRegularExpression::escape(text));
    for (const char *folder : {"src", "app", "tools", "share/quendal8/help"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.htm"),
                         QStringLiteral("*.html")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const bool page = path.endsWith(QLatin1String(".htm")) || path.endsWith(QLatin1String(".html"));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                if ((page ? inPage : quoted).match(lines[i]).hasMatch())
                    places << QStringLiteral("%1:%2").arg(root.relativeFilePath(path)).arg(i + 1);
        }
    }
    return places;
}

TEST(CaptionSpelling, OldMisspellingsAreGoneAndTheMendedTextsAreShown)
{
    for (const Misspelling &m : kMisspellings) {
        SCOPED_TRACE(m.wrong);
        EXPECT_EQ(PlacesOf(QLatin1String(m.wrong)), QStringList());
        EXPECT_FALSE(PlacesOf(QLatin1String(m.right)).isEmpty()) << "the mended caption " << m.right;
    }
}

}  // namespace
