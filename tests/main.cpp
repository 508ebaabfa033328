#include "platform/AppContext.h"
#include "platform/MissingInstallation.h"
#include "support/FaultWarnings.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Fonts, QPainter and widgets need an application object; tests never need a display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The C library's locale as a user's machine may set it (the application
    // object took it from the environment): the file readers and writers are
    // run a second time under a decimal comma, so that a number read or
    // written through it is caught.
    if (const char *locale = std::getenv("QUENDAL_TEST_C_LOCALE")) {
        if (!std::setlocale(LC_ALL, locale)) {
            std::fprintf(stderr, "The locale %s is missing: run scripts/deps.\n", locale);
            return 1;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    InstallFaultWarningHandler();
    // A test that builds a page alone installs what the page reaches through
    // the main window, or expects the report itself.
    SetMissingInstallationHandler(
        [](const QString &lacking) { ADD_FAILURE() << "Not installed: " << lacking.toStdString(); });
    // Workers find the program-wide objects made before they started.
    AppContext::setWorkerMakeHandler([](const char *typeName) {
        ADD_FAILURE() << "A program-wide object was first made on a worker: " << typeName;
    });
    return RUN_ALL_TESTS();
}
