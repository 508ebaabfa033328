/*
 * Turns the bytes of a picture file into a QImage and a QImage back into such bytes, with a
 * FreeImage bitmap as the halfway form. Decode learns the size from HeaderSize, has it checked,
 * and only then loads the pixels and hands them to ToQImage, which picks the palette or the
 * direct-colour route. Encode goes the other way through FromQImage, which makes the same choice
 * from the requested depth. FreeImage handles sit in unique_ptr wrappers, so an exception halfway
 * releases them, and a MessageCapture on the stack collects FreeImage's message for the exception
 * text.
 */
#include "resources/FreeImageBridge.h"

#include "platform/Compat.h"

#include <FreeImage.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace FreeImageBridge {
namespace {

// FreeImage reports problems through one process-wide callback. While a call
// of ours runs, its messages go to that call's capture; calls come from the
// main thread only, the thread_local just keeps a stray thread harmless.
thread_local QString *t_capture = nullptr;

// Only the first message of a capture is kept, later ones are dropped. Without a living capture on
// this thread t_capture is null and the message goes nowhere.
void DLL_CALLCONV CollectMessage(FREE_IMAGE_FORMAT, const char *message)
{
    if (t_capture && message && t_capture->isEmpty())
        *t_capture = QString::fromUtf8(message);
}

// Captures nest like a stack: the constructor remembers the one before it and the destructor puts
// that back, so they must die in reverse order of creation, as local variables do. Copying is
// barred because t_capture points into the object itself.
class MessageCapture {
public:
    MessageCapture()
    {
        m_previous = t_capture;
        t_capture = &m_text;
        FreeImage_SetOutputMessage(CollectMessage);
    }
    // The callback stays registered; once the outermost capture is gone it finds a null t_capture
    // and does nothing.
    ~MessageCapture() { t_capture = m_previous; }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // FreeImage's message, or the fallback when it said nothing.
    QString Or(const QString &fallback) const { return m_text.isEmpty() ? fallback : m_text; }

private:
    QString m_text;
    QString *m_previous = nullptr;
};

// unique_ptr calls its deleter for non-null pointers only, so a FreeImage call that failed with
// null needs no cleanup of its own.
struct DibDeleter {
    void operator()(FIBITMAP *dib) const { FreeImage_Unload(dib); }
};
using DibPtr = std::unique_ptr<FIBITMAP, DibDeleter>;

struct MemoryDeleter {
    void operator()(FIMEMORY *memory) const { FreeImage_CloseMemory(memory); }
};
using MemoryPtr = std::unique_ptr<FIMEMORY, MemoryDeleter>;

// The size of the pixels a decoder will allocate, read from the picture's
// bytes; nullopt when they hold no such size.
struct PictureSize {
    int64_t width;
    int64_t height;
};
using SizeReader = std::optional<PictureSize> (*)(const QByteArray &data);

// FreeImage cannot read a GIF's header alone: it allocates the first frame
// at the size its image descriptor gives. That descriptor follows the screen
// descriptor, the optional global colour table and any extension blocks.
std::optional<PictureSize> GifFrameSize(const QByteArray &data)
{
    // Read as unsigned: where char is signed, a byte such as 0xF7 would otherwise come out
    // negative and spoil the sizes and steps below. Neither helper checks bounds, the callers do
    // that first.
    const auto byte = [&data](qsizetype at) { return int(static_cast<unsigned char>(data[at])); };
    // Low byte first: 0x40 0x01 gives 0x0140 = 320.
    const auto word = [&byte](qsizetype at) { return byte(at) | (byte(at + 1) << 8); };
    // Six bytes of signature and version, then seven bytes of screen descriptor; the flags read
    // below are byte 10 of these.
    constexpr qsizetype kScreenDescriptorEnd = 13;
    if (data.size() < kScreenDescriptorEnd || !data.startsWith("GIF"))
        return std::nullopt;
    qsizetype at = kScreenDescriptorEnd;
    const int screenFlags = byte(10);
    // The top bit announces a global colour table of 2 << (low three bits) entries of three bytes.
    // Flags 0xF7 mean 2 << 7 = 256 entries, so 768 bytes are skipped and the first block starts at
    // 13 + 768 = 781.
    if (screenFlags & 0x80)
        at += 3 * (qsizetype(2) << (screenFlags & 0x07));
    // Each turn starts on the first byte of a block. The position only moves forward, so cut-off
    // data ends the loop as well and gives nullopt.
    while (at < data.size()) {
        switch (byte(at)) {
        case 0x2C:  // image descriptor: left, top, width, height
            // The last byte needed is at + 8, the high byte of the height.
            if (at + 9 > data.size())
                return std::nullopt;
            return PictureSize{word(at + 5), word(at + 7)};
        case 0x21:  // extension: its label, then sub-blocks up to an empty one
            // Skips the introducer and the label, then hops from length byte to length byte. For
            // 21 F9 04 and four data bytes, at lands on the 04, moves on by 5 to the closing 00,
            // and the ++at below steps over that, eight bytes in all.
            at += 2;
            while (at < data.size() && byte(at) != 0)
                at += byte(at) + 1;
            ++at;
            break;
        default:  // the trailer, or damage: no frame
            return std::nullopt;
        }
    }
    return std::nullopt;
}

struct CodecInfo {
    FREE_IMAGE_FORMAT format;
    const char *name;          // for messages
    SizeReader ownSizeReader;  // for formats whose header FreeImage cannot read alone
};

// The codec's number is the index, so the rows must stand in the order of the Codec enumerators; a
// new codec needs its row at the same place and a larger array.
const CodecInfo &InfoOf(Codec codec)
{
    static constexpr std::array<CodecInfo, 7> table{{
        {FIF_BMP, "bitmap", nullptr},
        {FIF_GIF, "GIF", GifFrameSize},
        {FIF_JPEG, "JPEG", nullptr},
        {FIF_PCX, "PCX", nullptr},
        {FIF_PNG, "PNG", nullptr},
        {FIF_TARGA, "TGA", nullptr},
        {FIF_TIFF, "TIFF", nullptr},
    }};
    return table[size_t(codec)];
}

// ---- FreeImage to QImage ----------------------------------------------------

QVector<QRgb> PaletteOf(FIBITMAP *dib)
{
    const unsigned count = FreeImage_GetColorsUsed(dib);
    const RGBQUAD *palette = FreeImage_GetPalette(dib);
    QVector<QRgb> table;
    if (!palette)
        return table;
    // The transparency table can be shorter than the palette. With 3 alpha values for 16 colours,
    // entries 0 to 2 take theirs and 3 to 15 become opaque.
    const BYTE *alpha = FreeImage_IsTransparent(dib) ? FreeImage_GetTransparencyTable(dib) : nullptr;
    const unsigned alphaCount = alpha ? FreeImage_GetTransparencyCount(dib) : 0;
    table.reserve(int(count));
    for (unsigned i = 0; i < count; ++i)
        table.append(
            qRgba(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue, i < alphaCount ? alpha[i] : 255));
    return table;
}

// A file without a resolution reports 0, which is not copied, so the QImage keeps its own default.
void CopyResolution(FIBITMAP *dib, QImage &image)
{
    if (const int x = int(FreeImage_GetDotsPerMeterX(dib)); x > 0)
        image.setDotsPerMeterX(x);
    if (const int y = int(FreeImage_GetDotsPerMeterY(dib)); y > 0)
        image.setDotsPerMeterY(y);
}

// Expects a bitmap of 1, 4 or 8 bits with a palette, which ToQImage has checked. The indices are
// carried over, not the colours, so the picture keeps its palette entries in their order.
QImage PaletteToQImage(FIBITMAP *dib, unsigned bpp)
{
    const int width = int(FreeImage_GetWidth(dib));
    const int height = int(FreeImage_GetHeight(dib));
    QImage image(width, height, bpp == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull())
        throw Exception(QStringLiteral("Not enough memory for a picture of %1x%2 pixels.").arg(width).arg(height));
    QVector<QRgb> table = PaletteOf(dib);
    // An 8-bit picture with 16 palette entries gets 240 black ones added, a 4-bit one is filled up
    // to 16.
    const int colours = 1 << bpp;
    while (table.size() < colours)  // indices beyond a short palette must still have a colour
        table.append(qRgb(0, 0, 0));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        const BYTE *src = FreeImage_GetScanLine(dib, height - 1 - y);  // FreeImage rows run bottom-up
        uchar *dst = image.scanLine(y);
        switch (bpp) {
        case 1:
            // Both sides keep the leftmost pixel in the highest bit, so the packed bits go over
            // unchanged: 10 pixels take (10 + 7) / 8 = 2 bytes.
            std::memcpy(dst, src, size_t((width + 7) / 8));
            break;
        case 4:
            // QImage has no 4-bit format, so each pixel gets a byte of its own. The left pixel of
            // a pair sits in the upper half: 0x5A gives index 5, then 10.
            for (int x = 0; x < width; ++x)
                dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
            break;
        default:
            std::memcpy(dst, src, size_t(width));
            break;
        }
    }
    return image;
}

// Takes whatever has no usable palette and brings it to 32 bits in up to two steps. The source is
// not changed and stays the caller's; each converted copy is owned here.
QImage DirectToQImage(FIBITMAP *source)
{
    DibPtr converted;
    FIBITMAP *dib = source;
    if (FreeImage_GetImageType(dib) != FIT_BITMAP) {
        // 16-bit channels, floats and the like: first to an ordinary bitmap.
        converted.reset(FreeImage_ConvertTo32Bits(dib));
        if (!converted)
            converted.reset(FreeImage_ConvertToStandardType(dib, TRUE));
        if (!converted)
            throw Exception(QStringLiteral("Unsupported kind of pixels."));
        dib = converted.get();
    }
    // Asked before the expansion to 32 bits, because the answer decides both the QImage format and
    // whether the alpha bytes mean anything. Without transparency they are ignored and 255 is
    // written.
    const bool transparent = FreeImage_IsTransparent(dib);
    DibPtr rgba(FreeImage_ConvertTo32Bits(dib));
    if (!rgba)
        throw Exception(QStringLiteral("Unsupported kind of pixels."));
    const int width = int(FreeImage_GetWidth(rgba.get()));
    const int height = int(FreeImage_GetHeight(rgba.get()));
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(QStringLiteral("Not enough memory for a picture of %1x%2 pixels.").arg(width).arg(height));
    for (int y = 0; y < height; ++y) {
        // The FI_RGBA_ offsets give each channel's place in FreeImage's pixel, which depends on
        // the platform; qRgba then packs them the way QImage expects.
        const BYTE *src = FreeImage_GetScanLine(rgba.get(), height - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, src += 4)
            dst[x] =
                qRgba(src[FI_RGBA_RED], src[FI_RGBA_GREEN], src[FI_RGBA_BLUE], transparent ? src[FI_RGBA_ALPHA] : 255);
    }
    return image;
}

QImage ToQImage(FIBITMAP *dib)
{
    // A low bit depth alone is not enough for the palette route: without a palette there would be
    // no colours for the indices, so such a bitmap goes through DirectToQImage.
    const unsigned bpp = FreeImage_GetBPP(dib);
    const bool palette = FreeImage_GetImageType(dib) == FIT_BITMAP && (bpp == 1 || bpp == 4 || bpp == 8) &&
                         FreeImage_GetPalette(dib) != nullptr;
    QImage image = palette ? PaletteToQImage(dib, bpp) : DirectToQImage(dib);
    CopyResolution(dib, image);
    return image;
}

// ---- QImage to FreeImage ----------------------------------------------------

DibPtr PaletteFromQImage(const QImage &source, unsigned bpp)
{
    QImage image = source;
    // Grey pictures carry no colour table. Their grey values become indices into a ramp where
    // entry i is the grey i, so the bytes can be copied as they are. The ramp has 256 entries, so
    // a grey picture only fits Pal8 and is refused for Pal1 and Pal4.
    if (image.format() == QImage::Format_Grayscale8) {
        QVector<QRgb> greys(256);
        for (int i = 0; i < 256; ++i)
            greys[i] = qRgb(i, i, i);
        QImage indexed(image.size(), QImage::Format_Indexed8);
        indexed.setColorTable(greys);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(indexed.scanLine(y), image.constScanLine(y), size_t(image.width()));
        image = indexed;
    } else if (image.format() != QImage::Format_Indexed8) {
        if (image.format() != QImage::Format_Mono && image.format() != QImage::Format_MonoLSB)
            throw Exception(QStringLiteral("A palette picture was expected."));
        // One byte per pixel, so that the loop below can read 1-bit pictures like the others.
        image = image.convertToFormat(QImage::Format_Indexed8);
    }
    const QVector<QRgb> table = image.colorTable();
    const int capacity = 1 << bpp;
    if (table.size() > capacity)
        throw Exception(QStringLiteral("The picture has more than %1 colours.").arg(capacity));

    const int width = image.width();
    const int height = image.height();
    DibPtr dib(FreeImage_Allocate(width, height, int(bpp)));
    if (!dib)
        throw Exception(QStringLiteral("Not enough memory for a picture of %1x%2 pixels.").arg(width).arg(height));
    RGBQUAD *palette = FreeImage_GetPalette(dib.get());
    // The whole palette is written, since the bitmap holds 1 << bpp entries however few the
    // picture uses; the surplus is black.
    for (int i = 0; i < capacity; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        palette[i].rgbRed = BYTE(qRed(c));
        palette[i].rgbGreen = BYTE(qGreen(c));
        palette[i].rgbBlue = BYTE(qBlue(c));
        palette[i].rgbReserved = 0;
    }
    for (int y = 0; y < height; ++y) {
        const uchar *src = image.constScanLine(y);
        BYTE *dst = FreeImage_GetScanLine(dib.get(), height - 1 - y);
        // The 1- and 4-bit cases below only set bits with |=, so the row must start out as zeros.
        std::memset(dst, 0, FreeImage_GetPitch(dib.get()));
        for (int x = 0; x < width; ++x) {
            // An index without a colour of its own falls back to entry 0.
            const unsigned index = src[x] < table.size() ? src[x] : 0;
            switch (bpp) {
            case 1:
                // Pixel 10 with index 1 sets 0x80 >> 2 = 0x20 in byte 1.
                if (index)
                    dst[x / 8] |= BYTE(0x80 >> (x % 8));
                break;
            case 4:
                dst[x / 2] |= BYTE((x & 1) ? index : index << 4);
                break;
            default:
                dst[x] = BYTE(index);
                break;
            }
        }
    }
    return dib;
}

DibPtr DirectFromQImage(const QImage &source, Depth depth)
{
    // Brings the many QImage layouts, premultiplied ones included, down to two that can be read as
    // plain QRgb values.
    const QImage image =
        source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    DibPtr dib(FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!dib)
        throw Exception(QStringLiteral("Not enough memory for a picture of %1x%2 pixels.").arg(width).arg(height));
    for (int y = 0; y < height; ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        BYTE *dst = FreeImage_GetScanLine(dib.get(), height - 1 - y);
        for (int x = 0; x < width; ++x, dst += 4) {
            dst[FI_RGBA_RED] = BYTE(qRed(src[x]));
            dst[FI_RGBA_GREEN] = BYTE(qGreen(src[x]));
            dst[FI_RGBA_BLUE] = BYTE(qBlue(src[x]));
            dst[FI_RGBA_ALPHA] = BYTE(qAlpha(src[x]));
        }
    }
    // The other depths are made by FreeImage from the 32-bit bitmap, which is freed on return. A
    // palette depth would end in the exception below, but FromQImage does not send one here.
    FIBITMAP *converted = nullptr;
    switch (depth) {
    case Depth::Rgb32:
        return dib;
    case Depth::Rgb24:
        converted = FreeImage_ConvertTo24Bits(dib.get());
        break;
    case Depth::Rgb555:
        converted = FreeImage_ConvertTo16Bits555(dib.get());
        break;
    case Depth::Rgb565:
        converted = FreeImage_ConvertTo16Bits565(dib.get());
        break;
    default:
        break;
    }
    if (!converted)
        throw Exception(QStringLiteral("The picture could not be converted."));
    return DibPtr(converted);
}

DibPtr FromQImage(const QImage &image, Depth depth)
{
    static constexpr std::array<unsigned, 3> paletteBits{1, 4, 8};
    // The comparison and the index into paletteBits both rely on Pal1, Pal4 and Pal8 being the
    // first three Depth values, in that order.
    DibPtr dib =
        depth <= Depth::Pal8 ? PaletteFromQImage(image, paletteBits[size_t(depth)]) : DirectFromQImage(image, depth);
    // Clamped at 0 because a negative value would turn into a huge unsigned one.
    FreeImage_SetDotsPerMeterX(dib.get(), unsigned(std::max(image.dotsPerMeterX(), 0)));
    FreeImage_SetDotsPerMeterY(dib.get(), unsigned(std::max(image.dotsPerMeterY(), 0)));
    return dib;
}

// The picture's size before any pixel memory is taken: from FreeImage's
// header-only load, or from the codec's own reader where FreeImage has none.
std::optional<PictureSize> HeaderSize(const CodecInfo &info, const QByteArray &data, FIMEMORY *memory)
{
    if (info.ownSizeReader)
        return info.ownSizeReader(data);
    // This load moves the read position of the stream, so the caller has to rewind before loading
    // the pixels.
    DibPtr header(FreeImage_LoadFromMemory(info.format, memory, FIF_LOAD_NOPIXELS));
    if (!header)
        return std::nullopt;
    return PictureSize{FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get())};
}

}  // namespace

bool SizeAllowed(int64_t width, int64_t height)
{
    // The sides are tested before the product, which therefore cannot overflow. 10000x10000 is
    // exactly 100,000,000 pixels and passes; 10001x10000 does not, though each side would.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

QImage Decode(const QByteArray &data, Codec codec, const AdmitSize &admit)
{
    const CodecInfo &info = InfoOf(codec);
    const QString invalid = QStringLiteral("Not a valid %1 picture").arg(QLatin1String(info.name));
    if (data.isEmpty())
        throw Exception(invalid);

    // Declared before the FreeImage handles, so it outlives them and also catches what is reported
    // while they are released.
    MessageCapture capture;
    // FreeImage only reads from a memory stream opened on existing bytes.
    MemoryPtr memory(
        FreeImage_OpenMemory(reinterpret_cast<BYTE *>(const_cast<char *>(data.constData())), DWORD(data.size())));
    if (!memory)
        throw Exception(invalid);

    // The header alone first: the size is checked before pixels are allocated.
    {
        const std::optional<PictureSize> size = HeaderSize(info, data, memory.get());
        if (!size)
            throw Exception(capture.Or(invalid));
        const auto [width, height] = *size;
        if (width <= 0 || height <= 0)
            throw Exception(QStringLiteral("The picture is empty."));
        if (!SizeAllowed(width, height))
            throw Exception(QStringLiteral("The picture is too large (%1x%2 pixels).").arg(width).arg(height));
        // Called only with a size within the limits and before the pixels are decoded; a picture
        // that fails to decode afterwards has already been admitted. An exception from it leaves
        // through here and frees the stream.
        if (admit)
            admit(width, height);
    }
    FreeImage_SeekMemory(memory.get(), 0, SEEK_SET);
    DibPtr dib(FreeImage_LoadFromMemory(info.format, memory.get(), 0));
    if (!dib || !FreeImage_HasPixels(dib.get()))
        throw Exception(capture.Or(invalid));
    // The size of the decoded picture counts, not only what the header said.
    if (!SizeAllowed(FreeImage_GetWidth(dib.get()), FreeImage_GetHeight(dib.get())))
        throw Exception(QStringLiteral("The picture is too large (%1x%2 pixels).")
                            .arg(FreeImage_GetWidth(dib.get()))
                            .arg(FreeImage_GetHeight(dib.get())));
    // The QImage holds its own copy of the pixels, so the FreeImage bitmap can go on return.
    return ToQImage(dib.get());
}

QByteArray Encode(const QImage &image, Codec codec, Depth depth, const EncodeOptions &options)
{
    const CodecInfo &info = InfoOf(codec);
    if (image.isNull())
        throw Exception(QStringLiteral("The picture is empty."));
    // Tested before the conversion, so an unwritable format costs no bitmap.
    if (!FreeImage_FIFSupportsWriting(info.format))
        throw Exception(QStringLiteral("%1 pictures cannot be written here.").arg(QLatin1String(info.name)));

    MessageCapture capture;
    DibPtr dib = FromQImage(image, depth);
    // Only stored with the bitmap; the pixels themselves are not blended with it.
    if (options.background) {
        RGBQUAD colour{};
        colour.rgbRed = BYTE(qRed(*options.background));
        colour.rgbGreen = BYTE(qGreen(*options.background));
        colour.rgbBlue = BYTE(qBlue(*options.background));
        FreeImage_SetBackgroundColor(dib.get(), &colour);
    }
    MemoryPtr memory(FreeImage_OpenMemory());
    if (!memory || !FreeImage_SaveToMemory(info.format, dib.get(), memory.get(), options.flags))
        throw Exception(
            capture.Or(QStringLiteral("The %1 picture could not be written.").arg(QLatin1String(info.name))));
    BYTE *bytes = nullptr;
    DWORD size = 0;
    // The pointer leads into the stream's own buffer and is valid only while the stream is open,
    // so the bytes are copied into the QByteArray before memory goes out of scope.
    if (!FreeImage_AcquireMemory(memory.get(), &bytes, &size))
        throw Exception(QStringLiteral("The %1 picture could not be written.").arg(QLatin1String(info.name)));
    return QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size));
}

}  // namespace FreeImageBridge
