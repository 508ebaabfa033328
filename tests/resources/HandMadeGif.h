#pragma once
// GIF pictures written byte by byte by the tests themselves (neither Qt nor
// the program writes GIF), and the pixels they should show.

#include <QByteArray>
#include <QImage>
#include <QVector>
#include <QtGlobal>

#include <vector>

// A GIF89a of one frame: a global palette of at most four colours and the
// pixels' palette indices row by row. The LZW codes are written with a clear
// code before every second index, so every code stays three bits wide and no
// compression table is needed. transparentIndex >= 0 adds a graphic control
// extension that makes that palette entry transparent.
inline QByteArray HandMadeGif(int width, int height, const QVector<QRgb> &palette, const std::vector<int> &indices,
                              int transparentIndex = -1)
{
    QByteArray gif("GIF89a");
    const auto word = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char((value >> 8) & 0xFF));
    };
    word(width);
    word(height);
    gif.append(char(0x91));  // global palette of 4 entries, 2 bits of colour resolution
    gif.append('\0');        // background index
    gif.append('\0');        // pixel aspect
    for (int i = 0; i < 4; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    if (transparentIndex >= 0) {
        gif.append("\x21\xF9\x04\x01", 4);  // transparency flag set
        word(0);                            // delay
        gif.append(char(transparentIndex));
        gif.append('\0');
    }
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0');  // no local palette, not interlaced

    constexpr int kMinCodeSize = 2;
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    std::vector<int> codes;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(kClear);
        codes.push_back(indices[i]);
    }
    codes.push_back(kEnd);
    QByteArray packed;
    unsigned bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= unsigned(code) << count;
        count += 3;
        while (count >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        packed.append(char(bits & 0xFF));

    gif.append(char(kMinCodeSize));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

// A 3 x 2 picture of four colours, as a GIF and as the pixels it shows.
inline const QVector<QRgb> &SmallGifPalette()
{
    static const QVector<QRgb> palette{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    return palette;
}

inline const std::vector<int> &SmallGifIndices()
{
    static const std::vector<int> indices{0, 1, 2, 3, 2, 1};
    return indices;
}

inline QByteArray SmallGif()
{
    return HandMadeGif(3, 2, SmallGifPalette(), SmallGifIndices());
}

inline QRgb SmallGifPixel(int x, int y)
{
    return SmallGifPalette()[SmallGifIndices()[size_t(y * 3 + x)]];
}
