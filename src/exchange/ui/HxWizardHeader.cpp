#include "exchange/ui/HxWizardHeader.h"

#include "platform/Canvas.h"
#include "platform/PainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The symbol face of the wizards' design is not installed here; this face has
// the dingbats and draws any letter given as the symbol.
const QString kSymbolFace = QStringLiteral("DejaVu Sans");

QString DrawableFace(const QString &family)
{
    return family.compare(QStringLiteral("Wingdings"), Qt::CaseInsensitive) == 0 ? kSymbolFace : family;
}

QRgb Rgb(TColor color)
{
    return ToQColor(color).rgb() & RGB_MASK;
}

// The picture as 32-bit pixels with alpha, ready to be read and written pixel by pixel.
QImage ArgbCopy(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the colour become fully transparent.
QImage MaskedOut(QImage image, TColor transparentColor)
{
    const QRgb key = Rgb(transparentColor);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
    }
    return image;
}

// The embossed look of a disabled picture on the button face: every pixel
// that is drawn (not of the transparent colour) shows once in the highlight
// colour one pixel down and right, then in the shadow colour in place.
QImage Embossed(const QImage &bitmap, TColor transparentColor)
{
    const QImage source = ArgbCopy(bitmap);
    QImage working(source.size(), QImage::Format_ARGB32);
    working.fill(ToQColor(clBtnFace));
    const QRgb key = Rgb(transparentColor);
    const auto stamp = [&](int dx, int dy, TColor color) {
        const QRgb ink = ToQColor(color).rgba();
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb pixel = source.pixel(x, y);
                const int tx = x + dx;
                const int ty = y + dy;
                if (qAlpha(pixel) != 0 && (pixel & RGB_MASK) != key && tx < working.width() && ty < working.height())
                    working.setPixel(tx, ty, ink);
            }
    };
    stamp(1, 1, clBtnHighlight);
    stamp(0, 0, clBtnShadow);
    return working;
}

QImage Scaled(const QImage &image, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // No blending: a blended edge would lose the transparent colour.
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

namespace {

// The header's height when its comment fits in one or two lines.
constexpr int kLowestHeight = 60;
// The column right of the text that holds the glyph or the symbol square.
constexpr int kGlyphColumn = 60;

}  // namespace

THxWizardHeader::THxWizardHeader(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont caption = font();
    caption.setBold(true);
    setFont(caption);
    m_symbolFont = QFont(kSymbolFace);
    m_symbolFont.setPointSize(26);
    m_symbolFont.setBold(true);
    setMinimumHeight(kLowestHeight);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

THxWizardHeader::~THxWizardHeader() = default;

void THxWizardHeader::SetCaptionFont(const QFont &value)
{
    setFont(value);
    update();
}

void THxWizardHeader::SetCommentFont(const QFont &value)
{
    m_commentFont = value;
    update();
}

void THxWizardHeader::SetSymbolFont(const QFont &value)
{
    m_symbolFont = value;
    update();
}

void THxWizardHeader::SetCaptionColor(TColor value)
{
    m_captionColor = value;
    update();
}

void THxWizardHeader::SetCommentColor(TColor value)
{
    m_commentColor = value;
    update();
}

void THxWizardHeader::SetSymbolColor(TColor value)
{
    m_symbolColor = value;
    update();
}

void THxWizardHeader::SetPageNo(int value)
{
    if (value == m_pageNo)
        return;
    m_pageNo = value;
    update();
}

void THxWizardHeader::SetCaptions(const QStringList &value)
{
    m_captions = value;
    update();
}

void THxWizardHeader::SetComments(const QStringList &value)
{
    m_comments = value;
    update();
}

void THxWizardHeader::SetSymbol(const QString &value)
{
    if (value == m_symbol)
        return;
    m_symbol = value;
    update();
}

void THxWizardHeader::SetGlyph(const QImage &value)
{
    m_glyph = value;
}

namespace {
// Line min(page, count - 1); a negative page (no active page) shows the first.
QString PageLine(const QStringList &lines, int page, const QString &fallback)
{
    if (lines.isEmpty())
        return fallback;
    return lines.at(std::clamp(page, 0, int(lines.size()) - 1));
}
}  // namespace

QString THxWizardHeader::CurrentCaption() const
{
    return PageLine(m_captions, m_pageNo, QStringLiteral("Caption"));
}

QString THxWizardHeader::CurrentComment() const
{
    return PageLine(m_comments, m_pageNo, QStringLiteral("Some comment text"));
}

TFont THxWizardHeader::CanvasFont(const QFont &font, TColor color, const Canvas &canvas) const
{
    TFont result;
    result.Name = DrawableFace(font.family());
    result.PixelsPerInch = canvas.FontPPI();
    if (font.pixelSize() > 0)
        result.Height = -font.pixelSize();
    else
        result.SetSize(std::max(1, qRound(font.pointSizeF())));
    if (font.bold())
        result.Style.Include(fsBold);
    if (font.italic())
        result.Style.Include(fsItalic);
    if (font.underline())
        result.Style.Include(fsUnderline);
    if (font.strikeOut())
        result.Style.Include(fsStrikeOut);
    result.Color = color;
    return result;
}

void THxWizardHeader::Paint(Canvas &canvas)
{
    m_symbol = m_symbol.left(1);
    const TRect client{0, 0, width(), height()};

    canvas.Brush() = TBrush{clWindow, bsSolid, std::nullopt};
    canvas.FillRect(client);

    const QRect textArea = TextRect();
    TRect text{textArea.left(), textArea.top(), textArea.right() + 1, textArea.bottom() + 1};
    canvas.SetFont(CanvasFont(font(), m_captionColor, canvas));
    canvas.SetBkMode(bkTransparent);
    TRect captionRect = text;
    canvas.DrawText(CurrentCaption(), captionRect, DT_LEFT | DT_TOP | DT_SINGLELINE);

    text.Top += canvas.GetTextMetrics().Height;
    text.Left += 20;
    canvas.SetFont(CanvasFont(m_commentFont, m_commentColor, canvas));
    const QString comment = CurrentComment();
    TRect commentRect = text;
    canvas.DrawText(comment, commentRect, DT_WORDBREAK | DT_CALCRECT);
    // Centred in what the caption leaves of the text rectangle. A comment too
    // long for it starts below the caption and is cut at the bottom, rather
    // than being pushed up over the caption.
    commentRect = commentRect.Offset(0, std::max(0, (text.Bottom - commentRect.Bottom) / 2));
    const std::optional<QRegion> clip = canvas.ClipRegion();
    canvas.IntersectClipRect(text);
    canvas.DrawText(comment, commentRect, DT_WORDBREAK);
    canvas.SelectClipRegion(clip);

    const QRect glyph = GlyphRect();
    if (BitmapHasImage(m_glyph)) {
        DrawBitmap(canvas, m_glyph, client, glyph.left(), glyph.top(), blNone, bstNormal, true,
                   BitmapCornerColor(m_glyph, 2));
    } else if (!m_symbol.isEmpty()) {
        TRect square{glyph.left(), glyph.top(), glyph.right() + 1, glyph.bottom() + 1};
        canvas.Brush() = TBrush{clHighlight, bsSolid, std::nullopt};
        canvas.FillRect(square);
        canvas.SetFont(CanvasFont(m_symbolFont, m_symbolColor, canvas));
        canvas.SetBkMode(bkTransparent);
        canvas.DrawText(m_symbol, square, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // The etched edge: a shadow line above a highlight line.
    canvas.Pen() = TPen{clBtnShadow, 1, psSolid, pmCopy};
    canvas.MoveTo(client.Left, client.Bottom - 2);
    canvas.LineTo(client.Right, client.Bottom - 2);
    canvas.Pen().Color = clBtnHighlight;
    canvas.MoveTo(client.Left, client.Bottom - 1);
    canvas.LineTo(client.Right, client.Bottom - 1);
}

QRect THxWizardHeader::TextRect() const
{
    return QRect(QPoint(20, 8), QPoint(width() - kGlyphColumn - 1, height() - 6));
}

QRect THxWizardHeader::GlyphRect() const
{
    if (BitmapHasImage(m_glyph)) {
        // As far from the right edge as from the top and bottom of the lowest
        // header, and upright in the middle of this one: a header that grows
        // for a long comment does not move its glyph into the text.
        const QSize size = m_glyph.size();
        return QRect(QPoint(width() - size.width() - (kLowestHeight - size.height()) / 2,
                            (height() - size.height()) / 2),
                     size);
    }
    if (!m_symbol.isEmpty())
        return QRect(QPoint(width() - 50, 5), QPoint(width() - 6, height() - 6));
    return {};
}

QSize THxWizardHeader::sizeHint() const
{
    return {400, heightForWidth(400)};
}

int THxWizardHeader::heightForWidth(int width) const
{
    // The text rectangle Paint lays out: 20 px in, 60 px kept for the glyph,
    // the comment 20 px further in below the caption.
    const int commentWidth = std::max(1, width - 60 - 40);
    const QRect comment =
        QFontMetrics(m_commentFont).boundingRect(QRect(0, 0, commentWidth, 100000), Qt::TextWordWrap, CurrentComment());
    return std::max(kLowestHeight, 8 + QFontMetrics(font()).height() + comment.height() + 5);
}

void THxWizardHeader::paintEvent(QPaintEvent *)
{
    if (m_bufferedDraw) {
        QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
        {
            PainterCanvas canvas(buffer);
            Paint(canvas);
        }
        QPainter painter(this);
        painter.drawImage(0, 0, buffer);
        return;
    }
    QPainter painter(this);
    PainterCanvas canvas(painter);
    Paint(canvas);
}

void SizeWizardFonts(THxWizardHeader &header, const QFont &formFont)
{
    QFont caption = header.CaptionFont();
    caption.setPointSize(formFont.pointSize() + 2);
    caption.setBold(true);
    header.SetCaptionFont(caption);
    QFont comment = header.CommentFont();
    comment.setPointSize(formFont.pointSize());
    header.SetCommentFont(comment);
}

void ApplyWizardLook(THxWizardHeader &header)
{
    QFont caption(QStringLiteral("Segoe UI"));
    caption.setPixelSize(15);
    caption.setBold(true);
    header.SetCaptionFont(caption);
    header.SetCaptionColor(clHotLight);
    QFont comment(QStringLiteral("Segoe UI"));
    comment.setPixelSize(16);
    header.SetCommentFont(comment);
    header.SetCommentColor(clWindowText);
    QFont symbol(kSymbolFace);
    symbol.setPixelSize(35);
    symbol.setBold(true);
    header.SetSymbolFont(symbol);
    header.SetSymbolColor(clHighlightText);
    header.SetSymbol(QStringLiteral("X"));
    header.SetGlyph(WizardGlyph());
    header.SetBufferedDraw(false);
}

QImage WizardGlyph()
{
    // Drawn without smoothing so the background colour stays exact at every edge.
    QImage glyph(48, 48, QImage::Format_ARGB32);
    glyph.fill(QColor(255, 0, 255));
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The log sheet with a folded corner.
    const QPolygon sheet({{8, 3}, {30, 3}, {38, 11}, {38, 44}, {8, 44}});
    painter.setPen(QColor(70, 70, 70));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet);
    painter.setBrush(QColor(210, 210, 210));
    painter.drawPolygon(QPolygon({{30, 3}, {30, 11}, {38, 11}}));

    // Depth ticks down the left edge.
    painter.setPen(QColor(110, 110, 110));
    for (int y = 8; y <= 40; y += 4)
        painter.drawLine(9, y, y % 8 == 0 ? 14 : 12, y);

    // A log curve down the sheet.
    painter.setPen(QPen(QColor(0, 90, 200), 2));
    const int curve[] = {22, 26, 19, 24, 30, 21, 17, 25, 28, 20, 23};
    for (int i = 0; i + 1 < int(std::size(curve)); ++i)
        painter.drawLine(curve[i], 6 + i * 3, curve[i + 1], 9 + i * 3);

    // An arrow across the sheet: data moving in or out.
    painter.setPen(QColor(0, 110, 40));
    painter.setBrush(QColor(40, 170, 80));
    painter.drawPolygon(QPolygon({{22, 30}, {34, 30}, {34, 25}, {45, 34}, {34, 43}, {34, 38}, {22, 38}}));
    return glyph;
}

bool BitmapHasImage(const QImage &bitmap)
{
    return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
}

TColor BitmapCornerColor(const QImage &bitmap, int corner)
{
    if (corner == 0 || !BitmapHasImage(bitmap))
        return TColor(0);
    const int right = bitmap.width() - 1;
    const int bottom = bitmap.height() - 1;
    QPoint at(right, bottom);
    if (corner == 1)
        at = {0, 0};
    else if (corner == 2)
        at = {0, bottom};
    else if (corner == 3)
        at = {right, 0};
    return FromQColor(QColor(bitmap.pixel(at)));
}

void ReplaceBitmapColor(QImage &bitmap, TColor from, TColor to)
{
    if (!BitmapHasImage(bitmap))
        return;
    if (bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_RGB32)
        bitmap = ArgbCopy(bitmap);
    const QRgb source = Rgb(from);
    const QRgb target = Rgb(to);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            if ((line[x] & RGB_MASK) == source)
                line[x] = (line[x] & ~RGB_MASK) | target;
    }
}

void DrawBitmap(Canvas &canvas, const QImage &bitmap, const TRect &rect, int xOffset, int yOffset, int layout,
                int state, bool transparent, TColor transparentColor)
{
    if (bitmap.width() == 0 || bitmap.height() == 0)
        return;
    const int x = rect.Left + xOffset;
    const int y = rect.Top + yOffset;

    QImage working(bitmap.size(), QImage::Format_ARGB32);
    working.fill(ToQColor(transparentColor));
    if (state == bstDisabled) {
        working = Embossed(bitmap, transparentColor);
        transparentColor = clBtnFace;
    } else {
        QPainter painter(&working);
        painter.drawImage(0, 0, bitmap);
        painter.end();
        if (state == bstHighlighted) {
            ReplaceBitmapColor(working, clWhite, clBtnHighlight);
            ReplaceBitmapColor(working, clGray, clBtnShadow);
        }
    }

    if (layout == blStretch) {
        working = Scaled(working, rect.Width(), rect.Height());
    } else if (layout == blProportional) {
        const double ratio = std::min(double(rect.Width()) / working.width(), double(rect.Height()) / working.height());
        working = Scaled(working, int(working.width() * ratio), int(working.height() * ratio));
    }
    if (working.isNull())
        return;
    if (transparent)
        working = MaskedOut(working, transparentColor);

    if (layout != blTile) {
        canvas.Draw(x, y, working);
        return;
    }
    for (int left = x; left < rect.Right; left += working.width())
        for (int top = y; top < rect.Bottom; top += working.height())
            canvas.Draw(left, top,
                        working.copy(0, 0, std::min(working.width(), rect.Right - left),
                                     std::min(working.height(), rect.Bottom - top)));
}
