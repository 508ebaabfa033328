#pragma once
// A log as an HTML page that shows its pages as a column of PNG pictures,
// written beside the page under numbered names ("Log.Html" page 2 is
// "Log2.png").

#include "compile/RasterExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TLogDocument;

// A picture's file name as the SRC value of an IMG element: percent-encoded
// (so '%', '#', '?', blanks and non-ASCII characters name the file itself)
// and escaped for a double-quoted attribute.
QString HtmlPictureSource(const QString &fileName);

// The HTML text of a table with one row per picture link, lines ending in CR LF.
QByteArray HtmlPageTable(const QStringList &pictureLinks);

// How the HTML page htmlFile names pictureFile: relative to the page's
// folder, so the page and its pictures can be moved together.
QString HtmlPictureLink(const QString &htmlFile, const QString &pictureFile);

// The PNG name of a page: fn without its extension, the page number, ".png".
QString HtmlPictureName(const QString &fn, int page);
// Every file an HTML export of pages first to last writes: fn and the pictures.
QStringList HtmlFileNames(const QString &fn, int first, int last);

// The pictures and page of an HTML export as an output of a page run
// (PageRun.h): PNG pictures of the pages in the colour depth and
// compression, named HtmlPictureName(fn, page).
class THtmlPages : public TRasterPages {
public:
    THtmlPages(const TLogDocument &document, const QString &fn, const TPageOptions &options, TColorDepth depth,
               TPngCompression compression);
    THtmlPages(const TLogSnapshot &log, const QString &fn, const TPageOptions &options, TColorDepth depth,
               TPngCompression compression);
    // Raises the run's failure for this output, else writes the HTML page
    // and puts it and every picture in place together.
    void Finish();

private:
    QString m_fn;
};

// What an HTML export writes besides the page: its pages (range, resolution,
// margins, progress) and the colour depth and compression of the pictures.
struct THtmlOptions {
    TPageOptions Pages;
    TColorDepth ColorDepth = cdTrue;
    TPngCompression Compression = pcHigh;
};

// Writes the pictures of the options' pages and the HTML page fn that shows
// them; opens nothing. The page and its pictures appear together or not at
// all: on failure or when the progress cancels (raised as Exception) none of
// them is left and earlier files of those names stay as they were.
void ExportHtml(TLogDocument &document, const QString &fn, const THtmlOptions &options);
// The same from a snapshot taken on the document's thread, on any thread.
void ExportHtml(const std::shared_ptr<const TLogSnapshot> &log, const QString &fn, const THtmlOptions &options);

// Renders pages StartPage to EndPage (from 1) at Dpi with the margins
// (thousandths of an inch) into PNG pictures in the colour depth and
// compression, then writes the HTML page to fn; with Display it is opened
// when a display is present. The page and its pictures appear together or
// not at all: on failure (raised as Exception) none of them is left and
// earlier files of those names stay as they were.
bool ExportHtml(TLogDocument &document, const QString &fn, int Dpi, int XMargin, int YMargin, TColorDepth ColorDepth,
                int StartPage, int EndPage, TPngCompression Compression, bool Display);
