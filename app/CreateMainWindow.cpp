#include "CreateMainWindow.h"

#include "platform/DocumentHandOff.h"

#include <QLabel>

std::unique_ptr<QMainWindow> CreateMainWindow(TDocumentHandOff &handOff)
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Quendal 8"));
    auto *label = new QLabel(QStringLiteral("Quendal 8"), window.get());
    label->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(label);
    window->resize(1024, 768);
    QMainWindow *shown = window.get();
    QObject::connect(&handOff, &TDocumentHandOff::HandedOver, shown, [shown](const QStringList &) {
        if (shown->isMinimized())
            shown->showNormal();
        shown->raise();
        shown->activateWindow();
    });
    window->show();
    return window;
}
