/*
 * Encodes a QImage as a PCX byte array: a 128-byte header, the run-length encoded lines from top
 * to bottom and, for palette pictures, a 256-colour table at the end. EncodePcx first picks one of
 * three layouts, which fixes the bits per pixel, the plane count and the QImage format whose scan
 * lines are read directly. Each line is assembled in a zeroed buffer, plane after plane, and
 * EncodeLine compresses the planes separately. Null or oversized pictures raise an Exception
 * before any output is built.
 */
#include "resources/PcxWriter.h"

#include "platform/Compat.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kHeaderSize = 128;
constexpr int kMaxRun = 63;  // a run count lives in the low six bits of its marker byte
// The header stores the last column and row in 16 bits, and 65536 - 1 just fits.
constexpr int kMaxSide = 65536;

// Run-length encodes one plane line into out. Bytes of 0xC0 and above are
// always written as runs, since they would otherwise read as run markers.
void EncodeLine(const uchar *line, int length, QByteArray &out)
{
    int i = 0;
    while (i < length) {
        const uchar value = line[i];
        int run = 1;
        while (i + run < length && run < kMaxRun && line[i + run] == value)
            ++run;
        // Five bytes 0x20 become C5 20, a lone 0x20 stays as it is, and a lone 0xC1 becomes C1 C1.
        // Seventy equal bytes split into runs of 63 and 7.
        if (run > 1 || value >= 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(value));
        i += run;
    }
}

void PutWord(QByteArray &header, int offset, int value)
{
    qToLittleEndian<quint16>(quint16(value), header.data() + offset);
}

int DotsPerInch(int dotsPerMeter)
{
    // An inch is 0.0254 m, so 3780 dots per metre give 96.
    return std::clamp(int(std::lround(dotsPerMeter * 0.0254)), 0, 65535);
}

bool IsBlackAndWhite(const QImage &image)
{
    if (image.format() != QImage::Format_Mono && image.format() != QImage::Format_MonoLSB)
        return false;
    // One-bit pictures in other colours fail this test and are written with a palette, which keeps
    // their colours.
    const QVector<QRgb> table = image.colorTable();
    if (table.size() != 2)
        return false;
    const auto isGreyEnd = [](QRgb c, int v) { return qRed(c) == v && qGreen(c) == v && qBlue(c) == v; };
    return (isGreyEnd(table[0], 0) && isGreyEnd(table[1], 255)) || (isGreyEnd(table[0], 255) && isGreyEnd(table[1], 0));
}

}  // namespace

QByteArray EncodePcx(const QImage &source)
{
    if (source.isNull())
        throw Exception(QStringLiteral("The picture is empty."));
    if (source.width() > kMaxSide || source.height() > kMaxSide)
        throw Exception(QStringLiteral("A PCX picture can be at most %1 pixels wide and high.").arg(kMaxSide));

    const int width = source.width();
    const int height = source.height();
    enum class Layout { Mono, Palette, Rgb };
    Layout layout = Layout::Rgb;
    QImage image;
    if (IsBlackAndWhite(source)) {
        layout = Layout::Mono;
        // Format_Mono has the leftmost pixel in the high bit, as PCX does; this also turns MonoLSB
        // pictures round.
        image = source.convertToFormat(QImage::Format_Mono);
    } else if (source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Mono ||
               source.format() == QImage::Format_MonoLSB || source.format() == QImage::Format_Grayscale8) {
        layout = Layout::Palette;
        image = source.convertToFormat(QImage::Format_Indexed8);
        if (image.colorCount() == 0) {  // Grayscale8 converts without a table on some Qt versions
            QVector<QRgb> greys(256);
            for (int i = 0; i < 256; ++i)
                greys[i] = qRgb(i, i, i);
            image = source.convertToFormat(QImage::Format_Indexed8, greys);
        }
    } else {
        // Gives 32-bit pixels, which the Rgb case below relies on when it reads scan lines as
        // QRgb.
        image = source.convertToFormat(QImage::Format_RGB32);
    }

    const int bitsPerPixel = layout == Layout::Mono ? 1 : 8;
    const int planes = layout == Layout::Rgb ? 3 : 1;
    int bytesPerLine = layout == Layout::Mono ? (width + 7) / 8 : width;
    // A mono picture 17 pixels wide needs 3 bytes a line and gets 4.
    bytesPerLine += bytesPerLine & 1;  // plane lines have an even length

    QByteArray out(kHeaderSize, '\0');
    out[0] = char(0x0A);  // manufacturer
    out[1] = char(5);     // version: 3.0 and later, with a 256-colour palette
    out[2] = char(1);     // run-length encoding
    out[3] = char(bitsPerPixel);
    PutWord(out, 4, 0);
    PutWord(out, 6, 0);
    PutWord(out, 8, width - 1);
    PutWord(out, 10, height - 1);
    PutWord(out, 12, DotsPerInch(image.dotsPerMeterX()));
    PutWord(out, 14, DotsPerInch(image.dotsPerMeterY()));
    if (layout == Layout::Mono) {
        // Header palette: entry 0 black, entry 1 white; readers take bit 1 as white.
        for (int i = 0; i < 3; ++i)
            out[16 + 3 + i] = char(0xFF);
    }
    out[65] = char(planes);
    PutWord(out, 66, bytesPerLine);
    PutWord(out, 68, 1);

    std::vector<uchar> line(size_t(bytesPerLine) * size_t(planes));
    // Either colour may be entry 0 in the image, but a set bit must mean white in the file, so the
    // bits are inverted when entry 0 is white.
    const bool whiteIsZero = layout == Layout::Mono && qRed(image.colorTable().value(0)) == 255;
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), uchar(0));
        const uchar *src = image.constScanLine(y);
        switch (layout) {
        case Layout::Mono:
            for (int i = 0; i < (width + 7) / 8; ++i)
                line[size_t(i)] = whiteIsZero ? uchar(~src[i]) : src[i];
            // Inverting would set the unused bits. At width 10 the shift is 6 and the mask 0xC0,
            // which keeps the last two pixels.
            if (width % 8)  // pad bits past the last pixel are written as zero
                line[size_t((width + 7) / 8 - 1)] &= uchar(0xFF << (8 - width % 8));
            break;
        case Layout::Palette:
            std::copy(src, src + width, line.begin());
            break;
        case Layout::Rgb: {
            const auto *pixels = reinterpret_cast<const QRgb *>(src);
            for (int x = 0; x < width; ++x) {
                line[size_t(x)] = uchar(qRed(pixels[x]));
                line[size_t(bytesPerLine + x)] = uchar(qGreen(pixels[x]));
                line[size_t(2 * bytesPerLine + x)] = uchar(qBlue(pixels[x]));
            }
            break;
        }
        }
        // Encoding plane by plane keeps a run from crossing into the next plane or line.
        for (int p = 0; p < planes; ++p)
            EncodeLine(line.data() + size_t(p) * size_t(bytesPerLine), bytesPerLine, out);
    }

    if (layout == Layout::Palette) {
        out.append(char(0x0C));
        const QVector<QRgb> table = image.colorTable();
        for (int i = 0; i < 256; ++i) {
            // Shorter colour tables are filled up with black, since the palette must have 256
            // entries.
            const QRgb c = table.value(i, qRgb(0, 0, 0));
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
    }
    return out;
}
