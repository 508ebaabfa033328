/*
 * Checks that a window title with a path in it is cut to fit the window and restored when there is
 * room, and that a window can be made to widen to its title. Both helpers are called once and must
 * keep working through later resizes and title changes. Widths are measured in the application's
 * font, with 120 pixels set aside beside the text.
 */
#include "platform/ui/PathTitle.h"

#include "support/PathTitle.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/home/geologist/Projects/Harrowgate Road/Libraries/Quendal8.qdkey");

int TitleWidth(const QWidget &window)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(window.windowTitle());
}

TEST(PathTitle, ThePathShortensToTheWindowAndLengthensAgain)
{
    TestHome home;
    QWidget window;
    window.resize(300, 200);
    window.show();
    SetTitleWithPath(window, QStringLiteral("Keyword Selector"), kPath);
    // Of the window's 300 pixels the title may take at most 180.
    EXPECT_LT(TitleWidth(window) + 120, 301) << window.windowTitle().toStdString();
    EXPECT_TRUE(TitleNames(window.windowTitle(), QStringLiteral("Keyword Selector"), kPath));

    window.resize(1200, 200);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Keyword Selector - ") + kPath);

    // Naming another file keeps one title, not one per call.
    SetTitleWithPath(window, QStringLiteral("Keyword Selector"), QStringLiteral("/tmp/Other.qdkey"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Keyword Selector - /tmp/Other.qdkey"));
}

TEST(PathTitle, ASmallWindowWidensToItsTitleWhenShown)
{
    TestHome home;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Delete Rows from Grid"));
    window.resize(100, 80);
    WidenToTitle(window);
    window.show();
    QApplication::processEvents();
    EXPECT_GE(window.width(), TitleWidth(window) + 120);

    window.setWindowTitle(QStringLiteral("A much longer title than the one before it"));
    // No events are processed in between: the new title widens the window at once.
    EXPECT_GE(window.width(), TitleWidth(window) + 120);
}

}  // namespace
