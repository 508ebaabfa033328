#pragma once
// The help window: the pages of a local help folder in a browser with back
// and forward, the contents on the left, and a search over every page. One
// window serves the whole program; Help buttons and F1 bring it up on their
// page.

#include "shell/HelpBook.h"

#include <QWidget>

#include <memory>

class QAction;
class QLineEdit;
class QSplitter;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// The window's title over a page of the title given: "Quendal 8 Help - "
// and the page's title, or the program's help alone over a page that has no
// title of its own or bears that one (the index page).
QString HelpWindowTitle(const QString &pageTitle);

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);
    ~THelpWindow() override;

    // Shows the page at `address` (a file of `folder`, perhaps with an
    // "#anchor"); the folder's pages are read when it is not the one shown.
    void ShowPage(const QString &folder, const QString &address);
    // The topic of the page shown ("index", "log_view_export"...); empty before any.
    QString CurrentTopic() const;
    const THelpBook *Book() const { return m_book.get(); }

    QTextBrowser *Browser() const { return m_browser; }
    QLineEdit *SearchBox() const { return m_search; }
    QTreeWidget *ContentsTree() const { return m_tree; }
    QAction *BackAction() const { return m_back; }
    QAction *ForwardAction() const { return m_forward; }
    QAction *ContentsAction() const { return m_contents; }

private:
    void FillContents();
    void FitContentsWidth();
    void ShowSearchResults(const QString &query);
    void OpenItem(QTreeWidgetItem *item);
    void PageChanged(const QUrl &source);
    void SelectItemOf(const QString &topic);
    void MarkSearchWords();

    std::unique_ptr<THelpBook> m_book;
    QTextBrowser *m_browser;
    QLineEdit *m_search;
    QTreeWidget *m_tree;
    QSplitter *m_splitter;
    QAction *m_back;
    QAction *m_forward;
    QAction *m_contents;
    bool m_filling = false;  // the tree is being filled or synchronised: no page opens
};

// Shows the page in the program's one help window, making it when needed, and
// brings the window to the front. Asked for from a modal dialog, the window
// goes above that dialog so that it can be used while the dialog is open, and
// stays open after the dialog has closed.
THelpWindow &ShowHelpWindow(const QString &folder, const QString &address);
// The help window when one is open; nullptr otherwise.
THelpWindow *OpenHelpWindow();
// Makes the help window the viewer of local help pages (ShowHelpTopic).
void InstallHelpWindow();
