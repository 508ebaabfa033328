/*
 * Loads a local folder of help pages into memory and answers topic lookups, a grouped contents
 * list and word searches from that copy. The constructor takes a title and plain text from each
 * page it can read, sorts the pages by title and only then reads the contents page, because a link
 * is kept only when Find knows its topic. Find and Search return pointers into the page list,
 * which no method changes after construction, so they hold until the book is destroyed or assigned
 * to.
 */
#include "shell/HelpBook.h"

#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

const QString kContentsTopic = QStringLiteral("index");

// A page larger than this is listed but not read for the search: help pages
// are small, and a stray large file in a help folder must not stall the window.
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

bool IsLocalPageLink(const QString &href)
{
    return !href.contains(QStringLiteral("://")) && !href.startsWith(QStringLiteral("mailto:")) &&
           SameFileExt(QString(href).remove(QRegularExpression(QStringLiteral("#.*$"))), QStringLiteral(".htm"));
}

}  // namespace

QString HelpPageTopic(const QString &address)
{
    // The anchor is cut first, so that a slash inside it cannot be taken for a folder separator:
    // "dir/log.htm#a/b" becomes "dir/log.htm", then "log".
    QString name = address.left(address.indexOf(u'#') < 0 ? address.size() : address.indexOf(u'#'));
    name = ExtractFileName(name);
    return SameFileExt(name, QStringLiteral(".htm")) ? name.left(name.size() - 4) : name;
}

THelpBook::THelpBook(const QString &folder) : m_folder(IncludeTrailingPathDelimiter(folder))
{
    const QDir dir(m_folder);
    const QStringList files = dir.entryList({QStringLiteral("*.htm")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        THelpPage page;
        page.topic = HelpPageTopic(file);
        const QString path = dir.filePath(file);
        if (QFileInfo(path).size() <= kMaxPageBytes) {
            try {
                QTextDocument document;
                document.setHtml(QString::fromUtf8(ReadFileBytes(path)));
                page.title = document.metaInformation(QTextDocument::DocumentTitle).simplified();
                page.text = document.toPlainText();
            } catch (const Exception &) {
                // Unreadable now: listed by its name, found by nothing.
            }
        }
        // Pages too large or unreadable also get here; their text stays empty, but a search can
        // still match them by this title.
        if (page.title.isEmpty())
            page.title = page.topic;
        m_pages.push_back(std::move(page));
    }
    // Stable, so pages with equal titles keep the file name order of the listing; Search passes
    // this order on.
    std::stable_sort(m_pages.begin(), m_pages.end(), [](const THelpPage &a, const THelpPage &b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    if (Find(kContentsTopic))
        ReadContents(dir.filePath(kContentsTopic + QStringLiteral(".htm")));
}

const THelpPage *THelpBook::Find(const QString &topic) const
{
    const auto it = std::find_if(m_pages.begin(), m_pages.end(), [&](const THelpPage &p) { return p.topic == topic; });
    return it == m_pages.end() ? nullptr : &*it;
}

void THelpBook::ReadContents(const QString &indexFile)
{
    QTextDocument document;
    try {
        if (QFileInfo(indexFile).size() > kMaxPageBytes)
            return;
        document.setHtml(QString::fromUtf8(ReadFileBytes(indexFile)));
    } catch (const Exception &) {
        return;
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) {
            m_contents.push_back({block.text().simplified(), {}});
            continue;
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const QString href = format.anchorHref();
            if (!format.isAnchor() || !IsLocalPageLink(href))
                continue;
            // Links above the first heading belong to the introduction, not to the contents.
            if (m_contents.empty())
                break;
            const QString topic = HelpPageTopic(href);
            QStringList &topics = m_contents.back().topics;
            // One link can span several fragments, for instance when part of its text is bold, so
            // repeats within a section are dropped, as are links to pages the folder lacks. The
            // same topic may still appear under two headings.
            if (!topics.contains(topic) && Find(topic))
                topics.append(topic);
        }
    }
}

QStringList THelpBook::QueryWords(const QString &query)
{
    return query.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

std::vector<const THelpPage *> THelpBook::Search(const QString &query) const
{
    const QStringList words = QueryWords(query);
    std::vector<const THelpPage *> found;
    if (words.isEmpty())
        return found;
    // Words match as substrings and in any order: "log" is found in "Catalog".
    auto holdsAll = [&](const QString &text) {
        return std::all_of(words.begin(), words.end(),
                           [&](const QString &word) { return text.contains(word, Qt::CaseInsensitive); });
    };
    // The joined text lets one word come from the title and another from the body; the line break
    // keeps a match from running across the two, since query words hold no whitespace.
    for (const THelpPage &page : m_pages)
        if (holdsAll(page.title) || holdsAll(page.title + u'\n' + page.text))
            found.push_back(&page);
    // Moves title matches to the front; being stable, it keeps the title order within both groups.
    std::stable_partition(found.begin(), found.end(), [&](const THelpPage *page) { return holdsAll(page->title); });
    return found;
}
