#pragma once
// A finished log as a document: it owns one compiled log, keeps the page
// values of its header in a drawing context at the compile resolution, counts
// the pages, keeps the libraries in step with the files its owner names, saves and loads
// the ".QDT8" file and renders pages into pictures. The PDF, HTML, raster and
// printer outputs (PdfExport, HtmlExport, RasterExport, LogPrint) work on it.
// No window is needed for any of it: the viewer page is a view over this
// document, and the batch runs use it directly.
//
// Page numbers printed on a page are the page's position in the page list
// plus the header's StartPage (a title page prints 0), on screen, on paper and
// in every export alike.

#include "log/LVHeader.h"
#include "log/LogLibraries.h"
#include "log/QDDraw.h"
#include "shell/HXStrings.h"
#include "shell/SettingGroups.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class Canvas;
class TDNA;
class THistoryList;
class TQDBaseList;
struct TLogHold;
struct TPageSource;

// What a log document takes from the program's settings, read by whoever
// opens the document: the page a document without a log shows, the library
// files a log that does not carry its own draws with, and the list of recent
// logs that a log file read or saved joins. The page is the settings' group,
// taken over whole.
struct TLogDocumentSettings : TLogPageSettings {
    // Asked for the files only when a log needs them: naming a missing one
    // may ask the user, which a log that carries its own libraries, or a
    // document still without a log, must not do.
    TLogLibraryFilesSource Libraries;
    THistoryList *RecentLogs = nullptr;
};

// The settings' page defaults, library files and recent logs.
TLogDocumentSettings LogDocumentSettingsOf(TDNA &settings);

// A page run's own hold on what it draws, taken from the document on its
// thread as the run starts: the log's objects (shared with the document), a
// copy of the header that shares its libraries, the screen context's page
// values and the pages. Nothing in it changes while it lives, so the run's
// workers read it while the document is changed, given another log or
// closed: the document then lets go of what it shared, and the snapshot
// keeps it until the run ends.
class TLogSnapshot {
public:
    TLogSnapshot(const TLogSnapshot &) = delete;
    TLogSnapshot &operator=(const TLogSnapshot &) = delete;

    const TLVHeader &Header() const { return m_header; }
    const TLVPages &Pages() const { return *m_pages; }
    const TQDDraw &ScreenDraw() const { return m_screen; }
    // As TLogDocument::RenderPage, on any thread.
    QImage RenderPage(int index, int w, int h, int dpi, int XMargin, int YMargin, QImage reuse = QImage()) const;
    // The first page at the size of the header's page, at dpi with the
    // margins: the picture of a one-page snapshot.
    QImage RenderWholePage(int dpi, int XMargin, int YMargin) const;
    // As TLogDocument::DrawPage with the snapshot's pages, on any thread
    // (one canvas is drawn by one thread at a time).
    void DrawPage(Canvas &canvas, int dpi, int index, const TRect &pageRect, int xMargin, int yMargin) const;

private:
    friend class TLogDocument;
    explicit TLogSnapshot(std::shared_ptr<TQDBaseList> log);

    std::shared_ptr<TQDBaseList> m_log;
    TLVHeader m_header{false};
    TQDDraw m_screen;
    std::unique_ptr<TLVPages> m_pages;
    // The number formats and the screen resolution its pages are drawn
    // with, as the program had them when it was taken.
    FormatSettingsService m_formats;
    int m_screenPpi = 0;
};

class TLogDocument {
public:
    // The largest picture rendered: about 2^28 pixels (1 GB in true colour).
    static constexpr qint64 kMaxRasterPixels = qint64(1) << 28;

    // An empty log; the screen context takes the given page defaults.
    explicit TLogDocument(const TLogDocumentSettings &settings);
    ~TLogDocument();
    TLogDocument(const TLogDocument &) = delete;
    TLogDocument &operator=(const TLogDocument &) = delete;

    TQDBaseList &Log();
    const TQDBaseList &Log() const;
    const TLVHeader &Header() const;
    TLVHeader &Header();
    bool IsEmpty() const;

    // The drawing context whose page values printing and exports copy; it
    // holds no canvas of its own.
    TQDDraw &ScreenDraw() { return m_screenDraw; }
    const TQDDraw &ScreenDraw() const { return m_screenDraw; }

    // --- the log and its file ---------------------------------------------------------
    // Takes the log and hands back in list the one it replaced; false for an
    // empty list. The document is then modified and has no file name. A log
    // that a page run still draws is not handed back (list is empty): the
    // run lets it go when it ends.
    bool LoadFromList(std::unique_ptr<TQDBaseList> &list);
    // Gives the log away (to a viewer page); the document is empty afterwards.
    // Empty when a page run still draws the log.
    std::unique_ptr<TQDBaseList> TakeList();
    // Loads a ".QDT8" file. A failure is reported by the compiled-log file
    // routines and leaves the document exactly as it was.
    bool LoadFromFile(const QString &fn);
    // As LoadFromFile; false without a message when the file does not exist.
    bool OpenLogFile(const QString &fn);
    // Saves the log; on success the file becomes the document's and the
    // modified flag is cleared.
    bool SaveFile(const QString &fn);

    const QString &Filename() const { return m_filename; }
    bool Modified() const { return m_modified; }
    void SetModified(bool value) { m_modified = value; }
    // "View - <name without folder and extension>", or "View - untitled".
    QString Caption() const;
    // The name proposed files of the log take: its file's name without
    // folder and extension, for a log not yet saved its data file's; empty
    // when it has neither.
    QString LogName() const;
    // The question before closing a changed log: it names the log's file,
    // or for a log never saved the data file it was compiled from.
    QString SaveQuestion() const;
    // "8.50 x 11.00 in." (or "21.59 x 27.94 cm.").
    QString PageSizeText(bool inches) const;

    // Copies the header's page values and libraries into the screen context.
    void SetHeaderInfo();

    // --- pages -------------------------------------------------------------------------
    // Follows the library files when the log does not embed its own: the
    // keyword table and pattern library when another file is named, the
    // symbol library always. A library a page run's snapshot draws with is
    // left to the run: the document reads the file into a library of its own.
    void RefreshLibraries();
    // The pages of the header. Raises Exception when the pages cannot be
    // calculated (header and footer taller than the page, a scale that gives
    // no pages).
    std::unique_ptr<TLVPages> CalculatePages() const;
    // Refreshes the libraries, calculates the pages, makes the screen
    // context's page count current and returns it. Raises as CalculatePages.
    int GetPageCount();
    // The number a page prints: 0 for a title page, else its index plus the
    // header's StartPage.
    int PageNumber(const TLVPages &pages, int index) const;

    // Draws page `index` on a canvas at dpi pixels per inch into pageRect
    // (device pixels); the margins (thousandths of an inch) only tell the
    // objects where the page lies on the sheet.
    void DrawPage(Canvas &canvas, int dpi, const TLVPages &pages, int index, const TRect &pageRect, int xMargin,
                  int yMargin);
    // The drawing context DrawPage draws page `index` through.
    TQDDraw PageDraw(Canvas &canvas, int dpi, const TLVPages &pages, int index, const TRect &pageRect, int xMargin,
                     int yMargin) const;

    // --- pictures -------------------------------------------------------------------------
    // Page `index` (from 0) as a new white true-colour picture of w x h pixels
    // plus the margins (thousandths of an inch) all round, dpi recorded.
    // Raises "Page %d is greater than the Page Count %d" for an index past the
    // last page and "<reason> creating bitmap (<w>x<h>)" when the picture
    // cannot be made (too large) or drawn.
    QImage PageToRaster(int index, int w, int h, int dpi, int XMargin, int YMargin);
    // The same with pages calculated by the caller (an export of many pages
    // calculates them once). A reuse picture of the right size and format is
    // drawn into instead of a new one.
    QImage RenderPage(const TLVPages &pages, int index, int w, int h, int dpi, int XMargin, int YMargin,
                      QImage reuse = QImage());
    // The whole log as one continuous page with the given header and footer
    // (0 none, 1, 2) at `scale` depth units per inch (or per centimetre for a
    // centimetre log). The header is given back afterwards, also on failure.
    // leavings, when given, receives what the run's warnings must add for
    // the picture: laid out as one page it may leave out other texts and
    // marks than the pages do, and then names its own (nothing when the two
    // agree).
    QImage OnePageToRaster(int header, int footer, double scale, int dpi, int XMargin, int YMargin,
                           QStringList *leavings = nullptr);
    // Calls use with the document set up as that one continuous page and its
    // pages calculated (dpi: the picture's, whose size is checked); the
    // header is given back afterwards, also on failure.
    void WithOnePage(int header, int footer, double scale, int dpi, const std::function<void(const TLVPages &)> &use);
    // What OnePageToRaster draws, taken now as a snapshot of one page (its
    // RenderWholePage draws it, on any thread); the header is given back
    // before it returns. Raises as WithOnePage.
    std::shared_ptr<const TLogSnapshot> OnePageSnapshot(int header, int footer, double scale, int dpi);

    // What a page run draws, taken now: the libraries refreshed, the pages
    // calculated. Raises as CalculatePages.
    std::shared_ptr<const TLogSnapshot> Snapshot();

    // First and last page (from 1) of the next PDF (PdfExport writes it).
    int PdfStartPage = 1;
    int PdfEndPage = 0;

private:
    // The files a log that does not carry its own libraries draws with.
    TLogLibraryFiles LibraryFiles() const;
    void InitScreenDraw();
    // Makes log the document's; answers the log it replaced, or nothing when
    // a page run still draws that one.
    std::unique_ptr<TQDBaseList> ReplaceLog(std::unique_ptr<TQDBaseList> log);
    TPageSource Source();
    // Calls use with the header set up as the one continuous page (checked
    // for dpi), and gives the header back afterwards, also on failure.
    void WithOnePageHeader(int header, int footer, double scale, int dpi, const std::function<void()> &use);

    TLogDocumentSettings m_settings;
    std::shared_ptr<TLogHold> m_log;  // shared with the snapshots of the runs drawing it
    TQDDraw m_screenDraw;
    QString m_filename;
    bool m_modified = false;
};

// Raises "<reason> creating bitmap (<w>x<h>)" unless a picture of that many
// pixels may be made.
void CheckRasterSize(qint64 width, qint64 height, int w, int h);
