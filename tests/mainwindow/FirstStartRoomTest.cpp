// The main window's first start on the screens people use, at the scales
// they set: the window takes a size in which the design page keeps its
// body's room wherever the screen has that room, before the project tree and
// the pages share the size out, and the tree still shows its names whole.
// Bounds the user left stay as they were.

#include "designer/ui/VertLogDesign.h"
#include "editor/ui/DataEditor.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "platform/AppContext.h"
#include "support/ScriptedUiServices.h"
#include "support/ShippedLibraries.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// The body's room in a design page: the height its columns are designed in.
constexpr int kBodyRoom = 300;
// The least desktop on which the window keeps both the tree's and the body's
// room.
constexpr QSize kLeastSize(1100, 660);

// A home of the test's own whose settings are made for a desktop of that
// size, as the program makes them for the screen it starts on; a question
// the test does not expect fails it.
class DesktopHome {
public:
    explicit DesktopHome(QSize desktop)
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", m_home.path().toUtf8());
        TDNAStartup startup;
        startup.ExecutablePath = m_home.path() + QStringLiteral("/bin/quendal");
        startup.ScreenSize = desktop;
        AppContext::instance().install(std::make_unique<TDNA>(startup));
        installUiServices(std::make_unique<ScriptedUiServices>());
    }
    ~DesktopHome()
    {
        AppContext::instance().reset();
        if (m_savedHome.isNull())
            qunsetenv("QUENDAL_HOME");
        else
            qputenv("QUENDAL_HOME", m_savedHome);
    }
    DesktopHome(const DesktopHome &) = delete;
    DesktopHome &operator=(const DesktopHome &) = delete;

private:
    QByteArray m_savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir m_home;
};

// A start in a new home made for a desktop of that size (a first start,
// unless bounds the user left are given), on a project folder with the
// samples' design; the main window is shown with its start pages.
class FirstStart {
public:
    explicit FirstStart(QSize desktop, const QRect &remembered = QRect()) : home(desktop)
    {
        ScreenMetrics::setScreenPpi(96);
        if (remembered.isValid()) {
            DNA().MainBounds = TRect{remembered.left(), remembered.top(), remembered.left() + remembered.width(),
                                     remembered.top() + remembered.height()};
            DNA().QdINI->WriteInteger(QStringLiteral("SYS"), QStringLiteral("MAIN_FRM_BOTTOM"),
                                      DNA().MainBounds.Bottom);
        }
        const QString design = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        QFile::copy(TestPaths::Share() + QStringLiteral("Samples/Lithology1.LDFX8"), design);
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = design;
        DNA().CreatePreviews = false;
        RegisterDesignWindowPage();
        RegisterDataEditorPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({}, desktop);
        ShowDesignPage();
    }
    ~FirstStart() { window.reset(); }

    // The design page, brought to the front as the user clicks its tab.
    TLogDesignVertFrm *DesignPage() const { return window->findChild<TLogDesignVertFrm *>(); }

    DesktopHome home;
    ShippedLibraries libraries;
    QTemporaryDir project;
    std::unique_ptr<TQd8MainFrm> window;

private:
    void ShowDesignPage()
    {
        if (TLogDesignVertFrm *page = DesignPage())
            window->MainPc()->setCurrentWidget(page);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

TEST(FirstStartRoom, TheDesignBodyKeepsItsRoomOnEveryScreenThatHasIt)
{
    const QSize screens[] = {{1366, 768}, {1920, 1080}, {1280, 720}};
    const double scales[] = {1.0, 1.25, 1.5, 2.0};
    for (const QSize &screen : screens) {
        for (const double scale : scales) {
            // The room for windows in device-independent pixels.
            const QSize desktop(int(screen.width() / scale), int(screen.height() / scale));
            SCOPED_TRACE(QStringLiteral("%1x%2 at %3 (%4x%5)")
                             .arg(screen.width())
                             .arg(screen.height())
                             .arg(scale)
                             .arg(desktop.width())
                             .arg(desktop.height())
                             .toStdString());
            FirstStart start(desktop);
            ASSERT_NE(start.DesignPage(), nullptr) << "the remembered design does not open";
            const QRect placed = start.window->geometry();
            const int body = start.DesignPage()->Part(dBody).Panel->height();
            const TProjectTree &tree = *start.window->ProjectTree();
            const int names = tree.NamesWidth() + 2 * tree.frameWidth();
            if (desktop.width() >= kLeastSize.width() && desktop.height() >= kLeastSize.height()) {
                // (The offscreen platform puts a frame of its own around the window.)
                EXPECT_LE(placed.width(), desktop.width());
                EXPECT_LE(placed.height(), desktop.height());
                EXPECT_GE(body, kBodyRoom) << "window " << placed.width() << "x" << placed.height();
                // The pages took their room beside the tree, not out of it.
                EXPECT_GE(tree.width(), names) << "the tree is " << tree.width() << " px wide";
            } else {
                // A smaller screen is taken whole, as far as the window can
                // be made that small, and the body gets what it leaves.
                EXPECT_EQ(placed.size(), desktop.expandedTo(start.window->minimumSizeHint()))
                    << "body " << body << ", tree " << tree.width();
            }
        }
    }
}

TEST(FirstStartRoom, RememberedBoundsStayAsTheUserLeftThem)
{
    FirstStart start(QSize(1280, 720), QRect(50, 60, 900, 500));
    EXPECT_EQ(start.window->geometry().size(), QSize(900, 500));
}

}  // namespace
