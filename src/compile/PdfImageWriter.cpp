/*
 * Turns page pictures into a PDF by appending numbered objects and noting the byte offset at which
 * each begins. EncodePage does the filtering and compression without writer state; AddPage appends
 * three objects for its result, and Finish appends the page tree, catalogue, information
 * dictionary and cross-reference table. All output goes through Write, whose running count
 * supplies the offsets, so bytes sent to the device by another route would make the table wrong.
 */
#include "compile/PdfImageWriter.h"

#include "compile/PageRowRoom.h"
#include "compile/WholeDeflate.h"

#include "platform/Compat.h"

#include <QIODevice>

#include <cstring>
#include <memory>
#include <span>

namespace {

// Object 1 is the catalogue and 2 the page tree; both are written last, when
// every page is known.
constexpr int kCatalogObject = 1;
// The texts in AddPage and Finish spell these numbers out as 2 0 R and 1 0 R, so they must change
// together.
constexpr int kPagesObject = 2;

QByteArray Number(double value)
{
    // Points with at most four decimals, never an exponent.
    QByteArray text = QByteArray::number(value, 'f', 4);
    // 612.0000 becomes 612. and then 612; the point stops the loop, so the zeros of 100 survive.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

// PDF text strings: ASCII with the delimiters escaped; anything else as a
// UTF-16 string with its byte-order mark.
QByteArray PdfString(const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            ascii = false;
    QByteArray out = "(";
    if (ascii) {
        for (QChar c : text) {
            if (c == u'(' || c == u')' || c == u'\\')
                out += '\\';
            out += char(c.unicode());
        }
    } else {
        QByteArray bytes = "\xFE\xFF";
        for (QChar c : text) {
            bytes += char(c.unicode() >> 8);
            bytes += char(c.unicode() & 0xFF);
        }
        // Delimiters are looked for byte by byte, since half a character can equal one: U+0128
        // gives 01 28, and 28 is an opening parenthesis.
        for (char b : bytes) {
            if (b == '(' || b == ')' || b == '\\')
                out += '\\';
            out += b;
        }
    }
    out += ')';
    return out;
}

}  // namespace

TPdfImageWriter::TEncodedPage TPdfImageWriter::EncodePage(const QImage &picture, int dpi, int level)
{
    if (picture.isNull())
        throw Exception(QStringLiteral("A PDF page needs a picture"));
    if (dpi <= 0)
        throw Exception(QStringLiteral("The resolution of a PDF page must be positive"));
    // True-colour pictures are read row by row as they are; others are converted first.
    const bool direct = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage source = direct ? picture : picture.convertToFormat(QImage::Format_RGB32);
    TEncodedPage page;
    page.Width = source.width();
    page.Height = source.height();
    // 2550 pixels at 300 dpi give 612 points.
    page.WidthPt = page.Width * 72.0 / dpi;
    page.HeightPt = page.Height * 72.0 / dpi;

    // Each row: the filter byte 2 ("up"), then every byte less the one above;
    // the rows are compressed whole.
    const size_t rowBytes = size_t(page.Width) * 3;
    const TPageRowRoom room(size_t(page.Height) * (rowBytes + 1));
    const std::span<unsigned char> rows = room.Bytes();
    // The row above the first counts as zeros, so the first row is stored unchanged.
    std::vector<unsigned char> current(rowBytes), above(rowBytes, 0);
    for (int y = 0; y < page.Height; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < page.Width; ++x) {
            current[3 * size_t(x)] = static_cast<unsigned char>(qRed(pixels[x]));
            current[3 * size_t(x) + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
            current[3 * size_t(x) + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
        }
        unsigned char *row = rows.data() + size_t(y) * (rowBytes + 1);
        row[0] = 2;
        // The difference wraps modulo 256: 10 below 250 is stored as 16, and the reader's 250 + 16
        // wraps back to 10.
        for (size_t i = 0; i < rowBytes; ++i)
            row[i + 1] = static_cast<unsigned char>(current[i] - above[i]);
        current.swap(above);
    }
    page.Stream = ZlibStreamOf(rows, level);
    return page;
}

TPdfImageWriter::TPdfImageWriter(QIODevice &device, const QString &title) : m_device(device), m_title(title)
{
    // The second line's bytes above 127 mark the file as binary.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    m_objectOffsets.resize(2, -1);  // the catalogue and page tree come last
}

void TPdfImageWriter::Write(const QByteArray &bytes)
{
    // A short write counts as a failure too, and the count advances only after a complete one.
    if (m_device.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("The PDF file could not be written: ") + m_device.errorString());
    m_offset += bytes.size();
}

int TPdfImageWriter::BeginObject(int number)
{
    // 0 asks for the next free number, which is 3 at first because two slots are reserved. The
    // offset is taken before the heading is written, so it points at the object's number.
    if (number == 0) {
        m_objectOffsets.push_back(m_offset);
        number = int(m_objectOffsets.size());
    } else {
        m_objectOffsets[size_t(number - 1)] = m_offset;
    }
    Write(QByteArray::number(number) + " 0 obj\n");
    return number;
}

void TPdfImageWriter::AddPage(const TEncodedPage &page)
{
    if (m_finished)
        throw Exception(QStringLiteral("The PDF file is finished already"));
    const QByteArray w = QByteArray::number(page.Width);
    // The picture and the contents come before the page object, which refers to both by number;
    // the first page gets objects 3, 4 and 5.
    const int image = BeginObject();
    // Predictor 15 lets each row name its own filter in its leading byte, as EncodePage writes it.
    // Colors and Columns must match the row layout there, or the rows decode wrongly.
    Write("<< /Type /XObject /Subtype /Image /Width " + w + " /Height " + QByteArray::number(page.Height) +
          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"
          " /DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " +
          w + " >> /Length " + QByteArray::number(page.Stream.size()) + " >>\nstream\n");
    Write(page.Stream);
    Write("\nendstream\nendobj\n");

    // An image is drawn into a unit square, which this matrix stretches to the whole page.
    const QByteArray content = "q\n" + Number(page.WidthPt) + " 0 0 " + Number(page.HeightPt) + " 0 0 cm\n/Im0 Do\nQ\n";
    const int contents = BeginObject();
    Write("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n");

    const int pageObject = BeginObject();
    Write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.WidthPt) + ' ' + Number(page.HeightPt) +
          "] /Resources << /XObject << /Im0 " + QByteArray::number(image) + " 0 R >> >> /Contents " +
          QByteArray::number(contents) + " 0 R >>\nendobj\n");
    m_pageObjects.push_back(pageObject);
}

void TPdfImageWriter::Finish()
{
    if (m_finished)
        return;
    if (m_pageObjects.empty())
        throw Exception(QStringLiteral("A PDF file needs at least one page"));
    // Fills a reserved slot, so the table stays in number order although these objects stand last
    // in the file.
    BeginObject(kPagesObject);
    QByteArray kids;
    for (int page : m_pageObjects)
        kids += QByteArray::number(page) + " 0 R ";
    Write("<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
          QByteArray::number(qsizetype(m_pageObjects.size())) + " >>\nendobj\n");
    BeginObject(kCatalogObject);
    Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    const int info = BeginObject();
    QByteArray infoDict = "<< /Producer (Quendal 8)";
    if (!m_title.isEmpty())
        infoDict += " /Title " + PdfString(m_title);
    Write(infoDict + " >>\nendobj\n");

    // Taken before the table is written, because startxref must give the table's own position.
    const qint64 xref = m_offset;
    // The count is one more than the objects because entry 0 heads the list of free numbers.
    QByteArray table =
        "xref\n0 " + QByteArray::number(qsizetype(m_objectOffsets.size() + 1)) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the padding to ten digits and the space before
    // the line end.
    for (qint64 offset : m_objectOffsets)
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    Write(table);
    Write("trailer\n<< /Size " + QByteArray::number(qsizetype(m_objectOffsets.size() + 1)) + " /Root 1 0 R /Info " +
          QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    // Set after the last write, so a Finish that throws leaves it false.
    m_finished = true;
}
