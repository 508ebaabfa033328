#pragma once
// Decoding and encoding pictures with FreeImage, QImage in memory.
//
// Decoding reads the picture's header first and refuses a size beyond the
// limits below before any pixel memory is allocated, so a damaged or hostile
// header cannot make the program allocate gigabytes. Failures raise Exception
// with FreeImage's own explanation when it gave one.
//
// In memory a picture keeps the kind of pixels it came with: 1-bit pictures are
// QImage::Format_Mono, 4- and 8-bit palette pictures Format_Indexed8 with their
// palette, everything else Format_RGB32, or Format_ARGB32 when it has
// transparency. The resolution travels in the QImage's dots per metre.

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <optional>

namespace FreeImageBridge {

// The largest picture decoded: each side at most kMaxSide pixels and at most
// kMaxPixels pixels in all (400 MB as 32-bit pixels).
inline constexpr int kMaxSide = 65535;
inline constexpr int64_t kMaxPixels = 100'000'000;

// The containers FreeImage reads (and, except PCX, writes) for us. Of a GIF
// the first frame is read.
enum class Codec { Bmp, Gif, Jpeg, Pcx, Png, Targa, Tiff };

// The pixel layout written: a palette of 2, 16 or 256 entries (the picture must
// be Format_Mono or Format_Indexed8 with at most that many colours), or direct
// colour of 15, 16, 24 or 32 bits.
enum class Depth { Pal1, Pal4, Pal8, Rgb555, Rgb565, Rgb24, Rgb32 };

struct EncodeOptions {
    int flags = 0;                   // FreeImage save flags of the codec (quality, compression...)
    std::optional<QRgb> background;  // stored as the picture's background colour (PNG)
};

// Raises Exception when the bytes are not a readable picture of the codec or
// the picture is larger than the limits. admit, when given, is told the
// picture's size before any pixel memory is taken and may refuse it by raising.
using AdmitSize = std::function<void(int64_t width, int64_t height)>;
QImage Decode(const QByteArray &data, Codec codec, const AdmitSize &admit = {});

// The picture as a file of the codec. Raises Exception when it cannot be
// encoded (the codec cannot write, the depth does not fit the picture, or
// FreeImage fails).
QByteArray Encode(const QImage &image, Codec codec, Depth depth, const EncodeOptions &options = {});

// True when the size is within the decoding limits.
bool SizeAllowed(int64_t width, int64_t height);

}  // namespace FreeImageBridge
