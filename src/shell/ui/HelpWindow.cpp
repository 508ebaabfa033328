/*
 * Shows the help pages in a single window with a contents tree, a search box and a browser.
 * ShowHelpWindow finds or makes the window, ties it to the modal dialog in force and calls
 * ShowPage, which loads the folder's book if needed and sets the browser's page. Each change of
 * page comes back through PageChanged, which updates title, tree and search marks, so links,
 * history and tree only have to move the browser. While m_filling is set, selection changes made
 * by the code itself open no page.
 */
#include "shell/ui/HelpWindow.h"

#include "platform/ui/ScreenFit.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "shell/HelpTopic.h"

#include <QAction>
#include <QScreen>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kContentsTopic = QStringLiteral("index");
constexpr int kTopicRole = Qt::UserRole;

// How the pages look in the window; the pages themselves stay plain HTML, so
// that they read as well in a web browser.
const QString kPageStyle = QStringLiteral("h1 { font-size: x-large; margin-bottom: 8px; }"
                                          "h2 { font-size: large; margin-top: 14px; margin-bottom: 4px; }"
                                          "p, li { margin-top: 2px; margin-bottom: 4px; }"
                                          "th { text-align: left; background-color: #e8e8e8; }"
                                          "td, th { padding: 3px; }"
                                          "code { font-family: monospace; }");

// The one help window of the program; deleted with the program's globals.
struct HelpWindowHolder {
    // Becomes null when the window deletes itself on closing, so a closed window is neither used
    // again nor deleted twice.
    QPointer<THelpWindow> window;
    ~HelpWindowHolder() { delete window.data(); }
};

QString PageFile(const QString &address)
{
    // Cuts off the anchor: "edit.htm#find" gives "edit.htm", and an address without "#" comes back
    // whole.
    const qsizetype anchor = address.indexOf(u'#');
    return anchor < 0 ? address : address.left(anchor);
}

QUrl PageUrl(const QString &address)
{
    // The anchor is set separately, because fromLocalFile would take "#" as part of the file name.
    // "/help/edit.htm#find" becomes the file "/help/edit.htm" with the fragment "find".
    QUrl url = QUrl::fromLocalFile(PageFile(address));
    const qsizetype anchor = address.indexOf(u'#');
    if (anchor >= 0)
        url.setFragment(address.mid(anchor + 1));
    return url;
}

// Puts the window above the modal dialog in force (or back at the top level
// when there is none), keeping its place and size: a window outside the modal
// dialog's family could not be used while the dialog is open.
void FollowModalDialog(THelpWindow &window)
{
    QWidget *modal = QApplication::activeModalWidget();
    // The window cannot be its own parent, and an unchanged owner needs no move; having no dialog
    // and no parent counts as unchanged too.
    if (modal == &window || window.parentWidget() == modal)
        return;
    // setParent hides the window and can lose its place, so both geometry and visibility are noted
    // first and put back afterwards.
    const QByteArray geometry = window.saveGeometry();
    const bool visible = window.isVisible();
    window.setParent(modal, Qt::Window);
    window.restoreGeometry(geometry);
    if (visible)
        window.show();
    // When the dialog finishes, the same step runs again and moves the window to the next modal
    // dialog or to the top level. Otherwise it would stay a child of the dialog and be deleted
    // with it. Naming the window as context drops the connection if the help is closed first.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        QObject::connect(dialog, &QDialog::finished, &window, [&window] { FollowModalDialog(window); });
}

}  // namespace

QString HelpWindowTitle(const QString &pageTitle)
{
    const QString help = QStringLiteral("Quendal 8 Help");
    const QString title = pageTitle.trimmed();
    // A page that bears the help's own name does not repeat it, and neither does one without a
    // title; " Printing " gives "Quendal 8 Help - Printing".
    return title.isEmpty() || title.compare(help, Qt::CaseInsensitive) == 0 ? help
                                                                            : help + QStringLiteral(" - ") + title;
}

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quendal 8 Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(920, 640);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    m_back->setShortcut(QKeySequence::Back);
    m_forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_contents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"));
    m_contents->setToolTip(QStringLiteral("Show the contents page"));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("HelpSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search the help"));
    m_search->setClearButtonEnabled(true);
    m_search->setToolTip(QStringLiteral("Lists the pages that hold every word typed"));
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    // The action belongs to the window and has no button; adding it here is what makes the Find
    // shortcut work.
    addAction(find);
    connect(find, &QAction::triggered, m_search, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("HelpContents"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    // Titles are never cut short: a narrow list scrolls sideways instead.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->document()->setDefaultStyleSheet(kPageStyle);

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(m_search);
    sideLayout->addWidget(m_tree, 1);
    m_splitter = new QSplitter(this);
    m_splitter->addWidget(side);
    m_splitter->addWidget(m_browser);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({270, 650});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(m_splitter, 1);

    // The browser's signals report changes only, so the buttons must start out disabled.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_contents, &QAction::triggered, this, [this] {
        if (m_book)
            ShowPage(m_book->Folder(), m_book->Folder() + kContentsTopic + QStringLiteral(".htm"));
    });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &THelpWindow::PageChanged);
    connect(m_search, &QLineEdit::textChanged, this, &THelpWindow::ShowSearchResults);
    // Return opens the first result. With an empty box the tree holds the contents, whose first
    // item is no result, so nothing happens.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (QTreeWidgetItem *first = m_tree->topLevelItem(0); first && !m_search->text().trimmed().isEmpty())
            OpenItem(first);
    });
    // One action of the user can raise both signals; the second call to OpenItem then finds the
    // topic already shown and does nothing.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { OpenItem(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { OpenItem(item); });
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::ShowPage(const QString &folder, const QString &address)
{
    // With the delimiter added, the same folder written with or without it matches the book
    // already open, and the search text and history survive.
    const QString base = IncludeTrailingPathDelimiter(folder);
    if (!m_book || m_book->Folder() != base) {
        // The new book must be in place before the search box is cleared: clearing a box that held
        // text runs ShowSearchResults at once, which reads m_book. If the box was already empty no
        // signal comes, so the contents are filled explicitly as well.
        m_book = std::make_unique<THelpBook>(base);
        m_browser->setSearchPaths({base});
        m_browser->clearHistory();
        m_search->clear();
        FillContents();
        FitContentsWidth();
    }
    m_browser->setSource(PageUrl(address));
}

QString THelpWindow::CurrentTopic() const
{
    const QUrl source = m_browser->source();
    // The local file leaves out the anchor, so two places on one page count as the same topic.
    return source.isEmpty() ? QString() : HelpPageTopic(source.toLocalFile());
}

void THelpWindow::FillContents()
{
    // Clearing and filling can change the tree's current item, which would otherwise open pages on
    // the way.
    m_filling = true;
    m_tree->clear();
    auto pageItem = [this](QTreeWidgetItem *parent, const THelpPage &page) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, page.title);
        item->setData(0, kTopicRole, page.topic);
        return item;
    };
    if (m_book->Contents().empty()) {
        // A folder without a contents page: every page by its title.
        for (const THelpPage &page : m_book->Pages())
            pageItem(nullptr, page);
    }
    for (const THelpSection &section : m_book->Contents()) {
        auto *heading = new QTreeWidgetItem(m_tree);
        heading->setText(0, section.heading);
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        // Enabled but not selectable, and without a topic, so clicking a heading opens nothing.
        heading->setFlags(Qt::ItemIsEnabled);
        // A topic named in a section must be one the book can find, as the result is dereferenced
        // straight away.
        for (const QString &topic : section.topics)
            pageItem(heading, *m_book->Find(topic));
    }
    m_tree->expandAll();
    m_filling = false;
    // The rebuild dropped the selection, so the page on show is selected again. This comes after
    // the flag is lowered because SelectItemOf raises and lowers it itself.
    SelectItemOf(CurrentTopic());
}

// The contents list as wide as its longest title, up to half the window.
void THelpWindow::FitContentsWidth()
{
    int widest = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        // Top-level items are indented one step, because the root shows its expanders, and items
        // below a heading two. With a step of 20 pixels, a title 200 pixels wide under a heading
        // needs 240.
        const int depth = (*it)->parent() ? 2 : 1;
        widest = std::max(widest, QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0)) +
                                      depth * m_tree->indentation());
    }
    const int wanted = widest + 2 * m_tree->frameWidth() + m_tree->verticalScrollBar()->sizeHint().width() + 12;
    // Before the first layout the splitter may not have its real width yet, so the larger of the
    // two widths is used. For a total of 920, a wish of 300 gives 300 and 620, while a wish of 600
    // is held to 460 and 460.
    const int total = std::max(m_splitter->width(), width());
    const int left = std::clamp(wanted, 200, total / 2);
    m_splitter->setSizes({left, std::max(total - left, 1)});
}

void THelpWindow::ShowSearchResults(const QString &query)
{
    if (!m_book)
        return;
    // Emptying the box brings the contents back; the marking runs as well because it replaces the
    // marks left by the last search.
    if (query.trimmed().isEmpty()) {
        FillContents();
        MarkSearchWords();
        return;
    }
    m_filling = true;
    m_tree->clear();
    const std::vector<const THelpPage *> found = m_book->Search(query);
    bool shownIsFound = false;
    for (const THelpPage *page : found) {
        auto *item = new QTreeWidgetItem(m_tree);
        item->setText(0, page->title);
        item->setData(0, kTopicRole, page->topic);
        shownIsFound = shownIsFound || page->topic == CurrentTopic();
    }
    if (found.empty()) {
        auto *none = new QTreeWidgetItem(m_tree);
        none->setText(0, QStringLiteral("No page holds every word"));
        // Without flags the message can be neither selected nor activated.
        none->setFlags(Qt::NoItemFlags);
    }
    m_filling = false;
    // The page beside the results is one of them: the first, unless the page
    // shown already is.
    if (!found.empty() && !shownIsFound)
        m_browser->setSource(QUrl::fromLocalFile(m_book->Folder() + found.front()->topic + QStringLiteral(".htm")));
    else
        SelectItemOf(CurrentTopic());
    // Needed when the page stays the same, since no change of source then comes to renew the marks
    // for the new words.
    MarkSearchWords();
}

void THelpWindow::OpenItem(QTreeWidgetItem *item)
{
    if (m_filling || !item || !m_book)
        return;
    const QString topic = item->data(0, kTopicRole).toString();
    // Headings have no topic. Loading the page already shown would throw the reader back to its
    // top.
    if (topic.isEmpty() || topic == CurrentTopic())
        return;
    m_browser->setSource(QUrl::fromLocalFile(m_book->Folder() + topic + QStringLiteral(".htm")));
}

// The browser tells of the new page before it counts as the current one, so
// the page is taken from the signal.
void THelpWindow::PageChanged(const QUrl &source)
{
    const QString topic = HelpPageTopic(source.toLocalFile());
    // A page that the book does not hold has no title to show, and the window falls back to the
    // plain help title.
    const THelpPage *page = m_book ? m_book->Find(topic) : nullptr;
    setWindowTitle(HelpWindowTitle(page ? page->title : QString()));
    SelectItemOf(topic);
    MarkSearchWords();
}

void THelpWindow::SelectItemOf(const QString &topic)
{
    // A plain flag, not a count: it is down when this returns, so a caller that is still filling
    // the tree must not call this midway.
    m_filling = true;
    QTreeWidgetItem *match = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it && !match; ++it)
        if ((*it)->data(0, kTopicRole).toString() == topic)
            match = *it;
    // Without a match this passes null and clears the current item, so the tree does not point at
    // a page that is not shown. If a topic is listed twice, the first item is taken.
    m_tree->setCurrentItem(match);
    if (match)
        m_tree->scrollToItem(match);
    m_filling = false;
}

// The words searched for are marked on the page shown, and the first of them
// is scrolled into view.
void THelpWindow::MarkSearchWords()
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const QString &word : THelpBook::QueryWords(m_search->text())) {
        // Each search goes on from the end of the previous hit until none is left. By default find
        // ignores case and also matches inside words, so "print" marks part of "Printer".
        for (QTextCursor found = m_browser->document()->find(word); !found.isNull();
             found = m_browser->document()->find(word, found)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = found;
            mark.format.setBackground(QColor(255, 236, 120));
            marks.append(mark);
        }
    }
    m_browser->setExtraSelections(marks);
    if (!marks.isEmpty()) {
        // The marks are grouped by word, not by place. If the first word is found at position 500
        // and the second at 40, the one at 40 has to be scrolled to.
        QTextCursor first = marks.front().cursor;
        for (const QTextEdit::ExtraSelection &mark : marks)
            if (mark.cursor.position() < first.position())
                first = mark.cursor;
        QTextCursor caret(first);
        // A caret without a selection, so that the selection colour does not cover the mark.
        caret.setPosition(first.selectionStart());
        m_browser->setTextCursor(caret);
        m_browser->ensureCursorVisible();
    }
}

THelpWindow &ShowHelpWindow(const QString &folder, const QString &address)
{
    QPointer<THelpWindow> &window = AppContext::instance().service<HelpWindowHolder>().window;
    // Noted before a window is made. Only a new or hidden window is placed below; one that is
    // already open stays where the user put it.
    const bool opening = !window || !window->isVisible();
    if (!window)
        window = new THelpWindow;
    // Done on each call, because a modal dialog may have opened since the help was last shown.
    FollowModalDialog(*window);
    window->ShowPage(folder, address);
    if (opening) {
        // A window of no owner is put where the window system likes, which
        // may be a corner of the screen: it opens over the window it was
        // asked from, else in the middle of the screen.
        const QWidget *over = QApplication::activeWindow();
        const QScreen *screen = window->screen();
        const QRect area = over && over != window ? over->frameGeometry()
                           : screen               ? screen->availableGeometry()
                                                  : QRect();
        // Centres the window on the area: around a centre of (960, 540), a window of 920 by 640
        // goes to (500, 220).
        if (area.isValid())
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        KeepInsideAvailableArea(*window);
    }
    window->show();
    // The window system adds the frame on showing, so the fit is repeated once the window is up.
    if (opening)
        KeepInsideAvailableArea(*window);
    window->raise();
    window->activateWindow();
    return *window;
}

THelpWindow *OpenHelpWindow()
{
    // Tests for the holder first, so asking before any help was opened gives null.
    if (!AppContext::instance().has<HelpWindowHolder>())
        return nullptr;
    return AppContext::instance().service<HelpWindowHolder>().window.data();
}

void InstallHelpWindow()
{
    SetHelpViewer([](const QString &folder, const QString &address) { ShowHelpWindow(folder, address); });
}
