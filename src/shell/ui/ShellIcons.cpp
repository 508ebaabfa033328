/*
 * Supplies the icons of page kinds, section headings and tree entries, preferring installed
 * pictures for pages and sections and painting the rest in code. Each drawn icon is a function
 * that paints into a 32 x 32 box, wrapped in an icon engine that scales it to the size asked. The
 * helpers stack shapes, so a sheet goes down first and its contents and badge over it. Tree
 * entries that stand for pages go through the page lookup, so both show the same picture.
 */
#include "shell/ui/ShellIcons.h"

#include "shell/ui/Quendal_Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>

namespace {

using TDraw = std::function<void(QPainter &)>;  // draws into a 32 x 32 box

// An icon engine that paints a drawing at whatever size and scale is asked.
class DrawnIcon : public QIconEngine {
public:
    explicit DrawnIcon(TDraw draw) : m_draw(std::move(draw)) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Maps the 32-unit box onto the rectangle: at 48 x 48 the factor is 1.5, so the point (6,
        // 2) lands 9 right and 3 down from its corner. Width and height scale separately, so a
        // rectangle that is not square stretches the drawing.
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        m_draw(*painter);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The pixmap holds size times scale pixels, while the ratio set next lets paint work in
        // unscaled units: 16 x 16 at scale 2 gives 32 x 32 pixels, still painted through a 16 x 16
        // rectangle.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new DrawnIcon(m_draw); }

private:
    TDraw m_draw;
};

QIcon Drawn(TDraw draw)
{
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIcon(std::move(draw)));
}

const QColor kInk(60, 64, 72);

// A sheet of paper with a folded corner.
void Sheet(QPainter &p, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(6, 2);
    path.lineTo(21, 2);
    path.lineTo(27, 8);
    path.lineTo(27, 30);
    path.lineTo(6, 30);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(21, 2), QPointF(21, 8));
    p.drawLine(QPointF(21, 8), QPointF(27, 8));
}

void Grid(QPainter &p)
{
    p.setPen(QPen(QColor(40, 110, 60), 1.2));
    // Rows fall at 12, 16, 20 and 24; the next, 28, is past the limit.
    for (int y = 12; y <= 26; y += 4)
        p.drawLine(QPointF(9, y), QPointF(24, y));
    p.drawLine(QPointF(14, 12), QPointF(14, 26));
    p.drawLine(QPointF(19, 12), QPointF(19, 26));
}

// A log strip: a lithology column and a curve.
void LogStrip(QPainter &p)
{
    p.setPen(Qt::NoPen);
    const QColor layers[] = {QColor(230, 200, 110), QColor(170, 120, 80), QColor(150, 170, 190)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(layers[i]);
        p.drawRect(QRectF(9, 11 + i * 5.5, 6, 5.5));
    }
    QPainterPath curve;
    curve.moveTo(20, 11);
    curve.cubicTo(25, 15, 17, 19, 22, 23);
    curve.lineTo(19, 27);
    p.setPen(QPen(QColor(200, 40, 40), 1.4));
    // Without this the brush left from the last layer would fill the curve's path.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

void DesignFrame(QPainter &p)
{
    p.setPen(QPen(QColor(40, 90, 170), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 11, 7, 15));
    p.drawRect(QRectF(18, 11, 6, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    // Handles sit on the corners of the left frame only, which spans 9 to 16 across and 11 to 26
    // down; taking off 1.3 centres each 2.6 square on its corner.
    for (const QPointF c : {QPointF(9, 11), QPointF(16, 11), QPointF(9, 26), QPointF(16, 26)})
        p.drawRect(QRectF(c.x() - 1.3, c.y() - 1.3, 2.6, 2.6));
}

void Folder(QPainter &p, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(12, 8);
    path.lineTo(15, 11);
    path.lineTo(29, 11);
    path.lineTo(29, 27);
    path.lineTo(3, 27);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(fill);
    p.drawPath(path);
}

void Badge(QPainter &p, const QColor &colour, const QString &letter)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(15, 17, 14, 14));
    QFont font = p.font();
    // The size is in box units, so the letter grows and shrinks with the icon.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(15, 17, 14, 14), Qt::AlignCenter, letter);
}

}  // namespace

QIcon PageKindIcon(TPage kind)
{
    // The program's own pictures when they are installed, drawn ones otherwise.
    constexpr std::array<int, kPageKinds> places = {ImageDataEditorPage, ImageDesignPage, ImageDesignPage,
                                                    ImageLogViewerPage};
    // The kind is used directly as an index, so the order of the places must follow TPage; both
    // designer kinds share one picture.
    const QIcon installed = ImageListIcon(places[kind]);
    if (!installed.isNull())
        return installed;
    return DrawnPageKindIcon(kind);
}

QIcon SectionIcon(TQuendalIcon section)
{
    const QIcon installed = QuendalIcon(section);
    return installed.isNull() ? TreeIcon(TTreeIcon::Section) : installed;
}

QIcon DrawnPageKindIcon(TPage kind)
{
    switch (kind) {
    case pEditor:
        return Drawn([](QPainter &p) {
            Sheet(p, QColor(236, 248, 238));
            Grid(p);
        });
    case pVertDesigner:
    case pHorzDesigner:
        return Drawn([](QPainter &p) {
            Sheet(p, QColor(236, 242, 252));
            DesignFrame(p);
        });
    case pLogview:
        return Drawn([](QPainter &p) {
            Sheet(p, Qt::white);
            LogStrip(p);
        });
    }
    // Reached only by a value with no case above, which gets a null icon.
    return {};
}

QIcon TreeIcon(TTreeIcon kind)
{
    switch (kind) {
    case TTreeIcon::Section:
        return Drawn([](QPainter &p) { Folder(p, QColor(246, 214, 120)); });
    case TTreeIcon::DataFile:
        return PageKindIcon(pEditor);
    case TTreeIcon::Template:
        return Drawn([](QPainter &p) {
            Sheet(p, QColor(236, 248, 238));
            Grid(p);
            Badge(p, QColor(90, 140, 90), QStringLiteral("T"));
        });
    case TTreeIcon::Batch:
        return Drawn([](QPainter &p) {
            Sheet(p, QColor(250, 244, 230));
            p.setPen(QPen(kInk, 1.2));
            for (int y = 12; y <= 24; y += 4)
                p.drawLine(QPointF(9, y), QPointF(23, y));
            Badge(p, QColor(200, 120, 30), QStringLiteral("B"));
        });
    case TTreeIcon::OldData:
        return Drawn([](QPainter &p) {
            Sheet(p, QColor(240, 240, 240));
            Grid(p);
            Badge(p, QColor(120, 120, 120), QStringLiteral("7"));
        });
    case TTreeIcon::Design:
        return PageKindIcon(pVertDesigner);
    case TTreeIcon::CompiledLog:
        return PageKindIcon(pLogview);
    case TTreeIcon::Library:
        return Drawn([](QPainter &p) {
            const QColor spines[] = {QColor(170, 60, 60), QColor(60, 110, 170), QColor(70, 140, 80)};
            p.setPen(QPen(kInk, 1));
            for (int i = 0; i < 3; ++i) {
                p.setBrush(spines[i]);
                // Spines start at 6, 13 and 20, each 6 wide, which leaves a gap of one unit.
                p.drawRect(QRectF(6 + i * 7, 5, 6, 23));
            }
        });
    case TTreeIcon::Borehole:
        return Drawn([](QPainter &p) {
            p.setPen(QPen(kInk, 1.2));
            p.setBrush(QColor(150, 120, 90));
            p.drawRect(QRectF(13, 9, 6, 20));
            p.setBrush(QColor(90, 150, 90));
            // Drawn after the upright so that it covers the upright's top, where the two overlap
            // from 9 to 10.
            p.drawRect(QRectF(4, 7, 24, 3));
        });
    }
    return {};
}
