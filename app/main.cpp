#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendal 8"));
    QApplication::setOrganizationName(QStringLiteral("Halvorix"));

    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Headless start: the application context is set up, nothing to show.
        std::printf("Quendal 8 started headless; no window is shown.\n");
        return 0;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quendal 8"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
