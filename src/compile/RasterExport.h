#pragma once
// Pages of a log as BMP, JPEG, PNG or TIFF pictures: one page under its own
// name, a range of pages under numbered names, or the whole log as one tall
// picture. Pictures are written in the chosen colour depth with 96 pixels per
// inch recorded, each through a temporary file that replaces the target only
// when it was written completely.
//
// FreeImage codes Group 3 TIFF files two-dimensionally only (T.4 options
// 2-D coding and fill bits): the one-dimensional Group 3 choice is written
// that way too, which every Group 3 reader reads.

#include "compile/FileSet.h"
#include "compile/PageRun.h"
#include "resources/EnRasterTools.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLogDocument;
class TLogSnapshot;
class TQDDraw;

// The colour depth of an exported picture (the order of the "Color Depth" lists).
enum TColorDepth { cdTrue, cdGray, cdBW };

// PNG compression levels ("Low", "Medium", "High").
enum TPngCompression { pcLow, pcMedium, pcHigh };

enum TRasterKind { rkBmp, rkJpeg, rkPng, rkTiff };

struct TRasterOptions {
    TRasterKind Kind = rkPng;
    TColorDepth ColorDepth = cdTrue;
    int JpegQuality = 100;  // 0 .. 100
    TPngCompression PngCompression = pcHigh;
    TTiffCompression TiffCompression = tcNone;
};

// The zlib level of a PNG compression choice: 1, 6 and 9.
int PngLevel(TPngCompression compression);

// The resolution recorded in exported pictures that carry none of their
// own; a rendered page records the resolution it was drawn at.
inline constexpr int kRasterFileDpi = 96;

// The rendered picture in the colour depth: 24-bit colour, 256 greys or
// black and white, with the rendered picture's resolution recorded.
QImage PictureInDepth(const QImage &rendered, TColorDepth depth);

// Writes the rendered picture as a file of the options' kind and depth.
// Raises Exception when it cannot be encoded or written; an earlier file of
// that name is then left as it was. Safe to call from worker threads.
void SaveRasterFile(const QImage &rendered, const QString &fileName, const TRasterOptions &options);
// The same for a picture the caller holds alone: the file's resolution is
// recorded in the picture itself, so a true-colour picture is not copied.
// The caller may draw into the picture again afterwards.
void SaveOwnRasterFile(QImage &picture, const QString &fileName, const TRasterOptions &options);

// A page number joined to a file name's stem. A stem that ends in a digit
// gets "_" first: "B1" page 12 and "B11" page 2 would both be "B112", and the
// pages of one well would be taken for, or written over, another's.
QString JoinPageNumber(const QString &stem, int number);

// The name of one page of a numbered export: the number goes before the
// first "." of the file's own name (never into a folder name), or at the end
// of a name without one, joined by JoinPageNumber. "C:\Logs\B.png" page 3
// gives "C:\Logs\B3.png", "C:\Logs\B12.png" gives "C:\Logs\B12_3.png".
QString NumberedFileName(const QString &root, int number);

// Pictures of pages as an output of a page run (PageRun.h): each page under
// the name nameOf(page), pictures of w x h pixels at the options' dpi
// (PagePixels of the log page) plus the margins. The pictures are written
// under temporary names; Finish puts all of them in place together, and an
// output destroyed before Finish leaves no picture behind.
class TRasterPages : public TPageSink {
public:
    TRasterPages(const TLogDocument &document, const TPageOptions &options, std::function<QString(int)> nameOf,
                 const TRasterOptions &raster);
    TRasterPages(const TLogSnapshot &log, const TPageOptions &options, std::function<QString(int)> nameOf,
                 const TRasterOptions &raster);
    ~TRasterPages() override;

    TOrderedWork::Completion Encode(int page, const QImage &picture) override;
    // Raises the run's failure for this output, else puts every picture in
    // place; answers their names in page order.
    QStringList Finish();

    // The files of the export, for a page written beside the pictures.
    TFileSet &Files() { return m_files; }

private:
    TRasterPages(const TQDDraw &screen, const TPageOptions &options, std::function<QString(int)> nameOf,
                 const TRasterOptions &raster);

    std::function<QString(int)> m_nameOf;
    TRasterOptions m_raster;
    TFileSet m_files;
    QStringList m_written;
};

// The page picture size of a raster export without margins.
QSize RasterPageSize(const TLogDocument &document, int dpi);
QSize RasterPageSize(const TQDDraw &screen, int dpi);

// The pages of the options (First to Last, from 1) with each page's file
// name given by nameOf(page); answers the names written. Pages are drawn
// and encoded on worker threads (see RunPages). Every picture is
// written or none: on failure no picture of the export is left and earlier
// files of those names stay as they were.
QStringList ExportRasterPages(TLogDocument &document, const std::function<QString(int)> &nameOf,
                              const TPageOptions &options, const TRasterOptions &raster);
// The same from a snapshot taken on the document's thread, on any thread.
QStringList ExportRasterPages(const std::shared_ptr<const TLogSnapshot> &log, const std::function<QString(int)> &nameOf,
                              const TPageOptions &options, const TRasterOptions &raster);
// Pages first to last (from 1) under numbered names, rendered at dpi with
// the margins (thousandths of an inch).
QStringList ExportRasterPages(TLogDocument &document, const QString &root, int first, int last, int dpi, int xMargin,
                              int yMargin, const TRasterOptions &options);
// The same with each page's file name given by nameOf(page).
QStringList ExportRasterPages(TLogDocument &document, const std::function<QString(int)> &nameOf, int first, int last,
                              int dpi, int xMargin, int yMargin, const TRasterOptions &options);

// The whole log as one picture (TLogDocument::OnePageToRaster).
void ExportRasterOnePage(TLogDocument &document, const QString &fileName, int header, int footer, double scale, int dpi,
                         int xMargin, int yMargin, const TRasterOptions &options);
// The same from a one-page snapshot (TLogDocument::OnePageSnapshot), on any thread.
void ExportRasterOnePage(const TLogSnapshot &onePage, const QString &fileName, int dpi, int xMargin, int yMargin,
                         const TRasterOptions &options);
