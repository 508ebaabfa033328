/*
 * Turns the bytes of a written PDF into values a test can compare, by searching for fixed
 * spellings instead of parsing the file's object structure. The bytes that ReadAll returns serve
 * both PageBoxes and PagePicture, which keep no state between calls. The searches depend on exact
 * spacing, so a change in how the writer spells its dictionaries must be followed here.
 */
#pragma once
// Reading back the PDF files the program writes: page boxes, image sizes and
// the pixels of a page picture (Flate with the PNG "up" predictor).

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <zlib.h>

#include <vector>

namespace pdftest {

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The width and height in points of every page box, in file order.
inline std::vector<std::pair<double, double>> PageBoxes(const QByteArray &pdf)
{
    std::vector<std::pair<double, double>> boxes;
    // Matches only boxes whose corner is "0 0" with single spaces. Latin-1 turns each byte into
    // one character, so compressed data between the boxes does no harm.
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto match = it.next();
        boxes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return boxes;
}

// The picture of the n-th image object (from 0).
inline QImage PagePicture(const QByteArray &pdf, int n)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) {
        at = pdf.indexOf("/Subtype /Image", at + 1);
        if (at < 0)
            return {};
    }
    const qsizetype dictEnd = pdf.indexOf("stream\n", at);
    const QByteArray dict = pdf.mid(at, dictEnd - at);
    auto number = [&](const char *key) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        const qsizetype k = dict.indexOf(key);
        // The number must end in a space: "170 /Height" gives 170.
        return QString::fromLatin1(dict.mid(k + qsizetype(qstrlen(key)), 12))
            .split(u' ', Qt::SkipEmptyParts)
            .first()
            .toInt();
    };
    const int width = number("/Width ");
    const int height = number("/Height ");
    const int length = number("/Length ");
    // Skips the 7 bytes of "stream\n".
    const QByteArray compressed = pdf.mid(dictEnd + 7, length);
    // One filter byte, then three bytes a pixel: 511 for a width of 170.
    const size_t rowBytes = size_t(width) * 3 + 1;
    QByteArray raw(qsizetype(rowBytes * size_t(height)), '\0');
    uLongf size = uLongf(raw.size());
    if (uncompress(reinterpret_cast<Bytef *>(raw.data()), &size,
                   reinterpret_cast<const Bytef *>(compressed.constData()), uLong(compressed.size())) != Z_OK)
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    std::vector<unsigned char> above(rowBytes - 1, 0);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const unsigned char *>(raw.constData()) + size_t(y) * rowBytes;
        unsigned char *line = image.scanLine(y);
        // Filter 2 adds the byte above, modulo 256: 250 + 10 gives 4.
        for (size_t i = 0; i + 1 < rowBytes; ++i)
            line[i] = static_cast<unsigned char>(row[i + 1] + (row[0] == 2 ? above[i] : 0));
        std::copy(line, line + rowBytes - 1, above.begin());
    }
    return image;
}

}  // namespace pdftest
