#include "compile/HtmlExport.h"

#include "compile/LogDocument.h"
#include "compile/OutputViewer.h"
#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QUrl>

#include <memory>

QString HtmlPictureSource(const QString &fileName)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(fileName, "/"));
    QString escaped;
    for (QChar c : encoded) {
        switch (c.unicode()) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'"': escaped += QStringLiteral("&quot;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QByteArray HtmlPageTable(const QStringList &pictureFiles)
{
    QString text = QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r\n");
    for (const QString &picture : pictureFiles) {
        text += QStringLiteral("  <TR>\r\n");
        text += QStringLiteral("    <TD><IMG BORDER=0 SRC=\"") + HtmlPictureSource(picture) +
                QStringLiteral("\"/></TD>\r\n");
        text += QStringLiteral("  </TR>\r\n");
    }
    text += QStringLiteral("</TABLE>\r\n");
    return text.toUtf8();
}

QString HtmlPictureName(const QString &fn, int page)
{
    return ChangeFileExt(fn, QString()) + QString::number(page) + QStringLiteral(".png");
}

bool ExportHtml(TLogDocument &document, const QString &fn, int Dpi, int XMargin, int YMargin, TColorDepth ColorDepth,
                int StartPage, int EndPage, TPngCompression Compression, bool Display)
{
    TRasterOptions options;
    options.Kind = rkPng;
    options.ColorDepth = ColorDepth;
    options.PngCompression = Compression;

    const QStringList pictures = ExportRasterPages(
        document, [&fn](int page) { return HtmlPictureName(fn, page); }, StartPage, EndPage, Dpi, XMargin, YMargin,
        options);
    SaveFileAtomic(fn, HtmlPageTable(pictures));
    if (Display)
        OpenOutputFile(fn);
    return true;
}
