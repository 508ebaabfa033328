// Opens each window of the program offscreen on the shipped samples and
// writes one PNG picture per window, so a person can look at all of them at
// once. Usage: Screens [--scale FACTOR] [output folder]   (default: out/screens)
//
// A run without --scale ends with a second run of itself at 1.5 times the
// size, which draws the design window and its dialogs again (their pictures
// end in "-x1.5"): a screen scale can only be chosen before the application
// exists, so it needs a process of its own.
//
// Every text a window cuts off, every way a dialog differs from its siblings
// and every sign of a dialog left unfinished (no way out, a length without
// its unit, a window half empty) is listed after the picture's path (the
// differences between windows after the last picture), so that none is left
// to be spotted by eye.
//
// Nothing of the user's is touched: the settings live in a temporary home
// for the run, and every question a window asks is answered unattended.

#include "platform/AppContext.h"
#include "screens/FinishCheck.h"
#include "screens/FitCheck.h"
#include "screens/LookConsistency.h"
#include "screens/ScreenCatalog.h"
#include "screens/SiblingLook.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace {

// The scale of the second run.
constexpr const char *kSecondScale = "1.5";

struct Arguments {
    QString scale;  // empty: the full run at the screen's own scale
    QString outFolder = QStringLiteral("out/screens");
};

// False, with a message, for arguments it does not know.
bool ParseArguments(int argc, char **argv, Arguments &args)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--scale")) {
            bool number = false;
            const double factor = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]).toDouble(&number) : 0;
            if (!number || factor <= 0) {
                std::fprintf(stderr, "--scale needs a positive number\n");
                return false;
            }
            args.scale = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "Unknown option %s\nUsage: Screens [--scale FACTOR] [output folder]\n", argv[i]);
            return false;
        } else {
            args.outFolder = arg;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    Arguments args;
    if (!ParseArguments(argc, argv, args))
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read once, when the application starts.
    if (!args.scale.isEmpty())
        qputenv("QT_SCALE_FACTOR", args.scale.toLatin1());
    QTemporaryDir home;
    qputenv("QUENDAL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendal 8"));

    const QString &outFolder = args.outFolder;
    if (!QDir().mkpath(outFolder)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(outFolder));
        return 1;
    }

    int failures = 0;
    int unfit = 0;
    TSiblingLook siblings;
    const QString suffix = args.scale.isEmpty() ? QString() : QStringLiteral("-x") + args.scale;
    const ScreenVisitor saveScreen = [&](QWidget &window, const QString &name) {
        const QString path = QDir(outFolder).filePath(name + suffix + QStringLiteral(".png"));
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
        for (const QString &found : FindUnfinishedLooks(window)) {
            std::printf("  unfinished: %s: %s\n", qPrintable(name), qPrintable(found));
            ++unfit;
        }
        siblings.Add(window, name + suffix);
    };
    failures += args.scale.isEmpty() ? VisitScreens(home.path(), saveScreen) : VisitScaledScreens(saveScreen);
    for (const QString &found : siblings.Differences()) {
        std::printf("  differs from its siblings: %s\n", qPrintable(found));
        ++unfit;
    }
    if (unfit > 0)
        std::printf("%d findings about the look\n", unfit);
    AppContext::instance().reset();
    if (args.scale.isEmpty()) {
        std::fflush(stdout);
        const QStringList second{QStringLiteral("--scale"), QString::fromLatin1(kSecondScale), outFolder};
        if (QProcess::execute(QCoreApplication::applicationFilePath(), second) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
