#pragma once
// The pages of a local help folder, read once: each page's title and text for
// the contents and the search, and the contents as the folder's contents page
// ("index.htm") lays them out: its second-level headings, each with the pages
// linked under it (links above the first heading are the introduction's).

#include <QString>
#include <QStringList>

#include <vector>

struct THelpPage {
    QString topic;  // the file name without ".htm": the name the program asks for
    QString title;  // the page's <title>, else its topic
    QString text;   // the page's plain text
};

struct THelpSection {
    QString heading;
    QStringList topics;  // in the order the contents page links them
};

class THelpBook {
public:
    // Reads every ".htm" page of the folder; a folder without pages gives an empty book.
    explicit THelpBook(const QString &folder);

    const QString &Folder() const { return m_folder; }
    const std::vector<THelpPage> &Pages() const { return m_pages; }
    // The page of a topic; nullptr when the folder has none.
    const THelpPage *Find(const QString &topic) const;
    const std::vector<THelpSection> &Contents() const { return m_contents; }

    // The pages holding every word of the query (ignoring case), those with
    // every word in their title first, then by title. An empty query finds nothing.
    std::vector<const THelpPage *> Search(const QString &query) const;
    // The words of a query as the search uses them.
    static QStringList QueryWords(const QString &query);

private:
    void ReadContents(const QString &indexFile);

    QString m_folder;
    std::vector<THelpPage> m_pages;  // by title
    std::vector<THelpSection> m_contents;
};

// The topic a help page address names: "dir/log_view_export.htm#pdf" -> "log_view_export".
QString HelpPageTopic(const QString &address);
