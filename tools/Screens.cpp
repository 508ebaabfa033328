// Opens each window of the program offscreen on the shipped samples and
// writes one PNG picture per window, so a person can look at all of them at
// once. Usage: Screens [output folder]   (default: out/screens)
//
// Every text a window cuts off, and every way a dialog differs from its
// siblings, is listed after the picture's path, so that neither is left to be
// spotted by eye.
//
// Nothing of the user's is touched: the settings live in a temporary home
// for the run, and every question a window asks is answered unattended.

#include "platform/AppContext.h"
#include "screens/FitCheck.h"
#include "screens/LookConsistency.h"
#include "screens/ScreenCatalog.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUENDAL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendal 8"));

    const QString outFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("out/screens");
    if (!QDir().mkpath(outFolder)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(outFolder));
        return 1;
    }

    int failures = 0;
    int unfit = 0;
    failures += VisitScreens(home.path(), [&](QWidget &window, const QString &name) {
        const QString path = QDir(outFolder).filePath(name + QStringLiteral(".png"));
        if (window.grab().save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            ++failures;
        }
        for (const UnfitText &text : FindUnfitTexts(window)) {
            std::printf("  does not fit: %s\n", qPrintable(DescribeUnfitText(name, text)));
            ++unfit;
        }
        for (const QString &found : FindInconsistencies(window, DNA().Inches)) {
            std::printf("  differs: %s: %s\n", qPrintable(name), qPrintable(found));
            ++unfit;
        }
    });
    if (unfit > 0)
        std::printf("%d findings about the look\n", unfit);
    AppContext::instance().reset();
    return failures == 0 ? 0 : 1;
}
