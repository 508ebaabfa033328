#include "compile/RasterExport.h"

#include "compile/LogDocument.h"
#include "compile/OrderedWork.h"
#include "compile/PictureRecycler.h"
#include "log/QDBaseList.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "resources/FreeImageBridge.h"

#include <FreeImage.h>

#include <QSaveFile>

#include <array>
#include <cmath>
#include <memory>

namespace {

using FreeImageBridge::Codec;
using FreeImageBridge::Depth;

int DotsPerMeter(int dpi)
{
    return int(std::lround(dpi / 0.0254));
}

void WriteReplacing(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

constexpr std::array<int, 3> kPngLevels{PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION};

// The palette or direct layout of each colour depth.
constexpr std::array<Depth, 3> kDepths{Depth::Rgb24, Depth::Pal8, Depth::Pal1};

constexpr std::array<TImageFormat, 3> kImageFormats{ifTrueColor, ifGray256, ifBlackWhite};

using KindWriter = void (*)(const QImage &picture, const QString &fileName, const TRasterOptions &options);

constexpr std::array<KindWriter, 4> kWriters{
    // rkBmp
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        WriteReplacing(fileName, FreeImageBridge::Encode(picture, Codec::Bmp, kDepths[size_t(options.ColorDepth)],
                                                         {BMP_DEFAULT, std::nullopt}));
    },
    // rkJpeg: JPEG has no 1-bit pictures; black and white is written as greys.
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        const bool grey = options.ColorDepth != cdTrue;
        const QImage pixels = grey ? picture.convertToFormat(QImage::Format_Grayscale8) : picture;
        const int quality = std::clamp(options.JpegQuality, 1, 100);
        WriteReplacing(fileName, FreeImageBridge::Encode(pixels, Codec::Jpeg, grey ? Depth::Pal8 : Depth::Rgb24,
                                                         {quality, std::nullopt}));
    },
    // rkPng
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        WriteReplacing(fileName, FreeImageBridge::Encode(picture, Codec::Png, kDepths[size_t(options.ColorDepth)],
                                                         {kPngLevels[size_t(options.PngCompression)], std::nullopt}));
    },
    // rkTiff: the fax codings write black and white whatever the depth.
    [](const QImage &picture, const QString &fileName, const TRasterOptions &options) {
        SaveGraphicAsTiff(picture, fileName, options.TiffCompression, kImageFormats[size_t(options.ColorDepth)],
                          kRasterFileDpi);
    },
};

int PixelsOf(int units, int dpi)
{
    return MulDiv(units, dpi, 1000);
}

}  // namespace

QImage PictureInDepth(const QImage &rendered, TColorDepth depth)
{
    QImage picture;
    ConvertImageFormat(rendered, picture, kImageFormats[size_t(depth)]);
    if (depth == cdGray)  // 256 greys, one byte a pixel
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    picture.setDotsPerMeterX(DotsPerMeter(kRasterFileDpi));
    picture.setDotsPerMeterY(DotsPerMeter(kRasterFileDpi));
    return picture;
}

void SaveRasterFile(const QImage &rendered, const QString &fileName, const TRasterOptions &options)
{
    QImage picture = rendered;
    SaveOwnRasterFile(picture, fileName, options);
}

void SaveOwnRasterFile(QImage &picture, const QString &fileName, const TRasterOptions &options)
{
    if (picture.isNull())
        throw Exception(QStringLiteral("There is no picture to write to ") + fileName);
    if (options.ColorDepth == cdTrue && ImageFormatOf(picture) == ifTrueColor) {
        picture.setDotsPerMeterX(DotsPerMeter(kRasterFileDpi));
        picture.setDotsPerMeterY(DotsPerMeter(kRasterFileDpi));
        kWriters[size_t(options.Kind)](picture, fileName, options);
    } else {
        kWriters[size_t(options.Kind)](PictureInDepth(picture, options.ColorDepth), fileName, options);
    }
}

QString NumberedFileName(const QString &root, int number)
{
    const QString folder = ExtractFilePath(root);
    const QString name = root.mid(folder.size());
    const qsizetype dot = name.indexOf(u'.');
    const QString digits = QString::number(number);
    if (dot < 0)
        return folder + name + digits;
    return folder + name.left(dot) + digits + name.mid(dot);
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
    document.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = document.CalculatePages();
    if (first < 1 || last < first || last > pages->Count())
        throw Exception(Format(QStringLiteral("Pages %d to %d are not pages of the log (1 to %d)"),
                               {first, last, pages->Count()}));
    const int w = PixelsOf(document.ScreenDraw().fPageWidth, dpi);
    const int h = PixelsOf(document.ScreenDraw().fPageHeight, dpi);
    QStringList written;
    TPictureRecycler recycler;
    TOrderedWork work;
    for (int page = first; page <= last; ++page) {
        const QString name = nameOf(page);
        QImage rendered = document.RenderPage(*pages, page - 1, w, h, dpi, xMargin, yMargin, recycler.Take());
        work.Push([rendered = std::move(rendered), name, options, &written, &recycler]() mutable
                  -> TOrderedWork::Completion {
            SaveOwnRasterFile(rendered, name, options);
            recycler.Give(std::move(rendered));
            return [name, &written] { written.append(name); };
        });
    }
    work.Finish();
    return written;
}

void ExportRasterPage(TLogDocument &document, const QString &fileName, int page, int dpi, int xMargin, int yMargin,
                      const TRasterOptions &options)
{
    const QImage rendered = document.PageToRaster(page - 1, PixelsOf(document.ScreenDraw().fPageWidth, dpi),
                                                  PixelsOf(document.ScreenDraw().fPageHeight, dpi), dpi, xMargin,
                                                  yMargin);
    SaveRasterFile(rendered, fileName, options);
}

void ExportRasterOnePage(TLogDocument &document, const QString &fileName, int header, int footer, double scale,
                         int dpi, int xMargin, int yMargin, const TRasterOptions &options)
{
    SaveRasterFile(document.OnePageToRaster(header, footer, scale, dpi, xMargin, yMargin), fileName, options);
}
