// The help window: pages with their contents, back and forward, the search,
// one window for the whole program, and help asked for from a modal dialog.

#include "shell/ui/HelpWindow.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Drives the real help window over a small book of four pages, written to a temporary folder for
// each test. The fixture's constructor writes the pages, show() opens one of them through
// ShowHelpWindow, and the tests then read the window's title, tree, browser and actions. The
// headings and links of index.htm become the contents tree, and the words in the page bodies
// decide what the search finds, so a change to a page's text changes what the tests must expect.
// The whole program shares one window, so a reference from an earlier show() still names the
// window that a later one changes.
QByteArray Page(const char *title, const char *body)
{
    return QByteArray("<html><head><title>") + title + "</title></head><body><h1>" + title + "</h1>" + body +
           "</body></html>";
}

class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindowTest()
    {
        // Each h2 becomes a section and each link below it an entry. The tree shows the page's own
        // title and not the link's text: the link says "Bar graphs", the entry "Bar graph column".
        write("index.htm", Page("Contents", "<h2>Columns</h2><ul><li><a href=\"curves.htm\">Curve column</a></li>"
                                            "<li><a href=\"bars.htm\">Bar graphs</a></li></ul>"
                                            "<h2>Data</h2><ul><li><a href=\"grid.htm\">The grid</a></li></ul>"));
        // The search test counts on "scale" being in this page and in bars.htm, but not in the
        // other two.
        write("curves.htm", Page("Curve column", "<p>Draws point data with a scale. See <a href=\"grid.htm\">the "
                                                 "grid</a>.</p><h2><a name=\"legend\"></a>Legend</h2><p>Labels.</p>"));
        write("bars.htm", Page("Bar graph column", "<p>Bars of interval data, with a scale.</p>"));
        write("grid.htm", Page("The grid", "<p>Cells and rows.</p>"));
    }

    // A failed ASSERT leaves only this function, so the constructor would go on to the next page.
    void write(const char *name, const QByteArray &content)
    {
        ASSERT_TRUE(WriteTestFile(dir.filePath(QLatin1String(name)), content));
    }
    QString folder() const { return dir.path() + u'/'; }
    THelpWindow &show(const char *page) { return ShowHelpWindow(folder(), folder() + QLatin1String(page)); }

    // Lists the tree from top to bottom, with two blanks before an item that has a parent, so one
    // list of strings checks order and nesting together.
    static QStringList treeTexts(QTreeWidget &tree)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            texts << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return texts;
    }
    // Gives the first item with exactly this text, or null when there is none.
    static QTreeWidgetItem *item(QTreeWidget &tree, const QString &text)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    TestHome home;  // the window lives among the program's globals, which it resets
    QTemporaryDir dir;
};

TEST_F(HelpWindowTest, ShowsThePageBesideTheContents)
{
    THelpWindow &window = show("curves.htm");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("curves"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quendal 8 Help - Curve column"));
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Draws point data")));
    EXPECT_EQ(treeTexts(*window.ContentsTree()),
              (QStringList{"Columns", "  Curve column", "  Bar graph column", "Data", "  The grid"}));
    ASSERT_NE(window.ContentsTree()->currentItem(), nullptr);
    EXPECT_EQ(window.ContentsTree()->currentItem()->text(0), QStringLiteral("Curve column"));
}

TEST_F(HelpWindowTest, ContentsLinksBackAndForwardMoveBetweenPages)
{
    THelpWindow &window = show("curves.htm#legend");
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("curves"));
    // The page a window opens with has nothing before it to go back to.
    EXPECT_FALSE(window.BackAction()->isEnabled());

    // Making an entry current is enough to open its page; no click is needed.
    window.ContentsTree()->setCurrentItem(item(*window.ContentsTree(), QStringLiteral("Bar graph column")));
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("bars"));
    window.Browser()->setSource(QUrl::fromLocalFile(folder() + QStringLiteral("grid.htm")));  // a link followed
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("grid"));
    EXPECT_EQ(window.ContentsTree()->currentItem()->text(0), QStringLiteral("The grid"));

    // The pages visited so far are curves, bars and grid, so Back leads to bars and Forward to
    // grid again.
    ASSERT_TRUE(window.BackAction()->isEnabled());
    window.BackAction()->trigger();
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("bars"));
    ASSERT_TRUE(window.ForwardAction()->isEnabled());
    window.ForwardAction()->trigger();
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("grid"));
    window.ContentsAction()->trigger();
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("index"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quendal 8 Help - Contents"));
}

TEST_F(HelpWindowTest, SearchListsThePagesAndMarksTheWords)
{
    THelpWindow &window = show("grid.htm");
    QLineEdit &search = *window.SearchBox();
    QTest::keyClicks(&search, QStringLiteral("scale"));
    // The results are a flat list without sections. The page shown before, grid, is not among
    // them, so the window moves to the first one found.
    EXPECT_EQ(treeTexts(*window.ContentsTree()), (QStringList{"Bar graph column", "Curve column"}));
    // The page beside the results is one of them, chosen in the list.
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("bars"));
    ASSERT_NE(window.ContentsTree()->currentItem(), nullptr);
    EXPECT_EQ(window.ContentsTree()->currentItem()->text(0), QStringLiteral("Bar graph column"));

    QTest::keyClick(&search, Qt::Key_Return);
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("bars")) << "Enter opens the first page found";
    const QList<QTextEdit::ExtraSelection> marks = window.Browser()->extraSelections();
    // One mark, because the text of bars.htm holds "scale" once.
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.front().cursor.selectedText(), QStringLiteral("scale"));

    // A page must hold every word. Two pages hold "scale" but none holds "lithology", so only the
    // notice is left, disabled so that it cannot be chosen as a page.
    search.setText(QStringLiteral("scale lithology"));
    ASSERT_EQ(window.ContentsTree()->topLevelItemCount(), 1);
    EXPECT_EQ(window.ContentsTree()->topLevelItem(0)->text(0), QStringLiteral("No page holds every word"));
    EXPECT_FALSE(window.ContentsTree()->topLevelItem(0)->flags() & Qt::ItemIsEnabled);

    search.clear();
    // Two sections and three pages make the five lines.
    EXPECT_EQ(treeTexts(*window.ContentsTree()).size(), 5) << "the contents again";
    EXPECT_TRUE(window.Browser()->extraSelections().isEmpty());
}

TEST_F(HelpWindowTest, OneWindowServesTheProgram)
{
    THelpWindow &first = show("curves.htm");
    THelpWindow &second = show("grid.htm");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(OpenHelpWindow(), &first);
    EXPECT_EQ(second.CurrentTopic(), QStringLiteral("grid"));

    QTemporaryDir other;
    ASSERT_TRUE(WriteTestFile(other.filePath(QStringLiteral("index.htm")), Page("Other help", "<p>x</p>")));
    // The folder is given without a closing slash, and the book's Folder() adds it. The same
    // window takes on the new book, so "second" can still be used below.
    ShowHelpWindow(other.path(), other.filePath(QStringLiteral("index.htm")));
    EXPECT_EQ(second.Book()->Folder(), other.path() + u'/') << "another folder's pages";
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Quendal 8 Help - Other help"));
}

TEST_F(HelpWindowTest, HelpFromAModalDialogIsUsableAndOutlivesIt)
{
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    // Shown with show() and not exec(), which would not return until the dialog closed.
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    THelpWindow &window = show("curves.htm");
    // An application-modal dialog blocks input to the program's other windows, but not to its own
    // child windows.
    EXPECT_EQ(window.parentWidget(), &dialog) << "above the dialog, so the dialog does not block it";
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.isVisible());

    dialog.reject();
    ASSERT_EQ(OpenHelpWindow(), &window);
    // Qt deletes children with their parent, so the help window must have let go of the dialog
    // before the dialog is destroyed at the end of this test.
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_TRUE(window.isVisible()) << "still open after the dialog closed";
    EXPECT_EQ(window.CurrentTopic(), QStringLiteral("curves"));
}

TEST_F(HelpWindowTest, AnOpenHelpWindowDoesNotKeepTheProgramRunning)
{
    QWidget main;
    main.show();
    show("curves.htm");
    // The application decides to quit only inside its event loop, so close
    // the main window from there; the guard ends a loop the help window holds.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    // This setting belongs to the whole application, so the old value is kept and put back after
    // the loop.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QTimer guard;
    guard.setSingleShot(true);
    // Status 1 can come only from this timer, which tells a loop that had to be stopped after five
    // seconds from one that ended by itself with 0.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    // A zero timer fires once exec() is running, so the close happens inside the loop.
    QTimer::singleShot(0, &main, &QWidget::close);
    const int status = QCoreApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
    EXPECT_EQ(status, 0) << "the program ends with its main window";
}

// The title names the program's help once, then the page's own title: a
// book whose front page bears the help's name does not double it, and a new
// help window opens over the window it was asked from, not in a corner.
TEST_F(HelpWindowTest, TheTitleNamesTheHelpOnceAndTheWindowOpensOverItsAsker)
{
    // Replaces the fixture's front page before the first show(), so the book is read with the new
    // title.
    write("index.htm", Page("Quendal 8 Help", "<p><a href=\"grid.htm\">The grid</a></p>"));
    THelpWindow &window = show("index.htm");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quendal 8 Help"));
    // Closed, small enough to stand anywhere on the screen, and asked for again.
    window.hide();
    window.resize(240, 160);
    window.move(0, 0);
    QWidget asker;
    // The asker's centre lies near (569, 399), while the help window left at the corner has its
    // centre near (120, 80). That is over 700 pixels away, so the limit of 40 is met only if the
    // window was moved.
    asker.setGeometry(420, 300, 300, 200);
    asker.show();
    QApplication::setActiveWindow(&asker);
    const QPoint askerCentre = asker.frameGeometry().center();
    show("index.htm");
    EXPECT_LT((window.frameGeometry().center() - askerCentre).manhattanLength(), 40)
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    show("grid.htm");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quendal 8 Help - The grid"));
}

}  // namespace
