/*
 * Exports pages of a log as PNG pictures plus one HTML file that stacks them in a table. The
 * ExportHtml overloads lead to one that builds a THtmlPages, runs the pages through it and calls
 * Finish, which writes the HTML after the pictures. Picture names come from HtmlPictureName alone,
 * so the files written, the names listed and the links in the table agree.
 */
#include "compile/HtmlExport.h"

#include "compile/LogDocument.h"
#include "compile/OutputViewer.h"
#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <memory>

QString HtmlPictureSource(const QString &fileName)
{
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing. The slash is
    // kept so that folders in a link still work: "logs/a b.png" becomes "logs/a%20b.png".
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(fileName, "/"));
    QString escaped;
    for (QChar c : encoded) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QByteArray HtmlPageTable(const QStringList &pictureLinks)
{
    // One row per picture, with no border, padding or spacing, so the table itself puts no gap
    // between consecutive pages.
    QString text = QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r\n");
    for (const QString &picture : pictureLinks) {
        text += QStringLiteral("  <TR>\r\n");
        text += QStringLiteral("    <TD><IMG BORDER=0 SRC=\"") + HtmlPictureSource(picture) +
                QStringLiteral("\"/></TD>\r\n");
        text += QStringLiteral("  </TR>\r\n");
    }
    text += QStringLiteral("</TABLE>\r\n");
    return text.toUtf8();
}

QString HtmlPictureLink(const QString &htmlFile, const QString &pictureFile)
{
    // Both paths are made absolute first, so the link depends on the HTML file's folder and not on
    // how either name was given: /out/log.html and /out/pics/a.png give pics/a.png.
    return QFileInfo(htmlFile).absoluteDir().relativeFilePath(QFileInfo(pictureFile).absoluteFilePath());
}

QString HtmlPictureName(const QString &fn, int page)
{
    return JoinPageNumber(ChangeFileExt(fn, QString()), page) + QStringLiteral(".png");
}

QStringList HtmlFileNames(const QString &fn, int first, int last)
{
    // The HTML file comes first; when last is below first it is the only name.
    QStringList names{fn};
    for (int page = first; page <= last; ++page)
        names.append(HtmlPictureName(fn, page));
    return names;
}

namespace {

TRasterOptions HtmlPictureOptions(TColorDepth depth, TPngCompression compression)
{
    TRasterOptions options;
    options.Kind = rkPng;
    options.ColorDepth = depth;
    options.PngCompression = compression;
    return options;
}

}  // namespace

// The lambda holds its own copy of fn: the base class is built before m_fn exists, and the names
// are needed after this constructor has returned.
THtmlPages::THtmlPages(const TLogDocument &document, const QString &fn, const TPageOptions &options, TColorDepth depth,
                       TPngCompression compression)
    : TRasterPages(
          document, options, [fn](int page) { return HtmlPictureName(fn, page); },
          HtmlPictureOptions(depth, compression)),
      m_fn(fn)
{
}

THtmlPages::THtmlPages(const TLogSnapshot &log, const QString &fn, const TPageOptions &options, TColorDepth depth,
                       TPngCompression compression)
    : TRasterPages(
          log, options, [fn](int page) { return HtmlPictureName(fn, page); }, HtmlPictureOptions(depth, compression)),
      m_fn(fn)
{
}

void THtmlPages::Finish()
{
    // A failure among the pages is raised here, before any HTML is written.
    RaiseFailure();
    // The page lists the pictures in page order, which is the order they were written in.
    QStringList links;
    for (int page = Options().First; page <= Options().Last; ++page)
        links.append(HtmlPictureLink(m_fn, HtmlPictureName(m_fn, page)));
    Files().Write(m_fn, HtmlPageTable(links));
    TRasterPages::Finish();
}

void ExportHtml(TLogDocument &document, const QString &fn, const THtmlOptions &options)
{
    ExportHtml(document.Snapshot(), fn, options);
}

void ExportHtml(const std::shared_ptr<const TLogSnapshot> &log, const QString &fn, const THtmlOptions &options)
{
    THtmlPages html(*log, fn, options.Pages, options.ColorDepth, options.Compression);
    RunPages(log, {&html}, options.Pages.Progress);
    html.Finish();
}

bool ExportHtml(TLogDocument &document, const QString &fn, int Dpi, int XMargin, int YMargin, TColorDepth ColorDepth,
                int StartPage, int EndPage, TPngCompression Compression, bool Display)
{
    THtmlOptions options;
    options.Pages.First = StartPage;
    options.Pages.Last = EndPage;
    options.Pages.Dpi = Dpi;
    options.Pages.XMargin = XMargin;
    options.Pages.YMargin = YMargin;
    options.ColorDepth = ColorDepth;
    options.Compression = Compression;
    ExportHtml(document, fn, options);
    if (Display)
        OpenOutputFile(fn);
    // Reached only when nothing was raised: failures leave as exceptions, so the answer is never
    // false.
    return true;
}
