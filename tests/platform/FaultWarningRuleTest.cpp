// The suite's rule on Qt's fault warnings: a key two actions claim, a
// connection that is not made and a second layout on one widget each fail
// the test that caused them; other warnings do not.

#include "support/FaultWarnings.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Two actions of one window claim Ctrl+K; the user presses it.
void PressAKeyTwoActionsClaim()
{
    QWidget window;
    for (int i = 0; i < 2; ++i) {
        auto *action = new QAction(&window);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        window.addAction(action);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
}

void ConnectToASignalThatDoesNotExist()
{
    QObject sender;
    QObject receiver;
    QObject::connect(&sender, SIGNAL(neverDeclared()), &receiver, SLOT(deleteLater()));
}

void ConnectToNothing()
{
    QObject sender;
    QObject *receiver = nullptr;
    QObject::connect(&sender, SIGNAL(destroyed()), receiver, SLOT(deleteLater()));
}

void GiveAWidgetASecondLayout()
{
    QWidget widget;
    new QVBoxLayout(&widget);
    // The widget refuses the second layout and does not take it over.
    const std::unique_ptr<QHBoxLayout> refused(new QHBoxLayout(&widget));
}

TEST(FaultWarningRule, EachFaultWarningFailsTheTestThatCausedIt)
{
    EXPECT_NONFATAL_FAILURE(PressAKeyTwoActionsClaim(), "Ambiguous shortcut overload");
    EXPECT_NONFATAL_FAILURE(ConnectToASignalThatDoesNotExist(), "No such signal");
    EXPECT_NONFATAL_FAILURE(ConnectToNothing(), "Cannot connect");
    EXPECT_NONFATAL_FAILURE(GiveAWidgetASecondLayout(), "which already has a layout");
}

TEST(FaultWarningRule, OtherWarningsAreOnlyPrinted)
{
    // Fails this test if the handler took it for a fault.
    qWarning("QPainter::begin: Paint device returned engine == 0, type: 3");
}

}  // namespace
