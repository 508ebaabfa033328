/*
 * Reads, converts and writes raster pictures as QImage values, leaving the pixel coding to
 * FreeImageBridge and the PCX writer. Loading first settles a TGraphicKind, from the extension for
 * files and from the first bytes for streams, then maps it to a codec and decodes the bytes.
 * Saving picks a writer by extension, which brings the image into a storable format, encodes it in
 * memory and hands the finished bytes to SaveFileAtomic. Codecs, converters and writers sit in
 * tables indexed by enum value, so their entries must keep the order of the enums. Embedded
 * pictures are also charged to the pixel budget of the thread's innermost TEmbeddedPictures.
 */
#include "resources/EnRasterTools.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "resources/FreeImageBridge.h"
#include "resources/PcxWriter.h"
#include "shell/ZardozFrm.h"

#include <FreeImage.h>

#include <QFile>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using FreeImageBridge::Codec;
using FreeImageBridge::Depth;

namespace {

// A picture file or stream larger than this is not read at all.
constexpr qint64 kMaxPictureBytes = qint64(1) << 30;
// The furthest signature starts at offset 6 and is 4 bytes long, so 10 bytes are enough to test
// them all. A signature reaching beyond that could not match a stream until this number is raised.
constexpr int kHeadSize = 10;

// ---- kinds -------------------------------------------------------------------

struct ExtensionEntry {
    const char *extension;
    TGraphicKind kind;
};

// Extensions stand without the dot. Several may name one kind, as JPG and JPEG do.
constexpr std::array<ExtensionEntry, 11> kExtensions{{
    {"BMP", gkBmp},
    {"EMF", gkEmf},
    {"GIF", gkGif},
    {"JPG", gkJpeg},
    {"JPEG", gkJpeg},
    {"PCX", gkPcx},
    {"PNG", gkPng},
    {"TGA", gkTga},
    {"TIF", gkTiff},
    {"TIFF", gkTiff},
    {"WMF", gkWmf},
}};

// A byte signature at an offset of the picture's first bytes.
struct Signature {
    TGraphicKind kind;
    int offset;
    std::array<unsigned char, 4> bytes;
    // Only this many entries of bytes are compared; the rest of the array is zero filler, as in
    // the two-byte BMP entry.
    int length;
};

// In the order the tests are made; the first match wins. A JPEG is also known
// by its start-of-image marker, since many JPEG files carry neither a JFIF nor
// an Exif segment first.
constexpr std::array<Signature, 13> kSignatures{{
    {gkBmp, 0, {'B', 'M'}, 2},
    {gkTiff, 0, {'I', 'I', '*', 0}, 4},
    {gkTiff, 0, {'M', 'M', 0, '*'}, 4},
    {gkJpeg, 6, {'J', 'F', 'I', 'F'}, 4},
    {gkJpeg, 6, {'J', 'F', 'X', 'X'}, 4},
    {gkJpeg, 6, {'E', 'x', 'i', 'f'}, 4},
    {gkJpeg, 0, {0xFF, 0xD8, 0xFF}, 3},
    {gkPng, 0, {0x89, 'P', 'N', 'G'}, 4},
    {gkPcx, 0, {0x0A, 0x05}, 2},
    {gkTga, 0, {0x00, 0x00, 0x02}, 3},
    {gkGif, 0, {'G', 'I', 'F'}, 3},
    {gkWmf, 0, {0xD7, 0xCD, 0xC6, 0x9A}, 4},
    {gkEmf, 0, {0x01, 0x00, 0x00, 0x00}, 4},
}};

bool Matches(const Signature &signature, const QByteArray &head)
{
    // A head shorter than the signature's end is no match, so empty or truncated pictures fall
    // through to gkUnknown instead of being read past their end.
    if (head.size() < signature.offset + signature.length)
        return false;
    // The cast matters because char may be signed: the PNG byte 0x89 would then be negative and
    // never equal the unsigned table value.
    for (int i = 0; i < signature.length; ++i)
        if (static_cast<unsigned char>(head[signature.offset + i]) != signature.bytes[size_t(i)])
            return false;
    return true;
}

// The decoder of each kind; metafiles have none.
std::optional<Codec> CodecOf(TGraphicKind kind)
{
    // Indexed by the value of TGraphicKind without a range check. A new kind needs an entry here
    // and in kWriters, at the same position.
    static constexpr std::array<std::optional<Codec>, 10> table{
        std::nullopt,  // gkUnknown
        Codec::Bmp,    // gkBmp
        std::nullopt,  // gkEmf
        Codec::Gif,    // gkGif
        Codec::Jpeg,   // gkJpeg
        Codec::Pcx,    // gkPcx
        Codec::Png,    // gkPng
        Codec::Targa,  // gkTga
        Codec::Tiff,   // gkTiff
        std::nullopt,  // gkWmf
    };
    return table[size_t(kind)];
}

bool IsMetafile(TGraphicKind kind)
{
    return kind == gkEmf || kind == gkWmf;
}

// The kinds a loader tries: those with a decoder, and the metafiles, which it
// recognises only to say that they cannot be shown.
bool IsLoadable(TGraphicKind kind)
{
    return CodecOf(kind).has_value() || IsMetafile(kind);
}

// Raises Exception for a kind no picture of which can be loaded.
Codec LoadableCodec(TGraphicKind kind)
{
    // Tested before the table lookup, because metafiles have no codec either and would otherwise
    // get the less helpful "Unknown image type." message.
    if (IsMetafile(kind))
        throw Exception(QStringLiteral("Metafile pictures (EMF, WMF) cannot be shown on this system"));
    const std::optional<Codec> codec = CodecOf(kind);
    if (!codec)
        throw Exception(QStringLiteral("Unknown image type."));
    return *codec;
}

QImage Decode(const QByteArray &bytes, TGraphicKind kind)
{
    return FreeImageBridge::Decode(bytes, LoadableCodec(kind));
}

// Turns an image without any area into a null one, so that callers need to test isNull() only.
QImage NonEmpty(QImage image)
{
    return image.isNull() || image.width() <= 0 || image.height() <= 0 ? QImage() : image;
}

QByteArray ReadPictureFile(const QString &fileName)
{
    QFile file(fileName);
    // The two-argument form of arg() fills both places at once, so a "%2" inside the file name is
    // not taken for a placeholder.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Checked before readAll(), which would otherwise allocate the whole file first.
    if (file.size() > kMaxPictureBytes)
        throw Exception(QStringLiteral("The file is too large to be a picture"));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return bytes;
}

// The whole stream from position 0, or nothing when it is too large.
std::optional<QByteArray> ReadWholeStream(QIODevice &stream)
{
    if (!stream.isSequential() && stream.size() > kMaxPictureBytes)
        return std::nullopt;
    if (!stream.seek(0))
        return std::nullopt;
    // QIODevice::read(n) reserves n bytes first: read what is there, in
    // pieces, rather than asking for the whole cap at once.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray bytes;
    while (!stream.atEnd()) {
        const QByteArray piece = stream.read(kPiece);
        // Ends the loop when a read yields nothing although atEnd() is still false; without it
        // such a stream would be read for ever.
        if (piece.isEmpty())
            break;
        // Repeats the cap on the bytes really read, since the size a stream reported at the start
        // need not hold. The test comes before the append, so bytes never grows past the cap.
        if (bytes.size() + piece.size() > kMaxPictureBytes)
            return std::nullopt;
        bytes += piece;
    }
    return bytes;
}

void ShowErrorNotice(const QString &text)
{
    ZardozError(text, 0);
}

// Through the checked writer: a picture that cannot be written whole leaves
// any earlier file as it was, and the failure names the system's reason.
void WriteFileReplacing(const QString &fileName, const QByteArray &bytes)
{
    SaveFileAtomic(fileName, bytes);
}

// ---- image formats ---------------------------------------------------------

QVector<QRgb> GreyTable(int levels)
{
    QVector<QRgb> table(levels);
    for (int i = 0; i < levels; ++i) {
        // Spreads the levels evenly from black to white: with 16 levels the step is 17, so entry 1
        // is 17 and entry 15 is 255; with 256 levels each entry equals its index. At least 2
        // levels are needed, as 1 would divide by zero.
        const int v = i * 255 / (levels - 1);
        table[i] = qRgb(v, v, v);
    }
    return table;
}

// The sixteen standard colours of 4-bit Windows bitmaps.
QVector<QRgb> StandardColours16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Makes an indexed image whose palette is the 256 greys in order. A grey value is therefore its
// own palette index, and the pixel bytes can be copied unchanged. Rows are copied one by one
// through scanLine(), by width, which leaves the padding at the end of each row alone. The
// resolution is not carried over here; ConvertImageFormat does that.
QImage ToGrey256(const QImage &source)
{
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    QImage indexed(grey.size(), QImage::Format_Indexed8);
    indexed.setColorTable(GreyTable(256));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), indexed.scanLine(y));
    return indexed;
}

using Converter = QImage (*)(const QImage &);
// Indexed by TImageFormat. The 16-colour and 16-grey results are Indexed8 images with a 16-entry
// palette, because QImage has no 4-bit format; ImageFormatOf tells them from the 256-entry ones by
// the palette size. The 16-grey converter goes to grey first, so that dithering to the few levels
// starts from brightness and not from colour.
constexpr std::array<Converter, 6> kConverters{
    // ifBlackWhite
    [](const QImage &s) { return s.convertToFormat(QImage::Format_Mono, Qt::DiffuseDither); },
    // ifGray16
    [](const QImage &s) {
        return ToGrey256(s)
            .convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, GreyTable(16), Qt::DiffuseDither);
    },
    // ifGray256
    [](const QImage &s) { return ToGrey256(s); },
    // ifColor16
    [](const QImage &s) {
        return s.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, StandardColours16(), Qt::DiffuseDither);
    },
    // ifColor256
    [](const QImage &s) { return s.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither); },
    // ifTrueColor
    [](const QImage &s) {
        return s.convertToFormat(s.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    },
};

// The image in the format: itself when it has it already, else converted.
QImage InFormat(const QImage &image, TImageFormat format)
{
    // An image already in the format is returned as it is, which spares it a second dithering and
    // keeps its own palette.
    if (ImageFormatOf(image) == format)
        return image;
    QImage converted;
    ConvertImageFormat(image, converted, format);
    return converted;
}

// The palette or direct layout that stores an image of the format.
Depth DepthOf(TImageFormat format, bool alpha)
{
    // In the order of TImageFormat: black and white, 16 greys, 256 greys, 16 colours, 256 colours,
    // true colour. The 16-entry images, held as 8-bit indexes in memory, get their 4-bit layout
    // only here.
    static constexpr std::array<Depth, 6> table{Depth::Pal1, Depth::Pal4, Depth::Pal8,
                                                Depth::Pal4, Depth::Pal8, Depth::Rgb24};
    // Alpha counts for true colour alone; for the other formats the argument is ignored.
    if (format == ifTrueColor && alpha)
        return Depth::Rgb32;
    return table[size_t(format)];
}

// Formats without transparency get transparent pixels laid on white.
QImage OnWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage starts with a default resolution, so the source's must be copied or the saved
    // picture would change its printed size.
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    // The pixels of a new QImage are uninitialised; the white must be there before the painter
    // blends the transparent picture over it.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// JPEG holds 8-bit greys or 24-bit colour only.
QByteArray EncodeJpegPixels(const QImage &image, Codec codec, int flags)
{
    const TImageFormat format = ImageFormatOf(image);
    const bool grey = format == ifGray16 || format == ifGray256;
    // Greys go out as one 8-bit channel. Anything else, black and white and palette images
    // included, is stored as 24-bit colour after its transparency is laid on white.
    const QImage pixels = grey ? image.convertToFormat(QImage::Format_Grayscale8) : OnWhite(image);
    return FreeImageBridge::Encode(pixels, codec, grey ? Depth::Pal8 : Depth::Rgb24, {flags, std::nullopt});
}

// A writer's failure as the user sees it: "<reason> (<width>x<height> pixels)".
QString WithSize(const QString &reason, const QImage &image)
{
    return Format(QStringLiteral("%s (%dx%d pixels)"), {reason, image.width(), image.height()});
}

int DotsPerMeter(int dotsPerInch)
{
    // An inch is 0.0254 m: 96 dpi gives 3779.53, rounded to 3780. ImageResolutionY turns 3780 back
    // into 96.012 and so into 96; truncating instead of rounding could lose a dot on such a round
    // trip.
    return int(std::lround(dotsPerInch / 0.0254));
}

// ---- writers by kind ---------------------------------------------------------

struct SaveRequest {
    // The name and the image are held by reference, so a request must not outlive the call of
    // SaveGraphicToFile that builds it.
    const QString &fileName;
    const QImage &image;
    int jpegQuality;
    TImageFormat jpegFormat;
    TTiffCompression tiffCompression;
    TImageFormat tiffFormat;
    TPixelFormat bmpPixelFormat;
};

using KindWriter = bool (*)(const SaveRequest &);

// Stands for the kinds that cannot be written. Its false reaches the caller of SaveGraphicToFile
// and no file is touched.
bool WriteNothing(const SaveRequest &)
{
    return false;
}

bool WritePcx(const SaveRequest &r)
{
    WriteFileReplacing(r.fileName, EncodePcx(r.image));
    return true;
}

// Always true colour: only uncompressed true-colour TGA files start with the
// bytes that tell their kind, and pictures must be recognisable by those.
bool WriteTga(const SaveRequest &r)
{
    const bool alpha = r.image.hasAlphaChannel();
    WriteFileReplacing(r.fileName, FreeImageBridge::Encode(r.image, Codec::Targa, alpha ? Depth::Rgb32 : Depth::Rgb24));
    return true;
}

// Indexed by TGraphicKind, in the same order as the table in CodecOf. Having a decoder does not
// imply a writer: a GIF can be loaded, but saving to one returns false.
constexpr std::array<KindWriter, 10> kWriters{
    WriteNothing,  // gkUnknown
    [](const SaveRequest &r) { return SaveGraphicAsBmp(r.image, r.fileName, r.bmpPixelFormat); },
    WriteNothing,  // gkEmf
    WriteNothing,  // gkGif
    [](const SaveRequest &r) { return SaveGraphicAsJpeg(r.image, r.fileName, r.jpegQuality, r.jpegFormat); },
    WritePcx,
    [](const SaveRequest &r) {
        QImage image = r.image;  // the PNG writer converts its own copy
        return SaveGraphicAsPng(image, r.fileName, false, false, clWhite, false, clWhite);
    },
    WriteTga,
    [](const SaveRequest &r) {
        return SaveGraphicAsTiff(r.image, r.fileName, r.tiffCompression, r.tiffFormat, ImageResolutionY(r.image));
    },
    WriteNothing,  // gkWmf
};

struct TiffCompressionEntry {
    int flags;
    bool blackAndWhite;  // the CCITT fax codings hold 1-bit pictures only
};

// Indexed by TTiffCompression. The blackAndWhite mark makes SaveGraphicAsTiff override the format
// its caller asked for.
constexpr std::array<TiffCompressionEntry, 8> kTiffCompressions{{
    {TIFF_NONE, false},
    {TIFF_PACKBITS, false},
    {TIFF_CCITTFAX3, true},
    {TIFF_CCITTFAX3, true},
    {TIFF_CCITTFAX4, true},
    {TIFF_ADOBE_DEFLATE, false},
    {TIFF_JPEG, false},
    {TIFF_LZW, false},
}};

struct BmpPixelEntry {
    // Without a value the image is only laid on white, and the encoder brings it to the depth;
    // this is the case for layouts that no TImageFormat describes, such as 15 and 16 bits.
    std::optional<TImageFormat> format;  // the image format of palette and 24-bit bitmaps
    Depth depth;
};

// Indexed by TPixelFormat; SaveGraphicAsBmp looks up both the conversion and the stored depth
// here.
constexpr std::array<BmpPixelEntry, 9> kBmpPixelFormats{{
    {std::nullopt, Depth::Rgb32},   // pfDevice: the depth of today's screens
    {ifBlackWhite, Depth::Pal1},    // pf1bit
    {ifColor16, Depth::Pal4},       // pf4bit
    {ifColor256, Depth::Pal8},      // pf8bit
    {std::nullopt, Depth::Rgb555},  // pf15bit
    {std::nullopt, Depth::Rgb565},  // pf16bit
    {ifTrueColor, Depth::Rgb24},    // pf24bit
    {std::nullopt, Depth::Rgb32},   // pf32bit
    {std::nullopt, Depth::Rgb24},   // pfCustom
}};

}  // namespace

// ---- public -------------------------------------------------------------------

TColor SwapRedBlue(TColor Color)
{
    const uint32_t c = uint32_t(Color);
    // Green and the top byte stay in place while the lowest and third bytes change places:
    // 0x00112233 becomes 0x00332211. Applying it twice gives the first value back. The work is
    // done unsigned so that the right shift brings in zeros.
    return TColor((c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu));
}

TGraphicKind GraphicKindFromExt(const QString &FileName)
{
    const qsizetype dot = FileName.lastIndexOf(u'.');
    if (dot < 0)
        return gkUnknown;
    const QString extension = FileName.mid(dot + 1);
    // A separator after the last dot means that the dot belongs to a folder: "a.png/file" has no
    // extension and must not count as a PNG.
    if (extension.contains(u'/') || extension.contains(u'\\'))
        return gkUnknown;
    for (const ExtensionEntry &entry : kExtensions)
        if (SameText(extension, QLatin1String(entry.extension)))
            return entry.kind;
    return gkUnknown;
}

TGraphicKind GraphicKindFromBytes(const QByteArray &Head)
{
    for (const Signature &signature : kSignatures)
        if (Matches(signature, Head))
            return signature.kind;
    return gkUnknown;
}

TGraphicKind GraphicKindFromStream(QIODevice &Stream)
{
    if (!Stream.seek(0))
        return gkUnknown;
    // Leaves the stream just behind the head, so whoever decodes it must go back to 0 first, as
    // ReadWholeStream does. A stream that cannot seek is of unknown kind.
    return GraphicKindFromBytes(Stream.read(kHeadSize));
}

// Judges by pixel layout and palette, not by the pixels. Indexed images with up to 16 entries
// count as 16-level, larger ones as 256-level, and either is grey only when each palette entry is
// grey. An empty palette passes as ifGray16. Every other layout, even that of a null image, is
// ifTrueColor.
TImageFormat ImageFormatOf(const QImage &Image)
{
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return ifBlackWhite;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return ifGray256;
    case QImage::Format_Indexed8: {
        const QVector<QRgb> table = Image.colorTable();
        const bool grey = std::all_of(table.begin(), table.end(), [](QRgb c) { return qIsGray(c); });
        if (table.size() <= 16)
            return grey ? ifGray16 : ifColor16;
        return grey ? ifGray256 : ifColor256;
    }
    default:
        return ifTrueColor;
    }
}

// A missing file gives a null image without a word, while one that exists but cannot be loaded
// also shows a notice. The kind comes from the extension alone; the content is not consulted to
// choose the codec.
QImage LoadGraphicFromFile(const QString &FileName)
{
    if (!QFile::exists(FileName))
        return {};
    const TGraphicKind kind = GraphicKindFromExt(FileName);
    try {
        // A file of no loadable kind is a picture that cannot be loaded like
        // any other, and the user learns of it the same way.
        const Codec codec = LoadableCodec(kind);
        // The codec is settled before the file is opened, so a file of an unsuitable kind is
        // refused without being read.
        return NonEmpty(FreeImageBridge::Decode(ReadPictureFile(FileName), codec));
    } catch (const Exception &e) {
        ShowErrorNotice(e.Message() + QStringLiteral(": loading [") + FileName + QStringLiteral("]."));
    } catch (const std::bad_alloc &) {
        ShowErrorNotice(QStringLiteral("Out of memory: loading [") + FileName + QStringLiteral("]."));
    }
    return {};
}

namespace {

// Gives a null image for every failure it catches: too large, undecodable, out of memory, or a
// metafile, for which LoadableCodec raises. The reason is lost here; StreamToEmbeddedGraphic is
// the path that reports it.
QImage LoadKindFromStream(QIODevice &stream, TGraphicKind kind)
{
    try {
        const std::optional<QByteArray> bytes = ReadWholeStream(stream);
        return bytes ? NonEmpty(Decode(*bytes, kind)) : QImage();
    } catch (const Exception &) {
    } catch (const std::bad_alloc &) {
    }
    return {};
}

}  // namespace

// Raises Exception only when the first bytes match no known kind. A recognised picture that then
// fails to load comes back null, so callers must handle both outcomes.
QImage LoadGraphicFromStream(QIODevice &Stream)
{
    const TGraphicKind kind = GraphicKindFromStream(Stream);
    if (!IsLoadable(kind))
        throw Exception(QStringLiteral("Unknown image type."));
    return LoadKindFromStream(Stream, kind);
}

// Like LoadGraphicFromStream, but an unknown kind also gives a null image instead of an exception.
QImage StreamToGraphic(QIODevice &Stream)
{
    const TGraphicKind kind = GraphicKindFromStream(Stream);
    return IsLoadable(kind) ? LoadKindFromStream(Stream, kind) : QImage();
}

namespace {

// The innermost living TEmbeddedPictures of this thread, or null. Each object remembers the one
// before it, which makes a stack without a container; other threads have their own.
thread_local TEmbeddedPictures *currentEmbeddedPictures = nullptr;

// Decodes an embedded picture or raises Exception with the reason it cannot be loaded.
QImage DecodeEmbedded(QIODevice &stream, TEmbeddedPictures *document)
{
    const TGraphicKind kind = GraphicKindFromStream(stream);
    const bool embeddable = kind == gkBmp || kind == gkPng || kind == gkJpeg;
    if (!embeddable)
        throw Exception(QStringLiteral("it is not a bitmap, PNG or JPEG picture"));
    const std::optional<QByteArray> bytes = ReadWholeStream(stream);
    if (!bytes)
        throw Exception(QStringLiteral("The picture is too large"));
    FreeImageBridge::AdmitSize admit;
    // Without a document the callback stays empty and no pixel budget applies. Otherwise Admit
    // raises from within the decoder, and StreamToEmbeddedGraphic reports its message.
    if (document)
        admit = [document](int64_t width, int64_t height) { document->Admit(width, height); };
    // CodecOf is dereferenced unchecked, which holds because the three kinds let through above
    // have a codec. Any kind added there needs one too.
    return NonEmpty(FreeImageBridge::Decode(*bytes, *CodecOf(kind), admit));
}

}  // namespace

TEmbeddedPictures::TEmbeddedPictures(int64_t PixelLimit) : m_outer(currentEmbeddedPictures), m_limit(PixelLimit)
{
    // A nested object gets no more than its outer one has left: with an outer limit of 100 and 60
    // used, an inner limit of 80 is cut to 40.
    if (m_outer)
        m_limit = std::min(m_limit, m_outer->m_limit - m_outer->m_pixels);
    currentEmbeddedPictures = this;
}

TEmbeddedPictures::~TEmbeddedPictures()
{
    // Restores the outer object, so these objects must end in the reverse order of their creation
    // and on the thread that made them, as local variables do.
    currentEmbeddedPictures = m_outer;
}

TEmbeddedPictures *TEmbeddedPictures::Current()
{
    return currentEmbeddedPictures;
}

void TEmbeddedPictures::Admit(int64_t Width, int64_t Height)
{
    const int64_t pixels = Width * Height;
    // Compares with what is left instead of adding first, so the sum cannot overflow. With a limit
    // of 100 and 60 used, 8x5 pixels still fit, while 8x6 raise. A refused picture is not counted,
    // so a smaller one after it may still be admitted.
    if (pixels > m_limit - m_pixels)
        throw Exception(Format(QStringLiteral("with its %dx%d pixels the pictures of the document would pass "
                                              "%d pixels in all"),
                               {Width, Height, m_limit}));
    m_pixels += pixels;
}

namespace {
struct TPictureFailureMode {
    bool errors = false;
};
}  // namespace

// The status warning is given in either mode; the error notice comes on top when
// SetPictureFailuresAreErrors has been switched on.
void ReportPictureNotLoaded(const QString &Text)
{
    ZardozStatus(QStringLiteral("WARNING: ") + Text);
    if (AppContext::instance().service<TPictureFailureMode>().errors)
        ShowErrorNotice(Text);
}

void SetPictureFailuresAreErrors(bool On)
{
    AppContext::instance().service<TPictureFailureMode>().errors = On;
}

QImage StreamToEmbeddedGraphic(QIODevice &Stream, const QString &Name)
{
    // Returns before a number is taken, so empty streams do not shift the numbers of the pictures
    // after them.
    if (Stream.size() == 0)
        return {};  // no picture at all
    TEmbeddedPictures *document = TEmbeddedPictures::Current();
    // The number is taken before decoding, so failed pictures use one up as well and the numbers
    // keep matching the order in the document. 0 means that no document is open.
    const int number = document ? document->Next() : 0;
    QString reason;
    try {
        return DecodeEmbedded(Stream, document);
    } catch (const Exception &e) {
        reason = e.Message();
    } catch (const std::bad_alloc &) {
        reason = QStringLiteral("Out of memory");
    }
    if (document)
        document->MarkNotLoaded(number);
    // A given name wins, then the number within the document, then a general phrase. The third
    // picture of a document without a name is reported as "The embedded picture 3 was not loaded:
    // " and the reason.
    const QString name = !Name.isEmpty() ? Name
                         : number > 0    ? QStringLiteral("The embedded picture %1").arg(number)
                                         : QStringLiteral("An embedded picture");
    ReportPictureNotLoaded(name + QStringLiteral(" was not loaded: ") + reason);
    return {};
}

// Encodes as a bitmap in memory. A null image and a failed encoding both give an empty array,
// which StreamToEmbeddedGraphic in turn reads as no picture.
QByteArray GraphicToStream(const QImage &Image)
{
    if (Image.isNull())
        return {};
    try {
        const QImage flat = OnWhite(Image);
        // The depth is taken from the flattened image: one that had transparency is RGB32 by now
        // and is stored with 24 bits, while an opaque palette image keeps its palette depth.
        return FreeImageBridge::Encode(flat, Codec::Bmp, DepthOf(ImageFormatOf(flat), false));
    } catch (const Exception &) {
    } catch (const std::bad_alloc &) {
    }
    return {};
}

// Returns false when there is nothing to write or the extension has no writer, and raises
// Exception when writing itself fails. Callers must therefore check the result as well as catch.
bool SaveGraphicToFile(const QString &FileName, const QImage &Image, int JpegQuality, TImageFormat JpegFormat,
                       TTiffCompression TiffCompression, TImageFormat TiffFormat, TPixelFormat BmpPixelFormat)
{
    if (Image.isNull() || Image.width() <= 0 || Image.height() <= 0)
        return false;
    const SaveRequest request{FileName, Image, JpegQuality, JpegFormat, TiffCompression, TiffFormat, BmpPixelFormat};
    try {
        return kWriters[size_t(GraphicKindFromExt(FileName))](request);
    } catch (const Exception &e) {
        // Raised anew so that the message also carries the picture's size, which the single
        // writers do not add.
        throw Exception(WithSize(e.Message(), Image));
    } catch (const std::bad_alloc &) {
        throw Exception(WithSize(QStringLiteral("Out of memory"), Image));
    }
}

bool SaveGraphicAsJpeg(const QImage &Image, const QString &FileName, int Quality, TImageFormat ImageFormat)
{
    const QImage pixels = InFormat(Image, ImageFormat);
    // FreeImage takes the JPEG quality in its save flags, where 0 stands for the default; clamping
    // to 1 keeps a quality of 0 or less from selecting that.
    WriteFileReplacing(FileName, EncodeJpegPixels(pixels, Codec::Jpeg, std::clamp(Quality, 1, 100)));
    return true;
}

bool SaveGraphicAsBmp(const QImage &Image, const QString &FileName, TPixelFormat PixelFormat)
{
    const BmpPixelEntry &entry = kBmpPixelFormats[size_t(PixelFormat)];
    // Laid on white before the conversion, so that palette matching and dithering work on the
    // visible colours and a true-colour result has no alpha channel.
    const QImage pixels = entry.format ? InFormat(OnWhite(Image), *entry.format) : OnWhite(Image);
    WriteFileReplacing(FileName, FreeImageBridge::Encode(pixels, Codec::Bmp, entry.depth));
    return true;
}

bool SaveGraphicAsPng(QImage &Image, const QString &FileName, bool Progressive, bool Transparent,
                      TColor TransparentColor, bool OverwriteBackground, TColor BackgroundColor)
{
    // Changes the caller's image to true colour, not just a local copy; callers who need the
    // original must pass a copy, as the entry in kWriters does.
    if (ImageFormatOf(Image) != ifTrueColor)
        ConvertImageFormat(QImage(Image), Image, ifTrueColor);
    FreeImageBridge::EncodeOptions options;
    options.flags = Progressive ? PNG_INTERLACED : PNG_DEFAULT;
    QImage pixels = Image;
    if (Transparent) {
        // Pixels of the transparent colour become fully transparent.
        const QRgb key = ToQColor(TransparentColor).rgb() & RGB_MASK;
        pixels = Image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                if ((line[x] & RGB_MASK) == key)
                    line[x] = key;
        }
    } else {
        // The background options count only when Transparent is off. The colour is passed to the
        // encoder in any case, but the pixels are blended with it only when OverwriteBackground is
        // set and there is an alpha channel.
        options.background = ToQColor(BackgroundColor).rgb();
        if (OverwriteBackground && pixels.hasAlphaChannel()) {
            // Transparent pixels take the background colour.
            QImage flat(pixels.size(), QImage::Format_RGB32);
            flat.setDotsPerMeterX(pixels.dotsPerMeterX());
            flat.setDotsPerMeterY(pixels.dotsPerMeterY());
            flat.fill(ToQColor(BackgroundColor));
            QPainter painter(&flat);
            painter.drawImage(0, 0, pixels);
            // Ended before the assignment, since QImage makes a deep copy of an image that is
            // still being painted on instead of sharing it.
            painter.end();
            pixels = flat;
        }
    }
    WriteFileReplacing(FileName,
                       FreeImageBridge::Encode(pixels, Codec::Png,
                                               pixels.hasAlphaChannel() ? Depth::Rgb32 : Depth::Rgb24, options));
    return true;
}

bool SaveGraphicAsTiff(const QImage &Image, const QString &FileName, TTiffCompression Compression,
                       TImageFormat ImageFormat, int Resolution)
{
    const TiffCompressionEntry &compression = kTiffCompressions[size_t(Compression)];
    // The fax codings force black and white whatever ImageFormat says, so a colour picture is
    // dithered to 1 bit here.
    const TImageFormat format = compression.blackAndWhite ? ifBlackWhite : ImageFormat;
    QImage pixels = Image;
    if (ImageFormatOf(Image) != format) {
        ConvertImageFormat(Image, pixels, format);
        // Applies to both axes and only to a picture that was converted; one already in the format
        // keeps its own resolution. 0 or less keeps the values ConvertImageFormat copied from the
        // source.
        if (Resolution > 0) {
            pixels.setDotsPerMeterX(DotsPerMeter(Resolution));
            pixels.setDotsPerMeterY(DotsPerMeter(Resolution));
        }
    }
    const QByteArray bytes =
        Compression == tcJPEG ? EncodeJpegPixels(pixels, Codec::Tiff, compression.flags)
                              : FreeImageBridge::Encode(pixels, Codec::Tiff, DepthOf(format, pixels.hasAlphaChannel()),
                                                        {compression.flags, {}});
    WriteFileReplacing(FileName, bytes);
    return true;
}

// Some converters build a new image and lose the resolution, so it is set again here for all of
// them. Dest is assigned last, after Source has been read for the last time, so both may be the
// same object.
void ConvertImageFormat(const QImage &Source, QImage &Dest, TImageFormat ImageFormat)
{
    QImage converted = kConverters[size_t(ImageFormat)](Source);
    converted.setDotsPerMeterX(Source.dotsPerMeterX());
    converted.setDotsPerMeterY(Source.dotsPerMeterY());
    Dest = converted;
}

TImageFormat PixelFormatToImageFormat(TPixelFormat PixelFormat)
{
    // Indexed by TPixelFormat like kBmpPixelFormats, but a separate table: a change to one does
    // not reach the other. The 15, 16 and 32-bit layouts have no TImageFormat of their own and
    // count as true colour.
    static constexpr std::array<TImageFormat, 9> table{
        ifColor16,     // pfDevice
        ifBlackWhite,  // pf1bit
        ifColor16,     // pf4bit
        ifColor256,    // pf8bit
        ifTrueColor,   // pf15bit
        ifTrueColor,   // pf16bit
        ifTrueColor,   // pf24bit
        ifTrueColor,   // pf32bit
        ifTrueColor,   // pfCustom
    };
    return table[size_t(PixelFormat)];
}

int ImageResolutionY(const QImage &Image)
{
    const int dpm = Image.dotsPerMeterY();
    // The reverse of DotsPerMeter: 11811 dots per metre give 299.9994, rounded to 300. An image
    // without a usable vertical resolution counts as 96 dpi, so the result for such an image is
    // never 0.
    return dpm > 0 ? int(std::lround(dpm * 0.0254)) : 96;
}
