/*
 * Draws a ruler of ticks and numbers with shaded margins and a one-pixel position marker. The
 * setters that change the look of the scale go through Invalidate, which drops the cached picture;
 * the next paint asks ScaleImage for it, and that calls RenderScale when the cache is stale or has
 * another size than the widget. RenderScale takes its geometry from the virtual Scale, ScaleStart,
 * StartMargin and EndMargin, so TScaledRuler zooms by overriding these and has no drawing code.
 * The marker is painted over the picture, so moving it costs no new rendering.
 */
#include "designer/ui/SMRuler.h"

#include "platform/ScreenMetrics.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

int RoundPixel(double value)
{
    return int(Round(value));
}

}  // namespace

TSMRuler::TSMRuler(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers the area it is asked for with the scale picture, so Qt need not erase the
    // background first. A paint that left pixels out would show old contents there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFontMetrics metrics(font());
    setMinimumSize(metrics.height() + 10, metrics.height() + 10);
}

TSMRuler::~TSMRuler() = default;

// Only marks the picture stale and queues a paint. Several setters called in a row therefore cost
// one rendering, done at the next paint.
void TSMRuler::Invalidate()
{
    m_scaleValid = false;
    update();
}

void TSMRuler::SetDirection(TSMDirection value)
{
    // An unchanged value keeps the cached picture; the other setters that compare first do it for
    // the same reason.
    if (value == m_direction)
        return;
    m_direction = value;
    Invalidate();
}

Qt::Edge TSMRuler::AlignEdge() const
{
    switch (m_direction) {
    case smdHorizontalDown:
        return Qt::BottomEdge;
    case smdVerticalLeft:
        return Qt::LeftEdge;
    case smdVerticalRight:
        return Qt::RightEdge;
    case smdHorizontalUp:
        // smdHorizontalUp leaves the switch and shares the final return, which also gives a value
        // outside the enumeration a defined result.
        break;
    }
    return Qt::TopEdge;
}

void TSMRuler::SetMeasure(TSMMeasure value)
{
    if (value == m_measure)
        return;
    m_measure = value;
    Invalidate();
}

void TSMRuler::SetMarginStart(int value)
{
    if (value == m_marginStart)
        return;
    m_marginStart = value;
    Invalidate();
}

void TSMRuler::SetMarginColor(TColor value)
{
    if (value == m_marginColor)
        return;
    m_marginColor = value;
    Invalidate();
}

void TSMRuler::SetOffsetStart(int value)
{
    if (value == m_offsetStart)
        return;
    m_offsetStart = value;
    Invalidate();
}

void TSMRuler::SetPositionColor(TColor value)
{
    if (value == m_positionColor)
        return;
    m_positionColor = value;
    // The marker's colour is not part of the cached picture, so repainting its strip is enough.
    update(MarkerStrip(m_position));
}

void TSMRuler::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    Invalidate();
}

QRect TSMRuler::MarkerStrip(int position) const
{
    return IsHorizontal(m_direction) ? QRect(position, 0, 1, height()) : QRect(0, position, width(), 1);
}

void TSMRuler::SetPosition(int value)
{
    // A skipped move leaves m_position alone, so small moves add up against the last drawn place.
    // With a step of 5 and the marker at 100, 103 is ignored and 105 is taken.
    if (std::abs(value - m_position) < m_positionStep)
        return;
    // The old strip has to be queued before m_position changes, or the old marker would stay on
    // the screen.
    update(MarkerStrip(m_position));
    m_position = value;
    update(MarkerStrip(m_position));
}

int TSMRuler::Length() const
{
    return IsHorizontal(m_direction) ? width() : height();
}

TRulerScale TSMRuler::Scale(int ppi) const
{
    return PlainRulerScale(m_measure, ppi);
}

double TSMRuler::ScaleStart() const
{
    return m_offsetStart;
}

TSMRuler::Span TSMRuler::StartMargin() const
{
    // The empty span (0 to 0) is what RenderScale skips. Otherwise an offset of 20 and a margin of
    // 50 shade pixels 20 up to, not including, 70.
    if (m_marginStart <= 0)
        return {};
    return {m_offsetStart, m_offsetStart + m_marginStart};
}

TSMRuler::Span TSMRuler::EndMargin() const
{
    if (m_marginEnd <= 0)
        return {};
    // Measured back from the far end: a length of 500, an end offset of 10 and a margin of 40 give
    // 450 to 490.
    const int end = Length() - m_offsetEnd;
    return {end - m_marginEnd, end};
}

std::vector<TRulerTick> TSMRuler::Ticks() const
{
    // A number centred on a tick just before the edge still shows in part.
    const double visibleFrom = -QFontMetrics(font()).horizontalAdvance(QStringLiteral("9999"));
    return WalkRuler(Scale(ScreenMetrics::screenPpi()), ScaleStart(), Length() - m_offsetEnd, visibleFrom);
}

const QImage &TSMRuler::ScaleImage()
{
    if (!m_scaleValid || m_scale.size() != size())
        RenderScale();
    return m_scale;
}

void TSMRuler::RenderScale()
{
    m_scaleValid = true;
    // At least one pixel each way: a QImage of size zero is null and cannot be painted on.
    m_scale = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_scale.fill(ToQColor(m_color));
    QPainter painter(&m_scale);
    painter.setFont(font());
    painter.setPen(QPen(Qt::black, 1));

    const bool horizontal = IsHorizontal(m_direction);
    const int w = width();
    const int h = height();
    const QColor margin = ToQColor(m_marginColor);
    for (const Span &span : {StartMargin(), EndMargin()}) {
        if (span.To <= span.From)
            continue;
        if (horizontal)
            painter.fillRect(QRect(span.From, 0, span.To - span.From, h), margin);
        else
            painter.fillRect(QRect(0, span.From, w, span.To - span.From), margin);
    }

    const QFontMetrics metrics(font());
    const int th = metrics.height();
    const int tw = metrics.horizontalAdvance(QStringLiteral("999"));
    // A line from a to b along the cross axis, the end point left out as the
    // platform's line drawing does.
    auto crossLine = [&](int p, int a, int b) {
        // An empty range draws nothing; it comes up when the ruler is thinner than its text.
        // Without this test drawLine would run backwards from a to b - 1.
        if (b <= a)
            return;
        if (horizontal)
            painter.drawLine(p, a, p, b - 1);
        else
            painter.drawLine(a, p, b - 1, p);
    };
    for (const TRulerTick &tick : Ticks()) {
        const int p = RoundPixel(tick.Pos);
        switch (m_direction) {
        case smdHorizontalDown:
            // A long tick stops two pixels short of the number, a short one is half as long. With
            // h = 30 and th = 16 they cover 12 and 6 pixels; the other directions do the same from
            // their own edge.
            crossLine(p, 0, tick.Long ? h - th - 2 : (h - th - 2) / 2);
            break;
        case smdHorizontalUp:
            crossLine(p, tick.Long ? th + 2 : (th + 2 + h) / 2, h);
            break;
        case smdVerticalLeft:
            crossLine(p, tick.Long ? tw + 2 : (tw + 2 + w) / 2, w);
            break;
        case smdVerticalRight:
            crossLine(p, 0, tick.Long ? w - tw - 2 : (w - tw - 2) / 2);
            break;
        }
        // Tests whether a label is present, not its value, so a label of 0 is drawn too.
        if (!tick.Label)
            continue;
        const QString text = QString::number(*tick.Label);
        const int textWidth = metrics.horizontalAdvance(text);
        QPoint topLeft;
        switch (m_direction) {
        case smdHorizontalDown:
            // Centred on the tick: a number 20 pixels wide on a tick at 100 starts at 90.
            topLeft = QPoint(p - textWidth / 2, h - th);
            break;
        case smdHorizontalUp:
            topLeft = QPoint(p - textWidth / 2, 0);
            break;
        case smdVerticalLeft:
            topLeft = QPoint(0, p - th / 2);
            break;
        case smdVerticalRight:
            // The numbers start at a common left edge, with room for the width of "999" up to the
            // window's edge.
            topLeft = QPoint(w - tw, p - th / 2);
            break;
        }
        painter.drawText(QRect(topLeft, QSize(textWidth, th)), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void TSMRuler::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Picture and widget share the same pixel coordinates, so the damaged rectangle serves as both
    // source and target. A stale picture is rendered here, on first use.
    painter.drawImage(event->rect(), ScaleImage(), event->rect());
    painter.setPen(QPen(ToQColor(m_positionColor), 1));
    if (IsHorizontal(m_direction))
        painter.drawLine(m_position, 0, m_position, height() - 1);
    else
        painter.drawLine(0, m_position, width() - 1, m_position);
}

void TSMRuler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Marking the picture stale is enough, because Qt sends a paint after the resize.
    m_scaleValid = false;
}

void TSMRuler::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Tick lengths and number places are worked out from the font's metrics, so a new font needs a
    // new picture.
    if (event->type() == QEvent::FontChange)
        Invalidate();
}

// ---------------------------------------------------------------------------

TScaledRuler::TScaledRuler(QWidget *parent) : TSMRuler(parent)
{
}

TScaledRuler::~TScaledRuler() = default;

void TScaledRuler::SetScaler(double value)
{
    // The negated test refuses NaN as well as 0 and negative values. The pixel sums below divide
    // by m_scaler.
    if (!(value > 0))
        return;
    m_scaler = value;
    Invalidate();
    repaint();
}

TRulerScale TScaledRuler::Scale(int ppi) const
{
    return ScaledRulerScale(Measure(), m_scaler, ppi);
}

// A smaller scaler pushes the origin outwards: an offset of 20 at scaler 0.5 (twofold zoom)
// becomes 40.
double TScaledRuler::ScaleStart() const
{
    return OffsetStart() / m_scaler;
}

TSMRuler::Span TScaledRuler::StartMargin() const
{
    // A margin that rounds to no pixel at this zoom is left out: 1 at scaler 4 is 0.25 and gives
    // nothing.
    if (RoundPixel(MarginStart() / m_scaler) <= 0)
        return {};
    // Both ends are scaled first and rounded after, rather than adding a rounded width. Offset 20
    // and margin 50 at scaler 0.5 give 40 to 140.
    return {RoundPixel(OffsetStart() / m_scaler), RoundPixel((OffsetStart() + MarginStart()) / m_scaler)};
}

TSMRuler::Span TScaledRuler::EndMargin() const
{
    if (RoundPixel(MarginEnd() / m_scaler) <= 0)
        return {};
    const int length = Length();
    return {RoundPixel((length - MarginEnd() - OffsetEnd()) / m_scaler), RoundPixel((length - OffsetEnd()) / m_scaler)};
}
