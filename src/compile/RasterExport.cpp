/*
 * Turns drawn log pictures into BMP, JPEG, PNG or TIFF files, singly or as a run of pages. Every
 * picture goes through SaveOwnRasterFile, which brings it to the chosen colour depth, records its
 * resolution and hands it to the writer that kWriters holds for the file kind. A page run draws
 * from a snapshot: RunPages feeds a TRasterPages, whose Encode stages each file, and Finish puts
 * the staged files in place and answers their names. The ExportRasterPages overloads only gather
 * arguments for the one that takes a snapshot, while ExportRasterOnePage bypasses the page run and
 * saves a single picture directly.
 */
#include "compile/RasterExport.h"

#include "compile/LogDocument.h"
#include "compile/PngWriter.h"
#include "log/QDBaseList.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "resources/FreeImageBridge.h"

#include <FreeImage.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using FreeImageBridge::Codec;
using FreeImageBridge::Depth;

// QImage keeps its resolution in whole dots per metre. With 0.0254 m to the inch, 96 dpi is
// 3779.53 and is stored as 3780.
int DotsPerMeter(int dpi)
{
    return int(std::lround(dpi / 0.0254));
}

// The resolution a picture was drawn at, as its file records it: a page
// drawn at 300 dpi says so, so that placed at its stated size it prints at
// the log's scale. A picture that carries none is taken as kRasterFileDpi.
int DrawnDpi(const QImage &picture)
{
    const int dpm = picture.dotsPerMeterY();
    // Rounding undoes DotsPerMeter: 300 dpi is stored as 11811, and 11811 * 0.0254 = 299.9994
    // gives 300 again, where plain truncation would give 299. Only the vertical resolution is
    // read, and it stands for both directions.
    return dpm > 0 ? int(std::lround(dpm * 0.0254)) : kRasterFileDpi;
}

// A whole picture file replaces the old one only when every byte reached the disk.
void WriteReplacing(const QString &fileName, const QByteArray &bytes)
{
    SaveFileAtomic(fileName, bytes);
}

// The palette or direct layout of each colour depth.
constexpr std::array<Depth, 3> kDepths{Depth::Rgb24, Depth::Pal8, Depth::Pal1};

// Indexed by TColorDepth, as kDepths is, so both tables must keep the order cdTrue, cdGray, cdBW.
constexpr std::array<TImageFormat, 3> kImageFormats{ifTrueColor, ifGray256, ifBlackWhite};

using KindWriter = void (*)(const QImage &picture, const QString &fileName, const TRasterOptions &options);

// Indexed by TRasterKind, so the entries must stay in the order of that enumeration.
// SaveOwnRasterFile passes pictures that are already in the options' depth and carry their
// resolution.
constexpr std::array<KindWriter, 4> kWriters{
    // rkBmp
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        WriteReplacing(fileName, FreeImageBridge::Encode(picture, Codec::Bmp, kDepths[size_t(options.ColorDepth)],
                                                         {BMP_DEFAULT, std::nullopt}));
    },
    // rkJpeg: JPEG has no 1-bit pictures; black and white is written as greys.
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        const bool grey = options.ColorDepth != cdTrue;
        // cdGray and cdBW both take this path. A black and white picture is widened to one byte a
        // pixel to match the Pal8 depth passed to the encoder.
        const QImage pixels = grey ? picture.convertToFormat(QImage::Format_Grayscale8) : picture;
        // The options allow 0, but the encoder is given at least 1: 0 becomes 1, and 120 would
        // become 100.
        const int quality = std::clamp(options.JpegQuality, 1, 100);
        WriteReplacing(fileName, FreeImageBridge::Encode(pixels, Codec::Jpeg, grey ? Depth::Pal8 : Depth::Rgb24,
                                                         {quality, std::nullopt}));
    },
    // rkPng
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        WriteReplacing(fileName, EncodePng(picture, PngLevel(options.PngCompression), DrawnDpi(picture)));
    },
    // rkTiff: the fax codings write black and white whatever the depth.
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        SaveGraphicAsTiff(picture, fileName, options.TiffCompression, kImageFormats[size_t(options.ColorDepth)],
                          DrawnDpi(picture));
    },
};

}  // namespace

int PngLevel(TPngCompression compression)
{
    // Indexed by the enumerator, so the order must stay pcLow, pcMedium, pcHigh.
    static constexpr std::array<int, 3> levels{1, 6, 9};
    return levels[size_t(compression)];
}

QImage PictureInDepth(const QImage &rendered, TColorDepth depth)
{
    QImage picture;
    ConvertImageFormat(rendered, picture, kImageFormats[size_t(depth)]);
    if (depth == cdGray)  // 256 greys, one byte a pixel
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    // The resolution comes from the rendered picture and is set after the last conversion, so it
    // does not depend on what the conversions carry over.
    const int dpm = DotsPerMeter(DrawnDpi(rendered));
    picture.setDotsPerMeterX(dpm);
    picture.setDotsPerMeterY(dpm);
    return picture;
}

void SaveRasterFile(const QImage &rendered, const QString &fileName, const TRasterOptions &options)
{
    // A QImage copy shares its pixels until one side changes. Recording the resolution in this
    // copy therefore leaves the caller's picture as it was.
    QImage picture = rendered;
    SaveOwnRasterFile(picture, fileName, options);
}

void SaveOwnRasterFile(QImage &picture, const QString &fileName, const TRasterOptions &options)
{
    if (picture.isNull())
        throw Exception(QStringLiteral("There is no picture to write to ") + fileName);
    // A picture already in true colour is written as it stands, with only its resolution updated.
    // Any other case goes through PictureInDepth, which makes a new picture and leaves the
    // caller's unchanged.
    if (options.ColorDepth == cdTrue && ImageFormatOf(picture) == ifTrueColor) {
        // Every encoder records the resolution the picture was drawn at.
        const int dpm = DotsPerMeter(DrawnDpi(picture));
        picture.setDotsPerMeterX(dpm);
        picture.setDotsPerMeterY(dpm);
        kWriters[size_t(options.Kind)](picture, fileName, options);
    } else {
        kWriters[size_t(options.Kind)](PictureInDepth(picture, options.ColorDepth), fileName, options);
    }
}

QString NumberedFileName(const QString &root, int number)
{
    const QString folder = ExtractFilePath(root);
    const QString name = root.mid(folder.size());
    // The first dot counts, not the last: "B.run.png" page 3 becomes "B3.run.png". The folder was
    // split off before, so a dot in a folder name is never found here.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return folder + JoinPageNumber(name, number);
    return folder + JoinPageNumber(name.left(dot), number) + name.mid(dot);
}

QString JoinPageNumber(const QString &stem, int number)
{
    // An empty stem has no last character to look at and takes the bare number, so ".png" page 3
    // gives "3.png".
    const bool endsInDigit = !stem.isEmpty() && stem.back().isDigit();
    return stem + (endsInDigit ? QStringLiteral("_") : QString()) + QString::number(number);
}

QSize RasterPageSize(const TLogDocument &document, int dpi)
{
    return RasterPageSize(document.ScreenDraw(), dpi);
}

QSize RasterPageSize(const TQDDraw &screen, int dpi)
{
    return {PagePixels(screen.fPageWidth, dpi), PagePixels(screen.fPageHeight, dpi)};
}

TRasterPages::TRasterPages(const TLogDocument &document, const TPageOptions &options,
                           std::function<QString(int)> nameOf, const TRasterOptions &raster)
    : TRasterPages(document.ScreenDraw(), options, std::move(nameOf), raster)
{
}

TRasterPages::TRasterPages(const TLogSnapshot &log, const TPageOptions &options, std::function<QString(int)> nameOf,
                           const TRasterOptions &raster)
    : TRasterPages(log.ScreenDraw(), options, std::move(nameOf), raster)
{
}

// The other two constructors delegate here. The screen is needed only to work out the page size
// and is not kept; the naming function and the raster options are held for Encode.
TRasterPages::TRasterPages(const TQDDraw &screen, const TPageOptions &options, std::function<QString(int)> nameOf,
                           const TRasterOptions &raster)
    : TPageSink(options, RasterPageSize(screen, options.Dpi)), m_nameOf(std::move(nameOf)), m_raster(raster)
{
}

TRasterPages::~TRasterPages() = default;

TOrderedWork::Completion TRasterPages::Encode(int page, const QImage &picture)
{
    const QString name = m_nameOf(page);
    m_files.WriteWith(name, [&](const QString &staged) {
        QImage own = picture;  // copied only where the encoder changes it
        SaveOwnRasterFile(own, staged, m_raster);
    });
    // The list of names is not touched during encoding; the returned completion adds to it. It
    // holds its own copy of the name because the local one is gone by then. A page whose saving
    // throws returns no completion, so its name is never listed.
    return [this, name] { m_written.append(name); };
}

QStringList TRasterPages::Finish()
{
    // This has to come before Commit: when the run failed it throws, and none of the staged files
    // replaces an earlier one.
    RaiseFailure();
    m_files.Commit();
    return m_written;
}

QStringList ExportRasterPages(TLogDocument &document, const std::function<QString(int)> &nameOf,
                              const TPageOptions &options, const TRasterOptions &raster)
{
    return ExportRasterPages(document.Snapshot(), nameOf, options, raster);
}

QStringList ExportRasterPages(const std::shared_ptr<const TLogSnapshot> &log, const std::function<QString(int)> &nameOf,
                              const TPageOptions &options, const TRasterOptions &raster)
{
    // The output lives only for this call. If RunPages or Finish throws, it is destroyed on the
    // way out together with its staged pictures.
    TRasterPages pictures(*log, options, nameOf, raster);
    RunPages(log, {&pictures}, options.Progress);
    return pictures.Finish();
}

QStringList ExportRasterPages(TLogDocument &document, const QString &root, int first, int last, int dpi, int xMargin,
                              int yMargin, const TRasterOptions &options)
{
    return ExportRasterPages(
        document, [&root](int page) { return NumberedFileName(root, page); }, first, last, dpi, xMargin, yMargin,
        options);
}

QStringList ExportRasterPages(TLogDocument &document, const std::function<QString(int)> &nameOf, int first, int last,
                              int dpi, int xMargin, int yMargin, const TRasterOptions &options)
{
    // Options not set here, Progress among them, keep the defaults of TPageOptions.
    TPageOptions pages;
    pages.First = first;
    pages.Last = last;
    pages.Dpi = dpi;
    pages.XMargin = xMargin;
    pages.YMargin = yMargin;
    return ExportRasterPages(document, nameOf, pages, options);
}

void ExportRasterOnePage(TLogDocument &document, const QString &fileName, int header, int footer, double scale, int dpi,
                         int xMargin, int yMargin, const TRasterOptions &options)
{
    SaveRasterFile(document.OnePageToRaster(header, footer, scale, dpi, xMargin, yMargin), fileName, options);
}

void ExportRasterOnePage(const TLogSnapshot &onePage, const QString &fileName, int dpi, int xMargin, int yMargin,
                         const TRasterOptions &options)
{
    SaveRasterFile(onePage.RenderWholePage(dpi, xMargin, yMargin), fileName, options);
}
