#pragma once
// The one place where picture files and picture bytes become images in memory
// and back: the kind of a picture by its file extension or its first bytes,
// loading, saving in the formats the program exports, and the Windows bitmap
// form that designs embed.
//
// Images are QImages; a null QImage stands for "no image". In memory an image
// keeps the kind of pixels it was loaded with, which ImageFormatOf reports
// (1-bit, 16 or 256 colours or greys, true colour).
//
// Decoding goes through FreeImage and refuses pictures whose header announces
// more than FreeImageBridge::kMaxPixels pixels before allocating anything; of
// a GIF the first frame is read. Metafiles (EMF, WMF) are recognised but
// cannot be shown on this system: they load as no image, with a notice when
// they come from a file. PCX files are written by our own encoder; GIF files
// are read, not written.

#include "platform/Compat.h"

#include <QByteArray>
#include <QList>
#include <QImage>
#include <QString>

#include <cstdint>

class QIODevice;

// The picture kinds; the ordinals are what the routines return.
enum TGraphicKind { gkUnknown, gkBmp, gkEmf, gkGif, gkJpeg, gkPcx, gkPng, gkTga, gkTiff, gkWmf };

// The pixel formats of images in memory.
enum TImageFormat { ifBlackWhite, ifGray16, ifGray256, ifColor16, ifColor256, ifTrueColor };

// TIFF compressions.
enum TTiffCompression { tcNone, tcPackbits, tcGroup3_1d, tcGroup3_2d, tcGroup4, tcZLib, tcJPEG, tcLZW };

// Bitmap pixel formats asked for when writing a bitmap file.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// $00BBGGRR becomes $00RRGGBB and back (the lowest and third-lowest bytes exchanged).
TColor SwapRedBlue(TColor Color);

// The kind of the file name's extension (case ignored).
TGraphicKind GraphicKindFromExt(const QString &FileName);
// The kind of the first ten bytes (fewer when the data is shorter); the tests
// run BMP, TIFF, JPEG, PNG, PCX, TGA, GIF, WMF, EMF and the first match wins.
TGraphicKind GraphicKindFromBytes(const QByteArray &Head);
// The same for the first ten bytes of the stream, read from position 0; the
// stream is left after the bytes read.
TGraphicKind GraphicKindFromStream(QIODevice &Stream);

// The format of an image in memory.
TImageFormat ImageFormatOf(const QImage &Image);

// The picture of a file, its kind taken from the extension. A missing file
// gives a null image silently; a picture that cannot be loaded (an extension
// of no loadable kind included) gives a null image and an error notice
// "<reason>: loading [<file name>]." Every picture file the program shows is
// read here.
QImage LoadGraphicFromFile(const QString &FileName);
// The picture of the whole stream, its kind taken from the first bytes. Raises
// Exception "Unknown image type." for bytes of no loadable kind;
// a picture that cannot be loaded gives a null image.
QImage LoadGraphicFromStream(QIODevice &Stream);
// As LoadGraphicFromStream, but a null image instead of the exception.
QImage StreamToGraphic(QIODevice &Stream);
// A picture embedded in a design or a compiled log: only BMP, PNG and JPEG
// bytes are decoded. Empty bytes give a null image; a picture that cannot be
// loaded (another kind, damaged, over the size limits, out of memory, past
// the document's total) gives a null image and is reported by
// ReportPictureNotLoaded, named by Name ("The picture 2 of ...") or, without
// one, by its number in the document being read.
QImage StreamToEmbeddedGraphic(QIODevice &Stream, const QString &Name = QString());

// The pixels the embedded pictures of one design or one compiled log may hold
// together (about 1 GB as 32-bit pixels).
inline constexpr int64_t kMaxEmbeddedPixels = 250'000'000;

// The embedded pictures of one document while it is read. Reading a design or
// a compiled log makes one; while it lives, the embedded pictures decoded on
// this thread are numbered in the order read (for the messages that name
// them) and their pixels count against its limit together. A picture past the
// limit is not decoded at all. Scopes nest: the innermost counts, and may use
// no more than what the one around it has left.
class TEmbeddedPictures {
public:
    explicit TEmbeddedPictures(int64_t PixelLimit = kMaxEmbeddedPixels);
    ~TEmbeddedPictures();
    TEmbeddedPictures(const TEmbeddedPictures &) = delete;
    TEmbeddedPictures &operator=(const TEmbeddedPictures &) = delete;

    // The pixels of the pictures loaded so far.
    int64_t Pixels() const { return m_pixels; }
    // The numbers of the pictures that were not loaded, in order.
    const QList<int> &NotLoaded() const { return m_notLoaded; }

    // The innermost scope of this thread; nullptr when none lives.
    static TEmbeddedPictures *Current();
    // The next picture's number (from 1).
    int Next() { return ++m_count; }
    // Counts a picture of the size, or raises Exception when it would pass the limit.
    void Admit(int64_t Width, int64_t Height);
    void MarkNotLoaded(int Number) { m_notLoaded.append(Number); }

private:
    TEmbeddedPictures *m_outer;
    int64_t m_limit;
    int64_t m_pixels = 0;
    int m_count = 0;
    QList<int> m_notLoaded;
};

// A picture that could not be loaded, as the user learns of it: a warning
// line in the status window, and in an unattended run also an error notice,
// so the run reports it and fails.
void ReportPictureNotLoaded(const QString &Text);
// The start of an unattended run turns this on: from then on a picture that
// cannot be loaded is an error of the run as well as a warning.
void SetPictureFailuresAreErrors(bool On);

// The image as a complete Windows bitmap file (with its file header); empty
// when it cannot be written. Transparent pixels are laid on white.
QByteArray GraphicToStream(const QImage &Image);

// Writes the image in the format of the file name's extension. False, and
// nothing written, for a null image or an extension without a writer (EMF,
// WMF, GIF, unknown). A writer's failure raises Exception
// "<reason> (<width>x<height> pixels)".
bool SaveGraphicToFile(const QString &FileName, const QImage &Image, int JpegQuality, TImageFormat JpegFormat,
                       TTiffCompression TiffCompression, TImageFormat TiffFormat, TPixelFormat BmpPixelFormat);

// The writers; each returns true after writing and raises Exception on failure.
// Files are written through a temporary file, so a failed write leaves any
// earlier file as it was.
bool SaveGraphicAsJpeg(const QImage &Image, const QString &FileName, int Quality, TImageFormat ImageFormat);
bool SaveGraphicAsBmp(const QImage &Image, const QString &FileName, TPixelFormat PixelFormat);
// A picture not in true colour is itself converted to true colour first.
bool SaveGraphicAsPng(QImage &Image, const QString &FileName, bool Progressive, bool Transparent,
                      TColor TransparentColor, bool OverwriteBackground, TColor BackgroundColor);
// The CCITT compressions (Group 3, Group 4) always write black and white.
bool SaveGraphicAsTiff(const QImage &Image, const QString &FileName, TTiffCompression Compression,
                       TImageFormat ImageFormat, int Resolution);

// Dest becomes Source in the image format (no optimised palette, error
// diffusion dithering), with Source's size and resolution.
void ConvertImageFormat(const QImage &Source, QImage &Dest, TImageFormat ImageFormat);
TImageFormat PixelFormatToImageFormat(TPixelFormat PixelFormat);

// The vertical resolution of an image in dots per inch (96 when unset).
int ImageResolutionY(const QImage &Image);
