#pragma once
// A small writer of image-only PDF files: one page per picture, the page as
// large as the picture at its resolution (pixels x 72 / dpi points), the
// picture stored losslessly (Flate with the PNG "up" predictor, never JPEG).
//
// Pages are written to the device as they come, so only the page being
// written is held in memory. Encoding a page (EncodePage) is independent of
// the writer and may run on any thread; AddPage and Finish belong to the
// thread that owns the writer.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

class QIODevice;

class TPdfImageWriter {
public:
    // A page ready to be written: the compressed picture and its size.
    struct TEncodedPage {
        int Width = 0;  // pixels
        int Height = 0;
        double WidthPt = 0.0;  // page size in points
        double HeightPt = 0.0;
        QByteArray Stream;  // Flate-compressed, predicted RGB rows
    };

    // Compresses a picture for a page of pixels x 72 / dpi points. level is
    // the zlib level (1 fastest .. 9 smallest). Raises Exception for a null
    // picture or a resolution that is not positive.
    static TEncodedPage EncodePage(const QImage &picture, int dpi, int level = 6);

    // Writes the file header to the device at once.
    explicit TPdfImageWriter(QIODevice &device, const QString &title = QString());
    TPdfImageWriter(const TPdfImageWriter &) = delete;
    TPdfImageWriter &operator=(const TPdfImageWriter &) = delete;

    void AddPage(const TEncodedPage &page);
    // Writes the page tree, catalogue and cross-reference table. Raises
    // Exception when no page was added or the device fails.
    void Finish();

    int PageCount() const { return int(m_pageObjects.size()); }

private:
    int BeginObject(int number = 0);
    void Write(const QByteArray &bytes);

    QIODevice &m_device;
    QString m_title;
    qint64 m_offset = 0;
    std::vector<qint64> m_objectOffsets;  // index = object number - 1
    std::vector<int> m_pageObjects;
    bool m_finished = false;
};
